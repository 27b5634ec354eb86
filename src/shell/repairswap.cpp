#include "shell/repairswap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdio.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/databasefile.h"
#include "common/settings.h"
#include "shell/repair.h"
#include "shell/resum.h"
#include "store/database.h"
#include "store/jetfunctions.h"
#include "store/storeerror.h"
#include "store/jetsql.h"

namespace shell {

namespace {

constexpr qint64 TrosLectura = 1 << 20;

// The note's first line: "2" records what the note was made for; "1" (an older version's) did not.
const char CapcaleraNotaAntiga[] = "torvel reparacio 1";
const char CapcaleraNota[] = "torvel reparacio 2";
const char SeccioReparacions[] = "Reparacio";
const char ClauReparacions[] = "Pendents";

bool llocDe(const QString &path, Identitat *id)
{
    struct statx s {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &s) != 0
        || !S_ISREG(s.stx_mode))
        return false;
    id->dispositiu = (quint64(s.stx_dev_major) << 32) | s.stx_dev_minor;
    id->inode = quint64(s.stx_ino);
    id->naixement = (s.stx_mask & STATX_BTIME) ? qint64(s.stx_btime.tv_sec) * 1000000000 + s.stx_btime.tv_nsec : 0;
    id->mida = qint64(s.stx_size);
    return true;
}

// A name a note may give: a plain name of a file beside the competition, one the disk can hold,
// neither the competition's own nor one that would name its folder, and one a repair of it
// takes (wanted, or wanted with a number before its suffix).
bool nomAcceptable(const QString &name, const QString &own, const QString &wanted)
{
    const int dot = wanted.lastIndexOf(QLatin1Char('.'));
    const QRegularExpression form(QLatin1Char('^') + QRegularExpression::escape(wanted.left(dot)) + QStringLiteral("[0-9]*")
                                  + QRegularExpression::escape(wanted.mid(dot)) + QLatin1Char('$'));
    if (!form.match(name).hasMatch())
        return false;
    const QByteArray encoded = QFile::encodeName(name);
    if (name.isEmpty() || encoded.size() > 255 || name == QLatin1String(".") || name == QLatin1String("..")
        || name.compare(own, Qt::CaseInsensitive) == 0 || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c == QChar::ReplacementCharacter)
            return false;
    return QFile::decodeName(encoded) == name;
}

// Gives the file `from` the name `to` only while no file has that name: a file made there at any
// moment is never replaced (the system refuses the rename instead). For disks without second names
// (hard links).
bool reanomenarSenseSubstituir(const QString &from, const QString &to)
{
    if (enllacosHook())
        enllacosHook()(to);
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                       RENAME_NOREPLACE)
           == 0;
}

// A second name for the file (a hard link), unless the tests take the disk for one without them.
int enllacar(const char *from, const char *to)
{
    if (enllacosHook()) {
        errno = EPERM;
        return -1;
    }
    return ::link(from, to);
}

}  // namespace

std::function<int()> &escripturaHook()
{
    static std::function<int()> hook;
    return hook;
}

std::function<int(const char *)> &copiaReparadaHook()
{
    static std::function<int(const char *)> hook;
    return hook;
}

bool discPle(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

std::function<void(const QString &)> &enllacosHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

QString Identitat::text() const
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(dispositiu)
        .arg(inode)
        .arg(naixement)
        .arg(mida)
        .arg(QString::fromLatin1(resum.isEmpty() ? "-" : resum));
}

Identitat Identitat::deText(const QString &text)
{
    Identitat id;
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 5)
        return id;
    bool a = false, b = false, c = false, d = false;
    const quint64 dev = parts.at(0).toULongLong(&a), ino = parts.at(1).toULongLong(&b);
    const qint64 naixement = parts.at(2).toLongLong(&c), mida = parts.at(3).toLongLong(&d);
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const bool senseResum = parts.at(4) == QLatin1String("-");
    if (!a || !b || !c || !d || mida < 0 || (!senseResum && !hex.match(parts.at(4)).hasMatch()))
        return id;
    id.dispositiu = dev;
    id.inode = ino;
    id.naixement = naixement;
    id.mida = mida;
    if (!senseResum)
        id.resum = parts.at(4).toLatin1();
    return id;
}

