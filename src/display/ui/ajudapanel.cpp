/*
 * Builds a frameless modal window with two titles, the key lines in two columns and a close label,
 * and places it over the panel it is given. The constructor settles texts, colours and layout
 * once; the event handlers afterwards only position the window, draw its frame and close it. Both
 * ways of closing, the key handler and the event filter on the close label, end in accept().
 */
#include "ajudapanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "display/ajuda.h"

namespace display::ui {

namespace {

// Width of the frame's pen; the layout margins add it so that the labels stay clear of the frame.
constexpr int Vora = 3;

}  // namespace

AjudaPanel::AjudaPanel(QWidget *panel, bool capaNotes, const QColor &fons, int idioma)
    : QDialog(panel, Qt::Dialog | Qt::FramelessWindowHint), m_panel(panel)
{
    setObjectName(QStringLiteral("AjudaPanel"));
    setModal(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, fons);
    p.setColor(QPalette::WindowText, Qt::yellow);
    setPalette(p);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(12);
    setFont(f);

    const TextosAjuda t = textosAjuda(idioma, capaNotes);
    const auto etiqueta = [this](const QString &nom, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(nom);
        l->installEventFilter(this);
        return l;
    };
    LbTitol[0] = etiqueta(QStringLiteral("LbTitol0"), t.titol);
    LbTitol[1] = etiqueta(QStringLiteral("LbTitol1"), t.subtitol);
    QFont ft = f;
    ft.setUnderline(true);
    LbTitol[1]->setFont(ft);
    ft.setBold(true);
    LbTitol[0]->setFont(ft);
    for (int i = 0; i < 25; ++i) {
        LbAjuda << etiqueta(QStringLiteral("LbAjuda%1").arg(i), t.linies.value(i));
        LbAjuda[i]->setVisible(i != 23 && !t.linies.value(i).isEmpty());
    }
    LbTancar = etiqueta(QStringLiteral("LbTancar"), QStringLiteral("X"));
    LbTancar->setFrameShape(QFrame::Box);
    LbTancar->setAlignment(Qt::AlignCenter);
    // At least as wide as it is high, so the single letter sits in a square box.
    LbTancar->setMinimumWidth(LbTancar->sizeHint().height());
    LbTancar->setCursor(Qt::PointingHandCursor);

    auto *arrel = new QVBoxLayout(this);
    arrel->setContentsMargins(Vora + 12, Vora + 8, Vora + 12, Vora + 12);
    auto *titols = new QHBoxLayout;
    titols->addWidget(LbTitol[0]);
    titols->addSpacing(24);
    titols->addWidget(LbTitol[1]);
    titols->addStretch(1);
    titols->addWidget(LbTancar, 0, Qt::AlignTop);
    arrel->addLayout(titols);
    arrel->addSpacing(10);
    auto *columnes = new QHBoxLayout;
    auto *esquerra = new QVBoxLayout;
    for (int i = 0; i <= 12; ++i)
        esquerra->addWidget(LbAjuda[i]);
    esquerra->addStretch(1);
    auto *dreta = new QVBoxLayout;
    // The right column follows its own order of line numbers; a negative entry stands for a gap
    // one text line high.
    for (int i : ordreColumnaDreta()) {
        if (i < 0)
            dreta->addSpacing(fontMetrics().height());
        else
            dreta->addWidget(LbAjuda[i]);
    }
    dreta->addStretch(1);
    columnes->addLayout(esquerra);
    columnes->addSpacing(32);
    columnes->addLayout(dreta);
    arrel->addLayout(columnes);
}

QString AjudaPanel::titol(int i) const
{
    return (i == 0 || i == 1) ? LbTitol[i]->text() : QString();
}

QString AjudaPanel::linia(int i) const
{
    return LbAjuda.value(i) ? LbAjuda[i]->text() : QString();
}

bool AjudaPanel::liniaVisible(int i) const
{
    // isHidden() reports the label's own setting, so the answer is right even before the dialog is
    // shown, when isVisible() would be false.
    return LbAjuda.value(i) && !LbAjuda[i]->isHidden();
}

void AjudaPanel::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The size must be final before the move, which is computed from it. With a panel 900 high and
    // a window 300 high, 200 pixels remain above. Without a panel the position is not set here.
    adjustSize();
    const QRect r = m_panel ? QRect(m_panel->mapToGlobal(QPoint(0, 0)), m_panel->size()) : QRect();
    if (r.isValid())
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 3);
}

void AjudaPanel::paintEvent(QPaintEvent *e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(QPen(Qt::yellow, Vora));
    p.setBrush(Qt::NoBrush);
    // A pen 3 wide straddles its line, so the rectangle is inset to keep the whole stroke on the
    // outermost three pixels of each side.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

// The base handler is deliberately not called, since QDialog would close the window on Esc.
void AjudaPanel::keyPressEvent(QKeyEvent *e)
{
    // Space closes the help; every other key, Esc included, does nothing.
    if (e->key() == Qt::Key_Space)
        accept();
}

bool AjudaPanel::eventFilter(QObject *o, QEvent *e)
{
    if (o == LbTancar && e->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace display::ui
