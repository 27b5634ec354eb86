// Two workstations accepting exercises of one shared competition file at the same time: every
// exercise ends accepted, the register numbers are distinct and consecutive, and no participant
// loses a mark or gets a stale all-around. Two workstations scoring the same exercises while the
// judges' phones send marks: every accepted row holds the marks its totals were made from, and
// neither workstation replaces the other's result without the question. The same two desks with the
// judges' phones and their lost replies over a bounded number of steps: every state an accepted row
// takes has the totals its marks give, no accepted result is replaced without the question, and no
// re-fetch of the phones' marks writes over a scorer's stored correction.
// Another computer's acceptance, re-acceptance or a phone mark falling at each step of a desk's
// work on an exercise (before the load, after it, after the typing, inside the acceptance), the desk
// validating, storing its strip then typing and validating, or moving on: no accepted result
// changes unless the desk changing it was asked or had loaded it as it stood, every typed mark is
// stored or named, and every accepted row's participant shows its total.
#include <QCoreApplication>
#include <QFile>
#include <memory>
#include <QProcess>
#include <QScopeGuard>
#include <cstdio>
#include <QtTest>
#include <sqlite3.h>

#include "common/marks.h"
#include "common/messages.h"
#include "network/notesmobil.h"
#include "finestraprova.h"
#include "scoring/desk.h"
#include "scoring/jutges.h"
#include "store/database.h"
#include "support/testmain.h"
#include "support/fixture.h"
#include "support/desksoak.h"
#include "support/passosllista.h"
#include "support/punts.h"
#include "support/testenv.h"

using namespace scoring;

namespace {

constexpr int Participants = 30;

// The D mark of one exercise, so that the parent can check every stored mark.
QString marcaD(int dorsal, int aparell)
{
    return QStringLiteral("%1.%2").arg(3 + dorsal % 5).arg(aparell * 100 + dorsal % 7 * 10, 3, 10, QLatin1Char('0'));
}

// A workstation's desk on the shared file, answering its questions through a scripted window.
struct Estacio {
    testsupport::TestEnv env{false};
    store::Database db;
    Opcions opcions;
    std::unique_ptr<EntornFix> entorn;
    FinestraProva finestra;
    std::unique_ptr<DeskEngine> desk;
    explicit Estacio(const QString &path) : db(store::Database::open(path))
    {
        opcions.totals = OpcionsTotals::de(10, 10, false);
        entorn = std::make_unique<EntornFix>(db, opcions, ComptarJutges(db));
        desk = std::make_unique<DeskEngine>(*entorn);
        desk->setUi(&finestra);
        desk->v().ConvertDeduccio = false;
        desk->v().RegistreVisible = true;
    }
};

// Looks a bib up on the desk, on apparatus 1.
void buscarA(DeskEngine &desk, int dorsal)
{
    desk.v().ColumnaAparellDemanada = 6;
    desk.setTxNum(QString::number(dorsal));
    desk.BuscarNum();
}

// The licence of the gymnast holding the bib (0: nobody).
qint64 llicenciaDe(store::Database &db, int dorsal)
{
    return db.scalar(QStringLiteral("select Licencia from gim where Dorsal = ?"), {dorsal}).toLongLong();
}

// The strip's columns in the order of Camp.
QStringList nomsCamps()
{
    QStringList out;
    for (int c = 0; c < NumCamps; ++c)
        out << nomCamp(Camp(c));
    return out;
}

// The label the strip shows beside a mark column's box ("E4" -> "E - 2"), which the desk's
// messages name it by.
QString etiquetaDe(const QString &columna)
{
    return etiquetaCamp(Camp(nomsCamps().indexOf(columna)));
}

QString columnesProva()
{
    return QStringLiteral("Num, D1, D2, D3, D4, E1, E2, E3, E4, E5, E6, PANALL, PANALT, PANALO, TOTAL, Control, NoPuntuar");
}

// Every gymnast's exercise on apparatus 1, by her licence.
QMap<qint64, QVariantList> filesPerLlicencia(store::Database &db)
{
    QMap<qint64, QVariantList> out;
    QStringList cols;
    for (const QString &c : columnesProva().split(QStringLiteral(", ")))
        cols << QStringLiteral("r.") + c;
    for (QVariantList f : db.rows(QStringLiteral("select g.Licencia, ") + cols.join(QStringLiteral(", ")) +
                                  QStringLiteral(" from gim g join Rot r on r.Num = g.Dorsal and r.Aparell = 1"))) {
        const qint64 l = f.takeFirst().toLongLong();
        out.insert(l, f);
    }
    return out;
}

// Types a D1 and the third E mark of the exercise on the strip.
void teclejarNotes(DeskEngine &desk, const QString &d1)
{
    desk.entrarCaixa({Caixa::D, 0});
    desk.setText({Caixa::D, 0}, d1);
    desk.sortirCaixa({Caixa::D, 0});
    desk.entrarCaixa({Caixa::E, 2});
    desk.setText({Caixa::E, 2}, QStringLiteral("8"));
    desk.sortirCaixa({Caixa::E, 2});
}

// One workstation: accepts apparatus `aparell` of every participant, typing its marks.
int worker(const QString &path, int aparell)
{
    Estacio estacio(path);
    DeskEngine &desk = *estacio.desk;
    FinestraProva &finestra = estacio.finestra;
    desk.v().XarxaPC = true;  // ranks are rewritten inside every acceptance too
    for (int dorsal = 10; dorsal < 10 + Participants; ++dorsal) {
        desk.v().ColumnaAparellDemanada = 5 + aparell;
        desk.setTxNum(QString::number(dorsal));
        desk.BuscarNum();
        if (!desk.teExercici() || desk.exercici().aparell != aparell) {
            fprintf(stderr, "bib %d: no exercise bound\n", dorsal);
            return 2;
        }
        teclejarNotes(desk, marcaD(dorsal, aparell));
        desk.AcceptarExercici();
    }
    for (const auto &m : finestra.missatges)
        fprintf(stderr, "message: %s\n", qPrintable(m.text));
    return finestra.missatges.isEmpty() ? 0 : 3;
}

// The D1 each of the two scorers of the same exercises types.
QString marcaDe(int qui)
{
    return QStringLiteral("0%1.500").arg(3 + qui);
}

// One of two workstations scoring apparatus 1 of every participant. It answers the question about
// a result accepted elsewhere by keeping that result, and prints each bib where its own result
// was written without the question.
int acceptador(const QString &path, int qui)
{
    Estacio estacio(path);
    DeskEngine &desk = *estacio.desk;
    FinestraProva &finestra = estacio.finestra;
    bool meu = false;
    desk.hooks().llistaFilaCanviada = [&](int) { meu = desk.valor(CampD1) == marcaDe(qui); };
    for (int dorsal = 10; dorsal < 10 + Participants; ++dorsal) {
        desk.v().ColumnaAparellDemanada = 6;
        desk.setTxNum(QString::number(dorsal));
        desk.BuscarNum();
        if (!desk.teExercici() || desk.exercici().aparell != 1)
            return 2;
        if (desk.exercici().control == 1)
            continue;  // the scorer sees it accepted already
        teclejarNotes(desk, marcaDe(qui));
        const qsizetype preguntes = finestra.missatges.size();
        meu = false;
        for (int intent = 0; intent < 20 && desk.exercici().control != 1; ++intent) {
            finestra.respostes.clear();
            finestra.respostes.enqueue(BotoCancel);
            desk.AcceptarExercici();
        }
        if (meu && finestra.missatges.size() == preguntes)
            printf("%d\n", dorsal);
    }
    fflush(stdout);
    return 0;
}

// The judges' phones: a D2 mark for every exercise of apparatus 1 still open, over and over, each
// written only while the exercise is open, until none is open.
int telefons(const QString &path)
{
    testsupport::TestEnv env(false);
    store::Database db = store::Database::open(path);
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    for (int volta = 0; volta < 2000; ++volta) {
        int oberts = 0;
        for (int dorsal = 10; dorsal < 10 + Participants; ++dorsal) {
            store::Transaction tx(db);
            oberts += db.execute(QStringLiteral("update Rot set D2 = ? where Num = ? and Aparell = 1 and Control = 0"),
                                 {QStringLiteral("04.%1").arg(volta % 10 * 100, 3, 10, QLatin1Char('0')), dorsal});
            tx.commit();
        }
        if (oberts == 0)
            break;
    }
    return 0;
}

// The steps of a list (or an order of passage) that move bib 10's gymnast, give her bib away or take
// her out: her bib changed to 50; that and bib 10 given to bib 12's gymnast, or to bib 11's, her
// namesake (same name and category, another licence); the list renumbered; the order of passage
// saved; she placed again on another apparatus (her exercise on this one taken out, her bib kept);
// her deletion; her deletion and a newcomer on bib 10 and her apparatus; bibs 10 and 11 swapped;
// bib 12's participant given every field of hers (name, licence, birth date, category, club ...).
void pasDeLlista(store::Database &db, const QString &pas)
{
    namespace passos = testsupport::passos;
    if (pas == QLatin1String("bib change"))
        passos::canviarDorsal(db, 10, 50);
    else if (pas == QLatin1String("bib given to another gymnast"))
        passos::donarDorsal(db, 10, 50, 12);
    else if (pas == QLatin1String("bib given to a namesake"))
        passos::donarDorsal(db, 10, 50, 11);
    else if (pas == QLatin1String("renumbering"))
        passos::renumerar(db);
    else if (pas == QLatin1String("order of passage saved"))
        passos::desarOrdre(db);
    else if (pas == QLatin1String("placed on another apparatus"))
        passos::recollocar(db, 10, {2});
    else if (pas == QLatin1String("deletion"))
        passos::esborrar(db, 10);
    else if (pas == QLatin1String("bibs swapped")) {
        passos::donarDorsal(db, 10, 50, 11);
        passos::canviarDorsal(db, 50, 11);
    } else if (pas == QLatin1String("another renamed to her fields")) {
        // Bib 12's participant given every field bib 10's holds, in the list and the order of passage.
        store::Transaction tx(db);
        db.execute(QStringLiteral("update gim set (Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Institucio, Grup, Conjunt, "
                                  "NoEquip) = (select Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Institucio, Grup, Conjunt, "
                                  "NoEquip from gim where Dorsal = 10) where Dorsal = 12"));
        db.execute(QStringLiteral("update Rot set (Nom, Club, Categoria, Institucio, Grup, Conjunt) = (select Cognoms, Club, "
                                  "Categoria, Institucio, Grup, Conjunt from gim where Dorsal = 12) where Num = 12"));
        tx.commit();
    }
    else if (pas == QLatin1String("deletion, a newcomer on her bib")) {
        passos::esborrar(db, 10);
        passos::afegir(db, 10, QStringLiteral("NOVA, Gimnasta"), QStringLiteral("ALTRA"), 999999, {1});
    } else
        qFatal("unknown list step %s", qPrintable(pas));
}

// Another computer on the file, step by step as the test writes on its standard input: its desk
// loads an exercise, types a D1 and an E3 and validates it as a control computer does ("accepta
// <bib> <d1>", answered "ok <total>"), or a judge's phone mark comes in through the import of the
// phones' marks ("telefon <bib> <function> <value>", answered "ok"), or its list or order of passage
// makes one of the steps of pasDeLlista ("llista <step>", answered "ok"); "fi" ends it.
int altreOrdinador(const QString &path)
{
    Estacio estacio(path);
    DeskEngine &desk = *estacio.desk;
    network::OpcionsImportacio o;
    o.jutges = estacio.entorn->jutges();
    o.convertDeduccio = false;
    o.notaMaximaE = 10;
    o.xarxaMobil = 1;
    int registre = 0;
    char linia[256];
    while (std::fgets(linia, sizeof linia, stdin)) {
        const QStringList p = QString::fromLatin1(linia).trimmed().split(QLatin1Char(' '));
        if (p.value(0) == QLatin1String("fi"))
            break;
        if (p.value(0) == QLatin1String("accepta")) {
            desk.v().ColumnaAparellDemanada = 6;
            desk.setTxNum(p.value(1));
            desk.BuscarNum();
            teclejarNotes(desk, p.value(2));
            desk.v().ForcarAcceptacio = true;
            desk.AcceptarExercici();
            desk.v().ForcarAcceptacio = false;
            std::printf("ok %s\n", qPrintable(estacio.db.scalar(QStringLiteral("select TOTAL from Rot where Num = ? and Aparell = 1"),
                                                                 {p.value(1).toInt()})
                                                   .toString()));
        } else if (p.value(0) == QLatin1String("llista")) {
            pasDeLlista(estacio.db, QStringList(p.mid(1)).join(QLatin1Char(' ')));
            std::printf("ok\n");
        } else if (p.value(0) == QLatin1String("telefon")) {
            const QString text = QStringLiteral("%1\t%2\t1\t%3\t%4\t0|").arg(++registre).arg(p.value(1), p.value(2), p.value(3));
            network::IMPORTARNOTESSERVICEWEB(estacio.db, text, o, {});
            std::printf("ok\n");
        }
        std::fflush(stdout);
    }
    for (const auto &m : estacio.finestra.missatges)
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    return estacio.finestra.missatges.isEmpty() ? 0 : 3;
}

}  // namespace

