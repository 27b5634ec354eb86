/*
 * Runs the dialog that adds or edits a participant, a gymnast or a group with its members, and
 * chooses its place in the order of passage. The constructor builds the widgets and fills them
 * from the given row while m_obrint is set, which keeps the change handlers quiet until the first
 * show clears it. Key and focus events pass through eventFilter to sortirDe, which checks a box as
 * it is left and may put back the last accepted value. A save picks the place first, then writes
 * the fields, the members and the place inside one transaction. What was loaded or last saved is
 * remembered, so that a later save knows whether members or place changed.
 */
#include "participants/ui/dades.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/caixadata.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "common/ui/tecles.h"
#include "common/textnet.h"
#include "common/ui/textnet.h"
#include "common/units.h"
#include "participants/llistes.h"
#include "scoring/identitat.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/jetfunctions.h"

namespace participants::ui {

namespace st = common::state;
using common::Dialogs;
using common::Missatge;

HooksDades &hooks()
{
    // Built on the first call and handed out by reference, so whoever fills the hooks changes the
    // very object the form reads. A hook may be left empty: the form tests it before calling, and
    // exercicisNous is passed on to collocar, which tests it there.
    static HooksDades h;
    return h;
}

namespace {

store::Database competicio()
{
    // Throws StoreError when the file cannot be opened, so the callers open it inside a try block
    // and decide there whether the step is skipped or reported.
    return store::Database::open(st::NomBaseDades, common::connexioCompeticio());
}

std::unique_ptr<store::Database> registre()
{
    // A registry that cannot be opened gives null instead of an error: the licence lookup, the
    // completion and the category step then go on without it, so callers must test the pointer or
    // pass it to something that takes null.
    try {
        return std::make_unique<store::Database>(
            store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")), common::connexioPrograma()));
    } catch (const store::StoreError &) {
        return nullptr;
    }
}

// A typed apostrophe becomes the acute accent.
void apostrofs(QLineEdit *le)
{
    // textEdited comes from the user's typing and not from setText, so the replacement does not
    // call this handler again. One character replaces one character, which keeps the saved cursor
    // position right; setText alone would send the caret to the end.
    QObject::connect(le, &QLineEdit::textEdited, le, [le](const QString &t) {
        if (t.contains(QLatin1Char('\''))) {
            const int pos = le->cursorPosition();
            QString r = t;
            r.replace(QLatin1Char('\''), QChar(0x00B4));
            le->setText(r);
            le->setCursorPosition(pos);
        }
    });
}

// Stands for "no date". It is also the minimum of the date box, where Qt shows the special blank
// text, and data() turns it back into a null date; 1 January 1900 therefore cannot be stored as a
// real date.
const QDate DataBuida(1900, 1, 1);

// The characters a box of the form takes as typed: 0 name, 1 category, 3 club, 4 licence,
// 5 federation, 6 institution.
int limitCaixa(int i)
{
    switch (i) {
    case 1:
        return 100;
    case 4:
        return 9;
    case 5:
        return 4;
    default:
        return 250;
    }
}

// The name of a position-list line made to fill its column: blanks added while it is narrower than
// 1700 twips, characters taken off while it is wider than 1800, then its last three characters
// removed.
QString nomDeColumna(const QString &nom, const QFontMetrics &fm)
{
    const int minim = common::units::twipsToPixels(1700);
    const int maxim = common::units::twipsToPixels(1800);
    QString n = nom;
    // The gap between the two bounds gives the loop a place to stop, so that it does not add a
    // blank and take it off again in turn. The cap of 2000 passes ends it if the widths never land
    // between them. For a short name the final three characters removed are padding blanks; for a
    // long one they are letters.
    for (int pas = 0; pas < 2000; ++pas) {
        const int w = fm.horizontalAdvance(n);
        if (w < minim) {
            n += QLatin1Char(' ');
        } else if (w > maxim && !n.isEmpty()) {
            n.chop(1);
        } else {
            n.chop(3);
            break;
        }
    }
    return n;
}

// Draws a position-list line (order, bib, name and club separated by tabs) in four columns: the
// order and the bib as wide as four digits, the name in its 1800-twip column, the club after it.
class DelegatPosicions : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QStringList camps = opt.text.split(QLatin1Char('\t'));
        // With the text emptied, the style draws the background, the selection and the focus; the
        // four fields are then painted over them by hand. The fields must be split off before this
        // line.
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        // Five zeros, one more than the four digits the column is meant for, which leaves a
        // digit's width between the number and the next field.
        const int numero = opt.fontMetrics.horizontalAdvance(QStringLiteral("00000"));
        const int amplades[4] = {numero, numero, common::units::twipsToPixels(1800), r.width()};
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                          opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        int x = r.left();
        // Stops at the right edge or after the fields the line has, so the blank closing line of
        // the list, a single empty field, paints nothing. The club is given the full width and cut
        // to what is left of the row.
        for (int i = 0; i < camps.size() && i < 4 && x < r.right(); ++i) {
            const QRect camp(x, r.top(), std::min(amplades[i], r.right() - x), r.height());
            // Trimming drops the blanks nomDeColumna added, and the elision then works on the real
            // name within the column.
            const QString text = opt.fontMetrics.elidedText(camps.at(i).trimmed(), Qt::ElideRight, camp.width());
            painter->drawText(camp, Qt::AlignLeft | Qt::AlignVCenter, text);
            x += amplades[i];
        }
        painter->restore();
    }
};

}  // namespace

