// The registry browser: building its controls and menus, its texts, its place on the screen, and
// what it does when it closes.
#include "registry/ui/form7.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/tecles.h"
#include "common/ui/dialogs.h"
#include "common/ui/current.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/units.h"
#include "common/ui/pictureicons.h"
#include "registry/canvis.h"
#include "registry/llistatmodel.h"
#include "registry/ui/form7_detail.h"
#include "registry/ui/graella.h"
#include "registry/ui/hooks.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using namespace form7_detail;
using common::units::pixelsToTwips;
using common::units::twipsToPixels;

// ---------------------------------------------------------------------------------------------
// Loading

Form7::Form7(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The wait cursor covers the whole set-up; alliberar() at the end of the constructor removes
    // it.
    ocupar();
    // The order of these calls matters. crearControls() makes the menu bar that crearMenus()
    // fills, Strings() writes into the controls and actions of both, and col_locar() comes after
    // the texts because the minimum size it asks for depends on them.
    crearControls();
    crearMenus();
    carregarBanderes();
    // descarregar() reads this flag when the window closes, to decide whether orders of passage
    // are numbered again; each new browser starts with it cleared.
    HeInscritGimnastesALaCompe = false;
    // This is shared state, not a member: the grid's click handlers and descarregar() use it too.
    // Starting without a list keeps the Federacions click handlers idle until that list is chosen.
    st::TipusLlistatGeneral = CapLlistat;
    Strings();
    col_locar();
    habilitar();
    alliberar();
}

Form7::~Form7()
{
    // done() normally has run the closing steps already. This covers a window destroyed without
    // passing through done().
    if (!m_descarregat)
        descarregar();
}