class TstScoringConcurrency : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;

    // A competition of `aparells` apparatus per participant, no marks, and the judges named.
    QString competicioCompartida(const QString &nom, int aparells, std::initializer_list<const char *> jutges)
    {
        const QString path = env->path(nom);
        testsupport::FixtureSpec spec;
        spec.individuals = Participants;
        spec.apparatusPerIndividual = aparells;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        for (const char *j : jutges)
            db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, ?)"), {QString::fromLatin1(j)});
        return path;
    }

    // This test program started again as the child the variables name.
    QProcess *fill(const QList<QPair<QString, QString>> &variables)
    {
        auto *p = new QProcess(this);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const auto &[nom, valor] : variables)
            e.insert(nom, valor);
        p->setProcessEnvironment(e);
        p->start(QCoreApplication::applicationFilePath(), {});
        return p;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // The register numbers the accepted exercises that have none while another computer accepts
    // one (numbering it one above the highest in its write) before each statement the numbering
    // runs, or right after it where the numbering holds the file: the numbers stay distinct and
    // consecutive whatever the point.
    void registerNumberedWhileAnotherComputerAccepts()
    {
        const auto acceptar = [](store::Database &altre) {
            store::Transaction tx(altre);
            const qint64 n = altre.scalar(QStringLiteral("select coalesce(max(NumCon), 0) + 1 from Rot")).toLongLong();
            altre.execute(QStringLiteral("update Rot set Control = 1, NumCon = ? where Num = 30"), {n});
            tx.commit();
        };
        int n = 0;
        const int entremig = testsupport::aCadaPunt(acceptar, [&](testsupport::Punt &punt, int punts) {
            const QString path = competicioCompartida(QStringLiteral("registre%1.mdb").arg(++n), 1, {"D-1", "E-1"});
            {
                store::Database db = store::Database::open(path);
                db.execute(QStringLiteral("update Rot set Control = 1, NumCon = Num - 9 where Num between 10 and 19"));
                db.execute(QStringLiteral("update Rot set Control = 1, NumCon = null where Num between 20 and 22"));
            }
            Estacio estacio(path);
            store::Database altre = store::Database::open(path);
            punt.abans(estacio.db, altre);
            estacio.desk->ActualitzarRegistreNotes();
            punt.despres();
            if (!punt.comptant())
                QVERIFY2(altre.rows(QStringLiteral("select count(*), count(distinct NumCon), min(NumCon), max(NumCon) from Rot "
                                                   "where Control = 1"))
                             == (QList<QVariantList>{{14, 14, 1, 14}}),
                         qPrintable(punt.on(punts)));
        });
        QVERIFY(entremig > 0);
    }

    void twoWorkstationsAcceptAtOnce()
    {
        const QString path = competicioCompartida(QStringLiteral("shared.mdb"), 2, {"D-1", "E-1"});
        QList<QProcess *> procs;
        for (int aparell = 1; aparell <= 2; ++aparell)
            procs << fill({{QStringLiteral("TST_SCORING_WORKER"), path},
                           {QStringLiteral("TST_SCORING_APARELL"), QString::number(aparell)}});
        for (QProcess *p : procs) {
            QVERIFY(p->waitForFinished(300000));
            const QByteArray err = p->readAllStandardError();
            QVERIFY2(p->exitCode() == 0, err.constData());
        }

        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Control = 1")).toInt(), 2 * Participants);
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct NumCon) from Rot")).toInt(), 2 * Participants);
        QCOMPARE(db.scalar(QStringLiteral("select min(NumCon) from Rot")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("select max(NumCon) from Rot")).toInt(), 2 * Participants);
        for (const QVariantList &g : db.rows(QStringLiteral("select Dorsal, Corda, Aro, Total from gim order by Dorsal"))) {
            const int dorsal = g.at(0).toInt();
            const qint64 corda = common::markThousandths(marcaD(dorsal, 1)) + 8000;
            const qint64 aro = common::markThousandths(marcaD(dorsal, 2)) + 8000;
            QCOMPARE(common::markThousandths(g.at(1).toString()), corda);
            QCOMPARE(common::markThousandths(g.at(2).toString()), aro);
            QCOMPARE(g.at(3).toString(), common::allAroundText(corda + aro));
        }
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where RanTot is null")).toInt(), 0);
    }

    void twoWorkstationsOnTheSameExercisesWithPhones()
    {
        const QString path = competicioCompartida(QStringLiteral("same.mdb"), 1, {"D-1", "D-2", "E-1"});
        QList<QProcess *> procs;
        for (int qui = 0; qui <= 2; ++qui)
            procs << fill({{qui == 0 ? QStringLiteral("TST_SCORING_PHONES") : QStringLiteral("TST_SCORING_SAME"), path},
                           {QStringLiteral("TST_SCORING_QUI"), QString::number(qui)}});
        QList<QSet<int>> sensepregunta;
        for (QProcess *p : procs) {
            QVERIFY(p->waitForFinished(300000));
            const QByteArray err = p->readAllStandardError();
            QVERIFY2(p->exitCode() == 0, err.constData());
            QSet<int> bibs;
            for (const QByteArray &l : p->readAllStandardOutput().split('\n'))
                if (!l.trimmed().isEmpty())
                    bibs.insert(l.trimmed().toInt());
            sensepregunta << bibs;
        }
        // Never both: the later of two acceptances is asked.
        QVERIFY2(!sensepregunta.at(1).intersects(sensepregunta.at(2)),
                 qPrintable(QStringLiteral("%1 bibs replaced without the question").arg((sensepregunta.at(1) & sensepregunta.at(2)).size())));

        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Aparell = 1 and Control = 1")).toInt(), Participants);
        const OpcionsTotals o = OpcionsTotals::de(10, 10, false);
        for (const QVariantList &r : db.rows(QStringLiteral("select Num, D1, D2, E3, TOTALD, TOTALE, TOTAL from Rot where Aparell = 1"))) {
            Caselles c;
            c.D[0] = r.at(1).toString();
            c.D[1] = r.at(2).toString();
            c.E[2] = r.at(3).toString();
            const Totals t = calcularTotals(c, o);
            const QString fila = QStringLiteral("bib %1: D1 %2 D2 %3 E3 %4 TOTALD %5 TOTALE %6 TOTAL %7")
                                     .arg(r.at(0).toInt())
                                     .arg(r.at(1).toString(), r.at(2).toString(), r.at(3).toString(), r.at(4).toString(),
                                          r.at(5).toString(), r.at(6).toString());
            QVERIFY2(r.at(4).toString() == t.totalD && r.at(5).toString() == t.totalE && r.at(6).toString() == t.total,
                     qPrintable(fila));
            QCOMPARE(db.scalar(QStringLiteral("select Corda from gim where Dorsal = ?"), {r.at(0)}).toString(), t.total);
        }
    }

    // This desk (the test's process) and another computer (a child process, one step at a time) on
    // bib 10's exercise, which holds the phones' first marks. The other computer accepts it, accepts
    // it again over its own earlier result, or a judge's phone mark comes in, at one step of this
    // desk's work: before its load, between the load and the typing of a D1, between the typing and
    // the action, or inside this desk's acceptance. This desk validates; or its strip is stored (the
    // phones' timer, the window's refresh), an E mark typed and validated; or it moves on. This desk
    // answers the question about a result accepted elsewhere by keeping that result.
    void acceptedResultsChangeOnlyThroughAnAcceptance_data()
    {
        QTest::addColumn<QString>("altre");
        QTest::addColumn<QString>("quan");
        QTest::addColumn<QString>("accio");
        for (const char *altre : {"accepts", "re-accepts", "phone mark"})
            for (const char *quan : {"before the load", "after the load", "after the typing", "inside the acceptance"})
                for (const char *accio : {"validates", "stored, types, validates", "moves on"}) {
                    if (QByteArray(quan) == "inside the acceptance" && QByteArray(accio) == "moves on")
                        continue;  // moving on accepts nothing
                    QTest::newRow(QByteArray(altre).append(", ").append(quan).append(", ").append(accio).constData())
                        << QString::fromLatin1(altre) << QString::fromLatin1(quan) << QString::fromLatin1(accio);
                }
    }
    void acceptedResultsChangeOnlyThroughAnAcceptance()
    {
        QFETCH(QString, altre);
        QFETCH(QString, quan);
        QFETCH(QString, accio);
        static int n = 0;
        const QString path = competicioCompartida(QStringLiteral("taula%1.mdb").arg(++n), 1, {"D-1", "D-2", "E-1", "E-2", "E-3", "E-4"});
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set D1 = '04.400', D3 = '04.000', E3 = '07.900' where Num = 10 and Aparell = 1"));
            // Every change of an accepted row's marks or total, the row staying accepted.
            QStringList canvis{QStringLiteral("old.TOTAL IS NOT new.TOTAL")};
            for (const char *c : {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6", "PANALL", "PANALT", "PANALO"})
                canvis << QStringLiteral("old.%1 IS NOT new.%1").arg(QString::fromLatin1(c));
            db.execute(QStringLiteral("CREATE TABLE ProvaCanvis (Num INTEGER, Abans TEXT, Despres TEXT)"));
            db.execute(QStringLiteral("CREATE TRIGGER ProvaCanvi AFTER UPDATE ON Rot WHEN old.Control = 1 AND new.Control = 1 AND (") +
                       canvis.join(QStringLiteral(" OR ")) +
                       QStringLiteral(") BEGIN INSERT INTO ProvaCanvis VALUES (new.Num, old.TOTAL, new.TOTAL); END"));
        }
        QProcess *p = fill({{QStringLiteral("TST_SCORING_ALTRE"), path}});
        QVERIFY(p->waitForStarted());
        auto acabar = qScopeGuard([p] {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(-1);
            }
        });
        bool mort = false;
        const auto ordre = [p, &mort](const QString &linia) {
            p->write(linia.toLatin1() + '\n');
            while (!p->canReadLine())
                if (!p->waitForReadyRead(60000)) {
                    mort = true;
                    return QString();
                }
            return QString::fromLatin1(p->readLine().trimmed()).mid(3);
        };
        const bool telefon = altre == QLatin1String("phone mark");
        int canvisDelAltre = 0;  // the other computer's changes of a result it accepted itself
        QString resultatAltre;
        if (altre == QLatin1String("re-accepts"))
            resultatAltre = ordre(QStringLiteral("accepta 10 6"));
        const auto esdeveniment = [&] {
            if (telefon) {
                ordre(QStringLiteral("telefon 10 D2 4.2"));  // the second D judge's box, D3
            } else {
                canvisDelAltre += altre == QLatin1String("re-accepts") ? 1 : 0;
                resultatAltre = ordre(altre == QLatin1String("re-accepts") ? QStringLiteral("accepta 10 6.5")
                                                                           : QStringLiteral("accepta 10 6"));
            }
        };

        Estacio estacio(path);
        DeskEngine &desk = *estacio.desk;
        FinestraProva &finestra = estacio.finestra;
        if (quan == QLatin1String("before the load"))
            esdeveniment();
        desk.v().ColumnaAparellDemanada = 6;
        desk.setTxNum(QStringLiteral("10"));
        desk.BuscarNum();
        QCOMPARE(desk.exercici().num, 10);
        const bool carregatAcceptat = desk.exercici().control == 1;
        if (quan == QLatin1String("after the load"))
            esdeveniment();
        QList<QPair<QString, QString>> teclejades{{QStringLiteral("D1"), QStringLiteral("05.000")}};
        desk.entrarCaixa({Caixa::D, 0});
        desk.setText({Caixa::D, 0}, QStringLiteral("5"));
        desk.sortirCaixa({Caixa::D, 0});
        if (quan == QLatin1String("after the typing"))
            esdeveniment();
        if (quan == QLatin1String("inside the acceptance")) {
            auto fet = std::make_shared<bool>(false);
            desk.hooks().abansDEscriureAcceptacio = [&, fet] {
                if (!*fet) {
                    *fet = true;
                    esdeveniment();
                }
            };
        }
        // A validation told that the marks changed under the strip (a judge's mark came in) accepted
        // nothing: the scorer, having seen the total, validates again.
        const auto validar = [&] {
            const qsizetype abans = finestra.missatges.size();
            desk.AcceptarExercici();
            if (finestra.missatges.size() > abans && finestra.darrer().text.contains(common::Missatge(1203, 1)))
                desk.AcceptarExercici();
        };
        if (accio == QLatin1String("validates")) {
            validar();
        } else if (accio == QLatin1String("stored, types, validates")) {
            desk.escriureNotes();
            desk.entrarCaixa({Caixa::E, 3});
            desk.setText({Caixa::E, 3}, QStringLiteral("8.5"));
            desk.sortirCaixa({Caixa::E, 3});
            teclejades << qMakePair(QStringLiteral("E4"), QStringLiteral("08.500"));
            validar();
        } else {
            desk.v().ColumnaAparellDemanada = 6;
            desk.setTxNum(QStringLiteral("11"));
            desk.BuscarNum();
            QCOMPARE(desk.exercici().num, 11);
        }
        QVERIFY(!mort);
        p->write("fi\n");
        p->closeWriteChannel();
        QVERIFY(p->waitForFinished(60000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());

        store::Database db = store::Database::open(path);
        const QString cols = QStringLiteral("D1, D2, D3, D4, E1, E2, E3, E4, E5, E6, PANALL, PANALT, PANALO, "
                                            "TOTALD1, TOTALD2, TOTALD, TOTALA, TOTALE, PANAL, TOTAL, Control");
        const QVariantList fila = db.rows(QStringLiteral("select ") + cols + QStringLiteral(" from Rot where Num = 10 and Aparell = 1")).first();
        const QStringList noms = cols.split(QStringLiteral(", "));
        const auto valor = [&](const QString &c) { return fila.at(int(noms.indexOf(c))).toString(); };
        int preguntes = 0;
        QStringList avisos;
        for (const auto &m : finestra.missatges) {
            if (m.text.contains(common::Missatge(1116, 1)))
                ++preguntes;
            else if (m.text.contains(common::Missatge(1192, 1)))
                avisos << m.text;
            else if (m.text.contains(common::Missatge(1203, 1)))
                QVERIFY2(telefon, qPrintable(m.text));  // only a judge's mark changes the marks under the strip
            else
                QFAIL(qPrintable(QStringLiteral("unexpected message: ") + m.text));
        }
        // The other computer's acceptance before this desk loaded the exercise, or after.
        const bool acceptatAbans = !telefon && quan == QLatin1String("before the load");
        const bool acceptatDespres = !telefon && !acceptatAbans;
        QCOMPARE(carregatAcceptat, acceptatAbans || altre == QLatin1String("re-accepts"));
        const bool valida = accio != QLatin1String("moves on");
        // No accepted result changes unless the desk changing it was asked (this desk keeps the other
        // result) or loaded it as it stood: this desk's correction of a result it saw accepted.
        const int canvisMeus = acceptatAbans && valida ? 1 : 0;
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from ProvaCanvis")).toInt(), canvisDelAltre + canvisMeus);
        if (!telefon && !(acceptatAbans && valida))
            QCOMPARE(valor(QStringLiteral("TOTAL")), resultatAltre);
        if (acceptatDespres && valida)
            QVERIFY(preguntes > 0);
        else
            QCOMPARE(preguntes, 0);
        QCOMPARE(valor(QStringLiteral("Control")).toInt(), telefon && !valida ? 0 : 1);
        if (telefon)
            QCOMPARE(valor(QStringLiteral("D3")), QStringLiteral("04.200"));
        // Every typed mark is stored, named to the scorer, or the scorer was asked about it.
        for (const auto &[columna, text] : teclejades) {
            const bool desada = valor(columna) == text;
            bool dita = false;
            for (const QString &a : avisos)
                dita = dita || a.contains(etiquetaDe(columna) + QLatin1Char(' ') + text);
            QVERIFY2(desada || dita || preguntes > 0, qPrintable(columna + QLatin1Char(' ') + text));
            if (telefon || (acceptatAbans && valida))
                QVERIFY2(desada, qPrintable(columna));
        }
        QCOMPARE(avisos.size(), valida || telefon ? 0 : 1);
        // The accepted row holds the totals its marks give, and its participant shows its total.
        if (valor(QStringLiteral("Control")).toInt() == 1) {
            const Totals t = calcularTotals(casellesDeFila(fila), OpcionsTotals::de(10, 10, false));
            QStringList totals;
            for (int i = 13; i < 20; ++i)
                totals << fila.at(i).toString();
            QCOMPARE(totals, t.enOrdre());
            QCOMPARE(db.scalar(QStringLiteral("select Corda from gim where Dorsal = 10")).toString(), valor(QStringLiteral("TOTAL")));
        }
    }

    // This desk works on bib 10's exercise (gymnast A: judges' marks, no total accepted) while
    // another computer (a child process, one step at a time) or this computer's own list makes one
    // step at one point of the desk's work: A's bib changed; her bib given to another gymnast or to
    // her namesake (same name and category, another licence); the list renumbered; the order of
    // passage saved; A placed on another apparatus; A deleted; A deleted and a newcomer given bib 10
    // on her apparatus; an
    // acceptance of bib 10; a judge's phone mark; and the order of passage saved elsewhere followed
    // by her bib changed here. Then this desk validates, its strip is stored (the phones' timer)
    // or refreshed (the shared-file refresh), it moves on, the window closes, or it marks the
    // exercise not to score. Rows with a mark still being typed (read, or refused) and no step check
    // that every command reads the box first (the bib box taking the focus accepts), and that a
    // refusal stops it and is said.
    //
    // Checked by SQL, each gymnast found by her licence: no accepted TOTAL changes unless this desk
    // had loaded the row as it stands (a question asked is answered by keeping the other result); a
    // typed mark is on the loaded gymnast's row or named to the scorer, and no mark, acceptance or
    // do-not-score lands on another gymnast; an acceptance stores the total the strip showed, or
    // the scorer is told why nothing was accepted; the list's mark equals the TOTAL; and a strip
    // still on an exercise is on the loaded gymnast's, which the file still holds.
    void theDeskWritesOnlyItsGymnastsExercise_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<bool>("aqui");  // the step is this computer's list's
        QTest::addColumn<QString>("quan");
        QTest::addColumn<QString>("accio");
        QTest::addColumn<QString>("teclejat");  // "", "being typed", "refused"
        const QList<const char *> passosLlista{"bib change", "bib given to another gymnast", "bib given to a namesake", "renumbering",
                                               "order of passage saved", "placed on another apparatus", "deletion",
                                               "deletion, a newcomer on her bib"};
        QList<const char *> passos = passosLlista;
        passos << "acceptance" << "phone mark" << "acceptance, then her bib changed here"
               << "order of passage saved, then her bib changed here" << "order of passage saved, stored, then her bib changed here";
        const QList<const char *> accions{"validates", "stored", "refreshed", "moves on", "closes", "does not score"};
        for (const bool aqui : {false, true})
            for (const char *pas : passos) {
                const QByteArray p(pas);
                if (aqui && (!passosLlista.contains(pas) || p == "order of passage saved"))
                    continue;
                for (const char *quan : {"before the load", "after the load", "after the typing", "inside the acceptance"})
                    for (const char *accio : accions) {
                        const QByteArray q(quan), a(accio);
                        if (aqui && (q == "before the load" || q == "inside the acceptance"))
                            continue;  // the same as another computer's, or no list step can fall there
                        if (q == "inside the acceptance" && a != "validates" && a != "closes")
                            continue;
                        if (a == "does not score" && q == "after the typing")
                            continue;  // the toggle needs an exercise with nothing typed
                        if ((p.contains(", then") || p == "placed on another apparatus") && q == "before the load")
                            continue;  // (the desk would load her other exercise)
                        QTest::newRow((p + (aqui ? " here, " : ", ") + q + ", " + a).constData())
                            << QString::fromLatin1(pas) << aqui << QString::fromLatin1(quan) << QString::fromLatin1(accio)
                            << QString();
                    }
            }
        for (const char *teclejat : {"being typed", "refused"})
            for (const char *accio : {"validates", "stored", "refreshed", "moves on", "closes", "enters the bib box"})
                QTest::newRow((QByteArray("a mark ") + teclejat + ", " + accio).constData())
                    << QString() << false << QString() << QString::fromLatin1(accio) << QString::fromLatin1(teclejat);
    }
    void theDeskWritesOnlyItsGymnastsExercise()
    {
        QFETCH(QString, pas);
        QFETCH(bool, aqui);
        QFETCH(QString, quan);
        QFETCH(QString, accio);
        QFETCH(QString, teclejat);
        static QString base;
        if (base.isEmpty()) {
            base = competicioCompartida(QStringLiteral("identitat.mdb"), 1, {"D-1", "D-2", "E-1", "E-2", "E-3", "E-4"});
            store::Database db = store::Database::open(base);
            db.execute(QStringLiteral("update Rot set D1 = '04.400', D3 = '04.000', E3 = '07.900' where Num = 10 and Aparell = 1"));
            // Bib 11 is A's namesake: her name and category, another licence.
            const QVariantList a = db.rows(QStringLiteral("select Cognoms, Categoria from gim where Dorsal = 10")).first();
            db.execute(QStringLiteral("update gim set Cognoms = ?, Categoria = ? where Dorsal = 11"), a);
            db.execute(QStringLiteral("update Rot set Nom = ?, Categoria = ? where Num = 11"), a);
            // A's exercise is the last row written (the highest row id), as a gymnast added last.
            db.execute(QStringLiteral("create temp table Darrera as select * from Rot where Num = 10"));
            db.execute(QStringLiteral("delete from Rot where Num = 10"));
            db.execute(QStringLiteral("insert into Rot select * from Darrera"));
            // Every change of an accepted row's marks, total or do-not-score, the row staying
            // accepted, with the licence of the gymnast whose row it is.
            QStringList canvis{QStringLiteral("old.TOTAL IS NOT new.TOTAL"), QStringLiteral("old.NoPuntuar IS NOT new.NoPuntuar")};
            for (const char *c : {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6", "PANALL", "PANALT", "PANALO"})
                canvis << QStringLiteral("old.%1 IS NOT new.%1").arg(QString::fromLatin1(c));
            db.execute(QStringLiteral("CREATE TABLE ProvaCanvis (Licencia INTEGER, Abans TEXT, Despres TEXT)"));
            db.execute(QStringLiteral("CREATE TRIGGER ProvaCanvi AFTER UPDATE ON Rot WHEN old.Control = 1 AND new.Control = 1 AND (") +
                       canvis.join(QStringLiteral(" OR ")) +
                       QStringLiteral(") BEGIN INSERT INTO ProvaCanvis VALUES ((select Licencia from gim where Dorsal = new.Num), "
                                      "old.TOTAL, new.TOTAL); END"));
        }
        static int n = 0;
        const QString path = env->path(QStringLiteral("identitat%1.mdb").arg(++n));
        QVERIFY(QFile::copy(base, path));
        if (accio == QLatin1String("does not score")) {
            // The toggle needs an exercise without a total: only the judges' E marks.
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set D1 = null, D3 = null where Num = 10 and Aparell = 1"));
        }

        const bool altre = !pas.isEmpty() && !aqui;
        QProcess *p = altre ? fill({{QStringLiteral("TST_SCORING_ALTRE"), path}}) : nullptr;
        if (p)
            QVERIFY(p->waitForStarted());
        auto acabar = qScopeGuard([p] {
            if (p && p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(-1);
            }
        });
        bool mort = false;
        const auto ordre = [p, &mort](const QString &linia) {
            p->write(linia.toLatin1() + '\n');
            while (!p->canReadLine())
                if (!p->waitForReadyRead(60000)) {
                    mort = true;
                    return QString();
                }
            return QString::fromLatin1(p->readLine().trimmed()).mid(3);
        };

        Estacio estacio(path);
        DeskEngine &desk = *estacio.desk;
        FinestraProva &finestra = estacio.finestra;
        store::Database &dbDesk = estacio.db;
        // A's bib now (her licence is the fixture's first), for the other computer's desk and the judges' phones.
        const auto dorsalA = [&] {
            return dbDesk.scalar(QStringLiteral("select Dorsal from gim where Licencia = 100000")).toString();
        };
        const auto esdeveniment = [&] {
            if (pas.startsWith(QLatin1String("acceptance")))
                ordre(QStringLiteral("accepta %1 6").arg(dorsalA()));
            else if (pas == QLatin1String("phone mark"))
                ordre(QStringLiteral("telefon %1 D2 4.2").arg(dorsalA()));  // the second D judge's box, D3
            else if (pas.startsWith(QLatin1String("order of passage saved, ")))
                ordre(QStringLiteral("llista order of passage saved"));
            else if (aqui) {
                pasDeLlista(dbDesk, pas);
                desk.seguirExercici();  // as the list does after its change
            } else
                ordre(QStringLiteral("llista ") + pas);
        };
        if (quan == QLatin1String("before the load"))
            esdeveniment();
        buscarA(desk, 10);
        // The gymnast whose exercise the desk loaded, by her licence (none when bib 10 has no
        // exercise any more).
        const qint64 licencia = desk.teExercici() ? llicenciaDe(dbDesk, desk.exercici().num) : 0;
        const bool carregatAcceptat = desk.teExercici() && desk.exercici().control == 1;
        if (quan == QLatin1String("after the load"))
            esdeveniment();
        QList<QPair<QString, QString>> teclejades;
        if (accio != QLatin1String("does not score") && desk.teExercici()) {
            desk.entrarCaixa({Caixa::D, 0});
            desk.setText({Caixa::D, 0}, QStringLiteral("5"));
            desk.sortirCaixa({Caixa::D, 0});
            teclejades << qMakePair(QStringLiteral("D1"), QStringLiteral("05.000"));
            if (teclejat == QLatin1String("refused")) {
                desk.entrarCaixa({Caixa::D, 2});
                desk.setText({Caixa::D, 2}, QStringLiteral("100"));
            } else {
                desk.entrarCaixa({Caixa::E, 3});
                desk.setText({Caixa::E, 3}, QStringLiteral("8.5"));
                if (teclejat.isEmpty())
                    desk.sortirCaixa({Caixa::E, 3});
                teclejades << qMakePair(QStringLiteral("E4"), QStringLiteral("08.500"));
            }
        }
        if (quan == QLatin1String("after the typing"))
            esdeveniment();
        if (quan == QLatin1String("inside the acceptance"))
            desk.hooks().abansDEscriureAcceptacio = [&, fet = std::make_shared<bool>(false)] {
                if (!*fet) {
                    *fet = true;
                    esdeveniment();
                }
            };
        if (pas.contains(QLatin1String(", then her bib changed here"))) {
            // (The phones' timer stores the strip, then) the list here changes her bib.
            if (pas.contains(QLatin1String(", stored,")))
                desk.escriureNotes();
            testsupport::passos::canviarDorsal(estacio.db, 10, 50);
            desk.seguirExercici();
        }
        // This desk's acceptances: the gymnast and the total each wrote.
        QList<QPair<qint64, QString>> acceptacions;
        desk.hooks().llistaFilaCanviada = [&](int num) {
            acceptacions << qMakePair(llicenciaDe(dbDesk, num),
                                      dbDesk.scalar(QStringLiteral("select TOTAL from Rot where Num = ? and Aparell = 1"), {num})
                                          .toString());
        };
        const QString mostrat = desk.valor(CampTOTAL);
        const QMap<qint64, QVariantList> abans = filesPerLlicencia(estacio.db);
        const qsizetype missatgesAbans = finestra.missatges.size();
        const bool teniaExercici = desk.teExercici();
        if (accio == QLatin1String("validates")) {
            desk.TbAceptar_ButtonClick(7);
        } else if (accio == QLatin1String("stored")) {
            desk.escriureNotes();
        } else if (accio == QLatin1String("refreshed")) {
            // The shared-file refresh of the competition window.
            if (!desk.caixaEnCurs() && desk.escriureNotes() && desk.v().ExerciciModificat == 1) {
                desk.MostrarGimnastaActual();
                desk.v().ExerciciModificat = 0;
            }
        } else if (accio == QLatin1String("moves on")) {
            buscarA(desk, 13);
        } else if (accio == QLatin1String("closes")) {
            // The competition window's close: the box being typed read, a waiting exercise accepted.
            if (desk.validarCaixaEnCurs() && desk.v().ExerciciModificat == 1 && desk.botoActiu(7))
                desk.AcceptarExercici();
        } else if (accio == QLatin1String("enters the bib box")) {
            desk.entrarNum();  // (a box passed over by the window's activation is still being typed)
        } else {
            desk.TbAceptar_ButtonClick(17);
        }
        QVERIFY(!mort);
        if (p) {
            p->write("fi\n");
            p->closeWriteChannel();
            QVERIFY(p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }

        store::Database db = store::Database::open(path);
        QStringList textos;
        bool preguntat = false;
        for (const auto &m : finestra.missatges) {
            textos << m.text;
            preguntat = preguntat || m.text.contains(common::Missatge(1116, 1));
        }
        const QString dit = textos.join(QLatin1Char('\n'));
        const QMap<qint64, QVariantList> ara = filesPerLlicencia(db);
        const QStringList cols = columnesProva().split(QStringLiteral(", "));
        const auto valor = [&](qint64 qui, const QString &c) { return ara.value(qui).value(int(cols.indexOf(c))).toString(); };

        if (teclejat == QLatin1String("refused")) {
            // The refusal stops the command: nothing reaches the file, the desk stays; the
            // refusal is said (a refresh leaves the box alone).
            QCOMPARE(ara, abans);
            QVERIFY(acceptacions.isEmpty());
            QCOMPARE(desk.exercici().num, 10);
            if (accio != QLatin1String("refreshed")) {
                QCOMPARE(desk.text({Caixa::D, 2}), QString());  // emptied by the refusal
                QVERIFY2(finestra.missatges.size() > missatgesAbans, "a refused mark said nothing");
            }
            return;
        }
        // 1. No accepted result changes unless this desk loaded it as it stood.
        for (const QVariantList &c : db.rows(QStringLiteral("select Licencia, Abans, Despres from ProvaCanvis")))
            QVERIFY2(c.at(0).toLongLong() == licencia && carregatAcceptat,
                     qPrintable(QStringLiteral("licence %1: %2 -> %3").arg(c.at(0).toLongLong()).arg(c.at(1).toString(), c.at(2).toString())));
        // 2. Every typed mark is on her row or named (or the scorer was asked about it), and no
        // other gymnast's row took a mark, an acceptance or a do-not-score from this desk.
        const bool alSeuExercici = desk.teExercici() && llicenciaDe(db, desk.exercici().num) == licencia;
        for (const auto &[columna, text] : teclejades) {
            // Still pending on her strip: an exercise accepted when loaded takes marks only through
            // a validation, and a refresh leaves a box being typed alone.
            const bool pendent = alSeuExercici && desk.v().ExerciciModificat == 1 &&
                                 (desk.valor(Camp(nomsCamps().indexOf(columna))) == text || desk.caixaEnCurs());
            QVERIFY2(valor(licencia, columna) == text || dit.contains(etiquetaDe(columna) + QLatin1Char(' ') + text) || preguntat ||
                         pendent,
                     qPrintable(columna + QLatin1Char(' ') + text + QStringLiteral(" | ") + dit));
        }
        for (auto it = ara.cbegin(); it != ara.cend(); ++it) {
            if (it.key() == licencia)
                continue;
            QVERIFY2(valor(it.key(), QStringLiteral("D1")) != QLatin1String("05.000") &&
                         valor(it.key(), QStringLiteral("E4")) != QLatin1String("08.500"),
                     qPrintable(QStringLiteral("licence %1 took a typed mark").arg(it.key())));
            QVERIFY2(valor(it.key(), QStringLiteral("NoPuntuar")).toInt() == 0,
                     qPrintable(QStringLiteral("licence %1 marked not to score").arg(it.key())));
        }
        // 3. Every acceptance is the loaded gymnast's with the total the strip showed; a validation
        // of typed marks that accepted nothing says why.
        for (const auto &[qui, total] : acceptacions) {
            QCOMPARE(qui, licencia);
            if (teclejat.isEmpty() && !preguntat)
                QCOMPARE(total, mostrat);
        }
        const bool valida = accio == QLatin1String("validates") || accio == QLatin1String("closes") ||
                            accio == QLatin1String("enters the bib box");
        if (valida && acceptacions.isEmpty() && !teclejades.isEmpty() && teniaExercici)
            QVERIFY2(finestra.missatges.size() > missatgesAbans, "a validation that accepted nothing said nothing");
        // 4. The list's mark is the TOTAL of an accepted exercise, and empty for an open one.
        for (const QVariantList &f : db.rows(QStringLiteral("select g.Licencia, g.Corda, r.TOTAL, r.Control from gim g join Rot r on "
                                                            "r.Num = g.Dorsal and r.Aparell = 1")))
            QVERIFY2(f.at(1).toString() == (f.at(3).toInt() == 1 ? f.at(2).toString() : QString()),
                     qPrintable(QStringLiteral("licence %1: list %2, TOTAL %3").arg(f.at(0).toLongLong()).arg(f.at(1).toString(), f.at(2).toString())));
        // Moving on shows the bib asked for; otherwise the strip stays on the loaded gymnast's
        // exercise while she has it (wherever her bib went), and shows no other.
        if (accio == QLatin1String("moves on")) {
            QCOMPARE(desk.TxNum(), QStringLiteral("13"));
            QCOMPARE(desk.exercici().num, 13);
        } else if (desk.teExercici()) {
            QCOMPARE(llicenciaDe(db, desk.exercici().num), licencia);
            QVERIFY2(db.scalar(QStringLiteral("select count(*) from Rot where Num = ? and Aparell = ?"),
                               {desk.exercici().num, desk.exercici().aparell})
                             .toInt() == 1,
                     "the strip shows an exercise the file no longer holds");
            QCOMPARE(desk.TxNum(), QString::number(desk.exercici().num));
        } else {
            QVERIFY2(!ara.contains(licencia), "the desk left its gymnast's exercise while she has it");
        }
        if (desk.teExercici() && desk.exercici().control != 1 && !desk.caixaEnCurs()) {
            QVariantList caixes;
            for (int c = CampD1; c <= CampPANALO; ++c)
                caixes << desk.valor(Camp(c));
            QStringList totals;
            for (int c = CampTOTALD1; c <= CampTOTAL; ++c)
                totals << desk.valor(Camp(c));
            QCOMPARE(totals, calcularTotals(casellesDeFila(caixes), OpcionsTotals::de(10, 10, false)).enOrdre());
        }
    }

    // Bib 10's exercise on the strip, a mark typed; another computer moves her to bib 50; then the
    // strip follows her: after its store was refused (her bib moved), or as the list asks after a
    // change. Between finding the bib she holds and reading the rows under it, another computer
    // moves her again (to 51), or moves her to 51 and gives bib 50 to bib 12's gymnast. The desk reads
    // both as one state of the file: the other computer's write falls before or after that reading,
    // never between, so the strip stands on her exercise under a bib she held (it is never emptied
    // while she still has it, nor left on a bib she gave up), and the list's next follow takes it to
    // bib 51. No other participant's row changes.
    // The network terminal that follows an exercise accepted elsewhere writes the strip's total into
    // the participant's list row: her bib given to another participant since the strip loaded it,
    // the other participant's row takes nothing.
    void theFollowedTotalGoesOnlyToItsGymnast()
    {
        const QString path = competicioCompartida(QStringLiteral("seguit.mdb"), 1, {"D-1", "E-1", "E-2", "E-3"});
        store::Database altre = store::Database::open(path);
        altre.execute(QStringLiteral("update Rot set TOTAL = '12.300', Control = 1 where Num = 10 and Aparell = 1"));
        const qint64 b = llicenciaDe(altre, 11);
        const QVariant abans = altre.scalar(QStringLiteral("select Corda from gim where Licencia = ?"), {b});
        Estacio estacio(path);
        DeskEngine &desk = *estacio.desk;
        buscarA(desk, 10);
        QVERIFY(desk.teExercici());
        {
            store::Transaction tx(altre);
            testsupport::passos::canviarDorsal(altre, 10, 99);
            testsupport::passos::canviarDorsal(altre, 11, 10);
            testsupport::passos::canviarDorsal(altre, 99, 11);
            tx.commit();
        }
        desk.ActualitzarNotaLlistat();
        QCOMPARE(altre.scalar(QStringLiteral("select Corda from gim where Licencia = ?"), {b}), abans);
    }

    void theStripFollowsItsExerciseInOneReading_data()
    {
        QTest::addColumn<bool>("refusat");
        QTest::addColumn<bool>("donat");
        for (const bool refusat : {true, false})
            for (const bool donat : {false, true})
                QTest::newRow(QByteArray(refusat ? "after a refused store, " : "the list's follow, ")
                                  .append(donat ? "bib 50 given to another" : "moved again")
                                  .constData())
                    << refusat << donat;
    }
    void theStripFollowsItsExerciseInOneReading()
    {
        QFETCH(bool, refusat);
        QFETCH(bool, donat);
        static int n = 0;
        const QString path = competicioCompartida(QStringLiteral("unalectura%1.mdb").arg(++n), 1, {"D-1", "E-1", "E-2", "E-3"});
        Estacio estacio(path);
        DeskEngine &desk = *estacio.desk;
        FinestraProva &finestra = estacio.finestra;
        store::Database altre = store::Database::open(path);
        const qint64 clau = altre.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toLongLong();
        const QString altres = QStringLiteral("select Num, D1, E1, TOTAL, Control from Rot where Num not in (10, 50, 51) order by Num");
        const QList<QVariantList> abansAltres = altre.rows(altres);
        buscarA(desk, 10);
        QVERIFY(desk.teExercici());
        desk.entrarCaixa({Caixa::D, 0});
        desk.setText({Caixa::D, 0}, QStringLiteral("5"));
        desk.sortirCaixa({Caixa::D, 0});
        testsupport::passos::canviarDorsal(altre, 10, 50);
        // The other computer's second move, tried where the hook falls: without waiting for a
        // reading the desk holds open (it is then made once the desk's step is over).
        const auto segon = [&] {
            store::Transaction tx(altre);
            testsupport::passos::canviarDorsal(altre, 50, 51);
            if (donat)
                testsupport::passos::canviarDorsal(altre, 12, 50);
            tx.commit();
        };
        bool fetEntre = false;
        int entre = 0;
        desk.hooks().entreDorsalIFiles = [&] {
            if (entre++)
                return;
            sqlite3_busy_timeout(altre.handle(), 0);
            try {
                segon();
                fetEntre = true;
            } catch (const store::StoreError &) {
            }
            sqlite3_busy_timeout(altre.handle(), 15000);
        };
        if (refusat)
            QVERIFY(!desk.escriureNotes());
        else
            desk.seguirExercici();
        QCOMPARE(entre, 1);  // the step found her bib and read what stands there
        QStringList dit;
        for (const auto &m : finestra.missatges)
            dit << m.text;
        const QString text = dit.join(QStringLiteral(" | "));
        QVERIFY2(!text.contains(common::Missatge(1200, 1)), qPrintable(text));
        // Her exercise on the strip, under a bib she held at the desk's reading.
        QVERIFY2(desk.teExercici(), qPrintable(text));
        QCOMPARE(desk.exercici().aparell, 1);
        QCOMPARE(desk.gimnasta().clau, clau);
        QCOMPARE(desk.exercici().num, fetEntre ? 51 : 50);
        QCOMPARE(desk.TxNum(), QString::number(desk.exercici().num));
        if (refusat)
            QVERIFY2(text.contains(common::Missatge(1196, 1)) && text.contains(QStringLiteral("D - 1 05.000")), qPrintable(text));
        else
            QCOMPARE(desk.valor(CampD1), QStringLiteral("05.000"));  // still pending on the strip
        if (!fetEntre) {
            segon();
            desk.seguirExercici();
        }
        QVERIFY(desk.teExercici());
        QCOMPARE(desk.exercici().num, 51);
        QCOMPARE(desk.gimnasta().clau, clau);
        if (!refusat) {
            QCOMPARE(desk.valor(CampD1), QStringLiteral("05.000"));
            QVERIFY(desk.escriureNotes());
            QCOMPARE(altre.scalar(QStringLiteral("select D1 from Rot where Num = 51 and Aparell = 1")).toString(),
                     QStringLiteral("05.000"));
        }
        QList<QVariantList> araAltres = altre.rows(altres);
        if (donat) {
            // Bib 12's gymnast stands at 50 now, her row untouched.
            QCOMPARE(altre.rows(QStringLiteral("select Num, D1, E1, TOTAL, Control from Rot where Num = 50")).size(), 1);
            araAltres << altre.rows(QStringLiteral("select 12, D1, E1, TOTAL, Control from Rot where Num = 50"));
            std::sort(araAltres.begin(), araAltres.end(),
                      [](const QVariantList &a, const QVariantList &b) { return a.first().toInt() < b.first().toInt(); });
        }
        QCOMPARE(araAltres, abansAltres);
    }

    // Two participants the file holds apart whom no field tells apart (two gymnasts without a
    // licence who agree in name, birth date, category, club and every other field; two groups of
    // one name), bib 10's exercise loaded on this desk and its marks typed; then she is deleted by
    // this computer's list or another's, the two swap bibs or the list is renumbered (here or
    // elsewhere), or a third participant is given every field of hers; then the desk validates,
    // stores as it moves on, stores on the timer, is refreshed, closes or marks the exercise not to
    // score. Each participant is found by a tag of the test's own (gim.free3), never by her fields:
    // whatever the desk writes lands on her exercise under the bib she holds now, or, once she is
    // gone, on nobody's, and the typed marks are named; no other participant's row changes; the
    // strip shows her exercise or none.
    void participantsWhoAgreeInEveryFieldKeepTheirOwnExercise_data()
    {
        QTest::addColumn<bool>("grups");
        QTest::addColumn<QString>("pas");
        QTest::addColumn<bool>("aqui");
        QTest::addColumn<QString>("accio");
        const struct {
            const char *nom;
            const char *pas;
            bool aqui;
        } passos[] = {{"none", "", false},
                      {"deleted here", "deletion", true},
                      {"deleted elsewhere", "deletion", false},
                      {"bibs swapped here", "bibs swapped", true},
                      {"bibs swapped elsewhere", "bibs swapped", false},
                      {"renumbered here", "renumbering", true},
                      {"renumbered elsewhere", "renumbering", false},
                      {"another renamed to her fields", "another renamed to her fields", false}};
        for (const bool grups : {false, true})
            for (const auto &p : passos)
                for (const char *accio : {"validates", "stores moving on", "timer store", "refreshed", "closes", "does not score"})
                    QTest::newRow(QByteArray(grups ? "groups of one name, " : "individuals without a licence, ")
                                      .append(p.nom)
                                      .append(", ")
                                      .append(accio)
                                      .constData())
                        << grups << QString::fromLatin1(p.pas) << p.aqui << QString::fromLatin1(accio);
    }
    void participantsWhoAgreeInEveryFieldKeepTheirOwnExercise()
    {
        QFETCH(bool, grups);
        QFETCH(QString, pas);
        QFETCH(bool, aqui);
        QFETCH(QString, accio);
        static QMap<bool, QString> bases;
        if (!bases.contains(grups)) {
            const QString base = competicioCompartida(QStringLiteral("iguals%1.mdb").arg(int(grups)), 1,
                                                      {"D-1", "D-2", "E-1", "E-2", "E-3", "E-4"});
            store::Database db = store::Database::open(base);
            db.execute(QStringLiteral("update gim set free3 = 'T' || Dorsal"));
            if (grups)
                db.execute(QStringLiteral("update gim set Conjunt = 1, Cognoms = 'CONJUNT ESTEL', Licencia = null, Dataneix = null "
                                          "where Dorsal = 10"));
            else
                db.execute(QStringLiteral("update gim set Licencia = null where Dorsal = 10"));
            db.execute(QStringLiteral("update gim set (Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Institucio, Grup, Conjunt, "
                                      "NoEquip) = (select Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Institucio, Grup, "
                                      "Conjunt, NoEquip from gim where Dorsal = 10) where Dorsal = 11"));
            db.execute(QStringLiteral("update Rot set (Nom, Club, Categoria, Institucio, Grup, Conjunt) = (select Cognoms, Club, "
                                      "Categoria, Institucio, Grup, Conjunt from gim where Dorsal = Rot.Num) where Num in (10, 11)"));
            db.execute(QStringLiteral("update Rot set D1 = '04.400', D3 = '04.000', E3 = '07.900' where Num in (10, 11) and Aparell = 1"));
            QCOMPARE(db.scalar(QStringLiteral("select count(distinct Cognoms || '|' || coalesce(Licencia, '') || '|' || "
                                              "coalesce(Dataneix, '') || '|' || Categoria || '|' || Club || '|' || Conjunt) "
                                              "from gim where Dorsal in (10, 11)"))
                         .toInt(),
                     1);
            bases.insert(grups, base);
        }
        static int n = 0;
        const QString path = env->path(QStringLiteral("iguals-%1.mdb").arg(++n));
        QVERIFY(QFile::copy(bases.value(grups), path));
        const bool noPuntuar = accio == QLatin1String("does not score");
        if (noPuntuar) {
            // The toggle needs an exercise without a total: only the judges' E marks.
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set D1 = null, D3 = null where Num in (10, 11) and Aparell = 1"));
        }
        // Every participant's exercise on apparatus 1 and her list's mark, by her tag.
        const QString columnes = QStringLiteral("r.D1, r.D3, r.E3, r.E4, r.TOTAL, r.Control, r.NoPuntuar, g.Corda");
        const auto perEtiqueta = [&columnes](store::Database &db) {
            QMap<QString, QVariantList> out;
            for (QVariantList f : db.rows(QStringLiteral("select g.free3, ") + columnes +
                                          QStringLiteral(" from gim g join Rot r on r.Num = g.Dorsal and r.Aparell = 1")))
                out.insert(f.takeFirst().toString(), f);
            return out;
        };
        const auto etiqueta = [](store::Database &db, int dorsal) {
            return db.scalar(QStringLiteral("select free3 from gim where Dorsal = ?"), {dorsal}).toString();
        };

        QProcess *p = !pas.isEmpty() && !aqui ? fill({{QStringLiteral("TST_SCORING_ALTRE"), path}}) : nullptr;
        if (p)
            QVERIFY(p->waitForStarted());
        auto acabar = qScopeGuard([p] {
            if (p && p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(-1);
            }
        });
        Estacio estacio(path);
        DeskEngine &desk = *estacio.desk;
        FinestraProva &finestra = estacio.finestra;
        store::Database &dbDesk = estacio.db;
        const QMap<QString, QVariantList> abans = perEtiqueta(dbDesk);
        QList<QString> acceptades;  // the tags of the participants this desk accepted
        desk.hooks().llistaFilaCanviada = [&](int num) { acceptades << etiqueta(dbDesk, num); };

        buscarA(desk, 10);
        QVERIFY(desk.teExercici());
        QCOMPARE(desk.exercici().num, 10);
        if (!noPuntuar)
            teclejarNotes(desk, QStringLiteral("5"));  // D1 05.000, E3 08.000
        const QString mostrat = desk.valor(CampTOTAL);
        QVERIFY(noPuntuar || !mostrat.isEmpty());
        if (aqui) {
            pasDeLlista(dbDesk, pas);
            desk.seguirExercici();  // as the list does after its change
        } else if (p) {
            p->write(("llista " + pas + '\n').toLatin1());
            QVERIFY(p->waitForReadyRead(60000) || p->canReadLine());
            QCOMPARE(p->readLine().trimmed(), QByteArray("ok"));
        }
        const qsizetype missatgesAbans = finestra.missatges.size();
        // Another computer gave her another bib under the strip.
        const bool mogudaFora = p && dbDesk.scalar(QStringLiteral("select Dorsal from gim where free3 = 'T10'")).toInt() != 10 &&
                                pas != QLatin1String("deletion");
        if (accio == QLatin1String("validates")) {
            desk.TbAceptar_ButtonClick(7);
        } else if (accio == QLatin1String("stores moving on")) {
            buscarA(desk, 13);
        } else if (accio == QLatin1String("timer store")) {
            desk.escriureNotes();
        } else if (accio == QLatin1String("refreshed")) {
            // The shared-file refresh of the competition window.
            if (!desk.caixaEnCurs() && desk.escriureNotes() && desk.v().ExerciciModificat == 1) {
                desk.MostrarGimnastaActual();
                desk.v().ExerciciModificat = 0;
            }
        } else if (accio == QLatin1String("closes")) {
            if (desk.validarCaixaEnCurs() && desk.v().ExerciciModificat == 1 && desk.botoActiu(7))
                desk.AcceptarExercici();
        } else {
            desk.TbAceptar_ButtonClick(17);
        }
        if (p) {
            p->write("fi\n");
            p->closeWriteChannel();
            QVERIFY(p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }

        store::Database db = store::Database::open(path);
        const QMap<QString, QVariantList> ara = perEtiqueta(db);
        QStringList textos;
        for (const auto &m : finestra.missatges)
            textos << m.text;
        const QString dit = textos.join(QLatin1String(" | "));
        const QString a = QStringLiteral("T10");
        const bool hiEs = ara.contains(a);
        QCOMPARE(hiEs, pas != QLatin1String("deletion"));
        // No other participant's exercise or list's mark changes.
        for (auto it = ara.cbegin(); it != ara.cend(); ++it)
            if (it.key() != a)
                QVERIFY2(it.value() == abans.value(it.key()), qPrintable(it.key() + QStringLiteral(" changed | ") + dit));
        const auto seu = [&](const QString &columna) {
            const QString nom = (columna == QLatin1String("Corda") ? QStringLiteral("g.") : QStringLiteral("r.")) + columna;
            return ara.value(a).value(int(columnes.split(QStringLiteral(", ")).indexOf(nom))).toString();
        };
        if (!hiEs) {
            // She is gone: nothing was accepted, the strip shows no exercise, and the scorer is told
            // of the typed marks that reached nobody.
            QVERIFY(acceptades.isEmpty());
            if (accio == QLatin1String("stores moving on"))
                QCOMPARE(desk.exercici().num, 13);
            else
                QVERIFY2(!desk.teExercici(), qPrintable(QString::number(desk.exercici().num)));
            if (!noPuntuar)
                QVERIFY2(dit.contains(common::Missatge(1200, 1)) && dit.contains(QStringLiteral("D - 1 05.000")) &&
                             dit.contains(QStringLiteral("E - 1 08.000")),
                         qPrintable(dit));
            return;
        }
        const auto alSeuExercici = [&] {
            if (accio == QLatin1String("stores moving on")) {
                QCOMPARE(desk.exercici().num, 13);
            } else {
                QVERIFY(desk.teExercici());
                QCOMPARE(etiqueta(db, desk.exercici().num), a);
                QCOMPARE(desk.TxNum(), QString::number(desk.exercici().num));
            }
        };
        if (mogudaFora) {
            // Her bib changed on another computer under the strip: the desk writes nothing under the
            // bib it loaded (the other participant's now), and tells the scorer it follows her
            // (or left her, moving on) with the typed marks not stored.
            QVERIFY(acceptades.isEmpty());
            QVERIFY2(ara.value(a) == abans.value(a), qPrintable(dit));
            QVERIFY2(dit.contains(common::Missatge(accio == QLatin1String("stores moving on") ? 1200 : 1196, 1)), qPrintable(dit));
            if (!noPuntuar)
                QVERIFY2(dit.contains(QStringLiteral("D - 1 05.000")) && dit.contains(QStringLiteral("E - 1 08.000")), qPrintable(dit));
            alSeuExercici();
            return;
        }
        // She is there, under whatever bib: the desk's word landed on her exercise, nothing said.
        QVERIFY2(finestra.missatges.size() == missatgesAbans, qPrintable(dit));
        if (accio == QLatin1String("validates") || accio == QLatin1String("closes")) {
            QCOMPARE(acceptades, QList<QString>{a});
            QCOMPARE(seu(QStringLiteral("Control")), QStringLiteral("1"));
            QCOMPARE(seu(QStringLiteral("TOTAL")), mostrat);
            QCOMPARE(seu(QStringLiteral("Corda")), mostrat);
        } else {
            QVERIFY(acceptades.isEmpty());
        }
        if (noPuntuar) {
            QVERIFY(seu(QStringLiteral("NoPuntuar")).toInt() != 0);
            QCOMPARE(seu(QStringLiteral("Control")), QStringLiteral("1"));
        } else {
            QCOMPARE(seu(QStringLiteral("D1")), QStringLiteral("05.000"));
            QCOMPARE(seu(QStringLiteral("E3")), QStringLiteral("08.000"));
        }
        alSeuExercici();
    }

    // Two desks on one box. Desk B stores D3 4.000 for the gymnast tagged T12; this desk (A) loads
    // her, its strip showing 4.000, and types 5 there; B types 6 into that box and stores it, or
    // accepts the exercise; A types the mark it loaded (or another) into the box again and moves on
    // to another gymnast. A box the scorer typed in is the scorer's mark, whatever it reads: stored
    // on an open exercise, named to the scorer (by the label the strip shows beside the box) on one
    // accepted elsewhere, never dropped without a word. Checked by SQL on her row, found by the tag.
    void aBoxTypedBackToTheLoadedMarkIsStillTheScorersMark_data()
    {
        QTest::addColumn<QString>("altre");
        QTest::addColumn<QString>("darrera");  // what A types last
        for (const char *altre : {"stores", "accepts"})
            for (const char *darrera : {"4", "7"})
                QTest::newRow(QByteArray("B ").append(altre).append(darrera == QByteArray("4") ? ", A types the loaded mark back"
                                                                                                 : ", A types another mark")
                                  .constData())
                    << QString::fromLatin1(altre) << QString::fromLatin1(darrera);
    }
    void aBoxTypedBackToTheLoadedMarkIsStillTheScorersMark()
    {
        QFETCH(QString, altre);
        QFETCH(QString, darrera);
        static int n = 0;
        const QString path = competicioCompartida(QStringLiteral("caixa%1.mdb").arg(++n), 1, {"D-1", "D-2", "E-1", "E-2", "E-3", "E-4"});
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set free3 = 'T' || Dorsal"));
            db.execute(QStringLiteral("update Rot set D1 = '04.400', E3 = '07.900' where Num = 12 and Aparell = 1"));
        }
        const auto teclejarD3 = [](DeskEngine &desk, const QString &text) {
            desk.entrarCaixa({Caixa::D, 2});
            desk.setText({Caixa::D, 2}, text);
            desk.sortirCaixa({Caixa::D, 2});
        };
        Estacio b(path);
        buscarA(*b.desk, 12);
        teclejarD3(*b.desk, QStringLiteral("4"));
        QVERIFY(b.desk->escriureNotes());
        Estacio a(path);
        buscarA(*a.desk, 12);
        QCOMPARE(a.desk->text({Caixa::D, 2}), QStringLiteral("04.000"));
        teclejarD3(*a.desk, QStringLiteral("5"));
        teclejarD3(*b.desk, QStringLiteral("6"));
        if (altre == QLatin1String("stores")) {
            QVERIFY(b.desk->escriureNotes());
        } else {
            b.desk->v().ForcarAcceptacio = true;
            b.desk->AcceptarExercici();
        }
        QVERIFY2(b.finestra.missatges.isEmpty(), qPrintable(b.finestra.darrer().text));
        teclejarD3(*a.desk, darrera);
        buscarA(*a.desk, 14);
        QCOMPARE(a.desk->exercici().num, 14);

        store::Database db = store::Database::open(path);
        const QVariantList fila = db.rows(QStringLiteral("select r.D1, r.D2, r.D3, r.D4, r.E1, r.E2, r.E3, r.E4, r.E5, r.E6, r.PANALL, "
                                                         "r.PANALT, r.PANALO, r.TOTALD1, r.TOTALD2, r.TOTALD, r.TOTALA, r.TOTALE, "
                                                         "r.PANAL, r.TOTAL, r.Control from Rot r join gim g on g.Dorsal = r.Num "
                                                         "where g.free3 = 'T12' and r.Aparell = 1"))
                                      .first();
        const QString teclejada = QStringLiteral("0%1.000").arg(darrera);
        QStringList dits;
        for (const auto &m : a.finestra.missatges)
            dits << m.text;
        const QString dit = dits.join(QLatin1Char('\n'));
        if (altre == QLatin1String("stores")) {
            // Open: A's mark is stored, with the totals the row's marks give; nothing to say.
            QCOMPARE(fila.at(2).toString(), teclejada);
            QCOMPARE(fila.at(20).toInt(), 0);
            QStringList totals;
            for (int i = 13; i < 20; ++i)
                totals << fila.at(i).toString();
            QCOMPARE(totals, calcularTotals(casellesDeFila(fila), OpcionsTotals::de(10, 10, false)).enOrdre());
            QVERIFY2(dits.isEmpty(), qPrintable(dit));
        } else {
            // Accepted elsewhere: B's result stays, and A's scorer is told the mark was not stored,
            // by the strip's label of its box.
            QCOMPARE(fila.at(2).toString(), QStringLiteral("06.000"));
            QCOMPARE(fila.at(20).toInt(), 1);
            QCOMPARE(dits.size(), 1);
            QVERIFY2(dit.contains(common::Missatge(1192, 1)) && dit.contains(etiquetaCamp(CampD3) + QLatin1Char(' ') + teclejada),
                     qPrintable(dit));
        }
    }

    // The soak's newcomer asked for a bib that a participant without an exercise on apparatus 1
    // holds: the list gives her another, and the soak's tag goes with her, the other participant
    // keeping hers (a newcomer, or one agreeing in every field with a gymnast without a licence).
    void theSoaksNewcomerCarriesItsOwnTag_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("newcomer") << 0;
        QTest::newRow("newcomer like a gymnast without a licence") << 10;
    }
    void theSoaksNewcomerCarriesItsOwnTag()
    {
        QFETCH(int, model);
        static int n = 0;
        const QString path = env->path(QStringLiteral("nouvinguda%1.mdb").arg(++n));
        testsupport::soak::prepararFitxer(path, 6);
        store::Database db = store::Database::open(path);
        QVERIFY(db.scalar(QStringLiteral("select Licencia from gim where Dorsal = 10")).isNull());
        db.execute(QStringLiteral("delete from Rot where Num = 15"));  // bib 15's gymnast has no exercise now
        const qint64 donat = testsupport::soak::nouvingudaEtiquetada(
            db, 15, QStringLiteral("NOVA, Gimnasta"), testsupport::fixtureCategory(0, testsupport::FixtureSpec()), 777777, model,
            QStringLiteral("N1.1"));
        QVERIFY(donat > 15);
        QCOMPARE(db.scalar(QStringLiteral("select free3 from gim where Dorsal = 15")).toString(), QStringLiteral("T15"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where free3 = 'N1.1'")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot r join gim g on g.Dorsal = r.Num where g.free3 = 'N1.1' and "
                                          "r.Aparell = 1"))
                     .toInt(),
                 1);
    }

    // A bounded run of the two-desk soak (bench_desksoak runs it for minutes).
    void twoDesksAndPhonesKeepEveryAcceptedRowWhole()
    {
        constexpr int Gimnastes = 12;
        const QString path = env->path(QStringLiteral("soak.mdb"));
        testsupport::soak::prepararFitxer(path, Gimnastes);
        QList<QProcess *> procs;
        for (int qui = 1; qui <= 2; ++qui)
            procs << fill({{QStringLiteral("TST_SCORING_SOAK"), path}, {QStringLiteral("TST_SCORING_QUI"), QString::number(qui)},
                           {QStringLiteral("TST_SCORING_GIMNASTES"), QString::number(Gimnastes)}});
        QList<QByteArray> sortides;
        for (QProcess *p : procs) {
            QVERIFY(p->waitForFinished(300000));
            const QByteArray err = p->readAllStandardError();
            QVERIFY2(p->exitCode() == 0, err.constData());
            sortides << p->readAllStandardOutput();
        }
        const testsupport::soak::Resultat r = testsupport::soak::comprovar(path, sortides);
        QVERIFY2(r.faltes.isEmpty(), qPrintable(r.faltes.mid(0, 10).join(QLatin1Char('\n'))));
        // The run went through the paths it is for.
        QVERIFY(r.xifres.value(QStringLiteral("acceptacions")) > 0);
        QVERIFY(r.xifres.value(QStringLiteral("represes")) > 0);
        QVERIFY(r.xifres.value(QStringLiteral("estatsAcceptatsComprovats")) > 0);
        QVERIFY(r.xifres.value(QStringLiteral("llistaDorsalsCanviats")) > 0);
        QVERIFY(r.xifres.value(QStringLiteral("ordresDePasDesats")) > 0);
        QVERIFY(r.xifres.value(QStringLiteral("llistaEsborradesINouvingudes")) > 0);
        QVERIFY(r.xifres.value(QStringLiteral("nouvingudesIguals")) > 0);
        QVERIFY(r.xifres.value(QStringLiteral("llistesComprovades")) > 0);
    }
};

