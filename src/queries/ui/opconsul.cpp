/*
 * Runs the dialog that edits a points query's options and a second dialog, opened from it, that
 * edits reference D marks by category. The options live in the widgets: opcions() reads them into
 * an OpcionsConsulta, aplicar() writes such a value back, and the hidden TxNum holds how many
 * competitions count, switching the mark modes on or off as it changes. Showing goes through
 * mostrar(), because activar() first rebuilds the number list and takes the snapshot that
 * cancelling restores. The marks dialog has no such snapshot: an edited cell is checked, written
 * to General.mdb and then kept in m_files, or put back as it was.
 */
#include "queries/ui/opconsul.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/editorsoberts.h"
#include "common/ui/situar.h"
#include "common/ui/botons.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace queries {

namespace st = common::state;

namespace {

// Keys in a reference D cell: Backspace and Esc pass; digits, the point and the comma pass while the
// cell holds fewer than three characters and are dropped once it holds three; any other key beeps
// and is dropped.
class FiltreReferencia : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *e = qobject_cast<QLineEdit *>(watched);
        if (!e || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *k = static_cast<QKeyEvent *>(event);
        const QString text = k->text();
        // Keys without text, such as the arrows, pass too, as do Enter and Tab, which the delegate
        // needs to close the editor.
        if (text.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape ||
            k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab)
            return QObject::eventFilter(watched, event);
        const QChar c = text.at(0);
        // Returning true drops the key. Selected characters are not counted, since typing replaces
        // them: with "1.2" fully selected the sum is 3 - 3 = 0 and the digit goes in.
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(','))
            return e->text().size() - e->selectedText().size() >= 3;
        QApplication::beep();
        return true;
    }
};

// A reference D cell takes up to three digits or points; a typed comma becomes a point.
class DelegatReferencia : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Starts from the standard editor and adds the limits only if that is a line edit. The filter,
    // the validator and the connection belong to the editor and go with it when the cell closes.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->installEventFilter(new FiltreReferencia(e));
            // The validator also covers pasted text, which the key filter does not see. It must
            // admit the comma, because the change to a point comes after the text is accepted.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,3}")), e));
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
                if (t.contains(QLatin1Char(','))) {
                    // setText() moves the cursor to the end, so the position is saved and put
                    // back; one character replaces another, so it still fits. textEdited is not
                    // emitted by setText(), so this does not call itself.
                    const int pos = e->cursorPosition();
                    e->setText(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
                    e->setCursorPosition(pos);
                }
            });
        }
        return w;
    }
};

QFrame *linia(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Removes every occurrence of c, not one alone: "&Op&t" gives "Opt". Used to clear the mnemonic
// marks from captions that become window titles.
QString sensePrimer(const QString &t, QChar c)
{
    QString r = t;
    r.remove(c);
    return r;
}

}  // namespace

