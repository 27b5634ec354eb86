#include "network/peticio.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace network {

QString RespostaPeticio::textError() const
{
    return QStringLiteral("Error: ") + QString::number(error) + QStringLiteral(" - ") + descripcio;
}

RespostaPeticio enviarPeticio(const QNetworkRequest &request, const QByteArray &body, const LimitsPeticio &limits)
{
    const int tempsMaxim = limits.tempsMaximMs > 0 ? limits.tempsMaximMs : LimitsPeticio::TempsMaximMs;
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.post(request, body);
    RespostaPeticio out;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Why the request was ended here, when it was.
    int motiu = 0;
    QString descripcio;
    auto acabar = [&](int error, const QString &text) {
        if (motiu != 0)
            return;
        motiu = error;
        descripcio = text;
        if (!reply->isFinished())
            reply->abort();
    };
    const auto massaGran = [&] {
        acabar(QNetworkReply::UnknownContentError,
               QStringLiteral("The reply is larger than %1 MB").arg(limits.midaMaxima / (1024.0 * 1024.0), 0, 'g', 3));
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 rebut, qint64 total) {
        if (rebut > limits.midaMaxima || total > limits.midaMaxima)
            massaGran();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        acabar(QNetworkReply::TimeoutError, QStringLiteral("No complete answer within %1 s").arg((tempsMaxim + 999) / 1000));
    });
    limit.start(tempsMaxim);
    QTimer cancel;
    if (limits.cancellat) {
        QObject::connect(&cancel, &QTimer::timeout, &loop, [&] {
            if (limits.cancellat())
                acabar(QNetworkReply::OperationCanceledError, QStringLiteral("Cancelled"));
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
    } else {
        out.ambResposta = estat.isValid();
        out.estat = estat.toInt();
        out.error = reply->error() == QNetworkReply::NoError || out.ambResposta ? 0 : int(reply->error());
        out.descripcio = reply->errorString();
        out.cos = reply->readAll();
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