void Form7::crearControls()
{
    auto *layout = new QVBoxLayout(this);
    // Sizes are given in twips, 1440 to the inch: 120 twips are 8 pixels at 96 dpi.
    layout->setContentsMargins(twipsToPixels(120), 0, twipsToPixels(120), twipsToPixels(120));
    layout->setSpacing(twipsToPixels(60));

    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);

    PnBar = new QWidget(this);
    PnBar->setObjectName(QStringLiteral("PnBar"));
    auto *barLayout = new QHBoxLayout(PnBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    TbLlistat = new QToolBar(PnBar);
    TbLlistat->setObjectName(QStringLiteral("TbLlistat"));
    TbLlistat->setIconSize(QSize(twipsToPixels(300), twipsToPixels(300)));
    TbLlistat->setAcceptDrops(true);
    TbLlistat->installEventFilter(this);
    barLayout->addWidget(TbLlistat);
    layout->addWidget(PnBar);

    // Toolbar buttons 1-25: the eight lists (one pressed at a time), then the commands.
    m_botons.resize(26);
    m_grupLlistes = new QActionGroup(this);
    m_grupLlistes->setExclusive(true);
    // The pictures of the toolbar's buttons, by button (the separators have none).
    static const char *const icones[26] = {
        nullptr, "individual", "team", "judges", "coaches", "columns", "competitions", "strip", "tasks",
        nullptr, "new", "edit", "delete", nullptr, "sort", nullptr, "selection", "validate", nullptr,
        "notebook-add", "objects-5", "groups", nullptr, "print", nullptr, "exit",
    };
    for (int b = 1; b <= 25; ++b) {
        // Separators use up a number but get no action, so their entries in m_botons stay null and
        // b remains the button's number in the picture table, in the tips of Strings() and in
        // TbLlistat_ButtonClick(). A button added or moved has to change in all of these, and in
        // this list of separators.
        if (b == 9 || b == 13 || b == 15 || b == 18 || b == 22 || b == 24) {
            TbLlistat->addSeparator();
            continue;
        }
        QAction *a = TbLlistat->addAction(common::pictureIcon(QLatin1String(icones[b])), QString());
        a->setObjectName(QStringLiteral("TbLlistat%1").arg(b));
        if (b <= 8) {
            a->setCheckable(true);
            m_grupLlistes->addAction(a);
        }
        // triggered comes from a user's press or an explicit trigger(), not from setChecked(), so
        // code can show a list button as pressed without running its command.
        connect(a, &QAction::triggered, this, [this, b] { TbLlistat_ButtonClick(b); });
        m_botons[b] = a;
    }

    auto *graella = new GraellaLlistat(this);
    graella->setObjectName(QStringLiteral("SgLlistat"));
    SgLlistat = graella;
    m_model = new LlistatModel(this);
    m_aspecte = new AspecteLlistat(this);
    // m_aspecte stands between the list model and the grid: the grid reads from it, and its writes
    // come back to the window through escriptor.
    m_aspecte->setLlistat(m_model);
    // Passed by address, so the pictures that carregarBanderes() loads later in the constructor
    // are reached through the same pointer.
    m_aspecte->setBanderes(&m_banderes);
    m_aspecte->escriptor = [this](int fila, const QString &columna, const QVariant &valor) {
        return escriureCella(fila, columna, valor);
    };
    auto *delegat = new DelegatLlistat(graella);
    graella->setDelegat(delegat);
    graella->setModel(m_aspecte);
    graella->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    graella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The grid never opens an editor by itself on a click or a key; an edit has to be started from
    // code.
    graella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    graella->setSelectionBehavior(QAbstractItemView::SelectRows);
    graella->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    graella->verticalHeader()->setMinimumWidth(twipsToPixels(200));
    graella->installEventFilter(this);
    // Both filters are needed: keys arrive at the grid, while mouse events arrive at its viewport.
    graella->viewport()->installEventFilter(this);
    connect(delegat, &DelegatLlistat::botoPremut, this, [this](const QModelIndex &i) { botoCella(i.row(), i.column()); });
    // Enter that ends an edit only ends it: the row's mark is toggled by Enter on the grid itself.
    connect(delegat, &DelegatLlistat::enterAlEditor, this, [this] { desarEdicio(); });
    connect(m_aspecte, &AspecteLlistat::errorEscriptura, this, [this](int, const QString &text) { informarError(text); });
    connect(m_aspecte, &AspecteLlistat::registrePerdut, this, [this] {
        common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(440), msgRegistre(1330));
        mostrarDeNou();
    });
    // Only the Federacions list reacts, and only in column 1. The current cell is moved to column
    // 2 of the clicked row, and the abbreviation that names the record to open is read from column
    // 3. An empty abbreviation or an unset hook opens nothing.
    connect(graella, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (st::TipusLlistatGeneral != Federacions || i.column() != 1)
            return;
        anarA(i.row(), 2);
        const QString abre = cella(i.row(), 3).toString();
        if (!abre.isEmpty() && hooks().mostrarTerritorial)
            hooks().mostrarTerritorial(*this, abre);
    });
    // Accepts columns 1 to 3 of the same list, but moves the current cell only from column 1; a
    // double click in column 2 or 3 goes straight to reading the abbreviation.
    connect(graella, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (st::TipusLlistatGeneral != Federacions || i.column() < 1 || i.column() > 3)
            return;
        if (i.column() == 1)
            anarA(i.row(), 2);
        const QString abre = cella(i.row(), 3).toString();
        if (!abre.isEmpty() && hooks().mostrarTerritorial)
            hooks().mostrarTerritorial(*this, abre);
    });
    layout->addWidget(SgLlistat, 1);

    // The search box, the sort combo and the selection combo along the bottom.
    PnAjuda = new QWidget(this);
    PnAjuda->setObjectName(QStringLiteral("PnAjuda"));
    auto *ajuda = new QGridLayout(PnAjuda);
    ajuda->setContentsMargins(0, 0, 0, 0);
    ajuda->setHorizontalSpacing(twipsToPixels(120));
    LbBus = new QLabel(PnAjuda);
    TxBus = new QLineEdit(PnAjuda);
    TxBus->setObjectName(QStringLiteral("TxBus"));
    TxBus->setMinimumWidth(twipsToPixels(2500));
    TxBus->installEventFilter(this);
    LbOrdre = new QLabel(PnAjuda);
    CbOrdre = new QComboBox(PnAjuda);
    CbOrdre->setObjectName(QStringLiteral("CbOrdre"));
    CbOrdre->setMinimumWidth(twipsToPixels(1935));
    // With this policy the width follows the minimum length of 14 characters, not the longest
    // entry, so refilling the combo does not push the bottom row about.
    CbOrdre->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbOrdre->setMinimumContentsLength(14);
    LbOrdreNum = new QLabel(PnAjuda);
    LbOrdreNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbSelec = new QLabel(PnAjuda);
    CbSelec = new QComboBox(PnAjuda);
    CbSelec->setObjectName(QStringLiteral("CbSelec"));
    CbSelec->setMinimumWidth(twipsToPixels(1935));
    CbSelec->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbSelec->setMinimumContentsLength(14);
    LbSelecNum = new QLabel(PnAjuda);
    LbSelecNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ajuda->addWidget(LbBus, 0, 0);
    ajuda->addWidget(TxBus, 1, 0);
    ajuda->addWidget(LbOrdre, 0, 1);
    ajuda->addWidget(CbOrdre, 1, 1);
    ajuda->addWidget(LbOrdreNum, 0, 2);
    ajuda->addWidget(LbSelec, 0, 3);
    ajuda->addWidget(CbSelec, 1, 3);
    ajuda->addWidget(LbSelecNum, 0, 4);
    // The search box is given twice the stretch of each combo. Columns 2 and 4, with the number
    // labels, get none and keep to the width they need.
    ajuda->setColumnStretch(0, 2);
    ajuda->setColumnStretch(1, 1);
    ajuda->setColumnStretch(3, 1);
    layout->addWidget(PnAjuda);

    connect(TxBus, &QLineEdit::textChanged, this, [this] { TxBus_Change(); });
    // Clearing a combo emits -1, which is dropped here. The signal also fires when code changes
    // the index, so filling an empty combo or selecting an entry from code runs the same handler
    // as a user's choice.
    connect(CbOrdre, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            CbOrdre_Click();
    });
    connect(CbSelec, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            CbSelec_Click();
    });
}

