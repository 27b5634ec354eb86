#pragma once

#include <QString>
#include <functional>

namespace store {
class Database;
}

// The change of the interface language: the texts stored in databases in the language of the day
// (the none entry of the registry lists and of the groups, the display-name recipe, the contest
// names, the stock print formats) are rewritten into the new language.
namespace shell::idioma {

// The none entry of the lists in a language 1-4 ("(Cap)", "(Ninguno)", "(None)", "(Nenhum)");
// "" for any other value.
QString textCap(int idioma);

// ---- The single rewrites, each in one transaction of db; they throw store::StoreError ----------

// The none entry of a Grups table: rows holding the none text of `de` (of every language other
// than `nou` when `de` is 0) take none(nou); when a row already holds none(nou) they are merged
// into it. With afegirSiFalta, a none(nou) row is added when the table has none.
// esquema: the name under which the file is attached to db ("" for db's own file).
void traduirGrups(store::Database &db, int nou, int de = 0, bool afegirSiFalta = true, const QString &esquema = QString());
// The groups of a competition file into a language (every other language's none text), with the
// none row added when missing. Opens (with connect, its ";pwd=" text) and closes the file.
void traduirGrupsCompeticio(const QString &path, int idioma, const QString &connect = QString());
// The display-name recipe of the registry: every FormatCognoms row whose first two characters
// read 1-11 gets the recipe's text in the language.
void traduirFormatCognoms(store::Database &general, int idioma, const QString &esquema = QString());
// The none rows of Categoria, CategoriaEntrena, CategoriaJut, Club and Federacio (one
// transaction per table): every other language's none text becomes none(idioma), merging with
// a row that already holds it, and a missing none row is added.
void traduirTaulesRegistre(store::Database &general, int idioma, const QString &esquema = QString());
// The first five rows of Concurs get the contest names of the language (rows added up to five).
void traduirConcursos(store::Database &general, int idioma, const QString &esquema = QString());
// The five contest names of a language, in stored order.
QStringList nomsConcurs(int idioma);

// ---- The whole switch ---------------------------------------------------------------------------

struct Resultat {
    bool ok = true;
    QString fitxer;      // the file whose rewrite failed
    int numero = 0;      // engine error number (0 when not a database error)
    QString descripcio;  // what failed (the engine's text, for the log)
    QString objecte;     // the name the engine's error is about ("" when none)
    int missatge = 0;    // the message that says why the switch was refused (0 when none says more)
};

// What the switch works on.
struct OpcionsIdioma {
    QString connect;             // the ";pwd=" text of the program's own databases
    QString connectCompeticio;   // and of competition files
    QString competicio;          // the open competition file; "" with none open or a query file open
    // The rewrite of the stock print formats from one language into another (the rule lists live
    // with the print formats), on format.mdb as the switch opened it (its transaction running).
    // Empty: format.mdb is not touched. It may throw (store::StoreError or std::exception) to
    // report a failure.
    std::function<void(store::Database &formats, int anterior, int nou)> modificarFormats;
    // Test hook: told each step done ("formats", "plantilla", "competicio", "registre" once the
    // files are rewritten and before they are committed; "fitxers" once committed, before the
    // setting is written).
    std::function<void(const char *pas)> pas;
};

// Switches from language `anterior` (0 when none was chosen yet) to `nou` (1-4): the stock
// print formats, the template's groups (only the old language's none text, or every language's
// when anterior is 0), the open competition's groups, the display-name recipe, the registry's
// none rows and the contest names, in that order; it stops at the first failure. The switch is one
// unit: the files are rewritten in one transaction over all of them and committed at once (a stop
// at any moment leaves them all in one language), and only then does the setting
// Preferencies/Idioma take the new language (a start that finds the setting behind the files sets
// it to theirs). After a failure every file and the setting keep the old language. A file that
// another program holds open in WAL mode would commit on its own: the switch is then refused
// before anything is changed (numero 3045, missatge 1154).
Resultat canviarIdioma(const OpcionsIdioma &opcions, int anterior, int nou);

// The language of the registry's none entries (1-4; 0 when the registry holds none or several).
int idiomaDelRegistre(store::Database &general);
// Records in the settings that a switch from anterior to nou is under way (the switch does so
// itself; a first start does so when it stores the new language ahead of the switch).
void anunciarCanvi(int anterior, int nou);
// At start: when a switch was stopped before the setting followed the files, the setting takes the
// language the files are in (idiomaDelsFitxers; kept as it is when that is neither of the switch's
// two languages).
void acabarCanviInterromput(const std::function<int()> &idiomaDelsFitxers);

}  // namespace shell::idioma
