/*
 * Edits the stored layout of the public display in a modal dialog, for the layer the display shows
 * when the dialog is built: score screen, ranking pages or countdown. The constructor creates the
 * widgets, reads that layer's rows from RScreen.mdb into its grid and hides the tabs of the other
 * two layers. Edits stay in the grids and boxes until a save gathers them and writes them through
 * desarRScreen; settings and display hooks follow once the write has succeeded. Built-in layouts
 * and an imported configuration refill the same grids and then run the same save. mostrarEditor
 * creates and deletes the dialog, and keeps it hidden after a ranking save so that it can come
 * back.
 */
#include "restringpanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

#include "common/causaerror.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/desamentfallit.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "display_editor/importacio.h"
#include "display_editor/perdefecte.h"
#include "display_editor/ui/hooks.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace display_editor::ui {

namespace {

using common::Missatge;
using common::Settings;

// The configuration the display could not read: %1 the columns it lacks, or what could not be read.
constexpr int MissatgeSenseColumnes = 1258;
constexpr int MissatgeNoLlegible = 1259;
// The imported configuration's media that could not be copied (%1 of %2).
constexpr int MissatgeMediaNoCopiats = 1256;

// Settings section in which the dialog keeps its values.
const QString Pantalla = QStringLiteral("Pantalla");

// The dialog mostrarEditor built last. The QPointer turns null when the dialog is deleted, by
// mostrarEditor or by its parent, so editorObert cannot return a dangling pointer.
QPointer<RestringPanel> g_editor;

QString llegirPantalla(const QString &clau)
{
    return Settings::read(Pantalla, clau);
}

void escriurePantalla(const QString &clau, const QString &valor)
{
    Settings::write(Pantalla, clau, valor);
}

// The database with the three layouts. The load methods test that this path is a file before they
// open it, and leave their grid as it was when it is not.
QString fitxerRScreen()
{
    return common::Paths::programFile(QStringLiteral("RScreen.mdb"));
}

// The parent folder of the program folder, ending with a separator.
QString carpetaPare()
{
    QString p = QDir(common::Paths::dataRoot()).absolutePath();
    // absolutePath ends without a separator except for a root such as C:/, so the test keeps a
    // root from getting a second one.
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// The & makes the first letter of message 445 the button's keyboard shortcut.
QString desarIAplicar()
{
    return Missatge(523) + QStringLiteral(" &") + Missatge(445) + QLatin1Char(' ') + Missatge(945);
}

// Digits only in a box; anything else beeps.
class FiltreDigits : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent *>(e)->text();
            // Keys without text, such as the arrows, and control characters, such as Backspace or
            // Ctrl+V, go through; "a" or "-" is swallowed here by returning true.
            if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit()) {
                QApplication::beep();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
};

// A free-text box selects its whole text when it gets the focus.
class SeleccioAlFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The selection is queued because a mouse click gives the focus first and places the
        // cursor afterwards, which would undo a selection made at once. With the box as context
        // object, the call is dropped if the box is destroyed in the meantime.
        if (e->type() == QEvent::FocusIn)
            if (auto *l = qobject_cast<QLineEdit *>(o))
                QMetaObject::invokeMethod(l, &QLineEdit::selectAll, Qt::QueuedConnection);
        return QObject::eventFilter(o, e);
    }
};

// The column order is a contract: posarFila and filaGraella address columns 0 to 7 by number and
// the others through columnes(). The T. column at index 7 exists in this grid alone and pushes CB,
// CF, Font and V. one place to the right of where columnesObjectes has them. The hidden columns at
// the end carry values the user does not edit as text.
QVector<Columna> columnesNotes()
{
    using C = Columna;
    return {{QStringLiteral("Left"), 800, C::Numero},  {QStringLiteral("Top"), 800, C::Numero},
            {QStringLiteral("H./Size"), 800, C::Numero}, {QStringLiteral("Width"), 800, C::Numero},
            {QStringLiteral("B."), 250, C::Casella},   {QStringLiteral("I."), 250, C::Casella},
            {QStringLiteral("U."), 250, C::Casella},   {QStringLiteral("T."), 250, C::Casella},
            {QStringLiteral("CB"), 300, C::Mostra},    {QStringLiteral("CF"), 300, C::Mostra},
            {QStringLiteral("Font"), 1360, C::Font},   {QStringLiteral("V."), 250, C::Casella},
            {QString(), 0, C::Oculta},                 {QString(), 0, C::Oculta},
            {QString(), 0, C::Oculta}};
}

// Shared by the upper ranking grid and the countdown grid, which differ in the heading of the
// fourth column. There is no T. column, so index 7 is the CB swatch here and callers must pass
// ambTransparent as false.
QVector<Columna> columnesObjectes(const QString &amplada)
{
    using C = Columna;
    return {{QStringLiteral("Left"), 800, C::Numero},  {QStringLiteral("Top"), 800, C::Numero},
            {QStringLiteral("H./Size"), 800, C::Numero}, {amplada, 800, C::Numero},
            {QStringLiteral("B."), 250, C::Casella},   {QStringLiteral("I."), 250, C::Casella},
            {QStringLiteral("U."), 250, C::Casella},   {QStringLiteral("CB"), 300, C::Mostra},
            {QStringLiteral("CF"), 300, C::Mostra},    {QStringLiteral("Font"), 1360, C::Font},
            {QStringLiteral("V."), 250, C::Casella},   {QString(), 0, C::Oculta},
            {QString(), 0, C::Oculta},                 {QString(), 0, C::Oculta}};
}

// The indexes are written as literals in llegirLlistats, GUARDARIAPLICARLLISTAT and
// perDefecteLlistats: 6 is bold, 8 the font, 9 the visible tick, 10 the text colour number and 11
// the row's name. Moving a column means changing those three methods together.
QVector<Columna> columnesLlistat2()
{
    using C = Columna;
    return {{QStringLiteral("Left"), 800, C::Numero}, {QStringLiteral("Top"), 800, C::Numero},
            {QStringLiteral("Height"), 800, C::Numero}, {QStringLiteral("Width"), 800, C::Numero},
            {QStringLiteral("File"), 400, C::Numero}, {QStringLiteral("Size"), 400, C::Numero},
            {QStringLiteral("B."), 250, C::Casella},  {QStringLiteral("CF"), 300, C::Mostra},
            {QStringLiteral("Font"), 1360, C::Font},  {QStringLiteral("V."), 250, C::Casella},
            {QString(), 0, C::Oculta},                {QString(), 0, C::Oculta}};
}

// The captions of the score-screen lines 0-20 in the language in force.
QStringList captionsNotes()
{
    // The first five characters of message 980 serve as an abbreviation; the full stop is added
    // where it is used.
    const QString conj = Missatge(980).left(5);
    const QString nota = Missatge(511);
    // Language 3 puts message 596 before message 511; the other languages put it after.
    const QString notaFinal = common::state::Idioma == 3 ? Missatge(596) + QLatin1Char(' ') + nota
                                                          : nota + QLatin1Char(' ') + Missatge(596);
    // The position in this list is the row's position in the stored layout, so the 21 entries must
    // keep their order.
    return {QStringLiteral(" Logo ") + Missatge(753),
            QLatin1Char(' ') + Missatge(562),
            QLatin1Char(' ') + Missatge(117),
            QLatin1Char(' ') + Missatge(1007),
            QStringLiteral(" Logo (") + conj + QStringLiteral(".)"),
            QLatin1Char(' ') + Missatge(562) + QStringLiteral(" (") + conj + QStringLiteral(".)"),
            QLatin1Char(' ') + Missatge(117) + QStringLiteral(" (") + conj + QStringLiteral(".)"),
            QLatin1Char(' ') + Missatge(1007) + QStringLiteral(" (") + conj + QStringLiteral(".)"),
            QLatin1Char(' ') + Missatge(655),
            QLatin1Char(' ') + nota + QStringLiteral(" D"),
            QStringLiteral(" D-B"),
            QStringLiteral(" D-A"),
            QLatin1Char(' ') + nota + QStringLiteral(" A"),
            QLatin1Char(' ') + nota + QStringLiteral(" E"),
            QLatin1Char(' ') + Missatge(474),
            QLatin1Char(' ') + notaFinal,
            QLatin1Char(' ') + Missatge(119),
            QLatin1Char(' ') + Missatge(976),
            QStringLiteral(" Go/Stop"),
            QStringLiteral(" Time Go"),
            QStringLiteral(" Time Exercise")};
}

// Both ends are included: 5, 95, 5 gives 5, 10 and so on up to 95, which is 19 entries. The step
// must be positive or the loop does not end.
QStringList llistaSegons(int de, int fins, int pas)
{
    QStringList l;
    for (int i = de; i <= fins; i += pas)
        l << QString::number(i);
    return l;
}