void Form7::crearMenus()
{
    // Makes one menu entry with an empty text, which Strings() fills in later. The entry is
    // connected with the window as context, so the slot cannot run once the window is gone. An
    // empty drecera leaves the entry without a shortcut.
    auto entrada = [this](QMenu *menu, const char *nom, auto slot, const QKeySequence &drecera = {}) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(nom));
        if (!drecera.isEmpty())
            a->setShortcut(drecera);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    MnuLlistats = m_menuBar->addMenu(QString());
    MnuLlistatsGim = entrada(MnuLlistats, "MnuLlistatsGim", [this] { menuLlistatTriat(Gimnastes); });
    MnuLlistatsEquips = entrada(MnuLlistats, "MnuLlistatsEquips", [this] { menuLlistatTriat(Clubs); });
    MnuLlistatsJut = entrada(MnuLlistats, "MnuLlistatsJut", [this] { menuLlistatTriat(Jutges); });
    MnuLlistatsEntrena = entrada(MnuLlistats, "MnuLlistatsEntrena", [this] { menuLlistatTriat(Entrenadors); });
    MnuLlistats->addSeparator();
    MnuLlistatsCategories = entrada(MnuLlistats, "MnuLlistatsCategories", [this] { menuLlistatTriat(Categories); });
    MnuLlistatsFed = entrada(MnuLlistats, "MnuLlistatsFed", [this] { menuLlistatTriat(Federacions); });
    MnuLlistatsCategoriaJutges =
        entrada(MnuLlistats, "MnuLlistatsCategoriaJutges", [this] { menuLlistatTriat(CategoriesJutges); });
    MnuLlistatsCategoriaEntrena =
        entrada(MnuLlistats, "MnuLlistatsCategoriaEntrena", [this] { menuLlistatTriat(CategoriesEntrenadors); });
    // Unlike the toolbar's list buttons, these entries are in no action group: ticking one does
    // not untick the others, and a press toggles the entry's own tick. Keeping a single tick is
    // left to the code that changes the list.
    for (QAction *a : {MnuLlistatsGim, MnuLlistatsEquips, MnuLlistatsJut, MnuLlistatsEntrena, MnuLlistatsCategories,
                       MnuLlistatsFed, MnuLlistatsCategoriaJutges, MnuLlistatsCategoriaEntrena})
        a->setCheckable(true);
    MnuLlistats->addSeparator();
    MnuLlistatsMeu = entrada(MnuLlistats, "MnuLlistatsMeu", [this] { MnuLlistatsMeu_Click(); });
    MnuLlistats->addSeparator();
    MnuLlistatsImprimir = entrada(MnuLlistats, "MnuLlistatsImprimir", [this] { MnuLlistatsImprimir_Click(); });
    MnuLlistats->addSeparator();
    // Ctrl+S closes the browser here; it is not a save key.
    MnuLlistatsTancar = entrada(MnuLlistats, "MnuLlistatsTancar", [this] { MnuLlistatsTancar_Click(); },
                                QKeySequence(Qt::CTRL | Qt::Key_S));

    MnuEditar = m_menuBar->addMenu(QString());
    MnuEditarAfegir = entrada(MnuEditar, "MnuEditarAfegir", [this] { MnuEditarAfegir_Click(); },
                              QKeySequence(Qt::CTRL | Qt::Key_A));
    MnuEditarModificar = entrada(MnuEditar, "MnuEditarModificar", [this] { MnuEditarModificar_Click(); });
    MnuEditarEsborrar = entrada(MnuEditar, "MnuEditarEsborrar", [this] { MnuEditarEsborrar_Click(); },
                                QKeySequence(Qt::CTRL | Qt::Key_E));
    MnuEditar->addSeparator();
    MnuEditarOrder = entrada(MnuEditar, "MnuEditarOrder", [this] { MnuEditarOrder_Click(); }, QKeySequence(Qt::Key_F5));
    MnuEditar->addSeparator();
    MnuEditarSelect = entrada(MnuEditar, "MnuEditarSelect", [this] { MnuEditarSelect_Click(); });
    MnuEditarDeselect = entrada(MnuEditar, "MnuEditarDeselect", [this] { MnuEditarDeselect_Click(); });

    MnuEines = m_menuBar->addMenu(QString());
    MnuEinesGim = entrada(MnuEines, "MnuEinesGim", [this] { MnuEinesGim_Click(); });
    MnuEinesAparells = entrada(MnuEines, "MnuEinesAparells", [this] { MnuEinesAparells_Click(); });
    MnuEinesCrear = entrada(MnuEines, "MnuEinesCrear", [this] { MnuEinesCrear_Click(); });
    MnuEinesCanvi = entrada(MnuEines, "MnuEinesCanvi", [this] { MnuEinesCanvi_Click(); });
    MnuEinesSubs = entrada(MnuEines, "MnuEinesSubs", [this] { MnuEinesSubs_Click(); });
}

