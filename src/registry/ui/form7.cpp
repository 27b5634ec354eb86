#include "registry/ui/form7.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/dialogs.h"
#include "common/ui/current.h"
#include "common/paths.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/units.h"
#include "registry/canvis.h"
#include "registry/llistatmodel.h"
#include "registry/ui/columnes.h"
#include "registry/ui/graella.h"
#include "registry/ui/hooks.h"
#include "registry/ui/preguntes.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using common::Missatge;
using common::units::pixelsToTwips;
using common::units::twipsToPixels;

namespace {

const QString Seccio = QStringLiteral("LlistatGeneral");
const QString TipusMime = QStringLiteral("application/x-torvel-registre");
constexpr double AlcadaFilaDefecte = 239.811;
constexpr double AlcadaFilaFederacions = 360;

QString msgForm7(int codi)
{
    return common::MissatgeOr(codi, QString());
}

QString minuscula(int codi)
{
    return msgForm7(codi).toLower();
}

// The list kind of toolbar button 1-8 and back.
int tipusDeBoto(int boto)
{
    static const int tipus[] = {-1, Gimnastes, Clubs, Jutges, Entrenadors, Categories, Federacions,
                                CategoriesJutges, CategoriesEntrenadors};
    return boto >= 1 && boto <= 8 ? tipus[boto] : -1;
}

int botoDeTipus(int tipus)
{
    for (int b = 1; b <= 8; ++b)
        if (tipusDeBoto(b) == tipus)
            return b;
    return -1;
}

// The window caption of a list.
QString captioLlistat(int tipus)
{
    const QString llistat = msgForm7(384);
    const QString de = msgForm7(376);
    // "d'" joins its word in Catalan; the other languages put a blank after it.
    const QString d = msgForm7(383) + (st::Idioma == 1 ? QString() : QStringLiteral(" "));
    switch (tipus) {
    case Gimnastes: return llistat + ' ' + de + ' ' + minuscula(130);
    case Clubs: return msgForm7(738);
    case Categories: return llistat + ' ' + de + ' ' + minuscula(99) + ' ' + de + ' ' + minuscula(130);
    case Jutges: return llistat + ' ' + de + ' ' + minuscula(194);
    case Federacions: return llistat + ' ' + de + ' ' + minuscula(409);
    case CategoriesJutges: return llistat + ' ' + de + ' ' + minuscula(99) + ' ' + de + ' ' + minuscula(194);
    case Entrenadors: return llistat + ' ' + d + minuscula(270);
    case CategoriesEntrenadors: return llistat + ' ' + de + ' ' + minuscula(99) + ' ' + d + minuscula(270);
    default: return QString();
    }
}

// A toolbar picture by its short name.
QIcon iconaForm7(const QString &nom)
{
    const QImage imatge = common::Pictures::icon(nom);
    return imatge.isNull() ? QIcon() : QIcon(QPixmap::fromImage(imatge));
}

// The drop-down list of a combo as wide as its longest entry, so that no entry is cut.
void amplarLlista(QComboBox *cb)
{
    int amplada = 0;
    const QFontMetrics fm = cb->fontMetrics();
    for (int i = 0; i < cb->count(); ++i)
        amplada = qMax(amplada, fm.horizontalAdvance(cb->itemText(i)));
    cb->view()->setMinimumWidth(amplada + cb->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * fm.averageCharWidth());
}

bool esTextTots(const QString &text)
{
    return text == msgForm7(10) || text == msgForm7(9);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading

Form7::Form7(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    ocupar();
    crearControls();
    crearMenus();
    carregarBanderes();
    HeInscritGimnastesALaCompe = false;
    st::TipusLlistatGeneral = CapLlistat;
    Strings();
    col_locar();
    habilitar();
    alliberar();
}

Form7::~Form7()
{
    if (!m_descarregat)
        descarregar();
}

void Form7::crearControls()
{
    auto *layout = new QVBoxLayout(this);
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
        if (b == 9 || b == 13 || b == 15 || b == 18 || b == 22 || b == 24) {
            TbLlistat->addSeparator();
            continue;
        }
        QAction *a = TbLlistat->addAction(iconaForm7(QLatin1String(icones[b])), QString());
        a->setObjectName(QStringLiteral("TbLlistat%1").arg(b));
        if (b <= 8) {
            a->setCheckable(true);
            m_grupLlistes->addAction(a);
        }
        connect(a, &QAction::triggered, this, [this, b] { TbLlistat_ButtonClick(b); });
        m_botons[b] = a;
    }

    auto *graella = new GraellaLlistat(this);
    graella->setObjectName(QStringLiteral("SgLlistat"));
    SgLlistat = graella;
    m_model = new LlistatModel(this);
    m_aspecte = new AspecteLlistat(this);
    m_aspecte->setLlistat(m_model);
    m_aspecte->setBanderes(&m_banderes);
    m_aspecte->escriptor = [this](int fila, const QString &columna, const QVariant &valor) {
        return escriureCella(fila, columna, valor);
    };
    auto *delegat = new DelegatLlistat(graella);
    graella->setDelegat(delegat);
    graella->setModel(m_aspecte);
    graella->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    graella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    graella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    graella->setSelectionBehavior(QAbstractItemView::SelectRows);
    graella->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    graella->verticalHeader()->setMinimumWidth(twipsToPixels(200));
    graella->installEventFilter(this);
    graella->viewport()->installEventFilter(this);
    connect(delegat, &DelegatLlistat::botoPremut, this, [this](const QModelIndex &i) { botoCella(i.row(), i.column()); });
    // Enter that ends an edit only ends it: the row's mark is toggled by Enter on the grid itself.
    connect(delegat, &DelegatLlistat::enterAlEditor, this, [this] { desarEdicio(); });
    connect(m_aspecte, &AspecteLlistat::errorEscriptura, this, [this](int, const QString &text) { informarError(text); });
    connect(graella, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (st::TipusLlistatGeneral != Federacions || i.column() != 1)
            return;
        anarA(i.row(), 2);
        const QString abre = cella(i.row(), 3).toString();
        if (!abre.isEmpty() && hooks().mostrarTerritorial)
            hooks().mostrarTerritorial(*this, abre);
    });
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
    ajuda->setColumnStretch(0, 2);
    ajuda->setColumnStretch(1, 1);
    ajuda->setColumnStretch(3, 1);
    layout->addWidget(PnAjuda);

