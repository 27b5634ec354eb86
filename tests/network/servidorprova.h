#pragma once

// A small HTTP server on a local port that stands in for the federation's services: it records
// each request (method, path with query, headers, body) and answers with the status and body the
// test queued (the last one is repeated). It can speak HTTPS with a certificate for 127.0.0.1 that
// the test process trusts, and it can misbehave: never answer, trickle its answer a byte at a
// time, hold it until the test releases it, cut it at a named byte of its body or of the whole
// answer (status line and headers included), reset the connection, or cut a chunked body short.
// The test can act when a request arrives (enRebre), before it is answered.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <utility>

namespace testnetwork {

// A self-signed certificate for 127.0.0.1, made once per test process and added to the
// certificates every request of the process trusts.
struct CertificatProva {
    QSslCertificate certificat;
    QSslKey clau;

    static const CertificatProva &instancia()
    {
        static const CertificatProva c = [] {
            CertificatProva out;
            static QTemporaryDir dir;
            const QString crt = dir.filePath(QStringLiteral("prova.crt")), key = dir.filePath(QStringLiteral("prova.key"));
            QProcess openssl;
            openssl.setProcessChannelMode(QProcess::MergedChannels);
            openssl.setStandardOutputFile(QProcess::nullDevice());
            openssl.start(QStringLiteral("openssl"),
                          {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                           "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", crt});
            openssl.waitForFinished(60000);
            QFile fc(crt), fk(key);
            if (fc.open(QIODevice::ReadOnly))
                out.certificat = QSslCertificate(&fc, QSsl::Pem);
            if (fk.open(QIODevice::ReadOnly))
                out.clau = QSslKey(&fk, QSsl::Rsa, QSsl::Pem);
            QSslConfiguration confianca = QSslConfiguration::defaultConfiguration();
            confianca.addCaCertificate(out.certificat);
            QSslConfiguration::setDefaultConfiguration(confianca);
            return out;
        }();
        return c;
    }
};

// How the server answers.
enum class Conducta {
    Respon,   // the queued answer
    Calla,    // accepts the request and never answers
    Degota,   // announces a long answer and sends one byte every 100 ms
    Rete,     // holds the queued answer until alliberar()
    Talla,    // announces the queued answer's length, sends its body up to byte tallaA and closes
    Reinicia, // resets the connection once the request is read
    SenseFi,  // announces the queued answer as one chunk, sends it up to byte tallaA and closes
    TallaTot, // sends the queued answer's first tallaA bytes, counted from its status line, and closes
};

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
    enum Protocol { Http, Https };
    // port: where it listens (0: any free one).
    explicit ServidorProva(Protocol protocol = Http, quint16 port = 0) : m_https(protocol == Https)
    {
        if (m_https) {
            const CertificatProva &c = CertificatProva::instancia();
            QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
            conf.setLocalCertificate(c.certificat);
            conf.setPrivateKey(c.clau);
            m_tls.setSslConfiguration(conf);
        }
        QTcpServer &server = m_https ? m_tls : m_server;
        server.listen(QHostAddress::LocalHost, port);
        m_port = server.serverPort();
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [this, &server] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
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
                    if (enRebre)
                        enRebre(p);
                    if (conducta == Conducta::Calla)
                        return;
                    if (conducta == Conducta::Reinicia) {
                        s->abort();
                        return;
                    }
                    if (conducta == Conducta::Rete) {
                        retingudes << QPointer<QTcpSocket>(s);
                        return;
                    }
                    if (conducta == Conducta::Degota) {
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 100000\r\n\r\n");
                        auto *goteig = new QTimer(s);
                        QObject::connect(goteig, &QTimer::timeout, s, [s] { s->write("x"); });
                        goteig->start(100);
                        return;
                    }
                    respondre(s);
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }
    QString servidor() const
    {
        return QStringLiteral("127.0.0.1:") + QString::number(m_port);
    }
    quint16 port() const { return m_port; }
    // Stops listening (the requests taken are answered still), so that another process can answer
    // at its port; then listens there again.
    void aturar() { (m_https ? static_cast<QTcpServer &>(m_tls) : m_server).close(); }
    bool reprendre() { return (m_https ? static_cast<QTcpServer &>(m_tls) : m_server).listen(QHostAddress::LocalHost, m_port); }
    QString url() const { return (m_https ? QStringLiteral("https://") : QStringLiteral("http://")) + servidor(); }

    QList<PeticioRebuda> rebudes;
    QList<RespostaProva> respostes;
    Conducta conducta = Conducta::Respon;
    int tallaA = 0;  // Talla, SenseFi: the body's bytes sent before the connection closes; TallaTot: the answer's
    // Called as each request arrives, before it is answered.
    std::function<void(const PeticioRebuda &)> enRebre;

    // Sends the held requests their queued answers.
    void alliberar()
    {
        const QList<QPointer<QTcpSocket>> pendents = std::exchange(retingudes, {});
        for (const QPointer<QTcpSocket> &s : pendents)
            if (s)
                respondre(s);
    }

    // The whole answer the server would send for a queued reply (status line, headers, body).
    static QByteArray respostaSencera(const RespostaProva &r)
    {
        return capcalera(r.estat) + "Content-Length: " + QByteArray::number(r.cos.size()) + "\r\n\r\n" + r.cos;
    }

    // Queues a successful SOAP reply of an operation carrying one result.
    void respondreSoap(const QByteArray &operacio, const QByteArray &valor)
    {
        respostes << RespostaProva{200, respostaSoap(operacio, valor)};
    }

    // A SOAP reply carrying one result element.
    static QByteArray respostaSoap(const QByteArray &operacio, const QByteArray &valor)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
               "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
               operacio + "Response xmlns=\"http://ws/\"><" + operacio + "Result>" + valor + "</" + operacio +
               "Result></" + operacio + "Response></soap:Body></soap:Envelope>";
    }

private:
    static QByteArray capcalera(int estat)
    {
        return "HTTP/1.1 " + QByteArray::number(estat) + (estat == 200 ? " OK" : " Error") +
               "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\n";
    }

    void respondre(QTcpSocket *s)
    {
        const RespostaProva r = respostes.isEmpty() ? RespostaProva{} : respostes.size() > 1 ? respostes.takeFirst() : respostes.first();
        QByteArray out = capcalera(r.estat);
        if (conducta == Conducta::SenseFi)
            out += "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(r.cos.size(), 16) + "\r\n" + r.cos.left(tallaA);
        else
            out += "Content-Length: " + QByteArray::number(r.cos.size()) + "\r\n\r\n" +
                   (conducta == Conducta::Talla ? r.cos.left(tallaA) : r.cos);
        if (conducta == Conducta::TallaTot)
            out.truncate(tallaA);
        s->write(out);
        s->flush();
        s->disconnectFromHost();
    }

    QList<QPointer<QTcpSocket>> retingudes;
    bool m_https = false;
    quint16 m_port = 0;
    QTcpServer m_server;
    QSslServer m_tls;
};

}  // namespace testnetwork
