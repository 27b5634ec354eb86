// The public display's layouts: the design layout it starts with, the stored score-screen and
// countdown layouts applied to its labels, and the apparatus the operator hides.
#include <QFrame>
#include <QHash>
#include <QFontMetrics>
#include <QLabel>

#include "common/apparatus.h"
#include "common/settings.h"
#include "display/dissenycrono.h"
#include "display/ui/panel.h"
#include "display/ui/panel_detail.h"
#include "store/storeerror.h"

namespace display::ui {

using namespace panel_detail;

namespace {

// The design layout of the score layer (twips), used until a stored layout replaces it.
Estil estilText(int left, int top, int mida, bool negreta, qint64 cfont)
{
    Estil e;
    e.left = left;
    e.top = top;
    e.tamany = mida;
    e.bold = negreta;
    e.font = QStringLiteral("Arial");
    e.cfont = cfont;
    e.cfons = 0;
    e.visible = true;
    return e;
}

// An image reuses the fields of a text style: tamany holds its height and llarg its width, both in
// twips. The height comes before the width in the arguments, so (15600, 900, 1800, 2700) is 2700
// wide and 1800 high, 180 x 120 pixels at 15 twips a pixel.
Estil estilImatge(int left, int top, int alt, int ample)
{
    Estil e;
    e.left = left;
    e.top = top;
    e.tamany = alt;
    e.llarg = ample;
    e.llargBuit = false;
    e.visible = true;
    return e;
}

constexpr qint64 Blanc = 0xFFFFFF;
constexpr qint64 Groc = 0x00FFFF;   // stored colour values: red in the low byte

}  // namespace

// Fills m_registres with the name, team, flag and apparatus styles, each in a plain and a "C"
// form. presentacio() picks one of the two for every exercise, so both must exist from the start;
// a missing key would give it a default Estil. The other labels are styled here directly.
void Panel::dissenyInicial()
{
    // A design for a 16:9 screen of 1280 x 720 pixels (19200 x 10800 twips).
    m_registres.insert(QStringLiteral("Nom"), estilText(600, 900, 40, true, Blanc));
    m_registres.insert(QStringLiteral("NomC"), estilText(600, 900, 40, true, Blanc));
    m_registres.insert(QStringLiteral("Equip"), estilText(600, 2000, 28, false, Groc));
    m_registres.insert(QStringLiteral("EquipC"), estilText(600, 2000, 28, false, Groc));
    m_registres.insert(QStringLiteral("Banderes"), estilImatge(15600, 900, 1800, 2700));
    m_registres.insert(QStringLiteral("BanderesC"), estilImatge(15600, 900, 1800, 2700));
    m_registres.insert(QStringLiteral("Aparell"), estilImatge(900, 4200, 2700, 2700));
    m_registres.insert(QStringLiteral("AparellC"), estilImatge(600, 4200, 1800, 1800));
    // dreta is the right edge of the value, not its left one, because ajustarDreta() keeps these
    // labels aligned to the right.
    const struct {
        QLabel *l;
        const char *clau;
        int dreta, top, mida;
        bool negreta;
        qint64 cfont;
    } valors[] = {
        {LbExe, "NP", 11400, 3600, 32, false, Blanc},   {LbNotaA, "NotaA", 11400, 4600, 32, false, Blanc},
        {LbEle, "Elem", 11400, 5600, 32, false, Blanc}, {LbPenal, "Penal", 11400, 6600, 32, false, Groc},
        {LbD1, "D1", 14400, 3600, 20, false, Groc},     {LbD2, "D2", 14400, 4300, 20, false, Groc},
        {LbSalt, "Nsalt", 14400, 6600, 20, false, Blanc}, {LbRan, "Ranq", 18600, 3600, 36, true, Groc},
        {LbPunts, "NF", 18600, 7000, 80, true, Blanc},
    };
    for (const auto &v : valors) {
        Estil e = estilText(v.dreta, v.top, v.mida, v.negreta, v.cfont);
        // The label is first moved with its left side on the right edge; it takes its real place
        // when posarValor() gives it a text and calls ajustarDreta(). Passing false leaves its
        // visibility alone, since that depends on the marks.
        aplicarEstilText(v.l, e, false);
        // ajustarDreta() reads this property on the label itself and on its neighbours: a label
        // without it is not counted as a value on the line.
        v.l->setProperty("dreta", px(v.dreta));
        m_visibleValor.insert(QLatin1String(v.clau), true);
    }
    m_liniaInici = px(600);
    m_liniaFinsAlFinal = true;
    // An equal margin is left on both sides: 1280 - 2 * 40 gives 1200 pixels. The lower bound of 1
    // keeps the width positive while the window is still narrower than its margins.
    Linia->setGeometry(m_liniaInici, px(3300), qMax(1, width() - m_liniaInici * 2), 3);
    QPalette lp = Linia->palette();
    lp.setColor(QPalette::Window, Qt::white);
    Linia->setPalette(lp);
    ImGo->setGeometry(px(15600), px(3600), px(1800), px(1800));
    for (int i = 0; i < 4; ++i)
        aplicarEstilText(LbTime[i], estilText(900 + i * 600, 8400, 36, true, Blanc), false);
    for (int i = 0; i < 2; ++i)
        aplicarEstilText(LbTime2[i], estilText(15600 + i * 900, 8400, 48, true, Groc), false);
    aplicarEstilText(TxCompe, estilText(600, 300, 28, true, Blanc));
    aplicarEstilText(LbCate, estilText(600, 1200, 24, true, Groc));
    aplicarEstilText(LbSub, estilText(10800, 1200, 20, false, Blanc));
    aplicarEstilText(LbRot, estilText(10800, 1800, 20, false, Blanc));
    for (int i = 0; i < 2; ++i) {
        aplicarEstilText(LbEnt[i], estilText(6000 + i * 3600, 2400, 200, true, Blanc), false);
        LbEnt[i]->setText(QStringLiteral("0"));
        // The style was applied, and the label sized, before it had its text, so it is measured
        // again with the digit in it.
        LbEnt[i]->adjustSize();
    }
    ImCrono->setGeometry(px(900), px(900), px(2700), px(2700));
}
namespace {

// Builds the font of a style at the given scale. A size of zero or less keeps the default size of
// QFont, because setPointSizeF() takes only positive values.
QFont fontEstil(const Estil &e, double escala)
{
    QFont f(e.font.isEmpty() ? QStringLiteral("Arial") : e.font);
    if (e.tamany > 0)
        f.setPointSizeF(e.tamany * escala);
    f.setBold(e.bold);
    f.setItalic(e.italic);
    f.setUnderline(e.under);
    return f;
}

}  // namespace

// Converts twips for a child of layer w. Only the score layer shrinks, so its positions and its
// sizes must both pass through here to stay in proportion: 1500 twips are 100 pixels, or 80 at a
// scale of 0.8.
int Panel::pxCapa(const QWidget *w, int twips) const
{
    if (w == PnLocal && m_escalaNotes < 1)
        return qRound(px(twips) * m_escalaNotes);
    return px(twips);
}

// Gives a label the font, colours and place of a style. With ambVisible false the visibility is
// left to the caller, which is what the marks and clocks need, as they come and go with the
// exercise.
void Panel::aplicarEstilText(QLabel *l, const Estil &e, bool ambVisible)
{
    const QWidget *capa = l->parentWidget();
    const QFont f = fontEstil(e, capa == PnLocal ? m_escalaNotes : 1.0);
    l->setFont(f);
    // The size is stored after scaling, so that ajustarDreta() returns to the size that suits this
    // window and not to the one of the stored layout.
    l->setProperty("mida", f.pointSizeF());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color(e.cfont));
    p.setColor(QPalette::Window, color(e.cfons));
    l->setPalette(p);
    // The background colour is set in the palette in every case, but it is painted only for an
    // opaque style.
    l->setAutoFillBackground(e.opac);
    l->move(pxCapa(capa, e.left), pxCapa(capa, e.top));
    // Must follow the font change, as the label's size depends on it. The label grows right and
    // down from the corner just set.
    l->adjustSize();
    if (ambVisible)
        l->setVisible(e.visible);
}

