/*
 * Builds the main window and keeps its menus, toolbar, ranking windows and captions in step with
 * the program-wide state. The constructor only creates the controls; carregar then fills the state
 * from the stored settings, and each later activation goes through activar, which closes leftover
 * windows, refreshes the commands and carries out a request left in Tag. Commands reach other
 * windows through hooks() and the ranking windows through rankingWindows(), so an unfilled entry
 * simply does nothing. ControlRegistresBtnMnuInsert is the central refresh: it reads the open
 * file, the query mode and the selection count and decides what is enabled. For the ranking
 * windows the menu item's check mark is the reference, and the toolbar button is made to follow
 * it.
 */
#include "common/ui/current.h"
#include "shell/ui/mdiform1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/apparatus.h"
#include "common/ui/dialogs.h"
#include "common/ui/disponibilitat.h"
#include "common/ui/pictureicons.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/traduccions.h"
#include "common/units.h"
#include "shell/ui/hooks.h"
#include "shell/ui/idioma.h"
#include "shell/ui/startup.h"
#include "shell/repair.h"
#include "shell/startup.h"
#include "store/database.h"
#include "store/recordset.h"
#include "shell/ui/text.h"

namespace shell {

namespace st = common::state;
using common::units::twipsToPixels;

namespace {

MDIForm1 *&current()
{
    // A function-local static, so the pointer exists before the first window does. The constructor
    // sets it and the destructor clears it; instance() returns null outside that span.
    static MDIForm1 *w = nullptr;
    return w;
}

// Runs a service of another part of the program; a failure of the service leaves the caller
// going on with its next step.
void run(const std::function<void()> &service)
{
    if (!service)
        return;
    // Stops exceptions derived from std::exception and drops them without telling the user; an
    // exception of another type still reaches the caller. A service that must report a failure has
    // to do it itself.
    try {
        service();
    } catch (const std::exception &) {
    }
}

// The menu items of the ranking windows, in window order 1-8, with their captions' codes.
struct RanquingItem {
    const char *name;
    int code;
    QKeySequence shortcut;
};
// Row w - 1 belongs to ranking window w, so the order must match FinestraRanquing: row 0 is window
// 1 and row 7 is window 8. Both crearMenus and MDIStrings index the table this way.
const RanquingItem RanquingItems[] = {
    {"MnuClassificacioTerra", 15, QKeySequence(Qt::CTRL | Qt::Key_T)},
    {"MnuClassificacioCaball", 836, QKeySequence(Qt::CTRL | Qt::Key_C)},
    {"MnuClassificacioAnelles", 837, QKeySequence(Qt::CTRL | Qt::Key_A)},
    {"MnuClassificacioSalt", 12, QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"MnuClassificacioParal", 13, QKeySequence(Qt::CTRL | Qt::Key_P)},
    {"MnuClassificacioBarra", 14, QKeySequence(Qt::CTRL | Qt::Key_B)},
    {"MnuClassificacioRanquin", 16, QKeySequence(Qt::CTRL | Qt::Key_I)},
    {"MnuClassificacioClubs", 17, QKeySequence(Qt::CTRL | Qt::Key_E)},
};

// Toolbar positions with a command and their tool tips' codes (0: none set).
struct BotoItem {
    int posicio;
    int code;
};
// Keep the positions ascending. crearBarra walks them with a counter and puts a separator in each
// gap: after 3 comes 5, so position 4 becomes a separator, and after 12 comes 14, so 13 does.
const BotoItem Botons[] = {{1, 1},   {2, 2},    {3, 3},   {5, 20},  {7, 15},  {8, 836}, {9, 837},
                           {10, 12}, {11, 13},  {12, 14}, {14, 16}, {15, 17}, {17, 18}, {19, 25},
                           {20, 6},  {21, 0},   {23, 7}};

QString catala(int code)
{
    // The menus are built before carregar has set the program's language, so the captions start
    // with language 1 and MDIStrings replaces them later. A missing text gives an empty caption
    // instead of an exception leaving the constructor.
    try {
        return common::Missatge(code, 1);
    } catch (const common::MissingText &) {
        return QString();
    }
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent)
{
    current() = this;
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Torvel RG"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pnBar = new QWidget(central);
    m_pnBar->setObjectName(QStringLiteral("PnBar"));
    m_pnBar->setFixedHeight(twipsToPixels(435));
    layout->addWidget(m_pnBar);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);
    // The background picture follows the size of the client area.
    m_mdi->viewport()->installEventFilter(this);

