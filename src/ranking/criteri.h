#pragma once

#include <QString>
#include <QVector>

namespace store {
class Database;
}

// Selection by criterion: the participants of the competition window's list whose value in one
// column meets a condition (equal, different, at least, at most a value).
namespace ranking {

// How the value of a column is entered in the selection dialog.
enum class EntradaCriteri { Llista, Data, Nota, Total };

// One column the selection offers: the caption's message code (and suffix), the gim column tested
// and the column's code in the competition window's list.
struct ColumnaCriteri {
    int missatge = 0;
    QString sufix;  // " nº1" / " nº2" for the two clubs columns
    QString camp;
    int codi = 0;
    EntradaCriteri entrada = EntradaCriteri::Nota;
};

// The columns in the order the dialog lists them.
const QVector<ColumnaCriteri> &columnesCriteri();

// The column's caption in a language, as the dialog lists it ("Maces nº2").
QString nomColumnaCriteri(const ColumnaCriteri &c, int idioma);

// The column with this gim name, or nullptr when it is not one of the list above.
const ColumnaCriteri *columnaPerCamp(const QString &camp);
const ColumnaCriteri *columnaPerCodi(int codi);

// Operators: 0 "=", 1 "<>", 2 ">=", 3 "<=".
bool compleixCriteri(const QString &valor, int operador, const QString &criteri);
// The operator applied to a comparison's result (below 0, 0, above 0).
bool compleix(int comparacio, int operador);

// The 0-based positions, in the list order `ordre` (the competition window's ORDER BY, built from
// its fixed sort keys), of the participants whose `camp` meets the condition. Marks and names are
// compared as texts of the stored form; birth dates as dates (the value typed dd/mm/yyyy, the file
// keeping them in its own form); a missing value never matches. An empty
// value, a column that is not offered or an order clause with other characters selects nothing.
// The keys of those participants (gim.IdGim), in the same order, go to `claus` when given: they
// name them through any later bib change. Throws store::StoreError.
QVector<int> seleccionarCriteri(store::Database &db, const QString &camp, int operador, const QString &valor,
                                const QString &ordre, QVector<qint64> *claus = nullptr);

// A typed value as the box leaves it: a date becomes dd/mm/yyyy, a mark "09.500" (with a blank in
// front below 100 for the all-around), a text that reads 0 or is not a date stays as typed.
QString normalitzarValor(EntradaCriteri entrada, const QString &text);

// True when a value kept from an earlier selection suits a text column (its third character).
bool valorAdequat(EntradaCriteri entrada, const QString &text);

}  // namespace ranking
