// The registry browser's activation, its toolbar and its list menu: which list is shown and
// reading it from General.mdb.
#include "registry/ui/form7.h"

#include <QAbstractItemView>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QTableView>

#include "common/paths.h"
#include "common/ui/current.h"
#include "common/state.h"
#include "registry/llistatmodel.h"
#include "registry/ui/form7_detail.h"
#include "registry/ui/graella.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using namespace form7_detail;

namespace {

// The list kind of toolbar button 1-8 and back.
int tipusDeBoto(int boto)
{
    // Slot 0 holds -1 as a filler, so a button number indexes the table directly: button 3 gives
    // Jutges.
    static const int tipus[] = {-1, Gimnastes, Clubs, Jutges, Entrenadors, Categories, Federacions,
                                CategoriesJutges, CategoriesEntrenadors};
    // Any number outside 1-8 gives -1, which TbLlistat_ButtonClick takes as "not a list button".
    return boto >= 1 && boto <= 8 ? tipus[boto] : -1;
}

// Searches tipusDeBoto backwards, so the pairing of buttons and kinds is kept in one table only. A
// kind with no button gives -1.
int botoDeTipus(int tipus)
{
    for (int b = 1; b <= 8; ++b)
        if (tipusDeBoto(b) == tipus)
            return b;
    return -1;
}

}  // namespace

void Form7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activar();
}

void Form7::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends ActivationChange on losing the activation as well as on gaining it; only the gain
    // counts here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activar();
}

// Brings the grid into line with st::TipusLlistatGeneral, then gives it the focus and puts the
// cursor in the column fixed for the kind. It can run often, on showing and on each activation,
// because menuLlistatTriat returns early when the list is already up. Kinds without a case keep
// their list and cursor untouched.
void Form7::activar()
{
    // A window that has closed (or is closing) shows no list again.
    if (m_descarregat || !isVisible())
        return;
    const int tipus = st::TipusLlistatGeneral;
    int columna = -1;
    switch (tipus) {
    case Gimnastes:
    // CapLlistat means no list has been chosen yet, so the gymnasts open first.
    case CapLlistat:
        menuLlistatTriat(Gimnastes);
        columna = 0;
        break;
    case Clubs:
        menuLlistatTriat(Clubs);
        columna = 1;
        break;
    case Categories:
        menuLlistatTriat(Categories);
        columna = 1;
        break;
    case Jutges:
        menuLlistatTriat(Jutges);
        columna = 0;
        break;
    case Entrenadors:
        menuLlistatTriat(Entrenadors);
        columna = 0;
        break;
    default:
        return;
    }
    SgLlistat->setFocus();
    // With no current row, -1 becomes row 0; on an empty list anarA ignores the call.
    anarA(qMax(0, filaActual()), columna);
}

QAction *Form7::boto(int numero) const
{
    // value() gives nullptr for a number outside the vector, where operator[] would not be
    // allowed.
    return m_botons.value(numero);
}

QAction *Form7::menuLlistat(int tipus) const
{
    switch (tipus) {
    case Gimnastes: return MnuLlistatsGim;
    case Clubs: return MnuLlistatsEquips;
    case Categories: return MnuLlistatsCategories;
    case Jutges: return MnuLlistatsJut;
    case Federacions: return MnuLlistatsFed;
    case CategoriesJutges: return MnuLlistatsCategoriaJutges;
    case Entrenadors: return MnuLlistatsEntrena;
    case CategoriesEntrenadors: return MnuLlistatsCategoriaEntrena;
    default: return nullptr;
    }
}

void Form7::menuLlistatTriat(int tipus)
{
    QAction *menu = menuLlistat(tipus);
    if (!menu)
        return;
    // The list already shown: nothing (reactivating the window does not reload it).
    const int b = botoDeTipus(tipus);
    // Both conditions are needed: the kind lives in shared state, so it can match while this
    // window's button is still unchecked, and then the list has yet to be loaded.
    if (st::TipusLlistatGeneral == tipus && m_botons[b]->isChecked()) {
        // Puts the tick back in case the click on the entry took it off.
        menu->setChecked(true);
        return;
    }
    menu->setChecked(false);
    // The button must be checked before the call below, which reads isChecked() and shows nothing
    // for an unchecked button. mostrarLlistat then ticks the menu entry again.
    m_botons[b]->setChecked(true);
    TbLlistat_ButtonClick(b);
}

