/*
 * Builds the competition window and carries its commands, captions and layout. The constructor
 * creates menus, toolbars, participant list, register and side tabs; openForm2 then installs the
 * desk, runs Form_Load and shows the window. Menu actions and the maintenance bar both have the
 * desk check the box being typed before they act, and most commands meet in executarOrdre, which
 * runs them here or passes their name to the hooks. Positions and column widths are kept in twips
 * and turned into pixels only when a widget is set. The scoring work is reached through m_desk,
 * and other services through hooks().
 */
#include "common/ui/current.h"
#include "common/ui/pictureicons.h"
#include "competition_window/ui/form2.h"
#include "ranking_windows/ui/procediments.h"
#include "competition_window/ui/deskadapter.h"
#include "display/ui/procediments.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "common/messages.h"
#include "common/hookcheck.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/units.h"
#include "competition_window/captions.h"
#include "competition_window/datacontrol.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "ranking/criteri.h"
#include "competition_window/llista.h"
#include "competition_window/ui/panels.h"
#include "competition_window/profile.h"

namespace competition_window {

namespace st = common::state;
using common::units::pixelsToTwips;
using common::units::twipsToPixels;
using common::apparatusIcon;
using common::pictureIcon;


namespace {
// Set by the constructor and cleared by the destructor. openForm2 reads it through instance() to
// show the existing window again, so a second one is not created.
Form2 *s_instance = nullptr;

// The window's own surface: it carries the mouse events of the splitter between the list and
// the register.
}  // namespace

class Superficie : public QWidget {
public:
    // With mouse tracking on, moves arrive even when no button is held; without it Qt sends them
    // only during a drag.
    explicit Superficie(Form2 *form) : QWidget(form), m_form(form) { setMouseTracking(true); }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form->Form_MouseDown(pixelsToTwips(e->position().y()));
    }
    void mouseMoveEvent(QMouseEvent *e) override { m_form->Form_MouseMove(pixelsToTwips(e->position().y())); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form->Form_MouseUp(pixelsToTwips(e->position().y()));
    }

private:
    Form2 *m_form;
};

// The comparison is exact, including upper and lower case. Empty text means no request, and any
// unknown text becomes Altra.
PeticioTag peticioDeText(const QString &text)
{
    if (text.isEmpty())
        return PeticioTag::Cap;
    if (text == QLatin1String("Usuaris"))
        return PeticioTag::Usuaris;
    if (text == QLatin1String("1"))
        return PeticioTag::Panel;
    if (text == QLatin1String("BTNUM"))
        return PeticioTag::BtNum;
    if (text == QLatin1String("VincOpcions"))
        return PeticioTag::VincOpcions;
    return PeticioTag::Altra;
}

// The reverse of peticioDeText, except that Altra has lost its text: it is written as "?", which
// reads back as Altra.
QString textDePeticio(PeticioTag peticio)
{
    switch (peticio) {
    case PeticioTag::Usuaris: return QStringLiteral("Usuaris");
    case PeticioTag::Panel: return QStringLiteral("1");
    case PeticioTag::BtNum: return QStringLiteral("BTNUM");
    case PeticioTag::VincOpcions: return QStringLiteral("VincOpcions");
    case PeticioTag::Altra: return QStringLiteral("?");
    case PeticioTag::Cap: break;
    }
    return QString();
}

// Takes a picture of the main window's place in twips. The values are copied, so later moves of
// the main window do not reach them.
FinestraPrincipal FinestraPrincipal::de(const QWidget *mainWindow)
{
    FinestraPrincipal f;
    const QScreen *screen = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // The screen's whole width is used here, while a missing main window is replaced by the
    // working area, which leaves out task bars. With no screen at all, 1280 by 800 pixels stand
    // in.
    f.screenWidth = pixelsToTwips(screen ? screen->geometry().width() : avail.width());
    if (!mainWindow) {
        // Without a main window the window takes the screen's working area.
        f.windowState = 2;
        f.width = pixelsToTwips(avail.width());
        f.height = pixelsToTwips(avail.height());
        return f;
    }
    const Qt::WindowStates s = mainWindow->windowState();
    // The state is 0 for normal, 1 for minimized and 2 for maximized or full screen. Minimized is
    // tested first, because Qt can hold both flags for a maximized window that was minimized.
    f.windowState = (s & Qt::WindowMinimized) ? 1 : ((s & (Qt::WindowMaximized | Qt::WindowFullScreen)) ? 2 : 0);
    const QRect g = mainWindow->geometry();
    f.left = pixelsToTwips(g.x());
    f.top = pixelsToTwips(g.y());
    f.width = pixelsToTwips(g.width());
    f.height = pixelsToTwips(g.height());
    return f;
}

// The window has no Qt parent; the main window is only remembered. A plain Desk is created at
// once, so m_desk can be used without a null test until installDesk replaces it.
Form2::Form2(QWidget *mainWindow) : QMainWindow(nullptr), m_mainWindow(mainWindow), m_desk(std::make_unique<Desk>())
{
    s_instance = this;
    Variables.PassadaAutomatica = 1;
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Filled before construir, because the header's resize handler connected there reads these
    // widths through ampladaMostrada.
    for (int c = 0; c < 13; ++c)
        m_ampladesColumnes[c] = profile::ampladaDisseny(c);
    construir();
    // Each tick of the network timers also brings the list in line with the file, whatever the
    // tick's own work (following acceptances, the phones' marks) left it.
    Timer3.onTimer = [this] {
        // The hook is looked up at each tick and not when the timer is set up, so one installed
        // later still takes effect.
        if (hooks().Timer3_Timer)
            hooks().Timer3_Timer();
        seguirLlistaDelFitxer(true);
    };
    TmMobil.onTimer = [this] {
        if (hooks().TmMobil_Timer)
            hooks().TmMobil_Timer();
        seguirLlistaDelFitxer(true);
    };
    TmFun.onTimer = [this] {
        if (hooks().TmFun_Timer)
            hooks().TmFun_Timer();
        seguirLlistaDelFitxer(true);
    };
}

Form2::~Form2()
{
    // Set first, because the handler of the list's modelReset tests it and then leaves the
    // participant count alone.
    m_tancant = true;
    if (s_instance == this)
        s_instance = nullptr;
    RsAparellsConjunts = store::Recordset();
    // The model is a child object, which Qt deletes only after the members of Form2 are gone. It
    // is closed here, while they still exist.
    if (DtGim)
        DtGim->tancar();
}

Form2 *Form2::instance()
{
    return s_instance;
}

void Form2::setDesk(std::unique_ptr<Desk> desk)
{
    // A null pointer is ignored, which keeps the rule that m_desk always points to a desk.
    if (desk)
        m_desk = std::move(desk);
}

// Both shared flags must be 1: the next gymnast found and the judges counted. accioBoto11 lays out
// the marks strip only then.
bool Form2::escriptoriPreparat()
{
    return st::SeguentTrobat == 1 && st::JutgesComptats == 1;
}

// The entries come in the combo's order, so a position in this list is the index
// seleccionarCategoriaPanel expects. Before the combo exists the list is empty.
QStringList Form2::categoriesPanel() const
{
    QStringList entrades;
    for (int i = 0; CbCatePanel && i < CbCatePanel->count(); ++i)
        entrades << CbCatePanel->itemText(i);
    return entrades;
}

void Form2::seleccionarCategoriaPanel(int index)
{
    if (CbCatePanel && index >= 0 && index < CbCatePanel->count())
        CbCatePanel->setCurrentIndex(index);
}

bool Form2::seleccioOferta() const
{
    return MnuOpcionsSeleccio && MnuOpcionsSeleccio->isEnabled();
}

void Form2::setMiniaturaPanel(const QPixmap &pixmap)
{
    if (ImPanel)
        ImPanel->setPixmap(pixmap);
}

// Answers from the flags held in Variables, not from the settings that profile::aparellOcult reads
// anew. A number outside 1 to 6 counts as not hidden.
bool Form2::aparellOcult(int n) const
{
    switch (n) {
    case 1: return Variables.OcultCorda;
    case 2: return Variables.OcultAro;
    case 3: return Variables.OcultPilota;
    case 4: return Variables.OcultMasses;
    case 5: return Variables.OcultCinta;
    case 6: return Variables.OcultMans;
    default: return false;
    }
}

// ---- Construction ------------------------------------------------------------------------

QAction *Form2::afegirMenu(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key)
{
    // The object name is the command's key: a click hands it to executarOrdre, and aplicarCaptions
    // finds the action by it. The caption can therefore change with the language, but a changed
    // name breaks both.
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    m_menuNames.insert(name, name);
    connect(a, &QAction::triggered, this, [this, name, a] {
        // A mark still being typed on the desk is read first; one the box refuses stops the command.
        if (!m_desk->validarCaixaEnCurs()) {
            // Qt flips a checkable action before it emits triggered, so a refused command has to
            // flip it back.
            if (a->isCheckable())
                a->setChecked(!a->isChecked());
            return;
        }
        executarOrdre(name);
    });
    return a;
}