Identitat identitatFitxer(const QString &path, bool ambResum)
{
    Identitat id;
    if (!llocDe(path, &id))
        return {};
    if (!ambResum)
        return id;
    // Read through SQLite's layer: the file may be one a connection of this process holds (the
    // damaged file held for the repair), whose locks a handle of our own would give away.
    Resum h;
    qint64 read = 0;
    if (!common::readDatabaseFile(path, [&](const char *data, int n) {
            read += n;
            h.addData(QByteArrayView(data, n));
            return true;
        }))
        return {};
    id.mida = read;
    id.resum = h.resultHex();
    return id;
}

// ---- The held file ---------------------------------------------------------------------------

FitxerRetingut::FitxerRetingut(const QString &path, int esperaMs, bool writableSchema, bool comprovar) : m_path(path)
{
    // A journal beside it that the engine did not write would be played into it and removed.
    try {
        store::refuseForeignJournal(path);
    } catch (const store::StoreError &e) {
        m_error = e.description();
        m_numeroError = e.number();
        m_objecteError = e.objecte();
        m_diariAlie = store::diariAlie(path);
        return;
    }
    Identitat abans;
    if (!llocDe(path, &abans)) {
        m_error = store::jetDescription(store::jet::FileNotFound, path);
        m_numeroError = store::jet::FileNotFound;
        m_objecteError = path;
        return;
    }
    if (const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr); rc != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        m_numeroError = store::jetNumberFor(sqlite3_extended_errcode(m_db) ? sqlite3_extended_errcode(m_db) : rc, m_error);
        m_objecteError = path;
        return;
    }
    sqlite3_extended_result_codes(m_db, 1);
    store::registerJetFunctions(m_db);
    store::temporalsEnMemoria(m_db);
    sqlite3_busy_timeout(m_db, esperaMs);
    // The engine keeps every lock this connection takes until it is closed: the write lock, or on
    // a file this user may only read, the read lock (which still keeps every writer out).
    sqlite3_exec(m_db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    int rc = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_READONLY)
        rc = sqlite3_exec(m_db, "BEGIN; PRAGMA user_version; COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        m_numeroError = store::jetNumberFor(sqlite3_extended_errcode(m_db), m_error);
        m_objecteError = path;
        m_estat = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? Estat::EnUs : Estat::NoEsPot;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    // The handle reads the file that was at the name before it was opened and is there now.
    if (!llocDe(path, &m_lloc) || !m_lloc.mateixLloc(abans)) {
        m_error = store::jetDescription(store::jet::CannotOpen, path);
        m_numeroError = store::jet::CannotOpen;
        m_objecteError = path;
        m_estat = Estat::NoEsPot;
        return;
    }
    if (comprovar) {
        // As the open reads it: its schema as it stands (before it is read leniently below), then
        // the engine's whole check (its pages, and every index against its table). Only whether it
        // finds a fault is kept: the check stops at the first (a damaged file is not read whole
        // once more for faults nobody reads).
        bool sa = true;
        sqlite3_stmt *check = nullptr;
        if (sqlite3_prepare_v2(m_db, "PRAGMA integrity_check(1)", -1, &check, nullptr) != SQLITE_OK) {
            sa = false;
        } else {
            int step;
            while ((step = sqlite3_step(check)) == SQLITE_ROW) {
                const char *line = reinterpret_cast<const char *>(sqlite3_column_text(check, 0));
                if (!line || qstricmp(line, "ok") != 0)
                    sa = false;
            }
            if (step != SQLITE_DONE)
                sa = false;
        }
        sqlite3_finalize(check);
        m_sa = sa;
    }
    if (writableSchema)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    m_estat = Estat::Retingut;
}

FitxerRetingut::~FitxerRetingut()
{
    sqlite3_close_v2(m_db);
}

bool FitxerRetingut::llegir(const std::function<bool(const char *, int)> &take) const
{
    if (m_estat != Estat::Retingut)
        return false;
    sqlite3_file *f = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return false;
    sqlite3_int64 size = 0;
    if (f->pMethods->xFileSize(f, &size) != SQLITE_OK)
        return false;
    QByteArray buffer(int(TrosLectura), Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int n = int(qMin<sqlite3_int64>(TrosLectura, size - offset));
        if (f->pMethods->xRead(f, buffer.data(), n, offset) != SQLITE_OK || !take(buffer.constData(), n))
            return false;
        offset += n;
    }
    return true;
}

