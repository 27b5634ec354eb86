#pragma once

#include <QString>
#include <QVector>

// Repair of a damaged competition or query file: the file is checked, a compacted copy is written
// beside it (or, when compaction fails, a copy of every row the file still lets read, table by
// table), the copy is checked, and only then the damaged file is kept as "<name>.bak" and the copy
// takes its name. The two halves are apart so that the user can be told what the copy lost before
// it replaces anything.
namespace shell {

// Names used for file F ("comp.mdb"): "comp" + "New.mdb" and "comp" + ".bak".
QString baseReparacio(const QString &path);
QString nomCopiaReparada(const QString &path);
QString nomCopiaSeguretat(const QString &path);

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
    // Per table copied row by row: what was recovered (every table, also those that lost nothing).
    QVector<TaulaRecuperada> taules;
    QString error;        // why the repair failed; the file is then left as it was
    // Tables that lost rows or whose loss cannot be told.
    QVector<TaulaRecuperada> ambPerdues() const;
};

// Writes the repaired copy beside path (connect: the ";pwd=" text of competition files) and checks
// it; the file itself is not changed. On failure the unfinished copy is removed.
ResultatReparacio prepararReparacio(const QString &path, const QString &connect = QString());
// Puts a prepared copy in the file's place: the older backup goes, the damaged file becomes the
// backup and the copy takes its name. On failure the file is left as it was and the copy removed.
ResultatReparacio completarReparacio(const QString &path, const ResultatReparacio &preparada);
// Drops a prepared copy (the user chose not to take it).
void descartarReparacio(const ResultatReparacio &preparada);

// Both halves at once.
ResultatReparacio repararFitxer(const QString &path, const QString &connect = QString());

}  // namespace shell
