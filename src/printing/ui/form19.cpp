#include "printing/ui/form19.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ui/dialogs.h"
#include "common/messages.h"
#include "common/ui/current.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "printing/output.h"
#include "printing/ui/printeroutput.h"
#include "store/database.h"
#include "store/storeerror.h"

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

}  // namespace

QString Form19::textFitxerPdf(int idioma)
{
    return text(FitxerPdf, idioma);
}

Form19::Form19(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form19"));
    auto *layout = new QVBoxLayout(this);
    // Never smaller than its contents: the format names and captions show whole in every language.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    TbImprimir = new QTabWidget(this);
    layout->addWidget(TbImprimir);

    // Competition lists.
    auto *lists = new QWidget(TbImprimir);
    auto *listsLayout = new QVBoxLayout(lists);
    auto *kinds = new QGroupBox(lists);
    auto *kindsLayout = new QVBoxLayout(kinds);
    OpComPenal = new QRadioButton(kinds);
    OpComPenal->setObjectName(QStringLiteral("OpCom5"));
    OpComPenal->setChecked(true);
    kindsLayout->addWidget(OpComPenal);
    listsLayout->addWidget(kinds);
    auto *form = new QFormLayout;
    CbOrdreCom = new QComboBox(lists);
    CbOrdreCom->setObjectName(QStringLiteral("CbOrdreCom"));
    SdFormatCom0 = new QComboBox(lists);
    SdFormatCom0->setObjectName(QStringLiteral("SdFormatCom0"));
    SdFormatCom2 = new QComboBox(lists);
    SdFormatCom2->setObjectName(QStringLiteral("SdFormatCom2"));
    SdFormatCom = new QComboBox(lists);
    SdFormatCom->setObjectName(QStringLiteral("SdFormatCom"));
    for (QComboBox *b : {CbOrdreCom, SdFormatCom0, SdFormatCom2, SdFormatCom})
        b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_lbOrdre = new QLabel(lists);
    m_lbFormat0 = new QLabel(lists);
    m_lbFormat2 = new QLabel(lists);
    m_lbFormat = new QLabel(lists);
    form->addRow(m_lbOrdre, CbOrdreCom);
    form->addRow(m_lbFormat0, SdFormatCom0);
    form->addRow(m_lbFormat2, SdFormatCom2);
    form->addRow(m_lbFormat, SdFormatCom);
    listsLayout->addLayout(form);
    listsLayout->addStretch();
    TbImprimir->addTab(lists, QString());

    // Printer.
    auto *printer = new QWidget(TbImprimir);
    auto *printerLayout = new QFormLayout(printer);
    CbImpresora = new QComboBox(printer);
    CbImpresora->setObjectName(QStringLiteral("CbImpresora"));
    m_lbImpresora = new QLabel(printer);
    printerLayout->addRow(m_lbImpresora, CbImpresora);
    ChFitxersSeparats = new QCheckBox(printer);
    ChFitxersSeparats->setObjectName(QStringLiteral("ChFitxersSeparats"));
    printerLayout->addRow(QString(), ChFitxersSeparats);
    ChCentrar = new QCheckBox(printer);
    ChCentrar->setObjectName(QStringLiteral("ChCentrar"));
    printerLayout->addRow(QString(), ChCentrar);
    TbImprimir->addTab(printer, QString());

    auto *bottom = new QHBoxLayout;
    m_lbCopia = new QLabel(this);
    TxCopia = new QLineEdit(QStringLiteral("1"), this);
    TxCopia->setObjectName(QStringLiteral("TxCopia"));
    TxCopia->setMaxLength(3);
    TxCopia->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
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
    connect(CbImpresora, &QComboBox::currentIndexChanged, this,
            [this] { ChFitxersSeparats->setEnabled(esPdf()); });
    connect(ChCentrar, &QCheckBox::toggled, this, [](bool on) {
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("CentrarDocument"),
                                on ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void Form19::Strings()
{
    setWindowTitle(senseAmpersand(m(6)));
    TbImprimir->setTabText(0, m(63));
    TbImprimir->setTabText(1, m(807));
    // "Llistat de penalitzacions equips"
    OpComPenal->setText(m(384) + QLatin1Char(' ') + m(376) + QLatin1Char(' ') + m(308).toLower() + QLatin1Char(' ')
                        + m(353).toLower());
    m_lbOrdre->setText(m(274) + QStringLiteral(" :"));
    m_lbFormat0->setText(etiquetaFormat(1045));
    m_lbFormat2->setText(etiquetaFormat(1047));
    m_lbFormat->setText(etiquetaFormat(147));
    m_lbImpresora->setText(m(809));
    m_lbCopia->setText(m(937));
    ChCentrar->setText(m(939));
    ChFitxersSeparats->setText(text(FitxersSeparats, st::Idioma));
    BtImprimir->setText(m(6));
    BtAnular->setText(m(94));
}

void Form19::omplirFormats(QComboBox *box, const QString &table, int classe, int none)
{
    box->clear();
    if (none)
        box->addItem(m(none), 0);
    int preferred = -1;
    try {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("format.mdb")),
                                                   common::connexioPrograma());
        const bool byClass = db.hasColumn(table, QStringLiteral("EsConsulta"));
        const QString sql = QStringLiteral("Select Id, Nom, Predeterminat from [%1] where Id > 0%2 order by Id, IdAuto")
                                .arg(table, byClass ? QStringLiteral(" and val(nz(EsConsulta, 0)) = ?") : QString());
        store::Query q = byClass ? db.query(sql, {classe}) : db.query(sql);
        QList<int> seen;
        while (q.next()) {
            const int id = static_cast<int>(q.number(0));
            if (seen.contains(id))
                continue;
            seen << id;
            box->addItem(QStringLiteral("%1 - %2").arg(id).arg(q.text(1)), id);
            if (preferred < 0 && q.number(2) != 0)
                preferred = box->count() - 1;
        }
    } catch (const store::StoreError &) {
    }
    box->setCurrentIndex(preferred >= 0 ? preferred : (box->count() > (none ? 1 : 0) ? (none ? 1 : 0) : 0));
}

void Form19::carregar()
{
    Strings();
    CbOrdreCom->clear();
    CbOrdreCom->addItem(m(595) + QLatin1Char(' ') + m(474).toLower());
    CbOrdreCom->addItem(m(117));
    const int classe = st::ModeConsulta == 1 ? 1 : 0;
    omplirFormats(SdFormatCom0, QStringLiteral("FormatCap"), classe, 1044);
    omplirFormats(SdFormatCom2, QStringLiteral("FormatPeu"), classe, 1046);
    omplirFormats(SdFormatCom, QStringLiteral("FormatLlistatPenal"), classe, 0);

    CbImpresora->clear();
    const QString stored = common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Impresora"));
    const QString current = stored.isEmpty() ? impressoraPredeterminada() : stored;
    int chosen = -1;
    for (const QString &name : impressoresInstallades()) {
        CbImpresora->addItem(name, name);
        if (name == current)
            chosen = CbImpresora->count() - 1;
    }
    CbImpresora->addItem(textFitxerPdf(st::Idioma), QString());
    CbImpresora->setCurrentIndex(chosen >= 0 ? chosen : CbImpresora->count() - 1);
    ChFitxersSeparats->setEnabled(esPdf());
    ChCentrar->setChecked(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("CentrarDocument"))
                          == QLatin1String("1"));
    TxCopia->setText(QStringLiteral("1"));
    TbImprimir->setCurrentIndex(0);
    // The boxes keep the width of their longest entry, so no format name is cut.
    for (QComboBox *b : {CbOrdreCom, SdFormatCom0, SdFormatCom2, SdFormatCom, CbImpresora})
        b->setMinimumWidth(b->sizeHint().width());
    adjustSize();
}

