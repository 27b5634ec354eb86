/*
 * Prints each document by painting on one QPrinter through a PainterSurface, and adds up the pages
 * across documents. The Surface from beginDocument belongs to this object and lasts until
 * endDocument or the next beginDocument. A failed endDocument leaves the printer's name as the
 * error.
 */
#include "printing/ui/printeroutput.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace printing::ui {

namespace {

QPageLayout::Orientation qtOrientation(Orientation o)
{
    return o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

PrinterOutput::PrinterOutput(const QString &printerName) : m_name(printerName)
{
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPrinterName(m_name);
}

// Finishes a document left open while m_printer, which it paints on, still exists.
PrinterOutput::~PrinterOutput()
{
    if (m_surface)
        m_surface->finish();
}

QSizeF PrinterOutput::pageSize(Orientation orientation) const
{
    // Works on a copy of the layout, so asking for a size does not turn the printer's page.
    QPageLayout layout = m_printer->pageLayout();
    layout.setOrientation(qtOrientation(orientation));
    return layout.paintRect(QPageLayout::Millimeter).size();
}

Surface *PrinterOutput::beginDocument(Orientation orientation)
{
    m_printer->setPrinterName(m_name);
    m_printer->setCopyCount(1);
    m_printer->setPageOrientation(qtOrientation(orientation));
    m_surface = std::make_unique<PainterSurface>(m_printer.get());
    return m_surface.get();
}

bool PrinterOutput::endDocument()
{
    if (!m_surface)
        return true;
    // The pages are added before the surface goes, since pagesDrawn then has m_pages alone.
    m_pages += m_surface->pageCount();
    const bool ok = m_surface->finish();
    m_surface.reset();
    if (!ok || !m_printer->isValid()) {
        m_error = m_name;
        return false;
    }
    return true;
}

int PrinterOutput::pagesDrawn() const
{
    return m_pages + (m_surface ? m_surface->pageCount() : 0);
}

QStringList impressoresInstallades()
{
    return QPrinterInfo::availablePrinterNames();
}

QString impressoraPredeterminada()
{
    return QPrinterInfo::defaultPrinterName();
}

}  // namespace printing::ui
