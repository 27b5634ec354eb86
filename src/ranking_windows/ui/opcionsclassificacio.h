// OpcionsClassificacio, the classification options (modeless), and Form100, its modal copy.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>

#include "common/filtreseleccio.h"
#include "ranking_windows/opcions.h"

namespace ranking {
struct DialegConcursos;
}

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ranking_windows::ui {

class TabAparells;

// What the options dialogs ask of the rest of the program.
struct HooksOpcions {
    // This workstation may only look at the options (a viewer or an apparatus terminal, or a file
    // that cannot be written): nothing but the selection can be applied.
    std::function<bool()> nomesLectura;
    // The competition window's participant list is read again, keeping its current row (after the
    // modal copy applied).
    std::function<void()> refrescarLlistaCompeticio;
    // The category the main window's box shows ("" without the main window).
    std::function<QString()> categoriaPrincipal;
    // The team exclusion window, modal over pare (principal: opened by the main window's dialog,
    // otherwise by its modal copy); alCanviar runs at each change it stores.
    std::function<void(QWidget *pare, bool principal, const QString &categoria, std::function<void()> alCanviar)>
        excloureEquips;
    // The contest of each category, modal over pare.
    std::function<void(const ranking::DialegConcursos &dialeg, QWidget *pare)> mostrarConcursos;
    // The options were applied: the main window reads its lists again and, for the main window's
    // dialog (principal), updates its insert commands.
    std::function<void(bool principal)> opcionsAplicades;
};
HooksOpcions &hooksOpcions();

// The classification options of the open file: how it counts, breaks ties, shows execution
// marks, qualifies for the finals and forms teams, which apparatus each category performs, and
// which category and team the ranking windows show. Options change only when applied; the
// apparatus tab writes at each click. The same window serves the main window's command (every tab,
// modeless) and, as the modal copy, the competition window's tasks 3, 4 and 5 (their tabs only).
class OpcionsClassificacio : public QWidget {
    Q_OBJECT
public:
    OpcionsClassificacio(Dialeg dialeg, int tasca = 0, QWidget *parent = nullptr);
    ~OpcionsClassificacio() override;

    Dialeg dialeg() const { return m_dialeg; }

    // Public procedures.
    void LoadOpcions();
    void Strings();
    void ControlCanvi();
    bool BtAplica_Click();  // false when the options could not be stored
    void BtAcord_Click();
    void BtCancelar_Click();
    // Selects a contest option (index 0-5) as if the user clicked it.
    void seleccionarConcurs(int index);

    // Public variables.
    int ModificacioNoEquip = 0;
    int ModificacioMultiConcurs = 0;
    int ConcurVell = 0;

    // Controls.
    QTabWidget *TbOpcions = nullptr;
    QCheckBox *ChCate = nullptr;
    QCheckBox *ChDesempat = nullptr;
    QCheckBox *ChDeduccio = nullptr;
    QCheckBox *ChQ = nullptr;
    QComboBox *CbQInd = nullptr, *CbQIndMax = nullptr, *CbQIndRes = nullptr;
    QComboBox *CbQApa = nullptr, *CbQApaMax = nullptr, *CbQApaRes = nullptr;
    QComboBox *CbQFed = nullptr, *CbQCon = nullptr;
    QVector<QComboBox *> quotes;  // the eight, in the order of the Dades columns
    QVector<QLabel *> LbClas;
    QRadioButton *OpFed[2] = {nullptr, nullptr};
    QRadioButton *Concurs[6] = {};
    QPushButton *BtCate = nullptr;
    QCheckBox *ChIndi = nullptr;
    QComboBox *CbIndi = nullptr;
    QLabel *LbD = nullptr, *LbE = nullptr;
    QComboBox *CbD = nullptr, *CbE = nullptr;
    QComboBox *CbEquip[3] = {};
    QLabel *LbNumEquip = nullptr, *LbNumCon = nullptr, *LbNumNotes = nullptr;
    QCheckBox *ChSelNotesEquip = nullptr;
    QComboBox *CbNotesEquip = nullptr;
    QPushButton *BtExcloure = nullptr;
    TabAparells *Aparells = nullptr;
    QLabel *LbGim = nullptr;
    QComboBox *CbCateg = nullptr;
    QComboBox *CbClub = nullptr;
    QPushButton *BtAcord = nullptr, *BtCancelar = nullptr, *BtAplica = nullptr;

    // The pending selection of the selection tab.
    QString categoriaPendent() const { return m_categoriaPendent; }
    QString clubPendent() const { return m_clubPendent; }
    int comptePendent() const { return m_comptePendent; }

    // Handlers of the controls, run by the user's clicks.
    void CbCateg_Click();
    void CbClub_Click();
    void CbEquip_Click(int k);
    void Concurs_Click(int k);
    void ChQ_Click();
    void BtExcloure_Click();
    void BtCate_Click();

signals:
    // The window is done (OK, Cancel or its close box): its frame closes.
    void tancar();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void construir();
    void Load();
    // The boxes of the main options show the options in force (after an apply: what the file holds).
    void mostrarEnVigor(const ValorsOpcions &n);
    // The options in force here become those the file holds now (another computer may have applied
    // some since the competition was opened here); the qualification shown stays this session's.
    void llegirEnVigor();
    void carregarSeleccio();
    void construirFiltre();
    void omplirEquips(int gm, int par, int nt);
    void omplirNotesEquip(int nt);
    void marcarConcurs(int index);  // -1 none
    void avisSenseGimnastes();
    ValorsOpcions enVigor() const;
    Eleccio eleccio() const;
    void descarregar();

    Dialeg m_dialeg;
    int m_tasca = 0;
    bool m_nomesLectura = false;
    bool m_carregant = false;  // the hourglass of LoadOpcions
    bool m_guardEquips = false;
    bool m_descarregat = false;
    int m_concursTriat = -1;  // the option clicked since loading
    int m_concursMarcat = -1; // the option shown
    bool m_cateCarregat = false;
    bool m_qualificacioCanviada = false;
    int m_refD = -1, m_refE = -1;
    QStringList m_tagsQuotes;
    QString m_tagChQ, m_tagOpFed;
    QString m_categoriaPendent, m_clubPendent;
    common::FiltreSeleccio m_filtrePendent;
    int m_comptePendent = 0;
    int m_recursio = 0;
    QButtonGroup *m_grupConcurs = nullptr;
};

// The main window's options window (modeless, a child of its MDI area).
using Form10 = OpcionsClassificacio;

// The modal copy opened from the competition window's tasks (3 team rules, 4 group apparatus, 5
// contest).
class Form100 : public QDialog {
    Q_OBJECT
public:
    explicit Form100(int tasca, QWidget *parent = nullptr);
    OpcionsClassificacio *opcions() const { return m_opcions; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    OpcionsClassificacio *m_opcions = nullptr;
};

// Shows the modal copy for the task in TascaActual.
void mostrarForm100(QWidget *parent);

}  // namespace ranking_windows::ui
