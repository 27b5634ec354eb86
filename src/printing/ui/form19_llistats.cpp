// The print dialog's competition lists tab: its report kinds and orders, the rows printed, the
// rotations chosen and the pick list of a page per group.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/settings.h"
#include "printing/kinds.h"
#include "printing/passage.h"
#include "printing/ui/form19.h"
#include "printing/ui/form19_detail.h"

namespace printing::ui {

namespace st = common::state;
using namespace form19_detail;

// Builds the competition lists page and keeps its controls consistent as the user picks a report.
// A click on a report kind leads the rest: OpCom_Click sets the row choice, the orders, the
// rotations list and the format box, then passes on to CbOrdreCom_Click. That one decides whether
// a page per group is possible and, if it is ticked, ChGrup_Click asks for the groups again. The
// chosen groups live in m_imCate, owned by the dialog and replaced whenever the order or kind
// changes under a ticked box. The handlers assume this page is tab 1 of TbImprimir.
void Form19::construirLlistats()
{
    auto *page = new QWidget(TbImprimir);
    auto *layout = new QVBoxLayout(page);
    TbClas = new QTabWidget(page);
    TbClas->setObjectName(QStringLiteral("TbClas"));
    auto *options = new QWidget(TbClas);
    auto *optionsLayout = new QVBoxLayout(options);
    auto *kinds = new QGroupBox(options);
    auto *kindsLayout = new QGridLayout(kinds);
    auto *kindGroup = new QButtonGroup(this);
    for (int k = 0; k < 9; ++k) {
        OpCom[k] = new QRadioButton(kinds);
        kindGroup->addButton(OpCom[k]);
        OpCom[k]->setObjectName(QStringLiteral("OpCom%1").arg(k));
        // Fills two columns of up to five buttons: kind 4 lands in row 4 of column 0, kind 6 in
        // row 1 of column 1.
        kindsLayout->addWidget(OpCom[k], k % 5, k / 5);
        // clicked comes from the user and not from setChecked, so OpCom_Click can check its own
        // button without being called again.
        connect(OpCom[k], &QRadioButton::clicked, this, [this, k] { OpCom_Click(k); });
    }
    optionsLayout->addWidget(kinds);
    auto *order = new QHBoxLayout;
    m_sfOrdre = new QLabel(options);
    CbOrdreCom = new QComboBox(options);
    CbOrdreCom->setObjectName(QStringLiteral("CbOrdreCom"));
    CbOrdreCom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    order->addWidget(m_sfOrdre);
    order->addWidget(CbOrdreCom);
    order->addStretch();
    optionsLayout->addLayout(order);
    auto *select = new QHBoxLayout;
    auto *selectGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        OpSelec1[i] = new QRadioButton(options);
        selectGroup->addButton(OpSelec1[i]);
        OpSelec1[i]->setObjectName(QStringLiteral("OpSelec1%1").arg(i));
        connect(OpSelec1[i], &QRadioButton::clicked, this, [this, i] { OpSelec1_Click(i); });
    }
    LbSelec1 = new QLabel(options);
    LbSelec2 = new QLabel(options);
    select->addWidget(OpSelec1[0]);
    select->addWidget(LbSelec1);
    select->addWidget(OpSelec1[1]);
    select->addWidget(LbSelec2);
    select->addStretch();
    optionsLayout->addLayout(select);
    ChGrup = new QCheckBox(options);
    ChGrup->setObjectName(QStringLiteral("ChGrup"));
    ChOrdreSub = new QCheckBox(options);
    ChOrdreSub->setObjectName(QStringLiteral("ChOrdreSub"));
    optionsLayout->addWidget(ChGrup);
    optionsLayout->addWidget(ChOrdreSub);
    TbClas->addTab(options, QString());
    auto *subs = new QWidget(TbClas);
    auto *subsLayout = new QVBoxLayout(subs);
    LsSeleccioClas = new QListWidget(subs);
    LsSeleccioClas->setObjectName(QStringLiteral("LsSeleccioClas"));
    // The dialog is the filter's parent and deletes it; installEventFilter takes no ownership.
    LsSeleccioClas->installEventFilter(new EnterCommuta(this));
    BtSelecClas = new QPushButton(subs);
    BtSelecClas->setObjectName(QStringLiteral("BtSelecClas"));
    subsLayout->addWidget(LsSeleccioClas);
    subsLayout->addWidget(BtSelecClas, 0, Qt::AlignLeft);
    TbClas->addTab(subs, QString());
    layout->addWidget(TbClas);

