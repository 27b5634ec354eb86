#include "importacio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/databasefile.h"
#include "common/replacefile.h"
#include "common/workingfolder.h"
#include "display_editor/contingutmedia.h"
#include "display/disseny.h"
#include "display/dissenycrono.h"
#include "display/dissenyllistats.h"
#include "display/recursos.h"
#include "display_editor/taules.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace display_editor {

namespace {

constexpr int LimitRecursos = 10000;

// The tables of a display configuration: the three layers' layouts and the resources.
const char *const TaulesConfiguracio[] = {"Notes", "Llistats", "Crono", "Recursos"};

// The columns the display and the layout editor read, to name those a refused file lacks.
#define TORVEL_COLUMNES_DISSENY "NomRecurs", "NomObjecte", "Left", "Top", "Tamany", "Llarg", "Bold", "Italic", "Under", \
                                "Font", "Visible", "CFons", "CFont", "IdAuto"
const std::pair<const char *, std::array<const char *, 15>> ColumnesLlegides[] = {
    {"Notes", {TORVEL_COLUMNES_DISSENY, "Transparent"}},
    {"Llistats", {TORVEL_COLUMNES_DISSENY, nullptr}},
    {"Crono", {TORVEL_COLUMNES_DISSENY, nullptr}},
    {"Recursos", {"Nom", "Tecla", "Recurs", "Direccio", "Enllas", "Completa"}},
};
#undef TORVEL_COLUMNES_DISSENY

int primerSeparadorDes(const QString &s, int des)
{
    for (int i = des; i < s.size(); ++i)
        if (s.at(i) == QLatin1Char('\\') || s.at(i) == QLatin1Char('/'))
            return i;
    return -1;
}

int darrerSeparador(const QString &s)
{
    return int(qMax(s.lastIndexOf(QLatin1Char('\\')), s.lastIndexOf(QLatin1Char('/'))));
}

// A stored path made usable here ("\" separators become "/").
QString local(const QString &cami)
{
    QString c = cami;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return c;
}

// A stored path that climbs out of its folder ("..") names no resource file.
bool pujaCarpeta(const QString &direccio)
{
    return local(direccio).split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// The extensions of a file dialog filter ("Text|*.jpg;*.gif"), in lower case.
QStringList extensionsFiltre(const QString &filtre)
{
    QStringList r;
    for (const QString &p : filtre.mid(filtre.indexOf(QLatin1Char('|')) + 1).split(QLatin1Char(';')))
        r << p.mid(p.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    return r;
}

QString fitxerPrograma(const QString &carpeta, const QString &nom)
{
    return QDir(carpeta).filePath(nom);
}

enum class Copia { Feta, Reutilitzada, NoMedia, Fallada };

// The working folders of the media copies, in the Image folder.
const QString PrefixCopiesMedia = QStringLiteral(".torvel-media-");

// The test hook of the saves, asked before a step on a file: 0 when it may go on, else the errno
// value it fails with.
int pasFallat(common::ReplaceStep pas, const QString &fitxer)
{
    const auto &hook = common::replaceFaultHook();
    return !hook || hook(pas, fitxer) ? 0 : common::replaceFaultError();
}

// True when the regular file at desti (never through a link) holds exactly what font holds from
// its start. font is left at its start.
bool mateixContingut(QFile &font, const QString &desti)
{
    const int fd = ::open(QFile::encodeName(desti).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    QFile existent;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != font.size()
        || !existent.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    bool igual = font.seek(0);
    QByteArray a(1 << 16, Qt::Uninitialized), b(1 << 16, Qt::Uninitialized);
    while (igual) {
        const qint64 n = font.read(a.data(), a.size());
        if (n < 0 || existent.read(b.data(), n) != n || std::memcmp(a.constData(), b.constData(), size_t(n)) != 0)
            igual = false;
        else if (n == 0)
            break;
    }
    return font.seek(0) && igual && existent.atEnd();
}

// The name of a media file with a number: "logo.png", "logo (2).png", "logo (3).png"...
QString nomNumerat(const QString &desti, int n)
{
    if (n <= 1)
        return desti;
    const QFileInfo fi(desti);
    const QString nom = fi.suffix().isEmpty() ? fi.fileName() + QStringLiteral(" (%1)").arg(n)
                                              : fi.completeBaseName() + QStringLiteral(" (%1).").arg(n) + fi.suffix();
    return fi.dir().filePath(nom);
}

// How many numbered names a media file is offered before its copy fails.
constexpr int NomsMedia = 1000;

// Gives the written copy the name desti only while nothing is there, in one step: 0 when done,
// EEXIST when something has that name, else the errno value. A file system that cannot rename
// without replacing takes a second name (a hard link) instead.
int posarSenseSubstituir(const QString &copia, const QString &desti)
{
    const QByteArray de = QFile::encodeName(copia), a = QFile::encodeName(desti);
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, a.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(de.constData(), a.constData()) != 0)
        return errno;
    ::unlink(de.constData());
    return 0;
}

// Brings origen into the Image folder when origen is a regular file, not a link, whose content is
// a picture or a video, under desti's name or, when a file with other content is there, the
// first numbered name ("logo (2).png") that is free or holds the same content; desti is set to
// the name used. A file already in Image is never replaced: one with the same content is used
// again (Reutilitzada). The copy is written whole under a working name in the working folder (made
// in desti's folder when first needed), flushed, and only then takes its name, which it never
// takes from a file that came there meanwhile: a copy cut short is never under a media name. The
// checks and the copy read the same open file.
Copia copiarMedia(const QString &origen, QString &desti, std::optional<common::WorkingFolder> &treball,
                  common::ReplaceFailure &causa)
{
    causa = common::ReplaceFailure::None;
    const int fd = ::open(QFile::encodeName(origen).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? Copia::NoMedia : Copia::Fallada;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Copia::NoMedia;
    }
    QFile font;
    if (!font.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Copia::Fallada;
    }
    if (!esContingutMedia(font))
        return Copia::NoMedia;
    const QString carpeta = QFileInfo(desti).absolutePath();
    QString copia;  // the working copy, once written
    int errorEscriptura = 0;  // why the Image folder could not be written (0: the source could not be read)
    const auto fallada = [&] {
        if (!copia.isEmpty())
            QFile::remove(copia);
        if (errorEscriptura)
            causa = common::writeFailureIn(carpeta, errorEscriptura);
        return Copia::Fallada;
    };
    const auto noEscrit = [&errorEscriptura](int error) {
        errorEscriptura = error ? error : EIO;
        return false;
    };
    // Writes the working copy, flushed to the disk.
    const auto escriure = [&](const QString &nom) {
        if (!treball)
            treball.emplace(carpeta, PrefixCopiesMedia);
        if (!treball->valid())
            return noEscrit(treball->error());
        copia = treball->filePath(QFileInfo(desti).fileName());
        QFile sortida(copia);
        errno = 0;
        if (!sortida.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return noEscrit(errno);
        QByteArray bloc(1 << 16, Qt::Uninitialized);
        qint64 n = 0;
        while ((n = font.read(bloc.data(), bloc.size())) > 0) {
            if (const int error = pasFallat(common::ReplaceStep::Write, nom))
                return noEscrit(error);
            errno = 0;
            if (sortida.write(bloc.constData(), n) != n)
                return noEscrit(errno);
        }
        errno = 0;
        sortida.close();
        if (sortida.error() != QFileDevice::NoError)
            return noEscrit(errno);
        if (n != 0)
            return false;
        if (const int error = pasFallat(common::ReplaceStep::Flush, nom))
            return noEscrit(error);
        if (const int error = common::flushToDisk(copia, false))
            return noEscrit(error);
        return true;
    };
    int vinguts = 0;
    for (int n = 1; n <= NomsMedia;) {
        const QString nom = nomNumerat(desti, n);
        if (mateixContingut(font, nom)) {
            if (!copia.isEmpty())
                QFile::remove(copia);
            desti = nom;
            return Copia::Reutilitzada;
        }
        struct stat hi {};
        if (::lstat(QFile::encodeName(nom).constData(), &hi) == 0) {
            ++n;
            continue;
        }
        if (copia.isEmpty() && !escriure(nom))
            return fallada();
        int error = pasFallat(common::ReplaceStep::Swap, nom);
        if (!error)
            error = posarSenseSubstituir(copia, nom);
        if (error == EEXIST && ++vinguts < NomsMedia)
            continue;  // a file came there meanwhile: it is looked at as the others
        if (error) {
            errorEscriptura = error;
            return fallada();
        }
        common::flushToDisk(carpeta, true);
        desti = nom;
        return Copia::Feta;
    }
    return fallada();
}

store::Database obrir(const QString &fitxer)
{
    try {
        return store::Database::open(fitxer);
    } catch (const store::StoreError &e) {
        throw ErrorImportacio(e.what());
    }
}

}  // namespace

bool fitxerImportable(const QString &triat, const QString &carpetaPrograma)
{
    const QFileInfo fi(triat);
    if (!fi.isFile())
        return false;
    // The name as the file system gives it.
    const QStringList noms = fi.dir().entryList({fi.fileName()}, QDir::Files);
    if (!noms.contains(QStringLiteral("RScreen.mdb")) || fi.fileName() != QLatin1String("RScreen.mdb"))
        return false;
    const QString propi = QFileInfo(fitxerPrograma(carpetaPrograma, QStringLiteral("RScreen.mdb"))).absoluteFilePath();
    const QString triatAbs = fi.absoluteFilePath();
    if (triatAbs.compare(propi, Qt::CaseInsensitive) == 0)
        return false;
    // The same file reached by another path.
    const QString canonic = fi.canonicalFilePath();
    const QString canonicPropi = QFileInfo(propi).canonicalFilePath();
    return canonicPropi.isEmpty() || canonic.compare(canonicPropi, Qt::CaseInsensitive) != 0;
}

QString arrelOrigen(const QString &cami)
{
    const int i = primerSeparadorDes(cami, 2);
    return i < 0 ? cami : cami.left(i + 1);
}

QString carpetaOrigen(const QString &cami)
{
    const int i = darrerSeparador(cami);
    return i < 0 ? QString() : cami.left(i + 1);
}

QString nomFitxerRecurs(const QString &direccio)
{
    const QString nom = direccio.mid(darrerSeparador(direccio) + 1).trimmed();
    if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String(".."))
        return QString();
    return nom;
}

bool esFitxerMedia(const QString &nom)
{
    const QString ext = QFileInfo(nom).suffix().toLower();
    if (ext.isEmpty())
        return false;
    static const QStringList media = [] {
        QStringList r = extensionsFiltre(display::filtreImatges(1)) + extensionsFiltre(display::filtreVideos(1));
        for (const QByteArray &f : QImageReader::supportedImageFormats())
            r << QString::fromLatin1(f).toLower();
        return r;
    }();
    return media.contains(ext);
}

QStringList candidatsRecurs(const QString &direccio, const QString &origen)
{
    if (pujaCarpeta(direccio))
        return {};
    const QString arrel = arrelOrigen(origen);
    const int i = primerSeparadorDes(direccio, 2);
    const QString a = arrel + (i < 0 ? direccio : direccio.mid(i + 1));
    const QString nom = nomFitxerRecurs(a);
    QStringList c{local(a)};
    if (!nom.isEmpty())
        c << local(arrel + nom) << local(carpetaOrigen(origen) + nom);
    return c;
}

namespace {

// A whole database with the four tables (what a copy of the configuration kept by an import must
// be to be put back: the one in use may be one the readers below would refuse, and stays the user's).
void comprovarSencera(const QString &fitxer)
{
    try {
        store::Database db = store::Database::openReadOnly(fitxer);
        for (const char *taula : TaulesConfiguracio)
            if (!db.hasTable(QString::fromLatin1(taula)))
                throw ErrorImportacio(taula);
        // A damaged or cut file opens but cannot be read through.
        if (!db.integrityProblems().isEmpty())
            throw ErrorImportacio("damaged");
    } catch (const store::StoreError &e) {
        throw ErrorImportacio(e.what());
    }
}

}  // namespace

void comprovarConfiguracio(const QString &fitxer)
{
    comprovarSencera(fitxer);
    // The configuration is read as the display and the layout editor read it: every layer's
    // layout, the resources. One they could not read (a column renamed or missing, a value of
    // another kind) is refused with what could not be read.
    try {
        store::Database db = store::Database::openReadOnly(fitxer);
        display::llegirDissenyNotes(db);
        display::llegirDissenyLlistats(db);
        display::llegirDissenyCrono(db);
        for (const Taula t : {Taula::Notes, Taula::Llistats, Taula::Crono})
            llegirFiles(db, t);
        display::llistaRecursos(db);
        db.rows(QStringLiteral("Select rowid, Direccio from Recursos order by rowid"));
    } catch (const store::StoreError &e) {
        // What could not be read: the columns of theirs the file lacks, else the engine's word.
        QStringList absents;
        try {
            store::Database db = store::Database::openReadOnly(fitxer);
            for (const auto &[taula, columnes] : ColumnesLlegides)
                for (const char *columna : columnes)
                    if (columna && !db.hasColumn(QString::fromLatin1(taula), QString::fromLatin1(columna)))
                        absents << QString::fromLatin1(taula) + QLatin1Char('.') + QString::fromLatin1(columna);
        } catch (const store::StoreError &) {
        }
        ErrorImportacio error(e.what(), common::ReplaceFailure::None,
                              absents.isEmpty() ? QString::number(e.number()) + QStringLiteral(": ") + e.description()
                                                : QString(),
                              absents);
        if (absents.isEmpty())
            error.setErrorMotor(e.number(), e.objecte(), e.description());
        throw error;
    }
}

namespace {

bool configuracioSana(const QString &fitxer)
{
    try {
        comprovarSencera(fitxer);
        return true;
    } catch (const ErrorImportacio &) {
        return false;
    }
}

// Configurations are read, and copied, through SQLite's layer: the panel and the editor keep
// RScreen.mdb open, and a handle of our own, closed, would give their connections' locks away.
QByteArray contingutFitxer(const QString &fitxer)
{
    QByteArray bytes;
    if (!common::readDatabaseFile(fitxer, [&](const char *data, int n) {
            bytes.append(data, n);
            return true;
        }))
        bytes.clear();
    return bytes;
}

// The working folders of the saves of a file are ".<name>.part-XXXXXX" beside it.
QString prefixTreball(const QString &nom)
{
    return QLatin1Char('.') + nom + QStringLiteral(".part-");
}

// Puts the working file a stopped import left in its marked working folder in the place of the
// file it was made for (the file of its name beside that folder): flushed to the disk,
// the journal left beside the old file put back into it by SQLite (left there, the next opening
// would roll the old file's pages into the new one), then renamed over it, and what SQLite left
// beside the old file removed. Returns None when done, else the cause of the step that failed;
// the working file then stays where it is, and the old file keeps a journal SQLite could not take.
common::ReplaceFailure posarAlLloc(const QString &treball)
{
    const QFileInfo fi(treball);
    const QFileInfo carpeta(fi.absolutePath());
    // (Only a file in a working folder of the program's is ever taken; FileReplacement::workingFile()
    // finds no other.)
    if (!carpeta.fileName().startsWith(prefixTreball(fi.fileName())))
        return common::ReplaceFailure::Other;
    const QString desti = carpeta.absoluteDir().filePath(fi.fileName());
    // A save that holds the folder is running: its file is not a leftover. Checked again under its
    // lock: a folder that is not the program's own is the user's.
    const int bloqueig = common::holdWorkingFolder(carpeta.absoluteFilePath());
    if (bloqueig < 0)
        return common::ReplaceFailure::InUse;
    if (!common::isOwnWorkingFolder(carpeta.absoluteFilePath())) {
        ::close(bloqueig);
        return common::ReplaceFailure::Other;
    }
    int error = pasFallat(common::ReplaceStep::Flush, desti);
    if (!error)
        error = common::flushToDisk(treball, false);
    if (!error)
        error = pasFallat(common::ReplaceStep::Swap, desti);
    common::ReplaceFailure fallida = error ? common::replaceFailureOf(error) : common::settleJournal(desti);
    if (fallida == common::ReplaceFailure::None
        && ::rename(QFile::encodeName(treball).constData(), QFile::encodeName(desti).constData()) != 0)
        fallida = common::replaceFailureOf(errno);
    if (fallida == common::ReplaceFailure::None) {
        pasFallat(common::ReplaceStep::Swapped, desti);
        // Only what SQLite left beside the old file: an empty journal, its shared memory.
        for (const QString &acompanyant : common::databaseCompanions(desti))
            ::unlink(QFile::encodeName(acompanyant).constData());
        common::flushToDisk(QFileInfo(desti).absolutePath(), true);
        QDir(carpeta.absoluteFilePath()).removeRecursively();
    }
    ::close(bloqueig);
    return fallida;
}

// Removes the working folders of saves of a file that no save holds and that hold no working file
// of that name (stops before a working file was made, or after it took its place).
void escombrarCarpetes(const QString &fitxer)
{
    const QString canonic = QFileInfo(fitxer).canonicalFilePath();
    const QFileInfo fi(canonic.isEmpty() ? fitxer : canonic);
    const QDir dir = fi.absoluteDir();
    const QString prefix = prefixTreball(fi.fileName());
    for (const QString &nom : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // Compared as text: a name may hold the characters of a wildcard.
        if (!nom.startsWith(prefix))
            continue;
        const QString carpeta = dir.filePath(nom);
        const int bloqueig = common::holdWorkingFolder(carpeta);
        if (bloqueig < 0)
            continue;
        // Only a folder the program made, holding nothing but its working files.
        if (common::isOwnWorkingFolder(carpeta) && !QFileInfo::exists(QDir(carpeta).filePath(fi.fileName())))
            QDir(carpeta).removeRecursively();
        ::close(bloqueig);
    }
}

// Removes the working folders of media copies that stopped imports left in the Image folder
// (with the copies cut short in them); one that an import running now holds stays.
void escombrarCopiesMedia(const QString &carpetaPrograma)
{
    common::sweepWorkingFolders(QDir(carpetaPrograma).filePath(QStringLiteral("Image")), PrefixCopiesMedia);
}

// Copies a file into a working file that is not there yet, for the target named. Throws
// ErrorImportacio: without a cause when the file cannot be read, with the cause of the write
// when the working file cannot be written.
void copiarATreball(const QString &origen, const QString &treball, const QString &objectiu)
{
    const QString carpeta = QFileInfo(treball).absolutePath();
    if (!QFileInfo(origen).isFile() || !QFileInfo(origen).isReadable())
        throw ErrorImportacio("copy");
    QFile sortida(treball);
    const auto noEscrit = [&carpeta](int error) {
        return ErrorImportacio("copy", common::writeFailureIn(carpeta, error));
    };
    errno = 0;
    if (!sortida.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw noEscrit(errno);
    int errorEscriptura = 0;
    const bool llegit = common::readDatabaseFile(origen, [&](const char *data, int n) {
        errno = 0;
        if (sortida.write(data, n) != n)
            errorEscriptura = errno ? errno : EIO;
        return errorEscriptura == 0;
    });
    if (errorEscriptura)
        throw noEscrit(errorEscriptura);
    if (!llegit)
        throw ErrorImportacio("copy");
    sortida.close();
    if (const int error = pasFallat(common::ReplaceStep::Write, objectiu))
        throw ErrorImportacio("copy", common::replaceFailureOf(error));
    QFile::setPermissions(treball, QFile::permissions(treball) | QFileDevice::WriteOwner);
}

}  // namespace

common::ReplaceFailure recuperarImportacio(const QString &carpetaPrograma)
{
    const QString actual = fitxerPrograma(carpetaPrograma, QStringLiteral("RScreen.mdb"));
    const QString vell = fitxerPrograma(carpetaPrograma, QStringLiteral("ScreenOld.mdb"));
    common::ReplaceFailure queda = common::ReplaceFailure::None;
    // The copies of the configuration that was in use when an import stopped, newest first. When
    // that configuration is neither RScreen.mdb nor ScreenOld.mdb any more (an earlier version
    // moved it away before the new one took its place), the newest copy is the only one left: it
    // becomes ScreenOld.mdb, or stays where it is until a later start can put it there. The other
    // copies go, and so does a copy cut short (a beginning of RScreen.mdb).
    bool posada = false;
    for (QString copia; !(copia = common::FileReplacement::workingFile(vell)).isEmpty();) {
        const QByteArray c = contingutFitxer(copia);
        const bool nomesAqui = !posada && configuracioSana(copia) && !contingutFitxer(actual).startsWith(c)
                               && contingutFitxer(vell) != c;
        if (nomesAqui) {
            if (const common::ReplaceFailure error = posarAlLloc(copia); error != common::ReplaceFailure::None) {
                queda = error;
                break;
            }
            posada = true;
        } else if (!common::removeDatabaseFile(copia)) {
            break;
        }
    }
    // A chosen configuration that never took RScreen.mdb's place goes, unless nothing else is
    // left to use; then it stays until it can take that place.
    for (QString nou; !(nou = common::FileReplacement::workingFile(actual)).isEmpty();) {
        if (!QFileInfo::exists(actual) && configuracioSana(nou)) {
            if (const common::ReplaceFailure error = posarAlLloc(nou); error != common::ReplaceFailure::None) {
                if (queda == common::ReplaceFailure::None)
                    queda = error;
                break;
            }
        } else if (!common::removeDatabaseFile(nou)) {
            break;
        }
    }
    escombrarCarpetes(actual);
    escombrarCarpetes(vell);
    escombrarCopiesMedia(carpetaPrograma);
    return queda;
}

void substituirConfiguracio(const QString &triat, const QString &carpetaPrograma)
{
    const QString actual = fitxerPrograma(carpetaPrograma, QStringLiteral("RScreen.mdb"));
    const QString vell = fitxerPrograma(carpetaPrograma, QStringLiteral("ScreenOld.mdb"));
    // What an import stopped by a crash left is put right before any working file is replaced. A
    // copy held nowhere else that cannot be put in place yet stops the import: this import's
    // working files would take its place.
    if (const common::ReplaceFailure queda = recuperarImportacio(carpetaPrograma); queda != common::ReplaceFailure::None)
        throw ErrorImportacio("ScreenOld.mdb", queda);
    if (!QFileInfo(actual).isFile())
        throw ErrorImportacio("RScreen.mdb");
    // Both new files are made complete beside their places first: the chosen configuration (checked
    // as it will be used) and the copy of the current one. Until the swaps nothing in use changes.
    // Both are copied byte for byte, so each is first made what an opening of it finds: the
    // journal a stopped writer left beside it put back into it.
    // (A chosen file SQLite cannot open is no configuration.)
    if (const common::ReplaceFailure f = common::settleJournal(triat); f != common::ReplaceFailure::None)
        throw ErrorImportacio("copy", f == common::ReplaceFailure::Journal ? common::ReplaceFailure::None : f);
    if (const common::ReplaceFailure f = common::settleJournal(actual); f != common::ReplaceFailure::None)
        throw ErrorImportacio("RScreen.mdb", f);
    common::FileReplacement nou(actual);
    if (nou.failure() != common::ReplaceFailure::None)
        throw ErrorImportacio("RScreen.mdb", nou.failure());
    copiarATreball(triat, nou.working(), actual);
    comprovarConfiguracio(nou.working());
    common::FileReplacement copia(vell);
    if (copia.failure() != common::ReplaceFailure::None)
        throw ErrorImportacio("ScreenOld.mdb", copia.failure());
    copiarATreball(actual, copia.working(), vell);
    // The configuration in use is kept as ScreenOld.mdb before the chosen one takes its place, so
    // that at every moment it is in RScreen.mdb or ScreenOld.mdb, and RScreen.mdb is a whole
    // configuration, the old or the new one.
    if (!copia.commit().isEmpty())
        throw ErrorImportacio("ScreenOld.mdb", copia.failure());
    if (!nou.commit().isEmpty())
        throw ErrorImportacio("RScreen.mdb", nou.failure());
}

int comptarRecursos(const QString &fitxer)
{
    store::Database db = obrir(fitxer);
    try {
        return db.scalar(QStringLiteral("Select count(*) from Recursos")).toInt();
    } catch (const store::StoreError &e) {
        throw ErrorImportacio(e.what());
    }
}

void esborrarRecursos(const QString &carpetaPrograma)
{
    store::Database db = obrir(fitxerPrograma(carpetaPrograma, QStringLiteral("RScreen.mdb")));
    try {
        db.execute(QStringLiteral("delete from Recursos"));
    } catch (const store::StoreError &e) {
        // A file without the table, damaged or of another kind is no failure to write it.
        const int n = e.number();
        const bool contingut = n == store::jet::MissingTable || n == store::jet::Damaged || n == store::jet::UnrecognizedFormat;
        throw ErrorImportacio(e.what(), contingut ? common::ReplaceFailure::None : store::writeFailureOf(e, carpetaPrograma));
    }
}

ResultatMedia portarMedia(const QString &origen, const QString &carpetaPrograma)
{
    ResultatMedia r;
    store::Database font = obrir(origen);
    store::Database nou = obrir(fitxerPrograma(carpetaPrograma, QStringLiteral("RScreen.mdb")));
    QList<QVariantList> filesFont, filesNou;
    try {
        const QString sql = QStringLiteral("Select rowid, Direccio from Recursos order by rowid");
        filesFont = font.rows(sql);
        filesNou = nou.rows(sql);
    } catch (const store::StoreError &e) {
        throw ErrorImportacio(e.what());
    }
    const QString carpetaImatges = QDir(carpetaPrograma).filePath(QStringLiteral("Image"));
    // The copies are written in a working folder of this import, made when first needed.
    std::optional<common::WorkingFolder> treball;
    for (int i = 0; i < filesFont.size() && i < filesNou.size(); ++i) {
        const QString direccio = filesFont[i].value(1).toString();
        if (direccio.isEmpty())
            continue;
        ++r.comptats;
        if (pujaCarpeta(direccio)) {
            ++r.refusats;
            continue;
        }
        try {
            QString trobat;
            for (const QString &c : candidatsRecurs(direccio, origen)) {
                // A link is found too, to be refused.
                const QFileInfo fi(c);
                if (fi.isFile() || fi.isSymLink()) {
                    trobat = c;
                    break;
                }
            }
            if (trobat.isEmpty()) {
                ++r.noTrobats;
                continue;
            }
            // Only pictures and videos come over, under the found file's own name, always inside the
            // Image folder.
            const QString nom = QFileInfo(trobat).fileName();
            if (!esFitxerMedia(nom)) {
                ++r.refusats;
                continue;
            }
            errno = 0;
            if (!QDir().mkpath(carpetaImatges))
                throw ErrorImportacio("Image", common::writeFailureIn(carpetaPrograma, errno));
            QString desti = QDir(carpetaImatges).filePath(nom);
            common::ReplaceFailure causa = common::ReplaceFailure::None;
            const Copia c = copiarMedia(trobat, desti, treball, causa);
            if (c == Copia::NoMedia) {
                ++r.refusats;
                continue;
            }
            if (c == Copia::Fallada)
                throw ErrorImportacio("copy", causa);
            try {
                nou.execute(QStringLiteral("Update Recursos set Direccio = ? where rowid = ?"),
                            {desti, filesNou[i].value(0)});
            } catch (const store::StoreError &e) {
                throw ErrorImportacio(e.what(), store::writeFailureOf(e, carpetaPrograma));
            }
            ++(c == Copia::Reutilitzada ? r.reutilitzats : r.copiats);
        } catch (const std::exception &e) {
            // The resource keeps its path; the first cause a write in the program folder gave is
            // kept to be told.
            ++r.fallats;
            const auto *importacio = dynamic_cast<const ErrorImportacio *>(&e);
            if (r.causa == common::ReplaceFailure::None && importacio)
                r.causa = importacio->causa();
            if (r.comptats >= LimitRecursos) {
                r.aturat = true;
                return r;
            }
        }
    }
    return r;
}

}  // namespace display_editor
