/*
 * Builds the frame that ranking windows share: a header strip, a tool bar, the ranking grid and a
 * popup grid, all fed from one database connection. Commands are registered with afegirComandes
 * and cell contents with configurarCeles; clicks then end in ordreBoto and timer ticks in
 * SeleccionarRecordsetCrearRanquin. The differential cells and triarReferencia share m_ref. Both
 * models are given the address of m_db, so they are emptied before that connection is replaced.
 * The popup needs mostrarPopup first and then one of the configurarPopup methods, which return at
 * once while there is no popup model.
 */
#include "ranking_windows/ui/finestraranquing.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/pictureicons.h"
#include "common/units.h"
#include "ranking/ui/procediments.h"
#include "store/pagedmodel.h"
#include "store/storeerror.h"

namespace st = common::state;

namespace ranking_windows::ui {

// The one Hooks object is created on the first call and lives as long as the program, so a hook
// set through this reference is seen by every ranking window. Its functions may be unset; callers
// here test them before the call.
Hooks &hooks()
{
    static Hooks h;
    return h;
}

FinestraRanquing::FinestraRanquing(QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);

    // The header strip: the selection shown and the close picture.
    FrPanel = new QFrame(this);
    FrPanel->setObjectName(QStringLiteral("FrPanel"));
    FrPanel->setAutoFillBackground(true);
    QPalette pal = FrPanel->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::WindowText, palette().color(QPalette::Active, QPalette::HighlightedText));
    FrPanel->setPalette(pal);
    auto *hl = new QHBoxLayout(FrPanel);
    hl->setContentsMargins(6, 2, 4, 2);
    QFont petit(QStringLiteral("Verdana"));
    petit.setPointSizeF(7.5);
    // The labels get the same event filter as the strip, so that a press on one of the texts
    // starts a drag as well.
    for (QLabel **lb : {&LbCate, &LbClub, &LbNum}) {
        *lb = new QLabel(FrPanel);
        (*lb)->setFont(petit);
        hl->addWidget(*lb);
        (*lb)->installEventFilter(this);
    }
    LbCate->setObjectName(QStringLiteral("LbCate"));
    LbClub->setObjectName(QStringLiteral("LbClub"));
    LbNum->setObjectName(QStringLiteral("LbNum"));
    hl->addStretch();
    Image1 = new QLabel(FrPanel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(16, 16));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);
    hl->addWidget(Image1);
    FrPanel->installEventFilter(this);
    l->addWidget(FrPanel);

    auto *fila = new QHBoxLayout;
    StFormat = new QToolBar(this);
    StFormat->setObjectName(QStringLiteral("StFormat"));
    StFormat->setIconSize(QSize(16, 16));
    fila->addWidget(StFormat);
    fila->addStretch();
    LbClas = new QLabel(this);
    LbClas->setObjectName(QStringLiteral("LbClas"));
    QFont negreta = LbClas->font();
    negreta.setBold(true);
    LbClas->setFont(negreta);
    LbClas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addWidget(LbClas);
    l->addLayout(fila);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("GdRan"));
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->hide();
    // situarPopup counts 239 twips per row when it places the popup; another height here would
    // shift the popup away from the current row.
    Grid->verticalHeader()->setDefaultSectionSize(common::units::twipsToPixels(239));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setModel(&m_llistat);
    Grid->setWordWrap(false);
    // Limits how many rows sizeHintForColumn looks at, which keeps ajustarColumnes quick on a long
    // list.
    Grid->horizontalHeader()->setResizeContentsPrecision(32);
    // The grid is dark, so that the place colours (yellow, white, red) and the differential read.
    QPalette gp = Grid->palette();
    gp.setColor(QPalette::Base, QColor(48, 48, 48));
    gp.setColor(QPalette::AlternateBase, QColor(56, 56, 56));
    gp.setColor(QPalette::Text, QColor(235, 235, 235));
    Grid->setPalette(gp);
    // A table's mouse events arrive at its viewport, not at the table itself. Tracking is needed
    // for moves without a pressed button, which set the hand cursor over a command area.
    Grid->viewport()->installEventFilter(this);
    Grid->viewport()->setMouseTracking(true);
    Grid->installEventFilter(this);
    l->addWidget(Grid, 1);
    auto *grip = new QSizeGrip(this);
    l->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
    // One further grid notification hides a visible popup: the end of a scroll.
    connect(Grid->verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] { amagarPopup(); });

    // The popup is a child of the window but in no layout: mostrarPopup sets its geometry by hand
    // and raises it over the grid.
    SgPen = new QTableView(this);
    SgPen->setObjectName(QStringLiteral("SgPen"));
    SgPen->verticalHeader()->hide();
    SgPen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgPen->hide();
    SgPen->installEventFilter(this);

    // The model gets the address of the member, not a connection. obrirConnexio later assigns a
    // new connection into the same object, so the address stays valid.
    m_llistat.setDatabase(&m_db);
    Timer.setObjectName(QStringLiteral("Timer"));
    connect(&Timer, &QTimer::timeout, this, &FinestraRanquing::Timer_Timer);
    setMinimumSize(common::units::twipsToPixels(6000), common::units::twipsToPixels(3000));
}

