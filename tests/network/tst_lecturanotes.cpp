// A marks text of the phones' service read and taken into the competition file whatever its size
// and shape: its records as the service writes them, a record carried twice taken once, a record
// that leads nowhere left out while the pass still sees every exercise and bib the file gains
// meanwhile, and a fetch of marks the boxes hold already leaving the file as it was.
#include <QtTest>

#include "network/notesmobil.h"
#include "store/database.h"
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

    // Each record ends with "|" (what follows the last is left); its fields are separated by TAB,
    // the first six read; the whole numbers are 16-bit, blanks around them allowed. Reading stops
    // at the first record whose whole numbers cannot be read, which the reading keeps.
    void llegirRegistres_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("llegits");
        QTest::addColumn<bool>("completa");
        QTest::addColumn<QString>("trencat");
        QTest::newRow("empty") << "" << "" << true << "";
        QTest::newRow("no separator") << "1\t10\t1\tD1\t4.5\t0" << "" << true << "";
        QTest::newRow("two records and what follows")
            << "1\t10\t1\tD1\t4.5\t0|2\t11\t2\tE1\t1,2\t0|3\t12" << "1 10 1 D1 [4.5] 0\n2 11 2 E1 [1,2] 0" << true << "";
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
