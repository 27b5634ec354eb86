#include "store/clauparticipants.h"

#include <QHash>
#include <QVariant>

#include "store/database.h"
#include "store/jetsql.h"
#include "store/taulesprograma.h"
#include "store/upgrade.h"

namespace store {

namespace {

// A row needs a key when hers is none, not an integer (a text, a real), not positive, beyond the
// limit, or another row's. The last key given is the highest integer among the counter, the other
// participants' keys and the withdrawn ones'; past the limit the row is refused, so the counter never
// turns into a real number. The template has the same text (resources/schema/competition.sql).
#define TORVEL_CLAU_CAL                                                                                             \
    " WHEN typeof(NEW.[IdGim]) <> 'integer' OR NEW.[IdGim] NOT BETWEEN 1 AND 9223372036854775806 OR EXISTS (SELECT " \
    "1 FROM [gim] WHERE [IdGim] = NEW.[IdGim] AND [Dorsal] <> NEW.[Dorsal])"
#define TORVEL_CLAU_DARRERA                                                                                         \
    "max(CASE WHEN typeof([UltimaClauGim]) = 'integer' THEN [UltimaClauGim] ELSE 0 END, coalesce((SELECT "          \
    "max([IdGim]) FROM [gim] WHERE typeof([IdGim]) = 'integer' AND [Dorsal] <> NEW.[Dorsal]), 0), coalesce((SELECT " \
    "max([IdGim]) FROM [Baixes] WHERE typeof([IdGim]) = 'integer'), 0))"
#define TORVEL_CLAU_DONAR                                                                                           \
    " BEGIN SELECT RAISE(ABORT, 'gim.IdGim: no participant key left') FROM [Dades] WHERE " TORVEL_CLAU_DARRERA     \
    " >= 9223372036854775806; UPDATE [Dades] SET [UltimaClauGim] = " TORVEL_CLAU_DARRERA " + 1; UPDATE [gim] SET "  \
    "[IdGim] = (SELECT max([UltimaClauGim]) FROM [Dades]) WHERE [Dorsal] = NEW.[Dorsal]; END"

const char *const IndexClau = "CREATE INDEX [gim_IdGim] ON [gim] ([IdGim])";
const char *const DisparadorNova = "CREATE TRIGGER [gim_IdGim_Nova] AFTER INSERT ON [gim]" TORVEL_CLAU_CAL TORVEL_CLAU_DONAR;
const char *const DisparadorBuida =
    "CREATE TRIGGER [gim_IdGim_Buida] AFTER UPDATE OF [IdGim] ON [gim]" TORVEL_CLAU_CAL TORVEL_CLAU_DONAR;

#undef TORVEL_CLAU_CAL
#undef TORVEL_CLAU_DARRERA
#undef TORVEL_CLAU_DONAR

// The triggers of the first version with keys: sound for sound keys, but a key that is no integer
// passed them. A file holding them is brought up to date without a word.
#define TORVEL_CLAU_ANTIGA_CAL                                                                                      \
    " WHEN NEW.[IdGim] IS NULL OR EXISTS (SELECT 1 FROM [gim] WHERE [IdGim] = NEW.[IdGim] AND [Dorsal] <> "        \
    "NEW.[Dorsal])"
#define TORVEL_CLAU_ANTIGA_DONAR                                                                                    \
    " BEGIN UPDATE [Dades] SET [UltimaClauGim] = max(coalesce([UltimaClauGim], 0), coalesce((SELECT "              \
    "max([IdGim]) FROM [gim]), 0), coalesce((SELECT max([IdGim]) FROM [Baixes]), 0)) + 1; UPDATE [gim] SET "       \
    "[IdGim] = (SELECT max([UltimaClauGim]) FROM [Dades]) WHERE [Dorsal] = NEW.[Dorsal]; END"
const char *const AnticNova = "CREATE TRIGGER [gim_IdGim_Nova] AFTER INSERT ON [gim]" TORVEL_CLAU_ANTIGA_CAL TORVEL_CLAU_ANTIGA_DONAR;
const char *const AnticBuida =
    "CREATE TRIGGER [gim_IdGim_Buida] AFTER UPDATE OF [IdGim] ON [gim]" TORVEL_CLAU_ANTIGA_CAL TORVEL_CLAU_ANTIGA_DONAR;
#undef TORVEL_CLAU_ANTIGA_CAL
#undef TORVEL_CLAU_ANTIGA_DONAR

const QString NomIndexClau = QStringLiteral("gim_IdGim");
const QString NomNova = QStringLiteral("gim_IdGim_Nova");
const QString NomBuida = QStringLiteral("gim_IdGim_Buida");

// A CREATE statement as the file keeps it after the dialect's translation, compared without the
// "IF NOT EXISTS" an earlier upgrade wrote.
QString textObjecte(Database &db, const char *sql)
{
    QString t = db.translate(QString::fromLatin1(sql)).sql.trimmed();
    while (t.endsWith(QLatin1Char(';')))
        t.chop(1);
    return t.trimmed();
}

QString textDesat(const QVariant &v)
{
    QString t = v.toString().trimmed();
    t.replace(QLatin1String(" IF NOT EXISTS"), QString(), Qt::CaseInsensitive);
    return t;
}

struct Diagnosi {
    bool objectes = false;
    bool index = false;                   // the index itself was missing or not as shipped
    bool antics = false;
    qint64 clausNoves = 0;                // participants needing a fresh key
    int baixes = 0;
    qint64 maxim = 0;                     // the highest sound key the file names anywhere
    bool comptadorSa = false;
    bool danyat() const { return objectes || clausNoves != 0 || baixes != 0 || !comptadorSa; }
    bool sa() const { return !danyat() && !antics; }
};

// The participants without a sound key (none, not an integer, out of range, or one another holds),
// with their key and how many hold it, read in one pass whatever the damage: a key's holders are
// counted together (through the index, or one sort without it), never looked up row by row among
// all the others.
QString senseClau()
{
    return QStringLiteral("SELECT [Dorsal], [IdGim], [Titulars] FROM (SELECT [Dorsal], [IdGim], count(*) OVER (PARTITION BY "
                          "[IdGim]) AS [Titulars] FROM [gim]) WHERE typeof([IdGim]) <> 'integer' OR [IdGim] NOT BETWEEN 1 AND "
                          "%1 OR [Titulars] > 1")
        .arg(ClauParticipantMaxima);
}

// The highest sound key of a column, when the table has it.
qint64 maximDe(Database &db, const QString &taula, qint64 maxim)
{
    if (!db.hasTable(taula) || !db.hasColumn(taula, QStringLiteral("IdGim")))
        return maxim;
    const QVariant v = db.scalar(QStringLiteral("SELECT max([IdGim]) FROM %1 WHERE typeof([IdGim]) = 'integer' AND [IdGim] "
                                                "BETWEEN 1 AND %2")
                                     .arg(quoteName(taula))
                                     .arg(ClauParticipantMaxima));
    return v.isNull() ? maxim : qMax(maxim, v.toLongLong());
}

Diagnosi diagnosticar(Database &db)
{
    Diagnosi d;
    QHash<QString, QString> desats;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                                       "AND lower(name) IN ('gim_idgim', 'gim_idgim_nova', 'gim_idgim_buida')")))
        desats.insert(r.value(0).toString().toLower(), textDesat(r.value(1)));
    const QString nova = desats.value(NomNova.toLower());
    const QString buida = desats.value(NomBuida.toLower());
    if (desats.value(NomIndexClau.toLower()) != textObjecte(db, IndexClau))
        d.objectes = d.index = true;
    if (nova != textObjecte(db, DisparadorNova) || buida != textObjecte(db, DisparadorBuida)) {
        if (nova == textObjecte(db, AnticNova) && buida == textObjecte(db, AnticBuida))
            d.antics = true;
        else
            d.objectes = true;
    }

    d.clausNoves = db.scalar(QStringLiteral("SELECT count(*) FROM (") + senseClau() + QLatin1Char(')')).toLongLong();
    d.baixes = db.scalar(QStringLiteral("SELECT count(*) FROM [Baixes] WHERE [IdGim] IS NOT NULL AND (typeof([IdGim]) <> "
                                        "'integer' OR [IdGim] NOT BETWEEN 1 AND %1)")
                             .arg(ClauParticipantMaxima))
                   .toInt();
    for (const char *t : {"gim", "Baixes", "Conjunts", "RutesMobils", "Correccions"})
        d.maxim = maximDe(db, QString::fromLatin1(t), d.maxim);
    // The counter: an integer at or above every key, leaving room for a newcomer. Empty with no key
    // anywhere is a new file's.
    const QVariant comptador = db.scalar(QStringLiteral("SELECT [UltimaClauGim] FROM [Dades]"));
    qint64 c = 0;
    if (comptador.isNull())
        d.comptadorSa = d.maxim == 0;
    else
        d.comptadorSa = (comptador.typeId() == QMetaType::LongLong || comptador.typeId() == QMetaType::Int)
                        && (c = comptador.toLongLong()) >= d.maxim && c < ClauParticipantMaxima;
    return d;
}

