#include "printing/ui/form19.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "printing/kinds.h"
#include "printing/output.h"
#include "printing/passage.h"
#include "printing/seleccio.h"
#include "printing/ui/printeroutput.h"
#include "ranking/ui/procediments.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "teams/ui/procediments.h"

namespace printing::ui {

namespace st = common::state;

namespace {

// Texts this dialog needs that the message table does not hold, in the four languages.
QString text(const char *const (&t)[4], int idioma)
{
    return QString::fromUtf8(t[(idioma >= 1 && idioma <= 4 ? idioma : 1) - 1]);
}
const char *const FitxerPdf[4] = {"Fitxer PDF", "Archivo PDF", "PDF file", "Arquivo PDF"};
const char *const FitxersSeparats[4] = {"Un fitxer per còpia", "Un archivo por copia", "One file per copy",
                                        "Um arquivo por cópia"};
const char *const ResPerImprimir[4] = {"No hi ha res per imprimir.", "No hay nada para imprimir.",
                                       "There is nothing to print.", "Não há nada para imprimir."};
const char *const OrdreSub[4] = {"Enumera per Subdivisions", "Enumera por Subdivisiones", "Number by Subdivisions",
                                 "Enumera por Subdivisões"};
const char *const ImprimirTop[4] = {"Imprimir Top", "Imprimir Top", "Print Top", "Imprimir Top"};

const QString Preferencies = QStringLiteral("Preferencies");

QString m(int code)
{
    return common::MissatgeOr(code, QString());
}

QString senseAmpersand(const QString &s)
{
    return s.startsWith(QLatin1Char('&')) ? s.mid(1) : s;
}

QString etiquetaFormat(int part)
{
    // "Seleccionar encapçalament :", "Seleccionar peu de pàgina :", "Seleccionar format d'impressió :"
    return m(406) + QLatin1Char(' ') + m(part).toLower() + QStringLiteral(" :");
}

QString classificacioPerCategoria()
{
    return m(69) + QLatin1Char(' ') + m(354) + QLatin1Char(' ') + m(93);
}

store::Database obrirFormats()
{
    return store::Database::open(common::Paths::programFile(QStringLiteral("format.mdb")),
                                 common::connexioPrograma());
}

// A format box with its format button on its right.
QWidget *ambBotoFormat(QComboBox *box, QToolButton **button, const QString &name)
{
    auto *w = new QWidget(box->parentWidget());
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    box->setParent(w);
    l->addWidget(box, 1);
    *button = new QToolButton(w);
    (*button)->setObjectName(name);
    (*button)->setText(QStringLiteral("..."));
    (*button)->setToolTip(common::MissatgeOr(607, QString()));
    l->addWidget(*button);
    return w;
}

std::optional<store::Database> obrirCompeticio()
{
    if (st::NomBaseDades.isEmpty())
        return std::nullopt;
    try {
        return store::Database::open(st::NomBaseDades, common::connexioCompeticio());
    } catch (const store::StoreError &) {
        return std::nullopt;
    }
}

std::optional<store::Database> obrirGeneral()
{
    try {
        return store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                     common::connexioPrograma());
    } catch (const store::StoreError &) {
        return std::nullopt;
    }
}

void omplirLlista(QListWidget *list, const QList<EntradaMarcada> &entries)
{
    list->clear();
    for (const EntradaMarcada &e : entries) {
        auto *item = new QListWidgetItem(e.first, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.second ? Qt::Checked : Qt::Unchecked);
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
}

QList<EntradaMarcada> entradesDe(const QListWidget *list)
{
    QList<EntradaMarcada> out;
    for (int i = 0; i < list->count(); ++i)
        out << EntradaMarcada{list->item(i)->text(), list->item(i)->checkState() == Qt::Checked};
    return out;
}

QString capSeleccionada()
{
    return m(601) + QStringLiteral(" &") + m(602);
}

QString seleccionarTotes()
{
    return QLatin1Char('&') + m(406) + QLatin1Char(' ') + m(600);
}

// Checks or unchecks every entry, as the "all or none" buttons do; returns the button's new text.
QString commutarTotes(QListWidget *list, const QString &caption)
{
    const bool all = caption != capSeleccionada();
    list->setUpdatesEnabled(false);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    list->setUpdatesEnabled(true);
    if (list->count() > 0)
        list->setCurrentRow(0);
    list->setFocus();
    return all ? capSeleccionada() : seleccionarTotes();
}

// Enter checks or unchecks the current entry of a check list.
class EnterCommuta : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            auto *list = qobject_cast<QListWidget *>(watched);
            if (list && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && list->currentItem()) {
                QListWidgetItem *item = list->currentItem();
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                return true;
            }
        }
        return false;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// ImCate

ImCate::ImCate(QWidget *parent, const QString &caption, const QString &label, const QStringList &values)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImCate"));
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(label, this));
    LsImSeleccio = new QListWidget(this);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    QList<EntradaMarcada> entries;
    for (const QString &v : values)
        entries << EntradaMarcada{v, true};
    omplirLlista(LsImSeleccio, entries);
    LsImSeleccio->installEventFilter(new EnterCommuta(this));
    layout->addWidget(LsImSeleccio);
    auto *buttons = new QHBoxLayout;
    BtSelec = new QPushButton(capSeleccionada(), this);
    BtSelec->setObjectName(QStringLiteral("BtSelec"));
    BtImSortir = new QPushButton(m(70), this);
    BtImSortir->setObjectName(QStringLiteral("BtImSortir"));
    BtImSortir->setDefault(true);
    BtImAnular = new QPushButton(m(71), this);
    BtImAnular->setObjectName(QStringLiteral("BtImAnular"));
    buttons->addWidget(BtSelec);
    buttons->addStretch();
    buttons->addWidget(BtImSortir);
    buttons->addWidget(BtImAnular);
    layout->addLayout(buttons);
    connect(BtSelec, &QPushButton::clicked, this, [this] { BtSelec->setText(commutarTotes(LsImSeleccio, BtSelec->text())); });
    connect(BtImSortir, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtImAnular, &QPushButton::clicked, this, &QDialog::reject);
}

QList<EntradaLlista> ImCate::entrades() const
{
    return entradesDe(LsImSeleccio);
}