    // The order matters: lligarOrdresPendents finds the actions by object name and the buttons by
    // position, so menus and toolbar must exist first, and actualitzarMenuRecents needs the
    // recent-file items and their separator from crearMenus.
    crearMenus();
    crearBarra();
    lligarOrdresPendents();
    actualitzarMenuRecents();
    dibuixarFons();
}

// Commands whose windows this build may not hold yet stay disabled until their hook is filled (or
// ranking windows are installed): they never look usable and then do nothing.
void MDIForm1::lligarOrdresPendents()
{
    // Ties a menu item and its toolbar button to one condition. A position of 0 means the command
    // has no button, as for MnuEditarTitol, and a null name would skip the menu half.
    auto lligar = [this](const char *accio, int posicio, const std::function<bool()> &disponible) {
        if (accio)
            common::lligarDisponibilitat(findChild<QAction *>(QString::fromLatin1(accio)), disponible);
        if (posicio)
            common::lligarDisponibilitat(boto(posicio), disponible);
    };
    lligar("MnuFitxerFitxer", 3, [] { return bool(hooks().mostrarRegistre); });
    lligar("MnuFitxerCrear", 1, [] { return bool(hooks().mostrarNovaCompeticio); });
    lligar("MnuFitxerImprimir", 20, [] { return bool(hooks().mostrarImpressio); });
    lligar("MnuFitxerExportar", 21, [] { return bool(hooks().mostrarExportacio); });
    lligar("MnuEditarDades", 5, [] { return bool(hooks().mostrarCompeticio); });
    // The competition details edit the open file: not for a file opened read-only.
    lligar("MnuEditarTitol", 0, [] { return hooks().mostrarDadesCompeticio && !st::NomesLectura; });
    // A QMenu does not show its actions' tool tips by default. ControlRegistresBtnMnuInsert puts
    // the reason for a disabled details command in such a tool tip when the file is read-only.
    m_mnuEditar->setToolTipsVisible(true);
    lligar("MnuClassificacioConsul", 17, [] { return bool(hooks().mostrarConsulta); });
    const std::function<bool()> ranquing = [] { return rankingWindowsInstalled(); };
    for (int w = 1; w <= 8; ++w) {
        common::lligarDisponibilitat(accioRanquing(w), ranquing);
        common::lligarDisponibilitat(boto(posicioBoto(w)), ranquing);
    }
    lligar("MnuOpcionsClassi", 19, ranquing);
}

MDIForm1::~MDIForm1()
{
    // Compared first, so that destroying an older window does not clear the pointer to a newer
    // one.
    if (current() == this)
        current() = nullptr;
}

MDIForm1 *MDIForm1::instance()
{
    return current();
}

void MDIForm1::crearMenus()
{
    // The object name given here is the key by which the rest of the class finds the action:
    // lligarOrdresPendents, MDIStrings, ControlRegistresBtnMnuInsert, ActivarMenus and
    // DesactivarMenus all use it. Several of them use the result without a null test, so a name
    // changed here must be changed there too.
    auto action = [this](QMenu *menu, const char *name, int code, const QKeySequence &shortcut = {}) {
        auto *a = new QAction(catala(code), this);
        a->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) {
            a->setShortcut(shortcut);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        menu->addAction(a);
        return a;
    };
    auto separator = [this](QMenu *menu, const char *name) {
        QAction *s = menu->addSeparator();
        s->setObjectName(QString::fromLatin1(name));
        s->setParent(this);
        return s;
    };

    m_mnuFitxer = menuBar()->addMenu(catala(4));
    m_mnuFitxer->setObjectName(QStringLiteral("MnuFitxer"));
    connect(action(m_mnuFitxer, "MnuFitxerCrear", 1), &QAction::triggered, this, &MDIForm1::ordreNovaCompeticio);
    connect(action(m_mnuFitxer, "MnuFitxerObrir", 2), &QAction::triggered, this, &MDIForm1::ordreObrir);
    connect(action(m_mnuFitxer, "MnuFitxerFitxer", 3), &QAction::triggered, this, &MDIForm1::ordreLlistatsGenerals);
    separator(m_mnuFitxer, "Sep1");
    connect(action(m_mnuFitxer, "MnuFitxerPrefe", 5), &QAction::triggered, this, &MDIForm1::ordrePreferencies);
    connect(action(m_mnuFitxer, "MnuFitxerImprimir", 6), &QAction::triggered, this, &MDIForm1::ordreImprimir);
    QAction *exportar = action(m_mnuFitxer, "MnuFitxerExportar", 466);
    // The ampersand makes the first letter of the caption its keyboard mnemonic. MDIStrings adds
    // it again when it replaces the text.
    exportar->setText(QLatin1Char('&') + catala(466));
    connect(exportar, &QAction::triggered, this, &MDIForm1::ordreExportar);
    m_sep2 = separator(m_mnuFitxer, "sep2");
    // The recent-file items are created once, without text, and reused afterwards:
    // actualitzarMenuRecents only changes their text and visibility. Each lambda copies k, so an
    // item keeps opening the list entry with its own index.
    for (int k = 0; k < RecentFiles::MaxEntries; ++k) {
        auto *a = new QAction(this);
        a->setObjectName(QStringLiteral("MnuFitxerInsert%1").arg(k));
        m_mnuFitxer->addAction(a);
        connect(a, &QAction::triggered, this, [this, k] { obrirFitxerRecent(k); });
        m_mnuFitxerInsert << a;
    }
    m_sep3 = separator(m_mnuFitxer, "sep3");
    connect(action(m_mnuFitxer, "MnuFitxerSortir", 7), &QAction::triggered, this, &QWidget::close);

    m_mnuEditar = menuBar()->addMenu(catala(19));
    m_mnuEditar->setObjectName(QStringLiteral("MnuEditar"));
    connect(action(m_mnuEditar, "MnuEditarDades", 20, QKeySequence(Qt::Key_F8)), &QAction::triggered, this,
            &MDIForm1::ordreCompeticio);
    connect(action(m_mnuEditar, "MnuEditarTitol", 21), &QAction::triggered, this, &MDIForm1::ordreDadesCompeticio);

    m_mnuResultat = menuBar()->addMenu(catala(11));
    m_mnuResultat->setObjectName(QStringLiteral("MnuResultat"));
    // Nine places for eight windows, so that the window number is the index; place 0 stays null
    // and accioRanquing does not hand it out.
    m_mnuRanquing.resize(9);
    for (int w = 1; w <= 8; ++w) {
        const RanquingItem &item = RanquingItems[w - 1];
        if (w == RanquingIndividual)
            separator(m_mnuResultat, "sep4");
        QAction *a = action(m_mnuResultat, item.name, item.code, item.shortcut);
        a->setCheckable(true);
        // The item's check mark tells whether its window is wanted open; choosing the item
        // presses or releases the window's button instead of toggling the mark itself.
        connect(a, &QAction::triggered, this, [this, a, w](bool checked) {
            // Qt has already flipped the mark when triggered arrives. For a closed window, checked
            // is true, the mark goes back to false, and menuRanquing leads to botoRanquing, which
            // sees false, sets it to true and opens the window. Without this line botoRanquing
            // would see true and close instead. setChecked does not emit triggered, so nothing
            // loops.
            a->setChecked(!checked);
            menuRanquing(w);
        });
        m_mnuRanquing[w] = a;
    }
    separator(m_mnuResultat, "Sep5");
    connect(action(m_mnuResultat, "MnuClassificacioConsul", 18), &QAction::triggered, this, &MDIForm1::ordreConsultes);

    m_mnuOpcions = menuBar()->addMenu(catala(22));
    m_mnuOpcions->setObjectName(QStringLiteral("MnuOpcions"));
    connect(action(m_mnuOpcions, "MnuOpcionsCascada", 23, QKeySequence(Qt::Key_F5)), &QAction::triggered, this,
            &MDIForm1::ordreCascada);
    connect(action(m_mnuOpcions, "MnuOpcionsIcono", 24, QKeySequence(Qt::Key_F6)), &QAction::triggered, this,
            &MDIForm1::ordreOrganitzarIcones);
    separator(m_mnuOpcions, "Sep6");
    connect(action(m_mnuOpcions, "MnuOpcionsClassi", 25, QKeySequence(Qt::Key_F4)), &QAction::triggered, this,
            &MDIForm1::ordreOpcionsClassificacio);
}

void MDIForm1::crearBarra()
{
    m_tbGim = new QToolBar(m_pnBar);
    m_tbGim->setObjectName(QStringLiteral("TbGim"));
    m_tbGim->setIconSize(QSize(24, 24));
    m_tbGim->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Indexed by toolbar position, 1 to 23. Index 0 and the separator positions stay null, and
    // boto() returns that null to its caller.
    m_botons.fill(nullptr, 24);
    int next = 0;
    for (const BotoItem &b : Botons) {
        while (++next < b.posicio)
            m_tbGim->addSeparator();
        auto *button = new QToolButton(m_tbGim);
        button->setObjectName(QStringLiteral("TbGim_%1").arg(b.posicio));
        button->setIcon(ImMDI(b.posicio));
        button->setAutoRaise(true);
        if (b.code)
            button->setToolTip(catala(b.code));
        m_tbGim->addWidget(button);
        m_botons[b.posicio] = button;
    }
    // Only for positions listed in Botons; another position has no button to connect.
    auto onClick = [this](int posicio, const std::function<void()> &f) {
        connect(m_botons[posicio], &QToolButton::clicked, this, f);
    };
    onClick(1, [this] { ordreNovaCompeticio(); });
    onClick(2, [this] { ordreObrir(); });
    onClick(3, [this] { ordreLlistatsGenerals(); });
    onClick(5, [this] { ordreCompeticio(); });
    for (int w = 1; w <= 8; ++w) {
        QToolButton *b = m_botons[posicioBoto(w)];
        // A click flips the button's own checked state before botoRanquing runs. That state is not
        // consulted there: the menu item decides, and the button is set from it at the end.
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, w] { botoRanquing(w); });
    }
    onClick(17, [this] { ordreConsultes(); });
    onClick(19, [this] { ordreOpcionsClassificacio(); });
    onClick(20, [this] { ordreImprimir(); });
    onClick(21, [this] { ordreExportar(); });
    onClick(23, [this] { close(); });
    m_tbGim->adjustSize();

    m_tbClas = new QToolBar(m_pnBar);
    m_tbClas->setObjectName(QStringLiteral("TbClas"));
    m_tbClasBoto = new QToolButton(m_tbClas);
    m_tbClasBoto->setObjectName(QStringLiteral("TbClas_1"));
    m_tbClasBoto->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tbClasBoto->setText(QStringLiteral("      INDIVIDUAL"));
    m_tbClas->addWidget(m_tbClasBoto);
    connect(m_tbClasBoto, &QToolButton::clicked, this, &MDIForm1::clicTbClas);
    m_tbClas->adjustSize();

    m_cbCateg = new QComboBox(m_pnBar);
    m_cbCateg->setObjectName(QStringLiteral("CbCateg"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    m_cbCateg->setFont(f);
    // Together with the size policy on the next line this fixes the width hint at about 24
    // characters, whatever the entries are, so long category names do not move the bar's layout
    // when the list is filled.
    m_cbCateg->setMinimumContentsLength(24);
    m_cbCateg->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbCateg->setEnabled(false);
    m_cbCateg->adjustSize();
    // The activated signal comes from a choice by the user, not from an index set by code, so
    // filling the list does not run this handler by itself.
    connect(m_cbCateg, &QComboBox::activated, this, [this](int) { clicSelectorCategoria(); });
    distribuirBarra();
}

QToolButton *MDIForm1::boto(int posicio) const
{
    return (posicio >= 1 && posicio < m_botons.size()) ? m_botons.at(posicio) : nullptr;
}

QString MDIForm1::captioFitxer() const
{
    return m_mnuFitxer->title();
}

QString MDIForm1::captioImprimir() const
{
    const auto *a = findChild<QAction *>(QStringLiteral("MnuFitxerImprimir"));
    return a ? a->text() : QString();
}

QAction *MDIForm1::accioRanquing(int finestra) const
{
    return (finestra >= 1 && finestra <= 8) ? m_mnuRanquing.at(finestra) : nullptr;
}

int MDIForm1::posicioBoto(int finestra)
{
    // Windows 1 to 6 sit at positions 7 to 12, window 7 at 14 and window 8 at 15. Position 13 is
    // the separator between the two groups. Any other number also gives 15, so callers must pass a
    // window number from 1 to 8.
    if (esFinestraAparell(finestra))
        return 6 + finestra;
    return finestra == RanquingIndividual ? 14 : 15;
}

QIcon MDIForm1::ImMDI(int posicio) const
{
    // Positions 7 to 12 are the apparatus buttons, so taking 6 off gives the apparatus number, the
    // reverse of posicioBoto.
    if (posicio >= 7 && posicio <= 12)
        return common::apparatusIcon(posicio - 6);
    switch (posicio) {
    case 1: return common::pictureIcon(QStringLiteral("new"));
    case 2: return common::pictureIcon(QStringLiteral("open"));
    case 3: return common::pictureIcon(QStringLiteral("registry"));
    case 5: return common::pictureIcon(QStringLiteral("organiser"));
    case 14: return common::pictureIcon(QStringLiteral("rank-individual"));
    case 15: return common::pictureIcon(QStringLiteral("rank-team"));
    case 17: return common::pictureIcon(QStringLiteral("queries"));
    case 19: return common::pictureIcon(QStringLiteral("rank-options"));
    case 20: return common::pictureIcon(QStringLiteral("print"));
    case 21: return common::pictureIcon(QStringLiteral("export"));
    case 23: return common::pictureIcon(QStringLiteral("exit"));
    default: return QIcon();
    }
}

QIcon MDIForm1::ImIcon(int index) const
{
    // Images 1-4, 8 and 9 are the apparatus 1-6; 5 and 6 the registry rows being dragged, and
    // over the registry's toolbar.
    static const int aparells[10] = {0, 1, 2, 3, 4, 0, 0, 0, 5, 6};
    if (index < 1 || index > 9)
        return QIcon();
    // A zero in the table means the image is not an apparatus. Index 8 gives apparatus 5 and 9
    // gives 6, while 5 and 6 go on to the drag pictures and 7 ends as an empty icon.
    if (aparells[index]) {
        const QPixmap pm = common::apparatusPixmap(aparells[index]);
        return pm.isNull() ? QIcon() : QIcon(pm);
    }
    if (index == 5)
        return common::pictureIcon(QStringLiteral("drag-rows"));
    if (index == 6)
        return common::pictureIcon(QStringLiteral("drag-drop"));
    return QIcon();
}

// ---------------------------------------------------------------------------------------------
// Layout and background

void MDIForm1::distribuirBarra()
{
    if (!m_pnBar)
        return;
    // Before the first layout the panel may have no width yet; the window's own width then stands
    // in for it.
    const int width = m_pnBar->width() > 0 ? m_pnBar->width() : this->width();
    const int height = m_pnBar->height();
    const QSize gim = m_tbGim->sizeHint();
    const QSize clas = m_tbClas->sizeHint();
    const QSize cb = m_cbCateg->sizeHint();
    m_tbGim->setGeometry(0, 0, gim.width(), qMin(height, gim.height()));
    m_tbClas->resize(clas.width(), qMin(height, clas.height()));
    m_cbCateg->resize(cb);
    // Centred vertically, but not above the panel's top edge when the control is taller than the
    // panel.
    const int clasTop = qMax(0, (height - m_tbClas->height()) / 2);
    const int cbTop = qMax(0, (height - cb.height()) / 2);
    // When everything fits, the selector is set 400 twips from the right edge with the switch 120
    // twips to its left. The test adds the three widths and 100 + 120 + 400 = 620 twips of gaps.
    // In a narrower window both controls follow the toolbar from the left instead, and may run
    // past the right edge.
    if (width > gim.width() + twipsToPixels(100) + clas.width() + twipsToPixels(120) + cb.width() + twipsToPixels(400)) {
        const int cbLeft = width - twipsToPixels(400) - cb.width();
        m_cbCateg->move(cbLeft, cbTop);
        m_tbClas->move(cbLeft - twipsToPixels(120) - clas.width(), clasTop);
    } else {
        m_tbClas->move(gim.width() + twipsToPixels(100), clasTop);
        m_cbCateg->move(m_tbClas->x() + clas.width() + twipsToPixels(200), cbTop);
    }
}

void MDIForm1::dibuixarFons()
{
    // The client area in the application-workspace colour with the program's picture centred.
    const QSize area = m_mdi->viewport()->size();
    // An empty area would give a null pixmap, on which a painter cannot work.
    if (area.isEmpty())
        return;
    QPixmap pm(area);
    const QColor workspace = common::units::vbColorToQColor(common::units::systemColor(common::units::AppWorkspace));
    pm.fill(workspace);
    QPainter p(&pm);
    QFont f = font();
    // An eighth of the width, held between 24 and 96 pixels: a width of 400 gives 50, 160 gives 24
    // instead of 20, and 1000 gives 96 instead of 125.
    f.setPixelSize(qMax(24, qMin(area.width() / 8, 96)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(workspace.lighter(125));
    p.drawText(QRect(QPoint(0, 0), area), Qt::AlignCenter, QStringLiteral("Torvel RG"));
    // The painter must let go of the pixmap before the brush takes it.
    p.end();
    m_mdi->setBackground(QBrush(pm));
}

void MDIForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    distribuirBarra();
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches the viewport's resizes and passes the event on, so the MDI area still handles
    // it. A minimised window skips the redraw.
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize && !isMinimized())
        dibuixarFons();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Load

void MDIForm1::carregar()
{
    const ValorsInici inici = llegirValorsInici();
    // 1. The user's clock: 12 hours when the locale's time format shows a morning/afternoon mark.
    st::Format12Hores = inici.format12Hores;
    // 3. Passwords and the window's starting values.
    st::Contrasenya = inici.contrasenya;
    st::ContrasenyaCompeticio = st::Contrasenya;
    // The value 1 marks that the first activation is still to come: activar runs its one-time
    // steps while it holds, and primeraActivacio sets 0 when they are done. ordreLlistatsGenerals
    // uses 2 for the registry.
    VincDeFormLoad = 1;
    RefrescarLlistats = 0;
    st::ModeCopia = 0;
    // 4. Sort keys of the competition window's list.
    st::CodisOrdreGim = inici.codisOrdreGim;
    // 5. Language: preset and stored at the first start, then the options dialog in its first-run
    // form.
    st::Idioma = inici.idioma;
    // A language preset other than the stock formats' one switches them, as any later switch does.
    if (inici.primeraVegada && inici.idiomaFormats >= 1 && inici.idiomaFormats <= 4 &&
        inici.idiomaFormats != inici.idioma) {
        // A switch that fails leaves the files, the setting and so the program in the formats'
        // language.
        st::Idioma = idioma::canviarIdioma(inici.idiomaFormats, inici.idioma).ok ? inici.idioma : inici.idiomaFormats;
    }
    // Needed even after a successful switch has applied the translations, because the other two
    // paths have not: no switch at all, or a failed one. With formats in language 1 and a preset
    // of 2, success leaves Idioma at 2 and failure at 1.
    common::aplicarTraduccionsQt(st::Idioma);
    // Runs before MDIStrings, so the captions are set in the language in force after the dialog
    // closes. The hook is tested here because the lambda given to run is never empty.
    if (inici.primeraVegada && hooks().mostrarPreferencies)
        run([] { hooks().mostrarPreferencies(true); });
    // 6. Starting folders of the open and save dialogs.
    CarpetaCDDesar = carpetaInicial(QStringLiteral("Competicio"));
    CarpetaCdGuardar = carpetaInicial(QStringLiteral("Consulta"));
    // 7. The base selection.
    st::FiltreSeleccio = common::FiltreSeleccio::base();
    // 8. Captions.
    MDIStrings();
    // 9. Schema upgrade of the program's own databases (no file is open yet).
    if (st::NomBaseDades.isEmpty())
        run(hooks().actualitzarVersio);
    // 10. Recent files, once a repair a stopped run left under way is finished.
    for (const RecuperacioReparacio &r : recuperarReparacionsPendents())
        avisarRecuperacio(r);
    // Loaded only after the pending repairs above have been finished and reported. The menu is
    // then filled from the list, and the last call puts title and commands into the state for the
    // file, or lack of one, found in NomBaseDades.
    m_recents.load();
    actualitzarMenuRecents();
    ControlRegistresBtnMnuInsert();
}

// ---------------------------------------------------------------------------------------------
// Activation

void MDIForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        // Coming back from another program is not an activation of the program's own windows.
        if (m_desDeFora && VincDeFormLoad != 1) {
            // The mark is used up by one return to the program. The first activation is excepted
            // by the test above: while VincDeFormLoad is 1, activar must run even if the program
            // was in the background meanwhile.
            m_desDeFora = false;
            return;
        }
        m_desDeFora = false;
        // Put off until the activation event has been handled, since activar closes and opens
        // windows. By then the window may have lost the focus again or been closed, so both are
        // checked once more.
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow() && !m_tancat)
                activar();
        });
    } else {
        // During the event Qt may not yet know which window comes next. Asked afterwards, a null
        // active window means that the focus left the whole program, not that it moved to one of
        // its own windows.
        QTimer::singleShot(0, this, [this] {
            if (!QApplication::activeWindow())
                m_desDeFora = true;
        });
    }
}

