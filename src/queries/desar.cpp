/*
 * Decides what a save may do to the file chosen and then turns the working file into the saved
 * query. The check on the target only reads it, and its answer is for the caller to act on, since
 * desarConsulta does not repeat it. The save does all its writing on a new copy, inside the
 * function handed to common::replaceFile, and fills the returned result from that same copy.
 * Failures come out as store::StoreError, with the cause in an optional out parameter.
 */
#include "queries/desar.h"

#include <QFile>
#include <QFileInfo>

#include "common/databasefile.h"
#include "common/replacefile.h"
#include "shell/openfile.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace queries {

ComprovacioDesti comprovarDesti(const QString &path, const QString &connect)
{
    ComprovacioDesti c;
    // The name is tested before the disk, so a reserved name is refused even when no such file
    // exists yet.
    if (shell::esNomReservat(path)) {
        c.desti = Desti::Reservat;
        return c;
    }
    if (!QFileInfo::exists(path))
        return c;
    try {
        store::Database db = store::Database::openReadOnly(path);
        Q_UNUSED(connect);
        const QList<QVariantList> r = db.rows(QStringLiteral("SELECT Model FROM Dades"));
        c.model = r.isEmpty() ? QString() : r.first().value(0).toString();
    } catch (const std::exception &) {
        // A failed open and a failed read of Dades both end here, before any model has been
        // stored, so model stays empty.
        c.desti = Desti::Competicio;
        return c;
    }
    // The first letter is tested first: "ARIT" gives Competicio, "CRIT" gives Consulta, and "CFEM"
    // or an empty Dades gives AltraConsulta.
    if (c.model.startsWith(QLatin1Char('A')))
        c.desti = Desti::Competicio;
    else if (c.model == QLatin1String("CRIT"))
        c.desti = Desti::Consulta;
    else
        c.desti = Desti::AltraConsulta;
    return c;
}

QString titolConsulta(const QString &path)
{
    const QString nom = QFileInfo(path).fileName();
    return nom.left(nom.size() - 4).toUpper();
}

ResultatDesar desarConsulta(const QString &temp, const QString &desti, const QString &connect,
                            const OpcionsConsulta &opcions, const QVariant &logo, common::ReplaceFailure *causa)
{
    if (causa)
        *causa = common::ReplaceFailure::None;
    if (!QFileInfo::exists(temp))
        throw store::StoreError(53, temp);
    // The saved query is made complete (title and options included) beside the target and takes
    // its place in one step; the working file goes only once the saved query is in place.
    ResultatDesar r;
    r.titol = titolConsulta(desti);
    common::ReplaceFailure fallida = common::ReplaceFailure::None;
    QString error;
    try {
        error = common::replaceFile(
            desti,
            [&](const QString &nou) {
                if (!common::copyFileTo(temp, nou))
                    return QStringLiteral("copy");
                // The owner's write permission is added before the open, so a copy that came out
                // read-only can still take the options.
                QFile::setPermissions(nou, QFile::permissions(nou) | QFileDevice::WriteOwner);
                store::Database db = store::Database::open(nou, connect);
                escriureOpcions(db, opcions, r.titol, logo);
                r.competicions = llegirCompeticions(db);
                // Closed before returning, so the new file is no longer held open when replaceFile
                // puts it in place.
                db.close();
                return QString();
            },
            &fallida);
    } catch (const store::StoreError &e) {
        // A working file without a table or column, damaged or of another kind is no failure to
        // write the saved file.
        const int n = e.number();
        if (causa && n != store::jet::MissingTable && n != store::jet::MissingItem && n != store::jet::Damaged
            && n != store::jet::UnrecognizedFormat)
            *causa = store::writeFailureOf(e, QFileInfo(desti).absolutePath());
        throw;
    }
    // A returned text, unlike an exception, means the copy or the replacement itself failed; only
    // then does the cause come from replaceFile.
    if (!error.isEmpty()) {
        if (causa)
            *causa = fallida;
        throw store::StoreError(store::jet::CannotOpen, desti, desti);
    }
    common::removeDatabaseFile(temp);
    return r;
}

}  // namespace queries
