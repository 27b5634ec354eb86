#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

#include "common/filtreseleccio.h"
#include "common/marks.h"
#include "ranking/classificacio.h"
#include "ranking/qualificacio.h"

namespace store {
class Database;
}

// The classification options of a competition as its options dialogs edit them: what is read to
// fill the dialog, what applying writes and which engines it runs (in their fixed order), the
// rewriting of the all-around totals after a change of the best-marks rule, and the switch of the
// stored artistry and execution marks between scores and deductions.
namespace ranking_windows {

// The eight quota columns of Dades, in the order of the dialog's boxes: QInd, QIndMax, QIndRes,
// QApa, QApaMax, QApaRes, QEquip, QConjun.
const QStringList &columnesQuotes();

// The options in force (the cached ones and the references the dialog loaded) or the options the
// dialog's controls show.
struct ValorsOpcions {
    int concurs = 0;  // 1-4 a contest, 6 contests per category, 0 none
    bool ranquinCat = false;
    bool desempat = false;
    bool notaEDeduccio = false;
    double notaMaximaD = 0;  // 0: no maximum
    double notaMaximaE = 10;
    bool selNotesIndividual = false;
    int numNotesIndividual = 3;
    bool selNotesEquips = false;
    int numNotesEquips = 0;
    int numGm = 0, numPar = 0, numNt = 0;
    bool qualificacio = false;
    QStringList quotes;     // the eight quota texts (see columnesQuotes); "" for no value
    bool perEquip = true;   // QAgrupar: the limits count per team (false: per federation)
};

// What the file's Dades row holds beyond the cached options.
struct DadesOpcions {
    std::optional<int> concurs;        // no value when empty
    QStringList quotes;                // eight texts, "" for no value
    std::optional<bool> perEquip;      // QAgrupar
};
// Never throws: what cannot be read stays without value.
DadesOpcions llegirDadesOpcions(store::Database &db);

// Which of the two dialogs applies: the modeless one of the main window, or its modal copy of the
// competition window's tasks (no ranking-per-category, tie-break, deduction or qualification
// options; any change of the contest or a best-marks rule re-ranks).
enum class Dialeg { Principal, Tasques };

// What the controls show when the user applies.
struct Eleccio {
    ValorsOpcions valors;            // the values shown (concurs, maxima and team sizes see below)
    bool concursTriat = false;       // a contest option was clicked since loading
    bool maximaDTriada = false;      // CbD shows another entry than the one loaded
    bool maximaETriada = false;
    bool equipsMostrats[3] = {true, true, true};  // NumGm, NumPar, NumNt boxes show a value
    bool qualificacioCanviada = false;            // ChQ, a quota box or OpFed differs from its reference
};

// The writes and engine runs of one apply, in their order.
struct PlaAplicacio {
    QVector<QPair<QString, QVariant>> camps;  // Dades columns and their values
    bool convertirMarques = false;     // the stored E marks change form
    bool recalcularTotals = false;     // every all-around is recomputed
    bool classificar = false;          // the ranks are recomputed
    bool qualificar = false;           // the qualification is recomputed (with the options loaded)
    bool qualificarSiActiva = false;   // ... when the file holds qualification on after the apply
    bool desarQuotes = false;          // the quota texts become the defaults of new competitions
    bool opcionsPrincipals = false;    // the main options were stored
    ValorsOpcions resultat;            // the options in force afterwards
    bool res() const { return camps.isEmpty() && !convertirMarques && !recalcularTotals && !classificar && !qualificar; }
};

// Compares the choice with the options the dialog loaded (enVigor): only the options the user
// changed are written. In a query file the contest, qualification, deduction and maximum marks are
// never written.
PlaAplicacio planificarAplicacio(const ValorsOpcions &enVigor, const Eleccio &eleccio, Dialeg dialeg, bool consulta);

// The engines an apply runs; tests put spies in their place.
class MotorsAplicacio {
public:
    virtual ~MotorsAplicacio() = default;
    // Inside the apply's transaction.
    virtual int convertirMarques(store::Database &db, double notaMaximaE);
    virtual int recalcularTotals(store::Database &db, bool selNotes, int numNotes);
    // After it is committed.
    virtual ranking::ResultatRanquing classificar(store::Database &db, const ranking::Opcions &opcions);
    virtual ranking::ResultatQualificacio qualificar(store::Database &db);
};

struct ResultatAplicacio {
    bool ok = true;       // false: nothing was stored and no engine ran
    QString error;        // the engine's text of the failure
    // The engine's error number and the name it is about, which the window tells the cause by in
    // the user's language (0: error tells it alone).
    int numeroError = 0;
    QString objecteError;
    int marquesRefusades = 0;  // converted marks of 100 or more, left empty
    ValorsOpcions enVigor;     // the options the file holds after the apply
};

// The options the file's Dades row holds; a column missing or empty keeps perDefecte's value.
// Throws store::StoreError.
ValorsOpcions llegirValorsOpcions(store::Database &db, const ValorsOpcions &perDefecte);

// Carries the plan out: the Dades columns the user changed, the converted marks and the recomputed
// totals are written in one transaction (a failure stores none of them and runs no engine), under
// what the file holds then: an option left alone keeps another computer's change, the marks change
// form only when the file's form is not the one chosen, the totals follow the file's best-marks
// rule; then the ranking and the qualification run on the options stored. Never throws.
ResultatAplicacio aplicarOpcions(store::Database &db, const PlaAplicacio &pla, const ValorsOpcions &enVigor,
                                 MotorsAplicacio &motors);

// The all-around of every participant who has one: with selNotes the sum of the best numNotes
// (1-5) of the six apparatus marks, a missing mark counting 0 (another count leaves it empty),
// otherwise the sum of the marks given (none: empty). " 0" for a zero sum, else " 26.500". Only the
// totals that change are written, in the write transaction the marks are read in. Returns their
// number. Throws store::StoreError.
int recalcularTotalIndividual(store::Database &db, bool selNotes, int numNotes);
// The total of one participant's six marks by the same rule; "" when it has no value.
QString totalIndividual(const QString marques[6], bool selNotes, int numNotes);

// A mark brought to the judges' form ("7,25" -> "07.250"); a value of 100 or more is refused.
common::NotaComprovada NormalitzarNota(const QString &nota);

// Switches every stored artistry mark (E1, E2: 10 - x) and execution mark (E3 ... E6: maximum E - x)
// between score and deduction; the rule is its own inverse. Empty marks stay empty; the marks are
// read and written in one write transaction. Returns the number of converted values refused as 100
// or more (stored empty). Throws store::StoreError.
struct ConversioMarques {
    int canviades = 0;
    int refusades = 0;
};
ConversioMarques DeduccioONota(store::Database &db, double notaMaximaE);

// The selection tab.
// Categories and clubs with participants, in order.
QStringList categoriesCompeticio(store::Database &db);
QStringList clubsCompeticio(store::Database &db);
// The registry's groups of categories (discipline rows) with at least two of these categories,
// ascending without regard to case, in upper case. Never throws.
QStringList grupsAmbCategories(store::Database &general, const QStringList &categories);
// The pending selection: the member categories of a group (each with the club when one is chosen),
// or the category and/or the club chosen, or every participant with a name. Empty texts mean "not
// chosen".
common::FiltreSeleccio filtrePendent(const QString &categoria, const QStringList &membresGrup, const QString &club);
// Participants in a selection. Throws store::StoreError.
int comptarSeleccio(store::Database &db, const common::FiltreSeleccio &filtre);
// Some participant already has an all-around total. Never throws (false).
bool hiHaTotals(store::Database &db);
// The registry's contest names in stored order. Never throws.
QStringList nomsConcursos(store::Database &general);

}  // namespace ranking_windows