bool Form19::esPdf() const
{
    return CbImpresora->currentIndex() == CbImpresora->count() - 1;
}

ResultatImpressio Form19::BtImprimir_Click()
{
    ResultatImpressio result;
    result.estat = ResultatImpressio::ResPerImprimir;
    if (st::NomBaseDades.isEmpty() || !OpComPenal->isChecked()) {
        common::Dialogs::message(this, QMessageBox::Information, m(103), text(ResPerImprimir, st::Idioma));
        return result;
    }
    std::unique_ptr<Output> output;
    PdfOutput *pdf = nullptr;
    if (esPdf()) {
        const QString folder = QFileInfo(st::NomBaseDades).absolutePath();
        QString path = common::Dialogs::saveFile(this, textFitxerPdf(st::Idioma), folder, QStringLiteral("PDF|*.pdf"));
        if (path.isEmpty())
            return result;
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        auto out = std::make_unique<PdfOutput>(path, ChFitxersSeparats->isChecked());
        pdf = out.get();
        output = std::move(out);
    } else {
        output = std::make_unique<PrinterOutput>(CbImpresora->currentData().toString());
    }

    Dialeg d;
    d.tab = 1;
    d.opCom = 5;
    d.SdFormatCom = SdFormatCom->currentData().toInt();
    d.SdFormatCom0 = SdFormatCom0->currentData().toInt();
    d.SdFormatCom2 = SdFormatCom2->currentData().toInt();
    d.CbOrdreCom = CbOrdreCom->currentIndex();
    d.ChCentrar = ChCentrar->isChecked();
    d.TxCopia = TxCopia->text();
    d.idioma = st::Idioma;
    d.consulta = st::ModeConsulta == 1;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        store::Database formats = store::Database::open(common::Paths::programFile(QStringLiteral("format.mdb")),
                                                        common::connexioPrograma());
        store::Database dades = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        TreballImpressio job(formats, dades, d, *output);
        result = job.BtImprimir_Click();
    } catch (const store::StoreError &e) {
        result.estat = ResultatImpressio::ErrorDispositiu;
        result.error = e.description();
    }
    QGuiApplication::restoreOverrideCursor();
    TxCopia->setText(d.TxCopia);
    Q_UNUSED(pdf);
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

void mostrarImpressio(QWidget *parent)
{
    Form19 f(parent);
    f.carregar();
    f.exec();
}

}  // namespace printing::ui
