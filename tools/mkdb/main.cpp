// mkdb <output.mdb> <script.sql>...
// Builds a database file from SQL scripts through the store layer (so text columns get the JET
// collation and the statements are read in the program's own dialect). The file is built under a
// temporary name, sealed (seal/seal.h) and moved into place only when every statement succeeded.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <sqlite3.h>

#include "seal/seal.h"
#include "store/database.h"

// Runs the scripts in argument order inside one transaction, so a later script can rely on tables
// made by an earlier one. Returns 2 for bad usage, 1 for a failure and 0 once the file is in
// place.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: mkdb <output.mdb> <script.sql>...\n");
        return 2;
    }
    const QString output = args.at(1);
    const QString temp = output + QStringLiteral(".building");
    QFile::remove(temp);
    try {
        store::Database db = store::Database::create(temp);
        // A rollback journal leaves no separate WAL file beside the database, so the one file can
        // be sealed and moved by itself. SQLite refuses to leave WAL mode inside a transaction,
        // hence this comes before beginTransaction().
        db.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.beginTransaction();
        for (int i = 2; i < args.size(); ++i) {
            QFile f(args.at(i));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "mkdb: cannot read %s\n", qPrintable(args.at(i)));
                return 1;
            }
            const QString text = QString::fromUtf8(f.readAll());
            QString statement;
            int lineNo = 0;
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                ++lineNo;
                // Blank and comment lines are skipped only between statements; inside one they are
                // kept, as they may belong to a multi-line literal.
                if (statement.isEmpty() && (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1String("--"))))
                    continue;
                statement += line + QLatin1Char('\n');
                // sqlite3_complete() wants a closing semicolon outside strings, comments and
                // trigger bodies. "CREATE TABLE t(" waits, and "a INTEGER);" on the next line
                // completes it, so an error names the statement's last line.
                if (sqlite3_complete(statement.toUtf8().constData())) {
                    try {
                        db.execute(statement);
                    } catch (const store::StoreError &e) {
                        std::fprintf(stderr, "%s:%d: error %d: %s\n", qPrintable(args.at(i)), lineNo, e.number(),
                                     qPrintable(e.description()));
                        return 1;
                    }
                    statement.clear();
                }
            }
            if (!statement.trimmed().isEmpty()) {
                std::fprintf(stderr, "%s: unterminated statement at the end\n", qPrintable(args.at(i)));
                return 1;
            }
        }
        db.commit();
        db.close();
    } catch (const store::StoreError &e) {
        std::fprintf(stderr, "mkdb: %d %s\n", e.number(), qPrintable(e.description()));
        QFile::remove(temp);
        return 1;
    }
    if (!sealDatabase(temp)) {
        QFile::remove(temp);
        return 1;
    }
    // QFile::rename() does not overwrite an existing file.
    QFile::remove(output);
    if (!QFile::rename(temp, output)) {
        std::fprintf(stderr, "mkdb: cannot move %s into place\n", qPrintable(output));
        return 1;
    }
    return 0;
}
