// Every pass that reads participants (or results) and writes values derived from them, while another
// computer commits at each point the pass lets it in: before every statement the pass runs (the
// store's statement hook), the other computer swaps two participants' bibs, or takes one out and
// enters a newcomer on her freed bib (row id), and commits; where the pass holds the write lock the
// other computer is refused at once and commits right after the pass. Whatever the point, the file
// ends as the pass and the other computer's change give in one order or the other, compared row by
// row by the participant's key (gim.IdGim) over every column of the tables the pass writes: no
// participant ever gets another's values. The passes over the registry (automatic categories, a
// participant form's category, the language switch's rows) and over a competition's roster of
// computers stand another computer in the same way, on rows whose ids or keys they read.
#include <QtTest>

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <sqlite3.h>

#include "common/paths.h"
#include "competition_window/llista.h"
#include "participants/placament.h"
#include "passage_order/control.h"
#include "passage_order/graella.h"
#include "passage_order/ordrepas.h"
#include "passage_order/horari.h"
#include "passage_order/renumerar.h"
#include "network/usuaris.h"
#include "participants/jutges.h"
#include "registry/aparells.h"
#include "registry/edats.h"
#include "scoring/ranquired.h"
#include "scoring/rutesmobils.h"
#include "shell/idioma.h"
#include "store/upgrade.h"
#include "queries/control.h"
#include "queries/millors.h"
#include "ranking/classificacio.h"
#include "ranking/opcions.h"
#include "ranking/qualificacio.h"
#include "ranking/verificacio.h"
#include "ranking_windows/opcions.h"
#include "registry/registre.h"
#include "store/clauparticipants.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "teams/equips.h"

namespace {

using Lectura = QList<QList<QVariantList>>;
using Fer = std::function<void(store::Database &)>;

// What the other computer commits, in one transaction.
struct Accio {
    // Shown in failure messages. Only the pointer is kept, so it has to be a string literal or
    // something else that outlives the whole run.
    const char *nom;
    // Must commit before it returns. While a pass holds the file it may throw a StoreError, and
    // correr then runs it a second time after the pass, so it has to work from a fresh start both
    // times.
    Fer fer;
};

// One pass: the file it starts from, the pass (which calls armar() where its own work begins, after
// what a window loaded before it), the readings that show what it wrote, the other computer's
// changes.
struct Pas {
    // Also a bare pointer, used in the warnings and in the failure message of correr. It need not
    // match the name of the test's data row.
    const char *nom;
    // The prepared file the pass starts from. It is copied for every run and is not opened itself.
    QString fitxer;
    // Has to call armar once its loading is done. Statements before that call are not counted and
    // are not points where the other computer comes in; a pass that does not call it counts zero
    // statements and fails in correr.
    std::function<void(store::Database &, const std::function<void()> &armar)> executar;
    // Select statements run after the pass. The first column should identify the row, since
    // diferencia prints it as the row's key.
    QStringList lectures;
    // Each change is tried on its own, at every statement of the pass, so the runs grow with the
    // number of changes times the number of statements.
    QList<Accio> accions;
};

// Makes null and the empty string differ in the comparison: null becomes "<null>", '' stays ''.
// The rest is compared as text, so the variant's type has no part in it.
QString text(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// A fixed order for rows by the text of their columns. "10" comes before "9" here, which does no
// harm: both readings only have to be sorted in the same way.
bool abans(const QVariantList &a, const QVariantList &b)
{
    for (int i = 0; i < qMin(a.size(), b.size()); ++i) {
        const QString x = text(a[i]), y = text(b[i]);
        // The first column that differs decides; later ones count only when all the earlier ones
        // are equal.
        if (x != y)
            return x < y;
    }
    // With equal leading columns the shorter row goes first, which keeps this a strict order as
    // std::sort requires.
    return a.size() < b.size();
}

// Gives one list of rows per select, in the order of lectures, so that two readings can be
// compared with a plain ==.
Lectura llegir(store::Database &db, const QStringList &lectures)
{
    Lectura out;
    for (const QString &sql : lectures) {
        QList<QVariantList> files = db.rows(sql);
        for (QVariantList &f : files)
            for (QVariant &v : f)
                v = text(v);
        // Sorted only after every value has become text. Without this, a pass that wrote the same
        // rows in another physical order would count as a difference.
        std::sort(files.begin(), files.end(), abans);
        out << files;
    }
    return out;
}

// Finds the first difference for the failure message; a is what was read and b what was expected.
// Returns an empty string when the two agree.
QString diferencia(const Lectura &a, const Lectura &b)
{
    for (int t = 0; t < qMin(a.size(), b.size()); ++t)
        for (int i = 0; i < qMax(a[t].size(), b[t].size()); ++i)
            if (a[t].value(i) != b[t].value(i)) {
                // QList::value gives an empty row past the end, so a row present on one side alone
                // shows up as columns with blank values instead of reading out of range. If the
                // missing row is on the side of a, the key printed is blank too.
                const QVariantList x = a[t].value(i), y = b[t].value(i);
                QStringList canvis;
                for (int c = 0; c < qMax(x.size(), y.size()); ++c)
                    if (x.value(c) != y.value(c))
                        canvis << QStringLiteral("column %1: %2, expected %3").arg(c).arg(x.value(c).toString(), y.value(c).toString());
                // Stops at the first row that differs. As rows are compared by their sorted
                // position, one missing or extra row shifts those after it, and the rows that
                // follow would only repeat the same news.
                return QStringLiteral("reading %1, row of key %2: %3").arg(t).arg(x.value(0).toString(), canvis.join(QStringLiteral("; ")));
            }
    return QString();
}

// The participants and their exercises, joined by bib to the key of the participant holding it.
const QStringList LecturesGim{QStringLiteral("select IdGim as Clau, gim.* from gim")};
// The left join keeps an exercise whose bib no participant holds, with a null key, so an exercise
// left behind by a pass is seen as well. The key comes through the bib, so an exercise renumbered
// to the wrong participant shows as a changed row.
const QStringList LecturesRot{QStringLiteral("select IdGim as Clau, gim.* from gim"),
                              QStringLiteral("select g.IdGim, r.* from Rot r left join gim g on g.Dorsal = r.Num")};

// The other computer: two participants of different clubs swap bibs (gim and the order of passage).
Accio intercanvi()
{
    return {"bib swap", [](store::Database &db) { testsupport::intercanviarDorsals(db, 10, 12); }};
}

// The other computer takes a participant out and enters a newcomer on her bib: another club and
// category, better marks, two exercises.
Accio nouVingut()
{
    return {"newcomer on a freed bib", [](store::Database &db) {
                // One transaction for the removal and the entry, so a pass sees either the old
                // holder of bib 11 or the newcomer, and at no point a free bib.
                store::Transaction tx(db);
                db.execute(QStringLiteral("delete from Rot where Num = 11"));
                db.execute(QStringLiteral("delete from gim where Dorsal = 11"));
                // No IdGim is given: the newcomer is another participant on the same bib, and a
                // pass that kept values under bib 11 would write them to her. Her total is the sum
                // of her two marks, 19.950 + 19.900 = 39.850.
                db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Licencia, Categoria, Club, Fed, Grup, Conjunt, NoEquip, "
                                          "Corda, Aro, Total) values (11, 'NOVA, Ona', 999, 'Categoria 1', 'Club 2', 'FED', '(Cap)', "
                                          "false, false, '19.950', '19.900', ' 39.850')"));
                // The loop's number serves as apparatus and rotation, and 90 + a as order of
                // passage, giving 91 and 92. The exercise totals repeat the marks of her row in
                // gim: 19.950 on apparatus 1 (Corda) and 19.900 on 2 (Aro).
                for (int a : {1, 2})
                    db.execute(QStringLiteral("insert into Rot (Num, Aparell, Nom, Club, Categoria, Grup, Conjunt, Subdivisio, Rotacio, "
                                              "OrdrePas, TOTAL, TOTALE, TOTALD, E1, E2, Control, NoPuntuar) values (11, ?, 'NOVA, Ona', "
                                              "'Club 2', 'Categoria 1', '(Cap)', false, 1, ?, ?, ?, '09.000', '10.950', '09.000', "
                                              "'09.000', 1, false)"),
                               {a, a, 90 + a, a == 1 ? QStringLiteral("19.950") : QStringLiteral("19.900")});
                tx.commit();
            }};
}