void Form7::carregarBanderes()
{
    // One picture per flag file of the flags folder beside the program folder, named by the
    // file name before its extension in upper case.
    m_banderes.clear();
    const QString carpeta = common::Paths::parentFile(QStringLiteral("Flags"));
    const QDir dir(carpeta);
    // Without the folder the map stays empty and the browser opens without flags; this is not
    // treated as an error.
    if (!dir.exists())
        return;
    const QFileInfoList fitxers = dir.entryInfoList(QDir::Files);
    for (const QFileInfo &f : fitxers) {
        const QString nom = f.fileName();
        const int punt = nom.lastIndexOf(QLatin1Char('.'));
        // Only the first three characters after the last dot are compared, in any case: esp.bmp is
        // stored as ESP and a.b.bmp as A.B, while a name without a dot is skipped.
        if (punt < 0 || nom.mid(punt + 1, 3).toUpper() != QLatin1String("BMP"))
            continue;
        QPixmap p;
        // A file that does not load as a picture is left out, so the map holds no empty pictures.
        if (p.load(f.absoluteFilePath()))
            m_banderes.insert(nom.left(punt).toUpper(), p);
    }
}

// Puts every text of the window in place from the numbered messages. It creates nothing, so the
// controls, the menus and the toolbar actions must exist before it is called.
void Form7::Strings()
{
    MnuLlistats->setTitle(msgRegistre(4));
    MnuLlistatsGim->setText(msgRegistre(130));
    MnuLlistatsEquips->setText(msgRegistre(353));
    MnuLlistatsJut->setText(msgRegistre(194));
    MnuLlistatsEntrena->setText(msgRegistre(270));
    MnuLlistatsCategories->setText(msgRegistre(99) + ' ' + minuscula(130));
    MnuLlistatsFed->setText(msgRegistre(409));
    MnuLlistatsCategoriaJutges->setText(msgRegistre(99) + ' ' + minuscula(194));
    MnuLlistatsCategoriaEntrena->setText(msgRegistre(99) + ' ' + minuscula(270));
    MnuLlistatsMeu->setText(msgRegistre(146));
    MnuLlistatsImprimir->setText(msgRegistre(6));
    MnuLlistatsTancar->setText(msgRegistre(94));
    MnuEditar->setTitle(msgRegistre(199));
    MnuEditarAfegir->setText(QStringLiteral("&") + msgRegistre(267));
    MnuEditarModificar->setText(QStringLiteral("&") + msgRegistre(410));
    MnuEditarEsborrar->setText(msgRegistre(95));
    MnuEditarOrder->setText(QStringLiteral("&") + msgRegistre(274));
    MnuEditarSelect->setText(QStringLiteral("&") + msgRegistre(406));
    MnuEditarDeselect->setText(QStringLiteral("&") + msgRegistre(411));
    // The tools menu takes a key that the file and edit menus leave free.
    QSet<QChar> preses{common::teclaAcces(MnuLlistats->title()), common::teclaAcces(MnuEditar->title())};
    // The set is read from the titles given to the two menus above, so those have to be set before
    // this line.
    MnuEines->setTitle(common::ambTeclaLliure(msgRegistre(408), preses));
    m_paraula = msgRegistre(130);
    MnuEinesGim->setText(QStringLiteral("&") + msgRegistre(412) + ' ' + m_paraula.toLower() + ' ' + minuscula(63));
    MnuEinesAparells->setText(msgRegistre(278) + ' ' + msgRegistre(99));
    MnuEinesCrear->setText(msgRegistre(413));
    MnuEinesCanvi->setText(msgRegistre(414));
    MnuEinesSubs->setText(msgRegistre(415) + ' ' + m_paraula);

    // Indexed by button number like the picture table, with empty entries at the separators: entry
    // 10 belongs to the button with the picture "new", and entry 9 is a separator.
    const QString tips[26] = {
        QString(), msgRegistre(130), msgRegistre(353), msgRegistre(194), msgRegistre(270), msgRegistre(99) + ' ' + minuscula(130), msgRegistre(409),
        msgRegistre(99) + ' ' + minuscula(194), msgRegistre(99) + ' ' + minuscula(270), QString(), msgRegistre(267), msgRegistre(410), msgRegistre(95),
        QString(), msgRegistre(274), QString(), msgRegistre(411), msgRegistre(406), QString(),
        msgRegistre(412) + ' ' + m_paraula.toLower() + ' ' + minuscula(63), msgRegistre(981) + ' ' + msgRegistre(278), msgRegistre(413),
        QString(), msgRegistre(6), QString(), msgRegistre(94),
    };
    for (int b = 1; b <= 25; ++b) {
        if (QAction *a = m_botons.value(b)) {
            QString t = tips[b];
            // remove() changes t itself, so the tooltip and the action's text on the next line
            // both lose the access key mark.
            a->setToolTip(t.remove(QLatin1Char('&')));
            a->setText(t);
        }
    }
    LbBus->setText(msgRegistre(416));
    LbOrdre->setText(msgRegistre(417));
    LbSelec->setText(msgRegistre(418));
}

