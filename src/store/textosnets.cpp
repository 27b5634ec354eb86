#include "store/textosnets.h"
#include "store/nomsesquema.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <sqlite3.h>

#include "common/textnet.h"
#include "store/database.h"
#include "store/jetsql.h"
#include "store/storeerror.h"

namespace store {

namespace {

struct TextosTaula {
    const char *taula;
    QStringList columnes;
};

// The texts typed into the program's boxes, lists and cells, by table.
const QList<TextosTaula> &textosTeclejats()
{
    static const QList<TextosTaula> t{
        {"gim", {"Cognoms", "Categoria", "Club", "Fed", "Institucio", "Grup"}},
        {"Rot", {"Nom", "Categoria", "Club", "Institucio", "Grup"}},
        {"Baixes", {"Cognoms", "Categoria", "Club", "Fed", "Institucio", "Grup"}},
        {"Conjunts", {"Conjunt", "Nom", "Categoria"}},
        {"AparellsConjunts", {"Categoria"}},
        {"Concurs", {"Categoria"}},
        {"Entrenador", {"Entrenador", "Equip"}},
        {"Jutges", {"Nom", "Club"}},
        {"Grups", {"Grup"}},
        {"PenEquip", {"Club"}},
    };
    return t;
}

const QString TaulaPerNetejar = QStringLiteral("TextosPerNetejar");

// A text the cleaning may change: one holding a character outside the blank, the printable ASCII,
// Latin-1's letters and signs, the Latin extended letters and the general punctuation's dashes and
// quotes (an accent apart from its letter, a non-breaking or other space, a control character,
// any other script), or a blank at either end. Every other text is in its form already.
QString condicioText(const QString &columna, const QString &fila = QStringLiteral("NEW."))
{
    const QString c = fila + quoteName(columna);
    return QStringLiteral("%1 GLOB '*[^ -~\u00A1-\u024F\u2010-\u2027]*' OR %1 GLOB ' *' OR %1 GLOB '* '").arg(c);
}

// The same test as condicioText's, made by the engine's own reading of a text for GLOB, for every
// value given (true when any holds such a text), as the SQL function torvel_pernetejar(x, ...): for
// a pass over whole tables, where the patterns cost a scan of each value for each of them. The text
// is what the engine matches a pattern against: a value's text up to its first NUL byte, read
// character by character as the engine reads UTF-8 (a stray continuation byte a character of its
// own, a malformed sequence U+FFFD); NULL matches nothing, nor a blob where the engine matches
// none.
bool textPerNetejar(const unsigned char *z)
{
    if (!z || !*z)
        return false;
    if (*z == ' ')
        return true;
    const unsigned char *p = z;
    while (*p) {
        const unsigned char *q = p;
        unsigned c = *q++;
        if (c >= 0xc0) {
            c = c < 0xe0 ? c & 0x1f : c < 0xf0 ? c & 0x0f : c < 0xf8 ? c & 0x07 : c < 0xfc ? c & 0x03 : c < 0xfe ? c & 0x01 : 0;
            while ((*q & 0xc0) == 0x80)
                c = (c << 6) + (0x3f & *q++);
            if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE)
                c = 0xFFFD;
        }
        if (!((c >= 0x20 && c <= 0x7e) || (c >= 0xa1 && c <= 0x24f) || (c >= 0x2010 && c <= 0x2027)))
            return true;
        p = q;
    }
    return p[-1] == ' ';
}

void fnPerNetejar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // An engine built so matches no blob with a pattern.
    static const bool blobsNo = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") != 0;
    bool cal = false;
    for (int i = 0; i < argc && !cal; ++i) {
        const int tipus = sqlite3_value_type(argv[i]);
        if (tipus != SQLITE_NULL && !(tipus == SQLITE_BLOB && blobsNo))
            cal = textPerNetejar(sqlite3_value_text(argv[i]));
    }
    sqlite3_result_int(ctx, cal ? 1 : 0);
}

struct Disparador {
    QString nom;
    QString sql;
};

struct TaulaPresent {
    QString taula;
    QStringList columnes;  // those the file has
    QString fila;          // the column that is the row id, when one is (a participant's bib)
};

