// The fetch of every phone mark a failed or unfinished pass leaves owed, as the competition file
// keeps it (table NotesPendents: the passes noted and the passes settled), read and written by the
// three kinds of pass a poll makes: one that fails, one whose answer brings marks, one whose answer
// brings none.
#include <QtTest>
#include <limits>

#include "network/notesmobil.h"
#include "scoring/rutesmobils.h"
#include "store/database.h"
#include "store/taulesprograma.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace {

const QString Competicio = QStringLiteral("4321");

// A count as the file keeps it, and its SQL type afterwards.
QVariant compte(store::Database &db, const QString &columna)
{
    return db.scalar(QStringLiteral("Select ") + columna + QStringLiteral(" from NotesPendents where Competicio = ?"), {Competicio});
}

}  // namespace

class TstNotesPendents : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // A row of each kind (sound, or with counts the file may hold after another program, an older
    // version or a hand wrote them) and each kind of pass: what is owed before the pass, and the
    // row afterwards. A row that cannot be read counts as one pass owed: its first pass asks for
    // every mark, a failed pass leaves it owed, a pass that stores its marks (or finds none) settles
    // it; whatever the pass, the row is written back with whole counts, settled never above noted.
    void comptesEstranys_data()
    {
        QTest::addColumn<bool>("ambFila");
        QTest::addColumn<QVariant>("fallits");
        QTest::addColumn<QVariant>("saldats");
        QTest::addColumn<qint64>("llegitsF");  // the row as it is read: passes noted, passes settled
        QTest::addColumn<qint64>("llegitsS");
        QTest::addColumn<QString>("pas");
        constexpr qint64 maxim = std::numeric_limits<qint64>::max();
        struct Cas {
            const char *nom;
            bool ambFila;
            QVariant fallits, saldats;
            qint64 f, s;
        };
        const QList<Cas> casos = {
            {"no row", false, {}, {}, 0, 0},
            {"nothing noted", true, 0, 0, 0, 0},
            {"settled", true, 3, 3, 3, 3},
            {"owed", true, 5, 3, 5, 3},
            {"counts as text of digits", true, QStringLiteral("5"), QStringLiteral(" 3"), 5, 3},
            {"counts as whole reals", true, 4.0, 4.0, 4, 4},
            {"noted count Null", true, QVariant(), 0, 1, 0},
            {"settled count Null", true, 2, QVariant(), 1, 0},
            {"noted count as text", true, QStringLiteral("many"), 0, 1, 0},
            {"settled count as text", true, 2, QStringLiteral("x"), 1, 0},
            {"noted count a fraction", true, 2.5, 1, 1, 0},
            {"negative counts", true, -3, -5, 1, 0},
            {"settled above noted", true, 2, 5, 1, 0},
            {"noted at the 64-bit limit", true, maxim, 0, 1, 0},
            {"noted and settled at the 64-bit limit", true, maxim, maxim, 1, 0},
            {"noted beyond 64 bits", true, QStringLiteral("99999999999999999999"), 0, 1, 0},
        };
        for (const Cas &c : casos)
            for (const char *pas : {"failed", "marks", "nothing"})
                QTest::newRow(qPrintable(QStringLiteral("%1, pass %2").arg(QLatin1String(c.nom), QLatin1String(pas))))
                    << c.ambFila << c.fallits << c.saldats << c.f << c.s << QString::fromLatin1(pas);
    }
    void comptesEstranys()
    {
        QFETCH(bool, ambFila);
        QFETCH(QVariant, fallits);
        QFETCH(QVariant, saldats);
        QFETCH(qint64, llegitsF);
        QFETCH(qint64, llegitsS);
        QFETCH(QString, pas);
        const QString path = env->path(QStringLiteral("pendents.mdb"));
        QFile::remove(path);
        store::Database db = store::Database::create(path);
        if (ambFila) {
            // A table without declared types keeps every value as it was written.
            db.execute(QStringLiteral("Create table NotesPendents (Competicio TEXT, Fallits, Saldats)"));
            db.execute(QStringLiteral("Insert into NotesPendents values (?, ?, ?)"), {Competicio, fallits, saldats});
        }
        const bool deute = llegitsF > llegitsS;
        const network::PassosAnotats abans = network::llegirPassosAnotats(db, Competicio);
        QCOMPARE(abans.pendents, deute);

        // The three passes as the competition window makes them.
        if (pas == QLatin1String("failed")) {
            network::anotarPasFallit(db, Competicio);
        } else if (pas == QLatin1String("marks")) {
            network::saldarPassosFallits(db, Competicio, QString(), network::anotarPasAmbNotes(db, Competicio, QString(), abans.fallits));
        } else {
            network::saldarPassosFallits(db, Competicio, QString(), abans.pendents ? abans.fallits : 0);
        }

        const bool fallit = pas == QLatin1String("failed");
        QCOMPARE(network::llegirPassosAnotats(db, Competicio).pendents, fallit);
        if (pas == QLatin1String("nothing") && !deute) {
            // Nothing owed, nothing written.
            if (!ambFila)
                QVERIFY(!db.hasTable(QStringLiteral("NotesPendents")));
            else
                QVERIFY(compte(db, QStringLiteral("Fallits")) == fallits && compte(db, QStringLiteral("Saldats")) == saldats);
            return;
        }
        // The row afterwards: whole counts, the passes noted one more after a note, all settled after
        // a pass that stored what it asked for.
        const qint64 f = fallit || pas == QLatin1String("marks") ? llegitsF + 1 : llegitsF;
        const qint64 s = fallit ? llegitsS : f;
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from NotesPendents")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("Select typeof(Fallits) || ' ' || typeof(Saldats) from NotesPendents")).toString(),
                 QStringLiteral("integer integer"));
        QCOMPARE(compte(db, QStringLiteral("Fallits")).toLongLong(), f);
        QCOMPARE(compte(db, QStringLiteral("Saldats")).toLongLong(), s);
    }

    // A poll killed in flight leaves its debt to the service it polled: its note names the service
    // (canonical), and becomes a debt of that service; a note naming none, or of an earlier version's
    // table, a debt of whichever service. A whole pass of another service neither owes nor settles a
    // service's debt; a pass of that service, its address written otherwise, owes and settles it.
    void notaEnCursDUnServei_data()
    {
        QTest::addColumn<bool>("anterior");  // the note in the table as an earlier version made it
        QTest::addColumn<QString>("servei");  // the service the note names
        QTest::newRow("a note of A") << false << ServeiA;
        QTest::newRow("a note naming no service") << false << QString();
        QTest::newRow("an earlier version's note") << true << QString();
    }
    void notaEnCursDUnServei()
    {
        QFETCH(bool, anterior);
        QFETCH(QString, servei);
        store::Database db = fitxerNou();
        if (anterior) {
            db.execute(store::creacionsAnteriorsPrograma().filter(QStringLiteral("NotesEnCurs")).value(0));
            db.execute(QStringLiteral("Insert into NotesEnCurs (Nota, Competicio, Ordinador, Login, Proces) values ('n', ?, 'PC', 'U', 'p')"),
                       {Competicio});
        } else {
            network::anotarPasEnCurs(db, Competicio, QStringLiteral("PC"), QStringLiteral("U"), QStringLiteral("p"), servei);
        }
        const QString canonic = scoring::serveiCanonic(servei);
        QStringList notes;
        for (const network::PasEnCurs &p : network::passosEnCurs(db, Competicio))
            notes << p.nota;
        QCOMPARE(notes.size(), 1);
        QCOMPARE(network::vencerPassosEnCurs(db, Competicio, notes), QStringList{canonic});
        QCOMPARE(deutes(db), QStringList{canonic});
        // Whole passes: of another service, then of A written otherwise.
        for (const QString &pas : {ServeiB, AltraA}) {
            const network::PassosAnotats p = network::llegirPassosAnotats(db, Competicio, pas);
            // A debt of whichever service is the first whole pass's.
            QCOMPARE(p.pendents, servei.isEmpty() ? pas == ServeiB : pas == AltraA);
            network::saldarPassosFallits(db, Competicio, pas, p.propis ? p.fallits : 0, p.qualsevol);
            QCOMPARE(deutes(db), servei.isEmpty() || pas == AltraA ? QStringList{} : QStringList{canonic});
        }
    }

    // A participant back with her key: a fetch of every mark is owed of each service that gave
    // marks taken on her routes (of whichever for a route that took none, or marks an earlier
    // version noted without their service), never of a service that gave her none.
    void deuteDeLaClauPerServei_data()
    {
        QTest::addColumn<QStringList>("preses");  // the services of the marks taken on her routes
        QTest::addColumn<QStringList>("deutes");
        const QString a = scoring::serveiCanonic(ServeiA);
        QTest::newRow("marks of A") << QStringList{ServeiA} << QStringList{a};
        QTest::newRow("marks of A, A written otherwise") << QStringList{ServeiA, AltraA} << QStringList{a};
        QTest::newRow("none taken") << QStringList{} << QStringList{QString()};
        QTest::newRow("noted by an earlier version") << QStringList{QString()} << QStringList{QString()};
    }
    void deuteDeLaClauPerServei()
    {
        QFETCH(QStringList, preses);
        QFETCH(QStringList, deutes);
        store::Database db = fitxerNou();
        for (const QString &t : {QStringLiteral("RutesMobils"), QStringLiteral("NotesMobilsPreses")})
            db.execute(store::creacioTaulaPrograma(t));
        // Her route, and another participant's, whose marks came from B.
        db.execute(QStringLiteral("Insert into RutesMobils (Id, Competicio, Num, Aparell, Vigent, IdGim) values (1, ?, 10, 1, 1, 5), "
                                  "(2, ?, 11, 1, 1, 6)"),
                   {Competicio, Competicio});
        db.execute(QStringLiteral("Insert into NotesMobilsPreses (Competicio, Servei, Id, Num, Aparell, Funcio, Valor, Ruta) "
                                  "values (?, ?, 9, 11, 1, 'D1', '1.0', 2)"),
                   {Competicio, scoring::serveiCanonic(ServeiB)});
        int id = 0;
        for (const QString &servei : preses)
            db.execute(QStringLiteral("Insert into NotesMobilsPreses (Competicio, Servei, Id, Num, Aparell, Funcio, Valor, Ruta, Dita) "
                                      "values (?, ?, ?, 10, 1, 'D1', '2.0', 1, 1)"),
                       {Competicio, scoring::serveiCanonic(servei), ++id});
        network::deureNotesDeLaClau(db, 5);
        QCOMPARE(TstNotesPendents::deutes(db), deutes);
    }

