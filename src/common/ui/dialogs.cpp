#include "common/ui/dialogs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

namespace common {

namespace {

DialogBackend *&installed()
{
    static DialogBackend *b = nullptr;
    return b;
}

WidgetDialogBackend &widgetBackend()
{
    static WidgetDialogBackend b;
    return b;
}

QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons)
{
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
            return static_cast<QMessageBox::StandardButton>(bit);
    return QMessageBox::NoButton;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int ampleTitol(const QString &titol, const QWidget *finestra)
{
    QFont f = finestra->font();
    f.setBold(true);
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.2);
    else
        f.setPixelSize(qRound(f.pixelSize() * 1.2));
    // The icon and the margins on the left, three buttons on the right.
    const int ample = QFontMetrics(f).horizontalAdvance(titol) + 180;
    const QScreen *pantalla = finestra->screen();
    return pantalla ? qMin(ample, pantalla->availableGeometry().width()) : ample;
}

namespace {

void textDesplacable(QMessageBox &box, const QString &text)
{
    auto *g = qobject_cast<QGridLayout *>(box.layout());
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QScreen *pantalla = box.screen();
    if (!g || !label || !pantalla)
        return;
    // A box grows to its text: a long one (a list of what a repair lost, say) would put the
    // buttons below the screen. Such a text is shown in a pane of its own that scrolls, as wide as
    // the box may be, leaving room for the caption, the margins and the buttons. So is a text with
    // a word wider than that (a long file name), which the box's own label would cut: the pane
    // breaks such a word where it must.
    const QRect disponible = pantalla->availableGeometry();
    // The box is at most as wide as Qt lets a message box be; the icon and margins take their part.
    const int ample = qMax(200, qMin(disponible.width() - 480, 1000) - 160);
    const int alt = qMax(120, disponible.height() - 240);
    const QRect necessari = QFontMetrics(label->font()).boundingRect(QRect(0, 0, ample, 1 << 20),
                                                                     Qt::TextWordWrap | Qt::AlignLeft, text);
    if (necessari.height() <= alt && necessari.width() <= ample)
        return;
    int fila = 0, columna = 0, files = 1, columnes = 1;
    const int on = g->indexOf(label);
    if (on < 0)
        return;
    g->getItemPosition(on, &fila, &columna, &files, &columnes);
    auto *panell = new QTextEdit(&box);
    panell->setObjectName(QStringLiteral("panellText"));
    panell->setReadOnly(true);
    panell->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panell->setFrameShape(QFrame::NoFrame);
    panell->viewport()->setAutoFillBackground(false);
    panell->setFont(label->font());
    panell->document()->setDocumentMargin(0);
    panell->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    panell->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const bool html = label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (html)
        panell->setHtml(text);
    else
        panell->setPlainText(text);
    // The text laid out as the pane lays it out, as wide as the pane shows it: it scrolls only when
    // it is taller than the room.
    const int amplada = qMin(necessari.width(), ample);
    QTextDocument mida;
    mida.setDefaultFont(label->font());
    mida.setDocumentMargin(0);
    QTextOption opcio = mida.defaultTextOption();
    opcio.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mida.setDefaultTextOption(opcio);
    if (html)
        mida.setHtml(text);
    else
        mida.setPlainText(text);
    mida.setTextWidth(amplada);
    const int alcada = qCeil(mida.size().height()) + 4;
    const bool desplaca = alcada > alt;
    panell->setVerticalScrollBarPolicy(desplaca ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int barra = desplaca ? panell->verticalScrollBar()->sizeHint().width() : 0;
    panell->setFixedWidth(amplada + barra + 4);
    panell->setFixedHeight(qMin(alcada, alt));
    // The box's own label stays, empty and hidden: the box sizes itself by its layout.
    label->setText(QString());
    label->hide();
    g->addWidget(panell, fila, columna, files, columnes);
}

}  // namespace

QMessageBox::StandardButton WidgetDialogBackend::messageBox(QWidget *parent, QMessageBox::Icon icon,
                                                            const QString &title, const QString &text,
                                                            QMessageBox::StandardButtons buttons,
                                                            QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Every text is shown as written: one holding what looks like a tag (a value or a name the
    // user typed) is not taken for markup.
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // Closing the box with Escape or its close box counts as the cancelling button when there is
    // one; a box with one button gives that button.
    if (buttons.testFlag(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons.testFlag(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    // The box takes the width of its texts and buttons: a short text under a long caption would have
    // the title bar cut the caption.
    if (auto *g = qobject_cast<QGridLayout *>(box.layout()))
        g->addItem(new QSpacerItem(ampleTitol(title, &box) - 2 * g->contentsMargins().left(), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                   g->rowCount(), 0, 1, g->columnCount());
    textDesplacable(box, text);
    const int r = box.exec();
    const auto chosen = static_cast<QMessageBox::StandardButton>(r);
    if (chosen == QMessageBox::NoButton || !buttons.testFlag(chosen))
        return defaultButton != QMessageBox::NoButton ? defaultButton : firstButton(buttons);
    return chosen;
}

QString WidgetDialogBackend::getOpenFileName(QWidget *parent, const QString &title, const QString &dir,
                                             const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, dir, Dialogs::qtFilter(filter));
}

QString WidgetDialogBackend::getSaveFileName(QWidget *parent, const QString &title, const QString &dir,
                                             const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, dir, Dialogs::qtFilter(filter));
}

QString WidgetDialogBackend::getExistingDirectory(QWidget *parent, const QString &title, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, title, dir);
}

// ---------------------------------------------------------------------------------------------

QList<ScriptedDialogBackend::Asked> ScriptedDialogBackend::messages() const
{
    QList<Asked> out;
    for (const Asked &a : asked)
        if (a.kind == Kind::Message)
            out << a;
    return out;
}

ScriptedDialogBackend::Asked ScriptedDialogBackend::lastMessage() const
{
    for (auto it = asked.crbegin(); it != asked.crend(); ++it)
        if (it->kind == Kind::Message)
            return *it;
    return Asked();
}

void ScriptedDialogBackend::clear()
{
    buttonAnswers.clear();
    fileAnswers.clear();
    asked.clear();
}

QMessageBox::StandardButton ScriptedDialogBackend::messageBox(QWidget *, QMessageBox::Icon icon, const QString &title,
                                                              const QString &text, QMessageBox::StandardButtons buttons,
                                                              QMessageBox::StandardButton defaultButton)
{
    Asked a;
    a.kind = Kind::Message;
    a.icon = icon;
    a.title = title;
    a.text = text;
    a.buttons = buttons;
    a.defaultButton = defaultButton;
    if (!buttonAnswers.isEmpty())
        a.answer = buttonAnswers.dequeue();
    else
        a.answer = defaultButton != QMessageBox::NoButton ? defaultButton : firstButton(buttons);
    asked << a;
    return a.answer;
}

QString ScriptedDialogBackend::nextFile(Kind kind, const QString &title, const QString &dir, const QString &filter)
{
    Asked a;
    a.kind = kind;
    a.title = title;
    a.dir = dir;
    a.filter = filter;
    if (!fileAnswers.isEmpty())
        a.fileAnswer = fileAnswers.dequeue();
    asked << a;
    return a.fileAnswer;
}

QString ScriptedDialogBackend::getOpenFileName(QWidget *, const QString &title, const QString &dir, const QString &filter)
{
    return nextFile(Kind::OpenFile, title, dir, filter);
}

QString ScriptedDialogBackend::getSaveFileName(QWidget *, const QString &title, const QString &dir, const QString &filter)
{
    return nextFile(Kind::SaveFile, title, dir, filter);
}

QString ScriptedDialogBackend::getExistingDirectory(QWidget *, const QString &title, const QString &dir)
{
    return nextFile(Kind::Directory, title, dir, QString());
}

// ---------------------------------------------------------------------------------------------

DialogBackend &Dialogs::backend()
{
    DialogBackend *b = installed();
    return b ? *b : widgetBackend();
}

void Dialogs::setBackend(DialogBackend *backend)
{
    installed() = backend;
}

QMessageBox::StandardButton Dialogs::message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                             const QString &text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return backend().messageBox(parent, icon, title, text, buttons, defaultButton);
}

QString Dialogs::openFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
{
    return backend().getOpenFileName(parent, title, dir, filter);
}

QString Dialogs::saveFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
{
    return backend().getSaveFileName(parent, title, dir, filter);
}

QString Dialogs::directory(QWidget *parent, const QString &title, const QString &dir)
{
    return backend().getExistingDirectory(parent, title, dir);
}

QString Dialogs::qtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns);
    }
    return out.join(QStringLiteral(";;"));
}

}  // namespace common
