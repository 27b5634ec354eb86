#pragma once

#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

#include "scoring/boxrules.h"
#include "scoring/entorn.h"
#include "scoring/guard.h"
#include "scoring/hooks.h"
#include "scoring/identitat.h"
#include "scoring/layout.h"
#include "scoring/notesgim.h"
#include "scoring/resumrot.h"
#include "scoring/totals.h"
#include "scoring/variablesform2.h"
#include "store/database.h"

namespace scoring {

// The Rot columns bound to the boxes and labels of the marks strip.
enum Camp {
    CampD1, CampD2, CampD3, CampD4,
    CampE1, CampE2, CampE3, CampE4, CampE5, CampE6,
    CampPANALL, CampPANALT, CampPANALO,
    CampTEMPS,
    CampTOTALD1, CampTOTALD2, CampTOTALD, CampTOTALA, CampTOTALE, CampPANAL, CampTOTAL,
    NumCamps
};
QString nomCamp(Camp c);          // "D1" ... "TOTAL"
// The label the strip shows beside a mark box ("D - 1", "A - 1", "E - 1", "P - L" ...), without an
// access key; "" for the time and the totals, whose labels come from the message table.
QString etiquetaCamp(Camp c);
// A label and its mark kept on one line of a message box: blanks non-breaking, and a word joiner
// after each hyphen, where a line may otherwise break ("D -" then "1 05.000").
QString unaLinia(const QString &text);
Camp campDeCaixa(const Caixa &c); // the column bound to a box (NumCamps for the bib box)

// The icon and the buttons of a message the desk shows.
enum class Icona { Critica, Avis, Pregunta };
enum Boto { BotoOk = 0x1, BotoCancel = 0x2, BotoAbort = 0x4, BotoRetry = 0x8, BotoIgnore = 0x10 };

// What the desk asks of the window that shows it: focus, sounds, letting events through, and the
// messages and questions for the scorer. The default has no window: it moves no focus (the desk
// plays the focus moves itself), shows nothing and answers every question with its default
// button, so the desk runs without widgets.
class DeskUi {
public:
    virtual ~DeskUi() = default;
    // True when the window moves the focus itself (its boxes tell the desk when they get or lose it).
    virtual bool gestionaFocus() const { return false; }
    virtual void posarFocus(const Caixa &box) { Q_UNUSED(box); }  // Caixa::Num is the bib box
    virtual void selectAllNum() {}
    virtual bool numVisible() const { return true; }
    virtual bool finestraActiva() const { return true; }
    virtual void beep() {}
    virtual void processEvents() {}
    // Shows a message with the buttons given (Boto flags) and returns the one chosen; perDefecte is
    // the default button (0: none).
    virtual int missatge(Icona icona, const QString &titol, const QString &text, int botons = BotoOk,
                         int perDefecte = 0)
    {
        Q_UNUSED(icona);
        Q_UNUSED(titol);
        Q_UNUSED(text);
        if (perDefecte)
            return perDefecte;
        for (int b = BotoOk; b <= BotoIgnore; b <<= 1)
            if (botons & b)
                return b;
        return 0;
    }
};

// The apparatus pictures of the strip (left to right as drawn): for an individual one picture; for
// a group on one apparatus its object count and the picture; for a group on two apparatus the
// own count, the own picture, "2" and the partner's picture.
struct ImatgeAparell {
    int aparell = 0;        // ImApa: the picture (apparatus 1-6; 0 none)
    int aparell2 = 0;       // ImApa2 (two apparatus: the own apparatus); 0 hidden
    QString lbApa;          // LbApa: own count with two apparatus; "" hidden
    QString lbApa2;         // LbApa2: object count (one apparatus) or "2"; "" hidden
    bool deu = false;       // one apparatus with "10" objects (its label stands further left)
};

// The state of the strip that the widgets draw.
struct EstatFranja {
    bool franjaVisible = false;        // FrNotes
    DisposicioCaixes disposicio;
    QString LbNom, LbPunts, LbSub, LbPortemRot;
    ImatgeAparell imatge;
    bool signe = false;                // the minus sign beside the penalty total
    bool noPuntuar = false;            // button "Pun" shows the not-scored look (image 10)
    bool boto5 = true, boto7 = true, boto9 = true;  // previous apparatus, validate, next apparatus
    // The same three buttons as the hosting window allows them (its automatic-move mode turns the
    // apparatus walk off); a button is enabled only when both the desk and the window allow it.
    bool permes5 = true, permes7 = true, permes9 = true;
    bool botoPun = true;               // button 17 enabled (the window's activation decides)
    QString tagD0;                     // "1" left by a refused lookup for SituarColumnaAparell
};

// One Rot row of the bib on the strip.
struct FilaExercici {
    int num = 0;
    int aparell = 0;
    int ordrePas = 0;
    int rotacio = 0;
    int subdivisio = 0;
    int control = 0;
    bool noPuntuar = false;
    QVariant numCon;
    QString nom;
    QString valors[NumCamps];
    qint64 rowid = 0;      // the row as loaded (a row id is reused and rewritten: never who it is)
    QString categoria;
};

// The scoring desk without widgets: the exercise bound to the marks strip, the boxes' texts, the
// totals, finding an exercise by bib, accepting it, the register numbers, the all-around and the
// walk along the order of passage. It works on the file, options and judge counts its environment
// gives; the desk widget and the competition window call it; the tests drive it directly.
class DeskEngine : public QObject {
    Q_OBJECT
public:
    explicit DeskEngine(DeskEntorn &entorn, VariablesForm2 *variables = nullptr, QObject *parent = nullptr);
    ~DeskEngine() override;

