#pragma once

#include <QString>

// Repair of a damaged competition or query file: the file is checked, a compacted copy is written
// beside it (or, when compaction fails, a copy of every table the file still lets read), the copy
// is checked, and only then the damaged file is kept as "<name>.bak" and the copy takes its name.
namespace shell {

// Names used for file F ("comp.mdb"): "comp" + "New.mdb" and "comp" + ".bak".
QString baseReparacio(const QString &path);
QString nomCopiaReparada(const QString &path);
QString nomCopiaSeguretat(const QString &path);

// True when the file can be offered a repair: a database of this program's engine (an Access
// file or a file of another kind cannot be repaired here).
bool reparable(const QString &path);

struct ResultatReparacio {
    bool ok = false;
    bool salvat = false;  // the copy was made table by table (compaction failed)
    QString error;        // why the repair failed; the file is then left as it was
};

// Repairs path in place (connect: the ";pwd=" text of competition files). On failure nothing is
// renamed or deleted except the unfinished copy.
ResultatReparacio repararFitxer(const QString &path, const QString &connect = QString());

}  // namespace shell
