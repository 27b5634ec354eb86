#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace store {
class Database;
}

// The organisation's display-name recipe (FormatCognoms of General.mdb): a list of tokens (first
// name, first and second surname as stored, in lower or upper case, a blank, punctuation) that
// composes the name under which a person of the registry, or an imported row, enters a
// competition. Splitting the surname field into a first and a second surname may be ambiguous; the
// chooser then picks among candidates, and for a registry person the choice is kept in her row.
namespace participants::noms {

// The code of a stored token text: the number its first two characters read as (" 7 - ..." is 7);
// 0 when they hold none.
int codiToken(const QString &format);
// The text a token is stored as: the code right-aligned in two characters, " - " and the caption
// of codes 1-11 in the language, or the separator of codes 12-18.
QString textToken(int codi, int idioma);
// The 18 token texts in code order.
QStringList textosTokens(int idioma);

// The recipe as stored, in the order its rows were added.
QStringList llegirRecepta(store::Database &general);

// The recipe's rows for its editor: the row key and the stored text.
struct Token {
    qint64 id = 0;
    QString format;
};
QList<Token> llegirTokens(store::Database &general);
// Stores a token text: in the row id, or (id 0) in a new row at the end of the recipe.
void desarToken(store::Database &general, qint64 id, const QString &format);
void esborrarToken(store::Database &general, qint64 id);
// Empties the recipe.
void esborrarRecepta(store::Database &general);

// The registry fields of the person named.
struct Persona {
    QString nomLlista;       // the display name the registry list shows
    QString nom;             // first name or names
    QString cognoms;         // every surname in one text
    QString buscarCognom;    // the first surname chosen earlier ("" none)
    QString buscarCognom2;   // the second surname chosen earlier
};

// Asks the user for one surname among the candidates (primer: the first surname, else the
// second); returns the chosen one.
using Triador = std::function<QString(bool primer, const QStringList &candidats)>;

struct Resultat {
    QString nom;
    // Choices made by asking, to be kept in the registry row ("" when none was asked).
    QString nouPrimer, nouSegon;
};

// How a recipe takes the first and the second surname out of the surname field.
enum class ReglaCognoms {
    // A registry row's: the field trimmed, a run of blanks one cut, a surname chosen before taken
    // again, the chooser's answer kept to the candidates and stored, and what is left after a choice
    // split again when it still has blanks.
    Registre,
    // An imported row's: the field as it came, every blank a cut, the chooser's answer taken as it
    // is and nothing stored, what is left after a choice taken whole; a blank or a separator waits
    // for a part of the name before it.
    Importacio,
};

// Applies the recipe to a person. An empty recipe, or one whose first token is code 1, gives the
// list's display name unchanged.
Resultat construir(const QStringList &recepta, const Persona &p, const Triador &triar,
                   ReglaCognoms regla = ReglaCognoms::Registre);

// Capitalises every word: the first character and every character after a blank in upper case,
// the others in lower case.
QString capitalitzar(const QString &text);

// The display name of a registry row of list kind tipus (0 gymnasts, 3 judges, 6 coaches), found by
// row id (or, with rowid 0, by its display name): the recipe applied, the choices asked for stored
// in the row. A row that is not found gives nomLlista.
QString nomRegistre(store::Database &general, int tipus, qint64 rowid, const QString &nomLlista,
                    const QStringList &recepta, const Triador &triar);

}  // namespace participants::noms
