// A participant's row survives every path that takes it out and puts it back, with every column gim
// has: the expected row is read from the file's own gim (every column filled by its type), so a
// column a later version adds is covered without touching this test. A file whose notebook of
// withdrawals lacks the newer columns still opens and still withdraws. The paths: a withdrawal and
// her return (also in a file upgraded from version 21), the copy for a final that keeps her, and the
// repair of a damaged file.
#include <QtTest>

#include <QFile>
#include <optional>

#include "competition_window/llista.h"
#include "participants/llistes.h"
#include "shell/aprimarcopia.h"
#include "shell/repair.h"
#include "store/database.h"
#include "store/upgrade.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace {

using Fila = QList<QPair<QString, QVariant>>;

// Every column of bib 10 but the bib (a place, not a record) and her key (kept as it is) takes a
// value of its own, by the column's declared type (with `textosBuits`, every text column the empty
// text, which is not a missing value, but her name and category).
void omplirFila(store::Database &db, qint64 dorsal, bool textosBuits = false)
{
    int i = 0;
    for (const store::ColumnInfo &c : db.columns(QStringLiteral("gim"))) {
        ++i;
        if (c.name.compare(QLatin1String("Dorsal"), Qt::CaseInsensitive) == 0
            || c.name.compare(QLatin1String("IdGim"), Qt::CaseInsensitive) == 0)
            continue;
        const QString tipus = c.type.toUpper();
        QVariant v;
        if (tipus.contains(QLatin1String("BOOL")))
            v = -1;
        else if (tipus.contains(QLatin1String("INT")))
            v = 4000 + i;
        else if (tipus.contains(QLatin1String("REAL")) || tipus.contains(QLatin1String("DOUBLE")))
            v = 1.25 + i;
        else if (tipus.contains(QLatin1String("DATE")))
            v = QDate(2011, 3, i % 28 + 1);
        else if (tipus.contains(QLatin1String("BLOB")))
            v = QByteArray("logo") + QByteArray::number(i);
        else
            // Her name and category stay: a return needs them.
            v = textosBuits && c.name.compare(QLatin1String("Cognoms"), Qt::CaseInsensitive) != 0
                        && c.name.compare(QLatin1String("Categoria"), Qt::CaseInsensitive) != 0
                    ? QStringLiteral("")
                    : QStringLiteral("%1-%2").arg(c.name).arg(i);
        db.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(c.name), {v, dorsal});
    }
}

// Her row as read, every column but the bib.
Fila filaDe(store::Database &db, const QString &on, const QVariantList &params)
{
    store::Query q = db.query(QStringLiteral("select * from gim where ") + on, params);
    Fila f;
    if (!q.next())
        return f;
    for (int c = 0; c < q.columnCount(); ++c)
        if (q.columnName(c).compare(QLatin1String("Dorsal"), Qt::CaseInsensitive) != 0)
            f << qMakePair(q.columnName(c), q.value(c));
    return f;
}

// The columns the notebook of withdrawals had up to version 21.
const QStringList BaixesVersio21 = {QStringLiteral("Cognoms"), QStringLiteral("Dorsal"),     QStringLiteral("Categoria"),
                                    QStringLiteral("Dataneix"), QStringLiteral("Club"),       QStringLiteral("Grup"),
                                    QStringLiteral("Licencia"), QStringLiteral("Fed"),        QStringLiteral("NoEquip"),
                                    QStringLiteral("Institucio"), QStringLiteral("Conjunt"), QStringLiteral("IdGim")};

void tornarAVersio21(store::Database &db)
{
    for (const QString &c : db.columnNames(QStringLiteral("Baixes")))
        if (!BaixesVersio21.contains(c, Qt::CaseInsensitive))
            db.execute(QStringLiteral("alter table Baixes drop column [%1]").arg(c));
    db.execute(QStringLiteral("update Dades set Versio = 21"));
}

}  // namespace

