// Two copies of the program at work at once, each in its own window: two database exports, or two
// query windows, each waiting at its save dialog while the other makes its copy or its build, saves,
// cancels, is killed (and a third copy starts meanwhile), or only opens its window. Each saved file
// holds its own competition; nothing is said but a failure, with its true cause; nothing of theirs
// is left in the program folder.
#include <QtTest>

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "import_export/ui/exportar.h"
#include "queries/ui/consulcontrol.h"
#include "queries/ui/consulta.h"
#include "queries/ui/opconsul.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "treballsaturats.h"

namespace st = common::state;

namespace {

const char *const VariableFinestra = "TST_DOSPROCESSOS_FINESTRA";

void dir(const QByteArray &linia)
{
    std::fputs(linia.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A message as one line.
QByteArray unaLinia(const QString &text)
{
    QString t = text;
    t.replace(u'\n', u' ').replace(u'\t', u' ').replace(u'\r', u' ');
    return t.toUtf8();
}

// The user of the child's window, step by step: every message box is written on the standard
// output ("missatge <text>") and answered with its default button (else No, else Cancel, else OK);
// the open dialog answers the competition; the save dialog says "desti" and answers the line that
// comes on the standard input ("" cancels).
class DialegsPasAPas : public common::DialogBackend {
public:
    explicit DialegsPasAPas(const QString &competicio) : m_competicio(competicio) {}

    QMessageBox::StandardButton messageBox(QWidget *, QMessageBox::Icon, const QString &, const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) override
    {
        dir("missatge\t" + unaLinia(text));
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        for (const QMessageBox::StandardButton b : {QMessageBox::No, QMessageBox::Cancel})
            if (buttons.testFlag(b))
                return b;
        return QMessageBox::Ok;
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &) override { return m_competicio; }
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        dir("desti");
        std::string linia;
        std::getline(std::cin, linia);
        return QString::fromStdString(linia);
    }
    QString getExistingDirectory(QWidget *, const QString &, const QString &) override { return QString(); }

private:
    QString m_competicio;
};

// The child: "<job>\n<data root>\n<settings folder>\n<competition>": "copia" exports a database
// copy of the competition, "consulta" builds a query of it in the query window and saves it,
// "obre" only opens the query window and closes it. Ends saying "fet".
int finestraEnUnAltre()
{
    const QStringList a = qEnvironmentVariable(VariableFinestra).split(QLatin1Char('\n'));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, a.value(2));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, a.value(2));
    common::Paths::setDataRoot(a.value(1));
    st::Idioma = 1;
    st::OpcioSiNoPunts = 0;
    st::TipusParticipants = 1;
    st::ModeConjunts = 0;
    DialegsPasAPas dialegs(a.value(3));
    common::Dialogs::setBackend(&dialegs);
    const auto fi = qScopeGuard([] {
        common::Dialogs::setBackend(nullptr);
        dir("fet");
    });
    const QString feina = a.value(0);
    if (feina == QLatin1String("copia")) {
        st::NomBaseDades = a.value(3);
        st::ModeConsulta = 0;
        st::TitolCompeticio = QFileInfo(a.value(3)).completeBaseName();
        import_export::ui::Exportar w;
        QTest::mouseClick(w.BtAcces, Qt::LeftButton);
        return 0;
    }
    st::NomBaseDades.clear();
    st::ModeConsulta = 0;
    queries::Consulta w;
    w.show();
    if (feina == QLatin1String("consulta")) {
        QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
        if (w.LsTitol->count() != 1)
            return 2;
        w.opConsul()->ChPunts->setChecked(false);
        w.opConsul()->ChPercent->setChecked(false);
        QTimer control;
        QObject::connect(&control, &QTimer::timeout, [&] {
            if (auto *c = qobject_cast<queries::ConsulControl *>(QApplication::activeModalWidget())) {
                control.stop();
                QTest::mouseClick(c->BtSortir, Qt::LeftButton);
            }
        });
        control.start(20);
        QTest::mouseClick(w.BtCrear, Qt::LeftButton);
        if (!w.BtDesar->isEnabled())
            return 3;
        QTest::mouseClick(w.BtDesar, Qt::LeftButton);
        // A cancelled save: the window closes without asking again.
        w.BtDesar->setEnabled(false);
    }
    w.close();
    testsupport::processarPendents();
    return 0;
}

}  // namespace

TORVEL_TEST_WINDOWS_CHILD(finestraEnUnAltre, VariableFinestra, finestraEnUnAltre)