Dades::Dades(const Participant &fila, QWidget *parent) : QDialog(parent), m_fila(fila)
{
    setObjectName(QStringLiteral("Dades"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A row without a name opens the form for adding. This flag stays set for the life of the
    // dialog, even after a first save; whether a save inserts or updates is decided separately, by
    // the bib in m_fila.
    m_afegir = fila.nom.trimmed().isEmpty();
    construir();

    const QString nomCap = Missatge(143).toLower();
    const QString nomConjunt = Missatge(980).toLower();
    if (m_afegir) {
        BtAfegir->show();
        BtAfegir->setEnabled(false);
        BtAfegir->setText(QLatin1Char('&') + Missatge(267));
        BtSortir->setText(QLatin1Char('&') + Missatge(523));
        BtCancelar->setText(Missatge(198));
        OpCon[0]->setText(Missatge(279) + QLatin1Char(' ') + nomCap);
        OpCon[1]->setText(Missatge(267) + QLatin1Char(' ') + nomConjunt);
        TbDades->setTabEnabled(1, false);
        const bool preferenciaConjunt =
            common::Settings::leadingNumber(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Conjunt"))) == 1;
        // The kind of competition outweighs the remembered preference. With TipusParticipants at 1
        // (gymnasts) a preference for groups is ignored, with 2 (groups) the form opens on a group
        // whatever the preference, and with 0 the preference decides.
        const bool conjunt = (preferenciaConjunt || st::TipusParticipants == 2) && st::TipusParticipants != 1;
        OpCon[conjunt ? 1 : 0]->setChecked(true);
        // The radio buttons are connected to clicked, which setChecked does not emit, so the
        // change of kind has to be applied by hand here and in the editing branch.
        canviTipus(conjunt);
    } else {
        setWindowTitle(fila.nom);
        BtAfegir->hide();
        BtSortir->setText(Missatge(70));
        BtCancelar->setText(Missatge(71));
        OpCon[0]->setText(Missatge(410) + QLatin1Char(' ') + nomCap);
        OpCon[1]->setText(Missatge(410) + QLatin1Char(' ') + nomConjunt);
        OpCon[fila.conjunt ? 1 : 0]->setChecked(true);
        // The kind of a stored participant cannot be changed from the form: both buttons are
        // locked after the right one has been checked.
        OpCon[0]->setEnabled(false);
        OpCon[1]->setEnabled(false);
        canviTipus(fila.conjunt);
        ChPas->hide();
    }
    // Save and the exclusion from the teams take keys that the form's other controls leave free.
    QSet<QChar> preses = common::teclesFinestra(this, {BtSortir, ChEquip}, true);
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(BtSortir), static_cast<QAbstractButton *>(ChEquip)})
        b->setText(common::ambTeclaLliure(b->text(), preses));
    amplePerPestanyes();
    // The boxes go first: omplirLloc builds the apparatus list from the text of the category box
    // and from the kind chosen above.
    omplirCaixes(fila);
    omplirLloc();
    // The last name that passed the check. sortirNom puts it back when a typed name is refused,
    // and does not question a name equal to it.
    m_nomAcceptat = fila.nom;
    m_grupDesat = fila.nom;
    m_llicenciaAcceptada = fila.licencia;
    if (esConjunt() && !m_afegir)
        llegirMembres(fila.clau, fila.nom);
}

Dades::~Dades()
{
    // The grid's open edit is committed when its editor loses the focus as the widgets go; by
    // then the form is no longer there to take it.
    disconnect(SgConju, nullptr, this, nullptr);
}

void Dades::amplePerPestanyes()
{
    // The tab strip holds both tabs and, when adding, the placement switch with its longer caption.
    int interruptor = 0;
    // isHidden tells whether the switch itself was hidden, as the editing branch does. isVisible
    // would be false here in both cases, because the dialog has not been shown yet.
    if (!ChPas->isHidden()) {
        const QString abans = ChPas->text();
        // Both captions are measured and the wider one counts, so the strip does not become too
        // narrow when the switch is clicked; the caption in place is then put back.
        for (int m : {789, 790}) {
            ChPas->setText(Missatge(754) + QStringLiteral(" : ") + Missatge(m));
            interruptor = std::max(interruptor, ChPas->sizeHint().width());
        }
        ChPas->setText(abans);
    }
    const int marge = 2 * style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, TbDades) + 12;
    TbDades->setMinimumWidth(TbDades->tabBar()->sizeHint().width() + interruptor + marge);
}

bool Dades::esConjunt() const
{
    return OpCon[1]->isChecked();
}