void Form2::construirMenus()
{
    // The texts given here stand until aplicarCaptions replaces them with those of the chosen
    // language.
    QMenuBar *bar = menuBar();
    MnuFitxer = bar->addMenu(QStringLiteral("&Fitxer"));
    MnuFitxer->setObjectName(QStringLiteral("MnuFitxer"));
    MnuFitxerEntrena = afegirMenu(MnuFitxer, QStringLiteral("MnuFitxerEntrena"), QStringLiteral("&Entrenadors"));
    MnuFitxerJutges = afegirMenu(MnuFitxer, QStringLiteral("MnuFitxerJutges"), QStringLiteral("&Jutgesses"));
    MnuFitxerRotacio = afegirMenu(MnuFitxer, QStringLiteral("MnuFitxerRotacio"), QStringLiteral("&Ordre de pas"));
    MnuFitxerGrups = afegirMenu(MnuFitxer, QStringLiteral("MnuFitxerGrups"), QStringLiteral("&Grups"));
    MnuFitxerPenal = afegirMenu(MnuFitxer, QStringLiteral("MnuFitxerPenal"), QStringLiteral("&Penalitzar Equips"));
    MnuFitxer->addSeparator();
    MnuFitxerVeri = afegirMenu(MnuFitxer, QStringLiteral("MnuFitxerVeri"), QStringLiteral("&Verificar Resultats"),
                               QKeySequence(Qt::CTRL | Qt::Key_V));
    MnuFitxer->addSeparator();
    MnuFitxerImprimir = afegirMenu(MnuFitxer, QStringLiteral("MnuFitxerImprimir"), QStringLiteral("&Imprimir"));
    MnuFitxer->addSeparator();
    MnuFitxerImportar = afegirMenu(MnuFitxer, QStringLiteral("MnuFitxerImportar"), QStringLiteral("Importar Dades"));
    MnuFitxer->addSeparator();
    MnuFitxerSortir = afegirMenu(MnuFitxer, QStringLiteral("MnuFitxerSortir"), QStringLiteral("&Sortir"),
                                 QKeySequence(Qt::CTRL | Qt::Key_S));

    MnuEditar = bar->addMenu(QStringLiteral("&Editar"));
    MnuEditar->setObjectName(QStringLiteral("MnuEditar"));
    MnuEditarAfegir = afegirMenu(MnuEditar, QStringLiteral("MnuEditarAfegir"), QStringLiteral("&Afegir"),
                                 QKeySequence(Qt::CTRL | Qt::Key_A));
    MnuEditarEditar = afegirMenu(MnuEditar, QStringLiteral("MnuEditarEditar"), QStringLiteral("&Modificar"),
                                 QKeySequence(Qt::CTRL | Qt::Key_M));
    MnuEditarEsborrar = afegirMenu(MnuEditar, QStringLiteral("MnuEditarEsborrar"), QStringLiteral("&Esborrar"),
                                   QKeySequence(Qt::CTRL | Qt::Key_E));
    MnuEditar->addSeparator();
    MnuEditarRenumerar = afegirMenu(MnuEditar, QStringLiteral("MnuEditarRenumerar"), QStringLiteral("&Renumerar"),
                                    QKeySequence(Qt::CTRL | Qt::Key_R));
    MnuEditar->addSeparator();
    MnuEditarNoEquip = afegirMenu(MnuEditar, QStringLiteral("MnuEditarNoEquip"),
                                  QStringLiteral("Gimnastes que no formen part de l'Equip"));

    MnuOpcions = bar->addMenu(QStringLiteral("&Visualització"));
    MnuOpcions->setObjectName(QStringLiteral("MnuOpcions"));
    MnuOpcionsCol = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsCol"), QStringLiteral("&Columnes"),
                               QKeySequence(Qt::CTRL | Qt::Key_C));
    MnuOpcions->addSeparator();
    const char *ordres[6] = {"Ordenat segons el nom", "Ordenat segons el número", "Ordenat segons la categoria",
                             "Ordenat segons l'equip", "Ordenat segons el grup", "Ordenat segons el total"};
    const Qt::Key tecles[6] = {Qt::Key_N, Qt::Key_D, Qt::Key_G, Qt::Key_Q, Qt::Key_P, Qt::Key_T};
    // The array is used from 1 to 6, to match the digit inside the name. In "MnuOpcionsOrdre(3)"
    // that digit is the character at index 16, where executarOrdre reads it.
    for (int i = 1; i <= 6; ++i) {
        MnuOpcionsOrdre[i] = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsOrdre(%1)").arg(i), QString::fromUtf8(ordres[i - 1]),
                                        QKeySequence(Qt::CTRL | tecles[i - 1]));
        MnuOpcionsOrdre[i]->setCheckable(true);
    }
    MnuOpcions->addSeparator();
    MnuOpcionsSeleccio = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsSeleccio"),
                                    QString::fromUtf8("&Selecció segons criteri"), QKeySequence(Qt::Key_F7));
    MnuOpcions->addSeparator();
    MnuOpcionsLlistat = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsLlistat"), QStringLiteral("&Maximitzar llistat"),
                                   QKeySequence(Qt::Key_F5));
    MnuOpcionsNum = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsNum"), QStringLiteral("&Localitzador"),
                               QKeySequence(Qt::Key_F9));
    MnuOpcionsNum->setCheckable(true);
    MnuOpcions->addSeparator();
    MnuOpcionsClas = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsClas"), QStringLiteral("&Classificacions"));
    MnuOpcionsTasques = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsTasques"), QStringLiteral("Control de Tasques"));
    MnuOpcionsEditor = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsEditor"), QStringLiteral("Editor Marcador Electronic"));
    MnuOpcionsMarcador = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsMarcador"), QStringLiteral("Marcador Electronic"),
                                    QKeySequence(Qt::Key_F11));
    MnuOpcionsRot = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsRot"), QStringLiteral("Entrada de Notes"));
    for (QAction *a : {MnuOpcionsClas, MnuOpcionsTasques, MnuOpcionsEditor, MnuOpcionsRot})
        a->setCheckable(true);
    MnuOpcions->addSeparator();
    MnuOpcionsOcultar = afegirMenu(MnuOpcions, QStringLiteral("MnuOpcionsOcultar"), QStringLiteral("&Opcions"),
                                   QKeySequence(Qt::Key_F12));

    MnuBloc = bar->addMenu(QStringLiteral("&Bloc de Notes"));
    MnuBloc->setObjectName(QStringLiteral("MnuBloc"));
    MnuBlocAfegir = afegirMenu(MnuBloc, QStringLiteral("MnuBlocAfegir"), QStringLiteral("&Afegir registre al Bloc de Notes"),
                               QKeySequence(Qt::Key_F8));
    MnuBlocVisual = afegirMenu(MnuBloc, QStringLiteral("MnuBlocVisual"), QStringLiteral("&Visualitzador del Bloc de Notes"));

    // Opening any menu first accepts the exercise waiting on the desk.
    for (QMenu *m : {MnuFitxer, MnuEditar, MnuOpcions, MnuBloc})
        connect(m, &QMenu::aboutToShow, this, [this] { acceptacioPendent(); });
}

