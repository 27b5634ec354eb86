// DeskWidget, the scoring desk: bib box, apparatus toolbar, marks strip, totals.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "scoring/desk.h"
#include "scoring/ui/estat.h"

class QAction;

namespace scoring {

class DeskWidget;
class RegistreNotes;

// One box of the marks strip (TxD(i), TxE(i), TxPenal(i), TxTemps, TxNota) or the bib box TxNum:
// its keys, focus and changes go to the desk.
class CaixaEdit : public QLineEdit {
    Q_OBJECT
public:
    CaixaEdit(DeskWidget *desk, const Caixa &caixa, QWidget *parent);
    Caixa caixa() const { return m_caixa; }
    void setEtiqueta(QLabel *label) { m_etiqueta = label; }
    QLabel *etiqueta() const { return m_etiqueta; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    DeskWidget *m_desk;
    Caixa m_caixa;
    QLabel *m_etiqueta = nullptr;
    // The click that gave the box the focus selects its text instead of placing the caret.
    bool m_seleccionarAlClicar = false;
};

// The scoring desk as the competition window embeds it: the locator panel PnLocal (bib box TxNum,
// lookup button BtNum, apparatus toolbar TbAparells, apparatus pictures, name and score labels),
// the marks strip FrNotes with its boxes, totals and progress labels, and the acceptance bar
// PnNavegar with its toolbar TbAceptar. The register of entered marks (registre()) is a separate
// widget that the window places under its participant list.
//
// The desk works on the open competition file and the program-wide options (EntornEstat). The
// window shares its variables with the desk (VariablesForm2, given or owned here) and fills
// the hooks of desk().hooks() (list, timers, display, mirror file, classification tab); the desk
// sets registreCanviat itself.
class DeskWidget : public QWidget, public DeskUi, public EscriptoriIncrustat {
    Q_OBJECT
public:
    explicit DeskWidget(QWidget *parent = nullptr, VariablesForm2 *variables = nullptr);
    ~DeskWidget() override;

    DeskEngine &desk() override { return *m_desk; }
    VariablesForm2 &v() override { return m_desk->v(); }
    RegistreNotes *registre() const { return m_registre; }

    // The procedures of the desk, named as the window calls them.
    void BuscarNum() override { m_desk->BuscarNum(); }
    void AcceptarExercici() override { m_desk->AcceptarExercici(); }
    void MostrarGimnastaActual() override { m_desk->MostrarGimnastaActual(); }
    void MostrarCasellesNotes() { m_desk->MostrarCasellesNotes(); }
    void PrepararFranjaNotes() { m_desk->PrepararFranjaNotes(); }
    void SituarColumnaAparell() override { m_desk->SituarColumnaAparell(); }
    void BuscarImatgeImApa() { m_desk->BuscarImatgeImApa(); }
    void CONTROLROTACIO() override { m_desk->CONTROLROTACIO(); }
    void TORNARATXNOTES() override { m_desk->TORNARATXNOTES(); }
    void PasarGimnastaOrdrePas() { m_desk->PasarGimnastaOrdrePas(); }
    void MirarSiUsuariTeAccesAparell() { m_desk->MirarSiUsuariTeAccesAparell(); }
    void ActualitzarRegistreNotes() override;
    void ActualitzarRegistreNotesDacort();
    // Captions, tool tips and headings in the current language.
    void Strings() override;
    // Buttons 2-7 of TbAparells follow the apparatus this workstation shows (OcultCorda ...).
    void habilitarAparells();

