#pragma once

#include <QDateTime>
#include <QString>

namespace common {

// The error log of the scoring desk: one small file per second in the program folder, named by the
// date "dd-mm-yy", "-", the time of day as the system writes it (up to its first blank, at most
// eight characters, ":" written "-") and ".log", e.g. "12-03-25-10-23-45.log". Each entry is one
// line between double quotes:
//   "Gimnasta : <bib box><event part> Núm.error i descripció : <number> <description>"
// A second error within the same second is appended to that second's file. The program never
// reads, rotates or deletes these files.
class ErrorLog {
public:
    // The file name for a moment, with the time of day written by the system's locale.
    static QString fileName(const QDateTime &when);
    // The file name from a date and the system's text of the time of day ("10:23:45",
    // "9:05:07 AM"): the text up to its first blank, at most eight characters, ":" -> "-".
    static QString fileName(const QDate &date, const QString &timeText);
    // The line written for an error, without the end of line.
    static QString line(const QString &bib, const QString &eventPart, int number, const QString &description);

    // Writes one entry now. Returns the file written, or "" when it could not be written (a
    // read-only program folder): the caller goes on as if it had been.
    static QString write(const QString &bib, const QString &eventPart, int number, const QString &description);
    // The same at a given moment (tests).
    static QString write(const QDateTime &when, const QString &bib, const QString &eventPart, int number,
                         const QString &description);
};

}  // namespace common
