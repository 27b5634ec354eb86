#include "network/soap.h"

#include <QNetworkRequest>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace network {

namespace {

QString baseServei(const QString &servidor)
{
    QString s = servidor.trimmed();
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    // The competition's web password travels in these requests: encrypted unless the setting
    // asks for plain HTTP itself.
    if (!s.contains(QLatin1String("://")))
        s = QStringLiteral("https://") + s;
    return s;
}

// Whether a text is a well-formed XML document.
bool benFormat(const QString &xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

}  // namespace

QString urlServeiWeb(const QString &servidor)
{
    return baseServei(servidor) + QStringLiteral("/ws/zevorudu/zevorudu.asmx");
}

QString espaiNomsServeiWeb(const QString &servidor)
{
    return baseServei(servidor) + QLatin1Char('/');
}

QString XMLRequestVesk::sobre(const QString &operacio, const QString &espaiNoms, const QList<ParametreSoap> &parametres)
{
    QString out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"));
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    w.writeNamespace(soap, QStringLiteral("soap"));
    w.writeStartElement(soap, QStringLiteral("Envelope"));
    w.writeStartElement(soap, QStringLiteral("Body"));
    w.writeStartElement(operacio);
    w.writeDefaultNamespace(espaiNoms);
    for (const ParametreSoap &p : parametres)
        w.writeTextElement(p.first, p.second);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    // The declaration names the encoding the request is sent in.
    out.replace(QLatin1String("<?xml version=\"1.0\"?>"), QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    return out;
}

QString XMLRequestVesk::PostWebservice(const QString &criterios, const QString &url, const QString &soapAction,
                                       const QString &body, const LimitsPeticio &limits)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", soapAction.toUtf8());
    const QString enviat = benFormat(body) ? body : QString();
    const RespostaPeticio r = enviarPeticio(request, enviat.toUtf8(), limits);
    // An HTTP error status still carries the service's answer (a SOAP fault); no answer at all is a
    // failure.
    if (!r.ambResposta)
        return r.textError();
    const QString resposta = QString::fromUtf8(r.cos);
    QStringList valors;
    for (const QString &nom : criterios.split(QLatin1Char(',')))
        valors << buscarXML(nom, resposta);
    return valors.join(QLatin1Char(','));
}

QString XMLRequestVesk::buscarXML(const QString &tag, const QString &xml)
{
    const qsizetype obre = xml.indexOf(QLatin1Char('<') + tag + QLatin1Char('>'), 0, Qt::CaseInsensitive);
    const qsizetype tanca = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), 0, Qt::CaseInsensitive);
    if (obre < 0 || tanca < 0)
        return QStringLiteral("N/A");
    const qsizetype inici = obre + tag.size() + 2;
    if (tanca < inici)
        return QStringLiteral("N/A");
    return xml.mid(inici, tanca - inici);
}

QString cridarServeiWeb(const ServeiWebOpcions &servei, const QString &operacio, const QList<ParametreSoap> &parametres)
{
    const QString ns = espaiNomsServeiWeb(servei.servidor);
    XMLRequestVesk request;
    return request.PostWebservice(operacio + QStringLiteral("Result"), urlServeiWeb(servei.servidor), ns + operacio,
                                  XMLRequestVesk::sobre(operacio, ns, parametres), servei.limits);
}

}  // namespace network