void MDIForm1::activar()
{
    if (m_activant)
        return;
    // Closing windows below, or showing a dialog in primeraActivacio, can activate this window
    // again; the flag makes such a nested call return at once. Each way out of the method has to
    // clear it.
    m_activant = true;
    // 1. The competition window, the wizard and the query window close unless the competition
    // window is the active one.
    Hooks &h = hooks();
    QWidget *active = QApplication::activeWindow();
    if (!h.form2 || active != h.form2.data()) {
        for (QPointer<QWidget> *w : {&h.form2, &h.form5, &h.consulta})
            if (*w)
                (*w)->close();
    }
    // Override cursors are stacked, so this one needs exactly one restore on each path: one before
    // the request is carried out and one before the first activation's steps, so that no window
    // opens under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // 2. Caption, commands and ranking windows.
    ControlRegistresBtnMnuInsert();
    if (VincDeFormLoad != 1) {
        // 3. A request left by another window.
        const QString request = Tag;
        // Taken out of Tag and the flag cleared before the command runs. The command may show a
        // window whose closing activates this one again: that activation must be able to run in
        // full, and must not find the same request a second time.
        Tag.clear();
        QApplication::restoreOverrideCursor();
        m_activant = false;
        if (request == QLatin1String("10"))
            ordreCompeticio();
        else if (request == QLatin1String("11"))
            ordreLlistatsGenerals();
        return;
    }
    QApplication::restoreOverrideCursor();
    // 4. The first activation's one-time steps (once, also when one of their windows closes and
    // activates this window again).
    if (!m_primeraEnCurs) {
        // Set before the steps and not cleared here, so they are not started twice. The activation
        // that runs them does not look at Tag; a request waiting there is left for a later one.
        m_primeraEnCurs = true;
        primeraActivacio();
    }
    m_activant = false;
}