bool ImCate::capMarcada() const
{
    for (const EntradaMarcada &e : entrades())
        if (e.second)
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Form19

QString Form19::textFitxerPdf(int idioma)
{
    return text(FitxerPdf, idioma);
}

Form19::Form19(QWidget *parent, const Obertura &obertura) : QDialog(parent), m_obertura(obertura)
{
    setObjectName(QStringLiteral("Form19"));
    auto *layout = new QVBoxLayout(this);
    // Never smaller than its contents: the format names and captions show whole in every language.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    TbImprimir = new QTabWidget(this);
    TbImprimir->setObjectName(QStringLiteral("TbImprimir"));
    layout->addWidget(TbImprimir);
    construirRanquings();
    construirLlistats();
    construirRegistre();
    construirImpressora();

    // Summary labels.
    auto *summary = new QGroupBox(this);
    auto *grid = new QGridLayout(summary);
    QLabel **labels[] = {&LbCate, &LbClub, &LbNum, &LbMGim, &LbPorta, &LbMNota};
    const char *names[] = {"LbCate", "LbClub", "LbNum", "LbMGim", "LbPorta", "LbMNota"};
    for (int i = 0; i < 6; ++i) {
        *labels[i] = new QLabel(summary);
        (*labels[i])->setObjectName(QLatin1String(names[i]));
        grid->addWidget(*labels[i], i % 3, i / 3);
    }
    layout->addWidget(summary);

    auto *bottom = new QHBoxLayout;
    m_lbCopia = new QLabel(this);
    TxCopia = new QLineEdit(QStringLiteral("1"), this);
    TxCopia->setObjectName(QStringLiteral("TxCopia"));
    TxCopia->setMaxLength(2);
    TxCopia->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    TxCopia->installEventFilter(this);
    bottom->addWidget(m_lbCopia);
    bottom->addWidget(TxCopia);
    bottom->addStretch();
    BtImprimir = new QPushButton(this);
    BtImprimir->setObjectName(QStringLiteral("BtImprimir"));
    BtImprimir->setDefault(true);
    BtAnular = new QPushButton(this);
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    bottom->addWidget(BtImprimir);
    bottom->addWidget(BtAnular);
    layout->addLayout(bottom);

    connect(BtImprimir, &QPushButton::clicked, this, [this] { BtImprimir_Click(); });
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::reject);
    connect(TxCopia, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t == QLatin1String("0"))
            TxCopia->setText(QStringLiteral("1"));
    });
}

Form19::~Form19() = default;

