#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "printing/output.h"

class QPrinter;

namespace printing::ui {

// Documents sent to an installed printer (a CUPS queue): one print job per copy, each printed
// once. A job is only sent when something was drawn in it.
class PrinterOutput : public Output {
public:
    explicit PrinterOutput(const QString &printerName);
    ~PrinterOutput() override;

    QSizeF pageSize(Orientation orientation) const override;
    Surface *beginDocument(Orientation orientation) override;
    bool endDocument() override;
    int pagesDrawn() const override;

private:
    QString m_name;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PainterSurface> m_surface;
    int m_pages = 0;
};

// The printers the print dialog offers: the installed printers, by name, in the system's order.
QStringList impressoresInstallades();
// The system's default printer ("" when none).
QString impressoraPredeterminada();

}  // namespace printing::ui