Identitat FitxerRetingut::identitat(QByteArray *bytes) const
{
    Identitat id = m_lloc;
    Resum h;
    qint64 mida = 0;
    if (bytes) {
        bytes->clear();
        bytes->reserve(qMax<qint64>(m_lloc.mida, 0));
    }
    if (!llegir([&](const char *data, int n) {
            h.addData(QByteArrayView(data, n));
            if (bytes)
                bytes->append(data, n);
            mida += n;
            return true;
        })) {
        if (bytes)
            bytes->clear();
        return {};
    }
    id.mida = mida;
    id.resum = h.resultHex();
    return id;
}

Identitat FitxerRetingut::identitat(unsigned char **propis, qint64 *mida) const
{
    *propis = nullptr;
    *mida = 0;
    Identitat id = m_lloc;
    Resum h;
    // Room for the size the file had when it was taken, grown should it hold more by now.
    qint64 capacitat = qMax<qint64>(m_lloc.mida, 1), n = 0;
    auto *bytes = static_cast<unsigned char *>(sqlite3_malloc64(quint64(capacitat)));
    if (!bytes)
        return {};
    if (!llegir([&](const char *data, int tros) {
            h.addData(QByteArrayView(data, tros));
            if (n + tros > capacitat) {
                capacitat = qMax(2 * capacitat, n + tros);
                auto *mes = static_cast<unsigned char *>(sqlite3_realloc64(bytes, quint64(capacitat)));
                if (!mes)
                    return false;
                bytes = mes;
            }
            std::memcpy(bytes + n, data, size_t(tros));
            n += tros;
            return true;
        })) {
        sqlite3_free(bytes);
        return {};
    }
    id.mida = n;
    id.resum = h.resultHex();
    *propis = bytes;
    *mida = n;
    return id;
}

bool FitxerRetingut::copiarA(const QString &wanted, const QByteArray &resumEsperat, QString *escollit, bool *altresBytes,
                             const std::function<void(const char *)> &pas) const
{
    if (altresBytes)
        *altresBytes = false;
    // Named from the start, as on every disk: a stop leaves a file the next start knows for the
    // repair's own by its name alone.
    m_errorEscriptura = 0;
    QTemporaryFile tmp(plantillaTemporal(m_path));
    errno = 0;
    if (!tmp.open() || tmp.fileName().isEmpty()) {
        m_errorEscriptura = errno ? errno : EIO;
        return false;
    }
    Resum h;
    // Written straight to the file, so that a full disk is known as such.
    const auto escriure = [&](const char *data, int n) {
        if (escripturaHook()) {
            if (const int error = escripturaHook()()) {
                m_errorEscriptura = error;
                return false;
            }
        }
        while (n > 0) {
            const ssize_t fet = ::write(tmp.handle(), data, size_t(n));
            if (fet < 0 && errno == EINTR)
                continue;
            if (fet <= 0) {
                m_errorEscriptura = fet < 0 ? errno : ENOSPC;
                return false;
            }
            data += fet;
            n -= int(fet);
        }
        return true;
    };
    if (!llegir([&](const char *data, int n) {
            h.addData(QByteArrayView(data, n));
            return escriure(data, n);
        }))
        return false;
    if (::fsync(tmp.handle()) != 0) {
        m_errorEscriptura = errno;
        return false;
    }
    // Only the bytes the repair read are kept as the damaged file.
    if (h.resultHex() != resumEsperat) {
        if (altresBytes)
            *altresBytes = true;
        return false;
    }
    if (pas)
        pas("copiantCopiaSeguretat");
    // The bytes take a free name without ever replacing a file (a second name of the written file,
    // then the written name goes); on a disk without second names, the rename checks the name free.
    QString name = nomLliure(wanted);
    for (int attempts = 0; attempts < 100; ++attempts) {
        const QByteArray from = QFile::encodeName(tmp.fileName()), to = QFile::encodeName(name);
        if (enllacar(from.constData(), to.constData()) == 0) {
            syncCarpeta(name);
            *escollit = name;
            return true;
        }
        if (errno != EEXIST) {
            if (!reanomenarSenseSubstituir(tmp.fileName(), name)) {
                m_errorEscriptura = errno ? errno : EIO;
                return false;
            }
            tmp.setAutoRemove(false);
            syncCarpeta(name);
            *escollit = name;
            return true;
        }
        name = nomLliure(wanted);
    }
    m_errorEscriptura = EEXIST;
    return false;
}