void Form2::construirBarres()
{
    // Toolbar strip.
    PnBotons = new QFrame(m_central);
    PnBotons->setObjectName(QStringLiteral("PnBotons"));
    PnBotons->setFrameStyle(QFrame::NoFrame);
    TbManten = new QToolBar(PnBotons);
    TbManten->setObjectName(QStringLiteral("TbManten"));
    TbManten->setIconSize(QSize(18, 18));
    TbManten->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The place is the button's number in TbManten_ButtonClick and in m_manten. The gaps in the
    // numbering are meant, so a new button must not shift the others.
    struct Boto {
        int place;
        QIcon icon;
        const char *text;
        bool twoState;
    };
    const QList<Boto> botons = {
        {1, pictureIcon(QStringLiteral("add")), "Nova", false},
        {2, pictureIcon(QStringLiteral("edit")), "Modificar", false},
        {3, pictureIcon(QStringLiteral("delete")), "Esborrar", false},
        {5, pictureIcon(QStringLiteral("coaches")), "Entrenadors", false},
        {6, pictureIcon(QStringLiteral("judges")), "Jutgesses", false},
        {7, pictureIcon(QStringLiteral("order")), "Ordre de pas", false},
        {8, pictureIcon(QStringLiteral("groups")), "Grups", false},
        {9, pictureIcon(QStringLiteral("penalty")), "Penalitzar", false},
        {11, pictureIcon(QStringLiteral("strip")), "Llistat", true},
        {13, pictureIcon(QStringLiteral("selection")), "Selecció", false},
        {14, pictureIcon(QStringLiteral("columns")), "Columnes", false},
        {16, QIcon(), "Nom", true},
        {17, QIcon(), "Dorsal", true},
        {18, QIcon(), "Categoria", true},
        {19, QIcon(), "Equip", true},
        {20, QIcon(), "Grup", true},
        {21, QIcon(), "Total", true},
        {23, pictureIcon(QStringLiteral("notebook-add")), "Baixa", false},
        {24, pictureIcon(QStringLiteral("notebook-view")), "Baixes", false},
        {26, pictureIcon(QStringLiteral("print")), "Imprimir", false},
        {27, pictureIcon(QStringLiteral("tasks")), "Tasques", true},
        {29, pictureIcon(QStringLiteral("exit")), "Sortir", false},
        {34, pictureIcon(QStringLiteral("siblings")), "Buscar", false},
    };
    // The next place without a gap. After button 3 it is 4, so button 5 brings one separator;
    // after 29 it is 30, and button 34 again brings just one.
    int next = 1;
    for (const Boto &b : botons) {
        if (b.place > next) {
            // Places without a command stand as separators (one for the run 30-33).
            TbManten->addSeparator();
        }
        next = b.place + 1;
        QAction *a = TbManten->addAction(b.icon, QString::fromUtf8(b.text));
        a->setObjectName(QStringLiteral("TbManten%1").arg(b.place));
        a->setCheckable(b.twoState);
        m_manten.insert(b.place, a);
        // The number is copied because b refers to an element of a local list, which no longer
        // exists when the button is clicked.
        const int place = b.place;
        connect(a, &QAction::triggered, this, [this, place] { TbManten_ButtonClick(place); });
        // The six sort buttons, 16 to 21, have no picture and would be blank in an icon-only bar,
        // so they show their text.
        if (b.icon.isNull()) {
            if (auto *tb = qobject_cast<QToolButton *>(TbManten->widgetForAction(a)))
                tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    }

    TbGO = new QToolBar(PnBotons);
    TbGO->setObjectName(QStringLiteral("TbGO"));
    TbGO->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TbGO->setIconSize(QSize(14, 14));
    for (int i = 1; i <= 2; ++i) {
        QAction *a = TbGO->addAction(pictureIcon(QStringLiteral("sibling")), QString());
        a->setObjectName(QStringLiteral("TbGO%1").arg(i));
        // Disabled until buscarGermans finds a window with the matching title.
        a->setEnabled(false);
        m_go.insert(i, a);
        connect(a, &QAction::triggered, this, [this, i] {
            // buscarGermans looks for these same two titles in the same order; a change has to be
            // made in both places.
            static const QString titols[2] = {QStringLiteral("Torvel GAF"), QStringLiteral("Torvel GAM")};
            const bool ok = hooks().activarFinestra && hooks().activarFinestra(titols[i - 1]);
            // The window could not be activated, perhaps because it was closed since the search.
            // The button stays off until buscarGermans runs again.
            if (!ok)
                m_go.value(i)->setEnabled(false);
        });
    }

    TbSWResult = new QToolBar(PnBotons);
    TbSWResult->setObjectName(QStringLiteral("TbSWResult"));
    TbSWResult->setIconSize(QSize(18, 18));
    m_swResult = TbSWResult->addAction(pictureIcon(QStringLiteral("upload")), QStringLiteral("Web"));
    m_swResult->setObjectName(QStringLiteral("TbSWResult1"));
    connect(m_swResult, &QAction::triggered, this, [this] {
        if (hooks().TbSWResult_ButtonClick)
            hooks().TbSWResult_ButtonClick();
    });
    TbSWResult->hide();

    // Locator, marks strip, accept bar: the scoring desk puts its widgets into their slots.
    auto slotPanel = [this](const QString &name, QFrame::Shape shape, QWidget **slot) {
        // The outer frame belongs to the window, while the inner slot has a layout of its own for
        // the desk's part. posarAlSlot adds the part to that layout, which then sizes it.
        auto *f = new QFrame(m_central);
        f->setObjectName(name);
        f->setFrameStyle(shape | QFrame::Raised);
        auto *lay = new QVBoxLayout(f);
        lay->setContentsMargins(2, 2, 2, 2);
        *slot = new QWidget(f);
        (*slot)->setObjectName(name + QStringLiteral("Slot"));
        auto *inner = new QVBoxLayout(*slot);
        inner->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(*slot);
        return f;
    };
    PnLocal = slotPanel(QStringLiteral("PnLocal"), QFrame::Panel, &m_slotLocal);
    PnNavegar = slotPanel(QStringLiteral("PnNavegar"), QFrame::Panel, &m_slotNavegar);

    FrNotes = new QFrame(m_central);
    FrNotes->setObjectName(QStringLiteral("FrNotes"));
    FrNotes->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_slotNotes = new QWidget(FrNotes);
    m_slotNotes->setObjectName(QStringLiteral("FrNotesSlot"));
    (new QVBoxLayout(m_slotNotes))->setContentsMargins(0, 0, 0, 0);
    // The network toolbar: the local-network buttons in the first column, the web-service
    // buttons in the second (shown only in web mode).
    TbXarxa = new QWidget(FrNotes);
    TbXarxa->setObjectName(QStringLiteral("TbXarxa"));
    auto *grid = new QGridLayout(TbXarxa);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    const char *const keys[9] = {"PC", "Op", "Us", "SW", "Key", "Exp", "Imp", "Kil", "Des"};
    // The two switches take their picture from their state (setBotoXarxa).
    const char *const pictures[9] = {"", "settings", "users", "", "key", "upload", "import", "delete", "disconnect"};
    for (int i = 0; i < 9; ++i) {
        const QString k = QString::fromLatin1(keys[i]);
        auto *a = new QAction(k, this);
        if (*pictures[i])
            a->setIcon(pictureIcon(QString::fromLatin1(pictures[i])));
        a->setObjectName(QStringLiteral("TbXarxa") + k);
        if (k == QLatin1String("PC") || k == QLatin1String("SW") || k == QLatin1String("Exp") || k == QLatin1String("Key") ||
            k == QLatin1String("Des"))
            a->setCheckable(true);
        // Each command has an action and a button. m_xarxa keeps the action for text and check
        // state, and m_xarxaBotons the button, whose own hidden flag botoXarxaVisible reads.
        auto *tb = new QToolButton(TbXarxa);
        tb->setDefaultAction(a);
        tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tb->setIconSize(QSize(12, 12));
        tb->setAutoRaise(true);
        tb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont f = tb->font();
        f.setPointSizeF(f.pointSizeF() * 0.9);
        tb->setFont(f);
        // The first three keys fill rows 0 to 2 of the first column. The other six start again at
        // row 0 of the second, so "SW" (i = 3) is in row 0 and "Des" (i = 8) in row 5.
        if (i < 3)
            grid->addWidget(tb, i, 0);
        else
            grid->addWidget(tb, i - 3, 1);
        m_xarxa.insert(k, a);
        m_xarxaBotons.insert(k, tb);
        connect(a, &QAction::triggered, this, [this, k] {
            if (hooks().TbXarxa_ButtonClick)
                hooks().TbXarxa_ButtonClick(k);
        });
    }
    // Row 6 is empty and takes the spare height, which keeps the buttons together at the top.
    grid->setRowStretch(6, 1);
    // The re-ranking after each acceptance follows the "PC" button on every path that presses or
    // releases it: the toolbar's click, the activation from the saved profile, the terminal modes.
    connect(m_xarxa.value(QStringLiteral("PC")), &QAction::toggled, this, [this](bool on) { Variables.XarxaPC = on; });
    setBotoXarxa(QStringLiteral("PC"), false, 6, QString());
    setBotoXarxa(QStringLiteral("SW"), false, 2, QString());
    SpPas = new QFrame(FrNotes);
    SpPas->setObjectName(QStringLiteral("SpPas"));
    SpPas->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SpPas->hide();

    // List and register.
    SgGim = new QTableView(m_central);
    SgGim->setObjectName(QStringLiteral("SgGim"));
    DtGim = new GimModel(this);
    DtGim->setObjectName(QStringLiteral("DtGim"));
    SgGim->setModel(DtGim);
    SgGim->setSelectionBehavior(QAbstractItemView::SelectItems);
    SgGim->setSelectionMode(QAbstractItemView::SingleSelection);
    SgGim->setAlternatingRowColors(true);
    SgGim->setWordWrap(false);
    SgGim->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    // A minimum of one pixel keeps the style's own minimum from enlarging rows whose height comes
    // from twips.
    SgGim->verticalHeader()->setMinimumSectionSize(1);
    SgGim->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SgGim->verticalHeader()->setFixedWidth(twipsToPixels(240));
    SgGim->horizontalHeader()->setHighlightSections(false);
    SgGim->horizontalHeader()->setMinimumSectionSize(1);
    // The model's columns from 13 on carry data that the code reads but the list does not show,
    // such as column 17, tested below for the display tab.
    for (int c = 13; c < GimModel::NumColumnes; ++c)
        SgGim->setColumnHidden(c, true);
    // Tells a width dragged by the user from one set by the program: if the new size equals what
    // ampladaMostrada gives, the stored twips stay. Storing each size would round the width to
    // whole pixels every time. Size 0 and hidden columns are left out, so hiding a column does not
    // erase its width.
    connect(SgGim->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        // A width set from twips comes back in pixels; it keeps its twips unless the user changed it.
        if (c >= 0 && c < 13 && size > 0 && !SgGim->isColumnHidden(c) && ampladaMostrada(c) != size)
            m_ampladesColumnes[c] = pixelsToTwips(size);
    });
    // The participant count follows every change of the current row and every new reading of
    // the list.
    connect(SgGim->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ActualitzarTotalGimnastes(); });
    // A new reading of the list resets the model, and the current row signal alone would not cover
    // that. While the window is closing the count is left alone.
    connect(DtGim, &QAbstractItemModel::modelReset, this, [this] {
        if (m_W > 0 && !m_tancant)
            ActualitzarTotalGimnastes();
    });
    SgGim->hide();

    PnRot = new QFrame(m_central);
    PnRot->setObjectName(QStringLiteral("PnRot"));
    PnRot->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PnRot->setAutoFillBackground(true);
    PnRot->setBackgroundRole(QPalette::Dark);
    PnRot->hide();
    SgRot = new QFrame(m_central);
    SgRot->setObjectName(QStringLiteral("SgRot"));
    SgRot->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    (new QVBoxLayout(SgRot))->setContentsMargins(0, 0, 0, 0);
    SgRot->hide();

    DtCate = new DataControl(this);
    DtCate->setObjectName(QStringLiteral("DtCate"));
    DtClub = new DataControl(this);
    DtClub->setObjectName(QStringLiteral("DtClub"));
    DtGrup = new DataControl(this);
    DtGrup->setObjectName(QStringLiteral("DtGrup"));
    DtNum = new DataControl(this);
    DtNum->setObjectName(QStringLiteral("DtNum"));
}

