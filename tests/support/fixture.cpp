/*
 * Builds competition database files for tests from a template and then, on request, alters or
 * damages them. buildCompetition copies the template and fills the tables gim and Rot from a
 * FixtureSpec; the same seed gives the same marks. The functions taking an open store::Database
 * work through that connection, while those taking a path open the file themselves, so their
 * caller should have finished its own writes first. The three index functions share
 * canviarArbreIndex, which exchanges the root pages of an index and of a shadow tree each caller
 * makes its own way. Marks are computed in whole thousandths and become text only when stored.
 */
#include "support/fixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <functional>
#include <stdexcept>

#include "common/paths.h"
#include <sqlite3.h>

#include "store/database.h"

namespace testsupport {

namespace {

const char *const ApparatusColumns[] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};

// A mark as text "00.000" from thousandths.
QString markText(int thousandths)
{
    // Zero has a form of its own, "0". Other values get two whole digits and three decimals, so
    // 8350 becomes "08.350" and 14700 becomes "14.700".
    if (thousandths == 0)
        return QStringLiteral("0");
    return QStringLiteral("%1.%2").arg(thousandths / 1000, 2, 10, QLatin1Char('0')).arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

// Like markText but without padding the whole part: 8350 becomes "8.350". buildCompetition uses it
// for the partial totals, and markText for the single marks and the final one.
QString shortText(int thousandths)
{
    if (thousandths == 0)
        return QStringLiteral("0");
    return QStringLiteral("%1.%2").arg(thousandths / 1000).arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

// Pads the whole part to three places with spaces, so 27950 becomes " 27.950" and 128400 becomes
// "128.400". Zero has no special form here; buildCompetition stores null when nothing was marked.
QString allAroundText(int thousandths)
{
    return QStringLiteral("%1.%2").arg(thousandths / 1000, 3, 10, QLatin1Char(' ')).arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

}  // namespace

// A large entry list without marks. The 10 categories and 40 clubs give 400 different pairs, so
// from 401 individuals on the pairs repeat. Each individual gets 4 rows in Rot, so 1000
// individuals give 4000 rows.
FixtureSpec scaleFixture(int individuals)
{
    FixtureSpec spec;
    spec.individuals = individuals;
    spec.categories = 10;
    spec.clubs = 40;
    spec.apparatusPerIndividual = 4;
    spec.withMarks = false;
    return spec;
}

QString templatePath()
{
    return common::Paths::shippedFolder() + QStringLiteral("/RG/Gim~¬.mdb");
}

// The index counts from 0 and the name from 1, so 2 gives "Categoria 3". With apostrophes set,
// index 0 gives a name containing a quote, which tests SQL text that has to cope with one.
QString fixtureCategory(int i, const FixtureSpec &spec)
{
    if (i == 0 && spec.apostrophes)
        return QStringLiteral("Aleví d'Or");
    return QStringLiteral("Categoria %1").arg(i + 1);
}

QString fixtureClub(int i, const FixtureSpec &spec)
{
    if (i == 0 && spec.apostrophes)
        return QStringLiteral("L'Hospitalet");
    return QStringLiteral("Club %1").arg(i + 1);
}

void addJudgesPanel(store::Database &db)
{
    for (const char *code : {"D-1", "D-2", "E-1", "E-2", "E-3", "E-4"})
        db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, ?)"),
                   {QString::fromLatin1(code)});
}

// The order matters: SQLite refuses to drop a column that an index or a trigger still uses, so the
// two triggers and the index on IdGim go before the columns. Versio is changed last, once the
// tables have the matching shape.
void tornarAVersio20(store::Database &db)
{
    for (const char *sql : {"drop trigger gim_IdGim_Nova", "drop trigger gim_IdGim_Buida", "drop index gim_IdGim",
                            "alter table gim drop column IdGim", "alter table Baixes drop column IdGim",
                            "alter table Conjunts drop column IdGim", "alter table Dades drop column UltimaClauGim",
                            "update Dades set Versio = 20"})
        db.execute(QString::fromLatin1(sql));
}

void treureNotesDeTextos(store::Database &db)
{
    // glob is used because in a like pattern the underscore would match any character; here it
    // stands for itself, and case counts. The triggers go before the table, so none is left behind
    // that could write to a table no longer there.
    for (const QVariantList &r : db.rows(QStringLiteral("select name from sqlite_master where type = 'trigger' and (name glob "
                                                        "'*_TextosNous' or name glob '*_TextosCanviats')")))
        db.execute(QStringLiteral("drop trigger [%1]").arg(r.value(0).toString()));
    db.execute(QStringLiteral("drop table if exists TextosPerNetejar"));
}

// Exchanges two numbers in both tables within one transaction, so gim and Rot keep agreeing on who
// has which number. The value -1 must not be in use as a number, since its rows would be moved to
// b as well.
void intercanviarDorsals(store::Database &db, int a, int b)
{
    store::Transaction tx(db);
    for (const auto &[t, c] : {std::pair{"gim", "Dorsal"}, std::pair{"Rot", "Num"}}) {
        const QString sql = QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(QLatin1String(t), QLatin1String(c));
        // The rows of a are parked at -1 first; otherwise both groups would share one number and
        // could not be told apart. With 10 and 11: 10 becomes -1, 11 becomes 10, then -1 becomes
        // 11.
        db.execute(sql, {-1, a});
        db.execute(sql, {a, b});
        db.execute(sql, {b, -1});
    }
    tx.commit();
}

// Damages only the list of free pages, leaving the pages of the tables as they are, so ordinary
// reads still work while a check of the whole file finds the fault.
void danyarPaginesLliures(const QString &path)
{
    {
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("create table Solta (x)"));
        // About 180 KB of random bytes (200 rows of 900) spread over many pages, so that dropping
        // the table leaves plenty of free ones. The block then ends, closing the connection before
        // the file is edited as plain bytes.
        db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
                                  "insert into Solta select randomblob(900) from n"));
        db.execute(QStringLiteral("drop table Solta"));
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open the file to damage");
    const QByteArray header = f.read(100);
    // Reads n bytes of the header as a big-endian number, the byte order SQLite uses on every
    // platform.
    const auto be = [&](int at, int n) {
        quint32 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | quint8(header.at(at + i));
        return v;
    };
    // The page size field has two bytes and cannot hold 65536, so SQLite writes 1 for it.
    const qint64 pageSize = be(16, 2) == 1 ? 65536 : be(16, 2);
    const quint32 trunk = be(32, 4);
    // Pages are numbered from 1, and a first free page of 0 means there is none. The offset skips
    // the link to the next list page and lands on the count of entries: with pages of 4096 bytes
    // and list page 50, 49 * 4096 + 4 = 200708.
    if (trunk <= 1 || !f.seek((trunk - 1) * pageSize + 4))
        throw std::runtime_error("the file has no free pages to damage");
    // An entry count far larger than a page can hold.
    f.write(QByteArray("\xff\xff\xff\xf0", 4));
}