FinestraRanquing::~FinestraRanquing() = default;

QAction *FinestraRanquing::boto(int k) const
{
    return m_botons.value(k);
}

int FinestraRanquing::numero(Comanda c) const
{
    for (auto it = m_comandes.constBegin(); it != m_comandes.constEnd(); ++it)
        if (it.value() == c)
            return it.key();
    // Button numbers start at 1, so 0 can stand for a command this window does not have.
    return 0;
}

FinestraRanquing::Comanda FinestraRanquing::comanda(int k) const
{
    return m_comandes.value(k, Comanda::Cap);
}

namespace {
QString pictureComanda(FinestraRanquing::Comanda c)
{
    using C = FinestraRanquing::Comanda;
    switch (c) {
    case C::Diferencial:
        return QStringLiteral("differential");
    case C::Valors:
        return QStringLiteral("values");
    case C::Penalitzacio:
        return QStringLiteral("penalty");
    case C::Ordenar:
        return QStringLiteral("order");
    case C::Competicions:
        return QStringLiteral("competitions");
    case C::Imprimir:
        return QStringLiteral("print");
    case C::Cap:
    case C::Sortir:
        break;
    }
    return QStringLiteral("exit");
}

// The message number of a command's tool tip. 121 and 119 are also the starting states that
// alternarOrdre and alternarValors look for, so they cannot be changed here alone.
int codiComanda(FinestraRanquing::Comanda c)
{
    using C = FinestraRanquing::Comanda;
    switch (c) {
    case C::Diferencial:
        return 120;
    case C::Valors:
        return 119;
    case C::Penalitzacio:
        return 127;
    case C::Ordenar:
        return 121;
    case C::Competicions:
        return 63;
    case C::Cap:
    case C::Imprimir:
    case C::Sortir:
        break;
    }
    return 94;
}
}  // namespace

// Separators take a number too, and Imprimir and Sortir each get one in front: {Diferencial,
// Imprimir, Sortir} become buttons 1, 3 and 5, with separators at 2 and 4. The count restarts at 0
// on each call, so a second call would replace entries of the first; all commands of a window go
// into one call.
void FinestraRanquing::afegirComandes(std::initializer_list<Comanda> comandes)
{
    int k = 0;
    for (Comanda c : comandes) {
        if (c == Comanda::Imprimir || c == Comanda::Sortir)
            m_botons.insert(++k, StFormat->addSeparator());
        ++k;
        QAction *a = StFormat->addAction(common::pictureIcon(pictureComanda(c)), QString());
        a->setObjectName(QStringLiteral("StFormat%1").arg(k));
        m_botons.insert(k, a);
        m_comandes.insert(k, c);
        connect(a, &QAction::triggered, this, [this, k] { ordreBoto(k); });
    }
}

// The tool tips double as the state of the order and values buttons, so this call also puts both
// back to their starting state. After a change of language it has to run before the next toggle,
// which compares the tips with the current messages.
void FinestraRanquing::textsComandes()
{
    for (auto it = m_comandes.constBegin(); it != m_comandes.constEnd(); ++it)
        boto(it.key())->setToolTip(it.value() == Comanda::Imprimir ? captioImprimir() : common::Missatge(codiComanda(it.value())));
}

// The tool tip holds the state: 121 goes with order 2 and 122 with order 1. A click on 121
// therefore returns 1, and any other text returns 2. The window must have the Ordenar button,
// since it is used without a test.
int FinestraRanquing::alternarOrdre()
{
    QAction *b = boto(Comanda::Ordenar);
    if (b->toolTip() == common::Missatge(121)) {
        b->setToolTip(common::Missatge(122));
        return 1;
    }
    b->setToolTip(common::Missatge(121));
    return 2;
}