// In an image style llarg is the width and tamany the height, hence their order in the call.
void Panel::aplicarEstilImatge(QWidget *w, const Estil &e, bool ambVisible)
{
    const QWidget *capa = w->parentWidget();
    w->setGeometry(pxCapa(capa, e.left), pxCapa(capa, e.top), pxCapa(capa, e.llarg), pxCapa(capa, e.tamany));
    if (ambVisible)
        w->setVisible(e.visible);
}

// Finds the factor that brings a stored layout inside the window, from the furthest right and
// bottom edges of its visible parts. It never enlarges. A layout 1600 pixels wide on a window of
// 1280 gives 0.8, and 0.784 with the spare room taken at the end.
double Panel::escalaDissenyNotes() const
{
    // The design layout is not shrunk, and a window that has no size yet would give a factor of
    // zero.
    if (!m_dissenyLlegit || width() <= 0 || height() <= 0)
        return 1;
    // How far right and down the layout reaches at its stored sizes. A right-aligned value ends at
    // its Left; a clock's cells and a free text are measured with their texts; a name or a team
    // is measured by its height only (its length is the participant's).
    int dreta = 0, baix = 0;
    // cel is the number of cells that stand side by side; 0 leaves the width of the text out.
    // Everything is measured with px() and a font scale of 1, never with pxCapa(), or the result
    // would depend on the scale found the time before.
    const auto text = [&](const Estil &e, const QString &mostra, int cel, bool aLaDreta) {
        const QFontMetrics fm(fontEstil(e, 1.0));
        dreta = qMax(dreta, aLaDreta ? px(e.left) : px(e.left) + cel * fm.horizontalAdvance(mostra));
        baix = qMax(baix, px(e.top) + fm.height());
    };
    const auto imatge = [&](const Estil &e, int vegades) {
        dreta = qMax(dreta, px(e.left) + vegades * px(e.llarg));
        baix = qMax(baix, px(e.top) + px(e.tamany));
    };
    // The records whose key begins with "Nom" or "Equip" are texts, and the rest are pictures.
    // "AparellC" counts four times because presentacio() can put four pictures of that width in a
    // row: 600 + 4 * 1800 reaches 7800 twips.
    for (auto it = m_registres.cbegin(); it != m_registres.cend(); ++it) {
        const Estil &e = it.value();
        if (!e.visible)
            continue;
        if (it.key().startsWith(QLatin1String("Nom")) || it.key().startsWith(QLatin1String("Equip")))
            text(e, QString(), 0, false);
        else
            imatge(e, it.key() == QLatin1String("AparellC") ? 4 : 1);
    }
    const DissenyNotes &d = m_disseny;
    for (auto it = d.valors.cbegin(); it != d.valors.cend(); ++it)
        if (it.value().visible)
            text(it.value(), QStringLiteral("0"), 1, true);
    // time1 has two cells and time2 has four, as many as the labels that aplicarDissenyNotes()
    // gives to each.
    if (d.time1 && d.time1->visible)
        text(*d.time1, QStringLiteral("0"), 2, false);
    if (d.time2 && d.time2->visible)
        text(*d.time2, QStringLiteral("0"), 4, false);
    if (d.go && d.go->visible)
        imatge(*d.go, 1);
    for (const TextLliure &t : d.textos)
        if (t.estil.visible && !t.text.isEmpty())
            text(t.estil, t.text, 1, false);
    // The smaller of the two factors serves both directions, so the layout keeps its proportions.
    double escala = 1;
    if (dreta > width())
        escala = qMin(escala, double(width()) / dreta);
    if (baix > height())
        escala = qMin(escala, double(height()) / baix);
    // Fonts do not shrink exactly in step with their size: a little room for that.
    return escala < 1 ? escala * 0.98 : 1.0;
}

