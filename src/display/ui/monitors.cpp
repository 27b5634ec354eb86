/*
 * Shows a dialog that checks the arrangement of the screens and reports it in green or red labels.
 * The constructor does the whole check: it gathers the screen geometries, passes them through
 * sondaDePantalles and clsMonitors to veredicteMonitors, and fills the labels from the verdict.
 * Nothing is refreshed later, so a screen connected while the dialog is open is not noticed until
 * it is opened again.
 */
#include "monitors.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/ui/current.h"
#include "common/units.h"
#include "display/monitors.h"

namespace display::ui {

namespace {

// Colours in the order blue, green, red from the high byte down, so 0x0000FF is red; they need
// vbColorToQColor before Qt can use them.
constexpr qint64 Verd = 0x00C000;
constexpr qint64 Vermell = 0x0000FF;

// Changes a copy of the label's own palette, so the colour does not spread to the other labels.
void pintar(QLabel *l, const QString &text, qint64 c)
{
    l->setText(text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, common::units::vbColorToQColor(c));
    l->setPalette(p);
}

}  // namespace

Monitors::Monitors(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Monitors"));
    setWindowTitle(QStringLiteral("Test ") + common::Missatge(1015));
    Label1 = new QLabel(common::Missatge(1015), this);
    Label2 = new QLabel(this);
    Label5 = new QLabel(this);
    Label4 = new QLabel(this);
    Label3 = new QLabel(this);
    Label6 = new QLabel(this);
    Label7 = new QLabel(this);
    BtSortir = new QPushButton(common::Missatge(94), this);
    // Names and labels are paired by position, so both arrays must keep the same order and length.
    // The labels are created in a different order above.
    const char *noms[] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"};
    QLabel *labels[] = {Label1, Label2, Label3, Label4, Label5, Label6, Label7};
    for (int i = 0; i < 7; ++i)
        labels[i]->setObjectName(QLatin1String(noms[i]));
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    QFont negreta = Label1->font();
    negreta.setBold(true);
    for (QLabel *l : {Label1, Label2, Label4, Label5})
        l->setFont(negreta);
    // These three carry the longer explanations: they wrap, and the minimum width keeps them from
    // collapsing into a narrow column.
    for (QLabel *l : {Label3, Label6, Label7}) {
        l->setWordWrap(true);
        l->setMinimumWidth(common::units::twipsToPixels(6000));
    }

    auto *graella = new QGridLayout;
    graella->addWidget(Label1, 0, 0);
    graella->addWidget(Label2, 0, 1);
    graella->addWidget(Label5, 0, 2);
    graella->addWidget(Label4, 1, 2);
    graella->addWidget(Label3, 1, 0, 1, 2);
    graella->setColumnStretch(0, 1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(graella);
    l->addWidget(Label6);
    l->addWidget(Label7);
    auto *botons = new QHBoxLayout;
    botons->addStretch();
    botons->addWidget(BtSortir);
    l->addLayout(botons);
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::accept);

    // The monitors of the desktop, with the primary screen's corner as the origin.
    QList<QRect> pantalles;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *s : screens)
        pantalles << s->geometry();
    // The index counts in screens, and pantalles has the same order because the loop adds one
    // rectangle for each screen. Skipping a screen there would make the index point at the wrong
    // rectangle.
    const int primaria = int(screens.indexOf(QGuiApplication::primaryScreen()));
    const clsMonitors m(sondaDePantalles(pantalles, primaria));
    const VeredicteMonitors v = veredicteMonitors(m);
    Label2->setText(QString::number(v.nombre));
    const QString correcte = common::Missatge(1016);
    const QString incorrecte = common::Missatge(1017);
    // Set by either failure, a missing second screen or one wrongly placed, and decides whether
    // the advice in Label6 appears.
    bool malament = false;
    // Position is judged only when there are several screens. If both tests pass, Label5 and
    // Label4 are green and Label6 is empty; with a single screen Label5 turns red and the position
    // labels are blank.
    if (v.diversos) {
        pintar(Label5, correcte, Verd);
        if (v.dreta) {
            pintar(Label4, correcte, Verd);
            Label3->setText(common::Missatge(1019));
        } else {
            pintar(Label4, incorrecte, Vermell);
            Label3->setText(common::Missatge(1018));
            malament = true;
        }
    } else {
        Label3->clear();
        Label4->clear();
        pintar(Label5, incorrecte, Vermell);
        malament = true;
    }
    Label6->setText(malament ? common::Missatge(1020) : QString());
    Label7->setText(common::Missatge(1025));
}

void Monitors::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Centred across the screen, its top a third of the free height down.
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and docks.
        const QRect r = s->availableGeometry();
        // With 1000 pixels available and a dialog 400 high, the top lies 200 down. The lower bound
        // of 0 keeps the top edge on the screen when the dialog is taller than the area.
        move(r.left() + (r.width() - width()) / 2, r.top() + qMax(0, (r.height() - height()) / 3));
    }
}

void mostrarMonitors(QWidget *parent)
{
    // Lives only for this call: exec() returns when the dialog is closed, and each new call tests
    // the screens afresh.
    Monitors w(parent);
    w.exec();
}

}  // namespace display::ui