    VariablesForm2 &v() { return *m_v; }
    const VariablesForm2 &v() const { return *m_v; }
    DeskHooks &hooks() { return m_hooks; }
    void setUi(DeskUi *ui) { m_ui = ui ? ui : &m_nullUi; }
    DeskUi &ui() { return *m_ui; }
    DeskEntorn &entorn() { return m_entorn; }

    // The connection to the open competition file (the environment's). Throws StoreError when the
    // file cannot be opened.
    store::Database &db();

    // ---- State read by the widgets ----
    const EstatFranja &franja() const { return m_franja; }
    // The competition window's layout commands show or hide the marks strip.
    void setFranjaVisible(bool visible);
    // The window's activation enables the do-not-score button or not.
    void setBotoPun(bool enabled) { m_franja.botoPun = enabled; }
    // The hosting window allows or forbids accept button 5, 7 or 9 (other buttons are ignored);
    // the desk's own state still decides within what the window allows.
    void setBotoPermes(int boto, bool permes);
    // Accept button 5, 7, 9 or 17 as drawn: the desk's own state and the window's permission.
    bool botoActiu(int boto) const;
    QString text(const Caixa &box) const;
    QString valor(Camp c) const { return m_valors[c]; }
    bool teExercici() const;                    // the strip has a bound exercise
    FilaExercici exercici() const;              // the bound row as stored ({} when none)
    int numFiles() const;                       // rows of the bib on the strip
    QString TxNum() const { return m_txNum; }
    QString TxNumTag() const { return m_txNumTag; }
    bool notaECanviada() const { return m_notaECanviada; }

    // ---- The bib box (TxNum) ----
    void setTxNum(const QString &text, const QString &tag = QString());
    // A key typed in the bib box: returns the verdict (the widget types an accepted key itself).
    ResultatTecla teclaNum(QChar key);
    void enterNum();                            // Enter in the bib box
    void entrarNum();                           // the bib box gets the focus
    void mouseBtNum();                          // a mouse button pressed on the lookup button

    // The lookup (the lookup button's click): binds the bib's exercise to the strip.
    void BuscarNum();