OpConsul::OpConsul(QWidget *parent, std::function<int()> nombreCompeticions)
    : QDialog(parent), m_nombre(std::move(nombreCompeticions))
{
    setObjectName(QStringLiteral("OpConsul"));
    // The title bar gets no close button, so the mouse leaves through BtAcord or BtAnular.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(this);
    ChPunts = new QCheckBox(this);
    ChPuntsCate = new QCheckBox(this);
    ChPuntsApa = new QCheckBox(this);
    for (QCheckBox *c : {ChPunts, ChPuntsCate, ChPuntsApa}) {
        c->setChecked(true);
        v->addWidget(c);
    }
    v->addWidget(linia(this));
    auto *h = new QHBoxLayout;
    LbSel = new QLabel(this);
    LsTxNum = new QComboBox(this);
    LbSel2 = new QLabel(this);
    // TxNum is never shown. It keeps the chosen number as text, apart from LsTxNum, whose items
    // are cleared and refilled on each activar().
    TxNum = new QLineEdit(this);
    TxNum->setMaxLength(5);
    TxNum->hide();
    h->addWidget(LbSel);
    h->addWidget(LsTxNum);
    h->addWidget(LbSel2);
    h->addStretch();
    v->addLayout(h);
    // The ids 0 to 3 given here are what opcions() stores in opNotes and what aplicar() uses as
    // array index, so their order must not change.
    m_grupNotes = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        OpNotesPunts[i] = new QRadioButton(this);
        OpNotesPunts[i]->setEnabled(false);
        m_grupNotes->addButton(OpNotesPunts[i], i);
        v->addWidget(OpNotesPunts[i]);
    }
    OpNotesPunts[0]->setChecked(true);
    ChExclou = new QCheckBox(this);
    ChExclou->setEnabled(false);
    ChValor = new QCheckBox(this);
    ChValor->setChecked(true);
    ChDesempat = new QCheckBox(this);
    v->addWidget(ChExclou);
    v->addWidget(ChValor);
    v->addWidget(ChDesempat);
    v->addWidget(linia(this));
    ChDuplicar = new QCheckBox(this);
    ChMarcar = new QCheckBox(this);
    v->addWidget(ChDuplicar);
    v->addWidget(ChMarcar);
    // A group of its own keeps this pair independent of the mark modes; radio buttons with the
    // same parent and no group would exclude each other.
    m_grupEquips = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        OpEquips[i] = new QRadioButton(this);
        m_grupEquips->addButton(OpEquips[i], i);
        v->addWidget(OpEquips[i]);
    }
    OpEquips[0]->setChecked(true);
    v->addWidget(linia(this));
    auto *hp = new QHBoxLayout;
    ChPercent = new QCheckBox(this);
    ChPercent->setChecked(true);
    BtPercent = new QPushButton(this);
    hp->addWidget(ChPercent, 1);
    hp->addWidget(BtPercent);
    v->addLayout(hp);
    ChPerMillor = new QCheckBox(this);
    ChPerMillor->setChecked(true);
    v->addWidget(ChPerMillor);
    // Takes the member pointers by reference so that it can fill them. The event filter installed
    // here is what gives both percentage boxes their key and focus rules.
    auto fila = [&](QLineEdit *&box, QLabel *&label, const QString &valor) {
        auto *l = new QHBoxLayout;
        box = new QLineEdit(valor, this);
        box->setMaximumWidth(60);
        box->setAlignment(Qt::AlignCenter);
        box->installEventFilter(this);
        label = new QLabel(this);
        l->addWidget(box);
        l->addWidget(label, 1);
        v->addLayout(l);
    };
    fila(TxPerMin, LbPerMin, QStringLiteral("79%"));
    fila(TxPerMax, LbPerMax, QStringLiteral("99%"));
    auto *ls = new QHBoxLayout;
    // The top band has a label instead of a box because its start is worked out from TxPerMax in
    // llegendes().
    LbSup = new QLabel(this);
    LbSup->setMinimumWidth(60);
    LbSup->setAlignment(Qt::AlignCenter);
    LbMes = new QLabel(this);
    ls->addWidget(LbSup);
    ls->addWidget(LbMes, 1);
    v->addLayout(ls);
    v->addWidget(linia(this));
    auto *hb = new QHBoxLayout;
    hb->addStretch();
    BtAcord = new QPushButton(this);
    BtAnular = new QPushButton(this);
    hb->addWidget(BtAcord);
    hb->addWidget(BtAnular);
    v->addLayout(hb);
    BtAcord->setDefault(true);

    // clicked comes from the user, not from setChecked(), so setPunts() has to repeat this
    // enabling when options are applied from code.
    connect(ChPunts, &QCheckBox::clicked, this, [this] {
        ChPuntsCate->setEnabled(ChPunts->isChecked());
        ChPuntsApa->setEnabled(ChPunts->isChecked());
    });
    // Same rule as above: aplicar() sets these three enabled states itself.
    connect(ChPercent, &QCheckBox::clicked, this, [this] {
        TxPerMin->setEnabled(ChPercent->isChecked());
        TxPerMax->setEnabled(ChPercent->isChecked());
        BtPercent->setEnabled(ChPercent->isChecked());
    });
    // textChanged also fires when code sets the text, so each real change of the number reaches
    // canviTxNum().
    connect(TxNum, &QLineEdit::textChanged, this, [this] { canviTxNum(); });
    // activated is emitted for a user's choice and not for setCurrentIndex(), which is why
    // activar() calls clicLsTxNum() by hand.
    connect(LsTxNum, qOverload<int>(&QComboBox::activated), this, [this] { clicLsTxNum(); });
    connect(BtAcord, &QPushButton::clicked, this, [this] { BtAcord_Click(); });
    connect(BtAnular, &QPushButton::clicked, this, [this] { BtAnular_Click(); });
    connect(BtPercent, &QPushButton::clicked, this, [this] {
        OpConCate d(this, BtPercent->text());
        d.exec();
    });

    // The tie-break choice: the open query's, else the one last used for queries.
    if (st::ModeConsulta != 0 && !st::NomBaseDades.isEmpty())
        ChDesempat->setChecked(st::OpcioDesempat != 0);
    else
        ChDesempat->setChecked(common::Settings::readInt(QStringLiteral("Preferencies"), QStringLiteral("DesferEmpatsConsul")) != 0);
    // Strings() leaves out ChExclou and the percentage captions, as they contain current values;
    // canviTxNum() and llegendes() complete them.
    Strings();
    canviTxNum();
    common::ampladaBotons(this);
    llegendes();
}