// Selects a value and first adds it when the list lacks it, so a stored 12 is shown as 12 and not
// replaced by a neighbour. An empty value leaves the selection alone. Setting the index from code
// does not emit activated, so the handlers tied to a user's choice do not run.
void posarValorCombo(QComboBox *cb, const QString &v)
{
    if (v.isEmpty())
        return;
    if (cb->findText(v) < 0)
        cb->addItem(v);
    cb->setCurrentIndex(cb->findText(v));
}

// Opened anew for each load and each attempt to save, inside the caller's try block, because a
// failure to open arrives as a StoreError too.
store::Database obrirRScreen()
{
    return store::Database::open(fitxerRScreen(), common::connexioPrograma());
}

}  // namespace

// The order matters: the layer and the ranking view must be known before anything is loaded, the
// widgets must exist before captions looks them up by name, and the size is worked out last.
RestringPanel::RestringPanel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RestringPanel"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    const HooksEditor &h = hooksEditor();
    // Load: every step goes on after a failed one.
    if (h.posarTag)
        h.posarTag(QStringLiteral("VincOpcionsAnular"));
    // Without the hook the score screen is edited.
    m_capa = h.capaPanel ? h.capaPanel() : display::Capa::Notes;
    // Any other layer is turned into Notes, because BtDefecte_Click compares with Notes explicitly
    // and would otherwise take its countdown branch.
    if (m_capa != display::Capa::Llistats && m_capa != display::Capa::Crono)
        m_capa = display::Capa::Notes;
    // Read once: the same view must be used to load and to save, since it decides the number of
    // percentages and the rows of the second grid.
    m_equips = h.vistaEquips && h.vistaEquips();
    construir();
    captions();
    // Fonts: the installed families, sorted, offered by the shown layer's grid.
    QStringList fonts = QFontDatabase::families();
    fonts.sort(Qt::CaseInsensitive);
    for (GraellaDisseny *g : {SgNotes, SgLlistat, SgLlistat2, SgLlistatC})
        g->setFonts(fonts);
    // One layer is loaded and the tabs and grids of the other two are hidden and disabled. Hiding
    // a tab does not renumber the rest, so the m_tab indexes stay valid.
    switch (m_capa) {
    case display::Capa::Llistats:
        OMPLIRGRAELLALLISTATS();
        TbOpcions->setTabVisible(m_tabNotes, false);
        TbOpcions->setTabVisible(m_tabCrono, false);
        SgNotes->setEnabled(false);
        SgLlistatC->setEnabled(false);
        TbOpcions->setCurrentIndex(m_tabLlistats);
        CbResult->show();
        break;
    case display::Capa::Crono:
        OMPLIRCRONO();
        TbOpcions->setTabVisible(m_tabNotes, false);
        TbOpcions->setTabVisible(m_tabLlistats, false);
        SgNotes->setEnabled(false);
        SgLlistat->setEnabled(false);
        SgLlistat2->setEnabled(false);
        TbOpcions->setCurrentIndex(m_tabCrono);
        // The countdown has a single built-in layout, so there is no screen shape to choose.
        CbResult->hide();
        break;
    default:
        OMPLIRGRAELLANOTES();
        TbOpcions->setTabVisible(m_tabLlistats, false);
        TbOpcions->setTabVisible(m_tabCrono, false);
        SgLlistat->setEnabled(false);
        SgLlistat2->setEnabled(false);
        SgLlistatC->setEnabled(false);
        TbOpcions->setCurrentIndex(m_tabNotes);
        CbResult->show();
        break;
    }
    // Settings.
    // A missing setting shows what the display uses without it (10 s, paging through the
    // categories, the list centred), so that the first save changes nothing on the screen.
    const QString interval = llegirPantalla(QStringLiteral("IntervalAuto"));
    posarValorCombo(TxPan, interval.isEmpty() ? QStringLiteral("10")
                                              : QString::number(qint64(Settings::leadingNumber(interval))));
    const QString timeGo = llegirPantalla(QStringLiteral("IntervalTimeGo"));
    posarValorCombo(CbTime, timeGo.isEmpty() ? QStringLiteral("30") : timeGo);
    // A box is ticked for a missing value, a number other than 0, or True in any letter case; a
    // stored 0 leaves it clear.
    const auto marcat = [](const QString &v) {
        return v.isEmpty() || Settings::leadingNumber(v) != 0 || v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    };
    ChSiCat->setChecked(marcat(llegirPantalla(QStringLiteral("SiPassarCate"))));
    ChCentrar->setChecked(marcat(llegirPantalla(QStringLiteral("CentrarElements"))));
    // One filter object, owned by the dialog, serves the nine boxes.
    auto *seleccio = new SeleccioAlFocus(this);
    for (QLineEdit *t : {TxPredeN[0], TxPredeN[1], TxPredeN[2], TxPredeN[3], TxPrede, TxPercent[0], TxPercent[1],
                         TxPercent[2], TxPercent[3]})
        t->installEventFilter(seleccio);
    // The screen shape list shows the shape of the layout in use.
    mostrarFormaEnUs();
    // Last, because the size hint depends on the captions and on the rows already loaded.
    situar();
}

// The tabs are added in the order general, score, rankings, countdown. The m_tab indexes and the
// fixed 0 in captions rely on that order.
void RestringPanel::construir()
{
    auto *v = new QVBoxLayout(this);
    TbOpcions = new QTabWidget(this);
    TbOpcions->setObjectName(QStringLiteral("TbOpcions"));
    TbOpcions->addTab(construirGeneral(), QString());
    TbOpcions->addTab(construirNotes(), QString());
    TbOpcions->addTab(construirLlistats(), QString());
    TbOpcions->addTab(construirCrono(), QString());
    v->addWidget(TbOpcions, 1);
    auto *peu = new QHBoxLayout;
    CbResult = new QComboBox(this);
    CbResult->setObjectName(QStringLiteral("CbResult"));
    CbResult->addItems({QStringLiteral(" Screen Scale      4:3"), QStringLiteral(" Screen Scale    16:9"),
                        QStringLiteral(" Screen Scale  16:10")});
    // activated is emitted for a user's choice but not for setCurrentIndex, so mostrarFormaEnUs
    // can correct the list without starting the built-in layout question.
    connect(CbResult, &QComboBox::activated, this, &RestringPanel::CbResult_Click);
    peu->addWidget(CbResult);
    BtDefecte = new QPushButton(this);
    BtDefecte->setObjectName(QStringLiteral("BtDefecte"));
    // Without autoDefault the button does not become the default one when it gets the focus, so
    // Enter goes on meaning OK.
    BtDefecte->setAutoDefault(false);
    connect(BtDefecte, &QPushButton::clicked, this, &RestringPanel::BtDefecte_Click);
    peu->addWidget(BtDefecte);
    peu->addStretch(1);
    BtSortir = new QPushButton(this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    BtSortir->setDefault(true);
    connect(BtSortir, &QPushButton::clicked, this, &RestringPanel::BtSortir_Click);
    BtCancelar = new QPushButton(this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    BtCancelar->setAutoDefault(false);
    // Cancel drops what was edited since the last save; what an apply button already stored stays
    // stored.
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    peu->addWidget(BtSortir);
    peu->addWidget(BtCancelar);
    v->addLayout(peu);
}

QWidget *RestringPanel::construirGeneral()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    BtImportar = new QPushButton(w);
    BtImportar->setObjectName(QStringLiteral("BtImportar"));
    connect(BtImportar, &QPushButton::clicked, this, &RestringPanel::BtImportar_Click);
    BtVideo = new QPushButton(w);
    BtVideo->setObjectName(QStringLiteral("BtVideo"));
    connect(BtVideo, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so the hooks are tested before use; an entry that
        // is not filled makes the button do nothing.
        if (hooksEditor().mostrarRecursos)
            hooksEditor().mostrarRecursos(this);
    });
    BtTest = new QPushButton(w);
    BtTest->setObjectName(QStringLiteral("BtTest"));

    connect(BtTest, &QPushButton::clicked, this, [this] {
        if (hooksEditor().mostrarMonitors)
            hooksEditor().mostrarMonitors(this);
    });
    for (QPushButton *b : {BtImportar, BtVideo, BtTest}) {
        b->setAutoDefault(false);
        auto *fila = new QHBoxLayout;
        fila->addWidget(b);
        fila->addStretch(1);
        v->addLayout(fila);
    }
    v->addStretch(1);
    return w;
}

// Makes a colour button without a colour. posarSwatch gives it one later; until then its "color"
// property is missing and SpCFont_Click reads it as 0, which is black.
QPushButton *nouSwatch(QWidget *pare, const char *nom)
{
    auto *b = new QPushButton(pare);
    b->setObjectName(QLatin1String(nom));
    b->setAutoDefault(false);
    b->setFixedWidth(common::units::twipsToPixels(900));
    b->setMinimumHeight(common::units::twipsToPixels(300));
    return b;
}