    // ---- The boxes ----
    // The text of a box changed (typing, or a network pass writing into it).
    void setText(const Caixa &box, const QString &text);
    // A box gets / loses the focus.
    void entrarCaixa(const Caixa &box);
    void sortirCaixa(const Caixa &box);
    // The box's own validate event.
    void validarCaixa(const Caixa &box);
    // A box is being typed: it holds the focus and its text changed since it got it or was last
    // validated.
    bool caixaEnCurs() const;
    // The box being typed is validated as leaving it validates it; every command that stores,
    // accepts or leaves the strip's exercise calls this first, so that the marks stored are the
    // ones the strip shows. False when that validation refused the mark (the box emptied, with its
    // message where leaving gives one, and the focus kept there): the command then does nothing.
    bool validarCaixaEnCurs();
    // A key typed in a box: handles the keys of the order of passage and of acceptance and the
    // lock; returns what the widget does with the character.
    ResultatTecla teclaCaixa(const Caixa &box, QChar key, const QString &text, bool wholeSelected);
    // Enter in a box.
    void enterCaixa(const Caixa &box);
    // The strip's panels or labels were clicked.
    void clicFranja();
    void TORNARATXNOTES();

    // ---- Totals of the strip ----
    void SumarResultatNotaD();
    void SumaResultatNotaA();
    void SumaResultatNotaE();
    void SumaResultatNotaPanal();
    void SumaResultatNotaTotal();
    void recalcularTotals();                    // the five in order

    // The boxes typed so far on the bound exercise written to its Rot row (the data control's
    // save, in one transaction), without accepting it. Nothing happens when no exercise is bound
    // or no mark box changed (totals the strip made again from the row's own marks are not stored).
    // An exercise the file holds accepted is not written: its result changes only through an
    // acceptance, so the marks typed on it stay pending on the strip and the next validation
    // accepts them (asking first when it was accepted on another computer since this desk loaded
    // it). Returns false when typed marks stay pending so. Throws StoreError when the write fails.
    bool escriureNotes();

    // ---- Accepting ----
    void AcceptarExercici();
    // The strip's final mark into the participant's apparatus column, the all-around recomputed
    // (and the category re-ranked on a shared file or with a mirror file), the mirror file fed.
    void ActualitzarNotaLlistat();
    // The all-around of one participant recomputed from its six apparatus marks as the file holds
    // them (after a mark was typed straight into the list); re-ranks like ActualitzarNotaLlistat.
    // Returns true when the all-around changed.
    bool CalcularTotalGimnasta(int dorsal);
    void TbAceptarPuntuar();                    // the do-not-score toggle (button "Pun")
    void TbAceptar_ButtonClick(int index);      // 1, 3, 5, 7, 9, 11, 13, 17

    // ---- The walk along the order of passage ----
    void PasarGimnastaOrdrePas();
    void TbAceptarNumPrimer();
    void TbAceptarNumUltim();
    void PasarAparellSeguent();
    void PasarAparellAnterior();
    void TbAparells_ButtonClick(int index);     // 2-7 = apparatus 1-6
    void MirarSiUsuariTeAccesAparell();
    void CONTROLROTACIO();

    // ---- The strip ----
    void MostrarCasellesNotes();
    void MostrarGimnastaActual();
    void BuscarImatgeImApa();
    void PrepararFranjaNotes();
    void SituarColumnaAparell();

    // ---- The register of entered marks ----
    // Numbers the accepted exercises that have no number yet, after the file's highest, in order
    // of passage (one write transaction). Returns how many got a number.
    int ActualitzarRegistreNotes();

    // The Rot mark columns ("D1", "PANALO" ...) a scorer changed on an exercise: the ones stored or
    // accepted by any desk on the file (noted there, through earlier acceptances), and the ones
    // still pending on this strip.
    QStringList columnesCorregides(int dorsal, int aparell) const;

    // The list changed bibs (a bib typed, renumbering) or deleted participants on this computer:
    // the strip follows its exercise to the participant's new bib, the marks typed on it still
    // pending and the exercise still counted as loaded (an acceptance made elsewhere since is still
    // asked about); an exercise she no longer has, or whose participant can no longer be told
    // apart, leaves the strip, and the scorer is told which typed marks were not stored.
    void seguirExercici();

    // The participant whose exercise the strip loaded (an empty identity when none): every write
    // of the desk checks, inside its transaction, that the strip's bib is still hers.
    const Identitat &gimnasta() const { return m_gimnasta; }

