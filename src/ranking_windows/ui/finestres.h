#pragma once

#include <QList>
#include <QPointer>

#include "ranking_windows/ui/opcionsclassificacio.h"
#include "shell/ui/hooks.h"

class QMdiSubWindow;

namespace ranking_windows::ui {

class FinestraRanquing;

// The ranking windows as the main window opens, refreshes and closes them: each a caption-less
// child of the main window's MDI area; and the classification options window beside them.
class Finestres : public shell::RankingWindows {
public:
    bool isOpen(int finestra) const override;
    void open(int finestra) override;
    void close(int finestra) override;
    void refresh(int finestra, bool ambImatges) override;
    QList<int> openWindows() const override;

    bool optionsOpen() const override;
    void showOptions() override;
    void closeOptions() override;
    int modificacioNoEquip() const override;
    void loadOpcions() override;
    // The options window when open.
    OpcionsClassificacio *opcions() const { return m_opcions; }

    // The window's widget when open.
    FinestraRanquing *finestraOberta(int finestra) const;

private:
    struct Oberta {
        int finestra;
        QPointer<QMdiSubWindow> sub;
        QPointer<FinestraRanquing> w;
    };
    QList<Oberta> m_obertes;
    QPointer<OpcionsClassificacio> m_opcions;
    void netejar();
};

// Installs the ranking windows in the main window and fills the windows' hooks that close and print.
void installRankingWindows();
// The installed registry (nullptr before installRankingWindows).
Finestres *finestres();

}  // namespace ranking_windows::ui