    connect(TxBus, &QLineEdit::textChanged, this, [this] { TxBus_Change(); });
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
    for (QAction *a : {MnuLlistatsGim, MnuLlistatsEquips, MnuLlistatsJut, MnuLlistatsEntrena, MnuLlistatsCategories,
                       MnuLlistatsFed, MnuLlistatsCategoriaJutges, MnuLlistatsCategoriaEntrena})
        a->setCheckable(true);
    MnuLlistats->addSeparator();
    MnuLlistatsMeu = entrada(MnuLlistats, "MnuLlistatsMeu", [this] { MnuLlistatsMeu_Click(); });
    MnuLlistats->addSeparator();
    MnuLlistatsImprimir = entrada(MnuLlistats, "MnuLlistatsImprimir", [this] { MnuLlistatsImprimir_Click(); });
    MnuLlistats->addSeparator();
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
    if (!dir.exists())
        return;
    const QFileInfoList fitxers = dir.entryInfoList(QDir::Files);
    for (const QFileInfo &f : fitxers) {
        const QString nom = f.fileName();
        const int punt = nom.lastIndexOf(QLatin1Char('.'));
        if (punt < 0 || nom.mid(punt + 1, 3).toUpper() != QLatin1String("BMP"))
            continue;
        QPixmap p;
        if (p.load(f.absoluteFilePath()))
            m_banderes.insert(nom.left(punt).toUpper(), p);
    }
}

void Form7::Strings()
{
    MnuLlistats->setTitle(msgForm7(4));
    MnuLlistatsGim->setText(msgForm7(130));
    MnuLlistatsEquips->setText(msgForm7(353));
    MnuLlistatsJut->setText(msgForm7(194));
    MnuLlistatsEntrena->setText(msgForm7(270));
    MnuLlistatsCategories->setText(msgForm7(99) + ' ' + minuscula(130));
    MnuLlistatsFed->setText(msgForm7(409));
    MnuLlistatsCategoriaJutges->setText(msgForm7(99) + ' ' + minuscula(194));
    MnuLlistatsCategoriaEntrena->setText(msgForm7(99) + ' ' + minuscula(270));
    MnuLlistatsMeu->setText(msgForm7(146));
    MnuLlistatsImprimir->setText(msgForm7(6));
    MnuLlistatsTancar->setText(msgForm7(94));
    MnuEditar->setTitle(msgForm7(199));
    MnuEditarAfegir->setText(QStringLiteral("&") + msgForm7(267));
    MnuEditarModificar->setText(QStringLiteral("&") + msgForm7(410));
    MnuEditarEsborrar->setText(msgForm7(95));
    MnuEditarOrder->setText(QStringLiteral("&") + msgForm7(274));
    MnuEditarSelect->setText(QStringLiteral("&") + msgForm7(406));
    MnuEditarDeselect->setText(QStringLiteral("&") + msgForm7(411));
    MnuEines->setTitle(msgForm7(408));
    m_paraula = msgForm7(130);
    MnuEinesGim->setText(QStringLiteral("&") + msgForm7(412) + ' ' + m_paraula.toLower() + ' ' + minuscula(63));
    MnuEinesAparells->setText(msgForm7(278) + ' ' + msgForm7(99));
    MnuEinesCrear->setText(msgForm7(413));
    MnuEinesCanvi->setText(msgForm7(414));
    MnuEinesSubs->setText(msgForm7(415) + ' ' + m_paraula);

    const QString tips[26] = {
        QString(), msgForm7(130), msgForm7(353), msgForm7(194), msgForm7(270), msgForm7(99) + ' ' + minuscula(130), msgForm7(409),
        msgForm7(99) + ' ' + minuscula(194), msgForm7(99) + ' ' + minuscula(270), QString(), msgForm7(267), msgForm7(410), msgForm7(95),
        QString(), msgForm7(274), QString(), msgForm7(411), msgForm7(406), QString(),
        msgForm7(412) + ' ' + m_paraula.toLower() + ' ' + minuscula(63), msgForm7(981) + ' ' + msgForm7(278), msgForm7(413),
        QString(), msgForm7(6), QString(), msgForm7(94),
    };
    for (int b = 1; b <= 25; ++b) {
        if (QAction *a = m_botons.value(b)) {
            QString t = tips[b];
            a->setToolTip(t.remove(QLatin1Char('&')));
            a->setText(t);
        }
    }
    LbBus->setText(msgForm7(416));
    LbOrdre->setText(msgForm7(417));
    LbSelec->setText(msgForm7(418));
}

void Form7::col_locar()
{
    // The window's place and size from the settings (twips), else 9285 x 7080 twips, centred
    // across and a third of the way down the screen.
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    if (common::Settings::read(Seccio, QStringLiteral("WindowState")).trimmed() == QLatin1String("2")) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    auto llegir = [](const QString &clau, double defecte) {
        const QString t = common::Settings::read(Seccio, clau);
        return t.trimmed().isEmpty() ? defecte : common::Settings::leadingNumber(t);
    };
    int alcada = twipsToPixels(llegir(QStringLiteral("Height"), 7080));
    int amplada = twipsToPixels(llegir(QStringLiteral("Width"), 9285));
    alcada = qBound(minimumSizeHint().height(), alcada, pantalla.height());
    amplada = qBound(qMin(minimumSizeHint().width(), pantalla.width()), amplada, pantalla.width());
    resize(amplada, alcada);
    const QString left = common::Settings::read(Seccio, QStringLiteral("Left"));
    const QString top = common::Settings::read(Seccio, QStringLiteral("Top"));
    int x = left.trimmed().isEmpty() ? pantalla.x() + (pantalla.width() - amplada) / 2
                                     : twipsToPixels(common::Settings::leadingNumber(left));
    int y = top.trimmed().isEmpty() ? pantalla.y() + (pantalla.height() - alcada) / 3
                                    : twipsToPixels(common::Settings::leadingNumber(top));
    // A place stored on a larger screen is brought back onto this one.
    x = qBound(pantalla.x(), x, qMax(pantalla.x(), pantalla.right() - amplada + 1));
    y = qBound(pantalla.y(), y, qMax(pantalla.y(), pantalla.bottom() - alcada + 1));
    move(x, y);
}