void Form19::construirRanquings()
{
    auto *page = new QWidget(TbImprimir);
    auto *layout = new QVBoxLayout(page);
    auto *kinds = new QGroupBox(page);
    auto *kindsLayout = new QGridLayout(kinds);
    auto *kindGroup = new QButtonGroup(this);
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
    TbImprimir->addTab(page, QString());

    connect(ChTop, &QCheckBox::clicked, this, [this](bool on) {
        TxTop->setEnabled(on);
        if (on)
            TxTop->setFocus();
    });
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
        kindsLayout->addWidget(OpCom[k], k % 5, k / 5);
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
    formats->addWidget(ambBotoFormat(SdFormatCom0, &BtFormatCom0, QStringLiteral("BtFormatCom0")), 0, 1);
    formats->addWidget(m_stFormat2, 1, 0);
    formats->addWidget(ambBotoFormat(SdFormatCom2, &BtFormatCom2, QStringLiteral("BtFormatCom2")), 1, 1);
    formats->addWidget(m_sfFormat1, 2, 0);
    formats->addWidget(ambBotoFormat(SdFormatCom, &BtFormatCom, QStringLiteral("BtFormatCom")), 2, 1);
    formats->setColumnStretch(1, 1);
    layout->addLayout(formats);
    TbImprimir->addTab(page, QString());

    connect(CbOrdreCom, &QComboBox::activated, this, &Form19::CbOrdreCom_Click);
    connect(ChGrup, &QCheckBox::clicked, this, &Form19::ChGrup_Click);
    connect(ChOrdreSub, &QCheckBox::clicked, this, [](bool on) {
        common::Settings::write(Preferencies, QStringLiteral("OrdreSub"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(BtSelecClas, &QPushButton::clicked, this, &Form19::BtSelecClas_Click);
    connect(TbClas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            LsSeleccioClas->setFocus();
    });
}

void Form19::construirRegistre()
{
    auto *page = new QWidget(TbImprimir);
    auto *layout = new QVBoxLayout(page);
    auto *options = new QGroupBox(page);
    auto *optionsLayout = new QGridLayout(options);
    m_sfOpcions = new QLabel(options);
    LbOpOrdre = new QLabel(options);
    LbOpOrdre->setObjectName(QStringLiteral("LbOpOrdre"));
    LbOpSelec = new QLabel(options);
    LbOpSelec->setObjectName(QStringLiteral("LbOpSelec"));
    optionsLayout->addWidget(m_sfOpcions, 0, 0, 1, 2);
    optionsLayout->addWidget(LbOpOrdre, 1, 0, 1, 2);
    optionsLayout->addWidget(LbOpSelec, 2, 0, 1, 2);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        OpSelec[i] = new QRadioButton(options);
        OpSelec[i]->setObjectName(QStringLiteral("OpSelec%1").arg(i));
        group->addButton(OpSelec[i]);
        optionsLayout->addWidget(OpSelec[i], 3, i);
        connect(OpSelec[i], &QRadioButton::clicked, this, [this, i] { OpSelec_Click(i); });
    }
    LbOpTotal = new QLabel(options);
    LbOpTotal->setObjectName(QStringLiteral("LbOpTotal"));
    optionsLayout->addWidget(LbOpTotal, 4, 0, 1, 2);
    layout->addWidget(options);
    auto *formats = new QHBoxLayout;
    m_sfFormat2 = new QLabel(page);
    SdFormatLlist = new QComboBox(page);
    SdFormatLlist->setObjectName(QStringLiteral("SdFormatLlist"));
    formats->addWidget(m_sfFormat2);
    formats->addWidget(ambBotoFormat(SdFormatLlist, &BtFormatLlist, QStringLiteral("BtFormatLlist")), 1);
    layout->addLayout(formats);
    layout->addStretch();
    TbImprimir->addTab(page, QString());
}

void Form19::OpGeneral_Click(int tipus)
{
    const TipusInforme *kind = tipusPerOpcio(2, tipus);
    if (!kind)
        return;
    TipusFormat = QLatin1String(kind->format);
    TipusCos = QLatin1String(kind->cos);
    TipusFormatEditat = kind->numero;
    omplirFormats(SdFormatLlist, TipusFormat, std::nullopt, 0, 10);
}

void Form19::OpSelec_Click(int i)
{
    const LlistatRegistre &r = m_obertura.registre;
    LbOpTotal->setText(m(125) + QLatin1Char(' ') + m(455) + QStringLiteral(" : ")
                       + (i == 0 ? QString::number(r.claus.size()) : r.nombre));
}

void Form19::construirImpressora()
{
    auto *page = new QWidget(TbImprimir);
    auto *layout = new QVBoxLayout(page);
    auto *prede = new QHBoxLayout;
    m_frPrede = new QLabel(page);
    LbPrede = new QLabel(page);
    LbPrede->setObjectName(QStringLiteral("LbPrede"));
    prede->addWidget(m_frPrede);
    prede->addWidget(LbPrede, 1);
    layout->addLayout(prede);
    auto *printers = new QHBoxLayout;
    m_frImpresora = new QLabel(page);
    CbImpresora = new QComboBox(page);
    CbImpresora->setObjectName(QStringLiteral("CbImpresora"));
    CbImpresora->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    BtPrede = new QPushButton(page);
    BtPrede->setObjectName(QStringLiteral("BtPrede"));
    printers->addWidget(m_frImpresora);
    printers->addWidget(CbImpresora, 1);
    printers->addWidget(BtPrede);
    layout->addLayout(printers);
    ChFitxersSeparats = new QCheckBox(page);
    ChFitxersSeparats->setObjectName(QStringLiteral("ChFitxersSeparats"));
    layout->addWidget(ChFitxersSeparats);
    ChCentrar = new QCheckBox(page);
    ChCentrar->setObjectName(QStringLiteral("ChCentrar"));
    layout->addWidget(ChCentrar);
    layout->addStretch();
    TbImprimir->addTab(page, QString());

    for (QComboBox *b : {SdFormat, SdFormat0, SdFormat2, SdFormatCom, SdFormatCom0, SdFormatCom2, SdFormatLlist}) {
        b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        connect(b, &QComboBox::activated, this, [this, b] { desarFormat(b); });
    }
    for (QComboBox *b : {SdFormat, SdFormatCom, SdFormatLlist})
        b->installEventFilter(this);
    const std::pair<QToolButton *, int> botons[] = {{BtFormat, 0},    {BtFormat0, 1},    {BtFormat2, 2},
                                                    {BtFormatCom, 0}, {BtFormatCom0, 1}, {BtFormatCom2, 2},
                                                    {BtFormatLlist, 0}};
    for (const auto &[b, part] : botons) {
        b->setEnabled(bool(hooksFormats().mostrarFormats));
        connect(b, &QToolButton::clicked, this, [this, part = part] { BtFormat_Click(part); });
    }
    connect(CbImpresora, &QComboBox::currentIndexChanged, this, [this] { ChFitxersSeparats->setEnabled(esPdf()); });
    connect(BtPrede, &QPushButton::clicked, this, [this] {
        if (esPdf())
            return;
        common::Settings::write(Preferencies, QStringLiteral("Impresora"), CbImpresora->currentText());
        LbPrede->setText(CbImpresora->currentText());
    });
    connect(ChCentrar, &QCheckBox::clicked, this, [](bool on) {
        common::Settings::write(Preferencies, QStringLiteral("CentrarDocument"),
                                on ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

bool Form19::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == TxCopia || watched == TxTop) {
            // Digits and Backspace only; anything else beeps and is dropped (moving and leaving
            // keys still work).
            const QString t = key->text();
            const bool digit = t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
            const bool navigation = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
                || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Home
                || key->key() == Qt::Key_End || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Delete;
            if (!digit && key->key() != Qt::Key_Backspace && !navigation) {
                QApplication::beep();
                return true;
            }
        } else if (watched == SdFormat || watched == SdFormatCom || watched == SdFormatLlist) {
            // A body format is only picked from its list.
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Tab
                && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Escape && key->key() != Qt::Key_F4
                && !(key->modifiers() & Qt::AltModifier))
                return true;
        }
    } else if (event->type() == QEvent::FocusOut && (watched == TxCopia || watched == TxTop)) {
        // Leaving a number box writes its value back ("007" becomes 7, an empty box its default).
        if (watched == TxCopia)
            TxCopia->setText(normalitzarCopies(TxCopia->text()));
        else
            TxTop->setText(normalitzarTop(TxTop->text()));
    } else if (event->type() == QEvent::FocusIn && (watched == TxCopia || watched == TxTop)) {
        auto *edit = static_cast<QLineEdit *>(watched);
        QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void Form19::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_carregant
        && TbImprimir->currentIndex() != 2)
        PRESENTAROPCIONSALFORMULARI();
}

void Form19::done(int result)
{
    if (TbImprimir->currentIndex() == 0)
        common::Settings::write(Preferencies, QStringLiteral("TopGym"), TxTop->text());
    if (m_imCate) {
        m_imCate->deleteLater();
        m_imCate = nullptr;
    }
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------------
// Loading

void Form19::carregar()
{
    m_carregant = true;
    const Obridor o = m_obertura.obridor;
    ChQ->setVisible(st::ModeConsulta != 1);
    ChQ->setEnabled(st::OpcioQualificacio != 0);

    int tab = 0;
    if (o == Obridor::Competicio)
        tab = 1;
    else if (o == Obridor::Registre || o == Obridor::Territorial)
        tab = 2;
    for (int i = 0; i < 3; ++i) {
        TbImprimir->setTabVisible(i, i == tab);
        TbImprimir->setTabEnabled(i, i == tab);
        TbImprimir->widget(i)->setEnabled(i == tab);
    }
    ChGrup->setEnabled(tab == 1);
    TbImprimir->setCurrentIndex(tab);

    TbClasCon->setEnabled(st::TipusParticipants == 0);
    ImpressioConjunts = st::ModeConjunts != 0;
    TbClasCon->setToolTip(m(69) + QLatin1Char(' ') + (ImpressioConjunts ? m(113) : m(981)));
    m_tagImprimir = o == Obridor::Ranquing;
    if (o == Obridor::Ranquing)
        PRESENTAROPCIONSALFORMULARI();
    Strings();

    if (tab == 0) {
        CbValor->clear();
        CbValor->addItem(m(118));
        CbValor->addItem(m(119));
        if (st::ModeConsulta == 1) {
            m_lbSub->setEnabled(false);
            CbSub->setEnabled(false);
            if (st::OpcioSiNoPunts == 1)
                CbValor->addItem(m(123));
        }
        CbValor->setCurrentIndex(0);
    }
    TxCopia->setText(QStringLiteral("1"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (tab != 2)
        BUSCARSUBROT();

    try {
        carregarImpressores();
    } catch (const std::exception &) {
        common::Dialogs::message(this, QMessageBox::Critical, m(593), m(592));
    }

    if (tab == 1) {
        OpCom_Click(0);
    } else if (tab == 0) {
        OpClas_Click(0);
    } else {
        // The registry window's list: its selected rows, or all of them when none is selected.
        const bool selected = !m_obertura.registre.claus.isEmpty();
        OpSelec[0]->setEnabled(selected);
        OpSelec[selected ? 0 : 1]->setChecked(true);
        OpSelec_Click(selected ? 0 : 1);
        OpGeneral_Click(m_obertura.registre.tipus);
    }

    const int classe = st::ModeConsulta == 1 ? 1 : 0;
    if (tab == 0) {
        BUSCARCATEGORIA();
        if (ImpressioConjunts) {
            ChCate->setChecked(true);
            ChCate->setEnabled(false);
        } else {
            ChCate->setChecked(st::OpcioRanquinCat != 0);
        }
        m_ValorCategoriesIndividual = ChCate->isChecked();
        PnClas->setTabEnabled(1, ChCate->isChecked());
        const QString stored = common::Settings::read(Preferencies, QStringLiteral("TopGym"));
        TxTop->setText(stored.trimmed().isEmpty() ? QStringLiteral("10") : normalitzarTop(stored));
        omplirFormats(SdFormat0, FormatCap, classe, 1044, 0);
        omplirFormats(SdFormat2, FormatPeu, std::nullopt, 1046, 0);
    } else if (tab == 1) {
        omplirFormats(SdFormatCom0, FormatCap, classe, 1044, 0);
        omplirFormats(SdFormatCom2, FormatPeu, std::nullopt, 1046, 0);
        QString ordreSub = common::Settings::read(Preferencies, QStringLiteral("OrdreSub"));
        if (ordreSub.isEmpty()) {
            ordreSub = QStringLiteral("1");
            common::Settings::write(Preferencies, QStringLiteral("OrdreSub"), ordreSub);
        }
        ChOrdreSub->setChecked(ordreSub == QLatin1String("1"));
    }
    QString centrar = common::Settings::read(Preferencies, QStringLiteral("CentrarDocument"));
    if (centrar.isEmpty()) {
        centrar = QStringLiteral("1");
        common::Settings::write(Preferencies, QStringLiteral("CentrarDocument"), centrar);
    }
    ChCentrar->setChecked(centrar == QLatin1String("1"));
    PnClas->setCurrentIndex(0);
    TbClas->setCurrentIndex(0);
    QGuiApplication::restoreOverrideCursor();

    // A ranking window's presets, after its kind.
    if (o == Obridor::Ranquing) {
        const PresetsRanquing &p = m_obertura.presets;
        if (p.kind >= 0 && p.kind < 4) {
            OpClas[p.kind]->setChecked(true);
            OpClas_Click(p.kind);
        }
        if (p.valor >= 0 && p.valor < CbValor->count() && CbValor->isEnabled())
            CbValor->setCurrentIndex(p.valor);
        if (p.ordre >= 0 && p.ordre < CbOrdre->count())
            CbOrdre->setCurrentIndex(p.ordre);
        if (p.kind == 1 && p.aparell >= 0 && p.aparell < 6) {
            for (QToolButton *b : TbGim)
                b->setChecked(false);
            TbGim[p.aparell]->setChecked(true);
        }
        if (!p.dif.isEmpty()) {
            const int i = CbDif->findText(p.dif, Qt::MatchExactly);
            if (i >= 0)
                CbDif->setCurrentIndex(i);
        }
    }
    CbImpresora->setMinimumWidth(CbImpresora->sizeHint().width());
    m_carregant = false;
    adjustSize();
}

void Form19::carregarImpressores()
{
    CbImpresora->clear();
    m_impressores = impressoresInstallades();
    QString stored = common::Settings::read(Preferencies, QStringLiteral("Impresora"));
    int chosen = m_impressores.indexOf(stored);
    if (chosen < 0) {
        // No stored printer, or one no longer installed: the printer in use, whose name is stored.
        const QString current = impressoraPredeterminada();
        chosen = m_impressores.indexOf(current);
        if (chosen >= 0) {
            stored = current;
            common::Settings::write(Preferencies, QStringLiteral("Impresora"), stored);
        }
    }
    for (const QString &name : m_impressores)
        CbImpresora->addItem(name, name);
    CbImpresora->addItem(textFitxerPdf(st::Idioma), QString());
    LbPrede->setText(chosen >= 0 ? stored : QString());
    CbImpresora->setCurrentIndex(chosen >= 0 ? chosen : CbImpresora->count() - 1);
    ChFitxersSeparats->setEnabled(esPdf());
}

void Form19::PRESENTAROPCIONSALFORMULARI()
{
    if (st::CategoriaSeleccio == m(9) || st::CategoriaSeleccio.isEmpty()) {
        LbCate->setText(m(114));
        m_tagImprimir = false;
    } else if (m_tagImprimir) {
        LbCate->setText(m(115) + QStringLiteral(" : ") + st::CategoriaSeleccio);
    } else {
        LbCate->setText(classificacioPerCategoria());
    }
    LbClub->setText(st::ClubSeleccio == m(10) || st::ClubSeleccio.isEmpty() ? m(116)
                                                                             : m(117) + QStringLiteral(" : ") + st::ClubSeleccio);
    LbNum->setText(m(91) + QString::number(st::NumFilesRanquing));
    LbMGim->setText(m(129) + QLatin1Char(' ') + QString::number(st::OpcioNumGm) + QLatin1Char(' ') + m(130).toLower());
    LbPorta->setText(m(131) + QLatin1Char(' ') + QString::number(st::OpcioNumPar));
    LbMNota->setText(m(132) + QLatin1Char(' ') + QString::number(st::OpcioNumNt) + QLatin1Char(' ') + m(133));
}

void Form19::Strings()
{
    const bool consulta = st::ModeConsulta == 1;
    const int idioma = st::Idioma;
    setWindowTitle(senseAmpersand(m(6)));
    BtImprimir->setText(m(6));
    BtAnular->setText(m(94));
    TbImprimir->setTabText(3, m(807));
    m_frPrede->setText(m(808) + QStringLiteral(" :"));
    m_frImpresora->setText(m(809) + QStringLiteral(" :"));
    BtPrede->setText(m(810));
    m_lbCopia->setText(m(937));
    ChCentrar->setText(m(939));
    ChFitxersSeparats->setText(text(FitxersSeparats, idioma));
    const int tab = TbImprimir->currentIndex();
    if (tab == 0) {
        TbImprimir->setTabText(0, consulta ? m(64) : m(69));
        PnClas->setTabText(0, consulta ? m(64) : m(69));
        PnClas->setTabText(1, m(99));
        ChQ->setText(senseAmpersand(m(6)) + QLatin1Char(' ') + m(1028) + QStringLiteral(" (Q - R)"));
        m_lbFormat0->setText(etiquetaFormat(1045));
        m_lbFormat2->setText(etiquetaFormat(1047));
        m_lbFormat->setText(etiquetaFormat(147));
        m_lbSub->setText(m(319));
        m_lbValor->setText(m(584) + QStringLiteral(" :"));
        m_lbDif->setText(senseAmpersand(m(120)));
        m_lbOrdre->setText(m(274) + QStringLiteral(" :"));
        const QString kind = ImpressioConjunts ? m(981) : m(113);
        const QString first = idioma == 3 ? kind + QLatin1Char(' ') + m(69) : m(69) + QLatin1Char(' ') + kind;
        OpClas[0]->setText(first);
        m_lbClas->setText(first);
        OpClas[1]->setText(m(69) + QLatin1Char(' ') + m(354) + QLatin1Char(' ') + m(278));
        OpClas[2]->setText(m(69) + QLatin1Char(' ') + m(354) + QLatin1Char(' ') + m(353));
        OpClas[3]->setText(consulta ? m(488) + QLatin1Char(' ') + m(376) + QLatin1Char(' ') + m(479) : m(585));
        ChCate->setText(classificacioPerCategoria());
        ChTop->setText(text(ImprimirTop, idioma));
    } else if (tab == 2) {
        const LlistatRegistre &r = m_obertura.registre;
        TbImprimir->setTabText(2, r.titol);
        m_sfFormat2->setText(etiquetaFormat(147));
        m_sfOpcions->setText(senseAmpersand(m(22)) + QLatin1Char(' ') + m(384));
        OpSelec[0]->setText(m(418));
        OpSelec[1]->setText(m(587));
        if (r.tipus == 0 || r.tipus == 1 || r.tipus == 3 || r.tipus == 6) {
            LbOpOrdre->setText(m(588) + QStringLiteral(" : ") + r.ordre);
            LbOpSelec->setText(m(589) + QStringLiteral(" : ") + r.seleccio);
        } else {
            LbOpOrdre->setText(m(590) + QLatin1Char(' ') + m(591));
            LbOpSelec->clear();
        }
    } else if (tab == 1) {
        TbImprimir->setTabText(1, m(63));
        TbClas->setTabText(0, m(63));
        TbClas->setTabText(1, m(599));
        m_stFormat0->setText(etiquetaFormat(1045));
        m_stFormat2->setText(etiquetaFormat(1047));
        m_sfFormat1->setText(etiquetaFormat(147));
        const QString llistat = m(384) + QLatin1Char(' ') + m(376) + QLatin1Char(' ');
        OpCom[0]->setText(llistat + m(130).toLower());
        OpCom[3]->setText(llistat + m(283).toLower());
        OpCom[4]->setText(llistat + m(305).toLower());
        const QString de = m(384) + QLatin1Char(' ') + m(383) + (idioma == 1 ? QString() : QStringLiteral(" "));
        OpCom[1]->setText(de + m(353).toLower());
        OpCom[2]->setText(de + m(270).toLower());
        OpCom[5]->setText(llistat + m(308).toLower() + QLatin1Char(' ') + m(353).toLower());
        OpCom[6]->setText(m(754));
        OpCom[7]->setText(m(586));
        OpCom[8]->setText(m(817));
        m_sfOrdre->setText(m(588));
        OpSelec1[0]->setText(m(418));
        OpSelec1[1]->setText(m(587));
        ChGrup->setText(m(818));
        ChOrdreSub->setText(text(OrdreSub, idioma));
    }
}

void Form19::BUSCARCATEGORIA()
{
    std::optional<store::Database> compe = obrirCompeticio();
    if (!compe)
        return;
    std::optional<store::Database> general = obrirGeneral();
    {
        const QSignalBlocker blocker(LsImSeleccio);
        omplirLlista(LsImSeleccio,
                     llistaCategories(*compe, general ? &*general : nullptr, st::CategoriaSeleccio, m_tagImprimir));
    }
    m_tagImprimir = false;
    CALCULARTOTALCATEGORIALLISTA();
}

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

void Form19::OMPLIRLLISTATROTACIONS()
{
    LsSeleccioClas->clear();
    std::optional<store::Database> compe = obrirCompeticio();
    if (compe) {
        QList<EntradaMarcada> entries;
        for (const QString &e : printing::OMPLIRLLISTATROTACIONS(*compe, OpCom[6]->isChecked(), st::Idioma))
            entries << EntradaMarcada{e, true};
        omplirLlista(LsSeleccioClas, entries);
    }
    BtSelecClas->setText(capSeleccionada());
}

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
    LbCate->setText(checked == 1 ? m(115) + QStringLiteral(" : ") + only : classificacioPerCategoria());
}

void Form19::ChCate_Click()
{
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
    PnClas->setTabEnabled(1, ChCate->isChecked());
    TbClasCon->setToolTip(m(69) + QLatin1Char(' ') + (ImpressioConjunts ? m(113) : m(981)));
    Strings();
    if (OpClas[0]->isChecked())
        OpClas_Click(0);
    else if (OpClas[1]->isChecked())
        OpClas_Click(1);
    else if (OpClas[3]->isChecked() && CbOrdre->count() > 0)
        CbOrdre->setItemText(0, m_lbClas->text());
    if (ChCate->isChecked())
        CALCULARTOTALCATEGORIALLISTA();
}

int Form19::classeRanquing() const
{
    if (OpClas[0]->isChecked() && ImpressioConjunts && st::ModeConsulta != 1)
        return 2;
    return st::ModeConsulta == 1 ? 1 : 0;
}

void Form19::OpClas_Click(int k)
{
    if (TbImprimir->currentIndex() != 0)
        return;
    OpClas[k]->setChecked(true);
    CbOrdre->clear();
    ChTop->setEnabled(k <= 1);
    TxTop->setEnabled(k <= 1 && ChTop->isChecked());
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
        CbOrdre->addItems({clas, m(594)});
        if (consulta)
            CbOrdre->addItems({m(99) + QStringLiteral(", ") + clas, m(99) + QStringLiteral(", ") + m(594),
                               m(353) + QStringLiteral(", ") + clas, m(353) + QStringLiteral(", ") + m(594)});
    }
    CbOrdre->setCurrentIndex(0);
    const int classe = classeRanquing();
    omplirFormats(SdFormat, TipusFormat, classe, 0, classe == 0 ? 1 : classe == 1 ? 2 : 6);
    CbDif->clear();
    CbDif->addItem(m(85));
    if (k <= 2) {
        if (std::optional<store::Database> compe = obrirCompeticio()) {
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

void Form19::OpCom_Click(int k)
{
    if (TbImprimir->currentIndex() != 1)
        return;
    OpCom[k]->setChecked(true);
    CbOrdreCom->clear();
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
    if (k != 0) {
        OpSelec1[0]->setEnabled(false);
        OpSelec1[1]->setEnabled(false);
        LbSelec1->hide();
        LbSelec2->hide();
        LbNum->setText(m(91) + QString::number(files));
    } else {
        LbSelec2->setText(QStringLiteral("(%1)").arg(files));
        LbSelec2->show();
        OpSelec1[1]->setEnabled(true);
        if (m_obertura.filesSeleccionades > 0) {
            LbSelec1->setText(QStringLiteral("(%1)").arg(m_obertura.filesSeleccionades));
            LbSelec1->show();
            OpSelec1[0]->setEnabled(true);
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
    const TipusInforme *kind = tipusPerOpcio(1, k);
    TipusFormat = QLatin1String(kind->format);
    TipusCos = QLatin1String(kind->cos);
    TipusFormatEditat = kind->numero;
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
    if (k == 6 || k == 7)
        OMPLIRLLISTATROTACIONS();
    CbOrdreCom->setCurrentIndex(0);
    CbOrdreCom_Click();
    omplirFormats(SdFormatCom, TipusFormat, std::nullopt, 0, 10);
}

void Form19::OpSelec1_Click(int i)
{
    LbNum->setText(m(91) + (i == 0 ? LbSelec1->text() : LbSelec2->text()).remove(QLatin1Char('(')).remove(QLatin1Char(')')));
}

void Form19::CbOrdreCom_Click()
{
    const bool participants = OpCom[0]->isChecked(), baixes = OpCom[8]->isChecked();
    const bool enabled = (participants || baixes) && !columnaPerGrup(baixes, CbOrdreCom->currentIndex()).isEmpty();
    ChGrup->setEnabled(enabled);
    if (enabled && ChGrup->isChecked()) {
        delete m_imCate;
        m_imCate = nullptr;
        ChGrup_Click();
    }
}

void Form19::ChGrup_Click()
{
    if (!ChGrup->isChecked()) {
        delete m_imCate;
        m_imCate = nullptr;
        return;
    }
    QStringList values;
    if (std::optional<store::Database> compe = obrirCompeticio())
        values = valorsPerGrup(*compe, OpCom[8]->isChecked(), CbOrdreCom->currentIndex());
    delete m_imCate;
    m_imCate = new ImCate(this, ChGrup->text(), CbOrdreCom->currentText() + QStringLiteral(" :"), values);
    const bool ok = m_imCate->exec() == QDialog::Accepted;
    if (!ok || m_imCate->capMarcada()) {
        ChGrup->setChecked(false);
        delete m_imCate;
        m_imCate = nullptr;
    }
    BtImprimir->setFocus();
}

void Form19::BtSelecClas_Click()
{
    BtSelecClas->setText(commutarTotes(LsSeleccioClas, BtSelecClas->text()));
}

// ---------------------------------------------------------------------------------------------
// Formats

void Form19::omplirFormats(QComboBox *box, const QString &table, std::optional<int> classe, int none, int fallback)
{
    box->clear();
    box->setProperty("taula", table);
    box->setProperty("classe", classe ? QVariant(*classe) : QVariant());
    box->setProperty("cap", none);
    box->setProperty("perDefecte", fallback);
    if (none)
        box->addItem(m(none), 0);
    int preferred = -1;
    try {
        store::Database db = obrirFormats();
        for (const FormatDisponible &f : formatsDisponibles(db, table, classe))
            box->addItem(QStringLiteral("%1 - %2").arg(f.id).arg(f.nom), f.id);
        int id = formatPredeterminat(db, table, classe);
        if (id == 0)
            id = fallback;
        preferred = box->findData(id);
    } catch (const store::StoreError &) {
    }
    box->setCurrentIndex(preferred >= 0 ? preferred : 0);
    // The box keeps the width of its longest entry, so no format name is cut.
    box->setMinimumWidth(0);
    box->setMinimumWidth(box->sizeHint().width());
    if (isVisible())
        adjustSize();
}

void Form19::desarFormat(QComboBox *box)
{
    const QString table = box->property("taula").toString();
    const QVariant classe = box->property("classe");
    const int id = box->currentData().toInt();
    if (table.isEmpty())
        return;
    try {
        store::Database db = obrirFormats();
        desarPredeterminat(db, table, id, classe.isValid() ? std::optional<int>(classe.toInt()) : std::nullopt);
    } catch (const store::StoreError &) {
    }
}

bool Form19::esPdf() const
{
    return CbImpresora->currentIndex() == CbImpresora->count() - 1;
}

// ---------------------------------------------------------------------------------------------
// Printing

ResultatImpressio Form19::BtImprimir_Click()
{
    ResultatImpressio result;
    result.estat = ResultatImpressio::ResPerImprimir;
    int tab = TbImprimir->currentIndex();
    if (tab == 3)
        for (int i = 0; i < 3; ++i)
            if (TbImprimir->isTabVisible(i))
                tab = i;
    if (st::NomBaseDades.isEmpty() && tab != 2) {
        common::Dialogs::message(this, QMessageBox::Information, m(103), text(ResPerImprimir, st::Idioma));
        return result;
    }
    std::unique_ptr<Output> output;
    if (esPdf()) {
        const QString folder = st::NomBaseDades.isEmpty() ? common::Paths::programFolder()
                                                          : QFileInfo(st::NomBaseDades).absolutePath();
        QString path = common::Dialogs::saveFile(this, textFitxerPdf(st::Idioma), folder, QStringLiteral("PDF|*.pdf"));
        if (path.isEmpty())
            return result;
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        output = std::make_unique<PdfOutput>(path, ChFitxersSeparats->isChecked());
    } else {
        output = std::make_unique<PrinterOutput>(CbImpresora->currentData().toString());
    }

    Dialeg d;
    d.tab = tab;
    for (int k = 0; k < 4; ++k)
        if (OpClas[k]->isChecked())
            d.opClas = k;
    for (int k = 0; k < 9; ++k)
        if (OpCom[k]->isChecked())
            d.opCom = k;
    d.SdFormat = SdFormat->currentData().toInt();
    d.SdFormat0 = SdFormat0->currentData().toInt();
    d.SdFormat2 = SdFormat2->currentData().toInt();
    d.SdFormatCom = SdFormatCom->currentData().toInt();
    d.SdFormatCom0 = SdFormatCom0->currentData().toInt();
    d.SdFormatCom2 = SdFormatCom2->currentData().toInt();
    d.CbOrdreCom = CbOrdreCom->currentIndex();
    d.ChCentrar = ChCentrar->isChecked();
    d.TxCopia = TxCopia->text();
    QLabel *const labels[] = {LbCate, LbClub, LbNum, LbMGim, LbPorta, LbMNota};
    for (int i = 0; i < 6; ++i)
        d.etiquetes[i] = labels[i]->text();
    d.CbSub = CbSub->currentText();
    d.CbOrdre = tab == 0 ? CbOrdre->currentText() : CbOrdreCom->currentText();
    d.CbValor = CbValor->currentText();
    for (const EntradaMarcada &e : entradesDe(LsSeleccioClas)) {
        d.LsSeleccioClas << e.first;
        d.LsSeleccioClasMarcada << e.second;
    }
    d.ChOrdreSub = ChOrdreSub->isChecked();
    d.format12Hores = st::Format12Hores != 0;
    d.tipusParticipants = st::TipusParticipants;
    d.idioma = st::Idioma;
    d.consulta = st::ModeConsulta == 1;
    d.TextCap = st::TextCap;
    d.SdFormatLlist = SdFormatLlist->currentData().toInt();
    if (tab == 2) {
        const LlistatRegistre &r = m_obertura.registre;
        d.llistatGeneral = r.tipus;
        d.registreSql = r.sql;
        d.registreParams = r.params;
        d.registreSeleccio = OpSelec[0]->isChecked() && !r.claus.isEmpty();
        d.registreClaus = r.claus;
        d.llistatGeneralTitol = r.titol;
        d.llistatGeneralOrdre = r.ordre;
        d.llistatGeneralSelec = r.seleccio;
        d.llistatGeneralSelecNum = d.registreSeleccio ? QString::number(r.claus.size()) : r.nombre;
    }
    d.seleccio = tab == 1 && OpCom[0]->isChecked() && OpSelec1[0]->isChecked();
    if (d.seleccio && m_obertura.seleccionats)
        d.seleccionats = m_obertura.seleccionats();
    d.ranquing.CbOrdre = CbOrdre->currentIndex();
    d.ranquing.CbValor = std::max(0, CbValor->currentIndex());
    d.ranquing.CbDif = CbDif->currentText();
    d.ranquing.ChTop = ChTop->isChecked() && ChTop->isEnabled();
    d.ranquing.TxTop = TxTop->text();
    d.ranquing.ChQ = ChQ->isChecked() && st::ModeConsulta != 1;
    for (int a = 0; a < 6; ++a)
        d.ranquing.TbGim[a] = TbGim[a]->isChecked();
    d.ranquing.desempat = st::OpcioDesempat != 0;
    d.ranquing.qualificacio = st::OpcioQualificacio != 0;
    d.ranquing.numGm = st::OpcioNumGm;
    OpcionsTreball opcions;
    // The whole selection prints the apparatus columns of the last category of the list.
    if (LsImSeleccio->count() > 0)
        opcions.darreraCategoria = LsImSeleccio->item(LsImSeleccio->count() - 1)->text();
    opcions.ChCate = ChCate->isChecked();
    opcions.LsImSeleccio = entradesDe(LsImSeleccio);
    opcions.ChGrup = ChGrup->isChecked() && ChGrup->isEnabled() && m_imCate;
    opcions.totsSeleccionats = OpSelec1[1]->isChecked();
    if (m_imCate)
        opcions.ImCate = m_imCate->entrades();

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        store::Database formats = obrirFormats();
        store::Database dades =
            tab == 2 ? store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                             common::connexioPrograma())
                     : store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        TreballImpressio job(formats, dades, d, *output, opcions);
        job.estat().ImpressioConjunts = ImpressioConjunts;
        // Each ranking pass builds its selection from the program's selection state, which is
        // put back when the job ends.
        const common::FiltreSeleccio filtre = st::FiltreSeleccio;
        const QString categoria = st::CategoriaSeleccio;
        const int conjunts = st::ModeConjunts;
        job.construirSeleccio = [](const QString &entrada, bool grups, const common::CondicioSeleccio &condicio) {
            st::CategoriaSeleccio = entrada.isEmpty() ? m(9) : entrada;
            st::ModeConjunts = grups ? 1 : 0;
            st::CondicioFiltre = condicio;
            // No club chosen reads as every club, as the dialog's summary shows it.
            const QString club = st::ClubSeleccio;
            if (club.isEmpty())
                st::ClubSeleccio = m(10);
            ranking::ConstruirSeleccio();
            st::ClubSeleccio = club;
            return TreballImpressio::Seleccio{st::FiltreSeleccio, st::EsGrupCategories};
        };
        // The team report brings the team scores of its selection up to date first.
        const int subdivisio = teams::subdivisioDeLEntrada(CbSub->currentText());
        job.estat().passadaEquips = [subdivisio](store::Database &db, const common::FiltreSeleccio &seleccio) {
            st::FiltreSeleccio = seleccio;
            teams::CreraMillorEquipResultats(db, teams::FinestraEquips::Impressio, teams::categoriaDeLEstat(),
                                             subdivisio);
            if (st::ModeConsulta == 1 && st::OpcioSiNoPunts == 1)
                teams::CreraMillorEquipPunts(db, teams::FinestraPunts::Impressio);
        };
        const auto restaurar = [&] {
            st::FiltreSeleccio = filtre;
            st::CategoriaSeleccio = categoria;
            st::ModeConjunts = conjunts;
        };
        job.restaurarSeleccio = restaurar;
        result = job.BtImprimir_Click();
        restaurar();
    } catch (const store::StoreError &e) {
        result.estat = ResultatImpressio::ErrorDispositiu;
        result.error = e.description();
    }
    QGuiApplication::restoreOverrideCursor();
    TxCopia->setText(d.TxCopia);
    switch (result.estat) {
    case ResultatImpressio::ErrorDispositiu:
        common::Dialogs::message(this, QMessageBox::Critical, m(593), m(592) + QLatin1Char('\n') + result.error);
        break;
    case ResultatImpressio::ResPerImprimir:
        common::Dialogs::message(this, QMessageBox::Information, m(103), text(ResPerImprimir, st::Idioma));
        break;
    case ResultatImpressio::SenseClassificacions:
        common::Dialogs::message(this, QMessageBox::Information, m(103), m(1032));
        break;
    case ResultatImpressio::Imprès:
        break;
    }
    return result;
}

HooksFormats &hooksFormats()
{
    static HooksFormats h;
    return h;
}

QComboBox *Form19::caixaFormat(int part) const
{
    switch (TbImprimir->currentIndex()) {
    case 0:
        return part == 1 ? SdFormat0 : part == 2 ? SdFormat2 : SdFormat;
    case 1:
        return part == 1 ? SdFormatCom0 : part == 2 ? SdFormatCom2 : SdFormatCom;
    case 2:
        return part == 0 ? SdFormatLlist : nullptr;
    default:
        return nullptr;
    }
}

ObrirFormats Form19::contextFormats(int part)
{
    ObrirFormats c;
    c.partFormat = part;
    c.tab = TbImprimir->currentIndex();
    c.ranquingsVisible = TbImprimir->isTabVisible(0);
    c.titolTab2 = senseAmpersand(TbImprimir->tabText(2));
    c.tipusFormat = TipusFormat;
    c.tipusCos = TipusCos;
    c.tipusFormatEditat = TipusFormatEditat;
    c.esConsultaRanquing = classeRanquing();
    for (int i = 0; i < 4; ++i)
        c.opClas[i] = OpClas[i]->isChecked();
    for (int i = 0; i < 9; ++i) {
        c.opCom[i] = OpCom[i]->isChecked();
        c.captionsOpCom << senseAmpersand(OpCom[i]->text());
    }
    c.captionOpClas0 = senseAmpersand(OpClas[0]->text());
    c.tipusLlistatGeneral = st::TipusLlistatGeneral;
    c.fonts = QFontDatabase::families();
    QComboBox *box = caixaFormat(part);
    c.valorCaixa = box ? box->currentData().toInt() : 0;
    c.posarFormat = [this, part](int id) {
        if (QComboBox *b = caixaFormat(part)) {
            const int i = b->findData(id);
            if (i >= 0 && i != b->currentIndex()) {
                b->setCurrentIndex(i);
                desarFormat(b);
            }
        }
    };
    c.refrescar = [this] {
        for (QComboBox *b : {SdFormat, SdFormat0, SdFormat2, SdFormatCom, SdFormatCom0, SdFormatCom2, SdFormatLlist}) {
            const QString table = b->property("taula").toString();
            if (table.isEmpty())
                continue;
            const int current = b->currentData().toInt();
            const QVariant classe = b->property("classe");
            // The box keeps its choice when the format is still there.
            const QSignalBlocker block(b);
            omplirFormats(b, table, classe.isValid() ? std::optional<int>(classe.toInt()) : std::nullopt,
                          b->property("cap").toInt(), b->property("perDefecte").toInt());
            const int i = b->findData(current);
            if (i >= 0)
                b->setCurrentIndex(i);
        }
    };
    c.provarFormat = [this, part](int id) { provarFormat(part, id); };
    return c;
}

void Form19::BtFormat_Click(int part)
{
    if (!hooksFormats().mostrarFormats || !caixaFormat(part))
        return;
    hooksFormats().mostrarFormats(this, contextFormats(part));
}

void Form19::provarFormat(int part, int id)
{
    // The sample file of the kind of file open, when it ships: the report then prints its
    // individual Senior gymnasts (or, for a query, its rows) instead of the open file's.
    const bool consulta = st::ModeConsulta == 1;
    const QString sample = common::Paths::programFile(consulta ? QStringLiteral("Samples/Query.mdb")
                                                               : QStringLiteral("Samples/Sample Competition.mdb"));
    const bool usaMostra = QFileInfo::exists(sample);
    const QString nom = st::NomBaseDades;
    const common::FiltreSeleccio filtre = st::FiltreSeleccio;
    const bool cate = ChCate->isChecked();
    if (usaMostra) {
        st::NomBaseDades = sample;
        if (consulta) {
            st::FiltreSeleccio = common::FiltreSeleccio::base();
        } else {
            common::FiltreSeleccio f = common::FiltreSeleccio::base();
            f.addToEvery(common::FiltreSeleccio::conjunts(false));
            f.addToEvery(common::FiltreSeleccio::categoria(QStringLiteral("Senior")));
            f.addToEvery({QStringLiteral("isnull(Cognoms)=false"), {}});
            st::FiltreSeleccio = f;
        }
        ChCate->setChecked(false);
    }
    const bool rotacions = TbImprimir->currentIndex() == 1 && (OpCom[6]->isChecked() || OpCom[7]->isChecked());
    if (rotacions)
        OMPLIRLLISTATROTACIONS();
    QComboBox *box = caixaFormat(part);
    const int saved = box ? box->currentData().toInt() : 0;
    const auto posar = [box](int value) {
        if (!box)
            return;
        const QSignalBlocker block(box);
        int i = box->findData(value);
        if (i < 0) {
            box->addItem(QString::number(value), value);
            i = box->count() - 1;
        }
        box->setCurrentIndex(i);
    };
    posar(id);
    BtImprimir_Click();
    if (usaMostra) {
        st::NomBaseDades = nom;
        st::FiltreSeleccio = filtre;
        ChCate->setChecked(cate);
    }
    if (rotacions)
        OMPLIRLLISTATROTACIONS();
    posar(saved);
}

void mostrarImpressio(QWidget *parent, const Obertura &obertura)
{
    Form19 f(parent, obertura);
    f.carregar();
    f.exec();
}

}  // namespace printing::ui
