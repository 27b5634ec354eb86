#include "store/clauparticipants.h"

#include <QHash>
#include <QVariant>

#include "store/database.h"
#include "store/jetsql.h"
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
    bool antics = false;
    QList<qint64> dorsals;                // participants needing a fresh key, by bib
    QHash<qint64, QVariant> clausPropies;  // bib -> her damaged key, when no other row holds it
    int baixes = 0;
    qint64 maxim = 0;                     // the highest sound key the file names anywhere
    bool comptadorSa = false;
    bool danyat() const { return objectes || !dorsals.isEmpty() || baixes != 0 || !comptadorSa; }
    bool sa() const { return !danyat() && !antics; }
};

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
        d.objectes = true;
    if (nova != textObjecte(db, DisparadorNova) || buida != textObjecte(db, DisparadorBuida)) {
        if (nova == textObjecte(db, AnticNova) && buida == textObjecte(db, AnticBuida))
            d.antics = true;
        else
            d.objectes = true;
    }

    for (const QVariantList &r : db.rows(QStringLiteral(
             "SELECT [Dorsal], [IdGim], (SELECT count(*) FROM [gim] h WHERE h.[IdGim] = g.[IdGim]) FROM [gim] g WHERE "
             "typeof([IdGim]) <> 'integer' OR [IdGim] NOT BETWEEN 1 AND %1 OR EXISTS (SELECT 1 FROM [gim] h WHERE "
             "h.[IdGim] = g.[IdGim] AND h.[Dorsal] <> g.[Dorsal]) ORDER BY [Dorsal]")
                                             .arg(ClauParticipantMaxima))) {
        const qint64 dorsal = r.value(0).toLongLong();
        d.dorsals << dorsal;
        if (!r.value(1).isNull() && r.value(2).toLongLong() == 1)
            d.clausPropies.insert(dorsal, r.value(1));
    }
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

void crearObjectes(Database &db)
{
    for (const QString &nom : {NomNova, NomBuida})
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteName(nom));
    db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + quoteName(NomIndexClau));
    for (const char *sql : {IndexClau, DisparadorNova, DisparadorBuida})
        db.execute(QString::fromLatin1(sql));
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
        inf.clausNoves += int(x.dorsals.size());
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
    d = diagnosticar(db);
    if (d.sa()) {
        tx.commit();
        return true;
    }
    qint64 comptador = d.maxim;
    if (d.comptadorSa)
        comptador = qMax(comptador, db.scalar(QStringLiteral("SELECT [UltimaClauGim] FROM [Dades]")).toLongLong());
    if (comptador > ClauParticipantMaxima - 1 - qint64(d.dorsals.size()))
        throw ClausExhaurides(db.path());
    informar(d);
    // The triggers go while the keys are given here, and come back as shipped.
    for (const QString &nom : {NomNova, NomBuida})
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteName(nom));
    const QString sense = QStringLiteral("[IdGim] IS NOT NULL AND (typeof([IdGim]) <> 'integer' OR [IdGim] NOT BETWEEN 1 AND %1)")
                              .arg(ClauParticipantMaxima);
    db.execute(QStringLiteral("UPDATE [Baixes] SET [IdGim] = NULL WHERE ") + sense);
    for (qint64 dorsal : std::as_const(d.dorsals)) {
        const qint64 nova = ++comptador;
        db.execute(QStringLiteral("UPDATE [gim] SET [IdGim] = ? WHERE [Dorsal] = ?"), {nova, dorsal});
        // What named her damaged key, when it was hers alone, names her new one.
        const auto it = d.clausPropies.constFind(dorsal);
        if (it == d.clausPropies.cend())
            continue;
        for (const char *t : {"Conjunts", "RutesMobils", "Correccions"}) {
            const QString taula = QString::fromLatin1(t);
            if (db.hasTable(taula) && db.hasColumn(taula, QStringLiteral("IdGim")))
                db.execute(QStringLiteral("UPDATE %1 SET [IdGim] = ? WHERE [IdGim] = ?").arg(quoteName(taula)), {nova, it.value()});
        }
    }
    db.execute(QStringLiteral("UPDATE [Dades] SET [UltimaClauGim] = ?"), {comptador});
    crearObjectes(db);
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
    db.execute(QStringLiteral("Create table Correccions (Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, "
                              "Columna TEXT COLLATE JET NOT NULL, IdGim INTEGER)"));
    db.execute(QStringLiteral("Create unique index if not exists CorreccionsClau on Correccions (IdGim, Aparell, Columna) "
                              "where IdGim is not null"));
    db.execute(QStringLiteral("Create unique index if not exists CorreccionsNum on Correccions (Num, Aparell, Columna) "
                              "where IdGim is null"));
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
