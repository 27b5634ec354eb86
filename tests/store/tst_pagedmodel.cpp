// The paged table model: counts, pages read on demand in the query's order, a bounded cache, bound
// values in the condition, rows found by key.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "store/database.h"
#include "store/pagedmodel.h"
#include "support/testmain.h"

using store::Database;
using store::PagedModel;

class TstPagedModel : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    Database db;

    PagedModel::Consulta gimnastes(const QString &columnaClau = QString(), bool aLaDemanda = false)
    {
        PagedModel::Consulta c;
        c.columnes = {QStringLiteral("Dorsal"), QStringLiteral("Cognoms"), QStringLiteral("Club")};
        c.origen = QStringLiteral("gim");
        c.ordre = QStringLiteral("Cognoms desc");
        c.columnaClau = columnaClau;
        c.clausALaDemanda = aLaDemanda;
        return c;
    }

private slots:
    void initTestCase()
    {
        db = Database::create(dir.filePath(QStringLiteral("p.mdb")));
        db.execute(QStringLiteral("create table gim (Dorsal INTEGER PRIMARY KEY, Cognoms TEXT(50), Club TEXT(50))"));
        db.beginTransaction();
        for (int i = 1; i <= 1000; ++i)
            db.execute(QStringLiteral("insert into gim values (?, ?, ?)"),
                       {i, QStringLiteral("Nom %1").arg(i, 4, 10, QLatin1Char('0')),
                        i % 3 == 0 ? QStringLiteral("L'Escola") : QStringLiteral("Club")});
        db.commit();
    }

    // Keys read on demand after the first page was shown: a row deleted elsewhere in between
    // keeps the key it was shown with (a write by it finds nothing), and the rows after it are not
    // given their neighbour's key.
    void keyOfARowShownBeforeTheKeys()
    {
        Database d = Database::create(dir.filePath(QStringLiteral("k.mdb")));
        d.execute(QStringLiteral("create table t (Id INTEGER PRIMARY KEY, Nom TEXT(50))"));
        for (int i = 1; i <= 5; ++i)
            d.execute(QStringLiteral("insert into t values (?, ?)"), {i * 10, QStringLiteral("N%1").arg(i)});
        PagedModel m;
        m.setDatabase(&d);
        m.setMidaPagina(100);
        PagedModel::Consulta c;
        c.columnes = {QStringLiteral("Nom"), QStringLiteral("Id")};
        c.origen = QStringLiteral("t");
        c.ordre = QStringLiteral("Nom");
        c.columnaClau = QStringLiteral("Id");
        c.clausALaDemanda = true;
        m.setConsulta(c);
        m.refresh();
        QCOMPARE(m.valor(1, 0).toString(), QStringLiteral("N2"));
        QVERIFY(!m.clausLlegides());
        d.execute(QStringLiteral("delete from t where Id = 20"));
        QCOMPARE(m.clau(1).toLongLong(), 20);
        QCOMPARE(m.clau(2).toLongLong(), 30);
        QCOMPARE(m.valor(2, 0).toString(), QStringLiteral("N3"));
        QCOMPARE(m.clau(4).toLongLong(), 50);
        // The next refresh shows the file as it stands.
        m.refresh();
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(m.clau(1).toLongLong(), 30);
    }

    void pagesInOrder_data()
    {
        QTest::addColumn<QString>("clau");
        QTest::newRow("by count") << QString();
        QTest::newRow("by key") << QStringLiteral("Dorsal");
        QTest::newRow("by key read on demand") << QStringLiteral("Dorsal*");
    }

    void pagesInOrder()
    {
        QFETCH(QString, clau);
        const bool aLaDemanda = clau.endsWith(QLatin1Char('*'));
        clau.remove(QLatin1Char('*'));
        PagedModel m;
        m.setDatabase(&db);
        m.setMidaPagina(100);
        m.setPaginesCache(3);
        m.setConsulta(gimnastes(clau, aLaDemanda));
        m.refresh();
        QCOMPARE(m.rowCount(), 1000);
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(m.paginesLlegides(), 0);  // nothing is read before a view asks
        QCOMPARE(m.clausLlegides(), !clau.isEmpty() && !aLaDemanda);

        // Across a page boundary, in the query's order.
        QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("1000"));
        // Keys read on demand: the first page alone does not read them.
        QCOMPARE(m.clausLlegides(), !clau.isEmpty() && !aLaDemanda);
        QCOMPARE(m.data(m.index(99, 1)).toString(), QStringLiteral("Nom 0901"));
        QCOMPARE(m.data(m.index(100, 1)).toString(), QStringLiteral("Nom 0900"));
        QCOMPARE(m.valor(999, QStringLiteral("Dorsal")).toInt(), 1);
        QCOMPARE(m.paginesLlegides(), 3);
        // A page in the cache is not read again; past the cache's size the oldest is dropped.
        m.valor(150, 0);
        QCOMPARE(m.paginesLlegides(), 3);
        m.valor(500, 0);
        m.valor(5, 0);
        QCOMPARE(m.paginesLlegides(), 5);
        QVERIFY(!m.valor(1000, 0).isValid());
    }

    void conditionWithBoundValues()
    {
        PagedModel m;
        m.setDatabase(&db);
        PagedModel::Consulta c = gimnastes(QStringLiteral("Dorsal"));
        c.condicio = QStringLiteral("Club = ?");
        c.valors = {QStringLiteral("l'escola")};  // the engine's text comparison ignores case
        m.setConsulta(c);
        m.refresh();
        QCOMPARE(m.rowCount(), 333);
        QCOMPARE(m.filaClau(999), 0);
        QCOMPARE(m.filaClau(3), 332);
        QCOMPARE(m.filaClau(1), -1);
        QCOMPARE(m.clau(1).toInt(), 996);
        QCOMPARE(m.valor(332, 1).toString(), QStringLiteral("Nom 0003"));

        c.columnaClau.clear();
        m.setConsulta(c);
        m.refresh();
        QCOMPARE(m.rowCount(), 333);
        QCOMPARE(m.valor(332, 0).toInt(), 3);
    }

    void refreshAfterChange()
    {
        PagedModel m;
        m.setDatabase(&db);
        m.setConsulta(gimnastes(QStringLiteral("Dorsal")));
        m.refresh();
        QCOMPARE(m.valor(0, 1).toString(), QStringLiteral("Nom 1000"));
        db.execute(QStringLiteral("update gim set Cognoms = 'Zeta' where Dorsal = 5"));
        QCOMPARE(m.valor(0, 1).toString(), QStringLiteral("Nom 1000"));  // the cached page stands
        QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
        m.refresh();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(m.valor(0, 1).toString(), QStringLiteral("Zeta"));
        db.execute(QStringLiteral("update gim set Cognoms = ? where Dorsal = 5"), {QStringLiteral("Nom 0005")});
    }

    void snapshotOfAWholeSelect()
    {
        PagedModel m;
        PagedModel::Consulta c;
        c.text = QStringLiteral("select distinct Club from gim order by Club desc;");
        {
            Database other = Database::open(db.path());
            m.setDatabase(&other);
            m.setConsulta(c);
            m.llegirInstantania();
            m.setDatabase(nullptr);
        }
        // Read at once; the connection is gone and the rows stay.
        QCOMPARE(m.nomsColumnes(), QStringList{QStringLiteral("Club")});
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.valor(0, QStringLiteral("club")).toString(), QStringLiteral("L'Escola"));
        QCOMPARE(m.valor(1, 0).toString(), QStringLiteral("Club"));

        // A failed read keeps the rows it had.
        Database other = Database::open(db.path());
        m.setDatabase(&other);
        c.text = QStringLiteral("select Nothing from gim");
        m.setConsulta(c);
        QVERIFY_THROWS_EXCEPTION(store::StoreError, m.llegirInstantania());
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.valor(1, 0).toString(), QStringLiteral("Club"));
    }

    void badQueryRaisesAndEmpties()
    {
        PagedModel m;
        m.setDatabase(&db);
        PagedModel::Consulta c = gimnastes();
        c.origen = QStringLiteral("nothere");
        m.setConsulta(c);
        QVERIFY_THROWS_EXCEPTION(store::StoreError, m.refresh());
        QCOMPARE(m.rowCount(), 0);
    }
};

TORVEL_TEST_CLASS(TstPagedModel)
#include "tst_pagedmodel.moc"