// ---------------------------------------------------------------------------------------------
// Activation, toolbar and list menu

void Form7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activar();
}

void Form7::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activar();
}

void Form7::activar()
{
    // A window that has closed (or is closing) shows no list again.
    if (m_descarregat || !isVisible())
        return;
    const int tipus = st::TipusLlistatGeneral;
    int columna = -1;
    switch (tipus) {
    case Gimnastes:
    case CapLlistat:
        menuLlistatTriat(Gimnastes);
        columna = 0;
        break;
    case Clubs:
        menuLlistatTriat(Clubs);
        columna = 1;
        break;
    case Categories:
        menuLlistatTriat(Categories);
        columna = 1;
        break;
    case Jutges:
        menuLlistatTriat(Jutges);
        columna = 0;
        break;
    case Entrenadors:
        menuLlistatTriat(Entrenadors);
        columna = 0;
        break;
    default:
        return;
    }
    SgLlistat->setFocus();
    anarA(qMax(0, filaActual()), columna);
}

QAction *Form7::boto(int numero) const
{
    return m_botons.value(numero);
}

QAction *Form7::menuLlistat(int tipus) const
{
    switch (tipus) {
    case Gimnastes: return MnuLlistatsGim;
    case Clubs: return MnuLlistatsEquips;
    case Categories: return MnuLlistatsCategories;
    case Jutges: return MnuLlistatsJut;
    case Federacions: return MnuLlistatsFed;
    case CategoriesJutges: return MnuLlistatsCategoriaJutges;
    case Entrenadors: return MnuLlistatsEntrena;
    case CategoriesEntrenadors: return MnuLlistatsCategoriaEntrena;
    default: return nullptr;
    }
}

void Form7::menuLlistatTriat(int tipus)
{
    QAction *menu = menuLlistat(tipus);
    if (!menu)
        return;
    // The list already shown: nothing (reactivating the window does not reload it).
    const int b = botoDeTipus(tipus);
    if (st::TipusLlistatGeneral == tipus && m_botons[b]->isChecked()) {
        menu->setChecked(true);
        return;
    }
    menu->setChecked(false);
    m_botons[b]->setChecked(true);
    TbLlistat_ButtonClick(b);
}

void Form7::TbLlistat_ButtonClick(int b)
{
    if (st::TipusLlistatGeneral == CapLlistat)
        st::TipusLlistatGeneral = Gimnastes;
    else
        desarAlcadaFila();

    switch (b) {
    case 10: MnuEditarAfegir_Click(); return;
    case 11: MnuEditarModificar_Click(); return;
    case 12: MnuEditarEsborrar_Click(); return;
    case 14: MnuEditarOrder_Click(); return;
    case 16: MnuEditarDeselect_Click(); return;
    case 17: MnuEditarSelect_Click(); return;
    case 19: MnuEinesGim_Click(); return;
    case 20: MnuEinesAparells_Click(); return;
    case 21: MnuEinesCrear_Click(); return;
    case 23: MnuLlistatsImprimir_Click(); return;
    case 25: MnuLlistatsTancar_Click(); return;
    default: break;
    }
    const int tipus = tipusDeBoto(b);
    if (tipus < 0)
        return;
    if (!m_botons[b]->isChecked()) {
        menuLlistat(tipus)->setChecked(false);
        return;
    }
    mostrarLlistat(tipus);
}

void Form7::mostrarLlistat(int tipus)
{
    for (int t : {Gimnastes, Clubs, Categories, Jutges, Federacions, CategoriesJutges, Entrenadors, CategoriesEntrenadors})
        menuLlistat(t)->setChecked(t == tipus);
    SgLlistat->hide();
    desarEdicio();
    m_descripcio = descripcioInicial(tipus);
    st::TipusLlistatGeneral = tipus;
    m_aspecte->setTipus(tipus);
    static_cast<GraellaLlistat *>(SgLlistat)->delegat()->setTipus(tipus);
    refrescarModel();

    if (esPersona(tipus))
        SgLlistat->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (tipus == Clubs)
        SgLlistat->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        SgLlistat->setSelectionMode(QAbstractItemView::NoSelection);
    SgLlistat->setEditTriggers(esEditatALaGraella(tipus)
                                   ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                   : QAbstractItemView::NoEditTriggers);

    if (esPersonaOClub(tipus)) {
        ComptarRegistresLlistat();
        ConfigurarLlistat();
        OmplirLlistesCerca();
        SgLlistat->show();
    } else {
        LbOrdreNum->clear();
        LbSelecNum->clear();
        ConfigurarLlistat();
        SgLlistat->show();
        OmplirLlistesCerca();
        alliberar();
    }
}

void Form7::refrescarModel()
{
    try {
        if (!m_model->obert())
            m_model->obrir(common::Paths::programFile(QStringLiteral("General.mdb")),
                           common::connexioPrograma());
        m_model->setDescripcio(m_descripcio, st::TextCap);
        m_model->Refresh();
    } catch (const store::StoreError &e) {
        m_model->buidarLlista();
        informarError(e.description());
    }
}

// ---------------------------------------------------------------------------------------------
// List set-up

QString Form7::paraulaLlista() const
{
    return m_paraula;
}