TORVEL_TEST_CLASS(TstScoringConcurrency)
TORVEL_TEST_CHILD(scoringWorker, "TST_SCORING_WORKER", [] {
    return worker(qEnvironmentVariable("TST_SCORING_WORKER"), qEnvironmentVariableIntValue("TST_SCORING_APARELL"));
})

TORVEL_TEST_CHILD(scoringSame, "TST_SCORING_SAME", [] {
    return acceptador(qEnvironmentVariable("TST_SCORING_SAME"), qEnvironmentVariableIntValue("TST_SCORING_QUI"));
})
TORVEL_TEST_CHILD(scoringSoak, "TST_SCORING_SOAK", [] {
    testsupport::TestEnv env(false);
    return testsupport::soak::estacio(qEnvironmentVariable("TST_SCORING_SOAK"), qEnvironmentVariableIntValue("TST_SCORING_QUI"),
                                      qEnvironmentVariableIntValue("TST_SCORING_GIMNASTES"), 400, 0, 20261214);
})
TORVEL_TEST_CHILD(scoringAltre, "TST_SCORING_ALTRE", [] {
    testsupport::TestEnv env(false);
    return altreOrdinador(qEnvironmentVariable("TST_SCORING_ALTRE"));
})
TORVEL_TEST_CHILD(scoringPhones, "TST_SCORING_PHONES", [] { return telefons(qEnvironmentVariable("TST_SCORING_PHONES")); })

#include "tst_scoring_concurrency.moc"
