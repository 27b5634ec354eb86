// The store tests' other program on one file, and what they do to the files beside it.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>

#include "store/database.h"

namespace storetest {

// The other program: opens the file named by TST_DIARI_ALTRE (through the plain layer when
// TST_DIARI_CAPA says so, as a program that does not stamp its journals), runs each line it is
// given as SQL and answers "ok" or the error, until its input ends.
class AltreEscriptor {
public:
    explicit AltreEscriptor(const QString &path, const QString &capa = QString(), const QMap<QString, QString> &mes = {})
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("TST_DIARI_ALTRE"), path);
        if (!capa.isEmpty())
            e.insert(QStringLiteral("TST_DIARI_CAPA"), capa);
        for (auto i = mes.cbegin(); i != mes.cend(); ++i)
            e.insert(i.key(), i.value());
        m_proces.setProcessEnvironment(e);
        m_proces.start(QCoreApplication::applicationFilePath(), {});
        m_proces.waitForStarted(30000);
    }
    ~AltreEscriptor() { acabar(); }
    // The answer to sql ("ok", or the error).
    QString ordre(const QString &sql)
    {
        m_proces.write(sql.toUtf8() + '\n');
        m_proces.waitForBytesWritten(30000);
        while (!m_proces.canReadLine())
            if (!m_proces.waitForReadyRead(60000))
                return QStringLiteral("no answer");
        return QString::fromUtf8(m_proces.readLine()).trimmed();
    }
    // Sends sql without waiting for the answer (the program may stand waiting in it).
    void enviar(const QString &sql)
    {
        m_proces.write(sql.toUtf8() + '\n');
        m_proces.waitForBytesWritten(30000);
    }
    // Killed where it stands (kill -9): what it wrote stays as it is on the disk.
    void matar()
    {
        m_proces.kill();
        m_proces.waitForFinished(30000);
    }
    void acabar()
    {
        if (m_proces.state() == QProcess::NotRunning)
            return;
        m_proces.closeWriteChannel();
        m_proces.waitForFinished(30000);
    }

private:
    QProcess m_proces;
};

inline QStringList etiquetes(store::Database &db)
{
    QStringList r;
    for (const QVariantList &row : db.rows(QStringLiteral("select Etiqueta from Fila order by Etiqueta")))
        r << row.value(0).toString();
    return r;
}

// Another program's bytes put at nom in one step, as programs replace a file: written at posat,
// then renamed over nom.
inline bool posarPerNom(const QString &posat, const QString &nom, const QByteArray &bytes)
{
    {
        QFile f(posat);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    return ::rename(QFile::encodeName(posat).constData(), QFile::encodeName(nom).constData()) == 0;
}

}  // namespace storetest