// Steps to the next view, with the tool tip naming the view the next click brings. With points the
// cycle is 0, 1, 2, 0; without them 0, 1, 0. The numbers match the column sets of
// consultaCompeticions, and the label valor receives the name of the view just chosen.
void FinestraRanquing::alternarValors(int &vista, QLabel *valor)
{
    QAction *b = boto(Comanda::Valors);
    const QString t = b->toolTip();
    const auto aplicar = [&](int v, int seguent, int nom) {
        vista = v;
        b->setToolTip(common::Missatge(seguent));
        valor->setText(common::Missatge(nom));
    };
    if (t == common::Missatge(118))
        aplicar(0, 119, 118);
    else if (t == common::Missatge(119))
        aplicar(1, ambPunts() ? 123 : 118, 119);
    else if (t == common::Missatge(123) && ambPunts())
        aplicar(2, 118, 123);
}

// Starts in order 2 when there are points, which agrees with the tool tip 121 set by
// textsComandes. Both buttons must have been added before.
void FinestraRanquing::presentarOrdreICompeticions()
{
    const bool punts = ambPunts();
    OrdreRanquing = punts ? 2 : 1;
    boto(Comanda::Ordenar)->setVisible(punts);
    boto(Comanda::Competicions)->setVisible(punts || consulta());
}

// The widget that is moved, closed and whose position is stored: the sub-window around this one
// when there is a parent, otherwise the window itself. Closing an MDI sub-window also closes the
// widget inside it, so closeEvent runs either way.
QWidget *FinestraRanquing::marc()
{
    return parentWidget() ? parentWidget() : this;
}

void FinestraRanquing::tancarMarc()
{
    marc()->close();
}

bool FinestraRanquing::consulta()
{
    return st::ModeConsulta == 1;
}

bool FinestraRanquing::ambPunts()
{
    return consulta() && st::OpcioSiNoPunts == 1;
}

// The two functions are moved into the model and run whenever the view asks for a cell, long after
// this call has returned. What they capture must therefore live as long as the window, and they
// should stay cheap.
void FinestraRanquing::configurarCeles(int columnes, std::function<QString(int, int)> text, std::function<Estil(int, int)> estil)
{
    m_llistat.setColumnes(columnes);
    m_llistat.setCela([this, text = std::move(text), estil = std::move(estil)](int row, int column, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return text(row, column);
        // The vertical centring is added to the stored value as well, so setColumna may be given a
        // horizontal alignment alone.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_alineacio.value(column, Qt::AlignLeft | Qt::AlignVCenter) | Qt::AlignVCenter);
        if (role == Qt::ForegroundRole || role == Qt::FontRole)
            return estilRol(estil(row, column), role);
        return {};
    });
}

// select must end in its "where ", because the condition is appended directly. A licence other
// than 0 identifies the participant; with 0 the name does. Either value is bound to the
// placeholder, not written into the text.
store::PagedModel::Consulta FinestraRanquing::consultaNotes(const QString &select, double llicencia, const QString &nom)
{
    store::PagedModel::Consulta c;
    if (llicencia != 0) {
        c.text = select + QStringLiteral("Licencia= ? and Exclou= false order by competicio");
        c.valors = {qint64(llicencia)};
    } else {
        c.text = select + QStringLiteral("Cognoms= ? and Exclou= false order by competicio");
        c.valors = {nom};
    }
    return c;
}

// The column order is a contract with configurarPopupCompeticions: competition, concurs, six
// apparatus columns (2-7), RanTot (8) and total (9). With points PuntTot follows at 10 and the
// flags start at 11; without them the flags start at 10. vista is clamped to 0-2, so it cannot
// read past the column sets.
store::PagedModel::Consulta FinestraRanquing::consultaCompeticions(int vista, double llicencia, const QString &nom)
{
    static const char *vistes[] = {"Corda, Aro, Pilota, Masses , Cinta, Mans", "RanCor, RanAro, RanPil, RanMas , RanCin, RanMan",
                                   "PuntCor, PuntAro, PuntPil, PuntMas , PuntCin, PuntMan"};
    QString sql = QStringLiteral("Select Competicio,concurs,") + QString::fromLatin1(vistes[qBound(0, vista, 2)]);
    sql += st::OpcioSiNoPunts == 1
               ? QStringLiteral(",RanTot,total,PuntTot,SiNoNotaCor,SiNoNotaAro,SiNoNotaPil,SiNoNotaMas,SiNoNotaCin,SiNoNotaMan,"
                                "SiNoNotaTotal,SiNoPuntsCor,SiNoPuntsAro,SiNoPuntsPil,SiNoPuntsMas,SiNoPuntsCin,SiNoPuntsMan,"
                                "SiNoPuntsTotal  from Notes where ")
               : QStringLiteral(",RanTot,total,SiNoNotaCor,SiNoNotaAro,SiNoNotaPil,SiNoNotaMas,SiNoNotaCin,SiNoNotaMan,"
                                "SiNoNotaTotal  from Notes where ");
    return consultaNotes(sql, llicencia, nom);
}

