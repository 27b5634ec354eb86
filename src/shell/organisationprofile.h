#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>

// The organisation profile: the one row of `El Meu Equip` in General.mdb (code, name, federation,
// tax number, town, postal code, address, telephones, fax, e-mail, web, logo).
namespace shell {

struct PerfilOrganitzacio {
    static constexpr int NumCamps = 12;
    std::array<QString, NumCamps> camps;  // the texts, in the order of columnaPerfil
    QByteArray fotos;                     // the logo's file bytes; empty without a logo
    bool filaNova = false;                // the table had no row yet
};

// The column of text field index (0-11): licencia, club, fed, Nif, Ciutat, CodiPostal, direccio,
// 1Telefon, 2Telefon, Fax, Email, Web; "" out of range.
QString columnaPerfil(int index);

// Reads the row (a table without a row gives empty texts and filaNova). connect is the ";pwd="
// text of the program's own databases. Throws store::StoreError.
PerfilOrganitzacio llegirPerfil(const QString &general, const QString &connect);
// Writes the row in one transaction: every field when the table has no row (it is added), else
// the fields of `perfil` that differ from `carregat` (the profile as read when the window loaded
// it), and no other. Empty texts and an empty logo are stored as Null. Throws store::StoreError.
void desarPerfil(const QString &general, const QString &connect, const PerfilOrganitzacio &carregat,
                 const PerfilOrganitzacio &perfil);

// True when the profile has no name or no logo, or cannot be read.
bool perfilOrganitzacioIncomplet(const QString &general, const QString &connect);

// The first row's logo, for a new competition: an invalid value when there is no profile to take
// it from (the template's stays), a null byte array when the row has none.
QVariant logoOrganitzacio(const QString &general, const QString &connect);

}  // namespace shell
