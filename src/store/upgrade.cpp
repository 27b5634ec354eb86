#include "store/upgrade.h"

#include "common/replacefile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QLocale>
#include <QRegularExpression>
#include <QVariant>
#include <QtDebug>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <vector>

#include "common/causaerror.h"
#include "common/messages.h"
#include "common/paths.h"
#include "store/clauparticipants.h"
#include "store/database.h"
#include "store/jetsql.h"
#include "store/nomsesquema.h"
#include "store/taulesprograma.h"
#include "store/textosnets.h"

namespace store {

namespace {

// A file that lacks its version marker starts the ladder here. Every step skips the columns that
// already exist, so passing the first steps again only adds what such an old file may lack.
constexpr int VersioSenseMarca = 0;

// Column types in the engine's words. A Boolean is never Null: existing rows read False.
const char *const Boolean = "YESNO";
const char *const Integer = "INTEGER";
const char *const Long = "LONG";
const char *const Single = "SINGLE";
const char *const OleObject = "LONGBINARY";
const char *const Text = "TEXT";

struct NewColumn {
    const char *table;
    const char *name;
    const char *type;
};

struct Value {
    const char *column;
    QVariant value;
};

// The step from version `from` to from + 1 of a file whose version lives in Dades.
struct DadesStep {
    int from;
    std::vector<NewColumn> columns;
    std::vector<Value> values;
    std::vector<const char *> statements;  // run after the columns are added
    bool idCompe = false;                  // writes Dades.Id_Compe
    void (*despres)(Database &) = nullptr; // run after the statements
};

QString q(const char *name)
{
    return quoteName(QString::fromLatin1(name));
}

QString q(const QString &name)
{
    return quoteName(name);
}

// Adds a column unless the table already has it.
void addColumnOnce(Database &db, const QString &table, const QString &column, const char *type)
{
    if (db.hasColumn(table, column))
        return;
    if (qstrcmp(type, Boolean) == 0)
        db.addColumn(table, column, QStringLiteral("YESNO NOT NULL"), QStringLiteral("0"));
    else
        db.addColumn(table, column, QString::fromLatin1(type));
}

// A settings table that must hold exactly one row (the version and the settings of the file are
// its row): any other number of rows is a damaged file.
void unaFila(Database &db, const QString &table)
{
    const qint64 files = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(q(table))).toLongLong();
    if (files != 1)
        throw FitxerDanyat(db.path(), table, files);
}

// The version held in the one row of a table's Versio column, checked against the program's
// (versioComprovada).
int readVersion(Database &db, const QString &table, int versioPrograma)
{
    unaFila(db, table);
    return versioComprovada(db.scalar(QStringLiteral("SELECT [Versio] FROM %1").arg(q(table))), db.path(), versioPrograma);
}

// Gives a table a Versio column when it has none.
void ensureVersionColumn(Database &db, const QString &table)
{
    if (db.hasColumn(table, QStringLiteral("Versio")))
        return;
    Transaction tx(db);
    db.addColumn(table, QStringLiteral("Versio"), QString::fromLatin1(Integer));
    db.execute(QStringLiteral("UPDATE %1 SET [Versio] = ?").arg(q(table)), {VersioSenseMarca});
    tx.commit();
}

// The ladder: a counter starts at the stored version; while it is at most lastFrom the step of
// the version stored now is applied (none for a version without a step). applyStep returns false
// when the run must end after its step.
template <typename ReadVersion, typename ApplyStep>
int runLadder(int lastFrom, ReadVersion readVersionNow, ApplyStep applyStep)
{
    int counter = readVersionNow();
    while (counter <= lastFrom) {
        if (!applyStep(readVersionNow()))
            break;
        ++counter;
    }
    return readVersionNow();
}

void applyDadesStep(Database &db, const DadesStep &step, const QString &identificadorInstallacio)
{
    Transaction tx(db);
    for (const NewColumn &c : step.columns)
        addColumnOnce(db, QString::fromLatin1(c.table), QString::fromLatin1(c.name), c.type);
    for (const char *sql : step.statements)
        db.execute(QString::fromLatin1(sql));
    if (step.despres)
        step.despres(db);
    QStringList sets;
    QVariantList params;
    for (const Value &v : step.values) {
        sets << q(v.column) + QStringLiteral(" = ?");
        params << v.value;
    }
    if (step.idCompe) {
        sets << QStringLiteral("[Id_Compe] = ?");
        params << identitatCompeticio(identificadorInstallacio);
    }
    sets << QStringLiteral("[Versio] = ?");
    params << step.from + 1;
    db.execute(QStringLiteral("UPDATE [Dades] SET ") + sets.join(QStringLiteral(", ")), params);
    tx.commit();
}

// The indexes that tell tables of one shape apart (indexosDeFila). Each covers every column (the
// rowid's own aside) and its texts are compared as stored, a text first, so that no query reads
// through it and no result changes its order. Baixes has none: gim's indexes tell its rows from
// Baixes', and one over Baixes' columns would have to follow every column it gains.
struct IndexDeFila {
    const char *nom;
    const char *taula;
    const char *sql;
};

const IndexDeFila IndexosFilaCompeticio[] = {
    {"Grups_Fila", "Grups", "CREATE INDEX [Grups_Fila] ON [Grups] ([Grup] COLLATE BINARY)"},
    {"Vincles_Fila", "Vincles", "CREATE INDEX [Vincles_Fila] ON [Vincles] ([Vincle] COLLATE BINARY)"},
    {"Concurs_Fila", "Concurs",
     "CREATE INDEX [Concurs_Fila] ON [Concurs] ([Categoria] COLLATE BINARY, [NomConcurs] COLLATE BINARY, [Concurs], [Opti], [Control])"},
    {"PenEquip_Fila", "PenEquip",
     "CREATE INDEX [PenEquip_Fila] ON [PenEquip] ([NumPen] COLLATE BINARY, [Club] COLLATE BINARY, [VarPen] COLLATE BINARY, "
     "[Descripcio] COLLATE BINARY)"},
    {"Horari_Fila", "Horari", "CREATE INDEX [Horari_Fila] ON [Horari] ([HE] COLLATE BINARY, [HC] COLLATE BINARY, [Subdivisio], [Rotacio])"},
};

const IndexDeFila IndexosFilaConsulta[] = {
    {"Vincles_Fila", "Vincles", "CREATE INDEX [Vincles_Fila] ON [Vincles] ([Vincle] COLLATE BINARY)"},
    {"Concurs_Fila", "Concurs",
     "CREATE INDEX [Concurs_Fila] ON [Concurs] ([Categoria] COLLATE BINARY, [NomConcurs] COLLATE BINARY, [Concurs], [Opti], [Control])"},
    {"Competicio_Fila", "Competicio",
     "CREATE INDEX [Competicio_Fila] ON [Competicio] ([Competicio] COLLATE BINARY, [Lloc] COLLATE BINARY, [Data] COLLATE BINARY, "
     "[Path] COLLATE BINARY, [Id_Compe])"},
};

template <typename F>
void perIndexDeFila(bool consulta, F f)
{
    if (consulta)
        for (const IndexDeFila &i : IndexosFilaConsulta)
            f(i);
    else
        for (const IndexDeFila &i : IndexosFilaCompeticio)
            f(i);
}

// Whether a name of the file's schema is the program's name b, as the engine compares names.
bool mateixNom(const QString &a, const char *b)
{
    return store::mateixNom(a, QLatin1String(b));
}

// The indexes of indexosDeFila the file lacks, over tables it has. A name the file gives anything
// already is not the program's to take: a table, view or trigger of the user's, or an index of
// theirs defined otherwise (indexDeFilaPropi), is kept as it is, and that table has no such index.
QList<const IndexDeFila *> indexosDeFilaQueFalten(Database &db, bool consulta)
{
    QSet<QString> noms;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT lower(name) FROM sqlite_master")))
        noms.insert(r.value(0).toString());
    QList<const IndexDeFila *> out;
    perIndexDeFila(consulta, [&](const IndexDeFila &i) {
        if (!noms.contains(QString::fromLatin1(i.nom).toLower()) && db.hasTable(QString::fromLatin1(i.taula)))
            out << &i;
    });
    return out;
}

// Makes those the file lacks; writes nothing when none is missing. Another computer may make one
// (or its user one of theirs) meanwhile: what is missing is decided again under the lock.
void garantirIndexosDeFila(Database &db, bool consulta)
{
    if (indexosDeFilaQueFalten(db, consulta).isEmpty())
        return;
    if (indexosDeFilaHook())
        indexosDeFilaHook()(db);
    Transaction tx(db);
    for (const IndexDeFila *i : indexosDeFilaQueFalten(db, consulta))
        db.execute(QString::fromLatin1(i->sql));
    tx.commit();
}

// The program's unique indexes of a competition: the template's, and those of the tables the
// program makes itself (store/taulesprograma.h). A query file has none (its gim_Licencia allows a
// licence twice). sql null: the index is made as its table's entry there makes it.
struct IndexUnic {
    const char *nom;
    const char *taula;
    std::vector<const char *> columnes;
    const char *condicio;         // of a partial index; null for none
    const char *columnaCondicio;  // the column the condition reads
    const char *sql;
};

const IndexUnic IndexosUnicsCompeticio[] = {
    {"gim_Licencia", "gim", {"Licencia"}, nullptr, nullptr, "CREATE UNIQUE INDEX [gim_Licencia] ON [gim] ([Licencia])"},
    {"CorreccionsClau", "Correccions", {"IdGim", "Aparell", "Columna"}, "IdGim is not null", "IdGim", nullptr},
    {"CorreccionsNum", "Correccions", {"Num", "Aparell", "Columna"}, "IdGim is null", "IdGim", nullptr},
};

QString sqlIndexUnic(const IndexUnic &i)
{
    if (i.sql)
        return QString::fromLatin1(i.sql);
    const QString nom = QLatin1Char(' ') + QString::fromLatin1(i.nom) + QLatin1Char(' ');
    for (const QString &sql : indexosTaulaPrograma(QString::fromLatin1(i.taula)))
        if (sql.contains(nom, Qt::CaseInsensitive))
            return sql;
    return {};
}

// The unique indexes the file lacks, over tables that have their columns (a table of an earlier
// shape gets them when the program brings it up). A name the file gives anything already is its
// user's, as for indexosDeFila: kept, and no such index is made.
QList<const IndexUnic *> indexosUnicsQueFalten(Database &db, bool consulta)
{
    QList<const IndexUnic *> out;
    if (consulta)
        return out;
    QSet<QString> noms;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT lower(name) FROM sqlite_master")))
        noms.insert(r.value(0).toString());
    for (const IndexUnic &i : IndexosUnicsCompeticio) {
        const QString taula = QString::fromLatin1(i.taula);
        if (noms.contains(QString::fromLatin1(i.nom).toLower()) || !db.hasTable(taula))
            continue;
        // Those its condition reads too (corrections of the earlier shape, by bib alone, lack the
        // key: their own primary key holds them apart until the program brings them up).
        bool columnes = !i.columnaCondicio || db.hasColumn(taula, QString::fromLatin1(i.columnaCondicio));
        for (const char *c : i.columnes)
            columnes = columnes && db.hasColumn(taula, QString::fromLatin1(c));
        if (columnes)
            out << &i;
    }
    return out;
}

// The participant whose key (IdGim) clau is, as the user knows her: her bib and her name, those of
// them she has, of gim, or of Baixes for one withdrawn (told so); her key before them where another
// row of her table has the same, compared as the table compares them or as the message shows them
// (valorMostrat): bib and name alike tell the two apart by neither. None when no row holds the key,
// or more than one (of either table, or one of each), or when the one holding it has neither.
std::optional<ValorNomenat> participantDeClau(Database &db, const QVariant &clau)
{
    QList<QVariantList> files;
    QString taulaFila;
    for (const char *taula : {"gim", "Baixes"}) {
        if (!db.hasColumn(QString::fromLatin1(taula), QStringLiteral("IdGim")))
            continue;
        const QList<QVariantList> trobades =
            db.rows(QStringLiteral("SELECT Dorsal, Cognoms FROM %1 WHERE IdGim = ? LIMIT 2").arg(q(taula)), {clau});
        if (!trobades.isEmpty())
            taulaFila = QString::fromLatin1(taula);
        files << trobades;
    }
    if (files.size() != 1)
        return std::nullopt;
    const QVariant dorsal = files.at(0).value(0), cognoms = files.at(0).value(1);
    ValorNomenat out;
    out.baixa = taulaFila == QLatin1String("Baixes");
    if (!dorsal.isNull())
        out.valors << std::pair{QStringLiteral("Dorsal"), dorsal};
    if (!cognoms.isNull())
        out.valors << std::pair{QStringLiteral("Cognoms"), cognoms};
    if (out.valors.isEmpty())
        return std::nullopt;
    bool igual = db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE Dorsal IS ? AND Cognoms IS ? LIMIT 2)").arg(q(taulaFila)),
                           {dorsal, cognoms})
                     .toInt()
                 > 1;
    // One shown alike has a bib shown as hers: a number the table finds equal (or none, as she
    // has none), or a text as hers is.
    const auto mostrat = [](const QVariant &v) { return v.isNull() ? QString() : valorMostrat(v); };
    const bool dorsalText = dorsal.typeId() == QMetaType::QString || dorsal.typeId() == QMetaType::QByteArray;
    const QString semblants = dorsalText ? QStringLiteral("SELECT Dorsal, Cognoms FROM %1 WHERE typeof(Dorsal) IN ('text', 'blob')")
                                         : QStringLiteral("SELECT Dorsal, Cognoms FROM %1 WHERE Dorsal IS ?");
    const QString dorsalMostrat = mostrat(dorsal), cognomsMostrats = mostrat(cognoms);
    int vistes = 0;
    Query altres = db.query(semblants.arg(q(taulaFila)), dorsalText ? QVariantList{} : QVariantList{dorsal});
    while (!igual && altres.next())
        if (mostrat(altres.value(0)) == dorsalMostrat && mostrat(altres.value(1)) == cognomsMostrats)
            igual = ++vistes > 1;
    if (igual)
        out.valors.prepend(std::pair{QStringLiteral("IdGim"), clau});
    return out;
}

