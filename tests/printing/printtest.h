#pragma once

// What the print tests share: the files they work on and the texts of a recorded document.

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

#include "common/paths.h"
#include "printing/output.h"
#include "printing/surface.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

// Every text drawn in a recorded document, page by page in drawing order.
inline QStringList allTexts(const printing::RecordingSurface &s)
{
    QStringList out;
    for (int p = 0; p < s.pages.size(); ++p)
        out += s.texts(p);
    return out;
}

// A recording whose first document calls `hook` once, right after it draws `text` (another
// computer's write between two reads of a print).
class SurfaceAmbGanxo : public printing::RecordingSurface {
public:
    SurfaceAmbGanxo(QSizeF page, QString text, std::function<void()> hook)
        : printing::RecordingSurface(page), m_text(std::move(text)), m_hook(std::move(hook)) {}

protected:
    void doText(double x, double y, const QString &text, const QColor &color) override
    {
        printing::RecordingSurface::doText(x, y, text, color);
        if (m_hook && text == m_text)
            std::exchange(m_hook, {})();
    }

private:
    QString m_text;
    std::function<void()> m_hook;
};

class SortidaAmbGanxo : public printing::RecordingOutput {
public:
    SortidaAmbGanxo(QString text, std::function<void()> hook) : m_text(std::move(text)), m_hook(std::move(hook)) {}
    printing::Surface *beginDocument(printing::Orientation orientation) override
    {
        documents.push_back(std::make_unique<SurfaceAmbGanxo>(pageSize(orientation), m_text, std::exchange(m_hook, {})));
        orientations << orientation;
        return documents.back().get();
    }

private:
    QString m_text;
    std::function<void()> m_hook;
};

// The files a print test works on: one competition built for the whole class and, for every test, a
// fresh copy of the stock formats; both open while a test runs.
class FitxersImpressio {
protected:
    // The competition with the given number of individuals, without marks (initTestCase).
    void crearCompeticio(int individuals)
    {
        m_env = std::make_unique<testsupport::TestEnv>();
        testsupport::FixtureSpec spec;
        spec.individuals = individuals;
        spec.withMarks = false;
        m_competition = m_env->path(QStringLiteral("compe.mdb"));
        testsupport::buildCompetition(m_competition, spec);
    }
    // Copies the stock formats and opens both files (init); false when the copy failed.
    bool obrirFitxers()
    {
        m_formats = m_env->path(QStringLiteral("format-test.mdb"));
        QFile::remove(m_formats);
        if (!QFile::copy(common::Paths::programFile(QStringLiteral("format.mdb")), m_formats))
            return false;
        QFile::setPermissions(m_formats, QFile::permissions(m_formats) | QFileDevice::WriteOwner);
        m_fdb = std::make_unique<store::Database>(store::Database::open(m_formats));
        m_cdb = std::make_unique<store::Database>(store::Database::open(m_competition));
        return true;
    }
    // Closes both (cleanup).
    void tancarFitxers()
    {
        m_fdb.reset();
        m_cdb.reset();
    }

    std::unique_ptr<testsupport::TestEnv> m_env;
    QString m_competition;
    QString m_formats;
    std::unique_ptr<store::Database> m_fdb;
    std::unique_ptr<store::Database> m_cdb;
};