void MDIForm1::primeraActivacio()
{
    if (common::Settings::readInt(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar")) == 1) {
        const QString question = text(791) + QLatin1Char('\t') + QStringLiteral("\n\n") + text(792);
        const auto answer = common::Dialogs::message(this, QMessageBox::Information, QStringLiteral("Control"), question,
                                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        // Any answer but OK, including closing the box, writes the three settings back to 0, 0 and
        // 1, so the question does not return at the next start. OK leaves them as they are.
        if (answer != QMessageBox::Ok) {
            common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), QStringLiteral("0"));
            common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("PasarOrdrePas"), QStringLiteral("0"));
            common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), QStringLiteral("1"));
        }
    }
    // Lets the main window paint itself and handles waiting events before the profile window may
    // appear. An activation delivered here returns at once, because m_activant is still set.
    QCoreApplication::processEvents();
    if (perfilOrganitzacioIncomplet())
        run(hooks().mostrarMeuEquip);
    // Set last: until now changeEvent and activar treat the window as not yet activated. From here
    // on activations follow the request path.
    VincDeFormLoad = 0;
}

// ---------------------------------------------------------------------------------------------
// Closing

void MDIForm1::tancar()
{
    common::Settings::write(QStringLiteral("ProvisionalPath"), QStringLiteral("Competicio"), QString());
    common::Settings::write(QStringLiteral("ProvisionalPath"), QStringLiteral("Consulta"), QString());
    // Only the number that leadingNumber finds in the sort codes is stored, as a whole number; the
    // rest of the string is not.
    common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Ordre"),
                            QString::number(static_cast<qlonglong>(common::Settings::leadingNumber(st::CodisOrdreGim))));
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    // A close after the first is accepted without saving or closing anything again.
    if (m_tancat) {
        event->accept();
        return;
    }
    // Set before the other windows are closed, since their closing can activate this window and
    // queue activar; the queued call checks this flag and does nothing.
    m_tancat = true;
    tancar();
    // Every window of the program closes with the main window.
    Hooks &h = hooks();
    for (QPointer<QWidget> *w : {&h.form2, &h.form5, &h.consulta})
        if (*w)
            (*w)->close();
    m_mdi->closeAllSubWindows();
    event->accept();
    // Emitted last, when the settings are written and the other windows have been asked to close.
    emit tancat();
}