// Reads the stored score layout and applies it. If the store is closed or the reading fails, the
// layout in force stays as it is, because m_disseny is assigned only once the reading has
// succeeded.
void Panel::ACTUALITZARLABELS()
{
    if (!m_rscreen.isOpen())
        return;
    try {
        m_disseny = llegirDissenyNotes(m_rscreen);
    } catch (const store::StoreError &) {
        return;
    }
    // Merged key by key, so a record that the stored layout lacks keeps the style it had.
    for (auto it = m_disseny.registres.cbegin(); it != m_disseny.registres.cend(); ++it)
        m_registres.insert(it.key(), it.value());
    // Must be set before the layout is applied: escalaDissenyNotes() answers 1 until it is.
    m_dissenyLlegit = true;
    aplicarDissenyNotes();
}

// Puts m_disseny on the score layer. Parts that the layout does not hold are left as they were.
void Panel::aplicarDissenyNotes()
{
    // Comes first, since pxCapa() and aplicarEstilText() use this scale for all that follows.
    m_escalaNotes = escalaDissenyNotes();
    const auto pxn = [this](int twips) { return pxCapa(PnLocal, twips); };
    const DissenyNotes &d = m_disseny;
    // This record carries two things: cfont colours the line and cfons the background of the whole
    // layer.
    if (d.linia) {
        const Estil &e = *d.linia;
        m_liniaInici = pxn(e.left);
        m_liniaFinsAlFinal = e.llargBuit;
        // llarg is the point where the line ends, not its length: from 600 to 18600 twips it runs
        // from pixel 40 to pixel 1240, 1200 long. When it is empty the line runs to the layer's
        // right edge.
        const int fi = e.llargBuit ? PnLocal->width() : pxn(e.llarg);
        Linia->setGeometry(m_liniaInici, pxn(e.top), qMax(1, fi - m_liniaInici), 3);
        QPalette lp = Linia->palette();
        lp.setColor(QPalette::Window, color(e.cfont));
        Linia->setPalette(lp);
        Linia->setVisible(e.visible);
        QPalette pp = PnLocal->palette();
        pp.setColor(QPalette::Window, color(e.cfons));
        PnLocal->setPalette(pp);
        PnLocal->setAutoFillBackground(true);
    }
    // A new value key needs its entry here, because value() gives a null label for an unknown key
    // and the loop below uses the label at once.
    const QHash<QString, QLabel *> valors = {
        {QStringLiteral("NP"), LbExe},     {QStringLiteral("D1"), LbD1},     {QStringLiteral("D2"), LbD2},
        {QStringLiteral("Penal"), LbPenal}, {QStringLiteral("NotaA"), LbNotaA}, {QStringLiteral("Elem"), LbEle},
        {QStringLiteral("NF"), LbPunts},   {QStringLiteral("Ranq"), LbRan},   {QStringLiteral("Nsalt"), LbSalt},
    };
    for (auto it = d.valors.cbegin(); it != d.valors.cend(); ++it) {
        QLabel *l = valors.value(it.key());
        // isVisibleTo() tells whether the label would show with its layer, so the answer holds
        // even while the layer itself is hidden. What the layout says about visibility goes to
        // m_visibleValor, which ACTUALITZARNOTES() consults for each mark.
        const bool visible = l->isVisibleTo(PnLocal);
        aplicarEstilText(l, it.value(), false);
        l->setVisible(visible);
        // The new edge must be stored before ajustarDreta() runs, as that is where it reads it.
        l->setProperty("dreta", pxn(it.value().left));
        ajustarDreta(l);
        m_visibleValor.insert(it.key(), it.value().visible);
    }
    // The numbers cross over: time1 styles the two cells of LbTime2, and time2 the four cells of
    // LbTime.
    if (d.time1) {
        ColorTimeGo = d.time1->cfont;
        TimeGoVisible = d.time1->visible;
        for (int i = 0; i < 2; ++i) {
            const bool visible = LbTime2[i]->isVisibleTo(PnLocal);
            aplicarEstilText(LbTime2[i], *d.time1, false);
            LbTime2[i]->setVisible(visible);
        }
        // Both cells were just put at the same place. The second moves one cell to the right, and
        // the first takes the second's width so that they touch.
        LbTime2[1]->move(LbTime2[0]->x() + LbTime2[1]->width(), LbTime2[1]->y());
        LbTime2[0]->resize(LbTime2[1]->width(), LbTime2[0]->height());
    }
    if (d.time2) {
        TimeExerciciVisible = d.time2->visible;
        for (int i = 0; i < 4; ++i) {
            const bool visible = LbTime[i]->isVisibleTo(PnLocal);
            aplicarEstilText(LbTime[i], *d.time2, false);
            LbTime[i]->setVisible(visible);
        }
        // All four cells take the width of the first, each starting where the one before it ends,
        // so the digits stay evenly spaced.
        const int w = LbTime[0]->width();
        for (int i = 1; i < 4; ++i)
            LbTime[i]->setGeometry(LbTime[i - 1]->x() + w, LbTime[0]->y(), w, LbTime[0]->height());
    }
    if (d.go)
        aplicarEstilImatge(ImGo, *d.go, false);
    for (const TextLliure &t : d.textos) {
        // The texts are numbered from 1, so text 1 goes to LbPredeN[0]. The text is set before the
        // style, which sizes the label to it.
        QLabel *l = LbPredeN[t.index - 1];
        l->setText(t.text);
        aplicarEstilText(l, t.estil);
    }
    if (!d.fons.isEmpty()) {
        const QImage img(d.fons);
        // A picture that cannot be loaded leaves the background as it was.
        if (!img.isNull()) {
            ImFons->setPixmap(QPixmap::fromImage(img));
            // Sent beneath its sibling widgets, or it would cover the marks.
            ImFons->lower();
            ImFons->show();
        }
    }
}