// Builds the score tab: the grid, the four free texts, the background colour and picture, and the
// Time Go seconds. It creates widgets without values; llegirNotes and the constructor fill them.
QWidget *RestringPanel::construirNotes()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    // The grid kind and the column list must belong together, because columnes() finds the columns
    // from the kind.
    SgNotes = new GraellaDisseny(Graella::Notes, columnesNotes(), w);
    SgNotes->setObjectName(QStringLiteral("SgNotes"));
    v->addWidget(SgNotes, 1);
    auto *textos = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        TxPredeN[i] = new QLineEdit(w);
        // The names are TxPredeN, TxPredeN2, TxPredeN3 and TxPredeN4: the first has no number.
        TxPredeN[i]->setObjectName(i == 0 ? QStringLiteral("TxPredeN") : QStringLiteral("TxPredeN%1").arg(i + 1));
        textos->addWidget(new QLabel(QString::number(i + 1), w), 0, i * 2);
        textos->addWidget(TxPredeN[i], 0, i * 2 + 1);
    }
    v->addLayout(textos);
    auto *fila = new QHBoxLayout;
    auto *lbFons = new QLabel(w);
    lbFons->setObjectName(QStringLiteral("LbFons"));
    SpCFont = nouSwatch(w, "SpCFont");
    connect(SpCFont, &QPushButton::clicked, this, &RestringPanel::SpCFont_Click);
    fila->addWidget(lbFons);
    fila->addWidget(SpCFont);
    // The label's text is data and not just a caption: GUARDARIAPLICAR hands it to desarNotes, and
    // "(none)" is the value that means no picture.
    LbDirFons = new QLabel(QStringLiteral("(none)"), w);
    LbDirFons->setObjectName(QStringLiteral("LbDirFons"));
    LbDirFons->setFrameShape(QFrame::StyledPanel);
    LbDirFons->setMinimumWidth(common::units::twipsToPixels(2500));
    // With the Ignored policy a long path does not widen the dialog; the label takes the room left
    // over, down to its minimum width.
    LbDirFons->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fila->addWidget(LbDirFons, 1);
    BtBuscar = new QPushButton(QStringLiteral("..."), w);
    BtBuscar->setObjectName(QStringLiteral("BtBuscar"));
    BtBorrar = new QPushButton(QStringLiteral("X"), w);
    BtBorrar->setObjectName(QStringLiteral("BtBorrar"));
    for (QPushButton *b : {BtBuscar, BtBorrar}) {
        b->setAutoDefault(false);
        fila->addWidget(b);
    }
    connect(BtBuscar, &QPushButton::clicked, this, [this] {
        const QString f = common::Dialogs::openFile(this, QStringLiteral("Wallpaper"), QString(),
                                                    Missatge(883) + QStringLiteral("|*.jpg;*.jpeg;*.gif;*.bmp;*.ico"));
        // A cancelled file dialog returns an empty name and keeps the present picture.
        if (!f.isEmpty())
            LbDirFons->setText(f);
    });
    connect(BtBorrar, &QPushButton::clicked, this, [this] { LbDirFons->setText(QStringLiteral("(none)")); });
    v->addLayout(fila);
    auto *fila2 = new QHBoxLayout;
    CbTime = new QComboBox(w);
    CbTime->setObjectName(QStringLiteral("CbTime"));
    CbTime->addItems(llistaSegons(5, 95, 5));
    // The lambda reads the member when it runs, so it may refer to the button created a few lines
    // below.
    connect(CbTime, &QComboBox::activated, this, [this] { BtAplicar->setFocus(); });
    fila2->addWidget(CbTime);
    fila2->addWidget(new QLabel(QStringLiteral("s.  Time Go"), w));
    fila2->addStretch(1);
    BtAplicar = new QPushButton(w);
    BtAplicar->setObjectName(QStringLiteral("BtAplicar"));
    BtAplicar->setAutoDefault(false);
    connect(BtAplicar, &QPushButton::clicked, this, &RestringPanel::BtAplicar_Click);
    fila2->addWidget(BtAplicar);
    v->addLayout(fila2);
    connect(SgNotes, &GraellaDisseny::colorTriat, this, [this] { BtAplicar->setFocus(); });
    return w;
}

// Builds the ranking tab: a grid for the upper elements, a second grid for the list itself, the
// column percentages with their sum, and the paging options. OMPLIRGRAELLALLISTATS later labels
// the percentage boxes and hides the fourth in the team view.
QWidget *RestringPanel::construirLlistats()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    SgLlistat = new GraellaDisseny(Graella::Llistat, columnesObjectes(QStringLiteral("W./Siza")), w);
    SgLlistat->setObjectName(QStringLiteral("SgLlistat"));
    v->addWidget(SgLlistat);
    auto *fText = new QHBoxLayout;
    TxPrede = new QLineEdit(w);
    TxPrede->setObjectName(QStringLiteral("TxPrede"));
    // The 7 refers to the grid row with that caption, index 6, whose text this box edits.
    fText->addWidget(new QLabel(QStringLiteral("7"), w));
    fText->addWidget(TxPrede, 1);
    v->addLayout(fText);
    SgLlistat2 = new GraellaDisseny(Graella::Llistat2, columnesLlistat2(), w);
    SgLlistat2->setObjectName(QStringLiteral("SgLlistat2"));
    v->addWidget(SgLlistat2);
    auto *pc = new QHBoxLayout;
    // Shared by the four percentage boxes and owned by the dialog.
    auto *filtre = new FiltreDigits(this);
    for (int i = 0; i < 4; ++i) {
        auto *lb = new QLabel(w);
        lb->setObjectName(QStringLiteral("LbAmpla%1").arg(i));
        TxPercent[i] = new QLineEdit(w);
        TxPercent[i]->setObjectName(QStringLiteral("TxPercent%1").arg(i));
        TxPercent[i]->setMaxLength(3);
        TxPercent[i]->setMaximumWidth(common::units::twipsToPixels(600));
        TxPercent[i]->installEventFilter(filtre);
        // textEdited reports the user's typing and not setText, so the "0" that sumaPercentatges
        // writes into an emptied box does not call it again.
        connect(TxPercent[i], &QLineEdit::textEdited, this, [this, i] { sumaPercentatges(i); });
        pc->addWidget(lb);
        pc->addWidget(TxPercent[i]);
        pc->addWidget(new QLabel(QStringLiteral("%"), w));
    }
    pc->addWidget(new QLabel(QStringLiteral("="), w));
    LbSuma = new QLabel(w);
    LbSuma->setObjectName(QStringLiteral("LbSuma"));
    pc->addWidget(LbSuma);
    pc->addWidget(new QLabel(QStringLiteral("%"), w));
    pc->addStretch(1);
    v->addLayout(pc);
    auto *fp = new QHBoxLayout;
    TxPan = new QComboBox(w);
    TxPan->setObjectName(QStringLiteral("TxPan"));
    // Offers 1 to 10 second by second, then 15 to 60 in steps of five.
    TxPan->addItems(llistaSegons(1, 10, 1) + llistaSegons(15, 60, 5));
    connect(TxPan, &QComboBox::activated, this, [this] { BtAplicarLlist->setFocus(); });
    auto *lbPan = new QLabel(w);
    lbPan->setObjectName(QStringLiteral("LbPan"));
    fp->addWidget(TxPan);
    fp->addWidget(lbPan, 1);
    v->addLayout(fp);
    ChSiCat = new QCheckBox(w);
    ChSiCat->setObjectName(QStringLiteral("ChSiCat"));
    ChCentrar = new QCheckBox(w);
    ChCentrar->setObjectName(QStringLiteral("ChCentrar"));
    ChCentrar->setChecked(true);
    v->addWidget(ChSiCat);
    v->addWidget(ChCentrar);
    v->addStretch(1);
    auto *fila = new QHBoxLayout;
    auto *lbFons = new QLabel(w);
    lbFons->setObjectName(QStringLiteral("LbFonsLl"));
    SpCFontLl = nouSwatch(w, "SpCFontLl");
    connect(SpCFontLl, &QPushButton::clicked, this, &RestringPanel::SpCFont_Click);
    fila->addWidget(lbFons);
    fila->addWidget(SpCFontLl);
    fila->addStretch(1);
    BtAplicarLlist = new QPushButton(w);
    BtAplicarLlist->setObjectName(QStringLiteral("BtAplicarLlist"));
    BtAplicarLlist->setAutoDefault(false);
    connect(BtAplicarLlist, &QPushButton::clicked, this, &RestringPanel::BtAplicarLlist_Click);
    fila->addWidget(BtAplicarLlist);
    v->addLayout(fila);
    // Once a colour is chosen in either grid, the focus goes to the button that stores both.
    for (GraellaDisseny *g : {SgLlistat, SgLlistat2})
        connect(g, &GraellaDisseny::colorTriat, this, [this] { BtAplicarLlist->setFocus(); });
    return w;
}

