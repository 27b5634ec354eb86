// The registry's record cards: the keys and focus of the boxes. Enter and the arrows walk the
// boxes, the label of the box with the focus is marked, and a label click focuses its box.
#include "registry/ui/fitxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/state.h"
#include "common/ui/textnet.h"
#include "registry/ui/fitxes_detail.h"

namespace registry::ui {

namespace st = common::state;
using namespace fitxes_detail;

// ---------------------------------------------------------------------------------------------
// Keys and focus

QWidget *FitxaRegistre::seguent(QWidget *w, int pas) const
{
    // A box outside the chain gives -1 and must stop here: adding a step of 1 would give 0 and
    // hand back the first box.
    const int i = int(m_cadena.indexOf(w));
    if (i < 0)
        return nullptr;
    // The walk does not wrap. In a chain of five boxes, a step of 1 from index 4 gives 5, so
    // nullptr comes back and the callers leave the focus where it is.
    const int j = i + pas;
    if (j < 0 || j >= m_cadena.size())
        return nullptr;
    return m_cadena.at(j);
}

void FitxaRegistre::deixarCaixa(QWidget *w)
{
    // A combo's line edit speaks for its combo.
    if (w && w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()) && qobject_cast<QLineEdit *>(w))
        w = w->parentWidget();
    if (!w || !m_cadena.contains(w))
        return;
    common::retallarText(w);
    // A combo left on the none entry is emptied.
    if (auto *cb = qobject_cast<QComboBox *>(w); cb && cb->currentText() == st::TextCap)
        cb->setEditText(QString());
}

bool FitxaRegistre::eventFilter(QObject *watched, QEvent *event)
{
    // The label of a box focuses its box.
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto *l = qobject_cast<QLabel *>(watched)) {
            const int n = int(m_lb.indexOf(l));
            QWidget *w = nullptr;
            // The numbers mean different boxes on each card: label 5 leads to CbClub2 on a club's
            // card but to ScDataNeix on the others, so clubs are settled first.
            if (m_tipus == TipusFitxa::Club) {
                w = n == 4 ? static_cast<QWidget *>(CbClub) : n == 5 ? static_cast<QWidget *>(CbClub2) : m_tx.value(n);
            } else if (n == 5) {
                w = ScDataNeix;
            } else if (n == 6) {
                w = CbCate;
            } else if (m_tipus == TipusFitxa::Gimnasta && n == 7) {
                // A gymnast's card has CbCate2 at 7, which puts CbClub at 8 and 9; on the
                // remaining cards CbClub is at 7.
                w = CbCate2;
            } else if ((m_tipus == TipusFitxa::Gimnasta && (n == 8 || n == 9)) || (m_tipus != TipusFitxa::Gimnasta && n == 7)) {
                w = CbClub;
            } else {
                w = m_tx.value(n);
            }
            if (w && w->focusPolicy() != Qt::NoFocus)
                w->setFocus();
            return false;
        }
    }

    QWidget *w = qobject_cast<QWidget *>(watched);
    // A combo's line edit speaks for its combo.
    if (w && w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()) && qobject_cast<QLineEdit *>(w))
        w = w->parentWidget();
    if (!w || !m_cadena.contains(w))
        return QDialog::eventFilter(watched, event);
    auto *tx = qobject_cast<QLineEdit *>(w);
    auto *cb = qobject_cast<QComboBox *>(w);
    // Null for a date edit and for a combo that cannot be edited, so the arrow rules below are
    // skipped for them.
    QLineEdit *text = tx ? tx : cb ? cb->lineEdit() : nullptr;
    QLabel *lb = nullptr;
    for (int n = 0; n < m_lb.size(); ++n)
        if (m_lb[n] && (m_lb[n]->buddy() == w || (tx && m_tx.value(n) == tx && !esGris(m_tipus, n))))
            lb = m_lb[n];
    if (!lb && w == ScDataNeix)
        lb = m_lb.value(5);
    // The label click in reverse, for combos still without a label here. Labels 8 and 9 both lead
    // a gymnast's card to CbClub, but this marks only 8.
    if (!lb && cb) {
        if (cb == CbCate)
            lb = m_lb.value(6);
        else if (cb == CbCate2)
            lb = m_lb.value(7);
        else if (cb == CbClub && m_tipus != TipusFitxa::Club)
            lb = m_lb.value(m_tipus == TipusFitxa::Gimnasta ? 8 : 7);
    }

    switch (event->type()) {
    case QEvent::FocusIn:
        if (lb) {
            QFont f = lb->font();
            f.setUnderline(true);
            lb->setFont(f);
            QPalette p = lb->palette();
            p.setColor(QPalette::WindowText, QColor(0, 0, 255));
            lb->setPalette(p);
        }
        // Selecting waits for the event loop: a mouse press that gave the focus would otherwise
        // set the cursor afterwards and lose the selection. With tx as context, the call is
        // dropped if the box is gone.
        if (tx)
            QTimer::singleShot(0, tx, [tx] { tx->selectAll(); });
        break;
    case QEvent::FocusOut:
        if (lb) {
            QFont f = lb->font();
            f.setUnderline(false);
            lb->setFont(f);
            lb->setPalette(QPalette());
        }
        deixarCaixa(w);
        break;
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        const int key = ke->key();
        const int n = tx ? int(m_tx.indexOf(tx)) : -1;
        char tag = 0;
        for (const DefCaixa &d : caixesDe(m_tipus))
            if (d.n == n)
                tag = d.tag;
        // A box tagged 'F' leaves the chain for m_dire[4], or for BtGravar when that is disabled;
        // other boxes go to the next one, and the last keeps the focus.
        auto endavant = [&] {
            if (tag == 'F') {
                if (m_dire[4]->isEnabled())
                    m_dire[4]->setFocus();
                else
                    BtGravar->setFocus();
            } else if (QWidget *s = seguent(w, 1)) {
                s->setFocus();
            }
        };
        // Enter is consumed even when no box follows; passed on, it would reach the dialog and
        // could press its default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            endavant();
            return true;
        }
        // The arrow leaves only from the end of the text: with ANNA, position 4 moves on, while at
        // position 3 the box just moves its cursor. In an 'F' box the key is taken but the focus
        // stays.
        if (key == Qt::Key_Right && text && text->cursorPosition() == text->text().size() && !text->hasSelectedText()) {
            if (tag != 'F')
                endavant();
            return true;
        }
        if (key == Qt::Key_Left && text && text->cursorPosition() == 0 && !text->hasSelectedText()) {
            if (QWidget *s = seguent(w, -1))
                s->setFocus();
            return true;
        }
        const QString t = ke->text();
        // Backspace and the like carry no printable text and leave here, before the digit test,
        // which would otherwise refuse them in the code box.
        if (t.isEmpty() || !t.at(0).isPrint())
            break;
        if (n == 0 && !t.at(0).isDigit()) {
            return true;  // the code takes digits only
        }
        bool apostrof = false;
        for (const DefCaixa &d : caixesDe(m_tipus))
            if (d.n == n)
                apostrof = d.apostrof;
        if (apostrof && t == QLatin1String("'")) {
            tx->insert(QString(QChar(0x00B4)));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
}  // namespace registry::ui