void Form2::construirPanellLateral()
{
    // The tabs are added in the order 0, 1, 2. LbTancar, the tab captions and tabVisible use these
    // same indexes, so the order must not change.
    PnClas = new QTabWidget(m_central);
    PnClas->setObjectName(QStringLiteral("PnClas"));
    PnClas->setDocumentMode(false);

    // Tab 0: classifications.
    auto *clas = new QWidget;
    auto *lc = new QVBoxLayout(clas);
    lc->setContentsMargins(4, 4, 4, 4);
    auto *fila0 = new QHBoxLayout;
    TbClas = new QToolBar(clas);
    TbClas->setObjectName(QStringLiteral("TbClas"));
    TbClas->setIconSize(QSize(16, 16));
    // Individual ranking, team ranking, the six apparatus, the individual/group switch.
    auto iconaClas = [](int i) {
        // Buttons 3 to 8 stand for apparatus 1 to 6, hence i - 2.
        if (i >= 3 && i <= 8)
            return apparatusIcon(i - 2);
        return pictureIcon(QString::fromLatin1(i == 1 ? "rank-individual" : i == 2 ? "rank-team" : "switch"));
    };
    // The group keeps at most one of the eight ranking buttons pressed. The ninth is a plain
    // switch and stays outside it.
    auto *exclusius = new QActionGroup(this);
    for (int i = 1; i <= 9; ++i) {
        QAction *a = TbClas->addAction(iconaClas(i), QString());
        a->setObjectName(QStringLiteral("TbClas%1").arg(i));
        if (i <= 8) {
            a->setCheckable(true);
            exclusius->addAction(a);
        }
        m_clas.insert(i, a);
        connect(a, &QAction::triggered, this, [this, i] {
            if (m_tabClas)
                m_tabClas->TbClas_ButtonClick(i);
        });
    }
    fila0->addWidget(TbClas);
    fila0->addStretch();
    lc->addLayout(fila0);
    LbCom[0] = new QLabel(clas);
    LbCom[0]->setObjectName(QStringLiteral("LbCom0"));
    QFont bold = LbCom[0]->font();
    bold.setBold(true);
    LbCom[0]->setFont(bold);
    lc->addWidget(LbCom[0]);
    CbCateg = new QComboBox(clas);
    CbCateg->setObjectName(QStringLiteral("CbCateg"));
    lc->addWidget(CbCateg);
    SgClas = new QTableView(clas);
    SgClas->setObjectName(QStringLiteral("SgClas"));
    SgClas->verticalHeader()->hide();
    lc->addWidget(SgClas, 1);
    {
        // Hands the tab its widgets together with callbacks for what it needs from the window. The
        // callbacks read the list and the database when they are called, so the tab can be built
        // before a competition is open.
        ranking_windows::ui::ControlsTabClassificacio c;
        for (int i = 1; i <= 9; ++i)
            c.botons[i] = m_clas.value(i);
        c.categoria = CbCateg;
        c.grid = SgClas;
        c.captio = LbCom[0];
        // Column 1 of the current row, as text in a QVariant. With no current row the QVariant is
        // invalid, which differs from an empty bib.
        c.dorsalSeleccionat = [this]() -> QVariant {
            const QModelIndex cur = SgGim->currentIndex();
            return cur.isValid() ? QVariant(DtGim->text(cur.row(), 1)) : QVariant();
        };
        c.clubSeleccionat = [this] {
            const QModelIndex cur = SgGim->currentIndex();
            return cur.isValid() ? DtGim->text(cur.row(), 4) : QString();
        };
        c.focusLlista = [this] {
            if (SgGim->isVisible())
                SgGim->setFocus();
            focusNumero();
        };
        c.focusNumero = [this] { focusNumero(); };
        // Asked for at each use, since the database opens after the tabs are built; null while it
        // is closed.
        c.baseDades = [this]() -> store::Database * { return BaseDadesCompeticio.isOpen() ? &BaseDadesCompeticio : nullptr; };
        m_tabClas = ranking_windows::ui::crearPestanyaClassificacio(c, this);
        // activated reports only a choice made by the user. Code that sets the index itself has to
        // call CbCateg_Click when it wants the ranking rebuilt.
        connect(CbCateg, &QComboBox::activated, this, [this] { m_tabClas->CbCateg_Click(); });
    }
    PnClas->addTab(clas, QStringLiteral("Classificació"));

    // Tab 1: tasks checklist.
    auto *tasques = new QWidget;
    auto *lt = new QVBoxLayout(tasques);
    lt->setContentsMargins(4, 4, 4, 4);
    LsTareas = new QListWidget(tasques);
    LsTareas->setObjectName(QStringLiteral("LsTareas"));
    lt->addWidget(LsTareas, 1);
    ImTareas = new QLabel(tasques);
    ImTareas->setObjectName(QStringLiteral("ImTareas"));
    ImTareas->setFixedHeight(twipsToPixels(480));
    lt->addWidget(ImTareas);
    SpTareas = new QFrame(tasques);
    SpTareas->setObjectName(QStringLiteral("SpTareas"));
    SpTareas->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SpTareas->setFixedHeight(twipsToPixels(1185));
    lt->addWidget(SpTareas);
    connect(LsTareas, &QListWidget::itemClicked, this, [this] {
        if (hooks().clickTasques)
            hooks().clickTasques();
    });
    PnClas->addTab(tasques, QStringLiteral("Tasques"));

    // Tab 2: display editor.
    auto *panel = new QWidget;
    auto *lp = new QVBoxLayout(panel);
    lp->setContentsMargins(4, 4, 4, 4);
    TbPanelLlist = new QToolBar(panel);
    TbPanelLlist->setObjectName(QStringLiteral("TbPanelLlist"));
    TbPanelLlist->setIconSize(QSize(16, 16));
    // Score screen, rankings (individual, team, the six apparatus), media, display layout, automatic
    // paging, podium, the individual/group switch; the blanks carry no picture.
    auto iconaPanel = [](int i) {
        // Buttons 6 to 11 stand for apparatus 1 to 6, hence i - 5.
        if (i >= 6 && i <= 11)
            return apparatusIcon(i - 5);
        switch (i) {
        case 1: return pictureIcon(QStringLiteral("score-screen"));
        case 4: return pictureIcon(QStringLiteral("rank-individual"));
        case 5: return pictureIcon(QStringLiteral("rank-team"));
        case 13: return pictureIcon(QStringLiteral("media"));
        case 14: return pictureIcon(QStringLiteral("display-options"));
        case 16: return pictureIcon(QStringLiteral("paging"));
        case 17: return pictureIcon(QStringLiteral("podium"));
        case 24: return pictureIcon(QStringLiteral("picture"));
        case 30: return pictureIcon(QStringLiteral("switch"));
        default: return QIcon();
        }
    };
    for (int i = 1; i <= 30; ++i) {
        // Buttons are created for 1 to 17, 24 and 30. The numbers between them stay free, so that
        // each button keeps the number TbPanelLlist_ButtonClick expects.
        if (i > 17 && i < 30 && i != 24)
            continue;
        QAction *a = TbPanelLlist->addAction(iconaPanel(i), QString());
        a->setObjectName(QStringLiteral("TbPanelLlist%1").arg(i));
        if (i == 16 || i == 17)
            a->setCheckable(true);
        m_panel.insert(i, a);
        connect(a, &QAction::triggered, this, [this, i] {
            if (m_tabPanel)
                m_tabPanel->TbPanelLlist_ButtonClick(i);
        });
    }
    lp->addWidget(TbPanelLlist);
    LbCom[1] = new QLabel(panel);
    LbCom[1]->setObjectName(QStringLiteral("LbCom1"));
    LbCom[1]->setFont(bold);
    lp->addWidget(LbCom[1]);
    CbCatePanel = new QComboBox(panel);
    CbCatePanel->setObjectName(QStringLiteral("CbCatePanel"));
    lp->addWidget(CbCatePanel);
    ImPanel = new QLabel(panel);
    ImPanel->setObjectName(QStringLiteral("ImPanel"));
    ImPanel->setScaledContents(true);
    ImPanel->setMinimumSize(160, 90);
    ImPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    lp->addWidget(ImPanel, 1);
    {
        display::ui::ControlsTabPanel c;
        c.pagina = panel;
        c.layout = lp;
        c.TbPanelLlist = TbPanelLlist;
        c.botons = m_panel;
        c.CbCatePanel = CbCatePanel;
        c.LbCom1 = LbCom[1];
        c.ImPanel = ImPanel;
        // The tab gets the address of the window's own counter, so both sides work on one value.
        c.sequenciaNum = &SequenciaNum;
        // These callbacks go through m_desk at each call. Keeping the Desk pointer itself would
        // fail, because installDesk replaces the object after this tab has been built.
        c.numeroEscriptori = [this] { return m_desk->numberText(); };
        c.exerciciPuntuat = [this] { return m_desk->finalMarkGiven(); };
        c.nomEscriptori = [this] { return m_desk->nameCaption(); };
        c.aparellEscriptori = [this] { return m_desk->exerciseApparatus(); };
        c.subdivisioEscriptori = [this] { return m_desk->exerciseSubdivision(); };
        c.rotacioEscriptori = [this] { return m_desk->exerciseRotation(); };
        // A value other than 0 in column 17 of the current row marks a group; no current row
        // counts as an individual.
        c.conjuntLlista = [this] {
            const QModelIndex cur = SgGim->currentIndex();
            return cur.isValid() && DtGim->valor(cur.row(), 17).toInt() != 0;
        };
        c.limitGo = [this] { return IntervalTimeGo; };
        c.tempsCrono = [this] { return TempsCrono; };
        // Does nothing while the marks strip is hidden, even if the hook is there.
        c.enviarMarcador = [this] {
            if (franjaNotesVisible() && hooks().ordre)
                hooks().ordre(QStringLiteral("MnuOpcionsMarcador"));
        };
        c.categoriaClassificacio = [this](int index) {
            if (index >= 0 && index < CbCateg->count())
                CbCateg->setCurrentIndex(index);
        };
        // When the desk has no box to take the focus, the list goes to column 0 of its current
        // row; with no current row nothing moves.
        c.focusEscriptori = [this] {
            if (!m_desk->focusBack() && SgGim->currentIndex().isValid())
                SgGim->setCurrentIndex(DtGim->index(SgGim->currentIndex().row(), 0));
        };
        c.activarCompeticio = [this] { activateWindow(); };
        m_tabPanel = display::ui::crearPestanyaPanel(c, this);
    }
    PnClas->addTab(panel, QStringLiteral("Marcador"));

    // The close labels "X" of the tabs stand at the right of the tab row; the one of the
    // selected tab shows.
    m_cantonada = new QWidget(PnClas);
    auto *lx = new QHBoxLayout(m_cantonada);
    lx->setContentsMargins(0, 0, 4, 0);
    for (int i = 0; i < 3; ++i) {
        LbTancar[i] = new QLabel(QStringLiteral("X"), m_cantonada);
        LbTancar[i]->setObjectName(QStringLiteral("LbTancar%1").arg(i));
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(6.75);
        f.setBold(true);
        LbTancar[i]->setFont(f);
        LbTancar[i]->setCursor(Qt::PointingHandCursor);
        LbTancar[i]->setAlignment(Qt::AlignCenter);
        LbTancar[i]->setFixedSize(twipsToPixels(255), twipsToPixels(195));
        // A QLabel has no click signal, so eventFilter watches for the mouse release and calls
        // LbTancar_Click with the label's index.
        LbTancar[i]->installEventFilter(this);
        lx->addWidget(LbTancar[i]);
    }
    PnClas->setCornerWidget(m_cantonada, Qt::TopRightCorner);
    auto syncClose = [this](int current) {
        for (int i = 0; i < 3; ++i)
            LbTancar[i]->setVisible(i == current);
    };
    connect(PnClas, &QTabWidget::currentChanged, this, syncClose);
    // Called once by hand because the first tab became current before the signal was connected;
    // otherwise all three labels would show.
    syncClose(PnClas->currentIndex());
    // tabBarClicked also comes when the tab already shown is clicked, which currentChanged does
    // not report.
    connect(PnClas, &QTabWidget::tabBarClicked, this, [this] { PnClas_Click(); });
    PnClas->hide();
}

