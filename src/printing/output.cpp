#include "printing/output.h"

#include "common/workingfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

// The working file a PDF is written into. Every write is checked, and the first that fails is
// kept with its errno value; the writes after it are refused. Without a working file (its save
// was refused) nothing is opened and every write is refused.
class EscripturaPdf : public QIODevice {
public:
    explicit EscripturaPdf(const QString &working)
    {
        if (working.isEmpty())
            m_errno = ENOENT;
        else if ((m_fd = ::open(QFile::encodeName(working).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666)) < 0)
            m_errno = errno ? errno : EIO;
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~EscripturaPdf() override { tancar(); }

    bool isSequential() const override { return true; }

    // Writes what is held and closes the file: 0 when every write went through, else the errno
    // value of the first that failed.
    int tancar()
    {
        if (m_fd >= 0) {
            buidar();
            if (::close(m_fd) != 0 && !m_errno)
                m_errno = errno ? errno : EIO;
            m_fd = -1;
        }
        if (isOpen())
            QIODevice::close();
        return m_errno;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_errno)
            return -1;
        m_held.append(data, len);
        if (m_held.size() >= Bloc)
            buidar();
        return m_errno ? -1 : len;
    }

private:
    static constexpr qsizetype Bloc = 1 << 16;

    void buidar()
    {
        if (m_errno || m_held.isEmpty())
            return;
        const char *p = m_held.constData();
        qsizetype left = m_held.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_errno = n < 0 && errno ? errno : EIO;
                return;
            }
            p += n;
            left -= n;
        }
        m_held.clear();
    }

    int m_fd = -1;
    int m_errno = 0;
    QByteArray m_held;
};

// One PDF file of the job: its save, the checked working file and the writer drawing into it
// (declared in this order, so that the writer goes first and the save last).
struct PdfOutput::File {
    QString target;
    common::FileReplacement replacement;
    EscripturaPdf device;
    QPdfWriter writer;

    explicit File(const QString &path)
        : target(path), replacement(path), device(replacement.working()), writer(&device)
    {
    }
    // Why the file cannot be written: its save's refusal or the first failed write (None when
    // every write went through). Closes the working file.
    common::ReplaceFailure close()
    {
        const int error = device.tancar();
        if (replacement.failure() != common::ReplaceFailure::None)
            return replacement.failure();
        if (error)
            return common::writeFailureIn(QFileInfo(replacement.working()).absolutePath(), error);
        return common::ReplaceFailure::None;
    }
    // Sends the closed working file to the disk: None when done, else the cause.
    common::ReplaceFailure flush() const
    {
        const auto &hook = common::replaceFaultHook();
        const int error = hook && !hook(common::ReplaceStep::Flush, target)
                              ? common::replaceFaultError()
                              : common::flushToDisk(replacement.working(), false);
        return error ? common::writeFailureIn(QFileInfo(replacement.working()).absolutePath(), error)
                     : common::ReplaceFailure::None;
    }
};

PdfOutput::PdfOutput(const QString &path, bool separateFiles, const QPageSize &paper)
    : m_path(path), m_separate(separateFiles), m_paper(paper)
{
}

PdfOutput::~PdfOutput()
{
    // A job that did not finish replaces nothing: the working files go with their saves.
    m_surface.reset();
    m_file.reset();
    m_done.clear();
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
        m_file->writer.setPageLayout(layoutFor(m_paper, orientation));
        m_surface->newPage();
        return m_surface.get();
    }
    closeCurrent();
    m_file = std::make_unique<File>(m_separate ? copyFileName(m_path, m_copy) : m_path);
    m_file->writer.setResolution(1200);
    m_file->writer.setCreator(QStringLiteral("Torvel RG"));
    m_file->writer.setPageLayout(layoutFor(m_paper, orientation));
    m_surface = std::make_unique<PainterSurface>(&m_file->writer);
    return m_surface.get();
}

bool PdfOutput::endDocument()
{
    if (m_separate)
        return closeCurrent();
    if (m_surface && m_surface->failed())
        return fail(m_file->target, common::ReplaceFailure::None);
    return true;
}

bool PdfOutput::finish()
{
    if (!closeCurrent() || !m_error.isEmpty())
        return false;
    // Every file was written whole. All reach the disk, and every target is found ready to be
    // replaced (a refusal, a journal beside it...), before the first takes its target's place:
    // a disk that fills at the flush or one target refused leaves every target as it was.
    for (std::unique_ptr<File> &file : m_done)
        if (const common::ReplaceFailure cause = file->flush(); cause != common::ReplaceFailure::None)
            return fail(file->target, cause);
    for (std::unique_ptr<File> &file : m_done)
        if (!file->replacement.ready().isEmpty())
            return fail(file->target, file->replacement.failure());
    // Only a swap itself can still fail: the files already in place are then told apart from
    // those that keep their old version.
    for (std::size_t i = 0; i < m_done.size(); ++i) {
        std::unique_ptr<File> &file = m_done[i];
        if (!file->replacement.commit().isEmpty()) {
            for (std::size_t j = i; j < m_done.size(); ++j)
                m_notWritten << m_done[j]->target;
            return fail(file->target, file->replacement.failure());
        }
        m_written << file->target;
    }
    m_done.clear();
    return true;
}

bool PdfOutput::fail(const QString &file, common::ReplaceFailure cause)
{
    if (m_error.isEmpty()) {
        m_error = file;
        m_failure = cause;
    }
    return false;
}

bool PdfOutput::closeCurrent()
{
    if (!m_surface)
        return m_error.isEmpty();
    const bool drawn = m_surface->begun() || m_surface->failed();
    m_pagesBefore += m_surface->pageCount();
    const bool painted = m_surface->finish();
    m_surface.reset();
    std::unique_ptr<File> file = std::move(m_file);
    const common::ReplaceFailure cause = file->close();
    if (!drawn)
        return m_error.isEmpty();
    if (!painted || cause != common::ReplaceFailure::None)
        return fail(file->target, cause);
    m_done.push_back(std::move(file));
    return true;
}

int PdfOutput::pagesDrawn() const
{
    return m_pagesBefore + (m_surface ? m_surface->pageCount() : 0);
}

}  // namespace printing
