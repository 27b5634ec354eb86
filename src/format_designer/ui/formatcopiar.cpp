/*
 * Two dialogs that edit report formats held in a store. One copies ticked items out of a chosen
 * format into the format the session has open; the other shifts the start column or start line of
 * ticked rows by a distance, or proposes the shifts that centre the design on the page. Both show
 * their rows as a checkable list running parallel to a QList of records, so a tick at row i stands
 * for record i and the two must be filled in the same order. Each store access opens its own
 * handle, and failures are caught inside the dialog.
 */
#include <algorithm>
#include <cmath>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "format_designer/ui/finestres.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace format_designer::ui {

namespace st = common::state;

namespace {

// "&" after the first letter of a caption.
QString ambTecla(const QString &s)
{
    // Qt underlines the character after "&", so the second letter becomes the shortcut: "Abc"
    // turns into "A&bc" and answers to Alt+B. An empty caption is returned untouched, so no stray
    // "&" appears.
    return s.isEmpty() ? s : s.left(1) + QLatin1Char('&') + s.mid(1);
}

// Caption shown while the next click will clear the ticks. It also serves as state: commutar
// compares the button's text with it, so code that ticks the whole list should put this caption
// back too.
QString captionCap()
{
    return m(601) + QStringLiteral(" &") + m(602);
}

// Ticks all lines or none, as the caption of the button says, and turns the caption round.
void commutar(QListWidget *list, QPushButton *button)
{
    // The caption is the sole record of what the click does. With captionCap() showing, totes is
    // false, the lines are unticked and the other caption goes up; the next click finds a
    // different text and ticks them again.
    const bool totes = button->text() != captionCap();
    // Repainting is held back during the loop, so a long list is redrawn once and not after each
    // line.
    list->setUpdatesEnabled(false);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(totes ? Qt::Checked : Qt::Unchecked);
    list->setUpdatesEnabled(true);
    button->setText(totes ? captionCap() : QStringLiteral("&") + m(406) + QLatin1Char(' ') + m(600));
    // A current line is needed for Enter to work, since EnterMarca acts on currentItem(). An empty
    // list has no row 0 to select.
    if (list->count())
        list->setCurrentRow(0);
}

// Enter ticks or unticks the current line.
class EnterMarca : public QObject {
public:
    using QObject::QObject;

protected:
    // Runs before the list sees the event. Key_Return is the main key and Key_Enter the one on the
    // keypad, so both are tested.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *list = qobject_cast<QListWidget *>(o);
        if (list && e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            // Without a current line the key is passed on and behaves as usual in the dialog.
            if ((k == Qt::Key_Return || k == Qt::Key_Enter) && list->currentItem()) {
                QListWidgetItem *i = list->currentItem();
                i->setCheckState(i->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                // Returning true consumes the key. Otherwise it would travel up to the QDialog,
                // where Enter presses the default button.
                return true;
            }
        }
        return false;
    }
};

// Source tables by position in CbLlistat. The order must match textsCopia() entry for entry: index
// 14, for instance, is "FormatTiming" here and the Timing caption there. Slot 0 is the blank
// choice and has no table.
const char *const TaulesCopia[23] = {
    nullptr,              "FormatIndividual",   "FormatAparells",       "FormatEquips",        "FormatJutgesses",
    "FormatLlistatGim",   "FormatLlistatEquip", "FormatLlistatEntrena", "FormatLlistatJut",    "FormatLlistatGrup",
    "FormatLlistatPenal", "FormatLlistatPas",   "FormatLlistatPaper",   "FormatLlistatBaixes", "FormatTiming",
    "FormatGeneralGim",   "FormatGeneralEquip", "FormatGeneralJutges",  "FormatGeneralEntrena",
    "FormatGeneralCateGim", "FormatGeneralFed", "FormatGeneralCateJut", "FormatGeneralCateEnt"};

// Captions for CbLlistat, in the order of TaulesCopia. Adding or moving an entry means changing
// both lists and the upper bound of 22 in triarLlistat.
QStringList textsCopia()
{
    const QString sp = QStringLiteral(" ");
    // Word order and spacing depend on the language: language 3 swaps the two words of entry 1,
    // and language 1 joins m(383) straight to the following word where the others put a space.
    const bool angles = st::Idioma == 3;
    const QString d = st::Idioma == 1 ? m(383) : m(383) + sp;
    const QString competicio = m(63) + QStringLiteral(" : ");
    return {QString(),
            angles ? m(113) + sp + m(69) : m(69) + sp + m(113),
            m(69) + sp + m(354) + sp + m(278).toLower(),
            m(69) + sp + m(354) + sp + m(353).toLower(),
            m(585),
            competicio + m(130),
            competicio + m(353),
            competicio + m(270),
            competicio + m(194),
            competicio + m(305),
            competicio + m(741),
            competicio + m(754),
            competicio + m(586),
            competicio + m(817),
            m(63) + QStringLiteral(" : Timing"),
            m(384) + sp + m(376) + sp + m(130).toLower(),
            m(738),
            m(384) + sp + m(376) + sp + m(194).toLower(),
            m(384) + sp + d + m(270).toLower(),
            m(384) + sp + m(376) + sp + m(99).toLower() + sp + m(376) + sp + m(130).toLower(),
            m(384) + sp + m(376) + sp + m(409).toLower(),
            m(384) + sp + m(376) + sp + m(99).toLower() + sp + m(376) + sp + m(194).toLower(),
            m(384) + sp + m(376) + sp + m(99).toLower() + sp + d + m(270).toLower()};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Copy

FormatCopiar::FormatCopiar(Sessio &sessio, QWidget *parent) : QDialog(parent), m_s(sessio)
{
    // Builds the widgets and leaves the blank list type selected. Nothing is read from the store
    // until the user picks a type.
    setObjectName(QStringLiteral("FormatCopiar"));
    setWindowTitle(m(623) + QStringLiteral(" - ") + m(149));
    auto *layout = new QGridLayout(this);
    CbLlistat = new QComboBox(this);
    CbLlistat->setObjectName(QStringLiteral("CbLlistat"));
    CbLlistat->addItems(textsCopia());
    CbFormat = new QComboBox(this);
    CbFormat->setObjectName(QStringLiteral("CbFormat"));
    LsImSeleccio = new QListWidget(this);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    // The filter is parented to the list it watches, so it is destroyed with it and needs no
    // pointer kept here.
    LsImSeleccio->installEventFilter(new EnterMarca(LsImSeleccio));
    BtSelec = new QPushButton(captionCap(), this);
    BtSelec->setObjectName(QStringLiteral("BtSelec"));
    BtAcord = new QPushButton(m(72), this);
    BtAcord->setObjectName(QStringLiteral("BtAcord"));
    BtAnular = new QPushButton(m(94), this);
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    auto *lbLlistat = new QLabel(m(149), this);
    lbLlistat->setBuddy(CbLlistat);
    auto *lbFormat = new QLabel(m(623), this);
    lbFormat->setBuddy(CbFormat);
    auto *lbSelec = new QLabel(ambTecla(m(406)), this);
    lbSelec->setBuddy(LsImSeleccio);
    layout->addWidget(lbLlistat, 0, 0);
    layout->addWidget(CbLlistat, 0, 1, 1, 2);
    layout->addWidget(lbFormat, 1, 0);
    layout->addWidget(CbFormat, 1, 1, 1, 2);
    layout->addWidget(lbSelec, 2, 0);
    layout->addWidget(BtSelec, 2, 2);
    layout->addWidget(LsImSeleccio, 3, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtAcord);
    buttons->addWidget(BtAnular);
    layout->addLayout(buttons, 4, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
    // activated fires for choices made by the user, not for setCurrentIndex, so the slots can set
    // the index themselves without calling themselves again.
    connect(CbLlistat, &QComboBox::activated, this, &FormatCopiar::triarLlistat);
    connect(CbFormat, &QComboBox::activated, this, &FormatCopiar::triarFormat);
    connect(BtSelec, &QPushButton::clicked, this, &FormatCopiar::commutarTots);
    connect(BtAcord, &QPushButton::clicked, this, [this] { aplicar(); });
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::reject);
    CbLlistat->setCurrentIndex(0);
    resize(520, 440);
}

// First step of the choice: maps the list type to its table, offers the formats found there, then
// hands over to triarFormat for the items. Setting the index first keeps the combo in step when
// the method is called directly.
void FormatCopiar::triarLlistat(int index)
{
    CbLlistat->setCurrentIndex(index);
    // Row 0 has no table and 22 is the last index of TaulesCopia. Emptying the item list here also
    // makes aplicar copy nothing.
    if (index <= 0 || index > 22) {
        CbFormat->clear();
        LsImSeleccio->clear();
        m_origen.clear();
        return;
    }
    const QString table = QLatin1String(TaulesCopia[index]);
    QList<QVariantList> rows;
    try {
        store::Database db = obrirFormats();
        // A format can span many rows, one for each item, so grouping by id and nom lists it once.
        rows = db.rows(QStringLiteral("select id,nom from ") + taulaDisseny(table) +
                       QStringLiteral("  group by id,nom order by id,nom;"));
    } catch (const store::StoreError &) {
    }
    m_origen = table;
    if (rows.isEmpty())
        return;
    CbFormat->clear();
    // Blank first entry, so no format is taken by default. Its data is -1, while the real entries
    // carry the format's id.
    CbFormat->addItem(QStringLiteral(" "), -1);
    for (const QVariantList &r : rows)
        CbFormat->addItem(QLatin1Char(' ') + r.value(0).toString() + QStringLiteral("  ") + r.value(1).toString(),
                          r.value(0).toInt());
    CbFormat->setCurrentIndex(0);
    // Changing the index from code does not emit activated, so the call is made by hand to drop
    // the items of the format shown before.
    triarFormat(0);
    CbFormat->setFocus();
}

// Second step: loads the items of the chosen format, ticked from the start. List and m_items are
// emptied first, so the blank entry or a failed read leaves both empty.
void FormatCopiar::triarFormat(int index)
{
    CbFormat->setCurrentIndex(index);
    LsImSeleccio->clear();
    m_items.clear();
    m_numero = CbFormat->itemData(index).toInt();
    if (index <= 0 || m_origen.isEmpty())
        return;
    try {
        store::Database db = obrirFormats();
        m_items = itemsOrigen(db, m_origen, m_numero);
    } catch (const store::StoreError &) {
    }
    for (const ItemOrigen &i : m_items) {
        // Passing the list as parent appends the item and gives the list ownership. Rows therefore
        // follow the order of m_items, which aplicar relies on.
        auto *item = new QListWidgetItem(i.titol, LsImSeleccio);
        item->setCheckState(Qt::Checked);
    }
    if (LsImSeleccio->count())
        LsImSeleccio->setCurrentRow(0);
    // The lines have just been ticked, so the button must offer to clear them, whatever it said
    // for the previous format.
    BtSelec->setText(captionCap());
    LsImSeleccio->setFocus();
}

void FormatCopiar::commutarTots()
{
    commutar(LsImSeleccio, BtSelec);
}

// Copies the ticked items into the session's format and returns the count reported by copiarItems.
// The result is 0 when the list is empty or the store fails; in each case the dialog closes as
// accepted.
int FormatCopiar::aplicar()
{
    int added = 0;
    if (LsImSeleccio->count() > 0) {
        QList<qint64> triats;
        // Translates ticked rows into record ids by position; the second bound keeps the index
        // inside m_items.
        for (int i = 0; i < LsImSeleccio->count() && i < m_items.size(); ++i)
            if (LsImSeleccio->item(i)->checkState() == Qt::Checked)
                triats << m_items[i].idAuto;
        try {
            store::Database db = obrirFormats();
            added = copiarItems(db, m_origen, m_numero, triats, m_s.tipusFormat, m_s.id, m_s.nom);
        } catch (const store::StoreError &e) {
            common::Dialogs::message(this, QMessageBox::Critical, windowTitle(), common::causaError(e));
        }
    }
    accept();
    return added;
}

// ---------------------------------------------------------------------------------------------
// Align

FormatAliniar::FormatAliniar(Sessio &sessio, QWidget *parent) : QDialog(parent), m_s(sessio)
{
    // Builds the dialog, then fills the list from the edited table. The table name is taken once
    // here, so later moves go to the same table the rows were read from.
    setObjectName(QStringLiteral("FormatAliniar"));
    setWindowTitle(m(631));
    m_taula = m_s.taulaEditada();
    auto *layout = new QGridLayout(this);
    auto *frDades = new QGroupBox(m(410) + QLatin1Char(' ') + m(631) + QStringLiteral(" :"), this);
    auto *dades = new QGridLayout(frDades);
    OpFila[0] = new QRadioButton(ambTecla(m(396)), frDades);
    OpFila[1] = new QRadioButton(QStringLiteral("&") + m(625), frDades);
    const QString restar = m(632);
    OpSum[0] = new QRadioButton(ambTecla(m(510)), frDades);
    // The shortcut goes on the last letter here, "Abc" becoming "Ab&c", unlike the first option of
    // the pair, which uses its second letter.
    OpSum[1] = new QRadioButton(restar.left(restar.size() - 1) + QLatin1Char('&') + restar.right(1), frDades);
    // Radio buttons exclude each other among siblings of one parent. The layouts of g1 and g2
    // reparent each pair to its own widget, so axis and sign are chosen independently; with one
    // shared parent, checking OpSum[0] would uncheck OpFila[0].
    auto *g1 = new QWidget(frDades);
    auto *l1 = new QVBoxLayout(g1);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addWidget(OpFila[0]);
    l1->addWidget(OpFila[1]);
    auto *g2 = new QWidget(frDades);
    auto *l2 = new QVBoxLayout(g2);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->addWidget(OpSum[0]);
    l2->addWidget(OpSum[1]);
    OpFila[0]->setChecked(true);
    OpSum[0]->setChecked(true);
    TxLinI = new QLineEdit(unDecimal(0), frDades);
    TxLinI->setObjectName(QStringLiteral("TxLinI"));
    prepararCaixaNombre(TxLinI);
    dades->addWidget(g1, 0, 0);
    dades->addWidget(g2, 0, 1);
    dades->addWidget(TxLinI, 0, 2);
    dades->addWidget(new QLabel(QStringLiteral("m.m"), frDades), 0, 3);
    layout->addWidget(frDades, 0, 0, 1, 3);
    LsImSeleccio = new QListWidget(this);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    LsImSeleccio->installEventFilter(new EnterMarca(LsImSeleccio));
    BtSelec = new QPushButton(captionCap(), this);
    BtSelec->setObjectName(QStringLiteral("BtSelec"));
    auto *lbSelec = new QLabel(ambTecla(m(406)), this);
    lbSelec->setBuddy(LsImSeleccio);
    layout->addWidget(lbSelec, 1, 0);
    layout->addWidget(BtSelec, 1, 2);
    layout->addWidget(LsImSeleccio, 2, 0, 1, 3);
    BtCentrar = new QPushButton(m(939), this);
    BtCentrar->setObjectName(QStringLiteral("BtCentrar"));
    // Centring is offered on editor tab 0 alone; centrar repeats the test because it can also be
    // called directly.
    BtCentrar->setEnabled(m_s.tabEditor == 0);
    BtAcord = new QPushButton(m(72), this);
    BtAcord->setObjectName(QStringLiteral("BtAcord"));
    BtAcord->setEnabled(false);
    BtAnular = new QPushButton(m(94), this);
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtCentrar);
    buttons->addStretch();
    buttons->addWidget(BtAcord);
    buttons->addWidget(BtAnular);
    layout->addLayout(buttons, 3, 0, 1, 3);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    // The amount must be above zero, as the direction comes from OpSum. Writing to the box from
    // code passes through here too, so resetting it to 0 disables the button again.
    connect(TxLinI, &QLineEdit::textChanged, this, [this](const QString &t) {
        BtAcord->setEnabled(!t.trimmed().isEmpty() && llegirNombre(t) > 0);
    });
    connect(BtSelec, &QPushButton::clicked, this, [this] { commutar(LsImSeleccio, BtSelec); });
    connect(BtAcord, &QPushButton::clicked, this, &FormatAliniar::aplicar);
    connect(BtCentrar, &QPushButton::clicked, this, [this] { centrar(); });
    // Closes with accept because each move is already in the store by then; there is nothing left
    // to discard.
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::accept);

