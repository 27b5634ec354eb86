// The print dialog's rankings tab: its report kinds and options, the categories printed a page
// each, and the summary of what will print.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ui/pictureicons.h"
#include "printing/kinds.h"
#include "printing/ui/form19.h"
#include "printing/ui/form19_detail.h"

namespace printing::ui {

namespace st = common::state;
using namespace form19_detail;

namespace {

// A StoreError becomes an empty optional, so the callers hand on a null pointer and still fill or
// count the list without General.mdb. Other exceptions pass through.
std::optional<store::Database> obrirGeneral()
{
    try {
        return store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                     common::connexioPrograma());
    } catch (const store::StoreError &) {
        return std::nullopt;
    }
}


}  // namespace

// Builds the page and its connections. The boxes and buttons report through clicked, which
// setChecked does not emit, so code that sets a box itself must also do what the box's handler
// would have done.
void Form19::construirRanquings()
{
    auto *page = new QWidget(TbImprimir);
    auto *layout = new QVBoxLayout(page);
    auto *kinds = new QGroupBox(page);
    auto *kindsLayout = new QGridLayout(kinds);
    auto *kindGroup = new QButtonGroup(this);
    // The index k is also the kind number that OpClas_Click and tipusPerOpcio take. The buttons
    // fill a grid of two columns: k = 3 lands in row 1, column 1.
    for (int k = 0; k < 4; ++k) {
        OpClas[k] = new QRadioButton(kinds);
        kindGroup->addButton(OpClas[k]);
        OpClas[k]->setObjectName(QStringLiteral("OpClas%1").arg(k));
        kindsLayout->addWidget(OpClas[k], k / 2, k % 2);
        connect(OpClas[k], &QRadioButton::clicked, this, [this, k] { OpClas_Click(k); });
    }
    layout->addWidget(kinds);

    PnClas = new QTabWidget(page);
    PnClas->setObjectName(QStringLiteral("PnClas"));
    auto *options = new QWidget(PnClas);
    auto *form = new QGridLayout(options);
    m_lbClas = new QLabel(options);
    m_lbClas->setObjectName(QStringLiteral("LbClas"));
    TbClasCon = new QToolButton(options);
    TbClasCon->setObjectName(QStringLiteral("TbClasCon"));
    TbClasCon->setIcon(common::pictureIcon(QStringLiteral("groups")));
    connect(TbClasCon, &QToolButton::clicked, this, &Form19::TbClasCon_ButtonClick);
    auto *clas = new QHBoxLayout;
    clas->addWidget(TbClasCon);
    clas->addWidget(m_lbClas, 1);
    form->addLayout(clas, 0, 0, 1, 2);
    m_lbSub = new QLabel(options);
    CbSub = new QComboBox(options);
    CbSub->setObjectName(QStringLiteral("CbSub"));
    m_lbValor = new QLabel(options);
    CbValor = new QComboBox(options);
    CbValor->setObjectName(QStringLiteral("CbValor"));
    m_lbOrdre = new QLabel(options);
    CbOrdre = new QComboBox(options);
    CbOrdre->setObjectName(QStringLiteral("CbOrdre"));
    m_lbDif = new QLabel(options);
    CbDif = new QComboBox(options);
    CbDif->setObjectName(QStringLiteral("CbDif"));
    // Row 0 holds TbClasCon and its label. The four boxes take rows 1 to 4, and row then stands at
    // 5 for the TbGim buttons and the options below them.
    int row = 1;
    for (auto [label, box] : {std::pair{m_lbSub, CbSub}, std::pair{m_lbValor, CbValor}, std::pair{m_lbOrdre, CbOrdre},
                              std::pair{m_lbDif, CbDif}}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        form->addWidget(label, row, 0);
        form->addWidget(box, row++, 1);
    }
    auto *gim = new QHBoxLayout;
    for (int a = 0; a < 6; ++a) {
        TbGim[a] = new QToolButton(options);
        TbGim[a]->setObjectName(QStringLiteral("TbGim%1").arg(a));
        TbGim[a]->setCheckable(true);
        // Icons are numbered from 1 and the buttons from 0, so TbGim[0] asks for icon 1.
        TbGim[a]->setIcon(common::apparatusIcon(a + 1));
        gim->addWidget(TbGim[a]);
    }
    gim->addStretch();
    form->addLayout(gim, row++, 0, 1, 2);
    ChTop = new QCheckBox(options);
    ChTop->setObjectName(QStringLiteral("ChTop"));
    TxTop = new QLineEdit(options);
    TxTop->setObjectName(QStringLiteral("TxTop"));
    TxTop->setMaxLength(3);
    TxTop->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    TxTop->installEventFilter(this);
    TxTop->setEnabled(false);
    auto *top = new QHBoxLayout;
    top->addWidget(ChTop);
    top->addWidget(TxTop);
    top->addStretch();
    form->addLayout(top, row++, 0, 1, 2);
    ChQ = new QCheckBox(options);
    ChQ->setObjectName(QStringLiteral("ChQ"));
    form->addWidget(ChQ, row++, 0, 1, 2);
    ChCate = new QCheckBox(options);
    ChCate->setObjectName(QStringLiteral("ChCate"));
    form->addWidget(ChCate, row++, 0, 1, 2);
    // The options must be added before the list: setTabEnabled(1, ...) and the currentChanged
    // handler take index 1 to be LsImSeleccio.
    PnClas->addTab(options, QString());
    LsImSeleccio = new QListWidget(PnClas);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    LsImSeleccio->installEventFilter(new EnterCommuta(this));
    PnClas->addTab(LsImSeleccio, QString());
    layout->addWidget(PnClas);

    auto *formats = new QFormLayout;
    SdFormat0 = new QComboBox(page);
    SdFormat0->setObjectName(QStringLiteral("SdFormat0"));
    SdFormat2 = new QComboBox(page);
    SdFormat2->setObjectName(QStringLiteral("SdFormat2"));
    SdFormat = new QComboBox(page);
    SdFormat->setObjectName(QStringLiteral("SdFormat"));
    m_lbFormat0 = new QLabel(page);
    m_lbFormat2 = new QLabel(page);
    m_lbFormat = new QLabel(page);
    formats->addRow(m_lbFormat0, ambBotoFormat(SdFormat0, &BtFormat0, QStringLiteral("BtFormat0")));
    formats->addRow(m_lbFormat2, ambBotoFormat(SdFormat2, &BtFormat2, QStringLiteral("BtFormat2")));
    formats->addRow(m_lbFormat, ambBotoFormat(SdFormat, &BtFormat, QStringLiteral("BtFormat")));
    layout->addLayout(formats);
    // OpClas_Click does nothing unless the current index of TbImprimir is 0, so this page has to
    // stay the first tab.
    TbImprimir->addTab(page, QString());

    connect(ChTop, &QCheckBox::clicked, this, [this](bool on) {
        TxTop->setEnabled(on);
        if (on)
            TxTop->setFocus();
    });
    // A lone 0 is turned into 10 as it is typed, while 20 stays as it is. textEdited is not
    // emitted by setText, so the replacement does not call this handler again.
    connect(TxTop, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t == QLatin1String("0"))
            TxTop->setText(QStringLiteral("10"));
    });
    connect(ChCate, &QCheckBox::clicked, this, &Form19::ChCate_Click);
    connect(LsImSeleccio, &QListWidget::itemChanged, this, &Form19::CALCULARTOTALCATEGORIALLISTA);
    connect(PnClas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            LsImSeleccio->setFocus();
    });
}