void OpConsul::Strings()
{
    setWindowTitle(sensePrimer(common::Missatge(22), QLatin1Char('&')));
    ChPunts->setText(common::Missatge(157));
    ChPuntsCate->setText(common::Missatge(158));
    ChPuntsApa->setText(common::Missatge(159));
    LbSel->setText(common::Missatge(406) + QLatin1Char(' ') + common::Missatge(388).toLower());
    LbSel2->setText(common::Missatge(487).toLower() + QLatin1Char(' ') + common::Missatge(488));
    // Same order as the button ids, so caption i belongs to mode i.
    static const int Notes[4] = {494, 495, 1041, 1042};
    for (int i = 0; i < 4; ++i)
        OpNotesPunts[i]->setText(common::Missatge(Notes[i]));
    ChValor->setText(common::Missatge(497));
    ChDesempat->setText(common::Missatge(1026) + QStringLiteral(" (") + common::Missatge(1027) + QLatin1Char(')'));
    ChDuplicar->setText(common::Missatge(819));
    ChMarcar->setText(common::Missatge(820));
    OpEquips[0]->setText(common::Missatge(406) + QLatin1Char(' ') + common::Missatge(353) + QStringLiteral(" (A,B,C...)"));
    OpEquips[1]->setText(common::Missatge(406) + QLatin1Char(' ') + common::Missatge(949) + QStringLiteral(" / ") +
                         common::Missatge(950));
    ChPercent->setText(common::Missatge(951));
    BtPercent->setText(common::Missatge(955));
    ChPerMillor->setText(common::Missatge(956));
    BtAcord->setText(common::Missatge(70));
    BtAnular->setText(common::Missatge(71));
}

// Reads the widgets as they stand, disabled ones included, so a ticked box that is greyed out
// still counts as ticked. activar() uses the result as its snapshot.
OpcionsConsulta OpConsul::opcions() const
{
    OpcionsConsulta o;
    o.punts = ChPunts->isChecked();
    o.puntsCate = ChPuntsCate->isChecked();
    o.puntsApa = ChPuntsApa->isChecked();
    o.txNum = TxNum->text();
    o.opNotes = m_grupNotes->checkedId();
    o.exclou = ChExclou->isChecked();
    o.valor = ChValor->isChecked();
    o.desempat = ChDesempat->isChecked();
    o.duplicar = ChDuplicar->isChecked();
    o.marcar = ChMarcar->isChecked();
    o.equipsClub = OpEquips[0]->isChecked();
    o.percent = ChPercent->isChecked();
    o.perMillor = ChPerMillor->isChecked();
    o.perMin = TxPerMin->text();
    o.perMax = TxPerMax->text();
    return o;
}