// Keeps the first 30 characters of one object's SQL and makes the rest unparsable. The name goes
// into the statement as a literal, so it must contain no apostrophe.
void garbarFilaEsquema(const QString &path, const QString &name)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &h) != SQLITE_OK)
        throw std::runtime_error("cannot open the file to damage");
    sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    const QByteArray sql = "update sqlite_master set sql = substr(sql, 1, 30) || ' garbled' where name = '" + name.toUtf8() + "'";
    const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
    // Read before the handle is closed, and tested after it, so the connection is closed even when
    // the function throws. A name that matches nothing is no SQL error; only the count of changed
    // rows shows it.
    const int changes = sqlite3_changes(h);
    sqlite3_close(h);
    if (rc != SQLITE_OK || changes != 1)
        throw std::runtime_error("no such schema row");
}

namespace {

using Natiu = std::function<void(const QString &sql)>;

// Gives the index `index` the tree of `arbre`, which `fer` makes in the same file (given the index's
// table and a way to run SQL the store would refuse), and gives `arbre` the index's own tree; then
// runs `esborrar` (the drop of what was made). Every page stays sound: only the index's entries change.
void canviarArbreIndex(const QString &path, const QString &index, const QString &arbre, const QString &esborrar,
                       const std::function<void(store::Database &db, const QString &taula, const Natiu &natiu)> &fer)
{
    {
        store::Database db = store::Database::open(path);
        const QVariantList fila = db.rows(QStringLiteral("select tbl_name, rootpage from sqlite_master where type = 'index' and name = ?"),
                                          {index})
                                      .value(0);
        if (fila.isEmpty())
            throw std::runtime_error("no such index");
        const QString taula = fila.value(0).toString();
        const qint64 arrel = fila.value(1).toLongLong();
        // Runs SQL straight on the store's own connection and turns a failure into an exception.
        // The message is copied before SQLite's buffer is freed.
        const Natiu natiu = [&](const QString &sql) {
            char *error = nullptr;
            if (sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                const std::string text = error ? error : "sqlite error";
                sqlite3_free(error);
                throw std::runtime_error(text);
            }
        };
        fer(db, taula, natiu);
        const qint64 arrelOmbra =
            db.scalar(QStringLiteral("select rootpage from sqlite_master where name = ?"), {arbre}).toLongLong();
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        // Both roots were read beforehand, so the order of the two updates does not matter. With
        // the index at page 7 and the shadow at 52, the index ends at 52 and the shadow at 7.
        // Without the second update, the later drop would free the tree the index now uses.
        natiu(QStringLiteral("UPDATE sqlite_master SET rootpage = %1 WHERE name = '%2'").arg(arrelOmbra).arg(index));
        natiu(QStringLiteral("UPDATE sqlite_master SET rootpage = %1 WHERE name = '%2'").arg(arrel).arg(arbre));
        // A hand edit of sqlite_master does not change the schema version by itself; raising it
        // makes connections holding the old root pages reload the schema.
        natiu(QStringLiteral("PRAGMA schema_version = %1").arg(db.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong() + 1));
    }
    // A fresh connection reads the exchanged roots, so dropping the shadow frees the index's
    // former tree and leaves the new one in place.
    store::Database db = store::Database::open(path);
    db.execute(esborrar);
}

// Tells whether the shadow index must be UNIQUE too. An index that the table does not have counts
// as not unique.
bool indexUnic(store::Database &db, const QString &taula, const QString &index)
{
    for (const QVariantList &r : db.rows(QStringLiteral("select name, \"unique\" from pragma_index_list(?)"), {taula}))
        if (r.value(0).toString() == index)
            return r.value(1).toInt() != 0;
    return false;
}

// The index's key columns as an index definition names them (collation and order kept); with
// `noms`, their bare names too.
QStringList columnesIndex(store::Database &db, const QString &index, QStringList *noms = nullptr)
{
    // The condition key = 1 leaves out the rowid that SQLite appends to each entry. A descending
    // column comes out as "[Dorsal] COLLATE BINARY DESC". Only plain columns work, as an indexed
    // expression has no name to return.
    QStringList columnes;
    for (const QVariantList &r : db.rows(QStringLiteral("select name, coll, \"desc\" from pragma_index_xinfo(?) where key = 1 order by seqno"),
                                         {index})) {
        if (noms)
            *noms << QStringLiteral("[%1]").arg(r.value(0).toString());
        columnes << QStringLiteral("[%1] COLLATE %2%3").arg(r.value(0).toString(), r.value(1).toString(),
                                                           r.value(2).toInt() ? QStringLiteral(" DESC") : QString());
    }
    return columnes;
}

}  // namespace

