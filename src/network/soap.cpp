#include "network/soap.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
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

// Reads an XML document through the reader, token by token (cadaPas runs after each), in pieces:
// the reader never takes in a long text whole, so a reply of megabytes is read in one quick pass.
// Whether the document is whole and well-formed (prefixes are not checked against declarations).
bool llegirXML(QXmlStreamReader &x, const QByteArray &xml, const std::function<void()> &cadaPas = {})
{
    constexpr qsizetype Tros = 64 * 1024;
    x.setNamespaceProcessing(false);
    qsizetype llegit = 0;
    do {
        x.addData(xml.mid(llegit, Tros));
        llegit += Tros;
        while (!x.atEnd()) {
            x.readNext();
            if (cadaPas)
                cadaPas();
        }
    } while (x.error() == QXmlStreamReader::PrematureEndOfDocumentError && llegit < xml.size());
    return !x.hasError();
}

bool benFormat(const QByteArray &xml)
{
    QXmlStreamReader r;
    return llegirXML(r, xml);
}

bool benFormat(const QString &xml)
{
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

void noBenFormada(RespostaPeticio &r)
{
    r.ambResposta = false;
    r.error = QNetworkReply::ProtocolFailure;
    r.descripcio = QStringLiteral("The reply is not a well-formed XML document");
}

// Posts a SOAP request and waits for its answer. An HTTP error status still carries the service's
// answer (a SOAP fault); no answer at all, or one that is not a whole XML document, is a failure
// (checked here unless the caller reads the document itself: comprovar false).
RespostaPeticio publicar(const QString &url, const QString &soapAction, const QByteArray &body, const LimitsPeticio &limits,
                         bool comprovar = true)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", soapAction.toUtf8());
    RespostaPeticio r = enviarPeticio(request, body, limits);
    if (comprovar && r.ambResposta && !benFormat(r.cos))
        noBenFormada(r);
    return r;
}

// Where the text of the first element tag of a reply lies, found as buscarXML finds it (the tag is
// a name of plain letters, matched without regard to case): {begin, end} in its bytes, or {-1, -1}.
QPair<qsizetype, qsizetype> trobarXML(const QString &tag, const QByteArray &xml)
{
    const QByteArray obre = '<' + tag.toLatin1() + '>', tanca = "</" + tag.toLatin1() + '>';
    const QLatin1StringView text(xml);
    const qsizetype o = text.indexOf(QLatin1StringView(obre), 0, Qt::CaseInsensitive);
    const qsizetype t = text.indexOf(QLatin1StringView(tanca), 0, Qt::CaseInsensitive);
    if (o < 0 || t < 0 || t < o + obre.size())
        return {-1, -1};
    return {o + obre.size(), t};
}

// Why a whole reply is not the answer of an operation; empty when it is: an HTTP success whose
// SOAP body holds "<operation>Response" with a "<operation>Result" element that carries text only
// (names matched without regard to case). The reply is read once; *benFormat is false (and the
// answer empty) when it is not a well-formed XML document.
QString noEsResposta(const RespostaPeticio &r, const QString &operacio, bool *benFormat)
{
    *benFormat = true;
    QString motiu;
    if (r.estat < 200 || r.estat >= 300)
        motiu = QStringLiteral("HTTP ") + QString::number(r.estat);
    QXmlStreamReader x;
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
    const bool benFormada = llegirXML(x, r.cos, [&] {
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
    });
    if (!benFormada) {
        *benFormat = false;
        return QString();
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
    } else if (trobarXML(resultat, r.cos).first < 0) {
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
    // The reply is read once, checked and parted in the same pass; only its result is made text.
    RespostaPeticio r = publicar(urlServeiWeb(servei.servidor), ns + operacio,
                                 XMLRequestVesk::sobre(operacio, ns, parametres).toUtf8(), servei.limits, false);
    bool benFormada = true;
    const QString motiu = r.ambResposta ? noEsResposta(r, operacio, &benFormada) : QString();
    if (!benFormada)
        noBenFormada(r);
    if (ambResposta)
        *ambResposta = r.ambResposta;
    if (r.ambResposta) {
        if (motiu.isEmpty()) {
            if (respostaDeLOperacio)
                *respostaDeLOperacio = true;
            const auto [inici, fi] = trobarXML(operacio + QStringLiteral("Result"), r.cos);
            return QString::fromUtf8(r.cos.constData() + inici, fi - inici);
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