// One set of values of index i as the user knows them (IndexUnicRefusat::nomenats).
QList<ValorNomenat> valorsNomenats(Database &db, const IndexUnic &i, const QVariantList &valors)
{
    QList<ValorNomenat> out;
    for (qsizetype c = 0; c < qsizetype(i.columnes.size()) && c < valors.size(); ++c) {
        const QString columna = QString::fromLatin1(i.columnes[size_t(c)]);
        if (columna == QLatin1String("IdGim"))
            if (const auto participant = participantDeClau(db, valors.at(c))) {
                out << *participant;
                continue;
            }
        out << ValorNomenat{{std::pair{columna, valors.at(c)}}};
    }
    return out;
}

// The values that two rows or more hold in the index's columns (rows with a Null in one are
// distinct, as the index takes them), compared as the index compares them (each column's own
// collation), in the index's order: the first ones named, how many more counted; none when no
// value is held twice.
std::optional<IndexUnicRefusat> valorsRepetits(Database &db, const IndexUnic &i)
{
    QStringList columnes, condicions;
    for (const char *c : i.columnes) {
        columnes << q(c);
        condicions << q(c) + QStringLiteral(" IS NOT NULL");
    }
    if (i.condicio)
        condicions << QLatin1Char('(') + QString::fromLatin1(i.condicio) + QLatin1Char(')');
    const QString llista = columnes.join(QStringLiteral(", "));
    Query files = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %1 HAVING count(*) > 1")
                               .arg(llista, q(i.taula), condicions.join(QStringLiteral(" AND "))));
    IndexUnicRefusat r;
    bool algun = false;
    while (files.next()) {
        QVariantList valors;
        for (int c = 0; c < int(i.columnes.size()); ++c)
            valors << files.value(c);
        if (!algun)
            r.valors = valors;
        else if (r.mesValors.size() < IndexUnicRefusat::ValorsNomenats - 1)
            r.mesValors << valors;
        else
            ++r.altres;
        algun = true;
    }
    if (!algun)
        return std::nullopt;
    r.index = QString::fromLatin1(i.nom);
    r.taula = QString::fromLatin1(i.taula);
    for (const char *c : i.columnes)
        r.columnes << QString::fromLatin1(c);
    for (const QVariantList &conjunt : QList<QVariantList>{r.valors} + r.mesValors)
        r.nomenats << valorsNomenats(db, i, conjunt);
    return r;
}

// Makes the unique indexes the file lacks where its rows allow them; those its rows refuse (a
// value held twice, which only the user can tell how to mend) are left out and told in *refusats,
// every row as it was. Neither writes nor takes the write lock when none is missing, nor when
// every one missing is refused; a file this computer may not write, one another computer keeps
// locked, or one whose disk refuses the index, gets them at a later open (those refused are told
// all the same). Another computer may
// make one, or write a value twice, meanwhile: what is missing and what the rows allow are decided
// again under the lock.
void garantirIndexosUnics(Database &db, bool consulta, QVector<IndexUnicRefusat> *refusats)
{
    if (indexosUnicsQueFalten(db, consulta).isEmpty())
        return;
    if (indexosUnicsHook())
        indexosUnicsHook()(db);
    const QList<const IndexUnic *> falten = indexosUnicsQueFalten(db, consulta);
    const QVector<IndexUnicRefusat> vistos = indexosUnicsRefusats(db, consulta);
    const bool propia = !db.inTransaction();
    std::optional<Transaction> tx;
    if (vistos.size() < falten.size() && (db.inTransaction() || db.fitxerEscrivible())) {
        try {
            tx.emplace(db);
        } catch (const StoreError &) {
            // Another computer keeps the file.
        }
    }
    if (!tx) {
        if (refusats)
            *refusats << vistos;
        return;
    }
    QVector<IndexUnicRefusat> trobats;
    try {
        for (const IndexUnic *i : indexosUnicsQueFalten(db, consulta)) {
            if (const std::optional<IndexUnicRefusat> r = valorsRepetits(db, *i)) {
                trobats << *r;
                continue;
            }
            db.execute(sqlIndexUnic(*i));
        }
        tx->commit();
    } catch (const StoreError &e) {
        // A disk that takes no more (full, refusing the write, or refusing the journal the write
        // makes beside the file: a folder this computer may write in, fitxerEscrivible) leaves the
        // index to a later open, as a lock another computer keeps does: the file opens as it was.
        // Within the ladder's own transaction the failure is the ladder's.
        if (!propia || (e.number() != jet::DiskFull && e.number() != jet::DiskError && e.number() != jet::CannotOpen))
            throw;
        tx.reset();
        trobats = indexosUnicsRefusats(db, consulta);
    }
    if (refusats)
        *refusats << trobats;
}

