// In the running program, applying another language in the options dialog rewrites the stock
// print formats of the program folder's format.mdb.
#include <QtTest>

#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "shell/ui/idioma.h"
#include "shell/ui/preferencies.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/programenv.h"
#include "support/testmain.h"

namespace {

QString formatFile()
{
    return common::Paths::programFile(QStringLiteral("format.mdb"));
}

QStringList headerNames()
{
    store::Database db = store::Database::open(formatFile());
    QStringList out;
    for (const QVariantList &r : db.rows(QStringLiteral("select distinct Nom from FormatCap where Id < 10 order by Id")))
        out << r.value(0).toString();
    return out;
}

}  // namespace

class TstFormatLanguageWiring : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase()
    {
        // The shipped format.mdb holds the stock formats in Catalan.
        env = testsupport::programaCablejat(1);
        QVERIFY(headerNames().contains(QStringLiteral("Format TORVEL: Encapçalament Vertical")));
    }

    void applyRewritesTheStockFormats()
    {
        common::ScopedScriptedDialogs dialogs;
        {
            shell::Preferencies d;
            d.OpIdioma(2)->click();  // English
            QVERIFY(d.BtAplica()->isEnabled());
            d.BtAplica()->click();
            QVERIFY(!d.BtAplica()->isEnabled());
        }
        QCOMPARE(common::state::Idioma, 3);
        QVERIFY(headerNames().contains(QStringLiteral("Format TORVEL: Header Vertical")));
        {
            store::Database db = store::Database::open(formatFile());
            QVERIFY(db.scalar(QStringLiteral("select count(*) from FormatLlistatEquip where Titol = 'LISTING OF TEAMS'")).toInt() > 0);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from FormatLlistatEquip where Titol = 'LLISTAT D''EQUIPS'")).toInt(), 0);
        }

        // Back to Catalan through the same dialog.
        {
            shell::Preferencies d;
            d.OpIdioma(0)->click();
            d.BtAplica()->click();
        }
        QCOMPARE(common::state::Idioma, 1);
        QVERIFY(headerNames().contains(QStringLiteral("Format TORVEL: Encapçalament Vertical")));
    }

    // With no language known before (a first start), the language the formats are in is read
    // from them.
    void unknownPreviousLanguage()
    {
        QVERIFY(shell::idioma::canviarIdioma(0, 2).ok);
        QVERIFY(headerNames().contains(QStringLiteral("Formato TORVEL: Encabezado Vertical")));
        QVERIFY(shell::idioma::canviarIdioma(2, 1).ok);
        QVERIFY(headerNames().contains(QStringLiteral("Format TORVEL: Encapçalament Vertical")));
    }

    // A rewrite that fails (here the last table of the run is missing) leaves the language and every
    // text as they were, and says which file failed.
    void failureKeepsTheLanguage()
    {
        {
            store::Database db = store::Database::open(formatFile());
            db.execute(QStringLiteral("drop table CosGeneralCateEnt"));
        }
        const shell::idioma::Resultat r = shell::idioma::canviarIdioma(1, 3);
        QVERIFY(!r.ok);
        QCOMPARE(r.numero, 3011);
        QCOMPARE(QFileInfo(r.fitxer).fileName(), QStringLiteral("format.mdb"));
        QCOMPARE(common::state::Idioma, 1);
        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QStringLiteral("1"));
        QVERIFY(headerNames().contains(QStringLiteral("Format TORVEL: Encapçalament Vertical")));

        QFile::remove(formatFile());
        QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/format.mdb"), formatFile()));
        QFile::setPermissions(formatFile(), QFile::permissions(formatFile()) | QFileDevice::WriteOwner);
    }

    // The switch is one unit across its files: when the open competition (the third file) fails,
    // the formats already rewritten, the template and the registry all keep the old language.
    void laterFailureKeepsEveryFile()
    {
        const QString compe = env->path(QStringLiteral("sense-grups.mdb"));
        testsupport::buildCompetition(compe);
        {
            store::Database db = store::Database::open(compe);
            db.execute(QStringLiteral("drop table Grups"));
        }
        const auto bytes = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QStringList fitxers{formatFile(), common::Paths::programFile(QStringLiteral("Gim~¬.mdb")),
                                  common::Paths::programFile(QStringLiteral("General.mdb"))};
        QList<QByteArray> abans;
        for (const QString &f : fitxers)
            abans << bytes(f);
        common::state::NomBaseDades = compe;
        common::state::ModeConsulta = 0;
        const shell::idioma::Resultat r = shell::idioma::canviarIdioma(1, 3);
        common::state::NomBaseDades.clear();
        QVERIFY(!r.ok);
        QCOMPARE(r.fitxer, compe);
        QCOMPARE(common::state::Idioma, 1);
        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QStringLiteral("1"));
        QVERIFY(headerNames().contains(QStringLiteral("Format TORVEL: Encapçalament Vertical")));
        for (int i = 0; i < fitxers.size(); ++i)
            QVERIFY2(bytes(fitxers[i]) == abans[i], qPrintable(fitxers[i]));
        // A later switch from the old language still finds the formats to rewrite.
        QVERIFY(shell::idioma::canviarIdioma(1, 3).ok);
        QVERIFY(headerNames().contains(QStringLiteral("Format TORVEL: Header Vertical")));
        QVERIFY(shell::idioma::canviarIdioma(3, 1).ok);
    }
};

TORVEL_TEST_CLASS(TstFormatLanguageWiring)
#include "tst_format_language_wiring.moc"