    // The apparatus condition of the shown apparatus ("Aparell = 1 or Aparell = 3"), "" when no
    // apparatus is hidden; the numbers come from this workstation's profile, never from a user.
    QString condicioAparells() const;

signals:
    // The strip, its boxes or labels changed: the widgets draw them again.
    void canviat();

private:
    struct FilaGim;
    // The mark of f's apparatus and the all-around into the participant's row, re-ranking on a
    // shared file or with a mirror file.
    NotesGim::Resultat escriureNotaLlistat(const FilaExercici &f, const QString &nota);
    void executarDesempats();                  // the tie-break rounds of the last write, after its commit
    Guard guard(const PasGuardat &pas);        // a guarded step asking through the window
    void avis(const QString &titol, const QString &text);  // a critical message with Ok
    void avisNota();                           // the refusal of a mark of 100 or more
    QString missatge(int code) const;          // a text of the message table in the desk's language
    FilaGim llegirFilaGim(int dorsal);
    // The bib's exercise rows, and (`identitat`) who holds the bib, read together.
    void carregarFiles(int dorsal, Identitat *identitat = nullptr);
    void vincular();                           // loads the current row into the boxes
    // An exercise in progress with marks shows the totals its marks make (an accepted one keeps its
    // stored totals); the exercise is not counted as changed by it.
    void totalsDeLaFila();
    // What a store of the strip does with marks typed on an exercise the file holds accepted
    // (nothing is written): they stay pending on the strip (Pendent), or, when the desk leaves the
    // exercise, the strip shows the file's row and the scorer is told which were not stored (Avisar).
    enum class SiAcceptat { Pendent, Avisar };
    // Writes the changed boxes (the data control's save); true when the row holds every mark typed.
    // `deixa`: the desk is leaving the exercise (another one is looked up next).
    bool desarFila(bool forcar = false, SiAcceptat siAcceptat = SiAcceptat::Avisar, bool deixa = false);
    void marcarDesats(const QVector<Camp> &camps);  // the boxes written are the row's values now
    void escriureCamps(const QVector<Camp> &camps, const QVariantList &extraCols = {},
                       const QStringList &extraNames = {});
    int aparellActual() const;
    void anarAFila(int index);
    void focus(const Caixa &box);
    void emetre();
    void validacioD(int i);
    void validacioE(int i);
    void validacioPenal(int i);
    // An accepted exercise whose marks on the strip are still the ones it was accepted with: the
    // strip shows its stored totals again and answers true; false (nothing done) otherwise.
    bool totalsAcceptats();
    void prendreText(Camp c, const QString &text);
    void acabarValidacio(const PasGuardat &pas);
    bool caixaVisible(const Caixa &box) const;
    bool tancada() const;                      // typing refused in the boxes
    void refusarTecla();
    void teclaComuna(QChar key);
    struct FilaFitxer;
    // The strip's exercise as the file holds it now.
    FilaFitxer llegirFilaFitxer();
    // A mark box the scorer typed in since the strip loaded its exercise or last stored its mark:
    // the scorer's mark, even when it reads as the value loaded.
    bool teclejada(int c) const;
    bool algunaTeclejada() const;
    void oblidarTeclejades();
    // The marks typed on the strip, each named by the label the strip shows beside its box
    // ("D - 1 05.000, E - 2 -", each mark's blanks non-breaking), for a message; with `fila`, only
    // those it does not hold.
    QString notesTeclejades(const FilaFitxer *fila = nullptr) const;
    // The acceptance's write transaction: every box of the strip with the totals made from them,
    // Control, NoPuntuar, the register number and the participant's mark. It writes only while the
    // row is still `vista`, the one the checks were made on, and answers false (nothing written)
    // when another computer changed it in between.
    bool escriureAcceptacio(const FilaFitxer &vista, bool ambNota, int &controlFinal, bool &reobert,
                            bool &totalCanviat, bool &llistaCanviada);
    void actualitzarRegistre();
    // The exercise on the strip was accepted on another computer after this desk loaded it, with a
    // result other than the strip's (`vista` is the file's row); totalFora is that result as shown
    // to the scorer.
    bool acceptatEnAltreLloc(const FilaFitxer &vista, QString &totalFora);
    // Marks that reached the exercise's row since the strip loaded it (the judges' phones, another
    // workstation) are taken into the strip's boxes, except the boxes the scorer changed there.
    // Returns true when a box took a new mark.
    bool prendreNotesDelFitxer(const FilaFitxer &vista);
    // The exercise on the strip read again from the file (the typed marks are dropped).
    void rellegirExercici();
    // The strip's bib no longer holds the exercise the desk loaded (its participant's bib changed,
    // the bib went to another participant, or she was deleted): nothing was written. The strip
    // follows her exercise to the bib she holds now when that is certain (shown as the file holds
    // it) or is emptied, unless the desk is leaving the exercise (`deixa`); the scorer is told which
    // typed marks were not stored.
    void exerciciMogut(bool deixa = false);
    // The strip left empty: no exercise, participant or apparatus picture.
    void buidarFranja();
    // The do-not-score toggle's write (NoPuntuar, and Control with it). Nothing is written when the
    // strip's exercise moved (Mogut) or was accepted elsewhere since the desk loaded it (Acceptat,
    // `totalFora` the result the file holds), or when marks that reached the row since then make a
    // total (AmbTotal: the strip took them and shows it).
    enum class NoPuntuarEscrit { Escrit, Mogut, Acceptat, AmbTotal };
    NoPuntuarEscrit escriureNoPuntuar(bool noPuntuar, QString &totalFora);
    // The marks taken into the strip from the file changed the total the scorer saw (`total`): the
    // scorer is told, with what follows (`despres`, a message code).
    void avisarTotalCanviat(const QString &total, int despres);
    void pasGimnasta();
    void primerOUltim(bool ultim);
    void pasAparell(bool seguent);
    void buscarNum(int profunditat);