const std::vector<DadesStep> &competitionSteps();
const std::vector<DadesStep> &querySteps();

int runDadesLadder(Database &db, bool consulta, const QString &identificadorInstallacio = QString(), InformeClaus *claus = nullptr,
                   bool paginesComprovades = false, QVector<IndexUnicRefusat> *refusats = nullptr)
{
    const std::vector<DadesStep> &steps = consulta ? querySteps() : competitionSteps();
    const int lastFrom = steps.back().from;
    const int current = lastFrom + 1;
    // A file at the current version is not written at all; a file the check refuses (damaged, or
    // of a newer version), never.
    const int stored = comprovarFitxer(db, consulta, paginesComprovades);
    // A competition's participant keys are checked at every pass: mended in the ladder's transaction,
    // or in their own at the current version (nothing is written when they are sound).
    if (stored == current) {
        // A file an earlier release made lacks the indexes that tell its tables of one shape apart.
        garantirIndexosDeFila(db, consulta);
        if (!consulta) {
            // Tables an earlier program of this version left naming participants by bib take
            // their keys first.
            clauTaulesPerDorsal(db);
            garantirClausParticipants(db, claus);
            // A unique index a repair could not make (rows sharing its values) is made once they
            // differ.
            garantirIndexosUnics(db, consulta, refusats);
            netejarTextosDesats(db);
        }
        return stored;
    }
    // The whole ladder is one transaction: a step that fails leaves the file as it was.
    Transaction tx(db);
    ensureVersionColumn(db, QStringLiteral("Dades"));
    const int reached = runLadder(
        lastFrom, [&] { return readVersion(db, QStringLiteral("Dades"), current); },
        [&](int version) {
            for (const DadesStep &s : steps)
                if (s.from == version)
                    applyDadesStep(db, s, identificadorInstallacio);
            return true;
        });
    if (reached == current)
        garantirIndexosDeFila(db, consulta);
    if (!consulta && reached == current) {
        garantirClausParticipants(db, claus);
        garantirIndexosUnics(db, consulta, refusats);
        netejarTextosDesats(db);
    }
    tx.commit();
    return reached;
}

// The indexes the scoring desk and the rankings read through (the last register number, the walk
// along the order of passage, the progress summary, one category's participants; a bib's exercise
// is found through Rot's unique Num and Aparell); a text column's index takes the column's JET
// collation. The template has them; older files get them with the last step.
const std::vector<const char *> CompetitionIndexes = {
    "CREATE INDEX IF NOT EXISTS [Rot_NumCon] ON [Rot] ([NumCon])",
    "CREATE INDEX IF NOT EXISTS [Rot_OrdrePas] ON [Rot] ([OrdrePas])",
    "CREATE INDEX IF NOT EXISTS [Rot_Subdivisio_Control] ON [Rot] ([Subdivisio], [Control])",
    "CREATE INDEX IF NOT EXISTS [gim_Categoria] ON [gim] ([Categoria])",
};

// Every participant has a key of her own (gim.IdGim), which no other participant shares, a bib
// change carries along and a newcomer never inherits: the triggers give one from a counter that
// never goes back (store/clauparticipants.h). A file of version 20 held none: whatever its new
// columns hold is set aside, and its participants take their keys in the order of their bibs.
void pasClauParticipants(Database &db)
{
    for (const char *sql : {"DROP TRIGGER IF EXISTS [gim_IdGim_Nova]", "DROP TRIGGER IF EXISTS [gim_IdGim_Buida]",
                            "DROP INDEX IF EXISTS [gim_IdGim]", "UPDATE [gim] SET [IdGim] = NULL",
                            "UPDATE [Dades] SET [UltimaClauGim] = NULL",
                            "UPDATE [Baixes] SET [IdGim] = NULL WHERE typeof([IdGim]) <> 'integer' OR [IdGim] NOT BETWEEN 1 AND 9223372036854775806"})
        db.execute(QString::fromLatin1(sql));
    for (const QString &sql : objectesClauParticipants())
        db.execute(sql);
    db.execute(QStringLiteral("UPDATE [gim] SET [IdGim] = NULL"));
    // A member row belongs to the group whose key it holds: the one group bearing its name, when
    // exactly one does (groups of one name shared their members' rows; those stay without a key).
    db.execute(QStringLiteral(
        "UPDATE [Conjunts] SET [IdGim] = (SELECT [IdGim] FROM [gim] WHERE [Conjunt] <> 0 AND [Cognoms] = [Conjunts].[Conjunt]) "
        "WHERE [IdGim] IS NULL AND (SELECT count(*) FROM [gim] WHERE [Conjunt] <> 0 AND [Cognoms] = [Conjunts].[Conjunt]) = 1"));
    // The phones' routes and the scorers' corrections named their participant by the bib she held:
    // each takes the key of the one holding it now, before anything can move a bib.
    clauTaulesPerDorsal(db);
}

// The columns of gim that Baixes lacked up to version 21, with gim's types.
std::vector<NewColumn> columnesBaixesDeGim()
{
    std::vector<NewColumn> c{{"Baixes", "Logo", OleObject}};
    for (const char *n : {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans", "Total", "RanCor", "RanAro", "RanPil",
                          "RanMas", "RanCin", "RanMan", "RanTot"})
        c.push_back({"Baixes", n, Text});
    for (const char *n : {"PuntCor", "PuntAro", "PuntPil", "PuntMas", "PuntCin", "PuntMan", "PuntTot"})
        c.push_back({"Baixes", n, Single});
    c.push_back({"Baixes", "Desempat", "TEXT(10)"});
    for (const char *n : {"QCor", "QAro", "QPil", "QMas", "QCin", "QMan", "QTot", "QEquip", "QConjun"})
        c.push_back({"Baixes", n, Integer});
    for (const char *n : {"EquipCor", "EquipAro", "EquipPil", "EquipMas", "EquipCin", "EquipMan", "EquipTot", "EquipTotal",
                          "PuntEquipCor", "PuntEquipAro", "PuntEquipPil", "PuntEquipMas", "PuntEquipCin", "PuntEquipMan",
                          "PuntEquipTot", "PuntEquipTotal", "ClasMillor", "PenEquip"})
        c.push_back({"Baixes", n, Text});
    c.push_back({"Baixes", "RanEquip", "TEXT(6)"});
    for (const char *n : {"free1", "free2", "free3", "Salt2"})
        c.push_back({"Baixes", n, Text});
    return c;
}

