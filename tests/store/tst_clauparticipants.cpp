// The participants' keys the competition file gives: one of its own for every participant row, kept
// through bib changes, never shared and never given again, whoever writes the row.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "support/testmain.h"
#include "store/database.h"

using store::Database;

namespace {

QString plantilla()
{
    return qEnvironmentVariable("TORVEL_SHIPPED_DIR") + QStringLiteral("/RG/Gim~¬.mdb");
}

qint64 clau(Database &db, qint64 dorsal)
{
    return db.scalar(QStringLiteral("select IdGim from gim where Dorsal = ?"), {dorsal}).toLongLong();
}

}  // namespace

class tst_clauparticipants : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString nou(const QString &nom)
    {
        const QString path = m_dir.filePath(nom);
        QFile::remove(path);
        QFile::copy(plantilla(), path);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        return path;
    }

private slots:
    // Each way a row comes and goes, with what the keys must be after it.
    void unaClauPerParticipant()
    {
        Database db = Database::open(nou(QStringLiteral("claus.mdb")));
        // Namesakes in every field, and two groups of one name, each get a key of their own.
        for (qint64 d : {10, 11, 12, 13})
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt) values (?, 'Anna', 'Alevi', 'CG', ?)"),
                       {d, d >= 12});
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct IdGim) from gim where IdGim is not null")).toInt(), 4);
        const qint64 anna = clau(db, 10);

        // A bib change and a swap carry the key with the row.
        db.execute(QStringLiteral("update gim set Dorsal = 20 where Dorsal = 10"));
        db.execute(QStringLiteral("update gim set Dorsal = -1 where Dorsal = 11"));
        db.execute(QStringLiteral("update gim set Dorsal = 11 where Dorsal = 20"));
        db.execute(QStringLiteral("update gim set Dorsal = 10 where Dorsal = -1"));
        QCOMPARE(clau(db, 11), anna);

        // The highest key deleted, or withdrawn into the notebook: a newcomer on the freed bib gets
        // a key never given before.
        const qint64 ultima = clau(db, 13);
        db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, IdGim) values ('Anna', 13, ?)"), {ultima});
        db.execute(QStringLiteral("delete from gim where Dorsal = 13"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (13, 'Anna')"));
        QVERIFY(clau(db, 13) > ultima);
        const qint64 nova = clau(db, 13);
        db.execute(QStringLiteral("delete from gim where Dorsal = 13"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (13, 'Anna')"));
        QVERIFY(clau(db, 13) > nova);

        // A row brought back with its key keeps it; one brought with a key another row holds, or
        // whose key is emptied, gets a new one.
        db.execute(QStringLiteral("delete from gim where Dorsal = 13"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, IdGim) values (14, 'Anna', ?)"), {ultima});
        QCOMPARE(clau(db, 14), ultima);
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, IdGim) values (15, 'Anna', ?)"), {anna});
        QVERIFY(clau(db, 15) != anna && clau(db, 15) > clau(db, 14));
        QCOMPARE(clau(db, 11), anna);
        db.execute(QStringLiteral("update gim set IdGim = null where Dorsal = 12"));
        QVERIFY(clau(db, 12) > clau(db, 15));
        db.execute(QStringLiteral("update gim set IdGim = ? where Dorsal = 12"), {anna});
        QVERIFY(clau(db, 12) != anna);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where IdGim is null")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct IdGim) from gim")).toInt(),
                 db.scalar(QStringLiteral("select count(*) from gim")).toInt());
    }

    // Rows copied with their keys into a file whose counter is behind them: the newcomers there are
    // numbered above every key the file holds.
    void copiaAmbClaus()
    {
        Database db = Database::open(nou(QStringLiteral("copia.mdb")));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, IdGim) values (1, 'Berta', 500)"));
        db.execute(QStringLiteral("insert into Baixes (Cognoms, IdGim) values ('Carla', 900)"));
        db.execute(QStringLiteral("update Dades set UltimaClauGim = null"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (2, 'Dana')"));
        QCOMPARE(clau(db, 1), 500);
        QCOMPARE(clau(db, 2), 901);
    }
};

TORVEL_TEST_CLASS(tst_clauparticipants)
#include "tst_clauparticipants.moc"