QList<TaulaPresent> taulesPresents(Database &db)
{
    QList<TaulaPresent> r;
    for (const TextosTaula &t : textosTeclejats()) {
        const QString taula = QString::fromLatin1(t.taula);
        if (!db.hasTable(taula))
            continue;
        QSet<QString> presents;
        for (const QString &c : db.columnNames(taula))
            presents.insert(clauNom(c));
        QStringList columnes;
        for (const QString &c : t.columnes)
            if (presents.contains(clauNom(c)))
                columnes << c;
        // A row that moves to another row id (a bib changed) is noted at its new one.
        QString fila;
        int claus = 0;
        for (const ColumnInfo &c : db.columns(taula))
            if (c.primaryKey) {
                ++claus;
                if (c.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    fila = c.name;
            }
        if (claus != 1)
            fila.clear();
        if (!columnes.isEmpty())
            r << TaulaPresent{taula, columnes, fila};
    }
    return r;
}

// The triggers that note, in TextosPerNetejar, each row any program (this one, an earlier one,
// another tool) stores with a text the cleaning may change: the next open looks at those rows
// alone.
QList<Disparador> disparadors(const QList<TaulaPresent> &taules)
{
    QList<Disparador> r;
    for (const TaulaPresent &t : taules) {
        QStringList conds, cites;
        for (const QString &c : t.columnes) {
            conds << condicioText(c);
            cites << quoteName(c);
        }
        if (!t.fila.isEmpty())
            cites << quoteName(t.fila);
        const QString accio = QStringLiteral(" WHEN %1 BEGIN INSERT OR IGNORE INTO [TextosPerNetejar] ([Taula], [Fila]) VALUES ('%2', "
                                             "NEW.rowid); END")
                                  .arg(conds.join(QStringLiteral(" OR ")), t.taula);
        const QString nou = t.taula + QStringLiteral("_TextosNous");
        const QString canvi = t.taula + QStringLiteral("_TextosCanviats");
        r << Disparador{nou, QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2").arg(quoteName(nou), quoteName(t.taula)) + accio};
        r << Disparador{canvi, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3")
                                   .arg(quoteName(canvi), cites.join(QStringLiteral(", ")), quoteName(t.taula)) +
                                   accio};
    }
    return r;
}

const char *const CrearTaulaPerNetejar =
    "CREATE TABLE [TextosPerNetejar] ([Taula] TEXT NOT NULL, [Fila] INTEGER NOT NULL, PRIMARY KEY ([Taula], [Fila]))";

QString textCreacio(Database &db, const QString &sql)
{
    QString t = db.translate(sql).sql.trimmed();
    while (t.endsWith(QLatin1Char(';')))
        t.chop(1);
    return t.trimmed();
}

struct EstatNotes {
    bool disparadorsSans = false;  // the table and every trigger as this program makes them
    bool filesNotades = false;     // rows are noted for a look
};

EstatNotes estatNotes(Database &db, const QList<Disparador> &esperats)
{
    EstatNotes e;
    if (!db.hasTable(TaulaPerNetejar))
        return e;
    QHash<QString, QString> desats;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'")))
        if (disparadorNotesTextos(r.value(0).toString()))
            desats.insert(clauNom(r.value(0).toString()), r.value(1).toString().trimmed());
    bool sans = desats.size() == esperats.size();
    for (const Disparador &d : esperats)
        sans = sans && desats.value(clauNom(d.nom)) == textCreacio(db, d.sql);
    e.disparadorsSans = sans;
    e.filesNotades = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [TextosPerNetejar])")).toBool();
    return e;
}

// The value a stored text takes from the cleaning (common::textNet), as the SQL function
// torvel_textnet(x): the cleaned text, or x itself when it is no text, is in its form already, or
// would be left empty (a text of blanks alone stays as it is: no save makes one, and none is met by
// it).
void fnTextNet(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (sqlite3_value_type(v) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, v);
        return;
    }
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    const QString text = QString::fromUtf8(bytes, n);
    // Bytes that are no text in UTF-8 are left as they are (reading them would change them).
    if (text.toUtf8() != QByteArrayView(bytes, n)) {
        sqlite3_result_value(ctx, v);
        return;
    }
    const QString net = common::textNet(text);
    if (net == text || net.isEmpty()) {
        sqlite3_result_value(ctx, v);
        return;
    }
    const QByteArray utf8 = net.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Cleans the rows noted for table t in one statement, each by what it holds under the write lock:
// every text column of a noted row that the cleaning changes takes its cleaned form. A row whose
// cleaned text a unique index holds already for another row (a category's apparatus) is not
// written: it keeps its texts. Returns the rows changed.
int netejarFilesNotades(Database &db, const TaulaPresent &t)
{
    sqlite3_create_function(db.handle(), "torvel_textnet", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnTextNet, nullptr,
                            nullptr);
    QStringList sets, canvis;
    for (const QString &c : t.columnes) {
        const QString col = quoteName(c);
        sets << QStringLiteral("%1 = torvel_textnet(%1)").arg(col);
        canvis << QStringLiteral("CAST(torvel_textnet(%1) AS BLOB) IS NOT CAST(%1 AS BLOB)").arg(col);
    }
    return db.execute(QStringLiteral("UPDATE OR IGNORE %1 SET %2 WHERE rowid IN (SELECT [Fila] FROM [TextosPerNetejar] WHERE "
                                     "[Taula] = '%3') AND (%4)")
                          .arg(quoteName(t.taula), sets.join(QStringLiteral(", ")), t.taula,
                               canvis.join(QStringLiteral(" OR "))));
}

// The notes' table (first: triggers another tool copied without it would refuse every write), the
// triggers exactly as made here (any other noting trigger dropped), and a note for every row that
// holds a text the cleaning may change, as the triggers would have noted it.
void treureDisparadors(Database &db)
{
    QStringList noms;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")))
        if (disparadorNotesTextos(r.value(0).toString()))
            noms << r.value(0).toString();
    for (const QString &n : noms)
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteName(n));
}