const std::vector<DadesStep> &competitionSteps()
{
    static const std::vector<DadesStep> steps = {
        {0, {{"Baixes", "Institucio", "TEXT(255)"}, {"Baixes", "NoEquip", Boolean}, {"Baixes", "Conjunt", Boolean}}, {}, {}},
        {1, {{"Dades", "CombiApa", Integer}}, {}, {}},
        {2, {{"gim", "Logo", OleObject}}, {}, {}},
        {3, {{"gim", "Desempat", "TEXT(10)"}, {"gim", "RanEquip", "TEXT(6)"}}, {}, {}},
        {4, {{"Dades", "Desempat", Boolean}}, {{"Desempat", false}}, {}},
        {5,
         {{"Dades", "Qualificacio", Boolean}, {"Dades", "QInd", Integer}, {"Dades", "QIndMax", Integer},
          {"Dades", "QIndRes", Integer}, {"Dades", "QApa", Integer}, {"Dades", "QApaMax", Integer},
          {"Dades", "QApaRes", Integer}, {"Dades", "QEquip", Integer}, {"Dades", "QConjun", Integer},
          {"Dades", "QAgrupar", Boolean}, {"gim", "QCor", Integer}, {"gim", "QAro", Integer}, {"gim", "QPil", Integer},
          {"gim", "QMas", Integer}, {"gim", "QCin", Integer}, {"gim", "QMan", Integer}, {"gim", "QTot", Integer},
          {"gim", "QEquip", Integer}, {"gim", "QConjun", Integer}},
         {{"Qualificacio", false}, {"QInd", 24}, {"QIndMax", 2}, {"QIndRes", 3}, {"QApa", 8}, {"QApaMax", 2},
          {"QApaRes", 3}, {"QEquip", 8}, {"QConjun", 8}, {"QAgrupar", true}},
         {}},
        {6,
         {{"Dades", "LogoFila", Single}, {"Dades", "LogoColumna", Single}, {"Dades", "LogoAlsada", Single},
          {"Dades", "LogoAmplada", Single}, {"Dades", "MaxNotesEquip", Integer}},
         {}, {}},
        {7, {{"Rot", "E5", "TEXT(6)"}, {"Rot", "E6", "TEXT(6)"}}, {}, {}},
        {8,
         {{"AparellsConjunts", "TotCor", Single}, {"AparellsConjunts", "TotAro", Single},
          {"AparellsConjunts", "TotPil", Single}, {"AparellsConjunts", "TotMas", Single},
          {"AparellsConjunts", "TotCin", Single}, {"AparellsConjunts", "TotMan", Single}},
         {},
         {"Update AparellsConjunts set TotCor=5;", "Update AparellsConjunts set TotAro=5;",
          "Update AparellsConjunts set TotPil=5;", "Update AparellsConjunts set TotMas=5;",
          "Update AparellsConjunts set TotCin=5;", "Update AparellsConjunts set TotMan=5;"}},
        {9, {{"Dades", "SelNotesEquips", Boolean}, {"Dades", "NumNotesEquips", Integer}},
         {{"SelNotesEquips", false}, {"NumNotesEquips", 10}}, {}},
        {10, {{"Dades", "Id_Compe", Text}}, {}, {}, true},
        {11, {{"Dades", "Clau", Text}}, {}, {}},
        {12, {{"Dades", "XarxaMobil", Single}}, {{"XarxaMobil", 0}}, {}},
        {13, {{"Rot", "NoPuntuar", Boolean}}, {}, {}},
        {14, {{"Dades", "SelNotesIndividual", Boolean}, {"Dades", "NumNotesIndividual", Integer}},
         {{"SelNotesIndividual", false}, {"NumNotesIndividual", 3}}, {}},
        {15, {{"Dades", "MaximNotaD", Text}}, {{"MaximNotaD", QStringLiteral("10")}}, {}},
        {16, {{"Dades", "NotaMaximaD", Single}, {"Dades", "NotaMaximaE", Single}, {"Dades", "NotaMaximaA", Single}},
         {{"NotaMaximaD", 10}, {"NotaMaximaE", 10}, {"NotaMaximaA", 10}}, {}},
        {17, {{"Rot", "TOTALEA", "TEXT(6)"}, {"Rot", "TOTALET", "TEXT(6)"}}, {}, {}},
        {18, {{"Dades", "NotaEDeduccio", Boolean}}, {{"NotaEDeduccio", false}}, {}},
        {19, {{"gim", "free1", Text}, {"gim", "free2", Text}, {"gim", "free3", Text}}, {}, CompetitionIndexes},
        {20,
         {{"Dades", "UltimaClauGim", Integer}, {"gim", "IdGim", Integer}, {"Baixes", "IdGim", Integer}, {"Conjunts", "IdGim", Integer}},
         {},
         {},
         false,
         pasClauParticipants},
        // The notebook of withdrawals keeps every column of her row, so that a return gives her back
        // all she had (her results-service id in free1 among them).
        {21, columnesBaixesDeGim(), {}, {}},
    };
    return steps;
}

const std::vector<DadesStep> &querySteps()
{
    static const std::vector<DadesStep> steps = {
        {0,
         {{"Gim", "Conjunt", Boolean}, {"Notes", "Conjunt", Boolean}, {"Dades", "LogoFila", Single},
          {"Dades", "LogoColumna", Single}, {"Dades", "LogoAlsada", Single}, {"Dades", "LogoAmplada", Single},
          {"Dades", "MaxNotesEquip", Integer}, {"Dades", "Desempat", Boolean}},
         {{"Desempat", false}},
         {}},
        {1,
         {{"Dades", "SelNotesIndividual", Boolean}, {"Dades", "NumNotesIndividual", Integer},
          {"Dades", "SelNotesEquips", Boolean}, {"Dades", "NumNotesEquips", Integer}},
         {{"SelNotesIndividual", false}, {"NumNotesIndividual", 3}, {"SelNotesEquips", false}, {"NumNotesEquips", 10}},
         {}},
    };
    return steps;
}

// ---------------------------------------------------------------------------------------------
// Copying rows between files with the same tables.