    auto *formats = new QGridLayout;
    SdFormatCom0 = new QComboBox(page);
    SdFormatCom0->setObjectName(QStringLiteral("SdFormatCom0"));
    SdFormatCom2 = new QComboBox(page);
    SdFormatCom2->setObjectName(QStringLiteral("SdFormatCom2"));
    SdFormatCom = new QComboBox(page);
    SdFormatCom->setObjectName(QStringLiteral("SdFormatCom"));
    m_stFormat0 = new QLabel(page);
    m_stFormat2 = new QLabel(page);
    m_sfFormat1 = new QLabel(page);
    formats->addWidget(m_stFormat0, 0, 0);
    // The call also sets BtFormatCom0, and what goes into the grid is the wrapper that now holds
    // the box.
    formats->addWidget(ambBotoFormat(SdFormatCom0, &BtFormatCom0, QStringLiteral("BtFormatCom0")), 0, 1);
    formats->addWidget(m_stFormat2, 1, 0);
    formats->addWidget(ambBotoFormat(SdFormatCom2, &BtFormatCom2, QStringLiteral("BtFormatCom2")), 1, 1);
    formats->addWidget(m_sfFormat1, 2, 0);
    formats->addWidget(ambBotoFormat(SdFormatCom, &BtFormatCom, QStringLiteral("BtFormatCom")), 2, 1);
    formats->setColumnStretch(1, 1);
    layout->addLayout(formats);
    // The page must end up at index 1, since OpCom_Click, caixaFormat and the print button all
    // recognise it by that number.
    TbImprimir->addTab(page, QString());

