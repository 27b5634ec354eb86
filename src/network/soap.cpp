#include "network/soap.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <utility>

namespace network {

namespace {

QString senseBarraFinal(QString s)
{
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

QString baseServei(const QString &servidor)
{
    QString s = senseBarraFinal(servidor.trimmed());
    // The competition's web password travels in these requests: encrypted unless the setting
    // asks for plain HTTP itself.
    if (!s.contains(QLatin1String("://")))
        s = QStringLiteral("https://") + s;
    return s;
}

// Whether a text is a well-formed XML document (prefixes are not checked against declarations).
template<typename Text>
bool benFormat(const Text &xml)
{
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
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
    // The namespace names the service; it is not where the request goes, so it keeps the http form
    // the service knows whichever scheme carries the request.
    QString host = senseBarraFinal(servidor.trimmed());
    const qsizetype esquema = host.indexOf(QLatin1String("://"));
    if (esquema >= 0)
        host = host.mid(esquema + 3);
    return QStringLiteral("http://") + host + QLatin1Char('/');
}

SobreSoap::SobreSoap(const QString &operacio, const QString &espaiNoms) : m_operacio(operacio)
{
    m_cos = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
            "<soap:Body><";
    afegir(operacio);
    m_cos += " xmlns=\"";
    afegir(espaiNoms);
    m_cos += "\">";
}

void SobreSoap::parametre(const QString &nom, const QString &valor)
{
    obrirParametre(nom);
    afegir(valor);
    tancarParametre(nom);
}

void SobreSoap::obrirParametre(const QString &nom)
{
    m_cos += '<';
    afegir(nom);
    m_cos += '>';
}

void SobreSoap::tancarParametre(const QString &nom)
{
    m_cos += "</";
    afegir(nom);
    m_cos += '>';
}

void SobreSoap::afegir(QStringView text)
{
    const auto senseCanvis = [](QChar c) {
        return c.unicode() >= 0x20 ? c != u'<' && c != u'>' && c != u'&' && c != u'"' && c.unicode() < 0xFFFE
                                   : c == u'\t' || c == u'\n' || c == u'\r';
    };
    if (std::all_of(text.begin(), text.end(), senseCanvis)) {
        m_cos += text.toUtf8();
        return;
    }
    m_escapat.clear();
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<': m_escapat += QLatin1String("&lt;"); break;
        case '>': m_escapat += QLatin1String("&gt;"); break;
        case '&': m_escapat += QLatin1String("&amp;"); break;
        case '"': m_escapat += QLatin1String("&quot;"); break;
        case '\t':
        case '\n':
        case '\r': m_escapat += c; break;
        default:
            if (c.unicode() >= 0x20 && c.unicode() < 0xFFFE)
                m_escapat += c;
            break;
        }
    }
    m_cos += m_escapat.toUtf8();
}

QByteArray SobreSoap::acabar()
{
    m_cos += "</";
    afegir(m_operacio);
    m_cos += "></soap:Body></soap:Envelope>";
    m_cos.squeeze();
    return std::exchange(m_cos, QByteArray());
}

QString XMLRequestVesk::sobre(const QString &operacio, const QString &espaiNoms, const QList<ParametreSoap> &parametres)
{
    SobreSoap s(operacio, espaiNoms);
    for (const ParametreSoap &p : parametres)
        s.parametre(p.first, p.second);
    return QString::fromUtf8(s.acabar());
}

QString XMLRequestVesk::PostWebservice(const QString &criterios, const QString &url, const QString &soapAction,
                                       const QString &body, const LimitsPeticio &limits, bool *ambResposta)
{
    return PostWebservice(criterios, url, soapAction, benFormat(body) ? body.toUtf8() : QByteArray(), limits, ambResposta);
}

QString XMLRequestVesk::PostWebservice(const QString &criterios, const QString &url, const QString &soapAction,
                                       const QByteArray &body, const LimitsPeticio &limits, bool *ambResposta)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", soapAction.toUtf8());
    RespostaPeticio r = enviarPeticio(request, body, limits);
    // An HTTP error status still carries the service's answer (a SOAP fault); no answer at all, or
    // one that is not a whole XML document, is a failure.
    if (r.ambResposta && !benFormat(r.cos)) {
        r.ambResposta = false;
        r.error = QNetworkReply::ProtocolFailure;
        r.descripcio = QStringLiteral("The reply is not a well-formed XML document");
    }
    if (ambResposta)
        *ambResposta = r.ambResposta;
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

QString cridarServeiWeb(const ServeiWebOpcions &servei, const QString &operacio, const QList<ParametreSoap> &parametres,
                        bool *ambResposta)
{
    const QString ns = espaiNomsServeiWeb(servei.servidor);
    XMLRequestVesk request;
    return request.PostWebservice(operacio + QStringLiteral("Result"), urlServeiWeb(servei.servidor), ns + operacio,
                                  XMLRequestVesk::sobre(operacio, ns, parametres), servei.limits, ambResposta);
}

QString cridarServeiWeb(const ServeiWebOpcions &servei, const QString &operacio, const QByteArray &sobre)
{
    XMLRequestVesk request;
    return request.PostWebservice(operacio + QStringLiteral("Result"), urlServeiWeb(servei.servidor),
                                  espaiNomsServeiWeb(servei.servidor) + operacio, sobre, servei.limits);
}

}  // namespace network