// A selection equal to message 9 or 10 gets a fixed caption; any other is written out after its
// label. The texts are copied from the shared state, so this has to run again when the selection
// changes.
void FinestraRanquing::Strings()
{
    LbCate->setText(st::CategoriaSeleccio == common::Missatge(9)
                        ? common::Missatge(114)
                        : common::Missatge(115) + QStringLiteral(" : ") + st::CategoriaSeleccio);
    LbClub->setText(st::ClubSeleccio == common::Missatge(10) ? common::Missatge(116)
                                                             : common::Missatge(117) + QStringLiteral(" : ") + st::ClubSeleccio);
    LbNum->setText(common::Missatge(91) + QString::number(st::NumFilesRanquing));
}

QString FinestraRanquing::captioImprimir()
{
    return hooks().captioImprimir ? hooks().captioImprimir() : QString();
}

void FinestraRanquing::configurarTimer()
{
    const QString actualitzar = common::Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"));
    bool ok = false;
    const double a = actualitzar.trimmed().toDouble(&ok);
    if (ok && a == 1.0) {
        // The interval is in seconds, rounded: "2.6" gives 3000 ms. Text that is no number, or a
        // result of 0 or less such as from "0.4", falls back to 5 seconds.
        const double s = common::Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar")).trimmed().toDouble(&ok);
        int segons = ok ? int(std::lround(s)) : 0;
        if (segons <= 0)
            segons = 5;
        Timer.setInterval(segons * 1000);
        Timer.start();
    } else {
        // The timer is stopped before its interval becomes 0, since a running timer with interval
        // 0 would fire continuously.
        Timer.stop();
        Timer.setInterval(0);
    }
}

bool FinestraRanquing::esActiva() const
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub)
        return isActiveWindow();
    QMdiArea *area = sub->mdiArea();
    // The main window's active child: the one last activated, also while another top-level window
    // (the competition window) has the focus.
    return area && area->currentSubWindow() == sub;
}

void FinestraRanquing::Timer_Timer()
{
    // A tick that finds another window current is dropped, not kept for later; the list is then
    // read again on the first tick after this window becomes current.
    if (!esActiva())
        return;
    SeleccionarRecordsetCrearRanquin();
}

// Opens the database on first use and again when the path in the shared state has changed. A
// StoreError is turned into false and leaves m_dbObert false, so the next call tries again;
// callers have to check the result before they read.
bool FinestraRanquing::obrirConnexio()
{
    try {
        if (!m_dbObert || m_db.path() != st::NomBaseDades) {
            // The rows go first, because the model reads through m_db, which the next line
            // replaces.
            m_llistat.buidar();
            m_db = ranking::obrirFitxerObert();
            m_dbObert = true;
        }
    } catch (const store::StoreError &) {
        m_dbObert = false;
    }
    return m_dbObert;
}

// ConstruirSeleccio works on the shared state, so the current filter is saved, the wanted one
// built and copied out, and the saved one put back. The copy must be taken before the restore.
// CondicioFiltre keeps the condition passed in.
common::FiltreSeleccio FinestraRanquing::seleccioAmb(const common::CondicioSeleccio &condicio)
{
    const common::FiltreSeleccio copia = st::FiltreSeleccio;
    st::CondicioFiltre = condicio;
    ranking::ConstruirSeleccio();
    common::FiltreSeleccio f = st::FiltreSeleccio;
    st::FiltreSeleccio = copia;
    return f;
}

// A visible column given 0 twips keeps its present width, and the 0 recorded for it makes
// ajustarColumnes pass it over. The alignment stored here is what the cell function of
// configurarCeles looks up.
void FinestraRanquing::setColumna(int c, int twips, Qt::Alignment a, bool visible)
{
    Grid->setColumnHidden(c, !visible);
    if (visible && twips > 0)
        Grid->setColumnWidth(c, common::units::twipsToPixels(twips));
    m_ampladesMinimes.insert(c, visible ? twips : 0);
    m_alineacio.insert(c, a);
}