class TstFilaParticipant : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;

    QString competicio()
    {
        const QString path = env->path(QStringLiteral("fila%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        return path;
    }

    static void baixaITornada(store::Database &db, qint64 dorsal)
    {
        {
            store::Transaction tx(db);
            QVERIFY(competition_window::llista::donarDeBaixa(db, dorsal));
            competition_window::llista::esborrar(db, {dorsal}, true);
            tx.commit();
        }
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Dorsal = ?"), {dorsal}).toInt(), 0);
        const participants::llistes::Reinsercio r =
            participants::llistes::reinsertar(db, participants::llistes::llegirBaixes(db));
        QCOMPARE(r.afegits.size(), 1);
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // The template's notebook holds every column of gim, so nothing of her row has nowhere to go.
    void notebookHoldsEveryColumnOfGim()
    {
        store::Database db = store::Database::open(competicio());
        QStringList absents;
        for (const QString &c : db.columnNames(QStringLiteral("gim")))
            if (!db.hasColumn(QStringLiteral("Baixes"), c))
                absents << c;
        QVERIFY2(absents.isEmpty(), qPrintable(absents.join(QLatin1Char(' '))));
    }

    void keepsEveryColumn_data()
    {
        QTest::addColumn<QString>("cami");
        QTest::newRow("withdrawal and return") << QStringLiteral("baixa");
        QTest::newRow("withdrawal and return after the upgrade of a version 21 file") << QStringLiteral("baixa21");
        QTest::newRow("copy for a final, she a finalist") << QStringLiteral("final");
        QTest::newRow("repair of a damaged file") << QStringLiteral("reparacio");
        QTest::newRow("withdrawal and return of empty texts") << QStringLiteral("baixa-buits");
    }

    void keepsEveryColumn()
    {
        QFETCH(QString, cami);
        const QString path = competicio();
        if (cami == QLatin1String("baixa21")) {
            {
                store::Database db = store::Database::open(path);
                tornarAVersio21(db);
            }
            QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
        }
        std::optional<store::Database> obert(store::Database::open(path));
        omplirFila(*obert, 10, cami == QLatin1String("baixa-buits"));
        if (cami == QLatin1String("final")) {
            // A finalist of the all-around final by her stored flag; a gymnast, not a group.
            obert->execute(QStringLiteral("update gim set Conjunt = 0, QTot = 1 where Dorsal = 10"));
            obert->execute(QStringLiteral("update Dades set Qualificacio = -1"));
        }
        const QVariant clau = obert->scalar(QStringLiteral("select IdGim from gim where Dorsal = 10"));
        QVERIFY(!clau.isNull());
        const Fila abans = filaDe(*obert, QStringLiteral("IdGim = ?"), {clau});
        QCOMPARE(abans.size(), obert->columnNames(QStringLiteral("gim")).size() - 1);

        if (cami.startsWith(QLatin1String("baixa"))) {
            baixaITornada(*obert, 10);
        } else if (cami == QLatin1String("final")) {
            obert.reset();
            const QString copia = env->path(QStringLiteral("final%1.mdb").arg(fitxers));
            QVERIFY(QFile::copy(path, copia));
            obert.emplace(store::Database::open(copia));
            shell::OpcionsCopia o;
            o.classificar = true;
            o.tipus = 1;
            QVERIFY(shell::aprimarCopia(*obert, o, QStringLiteral("(Cap)")).copiaFinal);
        } else if (cami == QLatin1String("reparacio")) {
            obert.reset();
            testsupport::danyarPaginesLliures(path);
            const shell::ResultatReparacio r = shell::repararFitxer(path);
            QVERIFY2(r.ok, qPrintable(r.error));
            obert.emplace(store::Database::open(path));
        }
        store::Database &db = *obert;

        const Fila despres = filaDe(db, QStringLiteral("IdGim = ?"), {clau});
        QCOMPARE(despres.size(), abans.size());
        for (int c = 0; c < abans.size(); ++c) {
            QCOMPARE(despres.at(c).first, abans.at(c).first);
            QVERIFY2(despres.at(c).second == abans.at(c).second,
                     qPrintable(QStringLiteral("%1: %2 became %3")
                                    .arg(abans.at(c).first, abans.at(c).second.toString(), despres.at(c).second.toString())));
        }
    }

    // A file of version 21 (its notebook without the newer columns) opens by the check as it is, and
    // a withdrawal there stores what the notebook holds and brings her back with it.
    void version21FileOpensAndWithdraws()
    {
        const QString path = competicio();
        store::Database db = store::Database::open(path);
        tornarAVersio21(db);
        QCOMPARE(store::comprovarFitxer(db, false), 21);
        omplirFila(db, 11);
        const QVariant clau = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 11"));
        const Fila abans = filaDe(db, QStringLiteral("IdGim = ?"), {clau});
        baixaITornada(db, 11);
        const Fila despres = filaDe(db, QStringLiteral("IdGim = ?"), {clau});
        QCOMPARE(despres.size(), abans.size());
        for (int c = 0; c < abans.size(); ++c)
            if (BaixesVersio21.contains(abans.at(c).first, Qt::CaseInsensitive))
                QCOMPARE(despres.at(c).second, abans.at(c).second);
    }
};

TORVEL_TEST_CLASS(TstFilaParticipant)
#include "tst_filaparticipant.moc"