void Form7::ConfigurarLlistat()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!tipusValid(tipus))
        return;
    ocupar();
    const QString captio = captioLlistat(tipus);
    if (windowTitle() != captio) {
        setWindowTitle(captio);
        if (esPersonaOClub(tipus)) {
            static const int paraules[] = {130, 353, 0, 194, 0, 0, 270, 0};
            m_paraula = msgForm7(paraules[tipus]);
            MnuEinesSubs->setText(msgForm7(415) + ' ' + m_paraula);
            for (QWidget *w : {static_cast<QWidget *>(CbOrdre), static_cast<QWidget *>(LbOrdre),
                               static_cast<QWidget *>(CbSelec), static_cast<QWidget *>(LbSelec)})
                w->setVisible(true);
            {
                const QSignalBlocker b1(CbOrdre);
                const QSignalBlocker b2(CbSelec);
                CbOrdre->clear();
                CbSelec->clear();
                for (const EntradaOrdre &e : entradesOrdre(tipus))
                    CbOrdre->addItem(e.codi2 ? msgForm7(e.codi1) + ' ' + msgForm7(e.codi2) : msgForm7(e.codi1));
                amplarLlista(CbOrdre);
                CbOrdre->setCurrentIndex(-1);
            }
            CbOrdre->setCurrentIndex(0);  // under the hourglass: the list keeps its query
            OmplirSeleccio();
            ocupar();
        } else {
            const QSignalBlocker b1(CbOrdre);
            const QSignalBlocker b2(CbSelec);
            CbOrdre->clear();
            CbSelec->clear();
            for (QWidget *w : {static_cast<QWidget *>(CbOrdre), static_cast<QWidget *>(LbOrdre),
                               static_cast<QWidget *>(CbSelec), static_cast<QWidget *>(LbSelec)})
                w->setVisible(false);
        }
    }

    habilitar();
    if (esPersona(tipus)) {
        const QString text = QStringLiteral("&") + msgForm7(412) + ' ' + m_paraula.toLower() + ' ' + minuscula(63);
        MnuEinesGim->setText(text);
        m_botons[19]->setToolTip(QString(text).remove(QLatin1Char('&')));
    }
    aplicarColumnes();
    restaurarAlcadaFila();
    const int columna = columnaActualInicial(tipus);
    if (columna >= 0)
        anarA(qMax(0, filaActual()), columna);
    alliberar();
}

void Form7::aplicarColumnes()
{
    const int tipus = st::TipusLlistatGeneral;
    const QVector<Columna> &columnes = columnesVisibles(tipus);
    m_aspecte->netejarCaptions();
    const int total = m_model->columnCount();
    for (int c = 0; c < total; ++c)
        SgLlistat->setColumnHidden(c, true);
    const int ampladaDefecte = twipsToPixels(1500);
    for (const Columna &c : columnes) {
        if (c.posicio >= total)
            continue;
        m_aspecte->setCaption(c.posicio, captioColumna(c));
        SgLlistat->setColumnHidden(c.posicio, false);
        // Columns without a width of their own: the name wide enough for a surname and a name.
        int amplada = c.amplada > 0 ? twipsToPixels(c.amplada) : ampladaDefecte;
        if (c.amplada == 0 && c.posicio == columnaNom(tipus))
            amplada = twipsToPixels(3500);
        // Never narrower than its caption (captions are longer in some languages).
        amplada = std::max(amplada, SgLlistat->horizontalHeader()->sectionSizeHint(c.posicio));
        SgLlistat->setColumnWidth(c.posicio, amplada);
    }
    auto *delegat = static_cast<GraellaLlistat *>(SgLlistat)->delegat();
    delegat->setBotons((tipus == Categories && (hooks().mostrarAparells || hooks().mostrarGrups))
                       || (tipus == Federacions && hooks().mostrarTerritorial));
    SgLlistat->viewport()->update();
}

void Form7::desarAlcadaFila()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!tipusValid(tipus))
        return;
    const int twips = pixelsToTwips(SgLlistat->verticalHeader()->defaultSectionSize());
    common::Settings::write(Seccio, QStringLiteral("%1RowHeight").arg(tipus), QString::number(twips));
}

void Form7::restaurarAlcadaFila()
{
    const int tipus = st::TipusLlistatGeneral;
    const QString desat = common::Settings::read(Seccio, QStringLiteral("%1RowHeight").arg(tipus));
    double twips = tipus == Federacions ? AlcadaFilaFederacions : AlcadaFilaDefecte;
    if (!desat.trimmed().isEmpty())
        twips = common::Settings::leadingNumber(desat);
    const int px = qMax(twipsToPixels(twips), fontMetrics().height() + 2);
    SgLlistat->verticalHeader()->setMinimumSectionSize(qMin(px, fontMetrics().height() + 2));
    SgLlistat->verticalHeader()->setDefaultSectionSize(px);
}

void Form7::habilitar()
{
    const int tipus = st::TipusLlistatGeneral;
    const Hooks &h = hooks();
    const bool cards = esPersonaOClub(tipus) && bool(h.mostrarFitxa);
    const bool marques = teMarcaSeleccio(tipus);
    const bool inscripcio = esPersona(tipus) && bool(h.mostrarInscripcio);
    const bool aparells = tipus == Categories && bool(h.mostrarAparells);
    const bool grups = tipus == Categories && bool(h.mostrarGrups);
    const bool afegir = esEditatALaGraella(tipus) || cards;
    const bool esborrar = esEditatALaGraella(tipus) ? bool(h.esborrarFiles) : cards;
    auto posar = [](QAction *menu, QAction *boto, bool on) {
        if (menu)
            menu->setEnabled(on);
        if (boto)
            boto->setEnabled(on);
    };
    posar(MnuEditarAfegir, m_botons[10], afegir);
    posar(MnuEditarModificar, m_botons[11], cards);
    posar(MnuEditarEsborrar, m_botons[12], esborrar);
    posar(MnuEditarSelect, m_botons[17], marques);
    posar(MnuEditarDeselect, m_botons[16], marques);
    posar(MnuEinesGim, m_botons[19], inscripcio);
    posar(MnuEinesAparells, m_botons[20], aparells);
    posar(MnuEinesCrear, m_botons[21], grups);
    posar(MnuEinesCanvi, nullptr, tipus == Gimnastes && bool(h.mostrarCanviAutomatic));
    posar(MnuEinesSubs, nullptr, esPersonaOClub(tipus) && bool(h.mostrarSubstitucio));
    posar(MnuLlistatsImprimir, m_botons[23], bool(h.mostrarImpressio));
    posar(MnuLlistatsMeu, nullptr, bool(h.mostrarMeuEquip));
}

