#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "import_export/font.h"

namespace import_export {

// The ten kinds of data an import maps a source column onto.
enum SlotImportacio {
    SlotCodi = 0,
    SlotNom,
    SlotCognoms,
    SlotEquip,
    SlotInstitucio,
    SlotFederacio,
    SlotCategoria,
    SlotDataNeix,
    SlotNoEquip,
    SlotConjunt,
    NombreSlots
};

// One box of the mapping: its entries, the one selected (-1 none) and whether the user may change it.
struct CaixaMapeig {
    QStringList entrades;
    int seleccio = -1;
    bool activa = false;
    QString text() const { return seleccio >= 0 && seleccio < entrades.size() ? entrades[seleccio] : QString(); }
};

struct Mapeig {
    std::array<CaixaMapeig, NombreSlots> caixes;
    bool opcions = false;  // the name recipe applies (not for another competition's participants)
};

// The box labels' column type per slot.
TipusCamp tipusSlot(int slot);

// The table proposed first: "gim" when the file has one, else the table imported last, else the
// first. -1 with no table.
int taulaProposada(const QStringList &taules, const QString &desada);

// The mapping proposed for a table: fixed for another competition's "gim" and for a table named
// "Import", otherwise the columns of each box's type, the stored choice (or the none entry
// textCap when that was stored) or the first column.
Mapeig mapejar(const QString &taula, const FilesFont &files, const std::array<QString, NombreSlots> &desades,
               const QString &textCap);

// Whether a slot is mapped: its text neither empty nor the none entry.
bool slotMapejat(const QString &text, const QString &textCap);

}  // namespace import_export