void Dades::construir()
{
    auto *lay = new QVBoxLayout(this);
    auto *tipus = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        OpCon[i] = new QRadioButton(this);
        OpCon[i]->setObjectName(QStringLiteral("OpCon%1").arg(i));
        tipus->addWidget(OpCon[i]);
        // The first change to a group while adding finds an empty grid and calls llegirMembres
        // without a group name, which reads nothing from the file but resets the remembered
        // members.
        connect(OpCon[i], &QRadioButton::clicked, this, [this, i] {
            canviTipus(i == 1);
            if (m_afegir && i == 1 && SgConju->rowCount() == 0)
                llegirMembres(0, QString());
        });
    }
    tipus->addStretch();
    lay->addLayout(tipus);

    TbDades = new QTabWidget(this);
    TbDades->setObjectName(QStringLiteral("TbDades"));
    lay->addWidget(TbDades, 1);
    auto *pagina = new QWidget;
    auto *form = new QFormLayout(pagina);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // Sets up one text box with its label. Index 2 is missing from the calls below because the
    // birth date has a widget of its own, while its label still takes the place LbDades[2]. The
    // event filter is what gives a box its Enter key and its check on leaving.
    auto caixa = [this, pagina](int i) {
        TxDades[i] = new QLineEdit(pagina);
        TxDades[i]->setObjectName(QStringLiteral("TxDades%1").arg(i));
        TxDades[i]->setMaxLength(limitCaixa(i));
        TxDades[i]->installEventFilter(this);
        apostrofs(TxDades[i]);
        LbDades[i] = new QLabel(pagina);
        LbDades[i]->setObjectName(QStringLiteral("LbDades%1").arg(i));
        LbDades[i]->setBuddy(TxDades[i]);
    };
    caixa(4);
    // Digits only; a longer licence loaded from the file is shown whole and may be shortened.
    TxDades[4]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), TxDades[4]));
    caixa(0);
    caixa(1);
    caixa(3);
    caixa(6);
    caixa(5);
    LbDades[4]->setText(Missatge(595) + QLatin1Char(' ') + Missatge(960));
    LbDades[1]->setText(Missatge(93));
    LbDades[3]->setText(Missatge(117));
    LbDades[6]->setText(Missatge(950));
    LbDades[5]->setText(Missatge(268));
    LbDades[2] = new QLabel(Missatge(234), pagina);
    LbDades[2]->setObjectName(QStringLiteral("LbDades2"));
    ScDataNeix = new common::CaixaData(pagina);
    ScDataNeix->setObjectName(QStringLiteral("ScDataNeix"));
    ScDataNeix->setCalendarPopup(true);
    ScDataNeix->setMinimumDate(DataBuida);
    ScDataNeix->setSpecialValueText(QStringLiteral(" "));
    ScDataNeix->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ScDataNeix->setDate(DataBuida);
    ScDataNeix->installEventFilter(this);
    LbDades[2]->setBuddy(ScDataNeix);

    PnBar = new QWidget(pagina);
    PnBar->setObjectName(QStringLiteral("PnBar"));
    auto *lbar = new QVBoxLayout(PnBar);
    lbar->setContentsMargins(0, 0, 0, 0);
    TbGrup = new QToolBar(PnBar);
    TbGrup->setObjectName(QStringLiteral("TbGrup"));
    QAction *nou = TbGrup->addAction(common::pictureIcon(QStringLiteral("add-row")), Missatge(267));
    nou->setObjectName(QStringLiteral("TbGrup1"));
    QAction *esb = TbGrup->addAction(common::pictureIcon(QStringLiteral("delete-row")), Missatge(96));
    esb->setObjectName(QStringLiteral("TbGrup2"));
    connect(nou, &QAction::triggered, this, &Dades::afegirMembre);
    connect(esb, &QAction::triggered, this, &Dades::esborrarMembres);
    lbar->addWidget(TbGrup);
    SgConju = new QTableWidget(0, 3, PnBar);
    SgConju->setObjectName(QStringLiteral("SgConju"));
    SgConju->setHorizontalHeaderLabels({Missatge(419), Missatge(143), Missatge(93)});
    SgConju->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgConju->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SgConju->horizontalHeader()->setStretchLastSection(true);
    SgConju->setColumnWidth(0, common::units::twipsToPixels(800));
    SgConju->setColumnWidth(1, common::units::twipsToPixels(2500));
    SgConju->setMinimumHeight(120);
    SgConju->installEventFilter(this);
    // Runs for typed cells and for items set by code; m_obrint marks the filling from the file,
    // which must not count as a change. Writing the cleaned text back fires the signal again, and
    // the comparison ends the repeat once the text no longer changes.
    connect(SgConju, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_obrint)
            return;
        m_membresCanviats = true;
        // A member cell keeps its text as the lists do: trimmed, without apostrophes.
        const QString net = llistes::textTeclejat(item->text());
        if (net != item->text())
            item->setText(net);
    });
    lbar->addWidget(SgConju);

    ImBan = new QLabel(pagina);
    ImBan->setObjectName(QStringLiteral("ImBan"));
    ImBan->setFixedSize(40, 26);
    ImBan->setScaledContents(true);
    auto *fed = new QHBoxLayout;
    fed->addWidget(TxDades[5]);
    fed->addWidget(ImBan);
    fed->addStretch();
    TxDades[5]->setMaximumWidth(80);

    ChEquip = new QCheckBox(Missatge(84), pagina);
    ChEquip->setObjectName(QStringLiteral("ChEquip"));
    ChEquip->installEventFilter(this);

    form->addRow(LbDades[4], TxDades[4]);
    form->addRow(LbDades[0], TxDades[0]);
    form->addRow(PnBar);
    form->addRow(LbDades[2], ScDataNeix);
    form->addRow(LbDades[1], TxDades[1]);
    form->addRow(LbDades[3], TxDades[3]);
    form->addRow(LbDades[6], TxDades[6]);
    form->addRow(LbDades[5], fed);
    form->addRow(ChEquip);
    // Tab walks the boxes as they stand on the page.
    const QList<QWidget *> ordre{TxDades[4], TxDades[0], SgConju,    ScDataNeix, TxDades[1],
                                 TxDades[3], TxDades[6], TxDades[5], ChEquip};
    for (qsizetype i = 1; i < ordre.size(); ++i)
        QWidget::setTabOrder(ordre.at(i - 1), ordre.at(i));
    TbDades->addTab(pagina, Missatge(143));
    auto *lloc = new QWidget;
    auto *ll = new QVBoxLayout(lloc);
    auto *lab5 = new QLabel(Missatge(319), lloc);
    CbSub = new QComboBox(lloc);
    CbSub->setObjectName(QStringLiteral("CbSub"));
    // Entry 0 empty, entry n subdivision n.
    CbSub->addItem(QString());
    // The index is used directly as the subdivision number by BuscarRotacio, pasCategoria and
    // llocTriat, so the entries must stay in this order with the empty one first. A number from
    // the file is tested against the same limit of 20 before it is used as an index.
    for (int n = 1; n <= 20; ++n)
        CbSub->addItem((n < 10 ? QStringLiteral("  ") : QString()) + QString::number(n) + QStringLiteral("ª ") + Missatge(319));
    auto *lab3 = new QLabel(Missatge(961), lloc);
    CbApa = new QComboBox(lloc);
    CbApa->setObjectName(QStringLiteral("CbApa"));
    auto *lbPos = new QLabel(Missatge(962), lloc);
    LsPos = new QListWidget(lloc);
    LsPos->setObjectName(QStringLiteral("LsPos"));
    LsPos->setItemDelegate(new DelegatPosicions(LsPos));
    for (QWidget *w : {static_cast<QWidget *>(lab5), static_cast<QWidget *>(CbSub), static_cast<QWidget *>(lab3),
                       static_cast<QWidget *>(CbApa), static_cast<QWidget *>(lbPos), static_cast<QWidget *>(LsPos)})
        ll->addWidget(w);
    ll->setStretchFactor(LsPos, 1);
    TbDades->addTab(lloc, Missatge(754));
    ChPas = new QCheckBox(TbDades);
    ChPas->setObjectName(QStringLiteral("ChPas"));
    TbDades->setCornerWidget(ChPas, Qt::TopRightCorner);
    connect(ChPas, &QCheckBox::clicked, this, &Dades::ChPas_Click);
    // Connected after the entries were added, so building the list does not search for a rotation.
    // Later changes made by code are held back through m_obrint.
    connect(CbSub, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_obrint)
            BuscarRotacio();
    });
    connect(CbApa, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_obrint)
            BuscarRotacio();
    });

    // The designed width (6570 twips) fits the members' three columns.
    setMinimumWidth(common::units::twipsToPixels(6570));
    auto *botons = new QHBoxLayout;
    BtAfegir = new QPushButton(this);
    BtAfegir->setObjectName(QStringLiteral("BtAfegir"));
    botons->addWidget(BtAfegir);
    botons->addStretch();
    BtSortir = new QPushButton(this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    // Push buttons in a Qt dialog are auto-default, so Enter in another control could press one of
    // them. Here Enter is meant to move to the next box, so the three buttons give that up.
    BtSortir->setAutoDefault(false);
    BtCancelar = new QPushButton(this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    BtCancelar->setAutoDefault(false);
    BtAfegir->setAutoDefault(false);
    botons->addWidget(BtSortir);
    botons->addWidget(BtCancelar);
    lay->addLayout(botons);
    connect(BtSortir, &QPushButton::clicked, this, &Dades::BtSortir_Click);
    connect(BtCancelar, &QPushButton::clicked, this, &Dades::BtCancelar_Click);
    connect(BtAfegir, &QPushButton::clicked, this, &Dades::BtAfegir_Click);

    // Completion while typing; the category box's changes hold the buttons until it is left.
    for (int i : {1, 3, 5, 6})
        connect(TxDades[i], &QLineEdit::textEdited, this, [this, i](const QString &t) { completarCaixa(TxDades[i], t); });
    // A typed change to a group's name sets the same flag as a change in the grid, so the save
    // also goes through gravarMembres.
    connect(TxDades[0], &QLineEdit::textEdited, this, [this] {
        if (esConjunt() && !m_obrint)
            m_membresCanviats = true;
    });
}

void Dades::canviTipus(bool conjunt)
{
    // These five belong to a gymnast only. They are hidden and not emptied for a group, and
    // participantDeCaixes does not read them then, so what m_fila holds for them is kept.
    for (QWidget *w : {static_cast<QWidget *>(LbDades[4]), static_cast<QWidget *>(TxDades[4]),
                       static_cast<QWidget *>(LbDades[2]), static_cast<QWidget *>(ScDataNeix), static_cast<QWidget *>(ChEquip)})
        w->setVisible(!conjunt);
    PnBar->setVisible(conjunt);
    LbDades[0]->setText(Missatge(562) + QLatin1Char(' ') + (conjunt ? Missatge(980) : Missatge(143)).toLower());
    // Adding: the caption names the kind being added.
    if (m_afegir)
        setWindowTitle(QStringLiteral(" (") +
                       (conjunt ? Missatge(267) + QLatin1Char(' ') + Missatge(980) : Missatge(200).mid(1)).toLower() +
                       QLatin1Char(')'));
    (conjunt ? TxDades[0] : TxDades[4])->setFocus();
}

void Dades::omplirCaixa(int i, const QString &text)
{
    // A box shows a stored value whole, however long: a value cut to the box's limit would be
    // written back cut without its user having touched it. What is typed keeps to the limit.
    TxDades[i]->setMaxLength(std::max(limitCaixa(i), int(text.size())));
    TxDades[i]->setText(text);
}

void Dades::omplirCaixes(const Participant &p)
{
    // Left set on purpose: the constructor goes on filling the place and the members, and
    // showEvent clears it when the form appears.
    m_obrint = true;
    omplirCaixa(0, p.nom);
    omplirCaixa(1, p.categoria);
    omplirCaixa(3, p.club);
    // Zero or less shows as an empty box, and an empty box reads back as 0, so "no licence"
    // survives being loaded and saved.
    omplirCaixa(4, p.licencia > 0 ? QString::number(p.licencia) : QString());
    omplirCaixa(5, p.fed);
    omplirCaixa(6, p.institucio);
    setData(p.dataneix);
    ChEquip->setChecked(p.noEquip);
    BUSCARBANDERA();
}

QDate Dades::data() const
{
    return ScDataNeix->date() == DataBuida ? QDate() : ScDataNeix->date();
}

void Dades::setData(const QVariant &d)
{
    const QDate date = d.toDate();
    ScDataNeix->setDate(date.isValid() ? date : DataBuida);
}

void Dades::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_obrint) {
        // The first show ends the opening phase; a later show finds the flag clear and leaves the
        // boxes and the switch as they are.
        m_obrint = false;
        if (m_afegir) {
            // The placement switch (ActivarOrdrePas "1": placement off).
            const QString v = common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("ActivarOrdrePas"));
            if (v.isEmpty())
                common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("ActivarOrdrePas"), QStringLiteral("False"));
            // Both "1" and "True", in any case, mean placement off. An empty setting was just
            // written as "False", so it counts as on.
            const bool off = v == QLatin1String("1") || v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            ChPas->setChecked(off);
            ChPas->setText(Missatge(754) + QStringLiteral(" : ") + Missatge(off ? 790 : 789));
        }
        (esConjunt() ? TxDades[0] : TxDades[4])->setFocus();
    }
}