QSize FinestraRanquing::sizeHint() const
{
    QSize s = QWidget::sizeHint();
    // Room for the vertical scroll bar is counted whether or not it shows, so its appearance does
    // not cover the last column.
    int columnes = 2 * Grid->frameWidth() + Grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < Grid->model()->columnCount(); ++c)
        if (!Grid->isColumnHidden(c))
            columnes += Grid->columnWidth(c);
    // The header strip's texts and pictures side by side, as their texts are now (the layout's
    // own hint may still hold the texts of before).
    int banda = 0;
    const QList<QWidget *> peces = FrPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // isHidden is asked instead of isVisible: before the window is first shown its children are
    // not visible yet, though they will take up room.
    for (QWidget *w : peces)
        if (!w->isHidden())
            banda += w->sizeHint().width() + 8;
    const QMargins bm = FrPanel->layout()->contentsMargins();
    banda += bm.left() + bm.right() + 2 * FrPanel->frameWidth();
    const QMargins m = layout()->contentsMargins();
    s.setWidth(qMax(s.width(), qMax(columnes, banda) + m.left() + m.right()));
    s.setHeight(qMax(s.height(), common::units::twipsToPixels(5200)));
    return s;
}

void FinestraRanquing::ajustarColumnes()
{
    // The designed widths, widened where a text would be clipped.
    for (auto it = m_ampladesMinimes.constBegin(); it != m_ampladesMinimes.constEnd(); ++it) {
        if (it.value() <= 0 || Grid->isColumnHidden(it.key()))
            continue;
        // sizeHintForColumn is protected in QTableView but public in its base class, hence the
        // cast; the call is virtual and still runs the table's version. Starting from the designed
        // width, not the present one, lets a column shrink back when its texts get shorter.
        const int w = qMax(common::units::twipsToPixels(it.value()), static_cast<QAbstractItemView *>(Grid)->sizeHintForColumn(it.key()));
        Grid->setColumnWidth(it.key(), w);
    }
}

QVariant FinestraRanquing::estilRol(Estil e, int role) const
{
    return estilAmb(e, role, Grid->font());
}

// The font comes by value, so only a copy turns bold. An empty result, for a style without its own
// colour or weight, leaves the view's default in place. Grid and popup share this and differ only
// in the font they pass.
QVariant FinestraRanquing::estilAmb(Estil e, int role, QFont f)
{
    if (role == Qt::ForegroundRole) {
        const QColor c = colorEstil(e);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role == Qt::FontRole) {
        const int b = negretaEstil(e);
        if (b < 0)
            return {};
        f.setBold(b == 1);
        return f;
    }
    return {};
}

