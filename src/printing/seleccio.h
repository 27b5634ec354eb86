#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace store {
class Database;
}

namespace printing {

// A format a drop-down of the print dialog offers.
struct FormatDisponible {
    int id = 0;
    QString nom;
    bool predeterminat = false;
};

// The formats of a page table (a name of the fixed list), one entry per Id in the order of their
// Ids; with a class, only the formats of that class (EsConsulta).
QList<FormatDisponible> formatsDisponibles(store::Database &formats, const QString &table,
                                           std::optional<int> classe = std::nullopt);
// The stored default format of a table (and class): the first Id marked default, 0 when none.
int formatPredeterminat(store::Database &formats, const QString &table, std::optional<int> classe = std::nullopt);
// Makes the format the default of its table (and class): every other format of the table and
// class loses the mark. Writes nothing when it is already the stored default. A write the file
// refuses throws store::StoreError, nothing changed.
void desarPredeterminat(store::Database &formats, const QString &table, int id,
                        std::optional<int> classe = std::nullopt);

// The subdivision list of the rankings tab: "Final" and one entry per subdivision with marks
// ("2ª Subdivisió"), or "(No hi ha subdivisions)" when there are none or in a query file.
QStringList subdivisionsClassificacio(store::Database &competicio, bool consulta, int idioma);

// An entry of a check list and its check mark.
using EntradaMarcada = QPair<QString, bool>;

// The Categories list of the rankings tab: the groups of categories that hold at least two of the
// competition's categories (upper case, sorted), then the categories. From a ranking window
// (desDeRanquing) only the window's category (or group) is checked; otherwise a group is checked
// when it is the selected category, and a category when it has marks.
QList<EntradaMarcada> llistaCategories(store::Database &competicio, store::Database *general,
                                       const QString &categoriaSeleccio, bool desDeRanquing);
// The participants of the checked entries (individuals, or groups when conjunts); an entry
// without participants of its own is taken as a group of categories.
int comptarCategories(store::Database &competicio, store::Database *general, const QList<EntradaMarcada> &entries,
                      bool conjunts);
// The individuals of the whole competition.
int comptarIndividus(store::Database &competicio);

// The values of the pick list of a page per group: the teams, categories or groups of the
// participants (gim) or of the withdrawals (Baixes), by the order chosen; empty for an order that
// has none.
QStringList valorsPerGrup(store::Database &competicio, bool baixes, int ordre);
// The column a page per group selects on for a list and order ("" none).
QString columnaPerGrup(bool baixes, int ordre);

// The copies box: its number, "1" when it holds none or 0.
QString normalitzarCopies(const QString &text);
// The Top N box: its number without leading zeros, "10" when it holds none or 0.
QString normalitzarTop(const QString &text);

}  // namespace printing