class TstDosProcessos : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    QString competicioA, competicioB;
    int n = 0;

    // One copy of the program, run step by step.
    struct Finestra {
        QProcess p;
        QStringList missatges;

        void iniciar(const QString &feina, const QString &competicio, const QString &configuracio)
        {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QString::fromLatin1(VariableFinestra),
                     QStringList{feina, common::Paths::dataRoot(), configuracio, competicio}.join(QLatin1Char('\n')));
            e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p.setProcessEnvironment(e);
            p.start(QCoreApplication::applicationFilePath(), {});
        }
        // Reads what the copy says up to the line `fins` (its messages kept); false when it ends
        // or goes silent for two minutes first.
        bool arribar(const QByteArray &fins)
        {
            for (;;) {
                while (!p.canReadLine())
                    if (!p.waitForReadyRead(120000))
                        return false;
                const QByteArray linia = p.readLine().chopped(1);
                if (linia == fins)
                    return true;
                if (linia.startsWith("missatge\t"))
                    missatges << QString::fromUtf8(linia.mid(9));
            }
        }
        void respondre(const QString &desti) { p.write(desti.toUtf8() + '\n'); }
        bool acabar()
        {
            return arribar("fet") && p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        }
    };

    static QString competicio(const QString &path, const QString &titol, int gimnastes)
    {
        testsupport::FixtureSpec spec;
        spec.individuals = gimnastes;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("UPDATE Dades SET Titol = ?"), {titol});
        return path;
    }

    // The competitions a saved copy or query holds, by their titles.
    static QStringList titols(const QString &feina, const QString &path)
    {
        store::Database db = store::Database::openReadOnly(path);
        QStringList t;
        const QString sql = feina == QLatin1String("copia") ? QStringLiteral("SELECT [Competició] FROM [Competició]")
                                                            : QStringLiteral("SELECT Competicio FROM Competicio");
        for (const QVariantList &r : db.rows(sql))
            t << r.value(0).toString();
        return t;
    }

    // The working files of exports and query windows in the program folder, and their folders.
    static QStringList fitxersDeTreball()
    {
        static const QRegularExpression nom(QStringLiteral("^(\\.torvel-|temp\\.mdb)"), QRegularExpression::CaseInsensitiveOption);
        const QString programa = common::Paths::programFolder();
        QStringList out;
        QDirIterator it(programa, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relatiu = QDir(programa).relativeFilePath(it.next());
            if (nom.match(relatiu).hasMatch())
                out << relatiu;
        }
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        competicioA = competicio(env->path(QStringLiteral("AAA.mdb")), QStringLiteral("AAA"), 4);
        competicioB = competicio(env->path(QStringLiteral("BBB.mdb")), QStringLiteral("BBB"), 6);
    }

    // A waits at its save dialog with its copy or build made; then B (another copy of the program)
    // does its part, and A saves.
    void cadascunElSeu_data()
    {
        QTest::addColumn<QString>("feina");
        QTest::addColumn<QString>("cas");
        const std::pair<const char *, const char *> feines[] = {{"database copy", "copia"}, {"query", "consulta"}};
        const std::pair<const char *, const char *> casos[] = {
            {"B makes its own and waits; A saves, then B", "ab"},
            {"B makes its own and saves; then A saves", "ba"},
            {"B makes its own and cancels; then A saves", "cancel"},
            {"B makes its own and is killed, a start follows; then A saves", "mort"},
            {"B only opens the query window; then A saves", "obre"},
            {"A's working file is deleted meanwhile; then A saves", "perduda"},
        };
        for (const auto &[nomFeina, feina] : feines)
            for (const auto &[nomCas, cas] : casos)
                if (qstrcmp(cas, "obre") != 0 || qstrcmp(feina, "consulta") == 0)
                    QTest::addRow("%s: %s", nomFeina, nomCas) << QString::fromLatin1(feina) << QString::fromLatin1(cas);
    }

    void cadascunElSeu()
    {
        QFETCH(QString, feina);
        QFETCH(QString, cas);
        ++n;
        const QString destiA = env->path(QStringLiteral("A%1.mdb").arg(n)), destiB = env->path(QStringLiteral("B%1.mdb").arg(n));
        Finestra a, b;
        a.iniciar(feina, competicioA, env->path(QStringLiteral("settings-a%1").arg(n)));
        QVERIFY2(a.arribar("desti"), "A did not reach its save dialog");

        if (cas == QLatin1String("perduda")) {
            // Whatever the name, the one working file there is A's.
            for (const QString &f : fitxersDeTreball())
                if (f.endsWith(QLatin1String("temp.mdb"), Qt::CaseInsensitive))
                    QVERIFY(QFile::remove(QDir(common::Paths::programFolder()).filePath(f)));
        } else if (cas == QLatin1String("obre")) {
            b.iniciar(QStringLiteral("obre"), QString(), env->path(QStringLiteral("settings-b%1").arg(n)));
            QVERIFY(b.acabar());
        } else {
            b.iniciar(feina, competicioB, env->path(QStringLiteral("settings-b%1").arg(n)));
            QVERIFY2(b.arribar("desti"), "B did not reach its save dialog");
        }
        if (cas == QLatin1String("ba")) {
            b.respondre(destiB);
            QVERIFY(b.acabar());
        } else if (cas == QLatin1String("cancel")) {
            b.respondre(QString());
            QVERIFY(b.acabar());
        } else if (cas == QLatin1String("mort")) {
            b.p.kill();
            QVERIFY(b.p.waitForFinished(120000));
            const QStringList abans = fitxersDeTreball();
            netejarTreballsAturats();
            // A's own stays; only what B left goes.
            QVERIFY2(fitxersDeTreball().size() < abans.size(), qPrintable(abans.join(u' ')));
        }
        a.respondre(destiA);
        QVERIFY(a.acabar());
        if (cas == QLatin1String("ab")) {
            b.respondre(destiB);
            QVERIFY(b.acabar());
        }

        if (cas == QLatin1String("perduda")) {
            // The save says why nothing was written: its working copy is gone.
            QCOMPARE(a.missatges, QStringList{QString::fromUtf8(unaLinia(common::Missatge(feina == QLatin1String("copia") ? 1220 : 1255, 1)))});
            QVERIFY(!QFileInfo::exists(destiA));
        } else {
            QCOMPARE(a.missatges, QStringList());
            QCOMPARE(titols(feina, destiA), QStringList{QStringLiteral("AAA")});
        }
        QCOMPARE(b.missatges, QStringList());
        if (cas == QLatin1String("ab") || cas == QLatin1String("ba"))
            QCOMPARE(titols(feina, destiB), QStringList{QStringLiteral("BBB")});
        else
            QVERIFY(!QFileInfo::exists(destiB));
        QCOMPARE(fitxersDeTreball(), QStringList());
    }
};

TORVEL_TEST_CLASS(TstDosProcessos)
#include "tst_dosprocessos.moc"
