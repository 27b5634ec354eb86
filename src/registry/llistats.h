#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// The eight lists of the general registry: their tables, name columns, record sources, sort and
// selection columns. Every table and column name the registry puts into SQL comes from the fixed
// lists of this file; every value (a selection entry, the none-row name) is a bound parameter.
namespace registry {

// The list kinds (TipusLlistatGeneral).
enum Tipus : int {
    Gimnastes = 0,
    Clubs = 1,
    Categories = 2,
    Jutges = 3,
    Federacions = 4,
    CategoriesJutges = 5,
    Entrenadors = 6,
    CategoriesEntrenadors = 7,
    CapLlistat = 20,  // no list shown
};

bool tipusValid(int tipus);                 // 0-7
bool esPersonaOClub(int tipus);             // 0, 1, 3, 6: edited through record cards
bool esPersona(int tipus);                  // 0, 3, 6: inscribed into a competition
bool esEditatALaGraella(int tipus);         // 2, 4, 5, 7: edited in the list itself
bool teMarcaSeleccio(int tipus);            // 1, 2, 4, 5, 7: the Selec check box in column 0

// TaulaLlistat: the table, which is also the name of its name column ("gimnasta", "Club", ...).
QString taulaLlistat(int tipus);
// Grid position of the name column (1, or 2 for clubs and federations).
int columnaNom(int tipus);
// Grid column made current when the search box is left with Enter (0 person lists, 2
// federations, 1 the others).
int columnaCerca(int tipus);

// One entry of the sort combo: the column it sorts by and its caption as message codes (the
// second, when not 0, follows the first after a blank; both as stored).
struct EntradaOrdre {
    QString columna;
    int codi1 = 0;
    int codi2 = 0;
};
// The sort entries of a person or club list, in the combo's order; empty for the other kinds.
const QVector<EntradaOrdre> &entradesOrdre(int tipus);

// The column the selection combo narrows a person or club list by ("club", "federacio",
// "Categoria"); "" for the other kinds.
QString columnaSeleccio(int tipus);
// Message code of the selection combo's all-entry: 0010 "(Tots)" or 0009 "(Totes)"; 0 when none.
int codiTotsSeleccio(int tipus);

// An SQL text with its bound values.
struct ConsultaSql {
    QString sql;
    QVariantList params;
};

// What a list shows: the kind, the sort entry, the selection entry. Printing and the record
// cards receive this description; the SQL is built from it here.
struct DescripcioLlistat {
    int tipus = CapLlistat;
    int ordre = 0;                  // index of the sort entry (person and club lists)
    bool ambSeleccio = false;       // a selection entry other than the all-entry is chosen
    QString seleccio;               // that entry
    // Clubs narrowed to a federation: the selection combo's query lists the none club when it
    // belongs to the federation; the sort combo's leaves it out.
    bool desDeSeleccio = false;

    bool operator==(const DescripcioLlistat &) const = default;
};

// The list as first shown: sorted by name, no selection.
DescripcioLlistat descripcioInicial(int tipus);

// The SELECT of a list: every column of the table in its declared order (the four columns of the
// federation list), in the list's order and then by row id, so that equal rows keep one order.
// textCap is the none-row name the lists leave out.
ConsultaSql consultaLlistat(const DescripcioLlistat &d, const QString &textCap);
// The condition and order parts of the same list: "where ..." and "order by ..." (for queries
// that read something else of the same rows).
ConsultaSql condicioLlistat(const DescripcioLlistat &d, const QString &textCap);
QString ordreLlistat(const DescripcioLlistat &d);
// The columns the list reads, in grid order ("*" expanded by the caller from the table).
QString columnesLlistat(int tipus);

}  // namespace registry