void Form7::col_locar()
{
    // The window's place and size from the settings (twips), else 9285 x 7080 twips, centred
    // across and a third of the way down the screen.
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    // descarregar() writes 2 for a maximised window and 0 otherwise. When maximised, the stored
    // size and place are not applied at all.
    if (common::Settings::read(Seccio, QStringLiteral("WindowState")).trimmed() == QLatin1String("2")) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // A missing or blank setting takes the default; otherwise the number at the start of the text
    // is used.
    auto llegir = [](const QString &clau, double defecte) {
        const QString t = common::Settings::read(Seccio, clau);
        return t.trimmed().isEmpty() ? defecte : common::Settings::leadingNumber(t);
    };
    // At 96 dpi the default height of 7080 twips is 472 pixels, and the default width of 9285 is
    // 619.
    int alcada = twipsToPixels(llegir(QStringLiteral("Height"), 7080));
    int amplada = twipsToPixels(llegir(QStringLiteral("Width"), 9285));
    alcada = qBound(minimumSizeHint().height(), alcada, pantalla.height());
    // The lower limit is itself held to the screen's width, because qBound() needs a lower limit
    // that is not above the upper one: a minimum width of 1400 on a 1280 pixel screen gives 1280.
    amplada = qBound(qMin(minimumSizeHint().width(), pantalla.width()), amplada, pantalla.width());
    resize(amplada, alcada);
    const QString left = common::Settings::read(Seccio, QStringLiteral("Left"));
    const QString top = common::Settings::read(Seccio, QStringLiteral("Top"));
    // Left and Top fall back separately. On a 1280 x 720 screen at the origin, a 619 x 472 window
    // without stored values goes to x = 330 and y = 82.
    int x = left.trimmed().isEmpty() ? pantalla.x() + (pantalla.width() - amplada) / 2
                                     : twipsToPixels(common::Settings::leadingNumber(left));
    int y = top.trimmed().isEmpty() ? pantalla.y() + (pantalla.height() - alcada) / 3
                                    : twipsToPixels(common::Settings::leadingNumber(top));
    // A place stored on a larger screen is brought back onto this one.
    x = qBound(pantalla.x(), x, qMax(pantalla.x(), pantalla.right() - amplada + 1));
    // QRect::bottom() is the last row inside the screen, hence the + 1: on a 720 pixel screen at
    // the origin a 472 pixel window may start at 248 at most, so a stored 600 becomes 248. The
    // qMax keeps the upper limit from falling above the screen's top edge.
    y = qBound(pantalla.y(), y, qMax(pantalla.y(), pantalla.bottom() - alcada + 1));
    move(x, y);
}

