// Form19, the print dialog (report kinds, formats, selections, printer or PDF), and its pick list ImCate.
#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

#include "printing/job.h"
#include "printing/ui/hooks.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace printing::ui {

// The window that opens the print dialog; it decides the report tab shown.
enum class Obridor {
    Principal,          // the main window: rankings
    Competicio,         // the competition window's print command: competition lists
    CompeticioTasca16,  // the competition window's tasks checklist, task 16: rankings
    Registre,           // the general registry: registry lists
    Territorial,        // the federations window: registry lists
    Ranquing,           // a ranking window: rankings, with its presets
};

// What a ranking window hands the dialog: its kind, then the presets applied after it.
struct PresetsRanquing {
    int kind = 0;        // OpClas index: 0 individual, 1 per apparatus, 2 teams
    int valor = -1;      // CbValor index (-1 leaves it)
    int ordre = -1;      // CbOrdre index (-1 leaves it)
    QString dif;         // the CbDif entry of the window's reference ("" leaves it)
    int aparell = -1;    // the per-apparatus window's apparatus, 0 rope ... 5 free hands
};

// The registry list the registry window shows, as the print dialog receives it.
struct LlistatRegistre {
    int tipus = 0;  // 0 gymnasts ... 7 categories of coaches
    QString sql;    // the list's query, with its bound values
    QVariantList params;
    QString titol, ordre, seleccio;  // the window's caption, order and selection texts
    QString nombre;                  // the number of rows the window shows
    // The keys of the rows selected in the window's grid, in list order (licence and name, or the
    // name alone as first of the pair).
    QList<QPair<QString, QString>> claus;
};

struct Obertura {
    Obridor obridor = Obridor::Principal;
    PresetsRanquing presets{};  // read when the opener is a ranking window
    // The competition window's participant grid: its rows and the rows selected in it (-1: the
    // participants of the file).
    int filesGraella = -1;
    int filesSeleccionades = 0;
    // The name and licence of every row selected in that grid, in the order of selection.
    std::function<QList<QPair<QString, QString>>()> seleccionats{};
    // Opened from the registry window: its list.
    LlistatRegistre registre{};
};

class ImCate;

// The print dialog: the rankings, the competition lists and the printer, with the report kinds,
// formats, selections and options of each. The print button runs the print job on the chosen
// printer, or writes the PDF file the user names.
class Form19 : public QDialog {
    Q_OBJECT

public:
    explicit Form19(QWidget *parent = nullptr, const Obertura &obertura = {});
    ~Form19() override;

    // Loading: the tab of the opener, the lists, the settings, the printer and the default
    // formats, the captions and, from a ranking window, its presets.
    void carregar();
    // The print job of the visible tab; reports a failure or an empty report to the user.
    ResultatImpressio BtImprimir_Click();

    void PRESENTAROPCIONSALFORMULARI();
    void Strings();
    void BUSCARCATEGORIA();
    void BUSCARSUBROT();
    void OMPLIRLLISTATROTACIONS();
    void CALCULARTOTALCATEGORIALLISTA();
    // Choosing a report kind of the rankings or competition-lists tab.
    void OpClas_Click(int k);
    void OpCom_Click(int k);
    // Switch between individuals and groups (the rankings' button).
    void TbClasCon_ButtonClick();
    // The format buttons: the designer's format list of a part (0 body, 1 header, 2 footer) of the
    // report kind on show; and the test print the designer runs with one of the part's formats.
    void BtFormat_Click(int part);
    ObrirFormats contextFormats(int part);
    void provarFormat(int part, int id);

    // Entry of the printer list that writes a PDF file.
    static QString textFitxerPdf(int idioma);

