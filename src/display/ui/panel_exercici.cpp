// The exercise on the public display's score layer: the participant of a bib, the marks and rank,
// the walk along the order of passage, the subdivision and rotation captions and the category
// caption.
#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include "common/pictures.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "display/recorregut.h"
#include "display/textos.h"
#include "display/ui/panel.h"
#include "display/ui/panel_detail.h"
#include "display/ui/tabpanel.h"
#include "ranking/ui/procediments.h"
#include "store/storeerror.h"
#include "store/jetfunctions.h"

namespace display::ui {

namespace st = common::state;
using namespace panel_detail;

// ---- Categories -----------------------------------------------------------------------------

void Panel::regleCategoria()
{
    if (m_mostrarCategoria) {
        LbCate->setText(rotulCategoria(CbCateg->currentText(), st::Idioma));
        LbCate->adjustSize();
    }
}

void Panel::seleccionarCategoria(int index)
{
    CbCateg->setCurrentIndex(index);
    regleCategoria();
}

void Panel::ranquingInicial()
{
    // Prefers the second entry, and takes the first when there are fewer than two. The hook is
    // told even when the list is empty; the combo is changed only if the entry exists.
    const int index = CbCateg->count() >= 2 ? 1 : 0;
    if (hooksPanel().seleccionarCategoriaPanel)
        hooksPanel().seleccionarCategoriaPanel(index);
    if (CbCateg->count() > index)
        CbCateg->setCurrentIndex(index);
}

// Makes the ranking follow the exercise in progress. The page is merely rebuilt when the category
// shown already covers it: the first entry or none, the same category, or a group that contains
// it. Otherwise the category changes, and one that is not in the list leaves the page alone.
void Panel::seguirExercici()
{
    const QString categoria = hooksPanel().categoriaExercici ? hooksPanel().categoriaExercici() : QString();
    if (CbCateg->currentIndex() <= 0 || store::jetCompare(categoria, CbCateg->currentText()) == 0) {
        ACTUALITZARLLISTATSCOMPETICIONS();
        return;
    }
    if (!membresGrup(CbCateg->currentText()).isEmpty() &&
        ranking::ComprovarGrupCategoria(CbCateg->currentText(), categoria)) {
        ACTUALITZARLLISTATSCOMPETICIONS();
        return;
    }
    // MatchFixedString compares the whole text without regard to case.
    const int idx = CbCateg->findText(categoria, Qt::MatchFixedString);
    if (idx >= 0)
        seleccionarCategoria(idx);
}

// Selects the category of the participant shown. It comes from the competition window when
// m_terminalPanel is 3 and the hook is set, and otherwise from the current row; with the option
// off the caption is just emptied.
void Panel::TrobarCategoriaGimnasta()
{
    if (!st::OpcioRanquinCat) {
        LbCate->clear();
        return;
    }
    QString categoria;
    if (m_terminalPanel == 3 && hooksPanel().categoriaExercici)
        categoria = hooksPanel().categoriaExercici();
    else if (m_fila >= 0 && m_fila < m_files.size())
        categoria = m_files[m_fila].categoria;
    // A group that already contains this category stays selected, rather than giving way to the
    // single category.
    if (st::EsGrupCategories && CbCateg->currentIndex() > 0 &&
        ranking::ComprovarGrupCategoria(CbCateg->currentText(), categoria))
        return;
    const int idx = CbCateg->findText(categoria, Qt::MatchFixedString);
    if (idx >= 0)
        seleccionarCategoria(idx);
}

// ---- The exercise -----------------------------------------------------------------------------

store::Database *Panel::db()
{
    // The connection is opened at the first request and kept. After a failure the caller gets
    // null, and the next call tries again. The pointer refers to a member of the panel, so callers
    // must not delete it.
    if (!m_db.isOpen()) {
        try {
            m_db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        } catch (const store::StoreError &) {
            return nullptr;
        }
    }
    return &m_db;
}

void Panel::COMENCARCOMPETICIO()
{
    ImImatge->setGeometry(rect());
    db();
    // A bib already sent to the panel wins; the current one is used only when there is none.
    if (TxNum.isEmpty() && st::NumActual != 0)
        TxNum = QString::number(st::NumActual);
    BtNum_Click();
    if (TabPanel *t = TabPanel::instance())
        t->posarActiuSiBuit(LbNom->text());
    setFocus();
}

// Loads the participant whose bib is in TxNum, chooses one of their rows and refreshes the marks,
// captions and category. A bib of 0, a failed reading or a bib without rows returns before m_files
// changes, so the previous participant stays.
void Panel::BtNum_Click()
{
    if (TxNum.isEmpty()) {
        setFocus();
        return;
    }
    const int dorsal = dorsalDeText(TxNum);
    store::Database *d = db();
    if (dorsal == 0 || !d)
        return;
    QVector<FilaRot> files;
    try {
        files = llegirFilesDorsal(*d, dorsal);
    } catch (const store::StoreError &) {
        return;
    }
    if (files.isEmpty())
        return;
    st::NumActual = files[0].num;
    // Worked out before triarFila() runs and the pending apparatus is cleared, since both inputs
    // change below. It is true when neither the tag nor a pending code from 6 to 11 asks for an
    // apparatus; only then does the order of passage move to the chosen row.
    const bool perOrdre = BtNumTag.isEmpty() && !(m_aparellPendent >= 6 && m_aparellPendent <= 11);
    // Carries the request in and the remainder out: after triarFila() the two tags and the search
    // mode are copied back, as it may have altered them.
    Triatge t;
    t.aparellDemanat = BtNumTag;
    t.aparellPendent = m_aparellPendent;
    t.ordrePasDemanat = TxNumTag;
    t.modeCerca = m_modeCerca;
    t.ocults = m_ocults;
    const int fila = triarFila(files, t);
    BtNumTag = t.aparellDemanat;
    TxNumTag = t.ordrePasDemanat;
    m_modeCerca = t.modeCerca;
    m_files = files;
    m_fila = fila;
    if (perOrdre)
        st::OrdrePasActual = files[fila].ordrepas;
    // A pending apparatus counts for one search only.
    m_aparellPendent = 0;
    const FilaRot &f = m_files[m_fila];
    LbNom->setText(QString::number(f.num) + QStringLiteral("  ") + f.nom);
    LbNom->adjustSize();
    NumPanel = f.num;
    NomPanel = f.nom;
    ClubPanel = f.club;
    ACTUALITZARNOTES();
    CONTROLROTACIO();
    TrobarCategoriaGimnasta();
    // With a second monitor the focus returns to the competition window through its hook, so the
    // operator can go on typing; in the other cases the display keeps the keyboard.
    if (segonMonitor() && m_capa == Capa::Notes) {
        miniatura();
        if (hooksPanel().focusCompeticio)
            hooksPanel().focusCompeticio();
    } else {
        setFocus();
    }
}

void Panel::OcultarNotes()
{
    for (QLabel *l : {LbExe, LbD1, LbD2, LbPenal, LbNotaA, LbEle, LbPunts, LbRan, LbSalt})
        l->hide();
}

// Shows one mark, or hides and empties its label when there is none. flag is the visibility set by
// the layout. The text must be in place before ajustarDreta(), which measures it to find the left
// side.
void Panel::posarValor(QLabel *l, const Valor &v, bool flag)
{
    if (!v.mostrat) {
        l->hide();
        l->clear();
        return;
    }
    l->setVisible(flag);
    l->setText(v.text);
    ajustarDreta(l);
}

// Reads the marks of the current row and puts them on the score layer. If the reading fails, the
// marks already there remain.
void Panel::ACTUALITZARNOTES()
{
    const Ocupat ocupat(this);
    // Pending events run before the row is tested, because a handler may change m_fila or m_files.
    deixarPassarEsdeveniments();
    if (m_fila < 0 || m_fila >= m_files.size())
        return;
    const int sequencia = hooksPanel().sequenciaNum ? hooksPanel().sequenciaNum() : 0;
    // When the competition window has another bib in progress, the clocks and the go picture do
    // not belong to the participant shown, so they are hidden.
    if (sequencia != 0 && dorsalDeText(TxNum) != sequencia) {
        ImGo->hide();
        amagarRellotges();
    }
    store::Database *d = db();
    if (!d)
        return;
    DadesNotes n;
    try {
        n = omplirNotes(*d, m_files[m_fila]);
    } catch (const store::StoreError &) {
        return;
    }
    if (ImFlag->isVisibleTo(PnLocal)) {
        // No file, or one that cannot be loaded, gives a null image, and the flag of the previous
        // participant is cleared.
        const QImage bandera = n.bandera.isEmpty() ? QImage() : QImage(n.bandera);
        if (bandera.isNull())
            ImFlag->clear();
        else
            ImFlag->setPixmap(QPixmap::fromImage(bandera));
    }
    LbEquip->setText(n.equip);
    LbEquip->adjustSize();
    // A value for which no layout has stored a visibility counts as visible.
    const auto flag = [this](const char *clau) { return m_visibleValor.value(QLatin1String(clau), true); };
    posarValor(LbPunts, n.punts, flag("NF"));
    if (n.puntuat) {
        ImGo->hide();
        amagarRellotges();
    }
    posarValor(LbExe, n.dificultat, flag("NP"));
    posarValor(LbD1, n.d1, flag("D1"));
    posarValor(LbD2, n.d2, flag("D2"));
    posarValor(LbNotaA, n.artistic, flag("NotaA"));
    posarValor(LbEle, n.execucio, flag("Elem"));
    posarValor(LbPenal, n.penal, flag("Penal"));
    posarValor(LbSalt, n.temps, flag("Nsalt"));
    presentacio(n);
    m_notesMostrades = n;
    // ajustarDreta() makes room only for neighbours that are not hidden, so the rank comes after
    // the marks. In the design layout it shares its line with NP and D1, which end further left.
    posarValor(LbRan, n.rang, flag("Ranq"));
    st::ObjectesConjunt = n.objectesConjunt;
    st::SegonAparellConjunt = n.segonAparellConjunt;
}

// Dresses the name, team, flag and apparatus pictures with the plain records or, for a group, with
// the "C" ones. The four pictures are hidden first, because a group may use all of them and an
// individual only one.
void Panel::presentacio(const DadesNotes &d)
{
    for (QLabel *l : {ImApa, ImApa2, LbApa, LbApa2})
        l->hide();
    const Presentacio &p = d.presentacio;
    const QString sufix = p.conjunt ? QStringLiteral("C") : QString();
    aplicarEstilText(LbNom, m_registres.value(QStringLiteral("Nom") + sufix));
    aplicarEstilText(LbEquip, m_registres.value(QStringLiteral("Equip") + sufix));
    aplicarEstilImatge(ImFlag, m_registres.value(QStringLiteral("Banderes") + sufix), true);
    if (!p.conjunt) {
        aplicarEstilImatge(ImApa, m_registres.value(QStringLiteral("Aparell")), false);
        posarImatge(ImApa, common::Pictures::apparatus(p.aparell));
        ImApa->show();
        return;
    }
    // The stored rectangle is that of the first cell, and the others follow at steps of its width.
    // With the design values the cells are 120 pixels wide and start at pixels 40, 160, 280 and
    // 400; the last two are used only if there is a second apparatus.
    const Estil e = m_registres.value(QStringLiteral("AparellC"));
    const int w = pxCapa(PnLocal, e.llarg), h = pxCapa(PnLocal, e.tamany), l = pxCapa(PnLocal, e.left),
              t = pxCapa(PnLocal, e.top);
    LbApa->setGeometry(l, t, w, h);
    ImApa->setGeometry(l + w, t, w, h);
    if (!p.compte.isEmpty())
        posarImatge(LbApa, common::Pictures::icon(p.compte));
    posarImatge(ImApa, common::Pictures::apparatus(p.aparell));
    LbApa->show();
    ImApa->show();
    if (p.aparell2 != 0) {
        LbApa2->setGeometry(l + 2 * w, t, w, h);
        ImApa2->setGeometry(l + 3 * w, t, w, h);
        posarImatge(LbApa2, common::Pictures::icon(p.compte2));
        posarImatge(ImApa2, common::Pictures::apparatus(p.aparell2));
        LbApa2->show();
        ImApa2->show();
    }
}

// Moves to the neighbouring participant in the order of passage, leaving out the hidden apparatus.
// With no current row the search starts from 0. When there is no neighbour the participant stays.
void Panel::PasarGimnastaOrdrePas()
{
    store::Database *d = db();
    if (d) {
        const int actual = m_fila >= 0 && m_fila < m_files.size() ? m_files[m_fila].ordrepas : 0;
        try {
            if (const auto p = pasOrdre(*d, actual, m_sentitPas == 3, m_ocults)) {
                TxNumTag.clear();
                TxNum = QString::number(p->num);
                // The same bib can have several rows, so the order of passage goes along with it
                // for triarFila(). Both tags and the search mode must be set before BtNum_Click(),
                // which reads them.
                TxNumTag = QString::number(p->ordrepas);
                m_modeCerca = 1;
                BtNum_Click();
            }
        } catch (const store::StoreError &) {
        }
    }
    setFocus();
}

// Updates the subdivision and rotation captions from the current row. Each caption is touched only
// when rotulsRotacio() marks it as changed; a failed reading leaves both as they were.
void Panel::CONTROLROTACIO()
{
    store::Database *d = db();
    if (!d || m_fila < 0 || m_fila >= m_files.size())
        return;
    const FilaRot &f = m_files[m_fila];
    bool queden = true;
    try {
        queden = quedenExercicis(*d, f.subdivisio);
    } catch (const store::StoreError &) {
        return;
    }
    const Rotuls r = rotulsRotacio(f.subdivisio, f.rotacio, queden, st::Idioma);
    if (r.canviaSub) {
        LbSub->setText(r.sub);
        LbSub->adjustSize();
    }
    if (r.canviaRot) {
        LbRot->setText(r.rot);
        LbRot->adjustSize();
    }
}
}  // namespace display::ui
