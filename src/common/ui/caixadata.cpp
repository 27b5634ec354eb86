#include "common/ui/caixadata.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include "common/dates.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"

namespace common {

namespace {

bool caracterDeData(QChar c)
{
    return c.isDigit() || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(' ');
}

}  // namespace

CaixaData::CaixaData(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    if (QCalendarWidget *c = calendarWidget())
        c->installEventFilter(this);
    lineEdit()->installEventFilter(this);
}

QValidator::State CaixaData::validate(QString &input, int &) const
{
    const QString t = input.trimmed();
    if (t.isEmpty() || input == specialValueText())
        return QValidator::Acceptable;
    if (t.size() > 10)
        return QValidator::Invalid;
    for (const QChar c : t)
        if (!caracterDeData(c))
            return QValidator::Invalid;
    // Only a text that can grow no further is a date while typing (a four-digit year last, eight
    // digits, a two-digit day after a year): "15/03/20" may still become "15/03/2008". The shorter
    // forms are read when the box is left or Enter is pressed.
    static const QRegularExpression complet(
        QStringLiteral("^\\d{8}$|^\\d{1,2}\\D+\\d{1,2}\\D+\\d{4}$|^\\d{4}\\D+\\d{1,2}\\D+\\d{2}$"));
    if (!complet.match(t).hasMatch())
        return QValidator::Intermediate;
    bool ok = false;
    const QDate d = dataTeclejada(t, &ok);
    return ok && d >= minimumDate() && d <= maximumDate() ? QValidator::Acceptable : QValidator::Intermediate;
}

void CaixaData::fixup(QString &) const {}

QDateTime CaixaData::dateTimeFromText(const QString &text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty() || text == specialValueText())
        return QDateTime(minimumDate(), QTime(0, 0));
    const QDate d = dataTeclejada(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : dateTime();
}

bool CaixaData::acceptarText()
{
    m_teclejat = false;
    const QString t = lineEdit()->text();
    if (t == specialValueText() || t.trimmed().isEmpty()) {
        setDate(minimumDate());
        return true;
    }
    bool ok = false;
    const QDate d = dataTeclejada(t, &ok);
    if (ok && d >= minimumDate() && d <= maximumDate()) {
        setDate(d);
        return true;
    }
    // The box goes back to the date it had before the typing, and the text is said.
    setDate(m_abans);
    lineEdit()->setText(buida() ? specialValueText() : textFromDateTime(dateTime()));
    Dialogs::message(this, QMessageBox::Warning, Missatge(236), Missatge(237) + QStringLiteral(": ") + t.trimmed());
    return false;
}

bool CaixaData::llegir()
{
    return !m_teclejat || acceptarText();
}

bool CaixaData::llegirTotes(QWidget *finestra)
{
    const QList<CaixaData *> caixes = finestra->findChildren<CaixaData *>();
    for (CaixaData *c : caixes)
        if (!c->llegir()) {
            c->setFocus();
            return false;
        }
    return true;
}

void CaixaData::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_teclejat && !acceptarText()) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        break;
    default:
        if (event->text().isEmpty() || !event->text().at(0).isPrint() ||
            (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QDateEdit::keyPressEvent(event);
            return;
        }
        break;
    }
    // Typing: the text is edited as a whole, not by sections; the date follows each readable text.
    if (!m_teclejat)
        m_abans = date();
    m_teclejat = true;
    if (buida() && lineEdit()->text() == specialValueText())
        lineEdit()->clear();
    // A character typed over a selection replaces it: the selection goes first, as Backspace takes
    // it, so that a box emptied that way holds no date while the new one is typed (a box still
    // holding its date would put it back as soon as the caret moves out of its day).
    if (event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete && lineEdit()->hasSelectedText())
        lineEdit()->del();
    QAbstractSpinBox::keyPressEvent(event);
}

void CaixaData::focusOutEvent(QFocusEvent *event)
{
    if (m_teclejat)
        acceptarText();
    QDateEdit::focusOutEvent(event);
}

bool CaixaData::focusNextPrevChild(bool next)
{
    // The date is typed as one text: Tab goes to the next box, not to the date's next part (an
    // empty box would never let it go).
    return QWidget::focusNextPrevChild(next);
}

bool CaixaData::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click selects the date, the one word of the box.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        lineEdit()->selectAll();
        return true;
    }
    // An empty box's calendar opens on the current month, not on the box's first date.
    if (event->type() == QEvent::Show && buida())
        if (auto *c = qobject_cast<QCalendarWidget *>(watched))
            c->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace common
