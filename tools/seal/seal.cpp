#include "seal.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "common/databasefile.h"

bool sealDatabase(const QString &path)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    qint64 at = 0;
    const bool read = common::readDatabaseFile(path, [&](const char *bytes, int n) {
        // The stamp's own bytes count as blank, so a file sealed again keeps its value.
        QByteArray piece(bytes, n);
        for (qint64 i = std::max<qint64>(at, common::DatabaseStampOffset);
             i < std::min<qint64>(at + n, common::DatabaseStampOffset + 4); ++i)
            piece[int(i - at)] = '\0';
        digest.addData(piece);
        at += n;
        return true;
    });
    if (!read || at < 100) {
        std::fprintf(stderr, "seal: cannot read the database %s\n", qPrintable(path));
        return false;
    }
    quint32 value = common::bigEndian32(digest.result().constData());
    if (value == 0)
        value = 1;
    char bytes[4];
    common::putBigEndian32(bytes, value);
    // No connection has the file open, so no lock of this process goes with this handle.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(common::DatabaseStampOffset) || f.write(bytes, 4) != 4 || !f.flush()) {
        std::fprintf(stderr, "seal: cannot write the stamp of %s\n", qPrintable(path));
        return false;
    }
    f.close();
    return f.error() == QFileDevice::NoError;
}
