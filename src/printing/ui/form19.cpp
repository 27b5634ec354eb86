// The print dialog: its pick list, the frame with its four tabs, the registry list tab, the
// printer tab, the number boxes' keys, and opening it.
#include "printing/ui/form19.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/settings.h"
#include "common/ui/botons.h"
#include "common/ui/situar.h"
#include "printing/kinds.h"
#include "printing/ui/form19_detail.h"
#include "printing/ui/printeroutput.h"

namespace printing::ui {

namespace st = common::state;
using namespace form19_detail;

// ---------------------------------------------------------------------------------------------
// ImCate

ImCate::ImCate(QWidget *parent, const QString &caption, const QString &label, const QStringList &values)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImCate"));
    setWindowTitle(caption);
    // With the close button hint off, the user leaves through BtImSortir, BtImAnular or the Escape
    // key, which QDialog treats as a reject.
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
    // The selection button is as wide as the longer of its two captions.
    for (const QString &t : {seleccionarTotes(), capSeleccionada()}) {
        // The caption set last stays on the button, so capSeleccionada() has to come second in the
        // list: it is the caption the button was created with, and it goes with a list whose
        // entries all start checked.
        BtSelec->setText(t);
        common::ampladaBotons({BtSelec});
    }
    // The caption doubles as the button's state: the current text goes into commutarTotes with the
    // list, and the text that comes back becomes the next caption.
    connect(BtSelec, &QPushButton::clicked, this, [this] { BtSelec->setText(commutarTotes(LsImSeleccio, BtSelec->text())); });
    // Accepting or rejecting hides the list but keeps its widgets, so entrades() and capMarcada()
    // can still be read afterwards, until the object itself is destroyed.
    connect(BtImSortir, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtImAnular, &QPushButton::clicked, this, &QDialog::reject);
}

QList<EntradaLlista> ImCate::entrades() const
{
    return entradesDe(LsImSeleccio);
}

// True when no entry is checked. The scan stops at the first checked one, and an empty list also
// gives true.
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

// Builds the widgets with hardly any text; the captions and contents come from carregar(), which
// has to run before the dialog is shown. The four construir calls must keep this order: each
// page's position is the tab index tested elsewhere (0 rankings, 1 competition lists, 2 registry,
// 3 printer), and construirImpressora() connects format boxes and buttons that must already exist.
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
    // Addresses of the member pointers, so that the loop below can create the labels and store
    // them in the members. Both arrays must keep the same order, as each name is paired with its
    // label by index.
    QLabel **labels[] = {&LbCate, &LbClub, &LbNum, &LbMGim, &LbPorta, &LbMNota};
    const char *names[] = {"LbCate", "LbClub", "LbNum", "LbMGim", "LbPorta", "LbMNota"};
    for (int i = 0; i < 6; ++i) {
        *labels[i] = new QLabel(summary);
        (*labels[i])->setObjectName(QLatin1String(names[i]));
        // Fills three rows column by column: index 1 (LbClub) goes to row 1, column 0, and index 4
        // (LbPorta) to row 1, column 1.
        grid->addWidget(*labels[i], i % 3, i / 3);
    }
    layout->addWidget(summary);

    auto *bottom = new QHBoxLayout;
    m_lbCopia = new QLabel(this);
    TxCopia = new QLineEdit(QStringLiteral("1"), this);
    TxCopia->setObjectName(QStringLiteral("TxCopia"));
    // Two characters cap the number of copies at 99.
    TxCopia->setMaxLength(2);
    TxCopia->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    // The filter limits the keys, selects the text on entry and normalises the number on leaving;
    // see eventFilter().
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
    // Only a text that is exactly "0" is replaced, so "10" can be typed. textEdited reports the
    // user's edits and not setText(), so the replacement does not call this handler again.
    connect(TxCopia, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t == QLatin1String("0"))
            TxCopia->setText(QStringLiteral("1"));
    });
}

Form19::~Form19() = default;

// This page has no buttons for the report kind: the kind arrives in m_obertura.registre.tipus and
// is applied by OpGeneral_Click(). It also has a body format box alone, without header or footer
// boxes.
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
        // clicked comes from the user's clicks and not from setChecked(), so code that checks a
        // button must call OpSelec_Click() itself, as carregar() does.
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
    // The button pointer is passed by address because ambBotoFormat fills it in;
    // construirImpressora() uses BtFormatLlist afterwards.
    formats->addWidget(ambBotoFormat(SdFormatLlist, &BtFormatLlist, QStringLiteral("BtFormatLlist")), 1);
    layout->addLayout(formats);
    layout->addStretch();
    TbImprimir->addTab(page, QString());
}

// Turns a registry list number into its report kind (group 2 of the kinds) and refills the format
// box from that kind's table. A number without a kind returns early and leaves the three Tipus
// fields and the box as they were.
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

