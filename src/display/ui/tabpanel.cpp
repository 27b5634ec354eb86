/*
 * Builds the rows of the display tab and turns their clicks into commands for the display, which
 * is looked up through Panel::instance() and may be absent. A command normally passes through
 * enviar, activar and capturar; these run the event loop, so other handlers can cut in midway.
 * Clock clicks are judged on the state gathered by estatGoStop, and aplicarTransicio carries out
 * the result. The phase and the pause are kept in the button captions, the gymnast in play in the
 * shared sequenciaNum and in AparellSequencia. Two one-second timers draw the clock faces and
 * refresh the thumbnail.
 */
#include "tabpanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/pictureicons.h"
#include "display/ui/panel.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace display::ui {

namespace st = common::state;

namespace {

const QString StopTime = QStringLiteral("Stop Time");
const QString StartTime = QStringLiteral("Start Time");

// The number an entry of the subdivision or rotation box begins with (the text before its first
// blank); 0 when there is none.
int numeroEntrada(const QString &text)
{
    const int blanc = int(text.indexOf(QLatin1Char(' ')));
    // A text without a blank gives 0 even when it is a number: "2 Rotació" gives 2, but "2" alone
    // gives 0.
    if (blanc < 0)
        return 0;
    return text.left(blanc).trimmed().toInt();
}

// Chooses the entry whose leading number is n; the box keeps its choice when none has it.
void triarNumero(QComboBox *box, int n)
{
    for (int i = 0; i < box->count(); ++i)
        if (numeroEntrada(box->itemText(i)) == n) {
            // setCurrentIndex does not emit activated, so the box's click handler does not run; a
            // caller that needs its effect must call it.
            box->setCurrentIndex(i);
            return;
        }
}

QIcon iconaEtapa(Etapa e)
{
    switch (e) {
    case Etapa::Stop: return common::pictureIcon(QStringLiteral("clock-stop"));
    case Etapa::Go: return common::pictureIcon(QStringLiteral("clock-go"));
    case Etapa::GoExercici: return common::pictureIcon(QStringLiteral("clock-go-exercise"));
    case Etapa::FiExercici: return common::pictureIcon(QStringLiteral("clock-end-exercise"));
    }
    // Reached only by a value outside the four phases; the button then has no picture.
    return QIcon();
}

// A QPointer turns null by itself when the tab is destroyed, so instance() never returns a dead
// tab and the destructor has nothing to clear.
QPointer<TabPanel> g_tab;

}  // namespace

TabPanel *TabPanel::instance()
{
    return g_tab.data();
}

void TabPanel::posarActiuSiBuit(const QString &captio)
{
    if (BtActiu->text().isEmpty())
        BtActiu->setText(captio);
}

TabPanel::TabPanel(const Controls &controls, QObject *parent) : QObject(parent), c(controls)
{
    // The tab built last is the one instance() returns.
    g_tab = this;
    m_monotonic.start();
    // Both the stopwatch and its ticks read the time through this function, so a replacement
    // governs the whole exercise clock.
    ara = [this] { return m_monotonic.elapsed(); };
    m_timer1.setInterval(1000);
    m_timer2.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &TabPanel::Timer1_Timer);
    connect(&m_timer2, &QTimer::timeout, this, &TabPanel::Timer2_Timer);
    // Comes last because it connects the handlers and sets the first captions; until it has run,
    // the widget pointers are null.
    construir();
}

TabPanel::~TabPanel() = default;