void crearIndex(Database &db)
{
    db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + quoteName(NomIndexClau));
    db.execute(QString::fromLatin1(IndexClau));
}

void crearDisparadors(Database &db)
{
    for (const QString &nom : {NomNova, NomBuida})
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteName(nom));
    for (const char *sql : {DisparadorNova, DisparadorBuida})
        db.execute(QString::fromLatin1(sql));
}

// Each participant without a sound key is given the next one after `comptador`, in the order of
// the bibs; the rows of the keyed tables naming her damaged key, when it was hers alone, follow
// her (a key two held reaches neither). All in one statement per table, through a map of the
// connection's own.
void donarClausNoves(Database &db, qint64 comptador)
{
    const QString mapa = QStringLiteral("[temp].[ClausParticipantsNoves]");
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + mapa);
    // The damaged key keeps its kind (the same affinity as the keyed columns'), so that it meets
    // them as it met them there.
    db.execute(QStringLiteral("CREATE TABLE %1 ([Dorsal] INTEGER PRIMARY KEY, [Vella] INTEGER, [Nova] INTEGER NOT NULL)").arg(mapa));
    db.execute(QStringLiteral("INSERT INTO %1 ([Dorsal], [Vella], [Nova]) SELECT [Dorsal], CASE WHEN [Titulars] = 1 THEN "
                              "[IdGim] END, ? + row_number() OVER (ORDER BY [Dorsal]) FROM (%2)")
                   .arg(mapa, senseClau()),
               {comptador});
    db.execute(QStringLiteral("CREATE INDEX [temp].[ClausParticipantsNovesVella] ON [ClausParticipantsNoves] ([Vella])"));
    db.execute(QStringLiteral("UPDATE [gim] SET [IdGim] = m.[Nova] FROM %1 m WHERE [gim].[Dorsal] = m.[Dorsal]").arg(mapa));
    for (const char *t : {"Conjunts", "RutesMobils", "Correccions"}) {
        const QString taula = QString::fromLatin1(t);
        if (db.hasTable(taula) && db.hasColumn(taula, QStringLiteral("IdGim")))
            db.execute(QStringLiteral("UPDATE %1 SET [IdGim] = m.[Nova] FROM %2 m WHERE %1.[IdGim] = m.[Vella]")
                           .arg(quoteName(taula), mapa));
    }
    db.execute(QStringLiteral("DROP TABLE ") + mapa);
}

}  // namespace