void Form7::ComptarRegistresLlistat()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!esPersonaOClub(tipus) || !m_model->obert())
        return;
    LbOrdreNum->setText(QStringLiteral("0"));
    try {
        const Recompte r = comptarRegistresLlistat(m_model->database(), tipus, st::TextCap);
        st::NumRegistresLlistat = r.registres;
        st::MaximaLlicencia = r.maximaLlicencia;
        LbOrdreNum->setText(QString::number(r.registres));
    } catch (const store::StoreError &) {
        // The count stays as shown.
    }
}

void Form7::OmplirLlistesCerca()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!tipusValid(tipus) || !m_model->obert())
        return;
    ocupar();
    try {
        m_cerca = omplirLlistesCerca(m_model->database(), tipus);
    } catch (const store::StoreError &) {
        m_cerca = LlistesCerca();
    }
    alliberar();
}

void Form7::OmplirSeleccio()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!esPersonaOClub(tipus) || !m_model->obert())
        return;
    ocupar();
    const bool teRecordat = CbSelec->count() > 0;
    const QString recordat = teRecordat ? CbSelec->currentText() : QString();
    int trobat = -1;
    {
        const QSignalBlocker b(CbSelec);
        CbSelec->clear();
        try {
            const QStringList valors = valorsSeleccio(m_model->database(), tipus);
            CbSelec->addItem(msgForm7(codiTotsSeleccio(tipus)));
            for (const QString &v : valors) {
                if (trobat < 0 && teRecordat && v == recordat)
                    trobat = CbSelec->count();
                CbSelec->addItem(v);
            }
        } catch (const store::StoreError &) {
            CbSelec->setCurrentIndex(-1);
            alliberar();
            return;
        }
        CbSelec->setCurrentIndex(-1);
        amplarLlista(CbSelec);
    }
    if (trobat < 0) {
        LbSelecNum->clear();
        if (teRecordat)
            alliberar();
    }
    CbSelec->setCurrentIndex(trobat >= 0 ? trobat : 0);
    alliberar();
}

void Form7::RestablirSeleccioCategories()
{
    ocupar();
    try {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                   common::connexioPrograma());
        restablirSeleccioCategories(db);
    } catch (const store::StoreError &) {
        // The selection stays as it is.
    }
    alliberar();
}

// ---------------------------------------------------------------------------------------------
// Search, sort and selection

void Form7::TxBus_Change()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!tipusValid(tipus) || !m_model->obert())
        return;
    const ResultatCerca r = cercar(m_cerca, tipus, TxBus->text());
    if (!r.trobat)
        return;
    try {
        const qint64 id = filaDeCerca(m_model->database(), m_descripcio, st::TextCap, r);
        const int fila = m_model->filaDeRowid(id);
        if (fila < 0)
            return;
        const QModelIndex actual = SgLlistat->currentIndex();
        anarA(fila, actual.isValid() ? actual.column() : columnaCerca(tipus));
    } catch (const store::StoreError &) {
        // The grid stays where it is.
    }
}

void Form7::requeryCombos(bool desDeSeleccio)
{
    const int tipus = st::TipusLlistatGeneral;
    if (ocupada() || !esPersonaOClub(tipus))
        return;
    m_descripcio.tipus = tipus;
    m_descripcio.ordre = qMax(0, CbOrdre->currentIndex());
    const QString v = CbSelec->currentText();
    m_descripcio.ambSeleccio = CbSelec->currentIndex() > 0 && !esTextTots(v);
    m_descripcio.seleccio = m_descripcio.ambSeleccio ? v : QString();
    m_descripcio.desDeSeleccio = desDeSeleccio;
    SgLlistat->hide();
    refrescarModel();
    ConfigurarLlistat();
    SgLlistat->show();
    if (!desDeSeleccio)
        return;
    if (!esTextTots(v)) {
        st::NumRegistresSeleccio = m_model->rowCount();
        LbSelecNum->setText(QString::number(st::NumRegistresSeleccio));
    } else {
        LbSelecNum->clear();
    }
    anarA(0, tipus == Clubs ? 1 : 0);
}

void Form7::CbOrdre_Click()
{
    requeryCombos(false);
}

void Form7::CbSelec_Click()
{
    requeryCombos(true);
}

// ---------------------------------------------------------------------------------------------
// Rows and cells

int Form7::filaActual() const
{
    const QModelIndex i = SgLlistat->currentIndex();
    return i.isValid() ? i.row() : -1;
}

qint64 Form7::rowidActual() const
{
    return m_model->rowid(filaActual());
}

QVariant Form7::cella(int fila, int columna) const
{
    return m_model->valor(fila, columna);
}

QList<int> Form7::filesSeleccionades() const
{
    QList<int> files;
    if (!SgLlistat->selectionModel())
        return files;
    for (const QModelIndex &i : SgLlistat->selectionModel()->selectedRows())
        files << i.row();
    std::sort(files.begin(), files.end());
    return files;
}

void Form7::anarA(int fila, int columna)
{
    if (m_model->rowCount() == 0 || fila < 0 || fila >= m_model->rowCount())
        return;
    if (columna < 0 || columna >= m_model->columnCount())
        columna = qMax(0, SgLlistat->currentIndex().column());
    const QModelIndex i = m_aspecte->index(fila, columna);
    SgLlistat->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    SgLlistat->scrollTo(i);
}

