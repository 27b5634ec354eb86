// Every reader of a competition or query file gives one verdict on it: the open, a query build,
// the import of participants from another competition, the query window's Add and its reopening of
// a saved query read the same files and refuse the same ones, with the same cause (damaged: a table
// or column its version has is missing, its version is no version, its settings table holds other
// than one row; newer: a version or columns this program does not know). A refused file is never
// written.
#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <optional>

#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "import_export/ui/importar.h"
#include "queries/construir.h"
#include "queries/ui/consulta.h"
#include "shell/ui/mdiform1.h"
#include "store/database.h"
#include "store/upgrade.h"
#include "support/fixture.h"
#include "support/programenv.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace st = common::state;
using common::Missatge;

namespace {

enum class Veredicte { Llegit, Danyat, Posterior };

// What each reader is expected to say of the file.
struct Cas {
    const char *nom;
    QStringList danys;  // SQL statements that damage a whole competition
    Veredicte veredicte;
    QString causa;      // the cause told (store::causaRefus), in Catalan
    // The same damage done to a saved query, where it takes other statements or has another cause.
    std::optional<QStringList> danysConsulta = std::nullopt;
    QString causaConsulta = QString();
};

QList<Cas> casos()
{
    const auto absents = [](const QString &que) { return Missatge(1230, 1).arg(que); };
    return {
        {"whole", {}, Veredicte::Llegit, {}},
        // A genuinely older file: without the columns of the last two steps.
        {"older",
         {"ALTER TABLE Dades DROP COLUMN NotaEDeduccio", "ALTER TABLE gim DROP COLUMN free1",
          "ALTER TABLE gim DROP COLUMN free2", "ALTER TABLE gim DROP COLUMN free3", "UPDATE Dades SET Versio = 18"},
         Veredicte::Llegit, {},
         QStringList{"ALTER TABLE Dades DROP COLUMN SelNotesIndividual", "ALTER TABLE Dades DROP COLUMN NumNotesIndividual",
                     "ALTER TABLE Dades DROP COLUMN SelNotesEquips", "ALTER TABLE Dades DROP COLUMN NumNotesEquips",
                     "UPDATE Dades SET Versio = 1"}},
        {"older than the version column", {"ALTER TABLE Dades DROP COLUMN Versio"}, Veredicte::Llegit, {}},
        {"gim without Total", {"ALTER TABLE gim DROP COLUMN Total"}, Veredicte::Danyat, absents(QStringLiteral("gim.Total"))},
        {"Cognoms renamed", {"ALTER TABLE gim RENAME COLUMN Cognoms TO Cognom"}, Veredicte::Danyat,
         absents(QStringLiteral("gim.Cognoms"))},
        {"Categoria renamed", {"ALTER TABLE gim RENAME COLUMN Categoria TO Categories"}, Veredicte::Danyat,
         absents(QStringLiteral("gim.Categoria"))},
        {"a column of its version missing", {"ALTER TABLE gim DROP COLUMN free2"}, Veredicte::Danyat,
         absents(QStringLiteral("gim.free2"))},
        {"Rot missing", {"DROP TABLE Rot"}, Veredicte::Danyat, absents(QStringLiteral("Rot")),
         QStringList{"DROP TABLE Competicio"}, absents(QStringLiteral("Competicio"))},
        {"version Null", {"UPDATE Dades SET Versio = NULL"}, Veredicte::Danyat, Missatge(1232, 1).arg(QStringLiteral("Null"))},
        {"version a text", {"UPDATE Dades SET Versio = 'vint'"}, Veredicte::Danyat, Missatge(1232, 1).arg(QStringLiteral("vint"))},
        // The first row below the program's version, the second above it.
        {"two version rows",
         {"UPDATE Dades SET Versio = 15", "INSERT INTO Dades (Titol, Model, Versio) SELECT Titol, Model, 23 FROM Dades"},
         Veredicte::Danyat, Missatge(1231, 1).arg(QStringLiteral("Dades")).arg(2)},
        {"no settings row", {"DELETE FROM Dades"}, Veredicte::Danyat, Missatge(1231, 1).arg(QStringLiteral("Dades")).arg(0)},
        {"newer version", {"UPDATE Dades SET Versio = 23"}, Veredicte::Posterior, Missatge(1233, 1).arg(23).arg(store::VersioCompeticio),
         std::nullopt, Missatge(1233, 1).arg(23).arg(2)},
        {"unknown column", {"ALTER TABLE gim ADD COLUMN Extra TEXT"}, Veredicte::Posterior,
         Missatge(1234, 1).arg(QStringLiteral("gim.Extra"))},
    };
}

QByteArray contingut(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstFitxersDanyats : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;

    // A competition of two gymnasts with their marks, damaged as the case says.
    QString competicio(const QStringList &danys)
    {
        const QString path = env->path(QStringLiteral("compe%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 2;
        spec.categories = 1;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("UPDATE Dades SET Titol = 'Copa', RanquinCat = false"));
        for (const QString &sql : danys)
            db.execute(sql);
        return path;
    }

    // A saved query listing one competition, with two results of its own, damaged as the case says.
    QString consulta(const QStringList &danys, const QString &competicio)
    {
        const QString path = env->path(QStringLiteral("lliga%1.mdb").arg(++fitxers));
        QFile::remove(path);
        if (!QFile::copy(common::Paths::programFile(QStringLiteral("Consulta.mdb")), path))
            return QString();
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("UPDATE Dades SET Titol = 'Lliga', RanquinCat = false"));
        db.execute(QStringLiteral("INSERT INTO Competicio (Competicio, Path, Id_Compe) VALUES ('COPA', ?, 1)"), {competicio});
        db.execute(QStringLiteral("INSERT INTO gim (Cognoms, Licencia, Categoria, Club, Total, RanTot) VALUES "
                                  "('Gimnasta 1', 1, 'Aleví', 'Club', ' 20.000', '1'), "
                                  "('Gimnasta 2', 2, 'Aleví', 'Club', ' 18.000', '2')"));
        for (const QString &sql : danys)
            db.execute(sql);
        return path;
    }

private slots:
    void initTestCase() { env = testsupport::programaCablejat(1); }

    void init()
    {
        st::NomBaseDades.clear();
        st::ModeConsulta = 0;
    }

    void oneVerdictFromEveryReader_data()
    {
        QTest::addColumn<QStringList>("danys");
        QTest::addColumn<int>("veredicte");
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QStringList>("danysConsulta");
        QTest::addColumn<QString>("causaConsulta");
        for (const Cas &c : casos())
            QTest::newRow(c.nom) << c.danys << int(c.veredicte) << c.causa << c.danysConsulta.value_or(c.danys)
                                 << (c.causaConsulta.isEmpty() ? c.causa : c.causaConsulta);
    }
    void oneVerdictFromEveryReader()
    {
        QFETCH(QStringList, danys);
        QFETCH(int, veredicte);
        QFETCH(QString, causa);
        QFETCH(QStringList, danysConsulta);
        QFETCH(QString, causaConsulta);
        const Veredicte v = Veredicte(veredicte);
        const QString path = competicio(danys);
        const QByteArray abans = contingut(path);
        common::ScopedScriptedDialogs dialogs;

        // The query build: read with its two results, or left out and named with its cause.
        construir(path, v, causa);
        QCOMPARE(contingut(path), abans);

        // The import of participants from another competition: its participants offered, or the
        // file refused with the open's message.
        {
            import_export::ui::Importar w({});
            dialogs->answerFile(path);
            w.BtExaminar->click();
            if (v == Veredicte::Llegit) {
                QCOMPARE(dialogs->messages().size(), 0);
                QCOMPARE(w.CbTaula->currentText(), QStringLiteral("gim"));
                QVERIFY(w.BtImportar->isEnabled());
            } else {
                QCOMPARE(dit(dialogs.backend), refus(path, v, causa));
                QCOMPARE(w.CbTaula->count(), 0);
                QVERIFY(!w.BtImportar->isEnabled());
            }
        }
        QCOMPARE(contingut(path), abans);
        dialogs->clear();

        // The query window's Add: listed under its title, or refused in the same words.
        {
            queries::Consulta w;
            dialogs->answerFile(path);
            w.BtAfegir->click();
            if (v == Veredicte::Llegit) {
                QCOMPARE(dialogs->messages().size(), 0);
                QCOMPARE(w.LsFitxers, QStringList{path});
                QCOMPARE(w.LsTitol->item(0)->text(), QStringLiteral("COPA"));
            } else {
                QCOMPARE(dit(dialogs.backend), refus(path, v, causa));
                QCOMPARE(w.LsFitxers, QStringList());
                QVERIFY(!w.BtCrear->isEnabled());
            }
        }
        QCOMPARE(contingut(path), abans);
        dialogs->clear();

        // A saved query listing a whole competition, damaged the same way.
        const QString sencera = competicio({});
        const QString lliga = consulta(danysConsulta, sencera);
        const QByteArray abansLliga = contingut(lliga);

        // Listed among the competitions (Cancel on the question), the build reads it as a query.
        construir(lliga, v, causaConsulta);
        QCOMPARE(contingut(lliga), abansLliga);

        // Chosen by the Add and opened (OK on the question): the window takes its competitions, or
        // it is refused before the question and the window keeps what it held.
        {
            queries::Consulta w;
            dialogs->answerFile(lliga);
            dialogs->answerButton(QMessageBox::Ok);
            w.BtAfegir->click();
            if (v == Veredicte::Llegit) {
                QCOMPARE(dialogs->messages().size(), 1);
                QCOMPARE(dialogs->lastMessage().text, Missatge(500, 1));
                QCOMPARE(w.FitxerConsulta, lliga);
                QCOMPARE(w.LsFitxers, QStringList{sencera});
            } else {
                QCOMPARE(dit(dialogs.backend), refus(lliga, v, causaConsulta));
                QCOMPARE(w.FitxerConsulta, QString());
                QCOMPARE(w.LsFitxers, QStringList());
                QCOMPARE(contingut(lliga), abansLliga);
            }
        }
        dialogs->clear();

        // The window opened on the open query (damaged since it was opened): its competitions and
        // title, or the refusal and a new query.
        {
            st::NomBaseDades = lliga;
            st::ModeConsulta = 1;
            queries::Consulta w;
            st::NomBaseDades.clear();
            st::ModeConsulta = 0;
            if (v == Veredicte::Llegit) {
                QCOMPARE(dialogs->messages().size(), 0);
                QCOMPARE(w.FitxerConsulta, lliga);
                QCOMPARE(w.LsFitxers, QStringList{sencera});
                QCOMPARE(w.LbTitol->text(), QStringLiteral("LLIGA"));
            } else {
                QCOMPARE(dit(dialogs.backend), refus(lliga, v, causaConsulta));
                QCOMPARE(w.FitxerConsulta, QString());
                QCOMPARE(w.LsFitxers, QStringList());
                QCOMPARE(w.LbTitol->text(), QStringLiteral("NOVA CONSULTA"));
                QCOMPARE(contingut(lliga), abansLliga);
            }
        }
        dialogs->clear();

        // The open, of the competition and of the query: the file becomes the open file, or is
        // refused with its cause.
        obrir(path, v, causa, store::VersioCompeticio);
        obrir(lliga, v, causaConsulta, store::VersioConsulta);
    }

private:
    // The one message said, when it is an error; else how many were said.
    static QString dit(const common::ScriptedDialogBackend &d)
    {
        const auto m = d.messages();
        return m.size() == 1 && m.first().icon == QMessageBox::Critical ? m.first().text
                                                                         : QStringLiteral("%1 messages").arg(m.size());
    }

    // The refusal of a window that was to read the file: the open's words for a damaged file, the
    // file's name and the cause for a newer one.
    static QString refus(const QString &path, Veredicte v, const QString &causa)
    {
        return v == Veredicte::Danyat ? Missatge(42, 1).toUpper() + QStringLiteral("\n\n") + causa
                                      : QFileInfo(path).fileName().toUpper() + QStringLiteral(" : ") + causa;
    }

    // A query build of the one file.
    void construir(const QString &path, Veredicte v, const QString &causa)
    {
        queries::EntradaConstruccio e;
        e.plantilla = common::Paths::programFile(QStringLiteral("Consulta.mdb"));
        e.temp = env->path(QStringLiteral("temp%1.mdb").arg(++fitxers));
        e.competicions.append({QStringLiteral("Copa"), path, QString(), false});
        const queries::ResultatConstruccio r = queries::construirNotes(e);
        if (v == Veredicte::Llegit) {
            QCOMPARE(r.omesos, QStringList());
            QCOMPARE(r.competicions, 1);
            QCOMPARE(r.files, 2);
        } else {
            QCOMPARE(r.omesos, QStringList{path});
            QCOMPARE(r.competicions, 0);
            QCOMPARE(store::textRefus(r.causes.value(0), 1),
                     v == Veredicte::Danyat ? Missatge(42, 1) + QLatin1Char(' ') + causa : causa);
        }
    }

    // The open from the main window.
    void obrir(const QString &path, Veredicte v, const QString &causa, int versioPrograma)
    {
        const QString nom = QFileInfo(path).fileName().toUpper();
        const QByteArray abans = contingut(path);
        common::ScopedScriptedDialogs dialogs;
        st::NomBaseDades.clear();
        st::ModeConsulta = 0;
        shell::MDIForm1 w;
        w.carregar();
        dialogs->clear();
        dialogs->answerFile(path);
        const auto r = w.OBRIRCOMPETICIO(shell::CallerObrir::OrdreObrir);
        if (v == Veredicte::Llegit) {
            QCOMPARE(dialogs->messages().size(), 0);
            QCOMPARE(r, shell::MDIForm1::ResultatObrir::Obert);
            QCOMPARE(st::NomBaseDades, path);
            return;
        }
        QCOMPARE(r, shell::MDIForm1::ResultatObrir::Res);
        QCOMPARE(st::NomBaseDades, QString());
        QCOMPARE(dialogs->messages().size(), 1);
        const QString dit = dialogs->lastMessage().text;
        if (v == Veredicte::Danyat) {
            QCOMPARE(dit, refus(path, v, causa));
        } else {
            // The open says a newer file in its own words, with its version or its columns.
            QVERIFY2(dit.startsWith(nom + QStringLiteral(" és d'una versió més nova del programa.")), qPrintable(dit));
            QVERIFY2(dit.contains(QStringLiteral("gim.Extra"))
                         || dit.contains(QStringLiteral("23; aquest programa arriba a la %1.").arg(versioPrograma)),
                     qPrintable(dit));
        }
        QCOMPARE(contingut(path), abans);
    }
};

TORVEL_TEST_CLASS(TstFitxersDanyats)
#include "tst_fitxersdanyats.moc"