    // activated reports only choices made by the user, so emptying and refilling the box in
    // OpCom_Click does not run this handler halfway through.
    connect(CbOrdreCom, &QComboBox::activated, this, &Form19::CbOrdreCom_Click);
    connect(ChGrup, &QCheckBox::clicked, this, &Form19::ChGrup_Click);
    // The choice is stored at once on each click, as "1" or "0", without waiting for a print.
    connect(ChOrdreSub, &QCheckBox::clicked, this, [](bool on) {
        common::Settings::write(Preferencies, QStringLiteral("OrdreSub"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(BtSelecClas, &QPushButton::clicked, this, &Form19::BtSelecClas_Click);
    // Focus goes to the check list so that Enter reaches its EnterCommuta filter straight away.
    connect(TbClas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            LsSeleccioClas->setFocus();
    });
}

// Clears the list before trying the file, so without an open competition it ends up empty instead
// of showing the entries of an earlier one.
void Form19::OMPLIRLLISTATROTACIONS()
{
    LsSeleccioClas->clear();
    std::optional<store::Database> compe = obrirCompeticio();
    if (compe) {
        QList<EntradaMarcada> entries;
        // Whether kind 6 is checked selects which entries are listed; each one starts checked.
        for (const QString &e : printing::OMPLIRLLISTATROTACIONS(*compe, OpCom[6]->isChecked(), st::Idioma))
            entries << EntradaMarcada{e, true};
        omplirLlista(LsSeleccioClas, entries);
    }
    // The caption matches a fully checked list, so the next press of the button unchecks
    // everything.
    BtSelecClas->setText(capSeleccionada());
}

// Sets up the page for report kind k, from 0 to 8. It does nothing while another tab is showing.
void Form19::OpCom_Click(int k)
{
    if (TbImprimir->currentIndex() != 1)
        return;
    OpCom[k]->setChecked(true);
    CbOrdreCom->clear();
    // A negative filesGraella means the number of rows was not supplied; they are then counted in
    // the gim table. Without a file, or if the query fails, the count is 0.
    int files = m_obertura.filesGraella;
    if (files < 0) {
        files = 0;
        if (std::optional<store::Database> compe = obrirCompeticio()) {
            try {
                files = compe->scalar(QStringLiteral("select count(*) from gim")).toInt();
            } catch (const store::StoreError &) {
            }
        }
    }
    // Only kind 0 lets the user choose between selected rows and all rows; the others show the
    // total directly.
    if (k != 0) {
        OpSelec1[0]->setEnabled(false);
        OpSelec1[1]->setEnabled(false);
        LbSelec1->hide();
        LbSelec2->hide();
        LbNum->setText(m(91) + QString::number(files));
    } else {
        // The brackets are part of the label, for example "(120)", and OpSelec1_Click takes them
        // off again to show 120.
        LbSelec2->setText(QStringLiteral("(%1)").arg(files));
        LbSelec2->show();
        OpSelec1[1]->setEnabled(true);
        if (m_obertura.filesSeleccionades > 0) {
            LbSelec1->setText(QStringLiteral("(%1)").arg(m_obertura.filesSeleccionades));
            LbSelec1->show();
            OpSelec1[0]->setEnabled(true);
            // Selected rows, when there are some, are the initial choice. setChecked does not emit
            // clicked, so the handler is called by hand to update the count.
            OpSelec1[0]->setChecked(true);
            OpSelec1_Click(0);
        } else {
            LbSelec1->hide();
            OpSelec1[0]->setEnabled(false);
            OpSelec1[1]->setChecked(true);
            OpSelec1_Click(1);
        }
    }
    ChOrdreSub->setEnabled(k == 6);
    TbClas->setTabEnabled(1, k == 6 || k == 7);
    // The result is used without a test, so tipusPerOpcio must have an entry for tab 1 and each
    // kind.
    const TipusInforme *kind = tipusPerOpcio(1, k);
    // These three members describe the kind to the format designer through contextFormats, and
    // TipusFormat is also the table that fills the format box below.
    TipusFormat = QLatin1String(kind->format);
    TipusCos = QLatin1String(kind->cos);
    TipusFormatEditat = kind->numero;
    // One row for each kind, in the order of k. The position within a row matters as much as the
    // code: it is the index passed to columnaPerGrup, valorsPerGrup and the print job, so entries
    // cannot be moved here alone. Negative codes are captions joined from several messages: kind 3
    // has -1 third, so index 2 shows the joined text.
    static const QList<QList<int>> Ordres = {
        {562, 234, 117, 419, 93, 473, 235}, {117, 268}, {562, 117, 419, 268}, {562, 278, -1, 117}, {235},
        {-2, 117},                          {754},      {754},                {562, 117, 93, 473, 235}};
    for (const int code : Ordres.at(k)) {
        if (code == -1)
            CbOrdreCom->addItem(m(269) + QLatin1Char(' ') + m(186).toLower() + QLatin1Char(' ') + m(194).toLower());
        else if (code == -2)
            CbOrdreCom->addItem(m(595) + QLatin1Char(' ') + m(474).toLower());
        else
            CbOrdreCom->addItem(m(code));
    }
    // Kinds 6 and 7 list different entries, so switching between them needs a new fill.
    if (k == 6 || k == 7)
        OMPLIRLLISTATROTACIONS();
    // Setting the index from code does not emit activated, hence the direct call, which updates
    // ChGrup for the new kind and order.
    CbOrdreCom->setCurrentIndex(0);
    CbOrdreCom_Click();
    // No empty entry is offered, and format 10 is tried when no default is stored.
    omplirFormats(SdFormatCom, TipusFormat, std::nullopt, 0, 10);
}

// The brackets are removed from a copy of the text, so the label keeps its "(120)" while LbNum
// gets the bare number.
void Form19::OpSelec1_Click(int i)
{
    LbNum->setText(m(91) + (i == 0 ? LbSelec1->text() : LbSelec2->text()).remove(QLatin1Char('(')).remove(QLatin1Char(')')));
}

void Form19::CbOrdreCom_Click()
{
    const bool participants = OpCom[0]->isChecked(), baixes = OpCom[8]->isChecked();
    // A page per group needs kind 0 or 8 and an order for which columnaPerGrup names a column.
    const bool enabled = (participants || baixes) && !columnaPerGrup(baixes, CbOrdreCom->currentIndex()).isEmpty();
    ChGrup->setEnabled(enabled);
    // The groups picked earlier belong to the previous order, so they are dropped and asked for
    // again. If the new order does not allow groups, the tick stays but the print button ignores a
    // disabled box.
    if (enabled && ChGrup->isChecked()) {
        delete m_imCate;
        m_imCate = nullptr;
        ChGrup_Click();
    }
}

void Form19::ChGrup_Click()
{
    // Unticking discards the pick list, and without m_imCate the job prints no page per group.
    if (!ChGrup->isChecked()) {
        delete m_imCate;
        m_imCate = nullptr;
        return;
    }
    QStringList values;
    // Without an open competition the pick list is still shown, with no values.
    if (std::optional<store::Database> compe = obrirCompeticio())
        values = valorsPerGrup(*compe, OpCom[8]->isChecked(), CbOrdreCom->currentIndex());
    delete m_imCate;
    m_imCate = new ImCate(this, ChGrup->text(), CbOrdreCom->currentText() + QStringLiteral(" :"), values);
    const bool ok = m_imCate->exec() == QDialog::Accepted;
    // Cancelling, or accepting while capMarcada() holds, unticks the box, so after this handler a
    // ticked box has a pick list behind it. setChecked does not emit clicked and so does not call
    // this handler again.
    if (!ok || m_imCate->capMarcada()) {
        ChGrup->setChecked(false);
        delete m_imCate;
        m_imCate = nullptr;
    }
    BtImprimir->setFocus();
}

void Form19::BtSelecClas_Click()
{
    // The button's own text goes in as the current state and comes back as the next one.
    BtSelecClas->setText(commutarTotes(LsSeleccioClas, BtSelecClas->text()));
}

}  // namespace printing::ui