bool Form7::escriureCella(int fila, const QString &columna, const QVariant &valor)
{
    const int tipus = st::TipusLlistatGeneral;
    if (!m_model->obert())
        return false;
    const qint64 id = m_model->rowid(fila);
    try {
        const ResultatCanviCella r =
            canviarCella(m_model->database(), tipus, id, columna, valor, st::Idioma, preguntador(this));
        if (!r.desat) {
            if (r.columnaCursor >= 0)
                QTimer::singleShot(0, this, [this, fila, c = r.columnaCursor] { anarA(fila, c); });
            return false;
        }
        // A category that has no apparatus yet gets them.
        if (tipus == Categories && hooks().mostrarAparells) {
            const QList<QVariantList> files = m_model->database().rows(
                QStringLiteral("select Categoria, Grup, DesCor, DesAro, DesPil, DesMas, DesCin, DesMan, DesCorI, DesAroI, "
                               "DesPilI, DesMasI, DesCinI, DesManI from Categoria where rowid = ?"),
                {id});
            if (!files.isEmpty()) {
                const QVariantList &f = files.first();
                bool buida = !f.at(0).toString().isEmpty() && f.at(1).toLongLong() == 0;
                for (int i = 2; i < f.size() && buida; ++i)
                    buida = f.at(i).toString().isEmpty();
                if (buida) {
                    const QString nom = f.at(0).toString();
                    QTimer::singleShot(0, this, [this, nom] {
                        if (hooks().mostrarAparells)
                            hooks().mostrarAparells(*this, nom);
                    });
                }
            }
        }
    } catch (const store::StoreError &e) {
        informarError(e.description());
        return false;
    }
    return true;
}

void Form7::esborrarFilesAmbCanvis(const QList<qint64> &rowids)
{
    const int tipus = st::TipusLlistatGeneral;
    if (!esEditatALaGraella(tipus) || !m_model->obert())
        return;
    const int fila = qMax(0, filaActual());
    bool esborrat = false;
    try {
        esborrat = esborrarFilesLlistat(m_model->database(), tipus, rowids, st::Idioma, preguntador(this));
    } catch (const store::StoreError &e) {
        informarError(e.description());
    }
    if (!esborrat) {
        const QList<int> files = filesSeleccionades();
        if (!files.isEmpty())
            SgLlistat->selectionModel()->select(m_aspecte->index(files.first(), 0),
                                                QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        anarA(fila, columnaNom(tipus));
        return;
    }
    refrescarModel();
    OmplirLlistesCerca();
    anarA(qMin(fila, m_model->rowCount() - 1), columnaNom(tipus));
}

void Form7::refrescarIAnarA(bool refrescar, qint64 rowid)
{
    const QModelIndex actual = SgLlistat->currentIndex();
    if (refrescar) {
        desarEdicio();
        refrescarModel();
        OmplirLlistesCerca();
    }
    const int fila = rowid >= 0 ? m_model->filaDeRowid(rowid) : -1;
    if (fila >= 0)
        anarA(fila, actual.isValid() ? actual.column() : columnaCerca(st::TipusLlistatGeneral));
    else if (refrescar && actual.isValid())
        anarA(qMin(actual.row(), m_model->rowCount() - 1), actual.column());
}

bool Form7::canviPendent() const
{
    return static_cast<GraellaLlistat *>(SgLlistat)->editant();
}

void Form7::cancel_larEdicio()
{
    static_cast<GraellaLlistat *>(SgLlistat)->cancel_larEdicio();
}

void Form7::desarEdicio()
{
    static_cast<GraellaLlistat *>(SgLlistat)->desarEdicio();
}

// ---------------------------------------------------------------------------------------------
// Commands

void Form7::MnuEditarAfegir_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (esPersonaOClub(tipus)) {
        if (!hooks().mostrarFitxa)
            return;
        st::ModeFitxa = 1;
        hooks().mostrarFitxa(*this, 1);
        return;
    }
    if (!esEditatALaGraella(tipus) || !m_model->obert())
        return;
    desarEdicio();
    try {
        const qint64 id = afegirFila(m_model->database(), tipus);
        m_filesNoves.insert(id);
        const int fila = m_model->afegirRowid(id);
        if (!SgLlistat->hasFocus())
            SgLlistat->setFocus();
        anarA(fila, columnaNom(tipus));
    } catch (const store::StoreError &e) {
        informarError(e.description());
    }
}

void Form7::MnuEditarModificar_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (m_model->rowCount() == 0)
        return;
    if (esEditatALaGraella(tipus)) {
        anarA(qMax(0, filaActual()), 1);
        return;
    }
    if (!esPersonaOClub(tipus) || !hooks().mostrarFitxa)
        return;
    st::ModeFitxa = 0;
    hooks().mostrarFitxa(*this, 0);
}