// ---- Keys and leaving the boxes ---------------------------------------------------------------

QWidget *Dades::seguent(QWidget *box) const
{
    // The path Enter takes: for a gymnast licence, name, date, category, club, institution,
    // federation, team box and save; for a group name, category, club, institution, federation and
    // save. Unlike Tab, it passes by the members grid.
    const bool conjunt = esConjunt();
    if (box == TxDades[4])
        return TxDades[0];
    if (box == TxDades[0])
        return conjunt ? static_cast<QWidget *>(TxDades[1]) : static_cast<QWidget *>(ScDataNeix);
    if (box == ScDataNeix)
        return TxDades[1];
    if (box == TxDades[1])
        return TxDades[3];
    if (box == TxDades[3])
        return TxDades[6];
    if (box == TxDades[6])
        return TxDades[5];
    if (box == TxDades[5])
        return conjunt ? static_cast<QWidget *>(BtSortir) : static_cast<QWidget *>(ChEquip);
    return BtSortir;
}

bool Dades::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (watched == SgConju && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Other keys are left to the grid, which starts its editor and moves its cells itself.
        if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
            return false;
        // Enter typed in a cell's editor reaches the grid after the editor has asked the grid to
        // store and close it, which the grid does once the key is through. The step waits for that,
        // so it reads the cell as typed, and the grid never meets an editor already closed.
        QWidget *fw = QApplication::focusWidget();
        if (fw && fw != SgConju && SgConju->isAncestorOf(fw))
            QMetaObject::invokeMethod(this, &Dades::enterMembres, Qt::QueuedConnection);
        else
            enterMembres();
        return true;
    }
    if (!w)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Without this mark, deleting the completed tail would trigger the completion again and
        // bring the same tail straight back. completarCaixa uses the mark up at the next edit of a
        // box it serves.
        if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete)
            m_saltarCompletar = true;
        // Escape in the category box takes back the typing and enables the buttons again;
        // returning true keeps the key from reaching the dialog, which would close.
        if (ke->key() == Qt::Key_Escape && w == TxDades[1]) {
            TxDades[1]->setText(m_categoriaFocus);
            habilitarBotons(true);
            return true;
        }
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // The order matters: m_quedar is cleared, the box is checked, and a refusal sets it
            // again. m_jaSortit then tells the FocusOut caused by moving on that this box has been
            // dealt with, so the check and its message do not come twice.
            m_quedar = false;
            sortirDe(w);
            m_jaSortit = w;
            // A refused value, or a licence that filled the form, keeps the focus where it is.
            if (!m_quedar)
                if (QWidget *n = seguent(w))
                    n->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (w == TxDades[1]) {
            // Two copies of the same text with separate uses: m_categoriaFocus is what Escape
            // restores and what the buttons depend on, m_categoriaComparar is what sortirCategoria
            // compares to see whether the category is new.
            m_categoriaFocus = TxDades[1]->text().trimmed();
            m_categoriaComparar = m_categoriaFocus;
        }
        // Put off until the current event is through, because the mouse click that gives the focus
        // would place the caret and undo a selection made now. With the box as context, the call
        // is dropped if the box goes first.
        if (auto *le = qobject_cast<QLineEdit *>(w))
            QTimer::singleShot(0, le, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut) {
        if (m_jaSortit == w)
            m_jaSortit = nullptr;
        else
            sortirDe(w);
    }
    return QDialog::eventFilter(watched, event);
}

// Enter in the members grid: a licence in column 0 is looked up in the registry and the caret
// goes to the name; from the name to the category; from the category a new member row, once the
// name is there.
void Dades::enterMembres()
{
    // The current cell decides the step. With no current row there is nothing to do, and a cell
    // without an item reads as empty text through cel.
    const int r = SgConju->currentRow(), c = SgConju->currentColumn();
    if (r < 0)
        return;
    auto cel = [this, r](int col) {
        QTableWidgetItem *i = SgConju->item(r, col);
        return i ? i->text().trimmed() : QString();
    };
    if (c == 0) {
        bool ok = false;
        const qint64 lic = cel(0).toLongLong(&ok);
        // An empty or non-numeric licence skips the lookup, as does a missing registry; the caret
        // goes on to the name in each case, so a member can be typed by hand.
        if (ok && lic > 0) {
            if (auto general = registre()) {
                const FitxaRegistre f = buscarLlicencia(*general, lic);
                if (f.trobada) {
                    // m_obrint is clear here, so these cells count as changed by the user and will
                    // be saved. The licence item in column 0 is left alone: it carries the mark
                    // that ties the row to the member it was loaded from.
                    SgConju->setItem(r, 1, new QTableWidgetItem(f.nom));
                    SgConju->setItem(r, 2, new QTableWidgetItem(f.categoria));
                }
            }
        }
        SgConju->setCurrentCell(r, 1);
    } else if (c == 1) {
        SgConju->setCurrentCell(r, 2);
    } else if (!cel(1).isEmpty()) {
        afegirMembre();
    } else {
        SgConju->setCurrentCell(r, 1);
    }
}

void Dades::sortirDe(QWidget *box)
{
    // The second flag stops re-entry. The checks below open messages and move the focus, which
    // sends FocusOut to the box still being checked and would start the same check inside itself.
    if (m_obrint || m_sortint)
        return;
    m_sortint = true;
    if (box == TxDades[0])
        sortirNom();
    else if (box == TxDades[4])
        sortirLlicencia();
    else if (box == TxDades[1])
        sortirCategoria();
    else if (box == TxDades[5])
        BUSCARBANDERA();
    else if (box == ScDataNeix && !static_cast<common::CaixaData *>(ScDataNeix)->llegir())
        m_quedar = true;  // Enter on a date that cannot be read keeps the focus in its box
    m_sortint = false;
}

void Dades::sortirNom()
{
    // The name as a save stores it.
    const QString nom = common::textNet(TxDades[0]->text());
    if (nom.isEmpty() || nom == m_nomAcceptat)
        return;
    try {
        store::Database db = competicio();
        // A name the database compares as equal to the accepted one passes without a search, and
        // the participant's own key is handed over so that the stored row does not count as a
        // repetition of itself.
        if (store::jetCompare(nom, m_nomAcceptat) == 0 || !nomRepetit(db, nom, m_fila.clau)) {
            m_nomAcceptat = nom;
            return;
        }
    } catch (const store::StoreError &) {
        // When the file cannot be read the box is left without a check and the accepted name stays
        // the earlier one, so the name is looked up again the next time.
        return;
    }
    // A gymnast's repeated name is refused outright, while a group's may be kept if the user
    // answers Yes; No is the default answer.
    if (!esConjunt()) {
        Dialogs::message(this, QMessageBox::Critical, Missatge(191),
                         Missatge(170) + QLatin1Char(' ') + nom + QLatin1Char(' ') + Missatge(229));
    } else {
        const QString text = Missatge(1098) + QStringLiteral("\t\n") + Missatge(1099);
        if (Dialogs::message(this, QMessageBox::Warning, Missatge(191), text, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) == QMessageBox::Yes) {
            m_nomAcceptat = nom;
            return;
        }
    }
    // A refusal restores the last accepted name, returns the focus, and sets m_quedar so that the
    // Enter branch of eventFilter does not move on.
    TxDades[0]->setText(m_nomAcceptat);
    TxDades[0]->setFocus();
    m_jaSortit = TxDades[0];
    m_quedar = true;
}