void Form2::construirEstat()
{
    PnTotal = new PanelEstat(m_central);
    PnTotal->setObjectName(QStringLiteral("PnTotal"));
    PnOrdre = new PanelEstat(m_central);
    PnOrdre->setObjectName(QStringLiteral("PnOrdre"));
    PnNumSel = new PanelEstat(m_central);
    PnNumSel->setObjectName(QStringLiteral("PnNumSel"));
    PnSelec = new PanelProgres(m_central);
    PnSelec->setObjectName(QStringLiteral("PnSelec"));
}

// The order matters: the central surface is the parent of the bars and panels, configurarLlista
// needs the list made by construirBarres, and configurarTasques needs the checklist made by
// construirPanellLateral.
void Form2::construir()
{
    m_central = new Superficie(this);
    m_central->setObjectName(QStringLiteral("Superficie"));
    setCentralWidget(m_central);
    construirMenus();
    construirBarres();
    configurarLlista();
    construirPanellLateral();
    configurarTasques();
    construirEstat();

    // Design places (twips); the loading sizes the window and the widths.
    const int W = 12000;
    setTwips(PnBotons, 90, 0, W - 270, 435);
    setTwips(PnLocal, 90, 435, W - 270, 555);
    setTwips(FrNotes, 90, 990, W - 270, 2130);
    setTwips(PnNavegar, 120, 3135, W - 360, 372);
    setTwips(SgGim, 120, 3507, W - 360, 3000);
    setTwips(PnRot, 120, 6507, W - 360, 105);
    setTwips(SgRot, 120, 6612, W - 360, 1500);
    setTwips(PnClas, W - 4980, 3507, 4785, 3000);
    // The place is relative to FrNotes, the parent. With W = 12000, x is 9070, and 9070 + 2660 =
    // 11730 is just the width given to FrNotes, so the bar ends at its right edge.
    setTwips(TbXarxa, W - 270 - 2660, 0, 2660, 2130);
    setTwips(PnTotal, 90, 6000, 2325, 285);
    setTwips(PnOrdre, 2430, 6000, 3675, 285);
    setTwips(PnNumSel, 6120, 6000, 2145, 285);
    setTwips(PnSelec, 8280, 6000, W - 8280 - 180, 285);
    FrNotes->hide();
    PnNavegar->hide();
    PnSelec->setText(common::MissatgeOr(231, QStringLiteral("No hi ha cap valor seleccionat")));
}

