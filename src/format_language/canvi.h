#pragma once

#include <QString>

#include "format_language/regles.h"

namespace store {
class Database;
}

// The switch of the stock print-format texts into another interface language: the names of the
// formats that bear a stock name, the orientation word of every format, the captions of the stock
// formats and the element kinds of every format, table by table, in the fixed order of the rule
// lists. A text is rewritten only where it still reads (letter case aside) as the system wrote it
// in the previous language, so the user's own texts keep their wording.
namespace format_language {

struct OpcionsCanvi {
    int anterior = 0;  // the language the texts are in (1 Catalan, 2 Spanish, 3 English, 4 Portuguese)
    int nou = 0;       // the language to write
};

struct ResultatCanvi {
    int sentencies = 0;  // rewrites run
    int files = 0;       // rows whose text was set (a text set to itself counts too)
};

// Runs one rule list on db (no transaction of its own). Every text is a bound value; tables and
// columns come from the checked rule lists. Throws store::StoreError on a failing statement and
// ErrorRegles on a recipe that cannot be evaluated.
void executarLlista(store::Database &db, const LlistaRegles &llista, const OpcionsCanvi &o, ResultatCanvi &r);

// Runs every rule list of the program on db, in one transaction: a failure leaves every text as it
// was (the caller then keeps the previous language, so texts never end half in each language).
// Nothing runs when the two languages are equal or either is not 1-4.
ResultatCanvi modificarIdiomaFormats(store::Database &db, const OpcionsCanvi &o);

// The same on the format file at path (format.mdb of the program folder), opened with connect (the
// ";pwd=" text of the program's databases) and closed after. Throws store::StoreError.
ResultatCanvi modificarIdiomaFormats(const QString &path, const QString &connect, const OpcionsCanvi &o);

}  // namespace format_language