// Makes rows vanish from the index while they stay in the table. The shadow is a partial index
// over the rows to keep, so `where` must be a condition SQLite accepts there, without subqueries.
// A row for which it is null loses its entry too, because NOT null is still null.
void treureEntradesIndex(const QString &path, const QString &index, const QString &where)
{
    const QString ombra = QStringLiteral("ombra_index");
    canviarArbreIndex(path, index, ombra, QStringLiteral("DROP INDEX [%1]").arg(ombra),
                      [&](store::Database &db, const QString &taula, const Natiu &natiu) {
                          natiu(QStringLiteral("CREATE %1INDEX [%2] ON [%3] (%4) WHERE NOT (%5)")
                                    .arg(indexUnic(db, taula, index) ? QStringLiteral("UNIQUE ") : QString(), ombra, taula,
                                         columnesIndex(db, index).join(QStringLiteral(", ")), where));
                      });
}

// Makes the entries of the rows matching `de` point to the row matching `a`, keeping their own key
// values. If `de` picks Dorsal 10 and `a` picks Dorsal 11 at rowid 3, the index holds (10, 3), and
// a search for 10 reaches the row of 11.
void desviarEntradesIndex(const QString &path, const QString &index, const QString &de, const QString &a)
{
    const QString ombra = QStringLiteral("ombra_index");
    canviarArbreIndex(path, index, ombra, QStringLiteral("DROP TABLE [%1]").arg(ombra),
                      [&](store::Database &db, const QString &taula, const Natiu &natiu) {
                          QStringList definicions, clau, columnes;
                          for (const QVariantList &r : db.rows(QStringLiteral("select x.name, x.coll, x.\"desc\", t.type from pragma_index_xinfo(?) x "
                                                                              "join pragma_table_info(?) t on t.name = x.name where x.key = 1 order by x.seqno"),
                                                               {index, taula})) {
                              // Neutral names c0, c1 and so on cannot clash with the column r.
                              // Type and collation come from the real columns, so values are
                              // stored and ordered as in the index.
                              const QString c = QStringLiteral("c%1").arg(columnes.size());
                              definicions << QStringLiteral("%1 %2 COLLATE %3").arg(c, r.value(3).toString(), r.value(1).toString());
                              clau << c + (r.value(2).toInt() ? QStringLiteral(" DESC") : QString());
                              columnes << QStringLiteral("[%1]").arg(r.value(0).toString());
                          }
                          // A WITHOUT ROWID table keyed on all its columns stores its records as
                          // an index does: key values, then rowid. Its primary key refuses nulls,
                          // so a null in an indexed column, or an `a` that matches no row, ends in
                          // an exception.
                          natiu(QStringLiteral("CREATE TABLE [%1] (%2, r INTEGER, PRIMARY KEY (%3, r)) WITHOUT ROWID")
                                    .arg(ombra, definicions.join(QStringLiteral(", ")), clau.join(QStringLiteral(", "))));
                          const QString cols = columnes.join(QStringLiteral(", "));
                          // ifnull counts a null condition as no match, so such a row keeps its
                          // normal entry. The next insert skips it, which gives each row exactly
                          // one entry.
                          natiu(QStringLiteral("INSERT INTO [%1] SELECT %2, rowid FROM [%3] WHERE NOT ifnull((%4), 0)").arg(ombra, cols, taula, de));
                          natiu(QStringLiteral("INSERT INTO [%1] SELECT %2, (SELECT rowid FROM [%3] WHERE %5) FROM [%3] WHERE %4").arg(ombra, cols, taula, de, a));
                      });
}

