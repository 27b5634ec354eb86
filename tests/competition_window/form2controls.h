/*
 * Lets tests reach the menus, actions, strips, tables, data models and timers of a Form2 window
 * without widening the window's public interface. A test calls ctl with its window pointer, gets a
 * small Form2Controls value around the raw pointer, and calls an accessor on it; the accessor
 * reads the member at that moment and keeps no copy. This compiles only because Form2 names the
 * class as a friend, so the class name and namespace must stay in step with that declaration.
 * Nothing here owns the window, which must outlive what the accessors return.
 */
#pragma once

#include "competition_window/datacontrol.h"
#include "competition_window/gimmodel.h"
#include "competition_window/ui/form2.h"
#include "competition_window/ui/panels.h"

namespace competition_window {

// The tests' view of the competition window's controls, which are private to the window.
class Form2Controls {
public:
    // The cast drops const so that a caller holding a const window still gets controls it can
    // click or change. Changing them through it is defined behaviour only if the Form2 object
    // itself was not created const.
    explicit Form2Controls(const Form2 *form) : f(const_cast<Form2 *>(form)) {}
    QMenu *MnuFitxer() const { return f->MnuFitxer; }
    QMenu *MnuEditar() const { return f->MnuEditar; }
    QMenu *MnuOpcions() const { return f->MnuOpcions; }
    QMenu *MnuBloc() const { return f->MnuBloc; }
    QAction *MnuFitxerEntrena() const { return f->MnuFitxerEntrena; }
    QAction *MnuFitxerJutges() const { return f->MnuFitxerJutges; }
    QAction *MnuFitxerRotacio() const { return f->MnuFitxerRotacio; }
    QAction *MnuFitxerGrups() const { return f->MnuFitxerGrups; }
    QAction *MnuFitxerPenal() const { return f->MnuFitxerPenal; }
    QAction *MnuFitxerVeri() const { return f->MnuFitxerVeri; }
    QAction *MnuFitxerImprimir() const { return f->MnuFitxerImprimir; }
    QAction *MnuFitxerImportar() const { return f->MnuFitxerImportar; }
    QAction *MnuFitxerSortir() const { return f->MnuFitxerSortir; }
    QAction *MnuEditarAfegir() const { return f->MnuEditarAfegir; }
    QAction *MnuEditarEditar() const { return f->MnuEditarEditar; }
    QAction *MnuEditarEsborrar() const { return f->MnuEditarEsborrar; }
    QAction *MnuEditarRenumerar() const { return f->MnuEditarRenumerar; }
    QAction *MnuEditarNoEquip() const { return f->MnuEditarNoEquip; }
    QAction *MnuOpcionsCol() const { return f->MnuOpcionsCol; }
    QAction *MnuOpcionsSeleccio() const { return f->MnuOpcionsSeleccio; }
    QAction *MnuOpcionsLlistat() const { return f->MnuOpcionsLlistat; }
    QAction *MnuOpcionsNum() const { return f->MnuOpcionsNum; }
    QAction *MnuOpcionsClas() const { return f->MnuOpcionsClas; }
    QAction *MnuOpcionsTasques() const { return f->MnuOpcionsTasques; }
    QAction *MnuOpcionsEditor() const { return f->MnuOpcionsEditor; }
    QAction *MnuOpcionsMarcador() const { return f->MnuOpcionsMarcador; }
    QAction *MnuOpcionsRot() const { return f->MnuOpcionsRot; }
    QAction *MnuOpcionsOcultar() const { return f->MnuOpcionsOcultar; }
    // Hands back the address of the first element of an array of action pointers, so callers index
    // it, as in MnuOpcionsOrdre()[3]. The array length is not carried along, and reading past the
    // end is undefined.
    QAction *const *MnuOpcionsOrdre() const { return f->MnuOpcionsOrdre; }
    QAction *MnuBlocAfegir() const { return f->MnuBlocAfegir; }
    QAction *MnuBlocVisual() const { return f->MnuBlocVisual; }
    QFrame *PnBotons() const { return f->PnBotons; }
    QToolBar *TbManten() const { return f->TbManten; }
    QToolBar *TbGO() const { return f->TbGO; }
    QToolBar *TbSWResult() const { return f->TbSWResult; }
    QFrame *PnLocal() const { return f->PnLocal; }
    QFrame *FrNotes() const { return f->FrNotes; }
    QFrame *PnNavegar() const { return f->PnNavegar; }
    QWidget *TbXarxa() const { return f->TbXarxa; }
    QFrame *SpPas() const { return f->SpPas; }
    QTableView *SgGim() const { return f->SgGim; }
    QFrame *PnRot() const { return f->PnRot; }
    QFrame *SgRot() const { return f->SgRot; }
    QTabWidget *PnClas() const { return f->PnClas; }
    QToolBar *TbClas() const { return f->TbClas; }
    QToolBar *TbPanelLlist() const { return f->TbPanelLlist; }
    QLabel *const *LbCom() const { return f->LbCom; }
    QLabel *const *LbTancar() const { return f->LbTancar; }
    QComboBox *CbCateg() const { return f->CbCateg; }
    QComboBox *CbCatePanel() const { return f->CbCatePanel; }
    QTableView *SgClas() const { return f->SgClas; }
    QListWidget *LsTareas() const { return f->LsTareas; }
    QLabel *ImTareas() const { return f->ImTareas; }
    QFrame *SpTareas() const { return f->SpTareas; }
    PanelEstat *PnTotal() const { return f->PnTotal; }
    PanelEstat *PnOrdre() const { return f->PnOrdre; }
    PanelEstat *PnNumSel() const { return f->PnNumSel; }
    PanelProgres *PnSelec() const { return f->PnSelec; }
    GimModel *DtGim() const { return f->DtGim; }
    DataControl *DtCate() const { return f->DtCate; }
    DataControl *DtClub() const { return f->DtClub; }
    DataControl *DtGrup() const { return f->DtGrup; }
    DataControl *DtNum() const { return f->DtNum; }
    // Timers come back by reference, unlike the widgets, so a reference kept by a test is valid
    // only as long as the window.
    TimerControl &Timer3() const { return f->Timer3; }
    TimerControl &TmMobil() const { return f->TmMobil; }
    TimerControl &TmFun() const { return f->TmFun; }

private:
    Form2 *f;
};

// ctl(f).SgGim() for a window held by any pointer (raw, unique_ptr, QPointer).
template <class P>
Form2Controls ctl(const P &form)
{
    // Dereferencing and then taking the address turns a raw pointer, unique_ptr or QPointer into
    // the same raw pointer. The pointer must not be null: check the result of opening the window
    // before calling ctl.
    return Form2Controls(&*form);
}

}  // namespace competition_window
