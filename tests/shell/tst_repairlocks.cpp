// What the repair reads of a competition it does not hold through a connection of its own (its
// identity, its first pages) is read without giving away the locks a connection of this program
// holds on it: the system gives up all of a process's locks on a file when any handle of the
// process on it closes, and another computer would then write the file under a transaction of
// ours, or under the repair's hold.
#include <QtTest>

#include <QCryptographicHash>
#include <QFile>
#include <sqlite3.h>

#include <optional>

#include "shell/repair.h"
#include "shell/repairswap.h"
#include "store/database.h"
#include "support/lockprobe.h"
#include "support/testenv.h"
#include "support/testmain.h"

class TstRepairLocks : public QObject {
    Q_OBJECT

private slots:
    void lookingAtTheFileKeepsOurLocks_data()
    {
        QTest::addColumn<QString>("qui");  // who holds the file: "transaccio", or the repair ("retingut")
        QTest::addColumn<QString>("que");  // what looks at it
        QTest::newRow("identity, under our transaction") << "transaccio" << "identitat";
        QTest::newRow("identity, under the repair's hold") << "retingut" << "identitat";
        QTest::newRow("Dades' tree looked for, under our transaction") << "transaccio" << "dades";
    }
    void lookingAtTheFileKeepsOurLocks()
    {
        QFETCH(QString, qui);
        QFETCH(QString, que);
        testsupport::TestEnv env(false);
        const QString path = env.path(QStringLiteral("copa.mdb"));
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table Dades (Id INTEGER, Nom TEXT, Clau BLOB)"));
            db.execute(QStringLiteral("insert into Dades values (1, 'Copa', randomblob(3000))"));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_OK);

        std::optional<store::Database> db;
        std::optional<shell::FitxerRetingut> retingut;
        if (qui == QLatin1String("transaccio")) {
            db.emplace(store::Database::open(path));
            db->beginTransaction();
            db->execute(QStringLiteral("update Dades set Nom = 'Copa 2'"));
        } else {
            retingut.emplace(path, 0, true);
            QCOMPARE(retingut->estat(), shell::FitxerRetingut::Estat::Retingut);
        }
        QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_BUSY);
        if (que == QLatin1String("identitat")) {
            const shell::Identitat id = shell::identitatFitxer(path);
            QCOMPARE(id.mida, qint64(bytes.size()));
            QCOMPARE(id.resum, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        } else {
            QVERIFY(!shell::dadesMesAmplaQueLaTaula(path));
        }
        QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_BUSY);
        if (db)
            db->rollback();
        db.reset();
        retingut.reset();
        QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_OK);
    }
};

TORVEL_TEST_CLASS(TstRepairLocks)
#include "tst_repairlocks.moc"
