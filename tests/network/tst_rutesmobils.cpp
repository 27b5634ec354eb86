// Which gymnast a phone's mark is for, around an export of the exercises to the web service while
// another computer's list swaps two bibs, or deletes a gymnast and gives her bib to a newcomer: the
// change falls before the export reads the rows, between that read and the note of its routes,
// while the service's answer is awaited, or after it; the service takes the export or not. The
// phones then hold the list the service took last, and their judges' marks reach the gymnast that
// list showed, or no one (named) when the program cannot tell who she is: never another gymnast.
// The same across the addresses a service is reached by: one service under two addresses (two
// computers, or a setting retyped), a file of an earlier version met by a new service, a service
// started afresh at the same address, the cap of records per service.
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QtTest>
#include <csignal>
#include <cstdio>

#include "common/marks.h"
#include "competition_window/llista.h"
#include "network/notesmobil.h"
#include "network/operacions.h"
#include "network/soap.h"
#include "participants/dades.h"
#include "participants/llistes.h"
#include "participantsprova.h"
#include "scoring/correccions.h"
#include "scoring/rutesmobils.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/taulesprograma.h"
#include "store/upgrade.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace {

enum class Moment {
    AbansDeLlegir,       // before the export reads the rows
    AbansDAnotar,        // after the read, before its routes are noted
    DurantLEspera,       // while the service's answer is awaited
    DespresDeLaResposta  // after the answer
};

// The exercises of an export, each with the licence of the gymnast its row showed when read.
QList<QPair<network::NotaMobil, qint64>> llistaDelsMobils(store::Database &db, const QVector<scoring::ExerciciExportat> &e)
{
    QList<QPair<network::NotaMobil, qint64>> out;
    for (const scoring::ExerciciExportat &x : e) {
        network::NotaMobil n;
        n.dorsal = int(x.num);
        n.aparell = x.aparell;
        out << qMakePair(n, db.scalar(QStringLiteral("select Licencia from gim where Dorsal = ?"), {x.num}).toLongLong());
    }
    return out;
}

// The D mark a judge gives the gymnast of a licence on an apparatus.
QString marca(qint64 licencia, int aparell)
{
    return QStringLiteral("%1.%2").arg(licencia % 10 + 1).arg(aparell);
}


// A competition of four gymnasts on two apparatus, open, each tagged by the test in gim.Institucio
// ("tag0" ... "tag3" by bib order), which nothing in the program reads. Returns the file, open.
store::Database competicioEtiquetada(const QString &fitxer)
{
    testsupport::FixtureSpec spec;
    spec.individuals = 4;
    spec.apparatusPerIndividual = 2;
    spec.categories = 1;
    spec.withMarks = false;
    spec.apostrophes = false;
    testsupport::buildCompetition(fitxer, spec);
    store::Database db = store::Database::open(fitxer);
    db.execute(QStringLiteral("update gim set Institucio = 'tag' || (Dorsal - 10)"));
    db.execute(QStringLiteral("update Rot set Control = 0"));
    return db;
}

// Two D judges (D1 and D3 boxes) and one E judge on every apparatus.
scoring::RecompteJutges jutgesDos()
{
    scoring::RecompteJutges j;
    j.comptats = true;
    for (int a = 1; a <= 6; ++a) {
        j.d[a] = 2;
        j.e[a] = 1;
    }
    return j;
}

// The exercises a list sends the phones, read as an export reads them: (bib, apparatus) -> tag.
QMap<QPair<int, int>, QString> llistaEtiquetada(store::Database &db, const QVector<scoring::ExerciciExportat> &e)
{
    QMap<QPair<int, int>, QString> out;
    for (const scoring::ExerciciExportat &x : e)
        out.insert({int(x.num), x.aparell},
                   db.scalar(QStringLiteral("select Institucio from gim where Dorsal = ?"), {x.num}).toString());
    return out;
}

// The mark a judge gives the gymnast of a tag on an apparatus: D1 from 1, D2 from 5.
QString marcaEtiqueta(const QString &tag, int aparell, int jutge)
{
    return QStringLiteral("%1.%2").arg(tag.mid(3).toInt() + (jutge == 1 ? 1 : 5)).arg(aparell);
}

network::OpcionsExportacio opcionsExportacio(const QString &competicio)
{
    network::OpcionsExportacio o;
    o.idCompeticio = competicio;
    o.jutges = jutgesDos();
    return o;
}

// The records a judge gives on every exercise of a list.
QString registres(const QMap<QPair<int, int>, QString> &llista, int jutge, int *id)
{
    QString text;
    for (auto it = llista.cbegin(); it != llista.cend(); ++it)
        text += QStringLiteral("%1\t%2\t%3\tD%4\t%5\t0|")
                    .arg(++*id)
                    .arg(it.key().first)
                    .arg(it.key().second)
                    .arg(jutge)
                    .arg(marcaEtiqueta(it.value(), it.key().second, jutge));
    return text;
}

// Exports the competition's list to the service address `url`, which takes it; the list sent, by tag.
QMap<QPair<int, int>, QString> exportarA(store::Database &db, const QString &competicio, const QString &url)
{
    const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};
    const network::PeticioParticipants p = network::construirPeticioParticipants(db, opcionsExportacio(competicio), 0, servei);
    scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, p.exercicis), url);
    return llistaEtiquetada(db, p.exercicis);
}

// A tagged competition (id 78) open in its file, and the addresses of two services, A and B.
struct DosServeis {
    store::Database db;
    QString competicio;
    QString urlA;
    QString urlB;
};
DosServeis dosServeis(const QString &fitxer)
{
    return {competicioEtiquetada(fitxer), QStringLiteral("78"), network::urlServeiWeb(QStringLiteral("127.0.0.1:9")),
            network::urlServeiWeb(QStringLiteral("10.0.0.7:9"))};
}

// The doubts after a re-export end (those of the service `servei`; none: of any), as a window ends
// them once it has watched them long enough and taken a whole fetch of every mark asked for after that.
void acabarDubtes(store::Database &db, const QString &competicio, const QString &servei = QString())
{
    scoring::acabarDubtesRutesMobils(db, competicio, servei, scoring::rutesMobilsEnDubte(db, competicio, servei));
}

// The options of a pass over the phones' marks of `servei` (none: as a caller that names none).
network::OpcionsImportacio opcionsImportacio(const QString &competicio, const QString &servei)
{
    network::OpcionsImportacio oi;
    oi.servei = servei;
    oi.jutges = jutgesDos();
    oi.xarxaMobil = 1;
    oi.idCompeticio = competicio;
    return oi;
}

// One pass over a marks text from a service (none: as a caller that names none); the records
// named, as "bib apparatus".
QStringList prendre(store::Database &db, const QString &competicio, const QString &text, const QString &servei = QString())
{
    const network::OpcionsImportacio oi = opcionsImportacio(competicio, servei);
    network::EntornImportacio entorn;
    QStringList perdudes;
    entorn.notaPerduda = [&](const network::NotaMobil &nota, bool) {
        perdudes << QStringLiteral("%1 %2").arg(nota.dorsal).arg(nota.aparell);
    };
    network::IMPORTARNOTESSERVICEWEB(db, text, oi, entorn);
    return perdudes;
}

// The D1 and D3 boxes of a bib's exercise on an apparatus, "-" for an empty one: "D1 D3".
QString duesCaixes(store::Database &db, const QVariant &dorsal, int aparell)
{
    const QVariantList r = db.rows(QStringLiteral("select D1, D3 from Rot where Num = ? and Aparell = ?"), {dorsal, aparell}).value(0);
    return QStringLiteral("%1 %2").arg(r.value(0).isNull() ? QStringLiteral("-") : r.value(0).toString(),
                                       r.value(1).isNull() ? QStringLiteral("-") : r.value(1).toString());
}

// Each tagged gymnast's D1 and D3 boxes on both apparatus, by her tag.
QStringList caixesPerEtiqueta(store::Database &db)
{
    QStringList out;
    for (const QVariantList &g : db.rows(QStringLiteral("select Dorsal, Institucio from gim order by Institucio")))
        for (int aparell = 1; aparell <= 2; ++aparell)
            out << QStringLiteral("%1/%2 %3").arg(g.value(1).toString()).arg(aparell).arg(duesCaixes(db, g.value(0), aparell));
    return out;
}

// A box (a column of Rot) of the exercise of the gymnast of a tag on an apparatus, as its text.
QString caixaDeEtiqueta(store::Database &db, const QString &columna, const QString &tag, int aparell)
{
    return db
        .scalar(QStringLiteral("select %1 from Rot where Aparell = ? and Num = (select Dorsal from gim where Institucio = ?)").arg(columna),
                {aparell, tag})
        .toString();
}

// The phones' taken marks in their table as an earlier version made it (without the service), rows kept.
void notesPresesSenseServei(store::Database &db)
{
    db.execute(QStringLiteral("Create table Vella (Competicio TEXT COLLATE JET NOT NULL, Id INTEGER NOT NULL, "
                              "Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Funcio TEXT NOT NULL, Valor TEXT NOT NULL, "
                              "Ruta INTEGER NOT NULL, Dita INTEGER NOT NULL DEFAULT 0, primary key (Competicio, Id, Num, "
                              "Aparell, Funcio, Valor))"));
    db.execute(QStringLiteral("Insert into Vella select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita "
                              "from NotesMobilsPreses"));
    db.execute(QStringLiteral("Drop table NotesMobilsPreses"));
    db.execute(QStringLiteral("Alter table Vella rename to NotesMobilsPreses"));
}