// m_ocults is indexed by apparatus number, from 1 to 6. An apparatus is hidden only when a value
// is stored and its leading number is 0; with nothing stored it is shown.
void Panel::carregarOcults()
{
    for (int a = 1; a <= 6; ++a) {
        const QString v = common::Settings::read(QStringLiteral("LlistatCompe"), common::apparatusHideKey(a));
        m_ocults[a] = !v.isEmpty() && common::Settings::leadingNumber(v) == 0;
    }
}
// Applies the stored countdown layout. It is read into a local object, so a closed store or a
// failed reading leaves the labels untouched. The line is placed with px(), without the scale of
// the score layer.
void Panel::ACYUALITZARLABELSCRONO()
{
    if (!m_rscreen.isOpen())
        return;
    DissenyCrono d;
    try {
        d = llegirDissenyCrono(m_rscreen);
    } catch (const store::StoreError &) {
        return;
    }
    if (d.aparell) {
        aplicarEstilImatge(ImCrono, *d.aparell, true);
    }
    if (d.linia) {
        const Estil &e = *d.linia;
        // As on the score layer, llarg is the end point of the line, and an empty one means the
        // right edge, here taken from PnLocal.
        const int fi = e.llargBuit ? PnLocal->width() : px(e.llarg);
        Line2->setGeometry(px(e.left), px(e.top), qMax(1, fi - px(e.left)), 3);
        QPalette lp = Line2->palette();
        lp.setColor(QPalette::Window, color(e.cfont));
        Line2->setPalette(lp);
        QPalette pp = PnCrono->palette();
        pp.setColor(QPalette::Window, color(e.cfons));
        PnCrono->setPalette(pp);
        PnCrono->setAutoFillBackground(true);
        Line2->setVisible(e.visible);
    }
    if (d.digits) {
        const Estil &e = *d.digits;
        ColorCrono = e.cfont;
        for (QLabel *l : LbEnt) {
            // isHidden() looks at the label's own state, whether or not its layer is on screen.
            const bool visible = !l->isHidden();
            aplicarEstilText(l, e, false);
            l->setVisible(visible);
        }
        // Both digits received the same position from the style, so the second is moved to the
        // right of the first.
        LbEnt[1]->move(LbEnt[0]->x() + LbEnt[0]->width(), LbEnt[0]->y());
    }
    // Three cases: no text record leaves the label alone, a null text hides it, and otherwise the
    // text goes in before the style so that the label is sized to it.
    if (d.teText) {
        if (d.textNul) {
            LbPredeC->hide();
        } else {
            LbPredeC->setText(d.text);
            aplicarEstilText(LbPredeC, d.estilText);
        }
    }
}
}  // namespace display::ui