// Builds the countdown tab: one grid, the free text of its fourth row, the training time and the
// background colour.
QWidget *RestringPanel::construirCrono()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    SgLlistatC = new GraellaDisseny(Graella::Crono, columnesObjectes(QStringLiteral("Width")), w);
    SgLlistatC->setObjectName(QStringLiteral("SgLlistatC"));
    v->addWidget(SgLlistatC);
    auto *fText = new QHBoxLayout;
    TxPredeC = new QLineEdit(w);
    TxPredeC->setObjectName(QStringLiteral("TxPredeC"));
    // The 4 is the caption of grid row index 3, whose text this box edits.
    fText->addWidget(new QLabel(QStringLiteral("4"), w));
    fText->addWidget(TxPredeC, 1);
    v->addLayout(fText);
    auto *ft = new QHBoxLayout;
    CbTimeC = new QComboBox(w);
    CbTimeC->setObjectName(QStringLiteral("CbTimeC"));
    CbTimeC->addItems(llistaSegons(5, 95, 5));
    ft->addWidget(CbTimeC);
    ft->addWidget(new QLabel(QStringLiteral("s. Training Time"), w));
    ft->addStretch(1);
    v->addLayout(ft);
    v->addStretch(1);
    auto *fila = new QHBoxLayout;
    auto *lbFons = new QLabel(w);
    lbFons->setObjectName(QStringLiteral("LbFonsC"));
    SpCFontC = nouSwatch(w, "SpCFontC");
    connect(SpCFontC, &QPushButton::clicked, this, &RestringPanel::SpCFont_Click);
    fila->addWidget(lbFons);
    fila->addWidget(SpCFontC);
    fila->addStretch(1);
    BtAplicarCrono = new QPushButton(w);
    BtAplicarCrono->setObjectName(QStringLiteral("BtAplicarCrono"));
    BtAplicarCrono->setAutoDefault(false);
    connect(BtAplicarCrono, &QPushButton::clicked, this, &RestringPanel::BtAplicarCrono_Click);
    fila->addWidget(BtAplicarCrono);
    v->addLayout(fila);
    connect(SgLlistatC, &GraellaDisseny::colorTriat, this, [this] { BtAplicarCrono->setFocus(); });
    return w;
}

void RestringPanel::captions()
{
    QString titol = Missatge(22);
    // A window title shows no shortcut, so the first & is taken out: "&Screen" becomes "Screen".
    // Without an & the length is 0 and nothing is removed.
    titol.remove(titol.indexOf(QLatin1Char('&')), titol.contains(QLatin1Char('&')) ? 1 : 0);
    setWindowTitle(titol);
    // The other tabs get their text from the OMPLIR method of the layer in use.
    TbOpcions->setTabText(0, Missatge(73));
    // This label and the three below have no member and are found by object name. The names must
    // match those given in the construir methods, since findChild returns null for an unknown one
    // and the result is used directly.
    findChild<QLabel *>(QStringLiteral("LbPan"))->setText(QStringLiteral("s. ") + Missatge(882));
    BtVideo->setText(Missatge(883) + QStringLiteral(", ") + Missatge(884) + QStringLiteral(" ..."));
    BtImportar->setText(QLatin1Char('&') + Missatge(783));
    BtTest->setText(QStringLiteral("Test ") + Missatge(1015));
    ChSiCat->setText(Missatge(888));
    ChCentrar->setText(Missatge(1021));
    for (const char *nom : {"LbFons", "LbFonsLl", "LbFonsC"})
        findChild<QLabel *>(QLatin1String(nom))->setText(Missatge(1010));
    BtSortir->setText(Missatge(70));
    BtCancelar->setText(Missatge(71));
    BtDefecte->setText(Missatge(404));
}

// Fits the dialog to the screen and puts it where it was last closed.
void RestringPanel::situar()
{
    // Drops the size hints the layouts have cached, so that sizeHint counts the rows just loaded.
    for (GraellaDisseny *g : {SgNotes, SgLlistat, SgLlistat2, SgLlistatC})
        g->updateGeometry();
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen a 1280 by 720 area is assumed, which limits the dialog to 690 pixels in
    // height once the 30 for the title bar are taken off.
    const QRect pantalla = s ? s->availableGeometry() : QRect(0, 0, 1280, 720);
    const QSize mida = sizeHint();
    // The title bar stays on the screen too.
    resize(qMin(mida.width(), pantalla.width()), qMin(mida.height(), pantalla.height() - 30));
    const QString x = llegirPantalla(QStringLiteral("PosRestringW"));
    if (x.isEmpty()) {
        // Centred across, with a third of the free height above: a dialog 480 high on a 720 high
        // area gets 80 pixels above and 160 below.
        move(pantalla.left() + (pantalla.width() - width()) / 2, pantalla.top() + (pantalla.height() - height()) / 3);
    } else {
        // Positions are stored in twips and converted back here. One key is tested for both
        // because done writes the two together.
        const int l = common::units::twipsToPixels(Settings::leadingNumber(x));
        const int t = common::units::twipsToPixels(Settings::leadingNumber(llegirPantalla(QStringLiteral("PosRestringH"))));
        move(l, t);
    }
}

// accept, reject and the window's close button all end here, so the position is kept after a
// cancel too. The hide() of a ranking save does not pass through here and leaves the stored
// position as it was.
void RestringPanel::done(int r)
{
    escriurePantalla(QStringLiteral("PosRestringW"), QString::number(common::units::pixelsToTwips(x())));
    escriurePantalla(QStringLiteral("PosRestringH"), QString::number(common::units::pixelsToTwips(y())));
    QDialog::done(r);
}

// The exact colour number is kept in the "color" property, from which SpCFont_Click reads it back;
// the style sheet just shows it.
void RestringPanel::posarSwatch(QPushButton *b, qint64 color)
{
    b->setProperty("color", color);
    b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                         .arg(common::units::vbColorToQColor(color).name()));
}

// ---- Grid rows ---------------------------------------------------------------------------------

void RestringPanel::posarFila(GraellaDisseny *g, int r, const Fila &f, bool ambTransparent)
{
    // The first columns sit at the same index in the grids handled here; from the font on they
    // differ by grid, so their indexes come from columnes().
    const Columnes k = columnes(g->graella());
    g->setValor(r, 0, f.left);
    g->setValor(r, 1, f.top);
    g->setValor(r, 2, f.tamany);
    g->setValor(r, 3, f.llarg);
    g->setMarcat(r, 4, f.bold);
    g->setMarcat(r, 5, f.italic);
    g->setMarcat(r, 6, f.under);
    // Index 7 is the T. tick in the score grid but the CB swatch in the others, where a tick must
    // not be written.
    if (ambTransparent)
        g->setMarcat(r, 7, f.transparent);
    g->setValor(r, k.font, f.font);
    g->setMarcat(r, k.v, f.visible);
    g->setValor(r, k.cfons, f.cfons);
    g->setValor(r, k.cfont, f.cfont);
    // A null name is stored as an invalid QVariant, which keeps it distinct from an empty name;
    // escriureDefecte tests exactly that.
    g->setValor(r, k.nom, f.nomNul ? QVariant() : QVariant(f.nomObjecte));
}

// The reverse of posarFila: collects a grid row for saving. It must be called with the same
// ambTransparent as the row was written with.
Fila RestringPanel::filaGraella(GraellaDisseny *g, int r, bool ambTransparent) const
{
    const Columnes k = columnes(g->graella());
    Fila f;
    f.left = g->valor(r, 0);
    f.top = g->valor(r, 1);
    f.tamany = g->valor(r, 2);
    f.llarg = g->valor(r, 3);
    f.bold = g->marcat(r, 4);
    f.italic = g->marcat(r, 5);
    f.under = g->marcat(r, 6);
    // Grids without the T. column give transparent as true.
    f.transparent = ambTransparent ? g->marcat(r, 7) : true;
    f.font = g->valor(r, k.font);
    f.visible = g->marcat(r, k.v);
    f.cfons = g->valor(r, k.cfons);
    f.cfont = g->valor(r, k.cfont);
    f.nomObjecte = g->nomObjecte(r);
    return f;
}

// Writes a built-in row but keeps the name already in the grid. The name identifies the element or
// holds its text or file, so a reset changes placement and look without renaming anything.
void RestringPanel::escriureDefecte(GraellaDisseny *g, int r, const Fila &f, bool ambTransparent)
{
    Fila ambNom = f;
    const QVariant nom = g->valor(r, columnes(g->graella()).nom);
    ambNom.nomNul = !nom.isValid();
    ambNom.nomObjecte = nom.toString();
    posarFila(g, r, ambNom, ambTransparent);
}

// ---- Score screen --------------------------------------------------------------------------------