// Writes saved options into the widgets. The number goes in before the mode, because setTxNum()
// runs canviTxNum(), which may disable mode buttons. LsTxNum is left alone here and catches up in
// the next activar().
void OpConsul::aplicar(const OpcionsConsulta &o)
{
    setPunts(o.punts);
    ChPuntsCate->setChecked(o.puntsCate);
    ChPuntsApa->setChecked(o.puntsApa);
    setTxNum(o.txNum);
    // The range check protects the array index; with any other value the current mode stays. The
    // button is enabled as well, even if canviTxNum() has just disabled it.
    if (o.opNotes >= 0 && o.opNotes <= 3) {
        OpNotesPunts[o.opNotes]->setEnabled(true);
        OpNotesPunts[o.opNotes]->setChecked(true);
    }
    ChExclou->setChecked(o.exclou);
    ChValor->setChecked(o.valor);
    ChDesempat->setChecked(o.desempat);
    ChDuplicar->setChecked(o.duplicar);
    ChMarcar->setChecked(o.marcar);
    OpEquips[o.equipsClub ? 0 : 1]->setChecked(true);
    ChPercent->setChecked(o.percent);
    TxPerMin->setEnabled(o.percent);
    TxPerMax->setEnabled(o.percent);
    BtPercent->setEnabled(o.percent);
    ChPerMillor->setChecked(o.perMillor);
    TxPerMin->setText(o.perMin);
    TxPerMax->setText(o.perMax);
    // Comes last because the captions are built from the two texts set just above.
    llegendes();
}

void OpConsul::setPunts(bool punts)
{
    ChPunts->setChecked(punts);
    ChPuntsCate->setEnabled(punts);
    ChPuntsApa->setEnabled(punts);
}

// Setting an equal text emits no textChanged, so canviTxNum() is called directly in that case: the
// number of competitions may have changed although the text has not.
void OpConsul::setTxNum(const QString &text)
{
    if (TxNum->text() == text)
        canviTxNum();
    else
        TxNum->setText(text);
}

QString OpConsul::txNum() const
{
    return TxNum->text();
}

// Disables modes 1 and 3 without changing which one is checked. A later canviTxNum() with a number
// different from the competition count enables them again, so call this after setting the number.
void OpConsul::desactivarModesAparell()
{
    OpNotesPunts[1]->setEnabled(false);
    OpNotesPunts[3]->setEnabled(false);
}

// Compares the chosen number with the competition count, taken as 0 if no counting function was
// given. With 5 competitions, "3" enables the four modes and ChExclou; "5" leaves modes 0 and 2,
// as no competition is left over to exclude; an empty text disables them all. The checked mode is
// not touched here.
void OpConsul::canviTxNum()
{
    const QString t = TxNum->text();
    const int n = m_nombre ? m_nombre() : 0;
    if (!t.isEmpty() && int(common::Settings::leadingNumber(t)) != n) {
        ChExclou->setEnabled(true);
        for (QRadioButton *b : OpNotesPunts)
            b->setEnabled(true);
    } else if (!t.isEmpty()) {
        OpNotesPunts[0]->setEnabled(true);
        OpNotesPunts[2]->setEnabled(true);
        OpNotesPunts[1]->setEnabled(false);
        OpNotesPunts[3]->setEnabled(false);
        ChExclou->setEnabled(false);
    } else {
        for (QRadioButton *b : OpNotesPunts)
            b->setEnabled(false);
        ChExclou->setEnabled(false);
    }
    ChExclou->setText(common::Missatge(496) + QLatin1Char(' ') + t + QStringLiteral("  ") + common::Missatge(479));
}