void Form7::MnuEditarEsborrar_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (esEditatALaGraella(tipus)) {
        SgLlistat->setFocus();
        if (canviPendent()) {
            cancel_larEdicio();
            anarA(qMax(0, filaActual()), columnaNom(tipus));
            return;
        }
        if (!hooks().esborrarFiles || filaActual() < 0)
            return;
        QList<qint64> ids;
        const QList<int> files = filesSeleccionades();
        if (files.isEmpty())
            ids << rowidActual();
        for (int f : files)
            ids << m_model->rowid(f);
        hooks().esborrarFiles(*this, ids);
        return;
    }
    if (!esPersonaOClub(tipus) || !hooks().mostrarFitxa || filaActual() < 0)
        return;
    QItemSelectionModel *sel = SgLlistat->selectionModel();
    if (!canviPendent()) {
        if (sel->selectedRows().size() == 1)
            sel->clearSelection();
        sel->select(m_aspecte->index(filaActual(), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    st::ModeFitxa = 2;
    hooks().mostrarFitxa(*this, 2);
    const QList<int> files = filesSeleccionades();
    if (!files.isEmpty())
        sel->select(m_aspecte->index(files.first(), 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    anarA(qMax(0, filaActual()), 1);
}

void Form7::MnuEditarOrder_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!tipusValid(tipus))
        return;
    if (esPersonaOClub(tipus))
        OmplirSeleccio();
    SgLlistat->hide();
    desarEdicio();
    refrescarModel();
    ConfigurarLlistat();
    OmplirLlistesCerca();
    SgLlistat->show();
}

void Form7::toggleMarca(int fila)
{
    const int tipus = st::TipusLlistatGeneral;
    if (fila < 0 || !teMarcaSeleccio(tipus))
        return;
    if (tipus == Categories
        && (cella(fila, 1).toString().isEmpty() || cella(fila, 2).toLongLong() == -1)) {
        anarA(fila, 0);
        return;
    }
    const QVariant v = cella(fila, 0);
    const bool nou = v.isNull() ? true : !AspecteLlistat::marcat(v);
    m_aspecte->escriure(fila, 0, nou ? -1 : 0);
    anarA(fila, 0);
}

void Form7::MnuEditarSelect_Click()
{
    toggleMarca(filaActual());
}

void Form7::MnuEditarDeselect_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!teMarcaSeleccio(tipus) || !m_model->obert())
        return;
    desarEdicio();
    try {
        store::Database &db = m_model->database();
        const int marcades = comptarMarcats(db, tipus);
        const bool treure = marcades > llindarMarcats(tipus);
        const auto resposta = common::Dialogs::message(this, QMessageBox::Question, msgForm7(440), msgForm7(treure ? 439 : 441),
                                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (resposta == QMessageBox::Yes) {
            marcarTots(db, tipus, !treure, st::TextCap);
            const int fila = filaActual();
            refrescarModel();
            anarA(fila, 0);
        }
    } catch (const store::StoreError &e) {
        informarError(e.description());
    }
    SgLlistat->setFocus();
    anarA(qMax(0, filaActual()), 0);
}

void Form7::MnuEinesGim_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!esPersona(tipus) || !hooks().mostrarInscripcio || m_model->rowCount() == 0)
        return;
    if (!canviPendent() && filesSeleccionades().isEmpty() && filaActual() >= 0)
        SgLlistat->selectionModel()->select(m_aspecte->index(filaActual(), 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    hooks().mostrarInscripcio(*this);
}

void Form7::MnuEinesAparells_Click()
{
    if (st::TipusLlistatGeneral != Categories || filaActual() < 0)
        return;
    const int fila = filaActual();
    const QString nom = cella(fila, 1).toString();
    if (nom.isEmpty()) {
        SgLlistat->setFocus();
        anarA(fila, 1);
        return;
    }
    if (cella(fila, 2).toLongLong() != 0 || !hooks().mostrarAparells)
        return;
    hooks().mostrarAparells(*this, nom);
}

void Form7::MnuEinesCrear_Click()
{
    if (st::TipusLlistatGeneral != Categories || filaActual() < 0 || !hooks().mostrarGrups)
        return;
    const int fila = filaActual();
    desarEdicio();
    const QString nom = cella(fila, 1).toString();
    if (nom.isEmpty())
        return;
    if (cella(fila, 2).toLongLong() != 0) {
        hooks().mostrarGrups(*this, nom);
        return;
    }
    // A row named like another category does not become a group.
    const QString text = msgForm7(391) + ' ' + msgForm7(93) + ' ' + nom.toUpper() + msgForm7(35);
    const qint64 id = m_model->rowid(fila);
    try {
        const QVariant altra = m_model->database().scalar(
            QStringLiteral("select count(*) from categoria where categoria = ? and Rit=true and rowid <> ?"), {nom, id});
        if (altra.toLongLong() > 0) {
            common::Dialogs::message(this, QMessageBox::Critical, msgForm7(440), text);
            return;
        }
    } catch (const store::StoreError &) {
        return;
    }
    if (!m_aspecte->escriure(fila, 2, -1))
        return;
    hooks().mostrarGrups(*this, nom);
    MnuEditarOrder_Click();
}

void Form7::MnuEinesCanvi_Click()
{
    if (hooks().mostrarCanviAutomatic)
        hooks().mostrarCanviAutomatic(*this);
}

void Form7::MnuEinesSubs_Click()
{
    if (hooks().mostrarSubstitucio)
        hooks().mostrarSubstitucio(*this);
}

void Form7::MnuLlistatsImprimir_Click()
{
    if (hooks().mostrarImpressio)
        hooks().mostrarImpressio(*this, m_descripcio);
}

void Form7::MnuLlistatsMeu_Click()
{
    if (hooks().mostrarMeuEquip)
        hooks().mostrarMeuEquip();
}

void Form7::MnuLlistatsTancar_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (tipus == Clubs || tipus == Categories)
        RestablirSeleccioCategories();
    close();
}

void Form7::botoCella(int fila, int columna)
{
    const int tipus = st::TipusLlistatGeneral;
    if (fila < 0)
        return;
    if (tipus == Categories && columna == 1) {
        const QString nom = cella(fila, 1).toString();
        if (cella(fila, 2).toLongLong() != 0) {
            if (hooks().mostrarGrups)
                hooks().mostrarGrups(*this, nom);
        } else if (!nom.isEmpty() && hooks().mostrarAparells) {
            hooks().mostrarAparells(*this, nom);
        }
    } else if (tipus == Federacions && columna == 3) {
        const QString abre = cella(fila, 3).toString();
        if (!abre.isEmpty() && hooks().mostrarTerritorial)
            hooks().mostrarTerritorial(*this, abre);
    }
}

void Form7::deixarAnarALaBarra()
{
    MnuEinesGim_Click();
}