// ---- The note ---------------------------------------------------------------------------------

bool escriureNotaReparacio(const QString &path, const NotaReparacio &nota, int *error)
{
    const auto fallida = [error](int e) {
        if (error)
            *error = e ? e : EIO;
        return false;
    };
    // The tests' step "nota" of the replacement (copiaReparadaHook): an error it answers fails
    // the note's write there.
    if (nota.fase == NotaReparacio::Fase::Substitucio && copiaReparadaHook())
        if (const int e = copiaReparadaHook()("nota"))
            return fallida(e);
    errno = 0;
    QSaveFile f(notaReparacio(path));
    if (!f.open(QIODevice::WriteOnly))
        return fallida(errno);
    QStringList lines{QString::fromLatin1(CapcaleraNota)};
    if (nota.fase == NotaReparacio::Fase::Copia)
        lines << QStringLiteral("copia") << QFileInfo(nota.copia).fileName() << nota.identitatCopia.text();
    else
        lines << QStringLiteral("substitucio") << QFileInfo(nota.copia).fileName() << nota.identitatCopia.text()
              << QFileInfo(nota.copiaSeguretat).fileName() << nota.identitatDanyat.text();
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (f.write(text) != text.size() || !f.commit())
        return fallida(errno);
    syncCarpeta(path);
    return true;
}

LecturaNota llegirNotaReparacio(const QString &path, NotaReparacio *nota)
{
    QFile f(notaReparacio(path));
    if (!f.open(QIODevice::ReadOnly))
        return LecturaNota::Cap;
    const QByteArray bytes = f.read(8192);
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (lines.value(0) == QLatin1String(CapcaleraNotaAntiga))
        return LecturaNota::Antiga;
    if (lines.value(0) != QLatin1String(CapcaleraNota) || bytes.contains('\0'))
        return LecturaNota::Refusada;
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    const QString own = info.fileName();
    const bool copia = lines.value(1) == QLatin1String("copia");
    if (!copia && lines.value(1) != QLatin1String("substitucio"))
        return LecturaNota::Refusada;
    if (!nomAcceptable(lines.value(2), own, QFileInfo(nomCopiaReparada(path)).fileName())
        && !(copia && esTemporal(path, lines.value(2))))
        return LecturaNota::Refusada;
    nota->fase = copia ? NotaReparacio::Fase::Copia : NotaReparacio::Fase::Substitucio;
    nota->copia = dir.filePath(lines.value(2));
    nota->identitatCopia = Identitat::deText(lines.value(3));
    if (!nota->identitatCopia.valida())
        return LecturaNota::Refusada;
    if (copia)
        return LecturaNota::Valida;
    if (!nomAcceptable(lines.value(4), own, QFileInfo(nomCopiaSeguretat(path)).fileName()) || lines.value(4).compare(lines.value(2), Qt::CaseInsensitive) == 0)
        return LecturaNota::Refusada;
    nota->copiaSeguretat = dir.filePath(lines.value(4));
    nota->identitatDanyat = Identitat::deText(lines.value(5));
    if (nota->identitatCopia.resum.isEmpty() || !nota->identitatDanyat.valida() || nota->identitatDanyat.resum.isEmpty()
        || nota->identitatDanyat.mateixLloc(nota->identitatCopia))
        return LecturaNota::Refusada;
    return LecturaNota::Valida;
}

void esborrarNotaReparacio(const QString &path)
{
    QFile::remove(notaReparacio(path));
    syncCarpeta(path);
}