    try {
        store::Database db = obrirFormats();
        // If the read fails, m_files stays empty and the dialog opens with an empty list.
        m_files = filesAlinear(db, m_taula, m_s.id);
    } catch (const store::StoreError &) {
    }
    for (const FilaAlinear &f : m_files) {
        auto *item = new QListWidgetItem(f.configuracio() ? m(624).toUpper() : f.titol, LsImSeleccio);
        item->setCheckState(Qt::Checked);
    }
    if (LsImSeleccio->count())
        LsImSeleccio->setCurrentRow(0);
    resize(480, 460);
}

// Moves the ticked rows by the amount in the box and keeps the dialog open for another move. Also
// called by centrar, which sets the radio buttons and the box beforehand, so its input is always
// read from the widgets.
void FormatAliniar::aplicar()
{
    const double amount = llegirNombre(TxLinI->text());
    if (amount > 0) {
        QList<qint64> files;
        for (int i = 0; i < LsImSeleccio->count() && i < m_files.size(); ++i)
            if (LsImSeleccio->item(i)->checkState() == Qt::Checked)
                files << m_files[i].idAuto;
        // OpFila[0] shifts columnaInicial, OpFila[1] liniaInicial. With 2.5 typed, the column
        // chosen and OpSum[1] checked, signed_ is -2.5 and a start column of 12 becomes 9.5.
        const bool columna = OpFila[0]->isChecked();
        const double signed_ = OpSum[0]->isChecked() ? amount : -amount;
        try {
            store::Database db = obrirFormats();
            moureFiles(db, m_taula, files, columna, signed_);
            // The copies in memory follow only after moureFiles has returned; if it throws, they
            // keep their old values. Keeping them current lets successive moves add up.
            for (int i = 0; i < m_files.size(); ++i) {
                if (!files.contains(m_files[i].idAuto))
                    continue;
                (columna ? m_files[i].columnaInicial : m_files[i].liniaInicial) += signed_;
                // The configuration row's position is also shown in the editor's own boxes, so
                // they are refreshed with the new values. Either pointer may be null, and then the
                // step is skipped.
                if (m_files[i].configuracio() && m_s.txLinI && m_s.txColI) {
                    m_s.txLinI->setText(unDecimal(m_files[i].liniaInicial));
                    m_s.txColI->setText(unDecimal(m_files[i].columnaInicial));
                }
            }
        } catch (const store::StoreError &e) {
            common::Dialogs::message(this, QMessageBox::Critical, windowTitle(), common::causaError(e));
        }
    }
    TxLinI->setText(unDecimal(0));
    BtAnular->setFocus();
}

