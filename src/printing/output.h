#pragma once

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

#include "common/replacefile.h"
#include "printing/surface.h"

namespace printing {

// Where the documents of a print job go. A job begins one document per copy, draws it and ends it,
// and calls finish() after the last one. Errors of the device are reported by endDocument() and
// finish() returning false, with the file or device at fault in error() and, when a file could
// not be written, its cause in failure().
class Output {
public:
    virtual ~Output() = default;

    // Printable size of a page in the given orientation, in millimetres.
    virtual QSizeF pageSize(Orientation orientation) const = 0;
    // Begins a document (one copy). The surface stays valid until the document is ended.
    virtual Surface *beginDocument(Orientation orientation) = 0;
    // Ends the document begun last.
    virtual bool endDocument() = 0;
    // After the last document of the job.
    virtual bool finish() { return true; }
    // Pages drawn over every document so far.
    virtual int pagesDrawn() const = 0;
    // When the job failed after some of its files took their targets' places: those files, and
    // the targets that keep their old version. Both empty when nothing was replaced.
    virtual QStringList written() const { return {}; }
    virtual QStringList notWritten() const { return {}; }
    QString error() const { return m_error; }
    common::ReplaceFailure failure() const { return m_failure; }

protected:
    QString m_error;
    common::ReplaceFailure m_failure = common::ReplaceFailure::None;
};

// Documents kept in memory as recorded pages (tests, measures).
class RecordingOutput : public Output {
public:
    explicit RecordingOutput(QSizeF portrait = QSizeF(200, 287)) : m_portrait(portrait) {}

    QSizeF pageSize(Orientation orientation) const override;
    Surface *beginDocument(Orientation orientation) override;
    bool endDocument() override;
    int pagesDrawn() const override;

    // Every document begun, in order (ended or not), and the orientation it was begun in.
    std::vector<std::unique_ptr<RecordingSurface>> documents;
    QList<Orientation> orientations;
    int ended = 0;
    // Text measures given to every new document (see RecordingSurface).
    double charWidth = 0;
    double lineHeight = 0;

private:
    QSizeF m_portrait;
};

// Documents written to PDF. With one file, every copy is a page range of that file; with separate
// files, copy n (from 2) goes to the file's name with " (n)" before the extension. The page is the
// paper size given, with 5 mm margins all round (the printable area a desk printer leaves). A file
// is only written when something was drawn in it.
//
// Each file is a save of a file the user keeps (common/replacefile.h): the PDF is written into a
// working file beside its target, every write checked (the PDF engine itself does not look at what
// its device answers), and only when the job finishes with every file written whole do they take
// their targets' places. A failure at any step before the swaps (a full disk, a write refused, a
// target refused) leaves every target as it was, with the cause in failure(); a swap that itself
// fails leaves the files before it replaced, and says which (written(), notWritten()).
class PdfOutput : public Output {
public:
    explicit PdfOutput(const QString &path, bool separateFiles = false,
                       const QPageSize &paper = QPageSize(QPageSize::A4));
    ~PdfOutput() override;

    QSizeF pageSize(Orientation orientation) const override;
    Surface *beginDocument(Orientation orientation) override;
    bool endDocument() override;
    bool finish() override;
    int pagesDrawn() const override;

    // The files written (only those in which something was drawn). After a failure, the files
    // that took their targets' places before a swap failed (none when the failure came earlier).
    QStringList files() const { return m_written; }
    QStringList written() const override { return m_written; }
    // After a swap that failed: the targets that keep their old version (the one that failed first).
    QStringList notWritten() const override { return m_notWritten; }
    // The name of copy n (from 1) in separate-files mode.
    static QString copyFileName(const QString &path, int copy);

private:
    struct File;
    bool closeCurrent();
    bool fail(const QString &file, common::ReplaceFailure cause);
    QString m_path;
    bool m_separate;
    QPageSize m_paper;
    int m_copy = 0;
    int m_pagesBefore = 0;
    std::unique_ptr<File> m_file;
    std::unique_ptr<PainterSurface> m_surface;
    // Files written whole, waiting for the end of the job to take their targets' places.
    std::vector<std::unique_ptr<File>> m_done;
    QStringList m_written;
    QStringList m_notWritten;
};

// Margins of the printable area of the PDF pages, in millimetres.
constexpr double PdfMarginMm = 5.0;

}  // namespace printing
