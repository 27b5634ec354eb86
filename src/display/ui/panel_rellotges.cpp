// The public display's clocks, which the competition window's display tab runs, and what that
// tab reads of the display and drives on it.
#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include "display/ui/panel.h"
#include "display/ui/panel_detail.h"

namespace display::ui {

using namespace panel_detail;

namespace {

// Writes only when the text differs, so a clock redrawn with the same digit leaves its label
// untouched.
void posarText(QLabel *l, const QString &text)
{
    if (l->text() != text)
        l->setText(text);
}

void posarColor(QLabel *l, qint64 c)
{
    QPalette p = l->palette();
    if (p.color(QPalette::WindowText) != color(c)) {
        p.setColor(QPalette::WindowText, color(c));
        l->setPalette(p);
    }
}

}  // namespace
void Panel::amagarRellotges()
{
    for (QLabel *l : LbTime)
        l->hide();
    for (QLabel *l : LbTime2)
        l->hide();
}
// isHidden() reads the label's own flag, so the answer does not depend on whether the display
// window itself is on screen.
bool Panel::notesSenseNota() const
{
    return !PnLocal->isHidden() && LbPunts->isHidden();
}

bool Panel::llistatsVisibles() const
{
    return !FrNotes->isHidden();
}

// Gives 0 when m_fila points outside m_files, as with an empty list.
int Panel::aparellMostrat() const
{
    return m_fila >= 0 && m_fila < m_files.size() ? m_files[m_fila].aparell : 0;
}

QString Panel::captioNom() const
{
    return LbNom->text();
}

bool Panel::rellotgeGoVisible() const
{
    return !LbTime2[0]->isHidden();
}

bool Panel::rellotgeExerciciVisible() const
{
    return !LbTime[3]->isHidden();
}

void Panel::dibuixarGo(const CaraGo &c, qint64 colorBase)
{
    // Without posarDesenes the tens label keeps its earlier text, yet it still takes the new
    // colour below.
    if (c.posarDesenes)
        posarText(LbTime2[0], c.desenes);
    posarText(LbTime2[1], c.unitats);
    recolorarGo(colorBanda(c.banda, colorBase));
}

void Panel::recolorarGo(qint64 c)
{
    for (QLabel *l : LbTime2)
        posarColor(l, c);
}

void Panel::dibuixarExercici(const CaraExercici &c)
{
    posarText(LbTime[0], c.minuts);
    posarText(LbTime[2], c.desenes);
    posarText(LbTime[3], c.unitats);
    // Ten minutes and more show all their digits.
    LbTime[0]->adjustSize();
    // At least as wide as LbTime[2]: if that is 40 wide, a minute text needing 25 gets 40, and one
    // needing 60 keeps 60.
    LbTime[0]->resize(qMax(LbTime[0]->width(), LbTime[2]->width()), LbTime[0]->height());
}

// LbEnt[0] never moves and keeps its geometry while hidden, so LbEnt[1] is placed from it on every
// call and cannot drift. With LbEnt[0] at x 100 and 80 wide, LbEnt[1] goes to 180 for two digits
// and to 140 for one.
void Panel::dibuixarCompte(const CaraCrono &c, qint64 colorBase)
{
    if (!c.unDigit) {
        LbEnt[0]->setText(c.primer);
        const int dreta = LbEnt[0]->x() + LbEnt[0]->width();
        if (LbEnt[1]->x() != dreta)
            LbEnt[1]->move(dreta, LbEnt[1]->y());
        LbEnt[1]->setText(c.segon);
        LbEnt[0]->show();
    } else {
        // The single digit stands centred on the pair.
        const int centre = LbEnt[0]->x() + LbEnt[0]->width() / 2;
        if (LbEnt[1]->x() != centre)
            LbEnt[1]->move(centre, LbEnt[1]->y());
        LbEnt[0]->clear();
        LbEnt[0]->hide();
        LbEnt[1]->setText(c.segon);
    }
    const qint64 c2 = colorBanda(c.banda, colorBase);
    for (QLabel *l : LbEnt)
        posarColor(l, c2);
}

// The LbEnt labels are not touched here.
void Panel::reiniciarGoStop()
{
    ImGo->hide();
    amagarRellotges();
}

void Panel::triarCategoria(int index)
{
    // An index outside the list is ignored; passing -1 on would clear the selection.
    if (index >= 0 && index < CbCateg->count())
        CbCateg->setCurrentIndex(index);
}

void Panel::aturarPaginacio()
{
    // Timer and flag change together, as in ACTUALITZARMATRIU.
    TmAuto.stop();
    m_paginacioAutomatica = false;
}
}  // namespace display::ui