void Dades::sortirLlicencia()
{
    const qint64 n = TxDades[4]->text().toLongLong();
    // An unchanged number, or a return to the licence the participant was loaded with, needs no
    // check or lookup. An empty box counts as 0.
    if (n == m_llicenciaAcceptada || n == m_fila.licencia) {
        m_llicenciaAcceptada = n;
        return;
    }
    FitxaRegistre f;
    try {
        store::Database db = competicio();
        // 0 is left out of the repetition test, since several participants may have no licence. A
        // repeated number is refused and the last accepted one put back.
        if (n != 0 && llicenciaRepetida(db, n, m_fila.clau)) {
            Dialogs::message(this, QMessageBox::Critical, Missatge(230), Missatge(255));
            TxDades[4]->setText(m_llicenciaAcceptada > 0 ? QString::number(m_llicenciaAcceptada) : QString());
            TxDades[4]->setFocus();
            m_jaSortit = TxDades[4];
            m_quedar = true;
            return;
        }
        if (auto general = registre())
            f = buscarLlicencia(*general, n);
    } catch (const store::StoreError &) {
    }
    // Reached also when the file or the registry could not be read: the number is accepted here
    // without filling the form. The save has its own refusal for a licence that another
    // participant holds.
    m_llicenciaAcceptada = n;
    if (!f.trobada)
        return;
    // The previous value is kept and put back, not simply cleared, so the filling stays quiet
    // without ending an opening phase that is still running.
    const bool obrint = m_obrint;
    m_obrint = true;
    omplirCaixa(0, f.nom);
    omplirCaixa(1, f.categoria);
    setData(f.dataneix);
    omplirCaixa(3, f.club);
    omplirCaixa(6, f.club);
    omplirCaixa(5, f.fed);
    m_obrint = obrint;
    m_nomAcceptat = f.nom;
    habilitarBotons(true);
    BUSCARBANDERA();
    m_categoriaFocus = f.categoria;
    // Emptied so that sortirCategoria takes the category as new even when it equals the one
    // already in the box. It is called directly, because sortirDe is still running and would
    // return at once; the argument keeps it from sending the focus to the club.
    m_categoriaComparar.clear();
    sortirCategoria(true);
    TbDades->setTabEnabled(1, true);
    // The focus stays in the licence box.
    TxDades[4]->setFocus();
    m_jaSortit = TxDades[4];
    m_quedar = true;
}

void Dades::sortirCategoria(bool desLlicencia)
{
    const QString categoria = TxDades[1]->text().trimmed();
    if (!categoria.isEmpty() && categoria != m_categoriaComparar) {
        bool copiats = true;
        try {
            store::Database db = competicio();
            auto general = registre();
            // Without the registry the result is 0 and nothing is asked. A negative result passes
            // the category to definirCategoria, which lets the user define it, if that hook is
            // set.
            const int r = general ? aparellsCategoria(db, *general, categoria) : 0;
            if (r < 0 && hooks().definirCategoria)
                hooks().definirCategoria(this, categoria);
        } catch (const store::StoreError &e) {
            // The category's apparatus not copied: said with its cause; leaving the box again
            // tries again.
            copiats = false;
            Dialogs::message(this, QMessageBox::Critical, Missatge(236), Missatge(1114) + QLatin1Char(' ') + common::causaError(e));
        }
        if (copiats)
            m_categoriaComparar = categoria;
        pasCategoria();
    }
    // Without a category there are no apparatus to choose from, so the placement tab is closed.
    if (categoria.isEmpty())
        TbDades->setTabEnabled(1, false);
    if (!categoria.isEmpty() && !desLlicencia)
        TxDades[3]->setFocus();
    // Ends the hold that completarCaixa put on the buttons while the category was being typed.
    habilitarBotons(true);
}

void Dades::completarCaixa(QLineEdit *box, const QString &text)
{
    if (m_obrint)
        return;
    if (m_saltarCompletar) {
        m_saltarCompletar = false;
    } else if (!text.isEmpty()) {
        try {
            store::Database db = competicio();
            auto general = registre();
            const Llista llista = box == TxDades[1] ? Llista::Categoria : box == TxDades[5] ? Llista::Federacio : Llista::Club;
            const QString valor = completar(db, general.get(), llista, text);
            // A completion shorter than the typed text is ignored, so typing is not cut.
            if (!valor.isEmpty() && valor.size() >= text.size()) {
                box->setText(valor);
                // Selects backwards from the end, which leaves the caret after what was typed.
                // With "Gi" completed to a value of 6 characters the call is (6, -4): characters 2
                // to 5 are selected, and the next key replaces them.
                box->setSelection(valor.size(), text.size() - valor.size());
            }
        } catch (const store::StoreError &) {
        }
    }
    // Save and cancel are off while the category differs from the one at focus, so a save cannot
    // start before sortirCategoria has dealt with the new one. Typing the first text back enables
    // them again.
    if (box == TxDades[1])
        habilitarBotons(TxDades[1]->text().trimmed() == m_categoriaFocus);
}

void Dades::habilitarBotons(bool on)
{
    BtSortir->setEnabled(on);
    BtCancelar->setEnabled(on);
}

void Dades::BUSCARBANDERA()
{
    const QString fed = TxDades[5]->text().trimmed();
    QPixmap p;
    if (!fed.isEmpty()) {
        // The first folder with a file that loads wins, and the name is matched without regard to
        // case. When none does, the empty pixmap below clears the flag of the previous federation.
        for (const QString &dir : {QStringLiteral("Flags"), QStringLiteral("Flags/Country")}) {
            const QString folder = common::Paths::parentFile(dir);
            const QString nom = common::Paths::findCaseInsensitive(folder, fed + QStringLiteral(".bmp"));
            if (!nom.isEmpty() && p.load(folder + QLatin1Char('/') + nom))
                break;
        }
    }
    ImBan->setPixmap(p);
}

// ---- Members ---------------------------------------------------------------------------------

void Dades::llegirMembres(qint64 clau, const QString &grup)
{
    // Called both during the opening, with the flag set, and from a click, with it clear, so the
    // earlier value is restored at the end.
    const bool obrint = m_obrint;
    m_obrint = true;
    SgConju->setRowCount(0);
    if (!grup.isEmpty()) {
        try {
            store::Database db = competicio();
            for (const Membre &m : participants::llegirMembres(db, clau, grup)) {
                const int r = SgConju->rowCount();
                SgConju->insertRow(r);
                SgConju->setItem(r, 0, new QTableWidgetItem(m.licencia));
                SgConju->setItem(r, 1, new QTableWidgetItem(m.nom));
                SgConju->setItem(r, 2, new QTableWidgetItem(m.categoria));
            }
        } catch (const store::StoreError &) {
        }
    }
    // Done also when nothing was read, so the remembered members agree with the rows the grid
    // really shows.
    recordarMembres();
    if (SgConju->rowCount() > 0)
        SgConju->setCurrentCell(0, 0);
    m_obrint = obrint;
}

