#include "importacio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/replacefile.h"
#include "display/recursos.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace display_editor {

namespace {

constexpr int LimitRecursos = 10000;

// The tables of a display configuration: the three layers' layouts and the resources.
const char *const TaulesConfiguracio[] = {"Notes", "Llistats", "Crono", "Recursos"};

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

// True when the bytes begin like a video or sound file the display plays: Windows Media (ASF),
// AVI, MPEG programme or video streams, MPEG audio, QuickTime and MP4, Matroska.
bool comencaComVideo(const QByteArray &c)
{
    const auto a = [&c](int on, const char *signatura, int n) { return c.size() >= on + n && std::memcmp(c.constData() + on, signatura, n) == 0; };
    if (a(0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8) || (a(0, "RIFF", 4) && a(8, "AVI ", 4)))
        return true;
    if (a(0, "\x00\x00\x01\xBA", 4) || a(0, "\x00\x00\x01\xB3", 4) || a(0, "ID3", 3) || a(0, "\x1A\x45\xDF\xA3", 4))
        return true;
    if (c.size() >= 2 && uchar(c.at(0)) == 0xFF && (uchar(c.at(1)) & 0xE0) == 0xE0)
        return true;
    for (const char *caixa : {"ftyp", "moov", "mdat", "wide", "free", "skip", "pnot"})
        if (a(4, caixa, 4))
            return true;
    return false;
}

// True when the open file holds a picture Qt reads or a video the display plays.
bool contingutMedia(QFile &f)
{
    if (comencaComVideo(f.peek(16)))
        return true;
    QImageReader lector(&f);
    const bool imatge = !lector.format().isEmpty() && lector.canRead();
    f.seek(0);
    return imatge;
}

enum class Copia { Feta, NoMedia, Fallada };

// Copies origen into desti (which must not exist) when origen is a regular file, not a link, whose
// content is a picture or a video. The checks and the copy read the same open file.
Copia copiarMedia(const QString &origen, const QString &desti)
{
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
    if (!contingutMedia(font))
        return Copia::NoMedia;
    QFile sortida(desti);
    if (!sortida.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Copia::Fallada;
    QByteArray bloc(1 << 16, Qt::Uninitialized);
    qint64 n = 0;
    while ((n = font.read(bloc.data(), bloc.size())) > 0) {
        if (sortida.write(bloc.constData(), n) != n)
            break;
    }
    if (n != 0 || !sortida.flush()) {
        sortida.remove();
        return Copia::Fallada;
    }
    return Copia::Feta;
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

void comprovarConfiguracio(const QString &fitxer)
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

namespace {

bool configuracioSana(const QString &fitxer)
{
    try {
        comprovarConfiguracio(fitxer);
        return true;
    } catch (const ErrorImportacio &) {
        return false;
    }
}

QByteArray contingutFitxer(const QString &fitxer)
{
    QFile f(fitxer);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts a complete working file in its target's place (flushed, then renamed).
bool posarAlLloc(const QString &treball, const QString &desti)
{
    common::FileReplacement r(desti, common::FileReplacement::KeepWorking);
    return r.working() == treball && r.commit().isEmpty();
}

}  // namespace

void recuperarImportacio(const QString &carpetaPrograma)
{
    const QString actual = fitxerPrograma(carpetaPrograma, QStringLiteral("RScreen.mdb"));
    const QString vell = fitxerPrograma(carpetaPrograma, QStringLiteral("ScreenOld.mdb"));
    const QString copiaVell = common::FileReplacement::workingFile(vell);
    const QString nouActual = common::FileReplacement::workingFile(actual);
    if (QFileInfo::exists(copiaVell)) {
        // The copy of the configuration that was in use when an import stopped. When that
        // configuration is no longer RScreen.mdb (the stop came after the new one took its place),
        // the copy is the only one left: it becomes ScreenOld.mdb. A copy cut short is a beginning
        // of RScreen.mdb and goes.
        const QByteArray enUs = contingutFitxer(actual);
        const QByteArray copia = contingutFitxer(copiaVell);
        const bool nomesAqui = configuracioSana(copiaVell) && (!QFileInfo::exists(actual) || !enUs.startsWith(copia));
        if (!nomesAqui || !posarAlLloc(copiaVell, vell))
            QFile::remove(copiaVell);
    }
    if (QFileInfo::exists(nouActual)) {
        // A chosen configuration that never took RScreen.mdb's place goes, unless nothing else is
        // left to use.
        if (QFileInfo::exists(actual) || !configuracioSana(nouActual) || !posarAlLloc(nouActual, actual))
            QFile::remove(nouActual);
    }
}

void substituirConfiguracio(const QString &triat, const QString &carpetaPrograma)
{
    const QString actual = fitxerPrograma(carpetaPrograma, QStringLiteral("RScreen.mdb"));
    const QString vell = fitxerPrograma(carpetaPrograma, QStringLiteral("ScreenOld.mdb"));
    // What an import stopped by a crash left is put right before any working file is replaced.
    recuperarImportacio(carpetaPrograma);
    if (!QFileInfo(actual).isFile())
        throw ErrorImportacio("RScreen.mdb");
    // Both new files are made complete beside their places first: the chosen configuration (checked
    // as it will be used) and the copy of the current one. Until the swaps nothing in use changes.
    common::FileReplacement nou(actual);
    if (!QFile::copy(triat, nou.working()))
        throw ErrorImportacio("copy");
    QFile::setPermissions(nou.working(), QFile::permissions(nou.working()) | QFileDevice::WriteOwner);
    comprovarConfiguracio(nou.working());
    common::FileReplacement copia(vell);
    if (!QFile::copy(actual, copia.working()))
        throw ErrorImportacio("ScreenOld.mdb");
    QFile::setPermissions(copia.working(), QFile::permissions(copia.working()) | QFileDevice::WriteOwner);
    // The configuration in use is kept as ScreenOld.mdb before the chosen one takes its place, so
    // that at every moment it is in RScreen.mdb or ScreenOld.mdb, and RScreen.mdb is a whole
    // configuration, the old or the new one.
    if (!copia.commit().isEmpty())
        throw ErrorImportacio("ScreenOld.mdb");
    if (!nou.commit().isEmpty())
        throw ErrorImportacio("RScreen.mdb");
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
        throw ErrorImportacio(e.what());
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
            if (!QDir().mkpath(carpetaImatges))
                throw ErrorImportacio("Image");
            const QString desti = QDir(carpetaImatges).filePath(nom);
            if (QFileInfo::exists(desti)) {
                ++r.reutilitzats;
            } else {
                const Copia c = copiarMedia(trobat, desti);
                if (c == Copia::NoMedia) {
                    ++r.refusats;
                    continue;
                }
                if (c == Copia::Fallada)
                    throw ErrorImportacio("copy");
                ++r.copiats;
            }
            nou.execute(QStringLiteral("Update Recursos set Direccio = ? where rowid = ?"),
                        {desti, filesNou[i].value(0)});
        } catch (const std::exception &) {
            if (r.comptats >= LimitRecursos) {
                r.aturat = true;
                return r;
            }
        }
    }
    return r;
}

}  // namespace display_editor