// ---------------------------------------------------------------------------------------------
// Windows of the Classification menu

void MDIForm1::TancarFormularis()
{
    RankingWindows &rw = rankingWindows();
    // The team ranking goes first and the individual one last, with the apparatus windows between
    // them. The options window follows after the rankings.
    const int order[] = {RanquingEquips, 1, 2, 3, 4, 5, 6, RanquingIndividual};
    for (int w : order)
        if (rw.isOpen(w))
            rw.close(w);
    if (rw.optionsOpen())
        rw.closeOptions();
}

void MDIForm1::finestraRanquingTancada(int finestra)
{
    // Called by a ranking window that closes, whatever closed it. It only clears the marks;
    // setChecked emits neither clicked nor triggered, so this does not lead back into
    // botoRanquing.
    if (QToolButton *b = boto(posicioBoto(finestra)))
        b->setChecked(false);
    if (QAction *a = accioRanquing(finestra))
        a->setChecked(false);
}

void MDIForm1::botoRanquing(int finestra)
{
    QAction *item = accioRanquing(finestra);
    if (!item)
        return;
    RankingWindows &rw = rankingWindows();
    // The menu item's mark tells whether the window is wanted, so this toggles on it and not on
    // the button. The mark is changed before close or open is called; a window that reports its
    // closing during the call then finds the marks as expected.
    if (item->isChecked()) {
        item->setChecked(false);
        rw.close(finestra);
    } else {
        item->setChecked(true);
        // Must be set before open, because an apparatus window takes its apparatus from
        // AparellActual.
        if (esFinestraAparell(finestra))
            st::AparellActual = finestra;
        rw.open(finestra);
    }
    // Read again from the item instead of assumed: a window that closed itself while opening has
    // cleared the mark, and the button must then be released too.
    boto(posicioBoto(finestra))->setChecked(item->isChecked());
}