// One pass over a marks text polled from `servei` (the address as a pass notes it); every record
// named the first time, gone or in doubt, as "bib apparatus function value"; *resultats: each
// record's outcome.
QStringList prendreNomenant(store::Database &db, const QString &competicio, const QString &text, const QString &servei,
                            QVector<network::ResultatNota> *resultats = nullptr)
{
    const network::OpcionsImportacio oi = opcionsImportacio(competicio, servei);
    network::EntornImportacio entorn;
    QStringList nomenades;
    // As the window names them: once.
    const auto nomenar = [&](const network::NotaMobil &nota, bool jaDita) {
        if (!jaDita)
            nomenades << QStringLiteral("%1 %2 %3 %4").arg(nota.dorsal).arg(nota.aparell).arg(nota.funcio, nota.valor);
    };
    entorn.notaPerduda = nomenar;
    entorn.notaEnDubte = nomenar;
    const QVector<network::ResultatNota> r = network::IMPORTARNOTESSERVICEWEB(db, text, oi, entorn);
    if (resultats)
        *resultats = r;
    return nomenades;
}

// Each gymnast's D1 and D3 boxes on both apparatus, found by her licence (with her tag).
QStringList caixesPerLlicencia(store::Database &db)
{
    QStringList out;
    for (const QVariantList &g : db.rows(QStringLiteral("select Licencia, Institucio, Dorsal from gim order by Licencia")))
        for (int aparell = 1; aparell <= 2; ++aparell)
            out << QStringLiteral("%1 %2/%3 %4")
                       .arg(g.value(0).toString(), g.value(1).toString())
                       .arg(aparell)
                       .arg(duesCaixes(db, g.value(2), aparell));
    return out;
}

// Bibs 10 and 11 swapped, through the free bib 99.
void intercanviar10i11(store::Database &db)
{
    competition_window::llista::canviarDorsal(db, 10, 99);
    competition_window::llista::canviarDorsal(db, 11, 10);
    competition_window::llista::canviarDorsal(db, 99, 11);
}


const char *const VariablePasVell = "TORVEL_SERVEIS_PAS_VELL";

// Another process's pass on a file whose taken marks are of an earlier version's shape (the
// variable's lines: the file, the service address, the marks text, the write at which it is
// killed, 0: none): its first batch makes the table again with the service's column, and it is
// killed at that record's write, inside that batch.
int pasVellMor()
{
    const QStringList a = qEnvironmentVariable(VariablePasVell).split(QLatin1Char('\n'));
    store::Database db = store::Database::open(a.value(0));
    const network::OpcionsImportacio oi = opcionsImportacio(QStringLiteral("78"), a.value(1));
    network::EntornImportacio entorn;
    int escrites = 0;
    const int mor = a.value(3).toInt();
    entorn.abansDEscriure = [&](qint64, int) {
        if (++escrites == mor) {
            std::fflush(nullptr);
            std::raise(SIGKILL);
        }
    };
    entorn.rellotge = [] { return qint64(0); };
    network::IMPORTARNOTESSERVICEWEB(db, QString(a.value(2)).replace(QStringLiteral("\\n"), QStringLiteral("\n")), oi, entorn);
    return 0;
}

}  // namespace

TORVEL_TEST_CHILD(pasVellMor, VariablePasVell, pasVellMor)

Q_DECLARE_METATYPE(Moment)