// Returning true keeps the event from the widget it was meant for. The key and double-click
// branches stand aside while a cell is being edited, so that the editor gets its input.
bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    // Item views receive mouse events in their viewport, not in the view itself, so the viewport
    // is what is compared.
    if (LsTareas && watched == LsTareas->viewport() && event->type() == QEvent::MouseButtonPress)
        return tasquesPremut(static_cast<QMouseEvent *>(event));
    if (watched == SgGim && event->type() == QEvent::KeyPress && !editantLlista())
        return teclaLlista(static_cast<QKeyEvent *>(event));
    // A double-click opens a cell's editor only where the list's keys may edit.
    if (watched == SgGim->viewport() && event->type() == QEvent::MouseButtonDblClick && !editantLlista())
        return !editorPermes(SgGim->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()), true);
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i)
            if (watched == LbTancar[i]) {
                LbTancar_Click(i);
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Form2::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (m_carregat && !m_tancant) {
            // Coming back to the window (from a message box or another program) while an exercise
            // is being entered keeps the focus where the scorer left it: giving it to the bib box
            // would accept the half-typed exercise behind the judge's back.
            const bool enCurs = Variables.ExerciciModificat != 0;
            // A QPointer, because Form_Activate may delete the widget that had the focus; the
            // pointer then reads as null and no focus is given back.
            QPointer<QWidget> focus = focusWidget();
            // Raised only around Form_Activate, to tell it that the focus must not move. It goes
            // down again at once, so later calls behave as usual.
            m_mantenirFocus = enCurs;
            Form_Activate();
            m_mantenirFocus = false;
            if (enCurs && focus && focus->isVisible())
                focus->setFocus(Qt::ActiveWindowFocusReason);
        }
        break;
    case QEvent::WindowDeactivate:
        if (m_carregat && !m_tancant)
            Form_Deactivate();
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        // Once the window manager has framed the shown window, it is placed by its own frame.
        if (!m_ajustatAlMarc && !m_ajustPendent && !m_marcDesitjat.isNull()) {
            // Moving and resizing come in bursts, and this flag lets only one adjustment wait in
            // the queue. The queued call runs after the present event has been handled, and clears
            // the flag before it adjusts.
            m_ajustPendent = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_ajustPendent = false;
                    ajustarAlMarc();
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void Form2::closeEvent(QCloseEvent *event)
{
    // However the window is closed (its title bar, the main window, Exit by its shortcut), a mark
    // still being typed is read first and a waiting exercise accepted, as opening the File menu for
    // its Exit does: a close never drops what the scorer typed without a word. A mark the box refuses
    // keeps the window open with the focus in the box.
    if (!m_avortat && !m_tancant && MnuFitxerSortir->isEnabled()) {
        if (!m_desk->validarCaixaEnCurs()) {
            event->ignore();
            return;
        }
        acceptacioPendent();
    }
    // Runs after the typed mark and the waiting exercise are settled, and it can still refuse the
    // closing.
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- Geometry in twips -------------------------------------------------------------------

void Form2::setTwips(QWidget *w, int l, int t, int wd, int h)
{
    if (!w)
        return;
    // A negative width or height becomes 0, as can happen when a layout subtracts more than the
    // window has.
    const QRect r(l, t, std::max(0, wd), std::max(0, h));
    // The exact twips are kept beside the pixel geometry. setTop, setLeft, setWidth and setHeight
    // start from them, so repeated changes do not add up rounding errors.
    m_twips.insert(w, r);
    w->setGeometry(common::units::twipsToPixels(r));
    if (w == FrNotes || w == TbXarxa) {
        // The network toolbar stands on the marks strip's right edge; the desk's slot fills the rest.
        const QRect fr = m_twips.value(FrNotes);
        const QRect tb = m_twips.value(TbXarxa);
        // A hidden toolbar gives its room to the desk. With FrNotes 11730 wide and the toolbar
        // 2660, the slot is 11730 - 2660 - 60 = 9010 wide, or 11670 when the toolbar is hidden.
        const int tbWidth = TbXarxa->isHidden() ? 0 : tb.width();
        if (w == FrNotes && TbXarxa) {
            // A change of FrNotes moves the toolbar to the new right edge. The toolbar keeps its
            // width and takes the strip's whole height.
            const QRect placed(fr.width() - tb.width(), 0, tb.width(), fr.height());
            m_twips.insert(TbXarxa, placed);
            TbXarxa->setGeometry(common::units::twipsToPixels(placed));
        }
        if (m_slotNotes)
            m_slotNotes->setGeometry(common::units::twipsToPixels(QRect(30, 30, std::max(0, fr.width() - tbWidth - 60), std::max(0, fr.height() - 60))));
    }
}

// Changes one value and passes the other three back as they were stored, through setTwips, so the
// strip's toolbar and slot follow here too. The three setters below work the same way.
void Form2::setTop(QWidget *w, int v)
{
    const QRect r = m_twips.value(w);
    setTwips(w, r.x(), v, r.width(), r.height());
}

void Form2::setHeight(QWidget *w, int v)
{
    const QRect r = m_twips.value(w);
    setTwips(w, r.x(), r.y(), r.width(), v);
}

void Form2::setLeft(QWidget *w, int v)
{
    const QRect r = m_twips.value(w);
    setTwips(w, v, r.y(), r.width(), r.height());
}

void Form2::setWidth(QWidget *w, int v)
{
    const QRect r = m_twips.value(w);
    setTwips(w, r.x(), r.y(), v, r.height());
}

int Form2::alcadaFila() const
{
    // The height set for the list wins; while there is none, the header's pixel height is turned
    // into twips.
    return m_alcadaFila > 0 ? m_alcadaFila : pixelsToTwips(SgGim->verticalHeader()->defaultSectionSize());
}

void Form2::setAmpladaColumna(int c, int twips)
{
    if (c < 0 || c >= 13)
        return;
    // Stored before the column is resized. The resize signal compares the new size with the stored
    // width, and with the old value still there it would take this change for a drag by the user.
    m_ampladesColumnes[c] = twips;
    SgGim->setColumnWidth(c, ampladaMostrada(c));
}

int Form2::ampladaMostrada(int c) const
{
    // The stored width, or the header's own width when the stored one would clip its caption
    // (captions are longer in some languages); the stored width stays as it was.
    const int guardada = twipsToPixels(m_ampladesColumnes[c]);
    // A width of 0 stays 0, so the caption's size does not open a column that was closed.
    if (guardada <= 0 || SgGim->isColumnHidden(c))
        return guardada;
    return std::max(guardada, SgGim->horizontalHeader()->sectionSizeHint(c));
}

void Form2::aplicarAmpladesColumnes()
{
    for (int c = 0; c < 13; ++c)
        SgGim->setColumnWidth(c, ampladaMostrada(c));
}

void Form2::aplicarColumnesVisibles()
{
    // Columns 2-12 follow the list columns choice (keys ColCat ... ColTot; missing: the first four
    // hidden, the apparatus and the total shown); 13-17 are never shown.
    static const char *const claus[11] = {"ColCat", "ColDat", "ColClu", "ColGru", "ColCor", "ColAro",
                                          "ColPil", "ColMas", "ColCin", "ColMan", "ColTot"};
    for (int k = 0; k < 11; ++k) {
        const QString key = QString::fromLatin1(claus[k]);
        // Key k belongs to column k + 2: ColCat (0) is column 2 and ColTot (10) is column 12.
        // Columns 0 and 1 have no key and are not touched. A key that holds text without a number
        // reads as 0 and hides its column.
        const bool shown = profile::present(key) ? profile::valor(key) != 0 : k >= 4;
        SgGim->setColumnHidden(k + 2, !shown);
    }
    for (int c = 13; c < GimModel::NumColumnes; ++c)
        SgGim->setColumnHidden(c, true);
    // Done after the columns are shown or hidden, because ampladaMostrada widens a column to its
    // caption only when it is visible.
    aplicarAmpladesColumnes();
}

bool Form2::tabVisible(int i) const
{
    return PnClas->isTabVisible(i);
}

void Form2::setTabVisible(int i, bool visible)
{
    PnClas->setTabVisible(i, visible);
}

// An empty text means that the side panel is hidden, which a caller could not tell from tab 0 if a
// number were always given.
QString Form2::pnClasTabText() const
{
    if (PnClas->isHidden())
        return QString();
    return QString::number(PnClas->currentIndex());
}

bool Form2::botoXarxaVisible(const QString &key) const
{
    QToolButton *b = m_xarxaBotons.value(key);
    // isHidden looks at the button's own flag. isVisible would also be false whenever the strip or
    // the window around it is not shown.
    return b && !b->isHidden();
}

// ---- Captions ----------------------------------------------------------------------------

void Form2::aplicarCaptions(const Captions &c)
{
    setWindowTitle(c.titol);
    m_desk->applyCaptions(c.desk);
    AmpladaXarxa = c.ampladaXarxa;
    // Only buttons named in the captions change, and a key with no button is passed over.
    for (auto it = c.textsXarxa.cbegin(); it != c.textsXarxa.cend(); ++it)
        if (QAction *a = m_xarxa.value(it.key()))
            a->setText(it.value());
    for (auto it = c.menus.cbegin(); it != c.menus.cend(); ++it) {
        // The four top menus are QMenu objects with a title, so they are matched by name. The
        // other entries are actions and are found by their object name.
        const QString &name = it.key();
        if (name == QLatin1String("MnuFitxer"))
            MnuFitxer->setTitle(it.value());
        else if (name == QLatin1String("MnuEditar"))
            MnuEditar->setTitle(it.value());
        else if (name == QLatin1String("MnuOpcions"))
            MnuOpcions->setTitle(it.value());
        else if (name == QLatin1String("MnuBloc"))
            MnuBloc->setTitle(it.value());
        else if (QAction *a = findChild<QAction *>(name))
            a->setText(it.value());
    }
    for (int i = 0; i < 3; ++i)
        PnClas->setTabText(i, c.tabs[i]);
    for (int col = 0; col < 13; ++col)
        DtGim->setCaption(col, c.capcaleresLlista[col]);
    DtCate->setCaption(0, c.capcaleraSdCate);
    DtClub->setCaption(0, c.capcaleraSdClub);
    DtClub->setCaption(1, QString());
    DtGrup->setCaption(0, c.capcaleraSdGrup);
    // A picture button's text (read where the toolbar has no room for it) is its tool tip.
    for (int p = 1; p <= 34; ++p)
        if (QAction *a = m_manten.value(p); a && !c.tooltipsManten[p].isEmpty()) {
            a->setToolTip(c.tooltipsManten[p]);
            // Only picture buttons take the tip as their text. The sort buttons show their text on
            // the bar and get it from textsOrdre below.
            if (!a->icon().isNull())
                a->setText(sensePrimerAmpersand(c.tooltipsManten[p]));
        }
    for (int k = 1; k <= 6; ++k)
        if (QAction *a = m_manten.value(15 + k))
            a->setText(c.textsOrdre[k]);
}

// The caption names what the next click will do, not the present state, so Strings passes true
// while the marks strip is shown. Menu entry, tool tip and button text are set together and cannot
// drift apart.
void Form2::captioLlistat(bool maximitzar)
{
    const QString caption = maximitzar ? common::MissatgeOr(212, QStringLiteral("&Màximitzar Llistat"))
                                       : common::MissatgeOr(213, QStringLiteral("&Minimitzar Llistat"));
    MnuOpcionsLlistat->setText(caption);
    botoManten(11)->setToolTip(caption);
    botoManten(11)->setText(sensePrimerAmpersand(caption));
}

void Form2::Strings()
{
    // The main window's own captions are preferred when their hooks are there; otherwise messages
    // 4 and 6 are used.
    const QString fitxer = hooks().captioFitxerPrincipal ? hooks().captioFitxerPrincipal() : common::Missatge(4);
    const QString imprimir = hooks().captioImprimirPrincipal ? hooks().captioImprimirPrincipal() : common::Missatge(6);
    aplicarCaptions(calcularCaptions(st::Idioma, st::TitolCompeticio, fitxer, imprimir));
    // The list command offers what the layout shown allows, in the language, from the start.
    captioLlistat(!FrNotes->isHidden());
    // Comes last, since new texts can change the size the bars ask for.
    situarBarres();
}

// ---- Commands ----------------------------------------------------------------------------

bool Form2::acceptacioPendent()
{
    // Accepts only when an exercise has been changed and the desk allows button 7. The result
    // tells the caller whether an acceptance was run, and TbManten_ButtonClick then drops its own
    // command.
    if (Variables.ExerciciModificat == 1 && m_desk->acceptButtonEnabled(7)) {
        if (Variables.EstatPas == 1)
            Variables.EstatPas = 25;
        m_desk->AcceptarExercici();
        return true;
    }
    return false;
}

// Carries out a command by its name, whether it came from a menu or from the toolbar's table.
// Names without a branch of their own go on to the ordre hook, and with no hook they do nothing.
void Form2::executarOrdre(const QString &name)
{
    if (name == QLatin1String("MnuFitxerSortir")) {
        // Goes through closeEvent, so leaving by the menu gets the same checks as the title bar.
        close();
    } else if (name == QLatin1String("MnuEditarAfegir")) {
        MnuEditarAfegir_Click();
    } else if (name == QLatin1String("MnuEditarEsborrar")) {
        MnuEditarEsborrar_Click();
    } else if (name == QLatin1String("MnuBlocAfegir")) {
        MnuBlocAfegir_Click();
    } else if (name == QLatin1String("MnuEditarRenumerar")) {
        MnuEditarRenumerar_Click();
    } else if (name == QLatin1String("MnuOpcionsCol")) {
        MnuOpcionsCol_Click();
    } else if (name == QLatin1String("MnuOpcionsOcultar")) {
        MnuOpcionsOcultar_Click();
    } else if (name == QLatin1String("MnuOpcionsNum")) {
        // The menu's own check flip is undone: the toggle decides from the state before the click.
        MnuOpcionsNum->setChecked(!MnuOpcionsNum->isChecked());
        MnuOpcionsNum_Click();
    } else if (name == QLatin1String("MnuOpcionsClas")) {
        MnuOpcionsClas->setChecked(!MnuOpcionsClas->isChecked());
        MnuOpcionsClas_Click();
    } else if (name == QLatin1String("MnuOpcionsTasques")) {
        MnuOpcionsTasques->setChecked(!MnuOpcionsTasques->isChecked());
        MnuOpcionsTasques_Click();
    } else if (name == QLatin1String("MnuOpcionsEditor")) {
        MnuOpcionsEditor->setChecked(!MnuOpcionsEditor->isChecked());
        MnuOpcionsEditor_Click();
    } else if (name == QLatin1String("MnuOpcionsRot")) {
        MnuOpcionsRot->setChecked(!MnuOpcionsRot->isChecked());
        MnuOpcionsRot_Click();
    } else if (name == QLatin1String("MnuOpcionsLlistat")) {
        MnuOpcionsLlistat_Click();
    } else if (name.startsWith(QLatin1String("MnuOpcionsOrdre("))) {
        const int i = name.mid(16, 1).toInt();
        // The menu's own flip is undone and the toolbar button flipped in its place, since
        // TbManten_ButtonClick reads the sort state from the button. setChecked does not emit
        // triggered, so that method is called by hand and runs once.
        MnuOpcionsOrdre[i]->setChecked(!MnuOpcionsOrdre[i]->isChecked());
        if (QAction *b = m_manten.value(15 + i)) {
            b->setChecked(!b->isChecked());
            TbManten_ButtonClick(15 + i);
        }
    } else {
        // A recalculation still pending is done before the hook below opens or prints the running
        // order.
        if ((name == QLatin1String("MnuFitxerRotacio") || name == QLatin1String("MnuFitxerImprimir")) && OrdrePasPendent)
            RecalcularOrdredePas();
        if (name == QLatin1String("MnuFitxerVeri")) {
            // These methods toggle, so they are called only when the item is checked; otherwise
            // the check would open the panes instead of closing them.
            if (MnuOpcionsRot->isChecked())
                MnuOpcionsRot_Click();
            if (MnuOpcionsClas->isChecked())
                MnuOpcionsClas_Click();
            if (Variables.TipusTerminal == 3)
                TimerRefresh();
        }
        if (hooks().ordre)
            hooks().ordre(name);
    }
}

void Form2::mostrarNumSeleccio(int count)
{
    PnNumSel->setText(common::Missatge(226) + QString::number(count));
    // Code 0 means that there is no criterion. An unknown code gives a null pointer, and both
    // cases end as column -1 for the list.
    const ranking::ColumnaCriteri *c = st::ColumnaCriteri != 0 ? ranking::columnaPerCodi(st::ColumnaCriteri) : nullptr;
    // With a count of 0 an empty key list is passed, so marks from an earlier selection do not
    // stay in the list.
    DtGim->setSeleccio(count > 0 ? st::ClausSeleccio : QVector<qint64>(), c ? GimModel::columnaDeCamp(c->camp) : -1);
}

QString Form2::textCriteri() const
{
    static const char *const operadors[4] = {" = ", " <> ", " >= ", " <= "};
    const ranking::ColumnaCriteri *c = st::ColumnaCriteri != 0 ? ranking::columnaPerCodi(st::ColumnaCriteri) : nullptr;
    if (!c)
        return common::MissatgeOr(231, QStringLiteral("No hi ha cap valor seleccionat"));
    // An operator outside 0 to 3 is treated as 0, so the table is not read past its end. Operator
    // 2, for example, puts " >= " between the column's name and the value, of which at most 20
    // characters are shown.
    const int op = st::OperadorCriteri >= 0 && st::OperadorCriteri < 4 ? st::OperadorCriteri : 0;
    return ranking::nomColumnaCriteri(*c, st::Idioma) + QString::fromLatin1(operadors[op]) + st::TextCriteri.left(20);
}

void Form2::mostrarCriteri()
{
    PnSelec->setText(textCriteri());
    mostrarNumSeleccio(st::NumFilesSeleccio);
}

void Form2::MnuOpcionsLlistat_Click()
{
    if (QAction *b = m_manten.value(11)) {
        // setChecked does not run the button's click, and accioBoto11 works from the checked
        // state, so the flip has to come first.
        b->setChecked(!b->isChecked());
        accioBoto11();
    }
}

// A click passes two gates before its command: the mark being typed must be valid, and no exercise
// may be waiting. Either one ends the click, and a two-state button is then flipped back, since Qt
// had already changed it.
void Form2::TbManten_ButtonClick(int place)
{
    QAction *b = m_manten.value(place);
    repaint();
    if (!m_desk->validarCaixaEnCurs()) {
        // The mark being typed was refused: the button does nothing.
        if (b && b->isCheckable())
            b->setChecked(!b->isChecked());
        return;
    }
    if (acceptacioPendent()) {
        // The click accepted the waiting exercise; the button's own command does not run.
        if (b && b->isCheckable())
            b->setChecked(!b->isChecked());
        return;
    }
    // Places with a menu command of the same meaning are sent by name to executarOrdre, so both
    // ways run the same code. The places treated in the branches below are not in this table.
    static const QHash<int, QString> ordres = {
        {1, QStringLiteral("MnuEditarAfegir")},   {2, QStringLiteral("MnuEditarEditar")},
        {3, QStringLiteral("MnuEditarEsborrar")}, {5, QStringLiteral("MnuFitxerEntrena")},
        {6, QStringLiteral("MnuFitxerJutges")},   {7, QStringLiteral("MnuFitxerRotacio")},
        {8, QStringLiteral("MnuFitxerGrups")},    {9, QStringLiteral("MnuFitxerPenal")},
        {13, QStringLiteral("MnuOpcionsSeleccio")}, {14, QStringLiteral("MnuOpcionsCol")},
        {23, QStringLiteral("MnuBlocAfegir")},    {24, QStringLiteral("MnuBlocVisual")},
        {26, QStringLiteral("MnuFitxerImprimir")}, {29, QStringLiteral("MnuFitxerSortir")},
    };
    if (place == 11) {
        accioBoto11();
    } else if (place >= 16 && place <= 21) {
        // Sort keys: on when pressed, off when released.
        const QChar d = QChar(u'0' + (place - 15));
        // The shared text holds one digit for each active sort key, in the order they were
        // pressed: button 18 gives '3', and pressing 18 and then 16 leaves "31". Releasing 18 then
        // leaves "1".
        QString &codis = st::CodisOrdreGim;
        if (b->isChecked()) {
            // A key that is refused releases its button again and returns before the list is
            // sorted, with the codes unchanged.
            if (!llista::clauAcceptada(codis, d)) {
                b->setChecked(false);
                return;
            }
            if (!codis.contains(d))
                codis += d;
        } else {
            // Releasing the last key empties the text and also clears its menu entry.
            if (codis.size() <= 1) {
                codis.clear();
                MnuOpcionsOrdre[place - 15]->setChecked(false);
            } else {
                codis.remove(d);
            }
        }
        AplicarOrdreLlistat();
    } else if (place == 27) {
        MnuOpcionsTasques_Click();
    } else if (place == 34) {
        buscarGermans();
    } else if (ordres.contains(place)) {
        executarOrdre(ordres.value(place));
    }
}

// Pressed shows the marks strip and released gives the room to the list. The method reads the
// button's state and does not change it, so callers must set it first.
void Form2::accioBoto11()
{
    QAction *b = m_manten.value(11);
    if (b->isChecked()) {
        if (escriptoriPreparat())
            DistribuirFinestra();
        const QString bib = QString::number(DtGim->dorsal(SgGim->currentIndex().row()));
        const QString num = m_desk->numberText();
        // The desk and the list may have parted while the list was maximized. If the desk shows 12
        // and the list stands on 15, then 15 is put in the desk and looked up. An empty number box
        // is left alone, and so is a list without a current row.
        if (!num.isEmpty() && SgGim->currentIndex().isValid() && num != bib) {
            m_desk->setNumberText(bib);
            // Set before the look-up, so that the desk can find which column was asked for.
            Variables.ColumnaAparellDemanada = SgGim->currentIndex().column();
            m_desk->BtNum_Click();
        }
    } else {
        DistribuirFinestraLlistatMaximitzat();
    }
    EstatPosicioLlista = 3;
}

void Form2::buscarGermans()
{
    // The two sibling programs of the family, by window title and short names (Romance, English).
    struct Germa {
        const char *titol;
        const char *curt;
        const char *curtAngles;
    };
    static const Germa germans[2] = {{"Torvel GAF", "GAF", "WAG"}, {"Torvel GAM", "GAM", "MAG"}};
    for (int i = 0; i < 2; ++i) {
        QAction *a = m_go.value(i + 1);
        a->setText(QString::fromLatin1(st::Idioma == 3 ? germans[i].curtAngles : germans[i].curt) + QString(6, QLatin1Char(' ')));
        // Without the hook no window counts as found, and the button stays disabled.
        const bool exists = hooks().finestraExisteix && hooks().finestraExisteix(QString::fromLatin1(germans[i].titol));
        a->setEnabled(exists);
    }
    // The captions have just changed, so the bar takes the size it now asks for.
    TbGO->resize(TbGO->sizeHint());
}

bool Form2::franjaNotesVisible() const
{
    // Tests the strip's own hidden flag, so the answer is the same before the window itself is
    // shown.
    return FrNotes && !FrNotes->isHidden();
}

// Turns off the editing commands in the menus and on the toolbar, goes back to selecting one cell
// and closes the list's new row. m_edicioPermesa records the state; EditarMostrar is the
// counterpart and must cover the same actions.
void Form2::EditarOcultar()
{
    m_edicioPermesa = false;
    for (QAction *a : {MnuEditarAfegir, MnuEditarEditar, MnuEditarEsborrar, MnuEditarRenumerar, MnuBlocAfegir, MnuBlocVisual,
                       botoManten(1), botoManten(2), botoManten(3), botoManten(23), botoManten(24)})
        if (a)
            a->setEnabled(false);
    SgGim->setSelectionMode(QAbstractItemView::SingleSelection);
    DtGim->tancarFilaNova();
}

void Form2::EditarMostrar()
{
    m_edicioPermesa = true;
    for (QAction *a : {MnuEditarAfegir, MnuEditarEditar, MnuEditarEsborrar, MnuEditarRenumerar, MnuBlocAfegir, MnuBlocVisual,
                       botoManten(1), botoManten(2), botoManten(3), botoManten(23), botoManten(24)})
        if (a)
            a->setEnabled(true);
    // Several rows may be selected (the delete and withdrawal commands act on them).
    SgGim->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Runs after the loop has enabled everything, so that whatever it sets on these commands
    // stands.
    habilitarOrdresExternes();
}

// Drops the last four characters, taken to be the extension: "copa.mdb" becomes "copa CLON.mdb".
// The extension itself is not checked, and a path shorter than four characters leaves only the
// suffix.
QString Form2::nomFitxerClon(const QString &competitionPath)
{
    return competitionPath.left(std::max<qsizetype>(0, competitionPath.size() - 4)) + QStringLiteral(" CLON.mdb");
}

// Gives the full path with the spelling found on disk, or an empty text when there is no such file
// or no competition path.
QString Form2::fitxerClonExistent(const QString &competitionPath)
{
    if (competitionPath.isEmpty())
        return QString();
    // The name is looked up without regard to case (the mirror file may be spelled in any case).
    const QFileInfo fi(nomFitxerClon(competitionPath));
    const QString dir = fi.absolutePath();
    const QString found = common::Paths::findCaseInsensitive(dir, fi.fileName());
    return found.isEmpty() ? QString() : QDir(dir).filePath(found);
}

QString fitxerClonExistent(const QString &competitionPath)
{
    return Form2::fitxerClonExistent(competitionPath);
}

// Null while no competition window exists, so callers have to test it.
FinestraXarxa *finestraXarxa()
{
    return Form2::instance();
}

// ---- Opening -----------------------------------------------------------------------------

Form2 *openForm2(QWidget *mainWindow)
{
    // An existing window is only brought to the front; it is not loaded again.
    if (Form2 *f = Form2::instance()) {
        f->show();
        f->raise();
        f->activateWindow();
        return f;
    }
    installDefaultServices();
    auto *f = new Form2(mainWindow);
    // The window deletes itself when closed. After a failed Form_Load it has closed itself, so f
    // must not be used any more and null is returned.
    f->setAttribute(Qt::WA_DeleteOnClose);
    // Has to come before Form_Load, so that the loading meets the real desk and not the plain one.
    installDesk(*f);
    if (!f->Form_Load()) {
        // The loading was aborted: the window closed itself.
        return nullptr;
    }
    // Applied once the loading is done and before the window is first shown.
    aplicarNomesLectura(*f);
    f->show();
    // Top-level widgets usually get their window handle only when shown, which is why this follows
    // show. The link keeps this window above the main one although it has no Qt parent.
    if (mainWindow && mainWindow->windowHandle() && f->windowHandle())
        f->windowHandle()->setTransientParent(mainWindow->windowHandle());
    f->raise();
    f->activateWindow();
    return f;
}

}  // namespace competition_window
