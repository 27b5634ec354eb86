#include "shell/repair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QScopeGuard>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <tuple>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <unistd.h>
#include <memory>
#include <optional>
#include <vector>

#include "common/paths.h"
#include "store/jetsql.h"
#include "store/clauparticipants.h"
#include "store/upgrade.h"
#include "store/database.h"
#include "store/jetfunctions.h"
#include "store/nomsesquema.h"
#include "store/textosnets.h"
#include "store/taulesprograma.h"
#include "common/databasefile.h"
#include "common/replacefile.h"
#include "shell/repairswap.h"

namespace shell {

namespace {

// Calls f with each shipped template that is there, open (only the query file's, or only the
// competition's, when nomes says which).
enum class Plantilles { Totes, Competicio, Consulta };
template <typename F>
void ambPlantilles(F f, Plantilles nomes = Plantilles::Totes)
{
    for (const char *name : {"Gim~¬.mdb", "Consulta.mdb"}) {
        if (nomes != Plantilles::Totes && (nomes == Plantilles::Consulta) != (QByteArrayView(name) == "Consulta.mdb"))
            continue;
        const QString path = common::Paths::programFile(QString::fromUtf8(name));
        if (!QFileInfo::exists(path))
            continue;
        try {
            store::Database db = store::Database::open(path);
            f(db);
        } catch (const store::StoreError &) {
        }
    }
}

using store::clauNom;
using store::conteNom;

// The tables a competition (or a query file, consulta) may hold: those of its kind's shipped
// template and the program's own (by clauNom). A table-by-table copy makes these as the program
// defines them when the file's own definition is lost; any other table (also one named like a
// table of the other kind's template) is the file's own, carried as it was.
QSet<QString> knownTables(bool consulta)
{
    QSet<QString> out;
    for (const QString &name : store::taulesPrograma())
        out.insert(clauNom(name));
    ambPlantilles(
        [&](store::Database &db) {
            for (const QString &t : db.tableNames())
                out.insert(clauNom(t));
        },
        consulta ? Plantilles::Consulta : Plantilles::Competicio);
    return out;
}

struct Statement {
    sqlite3_stmt *stmt = nullptr;
    Statement(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
    }
    // (Its one parameter, ?1, the name nom: a table's, an index's.)
    Statement(sqlite3 *db, const QString &sql, const QString &nom) : Statement(db, sql)
    {
        const QByteArray utf8 = nom.toUtf8();
        if (stmt)
            sqlite3_bind_text(stmt, 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

// A name read from the damaged file as an identifier of the engine's own SQL, whatever it holds
// (brackets cannot quote a name that holds "]").
QString citar(const QString &nom)
{
    return QLatin1Char('"') + QString(nom).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The system's error (errno) of a write beside the copy, a page's worth in a temporary file of the
// repair's own kind (its name the copy's but for its last six characters), removed at once: what
// refuses the copy's writes where the engine did not keep it (0 when the disk takes it).
int escripturaAlCostat(const QString &copy)
{
    QByteArray nom = QFile::encodeName(copy.left(copy.size() - 6)) + "XXXXXX";
    errno = 0;
    const int fd = ::mkstemp(nom.data());
    if (fd < 0)
        return errno ? errno : EIO;
    static const QByteArray pagina(65536, '\0');
    errno = 0;
    int error = 0;
    // A write cut short had no room for the rest.
    if (::write(fd, pagina.constData(), size_t(pagina.size())) != pagina.size())
        error = errno ? errno : ENOSPC;
    else if (::fsync(fd) != 0)
        error = errno ? errno : EIO;
    ::close(fd);
    ::unlink(nom.constData());
    return error;
}

// The system's error (errno) that refused a write of the repaired copy (h: its connection, when it
// is open): as the engine kept it, for the copy's file or its journal; otherwise the folder's disk is
// looked at, and written beside the copy (the engine keeps no error of the system for a full disk,
// nor always for a write refused). ple: the engine said the disk is full. It says so only of a write
// the disk cut short, keeping no error of the system for it, and the rollback that follows gives
// the room back before the disk can be looked at: the disk is full.
// (The engine writes nothing elsewhere: its temporary storage is in memory, store::temporalsEnMemoria.)
int causaSistemaCopia(sqlite3 *h, const QString &copy, bool ple)
{
    if (h) {
        if (const int e = sqlite3_system_errno(h))
            return e;
        int e = 0;
        if (sqlite3_file_control(h, "main", SQLITE_FCNTL_LAST_ERRNO, &e) == SQLITE_OK && e)
            return e;
        sqlite3_file *diari = nullptr;
        if (sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &diari) == SQLITE_OK && diari && diari->pMethods
            && diari->pMethods->xFileControl && diari->pMethods->xFileControl(diari, SQLITE_FCNTL_LAST_ERRNO, &e) == SQLITE_OK && e)
            return e;
    }
    if (ple || common::writeFailureIn(QFileInfo(copy).absolutePath(), 0) == common::ReplaceFailure::DiskFull)
        return ENOSPC;
    return escripturaAlCostat(copy);
}

// The system's error (errno) of a write of the repaired copy that failed on h: the disk full, the
// file refused; 0 when the failure was not the system's (the rows read, the definitions made).
// compactacio: h is the damaged file's, compacting it into the copy; the engine says a full disk
// also of rows too large to be copied there (a damaged page), so the disk is looked at.
int fallidaSistemaCopia(sqlite3 *h, const QString &copy, bool compactacio = false)
{
    const int codi = sqlite3_extended_errcode(h);
    if ((codi & 0xff) != SQLITE_FULL && codi != SQLITE_IOERR_WRITE && codi != SQLITE_IOERR_FSYNC && codi != SQLITE_IOERR_TRUNCATE
        && codi != SQLITE_IOERR_DIR_FSYNC && (codi & 0xff) != SQLITE_CANTOPEN)
        return 0;
    return causaSistemaCopia(h, copy, !compactacio && (codi & 0xff) == SQLITE_FULL);
}

bool exec(sqlite3 *db, const QString &sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A write of the repaired copy that failed for the copy's own sake (its disk full, its file
// refused, memory short), not for what was written: the repair fails with it, never counting
// what was not written as lost from the damaged file.
struct FallidaCopia {
    QString text;
    int error = 0;  // the system's error (errno); 0 when it was not the system's
    int numero = 0;  // the engine's number of the cause where the system gave none (0: none)
};

// The tests' step pas of the copy's making (copiaReparadaHook): an error it answers fails the copy there.
void pasCopia(const char *pas)
{
    if (copiaReparadaHook())
        if (const int e = copiaReparadaHook()(pas))
            throw FallidaCopia{QString::fromLocal8Bit(std::strerror(e)), e, 0};
}

// The store's error a step of the copy stopped on, with the text that step gave the repair's
// failure: a failure told by that very text is told by the error's number and name (in the user's
// language, by the window). Kept per thread, as a repair runs on one.
struct CausaMotor {
    QString text;
    int numero = 0;
    QString objecte;
    // Or a cause the engine gives no number for, as one of the program's own texts: its code and
    // what fills its places.
    int codi = 0;
    QStringList arguments;
    // Or the open's refusal of the copy (a file of a newer version, one its check refuses), about
    // the damaged file.
    std::exception_ptr refus;
};
CausaMotor &darreraCausaMotor()
{
    static thread_local CausaMotor c;
    return c;
}
// Notes e as the cause the text tells (objecte: its name as the text gives it).
QString anotarCausaMotor(const QString &text, const store::StoreError &e, const QString &objecte)
{
    darreraCausaMotor() = CausaMotor{text, e.number(), objecte, 0, {}, {}};
    return text;
}
// Notes the engine's last failure on h as the cause, by the store's number for it (told in the
// user's language by the window), about the file objecte: the copy is told as the damaged file.
// Returns the engine's own text, which the log keeps.
QString anotarFallidaMotor(sqlite3 *h, const QString &objecte)
{
    const QString text = QString::fromUtf8(sqlite3_errmsg(h));
    darreraCausaMotor() = CausaMotor{text, store::jetNumberFor(sqlite3_extended_errcode(h), text), objecte, 0, {}, {}};
    return text;
}
// Notes a cause the engine has no number for as the program's text codi, its places filled by
// arguments (text: what the log keeps).
QString anotarCausaPropia(const QString &text, int codi, const QStringList &arguments)
{
    darreraCausaMotor() = CausaMotor{text, 0, QString(), codi, arguments, {}};
    return text;
}
// Notes the open's refusal of the copy (refus, thrown about the damaged file) as the cause codi
// tells, with its own cause after (text: what the log keeps).
QString anotarRefus(const QString &text, int codi, const QStringList &arguments, std::exception_ptr refus)
{
    darreraCausaMotor() = CausaMotor{text, 0, QString(), codi, arguments, std::move(refus)};
    return text;
}

// A failure the store gave on the copy (h: its connection, when it was open), thrown as the copy's
// own when the system refused to write it (its disk full, an input/output error, the file refused):
// the repair fails by that cause, never as a definition or a check the copy's rows failed.
void fallidaStoreCopia(const store::StoreError &e, sqlite3 *h, const QString &copy)
{
    const int n = e.number();
    if (n != store::jet::DiskFull && n != store::jet::DiskError && n != store::jet::ReadOnly && n != store::jet::CannotOpen)
        return;
    if (const int error = causaSistemaCopia(h, copy, n == store::jet::DiskFull))
        throw FallidaCopia{e.description(), error, 0};
}

// The failure of the last write on the copy d, thrown when it was the copy's own (rc, what the
// write gave); false when what was written was refused (a row whose values its table refuses, a
// definition that does not hold), true when it was written.
bool escritAlaCopia(sqlite3 *d, int rc)
{
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return true;
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw FallidaCopia{QString::fromUtf8(sqlite3_errmsg(d)), fallidaSistemaCopia(d, QString::fromUtf8(sqlite3_db_filename(d, "main"))),
                           store::jetNumberFor(sqlite3_extended_errcode(d), QString::fromUtf8(sqlite3_errmsg(d)))};
    default:
        return false;
    }
}

// Steps write, an INSERT into the copy, and makes it ready for the next row: whether the row was
// written (false: the copy refuses it); a failure of the copy's own is thrown.
bool escriure(sqlite3_stmt *write)
{
    const int rc = sqlite3_step(write);
    const auto preparar = qScopeGuard([write] {
        sqlite3_reset(write);
        sqlite3_clear_bindings(write);
    });
    return escritAlaCopia(sqlite3_db_handle(write), rc);
}

// The damaged file's rows, read by rowid ranges: a read that meets an unreadable page stops, the
// range beyond it is read from its other end, and what lies between is probed for rows that can
// still be read. Every row is read a second time by its rowid and taken only when both reads
// agree, so that a scrambled page never passes its garbage for a row (nor a garbage rowid that
// would send the reading past good rows).
class Fila {
public:
    Fila() = default;
    explicit Fila(sqlite3_stmt *stmt)
    {
        const int n = sqlite3_column_count(stmt);
        m_values.reserve(n);
        for (int i = 0; i < n; ++i)
            m_values.push_back(sqlite3_value_dup(sqlite3_column_value(stmt, i)));
    }
    ~Fila() { clear(); }
    Fila(Fila &&o) noexcept : m_values(std::move(o.m_values)) { o.m_values.clear(); }
    Fila &operator=(Fila &&o) noexcept
    {
        if (this != &o) {
            clear();
            m_values = std::move(o.m_values);
            o.m_values.clear();
        }
        return *this;
    }
    Fila(const Fila &) = delete;
    Fila &operator=(const Fila &) = delete;

    bool valid() const { return !m_values.empty() && m_values.front(); }
    qint64 rowid() const { return sqlite3_value_int64(m_values.front()); }
    int size() const { return int(m_values.size()); }
    sqlite3_value *value(int i) const { return m_values.at(i); }

    // The same values as the current row of stmt.
    bool equals(sqlite3_stmt *stmt) const
    {
        if (sqlite3_column_count(stmt) != size())
            return false;
        for (int i = 0; i < size(); ++i) {
            sqlite3_value *a = m_values.at(i);
            sqlite3_value *b = sqlite3_column_value(stmt, i);
            if (!a || sqlite3_value_type(a) != sqlite3_value_type(b))
                return false;
            switch (sqlite3_value_type(a)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                if (sqlite3_value_int64(a) != sqlite3_value_int64(b))
                    return false;
                break;
            case SQLITE_FLOAT:
                if (!(sqlite3_value_double(a) == sqlite3_value_double(b)))
                    return false;
                break;
            default: {
                const int na = sqlite3_value_bytes(a);
                if (na != sqlite3_value_bytes(b))
                    return false;
                if (na > 0 && std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size_t(na)) != 0)
                    return false;
            }
            }
        }
        return true;
    }

private:
    void clear()
    {
        for (sqlite3_value *v : m_values)
            sqlite3_value_free(v);
        m_values.clear();
    }
    std::vector<sqlite3_value *> m_values;
};

constexpr qint64 RowidMin = std::numeric_limits<qint64>::min();
constexpr qint64 RowidMax = std::numeric_limits<qint64>::max();

// b - a for a < b, without overflow.
quint64 span(qint64 a, qint64 b)
{
    return quint64(b) - quint64(a);
}

class LectorTaula {
public:
    // condicio, when given, is a condition every row taken meets besides its rowid's; rowid, the
    // name the rowid is read by (one no column of the table takes).
    LectorTaula(sqlite3 *src, const QString &select, const QString &condicio = QString(), const QString &rowid = QStringLiteral("rowid"))
        : m_endavant(src, select + on(condicio) + QStringLiteral("%1 > ?1 ORDER BY %1").arg(rowid))
        , m_enrere(src, select + on(condicio) + QStringLiteral("%1 < ?1 ORDER BY %1 DESC").arg(rowid))
        , m_una(src, select + on(condicio) + QStringLiteral("%1 = ?1").arg(rowid))
        , m_desDe(src, select + on(condicio) + QStringLiteral("%1 >= ?1 ORDER BY %1 LIMIT 1").arg(rowid))
        , m_endavantDeNou(src, select + on(condicio) + QStringLiteral("%1 > ?1 ORDER BY %1 LIMIT 1").arg(rowid))
        , m_enrereDeNou(src, select + on(condicio) + QStringLiteral("%1 < ?1 ORDER BY %1 DESC LIMIT 1").arg(rowid))
    {
    }
    bool ok() const { return m_endavant.stmt && m_enrere.stmt && m_una.stmt && m_desDe.stmt; }

    // The rowids the table's indexes in the file hold entries under: a row read in order that its
    // rowid does not find (the keys of its page out of order, where cells before it were
    // scrambled, so that the engine's search for it goes astray) is read twice from the row before
    // it instead, and taken where they hold it (avalada: whether they hold rowid r).
    void avalarAmb(std::function<bool(qint64)> avalada) { m_avalada = std::move(avalada); }

    // Reads the rows strictly between lo and hi, forward from lo or backward from hi, handing each
    // one to take; stops at hi (or lo) or at the first row that cannot be read or fails its check.
    // Returns false when it stopped on such a row; *last is the last row taken (unchanged when
    // none was).
    template <typename Take>
    bool llegir(bool endavant, qint64 lo, qint64 hi, qint64 *last, Take take)
    {
        sqlite3_stmt *s = endavant ? m_endavant.stmt : m_enrere.stmt;
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, endavant ? lo : hi);
        bool first = true;
        qint64 previous = 0;
        for (;;) {
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) {
                sqlite3_reset(s);
                return true;
            }
            if (rc != SQLITE_ROW) {
                sqlite3_reset(s);
                return false;
            }
            Fila f(s);
            const qint64 r = f.rowid();
            if (!verificada(f) && !llegidaDeNou(f, endavant, first ? (endavant ? lo : hi) : previous)) {
                sqlite3_reset(s);
                return false;
            }
            if (endavant ? r >= hi : r <= lo) {
                sqlite3_reset(s);
                return true;
            }
            if (!first && (endavant ? r <= previous : r >= previous)) {
                sqlite3_reset(s);
                return false;
            }
            first = false;
            previous = r;
            *last = r;
            take(f);
        }
    }

    // The row of rowid r: 1 found (in *f), 0 none, -1 unreadable.
    int una(qint64 r, Fila *f)
    {
        sqlite3_stmt *st = m_una.stmt;
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, r);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) {
            sqlite3_reset(st);
            return rc == SQLITE_DONE ? 0 : -1;
        }
        *f = Fila(st);
        sqlite3_reset(st);
        return 1;
    }

    // The first row at or after s and before hi: 1 found (in *f), 0 none, -1 unreadable.
    int primera(qint64 s, qint64 hi, Fila *f)
    {
        sqlite3_stmt *st = m_desDe.stmt;
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, s);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(st);
            return 0;
        }
        if (rc != SQLITE_ROW) {
            sqlite3_reset(st);
            return -1;
        }
        Fila row(st);
        sqlite3_reset(st);
        if (!verificada(row))
            return -1;
        if (row.rowid() >= hi)
            return 0;
        *f = std::move(row);
        return 1;
    }

private:
    static QString on(const QString &condicio)
    {
        return condicio.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" WHERE (") + condicio + QStringLiteral(") AND ");
    }
    bool verificada(const Fila &f)
    {
        sqlite3_stmt *st = m_una.stmt;
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, f.rowid());
        const bool same = sqlite3_step(st) == SQLITE_ROW && f.equals(st);
        sqlite3_reset(st);
        return same;
    }
    // Row f, read in order after rowid desDe, that a search by its rowid finds no row under: read
    // again as the first row after desDe, and held by the table's indexes.
    bool llegidaDeNou(const Fila &f, bool endavant, qint64 desDe)
    {
        if (!m_avalada || !m_avalada(f.rowid()))
            return false;
        {
            sqlite3_stmt *st = m_una.stmt;
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, f.rowid());
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE)
                return false;
        }
        sqlite3_stmt *st = endavant ? m_endavantDeNou.stmt : m_enrereDeNou.stmt;
        if (!st)
            return false;
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, desDe);
        const bool same = sqlite3_step(st) == SQLITE_ROW && f.equals(st);
        sqlite3_reset(st);
        return same;
    }

    Statement m_endavant, m_enrere, m_una, m_desDe, m_endavantDeNou, m_enrereDeNou;
    std::function<bool(qint64)> m_avalada;
};

// What a table's copy took: the rows written, whether rows could not be read, and the rows known
// to be lost (the width of each unreadable range between two rows that were read; rowids are
// given in order, so the width is the count when none was deleted in between).
// The rowids strictly between the two of each pair: where a table's tree could not be read.
using Buits = QVector<QPair<qint64, qint64>>;

struct Recollida {
    qint64 escrites = 0;
    qint64 perdudesEstimades = 0;
    bool perduesSenseLimit = false;  // an unreadable range reaches the first or the last row
    bool errors = false;
    Buits buits;  // the unreadable ranges (rows read by rowid only)
    qint64 refusades = 0;  // rows read whole that the table refused (a value its definition forbids)
};

// Copies the readable rows of one table into write (an INSERT with the rowid and every column).
Recollida recollirPerRowid(LectorTaula &lector, sqlite3_stmt *write)
{
    Recollida out;
    QSet<qint64> escrites;
    auto take = [&](const Fila &f) {
        if (escrites.contains(f.rowid()))
            return;
        for (int i = 0; i < f.size(); ++i)
            sqlite3_bind_value(write, i + 1, f.value(i));
        if (escriure(write)) {
            escrites.insert(f.rowid());
            ++out.escrites;
        } else {
            ++out.refusades;
        }
    };
    auto perduda = [&](qint64 a, qint64 b) {
        out.errors = true;
        out.buits.append({a, b});
        if (a == RowidMin || b == RowidMax)
            out.perduesSenseLimit = true;
        else if (span(a, b) > 1)
            out.perdudesEstimades += qint64(span(a, b) - 1);
    };

    // The ranges read below hold the rowids strictly between their ends: a row at either end of
    // every rowid there can be is read by its own.
    for (const qint64 extrem : {RowidMin, RowidMax}) {
        Fila f;
        const int trobada = lector.una(extrem, &f);
        if (trobada == 1)
            take(f);
        else if (trobada < 0) {
            out.errors = true;
            out.perduesSenseLimit = true;
        }
    }
    QVector<QPair<qint64, qint64>> pendents{{RowidMin, RowidMax}};
    while (!pendents.isEmpty()) {
        const auto [lo, hi] = pendents.takeLast();
        if (span(lo, hi) <= 1)
            continue;
        qint64 a = lo;
        if (lector.llegir(true, lo, hi, &a, take))
            continue;
        // Forward reading stopped: read the rest of the range from its other end.
        qint64 b = hi;
        if (lector.llegir(false, a, hi, &b, take))
            continue;
        if (span(a, b) <= 1)
            continue;
        // Both ends of (a, b) are unreadable: look for rows further in, at growing distances.
        // (From the first rowid the program gives first, where the range holds it: from a below it,
        // the growing distances pass over every rowid a table's rows hold at one step.)
        Fila f;
        int found = 0;
        for (quint64 step = 1; a < 0 && b > 1 && step < quint64(b); step *= 2)
            if (lector.primera(qint64(step), b, &f) == 1) {
                found = 1;
                break;
            }
        for (quint64 step = 1; found != 1 && step < span(a, b); step *= 2) {
            found = lector.primera(qint64(quint64(a) + step), b, &f);
            if (found >= 0 || step > span(a, b) / 2)
                break;
        }
        if (found != 1) {
            perduda(a, b);
            continue;
        }
        take(f);
        pendents.append({f.rowid(), b});
        pendents.append({a, f.rowid()});
    }
    return out;
}

struct SchemaEntry {
    QString type, name, table, sql;
    qint64 rootpage = 0;
    // A table whose page another row of the schema names too, or named by two rows: its rows
    // there may be another table's.
    bool disputada = false;
    // Of those, one whose page (or name) no other row names but the list of the last keys given's.
    bool ambLlista = false;
};

// Definitions read from the damaged file, checked and made (below).
sqlite3_stmt *definicioSola(sqlite3 *d, const QString &sql, const QString &tipus);
bool crearDefinicio(sqlite3 *d, const QString &sql, const QString &tipus, const QString &nom, const QString &taula);

bool sobreArbresPropis(sqlite3 *src, const QString &select);

// The rows of a table that has no rowid, in order until the first one that cannot be read.
Recollida recollirEnOrdre(sqlite3 *src, const QString &select, sqlite3_stmt *write)
{
    Q_ASSERT(sobreArbresPropis(src, select));
    Recollida out;
    Statement read(src, select);
    if (!read.stmt) {
        out.errors = true;
        out.perduesSenseLimit = true;
        return out;
    }
    const int columns = sqlite3_column_count(read.stmt);
    int rc;
    while ((rc = sqlite3_step(read.stmt)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i)
            sqlite3_bind_value(write, i + 1, sqlite3_column_value(read.stmt, i));
        if (escriure(write))
            ++out.escrites;
    }
    if (rc != SQLITE_DONE) {
        out.errors = true;
        out.perduesSenseLimit = true;
    }
    return out;
}

// The name a table's rowid is read and written by: the first of its three names that no column of
// the table takes (a column named so hides the rowid under that name); empty when they take all.
QString aliesRowid(const QStringList &columnes)
{
    for (const char *alies : {"rowid", "_rowid_", "oid"})
        if (!conteNom(columnes, QLatin1String(alies)))
            return QLatin1String(alies);
    return QString();
}

bool senseRowid(sqlite3 *src, const QString &nom, const QString &sql);
QString text(sqlite3_stmt *stmt, int column);

// The name of the index of table nom's primary key in src ("" where it has none of its own).
QString indexClauPrimaria(sqlite3 *src, const QString &nom)
{
    Statement q(src, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE origin = 'pk'"), nom);
    if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
        return text(q.stmt, 0);
    return QString();
}

// Table nom of src as a read of its rows names it so that the engine reads the table's own tree:
// the planner would scan an index holding the columns read instead, whose entries
// may be lost or hold other values than the rows. The tree of a table without rowid is the index of
// its primary key.
QString arbrePropi(sqlite3 *src, const QString &nom)
{
    if (senseRowid(src, nom, QString())) {
        if (const QString pk = indexClauPrimaria(src, nom); !pk.isEmpty())
            return QStringLiteral("%1 INDEXED BY %2").arg(citar(nom), citar(pk));
        return citar(nom);
    }
    return citar(nom) + QStringLiteral(" NOT INDEXED");
}

// Whether the engine's plan for select reads no index in place of a table's tree (checked where a
// read must see the rows as the table's own tree holds them).
bool sobreArbresPropis(sqlite3 *src, const QString &select)
{
    Statement q(src, QStringLiteral("EXPLAIN QUERY PLAN ") + select);
    if (!q.stmt)
        return true;
    while (sqlite3_step(q.stmt) == SQLITE_ROW)
        if (text(q.stmt, 3).contains(QLatin1String(" USING INDEX ")) || text(q.stmt, 3).contains(QLatin1String(" USING COVERING INDEX ")))
            return false;
    return true;
}

// The rows the damaged file holds in a table, as its own count says (-1 when it cannot count them).
// A table with a rowid is counted as the engine counts it, through an index of it where it has
// one: a whole index counts the rows of a table whose own tree is damaged. A table without rowid is
// counted over its own tree.
// (Its rows are stepped through one by one: the engine answers count(*) through the narrowest
// index of the table, whatever index the read names.)
qint64 comptar(sqlite3 *src, const QString &table)
{
    if (senseRowid(src, table, QString())) {
        const QString select = QStringLiteral("SELECT * FROM ") + arbrePropi(src, table);
        Q_ASSERT(sobreArbresPropis(src, select));
        Statement q(src, select);
        qint64 n = 0;
        int rc = SQLITE_ERROR;
        while (q.stmt && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW)
            ++n;
        return rc == SQLITE_DONE ? n : -1;
    }
    Statement q(src, QStringLiteral("SELECT count(*) FROM ") + citar(table));
    if (!q.stmt || sqlite3_step(q.stmt) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(q.stmt, 0);
}

using Connexio = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;
Connexio enMemoria();
QString text(sqlite3_stmt *stmt, int column);

// Whether another table of the schema row m is named as it but for case, a damaged schema (an SQL
// expression over sqlite_master m). The engine takes either name for one of the two tables.
constexpr char AmbNomBesso[] = "EXISTS (SELECT 1 FROM sqlite_master o WHERE o.type = 'table' AND m.type = 'table' "
                               "AND o.name = m.name COLLATE NOCASE AND o.name <> m.name)";

// Whether schema row r (an alias of sqlite_master, or sqlite_master itself) owns a tree, an SQL
// expression: a table's or an index's row. A trigger's or a view's owns none (the engine gives it
// page 0), whatever page a damaged one names, but for one whose text defines a table (its kind
// damaged), read as that table's.
QString nomenaArbre(const QString &r)
{
    return QStringLiteral("(%1.type IN ('table', 'index') OR (%1.type IN ('trigger', 'view') AND %1.rootpage > 1 "
                          "AND ltrim(%1.sql, ' ' || char(9, 10, 13)) GLOB '[Cc][Rr][Ee][Aa][Tt][Ee][ ' || char(9, 10, 13) || ']*' "
                          "AND ltrim(substr(ltrim(%1.sql, ' ' || char(9, 10, 13)), 7), ' ' || char(9, 10, 13)) "
                          "GLOB '[Tt][Aa][Bb][Ll][Ee][^A-Za-z0-9_$]*'))")
        .arg(r);
}

// Table nom of database t alone in memory, with its indexes, each as its own schema row defines it
// (null when t has no such row or its text is no such definition).
Connexio taulaSola(sqlite3 *t, const QString &nom)
{
    Connexio sola = enMemoria();
    Statement q(t, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?1 AND type IN ('table', 'index') "
                                  "AND sql IS NOT NULL ORDER BY type = 'index', rowid"), nom);
    if (!sola || !q.stmt || sqlite3_step(q.stmt) != SQLITE_ROW || text(q.stmt, 0) != QLatin1String("table") || text(q.stmt, 1) != nom
        || !crearDefinicio(sola.get(), text(q.stmt, 2), QStringLiteral("table"), nom, nom))
        return Connexio(nullptr, sqlite3_close_v2);
    while (sqlite3_step(q.stmt) == SQLITE_ROW)
        crearDefinicio(sola.get(), text(q.stmt, 2), QStringLiteral("index"), text(q.stmt, 1), nom);
    return sola;
}

QStringList columnes(sqlite3 *src, const QString &table)
{
    QStringList out;
    // (Named so but for case beside another table: as its own row defines it.)
    {
        Statement besso(src, QStringLiteral("SELECT %1 FROM sqlite_master m WHERE type = 'table' AND name = ?1")
                                 .arg(QLatin1String(AmbNomBesso)), table);
        if (besso.stmt && sqlite3_step(besso.stmt) == SQLITE_ROW && sqlite3_column_int(besso.stmt, 0)) {
            const Connexio sola = taulaSola(src, table);
            return sola ? columnes(sola.get(), table) : out;
        }
    }
    Statement q(src, QStringLiteral("SELECT cid, name FROM pragma_table_info(?1)"), table);
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 1)));
    return out;
}

QString text(sqlite3_stmt *stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
}

// The template of its kind that the open checks a file against (the program folder's copy when
// the build's is not there).
QString plantillaComprovada(bool consulta)
{
    const QString shipped = common::Paths::shippedFolder()
                            + (consulta ? QStringLiteral("/RG/Consulta.mdb") : QStringLiteral("/RG/Gim~¬.mdb"));
    if (QFileInfo::exists(shipped))
        return shipped;
    return common::Paths::programFile(consulta ? QStringLiteral("Consulta.mdb") : QStringLiteral("Gim~¬.mdb"));
}

// An index as a template defines it.
struct DefinicioIndex {
    QString nom;
    bool unic = false;
    QStringList columnes;  // each quoted, with its collation and order
    QStringList noms;      // the columns' names
    QString on;            // the condition of a partial index ("" when it covers every row)
};

// A table as a template defines it.
struct DefinicioTaula {
    QString nom;
    QString sql;           // the template's CREATE TABLE
    QStringList columnes;  // in the template's order
    QString alies;         // the column that stands for the rowid ("" when none)
    QStringList tipus;     // each column's declared type
    QStringList colacions; // each column's collation
    QVector<DefinicioIndex> indexos;
    bool anterior = false;  // a shape an earlier version made the program's table nom of
    // The fewest values a row of it may hold, where columns were added to it in place (0: one for
    // each column).
    int valorsMinims = 0;
    // The column a row must hold a value for (the last one it always holds).
    int marca() const { return int(valorsMinims > 0 ? qMin<qsizetype>(valorsMinims, columnes.size()) : columnes.size()) - 1; }
    // The same table, each of whose rows holds a value for every column.
    DefinicioTaula sencera() const
    {
        DefinicioTaula t = *this;
        t.valorsMinims = 0;
        return t;
    }
};

// Where the list of columns of the CREATE INDEX text sql ends (its closing parenthesis; -1 when it
// has none); *inici, where it begins (its opening one).
int fiColumnesIndex(const QString &sql, int *inici)
{
    const int on = sql.indexOf(QLatin1String(" ON "), 0, Qt::CaseInsensitive);
    int i = on < 0 ? -1 : sql.indexOf(QLatin1Char('('), on);
    *inici = i;
    if (i < 0)
        return -1;
    for (int nivell = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('(')) {
            ++nivell;
        } else if (c == QLatin1Char(')') && --nivell == 0) {
            return i;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('\'')) {
            // A quoted name or text is passed over whole.
            const QChar tanca = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int fi = sql.indexOf(tanca, i + 1);
            if (fi < 0)
                return -1;
            i = fi;
        }
    }
    return -1;
}

// The names of the columns the CREATE INDEX text sql lists, unquoted.
QStringList columnesIndex(const QString &sql)
{
    int inici = -1;
    const int fi = fiColumnesIndex(sql, &inici);
    QStringList out;
    if (fi < 0)
        return out;
    for (int i = inici + 1; i < fi;) {
        while (i < fi && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char(',')))
            ++i;
        if (i >= fi)
            break;
        const QChar c = sql.at(i);
        QString nom;
        if (c == QLatin1Char('[') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const QChar tanca = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int f = sql.indexOf(tanca, i + 1);
            nom = sql.mid(i + 1, f - i - 1);
            i = f + 1;
        } else {
            const int f = i;
            while (i < fi && !sql.at(i).isSpace() && sql.at(i) != QLatin1Char(','))
                ++i;
            nom = sql.mid(f, i - f);
        }
        out << nom;
        // What follows the name (its collation, its order) up to the next column.
        while (i < fi && sql.at(i) != QLatin1Char(','))
            ++i;
    }
    return out;
}

// The condition after WHERE of the CREATE INDEX text sql ("" when it has none).
QString condicioIndex(const QString &sql)
{
    int inici = -1;
    const int i = fiColumnesIndex(sql, &inici);
    if (i < 0)
        return {};
    const QString resta = sql.mid(i + 1).trimmed();
    if (!resta.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive) || resta.size() < 6 || !resta.at(5).isSpace())
        return {};
    return resta.mid(6).trimmed();
}

// The indexes of table nom in database t (those over its columns only), each with its condition.
QVector<DefinicioIndex> indexosDe(sqlite3 *t, const QString &nom)
{
    QVector<DefinicioIndex> out;
    Statement l(t, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1)"), nom);
    if (!l.stmt)
        return out;
    while (sqlite3_step(l.stmt) == SQLITE_ROW) {
        DefinicioIndex i;
        i.nom = text(l.stmt, 0);
        i.unic = sqlite3_column_int(l.stmt, 1) != 0;
        Statement c(t, QStringLiteral("SELECT cid, name, coll, desc FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno"), i.nom);
        if (!c.stmt)
            continue;
        bool columnes = true;
        while (sqlite3_step(c.stmt) == SQLITE_ROW) {
            if (sqlite3_column_int(c.stmt, 0) < 0) {
                columnes = false;
                break;
            }
            i.noms << text(c.stmt, 1);
            i.columnes << citar(text(c.stmt, 1)) + QStringLiteral(" COLLATE ") + citar(text(c.stmt, 2))
                              + (sqlite3_column_int(c.stmt, 3) ? QStringLiteral(" DESC") : QString());
        }
        Statement sql(t, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1"), i.nom);
        if (sql.stmt && sqlite3_step(sql.stmt) == SQLITE_ROW)
            i.on = condicioIndex(text(sql.stmt, 0));
        if (columnes && !i.noms.isEmpty())
            out << i;
    }
    return out;
}

// The tables of database t (not the engine's own).
QVector<DefinicioTaula> definicionsDe(sqlite3 *t)
{
    QVector<DefinicioTaula> out;
    Statement q(t, QStringLiteral("SELECT name, sql, %1 FROM sqlite_master m WHERE type = 'table' AND sql IS NOT NULL ORDER BY rowid")
                       .arg(QLatin1String(AmbNomBesso)));
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
        DefinicioTaula d;
        d.nom = text(q.stmt, 0);
        if (clauNom(d.nom).startsWith(QLatin1String("sqlite_")))
            continue;
        d.sql = text(q.stmt, 1);
        // (Named so but for case beside another table: as its own row defines it.)
        if (sqlite3_column_int(q.stmt, 2)) {
            const Connexio sola = taulaSola(t, d.nom);
            for (const DefinicioTaula &u : sola ? definicionsDe(sola.get()) : QVector<DefinicioTaula>()) {
                d = u;
                d.sql = text(q.stmt, 1);
                out << d;
            }
            continue;
        }
        Statement c(t, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"), d.nom);
        if (!c.stmt)
            continue;
        const QByteArray nom = d.nom.toUtf8();
        int claus = 0;
        QString clau, tipus;
        while (sqlite3_step(c.stmt) == SQLITE_ROW) {
            d.columnes << text(c.stmt, 0);
            d.tipus << text(c.stmt, 1);
            const char *colacio = nullptr;
            const QByteArray columna = d.columnes.last().toUtf8();
            if (sqlite3_table_column_metadata(t, "main", nom.constData(), columna.constData(), nullptr, &colacio, nullptr, nullptr,
                                              nullptr)
                    != SQLITE_OK
                || !colacio)
                colacio = "BINARY";
            d.colacions << QString::fromUtf8(colacio);
            if (sqlite3_column_int(c.stmt, 2) > 0) {
                ++claus;
                clau = text(c.stmt, 0);
                tipus = text(c.stmt, 1);
            }
        }
        if (claus == 1 && clauNom(tipus) == QLatin1String("integer"))
            d.alies = clau;
        d.indexos = indexosDe(t, d.nom);
        if (!d.columnes.isEmpty())
            out << d;
    }
    return out;
}

// The tables of a template of a file at version versio (the columns later versions add left out,
// as such a file holds them; 0: the template's own).

// An empty database in memory with the Jet functions (null when it cannot be made).
Connexio enMemoria()
{
    sqlite3 *t = nullptr;
    if (sqlite3_open_v2(":memory:", &t, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(t);
        t = nullptr;
    } else {
        store::registerJetFunctions(t);
        store::temporalsEnMemoria(t);
    }
    return Connexio(t, sqlite3_close_v2);
}

QVector<DefinicioTaula> taulesPlantilla(const QString &plantilla, bool consulta = false, int versio = 0)
{
    if (!QFileInfo::exists(plantilla))
        return {};
    // The template is read into memory, where the columns a version lacks are dropped.
    const Connexio memoria = enMemoria();
    sqlite3 *t = memoria.get();
    if (!t)
        return {};
    {
        sqlite3 *f = nullptr;
        const int o = sqlite3_open_v2(QFile::encodeName(plantilla).constData(), &f, SQLITE_OPEN_READONLY, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> fcloser(f, sqlite3_close_v2);
        if (o != SQLITE_OK)
            return {};
        sqlite3_backup *b = sqlite3_backup_init(t, "main", f, "main");
        if (!b)
            return {};
        sqlite3_backup_step(b, -1);
        if (sqlite3_backup_finish(b) != SQLITE_OK)
            return {};
    }
    // The template's indexes, over the columns a file of that version has.
    QHash<QString, QVector<DefinicioIndex>> indexos;
    for (const DefinicioTaula &d : definicionsDe(t))
        indexos.insert(d.nom, d.indexos);
    if (versio > 0) {
        // Only the tables' definitions are wanted: what else refers to a column goes first.
        QStringList altres;
        {
            Statement q(t, QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view', 'index') "
                                          "AND sql IS NOT NULL"));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                altres << QStringLiteral("DROP %1 %2").arg(text(q.stmt, 0).toUpper(), citar(text(q.stmt, 1)));
        }
        for (const QString &sql : std::as_const(altres))
            exec(t, sql);
        for (const DefinicioTaula &d : definicionsDe(t))
            for (const QString &c : store::columnesAfegidesDesDe(consulta, versio, d.nom))
                if (conteNom(d.columnes, c))
                    exec(t, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(citar(d.nom), citar(c)));
    }
    QVector<DefinicioTaula> out = definicionsDe(t);
    for (DefinicioTaula &d : out) {
        d.indexos.clear();
        for (const DefinicioIndex &i : indexos.value(d.nom)) {
            bool hiEs = true;
            for (const QString &c : i.noms)
                hiEs = hiEs && d.columnes.contains(c);
            if (hiEs)
                d.indexos << i;
        }
    }
    return out;
}

// The tables the program makes itself in a competition file, as it makes them now (or, anteriors,
// those whose shape changed as earlier versions made them).
QVector<DefinicioTaula> taulesDelPrograma(bool anteriors = false)
{
    QStringList creacions;
    if (anteriors)
        creacions = store::creacionsAnteriorsPrograma();
    else
        for (const QString &nom : store::taulesPrograma())
            creacions << store::creacioTaulaPrograma(nom);
    // Each made alone: a table may have had more than one earlier shape.
    QVector<DefinicioTaula> out;
    for (const QString &creacio : std::as_const(creacions)) {
        const Connexio memoria = enMemoria();
        sqlite3 *t = memoria.get();
        if (!t || !exec(t, creacio))
            continue;
        // Its indexes (an earlier shape has those of the program's now that are over its columns).
        for (const QString &nom : store::taulesPrograma())
            for (const QString &index : store::indexosTaulaPrograma(nom))
                exec(t, index);
        for (DefinicioTaula &d : definicionsDe(t)) {
            d.valorsMinims = store::valorsMinimsPrograma(creacio);
            out << d;
        }
    }
    return out;
}

// The names of the tables src's schema has a row for, to the letter (whatever the row's text).
QSet<QString> nomsDeTaules(sqlite3 *src)
{
    QSet<QString> out;
    Statement q(src, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
        out.insert(text(q.stmt, 0));
    return out;
}

// The same, with the tables an index's row names to the letter, whose own row is gone: the engine
// writes an index's row with its table's name as that table's row has it, so a table named so but
// for case beside such a row is another.
QSet<QString> nomsDeTaulesIIndexos(sqlite3 *src)
{
    QSet<QString> out = nomsDeTaules(src);
    Statement q(src, QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND tbl_name IS NOT NULL"));
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
        out.insert(text(q.stmt, 0));
    return out;
}

// The pages of ps from the first: where which of them is weighed first decides (a tie, a first
// found), the order of a set's walk (its hash) must not.
QVector<qint64> ordenades(const QSet<qint64> &ps)
{
    QVector<qint64> out(ps.cbegin(), ps.cend());
    std::sort(out.begin(), out.end());
    return out;
}

// The root page the damaged file's schema gives table nom, whatever its text (garbled, or none);
// 0 when its schema has no row for it, or one no table could stand at. (exacte: its row named so to
// the letter, beside a table named so but for case.)
qint64 arrelDe(sqlite3 *src, const QString &nom, bool exacte = false)
{
    Statement q(src, QStringLiteral("SELECT rootpage, (SELECT count(*) FROM sqlite_master o WHERE o.rootpage = m.rootpage AND %1), "
                                    "(SELECT page_count FROM pragma_page_count) FROM sqlite_master m "
                                    "WHERE m.type = 'table' AND m.name = ?1").arg(nomenaArbre(QStringLiteral("o")))
                         + (exacte ? QString() : QStringLiteral(" COLLATE NOCASE")), nom);
    if (!q.stmt)
        return 0;
    qint64 arrel = 0;
    int files = 0;
    while (sqlite3_step(q.stmt) == SQLITE_ROW) {
        ++files;
        const qint64 r = sqlite3_column_int64(q.stmt, 0);
        // The page of no other row of the schema, within the file.
        if (sqlite3_column_type(q.stmt, 0) == SQLITE_INTEGER && r > 1 && sqlite3_column_int64(q.stmt, 1) == 1
            && r <= sqlite3_column_int64(q.stmt, 2))
            arrel = r;
    }
    return files == 1 ? arrel : 0;
}

// A value as one text that another equals only where the two values are the same: a number by
// its value (a real of whole value as the whole number a record may store it as), a text or a
// blob by its bytes.
QByteArray valorComparable(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QByteArray("n") + QByteArray::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if (d == std::floor(d) && d >= -9.2e18 && d <= 9.2e18)
            return QByteArray("n") + QByteArray::number(qint64(d));
        return QByteArray("r") + QByteArray::number(d, 'g', 17);
    }
    case SQLITE_TEXT:
        return QByteArray("t") + QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    case SQLITE_BLOB:
        return QByteArray("b") + QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return QByteArray("0");
    }
}

// The n values of the current row of s from column from on, as one text (each value's length
// before it).
QByteArray filaComparable(sqlite3_stmt *s, int from, int n)
{
    QByteArray out;
    for (int i = from; i < from + n; ++i) {
        const QByteArray v = valorComparable(sqlite3_column_value(s, i));
        out += QByteArray::number(v.size()) + ':' + v;
    }
    return out;
}

// The damaged file's bytes in memory, where a table whose definition was lost (its schema row
// garbled or without its text) is given the template's columns again over its own pages, so that
// its rows can be read; the damaged file itself is never written. A row is taken only when it
// holds as many values as the template's columns: a table of another shape (an older file's, whose
// later columns were added at its end) gives no row rather than values under the wrong columns.
class LecturaPerArrel {
public:
    // llegits, when given, are the file's bytes as src reads them (read once already).
    explicit LecturaPerArrel(sqlite3 *src, const QByteArray &llegits = QByteArray())
    {
        sqlite3_int64 size = 0;
        unsigned char *bytes = nullptr;
        if (!llegits.isEmpty()) {
            size = midaPagines(src, llegits);
            bytes = static_cast<unsigned char *>(sqlite3_malloc64(quint64(qMax<qint64>(size, 1))));
            if (bytes)
                std::memcpy(bytes, llegits.constData(), size_t(size));
        } else {
            bytes = sqlite3_serialize(src, "main", &size, 0);
        }
        obrir(src, bytes, size);
    }
    // As above, llegits held in propis, memory of the engine's own (sqlite3_malloc64) handed over:
    // it is written here (its schema), so that llegits is read no more by the caller.
    LecturaPerArrel(sqlite3 *src, const QByteArray &llegits, unsigned char *propis)
    {
        obrir(src, propis, propis ? midaPagines(src, llegits) : 0);
    }
    ~LecturaPerArrel() { sqlite3_close_v2(m_db); }
    LecturaPerArrel(const LecturaPerArrel &) = delete;
    LecturaPerArrel &operator=(const LecturaPerArrel &) = delete;

private:
    // The in-memory database over bytes (size of them, the engine's memory, freed here).
    void obrir(sqlite3 *src, unsigned char *bytes, sqlite3_int64 size)
    {
        if (!bytes)
            return;
        m_orfes = arrelsOrfes(src, bytes, size, &m_buides, &m_arbresTaula, &m_orfesEntrades, &m_illegibles);
        {
            Statement q(src, QStringLiteral("SELECT DISTINCT rootpage FROM sqlite_master WHERE type = 'index' AND rootpage > 1 ORDER BY rootpage"));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                if (m_arbresTaula.contains(sqlite3_column_int64(q.stmt, 0)))
                    m_indexosSobreTaules << QString::number(sqlite3_column_int64(q.stmt, 0));
        }
        m_disputades = arrelsDisputades(src);
        // Only the schema is written here, never a page of rows: the list of free pages, which
        // may be damaged and would stop every write, is left out (its pages are never read).
        if (size >= 100)
            std::memset(bytes + 32, 0, 8);
        // The indexes whose tree no other row of the schema names: what their entries say of
        // the rows of their table tells its tree from another's. (Those of a table beside another
        // named as it but for case are kept under its name to the letter: each is the one table's;
        // so are those of two tables one of which an index's row alone still names, its own gone.)
        {
            Statement q(src, QStringLiteral("SELECT name, tbl_name, rootpage, EXISTS (SELECT 1 FROM sqlite_master o WHERE o.type IN ('table', 'index') "
                                            "AND o.tbl_name = m.tbl_name COLLATE NOCASE AND o.tbl_name <> m.tbl_name) FROM sqlite_master m "
                                            "WHERE type = 'index' AND rootpage > 1 AND rootpage <= (SELECT page_count FROM pragma_page_count) "
                                            "AND (SELECT count(*) FROM sqlite_master o WHERE o.rootpage = m.rootpage AND %1) = 1")
                                 .arg(nomenaArbre(QStringLiteral("o"))));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
                const QString taula = text(q.stmt, 1);
                m_indexos.insert((sqlite3_column_int(q.stmt, 3) ? taula : clauNom(taula)) + QLatin1Char('/') + clauNom(text(q.stmt, 0)),
                                 sqlite3_column_int64(q.stmt, 2));
            }
        }
        // Those of them whose tree holds no entry (its root a leaf of an index without cells).
        if (size >= 100) {
            const qint64 mida = (bytes[16] << 8 | bytes[17]) == 1 ? 65536 : (bytes[16] << 8 | bytes[17]);
            for (auto it = m_indexos.cbegin(); it != m_indexos.cend(); ++it) {
                const qint64 inici = (it.value() - 1) * mida;
                if (mida >= 512 && inici + 8 <= size && bytes[inici] == 0x0a && bytes[inici + 3] == 0 && bytes[inici + 4] == 0)
                    m_indexosBuits.insert(it.key());
            }
        }
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_free(bytes);
            return;
        }
        if (sqlite3_deserialize(m_db, "main", bytes, size, size,
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
            != SQLITE_OK) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            return;
        }
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        store::registerJetFunctions(m_db);
        store::temporalsEnMemoria(m_db);
        // Only trees are read here, and its schema is read again at each table defined over a
        // page: the triggers and views, which no reading needs, are left out of it.
        exec(m_db, QStringLiteral("DELETE FROM sqlite_master WHERE type IN ('trigger', 'view')"));
        tornarALlegir();
    }

public:
    sqlite3 *handle() const { return m_db; }

    // Table t read over page arrel; false when it cannot be.
    bool definir(const DefinicioTaula &t, qint64 arrel)
    {
        if (!m_db || arrel <= 1)
            return false;
        QStringList defs;
        for (int i = 0; i < t.columnes.size(); ++i) {
            QString c = citar(t.columnes.at(i));
            if (t.columnes.at(i) == t.alies)
                c += QStringLiteral(" INTEGER PRIMARY KEY");
            else if (i == t.marca())
                c += QStringLiteral(" DEFAULT ") + QLatin1String(Absent);
            defs << c;
        }
        // A value past the last column (a null one too) reads as itself, not as the default.
        defs << sobrant() + QStringLiteral(" DEFAULT ") + QLatin1String(Absent);
        return definirCom(t.nom, QStringLiteral("CREATE TABLE %1 (%2)").arg(citar(t.nom), defs.join(QStringLiteral(", "))), arrel);
    }

    // t's index nom, as the text sql defines it, read over its own tree arrel, t defined over that
    // same page (a scan of the index alone never reads t's rows); false when it cannot be.
    bool definirIndex(const DefinicioTaula &t, const QString &nom, const QString &sql, qint64 arrel)
    {
        return definir(t, arrel) && inserirEsquema(QStringLiteral("index"), nom, t.nom, arrel, sql) && tornarALlegir();
    }

    // Whether every row of the tree at page p (one at least) has t's shape; t is then read over it.
    bool deForma(const DefinicioTaula &t, qint64 p)
    {
        if (!definir(t, p))
            return false;
        const bool exacta = !aliesALaMarca(t) || definirProva(t, p);
        Statement q(m_db, QStringLiteral("SELECT count(*), count(CASE WHEN %1 THEN 1 END) FROM %2")
                              .arg(condicioExacta(t), store::quoteName(aliesALaMarca(t) ? prova() : t.nom)));
        return exacta && q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && sqlite3_column_int64(q.stmt, 0) > 0
               && sqlite3_column_int64(q.stmt, 0) == sqlite3_column_int64(q.stmt, 1);
    }

    // Whether t, as last defined, reads rows of which none has its shape.
    bool capDeForma(const DefinicioTaula &t)
    {
        Statement q(m_db, QStringLiteral("SELECT count(*), count(CASE WHEN %1 THEN 1 END) FROM %2")
                              .arg(condicio(t), citar(t.nom)));
        return q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && sqlite3_column_int64(q.stmt, 0) > 0
               && sqlite3_column_int64(q.stmt, 1) == 0;
    }

    // What the rows of the tree at page p say of whether they are t's, beyond their shape: how
    // many of t's indexes in the file agree with them, entry for entry (a partial index over the
    // rows its condition takes), less those that do not; rows holding a value t's columns' types
    // would not have stored it as (a number in a text column, a numeral text in a number's, a
    // value for the column that stands for the rowid) count against. contra: what counts against
    // was found (a table's own tree in a sound file has none of it); acords: the indexes that agree
    // (not one of no entry whose condition takes none of the rows: it says nothing of them).
    struct Indicis {
        int punts = 0;
        bool contra = false;
        bool valors = false;  // a value t's columns' types would not have stored so was found
        int acords = 0;
        int desacords = 0;
        int buits = 0;  // indexes that hold no entry, though the rows would have entries in them
        int mancances = 0;  // indexes that lack the entry of a row of the tree (not only hold more)
        int rebutjos = 0;  // indexes holding entries that lack that of every row of the tree they would hold
        bool llegits = false;  // the tree and its indexes were read whole
        int plens = 0;  // indexes that hold entries and agree with the rows
        int majories = 0;  // indexes holding entries that lack those of more than half the rows they would hold (or uncounted)
    };
    Indicis indicis(const DefinicioTaula &t, qint64 p)
    {
        // Read once for each shape and tree: the matching asks of one pair more than once, and a
        // table's whole tree read against its indexes costs as much as a check of the table.
        return unCop(m_indicis, clauIndicis(t, p), [&] { return llegirIndicis(t, p); });
    }

private:
    // What tells one definition of a table from another for indicis(): its shape, its columns'
    // types and collations, and its indexes.
    static QString clauIndicis(const DefinicioTaula &t, qint64 p)
    {
        QStringList parts{QString::number(p), t.nom, t.alies, QString::number(t.marca()), t.columnes.join(QChar(1)),
                          t.tipus.join(QChar(1)), t.colacions.join(QChar(1))};
        for (const DefinicioIndex &i : t.indexos)
            parts << i.nom << QString::number(i.unic) << i.columnes.join(QChar(1)) << i.on;
        return parts.join(QChar(2));
    }

    // What a column's declared type lets it store: Text, a number's text never (it stores the
    // number); Nombre, a text that reads as a number never (it stores the number); Alies (the column
    // that stands for the rowid), no value of its own; Qualsevol, anything.
    enum class Tipus { Qualsevol, Text, Nombre, Alies };

    // What each of t's columns' declared types lets it store, by the engine's rules.
    static QVector<Tipus> tipusDe(const DefinicioTaula &t)
    {
        QVector<Tipus> out;
        for (int i = 0; i < t.columnes.size(); ++i) {
            const QString tipus = clauNom(t.tipus.value(i));
            const bool nombre = tipus.contains(QLatin1String("int"));
            const bool textual = !nombre && (tipus.contains(QLatin1String("char")) || tipus.contains(QLatin1String("clob"))
                                             || tipus.contains(QLatin1String("text")));
            const bool qualsevol = !nombre && !textual && (tipus.isEmpty() || tipus.contains(QLatin1String("blob")));
            out << (t.columnes.at(i) == t.alies ? Tipus::Alies : textual ? Tipus::Text : qualsevol ? Tipus::Qualsevol : Tipus::Nombre);
        }
        return out;
    }

    // The bytes of the file as the engine lays its pages out, for the walks of a tree's pages by
    // hand; none (!ok()) where its header gives no page size or usable size the engine writes.
    struct Pagines {
        const unsigned char *b = nullptr;
        qint64 mida = 0, util = 0, pagines = 0;
        bool ok() const { return b; }
        qint64 u16(qint64 x) const { return qint64((b[x] << 8) | b[x + 1]); }
        qint64 u32(qint64 x) const { return (qint64(b[x]) << 24) | (qint64(b[x + 1]) << 16) | (qint64(b[x + 2]) << 8) | qint64(b[x + 3]); }
        // A varint of the record format at x, read no further than fi: its length (0 when it runs
        // past fi).
        int varint(qint64 x, qint64 fi, quint64 *v) const
        {
            *v = 0;
            for (int k = 0; k < 9 && x + k < fi; ++k) {
                if (k == 8) {
                    *v = (*v << 8) | b[x + k];
                    return 9;
                }
                *v = (*v << 7) | (b[x + k] & 0x7f);
                if (!(b[x + k] & 0x80))
                    return k + 1;
            }
            return 0;
        }
        int varint(qint64 x, qint64 fi, qint64 *v) const
        {
            quint64 u = 0;
            const int n = varint(x, fi, &u);
            *v = qint64(u);
            return n;
        }
        // The bytes of a record of v bytes a leaf of a table's tree holds in the page of its cell
        // (the rest runs on to other pages).
        qint64 local(quint64 v) const
        {
            const quint64 maxim = quint64(util - 35), minim = quint64((util - 12) * 32 / 255 - 23);
            if (v <= maxim)
                return qint64(v);
            const quint64 k = minim + (v - minim) % quint64(util - 4);
            return qint64(k <= maxim ? k : minim);
        }
    };
    Pagines pagines() const
    {
        Pagines out;
        sqlite3_int64 size = 0;
        const unsigned char *b = m_db ? sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY) : nullptr;
        if (!b || size < 100)
            return out;
        const qint64 mida = (b[16] << 8 | b[17]) == 1 ? 65536 : (b[16] << 8 | b[17]);
        const qint64 util = mida - b[20];
        if (mida < 512 || util < 480)
            return out;
        out.b = b;
        out.mida = mida;
        out.util = util;
        out.pagines = size / mida;
        return out;
    }

    // The rowids of the rows held by the leaves of the table's tree at page arrel that read whole:
    // reached from the root through inner pages that read whole, each cell within the page and over
    // no other, the rowids rising within the bounds the keys above give, each record's header
    // adding up to its length, and the leaf not named by the engine's check of the tree. A rowid a
    // leaf not read whole holds as well is left out. *perFulla (where given): the page of each row
    // held by a leaf the tree leads to that reads whole by itself, whatever the pages above it
    // (-1 where two such leaves hold its rowid).
    QSet<qint64> filesSenceres(qint64 arrel, QHash<qint64, qint64> *perFulla = nullptr)
    {
        QSet<qint64> out;
        QSet<qint64> nomenades;
        {
            const QString arbre = m_db && arrel > 1 ? definirArbre(arrel) : QString();
            if (arbre.isEmpty())
                return out;
            static const QRegularExpression pagina(QStringLiteral("\\bpage (\\d+)"), QRegularExpression::CaseInsensitiveOption);
            Statement q(m_db, QStringLiteral("PRAGMA integrity_check(%1)").arg(citar(arbre)));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
                const QString linia = text(q.stmt, 0);
                for (auto it = pagina.globalMatch(linia); it.hasNext();)
                    nomenades.insert(it.next().captured(1).toLongLong());
            }
        }
        const Pagines f = pagines();
        if (!f.ok())
            return out;
        const unsigned char *b = f.b;
        const qint64 mida = f.mida, util = f.util, pagines = f.pagines;
        const auto u16 = [&f](qint64 x) { return f.u16(x); };
        const auto u32 = [&f](qint64 x) { return f.u32(x); };
        const auto varint = [&f](qint64 x, qint64 fi, quint64 *v) { return f.varint(x, fi, v); };
        struct Pendent {
            qint64 p;
            bool cami;        // the pages above read whole
            qint64 des, fins;  // the bounds of its rowids: above des, up to fins
            bool ambDes;
        };
        QSet<qint64> vistes, dubtoses;
        std::vector<Pendent> pendents{{arrel, true, 0, RowidMax, false}};
        while (!pendents.empty()) {
            const Pendent pendent = pendents.back();
            const qint64 p = pendent.p;
            const bool cami = pendent.cami;
            pendents.pop_back();
            if (p < 2 || p > pagines || vistes.contains(p))
                continue;
            vistes.insert(p);
            const qint64 o = (p - 1) * mida;
            const int tipus = b[o];
            const qint64 cap = tipus == 0x05 ? 12 : 8;
            const qint64 n = u16(o + 3);
            const qint64 contingut = u16(o + 5) == 0 ? 65536 : u16(o + 5);
            if ((tipus != 0x05 && tipus != 0x0d) || cap + 2 * n > contingut || contingut > util)
                continue;
            // (The check names an inner page for a fault of a child's keys: the child's own bounds tell it.)
            bool sencera = cami && !(tipus == 0x0d && nomenades.contains(p));
            bool enSi = !(tipus == 0x0d && nomenades.contains(p));
            QVector<qint64> rowids;
            std::vector<std::pair<qint64, qint64>> trams;
            std::vector<std::pair<qint64, qint64>> fills;  // an inner page's children, each with its key
            for (qint64 i = 0; i < n; ++i) {
                const qint64 c = u16(o + cap + 2 * i);
                quint64 v = 0, rowid = 0;
                int l = 0, lr = 0;
                if (c < contingut || c >= util) {
                    sencera = false;
                    enSi = false;
                    continue;
                }
                if (tipus == 0x05) {
                    if (c + 4 > util || !(l = varint(o + c + 4, o + util, &rowid))) {
                        sencera = false;
                        enSi = false;
                        continue;
                    }
                    fills.push_back({u32(o + c), qint64(rowid)});
                    rowids << qint64(rowid);
                    trams.push_back({c, c + 4 + l});
                    continue;
                }
                if (!(l = varint(o + c, o + util, &v)) || !(lr = varint(o + c + l, o + util, &rowid))) {
                    sencera = false;
                    enSi = false;
                    continue;
                }
                rowids << qint64(rowid);
                // The part of the record the page holds, as the engine lays it out.
                const quint64 local = quint64(f.local(v));
                const qint64 inici = c + l + lr;
                const qint64 fi = inici + qint64(local) + (local < v ? 4 : 0);
                if (fi > util) {
                    sencera = false;
                    enSi = false;
                    continue;
                }
                trams.push_back({c, fi});
                if (local == v) {
                    quint64 h = 0, suma = 0;
                    const int lh = varint(o + inici, o + fi, &h);
                    qint64 x = inici + lh;
                    bool llegit = lh > 0 && h >= quint64(lh) && h <= v;
                    while (llegit && x < inici + qint64(h)) {
                        quint64 st = 0;
                        const int ls = varint(o + x, o + inici + qint64(h), &st);
                        static const int mides[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
                        llegit = ls > 0 && (st >= 12 || mides[st] >= 0);
                        suma += st >= 12 ? (st - 12) / 2 : quint64(qMax(mides[st], 0));
                        x += ls;
                    }
                    if (!llegit || x != inici + qint64(h) || h + suma != v) {
                        sencera = false;
                        enSi = false;
                    }
                }
            }
            std::sort(trams.begin(), trams.end());
            for (size_t k = 1; k < trams.size(); ++k) {
                sencera = sencera && trams.at(k).first >= trams.at(k - 1).second;
                enSi = enSi && trams.at(k).first >= trams.at(k - 1).second;
            }
            for (qsizetype k = 0; k < rowids.size(); ++k) {
                sencera = sencera && (k == 0 ? !pendent.ambDes || rowids.at(k) > pendent.des : rowids.at(k) > rowids.at(k - 1))
                          && rowids.at(k) <= pendent.fins;
                enSi = enSi && (k == 0 || rowids.at(k) > rowids.at(k - 1));
            }
            if (tipus == 0x05) {
                qint64 des = pendent.des;
                bool ambDes = pendent.ambDes;
                for (const auto &[fill, clau] : fills) {
                    pendents.push_back({fill, sencera, des, clau, ambDes});
                    des = clau;
                    ambDes = true;
                }
                pendents.push_back({u32(o + 8), sencera, des, pendent.fins, ambDes});
                continue;
            }
            for (const qint64 r : std::as_const(rowids))
                (sencera ? out : dubtoses).insert(r);
            if (perFulla && enSi && tipus == 0x0d)
                for (const qint64 r : std::as_const(rowids))
                    perFulla->insert(r, perFulla->contains(r) ? -1 : p);
        }
        out.subtract(dubtoses);
        return out;
    }

    // A text in a number's column, v (of column i of t): whether the engine would have stored it as
    // the number, as the column compares texts (a statement for each collation, kept in numerals).
    bool numeral(const DefinicioTaula &t, int i, std::map<QString, std::unique_ptr<Statement>> &numerals,
                 const std::function<void(sqlite3_stmt *)> &lligar)
    {
        const QString colacio = t.colacions.value(i, QStringLiteral("BINARY"));
        auto &n = numerals[colacio];
        if (!n)
            n = std::make_unique<Statement>(
                m_db, QStringLiteral("SELECT CAST(CAST(?1 AS NUMERIC) AS TEXT) = trim(?1) COLLATE %1").arg(citar(colacio)));
        if (!n->stmt)
            return false;
        sqlite3_reset(n->stmt);
        lligar(n->stmt);
        return sqlite3_step(n->stmt) == SQLITE_ROW && sqlite3_column_int(n->stmt, 0) == 1;
    }

    // What the rows' headers in the pages of the tree at page p tell of how many values its rows
    // hold, where the engine reads every row of it without a fault (llegides): each page a page of
    // a table's tree reached once, no deeper than the engine goes, holding a cell at least but for
    // a root leaf and no more than the engine lets a page hold, each row whole within its page
    // (none runs on to other pages) and its header's values adding up to it, and no value the one
    // a missing value reads as (Absent). Otherwise nothing is told (the engine reads the tree).
    // Read once for each tree: its pages are never written here.
    struct Capcaleres {
        bool llegides = false;
        qint64 files = 0;
        qint64 menys = std::numeric_limits<qint64>::max();  // the fewest values a row holds
        qint64 mes = 0;                                     // the most
    };
    Capcaleres capcaleres(qint64 p)
    {
        if (const auto ja = m_capcaleres.constFind(p); ja != m_capcaleres.cend())
            return *ja;
        const Capcaleres out = llegirCapcaleres(p);
        m_capcaleres.insert(p, out);
        return out;
    }
    Capcaleres llegirCapcaleres(qint64 p) const
    {
        const Pagines f = pagines();
        if (!f.ok())
            return {};
        const unsigned char *b = f.b;
        static const QByteArray absent = QByteArray::fromHex(QByteArray(Absent).mid(2, 16));
        // (The engine's own bounds: the cells a page may hold, and the depth of a tree.)
        const qint64 maxCeles = (f.mida - 8) / 6;
        constexpr int MaxNivells = 19;
        Capcaleres llegides;
        QSet<qint64> vistes;
        std::vector<std::pair<qint64, int>> pendents{{p, 0}};
        while (!pendents.empty()) {
            const auto [pagina, nivell] = pendents.back();
            pendents.pop_back();
            if (pagina <= 1 || pagina > f.pagines || vistes.contains(pagina) || nivell >= MaxNivells)
                return {};
            vistes.insert(pagina);
            const qint64 o = (pagina - 1) * f.mida, fiPagina = o + f.util;
            const unsigned char tipus = b[o];
            const qint64 nCeles = f.u16(o + 3);
            const qint64 punters = o + (tipus == 0x05 ? 12 : 8);
            if ((tipus != 0x05 && tipus != 0x0d) || nCeles > maxCeles || punters + 2 * nCeles > fiPagina
                || (nCeles == 0 && (nivell > 0 || tipus == 0x05)))
                return {};
            for (qint64 c = 0; c < nCeles; ++c) {
                qint64 cel = o + f.u16(punters + 2 * c);
                if (cel < punters + 2 * nCeles)
                    return {};
                if (tipus == 0x05) {
                    if (cel + 4 > fiPagina)
                        return {};
                    pendents.push_back({f.u32(cel), nivell + 1});
                    continue;
                }
                qint64 carrega = 0, rowid = 0, capcalera = 0;
                int n = f.varint(cel, fiPagina, &carrega);
                if (!n || carrega < 0 || carrega > f.util)
                    return {};
                cel += n;
                if (!(n = f.varint(cel, fiPagina, &rowid)))
                    return {};
                cel += n;
                const qint64 fi = cel + carrega;
                if (f.local(quint64(carrega)) != carrega || fi > fiPagina || !(n = f.varint(cel, fi, &capcalera)) || capcalera < n
                    || cel + capcalera > fi)
                    return {};
                qint64 valor = cel + capcalera, valors = 0;
                qint64 h = cel + n;
                while (h < cel + capcalera) {
                    qint64 serial = 0;
                    if (!(n = f.varint(h, cel + capcalera, &serial)) || serial < 0 || serial == 10 || serial == 11)
                        return {};
                    h += n;
                    static constexpr qint64 fixes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
                    const qint64 bytes = serial < 10 ? fixes[serial] : (serial - 12) / 2;
                    if (serial >= 12 && serial % 2 == 0 && bytes == absent.size() && valor + bytes <= fi
                        && std::memcmp(b + valor, absent.constData(), size_t(bytes)) == 0)
                        return {};
                    valor += bytes;
                    ++valors;
                }
                if (h != cel + capcalera || valor != fi)
                    return {};
                ++llegides.files;
                llegides.menys = qMin(llegides.menys, valors);
                llegides.mes = qMax(llegides.mes, valors);
            }
            if (tipus == 0x05)
                pendents.push_back({f.u32(o + 8), nivell + 1});
        }
        llegides.llegides = true;
        return llegides;
    }

    // Whether the tree at page p surely holds no value its column's type would not have stored so
    // (as valorForaDeTipus() asks), told from the rows' headers in the bytes of its pages: the
    // engine reading the trees value by value costs nearly three times a compaction of the file.
    // Only a tree read whole, every page of it and every row's header within its page, answers so;
    // anything else (a page that is no page of a table's tree, a page reached twice, a header or a
    // value that runs on past its page, a value out of type) is left to the engine, which tells how
    // far the tree can be read and which row comes first.
    bool capValorForaDeTipus(const DefinicioTaula &t, qint64 p, const QVector<Tipus> &proves)
    {
        const Pagines f = pagines();
        if (!f.ok())
            return false;
        const unsigned char *b = f.b;
        const qint64 mida = f.mida, util = f.util, pagines = f.pagines;
        const bool utf8 = b[56] == 0 && b[57] == 0 && b[58] == 0 && b[59] == 1;
        const auto varint = [&f](qint64 o, qint64 fi, qint64 *valor) { return f.varint(o, fi, valor); };
        // The bytes a value of serial type s takes.
        const auto llargada = [](qint64 s) -> qint64 {
            static constexpr qint64 fixes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
            return s < 10 ? fixes[s] : (s - 12) / 2;
        };
        static const QByteArray absent = QByteArray::fromHex(QByteArray(Absent).mid(2, 16));
        std::map<QString, std::unique_ptr<Statement>> numerals;
        QSet<qint64> vistes;
        QVector<qint64> pendents{p};
        while (!pendents.isEmpty()) {
            const qint64 pagina = pendents.takeLast();
            if (pagina <= 1 || pagina > pagines || vistes.contains(pagina))
                return false;
            vistes.insert(pagina);
            const qint64 o = (pagina - 1) * mida, fiPagina = o + util;
            const unsigned char tipus = b[o];
            const qint64 nCeles = b[o + 3] << 8 | b[o + 4];
            const qint64 punters = o + (tipus == 0x05 ? 12 : 8);
            if ((tipus != 0x05 && tipus != 0x0d) || punters + 2 * nCeles > fiPagina)
                return false;
            if (tipus == 0x05) {
                pendents << f.u32(o + 8);
                for (qint64 c = 0; c < nCeles; ++c) {
                    const qint64 cel = o + (b[punters + 2 * c] << 8 | b[punters + 2 * c + 1]);
                    if (cel < punters + 2 * nCeles || cel + 4 > fiPagina)
                        return false;
                    pendents << f.u32(cel);
                }
                continue;
            }
            for (qint64 c = 0; c < nCeles; ++c) {
                qint64 cel = o + (b[punters + 2 * c] << 8 | b[punters + 2 * c + 1]);
                qint64 carrega = 0, rowid = 0;
                if (cel < punters + 2 * nCeles)
                    return false;
                int n = varint(cel, fiPagina, &carrega);
                if (!n || carrega < 0)
                    return false;
                cel += n;
                if (!(n = varint(cel, fiPagina, &rowid)))
                    return false;
                cel += n;
                const qint64 fi = cel + f.local(quint64(carrega));
                qint64 capcalera = 0;
                if (fi > fiPagina || !(n = varint(cel, fi, &capcalera)) || capcalera < n || cel + capcalera > fi)
                    return false;
                qint64 valor = cel + capcalera;
                for (qint64 h = cel + n, i = 0; h < cel + capcalera; ++i) {
                    qint64 serial = b[h];
                    if (serial < 0x80)
                        n = 1;
                    else if (!(n = varint(h, cel + capcalera, &serial)) || serial < 0)
                        return false;
                    if (serial == 10 || serial == 11)
                        return false;
                    h += n;
                    const qint64 bytes = llargada(serial);
                    const Tipus prova = i < proves.size() ? proves.at(int(i)) : Tipus::Qualsevol;
                    switch (prova) {
                    case Tipus::Alies:
                        if (serial != 0
                            && !(serial >= 12 && serial % 2 == 0 && bytes == absent.size() && valor + bytes <= fi
                                 && std::memcmp(b + valor, absent.constData(), size_t(bytes)) == 0))
                            return false;
                        break;
                    case Tipus::Text:
                        if (serial >= 1 && serial <= 9)
                            return false;
                        break;
                    case Tipus::Nombre:
                        if (serial >= 13 && serial % 2 == 1
                            && (!utf8 || valor + bytes > fi || numeral(t, int(i), numerals, [&](sqlite3_stmt *s) {
                                   sqlite3_bind_text(s, 1, reinterpret_cast<const char *>(b + valor), int(bytes), SQLITE_STATIC);
                               })))
                            return false;
                        break;
                    case Tipus::Qualsevol:
                        break;
                    }
                    valor += bytes;
                }
            }
        }
        return true;
    }

    // Whether a row of the tree read as prova() holds a value its column's type (proves, one for each
    // of t's columns) would not have stored so: the first such row in the tree's order, none where
    // the tree cannot be read that far. Read value by value, in the engine's terms: a statement that
    // tests every column of every row costs many times the reading.
    bool valorForaDeTipus(const DefinicioTaula &t, qint64 p, const QVector<Tipus> &proves, const QString &on = QString())
    {
        // (One row, named by on, is read by the engine alone: the bytes' walk reads the whole tree.)
        if (on.isEmpty() && capValorForaDeTipus(t, p, proves))
            return false;
        QStringList cols;
        QVector<int> quines;
        for (int i = 0; i < proves.size(); ++i)
            if (proves.at(i) != Tipus::Qualsevol) {
                cols << citar(t.columnes.at(i));
                quines << i;
            }
        Statement q(m_db, QStringLiteral("SELECT %1 FROM %2%3").arg(cols.join(QStringLiteral(", ")), citar(prova()), on));
        // A text in a number's column: whether the engine would have stored it as the number, as
        // the column compares texts (a statement for each collation).
        std::map<QString, std::unique_ptr<Statement>> numerals;
        const auto numeral = [&](int i, sqlite3_value *v) {
            return this->numeral(t, i, numerals, [&](sqlite3_stmt *s) { sqlite3_bind_value(s, 1, v); });
        };
        static const QByteArray absent = QByteArray::fromHex(QByteArray(Absent).mid(2, 16));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
            for (int k = 0; k < quines.size(); ++k) {
                const int tipus = sqlite3_column_type(q.stmt, k);
                switch (proves.at(quines.at(k))) {
                case Tipus::Alies:
                    if (tipus != SQLITE_NULL
                        && !(tipus == SQLITE_BLOB && sqlite3_column_bytes(q.stmt, k) == absent.size()
                             && std::memcmp(sqlite3_column_blob(q.stmt, k), absent.constData(), size_t(absent.size())) == 0))
                        return true;
                    break;
                case Tipus::Text:
                    if (tipus == SQLITE_INTEGER || tipus == SQLITE_FLOAT)
                        return true;
                    break;
                case Tipus::Nombre:
                    if (tipus == SQLITE_TEXT && numeral(quines.at(k), sqlite3_column_value(q.stmt, k)))
                        return true;
                    break;
                case Tipus::Qualsevol:
                    break;
                }
            }
        return false;
    }

    Indicis llegirIndicis(const DefinicioTaula &t, qint64 p)
    {
        Indicis out;
        if (!m_db)
            return out;
        const QVector<Tipus> proves = tipusDe(t);
        if (!definirProva(t, p))
            return out;
        if (std::any_of(proves.cbegin(), proves.cend(), [](Tipus k) { return k != Tipus::Qualsevol; })) {
            if (valorForaDeTipus(t, p, proves)) {
                out.punts -= 2;
                out.contra = true;
                out.valors = true;
            } else if (!t.alies.isEmpty()) {
                // The engine stores no value for the column that stands for the rowid: rows that
                // hold none there, as every row of t does, fit t better than a table whose column
                // there merely may be empty.
                out.punts += 1;
            }
        }
        // Each index of t the file holds, over these rows: the engine's check of the table with
        // them says of each whether every row has its entry and no entry is left over.
        QStringList indexos;
        QSet<QString> senseEntrades;
        QHash<QString, QString> condicions;
        QHash<QString, std::pair<DefinicioIndex, qint64>> perNom;  // each index read over them, with its tree
        for (const DefinicioIndex &i : t.indexos) {
            const QString clau = clauIndex(t.nom, i.nom);
            const qint64 arrel = m_indexos.value(clau);
            if (arrel <= 1 || i.noms.contains(t.alies))
                continue;
            const QString index = QStringLiteral("torvel$prova$index$%1$").arg(indexos.size());
            const QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
                                    .arg(i.unic ? QStringLiteral("UNIQUE ") : QString(), citar(index), citar(prova()),
                                         i.columnes.join(QStringLiteral(", ")),
                                         i.on.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.on);
            if (inserirEsquema(QStringLiteral("index"), index, prova(), arrel, sql)) {
                indexos << index;
                condicions.insert(index, i.on);
                perNom.insert(index, std::make_pair(i, arrel));
                if (m_indexosBuits.contains(clau))
                    senseEntrades.insert(index);
            }
        }
        if (!indexos.isEmpty() && tornarALlegir()) {
            // A tree that cannot be read whole says nothing of its indexes.
            QSet<QString> desacords, mancants;
            QHash<QString, qint64> sense;  // the rows each index lacks the entry of
            bool llegit = true;
            int linies = 0;
            Statement q(m_db, QStringLiteral("PRAGMA integrity_check(%1)").arg(citar(prova())));
            int rc = SQLITE_ERROR;
            while (q.stmt && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
                const QString linia = text(q.stmt, 0);
                ++linies;
                bool delIndex = false;
                for (const QString &index : std::as_const(indexos))
                    if (linia.contains(index)) {
                        desacords.insert(index);
                        delIndex = true;
                        if (linia.startsWith(QLatin1String("row ")) && linia.endsWith(QLatin1String(" missing from index ") + index)) {
                            mancants.insert(index);
                            ++sense[index];
                        }
                    }
                llegit = llegit && (delIndex || linia == QLatin1String("ok"));
            }
            sqlite3_finalize(q.stmt);
            q.stmt = nullptr;
            // The engine's check tells this many faults at most: past them it does not count the
            // rows an index lacks, and the indexes are read entry by entry against the tree's rows
            // (the tree checked alone first, of which the check's lines said nothing past them).
            constexpr int MaxFalles = 100;
            bool capat = linies >= MaxFalles;
            if (llegit && rc == SQLITE_DONE && capat) {
                QSet<QString> desacordsEntrades, mancantsEntrades;
                QHash<QString, qint64> senseEntrada;
                if (entradaPerEntrada(t, indexos, perNom, &desacordsEntrades, &mancantsEntrades, &senseEntrada)) {
                    desacords = desacordsEntrades;
                    mancants = mancantsEntrades;
                    sense = senseEntrada;
                    capat = false;
                }
            }
            if (llegit && rc == SQLITE_DONE) {
                // An index of no entry that the rows agree with (its condition takes none of them)
                // tells nothing of them: it would hold none whoever's they are.
                int muts = 0;
                for (const QString &index : std::as_const(indexos)) {
                    if (!desacords.contains(index) && senseEntrades.contains(index)) {
                        ++muts;
                        continue;
                    }
                    out.punts += desacords.contains(index) ? -4 : 4;
                    out.buits += desacords.contains(index) && senseEntrades.contains(index) ? 1 : 0;
                    out.plens += !desacords.contains(index) && !senseEntrades.contains(index) ? 1 : 0;
                }
                out.acords = int(indexos.size() - desacords.size()) - muts;
                out.desacords = int(desacords.size());
                out.mancances = int(mancants.size());
                // An index that holds the entry of a row of the tree, entry for entry, and lacks
                // others lost theirs: it refuses the tree only where it lacks every row it would
                // hold. Where its faults could not be counted, it refuses it.
                for (const QString &index : std::as_const(mancants)) {
                    if (senseEntrades.contains(index))
                        continue;
                    const QString on = condicions.value(index);
                    Statement c(m_db, QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED%2").arg(citar(prova()), on.isEmpty() ? QString() : QStringLiteral(" WHERE ") + on));
                    const qint64 seves = c.stmt && sqlite3_step(c.stmt) == SQLITE_ROW ? sqlite3_column_int64(c.stmt, 0) : -1;
                    if (capat || seves < 0 || 2 * sense.value(index) > seves)
                        ++out.majories;
                    if (capat || seves < 0 || sense.value(index) >= seves)
                        ++out.rebutjos;
                }
                out.llegits = true;
                out.contra = out.contra || !desacords.isEmpty();
            }
        }
        for (const QString &index : std::as_const(indexos))
            esborrarEsquema(index);
        tornarALlegir();
        return out;
    }

    // What t's indexes (indexos, over prova() as read by llegirIndicis, each with its definition
    // and its tree in perNom) say of the rows of prova(), read entry by entry: those that disagree
    // with the rows (lacking the entry of one, or holding one no row has), those that lack some,
    // and how many rows each lacks. False where the tree, checked alone, does not read whole or an
    // index cannot be read so (its columns not the table's own).
    bool entradaPerEntrada(const DefinicioTaula &t, const QStringList &indexos,
                           const QHash<QString, std::pair<DefinicioIndex, qint64>> &perNom, QSet<QString> *desacords,
                           QSet<QString> *mancants, QHash<QString, qint64> *sense)
    {
        const QString rowid = aliesRowid(t.columnes);
        if (rowid.isEmpty())
            return false;
        for (const QString &index : indexos)
            esborrarEsquema(index);
        if (!tornarALlegir())
            return false;
        {
            Statement q(m_db, QStringLiteral("PRAGMA integrity_check(%1)").arg(citar(prova())));
            int rc = SQLITE_ERROR;
            while (q.stmt && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW)
                if (text(q.stmt, 0) != QLatin1String("ok"))
                    return false;
            if (rc != SQLITE_DONE)
                return false;
        }
        for (const QString &index : indexos) {
            const auto &[i, arrel] = perNom.value(index);
            if (i.noms.size() != i.columnes.size() || i.noms.isEmpty())
                return false;
            int valors = -1;
            QSet<QByteArray> claus;
            if (!entrades(arrel, &valors, &claus))
                return false;
            QStringList cols;
            for (const QString &c : i.noms)
                cols << citar(c);
            Statement q(m_db, QStringLiteral("SELECT %1, %2 FROM %3 NOT INDEXED%4")
                                  .arg(cols.join(QStringLiteral(", ")), rowid, citar(prova()),
                                       i.on.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.on));
            if (!q.stmt)
                return false;
            qint64 falten = 0;
            QSet<QByteArray> trobades;
            int rc = SQLITE_ERROR;
            while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
                const QByteArray clau = filaComparable(q.stmt, 0, int(cols.size()) + 1);
                if (claus.contains(clau))
                    trobades.insert(clau);
                else
                    ++falten;
            }
            if (rc != SQLITE_DONE)
                return false;
            if (falten > 0) {
                mancants->insert(index);
                sense->insert(index, falten);
            }
            if (falten > 0 || trobades.size() != claus.size())
                desacords->insert(index);
        }
        return true;
    }

public:
    // The page of each row held by a leaf the table's tree at page arrel leads to that reads whole
    // by itself, whatever the pages above it (-1 where two such leaves hold its rowid).
    QHash<qint64, qint64> fullesSenceres(qint64 arrel)
    {
        QHash<qint64, qint64> out;
        filesSenceres(arrel, &out);
        return out;
    }

    // Whether t's indexes in the file tell the tree at page p its own: one of them holding entries
    // agrees with its rows entry for entry, read whole, and none refuses them but one that holds
    // no entry (it lost them).
    bool confirmen(const DefinicioTaula &t, qint64 p)
    {
        const Indicis i = indicis(t, p);
        return i.llegits && i.plens > 0 && i.desacords == i.buits;
    }

    // Whether t's indexes in the file let the tree at page p be t's own: none holding entries
    // lacks those of more than half its rows (a value changed in place lacks its entry, the index
    // holding the old value; another table's rows lack nearly all), or one of them, read whole,
    // agrees with its rows entry for entry (the others lost theirs, or hold values changed since).
    bool admeten(const DefinicioTaula &t, qint64 p)
    {
        const Indicis i = indicis(t, p);
        return i.majories == 0 || (i.llegits && i.plens > 0);
    }

    // What t's indexes in the file say of the rows of the tree at page p that can be read, where
    // the tree cannot be read whole (indicis() then reads nothing of it): each row read from either
    // end, as far as the tree lets it be read, looked up by its values and rowid among the entries
    // of each index of t read whole that holds entries. 1 where every index holds the entry of
    // every such row (one at least); -1 where one of them lacks the entry of every such row; 0 where
    // nothing can be told (no row read, no index to read, or some rows in it and others not).
    int llegiblesPerIndexos(const DefinicioTaula &t, qint64 p)
    {
        return llegirLlegiblesPerIndexos(t, p).diu;
    }

    // Whether each of t's indexes in the file read whole that holds entries holds the entry of one
    // row at least of the tree at page p that can be read (as llegiblesPerIndexos() reads them),
    // by its values and rowid: an index that lost some entries still tells those rows its table's.
    bool llegiblesEnPart(const DefinicioTaula &t, qint64 p)
    {
        return llegirLlegiblesPerIndexos(t, p).enPart;
    }

    // Whether one of t's indexes in the file holds entries.
    bool indexAmbEntrades(const DefinicioTaula &t) const
    {
        return std::any_of(t.indexos.cbegin(), t.indexos.cend(), [&](const DefinicioIndex &i) {
            const QString clau = clauIndex(t.nom, i.nom);
            return m_indexos.value(clau) > 1 && !m_indexosBuits.contains(clau);
        });
    }

private:
    // What llegirLlegiblesPerIndexos() reads: what llegiblesPerIndexos() gives (diu), and what
    // llegiblesEnPart() does.
    struct Llegibles {
        int diu = 0;
        bool enPart = false;
    };
    // The rows of the tree at page p that can be read (from either end, as far as the tree lets it
    // be read), looked up by their values and rowid among the entries of each index of t read whole
    // that holds entries: per index, in order, how many it holds and how many it lacks; llegit is
    // false where the reading stopped at the index after the last counted (or before any).
    struct ComptesLlegibles {
        QVector<std::pair<qint64, qint64>> perIndex;  // (held, lacking)
        bool llegit = false;
    };
    ComptesLlegibles llegirComptesLlegibles(const DefinicioTaula &t, qint64 p)
    {
        ComptesLlegibles out;
        QString rowid;
        for (const char *alies : {"rowid", "_rowid_", "oid"})
            if (rowid.isEmpty() && !conteNom(t.columnes, QLatin1String(alies)))
                rowid = QLatin1String(alies);
        if (!m_db || rowid.isEmpty())
            return out;
        QVector<std::pair<DefinicioIndex, qint64>> indexos;
        for (const DefinicioIndex &i : t.indexos) {
            const QString clau = clauIndex(t.nom, i.nom);
            if (const qint64 arrel = m_indexos.value(clau); arrel > 1 && !m_indexosBuits.contains(clau) && !i.noms.isEmpty()
                                                           && i.noms.size() == i.columnes.size() && !i.noms.contains(t.alies))
                indexos.push_back(std::make_pair(i, arrel));
        }
        for (const auto &[i, arrel] : std::as_const(indexos)) {
            int valors = -1;
            QSet<QByteArray> claus;
            if (!entrades(arrel, &valors, &claus) || !definirProva(t, p))
                return out;
            QStringList cols;
            for (const QString &c : i.noms)
                cols << citar(c);
            QSet<qint64> llegides;
            qint64 trobades = 0, mancants = 0;
            for (const char *ordre : {"ASC", "DESC"}) {
                Statement q(m_db, QStringLiteral("SELECT %1, %2 FROM %3 NOT INDEXED%4 ORDER BY %2 %5")
                                      .arg(cols.join(QStringLiteral(", ")), rowid, citar(prova()),
                                           i.on.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.on, QLatin1String(ordre)));
                while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
                    const qint64 r = sqlite3_column_int64(q.stmt, int(cols.size()));
                    if (llegides.contains(r))
                        continue;
                    llegides.insert(r);
                    (claus.contains(filaComparable(q.stmt, 0, int(cols.size()) + 1)) ? trobades : mancants) += 1;
                }
            }
            out.perIndex.push_back({trobades, mancants});
        }
        out.llegit = !indexos.isEmpty();
        return out;
    }
    ComptesLlegibles comptesLlegibles(const DefinicioTaula &t, qint64 p)
    {
        return unCop(m_comptesLlegibles, clauIndicis(t, p), [&] { return llegirComptesLlegibles(t, p); });
    }

    Llegibles llegirLlegiblesPerIndexos(const DefinicioTaula &t, qint64 p)
    {
        const ComptesLlegibles c = comptesLlegibles(t, p);
        bool totes = true, algunaLlegida = false, enPart = true;
        for (const auto &[trobades, mancants] : c.perIndex) {
            if (trobades == 0 && mancants > 0)
                return {-1, false};
            totes = totes && mancants == 0;
            algunaLlegida = algunaLlegida || trobades > 0;
            enPart = enPart && trobades > 0;
        }
        if (!c.llegit)
            return {};
        return {totes && algunaLlegida ? 1 : 0, enPart};
    }

public:
    // llegiblesPerIndexos() by the rule a tree read whole is weighed by (indicis().majories): rows
    // read from a damaged leaf may be scrambled bytes, which no index holds, and a value changed in
    // place lacks its entry too. -1 where an index of t in the file holding entries lacks the
    // entries of more than half the rows of the tree at page p that can be read (another table's
    // rows lack nearly all); 1 where each such index holds those of half of them at least (one
    // index and one row at least); 0 where nothing can be told.
    int llegiblesPerMajoria(const DefinicioTaula &t, qint64 p)
    {
        return llegirLlegiblesPerMajoria(t, p);
    }

private:
    int llegirLlegiblesPerMajoria(const DefinicioTaula &t, qint64 p)
    {
        const ComptesLlegibles c = comptesLlegibles(t, p);
        bool totes = true;
        for (const auto &[trobades, mancants] : c.perIndex) {
            if (2 * mancants > trobades + mancants)
                return -1;
            // (A partial index whose condition takes none of the rows read tells nothing of them.)
            totes = totes && trobades > 0;
        }
        if (!c.llegit)
            return 0;
        return totes ? 1 : 0;
    }

public:

    // The rows of the copy's table nom (in d), read from the damaged tree of table t at page arrel,
    // whose entry an index of t in the file lacks (by the index's columns and the rowid; of a
    // partial index, the rows its condition takes): values t never held, read from scrambled
    // bytes. An index tells so only where its tree is read whole and holds the entries of most of
    // those rows. The rows are written into a table of their own in a copy of the file's bytes,
    // that index over it; the engine's check of that table says which rows lack their entry. A row
    // it lacks that a leaf read whole holds, each value as its column's type stores it, is t's own
    // (the index lost its entry too; the copy's index is made anew): not among them. The bytes
    // read here are never written. *diuAlgun (where given): whether one of those indexes told.
    QSet<qint64> filesSenseEntrada(const DefinicioTaula &t, sqlite3 *d, const QString &nom, qint64 arrel, bool *diuAlgun = nullptr)
    {
        QSet<qint64> out;
        if (diuAlgun)
            *diuAlgun = false;
        QVector<QPair<DefinicioIndex, qint64>> indexos;
        for (const DefinicioIndex &i : t.indexos) {
            const QString clau = clauIndex(t.nom, i.nom);
            if (const qint64 arrel = m_indexos.value(clau); arrel > 1 && !m_indexosBuits.contains(clau))
                indexos << qMakePair(i, arrel);
        }
        const QString rowid = aliesRowid(t.columnes);
        if (!m_db || indexos.isEmpty() || rowid.isEmpty())
            return out;
        const QString taula = QStringLiteral("torvel$files"), index = QStringLiteral("torvel$index");
        QStringList cols, marks, defs;
        for (int i = 0; i < t.columnes.size(); ++i) {
            cols << citar(t.columnes.at(i));
            marks << QStringLiteral("?");
            // As t stores and compares its values: its columns' types and collations.
            defs << citar(t.columnes.at(i)) + QLatin1Char(' ') + t.tipus.value(i) + QStringLiteral(" COLLATE ")
                        + citar(t.colacions.value(i, QStringLiteral("BINARY")));
        }
        std::vector<Fila> files;
        {
            Statement q(d, QStringLiteral("SELECT %1, %2 FROM %3").arg(rowid, cols.join(QLatin1Char(',')), citar(nom)));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                files.emplace_back(q.stmt);
        }
        if (files.empty())
            return out;
        sqlite3_int64 size = 0;
        unsigned char *bytes = sqlite3_serialize(m_db, "main", &size, 0);
        sqlite3 *h = nullptr;
        if (!bytes || sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_free(bytes);
            sqlite3_close_v2(h);
            return out;
        }
        const Connexio copia(h, sqlite3_close_v2);
        if (sqlite3_deserialize(h, "main", bytes, size, size, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
            return out;
        sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        store::registerJetFunctions(h);
        store::temporalsEnMemoria(h);
        if (!exec(h, QStringLiteral("CREATE TABLE %1 (%2)").arg(citar(taula), defs.join(QStringLiteral(", ")))))
            return out;
        Statement ins(h, QStringLiteral("INSERT INTO %1 (%4, %2) VALUES (?, %3)").arg(citar(taula), cols.join(QLatin1Char(',')),
                                                                                    marks.join(QLatin1Char(',')), rowid));
        Statement treure(h, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(citar(taula), aliesRowid(t.columnes)));
        if (!ins.stmt || !treure.stmt)
            return out;
        const auto omplir = [&] {
            if (!exec(h, QStringLiteral("DELETE FROM %1").arg(citar(taula))))
                return false;
            for (const Fila &f : files) {
                for (int i = 0; i < f.size(); ++i)
                    sqlite3_bind_value(ins.stmt, i + 1, f.value(i));
                const int rc = sqlite3_step(ins.stmt);
                sqlite3_reset(ins.stmt);
                if (rc != SQLITE_DONE)
                    return false;
            }
            return true;
        };
        // The engine's check tells this many faults at most: the rows found lacking their entry
        // are taken out of the table and it is checked again, until it tells fewer.
        constexpr int MaxFalles = 100;
        bool plena = false;
        for (const auto &[i, arrel] : indexos) {
            if (!plena && !omplir())
                return out;
            plena = true;
            const QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
                                    .arg(i.unic ? QStringLiteral("UNIQUE ") : QString(), citar(index), citar(taula),
                                         i.columnes.join(QStringLiteral(", ")), i.on.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.on);
            Statement esquema(h, QStringLiteral("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('index', ?1, ?2, ?3, ?4)"));
            const QByteArray n = index.toUtf8(), tb = taula.toUtf8(), create = sql.toUtf8();
            if (!esquema.stmt)
                return out;
            sqlite3_bind_text(esquema.stmt, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(esquema.stmt, 2, tb.constData(), tb.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int64(esquema.stmt, 3, arrel);
            sqlite3_bind_text(esquema.stmt, 4, create.constData(), create.size(), SQLITE_TRANSIENT);
            if (sqlite3_step(esquema.stmt) != SQLITE_DONE || !llegirEsquema(h))
                return out;
            // The rows the index holds the entries of, read from the table (not counted by the index).
            qint64 preses = 0;
            {
                Statement q(h, QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED%2").arg(citar(taula), i.on.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.on));
                if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                    preses = sqlite3_column_int64(q.stmt, 0);
            }
            QSet<qint64> mancants;
            bool diu = preses > 0;
            while (diu) {
                // The check names a row by its place in the table's order.
                QVector<qint64> ordre;
                {
                    Statement q(h, QStringLiteral("SELECT %2 FROM %1 NOT INDEXED ORDER BY %2").arg(citar(taula), rowid));
                    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                        ordre << sqlite3_column_int64(q.stmt, 0);
                }
                const QString mancant = QStringLiteral(" missing from index ") + index;
                QVector<qint64> noves;
                int falles = 0, rc = SQLITE_ERROR;
                Statement q(h, QStringLiteral("PRAGMA integrity_check(%1)").arg(citar(taula)));
                while (q.stmt && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
                    const QString linia = text(q.stmt, 0);
                    if (linia == QLatin1String("ok"))
                        continue;
                    ++falles;
                    bool llegida = false;
                    const qint64 lloc = linia.startsWith(QLatin1String("row ")) && linia.endsWith(mancant)
                                            ? linia.mid(4, linia.size() - 4 - mancant.size()).toLongLong(&llegida)
                                            : 0;
                    if (llegida && lloc >= 1 && lloc <= ordre.size())
                        noves << ordre.at(lloc - 1);
                    else if (linia != QStringLiteral("wrong # of entries in index ") + index)
                        diu = false;  // the index's tree is not read whole
                }
                for (const qint64 r : std::as_const(noves))
                    mancants.insert(r);
                diu = diu && rc == SQLITE_DONE && mancants.size() * 2 < preses;
                if (!diu || falles < MaxFalles || noves.isEmpty())
                    break;
                for (const qint64 r : std::as_const(noves)) {
                    sqlite3_bind_int64(treure.stmt, 1, r);
                    sqlite3_step(treure.stmt);
                    sqlite3_reset(treure.stmt);
                }
                plena = false;
            }
            if (diu)
                out.unite(mancants);
            if (diu && diuAlgun)
                *diuAlgun = true;
            Statement fora(h, QStringLiteral("DELETE FROM sqlite_master WHERE name = ?1"));
            if (!fora.stmt)
                return out;
            sqlite3_bind_text(fora.stmt, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
            if (sqlite3_step(fora.stmt) != SQLITE_DONE || !llegirEsquema(h))
                return out;
        }
        if (!out.isEmpty()) {
            // (So is one a leaf holds that reads whole by itself, though a damaged page above it
            // does not: that leaf is one of the tree's, its rows no scrambled bytes.)
            QHash<qint64, qint64> perFulla;
            QSet<qint64> senceres = filesSenceres(arrel, &perFulla);
            for (const qint64 r : std::as_const(out))
                if (perFulla.value(r, -1) > 1)
                    senceres.insert(r);
            const QVector<Tipus> proves = tipusDe(t);
            const bool tipus = std::any_of(proves.cbegin(), proves.cend(), [](Tipus k) { return k != Tipus::Qualsevol; });
            if (!senceres.isEmpty() && (!tipus || definirProva(t, arrel))) {
                for (auto it = out.begin(); it != out.end();) {
                    if (senceres.contains(*it)
                        && !(tipus && valorForaDeTipus(t, arrel, proves, QStringLiteral(" WHERE %1 = %2").arg(rowid).arg(*it))))
                        it = out.erase(it);
                    else
                        ++it;
                }
            }
        }
        return out;
    }

    // Table u's rows, read over page p by its own columns (cols, in its order), are among those
    // referencies() looks for values in.
    void referir(const QString &u, const QStringList &cols, qint64 p)
    {
        if (!m_db || cols.isEmpty())
            return;
        const QString alies = QStringLiteral("torvel$ref$%1").arg(m_referides.size());
        QStringList defs;
        for (const QString &c : cols)
            defs << citar(c);
        if (definirCom(alies, QStringLiteral("CREATE TABLE %1 (%2)").arg(citar(alies), defs.join(QStringLiteral(", "))), p))
            m_referides.insert(clauNom(u), qMakePair(alies, cols));
    }

    // What the values other tables' columns of the same name hold (those given to referir()) say
    // of whether the rows of the tree at page p are t's: 1 when one of them is among its values,
    // -1 when those columns hold values and the tree's do too but none is among them, 0 when
    // nothing can be told.
    int referencies(const DefinicioTaula &t, qint64 p)
    {
        QStringList referides, possibles;
        for (int i = 0; i < t.columnes.size(); ++i) {
            const QString c = citar(t.columnes.at(i));
            const QString tipus = clauNom(t.tipus.value(i));
            const bool textual = !tipus.contains(QLatin1String("int"))
                                 && (tipus.contains(QLatin1String("char")) || tipus.contains(QLatin1String("clob"))
                                     || tipus.contains(QLatin1String("text")));
            if (t.columnes.at(i) == t.alies || !textual)
                continue;
            for (auto u = m_referides.cbegin(); u != m_referides.cend(); ++u) {
                if (u.key() == clauNom(t.nom) || !conteNom(u->second, t.columnes.at(i)))
                    continue;
                const QString ple = QStringLiteral("%1 IS NOT NULL AND %1 <> ''");
                referides << QStringLiteral("(%1 AND %2 IN (SELECT %2 FROM %3))").arg(ple.arg(c), c, citar(u->first));
                possibles << QStringLiteral("(%1 AND EXISTS (SELECT 1 FROM %2 WHERE %3))").arg(ple.arg(c), citar(u->first), ple.arg(c));
            }
        }
        if (referides.isEmpty() || !definirProva(t, p))
            return 0;
        Statement q(m_db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2), EXISTS (SELECT 1 FROM %1 WHERE %3)")
                              .arg(citar(prova()), referides.join(QStringLiteral(" OR ")), possibles.join(QStringLiteral(" OR "))));
        if (!q.stmt || sqlite3_step(q.stmt) != SQLITE_ROW)
            return 0;
        return sqlite3_column_int(q.stmt, 0) ? 1 : sqlite3_column_int(q.stmt, 1) ? -1 : 0;
    }

    // Whether the tree at page p holds rows of which none has more values than t's columns (a row
    // written before later columns were added has fewer): 1 when so, 0 when one has more, -1 when
    // that cannot be told (no row, or the tree cannot be read whole).
    int formaLaxa(const DefinicioTaula &t, qint64 p)
    {
        if (!definir(t, p))
            return -1;
        Statement q(m_db, QStringLiteral("SELECT count(*), count(CASE WHEN %1 IS NOT %2 THEN 1 END) FROM %3")
                              .arg(sobrant(), QLatin1String(Absent), citar(t.nom)));
        // (Told by the rows' headers where they tell it: the rows with more values than t's columns
        // read one there.)
        if (const Capcaleres c = q.stmt ? capcaleres(p) : Capcaleres(); c.llegides)
            return c.files == 0 ? -1 : c.mes > t.columnes.size() ? 0 : 1;
        if (!q.stmt || sqlite3_step(q.stmt) != SQLITE_ROW || sqlite3_column_int64(q.stmt, 0) == 0)
            return -1;
        return sqlite3_column_int64(q.stmt, 1) == 0 ? 1 : 0;
    }

    // The order of t's rows by their rowid, as ordre (ASC or DESC) asks; none when t's columns take
    // every name of the rowid (its rows are then read from the start only).
    static QString perRowid(const DefinicioTaula &t, const char *ordre)
    {
        const QString rowid = aliesRowid(t.columnes);
        return rowid.isEmpty() ? QString() : QStringLiteral(" ORDER BY %1 %2").arg(rowid, QLatin1String(ordre));
    }

    // Whether a row of the tree at page p that can be read (from either end, as far as the tree
    // lets it be read) holds more values than t's columns: of a damaged tree, formaLaxa tells nothing.
    bool algunaMesAmple(const DefinicioTaula &t, qint64 p)
    {
        if (!definir(t, p))
            return false;
        for (const char *ordre : {"ASC", "DESC"}) {
            Statement q(m_db, QStringLiteral("SELECT %1 IS NOT %2 FROM %3%4")
                                  .arg(sobrant(), QLatin1String(Absent), citar(t.nom), perRowid(t, ordre)));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                if (sqlite3_column_int(q.stmt, 0))
                    return true;
        }
        return false;
    }

    // Whether the rows of the tree at page p that can be read (from either end, as far as the tree
    // lets it be read; one at least) all have t's shape: deForma of a damaged tree.
    bool llegiblesDeForma(const DefinicioTaula &t, qint64 p)
    {
        if (aliesALaMarca(t) || !definir(t, p))
            return false;
        bool alguna = false;
        for (const char *ordre : {"ASC", "DESC"}) {
            Statement q(m_db, QStringLiteral("SELECT %1 FROM %2%3").arg(condicio(t), citar(t.nom), perRowid(t, ordre)));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
                if (!sqlite3_column_int(q.stmt, 0))
                    return false;
                alguna = true;
            }
        }
        return alguna;
    }

    // Whether a row of the tree at page p holds fewer than minim values read under t's columns (a
    // value stored null counts).
    bool ambMenysValors(const DefinicioTaula &t, qint64 p, int minim)
    {
        if (minim <= 0 || minim > t.marca() + 1 || !definirProva(t, p))
            return false;
        Statement q(m_db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 IS %3)")
                              .arg(citar(prova()), citar(t.columnes.at(minim - 1)), QLatin1String(Absent)));
        // (Told by the rows' headers where they tell it.)
        if (const Capcaleres c = q.stmt ? capcaleres(p) : Capcaleres(); c.llegides)
            return c.files > 0 && c.menys < minim;
        return q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && sqlite3_column_int(q.stmt, 0) != 0;
    }

    // Whether the rows of the tree at page p, read under t's columns, hold values for more than one
    // count of them (as a table's rows do when columns were added to it in place and rows were
    // written since).
    bool dAltresLlargades(const DefinicioTaula &t, qint64 p)
    {
        if (!m_db || p <= 1)
            return false;
        QStringList defs, valors;
        for (const QString &c : t.columnes) {
            defs << citar(c) + QStringLiteral(" DEFAULT ") + QLatin1String(Absent);
            valors << QStringLiteral("(%1 IS NOT %2)").arg(citar(c), QLatin1String(Absent));
        }
        if (!definirCom(prova(), QStringLiteral("CREATE TABLE %1 (%2)").arg(citar(prova()), defs.join(QStringLiteral(", "))), p))
            return false;
        Statement q(m_db, QStringLiteral("SELECT count(DISTINCT %1) FROM %2").arg(valors.join(QLatin1Char('+')), citar(prova())));
        return q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && sqlite3_column_int64(q.stmt, 0) > 1;
    }

    // Whether the first row of the tree at page p has t's shape (a cheap look before deForma).
    bool primeraDeForma(const DefinicioTaula &t, qint64 p)
    {
        if (!definir(t, p))
            return false;
        const bool exacta = !aliesALaMarca(t) || definirProva(t, p);
        Statement q(m_db, QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(condicioExacta(t), store::quoteName(aliesALaMarca(t) ? prova() : t.nom)));
        return exacta && q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && sqlite3_column_int(q.stmt, 0) != 0;
    }

    // Whether page p begins a tree of a table's rows (not an index's); whether it is such a tree's
    // empty leaf that nothing names (the root of a table that holds no row).
    bool esArbreTaula(qint64 p) const { return m_arbresTaula.contains(p); }

    // Whether schema row r owns a tree, as nomenaArbre says, but for an index's row naming a page
    // of a table's tree: the engine reads no index there, and the table whose row names that page
    // too keeps it (not claimed twice).
    QString nomena(const QString &r) const
    {
        return QStringLiteral("(%1 AND NOT (%2.type = 'index' AND %2.rootpage IN (%3)))")
            .arg(nomenaArbre(r), r, m_indexosSobreTaules.join(QLatin1Char(',')));
    }

    // The levels of the table's tree at page p, read down the right-most child of each inner page
    // (1: p is a leaf); 0 when that cannot be told (a page on the way that is no page of a table's
    // tree, or a way that does not end in a leaf).
    int nivells(qint64 p) const
    {
        if (!m_db)
            return 0;
        sqlite3_int64 size = 0;
        const unsigned char *b = sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
        if (!b || size < 100)
            return 0;
        const qint64 mida = (b[16] << 8 | b[17]) == 1 ? 65536 : (b[16] << 8 | b[17]);
        if (mida < 512)
            return 0;
        const qint64 pagines = size / mida;
        for (int n = 1; p > 1 && p <= pagines && n <= 64; ++n) {
            const qint64 o = (p - 1) * mida;
            if (b[o] == 0x0d)
                return n;
            if (b[o] != 0x05)
                return 0;
            p = (qint64(b[o + 8]) << 24) | (qint64(b[o + 9]) << 16) | (qint64(b[o + 10]) << 8) | qint64(b[o + 11]);
        }
        return 0;
    }
    // How many of the pages the interior page p of a table's tree leads to it no longer tells (a
    // pointer of it, or the cell holding it, scrambled: not a page of a table's tree in the file),
    // by the count of its cells its header holds; -1 where p is not such a page or that count could
    // not be its own.
    int fillsPerduts(qint64 p)
    {
        if (!m_db)
            return -1;
        sqlite3_int64 size = 0;
        const unsigned char *b = sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
        if (!b || size < 100)
            return -1;
        const qint64 mida = (b[16] << 8 | b[17]) == 1 ? 65536 : (b[16] << 8 | b[17]);
        if (mida < 512)
            return -1;
        const qint64 pagines = size / mida;
        if (p <= 1 || p > pagines)
            return -1;
        const qint64 o = (p - 1) * mida;
        const auto enter = [&](qint64 at) {
            return (qint64(b[at]) << 24) | (qint64(b[at + 1]) << 16) | (qint64(b[at + 2]) << 8) | qint64(b[at + 3]);
        };
        const auto pagina = [&](qint64 f) { return f > 1 && f <= pagines && (b[(f - 1) * mida] == 0x05 || b[(f - 1) * mida] == 0x0d); };
        // (A cell is a page number and a key of one byte at least, with its pointer.)
        const int cel = b[o + 3] << 8 | b[o + 4];
        if (b[o] != 0x05 || cel <= 0 || 12 + qint64(cel) * 7 > mida)
            return -1;
        int out = pagina(enter(o + 8)) ? 0 : 1;
        for (int i = 0; i < cel; ++i) {
            const qint64 at = qint64(b[o + 12 + 2 * i]) << 8 | b[o + 13 + 2 * i];
            out += at >= 12 + 2 * cel && at + 4 <= mida && pagina(enter(o + at)) ? 0 : 1;
        }
        return out;
    }
    // The children the inner pages of the table's tree at page arrel no longer name (a pointer of
    // it, or the cell holding it, scrambled out of the file; a pointer that still leads to a page of
    // the file names it, whatever that page now reads as), by the count of cells their header holds,
    // by the levels of the trees that hung there (1: leaves); none from an inner page whose count of
    // cells could not be its own (how many it lost unknown).
    std::map<int, int> fillsPerdutsPerNivell(qint64 arrel)
    {
        std::map<int, int> out;
        sqlite3_int64 size = 0;
        const unsigned char *b = m_db ? sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY) : nullptr;
        if (!b || size < 100)
            return out;
        const qint64 mida = (b[16] << 8 | b[17]) == 1 ? 65536 : (b[16] << 8 | b[17]);
        if (mida < 512)
            return out;
        const qint64 pagines = size / mida;
        const auto u32 = [b](qint64 at) { return (qint64(b[at]) << 24) | (qint64(b[at + 1]) << 16) | (qint64(b[at + 2]) << 8) | qint64(b[at + 3]); };
        QVector<std::pair<qint64, int>> pendents{{arrel, nivells(arrel)}};
        QSet<qint64> vistes;
        while (!pendents.isEmpty()) {
            const auto [q, n] = pendents.takeLast();
            if (n < 2 || q <= 1 || q > pagines || vistes.contains(q))
                continue;
            vistes.insert(q);
            const qint64 o = (q - 1) * mida;
            if (b[o] != 0x05)
                continue;
            // (A cell is a page number and a key of one byte at least, with its pointer.)
            const int cel = b[o + 3] << 8 | b[o + 4];
            if (cel <= 0 || 12 + qint64(cel) * 7 > mida)
                continue;
            QSet<qint64> nomenats;
            const auto fill = [&](qint64 f) {
                if (f <= 1 || f > pagines || f == q)
                    return;
                nomenats.insert(f);
                if (b[(f - 1) * mida] == 0x05)
                    pendents.append({f, n - 1});
            };
            fill(u32(o + 8));
            for (int i = 0; i < cel; ++i)
                if (const qint64 at = qint64(b[o + 12 + 2 * i]) << 8 | b[o + 13 + 2 * i]; at >= 12 + 2 * cel && at + 4 <= mida)
                    fill(u32(o + at));
            out[n - 1] += qMax(0, cel + 1 - int(nomenats.size()));
        }
        return out;
    }
    // The trees of tables that no row of the schema names as its own (and that were not found to
    // be the list of the last keys given, nor given to a table added to the file as its own).
    QVector<qint64> arbresOrfes() const
    {
        QVector<qint64> out;
        for (const qint64 p : m_orfes)
            if (m_arbresTaula.contains(p) && !m_propis.contains(p))
                out << p;
        return out;
    }
    // The tree at page p is known whose it is (the list of the last keys given, or a table's added
    // to the file): no table takes it, and it is left to no table as one that may be its own.
    void assignar(qint64 p)
    {
        m_preses.insert(p);
        m_propis.insert(p);
    }

    QVector<qint64> buidesOrfes() const
    {
        QVector<qint64> out;
        for (const qint64 p : m_buides)
            if (!m_preses.contains(p))
                out << p;
        return out;
    }

    // Trees whose rows are told apart from the pages that hold them (rows two tables fit alike):
    // no table takes them, and they are not told as rows of a table that could not be told.
    void reservar(qint64 p) { m_preses.insert(p); }
    // The trees a table may still take.
    QVector<qint64> lliures() const { return candidates(); }

    // Table t is read over page p from now on.
    void prendre(const DefinicioTaula &t, qint64 p)
    {
        if (definir(t, p))
            m_preses.insert(p);
    }

    // A tree that a table may take (one whose schema row names it, but whose rows are another's).
    void afegirCandidata(qint64 p)
    {
        if (!m_disputades.contains(p))
            m_disputades << p;
    }

    // Whether the tree at page p is read whole: the engine's check of its pages finds no fault.
    bool sencer(qint64 p)
    {
        const QString arbre = definirArbre(p);
        if (arbre.isEmpty())
            return false;
        Statement q(m_db, QStringLiteral("PRAGMA integrity_check(%1)").arg(citar(arbre)));
        return q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && text(q.stmt, 0) == QLatin1String("ok") && sqlite3_step(q.stmt) == SQLITE_DONE;
    }

    // Whether the values of a row of the tree at page p can be read, from either end of it (its
    // key alone says nothing of them).
    bool algunaLlegible(qint64 p)
    {
        const QString arbre = definirArbre(p);
        if (arbre.isEmpty())
            return false;
        for (const char *ordre : {"ASC", "DESC"}) {
            Statement q(m_db, QStringLiteral("SELECT c, %3 FROM %1 ORDER BY rowid %2 LIMIT 1").arg(citar(arbre), QLatin1String(ordre), sobrant()));
            if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                return true;
        }
        return false;
    }

    // The rows the tree at page p holds (-1 when they cannot be counted). (Counted as comptar()
    // counts a table with a rowid: the table read over it is one. Counted once for each tree: its
    // pages are never written here.)
    qint64 files(qint64 p)
    {
        if (const auto ja = m_files.constFind(p); ja != m_files.cend())
            return *ja;
        qint64 out = -1;
        if (const QString arbre = definirArbre(p); !arbre.isEmpty()) {
            Statement q(m_db, QStringLiteral("SELECT count(*) FROM ") + citar(arbre));
            if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                out = sqlite3_column_int64(q.stmt, 0);
        }
        m_files.insert(p, out);
        return out;
    }

    // The tree at page p made readable as a table of one column c over it: its name, or "" where it
    // cannot be.
    QString definirArbre(qint64 p)
    {
        DefinicioTaula qualsevol;
        qualsevol.nom = QStringLiteral("torvel$arbre");
        qualsevol.columnes = QStringList{QStringLiteral("c")};
        return definir(qualsevol, p) ? qualsevol.nom : QString();
    }

    // The rows of the tree at page p, of a table with a rowid or without one (-1 when they cannot
    // be counted).
    qint64 filesDeQualsevol(qint64 p)
    {
        if (esArbreTaula(p))
            return files(p);
        const QString nom = QStringLiteral("torvel$arbre");
        return definirCom(nom, QStringLiteral("CREATE TABLE %1 (c PRIMARY KEY) WITHOUT ROWID").arg(citar(nom)), p)
                   ? comptar(m_db, nom)
                   : -1;
    }

    // Whether the tree of the index kind at page p reads whole as the rows of a table without rowid
    // of the columns cols (in their order) whose key is clau, one row at least, each of as many
    // values as cols and none of a number where textos (of cols) are of text affinity (which stores
    // a number given it as its text): its rows are then read by SELECT cols FROM fullaSenseRowid().
    // (Such a table stores its key's columns first, then the others in their order: so does the
    // table defined here.)
    bool senseRowidDeForma(qint64 p, const QStringList &cols, const QStringList &clau, const QStringList &textos)
    {
        if (!m_db || p <= 1 || cols.isEmpty() || clau.isEmpty())
            return false;
        QStringList defs, claus, condicions;
        for (const QString &c : cols) {
            defs << citar(c) + QStringLiteral(" DEFAULT ") + QLatin1String(Absent);
            condicions << citar(c) + QStringLiteral(" IS NOT ") + QLatin1String(Absent);
        }
        for (const QString &c : textos)
            condicions << QStringLiteral("typeof(%1) NOT IN ('integer', 'real')").arg(citar(c));
        defs << sobrant() + QStringLiteral(" DEFAULT ") + QLatin1String(Absent);
        condicions << sobrant() + QStringLiteral(" IS ") + QLatin1String(Absent);
        for (const QString &c : clau)
            claus << citar(c);
        if (!definirCom(fullaSenseRowid(),
                        QStringLiteral("CREATE TABLE %1 (%2, PRIMARY KEY (%3)) WITHOUT ROWID")
                            .arg(citar(fullaSenseRowid()), defs.join(QStringLiteral(", ")), claus.join(QStringLiteral(", "))),
                        p))
            return false;
        Statement q(m_db, QStringLiteral("SELECT %1 FROM %2").arg(condicions.join(QStringLiteral(" AND ")), citar(fullaSenseRowid())));
        qint64 n = 0;
        int rc = SQLITE_ERROR;
        while (q.stmt && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
            if (!sqlite3_column_int(q.stmt, 0))
                return false;
            ++n;
        }
        return rc == SQLITE_DONE && n > 0;
    }
    static QString fullaSenseRowid() { return QStringLiteral("torvel$fulla"); }

    // Of the rows senseRowidDeForma read last, how many a tree of the index kind at page arrel
    // leads to on a row of their key (looked up through its inner pages, as the engine looks a key
    // up): the tree's columns defs (those of its key with their collations), its key's columns
    // clau (with their order), named noms. Another tree's leaf one of its pointers leads to out of
    // the range the keys either side of that pointer bound is found by none of its keys. -1 where
    // the tree cannot be so read; *llegides, the rows read.
    qint64 perClau(qint64 arrel, const QStringList &defs, const QStringList &clau, const QStringList &noms, qint64 *llegides)
    {
        *llegides = 0;
        const QString nom = QStringLiteral("torvel$arbre");
        if (!m_db || arrel <= 1 || noms.isEmpty()
            || !definirCom(nom, QStringLiteral("CREATE TABLE %1 (%2, PRIMARY KEY (%3)) WITHOUT ROWID")
                                    .arg(citar(nom), defs.join(QStringLiteral(", ")), clau.join(QStringLiteral(", "))),
                           arrel))
            return -1;
        QStringList iguals;
        for (const QString &c : noms)
            iguals << QStringLiteral("t.%1 = f.%1").arg(citar(c));
        const QString select = QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 t WHERE %2) FROM %3 f")
                                   .arg(citar(nom), iguals.join(QStringLiteral(" AND ")), citar(fullaSenseRowid()));
        {
            bool perLaClau = false;
            Statement plan(m_db, QStringLiteral("EXPLAIN QUERY PLAN ") + select);
            while (plan.stmt && sqlite3_step(plan.stmt) == SQLITE_ROW)
                perLaClau = perLaClau || text(plan.stmt, 3).startsWith(QLatin1String("SEARCH t USING PRIMARY KEY"));
            if (!perLaClau)
                return -1;
        }
        Statement q(m_db, select);
        qint64 trobades = 0;
        int rc = SQLITE_ERROR;
        while (q.stmt && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
            ++*llegides;
            trobades += sqlite3_column_int(q.stmt, 0) ? 1 : 0;
        }
        return rc == SQLITE_DONE ? trobades : -1;
    }

    // The trees of the index kind holding entries that neither a row of the schema, nor a page of
    // another tree, nor the list of free pages names (an index's, or a table's without rowid).
    QVector<qint64> arbresEntradesOrfes() const { return m_orfesEntrades; }
    // The pages neither a row of the schema, nor a page of a tree, nor the list of free pages
    // names that read as no page of a tree and carry no rest of a row: damaged pages a tree lost
    // (what they held, and how many pages hung under them, unknown).
    QVector<qint64> paginesIllegibles() const { return m_illegibles; }
    // The trees of a table's rows (an inner page, or a leaf with rows) that neither a row of the
    // schema, nor a page of another tree, nor the list of free pages names.
    QVector<qint64> arbresTaulaOrfes() const { return m_orfes; }

    // The entries of the tree of the index kind at page p, read whole, each as filaComparable gives
    // its values (in *claus); *valors: how many values each holds (-1 when not all as many); where
    // asked, *rowids: the last value of each, a whole number (an index's entry ends with its row's
    // rowid). False when the tree cannot be read whole.
    bool entrades(qint64 p, int *valors, QSet<QByteArray> *claus, QSet<qint64> *rowids = nullptr)
    {
        const QString nom = QStringLiteral("torvel$entrades");
        const QByteArray absent = QByteArray::fromHex(QByteArray(Absent).mid(2, 16));
        // Read under n columns and one more: a value there asks for more columns.
        for (int n = 8; n <= 4096; n *= 2) {
            QStringList defs{QStringLiteral("c0")};
            for (int i = 1; i <= n; ++i)
                defs << QStringLiteral("c%1 DEFAULT %2").arg(i).arg(QLatin1String(Absent));
            if (!definirCom(nom, QStringLiteral("CREATE TABLE %1 (%2, PRIMARY KEY (c0)) WITHOUT ROWID").arg(citar(nom), defs.join(QStringLiteral(", "))),
                            p))
                return false;
            Statement q(m_db, QStringLiteral("SELECT * FROM %1").arg(citar(nom)));
            QSet<QByteArray> llegides;
            QSet<qint64> finals;
            int comu = 0, rc = SQLITE_ERROR;
            bool mes = false;
            while (q.stmt && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
                int k = 0;
                while (k <= n
                       && !(sqlite3_column_type(q.stmt, k) == SQLITE_BLOB && sqlite3_column_bytes(q.stmt, k) == absent.size()
                            && std::memcmp(sqlite3_column_blob(q.stmt, k), absent.constData(), size_t(absent.size())) == 0))
                    ++k;
                if (k > n) {
                    mes = true;
                    break;
                }
                llegides.insert(filaComparable(q.stmt, 0, k));
                if (k > 0 && sqlite3_column_type(q.stmt, k - 1) == SQLITE_INTEGER)
                    finals.insert(sqlite3_column_int64(q.stmt, k - 1));
                comu = comu == 0 || comu == k ? k : -1;
            }
            if (mes)
                continue;
            if (rc != SQLITE_DONE)
                return false;
            *valors = comu;
            *claus = llegides;
            if (rowids)
                *rowids = finals;
            return true;
        }
        return false;
    }

    // The kind byte of page p of the file (-1: past its end), and, of an inner page of the index
    // kind, the pages its cells and its right-most pointer that can still be read name.
    int tipusPagina(qint64 p, QVector<qint64> *fills = nullptr) const
    {
        sqlite3_int64 size = 0;
        const unsigned char *b = m_db ? sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY) : nullptr;
        if (!b || size < 100)
            return -1;
        const qint64 mida = (b[16] << 8 | b[17]) == 1 ? 65536 : (b[16] << 8 | b[17]);
        if (mida < 512 || p < 2 || p * mida > size)
            return -1;
        const qint64 o = (p - 1) * mida;
        const auto u16 = [b](qint64 x) { return qint64((b[x] << 8) | b[x + 1]); };
        const auto u32 = [b](qint64 x) { return (qint64(b[x]) << 24) | (qint64(b[x + 1]) << 16) | (qint64(b[x + 2]) << 8) | qint64(b[x + 3]); };
        const int tipus = b[o];
        if (fills && tipus == 0x02) {
            const qint64 pagines = size / mida;
            const auto afegir = [&](qint64 f) {
                if (f > 1 && f <= pagines && f != p && !fills->contains(f))
                    fills->append(f);
            };
            afegir(u32(o + 8));
            const qint64 cel = u16(o + 3);
            for (qint64 i = 0; i < cel && 12 + 2 * i + 2 <= mida; ++i)
                if (const qint64 c = u16(o + 12 + 2 * i); c >= 12 && c + 4 <= mida)
                    afegir(u32(o + c));
        }
        return tipus;
    }

    // How many pages inner page p of the index kind points to by its header (its cells' and its
    // right-most pointer), whatever those pointers now hold (0: no such page).
    int punters(qint64 p) const
    {
        sqlite3_int64 size = 0;
        const unsigned char *b = m_db ? sqlite3_serialize(m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY) : nullptr;
        if (!b || size < 100 || tipusPagina(p) != 0x02)
            return 0;
        const qint64 mida = (b[16] << 8 | b[17]) == 1 ? 65536 : (b[16] << 8 | b[17]);
        const qint64 o = (p - 1) * mida;
        return ((b[o + 3] << 8) | b[o + 4]) + 1;
    }

    // How many pages deep the tree of the index kind at p is, down its right-most pointers (a
    // leaf: 1; 0: a page on the way is no page of such a tree).
    int alcada(qint64 p) const
    {
        for (int n = 1; n <= 64; ++n) {
            QVector<qint64> fills;
            const int tipus = tipusPagina(p, &fills);
            if (tipus == 0x0a)
                return n;
            if (tipus != 0x02 || fills.isEmpty())
                return 0;
            p = fills.first();
        }
        return 0;
    }

    // Whether the tree of index nom of table taula in the damaged file holds no entry.
    bool indexBuit(const QString &taula, const QString &nom) const
    {
        return m_indexosBuits.contains(clauIndex(taula, nom));
    }

    // The key of index nom of table taula in m_indexos: under taula's name to the letter where a
    // table named as it but for case is beside it.
    QString clauIndex(const QString &taula, const QString &nom) const
    {
        const QString exacta = taula + QLatin1Char('/') + clauNom(nom);
        return m_indexos.contains(exacta) ? exacta : clauNom(taula) + QLatin1Char('/') + clauNom(nom);
    }

    // Whether the tree at page p has the shape of a list of the last keys given, read whole: rows
    // of two values, a name each once and a whole number; *claus then holds them (by clauNom).
    bool llistaDeClaus(qint64 p, QHash<QString, qint64> *claus)
    {
        DefinicioTaula llista;
        llista.nom = QStringLiteral("torvel$claus");
        llista.columnes = QStringList{QStringLiteral("name"), QStringLiteral("seq")};
        if (!esArbreTaula(p) || !definir(llista, p))
            return false;
        Statement q(m_db, QStringLiteral("SELECT name, seq, typeof(name) = 'text' AND typeof(seq) = 'integer' AND %1 IS %2 FROM %3")
                              .arg(sobrant(), QLatin1String(Absent), citar(llista.nom)));
        QHash<QString, qint64> llegides;
        int rc = SQLITE_ERROR;
        while (q.stmt && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
            const QString nom = clauNom(text(q.stmt, 0));
            if (!sqlite3_column_int(q.stmt, 2) || llegides.contains(nom))
                return false;
            llegides.insert(nom, sqlite3_column_int64(q.stmt, 1));
        }
        if (rc != SQLITE_DONE || llegides.isEmpty())
            return false;
        *claus = llegides;
        return true;
    }

    // The trees no table took that hold rows, with the rows each holds (-1 when they cannot be
    // counted).
    QVector<QPair<qint64, qint64>> noPreses()
    {
        QVector<QPair<qint64, qint64>> out;
        for (const qint64 p : candidates())
            if (const qint64 n = files(p); n != 0)
                out << qMakePair(p, n);
        return out;
    }

    // Whether the file's pages hold a tree of rows no row of its schema names alone (its table's
    // schema row deleted, or naming another table's tree). llegits, when given, are the file's
    // bytes as src reads them (read once already), so that they are not read again.
    static bool ambArbresSenseTaula(sqlite3 *src, const QByteArray &llegits = QByteArray())
    {
        if (!arrelsDisputades(src).isEmpty())
            return true;
        // A table whose schema row lost its text: a compaction leaves it out without a word.
        {
            Statement q(src, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND sql IS NULL LIMIT 1"));
            if (!q.stmt || sqlite3_step(q.stmt) == SQLITE_ROW)
                return true;
        }
        if (!llegits.isEmpty())
            return !arrelsOrfes(src, reinterpret_cast<const unsigned char *>(llegits.constData()), midaPagines(src, llegits), nullptr,
                                nullptr)
                        .isEmpty();
        sqlite3_int64 size = 0;
        unsigned char *bytes = sqlite3_serialize(src, "main", &size, 0);
        if (!bytes)
            return true;
        const bool orfes = !arrelsOrfes(src, bytes, size, nullptr, nullptr).isEmpty();
        sqlite3_free(bytes);
        return orfes;
    }

    // Whether the file's pages (llegits: its bytes as src reads them) hold a tree of the index kind
    // no row of its schema names (a table's without rowid, or an index's, whose row is gone).
    static bool ambArbresEntradesOrfes(sqlite3 *src, const QByteArray &llegits)
    {
        QVector<qint64> entrades;
        arrelsOrfes(src, reinterpret_cast<const unsigned char *>(llegits.constData()), midaPagines(src, llegits), nullptr, nullptr, &entrades);
        return !entrades.isEmpty();
    }

    // What a row of t must meet to be taken: as many values as t's columns (its last one there,
    // none after it), or, where columns were added to t in place, at least as many as it had
    // before (the missing ones read as an added column's, null).
    static QString condicio(const DefinicioTaula &t)
    {
        QStringList c;
        const QString ultima = t.columnes.at(t.marca());
        if (ultima != t.alies)
            c << citar(ultima) + QStringLiteral(" IS NOT ") + QLatin1String(Absent);
        c << sobrant() + QStringLiteral(" IS ") + QLatin1String(Absent);
        return c.join(QStringLiteral(" AND "));
    }

private:
    // Whether the column whose value condicio(t) looks for stands for the rowid (PenEquip's last):
    // read as t, a row shows no value of its own there, however few values it holds.
    static bool aliesALaMarca(const DefinicioTaula &t) { return !t.alies.isEmpty() && t.columnes.at(t.marca()) == t.alies; }
    // condicio(t), also where that column stands for the rowid: over prova() then, where it reads
    // the value the row holds for it (the engine stores a null there: a row holding another value
    // there is not t's, whose copy would lose it for the rowid).
    static QString condicioExacta(const DefinicioTaula &t)
    {
        if (!aliesALaMarca(t))
            return condicio(t);
        return store::quoteName(t.alies) + QStringLiteral(" IS NULL AND ") + sobrant() + QStringLiteral(" IS ") + QLatin1String(Absent);
    }

public:
    // Whether llegits (the file's bytes as src reads them) hold every page src reads.
    static bool totesLesPagines(sqlite3 *src, const QByteArray &llegits)
    {
        Statement q(src, QStringLiteral("SELECT page_count, page_size FROM pragma_page_count, pragma_page_size"));
        return q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && llegits.size() >= sqlite3_column_int64(q.stmt, 0) * sqlite3_column_int64(q.stmt, 1);
    }

private:
    // The bytes of the database's own pages among llegits (a file may hold bytes past its last page).
    static qint64 midaPagines(sqlite3 *src, const QByteArray &llegits)
    {
        Statement q(src, QStringLiteral("SELECT page_count, page_size FROM pragma_page_count, pragma_page_size"));
        if (!q.stmt || sqlite3_step(q.stmt) != SQLITE_ROW)
            return llegits.size();
        return qMin<qint64>(llegits.size(), sqlite3_column_int64(q.stmt, 0) * sqlite3_column_int64(q.stmt, 1));
    }

    static QString prova() { return QStringLiteral("torvel$prova"); }

    // The rows of the tree at page p read as stored, under t's columns' names and collations (a
    // column added to t in place, which a row does not hold, as null).
    bool definirProva(const DefinicioTaula &t, qint64 p)
    {
        if (!m_db || p <= 1)
            return false;
        QStringList defs;
        for (int i = 0; i < t.columnes.size(); ++i)
            defs << citar(t.columnes.at(i)) + QStringLiteral(" COLLATE ") + citar(t.colacions.value(i, QStringLiteral("BINARY")))
                        + (i <= t.marca() ? QStringLiteral(" DEFAULT ") + QLatin1String(Absent) : QString());
        defs << sobrant() + QStringLiteral(" DEFAULT ") + QLatin1String(Absent);
        return definirCom(prova(), QStringLiteral("CREATE TABLE %1 (%2)").arg(citar(prova()), defs.join(QStringLiteral(", "))), p);
    }

    // Table nom, made by sql, read over page arrel in place of whatever the schema said of it.
    bool definirCom(const QString &nom, const QString &sql, qint64 arrel)
    {
        return esborrarEsquema(nom) && inserirEsquema(QStringLiteral("table"), nom, nom, arrel, sql) && tornarALlegir();
    }

    // The rows of the schema for nom, and those of its indexes, gone.
    bool esborrarEsquema(const QString &nom)
    {
        Statement del(m_db, QStringLiteral("DELETE FROM sqlite_master WHERE name = ?1 COLLATE NOCASE OR tbl_name = ?1 COLLATE NOCASE"), nom);
        if (!del.stmt)
            return false;
        return sqlite3_step(del.stmt) == SQLITE_DONE;
    }

    bool inserirEsquema(const QString &tipus, const QString &nom, const QString &taula, qint64 arrel, const QString &sql)
    {
        Statement ins(m_db, QStringLiteral("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES (?1, ?2, ?3, ?4, ?5)"));
        if (!ins.stmt)
            return false;
        const QByteArray t = tipus.toUtf8(), n = nom.toUtf8(), tb = taula.toUtf8(), create = sql.toUtf8();
        sqlite3_bind_text(ins.stmt, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins.stmt, 2, n.constData(), n.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins.stmt, 3, tb.constData(), tb.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins.stmt, 4, arrel);
        sqlite3_bind_text(ins.stmt, 5, create.constData(), create.size(), SQLITE_TRANSIENT);
        return sqlite3_step(ins.stmt) == SQLITE_DONE;
    }

    // The connection reads its schema again.
    bool tornarALlegir() { return llegirEsquema(m_db); }
    static bool llegirEsquema(sqlite3 *h)
    {
        qint64 versio = 0;
        {
            Statement v(h, QStringLiteral("PRAGMA schema_version"));
            if (!v.stmt || sqlite3_step(v.stmt) != SQLITE_ROW)
                return false;
            versio = sqlite3_column_int64(v.stmt, 0);
        }
        return exec(h, QStringLiteral("PRAGMA schema_version = %1").arg(versio + 1));
    }

    QVector<qint64> candidates() const
    {
        QVector<qint64> out;
        for (const QVector<qint64> &pagines : {m_orfes, m_disputades})
            for (const qint64 p : pagines)
                if (!m_preses.contains(p) && m_arbresTaula.contains(p) && !out.contains(p))
                    out << p;
        return out;
    }

    // The pages two or more rows of src's schema name as their root, and those of a table two or
    // more rows name.
    static QVector<qint64> arrelsDisputades(sqlite3 *src)
    {
        QVector<qint64> out;
        Statement q(src, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE rootpage > 1 AND %1 GROUP BY rootpage HAVING count(*) > 1 "
                                        "UNION SELECT rootpage FROM sqlite_master m WHERE type = 'table' AND rootpage > 1 AND "
                                        "(SELECT count(*) FROM sqlite_master o WHERE o.type = 'table' AND o.name = m.name COLLATE NOCASE) > 1")
                             .arg(nomenaArbre(QStringLiteral("sqlite_master"))));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
            out << sqlite3_column_int64(q.stmt, 0);
        return out;
    }

    // What a value missing at the end of a row reads as (no row of the program holds it), and the
    // column a row with more values than the definition's fills.
    static constexpr const char *Absent = "x'a5e47f9c0d3b6e21'";
    static QString sobrant() { return citar(QStringLiteral("torvel$sobrant")); }

    // The pages of the file (bytes, size long) that begin a tree of a table's rows that neither a
    // row of src's schema, nor a page of another tree, nor the list of free pages names.
    // buides: the empty leaves of tables so named by nothing; arbres: every page that begins a
    // table's tree or is a leaf of one; entrades: the pages so named by nothing that begin a tree
    // of the index kind holding entries (an index's, or a table's without rowid); illegibles: the
    // pages so named by nothing that read as no page of a tree, nor carry the rest of a row too
    // long for its page, nor map the file's pages (a damaged page a tree lost, as far as can be told).
    static QVector<qint64> arrelsOrfes(sqlite3 *src, const unsigned char *b, qint64 size, QVector<qint64> *buides,
                                       QSet<qint64> *arbres, QVector<qint64> *entrades = nullptr, QVector<qint64> *illegibles = nullptr)
    {
        const auto u16 = [b](qint64 o) { return qint64((b[o] << 8) | b[o + 1]); };
        const auto u32 = [b](qint64 o) { return (qint64(b[o]) << 24) | (qint64(b[o + 1]) << 16) | (qint64(b[o + 2]) << 8) | qint64(b[o + 3]); };
        if (size < 100)
            return {};
        qint64 mida = u16(16);
        if (mida == 1)
            mida = 65536;
        if (mida < 512 || (mida & (mida - 1)) != 0)
            return {};
        const qint64 pagines = size / mida;
        QSet<qint64> nomenades;
        {
            // (An index's row naming a page of a table's tree names no tree of its own there: that
            // tree is a table's whose row is gone or names another, which it may take back.)
            Statement q(src, QStringLiteral("SELECT rootpage, type = 'index' FROM sqlite_master WHERE %1").arg(nomenaArbre(QStringLiteral("sqlite_master"))));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
                const qint64 p = sqlite3_column_int64(q.stmt, 0);
                const int tipus = p > 1 && p <= pagines ? b[(p - 1) * mida] : -1;
                if (!sqlite3_column_int(q.stmt, 1) || (tipus != 0x05 && tipus != 0x0d))
                    nomenades.insert(p);
            }
        }
        for (qint64 tronc = u32(32), passos = 0; tronc > 1 && tronc <= pagines && passos < pagines; ++passos) {
            const qint64 o = (tronc - 1) * mida;
            nomenades.insert(tronc);
            const qint64 n = u32(o + 4);
            for (qint64 i = 0; i < n && 8 + 4 * i + 4 <= mida; ++i)
                nomenades.insert(u32(o + 8 + 4 * i));
            tronc = u32(o);
        }
        // The pages that carry the rest of a row too long for its page, from each cell of a page of
        // a tree (the engine's own bounds of what a cell keeps on its page).
        QSet<qint64> continuacions;
        const qint64 util = mida - b[20];
        const auto varint = [&](qint64 &x, qint64 fi) {
            quint64 v = 0;
            for (int i = 0; i < 9 && x < fi; ++i) {
                const unsigned char c = b[x++];
                if (i == 8)
                    return qint64((v << 8) | c);
                v = (v << 7) | (c & 0x7f);
                if (!(c & 0x80))
                    break;
            }
            return qint64(v);
        };
        for (qint64 p = 1; illegibles && util >= 480 && p <= pagines; ++p) {
            const qint64 o = (p - 1) * mida, h = o + (p == 1 ? 100 : 0);
            const int tipus = b[h];
            if (tipus != 0x02 && tipus != 0x0a && tipus != 0x0d)
                continue;
            const qint64 capcalera = tipus == 0x02 ? 12 : 8, cel = u16(h + 3);
            if (h - o + capcalera + 2 * cel > mida)
                continue;
            const qint64 maxim = tipus == 0x0d ? util - 35 : (util - 12) * 64 / 255 - 23, minim = (util - 12) * 32 / 255 - 23;
            for (qint64 i = 0; i < cel; ++i) {
                qint64 x = o + u16(h + capcalera + 2 * i) + (tipus == 0x02 ? 4 : 0);
                if (x >= o + mida)
                    continue;
                const qint64 carrega = varint(x, o + mida);
                if (tipus == 0x0d)
                    varint(x, o + mida);
                if (carrega <= maxim)
                    continue;
                const qint64 k = minim + (carrega - minim) % (util - 4);
                x += k <= maxim ? k : minim;
                for (qint64 seguent = x + 4 <= o + mida ? u32(x) : 0, passos = 0; seguent > 1 && seguent <= pagines && passos < pagines
                     && !continuacions.contains(seguent); ++passos) {
                    continuacions.insert(seguent);
                    seguent = u32((seguent - 1) * mida);
                }
            }
        }
        // (A file that keeps a map of its pages for vacuuming: the map's pages.)
        if (illegibles && u32(52) != 0 && util >= 480)
            for (qint64 p = 2; p <= pagines; p += util / 5 + 1)
                continuacions.insert(p);
        // (A page that carries the rest of a row whose cell was on a page that could not be read,
        // or on one no page leads to any longer: the chain its first four bytes begin is of pages
        // of the file and ends, as the engine ends one. Not a page zeroed whole, which is no such
        // chain's end: a page lost.)
        const auto continuacioSolta = [&](qint64 p) {
            const qint64 o = (p - 1) * mida;
            if (std::all_of(b + o, b + o + mida, [](unsigned char c) { return c == 0; }))
                return false;
            for (qint64 seguent = u32(o), passos = 0; seguent != 0; ++passos) {
                if (seguent < 2 || seguent > pagines || passos > pagines)
                    return false;
                seguent = u32((seguent - 1) * mida);
            }
            return true;
        };
        QVector<qint64> taules;
        for (qint64 p = 1; p <= pagines; ++p) {
            const qint64 o = (p - 1) * mida, h = o + (p == 1 ? 100 : 0);
            const int tipus = b[h];
            if (p > 1 && illegibles && tipus != 0x02 && tipus != 0x05 && tipus != 0x0a && tipus != 0x0d && !continuacions.contains(p)
                && !continuacioSolta(p))
                illegibles->append(p);
            if (tipus == 0x02 || tipus == 0x05) {
                const qint64 cel = u16(h + 3);
                if (h - o + 12 + 2 * cel > mida)
                    continue;
                nomenades.insert(u32(h + 8));
                for (qint64 i = 0; i < cel; ++i) {
                    const qint64 c = u16(h + 12 + 2 * i);
                    if (c + 4 <= mida)
                        nomenades.insert(u32(o + c));
                }
            }
            // A tree that holds rows: an inner page, or a leaf with cells.
            if (p > 1 && (tipus == 0x05 || (tipus == 0x0d && u16(h + 3) > 0)))
                taules << p;
            if (p > 1 && (tipus == 0x02 || (tipus == 0x0a && u16(h + 3) > 0)) && entrades)
                entrades->append(p);
            if (p > 1 && (tipus == 0x05 || tipus == 0x0d) && arbres)
                arbres->insert(p);
            if (p > 1 && tipus == 0x0d && u16(h + 3) == 0 && buides)
                buides->append(p);
        }
        QVector<qint64> out;
        for (const qint64 p : std::as_const(taules))
            if (!nomenades.contains(p))
                out << p;
        for (QVector<qint64> *v : {buides, entrades, illegibles})
            if (v)
                v->erase(std::remove_if(v->begin(), v->end(), [&](qint64 p) { return nomenades.contains(p); }), v->end());
        return out;
    }

    sqlite3 *m_db = nullptr;
    QVector<qint64> m_orfes, m_disputades, m_buides, m_orfesEntrades, m_illegibles;
    QSet<qint64> m_preses, m_arbresTaula, m_propis;
    QStringList m_indexosSobreTaules;  // the pages of tables' trees that index rows name
    QHash<QString, qint64> m_indexos;  // "table/index" -> its tree
    QSet<QString> m_indexosBuits;      // those of m_indexos whose tree holds no entry
    // What llegir() gives for key clau, read once and kept in cache.
    template<typename V, typename F>
    static V unCop(QHash<QString, V> &cache, const QString &clau, F llegir)
    {
        if (const auto ja = cache.constFind(clau); ja != cache.cend())
            return *ja;
        const V out = llegir();
        cache.insert(clau, out);
        return out;
    }
    QHash<QString, Indicis> m_indicis; // what indicis() read, by clauIndicis()
    QHash<QString, ComptesLlegibles> m_comptesLlegibles;  // what comptesLlegibles() read, by clauIndicis()
    QHash<qint64, Capcaleres> m_capcaleres;  // what capcaleres() read, by page
    QHash<qint64, qint64> m_files;  // what files() counted, by page
    QHash<QString, QPair<QString, QStringList>> m_referides;  // table -> the name it is read by, its columns
};

// Whether a row of the damaged file's schema names table nom (whatever its text, or none).
bool nomenada(sqlite3 *src, const QString &nom)
{
    Statement q(src, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"), nom);
    return q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW;
}

// Whether the damaged file's schema names table nom at all: a row of it, or of one of its indexes
// (whatever their text).
bool esmentada(sqlite3 *src, const QString &nom)
{
    Statement q(src, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'index') AND "
                                    "(name = ?1 COLLATE NOCASE OR tbl_name = ?1 COLLATE NOCASE)"), nom);
    return q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW;
}


// Whether table nom's indexes in the damaged file that hold no entry cover all its rows: one
// without a condition, or two whose conditions are a column's being null and its not being null
// (Correccions' pair): the table held no row when they were last written.
bool senseFilesPerIndex(sqlite3 *src, const LecturaPerArrel &lectura, const QString &nom)
{
    // (The engine's own index of a key or a unique column, without a text, is over every row.)
    Statement q(src, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE "
                                    "AND (sql IS NOT NULL OR substr(name, 1, 17) = 'sqlite_autoindex_')"), nom);
    if (!q.stmt)
        return false;
    QSet<QString> condicions;
    while (sqlite3_step(q.stmt) == SQLITE_ROW) {
        const QString sql = text(q.stmt, 1);
        int inici = -1;
        // (A text that does not parse says nothing of which rows it was over.)
        if (!lectura.indexBuit(nom, text(q.stmt, 0)) || (!sql.isEmpty() && fiColumnesIndex(sql, &inici) < 0))
            continue;
        // (Compared as the engine reads them: a text in quotes differing in case is another condition.)
        const QString condicio = store::definicioComparable(condicioIndex(sql));
        if (condicio.isEmpty())
            return true;
        condicions.insert(condicio);
    }
    const QString esNul = QStringLiteral(" \"is\" \"null\""), noEsNul = QStringLiteral(" \"is\" \"not\" \"null\"");
    for (const QString &c : std::as_const(condicions))
        if (c.endsWith(esNul) && condicions.contains(c.left(c.size() - esNul.size()) + noEsNul))
            return true;
    return false;
}

// The rows table nom held, as its indexes in the file count them: the entries of an index over
// every row of it (no condition), its tree read whole, holding the entry of each row read of the
// table (llegides, by rowid): one that lacks any lost entries, and counts less than the table held;
// -1 where none tells it, or two count apart. exacte: the indexes of the table named nom exactly
// (beside a table named as it but for case, whose indexes count that one's rows). *senseEntrada
// (where given): whether one of them, read whole, lacks the entry of a row read.
qint64 filesPerIndex(sqlite3 *src, LecturaPerArrel &lectura, const QString &nom, const QSet<qint64> &llegides, bool exacte = false,
                     bool *senseEntrada = nullptr)
{
    if (senseEntrada)
        *senseEntrada = false;
    Statement q(src, QStringLiteral("SELECT sql, rootpage FROM sqlite_master m WHERE type = 'index' AND tbl_name = ?1 %1 "
                                    "AND rootpage > 1 AND (SELECT count(*) FROM sqlite_master o WHERE o.rootpage = m.rootpage AND %2) = 1 "
                                    "AND (sql IS NOT NULL OR substr(name, 1, 17) = 'sqlite_autoindex_')")
                         .arg(exacte ? QString() : QStringLiteral("COLLATE NOCASE"), nomenaArbre(QStringLiteral("o"))), nom);
    if (!q.stmt)
        return -1;
    qint64 n = -1;
    while (sqlite3_step(q.stmt) == SQLITE_ROW) {
        const QString sql = text(q.stmt, 0);
        int inici = -1;
        if (!sql.isEmpty() && (fiColumnesIndex(sql, &inici) < 0 || !condicioIndex(sql).isEmpty()))
            continue;
        const qint64 entrades = lectura.filesDeQualsevol(sqlite3_column_int64(q.stmt, 1));
        if (entrades < 0)
            continue;
        int valors = -1;
        QSet<QByteArray> claus;
        QSet<qint64> rowids;
        if (!lectura.entrades(sqlite3_column_int64(q.stmt, 1), &valors, &claus, &rowids))
            return -1;
        if (std::any_of(llegides.cbegin(), llegides.cend(), [&](qint64 r) { return !rowids.contains(r); })) {
            if (senseEntrada)
                *senseEntrada = true;
            return -1;
        }
        if (n >= 0 && n != entrades)
            return -1;
        n = entrades;
    }
    return n;
}

// The rowids every index over every row of table nom (named so to the letter) in the file holds an
// entry under, each index's tree read whole (none where there is no such index, or one of them
// cannot be read whole).
QSet<qint64> rowidsIndexats(sqlite3 *src, LecturaPerArrel &lectura, const QString &nom)
{
    Statement q(src, QStringLiteral("SELECT sql, rootpage FROM sqlite_master m WHERE type = 'index' AND tbl_name = ?1 "
                                    "AND rootpage > 1 AND (SELECT count(*) FROM sqlite_master o WHERE o.rootpage = m.rootpage AND %1) = 1 "
                                    "AND (sql IS NOT NULL OR substr(name, 1, 17) = 'sqlite_autoindex_') ORDER BY rowid")
                         .arg(nomenaArbre(QStringLiteral("o"))), nom);
    if (!q.stmt || !lectura.handle())
        return {};
    std::optional<QSet<qint64>> out;
    while (sqlite3_step(q.stmt) == SQLITE_ROW) {
        const QString sql = text(q.stmt, 0);
        int inici = -1;
        if (!sql.isEmpty() && (fiColumnesIndex(sql, &inici) < 0 || !condicioIndex(sql).isEmpty()))
            continue;
        int valors = -1;
        QSet<QByteArray> claus;
        QSet<qint64> rowids;
        if (!lectura.entrades(sqlite3_column_int64(q.stmt, 1), &valors, &claus, &rowids))
            return {};
        if (out)
            out->intersect(rowids);
        else
            out = rowids;
    }
    return out.value_or(QSet<qint64>());
}

// The rows the damaged file's table nom held, counted over its own tree, never through an index
// (-1 when that tree cannot be counted).
qint64 comptarArbre(sqlite3 *src, const QString &nom)
{
    Statement q(src, QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(citar(nom)));
    if (!q.stmt || sqlite3_step(q.stmt) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(q.stmt, 0);
}

// Whether the table CREATE TABLE sql makes gives no key twice: its text holds the keyword
// AUTOINCREMENT, read as the engine reads the text (the word inside a quoted name, a text or a
// comment is not the keyword; unquoted, the engine takes it for nothing else).
bool ambClausNoves(const QString &sql)
{
    const QVector<store::PecaSql> peces = store::pecesSql(sql);
    return std::any_of(peces.cbegin(), peces.cend(), [](const store::PecaSql &p) {
        return p.tipus == store::PecaSql::Paraula && clauNom(p.text) == QLatin1String("autoincrement");
    });
}

// The last key each table whose keys are never given again gave, rows deleted since included
// (table, by clauNom -> its key), as the damaged file's list of them says: read by its schema row,
// or, where that row cannot be read, over the tree it names whatever its text, or a tree no row
// names alone whose rows have the list's shape and name tables of the file (taules, by clauNom ->
// the table's name and the texts that define it, the file's and the template's; its schema row
// deleted): that tree is taken as the list, not told as rows of a table lost. Rows a list never
// holds (a table whose keys may be given again, a key below a row the table holds) are of another
// table of that shape: that tree is no list. Two trees that may each be it are both read (a new row
// takes no key of either) and both told: the rows of a table the user added are never taken away
// as the list. *sencera: the list was read whole.
QHash<QString, qint64> clausDonades(sqlite3 *src, LecturaPerArrel &lectura, const QHash<QString, QStringList> &taules, bool *sencera,
                                   qint64 *arbre)
{
    *arbre = 0;
    // Whether the rows read may be the list: each names a table whose keys are never given again
    // (or one of the file whose text cannot tell: whenever delFitxer, a table of the file), at or
    // past its highest row read (a key changed by hand may lie past it: only of a tree that may be
    // another table's, whenever delFitxer or another schema row names it too).
    const qint64 propi = arrelDe(src, QStringLiteral("sqlite_sequence"));
    Statement compartit(src, QStringLiteral("SELECT count(*) > 1 FROM sqlite_master WHERE rootpage = ?1 AND %1").arg(nomenaArbre(QStringLiteral("sqlite_master"))));
    if (compartit.stmt)
        sqlite3_bind_int64(compartit.stmt, 1, propi);
    const bool propiCompartit = propi > 1 && compartit.stmt && sqlite3_step(compartit.stmt) == SQLITE_ROW && sqlite3_column_int(compartit.stmt, 0);
    QSet<QString> arrelsCompartides;
    {
        Statement q(src, QStringLiteral("SELECT name FROM sqlite_master m WHERE type = 'table' AND "
                                        "(SELECT count(*) FROM sqlite_master o WHERE o.rootpage = m.rootpage AND %1) > 1").arg(nomenaArbre(QStringLiteral("o"))));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
            arrelsCompartides.insert(clauNom(text(q.stmt, 0)));
    }
    // (A text that is no definition the engine reads, garbled, cannot tell either.)
    const Connexio prova = enMemoria();
    const auto definicio = [&](const QString &sql) {
        return prova && std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>(definicioSola(prova.get(), sql, QStringLiteral("table")),
                                                                             sqlite3_finalize);
    };
    const auto creible = [&](const QHash<QString, qint64> &llista, bool delFitxer) {
        for (auto it = llista.cbegin(); it != llista.cend(); ++it) {
            const QStringList t = taules.value(it.key());
            if (t.isEmpty()) {
                if (delFitxer)
                    return false;
                continue;
            }
            const QStringList textos = t.mid(1);
            const bool escrit = std::any_of(textos.cbegin(), textos.cend(), definicio);
            if (escrit && std::none_of(textos.cbegin(), textos.cend(), ambClausNoves))
                return false;
            // (The table's own tree: one no other schema row names.)
            if ((!delFitxer && !propiCompartit) || arrelsCompartides.contains(it.key()))
                continue;
            const QString rowid = aliesRowid(columnes(src, t.first()));
            if (rowid.isEmpty())
                return false;
            Statement maxim(src, QStringLiteral("SELECT max(%2) FROM %1").arg(citar(t.first()), rowid));
            if (maxim.stmt && sqlite3_step(maxim.stmt) == SQLITE_ROW && sqlite3_column_type(maxim.stmt, 0) == SQLITE_INTEGER
                && sqlite3_column_int64(maxim.stmt, 0) > it.value())
                return false;
        }
        return true;
    };
    QHash<QString, qint64> out;
    {
        Statement read(src, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        int pas = SQLITE_ERROR;
        // A row not of its shape is of a damaged page: the list is not taken as whole.
        bool forma = true;
        while (read.stmt && (pas = sqlite3_step(read.stmt)) == SQLITE_ROW) {
            const QString nom = clauNom(text(read.stmt, 0));
            if (sqlite3_column_type(read.stmt, 0) != SQLITE_TEXT || sqlite3_column_type(read.stmt, 1) != SQLITE_INTEGER) {
                forma = false;
                continue;
            }
            out.insert(nom, qMax(out.value(nom, RowidMin), sqlite3_column_int64(read.stmt, 1)));
        }
        *sencera = read.stmt && pas == SQLITE_DONE && forma;
        // Its schema row naming another table's tree of its shape.
        if (*sencera && !creible(out, false)) {
            *sencera = false;
            out.clear();
        }
    }
    if (*sencera) {
        // Read whole by its schema row: its tree is the list, whichever other row names it too.
        Statement arrel(src, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'"));
        if (arrel.stmt && sqlite3_step(arrel.stmt) == SQLITE_ROW && sqlite3_column_int64(arrel.stmt, 0) > 1) {
            *arbre = sqlite3_column_int64(arrel.stmt, 0);
            lectura.assignar(*arbre);
        }
        return out;
    }
    QVector<qint64> arbres{propi};
    arbres += lectura.lliures();
    QVector<qint64> preses;
    for (const qint64 p : std::as_const(arbres)) {
        QHash<QString, qint64> llista;
        if (p <= 1 || preses.contains(p) || !lectura.llistaDeClaus(p, &llista) || !creible(llista, p != propi))
            continue;
        for (auto it = llista.cbegin(); it != llista.cend(); ++it)
            out.insert(it.key(), qMax(out.value(it.key(), RowidMin), it.value()));
        preses << p;
        *sencera = true;
        // The tree its schema row names is the list.
        if (p == propi)
            break;
    }
    if (preses.size() == 1) {
        *arbre = preses.first();
        lectura.assignar(preses.first());
    }
    return out;
}
// What Dades says of the damaged file when its definition was lost: its kind (a query file when
// its Model begins with "C") and its version (0 when it cannot be told), read over its own pages
// with the definition of its kind's template.
void tipusSenseDefinicio(sqlite3 *src, LecturaPerArrel &lectura, bool *consulta, int *versio)
{
    for (const bool tipus : {false, true}) {
        for (const DefinicioTaula &t : taulesPlantilla(plantillaComprovada(tipus))) {
            if (clauNom(t.nom) != QLatin1String("dades") || !t.columnes.contains(QStringLiteral("Model")))
                continue;
            qint64 arrel = arrelDe(src, t.nom);
            if (arrel <= 0 || !lectura.definir(t, arrel))
                continue;
            // Its row is read whatever its shape: a file of an earlier version holds fewer columns.
            const bool ambVersio = t.columnes.contains(QStringLiteral("Versio"));
            Statement q(lectura.handle(), QStringLiteral("SELECT Model, %1 FROM Dades").arg(ambVersio ? QStringLiteral("Versio") : QStringLiteral("0")));
            if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && text(q.stmt, 0).startsWith(QLatin1Char('C')) == tipus) {
                *consulta = tipus;
                *versio = sqlite3_column_type(q.stmt, 1) == SQLITE_INTEGER ? sqlite3_column_int(q.stmt, 1) : 0;
                return;
            }
        }
    }
}

// The damaged file's kind and version, as the open takes them: from Dades, read over Dades's own
// pages when its definition was lost.
void tipusFitxer(sqlite3 *src, LecturaPerArrel &lectura, bool *consulta, int *versio)
{
    *consulta = false;
    *versio = 0;
    const QStringList cols = columnes(src, QStringLiteral("Dades"));
    if (!cols.isEmpty()) {
        Statement q(src, QStringLiteral("SELECT Model, %1 FROM Dades LIMIT 1")
                             .arg(conteNom(cols, QStringLiteral("Versio")) ? QStringLiteral("Versio") : QStringLiteral("NULL")));
        if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
            *consulta = text(q.stmt, 0).startsWith(QLatin1Char('C'));
            *versio = sqlite3_column_type(q.stmt, 1) == SQLITE_INTEGER ? sqlite3_column_int(q.stmt, 1) : 0;
        }
    } else if (lectura.handle()) {
        tipusSenseDefinicio(src, lectura, consulta, versio);
    }
}

// Every table the copy of a file of that kind and version may hold: the template's (the first
// *plantilla of them), then, in a competition, the program's own; a table whose schema row in
// the damaged file is whole as that row defines it.
// Whether the file's table is the user's, not the program's (or a template's) of its name: named
// otherwise but for case, it lacks a column of the program's or holds one the program's has not. (A table of an earlier version,
// under the program's own name, may lack the columns added since: the program adds them.)
bool delUsuari(const DefinicioTaula &fitxer, const DefinicioTaula &programa)
{
    if (fitxer.nom == programa.nom)
        return false;
    // (Column names compared as the engine compares them.)
    for (const QString &c : programa.columnes)
        if (!conteNom(fitxer.columnes, c))
            return true;
    // Nor is one holding a column the program's has not.
    for (const QString &c : fitxer.columnes)
        if (!conteNom(programa.columnes, c))
            return true;
    return false;
}

// The tables of src (by their names as the file holds them) that are the user's though named as one
// of definicions, the program's, but for case: of other columns, or beside a row named as the
// program names that table (the program's own, whatever its text; the engine makes and writes it
// by that name). Alone under another case, one of the program's columns is the program's, as an
// older file may name it.
QSet<QString> taulesDelUsuariAmbNom(sqlite3 *src, const QVector<DefinicioTaula> &definicions)
{
    QSet<QString> out;
    const QSet<QString> noms = nomsDeTaulesIIndexos(src);
    for (const DefinicioTaula &f : definicionsDe(src))
        for (const DefinicioTaula &t : definicions)
            if (!t.anterior && clauNom(t.nom) == clauNom(f.nom) && (delUsuari(f, t) || (f.nom != t.nom && noms.contains(t.nom))))
                out.insert(f.nom);
    return out;
}

QVector<DefinicioTaula> definicionsCopia(sqlite3 *src, bool consulta, int versio, int *plantilla)
{
    QVector<DefinicioTaula> out = taulesPlantilla(plantillaComprovada(consulta), consulta, versio);
    *plantilla = out.size();
    if (!consulta)
        out += taulesDelPrograma();
    QHash<QString, DefinicioTaula> propies, exactes;
    for (const DefinicioTaula &t : definicionsDe(src)) {
        propies.insert(clauNom(t.nom), t);
        exactes.insert(t.nom, t);
    }
    // (Only a text that is that definition alone, as the engine keeps one, and one holding every
    // column the program's has: a table of the user's under its name but for case, of other
    // columns, is not that table; nor, beside a row named as the program names it, one of its
    // columns.)
    const QSet<QString> noms = nomsDeTaulesIIndexos(src);
    const Connexio prova = enMemoria();
    for (DefinicioTaula &t : out) {
        const QHash<QString, DefinicioTaula> &per = noms.contains(t.nom) ? exactes : propies;
        if (const auto it = per.constFind(noms.contains(t.nom) ? t.nom : clauNom(t.nom)); it != per.cend() && prova && !delUsuari(*it, t)
            && std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>(definicioSola(prova.get(), it->sql, QStringLiteral("table")),
                                                                      sqlite3_finalize))
            t = *it;
    }
    // A table of the program's own whose definition was lost may hold the rows of a shape an
    // earlier version made (the program brings it up on its next use): each such shape is matched
    // as one more of the table's, after the others.
    if (!consulta)
        for (DefinicioTaula &a : taulesDelPrograma(true))
            if (!propies.contains(clauNom(a.nom))) {
                a.anterior = true;
                out << a;
            }
    return out;
}

// The fewest values a row of table t, a template's, may hold, however long ago it was written: its
// columns less those an upgrade of its file added to it in place. (0 for one of the program's own,
// whose shapes of every version are matched as such.)
int valorsDeSempre(const DefinicioTaula &t)
{
    if (conteNom(store::taulesPrograma(), t.nom))
        return 0;
    const QStringList afegides = store::columnesAfegidesDesDe(false, 0, t.nom) + store::columnesAfegidesDesDe(true, 0, t.nom);
    int n = 0;
    for (const QString &c : t.columnes)
        n += conteNom(afegides, c) ? 0 : 1;
    return t.valorsMinims > 0 ? qMin(n, t.valorsMinims) : n;
}

// Whether the damaged file's table nom has no rowid (its rows are then read in order).
bool senseRowid(sqlite3 *src, const QString &nom, const QString &sql)
{
    Statement q(src, QStringLiteral("SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?1"), nom);
    if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
        return sqlite3_column_int(q.stmt, 0) != 0;
    return store::definicioComparable(sql).contains(QLatin1String("\"without\" \"rowid\""));
}

// The tables whose schema rows name page as their tree, in the schema's order (but the one named
// except, where given).
QStringList taulesDeLArrel(sqlite3 *src, qint64 page, const QString &except = QString())
{
    QStringList out;
    Statement t(src, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage = ?1 ORDER BY rowid"));
    if (t.stmt)
        sqlite3_bind_int64(t.stmt, 1, page);
    while (t.stmt && sqlite3_step(t.stmt) == SQLITE_ROW)
        if (const QString nom = text(t.stmt, 0); nom != except)
            out << nom;
    return out;
}

// Whether t's indexes in the file tell the tree at page p its own though values of some of its rows
// were changed in place (their entries, under the old values, lacking): read whole, every row of
// t's shape, an index holding entries has those of every row or of all but fewer than half, and
// none lacks those of more than half. Another table's rows lack nearly all of them; an index that
// lacks none while it disagrees holds entries of rows the tree lacks (a tree of some of t's rows
// only), and one of no entry tells nothing.
bool confirmenPerMajoria(LecturaPerArrel &lectura, const DefinicioTaula &t, qint64 p)
{
    if (!lectura.esArbreTaula(p) || !lectura.deForma(t, p))
        return false;
    const LecturaPerArrel::Indicis i = lectura.indicis(t, p);
    return i.llegits && i.majories == 0 && i.plens + i.mancances - i.buits > 0;
}

// Where the rows of the tables are that the damaged file's schema cannot be taken at its word for:
// a table whose schema row names no tree alone (deleted, without its text, naming a page another
// row names too, or an index's); one whose tree holds rows not of its shape, or rows its indexes
// or its columns' types refuse while another tree fits it better; and, while such tables or trees
// no row names alone are there, every table of the shape of those trees. Those tables and trees
// are matched together, so that the trees fit them best in all (each tree to one table, a tree
// that holds rows before none): by the rows' shape, the table's indexes in the file, the types of
// its values, the values other tables refer to; where two matchings fit alike, the one that keeps
// more tables on the tree their own schema row names. Tables whose tree still differs between
// matchings that fit alike cannot be told apart: they take none of those trees, which are told.
// The shapes of one table (the program's, as it is made now and as earlier versions made it) are
// matched as one table: one of them at most takes a tree, one whose every row has that shape.
struct Triatge {
    QHash<QString, qint64> arrels;                  // table (lower case) -> its tree (0: none)
    QHash<QString, DefinicioTaula> anteriors;       // table -> the earlier shape its tree's rows have
    QHash<QString, QStringList> confoses;           // table -> the tables it could not be told from
    QHash<QString, QVector<qint64>> arbresConfosos; // table -> the trees holding its rows or theirs
    QSet<QString> afegidesPreses;                   // added tables (by clauNom) whose tree a table of the program's took
    QSet<QString> ambBessona;                       // tables (by clauNom) a table of the user's is named as but for case
    QHash<QString, qint64> afegidesMogudes;         // added tables (by clauNom) read over a tree their schema row does not name (-1: none)
    QVector<QStringList> enDubte;                   // tables (as the file names them) whose trees nothing tells apart
    QHash<QString, qint64> arbresEnDubte;           // each of those (by clauNom) -> the tree it reads (0: none)
    QHash<QString, QString> refusades;              // those (added tables, by clauNom) whose index refuses the tree their row names -> the table given it
    // Added tables (as the file names them) that the trees given with them fit alike, no index
    // telling which is whose: each is made again without rows, and those trees are told by their page.
    QVector<std::pair<QStringList, QVector<qint64>>> empats;
    bool empatada(const QString &t) const
    {
        return std::any_of(empats.cbegin(), empats.cend(), [&](const auto &e) {
            return std::any_of(e.first.cbegin(), e.first.cend(), [&](const QString &u) { return clauNom(u) == clauNom(t); });
        });
    }
    QSet<QString> sensePropiGirat;                  // tables (by clauNom) a round of swapped rows left no tree: their own scrambled whole
    bool canvis = false;  // a table whose schema row names a tree alone has another, or could not be told
    bool decideix(const QString &t) const { return arrels.contains(clauNom(t)) || confoses.contains(clauNom(t)); }
};

// The tables added to the file that nothing tells from b over the tree at p that another added
// table's indexes left (they took q, the one b's row names): b's indexes refuse p's rows only by
// holding no entry, and so do those of another added table whose row alone names a tree read whole
// (one nobody took, nor moved from), each table fitting the other's tree. b with each such table,
// and their trees in the order of their pages (none when there is no such table).
std::pair<QStringList, QVector<qint64>> empatsSenseEntrades(sqlite3 *src, LecturaPerArrel &lectura, const QMap<QString, DefinicioTaula> &afegides,
                                                            const QHash<qint64, QString> &perAfegides, const DefinicioTaula &b, qint64 p, qint64 q,
                                                            const QVector<std::tuple<QString, qint64, qint64>> &trasllats,
                                                            const QHash<qint64, QString> &mogudes, const Triatge &triatge)
{
    // Whether t's indexes in the file refuse the rows of the tree at r, read whole and of its
    // shape, only by holding no entry (none holding entries agrees with them or refuses them).
    const auto senseEntrades = [&](const DefinicioTaula &t, qint64 r) {
        if (lectura.files(r) <= 0 || !lectura.sencer(r) || !lectura.deForma(t, r))
            return false;
        const LecturaPerArrel::Indicis i = lectura.indicis(t, r);
        return i.llegits && i.buits > 0 && i.desacords == i.buits && i.acords == 0;
    };
    // (A table without an index in the file tells no more of a tree read whole of its shape.)
    const auto calla = [&](const DefinicioTaula &t, qint64 r) {
        if (!t.indexos.isEmpty())
            return senseEntrades(t, r);
        return lectura.files(r) > 0 && lectura.sencer(r) && lectura.deForma(t, r);
    };
    if (!senseEntrades(b, p))
        return {};
    QStringList grup{b.nom};
    QVector<qint64> arbres{p};
    for (const DefinicioTaula &c : afegides) {
        const qint64 r = arrelDe(src, c.nom);
        const bool mou = std::any_of(trasllats.cbegin(), trasllats.cend(), [&](const auto &m) { return clauNom(std::get<0>(m)) == clauNom(c.nom); });
        if (clauNom(c.nom) == clauNom(b.nom) || r <= 1 || r == p || r == q || arbres.contains(r) || clauNom(perAfegides.value(r)) != clauNom(c.nom)
            || mogudes.contains(r) || mou || triatge.afegidesMogudes.contains(clauNom(c.nom)) || triatge.afegidesPreses.contains(clauNom(c.nom))
            || triatge.empatada(c.nom) || !calla(c, r) || !calla(c, p) || !senseEntrades(b, r))
            continue;
        grup << c.nom;
        arbres << r;
    }
    if (grup.size() < 2)
        return {};
    std::sort(arbres.begin(), arbres.end());
    return {grup, arbres};
}

// Whether t's indexes in the file tell the tree at page p its own (confirmen) and no other: where
// they agree as wholly with the rows of another tree of t's shape read whole (one the schema names,
// or one no row names), the indexes holding entries are over values the two trees share (under the
// same rowids), and tell nothing of which tree is t's.
bool confirmenNomesAquest(sqlite3 *src, LecturaPerArrel &lectura, const DefinicioTaula &t, qint64 p)
{
    if (!lectura.confirmen(t, p))
        return false;
    QSet<qint64> arbres;
    for (const qint64 q : lectura.lliures())
        arbres.insert(q);
    Statement q(src, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND rootpage > 1"));
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
        arbres.insert(sqlite3_column_int64(q.stmt, 0));
    for (const qint64 r : ordenades(arbres))
        if (r > 1 && r != p && lectura.esArbreTaula(r) && lectura.files(r) > 0 && lectura.sencer(r) && lectura.deForma(t, r)
            && lectura.confirmen(t, r))
            return false;
    return true;
}

// Whether an index in the file of a table whose own schema row is gone agrees entry for entry with
// the rows of the tree at page p, read whole by t's shape (the index's columns t's own): the tree
// is that table's, whoever's row names it.
bool deTaulaSenseFila(sqlite3 *src, LecturaPerArrel &lectura, const DefinicioTaula &t, qint64 p)
{
    Statement q(src, QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master i WHERE type = 'index' AND sql IS NOT NULL AND rootpage > 1 "
                                    "AND NOT EXISTS (SELECT 1 FROM sqlite_master o WHERE o.type = 'table' AND o.name = i.tbl_name COLLATE NOCASE) "
                                    "ORDER BY name"));
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
        const QString nom = text(q.stmt, 0), taula = text(q.stmt, 1), sql = text(q.stmt, 2);
        // The index as the engine reads it over a table of t's columns named as its own.
        sqlite3 *m = nullptr;
        if (sqlite3_open_v2(":memory:", &m, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(m);
            continue;
        }
        const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> tancar(m, sqlite3_close_v2);
        store::registerJetFunctions(m);
        QStringList cols;
        for (int i = 0; i < t.columnes.size(); ++i)
            cols << citar(t.columnes.at(i)) + QLatin1Char(' ') + t.tipus.value(i) + QStringLiteral(" COLLATE ") + citar(t.colacions.value(i, QStringLiteral("BINARY")));
        if (!exec(m, QStringLiteral("CREATE TABLE %1 (%2)").arg(citar(taula), cols.join(QStringLiteral(", ")))) || !exec(m, sql))
            continue;
        DefinicioTaula d = t;
        d.nom = taula;
        d.indexos.clear();
        for (const DefinicioIndex &i : indexosDe(m, taula))
            if (clauNom(i.nom) == clauNom(nom))
                d.indexos << i;
        if (d.indexos.isEmpty())
            continue;
        const LecturaPerArrel::Indicis i = lectura.indicis(d, p);
        if (i.llegits && i.plens > 0 && i.desacords == 0)
            return true;
    }
    return false;
}

// Whether the indexes of a table that let a tree in (admeten) do so by more than holding no entry:
// none disagrees with its rows, or one that holds entries does (values changed in place) or agrees
// with them. Indexes that lost every entry tell nothing of whose the tree is.
bool admesSenseBuits(const LecturaPerArrel::Indicis &i)
{
    return i.desacords == 0 || i.desacords > i.buits || i.plens > 0;
}

Triatge triarArbres(sqlite3 *src, LecturaPerArrel &lectura, const QVector<DefinicioTaula> &definicions)
{
    Triatge out;
    if (!lectura.handle())
        return out;
    const int n = definicions.size();
    constexpr int Cap = std::numeric_limits<int>::min();
    QVector<qint64> nomenat(n, 0);
    QVector<QString> taula(n);
    // A table of the program's own that the file's schema names nowhere (neither its row nor an
    // index of it) was never in the file: the program makes its tables when it first needs them.
    // A tree of its shape is another table's (one added to the file whose row was lost), named by
    // its pages, not read as the program's records.
    QVector<bool> aliena(n, false);
    const QStringList propies = store::taulesPrograma();
    // The tables of the user's named as the program's but for case: the tree such a table's row
    // names is not the program table's, whose own is the one its own row names, if any.
    const QSet<QString> bessones = taulesDelUsuariAmbNom(src, definicions);
    for (const QString &f : bessones)
        out.ambBessona.insert(clauNom(f));
    for (int i = 0; i < n; ++i) {
        const qint64 p = arrelDe(src, definicions.at(i).nom, out.ambBessona.contains(clauNom(definicions.at(i).nom)));
        nomenat[i] = lectura.esArbreTaula(p) ? p : 0;
        taula[i] = clauNom(definicions.at(i).nom);
        aliena[i] = conteNom(propies, definicions.at(i).nom) && !esmentada(src, definicions.at(i).nom);
    }
    // The trees of rows the schema rows of tables added to the file name alone: such a table's, unless
    // one of a table of the program's indexes in the file agrees with its rows (the two rows swapped),
    // or the table could not hold them (one without rowid, or of fewer columns than its rows hold
    // values). perAfegides: every such tree, whoever may hold it.
    QHash<qint64, QString> dAfegides, perAfegides;
    // (By name: each added table is weighed after those before it, and takes what they left.)
    QMap<QString, DefinicioTaula> afegides, deBessones;
    for (const DefinicioTaula &a : definicionsDe(src))
        if (!taula.contains(clauNom(a.nom)))
            afegides.insert(clauNom(a.nom), a);
        else if (bessones.contains(a.nom))
            deBessones.insert(a.nom, a);
    {
        Statement q(src, QStringLiteral("SELECT name, rootpage FROM sqlite_master m WHERE type = 'table' AND rootpage > 1 "
                                        "AND (SELECT count(*) FROM sqlite_master o WHERE o.rootpage = m.rootpage AND %1) = 1").arg(nomenaArbre(QStringLiteral("o"))));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
            const QString nom = text(q.stmt, 0);
            const qint64 p = sqlite3_column_int64(q.stmt, 1);
            // (A tree whose damaged pages keep its rows from being counted holds rows.)
            // (A table of the user's named as the program's but for case is one of them: the program
            // table's rows may be on its tree, their rows swapped or that table's gone.)
            if (clauNom(nom).startsWith(QLatin1String("sqlite_")) || (taula.contains(clauNom(nom)) && !bessones.contains(nom))
                || !lectura.esArbreTaula(p) || lectura.files(p) == 0)
                continue;
            perAfegides.insert(p, nom);
            // (A table of the user's named as the program's but for case, by its own row: one of
            // fewer columns than the tree's rows hold values is not that tree's.)
            const auto trobada = afegides.constFind(clauNom(nom));
            const auto bessona = deBessones.constFind(nom);
            const DefinicioTaula *a = trobada != afegides.cend() ? &*trobada : bessona != deBessones.cend() ? &*bessona : nullptr;
            // (Nor one whose rows fit a table of the program's whose own row names a tree of rows
            // wider than that table's columns, which fit this one: the two rows swapped, each tree
            // is the other's; no index need tell it, the wider rows fit one table only.)
            const auto cruats = [&] {
                for (int i = 0; i < n; ++i)
                    if (const qint64 q = nomenat.at(i); q > 1 && q != p && !definicions.at(i).anterior && !aliena.at(i)
                                                        && lectura.formaLaxa(definicions.at(i), q) == 0 && lectura.deForma(*a, q)
                                                        && lectura.deForma(definicions.at(i), p))
                        return true;
                return false;
            };
            if (!a || (!senseRowid(src, a->nom, a->sql) && lectura.formaLaxa(*a, p) != 0 && !cruats()))
                dAfegides.insert(p, nom);
        }
    }
    // The trees of rows the schema row of a table added to the file names together with another
    // row, which that table's own indexes in the file holding entries agree with, read whole: the
    // added table's, not a table of the program's whose row names the same page (its own page
    // damaged, or its row moved there), unless one of that table's indexes agrees with them too.
    QHash<qint64, QString> confirmadesPerAfegides;
    // (compartidesAmbAfegides: every tree an added table's row names together with another row,
    // with that table; by page, as the tables in doubt over them are named.)
    QMap<qint64, QString> compartidesAmbAfegides;
    {
        Statement q(src, QStringLiteral("SELECT name, rootpage FROM sqlite_master m WHERE type = 'table' AND rootpage > 1 "
                                        "AND (SELECT count(*) FROM sqlite_master o WHERE o.rootpage = m.rootpage AND %1) > 1")
                             .arg(nomenaArbre(QStringLiteral("o"))));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
            const qint64 p = sqlite3_column_int64(q.stmt, 1);
            const auto a = afegides.constFind(clauNom(text(q.stmt, 0)));
            if (a != afegides.cend())
                compartidesAmbAfegides.insert(p, a->nom);
            if (a != afegides.cend() && !a->indexos.isEmpty() && lectura.esArbreTaula(p) && lectura.files(p) > 0 && lectura.confirmen(*a, p))
                confirmadesPerAfegides.insert(p, a->nom);
        }
    }
    // The trees of rows the schema row of an added table that held none names (one of its indexes in
    // the file holds no entry): another table's, which a table whose row names a tree of no rows may
    // take without an index of its own to agree (the two rows swapped).
    QSet<qint64> deSenseFiles;
    // The trees the schema rows of added tables moved to another tree name, which no other added
    // table takes.
    QSet<qint64> deixatsPerAfegides;
    // A table added to the file whose own indexes in the file refuse the rows of the tree its schema
    // row names, while they agree with those of one other tree that no row names alone, that
    // another added table's row names (two rows swapped, or its row naming another's tree), or that
    // a table of the program's names whose own indexes do not tell it: its rows are that tree's. The
    // tree it leaves is another table's, or told by its page.
    {
        // Each such table with the tree its row names and the one its indexes agree with (0: none,
        // it held no rows); a tree two of them would take is neither's.
        QVector<std::tuple<QString, qint64, qint64>> trasllats;
        QHash<qint64, int> preses;
        QVector<qint64> altres = lectura.lliures();
        for (auto it = dAfegides.cbegin(); it != dAfegides.cend(); ++it)
            if (!altres.contains(it.key()))
                altres << it.key();
        // Also the tree a table of the program's row names, when none of that table's indexes in
        // the file agrees with its rows (one damaged, or none): the two rows may be swapped.
        for (int i = 0; i < n; ++i)
            if (const qint64 q = nomenat.at(i); q > 0 && !altres.contains(q) && lectura.files(q) > 0
                && lectura.indicis(definicions.at(i), q).acords == 0)
                altres << q;
        const auto buidaSeva = [&](const DefinicioTaula &a, qint64 p) {
            if (!lectura.buidesOrfes().isEmpty())
                return true;
            for (int i = 0; i < n; ++i)
                if (nomenat.at(i) > 0 && lectura.files(nomenat.at(i)) == 0 && lectura.deForma(definicions.at(i), p))
                    return true;
            for (const DefinicioTaula &u : std::as_const(afegides))
                if (const qint64 q = arrelDe(src, u.nom); clauNom(u.nom) != clauNom(a.nom) && q > 0 && lectura.esArbreTaula(q)
                                                         && lectura.files(q) == 0 && lectura.deForma(u, p))
                    return true;
            return false;
        };
        for (const DefinicioTaula &a : std::as_const(afegides)) {
            const qint64 p = arrelDe(src, a.nom);
            // One whose row names a page where no table's tree begins (its root scrambled whole):
            // its rows are on the one tree of its shape its indexes agree with, and with no other.
            if (!a.indexos.isEmpty() && p > 1 && !lectura.esArbreTaula(p)) {
                QVector<qint64> seus;
                for (const qint64 q : std::as_const(altres))
                    if (lectura.esArbreTaula(q) && lectura.files(q) > 0 && lectura.sencer(q) && lectura.deForma(a, q)
                        && confirmenNomesAquest(src, lectura, a, q))
                        seus << q;
                if (seus.size() == 1) {
                    trasllats.append({a.nom, p, seus.first()});
                    ++preses[seus.first()];
                }
                continue;
            }
            // (Also a tree of no rows its row names, while its indexes hold entries.)
            if (a.indexos.isEmpty() || p <= 0 || !lectura.esArbreTaula(p) || (!dAfegides.contains(p) && lectura.files(p) != 0))
                continue;
            // (Its tree, or its indexes over it, not read whole says nothing for it.)
            // (Nor does one of its indexes that holds no entry while another, holding entries, agrees
            // with the rows entry for entry: that one lost its entries, the rows are its own.)
            const LecturaPerArrel::Indicis propis = lectura.indicis(a, p);
            if (propis.llegits && (propis.desacords == 0 || (propis.desacords == propis.buits && propis.plens > 0 && confirmenNomesAquest(src, lectura, a, p))))
                continue;
            QVector<qint64> seus;
            for (const qint64 q : std::as_const(altres))
                if (q != p && lectura.deForma(a, q))
                    if (confirmenNomesAquest(src, lectura, a, q))
                        seus << q;
            // Where none does so, the trees are weighed as a tree whose values were changed in place
            // is, or one of whose leaves was damaged (its scrambled bytes read as rows no index
            // holds): an index of it holding entries refuses a tree only where it lacks those of
            // more than half its rows (of a tree that cannot be read whole, of the rows that can be
            // read), unless another of them agrees with its rows entry for entry. Refused so, its
            // rows are on the one other tree of its shape one of whose indexes agrees so, or whose
            // indexes holding entries each lack some of its rows, but those of half at most, and
            // hold no entry beside them.
            if (seus.isEmpty() && (propis.llegits ? !lectura.admeten(a, p) : !lectura.sencer(p) && lectura.llegiblesPerMajoria(a, p) < 0))
                for (const qint64 q : std::as_const(altres)) {
                    if (q == p)
                        continue;
                    if (lectura.sencer(q)) {
                        const LecturaPerArrel::Indicis i = lectura.indicis(a, q);
                        if (lectura.deForma(a, q) && i.llegits
                            && (i.plens > 0 || (i.majories == 0 && i.desacords == i.mancances && i.mancances > i.buits)))
                            seus << q;
                    } else if (lectura.llegiblesDeForma(a, q) && lectura.llegiblesPerMajoria(a, q) > 0) {
                        seus << q;
                    }
                }
            // (Where still none does, values of some rows changed in place in a tree read whole: the one whose
            // rows its indexes hold but for fewer than half, unless the tree its row names is so.)
            if (seus.isEmpty() && !confirmenPerMajoria(lectura, a, p))
                for (const qint64 q : std::as_const(altres))
                    if (q != p && confirmenPerMajoria(lectura, a, q))
                        seus << q;
            // (One of its indexes that holds no entry where those rows would have some: it held none,
            // when a tree of no rows is there that may be its own: one nothing names, or one the row
            // of a table that fits these rows names. Otherwise the index may have lost its entries.
            // Not where another of its indexes holds the entries of these rows: it held rows.)
            if (seus.isEmpty() && propis.buits > 0 && propis.plens == 0 && buidaSeva(a, p))
                seus << 0;
            // (Its indexes holding no entry, while an index of a table whose row is gone agrees
            // with those rows entry for entry: they are that table's, and its own are on the one
            // tree of its shape no row names that no such index takes, read whole.)
            if (seus.isEmpty() && propis.llegits && propis.buits > 0 && propis.plens == 0 && propis.desacords == propis.buits
                && deTaulaSenseFila(src, lectura, a, p))
                for (const qint64 q : lectura.lliures())
                    if (q != p && lectura.esArbreTaula(q) && lectura.files(q) > 0 && lectura.sencer(q) && lectura.deForma(a, q)
                        && !deTaulaSenseFila(src, lectura, a, q))
                        seus << q;
            if (seus.size() == 1) {
                trasllats.append({a.nom, p, seus.first()});
                ++preses[seus.first()];
            }
        }
        QHash<qint64, QString> mogudes;
        QSet<qint64> deixats;
        for (const auto &[nom, p, q] : std::as_const(trasllats))
            if (q == 0 || preses.value(q) == 1) {
                out.afegidesMogudes.insert(clauNom(nom), q);
                deixats.insert(p);
                if (q > 0)
                    mogudes.insert(q, nom);
                else
                    deSenseFiles.insert(p);
            }
        // An added table whose row names the tree another one takes takes the one that other leaves,
        // when it fits it and its indexes do not refuse it as they would refuse another's rows
        // (admeten: values changed in place lack their entries, but not most rows) (two rows
        // swapped, one table told by its indexes); otherwise it is named.
        // But where its indexes refuse that tree (or the one left at the end of a longer round)
        // only by holding no entry, while another added table's row names a tree read whole that
        // both fit, that table's indexes refusing it only so too, or that table without an index,
        // nothing tells which of the two trees is whose (its row right and theirs swapped, or the
        // three rotated: its indexes lost their entries either way, as the other's did):
        // neither is kept on one for that, and they are named in doubt over both (empats).
        // The tree left at the end of the round that begins with the one p's table left: where
        // another added table's indexes took that one, the one that table left, and so on (the
        // rows of more tables rotated).
        const auto deixatAlFinal = [&](qint64 p) {
            QSet<qint64> vistos;
            while (mogudes.contains(p) && !vistos.contains(p)) {
                vistos.insert(p);
                const QString pres = mogudes.value(p);
                const auto de = std::find_if(trasllats.cbegin(), trasllats.cend(), [&](const auto &m) { return std::get<0>(m) == pres; });
                if (de == trasllats.cend() || std::get<1>(*de) <= 1)
                    break;
                p = std::get<1>(*de);
            }
            return p;
        };
        for (const auto &[nom, p, q] : std::as_const(trasllats)) {
            const QString b = perAfegides.value(q);
            if (q <= 0 || mogudes.value(q) != nom || b.isEmpty() || out.afegidesMogudes.contains(clauNom(b)) || out.empatada(b))
                continue;
            const auto t = afegides.constFind(clauNom(b));
            // (A tree whose damaged pages keep it from being read whole is read as far as it can be.)
            // (Indexes that refuse it only by holding no entry, none agreeing with it, do not let it in.)
            if (t != afegides.cend() && !mogudes.contains(p) && (lectura.deForma(*t, p) || lectura.files(p) < 0)
                && lectura.admeten(*t, p) && admesSenseBuits(lectura.indicis(*t, p))) {
                out.afegidesMogudes.insert(clauNom(b), p);
                mogudes.insert(p, b);
            } else if (const auto empat = t != afegides.cend() && !mogudes.contains(deixatAlFinal(p))
                                              ? empatsSenseEntrades(src, lectura, afegides, perAfegides, *t, deixatAlFinal(p), q, trasllats, mogudes, out)
                                              : std::pair<QStringList, QVector<qint64>>();
                       !empat.first.isEmpty()) {
                out.empats << empat;
                for (const qint64 r : empat.second)
                    lectura.reservar(r);
            } else {
                out.afegidesPreses.insert(clauNom(b));
            }
        }
        for (auto it = mogudes.cbegin(); it != mogudes.cend(); ++it)
            lectura.reservar(it.key());
        for (const qint64 p : ordenades(deixats))
            if (!mogudes.contains(p)) {
                dAfegides.remove(p);
                lectura.afegirCandidata(p);
                deixatsPerAfegides.insert(p);
            }
        for (auto it = mogudes.cbegin(); it != mogudes.cend(); ++it)
            dAfegides.insert(it.key(), it.value());
        out.canvis = !out.afegidesMogudes.isEmpty();
    }
    // A table of the program's whose schema row names the tree an added table's own indexes moved
    // it to, while that added table's row names a tree that cannot be read whole (its damaged pages):
    // the two rows were swapped, and that tree is the table's own. Its rows cannot be weighed there,
    // as a tree read whole can: it is read over it as over the tree its row would name, and the
    // pages of its shape no parent leads to are left to it.
    // So is a tree read whole that the added table left, every row of the table's shape, which
    // the table's indexes in the file refuse only by holding no entry: those indexes lost their
    // entries (a tree of no rows nothing names is no more its own than the tree its row named
    // before the two rows were swapped).
    // The same where the rows of several tables were rotated (the tree the table's row names is
    // one an added table's indexes took, the tree it left another's): the one tree of its shape
    // left over once every added table's indexes told its own is the table's (one that cannot be
    // read whole may hold rows of any shape); two such trees, or two such tables, tell nothing.
    // So too where the tree the table's row names is one a table of the program's takes by its
    // indexes (read whole and holding entries, they agree with its rows and refuse those of the
    // tree that table's own row names, which is left over): the table may read the tree left over
    // as its own, and is matched with the other over both (girats).
    // The tree that other table's own row names may be one that cannot be read whole (a damaged
    // page): its indexes then cannot refuse it, but agreeing with the other tree they still tell
    // the two rows swapped; and the tree left over, whose rows cannot all be weighed, is read by
    // the table as over the tree its own row names.
    // But where another table of the program's of that shape, whose indexes in the file refuse
    // its rows only by holding no entry, names a tree read whole of that shape, its row tells its
    // tree no more than the rows rotated do: each of the two may read either tree, neither kept on
    // the one its row names for that; what else tells them matches them (the values other tables
    // refer to), or both are named together.
    QHash<int, qint64> desfets;
    QSet<QPair<int, qint64>> girats;
    {
        QSet<qint64> presos;
        for (auto it = out.afegidesMogudes.cbegin(); it != out.afegidesMogudes.cend(); ++it)
            if (it.value() > 1)
                presos.insert(it.value());
        QSet<qint64> deixats = deixatsPerAfegides, presosPerPropis;
        for (int k = 0; k < n; ++k) {
            const qint64 r = nomenat.at(k);
            if (definicions.at(k).anterior || aliena.at(k) || r <= 1 || lectura.files(r) == 0)
                continue;
            const LecturaPerArrel::Indicis propis = lectura.indicis(definicions.at(k), r);
            if (propis.llegits ? propis.desacords <= propis.buits : lectura.sencer(r))
                continue;
            QVector<qint64> seus;
            for (int i = 0; i < n; ++i)
                if (const qint64 q = nomenat.at(i); i != k && q > 1 && q != r && !seus.contains(q) && lectura.deForma(definicions.at(k), q)
                                                    && lectura.confirmen(definicions.at(k), q) && lectura.indicis(definicions.at(k), q).desacords == 0)
                    seus << q;
            if (seus.size() == 1) {
                presosPerPropis.insert(seus.first());
                deixats.insert(r);
            }
        }
        presos.unite(presosPerPropis);
        // Whether table j's indexes in the file refuse the rows of the tree at p, read whole and
        // of its shape, only by holding no entry.
        const auto sensEntrades = [&](int j, qint64 p) {
            if (lectura.files(p) <= 0 || !lectura.sencer(p) || !lectura.deForma(definicions.at(j), p))
                return false;
            const LecturaPerArrel::Indicis d = lectura.indicis(definicions.at(j), p);
            return d.llegits && d.buits > 0 && d.desacords == d.buits && d.plens == 0;
        };
        QHash<qint64, int> pretesos;
        for (int i = 0; i < n; ++i) {
            if (!presos.contains(nomenat.at(i)) || definicions.at(i).anterior)
                continue;
            QVector<qint64> seus;
            for (const qint64 p : std::as_const(deixats)) {
                if (p <= 1 || presos.contains(p) || lectura.files(p) == 0)
                    continue;
                if (lectura.files(p) > 0 && lectura.sencer(p)) {
                    const LecturaPerArrel::Indicis d = lectura.indicis(definicions.at(i), p);
                    if (!d.llegits || d.buits == 0 || d.desacords != d.buits || !lectura.deForma(definicions.at(i), p))
                        continue;
                }
                seus << p;
            }
            if (seus.size() != 1)
                continue;
            QVector<int> altres;
            for (int j = 0; j < n; ++j)
                if (const qint64 q = nomenat.at(j); j != i && !definicions.at(j).anterior && !aliena.at(j) && q > 1 && q != seus.first()
                                                    && !presos.contains(q) && !deixats.contains(q) && sensEntrades(j, q)
                                                    && sensEntrades(j, seus.first()) && sensEntrades(i, q))
                    altres << j;
            if (altres.isEmpty() && presosPerPropis.contains(nomenat.at(i))) {
                girats.insert(qMakePair(i, seus.first()));
                continue;
            }
            if (altres.isEmpty()) {
                desfets.insert(i, seus.first());
                ++pretesos[seus.first()];
                continue;
            }
            altres << i;
            for (const int j : std::as_const(altres)) {
                girats.insert(qMakePair(j, seus.first()));
                for (const int k : std::as_const(altres))
                    if (k != i)
                        girats.insert(qMakePair(j, nomenat.at(k)));
            }
        }
        for (auto it = desfets.begin(); it != desfets.end();)
            it = pretesos.value(it.value()) > 1 ? desfets.erase(it) : std::next(it);
    }
    // Two tables' rows swapped (or more rotated), also where the trees cannot be read whole, so
    // that no index of theirs reads a tree against its rows: each table's indexes in the file
    // refuse the rows (those that can be read) of the tree its row names and take those of the
    // one tree another table's row names, round to the first. Each is read over the tree its
    // indexes take.
    // A table whose row names a page alone where no table's tree begins (its root scrambled
    // whole) takes, as above, the tree its indexes take; and the table whose row names that tree,
    // whose indexes refuse its rows, takes none (its rows are on the pages no parent leads to any
    // more, which come back to it as its indexes tell).
    // Indexes that lost some entries still tell the rows of such a tree whose entries they hold
    // (by their values and rowid) their table's: the tree is taken where each index holding entries
    // holds one of its rows at least, as none lacks every one.
    {
        QHash<int, int> seva;  // a table, and the table whose row names the one tree it takes
        // The tables whose indexes refuse the tree their row names, or whose row names no table's tree.
        QSet<int> refusen;
        const auto senseArbre = [&](int k) {
            return nomenat.at(k) == 0 && arrelDe(src, definicions.at(k).nom, out.ambBessona.contains(taula.at(k))) > 1;
        };
        for (int k = 0; k < n; ++k) {
            const DefinicioTaula &t = definicions.at(k);
            const qint64 r = nomenat.at(k);
            if (t.anterior || aliena.at(k) || (r <= 1 && !senseArbre(k)) || desfets.contains(k))
                continue;
            if (r > 1) {
                const LecturaPerArrel::Indicis propis = lectura.indicis(t, r);
                if ((propis.llegits ? propis.desacords <= propis.buits : lectura.sencer(r) || lectura.llegiblesPerIndexos(t, r) >= 0)
                    || lectura.files(r) == 0)
                    continue;
            }
            refusen.insert(k);
            QVector<int> seus;
            for (int j = 0; j < n; ++j) {
                const qint64 q = nomenat.at(j);
                if (j == k || q <= 1 || q == r || definicions.at(j).anterior || aliena.at(j) || desfets.contains(j) || lectura.files(q) == 0)
                    continue;
                if (lectura.deForma(t, q) ? lectura.confirmen(t, q) && lectura.indicis(t, q).desacords == 0
                                          : lectura.llegiblesDeForma(t, q) && !lectura.sencer(q) && lectura.llegiblesEnPart(t, q))
                    seus << j;
            }
            if (seus.size() == 1)
                seva.insert(k, seus.first());
        }
        // A table whose row names no table's tree and whose indexes in the file hold no entry (none
        // tells its rows) takes the one tree of its shape whose table's indexes refuse it.
        for (int k = 0; k < n; ++k) {
            const DefinicioTaula &t = definicions.at(k);
            if (!refusen.contains(k) || seva.contains(k) || nomenat.at(k) != 0 || lectura.indexAmbEntrades(t))
                continue;
            QVector<int> seus, altres(refusen.cbegin(), refusen.cend());
            std::sort(altres.begin(), altres.end());
            for (const int j : std::as_const(altres)) {
                const qint64 q = nomenat.at(j);
                if (j != k && q > 1 && lectura.files(q) != 0
                    && (lectura.sencer(q) ? lectura.deForma(t, q) : lectura.llegiblesDeForma(t, q)))
                    seus << j;
            }
            if (seus.size() == 1)
                seva.insert(k, seus.first());
        }
        // The tables whose trees another takes.
        QSet<int> preses;
        for (auto it = seva.cbegin(); it != seva.cend(); ++it)
            preses.insert(it.value());
        for (int k = 0; k < n; ++k) {
            if (desfets.contains(k))
                continue;
            QVector<int> cicle;
            int j = k;
            while (j >= 0 && !cicle.contains(j)) {
                cicle << j;
                j = seva.value(j, -1);
            }
            // A table at the end whose indexes in the file hold no entry (none tells its rows)
            // takes the tree left at the start, when it fits it: the one tree of its shape left.
            const int darrera = cicle.last();
            const qint64 deixat = nomenat.at(k);
            const DefinicioTaula &u = definicions.at(darrera);
            if (j < 0 && cicle.size() >= 2 && !preses.contains(k) && !u.anterior && !aliena.at(darrera)
                && !lectura.indexAmbEntrades(u) && deixat > 1 && lectura.files(deixat) != 0
                && (lectura.sencer(deixat) ? lectura.deForma(u, deixat) : lectura.llegiblesDeForma(u, deixat))) {
                seva.insert(darrera, k);
                j = k;
            }
            // (One whose indexes refuse the tree its row names, or hold no entry to tell it, when the
            // round began at a table whose row names no table's tree: it takes none.)
            if (j < 0 && cicle.size() >= 2 && !preses.contains(k) && !u.anterior && !aliena.at(darrera)
                && (refusen.contains(darrera) || !lectura.indexAmbEntrades(u)) && deixat == 0 && senseArbre(k)) {
                seva.insert(darrera, k);
                out.sensePropiGirat.insert(taula.at(darrera));
                j = k;
            }
            if (j != k || cicle.size() < 2)
                continue;
            for (const int m : std::as_const(cicle))
                desfets.insert(m, nomenat.at(seva.value(m)));
        }
    }
    for (auto it = desfets.cbegin(); it != desfets.cend(); ++it) {
        nomenat[it.key()] = it.value();
        out.canvis = true;
    }
    // Whether every row of the tree at page p has the shape of another definition of table i's.
    const auto altraForma = [&](int i, qint64 p) {
        for (int j = 0; j < n; ++j)
            if (j != i && taula.at(j) == taula.at(i) && lectura.primeraDeForma(definicions.at(j), p) && lectura.deForma(definicions.at(j), p))
                return true;
        return false;
    };
    QHash<QPair<int, qint64>, LecturaPerArrel::Indicis> indicis;
    const auto indicisDe = [&](int i, qint64 p) {
        const auto clau = qMakePair(i, p);
        auto it = indicis.constFind(clau);
        if (it == indicis.cend())
            it = indicis.insert(clau, lectura.indicis(definicions.at(i), p));
        return *it;
    };
    // A table's tree as its schema row names it, what counts against it there (rows not of its
    // shape, or refused by its indexes or types); the tables whose tree nothing counts against
    // are read by their schema rows for the values they refer to.
    QVector<bool> dubtosa(n, false), senseFiles(n, false);
    QVector<qint64> files(n, 0);
    for (int i = 0; i < n; ++i) {
        if (nomenat.at(i) == 0)
            continue;
        const DefinicioTaula &t = definicions.at(i);
        files[i] = lectura.files(nomenat.at(i));
        if (files.at(i) == 0)
            senseFiles[i] = true;  // an empty tree: a table of no rows
        else if (t.anterior)
            continue;  // an earlier shape is matched when the table's shape now is
        else if (lectura.formaLaxa(t, nomenat.at(i)) == 0 || lectura.ambMenysValors(t, nomenat.at(i), valorsDeSempre(t)))
            dubtosa[i] = true;  // rows with more values than its columns, or fewer than it ever had, are another table's
        else
            // Rows of an earlier shape of the table are that shape's.
            dubtosa[i] = indicisDe(i, nomenat.at(i)).contra || altraForma(i, nomenat.at(i));
        if (!dubtosa.at(i) && !senseFiles.at(i))
            lectura.referir(t.nom, columnes(src, t.nom), nomenat.at(i));
    }
    QVector<bool> buida(n, false);
    for (int i = 0; i < n; ++i)
        buida[i] = senseFiles.at(i) && !definicions.at(i).anterior;
    QHash<QPair<int, qint64>, int> punts;
    // The trees a table of the program's fits only by rows that lack the columns added to it in
    // place.
    QSet<QPair<int, qint64>> ambMenys;
    std::function<int(int, qint64)> puntsDe;
    // Whether table i fits a tree read whole besides the one at p (of those no row names alone,
    // or that a row names).
    const auto altreSencer = [&](int i, qint64 p) {
        QVector<qint64> altres = lectura.lliures();
        altres << nomenat << dAfegides.keys() << perAfegides.keys();
        std::sort(altres.begin(), altres.end());
        for (const qint64 q : std::as_const(altres))
            if (q > 1 && q != p && lectura.esArbreTaula(q) && lectura.files(q) > 0 && lectura.sencer(q) && puntsDe(i, q) != Cap)
                return true;
        return false;
    };
    puntsDe = [&](int i, qint64 p) {
        const auto clau = qMakePair(i, p);
        auto it = punts.constFind(clau);
        if (it == punts.cend()) {
            const DefinicioTaula &t = definicions.at(i);
            // Its own tree may hold rows of fewer values (written before later columns were
            // added), unless they are those of an earlier shape of the table, or hold values its
            // columns would not have stored so (those rows are another table's).
            bool apte = !aliena.at(i) && lectura.primeraDeForma(t, p) && lectura.deForma(t, p);
            if (apte && t.valorsMinims > 0 && !lectura.deForma(t.sencera(), p)) {
                // Rows that all lack the same columns are another table's as likely, unless the
                // table's schema row names their tree or one of its indexes in the file agrees
                // with them.
                apte = p == nomenat.at(i) || lectura.dAltresLlargades(t, p) || indicisDe(i, p).acords > 0;
                ambMenys.insert(clau);
            }
            // The tree its own row names fits it by the laxer shape; so does one that cannot be read
            // whole that two rows swapped left it (girats): neither's rows can all be weighed.
            apte = apte || (!aliena.at(i) && (p == nomenat.at(i) || (girats.contains(clau) && !lectura.sencer(p))) && !t.anterior && lectura.formaLaxa(t, p) != 0 && !altraForma(i, p) && !indicisDe(i, p).valors
                            && !lectura.ambMenysValors(t, p, valorsDeSempre(t)));
            // A table whose row names no tree alone (gone, or naming a tree another row names too)
            // that fits no tree read whole may be read over a tree that cannot be read whole, when
            // every row of it that can be read has its shape: its rows there that can be read are
            // its own, what was lost is told under it (the matching weighs it against the other
            // tables that fit). One that fits trees read whole (the leaves its damaged root no
            // longer leads to) takes them, as its whole index tells.
            apte = apte || (!aliena.at(i) && nomenat.at(i) == 0 && !t.anterior && !lectura.sencer(p) && lectura.llegiblesDeForma(t, p)
                            && !lectura.algunaMesAmple(t, p) && !altraForma(i, p) && !indicisDe(i, p).valors
                            && !lectura.ambMenysValors(t, p, valorsDeSempre(t)) && !altreSencer(i, p));
            // A table whose schema row names a sound tree of no rows held none: another tree of
            // rows is another table's (one added to the file whose row was lost, or one whose row
            // names it and whose rows it holds), unless one of the table's indexes in the file
            // agrees with its rows (two rows swapped, one of a table of no rows).
            if (apte && buida.at(i) && p != nomenat.at(i))
                apte = indicisDe(i, p).acords > 0 || (deSenseFiles.contains(p) && !indicisDe(i, p).contra);
            // A table one of whose indexes in the file holds no entry where these rows would have
            // one held none of them when that index was last written: they are another table's.
            // Not so the tree its own row names alone when another of its indexes holding entries
            // agrees with its rows entry for entry: the index of none lost its entries.
            // (Nor the tree its row and an added table's swapped back, those indexes refusing it
            // only so, nor a tree a rotation leaves it as likely as another table: girats.)
            const bool perdudes = (p == nomenat.at(i) && (indicisDe(i, p).plens > 0 || desfets.contains(i))) || girats.contains(clau);
            apte = apte && (indicisDe(i, p).buits == 0 || perdudes) && (!dAfegides.contains(p) || indicisDe(i, p).acords > 0);
            apte = apte && (!confirmadesPerAfegides.contains(p) || indicisDe(i, p).acords > 0);
            // A table whose row names no tree alone (its page another row names too, or none): a
            // tree one of its indexes in the file holding entries lacks every row of, read whole,
            // is another table's (one that only holds more may be a part of its own damaged tree;
            // one that holds the entries of some of its rows lost those of the others). A tree an
            // added table's row names too is a whole tree: one that index differs from at all is not
            // the table's.
            if (apte && nomenat.at(i) == 0) {
                const LecturaPerArrel::Indicis d = indicisDe(i, p);
                apte = !(d.llegits && (compartidesAmbAfegides.contains(p) ? d.desacords > d.buits : d.rebutjos > 0));
            }
            // So too for a table that a round of swapped rows gave another tree: a tree read whole
            // that one of its indexes holding entries lacks every row of is not its own.
            if (apte && desfets.contains(i) && p != nomenat.at(i)) {
                const LecturaPerArrel::Indicis d = indicisDe(i, p);
                apte = !(d.llegits && d.rebutjos > 0);
            }
            it = punts.insert(clau, apte ? indicisDe(i, p).punts + lectura.referencies(t, p) : Cap);
        }
        return *it;
    };
    // The trees of rows no row names alone, and those the schema rows name. A tree of the shape of
    // a table whose own tree cannot be read whole may be a part of it that its damaged pages no
    // longer lead to: it is left to that table (its rows are given to it after its copy), unless
    // one of the table's indexes in the file lacks the entry of one of its rows (another table's).
    QVector<qint64> lliures;
    for (const qint64 p : lectura.lliures()) {
        bool part = false;
        for (int i = 0; i < n && !part; ++i)
            part = nomenat.at(i) > 0 && files.at(i) < 0 && puntsDe(i, p) != Cap && indicisDe(i, p).mancances == 0;
        if (!part)
            lliures << p;
    }
    for (const QHash<qint64, QString> &d : {dAfegides, perAfegides})
        for (auto it = d.cbegin(); it != d.cend(); ++it)
            if (!lliures.contains(it.key()))
                lliures << it.key();
    QVector<qint64> arbres = lliures;
    for (int i = 0; i < n; ++i)
        if (nomenat.at(i) > 0 && !senseFiles.at(i) && !arbres.contains(nomenat.at(i)))
            arbres << nomenat.at(i);
    // The tables to match, and their trees.
    QVector<bool> alGrup(n, false);
    QSet<qint64> enJoc(lliures.cbegin(), lliures.cend());
    for (int i = 0; i < n; ++i) {
        if (nomenat.at(i) == 0) {
            alGrup[i] = true;
        } else if (dubtosa.at(i)) {
            const int propis = puntsDe(i, nomenat.at(i));
            for (const qint64 p : std::as_const(arbres))
                if (p != nomenat.at(i) && puntsDe(i, p) != Cap && (propis == Cap || puntsDe(i, p) > propis)) {
                    alGrup[i] = true;
                    break;
                }
            // Its rows may be those of a table whose row names an empty tree (two rows swapped, one
            // of a table of no rows), or whose row is gone: that table fits them better.
            for (int j = 0; j < n && !alGrup.at(i); ++j)
                if (j != i && (senseFiles.at(j) || nomenat.at(j) == 0) && puntsDe(j, nomenat.at(i)) != Cap
                    && (propis == Cap || puntsDe(j, nomenat.at(i)) > propis))
                    alGrup[i] = true;
            // Rows not of its shape are not its own, whether or not its own are found.
            alGrup[i] = alGrup.at(i) || propis == Cap;
        }
    }
    for (bool creix = true; creix;) {
        creix = false;
        for (int i = 0; i < n; ++i)
            if (alGrup.at(i) && nomenat.at(i) > 0 && !senseFiles.at(i) && !enJoc.contains(nomenat.at(i))) {
                enJoc.insert(nomenat.at(i));
                creix = true;
            }
        for (int i = 0; i < n; ++i) {
            if (alGrup.at(i) || nomenat.at(i) == 0)
                continue;
            bool entra = enJoc.contains(nomenat.at(i));
            for (const qint64 p : std::as_const(enJoc))
                entra = entra || (p != nomenat.at(i) && puntsDe(i, p) != Cap);
            // The shapes of one table are matched together.
            for (int j = 0; j < n && !entra; ++j)
                entra = alGrup.at(j) && taula.at(j) == taula.at(i);
            if (entra) {
                alGrup[i] = true;
                creix = true;
            }
        }
    }
    // Matched in groups of tables that share a tree they fit.
    QVector<int> grup(n, -1);
    QVector<QVector<QPair<qint64, int>>> opcions(n);
    // A shape of a table whose every row the tree's rows fill is the table's there, before one
    // they fill only in part (the table from before its columns were added, which the program
    // brings up as such).
    const auto sencera = [&](int i, qint64 p) {
        for (int j = 0; j < n; ++j)
            if (j != i && alGrup.at(j) && taula.at(j) == taula.at(i) && puntsDe(j, p) != Cap && !ambMenys.contains(qMakePair(j, p)))
                return true;
        return false;
    };
    for (int i = 0; i < n; ++i)
        if (alGrup.at(i))
            for (const qint64 p : ordenades(enJoc))
                if (const int v = puntsDe(i, p); v != Cap && !(ambMenys.contains(qMakePair(i, p)) && sencera(i, p)))
                    opcions[i] << qMakePair(p, v + 1000);
    const std::function<int(int)> arrelGrup = [&](int i) { return grup.at(i) == i ? i : (grup[i] = arrelGrup(grup.at(i))); };
    for (int i = 0; i < n; ++i)
        if (alGrup.at(i))
            grup[i] = i;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (alGrup.at(i) && alGrup.at(j))
                for (const auto &oi : std::as_const(opcions.at(i)))
                    for (const auto &oj : std::as_const(opcions.at(j)))
                        if (oi.first == oj.first)
                            grup[arrelGrup(j)] = arrelGrup(i);
    QVector<qint64> triat(n, 0);
    QVector<bool> confosa(n, false);
    for (int g = 0; g < n; ++g) {
        if (!alGrup.at(g) || arrelGrup(g) != g)
            continue;
        QVector<int> membres;
        for (int i = 0; i < n; ++i)
            if (alGrup.at(i) && arrelGrup(i) == g)
                membres << i;
        // The members before each that are shapes of its table.
        QVector<QVector<int>> germans(membres.size());
        for (int k = 0; k < membres.size(); ++k)
            for (int j = 0; j < k; ++j)
                if (taula.at(membres.at(j)) == taula.at(membres.at(k)))
                    germans[k] << j;
        // Every matching, the best kept.
        QVector<qint64> actual(membres.size(), 0);
        QVector<QVector<qint64>> millors;
        long long millor = std::numeric_limits<long long>::min();
        long long nodes = 0;
        bool massa = false;
        QSet<qint64> usats;
        const std::function<void(int, long long)> cercar = [&](int k, long long suma) {
            if (massa || ++nodes > 200000) {
                massa = true;
                return;
            }
            if (k == membres.size()) {
                if (suma > millor) {
                    millor = suma;
                    millors.clear();
                }
                if (suma == millor && millors.size() < 512)
                    millors << actual;
                return;
            }
            actual[k] = 0;
            cercar(k + 1, suma);
            for (const int j : std::as_const(germans.at(k)))
                if (actual.at(j) > 0)
                    return;  // another shape of its table took a tree
            for (const auto &[p, v] : std::as_const(opcions.at(membres.at(k)))) {
                if (usats.contains(p))
                    continue;
                usats.insert(p);
                actual[k] = p;
                cercar(k + 1, suma + v);
                usats.remove(p);
            }
            actual[k] = 0;
        };
        cercar(0, 0);
        if (massa || millors.isEmpty()) {
            // Too many to weigh: each keeps the tree its row names, when it fits it.
            for (const int i : std::as_const(membres))
                for (const auto &o : std::as_const(opcions.at(i)))
                    if (o.first == nomenat.at(i))
                        triat[i] = o.first;
            continue;
        }
        // Of those that fit alike, the ones that keep most tables on the trees their rows name (a
        // row a rotation left telling nothing counts for none).
        int maxPropis = -1;
        QVector<QVector<qint64>> triades;
        for (const QVector<qint64> &m : std::as_const(millors)) {
            int propis = 0;
            for (int k = 0; k < membres.size(); ++k)
                propis += m.at(k) > 0 && m.at(k) == nomenat.at(membres.at(k)) && !girats.contains(qMakePair(membres.at(k), m.at(k))) ? 1 : 0;
            if (propis > maxPropis) {
                maxPropis = propis;
                triades.clear();
            }
            if (propis == maxPropis)
                triades << m;
        }
        // A table's tree in a matching, whichever of its shapes took it.
        const auto arbreDe = [&](const QVector<qint64> &m, int k) {
            for (int j = 0; j < membres.size(); ++j)
                if (m.at(j) > 0 && taula.at(membres.at(j)) == taula.at(membres.at(k)))
                    return m.at(j);
            return qint64(0);
        };
        // A table that takes a tree in each of them, none of which another table takes in any,
        // each read whole against its indexes in the file, which hold every row of it: those trees
        // are parts of its own tree that a damaged page no longer leads to, not another table's.
        // It takes that of the first (the others come back to it after its copy).
        const auto partida = [&](int k) {
            QSet<qint64> seves;
            for (const QVector<qint64> &m : std::as_const(triades)) {
                if (arbreDe(m, k) <= 0)
                    return false;
                for (int j = 0; j < membres.size(); ++j)
                    if (m.at(j) > 0 && taula.at(membres.at(j)) == taula.at(membres.at(k))) {
                        const LecturaPerArrel::Indicis d = indicisDe(membres.at(j), m.at(j));
                        if (!d.llegits || d.mancances > 0 || d.buits > 0 || d.acords + d.desacords == 0)
                            return false;
                        seves.insert(m.at(j));
                    }
            }
            for (const QVector<qint64> &m : std::as_const(triades))
                for (int j = 0; j < membres.size(); ++j)
                    if (taula.at(membres.at(j)) != taula.at(membres.at(k)) && seves.contains(m.at(j)))
                        return false;
            return true;
        };
        for (int k = 0; k < membres.size(); ++k) {
            bool igual = true;
            for (const QVector<qint64> &m : std::as_const(triades))
                igual = igual && arbreDe(m, k) == arbreDe(triades.first(), k);
            igual = igual || partida(k);
            triat[membres.at(k)] = igual ? triades.first().at(k) : 0;
            confosa[membres.at(k)] = !igual;
        }
        QStringList noms;
        QVector<qint64> seus;
        for (int k = 0; k < membres.size(); ++k)
            if (confosa.at(membres.at(k))) {
                if (!noms.contains(definicions.at(membres.at(k)).nom))
                    noms << definicions.at(membres.at(k)).nom;
                for (const QVector<qint64> &m : std::as_const(triades))
                    if (m.at(k) > 0 && !seus.contains(m.at(k)))
                        seus << m.at(k);
            }
        std::sort(seus.begin(), seus.end());
        for (const int i : std::as_const(membres))
            if (confosa.at(i)) {
                QStringList altres = noms;
                altres.removeAll(definicions.at(i).nom);
                out.confoses.insert(clauNom(definicions.at(i).nom), altres);
                out.arbresConfosos.insert(clauNom(definicions.at(i).nom), seus);
            }
        for (const qint64 p : std::as_const(seus))
            lectura.reservar(p);
    }
    // Each table's one shape that took a tree; a table none of whose shapes took one is told by
    // its shape now.
    QHash<QString, int> forma;
    for (int i = 0; i < n; ++i)
        if (alGrup.at(i) && !confosa.at(i) && (triat.at(i) > 0 || (!definicions.at(i).anterior && !forma.contains(taula.at(i)))))
            forma.insert(taula.at(i), i);
    const auto deLaTaula = [&](int i) { return forma.value(taula.at(i), -1) == i; };
    // The trees matched that no table took: their rows are told, or go to a table of their shape.
    QSet<qint64> presos;
    for (int i = 0; i < n; ++i)
        if (deLaTaula(i))
            presos.insert(triat.at(i));
    for (const qint64 p : ordenades(enJoc))
        if (!presos.contains(p) && !dAfegides.contains(p))
            lectura.afegirCandidata(p);
    // An added table whose tree a table of the program's took is named with the rows it lost (not
    // one its own indexes gave another tree, or none: it is read there).
    for (const qint64 p : std::as_const(presos))
        if (dAfegides.contains(p) || perAfegides.contains(p)) {
            const QString afegida = clauNom(dAfegides.value(p, perAfegides.value(p)));
            if (!out.afegidesMogudes.contains(afegida) || out.afegidesMogudes.value(afegida) == p)
                out.afegidesPreses.insert(afegida);
        }
    for (int i = 0; i < n; ++i) {
        if (!deLaTaula(i))
            continue;
        if (triat.at(i) > 0)
            lectura.prendre(definicions.at(i), triat.at(i));
        if (definicions.at(i).anterior)
            out.anteriors.insert(taula.at(i), definicions.at(i));
        // A table whose whole schema row names the tree it keeps is read by that row.
        if (triat.at(i) == 0 || triat.at(i) != nomenat.at(i) || columnes(src, definicions.at(i).nom).isEmpty() || desfets.contains(i))
            out.arrels.insert(taula.at(i), triat.at(i));
    }
    // (A table whose tree is the one its row and an added table's swapped, which nothing else
    // fitted better, is read over it.)
    for (auto it = desfets.cbegin(); it != desfets.cend(); ++it)
        if (!out.decideix(definicions.at(it.key()).nom)) {
            lectura.prendre(definicions.at(it.key()), it.value());
            out.arrels.insert(taula.at(it.key()), it.value());
        }
    // A table of the file that took no tree, while trees of no row that nothing names are there,
    // is one of them: it held no row (taken in order only when there are enough for all).
    // So is an empty tree whose schema row is an added table's that its own indexes read over
    // another tree, when no other row names it.
    QVector<qint64> buides = lectura.buidesOrfes();
    for (const qint64 p : std::as_const(deixatsPerAfegides)) {
        Statement nomenen(src, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE rootpage = ?1 AND %1").arg(nomenaArbre(QStringLiteral("sqlite_master"))));
        if (nomenen.stmt)
            sqlite3_bind_int64(nomenen.stmt, 1, p);
        if (!buides.contains(p) && !nomenat.contains(p) && lectura.esArbreTaula(p) && lectura.files(p) == 0 && nomenen.stmt
            && sqlite3_step(nomenen.stmt) == SQLITE_ROW && sqlite3_column_int64(nomenen.stmt, 0) == 1)
            buides << p;
    }
    // The empty tree a table's schema row names with others' rows, each of whose tables took
    // another tree, is that table's own (0 when there is none).
    const auto buidaPropia = [&](int i) -> qint64 {
        Statement q(src, QStringLiteral("SELECT o.type, o.name, o.rootpage FROM sqlite_master m JOIN sqlite_master o ON o.rootpage = m.rootpage "
                                        "WHERE m.type = 'table' AND m.name = ?1 COLLATE NOCASE AND o.rowid <> m.rowid AND %1").arg(nomenaArbre(QStringLiteral("o"))),
                    definicions.at(i).nom);
        if (!q.stmt)
            return 0;
        qint64 r = 0;
        while (sqlite3_step(q.stmt) == SQLITE_ROW) {
            r = sqlite3_column_int64(q.stmt, 2);
            bool altra = false;
            for (int j = 0; j < n && !altra; ++j)
                altra = j != i && text(q.stmt, 0) == QLatin1String("table") && taula.at(j) == clauNom(text(q.stmt, 1)) && deLaTaula(j)
                        && triat.at(j) > 0 && triat.at(j) != r;
            if (!altra)
                return 0;
        }
        return r > 1 && lectura.esArbreTaula(r) && lectura.files(r) == 0 && lectura.lliures().contains(r) ? r : 0;
    };
    QVector<int> senseArbre;
    for (int i = 0; i < n; ++i) {
        if (!deLaTaula(i) || triat.at(i) != 0)
            continue;
        if (senseFiles.at(i)) {
            out.arrels.insert(clauNom(definicions.at(i).nom), nomenat.at(i));
        } else if (const qint64 r = buidaPropia(i); r > 0) {
            out.arrels.insert(clauNom(definicions.at(i).nom), r);
            lectura.reservar(r);
        } else if (nomenada(src, definicions.at(i).nom)) {
            senseArbre << i;
        }
    }
    if (!senseArbre.isEmpty() && senseArbre.size() <= buides.size())
        for (int k = 0; k < senseArbre.size(); ++k) {
            out.arrels.insert(clauNom(definicions.at(senseArbre.at(k)).nom), buides.at(k));
            lectura.reservar(buides.at(k));
        }
    for (int i = 0; i < n; ++i)
        if (alGrup.at(i) && nomenat.at(i) > 0 && !senseFiles.at(i) && (confosa.at(i) || (deLaTaula(i) && triat.at(i) != nomenat.at(i))))
            out.canvis = true;
    // A table added to the file with indexes there, none of which, holding entries, agrees entry
    // for entry with the rows of the tree its row names read whole (that tree or the index cannot
    // be read, an index refuses the rows, or holds no entry), or those that do agree as wholly
    // with another tree of its shape (confirmenNomesAquest), while another table of its shape
    // that no index tells either reads a tree whose rows it may hold instead (two rows swapped),
    // or took none: nothing tells which rows are whose. Each keeps the tree its row names, and
    // they are named together. So too one without an index whose row names a tree that cannot be
    // read whole (its damaged pages), which no index can read against any table, beside a table of
    // the program's that no index tells either while it did not keep the tree its own row names.
    // (A tree that cannot be read whole whose rows that can be read its indexes holding entries
    // each hold, but those of half of them at most (a damaged leaf's scrambled bytes), is its own:
    // another table's rows lack nearly all.)
    // But where an index of the added table holding entries refuses the rows of that tree read
    // whole, they are not its own: they go to the one other table of the group, when it fits them
    // and its indexes do not refuse them, and the added table reads the tree that table's row
    // named, if any (their two rows swapped); they are still named together, as nothing tells
    // the rest.
    // Whether the tree at q (0: none) read by table u and the one at p read by a may be each
    // other's.
    const auto canviables = [&](const DefinicioTaula &a, qint64 p, const DefinicioTaula &u, qint64 q) {
        if (q == p || (q > 0 && lectura.files(q) == 0))
            return false;
        if (q == 0)
            return lectura.deForma(u, p);
        // (A tree that cannot be read whole may hold rows of any shape.)
        return (lectura.deForma(u, p) || !lectura.sencer(p)) && (lectura.deForma(a, q) || !lectura.sencer(q)) && !confirmenNomesAquest(src, lectura, u, q);
    };
    for (const DefinicioTaula &a : std::as_const(afegides)) {
        const qint64 p = arrelDe(src, a.nom);
        if (p <= 0 || !lectura.esArbreTaula(p) || lectura.files(p) == 0 || out.afegidesMogudes.contains(clauNom(a.nom))
            || out.afegidesPreses.contains(clauNom(a.nom)) || out.empatada(a.nom) || clauNom(dAfegides.value(p)) != clauNom(a.nom)
            || confirmenNomesAquest(src, lectura, a, p) || (!lectura.sencer(p) && lectura.llegiblesPerMajoria(a, p) > 0))
            continue;
        // One without an index whose tree is read whole is named only beside a table of the
        // program's that keeps the tree its own row names as below (their rows may name each
        // other's trees, and nothing tells them), or beside one of that tree's shape whose row is
        // gone and that took no tree (nothing tells whether that tree is the added table's or the
        // other's, its own tree lost or damaged).
        const bool senseIndexSencera = a.indexos.isEmpty() && lectura.sencer(p);
        QStringList grup{a.nom};
        for (int i = 0; i < n; ++i) {
            const DefinicioTaula &u = definicions.at(i);
            if (u.anterior || aliena.at(i) || out.confoses.contains(taula.at(i)))
                continue;
            if (senseIndexSencera && nomenat.at(i) == 0 && out.arrels.value(taula.at(i), 0) == 0 && lectura.deForma(u, p)
                && !lectura.confirmen(u, p)) {
                if (!grup.contains(u.nom)) {
                    grup << u.nom;
                    out.arbresEnDubte.insert(taula.at(i), 0);
                }
                continue;
            }
            qint64 q = out.arrels.value(taula.at(i), nomenat.at(i));
            // One that took no tree, its row naming one of rows nobody took, every row of its shape,
            // that its indexes in the file refuse only by holding no entry, keeps that tree (they
            // may have lost their entries as well as a's).
            const qint64 r = nomenat.at(i);
            bool propi = false;
            if (q == 0 && r > 0 && r != p && lectura.files(r) > 0 && lectura.lliures().contains(r) && canviables(a, p, u, r)) {
                const LecturaPerArrel::Indicis d = lectura.indicis(u, r);
                propi = d.llegits && d.buits > 0 && d.desacords == d.buits && lectura.deForma(u, r);
            }
            if (propi)
                q = r;
            if (!propi && (senseIndexSencera || (a.indexos.isEmpty() && q == nomenat.at(i))))
                continue;
            if (canviables(a, p, u, q) && !grup.contains(u.nom)) {
                grup << u.nom;
                out.arbresEnDubte.insert(taula.at(i), q);
                if (propi) {
                    lectura.prendre(u, r);
                    out.arrels.insert(taula.at(i), r);
                }
            }
        }
        for (const DefinicioTaula &u : std::as_const(afegides)) {
            if (clauNom(u.nom) == clauNom(a.nom) || out.afegidesPreses.contains(clauNom(u.nom)) || a.indexos.isEmpty())
                continue;
            const qint64 q = out.afegidesMogudes.value(clauNom(u.nom), arrelDe(src, u.nom));
            if (q > 0 && lectura.esArbreTaula(q) && canviables(a, p, u, q) && !grup.contains(u.nom)) {
                grup << u.nom;
                out.arbresEnDubte.insert(clauNom(u.nom), q);
            }
        }
        if (grup.size() < 2)
            continue;
        out.arbresEnDubte.insert(clauNom(a.nom), p);
        const LecturaPerArrel::Indicis propis = lectura.indicis(a, p);
        for (int i = 0; i < n && grup.size() == 2 && propis.llegits && propis.desacords > propis.buits; ++i) {
            const DefinicioTaula &u = definicions.at(i);
            if (u.anterior || taula.at(i) != clauNom(grup.at(1)) || !lectura.deForma(u, p) || lectura.indicis(u, p).desacords > 0)
                continue;
            const qint64 q = out.arbresEnDubte.value(taula.at(i));
            out.arrels.insert(taula.at(i), p);
            out.arbresEnDubte.insert(taula.at(i), p);
            lectura.prendre(u, p);
            out.afegidesMogudes.insert(clauNom(a.nom), q > 0 ? q : -1);
            out.arbresEnDubte.insert(clauNom(a.nom), q);
            out.refusades.insert(clauNom(a.nom), u.nom);
        }
        bool unit = false;
        for (QStringList &g : out.enDubte)
            if (std::any_of(grup.cbegin(), grup.cend(), [&](const QString &t) { return g.contains(t); })) {
                for (const QString &t : std::as_const(grup))
                    if (!g.contains(t))
                        g << t;
                unit = true;
            }
        if (!unit)
            out.enDubte << grup;
        out.canvis = true;
    }
    // A table of the program's that took no tree, whose row alone names a tree of rows no table
    // took, read whole, every row of its shape, that its indexes in the file refuse only by holding
    // no entry, beside tables added to the file whose rows alone name trees of no rows that fit
    // those rows: the table held none and its row and such a table's were swapped, unless values
    // other tables refer to as the table's are among those rows. Then the index may as well have
    // lost its entries (one value alike tells no more): each keeps the tree its row names, and
    // they are named together.
    {
        const auto sola = [&](qint64 p) {
            Statement q(src, QStringLiteral("SELECT count(*) FROM sqlite_master o WHERE rootpage = ?1 AND %1").arg(nomenaArbre(QStringLiteral("o"))));
            if (q.stmt)
                sqlite3_bind_int64(q.stmt, 1, p);
            return q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && sqlite3_column_int64(q.stmt, 0) == 1;
        };
        for (int i = 0; i < n; ++i) {
            const DefinicioTaula &u = definicions.at(i);
            const qint64 r = nomenat.at(i);
            if (u.anterior || aliena.at(i) || out.arrels.value(taula.at(i), -1) != 0 || out.confoses.contains(taula.at(i))
                || out.arbresEnDubte.contains(taula.at(i)) || r <= 1 || lectura.files(r) <= 0 || !lectura.lliures().contains(r)
                || !lectura.sencer(r) || !lectura.deForma(u, r) || !sola(r))
                continue;
            const LecturaPerArrel::Indicis d = lectura.indicis(u, r);
            if (!d.llegits || d.buits == 0 || d.desacords != d.buits || lectura.referencies(u, r) <= 0)
                continue;
            QStringList grup{u.nom};
            for (const DefinicioTaula &a : std::as_const(afegides)) {
                const qint64 p = arrelDe(src, a.nom);
                if (p > 1 && lectura.esArbreTaula(p) && lectura.files(p) == 0 && sola(p) && !out.afegidesMogudes.contains(clauNom(a.nom))
                    && !out.afegidesPreses.contains(clauNom(a.nom)) && !out.arbresEnDubte.contains(clauNom(a.nom)) && lectura.deForma(a, r)) {
                    grup << a.nom;
                    out.arbresEnDubte.insert(clauNom(a.nom), p);
                }
            }
            if (grup.size() < 2)
                continue;
            lectura.prendre(u, r);
            out.arrels.insert(taula.at(i), r);
            out.arbresEnDubte.insert(taula.at(i), r);
            out.enDubte << grup;
            out.canvis = true;
        }
    }
    // A table of the program's whose row names a tree together with one added table's row, while
    // no index of either in the file, read whole, tells whose that tree is (the added table's index
    // rows gone, the program table with none that agrees or refuses it): nothing tells which rows
    // are whose, and the two are named together, the program table keeping that tree where it took
    // it, the added table otherwise.
    for (auto it = compartidesAmbAfegides.cbegin(); it != compartidesAmbAfegides.cend(); ++it) {
        const qint64 p = it.key();
        const DefinicioTaula a = afegides.value(clauNom(it.value()));
        if (out.afegidesMogudes.contains(clauNom(a.nom)) || out.arbresEnDubte.contains(clauNom(a.nom)) || lectura.confirmen(a, p))
            continue;
        for (int i = 0; i < n; ++i) {
            const DefinicioTaula &u = definicions.at(i);
            const qint64 r = out.arrels.value(taula.at(i), -1);
            const LecturaPerArrel::Indicis d = lectura.indicis(u, p);
            if (u.anterior || (r != p && r != 0) || out.arbresEnDubte.contains(taula.at(i)) || d.acords > 0
                || (r == 0 && (!d.llegits || d.desacords > d.buits || !lectura.deForma(u, p) || !lectura.deForma(a, p))))
                continue;
            Statement q(src, QStringLiteral("SELECT count(*), sum(name = ?2 COLLATE NOCASE) FROM sqlite_master o WHERE rootpage = ?1 AND %1")
                                 .arg(nomenaArbre(QStringLiteral("o"))));
            const QByteArray nom = u.nom.toUtf8();
            if (!q.stmt)
                continue;
            sqlite3_bind_int64(q.stmt, 1, p);
            sqlite3_bind_text(q.stmt, 2, nom.constData(), nom.size(), SQLITE_TRANSIENT);
            if (sqlite3_step(q.stmt) != SQLITE_ROW || sqlite3_column_int64(q.stmt, 0) != 2 || sqlite3_column_int64(q.stmt, 1) != 1)
                continue;
            out.arbresEnDubte.insert(taula.at(i), r);
            out.arbresEnDubte.insert(clauNom(a.nom), r == p ? 0 : p);
            out.enDubte << QStringList{a.nom, u.nom};
            out.canvis = true;
            break;
        }
    }
    // Where Dades could be told from no other table of the program's, only its trees apart (its
    // schema row, garbled, naming a tree another table's row names too, while a tree of its shape
    // no row names is left), its own row tells: it keeps the tree that row names, holding one
    // row of its shape, and the table added to the file whose row names that tree too takes the
    // one other tree of its shape left.
    for (int i = 0; i < n; ++i) {
        const DefinicioTaula &dades = definicions.at(i);
        if (dades.nom != QLatin1String("Dades") || dades.anterior || !out.confoses.contains(taula.at(i))
            || !out.confoses.value(taula.at(i)).isEmpty())
            continue;
        const QVector<qint64> arbres = out.arbresConfosos.value(taula.at(i));
        qint64 propi = 0;
        {
            Statement q(src, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'Dades'"));
            if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                propi = sqlite3_column_int64(q.stmt, 0);
            if (q.stmt && sqlite3_step(q.stmt) != SQLITE_DONE)
                propi = 0;
        }
        if (propi <= 1 || !arbres.contains(propi) || lectura.files(propi) != 1 || !lectura.deForma(dades, propi))
            break;
        QVector<qint64> altres = arbres;
        altres.removeAll(propi);
        const QStringList deP = taulesDeLArrel(src, propi, QStringLiteral("Dades"));
        const auto a = deP.size() == 1 ? afegides.constFind(clauNom(deP.first())) : afegides.cend();
        if (a == afegides.cend() || altres.size() != 1 || !lectura.deForma(*a, altres.first()))
            break;
        out.confoses.remove(taula.at(i));
        out.arbresConfosos.remove(taula.at(i));
        out.arrels.insert(taula.at(i), propi);
        lectura.prendre(dades, propi);
        out.afegidesMogudes.insert(clauNom(a->nom), altres.first());
        out.canvis = true;
        break;
    }
    // Dades, the competition's settings, always holds one row: a tree its schema row names that
    // holds none, or more than one, or rows wider than it, is not its own. Where one other tree
    // alone holds one row of its shape (that another table's row names, or none), that tree is
    // Dades'; the other table, whose row names it, takes the tree Dades' row names where it fits
    // it (the two rows swapped).
    for (int i = 0; i < n; ++i) {
        const DefinicioTaula &dades = definicions.at(i);
        const qint64 r = nomenat.at(i);
        if (dades.nom != QLatin1String("Dades") || dades.anterior || r <= 1 || out.confoses.contains(taula.at(i))
            || out.arbresEnDubte.contains(taula.at(i)) || (out.arrels.value(taula.at(i), r) != r && out.arrels.value(taula.at(i)) != 0)
            || (lectura.files(r) == 1 && lectura.deForma(dades, r)))
            continue;
        QVector<qint64> arbres = lectura.arbresOrfes();
        {
            Statement q(src, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND rootpage > 1 ORDER BY rootpage"));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                if (!arbres.contains(sqlite3_column_int64(q.stmt, 0)))
                    arbres << sqlite3_column_int64(q.stmt, 0);
        }
        QVector<qint64> seus;
        for (const qint64 q : std::as_const(arbres))
            if (q != r && lectura.files(q) == 1 && lectura.deForma(dades, q))
                seus << q;
        if (seus.size() != 1)
            break;
        const qint64 q = seus.first();
        // The tables whose row names that tree: each takes the tree Dades' row names, where it fits.
        const QStringList deQ = taulesDeLArrel(src, q);
        if (deQ.size() > 1)
            break;
        out.arrels.insert(taula.at(i), q);
        lectura.prendre(dades, q);
        out.canvis = true;
        for (const QString &b : std::as_const(deQ)) {
            const int j = taula.indexOf(clauNom(b));
            const auto a = afegides.constFind(clauNom(b));
            const DefinicioTaula *def = j >= 0 ? &definicions.at(j) : a != afegides.cend() ? &*a : nullptr;
            const bool cap = !def || (lectura.files(r) != 0 && !lectura.deForma(*def, r));
            if (j >= 0) {
                out.arrels.insert(taula.at(j), cap ? 0 : r);
                if (!cap)
                    lectura.prendre(*def, r);
            } else if (a != afegides.cend()) {
                out.afegidesMogudes.insert(clauNom(b), cap ? -1 : r);
                if (!cap)
                    lectura.reservar(r);
            }
        }
        break;
    }
    return out;
}

// A table's columns quoted, and as many parameter marks: its rows read and written whole.
std::pair<QStringList, QStringList> columnesIMarques(const QStringList &columnes)
{
    QStringList names, marks;
    for (const QString &c : columnes) {
        names << citar(c);
        marks << QStringLiteral("?");
    }
    return {names, marks};
}

// Takes out of the copy's table nom (in d), whose rows were read from the damaged tree of table t
// at page arrel, those an index of t in the file says t never held
// (LecturaPerArrel::filesSenseEntrada); returns how many.
qint64 treureSenseEntrada(LecturaPerArrel &lectura, sqlite3 *d, const DefinicioTaula &t, const QString &nom, qint64 arrel)
{
    const QSet<qint64> alienes = lectura.filesSenseEntrada(t, d, nom, arrel);
    Statement treure(d, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(citar(nom), aliesRowid(t.columnes)));
    qint64 out = 0;
    for (const qint64 r : alienes) {
        if (!treure.stmt)
            break;
        sqlite3_bind_int64(treure.stmt, 1, r);
        if (escriure(treure.stmt))
            out += sqlite3_changes(d);
    }
    return out;
}

// Copies into d the rows of table t read over page arrel of the damaged file (those of t's shape,
// by rowid, each read twice); r tells what it recovered of what that tree held (src: the damaged
// file, whose indexes count what t held where the tree cannot tell).
// The tree is t's by its rows' shape only: a row t's definition refuses (a null where it allows
// none) is not t's: it is told in *taules by its page.
void copiarPerArrel(sqlite3 *src, LecturaPerArrel &lectura, sqlite3 *d, const DefinicioTaula &t, qint64 arrel, TaulaRecuperada &r,
                    QHash<QString, Buits> &buits, QVector<TaulaRecuperada> *taules)
{
    if (arrel <= 0 || !lectura.definir(t, arrel))
        return;
    const auto [names, marks] = columnesIMarques(t.columnes);
    const QString rowid = aliesRowid(t.columnes);
    if (rowid.isEmpty()) {
        // Its columns take every name of the rowid: its rows are read in order, as far as they can be.
        Statement write(d, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(citar(t.nom), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        if (!write.stmt)
            return;
        const Recollida c = recollirEnOrdre(lectura.handle(), QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                                 .arg(names.join(QLatin1Char(',')), citar(t.nom), LecturaPerArrel::condicio(t)),
                                            write.stmt);
        r.total = comptar(lectura.handle(), t.nom);
        r.recuperades = c.escrites;
        if (r.total < c.escrites)
            r.total = c.errors ? -1 : c.escrites;
        return;
    }
    Statement write(d, QStringLiteral("INSERT INTO %1 (%4,%2) VALUES (?,%3)")
                           .arg(citar(t.nom), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), rowid));
    LectorTaula lector(lectura.handle(),
                       QStringLiteral("SELECT %3,%1 FROM %2").arg(names.join(QLatin1Char(',')), citar(t.nom), rowid),
                       LecturaPerArrel::condicio(t), rowid);
    if (write.stmt && lector.ok()) {
        const Recollida c = recollirPerRowid(lector, write.stmt);
        buits.insert(clauNom(t.nom), c.buits);
        // Every row its pages hold, also one of another shape, which is not taken.
        r.total = comptar(lectura.handle(), t.nom);
        // A tree read with faults may give scrambled bytes as a row.
        r.recuperades = c.escrites - (c.errors ? treureSenseEntrada(lectura, d, t, t.nom, arrel) : 0);
        if (r.total < c.escrites)
            r.total = !c.errors ? c.escrites : (!c.perduesSenseLimit ? c.escrites + c.perdudesEstimades : -1);
        // None of its rows read of a damaged tree: nothing proves the tree t's (two tables' rows
        // naming each other's trees, both unreadable), and its count may be another table's.
        // What t held is what its own indexes over every row, read whole, count, where rows of it
        // are read in the end (checked once all are given back), or not known.
        if (c.errors && c.escrites == 0) {
            const qint64 perIndex = filesPerIndex(src, lectura, t.nom, {}, true);
            r.total = perIndex > 0 ? perIndex : -1;
            r.totalSenseFiles = true;
        }
        if (c.refusades > 0) {
            TaulaRecuperada perPagina;
            perPagina.taula = QStringLiteral("#%1").arg(arrel);
            perPagina.recuperades = 0;
            perPagina.total = c.refusades;
            *taules << perPagina;
        }
    }
}

// Makes in the copy (d) every table of the copy's kind that the copy lacks (its definition in the
// damaged file garbled, without its text, gone, naming a page another row names too, or naming a
// tree that is not its own), as the program defines it at the file's version (definicions, the
// template's first plantilla of them), with the rows its own pages still give: over the page its
// schema row names, or the tree the matching gave it (triatge). Each is told in *taules with what
// it recovered: every table of the template, and a table of the program's own that the schema
// names or whose tree is found. fetes: the tables the copy has. Returns the tables the matching
// gave no tree, having weighed every tree of their shape.
QSet<QString> recuperarSenseDefinicio(sqlite3 *src, sqlite3 *d, QSet<QString> &fetes, QVector<TaulaRecuperada> *taules,
                                      LecturaPerArrel &lectura, QVector<DefinicioTaula> definicions, int plantilla,
                                      const Triatge &triatge, QHash<QString, Buits> &buits)
{
    const bool llegible = lectura.handle() != nullptr;
    // Each table once: of the earlier shape its tree's rows have, when the matching found it so.
    definicions.erase(std::remove_if(definicions.begin(), definicions.end(), [](const DefinicioTaula &t) { return t.anterior; }),
                      definicions.end());
    for (DefinicioTaula &t : definicions)
        if (const auto it = triatge.anteriors.constFind(clauNom(t.nom)); it != triatge.anteriors.cend())
            t = *it;
    // Where each table's rows are: the tree the matching gave it, else its schema row's page.
    // sensePropi: the tables the matching gave no tree, having weighed every tree of their shape.
    QHash<QString, qint64> arrels;
    QSet<QString> sensePropi;
    for (int i = 0; i < definicions.size(); ++i) {
        const DefinicioTaula &t = definicions.at(i);
        if (fetes.contains(clauNom(t.nom)))
            continue;
        if (triatge.decideix(t.nom)) {
            arrels.insert(t.nom, triatge.arrels.value(clauNom(t.nom)));
            if (triatge.arrels.value(clauNom(t.nom)) == 0)
                sensePropi.insert(clauNom(t.nom));
            continue;
        }
        qint64 arrel = llegible ? arrelDe(src, t.nom, triatge.ambBessona.contains(clauNom(t.nom))) : 0;
        if (arrel > 0 && !lectura.definir(t, arrel))
            arrel = 0;
        // A tree that holds rows, none of them of t's shape, is another table's.
        if (arrel > 0 && lectura.capDeForma(t)) {
            lectura.afegirCandidata(arrel);
            arrel = 0;
        }
        // (Its tree is its own, not one left to tell by its page: beside a table of the user's
        // named as it but for case too.)
        if (arrel > 0)
            lectura.reservar(arrel);
        arrels.insert(t.nom, arrel);
    }
    for (int i = 0; i < definicions.size(); ++i) {
        const DefinicioTaula &t = definicions.at(i);
        if (fetes.contains(clauNom(t.nom)))
            continue;
        const qint64 arrel = qMax<qint64>(0, arrels.value(t.nom));
        const bool confosa = triatge.confoses.contains(clauNom(t.nom));
        // A table of the program's own is made only where the file had it.
        if (i >= plantilla && arrel == 0 && !confosa && !nomenada(src, t.nom))
            continue;
        TaulaRecuperada r;
        r.taula = t.nom;
        // A table whose schema row is whole did not lose its definition, whatever tree it named.
        r.definicioPerduda = columnes(src, t.nom).isEmpty();
        if (confosa) {
            // Its rows and those of the tables it could not be told from stay on their pages.
            r.confosaAmb = triatge.confoses.value(clauNom(t.nom));
            r.pagines = triatge.arbresConfosos.value(clauNom(t.nom));
            r.files = 0;
            for (const qint64 p : std::as_const(r.pagines)) {
                const qint64 n = lectura.files(p);
                r.files = n < 0 || r.files < 0 ? -1 : r.files + n;
            }
        }
        if (!crearDefinicio(d, t.sql, QStringLiteral("table"), t.nom, t.nom)) {
            *taules << r;
            continue;
        }
        fetes.insert(clauNom(t.nom));
        copiarPerArrel(src, lectura, d, t, arrel, r, buits, taules);
        const QString nomRowid = aliesRowid(t.columnes);
        // Beside a table of the user's named as it but for case, its tree, read alone, cannot be
        // counted where it is damaged: what it held is what its own indexes in the file, read
        // whole, count (as the engine counts it through them).
        // (Where no row of it was read, an index that lost entries reads as whole as a whole one:
        // none tells it.)
        if (arrel > 0 && r.total < 0 && r.recuperades > 0 && !triatge.decideix(t.nom) && triatge.ambBessona.contains(clauNom(t.nom)) && !nomRowid.isEmpty()) {
            QSet<qint64> llegides;
            Statement rowids(d, QStringLiteral("SELECT %2 FROM %1").arg(citar(t.nom), nomRowid));
            while (rowids.stmt && sqlite3_step(rowids.stmt) == SQLITE_ROW)
                llegides.insert(sqlite3_column_int64(rowids.stmt, 0));
            if (const qint64 perIndex = filesPerIndex(src, lectura, t.nom, llegides, true); perIndex >= r.recuperades)
                r.total = perIndex;
        }
        // A tree the matching gave it that no schema row names, while another tree of rows is left
        // that cannot be read whole: it may be a part of that one, whose damaged page no longer
        // leads to it. What the table held is then what an index of it over every row counts, or
        // cannot be told; past its first and last rows is where its tree could not be read.
        // So too where every such tree is read whole, while that index, read whole, holds the
        // entries of the rows of the others of its shape past its first and last rows, counting
        // more than it holds: they are the leaves of one tree whose root page was scrambled whole
        // (no tree is read there), and they come back to it.
        if (arrel > 0 && triatge.decideix(t.nom) && r.total >= 0 && lectura.arbresOrfes().contains(arrel) && !nomRowid.isEmpty()) {
            const QVector<qint64> orfes = lectura.arbresOrfes();
            const bool danyat = std::any_of(orfes.cbegin(), orfes.cend(), [&](qint64 p) { return p != arrel && lectura.files(p) < 0; });
            if (danyat || orfes.size() > 1) {
                // The rows read of it: those it holds, and those of the other such trees of its shape
                // that lie past its first and last rows.
                QSet<qint64> llegides;
                qint64 primera = RowidMax, darrera = RowidMin;
                {
                    Statement rowids(d, QStringLiteral("SELECT %2 FROM %1").arg(citar(t.nom), nomRowid));
                    while (rowids.stmt && sqlite3_step(rowids.stmt) == SQLITE_ROW) {
                        const qint64 rowid = sqlite3_column_int64(rowids.stmt, 0);
                        llegides.insert(rowid);
                        primera = qMin(primera, rowid);
                        darrera = qMax(darrera, rowid);
                    }
                }
                const QSet<qint64> propies = llegides;
                for (const qint64 p : orfes)
                    if (p != arrel && lectura.deForma(t, p)) {
                        Statement rowids(lectura.handle(), QStringLiteral("SELECT %2 FROM %1").arg(citar(t.nom), nomRowid));
                        while (rowids.stmt && sqlite3_step(rowids.stmt) == SQLITE_ROW)
                            if (const qint64 rowid = sqlite3_column_int64(rowids.stmt, 0); rowid < primera || rowid > darrera)
                                llegides.insert(rowid);
                    }
                lectura.definir(t, arrel);
                const qint64 perIndex = filesPerIndex(src, lectura, t.nom, llegides, triatge.ambBessona.contains(clauNom(t.nom)));
                // (Where no index of it counts its rows, while its own row names a page where no
                // tree is read, its root scrambled whole, and such trees hold rows past its own:
                // they may be the rest of its tree, and what it held cannot be told.)
                const qint64 propia = arrelDe(src, t.nom);
                const bool senseArrel = perIndex < 0 && propia > 1 && propia != arrel && !lectura.esArbreTaula(propia)
                                        && llegides.size() > r.recuperades;
                // An index that lacks the entry of a row of the tree itself lost entries: what it
                // holds counts short, and the others' rows past the tree's may still be the table's.
                bool perduda = false;
                if (llegides.size() > propies.size())
                    filesPerIndex(src, lectura, t.nom, propies, triatge.ambBessona.contains(clauNom(t.nom)), &perduda);
                if (danyat || perIndex > r.recuperades || senseArrel || perduda) {
                    r.total = perIndex >= r.recuperades ? perIndex : -1;
                    Statement extrems(d, QStringLiteral("SELECT min(%2), max(%2) FROM %1").arg(citar(t.nom), nomRowid));
                    if (extrems.stmt && sqlite3_step(extrems.stmt) == SQLITE_ROW && sqlite3_column_type(extrems.stmt, 0) == SQLITE_INTEGER)
                        buits.insert(clauNom(t.nom), Buits{{RowidMin, sqlite3_column_int64(extrems.stmt, 0)},
                                                           {sqlite3_column_int64(extrems.stmt, 1), RowidMax}});
                    else
                        buits.insert(clauNom(t.nom), Buits{{RowidMin, RowidMax}});
                }
            }
        }
        // (No tree of its own found, none of its rows read: no index of it tells what it held. One
        // that lost entries, some or all, reads as whole as a whole one, and no row read shows
        // which: its count, none included, would be told as the table's.)
        // But where its row names a table's tree read whole that the matching did not give it (its
        // row swapped with another's: no page of its own is known damaged), while its index in the
        // file holds no entry, it held none. (Not where its row names a page that no longer reads whole: its
        // own tree was damaged there, and its index may have lost its entries as well; nor for one a
        // round of swapped rows left no tree, its own scrambled whole where another's row names it.)
        if (arrel == 0 && !confosa && r.total < 0 && r.recuperades == 0 && !r.definicioPerduda && lectura.handle()
            && !triatge.sensePropiGirat.contains(clauNom(t.nom)))
            if (const qint64 nomenat = arrelDe(src, t.nom);
                nomenat > 1 && lectura.esArbreTaula(nomenat) && lectura.sencer(nomenat)
                && senseFilesPerIndex(src, lectura, t.nom))
                r.total = 0;
        *taules << r;
    }
    return sensePropi;
}

// A table whose schema row is whole and names a tree of rows it holds, while another tree of its
// shape that no row names (its row gone), or that a table of the program's was given in the stead of
// the one its row names, is left, and no index in the file tells the two apart (the
// table has none, nor has a table whose row is gone): where its rows went stands as the schema says,
// but which tree is its own could not be told. It is named, so that its user looks.
void dirArbresDubtosos(sqlite3 *src, QVector<TaulaRecuperada> *taules, LecturaPerArrel &lectura, const QList<SchemaEntry> &schema,
                       const Triatge &triatge, const QVector<DefinicioTaula> &definicions)
{
    const QVector<qint64> orfes = lectura.arbresOrfes();
    // The trees left that may be a table's own: those no row names, and those the matching gave a
    // table of the program's whose own row names another (a tree another row names, which that
    // row's table did not take: three rows rotated leave one so).
    QVector<qint64> deixats = orfes;
    for (const DefinicioTaula &u : definicions)
        if (const qint64 p = triatge.arrels.value(clauNom(u.nom), 0); p > 1 && !u.anterior && p != arrelDe(src, u.nom) && !deixats.contains(p))
            deixats << p;
    // (And a tree a table of the program's row names that no table took, that table taking another.)
    for (const auto &[p, n] : lectura.noPreses())
        if (!deixats.contains(p)
            && std::any_of(definicions.cbegin(), definicions.cend(), [&](const DefinicioTaula &u) {
                   const qint64 seva = triatge.arrels.value(clauNom(u.nom), 0);
                   return !u.anterior && arrelDe(src, u.nom) == p && seva > 1 && seva != p;
               }))
            deixats << p;
    if (deixats.isEmpty())
        return;
    QSet<QString> ambTaula;
    for (const SchemaEntry &e : schema)
        if (e.type == QLatin1String("table"))
            ambTaula.insert(clauNom(e.name));
    QSet<QString> indexades;
    for (const SchemaEntry &e : schema)
        if (e.type == QLatin1String("index")) {
            // An index of a table whose row is gone may tell that table's tree.
            if (!ambTaula.contains(clauNom(e.table)))
                return;
            indexades.insert(clauNom(e.table));
        }
    const QVector<DefinicioTaula> seves = definicionsDe(src);
    for (const SchemaEntry &e : schema) {
        if (e.type != QLatin1String("table") || e.disputada || clauNom(e.name).startsWith(QLatin1String("sqlite_"))
            || indexades.contains(clauNom(e.name)) || !lectura.esArbreTaula(e.rootpage))
            continue;
        const auto t = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return clauNom(u.nom) == clauNom(e.name); });
        if (t == seves.cend() || !lectura.deForma(*t, e.rootpage))
            continue;
        // (One already named so, with the table its tree cannot be told from, is named once.)
        if (std::any_of(taules->cbegin(), taules->cend(), [&](const TaulaRecuperada &v) { return v.arbreDubtos && clauNom(v.taula) == clauNom(e.name); }))
            continue;
        // (A tree each of whose rows another table's indexes in the file hold an entry for is told
        // from it: that table's, a part of its tree its damaged pages no longer lead to. So is a
        // tree of whose rows an index of that table, read whole, holds some, entry for entry,
        // lacking the others' only: that index lost those entries.)
        // (So is the tree the matching gave that table where it holds values other tables refer to
        // in that table's columns, none in this one's: in a file of an earlier version, no index
        // over its rows tells it.)
        const auto dAltra = [&](qint64 p) {
            for (const DefinicioTaula &u : definicions)
                if (clauNom(u.nom) != clauNom(e.name) && lectura.deForma(u, p)) {
                    const LecturaPerArrel::Indicis i = u.indexos.isEmpty() ? LecturaPerArrel::Indicis{} : lectura.indicis(u, p);
                    if (i.llegits && i.acords + i.desacords > 0 && i.buits == 0 && !i.valors
                        && (i.mancances == 0 || i.rebutjos == 0))
                        return true;
                    if (triatge.arrels.value(clauNom(u.nom)) == p && lectura.referencies(u, p) > 0 && lectura.referencies(*t, p) <= 0)
                        return true;
                    // (And so is a tree of the shape of a table whose own row names a page where no
                    // tree is read, its root scrambled whole, where the tree the matching gave that
                    // table instead holds values other tables refer to in its columns and this
                    // table's own tree none: the rest of that table's tree, whose root no longer
                    // leads to it.)
                    const qint64 q = arrelDe(src, u.nom), presa = triatge.arrels.value(clauNom(u.nom));
                    if (q > 1 && !lectura.esArbreTaula(q) && presa > 1 && presa != q && orfes.contains(presa) && lectura.referencies(u, presa) > 0
                        && lectura.referencies(u, e.rootpage) <= 0)
                        return true;
                }
            return false;
        };
        // (Not the tree it was given itself, where its row names another.)
        for (const qint64 p : deixats)
            if (p != e.rootpage && p != triatge.arrels.value(clauNom(e.name), 0) && lectura.deForma(*t, p) && !dAltra(p)) {
                TaulaRecuperada r;
                r.taula = e.name;
                r.arbreDubtos = true;
                // The table given the other tree, where one was: what it held is either tree's rows.
                for (const DefinicioTaula &u : definicions)
                    if (triatge.arrels.value(clauNom(u.nom)) == p && clauNom(u.nom) != clauNom(e.name) && !r.confosaAmb.contains(u.nom)) {
                        r.confosaAmb << u.nom;
                        for (TaulaRecuperada &v : *taules)
                            if (clauNom(v.taula) == clauNom(u.nom) && v.altra.isEmpty()) {
                                v.altra = e.name;
                                v.filesAltra = lectura.files(e.rootpage);
                            }
                    }
                // The other tree's rows told by their page: they may be its own.
                bool perPagina = false;
                for (TaulaRecuperada &u : *taules)
                    if (u.taula == QStringLiteral("#%1").arg(p) && !u.esborrades) {
                        perPagina = true;
                        if (!u.confosaAmb.contains(e.name))
                            u.confosaAmb << e.name;
                    }
                // Else they went to the one table of their shape whose row names a tree that could
                // not be read whole, as a page its damaged root no longer leads to (where the two
                // rows were swapped, that table's rows are those the tree of this one's row holds):
                // what either holds may be the other's.
                QStringList dOtra;
                for (const DefinicioTaula &u : seves)
                    if (const qint64 q = arrelDe(src, u.nom);
                        !perPagina && r.confosaAmb.isEmpty() && clauNom(u.nom) != clauNom(e.name) && q > 1 && lectura.esArbreTaula(q)
                        && !lectura.sencer(q) && lectura.deForma(u, p)
                        && std::any_of(taules->cbegin(), taules->cend(), [&](const TaulaRecuperada &v) { return clauNom(v.taula) == clauNom(u.nom) && v.recuperades > 0; }))
                        dOtra << u.nom;
                if (dOtra.size() == 1)
                    r.confosaAmb = dOtra;
                *taules << r;
                break;
            }
    }
}

// A table made again with no rows, the matching having given it no tree of its shape (its one
// index in the file holds no entry, or nothing told a tree its own), while trees of its shape are
// told by their page: its line names those pages, whose rows may be its own, instead of saying
// that none of its rows was found.
void dirArbresDeLaForma(QVector<TaulaRecuperada> *taules, LecturaPerArrel &lectura, const QVector<DefinicioTaula> &definicions,
                        const QSet<QString> &sensePropi)
{
    for (TaulaRecuperada &r : *taules) {
        if (!sensePropi.contains(clauNom(r.taula)) || r.recuperades != 0 || r.total >= 0 || !r.confosaAmb.isEmpty() || !r.pagines.isEmpty())
            continue;
        for (const TaulaRecuperada &u : std::as_const(*taules)) {
            if (!u.taula.startsWith(QLatin1Char('#')) || u.esborrades || !u.confosaAmb.isEmpty())
                continue;
            const qint64 p = u.taula.mid(1).toLongLong();
            // (Not a page whose every row an index of it holding entries lacks: they are another's.)
            for (const DefinicioTaula &t : definicions)
                if (clauNom(t.nom) == clauNom(r.taula) && lectura.deForma(t, p) && lectura.indicis(t, p).rebutjos == 0) {
                    r.pagines << p;
                    break;
                }
        }
    }
}

// Once every table of the copy is made (the file's own added ones too): a tree nobody took whose
// rows have the shape of one table of the copy only, of those that could not be read whole (a page
// of a table whose parent page was damaged, a tree its table's schema row no longer led to), gives
// it the rows the copy lacks; not a table the matching gave no tree (sensePropi), which found none
// of them its own. A table added to the file is weighed as the program's: a page of its tree is
// never given to a table of the program's of its shape while it could not be read whole either.
// Rows whose table cannot be told are lost: they are told with the page that holds them.
// disputades: the tables added to the file left out for the tree their schema row names, which
// another row names too (by that tree): the trees that could not be told apart are told with them.
// afegides: the damaged file's definitions of its tables, with their indexes there. A row the page
// holds under a rowid its table already holds is another's, told by the page.
// A tree of as many levels as the table's own (or of any, where the table's levels cannot be read)
// is not known to be a part of it that a damaged page no longer leads to: it may be a whole tree,
// of a table whose schema row is gone as likely as its own. Unless one of the table's indexes in the
// file holds every row of it, nothing tells which: its rows are told by their page as of that table
// or of one whose definition is lost. So are the leaves of a tree of two levels where more of them
// are found than its damaged root page (by the count of its cells) no longer leads to: one at
// least is a whole table's whose row is gone (of one page), and nothing tells which.
void darArbresSolts(sqlite3 *src, sqlite3 *d, QVector<TaulaRecuperada> *taules, LecturaPerArrel &lectura, const QVector<DefinicioTaula> &definicions,
                    const QVector<DefinicioTaula> &afegides, const Triatge &triatge, const QHash<QString, Buits> &buits, const QSet<QString> &sensePropi,
                    const QMultiHash<qint64, QString> &disputades)
{
    QVector<DefinicioTaula> copiades;
    for (const DefinicioTaula &t : definicionsDe(d))
        for (const TaulaRecuperada &r : std::as_const(*taules))
            if (clauNom(r.taula) == clauNom(t.nom) && r.perdudes() != 0 && r.confosaAmb.isEmpty()
                && !sensePropi.contains(clauNom(t.nom)) && !aliesRowid(t.columnes).isEmpty()) {
                copiades << t;
                break;
            }
    // The trees of tables that could not be told apart, each with its rows and those tables.
    QVector<qint64> confosos;
    for (auto it = triatge.arbresConfosos.cbegin(); it != triatge.arbresConfosos.cend(); ++it)
        for (const qint64 p : it.value())
            if (!confosos.contains(p)) {
                confosos << p;
                QStringList de{it.key()};
                for (const DefinicioTaula &t : std::as_const(definicions))
                    if (clauNom(t.nom) == it.key())
                        de = QStringList{t.nom};
                de += triatge.confoses.value(it.key());
                for (const qint64 q : it.value())
                    for (const QString &afegida : disputades.values(q))
                        if (!de.contains(afegida))
                            de << afegida;
                std::sort(de.begin(), de.end());
                if (const qint64 n = lectura.files(p); n != 0)
                    *taules << TaulaRecuperada{QStringLiteral("#%1").arg(p), 0, n, false, de, {}, -1, {}, {}, false, {}, false};
            }
    // Whether rowid lies where table nom's own tree could not be read (anywhere, when its tree
    // was not read at all).
    const auto perduda = [&](const QString &nom, qint64 rowid) {
        const auto seus = buits.constFind(clauNom(nom));
        return seus == buits.cend()
               || std::any_of(seus->cbegin(), seus->cend(), [rowid](const QPair<qint64, qint64> &b) { return rowid > b.first && rowid < b.second; });
    };
    // What the table's indexes in the damaged file say of the rows of the tree at pagina (a table
    // added to the file by its definition there: afegides). A row one of them has no entry for is
    // not one of its own.
    const auto indicisDe = [&](const DefinicioTaula &t, qint64 pagina) {
        for (const QVector<DefinicioTaula> *de : {&definicions, &afegides})
            for (const DefinicioTaula &u : *de)
                if (clauNom(u.nom) == clauNom(t.nom))
                    return lectura.indicis(u, pagina);
        return LecturaPerArrel::Indicis{};
    };
    // The tree table t was read over in the damaged file.
    const auto arrelPropia = [&](const DefinicioTaula &t) {
        const QString clau = clauNom(t.nom);
        if (triatge.afegidesMogudes.value(clau) > 0)
            return triatge.afegidesMogudes.value(clau);
        return triatge.arrels.contains(clau) ? triatge.arrels.value(clau) : arrelDe(src, t.nom);
    };
    // The range of rowids of the rows of each tree no row names read as table t: a tree of fewer
    // levels than t's own is one of its leaves (or a part of it) only where no other such tree's
    // range overlaps its own, as the parts of one tree hold ranges apart; of two that overlap one
    // at least is another table's (one of a page, whose row is gone), and nothing tells which.
    // Each table's such trees are read once, with their ranges.
    const QVector<QPair<qint64, qint64>> soltes = lectura.noPreses();
    QHash<QString, QHash<qint64, QPair<qint64, qint64>>> parts;
    // (t is read over pagina again after.)
    const auto solapada = [&](const DefinicioTaula &t, qint64 pagina, int seus) {
        if (!parts.contains(clauNom(t.nom))) {
            QHash<qint64, QPair<qint64, qint64>> seves;
            for (const auto &[p, files] : soltes)
                if (lectura.nivells(p) < seus && !indicisDe(t, p).llegits && lectura.deForma(t, p)) {
                    Statement q(lectura.handle(), QStringLiteral("SELECT min(%2), max(%2) FROM %1").arg(citar(t.nom), aliesRowid(t.columnes)));
                    if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && sqlite3_column_type(q.stmt, 0) != SQLITE_NULL)
                        seves.insert(p, qMakePair(sqlite3_column_int64(q.stmt, 0), sqlite3_column_int64(q.stmt, 1)));
                }
            parts.insert(clauNom(t.nom), seves);
        }
        const QHash<qint64, QPair<qint64, qint64>> &seves = parts[clauNom(t.nom)];
        const auto r = seves.constFind(pagina);
        bool out = false;
        for (auto it = seves.cbegin(); it != seves.cend() && r != seves.cend() && !out; ++it)
            out = it.key() != pagina && it->first <= r->second && r->first <= it->second;
        lectura.definir(t, pagina);
        return out;
    };
    // Whether there are more such trees of t (of a tree of two levels, those of one) than the
    // pages its damaged root page no longer tells, by more than those whose ranges overlap (told by
    // their page already): one of the others at least is another table's, and nothing tells which
    // (after solapada()).
    const auto sobrants = [&](const DefinicioTaula &t, int seus) {
        const int perduts = seus == 2 ? lectura.fillsPerduts(arrelPropia(t)) : -1;
        const QHash<qint64, QPair<qint64, qint64>> seves = parts.value(clauNom(t.nom));
        qsizetype solapades = 0;
        for (auto it = seves.cbegin(); it != seves.cend(); ++it)
            solapades += std::any_of(seves.cbegin(), seves.cend(), [&](const QPair<qint64, qint64> &r) {
                return &r != &*it && it->first <= r.second && r.first <= it->second;
            }) ? 1 : 0;
        return perduts >= 0 && seves.size() - perduts > solapades;
    };
    // The rowids of the rows each table was given back.
    QHash<QString, QVector<qint64>> tornades;
    for (const auto &[pagina, files] : soltes) {
        // A tree that cannot be read whole (a damaged page of it) whose rows read have the shape of
        // one table only of those that could not be read whole, each under a rowid where that
        // table's tree could not be read and that it does not hold, no more than the rows its whole
        // index counts that it lacks: a part of that table's tree. Its rows read come back to it;
        // what it lost there is told with it, not again by the page.
        // Rows of the shape of several such tables are the one's whose indexes in the file, read
        // whole, hold the entry of every row read (by its rowid and values), while no other's do.
        if (files < 0) {
            int de = -1;
            QVector<int> netes, totes;
            QHash<int, qint64> llegidesDe;
            for (int i = 0; i < copiades.size(); ++i) {
                const DefinicioTaula &t = copiades.at(i);
                QStringList names, cols;
                for (int c = 0; c < t.columnes.size(); ++c) {
                    names << citar(t.columnes.at(c));
                    cols << QStringLiteral("c%1").arg(c);
                }
                const QString llegides = QStringLiteral("torvel$llegides$%1").arg(i);
                if (!lectura.definir(t, pagina)
                    || !exec(d, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(citar(llegides), cols.join(QLatin1Char(',')))))
                    continue;
                {
                    LectorTaula lector(lectura.handle(),
                                       QStringLiteral("SELECT %3,%1 FROM %2").arg(names.join(QLatin1Char(',')), citar(t.nom), aliesRowid(t.columnes)),
                                       LecturaPerArrel::condicio(t), aliesRowid(t.columnes));
                    Statement write(d, QStringLiteral("INSERT INTO temp.%1 (rowid,%2) VALUES (?%3)")
                                           .arg(citar(llegides), cols.join(QLatin1Char(',')), QStringLiteral(",?").repeated(cols.size())));
                    if (lector.ok() && write.stmt)
                        recollirPerRowid(lector, write.stmt);
                }
                qint64 seves = 0;
                bool alienes = false;
                {
                    Statement rowids(d, QStringLiteral("SELECT l.rowid, EXISTS (SELECT 1 FROM main.%1 t WHERE t.%3 = l.rowid) FROM temp.%2 l")
                                            .arg(citar(t.nom), citar(llegides), aliesRowid(t.columnes)));
                    while (rowids.stmt && sqlite3_step(rowids.stmt) == SQLITE_ROW) {
                        ++seves;
                        alienes = alienes || sqlite3_column_int(rowids.stmt, 1) != 0 || !perduda(t.nom, sqlite3_column_int64(rowids.stmt, 0));
                    }
                }
                llegidesDe.insert(i, seves);
                if (seves > 0)
                    totes << i;
                if (seves > 0 && !alienes)
                    netes << i;
            }
            // Whether the indexes in the file of table u (by its definition there), read whole, hold
            // the entries of most of the rows read as copiades.at(i), under its columns (*totes: of
            // every one).
            const auto perIndexos = [&](const DefinicioTaula &u, int i, bool *totes) {
                const QString provades = QStringLiteral("torvel$provades");
                QStringList names;
                for (const QString &c : u.columnes)
                    names << citar(c);
                bool dit = false;
                *totes = false;
                if (!aliesRowid(u.columnes).isEmpty()
                    && exec(d, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(citar(provades), names.join(QLatin1Char(','))))
                    && exec(d, QStringLiteral("INSERT INTO temp.%1 (%4,%2) SELECT rowid, * FROM temp.%3")
                                   .arg(citar(provades), names.join(QLatin1Char(',')), citar(QStringLiteral("torvel$llegides$%1").arg(i)),
                                        aliesRowid(u.columnes)))) {
                    const bool cap = lectura.filesSenseEntrada(u, d, provades, 0, &dit).isEmpty();
                    *totes = cap && dit;
                }
                exec(d, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(citar(provades)));
                return dit;
            };
            const auto delFitxer = [&](const QString &nom) -> const DefinicioTaula * {
                for (const QVector<DefinicioTaula> *llista : {&definicions, &afegides})
                    for (const DefinicioTaula &u : *llista)
                        if (clauNom(u.nom) == clauNom(nom))
                            return &u;
                return nullptr;
            };
            if (totes.size() > 1)
                totes.removeIf([&](int i) {
                    const DefinicioTaula *u = delFitxer(copiades.at(i).nom);
                    bool totesSeves = false;
                    if (u)
                        perIndexos(*u, i, &totesSeves);
                    return !totesSeves;
                });
            if (totes.size() == 1 && netes.contains(totes.first())) {
                de = totes.first();
                const auto r = std::find_if(taules->cbegin(), taules->cend(), [&](const TaulaRecuperada &u) { return clauNom(u.taula) == clauNom(copiades.at(de).nom); });
                if (r == taules->cend() || (r->total >= 0 && r->recuperades + llegidesDe.value(de) > r->total))
                    de = -2;
            }
            // Nor are they the table's where another table's indexes of their shape (one the copy
            // did not take back, its tree not told) hold most of them.
            for (const QVector<DefinicioTaula> *llista : {&definicions, &afegides})
                for (const DefinicioTaula &u : *llista) {
                    if (de < 0)
                        break;
                    bool totesSeves = false;
                    if (clauNom(u.nom) != clauNom(copiades.at(de).nom) && !u.indexos.isEmpty()
                        && u.columnes.size() == copiades.at(de).columnes.size() && perIndexos(u, de, &totesSeves))
                        de = -2;
                }
            bool tornat = false;
            if (de >= 0) {
                const DefinicioTaula &t = copiades.at(de);
                QStringList names;
                for (const QString &c : t.columnes)
                    names << citar(c);
                const QString llegides = QStringLiteral("torvel$llegides$%1").arg(de);
                qint64 preses = -1;
                if (exec(d, QStringLiteral("INSERT INTO main.%1 (%4,%2) SELECT rowid, * FROM temp.%3")
                                .arg(citar(t.nom), names.join(QLatin1Char(',')), citar(llegides), aliesRowid(t.columnes)))) {
                    preses = sqlite3_changes(d);
                    tornat = true;
                }
                Statement rowids(d, QStringLiteral("SELECT rowid FROM temp.%1").arg(citar(llegides)));
                while (preses > 0 && rowids.stmt && sqlite3_step(rowids.stmt) == SQLITE_ROW)
                    tornades[clauNom(t.nom)] << sqlite3_column_int64(rowids.stmt, 0);
                for (TaulaRecuperada &r : *taules)
                    if (preses > 0 && clauNom(r.taula) == clauNom(t.nom)) {
                        r.recuperades += preses;
                        if (r.total >= 0 && r.total < r.recuperades)
                            r.total = r.recuperades;
                    }
            }
            for (int i = 0; i < copiades.size(); ++i)
                exec(d, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(citar(QStringLiteral("torvel$llegides$%1").arg(i))));
            if (tornat)
                continue;
        }
        QVector<int> aptes;
        for (int i = 0; i < copiades.size(); ++i)
            if (lectura.deForma(copiades.at(i), pagina))
                aptes << i;
        // Of several tables of its shape, only one whose tree could not be read where the page's
        // rows are may be the one they were lost from.
        // (A table the matching gave no tree, having weighed every tree of its shape, is one of
        // them: where the others' indexes refuse the rows, its line names the page as one whose
        // rows may be its own.)
        const bool diverses = aptes.size() > 1 || std::any_of(definicions.cbegin(), definicions.cend(), [&](const DefinicioTaula &u) {
                                  return sensePropi.contains(clauNom(u.nom)) && !u.anterior && lectura.deForma(u, pagina);
                              });
        if (aptes.size() > 1)
            aptes.removeIf([&](int i) {
                const DefinicioTaula &t = copiades.at(i);
                if (!lectura.definir(t, pagina))
                    return true;
                Statement rowids(lectura.handle(), QStringLiteral("SELECT %2 FROM %1").arg(citar(t.nom), aliesRowid(t.columnes)));
                while (rowids.stmt && sqlite3_step(rowids.stmt) == SQLITE_ROW)
                    if (perduda(t.nom, sqlite3_column_int64(rowids.stmt, 0)))
                        return false;
                return true;
            });
        // Of several still, the one whose indexes in the file, read whole with the page's rows, hold
        // every row of it, while each other's lacks some.
        if (aptes.size() > 1) {
            QVector<int> perIndex;
            for (const int i : std::as_const(aptes))
                if (const LecturaPerArrel::Indicis ind = indicisDe(copiades.at(i), pagina);
                    ind.llegits && ind.mancances == 0 && ind.acords + ind.desacords > 0)
                    perIndex << i;
            if (perIndex.size() == 1)
                aptes = perIndex;
        }
        // Of several still, the one each of whose indexes, read whole so, holds the entries of some
        // of them (by their values and rowids; those it lacks lost theirs), while each other's
        // holds none of them (one holding entries lacks every one, or one holds no entry).
        bool enPart = false;
        if (aptes.size() > 1) {
            QVector<int> perIndex, refusades;
            for (const int i : std::as_const(aptes)) {
                const LecturaPerArrel::Indicis ind = indicisDe(copiades.at(i), pagina);
                if (ind.llegits && ind.rebutjos == 0 && ind.buits == 0 && ind.acords + ind.desacords > 0)
                    perIndex << i;
                else if (ind.llegits && (ind.rebutjos > 0 || ind.buits > 0))
                    refusades << i;
            }
            if (perIndex.size() == 1 && refusades.size() == aptes.size() - 1) {
                aptes = perIndex;
                enPart = true;
            }
        }
        // Each of whose indexes, read whole so, lacks one of them (the one left of several, too):
        // they are none of those tables' (a table's whose definition is lost), not named as of one
        // of them.
        if (diverses && !enPart && std::all_of(aptes.cbegin(), aptes.cend(), [&](int i) {
                const LecturaPerArrel::Indicis ind = indicisDe(copiades.at(i), pagina);
                return ind.llegits && ind.mancances > 0;
            }))
            aptes.clear();
        const int propia = aptes.size() == 1 ? aptes.first() : -1;
        const LecturaPerArrel::Indicis indicis = propia < 0 ? LecturaPerArrel::Indicis{} : indicisDe(copiades.at(propia), pagina);
        // An index of the table that holds the entries of some of the page's rows, entry for entry
        // (by their values and rowids), and lacks the others' lost those: the page is the table's.
        // One that lacks every row's says they are not its own.
        const bool rebutjada = indicis.rebutjos > 0 || indicis.buits > 0;
        if (propia < 0 || rebutjada || !lectura.deForma(copiades.at(propia), pagina)) {
            // Rows of the shape of several tables only, none of which they could be told of: named
            // as rows of one of them.
            QStringList de;
            for (const int i : std::as_const(aptes))
                de << copiades.at(i).nom;
            std::sort(de.begin(), de.end());
            // Rows of one table's shape only, which its index lacks: named as that table's or of one
            // whose definition is lost.
            const bool seva = propia >= 0 && rebutjada;
            *taules << TaulaRecuperada{QStringLiteral("#%1").arg(pagina), 0, files, false, de.size() > 1 || seva ? de : QStringList(), {}, -1, {}, {}, false, {}, false};
            continue;
        }
        const DefinicioTaula &t = copiades.at(propia);
        if (!indicis.llegits) {
            const int seus = lectura.nivells(arrelPropia(t));
            if (seus == 0 || lectura.nivells(pagina) >= seus || solapada(t, pagina, seus) || sobrants(t, seus)) {
                *taules << TaulaRecuperada{QStringLiteral("#%1").arg(pagina), 0, files, false, {t.nom}, {}, -1, {}, {}, false, {}, false};
                continue;
            }
        }
        const auto [names, marks] = columnesIMarques(t.columnes);
        Statement read(lectura.handle(),
                       QStringLiteral("SELECT %3,%1 FROM %2").arg(names.join(QLatin1Char(',')), citar(t.nom), aliesRowid(t.columnes)));
        Statement write(d, QStringLiteral("INSERT OR IGNORE INTO %1 (%4,%2) VALUES (?,%3)")
                               .arg(citar(t.nom), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), aliesRowid(t.columnes)));
        // Only where the table's own tree could not be read: a row its tree, read whole there,
        // does not hold was deleted from it (a page of rows deleted is left as it was, and the
        // damage may have lost what told it free).
        // A row under a rowid the table already holds (read from its own tree) is another's: the
        // page's rows not taken are told by their page.
        qint64 preses = 0, esborrades = 0, altres = 0;
        while (read.stmt && write.stmt && sqlite3_step(read.stmt) == SQLITE_ROW) {
            if (!perduda(t.nom, sqlite3_column_int64(read.stmt, 0))) {
                ++esborrades;
                continue;
            }
            for (int i = 0; i <= t.columnes.size(); ++i)
                sqlite3_bind_value(write.stmt, i + 1, sqlite3_column_value(read.stmt, i));
            if (escriure(write.stmt) && sqlite3_changes(d) > 0) {
                ++preses;
                tornades[clauNom(t.nom)] << sqlite3_column_int64(read.stmt, 0);
            } else {
                ++altres;
            }
        }
        if (altres > 0)
            *taules << TaulaRecuperada{QStringLiteral("#%1").arg(pagina), 0, altres, false, {}, {}, -1, {}, {}, false, {}, false};
        for (TaulaRecuperada &r : *taules)
            if (clauNom(r.taula) == clauNom(t.nom)) {
                r.recuperades += preses;
                if (r.total >= 0 && r.total < r.recuperades)
                    r.total = r.recuperades;
            }
        // Told once for the table, with every page that holds such rows.
        if (esborrades > 0) {
            const auto ja = std::find_if(taules->begin(), taules->end(),
                                         [&](const TaulaRecuperada &r) { return r.esborrades && r.confosaAmb.value(0) == t.nom; });
            if (ja == taules->end()) {
                *taules << TaulaRecuperada{QStringLiteral("#%1").arg(pagina), 0, esborrades, false, {t.nom}, {pagina}, -1, {}, {}, false, {}, true};
            } else {
                ja->total += esborrades;
                ja->pagines << pagina;
            }
        }
    }
    // A table whose count could not be told (a range of its tree that could not be read reaches
    // its first or last row) that was given back, in every range of its tree that could not be
    // read, rows with no rowid missing between them or up to the rows read around them: no row
    // is known lost; whether it held more, past those given back, cannot be told.
    for (TaulaRecuperada &r : *taules) {
        const auto seves = tornades.constFind(clauNom(r.taula));
        const auto forats = buits.constFind(clauNom(r.taula));
        if (r.taula.startsWith(QLatin1Char('#')) || r.total >= 0 || seves == tornades.cend() || forats == buits.cend())
            continue;
        QVector<qint64> rowids = *seves;
        std::sort(rowids.begin(), rowids.end());
        bool sencers = true;
        for (const auto &[a, b] : *forats) {
            const auto de = std::upper_bound(rowids.cbegin(), rowids.cend(), a);
            const auto fins = std::lower_bound(rowids.cbegin(), rowids.cend(), b);
            if (de == fins) {
                sencers = false;
                break;
            }
            const qint64 primer = a == RowidMin ? *de : a + 1, darrer = b == RowidMax ? *(fins - 1) : b - 1;
            if (quint64(darrer) - quint64(primer) + 1 != quint64(fins - de)) {
                sencers = false;
                break;
            }
        }
        r.senseFaltes = sencers;
    }
}

// Tables whose trees nothing told apart (triatge.enDubte), each read over the tree its schema
// row names that could not be read whole (its damaged pages), once the pages no parent leads to
// came back to them: the rows one of them holds that its whole index lacks, all of which the whole
// index of one other table of the group holds (and no other's), beside the rows that one holds
// that its index holds, are that table's (their two rows swapped: the rows still read over a
// damaged tree are the other's). They go to it, and so do the pages no parent leads to any more
// that were told by themselves, whose rows its index holds under rowids it leaves free (before and
// after the rows go). Returns the groups (their first table, by
// clauNom) of which rows went so and after which each table holds only rows its index holds:
// nothing is left in doubt of them.
QSet<QString> tornarPerIndexos(sqlite3 *d, QVector<TaulaRecuperada> *taules, LecturaPerArrel &lectura, const QVector<DefinicioTaula> &definicions,
                               const QVector<DefinicioTaula> &afegides, const Triatge &triatge)
{
    QSet<QString> out;
    const auto definicio = [&](const QString &nom) -> const DefinicioTaula * {
        for (const DefinicioTaula &t : definicions)
            if (!t.anterior && clauNom(t.nom) == clauNom(nom))
                return &t;
        for (const DefinicioTaula &t : afegides)
            if (clauNom(t.nom) == clauNom(nom))
                return &t;
        return nullptr;
    };
    const auto taulaDe = [&](const QString &nom) -> TaulaRecuperada * {
        for (TaulaRecuperada &r : *taules)
            if (!r.taula.startsWith(QLatin1Char('#')) && clauNom(r.taula) == clauNom(nom))
                return &r;
        return nullptr;
    };
    const QString prova = QStringLiteral("torvel$dubte");
    // A page no parent leads to any more, told by itself, its rows read whole: where an index of
    // table t of a group, read whole with them, holds every row's entry (by its values and rowid),
    // while t's copy (rec) holds none of their rowids, they are t's and come back to it. (Their
    // rowids were weighed against the ranges of the tree t's row names, which may be another's.)
    const auto tornarPagines = [&](const DefinicioTaula &t, TaulaRecuperada *rec) {
        QVector<qsizetype> tornades;
        for (qsizetype k = 0; k < taules->size(); ++k) {
            const TaulaRecuperada &u = taules->at(k);
            const qint64 p = u.taula.startsWith(QLatin1Char('#')) ? u.taula.mid(1).toLongLong() : 0;
            // (Rows of t's one page told as deleted from it are weighed so too: where its tree lay
            // is where the other's did.)
            const bool esborrades = u.esborrades && u.pagines == QVector<qint64>{p} && u.confosaAmb == QStringList{t.nom};
            if (p <= 1 || u.total <= 0 || lectura.files(p) < u.total || (u.esborrades && !esborrades)
                || (!u.esborrades && (!u.pagines.isEmpty() || lectura.files(p) != u.total || (!u.confosaAmb.isEmpty() && !u.confosaAmb.contains(t.nom))))
                || !lectura.deForma(t, p))
                continue;
            const LecturaPerArrel::Indicis i = lectura.indicis(t, p);
            if (!i.llegits || i.mancances > 0 || i.buits > 0 || i.valors || i.acords + i.desacords == 0 || !lectura.definir(t, p))
                continue;
            const auto [names, marks] = columnesIMarques(t.columnes);
            const QString rowid = aliesRowid(t.columnes);
            if (rowid.isEmpty())
                continue;
            Statement read(lectura.handle(), QStringLiteral("SELECT %3,%1 FROM %2").arg(names.join(QLatin1Char(',')), citar(t.nom), rowid));
            // A rowid t holds already must hold that very row: the page's rows not free are those.
            Statement seva(d, QStringLiteral("SELECT %3,%1 FROM main.%2 WHERE %3 = ?").arg(names.join(QLatin1Char(',')), citar(rec->taula), rowid));
            std::vector<Fila> lliures;
            bool iguals = read.stmt && seva.stmt;
            while (iguals && sqlite3_step(read.stmt) == SQLITE_ROW) {
                Fila f(read.stmt);
                sqlite3_reset(seva.stmt);
                sqlite3_bind_int64(seva.stmt, 1, f.rowid());
                if (sqlite3_step(seva.stmt) == SQLITE_ROW)
                    iguals = f.equals(seva.stmt);
                else
                    lliures.push_back(std::move(f));
            }
            Statement write(d, QStringLiteral("INSERT INTO main.%1 (%4,%2) VALUES (?,%3)")
                                   .arg(citar(rec->taula), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), rowid));
            if (!iguals || qint64(lliures.size()) != u.total || !write.stmt || !exec(d, QStringLiteral("SAVEPOINT torvel$pagina")))
                continue;
            bool escrites = true;
            for (const Fila &f : lliures) {
                for (int c = 0; c < f.size() && escrites; ++c)
                    sqlite3_bind_value(write.stmt, c + 1, f.value(c));
                escrites = escrites && escriure(write.stmt);
            }
            if (!escrites) {
                exec(d, QStringLiteral("ROLLBACK TO torvel$pagina"));
                exec(d, QStringLiteral("RELEASE torvel$pagina"));
                continue;
            }
            exec(d, QStringLiteral("RELEASE torvel$pagina"));
            rec->recuperades += qint64(lliures.size());
            if (rec->total >= 0 && rec->total < rec->recuperades)
                rec->total = rec->recuperades;
            tornades << k;
        }
        // (Taken out last: rec points into taules.)
        for (qsizetype k = tornades.size() - 1; k >= 0; --k)
            taules->removeAt(tornades.at(k));
    };
    for (const QStringList &grup : triatge.enDubte) {
        for (const QString &nom : grup)
            if (const DefinicioTaula *t = definicio(nom); t && taulaDe(nom))
                tornarPagines(*t, taulaDe(nom));
        // Each table of the group, with the rows its index lacks.
        QVector<const DefinicioTaula *> defs;
        QVector<TaulaRecuperada *> recs;
        QVector<QSet<qint64>> alienes;
        bool tots = grup.size() > 1;
        for (const QString &nom : grup) {
            const DefinicioTaula *t = definicio(nom);
            TaulaRecuperada *r = taulaDe(nom);
            const qint64 p = triatge.arbresEnDubte.value(clauNom(nom));
            bool diu = false;
            if (!t || !r || p <= 0 || lectura.sencer(p) || columnes(d, r->taula).size() != t->columnes.size()) {
                tots = false;
                break;
            }
            // (Every row its index lacks, on a whole leaf or not: the rows another table's index holds
            // go there, the others stay.)
            alienes << lectura.filesSenseEntrada(*t, d, r->taula, 0, &diu);
            defs << t;
            recs << r;
            tots = tots && diu;
        }
        if (!tots || std::all_of(alienes.cbegin(), alienes.cend(), [](const QSet<qint64> &a) { return a.isEmpty(); }))
            continue;
        // Where each table's rows its index lacks go (-1: nowhere told).
        QVector<int> desti(grup.size(), -1);
        for (int m = 0; m < grup.size(); ++m) {
            if (alienes.at(m).isEmpty())
                continue;
            int de = -1;
            for (int u = 0; u < grup.size() && de != -2; ++u) {
                if (u == m || defs.at(u)->columnes.size() != defs.at(m)->columnes.size())
                    continue;
                QStringList colsU, colsM;
                for (const QString &c : defs.at(u)->columnes)
                    colsU << citar(c);
                for (const QString &c : defs.at(m)->columnes)
                    colsM << citar(c);
                QStringList fora, dins;
                for (const qint64 r : alienes.at(u))
                    fora << QString::number(r);
                for (const qint64 r : alienes.at(m))
                    dins << QString::number(r);
                bool seves = exec(d, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(citar(prova), colsU.join(QLatin1Char(','))))
                             && exec(d, QStringLiteral("INSERT INTO temp.%1 (%5,%2) SELECT %5,%2 FROM main.%3 WHERE %5 NOT IN (%4)")
                                            .arg(citar(prova), colsU.join(QLatin1Char(',')), citar(recs.at(u)->taula), fora.join(QLatin1Char(',')),
                                                 aliesRowid(defs.at(u)->columnes)))
                             // (A rowid that table already holds is not free for them.)
                             && exec(d, QStringLiteral("INSERT INTO temp.%1 (%6,%2) SELECT %7,%3 FROM main.%4 WHERE %7 IN (%5)")
                                            .arg(citar(prova), colsU.join(QLatin1Char(',')), colsM.join(QLatin1Char(',')),
                                                 citar(recs.at(m)->taula), dins.join(QLatin1Char(',')), aliesRowid(defs.at(u)->columnes),
                                                 aliesRowid(defs.at(m)->columnes)));
                if (seves) {
                    bool diu = false;
                    const QSet<qint64> manquen = lectura.filesSenseEntrada(*defs.at(u), d, prova, 0, &diu);
                    seves = diu && std::none_of(alienes.at(m).cbegin(), alienes.at(m).cend(), [&](qint64 r) { return manquen.contains(r); });
                }
                exec(d, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(citar(prova)));
                if (seves)
                    de = de == -1 ? u : -2;
            }
            desti[m] = de;
        }
        // Taken out of every table first, then given to their own.
        bool resolt = true;
        QVector<bool> fetes(grup.size(), false);
        for (int m = 0; m < grup.size(); ++m) {
            if (alienes.at(m).isEmpty())
                continue;
            if (desti.at(m) < 0) {
                resolt = false;
                continue;
            }
            QStringList cols, dins;
            for (const QString &c : defs.at(m)->columnes)
                cols << citar(c);
            for (const qint64 r : alienes.at(m))
                dins << QString::number(r);
            const QString moure = QStringLiteral("torvel$moure$%1").arg(m);
            const QString rowid = aliesRowid(defs.at(m)->columnes);
            if (exec(d, QStringLiteral("CREATE TEMP TABLE %1 AS SELECT %5 AS torvel$rowid,%2 FROM main.%3 WHERE %5 IN (%4)")
                            .arg(citar(moure), cols.join(QLatin1Char(',')), citar(recs.at(m)->taula), dins.join(QLatin1Char(',')), rowid))
                && exec(d, QStringLiteral("DELETE FROM main.%1 WHERE %3 IN (%2)")
                               .arg(citar(recs.at(m)->taula), dins.join(QLatin1Char(',')), aliesRowid(defs.at(m)->columnes)))) {
                recs.at(m)->recuperades -= sqlite3_changes(d);
                fetes[m] = true;
            } else {
                resolt = false;
            }
        }
        for (int m = 0; m < grup.size(); ++m) {
            if (!fetes.at(m))
                continue;
            const int u = desti.at(m);
            QStringList colsU, cols;
            for (const QString &c : defs.at(u)->columnes)
                colsU << citar(c);
            for (const QString &c : defs.at(m)->columnes)
                cols << citar(c);
            const QString moure = QStringLiteral("torvel$moure$%1").arg(m);
            if (exec(d, QStringLiteral("INSERT INTO main.%1 (%5,%2) SELECT torvel$rowid,%3 FROM temp.%4")
                            .arg(citar(recs.at(u)->taula), colsU.join(QLatin1Char(',')), cols.join(QLatin1Char(',')), citar(moure),
                                 aliesRowid(defs.at(u)->columnes))))
                recs.at(u)->recuperades += sqlite3_changes(d);
            else
                resolt = false;
            exec(d, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(citar(moure)));
        }
        // (Again once the rows went to their own: the rowids they held are free.)
        for (const QString &nom : grup)
            if (const DefinicioTaula *t = definicio(nom); t && taulaDe(nom))
                tornarPagines(*t, taulaDe(nom));
        // What rows each was given back where its tree could not be read was weighed against the
        // ranges of the other's tree: whether some of its own were lost there is not known.
        for (int m = 0; m < grup.size() && resolt; ++m)
            if (recs.at(m)->total < 0)
                recs.at(m)->senseFaltes = true;
        if (resolt)
            out.insert(clauNom(grup.first()));
    }
    return out;
}

// Whether a compaction would copy a table over a tree that is not its own: the matching of trees
// gives a table whose schema row names a tree alone another one, or cannot tell it.
// *propis, when given and not null, holds llegits in the engine's memory: it is taken (set null),
// llegits then read no more by the caller. *illegibles (where given): whether the file may hold
// pages that read as no page of a tree (as dirPaginesIllegibles() reads them): false only where
// every page of it was read here and none is such.
bool arbresDAltri(sqlite3 *src, const QByteArray &llegits, unsigned char **propis = nullptr, bool *illegibles = nullptr)
{
    if (illegibles)
        *illegibles = true;
    const bool totes = llegits.isEmpty() || LecturaPerArrel::totesLesPagines(src, llegits);
    const std::unique_ptr<LecturaPerArrel> llegida = propis && *propis
                                                         ? std::make_unique<LecturaPerArrel>(src, llegits, std::exchange(*propis, nullptr))
                                                         : std::make_unique<LecturaPerArrel>(src, llegits);
    LecturaPerArrel &lectura = *llegida;
    if (!lectura.handle())
        return false;
    if (illegibles)
        *illegibles = !totes || !lectura.paginesIllegibles().isEmpty();
    bool consulta = false;
    int versio = 0;
    tipusFitxer(src, lectura, &consulta, &versio);
    int plantilla = 0;
    return triarArbres(src, lectura, definicionsCopia(src, consulta, versio, &plantilla)).canvis;
}

// The indexes the program makes, each with its table: the templates' and those of its own tables.
QVector<QPair<QString, QString>> indexosDelPrograma()
{
    QVector<QPair<QString, QString>> out;
    ambPlantilles([&](store::Database &db) {
        for (const QVariantList &r : db.rows(QStringLiteral("SELECT tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")))
            out << qMakePair(r.value(0).toString(), r.value(1).toString());
    });
    for (const QString &t : store::taulesPrograma())
        for (const QString &sql : store::indexosTaulaPrograma(t))
            out << qMakePair(t, sql);
    return out;
}

// The entries an index of a table (or the key of a table without rowid) holds over its rows.
struct EntradesEsperades {
    int valors = 0;       // how many values each entry holds
    qint64 arrel = 0;     // its own tree in the damaged file (0: none there)
    QSet<QByteArray> entrades;  // as filaComparable gives them
};

// Of each table of dades: the entries its indexes there, its key (where it has no rowid) and the
// indexes of programa on it that it lacks would hold over its rows there (each made in memory by its
// text), those of which each entry holds one of valors' counts of values. arrel: each one's tree in
// src, by its name (a table's key: the table's).
QVector<EntradesEsperades> entradesEsperades(sqlite3 *dades, sqlite3 *src, const QVector<QPair<QString, QString>> &programa,
                                             const QSet<int> &valors)
{
    QVector<EntradesEsperades> out;
    if (!dades)
        return out;
    QVector<QPair<QString, QString>> taules;
    {
        Statement q(dades, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL"));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
            if (!text(q.stmt, 0).startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                taules << qMakePair(text(q.stmt, 0), text(q.stmt, 1));
    }
    const auto arrelA = [&](const QString &tipus, const QString &nom) -> qint64 {
        Statement q(src, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE"));
        if (!q.stmt)
            return 0;
        const QByteArray t = tipus.toUtf8(), n = nom.toUtf8();
        sqlite3_bind_text(q.stmt, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(q.stmt, 2, n.constData(), n.size(), SQLITE_TRANSIENT);
        return sqlite3_step(q.stmt) == SQLITE_ROW ? sqlite3_column_int64(q.stmt, 0) : 0;
    };
    for (const auto &[taula, sqlTaula] : std::as_const(taules)) {
        const Connexio memoria = enMemoria();
        sqlite3 *m = memoria.get();
        if (!m || !exec(m, sqlTaula))
            continue;
        {
            Statement q(dades, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL"),
                        taula);
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                exec(m, text(q.stmt, 0));
        }
        // (One under a name the table's indexes there take is not made.)
        for (const auto &[de, sql] : programa)
            if (clauNom(de) == clauNom(taula))
                exec(m, sql);
        // The name its rowid is read by: one no column takes.
        const QString rowid = aliesRowid(columnes(m, taula));
        Statement l(m, QStringLiteral("SELECT name, partial FROM pragma_index_list(?1)"), taula);
        while (l.stmt && sqlite3_step(l.stmt) == SQLITE_ROW) {
            const QString nom = text(l.stmt, 0);
            Statement x(m, QStringLiteral("SELECT cid, name FROM pragma_index_xinfo(?1) ORDER BY seqno"), nom);
            if (!x.stmt)
                continue;
            QStringList valorsIndex;
            bool llegible = true;
            while (sqlite3_step(x.stmt) == SQLITE_ROW) {
                const int cid = sqlite3_column_int(x.stmt, 0);
                if (cid >= 0)
                    valorsIndex << citar(text(x.stmt, 1));
                else if (cid == -1 && !rowid.isEmpty())
                    valorsIndex << rowid;
                else
                    llegible = false;
            }
            if (!llegible || !valors.contains(int(valorsIndex.size())))
                continue;
            // Its condition, and whether it is a row of the schema (a table's key without rowid is not).
            QString on;
            bool fila = false;
            {
                Statement q(m, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1"), nom);
                if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
                    fila = true;
                    if (sqlite3_column_int(l.stmt, 1))
                        on = condicioIndex(text(q.stmt, 0));
                }
            }
            Statement r(dades, QStringLiteral("SELECT %1 FROM %2%3")
                                   .arg(valorsIndex.join(QStringLiteral(", ")), citar(taula),
                                        on.isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(on)));
            if (!r.stmt)
                continue;
            EntradesEsperades e;
            e.valors = int(valorsIndex.size());
            e.arrel = fila ? arrelA(QStringLiteral("index"), nom) : arrelA(QStringLiteral("table"), taula);
            while (sqlite3_step(r.stmt) == SQLITE_ROW)
                e.entrades.insert(filaComparable(r.stmt, 0, e.valors));
            out << e;
        }
    }
    return out;
}

// The trees of the index kind holding entries that no row of the damaged file's schema names (src,
// read by lectura), each with the entries it holds (-1: not counted), that no index the copy makes
// stands for: an index of a table of dades, the key of one without rowid there, or one programa
// names that a table of dades lacks, each over that table's rows there. Such an index stands for a
// tree of its entries only where that tree can be its own in src: one of the program's whose row was
// deleted (the tree of all its entries before any tree of a part of them, wherever each lies), the
// parts of one whose root page is damaged that can hang under that root (none under a leaf). Each entry of an index stands for one place
// in src at most: an entry its own tree there still holds stands for no other tree, and two trees of
// its entries are never both its own (a table of the user's that held just those entries, a copy of
// the index whose row is gone). A tree of all its entries is its own only where it has no row in src
// or its row names a tree read whole that holds none of them (a root page damaged leaves parts of its
// tree, never the whole). A tree no index stands for wholly is told with all it holds.
QVector<QPair<qint64, qint64>> entradesSoltes(sqlite3 *src, LecturaPerArrel &lectura, sqlite3 *dades,
                                              const QVector<QPair<QString, QString>> &programa)
{
    struct Arbre {
        qint64 pagina = 0;
        bool llegit = false;
        int valors = 0;
        QSet<QByteArray> entrades;
    };
    QVector<Arbre> arbres;
    QSet<int> valors;
    for (const qint64 p : lectura.arbresEntradesOrfes()) {
        Arbre a;
        a.pagina = p;
        a.llegit = lectura.entrades(p, &a.valors, &a.entrades);
        if (a.llegit && a.entrades.isEmpty())
            continue;
        if (a.llegit && a.valors > 0)
            valors.insert(a.valors);
        arbres << a;
    }
    QVector<QPair<qint64, qint64>> out;
    if (arbres.isEmpty())
        return out;
    const QVector<EntradesEsperades> esperades = valors.isEmpty() ? QVector<EntradesEsperades>() : entradesEsperades(dades, src, programa, valors);
    // Of each index: the entries that already stand for a place in src (its own tree's there, then
    // those of the trees it stands for), and what its row names: no tree (0), a tree read whole
    // (1), or a damaged root whose lost parts an orphan tree may be: a leaf (none can), an inner
    // page (trees as deep as the children it still names), a page no longer of a tree (2).
    QVector<QSet<QByteArray>> usades(esperades.size());
    QVector<int> estat(esperades.size(), 0);
    QVector<int> alcadaParts(esperades.size(), 0);
    for (qsizetype i = 0; i < esperades.size(); ++i) {
        const EntradesEsperades &e = esperades.at(i);
        if (e.arrel <= 0)
            continue;
        int v = 0;
        QSet<QByteArray> propies;
        if (e.arrel > 1 && lectura.entrades(e.arrel, &v, &propies)) {
            estat[i] = 1;
            for (const QByteArray &k : std::as_const(propies))
                if (e.entrades.contains(k))
                    usades[i].insert(k);
            continue;
        }
        QVector<qint64> fills;
        const int tipus = lectura.tipusPagina(e.arrel, &fills);
        // A table's tree that its row names (another table's, read whole or damaged): no root of
        // its own there, a tree that holds none of its entries; its own tree is elsewhere, whole
        // or in parts.
        if (tipus == 0x0d || tipus == 0x05) {
            estat[i] = 1;
            continue;
        }
        if (tipus == 0x0a)
            estat[i] = -1;
        else {
            estat[i] = 2;
            for (const qint64 f : std::as_const(fills))
                if (const int n = lectura.alcada(f); n > 0) {
                    alcadaParts[i] = n;
                    break;
                }
        }
    }
    QVector<int> alcades(arbres.size(), 0);
    for (qsizetype j = 0; j < arbres.size(); ++j)
        if (arbres.at(j).llegit)
            alcades[j] = lectura.alcada(arbres.at(j).pagina);
    const auto lliures = [&](qsizetype i, const Arbre &a) {
        const EntradesEsperades &e = esperades.at(i);
        return e.valors == a.valors && a.entrades.size() <= e.entrades.size()
               && std::all_of(a.entrades.cbegin(), a.entrades.cend(),
                              [&](const QByteArray &k) { return e.entrades.contains(k) && !usades.at(i).contains(k); });
    };
    QVector<bool> explicat(arbres.size(), false);
    // Where the schema's rows still there lie as a compaction lays the trees out (every table's
    // root page, with those of the keys its definition makes, before every index's), a tree whose
    // root lies before the first index's is a table's.
    qint64 primerIndex = 0;
    {
        Statement q(src, QStringLiteral("SELECT (SELECT max(rootpage) FROM sqlite_master WHERE rootpage > 1 AND (type = 'table' "
                                        "OR (type = 'index' AND sql IS NULL))), (SELECT min(rootpage) FROM sqlite_master "
                                        "WHERE rootpage > 1 AND type = 'index' AND sql IS NOT NULL)"));
        if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && sqlite3_column_type(q.stmt, 0) == SQLITE_INTEGER
            && sqlite3_column_type(q.stmt, 1) == SQLITE_INTEGER && sqlite3_column_int64(q.stmt, 0) < sqlite3_column_int64(q.stmt, 1))
            primerIndex = sqlite3_column_int64(q.stmt, 1);
    }
    // First the tree of all an index's entries, wherever it lies: its own whole tree (where its row
    // names none, or one read whole that holds none of them), never a part of another's. Of two
    // such trees, the first; laid out as a compaction lays them, the first among the indexes'
    // trees, else the last (the tables' trees come first).
    for (qsizetype i = 0; i < esperades.size(); ++i) {
        if (estat.at(i) != 0 && estat.at(i) != 1)
            continue;
        QVector<qsizetype> totes;
        for (qsizetype j = 0; j < arbres.size(); ++j)
            if (!explicat.at(j) && arbres.at(j).llegit && arbres.at(j).entrades.size() == esperades.at(i).entrades.size()
                && lliures(i, arbres.at(j)))
                totes << j;
        if (totes.isEmpty())
            continue;
        std::sort(totes.begin(), totes.end(), [&](qsizetype a, qsizetype b) { return arbres.at(a).pagina < arbres.at(b).pagina; });
        qsizetype triat = totes.first();
        if (primerIndex > 0) {
            triat = totes.last();
            for (const qsizetype j : std::as_const(totes))
                if (arbres.at(j).pagina >= primerIndex) {
                    triat = j;
                    break;
                }
        }
        explicat[triat] = true;
        usades[i].unite(arbres.at(triat).entrades);
    }
    // Then the parts of a tree: only where they can be the index's own. Under an inner root of a
    // tree that cannot be read whole, a tree as deep as its children, or less deep (an inner page
    // below the root damaged leaves the trees under it). Under a root no longer of a tree, whose depth is unknown, a tree
    // among two or more as deep whose entries none of them shares (an inner page leads to two trees at
    // least, each of its own entries): a tree of a table's that held some of them stands alone.
    for (qsizetype i = 0; i < esperades.size(); ++i) {
        if (estat.at(i) == -1)
            continue;
        QVector<qsizetype> parts;
        for (qsizetype j = 0; j < arbres.size(); ++j)
            if (!explicat.at(j) && arbres.at(j).llegit && arbres.at(j).entrades.size() < esperades.at(i).entrades.size()
                && lliures(i, arbres.at(j))
                && (estat.at(i) != 2 || alcadaParts.at(i) == 0 || (alcades.at(j) > 0 && alcades.at(j) <= alcadaParts.at(i))))
                parts << j;
        for (const qsizetype j : std::as_const(parts)) {
            if (estat.at(i) == 2 && alcadaParts.at(i) == 0) {
                int germanes = 0;
                bool soles = true;
                for (const qsizetype k : std::as_const(parts))
                    if (k != j && alcades.at(k) == alcades.at(j)) {
                        ++germanes;
                        soles = soles && !arbres.at(k).entrades.intersects(arbres.at(j).entrades);
                    }
                if (germanes == 0 || !soles)
                    continue;
            }
            if (!lliures(i, arbres.at(j)))
                continue;
            explicat[j] = true;
            usades[i].unite(arbres.at(j).entrades);
        }
    }
    for (qsizetype j = 0; j < arbres.size(); ++j) {
        const Arbre &a = arbres.at(j);
        if (!a.llegit)
            out << qMakePair(a.pagina, lectura.filesDeQualsevol(a.pagina));
        else if (!explicat.at(j))
            out << qMakePair(a.pagina, qint64(a.entrades.size()));
    }
    return out;
}

// Whether a compaction would leave out without a word entries of a tree of the index kind that no
// row of the schema names: the rows of a table without rowid, or an index's, whose row is gone,
// that no index of the file's tables (nor one the program makes that the file lacks) holds.
bool entradesSenseDefinicio(sqlite3 *src, const QByteArray &llegits)
{
    // Most files hold no such tree: told from the bytes already read, without a reading of its own.
    if (!llegits.isEmpty() && !LecturaPerArrel::ambArbresEntradesOrfes(src, llegits))
        return false;
    LecturaPerArrel lectura(src, llegits);
    if (!lectura.handle())
        return false;
    if (lectura.arbresEntradesOrfes().isEmpty())
        return false;
    return !entradesSoltes(src, lectura, src, indexosDelPrograma()).isEmpty();
}

QStringList columnesIndex(sqlite3 *src, const QString &idx, bool key);
QVector<qint64> partsOrfes(LecturaPerArrel &lectura, qint64 arrel, const QStringList &cols, const QStringList &clau, const QStringList &textos,
                           QVector<qint64> *dubtosos = nullptr);
std::map<int, int> fillsPerdutsPerAlcada(const LecturaPerArrel &lectura, qint64 arrel, QSet<int> *senseComptar);
QVector<qint64> fullesDeLArbre(const LecturaPerArrel &lectura, qint64 p);

// The shape of table nom of src without rowid, as partsOrfes reads it: its columns, its key's and
// those of text affinity (as the engine gives a declared type its affinity). False where it has no key.
bool formaSenseRowid(sqlite3 *src, const QString &nom, QStringList *cols, QStringList *clau, QStringList *textos)
{
    const QString pk = indexClauPrimaria(src, nom);
    *clau = pk.isEmpty() ? QStringList() : columnesIndex(src, pk, true);
    if (clau->isEmpty())
        return false;
    Statement c(src, QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(?1)"), nom);
    while (c.stmt && sqlite3_step(c.stmt) == SQLITE_ROW) {
        const QString tipusCol = text(c.stmt, 1);
        *cols << text(c.stmt, 0);
        if (!tipusCol.contains(QLatin1String("INT"))
            && (tipusCol.contains(QLatin1String("CHAR")) || tipusCol.contains(QLatin1String("CLOB")) || tipusCol.contains(QLatin1String("TEXT"))))
            *textos << text(c.stmt, 0);
    }
    return true;
}

// The tables without rowid of src whose root page no longer reads as a tree's (its depth, and the
// pointers it held, unknown) under which the tree of the index kind at page p may hang (partsOrfes),
// by name: such a tree left by their repair may be theirs as well as a table's whose definition is
// gone.
QStringList senseRowidSenseArrelDeForma(sqlite3 *src, LecturaPerArrel &lectura, qint64 p)
{
    QStringList out;
    Statement q(src, QStringLiteral("SELECT name, sql, rootpage FROM sqlite_master WHERE type = 'table' AND rootpage > 1 ORDER BY name"));
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
        const QString nom = text(q.stmt, 0);
        const int tipus = lectura.tipusPagina(sqlite3_column_int64(q.stmt, 2));
        if (tipus == 0x02 || tipus == 0x0a || !senseRowid(src, nom, text(q.stmt, 1)))
            continue;
        QStringList cols, clau, textos;
        if (!formaSenseRowid(src, nom, &cols, &clau, &textos))
            continue;
        // (Not where another tree of the index kind cannot be read whole: the tree may be its.)
        bool altres = false;
        Statement a(src, QStringLiteral("SELECT name, sql, type = 'index', rootpage FROM sqlite_master WHERE type IN ('table', 'index') "
                                        "AND rootpage > 1 AND rootpage <> ?1"));
        if (a.stmt)
            sqlite3_bind_int64(a.stmt, 1, sqlite3_column_int64(q.stmt, 2));
        while (a.stmt && sqlite3_step(a.stmt) == SQLITE_ROW && !altres) {
            if (!sqlite3_column_int(a.stmt, 2) && !senseRowid(src, text(a.stmt, 0), text(a.stmt, 1)))
                continue;
            int valors = 0;
            QSet<QByteArray> entrades;
            altres = !lectura.entrades(sqlite3_column_int64(a.stmt, 3), &valors, &entrades);
        }
        if (!altres && partsOrfes(lectura, sqlite3_column_int64(q.stmt, 2), cols, clau, textos).contains(p))
            out << nom;
    }
    return out;
}

// The tables without rowid of src whose root still reads as an inner page while its pages no
// longer name some children as deep as the tree of the index kind at page p, a leaf of which reads
// whole as that table's rows, by name: that tree may be one of the children they lost (where more
// such trees are left than the pointers lost, partsOrfes takes none, and nothing tells whose each
// is). Where there is one, so are the tables of that shape whose root reads as no page of a tree
// (its depth unknown, any such tree may hang under it). Not a table that lost no row, as taules
// (what the copy told so far) counts it: its indexes vouch for every row it held.
QStringList senseRowidAmbFillsPerdutsDeForma(sqlite3 *src, LecturaPerArrel &lectura, qint64 p, const QVector<TaulaRecuperada> &taules)
{
    QStringList perPunters, senseArrel;
    const int alcada = lectura.alcada(p);
    if (alcada <= 0)
        return perPunters;
    const QVector<qint64> fulles = fullesDeLArbre(lectura, p);
    Statement q(src, QStringLiteral("SELECT name, sql, rootpage FROM sqlite_master WHERE type = 'table' AND rootpage > 1 ORDER BY name"));
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
        const QString nom = text(q.stmt, 0);
        const qint64 arrel = sqlite3_column_int64(q.stmt, 2);
        if (arrel == p || !senseRowid(src, nom, text(q.stmt, 1)))
            continue;
        const auto u = std::find_if(taules.cbegin(), taules.cend(), [&](const TaulaRecuperada &t) { return t.taula == nom; });
        if (u == taules.cend() || (u->total >= 0 && u->recuperades >= u->total))
            continue;
        const int tipus = lectura.tipusPagina(arrel);
        bool perduts = false;
        if (tipus == 0x02) {
            QSet<int> senseComptar;
            const std::map<int, int> n = fillsPerdutsPerAlcada(lectura, arrel, &senseComptar);
            perduts = (n.count(alcada) && n.at(alcada) > 0) || senseComptar.contains(alcada);
            if (!perduts)
                continue;
        } else if (tipus == 0x0a) {
            continue;
        }
        QStringList cols, clau, textos;
        if (formaSenseRowid(src, nom, &cols, &clau, &textos)
            && std::any_of(fulles.cbegin(), fulles.cend(), [&](qint64 f) { return lectura.senseRowidDeForma(f, cols, clau, textos); }))
            (perduts ? perPunters : senseArrel) << nom;
    }
    return perPunters.isEmpty() ? perPunters : perPunters + senseArrel;
}

// Of the n rows of the tree at page p of src (read by lectura) that the tables noms of the copy d
// (without rowid) took as their own on their shape alone, those d holds in none of them: each key is
// one row of a table, so a row under a key it already held from another page was left out. n where
// the tree or a table cannot be read whole.
qint64 noPresesDeLArbre(LecturaPerArrel &lectura, sqlite3 *d, const QStringList &noms, qint64 p, qint64 n)
{
    int valors = 0;
    QSet<QByteArray> files;
    if (!d || !lectura.entrades(p, &valors, &files) || valors <= 0)
        return n;
    for (const QString &nom : noms) {
        // The columns as the tree holds them: the key's, then the rest.
        QStringList cols;
        {
            Statement q(d, QStringLiteral("SELECT name FROM pragma_index_xinfo((SELECT name FROM pragma_index_list(?1) WHERE origin = 'pk')) "
                                          "WHERE cid >= 0 ORDER BY seqno"),
                        nom);
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                cols << citar(text(q.stmt, 0));
        }
        if (cols.size() != valors)
            return n;
        Statement q(d, QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QLatin1Char(',')), citar(nom)));
        int rc = SQLITE_ERROR;
        while (q.stmt && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW)
            files.remove(filaComparable(q.stmt, 0, valors));
        if (rc != SQLITE_DONE)
            return n;
    }
    return files.size();
}

// The trees of the index kind no row of the damaged file's schema names whose entries the
// completed copy does not hold, told in *taules by their page. A tree a table took as its own on
// its shape alone is told with the rows the copy did not take of it only.
void dirEntradesSoltes(sqlite3 *src, const QString &copy, QVector<TaulaRecuperada> *taules)
{
    LecturaPerArrel lectura(src);
    if (!lectura.handle() || lectura.arbresEntradesOrfes().isEmpty())
        return;
    sqlite3 *d = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(copy).constData(), &d, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(d, sqlite3_close_v2);
    if (opened == SQLITE_OK) {
        store::registerJetFunctions(d);
        store::temporalsEnMemoria(d);
    }
    // The depths of the trees told here whose definition is gone (no table fits them).
    std::map<int, int> perAlcada;
    for (auto [pagina, entrades] : entradesSoltes(src, lectura, opened == SQLITE_OK ? d : nullptr, indexosDelPrograma())) {
        QStringList preses;
        for (const TaulaRecuperada &u : std::as_const(*taules))
            if (u.fullesPerForma.contains(pagina))
                preses << u.taula;
        if (!preses.isEmpty())
            entrades = noPresesDeLArbre(lectura, opened == SQLITE_OK ? d : nullptr, preses, pagina, entrades);
        if (entrades == 0)
            continue;
        TaulaRecuperada t;
        t.taula = QStringLiteral("#%1").arg(pagina);
        t.total = entrades;
        // A table without rowid whose root was wiped, that the tree fits, may have lost it: nothing
        // tells whether it is that table's or one's whose definition is gone.
        t.confosaAmb = senseRowidSenseArrelDeForma(src, lectura, pagina);
        // Nor whether it is one of the children a table of its shape whose root lost some at its
        // depth no longer names.
        for (const QString &u : senseRowidAmbFillsPerdutsDeForma(src, lectura, pagina, *taules))
            if (!t.confosaAmb.contains(u))
                t.confosaAmb << u;
        t.entrades = t.confosaAmb.isEmpty();
        if (t.entrades)
            ++perAlcada[lectura.alcada(pagina)];
        // (What such a table held cannot be told then: its indexes may lack the entries of those rows.)
        for (TaulaRecuperada &u : *taules)
            if (t.confosaAmb.contains(u.taula)) {
                u.total = -1;
                u.totalDubtos = true;
            }
        *taules << t;
    }
    // The pages no tree, list or row names any longer that read as no page of a tree, where trees
    // of the index kind are left that hung under a page lost: two or more of one depth told here
    // (an inner page names two children at least; one alone is a whole tree), or those a table
    // whose root reads as no page of a tree took on their shape alone. Such a page may have been
    // the one above them, and the rows of a table without rowid (or an index's entries) it held
    // between them are lost with it, uncounted: a table's whose definition is gone, or that
    // table's (its root, or a page under it, may be that page).
    QStringList sensArrel;
    for (const TaulaRecuperada &u : std::as_const(*taules))
        if (!u.taula.startsWith(QLatin1Char('#')) && !u.fullesPerForma.isEmpty()) {
            const int tipus = lectura.tipusPagina(arrelDe(src, u.taula, true));
            if (tipus != 0x02 && tipus != 0x05 && tipus != 0x0a && tipus != 0x0d && !sensArrel.contains(u.taula))
                sensArrel << u.taula;
        }
    const bool aplegats = std::any_of(perAlcada.cbegin(), perAlcada.cend(), [](const auto &n) { return n.second >= 2; });
    if (!aplegats && sensArrel.isEmpty())
        return;
    for (const qint64 p : lectura.paginesIllegibles()) {
        TaulaRecuperada t;
        t.taula = QStringLiteral("#%1").arg(p);
        t.paginaIllegible = true;
        t.confosaAmb = sensArrel;
        *taules << t;
    }
}

// How many of the pages no tree, list or row names any longer that read as no page of a tree
// (lectura's) may be pages that held no row lost untold, by what the trees left say (taules: what
// the copy told so far):
// - the inner page above trees of a table's rows (with rowid) that no page leads to any longer: it
//   holds no row, only pointers, and names two children at least, so each depth at which two such
//   trees or more are left, past those the pages of the trees the schema names lost at that depth
//   (a root scrambled in half no longer names some of its children: those trees are its own), stands
//   for one such page;
// - a child the inner pages of a tree the schema names no longer name (their cells scrambled, their
//   count of cells kept) that no tree left stands for: its rows are its table's, whose own line tells
//   what it kept (an index's entries its table gives again). Every tree of its kind and depth no page
//   leads to stands for one of those children, but one that the table's own index refused (its
//   count fitting, the copy does not hold its rows: another table's, told by its page): a deleted
//   table's page lost beside such a tree is its only where the tree lost more children than such
//   trees are left. An inner page whose count of cells cannot be its own lost children uncounted:
//   none is taken from it.
// A page lost beyond that count may be any table's, and every one is told.
qint64 fillsSensePagina(sqlite3 *src, LecturaPerArrel &lectura, const QVector<TaulaRecuperada> &taules)
{
    std::map<int, int> taulaPerNivell, perdutsPerNivell;
    for (const qint64 p : lectura.arbresTaulaOrfes())
        ++taulaPerNivell[lectura.nivells(p)];
    std::map<int, QVector<qint64>> entradesPerAlcada;
    for (const qint64 p : lectura.arbresEntradesOrfes())
        entradesPerAlcada[lectura.alcada(p)] << p;
    qint64 out = 0;
    Statement q(src, QStringLiteral("SELECT name, type = 'table', sql, rootpage FROM sqlite_master WHERE type IN ('table', 'index') AND rootpage > 1"));
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
        const qint64 arrel = sqlite3_column_int64(q.stmt, 3);
        const int tipus = lectura.tipusPagina(arrel);
        if (tipus == 0x05) {
            for (const auto &[n, perduts] : lectura.fillsPerdutsPerNivell(arrel))
                perdutsPerNivell[n] += perduts;
            continue;
        }
        if (tipus != 0x02)
            continue;
        QSet<int> senseComptar;
        const std::map<int, int> perduts = fillsPerdutsPerAlcada(lectura, arrel, &senseComptar);
        // (The trees its count fitted that the table did not take: told by their page, their
        // entries not in the copy.)
        QSet<qint64> refusats;
        const QString nom = text(q.stmt, 0);
        QStringList cols, clau, textos;
        if (sqlite3_column_int(q.stmt, 1) && senseRowid(src, nom, text(q.stmt, 2)) && formaSenseRowid(src, nom, &cols, &clau, &textos))
            for (const qint64 p : partsOrfes(lectura, arrel, cols, clau, textos))
                if (std::any_of(taules.cbegin(), taules.cend(), [&](const TaulaRecuperada &t) {
                        return t.entrades && t.confosaAmb.isEmpty() && t.taula == QStringLiteral("#%1").arg(p);
                    }))
                    refusats.insert(p);
        for (const auto &[a, n] : perduts) {
            const auto orfes = entradesPerAlcada.find(a);
            const qint64 hiSon = orfes == entradesPerAlcada.end()
                                     ? 0
                                     : std::count_if(orfes->second.cbegin(), orfes->second.cend(), [&](qint64 p) { return !refusats.contains(p); });
            out += qMax<qint64>(0, n - hiSon);
        }
    }
    for (const auto &[n, orfes] : taulaPerNivell) {
        const int perduts = perdutsPerNivell.count(n) ? perdutsPerNivell.at(n) : 0;
        out += n > 0 && orfes - perduts >= 2 ? 1 : 0;
    }
    for (const auto &[n, perduts] : perdutsPerNivell)
        out += qMax(0, perduts - (taulaPerNivell.count(n) ? taulaPerNivell.at(n) : 0));
    return out;
}

// How many of the pages no tree, list or row names any longer that read as no page of a tree
// (lectura's) the tables without rowid of the completed copy at copy (none: the compaction's) whose
// root page reads as no page of a tree are shown to have lost, their rows given back by their
// indexes: where every tree of the index kind no page leads to reads whole and is such a table's
// (the copy holds every entry of it), the rows of the copy's table on none of those trees are the
// keys between them, one fewer than the trees (in a tree of the index kind one key lies between two
// leaves next to each other), and the rows of trees found nowhere. More rows than that keys: a tree
// of it, one page at least, is lost, its rows given back (a leaf zeroed under a wiped root).
qint64 perdudesAmbIndex(sqlite3 *src, LecturaPerArrel &lectura, const QString &copy)
{
    const QVector<qint64> orfes = lectura.arbresEntradesOrfes();
    if (copy.isEmpty() || orfes.isEmpty())
        return 0;
    sqlite3 *d = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(copy).constData(), &d, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(d, sqlite3_close_v2);
    if (opened != SQLITE_OK)
        return 0;
    store::registerJetFunctions(d);
    store::temporalsEnMemoria(d);
    qint64 out = 0;
    Statement q(src, QStringLiteral("SELECT name, sql, rootpage FROM sqlite_master WHERE type = 'table' AND rootpage > 1"));
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
        const QString nom = text(q.stmt, 0);
        const int tipus = lectura.tipusPagina(sqlite3_column_int64(q.stmt, 2));
        if (tipus == 0x02 || tipus == 0x0a || !senseRowid(src, nom, text(q.stmt, 1)))
            continue;
        qint64 trobades = 0;
        bool seves = true;
        for (const qint64 p : orfes) {
            int valors = 0;
            QSet<QByteArray> entrades;
            seves = lectura.entrades(p, &valors, &entrades) && !entrades.isEmpty()
                    && noPresesDeLArbre(lectura, d, {nom}, p, entrades.size()) == 0;
            if (!seves)
                break;
            trobades += entrades.size();
        }
        Statement n(d, QStringLiteral("SELECT count(*) FROM %1").arg(citar(nom)));
        if (seves && n.stmt && sqlite3_step(n.stmt) == SQLITE_ROW && sqlite3_column_int64(n.stmt, 0) - trobades > orfes.size() - 1)
            ++out;
    }
    return out;
}

// The pages no tree, list or row names any longer that read as no page of a tree, not told yet
// (dirEntradesSoltes tells them where trees of the index kind are left without a parent), each told
// in *taules by its page: it may have held rows (of a table whose definition is gone, with rowid
// or without, its one page or a page of its tree) or an index's entries, lost with it, uncounted.
// Not where each may be a page that held no row lost untold (fillsSensePagina), or one a table's
// index gave the rows of back (perdudesAmbIndex, of the completed copy at copy): where more pages
// are unreadable than those, which of them held rows cannot be told, and they are told together,
// with how many of them may have held none.
void dirPaginesIllegibles(sqlite3 *src, const QString &copy, QVector<TaulaRecuperada> *taules)
{
    LecturaPerArrel lectura(src);
    if (!lectura.handle())
        return;
    QVector<qint64> pagines = lectura.paginesIllegibles();
    pagines.erase(std::remove_if(pagines.begin(), pagines.end(), [&](qint64 p) {
                      return std::any_of(taules->cbegin(), taules->cend(),
                                         [&](const TaulaRecuperada &t) { return t.paginaIllegible && t.taula == QStringLiteral("#%1").arg(p); });
                  }),
                  pagines.end());
    if (pagines.isEmpty())
        return;
    const qint64 senseFiles = fillsSensePagina(src, lectura, *taules) + perdudesAmbIndex(src, lectura, copy);
    if (pagines.size() <= senseFiles)
        return;
    if (senseFiles > 0) {
        TaulaRecuperada t;
        t.taula = QStringLiteral("#%1").arg(pagines.first());
        t.paginaIllegible = true;
        t.pagines = pagines;
        t.illegiblesSenseFiles = senseFiles;
        *taules << t;
        return;
    }
    for (const qint64 p : std::as_const(pagines)) {
        TaulaRecuperada t;
        t.taula = QStringLiteral("#%1").arg(p);
        t.paginaIllegible = true;
        *taules << t;
    }
}

// The indexes and triggers the program makes (the templates', those of its own tables and the
// notes of texts to clean), lower case: the copy gets them as the program makes them, whatever the
// damaged file held; any other is the file's own.
QSet<QString> objectesPrograma()
{
    QSet<QString> out;
    ambPlantilles([&](store::Database &db) {
        for (const QVariantList &r : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('index', 'trigger')")))
            out.insert(clauNom(r.value(0).toString()));
    });
    for (const DefinicioTaula &t : taulesDelPrograma())
        for (const DefinicioIndex &i : t.indexos)
            out.insert(clauNom(i.nom));
    return out;
}

bool delPrograma(const QSet<QString> &programa, const SchemaEntry &e)
{
    const QString nom = clauNom(e.name);
    // An index under the name of one that tells tables of one shape apart is the program's only as
    // the program defines it.
    if (e.type == QLatin1String("index") && store::nomIndexDeFila(e.name))
        return store::indexDeFilaPropi(e.name, e.sql);
    // So is one under the name of one of its unique indexes (as the open takes it).
    if (e.type == QLatin1String("index") && store::nomIndexUnic(e.name))
        return store::indexUnicPropi(e.name, e.sql);
    return programa.contains(nom) || nom.startsWith(QLatin1String("sqlite_"))
           || (e.type == QLatin1String("trigger") && store::disparadorNotesTextos(e.name));
}

// Which writes on table (or view) taula compile in d: an insert, an update of every column, a
// delete (preparing one compiles the triggers it would fire).
QVector<bool> escripturesCompilen(sqlite3 *d, const QString &taula)
{
    QStringList sets;
    for (const QString &c : columnes(d, taula))
        sets << citar(c) + QStringLiteral(" = ") + citar(c);
    const QString t = citar(taula);
    QVector<bool> out;
    for (const QString &sql : {QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t),
                               QStringLiteral("UPDATE %1 SET %2").arg(t, sets.join(QStringLiteral(", "))),
                               QStringLiteral("DELETE FROM %1").arg(t)})
        out << (!sets.isEmpty() && Statement(d, sql).stmt != nullptr);
    return out;
}

// sql, a definition read from the damaged file, prepared in d when it is one statement that begins
// as the engine keeps a definition of kind tipus ("table", "index", "view" or "trigger"), with
// nothing after it but spaces, semicolons and comments (null otherwise; the caller finalizes it).
sqlite3_stmt *definicioSola(sqlite3 *d, const QString &sql, const QString &tipus)
{
    const QString net = sql.simplified();
    const QStringList inicis = tipus == QLatin1String("index")
                                   ? QStringList{QStringLiteral("CREATE INDEX "), QStringLiteral("CREATE UNIQUE INDEX ")}
                                   : QStringList{QStringLiteral("CREATE ") + tipus.toUpper() + QLatin1Char(' ')};
    if (std::none_of(inicis.cbegin(), inicis.cend(), [&](const QString &i) { return net.startsWith(i, Qt::CaseInsensitive); }))
        return nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const char *const fi = utf8.constData() + utf8.size();
    sqlite3_stmt *st = nullptr;
    const char *resta = nullptr;
    if (sqlite3_prepare_v2(d, utf8.constData(), int(utf8.size()), &st, &resta) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return nullptr;
    }
    while (resta && resta < fi) {
        sqlite3_stmt *altra = nullptr;
        const char *seguent = nullptr;
        const int rc = sqlite3_prepare_v2(d, resta, int(fi - resta), &altra, &seguent);
        sqlite3_finalize(altra);
        if (rc != SQLITE_OK || altra) {
            sqlite3_finalize(st);
            return nullptr;
        }
        if (!seguent || seguent <= resta)
            break;
        resta = seguent;
    }
    return st;
}

// Makes in d the object of kind tipus ("table", "index", "view" or "trigger") named nom (an
// index's or trigger's on taula) by sql, a definition read from the damaged file: only when sql is
// such a definition alone (definicioSola), and it makes that object, which d did not hold, and no
// other; a view must read, and every write on a
// trigger's table that compiled must still compile. Otherwise nothing of it is left in d.
bool crearDefinicio(sqlite3 *d, const QString &sql, const QString &tipus, const QString &nom, const QString &taula)
{
    // How many rows of the schema name it, and how many name others (a table's own indexes, and
    // the engine's counter of keys, left out).
    const auto comptarEsquema = [&](bool seu) {
        Statement q(d, seu ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?1 COLLATE NOCASE")
                           : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name <> ?1 COLLATE NOCASE AND name <> 'sqlite_sequence' "
                                            "AND NOT (type = 'index' AND sql IS NULL AND tbl_name = ?1 COLLATE NOCASE)"), nom);
        return q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW ? sqlite3_column_int64(q.stmt, 0) : qint64(-1);
    };
    const qint64 altres = comptarEsquema(false);
    if (comptarEsquema(true) != 0 || altres < 0)
        return false;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> creacio(definicioSola(d, sql, tipus), sqlite3_finalize);
    sqlite3_stmt *st = creacio.get();
    if (!st)
        return false;
    const bool disparador = tipus == QLatin1String("trigger");
    const QVector<bool> abans = disparador ? escripturesCompilen(d, taula) : QVector<bool>();
    if (!exec(d, QStringLiteral("SAVEPOINT torvel_definicio")))
        return false;
    bool ok = escritAlaCopia(d, sqlite3_step(st));
    sqlite3_reset(st);
    if (ok) {
        Statement q(d, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE "
                                      "AND tbl_name = ?3 COLLATE NOCASE"));
        const QByteArray t = tipus.toUtf8(), n = nom.toUtf8(), tb = taula.toUtf8();
        sqlite3_bind_text(q.stmt, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(q.stmt, 2, n.constData(), n.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(q.stmt, 3, tb.constData(), tb.size(), SQLITE_TRANSIENT);
        ok = q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && sqlite3_column_int(q.stmt, 0) == 1;
    }
    // Nothing else was made.
    ok = ok && comptarEsquema(false) == altres;
    if (ok && tipus == QLatin1String("view"))
        ok = Statement(d, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(citar(nom))).stmt != nullptr;
    if (ok && disparador) {
        const QVector<bool> despres = escripturesCompilen(d, taula);
        for (int i = 0; i < abans.size(); ++i)
            ok = ok && (!abans.at(i) || despres.value(i));
    }
    if (!ok)
        exec(d, QStringLiteral("ROLLBACK TO torvel_definicio"));
    exec(d, QStringLiteral("RELEASE torvel_definicio"));
    return ok;
}

// The columns of index idx of src as its entries hold them (key: only those the index sorts by;
// otherwise the table's primary key after them too). Empty when an entry holds an expression.
QStringList columnesIndex(sqlite3 *src, const QString &idx, bool key)
{
    Statement q(src, QStringLiteral("SELECT cid, name FROM pragma_index_xinfo(?1) WHERE %1 ORDER BY seqno")
                         .arg(key ? QStringLiteral("key = 1") : QStringLiteral("cid <> -1")), idx);
    if (!q.stmt)
        return {};
    QStringList out;
    while (sqlite3_step(q.stmt) == SQLITE_ROW) {
        if (sqlite3_column_int(q.stmt, 0) < 0)
            return {};
        out << text(q.stmt, 1);
    }
    return out;
}

// The leaves of the tree of the index kind at page p that its inner pages still name (p itself
// where it is a leaf), walked by hand: a damaged page on the way leads to none of those under it.
QVector<qint64> fullesDeLArbre(const LecturaPerArrel &lectura, qint64 p)
{
    QVector<qint64> out, pendents{p};
    QSet<qint64> vistes;
    while (!pendents.isEmpty()) {
        const qint64 q = pendents.takeLast();
        if (vistes.contains(q))
            continue;
        vistes.insert(q);
        QVector<qint64> fills;
        const int tipus = lectura.tipusPagina(q, &fills);
        if (tipus == 0x0a)
            out << q;
        else if (tipus == 0x02)
            pendents += fills;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The trees of the index kind no page names that may be parts of the tree of a table without rowid
// at page arrel whose root or an inner page is damaged, each with a leaf that reads whole as that
// table's rows (cols, its key clau, textos of text affinity). The children of an inner page all
// hang one page less deep than it: under a root that reads as an inner page, trees of each depth
// no more than the children the inner pages of the tree one page deeper no longer name (more:
// which are its own cannot be told), or any of a depth under a page of the tree that reads as no
// inner page (how many hung there unknown); under a root no longer of a tree (its depth unknown),
// trees of a depth two or more of them share (an inner page names two children at least), where
// no other depth is so shared. Nothing hangs under a leaf. A tree alone at its depth is another's
// whose schema row is gone (a table's of this shape, or an index's): its page tells it.
// *dubtosos (where given): the trees taken that nothing but their shape and their count tells as
// its own where a page no tree names any longer reads as none (a child the tree lost may be that
// page, and a table's of its shape whose row is gone may stand in its count), or that hang under
// a page of it that reads as no inner page.
// The children the inner pages of the tree of the index kind at page arrel no longer name, by the
// depth they hung at (1: leaves); *senseComptar: the depths under a page of it that reads as no
// inner page (how many hung there unknown). None where arrel reads as no inner page.
std::map<int, int> fillsPerdutsPerAlcada(const LecturaPerArrel &lectura, qint64 arrel, QSet<int> *senseComptar)
{
    std::map<int, int> perduts;
    const int alcada = lectura.tipusPagina(arrel) == 0x02 ? lectura.alcada(arrel) : 0;
    if (alcada <= 0)
        return perduts;
    QVector<std::pair<qint64, int>> pendents{{arrel, alcada}};
    QSet<qint64> vistes;
    while (!pendents.isEmpty()) {
        const auto [q, a] = pendents.takeLast();
        if (vistes.contains(q) || a < 1)
            continue;
        vistes.insert(q);
        QVector<qint64> sota;
        const int t = lectura.tipusPagina(q, &sota);
        if (t == 0x02) {
            perduts[a - 1] += qMax(0, lectura.punters(q) - int(sota.size()));
            for (const qint64 f : std::as_const(sota))
                pendents.append({f, a - 1});
        } else if (t != 0x0a && a > 1) {
            senseComptar->insert(a - 1);
        }
    }
    return perduts;
}

QVector<qint64> partsOrfes(LecturaPerArrel &lectura, qint64 arrel, const QStringList &cols, const QStringList &clau, const QStringList &textos,
                           QVector<qint64> *dubtosos)
{
    QVector<qint64> fills;
    const int tipus = lectura.tipusPagina(arrel, &fills);
    if (tipus == 0x0a)
        return {};
    const int alcada = tipus == 0x02 ? lectura.alcada(arrel) : 0;
    QSet<int> senseComptar;
    const std::map<int, int> perduts = fillsPerdutsPerAlcada(lectura, arrel, &senseComptar);
    const bool illegibles = !lectura.paginesIllegibles().isEmpty();
    QVector<std::pair<qint64, int>> deForma;
    std::map<int, int> perAlcada;
    for (const qint64 p : lectura.arbresEntradesOrfes()) {
        const int a = p == arrel ? 0 : lectura.alcada(p);
        const QVector<qint64> fulles = a > 0 ? fullesDeLArbre(lectura, p) : QVector<qint64>();
        if (std::none_of(fulles.cbegin(), fulles.cend(), [&](qint64 f) { return lectura.senseRowidDeForma(f, cols, clau, textos); }))
            continue;
        deForma.append({p, a});
        ++perAlcada[a];
    }
    // (Two depths that two trees or more share: which lay under the lost root cannot be told.)
    const auto aplegades = std::count_if(perAlcada.cbegin(), perAlcada.cend(), [](const auto &n) { return n.second >= 2; });
    QVector<qint64> out;
    for (const auto &[p, a] : std::as_const(deForma)) {
        if (alcada == 0) {
            if (aplegades == 1 && perAlcada.at(a) >= 2)
                out << p;
            continue;
        }
        const int lloc = perduts.count(a) ? perduts.at(a) : 0;
        if (a < 1 || a >= alcada || (!senseComptar.contains(a) && (lloc == 0 || perAlcada.at(a) > lloc)))
            continue;
        out << p;
        if (dubtosos && (senseComptar.contains(a) || illegibles))
            *dubtosos << p;
    }
    return out;
}

// The entries of each index of table nom of src (one without rowid) read whole, by its columns
// (its own, then the key's, each named as a column of the table), as filaComparable gives them.
QVector<std::pair<QStringList, QSet<QByteArray>>> entradesIndexosSenseRowid(sqlite3 *src, const QString &nom)
{
    QVector<std::pair<QStringList, QSet<QByteArray>>> indexos;
    Statement q(src, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE origin <> 'pk' AND partial = 0 ORDER BY name"), nom);
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
        const QString idx = text(q.stmt, 0);
        QStringList te;
        for (const QString &c : columnesIndex(src, idx, false))
            te << citar(c);
        if (te.isEmpty())
            continue;
        const QString select = QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3").arg(te.join(QLatin1Char(',')), citar(nom), citar(idx));
        bool cobert = false;
        {
            Statement plan(src, QStringLiteral("EXPLAIN QUERY PLAN ") + select);
            while (plan.stmt && sqlite3_step(plan.stmt) == SQLITE_ROW)
                cobert = cobert || text(plan.stmt, 3).contains(QLatin1String(" USING COVERING INDEX "));
        }
        Statement read(src, select);
        if (!cobert || !read.stmt)
            continue;
        QSet<QByteArray> entrades;
        int rc;
        while ((rc = sqlite3_step(read.stmt)) == SQLITE_ROW)
            entrades.insert(filaComparable(read.stmt, 0, int(te.size())));
        if (rc == SQLITE_DONE)
            indexos.append({te, entrades});
    }
    return indexos;
}

// The rows of table nom of src (one without rowid, read by lectura) that the leaves of its own tree
// still give where that tree cannot be read in order (its root or an inner page damaged stops the
// read, whatever lies past it): each leaf its pages still name, and each leaf of its shape of the
// trees no page names that may hang under its damaged pages (partsOrfes), read alone as its rows.
// A tree no page names may be another's whose root is damaged too (an index's, or another table's
// without rowid, that its shape may fit): none is taken then. The tree its schema row names may be
// another table's (their rows naming each other's trees): its leaves are not taken where an index
// of the table, read whole, holds an entry of none of their rows; nor is a leaf no page names that
// holds a row such an index has no entry of. The rows its inner pages hold past a damaged page are
// read from the tree's far end. Each row is written by write (an INSERT of the columns cols into
// d's table nom), but one under a key the copy already holds; *escrites counts them. Where its root
// no longer reads as a tree's and no index of it tells its rows, the leaves no page names are
// taken on their shape alone: a table's of its shape whose schema row is gone may have left one
// as deep as them, and which are its own cannot be told. So are those its inner pages' lost
// pointers count where a damaged page no tree names may be one the tree lost (the count then
// holds another's), or that hang under a page of it that reads as no inner page; with an index of
// it, each such leaf is its own only where the index holds its rows. Those are given in *perForma,
// and *deForma counts the rows written from them (of *escrites).
void fullesSenseRowid(sqlite3 *src, LecturaPerArrel &lectura, const QString &nom, const QStringList &cols, sqlite3_stmt *write, qint64 *escrites,
                      QVector<qint64> *perForma, qint64 *deForma)
{
    const qint64 arrel = arrelDe(src, nom, true);
    if (!lectura.handle() || arrel <= 1)
        return;
    const QString pk = indexClauPrimaria(src, nom);
    const QStringList clau = pk.isEmpty() ? QStringList() : columnesIndex(src, pk, true);
    if (clau.isEmpty())
        return;
    // The columns of text affinity, as the engine gives a declared type its affinity.
    QStringList textos;
    {
        Statement q(src, QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(?1)"), nom);
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
            const QString tipus = text(q.stmt, 1);
            if (!tipus.contains(QLatin1String("INT"))
                && (tipus.contains(QLatin1String("CHAR")) || tipus.contains(QLatin1String("CLOB")) || tipus.contains(QLatin1String("TEXT"))))
                textos << text(q.stmt, 0);
        }
    }
    QVector<qint64> fulles = fullesDeLArbre(lectura, arrel);
    bool altres = false;
    {
        Statement q(src, QStringLiteral("SELECT name, sql, type = 'index', rootpage FROM sqlite_master WHERE type IN ('table', 'index') "
                                        "AND rootpage > 1 AND rootpage <> ?1"));
        if (q.stmt)
            sqlite3_bind_int64(q.stmt, 1, arrel);
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && !altres) {
            if (!sqlite3_column_int(q.stmt, 2) && !senseRowid(src, text(q.stmt, 0), text(q.stmt, 1)))
                continue;
            int valors = 0;
            QSet<QByteArray> entrades;
            altres = !lectura.entrades(sqlite3_column_int64(q.stmt, 3), &valors, &entrades);
        }
    }
    // (The leaves of the trees taken on their shape and their count alone, where those cannot tell
    // them: each is its own only where its index, if it has one, holds its rows.)
    QVector<qint64> dubtosos, interiors;
    QSet<qint64> perComptar;
    if (!altres)
        for (const qint64 p : partsOrfes(lectura, arrel, cols, clau, textos, &dubtosos)) {
            if (lectura.tipusPagina(p) == 0x02)
                interiors << p;
            for (const qint64 f : fullesDeLArbre(lectura, p)) {
                if (!fulles.contains(f))
                    fulles << f;
                if (dubtosos.contains(p))
                    perComptar.insert(f);
            }
        }
    // (The inner pages below its root its own tree still names: a read in order that stopped at a
    // damaged page, and the read from its far end, pass over the rows some of them hold.)
    {
        QVector<qint64> pendents;
        if (lectura.tipusPagina(arrel, &pendents) != 0x02)
            pendents.clear();
        QSet<qint64> vistes{arrel};
        while (!pendents.isEmpty()) {
            const qint64 q = pendents.takeLast();
            if (vistes.contains(q))
                continue;
            vistes.insert(q);
            QVector<qint64> sota;
            if (lectura.tipusPagina(q, &sota) == 0x02) {
                interiors << q;
                pendents += sota;
            }
        }
    }
    QStringList names;
    for (const QString &c : cols)
        names << citar(c);
    const QVector<std::pair<QStringList, QSet<QByteArray>>> indexos = entradesIndexosSenseRowid(src, nom);
    QStringList llegides = names;
    for (const auto &[te, entrades] : std::as_const(indexos))
        llegides << te;
    const QString select = QStringLiteral("SELECT %1 FROM %2").arg(llegides.join(QLatin1Char(',')), citar(LecturaPerArrel::fullaSenseRowid()));
    const QVector<qint64> nomenades = fullesDeLArbre(lectura, arrel);
    // The leaves the tree its schema row names still leads to are that tree's, one and all: the
    // table's own where each index, read whole, holds an entry of some row of them (an index that
    // lost entries still holds those of the rest), another's where one holds none.
    // A root that still reads as an inner page tells by the pointers it lost how many trees hang
    // under it that no page names (partsOrfes takes no more): those are the tree's as much as the
    // leaves it still names, and an index that lost the entries of every row of the leaves it names
    // still holds some of theirs.
    const bool perPunters = lectura.tipusPagina(arrel) == 0x02;
    bool propies = !indexos.isEmpty();
    {
        QVector<bool> alguna(indexos.size(), false);
        for (const qint64 p : perPunters ? fulles : nomenades) {
            if (!lectura.senseRowidDeForma(p, cols, clau, textos))
                continue;
            Statement read(lectura.handle(), select);
            while (read.stmt && sqlite3_step(read.stmt) == SQLITE_ROW) {
                int desde = int(cols.size());
                for (qsizetype i = 0; i < indexos.size(); ++i) {
                    alguna[i] = alguna.at(i) || indexos.at(i).second.contains(filaComparable(read.stmt, desde, int(indexos.at(i).first.size())));
                    desde += int(indexos.at(i).first.size());
                }
            }
        }
        propies = propies && !alguna.contains(false);
    }
    // Its inner pages hold rows too, each between the leaves it leads to: those past the damaged
    // page no leaf gives, and the read in order never reached. Read from the tree's far end,
    // backwards, down to the damaged page (the tree its row names taken as the leaves are).
    if (indexos.isEmpty() || propies) {
        QStringList inversa;
        {
            Statement q(src, QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno"), pk);
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                inversa << citar(text(q.stmt, 0)) + (sqlite3_column_int(q.stmt, 1) ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        }
        if (inversa.size() == clau.size()) {
            Statement read(src, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(names.join(QLatin1Char(',')), arbrePropi(src, nom), inversa.join(QLatin1Char(','))));
            while (read.stmt && sqlite3_step(read.stmt) == SQLITE_ROW) {
                for (int i = 0; i < cols.size(); ++i)
                    sqlite3_bind_value(write, i + 1, sqlite3_column_value(read.stmt, i));
                if (escriure(write))
                    ++*escrites;
            }
        }
    }
    // (The leaves taken as the table's.)
    QSet<qint64> preses;
    for (const qint64 p : std::as_const(fulles)) {
        if (!lectura.senseRowidDeForma(p, cols, clau, textos))
            continue;
        bool seves = true;
        if (!(propies && ((perPunters && !perComptar.contains(p)) || nomenades.contains(p)))) {
            Statement read(lectura.handle(), select);
            while (seves && read.stmt && sqlite3_step(read.stmt) == SQLITE_ROW) {
                int desde = int(cols.size());
                for (const auto &[te, entrades] : std::as_const(indexos)) {
                    seves = seves && entrades.contains(filaComparable(read.stmt, desde, int(te.size())));
                    desde += int(te.size());
                }
            }
            seves = seves && read.stmt;
        }
        if (!seves)
            continue;
        preses.insert(p);
        // (Under a root that still reads as an inner page, no more trees are taken than the
        // pointers its pages lost: those tell them but where a damaged page may be one of them.)
        const bool perLaForma = (!perPunters || perComptar.contains(p)) && indexos.isEmpty() && !nomenades.contains(p);
        // (A leaf that gave no row, each under a key the copy held already, was not taken.)
        qint64 deLaFulla = 0;
        Statement read(lectura.handle(), select);
        while (read.stmt && sqlite3_step(read.stmt) == SQLITE_ROW) {
            for (int i = 0; i < cols.size(); ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(read.stmt, i));
            if (escriure(write))
                ++deLaFulla;
        }
        *escrites += deLaFulla;
        *deForma += perLaForma ? deLaFulla : 0;
        if (deLaFulla > 0 && perLaForma)
            *perForma << p;
    }
    // A tree below its root (one its pages name, or one no page names) whose every leaf was taken
    // holds rows on its inner pages too, each between the leaves it leads to: read whole, they are
    // the table's as its leaves are (checked against its indexes where its leaves were), and it is
    // named as they were.
    for (const qint64 p : std::as_const(interiors)) {
        const QVector<qint64> sota = fullesDeLArbre(lectura, p);
        if (sota.isEmpty() || !std::all_of(sota.cbegin(), sota.cend(), [&](qint64 f) { return preses.contains(f); })
            || !lectura.senseRowidDeForma(p, cols, clau, textos))
            continue;
        const bool comprovar = std::any_of(sota.cbegin(), sota.cend(), [&](qint64 f) {
            return !(propies && ((perPunters && !perComptar.contains(f)) || nomenades.contains(f)));
        });
        qint64 delArbre = 0;
        Statement read(lectura.handle(), select);
        while (read.stmt && sqlite3_step(read.stmt) == SQLITE_ROW) {
            bool seva = true;
            int desde = int(cols.size());
            for (const auto &[te, entrades] : std::as_const(indexos)) {
                seva = seva && (!comprovar || entrades.contains(filaComparable(read.stmt, desde, int(te.size()))));
                desde += int(te.size());
            }
            if (!seva)
                continue;
            for (int i = 0; i < cols.size(); ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(read.stmt, i));
            if (escriure(write))
                ++delArbre;
        }
        *escrites += delArbre;
        if (delArbre > 0 && std::any_of(sota.cbegin(), sota.cend(), [&](qint64 f) { return perForma->contains(f); })) {
            *perForma << p;
            *deForma += delArbre;
        }
    }
}

// The rows of table nom of src (one without rowid) its own tree could not give: those of its
// indexes whose entries hold every column of it (a row under a key the copy already holds keeps
// the values its own tree gave). Each is written by write (an INSERT of the columns cols into d's
// table nom); *escrites is what d holds of the table. Returns what the table held, as the first
// index read whole that holds an entry of every row in d counts it (-1 where none can).
qint64 completarSenseRowid(sqlite3 *src, sqlite3 *d, const QString &nom, const QStringList &cols, sqlite3_stmt *write, qint64 *escrites)
{
    QStringList names;
    for (const QString &c : cols)
        names << citar(c);
    const QString pk = indexClauPrimaria(src, nom);
    const QStringList clau = pk.isEmpty() ? QStringList() : columnesIndex(src, pk, true);
    if (clau.isEmpty())
        return -1;
    // The rows in d under an index entry's key: looked up in d's table, whose key compares as the
    // file's does.
    QStringList on;
    for (const QString &c : clau)
        on << citar(c) + QStringLiteral(" IS ?");
    Statement enCopia(d, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(citar(nom), on.join(QStringLiteral(" AND "))));
    if (!enCopia.stmt)
        return -1;
    QStringList indexos;
    {
        Statement q(src, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE origin <> 'pk' AND partial = 0 ORDER BY name"), nom);
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
            indexos << text(q.stmt, 0);
    }
    qint64 total = -1;
    for (const QString &idx : indexos) {
        const QStringList te = columnesIndex(src, idx, false);
        if (te.isEmpty())
            continue;
        const bool cobreix = std::all_of(cols.cbegin(), cols.cend(), [&](const QString &c) {
            return std::any_of(te.cbegin(), te.cend(), [&](const QString &e) { return e.compare(c, Qt::CaseInsensitive) == 0; });
        });
        // The key's columns first, then (from an index that holds them all) the rest.
        QStringList llegides;
        for (const QString &c : clau)
            llegides << citar(c);
        if (cobreix)
            llegides << names;
        const QString select = QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3").arg(llegides.join(QLatin1Char(',')), citar(nom), citar(idx));
        {
            Statement plan(src, QStringLiteral("EXPLAIN QUERY PLAN ") + select);
            bool cobert = false;
            while (plan.stmt && sqlite3_step(plan.stmt) == SQLITE_ROW)
                cobert = cobert || text(plan.stmt, 3).contains(QLatin1String(" USING COVERING INDEX "));
            if (!cobert)
                continue;
        }
        Statement read(src, select);
        if (!read.stmt)
            continue;
        const qint64 abans = *escrites;
        qint64 entrades = 0, teniem = 0;
        int rc;
        while ((rc = sqlite3_step(read.stmt)) == SQLITE_ROW) {
            ++entrades;
            sqlite3_reset(enCopia.stmt);
            for (int i = 0; i < clau.size(); ++i)
                sqlite3_bind_value(enCopia.stmt, i + 1, sqlite3_column_value(read.stmt, i));
            const bool hiEs = sqlite3_step(enCopia.stmt) == SQLITE_ROW;
            sqlite3_reset(enCopia.stmt);
            if (hiEs) {
                ++teniem;
                continue;
            }
            if (!cobreix)
                continue;
            for (int i = 0; i < cols.size(); ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(read.stmt, int(clau.size()) + i));
            if (escriure(write))
                ++*escrites;
        }
        if (rc == SQLITE_DONE && teniem == abans && total < 0)
            total = entrades;
    }
    return total;
}

// Copies into d's table nom every row of the damaged file's table nom that can still be read, by
// its columns cols: by rowid, each row read twice, or in order for a table without rowid. Says
// what it recovered of what the table held.
// The rows of table nom that lie where its tree could not be read (buits), taken from the leaves
// its tree's pointers still lead to that read whole by themselves: scrambled cells of its root,
// their keys past those of the cells after them, send the engine's search by rowid astray from
// those leaves, whose rows are still there. A row is taken where the table's whole indexes hold its
// rowid (indexats), so that no leaf of another table a damaged pointer leads to gives its rows;
// each leaf is read alone, as a tree of one page. Returns the rows written (write: an INSERT with
// the rowid and every column of nom).
qint64 fullesDelsBuits(sqlite3 *src, LecturaPerArrel &lectura, const QString &nom, sqlite3_stmt *write, const Buits &buits,
                       const QSet<qint64> &indexats)
{
    if (buits.isEmpty() || indexats.isEmpty() || !lectura.handle())
        return 0;
    const qint64 arrel = arrelDe(src, nom, true);
    const QVector<DefinicioTaula> seves = definicionsDe(src);
    const auto def = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return u.nom == nom; });
    if (arrel <= 1 || def == seves.cend())
        return 0;
    const auto enBuit = [&](qint64 r) {
        return std::any_of(buits.cbegin(), buits.cend(), [r](const QPair<qint64, qint64> &b) { return r > b.first && r < b.second; });
    };
    // The leaves to read, in the order of their pages (iterated sorted: the order rows are written in).
    const QHash<qint64, qint64> perFulla = lectura.fullesSenceres(arrel);
    QMap<qint64, bool> fulles;
    for (auto it = perFulla.cbegin(); it != perFulla.cend(); ++it)
        if (it.value() > 1 && indexats.contains(it.key()) && enBuit(it.key()))
            fulles.insert(it.value(), true);
    if (fulles.isEmpty())
        return 0;
    DefinicioTaula fulla = *def;
    // (Under the name any tree is read by over a page of its own.)
    fulla.nom = QStringLiteral("torvel$arbre");
    const QString rowid = aliesRowid(fulla.columnes);
    if (rowid.isEmpty())
        return 0;
    QStringList names;
    for (const QString &c : std::as_const(fulla.columnes))
        names << citar(c);
    qint64 out = 0;
    for (auto p = fulles.cbegin(); p != fulles.cend(); ++p) {
        if (!lectura.definir(fulla, p.key()))
            continue;
        Statement q(lectura.handle(), QStringLiteral("SELECT %1,%2 FROM %3 WHERE %4")
                                          .arg(rowid, names.join(QLatin1Char(',')), citar(fulla.nom), LecturaPerArrel::condicio(fulla)));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
            const qint64 r = sqlite3_column_int64(q.stmt, 0);
            if (perFulla.value(r) != p.key() || !indexats.contains(r) || !enBuit(r))
                continue;
            for (int i = 0; i < sqlite3_column_count(q.stmt); ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(q.stmt, i));
            out += escriure(write) ? 1 : 0;
        }
    }
    return out;
}

TaulaRecuperada copiarFiles(sqlite3 *src, sqlite3 *d, LecturaPerArrel &lectura, const QString &nom, const QStringList &cols, bool senseRowid,
                            QHash<QString, Buits> &buits)
{
    TaulaRecuperada t;
    t.taula = nom;
    QStringList names, marks;
    for (const QString &c : cols) {
        names << citar(c);
        marks << QStringLiteral("?");
    }
    // The name the rowid is read and written by: one no column takes (rows of a table whose
    // columns take all three are copied in order).
    const QString rowid = aliesRowid(cols);
    Recollida r;
    qint64 totalSenseRowid = -1;
    if (senseRowid || rowid.isEmpty()) {
        Statement write(d, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(citar(nom), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        if (write.stmt)
            r = recollirEnOrdre(src, QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), arbrePropi(src, nom)),
                                write.stmt);
        // One damaged page of a table without rowid stops its read in order: the rows it could not
        // give are taken from the leaves of its tree that still read (a damaged root or inner page
        // leaves them whole), then from an index that holds every column of it, and what it held is
        // counted through a whole index, where one holds every row read.
        if (write.stmt && senseRowid && r.errors) {
            fullesSenseRowid(src, lectura, nom, cols, write.stmt, &r.escrites, &t.fullesPerForma, &t.filesPerForma);
            totalSenseRowid = completarSenseRowid(src, d, nom, cols, write.stmt, &r.escrites);
            if (totalSenseRowid >= 0 && totalSenseRowid <= r.escrites) {
                r.errors = false;
                r.perduesSenseLimit = false;
            }
        }
    } else {
        Statement write(d, QStringLiteral("INSERT INTO %1 (%4,%2) VALUES (?,%3)")
                               .arg(citar(nom), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), rowid));
        LectorTaula lector(src, QStringLiteral("SELECT %3,%1 FROM %2").arg(names.join(QLatin1Char(',')), arbrePropi(src, nom), rowid), QString(),
                           rowid);
        std::optional<QSet<qint64>> indexats;
        lector.avalarAmb([&](qint64 r) {
            if (!indexats)
                indexats = rowidsIndexats(src, lectura, nom);
            return indexats->contains(r);
        });
        if (write.stmt && lector.ok()) {
            r = recollirPerRowid(lector, write.stmt);
            if (r.errors) {
                if (!indexats)
                    indexats = rowidsIndexats(src, lectura, nom);
                r.escrites += fullesDelsBuits(src, lectura, nom, write.stmt, r.buits, *indexats);
            }
            buits.insert(clauNom(nom), r.buits);
        }
    }
    t.recuperades = r.escrites;
    // A tree read with faults may give scrambled bytes as a row. (Only then: a sound tree's row is
    // the table's, whatever an index that lost its entry says.)
    if (!senseRowid && !rowid.isEmpty() && r.errors) {
        const QVector<DefinicioTaula> seves = definicionsDe(src);
        const auto def = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return u.nom == nom; });
        if (def != seves.cend())
            t.recuperades -= treureSenseEntrada(lectura, d, *def, nom, arrelDe(src, nom, true));
    }
    // The file's own count. The engine answers it through the narrowest index over every row of
    // the table, where there is one: one that lacks the entry of a row read (it lost entries while
    // its tree still reads whole) would tell fewer rows than the table held; the table's own tree
    // counts them then (where it cannot, what it held cannot be told).
    if (totalSenseRowid >= 0) {
        t.total = totalSenseRowid;
    } else if (senseRowid || rowid.isEmpty() || !lectura.handle()) {
        t.total = comptar(src, nom);
    } else {
        QSet<qint64> llegides;
        Statement q(d, QStringLiteral("SELECT %1 FROM %2").arg(rowid, citar(nom)));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
            llegides.insert(sqlite3_column_int64(q.stmt, 0));
        bool senseEntrada = false;
        filesPerIndex(src, lectura, nom, llegides, true, &senseEntrada);
        t.total = senseEntrada ? comptarArbre(src, nom) : comptar(src, nom);
    }
    // The file's own count, when it could count and its count is not below what was read;
    // otherwise what was read and the width of the unreadable ranges, when they are bounded.
    if (t.total < r.escrites) {
        if (!r.errors)
            t.total = r.escrites;
        else if (!r.perduesSenseLimit)
            t.total = r.escrites + r.perdudesEstimades;
        else
            t.total = -1;
    }
    // Its tree damaged, none of its rows read: nothing proves that tree its own (two tables' rows
    // that name each other's trees, both unreadable, read each the other's), and its count there
    // may be another table's. What it held is what its own indexes over every row, read whole,
    // count, where rows of it are read in the end (checked once all are given back), or not known.
    if (r.errors && r.escrites == 0) {
        const qint64 perIndex = !senseRowid && !rowid.isEmpty() ? filesPerIndex(src, lectura, nom, {}, true) : -1;
        t.total = perIndex > 0 ? perIndex : -1;
        t.totalSenseFiles = true;
    }
    return t;
}

// The values of the current row of q from column from on, each as the engine holds it.
QVariantList valorsFila(sqlite3_stmt *q, int from = 0)
{
    QVariantList r;
    for (int i = from; i < sqlite3_column_count(q); ++i)
        switch (sqlite3_column_type(q, i)) {
        case SQLITE_NULL: r << QVariant(); break;
        case SQLITE_INTEGER: r << qint64(sqlite3_column_int64(q, i)); break;
        case SQLITE_FLOAT: r << sqlite3_column_double(q, i); break;
        case SQLITE_BLOB: r << QByteArray(static_cast<const char *>(sqlite3_column_blob(q, i)), sqlite3_column_bytes(q, i)); break;
        default: r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, i)), sqlite3_column_bytes(q, i));
        }
    return r;
}

// An index's columns with a row's values of them, as the losses question shows them.
QString filaMostrada(const QStringList &columnes, const QVariantList &r)
{
    QStringList parts;
    for (qsizetype i = 0; i < columnes.size(); ++i)
        parts << columnes.at(i) + QStringLiteral(" = ") + (r.value(i).isNull() ? QStringLiteral("NULL") : store::valorMostrat(r.value(i)));
    return parts.join(QStringLiteral(", "));
}

// The terms of the CREATE INDEX text sql, a column's name or an expression each, as written (their
// order, ASC or DESC, left out; a collation kept): empty when they cannot be read.
QStringList termesIndex(const QString &sql)
{
    int inici = -1;
    const int fi = fiColumnesIndex(sql, &inici);
    QStringList out;
    if (fi < 0)
        return out;
    int nivell = 0, desde = inici + 1;
    for (int i = inici + 1; i <= fi; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('[') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('\'')) {
            const int f = sql.indexOf(c == QLatin1Char('[') ? QLatin1Char(']') : c, i + 1);
            if (f < 0)
                return {};
            i = f;
        } else if (c == QLatin1Char('(')) {
            ++nivell;
        } else if (c == QLatin1Char(')') && i < fi) {
            --nivell;
        } else if ((c == QLatin1Char(',') && nivell == 0) || i == fi) {
            static const QRegularExpression orde(QStringLiteral("\\s+(ASC|DESC)\\s*$"), QRegularExpression::CaseInsensitiveOption);
            QString terme = sql.mid(desde, i - desde).trimmed();
            terme.remove(orde);
            if (terme.isEmpty())
                return {};
            out << terme;
            desde = i + 1;
        }
    }
    return out;
}

// The entries of the index whose tree is at page arrel in h, of n terms each, with the rowid each
// ends with, as the index holds them: read over a copy of the file in memory whose schema names
// that tree as an index of n plain columns (through its own definition the engine reads an
// expression's value from the table, never from the index).
bool entradesCrues(sqlite3 *h, qint64 arrel, int n, QVector<std::pair<qint64, QVariantList>> *out)
{
    sqlite3_int64 mida = 0;
    unsigned char *bytes = sqlite3_serialize(h, "main", &mida, 0);
    if (!bytes)
        return false;
    sqlite3 *m = nullptr;
    if (sqlite3_open_v2(":memory:", &m, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_free(bytes);
        sqlite3_close_v2(m);
        return false;
    }
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> tancar(m, sqlite3_close_v2);
    if (sqlite3_deserialize(m, "main", bytes, mida, mida, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        return false;
    sqlite3_db_config(m, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    QStringList columnes;
    for (int i = 0; i < n; ++i)
        columnes << QStringLiteral("c%1").arg(i);
    qint64 versio = 0;
    {
        Statement v(m, QStringLiteral("PRAGMA schema_version"));
        if (!v.stmt || sqlite3_step(v.stmt) != SQLITE_ROW)
            return false;
        versio = sqlite3_column_int64(v.stmt, 0);
    }
    // (The table is never read: a scan of the index alone gives its entries.)
    if (!exec(m, QStringLiteral("DELETE FROM sqlite_master"))
        || !exec(m, QStringLiteral("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('table', 't', 't', %1, 'CREATE TABLE t (%2)'), "
                                   "('index', 'i', 't', %1, 'CREATE INDEX i ON t (%2)')")
                        .arg(arrel)
                        .arg(columnes.join(QStringLiteral(", "))))
        || !exec(m, QStringLiteral("PRAGMA schema_version = %1").arg(versio + 1)))
        return false;
    Statement q(m, QStringLiteral("SELECT rowid, %1 FROM t INDEXED BY i").arg(columnes.join(QStringLiteral(", "))));
    if (!q.stmt)
        return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW)
        out->append({sqlite3_column_int64(q.stmt, 0), valorsFila(q.stmt, 1)});
    return rc == SQLITE_DONE;
}

// discordantsDelFitxer() for an index of a rowid table over an expression (columnes: its terms'
// names, "" an expression's): its entries read as it holds them, each against the values its terms
// give over the copy's row of its rowid. A row told is named by the index's columns and those its
// expressions read, as the table holds them, and by the index's terms as it held them.
TaulaRecuperada discordantsPerExpressio(sqlite3 *src, sqlite3 *d, const QString &taula, const QString &index, const QStringList &columnes)
{
    TaulaRecuperada out;
    QStringList termes;
    qint64 arrel = 0;
    {
        Statement q(src, QStringLiteral("SELECT sql, rootpage FROM sqlite_master WHERE type = 'index' AND name = ?1"), index);
        if (!q.stmt)
            return out;
        if (sqlite3_step(q.stmt) != SQLITE_ROW || sqlite3_column_type(q.stmt, 0) == SQLITE_NULL)
            return out;
        termes = termesIndex(text(q.stmt, 0));
        arrel = sqlite3_column_int64(q.stmt, 1);
    }
    if (termes.size() != columnes.size() || arrel <= 1)
        return out;
    if (Statement r(d, QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(citar(taula))); !r.stmt)
        return out;
    // The table's columns each expression reads, shown with the index's own.
    QStringList mostrades, perTerme;
    {
        Statement c(d, QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"), taula);
        if (!c.stmt)
            return out;
        QStringList totes;
        while (sqlite3_step(c.stmt) == SQLITE_ROW)
            totes << text(c.stmt, 0);
        for (qsizetype i = 0; i < columnes.size(); ++i) {
            perTerme << (columnes.at(i).isEmpty() ? termes.at(i) : columnes.at(i));
            for (const QString &nom : std::as_const(totes)) {
                const QRegularExpression esNom(QStringLiteral("(^|[^\\w$])[\\[\"`]?%1[\\]\"`]?($|[^\\w$])").arg(QRegularExpression::escape(nom)),
                                               QRegularExpression::CaseInsensitiveOption);
                const bool seva = columnes.at(i).isEmpty() ? termes.at(i).contains(esNom) : clauNom(columnes.at(i)) == clauNom(nom);
                if (seva && !mostrades.contains(nom, Qt::CaseInsensitive))
                    mostrades << nom;
            }
        }
    }
    QVector<std::pair<qint64, QVariantList>> entrades;
    if (!entradesCrues(src, arrel, int(termes.size()), &entrades))
        return out;
    QStringList citades;
    for (const QString &c : std::as_const(mostrades))
        citades << citar(c);
    Statement fila(d, QStringLiteral("SELECT %1, %2 FROM %3 WHERE rowid = ?1")
                          .arg(termes.join(QStringLiteral(", ")), citades.join(QStringLiteral(", ")), citar(taula)));
    if (!fila.stmt)
        return out;
    const int n = int(termes.size());
    for (const auto &[rowid, deLIndex] : std::as_const(entrades)) {
        sqlite3_bind_int64(fila.stmt, 1, rowid);
        if (sqlite3_step(fila.stmt) == SQLITE_ROW) {
            const QVariantList valors = valorsFila(fila.stmt);
            if (valors.mid(0, n) != deLIndex)
                out.filesDiscordants << std::make_pair(filaMostrada(mostrades, valors.mid(n)), filaMostrada(perTerme, deLIndex));
        }
        sqlite3_reset(fila.stmt);
    }
    if (!out.filesDiscordants.isEmpty()) {
        out.taula = taula;
        out.total = 0;
        out.indexDiscordant = index;
    }
    return out;
}

// The rows of table taula that the copy d holds as src's tree of that table held them, for which
// src's index holds an entry under their key (their rowid, or their primary key in a table without
// one) with other values: a value changed in place, in the
// table or in the index, which nothing tells apart. A copy made row by row builds its indexes from
// the rows, so the engine's check of the copy never sees it: src's index is read whole here (its
// entries alone, as it holds them), the row kept as the table holds it, and the user told each such
// row as both held it (none: taula empty). An entry the index lacks holds no other value.
TaulaRecuperada discordantsDelFitxer(sqlite3 *src, sqlite3 *d, const QString &taula, const QString &index)
{
    TaulaRecuperada out;
    QStringList columnes;
    {
        Statement c(src, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"), index);
        if (!c.stmt)
            return out;
        // (An expression's term has no name: "".)
        while (sqlite3_step(c.stmt) == SQLITE_ROW)
            columnes << text(c.stmt, 0);
    }
    if (columnes.isEmpty())
        return out;
    if (columnes.contains(QString()))
        return discordantsPerExpressio(src, d, taula, index, columnes);
    // The key a row is found by: its rowid, or the columns of its primary key in a table without
    // one (each index entry holds them).
    // (The rowid by a name no column takes: a column named so is no key. Where the columns take
    // every name of it, nothing names a row's entry: rows and entries are paired by their values.)
    QStringList claus, nomsClau;
    bool senseClau = false;
    if (!senseRowid(src, taula, QString())) {
        const QString rowid = aliesRowid(::shell::columnes(src, taula));
        senseClau = rowid.isEmpty();
        if (!senseClau)
            claus << rowid;
    } else {
        Statement pk(src, QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk"), taula);
        if (!pk.stmt)
            return out;
        while (sqlite3_step(pk.stmt) == SQLITE_ROW) {
            claus << citar(text(pk.stmt, 0));
            nomsClau << text(pk.stmt, 0);
        }
        if (claus.isEmpty())
            return out;
    }
    // A partial index is read over the rows its condition takes, as it holds them.
    QString condicio;
    {
        Statement q(src, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1"), index);
        if (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW && sqlite3_column_type(q.stmt, 0) != SQLITE_NULL)
            condicio = condicioIndex(text(q.stmt, 0));
    }
    QStringList citades, perClau;
    for (const QString &c : columnes)
        citades << citar(c);
    for (qsizetype i = 0; i < claus.size(); ++i)
        perClau << QStringLiteral("%1 = ?%2").arg(claus.at(i)).arg(i + 1);
    const QString llista = citades.join(QStringLiteral(", "));
    if (senseClau) {
        // The rows whose values no entry holds, and the entries no row holds (as many times as
        // each holds them), each in its own order: named together, as nothing tells which entry
        // was which row's.
        const QString on = condicio.isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(condicio);
        Statement entrades(src, QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3%4").arg(llista, citar(taula), citar(index), on));
        Statement files(d, QStringLiteral("SELECT %1 FROM %2 NOT INDEXED%3").arg(llista, citar(taula), on));
        if (!entrades.stmt || !files.stmt)
            return out;
        const int n = int(columnes.size());
        QMap<QByteArray, qint64> perEntrada;
        std::vector<std::pair<QByteArray, QVariantList>> deLIndex;
        while (sqlite3_step(entrades.stmt) == SQLITE_ROW) {
            deLIndex.emplace_back(filaComparable(entrades.stmt, 0, n), valorsFila(entrades.stmt));
            ++perEntrada[deLIndex.back().first];
        }
        QStringList soles, seves;
        while (sqlite3_step(files.stmt) == SQLITE_ROW) {
            const QByteArray clau = filaComparable(files.stmt, 0, n);
            if (perEntrada.value(clau) > 0)
                --perEntrada[clau];
            else
                soles << filaMostrada(columnes, valorsFila(files.stmt));
        }
        for (const auto &[clau, valors] : deLIndex)
            if (perEntrada.value(clau) > 0) {
                --perEntrada[clau];
                seves << filaMostrada(columnes, valors);
            }
        if (!soles.isEmpty() && !seves.isEmpty()) {
            out.filesDiscordants << std::make_pair(soles.join(QStringLiteral("; ")), seves.join(QStringLiteral("; ")));
            out.taula = taula;
            out.total = 0;
            out.indexDiscordant = index;
        }
        return out;
    }
    Statement entrades(src, QStringLiteral("SELECT %1, %2 FROM %3 INDEXED BY %4%5")
                                .arg(claus.join(QStringLiteral(", ")), llista, citar(taula), citar(index),
                                     condicio.isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(condicio)));
    Statement fila(d, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(llista, citar(taula), perClau.join(QStringLiteral(" AND "))));
    if (!entrades.stmt || !fila.stmt)
        return out;
    const int n = int(claus.size());
    // In a table without rowid, whose key is made of its values (a value changed in place may be a
    // key's), an entry under a key no row of the copy has, and the rows that have no entry: a key
    // changed in the row or in its entry.
    const bool perClauPropia = senseRowid(src, taula, QString());
    QSet<QByteArray> ambEntrada;
    QStringList entradesSoles;
    while (sqlite3_step(entrades.stmt) == SQLITE_ROW) {
        const QVariantList deLIndex = valorsFila(entrades.stmt, n);
        for (int i = 0; i < n; ++i)
            sqlite3_bind_value(fila.stmt, i + 1, sqlite3_column_value(entrades.stmt, i));
        if (perClauPropia)
            ambEntrada.insert(filaComparable(entrades.stmt, 0, n));
        if (sqlite3_step(fila.stmt) == SQLITE_ROW) {
            if (const QVariantList deLaTaula = valorsFila(fila.stmt); deLaTaula != deLIndex) {
                out.filesDiscordants << std::make_pair(filaMostrada(columnes, deLaTaula), filaMostrada(columnes, deLIndex));
                out.clausDiscordants << std::make_pair(valorsFila(entrades.stmt).mid(0, n), deLIndex);
            }
        } else if (perClauPropia) {
            entradesSoles << filaMostrada(nomsClau + columnes, valorsFila(entrades.stmt));
        }
        sqlite3_reset(fila.stmt);
    }
    if (perClauPropia && !entradesSoles.isEmpty()) {
        QStringList filesSoles;
        // (Read over the table's own tree: an index holding the columns read would give its entries.)
        Statement files(d, QStringLiteral("SELECT %1, %2 FROM %3%4")
                               .arg(claus.join(QStringLiteral(", ")), llista, arbrePropi(d, taula),
                                    condicio.isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(condicio)));
        while (files.stmt && sqlite3_step(files.stmt) == SQLITE_ROW)
            if (!ambEntrada.contains(filaComparable(files.stmt, 0, n)))
                filesSoles << filaMostrada(nomsClau + columnes, valorsFila(files.stmt));
        // (Nothing tells which entry was which row's: named together.)
        if (!filesSoles.isEmpty()) {
            out.filesDiscordants << std::make_pair(filesSoles.join(QStringLiteral("; ")), entradesSoles.join(QStringLiteral("; ")));
            out.clausDiscordants << std::pair<QVariantList, QVariantList>();
        }
    }
    if (!out.filesDiscordants.isEmpty()) {
        // (Its rows are counted by the copy's own entry: this one loses none.)
        out.taula = taula;
        out.total = 0;
        out.indexDiscordant = index;
        out.lecturaDiscordant = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(llista, citar(taula), perClau.join(QStringLiteral(" AND ")));
    }
    return out;
}

// The rows told with values their index held otherwise (filesDiscordants of *taules) that the
// completed copy at copy now holds with the index's values (a row a later step wrote again, its
// values read astray emptied and those its indexes held given back): no longer told. Those the copy
// cannot be read for are kept.
void discordantsVigents(const QString &copy, QVector<TaulaRecuperada> *taules)
{
    if (std::none_of(taules->cbegin(), taules->cend(), [](const TaulaRecuperada &t) { return !t.lecturaDiscordant.isEmpty(); }))
        return;
    sqlite3 *d = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(copy).constData(), &d, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(d, sqlite3_close_v2);
    if (opened != SQLITE_OK)
        return;
    store::registerJetFunctions(d);
    for (TaulaRecuperada &t : *taules) {
        if (t.lecturaDiscordant.isEmpty() || t.clausDiscordants.size() != t.filesDiscordants.size())
            continue;
        Statement q(d, t.lecturaDiscordant);
        if (!q.stmt)
            continue;
        for (qsizetype i = t.filesDiscordants.size() - 1; i >= 0; --i) {
            const auto &[clau, deLIndex] = t.clausDiscordants.at(i);
            if (clau.isEmpty())
                continue;
            sqlite3_reset(q.stmt);
            sqlite3_clear_bindings(q.stmt);
            for (int c = 0; c < clau.size(); ++c) {
                const QVariant &v = clau.at(c);
                if (v.isNull())
                    sqlite3_bind_null(q.stmt, c + 1);
                else if (v.typeId() == QMetaType::LongLong)
                    sqlite3_bind_int64(q.stmt, c + 1, v.toLongLong());
                else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(q.stmt, c + 1, v.toDouble());
                else if (v.typeId() == QMetaType::QByteArray) {
                    const QByteArray b = v.toByteArray();
                    sqlite3_bind_blob(q.stmt, c + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                } else {
                    const QByteArray b = v.toString().toUtf8();
                    sqlite3_bind_text(q.stmt, c + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(q.stmt) == SQLITE_ROW && valorsFila(q.stmt) == deLIndex) {
                t.filesDiscordants.removeAt(i);
                t.clausDiscordants.removeAt(i);
            }
        }
        if (t.filesDiscordants.isEmpty()) {
            t.indexDiscordant.clear();
            t.lecturaDiscordant.clear();
        }
    }
}

// A table added to the file (e) whose schema row and that of a table of the program's (or a
// template's) name each other's trees: that table took the tree e's row names (its indexes agree
// with its rows), or that tree holds no row while that table's index in the file says it held none;
// and the tree that table's row names, which no table took, holds rows e's shape fits, which e's
// own indexes in the file do not refuse. That tree is e's (with e's definition in the file); 0
// when there is no such tree.
std::pair<DefinicioTaula, qint64> arbreIntercanviat(sqlite3 *src, LecturaPerArrel &lectura, const SchemaEntry &e,
                                                    const QVector<DefinicioTaula> &definicions, const Triatge &triatge)
{
    if (e.rootpage <= 1 || !lectura.handle() || senseRowid(src, e.name, e.sql))
        return {};
    const QVector<DefinicioTaula> seves = definicionsDe(src);
    const auto a = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return u.nom == e.name; });
    if (a == seves.cend())
        return {};
    QVector<qint64> noPreses;
    for (const auto &[pagina, files] : lectura.noPreses())
        noPreses << pagina;
    qint64 trobat = 0;
    QSet<QString> vistes;
    for (const DefinicioTaula &b : definicions) {
        if (vistes.contains(clauNom(b.nom)))
            continue;
        vistes.insert(clauNom(b.nom));
        const qint64 q = arrelDe(src, b.nom);
        if (q <= 1 || q == e.rootpage || !noPreses.contains(q))
            continue;
        // (A table of no rows given an empty tree nobody named kept its own: e's is then e's.)
        // (Nor where that table took a third tree while another table of the program's took e's:
        // the rows of three tables rotated, the tree b's row names is e's as well.)
        const qint64 seu = triatge.arrels.value(clauNom(b.nom), -1);
        const bool presa = seu == e.rootpage || (seu > 1 && triatge.afegidesPreses.contains(clauNom(e.name)));
        const bool buida = (seu == 0 || presa) && lectura.esArbreTaula(e.rootpage) && lectura.files(e.rootpage) == 0
                           && senseFilesPerIndex(src, lectura, b.nom);
        if (!presa && !buida)
            continue;
        // (A tree whose damaged pages keep it from being read whole is read as far as it can be.)
        // A row whose value was changed in place lacks its entry in e's index, which holds the old
        // value: the tree is still e's where no index of e's holding entries lacks those of more
        // than half its rows, or where one of them agrees with its rows entry for entry (the
        // others hold values changed since). Another table's rows lack nearly all of them; an
        // index that lost every entry tells nothing of whose they are.
        if ((!lectura.deForma(*a, q) && lectura.sencer(q)) || !lectura.admeten(*a, q))
            continue;
        if (trobat > 0 && trobat != q)
            return {};
        trobat = q;
    }
    return {*a, trobat};
}

// What the engine's own check tells of the tables of src (taules: each with the tree its schema row
// names) added to the file without rowid, or with an index over an expression, whose schema rows
// name each other's trees: the matching of trees weighs neither (the trees of the first are of
// the index kind; the second's indexes hold values no column holds). In a copy of the file, each
// one's schema row is made to name the tree of each other in turn, and its indexes are checked
// against that tree's rows. One whose indexes refuse its own tree and agree with one other tree
// only, the tables so moved closing a ring (each one's indexes agreeing with one other tree only:
// two rows swapped, or several rotated), is read over that tree (arrels; copia's schema row of it
// names it). Where the indexes agree with more than one other tree, or the ring does not close,
// which tree is whose is not known: each table whose indexes refuse its own tree and agree with
// another's, or whose tree another's agree with, is named with those others (enDubte).
struct ArbresPerIndexos {
    QHash<QString, qint64> arrels;        // table (by clauNom) -> the tree it is read over
    QHash<QString, QStringList> enDubte;  // table (by clauNom) -> the tables it could not be told from
    Connexio copia{nullptr, sqlite3_close_v2};
    bool canvis() const { return !arrels.isEmpty() || !enDubte.isEmpty(); }
};

// A copy in memory of src whose schema rows can be written (null where it cannot be made).
Connexio copiaEscrivible(sqlite3 *src)
{
    Connexio copia{nullptr, sqlite3_close_v2};
    sqlite3_int64 mida = 0;
    unsigned char *bytes = sqlite3_serialize(src, "main", &mida, 0);
    copia = enMemoria();
    if (!bytes || !copia
        || sqlite3_deserialize(copia.get(), "main", bytes, mida, mida, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
               != SQLITE_OK) {
        // (Freed by the failed call, when it was made.)
        if (bytes && !copia)
            sqlite3_free(bytes);
        copia.reset();
        return copia;
    }
    sqlite3_db_config(copia.get(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    return copia;
}

// Table nom's schema row in the copy h made to name page p, the copy reading its schema again.
bool nomenarEnCopia(sqlite3 *h, const QString &nom, qint64 p)
{
    Statement u(h, QStringLiteral("UPDATE sqlite_master SET rootpage = ?2 WHERE type = 'table' AND name = ?1"));
    const QByteArray n = nom.toUtf8();
    if (!u.stmt)
        return false;
    sqlite3_bind_text(u.stmt, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
    sqlite3_bind_int64(u.stmt, 2, p);
    if (sqlite3_step(u.stmt) != SQLITE_DONE)
        return false;
    Statement v(h, QStringLiteral("PRAGMA schema_version"));
    return v.stmt && sqlite3_step(v.stmt) == SQLITE_ROW
           && exec(h, QStringLiteral("PRAGMA schema_version = %1").arg(sqlite3_column_int64(v.stmt, 0) + 1));
}

// Whether, in the copy h, the engine's check of table nom over page p and of its indexes finds nothing.
bool acordenEnCopia(sqlite3 *h, const QString &nom, qint64 p)
{
    if (!nomenarEnCopia(h, nom, p))
        return false;
    Statement c(h, QStringLiteral("PRAGMA integrity_check(%1)").arg(citar(nom)));
    return c.stmt && sqlite3_step(c.stmt) == SQLITE_ROW && text(c.stmt, 0) == QLatin1String("ok") && sqlite3_step(c.stmt) == SQLITE_DONE;
}

ArbresPerIndexos arbresPerIndexos(sqlite3 *src, const QVector<QPair<QString, qint64>> &taules)
{
    ArbresPerIndexos out;
    const auto ambExpressio = [&](const QString &nom) {
        Statement x(src, QStringLiteral("SELECT count(*) FROM pragma_index_list(?1) l, pragma_index_xinfo(l.name) x "
                                        "WHERE x.key = 1 AND x.cid = -2"), nom);
        return x.stmt && sqlite3_step(x.stmt) == SQLITE_ROW && sqlite3_column_int64(x.stmt, 0) > 0;
    };
    // (Of an index of its own: the key of a table without rowid is its tree, not an index over it.)
    const auto ambIndex = [&](const QString &nom) {
        Statement x(src, QStringLiteral("SELECT count(*) FROM pragma_index_list(?1) WHERE origin <> 'pk'"), nom);
        return x.stmt && sqlite3_step(x.stmt) == SQLITE_ROW && sqlite3_column_int64(x.stmt, 0) > 0;
    };
    QVector<QPair<QString, qint64>> cands;
    for (const auto &[nom, arrel] : taules)
        if (!clauNom(nom).startsWith(QLatin1String("sqlite_")) && arrel > 1 && ambIndex(nom) && (senseRowid(src, nom, QString()) || ambExpressio(nom)))
            cands.append({nom, arrel});
    if (cands.size() > 1)
        out.copia = copiaEscrivible(src);
    sqlite3 *h = out.copia.get();
    const auto nomenar = [&](const QString &nom, qint64 p) { return nomenarEnCopia(h, nom, p); };
    const auto acorden = [&](const QString &nom, qint64 p) { return acordenEnCopia(h, nom, p); };
    const int m = h ? int(cands.size()) : 0;
    QVector<QVector<bool>> acord(m, QVector<bool>(m, false));
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j)
            acord[i][j] = acorden(cands.at(i).first, cands.at(j).second);
        nomenar(cands.at(i).first, cands.at(i).second);
    }
    // Each table whose indexes refuse its own tree, with the other trees they agree with.
    QVector<QVector<int>> seus(m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            if (!acord[i][i] && j != i && cands.at(j).second != cands.at(i).second && acord[i][j])
                seus[i] << j;
    // The one other tree each table's indexes agree with (-1: none, or more than one).
    QVector<int> unic(m, -1);
    for (int i = 0; i < m; ++i)
        unic[i] = seus.at(i).size() == 1 ? seus.at(i).first() : -1;
    // A table whose indexes refuse its own tree and agree with no other (a tree of the ring
    // damaged, which the check then refuses too), at the end of a chain of tables each of which
    // one other only agrees with the tree of the next: it takes the tree of the chain's first
    // table, which no table's indexes agree with, the one the ring leaves it.
    for (int i = 0; i < m; ++i) {
        if (acord[i][i] || !seus.at(i).isEmpty())
            continue;
        int primera = i;
        for (int pas = 0; pas < m; ++pas) {
            QVector<int> qui;
            for (int k = 0; k < m; ++k)
                if (seus.at(k).contains(primera))
                    qui << k;
            if (qui.isEmpty())
                break;
            if (qui.size() > 1 || unic.at(qui.first()) != primera) {
                primera = i;
                break;
            }
            primera = qui.first();
        }
        if (primera != i && !acord[primera][primera])
            unic[i] = primera;
    }
    QVector<int> desti(m, -1);
    for (int i = 0; i < m; ++i) {
        // (Its ring: the one tree each table's indexes agree with, followed back to its own.)
        int k = i;
        for (int pas = 0; pas < m && k >= 0; ++pas) {
            k = unic.at(k);
            if (k == i)
                break;
        }
        if (k == i)
            desti[i] = unic.at(i);
    }
    for (int i = 0; i < m; ++i)
        if (desti.at(i) >= 0) {
            out.arrels.insert(clauNom(cands.at(i).first), cands.at(desti.at(i)).second);
            nomenar(cands.at(i).first, cands.at(desti.at(i)).second);
        }
    for (int i = 0; i < m; ++i) {
        if (desti.at(i) >= 0 || acord[i][i])
            continue;
        QStringList amb;
        for (int j = 0; j < m; ++j)
            if (j != i && (seus.at(i).contains(j) || seus.at(j).contains(i)) && !amb.contains(cands.at(j).first))
                amb << cands.at(j).first;
        if (!amb.isEmpty())
            out.enDubte.insert(clauNom(cands.at(i).first), amb);
    }
    return out;
}

// What the engine's own check tells of tables added to the file whose schema rows name one tree
// (comuns: each such tree, with the tables whose rows name it), one row naming another table's tree
// while its own tree is named by no row (orfes): the tree is the one
// table's whose indexes agree with its rows; each other is read over the one tree no row names
// whose rows its indexes agree with, no other table of them agreeing with it too (as a table whose
// definition is lost finds its tree). Where the indexes do not tell one table for the tree named,
// the tables are left named with their tree, as is each other one whose indexes do not tell it
// one tree. arrels gives each table so told its tree (copia's schema row of it names it).
// perMajoria, where given, tells of a table and a tree no row names whether the table's indexes
// hold that tree's rows but for fewer than half: asked where no such tree passes the check.
// presos: the trees of comuns a table of the program's whose row names them too took (the matching
// gave it them): none of those tables is read over them, each over the tree its indexes tell.
ArbresPerIndexos arbresComunsPerIndexos(sqlite3 *src, const QMap<qint64, QStringList> &comuns, const QVector<qint64> &orfes,
                                        const std::function<bool(const QString &, qint64)> &perMajoria = {},
                                        const QSet<qint64> &presos = {})
{
    ArbresPerIndexos out;
    if (comuns.isEmpty() || orfes.isEmpty())
        return out;
    out.copia = copiaEscrivible(src);
    if (!out.copia)
        return out;
    sqlite3 *h = out.copia.get();
    const auto nomenar = [&](const QString &nom, qint64 p) { return nomenarEnCopia(h, nom, p); };
    const auto acorden = [&](const QString &nom, qint64 p) { return acordenEnCopia(h, nom, p); };
    for (auto g = comuns.cbegin(); g != comuns.cend(); ++g) {
        const qint64 p = g.key();
        const QStringList &noms = g.value();
        const bool pres = presos.contains(p);
        if (noms.size() < 2 && !pres)
            continue;
        QHash<QString, qint64> arrels;
        QStringList altres;
        for (const QString &nom : noms) {
            if (!pres && acorden(nom, p))
                arrels.insert(nom, p);
            else
                altres << nom;
        }
        const bool fet = arrels.size() == 1 || pres;
        // (Each tree no row names, with the tables whose indexes agree with it.)
        QMap<qint64, QStringList> perOrfe;
        for (const QString &nom : std::as_const(altres)) {
            QVector<qint64> seus;
            for (const qint64 q : orfes)
                if (fet && acorden(nom, q)) {
                    seus << q;
                    perOrfe[q] << nom;
                }
            // (Values of some of its rows changed in place fail the check: where no such tree passes
            // it, the one its indexes tell by most of its rows, perMajoria.)
            if (fet && seus.isEmpty() && perMajoria)
                for (const qint64 q : orfes)
                    if (perMajoria(nom, q)) {
                        seus << q;
                        perOrfe[q] << nom;
                    }
            if (seus.size() == 1)
                arrels.insert(nom, seus.first());
        }
        // One whose indexes agree with no such tree alone (its own damaged) is left named with
        // the tree its row names; the others are still told.
        for (const QString &nom : std::as_const(altres))
            if (perOrfe.value(arrels.value(nom)).size() != 1
                || std::find(out.arrels.cbegin(), out.arrels.cend(), arrels.value(nom)) != out.arrels.cend())
                arrels.remove(nom);
        // Every row of the copy names the tree its table was read over, or its own again.
        for (const QString &nom : noms)
            nomenar(nom, fet ? arrels.value(nom, p) : p);
        if (fet)
            for (auto a = arrels.cbegin(); a != arrels.cend(); ++a)
                out.arrels.insert(clauNom(a.key()), a.value());
    }
    return out;
}

// Whether a compaction would copy a table added to the file (one without rowid, or with an index
// over an expression) over a tree that is not its own, or that the engine's check cannot tell.
bool arbresDAltriPerIndexos(sqlite3 *src)
{
    QVector<QPair<QString, qint64>> taules;
    Statement q(src, QStringLiteral("SELECT name, rootpage FROM sqlite_master m WHERE type = 'table' AND rootpage > 1 "
                                    "AND (SELECT count(*) FROM sqlite_master o WHERE o.rootpage = m.rootpage AND %1) = 1 ORDER BY rowid")
                         .arg(nomenaArbre(QStringLiteral("o"))));
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
        taules.append({text(q.stmt, 0), sqlite3_column_int64(q.stmt, 1)});
    return arbresPerIndexos(src, taules).canvis();
}

// The table a trigger's definition (sql) is on, as the engine takes it from the text: the name
// after the first ON past the trigger's own name (empty when the text names none).
QString taulaDelDisparador(const QString &sql)
{
    const QVector<store::PecaSql> p = store::pecesSql(sql);
    const auto paraula = [&](qsizetype i, const char *w) {
        return i < p.size() && p.at(i).tipus == store::PecaSql::Paraula && clauNom(p.at(i).text) == QLatin1String(w);
    };
    const auto punt = [&](qsizetype i) { return i < p.size() && p.at(i).tipus == store::PecaSql::Signe && p.at(i).text == QLatin1String("."); };
    qsizetype k = 0;
    while (k < p.size() && !paraula(k, "trigger"))
        ++k;
    ++k;
    if (paraula(k, "if") && paraula(k + 1, "not") && paraula(k + 2, "exists"))
        k += 3;
    k += punt(k + 1) ? 3 : 1;  // the trigger's name, of its schema or not
    while (k < p.size() && !paraula(k, "on"))
        ++k;
    ++k;
    if (punt(k + 1))
        k += 2;
    return k < p.size() && p.at(k).tipus != store::PecaSql::Signe ? p.at(k).text : QString();
}

// What the losses question tells of an object added to the file that the copy could not make.
TaulaRecuperada noRefet(const SchemaEntry &e)
{
    TaulaRecuperada t;
    t.taula = e.name;
    t.noRefet = e.type == QLatin1String("table")   ? TaulaRecuperada::Afegit::Taula
                : e.type == QLatin1String("index") ? TaulaRecuperada::Afegit::Index
                : e.type == QLatin1String("view")  ? TaulaRecuperada::Afegit::Vista
                                                   : TaulaRecuperada::Afegit::Disparador;
    if (e.type == QLatin1String("index") || e.type == QLatin1String("trigger"))
        t.deTaula = e.table;
    return t;
}

// What the losses question tells of an index the program makes, on taula, that the copy's rows
// refuse (sql: its definition).
TaulaRecuperada indexRefusat(const QString &nom, const QString &taula, const QString &sql)
{
    TaulaRecuperada t;
    t.taula = nom;
    t.deTaula = taula;
    t.indexRefusat = true;
    t.columnesIndex = columnesIndex(sql);
    return t;
}

// Copies every row that can still be read of every table, then makes the indexes from the copied
// rows; *taules says per table what was recovered. A table added to the file (neither the
// templates' nor the program's) is made by its own definition and its indexes by theirs; its views
// and the triggers added to the file are left in *posteriors, to be made once the copy is complete
// (no trigger fires on the rows copied). What of those cannot be made is told in *taules. Returns
// false when nothing could be set up.
bool salvage(sqlite3 *src, const QString &target, QVector<TaulaRecuperada> *taules, QList<SchemaEntry> *posteriors,
             QString *error)
{
    const QSet<QString> programa = objectesPrograma();
    // Which tables' rows are on trees other than their schema rows name, or cannot be told.
    LecturaPerArrel lectura(src);
    QList<SchemaEntry> schema;
    {
        // (A trigger's or a view's row names no tree, whatever page a damaged one says; nor does an
        // index's row naming a page of a table's tree.)
        const QString nomena = lectura.nomena(QStringLiteral("o"));
        Statement q(src, QStringLiteral("SELECT type, name, tbl_name, sql, rootpage, (SELECT count(*) FROM sqlite_master o "
                                        "WHERE (o.rootpage = m.rootpage AND %1) "
                                        "OR (o.type = 'table' AND o.name = m.name COLLATE NOCASE)), "
                                        "(SELECT count(*) FROM sqlite_master o WHERE ((o.rootpage = m.rootpage AND %1) "
                                        "OR (o.type = 'table' AND o.name = m.name COLLATE NOCASE)) AND o.name <> 'sqlite_sequence') "
                                        "FROM sqlite_master m ORDER BY rowid").arg(nomena));
        if (!q.stmt) {
            *error = anotarFallidaMotor(src, target);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
            SchemaEntry e;
            e.type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 0)));
            e.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 1)));
            e.table = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 2)));
            e.sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 3)));
            e.rootpage = sqlite3_column_int64(q.stmt, 4);
            // A row typed as a trigger or a view whose text defines a table over a tree of its own
            // is that table's (its kind damaged): the engine reads it as its text says.
            if ((e.type == QLatin1String("trigger") || e.type == QLatin1String("view")) && e.rootpage > 1
                && store::definicioComparable(e.sql).startsWith(QLatin1String("\"create\" \"table\" ")))
                e.type = QStringLiteral("table");
            // A trigger's table is the one its text names, whatever its row says.
            if (e.type == QLatin1String("trigger"))
                if (const QString taula = taulaDelDisparador(e.sql); !taula.isEmpty())
                    e.table = taula;
            // A trigger's or a view's row owns no tree: the page a damaged one names is no other
            // row's rival.
            if (e.type == QLatin1String("trigger") || e.type == QLatin1String("view"))
                e.rootpage = 0;
            // A page another row names too (or a table another row names too) is not read as this
            // table's: its own tree is looked for as for a table whose definition was lost.
            e.disputada = e.type == QLatin1String("table") && e.rootpage > 1 && sqlite3_column_int64(q.stmt, 5) > 1;
            e.ambLlista = e.disputada && sqlite3_column_int64(q.stmt, 6) == 1 && !clauNom(e.name).startsWith(QLatin1String("sqlite_"));
            schema << e;
        }
        if (rc != SQLITE_DONE) {
            // Without the whole list of tables, tables would be left out without a word.
            *error = anotarFallidaMotor(src, target);
            return false;
        }
    }

    bool consulta = false;
    int versio = 0;
    tipusFitxer(src, lectura, &consulta, &versio);
    const QSet<QString> known = knownTables(consulta);
    // An added table whose page only index rows name too is copied over it by its own row: the
    // page is its own, no other table's to take.
    {
        const QVector<qint64> lliures = lectura.lliures();
        for (const SchemaEntry &e : std::as_const(schema))
            if (e.type == QLatin1String("table") && !e.disputada && !known.contains(clauNom(e.name)) && lliures.contains(e.rootpage))
                lectura.assignar(e.rootpage);
    }
    int plantilla = 0;
    const QVector<DefinicioTaula> definicions = definicionsCopia(src, consulta, versio, &plantilla);
    // The list of the last keys given is found before the trees are matched: its tree, whose
    // schema row is gone, is no table's rows.
    bool clausSenceres = false;
    QHash<QString, qint64> claus;
    {
        // Each table of the file: its name, then the texts that define it.
        QHash<QString, QStringList> delFitxer;
        for (const SchemaEntry &e : std::as_const(schema))
            if (e.type == QLatin1String("table")) {
                QStringList &t = delFitxer[clauNom(e.name)];
                if (t.isEmpty())
                    t << e.name;
                t << e.sql;
            }
        for (const DefinicioTaula &t : definicions) {
            QStringList &d = delFitxer[clauNom(t.nom)];
            if (d.isEmpty())
                d << t.nom;
            d << t.sql;
        }
        qint64 arbreLlista = 0;
        claus = clausDonades(src, lectura, delFitxer, &clausSenceres, &arbreLlista);
        // A table whose page only the list's schema row names too: where the list was read over
        // another tree, the page is the table's own (the list's row named it); where the list was
        // read over it, the table's rows are on another tree (looked for below).
        for (SchemaEntry &e : schema)
            if (e.ambLlista && known.contains(clauNom(e.name))) {
                // (A table of the program's or a template's is matched with the trees of its shape.)
                e.ambLlista = false;
            } else if (e.ambLlista && arbreLlista > 0 && e.rootpage != arbreLlista) {
                e.disputada = false;
                e.ambLlista = false;
                lectura.assignar(e.rootpage);
            } else if (e.ambLlista && arbreLlista == 0) {
                e.ambLlista = false;
            }
    }
    const Triatge triatge = triarArbres(src, lectura, definicions);
    // A table added to the file whose page the schema row of one table of the program's names
    // too, which that table did not take, one of its indexes in the file holding entries refusing
    // the rows there, read whole, or none of them agreeing while the added table's own indexes do
    // (or where nothing tells, the two tables then named together): the page is the added table's
    // own, where its rows fit it.
    if (lectura.handle()) {
        const QVector<DefinicioTaula> seves = definicionsDe(src);
        for (SchemaEntry &e : schema) {
            if (!e.disputada || e.ambLlista || e.type != QLatin1String("table") || known.contains(clauNom(e.name))
                || clauNom(e.name).startsWith(QLatin1String("sqlite_")))
                continue;
            QStringList altres;
            Statement q(src, QStringLiteral("SELECT name FROM sqlite_master WHERE rootpage = ?1 AND %1").arg(nomenaArbre(QStringLiteral("sqlite_master"))));
            if (!q.stmt)
                continue;
            sqlite3_bind_int64(q.stmt, 1, e.rootpage);
            while (sqlite3_step(q.stmt) == SQLITE_ROW)
                altres << text(q.stmt, 0);
            altres.removeOne(e.name);
            if (altres.size() != 1 || triatge.arrels.value(clauNom(altres.first()), -1) == e.rootpage)
                continue;
            const auto propia = std::find_if(definicions.cbegin(), definicions.cend(), [&](const DefinicioTaula &t) {
                return !t.anterior && clauNom(t.nom) == clauNom(altres.first());
            });
            const auto seva = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return u.nom == e.name; });
            if (propia == definicions.cend() || seva == seves.cend() || !lectura.deForma(*seva, e.rootpage))
                continue;
            const LecturaPerArrel::Indicis d = lectura.indicis(*propia, e.rootpage);
            // Where no index of that table's in the file tells (a file of an earlier version has
            // none over its rows), the values other tables refer to do: the tree the matching gave
            // that table holds some of them, the page none.
            const qint64 seu = triatge.arrels.value(clauNom(altres.first()), 0);
            const bool perValors = d.acords + d.desacords == 0 && seu > 0 && lectura.referencies(*propia, e.rootpage) < 0
                                   && lectura.referencies(*propia, seu) > 0;
            // Nor need one tell where the page's rows hold more values than that table's columns:
            // they cannot be its own, whether it found its own tree or not.
            const bool mesAmples = lectura.formaLaxa(*propia, e.rootpage) == 0;
            if ((d.llegits && d.desacords > d.buits) || (d.acords == 0 && !seva->indexos.isEmpty() && lectura.confirmen(*seva, e.rootpage))
                || triatge.arbresEnDubte.value(clauNom(e.name)) == e.rootpage || perValors || mesAmples) {
                e.disputada = false;
                lectura.assignar(e.rootpage);
            }
        }
    }

    // The target is the empty file made for the copy.
    sqlite3 *d = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(target).constData(), &d, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(d, sqlite3_close_v2);
    if (opened != SQLITE_OK) {
        *error = anotarFallidaMotor(d, target);
        return false;
    }
    store::registerJetFunctions(d);
    store::temporalsEnMemoria(d);
    if (!exec(d, QStringLiteral("BEGIN"))) {
        *error = anotarFallidaMotor(d, target);
        return false;
    }
    // The tables whose own definition could not be made in the copy: a table a template holds
    // is made again from it below.
    QStringList senseDefinicio;
    QSet<QString> fetes;
    QHash<QString, Buits> buits;
    // A table of the user's named as one of the program's but for case, of other columns: the two
    // cannot be in one file. The program's is made as the program defines it (below, over its own
    // tree when found); the user's is named with its rows, which the damaged file keeps.
    const QSet<QString> delUsuariAmbNomPrograma = taulesDelUsuariAmbNom(src, definicions);
    for (const SchemaEntry &e : std::as_const(schema))
        if (e.type == QLatin1String("table") && delUsuariAmbNomPrograma.contains(e.name)) {
            TaulaRecuperada t = noRefet(e);
            // The program table's row (beside it, its name is that table's to the engine).
            const auto propia = [&](const SchemaEntry &o) {
                return o.type == QLatin1String("table") && o.name != e.name && clauNom(o.name) == clauNom(e.name);
            };
            t.files = std::any_of(schema.cbegin(), schema.cend(), propia) ? -1 : comptar(src, e.name);
            if (t.files < 0)
                t.files = lectura.filesDeQualsevol(e.rootpage);
            // Its rows are told with it, not again by their page (its tree named by its row alone;
            // the program table's row, garbled or without its text, may name that table still; or
            // by that row too, while that table took another tree).
            const auto nomenen = [&](const SchemaEntry &o) { return o.rootpage == e.rootpage; };
            const qint64 arbrePropia = triatge.arrels.value(clauNom(e.name));
            // The tree its row names taken as the program table's own (its rows that table's, which
            // its indexes hold): its rows are on the one tree no table took whose every row has its
            // shape and which its own indexes in the file do not refuse, told with their count
            // there; otherwise they cannot be counted.
            if (arbrePropia > 0 && arbrePropia == e.rootpage && lectura.handle()) {
                const QVector<DefinicioTaula> seves = definicionsDe(src);
                const auto def = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return u.nom == e.name; });
                QVector<QPair<qint64, qint64>> deForma;
                for (const auto &[pagina, files] : lectura.noPreses())
                    if (def != seves.cend() && lectura.deForma(*def, pagina) && lectura.indicis(*def, pagina).desacords == 0)
                        deForma << qMakePair(pagina, files);
                t.files = -1;
                if (deForma.size() == 1 && deForma.first().second > 0) {
                    t.files = deForma.first().second;
                    lectura.reservar(deForma.first().first);
                }
            } else if (const auto n = std::count_if(schema.cbegin(), schema.cend(), nomenen);
                       n == 1
                       || (n == 2 && std::any_of(schema.cbegin(), schema.cend(), [&](const SchemaEntry &o) { return nomenen(o) && propia(o); })
                           && arbrePropia > 0 && arbrePropia != e.rootpage)) {
                lectura.reservar(e.rootpage);
            }
            *taules << t;
        }
    for (const SchemaEntry &e : std::as_const(schema)) {
        if (delUsuariAmbNomPrograma.contains(e.name))
            continue;
        if (e.type != QLatin1String("table") || e.disputada || !known.contains(clauNom(e.name))
            || !store::definicioComparable(e.sql).startsWith(QLatin1String("\"create\" \"table\" ")) || triatge.decideix(e.name))
            continue;
        const QStringList cols = columnes(src, e.name);
        if (cols.isEmpty() || !crearDefinicio(d, e.sql, e.type, e.name, e.name)) {
            senseDefinicio << e.name;
            continue;
        }
        fetes.insert(clauNom(e.name));
        *taules << copiarFiles(src, d, lectura, e.name, cols, senseRowid(src, e.name, e.sql), buits);
    }
    const QSet<QString> sensePropi = recuperarSenseDefinicio(src, d, fetes, taules, lectura, definicions, plantilla, triatge, buits);
    for (const QString &nom : std::as_const(senseDefinicio))
        if (!fetes.contains(clauNom(nom)))
            *taules << TaulaRecuperada{nom, 0, -1, false, {}, {}, -1, {}, {}, false, {}, false};
    // The tables added to the file: each as it was, its rows read as the program's tables' are.
    // One whose definition cannot be made again (garbled, without its text, refused here), or
    // whose tree another row names too, is named with the rows its tree holds.
    QMultiHash<qint64, QString> disputades;
    // (Whether the table's rows hold values of columns its definition read so does not give, as
    // those of generated columns stored with them: its rows' width tells nothing of its shape.)
    const auto ambOcultes = [&](const QString &nom) {
        Statement x(src, QStringLiteral("SELECT count(*) FROM pragma_table_xinfo(?1) WHERE hidden <> 0"), nom);
        return !x.stmt || sqlite3_step(x.stmt) != SQLITE_ROW || sqlite3_column_int64(x.stmt, 0) != 0;
    };
    // Two tables added to the file whose rows name each other's trees, one's tree holding rows of
    // more values than its columns: where every row of each tree has the other table's shape (one
    // other table only fitting the wider rows so), the two rows were swapped: each is read over the
    // other's tree.
    QHash<QString, std::pair<DefinicioTaula, qint64>> creuades;
    QHash<QString, QVector<qint64>> empatades;
    if (lectura.handle()) {
        const QVector<DefinicioTaula> defs = definicionsDe(src);
        QVector<std::pair<DefinicioTaula, qint64>> seves;
        for (const SchemaEntry &e : std::as_const(schema)) {
            if (e.type != QLatin1String("table") || known.contains(clauNom(e.name)) || clauNom(e.name).startsWith(QLatin1String("sqlite_"))
                || fetes.contains(clauNom(e.name)) || e.disputada || e.ambLlista || triatge.afegidesPreses.contains(clauNom(e.name))
                || triatge.afegidesMogudes.contains(clauNom(e.name)) || !lectura.esArbreTaula(e.rootpage) || senseRowid(src, e.name, e.sql)
                || ambOcultes(e.name))
                continue;
            const auto def = std::find_if(defs.cbegin(), defs.cend(), [&](const DefinicioTaula &u) { return u.nom == e.name; });
            if (def != defs.cend())
                seves.append({*def, e.rootpage});
        }
        // (A damaged tree is weighed by the rows of it that can be read.)
        const auto mesAmple = [&](const DefinicioTaula &t, qint64 p) {
            const int laxa = lectura.formaLaxa(t, p);
            return laxa == 0 || (laxa < 0 && lectura.algunaMesAmple(t, p));
        };
        const auto cap = [&](const DefinicioTaula &t, qint64 p) {
            const int laxa = lectura.formaLaxa(t, p);
            return laxa == 1 ? lectura.deForma(t, p) : laxa < 0 && lectura.llegiblesDeForma(t, p);
        };
        // A table that two or more such tables fit so, each alone, is swapped with none of them (the
        // one first in the schema is not the one for that): nothing tells which, and it is named in
        // doubt over their trees (empatades); they are read as without it.
        // (Each pair with the other table's tree; each table with the trees of those it fits so.)
        QVector<std::tuple<DefinicioTaula, qint64, DefinicioTaula, qint64>> parells;
        QMap<QString, QVector<qint64>> parellesDe;
        for (const auto &[a, p] : std::as_const(seves)) {
            if (!mesAmple(a, p))
                continue;
            QVector<std::pair<DefinicioTaula, qint64>> parelles;
            for (const auto &[b, q] : std::as_const(seves))
                if (q != p && cap(b, p) && cap(a, q))
                    parelles.append({b, q});
            if (parelles.size() == 1) {
                parells.append({a, p, parelles.first().first, parelles.first().second});
                parellesDe[clauNom(parelles.first().first.nom)] << p;
            }
        }
        for (const auto &[a, p, b, q] : std::as_const(parells))
            if (parellesDe.value(clauNom(b.nom)).size() == 1 && !creuades.contains(clauNom(a.nom)) && !creuades.contains(clauNom(b.nom))) {
                creuades.insert(clauNom(a.nom), {a, q});
                creuades.insert(clauNom(b.nom), {b, p});
            }
        for (auto it = parellesDe.cbegin(); it != parellesDe.cend(); ++it)
            if (it.value().size() > 1 && !creuades.contains(it.key()))
                empatades.insert(it.key(), it.value());
        // A tree whose rows hold more values than every table whose rows name it (more than one
        // naming it, none able to keep it), that of those whose rows name a tree of their own
        // shape only one fits, whose tree theirs fit: that one is read over it (the others stay
        // named with the tree they name). A table that two or more such trees fit so takes none
        // (the one of the lower page is not its own for that): nothing tells which of them is its
        // own, and it is named in doubt over them (empatades, by their pages).
        QMultiMap<qint64, DefinicioTaula> perArbre;
        for (const SchemaEntry &e : std::as_const(schema)) {
            if (e.type != QLatin1String("table") || !e.disputada || e.ambLlista || known.contains(clauNom(e.name))
                || clauNom(e.name).startsWith(QLatin1String("sqlite_")) || fetes.contains(clauNom(e.name)) || !lectura.esArbreTaula(e.rootpage)
                || senseRowid(src, e.name, e.sql) || ambOcultes(e.name))
                continue;
            const auto def = std::find_if(defs.cbegin(), defs.cend(), [&](const DefinicioTaula &u) { return u.nom == e.name; });
            perArbre.insert(e.rootpage, def != defs.cend() ? *def : DefinicioTaula());
        }
        // A damaged tree none of whose rows can be read may hold rows of any width: it is weighed
        // as one of such rows, that the table fits (so it ties with another such tree).
        // (Each table with the trees it fits so, in the order of their pages.)
        QMap<QString, QVector<std::pair<DefinicioTaula, qint64>>> perApta;
        QMap<QString, QVector<qint64>> aparellades;
        for (const qint64 p : perArbre.uniqueKeys()) {
            const QList<DefinicioTaula> seus = perArbre.values(p);
            const bool illegible = seus.size() >= 2 && !lectura.sencer(p) && !lectura.algunaLlegible(p);
            if (seus.size() < 2
                || std::any_of(seus.cbegin(), seus.cend(), [&](const DefinicioTaula &a) { return a.nom.isEmpty() || (!illegible && !mesAmple(a, p)); }))
                continue;
            QVector<std::pair<DefinicioTaula, qint64>> aptes;
            for (const auto &[b, q] : std::as_const(seves))
                if (q != p && (illegible || cap(b, p))
                    && std::all_of(seus.cbegin(), seus.cend(), [&, q = q](const DefinicioTaula &a) { return cap(a, q); }))
                    aptes.append({b, q});
            if (aptes.size() == 1 && !creuades.contains(clauNom(aptes.first().first.nom)))
                perApta[clauNom(aptes.first().first.nom)] << std::pair{aptes.first().first, p};
            else if (aptes.size() == 1)
                aparellades[clauNom(aptes.first().first.nom)] << p;
        }
        // One that the swap of two rows above gave a tree of wider rows, that such a tree fits as
        // well, is not the other's for that: nothing tells which of the two is its own. It is named
        // in doubt over both, and the other of the pair is read as without the swap.
        for (auto it = aparellades.cbegin(); it != aparellades.cend(); ++it) {
            QVector<qint64> &pagines = empatades[it.key()];
            for (const qint64 p : QVector<qint64>{creuades.value(it.key()).second} + it.value())
                if (!pagines.contains(p))
                    pagines << p;
            for (const auto &[a, p, b, q] : std::as_const(parells))
                if (clauNom(a.nom) == it.key() || clauNom(b.nom) == it.key()) {
                    creuades.remove(clauNom(a.nom));
                    creuades.remove(clauNom(b.nom));
                }
        }
        for (auto it = perApta.cbegin(); it != perApta.cend(); ++it)
            if (it.value().size() == 1 && !empatades.contains(it.key())) {
                creuades.insert(it.key(), it.value().first());
            } else {
                QVector<qint64> &pagines = empatades[it.key()];
                for (const auto &[b, p] : it.value())
                    if (!pagines.contains(p))
                        pagines << p;
            }
        for (QVector<qint64> &pagines : empatades)
            std::sort(pagines.begin(), pagines.end());
    }
    // The tables the matching of trees named in doubt, each with the others of its group.
    QHash<QString, QStringList> empatadesAmb;
    for (const auto &[grup, pagines] : std::as_const(triatge.empats))
        for (const QString &t : grup) {
            empatades.insert(clauNom(t), pagines);
            for (const QString &u : grup)
                if (u != t)
                    empatadesAmb[clauNom(t)] << u;
        }
    // Tables added to the file without rowid, or with an index over an expression, whose schema
    // rows name each other's trees (the matching above weighs neither): each read over the tree
    // its indexes tell (perIndexos.copia names it), or named with the others.
    ArbresPerIndexos perIndexos;
    {
        QVector<QPair<QString, qint64>> seves;
        for (const SchemaEntry &e : std::as_const(schema))
            if (e.type == QLatin1String("table") && !known.contains(clauNom(e.name)) && !fetes.contains(clauNom(e.name)) && !e.disputada
                && !e.ambLlista && !triatge.afegidesPreses.contains(clauNom(e.name)) && !triatge.afegidesMogudes.contains(clauNom(e.name))
                && !creuades.contains(clauNom(e.name)))
                seves.append({e.name, e.rootpage});
        perIndexos = arbresPerIndexos(src, seves);
    }
    // Tables added to the file whose schema rows name one tree, one of them naming another's tree
    // (its own named by no row): each read over the tree its indexes tell (perComuns.copia names
    // it), or, where they do not tell, named with the tree as below.
    ArbresPerIndexos perComuns;
    if (lectura.handle()) {
        QMap<qint64, QStringList> comuns;
        for (const SchemaEntry &e : std::as_const(schema))
            if (e.type == QLatin1String("table") && e.disputada && !e.ambLlista && !known.contains(clauNom(e.name))
                && !clauNom(e.name).startsWith(QLatin1String("sqlite_")) && !fetes.contains(clauNom(e.name)))
                comuns[e.rootpage] << e.name;
        // A table of the program's whose row names such a tree too, which the matching gave it (an
        // added table's row naming that table's tree): the added table's rows are then on the tree
        // no row names that its indexes agree with. (Not that table's own check: where its row is
        // garbled or without its text, the check of it says nothing of the tree.)
        QSet<qint64> presos;
        for (const SchemaEntry &e : std::as_const(schema))
            if (e.type == QLatin1String("table") && e.disputada && known.contains(clauNom(e.name)) && comuns.contains(e.rootpage)
                && triatge.arrels.value(clauNom(e.name)) == e.rootpage)
                presos.insert(e.rootpage);
        const QVector<DefinicioTaula> seves = definicionsDe(src);
        const auto perMajoria = [&](const QString &nom, qint64 q) {
            const auto t = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return u.nom == nom; });
            return t != seves.cend() && !senseRowid(src, nom, QString()) && confirmenPerMajoria(lectura, *t, q);
        };
        // (A table's without rowid is a tree of the index kind.)
        perComuns = arbresComunsPerIndexos(src, comuns, lectura.arbresOrfes() + lectura.arbresEntradesOrfes(), perMajoria, presos);
    }
    for (const SchemaEntry &e : std::as_const(schema)) {
        if (e.type != QLatin1String("table") || known.contains(clauNom(e.name)) || clauNom(e.name).startsWith(QLatin1String("sqlite_"))
            || fetes.contains(clauNom(e.name)))
            continue;
        const QStringList cols = columnes(src, e.name);
        const bool presa = triatge.afegidesPreses.contains(clauNom(e.name));
        if (const auto c = creuades.constFind(clauNom(e.name)); c != creuades.cend() && crearDefinicio(d, e.sql, e.type, e.name, e.name)) {
            fetes.insert(clauNom(e.name));
            TaulaRecuperada r;
            r.taula = e.name;
            r.total = 0;
            lectura.assignar(c->second);
            copiarPerArrel(src, lectura, d, c->first, c->second, r, buits, taules);
            *taules << r;
            continue;
        }
        // One that several such trees fit alike is made again without rows (not over the tree its
        // row names either, another's): the rows of those trees, one of them its own, are told by
        // their pages as its or a table's whose definition is lost; or, where the matching named
        // tables in doubt together, as any of theirs (each page once).
        if (const auto c = empatades.constFind(clauNom(e.name)); c != empatades.cend() && crearDefinicio(d, e.sql, e.type, e.name, e.name)) {
            fetes.insert(clauNom(e.name));
            TaulaRecuperada r;
            r.taula = e.name;
            r.empatada = true;
            r.pagines = *c;
            r.confosaAmb = empatadesAmb.value(clauNom(e.name));
            *taules << r;
            for (const qint64 p : *c) {
                lectura.reservar(p);
                if (std::none_of(taules->cbegin(), taules->cend(), [&](const TaulaRecuperada &u) {
                        return u.taula == QStringLiteral("#%1").arg(p) && u.confosaAmb.contains(e.name);
                    }))
                    *taules << TaulaRecuperada{QStringLiteral("#%1").arg(p), 0, lectura.files(p), false, QStringList{e.name} + r.confosaAmb,
                                               {}, -1, {}, {}, false, {}, false};
            }
            continue;
        }
        if (perIndexos.arrels.contains(clauNom(e.name)) && crearDefinicio(d, e.sql, e.type, e.name, e.name)) {
            fetes.insert(clauNom(e.name));
            // (Its tree, one of rows a table without rowid's row named, is not told by its page.)
            lectura.assignar(perIndexos.arrels.value(clauNom(e.name)));
            *taules << copiarFiles(perIndexos.copia.get(), d, lectura, e.name, cols, senseRowid(src, e.name, e.sql), buits);
            continue;
        }
        if (perComuns.arrels.contains(clauNom(e.name)) && crearDefinicio(d, e.sql, e.type, e.name, e.name)) {
            fetes.insert(clauNom(e.name));
            lectura.assignar(perComuns.arrels.value(clauNom(e.name)));
            *taules << copiarFiles(perComuns.copia.get(), d, lectura, e.name, cols, senseRowid(src, e.name, e.sql), buits);
            continue;
        }
        // One whose own indexes tell its rows are on another tree is read over that tree (over
        // none, when they only refuse the tree its row names: what it held is not known).
        if (triatge.afegidesMogudes.contains(clauNom(e.name)) && !presa) {
            const QVector<DefinicioTaula> seves = definicionsDe(src);
            const auto t = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return u.nom == e.name; });
            if (t != seves.cend() && crearDefinicio(d, e.sql, e.type, e.name, e.name)) {
                fetes.insert(clauNom(e.name));
                TaulaRecuperada r;
                r.taula = e.name;
                r.total = triatge.afegidesMogudes.value(clauNom(e.name)) < 0 ? -1 : 0;
                copiarPerArrel(src, lectura, d, *t, triatge.afegidesMogudes.value(clauNom(e.name)), r, buits, taules);
                *taules << r;
                continue;
            }
        }
        // Its row naming the list's tree: its rows are on the one tree nobody took of its shape,
        // when there is one only.
        if (e.ambLlista && !cols.isEmpty()) {
            const QVector<DefinicioTaula> seves = definicionsDe(src);
            const auto def = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return u.nom == e.name; });
            QVector<qint64> deForma;
            for (const auto &[pagina, files] : lectura.noPreses())
                if (def != seves.cend() && lectura.deForma(*def, pagina) && lectura.indicis(*def, pagina).desacords == 0)
                    deForma << pagina;
            if (deForma.size() == 1 && !senseRowid(src, e.name, e.sql) && crearDefinicio(d, e.sql, e.type, e.name, e.name)) {
                fetes.insert(clauNom(e.name));
                TaulaRecuperada r;
                r.taula = e.name;
                r.total = 0;
                lectura.assignar(deForma.first());
                copiarPerArrel(src, lectura, d, *def, deForma.first(), r, buits, taules);
                *taules << r;
                continue;
            }
        }
        // Its row and a table of the program's naming each other's trees: its rows are on the one
        // that table's row names and it did not take.
        const auto [def, arbre] = arbreIntercanviat(src, lectura, e, definicions, triatge);
        // (Where another table of the program's, given the tree its own row names, fits that tree
        // as well, and this table's shape fits the one that table took, while no index of either in
        // the file tells (three rows rotated, not two swapped), the two trees are not told apart:
        // that table is named together with this one, which is not made, its rows left in the
        // damaged file.)
        if (arbre > 0 && !e.disputada) {
            QString confosa;
            for (const DefinicioTaula &c : definicions) {
                const qint64 seva = arrelDe(src, c.nom);
                if (c.anterior || seva <= 1 || seva == arbre || seva == e.rootpage || triatge.arrels.value(clauNom(c.nom), seva) != seva
                    || !lectura.esArbreTaula(seva) || !lectura.deForma(c, arbre)
                    || !lectura.deForma(def, seva))
                    continue;
                const LecturaPerArrel::Indicis perSeus = lectura.indicis(c, arbre), perAquests = lectura.indicis(def, seva);
                if (perSeus.acords + perSeus.desacords + perSeus.buits == 0 && perAquests.acords + perAquests.desacords + perAquests.buits == 0) {
                    confosa = c.nom;
                    break;
                }
            }
            if (!confosa.isEmpty()) {
                TaulaRecuperada r;
                r.taula = confosa;
                r.arbreDubtos = true;
                r.confosaAmb << e.name;
                *taules << r << noRefet(e);
                continue;
            }
        }
        if (arbre > 0 && !e.disputada && crearDefinicio(d, e.sql, e.type, e.name, e.name)) {
            fetes.insert(clauNom(e.name));
            TaulaRecuperada r;
            r.taula = e.name;
            r.total = 0;
            lectura.assignar(arbre);
            copiarPerArrel(src, lectura, d, def, arbre, r, buits, taules);
            *taules << r;
            continue;
        }
        // Rows of more values than its columns on the tree its row names (its text damaged, or its
        // row naming a wider table's tree, whose row may be gone) are not of its shape: copied by it
        // they would lose those values. It is not made, and is named without a count: that tree's
        // rows, whoever's they are, are told by its page.
        bool mesAmples = false;
        if (!e.disputada && !presa && !cols.isEmpty() && lectura.handle() && lectura.esArbreTaula(e.rootpage)
            && !senseRowid(src, e.name, e.sql) && !ambOcultes(e.name)) {
            const QVector<DefinicioTaula> seves = definicionsDe(src);
            const auto def = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return u.nom == e.name; });
            const int laxa = def != seves.cend() ? lectura.formaLaxa(*def, e.rootpage) : 1;
            mesAmples = laxa == 0 || (laxa < 0 && lectura.algunaMesAmple(*def, e.rootpage));
        }
        if (!e.disputada && !presa && !mesAmples && !cols.isEmpty() && crearDefinicio(d, e.sql, e.type, e.name, e.name)) {
            fetes.insert(clauNom(e.name));
            *taules << copiarFiles(src, d, lectura, e.name, cols, senseRowid(src, e.name, e.sql), buits);
            if (const auto amb = perIndexos.enDubte.constFind(clauNom(e.name)); amb != perIndexos.enDubte.cend()) {
                taules->last().arbreDubtos = true;
                taules->last().confosaAmb = *amb;
            }
            continue;
        }
        TaulaRecuperada t = noRefet(e);
        if (e.disputada && !e.ambLlista)
            disputades.insert(e.rootpage, e.name);
        if (!e.disputada && !presa && !mesAmples) {
            t.files = comptar(src, e.name);
            if (t.files < 0)
                t.files = lectura.filesDeQualsevol(e.rootpage);
            // (Uncounted, the page its row names no page of a tree: what its tree held past that
            // page may have been taken by a table of its shape, told with it.)
            if (t.files < 0 && e.rootpage > 1 && lectura.handle()) {
                const int tipus = lectura.tipusPagina(e.rootpage);
                t.arrelIllegible = tipus != 0x02 && tipus != 0x05 && tipus != 0x0a && tipus != 0x0d;
            }
        } else if (presa && lectura.handle()) {
            // Its tree taken by a table of the program's whose schema row names it (their two
            // rows' trees exchanged): its rows are on the one tree nobody took whose every row has
            // its shape, when there is one only; told here with their count, not by their page.
            const QVector<DefinicioTaula> seves = definicionsDe(src);
            const auto def = std::find_if(seves.cbegin(), seves.cend(), [&](const DefinicioTaula &u) { return u.nom == e.name; });
            QVector<QPair<qint64, qint64>> deForma;
            for (const auto &[pagina, files] : lectura.noPreses())
                if (def != seves.cend() && lectura.deForma(*def, pagina))
                    deForma << qMakePair(pagina, files);
            if (deForma.size() == 1 && deForma.first().second > 0) {
                t.files = deForma.first().second;
                lectura.reservar(deForma.first().first);
            }
        }
        *taules << t;
    }
    if (lectura.handle())
        darArbresSolts(src, d, taules, lectura, definicions, definicionsDe(src), triatge, buits, sensePropi, disputades);
    const QSet<QString> ditsPerIndexos =
        lectura.handle() ? tornarPerIndexos(d, taules, lectura, definicions, definicionsDe(src), triatge) : QSet<QString>();
    // A table whose count could not be told that holds every row an index of it over every row,
    // read whole, has an entry for, and as many: it lost none.
    for (TaulaRecuperada &t : *taules) {
        if (!lectura.handle() || t.taula.startsWith(QLatin1Char('#')) || t.total >= 0 || t.senseFaltes || t.recuperades <= 0
            || !t.confosaAmb.isEmpty() || t.noRefet != TaulaRecuperada::Afegit::Cap)
            continue;
        const QString rowid = aliesRowid(columnes(d, t.taula));
        if (rowid.isEmpty())
            continue;
        QSet<qint64> llegides;
        Statement rowids(d, QStringLiteral("SELECT %2 FROM %1").arg(citar(t.taula), rowid));
        while (rowids.stmt && sqlite3_step(rowids.stmt) == SQLITE_ROW)
            llegides.insert(sqlite3_column_int64(rowids.stmt, 0));
        if (llegides.size() == t.recuperades && filesPerIndex(src, lectura, t.taula, llegides) == t.recuperades)
            t.total = t.recuperades;
    }
    // A count taken from its indexes while its damaged tree gave none of its rows stands only where
    // rows of it were given back since, each with its entry in a whole index of it counting as
    // many: where no row of it is read, an index that lost entries (some or all) reads as whole as
    // a whole one, and none tells what it held.
    for (TaulaRecuperada &t : *taules) {
        if (!t.totalSenseFiles || t.total < 0)
            continue;
        const QString rowid = t.recuperades > 0 ? aliesRowid(columnes(d, t.taula)) : QString();
        QSet<qint64> llegides;
        if (!rowid.isEmpty()) {
            Statement rowids(d, QStringLiteral("SELECT %2 FROM %1").arg(citar(t.taula), rowid));
            while (rowids.stmt && sqlite3_step(rowids.stmt) == SQLITE_ROW)
                llegides.insert(sqlite3_column_int64(rowids.stmt, 0));
        }
        if (rowid.isEmpty() || !lectura.handle() || filesPerIndex(src, lectura, t.taula, llegides, true) != t.total)
            t.total = -1;
    }
    if (lectura.handle())
        dirArbresDubtosos(src, taules, lectura, schema, triatge, definicions);
    // The tree a table's schema row names, read whole, every row of its shape, that the table did
    // not take because its indexes in the file refuse it only by holding no entry: those indexes
    // may have lost their entries as well as say it held none (its row naming the tree of a table
    // whose row is gone). Its rows, told by their page, are told as rows of that table or of a
    // table whose definition is lost.
    if (lectura.handle())
        for (const DefinicioTaula &t : std::as_const(definicions)) {
            const qint64 p = arrelDe(src, t.nom);
            if (t.anterior || p <= 1 || !lectura.esArbreTaula(p) || lectura.files(p) <= 0)
                continue;
            for (TaulaRecuperada &u : *taules) {
                if (u.taula != QStringLiteral("#%1").arg(p) || u.esborrades || !u.confosaAmb.isEmpty())
                    continue;
                const LecturaPerArrel::Indicis i = lectura.indicis(t, p);
                if (i.llegits && i.buits > 0 && i.desacords == i.buits && lectura.deForma(t, p) && lectura.sencer(p))
                    u.confosaAmb << t.nom;
            }
        }
    // Tables whose trees nothing tells apart: named together; the rows a tree of theirs lost, where
    // they could be counted, are told by its page, as of one of them.
    for (const QStringList &grup : triatge.enDubte) {
        if (ditsPerIndexos.contains(clauNom(grup.first())))
            continue;
        QVector<TaulaRecuperada> perPagina;
        for (TaulaRecuperada &t : *taules) {
            const qint64 p = triatge.arbresEnDubte.value(clauNom(t.taula));
            if (t.taula.startsWith(QLatin1Char('#')) || p <= 0 || t.perdudes() <= 0
                || std::none_of(grup.cbegin(), grup.cend(), [&](const QString &u) { return clauNom(u) == clauNom(t.taula); }))
                continue;
            TaulaRecuperada r;
            r.taula = QStringLiteral("#%1").arg(p);
            r.total = t.perdudes();
            r.confosaAmb = grup;
            std::sort(r.confosaAmb.begin(), r.confosaAmb.end());
            perPagina << r;
            t.total = t.recuperades;
        }
        TaulaRecuperada r;
        r.taula = grup.first();
        r.arbreDubtos = true;
        r.confosaAmb = grup.mid(1);
        // (One whose index refuses the rows of the tree its row names is told so, first, then the
        // table given them.)
        for (const QString &t : grup)
            if (const QString a = triatge.refusades.value(clauNom(t)); !a.isEmpty() && grup.contains(a)) {
                r.taula = t;
                r.confosaAmb = QStringList{a};
                for (const QString &u : grup)
                    if (u != t && u != a)
                        r.confosaAmb << u;
                r.arbreRefusat = true;
            }
        *taules << r << perPagina;
    }
    if (lectura.handle())
        dirArbresDeLaForma(taules, lectura, definicions, sensePropi);
    // The last key each table whose keys are never given again gave, rows deleted since included:
    // a new row of the copy takes none of them again (nor of its rows copied, by the engine's own rule).
    {
        Statement update(d, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
        Statement insert(d, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                                           "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)"));
        // The copy's names, as its tables are named.
        QHash<QString, QString> noms;
        {
            Statement q(d, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                noms.insert(clauNom(text(q.stmt, 0)), text(q.stmt, 0));
        }
        QSet<QString> llegides;
        for (auto it = claus.cbegin(); it != claus.cend(); ++it) {
            if (!fetes.contains(it.key()) || !update.stmt || !insert.stmt)
                continue;
            llegides.insert(it.key());
            const QByteArray nom = noms.value(it.key(), it.key()).toUtf8();
            for (sqlite3_stmt *w : {update.stmt, insert.stmt}) {
                sqlite3_bind_text(w, 1, nom.constData(), nom.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int64(w, 2, it.value());
                escriure(w);
            }
        }
        // A table of the copy whose last key could not be read (the list of last keys damaged and
        // not found, or its row there gone while the table holds rows) may give a deleted row's key
        // again: named.
        Statement autoincrementals(d, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL"));
        QStringList perdudes;
        while (autoincrementals.stmt && sqlite3_step(autoincrementals.stmt) == SQLITE_ROW) {
            const QString nom = text(autoincrementals.stmt, 0);
            if (!ambClausNoves(text(autoincrementals.stmt, 1)) || llegides.contains(clauNom(nom)))
                continue;
            if (clausSenceres) {
                Statement files(d, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(citar(nom)));
                if (!files.stmt || sqlite3_step(files.stmt) != SQLITE_ROW || sqlite3_column_int(files.stmt, 0) == 0)
                    continue;
            }
            perdudes << nom;
        }
        for (const QString &nom : std::as_const(perdudes)) {
            // Its rows are told by its own entry (this one counts none, lost or found).
            TaulaRecuperada t;
            t.taula = nom;
            t.total = 0;
            t.clauPerduda = true;
            *taules << t;
        }
    }
    // A row whose index in the file held other values under its key than its tree: told as the
    // engine's check of a compacted copy tells it (an index whose tree another row names too may
    // be another's, and tells nothing of these rows; nor does one of a table of the user's named as
    // one of the program's but for case, which the copy does not hold).
    for (const SchemaEntry &e : std::as_const(schema)) {
        if (e.type != QLatin1String("index") || e.rootpage <= 1 || !fetes.contains(clauNom(e.table)) || delUsuariAmbNomPrograma.contains(e.table)
            || std::count_if(schema.cbegin(), schema.cend(), [&](const SchemaEntry &o) { return o.rootpage == e.rootpage; }) != 1)
            continue;
        // (Where the file's schema no longer defines the table, its row gone or garbled, its index
        // is read over its tree as the copy defines the table.)
        sqlite3 *font = src;
        if (Statement q(src, QStringLiteral("SELECT 1 FROM pragma_index_list(?1) WHERE name = ?2")); q.stmt && lectura.handle()) {
            const QByteArray taula = e.table.toUtf8(), index = e.name.toUtf8();
            sqlite3_bind_text(q.stmt, 1, taula.constData(), taula.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(q.stmt, 2, index.constData(), index.size(), SQLITE_TRANSIENT);
            if (sqlite3_step(q.stmt) != SQLITE_ROW) {
                const QVector<DefinicioTaula> copiades = definicionsDe(d);
                const auto t = std::find_if(copiades.cbegin(), copiades.cend(), [&](const DefinicioTaula &u) { return clauNom(u.nom) == clauNom(e.table); });
                if (t == copiades.cend() || !lectura.definirIndex(*t, e.name, e.sql, e.rootpage))
                    continue;
                font = lectura.handle();
            }
        }
        if (TaulaRecuperada t = discordantsDelFitxer(font, d, e.table, e.name); !t.taula.isEmpty())
            *taules << t;
    }
    // The indexes of the file's tables that the copy holds, by their own definitions: the
    // program's are made again as shipped once the copy is complete, one added to the file that
    // cannot be made is named.
    for (const SchemaEntry &e : std::as_const(schema)) {
        if (e.type != QLatin1String("index"))
            continue;
        const bool propi = delPrograma(programa, e);
        if (fetes.contains(clauNom(e.table)) && crearDefinicio(d, e.sql, e.type, e.name, e.table))
            continue;
        if (!propi)
            *taules << noRefet(e);
    }
    for (const SchemaEntry &e : std::as_const(schema))
        if ((e.type == QLatin1String("view") || e.type == QLatin1String("trigger")) && !delPrograma(programa, e))
            *posteriors << e;
    pasCopia("commit");
    if (!escritAlaCopia(d, sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr))) {
        *error = anotarFallidaMotor(d, target);
        exec(d, QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

// Makes in the completed copy the views and triggers added to the damaged file (afegits), each by
// its own definition, once every row is in: no trigger fires on the rows copied, nor on the notes
// and keys the copy was completed with. A view over another is made after it; one that cannot be
// made (its text garbled or gone, or it does not compile in the copy) is named in *taules.
bool ferAfegitsPosteriors(const QString &copy, const QString &connect, const QList<SchemaEntry> &afegits,
                          QVector<TaulaRecuperada> *taules, QString *error)
{
    if (afegits.isEmpty())
        return true;
    pasCopia("posteriors");
    std::optional<store::Database> obert;
    try {
        obert.emplace(store::Database::open(copy, connect));
        store::Database &db = *obert;
        sqlite3 *d = db.handle();
        // A write the system refuses (the disk full) is thrown as the copy's own failure.
        if (!escritAlaCopia(d, sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr))) {
            *error = anotarFallidaMotor(d, copy);
            return false;
        }
        QList<SchemaEntry> pendents;
        for (const bool vistes : {true, false})
            for (const SchemaEntry &e : afegits)
                if ((e.type == QLatin1String("view")) == vistes)
                    pendents << e;
        for (bool fet = true; fet;) {
            fet = false;
            for (auto it = pendents.begin(); it != pendents.end();) {
                if (crearDefinicio(d, it->sql, it->type, it->name, it->table)) {
                    it = pendents.erase(it);
                    fet = true;
                } else {
                    ++it;
                }
            }
        }
        for (const SchemaEntry &e : std::as_const(pendents))
            *taules << noRefet(e);
        if (!escritAlaCopia(d, sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr))) {
            *error = anotarFallidaMotor(d, copy);
            exec(d, QStringLiteral("ROLLBACK"));
            return false;
        }
        return true;
    } catch (const store::StoreError &e) {
        fallidaStoreCopia(e, obert ? obert->handle() : nullptr, copy);
        *error = anotarCausaMotor(e.description(), e, e.objecte());
        return false;
    }
}

// Makes the copy a whole file of its kind: the indexes and triggers the program ships (taken from
// the template, never from the damaged file, whose own may be altered or gone), the keys'
// triggers only in a competition of the current version (an older file gets them, and its keys,
// from the upgrade at its opening). One of the program's indexes that the copied rows refuse is
// told in *taules. The keys themselves are then checked and mended by verify().
bool completarCopia(const QString &copy, const QString &connect, QString *error, QVector<TaulaRecuperada> *taules)
{
    pasCopia("completar");
    std::optional<store::Database> obert;
    try {
        obert.emplace(store::Database::open(copy, connect));
        store::Database &db = *obert;
        const bool competicio = !store::esConsulta(db);
        const QString plantilla = common::Paths::programFile(competicio ? QStringLiteral("Gim~¬.mdb") : QStringLiteral("Consulta.mdb"));
        const QString entrades = QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                "WHERE type IN ('index', 'trigger') AND sql IS NOT NULL ORDER BY type, rowid");
        QList<SchemaEntry> enviades;
        {
            store::Database t = store::Database::open(plantilla);
            for (const QVariantList &r : t.rows(entrades))
                enviades << SchemaEntry{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()};
        }
        // An index of the user's under the name of a unique one of the program's (defined otherwise).
        const auto unicDelUsuari = [](const QString &nom, const QString &sql) { return store::nomIndexUnic(nom) && !store::indexUnicPropi(nom, sql); };
        QHash<QString, QString> teniu;
        for (const QVariantList &r : db.rows(entrades))
            teniu.insert(clauNom(r.value(1).toString()), r.value(3).toString());
        const bool claus = competicio && db.hasColumn(QStringLiteral("gim"), QStringLiteral("IdGim"))
                           && db.hasColumn(QStringLiteral("Baixes"), QStringLiteral("IdGim"))
                           && db.hasColumn(QStringLiteral("Dades"), QStringLiteral("UltimaClauGim"));
        store::Transaction tx(db);
        for (const SchemaEntry &e : std::as_const(enviades)) {
            const bool trigger = e.type == QLatin1String("trigger");
            if ((trigger && !claus) || !db.hasTable(e.table))
                continue;
            // The triggers noting texts to clean are made below with their table.
            if (trigger && (e.name.endsWith(QLatin1String("_TextosNous")) || e.name.endsWith(QLatin1String("_TextosCanviats"))))
                continue;
            const auto had = teniu.constFind(clauNom(e.name));
            // A trigger is always made again as shipped; an index only when it differs, but for
            // one of the user's under the name of one that tells tables of one shape apart, or of
            // a unique one of the program's (kept as the open keeps it).
            if (had != teniu.cend() && !trigger
                && (store::definicioComparable(*had) == store::definicioComparable(e.sql) || store::nomIndexDeFila(e.name) || unicDelUsuari(e.name, *had)))
                continue;
            if (had != teniu.cend())
                db.execute(QStringLiteral("DROP %1 %2").arg(trigger ? QStringLiteral("TRIGGER") : QStringLiteral("INDEX"),
                                                            store::quoteName(e.name)));
            if (trigger) {
                db.execute(e.sql);
            } else {
                // One over a column an older file lacks yet stays out, as in that file; a unique one
                // the copied rows refuse (rows the damage let share its values) is told.
                try {
                    db.execute(e.sql);
                } catch (const store::StoreError &x) {
                    if (x.number() == store::jet::DuplicateKey)
                        *taules << indexRefusat(e.name, e.table, e.sql);
                }
            }
        }
        // The program's own tables get the indexes the program makes them with: one the copy
        // holds otherwise (the damaged file's, a partial one that lost its condition) is made again.
        if (competicio)
            for (const QString &taula : store::taulesPrograma())
                if (db.hasTable(taula))
                    for (const QString &index : store::indexosTaulaPrograma(taula)) {
                        static const QRegularExpression nomIndex(QStringLiteral("index\\s+if\\s+not\\s+exists\\s+(\\S+)\\s+on\\s"),
                                                                 QRegularExpression::CaseInsensitiveOption);
                        const QString nom = nomIndex.match(index).captured(1);
                        const auto had = teniu.constFind(clauNom(nom));
                        if (had != teniu.cend() && unicDelUsuari(nom, *had))
                            continue;
                        try {
                            if (had != teniu.cend() && store::definicioComparable(*had) != store::definicioComparable(index))
                                db.execute(QStringLiteral("DROP INDEX ") + store::quoteName(nom));
                            db.execute(index);
                        } catch (const store::StoreError &x) {
                            if (x.number() == store::jet::DuplicateKey)
                                *taules << indexRefusat(nom, taula, index);
                        }
                    }
        // The rows came in by copy, unseen by the triggers that note texts to clean (and the copy's
        // notes may be lost): the notes' table and its triggers as the program makes them, and every
        // row holding such a text noted for the next open, as in a file the program wrote.
        if (claus)
            store::anotarTextosPerNetejar(db);
        tx.commit();
        return true;
    } catch (const store::StoreError &e) {
        fallidaStoreCopia(e, obert ? obert->handle() : nullptr, copy);
        *error = anotarCausaMotor(e.description(), e, e.objecte());
        return false;
    }
}

// Every index of the copy made again from its rows; one the rows refuse (a unique one over rows
// the damage made alike) is left out, and told, as when the copy was completed. Returns those left
// out.
QList<SchemaEntry> referIndexos(store::Database &db)
{
    QList<SchemaEntry> trets;
    store::Transaction tx(db);
    try {
        db.execute(QStringLiteral("REINDEX"));
    } catch (const store::StoreError &) {
        for (const QVariantList &r :
             db.rows(QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))) {
            const QString index = citar(r.value(0).toString());
            pasCopia("index");
            if (exec(db.handle(), QStringLiteral("REINDEX ") + index))
                continue;
            if (!exec(db.handle(), QStringLiteral("DROP INDEX ") + index))
                throw store::StoreError(store::jet::Other, QString::fromUtf8(sqlite3_errmsg(db.handle())));
            trets << SchemaEntry{QStringLiteral("index"), r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
        }
    }
    tx.commit();
    return trets;
}

// The rows of the copy (made by compaction, its indexes as the damaged file held them) for which an
// index the engine's check finds at fault (problems: the check's lines) holds an entry under their
// rowid with other values: a value changed in place, in the table or in the index, which nothing
// tells apart. The table's value is kept (the index is made again from the rows); the user is told
// each such row, as both held it. An index that only lacks a row's entry holds no other value for
// it: its rows are kept without a word. The check stops telling after its hundredth line: then
// every index of the copy is read, those its lines did not reach too.
QVector<TaulaRecuperada> filesDiscordants(store::Database &db, const QStringList &problems)
{
    static const QRegularExpression dIndex(QStringLiteral("(?:missing from index|entries in index|entry in index) (.+)$"));
    QStringList indexos;
    if (problems.size() >= 100) {
        for (const QVariantList &r : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name")))
            indexos << r.value(0).toString();
    } else {
        for (const QString &linia : problems)
            if (const QRegularExpressionMatch m = dIndex.match(linia); m.hasMatch() && !indexos.contains(m.captured(1)))
                indexos << m.captured(1);
    }
    QVector<TaulaRecuperada> out;
    for (const QString &index : std::as_const(indexos)) {
        try {
            const QString taula = db.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?"), {index}).toString();
            if (taula.isEmpty())
                continue;
            if (TaulaRecuperada t = discordantsDelFitxer(db.handle(), db.handle(), taula, index); !t.taula.isEmpty())
                out << t;
        } catch (const store::StoreError &) {
            // Nothing to tell by.
        }
    }
    return out;
}

// A repaired copy is taken only when it is sound and the open takes it: the engine's whole check
// (made once: the open's own check below is told so), then the open's check of its tables,
// columns, settings row and version (a copy that lost a table, or its settings row, would be
// refused by every open after the repair had called it repaired). An index its rows refuse is left
// out and told in *taules. A copy of a newer version is told as the damaged file danyat's (the copy
// itself is hidden, and removed).
bool verify(const QString &copy, const QString &connect, const QString &danyat, QString *error, QVector<TaulaRecuperada> *taules)
{
    pasCopia("verificar");
    std::optional<store::Database> obert;
    try {
        obert.emplace(store::Database::open(copy, connect));
        store::Database &db = *obert;
        QStringList problems = db.integrityProblems();
        // A compaction copies an index as the damaged file held it, also one that lost entries or
        // still holds rows gone, and the whole check finds every such index: the indexes are then
        // made again from the copied rows, and the copy checked again. (A copy that passes holds
        // every index as its rows would make it.)
        if (!problems.isEmpty()) {
            *taules << filesDiscordants(db, problems);
            const QList<SchemaEntry> trets = referIndexos(db);
            if (!trets.isEmpty()) {
                const QSet<QString> programa = objectesPrograma();
                for (const SchemaEntry &e : trets)
                    *taules << (delPrograma(programa, e) ? indexRefusat(e.name, e.table, e.sql) : noRefet(e));
            }
            problems = db.integrityProblems();
        }
        if (!problems.isEmpty()) {
            // The check's lines are the engine's English (for the log): the user is told the copy
            // did not pass it.
            *error = anotarCausaPropia(problems.join(QLatin1Char('\n')), 1594, {danyat});
            return false;
        }
        const bool consulta = store::esConsulta(db);
        store::comprovarFitxer(db, consulta, true);
        // A competition's copy keeps its participants' keys whole (the triggers included).
        if (!consulta && db.hasColumn(QStringLiteral("gim"), QStringLiteral("IdGim")))
            store::garantirClausParticipants(db);
        return true;
    } catch (const store::VersioPosterior &e) {
        // Told as the open tells a file of a newer version: of the damaged file.
        const store::VersioPosterior posterior(danyat, e.versio(), e.versioPrograma(), e.columnes());
        *error = anotarRefus(posterior.description(), 0, {}, std::make_exception_ptr(posterior));
        return false;
    } catch (const store::FitxerDanyat &e) {
        // The open's check refuses the copy (a table or column it must have, its settings row):
        // told in the user's language as that check's cause, of the damaged file's copy.
        *error = anotarRefus(e.description().replace(copy, danyat), 1594, {danyat}, std::current_exception());
        return false;
    } catch (const store::StoreError &e) {
        fallidaStoreCopia(e, obert ? obert->handle() : nullptr, copy);
        // What the check finds wrong with the copy is told of the damaged file: the copy is hidden,
        // and goes.
        *error = anotarCausaMotor(e.description().replace(copy, danyat), e, e.objecte() == copy ? danyat : e.objecte());
        return false;
    }
}

}  // namespace

QString baseReparacio(const QString &path)
{
    if (path.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        return path.left(path.size() - 4);
    const QFileInfo info(path);
    if (info.fileName().contains(QLatin1Char('.')))
        return path.left(path.size() - info.suffix().size() - 1);
    return path;
}

QString nomCopiaReparada(const QString &path)
{
    return baseReparacio(path) + QStringLiteral("New.mdb");
}

QString nomCopiaSeguretat(const QString &path)
{
    return baseReparacio(path) + QStringLiteral(".bak");
}

QString copiaSeguretatLliure(const QString &path)
{
    return nomLliure(nomCopiaSeguretat(path));
}

QString notaReparacio(const QString &path)
{
    const QFileInfo info(path);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".reparacio"));
}

bool reparable(const QString &path)
{
    // (One look at its header: a file that begins as this engine's cannot begin as an Access file,
    // whose name of its kind stands from its fifth byte, where the engine's own name goes on.)
    return QFileInfo(path).isFile() && store::isSqliteFile(path);
}

// The damaged file at path opened to be read only, its schema as it stands, also rows that no
// longer parse (null where it cannot be opened).
static Connexio obrirDanyat(const QString &path)
{
    sqlite3 *src = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    Connexio c(src, sqlite3_close_v2);
    if (opened != SQLITE_OK)
        return Connexio(nullptr, sqlite3_close_v2);
    store::temporalsEnMemoria(src);
    sqlite3_db_config(src, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    return c;
}

bool dadesPerRefer(const QString &path)
{
    if (!reparable(path))
        return false;
    const Connexio c = obrirDanyat(path);
    sqlite3 *src = c.get();
    if (!src)
        return false;
    // (Not a table of the user's named so but for case, without the column Model.)
    Statement q(src, QStringLiteral("SELECT count(*) FROM sqlite_master m WHERE type = 'table' AND name = 'Dades' COLLATE NOCASE "
                                    "AND sql IS NOT NULL AND (name = 'Dades' OR EXISTS (SELECT 1 FROM pragma_table_info(m.name) "
                                    "WHERE name = 'Model' COLLATE NOCASE))"));
    if (!q.stmt || sqlite3_step(q.stmt) != SQLITE_ROW || sqlite3_column_int64(q.stmt, 0) != 0)
        return false;
    return LecturaPerArrel::ambArbresSenseTaula(src);
}

// Whether Dades' own tree, as its schema row names it, does not hold its one row (it holds none,
// more than one, or rows wider than Dades), while another tree of a table (that another schema row
// names, or none) holds one row of Dades' shape: the two rows name each other's trees.
static bool dadesEnUnAltreArbre(sqlite3 *src)
{
    DefinicioTaula dades;
    for (const DefinicioTaula &t : definicionsDe(src))
        if (t.nom == QLatin1String("Dades"))
            dades = t;
    const qint64 propi = arrelDe(src, QStringLiteral("Dades"), true);
    if (dades.columnes.isEmpty() || propi <= 1)
        return false;
    LecturaPerArrel lectura(src);
    if (!lectura.handle() || (lectura.files(propi) == 1 && lectura.deForma(dades, propi)))
        return false;
    // Every other tree of a table: those other rows of the schema name, and those none names.
    QVector<qint64> arbres = lectura.arbresOrfes();
    {
        Statement q(src, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND rootpage > 1 ORDER BY rootpage"));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
            arbres << sqlite3_column_int64(q.stmt, 0);
    }
    for (const qint64 p : std::as_const(arbres))
        if (p != propi && lectura.files(p) == 1 && lectura.deForma(dades, p))
            return true;
    return false;
}

bool dadesEnUnAltreArbre(const QString &path)
{
    if (!reparable(path))
        return false;
    const Connexio c = obrirDanyat(path);
    return c && dadesEnUnAltreArbre(c.get());
}

bool esConsultaDanyada(const QString &path)
{
    if (!reparable(path))
        return false;
    const Connexio c = obrirDanyat(path);
    if (!c)
        return false;
    LecturaPerArrel lectura(c.get());
    bool consulta = false;
    int versio = 0;
    tipusFitxer(c.get(), lectura, &consulta, &versio);
    return consulta;
}

bool dadesMesAmplaQueLaTaula(const QString &path)
{
    if (!reparable(path))
        return false;
    // Read on one connection, its read lock held throughout: its schema, then the header and Dades'
    // page through its own handle of SQLite's layer (another connection of this process may hold
    // the file, and a handle of our own would give its locks away).
    qint64 arrel = 0, columnes = 0, mida = 0;
    QByteArray pagina;
    {
        sqlite3 *src = nullptr;
        const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(src, sqlite3_close_v2);
        if (opened != SQLITE_OK || sqlite3_exec(src, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        const auto acabar = qScopeGuard([&] { sqlite3_exec(src, "ROLLBACK", nullptr, nullptr, nullptr); });
        {
            Statement q(src, QStringLiteral("SELECT rootpage, (SELECT count(*) FROM pragma_table_info('Dades')) FROM sqlite_master "
                                            "WHERE type = 'table' AND name = 'Dades'"));
            if (!q.stmt || sqlite3_step(q.stmt) != SQLITE_ROW)
                return false;
            arrel = sqlite3_column_int64(q.stmt, 0);
            columnes = sqlite3_column_int64(q.stmt, 1);
        }
        sqlite3_file *f = nullptr;
        sqlite3_int64 total = 0;
        if (arrel <= 1 || columnes <= 0 || sqlite3_file_control(src, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f
            || !f->pMethods || f->pMethods->xFileSize(f, &total) != SQLITE_OK || total < 100)
            return false;
        unsigned char capcalera[100];
        if (f->pMethods->xRead(f, capcalera, 100, 0) != SQLITE_OK)
            return false;
        mida = (capcalera[16] << 8) | capcalera[17];
        if (mida == 1)
            mida = 65536;
        if (mida < 512 || arrel * mida > total)
            return false;
        pagina.resize(mida);
        if (f->pMethods->xRead(f, pagina.data(), int(mida), (arrel - 1) * mida) != SQLITE_OK)
            return false;
    }
    const auto b = [&](qint64 o) { return o < pagina.size() ? qint64(uchar(pagina.at(o))) : -1; };
    // A leaf of a table's rows holding one cell: its record's header, value by value.
    if (pagina.size() != mida || b(0) != 0x0d || (b(3) << 8 | b(4)) != 1)
        return false;
    qint64 o = b(8) << 8 | b(9);
    const auto varint = [&]() {
        qint64 v = 0;
        for (int i = 0; i < 9 && o < mida; ++i) {
            const qint64 c = b(o++);
            if (i == 8)
                return (v << 8) | c;
            v = (v << 7) | (c & 0x7f);
            if (!(c & 0x80))
                return v;
        }
        return qint64(-1);
    };
    varint();  // its payload's length
    varint();  // its rowid
    const qint64 inici = o;
    const qint64 fi = inici + varint();
    qint64 valors = 0;
    while (o < fi && o < mida && varint() >= 0)
        ++valors;
    return o == fi && valors > columnes;
}

QVector<TaulaRecuperada> ResultatReparacio::ambPerdues() const
{
    QVector<TaulaRecuperada> out;
    for (const TaulaRecuperada &t : taules)
        // The notes of texts to clean are made again from the rows copied (by the copy's
        // completion, or by the next open where the copy lacks their triggers): none is lost. A
        // table of the user's under their name but for case is told as any other added table.
        if ((clauNom(t.taula) != QLatin1String("textospernetejar") || t.noRefet != TaulaRecuperada::Afegit::Cap)
            && (t.perdudes() != 0 || t.definicioPerduda || !t.confosaAmb.isEmpty() || t.noRefet != TaulaRecuperada::Afegit::Cap
            || t.indexRefusat || t.clauPerduda || t.arbreDubtos || !t.altra.isEmpty() || !t.filesDiscordants.isEmpty()
            || !t.fullesPerForma.isEmpty() || !t.filesTallades.isEmpty() || !t.filesNomesClau.isEmpty() || t.filesDeDorsalsPerduts != 0
            || !t.participantsPerduts.isEmpty() || t.filesDeClausSoltes != 0))
            out << t;
    return out;
}

namespace {

// The wait for another holder of the damaged file (a write of another computer) to let it go.
constexpr int EsperaRetenir = 5000;

// Makes the empty file the copy is written into: a temporary file of the repair's own, named in
// the note before anything is written in it, so that a stop at any moment leaves no copy that the
// next start cannot tell for the repair's own. The copy takes its name once made.
// *error: the system's error (errno) when it cannot.
bool ferFitxerCopia(const QString &path, QString *copy, Identitat *lloc, int *error)
{
    anotarReparacioPendent(path, true);
    *copy = ferTemporal(path, error);
    if (!copy->isEmpty()) {
        *lloc = identitatFitxer(*copy, false);
        NotaReparacio nota;
        nota.copia = *copy;
        nota.identitatCopia = *lloc;
        errno = 0;
        if (lloc->valida() && escriureNotaReparacio(path, nota))
            return true;
        *error = errno ? errno : EIO;
        QFile::remove(*copy);
    }
    anotarReparacioPendent(path, false);
    return false;
}

// The copy made again from nothing (its file emptied, the journal SQLite left beside it gone);
// *error: the system's error when it cannot.
bool buidarCopia(const QString &copy, int *error)
{
    for (const QString &c : common::databaseCompanions(copy))
        if (QFileInfo::exists(c) && common::isDatabaseCompanion(c))
            QFile::remove(c);
    errno = 0;
    if (QFile::resize(copy, 0))
        return true;
    *error = errno ? errno : EIO;
    return false;
}

// The name of the table a CREATE TABLE text defines, as the engine takes it from the text (empty
// when the text defines no table).
QString taulaDeLaCreacio(const QString &sql)
{
    const QVector<store::PecaSql> p = store::pecesSql(sql);
    const auto paraula = [&](qsizetype i, const char *w) {
        return i < p.size() && p.at(i).tipus == store::PecaSql::Paraula && clauNom(p.at(i).text) == QLatin1String(w);
    };
    qsizetype k = 0;
    if (!paraula(k++, "create"))
        return {};
    if (paraula(k, "temp") || paraula(k, "temporary"))
        ++k;
    if (!paraula(k++, "table"))
        return {};
    if (paraula(k, "if") && paraula(k + 1, "not") && paraula(k + 2, "exists"))
        k += 3;
    if (k + 1 < p.size() && p.at(k + 1).tipus == store::PecaSql::Signe && p.at(k + 1).text == QLatin1String("."))
        k += 2;  // its schema's name first
    return k < p.size() && p.at(k).tipus != store::PecaSql::Signe ? p.at(k).text : QString();
}

// A row whose long value's overflow chain runs astray (see filesDesbordadesDAltri): its rowid
// (none for a table without rowid), and the bytes of its record read sound, those stored before
// its chain runs astray, of its record's total.
struct FilaDesbordada {
    qint64 rowid = 0;
    bool ambRowid = true;
    QByteArray sana;
    qint64 total = 0;
    // (A table without rowid) Not astray: a sound row's record whole, which a row astray whose key
    // is cut may begin as.
    bool sencera = false;
    // Its chain's first page is its own: it runs astray past it. (Where the page its cell names
    // is not, the cell itself may be what is damaged: its bytes are no value to keep.)
    bool primeraSana = false;
    // (A table without rowid, astray) Its record as the engine reads it, its chain followed
    // whatever pages it runs onto; empty where the engine cannot (a page out of the file).
    QByteArray comLlegeix;
    // The bytes of its record its cell holds.
    qint64 local = 0;
    // (Whole) The bytes of each page of its chain, and those of its last page past its record's end.
    qint64 pagina = 0;
    QByteArray cua;
    // (Cut for a crossing one index alone tells) The columns whose index's value is not given back:
    // that index's entries of two alike rows swapped read the same.
    QStringList dubtoses;
};

// The rows of each table whose long value's overflow chain leads onto a page a tree or the list of
// free pages owns, onto a page another chain (or this one) reaches as well, onto no page of the
// file, or ends before the value does: the engine reads such a value with another page's bytes in
// it, and the columns stored after it in the chain with them. By table name (a table's with rowid
// or without). An index's entry is not among them: the copy's check makes again an index that
// disagrees with the copy's rows.
// (senceres: each other row of a table with rowid whose long value's chain is whole, its record
// read whole from it.)
QMap<QString, QVector<FilaDesbordada>> filesDesbordadesDAltri(sqlite3 *src, const QByteArray &bytes,
                                                              QMap<QString, QVector<FilaDesbordada>> *senceres = nullptr)
{
    QMap<QString, QVector<FilaDesbordada>> out;
    const qint64 size = bytes.size();
    if (size < 100)
        return out;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto u16 = [b](qint64 o) { return qint64((b[o] << 8) | b[o + 1]); };
    const auto u32 = [b](qint64 o) { return (qint64(b[o]) << 24) | (qint64(b[o + 1]) << 16) | (qint64(b[o + 2]) << 8) | qint64(b[o + 3]); };
    const qint64 mida = u16(16) == 1 ? 65536 : u16(16);
    if (mida < 512 || (mida & (mida - 1)) != 0)
        return out;
    const qint64 pagines = size / mida;
    const qint64 util = mida - b[20];
    if (util < 480)
        return out;
    // A varint at o, no further than fi; false where it runs past.
    const auto varint = [b](qint64 o, qint64 fi, quint64 *v, qint64 *n) {
        quint64 r = 0;
        for (int i = 0; i < 9; ++i) {
            if (o + i >= fi)
                return false;
            const unsigned char c = b[o + i];
            if (i == 8) {
                r = (r << 8) | c;
                *v = r;
                *n = 9;
                return true;
            }
            r = (r << 7) | (c & 0x7f);
            if (!(c & 0x80)) {
                *v = r;
                *n = i + 1;
                return true;
            }
        }
        return false;
    };
    // The trees, by their root: every page of a tree is owned by it. A table's tree, with rowid or
    // without, by its name.
    QVector<std::pair<qint64, QString>> arrels{{1, QString()}};
    {
        Statement q(src, QStringLiteral("SELECT rootpage, CASE WHEN type = 'table' THEN name END FROM sqlite_master "
                                        "WHERE rootpage > 1 ORDER BY rootpage"));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
            arrels.push_back({sqlite3_column_int64(q.stmt, 0), text(q.stmt, 1)});
    }
    QSet<qint64> propies;
    // The free pages are the list's.
    for (qint64 t = u32(32), voltes = 0; t >= 2 && t <= pagines && voltes < pagines && !propies.contains(t); ++voltes) {
        propies.insert(t);
        const qint64 o = (t - 1) * mida;
        const qint64 n = u32(o + 4);
        for (qint64 i = 0; i < n && 8 + 4 * i + 4 <= util; ++i)
            if (const qint64 f = u32(o + 8 + 4 * i); f >= 2 && f <= pagines)
                propies.insert(f);
        t = u32(o);
    }
    // Each chain: the table (empty for an index's or the schema's entry), its row, the part of the
    // record its cell holds and its pages.
    struct Cadena {
        QString taula;
        bool ambRowid = true;
        qint64 rowid = 0;
        qint64 inici = 0;
        qint64 local = 0;
        qint64 total = 0;
        qint64 primera = 0;
        qint64 pagines = 0;
    };
    QVector<Cadena> cadenes;
    // (A page two trees reach is read once: its chains are counted once.)
    QSet<qint64> vistes;
    for (const auto &[arrel, taula] : std::as_const(arrels)) {
        std::vector<qint64> pendents{arrel};
        while (!pendents.empty()) {
            const qint64 p = pendents.back();
            pendents.pop_back();
            if (p < 1 || p > pagines || vistes.contains(p))
                continue;
            const qint64 o = (p - 1) * mida, h = o + (p == 1 ? 100 : 0);
            const unsigned char tipus = b[h];
            if (tipus != 0x02 && tipus != 0x05 && tipus != 0x0a && tipus != 0x0d)
                continue;
            vistes.insert(p);
            propies.insert(p);
            const bool interior = tipus == 0x02 || tipus == 0x05;
            const qint64 cap = h + (interior ? 12 : 8);
            const qint64 n = u16(h + 3);
            if (cap + 2 * n > o + util)
                continue;
            if (interior)
                pendents.push_back(u32(h + 8));
            for (qint64 i = 0; i < n; ++i) {
                const qint64 c = o + u16(cap + 2 * i);
                if (c < cap + 2 * n || c >= o + util)
                    continue;
                qint64 at = c;
                if (interior) {
                    if (at + 4 > o + util)
                        continue;
                    pendents.push_back(u32(at));
                    at += 4;
                    if (tipus == 0x05)
                        continue;
                }
                quint64 total = 0, rowid = 0;
                qint64 l = 0;
                if (!varint(at, o + util, &total, &l))
                    continue;
                at += l;
                if (tipus == 0x0d) {
                    if (!varint(at, o + util, &rowid, &l))
                        continue;
                    at += l;
                }
                const qint64 x = tipus == 0x0d ? util - 35 : ((util - 12) * 64 / 255) - 23;
                if (total <= quint64(x) || total > quint64(1) << 31)
                    continue;
                const qint64 m = ((util - 12) * 32 / 255) - 23;
                const qint64 k = m + qint64((total - quint64(m)) % quint64(util - 4));
                const qint64 local = k <= x ? k : m;
                if (at + local + 4 > o + util)
                    continue;
                // An entry of the index kind in a table's tree is a row of that table without rowid.
                cadenes.push_back({taula, tipus == 0x0d, qint64(rowid), at, local, qint64(total), u32(at + local),
                                   (qint64(total) - local + util - 5) / (util - 4)});
            }
        }
    }
    // Each page the chains reach, by how many times.
    QHash<qint64, int> vegades;
    const auto recorre = [&](const Cadena &c, const std::function<bool(qint64)> &pagina) {
        qint64 p = c.primera;
        for (qint64 i = 0; i < c.pagines; ++i) {
            if (p < 2 || p > pagines || !pagina(p))
                return false;
            p = u32((p - 1) * mida);
        }
        return true;
    };
    for (const Cadena &c : std::as_const(cadenes))
        recorre(c, [&](qint64 p) { return !propies.contains(p) && ++vegades[p] == 1; });
    for (const Cadena &c : std::as_const(cadenes)) {
        if (c.taula.isEmpty())
            continue;
        // The record as far as its pages are its own: its cell's part, then each page's up to the
        // first that is not.
        QByteArray sana(bytes.constData() + c.inici, int(c.local));
        qint64 darrera = 0;
        if (!recorre(c, [&](qint64 p) {
                if (propies.contains(p) || vegades.value(p) != 1)
                    return false;
                sana.append(bytes.constData() + (p - 1) * mida + 4, int(qMin(util - 4, c.total - sana.size())));
                darrera = p;
                return true;
            })) {
            QByteArray llegit;
            if (!c.ambRowid) {
                llegit = QByteArray(bytes.constData() + c.inici, int(c.local));
                if (!recorre(c, [&](qint64 p) {
                        llegit.append(bytes.constData() + (p - 1) * mida + 4, int(qMin(util - 4, c.total - llegit.size())));
                        return true;
                    }))
                    llegit.clear();
            }
            out[c.taula].push_back({c.rowid, c.ambRowid, sana, c.total, false, sana.size() > c.local, llegit});
        } else if (!c.ambRowid)
            out[c.taula].push_back({c.rowid, c.ambRowid, sana, c.total, true, true});
        else if (senceres) {
            FilaDesbordada f{c.rowid, true, sana, c.total, true, true, {}, c.local};
            f.pagina = util - 4;
            const qint64 usats = c.total - c.local - (c.pagines - 1) * (util - 4);
            f.cua = QByteArray(bytes.constData() + (darrera - 1) * mida + 4 + usats, int(util - 4 - usats));
            (*senceres)[c.taula].push_back(f);
        }
    }
    // Only where a row of the table runs astray.
    for (auto it = out.begin(); it != out.end();) {
        if (std::all_of(it.value().cbegin(), it.value().cend(), [](const FilaDesbordada &f) { return f.sencera; }))
            it = out.erase(it);
        else
            ++it;
    }
    return out;
}

// The values of a record whose bytes are read sound only as far as sana: each value stored whole
// within sana, then the first that is not, cut where a text is (at a character's end in the file's
// encoding, enc), emptied otherwise. False where sana does not hold the record's header whole.
struct ValorLlegit {
    int tipus = SQLITE_NULL;  // (-SQLITE_TEXT: a text in UTF-8, whatever the file's encoding)
    qint64 enter = 0;
    double real = 0;
    QByteArray bytes;
};
// The value of a statement's column col, its text in UTF-8.
ValorLlegit valorDeColumna(sqlite3_stmt *st, int col)
{
    ValorLlegit v;
    v.tipus = sqlite3_column_type(st, col);
    v.enter = sqlite3_column_int64(st, col);
    v.real = sqlite3_column_double(st, col);
    if (v.tipus == SQLITE_BLOB)
        v.bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, col)), sqlite3_column_bytes(st, col));
    if (v.tipus == SQLITE_TEXT) {
        v.bytes = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col));
        v.tipus = -SQLITE_TEXT;  // (UTF-8, as read)
    }
    return v;
}
bool valorsSans(const QByteArray &sana, int enc, QVector<ValorLlegit> *valors, int *tallat, int *guardats, QVector<quint64> *tipusLlegits = nullptr)
{
    const auto *b = reinterpret_cast<const unsigned char *>(sana.constData());
    const qint64 n = sana.size();
    const auto varint = [&](qint64 o, quint64 *v) -> qint64 {
        quint64 r = 0;
        for (int i = 0; i < 9 && o + i < n; ++i) {
            if (i == 8) {
                *v = (r << 8) | b[o + i];
                return 9;
            }
            r = (r << 7) | (b[o + i] & 0x7f);
            if (!(b[o + i] & 0x80)) {
                *v = r;
                return i + 1;
            }
        }
        return 0;
    };
    // The bytes a value of serial type t takes.
    const auto midaDe = [](quint64 t) -> qint64 {
        static const int mides[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
        return t >= 12 ? qint64((t - (t % 2 ? 13 : 12)) / 2) : mides[t];
    };
    quint64 capcalera = 0;
    qint64 at = varint(0, &capcalera);
    if (at == 0 || capcalera > quint64(n))
        return false;
    QVector<quint64> tipus;
    while (at < qint64(capcalera)) {
        quint64 t = 0;
        const qint64 l = varint(at, &t);
        if (l == 0 || t == 10 || t == 11 || t > (quint64(1) << 32))
            return false;
        tipus << t;
        at += l;
    }
    *guardats = int(tipus.size());
    if (tipusLlegits)
        *tipusLlegits = tipus;
    *tallat = -1;
    qint64 o = qint64(capcalera);
    for (int i = 0; i < tipus.size(); ++i) {
        const quint64 t = tipus.at(i);
        const qint64 mida = midaDe(t);
        ValorLlegit v;
        if (o + mida > n) {
            // The value the chain runs astray in: a text cut at its last whole character.
            *tallat = i;
            if (t >= 13 && t % 2 && o < n) {
                QByteArray part = sana.mid(int(o));
                if (enc == SQLITE_UTF8) {
                    int fi = int(part.size());
                    int inici = fi;
                    while (inici > 0 && (quint8(part.at(inici - 1)) & 0xc0) == 0x80 && fi - inici < 3)
                        --inici;
                    if (inici > 0) {
                        const quint8 cap = quint8(part.at(inici - 1));
                        const int llarg = cap >= 0xf0 ? 4 : cap >= 0xe0 ? 3 : cap >= 0xc0 ? 2 : 1;
                        if (llarg > fi - inici + 1)
                            part.truncate(inici - 1);
                    }
                } else {
                    part.truncate(part.size() & ~1);
                    if (part.size() >= 2) {
                        const int u = enc == SQLITE_UTF16LE ? (quint8(part.at(part.size() - 1)) << 8) | quint8(part.at(part.size() - 2))
                                                            : (quint8(part.at(part.size() - 2)) << 8) | quint8(part.at(part.size() - 1));
                        if (u >= 0xd800 && u <= 0xdbff)
                            part.chop(2);
                    }
                }
                if (!part.isEmpty()) {
                    v.tipus = SQLITE_TEXT;
                    v.bytes = part;
                }
            }
            *valors << v;
            return true;
        }
        if (t >= 1 && t <= 6) {
            qint64 x = qint8(b[o]);
            for (qint64 k = 1; k < mida; ++k)
                x = (x << 8) | b[o + k];
            v.tipus = SQLITE_INTEGER;
            v.enter = x;
        } else if (t == 7) {
            quint64 x = 0;
            for (int k = 0; k < 8; ++k)
                x = (x << 8) | b[o + k];
            v.tipus = SQLITE_FLOAT;
            std::memcpy(&v.real, &x, sizeof x);
        } else if (t == 8 || t == 9) {
            v.tipus = SQLITE_INTEGER;
            v.enter = t == 9;
        } else if (t >= 12) {
            v.tipus = t % 2 ? SQLITE_TEXT : SQLITE_BLOB;
            v.bytes = sana.mid(int(o), int(mida));
        }
        *valors << v;
        o += mida;
    }
    return true;
}

// A value read (of the file's encoding, enc) as one that compares alike whichever way it was read.
QVariant comparable(const ValorLlegit &v, int enc = SQLITE_UTF8)
{
    switch (v.tipus) {
    case SQLITE_INTEGER: return QVariant(v.enter);
    case SQLITE_FLOAT: return QVariant(v.real);
    case -SQLITE_TEXT: return QVariant(QString::fromUtf8(v.bytes));
    case SQLITE_TEXT: {
        if (enc == SQLITE_UTF8)
            return QVariant(QString::fromUtf8(v.bytes));
        QString t;
        for (int i = 0; i + 1 < v.bytes.size(); i += 2)
            t += QChar(enc == SQLITE_UTF16LE ? ushort((quint8(v.bytes.at(i + 1)) << 8) | quint8(v.bytes.at(i)))
                                             : ushort((quint8(v.bytes.at(i)) << 8) | quint8(v.bytes.at(i + 1))));
        return QVariant(t);
    }
    case SQLITE_BLOB: return QVariant(v.bytes);
    default: return QVariant();
    }
}

// Whether a value of serial type t in a record (of the file's encoding, enc) may be v, as an index
// holds it: of its kind and length (an integer of the size the engine stores it in; a whole number
// of a column of real numbers stored as such an integer).
bool tipusDelValor(quint64 t, const ValorLlegit &v, int enc)
{
    const auto enter = [t](qint64 x) {
        if (t == 8 || t == 9)
            return x == qint64(t - 8);
        const quint64 minim = x >= -128 && x <= 127 ? 1 : x >= -32768 && x <= 32767 ? 2 : x >= -8388608 && x <= 8388607 ? 3
                              : x >= -2147483648LL && x <= 2147483647LL ? 4 : x >= -140737488355328LL && x <= 140737488355327LL ? 5 : 6;
        return t == minim;
    };
    switch (v.tipus) {
    case SQLITE_NULL: return t == 0;
    case SQLITE_INTEGER: return enter(v.enter);
    case SQLITE_FLOAT:
        return t == 7 || (std::abs(v.real) < 9.2e18 && v.real == std::trunc(v.real) && enter(qint64(v.real)));
    case SQLITE_BLOB: return t >= 12 && t % 2 == 0 && qint64((t - 12) / 2) == v.bytes.size();
    default: {
        const qint64 mida = v.tipus == SQLITE_TEXT || enc == SQLITE_UTF8 ? v.bytes.size() : QString::fromUtf8(v.bytes).size() * 2;
        return t >= 13 && t % 2 == 1 && qint64((t - 13) / 2) == mida;
    }
    }
}

// The rows of the copy's table named by a participant's bib (Rot, by its column Num), but for
// those naming her by her own key too, which nobody else is ever given (Correccions and
// RutesMobils rows with IdGim): its table, its bib column, and whether only rows without a key.
struct LligadaAlDorsal {
    const char *taula;
    const char *columna;
    bool senseClau;
};
constexpr LligadaAlDorsal LligadesAlDorsal[] = {{"Rot", "Num", false}, {"Correccions", "Num", true}, {"RutesMobils", "Dorsal", true}};

// The encoding of src's texts.
int codificacioDe(sqlite3 *src)
{
    Statement e(src, QStringLiteral("PRAGMA encoding"));
    if (e.stmt && sqlite3_step(e.stmt) == SQLITE_ROW)
        return text(e.stmt, 0) == QLatin1String("UTF-16le") ? SQLITE_UTF16LE : text(e.stmt, 0) == QLatin1String("UTF-16be") ? SQLITE_UTF16BE : SQLITE_UTF8;
    return SQLITE_UTF8;
}

// The values an index holds for one column, by the rowid of each entry (the first entry where two
// name one rowid, as a look-up by rowid finds it); none where the index does not cover the column.
using ValorsDeLIndex = std::optional<QHash<qint64, ValorLlegit>>;

// The value the index idx of taula holds for column col of the row rowid, read from that index
// alone (its text in UTF-8); false where it holds none. Each index is read once, whole, into
// llegits: a look-up by rowid walks the whole index, and rows are looked up by the thousand.
bool valorDeLIndex(sqlite3 *src, const QString &taula, const QString &col, const QString &idx, qint64 rowid, ValorLlegit *v,
                   QHash<QString, ValorsDeLIndex> *llegits)
{
    const QString clau = taula + QChar(0) + col + QChar(0) + idx;
    auto it = llegits->find(clau);
    if (it == llegits->end()) {
        ValorsDeLIndex valors;
        bool cobert = false;
        {
            Statement pla(src, QStringLiteral("EXPLAIN QUERY PLAN SELECT %1 FROM %2 INDEXED BY %3 WHERE rowid = ?1").arg(citar(col), citar(taula), citar(idx)));
            while (pla.stmt && sqlite3_step(pla.stmt) == SQLITE_ROW)
                cobert = cobert || text(pla.stmt, 3).contains(QLatin1String("COVERING INDEX"));
        }
        Statement q(src, QStringLiteral("SELECT rowid, %1 FROM %2 INDEXED BY %3").arg(citar(col), citar(taula), citar(idx)));
        if (cobert && q.stmt) {
            valors.emplace();
            while (sqlite3_step(q.stmt) == SQLITE_ROW) {
                const qint64 r = sqlite3_column_int64(q.stmt, 0);
                if (valors->contains(r))
                    continue;
                valors->insert(r, valorDeColumna(q.stmt, 1));
            }
        }
        it = llegits->insert(clau, valors);
    }
    if (!it->has_value() || !(*it)->contains(rowid))
        return false;
    *v = (*it)->value(rowid);
    return true;
}

// The rows of senceres (chains whole in their structure) whose chain runs onto another row's pages
// (two chains crossed, each reading the other's tail, where a value may still agree by chance).
// Each is added to desbordades as a row whose chain runs astray past its cell's part. Such a row
// is one whose columns stored wholly in its chain disagree, two at least, with what the table's
// indexes hold for its rowid; or one at least, where its record read from its cell and its own
// pages up to one, then another row's chain from there on (whole or astray), holds in each of them
// what the indexes hold for it: then that other row, whatever its indexes say, reads her tail too.
// (One index alone disagreeing may be that index's fault, which the copy makes again from the
// rows: it is not the crossing unless another row's chain holds her own values.)
void filesCreuades(sqlite3 *src, const QMap<QString, QVector<FilaDesbordada>> &senceres, QMap<QString, QVector<FilaDesbordada>> *desbordades)
{
    const int enc = codificacioDe(src);
    QHash<QString, ValorsDeLIndex> llegits;
    for (auto it = senceres.cbegin(); it != senceres.cend(); ++it) {
        const QString &taula = it.key();
        QStringList ordre;
        QString alies;
        {
            Statement q(src, QStringLiteral("SELECT name, pk > 0 AND upper(type) = 'INTEGER' AND (SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0) = 1 "
                                            "FROM pragma_table_xinfo(?1) WHERE hidden <> 2 ORDER BY cid"),
                        taula);
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
                ordre << text(q.stmt, 0);
                if (sqlite3_column_int(q.stmt, 1))
                    alies = text(q.stmt, 0);
            }
        }
        QHash<QString, QString> indexats;
        {
            Statement q(src, QStringLiteral("SELECT x.name, l.name FROM pragma_index_list(?1) l, pragma_index_info(l.name) x WHERE l.partial = 0"), taula);
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                if (!indexats.contains(text(q.stmt, 0)))
                    indexats.insert(text(q.stmt, 0), text(q.stmt, 1));
        }
        if (indexats.isEmpty())
            continue;
        // What a row's cell holds (the header of its record, the value it cuts last): where that
        // value ends in the record (fi); a header that types each column up to it as empty (the
        // values from fi on read after it as the record reads them); and the indexed columns after
        // it with the values the indexes hold for the row's rowid. False where the cell does not
        // hold the header whole.
        struct Cap {
            qint64 fi = 0;
            QByteArray capcalera;
            QVector<std::pair<int, QVariant>> indexats;
        };
        const auto llegirCap = [&](const FilaDesbordada &f, Cap *c) {
            QVector<ValorLlegit> locals;
            QVector<quint64> tipus;
            int tl = -1, gl = 0;
            if (!valorsSans(f.sana.left(int(f.local)), enc, &locals, &tl, &gl, &tipus) || tl < 0)
                return false;
            const auto varint = [](quint64 v) {
                QByteArray r(1, char(v & 0x7f));
                while (v >>= 7)
                    r.prepend(char(0x80 | (v & 0x7f)));
                return r;
            };
            QByteArray tipusBuits;
            for (int i = 0; i < tipus.size(); ++i)
                tipusBuits += varint(i <= tl ? 0 : tipus.at(i));
            qint64 mida = tipusBuits.size() + 1;
            while (varint(quint64(mida)).size() + tipusBuits.size() != mida)
                ++mida;
            c->capcalera = varint(quint64(mida)) + tipusBuits;
            quint64 h = 0;
            for (int i = 0; i < 9 && i < f.sana.size(); ++i) {
                h = (h << 7) | (quint8(f.sana.at(i)) & 0x7f);
                if (!(quint8(f.sana.at(i)) & 0x80))
                    break;
            }
            static const qint64 mides[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
            c->fi = qint64(h);
            for (int i = 0; i <= tl; ++i)
                c->fi += tipus.at(i) >= 12 ? qint64((tipus.at(i) - (tipus.at(i) % 2 ? 13 : 12)) / 2) : mides[tipus.at(i)];
            for (int i = tl + 1; i < tipus.size() && i < ordre.size(); ++i) {
                ValorLlegit v;
                if (ordre.at(i) != alies && indexats.contains(ordre.at(i))
                    && valorDeLIndex(src, taula, ordre.at(i), indexats.value(ordre.at(i)), f.rowid, &v, &llegits))
                    c->indexats.push_back({i, comparable(v, enc)});
            }
            return c->fi < f.total;
        };
        // How many of the indexed columns after the value cut the record holds otherwise than its
        // indexes where its bytes from fi on are cua (those columns in *quines); -1 where they are
        // not read whole.
        const auto desacords = [&](const Cap &c, const QByteArray &cua, QStringList *quines = nullptr) {
            QVector<ValorLlegit> valors;
            int t = -1, g = 0;
            if (!valorsSans(c.capcalera + cua, enc, &valors, &t, &g) || t >= 0)
                return -1;
            int k = 0;
            for (const auto &[i, v] : c.indexats)
                if (i >= valors.size() || v != comparable(valors.at(i), enc)) {
                    ++k;
                    if (quines)
                        *quines << ordre.at(i);
                }
            return k;
        };
        // The bytes of row c's chain from its first page on, from off, len of them (fewer where its
        // chain is not read so far: a whole one's to its last page's end, one astray's as far as its
        // own pages go).
        const auto trosCadena = [](const FilaDesbordada &c, qint64 off, qint64 len) {
            QByteArray r = c.sana.mid(int(c.local + off), int(len));
            if (r.size() < len)
                r += c.cua.mid(int(c.local + off + r.size() - c.sana.size()), int(len - r.size()));
            return r;
        };
        // The chains another row's head may cross onto: each other row's of the table, whole or astray.
        QVector<const FilaDesbordada *> cadenes;
        const QVector<FilaDesbordada> perdudes = desbordades->value(taula);
        for (const FilaDesbordada &f : it.value())
            cadenes << &f;
        for (const FilaDesbordada &f : perdudes)
            if (f.ambRowid && f.primeraSana && f.sana.size() > f.local)
                cadenes << &f;
        // The rows whose own record disagrees with two indexes at least; each pair found crossing
        // where one index alone disagrees, with that index's column.
        QSet<qint64> creuades, dues;
        struct Parella {
            qint64 a = 0, b = 0;
            QString columna;
        };
        QVector<Parella> perUnIndex;
        for (const FilaDesbordada &f : it.value()) {
            Cap cap;
            if (f.pagina <= 0 || !llegirCap(f, &cap) || cap.indexats.isEmpty())
                continue;
            QStringList quines;
            const int k = desacords(cap, f.sana.mid(int(cap.fi)), &quines);
            if (k <= 0)
                continue;
            if (k >= 2) {
                creuades.insert(f.rowid);
                dues.insert(f.rowid);
            }
            // Her head, then another's chain from the page where what follows the value begins on:
            // where that holds what her indexes hold, the two chains crossed, and the other row reads
            // her tail (whatever its indexes say of it) as she reads its.
            const qint64 u = f.pagina, pagines = (f.total - f.local + u - 1) / u, llarg = f.total - cap.fi;
            bool trobada = false;
            for (qint64 j = qMax<qint64>(1, (cap.fi - f.local) / u); !trobada && j < pagines; ++j)
                for (const FilaDesbordada *altra : std::as_const(cadenes)) {
                    if (altra->rowid == f.rowid)
                        continue;
                    const qint64 x = f.local + j * u;
                    const QByteArray cua = cap.fi >= x ? trosCadena(*altra, cap.fi - f.local, llarg)
                                                       : f.sana.mid(int(cap.fi), int(x - cap.fi)) + trosCadena(*altra, j * u, f.total - x);
                    if (cua.size() == llarg && desacords(cap, cua) == 0) {
                        creuades.insert(f.rowid);
                        creuades.insert(altra->rowid);
                        if (k == 1)
                            perUnIndex.push_back({f.rowid, altra->rowid, quines.value(0)});
                        trobada = true;
                        break;
                    }
                }
        }
        // Where the crossing rests on one index alone (the other row's record agrees with its own
        // indexes but for one at most), that index may as well hold the two rows' entries swapped,
        // their chains whole and their own: its value is given back to neither of the two, each is
        // emptied and told, never another's.
        QHash<qint64, QStringList> dubtoses;
        for (const Parella &p : std::as_const(perUnIndex))
            if (!dues.contains(p.b)) {
                dubtoses[p.a] << p.columna;
                dubtoses[p.b] << p.columna;
            }
        if (!dubtoses.isEmpty() && desbordades->contains(taula))
            for (FilaDesbordada &f : (*desbordades)[taula])
                f.dubtoses += dubtoses.value(f.rowid);
        for (const FilaDesbordada &f : it.value())
            if (creuades.contains(f.rowid)) {
                FilaDesbordada d = f;
                d.sana = f.sana.left(int(f.local));
                d.sencera = false;
                d.primeraSana = true;
                d.dubtoses = dubtoses.value(f.rowid);
                (*desbordades)[taula] << d;
            }
    }
}

// Whether column col of taula is one no two rows may share a value of: a whole unique index of
// that column alone in src holds it, or it is the participants' key.
bool columnaUnica(sqlite3 *src, const QString &taula, const QString &col)
{
    if (store::mateixNom(taula, QStringLiteral("gim")) && store::mateixNom(col, QStringLiteral("IdGim")))
        return true;
    Statement q(src, QStringLiteral("SELECT 1 FROM pragma_index_list(?1) l WHERE l.[unique] AND NOT l.partial "
                                    "AND (SELECT count(*) FROM pragma_index_info(l.name)) = 1 "
                                    "AND (SELECT name FROM pragma_index_info(l.name)) = ?2 COLLATE NOCASE"),
                taula);
    const QByteArray c = col.toUtf8();
    if (q.stmt)
        sqlite3_bind_text(q.stmt, 2, c.constData(), c.size(), SQLITE_TRANSIENT);
    return q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW;
}

// Whether a row of taula in the copy h other than rowid holds v (read from an index of src, its
// text in UTF-8) in col, a column no two rows may share a value of: then that index's entry
// under rowid is the other row's, not this one's.
bool deUnaAltraFila(sqlite3 *src, sqlite3 *h, const QString &taula, const QString &col, qint64 rowid, const ValorLlegit &v)
{
    if (v.tipus == SQLITE_NULL || !columnaUnica(src, taula, col))
        return false;
    Statement q(h, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 AND rowid <> ?2 LIMIT 1").arg(citar(taula), citar(col)));
    if (!q.stmt)
        return false;
    switch (v.tipus) {
    case SQLITE_INTEGER: sqlite3_bind_int64(q.stmt, 1, v.enter); break;
    case SQLITE_FLOAT: sqlite3_bind_double(q.stmt, 1, v.real); break;
    case SQLITE_BLOB: sqlite3_bind_blob64(q.stmt, 1, v.bytes.constData(), quint64(v.bytes.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_text64(q.stmt, 1, v.bytes.constData(), quint64(v.bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8); break;
    }
    sqlite3_bind_int64(q.stmt, 2, rowid);
    return sqlite3_step(q.stmt) == SQLITE_ROW;
}

// The participant's key the other tables of the copy h hold for her bib (each table naming a
// participant by bib, Num or Dorsal, and key, IdGim), where they hold one alone that no other
// participant holds; false otherwise.
bool clauPerDorsal(sqlite3 *h, qint64 dorsal, ValorLlegit *v)
{
    QSet<qint64> claus;
    QStringList taules;
    {
        Statement q(h, QStringLiteral("SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND m.name NOT IN ('gim', 'Baixes') COLLATE NOCASE "
                                      "AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) c WHERE c.name = 'IdGim' COLLATE NOCASE)"));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
            taules << text(q.stmt, 0);
    }
    // A key a withdrawn participant held is hers still (her record may stay under the bib she left):
    // never given to another.
    bool ambBaixes = false;
    {
        Statement q(h, QStringLiteral("SELECT 1 FROM sqlite_master m WHERE m.type = 'table' AND m.name = 'Baixes' COLLATE NOCASE "
                                      "AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) c WHERE c.name = 'IdGim' COLLATE NOCASE)"));
        ambBaixes = q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW;
    }
    const QString deBaixes = ambBaixes ? QStringLiteral(" AND IdGim NOT IN (SELECT IdGim FROM Baixes WHERE IdGim IS NOT NULL)") : QString();
    for (const QString &t : std::as_const(taules))
        for (const char *dorsalCol : {"Num", "Dorsal"}) {
            Statement q(h, QStringLiteral("SELECT DISTINCT IdGim FROM %1 WHERE %2 = ?1 AND typeof(IdGim) = 'integer' "
                                          "AND IdGim NOT IN (SELECT IdGim FROM gim WHERE Dorsal <> ?1 AND IdGim IS NOT NULL)%3")
                                   .arg(citar(t), QLatin1String(dorsalCol), deBaixes));
            if (!q.stmt)
                continue;
            sqlite3_bind_int64(q.stmt, 1, dorsal);
            while (sqlite3_step(q.stmt) == SQLITE_ROW)
                claus.insert(sqlite3_column_int64(q.stmt, 0));
        }
    if (claus.size() != 1)
        return false;
    *v = ValorLlegit{};
    v->tipus = SQLITE_INTEGER;
    v->enter = *claus.cbegin();
    return true;
}

// Mends in the copy the rows of desbordades: each is kept with what its record holds sound, its
// long value cut where its chain runs astray (emptied where it is no text), and the values stored
// after it emptied but for those an index of the table (in src) holds for its rowid: found in the
// copy by its key and the values read sound, it is written again so. One whose key is not read
// sound, or that the copy will not take so, is dropped and told among the losses. Each table's rows
// kept cut are told by their keys. False, with *why, where the copy could not be written.
bool tallarDesbordades(sqlite3 *src, const QString &copy, const QMap<QString, QVector<FilaDesbordada>> &desbordades,
                       QVector<TaulaRecuperada> *taules, QString *why)
{
    if (desbordades.isEmpty())
        return true;
    QHash<QString, ValorsDeLIndex> llegits;
    sqlite3 *h = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(copy).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    Connexio d(h, sqlite3_close_v2);
    if (opened != SQLITE_OK) {
        *why = anotarFallidaMotor(h, copy);
        return false;
    }
    sqlite3_extended_result_codes(h, 1);
    store::registerJetFunctions(h);
    // The user's triggers are not the repair's to run.
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    if (!exec(h, QStringLiteral("BEGIN IMMEDIATE"))) {
        *why = anotarFallidaMotor(h, copy);
        return false;
    }
    int enc = SQLITE_UTF8;
    {
        Statement e(src, QStringLiteral("PRAGMA encoding"));
        if (e.stmt && sqlite3_step(e.stmt) == SQLITE_ROW)
            enc = text(e.stmt, 0) == QLatin1String("UTF-16le") ? SQLITE_UTF16LE : text(e.stmt, 0) == QLatin1String("UTF-16be") ? SQLITE_UTF16BE : SQLITE_UTF8;
    }
    const auto lligar = [enc](sqlite3_stmt *s, int i, const ValorLlegit &v) {
        switch (v.tipus) {
        case SQLITE_INTEGER: return sqlite3_bind_int64(s, i, v.enter);
        case SQLITE_FLOAT: return sqlite3_bind_double(s, i, v.real);
        case SQLITE_TEXT: return sqlite3_bind_text64(s, i, v.bytes.constData(), quint64(v.bytes.size()), SQLITE_TRANSIENT, quint8(enc));
        case -SQLITE_TEXT: return sqlite3_bind_text64(s, i, v.bytes.constData(), quint64(v.bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        case SQLITE_BLOB: return sqlite3_bind_blob64(s, i, v.bytes.constData(), quint64(v.bytes.size()), SQLITE_TRANSIENT);
        default: return sqlite3_bind_null(s, i);
        }
    };
    // The rows taken out of the copy, the rows kept cut that the copy did not hold (its row-by-row
    // copy could not read them), and the rows of the damaged file not kept, by table.
    // Rows kept with their key and what their indexes hold only; the rowids of rows not kept;
    // rows taken out with a participant dropped, and her bib; values emptied for another row's and
    // keys given anew, by table.
    QMap<QString, qint64> tretes, posades, perdudes, lligades, perClauSolta;
    QMap<QString, QStringList> tallades, nomesClau, dorsalsLliures, aliens, clausNoves, perduts, clausSoltes;
    QMap<QString, QVector<qint64>> solts;
    for (auto it = desbordades.cbegin(); it != desbordades.cend(); ++it) {
        const QString &taula = it.key();
        // The columns in the order the record stores them (a table without rowid: its key's
        // first), whether each is of its key, and the column the rowid is (none: "").
        struct Columna {
            QString nom;
            bool clau = false;
            bool generada = false;
        };
        QVector<Columna> ordre;
        QString alies;
        const bool ambRowid = std::all_of(it.value().cbegin(), it.value().cend(), [](const FilaDesbordada &f) { return f.ambRowid; });
        {
            Statement q(src, QStringLiteral("SELECT name, pk, hidden, upper(type) = 'INTEGER', (SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0) "
                                            "FROM pragma_table_xinfo(?1) WHERE hidden <> 2 ORDER BY cid"),
                        taula);
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
                const Columna c{text(q.stmt, 0), sqlite3_column_int(q.stmt, 1) > 0, sqlite3_column_int(q.stmt, 2) != 0};
                if (ambRowid && c.clau && sqlite3_column_int(q.stmt, 3) && sqlite3_column_int(q.stmt, 4) == 1)
                    alies = c.nom;
                ordre << c;
            }
            if (!ambRowid) {
                // The key's columns first, in the key's order.
                QVector<Columna> perClau;
                Statement k(src, QStringLiteral("SELECT name FROM pragma_index_xinfo(?1) WHERE key = 1 AND cid >= 0 ORDER BY seqno"),
                            indexClauPrimaria(src, taula));
                while (k.stmt && sqlite3_step(k.stmt) == SQLITE_ROW)
                    for (const Columna &c : std::as_const(ordre))
                        if (c.nom == text(k.stmt, 0))
                            perClau << c;
                for (const Columna &c : std::as_const(ordre))
                    if (!c.clau)
                        perClau << c;
                ordre = perClau;
            }
        }
        // Each column an index (whole, not partial) holds, with that index: its value is read there
        // by the row's rowid, whatever the table's record holds.
        QHash<QString, QString> indexats;
        if (ambRowid) {
            Statement q(src, QStringLiteral("SELECT x.name, l.name FROM pragma_index_list(?1) l, pragma_index_info(l.name) x WHERE l.partial = 0"), taula);
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
                if (!indexats.contains(text(q.stmt, 0)))
                    indexats.insert(text(q.stmt, 0), text(q.stmt, 1));
        }
        // The value of the column at i that its index holds for rowid, read from that index alone
        // (none where the column has no whole index, or its index holds no entry for rowid).
        const auto perIndex = [&](int i, qint64 rowid) -> std::optional<ValorLlegit> {
            const Columna &c = ordre.at(i);
            ValorLlegit v;
            if (!indexats.contains(c.nom) || !valorDeLIndex(src, taula, c.nom, indexats.value(c.nom), rowid, &v, &llegits))
                return std::nullopt;
            return v;
        };
        // Whether a cell's bytes read as the record of the row whose indexes hold delsIndexos (by
        // column): the kind and length its header gives each of those values agree with it, and
        // each of them its bytes hold whole is it; one at least. (A page garbled over the cell
        // leaves a header that does not.)
        const auto celaConcorda = [&](const QByteArray &bytes, const QHash<int, ValorLlegit> &delsIndexos) {
            QVector<ValorLlegit> v;
            QVector<quint64> tipus;
            int t = -1, g = 0;
            if (!valorsSans(bytes, enc, &v, &t, &g, &tipus) || g > ordre.size())
                return false;
            int concorden = 0;
            for (auto x = delsIndexos.cbegin(); x != delsIndexos.cend(); ++x) {
                const int i = x.key();
                if (i >= g || ordre.at(i).nom == alies)
                    continue;
                if (!tipusDelValor(tipus.at(i), x.value(), enc)
                    || (i < v.size() && i != t && comparable(v.at(i), enc) != comparable(x.value(), enc)))
                    return false;
                ++concorden;
            }
            return concorden > 0;
        };
        QVector<FilaDesbordada> files, sencers;
        for (const FilaDesbordada &f : it.value())
            (f.sencera ? sencers : files) << f;
        std::stable_sort(files.begin(), files.end(), [](const FilaDesbordada &x, const FilaDesbordada &y) { return x.ambRowid && x.rowid < y.rowid; });
        for (const FilaDesbordada &f : std::as_const(files)) {
            QVector<ValorLlegit> valors;
            int tallat = -1, guardats = 0;
            // A row with rowid: the values its table's indexes hold for it, read there (each index
            // a tree of its own). Its key is read where they hold its rowid, and each column of
            // its table's key besides.
            QHash<int, ValorLlegit> delsIndexos;
            bool clauIndexada = false;
            if (f.ambRowid) {
                for (int i = 0; i < ordre.size(); ++i)
                    if (const std::optional<ValorLlegit> v = perIndex(i, f.rowid))
                        delsIndexos.insert(i, *v);
                clauIndexada = !delsIndexos.isEmpty();
                for (int i = 0; i < ordre.size(); ++i)
                    if (ordre.at(i).clau && ordre.at(i).nom != alies && !delsIndexos.contains(i))
                        clauIndexada = false;
            }
            // A cell that names a page not its own may be what is damaged (a page garbled over it):
            // its bytes are kept only where its header agrees with what the indexes hold for its
            // rowid. Otherwise the row keeps its key and those values alone; a row without rowid is
            // found by its cell's key, and one whose key no index holds is dropped as the engine
            // reads it.
            const bool celaSeva = f.ambRowid && !f.primeraSana && clauIndexada && celaConcorda(f.sana, delsIndexos);
            const bool llegits = (f.primeraSana || !f.ambRowid || celaSeva) && valorsSans(f.sana, enc, &valors, &tallat, &guardats) && guardats <= ordre.size();
            bool clauSana = llegits && (f.primeraSana || celaSeva);
            for (int i = 0; llegits && !f.ambRowid && i < ordre.size(); ++i)
                if (ordre.at(i).clau && i >= valors.size() - (tallat >= 0 ? 1 : 0))
                    clauSana = false;
            // Its row in the copy: its rowid (a table without rowid: its key) and the values read
            // sound alike; the value cut begins as it does.
            QStringList iguals;
            if (f.ambRowid)
                iguals << QStringLiteral("rowid = %1").arg(f.rowid);
            for (int i = 0; llegits && i < valors.size(); ++i) {
                if (ordre.at(i).nom == alies)
                    continue;
                if (i == tallat)
                    iguals << (valors.at(i).tipus == SQLITE_TEXT
                                   ? QStringLiteral("substr(%1, 1, length(?%2)) = ?%2 COLLATE BINARY").arg(citar(ordre.at(i).nom)).arg(i + 1)
                                   : QStringLiteral("1"));
                else
                    iguals << QStringLiteral("%1 IS ?%2").arg(citar(ordre.at(i).nom)).arg(i + 1);
            }
            if (!llegits) {
                // Its header astray, or its cell naming a page not its own: found by the values the
                // damaged file still reads, each alone.
                if (!f.ambRowid) {
                    // (Without rowid) Its key is in what is astray: the copy's row that the engine
                    // read for it, by its key as so read, taken out; told lost.
                    QVector<ValorLlegit> v;
                    int t = -1, g = 0;
                    QStringList perClau;
                    for (int i = 0; i < ordre.size() && ordre.at(i).clau; ++i)
                        perClau << QStringLiteral("%1 IS ?%2").arg(citar(ordre.at(i).nom)).arg(i + 1);
                    if (!f.comLlegeix.isEmpty() && !perClau.isEmpty() && valorsSans(f.comLlegeix, enc, &v, &t, &g) && t < 0
                        && v.size() >= perClau.size()) {
                        Statement del(h, QStringLiteral("DELETE FROM %1 WHERE %2").arg(citar(taula), perClau.join(QStringLiteral(" AND "))));
                        for (int i = 0; del.stmt && i < perClau.size(); ++i)
                            lligar(del.stmt, i + 1, v.at(i));
                        if (!del.stmt || sqlite3_step(del.stmt) != SQLITE_DONE) {
                            *why = anotarFallidaMotor(h, copy);
                            return false;
                        }
                        tretes[taula] += sqlite3_changes(h);
                    }
                    ++perdudes[taula];
                    continue;
                }
                for (const Columna &c : std::as_const(ordre)) {
                    Statement sel(src, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(citar(c.nom), citar(taula)));
                    if (!sel.stmt)
                        continue;
                    sqlite3_bind_int64(sel.stmt, 1, f.rowid);
                    if (sqlite3_step(sel.stmt) != SQLITE_ROW)
                        continue;
                    valors << valorDeColumna(sel.stmt, 0);
                    iguals << QStringLiteral("%1 IS ?%2").arg(citar(c.nom)).arg(valors.size());
                }
                for (int i = int(valors.size()); i < ordre.size(); ++i)
                    valors << ValorLlegit{};
            }
            if (llegits && !clauSana) {
                // Its key astray: the copy's rows whose key begins as its own does, but for those
                // whose key is a sound row's of the damaged file (a key a row astray may begin as).
                QStringList claus;
                int n = 0;
                for (int i = 0; i < ordre.size() && ordre.at(i).clau; ++i, ++n)
                    claus << citar(ordre.at(i).nom);
                QVector<QVector<QVariant>> sanes;
                for (const FilaDesbordada &g : std::as_const(sencers)) {
                    QVector<ValorLlegit> v;
                    int t = -1, g2 = 0;
                    if (valorsSans(g.sana, enc, &v, &t, &g2) && t < 0 && v.size() >= n) {
                        QVector<QVariant> k;
                        for (int i = 0; i < n; ++i)
                            k << comparable(v.at(i), enc);
                        sanes << k;
                    }
                }
                Statement sel(h, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(claus.join(QStringLiteral(", ")), citar(taula), iguals.join(QStringLiteral(" AND "))));
                if (!sel.stmt) {
                    *why = anotarFallidaMotor(h, copy);
                    return false;
                }
                for (int i = 0; i < valors.size(); ++i)
                    lligar(sel.stmt, i + 1, valors.at(i));
                QVector<QVector<QVariant>> seves;
                int rc;
                while ((rc = sqlite3_step(sel.stmt)) == SQLITE_ROW) {
                    QVector<QVariant> k;
                    for (int i = 0; i < n; ++i)
                        k << comparable(valorDeColumna(sel.stmt, i));
                    if (!sanes.contains(k))
                        seves << k;
                }
                if (rc != SQLITE_DONE) {
                    *why = anotarFallidaMotor(h, copy);
                    return false;
                }
                QStringList perClau;
                for (int i = 0; i < n; ++i)
                    perClau << QStringLiteral("%1 = ?%2").arg(claus.at(i)).arg(i + 1);
                for (const QVector<QVariant> &k : std::as_const(seves)) {
                    Statement del(h, QStringLiteral("DELETE FROM %1 WHERE %2").arg(citar(taula), perClau.join(QStringLiteral(" AND "))));
                    for (int i = 0; del.stmt && i < n; ++i) {
                        const QVariant &v = k.at(i);
                        if (v.typeId() == QMetaType::LongLong)
                            sqlite3_bind_int64(del.stmt, i + 1, v.toLongLong());
                        else if (v.typeId() == QMetaType::Double)
                            sqlite3_bind_double(del.stmt, i + 1, v.toDouble());
                        else if (v.typeId() == QMetaType::QString)
                            sqlite3_bind_text16(del.stmt, i + 1, v.toString().utf16(), int(v.toString().size() * 2), SQLITE_TRANSIENT);
                        else if (v.typeId() == QMetaType::QByteArray)
                            sqlite3_bind_blob64(del.stmt, i + 1, v.toByteArray().constData(), quint64(v.toByteArray().size()), SQLITE_TRANSIENT);
                    }
                    if (!del.stmt || sqlite3_step(del.stmt) != SQLITE_DONE) {
                        *why = anotarFallidaMotor(h, copy);
                        return false;
                    }
                    tretes[taula] += sqlite3_changes(h);
                }
                perdudes[taula] += f.primeraSana ? 1 : 0;
                continue;
            }
            {
                Statement del(h, QStringLiteral("DELETE FROM %1 WHERE %2").arg(citar(taula), iguals.isEmpty() ? QStringLiteral("0") : iguals.join(QStringLiteral(" AND "))));
                if (!del.stmt) {
                    *why = anotarFallidaMotor(h, copy);
                    return false;
                }
                for (int i = 0; i < valors.size(); ++i)
                    lligar(del.stmt, i + 1, valors.at(i));
                if (sqlite3_step(del.stmt) != SQLITE_DONE) {
                    *why = anotarFallidaMotor(h, copy);
                    return false;
                }
            }
            const int trobades = sqlite3_changes(h);
            if (!clauSana && !clauIndexada) {
                tretes[taula] += trobades;
                ++perdudes[taula];
                if (f.ambRowid)
                    solts[taula] << f.rowid;
                continue;
            }
            // Written again with the values read sound, the one cut, and those its indexes hold
            // (its key and those alone where its record was not read).
            QStringList noms, marques;
            QVector<ValorLlegit> escrits;
            const int sans = !clauSana ? 0 : tallat >= 0 ? tallat + 1 : int(valors.size());
            for (int i = 0; i < ordre.size(); ++i) {
                const Columna &c = ordre.at(i);
                if (c.generada || c.nom == alies)
                    continue;
                ValorLlegit v;
                bool te = i < sans;
                if (te)
                    v = valors.at(i);
                if (!clauSana || (i >= sans && i < guardats)) {
                    if (delsIndexos.contains(i)) {
                        v = delsIndexos.value(i);
                        te = true;
                    }
                }
                // A value its index gives that another row holds where only one may is that row's:
                // emptied and told.
                // So is one the crossing of two chains that only its index tells may have swapped.
                const bool alie = te && i >= sans && (f.dubtoses.contains(c.nom, Qt::CaseInsensitive) || deUnaAltraFila(src, h, taula, c.nom, f.rowid, v));
                if (alie)
                    te = false;
                // The participant's key no index gives her: the one the tables naming her by her bib
                // hold, otherwise she is given a new one, told.
                if ((!te || v.tipus == SQLITE_NULL) && i >= sans && f.ambRowid && store::mateixNom(taula, QStringLiteral("gim"))
                    && store::mateixNom(c.nom, QStringLiteral("IdGim")) && store::mateixNom(alies, QStringLiteral("Dorsal"))) {
                    te = clauPerDorsal(h, f.rowid, &v);
                    if (!te)
                        clausNoves[taula] << QStringLiteral("%1 %2").arg(alies).arg(f.rowid);
                } else if (alie) {
                    aliens[taula] << QStringLiteral("%1 %2 (%3)").arg(alies.isEmpty() ? QStringLiteral("rowid") : alies).arg(f.rowid).arg(c.nom);
                }
                if (!te || v.tipus == SQLITE_NULL)
                    continue;  // its default
                noms << citar(c.nom);
                marques << QStringLiteral("?%1").arg(escrits.size() + (f.ambRowid ? 2 : 1));
                escrits << v;
            }
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(citar(taula), ((f.ambRowid ? QStringList{QStringLiteral("rowid")} : QStringList{}) + noms).join(QStringLiteral(", ")),
                                         ((f.ambRowid ? QStringList{QStringLiteral("?1")} : QStringList{}) + marques).join(QStringLiteral(", ")));
            Statement escriu(h, sql);
            if (!escriu.stmt) {
                *why = anotarFallidaMotor(h, copy);
                return false;
            }
            if (f.ambRowid)
                sqlite3_bind_int64(escriu.stmt, 1, f.rowid);
            for (int i = 0; i < escrits.size(); ++i) {
                const int p = f.ambRowid ? i + 2 : i + 1;
                lligar(escriu.stmt, p, escrits.at(i));
            }
            const int rc = sqlite3_step(escriu.stmt);
            if (rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT) {
                *why = anotarFallidaMotor(h, copy);
                return false;
            }
            if (rc != SQLITE_DONE) {
                // The copy will not take it so (another row holds its key or a value only one may).
                tretes[taula] += trobades;
                ++perdudes[taula];
                if (f.ambRowid)
                    solts[taula] << f.rowid;
                continue;
            }
            posades[taula] += 1 - trobades;
            // Told by its key, and the column cut.
            QStringList clau;
            if (f.ambRowid)
                clau << QStringLiteral("%1 %2").arg(alies.isEmpty() ? QStringLiteral("rowid") : alies).arg(f.rowid);
            for (int i = 0; !f.ambRowid && i < ordre.size() && ordre.at(i).clau; ++i) {
                const QVariant valor = comparable(valors.at(i), enc);
                clau << QStringLiteral("%1 %2").arg(ordre.at(i).nom, valor.typeId() == QMetaType::QByteArray ? QString() : valor.toString());
            }
            if (clauSana)
                tallades[taula] << QStringLiteral("%1 (%2)").arg(clau.join(QLatin1Char(' ')), tallat >= 0 ? ordre.at(tallat).nom : QString());
            else
                nomesClau[taula] << clau.join(QLatin1Char(' '));
        }
        // A participant dropped leaves her bib free for a newcomer: the rows tied to it, which
        // would become the newcomer's, go with her (those naming her own key stay: nobody else
        // is ever given it).
        if (!store::mateixNom(taula, QStringLiteral("gim")) || !store::mateixNom(alies, QStringLiteral("Dorsal")))
            continue;
        // The bib of each participant dropped whose own key rows of other tables naming her bib tell.
        QHash<qint64, qint64> dorsalDeClau;
        for (const qint64 dorsal : solts.value(taula)) {
            Statement te(h, QStringLiteral("SELECT count(*) FROM %1 WHERE rowid = ?1").arg(citar(taula)));
            if (!te.stmt) {
                *why = anotarFallidaMotor(h, copy);
                return false;
            }
            sqlite3_bind_int64(te.stmt, 1, dorsal);
            if (sqlite3_step(te.stmt) != SQLITE_ROW) {
                *why = anotarFallidaMotor(h, copy);
                return false;
            }
            if (sqlite3_column_int64(te.stmt, 0) != 0)
                continue;
            // She is told by her bib and her own key where the rows naming her bib tell it (read
            // before those tied to her bib alone go).
            ValorLlegit clau;
            if (clauPerDorsal(h, dorsal, &clau)) {
                dorsalDeClau.insert(clau.enter, dorsal);
                perduts[taula] << QStringLiteral("%1 %2 (IdGim %3)").arg(alies).arg(dorsal).arg(clau.enter);
            } else {
                perduts[taula] << QStringLiteral("%1 %2").arg(alies).arg(dorsal);
            }
            for (const LligadaAlDorsal &l : LligadesAlDorsal) {
                const QString lligada = QString::fromLatin1(l.taula);
                Statement cols(h, QStringLiteral("SELECT count(*) FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE "
                                                 "OR (?3 AND name = 'IdGim' COLLATE NOCASE)"),
                               lligada);
                if (cols.stmt) {
                    sqlite3_bind_text(cols.stmt, 2, l.columna, -1, SQLITE_STATIC);
                    sqlite3_bind_int(cols.stmt, 3, l.senseClau);
                }
                if (!cols.stmt || sqlite3_step(cols.stmt) != SQLITE_ROW || sqlite3_column_int(cols.stmt, 0) < (l.senseClau ? 2 : 1))
                    continue;
                Statement del(h, QStringLiteral("DELETE FROM %1 WHERE %2 = ?1%3")
                                     .arg(citar(lligada), citar(QString::fromLatin1(l.columna)),
                                          l.senseClau ? QStringLiteral(" AND IdGim IS NULL") : QString()));
                if (del.stmt)
                    sqlite3_bind_int64(del.stmt, 1, dorsal);
                if (!del.stmt || sqlite3_step(del.stmt) != SQLITE_DONE) {
                    *why = anotarFallidaMotor(h, copy);
                    return false;
                }
                if (const int n = sqlite3_changes(h); n != 0) {
                    tretes[lligada] += n;
                    lligades[lligada] += n;
                    dorsalsLliures[lligada] << QString::number(dorsal);
                }
            }
        }
        // Her rows naming her own key (every table whose schema names a participant's key, IdGim,
        // but the participants' and their withdrawals') stay: nobody is ever given that key again.
        // With no participant holding it any longer, they are told by table, key and count.
        if (perduts.value(taula).isEmpty())
            continue;
        QStringList ambClau;
        bool baixes = false;
        {
            Statement q(h, QStringLiteral("SELECT m.name, m.name = 'Baixes' COLLATE NOCASE FROM sqlite_master m WHERE m.type = 'table' "
                                          "AND m.name <> 'gim' COLLATE NOCASE "
                                          "AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) c WHERE c.name = 'IdGim' COLLATE NOCASE) ORDER BY m.name"));
            while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
                if (sqlite3_column_int(q.stmt, 1))
                    baixes = true;
                else
                    ambClau << text(q.stmt, 0);
            }
        }
        for (const QString &t : std::as_const(ambClau)) {
            Statement q(h, QStringLiteral("SELECT IdGim, count(*) FROM %1 WHERE typeof(IdGim) = 'integer' "
                                          "AND IdGim NOT IN (SELECT IdGim FROM gim WHERE IdGim IS NOT NULL)%2 GROUP BY IdGim ORDER BY IdGim")
                               .arg(citar(t), baixes ? QStringLiteral(" AND IdGim NOT IN (SELECT IdGim FROM Baixes WHERE IdGim IS NOT NULL)") : QString()));
            if (!q.stmt) {
                *why = anotarFallidaMotor(h, copy);
                return false;
            }
            int rc;
            while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
                const qint64 k = sqlite3_column_int64(q.stmt, 0);
                perClauSolta[t] += sqlite3_column_int64(q.stmt, 1);
                clausSoltes[t] << (dorsalDeClau.contains(k) ? QStringLiteral("IdGim %1 (%2 %3)").arg(k).arg(alies).arg(dorsalDeClau.value(k))
                                                            : QStringLiteral("IdGim %1").arg(k));
            }
            if (rc != SQLITE_DONE) {
                *why = anotarFallidaMotor(h, copy);
                return false;
            }
        }
    }
    if (!exec(h, QStringLiteral("COMMIT"))) {
        *why = anotarFallidaMotor(h, copy);
        return false;
    }
    const auto entrada = [&](const QString &taula) {
        const auto t = std::find_if(taules->begin(), taules->end(), [&](const TaulaRecuperada &v) {
            return v.noRefet == TaulaRecuperada::Afegit::Cap && !v.indexRefusat && v.indexDiscordant.isEmpty() && store::mateixNom(v.taula, taula);
        });
        if (t != taules->end())
            return t;
        TaulaRecuperada r;
        r.taula = taula;
        r.recuperades = comptar(h, taula);
        r.total = r.recuperades + tretes.value(taula);
        taules->push_back(r);
        return taules->end() - 1;
    };
    for (auto it = tretes.cbegin(); it != tretes.cend(); ++it) {
        if (it.value() == 0)
            continue;
        const qint64 abans = taules->size();
        const auto t = entrada(it.key());
        if (taules->size() == abans)
            t->recuperades = qMax<qint64>(0, t->recuperades - it.value());
    }
    // A row kept cut is one the copy holds: counted among those recovered, told by its key only.
    for (auto it = posades.cbegin(); it != posades.cend(); ++it) {
        if (it.value() == 0)
            continue;
        const qint64 abans = taules->size();
        const auto t = entrada(it.key());
        if (taules->size() == abans) {
            t->recuperades += it.value();
            if (t->total >= 0 && t->total < t->recuperades)
                t->total = t->recuperades;
        }
    }
    // Each row not kept was one of the damaged file's, apart from every row the copy holds (those
    // kept cut among them): a total told short of that (its rows read from the file alike once
    // their values were read astray) is raised to it.
    for (auto it = perdudes.cbegin(); it != perdudes.cend(); ++it) {
        const auto t = entrada(it.key());
        if (t->total >= 0 && t->total < t->recuperades + it.value())
            t->total = t->recuperades + it.value();
    }
    for (auto it = tallades.cbegin(); it != tallades.cend(); ++it)
        entrada(it.key())->filesTallades << it.value();
    for (auto it = nomesClau.cbegin(); it != nomesClau.cend(); ++it)
        entrada(it.key())->filesNomesClau << it.value();
    for (auto it = lligades.cbegin(); it != lligades.cend(); ++it) {
        const auto t = entrada(it.key());
        t->filesDeDorsalsPerduts += it.value();
        t->dorsalsPerduts << dorsalsLliures.value(it.key());
    }
    for (auto it = perduts.cbegin(); it != perduts.cend(); ++it)
        entrada(it.key())->participantsPerduts << it.value();
    for (auto it = perClauSolta.cbegin(); it != perClauSolta.cend(); ++it) {
        const auto t = entrada(it.key());
        t->filesDeClausSoltes += it.value();
        t->clausSoltes << clausSoltes.value(it.key());
    }
    for (auto it = aliens.cbegin(); it != aliens.cend(); ++it)
        entrada(it.key())->valorsAliens << it.value();
    for (auto it = clausNoves.cbegin(); it != clausNoves.cend(); ++it)
        entrada(it.key())->clausNoves << it.value();
    return true;
}

// The cells of the tree of table nom of src (one without rowid), stepped through without a value
// of them read (-1 where a page of the tree cannot be read as its): what it held where its rows'
// values cannot all be read (a long value's pages run astray) while every page of its tree can.
qint64 comptarCelles(sqlite3 *src, const QString &nom)
{
    Statement q(src, QStringLiteral("SELECT 1 FROM ") + arbrePropi(src, nom));
    qint64 n = 0;
    int rc = SQLITE_ERROR;
    while (q.stmt && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW)
        ++n;
    return rc == SQLITE_DONE ? n : -1;
}

// The tables without rowid of *taules whose rows' long values ran astray (desbordades, by table)
// and whose count could not be told, their rows' values unreadable: what their tree held is its
// count of cells, where every page of it reads (no fewer than the copy holds of it; not where
// leaves no page leads to were taken too, which that tree does not count).
void totalsDesbordades(sqlite3 *src, const QMap<QString, QVector<FilaDesbordada>> &desbordades, QVector<TaulaRecuperada> *taules)
{
    for (auto it = desbordades.cbegin(); it != desbordades.cend(); ++it) {
        if (!senseRowid(src, it.key(), QString()))
            continue;
        for (TaulaRecuperada &t : *taules)
            if (t.noRefet == TaulaRecuperada::Afegit::Cap && !t.indexRefusat && t.indexDiscordant.isEmpty() && !t.taula.startsWith(QLatin1Char('#'))
                && store::mateixNom(t.taula, it.key()) && t.total < 0 && t.fullesPerForma.isEmpty() && !t.definicioPerduda) {
                if (const qint64 n = comptarCelles(src, it.key()); n >= t.recuperades)
                    t.total = n;
            }
    }
}

// Where the damaged file's schema holds a row twice over (one type, name, table, page and text,
// which is one definition), or a table's row whose text defines another table, a connection onto
// its bytes in memory without the second row and without that text, and *bytes those it then
// holds; otherwise none, and *bytes as they were.
Connexio senseFilesDoblades(sqlite3 *src, QByteArray *bytes)
{
    Connexio cap(nullptr, sqlite3_close_v2);
    bool dobles = false;
    {
        Statement q(src, QStringLiteral("SELECT 1 FROM sqlite_master GROUP BY type, name, tbl_name, rootpage, sql HAVING count(*) > 1 LIMIT 1"));
        if (!q.stmt)
            return cap;
        dobles = sqlite3_step(q.stmt) == SQLITE_ROW;
    }
    // A table's row whose text defines a table of another name: the engine makes that other table
    // of it, over this row's tree, and then refuses that table's own row. It is a garbled
    // definition of the table its name names, read as a row without its text.
    QVector<QPair<QByteArray, QByteArray>> textosDAltri;
    {
        Statement q(src, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL ORDER BY rowid"));
        const auto bytesDe = [&](int c) {
            return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, c)), sqlite3_column_bytes(q.stmt, c));
        };
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
            const QByteArray nom = bytesDe(0), sql = bytesDe(1);
            const QString creada = taulaDeLaCreacio(QString::fromUtf8(sql));
            if (!creada.isEmpty() && !store::mateixNom(creada, QString::fromUtf8(nom)))
                textosDAltri << qMakePair(nom, sql);
        }
    }
    if ((!dobles && textosDAltri.isEmpty()) || bytes->isEmpty())
        return cap;
    sqlite3 *m = nullptr;
    if (sqlite3_open_v2(":memory:", &m, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(m);
        return cap;
    }
    Connexio c(m, sqlite3_close_v2);
    const sqlite3_int64 mida = bytes->size();
    auto *dades = static_cast<unsigned char *>(sqlite3_malloc64(quint64(mida)));
    if (!dades)
        return cap;
    std::memcpy(dades, bytes->constData(), size_t(mida));
    if (sqlite3_deserialize(m, "main", dades, mida, mida, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        return cap;
    sqlite3_extended_result_codes(m, 1);
    store::registerJetFunctions(m);
    store::temporalsEnMemoria(m);
    sqlite3_db_config(m, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    qint64 versio = 0;
    {
        Statement v(m, QStringLiteral("PRAGMA schema_version"));
        if (!v.stmt || sqlite3_step(v.stmt) != SQLITE_ROW)
            return cap;
        versio = sqlite3_column_int64(v.stmt, 0);
    }
    if (dobles && !exec(m, QStringLiteral("DELETE FROM sqlite_master WHERE rowid NOT IN "
                                          "(SELECT min(rowid) FROM sqlite_master GROUP BY type, name, tbl_name, rootpage, sql)")))
        return cap;
    for (const auto &[nom, sql] : std::as_const(textosDAltri)) {
        Statement u(m, QStringLiteral("UPDATE sqlite_master SET sql = NULL WHERE type = 'table' AND name = ?1 AND sql = ?2"));
        if (!u.stmt)
            return cap;
        sqlite3_bind_text(u.stmt, 1, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(u.stmt, 2, sql.constData(), int(sql.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(u.stmt) != SQLITE_DONE)
            return cap;
    }
    if (!exec(m, QStringLiteral("PRAGMA schema_version = %1").arg(versio + 1)))
        return cap;
    sqlite3_int64 n = 0;
    unsigned char *llegits = sqlite3_serialize(m, "main", &n, 0);
    if (!llegits)
        return cap;
    *bytes = QByteArray(reinterpret_cast<const char *>(llegits), qsizetype(n));
    sqlite3_free(llegits);
    return c;
}

// Where a page of a table's tree is reached from the trees of two tables or more (a pointer of an
// inner page damaged so that it leads into another table's tree), and the indexes in the file of one
// of those tables, read whole over that page's rows, hold the entry of every one, while each
// other's lacks every one: the page is that table's (so too, below, a leaf one tree alone reaches,
// the other's damaged). The others' pointers to it are cut in a
// connection onto the file's bytes in memory, and *bytes are those it then holds: their rows are not
// read as those tables' (the engine would, their keys fitting where the pointer leads), and the range
// the pointer led to reads as lost there, which the pages no parent leads to any more fill again.
// Otherwise none, and *bytes as they were.
Connexio senseFullesDAltri(sqlite3 *src, QByteArray *bytes)
{
    Connexio cap(nullptr, sqlite3_close_v2);
    const qint64 size = bytes->size();
    if (size < 100)
        return cap;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes->constData());
    const auto u16 = [b](qint64 o) { return qint64((b[o] << 8) | b[o + 1]); };
    const auto u32 = [b](qint64 o) { return (qint64(b[o]) << 24) | (qint64(b[o + 1]) << 16) | (qint64(b[o + 2]) << 8) | qint64(b[o + 3]); };
    const qint64 mida = u16(16) == 1 ? 65536 : u16(16);
    if (mida < 512 || (mida & (mida - 1)) != 0)
        return cap;
    const qint64 pagines = size / mida;
    // The tables' trees, each by the page one row of the schema alone names.
    QMap<qint64, QString> arrels;
    {
        Statement q(src, QStringLiteral("SELECT rootpage, min(name) FROM sqlite_master WHERE type = 'table' AND rootpage > 1 "
                                        "GROUP BY rootpage HAVING count(*) = 1 ORDER BY rootpage"));
        while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW)
            arrels.insert(sqlite3_column_int64(q.stmt, 0), text(q.stmt, 1));
    }
    // Each page reached, by the trees that reach it, with where the pointers leading to it are (a
    // tree's root reached by that tree with none).
    // Each page the inner pages of kind interior (0x05 of a table with rowid, 0x02 of one without)
    // lead to from each root, with the places in those pages that name it.
    const auto punters = [&](quint8 interior) {
        QMap<qint64, QMap<qint64, QVector<qint64>>> r;
        for (auto it = arrels.cbegin(); it != arrels.cend(); ++it) {
            const qint64 arrel = it.key();
            QSet<qint64> vistes;
            std::vector<qint64> pendents{arrel};
            while (!pendents.empty()) {
                const qint64 p = pendents.back();
                pendents.pop_back();
                if (p < 2 || p > pagines || vistes.contains(p))
                    continue;
                vistes.insert(p);
                const qint64 o = (p - 1) * mida;
                const qint64 n = u16(o + 3);
                if (b[o] != interior || 12 + 2 * n > mida)
                    continue;
                const auto fill = [&](qint64 at) {
                    const qint64 c = u32(at);
                    if (c < 2 || c > pagines || c == p)
                        return;
                    r[c][arrel] << at;
                    pendents.push_back(c);
                };
                for (qint64 i = 0; i < n; ++i)
                    if (const qint64 c = u16(o + 12 + 2 * i); c >= 12 + 2 * n && c + 4 <= mida)
                        fill(o + c);
                fill(o + 8);
            }
        }
        return r;
    };
    QMap<qint64, QMap<qint64, QVector<qint64>>> perRowid = punters(0x05);
    for (auto it = arrels.cbegin(); it != arrels.cend(); ++it)
        perRowid[it.key()][it.key()];
    QVector<qint64> compartides;
    for (auto it = perRowid.cbegin(); it != perRowid.cend(); ++it)
        if (it->size() > 1)
            compartides << it.key();
    // So too the trees of tables without rowid (inner pages of the index kind): a leaf two of them
    // reach.
    const QMap<qint64, QMap<qint64, QVector<qint64>>> puntersClau = punters(0x02);
    QVector<qint64> compartidesClau;
    for (auto it = puntersClau.cbegin(); it != puntersClau.cend(); ++it)
        if (it->size() > 1 && b[(it.key() - 1) * mida] == 0x0a)
            compartidesClau << it.key();
    // A page of the other kind an inner page leads to (one of the index kind under a table with
    // rowid's inner page, one of a table's rows under the index kind's) is no page of that tree:
    // the pointer is cut, so that the page its tree lost reads as a child that tree lost, which
    // the pages no parent leads to fill again.
    QVector<qint64> dAltraMena;
    const auto deLAltraMena = [&](const QMap<qint64, QMap<qint64, QVector<qint64>>> &punts, quint8 fulla, quint8 interior) {
        for (auto it = punts.cbegin(); it != punts.cend(); ++it)
            if (const quint8 tipus = b[(it.key() - 1) * mida]; tipus == fulla || tipus == interior)
                for (const QVector<qint64> &llocs : it.value())
                    dAltraMena << llocs;
    };
    deLAltraMena(perRowid, 0x0a, 0x02);
    deLAltraMena(puntersClau, 0x0d, 0x05);
    // (A leaf the other table's tree no longer reaches, that tree damaged too, leaves pages no
    // parent leads to: see below.)
    const bool solts = LecturaPerArrel::ambArbresSenseTaula(src, *bytes);
    if (compartides.isEmpty() && compartidesClau.isEmpty() && dAltraMena.isEmpty() && !solts)
        return cap;
    const QVector<DefinicioTaula> definicions = definicionsDe(src);
    LecturaPerArrel lectura(src, *bytes);
    if (!lectura.handle())
        return cap;
    QByteArray nous = *bytes;
    bool tallats = false;
    for (const qint64 at : std::as_const(dAltraMena)) {
        std::memset(nous.data() + at, 0, 4);
        tallats = true;
    }
    const auto definicio = [&](qint64 arrel) {
        return std::find_if(definicions.cbegin(), definicions.cend(), [&](const DefinicioTaula &u) { return u.nom == arrels.value(arrel); });
    };
    // Leaves reached from one tree only, where pages no parent leads to are left: a leaf of a
    // tree whose indexes lack the entry of every row of it, while the indexes of one other
    // table hold the entry of every one, is that table's (its own tree no longer
    // reaching it), where the tree's indexes hold the entries of more of its leaves' rows. (A tree
    // most of whose leaves are another's is not that table's own as a whole: the matching of trees
    // tells whose it is.)
    for (auto a = solts ? arrels.cbegin() : arrels.cend(); a != arrels.cend(); ++a) {
        const auto t = definicio(a.key());
        if (t == definicions.cend() || t->indexos.isEmpty())
            continue;
        // (Not leaf by leaf a tree read whole whose indexes hold every row's entry: none of its
        // leaves is another's.)
        if (lectura.sencer(a.key()))
            if (const LecturaPerArrel::Indicis tot = lectura.indicis(*t, a.key()); !tot.llegits || tot.mancances == 0)
                continue;
        int propies = 0;
        QVector<qint64> alienes;
        for (auto it = perRowid.cbegin(); it != perRowid.cend(); ++it) {
            const qint64 p = it.key();
            if (it->size() != 1 || it->cbegin().key() != a.key() || p == a.key() || bytes->at((p - 1) * mida) != 0x0d)
                continue;
            const LecturaPerArrel::Indicis i = lectura.indicis(*t, p);
            if (i.llegits && i.mancances == 0 && i.buits == 0 && !i.valors && i.acords + i.desacords > 0) {
                ++propies;
                continue;
            }
            if (!i.llegits || i.rebutjos == 0)
                continue;
            int seves = 0;
            for (const DefinicioTaula &u : definicions)
                if (u.nom != t->nom && !u.indexos.isEmpty())
                    if (const LecturaPerArrel::Indicis j = lectura.indicis(u, p);
                        j.llegits && j.mancances == 0 && j.buits == 0 && !j.valors && j.acords + j.desacords > 0)
                        ++seves;
            if (seves == 1)
                alienes << p;
        }
        if (propies <= alienes.size())
            continue;
        for (const qint64 p : std::as_const(alienes))
            for (const qint64 at : perRowid.value(p).value(a.key())) {
                std::memset(nous.data() + at, 0, 4);
                tallats = true;
            }
    }
    for (const qint64 p : std::as_const(compartides)) {
        const QMap<qint64, QVector<qint64>> &perArbre = perRowid[p];
        QVector<qint64> seves, alienes;
        for (auto a = perArbre.cbegin(); a != perArbre.cend(); ++a) {
            const auto t = definicio(a.key());
            if (t == definicions.cend() || t->indexos.isEmpty())
                break;
            const LecturaPerArrel::Indicis i = lectura.indicis(*t, p);
            if (i.llegits && i.mancances == 0 && i.buits == 0 && !i.valors && i.acords + i.desacords > 0)
                seves << a.key();
            else if (i.llegits && i.rebutjos > 0)
                alienes << a.key();
        }
        if (seves.size() != 1 || seves.size() + alienes.size() != perArbre.size())
            continue;
        for (const qint64 a : std::as_const(alienes))
            for (const qint64 at : perArbre.value(a)) {
                std::memset(nous.data() + at, 0, 4);
                tallats = true;
            }
    }
    // A leaf of a table without rowid two such tables' trees reach is the one table's whose every
    // index holds the entry of each of its rows, where each other's indexes hold the entry of none
    // of them. Where none of those tables has an index, nothing tells whose it is: no tree reads
    // it, and it is told as a tree no page leads to, in doubt between them. Where some have
    // indexes and some not, a tree is not its owner whose indexes hold the entry of none of its
    // rows, or whose keys at the pointer do not bound its keys (an inner page's keys either side
    // of a pointer bound the keys under it, so a key of the leaf looked up through that tree is
    // found on it only where the pointer's range holds it): the one tree left owns it; with more
    // left, or none, it goes to none of them, in doubt as above.
    for (const qint64 p : std::as_const(compartidesClau)) {
        const QMap<qint64, QVector<qint64>> &perArbre = puntersClau[p];
        QVector<qint64> seves, alienes, senseIndex, foraDeRang;
        bool llegida = true;
        for (auto a = perArbre.cbegin(); a != perArbre.cend(); ++a) {
            const QString nom = arrels.value(a.key());
            QStringList cols, clau, textos;
            if (!formaSenseRowid(src, nom, &cols, &clau, &textos) || !lectura.senseRowidDeForma(p, cols, clau, textos)) {
                llegida = false;
                break;
            }
            // The leaf's rows whose key the tree leads to on a row of that key: all of them, none,
            // or (-1) neither, or not read.
            const int perClau = [&] {
                QStringList defs, claus, noms;
                QHash<QString, QString> colacions;
                Statement k(src, QStringLiteral("SELECT name, desc, coll FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno"),
                            indexClauPrimaria(src, nom));
                while (k.stmt && sqlite3_step(k.stmt) == SQLITE_ROW) {
                    colacions.insert(text(k.stmt, 0), text(k.stmt, 2));
                    claus << citar(text(k.stmt, 0)) + (sqlite3_column_int(k.stmt, 1) ? QStringLiteral(" DESC") : QString());
                    noms << text(k.stmt, 0);
                }
                if (noms.size() != clau.size())
                    return -1;
                for (const QString &c : cols)
                    defs << citar(c) + (colacions.contains(c) ? QStringLiteral(" COLLATE ") + citar(colacions.value(c)) : QString());
                qint64 llegides = 0;
                const qint64 trobades = lectura.perClau(a.key(), defs, claus, noms, &llegides);
                return trobades < 0 || llegides == 0 ? -1 : trobades == llegides ? 1 : trobades == 0 ? 0 : -1;
            }();
            if (perClau == 0)
                foraDeRang << a.key();
            const QVector<std::pair<QStringList, QSet<QByteArray>>> indexos = entradesIndexosSenseRowid(src, nom);
            if (indexos.isEmpty()) {
                senseIndex << a.key();
                continue;
            }
            QStringList llegides;
            for (const auto &[te, entrades] : indexos)
                llegides << te;
            Statement read(lectura.handle(), QStringLiteral("SELECT %1 FROM %2").arg(llegides.join(QLatin1Char(',')),
                                                                                     citar(LecturaPerArrel::fullaSenseRowid())));
            qint64 dins = 0, fora = 0;
            int rc = SQLITE_ERROR;
            while (read.stmt && (rc = sqlite3_step(read.stmt)) == SQLITE_ROW) {
                bool seva = true;
                int desde = 0;
                for (const auto &[te, entrades] : indexos) {
                    seva = seva && entrades.contains(filaComparable(read.stmt, desde, int(te.size())));
                    desde += int(te.size());
                }
                ++(seva ? dins : fora);
            }
            if (rc != SQLITE_DONE) {
                llegida = false;
                break;
            }
            if (dins > 0 && fora == 0)
                seves << a.key();
            else if (fora > 0 && dins == 0)
                alienes << a.key();
        }
        if (!llegida)
            continue;
        if (senseIndex.size() == perArbre.size())
            alienes = senseIndex;
        else if (!senseIndex.isEmpty()) {
            QVector<qint64> noSeves = alienes;
            for (const qint64 a : std::as_const(foraDeRang))
                if (!noSeves.contains(a))
                    noSeves << a;
            if (noSeves.size() + 1 == perArbre.size())
                alienes = noSeves;
            else
                alienes = perArbre.keys().toVector();
        } else if (seves.size() != 1 || seves.size() + alienes.size() != perArbre.size())
            continue;
        for (const qint64 a : std::as_const(alienes))
            for (const qint64 at : perArbre.value(a)) {
                std::memset(nous.data() + at, 0, 4);
                tallats = true;
            }
    }
    if (!tallats)
        return cap;
    sqlite3 *m = nullptr;
    if (sqlite3_open_v2(":memory:", &m, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(m);
        return cap;
    }
    Connexio c(m, sqlite3_close_v2);
    auto *dades = static_cast<unsigned char *>(sqlite3_malloc64(quint64(nous.size())));
    if (!dades)
        return cap;
    std::memcpy(dades, nous.constData(), size_t(nous.size()));
    if (sqlite3_deserialize(m, "main", dades, nous.size(), nous.size(), SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        return cap;
    sqlite3_extended_result_codes(m, 1);
    store::registerJetFunctions(m);
    store::temporalsEnMemoria(m);
    sqlite3_db_config(m, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    *bytes = nous;
    return c;
}

}  // namespace

namespace {

// Every template the repair reads (the one the open checks a file against and the program folder's
// copy, of either kind: the copy takes its tables, indexes and triggers from them), each checked
// whole as the open checks it. Throws FitxerInstallacioDanyat naming the first damaged one.
void comprovarPlantillesReparacio()
{
    for (const bool consulta : {false, true}) {
        store::comprovarFitxerInstallat(plantillaComprovada(consulta));
        store::comprovarFitxerInstallat(
            common::Paths::programFile(consulta ? QStringLiteral("Consulta.mdb") : QStringLiteral("Gim~¬.mdb")));
    }
}

}  // namespace

ResultatReparacio prepararReparacio(const QString &path, const QString &connect,
                                    const std::function<void(const char *)> &pas)
{
    ResultatReparacio r;
    if (!reparable(path)) {
        r.error = store::jetDescription(store::jet::UnrecognizedFormat, path);
        r.numeroError = store::jet::UnrecognizedFormat;
        r.objecteError = path;
        return r;
    }
    // Called without the open (which checked the templates first), or with a template of the
    // program folder's the open does not read: the file is not to blame, and nothing is made.
    try {
        comprovarPlantillesReparacio();
    } catch (const store::FitxerInstallacioDanyat &e) {
        r.error = e.description();
        r.installacioDanyada = e.path();
        return r;
    }
    // The damaged file is held from here until its copy has taken its name (or the copy is
    // dropped): nothing writes it meanwhile, so the copy holds every change made to it. It is read
    // even when rows of its schema no longer parse (the triggers and views come from the template).
    auto retingut = std::make_shared<FitxerRetingut>(path, EsperaRetenir, true, true);
    if (retingut->estat() != FitxerRetingut::Estat::Retingut) {
        r.enUs = retingut->estat() == FitxerRetingut::Estat::EnUs;
        r.error = retingut->error();
        r.numeroError = retingut->numeroError();
        r.objecteError = retingut->objecteError();
        r.diariAlie = retingut->diariAlie();
        return r;
    }
    // It was read damaged before it was held: another computer (or run) may have repaired or
    // replaced it since. A file that opens is not repaired.
    // (Nor one whose Dades reads another table's tree while its own is under that table's row: the
    // engine's check finds nothing wrong with two rows naming each other's trees.)
    if (retingut->sa() && !dadesEnUnAltreArbre(retingut->handle())) {
        r.sa = true;
        return r;
    }
    // Its bytes are read once: for what it is (the note, and the swap's checks), and for the trees
    // of rows its pages hold below, into memory the reading of those trees then takes as it is.
    unsigned char *llegits = nullptr;
    qint64 mida = 0;
    const Identitat danyat = retingut->identitat(&llegits, &mida);
    const auto alliberar = qScopeGuard([&] { sqlite3_free(llegits); });
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(llegits), mida);
    QString copy;
    Identitat lloc;
    // A copy whose file cannot be made, emptied or named is told by the system's cause.
    if (!danyat.valida() || !ferFitxerCopia(path, &copy, &lloc, &r.errorCopia)) {
        r.error = store::jetDescription(store::jet::CannotOpen, nomCopiaReparada(path));
        r.numeroError = store::jet::CannotOpen;
        r.objecteError = nomCopiaReparada(path);
        return r;
    }
    // numero, objecte: the engine's number of the cause and its name (0: told by why alone).
    int numero = 0;
    QString objecte;
    darreraCausaMotor() = CausaMotor();
    auto fallida = [&](const QString &why) {
        // A step that stopped on the store's error told by this text: told by its number.
        if (!numero && !why.isEmpty() && darreraCausaMotor().text == why) {
            numero = darreraCausaMotor().numero;
            objecte = darreraCausaMotor().objecte;
            r.codiError = darreraCausaMotor().codi;
            r.argumentsError = darreraCausaMotor().arguments;
            r.refusError = darreraCausaMotor().refus;
        }
        // The copy is hidden, and goes: what is told of it is told of the damaged file, or of the
        // name the copy was to take where it could not be opened.
        if (objecte == copy)
            objecte = numero == store::jet::CannotOpen ? nomCopiaReparada(path) : path;
        QFile::remove(copy);
        for (const QString &c : common::databaseCompanions(copy))
            QFile::remove(c);
        esborrarNotaReparacio(path);
        anotarReparacioPendent(path, false);
        r.taules.clear();
        r.error = why;
        r.numeroError = numero;
        r.objecteError = objecte;
        return r;
    };
    auto noEsPotObrirCopia = [&] {
        numero = store::jet::CannotOpen;
        objecte = nomCopiaReparada(path);
        return fallida(store::jetDescription(numero, objecte));
    };
    if (pas)
        pas("copia");
    sqlite3 *src = retingut->handle();
    // A schema row written twice over is read once: the copy is made from the file's bytes
    // without the second.
    const Connexio senseDobles = senseFilesDoblades(src, &bytes);
    if (senseDobles)
        src = senseDobles.get();
    // A page of one table's tree that another's damaged pointer leads to as well is read as the
    // one table's only.
    const Connexio senseAlienes = senseFullesDAltri(src, &bytes);
    if (senseAlienes)
        src = senseAlienes.get();
    // A row whose long value's chain runs onto a page that is not its own is not carried.
    QMap<QString, QVector<FilaDesbordada>> senceres;
    QMap<QString, QVector<FilaDesbordada>> desbordades = filesDesbordadesDAltri(src, bytes, &senceres);
    // A row whose chain, whole in its structure, crosses another's is astray too.
    filesCreuades(src, senceres, &desbordades);
    QString why;
    bool made = false;
    // The compaction copies each table over the page its schema row names, and only the tables a
    // schema row names: a tree of rows no row names alone (its table's row deleted, or naming
    // another table's tree), or a table whose tree holds rows that are not its own, is left to
    // the row-by-row copy, which finds each table's own; so is a tree of entries no row names
    // that no index the copy makes would hold (a table's without rowid, or an index's, whose row
    // is gone), which that copy tells.
    // (The matching of trees takes the bytes it is given, writes them and frees them: it reads
    // them last. It is given the memory read only while bytes still stands for it.)
    const bool propis = !bytes.isEmpty() && bytes.constData() == reinterpret_cast<const char *>(llegits);
    // (The matching reads every page: where none reads as no page of a tree, the compaction's copy
    // has no page lost to tell, and the file is not read again for them.)
    bool illegibles = true;
    const bool perFiles = LecturaPerArrel::ambArbresSenseTaula(src, bytes) || entradesSenseDefinicio(src, bytes)
                          || arbresDAltri(src, bytes, propis ? &llegits : nullptr, &illegibles) || arbresDAltriPerIndexos(src);
    bytes.clear();
    sqlite3_free(std::exchange(llegits, nullptr));
    if (!perFiles) {
        Statement vacuum(src, QStringLiteral("VACUUM INTO ?1"));
        const QByteArray target = QFile::encodeName(copy);
        if (vacuum.stmt) {
            sqlite3_bind_text(vacuum.stmt, 1, target.constData(), target.size(), SQLITE_TRANSIENT);
            made = sqlite3_step(vacuum.stmt) == SQLITE_DONE;
        }
        if (!made) {
            why = QString::fromUtf8(sqlite3_errmsg(src));
            numero = store::jetNumberFor(sqlite3_extended_errcode(src), why);
            // A copy the system would not let be written (the disk full) is told by that cause: the
            // row-by-row copy would meet it too (and, where the disk gave the room back before it
            // could be looked at, meets it and tells it).
            if ((r.errorCopia = fallidaSistemaCopia(src, copy, true)))
                return fallida(why);
        }
    }
    try {
        made = made && completarCopia(copy, connect, &why, &r.taules) && tallarDesbordades(src, copy, desbordades, &r.taules, &why)
               && verify(copy, connect, path, &why, &r.taules);
        if (made)
            discordantsVigents(copy, &r.taules);
    } catch (const FallidaCopia &f) {
        // The row-by-row copy would meet it too: told by its cause.
        r.errorCopia = f.error;
        if (!f.error && f.numero) {
            numero = f.numero;
            objecte = copy;
        }
        return fallida(f.text);
    }
    // The compaction copies what the trees the schema names hold: a page lost that may have held
    // rows is told.
    if (made && illegibles)
        dirPaginesIllegibles(src, QString(), &r.taules);
    if (!made) {
        if (!buidarCopia(copy, &r.errorCopia))
            return noEsPotObrirCopia();
        r.taules.clear();
        // What stops the row-by-row copy is its own cause, not the compaction's.
        numero = 0;
        objecte.clear();
        try {
            QList<SchemaEntry> afegits;
            made = salvage(src, copy, &r.taules, &afegits, &why) && completarCopia(copy, connect, &why, &r.taules)
                   && ferAfegitsPosteriors(copy, connect, afegits, &r.taules, &why) && tallarDesbordades(src, copy, desbordades, &r.taules, &why)
                   && verify(copy, connect, path, &why, &r.taules);
            if (made)
                totalsDesbordades(src, desbordades, &r.taules);
            // What trees of entries no schema row names hold that the copy does not, and the
            // pages lost that may have held rows.
            if (made) {
                discordantsVigents(copy, &r.taules);
                dirEntradesSoltes(src, copy, &r.taules);
                dirPaginesIllegibles(src, copy, &r.taules);
            }
        } catch (const store::StoreError &e) {
            why = e.description();
            numero = e.number();
            objecte = e.objecte() == copy ? path : e.objecte();
            made = false;
        } catch (const FallidaCopia &f) {
            // Told by its cause, as when the copy's file could not be made.
            why = f.text;
            r.errorCopia = f.error;
            if (!f.error && f.numero) {
                numero = f.numero;
                objecte = copy;
            }
            made = false;
        }
        if (!made)
            return fallida(why);
        r.salvat = true;
    }
    // The copy's bytes are noted before the user is asked, with the name it takes: a copy that
    // holds other bytes later was written by someone, and is theirs.
    const Identitat feta = identitatFitxer(copy);
    QString nom;
    if (!feta.mateixLloc(lloc))
        return noEsPotObrirCopia();
    if (!anomenarCopia(path, copy, feta, &nom, &r.errorCopia))
        return noEsPotObrirCopia();
    r.ok = true;
    r.copia = nom;
    r.identitatCopia = feta;
    r.identitatDanyat = danyat;
    r.retingut = retingut;
    r.copiaSeguretat = nomLliure(nomCopiaSeguretat(path));
    return r;
}

}  // namespace shell
