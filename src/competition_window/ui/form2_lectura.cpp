// A competition opened read-only (the file may not be written here): the window shows and prints it,
// and the desk and every editing command are disabled with a tooltip saying why.
#include <QAbstractItemView>
#include <QAction>
#include <QTableView>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/disponibilitat.h"
#include "competition_window/ui/deskadapter.h"
#include "competition_window/ui/form2.h"

namespace competition_window {

namespace st = common::state;

void aplicarNomesLectura(Form2 &f)
{
    if (!st::NomesLectura)
        return;
    const QString perque = common::MissatgeOr(1097, QStringLiteral("Read-only file"));
    const auto disponible = [] { return !st::NomesLectura; };
    // The menu commands that change the file, and their toolbar buttons (new, edit, delete, coaches,
    // judges, order of passage, groups, penalties, withdrawal).
    static const char *const ordres[] = {
        "MnuEditarAfegir", "MnuEditarEditar",  "MnuEditarEsborrar", "MnuEditarRenumerar", "MnuEditarNoEquip",
        "MnuBlocAfegir",   "MnuFitxerEntrena", "MnuFitxerJutges",   "MnuFitxerRotacio",   "MnuFitxerGrups",
        "MnuFitxerPenal",  "MnuFitxerImportar", "TbManten1",        "TbManten2",          "TbManten3",
        "TbManten5",       "TbManten6",        "TbManten7",         "TbManten8",          "TbManten9",
        "TbManten23",
    };
    for (const char *nom : ordres) {
        if (QAction *a = f.findChild<QAction *>(QString::fromLatin1(nom))) {
            common::lligarDisponibilitat(a, disponible);
            a->setToolTip(perque);
        }
    }
    // The desk takes no marks.
    if (auto *adapter = dynamic_cast<DeskAdapter *>(&f.desk()); adapter && adapter->widgetEscriptori()) {
        common::lligarDisponibilitat(adapter->widgetEscriptori(), disponible);
        adapter->widgetEscriptori()->setToolTip(perque);
    }
    // The list takes no typing.
    if (auto *llista = f.findChild<QTableView *>(QStringLiteral("SgGim")))
        llista->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

}  // namespace competition_window