class TstRutesMobils : public QObject {
    Q_OBJECT

private:
    // The phones' tables as a file from before the key holds them: a scorer's correction of bib 11 on
    // apparatus 1 and routes in force for bib 11 on apparatus 1 and 2, all noted under the bib.
    static void taulesSenseClau(store::Database &db, const QString &competicio)
    {
        db.execute(QStringLiteral("Create table Correccions (Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Columna TEXT "
                                  "COLLATE JET NOT NULL, primary key (Num, Aparell, Columna))"));
        db.execute(QStringLiteral("Insert into Correccions values (11, 1, 'D1')"));
        db.execute(QStringLiteral("Create table RutesMobils (Id INTEGER PRIMARY KEY, Competicio TEXT COLLATE JET NOT NULL, "
                                  "Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Dorsal INTEGER, Vigent INTEGER NOT NULL "
                                  "DEFAULT 0, Exportacio TEXT)"));
        db.execute(QStringLiteral("Create table NotesMobilsPreses (Competicio TEXT COLLATE JET NOT NULL, Id INTEGER NOT NULL, "
                                  "Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Funcio TEXT NOT NULL, Valor TEXT NOT NULL, "
                                  "Ruta INTEGER NOT NULL, Dita INTEGER NOT NULL DEFAULT 0, primary key (Competicio, Id, Num, "
                                  "Aparell, Funcio, Valor))"));
        for (const int aparell : {1, 2})
            db.execute(QStringLiteral("Insert into RutesMobils (Competicio, Num, Aparell, Dorsal, Vigent) values (?, 11, ?, 11, 1)"),
                       {competicio, aparell});
    }
    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(false); }

    void marquesDeLaLlistaQueTenenElsMobils_data()
    {
        QTest::addColumn<QString>("canvi");
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<bool>("presa");  // the service took the export
        const QList<QPair<const char *, Moment>> moments{{"before the read", Moment::AbansDeLlegir},
                                                          {"between the read and the note", Moment::AbansDAnotar},
                                                          {"during the wait", Moment::DurantLEspera},
                                                          {"after the answer", Moment::DespresDeLaResposta}};
        for (const auto &[nom, moment] : moments)
            for (const bool presa : {true, false}) {
                QTest::addRow("swap %s, export %s", nom, presa ? "taken" : "refused") << "intercanvi" << moment << presa;
                QTest::addRow("newcomer on a deleted gymnast's bib %s, export %s", nom, presa ? "taken" : "refused")
                    << "nouvinguda" << moment << presa;
            }
    }
    void marquesDeLaLlistaQueTenenElsMobils()
    {
        QFETCH(QString, canvi);
        QFETCH(Moment, moment);
        QFETCH(bool, presa);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("rutes%1.mdb").arg(++n));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.apparatusPerIndividual = 2;
        spec.categories = 1;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(fitxer, spec);
        store::Database db = store::Database::open(fitxer);
        const QString competicio = QStringLiteral("77");
        network::OpcionsExportacio o;
        o.idCompeticio = competicio;
        o.jutges.comptats = true;
        for (int a = 1; a <= 6; ++a) {
            o.jutges.d[a] = 1;
            o.jutges.e[a] = 1;
        }
        const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};

        // Another computer's list.
        const auto canviar = [&] {
            if (canvi == QLatin1String("intercanvi")) {
                intercanviar10i11(db);
                return;
            }
            QVERIFY(competition_window::llista::esborrar(db, {12}, true));
            participants::Participant p;
            p.nom = QStringLiteral("NOVA, Gimnasta");
            p.categoria = testsupport::fixtureCategory(0, spec);
            p.licencia = 100099;
            QCOMPARE(participants::afegir(db, p, 12), qint64(12));
            testnetwork::collocarA(db, 12, {1, 2});
        };

        // The export the phones hold first, taken by the service.
        const network::PeticioParticipants primera = network::construirPeticioParticipants(db, o, 0, servei);
        scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, primera.exercicis));
        const auto llistaPrimera = llistaDelsMobils(db, primera.exercicis);

        // The next export, with the other computer's change somewhere around it.
        if (moment == Moment::AbansDeLlegir)
            canviar();
        const network::PeticioParticipants segona = network::construirPeticioParticipants(db, o, 0, servei);
        const auto llistaSegona = llistaDelsMobils(db, segona.exercicis);
        if (moment == Moment::AbansDAnotar)
            canviar();
        const QString exportacio = scoring::prepararRutesExportades(db, competicio, segona.exercicis);
        if (moment == Moment::DurantLEspera)
            canviar();
        if (presa)
            scoring::confirmarRutesExportades(db, competicio, exportacio);
        else
            scoring::descartarRutesExportades(db, exportacio);
        if (moment == Moment::DespresDeLaResposta)
            canviar();
        if (QTest::currentTestFailed())
            return;

        // The judges mark every exercise on the list their phones hold.
        const auto &llista = presa ? llistaSegona : llistaPrimera;
        QString text;
        int id = 0;
        for (const auto &[nota, licencia] : llista)
            text += QStringLiteral("%1\t%2\t%3\tD1\t%4\t0|").arg(++id).arg(nota.dorsal).arg(nota.aparell).arg(marca(licencia, nota.aparell));
        network::OpcionsImportacio oi;
        oi.jutges = o.jutges;
        oi.xarxaMobil = 1;
        oi.idCompeticio = competicio;
        // Once the phones have had time to fetch the list, and the doubt is over.
        acabarDubtes(db, competicio);
        network::EntornImportacio entorn;
        QStringList perdudes;
        entorn.notaPerduda = [&](const network::NotaMobil &nota, bool) {
            perdudes << QStringLiteral("%1 %2").arg(nota.dorsal).arg(nota.aparell);
        };
        network::IMPORTARNOTESSERVICEWEB(db, text, oi, entorn);

        // Each gymnast holds her own marks (the list read names her by her key, whatever changed
        // since); the marks of a gymnast gone are named.
        const QStringList sense;
        QSet<qint64> presents;
        QStringList te, ha;
        for (const QVariantList &g : db.rows(QStringLiteral("select Dorsal, Licencia from gim order by Licencia"))) {
            const qint64 licencia = g.value(1).toLongLong();
            presents << licencia;
            bool llistada = false;
            for (const auto &e : llista)
                llistada = llistada || e.second == licencia;
            for (int aparell = 1; aparell <= 2; ++aparell) {
                const QVariant d1 =
                    db.scalar(QStringLiteral("select D1 from Rot where Num = ? and Aparell = ?"), {g.value(0), aparell});
                const QString qui = QStringLiteral("%1/%2 ").arg(licencia).arg(aparell);
                te << qui + (d1.isNull() ? QStringLiteral("-") : d1.toString());
                ha << qui + (llistada && !sense.contains(QString::number(licencia))
                                 ? common::ComprovarNota(marca(licencia, aparell)).text
                                 : QStringLiteral("-"));
            }
        }
        QCOMPARE(te, ha);
        QStringList sensePropietaria;
        for (const auto &[nota, licencia] : llista)
            if (!presents.contains(licencia) || sense.contains(QString::number(licencia)))
                sensePropietaria << QStringLiteral("%1 %2").arg(nota.dorsal).arg(nota.aparell);
        QCOMPARE(perdudes, sensePropietaria);
    }

    // A re-export after the list changed who holds some bibs. The marks given before it are taken
    // by the list the phones held; those given under that list during the export or right after it,
    // for a bib the re-export gave to someone else, are named and written nowhere, however late
    // they are taken; once the phones have had time to fetch the new list and a window has ended
    // the doubt, its marks reach the gymnast it shows.
    void reexportacio_data()
    {
        QTest::addColumn<QString>("canvi");
        QTest::addColumn<QString>("quan");
        for (const char *canvi : {"intercanvi", "renumerar", "nouvinguda"})
            for (const char *quan : {"abans", "durant", "just despres", "despres"})
                QTest::addRow("%s, marks %s", canvi, quan) << canvi << quan;
    }
    void reexportacio()
    {
        QFETCH(QString, canvi);
        QFETCH(QString, quan);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("reexportacio%1.mdb").arg(++n));
        store::Database db = competicioEtiquetada(fitxer);
        const QString competicio = QStringLiteral("78");
        const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};
        const network::OpcionsExportacio o = opcionsExportacio(competicio);

        // The first list, and D1 from every judge, taken.
        const network::PeticioParticipants primera = network::construirPeticioParticipants(db, o, 0, servei);
        scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, primera.exercicis));
        const auto llista1 = llistaEtiquetada(db, primera.exercicis);
        int id = 0;
        QString enviades = registres(llista1, 1, &id);
        QCOMPARE(prendre(db, competicio, enviades), QStringList());

        // The list changes.
        if (canvi == QLatin1String("intercanvi")) {
            intercanviar10i11(db);
        } else if (canvi == QLatin1String("renumerar")) {
            competition_window::llista::renumerar(db, QStringLiteral("Cognoms desc"));
        } else {
            QVERIFY(competition_window::llista::esborrar(db, {12}, true));
            participants::Participant p;
            p.nom = QStringLiteral("NOVA, Gimnasta");
            p.categoria = db.scalar(QStringLiteral("select Categoria from gim where Dorsal = 10")).toString();
            QCOMPARE(participants::afegir(db, p, 12), qint64(12));
            db.execute(QStringLiteral("update gim set Institucio = 'tag9' where Dorsal = 12"));
            testnetwork::collocarA(db, 12, {1, 2});
            db.execute(QStringLiteral("update Rot set Control = 0"));
        }
        if (QTest::currentTestFailed())
            return;

        // D2 from every judge: before the re-export (taken by the pass the window makes before
        // it), during it, right after it (the phones on the first list), or once the phones have
        // the second list.
        QStringList nomenades;
        const QString d2 = registres(llista1, 2, &id);
        enviades += d2;
        if (quan == QLatin1String("abans"))
            nomenades = prendre(db, competicio, d2);
        const network::PeticioParticipants segona = network::construirPeticioParticipants(db, o, 0, servei);
        const auto llista2 = llistaEtiquetada(db, segona.exercicis);
        scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, segona.exercicis));
        if (quan == QLatin1String("durant") || quan == QLatin1String("just despres")) {
            nomenades = prendre(db, competicio, d2);
        } else if (quan == QLatin1String("despres")) {
            // The phones have the second list: its D2 instead.
            int idDespres = id;
            enviades.chop(d2.size());
            const QString d2Nova = registres(llista2, 2, &idDespres);
            enviades += d2Nova;
            acabarDubtes(db, competicio);
            nomenades = prendre(db, competicio, d2Nova);
        }

        // Each gymnast's boxes by her tag: her own D1; her own D2, or none when it was given under
        // a bib the re-export gave to another (named then, as are the marks of the deleted one).
        const bool llistaVella = quan != QLatin1String("abans") && quan != QLatin1String("despres");
        const auto &donades = quan == QLatin1String("despres") ? llista2 : llista1;
        QStringList esperades, esperadesNomenades;
        for (const QVariantList &g : db.rows(QStringLiteral("select Institucio from gim order by Institucio"))) {
            const QString tag = g.value(0).toString();
            for (int aparell = 1; aparell <= 2; ++aparell) {
                const auto teva = [&](const QMap<QPair<int, int>, QString> &l) {
                    for (auto it = l.cbegin(); it != l.cend(); ++it)
                        if (it.value() == tag && it.key().second == aparell)
                            return it.key();
                    return QPair<int, int>{0, 0};
                };
                const QPair<int, int> a1 = teva(llista1), d = teva(donades);
                const bool dubte = llistaVella && llista2.value(d) != tag;
                esperades << QStringLiteral("%1/%2 %3 %4")
                                 .arg(tag)
                                 .arg(aparell)
                                 .arg(a1.first ? common::ComprovarNota(marcaEtiqueta(tag, aparell, 1)).text : QStringLiteral("-"),
                                      d.first && !dubte ? common::ComprovarNota(marcaEtiqueta(tag, aparell, 2)).text
                                                        : QStringLiteral("-"));
            }
        }
        for (auto it = donades.cbegin(); it != donades.cend(); ++it) {
            const bool present = db.scalar(QStringLiteral("select count(*) from gim where Institucio = ?"), {it.value()}).toInt() > 0;
            if (!present || (llistaVella && llista2.value(it.key()) != it.value()))
                esperadesNomenades << QStringLiteral("%1 %2").arg(it.key().first).arg(it.key().second);
        }
        QCOMPARE(caixesPerEtiqueta(db), esperades);
        QCOMPARE(nomenades, esperadesNomenades);
        // A fetch of every mark again, once the doubt is over, writes none of the named ones on the
        // gymnast holding their bib now, nor changes any other box.
        const QStringList caixes = caixesPerEtiqueta(db);
        acabarDubtes(db, competicio);
        prendre(db, competicio, enviades);
        QCOMPARE(caixesPerEtiqueta(db), caixes);
    }

    // The list moves to a new service (the laptop's address changed), which numbers its records from
    // 1 again: its record 1 with the same bib, apparatus, function and value as the old service's
    // record 1 (taken on the gymnast then holding the bib, or named during a doubt) may be a record of
    // its own, for the gymnast holding the bib in the list it was given (tag1), or the old record
    // itself (the same service under another address: the program cannot tell). It is stored on
    // neither gymnast, named once with its value, and noted under B as left out; the old note stays
    // as it was. A note an earlier version made (no service, the table without the column) is such a
    // note too: the table takes the column keeping every row.
    void serveiNouNumeraDeNou_data()
    {
        QTest::addColumn<bool>("dubte");         // the old service's record came while its bib was in doubt
        QTest::addColumn<bool>("versioAnterior");  // its note was made by an earlier version
        QTest::newRow("taken") << false << false;
        QTest::newRow("taken during a doubt") << true << false;
        QTest::newRow("taken, noted by an earlier version") << false << true;
        QTest::newRow("taken during a doubt, noted by an earlier version") << true << true;
    }
    void serveiNouNumeraDeNou()
    {
        QFETCH(bool, dubte);
        QFETCH(bool, versioAnterior);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("serveinou%1.mdb").arg(++n));
        store::Database db = competicioEtiquetada(fitxer);
        const QString competicio = QStringLiteral("78");
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        const QString urlB = network::urlServeiWeb(QStringLiteral("127.0.0.2"));
        // B's address as the setting may be typed again: the same service.
        const QString urlBAltre = network::urlServeiWeb(QStringLiteral("HTTPS://127.0.0.2:443/"));
        const auto exportar = [&](const QString &url) { exportarA(db, competicio, url); };
        const QString registre1 = QStringLiteral("1\t10\t1\tD2\t7.5\t0|");
        const QString set5 = common::ComprovarNota(QStringLiteral("7.5")).text;
        exportar(urlA);
        if (dubte) {
            // The re-export gives bib 10 to tag1: A's record 1 may be the earlier list's.
            intercanviar10i11(db);
            exportar(urlA);
            QCOMPARE(prendre(db, competicio, registre1, urlA), QStringList{QStringLiteral("10 1")});
        } else {
            QCOMPARE(prendre(db, competicio, registre1, urlA), QStringList());
            QCOMPARE(caixesPerEtiqueta(db).value(0), QStringLiteral("tag0/1 - %1").arg(set5));
            intercanviar10i11(db);
        }
        if (versioAnterior) {
            // The table as an earlier version made it, holding that note.
            db.execute(QStringLiteral("Alter table NotesMobilsPreses rename to Nova"));
            db.execute(store::creacionsAnteriorsPrograma().value(0));
            db.execute(QStringLiteral("Insert into NotesMobilsPreses select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita "
                                      "from Nova"));
            db.execute(QStringLiteral("Drop table Nova"));
            QVERIFY(!db.hasColumn(QStringLiteral("NotesMobilsPreses"), QStringLiteral("Servei")));
        }
        const QList<QVariantList> notes = db.rows(QStringLiteral("Select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita "
                                                                 "from NotesMobilsPreses"));
        QCOMPARE(notes.size(), 1);
        // The list goes to service B, whose whole passes end the doubts; B numbers from 1, and its
        // record 1 is for bib 10 as B's list shows it: tag1.
        exportar(urlB);
        acabarDubtes(db, competicio, urlB);
        QVERIFY(scoring::rutesMobilsEnDubte(db, competicio, urlB).isEmpty());
        const QStringList nomenades = prendre(db, competicio, registre1, urlBAltre);
        QCOMPARE(nomenades, QStringList{QStringLiteral("10 1")});
        QCOMPARE(caixesPerEtiqueta(db).value(2), QStringLiteral("tag1/1 - -"));
        QCOMPARE(caixesPerEtiqueta(db).value(0), QStringLiteral("tag0/1 - %1").arg(dubte ? QStringLiteral("-") : set5));
        const QString deA = versioAnterior ? QString() : scoring::serveiCanonic(urlA);
        QCOMPARE(db.rows(QStringLiteral("Select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita from NotesMobilsPreses "
                                        "where Servei = ?"),
                         {deA}),
                 notes);
        // Sent again by B, however its address is written, it is known as B's, left out and named
        // before; A's note stays A's.
        for (const QString &url : {urlB, urlBAltre}) {
            const scoring::RutaMobil ruta =
                scoring::rutaRegistreMobil(db, competicio, url, {1, 10, 1, QStringLiteral("D2"), QStringLiteral("7.5")}, true);
            QVERIFY(ruta.presa && ruta.dita && ruta.tipus == scoring::RutaMobil::Perduda);
            prendre(db, competicio, registre1, url);
            QCOMPARE(caixesPerEtiqueta(db).value(2), QStringLiteral("tag1/1 - -"));
            QCOMPARE(db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses")).toInt(), 2);
            QCOMPARE(db.scalar(QStringLiteral("Select Ruta from NotesMobilsPreses where Servei = ?"), {scoring::serveiCanonic(urlB)})
                         .toInt(),
                     0);
        }
    }

    // A file whose phones' routes and scorers' corrections were noted before the participant's key
    // (kept under the bib their participant held, moved with every bib change): the first use
    // gives each the key of the participant holding its bib, and from then on they stay hers
    // through a swap without moving.
    void taulesDAbansDeLaClau_data()
    {
        QTest::addColumn<bool>("registreAbans");  // a record is taken before the swap
        QTest::newRow("swap first") << false;
        QTest::newRow("a record first") << true;
    }
    void taulesDAbansDeLaClau()
    {
        QFETCH(bool, registreAbans);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("abansclau%1.mdb").arg(++n));
        store::Database db = competicioEtiquetada(fitxer);
        const QString competicio = QStringLiteral("82");
        taulesSenseClau(db, competicio);
        QCOMPARE(scoring::correccionsDesades(db, 11, 1), QStringList{QStringLiteral("D1")});
        if (registreAbans)
            QCOMPARE(prendre(db, competicio, QStringLiteral("1\t11\t2\tD1\t3.2\t0|")), QStringList());
        intercanviar10i11(db);
        QCOMPARE(prendre(db, competicio, QStringLiteral("1\t11\t2\tD1\t3.2\t0|2\t11\t1\tD1\t3.1\t0|")), QStringList());
        // tag1 holds bib 10 now.
        QCOMPARE(caixesPerEtiqueta(db).mid(0, 4), (QStringList{"tag0/1 - -", "tag0/2 - -", "tag1/1 03.100 -", "tag1/2 03.200 -"}));
        QCOMPARE(scoring::correccionsDesades(db, 10, 1), QStringList{QStringLiteral("D1")});
        QCOMPARE(scoring::correccionsDesades(db, 11, 1), QStringList());
        // The record names her by her key; none of them moved.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Correccions")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Correccions where Num = 11 and IdGim = (select IdGim from gim "
                                          "where Dorsal = 10)")).toInt(),
                 1);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from RutesMobils where Dorsal = 11 and IdGim = (select IdGim from gim "
                                          "where Dorsal = 10)")).toInt(),
                 2);
    }

    // A file of version 20 whose phones' routes (in force for bib 11 on both apparatus) and a scorer's
    // correction (bib 11, apparatus 1) were noted under the bib: the upgrade gives each the key of the
    // gymnast holding it then (tag1), so that whatever moves bibs first (a renumbering, a bib change
    // to a free bib) or a poll, the phones' marks for bib 11 and the correction stay hers.
    void versio20AmbRutes_data()
    {
        QTest::addColumn<QString>("primer");
        QTest::newRow("renumbering") << "renumerar";
        QTest::newRow("bib change to a free bib") << "canviarDorsal";
        QTest::newRow("poll") << "prendre";
    }
    void versio20AmbRutes()
    {
        QFETCH(QString, primer);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("versio20-%1.mdb").arg(++n));
        competicioEtiquetada(fitxer);
        const QString competicio = QStringLiteral("83");
        {
            store::Database db = store::Database::open(fitxer);
            taulesSenseClau(db, competicio);
            testsupport::tornarAVersio20(db);
        }
        QCOMPARE(store::ActualitzarVersioCompeticio(fitxer), store::VersioCompeticio);
        store::Database db = store::Database::open(fitxer);
        const auto dorsal = [&db](const char *tag) {
            return db.scalar(QStringLiteral("select Dorsal from gim where Institucio = ?"), {QString::fromLatin1(tag)}).toLongLong();
        };
        const QString d1 = QStringLiteral("1\t11\t1\tD1\t3.1\t0|");
        if (primer == QLatin1String("renumerar")) {
            competition_window::llista::renumerar(db, QStringLiteral("Institucio desc"));
            QCOMPARE(dorsal("tag1"), 12);
            QCOMPARE(dorsal("tag2"), 11);
        } else if (primer == QLatin1String("canviarDorsal")) {
            competition_window::llista::canviarDorsal(db, 11, 50);
            QCOMPARE(dorsal("tag1"), 50);
        } else {
            QCOMPARE(prendre(db, competicio, d1), QStringList());
            competition_window::llista::canviarDorsal(db, 11, 50);
        }
        QCOMPARE(prendre(db, competicio, d1 + QStringLiteral("2\t11\t2\tD1\t3.2\t0|")), QStringList());
        // Only tag1's boxes hold the marks for bib 11; the correction is hers.
        QStringList esperades;
        for (const char *tag : {"tag0", "tag1", "tag2", "tag3"})
            for (const int aparell : {1, 2})
                esperades << QStringLiteral("%1/%2 %3 -")
                                 .arg(QString::fromLatin1(tag))
                                 .arg(aparell)
                                 .arg(qstrcmp(tag, "tag1") == 0 ? common::ComprovarNota(QStringLiteral("3.%1").arg(aparell)).text
                                                                : QStringLiteral("-"));
        QCOMPARE(caixesPerEtiqueta(db), esperades);
        QCOMPARE(scoring::correccionsDesades(db, dorsal("tag1"), 1), QStringList{QStringLiteral("D1")});
        for (const char *tag : {"tag0", "tag2", "tag3"})
            QCOMPARE(scoring::correccionsDesades(db, dorsal(tag), 1), QStringList());
    }

    // A gymnast withdrawn and brought back on her own bib: while she is away her judges' marks are
    // named and written nowhere; back, a fetch of every mark writes them into her exercises, and a
    // new mark reaches her.
    void retornadaAlSeuDorsal()
    {
        const QString fitxer = env->path(QStringLiteral("retornada.mdb"));
        store::Database db = competicioEtiquetada(fitxer);
        const QString competicio = QStringLiteral("79");
        const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};
        const network::PeticioParticipants llista =
            network::construirPeticioParticipants(db, opcionsExportacio(competicio), 0, servei);
        scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, llista.exercicis));

        QVERIFY(competition_window::llista::donarDeBaixa(db, 11));
        QVERIFY(competition_window::llista::esborrar(db, {11}, true));
        const QString d1 = QStringLiteral("1\t11\t1\tD1\t3.5\t0|2\t10\t1\tD1\t2.5\t0|");
        QCOMPARE(prendre(db, competicio, d1), QStringList{QStringLiteral("11 1")});
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where D1 is not null")).toInt(), 1);

        QList<participants::llistes::Baixa> baixa;
        for (const participants::llistes::Baixa &b : participants::llistes::llegirBaixes(db))
            if (b.institucio == QLatin1String("tag1"))
                baixa << b;
        QCOMPARE(participants::llistes::reinsertar(db, baixa).afegits, QList<qint64>{11});
        testnetwork::collocarA(db, 11, {1, 2});
        db.execute(QStringLiteral("update Rot set Control = 0"));
        // Every mark again, and a new one.
        QCOMPARE(prendre(db, competicio, d1 + QStringLiteral("3\t11\t2\tD2\t4.5\t0|")), QStringList());
        QCOMPARE(caixesPerEtiqueta(db).mid(0, 4),
                 (QStringList{"tag0/1 02.500 -", "tag0/2 - -", "tag1/1 03.500 -", "tag1/2 - 04.500"}));
    }

    // A route's bib as the file holds it, whole: a route row damaged to a bib beyond 32 bits leads
    // to no exercise (never to the bib its low bits name), and neither does a damaged key.
    void rutaDeDorsalLlarg_data()
    {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<qint64>("valor");
        QTest::newRow("bib 2^32+10") << "Dorsal" << (qint64(1) << 32) + 10;
        QTest::newRow("bib -2^32+10") << "Dorsal" << -(qint64(1) << 32) + 10;
        QTest::newRow("bib 2^32+12") << "Dorsal" << (qint64(1) << 32) + 12;
        QTest::newRow("key 2^32+1") << "IdGim" << (qint64(1) << 32) + 1;
    }
    void rutaDeDorsalLlarg()
    {
        QFETCH(QString, columna);
        QFETCH(qint64, valor);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("llarg%1.mdb").arg(++n));
        store::Database db = competicioEtiquetada(fitxer);
        const QString competicio = QStringLiteral("80");
        const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};
        const network::PeticioParticipants llista =
            network::construirPeticioParticipants(db, opcionsExportacio(competicio), 0, servei);
        scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, llista.exercicis));
        // Bib 12's routes damaged; a route with a damaged bib has no key to go by.
        if (columna == QLatin1String("Dorsal") && db.hasColumn(QStringLiteral("RutesMobils"), QStringLiteral("IdGim")))
            db.execute(QStringLiteral("update RutesMobils set IdGim = null where Num = 12"));
        db.execute(QStringLiteral("update RutesMobils set [%1] = ? where Num = 12").arg(columna), {valor});
        const QStringList abans = caixesPerEtiqueta(db);
        prendre(db, competicio, QStringLiteral("1\t12\t1\tD1\t3.5\t0|2\t12\t2\tD1\t3.5\t0|"));
        QCOMPARE(caixesPerEtiqueta(db), abans);
    }

    // Two routes of one bib on different apparatus to different gymnasts (a list of apparatus 1,
    // then after a swap a list of apparatus 2 only): each record goes by its own apparatus's
    // route, and a record of an apparatus neither names cannot be told whose it is.
    void rutesDUnDorsalPerAparell()
    {
        const QString fitxer = env->path(QStringLiteral("peraparell.mdb"));
        store::Database db = competicioEtiquetada(fitxer);
        db.execute(QStringLiteral("update gim set Institucio = 'tag' || (Dorsal - 10)"));
        testnetwork::collocarA(db, 10, {1, 2, 3});
        testnetwork::collocarA(db, 11, {1, 2, 3});
        db.execute(QStringLiteral("update Rot set Control = 0"));
        const QString competicio = QStringLiteral("81");
        const auto exportar = [&](int aparell) {
            QVector<scoring::ExerciciExportat> e;
            for (const QVariantList &r : db.rows(
                     QStringLiteral("select Num, Nom, Categoria, (select IdGim from gim where Dorsal = Num) from Rot where "
                                    "Aparell = ? order by Num"),
                     {aparell}))
                e << scoring::ExerciciExportat{r.value(0).toLongLong(), aparell, r.value(1), r.value(2), r.value(3).toLongLong()};
            scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, e));
        };
        exportar(1);
        intercanviar10i11(db);
        exportar(2);
        // Bib 10: tag0 on apparatus 1 (now bib 11), tag1 on apparatus 2 (now bib 10).
        acabarDubtes(db, competicio);
        const QStringList nomenades = prendre(
            db, competicio, QStringLiteral("1\t10\t2\tD1\t2.2\t0|2\t10\t1\tD1\t1.1\t0|3\t10\t3\tD1\t3.3\t0|"));
        QCOMPARE(db.scalar(QStringLiteral("select D1 from Rot where Aparell = 1 and Num = (select Dorsal from gim where "
                                          "Institucio = 'tag0')")).toString(),
                 QStringLiteral("01.100"));
        QCOMPARE(db.scalar(QStringLiteral("select D1 from Rot where Aparell = 2 and Num = (select Dorsal from gim where "
                                          "Institucio = 'tag1')")).toString(),
                 QStringLiteral("02.200"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where D1 is not null")).toInt(), 2);
        QCOMPARE(nomenades, QStringList{QStringLiteral("10 3")});
    }


    // One service, reached by two addresses: the computer that exports and polls it types one, a
    // second computer polling the same file (or the same one after its setting was retyped) another.
    // The phones gave D1 on every exercise; bibs 10 and 11 are swapped and the list exported again;
    // the doubt ends by whole passes. Then the second address polls, and the service sends every
    // mark again (the first pass of a window, a pass after a failure): those records were all taken
    // already. No box may change: the old list's records of bibs 10 and 11 do not land on the
    // gymnasts now holding those bibs. Whether they are those records or new ones given for the
    // new holders (a new service, or one started afresh, numbering from 1) cannot be told: they
    // are named once with their values; the other bibs' go where they went, without a word.
    void mateixServeiDuesAdreces_data()
    {
        QTest::addColumn<QString>("exportada");
        QTest::addColumn<QString>("altra");
        QTest::newRow("case") << "LOCALHOST:9" << "localhost:9";
        QTest::newRow("trailing slash") << "localhost:9" << "localhost:9/";
        QTest::newRow("scheme written") << "localhost:9" << "https://localhost:9";
        QTest::newRow("default port") << "localhost:443" << "localhost";
        QTest::newRow("final dot") << "localhost.:9" << "localhost:9";
        QTest::newRow("http default port") << "http://localhost:80/" << "HTTP://localhost";
        QTest::newRow("host name vs IP") << "localhost:9" << "127.0.0.1:9";
        QTest::newRow("two names of one host") << "judges-laptop.local:9" << "192.168.1.20:9";
    }
    void mateixServeiDuesAdreces()
    {
        QFETCH(QString, exportada);
        QFETCH(QString, altra);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("serveisduesadreces%1.mdb").arg(++n));
        store::Database db = competicioEtiquetada(fitxer);
        const QString competicio = QStringLiteral("78");
        const QString urlA = network::urlServeiWeb(exportada);
        const QString urlAltra = network::urlServeiWeb(altra);
        const auto exportar = [&] { return exportarA(db, competicio, urlA); };
        const auto llista1 = exportar();
        int id = 0;
        const QString d1 = registres(llista1, 1, &id);
        QCOMPARE(prendreNomenant(db, competicio, d1, urlA), QStringList());
        const QStringList abans = caixesPerLlicencia(db);
        intercanviar10i11(db);
        exportar();
        QVERIFY(!scoring::rutesMobilsEnDubte(db, competicio, urlA).isEmpty());
        acabarDubtes(db, competicio, urlA);
        QVERIFY(scoring::rutesMobilsEnDubte(db, competicio, urlA).isEmpty());
        QCOMPARE(caixesPerLlicencia(db), abans);
        // The service sends every mark again, to the poll of the other address.
        QStringList esperades;
        for (auto it = llista1.cbegin(); it != llista1.cend(); ++it)
            if (it.key().first == 10 || it.key().first == 11)
                esperades << QStringLiteral("%1 %2 D1 %3").arg(it.key().first).arg(it.key().second).arg(marcaEtiqueta(it.value(), it.key().second, 1));
        QCOMPARE(prendreNomenant(db, competicio, d1, urlAltra), esperades);
        QCOMPARE(caixesPerLlicencia(db), abans);
        QCOMPARE(prendreNomenant(db, competicio, d1, urlAltra), QStringList());
        QCOMPARE(caixesPerLlicencia(db), abans);
    }

    // A file of an earlier version holds a taken mark without its service (record 1 of service A,
    // bib 10, D2 7.5, for tag0). The bibs are swapped and the list goes to a new service B, which
    // numbers from 1: its record 1 is bib 10, D2 7.5, given for tag1, or A's record 1 again (B may
    // be A under another address): it cannot be told, and is named with its value, stored on
    // neither gymnast, once.
    void notaDeVersioAnteriorIServeiNou()
    {
        auto [db, competicio, urlA, urlB] = dosServeis(env->path(QStringLiteral("serveisversioanterior.mdb")));
        const auto exportar = [&](const QString &url) { return exportarA(db, competicio, url); };
        const QString registre1 = QStringLiteral("1\t10\t1\tD2\t7.5\t0|");
        const QString set5 = common::ComprovarNota(QStringLiteral("7.5")).text;
        exportar(urlA);
        QCOMPARE(prendreNomenant(db, competicio, registre1, urlA), QStringList());
        // The table as the earlier version made it, holding that note.
        notesPresesSenseServei(db);
        intercanviar10i11(db);
        exportar(urlB);
        acabarDubtes(db, competicio, urlB);
        QVERIFY(scoring::rutesMobilsEnDubte(db, competicio, urlB).isEmpty());
        const auto d3 = [&db](const char *tag) { return caixaDeEtiqueta(db, QStringLiteral("D3"), QLatin1String(tag), 1); };
        QCOMPARE(prendreNomenant(db, competicio, registre1, urlB), QStringList{QStringLiteral("10 1 D2 7.5")});
        QCOMPARE(d3("tag1"), QString());
        QCOMPARE(d3("tag0"), set5);
        QCOMPARE(prendreNomenant(db, competicio, registre1, urlB), QStringList());
        QCOMPARE(d3("tag1"), QString());
    }

    // Service A took list 1 and its phones gave D1. Bibs 10 and 11 are swapped and list 2 goes to
    // service B (the setting changed); B's whole passes end the doubt. The setting goes back to A,
    // without exporting there: A's phones still hold list 1 (or A is B under another address, whose
    // phones hold list 2). Judge 2 gives D2 on every exercise of list 1 on A (A numbering on): the
    // bibs whose route did not change land on their gymnasts; those of bibs 10 and 11 cannot be told,
    // and are named once with their values, written on nobody. Once list 2 is exported to A, a bib
    // A's phones knew for another gymnast is in doubt there, and after the doubt A's marks reach the
    // gymnasts of list 2.
    void tornarAlServeiAntic()
    {
        auto [db, competicio, urlA, urlB] = dosServeis(env->path(QStringLiteral("serveistornar.mdb")));
        const auto llista1 = exportarA(db, competicio, urlA);
        int idA = 0;
        QCOMPARE(prendreNomenant(db, competicio, registres(llista1, 1, &idA), urlA), QStringList());
        intercanviar10i11(db);
        const auto llista2 = exportarA(db, competicio, urlB);
        acabarDubtes(db, competicio, urlB);
        QVERIFY(scoring::rutesMobilsEnDubte(db, competicio, urlB).isEmpty());
        // Back to A, whose phones hold list 1.
        const QString d2 = registres(llista1, 2, &idA);
        const QStringList nomenades = prendreNomenant(db, competicio, d2, urlA);
        QStringList esperades;
        for (auto it = llista1.cbegin(); it != llista1.cend(); ++it) {
            const QString marca = marcaEtiqueta(it.value(), it.key().second, 2);
            const bool canviat = it.key().first == 10 || it.key().first == 11;
            if (canviat)
                esperades << QStringLiteral("%1 %2 D2 %3").arg(it.key().first).arg(it.key().second).arg(marca);
            QCOMPARE(caixaDeEtiqueta(db, QStringLiteral("D3"), it.value(), it.key().second),
                     canviat ? QString() : common::ComprovarNota(marca).text);
        }
        QCOMPARE(nomenades, esperades);
        QCOMPARE(prendreNomenant(db, competicio, d2, urlA), QStringList());
        // List 2 exported to A: its changed bibs are in doubt for A's phones.
        exportarA(db, competicio, urlA);
        QCOMPARE(scoring::rutesMobilsEnDubte(db, competicio, urlA).size(), 4);
        acabarDubtes(db, competicio, urlA);
        QCOMPARE(prendreNomenant(db, competicio, registres(llista2, 2, &idA), urlA), QStringList());
        for (auto it = llista2.cbegin(); it != llista2.cend(); ++it)
            QCOMPARE(caixaDeEtiqueta(db, QStringLiteral("D3"), it.value(), it.key().second),
                     common::ComprovarNota(marcaEtiqueta(it.value(), it.key().second, 2)).text);
    }

    // The competition is deleted on service B (its "delete" button, the setting on B): the file
    // forgets B's taken marks and the list B was given, and keeps service A's. Back on A, which
    // keeps its competition and its records, bibs 10 and 11 are swapped and the list exported to A;
    // A's next fetch of every mark sends its old records again: none lands on another gymnast (those
    // of the swapped bibs are named once). Deleted on A too, A's own go.
    void esborrarAUnServeiNoOblidaElsAltres()
    {
        auto [db, competicio, urlA, urlB] = dosServeis(env->path(QStringLiteral("serveisesborrar.mdb")));
        const auto llista1 = exportarA(db, competicio, urlA);
        int id = 0;
        const QString d1 = registres(llista1, 1, &id);
        QCOMPARE(prendreNomenant(db, competicio, d1, urlA), QStringList());
        exportarA(db, competicio, urlB);
        QCOMPARE(prendreNomenant(db, competicio, QStringLiteral("1\t12\t2\tD2\t3.3\t0|"), urlB), QStringList());
        const QStringList abans = caixesPerLlicencia(db);
        scoring::oblidarRutesMobils(db, competicio, urlB);
        const QString preses = QStringLiteral("select count(*) from NotesMobilsPreses where Servei = ?");
        QCOMPARE(db.scalar(preses, {scoring::serveiCanonic(urlB)}).toInt(), 0);
        QCOMPARE(db.scalar(preses, {scoring::serveiCanonic(urlA)}).toInt(), llista1.size());
        intercanviar10i11(db);
        exportarA(db, competicio, urlA);
        prendreNomenant(db, competicio, d1, urlA);
        QCOMPARE(caixesPerLlicencia(db), abans);
        scoring::oblidarRutesMobils(db, competicio, urlA);
        QCOMPARE(db.scalar(preses, {scoring::serveiCanonic(urlA)}).toInt(), 0);
    }

    // The cap of records per bib and apparatus is counted per service: service A's 100 records of
    // bib 12 on apparatus 1 (a judge's corrections) leave room for service B's first record there, a
    // real mark given for tag2, which reaches her (a flood would be named by its bib and apparatus
    // only, never the value).
    void topallPerServei()
    {
        auto [db, competicio, urlA, urlB] = dosServeis(env->path(QStringLiteral("serveistopall.mdb")));
        const auto exportar = [&](const QString &url) { return exportarA(db, competicio, url); };
        exportar(urlA);
        QString text;
        for (int i = 1; i <= network::RegistresPerExercici; ++i)
            text += QStringLiteral("%1\t12\t1\tD1\t%2\t0|").arg(i).arg(QString::number(1 + i / 100.0, 'f', 2));
        QCOMPARE(prendreNomenant(db, competicio, text, urlA), QStringList());
        exportar(urlB);
        QVector<network::ResultatNota> r;
        const QStringList nomenades = prendreNomenant(db, competicio, QStringLiteral("1\t12\t1\tD2\t5.5\t0|"), urlB, &r);
        const QString d3 = db.scalar(QStringLiteral("select D3 from Rot where Aparell = 1 and Num = 12")).toString();
        QVERIFY2(d3 == common::ComprovarNota(QStringLiteral("5.5")).text || nomenades.contains(QStringLiteral("12 1 D2 5.5")),
                 qPrintable(QStringLiteral("D3 '%1', outcome %2 (7: Sobrera)").arg(d3).arg(int(r.value(0)))));
    }


    // A file of an earlier version (taken marks without their service) polled by two processes of
    // this program: one is killed inside the batch that made the table again with the service's
    // column (at its first or second write; or not at all), the other then polls the same service
    // (by another spelling of its address) and the service sends every mark. Every earlier note is
    // kept, the file is whole, and each mark lands on its gymnast once, each record noted once.
    void versioAnteriorDosProcessos_data()
    {
        QTest::addColumn<int>("mor");
        QTest::addColumn<QString>("altra");
        QTest::newRow("killed at the first write") << 1 << "https://127.0.0.1:9/";
        QTest::newRow("killed at the second write") << 2 << "127.0.0.1:9";
        QTest::newRow("killed at the ninth write") << 9 << "HTTPS://127.0.0.1:9";
        QTest::newRow("not killed") << 0 << "127.0.0.1:9";
    }
    void versioAnteriorDosProcessos()
    {
        QFETCH(int, mor);
        QFETCH(QString, altra);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("serveisversiodos%1.mdb").arg(++n));
        competicioEtiquetada(fitxer);
        const QString competicio = QStringLiteral("78");
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        QMap<QPair<int, int>, QString> llista;
        QString d1, d2;
        QList<QVariantList> notesVelles;
        {
            store::Database db = store::Database::open(fitxer);
            llista = exportarA(db, competicio, urlA);
            int id = 0;
            d1 = registres(llista, 1, &id);
            d2 = registres(llista, 2, &id);
            QCOMPARE(prendreNomenant(db, competicio, d1, urlA), QStringList());
            notesPresesSenseServei(db);
            notesVelles = db.rows(QStringLiteral("Select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita from "
                                                 "NotesMobilsPreses order by Id"));
            QCOMPARE(notesVelles.size(), llista.size());
        }
        // The other process: the service sends every mark, D1 (taken) and D2 (new).
        QProcess altre;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(VariablePasVell), QStringList{fitxer, urlA, QString(d1 + d2), QString::number(mor)}.join(QLatin1Char('\n')));
        altre.setProcessEnvironment(e);
        altre.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(altre.waitForFinished(120000));
        QCOMPARE(altre.exitStatus(), mor > 0 ? QProcess::CrashExit : QProcess::NormalExit);
        store::Database db = store::Database::open(fitxer);
        QVERIFY(db.integrityProblems().isEmpty());
        QCOMPARE(db.rows(QStringLiteral("Select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita from NotesMobilsPreses "
                                        "where Id <= ? order by Id"),
                         {llista.size()}),
                 notesVelles);
        // This process polls the same service, which sends every mark again.
        QCOMPARE(prendreNomenant(db, competicio, d1 + d2, network::urlServeiWeb(altra)), QStringList());
        for (auto it = llista.cbegin(); it != llista.cend(); ++it) {
            QCOMPARE(caixaDeEtiqueta(db, QStringLiteral("D1"), it.value(), it.key().second),
                     common::ComprovarNota(marcaEtiqueta(it.value(), it.key().second, 1)).text);
            QCOMPARE(caixaDeEtiqueta(db, QStringLiteral("D3"), it.value(), it.key().second),
                     common::ComprovarNota(marcaEtiqueta(it.value(), it.key().second, 2)).text);
        }
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from NotesMobilsPreses")).toInt(), 2 * llista.size());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from (select distinct Id, Num, Aparell, Funcio, Valor from NotesMobilsPreses)")).toInt(),
                 2 * llista.size());
    }


    // Two spellings of one address as the setting may hold them, each to the same service: one
    // canonical form (the taken marks and the doubts are found again under it).
    void serveiCanonicMateixaAdreca_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("IPv6 compressed") << "[::1]:9" << "[0:0:0:0:0:0:0:1]:9";
        QTest::newRow("IPv6 hex case") << "[FE80::AB]:9" << "[fe80::ab]:9";
        QTest::newRow("port with a leading zero") << "localhost:09" << "localhost:9";
        QTest::newRow("blanks around") << "  localhost:9  " << "localhost:9";
        QTest::newRow("two trailing slashes") << "localhost:9//" << "localhost:9";
        QTest::newRow("dot segment") << "localhost:9/." << "localhost:9";
        QTest::newRow("percent-encoded host") << "%6Cocalhost:9" << "localhost:9";
        QTest::newRow("user info") << "https://user@localhost:9" << "localhost:9";
        QTest::newRow("https default port, scheme upper") << "HTTPS://Localhost:443/" << "localhost";
        QTest::newRow("IDN host") << "XN--BCHER-KVA.example:9" << "b\u00fccher.example:9";
    }
    void serveiCanonicMateixaAdreca()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QCOMPARE(scoring::serveiCanonic(network::urlServeiWeb(a)), scoring::serveiCanonic(network::urlServeiWeb(b)));
    }


    // The service at the same address restarts empty and numbers its records from 1 again (the
    // program is told nothing of it). Its record 1 is bib 10, D1 1.1 under the new list, given for
    // tag1, like the old service's record 1 given for tag0: which of the two it is cannot be told
    // (a whole pass of the same service sends the old record again too), so it is named once with
    // its value and stored on neither gymnast; a record of another bib whose route did not change
    // goes where it went, without a word.
    void serveiReiniciatAMateixaAdreca()
    {
        auto [db, competicio, urlA, urlB] = dosServeis(env->path(QStringLiteral("serveisreiniciat.mdb")));
        const auto exportar = [&] { return exportarA(db, competicio, urlA); };
        exportar();
        const QString registre1 = QStringLiteral("1\t10\t1\tD1\t1.1\t0|");
        const QString registre12 = QStringLiteral("2\t12\t1\tD1\t3.1\t0|");
        QCOMPARE(prendreNomenant(db, competicio, registre1 + registre12, urlA), QStringList());
        intercanviar10i11(db);
        exportar();
        acabarDubtes(db, competicio, urlA);
        QVERIFY(scoring::rutesMobilsEnDubte(db, competicio, urlA).isEmpty());
        const auto d1 = [&db](const char *tag) { return caixaDeEtiqueta(db, QStringLiteral("D1"), QLatin1String(tag), 1); };
        QCOMPARE(prendreNomenant(db, competicio, registre1 + registre12, urlA), QStringList{QStringLiteral("10 1 D1 1.1")});
        QCOMPARE(d1("tag1"), QString());
        QCOMPARE(d1("tag0"), common::ComprovarNota(QStringLiteral("1.1")).text);
        QCOMPARE(d1("tag2"), common::ComprovarNota(QStringLiteral("3.1")).text);
        QCOMPARE(prendreNomenant(db, competicio, registre1 + registre12, urlA), QStringList());
        QCOMPARE(d1("tag1"), QString());
    }

    // A doubt in progress when the setting changes to a new service (control): B's passes cannot end
    // A's doubt, so its bibs' records are named with their values; once the list is exported to B,
    // B's whole passes end it and B's marks reach their gymnasts.
    void dubteQuanCanviaElServei()
    {
        auto [db, competicio, urlA, urlB] = dosServeis(env->path(QStringLiteral("serveisdubtecanvi.mdb")));
        const auto exportar = [&](const QString &url) { return exportarA(db, competicio, url); };
        exportar(urlA);
        intercanviar10i11(db);
        const auto llista2 = exportar(urlA);
        QVERIFY(!scoring::serveisDeDubtesAltres(db, competicio, urlB).isEmpty());
        QVERIFY(scoring::rutesMobilsEnDubte(db, competicio, urlB).isEmpty());
        // B's phones (list 2 is not there yet): a record of bib 10 is named with its value.
        QCOMPARE(prendreNomenant(db, competicio, QStringLiteral("1\t10\t1\tD1\t3.3\t0|"), urlB),
                 QStringList{QStringLiteral("10 1 D1 3.3")});
        exportar(urlB);
        QVERIFY(scoring::serveisDeDubtesAltres(db, competicio, urlB).isEmpty());
        acabarDubtes(db, competicio, urlB);
        int id = 1;
        QCOMPARE(prendreNomenant(db, competicio, registres(llista2, 1, &id), urlB), QStringList());
        for (auto it = llista2.cbegin(); it != llista2.cend(); ++it)
            QCOMPARE(caixaDeEtiqueta(db, QStringLiteral("D1"), it.value(), it.key().second),
                     common::ComprovarNota(marcaEtiqueta(it.value(), it.key().second, 1)).text);
    }

    // A phone's record taken (its note in NotesMobilsPreses) whose note the index of its bib and
    // apparatus lost since the file was opened, or whose entry there leads to another record's
    // note, comes again with
    // the fetch of every mark: the pass fails as the damaged file, writing no second note of it nor
    // touching the other record's note (nor taking the record for another's, named as lost).
    void notaPresaAmbLIndexMalmes_data()
    {
        QTest::addColumn<bool>("creuat");  // the two notes' entries lead to each other's rows; else the first's is lost
        QTest::newRow("an entry lost") << false;
        QTest::newRow("an entry leading to another note") << true;
    }
    void notaPresaAmbLIndexMalmes()
    {
        QFETCH(bool, creuat);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("notapresaindex%1.mdb").arg(++n));
        const QString competicio = QStringLiteral("78");
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        const QString registre1 = QStringLiteral("1\t10\t1\tD2\t7.5\t0|");
        QList<QVariantList> notes;
        QStringList caixes;
        {
            store::Database db = competicioEtiquetada(fitxer);
            exportarA(db, competicio, urlA);
            QCOMPARE(prendre(db, competicio, registre1 + QStringLiteral("2\t11\t1\tD2\t8.5\t0|"), urlA), QStringList());
            notes = db.rows(QStringLiteral("Select rowid, * from NotesMobilsPreses not indexed order by rowid"));
            QCOMPARE(notes.size(), 2);
            caixes = caixesPerEtiqueta(db);
        }
        // The index a record's notes are looked for through (by its bib and apparatus).
        const QString index = QStringLiteral("NotesMobilsPresesNum");
        if (creuat)
            testsupport::creuarEntradesIndex(fitxer, index, notes.at(0).value(0).toLongLong(), notes.at(1).value(0).toLongLong());
        else
            testsupport::treureEntradesIndex(fitxer, index, QStringLiteral("Id = 1"));
        store::Database db = store::Database::open(fitxer);
        int error = 0;
        try {
            QCOMPARE(prendre(db, competicio, registre1, urlA), QStringList());
        } catch (const store::StoreError &e) {
            error = e.number();
        }
        QCOMPARE(db.rows(QStringLiteral("Select rowid, * from NotesMobilsPreses not indexed order by rowid")), notes);
        QCOMPARE(caixesPerEtiqueta(db), caixes);
        QCOMPARE(error, int(store::jet::Damaged));
    }

    // A pass over a file whose index `index` of the notes was damaged after the file was opened (`damage`: its
    // entries of the notes `de` lost, or led to the note `a`): it goes as the same pass over the
    // sound file (a copy taken before) goes, every note and box as that one leaves them, or fails as
    // the damaged file (3049) leaving them as they were.
    void passaSobreIndexMalmes(const QString &fitxer, const QString &competicio, const QString &text, const QString &servei,
                               const QString &damage, const QString &de, const QString &a,
                               const QString &index = QStringLiteral("NotesMobilsPresesNum"))
    {
        const auto estat = [&](const QString &f, QVector<network::ResultatNota> *r, int *error) {
            store::Database db = store::Database::open(f);
            if (r) {
                try {
                    prendreNomenant(db, competicio, text, servei, r);
                } catch (const store::StoreError &e) {
                    *error = e.number();
                }
            }
            QStringList out;
            for (const QVariantList &n : db.rows(QStringLiteral("Select rowid, * from NotesMobilsPreses not indexed order by rowid"))) {
                QStringList camps;
                for (const QVariant &v : n)
                    camps << v.toString();
                out << camps.join(QLatin1Char('|'));
            }
            return out + caixesPerEtiqueta(db);
        };
        const QStringList abans = estat(fitxer, nullptr, nullptr);
        const QString sa = fitxer + QStringLiteral(".sa");
        QFile::remove(sa);
        QVERIFY(QFile::copy(fitxer, sa));
        QVector<network::ResultatNota> rSa, r;
        int errorSa = 0, error = 0;
        const QStringList despresSa = estat(sa, &rSa, &errorSa);
        QCOMPARE(errorSa, 0);
        if (damage == QLatin1String("lost"))
            testsupport::treureEntradesIndex(fitxer, index, de);
        else if (damage == QLatin1String("leads"))
            testsupport::desviarEntradesIndex(fitxer, index, de, a);
        const QStringList despres = estat(fitxer, &r, &error);
        if (error != 0) {
            QCOMPARE(error, int(store::jet::Damaged));
            QCOMPARE(despres, abans);
            return;
        }
        QCOMPARE(despres, despresSa);
        QCOMPARE(r, rSa);
    }

    // A record not taken yet goes by the route in force of its bib and apparatus, found through the
    // routes' index of bib and apparatus: after the export the bibs of tag0 and tag1 were swapped, so
    // bib 10's record is tag0's, who holds bib 11 now. That index losing the route's entry after the
    // file was opened, or leading it to another bib's route, never sends the record to the gymnast
    // holding bib 10 now, nor to another's: the pass goes as over the sound file, or fails as the
    // damaged file (3049).
    // (With the list then exported to service B, bib 10's route in force leads to tag1; service A
    // was last given the list where bib 10 is tag0, which A's phones may hold still: A's record of
    // bib 10 cannot be told. That list's route lost from the index never sends it by B's.)
    void rutaEnVigorAmbLIndexMalmes_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("llistaB");
        QTest::addColumn<QString>("de");
        const QString vigent = QStringLiteral("Num = 10 and Aparell = 1 and Vigent <> 0");
        QTest::newRow("sound") << QString() << false << vigent;
        QTest::newRow("route in force lost") << "lost" << false << vigent;
        QTest::newRow("route in force leads to another bib's") << "leads" << false << vigent;
        QTest::newRow("list to B, sound") << QString() << true << QString();
        QTest::newRow("list to B, A's last list lost") << "lost" << true << "Num = 10 and Aparell = 1 and Vigent = 0";
    }
    void rutaEnVigorAmbLIndexMalmes()
    {
        QFETCH(QString, damage);
        QFETCH(bool, llistaB);
        QFETCH(QString, de);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("rutaenvigorindex%1.mdb").arg(++n));
        const QString competicio = QStringLiteral("78");
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        const QString urlB = network::urlServeiWeb(QStringLiteral("10.0.0.7:9"));
        {
            store::Database db = competicioEtiquetada(fitxer);
            exportarA(db, competicio, urlA);
            intercanviar10i11(db);
            if (llistaB) {
                exportarA(db, competicio, urlB);
                acabarDubtes(db, competicio, urlB);
            }
        }
        passaSobreIndexMalmes(fitxer, competicio, QStringLiteral("1\t10\t1\tD1\t7.5\t0|"), urlA, damage, de,
                              QStringLiteral("Num = 12 and Aparell = 1 and Vigent <> 0"), QStringLiteral("RutesMobilsNum"));
        if (llistaB && damage.isEmpty()) {
            store::Database db = store::Database::open(fitxer);
            QCOMPARE(prendreNomenant(db, competicio, QStringLiteral("2\t10\t1\tD1\t7.6\t0|"), urlA),
                     QStringList{QStringLiteral("10 1 D1 7.6")});
        } else if (damage.isEmpty()) {
            store::Database db = store::Database::open(fitxer);
            prendreNomenant(db, competicio, QStringLiteral("1\t10\t1\tD1\t7.5\t0|"), urlA);
            QCOMPARE(caixaDeEtiqueta(db, QStringLiteral("D1"), QStringLiteral("tag0"), 1), common::ComprovarNota(QStringLiteral("7.5")).text);
        }
    }

    // The cap of records per bib and apparatus counts a service's notes through the index of the bib
    // and apparatus, and tells the records taken before by their keys read through it. That index
    // losing a note's entry after the file was opened, or leading it to another exercise's note,
    // never lets a record beyond the cap in (on the box) nor takes a record taken before for one
    // beyond it.
    void topallAmbLIndexMalmes_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("index");
        const QString num = QStringLiteral("NotesMobilsPresesNum");
        const QString clau = QStringLiteral("sqlite_autoindex_NotesMobilsPreses_1");
        QTest::newRow("sound") << QString() << num;
        QTest::newRow("an entry lost") << "lost" << num;
        QTest::newRow("an entry leading to another exercise's note") << "leads" << num;
        QTest::newRow("key index lost an entry") << "lost" << clau;
        QTest::newRow("key index leads an entry to another exercise's note") << "leads" << clau;
    }
    void topallAmbLIndexMalmes()
    {
        QFETCH(QString, damage);
        QFETCH(QString, index);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("topallindex%1.mdb").arg(++n));
        const QString competicio = QStringLiteral("78");
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        {
            store::Database db = competicioEtiquetada(fitxer);
            exportarA(db, competicio, urlA);
            QString text;
            for (int i = 1; i <= network::RegistresPerExercici; ++i)
                text += QStringLiteral("%1\t12\t1\tD1\t%2\t0|").arg(i).arg(QString::number(1 + i / 100.0, 'f', 2));
            text += QStringLiteral("1000\t13\t1\tD1\t4.4\t0|");
            QCOMPARE(prendreNomenant(db, competicio, text, urlA), QStringList());
        }
        // Record 50 sent again, and a record 101 beyond the cap: over the sound file the first is
        // taken as before, the second left out.
        passaSobreIndexMalmes(fitxer, competicio, QStringLiteral("50\t12\t1\tD1\t1.50\t0|101\t12\t1\tD1\t9.9\t0|"), urlA, damage,
                              QStringLiteral("Id = 50"), QStringLiteral("Id = 1000"), index);
        if (damage.isEmpty()) {
            store::Database db = store::Database::open(fitxer);
            QVector<network::ResultatNota> r;
            prendreNomenant(db, competicio, QStringLiteral("50\t12\t1\tD1\t1.50\t0|101\t12\t1\tD1\t9.9\t0|"), urlA, &r);
            QCOMPARE(r.size(), 2);
            QVERIFY(r.at(0) != network::ResultatNota::Sobrera);
            QCOMPARE(r.at(1), network::ResultatNota::Sobrera);
        }
    }

    // A record another service address took (its note under A) comes again from service B: the note
    // is found among the other addresses' through the index of the bib and apparatus. That index
    // losing the note's entry after the file was opened never takes the record for one never
    // taken (a second note under B).
    void notaDUnaAltraAdrecaAmbLIndexMalmes_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("sound") << QString();
        QTest::newRow("an entry lost") << "lost";
    }
    void notaDUnaAltraAdrecaAmbLIndexMalmes()
    {
        QFETCH(QString, damage);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("altraadrecaindex%1.mdb").arg(++n));
        const QString competicio = QStringLiteral("78");
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        const QString urlB = network::urlServeiWeb(QStringLiteral("10.0.0.7:9"));
        const QString registre1 = QStringLiteral("1\t10\t1\tD1\t7.5\t0|");
        {
            store::Database db = competicioEtiquetada(fitxer);
            exportarA(db, competicio, urlA);
            QCOMPARE(prendreNomenant(db, competicio, registre1, urlA), QStringList());
            QCOMPARE(db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses not indexed")).toInt(), 1);
        }
        passaSobreIndexMalmes(fitxer, competicio, registre1, urlB, damage, QStringLiteral("Id = 1"), QString());
        if (damage.isEmpty()) {
            store::Database db = store::Database::open(fitxer);
            QCOMPARE(db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses not indexed")).toInt(), 1);
        }
    }

    // The confirmation of an export finds, for each route it sent, the routes in force of its bib and
    // apparatus (and of the bib's other apparatus, and the list a service was last given) through
    // the index of the bib and apparatus. That index losing a route's entry after the file was
    // opened, or leading it to another bib's route, never leaves two routes in force for one bib
    // and apparatus, a doubt unnoted, or another bib's route changed: the confirmation goes as over
    // the sound file (a copy taken before), or fails as the damaged file (3049) changing nothing.
    void confirmacioAmbLIndexMalmes_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("de");
        QTest::newRow("sound") << QString() << QString();
        QTest::newRow("route in force lost") << "lost" << "Num = 10 and Aparell = 1 and Vigent <> 0";
        QTest::newRow("export's route lost") << "lost" << "Num = 10 and Aparell = 1 and Exportacio is not null";
        QTest::newRow("route of an unchanged bib lost") << "lost" << "Num = 12 and Aparell = 1 and Vigent <> 0";
        QTest::newRow("route in force leads to another bib's") << "leads" << "Num = 10 and Aparell = 1 and Vigent <> 0";
        QTest::newRow("export's route leads to another bib's") << "leads" << "Num = 10 and Aparell = 1 and Exportacio is not null";
        QTest::newRow("routes in force of two bibs crossed") << "crossed" << "Num in (10, 11) and Aparell = 1 and Vigent <> 0";
        // The route a record was taken by is kept while a note names it, found through the notes'
        // index of their routes.
        QTest::newRow("taken record's note lost from its route's index") << "note lost" << "Id = 1";
    }
    void confirmacioAmbLIndexMalmes()
    {
        QFETCH(QString, damage);
        QFETCH(QString, de);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("confirmacioindex%1.mdb").arg(++n));
        const QString competicio = QStringLiteral("78");
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        QString marca;
        {
            store::Database db = competicioEtiquetada(fitxer);
            exportarA(db, competicio, urlA);
            QCOMPARE(prendreNomenant(db, competicio, QStringLiteral("1\t10\t1\tD1\t7.5\t0|"), urlA), QStringList());
            intercanviar10i11(db);
            // The export is read and its routes noted; its answer comes after the damage.
            const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};
            const network::PeticioParticipants p = network::construirPeticioParticipants(db, opcionsExportacio(competicio), 0, servei);
            marca = scoring::prepararRutesExportades(db, competicio, p.exercicis);
        }
        const auto rutes = [&](const QString &f, bool confirmar, int *error) {
            store::Database db = store::Database::open(f);
            if (confirmar) {
                try {
                    scoring::confirmarRutesExportades(db, competicio, marca, urlA);
                } catch (const store::StoreError &e) {
                    *error = e.number();
                }
            }
            QStringList out;
            for (const QVariantList &r : db.rows(QStringLiteral("Select * from RutesMobils not indexed order by Id"))) {
                QStringList camps;
                for (const QVariant &v : r)
                    camps << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                out << camps.join(QLatin1Char('|'));
            }
            return out;
        };
        const QStringList abans = rutes(fitxer, false, nullptr);
        const QString sa = fitxer + QStringLiteral(".sa");
        QFile::remove(sa);
        QVERIFY(QFile::copy(fitxer, sa));
        int errorSa = 0, error = 0;
        const QStringList despresSa = rutes(sa, true, &errorSa);
        QCOMPARE(errorSa, 0);
        QVERIFY(despresSa != abans);
        if (damage == QLatin1String("crossed")) {
            QList<qint64> ids;
            {
                store::Database db = store::Database::open(fitxer);
                for (const QVariantList &r : db.rows(QStringLiteral("Select Id from RutesMobils where ") + de))
                    ids << r.value(0).toLongLong();
            }
            QCOMPARE(ids.size(), 2);
            testsupport::creuarEntradesIndex(fitxer, QStringLiteral("RutesMobilsNum"), ids.at(0), ids.at(1));
        } else if (damage == QLatin1String("note lost")) {
            testsupport::treureEntradesIndex(fitxer, QStringLiteral("NotesMobilsPresesRuta"), de);
        } else if (damage == QLatin1String("lost")) {
            testsupport::treureEntradesIndex(fitxer, QStringLiteral("RutesMobilsNum"), de);
        } else if (damage == QLatin1String("leads")) {
            QString a = de;
            testsupport::desviarEntradesIndex(fitxer, QStringLiteral("RutesMobilsNum"), de, a.replace(QStringLiteral("Num = 10"), QStringLiteral("Num = 11")));
        }
        const QStringList despres = rutes(fitxer, true, &error);
        if (error != 0) {
            QCOMPARE(error, int(store::jet::Damaged));
            QCOMPARE(despres, abans);
            return;
        }
        QCOMPARE(despres, despresSa);
    }
};

TORVEL_TEST_CLASS(TstRutesMobils)
#include "tst_rutesmobils.moc"