QList<Membre> Dades::membres() const
{
    QList<Membre> m;
    for (int r = 0; r < SgConju->rowCount(); ++r) {
        auto cel = [this, r](int c) {
            QTableWidgetItem *i = SgConju->item(r, c);
            return i ? i->text().trimmed() : QString();
        };
        if (!cel(1).isEmpty()) {
            const QTableWidgetItem *primera = SgConju->item(r, 0);
            // The position in m_membresCarregats of the member the row was loaded from, or -1 for
            // a row added since. gravarMembres can so tell a renamed member from a new one. Rows
            // without a name are left out of the list.
            const QVariant origen = primera ? primera->data(Qt::UserRole) : QVariant();
            m << Membre{cel(0), cel(1), cel(2), origen.isValid() ? origen.toInt() : -1};
        }
    }
    return m;
}

void Dades::recordarMembres()
{
    // Each row names the member it shows as read, so that a save writes only what was changed.
    const bool obrint = m_obrint;
    m_obrint = true;
    m_membresCarregats.clear();
    for (int r = 0; r < SgConju->rowCount(); ++r) {
        QTableWidgetItem *primera = SgConju->item(r, 0);
        // A row typed by hand may have no licence item, and the mark needs one to sit on.
        if (!primera)
            SgConju->setItem(r, 0, primera = new QTableWidgetItem);
        // The old mark is removed first, so a row without a name does not keep an index into the
        // list that is being rebuilt.
        primera->setData(Qt::UserRole, QVariant());
        auto cel = [this, r](int c) {
            QTableWidgetItem *i = SgConju->item(r, c);
            return i ? i->text().trimmed() : QString();
        };
        if (cel(1).isEmpty())
            continue;
        // Taken before the append, so it equals the member's place in the list. Rows "Anna", an
        // empty one and "Berta" get 0, no mark and 1.
        primera->setData(Qt::UserRole, int(m_membresCarregats.size()));
        m_membresCarregats << Membre{cel(0), cel(1), cel(2)};
    }
    m_obrint = obrint;
}

void Dades::afegirMembre()
{
    const int r = SgConju->currentRow();
    if (r >= 0) {
        QTableWidgetItem *nom = SgConju->item(r, 1);
        // A second empty row is not started: the caret goes back to the licence of the one still
        // without a name.
        if (!nom || nom->text().trimmed().isEmpty()) {
            SgConju->setCurrentCell(r, 0);
            SgConju->setFocus();
            return;
        }
    }
    const int nova = SgConju->rowCount();
    SgConju->insertRow(nova);
    SgConju->setCurrentCell(nova, 0);
    // The new row is typed at once, also after the toolbar's button, which takes no focus.
    SgConju->setFocus();
}

