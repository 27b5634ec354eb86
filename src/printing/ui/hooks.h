#pragma once

// What the print dialog hands the print-format designer when one of its format buttons is
// pressed: the report kind and part being edited, the dialog's choices the designer reads, and
// the three things it asks back of the dialog (put a format into the part's box, re-read the
// boxes, print the report with a format of the part for a test).

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace printing::ui {

struct ObrirFormats {
    int partFormat = 0;          // 0 body, 1 page header, 2 page footer
    int tab = 0;                 // the dialog's tab: 0 rankings, 1 competition lists, 2 registry lists
    bool ranquingsVisible = true;
    QString titolTab2;           // the caption of the registry-lists tab
    QString tipusFormat, tipusCos;
    int tipusFormatEditat = 0;
    int esConsultaRanquing = 0;  // the EsConsulta of the rankings tab's body (2 for the groups ranking)
    bool opClas[4] = {};
    bool opCom[9] = {};
    QString captionOpClas0;
    QStringList captionsOpCom;   // the nine competition-list options
    int tipusLlistatGeneral = 20;
    QStringList fonts;           // the printer's font names
    int valorCaixa = 0;          // the format the part's box shows
    std::function<void(int)> posarFormat;    // choose a format in the part's box (and make it the default)
    std::function<void()> refrescar;         // re-read the dialog's format boxes
    std::function<void(int)> provarFormat;   // print the report with this format of the part, for a test
};

struct HooksFormats {
    // Opens the format list of the part, modal over the dialog.
    std::function<void(QWidget *, const ObrirFormats &)> mostrarFormats;
};
HooksFormats &hooksFormats();

}  // namespace printing::ui
