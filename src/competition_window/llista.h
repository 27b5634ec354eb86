#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace store {
class Database;
}

// The participant list's work on the competition file: the rules for a changed cell (marks,
// names, bibs, identity fields and their carry-over into the order of passage, the categories'
// apparatus and the registry), the next free bib, adding by licence, deleting, withdrawing and
// renumbering. Every write runs in one transaction; a participant's rows of the order of passage
// follow it by bib. A list row acts on the participant it shows through ambLaClau: the bib the
// functions below take is the one her key holds inside that same transaction.
namespace competition_window::llista {

// ---- Marks -------------------------------------------------------------------------------------

// What a mark typed into an apparatus cell becomes.
struct Nota {
    enum Estat {
        Buida,       // empty (stored as Null)
        Valida,      // text holds the stored mark ("09.500", "0")
        MalFormada,  // begins with "."
        MassaAlta,   // above 99.999
    };
    Estat estat = Buida;
    QString text;
};
Nota normalitzarNota(const QString &typed);

// ---- Look-ups ----------------------------------------------------------------------------------

// The lowest bib from `desde` upwards that is free: no participant carries it and no row of the
// order of passage stands under it.
int dorsalLliure(store::Database &db, int desde);
// Another participant (not `exceptDorsal`) already carries this name (compared as the database
// compares text: without regard to letter case).
bool nomRepetit(store::Database &db, const QString &nom, qint64 exceptDorsal);
// The bib is taken (as dorsalLliure reads it).
bool dorsalRepetit(store::Database &db, qint64 dorsal);
bool llicenciaALaCompeticio(store::Database &db, qint64 licencia);
// Whether the order of passage holds any row, and any row of this bib.
bool rotTeFiles(store::Database &db);
bool rotTeDorsal(store::Database &db, qint64 dorsal);

// A gymnast of the general registry (General.mdb, discipline rows only).
struct FitxaRegistre {
    qint64 licencia = 0;
    QString nom, categoria, club, fed;
    QVariant dataneix;
};
std::optional<FitxaRegistre> buscarLlicencia(store::Database &general, qint64 licencia);

// ---- Changes ---------------------------------------------------------------------------------

// Runs `accio` with the bib the participant of key `clau` (gim.IdGim) holds now, found by the one
// lookup (scoring::dorsalDeLaClau) inside one transaction with the writes `accio` makes: a bib
// swapped, changed or renumbered elsewhere since the row was read never sends them to another
// participant. Returns that bib; none, with nothing written, when no row holds her key (another
// computer deleted or withdrew her). A StoreError thrown by `accio` rolls everything back.
std::optional<qint64> ambLaClau(store::Database &db, qint64 clau, const std::function<void(qint64 dorsal)> &accio);

// Adds a participant with a name and a bib; returns false when the bib is taken.
void afegirParticipant(store::Database &db, const QString &nom, qint64 dorsal);
// Adds a participant copied from the registry (a new row), or fills an existing row's identity
// from it (dorsal of the row), her rows of the order of passage with it.
void afegirDesDeRegistre(store::Database &db, qint64 dorsal, const FitxaRegistre &f);
void omplirDesDeRegistre(store::Database &db, qint64 dorsal, const FitxaRegistre &f);
// A group renamed (bib `dorsal`, inside the caller's transaction): its member rows (those with its
// key) follow it to the new name; rows without a key follow it too, unless another group still
// bears the old name: that group keeps them and the renamed one, when it has none of its own,
// takes a copy of them with its key.
void seguirMembresDelGrup(store::Database &db, qint64 dorsal, const QString &vell, const QString &nou);

// Renames a participant: its rows of the order of passage follow by bib; a group's members keep
// their link to it.
void canviarNom(store::Database &db, qint64 dorsal, const QString &vell, const QString &nou);
// Gives a participant another bib; its rows of the order of passage and the scorers' corrections
// noted on them follow (old bib to new).
void canviarDorsal(store::Database &db, qint64 vell, qint64 nou);

// The answer to the registry question of an identity change.
enum class RespostaRegistre { Si, No, Cancel };

// A change of category (2), birth date (3), club (4) or group (5) of one participant, with its
// carry-over: the order of passage (when ambRot), the category's apparatus (new category), and,
// for a gymnast with a licence, the registry after asking (pregunta is called only when the
// registry holds the gymnast with a different value). Everything is written in one transaction:
// Cancel leaves the files as they were and returns false.
struct CanviIdentitat {
    qint64 dorsal = 0;
    int columna = 0;
    QVariant nou;           // text, or a QDate for the birth date; null/empty clears
    qint64 licencia = 0;    // 0: none
    bool ambRot = false;
    QString fedClub;        // the chosen club's federation ("" keeps the row's)
};
bool canviarIdentitat(store::Database &db, store::Database *general, const CanviIdentitat &c,
                      const std::function<RespostaRegistre()> &pregunta);

// Writes a mark (Nota::Valida or Buida) and the all-around recomputed from the six cells.
struct OpcionsTotal {
    bool selNotes = false;
    int numNotes = 0;
};
void canviarNota(store::Database &db, qint64 dorsal, int aparell, const Nota &nota, const OpcionsTotal &o);

// Deletes participants and (ambRot) their rows of the order of passage with the scorers'
// corrections noted on them, in one transaction.
// Returns true when rows of the order of passage were deleted.
bool esborrar(store::Database &db, const QList<qint64> &dorsals, bool ambRot);

// Writes the participant into the withdrawals notebook unless it is already there (same licence,
// or same name with the same category, birth date and club), reading her row inside its
// transaction. Throws StoreError on a failed write. Returns true when a row was written.
bool donarDeBaixa(store::Database &db, qint64 dorsal);

// Renumbers the bibs from 10 in the list order (an ORDER BY over the list's fields; participants
// without a name come last); the rows of the order of passage and the scorers' corrections noted
// on them follow old bib to new. Rows of the order of passage whose bib no participant carries
// keep their number, and the renumbering passes over it. One transaction.
void renumerar(store::Database &db, const QString &ordre);

// ---- Sort keys ---------------------------------------------------------------------------------

// Whether key digit d may be switched on after the keys already on (name, bib and total end
// the order).
bool clauAcceptada(const QString &codis, QChar d);

}  // namespace competition_window::llista
