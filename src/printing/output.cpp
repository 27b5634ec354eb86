#include "printing/output.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>

namespace printing {

// ---------------------------------------------------------------------------------------------
// RecordingOutput

QSizeF RecordingOutput::pageSize(Orientation orientation) const
{
    return orientation == Orientation::Landscape ? m_portrait.transposed() : m_portrait;
}

Surface *RecordingOutput::beginDocument(Orientation orientation)
{
    auto s = std::make_unique<RecordingSurface>(pageSize(orientation));
    s->charWidth = charWidth;
    s->lineHeight = lineHeight;
    documents.push_back(std::move(s));
    orientations << orientation;
    return documents.back().get();
}

bool RecordingOutput::endDocument()
{
    ++ended;
    return true;
}

int RecordingOutput::pagesDrawn() const
{
    int n = 0;
    for (const auto &d : documents)
        n += d->pageCount();
    return n;
}

// ---------------------------------------------------------------------------------------------
// PdfOutput

namespace {

QPageLayout layoutFor(const QPageSize &paper, Orientation orientation)
{
    const QPageLayout::Orientation o =
        orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(paper, o, QMarginsF(PdfMarginMm, PdfMarginMm, PdfMarginMm, PdfMarginMm),
                       QPageLayout::Millimeter);
}

}  // namespace

PdfOutput::PdfOutput(const QString &path, bool separateFiles, const QPageSize &paper)
    : m_path(path), m_separate(separateFiles), m_paper(paper)
{
}

PdfOutput::~PdfOutput()
{
    closeCurrent();
}

QString PdfOutput::copyFileName(const QString &path, int copy)
{
    if (copy <= 1)
        return path;
    const QFileInfo fi(path);
    const QString suffix = fi.suffix();
    QString base = path;
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    return base + QStringLiteral(" (%1)").arg(copy) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

QSizeF PdfOutput::pageSize(Orientation orientation) const
{
    return layoutFor(m_paper, orientation).paintRect(QPageLayout::Millimeter).size();
}

Surface *PdfOutput::beginDocument(Orientation orientation)
{
    ++m_copy;
    if (m_surface && !m_separate) {
        // The next copy continues the same file on a new page, in its own orientation.
        m_writer->setPageLayout(layoutFor(m_paper, orientation));
        m_surface->newPage();
        return m_surface.get();
    }
    closeCurrent();
    m_currentFile = m_separate ? copyFileName(m_path, m_copy) : m_path;
    m_writer = std::make_unique<QPdfWriter>(m_currentFile);
    m_writer->setResolution(1200);
    m_writer->setCreator(QStringLiteral("Torvel RG"));
    m_writer->setPageLayout(layoutFor(m_paper, orientation));
    m_surface = std::make_unique<PainterSurface>(m_writer.get());
    return m_surface.get();
}

bool PdfOutput::endDocument()
{
    if (m_separate)
        return closeCurrent();
    if (m_surface && m_surface->failed()) {
        m_error = m_currentFile;
        return false;
    }
    return true;
}

bool PdfOutput::finish()
{
    return closeCurrent();
}

bool PdfOutput::closeCurrent()
{
    if (!m_surface)
        return m_error.isEmpty();
    const bool drawn = m_surface->begun() || m_surface->failed();
    m_pagesBefore += m_surface->pageCount();
    const bool ok = m_surface->finish();
    m_surface.reset();
    m_writer.reset();
    if (!ok) {
        m_error = m_currentFile;
        return false;
    }
    if (drawn)
        m_written << m_currentFile;
    return true;
}

int PdfOutput::pagesDrawn() const
{
    return m_pagesBefore + (m_surface ? m_surface->pageCount() : 0);
}

}  // namespace printing