void anotarTot(Database &db, const QList<TaulaPresent> &taules, const QList<Disparador> &esperats)
{
    if (!db.hasTable(TaulaPerNetejar))
        db.execute(QString::fromLatin1(CrearTaulaPerNetejar));
    treureDisparadors(db);
    for (const Disparador &d : esperats)
        db.execute(d.sql);
    sqlite3_create_function(db.handle(), "torvel_pernetejar", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnPerNetejar,
                            nullptr, nullptr);
    for (const TaulaPresent &t : taules) {
        QStringList columnes;
        for (const QString &c : t.columnes)
            columnes << quoteName(c);
        db.execute(QStringLiteral("INSERT OR IGNORE INTO [TextosPerNetejar] ([Taula], [Fila]) SELECT '%1', rowid FROM %2 WHERE "
                                  "torvel_pernetejar(%3)")
                       .arg(t.taula, quoteName(t.taula), columnes.join(QStringLiteral(", "))));
    }
}

}  // namespace

void anotarTextosPerNetejar(Database &db)
{
    const QList<TaulaPresent> taules = taulesPresents(db);
    anotarTot(db, taules, disparadors(taules));
}

void treureNotesTextos(Database &db)
{
    treureDisparadors(db);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS [TextosPerNetejar]"));
}

QStringList objectesTextosNets(Database &db)
{
    QStringList o{QString::fromLatin1(CrearTaulaPerNetejar)};
    for (const Disparador &d : disparadors(taulesPresents(db)))
        o << d.sql;
    return o;
}

bool disparadorNotesTextos(const QString &nom)
{
    for (const TextosTaula &t : textosTeclejats())
        for (const char *sufix : {"_TextosNous", "_TextosCanviats"})
            if (mateixNom(nom, QLatin1String(t.taula) + QLatin1String(sufix)))
                return true;
    return false;
}

bool textosPerNetejar(Database &db)
{
    const EstatNotes e = estatNotes(db, disparadors(taulesPresents(db)));
    return !e.disparadorsSans || e.filesNotades;
}

int netejarTextosDesats(Database &db)
{
    // A look without the write lock: the notes and their triggers as made, and no row noted,
    // is a file in its form; it is not written.
    QList<TaulaPresent> taules = taulesPresents(db);
    QList<Disparador> esperats = disparadors(taules);
    const EstatNotes abans = estatNotes(db, esperats);
    if (abans.disparadorsSans && !abans.filesNotades)
        return 0;
    if (!db.inTransaction() && !db.fitxerEscrivible())
        return 0;
    std::unique_ptr<Transaction> tx;
    try {
        tx = std::make_unique<Transaction>(db);
    } catch (const StoreError &) {
        // Another computer keeps the file: its texts are looked at by a later open.
        return 0;
    }
    // Everything read from here on is what the file holds under the write lock.
    taules = taulesPresents(db);
    esperats = disparadors(taules);
    const EstatNotes e = estatNotes(db, esperats);
    if (e.disparadorsSans && !e.filesNotades) {
        tx->commit();
        return 0;
    }
    // Without the triggers as made here (a file of an earlier program, or one whose table another
    // program made again) any row may hold such a text: they are made, and every such row noted.
    if (!e.disparadorsSans)
        anotarTot(db, taules, esperats);
    // Every note goes once the rows are looked at: the noting triggers are left out of the cleaning's
    // writes (what they would note is deleted with the rest), and made again as they were.
    treureDisparadors(db);
    int fets = 0;
    for (const TaulaPresent &t : taules)
        fets += netejarFilesNotades(db, t);
    db.execute(QStringLiteral("DELETE FROM [TextosPerNetejar]"));
    for (const Disparador &d : esperats)
        db.execute(d.sql);
    tx->commit();
    return fets;
}

}  // namespace store