void OpConsul::clicLsTxNum()
{
    // While activar() fills the list, a call must not overwrite TxNum with a half-built selection.
    if (m_omplint)
        return;
    // If the text changes, canviTxNum() runs inside this call, so the buttons below already have
    // their new enabled state when they are given the focus.
    TxNum->setText(LsTxNum->currentText());
    const QString t = TxNum->text();
    const int n = m_nombre ? m_nombre() : 0;
    if (t.isEmpty()) {
        ChValor->setFocus();
    } else if (int(common::Settings::leadingNumber(t)) != n) {
        if (QAbstractButton *b = m_grupNotes->checkedButton())
            b->setFocus();
    } else {
        // Every competition counts: a per-apparatus mode becomes the final-mark mode of its kind.
        const int actual = m_grupNotes->checkedId();
        // Mode 3 becomes 2 and mode 1 becomes 0; modes 0 and 2 stay as they are.
        QRadioButton *b = (actual == 2 || actual == 3) ? OpNotesPunts[2] : OpNotesPunts[0];
        b->setChecked(true);
        b->setFocus();
    }
}

// Prepares the dialog for showing: refills the number list from the current competition count,
// settles TxNum, then takes the snapshot. With no competitions the list is disabled and TxNum
// keeps its text.
void OpConsul::activar()
{
    m_omplint = true;
    LsTxNum->clear();
    const int n = m_nombre ? m_nombre() : 0;
    if (n == 0) {
        LsTxNum->setEnabled(false);
    } else {
        LsTxNum->setEnabled(true);
        for (int i = 1; i <= n; ++i)
            LsTxNum->addItem(QString::number(i));
        const int valor = int(common::Settings::leadingNumber(TxNum->text()));
        // With 5 competitions, an empty text or "8" selects 5, while "3" stays 3.
        const int tria = (TxNum->text().isEmpty() || valor > n) ? n : valor;
        // Item 0 is number 1, hence the subtraction; a value of 0 would give -1 and clear the
        // selection, so it is raised to the first item.
        LsTxNum->setCurrentIndex(std::max(0, tria - 1));
        // The flag has to drop before the next call, which would otherwise return at once and
        // leave TxNum out of step with the list.
        m_omplint = false;
        clicLsTxNum();
    }
    m_omplint = false;
    // Taken after the number is settled, so cancelling returns to the adjusted number and not to
    // one beyond the count.
    m_instantania = opcions();
    llegendes();
}

// The size is adjusted before the window is placed, so the placing works with the final size.
// Returns the exec() result: accepted from BtAcord, rejected from BtAnular.
int OpConsul::mostrar()
{
    activar();
    adjustSize();
    common::situarFinestra(this);
    return exec();
}

// Builds the captions of three adjoining bands from the two limits. With "79%" and "99%" they run
// from 0% to 79%, from 80% to 99%, and from 100% up.
void OpConsul::llegendes()
{
    const QString de = common::Missatge(376);
    // Takes just the first two characters of the word, the first in upper case.
    const QString W = de.left(1).toUpper() + de.mid(1, 1);
    const int P = int(common::Settings::leadingNumber(TxPerMin->text()));
    const int Q = int(common::Settings::leadingNumber(TxPerMax->text()));
    LbPerMin->setText(W + QStringLiteral(" 0% ") + common::Missatge(377) + QLatin1Char(' ') + TxPerMin->text() +
                      QLatin1Char(' ') + common::Missatge(952));
    LbPerMax->setText(W + QLatin1Char(' ') + QString::number(P + 1) + QStringLiteral("% ") + common::Missatge(377) +
                      QLatin1Char(' ') + TxPerMax->text() + QLatin1Char(' ') + common::Missatge(953));
    // Set before LbMes, which reads this text back.
    LbSup->setText(QString::number(Q + 1) + QLatin1Char('%'));
    LbMes->setText(W + QLatin1Char(' ') + LbSup->text() + QLatin1Char(' ') + common::Missatge(954));
}

// Runs when a percentage box loses the focus: the text is normalised first, so the captions show
// the cleaned value.
void OpConsul::sortirPercentatge(QLineEdit *box)
{
    box->setText(normalitzarPercentatge(box->text()));
    llegendes();
}