// Fills the popup and places it by the current row; left and width are in twips. The rows must be
// read before situarPopup, which derives the height from their number. The popup model is created
// once and reused, so titles and styles of the last use remain until a configurarPopup method sets
// them again.
void FinestraRanquing::mostrarPopup(const store::PagedModel::Consulta &consulta, int left, int width)
{
    if (!m_popup)
        m_popup = std::make_unique<store::PagedModel>();
    m_popup->setDatabase(&m_db);
    m_popup->setConsulta(consulta);
    try {
        m_popup->llegirInstantania();
    } catch (const store::StoreError &) {
        // A failed look-up leaves the popup empty, still placed and shown.
        m_popup->buidar();
    }
    SgPen->setModel(m_popup.get());
    const QModelIndex cur = Grid->currentIndex();
    // rowAt(0) is the first row on screen, or -1 in an empty grid. With row 10 at the top and row
    // 12 current, the popup is placed for visible row 2.
    const int primera = Grid->rowAt(0);
    const int r = cur.isValid() && primera >= 0 ? cur.row() - primera : 0;
    const int gridTop = common::units::pixelsToTwips(Grid->y());
    const PlacaPopup p = situarPopup(m_popup->rowCount(), r, gridTop);
    SgPen->setVerticalScrollBarPolicy(p.scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    SgPen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SgPen->setGeometry(common::units::twipsToPixels(left), common::units::twipsToPixels(p.top), common::units::twipsToPixels(width),
                       common::units::twipsToPixels(p.height));
    SgPen->show();
    SgPen->raise();
    // The focus is what lets Escape, or the later loss of focus, close the popup in eventFilter.
    SgPen->setFocus();
}

void FinestraRanquing::configurarPopupCompeticions(const QString &nom, bool ambPunts, bool perPunts)
{
    if (!m_popup)
        return;
    store::PagedModel &m = *m_popup;
    const bool scroll = m.rowCount() >= 6;
    m.setCapcalera(0, common::Missatge(124) + QLatin1Char(' ') + nom);
    m.setCapcalera(1, common::Missatge(126));
    static const int aparells[] = {65, 831, 833, 68, 67, 66};
    for (int a = 0; a < 6; ++a) {
        const QString t = common::Missatge(aparells[a]);
        m.setCapcalera(2 + a, a == 1 || a == 2 || a == 4 ? t.left(5) : t);
        m.setAlineacio(2 + a, Qt::AlignHCenter | Qt::AlignVCenter);
    }
    m.setCapcalera(8, common::Missatge(119).left(3));
    m.setAlineacio(8, Qt::AlignHCenter | Qt::AlignVCenter);
    m.setCapcalera(9, common::Missatge(125));
    m.setAlineacio(9, Qt::AlignRight | Qt::AlignVCenter);
    if (ambPunts) {
        m.setCapcalera(10, common::Missatge(123));
        m.setAlineacio(10, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The flags follow the apparatus order, so column 4 has its flag at 11 + 4 - 2 = 13 with
    // points, which is SiNoNotaPil in consultaCompeticions. ambPunts must agree with the way the
    // query was built.
    const int primerFlag = ambPunts ? 11 : 10;
    // A result that did not count for the participant's aggregate is grey; the ordering total bold.
    m.setRols([this, primerFlag, ambPunts, perPunts](int row, int column, int role) -> QVariant {
        if (role != Qt::ForegroundRole && role != Qt::FontRole)
            return {};
        // Only the flag text "0" turns a mark grey; a null or blank flag leaves it as it is. The
        // total or the points are bold, whichever the list is ordered by.
        Estil e = Estil::Cap;
        if (column == 0)
            e = Estil::Competicio;
        else if (column >= 2 && column <= 7 && m_popup->valor(row, primerFlag + column - 2).toString().trimmed() == QLatin1String("0"))
            e = Estil::NoNota;
        else if (column == 9)
            e = ambPunts && perPunts ? Estil::NoNagreta : Estil::SiNagreta;
        else if (column == 10 && ambPunts)
            e = perPunts ? Estil::SiNagreta : Estil::NoNagreta;
        else if (column == 8)
            e = estilPosicio(m_popup->valor(row, 8).toString());
        return estilPopup(e, role);
    });
    SgPen->horizontalHeader()->show();
    // From six rows on the scroll bar is shown, and the first column gives up 220 twips for it.
    const int menys = scroll ? 220 : 0;
    SgPen->setColumnWidth(0, common::units::twipsToPixels((ambPunts ? 3835 : 4545) - menys));
    SgPen->setColumnWidth(1, common::units::twipsToPixels(460));
    for (int c = 2; c <= 7; ++c)
        SgPen->setColumnWidth(c, common::units::twipsToPixels(600));
    SgPen->setColumnWidth(8, common::units::twipsToPixels(500));
    SgPen->setColumnWidth(9, common::units::twipsToPixels(800));
    // Without points column 10 is already the first flag. Hidden columns stay in the model, where
    // the style function reads them.
    SgPen->setColumnHidden(10, !ambPunts);
    if (ambPunts)
        SgPen->setColumnWidth(10, common::units::twipsToPixels(700));
    for (int c = 11; c < m.columnCount(); ++c)
        SgPen->setColumnHidden(c, true);
}

QVariant FinestraRanquing::estilPopup(Estil e, int role) const
{
    return estilAmb(e, role, SgPen->font());
}

void FinestraRanquing::configurarPopupAparell(const QString &nom, bool ambPunts, bool perPunts)
{
    if (!m_popup)
        return;
    store::PagedModel &m = *m_popup;
    // Without a scroll bar its room is given to two columns, 115 twips each, in either layout.
    const int w = m.rowCount() >= 6 ? 0 : 115;
    m.setCapcalera(0, common::Missatge(124) + QLatin1Char(' ') + nom);
    m.setCapcalera(1, common::Missatge(126));
    m.setCapcalera(2, common::Missatge(119).left(3));
    m.setAlineacio(2, Qt::AlignHCenter | Qt::AlignVCenter);
    m.setCapcalera(3, common::Missatge(118));
    m.setAlineacio(3, Qt::AlignRight | Qt::AlignVCenter);
    if (ambPunts) {
        m.setCapcalera(4, common::Missatge(123));
        m.setAlineacio(4, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Here the flags sit at columns 5 (mark) and 6 (points) when there are points, and at column 4
    // when there are none. The query passed to mostrarPopup has to deliver them in these places.
    const auto fals = [this](int row, int column) { return m_popup->valor(row, column).toString().trimmed() == QLatin1String("0"); };
    m.setRols([this, ambPunts, perPunts, fals](int row, int column, int role) -> QVariant {
        if (role != Qt::ForegroundRole && role != Qt::FontRole)
            return {};
        Estil e = Estil::Cap;
        if (column == 0) {
            e = Estil::Competicio;
        } else if (column == 1) {
            e = Estil::NoNagreta;
        } else if (column == 2) {
            e = estilPosicio(m_popup->valor(row, 2).toString());
            // Places 1 to 3 keep their colour; the others get a weight only, bold when the list
            // has no points.
            if (e == Estil::Cap)
                e = ambPunts ? Estil::NoNagreta : Estil::SiNagreta;
        } else if (column == 3) {
            // A mark that does not count is grey, and stays bold when the list is ordered by
            // marks. Column 4 below mirrors this for the points with flag 6.
            if (ambPunts)
                e = perPunts ? (fals(row, 5) ? Estil::NoNota : Estil::NoNagreta) : (fals(row, 5) ? Estil::NoNotaBold : Estil::SiNagreta);
            else
                e = fals(row, 4) ? Estil::NoNotaBold : Estil::Cap;
        } else if (column == 4 && ambPunts) {
            e = perPunts ? (fals(row, 6) ? Estil::NoNotaBold : Estil::SiNagreta) : (fals(row, 6) ? Estil::NoNota : Estil::NoNagreta);
        }
        return estilPopup(e, role);
    });
    SgPen->horizontalHeader()->show();
    SgPen->setColumnWidth(0, common::units::twipsToPixels(ambPunts ? 5200 : w + 5815));
    SgPen->setColumnWidth(1, common::units::twipsToPixels(500));
    SgPen->setColumnWidth(2, common::units::twipsToPixels(500));
    SgPen->setColumnWidth(3, common::units::twipsToPixels(w + (ambPunts ? 750 : 850)));
    SgPen->setColumnHidden(4, !ambPunts);
    if (ambPunts)
        SgPen->setColumnWidth(4, common::units::twipsToPixels(w + 700));
    for (int c = 5; c < m.columnCount(); ++c)
        SgPen->setColumnHidden(c, true);
}

// Focus returns to the grid only if the popup was really open, so the calls made on every scroll
// end do not take the focus from another widget.
void FinestraRanquing::amagarPopup()
{
    if (!SgPen->isHidden()) {
        SgPen->hide();
        Grid->setFocus();
    }
}

// Tells whether the popup itself was hidden, so the answer does not depend on the window being on
// screen.
bool FinestraRanquing::popupVisible() const
{
    return !SgPen->isHidden();
}

// A blank setting leaves that coordinate where it is. The stored numbers are twips, as
// desarPosicio writes them under the same two keys.
void FinestraRanquing::llegirPosicio()
{
    const QString top = common::Settings::read(QStringLiteral("ClasCompe"), clauTop());
    const QString left = common::Settings::read(QStringLiteral("ClasCompe"), clauLeft());
    QPoint p = marc()->pos();
    if (!top.trimmed().isEmpty())
        p.setY(common::units::twipsToPixels(top.trimmed().toFloat()));
    if (!left.trimmed().isEmpty())
        p.setX(common::units::twipsToPixels(left.trimmed().toFloat()));
    marc()->move(p);
}

void FinestraRanquing::desarPosicio()
{
    common::Settings::write(QStringLiteral("ClasCompe"), clauTop(), QString::number(float(common::units::pixelsToTwips(marc()->y()))));
    common::Settings::write(QStringLiteral("ClasCompe"), clauLeft(), QString::number(float(common::units::pixelsToTwips(marc()->x()))));
}

void FinestraRanquing::closeEvent(QCloseEvent *event)
{
    // The flag makes the shutdown run once, even if a second close event arrives. The position is
    // stored while the frame still has it, the models are emptied before m_db is replaced by an
    // empty connection, and the hook is told last.
    if (!m_tancat) {
        m_tancat = true;
        Timer.stop();
        desarPosicio();
        m_llistat.buidar();
        if (m_popup)
            m_popup->buidar();
        m_db = store::Database();
        m_dbObert = false;
        if (hooks().tancada)
            hooks().tancada(finestra());
    }
    event->accept();
}

bool FinestraRanquing::eventFilter(QObject *watched, QEvent *event)
{
    // Dragging by the header strip and its labels.
    const bool capcalera = watched == FrPanel || watched == LbCate || watched == LbClub || watched == LbNum;
    if (capcalera) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::LeftButton)
                m_arrossegar = me->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->buttons() & Qt::LeftButton) {
                QWidget *m = marc();
                // A top-level window leaves the drag to the window system. A sub-window is moved
                // by the step since the last event, in global coordinates, because local ones
                // shift along with the window.
                if (m->isWindow() && m->windowHandle()) {
                    m->windowHandle()->startSystemMove();
                } else {
                    const QPoint g = me->globalPosition().toPoint();
                    m->move(m->pos() + (g - m_arrossegar));
                    m_arrossegar = g;
                }
                return true;
            }
        }
        return false;
    }
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        // The picture jumps by 10 twips as a sign of the click, and processEvents lets that be
        // painted before the window closes.
        Image1->move(Image1->pos() + QPoint(common::units::twipsToPixels(10), common::units::twipsToPixels(10)));
        QApplication::processEvents();
        tancarMarc();
        return true;
    }
    if (watched == Grid->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            PosicioClic = common::units::pixelsToTwips(static_cast<QMouseEvent *>(event)->position().x());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The column area is decided by where the button went down, not by where it was
            // released.
            const int k = ordreArea(PosicioClic);
            // Queued so that the grid finishes its own handling of the release, including the
            // current row, before the command runs. PosicioClic is cleared only afterwards, so
            // ordreBoto can still read it.
            QMetaObject::invokeMethod(this, [this, k] {
                if (k > 0)
                    ordreBoto(k);
                PosicioClic = 0;
            }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::MouseMove) {
            const int x = common::units::pixelsToTwips(static_cast<QMouseEvent *>(event)->position().x());
            Grid->viewport()->setCursor(ordreArea(x) > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
        return false;
    }
    if (watched == SgPen) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            amagarPopup();
            return true;
        }
        // The focus has already gone elsewhere, so the popup is hidden directly; amagarPopup would
        // pull it back to the grid. Returning false lets the view handle the event too.
        if (event->type() == QEvent::FocusOut && SgPen->isVisible()) {
            SgPen->hide();
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Text of the cells the lists have in common, placed relative to the total column: differential at
// total + 1, points at total + 2, licence at total + 3. nullopt means the caller has to supply the
// cell, as for the total itself. The points field must directly follow campTotal in the record.
std::optional<QString> FinestraRanquing::textCelaComuna(int row, int column, int total, int campTotal,
                                                        int campLlicencia) const
{
    const Llistat &l = m_llistat;
    const bool q = consulta();
    if (column == 0)
        return l.textPosicio(row);
    if (column >= 1 && column <= 3)
        return l.camp(row, column - 1).toString();
    if (column == total + 1)
        return diferencial(m_ref.valor, l.camp(row, q && perPunts() ? campTotal + 1 : campTotal), q && perPunts());
    if (column == total + 2)
        return ambPunts() ? l.camp(row, campTotal + 1).toString() : QString();
    if (column == total + 3)
        return q ? l.camp(row, campLlicencia).toString() : QString();
    return std::nullopt;
}

// Column numbers agree with textCelaComuna. With qualification on, the place cell gets no place
// colour. Bold marks the value the list is ordered by, either the total or the points; nullopt
// leaves the style to the caller.
std::optional<Estil> FinestraRanquing::estilCelaComuna(int row, int column, int total) const
{
    const bool q = consulta();
    if (column == 0)
        return st::OpcioQualificacio ? Estil::Cap : estilPosicio(m_llistat.textPosicio(row));
    if (column == 2)
        return q ? Estil::Competicio : Estil::NoNagreta;
    if (column == 3)
        return Estil::NoNagreta;
    if (column == total)
        return q && perPunts() ? Estil::NoNagreta : Estil::SiNagreta;
    if (column == total + 1)
        return Estil::Diferencial;
    if (column == total + 2)
        return q && perPunts() ? Estil::SiNagreta : Estil::NoNagreta;
    return std::nullopt;
}

void FinestraRanquing::triarReferencia(int columnaDiferencia, int columnaNota, int columnaPunts)
{
    const QModelIndex cur = Grid->currentIndex();
    const auto text = [this, &cur](int column) { return m_llistat.data(cur.siblingAtColumn(column)).toString(); };
    // A differential of "0" means the row already equals the reference, so nothing changes.
    // Otherwise the name is kept for the next calcularReferencia, and a redraw is enough for now,
    // as the differential cells are computed from m_ref when drawn.
    if (cur.isValid() && text(columnaDiferencia).trimmed() != QLatin1String("0")) {
        m_ref.nom = text(1).trimmed();
        m_ref.triada = !m_ref.nom.isEmpty();
        m_ref.valor = text(consulta() && perPunts() ? columnaPunts : columnaNota);
        m_llistat.redibuixar();
    }
    Grid->setFocus();
}

// Makes the command a toggle: with the popup open it closes it and returns -1. -1 also comes back
// without a current row or outside consulta, and the caller should then open nothing.
int FinestraRanquing::filaCompeticions()
{
    if (popupVisible()) {
        amagarPopup();
        return -1;
    }
    const QModelIndex cur = Grid->currentIndex();
    return cur.isValid() && consulta() ? cur.row() : -1;
}

}  // namespace ranking_windows::ui