// Copies the current row of source into table of db, matching columns by name. skipFirst leaves
// out the target's first column (the automatic counter, which the new row receives afresh; when
// the table was made by "Select ... into" the counter is a plain number and gets the next one).
class RowCopier {
public:
    RowCopier(Database &db, const QString &table, const Query &source, bool skipFirst, const QStringList &leftOut = {})
        : m_db(db), m_table(table)
    {
        const QList<ColumnInfo> target = db.columns(table);
        QStringList names;
        QStringList marks;
        for (int t = 0; t < target.size(); ++t) {
            if (skipFirst && t == 0) {
                const bool counter = target[0].primaryKey && clauNom(target[0].type) == QLatin1String("integer");
                if (!counter) {
                    m_counter = target[0].name;
                    names << q(m_counter);
                    marks << QStringLiteral("?");
                }
                continue;
            }
            if (conteNom(leftOut, target[t].name))
                continue;
            for (int s = skipFirst ? 1 : 0; s < source.columnCount(); ++s) {
                if (store::mateixNom(source.columnName(s), target[t].name)) {
                    names << q(target[t].name);
                    marks << QStringLiteral("?");
                    m_sourceIndex << s;
                    break;
                }
            }
        }
        m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(q(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }

    void copy(const Query &source)
    {
        QVariantList values;
        if (!m_counter.isEmpty())
            values << m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(q(m_counter), q(m_table)));
        for (int s : std::as_const(m_sourceIndex))
            values << source.value(s);
        m_db.execute(m_sql, values);
    }

private:
    Database &m_db;
    QString m_table;
    QString m_counter;
    QList<int> m_sourceIndex;
    QString m_sql;
};

// Adds the stock set's rows of a table, highest Id first, each with a new counter.
void addStockRows(Database &db, Database &stock, const QString &table)
{
    Query rows = stock.query(QStringLiteral("Select * from %1 order by id desc, idauto desc;").arg(q(table)));
    std::optional<RowCopier> copier;
    while (rows.next()) {
        if (!copier)
            copier.emplace(db, table, rows, true);
        copier->copy(rows);
    }
}

// Refreshes the stock formats (Id below 10) of a table from the stock set; the user's stay.
void refreshTable(Database &db, Database &stock, const QString &table, const QStringList &removedTitles = {})
{
    db.execute(QStringLiteral("Delete * from %1 where id < 10;").arg(q(table)));
    for (const QString &title : removedTitles)
        db.execute(QStringLiteral("Delete * from %1 where Titol = ?;").arg(q(table)), {title});
    addStockRows(db, stock, table);
}

// ---------------------------------------------------------------------------------------------
// format.mdb

const char *const ReportKinds[] = {
    "Aparells",      "Equips",        "GeneralCateEnt", "GeneralCateGim", "GeneralCateJut", "GeneralEntrena",
    "GeneralEquip",  "GeneralFed",    "GeneralGim",     "GeneralJutges",  "Individual",     "Jutgesses",
    "LlistatBaixes", "LlistatEntrena", "LlistatEquip",  "LlistatGim",     "LlistatGrup",    "LlistatJut",
    "LlistatPaper",  "LlistatPas",    "LlistatPenal",
};

bool isFormatTable(const QString &name)
{
    return name.startsWith(QLatin1String("Format"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("Cos"), Qt::CaseInsensitive);
}

// The page items that the page header and footer tables take over, in the language idioma.
QStringList pageItemTitles(int idioma)
{
    using common::Missatge;
    return {
        QStringLiteral("Torvel.jpg"),
        Missatge(109, idioma).toUpper() + QLatin1Char(' ') + Missatge(63, idioma).toUpper(),
        Missatge(109, idioma).toUpper() + QLatin1Char(' ') + Missatge(64, idioma).toUpper(),
        Missatge(683, idioma),
        Missatge(682, idioma),
        Missatge(692, idioma),
        Missatge(693, idioma),
        Missatge(694, idioma),
        Missatge(63, idioma),
        Missatge(562, idioma) + QLatin1Char(' ') + Missatge(64, idioma),
    };
}

Database openStockSet(const QString &stockSet, const QString &connect)
{
    // A stock set that lost index entries reads back only part of its rows, with no error.
    comprovarFitxerInstallat(stockSet);
    return Database::open(stockSet, connect);
}

void refreshTables(Database &db, const QString &stockSet, const QString &connect, const QStringList &tables)
{
    Database stock = openStockSet(stockSet, connect);
    for (const QString &t : tables)
        refreshTable(db, stock, t);
}

// Replaces format.mdb by the stock set, keeping the user's formats (Id 10 and above) of every
// format table the stock set also has. The new file is built under a temporary name and moved
// over the old one only when complete. Returns the version of the new file.
int replaceFormatFile(Database &db, const QString &path, const QString &stockSet, const QString &connect)
{
    if (!QFile::exists(stockSet))
        throw jetError(jet::FileNotFound, stockSet);
    // A damaged stock set copied over the user's file would leave the user with a damaged one.
    comprovarFitxerInstallat(stockSet);
    // The new file is built in a working folder of its own beside the old one (nothing beside it,
    // whatever its name, is the program's to remove) and takes its place in one rename.
    common::FileReplacement nova(path);
    if (nova.failure() != common::ReplaceFailure::None)
        throw jetError(jet::CannotOpen, path);
    const QString building = nova.working();
    if (!common::copyFileTo(stockSet, building))
        throw jetError(jet::CannotOpen, building);
    QFile::setPermissions(building, QFile::permissions(building) | QFileDevice::WriteOwner);
    int version = 0;
    {
        Database fresh = Database::open(building, connect);
        Transaction tx(fresh);
        for (const QString &table : db.tableNames()) {
            if (!isFormatTable(table) || !fresh.hasTable(table) || !db.hasColumn(table, QStringLiteral("Id")))
                continue;
            Query rows = db.query(QStringLiteral("Select * from %1 where Id >= 10 order by IdAuto;").arg(q(table)));
            std::optional<RowCopier> copier;
            while (rows.next()) {
                if (!copier)
                    copier.emplace(fresh, table, rows, true);
                copier->copy(rows);
            }
        }
        tx.commit();
        version = readVersion(fresh, QStringLiteral("Versio"), VersioFormat);
        fresh.close();
    }
    db.close();
    if (!nova.commit().isEmpty())
        throw jetError(jet::CannotOpen, path);
    return version;
}

void setFormatVersion(Database &db, int version)
{
    db.execute(QStringLiteral("UPDATE [Versio] SET [Versio] = ?"), {version});
}

}  // namespace

QString valorMostrat(const QVariant &valor)
{
    if (valor.typeId() != QMetaType::QString && valor.typeId() != QMetaType::QByteArray)
        return valor.toString();
    constexpr qsizetype Maxim = 80;
    const QString text = valor.toString().normalized(QString::NormalizationForm_C);
    QString out;
    bool blanc = false;  // the last one shown stands for a line break or a control character
    for (qsizetype i = 0; i < text.size() && out.size() <= Maxim; ++i) {
        char32_t c = text.at(i).unicode();
        const bool parell = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (parell)
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            if (!blanc)
                out += QLatin1Char(' ');
            blanc = true;
            break;
        case QChar::Other_Format:
            break;
        case QChar::Separator_Space:
            out += QLatin1Char(' ');
            blanc = false;
            break;
        default:
            out += parell ? text.mid(i, 2) : QString(text.at(i));
            blanc = false;
        }
        if (parell)
            ++i;
    }
    if (out.size() > Maxim)
        out = out.left(out.at(Maxim - 1).isHighSurrogate() ? Maxim - 1 : Maxim) + QChar(0x2026);
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// ---------------------------------------------------------------------------------------------

VersioPosterior::VersioPosterior(const QString &path, qint64 versio, int versioPrograma, const QStringList &columnes)
    : StoreError(jet::Other, columnes.isEmpty()
                                 ? QStringLiteral("'%1' comes from a newer version of the program (version %2; this "
                                                  "program knows up to %3).")
                                       .arg(path)
                                       .arg(versio)
                                       .arg(versioPrograma)
                                 : QStringLiteral("'%1' comes from a newer version of the program (columns this program "
                                                  "does not know: %2).")
                                       .arg(path, columnes.join(QStringLiteral(", "))))
    , m_path(path)
    , m_versio(versio)
    , m_versioPrograma(versioPrograma)
    , m_columnes(columnes)
{
}

FitxerDanyat::FitxerDanyat(const QString &path, const QString &taula, qint64 files)
    : StoreError(jet::Other, QStringLiteral("'%1' is damaged: the table %2 must hold one row and holds %3.")
                                 .arg(path, taula)
                                 .arg(files))
    , m_path(path)
    , m_causa(Causa::Files)
    , m_taula(taula)
    , m_files(files)
{
}

FitxerDanyat::FitxerDanyat(const QString &path, const QStringList &absents)
    : StoreError(jet::Other, QStringLiteral("'%1' is damaged: it lacks %2.").arg(path, absents.join(QStringLiteral(", "))))
    , m_path(path)
    , m_causa(Causa::Absents)
    , m_absents(absents)
{
}

FitxerDanyat::FitxerDanyat(const QString &path, const QString &valor, const QString &description)
    : StoreError(jet::Other, description)
    , m_path(path)
    , m_causa(Causa::Versio)
    , m_valor(valor)
{
}

FitxerDanyat::FitxerDanyat(const QString &path, Causa causa, const QString &description)
    : StoreError(jet::Other, description)
    , m_path(path)
    , m_causa(causa)
{
}

FitxerDanyat FitxerDanyat::pagines(const QStringList &fitxers, const QStringList &trobats)
{
    const QString trobat = trobats.join(QLatin1Char('\n'));
    FitxerDanyat e(fitxers.value(0), Causa::Pagines, trobat);
    e.m_valor = trobat;
    e.m_fitxers = fitxers;
    e.m_trobats = trobats;
    return e;
}

FitxerInstallacioDanyat::FitxerInstallacioDanyat(const QString &path, const QString &trobat)
    : StoreError(jet::Other, QStringLiteral("'%1', shipped with the program, is damaged (%2).").arg(path, trobat))
    , m_path(path)
{
}

ClausExhaurides::ClausExhaurides(const QString &path)
    : FitxerDanyat(path, Causa::Claus,
                   QStringLiteral("'%1' is damaged: a participant's key stands at the limit of the keys, and no "
                                  "newcomer could be given one.").arg(path))
{
}

VersioDanyada::VersioDanyada(const QString &path, const QString &valor)
    : FitxerDanyat(path, valor,
                   QStringLiteral("'%1' holds no version the program can read (%2): the file is damaged.").arg(path, valor))
{
}

bool enterEmmagatzemat(const QVariant &valor, qint64 *n)
{
    bool ok = false;
    *n = 0;
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        *n = valor.toLongLong(&ok);
        break;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const quint64 u = valor.toULongLong(&ok);
        ok = ok && u <= quint64(std::numeric_limits<qint64>::max());
        *n = qint64(u);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // A whole number kept as a real; the bound leaves out what no count reaches.
        const double d = valor.toDouble(&ok);
        ok = ok && std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18;
        *n = ok ? qint64(d) : 0;
        break;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        *n = valor.toString().trimmed().toLongLong(&ok);
        break;
    default:
        break;
    }
    return ok && *n >= 0;
}

qint64 versioEmmagatzemada(const QVariant &valor, const QString &path)
{
    if (valor.isNull())
        throw VersioDanyada(path, QStringLiteral("Null"));
    qint64 n = 0;
    if (!enterEmmagatzemat(valor, &n))
        throw VersioDanyada(path, valor.toString());
    return n;
}

int versioComprovada(const QVariant &valor, const QString &path, int versioPrograma)
{
    const qint64 n = versioEmmagatzemada(valor, path);
    if (n > versioPrograma)
        throw VersioPosterior(path, n, versioPrograma);
    return int(n);
}

QStringList indexosDeFila(bool consulta)
{
    QStringList out;
    perIndexDeFila(consulta, [&out](const IndexDeFila &i) { out << QString::fromLatin1(i.nom); });
    return out;
}

bool nomIndexDeFila(const QString &nom)
{
    bool es = false;
    for (const bool consulta : {false, true})
        perIndexDeFila(consulta, [&](const IndexDeFila &i) { es = es || mateixNom(nom, i.nom); });
    return es;
}

bool indexDeFilaPropi(const QString &nom, const QString &sql)
{
    bool es = false;
    for (const bool consulta : {false, true})
        perIndexDeFila(consulta, [&](const IndexDeFila &i) {
            es = es || (mateixNom(nom, i.nom) && definicioComparable(sql) == definicioComparable(QString::fromLatin1(i.sql)));
        });
    return es;
}

bool esConsulta(Database &db)
{
    const QString dades = QStringLiteral("Dades");
    if (!db.hasTable(dades) || !db.hasColumn(dades, QStringLiteral("Model")))
        return false;
    return db.scalar(QStringLiteral("SELECT [Model] FROM [Dades] LIMIT 1")).toString().startsWith(QLatin1Char('C'));
}

