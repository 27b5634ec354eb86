#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QObject;
class QTableView;

namespace store {
class Database;
}

// The classification tab as the competition window builds and drives it.
namespace ranking_windows::ui {

// The competition window's controls and services the classification tab works with.
struct ControlsTabClassificacio {
    QAction *botons[10] = {};  // TbClas buttons 1-9 (1-8 one pressed group, 9 individuals/groups)
    QComboBox *categoria = nullptr;  // CbCateg
    QTableView *grid = nullptr;      // SgClas
    QLabel *captio = nullptr;        // LbCom(0)
    // The participant selected in the competition window's list: its bib and its club.
    std::function<QVariant()> dorsalSeleccionat;
    std::function<QString()> clubSeleccionat;
    // Focus back to the participant list / the bib box; the bib box alone.
    std::function<void()> focusLlista;
    std::function<void()> focusNumero;
    // The competition window's connection (the open file).
    std::function<store::Database *()> baseDades;
};

// What the competition window asks of its classification tab.
class PestanyaClassificacio {
public:
    virtual ~PestanyaClassificacio() = default;
    // A TbClas button (1-9).
    virtual void TbClas_ButtonClick(int b) = 0;
    // The category box's click: the pressed view again.
    virtual void CbCateg_Click() = 0;
    // Moves the grid to the row of the participant (or its team) just scored; the last row when
    // it is not listed.
    virtual void ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE(const QVariant &dorsal, const QString &club) = 0;
    // The view button pressed (1-8); 9 when none is.
    virtual int botoPremut() const = 0;
};

// The classification tab over the window's controls, a child of parent.
PestanyaClassificacio *crearPestanyaClassificacio(const ControlsTabClassificacio &controls, QObject *parent);

}  // namespace ranking_windows::ui