void MDIForm1::menuRanquing(int finestra)
{
    QAction *item = accioRanquing(finestra);
    QToolButton *b = boto(posicioBoto(finestra));
    if (!item || !b || !item->isEnabled())
        return;
    // Puts the button in the state a click on it would have given, then follows the same path as
    // the click. A disabled item has been turned away above.
    b->setChecked(!item->isChecked());
    botoRanquing(finestra);
}

void MDIForm1::alliberarBoto(int finestra)
{
    QToolButton *b = boto(posicioBoto(finestra));
    // Relies on button and menu item being in step: botoRanquing goes by the item's mark, so a
    // pressed button with a checked item leads to closing the window.
    if (b && b->isChecked()) {
        b->setChecked(false);
        botoRanquing(finestra);
    }
}

void MDIForm1::setRanquingActiu(int finestra, bool enabled)
{
    accioRanquing(finestra)->setEnabled(enabled);
    boto(posicioBoto(finestra))->setEnabled(enabled);
    // Disabling also closes an open window. This works after the item is disabled because
    // alliberarBoto goes through botoRanquing, which does not test whether the item is enabled as
    // menuRanquing does.
    if (!enabled)
        alliberarBoto(finestra);
}

void MDIForm1::refrescarFinestresRanquing(bool ambImatges)
{
    RankingWindows &rw = rankingWindows();
    // A copy of the list, since refresh and close may change which windows are open; hence also
    // the isOpen test at the start of each pass.
    const QList<int> open = rw.openWindows();
    for (int w : open) {
        if (!rw.isOpen(w))
            continue;
        // RefrescarLlistats 1 reloads all the ranking windows and 2 only the team ranking. With 2
        // and windows 3, 7 and 8 open, only 8 is reloaded, yet AparellActual still becomes 3,
        // because it is set before the apparatus window is skipped.
        const bool all = RefrescarLlistats == 1;
        if (esFinestraAparell(w)) {
            st::AparellActual = w;
            if (!all)
                continue;
        } else if (w == RanquingIndividual) {
            if (!all)
                continue;
        } else if (w == RanquingEquips) {
            if (RefrescarLlistats != 1 && RefrescarLlistats != 2)
                continue;
        } else {
            continue;
        }
        // A window whose item is no longer checked is not wanted open, so it is closed instead of
        // reloaded.
        if (accioRanquing(w)->isChecked())
            rw.refresh(w, ambImatges);
        else
            rw.close(w);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

void MDIForm1::ordreNovaCompeticio()
{
    run(hooks().mostrarNovaCompeticio);
}

void MDIForm1::ordreObrir()
{
    OBRIRCOMPETICIO(CallerObrir::OrdreObrir);
}

void MDIForm1::ordreLlistatsGenerals()
{
    // Must come before the print pictures are loaded, as that service runs while the value is 2
    // and puts it back to 0. If the entry is empty the 2 stays, which activar treats like 0
    // because it only tests for 1.
    VincDeFormLoad = 2;
    run(hooks().carregarImatgesImpressio);
    run(hooks().mostrarRegistre);
}

void MDIForm1::ordrePreferencies()
{
    // The ranking windows are closed before the options dialog opens, as they are for the export
    // and query commands, so none stays open behind it.
    TancarFormularis();
    if (hooks().mostrarPreferencies)
        run([] { hooks().mostrarPreferencies(false); });
}

void MDIForm1::ordreImprimir()
{
    run(hooks().mostrarImpressio);
}

void MDIForm1::ordreExportar()
{
    TancarFormularis();
    run(hooks().mostrarExportacio);
}

void MDIForm1::ordreCompeticio()
{
    run(hooks().mostrarCompeticio);
}

void MDIForm1::ordreDadesCompeticio()
{
    run(hooks().mostrarDadesCompeticio);
}

void MDIForm1::ordreConsultes()
{
    TancarFormularis();
    run(hooks().mostrarConsulta);
}

void MDIForm1::ordreOpcionsClassificacio()
{
    rankingWindows().showOptions();
}

void MDIForm1::ordreCascada()
{
    int offset = 0;
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *w : windows) {
        if (!w->isVisible())
            continue;
        if (w->isMinimized() || w->isMaximized())
            w->showNormal();
        // The running offset is kept in twips and converted anew for each window, so rounding does
        // not add up. Hidden windows take no step: the first three visible ones land at 0, 500 and
        // 1000 twips.
        const int px = twipsToPixels(offset);
        w->move(px, px);
        // Each window is activated as it is placed, so the one created last ends up active and on
        // top.
        m_mdi->setActiveSubWindow(w);
        offset += 500;
    }
}

void MDIForm1::ordreOrganitzarIcones()
{
    // The minimised child windows are lined up along the bottom edge of the client area.
    int x = 0;
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *w : windows) {
        if (!w->isVisible() || !w->isMinimized())
            continue;
        if (x > 0 && x + w->width() > m_mdi->viewport()->width())
            x = 0;
        w->move(x, m_mdi->viewport()->height() - w->height());
        x += w->width();
    }
}