bool OpConsul::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && (box == TxPerMin || box == TxPerMax)) {
        if (event->type() == QEvent::FocusIn) {
            // Queued so that it runs after the mouse press that gave the focus; that press places
            // the cursor and would undo a selection made now.
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut) {
            // The event then goes on to the box through the call at the end, so it still handles
            // its own loss of focus.
            sortirPercentatge(box);
        } else if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            // Enter moves to the next field instead of reaching BtAcord, the default button, which
            // would close the dialog. Leaving the box also triggers the normalising.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
                k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Delete)
                return false;
            const QString t = k->text();
            if (t.size() == 1 && t.at(0).isDigit())
                return false;
            // Other keys are swallowed, so the percent sign cannot be typed and has to come from
            // the normalising.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Stores the tie-break choice as "1" or "0", which the constructor reads back when no query is
// open. The remaining options stay in the widgets for opcions().
void OpConsul::BtAcord_Click()
{
    common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("DesferEmpatsConsul"),
                            ChDesempat->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    hide();
    accept();
}

// Puts back the snapshot from activar(), except for the tie-break box, which keeps what the user
// last chose.
void OpConsul::BtAnular_Click()
{
    const bool desempat = ChDesempat->isChecked();
    OpcionsConsulta o = m_instantania;
    // The snapshot has no number if there were no competitions at the time; the present text is
    // then kept instead of being cleared.
    if (o.txNum.isEmpty())
        o.txNum = TxNum->text();
    // The limits are rebuilt as a whole number and a percent sign, so "79%" comes back as "79%".
    o.perMin = QString::number(int(common::Settings::leadingNumber(o.perMin))) + QLatin1Char('%');
    o.perMax = QString::number(int(common::Settings::leadingNumber(o.perMax))) + QLatin1Char('%');
    aplicar(o);
    // aplicar() has just set this box from the snapshot, so the kept value must be written after
    // it.
    ChDesempat->setChecked(desempat);
    hide();
    reject();
}

// ---- Reference D marks --------------------------------------------------------------------------

OpConCate::~OpConCate()
{
    // Done in the destructor body because m_files and the grid still exist here; members are
    // destroyed after it, and child widgets later still.
    common::tancarEditorsOberts(this, true);
}

void OpConCate::done(int r)
{
    // accept() and reject() both end in done(), so open cell editors are dealt with on either way
    // out, before the dialog is hidden.
    common::tancarEditorsOberts(this);
    QDialog::done(r);
}