void Form7::inscritA(const QString &fitxerCompeticio)
{
    HeInscritGimnastesALaCompe = true;
    if (!fitxerCompeticio.isEmpty() && !m_fitxersInscrits.contains(fitxerCompeticio))
        m_fitxersInscrits << fitxerCompeticio;
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse of the grid and the search box

bool Form7::teclaGraella(QKeyEvent *ke)
{
    const int tipus = st::TipusLlistatGeneral;
    const int key = ke->key();
    if (key == Qt::Key_Tab) {
        anarA(qMax(0, filaActual()), 0);
        TxBus->selectAll();
        TxBus->setFocus();
        return true;
    }
    if (esPersonaOClub(tipus)) {
        switch (key) {
        case Qt::Key_Space:
            if (tipus != Clubs && filaActual() >= 0)
                SgLlistat->selectionModel()->select(m_aspecte->index(filaActual(), 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            MnuEditarModificar_Click();
            return true;
        case Qt::Key_Backspace:
            return true;
        case Qt::Key_Delete:
            if (MnuEditarEsborrar->isEnabled())
                MnuEditarEsborrar_Click();
            return true;
        case Qt::Key_Insert:
            if (MnuEditarAfegir->isEnabled())
                MnuEditarAfegir_Click();
            return true;
        default:
            // The list cannot be typed into.
            return !ke->text().isEmpty() && ke->text().at(0).isPrint() && !(ke->modifiers() & Qt::ControlModifier);
        }
    }
    if (esEditatALaGraella(tipus)) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            MnuEditarSelect_Click();
            return true;
        case Qt::Key_Delete:
            if (MnuEditarEsborrar->isEnabled())
                MnuEditarEsborrar_Click();
            return true;
        default:
            return false;
        }
    }
    return false;
}

bool Form7::eventFilter(QObject *watched, QEvent *event)
{
    if (!SgLlistat || !TxBus)
        return QDialog::eventFilter(watched, event);
    if (watched == SgLlistat && event->type() == QEvent::KeyPress)
        return teclaGraella(static_cast<QKeyEvent *>(event));

    if (watched == TxBus) {
        if (event->type() == QEvent::FocusIn) {
            QTimer::singleShot(0, TxBus, [this] { TxBus->selectAll(); });
        } else if (event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                TxBus_Change();
                anarA(qMax(0, filaActual()), columnaCerca(st::TipusLlistatGeneral));
                return true;
            }
        }
        return false;
    }

    // Dragging selected gymnasts, judges or coaches to the toolbar inscribes them.
    if (watched == SgLlistat->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_yPremut = static_cast<QMouseEvent *>(event)->position().toPoint().y();
        } else if (event->type() == QEvent::MouseMove) {
            auto *me = static_cast<QMouseEvent *>(event);
            if ((me->buttons() & Qt::LeftButton) && m_yPremut >= 0 && esPersona(st::TipusLlistatGeneral)
                && MnuEinesGim->isEnabled()
                && qAbs(me->position().toPoint().y() - m_yPremut) >= twipsToPixels(75)
                && !filesSeleccionades().isEmpty()) {
                m_yPremut = -1;
                auto *drag = new QDrag(this);
                auto *mime = new QMimeData;
                mime->setData(TipusMime, QByteArray::number(filesSeleccionades().size()));
                drag->setMimeData(mime);
                // The picture of rows being dragged, and another while they are over the toolbar.
                const QPixmap fora = iconaForm7(QStringLiteral("drag-rows")).pixmap(twipsToPixels(480));
                m_pictureSobreBarra = iconaForm7(QStringLiteral("drag-drop")).pixmap(twipsToPixels(480));
                m_pictureArrossegar = fora;
                m_drag = drag;
                drag->setPixmap(fora);
                drag->exec(Qt::CopyAction);
                m_drag = nullptr;
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_yPremut = -1;
        }
        return false;
    }

    if (watched == TbLlistat) {
        if (event->type() == QEvent::DragEnter) {
            auto *de = static_cast<QDragEnterEvent *>(event);
            if (de->mimeData()->hasFormat(TipusMime)) {
                if (m_drag && !m_pictureSobreBarra.isNull())
                    m_drag->setPixmap(m_pictureSobreBarra);
                de->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::DragLeave) {
            if (m_drag && !m_pictureArrossegar.isNull())
                m_drag->setPixmap(m_pictureArrossegar);
        } else if (event->type() == QEvent::Drop) {
            auto *de = static_cast<QDropEvent *>(event);
            if (de->mimeData()->hasFormat(TipusMime)) {
                de->acceptProposedAction();
                QTimer::singleShot(0, this, [this] { deixarAnarALaBarra(); });
                return true;
            }
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Closing

void Form7::done(int r)
{
    if (!m_descarregat)
        descarregar();
    QDialog::done(r);
}

void Form7::descarregar()
{
    m_descarregat = true;
    desarEdicio();

    // 1. No window finds an empty category selection.
    RestablirSeleccioCategories();

    // 2. An inscription may have added categories to the open competition.
    if (!st::NomBaseDades.isEmpty() && (st::TipusParticipants == 0 || st::TipusParticipants == 2)
        && hooks().llegirAparellsConjunts)
        hooks().llegirAparellsConjunts();

    // 3. Rows left without a name are deleted.
    m_model->tancar();
    try {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                   common::connexioPrograma());
        esborrarRegistresSenseNom(db);
    } catch (const store::StoreError &) {
        // The rows stay until the next close.
    }

    // 4. The window's place and size.
    const bool maximitzada = isMaximized();
    QRect g = maximitzada ? normalGeometry() : geometry();
    if (g.isValid()) {
        // The place is the window's outer corner, as move() takes it back.
        const QPoint marc = maximitzada ? QPoint() : pos() - geometry().topLeft();
        g.translate(marc);
        common::Settings::write(Seccio, QStringLiteral("Height"), QString::number(pixelsToTwips(g.height())));
        common::Settings::write(Seccio, QStringLiteral("Width"), QString::number(pixelsToTwips(g.width())));
        common::Settings::write(Seccio, QStringLiteral("Left"), QString::number(pixelsToTwips(g.x())));
        common::Settings::write(Seccio, QStringLiteral("Top"), QString::number(pixelsToTwips(g.y())));
    }
    common::Settings::write(Seccio, QStringLiteral("WindowState"), maximitzada ? QStringLiteral("2") : QStringLiteral("0"));

    // 5. No list.
    st::TipusLlistatGeneral = CapLlistat;

    // 6. The order of passage of every competition inscribed into is numbered again.
    if (HeInscritGimnastesALaCompe) {
        QStringList fitxers = m_fitxersInscrits;
        if (fitxers.isEmpty() && !st::NomBaseDades.isEmpty())
            fitxers << st::NomBaseDades;
        for (const QString &f : fitxers) {
            try {
                store::Database comp = store::Database::open(f, common::connexioCompeticio());
                renumerarOrdrePas(comp);
            } catch (const store::StoreError &e) {
                informarError(e.description());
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
    if (m_ocupada == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_ocupada = 1;
}

void Form7::alliberar()
{
    if (m_ocupada > 0)
        QApplication::restoreOverrideCursor();
    m_ocupada = 0;
}

void Form7::informarError(const QString &text)
{
    common::Dialogs::message(this, QMessageBox::Critical, msgForm7(440), text);
}

void mostrarForm7(QWidget *parent)
{
    Form7 f(parent);
    f.exec();
}

}  // namespace registry::ui