// The results of a query being built (its Notes), whose row ids are places too: a result taken out
// and another entered on its row id; two results changing row ids.
Accio resultatNou()
{
    return {"result entered on a freed row id", [](store::Database &db) {
                store::Transaction tx(db);
                // The insert that follows names row id 3 itself, so the new result lands on the
                // freed place whatever other rows the table has.
                db.execute(QStringLiteral("delete from Notes where rowid = 3"));
                db.execute(QStringLiteral("insert into Notes (rowid, cognoms, Licencia, Id_Compe, Club, Categoria, Corda, Aro, Total) "
                                          "values (3, 'NOVA', 7, 9, 'C', 'A', '10.000', '10.000', ' 20.000')"));
                tx.commit();
            }};
}
Accio resultatsIntercanviats()
{
    return {"row id swap", [](store::Database &db) {
                store::Transaction tx(db);
                // Row ids are unique, so the swap goes by way of the unused -1: row 1 moves to -1,
                // row 4 to 1, then -1 to 4. The results keep their contents and change only the id
                // by which a pass might have remembered them.
                for (const auto &[de, a] : {std::pair{1, -1}, std::pair{4, 1}, std::pair{-1, 4}})
                    db.execute(QStringLiteral("update Notes set rowid = ? where rowid = ?"), {a, de});
                tx.commit();
            }};
}

// Starts from the options stored in the file and fixes those that the team passes depend on. Most
// passes call it after armar, so whatever it reads from the file is also a point where the other
// computer can come in.
teams::Opcions opcionsEquips(store::Database &db)
{
    teams::Opcions o = teams::llegirOpcions(db);
    o.numNt = 2;
    o.desempat = true;
    o.limitar = true;
    o.numNotesEquips = 3;
    o.qualificacio = true;
    o.qEquip = 1;
    return o;
}

common::FiltreSeleccio seleccioEquips()
{
    return common::FiltreSeleccio::base().withCondition(teams::condicioEquips(false));
}

// An action of the other computer: statements run in one transaction.
Accio sentencies(const char *nom, const QStringList &sql)
{
    // The list is captured by value because the action runs long after this call has returned. The
    // name is passed on as a pointer, so callers give literals.
    return {nom, [sql](store::Database &db) {
                store::Transaction tx(db);
                for (const QString &s : sql)
                    db.execute(s);
                tx.commit();
            }};
}

// The mark columns of the exercises (D1..D4, A1..A4, E1..E6 as the file has them).
QStringList columnesNota(store::Database &db)
{
    // Anchored at both ends: E1 matches, while TOTALE or a longer name such as E10 does not.
    static const QRegularExpression re(QStringLiteral("^[DAE][1-6]$"));
    QStringList out;
    for (const QString &c : db.columnNames(QStringLiteral("Rot")))
        if (re.match(c).hasMatch())
            out << c;
    return out;
}

// One kind of participant re-ranked at once, over the whole competition.
void reranquejar(store::Database &db, scoring::MemoriaRanquing *m)
{
    const bool ocult[6] = {};
    scoring::CrearRanquiMantenRed(db, {QVariant(), false}, ocult, false, false, m);
}

