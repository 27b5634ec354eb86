// Every statement of src/ that updates or deletes a row by its rowid must be listed, with the count
// of such statements in its file, in docs/writes-by-id.md, which says where each id was read and
// why no other record can take it before the write. A new write by row id outside that table fails.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

#include "support/testmain.h"

class TstWritesById : public QObject {
    Q_OBJECT

    // file (relative to the source dir) -> the line of each write by rowid in it
    static QMap<QString, QList<int>> escanejar(const QString &arrel)
    {
        // A string literal that starts an UPDATE or DELETE FROM, and a rowid before the C++ statement ends.
        static const QRegularExpression re(
            QStringLiteral("\"\\s*(update|delete\\s+from)\\s[^;]*?\\b(rowid|_rowid_|oid)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        QMap<QString, QList<int>> trobats;
        QDirIterator it(arrel + QStringLiteral("/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cami = it.next();
            QFile f(cami);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            const QString relatiu = QDir(arrel).relativeFilePath(cami);
            for (auto m = re.globalMatch(text); m.hasNext();) {
                const auto x = m.next();
                trobats[relatiu].append(int(text.left(x.capturedStart()).count(QLatin1Char('\n'))) + 1);
            }
        }
        return trobats;
    }

    // file -> count of writes by rowid the table lists for it
    static QMap<QString, int> taula(const QString &arrel)
    {
        QFile f(arrel + QStringLiteral("/docs/writes-by-id.md"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression fila(QStringLiteral("^\\|\\s*`(src/[^`]+\\.cpp)`\\s*\\|[^|]*\\|[^|]*\\|\\s*(\\d+)\\s*\\|"));
        QMap<QString, int> llista;
        for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const auto m = fila.match(l);
            if (m.hasMatch())
                llista[m.captured(1)] += m.captured(2).toInt();
        }
        return llista;
    }

private slots:
    void everyWriteByRowIdIsListed()
    {
        const QString arrel = QStringLiteral(TORVEL_SOURCE_DIR);
        const auto trobats = escanejar(arrel);
        const auto llista = taula(arrel);
        QVERIFY2(!llista.isEmpty(), "docs/writes-by-id.md is missing or lists no file");
        QVERIFY2(!trobats.isEmpty(), "the scan found no write by rowid at all: is the pattern still right?");
        QStringList fora;
        for (auto it = trobats.cbegin(); it != trobats.cend(); ++it) {
            const int llistats = llista.value(it.key());
            if (it.value().size() > llistats) {
                QStringList linies;
                for (int l : it.value())
                    linies << QString::number(l);
                fora << QStringLiteral("%1 has %2 writes by rowid (lines %3), the table lists %4")
                            .arg(it.key()).arg(it.value().size()).arg(linies.join(QLatin1Char(','))).arg(llistats);
            } else if (it.value().size() < llistats) {
                qWarning("%s: the table lists %d writes by rowid, %d remain: bring the table down",
                         qPrintable(it.key()), llistats, int(it.value().size()));
            }
        }
        for (auto it = llista.cbegin(); it != llista.cend(); ++it)
            if (!trobats.contains(it.key()))
                qWarning("%s is in docs/writes-by-id.md but has no write by rowid now", qPrintable(it.key()));
        QVERIFY2(fora.isEmpty(),
                 qPrintable(QStringLiteral("writes by rowid not in docs/writes-by-id.md (say where the id is read "
                                           "and why no other record can take it, or find the row by a key "
                                           "never given again):\n") + fora.join(QLatin1Char('\n'))));
    }
};

TORVEL_TEST_CLASS(TstWritesById)
#include "tst_writesbyid.moc"
