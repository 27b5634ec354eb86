/*
 * Gives the designer's windows their common services: the shared hooks, the formats database,
 * report titles, one-decimal numbers and keyboard handling for boxes. Number boxes work through an
 * event filter that screens keys as they are typed and rewrites the text when the focus leaves,
 * reading it with llegirNombre and showing it with unDecimal. Both functions go through the
 * default QLocale, so a shown number reads back. The filters turn Enter into a Tab key press sent
 * to the same widget, and the widget owns its filter.
 */
#include "format_designer/ui/sessio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "store/database.h"

namespace format_designer::ui {

namespace st = common::state;

// One instance for the whole process, built at the first call. Its functions start empty, and
// calling an empty std::function throws, so they must be assigned before use.
Hooks &hooks()
{
    static Hooks h;
    return h;
}

store::Database obrirFormats()
{
    return store::Database::open(common::Paths::programFile(QStringLiteral("format.mdb")), common::connexioPrograma());
}

QString m(int code)
{
    return common::MissatgeOr(code, QString());
}

// perDialeg changes the result for kind 1 alone. A kind outside 1 to 21 gives an empty string.
QString titolTipus(const Sessio &s, bool perDialeg)
{
    const int n = s.dialeg.tipusFormatEditat;
    const QString c = m(st::ModeConsulta != 0 ? 64 : 69);
    if (n == 1)
        return perDialeg ? c + QLatin1Char(' ') + m(113) : s.dialeg.captionOpClas0;
    if (n == 2 || n == 3) {
        // Kinds 2 and 3 share the phrase and differ in this word, put in lower case because it
        // ends the title.
        const QString b = m(n == 2 ? 278 : 353).toLower();
        return c + QLatin1Char(' ') + m(354) + QLatin1Char(' ') + b;
    }
    if (n == 4)
        return m(585);
    // Kinds 5 to 12 map to captions 0 to 7, and kind 21 below takes caption 8.
    if (n >= 5 && n <= 12)
        return s.dialeg.captionsOpCom.value(n - 5);
    if (n >= 13 && n <= 20)
        return s.dialeg.titolTab2;
    if (n == 21)
        return s.dialeg.captionsOpCom.value(8);
    return QString();
}

QString unDecimal(double v)
{
    return QLocale().toString(v, 'f', 1);
}

// The locale is tried first because unDecimal may write group separators: where the comma groups,
// "1,234.5" reads as 1234.5, while swapping the comma first would leave "1.234.5", which is no
// number. Text that fails both readings, empty text included, gives 0.
double llegirNombre(const QString &text)
{
    QString t = text.trimmed();
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (ok)
        return v;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    v = t.toDouble(&ok);
    return ok ? v : 0;
}

namespace {

class FiltreNombre : public QObject {
public:
    FiltreNombre(QLineEdit *box, bool decimals) : QObject(box), m_box(box), m_decimals(decimals) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn) {
            // Selecting is put off to the event loop so that the box's own handling of the focus
            // event is over first. With m_box as context, the call is dropped if the box is
            // destroyed meanwhile.
            QTimer::singleShot(0, m_box, [b = m_box] { b->selectAll(); });
        } else if (e->type() == QEvent::FocusOut) {
            sortir();
        } else if (e->type() == QEvent::ShortcutOverride && (static_cast<QKeyEvent *>(e)->modifiers() & Qt::AltModifier)) {
            // A button's shortcut acts with the focus still here: the number is written back first,
            // as leaving the box writes it.
            sortir();
        } else if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // The Tab passes through this same filter, which lets it by, and the focus change
                // then runs sortir. Returning true keeps Enter itself from reaching the box.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(m_box, &tab);
                return true;
            }
            if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Left ||
                k->key() == Qt::Key_Right || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
                k->key() == Qt::Key_Home || k->key() == Qt::Key_End || k->modifiers() & Qt::ControlModifier)
                return false;
            const QString t = k->text();
            if (t.size() == 1 && t[0].isDigit())
                return false;
            if (m_decimals && (t == QLatin1String(",") || t == QLatin1String("."))) {
                // insert replaces the selected text, as typing would.
                m_box->insert(QLocale().decimalPoint());
                return true;
            }
            // Keys without text, such as function keys, pass on; other characters, the minus sign
            // among them, are refused.
            if (!t.isEmpty()) {
                QApplication::beep();
                return true;
            }
        }
        return false;
    }

private:
    void sortir()
    {
        // With decimals an empty box reads as 0 and shows as "0.0" in a locale with a point;
        // without decimals, text that is not blank stays as typed.
        if (m_decimals)
            m_box->setText(unDecimal(llegirNombre(m_box->text())));
        else if (m_box->text().trimmed().isEmpty())
            m_box->setText(QStringLiteral("0"));
    }

    QLineEdit *m_box;
    bool m_decimals;
};

}  // namespace

namespace {

class EnterTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(o, &tab);
                return true;
            }
        }
        return false;
    }
};

}  // namespace

void enterMouFocus(QWidget *w)
{
    w->installEventFilter(new EnterTab(w));
}

// The row has no parent layout yet, so the caller must add it to one; the buttons already belong
// to pare. Both pointers are set here for the caller to connect.
QHBoxLayout *filaAcordAnular(QWidget *pare, QPushButton *&acord, QPushButton *&anular)
{
    auto *fila = new QHBoxLayout;
    fila->addStretch();
    acord = new QPushButton(m(70), pare);
    acord->setObjectName(QStringLiteral("BtAcord"));
    anular = new QPushButton(m(71), pare);
    anular->setObjectName(QStringLiteral("BtAnular"));
    fila->addWidget(acord);
    fila->addWidget(anular);
    return fila;
}

void prepararCaixaNombre(QLineEdit *box, bool decimals)
{
    box->installEventFilter(new FiltreNombre(box, decimals));
}

}  // namespace format_designer::ui
