#pragma once

#include <QProcess>
#include <QString>
#include <QTest>

#include <optional>

#include "common/state.h"
#include "common/ui/dialogs.h"
#include "import_export/exportacio.h"
#include "import_export/llibre.h"
#include "lectorxlsx.h"
#include "printing/ui/form19.h"
#include "store/database.h"
#include "support/fixture.h"

namespace apptest {

// The open competition for the team readers, made at `path`: no participant and no exercise, three
// counted marks per apparatus, teams by club across categories (perCategoria: within each) and of
// every mark. The program-wide state it sets (the file open, the counted marks, the ranking by
// category) comes back as it was when it goes.
class CompeticioEquips {
public:
    explicit CompeticioEquips(const QString &path, bool perCategoria = false)
        : m_obert(common::state::NomBaseDades), m_numNt(common::state::OpcioNumNt),
          m_ranquinCat(common::state::OpcioRanquinCat)
    {
        common::state::OpcioNumNt = 3;
        common::state::OpcioRanquinCat = perCategoria ? -1 : 0;
        common::state::NomBaseDades = path;
        testsupport::FixtureSpec spec;
        spec.individuals = 0;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        db.emplace(store::Database::open(path));
        db->execute(QStringLiteral("delete from Rot"));
        db->execute(QStringLiteral("update Dades set NumNt = 3, RanquinCat = ?, SelNotesEquips = false"), {perCategoria});
    }
    ~CompeticioEquips()
    {
        db.reset();
        common::state::NomBaseDades = m_obert;
        common::state::OpcioNumNt = m_numNt;
        common::state::OpcioRanquinCat = m_ranquinCat;
    }
    CompeticioEquips(const CompeticioEquips &) = delete;
    CompeticioEquips &operator=(const CompeticioEquips &) = delete;

    std::optional<store::Database> db;

    // The workbook with the team sheet alone, saved at `llibre` and read back; empty when it was not saved.
    std::optional<testsupport::LectorXlsx> fullEquips(const QString &llibre)
    {
        import_export::OpcionsExportacio o;
        o.fulls[import_export::FullEquips] = true;
        if (!import_export::construirLlibre(*db, o).desar(llibre).isEmpty())
            return std::nullopt;
        return testsupport::LectorXlsx(llibre);
    }

private:
    QString m_obert;
    int m_numNt;
    int m_ranquinCat;
};

// The team ranking printed from the print dialog (opened from the main window, on the file open
// now) to the PDF file pdf and read back as text by pdftotext. What the dialog said instead goes
// to avis.
inline QString textRanquingEquips(const QString &pdf, QString *avis)
{
    printing::ui::Form19 f(nullptr, {.obridor = printing::ui::Obridor::Principal});
    f.carregar();
    f.show();
    f.OpClas_Click(2);
    f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);
    common::ScopedScriptedDialogs dialogs;
    dialogs->answerFile(pdf);
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    if (!dialogs->messages().isEmpty())
        *avis = dialogs->lastMessage().text;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace apptest