// The judge the panel showed with that code.
participants::jutges::Jutge jutgeMostrat(store::Database &db, const QString &codi)
{
    for (const participants::jutges::Jutge &j : participants::jutges::llegir(db))
        if (j.numJut == codi)
            return j;
    // An unknown code gives an empty judge instead of an error, so the codes used below have to
    // exist in the panel that initTestCase adds.
    return {};
}

// The phones' routes of bibs 10 to 13 on the first apparatus, to the participants holding them.
void exportarRutes(store::Database &db, bool girades)
{
    QVector<scoring::ExerciciExportat> e;
    for (int d : {10, 11, 12, 13}) {
        // With girades the first two bibs are crossed: 21 - 10 = 11 and 21 - 11 = 10, while 12 and
        // 13 keep their own. Exporting once straight and once crossed gives the routes of bibs 10
        // and 11 two different participants.
        const int de = girades && d < 12 ? 21 - d : d;
        // The route is of bib d, but the key is that of the participant holding bib de; in a
        // straight export the two are the same.
        e << scoring::ExerciciExportat{d, 1, {}, {}, db.scalar(QStringLiteral("select IdGim from gim where Dorsal = ?"), {de}).toLongLong()};
    }
    scoring::confirmarRutesExportades(db, QStringLiteral("90"), scoring::prepararRutesExportades(db, QStringLiteral("90"), e));
}

}  // namespace

