// The ranking layer of the public display: the ranking pages and start lists in their grid, the
// stored layout of the pages, the flags, the podium placement and the automatic paging.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>

#include "common/messages.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/units.h"
#include "display/banderes.h"
#include "display/paginacio.h"
#include "display/textos.h"
#include "display/ui/graella.h"
#include "display/ui/panel.h"
#include "ranking/ui/procediments.h"
#include "store/storeerror.h"
#include "teams/ui/procediments.h"

namespace display::ui {

namespace st = common::state;

namespace {

// The ranking layer converts sizes directly: the scale that shrinks the score layer plays no part
// here.
int pxLlistats(int twips)
{
    return common::units::twipsToPixels(twips);
}

int twLlistats(int pixels)
{
    return common::units::pixelsToTwips(pixels);
}

QColor colorLlistats(qint64 v)
{
    return common::units::vbColorToQColor(v);
}

// The parent owns the label. Mouse events pass through it, and the picture is stretched to the
// label's rectangle, so its proportions depend on the layout.
QLabel *imatgeLlistat(QWidget *pare, const char *nom)
{
    auto *l = new QLabel(pare);
    l->setObjectName(QLatin1String(nom));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setScaledContents(true);
    l->hide();
    return l;
}

// An empty setting counts as yes; otherwise a leading number other than 0 or the word "True" in
// any case does.
bool llegirBoolea(const QString &v)
{
    return v.isEmpty() || common::Settings::leadingNumber(v) != 0 ||
           v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Builds the widgets of the ranking layer. They must exist before dissenyLlistatsInicial(), which
// places and colours them. To be called once: a second call would create another set and connect
// the timer twice.
void Panel::construirLlistats()
{
    SgClas = new GraellaRanquing(FrNotes);
    SgClas->hide();
    LbClassi = imatgeLlistat(FrNotes, "LbClassi");
    ImClassi = imatgeLlistat(FrNotes, "ImClassi");
    LbClassi2 = imatgeLlistat(FrNotes, "LbClassi2");
    ImClassi2 = imatgeLlistat(FrNotes, "ImClassi2");
    Line1 = new QFrame(FrNotes);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setAutoFillBackground(true);
    LbPrede = new QLabel(FrNotes);
    LbPrede->setObjectName(QStringLiteral("LbPrede"));
    LbPrede->hide();
    QPalette p = FrNotes->palette();
    p.setColor(QPalette::Window, m_fonsLlistats);
    FrNotes->setPalette(p);
    FrNotes->setAutoFillBackground(true);
    dissenyLlistatsInicial();
    connect(&TmAuto, &QTimer::timeout, this, &Panel::TmAuto_Timer);
}

// A layout for a 16:9 screen of 1280 x 720 pixels, in force until a stored layout replaces it.
void Panel::dissenyLlistatsInicial()
{
    // The values go through the same function as a stored layout, so both are applied by the same
    // rules.
    DissenyLlistats d;
    Estil aparell;
    aparell.left = 15600;
    aparell.top = 300;
    aparell.tamany = 1500;
    aparell.llarg = 1500;
    aparell.llargBuit = false;
    aparell.visible = true;
    d.aparell = aparell;
    Estil linia;
    linia.left = 600;
    linia.top = 2400;
    linia.llargBuit = true;
    linia.cfont = 0xFFFFFF;
    linia.cfons = 0;
    linia.visible = true;
    d.linia = linia;
    Estil llistat;
    llistat.left = 600;
    llistat.top = 2700;
    llistat.tamany = 22;
    llistat.bold = true;
    llistat.font = QStringLiteral("Arial");
    llistat.cfont = 0xFFFFFF;
    d.llistat = llistat;
    // Height, width and rows: from top 2700 the list ends at 10200 of 10800 twips, and its ten
    // rows are 50 pixels high each.
    d.llistat2 = DissenyLlistats::Mida{7500, 18000, 10};
    d.mostrarFed = true;
    d.mostrarBanderes = true;
    d.bandera = QSize(675, 450);
    d.percentatges = {{QStringLiteral("%RanE"), 15}, {QStringLiteral("%NomE"), 60}, {QStringLiteral("%TotE"), 25},
                      {QStringLiteral("%RanI"), 12}, {QStringLiteral("%NomI"), 50}, {QStringLiteral("%EquI"), 20},
                      {QStringLiteral("%TotI"), 18}};
    aplicarDissenyLlistats(d);
}

void Panel::ACYUALITZARLABELSLLISTATS()
{
    // Cleared first, so that afterwards it is true only if this layout changed the grid's
    // background or the size of the flags.
    m_referBanderes = false;
    if (!m_rscreen.isOpen())
        return;
    try {
        const DissenyLlistats d = llegirDissenyLlistats(m_rscreen);
        // Without stored rows, or after a failed reading, the layout in force stays.
        if (d.teFiles)
            aplicarDissenyLlistats(d);
    } catch (const store::StoreError &) {
    }
}

// Applies the parts of the layout that are present and leaves the rest as they were. The line
// comes before the list because its record also holds the layer's background, which the grid
// takes.
void Panel::aplicarDissenyLlistats(const DissenyLlistats &d)
{
    if (d.aparell)
        m_imatgeAparell = *d.aparell;
    const auto rotul = [this](QLabel *l, const std::optional<Estil> &e) {
        if (e)
            aplicarEstilText(l, *e);
    };
    rotul(LbSub, d.sub);
    rotul(LbRot, d.rot);
    rotul(LbCate, d.cate);
    if (d.linia) {
        const Estil &e = *d.linia;
        // Kept so that mesurarLlistat() can stretch the line again when it runs to the layer's
        // edge.
        m_liniaLlistats = e;
        // llarg is the end point of the line, so its length is the difference from its left side.
        const int fi = e.llargBuit ? FrNotes->width() : pxLlistats(e.llarg);
        Line1->setGeometry(pxLlistats(e.left), pxLlistats(e.top), qMax(1, fi - pxLlistats(e.left)), 3);
        QPalette lp = Line1->palette();
        lp.setColor(QPalette::Window, colorLlistats(e.cfont));
        Line1->setPalette(lp);
        Line1->setVisible(e.visible);
        m_fonsLlistats = colorLlistats(e.cfons);
        QPalette fp = FrNotes->palette();
        fp.setColor(QPalette::Window, m_fonsLlistats);
        FrNotes->setPalette(fp);
    }
    if (d.compe) {
        // In this record llarg is the height of the title, so it is taken out of a copy before the
        // style is used. The resize must follow aplicarEstilText(), which fits the label to its
        // text.
        Estil e = *d.compe;
        const int alcada = e.llarg;
        e.llarg = 0;
        // Whether the title shows is decided by PANELMEDALLER(), so the layout must not change it.
        const bool visible = TxCompe->isVisibleTo(FrNotes);
        aplicarEstilText(TxCompe, e, false);
        TxCompe->resize(TxCompe->width(), pxLlistats(alcada));
        TxCompe->setVisible(visible);
    }
    if (d.llistat) {
        m_fontLlistat = *d.llistat;
        // m_llista is kept in twips. Only its corner moves here; its size is worked out in
        // mesurarLlistat().
        m_llista.moveLeft(d.llistat->left);
        m_llista.moveTop(d.llistat->top);
        QFont f(m_fontLlistat.font.isEmpty() ? QStringLiteral("Arial") : m_fontLlistat.font);
        if (m_fontLlistat.tamany > 0)
            f.setPointSize(m_fontLlistat.tamany);
        f.setBold(m_fontLlistat.bold);
        SgClas->setFont(f);
        // Compared before the palette changes, so that the flags are marked for rebuilding only
        // when the background is really another.
        if (SgClas->palette().color(QPalette::Window) != m_fonsLlistats) {
            QPalette gp = SgClas->palette();
            gp.setColor(QPalette::Window, m_fonsLlistats);
            SgClas->setPalette(gp);
            m_referBanderes = true;
        }
        SgClas->setColors(colorLlistats(m_fontLlistat.cfont), m_fonsLlistats);
    }
    if (d.llistat2) {
        m_alcadaLlistat2 = d.llistat2->alcada;
        m_ampladaLlistat2 = d.llistat2->amplada;
        m_filesLlistat2 = d.llistat2->files;
    }
    // Runs after both records, so the font, corner, height and row count are all in place when the
    // grid is measured.
    if (d.llistat || d.llistat2)
        mesurarLlistat();
    if (d.mostrarFed)
        m_mostrarFed = *d.mostrarFed;
    if (d.mostrarBanderes)
        m_mostrarBanderes = *d.mostrarBanderes;
    // The same size again does not mark the flags for rebuilding.
    if (d.bandera && *d.bandera != m_midaBandera) {
        m_midaBandera = *d.bandera;
        m_referBanderes = true;
    }
    for (auto it = d.percentatges.cbegin(); it != d.percentatges.cend(); ++it)
        m_percentatges.insert(it.key(), it.value());
    if (d.lliure) {
        // The text goes in first because the style sizes the label to it.
        LbPrede->setText(d.lliure->text);
        aplicarEstilText(LbPrede, d.lliure->estil);
    }
}

// The grid's size: the list height cut at the layer's bottom and fitted to whole rows.
void Panel::mesurarLlistat()
{
    // Until the layer has a size of its own, that of the panel stands in for it.
    const int alcadaCapa = twLlistats(FrNotes->height() > 0 ? FrNotes->height() : height());
    const int ampladaCapa = twLlistats(FrNotes->width() > 0 ? FrNotes->width() : width());
    // The calculation is in twips while the grid thinks in pixels, so the row height asked for is
    // converted on the way in and the accepted one on the way back.
    const MidaGraella m = mesurarGraella(m_llista.top(), m_alcadaLlistat2, m_filesLlistat2, alcadaCapa,
                                         [this](int demanada) { return twLlistats(SgClas->alcadaAcceptada(pxLlistats(demanada))); });
    // For the width, centred elements leave 1500 twips free on the right: 19200 - 600 - 1500 gives
    // 17100. Otherwise the stored width is cut at the edge: 18000 fits in the 18600 available and
    // stays.
    m_llista.setHeight(m.alcada);
    // The table never runs past the layer's right edge, whatever width the layout stores.
    m_llista.setWidth(m_centrarElements ? ampladaCapa - m_llista.left() - 1500
                                        : qMin(m_ampladaLlistat2, ampladaCapa - m_llista.left()));
    SgClas->setPagina(m.files, pxLlistats(m.alcadaFila));
    SgClas->setGeometry(pxLlistats(m_llista.left()), pxLlistats(m_llista.top()), pxLlistats(m_llista.width()), pxLlistats(m_llista.height()));
    // The layer may have changed size since the layout was applied, so a line that runs to its
    // edge is drawn out again.
    if (m_liniaLlistats.llargBuit)
        Line1->setGeometry(Line1->x(), Line1->y(), qMax(1, FrNotes->width() - Line1->x()), Line1->height());
}

// Loads the flag pictures by key; the rows name the one they want in their bandera field. Missing
// or unreadable files are left out. The map is handed over in every case, so after a failure the
// grid receives an empty one.
void Panel::CREARBANDERES()
{
    QMap<QString, QPixmap> pictures;
    store::Database *d = db();
    if (d) {
        try {
            const QMap<QString, Bandera> banderes = crearBanderes(*d, common::units::twipsToPixels(m_midaBandera));
            for (auto it = banderes.cbegin(); it != banderes.cend(); ++it) {
                if (it.value().fitxer.isEmpty())
                    continue;
                const QImage img(it.value().fitxer);
                if (!img.isNull())
                    pictures.insert(it.key(), QPixmap::fromImage(img));
            }
        } catch (const store::StoreError &) {
        }
    }
    SgClas->setBanderes(pictures);
}

// ---- Columns and pictures ---------------------------------------------------------------------

void Panel::columnesPagina(int vista, bool sortida)
{
    // The widths are shares of the grid's present width, so the grid must have its geometry before
    // this runs. The cells built for each row must follow the same column order.
    const int w = SgClas->width();
    const auto part = [&](const char *clau) { return w * m_percentatges.value(QLatin1String(clau)) / 100; };
    // With a grid of 1200 pixels and a share of 20, the zone is 240: a flag of 45 leaves 195 for
    // the text. A flag as wide as its share or wider takes all of it and the text gets nothing.
    const int ampleBandera = pxLlistats(m_midaBandera.width());
    // A share holding a flag and a text: the flag first takes its width.
    const auto zona = [&](int quota, int &bandera, int &text) {
        if (!m_mostrarBanderes) {
            bandera = 0;
            text = quota;
        } else if (ampleBandera >= quota) {
            bandera = quota;
            text = 0;
        } else {
            bandera = ampleBandera;
            text = quota - ampleBandera;
        }
    };
    using C = GraellaRanquing::Columna;
    const Qt::Alignment dreta = Qt::AlignRight, esquerra = Qt::AlignLeft;
    if (sortida) {
        int bandera = 0, text = 0;
        zona(part("%EquI"), bandera, text);
        // The last argument is the index of the flag column: 1 here and for teams, 4 for
        // individuals.
        SgClas->setColumnes({C{text, esquerra}, C{bandera, esquerra}, C{w - part("%EquI"), esquerra}}, 1);
    } else if (vista == VistaEquips) {
        int bandera = 0, text = 0;
        zona(part("%NomE"), bandera, text);
        SgClas->setColumnes({C{part("%RanE"), dreta}, C{bandera, esquerra}, C{text, esquerra}, C{part("%TotE"), dreta},
                             C{0, esquerra}},
                            1);
    } else {
        int bandera = 0, text = 0;
        zona(part("%EquI"), bandera, text);
        // The columns of width 0 keep data in the row without showing it. Cell 1 holds the bib,
        // which the search for a participant relies on.
        SgClas->setColumnes({C{part("%RanI"), dreta}, C{0, dreta}, C{part("%NomI"), esquerra}, C{text, esquerra},
                             C{bandera, esquerra}, C{0, esquerra}, C{part("%TotI"), dreta}},
                            4);
    }
}

// The views that are not of an apparatus have a single picture, so the other three labels are
// hidden. Here the visibility stored in the layout is respected.
void Panel::imatgeVista(const QString &icona)
{
    for (QLabel *l : {LbClassi, ImClassi2, LbClassi2})
        l->hide();
    const Estil &e = m_imatgeAparell;
    ImClassi->setGeometry(pxLlistats(e.left), pxLlistats(e.top), pxLlistats(e.llarg), pxLlistats(e.tamany));
    ImClassi->setPixmap(QPixmap::fromImage(common::Pictures::icon(icona)));
    ImClassi->setVisible(e.visible);
}

void Panel::imatgesPagina(const Presentacio &p, bool)
{
    for (QLabel *l : {LbClassi, ImClassi, LbClassi2, ImClassi2})
        l->hide();
    const Estil &e = m_imatgeAparell;
    const int w = pxLlistats(e.llarg), h = pxLlistats(e.tamany), l = pxLlistats(e.left), t = pxLlistats(e.top);
    // pas is the number of the cell, counted from 0: with the design values cell 0 starts at pixel
    // 1040 and cell 1 at 1140.
    const auto posar = [&](QLabel *lb, int pas, const QImage &img) {
        lb->setGeometry(l + pas * w, t, w, h);
        lb->setPixmap(QPixmap::fromImage(img));
        lb->show();
    };
    if (!p.conjunt) {
        posar(ImClassi, 0, common::Pictures::apparatus(p.aparell));
        return;
    }
    posar(LbClassi, 0, common::Pictures::icon(p.compte));
    posar(ImClassi, 1, common::Pictures::apparatus(p.aparell));
    if (p.aparell2 != 0) {
        posar(LbClassi2, 2, common::Pictures::icon(p.compte2));
        posar(ImClassi2, 3, common::Pictures::apparatus(p.aparell2));
    }
}

// Each answer is remembered, including the empty one of a category that is not a group. A group
// that changes is read again only once its entry has left m_grups.
QStringList Panel::membresGrup(const QString &categoria)
{
    const auto it = m_grups.constFind(categoria);
    if (it != m_grups.constEnd())
        return *it;
    const QStringList membres = ranking::membresGrupCategories(categoria);
    m_grups.insert(categoria, membres);
    return membres;
}

// ---- Views and categories ---------------------------------------------------------------------

bool Panel::modeSortida() const
{
    // Start lists exist for the apparatus views alone. They are asked for either directly, by
    // mostrarLlistaSortida(), or through the competition window's hook.
    if (!esVistaAparell(m_vista))
        return false;
    return m_sortidaDirecta.has_value() || (hooksPanel().llistaSortida && hooksPanel().llistaSortida());
}

// Builds the page for the current view and category. PANELMEDALLER() has to come after the ranking
// is built, because it moves the grid that the build has just placed.
void Panel::TbClas_ButtonClick()
{
    m_ultimaPaginaMostrada = false;
    if (CbCateg->currentIndex() < 0)
        return;
    if (m_vista == 0)
        m_vista = VistaTotal;
    if (modeSortida()) {
        ACTUALITZARLLISTATSCOMPETICIONSROTACIONS();
        return;
    }
    ACTUALITZARLLISTATSCOMPETICIONS();
    PANELMEDALLER();
}

void Panel::CbCateg_Click()
{
    // On the entry for all categories the paging does not go on to another one. Elsewhere the
    // setting decides, and an empty one means yes.
    if (CbCateg->currentText() == common::MissatgeOr(9, st::Idioma, QStringLiteral("(Totes)")))
        m_passarCategoria = false;
    else
        m_passarCategoria = llegirBoolea(common::Settings::read(QStringLiteral("Pantalla"), QStringLiteral("SiPassarCate")));
    TbClas_ButtonClick();
}

void Panel::mostrarVista(int vista)
{
    if (vista < 1 || vista > 8)
        return;
    // Forgets any start list asked for directly, or modeSortida() would go on showing it in place
    // of the ranking.
    m_sortidaDirecta.reset();
    capaRanquing(vista);
}

void Panel::mostrarLlistaSortida(int aparell, int subdivisio, int rotacio)
{
    if (aparell < 1 || aparell > 6)
        return;
    m_sortidaDirecta = std::make_pair(subdivisio, rotacio);
    // The apparatus views follow the two general ones, so apparatus 1 is view 3 and apparatus 6 is
    // view 8.
    capaRanquing(aparell + 2);
}

// ---- The page build ---------------------------------------------------------------------------

void Panel::ACTUALITZARLLISTATSCOMPETICIONS()
{
    // Builds the ranking page: gathers the options, reads the rows, chooses the pictures, sets the
    // columns and fills the grid, which stays hidden meanwhile.
    m_ultimaPaginaMostrada = false;
    SgClas->setEnabled(true);
    SgClas->hide();
    SgClas->setGeometry(pxLlistats(m_llista.left()), pxLlistats(m_llista.top()), pxLlistats(m_llista.width()), pxLlistats(m_llista.height()));
    const int vista = m_vista == 0 ? int(VistaTotal) : m_vista;
    store::Database *d = db();
    OpcionsPagina o;
    o.vista = vista;
    o.categoria = CbCateg->currentText();
    o.membresGrup = membresGrup(o.categoria);
    o.conjunts = EsLlistatConjuntPanel;
    o.mostrarFed = m_mostrarFed;
    o.desempat = st::OpcioDesempat != 0;
    o.resultatsCanviats = st::ResultatsCanviats == 1;
    o.podi = m_siMedaller;
    o.idioma = st::Idioma;
    // The old page is dropped before reading, so a failure gives an empty page of the right view
    // and not the rows of the previous one.
    m_pagina = Pagina{};
    m_pagina.vista = vista;
    if (d) {
        try {
            if (vista == VistaEquips)
                o.equips = teams::opcionsDeLEstat(*d);
            m_pagina = construirPagina(*d, o);
        } catch (const store::StoreError &) {
        }
    }
    // The view's picture.
    if (vista == VistaEquips) {
        imatgeVista(QStringLiteral("rank-team"));
    } else if (vista == VistaTotal) {
        imatgeVista(EsLlistatConjuntPanel ? QStringLiteral("groups") : QStringLiteral("rank-individual"));
    } else if (d) {
        // A group of categories has no apparatus picture of its own, so its first member stands
        // for it.
        QString categoria = o.categoria;
        if (!o.membresGrup.isEmpty())
            categoria = o.membresGrup.first().trimmed();
        imatgesPagina(imatgesRanquingAparell(*d, vista - 2, EsLlistatConjuntPanel, categoria), true);
    }
    // Must follow the setGeometry() above, as the widths come from the grid.
    columnesPagina(vista, false);
    QVector<GraellaRanquing::Fila> files;
    files.reserve(m_pagina.files.size());
    for (const FilaPagina &f : std::as_const(m_pagina.files)) {
        // The cell order mirrors columnesPagina(): teams have their name in cell 2, and
        // individuals their bib in cell 1.
        GraellaRanquing::Fila g;
        if (vista == VistaEquips)
            g.cells = QStringList{f.lloc, QString(), f.nom, f.nota, f.bandera};
        else
            g.cells = QStringList{f.lloc,   QString::number(f.dorsal), f.nom, f.equip, QString(), f.categoria,
                                  f.nota};
        g.color = f.color;
        g.bandera = f.bandera;
        files << g;
    }
    SgClas->setFiles(files);
    if (!files.isEmpty())
        SgClas->show();
}

// Finds the current participant in the rows of the grid, by club on a team page and by bib
// elsewhere, then marks the row and scrolls to it.
void Panel::ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE()
{
    SgClas->hide();
    m_marcarRegistre = true;
    int trobada = -1;
    const auto &files = SgClas->files();
    const bool equips = m_pagina.vista == VistaEquips && !modeSortida();
    const int num = dorsalDeText(TxNum);
    for (int i = 0; i < files.size(); ++i) {
        // The test against 0 belongs to the bib comparison only, and keeps a missing bib from
        // matching cells that hold no number.
        if (equips ? files[i].cells.value(2) == ClubPanel : files[i].cells.value(1).toInt() == num && num != 0) {
            trobada = i;
            break;
        }
    }
    if (trobada < 0) {
        // Nobody found: the mark is removed and the list starts from its first row.
        m_marcarRegistre = false;
        SgClas->setFilaMarcada(-1);
        SgClas->setPrimeraFila(0);
    } else {
        SgClas->setFilaMarcada(trobada);
        // The row found becomes the last of the page: with ten rows a page, row 12 gives a first
        // row of 3. The lower bound keeps rows near the top from giving a negative one.
        SgClas->setPrimeraFila(qMax(0, trobada - SgClas->filesPerPagina() + 1));
    }
    SgClas->show();
}

// Builds the start list of an apparatus, subdivision and rotation. The competition title and the
// category caption are hidden, and the two other captions take the numbers of the list in place of
// those of the current exercise.
void Panel::ACTUALITZARLLISTATSCOMPETICIONSROTACIONS()
{
    TxCompe->hide();
    LbCate->hide();
    SgClas->setEnabled(true);
    SgClas->hide();
    // Half of the width left over is added to the stored left side: a list of 1200 pixels on a
    // layer of 1280 starts at 40 + 40 = 80.
    const int left = pxLlistats(m_llista.left()) + (FrNotes->width() - pxLlistats(m_llista.width())) / 2;
    SgClas->setGeometry(left, pxLlistats(m_llista.top()), pxLlistats(m_llista.width()), pxLlistats(m_llista.height()));
    const int aparell = m_vista - 2;
    int s = 0, r = 0;
    // The numbers asked for directly come first; otherwise they are taken from the entries of the
    // competition window.
    if (m_sortidaDirecta) {
        s = m_sortidaDirecta->first;
        r = m_sortidaDirecta->second;
    } else {
        s = numeroDeLEntrada(hooksPanel().subdivisioLlista ? hooksPanel().subdivisioLlista() : QString());
        r = numeroDeLEntrada(hooksPanel().rotacioLlista ? hooksPanel().rotacioLlista() : QString());
    }
    store::Database *d = db();
    if (d)
        imatgesPagina(imatgesSortida(*d, aparell, s, r), true);
    columnesPagina(m_vista, true);
    const RotulsSortida rotuls = rotulsSortida(s, r, st::Idioma);
    LbSub->setText(rotuls.sub);
    LbSub->adjustSize();
    LbRot->setText(rotuls.rot);
    LbRot->adjustSize();
    // Emptied before reading, so a failure shows an empty list and not the previous one.
    m_sortida.clear();
    if (d) {
        try {
            m_sortida = llistaSortida(*d, aparell, s, r);
        } catch (const store::StoreError &) {
        }
    }
    QVector<GraellaRanquing::Fila> files;
    for (const FilaSortida &f : std::as_const(m_sortida)) {
        GraellaRanquing::Fila g;
        const QString primera = m_mostrarFed ? f.fed : f.club;
        g.cells = QStringList{primera, QString(), f.nom + QStringLiteral("  ")};
        // The federation or club shown in the first cell is also the key of the flag picture.
        g.bandera = primera;
        files << g;
    }
    SgClas->setFiles(files);
    SgClas->show();
}

// Shares out the list area. For the podium the title takes the top and the grid the rest below it,
// with the rotation captions emptied; otherwise the grid gets the whole height and the captions
// are written again.
void Panel::PANELMEDALLER()
{
    const QRect llista(pxLlistats(m_llista.left()), pxLlistats(m_llista.top()), pxLlistats(m_llista.width()), pxLlistats(m_llista.height()));
    SgClas->hide();
    if (m_siMedaller) {
        TxCompe->setGeometry(llista.left(), llista.top(), llista.width(), TxCompe->height());
        SgClas->setGeometry(SgClas->x(), llista.top() + TxCompe->height() + pxLlistats(100), SgClas->width(),
                            llista.height() - TxCompe->height());
        SgClas->show();
        LbSub->clear();
        LbRot->clear();
        TxCompe->show();
    } else {
        SgClas->setGeometry(SgClas->x(), llista.top(), SgClas->width(), llista.height());
        SgClas->show();
        TxCompe->hide();
        CONTROLROTACIO();
    }
}

// ---- Paging -----------------------------------------------------------------------------------

void Panel::paginaSeguent()
{
    // Goes forward in stages: a full page, then the last one, and after that whatever follows the
    // end. A ranking then returns to its first row or passes to the next category, according to
    // m_passarCategoria.
    const int n = int(SgClas->files().size());
    const PasPagina p = pasPagina(SgClas->primeraFila(), n, SgClas->filesPerPagina(), m_ultimaPaginaMostrada);
    if (p.tipus == PasPagina::Endavant) {
        SgClas->setPrimeraFila(p.primeraFila);
    } else if (p.tipus == PasPagina::Darrera) {
        SgClas->setPrimeraFila(p.primeraFila);
        // Remembered so that the next call knows the end has already been seen.
        m_ultimaPaginaMostrada = true;
    } else if (modeSortida()) {
        // A start list stays on its last page.
    } else if (!m_passarCategoria) {
        SgClas->setPrimeraFila(0);
        m_ultimaPaginaMostrada = false;
    } else if (CbCateg->currentIndex() > 0) {
        CONTROLSIHIHAGIMNASTESCATEGORIA();
    }
}

void Panel::paginaAnterior()
{
    const int perPagina = SgClas->filesPerPagina();
    if (m_passarCategoria && !modeSortida()) {
        // A place of 1 in the first visible row means that the top of the ranking is showing, so
        // going back leads to the previous category. An index of at least 2 is required, so this
        // never reaches entry 0.
        const int lloc = int(common::Settings::leadingNumber(SgClas->text(SgClas->primeraFila(), 0).left(3)));
        if ((lloc == 1 || SgClas->files().size() < perPagina) && CbCateg->currentIndex() >= 2) {
            CbCateg->setCurrentIndex(CbCateg->currentIndex() - 1);
            regleCategoria();
        }
    }
    m_ultimaPaginaMostrada = false;
    // Goes back one page without passing the top: from row 12 with ten a page it reaches row 2,
    // and from row 4 it stops at 0.
    SgClas->setPrimeraFila(qMax(0, SgClas->primeraFila() - perPagina));
}

void Panel::CONTROLSIHIHAGIMNASTESCATEGORIA()
{
    QStringList entrades;
    for (int i = 0; i < CbCateg->count(); ++i)
        entrades << CbCateg->itemText(i);
    // Stays at -1 when the database is missing or fails, which the test below treats like finding
    // no category.
    int i = -1;
    if (store::Database *d = db()) {
        try {
            i = seguentCategoria(*d, entrades, CbCateg->currentIndex(), m_vista == 0 ? int(VistaTotal) : m_vista);
        } catch (const store::StoreError &) {
        }
    }
    // No category with marks, or the one shown: the page shown starts again from its first page.
    if (i < 0 || i == CbCateg->currentIndex())
        CbCateg_Click();
    else
        CbCateg->setCurrentIndex(i);
    if (m_mostrarCategoria) {
        LbCate->setText(rotulCategoria(CbCateg->currentText(), st::Idioma));
        LbCate->adjustSize();
    }
}

void Panel::TmAuto_Timer()
{
    // The pages turn only while the display or the window named Form2 is active, so they stand
    // still behind any other window.
    QWidget *activa = QApplication::activeWindow();
    if (activa != this && !(activa && activa->objectName() == QLatin1String("Form2")))
        return;
    if (modeSortida() || !m_paginacioAutomatica)
        return;
    if (!segonMonitor()) {
        // With a single screen the turn is posted as a Page Down key instead of calling
        // paginaSeguent() directly.
        postarTecla(vk::AvPag, false);
        return;
    }
    if (!FrNotes->isVisible())
        return;
    paginaSeguent();
    miniatura();
}

// ---- The competition window's side --------------------------------------------------------------

void panelMostrarVista(int vista, int indexCategoria)
{
    Panel *p = Panel::instance();
    if (!p)
        return;
    // The category is chosen before the view because the page takes it from the combo. An index
    // out of range keeps the current one.
    QComboBox *c = p->quadreCategories();
    if (indexCategoria >= 0 && indexCategoria < c->count())
        c->setCurrentIndex(indexCategoria);
    p->mostrarVista(vista);
}

void panelMostrarLlistaSortida(int aparell, int subdivisio, int rotacio)
{
    if (Panel *p = Panel::instance())
        p->mostrarLlistaSortida(aparell, subdivisio, rotacio);
}

void panelAturarPaginacio()
{
    if (Panel *p = Panel::instance())
        p->aturarPaginacio();
}

}  // namespace display::ui
