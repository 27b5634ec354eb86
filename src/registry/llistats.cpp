/*
 * Holds the fixed knowledge about each list kind and builds the SQL that reads it. A
 * DescripcioLlistat goes through condicioLlistat for the filter and ordreLlistat for the sorting,
 * and consultaLlistat joins both into a SELECT. Table and column names come from the constants
 * here and are inserted as text, while selection values and textCap travel as bound parameters.
 * The functions keep no state beyond constant tables, so they can be called in any order.
 */
#include "registry/llistats.h"

namespace registry {

bool tipusValid(int tipus)
{
    // Relies on the kinds being numbered without gaps; CapLlistat (20) falls outside the range.
    return tipus >= Gimnastes && tipus <= CategoriesEntrenadors;
}

bool esPersonaOClub(int tipus)
{
    return tipus == Gimnastes || tipus == Clubs || tipus == Jutges || tipus == Entrenadors;
}

bool esPersona(int tipus)
{
    return tipus == Gimnastes || tipus == Jutges || tipus == Entrenadors;
}

bool esEditatALaGraella(int tipus)
{
    // Within the valid kinds this is the exact complement of esPersonaOClub, so a new kind must be
    // placed in one of the two.
    return tipus == Categories || tipus == Federacions || tipus == CategoriesJutges
           || tipus == CategoriesEntrenadors;
}

bool teMarcaSeleccio(int tipus)
{
    // Clubs are the one kind that has both record cards and a mark.
    return tipus == Clubs || esEditatALaGraella(tipus);
}

QString taulaLlistat(int tipus)
{
    // The result serves as table name and as column name in the same statement, as in "select Club
    // from Club". An unknown kind gives an empty string, so callers check the kind before building
    // SQL with it.
    switch (tipus) {
    case Gimnastes: return QStringLiteral("gimnasta");
    case Clubs: return QStringLiteral("Club");
    case Categories: return QStringLiteral("Categoria");
    case Jutges: return QStringLiteral("Jutges");
    case Federacions: return QStringLiteral("Federacio");
    case CategoriesJutges: return QStringLiteral("CategoriaJut");
    case Entrenadors: return QStringLiteral("entrenador");
    case CategoriesEntrenadors: return QStringLiteral("CategoriaEntrena");
    default: return QString();
    }
}

int columnaNom(int tipus)
{
    // For federations, position 2 matches the column order fixed in columnesLlistat: selec 0, logo
    // 1, federacio 2.
    return tipus == Clubs || tipus == Federacions ? 2 : 1;
}

int columnaCerca(int tipus)
{
    if (esPersona(tipus))
        return 0;
    return tipus == Federacions ? 2 : 1;
}

const QVector<EntradaOrdre> &entradesOrdre(int tipus)
{
    // The position of an entry is the value kept in DescripcioLlistat::ordre, so reordering
    // entries changes what a stored index means. Entry 0 must stay the name column, because it is
    // both the initial order and the fallback for an index out of range.
    static const QVector<EntradaOrdre> gimnastes = {
        {QStringLiteral("gimnasta"), 143},   {QStringLiteral("licencia"), 419},
        {QStringLiteral("LicenciaFed"), 830}, {QStringLiteral("DNI"), 420},
        {QStringLiteral("Dataneix"), 234},   {QStringLiteral("Categoria"), 332, 93},
        {QStringLiteral("Categoria2"), 333, 93}, {QStringLiteral("Club"), 117},
        {QStringLiteral("Direccio"), 421},   {QStringLiteral("ciutat"), 422},
        {QStringLiteral("codipostal"), 423}, {QStringLiteral("Provincia"), 424},
        {QStringLiteral("telefon"), 425},    {QStringLiteral("email"), 426},
        {QStringLiteral("web"), 427},
    };
    static const QVector<EntradaOrdre> clubs = {
        {QStringLiteral("club"), 117},       {QStringLiteral("licencia"), 419},
        {QStringLiteral("LicenciaFed"), 830}, {QStringLiteral("NIF"), 428},
        {QStringLiteral("Federacio"), 268},  {QStringLiteral("Territorial"), 430},
        {QStringLiteral("Direccio"), 421},   {QStringLiteral("ciutat"), 422},
        {QStringLiteral("codipostal"), 423}, {QStringLiteral("Provincia"), 424},
        {QStringLiteral("telefon1"), 431, 425}, {QStringLiteral("telefon2"), 432, 425},
        {QStringLiteral("Fax"), 429},        {QStringLiteral("email"), 426},
        {QStringLiteral("web"), 427},
    };
    static const QVector<EntradaOrdre> jutges = {
        {QStringLiteral("jutges"), 144},     {QStringLiteral("licencia"), 419},
        {QStringLiteral("LicenciaFed"), 830}, {QStringLiteral("Nif"), 420},
        {QStringLiteral("Dataneix"), 234},   {QStringLiteral("Categoria"), 93},
        {QStringLiteral("Federacio"), 268},  {QStringLiteral("Direccio"), 421},
        {QStringLiteral("ciutat"), 422},     {QStringLiteral("codipostal"), 423},
        {QStringLiteral("Provincia"), 424},  {QStringLiteral("telefon1"), 431, 425},
        {QStringLiteral("telefon2"), 432, 425}, {QStringLiteral("Fax"), 429},
        {QStringLiteral("email"), 426},      {QStringLiteral("web"), 427},
    };
    static const QVector<EntradaOrdre> entrenadors = {
        {QStringLiteral("entrenador"), 145}, {QStringLiteral("licencia"), 419},
        {QStringLiteral("LicenciaFed"), 830}, {QStringLiteral("DNI"), 420},
        {QStringLiteral("Dataneix"), 234},   {QStringLiteral("categoria"), 93},
        {QStringLiteral("club"), 117},       {QStringLiteral("Direccio"), 421},
        {QStringLiteral("ciutat"), 422},     {QStringLiteral("codipostal"), 423},
        {QStringLiteral("Provincia"), 424},  {QStringLiteral("telefon"), 425},
        {QStringLiteral("email"), 426},      {QStringLiteral("web"), 427},
    };
    // Static because the function returns a reference, which must outlive the call.
    static const QVector<EntradaOrdre> cap;
    switch (tipus) {
    case Gimnastes: return gimnastes;
    case Clubs: return clubs;
    case Jutges: return jutges;
    case Entrenadors: return entrenadors;
    default: return cap;
    }
}

QString columnaSeleccio(int tipus)
{
    // condicioLlistat puts this name straight into its SQL for the person kinds; for clubs it
    // writes the federacio column itself, so a change there must be made in both places.
    switch (tipus) {
    case Gimnastes:
    case Entrenadors: return QStringLiteral("club");
    case Clubs: return QStringLiteral("federacio");
    case Jutges: return QStringLiteral("Categoria");
    default: return QString();
    }
}

int codiTotsSeleccio(int tipus)
{
    switch (tipus) {
    case Gimnastes:
    case Entrenadors: return 10;
    case Clubs:
    case Jutges: return 9;
    default: return 0;
    }
}

DescripcioLlistat descripcioInicial(int tipus)
{
    DescripcioLlistat d;
    d.tipus = tipus;
    return d;
}

QString columnesLlistat(int tipus)
{
    // columnesDeLlistat in registre.cpp repeats these four names in the same order; the two must
    // change together.
    if (tipus == Federacions)
        return QStringLiteral("selec,logo,federacio,abre");
    return QStringLiteral("*");
}

ConsultaSql condicioLlistat(const DescripcioLlistat &d, const QString &textCap)
{
    // Parameters are appended in the order of their question marks, and callers add further values
    // after them. Each branch yields a text starting with "where ", which LlistatModel cuts off by
    // length and filaDeCerca extends with "and".
    ConsultaSql c;
    const QString taula = taulaLlistat(d.tipus);
    switch (d.tipus) {
    case Gimnastes:
    case Jutges:
    case Entrenadors:
        c.sql = QStringLiteral("where Rit=true");
        if (d.ambSeleccio) {
            c.sql = QStringLiteral("where %1 = ? and Rit=true").arg(columnaSeleccio(d.tipus));
            c.params << d.seleccio;
        }
        break;
    case Clubs:
        // Three cases: no selection leaves out the textCap club; a selection with desDeSeleccio
        // keeps it if it belongs to that federation; any other selection filters by federation and
        // leaves it out too.
        if (!d.ambSeleccio) {
            c.sql = QStringLiteral("where Rit=true and club<>?");
            c.params << textCap;
        } else if (d.desDeSeleccio) {
            c.sql = QStringLiteral("where federacio = ? and Rit=true");
            c.params << d.seleccio;
        } else {
            c.sql = QStringLiteral("where federacio = ? and Rit=true and club<>?");
            c.params << d.seleccio << textCap;
        }
        break;
    case Categories:
        c.sql = QStringLiteral("where Rit=true and Categoria <> ?");
        c.params << textCap;
        break;
    case Federacions:
        c.sql = QStringLiteral("where Federacio <> ? and isnull(Ter)=true");
        c.params << textCap;
        break;
    case CategoriesJutges:
    case CategoriesEntrenadors:
        // Table and name column share one name here, giving "where CategoriaJut <> ?".
        c.sql = QStringLiteral("where %1 <> ?").arg(taula);
        c.params << textCap;
        break;
    default:
        // Matches no row, yet keeps the statement valid for a kind that shows no list.
        c.sql = QStringLiteral("where 0");
        break;
    }
    return c;
}

QString ordreLlistat(const DescripcioLlistat &d)
{
    const QString taula = taulaLlistat(d.tipus);
    if (esPersonaOClub(d.tipus)) {
        const QVector<EntradaOrdre> &entrades = entradesOrdre(d.tipus);
        // An index outside the entries falls back to 0, the name, instead of failing.
        const int i = d.ordre >= 0 && d.ordre < entrades.size() ? d.ordre : 0;
        const QString &columna = entrades.at(i).columna;
        // Sorted by the name itself: the name once, so that the name's index gives the order.
        if (columna.compare(taula, Qt::CaseInsensitive) == 0)
            return QStringLiteral("order by %1,rowid").arg(columna);
        // Equal values are then sorted by name and finally by rowid. For Gimnastes with ordre 7
        // the result is "order by Club,gimnasta,rowid".
        return QStringLiteral("order by %1,%2,rowid").arg(columna, taula);
    }
    if (d.tipus == Categories)
        return QStringLiteral("order by grup,categoria,rowid");
    if (tipusValid(d.tipus))
        return QStringLiteral("order by %1,rowid").arg(taula);
    return QStringLiteral("order by rowid");
}

ConsultaSql consultaLlistat(const DescripcioLlistat &d, const QString &textCap)
{
    ConsultaSql c = condicioLlistat(d, textCap);
    // An invalid kind has no table, so Club stands in; with "where 0" the query runs and returns
    // nothing.
    const QString taula = tipusValid(d.tipus) ? taulaLlistat(d.tipus) : QStringLiteral("Club");
    // The four-argument arg() replaces all markers in one pass, so a percent sign inside an
    // inserted part is not taken for a marker.
    c.sql = QStringLiteral("select %1 from %2 %3 %4")
                .arg(columnesLlistat(d.tipus), taula, c.sql, ordreLlistat(d));
    return c;
}

}  // namespace registry