// Shows how many rows the report covers. Choice 0 counts the keys of the selected rows, so three
// keys end the label in " : 3"; choice 1 shows the row count the registry window passed, already
// as text.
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

    // activated is emitted when the user picks an entry, not when code fills the box or sets its
    // index, so loading the formats does not run desarFormat().
    for (QComboBox *b : {SdFormat, SdFormat0, SdFormat2, SdFormatCom, SdFormatCom0, SdFormatCom2, SdFormatLlist}) {
        b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        connect(b, &QComboBox::activated, this, [this, b] { desarFormat(b); });
    }
    // Just the body boxes get the key filter; the header and footer boxes keep their normal
    // keyboard handling.
    for (QComboBox *b : {SdFormat, SdFormatCom, SdFormatLlist})
        b->installEventFilter(this);
    // The numbers are the parts BtFormat_Click() expects: 0 body, 1 header, 2 footer. The same
    // part serves several tabs, because the click acts on the report kind on show.
    const std::pair<QToolButton *, int> botons[] = {{BtFormat, 0},    {BtFormat0, 1},    {BtFormat2, 2},
                                                    {BtFormatCom, 0}, {BtFormatCom0, 1}, {BtFormatCom2, 2},
                                                    {BtFormatLlist, 0}};
    for (const auto &[b, part] : botons) {
        // The hook is looked up once, here, so it has to be installed before the dialog is created
        // for these buttons to be enabled.
        b->setEnabled(bool(hooksFormats().mostrarFormats));
        // The init capture copies part into a variable of its own, since a structured binding
        // cannot be captured by name in C++17.
        connect(b, &QToolButton::clicked, this, [this, part = part] { BtFormat_Click(part); });
    }
    connect(CbImpresora, &QComboBox::currentIndexChanged, this, [this] { ChFitxersSeparats->setEnabled(esPdf()); });
    connect(BtPrede, &QPushButton::clicked, this, [this] {
        // The PDF entry is not a printer, so it is never stored as the default one.
        if (esPdf())
            return;
        common::Settings::write(Preferencies, QStringLiteral("Impresora"), CbImpresora->currentText());
        LbPrede->setText(CbImpresora->currentText());
    });
    // Written on the user's click; the setChecked() in carregar() does not emit clicked and so
    // does not write the setting back.
    connect(ChCentrar, &QCheckBox::clicked, this, [](bool on) {
        common::Settings::write(Preferencies, QStringLiteral("CentrarDocument"),
                                on ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

// Fills the printer box and picks the starting entry. The box holds the names in the order of
// m_impressores, so an index in that list is also an index in the box, and the PDF entry must stay
// last because esPdf() recognises it by position.
void Form19::carregarImpressores()
{
    CbImpresora->clear();
    m_impressores = impressoresInstallades();
    QString stored = common::Settings::read(Preferencies, QStringLiteral("Impresora"));
    // indexOf gives -1 for an empty setting as well as for a name that is not in the list.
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
    // The PDF entry carries an empty string as data, where a printer carries its name.
    CbImpresora->addItem(textFitxerPdf(st::Idioma), QString());
    LbPrede->setText(chosen >= 0 ? stored : QString());
    // Without a usable printer the PDF entry is chosen. With three printers installed it sits at
    // index 3, which is count() - 1.
    CbImpresora->setCurrentIndex(chosen >= 0 ? chosen : CbImpresora->count() - 1);
    // Needed although currentIndexChanged is connected. With a single printer, index 0 becomes
    // current while it is still the last entry, so esPdf() is true; adding the PDF entry then
    // leaves the index at 0 and no further signal corrects the check box.
    ChFitxersSeparats->setEnabled(esPdf());
}

// Tests the position and not the text, so it does not depend on the language. On an empty box both
// sides are -1 and the result is true.
bool Form19::esPdf() const
{
    return CbImpresora->currentIndex() == CbImpresora->count() - 1;
}

// Serves the two number boxes and the three body format boxes. Returning true drops a key before
// the widget sees it; whatever is not dropped goes on to QDialog.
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
    } else if (event->type() == QEvent::FocusOut) {
        // Called for whichever watched widget loses the focus; sortirNumero() ignores those that
        // are not number boxes.
        sortirNumero(watched);
    } else if (event->type() == QEvent::FocusIn && (watched == TxCopia || watched == TxTop)) {
        auto *edit = static_cast<QLineEdit *>(watched);
        // Queued so that it runs after the event in progress: a mouse click that gives the focus
        // also places the cursor, which would undo a selection made at once.
        QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void Form19::sortirNumero(QObject *box)
{
    // Leaving a number box writes its value back ("007" becomes 7, an empty box its default).
    if (box == TxCopia)
        TxCopia->setText(normalitzarCopies(TxCopia->text()));
    else if (box == TxTop)
        TxTop->setText(normalitzarTop(TxTop->text()));
}

// ActivationChange arrives both on gaining and on losing activation, hence the isActiveWindow()
// test. The summary is not refreshed while carregar() is still filling the dialog, nor on the
// registry tab.
void Form19::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_carregant
        && TbImprimir->currentIndex() != 2)
        PRESENTAROPCIONSALFORMULARI();
}

void Form19::setVisible(bool visible)
{
    // The summary each activation refreshes is filled before the window shows, so that it opens at
    // the size its texts need: a window manager activates it only once it is on screen.
    if (visible && !isVisible()) {
        if (!m_carregant && TbImprimir->currentIndex() != 2)
            PRESENTAROPCIONSALFORMULARI();
        // Must follow the refresh above, because the size depends on the label texts.
        common::ajustarAbansDeMostrar(this);
    }
    QDialog::setVisible(visible);
}

// Accepting, rejecting and closing all end here, so the Top N number is kept even when the user
// cancels. It is stored as it stands in the box, and carregar() normalises it when reading it
// back.
void Form19::done(int result)
{
    if (TbImprimir->currentIndex() == 0)
        common::Settings::write(Preferencies, QStringLiteral("TopGym"), TxTop->text());
    if (m_imCate) {
        // The pointer is cleared at once, so imCate() returns null from here on, while the object
        // itself goes when control returns to the event loop.
        m_imCate->deleteLater();
        m_imCate = nullptr;
    }
    QDialog::done(result);
}

void mostrarImpressio(QWidget *parent, const Obertura &obertura)
{
    // The dialog lives on the stack and exec() blocks until it closes. Its result is not needed,
    // since printing is started from inside by BtImprimir_Click().
    Form19 f(parent, obertura);
    f.carregar();
    f.exec();
}

}  // namespace printing::ui