void RestringPanel::OMPLIRGRAELLANOTES()
{
    // Captions are set on the first load alone; REOMPLIRGRAELLANOTES reads the rows again without
    // touching them.
    TbOpcions->setTabText(m_tabNotes, QLatin1Char('&') + Missatge(936) + QLatin1Char(' ') + Missatge(118));
    BtAplicar->setText(desarIAplicar());
    llegirNotes();
    SgNotes->setCurrentCell(0, 0);
}

// Reload used after an import has replaced the database.
void RestringPanel::REOMPLIRGRAELLANOTES()
{
    llegirNotes();
    SgNotes->setCurrentCell(0, 0);
}

// Reads the rows into a local list before touching the grid, so a missing file, a read error or an
// empty table leaves the grid and boxes as they were.
void RestringPanel::llegirNotes()
{
    QVector<Fila> files;
    try {
        if (!QFileInfo(fitxerRScreen()).isFile())
            return;
        store::Database db = obrirRScreen();
        files = llegirFiles(db, Taula::Notes);
    } catch (const store::StoreError &) {
        // A failed read shows no message: the dialog still opens, and on the first load its grid
        // is simply empty.
        return;
    }
    // The keys of the rows just read. desarNotes gets them with the edited rows, so they must come
    // from the same reading as the grid.
    m_clausNotes = clausDe(files);
    if (files.isEmpty())
        return;
    SgNotes->buidar();
    const QStringList captions = captionsNotes();
    for (int p = 0; p < files.size(); ++p) {
        const Fila &f = files[p];
        // Positions beyond the grid's limit are still visited, because the free texts and the
        // background picture are taken from rows by position.
        if (p < FilesGraellaNotes) {
            // Rows past the 21 captions are numbered from 1: position 21 becomes " 1" and position
            // 24 becomes " 4".
            const int r = SgNotes->afegirFila(p < captions.size() ? captions[p] : QStringLiteral(" %1").arg(p - 20));
            posarFila(SgNotes, r, f, true);
        }
        // The background colour of row 8, captioned with message 655, stands for the whole screen
        // in the swatch.
        if (p == 8) {
            m_fonsNotes = f.cfons.toLongLong();
            posarSwatch(SpCFont, m_fonsNotes);
        }
        // The four rows from PrimerTextLliure on fill the four boxes. The first has offset 0 and,
        // when its stored text is empty, gets default text number 1.
        if (p >= PrimerTextLliure && p < PrimerTextLliure + 4)
            TxPredeN[p - PrimerTextLliure]->setText(f.nomObjecte.isEmpty() ? textLliurePerDefecte(p - PrimerTextLliure + 1)
                                                                          : f.nomObjecte);
        // This row's name field holds the background picture; fonsMostrat turns it into the text
        // for the label, given the parent folder.
        if (p == FilaFons)
            LbDirFons->setText(fonsMostrat(f.nomObjecte, carpetaPare()));
    }
    SgNotes->pintar();
}

// Runs the given write until it succeeds or the user gives up, and returns true only when it has
// finished without an error. The write may run several times, so it must gather its data afresh on
// each run and not add to what an earlier run left.
bool RestringPanel::desarRScreen(const std::function<void(store::Database &)> &escriure)
{
    const QString titol = Missatge(103) + QStringLiteral(" Screen");
    for (;;) {
        try {
            // Each attempt has its own Database object. A StoreError destroys it before the
            // handler shows its message, so it is not held while the user decides about trying
            // again.
            store::Database db = obrirRScreen();
            escriure(db);
            return true;
        } catch (const store::StoreError &e) {
            // The layout's rows deleted or renamed elsewhere since they were shown: nothing was
            // stored, and trying again cannot store it.
            if (e.number() == store::jet::RecordDeleted) {
                // Returns without offering Retry, since the keys held by the dialog no longer
                // match the stored rows.
                common::Dialogs::message(this, QMessageBox::Critical, titol, Missatge(1336));
                return false;
            }
            // Said by its cause (a file locked by another computer or full disk with Retry); the
            // window keeps what the user edited.
            if (!common::tornarAProvarDesament(this, titol, store::writeFailureOf(e, common::Paths::programFolder())))
                return false;
        }
    }
}

// Stores the score layout, then the Time Go setting, and then has the display apply them. It
// returns false, with neither the setting nor the display touched, when the rows could not be
// stored.
bool RestringPanel::GUARDARIAPLICAR()
{
    QStringList texts;
    const bool desat = desarRScreen([&](store::Database &db) {
        QVector<Fila> graella;
        for (int r = 0; r < SgNotes->rowCount(); ++r)
            graella << filaGraella(SgNotes, r, true);
        // Needed for a second attempt: without it the list would hold eight texts, the first four
        // from the failed run.
        texts.clear();
        for (QLineEdit *t : TxPredeN)
            texts << t->text();
        desarNotes(db, graella, texts, LbDirFons->text(), &m_clausNotes);
    });
    if (!desat)
        return false;
    // texts lives outside the lambda because the boxes are refilled from it after the save.
    for (int i = 0; i < 4; ++i)
        TxPredeN[i]->setText(texts.value(i));
    // Written before the hook runs, so that a display that reads the setting while applying the
    // layout finds the new value.
    escriurePantalla(QStringLiteral("IntervalTimeGo"), QString::number(CbTime->currentText().toInt()));
    if (hooksEditor().aplicarNotes)
        hooksEditor().aplicarNotes();
    // A background picture that is not there leaves the display without it: say so.
    const QString fons = LbDirFons->text();
    // A missing picture gives a warning after the save and does not turn it into a failure.
    if (!fons.isEmpty() && fons != QLatin1String("(none)") && !QFileInfo(fons).isFile())
        common::Dialogs::message(this, QMessageBox::Warning, Missatge(103) + QStringLiteral(" Screen"),
                                 Missatge(163) + QStringLiteral(":\n") + QDir::toNativeSeparators(fons));
    return true;
}

void RestringPanel::BtAplicar_Click()
{
    if (!GUARDARIAPLICAR())
        return;
    // Lets the display's pending repaint happen first, so that the thumbnail shows the new layout.
    QCoreApplication::processEvents();
    if (hooksEditor().miniatura)
        hooksEditor().miniatura();
}

// ---- Ranking pages -------------------------------------------------------------------------------

void RestringPanel::OMPLIRGRAELLALLISTATS()
{
    TbOpcions->setTabText(m_tabLlistats, QLatin1Char('&') + Missatge(936) + QLatin1Char(' ') + Missatge(875));
    // Captions and boxes are prepared before the rows are read, because llegirLlistats ends by
    // adding up the boxes that are not hidden.
    BtAplicarLlist->setText(desarIAplicar());
    // The percentage boxes of the view.
    const QStringList titols = m_equips ? QStringList{Missatge(119), Missatge(117), Missatge(118)}
                                        : QStringList{Missatge(119), Missatge(562), Missatge(117), Missatge(118)};
    // The team view has three titles, so value(3) is empty and the fourth box is hidden. Later
    // code recognises the team view by that hidden box.
    for (int i = 0; i < 4; ++i) {
        auto *lb = findChild<QLabel *>(QStringLiteral("LbAmpla%1").arg(i));
        const bool visible = i < titols.size();
        lb->setText(titols.value(i));
        lb->setVisible(visible);
        TxPercent[i]->setVisible(visible);
    }
    llegirLlistats();
}

// The captions and the boxes shown stay as they are, since the view does not change while the
// dialog lives.
void RestringPanel::REOMPLIRGRAELLALLISTATS()
{
    llegirLlistats();
}

