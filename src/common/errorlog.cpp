/*
 * Writes each error as one quoted line in a log file named after the moment it happened. The write
 * overload without a time takes the current one and passes it on; the other builds the name and
 * the line, makes the folder and appends. The result is the file's path, or an empty string when
 * opening or writing fails.
 */
#include "common/errorlog.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include "common/paths.h"

namespace common {

QString ErrorLog::fileName(const QDate &date, const QString &timeText)
{
    // Keeps the time up to its first blank or eight characters: on 3 May 2010, "9:05:07 CET" gives
    // "03-05-10-9-05-07.log". Colons become dashes because Windows does not allow them in file
    // names.
    QString time;
    for (const QChar c : timeText) {
        if (c == QLatin1Char(' ') || time.size() >= 8)
            break;
        time += c;
    }
    time.replace(QLatin1Char(':'), QLatin1Char('-'));
    return date.toString(QStringLiteral("dd-MM-yy")) + QLatin1Char('-') + time + QStringLiteral(".log");
}

QString ErrorLog::fileName(const QDateTime &when)
{
    return fileName(when.date(), QLocale::system().toString(when.time(), QLocale::LongFormat));
}

QString ErrorLog::line(const QString &bib, const QString &eventPart, int number, const QString &description)
{
    return QLatin1Char('"') + QStringLiteral("Gimnasta : ") + bib + eventPart + QStringLiteral(" Núm.error i descripció : ") +
           QString::number(number) + QLatin1Char(' ') + description + QLatin1Char('"');
}

QString ErrorLog::write(const QString &bib, const QString &eventPart, int number, const QString &description)
{
    return write(QDateTime::currentDateTime(), bib, eventPart, number, description);
}

QString ErrorLog::write(const QDateTime &when, const QString &bib, const QString &eventPart, int number,
                        const QString &description)
{
    const QString folder = Paths::programFolder();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName(when));
    QFile f(path);
    // Append keeps earlier lines when two errors fall in the same second and so share a name. A
    // folder that could not be made shows up here as a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return QString();
    const QByteArray data = (line(bib, eventPart, number, description) + QLatin1Char('\n')).toUtf8();
    if (f.write(data) != data.size())
        return QString();
    f.close();
    return path;
}

}  // namespace common