namespace {

// What the engine's whole check finds (at most 20 lines; its headers naming the database left out).
QStringList problemesPagines(Database &db)
{
    Query check = db.query(QStringLiteral("PRAGMA integrity_check(20)"));
    QStringList problemes;
    while (check.next()) {
        const QString line = check.text(0);
        if (line.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            for (const QString &l : line.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!l.startsWith(QLatin1String("***")))
                    problemes << l;
    }
    return problemes;
}

}  // namespace

void comprovarFitxerInstallat(const QString &path)
{
    struct Vist {
        QDateTime modificat;
        qint64 mida = -1;
    };
    static QMutex mutex;
    static QHash<QString, Vist> sans;
    const QFileInfo info(path);
    if (!info.exists())
        return;
    QMutexLocker lock(&mutex);
    const auto vist = sans.constFind(path);
    if (vist != sans.cend() && vist->modificat == info.lastModified() && vist->mida == info.size())
        return;
    QString trobat;
    try {
        Database db = Database::openReadOnly(path);
        const QStringList problemes = problemesPagines(db);
        if (!problemes.isEmpty())
            trobat = problemes.first();
        else if (db.tableNames().isEmpty())
            // An empty file opens as a database without tables: no shipped file is one.
            trobat = QStringLiteral("no table");
    } catch (const StoreError &e) {
        if (e.number() != jet::Damaged && e.number() != jet::UnrecognizedFormat)
            throw;
        trobat = e.description();
    }
    if (!trobat.isEmpty())
        throw FitxerInstallacioDanyat(path, trobat);
    sans.insert(path, Vist{info.lastModified(), info.size()});
}

namespace {

// The tables of the shipped template at path and the columns of each, in their order: read once
// while the file stays as it was (every open checks a file against them), and only from a sound
// template (a damaged one would make every file checked against it look damaged).
QList<QPair<QString, QStringList>> taulesPlantilla(const QString &path)
{
    struct Llegida {
        QDateTime modificada;
        qint64 mida = -1;
        QList<QPair<QString, QStringList>> taules;
    };
    static QMutex mutex;
    static QHash<QString, Llegida> llegides;
    const QFileInfo info(path);
    QMutexLocker lock(&mutex);
    const auto feta = llegides.constFind(path);
    if (feta != llegides.cend() && feta->modificada == info.lastModified() && feta->mida == info.size())
        return feta->taules;
    Llegida l{info.lastModified(), info.size(), {}};
    comprovarFitxerInstallat(path);
    Database model = Database::openReadOnly(path);
    for (const QString &taula : model.tableNames())
        l.taules.append({taula, model.columnNames(taula)});
    llegides.insert(path, l);
    return l.taules;
}

}  // namespace

void comprovarPagines(Database &db)
{
    // The engine's whole check: its pages, and every index against its table (an index that lost
    // an entry would let a lookup miss a row and a write land on another). Its lighter check
    // compares no index with its table. A schema it cannot read fails here too.
    const QStringList problemes = problemesPagines(db);
    if (!problemes.isEmpty())
        throw StoreError(jet::Damaged, jetDescription(jet::Damaged, db.path()) + QStringLiteral(" (") + problemes.first()
                                           + QLatin1Char(')'),
                         db.path());
}

QString comprovarFitxerPrograma(const QString &path, const QString &connect)
{
    if (!QFileInfo::exists(path))
        return {};
    QString trobat;
    try {
        Database db = Database::open(path, connect);
        const QStringList problemes = problemesPagines(db);
        if (problemes.isEmpty())
            return {};
        trobat = problemes.first();
    } catch (const StoreError &e) {
        if (e.number() != jet::Damaged && e.number() != jet::UnrecognizedFormat)
            throw;
        trobat = e.description();
    }
    refusarFinsQueSiguiSa(path);
    return QFileInfo(path).fileName() + QStringLiteral(": ") + trobat;
}

int comprovarFitxer(Database &db, bool consulta, bool paginesComprovades)
{
    const QString path = db.path();
    // The engine reports a damaged page only when a statement reads it, and a damaged index not
    // at all: the whole check runs before anything is read from the file (unless the caller made
    // it on this file just now).
    if (!paginesComprovades)
        comprovarPagines(db);
    const QString dades = QStringLiteral("Dades");
    if (!db.hasTable(dades))
        throw jetError(jet::MissingTable, dades);
    unaFila(db, dades);
    const int programa = consulta ? VersioConsulta : VersioCompeticio;
    // A file older than the version column is at version 0: the ladder gives it the column.
    const bool ambVersio = db.hasColumn(dades, QStringLiteral("Versio"));
    const int versio =
        ambVersio ? versioComprovada(db.scalar(QStringLiteral("SELECT [Versio] FROM [Dades]")), path, programa) : VersioSenseMarca;

    // The template the build ships holds exactly this program's tables and columns (the program
    // folder's copy may be older).
    const QString plantilla = common::Paths::shippedFolder()
                              + (consulta ? QStringLiteral("/RG/Consulta.mdb") : QStringLiteral("/RG/Gim~¬.mdb"));
    if (!QFile::exists(plantilla))
        return versio;
    const QList<QPair<QString, QStringList>> model = taulesPlantilla(plantilla);
    const std::vector<DadesStep> &steps = consulta ? querySteps() : competitionSteps();
    const auto igual = [](const QString &a, const char *b) { return mateixNom(a, b); };
    // A column that a step from the file's version on adds is not there yet.
    const auto perAfegir = [&](const QString &taula, const QString &columna) {
        if (!ambVersio && store::mateixNom(taula, dades) && mateixNom(columna, "Versio"))
            return true;
        for (const DadesStep &step : steps)
            if (step.from >= versio)
                for (const NewColumn &c : step.columns)
                    if (igual(taula, c.table) && igual(columna, c.name))
                        return true;
        return false;
    };
    // (Names compared as the engine compares them.)
    QSet<QString> propies;
    for (const QString &t : db.tableNames())
        propies.insert(clauNom(t));
    QStringList absents, desconegudes;
    for (const auto &[taula, esperades] : model) {
        if (!propies.contains(clauNom(taula))) {
            // The notes of texts to clean: the open makes them in a file that lacks them.
            if (mateixNom(taula, "TextosPerNetejar"))
                continue;
            absents << taula;
            continue;
        }
        const QStringList presents = db.columnNames(taula);
        QSet<QString> conegudes, tingudes;
        for (const QString &c : esperades)
            conegudes.insert(clauNom(c));
        for (const QString &c : presents)
            tingudes.insert(clauNom(c));
        for (const QString &c : esperades)
            if (!tingudes.contains(clauNom(c)) && !perAfegir(taula, c))
                absents << taula + QLatin1Char('.') + c;
        for (const QString &c : presents)
            if (!conegudes.contains(clauNom(c)))
                desconegudes << taula + QLatin1Char('.') + c;
    }
    if (!absents.isEmpty())
        throw FitxerDanyat(path, absents);
    if (!desconegudes.isEmpty())
        throw VersioPosterior(path, versio, programa, desconegudes);
    return versio;
}

QStringList columnesAfegidesDesDe(bool consulta, int versio, const QString &taula)
{
    QStringList out;
    for (const DadesStep &step : consulta ? querySteps() : competitionSteps())
        if (step.from >= versio)
            for (const NewColumn &c : step.columns)
                if (mateixNom(taula, c.table))
                    out << QString::fromLatin1(c.name);
    return out;
}

QString causaRefus(const std::exception &e, int idioma)
{
    // A first start whose language is not set yet speaks Catalan.
    const auto Missatge = [l = idioma >= 1 && idioma <= 4 ? idioma : 1](int code, int) { return common::Missatge(code, l); };
    if (const auto *d = dynamic_cast<const FitxerDanyat *>(&e)) {
        switch (d->causa()) {
        case FitxerDanyat::Causa::Files:
            return Missatge(1231, idioma).arg(d->taula()).arg(d->files());
        case FitxerDanyat::Causa::Absents:
            return Missatge(1230, idioma).arg(d->absents().join(QStringLiteral(", ")));
        case FitxerDanyat::Causa::Versio:
            return Missatge(1232, idioma).arg(d->valor());
        case FitxerDanyat::Causa::Claus:
            return Missatge(1291, idioma);
        case FitxerDanyat::Causa::Pagines: {
            // What the engine's check says is in its own English words (they go to the log): the
            // user is told, for each file, an index that does not match its table by the index's
            // name, anything else as parts of the file that cannot be read.
            static const QRegularExpression index(QStringLiteral("\\bindex (\\S+)"));
            QStringList linies;
            for (qsizetype i = 0; i < d->fitxers().size(); ++i) {
                const QString nom = QFileInfo(d->fitxers().at(i)).fileName();
                const QRegularExpressionMatch m = index.match(d->trobats().value(i));
                linies << (m.hasMatch() ? Missatge(1517, idioma).arg(nom, m.captured(1)) : Missatge(1518, idioma).arg(nom));
            }
            return Missatge(1385, idioma).arg(linies.join(QLatin1Char('\n')));
        }
        }
    }
    if (const auto *p = dynamic_cast<const VersioPosterior *>(&e)) {
        if (!p->columnes().isEmpty())
            return Missatge(1234, idioma).arg(p->columnes().join(QStringLiteral(", ")));
        return Missatge(1233, idioma).arg(p->versio()).arg(p->versioPrograma());
    }
    if (const auto *s = dynamic_cast<const StoreError *>(&e))
        return QString::number(s->number()) + QStringLiteral(": ") + common::causaErrorBaseDades(*s, idioma >= 1 && idioma <= 4 ? idioma : 1);
    // Not the file's (no number tells it): told in the user's words, the program's own (English)
    // to the log.
    qWarning().noquote() << "refused:" << e.what();
    return Missatge(1618, idioma);
}

QString textRefus(const std::exception &e, int idioma)
{
    if (dynamic_cast<const FitxerDanyat *>(&e))
        return common::Missatge(42, idioma >= 1 && idioma <= 4 ? idioma : 1) + QLatin1Char(' ') + causaRefus(e, idioma);
    return causaRefus(e, idioma);
}

QString missatgeRefus(const std::exception &e, const QString &path, int idioma)
{
    if (dynamic_cast<const VersioPosterior *>(&e))
        return QFileInfo(path).fileName().toUpper() + QStringLiteral(" : ") + causaRefus(e, idioma);
    return common::Missatge(42, idioma >= 1 && idioma <= 4 ? idioma : 1).toUpper() + QStringLiteral("\n\n")
           + causaRefus(e, idioma);
}

QString textRefus(const std::exception_ptr &e, int idioma)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception &x) {
        return textRefus(x, idioma);
    } catch (...) {
    }
    return QString();
}