// Exchanges the rowids in the entries of rows a and b, so the number of entries stays right while
// two of them lead to the wrong row.
void creuarEntradesIndex(const QString &path, const QString &index, qint64 a, qint64 b)
{
    const QString ombra = QStringLiteral("ombra_creuada");
    canviarArbreIndex(path, index, ombra + QStringLiteral("_index"), QStringLiteral("DROP TABLE [%1]").arg(ombra),
                      [&](store::Database &db, const QString &taula, const Natiu &natiu) {
                          QStringList noms;
                          const QStringList columnes = columnesIndex(db, index, &noms);
                          const QString llista = noms.join(QStringLiteral(", "));
                          natiu(QStringLiteral("CREATE TABLE [%1] (%2)").arg(ombra, llista));
                          // The copy holds the values of row a under rowid b and the reverse; with
                          // 3 and 5, the values of row 3 sit at rowid 5. An index built on this
                          // copy is properly sorted but carries those exchanged rowids.
                          natiu(QStringLiteral("INSERT INTO [%1] (rowid, %2) SELECT CASE rowid WHEN %3 THEN %4 WHEN %4 THEN %3 ELSE rowid END, %2 FROM [%5]")
                                    .arg(ombra, llista)
                                    .arg(a)
                                    .arg(b)
                                    .arg(taula));
                          // This name must be the one given to canviarArbreIndex above. Dropping
                          // the copied table also drops this index, and with it the former tree of
                          // the real one.
                          natiu(QStringLiteral("CREATE %1INDEX [%2_index] ON [%2] (%3)")
                                    .arg(indexUnic(db, taula, index) ? QStringLiteral("UNIQUE ") : QString(), ombra,
                                         columnes.join(QStringLiteral(", "))));
                      });
}

