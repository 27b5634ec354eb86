#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace store {
class Database;
}

// Checks and reading of a competition or query file chosen for opening.
namespace shell {

// Who asked for a file.
enum class CallerObrir {
    OrdreObrir,     // the open command: the chosen file becomes the open file
    AssistentCopia, // the new-competition wizard choosing the competition to copy from
    Inscripcio,     // the inscription window choosing the competition that receives gymnasts
    FitxerRecent,   // an entry of the recent-files list
};

// The options of one Dades row.
struct DadesFitxer {
    QString path;
    QString model;
    qint64 versio = 0;
    bool consulta = false;  // Model begins with "C"
    QString titol;
    int numGm = 0, numNt = 0, numPar = 0;
    bool ranquinCat = false;
    int siNoPunts = 0;
    bool selNotesEquips = false;
    int numNotesEquips = 10;
    bool selNotesIndividual = false;
    int numNotesIndividual = 3;
    bool desempat = false;
    bool qualificacio = false;
    bool qualificacioDisponible = false;  // the file's version knows qualification (above 5)
    float notaMaximaD = 10;
    float notaMaximaE = 10;
    bool notaEDeduccio = false;
    // Made by a newer version of the program: its version is above the one this program knows
    // (versioPrograma), or it has columns the program's template lacks ("table.column"). Such a
    // file is never written.
    int versioPrograma = 0;
    QStringList columnesDesconegudes;
    bool posterior() const { return versio > versioPrograma || !columnesDesconegudes.isEmpty(); }
    // The connection the file was read and checked on, which the open goes on with (no other is
    // opened to the file for its checks and its upgrade).
    std::shared_ptr<store::Database> connexio;
};

// True for the names of the program's own databases, compared on the file name alone and
// without regard to case.
bool esNomReservat(const QString &path);

// The message code that refuses a file of kind model for a caller, 0 when the kind is accepted.
int codiModelRebutjat(const QString &model, CallerObrir caller);

// Opens the file (connect: the ";pwd=" text of competition files), reads its kind, makes the check
// every reader of such a file makes (store::comprovarFitxer) and reads its Dades row. A file of a
// newer version comes back with its version or the columns this program does not know
// (posterior()). Writes nothing. The connection it read the file on stays in connexio.
// Throws store::FitxerDanyat for a file the check finds damaged, else store::StoreError: the
// engine's numbers for a missing file, a file that is not a database, a damaged file (also when
// the file's own check finds damage), a missing Dades table or column.
DadesFitxer llegirDades(const QString &path, const QString &connect);

// The text of a message in language idioma (1-4), or in Catalan when that language has none (a
// first start whose language could not be detected); "" when the code has no text at all.
QString text(int code, int idioma);

}  // namespace shell