// Refills the category list and then the summary. When the competition cannot be opened, the list,
// the summary and m_tagImprimir all stay as they were.
void Form19::BUSCARCATEGORIA()
{
    std::optional<store::Database> compe = obrirCompeticio();
    if (!compe)
        return;
    std::optional<store::Database> general = obrirGeneral();
    {
        // Filling the list would emit itemChanged for its items, and each signal would open the
        // databases and count again. The signals stay blocked until the list is full, and one
        // count follows.
        const QSignalBlocker blocker(LsImSeleccio);
        omplirLlista(LsImSeleccio,
                     llistaCategories(*compe, general ? &*general : nullptr, st::CategoriaSeleccio, m_tagImprimir));
    }
    // The flag serves one successful fill and is cleared once llistaCategories has received it.
    m_tagImprimir = false;
    CALCULARTOTALCATEGORIALLISTA();
}

// Without a competition the box still gets one entry, message 256 in brackets, so there is
// something to select at index 0.
void Form19::BUSCARSUBROT()
{
    CbSub->clear();
    std::optional<store::Database> compe = obrirCompeticio();
    if (compe)
        CbSub->addItems(subdivisionsClassificacio(*compe, st::ModeConsulta == 1, st::Idioma));
    else
        CbSub->addItem(QLatin1Char('(') + m(256) + QLatin1Char(')'));
    CbSub->setCurrentIndex(0);
}