void TabPanel::construir()
{
    QWidget *pg = c.pagina;
    auto barra = [pg](const char *nom) {
        auto *tb = new QToolBar(pg);
        tb->setObjectName(QLatin1String(nom));
        tb->setIconSize(QSize(16, 16));
        return tb;
    };

    // The view buttons in two rows: the score screen and the rankings; then media, layout, paging,
    // podium and the individual/group switch.
    TbPanelLlist2 = barra("TbPanelLlist2");
    if (c.TbPanelLlist) {
        // The order of this list is the order in the second row, with a separator ahead of 16 and
        // of 30: 13 14 | 16 17 | 30. Buttons the window did not supply are passed over.
        for (int i : {13, 14, 16, 17, 30}) {
            QAction *a = c.botons.value(i);
            if (!a)
                continue;
            // Taken off the first toolbar before being added to the second, since an action may
            // sit in several toolbars and would otherwise show in both.
            c.TbPanelLlist->removeAction(a);
            if (i == 16 || i == 30)
                TbPanelLlist2->addSeparator();
            TbPanelLlist2->addAction(a);
        }
        // The blanks and separators of the toolbar take no room: the rows have their own.
        for (int i : {2, 3, 12, 15})
            if (QAction *a = c.botons.value(i))
                a->setVisible(false);
        if (QAction *a4 = c.botons.value(4))
            c.TbPanelLlist->insertSeparator(a4);
        if (QAction *a6 = c.botons.value(6))
            c.TbPanelLlist->insertSeparator(a6);
        if (c.layout) {
            // indexOf gives -1 when the toolbar is not in this layout, and the new row then goes
            // to the top; with the toolbar at 2 the row goes to 3.
            const int fila = c.layout->indexOf(c.TbPanelLlist);
            c.layout->insertWidget(fila >= 0 ? fila + 1 : 0, TbPanelLlist2);
        }
    }

    // The resource row: the resource button and its box.
    TbRecursos = barra("TbRecursos");
    if (QAction *b24 = c.botons.value(24)) {
        if (c.TbPanelLlist)
            c.TbPanelLlist->removeAction(b24);
        TbRecursos->addAction(b24);
    }
    CbRecursos = new QComboBox(pg);
    CbRecursos->setObjectName(QStringLiteral("CbRecursos"));
    CbRecursos->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    CbRecursos->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbRecursos->setMinimumContentsLength(8);
    TbRecursos->addWidget(CbRecursos);
    // The resource row goes right below the category box, or at the end of the layout when that
    // box is absent or not found.
    const int darrere = c.layout && c.CbCatePanel ? c.layout->indexOf(c.CbCatePanel) : -1;
    if (c.layout)
        c.layout->insertWidget(darrere >= 0 ? darrere + 1 : c.layout->count(), TbRecursos);

    // The step row: previous, the active gymnast, next.
    TbAvansar = barra("TbAvansar");
    // The array is indexed by button number, so only places 1 and 13 are filled and the others
    // stay null.
    m_avansar[1] = TbAvansar->addAction(common::pictureIcon(QStringLiteral("previous")), QString());
    m_avansar[1]->setObjectName(QStringLiteral("TbAvansar1"));
    BtActiu = new QPushButton(pg);
    BtActiu->setObjectName(QStringLiteral("BtActiu"));
    BtActiu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    BtActiu->setMinimumWidth(60);
    TbAvansar->addWidget(BtActiu);
    m_avansar[13] = TbAvansar->addAction(common::pictureIcon(QStringLiteral("next")), QString());
    m_avansar[13]->setObjectName(QStringLiteral("TbAvansar13"));

    // The clock row.
    // Captions under their pictures, so the three fit across the tab.
    TbSec = barra("TbSec");
    TbSec->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_sec1 = new QToolButton(pg);
    m_sec1->setObjectName(QStringLiteral("TbSec1"));
    m_sec1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_sec1->setIconSize(QSize(16, 16));
    // With this mode a click on the button proper emits clicked, while the arrow beside it opens
    // the menu.
    m_sec1->setPopupMode(QToolButton::MenuButtonPopup);
    m_menuSec = new QMenu(m_sec1);
    m_menuSec->setObjectName(QStringLiteral("TbSec1Menu"));
    // The order is a contract: the position plus one is the number given to menuGoStop, from 1 for
    // "Stop" to 5 for "Reset".
    const QStringList entrades = {QStringLiteral("Stop"), QStringLiteral("Go"), QStringLiteral("Go exercise"),
                                  QStringLiteral("End exercise"), QStringLiteral("Reset")};
    for (int i = 0; i < entrades.size(); ++i) {
        QAction *a = m_menuSec->addAction(entrades[i]);
        a->setObjectName(QStringLiteral("TbSec1Menu%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, i] { TbSec_ButtonMenuClick(i + 1); });
    }
    m_sec1->setMenu(m_menuSec);
    TbSec->addWidget(m_sec1);
    m_sec2 = TbSec->addAction(QString());
    m_sec2->setObjectName(QStringLiteral("TbSec2"));
    m_sec3 = TbSec->addAction(QStringLiteral("  Training Time   "));
    m_sec3->setObjectName(QStringLiteral("TbSec3"));
    // The captions hold the clock's state, so they must be set before anything reads them; the tab
    // starts at Stop and not paused.
    setCaptioGoStop(Etapa::Stop);
    setCaptioPausa(false);

    // The start-list row: the switch and the subdivision and rotation boxes.
    Tbrdre = barra("Tbrdre");
    m_rdre1 = Tbrdre->addAction(common::pictureIcon(QStringLiteral("order")), QString());
    m_rdre1->setObjectName(QStringLiteral("Tbrdre1"));
    m_rdre1->setCheckable(true);
    CbSubdi = new QComboBox(pg);
    CbSubdi->setObjectName(QStringLiteral("CbSubdi"));
    CbRota = new QComboBox(pg);
    CbRota->setObjectName(QStringLiteral("CbRota"));
    for (QComboBox *cb : {CbSubdi, CbRota}) {
        cb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        Tbrdre->addWidget(cb);
    }

    if (c.layout) {
        c.layout->addWidget(TbAvansar);
        c.layout->addWidget(TbSec);
        c.layout->addWidget(Tbrdre);
    }

    connect(m_sec1, &QToolButton::clicked, this, [this] { TbSec_ButtonClick(1); });
    connect(m_sec2, &QAction::triggered, this, [this] { TbSec_ButtonClick(2); });
    connect(m_sec3, &QAction::triggered, this, [this] { TbSec_ButtonClick(3); });
    connect(m_avansar[1], &QAction::triggered, this, [this] { TbAvansar_ButtonClick(1); });
    connect(m_avansar[13], &QAction::triggered, this, [this] { TbAvansar_ButtonClick(13); });
    connect(BtActiu, &QPushButton::clicked, this, &TabPanel::BtActiu_Click);
    // triggered and activated come from the user's action, not from setChecked or setCurrentIndex.
    // The tab can therefore release the switch or refill the boxes without running these handlers.
    connect(m_rdre1, &QAction::triggered, this, &TabPanel::Tbrdre_ButtonClick);
    if (c.CbCatePanel)
        connect(c.CbCatePanel, &QComboBox::activated, this, &TabPanel::CbCatePanel_Click);
    connect(CbSubdi, &QComboBox::activated, this, &TabPanel::CbSubdi_Click);
    connect(CbRota, &QComboBox::activated, this, &TabPanel::CbRota_Click);
}

// ---- State ------------------------------------------------------------------------------------

QString TabPanel::captioGoStop() const
{
    // This caption is the only record of the phase: estatGoStop turns it back into an Etapa with
    // etapaDeCaptio, so writing any other text here would break the cycle.
    return m_sec1->text();
}

QString TabPanel::captioPausa() const
{
    return m_sec2->text();
}

void TabPanel::setCaptioGoStop(Etapa e)
{
    m_sec1->setText(captioEtapa(e));
    m_sec1->setIcon(iconaEtapa(e));
}

void TabPanel::setCaptioPausa(bool pausat)
{
    // The caption names what the next click does, so "Start Time" means that the clock is paused
    // now.
    m_sec2->setText(pausat ? StartTime : StopTime);
    m_sec2->setIcon(iconaEtapa(pausat ? Etapa::GoExercici : Etapa::FiExercici));
}

bool TabPanel::modeLlistaInici() const
{
    return m_rdre1->isChecked();
}

int TabPanel::subdivisioTriada() const
{
    return numeroEntrada(CbSubdi->currentText());
}

int TabPanel::rotacioTriada() const
{
    return numeroEntrada(CbRota->currentText());
}

QString TabPanel::textSubdivisio() const
{
    return CbSubdi->currentText();
}

QString TabPanel::textRotacio() const
{
    return CbRota->currentText();
}

QString TabPanel::teclaRecurs() const
{
    const QString t = CbRecursos->currentText();
    // BURCARRECURSPANEL puts the key at the end of the entry, after a run of blanks, so the last
    // character is enough.
    return t.isEmpty() ? QString() : t.right(1);
}

bool TabPanel::preparat() const
{
    // Both flags must be exactly 1; the pause and the active-gymnast button do nothing until then.
    return st::SeguentTrobat == 1 && st::JutgesComptats == 1;
}

void TabPanel::alliberarLlistaInici()
{
    // Unchecking by code does not run Tbrdre_ButtonClick, so the focus stays where it is.
    m_rdre1->setChecked(false);
}

// ---- The command sequence ---------------------------------------------------------------------

bool TabPanel::activar(Panel *p)
{
    const int abans = p->activacions();
    // The wait below runs the event loop, in which the display may be closed and destroyed; this
    // pointer then turns null and ends the loop.
    QPointer<Panel> viu(p);
    p->raise();
    if (QApplication::activeWindow() == p) {
        // A window that is already active gets no new activation event, so its handler is called
        // directly.
        p->Form_Activate();
        return true;
    }
    p->activateWindow();
    // The display acts on its word when the window system activates it.
    QElapsedTimer espera;
    // Waits until the display's activation counter moves, for one second at most. The result is
    // false when the time runs out or the display is gone, and enviar then gives up the rest of
    // the sequence.
    espera.start();
    while (viu && viu->activacions() == abans && espera.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return viu && viu->activacions() != abans;
}

void TabPanel::capturar()
{
    // Without a display the thumbnail keeps its last picture.
    Panel *p = Panel::instance();
    if (p && c.ImPanel)
        c.ImPanel->setPixmap(p->grab());
}

void TabPanel::enviar(const QString &paraula, bool ambCaptura, bool reactivar)
{
    Panel *p = Panel::instance();
    if (!p)
        return;
    // The word must be in Tag before the activation, because the display reads it then.
    p->Tag = paraula;
    if (!activar(p))
        return;
    // Lets the display paint its new content before it is grabbed; otherwise the thumbnail could
    // show the earlier view.
    QCoreApplication::processEvents();
    if (ambCaptura)
        capturar();
    // When reactivar is false the display keeps the focus.
    if (reactivar && c.activarCompeticio)
        c.activarCompeticio();
}

// ---- The view buttons -------------------------------------------------------------------------

void TabPanel::TbPanelLlist_ButtonClick(int index)
{
    // Done before the switch, so every button of this toolbar ends a running countdown, whatever
    // it goes on to do.
    aturarCompteEnrere();
    Panel *p = Panel::instance();
    switch (index) {
    case 1: botoPantallaNotes(); break;
    case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
        // The word is the button number less two: button 4 sends "2" and button 11 sends "9".
        vista(index, QString::number(index - 2));
        break;
    case 13:
        alliberarLlistaInici();
        enviar(QStringLiteral("10"));
        break;
    case 14: enviar(QStringLiteral("Opcions")); break;
    case 24:
        // The display gives the focus back to the desk itself.
        alliberarLlistaInici();
        if (p) {
            const QString tecla = teclaRecurs();
            // The key must be in place before the activation; a null character stands for no
            // resource chosen.
            p->TeclaRecurs = tecla.isEmpty() ? QChar() : tecla.at(0).toUpper();
            p->Tag = QStringLiteral("Imatges");
            activar(p);
        }
        break;
    case 30: {
        alliberarLlistaInici();
        // Flips the display's present mode; without a display the result is the group mode.
        const bool conjunt = !(p && p->EsLlistatConjuntPanel);
        if (p)
            p->EsLlistatConjuntPanel = conjunt;
        modeConjunts(conjunt);
        if (p && p->llistatsVisibles()) {
            // The view in force is sent again; the team ranking has no individual/group mode.
            const int v = p->vistaRanquing();
            // The word is the view plus one: view 1 is sent again as "2" and view 8 as "9", while
            // view 2 is left out.
            if (v == 1 || (v >= 3 && v <= 8))
                vista(v + 2, QString::number(v + 1));
        }
        break;
    }
    default: break;
    }
}

void TabPanel::vista(int index, const QString &paraula)
{
    Panel *p = Panel::instance();
    if (!p)
        return;
    p->Tag = paraula;
    // The category is handed over before the activation, so the ranking is asked for with the
    // category the desk shows.
    if (c.CbCatePanel)
        p->triarCategoria(c.CbCatePanel->currentIndex());
    const QAction *paginacio = c.botons.value(16);
    // While the paging button is down, the rankings of buttons 4 to 11 leave the focus on the
    // display; otherwise the competition window takes it back.
    const bool mantenirFocus = paginacio && paginacio->isChecked() && index >= 4 && index <= 11;
    enviar(paraula, true, !mantenirFocus);
}

void TabPanel::modeConjunts(bool conjunt)
{
    // The two texts are used crosswise: the tooltip names the mode a click would bring, the label
    // the mode in force.
    const QString individual = common::Missatge(69) + QLatin1Char(' ') + common::Missatge(113);
    const QString conjunts = common::Missatge(69) + QLatin1Char(' ') + common::Missatge(981);
    if (QAction *b30 = c.botons.value(30))
        b30->setToolTip(conjunt ? individual : conjunts);
    if (c.LbCom1)
        c.LbCom1->setText(conjunt ? conjunts : individual);
}

void TabPanel::reiniciarCicle()
{
    // Display, caption, gymnast in play and clock go back together; leaving one out would let
    // estatGoStop report a phase that does not match the others.
    if (Panel *p = Panel::instance())
        p->reiniciarGoStop();
    setCaptioGoStop(Etapa::Stop);
    if (c.sequenciaNum)
        *c.sequenciaNum = 0;
    AparellSequencia = 0;
    aturarRellotge();
    BtActiu->setText(c.nomEscriptori ? c.nomEscriptori() : QString());
}

void TabPanel::botoPantallaNotes()
{
    alliberarLlistaInici();
    // A missing or non-numeric desk number counts as 0, the same value that means no gymnast in
    // play.
    const int n = c.numeroEscriptori ? c.numeroEscriptori().trimmed().toInt() : 0;
    const bool puntuat = c.exerciciPuntuat && c.exerciciPuntuat();
    const int sequencia = c.sequenciaNum ? *c.sequenciaNum : 0;
    const int aparell = c.aparellEscriptori ? c.aparellEscriptori() : 0;
    // The cycle starts afresh when the desk has moved to another gymnast not yet scored, or when
    // the gymnast in play has been scored on the same apparatus. With 12 in play, desk number 15
    // unscored resets it, but 15 already scored leaves 12 in play.
    if ((sequencia != n && !puntuat) || (sequencia == n && puntuat && aparell == AparellSequencia))
        reiniciarCicle();
    else if (sequencia == 0)
        BtActiu->setText(c.nomEscriptori ? c.nomEscriptori() : QString());
    if (c.enviarMarcador)
        c.enviarMarcador();
    // The group mode is taken from the desk's list here, replacing whatever button 30 had set.
    const bool conjunt = c.conjuntLlista && c.conjuntLlista();
    Panel *p = Panel::instance();
    if (p)
        p->EsLlistatConjuntPanel = conjunt;
    modeConjunts(conjunt);
    // The display acts on it at its activation.
    if (p)
        p->Tag = QStringLiteral("0");
}

// ---- The clock toolbar ------------------------------------------------------------------------

EstatGoStop TabPanel::estatGoStop() const
{
    EstatGoStop e;
    Panel *p = Panel::instance();
    // Gathers all that the transition functions need, so the decision itself touches neither the
    // tab nor the display.
    e.etapa = etapaDeCaptio(captioGoStop());
    e.notesSenseNota = p && p->notesSenseNota();
    e.compteEnrere = compteEnrereActiu();
    e.preparat = preparat();
    const int sequencia = c.sequenciaNum ? *c.sequenciaNum : 0;
    // Busy means that the display shows someone other than the gymnast in play: 12 in play and
    // "15" shown is busy, "12" shown is not, and 0 in play never is.
    e.ocupat = sequencia != 0 && p && sequencia != p->TxNum.trimmed().toInt();
    e.timeGoVisible = p && p->TimeGoVisible;
    return e;
}

void TabPanel::TbSec_ButtonClick(int index)
{
    Panel *p = Panel::instance();
    if (index == 1) {
        aplicarTransicio(clicGoStop(estatGoStop()));
        return;
    }
    if (index == 2) {
        // The pause works only during the exercise, which is when the first button reads "End
        // exercise", and not while a countdown runs.
        if (compteEnrereActiu() || !preparat() || captioGoStop() != captioEtapa(Etapa::FiExercici))
            return;
        const bool pausar = captioPausa() == StopTime;
        const bool visible = p && p->TimeExerciciVisible;
        // The stopwatch is told to count only when it is being resumed and the exercise time is
        // shown; the ticking timer follows the same rule below.
        m_cronometre.commutar(ara(), !pausar && visible);
        if (pausar)
            m_timer1.stop();
        else if (visible)
            m_timer1.start();
        setCaptioPausa(pausar);
        return;
    }
    if (index == 3) {
        alliberarLlistaInici();
        // Training time is refused while a clock is ticking or the exercise clock is on screen,
        // though the start-list switch has been released by then.
        if (m_timer1.isActive() || (p && p->rellotgeExerciciVisible()))
            return;
        setCaptioPausa(false);
        // No gymnast is in play during training time, so the sequence is emptied before the word
        // is sent.
        if (c.sequenciaNum)
            *c.sequenciaNum = 0;
        enviar(QStringLiteral("Time"));
    }
}

void TabPanel::TbSec_ButtonMenuClick(int entrada)
{
    aplicarTransicio(menuGoStop(entrada, estatGoStop()));
}

void TabPanel::aplicarTransicio(const TransicioGo &t)
{
    // A transition that does not act leaves the captions, the clock and the display as they were.
    if (!t.actua)
        return;
    Panel *p = Panel::instance();
    setCaptioPausa(false);
    // The gymnast in play is taken from what the display shows, not from the desk, which may have
    // moved on: number, apparatus and name are kept together for BtActiu_Click.
    if (t.prendreGimnasta && p) {
        if (c.sequenciaNum)
            *c.sequenciaNum = p->TxNum.trimmed().toInt();
        AparellSequencia = p->aparellMostrat();
        BtActiu->setText(p->captioNom());
    }
    // Comes after the gymnast is taken, so emptying wins if a transition asks for both.
    if (t.buidarSequencia && c.sequenciaNum)
        *c.sequenciaNum = 0;
    setCaptioGoStop(t.nova);
    switch (t.rellotge) {
    case AccioRellotge::Cap: break;
    case AccioRellotge::IniciarGo:
        if (t.recolorarGo && p)
            p->recolorarGo(p->ColorTimeGo);
        iniciarRellotge(true);
        break;
    case AccioRellotge::IniciarExercici: iniciarRellotge(false); break;
    case AccioRellotge::Aturar: aturarRellotge(); break;
    }
    // Sent last because enviar runs the event loop; the caption, the sequence and the clock must
    // already agree when other handlers run.
    if (!t.paraula.isEmpty())
        enviar(t.paraula);
}

void TabPanel::iniciarRellotge(bool go)
{
    Panel *p = Panel::instance();
    // The Go clock counts in every case, the exercise clock only when its time is shown. When it
    // does not count, the stopwatch is still started but no tick is scheduled.
    const bool compta = go || (p && p->TimeExerciciVisible);
    m_cronometre.iniciar(ara(), compta);
    if (compta)
        m_timer1.start();
    else
        m_timer1.stop();
}

void TabPanel::aturarRellotge()
{
    // Stops both the ticks and the stopwatch, because Timer1_Timer checks the stopwatch to drop a
    // tick that comes too late.
    m_timer1.stop();
    m_cronometre.aturar();
}

void TabPanel::Timer1_Timer()
{
    if (!m_cronometre.actiu())
        return;
    QCoreApplication::processEvents();
    Panel *p = Panel::instance();
    // Asked again because the events just processed may have stopped the clock or closed the
    // display.
    if (!p || !m_cronometre.actiu())
        return;
    // The seconds come from the clock and not from a count of ticks, so late or missed ticks add
    // no drift.
    const qint64 t = m_cronometre.segons(ara());
    if (p->rellotgeGoVisible()) {
        // The limit is 30 seconds when the window supplies none.
        const CaraGo g = caraGo(t, c.limitGo ? c.limitGo() : 30);
        // The clock is stopped first, but the face already worked out is still drawn, so the final
        // state stays on screen.
        if (g.aturar)
            aturarRellotge();
        p->dibuixarGo(g, p->ColorTimeGo);
    } else {
        p->dibuixarExercici(caraExercici(t));
    }
    QCoreApplication::processEvents();
    capturar();
}

// ---- The countdown ----------------------------------------------------------------------------

void TabPanel::iniciarCompteEnrere()
{
    // Starting again sets the count back to the full length. Nothing is drawn here: the first face
    // appears at the first tick, one second later.
    VarTempsEnrere = longitudRellotge(c.tempsCrono ? c.tempsCrono() : 30);
    m_timer2.start();
}

void TabPanel::aturarCompteEnrere()
{
    // The count keeps its value, which no longer matters since a new start sets it again.
    m_timer2.stop();
}

void TabPanel::Timer2_Timer()
{
    // The length is read at each tick, so a changed setting takes effect while the countdown runs.
    const int longitud = c.tempsCrono ? c.tempsCrono() : 30;
    VarTempsEnrere = seguentCompte(VarTempsEnrere, longitud);
    QCoreApplication::processEvents();
    Panel *p = Panel::instance();
    // The events just processed may have stopped the countdown; a face drawn now would cover the
    // view that replaced it.
    if (!p || !m_timer2.isActive())
        return;
    p->dibuixarCompte(caraCrono(VarTempsEnrere, longitud), p->ColorCrono);
    QCoreApplication::processEvents();
    capturar();
}

// ---- Steps, active gymnast, start lists, category -----------------------------------------------

void TabPanel::TbAvansar_ButtonClick(int index)
{
    // Only the direction is sent; the tab does not work out which gymnast comes next.
    if (index == 1)
        enviar(QStringLiteral("-"));
    else if (index == 13)
        enviar(QStringLiteral("+"));
}

void TabPanel::BtActiu_Click()
{
    if (!preparat())
        return;
    alliberarLlistaInici();
    aturarCompteEnrere();
    Panel *p = Panel::instance();
    const int sequencia = c.sequenciaNum ? *c.sequenciaNum : 0;
    // With a gymnast in play, the display is brought back to that number and apparatus without
    // touching the cycle. activar is called directly, so this path takes no thumbnail and does not
    // hand the focus back.
    if (sequencia != 0) {
        if (!p)
            return;
        p->TxNum = QString::number(sequencia);
        p->Tag = QStringLiteral("0");
        // Apparatus 0 means none and is passed as an empty text, not as "0".
        p->BtNumTag = AparellSequencia ? QString::number(AparellSequencia) : QString();
        activar(p);
        return;
    }
    // The bib is the caption's text before its first blank; a caption without one keeps the
    // display's own.
    const QString captio = BtActiu->text();
    const int blanc = int(captio.indexOf(QLatin1Char(' ')));
    // A caption starting with "15 " sets the number to "15".
    if (p && blanc >= 0)
        p->TxNum = captio.left(blanc).trimmed();
    botoPantallaNotes();
}

void TabPanel::Tbrdre_ButtonClick()
{
    if (m_rdre1->isChecked()) {
        // The entry whose leading number is the exercise's subdivision (rotation), so that gaps in
        // the numbering still find the right one.
        if (CbSubdi->isEnabled() && c.subdivisioEscriptori) {
            // The subdivision must be settled before the rotation: BuscarRotacions refills the
            // rotation box and chooses its first entry, which would undo a rotation chosen
            // earlier.
            const int abans = CbSubdi->currentIndex();
            triarNumero(CbSubdi, c.subdivisioEscriptori());
            // Another subdivision offers its own rotations.
            if (CbSubdi->currentIndex() != abans)
                BuscarRotacions();
        }
        if (c.rotacioEscriptori)
            triarNumero(CbRota, c.rotacioEscriptori());
        QAction *paginacio = c.botons.value(16);
        if (paginacio && paginacio->isChecked()) {
            // Unchecking by code does not emit triggered, so the display's paging is stopped
            // explicitly.
            paginacio->setChecked(false);
            if (Panel *p = Panel::instance())
                p->aturarPaginacio();
        }
    }
    if (c.focusEscriptori)
        c.focusEscriptori();
}

void TabPanel::CbCatePanel_Click()
{
    Panel *p = Panel::instance();
    const int index = c.CbCatePanel ? c.CbCatePanel->currentIndex() : -1;
    // The display is changed only when it shows a ranking and the start-list switch is off; the
    // window's own classification follows the box in every case.
    if (p && p->llistatsVisibles() && !m_rdre1->isChecked()) {
        aturarRellotge();
        aturarCompteEnrere();
        p->Tag = QStringLiteral("Cate");
        p->triarCategoria(index);
        enviar(QStringLiteral("Cate"));
    }
    if (c.categoriaClassificacio)
        c.categoriaClassificacio(index);
}

void TabPanel::CbSubdi_Click()
{
    BuscarRotacions();
    if (c.focusEscriptori)
        c.focusEscriptori();
}

void TabPanel::CbRota_Click()
{
    // The choice is not sent to the display; it is read through rotacioTriada and textRotacio when
    // needed.
    if (c.focusEscriptori)
        c.focusEscriptori();
}

// ---- Fillers ----------------------------------------------------------------------------------

void TabPanel::BURCARRECURSPANEL()
{
    const QString fitxer = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
    // Checked before the box is cleared, so a missing file leaves the present entries alone.
    if (!QFileInfo(fitxer).isFile())
        return;
    CbRecursos->clear();
    try {
        // All rows are read before the first entry is added, so a store error leaves the box empty
        // rather than half filled.
        store::Database db = store::Database::open(fitxer, common::connexioPrograma());
        const QList<QVariantList> files =
            db.rows(QStringLiteral("Select Nom, Tecla from Recursos order by tecla,nom"));
        for (const QVariantList &f : files)
            CbRecursos->addItem(f.value(0).toString() + QString(44, QLatin1Char(' ')) + f.value(1).toString());
    } catch (const store::StoreError &) {
    }
    if (CbRecursos->count() > 0)
        CbRecursos->setCurrentIndex(0);
}

void TabPanel::BuscarSubdivisions()
{
    CbSubdi->clear();
    QList<QVariantList> files;
    try {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        files = db.rows(QStringLiteral("Select Subdivisio from Rot group by Subdivisio order by Subdivisio"));
    } catch (const store::StoreError &) {
        // After an error the subdivision box is empty, but both boxes keep their enabled state and
        // the rotations stay as they were.
        return;
    }
    if (files.isEmpty()) {
        CbSubdi->setEnabled(false);
        CbRota->setEnabled(false);
        return;
    }
    const QString nom = common::Missatge(319);
    // A null or 0 subdivision is not offered as an entry.
    for (const QVariantList &f : files)
        if (f.value(0).toInt() != 0)
            CbSubdi->addItem(QString::number(f.value(0).toInt()) + QLatin1Char(' ') + nom);
    // The query sorts by subdivision, so looking at the first row is enough to find a 0.
    if (files.first().value(0).toInt() == 0) {
        // Some exercise has no subdivision: every rotation of the file is offered.
        CbSubdi->setEnabled(false);
        // Adding entries to an empty box selects the first one; taking the choice away makes
        // subdivisioTriada give 0.
        CbSubdi->setCurrentIndex(-1);
        BuscarRotacions();
        return;
    }
    // The state must be set before the call below, since BuscarRotacions filters by subdivision
    // only when this box is enabled.
    CbSubdi->setEnabled(true);
    CbSubdi->setCurrentIndex(0);
    BuscarRotacions();
}

void TabPanel::BuscarRotacions()
{
    CbRota->clear();
    QList<QVariantList> files;
    try {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        // The number is read back from the entry's text, so "2 Subdivisió" asks for the rotations
        // of subdivision 2.
        if (CbSubdi->isEnabled())
            files = db.rows(QStringLiteral("Select Rotacio from Rot where Subdivisio = ? group by Subdivisio, Rotacio "
                                           "order by Subdivisio, Rotacio"),
                            {numeroEntrada(CbSubdi->currentText())});
        else
            files = db.rows(QStringLiteral("Select Rotacio from Rot group by Rotacio order by Rotacio"));
    } catch (const store::StoreError &) {
        return;
    }
    if (files.isEmpty()) {
        CbRota->setEnabled(false);
        return;
    }
    const QString nom = common::Missatge(318);
    // A rotation 0 is kept as an entry here, and rotacioTriada gives 0 for it, just as for no
    // choice.
    for (const QVariantList &f : files)
        CbRota->addItem(QString::number(f.value(0).toInt()) + QLatin1Char(' ') + nom);
    CbRota->setEnabled(true);
    CbRota->setCurrentIndex(0);
}

PestanyaPanel *crearPestanyaPanel(const ControlsTabPanel &controls, QObject *parent)
{
    // The parent owns the tab; with a null parent the caller has to delete it.
    return new TabPanel(controls, parent);
}

}  // namespace display::ui