// ---------------------------------------------------------------------------------------------
// Captions

void MDIForm1::MDIStrings()
{
    // The texts are set in order; the first text that cannot be found stops the procedure and
    // the captions after it keep the texts they had.
    try {
        // A name that matches no action is passed over, but a text that cannot be found throws and
        // ends the whole procedure through the catch below.
        auto set = [this](const char *name, int code) {
            if (auto *a = findChild<QAction *>(QString::fromLatin1(name)))
                a->setText(common::Missatge(code));
        };
        m_mnuFitxer->setTitle(common::Missatge(4));
        set("MnuFitxerCrear", 1);
        set("MnuFitxerObrir", 2);
        set("MnuFitxerFitxer", 3);
        set("MnuFitxerPrefe", 5);
        set("MnuFitxerImprimir", 6);
        findChild<QAction *>(QStringLiteral("MnuFitxerExportar"))->setText(QLatin1Char('&') + common::Missatge(466));
        set("MnuFitxerSortir", 7);
        m_mnuEditar->setTitle(common::Missatge(19));
        set("MnuEditarDades", 20);
        set("MnuEditarTitol", st::ModeConsulta == 1 && !st::NomBaseDades.isEmpty() ? 134 : 21);
        m_mnuResultat->setTitle(common::Missatge(11));
        for (int w = 1; w <= 8; ++w)
            m_mnuRanquing[w]->setText(common::Missatge(RanquingItems[w - 1].code));
        set("MnuClassificacioConsul", 18);
        m_mnuOpcions->setTitle(common::Missatge(22));
        set("MnuOpcionsCascada", 23);
        set("MnuOpcionsIcono", 24);
        set("MnuOpcionsClassi", 25);
        for (const BotoItem &b : Botons)
            if (b.code)
                m_botons[b.posicio]->setToolTip(common::Missatge(b.code));
        // Shared texts: the none entry of lists, and the all-clubs selection in the new language.
        st::TextCap = common::Missatge(8);
        // The selection for all clubs is stored as its visible text, so after a language change it
        // must be recognised in its earlier wording and replaced. A selection that matches none of
        // the texts compared here is a club's own name and is kept.
        const QString club = st::ClubSeleccio;
        if (club.isEmpty() || club == common::Missatge(10, 1) || club == common::Missatge(10, 2)
            || club == common::Missatge(10, 3))
            st::ClubSeleccio = common::Missatge(10);
    } catch (const common::MissingText &) {
    }
}

QString MDIForm1::captionTbClas() const
{
    // The blanks on both sides widen the button. Its width changes with the text, so callers run
    // distribuirBarra after setting this caption.
    const QString blanks(6, QLatin1Char(' '));
    return blanks + text(st::ModeConjunts ? 981 : 113).toUpper() + blanks;
}

void MDIForm1::clicTbClas()
{
    // Toggles between 0 and 1. The caption and layout follow first, then the selector's handler
    // runs so that the selection is worked out for the new mode.
    st::ModeConjunts = st::ModeConjunts ? 0 : 1;
    m_tbClasBoto->setText(captionTbClas());
    distribuirBarra();
    clicSelectorCategoria();
}

// ---------------------------------------------------------------------------------------------
// Refresh of the window and its commands