QStringList reparacionsPendents()
{
    const QString text = common::Settings::read(QString::fromLatin1(SeccioReparacions), QString::fromLatin1(ClauReparacions));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void anotarReparacioPendent(const QString &path, bool pendent)
{
    QStringList llista = reparacionsPendents();
    const QString absolut = QFileInfo(path).absoluteFilePath();
    llista.removeAll(absolut);
    if (pendent)
        llista << absolut;
    common::Settings::write(QString::fromLatin1(SeccioReparacions), QString::fromLatin1(ClauReparacions),
                            llista.join(QLatin1Char('\n')));
}

// ---- Names and files --------------------------------------------------------------------------

QString nomLliure(const QString &wanted)
{
    auto lliure = [](const QString &name) {
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink())
            return false;
        for (const QString &c : common::databaseCompanions(name))
            if (QFileInfo::exists(c) || QFileInfo(c).isSymLink())
                return false;
        return true;
    };
    if (lliure(wanted))
        return wanted;
    const int dot = wanted.lastIndexOf(QLatin1Char('.'));
    const QString base = wanted.left(dot), suffix = wanted.mid(dot);
    for (int i = 1;; ++i) {
        const QString candidate = base + QString::number(i) + suffix;
        if (lliure(candidate))
            return candidate;
    }
}

bool esborrarCopiaFeta(const QString &copy, const Identitat &feta)
{
    if (!QFileInfo::exists(copy) && !QFileInfo(copy).isSymLink())
        return true;
    if (!identitatFitxer(copy).mateixosBytes(feta))
        return false;
    for (const QString &c : common::databaseCompanions(copy))
        if (QFileInfo::exists(c) && common::isDatabaseCompanion(c))
            QFile::remove(c);
    QFile::remove(copy);
    syncCarpeta(copy);
    return true;
}

QString plantillaTemporal(const QString &path)
{
    return notaReparacio(path) + QStringLiteral(".XXXXXX");
}