QString identitatCompeticio(const QString &identificadorInstallacio, const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    // The system's time format without the time zone, which the clock of the original desktop
    // never showed.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*(?<![A-Za-z'])t+(?![A-Za-z'])"));
    timeFormat.remove(zone);
    return identificadorInstallacio + QLatin1Char(' ')
        + locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(when.time(), timeFormat.trimmed());
}

int ActualitzarVersioCompeticio(const QString &path, const QString &connect, const QString &identificadorInstallacio,
                                InformeClaus *claus, bool paginesComprovades, QVector<IndexUnicRefusat> *refusats)
{
    Database db = Database::open(path, connect);
    return runDadesLadder(db, false, identificadorInstallacio, claus, paginesComprovades, refusats);
}

int ActualitzarVersioConsulta(const QString &path, const QString &connect, bool paginesComprovades)
{
    Database db = Database::open(path, connect);
    return runDadesLadder(db, true, QString(), nullptr, paginesComprovades);
}

int ActualitzarVersioCompeticio(Database &db, const QString &identificadorInstallacio, InformeClaus *claus,
                                bool paginesComprovades, QVector<IndexUnicRefusat> *refusats)
{
    return runDadesLadder(db, false, identificadorInstallacio, claus, paginesComprovades, refusats);
}

int ActualitzarVersioConsulta(Database &db, bool paginesComprovades)
{
    return runDadesLadder(db, true, QString(), nullptr, paginesComprovades);
}

namespace {

// The registry's tables whose records windows load and save again.
const char *const TaulesAmbClau[] = {"Gimnasta",     "Jutges",           "Entrenador",    "Club",     "Categoria", "Equips",
                                     "CategoriaJut", "CategoriaEntrena", "CategoriaAuto", "Federacio"};

// The tables of TaulesAmbClau that lack their key.
QStringList taulesSenseClau(Database &db)
{
    QStringList sense;
    for (const char *t : TaulesAmbClau)
        if (db.hasTable(QString::fromLatin1(t)) && !db.hasColumn(QString::fromLatin1(t), QStringLiteral("IdAuto")))
            sense << QString::fromLatin1(t);
    return sense;
}

// Runs a statement of the engine's own SQL (a table's stored definition), untranslated.
void executarNatiu(Database &db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        throw StoreError(jet::Other, text + QStringLiteral(": ") + sql);
    }
}

}  // namespace

std::function<void(Database &)> &indexosDeFilaHook()
{
    static std::function<void(Database &)> hook;
    return hook;
}

std::function<void(Database &)> &indexosUnicsHook()
{
    static std::function<void(Database &)> hook;
    return hook;
}

QStringList indexosUnics(bool consulta)
{
    QStringList out;
    if (!consulta)
        for (const IndexUnic &i : IndexosUnicsCompeticio)
            out << QString::fromLatin1(i.nom);
    return out;
}

bool nomIndexUnic(const QString &nom)
{
    return std::any_of(std::begin(IndexosUnicsCompeticio), std::end(IndexosUnicsCompeticio),
                       [&](const IndexUnic &i) { return mateixNom(nom, i.nom); });
}

bool indexUnicPropi(const QString &nom, const QString &sql)
{
    // (Quoted or not, names spaced or not: one text; a text in quotes as written.)
    for (const IndexUnic &i : IndexosUnicsCompeticio) {
        if (!mateixNom(nom, i.nom))
            continue;
        const QString propi = definicioComparable(sqlIndexUnic(i));
        const QString text = definicioComparable(sql);
        const qsizetype condicio = i.condicio ? propi.indexOf(QLatin1String(" \"where\" ")) : -1;
        return text == propi || (condicio > 0 && text == propi.left(condicio));
    }
    return false;
}

QVector<IndexUnicRefusat> indexosUnicsRefusats(Database &db, bool consulta)
{
    QVector<IndexUnicRefusat> out;
    for (const IndexUnic *i : indexosUnicsQueFalten(db, consulta))
        if (const std::optional<IndexUnicRefusat> r = valorsRepetits(db, *i))
            out << *r;
    return out;
}

std::function<void(Database &)> &clausRegistreHook()
{
    static std::function<void(Database &)> hook;
    return hook;
}

bool garantirClausRegistre(Database &db)
{
    const QString clau = QStringLiteral("IdAuto");
    // A key once given stays: a registry with every key needs no lock.
    if (taulesSenseClau(db).isEmpty())
        return false;
    if (clausRegistreHook())
        clausRegistreHook()(db);
    // Another start may have given the keys meanwhile: what is missing is decided under the lock.
    Transaction tx(db);
    const QStringList sense = taulesSenseClau(db);
    if (sense.isEmpty())
        return false;
    for (const QString &taula : sense) {
        // The table is made again with the key last, from its own definition (constraints,
        // defaults and collations kept); every row keeps its rowid as its key.
        const QString definicio =
            db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"), {taula})
                .toString();
        const qsizetype obre = definicio.indexOf(QLatin1Char('('));
        const qsizetype tanca = definicio.lastIndexOf(QLatin1Char(')'));
        if (obre < 0 || tanca < obre)
            throw StoreError(jet::Other, QStringLiteral("no definition of table %1").arg(taula));
        const QString nova = taula + QStringLiteral("~clau");
        executarNatiu(db, QStringLiteral("CREATE TABLE %1 (%2, %3 INTEGER PRIMARY KEY AUTOINCREMENT)")
                              .arg(q(nova), definicio.mid(obre + 1, tanca - obre - 1).trimmed(), q(clau)));
        QStringList columnes;
        for (const QString &c : db.columnNames(taula))
            columnes << q(c);
        const QString llista = columnes.join(QStringLiteral(", "));
        executarNatiu(db, QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %2, rowid FROM %4")
                              .arg(q(nova), llista, q(clau), q(taula)));
        executarNatiu(db, QStringLiteral("DROP TABLE %1").arg(q(taula)));
        executarNatiu(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(nova), q(taula)));
    }
    tx.commit();
    return true;
}

int ActualitzarVersioGeneral(const QString &path, const QString &newGener, const QString &connect)
{
    const QString profile = QStringLiteral("El Meu Equip");
    Database db = Database::open(path, connect);
    unaFila(db, profile);
    ensureVersionColumn(db, profile);
    const int versio = runLadder(
        VersioGeneral - 1, [&] { return readVersion(db, profile, VersioGeneral); },
        [&](int version) {
            if (version < 0 || version >= VersioGeneral)
                return true;
            Transaction tx(db);
            switch (version) {
            case 0:
                addColumnOnce(db, QStringLiteral("Federacio"), QStringLiteral("Logo"), OleObject);
                break;
            case 1:
                addColumnOnce(db, QStringLiteral("Federacio"), QStringLiteral("Ter"), "TEXT(4)");
                break;
            case 2: {
                // Federations of the stock file whose abbreviation the registry lacks, by name.
                Database stock = openStockSet(newGener, connect);
                Query rows = stock.query(QStringLiteral("Select * from Federacio order by Federacio;"));
                int abre = -1;
                for (int i = 0; i < rows.columnCount(); ++i)
                    if (mateixNom(rows.columnName(i), "abre"))
                        abre = i;
                if (abre < 0)
                    throw jetError(jet::MissingItem, QStringLiteral("abre"));
                std::optional<RowCopier> copier;
                while (rows.next()) {
                    const QVariant code = rows.value(abre);
                    if (code.isNull() || code.toString().isEmpty())
                        continue;
                    if (db.scalar(QStringLiteral("Select count(*) from Federacio where [abre] = ?"), {code}).toInt() > 0)
                        continue;
                    // The stock file's record keys are its own: each federation takes a new one.
                    if (!copier)
                        copier.emplace(db, QStringLiteral("Federacio"), rows, false, QStringList{QStringLiteral("IdAuto")});
                    copier->copy(rows);
                }
                break;
            }
            case 3:
                for (const char *c : {"LogoFila", "LogoColumna", "LogoAlsada", "LogoAmplada"})
                    addColumnOnce(db, profile, QString::fromLatin1(c), Single);
                break;
            case 4:
                for (const char *suffix : {"Cor", "Aro", "Pil", "Mas", "Cin", "Man"}) {
                    const QString column = QStringLiteral("Tot") + QString::fromLatin1(suffix);
                    addColumnOnce(db, QStringLiteral("Categoria"), column, Single);
                    db.execute(QStringLiteral("Update Categoria set %1=5;").arg(column));
                }
                break;
            }
            db.execute(QStringLiteral("UPDATE [El Meu Equip] SET [Versio] = ?"), {version + 1});
            tx.commit();
            return true;
        });
    if (versio >= VersioGeneral)
        garantirClausRegistre(db);
    return versio;
}

