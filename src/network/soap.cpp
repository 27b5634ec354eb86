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

// Posts a SOAP request and waits for its answer. An HTTP error status still carries the service's
// answer (a SOAP fault); no answer at all, or one that is not a whole XML document, is a failure.
RespostaPeticio publicar(const QString &url, const QString &soapAction, const QByteArray &body, const LimitsPeticio &limits)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", soapAction.toUtf8());
    RespostaPeticio r = enviarPeticio(request, body, limits);
    if (r.ambResposta && !benFormat(r.cos)) {
        r.ambResposta = false;
        r.error = QNetworkReply::ProtocolFailure;
        r.descripcio = QStringLiteral("The reply is not a well-formed XML document");
    }
    return r;
}

// Why a whole, well-formed reply is not the answer of an operation; empty when it is: an HTTP
// success whose SOAP body holds "<operation>Response" with a "<operation>Result" element that
// carries text only (names matched without regard to case).
QString noEsResposta(const RespostaPeticio &r, const QString &operacio)
{
    QString motiu;
    if (r.estat < 200 || r.estat >= 300)
        motiu = QStringLiteral("HTTP ") + QString::number(r.estat);
    QXmlStreamReader x(r.cos);
    const QString resposta = operacio + QStringLiteral("Response"), resultat = operacio + QStringLiteral("Result");
    const auto es = [&x](const QString &nom) { return x.name().compare(nom, Qt::CaseInsensitive) == 0; };
    // Depth 1: the envelope, 2: its header and body, 3: the body's elements, 4: what they hold.
    int nivell = 0;
    int fillsBody = 0;
    bool dinsSobre = false, dinsBody = false;
    QString primer;           // the body's first element
    bool ambResultat = false;
    bool resultatNet = true;  // the result element holds no element of its own
    bool dinsResultat = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++nivell;
            if (dinsResultat)
                resultatNet = false;
            if (nivell == 1) {
                dinsSobre = es(QStringLiteral("Envelope"));
            } else if (nivell == 2 && dinsSobre && es(QStringLiteral("Body"))) {
                dinsBody = true;
            } else if (nivell == 3 && dinsBody && ++fillsBody == 1) {
                primer = x.name().toString();
            } else if (nivell == 4 && dinsBody && fillsBody == 1 && !ambResultat && es(resultat) &&
                       primer.compare(resposta, Qt::CaseInsensitive) == 0) {
                ambResultat = true;
                dinsResultat = true;
            }
        } else if (x.isEndElement()) {
            if (nivell == 4)
                dinsResultat = false;
            else if (nivell == 2)
                dinsBody = false;
            --nivell;
        }
    }
    QString que;
    if (primer.compare(QStringLiteral("Fault"), Qt::CaseInsensitive) == 0) {
        QString text = XMLRequestVesk::buscarXML(QStringLiteral("faultstring"), QString::fromUtf8(r.cos)).simplified();
        que = QStringLiteral("a SOAP Fault") + (text == QLatin1String("N/A") ? QString() : QStringLiteral(": ") + text.left(200));
    } else if (primer.compare(resposta, Qt::CaseInsensitive) != 0) {
        que = primer.isEmpty() ? QStringLiteral("no SOAP answer") : QStringLiteral("the answer ") + primer.left(100);
    } else if (!ambResultat) {
        que = QStringLiteral("no ") + resultat;
    } else if (!resultatNet) {
        que = resultat + QStringLiteral(" holds elements");
    } else if (XMLRequestVesk::buscarXML(resultat, QString::fromUtf8(r.cos)) == QLatin1String("N/A")) {
        que = resultat + QStringLiteral(" is written empty or with attributes");
    }
    if (!que.isEmpty())
        motiu += (motiu.isEmpty() ? QString() : QStringLiteral(", ")) + que;
    return motiu.isEmpty() ? QString() : QStringLiteral("The reply is not a ") + operacio + QStringLiteral(" answer (") + motiu + QLatin1Char(')');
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
    const RespostaPeticio r = publicar(url, soapAction, body, limits);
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

QString cridarOperacio(const ServeiWebOpcions &servei, const QString &operacio, const QList<ParametreSoap> &parametres,
                       bool *ambResposta, bool *respostaDeLOperacio)
{
    const QString ns = espaiNomsServeiWeb(servei.servidor);
    RespostaPeticio r = publicar(urlServeiWeb(servei.servidor), ns + operacio,
                                 XMLRequestVesk::sobre(operacio, ns, parametres).toUtf8(), servei.limits);
    if (ambResposta)
        *ambResposta = r.ambResposta;
    if (r.ambResposta) {
        const QString motiu = noEsResposta(r, operacio);
        if (motiu.isEmpty()) {
            if (respostaDeLOperacio)
                *respostaDeLOperacio = true;
            return XMLRequestVesk::buscarXML(operacio + QStringLiteral("Result"), QString::fromUtf8(r.cos));
        }
        r.ambResposta = false;
        r.error = QNetworkReply::ProtocolFailure;
        r.descripcio = motiu;
    }
    if (respostaDeLOperacio)
        *respostaDeLOperacio = false;
    return r.textError();
}

QString cridarServeiWeb(const ServeiWebOpcions &servei, const QString &operacio, const QByteArray &sobre)
{
    XMLRequestVesk request;
    return request.PostWebservice(operacio + QStringLiteral("Result"), urlServeiWeb(servei.servidor),
                                  espaiNomsServeiWeb(servei.servidor) + operacio, sobre, servei.limits);
}

}  // namespace network
