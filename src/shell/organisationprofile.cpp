/*
 * Moves the organisation's row between the table El Meu Equip and a PerfilOrganitzacio, with each
 * function that touches the database opening its own connection for the length of the call. The
 * text fields travel by index: columnaPerfil turns a position in camps into a column name, so
 * reading and writing share one order. Saving compares the edited profile with the one loaded
 * earlier to decide what to write. llegirPerfil and desarPerfil let errors out, while the last two
 * functions turn a std::exception into a plain answer.
 */
#include "shell/organisationprofile.h"

#include <exception>

#include "store/database.h"
#include "store/recordset.h"

namespace shell {

namespace {
// The position of a name here is its index in camps, so moving one shifts what that field means
// for everyone holding a profile. NumCamps must grow with the list: a missing name would leave a
// null pointer at the end.
const char *const Columnes[PerfilOrganitzacio::NumCamps] = {"licencia", "club",     "fed",      "Nif",
                                                            "Ciutat",   "CodiPostal", "direccio", "1Telefon",
                                                            "2Telefon", "Fax",      "Email",    "Web"};
}  // namespace

QString columnaPerfil(int index)
{
    if (index < 0 || index >= PerfilOrganitzacio::NumCamps)
        return QString();
    return QString::fromLatin1(Columnes[index]);
}

PerfilOrganitzacio llegirPerfil(const QString &general, const QString &connect)
{
    PerfilOrganitzacio p;
    store::Database db = store::Database::open(general, connect);
    store::Recordset rs = db.openRecordset(QStringLiteral("select * from [El Meu Equip];"));
    if (rs.eof()) {
        p.filaNova = true;
        return p;
    }
    for (int i = 0; i < PerfilOrganitzacio::NumCamps; ++i)
        p.camps[i] = rs.text(columnaPerfil(i));
    p.fotos = rs.value(QStringLiteral("Fotos")).toByteArray();
    return p;
}

void desarPerfil(const QString &general, const QString &connect, const PerfilOrganitzacio &carregat,
                 const PerfilOrganitzacio &perfil)
{
    store::Database db = store::Database::open(general, connect);
    store::Transaction tx(db);
    store::Recordset rs = db.openRecordset(QStringLiteral("select * from [El Meu Equip];"));
    // A row added now takes every field; on the row there, only the fields changed since the load
    // are written, and a field another process changed meanwhile keeps its value.
    const bool nova = rs.eof();
    if (nova)
        rs.addNew();
    else
        rs.edit();
    for (int i = 0; i < PerfilOrganitzacio::NumCamps; ++i) {
        const QString &t = perfil.camps[i];
        // The comparison is with the profile as loaded, not with the row as it stands now. If only
        // club went from "A" to "B", club alone is set, whatever the table holds in the other
        // columns.
        if (nova || t != carregat.camps[i])
            rs.setValue(columnaPerfil(i), t.isEmpty() ? QVariant() : QVariant(t));
    }
    if (nova || perfil.fotos != carregat.fotos)
        rs.setValue(QStringLiteral("Fotos"), perfil.fotos.isEmpty() ? QVariant() : QVariant(perfil.fotos));
    rs.update();
    tx.commit();
}

bool perfilOrganitzacioIncomplet(const QString &general, const QString &connect)
{
    try {
        store::Database db = store::Database::open(general, connect);
        const QList<QVariantList> rows = db.rows(QStringLiteral("select club, Fotos from [El Meu Equip]"));
        if (rows.isEmpty())
            return true;
        const QVariant club = rows.first().value(0);
        const QVariant logo = rows.first().value(1);
        if (club.isNull() || club.toString().trimmed().isEmpty())
            return true;
        return logo.isNull() || logo.toByteArray().isEmpty();
    } catch (const std::exception &) {
        return true;
    }
}

QVariant logoOrganitzacio(const QString &general, const QString &connect)
{
    try {
        store::Database db = store::Database::open(general, connect);
        const QList<QVariantList> rows = db.rows(QStringLiteral("select Fotos from [El Meu Equip] order by rowid limit 1"));
        if (rows.isEmpty())
            return QVariant();
        const QVariant v = rows.first().value(0);
        // A QVariant built from the type alone is null but valid, so isValid() tells a row without
        // a logo from the plain QVariant() returned for no row or a failure.
        return v.isNull() ? QVariant(QMetaType(QMetaType::QByteArray)) : v;
    } catch (const std::exception &) {
        return QVariant();
    }
}

}  // namespace shell