void Form7::TbLlistat_ButtonClick(int b)
{
    // Runs for command buttons too. desarAlcadaFila has to come before mostrarLlistat, while the
    // shared kind is still that of the list being left; with CapLlistat there is no such list.
    if (st::TipusLlistatGeneral == CapLlistat)
        st::TipusLlistatGeneral = Gimnastes;
    else
        desarAlcadaFila();

    switch (b) {
    case 10: MnuEditarAfegir_Click(); return;
    case 11: MnuEditarModificar_Click(); return;
    case 12: MnuEditarEsborrar_Click(); return;
    case 14: MnuEditarOrder_Click(); return;
    case 16: MnuEditarDeselect_Click(); return;
    case 17: MnuEditarSelect_Click(); return;
    case 19: MnuEinesGim_Click(); return;
    case 20: MnuEinesAparells_Click(); return;
    case 21: MnuEinesCrear_Click(); return;
    case 23: MnuLlistatsImprimir_Click(); return;
    case 25: MnuLlistatsTancar_Click(); return;
    default: break;
    }
    const int tipus = tipusDeBoto(b);
    if (tipus < 0)
        return;
    if (!m_botons[b]->isChecked()) {
        // A click that leaves the list button unchecked loads nothing; the menu entry just follows
        // the button.
        menuLlistat(tipus)->setChecked(false);
        return;
    }
    mostrarLlistat(tipus);
}

void Form7::mostrarLlistat(int tipus)
{
    for (int t : {Gimnastes, Clubs, Categories, Jutges, Federacions, CategoriesJutges, Entrenadors, CategoriesEntrenadors})
        menuLlistat(t)->setChecked(t == tipus);
    SgLlistat->hide();
    // An open edit is finished before the kind changes: escriureCella takes the kind from
    // st::TipusLlistatGeneral, so a later write would be handled as one of the new list.
    desarEdicio();
    // The description starts afresh from the kind alone, so the sort and selection of the previous
    // list do not carry over. refrescarModel below reads by it.
    m_descripcio = descripcioInicial(tipus);
    st::TipusLlistatGeneral = tipus;
    m_aspecte->setTipus(tipus);
    static_cast<GraellaLlistat *>(SgLlistat)->delegat()->setTipus(tipus);
    refrescarModel();

    // People are selected with Ctrl and Shift, clubs by toggling each row with a click; the other
    // lists have only a current cell.
    if (esPersona(tipus))
        SgLlistat->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (tipus == Clubs)
        SgLlistat->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        SgLlistat->setSelectionMode(QAbstractItemView::NoSelection);
    SgLlistat->setEditTriggers(esEditatALaGraella(tipus)
                                   ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                   : QAbstractItemView::NoEditTriggers);

    if (esPersonaOClub(tipus)) {
        ComptarRegistresLlistat();
        ConfigurarLlistat();
        OmplirLlistesCerca();
        SgLlistat->show();
    } else {
        // These lists are not counted, so the labels are emptied lest they keep the figures of the
        // list shown before.
        LbOrdreNum->clear();
        LbSelecNum->clear();
        ConfigurarLlistat();
        SgLlistat->show();
        OmplirLlistesCerca();
        alliberar();
    }
}

void Form7::refrescarModel()
{
    try {
        // The database is opened on the first read only; later calls reuse the open model.
        if (!m_model->obert())
            m_model->obrir(common::Paths::programFile(QStringLiteral("General.mdb")),
                           common::connexioPrograma());
        m_model->setDescripcio(m_descripcio, st::TextCap);
        m_model->Refresh();
    } catch (const store::StoreError &e) {
        // After a failed read the grid must not keep rows that do not match m_descripcio. The
        // StoreError ends here, so callers carry on with their set-up and anarA does nothing on an
        // empty list.
        m_model->buidarLlista();
        informarError(common::causaError(e));
    }
}
}  // namespace registry::ui
