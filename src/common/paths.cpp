/*
 * Works out where the program's files live and fills those folders from the shipped ones. The data
 * root is worked out anew on each call, and the program folder hangs from it. Stored names are
 * matched to the disk by findCaseInsensitive, which resolveStored applies part by part;
 * seedProgramFolder relies on that to recognise files already present under another letter case.
 */
#include "common/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/replacefile.h"

#ifndef TORVEL_DEFAULT_SHIPPED_DIR
#define TORVEL_DEFAULT_SHIPPED_DIR ""
#endif

namespace common {

namespace {
QString &rootOverride()
{
    static QString root;
    return root;
}
}  // namespace

void Paths::setDataRoot(const QString &root)
{
    rootOverride() = root;
}

QString Paths::dataRoot()
{
    // An empty override counts as none, so setting an empty root brings back the environment and
    // the default.
    if (!rootOverride().isEmpty())
        return rootOverride();
    const QString env = qEnvironmentVariable("TORVEL_DATA_ROOT");
    if (!env.isEmpty())
        return env;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Torvel");
}

QString Paths::programFolder()
{
    return dataRoot() + QStringLiteral("/RG");
}

QString Paths::findCaseInsensitive(const QString &dir, const QString &name)
{
    const QDir d(dir);
    // The exact spelling wins when several entries differ only in letter case; otherwise the first
    // match in the listing is taken.
    if (d.exists(name))
        return name;
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

QString Paths::resolveStored(const QString &stored, const QString &base)
{
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty())
        return p;
    QString current;
    QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (p.startsWith(QLatin1Char('/'))) {
        current = QStringLiteral("/");
    } else {
        // Without a base, a relative path starts at the program folder.
        current = base.isEmpty() ? programFolder() : base;
    }
    for (const QString &part : std::as_const(parts)) {
        const QString found = findCaseInsensitive(current, part);
        // A part that is not there keeps its given spelling, so the path of a file still to be
        // made resolves too. With base /d holding Flags/ESP.bmp, "flags\esp.bmp" gives
        // /d/Flags/ESP.bmp, and "flags\new.bmp" gives /d/Flags/new.bmp.
        current = QDir(current).filePath(found.isEmpty() ? part : found);
    }
    return QDir::cleanPath(current);
}

QString Paths::programFile(const QString &name)
{
    const QString folder = programFolder();
    const QString found = findCaseInsensitive(folder, name);
    return folder + QLatin1Char('/') + (found.isEmpty() ? name : found);
}

QString Paths::parentFile(const QString &relative)
{
    return resolveStored(relative, dataRoot());
}

QString Paths::shippedFolder()
{
    const QString env = qEnvironmentVariable("TORVEL_SHIPPED_DIR");
    // A variable naming a folder that does not exist is passed over, and the search goes on.
    if (!env.isEmpty() && QFileInfo::exists(env))
        return env;
    // The application's folder is known only once the application object exists; before that, only
    // the variable and the built-in default count.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/shipped");
        if (QFileInfo::exists(beside))
            return beside;
        const QString share = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/torvel-rg");
        if (QFileInfo::exists(share))
            return QDir::cleanPath(share);
    }
    return QStringLiteral(TORVEL_DEFAULT_SHIPPED_DIR);
}

bool Paths::seedProgramFolder()
{
    const QString target = programFolder();
    if (!QDir().mkpath(target))
        return false;
    const QString source = shippedFolder();
    // Having nothing to copy is no failure: the program folder itself was made.
    if (source.isEmpty() || !QFileInfo::exists(source))
        return true;
    // The RG subfolder of the shipped tree seeds the program folder; the other subfolders (Flags)
    // the data root. A loose file beside them belongs to neither and is never copied.
    const QDir src(source);
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = src.relativeFilePath(file);
        if (!rel.contains(QLatin1Char('/')))
            continue;
        // The three characters of "RG/" are cut off because target already ends in that folder:
        // "RG/a.db" lands at a.db in target, while "Flags/ESP.bmp" keeps its folder under the data
        // root.
        const QString dest = rel.startsWith(QLatin1String("RG/")) ? resolveStored(rel.mid(3), target)
                                                                 : resolveStored(rel, dataRoot());
        if (QFileInfo::exists(dest))
            continue;
        QDir().mkpath(QFileInfo(dest).absolutePath());
        // (Read through SQLite's layer, as every copy of a database file is.)
        if (!copyFileTo(file, dest)) {
            // One failed copy makes the result false, but the remaining files are still tried.
            ok = false;
            continue;
        }
        // The copy takes over the shipped file's permissions, which may be read-only; the owner
        // must be able to write the seeded files.
        QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return ok;
}

}  // namespace common
