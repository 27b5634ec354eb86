/*
 * Finds picture files by stored name and loads them, giving an empty image instead of an error.
 * The apparatus and icon methods only build a file name and go through image, which calls find and
 * logs a failure once per name. The set of names already logged is shared by the whole process and
 * guarded by a mutex.
 */
#include "common/pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

#include "common/apparatus.h"
#include "common/paths.h"

namespace common {

namespace {

Q_LOGGING_CATEGORY(lcPictures, "torvel.pictures")

QMutex &notesMutex()
{
    static QMutex m;
    return m;
}

QSet<QString> &noted()
{
    static QSet<QString> names;
    return names;
}

// One log line per picture name and run, however often the picture is asked for.
void note(const QString &name, const char *what)
{
    // The lock spans both the test and the insertion, so two threads cannot log the same name
    // twice.
    QMutexLocker lock(&notesMutex());
    // Spellings that differ only in letter case share one note, and the first reason noted is the
    // only one logged.
    const QString key = name.toLower();
    if (noted().contains(key))
        return;
    noted().insert(key);
    qCWarning(lcPictures).noquote() << "picture" << name << what;
}

QString existing(const QString &path)
{
    const QFileInfo info(path);
    // A folder of that name does not count as a picture.
    return info.isFile() ? info.absoluteFilePath() : QString();
}

}  // namespace

QString Pictures::find(const QString &name)
{
    QString n = name.trimmed();
    if (n.isEmpty())
        return QString();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute name is looked up only where it points, though still without regard to letter
    // case.
    if (QFileInfo(n).isAbsolute())
        return existing(Paths::resolveStored(n));
    QString found = existing(Paths::resolveStored(n, Paths::programFolder()));
    if (found.isEmpty())
        found = existing(Paths::resolveStored(n, Paths::dataRoot()));
    return found;
}

QImage Pictures::image(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QImage();  // no picture asked for
    const QString file = find(name);
    if (file.isEmpty()) {
        note(name, "is missing");
        return QImage();
    }
    QImageReader reader(file);
    // The content decides the format, so a PNG stored under a .bmp name still loads.
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (img.isNull())
        note(name, "cannot be read");
    return img;
}

QString Pictures::apparatusFileName(int aparell)
{
    if (aparell < 1 || aparell > NumAparells)
        return QString();
    return apparatusColumn(aparell) + QStringLiteral(".bmp");
}

QImage Pictures::apparatus(int aparell)
{
    const QString name = apparatusFileName(aparell);
    return name.isEmpty() ? QImage() : image(name);
}

QString Pictures::iconFileName(const QString &name)
{
    return QStringLiteral("Icons/") + name + QStringLiteral(".png");
}

QImage Pictures::icon(const QString &name)
{
    // An empty name must stop here: it would become "Icons/.png" and be logged as a missing
    // picture.
    return name.isEmpty() ? QImage() : image(iconFileName(name));
}

QString Pictures::apparatusIconName(int aparell)
{
    if (aparell < 1 || aparell > NumAparells)
        return QString();
    return apparatusColumn(aparell).toLower();
}

void Pictures::resetNotes()
{
    QMutexLocker lock(&notesMutex());
    // A picture that still fails is logged again after this.
    noted().clear();
}

}  // namespace common