int ActualitzarVersioFormat(const QString &path, const QString &stockSet, int idioma, const QString &connect)
{
    Database db = Database::open(path, connect);
    if (db.hasTable(QStringLiteral("Versio"))) {
        unaFila(db, QStringLiteral("Versio"));
    } else {
        Transaction tx(db);
        db.execute(QStringLiteral("CREATE TABLE [Versio] ([Versio] INTEGER)"));
        db.execute(QStringLiteral("INSERT INTO [Versio] ([Versio]) VALUES (?)"), {VersioSenseMarca});
        tx.commit();
    }
    int replacedVersion = -1;
    const int reached = runLadder(
        VersioFormat - 1,
        [&] { return replacedVersion >= 0 ? replacedVersion : readVersion(db, QStringLiteral("Versio"), VersioFormat); },
        [&](int version) {
            if (version < 0 || version >= VersioFormat)
                return true;
            if (version == 2) {
                replacedVersion = replaceFormatFile(db, path, stockSet, connect);
                return false;
            }
            Transaction tx(db);
            switch (version) {
            case 0:
                for (const QString &table : db.tableNames())
                    if (isFormatTable(table))
                        for (const char *c : {"CFons1", "CFont1", "CFons2", "CFont2"})
                            addColumnOnce(db, table, QString::fromLatin1(c), Long);
                break;
            case 1: {
                QStringList tables;
                for (const char *prefix : {"Format", "Cos"})
                    for (const char *kind : ReportKinds)
                        tables << QString::fromLatin1(prefix) + QString::fromLatin1(kind);
                refreshTables(db, stockSet, connect, tables);
                break;
            }
            case 3:
                db.execute(QStringLiteral("UPDATE [CosLlistatPas] SET [ColumnaInicial] = [ColumnaInicial] - 2, "
                                          "[LiniaFinal] = 12 WHERE [NomCamp] = ?"),
                           {QStringLiteral("$Timing")});
                break;
            case 4: {
                const QStringList titles = pageItemTitles(idioma);
                Database stock = openStockSet(stockSet, connect);
                const char *const tables[] = {
                    "FormatAparells",     "FormatEquips",      "FormatIndividual",   "FormatJutgesses",
                    "FormatLlistatBaixes", "FormatLlistatEntrena", "FormatLlistatEquip", "FormatLlistatGim",
                    "FormatLlistatGrup",  "FormatLlistatJut",  "FormatLlistatPaper", "FormatLlistatPas",
                    "FormatLlistatPenal", "FormatCap",         "FormatPeu",          "CosLlistatJut",
                };
                for (const char *t : tables) {
                    const QString table = QString::fromLatin1(t);
                    if (table == QLatin1String("FormatCap") || table == QLatin1String("FormatPeu")) {
                        // The page headers and footers start as empty copies of a page table and
                        // hold exactly the stock set's rows.
                        const QString model = table == QLatin1String("FormatCap") ? QStringLiteral("FormatIndividual")
                                                                                 : QStringLiteral("FormatLlistatBaixes");
                        if (!db.hasTable(table))
                            db.execute(QStringLiteral("Select * into %1 from %2").arg(q(table), q(model)));
                        db.execute(QStringLiteral("Delete * from %1").arg(q(table)));
                        addStockRows(db, stock, table);
                    } else {
                        refreshTable(db, stock, table, titles);
                    }
                }
                break;
            }
            case 5:
                refreshTables(db, stockSet, connect,
                              {QStringLiteral("FormatAparells"), QStringLiteral("FormatIndividual"),
                               QStringLiteral("CosLlistatJut"), QStringLiteral("CosAparells"),
                               QStringLiteral("CosIndividual")});
                break;
            case 6:
                refreshTables(db, stockSet, connect,
                              {QStringLiteral("FormatAparells"), QStringLiteral("FormatEquips"),
                               QStringLiteral("FormatIndividual"), QStringLiteral("FormatJutgesses"),
                               QStringLiteral("CosAparells"), QStringLiteral("CosEquips"),
                               QStringLiteral("CosIndividual"), QStringLiteral("CosJutgesses")});
                break;
            case 7:
                refreshTables(db, stockSet, connect,
                              {QStringLiteral("FormatAparells"), QStringLiteral("FormatIndividual"),
                               QStringLiteral("FormatJutgesses"), QStringLiteral("CosAparells"),
                               QStringLiteral("CosIndividual"), QStringLiteral("CosJutgesses")});
                break;
            }
            setFormatVersion(db, version + 1);
            tx.commit();
            return true;
        });
    return reached;
}

bool ActualitzarVersio(const OpcionsActualitzacio &o, std::exception_ptr *fallada, std::exception_ptr *tambe)
{
    const QString where = o.fitxer.isEmpty() ? QStringLiteral("General.mdb / format.mdb") : o.fitxer;
    try {
        if (o.fitxer.isEmpty()) {
            // Each of the program's own files is checked whole before anything reads or writes it:
            // a damaged one is neither brought up to date nor written by this run.
            const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
            const QString format = common::Paths::programFile(QStringLiteral("format.mdb"));
            // One that cannot be checked at all (another program holds it, a file not its journal lies
            // beside it) is left as it is, and the others are still checked: a damaged one among them
            // must be refused by this run's later opens all the same.
            QStringList danyats, trobats, noComprovats;
            std::exception_ptr primeraFallada;
            for (const QString &f : {general, format, common::Paths::programFile(QStringLiteral("RScreen.mdb"))}) {
                try {
                    const QString trobat = comprovarFitxerPrograma(f, o.connect);
                    if (!trobat.isEmpty()) {
                        danyats << f;
                        trobats << trobat;
                    }
                } catch (const StoreError &) {
                    noComprovats << f;
                    if (!primeraFallada)
                        primeraFallada = std::current_exception();
                }
            }
            // The program's own damaged files are told first; a damaged stock set after them.
            std::optional<FitxerInstallacioDanyat> installacio;
            if (!danyats.contains(general) && !noComprovats.contains(general)) {
                try {
                    ActualitzarVersioGeneral(general, common::Paths::programFile(QStringLiteral("NewGener.mdb")), o.connect);
                } catch (const FitxerInstallacioDanyat &e) {
                    installacio = e;
                }
                if (!installacio && !danyats.contains(format) && !noComprovats.contains(format)) {
                    try {
                        ActualitzarVersioFormat(format, common::Paths::programFile(QStringLiteral("NewFor%1.mdb").arg(o.idioma)),
                                                o.idioma, o.connect);
                    } catch (const FitxerInstallacioDanyat &e) {
                        installacio = e;
                    }
                }
            }
            if (!danyats.isEmpty()) {
                // A damaged stock set met as well is told with them.
                if (installacio && tambe)
                    *tambe = std::make_exception_ptr(*installacio);
                throw FitxerDanyat::pagines(danyats, trobats);
            }
            if (installacio)
                throw *installacio;
            if (primeraFallada)
                std::rethrow_exception(primeraFallada);
        } else if (o.consulta) {
            ActualitzarVersioConsulta(o.fitxer, o.connectCompeticio);
        } else {
            ActualitzarVersioCompeticio(o.fitxer, o.connectCompeticio, o.identificadorInstallacio);
        }
    } catch (const StoreError &e) {
        qWarning().noquote() << "schema upgrade of" << where << "stopped:" << e.number() << e.description();
        if (fallada)
            *fallada = std::current_exception();
        return false;
    } catch (const std::exception &e) {
        qWarning().noquote() << "schema upgrade of" << where << "stopped:" << e.what();
        if (fallada)
            *fallada = std::current_exception();
        return false;
    }
    return true;
}

}  // namespace store