// Works out two separate numbers: the ticked entries, which choose the caption, and the total from
// comptarCategories, which is shown as the count. The total is 0 when the competition cannot be
// opened.
void Form19::CALCULARTOTALCATEGORIALLISTA()
{
    const QList<EntradaMarcada> entries = entradesDe(LsImSeleccio);
    int checked = 0;
    QString only;
    for (const EntradaMarcada &e : entries)
        if (e.second) {
            ++checked;
            only = e.first;
        }
    int total = 0;
    if (std::optional<store::Database> compe = obrirCompeticio()) {
        std::optional<store::Database> general = obrirGeneral();
        total = comptarCategories(*compe, general ? &*general : nullptr, entries, ImpressioConjunts);
    }
    LbNum->setText(m(91) + QString::number(total));
    // The variable only keeps the last ticked name, so it can be shown just when one entry is
    // ticked. With none, or with two or more, the general caption is used.
    LbCate->setText(checked == 1 ? m(115) + QStringLiteral(" : ") + only : classificacioPerCategoria());
}

void Form19::ChCate_Click()
{
    // For groups the box is forced on, which is not the user's choice. The value is therefore
    // remembered for individuals alone, and TbClasCon_ButtonClick restores it.
    if (!ImpressioConjunts)
        m_ValorCategoriesIndividual = ChCate->isChecked();
    if (ChCate->isChecked()) {
        CALCULARTOTALCATEGORIALLISTA();
        PnClas->setTabEnabled(1, true);
    } else {
        int n = 0;
        if (std::optional<store::Database> compe = obrirCompeticio())
            n = comptarIndividus(*compe);
        LbNum->setText(m(91) + QString::number(n));
        LbCate->setText(m(114));
        PnClas->setTabEnabled(1, false);
    }
}

// Switches between individuals and groups. ImpressioConjunts must change before OpClas_Click and
// the recount, since both read it.
void Form19::TbClasCon_ButtonClick()
{
    if (ImpressioConjunts) {
        ChCate->setChecked(m_ValorCategoriesIndividual);
        ChCate->setEnabled(true);
        ImpressioConjunts = false;
    } else {
        ImpressioConjunts = true;
        ChCate->setChecked(true);
        ChCate->setEnabled(false);
    }
    // Setting the box above did not run ChCate_Click, so the list tab is brought into line with it
    // here.
    PnClas->setTabEnabled(1, ChCate->isChecked());
    TbClasCon->setToolTip(m(69) + QLatin1Char(' ') + (ImpressioConjunts ? m(113) : m(981)));
    Strings();
    // Kinds 0 and 1 list names filtered by ImpressioConjunts, so they are set up again, which also
    // resets the chosen order and name. Kind 2 lists clubs, whatever the switch says.
    if (OpClas[0]->isChecked())
        OpClas_Click(0);
    else if (OpClas[1]->isChecked())
        OpClas_Click(1);
    else if (OpClas[3]->isChecked() && CbOrdre->count() > 0)
        CbOrdre->setItemText(0, m_lbClas->text());
    if (ChCate->isChecked())
        CALCULARTOTALCATEGORIALLISTA();
}

