#pragma once

#include <QString>
#include <QVector>

#include <functional>

// Repair of a damaged competition or query file: the file is checked, a compacted copy is written
// beside it (or, when compaction fails, a copy of every row the file still lets read, table by
// table), the copy is made whole (the shipped indexes and triggers, every participant on a key of
// her own) and checked, and only then the damaged file is kept as "<name>.bak" and the copy takes
// its name. The two halves are apart so that the user can be told what the copy lost before it
// replaces anything.
//
// The repair never removes the file it repairs nor a file it did not make: a name already taken
// (the copy's, the backup's, or the file itself, as for "comp.bak") gives way to a free one
// ("comp1.bak"). The replacement keeps a whole competition at the file's name at every moment:
// the backup is a second name of the damaged file (or a complete copy of it where the disk has no
// second names) before the repaired copy takes the name in one step. A note beside the file
// ("." + name + ".reparacio") says which backup and copy a replacement under way uses; a run
// stopped in between is finished by the next start (or the next opening of the file).
namespace shell {

// Names used for file F ("comp.mdb"): "comp" + "New.mdb" and "comp" + ".bak".
QString baseReparacio(const QString &path);
QString nomCopiaReparada(const QString &path);
QString nomCopiaSeguretat(const QString &path);
// The backup name a repair of path takes now: nomCopiaSeguretat when it is free, else
// "comp<n>.bak" with the lowest n free.
QString copiaSeguretatLliure(const QString &path);
// The note of a replacement under way beside path.
QString notaReparacio(const QString &path);

// True when the file can be offered a repair: a database of this program's engine (an Access
// file or a file of another kind cannot be repaired here).
bool reparable(const QString &path);

// What the copy holds of one table.
struct TaulaRecuperada {
    QString taula;
    qint64 recuperades = 0;  // rows in the copy
    qint64 total = -1;       // rows the damaged file held; -1 when that cannot be told
    // Rows lost: total - recuperades, or -1 when the total cannot be told.
    qint64 perdudes() const { return total < 0 ? -1 : total - recuperades; }
};

struct ResultatReparacio {
    bool ok = false;
    bool salvat = false;  // the copy was made row by row (compaction failed)
    QString copia;        // the repaired copy, while it waits to replace the file
    QString copiaSeguretat;  // the name the damaged file is kept under (chosen free, never an existing file)
    // Per table copied row by row: what was recovered (every table, also those that lost nothing).
    QVector<TaulaRecuperada> taules;
    QString error;        // why the repair failed; the file is then left as it was
    // Tables that lost rows or whose loss cannot be told.
    QVector<TaulaRecuperada> ambPerdues() const;
};

// Writes the repaired copy beside path (connect: the ";pwd=" text of competition files) and checks
// it; the file itself is not changed. On failure the unfinished copy is removed.
ResultatReparacio prepararReparacio(const QString &path, const QString &connect = QString());
// Puts a prepared copy in the file's place: the damaged file is kept under the backup name (a
// free one; an older backup stays) and the copy takes its name. On failure the file is left as it
// was and the copy removed. pas, when given, is told each step as it is done ("nota": the note is
// written, "copiaSeguretat": the backup is in place, "substituida": the copy has the name).
ResultatReparacio completarReparacio(const QString &path, const ResultatReparacio &preparada,
                                     const std::function<void(const char *)> &pas = {});
// Finishes a replacement of path that a stopped run left under way (its note beside the file):
// the backup is made when it is missing and the repaired copy takes the name; when no backup can
// be made, the copy goes and the file stays as it is. True when nothing was left under way.
bool recuperarReparacio(const QString &path);
// At start-up: finishes every replacement this computer left under way (noted in the settings).
void recuperarReparacionsPendents();
// Drops a prepared copy (the user chose not to take it).
void descartarReparacio(const ResultatReparacio &preparada);

// Both halves at once.
ResultatReparacio repararFitxer(const QString &path, const QString &connect = QString());

}  // namespace shell
