#include "queries/desar.h"

#include <QFile>
#include <QFileInfo>

#include "shell/openfile.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace queries {

ComprovacioDesti comprovarDesti(const QString &path, const QString &connect)
{
    ComprovacioDesti c;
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
        c.desti = Desti::Competicio;
        return c;
    }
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
                            const OpcionsConsulta &opcions, const QVariant &logo)
{
    if (!QFileInfo::exists(temp))
        throw store::StoreError(53, temp);
    // The copy is made beside the target under another name and takes the target's place only
    // when complete: a failed copy leaves both files as they were.
    const QString provisional = desti + QStringLiteral(".part");
    QFile::remove(provisional);
    if (!QFile::copy(temp, provisional))
        throw store::StoreError(3051, desti);
    QFile::setPermissions(provisional, QFile::permissions(provisional) | QFileDevice::WriteOwner);
    if (QFileInfo::exists(desti) && !QFile::remove(desti)) {
        QFile::remove(provisional);
        throw store::StoreError(3051, desti);
    }
    if (!QFile::rename(provisional, desti)) {
        QFile::remove(provisional);
        throw store::StoreError(3051, desti);
    }
    QFile::remove(temp);
    ResultatDesar r;
    r.titol = titolConsulta(desti);
    store::Database db = store::Database::open(desti, connect);
    escriureOpcions(db, opcions, r.titol, logo);
    r.competicions = llegirCompeticions(db);
    return r;
}

}  // namespace queries
