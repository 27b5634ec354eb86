#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

#include "shell/aprimarcopia.h"

// Creating a competition file: from the template with the choices of the new-competition wizard,
// or as a copy of another competition thinned out as the copy options say. The file is built
// under a temporary name beside the target and takes the target's name only when complete, so a
// failed creation leaves no file behind.
namespace shell {

// The choices of a competition made from the template.
struct OpcionsNovaCompeticio {
    int numGm = 5;               // gymnasts per team
    int numPar = 4;              // of them, competing per apparatus
    int numNt = 3;               // marks counted per apparatus for the team
    bool selNotesEquips = false; // team total from the best marks
    int numNotesEquips = 10;     // marks counted for the team total
    bool selNotesIndividual = false;
    int numNotesIndividual = 3;
    float notaMaximaD = 10;      // 0: no highest D mark
    float notaMaximaE = 10;
    bool notaEDeduccio = false;  // E judges give deductions
    bool ranquinCat = true;      // ranking per category
    bool desempat = false;       // tie-breaks on
    int jutgesD = 1;             // D judges per panel (0-4); 0 writes no judges at all
    int jutgesE = 1;             // E judges per panel (1-6)
    std::array<bool, 6> aparells{};  // apparatus 1-6 with a panel of their own
};

// The qualification quotas last applied in the classification options, as the settings hold
// them ("" = keep the template's value).
struct QuotesDesades {
    QString qInd, qIndMax, qIndRes, qApa, qApaMax, qApaRes, qEquip, qConjun;
    QString opFed;  // grouping: "1" true, anything else false, "" keep
};
// The quotas from the settings store (section Preferencies).
QuotesDesades quotesDesades();

// One row of the judges panel of a new competition.
struct FilaJutge {
    QString nom;       // "Jutgessa 1" ...
    QString numJut;    // "D-1", "E-2" ...
    QString aparell;   // apparatus name, or the all-apparatus text
    int numAparell = 0;  // 1-6, 0 for a panel that serves every apparatus
    int tipusCom = 0;    // 1 D judge, 3 E judge
};
// The judges panel of a new competition: per panel (one per apparatus with a panel of its own,
// else one for every apparatus) its D judges and then its E judges, with a running number.
// Names and apparatus in language idioma.
QVector<FilaJutge> jutgesNovaCompeticio(const OpcionsNovaCompeticio &o, int idioma);

// The team defaults of the template's Dades row.
struct ValorsPlantilla {
    int numGm = 5, numPar = 4, numNt = 3, numNotesEquips = 10;
    bool selNotesEquips = false;
    bool llegida = false;  // false when the template could not be read (the values are the defaults)
};
ValorsPlantilla llegirValorsPlantilla(const QString &plantilla, const QString &connect = QString());

// What to create.
struct PeticioCreacio {
    QString desti;    // the new file
    QString origen;   // the competition to copy; "" = create from the template
    QString plantilla;  // the template (Gim~¬.mdb of the program folder when "")
    QString general;    // General.mdb, for the organisation's logo (the program folder's when "")
    QString titol, lloc, data;  // the title is stored in upper case
    OpcionsNovaCompeticio opcions;  // template mode
    QuotesDesades quotes;           // template mode
    QString identitat;              // Id_Compe; a fresh one when ""
    QString identificadorInstallacio;  // begins a fresh Id_Compe
    QString connect;                // the ";pwd=" text of competition files
    QString connectGeneral;         // the ";pwd=" text of the program's own databases
    OpcionsCopia copia;             // copy mode
    QString textCap;                // the none entry of the groups (copy mode); the message table's when ""
    int idioma = 0;                 // the language of the judges' names and of the none entry
    // Copy for a final that keeps its results: asked whether to clear them (empty: kept).
    std::function<bool()> esborrarResultatsFinal;
};

enum class ErrorCreacio {
    Cap,
    DestiBuit,      // no target
    NomReservat,    // the target is named like one of the program's own databases
    DestiExisteix,  // a file of the target's name exists
    NoTrobat,       // the source (template or competition) or the target's folder is missing
    Bloquejat,      // a file is held by another program or may not be written: worth a retry
    NoTorvel,       // the source is not a competition file of this program, or is damaged
    // Beside the source or the target, at its journal's name, lies a file the engine did not write
    // (opening the file would play it back and remove it): see diariAlie.
    DiariAlie,
    Altre,          // anything else (disk full, ...)
};

struct ResultatCreacio {
    ErrorCreacio error = ErrorCreacio::Cap;
    int numero = 0;        // the engine's error number, when one was reported
    QString descripcio;    // the failure's description (the engine's text, for the log)
    QString objecte;       // the name the engine's error is about ("" when none)
    QString path;          // the new file (absolute)
    // DiariAlie: the file beside which it lies (the source or the new file) and that file itself.
    QString fitxerAmbDiariAlie, diariAlie;
    bool copia = false;
    bool copiaFinal = false;
    bool ok() const { return error == ErrorCreacio::Cap; }
};

// Builds the new file. Writes no settings.
ResultatCreacio crearFitxerCompeticio(const PeticioCreacio &p);

// Removes what creations stopped by a crash left in a folder: their working folders (with the file
// and journal in them). The working folder of a creation running now, in this process or another,
// on this computer or another sharing the folder, is left alone, and so is anything the program
// cannot tell is its own (a folder without its mark or with other files in it, any file beside
// them), whatever its name and content.
void escombrarCreacionsAturades(const QString &carpeta);

// Test hook: told the steps of a creation with the file under construction.
enum class PasCreacio {
    Copiat,     // the source is copied into the working file
    Escrivint,  // the new competition's settings are being written, not yet committed
};
std::function<void(PasCreacio pas, const QString &temporal)> &pasCreacioHook();

}  // namespace shell