// Fills both ranking grids, the free text and the percentages from one reading. As with the score
// rows, a failed reading leaves what was shown untouched.
void RestringPanel::llegirLlistats()
{
    DissenyLlistatsEditor d;
    try {
        if (!QFileInfo(fitxerRScreen()).isFile())
            return;
        store::Database db = obrirRScreen();
        // The qualifier is required: the method of the same name would otherwise hide the free
        // function.
        d = display_editor::llegirLlistats(db, m_equips);
    } catch (const store::StoreError &) {
        return;
    }
    m_clausLlistats = d.claus;
    if (!d.teFiles)
        return;
    SgLlistat->buidar();
    SgLlistat2->buidar();
    const QStringList capcaleres = {QStringLiteral("Logo ") + Missatge(753), QStringLiteral("1 Sub/Rot"),
                                    QStringLiteral("2 Sub/Rot"), Missatge(115), Missatge(655), Missatge(63),
                                    QStringLiteral("7")};
    for (int p = 0; p < d.superior.size(); ++p) {
        const int r = SgLlistat->afegirFila(capcaleres.value(p));
        posarFila(SgLlistat, r, d.superior[p], false);
        // Row 4, captioned with message 655, supplies the background colour shown in the swatch.
        if (p == 4) {
            m_fonsLlistats = d.superior[p].cfons.toLongLong();
            posarSwatch(SpCFontLl, m_fonsLlistats);
        }
        // Row 6 is the free text with caption 7; an empty stored text shows the default one.
        if (p == 6)
            TxPrede->setText(d.superior[p].nomObjecte.isEmpty() ? textLliurePerDefecte(1) : d.superior[p].nomObjecte);
    }
    const GraellaLlistat &l = d.llistat;
    // The second grid has a fixed order: the list in row 0, the Fed row next in the individual
    // view, and the flags in the last row. Saving and the built-in layout find the rows by these
    // positions.
    int r = SgLlistat2->afegirFila(Missatge(384).toUpper());
    SgLlistat2->setValor(r, 0, l.left);
    SgLlistat2->setValor(r, 1, l.top);
    SgLlistat2->setValor(r, 2, l.alcada);
    SgLlistat2->setValor(r, 3, l.amplada);
    SgLlistat2->setValor(r, 4, l.files);
    SgLlistat2->setValor(r, 5, l.mida);
    SgLlistat2->setMarcat(r, 6, l.bold);
    SgLlistat2->setValor(r, 8, l.font);
    // The list itself has no stored visibility: the tick is set here and is not read back when
    // saving.
    SgLlistat2->setMarcat(r, 9, true);
    SgLlistat2->setValor(r, 10, l.cfont);
    SgLlistat2->setValor(r, 11, QStringLiteral("Llistat"));
    // The individual view thus has three rows, with the flags at index 2; the team view has two,
    // with the flags at index 1.
    if (!m_equips) {
        r = SgLlistat2->afegirFila(Missatge(269) + QLatin1Char(' ') + Missatge(268));
        SgLlistat2->setMarcat(r, 9, l.fed);
        SgLlistat2->setValor(r, 11, QStringLiteral("Fed"));
    }
    r = SgLlistat2->afegirFila(Missatge(1007));
    SgLlistat2->setValor(r, 2, l.banderaAlcada);
    SgLlistat2->setValor(r, 3, l.banderaAmplada);
    SgLlistat2->setMarcat(r, 9, l.banderes);
    SgLlistat2->setValor(r, 11, QStringLiteral("Flags"));
    // Stops at four, the number of boxes, even if more values were stored.
    for (int i = 0; i < d.percentatges.size() && i < 4; ++i)
        TxPercent[i]->setText(d.percentatges[i]);
    // -1 means that no box was edited, so the sum is refreshed without filling an empty box.
    sumaPercentatges(-1);
    SgLlistat->pintar();
    SgLlistat2->pintar();
    SgLlistat->setCurrentCell(0, 0);
    SgLlistat2->setCurrentCell(0, 0);
}

// Shows the sum of the percentages in use. canviat is the index of the box being typed in, or -1
// when the call does not come from typing.
void RestringPanel::sumaPercentatges(int canviat)
{
    int suma = 0;
    // isHidden tells whether the box itself was hidden. isVisible would also be false while the
    // dialog is not yet on the screen, and the sum worked out during loading would be 0. Empty
    // text counts as 0.
    for (QLineEdit *t : TxPercent)
        if (!t->isHidden())
            suma += t->text().toInt();
    LbSuma->setText(QString::number(suma));
    // Green for exactly 100, as with 10, 40, 30 and 20; red for any other sum. The colour informs
    // the user, and saving does not depend on it.
    const QString color = suma == 100 ? QStringLiteral("#008000") : QStringLiteral("#ff0000");
    LbSuma->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    // Done after the sum, which it does not change, because the empty box already counted as 0.
    if (canviat >= 0 && TxPercent[canviat]->text().isEmpty())
        TxPercent[canviat]->setText(QStringLiteral("0"));
}

