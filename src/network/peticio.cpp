#include "network/peticio.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "common/messages.h"

namespace network {

namespace {

// The request body as Qt's HTTP layer reads it: once a byte of it has gone out it cannot be read
// again. When a connection breaks before the answer's headers are complete, the layer would
// otherwise send the same request again by itself and hand back the second answer as if it were
// the only one, although the service may have acted on the first (counted the marks it carried as
// sent, registered the competition). With a body it cannot read again the layer ends the request
// with ContentReSendError instead, and the caller sees the failure.
class CosDUnSolEnviament : public QIODevice {
public:
    explicit CosDUnSolEnviament(const QByteArray &cos) : m_cos(cos) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_cos.size(); }
    bool seek(qint64 pos) override { return (!m_llegit || pos == this->pos()) && QIODevice::seek(pos); }
    bool reset() override { return seek(0); }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        const qint64 n = std::min(maxlen, qint64(m_cos.size()) - pos());
        if (n <= 0)
            return n < 0 ? -1 : 0;
        std::memcpy(data, m_cos.constData() + pos(), size_t(n));
        m_llegit = true;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_cos;
    bool m_llegit = false;
};

}  // namespace

QString RespostaPeticio::textError(int idioma) const
{
    QString text = descripcio;
    if (idioma >= 1 && idioma <= 4) {
        const auto m = [idioma](int code) { return common::Missatge(code, idioma); };
        switch (causa) {
        case CausaPeticio::Transport: text = m(1608).arg(descripcio); break;
        case CausaPeticio::MassaGran: text = m(1604).arg(xifra); break;
        case CausaPeticio::Temps: text = m(1603).arg(xifra); break;
        case CausaPeticio::Cancellada: text = m(1605); break;
        case CausaPeticio::TallCapcaleres: text = m(1606); break;
        case CausaPeticio::TallCos: text = m(1607).arg(rebuts).arg(esperats); break;
        case CausaPeticio::NoXml: text = m(1600); break;
        case CausaPeticio::NoResposta:
            text = m(1601).arg(operacio);
            // An error status says more of what came instead (an error page, a refusal).
            if (estat && (estat < 200 || estat >= 300)) {
                const bool punt = text.endsWith(QLatin1Char('.'));
                text = (punt ? text.chopped(1) : text) + QStringLiteral(" (HTTP %1)").arg(estat) + (punt ? QStringLiteral(".") : QString());
            }
            break;
        case CausaPeticio::Falta: text = m(1602).arg(operacio, falta); break;
        }
    }
    return QStringLiteral("Error: ") + QString::number(error) + QStringLiteral(" - ") + text;
}

RespostaPeticio enviarPeticio(const QNetworkRequest &request, const QByteArray &body, const LimitsPeticio &limits)
{
    const int tempsMaxim = limits.tempsMaximMs > 0 ? limits.tempsMaximMs : LimitsPeticio::TempsMaximMs;
    // A manager of its own: no connection is kept from one request to the next.
    QNetworkAccessManager manager;
    CosDUnSolEnviament cos(body);
    QNetworkReply *reply = manager.post(request, &cos);
    RespostaPeticio out;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Why the request was ended here, when it was.
    int motiu = 0;
    QString descripcio;
    CausaPeticio causa = CausaPeticio::Transport;
    QString xifra;
    auto acabar = [&](int error, const QString &text, CausaPeticio c, const QString &x = QString()) {
        if (motiu != 0)
            return;
        motiu = error;
        descripcio = text;
        causa = c;
        xifra = x;
        if (!reply->isFinished())
            reply->abort();
    };
    const auto massaGran = [&] {
        const QString mb = QString::number(limits.midaMaxima / (1024.0 * 1024.0), 'g', 3);
        acabar(QNetworkReply::UnknownContentError, QStringLiteral("The reply is larger than %1 MB").arg(mb),
               CausaPeticio::MassaGran, mb);
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 rebut, qint64 total) {
        if (rebut > limits.midaMaxima || total > limits.midaMaxima)
            massaGran();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        const QString s = QString::number((tempsMaxim + 999) / 1000);
        acabar(QNetworkReply::TimeoutError, QStringLiteral("No complete answer within %1 s").arg(s), CausaPeticio::Temps, s);
    });
    limit.start(tempsMaxim);
    QTimer cancel;
    if (limits.cancellat) {
        QObject::connect(&cancel, &QTimer::timeout, &loop, [&] {
            if (limits.cancellat())
                acabar(QNetworkReply::OperationCanceledError, QStringLiteral("Cancelled"), CausaPeticio::Cancellada);
        });
        cancel.start(100);
    }
    if (!reply->isFinished())
        loop.exec(limits.entradaUsuari ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    limit.stop();
    cancel.stop();
    if (reply->bytesAvailable() > limits.midaMaxima)
        massaGran();
    const QVariant estat = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (motiu != 0) {
        out.error = motiu;
        out.descripcio = descripcio;
        out.causa = causa;
        out.xifra = xifra;
    } else {
        out.estat = estat.toInt();
        out.cos = reply->readAll();
        out.descripcio = reply->errorString();
        // An HTTP error status still carries the service's answer; a connection closed, reset or
        // broken before the end of the body (its announced length, or the chunked body's last
        // chunk) leaves a reply that is no answer, whatever its status line said.
        const QNetworkReply::NetworkError e = reply->error();
        const bool errorHttp = ((e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
                                (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError)) &&
                               e != QNetworkReply::ContentReSendError;
        const QVariant llargada = reply->header(QNetworkRequest::ContentLengthHeader);
        out.ambResposta = estat.isValid() && (e == QNetworkReply::NoError || errorHttp);
        out.error = out.ambResposta ? 0 : e != QNetworkReply::NoError ? int(e) : int(QNetworkReply::RemoteHostClosedError);
        if (e == QNetworkReply::ContentReSendError) {
            out.descripcio = QStringLiteral("The connection ended before the reply's headers did (the request is not sent again)");
            out.causa = CausaPeticio::TallCapcaleres;
        }
        if (out.ambResposta && llargada.isValid() && out.cos.size() < llargada.toLongLong()) {
            out.ambResposta = false;
            out.error = QNetworkReply::RemoteHostClosedError;
            out.descripcio = QStringLiteral("The reply ended after %1 of %2 bytes").arg(out.cos.size()).arg(llargada.toLongLong());
            out.causa = CausaPeticio::TallCos;
            out.rebuts = out.cos.size();
            out.esperats = llargada.toLongLong();
        }
    }
    reply->disconnect(&loop);
    delete reply;
    return out;
}

bool senseXifrar(const QString &servidor)
{
    return servidor.trimmed().startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

}  // namespace network