// Works out the shifts that centre the design on a page of the given size in millimetres, and
// offers each axis as a separate question. A width or height of zero or less means the page size
// is to be found here.
void FormatAliniar::centrar(double amplada, double alcada)
{
    if (m_s.tabEditor != 0)
        return;
    if (amplada <= 0 || alcada <= 0) {
        // The printable page of the default printer in the format's orientation; without a printer,
        // an A4 page with margins of 5 millimetres.
        const bool vertical = m_s.posicio.startsWith(QLatin1Char('V'));
        QSizeF size;
        if (hooks().paginaImpressora)
            size = hooks().paginaImpressora(vertical);
        // Covers both a missing hook and one that returns no usable size. A4 less 5 mm on each
        // side gives 200 x 287 upright, or 287 x 200 in landscape.
        if (size.isEmpty()) {
            const QPageLayout page(QPageSize(QPageSize::A4), vertical ? QPageLayout::Portrait : QPageLayout::Landscape,
                                   QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
            size = page.paintRect(QPageLayout::Millimeter).size();
        }
        amplada = size.width();
        alcada = size.height();
    }
    QList<FilaAlinear> files;
    try {
        store::Database db = obrirFormats();
        // Positions are read afresh from the store, so the calculation starts from what is saved
        // there. On failure the method leaves before touching the ticks.
        files = filesAlinear(db, m_s.tipusFormat, m_s.id);
    } catch (const store::StoreError &) {
        return;
    }
    // Centring shifts the design as a whole, and aplicar moves ticked rows, so each line is ticked
    // first.
    for (int i = 0; i < LsImSeleccio->count(); ++i)
        LsImSeleccio->item(i)->setCheckState(Qt::Checked);
    const Centratge c = calcularCentratge(files, amplada, alcada);
    // Turns a signed offset into widget settings and asks before applying. For -2.5 horizontally
    // it checks OpFila[0] and OpSum[1], writes 2.5 in the box, and on OK aplicar subtracts it from
    // the start columns. A zero offset asks nothing.
    const auto proposar = [this](double f, bool horitzontal) {
        if (f == 0)
            return;
        OpFila[horitzontal ? 0 : 1]->setChecked(true);
        OpSum[f > 0 ? 0 : 1]->setChecked(true);
        // As few digits as the amount needs: 10 reads "10", a half millimetre "2.5".
        TxLinI->setText(QLocale().toString(std::abs(f), 'f', QLocale::FloatingPointShortest));
        const int direccio = horitzontal ? (f > 0 ? 641 : 640) : (f > 0 ? 943 : 942);
        const QString text = m(horitzontal ? 940 : 941).toUpper() + QStringLiteral("\t\n") + m(f > 0 ? 510 : 632) +
                             QStringLiteral(" : ") + TxLinI->text() + QStringLiteral(" m.m  (") + m(direccio) +
                             QLatin1Char(')');
        // Cancel is the default button, so a stray Enter moves nothing. Declining puts the box
        // back to 0, which also disables BtAcord.
        if (common::Dialogs::message(this, QMessageBox::Question, windowTitle(), text,
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok)
            aplicar();
        else
            TxLinI->setText(QStringLiteral("0"));
    };
    // Both offsets were computed beforehand, and a column shift leaves the lines alone, so the
    // vertical proposal holds whether or not the horizontal one was accepted.
    proposar(c.horitzontal, true);
    proposar(c.vertical, false);
    BtAnular->setFocus();
}

}  // namespace format_designer::ui