    // Controls the window reads or sets.
    QLineEdit *TxNum() const override;
    QToolButton *BtNum() const { return m_btNum; }
    QWidget *PnLocal() const override { return m_pnLocal; }
    QFrame *FrNotes() const override { return m_frNotes; }
    QWidget *PnNavegar() const override { return m_pnNavegar; }
    QToolBar *TbAceptar() const { return m_tbAceptar; }
    QToolBar *TbAparells() const override { return m_tbAparells; }
    QAction *botoAceptar(int index) const override;   // 1, 3, 5, 7, 9, 11, 13, 17
    QAction *botoAparell(int index) const override;   // 2-7
    CaixaEdit *caixa(const Caixa &c) const override;  // TxD(i), TxE(i), TxPenal(i), TxTemps, TxNota, TxNum
    QLabel *LbNom() const override { return m_lbNom; }
    QLabel *LbPunts() const override { return m_lbPunts; }
    QLabel *LbSub() const { return m_lbSub; }
    QLabel *LbPortemRot() const { return m_lbPortemRot; }
    QLabel *LbNE(int i) const { return m_lbNE[i]; }
    QLabel *ImApa() const { return m_imApa; }
    QLabel *ImApa2() const { return m_imApa2; }
    QLabel *LbApa() const { return m_lbApa; }
    QLabel *LbApa2() const { return m_lbApa2; }

    // DeskUi
    bool gestionaFocus() const override { return true; }
    void posarFocus(const Caixa &box) override;
    void selectAllNum() override;
    bool numVisible() const override;
    bool finestraActiva() const override;
    void beep() override;
    void processEvents() override;
    // Messages go through the program's dialog service, over this widget.
    int missatge(Icona icona, const QString &titol, const QString &text, int botons, int perDefecte) override;

    // The widgets drawn again from the desk's state.
    void refrescar();

    // As a window embeds it.
    QWidget *widgetEscriptori() override { return this; }
    DeskWidget *deskWidget() override { return this; }
    QWidget *panellRegistre() const override;
    void focusRegistre() override;
    void setCapcaleresRegistre(const QStringList &headings) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class CaixaEdit;
    void construir();
    QPixmap imatgeAparell(int aparell) const;
    void posarImatge(QLabel *label, int aparell);

    EntornEstat m_entorn;  // the desk works on the program-wide state's file and options
    DeskEngine *m_desk;
    QWidget *m_pnLocal = nullptr;
    QFrame *m_frNotes = nullptr;
    QWidget *m_pnNavegar = nullptr;
    QToolBar *m_tbAceptar = nullptr;
    QToolBar *m_tbAparells = nullptr;
    QToolButton *m_btNum = nullptr;
    CaixaEdit *m_txNum = nullptr;
    CaixaEdit *m_txD[4] = {};
    CaixaEdit *m_txE[6] = {};
    CaixaEdit *m_txPenal[3] = {};
    CaixaEdit *m_txTemps = nullptr;
    CaixaEdit *m_txNota = nullptr;
    QLabel *m_lbD[4] = {};
    QLabel *m_lbE[6] = {};
    QLabel *m_lbPen[3] = {};
    QLabel *m_lbTemps = nullptr;
    QLabel *m_lbTotal = nullptr;
    QLabel *m_txD1 = nullptr;
    QLabel *m_txD2 = nullptr;
    QLabel *m_lbNE[4] = {};
    QLabel *m_signe = nullptr;
    QLabel *m_lbNom = nullptr;
    QLabel *m_lbPunts = nullptr;
    QLabel *m_lbSub = nullptr;
    QLabel *m_lbPortemRot = nullptr;
    QLabel *m_imApa = nullptr;
    QLabel *m_imApa2 = nullptr;
    QLabel *m_lbApa = nullptr;
    QLabel *m_lbApa2 = nullptr;
    QWidget *m_spD = nullptr, *m_spDp = nullptr, *m_spP = nullptr, *m_spPp = nullptr, *m_spE = nullptr,
            *m_spEp = nullptr, *m_spTm = nullptr, *m_spTmp = nullptr, *m_spT = nullptr, *m_spTp = nullptr;
    QHash<int, QAction *> m_botonsAceptar;
    QHash<int, QAction *> m_botonsAparell;
    RegistreNotes *m_registre = nullptr;
    bool m_refrescant = false;
};

}  // namespace scoring