    DeskEntorn &m_entorn;
    VariablesForm2 *m_v;
    std::unique_ptr<VariablesForm2> m_ownV;
    DeskHooks m_hooks;
    DeskUi m_nullUi;
    DeskUi *m_ui = &m_nullUi;
    NotesGim m_notesGim;             // the participant's marks and the re-ranking on a shared file
    ResumRot m_resum;                // the progress of Rot under the strip

    // DtNum: the bib's rows and the bound one.
    QVector<FilaExercici> m_files;
    int m_actual = -1;
    QString m_valors[NumCamps];
    QString m_originals[NumCamps];
    bool m_teclejades[NumCamps] = {};  // the boxes typed in (teclejada)

    EstatFranja m_franja;
    // The exercise whose mark the list could not take for a damaged file, already told.
    std::optional<std::pair<qint64, int>> m_danyLlistatDit;
    QString m_txNum;
    QString m_txNumTag;
    QString m_tagBtNum;              // BtNum.Tag: the apparatus condition left by the rights check
    QString m_tagSeguentAparell;     // Tag of the next-apparatus button ("1": skip the rights check once)
    bool m_validacioPendent = false;
    Caixa m_caixaFocus;              // the mark box holding the focus (Cap: none)
    bool m_caixaTeclejada = false;   // its text changed since it got the focus or was last validated
    bool m_notaECanviada = false;
    int m_profunditatBuscar = 0;
    Caixa m_focusSimulat;            // the box holding the focus when the desk runs without widgets
    bool m_acceptant = false;
    bool m_mogutPendent = false;     // a store found the exercise moved (told once no transaction is open)
    bool m_escrivintNotes = false;   // escriureNotes' transaction is open
    Identitat m_gimnasta;            // who the strip's exercise belongs to (read with it by the lookup)
    int m_carregues = 0;             // rows read into the strip so far (tells a strip that changed exercise)
};

// SeguentGimnasta: where the competition stands over the apparatus this workstation shows
// (ocult[0..5] true = hidden): the exercise after the accepted one that lies furthest along the
// order of passage, wrapping to the first. Throws StoreError when the file cannot be read.
struct Seguent {
    bool trobat = false;  // SeguentTrobat
    int num = 0;          // NumActual (when found)
    int ordrePas = 0;     // OrdrePasActual (when found)
};
Seguent SeguentGimnasta(store::Database &db, const bool ocult[6]);

// The apparatus hidden on this workstation by its profile keys OcultarCorda ... (index 0-5 =
// apparatus 1-6).
void aparellsOcults(bool ocult[6]);

}  // namespace scoring
