#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <stdexcept>

// The rule lists that carry the stock texts of the print formats from one interface language into
// another. They are data (rules/*.rules, built into the library): each rule names a format table,
// the columns it rewrites, a recipe of message texts and whether it reaches only the stock formats.
namespace format_language {

struct Regla {
    QString taula;          // one of printing::taulesFormat()
    QStringList columnes;   // Nom, PosicioPaper, Titol, Tipus; "Titol", "Tipus" for a kind
    QString recepta;        // named recipes already resolved by the evaluator (see nomsRegles())
    bool nomesEstoc = false;  // only the formats whose Id is below 10
    QString origen;         // file:line, for messages
};

struct LlistaRegles {
    QString nom;
    QList<Regla> regles;
};

class ErrorRegles : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads rule files (their texts, in order). Table and column names are checked against the fixed
// lists of the format tables; anything else is an ErrorRegles.
struct Regles {
    QList<LlistaRegles> llistes;   // in the order the files give them
    QHash<QString, QString> noms;  // the named recipes (def NAME = recipe)
};
Regles llegirRegles(const QList<QPair<QString, QString>> &fitxers);  // (name, text)

// The rule lists of the program, read once from the built-in files, in the order they run:
// headers and footers, the rankings and judges' marks, the competition lists, the registry lists.
const Regles &reglesPrograma();
// The names of the lists in their running order.
const QStringList &ordreLlistes();

}  // namespace format_language