// Groups count for kind 0 alone, and ModeConsulta 1 overrides them. With groups on and
// ModeConsulta 0, kind 0 gives 2 and kind 1 gives 0; with ModeConsulta 1 both give 1.
int Form19::classeRanquing() const
{
    if (OpClas[0]->isChecked() && ImpressioConjunts && st::ModeConsulta != 1)
        return 2;
    return st::ModeConsulta == 1 ? 1 : 0;
}

// Sets the options up for kind k, from 0 to 3: enables what applies, takes the report kind from
// the table and refills the order, format and name boxes. Earlier choices of order and name are
// lost.
void Form19::OpClas_Click(int k)
{
    if (TbImprimir->currentIndex() != 0)
        return;
    // classeRanquing reads the buttons further down, so the kind must be checked before it is
    // called.
    OpClas[k]->setChecked(true);
    CbOrdre->clear();
    ChTop->setEnabled(k <= 1);
    TxTop->setEnabled(k <= 1 && ChTop->isChecked());
    // A box that does not apply goes back to its first entry as well as being disabled, so no
    // earlier choice lingers in it. CbSub gets the same for kind 3.
    const bool valor = k == 0 || k == 2;
    if (!valor && CbValor->count() > 0)
        CbValor->setCurrentIndex(0);
    m_lbValor->setEnabled(valor);
    CbValor->setEnabled(valor);
    const bool dif = k != 3;
    m_lbDif->setEnabled(dif);
    CbDif->setEnabled(dif);
    m_lbSub->setEnabled(dif && st::ModeConsulta != 1);
    CbSub->setEnabled(dif && st::ModeConsulta != 1);
    if (!dif && CbSub->count() > 0)
        CbSub->setCurrentIndex(0);
    for (QToolButton *b : TbGim)
        b->setEnabled(k == 1);
    // The result is used without a null test, so the table needs an entry for tab 0 and each k
    // from 0 to 3.
    const TipusInforme *kind = tipusPerOpcio(0, k);
    TipusFormat = QLatin1String(kind->format);
    TipusCos = QLatin1String(kind->cos);
    TipusFormatEditat = kind->numero;
    const bool consulta = st::ModeConsulta == 1;
    if (k <= 2) {
        if (consulta && st::OpcioSiNoPunts == 1)
            CbOrdre->addItems({m(118), m(123)});
        else
            CbOrdre->addItem(m(69));
    } else {
        const QString clas = m_lbClas->text();
        // With ModeConsulta 1 there are six entries: the two columns alone, then after message 99,
        // then after message 353. Index 3 is thus message 99 with message 594.
        CbOrdre->addItems({clas, m(594)});
        if (consulta)
            CbOrdre->addItems({m(99) + QStringLiteral(", ") + clas, m(99) + QStringLiteral(", ") + m(594),
                               m(353) + QStringLiteral(", ") + clas, m(353) + QStringLiteral(", ") + m(594)});
    }
    CbOrdre->setCurrentIndex(0);
    const int classe = classeRanquing();
    // The last argument follows the class: groups under kind 0 give class 2 and so 6, while the
    // same choice with ModeConsulta 1 gives class 1 and so 2.
    omplirFormats(SdFormat, TipusFormat, classe, 0, classe == 0 ? 1 : classe == 1 ? 2 : 6);
    CbDif->clear();
    // This entry comes before the names and is the one selected at the end. Kind 3 gets no other.
    CbDif->addItem(m(85));
    if (k <= 2) {
        if (std::optional<store::Database> compe = obrirCompeticio()) {
            // The rows are read in full before any is added, so a failed query leaves the first
            // entry alone. Grouping gives each club once, while participants with equal Cognoms
            // each keep an entry.
            try {
                const QList<QVariantList> rows =
                    k == 2 ? compe->rows(QStringLiteral("Select club from gim group by club order by club"))
                           : compe->rows(QStringLiteral("Select Cognoms from gim where Conjunt = ? order by Cognoms"),
                                         {ImpressioConjunts});
                for (const QVariantList &r : rows)
                    if (!r.value(0).isNull())
                        CbDif->addItem(r.value(0).toString());
            } catch (const store::StoreError &) {
            }
        }
    }
    CbDif->setCurrentIndex(0);
}

}  // namespace printing::ui
