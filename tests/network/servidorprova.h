#pragma once

// A small HTTP server on a local port that stands in for the federation's services: it records
// each request (method, path with query, headers, body) and answers with the status and body the
// test queued (the last one is repeated).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace testnetwork {

struct PeticioRebuda {
    QByteArray metode;
    QByteArray cami;  // path and query, as sent
    QHash<QByteArray, QByteArray> capcaleres;  // names in lower case
    QByteArray cos;
};

struct RespostaProva {
    int estat = 200;
    QByteArray cos;
};

class ServidorProva {
public:
    ServidorProva()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    const qsizetype fi = buffer->indexOf("\r\n\r\n");
                    if (fi < 0)
                        return;
                    PeticioRebuda p;
                    const QList<QByteArray> linies = buffer->left(fi).split('\n');
                    const QList<QByteArray> primera = linies.value(0).trimmed().split(' ');
                    p.metode = primera.value(0);
                    p.cami = primera.value(1);
                    for (int i = 1; i < linies.size(); ++i) {
                        const qsizetype dp = linies.at(i).indexOf(':');
                        if (dp > 0)
                            p.capcaleres.insert(linies.at(i).left(dp).trimmed().toLower(), linies.at(i).mid(dp + 1).trimmed());
                    }
                    const int llargada = p.capcaleres.value("content-length").toInt();
                    if (buffer->size() - (fi + 4) < llargada)
                        return;
                    p.cos = buffer->mid(fi + 4, llargada);
                    buffer->clear();
                    rebudes << p;
                    const RespostaProva r = respostes.isEmpty() ? RespostaProva{} : respostes.size() > 1 ? respostes.takeFirst() : respostes.first();
                    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.estat) + (r.estat == 200 ? " OK" : " Error") +
                                     "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                                     QByteArray::number(r.cos.size()) + "\r\n\r\n" + r.cos;
                    s->write(out);
                    s->flush();
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }
    QString servidor() const { return QStringLiteral("127.0.0.1:") + QString::number(m_server.serverPort()); }
    QString url() const { return QStringLiteral("http://") + servidor(); }

    QList<PeticioRebuda> rebudes;
    QList<RespostaProva> respostes;

    // A SOAP reply carrying one result element.
    static QByteArray respostaSoap(const QByteArray &operacio, const QByteArray &valor)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
               "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
               operacio + "Response xmlns=\"http://ws/\"><" + operacio + "Result>" + valor + "</" + operacio +
               "Result></" + operacio + "Response></soap:Body></soap:Envelope>";
    }

private:
    QTcpServer m_server;
};

}  // namespace testnetwork