const QStringList &objectesClauParticipants()
{
    static const QStringList o{QString::fromLatin1(IndexClau), QString::fromLatin1(DisparadorNova),
                               QString::fromLatin1(DisparadorBuida)};
    return o;
}

bool garantirClausParticipants(Database &db, InformeClaus *informe, bool esmenar)
{
    InformeClaus propi;
    InformeClaus &inf = informe ? *informe : propi;
    Diagnosi d = diagnosticar(db);
    const auto informar = [&inf](const Diagnosi &x) {
        inf.objectes = inf.objectes || x.objectes;
        inf.antics = inf.antics || x.antics;
        inf.clausNoves += int(x.clausNoves);
        inf.baixesSenseClau += x.baixes;
        inf.comptador = inf.comptador || !x.comptadorSa;
    };
    if (d.sa())
        return true;
    // Triggers of an earlier form are no damage to tell; they are brought up to date when written.
    if (!esmenar) {
        informar(d);
        return !d.danyat();
    }
    // Mended under the write lock, on what the file holds then (another computer may have mended it
    // meanwhile).
    Transaction tx(db);
    // The index first: what follows reads the keys through it.
    if (d.index)
        crearIndex(db);
    d = diagnosticar(db);
    if (d.sa()) {
        tx.commit();
        return true;
    }
    if (d.index)
        crearIndex(db);
    qint64 comptador = d.maxim;
    if (d.comptadorSa)
        comptador = qMax(comptador, db.scalar(QStringLiteral("SELECT [UltimaClauGim] FROM [Dades]")).toLongLong());
    if (comptador > ClauParticipantMaxima - 1 - d.clausNoves)
        throw ClausExhaurides(db.path());
    informar(d);
    // The triggers go while the keys are given here, and come back as shipped.
    for (const QString &nom : {NomNova, NomBuida})
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteName(nom));
    const QString sense = QStringLiteral("[IdGim] IS NOT NULL AND (typeof([IdGim]) <> 'integer' OR [IdGim] NOT BETWEEN 1 AND %1)")
                              .arg(ClauParticipantMaxima);
    db.execute(QStringLiteral("UPDATE [Baixes] SET [IdGim] = NULL WHERE ") + sense);
    if (d.clausNoves != 0)
        donarClausNoves(db, comptador);
    db.execute(QStringLiteral("UPDATE [Dades] SET [UltimaClauGim] = ?"), {comptador + d.clausNoves});
    crearDisparadors(db);
    tx.commit();
    return true;
}

