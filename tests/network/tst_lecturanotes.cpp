// A marks text of the phones' service read and taken into the competition file whatever its size
// and shape: its records as the service writes them, a record carried twice taken once, a record
// that leads nowhere left out while the pass still sees every exercise and bib the file gains
// meanwhile, and a fetch of marks the boxes hold already leaving the file as it was.
#include <QFileInfo>
#include <QtTest>
#include <sqlite3.h>

#include "common/marks.h"
#include "network/notesmobil.h"
#include "scoring/rutesmobils.h"
#include "store/database.h"
#include "store/taulesprograma.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace network;

namespace {

// The records read, one a line: identifier, bib, apparatus, function, value and flag.
QString registres(const LecturaNotes &l)
{
    QStringList out;
    for (const NotaMobil &n : l.notes)
        out << QStringLiteral("%1 %2 %3 %4 [%5] %6").arg(n.id).arg(n.dorsal).arg(n.aparell).arg(n.funcio, n.valor).arg(n.indicador);
    return out.join(QLatin1Char('\n'));
}

OpcionsImportacio opcions()
{
    OpcionsImportacio o;
    o.jutges.comptats = true;
    for (int a = 1; a <= 6; ++a) {
        o.jutges.d[a] = 4;
        o.jutges.e[a] = 4;
    }
    o.convertDeduccio = false;
    o.xarxaMobil = 1;
    o.idCompeticio = QStringLiteral("4321");
    return o;
}

QString d1(store::Database &db, int dorsal)
{
    return db.scalar(QStringLiteral("Select D1 from Rot where Num = ? and Aparell = 1"), {dorsal}).toString();
}

// A box of a rope exercise.
QString caixaCorda(store::Database &db, int dorsal, const QString &columna)
{
    return db.scalar(QStringLiteral("Select [%1] from Rot where Num = ? and Aparell = 1").arg(columna), {dorsal}).toString();
}

// Whether another computer, which does not wait, can take the file's write lock now.
bool altrePotEscriure(store::Database &altre)
{
    if (sqlite3_exec(altre.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_exec(altre.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return true;
}

// Counts the commits of a connection; a commit fails while `fallar` is set.
struct Commits {
    int fets = 0;
    bool fallar = false;
    static int comptar(void *p)
    {
        auto *c = static_cast<Commits *>(p);
        if (c->fallar)
            return 1;
        ++c->fets;
        return 0;
    }
};

// The outcomes of a pass, as their names.
QStringList noms(const QVector<ResultatNota> &r)
{
    static const char *const n[] = {"Ignorada", "Refusada", "Tancada", "Escrita", "MassaGran", "Corregida", "Perduda", "Sobrera"};
    QStringList out;
    for (const ResultatNota x : r)
        out << QLatin1String(n[int(x)]);
    return out;
}

}  // namespace

class TstLecturaNotes : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;

    // Bibs 10 to 13, their rope open.
    store::Database competicio()
    {
        const QString path = env->path(QStringLiteral("lectura%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.apparatusPerIndividual = 1;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("Update Rot set Control = 0"));
        return db;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // Each record ends with "|"; its fields are separated by TAB, the first six read; the whole
    // numbers are 16-bit, blanks around them allowed. Reading stops at the first record whose whole
    // numbers cannot be read, or that the text ends without its "|", which the reading keeps.
    void llegirRegistres_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("llegits");
        QTest::addColumn<bool>("completa");
        QTest::addColumn<QString>("trencat");
        QTest::newRow("empty") << "" << "" << true << "";
        QTest::newRow("no separator") << "1\t10\t1\tD1\t4.5\t0" << "" << false << "1\t10\t1\tD1\t4.5\t0";
        QTest::newRow("two records and one without its separator")
            << "1\t10\t1\tD1\t4.5\t0|2\t11\t2\tE1\t1,2\t0|3\t12" << "1 10 1 D1 [4.5] 0\n2 11 2 E1 [1,2] 0" << false << "3\t12";
        QTest::newRow("blanks after the last separator") << "1\t10\t1\tD1\t4.5\t0| \r\n" << "1 10 1 D1 [4.5] 0" << true << "";
        QTest::newRow("fields after the sixth") << "1\t10\t1\tP\t0.3\t5\tx\ty|" << "1 10 1 P [0.3] 5" << true << "";
        QTest::newRow("blanks, signs and zeros")
            << " 1 \t+10\t-0\tElem\t \t0000000000007 |" << "1 10 0 Elem [ ] 7" << true << "";
        QTest::newRow("16-bit limits") << "32767\t-32768\t6\tE6\t-1\t0|" << "32767 -32768 6 E6 [-1] 0" << true << "";
        QTest::newRow("beyond 16 bits") << "1\t10\t1\tD1\t4\t0|32768\t10\t1\tD1\t4\t0|"
                                        << "1 10 1 D1 [4] 0" << false << "32768\t10\t1\tD1\t4\t0";
        QTest::newRow("a letter in a bib") << "1\t1O\t1\tD1\t4\t0|2\t10\t1\tD1\t4\t0|" << "" << false << "1\t1O\t1\tD1\t4\t0";
        QTest::newRow("five fields") << "1\t10\t1\tD1\t4.5|" << "" << false << "1\t10\t1\tD1\t4.5";
        QTest::newRow("separators only") << "|||" << "" << false << "";
        QTest::newRow("digits of another script") << QStringLiteral("\u0661\t10\t1\tD1\t4\t0|") << "" << false
                                                  << QStringLiteral("\u0661\t10\t1\tD1\t4\t0");
        QTest::newRow("long fields") << QString(QString(100000, QLatin1Char('0')) + QStringLiteral("1\t10\t1\t") +
                                                QString(3000, QLatin1Char('x')) + QStringLiteral("\t4.5\t0|"))
                                     << QStringLiteral("1 10 1 %1 [4.5] 0").arg(QString(3000, QLatin1Char('x'))) << true << "";
    }
    void llegirRegistres()
    {
        QFETCH(QString, text);
        QFETCH(QString, llegits);
        QFETCH(bool, completa);
        QFETCH(QString, trencat);
        const LecturaNotes l = llegirNotes(text);
        QCOMPARE(registres(l), llegits);
        QCOMPARE(l.completa, completa);
        QCOMPARE(l.trencat, trencat);
    }

    // A record under a bib nothing in the file leads from is left out, but the pass takes in what
    // the file gains meanwhile: a bib given to an exercise by another computer while the window
    // ran its events, or by this computer inside an earlier record's write, takes the records under
    // it that come after. A record carried twice is taken once: a scorer's mark stored between the
    // two stays.
    void destinsAlDia_data()
    {
        QTest::addColumn<QString>("qui");
        QTest::newRow("bib given by another computer") << "altre";
        QTest::newRow("bib given by this computer") << "aquest";
        QTest::newRow("scorer's mark between two copies") << "copia";
    }
    void destinsAlDia()
    {
        QFETCH(QString, qui);
        store::Database db = competicio();
        store::Database altre = store::Database::open(db.path());
        // Eleven marks of the judges of bibs 10 and 12, the first carried again after them; then one
        // for bib 99, which no exercise has when the pass begins.
        static const char *const funcions[] = {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4"};
        QString text;
        for (int k = 1; k <= 11; ++k)
            text += QStringLiteral("%1\t%2\t1\t%3\t4.%1\t0|").arg(k).arg(k <= 8 ? 10 : 12).arg(QLatin1String(funcions[(k - 1) % 8]));
        text += QStringLiteral("1\t10\t1\tD1\t4.1\t0|12\t99\t1\tD1\t7.5\t0|");
        EntornImportacio entorn;
        int events = 0, escrites = 0;
        entorn.processarEvents = [&] {
            // The window's events once some marks are stored: another computer gives bib 11's rope
            // bib 99, or a scorer stores bib 10's D1.
            if (++events > 1 || escrites == 0)
                return;
            if (qui == QLatin1String("altre"))
                altre.execute(QStringLiteral("Update Rot set Num = 99 where Num = 11"));
            else if (qui == QLatin1String("copia"))
                altre.execute(QStringLiteral("Update Rot set D1 = '09.000' where Num = 10"));
        };
        entorn.abansDEscriure = [&](int, int) {
            if (escrites++ == 0 && qui == QLatin1String("aquest"))
                db.execute(QStringLiteral("Update Rot set Num = 99 where Num = 11"));
        };
        events = -1;  // the events before the first record
        // Ten records to a write transaction: the window's events come after the tenth.
        OpcionsImportacio o = opcions();
        o.notesPerLot = 10;
        const QVector<ResultatNota> r = IMPORTARNOTESSERVICEWEB(db, text, o, entorn);
        QCOMPARE(r.size(), 13);
        QCOMPARE(r.at(11), ResultatNota::Escrita);  // the copy has the first one's outcome
        QCOMPARE(escrites, 11 + (qui == QLatin1String("copia") ? 0 : 1));
        if (qui == QLatin1String("copia")) {
            QCOMPARE(d1(db, 10), QStringLiteral("09.000"));
            QCOMPARE(r.at(12), ResultatNota::Ignorada);
        } else {
            QCOMPARE(d1(db, 10), QStringLiteral("04.100"));
            QCOMPARE(r.at(12), ResultatNota::Escrita);
            QCOMPARE(d1(db, 99), QStringLiteral("07.500"));
        }
    }

    // The records taken to the file go in write transactions of several consecutive records (at
    // most notesPerLot), each record checked and written inside one, where no other computer can
    // write. The file is free, and no transaction open, whenever the window runs its events, an
    // exercise is handed to the acceptance or the marks of 100 or more are told (once for the pass,
    // naming them); a transaction is committed only before one of those, or at the end of the pass.
    void lotsDeNotes_data()
    {
        QTest::addColumn<int>("lot");
        QTest::addColumn<float>("mobil");
        QTest::newRow("five records a transaction") << 5 << 1.f;
        QTest::newRow("as many as a transaction takes") << NotesPerLot << 1.f;
        QTest::newRow("complete exercises accepted") << 5 << 2.f;
    }
    void lotsDeNotes()
    {
        QFETCH(int, lot);
        QFETCH(float, mobil);
        store::Database db = competicio();
        store::Database altre = store::Database::open(db.path());
        sqlite3_busy_timeout(altre.handle(), 0);
        Commits commits;
        sqlite3_commit_hook(db.handle(), &Commits::comptar, &commits);
        auto treure = qScopeGuard([&db] { sqlite3_commit_hook(db.handle(), nullptr, nullptr); });
        // Two marks of 100 or more, then three rounds of every judge's mark of bibs 10 to 13, each
        // record unlike the others.
        static const char *const funcions[] = {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6"};
        QString text = QStringLiteral("1\t11\t1\tE2\t123\t0|2\t12\t1\tD1\t150\t0|");
        int id = 2;
        const auto valor = [](int ronda, int dorsal, int k) { return QStringLiteral("4.%1%2%3").arg(ronda).arg(dorsal - 10).arg(k); };
        for (int ronda = 0; ronda < 3; ++ronda)
            for (int dorsal = 10; dorsal <= 13; ++dorsal)
                for (int k = 0; k < 10; ++k)
                    text += QStringLiteral("%1\t%2\t1\t%3\t%4\t0|").arg(++id).arg(dorsal).arg(QLatin1String(funcions[k]), valor(ronda, dorsal, k));
        EntornImportacio entorn;
        int pauses = 0, lliuraments = 0, escritesAlLot = 0, mesGran = 0;
        QStringList faltes, massaGrans;
        const auto lliure = [&](const char *on) {
            if (db.inTransaction() || !altrePotEscriure(altre))
                faltes << QLatin1String(on);
        };
        entorn.processarEvents = [&] {
            lliure("events");
            ++pauses;
            mesGran = qMax(mesGran, escritesAlLot);
            escritesAlLot = 0;
        };
        entorn.abansDEscriure = [&](int, int) {
            if (!db.inTransaction() || altrePotEscriure(altre))
                faltes << QStringLiteral("write");
            ++escritesAlLot;
        };
        entorn.acceptar = [&](int dorsal, int aparell) {
            lliure("acceptance");
            ++lliuraments;
            mesGran = qMax(mesGran, escritesAlLot);
            escritesAlLot = 0;
            db.execute(QStringLiteral("Update Rot set Control = 1 where Num = ? and Aparell = ?"), {dorsal, aparell});
        };
        entorn.notesMassaGrans = [&](const QVector<NotaMobil> &notes) {
            lliure("marks of 100 or more");
            for (const NotaMobil &n : notes)
                massaGrans << QStringLiteral("%1 %2 %3").arg(n.dorsal).arg(n.aparell).arg(n.funcio);
        };
        // Six E judges: each judge's mark in the box of her function.
        OpcionsImportacio o = opcions();
        o.jutges.e[1] = 6;
        o.notesPerLot = lot;
        o.xarxaMobil = mobil;
        const QVector<ResultatNota> r = IMPORTARNOTESSERVICEWEB(db, text, o, entorn);
        mesGran = qMax(mesGran, escritesAlLot);
        QCOMPARE(r.size(), 2 + 3 * 4 * 10);
        QCOMPARE(faltes, QStringList());
        QCOMPARE(massaGrans, (QStringList{QStringLiteral("11 1 E2"), QStringLiteral("12 1 D1")}));
        QVERIFY2(mesGran <= lot, qPrintable(QString::number(mesGran)));
        // Each commit ends a transaction before the window's events, an acceptance (which commits
        // its own write) or the end of the pass.
        QVERIFY2(commits.fets <= pauses + 2 * lliuraments + 1,
                 qPrintable(QStringLiteral("%1 commits, %2 pauses, %3 acceptances").arg(commits.fets).arg(pauses).arg(lliuraments)));
        // Every box holds its judge's last mark; an exercise accepted once its judges have all marked
        // keeps the marks it was accepted with.
        QCOMPARE(lliuraments, mobil >= 2 ? 4 : 0);
        for (int dorsal = 10; dorsal <= 13; ++dorsal)
            for (int k = 0; k < 10; ++k)
                QCOMPARE(caixaCorda(db, dorsal, QLatin1String(funcions[k])),
                         common::ComprovarNota(valor(mobil >= 2 ? 0 : 2, dorsal, k)).text);
    }

    // A write that fails halfway through a pass: the write transaction under way is undone whole and
    // the pass throws, so that its caller counts it failed and the next pass fetches every mark; the
    // records of the transactions committed before stay. So each record stands in the file with its
    // note of being taken or not at all, those stored come first, and the marks of 100 or more
    // stored are told, those undone not. An exercise the order's index lost since the file was
    // opened fails the pass as the damaged file, never left out as no exercise's: its marks stay
    // owed, and the next fetch of every mark stores them once the file is mended.
    void lotFallit_data()
    {
        QTest::addColumn<bool>("commit");       // the commit fails, not the record's own write
        QTest::addColumn<bool>("indexDanyat");  // no write fails: the index lost bib 11's exercises
        QTest::newRow("a record's write") << false << false;
        QTest::newRow("the commit") << true << false;
        QTest::newRow("an exercise its index lost") << false << true;
    }
    void lotFallit()
    {
        QFETCH(bool, commit);
        QFETCH(bool, indexDanyat);
        store::Database db = competicio();
        if (indexDanyat)
            testsupport::treureEntradesIndex(db.path(), QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("Num = 11"));
        Commits commits;
        sqlite3_commit_hook(db.handle(), &Commits::comptar, &commits);
        auto treure = qScopeGuard([&db] { sqlite3_commit_hook(db.handle(), nullptr, nullptr); });
        // Twelve boxes, one record each; the 2nd and the 6th a mark of 100 or more.
        QString text;
        for (int i = 0; i < 12; ++i)
            text += QStringLiteral("%1\t%2\t1\tD%3\t%4\t0|")
                        .arg(i + 1)
                        .arg(10 + i / 4)
                        .arg(i % 4 + 1)
                        .arg(i == 1 ? QStringLiteral("120") : i == 5 ? QStringLiteral("130") : QStringLiteral("4.%1").arg(i));
        EntornImportacio entorn;
        int escrites = 0;
        entorn.abansDEscriure = [&](int, int) {
            if (++escrites < 6 || indexDanyat)
                return;
            if (!commit)
                throw store::StoreError(3051, QStringLiteral("disk full"));
            commits.fallar = true;
        };
        QStringList massaGrans;
        entorn.notesMassaGrans = [&](const QVector<NotaMobil> &notes) {
            for (const NotaMobil &n : notes)
                massaGrans << QString::number(n.id);
        };
        OpcionsImportacio o = opcions();
        o.notesPerLot = 4;
        int numero = 0;
        try {
            IMPORTARNOTESSERVICEWEB(db, text, o, entorn);
        } catch (const store::StoreError &e) {
            numero = e.number();
        }
        QVERIFY(numero != 0);
        if (indexDanyat)
            QCOMPARE(numero, int(store::jet::Damaged));
        commits.fallar = false;
        int desades = 0;
        for (int i = 0; i < 12; ++i) {
            const int dorsal = 10 + i / 4;
            const QString columna = QStringLiteral("D%1").arg(i % 4 + 1);
            const bool nota = db.scalar(QStringLiteral("Select count(*) from Rot where Num = ? and Aparell = 1 and [%1] is not null")
                                            .arg(columna),
                                        {dorsal})
                                  .toInt() > 0;
            const bool presa =
                db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses where Id = ?"), {i + 1}).toInt() > 0;
            // The mark of 100 or more is stored empty; its note says it was taken.
            QCOMPARE(presa, i == 1 ? desades > 1 || i < 4 : nota);
            if (presa && desades == i)
                ++desades;
            QVERIFY2(!presa || desades > i, qPrintable(QStringLiteral("record %1 stored after one that is not").arg(i + 1)));
        }
        // The first transaction (four records) was committed before the second began; the sixth
        // record's never was.
        QVERIFY2(desades >= 4 && desades <= 5, qPrintable(QString::number(desades)));
        QCOMPARE(massaGrans, QStringList{QStringLiteral("2")});
        if (indexDanyat) {
            db.execute(QStringLiteral("REINDEX"));
            IMPORTARNOTESSERVICEWEB(db, text, o, entorn);
            for (const int d : {1, 3, 4})
                QCOMPARE(db.scalar(QStringLiteral("Select D%1 from Rot where Num = 11 and Aparell = 1").arg(d)).toString(),
                         common::ComprovarNota(QStringLiteral("4.%1").arg(d + 3)).text);
        }
    }

    // A phone's value of 100 or more, of any length (around 2^63 thousandths and far beyond), is
    // no mark: a judge's box is stored empty, a deduction too, each named once as too large; a
    // penalty is refused, keeps the penalty the box held and is named as refused, never as stored
    // empty. The exercise is not complete while that judge's box is empty.
    void valorsSenseLimit_data()
    {
        QTest::addColumn<QString>("valor");
        for (const QString &v : {QStringLiteral("100"), QStringLiteral("999.999"), QStringLiteral("9223372036854775"),
                                 QStringLiteral("9223372036854775.808"), QStringLiteral("9223372036854776"),
                                 QStringLiteral("9999999999999999"), QStringLiteral("18446744073709551616"),
                                 QStringLiteral("9").repeated(300)})
            QTest::newRow(qPrintable(v.left(24))) << v;
    }
    void valorsSenseLimit()
    {
        QFETCH(QString, valor);
        store::Database db = competicio();
        db.execute(QStringLiteral("Update Rot set D1 = '04.000', D2 = '04.000', D3 = '04.000', D4 = '04.000', E1 = '08.000', "
                                  "E2 = '08.000', E3 = '08.000', E4 = '08.000', PANALO = '0.50' where Num = 10"));
        OpcionsImportacio o = opcions();
        o.convertDeduccio = true;
        QStringList massaGrans, refusades;
        EntornImportacio entorn;
        entorn.notesMassaGrans = [&](const QVector<NotaMobil> &notes) {
            for (const NotaMobil &n : notes)
                massaGrans << n.funcio;
        };
        entorn.valorRefusat = [&](const NotaMobil &n, bool) { refusades << n.funcio + QLatin1Char(' ') + n.valor.left(8); };
        const QString text = QStringLiteral("1\t10\t1\tD1\t%1\t0|2\t10\t1\tE1\t%1\t0|3\t10\t1\tE2\t%1\t0|4\t10\t1\tP\t%1\t0|")
                                 .arg(valor);
        const QVector<ResultatNota> r = IMPORTARNOTESSERVICEWEB(db, text, o, entorn);
        QCOMPARE(noms(r), (QStringList{"MassaGran", "MassaGran", "MassaGran", "Refusada"}));
        QCOMPARE(massaGrans, (QStringList{"D1", "E1", "E2"}));
        QCOMPARE(refusades, QStringList{QStringLiteral("P ") + valor.left(8)});
        // Three of the boxes that held a mark are empty now (the first D judge's, the first two E
        // judges'), the others as they were.
        QStringList buides;
        for (const char *columna : {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4"})
            if (caixaCorda(db, 10, QLatin1String(columna)).isEmpty())
                buides << QLatin1String(columna);
        QCOMPARE(buides.size(), 3);
        QVERIFY(buides.contains(QStringLiteral("D1")) && buides.contains(QStringLiteral("E1")));
        QCOMPARE(db.scalar(QStringLiteral("Select PANALO from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("0.50"));
        QVERIFY(!exerciciComplet(db, 10, 1, o.jutges));
        // A penalty of 10 or more, below 100, is refused the same way.
        IMPORTARNOTESSERVICEWEB(db, QStringLiteral("5\t10\t1\tP\t10\t0|6\t10\t1\tP\t99.5\t0|"), o, entorn);
        QCOMPARE(db.scalar(QStringLiteral("Select PANALO from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("0.50"));
        QCOMPARE(refusades.size(), 3);
    }

    // A mark for bib 10's rope while the bib index leads that exercise's entry to bib 11's rope,
    // accepted and fully marked: the mark is neither ignored as the other's acceptance nor written
    // on her row; the pass fails as the damaged file and the mark stays owed. Whether the exercise
    // is fully marked is read from bib 10's own row.
    void notaAmbUnIndexDesviat()
    {
        store::Database db = competicio();
        db.execute(QStringLiteral("Update Rot set Control = 1, D1 = '5.000', D2 = '5.000', D3 = '5.000', D4 = '5.000', E1 = '1.000', "
                                  "E2 = '1.000', E3 = '1.000', E4 = '1.000', E5 = '1.000', E6 = '1.000' where Num = 11 and Aparell = 1"));
        const OpcionsImportacio o = opcions();
        QVERIFY(exerciciComplet(db, 11, 1, o.jutges));
        QVERIFY(!exerciciComplet(db, 10, 1, o.jutges));
        testsupport::desviarEntradesIndex(db.path(), QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("Num = 10 and Aparell = 1"),
                                          QStringLiteral("Num = 11 and Aparell = 1"));
        QVERIFY(!exerciciComplet(db, 10, 1, o.jutges));
        const auto taula = [&] { return db.rows(QStringLiteral("select rowid, * from Rot not indexed order by rowid")); };
        const QList<QVariantList> abans = taula();
        int numero = 0;
        try {
            IMPORTARNOTESSERVICEWEB(db, QStringLiteral("1\t10\t1\tD1\t4.5\t0|"), o);
        } catch (const store::StoreError &e) {
            numero = e.number();
        }
        QCOMPARE(numero, int(store::jet::Damaged));
        QCOMPARE(taula(), abans);
        QVERIFY(!db.hasTable(QStringLiteral("NotesMobilsPreses")) ||
                db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses not indexed where Id = 1")).toInt() == 0);
    }

    // A flood of records for one exercise: its bib and apparatus take RegistresPerExercici records,
    // the ones beyond are refused without the file, which grows no more; a record taken before is
    // known again, in the same pass and the next, and the other exercises take their records. The
    // records are counted by the service that gave them: the same service, however its address is
    // written, gives no more; a new one (numbering its records afresh) gives its own, and so does
    // a service after an earlier version's notes, which named no service.
    void registresSobrers_data()
    {
        QTest::addColumn<QString>("servei");   // the service of the flood
        QTest::addColumn<QString>("despres");  // the service of a later pass
        QTest::addColumn<bool>("anterior");    // the notes made by an earlier version (no service)
        QTest::addColumn<int>("noves");        // the later pass's records noted: its 3 new ones (the flood's
                                               // record 2 again, from another address, goes where it went
                                               // by the route in force: taken, not noted again)
        const QString a = QStringLiteral("https://192.0.2.1/ws");
        QTest::newRow("no service named") << QString() << QString() << false << 0;
        QTest::newRow("the same service") << a << a << false << 0;
        QTest::newRow("the same service written otherwise") << a << QStringLiteral("HTTPS://192.0.2.1:443/ws/") << false << 0;
        QTest::newRow("a new service") << a << QStringLiteral("https://192.0.2.2/ws") << false << 3;
        QTest::newRow("after an earlier version's notes") << a << a << true << 3;
    }
    void registresSobrers()
    {
        QFETCH(QString, servei);
        QFETCH(QString, despres);
        QFETCH(bool, anterior);
        QFETCH(int, noves);
        store::Database db = competicio();
        OpcionsImportacio o = opcions();
        o.servei = servei;
        const int n = RegistresPerExercici;
        const auto registre = [](int id, int dorsal, int i) {
            return QStringLiteral("%1\t%2\t1\tD1\t4.%3\t0|").arg(id).arg(dorsal).arg(i, 3, 10, QLatin1Char('0'));
        };
        QString text;
        for (int i = 1; i <= n + 30; ++i)
            text += registre(i, 10, i);
        text += registre(n + 10, 10, n + 10) + registre(1, 11, 1) + registre(1, 10, 1);
        QStringList ha;
        for (int i = 1; i <= n + 30; ++i)
            ha << (i <= n ? QStringLiteral("Escrita") : QStringLiteral("Sobrera"));
        ha << QStringLiteral("Sobrera") << QStringLiteral("Escrita") << QStringLiteral("Escrita");
        const QString preses = QStringLiteral("Select count(*) from NotesMobilsPreses where Num = 10");
        QCOMPARE(noms(IMPORTARNOTESSERVICEWEB(db, text, o)), ha);
        QCOMPARE(db.scalar(preses).toInt(), n);
        QCOMPARE(d1(db, 10), common::ComprovarNota(QStringLiteral("4.%1").arg(n, 3, 10, QLatin1Char('0'))).text);
        QCOMPARE(d1(db, 11), QStringLiteral("04.001"));
        // The next pass, with one record more for the exercise.
        text += registre(n + 100, 10, n + 100);
        ha << QStringLiteral("Sobrera");
        QCOMPARE(noms(IMPORTARNOTESSERVICEWEB(db, text, o)), ha);
        QCOMPARE(db.scalar(preses).toInt(), n);
        if (anterior) {
            // The notes as an earlier version made them.
            db.execute(QStringLiteral("Alter table NotesMobilsPreses rename to Nova"));
            db.execute(store::creacionsAnteriorsPrograma().value(0));
            db.execute(QStringLiteral("Insert into NotesMobilsPreses select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita "
                                      "from Nova"));
            db.execute(QStringLiteral("Drop table Nova"));
        }
        // A later pass: the flood's record 2 again, and three new records for the exercise.
        o.servei = despres;
        const QString nous = registre(n + 201, 10, 201) + registre(n + 202, 10, 202) + registre(n + 203, 10, 203);
        const QString resultat = noves > 0 ? QStringLiteral("Escrita") : QStringLiteral("Sobrera");
        QCOMPARE(noms(IMPORTARNOTESSERVICEWEB(db, registre(2, 10, 2) + nous, o)),
                 (QStringList{QStringLiteral("Escrita"), resultat, resultat, resultat}));
        QCOMPARE(db.scalar(preses).toInt(), n + noves);
        QCOMPARE(d1(db, 10), common::ComprovarNota(noves > 0 ? QStringLiteral("4.203") : QStringLiteral("4.002")).text);
    }

    // The file notes each record taken in a room of its own size, whatever the value the service
    // sends: a reply of records with values of a megabyte (a gymnast gone, a function the panel has
    // not, an exercise accepted already, a mark padded with blanks) grows the file by a few pages.
    // A record noted before with its long value as it came is known again.
    void valorsLlargs()
    {
        store::Database db = competicio();
        db.execute(QStringLiteral("Update Rot set Control = 1 where Num = 13"));
        const QString competicio = QStringLiteral("4321");
        // Bib 88 of the phones' list stood for a gymnast deleted since.
        scoring::confirmarRutesExportades(db, competicio,
                                          scoring::prepararRutesExportades(db, competicio, {scoring::ExerciciExportat{88, 1, {}, {}}}));
        const QString vell = QString(100, QLatin1Char('x'));
        db.execute(QStringLiteral("Insert into NotesMobilsPreses (Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita) "
                                  "Select ?, 50, 88, 1, 'D1', ?, Id, 1 from RutesMobils"),
                   {competicio, vell});
        const QString mega(1 << 20, QLatin1Char('7'));
        const QString text = QStringLiteral("1\t88\t1\tD1\t%1\t0|2\t10\t1\tE6\t%1\t0|3\t13\t1\tD1\t%1\t0|"
                                            "4\t11\t1\tD1\t4.5%2\t0|50\t88\t1\tD1\t%3\t0|")
                                 .arg(mega, QString(1 << 20, QLatin1Char(' ')), vell);
        QStringList dites;
        EntornImportacio entorn;
        entorn.notaPerduda = [&](const NotaMobil &nota, bool jaDita) { dites << QStringLiteral("%1 %2").arg(nota.id).arg(jaDita); };
        const qint64 abans = QFileInfo(db.path()).size();
        const QStringList ha{QStringLiteral("Perduda"), QStringLiteral("Refusada"), QStringLiteral("Ignorada"),
                             QStringLiteral("Escrita"), QStringLiteral("Perduda")};
        QCOMPARE(noms(IMPORTARNOTESSERVICEWEB(db, text, opcions(), entorn)), ha);
        const qint64 creixement = QFileInfo(db.path()).size() - abans;
        QVERIFY2(creixement < 64 * 1024, qPrintable(QString::number(creixement)));
        QCOMPARE(d1(db, 11), QStringLiteral("04.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses")).toInt(), 5);
        QCOMPARE(dites, (QStringList{QStringLiteral("1 0"), QStringLiteral("50 1")}));
        // Fetched again, every record is known as taken.
        dites.clear();
        QCOMPARE(noms(IMPORTARNOTESSERVICEWEB(db, text, opcions(), entorn)), ha);
        QCOMPARE(dites, (QStringList{QStringLiteral("1 1"), QStringLiteral("50 1")}));
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses")).toInt(), 5);
        QVERIFY(QFileInfo(db.path()).size() - abans < 64 * 1024);
    }

    // A fetch of every mark brings the marks the boxes hold already: the file is left as it was,
    // byte for byte, so the computers following it see no change.
    void marquesJaDesades()
    {
        store::Database db = competicio();
        const QString text = QStringLiteral("1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4,3\t0|3\t11\t1\tE1\t1.2\t0|4\t11\t1\tP\t0.3\t0|");
        QCOMPARE(IMPORTARNOTESSERVICEWEB(db, text, opcions()),
                 (QVector<ResultatNota>{ResultatNota::Escrita, ResultatNota::Escrita, ResultatNota::Escrita, ResultatNota::Escrita}));
        const auto llegir = [&db] {
            QFile f(db.path());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray abans = llegir();
        QCOMPARE(IMPORTARNOTESSERVICEWEB(db, text, opcions()),
                 (QVector<ResultatNota>{ResultatNota::Escrita, ResultatNota::Escrita, ResultatNota::Escrita, ResultatNota::Escrita}));
        QVERIFY(llegir() == abans);
        QCOMPARE(d1(db, 10), QStringLiteral("04.500"));
    }
};

TORVEL_TEST_CLASS(TstLecturaNotes)
#include "tst_lecturanotes.moc"