// Stores both ranking grids, the free text and the percentages, then the paging settings. It does
// not call the display: the click handlers do that through the command word.
bool RestringPanel::GUARDARIAPLICARLLISTAT()
{
    QString text;
    const bool desat = desarRScreen([&](store::Database &db) {
        QVector<Fila> superior;
        for (int r = 0; r < SgLlistat->rowCount(); ++r)
            superior << filaGraella(SgLlistat, r, false);
        GraellaLlistat l;
        // An empty second grid has no row 0 to read.
        if (SgLlistat2->rowCount() > 0) {
            l.left = SgLlistat2->valor(0, 0);
            l.top = SgLlistat2->valor(0, 1);
            l.alcada = SgLlistat2->valor(0, 2);
            l.amplada = SgLlistat2->valor(0, 3);
            l.files = SgLlistat2->valor(0, 4);
            l.mida = SgLlistat2->valor(0, 5);
            l.bold = SgLlistat2->marcat(0, 6);
            l.font = SgLlistat2->valor(0, 8);
            l.cfont = SgLlistat2->valor(0, 10);
            l.fed = SgLlistat2->rowCount() > 1 && SgLlistat2->marcat(1, 9);
            // The flags are in the last row in both views: index 2 of three rows, or index 1 of
            // two.
            const int u = SgLlistat2->rowCount() - 1;
            l.banderaAlcada = SgLlistat2->valor(u, 2);
            l.banderaAmplada = SgLlistat2->valor(u, 3);
            l.banderes = SgLlistat2->marcat(u, 9);
        }
        QStringList percentatges;
        // The team view stores three percentages, matching the boxes it shows.
        for (int i = 0; i < (m_equips ? 3 : 4); ++i)
            percentatges << TxPercent[i]->text();
        text = TxPrede->text();
        // Grids left empty by a failed first load must not overwrite the stored layout. Nothing is
        // written then, but the save still counts as done and the settings below are stored.
        if (SgLlistat->rowCount() > 0 && SgLlistat2->rowCount() > 0)
            desarLlistats(db, superior, text, l, m_equips, percentatges, &m_clausLlistats);
    });
    if (!desat)
        return false;
    TxPrede->setText(text);
    // These three settings are written after the rows have been stored, so a failed save leaves
    // the paging as it was.
    escriurePantalla(QStringLiteral("IntervalAuto"), QString::number(TxPan->currentText().toInt()));
    escriurePantalla(QStringLiteral("SiPassarCate"), ChSiCat->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    escriurePantalla(QStringLiteral("CentrarElements"), ChCentrar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

// Stores the rankings and steps aside so that the display can be seen. The command word is set
// before the focus moves, because the display acts on the word when it gets the focus.
void RestringPanel::BtAplicarLlist_Click()
{
    if (!GUARDARIAPLICARLLISTAT())
        return;
    if (hooksEditor().posarTag)
        hooksEditor().posarTag(QStringLiteral("VincOpcionsLlistat"));
    // mostrarEditor looks at this flag once exec has returned, which hide() brings about; without
    // it the dialog would be deleted instead of kept for the next opening.
    m_amagatPerLlistat = true;
    hide();
    if (hooksEditor().focusPanel)
        hooksEditor().focusPanel();
}

// ---- Countdown -----------------------------------------------------------------------------------

void RestringPanel::OMPLIRCRONO()
{
    TbOpcions->setTabText(m_tabCrono, QStringLiteral("Training Time"));
    BtAplicarCrono->setText(desarIAplicar());
    llegirCrono();
}

// Reload used after an import; the time shown is read again as well.
void RestringPanel::REOMPLIRCRONO()
{
    llegirCrono();
}

void RestringPanel::llegirCrono()
{
    // The time comes from the competition window and not from the layout, with 30 seconds when the
    // hook is missing. It is set before the early returns, so it appears even if no row can be
    // read.
    const int temps = hooksEditor().tempsCrono ? hooksEditor().tempsCrono() : 30;
    posarValorCombo(CbTimeC, QString::number(temps));
    QVector<Fila> files;
    try {
        if (!QFileInfo(fitxerRScreen()).isFile())
            return;
        store::Database db = obrirRScreen();
        files = llegirFiles(db, Taula::Crono);
    } catch (const store::StoreError &) {
        return;
    }
    // Must come from the same reading as the grid, since desarCrono gets these keys together with
    // the edited rows.
    m_clausCrono = clausDe(files);
    if (files.isEmpty())
        return;
    SgLlistatC->buidar();
    const QStringList capcaleres = {QStringLiteral("Logo ") + Missatge(753), QStringLiteral("Training Time"),
                                    Missatge(655), QStringLiteral("4")};
    for (int p = 0; p < files.size(); ++p) {
        const int r = SgLlistatC->afegirFila(capcaleres.value(p));
        posarFila(SgLlistatC, r, files[p], false);
        // Row 2, captioned with message 655, supplies the background colour shown in the swatch.
        if (p == 2) {
            m_fonsCrono = files[p].cfons.toLongLong();
            posarSwatch(SpCFontC, m_fonsCrono);
        }
        // Row 3 is the free text with caption 4; an empty stored text shows the default one.
        if (p == 3)
            TxPredeC->setText(files[p].nomObjecte.isEmpty() ? textLliurePerDefecte(1) : files[p].nomObjecte);
    }
    SgLlistatC->pintar();
    SgLlistatC->setCurrentCell(0, 0);
}

// Stores the countdown rows and then passes on the training time. On a failed save neither the
// setting, the competition window nor the display is touched.
bool RestringPanel::GUARDARIAPLICARCRONO()
{
    QString text;
    const bool desat = desarRScreen([&](store::Database &db) {
        QVector<Fila> graella;
        for (int r = 0; r < SgLlistatC->rowCount(); ++r)
            graella << filaGraella(SgLlistatC, r, false);
        text = TxPredeC->text();
        // An empty grid, as after a failed first load, writes no row; the time is still stored and
        // applied.
        if (!graella.isEmpty())
            desarCrono(db, graella, text, &m_clausCrono);
    });
    if (!desat)
        return false;
    TxPredeC->setText(text);
    const int temps = CbTimeC->currentText().toInt();
    escriurePantalla(QStringLiteral("IntervalCrono"), QString::number(temps));
    // The competition window gets the new length before the display applies the layout, so a
    // display that takes the time from it finds the new one.
    if (hooksEditor().setTempsCrono)
        hooksEditor().setTempsCrono(temps);
    if (hooksEditor().aplicarCrono)
        hooksEditor().aplicarCrono();
    return true;
}

void RestringPanel::BtAplicarCrono_Click()
{
    if (!GUARDARIAPLICARCRONO())
        return;
    // As on the score screen, the display repaints before its picture is taken.
    QCoreApplication::processEvents();
    if (hooksEditor().miniatura)
        hooksEditor().miniatura();
}

// ---- Background panels ---------------------------------------------------------------------------

void RestringPanel::SpCFont_Click()
{
    // One slot serves the three swatches and tells them apart by the sender. sender() is null in a
    // direct call, and the layer being edited then decides.
    QPushButton *b = qobject_cast<QPushButton *>(sender());
    if (!b)
        b = m_capa == display::Capa::Llistats ? SpCFontLl : m_capa == display::Capa::Crono ? SpCFontC : SpCFont;
    // The grid and the save button follow from the swatch, so a colour cannot reach the grid of
    // another layer.
    GraellaDisseny *g = b == SpCFontLl ? SgLlistat : b == SpCFontC ? SgLlistatC : SgNotes;
    QPushButton *desar = b == SpCFontLl ? BtAplicarLlist : b == SpCFontC ? BtAplicarCrono : BtAplicar;
    // The dialog starts from the colour number kept by posarSwatch. No value means the user
    // cancelled, and nothing changes.
    const std::optional<QColor> c = triarColor()(this, common::units::vbColorToQColor(b->property("color").toLongLong()));
    if (!c)
        return;
    const qint64 v = common::units::qColorToVbColor(*c);
    posarSwatch(b, v);
    // The new background goes to the grid's rows as well, because the grid is what gets stored;
    // until it is saved the display keeps the old colour.
    g->posarFonsATotes(v);
    desar->setFocus();
}

// ---- OK -------------------------------------------------------------------------------------------

void RestringPanel::BtSortir_Click()
{
    // A save that failed (and was said) keeps the window open with the user's edits.
    QString paraula = QStringLiteral("VincOpcions");
    bool desat = false;
    // Calls the save itself and not BtAplicarLlist_Click, which would hide the dialog and mark it
    // to be kept. The command word is different too: VincOpcionsLlistat2 here, VincOpcionsLlistat
    // for apply.
    if (m_capa == display::Capa::Llistats) {
        desat = GUARDARIAPLICARLLISTAT();
        paraula = QStringLiteral("VincOpcionsLlistat2");
    } else if (m_capa == display::Capa::Crono) {
        desat = GUARDARIAPLICARCRONO();
    } else {
        desat = GUARDARIAPLICAR();
    }
    if (!desat)
        return;
    // The word must be in place before the focus returns to the display, which then acts on it.
    if (hooksEditor().posarTag)
        hooksEditor().posarTag(paraula);
    // Ends exec through done, which stores the window position. The display gets the focus after
    // the dialog has closed, since a modal dialog would hold it back.
    accept();
    if (hooksEditor().focusPanel)
        hooksEditor().focusPanel();
}

// ---- Built-in layouts ----------------------------------------------------------------------------

void RestringPanel::mostrarFormaEnUs()
{
    // Rankings remember their shape apart from the score screen. The countdown falls under the
    // second key, but its shape list is hidden.
    const QString desat = llegirPantalla(m_capa == display::Capa::Llistats ? QStringLiteral("ResolucioLlistat")
                                                                            : QStringLiteral("ResolucioNotes"));
    // A stored shape wins over the one in memory. 100 is not a shape but the mark of a choice just
    // made in the list, so with nothing stored it is shown as 0.
    const int forma = desat.isEmpty() ? (m_forma == 100 ? 0 : m_forma) : int(Settings::leadingNumber(desat));
    // 0, 1 and 2 select 4:3, 16:9 and 16:10; a number outside the list leaves the selection alone.
    if (forma >= 0 && forma < CbResult->count())
        CbResult->setCurrentIndex(forma);
}

// Gives the shape for the built-in layout. When m_forma is 100 the user has just picked one, so
// the list's index is taken and stored under clau; otherwise the stored shape is used, or the one
// in memory if none is stored.
int RestringPanel::formaRecordada(const QString &clau)
{
    if (m_forma == 100) {
        m_forma = CbResult->currentIndex();
        escriurePantalla(clau, QString::number(m_forma));
    } else {
        const QString desat = llegirPantalla(clau);
        if (!desat.isEmpty())
            m_forma = int(Settings::leadingNumber(desat));
    }
    return m_forma;
}

void RestringPanel::CbResult_Click(int)
{
    // Tells formaRecordada to take the shape from the list and not from the settings. After a No
    // the mark stays, but mostrarFormaEnUs has by then put the list back, so a later Yes does not
    // use the refused shape.
    m_forma = 100;
    BtDefecte_Click();
}

// Replaces the layer's layout with the built-in one and stores it at once. The question comes
// first, with No as its default answer, because Cancel does not bring the old layout back
// afterwards.
void RestringPanel::BtDefecte_Click()
{
    if (common::Dialogs::message(this, QMessageBox::Warning, Missatge(103) + QStringLiteral(" Screen"), Missatge(1022),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        // Nothing changed: the list goes on showing the layout in use.
        mostrarFormaEnUs();
        return;
    }
    if (m_capa == display::Capa::Notes) {
        // formaRecordada must read the list before mostrarFormaEnUs sets it again from the
        // settings.
        perDefecteNotes(formaRecordada(QStringLiteral("ResolucioNotes")));
        mostrarFormaEnUs();
        LbDirFons->setText(carpetaPare() + QStringLiteral("Flags/Wallpaper/Wallpaper_1.jpg"));
        posarValorCombo(CbTime, QStringLiteral("30"));
        // The result is not needed to go on: desarRScreen has already told the user about a
        // failure, and the built-in values stay in the grid to be saved again.
        GUARDARIAPLICAR();
        QCoreApplication::processEvents();
        if (hooksEditor().miniatura)
            hooksEditor().miniatura();
    } else if (m_capa == display::Capa::Llistats) {
        perDefecteLlistats(formaRecordada(QStringLiteral("ResolucioLlistat")));
        mostrarFormaEnUs();
        posarSwatch(SpCFontLl, FonsBlauFosc);
        posarValorCombo(TxPan, QStringLiteral("5"));
        // Uses the apply button's path, so after a successful save the dialog hides and the
        // display shows the new pages.
        BtAplicarLlist_Click();
    } else {
        perDefecteCrono();
        posarValorCombo(CbTimeC, QStringLiteral("30"));
        GUARDARIAPLICARCRONO();
        QCoreApplication::processEvents();
        if (hooksEditor().miniatura)
            hooksEditor().miniatura();
    }
}

void RestringPanel::perDefecteNotes(int forma)
{
    const QVector<Fila> v = display_editor::perDefecteNotes(forma);
    // Row r of the built-in layout goes to row r of the grid. The loop stops at the shorter of the
    // two, so a grid left empty by a failed load stays empty. The free texts in the boxes are not
    // changed.
    for (int r = 0; r < v.size() && r < SgNotes->rowCount(); ++r)
        escriureDefecte(SgNotes, r, v[r], true);
    SgNotes->pintar();
    posarSwatch(SpCFont, FonsBlauFosc);
    BtSortir->setFocus();
}

void RestringPanel::perDefecteLlistats(int forma)
{
    // There are three shapes, 0 to 2. A remembered number outside them leaves the grids and
    // percentages as they are.
    if (forma < 0 || forma > 2)
        return;
    const QVector<Fila> v = perDefecteLlistatsSuperior();
    for (int r = 0; r < v.size() && r < SgLlistat->rowCount(); ++r)
        escriureDefecte(SgLlistat, r, v[r], false);
    const GraellaLlistat l = perDefecteLlistat(forma);
    // Same cells as in llegirLlistats, without columns 9 and 11 of row 0: the visible tick and the
    // row's name stay.
    if (SgLlistat2->rowCount() > 0) {
        SgLlistat2->setValor(0, 0, l.left);
        SgLlistat2->setValor(0, 1, l.top);
        SgLlistat2->setValor(0, 2, l.alcada);
        SgLlistat2->setValor(0, 3, l.amplada);
        SgLlistat2->setValor(0, 4, l.files);
        SgLlistat2->setValor(0, 5, l.mida);
        SgLlistat2->setMarcat(0, 6, l.bold);
        SgLlistat2->setValor(0, 8, l.font);
        SgLlistat2->setValor(0, 10, l.cfont);
        int r = 1;
        // Finds the flags row. In the individual view the fourth box is shown and there are three
        // rows, so row 1 is ticked and r becomes 2; in the team view r stays 1.
        if (!TxPercent[3]->isHidden() && SgLlistat2->rowCount() > 2)
            SgLlistat2->setMarcat(r++, 9, true);
        if (r < SgLlistat2->rowCount()) {
            SgLlistat2->setValor(r, 2, l.banderaAlcada);
            SgLlistat2->setValor(r, 3, l.banderaAmplada);
            SgLlistat2->setMarcat(r, 9, true);
        }
    }
    // The hidden fourth box tells that the team view is in use. The list returned must not be
    // longer than the four boxes, since the loop below follows its length.
    const QStringList p = perDefectePercentatges(forma, TxPercent[3]->isHidden());
    for (int i = 0; i < p.size(); ++i)
        TxPercent[i]->setText(p[i]);
    sumaPercentatges(-1);
    SgLlistat->pintar();
    SgLlistat2->pintar();
}

void RestringPanel::perDefecteCrono()
{
    const QVector<Fila> v = display_editor::perDefecteCrono();
    const Columnes k = columnes(Graella::Crono);
    for (int r = 0; r < v.size() && r < SgLlistatC->rowCount(); ++r) {
        // The free text row receives the built-in colours alone; its position, size, font and
        // visible tick stay as the user left them.
        if (r == 3) {
            SgLlistatC->setValor(r, k.cfons, v[r].cfons);
            SgLlistatC->setValor(r, k.cfont, v[r].cfont);
        } else {
            escriureDefecte(SgLlistatC, r, v[r], false);
        }
    }
    SgLlistatC->pintar();
    posarSwatch(SpCFontC, FonsBlauFosc);
    BtSortir->setFocus();
}

// ---- Import -------------------------------------------------------------------------------------

void RestringPanel::BtImportar_Click()
{
    const QString triat = common::Dialogs::openFile(this, Missatge(783) + QLatin1Char(' ') + Missatge(560), QString(),
                                                    common::filtreFitxers(QStringLiteral("Torvel"), QStringLiteral("RScreen.mdb")));
    if (triat.isEmpty())
        return;
    const QString programa = common::Paths::programFolder();
    // A file that is not accepted ends the import before the question and before anything is
    // changed.
    if (!fitxerImportable(triat, programa))
        return;
    const QString titol = Missatge(103) + QLatin1Char(' ') + Missatge(783);
    // No is the default answer because the next step replaces the program's present configuration.
    if (common::Dialogs::message(this, QMessageBox::Warning, titol, Missatge(1022), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
        return;
    // A step that fails says why: a file of the program folder that cannot be written by its cause
    // (with Retry, which runs the step again, where freeing room or closing a file can help), a
    // file open or damaged with message 1024.
    const auto pas = [&](const std::function<void()> &accio) {
        // Repeats the step until it succeeds, which gives true, or until the user is told of an
        // error or declines Retry, which gives false. A step must therefore be able to run again
        // from its start.
        for (;;) {
            try {
                accio();
                return true;
            } catch (const ErrorImportacio &e) {
                // None means that the failure was not one of writing a file, so Retry is not
                // offered. The detail added is the first one available: the missing columns, then
                // the database error with its number, then the reading error's text.
                if (e.causa() == common::ReplaceFailure::None) {
                    // A configuration the display could not read says what could not be read.
                    QString lectura;
                    if (!e.absents().isEmpty())
                        lectura = QStringLiteral("\n\n") + Missatge(MissatgeSenseColumnes).arg(e.absents().join(QStringLiteral(", ")));
                    else if (e.numero())
                        lectura = QStringLiteral("\n\n")
                                  + Missatge(MissatgeNoLlegible)
                                        .arg(QString::number(e.numero()) + QStringLiteral(": ") + common::causaErrorBaseDades(e.numero(), e.objecte(), e.descripcio(), common::state::Idioma));
                    else if (!e.lectura().isEmpty())
                        lectura = QStringLiteral("\n\n") + Missatge(MissatgeNoLlegible).arg(e.lectura());
                    common::Dialogs::message(this, QMessageBox::Critical, titol, Missatge(1024) + lectura);
                    return false;
                }
                if (!common::tornarAProvarDesament(this, titol, e.causa()))
                    return false;
            }
        }
    };
    int recursos = 0;
    // The second step runs only if the first succeeded. A failure in either ends the import here,
    // without reloading or applying anything.
    if (!pas([&] { substituirConfiguracio(triat, programa); }) || !pas([&] { recursos = comptarRecursos(triat); }))
        return;
    // A configuration without resources goes straight on to the reload.
    if (recursos > 0) {
        if (common::Dialogs::message(this, QMessageBox::Information, titol, Missatge(1023),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes) {
            // Files that could not be written into the Image folder say why (Retry runs the walk
            // again: what was brought over is used again), then which resources kept their paths.
            ResultatMedia r;
            for (;;) {
                // Leaves without reloading the grids when the step failed or its result says it
                // was stopped.
                if (!pas([&] { r = portarMedia(triat, programa); }) || r.aturat)
                    return;
                // The loop ends when nothing failed, when the failures have no writing cause that
                // Retry could help with, or when the user declines Retry.
                if (r.fallats == 0 || r.causa == common::ReplaceFailure::None
                    || !common::tornarAProvarDesament(this, titol, r.causa))
                    break;
            }
            // The failures left after the last round are reported: with fallats 2 and comptats 5
            // the message says 2 of 5. The import still goes on.
            if (r.fallats > 0)
                common::Dialogs::message(this, QMessageBox::Warning, titol,
                                         Missatge(MissatgeMediaNoCopiats).arg(r.fallats).arg(r.comptats));
            // The competition window's list must follow the resources that have just changed.
            if (hooksEditor().refrescarRecursos)
                hooksEditor().refrescarRecursos();
        } else if (!pas([&] { esborrarRecursos(programa); })) {
            return;
        }
    }
    // The grids still show the old configuration at this point.
    reomplirICapa();
}

// Reads the layer again and then presses its apply button. The reload must come first: it renews
// the rows and their keys, and saving the old ones would write the former layout into the imported
// database. For rankings, applying also hides the dialog.
void RestringPanel::reomplirICapa()
{
    switch (m_capa) {
    case display::Capa::Llistats:
        REOMPLIRGRAELLALLISTATS();
        BtAplicarLlist_Click();
        break;
    case display::Capa::Crono:
        REOMPLIRCRONO();
        BtAplicarCrono_Click();
        break;
    default:
        REOMPLIRGRAELLANOTES();
        BtAplicar_Click();
        break;
    }
}

// ---- Opening -------------------------------------------------------------------------------------

void mostrarEditor(QWidget *panel)
{
    QPointer<RestringPanel> w = g_editor;
    // The window the ranking save hid comes back while the display still shows the ranking pages.
    const display::Capa capa = hooksEditor().capaPanel ? hooksEditor().capaPanel() : display::Capa::Notes;
    // The hidden dialog is reused only if a ranking save hid it and the display is still on its
    // layer; otherwise it would edit a layer that is no longer shown.
    if (w && w->amagatPerLlistat() && capa == w->capa()) {
        w->tornarAMostrar();
    } else {
        // A dialog left from another layer is deleted first, so that there is one editor at a
        // time.
        if (w)
            delete w.data();
        w = new RestringPanel(panel);
        // Stored before exec, so that editorObert finds the dialog while it is open.
        g_editor = w;
    }
    w->exec();
    // exec returns both when the dialog is closed and when a ranking save hides it; the hidden one
    // is kept for the next call. w is tested again because the dialog may have been deleted with
    // its parent while exec was running.
    if (w && !w->amagatPerLlistat()) {
        delete w.data();
    }
}

// Null when no editor exists. The dialog returned may be one that a ranking save has hidden.
RestringPanel *editorObert()
{
    return g_editor.data();
}

}  // namespace display_editor::ui
