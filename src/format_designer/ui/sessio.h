#pragma once

// What the designer's windows share while the print dialog waits for them: the dialog's report
// kind and choices, the table being edited, the open format and the editor's starting colours;
// and the services every window uses (the formats file, messages, numbers with one decimal).

#include <QSizeF>
#include <QString>
#include <functional>

#include "printing/ui/hooks.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace store {
class Database;
}

namespace format_designer::ui {

// What the designer asks of the rest of the program.
struct Hooks {
    // The picture chooser for a user picture: calls back with the path text, the file name and
    // the picture's full path ("", "" and "" for no picture); not called on Cancel.
    std::function<void(QWidget *, std::function<void(const QString &, const QString &, const QString &)>)> triarImatge;
    // The printable page of the default printer in millimetres, upright (vertical) or lying; an
    // empty size when no printer is installed.
    std::function<QSizeF(bool vertical)> paginaImpressora;
};
Hooks &hooks();

struct Sessio {
    printing::ui::ObrirFormats dialeg;
    // The page table: the dialog's, or FormatCap / FormatPeu while a header or footer is edited.
    QString tipusFormat;
    // The open format: the row selected in the format list.
    int id = 0;
    QString nom;
    QString posicio;
    // The format editor's tab (0 page items, 2 body) and its starting colours of a new item.
    int tabEditor = 0;
    qint64 colorFontPerDefecte = 0;
    qint64 colorFonsPerDefecte = 0;
    // The editor's body origin boxes, which the align window updates.
    QLineEdit *txLinI = nullptr, *txColI = nullptr;

    bool esCos() const { return dialeg.partFormat == 0; }
    // The table of the tab being edited.
    QString taulaEditada() const { return tabEditor == 2 ? dialeg.tipusCos : tipusFormat; }
};

store::Database obrirFormats();
QString m(int code);
// The title of the report kind (the list window's and name dialog's captions).
QString titolTipus(const Sessio &s, bool perDialeg);
// A number in millimetres shown with one decimal in the system's format, and read back from a box
// that holds a comma or a point.
QString unDecimal(double v);
double llegirNombre(const QString &text);
// Position boxes: digits, backspace and the decimal separator (a typed point becomes the system's
// separator); Enter moves on; the text is selected on focus; on leaving an empty box shows 0.
void prepararCaixaNombre(QLineEdit *box, bool decimals = true);
// Enter moves the focus to the next control, as Tab does.
void enterMouFocus(QWidget *w);
// The bottom row of OK ("D'acord", 0070) and Cancel ("Anul·lar", 0071), right-aligned.
QHBoxLayout *filaAcordAnular(QWidget *pare, QPushButton *&acord, QPushButton *&anular);

// Opens the format list of the print dialog's part (modal).
void mostrarFormatLlistat(QWidget *parent, const printing::ui::ObrirFormats &dialeg);

}  // namespace format_designer::ui
