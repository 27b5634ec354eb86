#include "treballsaturats.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "common/paths.h"
#include "common/settings.h"
#include "import_export/copia.h"
#include "queries/construir.h"
#include "shell/desarcompeticio.h"
#include "shell/recents.h"

void netejarTreballsAturats()
{
    // The folders new competitions are made in: the program folder, the last creation's, the
    // folders the save dialogs start from and those of the recent files.
    QStringList carpetes = {common::Paths::programFolder(),
                            common::Settings::read(QStringLiteral("ProvisionalPath"), QStringLiteral("CarpetaCreacio"))};
    for (const char *clau : {"Competicio", "Consulta"}) {
        const QString valor = common::Settings::read(QStringLiteral("Preferencies"), QLatin1String(clau));
        if (!valor.isEmpty())
            carpetes << (QFileInfo(valor).isDir() ? valor : QFileInfo(valor).absolutePath());
    }
    shell::RecentFiles recents;
    recents.load();
    for (const QString &path : recents.paths())
        carpetes << QFileInfo(path).absolutePath();
    QSet<QString> fetes;
    for (const QString &carpeta : carpetes) {
        if (carpeta.isEmpty())
            continue;
        const QString c = QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
        if (fetes.contains(c))
            continue;
        fetes.insert(c);
        shell::escombrarCreacionsAturades(c);
    }
    const QString programa = common::Paths::programFolder();
    queries::escombrarConstruccionsAturades(programa);
    import_export::escombrarCopiesAturades(programa);
    // (The working file earlier versions shared between the query window and the database export,
    // temp.mdb in the program folder, stays: nothing marks it as the program's.)
}