void MDIForm1::ControlRegistresBtnMnuInsert()
{
    // Returns the action unchecked; the names used below must exist in crearMenus.
    auto action = [this](const char *name) { return findChild<QAction *>(QString::fromLatin1(name)); };
    const bool consulta = st::ModeConsulta == 1;
    // 1. The details command names a query or a competition.
    action("MnuEditarTitol")->setText(text(consulta && !st::NomBaseDades.isEmpty() ? 134 : 21));
    if (!st::NomBaseDades.isEmpty()) {
        // 2.1 - 2.2
        action("MnuOpcionsClassi")->setEnabled(true);
        boto(19)->setEnabled(true);
        setWindowTitle(QStringLiteral("Torvel RG - [") + st::TitolCompeticio + QLatin1Char(']'));
        // 2.3 The switch: fixed when the competition holds only individuals or only groups.
        if (st::TipusParticipants == 1 || st::TipusParticipants == 2) {
            // Type 1 forces ModeConjunts to 0 and type 2 forces it to 1; any other type leaves the
            // user's choice and keeps the switch usable. This has to be settled before the caption
            // is made and the categories are loaded below.
            m_tbClasBoto->setEnabled(false);
            st::ModeConjunts = st::TipusParticipants == 2 ? 1 : 0;
        } else {
            m_tbClasBoto->setEnabled(true);
        }
        m_tbClasBoto->setText(captionTbClas());
        distribuirBarra();
        // 2.4 The selector, whose Click counts the selection and sets the ranking commands.
        CarregarCategories();
        // 2.5
        if (st::NumFilesRanquing == 0)
            st::NumFilesRanquing = NumGimnastesSeleccio;
        // 2.6 Commands by the selection.
        if (NumGimnastesSeleccio > 0 && HiHaNotes) {
            // The first of three cases: something selected and scores present, so the commands are
            // turned on, apart from those a query does not allow.
            ActivarMenus();
        } else if (NumGimnastesSeleccio > 0) {
            // Turn everything off first, then turn back on what makes sense without scores:
            // details, print and export, and the competition window unless the file is a query. In
            // the other order DesactivarMenus would undo these lines.
            DesactivarMenus();
            action("MnuEditarTitol")->setEnabled(true);
            action("MnuEditarDades")->setEnabled(!consulta);
            action("MnuFitxerImprimir")->setEnabled(true);
            action("MnuFitxerExportar")->setEnabled(true);
        } else {
            // Nothing selected: export stays off, and the apparatus windows are disabled and, if
            // open, closed through setRanquingActiu. The competition window stays available, so
            // that an empty competition can be filled.
            DesactivarMenus();
            action("MnuEditarTitol")->setEnabled(true);
            action("MnuEditarDades")->setEnabled(!consulta);
            for (int w = 1; w <= 6; ++w)
                setRanquingActiu(w, false);
        }
        // 2.7
        action("MnuFitxerImprimir")->setEnabled(true);
        // Print is available whenever a file is open. This comes after the cases above because
        // DesactivarMenus turns the button off when the selection is empty.
        boto(20)->setEnabled(true);
    } else {
        // 3. No file open.
        setWindowTitle(QStringLiteral("Torvel RG"));
        // The switch has no selection to act on.
        m_tbClasBoto->setEnabled(false);
        // These two values must be set before DesactivarMenus reads them below: with HiHaNotes
        // true and a count of 0, buttons 5, 20 and 21 all end up disabled.
        HiHaNotes = true;
        NumGimnastesSeleccio = 0;
        for (int w = 1; w <= 6; ++w)
            setRanquingActiu(w, false);
        setRanquingActiu(RanquingEquips, false);
        action("MnuOpcionsClassi")->setEnabled(false);
        boto(19)->setEnabled(false);
        DesactivarMenus();
    }
    // A file opened read-only: its editing commands say why they are disabled.
    action("MnuEditarTitol")->setToolTip(st::NomesLectura ? text(1097) : QString());
    // 4. A refresh of the ranking windows still asked for (no file open).
    if (RefrescarLlistats == 1 || RefrescarLlistats == 2)
        refrescarFinestresRanquing(true);
    // The request is used up here, so the next activation does not reload the windows again.
    RefrescarLlistats = 0;
}

void MDIForm1::DesactivarMenus()
{
    for (const char *name : {"MnuFitxerImprimir", "MnuFitxerExportar", "MnuEditarDades", "MnuEditarTitol"})
        findChild<QAction *>(QString::fromLatin1(name))->setEnabled(false);
    accioRanquing(RanquingIndividual)->setEnabled(false);
    // Button 5 stays usable only for a competition without scores. With HiHaNotes false and no
    // query it is enabled; a query, or the true set when no file is open, disables it.
    boto(5)->setEnabled(!(HiHaNotes || st::ModeConsulta == 1));
    boto(20)->setEnabled(NumGimnastesSeleccio != 0);
    boto(21)->setEnabled(NumGimnastesSeleccio != 0);
    boto(14)->setEnabled(false);
}

void MDIForm1::ActivarMenus()
{
    for (const char *name : {"MnuFitxerImprimir", "MnuFitxerExportar", "MnuEditarTitol"})
        findChild<QAction *>(QString::fromLatin1(name))->setEnabled(true);
    accioRanquing(RanquingIndividual)->setEnabled(true);
    // A query file has no competition window, so its menu item and button are tied to this test
    // while the other commands here are turned on regardless.
    const bool competicio = st::ModeConsulta != 1;
    findChild<QAction *>(QStringLiteral("MnuEditarDades"))->setEnabled(competicio);
    boto(5)->setEnabled(competicio);
    boto(19)->setEnabled(true);
    boto(20)->setEnabled(true);
    boto(21)->setEnabled(true);
}

void MDIForm1::missatgeError(const QString &title, const QString &message)
{
    common::Dialogs::message(this, QMessageBox::Critical, title, message, QMessageBox::Ok);
}

// ---------------------------------------------------------------------------------------------
// Recent files

void MDIForm1::actualitzarMenuRecents()
{
    for (int k = 0; k < m_mnuFitxerInsert.size(); ++k) {
        QAction *a = m_mnuFitxerInsert.at(k);
        const bool exists = k < m_recents.count();
        // Items beyond the end of the list are emptied and hidden, not deleted. With 2 files,
        // items 0 and 1 show their captions and the others disappear; with none, the separator
        // above them goes too.
        a->setText(exists ? m_recents.caption(k) : QString());
        a->setVisible(exists);
    }
    m_sep2->setVisible(m_recents.count() > 0);
}

void MDIForm1::ActualitzarRecents()
{
    // The list is kept in the settings as it changes, so a program that is killed, or another one
    // running beside this one, still finds the files opened here at its next start.
    const QString cami = st::NomBaseDades;
    // The path comes from NomBaseDades, so this must be called once the newly opened file is
    // already the open one.
    m_recents.update([&](RecentFiles &r) { r.putOnTop(cami); });
    actualitzarMenuRecents();
}

}  // namespace shell