void Dades::esborrarMembres()
{
    const int r = SgConju->currentRow();
    if (r < 0)
        return;
    QTableWidgetItem *nom = SgConju->item(r, 1);
    // A loaded member whose name the user has just cleared also ends here, without a question;
    // clearing the name already marked the members as changed through itemChanged.
    if (!nom || nom->text().trimmed().isEmpty()) {
        // A row being typed is abandoned.
        SgConju->removeRow(r);
        return;
    }
    QList<int> files;
    for (const QModelIndex &i : SgConju->selectionModel()->selectedRows())
        files << i.row();
    // With no full row selected, the row of the current cell is taken.
    if (files.isEmpty())
        files << r;
    std::sort(files.begin(), files.end());
    const QString text = files.size() < 2
                             ? Missatge(253) + QLatin1Char(' ') + nom->text().trimmed().toUpper() + common::finalPregunta()
                             : Missatge(252) + QLatin1Char(' ') + QString::number(files.size()) + QLatin1Char(' ') +
                                   Missatge(130).toLower() + common::finalPregunta();
    if (Dialogs::message(this, QMessageBox::Warning, Missatge(96), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
        QMessageBox::Yes) {
        SgConju->clearSelection();
        return;
    }
    // Rows are removed from the highest down, because a removal shifts those below it. For rows 1
    // and 3, taking out 1 first would turn 3 into 2 and the wrong member would go.
    for (int i = int(files.size()) - 1; i >= 0; --i)
        SgConju->removeRow(files.at(i));
    m_membresCanviats = true;
}

// ---- Buttons ---------------------------------------------------------------------------------

Participant Dades::participantDeCaixes() const
{
    // Starts from the stored row, so the key, the bib and whatever no box shows are carried along;
    // for a group this also keeps the licence, the date and the team exclusion.
    Participant p = m_fila;
    p.nom = TxDades[0]->text().trimmed();
    p.categoria = TxDades[1]->text().trimmed();
    p.club = TxDades[3]->text().trimmed();
    p.institucio = TxDades[6]->text().trimmed();
    p.fed = TxDades[5]->text().trimmed();
    p.conjunt = esConjunt();
    if (!p.conjunt) {
        p.licencia = TxDades[4]->text().toLongLong();
        p.dataneix = data().isValid() ? QVariant(data()) : QVariant();
        p.noEquip = ChEquip->isChecked();
    }
    return p;
}

void Dades::BtSortir_Click()
{
    // A date still being typed is read as leaving its box reads it (the save's shortcut leaves the
    // focus there); one that cannot be read stops the save.
    if (!common::CaixaData::llegirTotes(this))
        return;
    // Leaving the box being typed in first.
    if (QWidget *w = focusWidget())
        sortirDe(w);
    // A member cell being typed is stored.
    if (QWidget *fw = QApplication::focusWidget(); fw && fw != SgConju && SgConju->isAncestorOf(fw))
        fw->clearFocus();
    // The boxes show what is stored: their texts trimmed.
    common::retallarTextos({TxDades[0], TxDades[1], TxDades[3], TxDades[5], TxDades[6]});
    // Name, category and club are required: the first one empty takes the focus and nothing is
    // saved. Institution and federation may stay empty.
    for (QLineEdit *b : {TxDades[0], TxDades[1], TxDades[3]})
        if (b->text().trimmed().isEmpty()) {
            b->setFocus();
            return;
        }
    const Participant ara = participantDeCaixes();
    try {
        store::Database db = competicio();
        // The place is chosen, and asked about, before anything is written: the form's save is one
        // change, kept whole or not at all, so that a refusal (a placement over a damaged file)
        // leaves no field saved while it says nothing was.
        std::optional<Lloc> lloc;
        // The place is left alone when nothing on its tab changed, when the controls are locked
        // because the participant has results, or when adding with the placement switched off.
        if (llocCanviat() && CbSub->isEnabled() && !(m_afegir && ChPas->isChecked()))
            lloc = llocTriat(db);
        const bool ambMembres = esConjunt() && m_membresCanviats;
        // Judged by the bib and not by m_afegir: after a first save the adding form stays open
        // with a bib in m_fila, and a second save must update that participant instead of
        // inserting another.
        const bool afegint = m_fila.dorsal == 0;
        qint64 dorsal = 0, dorsalNou = 0, clau = m_fila.clau;
        // 0 saved; otherwise the message of the refusal (-1: the licence another took).
        const int refus = [&] {
            // The early returns below leave the lambda before the commit, so a refusal at a later
            // step also drops what the earlier ones wrote.
            store::Transaction tx(db);
            if (afegint) {
                // The bib asked for is at least 10: a SeguentDorsal of 3 asks for 10, one of 57
                // for 57. The new key comes back through the pointer and is needed by the members
                // and the placement below.
                dorsal = dorsalNou = afegir(db, ara, std::max(10, st::SeguentDorsal), &clau);
                if (dorsal < 0)
                    return -1;
            } else {
                // Saved onto the bib she carries now (found by her key), which another computer may
                // have changed; only the boxes changed since the form loaded her are written.
                dorsal = modificar(db, m_fila, ara);
                if (dorsal == 0)
                    return 1310;
                if (dorsal < 0)
                    return -1;
            }
            // Only what this grid changed is written: members another computer added, changed or
            // removed meanwhile stay so.
            if (ambMembres && !gravarMembres(db, clau, m_membresCarregats, membres()))
                return 1330;
            if (lloc) {
                Identitat p;
                p.clau = clau;
                p.dorsal = dorsal;
                // The bib is taken from the answer, since collocar looks it up again by key. It
                // also returns 0 for an empty apparatus list, but llocTriat does not hand over a
                // place without at least the chosen apparatus.
                dorsal = collocar(db, p, *lloc, hooks().exercicisNous);
                if (dorsal == 0)
                    return 1310;
            }
            tx.commit();
            return 0;
        }();
        if (refus == -1) {
            llicenciaPresa();
            return;
        }
        if (refus != 0) {
            Dialogs::message(this, QMessageBox::Warning, Missatge(490), Missatge(refus));
            return;
        }
        // Moved on only after the commit. A further save compares the boxes with this copy, so it
        // must describe what the file now holds.
        m_fila = ara;
        m_fila.dorsal = dorsal;
        if (afegint) {
            m_fila.clau = clau;
            // Follows the bib given at the insert: after 57 the next newcomer asks for 58.
            st::SeguentDorsal = static_cast<int>(dorsalNou) + 1;
        }
        if (ambMembres) {
            // The rows are marked again from the saved state; otherwise the next save would
            // compare the grid with members as they were before this one.
            recordarMembres();
            m_membresCanviats = false;
            m_grupDesat = ara.nom;
        }
        if (lloc && hooks().participantCollocat)
            hooks().participantCollocat();
    } catch (const store::StoreError &e) {
        Dialogs::message(this, QMessageBox::Critical, Missatge(236),
                         e.number() == store::jet::Damaged ? Missatge(1495) : common::causaError(e));
        return;
    }
    // From here on closing the dialog counts as a save, even through the cancel button: done() and
    // mostrarDades both read this flag.
    m_desat = true;
    if (m_afegir && hooks().numeroVisible && hooks().numeroVisible()) {
        if (hooks().setNumero)
            hooks().setNumero(QString());
        st::NumActual = static_cast<int>(m_fila.dorsal);
    }
    if (hooks().participantDesat)
        hooks().participantDesat(m_fila.dorsal);
    common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Conjunt"), esConjunt() ? QStringLiteral("1") : QStringLiteral("0"));
    if (!m_afegir) {
        accept();
        return;
    }
    // The form stays open when adding, so the place just saved becomes the one to compare with and
    // a second save does not place the participant again without a change.
    recordarLloc();
    TbDades->setCurrentIndex(0);
    BtAfegir->setEnabled(true);
    (esConjunt() ? TxDades[0] : TxDades[4])->setFocus();
}

// Another participant took the licence typed here since the box was left: nothing was saved.
void Dades::llicenciaPresa()
{
    Dialogs::message(this, QMessageBox::Critical, Missatge(230), Missatge(255));
    TbDades->setCurrentIndex(0);
    TxDades[4]->setFocus();
}

void Dades::BtAfegir_Click()
{
    // Held during the clearing so that resetting the lists does not start a rotation search.
    m_obrint = true;
    for (int i : {0, 1, 3, 4, 5, 6})
        omplirCaixa(i, QString());
    ScDataNeix->setDate(DataBuida);
    ChEquip->setChecked(false);
    // An empty participant with no bib, so the next save inserts.
    m_fila = Participant();
    BtAfegir->setEnabled(false);
    m_nomAcceptat.clear();
    m_llicenciaAcceptada = 0;
    m_grupDesat.clear();
    m_membresCanviats = false;
    if (esConjunt())
        SgConju->setRowCount(0);
    m_membresCarregats.clear();
    CbSub->setCurrentIndex(0);
    CbApa->setCurrentIndex(CbApa->count() > 0 ? 0 : -1);
    LsPos->clear();
    m_llocSub = m_llocApa = m_llocPos = 0;
    m_obrint = false;
    (esConjunt() ? TxDades[0] : TxDades[4])->setFocus();
}

void Dades::BtCancelar_Click()
{
    reject();
}

void Dades::done(int r)
{
    // Both accept and reject end here, so the count is made however the form is closed, but only
    // if something was saved.
    if (m_desat) {
        // The kind of competition: only gymnasts, only groups, or both.
        try {
            store::Database db = competicio();
            const int grups = db.scalar(QStringLiteral("select count(*) from gim where Conjunt = true")).toInt();
            const int individuals = db.scalar(QStringLiteral("select count(*) from gim where Conjunt = false")).toInt();
            // 0 groups and 12 gymnasts give 1, 3 groups and 0 gymnasts give 2, and 3 with 12 give
            // 0. In that last case ModeConjunts keeps its value, as both modes are possible.
            st::TipusParticipants = grups == 0 ? 1 : individuals == 0 ? 2 : 0;
            if (st::TipusParticipants == 1)
                st::ModeConjunts = 0;
            else if (st::TipusParticipants == 2)
                st::ModeConjunts = 1;
        } catch (const store::StoreError &) {
        }
    }
    QDialog::done(r);
}

// ---- The place in the order of passage ---------------------------------------------------------

namespace {
QStringList nomsAparells()
{
    // The order is that of the apparatus numbers 1 to 6, because aparellsCategoria picks a name by
    // number minus one. The message numbers do not follow it, so they must not be sorted.
    return {Missatge(65), Missatge(831), Missatge(833), Missatge(68), Missatge(67), Missatge(66)};
}
}  // namespace

void Dades::omplirLloc()
{
    int sub = 0;
    m_apaActual = 0;
    bool ambFiles = false;
    if (!m_afegir && m_fila.dorsal != 0) {
        try {
            store::Database db = competicio();
            // The first row in order of passage gives the subdivision and the apparatus the
            // participant starts on.
            const QList<QVariantList> r =
                db.rows(QStringLiteral("select Subdivisio, Aparell from Rot where Num = ? order by OrdrePas"), {m_fila.dorsal});
            if (!r.isEmpty()) {
                ambFiles = true;
                sub = r.first().value(0).toInt();
                m_apaActual = r.first().value(1).toInt();
            }
        } catch (const store::StoreError &) {
        }
    }
    CbSub->setCurrentIndex(sub >= 0 && sub <= 20 ? sub : 0);
    BuscarAparellsSegonCategoria();
    int entrada = 0;
    // The combo has an empty entry in front, hence the plus one: with apparatus 2, 4 and 5 listed
    // and 4 current, entry 2 is chosen. An apparatus not in the list leaves the empty entry.
    for (int i = 0; i < m_entrades.size(); ++i)
        if (m_entrades.at(i).aparell == m_apaActual)
            entrada = i + 1;
    CbApa->setCurrentIndex(entrada);
    m_llocSub = m_llocApa = m_llocPos = 0;
    if (ambFiles) {
        // The list of the first rotation, on the participant's own place.
        m_obrint = false;
        BuscarRotacio();
        m_obrint = true;
        // Records the loaded place as the starting point, so that saving without touching the tab
        // does not rewrite the order of passage.
        recordarLloc();
    }
    TbDades->setTabEnabled(1, !m_afegir);
    // A participant with results keeps its place.
    if (!m_fila.total.trimmed().isEmpty())
        for (QWidget *w : {static_cast<QWidget *>(CbSub), static_cast<QWidget *>(CbApa), static_cast<QWidget *>(LsPos)})
            w->setEnabled(false);
}

void Dades::BuscarAparellsSegonCategoria()
{
    const bool obrint = m_obrint;
    // Clearing and filling the combo changes its index, which would otherwise search for a
    // rotation against a list that is half built. If the read fails, the empty entry alone
    // remains.
    m_obrint = true;
    CbApa->clear();
    CbApa->addItem(QString());
    m_entrades.clear();
    try {
        store::Database db = competicio();
        m_entrades = aparellsCategoria(db, TxDades[1]->text().trimmed(), esConjunt(), nomsAparells());
    } catch (const store::StoreError &) {
    }
    for (const EntradaAparell &e : m_entrades)
        CbApa->addItem(e.text);
    CbApa->setCurrentIndex(0);
    m_obrint = obrint;
}

void Dades::BuscarRotacio()
{
    LsPos->clear();
    const int entrada = CbApa->currentIndex();
    if (entrada <= 0 || entrada > m_entrades.size())
        return;
    const int aparell = m_entrades.at(entrada - 1).aparell;
    QList<FilaRotacio> files;
    try {
        store::Database db = competicio();
        files = primeraRotacio(db, CbSub->currentIndex());
    } catch (const store::StoreError &) {
        return;
    }
    if (files.isEmpty())
        return;
    int propi = -1, despresDelDarrer = -1;
    for (const FilaRotacio &f : files) {
        // Her own row: the one of her key, whatever bib she carries now.
        if (m_fila.clau != 0 && f.clau == m_fila.clau) {
            // Her row is not listed; the count at this moment is the index the next row will get.
            // Selecting that line means "before the one that follows her", which is the place she
            // already has.
            propi = LsPos->count();
            continue;
        }
        auto *item = new QListWidgetItem(QString::number(f.ordrePas) + QLatin1Char('\t') + QString::number(f.num) + QLatin1Char('\t') +
                                             nomDeColumna(f.nom, LsPos->fontMetrics()) + QLatin1Char('\t') + f.club,
                                         LsPos);
        item->setData(Qt::UserRole, f.num);
        item->setData(Qt::UserRole + 1, f.clau);
        // The item has just added itself to the list, so the count is the line after it. With A
        // and B on the chosen apparatus and C on another, it ends at 2, the line of C: a newcomer
        // is offered the place right after B.
        if (f.aparell == aparell)
            despresDelDarrer = LsPos->count();
    }
    // The closing empty line stands for the place after the last gymnast; llocTriat treats the
    // last line in that way, so it must stay the final one.
    LsPos->addItem(QString());
    if (propi >= 0)
        LsPos->setCurrentRow(propi);
    else
        LsPos->setCurrentRow(despresDelDarrer >= 0 ? despresDelDarrer : 0);
}

void Dades::pasCategoria()
{
    if (!ChPas->isChecked())
        TbDades->setTabEnabled(1, true);
    // The list's own state, not its tab's: the tab is unavailable while the placement switch is
    // off, and the apparatus must be there when it is switched back on.
    if (CbApa->isEnabledTo(CbApa->parentWidget())) {
        LsPos->clear();
        BuscarAparellsSegonCategoria();
    }
    try {
        store::Database db = competicio();
        // With no order of passage yet there is no place to suggest, and the combos stay as they
        // are.
        if (db.scalar(QStringLiteral("select count(*) from Rot")).toInt() == 0)
            return;
        const int sub = subdivisioCategoria(db, TxDades[1]->text().trimmed());
        const bool obrint = m_obrint;
        m_obrint = true;
        if (sub > 0 && sub <= 20)
            CbSub->setCurrentIndex(sub);
        // Suggests the category's first apparatus; entry 0 is the empty one. Both combos are set
        // quietly and the rotation is then searched once instead of after each change.
        if (CbApa->count() > 1)
            CbApa->setCurrentIndex(1);
        m_obrint = obrint;
        BuscarRotacio();
    } catch (const store::StoreError &) {
    }
}

void Dades::ChPas_Click()
{
    const bool off = ChPas->isChecked();
    ChPas->setText(Missatge(754) + QStringLiteral(" : ") + Missatge(off ? 790 : 789));
    if (off)
        TbDades->setTabEnabled(1, false);
    else if (!TxDades[1]->text().trimmed().isEmpty())
        TbDades->setTabEnabled(1, true);
    common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("ActivarOrdrePas"), off ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Dades::llocCanviat() const
{
    // A list with no current line gives -1, which counts as 0. recordarLloc uses the same rule,
    // and the two must agree or an untouched tab would look changed.
    return std::max(0, LsPos->currentRow()) != m_llocPos || std::max(0, CbApa->currentIndex()) != m_llocApa ||
           CbSub->currentIndex() != m_llocSub;
}

void Dades::recordarLloc()
{
    m_llocSub = CbSub->currentIndex();
    m_llocApa = std::max(0, CbApa->currentIndex());
    m_llocPos = std::max(0, LsPos->currentRow());
}

// The place the tab chose, asked about when it would take away exercises with results. None when
// there is no place to save, or the user answered No: the rest of the form is saved without it.
std::optional<Lloc> Dades::llocTriat(store::Database &db)
{
    const int entrada = CbApa->currentIndex();
    if (entrada <= 0 || entrada > m_entrades.size())
        return std::nullopt;
    Lloc l;
    l.subdivisio = CbSub->currentIndex();
    // Turns the list so that the chosen apparatus comes first and the earlier ones follow at the
    // end. With apparatus 1, 3, 4 and 6 and the third entry chosen, the result is 4, 6, 1, 3, one
    // for each rotation.
    for (int i = entrada; i <= m_entrades.size(); ++i)
        l.aparells << m_entrades.at(i - 1).aparell;
    for (int i = 1; i < entrada; ++i)
        l.aparells << m_entrades.at(i - 1).aparell;
    const int pos = LsPos->currentRow();
    if (LsPos->count() > 0 && pos >= 0) {
        QListWidgetItem *referencia = nullptr;
        if (pos == LsPos->count() - 1) {
            if (pos > 0) {
                referencia = LsPos->item(pos - 1);
                l.despres = true;
            }
        } else {
            referencia = LsPos->item(pos);
        }
        if (referencia) {
            // Both are passed on: collocar goes by the key when there is one, and by the bib for
            // rows that belong to no participant.
            l.referencia = referencia->data(Qt::UserRole).toLongLong();
            l.clauReferencia = referencia->data(Qt::UserRole + 1).toLongLong();
        }
    }
    // A newcomer has no exercises to lose. The question about results is asked about the exercises
    // of the bib her key holds now; her key gone, the save itself finds it and says so.
    if (m_fila.dorsal == 0)
        return l;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<qint64> ara = scoring::dorsalDeLaClau(db, m_fila.clau);
    const QList<int> perdudes = ara ? exercicisPerdudes(db, *ara, l.aparells) : QList<int>();
    QApplication::restoreOverrideCursor();
    // An exercise with results is not removed without asking.
    if (!perdudes.isEmpty() &&
        Dialogs::message(this, QMessageBox::Warning, Missatge(490), Missatge(812) + QStringLiteral("\t\n\n") + Missatge(1099),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return std::nullopt;
    return l;
}

qint64 mostrarDades(QWidget *parent, const Participant &fila)
{
    Dades d(fila, parent);
    d.exec();
    // The bib last saved, also when the form was cancelled after a save; 0 tells the caller that
    // nothing was saved.
    return d.desat() ? d.dorsalDesat() : 0;
}

}  // namespace participants::ui