private:
    inline static const QString ServeiA = QStringLiteral("http://a.example/ws/notes.asmx");
    inline static const QString AltraA = QStringLiteral("HTTP://A.Example:80/ws/notes.asmx/");
    inline static const QString ServeiB = QStringLiteral("http://b.example/ws/notes.asmx");

    store::Database fitxerNou()
    {
        const QString path = env->path(QStringLiteral("pendents.mdb"));
        QFile::remove(path);
        return store::Database::create(path);
    }

    // The debts owed, by the service each names ("" for none), in order.
    static QStringList deutes(store::Database &db)
    {
        QStringList out;
        if (db.hasTable(QStringLiteral("NotesPendents")))
            for (const QVariantList &r : db.rows(QStringLiteral("Select '' from NotesPendents where Competicio = ? and Fallits > Saldats"), {Competicio}))
                out << r.value(0).toString();
        if (db.hasTable(QStringLiteral("NotesPendentsServei")))
            for (const QVariantList &r : db.rows(QStringLiteral("Select Servei from NotesPendentsServei where Competicio = ? and "
                                                                "Fallits > Saldats order by Servei"),
                                                 {Competicio}))
                out << r.value(0).toString();
        return out;
    }
};

TORVEL_TEST_CLASS(TstNotesPendents)
#include "tst_notespendents.moc"