// The files are prepared once in initTestCase, and each run then works on its own copy, so the
// runs do not affect one another and k counts the same statements each time. The two data-driven
// tests only choose a pass; correr does the measuring and the comparing.
class TstPassRace : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    // Paths of the prepared files: a competition, a query being built, the registry and a
    // competition's roster of computers. They are set in initTestCase and from then on only
    // copied.
    QString competicio;
    QString consulta;
    QString registre;
    QString roster;
    // Numbers the copies, so two connections in one run, or a pass that asks for a further file,
    // do not get the same path.
    int copies = 0;

    // Gives a fresh copy under a new name: the third copy of roster.mdb.usuaris becomes
    // race3.mdb.usuaris, from which the competition's path can still be cut.
    QString copia(const QString &font)
    {
        // The copy keeps the file's suffixes (a roster's name is its competition's and ".usuaris").
        const QString path = env->path(QStringLiteral("race%1.%2").arg(++copies).arg(QFileInfo(font).completeSuffix()));
        // QFile::copy does not overwrite, so a file left under that name has to go first.
        QFile::remove(path);
        if (!QFile::copy(font, path))
            qFatal("cannot copy the race's file");
        // The copy takes over the permissions of its source, and a shipped file may be read-only.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        return path;
    }

    // Runs the pass; a pass that fails says so (a failure is a result like another, the same in
    // every run of one order).
    static QString executar(const Pas &p, store::Database &db, const std::function<void()> &armar)
    {
        // An exception must not leave correr half way: the file still has to be read and compared
        // after a pass that failed. The text is returned so that callers can report it.
        try {
            p.executar(db, armar);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    // The pass and the other computer's change one after the other, on a copy of the file.
    Lectura serie(const Pas &p, const Accio &a, bool accioAbans)
    {
        store::Database db = store::Database::open(copia(p.fitxer));
        // The earlier change is made inside armar and not before the pass starts. It so falls
        // after what the window loaded, and the pass works with values that are already old, as in
        // the interleaved runs.
        const QString error = executar(p, db, [&] {
            if (accioAbans)
                a.fer(db);
        });
        // Only a warning: a pass may fail in one of the orders, and what it leaves in the file is
        // then the expected result.
        if (!error.isEmpty())
            qWarning("%s: %s", p.nom, qPrintable(error));
        if (!accioAbans)
            a.fer(db);
        return llegir(db, p.lectures);
    }

    // The statements the pass runs on a clean copy.
    int punts(const Pas &p)
    {
        store::Database db = store::Database::open(copia(p.fitxer));
        int n = 0;
        bool armat = false;
        store::sentenciaHook() = [&](store::Database &d) {
            // Compared by path, as a pass may open a connection of its own to the file. Statements
            // on other files are not counted.
            if (armat && d.path() == db.path())
                ++n;
        };
        // The hook is global and refers to locals of this function, so it must be cleared on every
        // way out. Being declared after db, the guard runs before db is closed.
        const auto fi = qScopeGuard([] { store::sentenciaHook() = nullptr; });
        const QString error = executar(p, db, [&] { armat = true; });
        if (!error.isEmpty())
            qWarning("%s: %s", p.nom, qPrintable(error));
        return n;
    }

    // Tries every change at every statement of the pass. QVERIFY2 only returns from this function,
    // so the tests call it as their last step.
    void correr(const Pas &p)
    {
        const int n = punts(p);
        // Zero means that the pass did not arm or ran no statement on the file; without this check
        // the loop would run once and prove nothing.
        QVERIFY2(n > 0, p.nom);
        for (const Accio &a : p.accions) {
            // Both orders are worked out once per change, each on its own copy, and serve for all
            // the points that follow.
            const Lectura primer = serie(p, a, true), despres = serie(p, a, false);
            // k counts from 0, so a pass of n statements has the points 0 to n - 1. The last
            // round, k = n, reaches no statement, and the change comes after the pass.
            for (int k = 0; k <= n; ++k) {
                store::Database db = store::Database::open(copia(p.fitxer));
                store::Database altre = store::Database::open(db.path());
                // The change runs inside the pass's own hook, on the same thread, so the pass
                // cannot let go of the file meanwhile. Any waiting time would be spent in full
                // before the same refusal.
                sqlite3_busy_timeout(altre.handle(), 0);
                bool armat = false, fet = false;
                // Counts the statements that could let the change in, in the same way as punts
                // does.
                int i = 0;
                // Any connection of the pass to the file (a pass may open its own) lets the other
                // computer in.
                store::sentenciaHook() = [&](store::Database &d) {
                    // The order of the tests matters: i++ stands last, so only statements that
                    // pass the others are counted. The test for altre keeps the change's own
                    // statements from entering here again. Once i has gone past k it does not
                    // match again, so a refused change is not retried during the pass.
                    if (!armat || fet || &d == &altre || d.path() != db.path() || i++ != k)
                        return;
                    try {
                        a.fer(altre);
                        // Set only once the change has gone through; a refusal leaves it false,
                        // and the change is made after the pass.
                        fet = true;
                    } catch (const store::StoreError &) {
                        // The pass holds the file: the change waits for it.
                    }
                };
                {
                    // The inner block ends the hook before the late change and the final reading,
                    // which must run without being intercepted.
                    const auto fi = qScopeGuard([] { store::sentenciaHook() = nullptr; });
                    // The error text is not looked at. A pass that fails is judged by what it
                    // leaves in the file, like the others.
                    executar(p, db, [&] { armat = true; });
                }
                // Reached in two cases: the pass held the file at statement k, or k was n and no
                // statement matched.
                if (!fet)
                    a.fer(altre);
                const Lectura r = llegir(db, p.lectures);
                // A change that got in must give the result of the change made first, even when it
                // came late in the pass: values read before it may not be written after it. A
                // change that had to wait must give the result of the pass made first. The order
                // is known, so matching the other one is a failure.
                const Lectura &esperat = fet ? primer : despres;
                QVERIFY2(r == esperat, qPrintable(QStringLiteral("%1, %2 before statement %3 of %4 (%5): %6")
                                                      .arg(QLatin1String(p.nom), QLatin1String(a.nom))
                                                      .arg(k)
                                                      .arg(n)
                                                      .arg(fet ? QStringLiteral("committed then") : QStringLiteral("after the pass"),
                                                           diferencia(r, esperat))));
            }
        }
    }

    // A pass over the registry, and the other computer's changes to it.
    Pas pasRegistre(const char *nom, const Fer &fer, const QStringList &lectures, const QList<Accio> &accions)
    {
        // fer is captured by value, as the Pas outlives this call. The pass has nothing loaded
        // beforehand, so it arms at once and every statement of its own is a point.
        return {nom, registre,
                [fer](store::Database &db, const std::function<void()> &armar) {
                    armar();
                    fer(db);
                },
                lectures, accions};
    }

    // A pass over the competition; preparar, when given, is what ran before it (the values it works on).
    Pas pas(const char *nom, const Fer &fer, const QStringList &lectures = LecturesGim, const Fer &preparar = {})
    {
        return {nom, competicio,
                [fer, preparar](store::Database &db, const std::function<void()> &armar) {
                    // Runs on each new copy before arming, so it is neither counted nor
                    // interrupted, and the change comes after it in both orders.
                    if (preparar)
                        preparar(db);
                    armar();
                    fer(db);
                },
                lectures, {intercanvi(), nouVingut()}};
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        competicio = env->path(QStringLiteral("base.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 8;
        spec.categories = 2;
        spec.clubs = 2;
        spec.apparatusPerIndividual = 2;
        // The counts are small on purpose of the loops: each pass runs again for every statement
        // and every change. The bibs named in this file, 10 to 15, belong to these participants.
        spec.apostrophes = false;
        testsupport::buildCompetition(competicio, spec);
        store::Database db = store::Database::open(competicio);
        db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen) values ('PEN1', 'Club 1', '00.500')"));
        // The judges' passes look up the codes E-1, E-2 and E-4 in this panel.
        testsupport::addJudgesPanel(db);

        // The registry: its records keyed, a rule of automatic categories and gymnasts under it, the
        // category a participant form makes.
        registre = copia(common::Paths::shippedFolder() + QStringLiteral("/RG/General.mdb"));
        {
            store::Database g = store::Database::open(registre);
            store::garantirClausRegistre(g);
            // Juniors are 13 to 15 and go on to Senior; the next rule takes 16 to 99 and names no
            // further category.
            g.execute(QStringLiteral("insert into CategoriaAuto (Categoria1, de, a, Categoria2, Rit) values ('Junior', 13, 15, 'Senior', -1)"));
            g.execute(QStringLiteral("insert into CategoriaAuto (Categoria1, de, a, Categoria2, Rit) values ('Senior', 16, 99, '', -1)"));
            g.execute(QStringLiteral("insert into Categoria (Categoria, Rit) values ('Infantil', -1)"));
            // Against the date the pass is given, 16 December 2026, these are 14, 16, 26 and 25
            // years old. The first Junior is within 13 to 15, the other two are past it, and the
            // Senior is within her own range, so there are rows to change and rows to leave alone.
            const struct {
                int licencia;
                const char *nom, *categoria;
                QDate naix;
            } gimnastes[] = {{9001, "A", "Junior", QDate(2012, 3, 1)}, {9002, "B", "Junior", QDate(2010, 5, 1)},
                             {9003, "C", "Junior", QDate(2000, 1, 1)}, {9004, "D", "Senior", QDate(2001, 1, 1)}};
            for (const auto &x : gimnastes)
                g.execute(QStringLiteral("insert into Gimnasta (licencia, Gimnasta, Categoria, Dataneix, Rit) values (?, ?, ?, ?, -1)"),
                          {x.licencia, QLatin1String(x.nom), QLatin1String(x.categoria), x.naix});
        }

        // A competition's roster: a computer seen now, one not seen for two days; a process seen now,
        // one not seen for two days.
        roster = env->path(QStringLiteral("roster.mdb.usuaris"));
        // A roster left under this name would add its own computers to the two noted next.
        QFile::remove(roster);
        // The function takes the competition's path: ".usuaris" has 8 characters, so chopping them
        // leaves roster.mdb.
        network::anotarPresencia(roster.chopped(8), QStringLiteral("PC1"), QStringLiteral("u1"));
        network::anotarPresencia(roster.chopped(8), QStringLiteral("PC2"), QStringLiteral("u2"));
        {
            store::Database r = store::Database::open(roster);
            // Replaces the times just noted, which came from the clock, with fixed ones, so the
            // ages of the entries are the same on any day the test runs.
            r.execute(QStringLiteral("update Usuaris set Roster = 'R1', Vist = case Ordinador when 'PC1' then "
                                     "'2026-12-16T08:00:00.000Z' else '2026-12-14T08:00:00.000Z' end"));
            // The process px belongs to the computer last seen two days earlier, and py to a
            // computer, PC4, that has no row among those noted above.
            r.execute(QStringLiteral("insert into Processos (Proces, Ordinador, Login, Vist, Roster) values "
                                     "('px', 'PC2', 'u2', '2026-12-14T08:00:00.000Z', 'R1'), "
                                     "('py', 'PC4', 'u4', '2026-12-16T08:00:00.000Z', 'R1')"));
        }

        // A query being built: three results of one gymnast, two of another.
        consulta = copia(common::Paths::programFile(QStringLiteral("Consulta.mdb")));
        store::Database q = store::Database::open(consulta);
        // The marks are text, padded with a blank to one width, so that their text order agrees
        // with their value: " 9.000" sorts before "10.000", which "9.000" would not.
        const struct {
            int licencia, compe;
            const char *corda, *aro, *total;
        } notes[] = {{5, 1, "10.000", " 9.000", " 30.000"}, {5, 2, " 9.000", " 7.000", " 29.000"}, {5, 3, " 8.000", " 8.000", " 28.000"},
                     {7, 1, " 9.500", " 9.500", " 29.500"}, {7, 2, " 9.000", " 6.000", " 27.000"}};
        for (const auto &n : notes)
            q.execute(QStringLiteral("insert into Notes (cognoms, Licencia, Id_Compe, Club, Categoria, Corda, Aro, Total) "
                                     "values ('G', ?, ?, 'C', 'A', ?, ?, ?)"),
                      {n.licencia, n.compe, QLatin1String(n.corda), QLatin1String(n.aro), QLatin1String(n.total)});
    }

    // The passes over a query's results: the best results of each gymnast over the query's
    // competitions (the flags of the results that do not count, and the aggregated rows), and the
    // provisional codes of the results without one.
    void selectionWhileAnotherComputerWrites_data()
    {
        QTest::addColumn<int>("cas");
        QTest::newRow("best results") << 0;
        QTest::newRow("provisional codes") << 1;
    }
    void selectionWhileAnotherComputerWrites()
    {
        QFETCH(int, cas);
        // The order has to follow the numbers in the _data function, since the row's number is
        // used as the index.
        const Pas passos[] = {
            {"best results", consulta,
             [](store::Database &db, const std::function<void()> &armar) {
                 armar();
                 queries::EntradaMillors e;
                 e.opcions.opNotes = 1;
                 // The number is given as text. Gymnast 5 has three results and gymnast 7 has two.
                 e.opcions.txNum = QStringLiteral("2");
                 e.opcions.percent = false;
                 queries::SeleccionarMillorsNotesOPunts(db, e);
             },
             {QStringLiteral("select * from Notes"), QStringLiteral("select * from gim")},
             {resultatNou(), resultatsIntercanviats()}},
            {"provisional codes", consulta,
             [](store::Database &db, const std::function<void()> &armar) {
                 // Takes the code from two results before arming. One of them, row 3, is the row
                 // the other computer replaces with a result that has its own code, 7, which a
                 // pass going by row id would overwrite.
                 db.execute(QStringLiteral("update Notes set Licencia = null where rowid in (3, 5)"));
                 // The two results without a code now have different names, G and H, so they are
                 // not the same person to the pass.
                 db.execute(QStringLiteral("update Notes set cognoms = 'H' where rowid = 5"));
                 armar();
                 queries::assignarCodisProvisionals(db);
             },
             {QStringLiteral("select * from Notes")},
             {resultatNou(), resultatsIntercanviats()}},
        };
        correr(passos[cas]);
    }

    void passesWhileAnotherComputerWrites_data()
    {
        QTest::addColumn<int>("cas");
        // One name per entry of passos in the test below, in the same order: the position is the
        // only link between them. A pass inserted in one list and not at the same place in the
        // other would run under another's name.
        const char *const noms[] = {"team pass: competition window", "team pass: team ranking window", "team pass: print dialog",
                                    "team pass: export window pass", "team pass: a window's selection (actualitzarEquips)",
                                    "team pass: whole file (export, copy for a final)", "team step: scores", "team step: cap",
                                    "team step: ranking", "team step: qualification", "team step: selection scores",
                                    "team step: selection ranking", "team step: selection qualification", "ranking",
                                    "qualification", "results check", "options: all-arounds", "options: deduction or score",
                                    "order of passage: renumbering", "list: renumbering bibs", "order of passage: save",
                                    "order of passage: check", "schedule: kept in step", "order of passage: numbered from the registry",
                                    "team penalties: renumbering", "team points", "participants' keys", "placing a participant",
                                    "re-ranking at once", "re-ranking at once, from what it kept", "judges: locks",
                                    "judges: one taken out", "judges: a function chosen", "phones' routes: following bibs",
                                    "phones' routes: doubts ended", "registry: automatic categories",
                                    "registry: a participant form's category", "registry: name formats in another language",
                                    "registry: contests in another language", "roster: presence noted"};
        for (int i = 0; i < int(std::size(noms)); ++i)
            QTest::newRow(noms[i]) << i;
    }
    void passesWhileAnotherComputerWrites()
    {
        QFETCH(int, cas);
        using F = teams::FinestraEquips;
        // Shared by the two lambdas of the kept re-ranking: the preparation fills it and the pass
        // uses it. Both hold it through the shared pointer.
        const auto memoria = std::make_shared<scoring::MemoriaRanquing>();
        // The other computer on the judges: the last one taken out and another entered on her row id
        // with her code; the judges the panel showed renamed.
        const auto accionsJutges = [] {
            // The insert gives no row id. For an ordinary table SQLite takes the highest in use
            // plus one, so with the last row gone the new judge gets the id just freed.
            return QList<Accio>{
                sentencies("a judge taken out, another on her row id",
                           {QStringLiteral("delete from Jutges where NumJut = 'E-4'"),
                            QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('K', 0, 'E-4')")}),
                sentencies("the judges renamed", {QStringLiteral("update Jutges set Nom = 'L' where NumJut in ('E-1', 'E-2')")})};
        };
        // The team steps build on one another: the ranking needs the scores, and the qualification
        // needs both. These run as preparation, so that each step is interrupted by itself on
        // values that are already there.
        const Fer notesEquip = [](store::Database &db) { teams::calcularNotesEquip(db, opcionsEquips(db)); };
        const Fer rangsEquip = [notesEquip](store::Database &db) {
            notesEquip(db);
            teams::classificarEquips(db, opcionsEquips(db));
        };
        // Builds the pass of one team window; f and perCategoria are captured by value, as the
        // result is used after this call.
        const auto finestra = [](F f, bool perCategoria = false) {
            return [f, perCategoria](store::Database &db) {
                teams::PassadaFinestra p;
                p.finestra = f;
                p.perCategoria = perCategoria;
                p.seleccio = seleccioEquips();
                teams::passadaFinestra(db, opcionsEquips(db), p);
            };
        };
        // The whole list is built for each data row, but building it runs no pass: the lambdas
        // work only when correr calls the one chosen.
        QList<Pas> passos{
            pas("competition window", finestra(F::Competicio)),
            pas("team ranking window", finestra(F::Classificacio)),
            pas("print dialog", finestra(F::Impressio)),
            pas("export window pass", finestra(F::Exportacio, true)),
            pas("selection", [](store::Database &db) {
                teams::PassadaSeleccio s;
                s.limitar = true;
                teams::actualitzarEquips(db, opcionsEquips(db), s, seleccioEquips(), true, true);
            }),
            pas("whole file", [](store::Database &db) {
                teams::PassadaFitxer p;
                p.limitar = p.classificar = p.qualificar = true;
                // The options are read inside the pass, after arming, and then changed to go by
                // category.
                teams::Opcions o = opcionsEquips(db);
                o.perCategoria = true;
                teams::passadaFitxer(db, o, p);
            }),
            pas("scores", [](store::Database &db) { teams::calcularNotesEquip(db, opcionsEquips(db)); }),
            pas("cap", [](store::Database &db) {
                teams::Opcions o = opcionsEquips(db);
                // The preparation worked the scores out with 3 marks per team; the cap is then
                // applied with 1, so the step has something to take out.
                o.numNotesEquips = 1;
                teams::limitarNotesEquip(db, o, std::nullopt);
            }, LecturesGim, notesEquip),
            pas("ranking", [](store::Database &db) { teams::classificarEquips(db, opcionsEquips(db)); }, LecturesGim, notesEquip),
            pas("qualification", [](store::Database &db) { teams::qualificarEquips(db, opcionsEquips(db)); }, LecturesGim,
                rangsEquip),
            pas("selection scores", [](store::Database &db) {
                teams::PassadaSeleccio s;
                s.limitar = true;
                teams::calcularNotesEquipSeleccio(db, opcionsEquips(db), s);
            }),
            pas("selection ranking", [](store::Database &db) { teams::classificarEquipsSeleccio(db, opcionsEquips(db), seleccioEquips()); },
                LecturesGim, notesEquip),
            pas("selection qualification",
                [](store::Database &db) { teams::qualificarEquipsSeleccio(db, opcionsEquips(db), seleccioEquips()); }, LecturesGim,
                rangsEquip),
            pas("ranking", [](store::Database &db) { ranking::classificar(db, ranking::llegirOpcions(db)); }),
            pas("qualification", [](store::Database &db) { ranking::calcularQualificats(db, ranking::llegirOpcions(db).quotes); },
                LecturesGim, [](store::Database &db) { ranking::classificar(db, ranking::llegirOpcions(db)); }),
            pas("results check", [](store::Database &db) {
                ranking::OpcionsVerificacio o;
                o.seguentTrobat = o.jutgesComptats = true;
                ranking::verificarResultats(db, o);
            }),
            pas("all-arounds", [](store::Database &db) { ranking_windows::recalcularTotalIndividual(db, true, 1); }),
            pas("deduction or score", [](store::Database &db) { ranking_windows::DeduccioONota(db, 10.0); }, LecturesRot),
            pas("renumbering", [](store::Database &db) { passage_order::RecalcularOrdredePas(db); }, LecturesRot),
            pas("bibs", [](store::Database &db) { competition_window::llista::renumerar(db, QStringLiteral("Cognoms DESC")); }, LecturesRot),
            {"order of passage", competicio,
             [](store::Database &db, const std::function<void()> &armar) {
                 // The window's model is loaded before arming, so the other computer changes the
                 // bibs between the load and the save. The save has to find the participants
                 // again, as the bibs in the model may by then belong to others.
                 passage_order::ModelOrdrePas model;
                 passage_order::CarregarOrdrePas(db, model);
                 armar();
                 passage_order::GravarOrdrePas(db, model, false);
             },
             LecturesRot, {intercanvi(), nouVingut()}},
            pas("check", [](store::Database &db) { passage_order::ControlOrdrePas(db, 1); }, LecturesRot,
                [](store::Database &db) { db.execute(QStringLiteral("delete from Rot where Num = 13 and Aparell = 2")); }),
            pas("schedule", [](store::Database &db) { passage_order::sincronitzarHorari(db); },
                {QStringLiteral("select * from Horari")}),
            pas("numbered", [](store::Database &db) { registry::renumerarOrdrePas(db); }, LecturesRot,
                [](store::Database &db) { db.execute(QStringLiteral("update Rot set OrdrePas = OrdrePas * 3 + Num % 2")); }),
            pas("penalties", [](store::Database &db) { teams::renumerarPenalitzacions(db); },
                {QStringLiteral("select * from PenEquip")},
                [](store::Database &db) {
                    // With PEN1 already in the file, PEN7 leaves a gap in the numbers, so the
                    // renumbering has a row to change.
                    db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen) values ('PEN7', 'Club 2', '00.300')"));
                }),
            pas("points", [](store::Database &db) {
                teams::PassadaPunts p;
                p.finestra = teams::FinestraPunts::Exportacio;
                p.numNt = 2;
                teams::puntsEquips(db, p);
            }, LecturesGim, [](store::Database &db) {
                // Gives neighbouring bibs different points: bib 10 gets 3, 0 and 1, bib 12 gets 5,
                // 2 and 3. Points credited to the wrong participant then show in the team's
                // values.
                db.execute(QStringLiteral("update gim set PuntCor = Dorsal % 7, PuntAro = Dorsal % 5, PuntTot = Dorsal % 9"));
            }),
            pas("keys", [](store::Database &db) { store::garantirClausParticipants(db); }, LecturesGim,
                [](store::Database &db) {
                    // The triggers go first, so that they cannot act on the update that empties
                    // the keys; the pass must find bibs 14 and 15 without one.
                    for (const char *t : {"gim_IdGim_Nova", "gim_IdGim_Buida"})
                        db.execute(QStringLiteral("drop trigger if exists ") + QLatin1String(t));
                    db.execute(QStringLiteral("update gim set IdGim = null where Dorsal in (14, 15)"));
                }),
            {"placing", competicio,
             [](store::Database &db, const std::function<void()> &armar) {
                 // The window read her key and the reference's under the bibs they showed.
                 const qint64 clau = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toLongLong();
                 // Her bib, 10, and the reference's, 12, are the two that the bib swap exchanges,
                 // so both halves of the request are out of date once it is committed.
                 participants::Lloc l;
                 l.subdivisio = 1;
                 l.aparells = {2, 1};
                 l.referencia = 12;
                 l.clauReferencia = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 12")).toLongLong();
                 armar();
                 // Key and bib go together: after the swap the key still names her, while bib 10
                 // is held by the participant she swapped with.
                 participants::collocar(db, {clau, 10}, l);
             },
             LecturesRot, {intercanvi(), nouVingut()}},
            pas("re-ranking", [](store::Database &db) { reranquejar(db, nullptr); }),
            pas("re-ranking kept", [memoria](store::Database &db) { reranquejar(db, memoria.get()); }, LecturesGim,
                [memoria](store::Database &db) {
                    // Each run starts on a new copy, so what was kept from the previous one has to
                    // be dropped before it is filled again.
                    memoria->oblidar();
                    reranquejar(db, memoria.get());
                    // Made after the memory was filled, so what it holds for bib 15 is already out
                    // of date when the pass begins, apart from anything the other computer does.
                    db.execute(QStringLiteral("update gim set Total = ' 99.000', Corda = '55.000' where Dorsal = 15"));
                }),
            {"judges' locks", competicio,
             [](store::Database &db, const std::function<void()> &armar) {
                 // Nobody has a total yet.
                 db.execute(QStringLiteral("update gim set Total = null"));
                 // The join puts " = null, " between the names and the last one gets its own " =
                 // null": D1 = null, D2 = null, and so on. It needs at least one mark column.
                 db.execute(QStringLiteral("update Rot set ") + columnesNota(db).join(QStringLiteral(" = null, ")) + QStringLiteral(" = null"));
                 db.execute(QStringLiteral("update Jutges set SiNoRes = 0"));
                 armar();
                 participants::jutges::calcularBloquejos(db);
             },
             {QStringLiteral("select * from Jutges")},
             {{"first exercise accepted", [](store::Database &db) {
                   // Marks and total are committed together, so the pass sees the exercise with
                   // both or with neither.
                   store::Transaction tx(db);
                   db.execute(QStringLiteral("update Rot set ") + columnesNota(db).join(QStringLiteral(" = '08.000', ")) +
                              QStringLiteral(" = '08.000' where Num = 10 and Aparell = 1"));
                   db.execute(QStringLiteral("update gim set Total = ' 16.000' where Dorsal = 10"));
                   tx.commit();
               }}}},
            {"judge taken out", competicio,
             [](store::Database &db, const std::function<void()> &armar) {
                 // Read before arming, like a panel already on screen: when the pass runs, the
                 // judge it was given may have another name.
                 const participants::jutges::Jutge j = jutgeMostrat(db, QStringLiteral("E-1"));
                 armar();
                 participants::jutges::esborrar(db, {j});
             },
             {QStringLiteral("select rowid, * from Jutges")}, accionsJutges()},
            {"judge's function", competicio,
             [](store::Database &db, const std::function<void()> &armar) {
                 // E-2 is one of the judges that get renamed, so the function is chosen for a
                 // record read before that change.
                 const participants::jutges::Jutge j = jutgeMostrat(db, QStringLiteral("E-2"));
                 armar();
                 participants::jutges::triarFuncio(db, j, QLatin1Char('D'), 1);
             },
             {QStringLiteral("select rowid, * from Jutges")}, accionsJutges()},
            {"routes following bibs", competicio,
             [](store::Database &db, const std::function<void()> &armar) {
                 exportarRutes(db, false);
                 // Without keys the routes have only their bibs to go by while they are followed.
                 db.execute(QStringLiteral("update RutesMobils set IdGim = null"));
                 armar();
                 // The pairs cross, 10 to 11 and 11 to 10. Followed one at a time, the first would
                 // put both routes on one bib and the second would then move the two together.
                 scoring::seguirRutesMobils(db, {{10, 11}, {11, 10}, {12, 14}});
             },
             {QStringLiteral("select * from RutesMobils")},
             {sentencies("a route's row given to another bib",
                         {QStringLiteral("update RutesMobils set Dorsal = 13, Num = 13 where Dorsal = 11")}),
              sentencies("routes taken out", {QStringLiteral("delete from RutesMobils where Dorsal in (10, 12)")})}},
            {"doubts ended", competicio,
             [](store::Database &db, const std::function<void()> &armar) {
                 exportarRutes(db, false);
                 // The second, crossed export gives the routes of bibs 10 and 11 to the other
                 // participant, and these become the doubts read next.
                 exportarRutes(db, true);
                 // The list is read before arming. One of the changes then gives the doubt of bib
                 // 10 a new mark, so the pass is asked to end a doubt that is no longer the one it
                 // was shown.
                 const QVector<scoring::DubteRuta> dubtes = scoring::rutesMobilsEnDubte(db, QStringLiteral("90"));
                 armar();
                 scoring::acabarDubtesRutesMobils(db, QStringLiteral("90"), QString(), dubtes);
             },
             {QStringLiteral("select * from RutesMobils")},
             {sentencies("a doubt made again",
                         {QStringLiteral("update RutesMobils set DubteMarca = 'again' where DubteFins is not null and Dorsal = 10")}),
              intercanvi()}},
            pasRegistre("automatic categories",
             [](store::Database &db) { registry::controlCategories(db, QStringLiteral("Categoria"), QDate(2026, 12, 16)); },
             {QStringLiteral("select IdAuto, licencia, Gimnasta, Categoria, Dataneix from Gimnasta where licencia >= 9000")},
             {sentencies("a birth date changed", {QStringLiteral("update Gimnasta set Dataneix = '1999-01-01' where licencia = 9001")}),
              sentencies("a gymnast taken out, another entered",
                         {QStringLiteral("delete from Gimnasta where licencia = 9002"),
                          QStringLiteral("insert into Gimnasta (licencia, Gimnasta, Categoria, Dataneix, Rit) values "
                                         "(9005, 'E', 'Junior', '2002-02-02', -1)")})}),
            {"participant form's category", registre,
             [this](store::Database &db, const std::function<void()> &armar) {
                 // A second file, opened before arming. Its path differs from the registry's, so
                 // the hook does not count its statements and the other computer comes in only at
                 // those on the registry.
                 store::Database c = store::Database::open(copia(competicio));
                 registry::AparellsCategoria a;
                 a.individual[0] = a.conjunt[1] = true;
                 a.objectes[1] = 5;
                 armar();
                 registry::crearCategoriaParticipant(c, db, QStringLiteral("Infantil"), a);
             },
             {QStringLiteral("select * from Categoria")},
             {sentencies("the category taken out and entered again",
                         {QStringLiteral("delete from Categoria where Categoria = 'Infantil'"),
                          QStringLiteral("insert into Categoria (Categoria, Rit, DesCor) values ('Infantil', -1, 'x')")}),
              sentencies("the category renamed", {QStringLiteral("update Categoria set Categoria = 'Infantil B' where Categoria = 'Infantil'")})}},
            pasRegistre("name formats", [](store::Database &db) { shell::idioma::traduirFormatCognoms(db, 2); },
             {QStringLiteral("select * from FormatCognoms")},
             {sentencies("a format taken out, another entered",
                         {QStringLiteral("delete from FormatCognoms where IdAuto = (select min(IdAuto) from FormatCognoms)"),
                          QStringLiteral("update FormatCognoms set Format = '03 - x' where IdAuto = (select max(IdAuto) from FormatCognoms)"),
                          QStringLiteral("insert into FormatCognoms (Format) values ('02 - y')")})}),
            pasRegistre("contests", [](store::Database &db) { shell::idioma::traduirConcursos(db, 2); },
             {QStringLiteral("select * from Concurs")},
             {sentencies("a contest taken out, another entered",
                         {QStringLiteral("delete from Concurs where IdAuto = (select min(IdAuto) from Concurs)"),
                          QStringLiteral("insert into Concurs (Concurs) values ('Altre')")})}),
            {"presence", roster,
             [](store::Database &db, const std::function<void()> &armar) {
                 network::RellotgesPresencia r;
                 // A fixed clock, one minute after PC1 was last seen and two days after PC2, in
                 // place of the machine's own.
                 r.paret = QDateTime::fromString(QStringLiteral("2026-12-16T08:01:00Z"), Qt::ISODate);
                 armar();
                 // The function gets a path and not db, so it works through a connection of its
                 // own; this is why the hooks compare paths and not connections.
                 network::anotarPresencia(db.path().chopped(8), QStringLiteral("PC1"), QStringLiteral("u1"), r);
             },
             {QStringLiteral("select rowid, * from Usuaris"), QStringLiteral("select rowid, * from Processos")},
             {sentencies("a computer gone, another come on its row",
                         {QStringLiteral("delete from Usuaris where Ordinador = 'PC2'"),
                          QStringLiteral("insert into Usuaris (rowid, Ordinador, Login, Vist, Roster) values (2, 'PC3', 'u3', "
                                         "'2026-12-16T08:00:30.000Z', 'R1')")}),
              sentencies("a process gone, another come on its row",
                         {QStringLiteral("delete from Processos where Proces = 'px'"),
                          QStringLiteral("insert into Processos (rowid, Proces, Ordinador, Login, Vist, Roster) values (1, 'pz', "
                                         "'PC3', 'u3', '2026-12-16T08:00:30.000Z', 'R1')")})}},
        };
        // Catches only a name too many in the _data function, not two lists in a different order.
        QVERIFY(cas < passos.size());
        correr(passos[cas]);
    }
};

// The class has Q_OBJECT and is declared in a .cpp, so its moc output has to be included here,
// after the declaration.
TORVEL_TEST_CLASS(TstPassRace)
#include "tst_passrace.moc"