bool esTemporal(const QString &path, const QString &name)
{
    const QString nota = QFileInfo(notaReparacio(path)).fileName();
    static const QRegularExpression sufix(QStringLiteral("^\\.[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
    return name.startsWith(nota) && sufix.match(name.mid(nota.size())).hasMatch();
}

void esborrarTemporals(const QString &path)
{
    const QDir dir = QFileInfo(path).absoluteDir();
    const QString nota = QFileInfo(notaReparacio(path)).fileName();
    bool any = false;
    for (const QString &name : dir.entryList({nota + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!esTemporal(path, name))
            continue;
        QFile::remove(dir.filePath(name));
        any = true;
    }
    if (any)
        syncCarpeta(path);
}

namespace {

// The system's error of a step that failed (errno, or EIO when it names none), given to *error.
bool fallidaDe(int *error, int e = 0)
{
    if (error)
        *error = e ? e : errno ? errno : EIO;
    return false;
}

// The error the tests give the repaired copy's step pas (0: none).
int fallidaProvada(const char *pas)
{
    return copiaReparadaHook() ? copiaReparadaHook()(pas) : 0;
}

}  // namespace

QString ferTemporal(const QString &path, int *error)
{
    if (const int e = fallidaProvada("fitxer")) {
        fallidaDe(error, e);
        return {};
    }
    QTemporaryFile tmp(plantillaTemporal(path));
    errno = 0;
    if (!tmp.open()) {
        fallidaDe(error);
        return {};
    }
    tmp.setAutoRemove(false);
    // A file opened unnamed takes its name only here: a name the folder refuses (too long) leaves
    // it none, and that is a failure of the making of the file.
    const QString name = tmp.fileName();
    if (name.isEmpty() || !QFileInfo::exists(name)) {
        fallidaDe(error);
        return {};
    }
    return name;
}

bool anomenarCopia(const QString &path, const QString &temp, const Identitat &feta, QString *copy, int *error)
{
    if (const int e = fallidaProvada("nom"))
        return fallidaDe(error, e);
    errno = 0;
    for (int attempts = 0; attempts < 100; ++attempts) {
        *copy = nomLliure(nomCopiaReparada(path));
        // Noted first: a stop from here on leaves a copy the next start knows by its bytes.
        NotaReparacio nota;
        nota.copia = *copy;
        nota.identitatCopia = feta;
        if (!escriureNotaReparacio(path, nota))
            return fallidaDe(error);
        const QByteArray from = QFile::encodeName(temp), to = QFile::encodeName(*copy);
        if (enllacar(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            syncCarpeta(path);
            return true;
        }
        if (errno == EEXIST)
            continue;
        if (!reanomenarSenseSubstituir(temp, *copy))
            return fallidaDe(error);
        syncCarpeta(path);
        return true;
    }
    return fallidaDe(error, EEXIST);
}

void syncCarpeta(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ---- The swap ---------------------------------------------------------------------------------

Substitucio posarCopiaAlLloc(const QString &path, const FitxerRetingut &retingut, const QByteArray &resumLlegit,
                             const QByteArray &resumDanyat, const QString &copy, const Identitat &copiaLlegida,
                             const Identitat &feta, int *error)
{
    // The file held still at the name, its bytes as last read through the lock the damaged file's,
    // and the copy, as last read, holding the bytes made and still at its name.
    if (!identitatFitxer(path, false).mateixLloc(retingut.lloc()) || resumLlegit.isEmpty() || resumLlegit != resumDanyat)
        return Substitucio::FitxerCanviat;
    if (!copiaLlegida.mateixosBytes(feta) || !identitatFitxer(copy, false).mateixLloc(copiaLlegida))
        return Substitucio::CopiaCanviada;
    if (const int e = fallidaProvada("substitucio")) {
        fallidaDe(error, e);
        return Substitucio::Error;
    }
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0) {
        fallidaDe(error);
        return Substitucio::Error;
    }
    syncCarpeta(path);
    return Substitucio::Feta;
}

QString copiaSeguretatDe(const QString &path, const QString &preferida, const QByteArray &resum)
{
    if (resum.isEmpty())
        return {};
    // Never the competition itself, whatever its name ("Copa.bak" is its own backup name).
    const QString propi = QFileInfo(path).absoluteFilePath();
    auto guarda = [&](const QString &name) {
        return !name.isEmpty() && QFileInfo(name).absoluteFilePath() != propi && identitatFitxer(name).resum == resum;
    };
    if (guarda(preferida))
        return preferida;
    const QString wanted = nomCopiaSeguretat(path);
    const int dot = wanted.lastIndexOf(QLatin1Char('.'));
    for (int i = 0; i < 1000; ++i) {
        const QString name = i ? wanted.left(dot) + QString::number(i) + wanted.mid(dot) : wanted;
        if (!QFileInfo::exists(name))
            break;
        if (guarda(name))
            return name;
    }
    return {};
}

// ---- The repair's own replacement -------------------------------------------------------------

ResultatReparacio completarReparacio(const QString &path, const ResultatReparacio &preparada,
                                     const std::function<void(const char *)> &pas)
{
    ResultatReparacio r = preparada;
    if (!r.ok || r.copia.isEmpty() || !r.retingut)
        return r;
    r.ok = false;
    const QString copy = r.copia;
    r.copia.clear();
    // The damaged file stays held until this returns.
    const std::shared_ptr<FitxerRetingut> retingut = std::move(r.retingut);
    const Identitat danyat = r.identitatDanyat, feta = r.identitatCopia;
    auto tancar = [&] {
        esborrarNotaReparacio(path);
        anotarReparacioPendent(path, false);
    };
    // Another run (on a disk whose locks do not reach this computer) may have finished this very
    // replacement: its copy at the name is a success, with the backup it made.
    QString backup;
    auto perUnAltre = [&] {
        if (!identitatFitxer(path, false).mateixLloc(feta))
            return false;
        r.copiaSeguretat = copiaSeguretatDe(path, backup, danyat.resum);
        tancar();
        r.ok = true;
        return true;
    };
    // The copy goes unless someone wrote in it meanwhile: then it is theirs, and stays.
    auto fallida = [&](const QString &object) {
        if (!esborrarCopiaFeta(copy, feta))
            r.copiaConservada = copy;
        r.copiaSeguretat.clear();
        tancar();
        r.error = store::jetDescription(store::jet::CannotOpen, object);
        r.numeroError = store::jet::CannotOpen;
        r.objecteError = object;
        return r;
    };
    // The backup takes the free name told to the user, unless a file took it since (never the
    // competition's own name: that is taken by the competition).
    backup = r.copiaSeguretat;
    if (backup.isEmpty() || nomLliure(backup) != backup)
        backup = nomLliure(nomCopiaSeguretat(path));
    NotaReparacio nota;
    nota.fase = NotaReparacio::Fase::Substitucio;
    nota.copia = copy;
    nota.copiaSeguretat = backup;
    nota.identitatCopia = feta;
    nota.identitatDanyat = danyat;
    // The note first, so that a stop at any later step is finished by the next start; then the
    // damaged file's bytes are kept under the backup's name, and only then the copy takes the
    // name: a whole competition stays at the name throughout.
    anotarReparacioPendent(path, true);
    // The note is the repair's own hidden file, written in the competition's folder as the backup
    // is next: a note that cannot be written is told as the backup would be (its disk full, or the
    // system's cause), never as a file another user holds.
    if (int errorNota = 0; !escriureNotaReparacio(path, nota, &errorNota)) {
        fallida(path);
        r.error = QString::fromLocal8Bit(std::strerror(errorNota));
        r.numeroError = 0;
        r.objecteError.clear();
        if (discPle(errorNota))
            r.discPle = true;
        else
            r.errorCopiaSeguretat = errorNota;
        return r;
    }
    if (pas)
        pas("nota");
    if (perUnAltre())
        return r;
    // Written or replaced while the question was up: nothing moves, so that no change is lost;
    // the backup keeps the damaged file as it was read, while its bytes are still those.
    // A file put at the name leaves the damaged one only to this run's handle: its bytes are kept.
    auto canviat = [&](bool ambCopiaSeguretat) {
        if (perUnAltre())
            return r;
        QString feta;
        if (ambCopiaSeguretat)
            feta = backup;
        else if (identitatFitxer(path, false).mateixLloc(retingut->lloc()) || !retingut->copiarA(backup, danyat.resum, &feta))
            feta.clear();
        fallida(path);
        r.copiaSeguretat = feta;
        r.canviat = true;
        return r;
    };
    if (!identitatFitxer(path, false).mateixLloc(retingut->lloc()))
        return canviat(false);
    const Identitat copiaLlegida = identitatFitxer(copy);
    if (!copiaLlegida.mateixosBytes(feta))
        return canviat(false);
    // The held bytes are read once more, as they are copied to the backup, right before the swap:
    // only the damaged file's bytes as the repair read them take the backup's name, and only over
    // them does the copy go.
    QString escollit;
    bool altresBytes = false;
    if (!retingut->copiarA(backup, danyat.resum, &escollit, &altresBytes, pas)) {
        if (perUnAltre())
            return r;
        if (altresBytes) {
            fallida(path);
            r.canviat = true;
            return r;
        }
        if (discPle(retingut->errorEscriptura())) {
            fallida(backup);
            r.discPle = true;
            return r;
        }
        fallida(backup);
        r.errorCopiaSeguretat = retingut->errorEscriptura() ? retingut->errorEscriptura() : EIO;
        return r;
    }
    if (escollit != backup) {
        backup = escollit;
        nota.copiaSeguretat = backup;
        escriureNotaReparacio(path, nota);
    }
    r.copiaSeguretat = backup;
    if (pas)
        pas("copiaSeguretat");
    int errorNom = 0;
    switch (posarCopiaAlLloc(path, *retingut, danyat.resum, danyat.resum, copy, copiaLlegida, feta, &errorNom)) {
    case Substitucio::Feta:
        break;
    case Substitucio::FitxerCanviat:
    case Substitucio::CopiaCanviada:
        return canviat(true);
    case Substitucio::Error:
        if (perUnAltre())
            return r;
        if (identitatFitxer(backup).resum == danyat.resum)
            QFile::remove(backup);
        fallida(path);
        r.errorSubstitucio = errorNom;
        return r;
    }
    if (pas)
        pas("substituida");
    tancar();
    r.ok = true;
    return r;
}

QString descartarReparacio(const ResultatReparacio &preparada)
{
    if (preparada.copia.isEmpty() || !preparada.retingut)
        return {};
    const bool esborrada = esborrarCopiaFeta(preparada.copia, preparada.identitatCopia);
    esborrarNotaReparacio(preparada.retingut->path());
    anotarReparacioPendent(preparada.retingut->path(), false);
    return esborrada ? QString() : preparada.copia;
}

ResultatReparacio repararFitxer(const QString &path, const QString &connect)
{
    return completarReparacio(path, prepararReparacio(path, connect));
}

}  // namespace shell
