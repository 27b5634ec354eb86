// Monitors, check of the monitor layout.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace display::ui {

// The check of the monitor layout: how many monitors the desktop has and whether the secondary one
// lies right of the primary one, with advice when it does not. Shown modal from the display tab's
// menu entry, the workstation options and the display layout editor.
class Monitors : public QDialog {
    Q_OBJECT
public:
    explicit Monitors(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr;
    QPushButton *BtSortir = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};

// Shows the check modal over the window given.
void mostrarMonitors(QWidget *parent);

}  // namespace display::ui