// Builds the marks grid from General.mdb, one row per category and six marks across, and connects
// the handler that stores a cell as soon as it is edited.
OpConCate::OpConCate(QWidget *parent, const QString &caption) : QDialog(parent)
{
    setObjectName(QStringLiteral("OpConCate"));
    setWindowTitle(sensePrimer(caption, QLatin1Char('&')));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(this);
    auto *grid = new QTableWidget(this);
    grid->setObjectName(QStringLiteral("SgAuto"));
    grid->setColumnCount(7);
    const QString d = QStringLiteral("D - ");
    grid->setHorizontalHeaderLabels({common::Missatge(99), d + common::Missatge(65), d + common::Missatge(832).left(5),
                                     d + common::Missatge(833), d + common::Missatge(68),
                                     d + common::Missatge(67).left(5), d + common::Missatge(66).left(5)});
    grid->verticalHeader()->hide();
    // The grid does not take ownership of a delegate, so the grid is passed as its parent to have
    // it freed.
    grid->setItemDelegate(new DelegatReferencia(grid));
    // The category names are not edited: the cursor moves on to the first mark.
    connect(grid, &QTableWidget::currentCellChanged, grid, [grid](int row, int col) {
        // setCurrentCell() emits this signal again with column 1, where the test fails and the
        // chain ends. Row -1 means there is no current cell.
        if (col == 0 && row >= 0)
            grid->setCurrentCell(row, 1);
    });
    const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
    // If opening or reading throws, m_files stays empty and the grid appears with no rows.
    try {
        store::Database db = store::Database::open(general, common::connexioPrograma());
        m_files = llistarReferencies(db, st::TextCap);
    } catch (const std::exception &) {
    }
    grid->setRowCount(m_files.size());
    // Grid row r is m_files[r], and the handler below relies on it: do not sort or reorder one
    // without the other.
    for (int r = 0; r < m_files.size(); ++r) {
        auto *cat = new QTableWidgetItem(m_files[r].categoria);
        // Without the editable and selectable flags the name can be neither changed nor selected.
        cat->setFlags(Qt::ItemIsEnabled);
        cat->setBackground(QColor(192, 192, 192));
        cat->setForeground(QColor(0, 0, 255));
        grid->setItem(r, 0, cat);
        for (int a = 0; a < 6; ++a) {
            auto *it = new QTableWidgetItem(m_files[r].valors[a]);
            it->setTextAlignment(Qt::AlignCenter);
            grid->setItem(r, 1 + a, it);
        }
    }
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);
    // Connected after the rows are filled; earlier, each item put in would be handled as an edit
    // and written back to the database.
    connect(grid, &QTableWidget::itemChanged, this, [this, grid, general](QTableWidgetItem *it) {
        // Column 0 is the name, so the mark index is the column minus one: column 3 is valors[2].
        const int r = it->row(), a = it->column() - 1;
        if (a < 0 || r < 0 || r >= m_files.size())
            return;
        QString &desada = m_files[r].valors[a];
        // Blocks the grid's signals while the text is set, or itemChanged would call this handler
        // again for its own correction.
        const auto mostrar = [grid, it](const QString &text) {
            QSignalBlocker b(grid);
            it->setText(text);
        };
        // A reference is one character or digit, point, digit (a comma taken for the point), or
        // none; anything else is refused with a word and the stored reference shown again.
        const QString tecleig = it->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        const QString net = normalitzarReferencia(tecleig);
        // The comma was already turned into a point, so "4,5" is compared as "4.5" and does not
        // count as altered. A lone "." is refused, having no digit, while an empty cell is
        // accepted and clears the reference.
        if (net != tecleig || (!net.isEmpty() && !net.contains(QRegularExpression(QStringLiteral("[0-9]"))))) {
            common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(236),
                                     common::Missatge(237) + QStringLiteral(": ") + it->text().trimmed());
            mostrar(desada);
            return;
        }
        // They differ if the user typed a comma or spaces around the mark; the cell then shows the
        // form that is stored.
        if (net != it->text())
            mostrar(net);
        try {
            store::Database db = store::Database::open(general, common::connexioPrograma());
            // A false result means the mark was not stored, so the cell returns to the old one and
            // m_files is untouched.
            if (!posarReferencia(db, m_files[r].id, a, net)) {
                common::Dialogs::message(this, QMessageBox::Warning, common::Missatge(236), common::Missatge(1330));
                mostrar(desada);
                return;
            }
            // Changed only after the write succeeds, so desada holds the last stored value
            // whenever a later edit has to be undone.
            desada = net;
        } catch (const store::StoreError &e) {
            // The reference typed is not stored: said, with why, and the stored one shown again.
            common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(236),
                                     common::Missatge(1397) + QLatin1Char(' ') + common::causaError(e));
            mostrar(desada);
        }
    });
    v->addWidget(grid);
    auto *h = new QHBoxLayout;
    h->addStretch();
    auto *sortir = new QPushButton(common::Missatge(94), this);
    sortir->setObjectName(QStringLiteral("BtSortir"));
    // accept() passes through done(), so a cell still being edited is closed first.
    connect(sortir, &QPushButton::clicked, this, &QDialog::accept);
    h->addWidget(sortir);
    v->addLayout(h);
    common::ampladaBotons(this);
    // Sized before being placed, as the position depends on the final size.
    resize(720, 420);
    common::situarFinestra(this);
}

}  // namespace queries