// ---------------------------------------------------------------------------------------------
// Closing

void Form7::done(int r)
{
    // The closing steps run before QDialog::done() hides the window, so they still read the place
    // and state the user left.
    if (!m_descarregat)
        descarregar();
    QDialog::done(r);
}

void Form7::descarregar()
{
    // Set before the steps, not after them: a second done() that arrives while a message from one
    // of the steps is open, and the destructor later, must not run them again.
    m_descarregat = true;
    // The open edit is dealt with first, because step 3 closes the model and deletes the rows
    // without a name; a name still in the editor would come too late.
    desarEdicio();

    // 1. No window finds an empty category selection.
    RestablirSeleccioCategories();

    // 2. An inscription may have added categories to the open competition.
    if (!st::NomBaseDades.isEmpty() && (st::TipusParticipants == 0 || st::TipusParticipants == 2)
        && hooks().llegirAparellsConjunts)
        hooks().llegirAparellsConjunts();

    // 3. Rows left without a name are deleted.
    m_model->tancar();
    // The model is closed before this separate connection deletes rows. db lives only inside the
    // block, so the connection is released before the next steps, and a failure does not stop
    // them.
    try {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                   common::connexioPrograma());
        esborrarRegistresSenseNom(db);
    } catch (const store::StoreError &) {
        // The rows stay until the next close.
    }

    // 4. The window's place and size.
    const bool maximitzada = isMaximized();
    // A maximised window stores its normal rectangle, not the one that fills the screen.
    QRect g = maximitzada ? normalGeometry() : geometry();
    // An invalid rectangle writes nothing, so the place and size stored earlier remain.
    if (g.isValid()) {
        // The place is the window's outer corner, as move() takes it back.
        const QPoint marc = maximitzada ? QPoint() : pos() - geometry().topLeft();
        // geometry() leaves out the frame, but move() places its outer corner. With pos() at 100,
        // 100 and the inside starting at 108, 131, marc is -8, -31 and brings g back to 100, 100.
        // Without this the window would creep down and to the right each time it is opened. The
        // size stays that of the inside, as resize() expects.
        g.translate(marc);
        // Stored in twips, which col_locar() turns back into pixels: 472 pixels are written as
        // 7080 at 96 dpi.
        common::Settings::write(Seccio, QStringLiteral("Height"), QString::number(pixelsToTwips(g.height())));
        common::Settings::write(Seccio, QStringLiteral("Width"), QString::number(pixelsToTwips(g.width())));
        common::Settings::write(Seccio, QStringLiteral("Left"), QString::number(pixelsToTwips(g.x())));
        common::Settings::write(Seccio, QStringLiteral("Top"), QString::number(pixelsToTwips(g.y())));
    }
    // Written even when the rectangle was invalid, so a maximised window is remembered in either
    // case.
    common::Settings::write(Seccio, QStringLiteral("WindowState"), maximitzada ? QStringLiteral("2") : QStringLiteral("0"));

    // 5. No list.
    st::TipusLlistatGeneral = CapLlistat;

    // 6. The order of passage of every competition inscribed into is numbered again.
    if (HeInscritGimnastesALaCompe) {
        // When no file was noted, the open competition is taken as the one inscribed into; with
        // none open either, the loop has nothing to do.
        QStringList fitxers = m_fitxersInscrits;
        if (fitxers.isEmpty() && !st::NomBaseDades.isEmpty())
            fitxers << st::NomBaseDades;
        for (const QString &f : fitxers) {
            // Each competition has its own try: one that cannot be opened or numbered is reported,
            // and the remaining files are still handled.
            try {
                store::Database comp = store::Database::open(f, common::connexioCompeticio());
                renumerarOrdrePas(comp);
            } catch (const store::StoreError &e) {
                informarError(common::causaError(e));
            }
        }
    }

    // 7. The print engine's picture window.
    if (hooks().tancarImatgesImpressio)
        hooks().tancarImatgesImpressio();
}

// ---------------------------------------------------------------------------------------------
// Helpers

void Form7::ocupar()
{
    // A flag, not a counter. Qt stacks override cursors and each one set needs a restore, so only
    // the first call sets one. After two calls to ocupar(), a single alliberar() brings the normal
    // cursor back, even if the outer work is still going on.
    if (m_ocupada == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_ocupada = 1;
}

void Form7::alliberar()
{
    // A call without a matching ocupar() does nothing, so it cannot remove an override cursor set
    // by other code.
    if (m_ocupada > 0)
        QApplication::restoreOverrideCursor();
    m_ocupada = 0;
}

void Form7::informarError(const QString &text)
{
    common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), text);
}

void mostrarForm7(QWidget *parent)
{
    // The browser lives on the stack and exec() blocks until it closes. Its closing steps have
    // then already run through done(), so the destructor finds m_descarregat set and does not
    // repeat them.
    Form7 f(parent);
    f.exec();
}
}  // namespace registry::ui