    // Tab 0: rankings.
    QTabWidget *TbImprimir = nullptr;
    QRadioButton *OpClas[4] = {};
    QTabWidget *PnClas = nullptr;
    QComboBox *CbSub = nullptr, *CbValor = nullptr, *CbOrdre = nullptr, *CbDif = nullptr;
    QCheckBox *ChTop = nullptr, *ChQ = nullptr, *ChCate = nullptr;
    QLineEdit *TxTop = nullptr;
    QToolButton *TbClasCon = nullptr;
    QToolButton *TbGim[6] = {};
    QListWidget *LsImSeleccio = nullptr;
    QComboBox *SdFormat = nullptr, *SdFormat0 = nullptr, *SdFormat2 = nullptr;
    // Tab 1: competition lists.
    QRadioButton *OpCom[9] = {};
    QTabWidget *TbClas = nullptr;
    QComboBox *CbOrdreCom = nullptr;
    QRadioButton *OpSelec1[2] = {};
    QLabel *LbSelec1 = nullptr, *LbSelec2 = nullptr;
    QCheckBox *ChGrup = nullptr, *ChOrdreSub = nullptr;
    QListWidget *LsSeleccioClas = nullptr;
    QPushButton *BtSelecClas = nullptr;
    QComboBox *SdFormatCom = nullptr, *SdFormatCom0 = nullptr, *SdFormatCom2 = nullptr;
    // Tab 2: registry lists.
    QRadioButton *OpSelec[2] = {};
    QLabel *LbOpTotal = nullptr, *LbOpOrdre = nullptr, *LbOpSelec = nullptr;
    QComboBox *SdFormatLlist = nullptr;
    // The format buttons beside the boxes: rankings, competition lists, registry lists.
    QToolButton *BtFormat = nullptr, *BtFormat0 = nullptr, *BtFormat2 = nullptr;
    QToolButton *BtFormatCom = nullptr, *BtFormatCom0 = nullptr, *BtFormatCom2 = nullptr, *BtFormatLlist = nullptr;
    // Tab 3: printer.
    QComboBox *CbImpresora = nullptr;
    QPushButton *BtPrede = nullptr;
    QLabel *LbPrede = nullptr;
    QCheckBox *ChCentrar = nullptr, *ChFitxersSeparats = nullptr;
    // Summary labels printed by the page band.
    QLabel *LbCate = nullptr, *LbClub = nullptr, *LbNum = nullptr, *LbMGim = nullptr, *LbPorta = nullptr,
           *LbMNota = nullptr;
    QLineEdit *TxCopia = nullptr;
    QPushButton *BtImprimir = nullptr, *BtAnular = nullptr;

    bool ImpressioConjunts = false;
    QString TipusFormat, TipusCos;
    int TipusFormatEditat = 0;
    // The pick list of a page per group, while ChGrup is checked.
    ImCate *imCate() const { return m_imCate; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;
    void setVisible(bool visible) override;

private:
    QComboBox *caixaFormat(int part) const;
    void construirRanquings();
    void construirLlistats();
    void construirImpressora();
    void construirRegistre();
    void OpGeneral_Click(int tipus);
    void OpSelec_Click(int i);
    void carregarImpressores();
    void omplirFormats(QComboBox *box, const QString &table, std::optional<int> classe, int none, int fallback);
    void desarFormat(QComboBox *box);
    int classeRanquing() const;
    bool esPdf() const;
    // One run of the print job with the dialog's choices, on the chosen printer or, when pdf is
    // given, into that PDF file (the whole job again for a retry).
    ResultatImpressio imprimir(Dialeg d, const OpcionsTreball &opcions, const QString &pdf);
    // Leaving a number box (copies, Top N) writes its value back.
    void sortirNumero(QObject *box);
    void ChCate_Click();
    void CbOrdreCom_Click();
    void ChGrup_Click();
    void BtSelecClas_Click();
    void OpSelec1_Click(int i);

    Obertura m_obertura;
    bool m_tagImprimir = false;
    bool m_ValorCategoriesIndividual = false;
    bool m_carregant = false;
    QStringList m_impressores;
    ImCate *m_imCate = nullptr;
    QLabel *m_lbSub = nullptr, *m_lbValor = nullptr, *m_lbOrdre = nullptr, *m_lbDif = nullptr, *m_lbClas = nullptr;
    QLabel *m_lbFormat0 = nullptr, *m_lbFormat2 = nullptr, *m_lbFormat = nullptr;
    QLabel *m_stFormat0 = nullptr, *m_stFormat2 = nullptr, *m_sfFormat1 = nullptr, *m_sfOrdre = nullptr;
    QLabel *m_sfFormat2 = nullptr, *m_sfOpcions = nullptr;
    QLabel *m_lbCopia = nullptr, *m_frPrede = nullptr, *m_frImpresora = nullptr;
};

// The pick list of a page per team, category or group: the values of the chosen order, all
// checked at first.
class ImCate : public QDialog {
    Q_OBJECT
public:
    ImCate(QWidget *parent, const QString &caption, const QString &label, const QStringList &values);
    QListWidget *LsImSeleccio = nullptr;
    QPushButton *BtSelec = nullptr, *BtImSortir = nullptr, *BtImAnular = nullptr;
    QList<EntradaLlista> entrades() const;
    bool capMarcada() const;
};

// Opens the print dialog, modal, over parent.
void mostrarImpressio(QWidget *parent, const Obertura &obertura = {});

}  // namespace printing::ui