void buildCompetition(const QString &path, const FixtureSpec &spec)
{
    // QFile::copy does not overwrite, so an earlier file has to go first. The copy also takes over
    // the template's permissions, hence the owner's write permission added below.
    QFile::remove(path);
    if (!QFile::copy(templatePath(), path))
        throw std::runtime_error("cannot copy the competition template");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QRandomGenerator rng(spec.seed);
    store::Database db = store::Database::open(path);
    store::Transaction tx(db);
    const QString insertGim = QStringLiteral(
        "INSERT INTO gim (Dorsal, Cognoms, Licencia, Categoria, Club, Fed, Grup, Conjunt, NoEquip, "
        "Corda, Aro, Pilota, Masses, Cinta, Mans, Total) VALUES (?, ?, ?, ?, ?, ?, '(Cap)', ?, false, ?, ?, ?, ?, ?, ?, ?)");
    const QString insertRot = QStringLiteral(
        "INSERT INTO Rot (Num, Aparell, Nom, Club, Categoria, Grup, Conjunt, Subdivisio, Rotacio, OrdrePas, "
        "D1, D2, D3, D4, E1, E2, E3, E4, E5, E6, TOTALD, TOTALD1, TOTALD2, TOTALA, TOTALE, PANAL, TOTAL, Control, NumCon, NoPuntuar) "
        "VALUES (?, ?, ?, ?, ?, '(Cap)', ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, false)");
    static const int GroupApparatus[] = {3, 5, 1, 2, 4, 6};
    const int total = spec.individuals + spec.groups;
    int order = 0;
    int numCon = 0;
    for (int p = 0; p < total; ++p) {
        const bool group = p >= spec.individuals;
        const int dorsal = 10 + p;
        // Categories change with each entry and clubs after each full round of categories. With 10
        // categories, entry 23 gets category index 3, club index 2 and number 33. qMax keeps a
        // count of zero from dividing by zero.
        const int cat = p % qMax(1, spec.categories);
        const int club = (p / qMax(1, spec.categories)) % qMax(1, spec.clubs);
        const QString name = group ? QStringLiteral("CONJUNT %1").arg(p) : QStringLiteral("GIMNASTA %1, Nom").arg(p);
        QVariant apparatusMarks[6];
        int sum = 0;
        bool any = false;
        // At most 6, the size of apparatusMarks and GroupApparatus. Individuals take apparatus 1,
        // 2, 3 in order, groups follow the order of GroupApparatus.
        const int count = group ? spec.apparatusPerGroup : spec.apparatusPerIndividual;
        for (int k = 0; k < count; ++k) {
            const int apparatus = group ? GroupApparatus[k] : k + 1;
            ++order;
            // Without marks no random number is drawn. The draw is at least 0 and below 1, so a
            // share of 1 marks every row and 0 marks none.
            const bool marked = spec.withMarks && rng.generateDouble() < spec.markedShare;
            QVariantList v{dorsal, apparatus, name, fixtureClub(club, spec), fixtureCategory(cat, spec), group,
                           apparatus, order};
            if (marked) {
                const int d1 = 3000 + static_cast<int>(rng.bounded(5000));
                const int d2 = 1000 + static_cast<int>(rng.bounded(3000));
                const int e[4] = {7000 + static_cast<int>(rng.bounded(2500)), 7000 + static_cast<int>(rng.bounded(2500)),
                                  7000 + static_cast<int>(rng.bounded(2500)), 7000 + static_cast<int>(rng.bounded(2500))};
                // Ties happen often enough to exercise the tie-breaks.
                const int totalD = (d1 + d2) / 50 * 50;
                // Both totals are cut down to a multiple of 50 thousandths. E marks 8000, 8100,
                // 8250 and 7999 add up to 32349, the mean is 8087 and the total 8050; with a D
                // total of 6650 the final mark is 14700.
                const int totalE = (e[0] + e[1] + e[2] + e[3]) / 4 / 50 * 50;
                const int final = totalD + totalE;
                // The values follow the column order of insertRot from D1 to NumCon, 19 in all.
                // The branch without marks must add the same number: 17 nulls, a Control of 0 and
                // a null NumCon.
                v << markText(d1) << markText(d2) << QVariant() << QVariant() << markText(e[0]) << markText(e[1])
                  << markText(e[2]) << markText(e[3]) << markText(e[0]) << markText(e[1]) << shortText(totalD)
                  << shortText(d1) << shortText(d2) << QStringLiteral("0") << shortText(totalE) << QStringLiteral("0")
                  << markText(final) << 1 << ++numCon;
                apparatusMarks[apparatus - 1] = markText(final);
                sum += final;
                any = true;
            } else {
                for (int k2 = 0; k2 < 17; ++k2)
                    v << QVariant();
                v << 0 << QVariant();
            }
            db.execute(insertRot, v);
        }
        // Here the category comes before the club, the reverse of the rows for Rot, because the
        // two inserts list these columns in a different order.
        QVariantList g{dorsal, name, 100000 + p, fixtureCategory(cat, spec), fixtureClub(club, spec), QStringLiteral("FED"), group};
        for (const QVariant &m : apparatusMarks)
            g << m;
        g << (any ? QVariant(allAroundText(sum)) : QVariant());
        db.execute(insertGim, g);
    }
    tx.commit();
    Q_UNUSED(ApparatusColumns);
}

}  // namespace testsupport