void clauRutesMobils(Database &db)
{
    const QString taula = QStringLiteral("RutesMobils");
    if (!db.hasTable(taula) || db.hasColumn(taula, QStringLiteral("IdGim")))
        return;
    Transaction tx(db);
    db.execute(QStringLiteral("ALTER TABLE [RutesMobils] ADD COLUMN [IdGim] INTEGER"));
    // A route noted before the key followed its participant's bib through every change: she is the
    // participant holding it now.
    db.execute(QStringLiteral("UPDATE [RutesMobils] SET [IdGim] = (SELECT g.[IdGim] FROM [gim] g WHERE g.[Dorsal] = "
                              "[RutesMobils].[Dorsal]) WHERE [Dorsal] IS NOT NULL"));
    tx.commit();
}

void crearTaulaCorreccions(Database &db)
{
    db.execute(creacioTaulaPrograma(QStringLiteral("Correccions")));
    for (const QString &index : indexosTaulaPrograma(QStringLiteral("Correccions")))
        db.execute(index);
}

void clauCorreccions(Database &db)
{
    const QString taula = QStringLiteral("Correccions");
    if (!db.hasTable(taula) || db.hasColumn(taula, QStringLiteral("IdGim")))
        return;
    // Each row names the participant holding its bib: the record's moves kept that true.
    Transaction tx(db);
    db.execute(QStringLiteral("Alter table Correccions rename to CorreccionsSenseClau"));
    crearTaulaCorreccions(db);
    db.execute(QStringLiteral("Insert or ignore into Correccions (Num, Aparell, Columna, IdGim) Select c.Num, c.Aparell, "
                              "c.Columna, (Select g.IdGim from gim g where g.Dorsal = c.Num) from CorreccionsSenseClau c"));
    db.execute(QStringLiteral("Drop table CorreccionsSenseClau"));
    tx.commit();
}

void clauTaulesPerDorsal(Database &db)
{
    clauRutesMobils(db);
    clauCorreccions(db);
}

}  // namespace store
