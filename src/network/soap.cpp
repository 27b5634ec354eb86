#include "network/soap.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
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

// The namespaces of a SOAP envelope (1.1 and 1.2).
const QString EspaiSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString EspaiSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

// Reads an XML document through the reader, token by token (cadaPas runs after each), in pieces:
// the reader never takes in a long text whole, so a reply of megabytes is read in one quick pass.
// Between two pieces the event loop runs its events now and then (at most every 50 ms), as it does
// while the request waits, so that a long reply does not hold the windows still. Whether the
// document is whole and well-formed, prefixes bound to their namespaces.
bool llegirXML(QXmlStreamReader &x, const QByteArray &xml, const LimitsPeticio &limits,
               const std::function<void()> &cadaPas = {})
{
    constexpr qsizetype Tros = 64 * 1024;
    constexpr qint64 MsEntreEvents = 50;
    x.setNamespaceProcessing(true);
    QElapsedTimer pausa;
    pausa.start();
    qsizetype llegit = 0;
    do {
        if (llegit > 0 && pausa.elapsed() >= MsEntreEvents && QCoreApplication::instance()) {
            QCoreApplication::processEvents(limits.entradaUsuari ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
            pausa.start();
        }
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

// Posts a SOAP request and waits for its answer. An HTTP error status still carries the service's
// answer (a SOAP fault); no answer at all is a failure. The reply's document is read by the caller.
RespostaPeticio publicar(const QString &url, const QString &soapAction, const QByteArray &body, const LimitsPeticio &limits)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", soapAction.toUtf8());
    return enviarPeticio(request, body, limits);
}

// What a whole reply says as an operation's answer, read once by the XML rules.
struct LecturaResposta {
    bool benFormada = true;  // a whole, well-formed XML document (namespaces included)
    QString motiu;           // why it is not the operation's answer, in the program's own words; empty when it is
    bool esFalta = false;    // it is a SOAP fault
    QString falta;           // the fault's own text (the service's words)
    QString resultat;        // the decoded text of its result element
};

// Reads a whole reply as the answer of an operation: an HTTP success whose SOAP envelope holds one
// body (Envelope/Body in the SOAP namespace) and nothing else but an optional header before it,
// comments and blanks, the body holding "<operation>Response"
// alone, and in it a "<operation>Result" element alone (names matched without regard to case,
// whatever prefix they carry) of text alone, without attributes. A second body, answer or result
// (an empty one before a full one included), or another element or text (blanks aside) beside
// them, leaves the value untold: the reply is no answer, never read as its first part. The result
// is its decoded text: references resolved, CDATA sections taken as text, comments and processing
// instructions left out.
// A reply with a document type declaration (which a SOAP message never carries) is no answer, and
// so is a result holding an entity that cannot be read or an element: such a result cannot be told,
// and is never taken for an empty one.
LecturaResposta llegirResposta(const RespostaPeticio &r, const QString &operacio, const LimitsPeticio &limits)
{
    LecturaResposta out;
    QString motiu;
    if (r.estat < 200 || r.estat >= 300)
        motiu = QStringLiteral("HTTP ") + QString::number(r.estat);
    QXmlStreamReader x;
    const QString resposta = operacio + QStringLiteral("Response"), resultat = operacio + QStringLiteral("Result");
    const auto es = [&x](const QString &nom) { return x.name().compare(nom, Qt::CaseInsensitive) == 0; };
    const auto deSoap = [&x] { return x.namespaceUri() == EspaiSoap11 || x.namespaceUri() == EspaiSoap12; };
    // Depth 1: the envelope, 2: its header and body, 3: the body's elements, 4: what they hold.
    int nivell = 0;
    int fillsBody = 0, bodies = 0, fillsResposta = 0, resultats = 0;
    bool dinsSobre = false, dinsBody = false;
    QString primer;  // the body's first element
    bool esResposta = false, esFalta = false;
    bool ambResultat = false, dinsResultat = false;
    bool ambAtributs = false, ambElements = false, ambEntitats = false, ambDtd = false;
    bool textAlBody = false, textALaResposta = false;
    // What the envelope holds beside its optional header (first) and its body: text or another
    // element leaves the reply's value untold, as text beside the result does.
    bool textAlSobre = false;
    int fillsSobre = 0, alSobreFora = 0;
    QString text;     // the result's text
    QString falta;    // a fault's faultstring (its first 200 characters)
    bool dinsFalta = false;
    const bool benFormada = llegirXML(x, r.cos, limits, [&] {
        switch (x.tokenType()) {
        case QXmlStreamReader::DTD:
            // Entities declared there could make a short reply any length: it is read no further.
            ambDtd = true;
            x.raiseError(QStringLiteral("document type declaration"));
            break;
        case QXmlStreamReader::StartElement:
            ++nivell;
            if (dinsResultat)
                ambElements = true;
            if (nivell == 1) {
                dinsSobre = es(QStringLiteral("Envelope")) && deSoap();
            } else if (nivell == 2 && dinsSobre && es(QStringLiteral("Body")) && deSoap()) {
                ++fillsSobre;
                dinsBody = ++bodies == 1;
            } else if (nivell == 2 && dinsSobre) {
                // The header alone may come beside the body, and only before it.
                if (!(++fillsSobre == 1 && es(QStringLiteral("Header")) && deSoap()))
                    ++alSobreFora;
            } else if (nivell == 3 && dinsBody && ++fillsBody == 1) {
                primer = x.name().toString();
                esResposta = es(resposta);
                esFalta = es(QStringLiteral("Fault")) && deSoap();
            } else if (nivell == 4 && dinsBody && fillsBody == 1 && esResposta) {
                // The answer holds its result alone: a second one, or another element beside it,
                // leaves the reply's value untold.
                ++fillsResposta;
                if (es(resultat) && ++resultats == 1) {
                    ambResultat = dinsResultat = true;
                    ambAtributs = !x.attributes().isEmpty();
                }
            } else if (nivell == 4 && dinsBody && fillsBody == 1 && esFalta && es(QStringLiteral("faultstring"))) {
                dinsFalta = true;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (nivell == 4) {
                dinsResultat = false;
                dinsFalta = false;
            } else if (nivell == 2) {
                dinsBody = false;
            }
            --nivell;
            break;
        case QXmlStreamReader::Characters:
            if (dinsResultat && nivell == 4)
                text += x.text();
            else if (x.isWhitespace())
                break;  // blanks between elements are layout
            else if (nivell == 2 && dinsBody)
                textAlBody = true;
            else if (nivell == 1 && dinsSobre)
                textAlSobre = true;
            else if (nivell == 3 && dinsBody && fillsBody == 1 && esResposta)
                textALaResposta = true;
            else if (dinsFalta && nivell == 4 && falta.size() < 200)
                falta += x.text().left(200 - falta.size());
            break;
        case QXmlStreamReader::EntityReference:
            if (dinsResultat)
                ambEntitats = true;
            break;
        default:
            break;  // comments and processing instructions are no text
        }
    });
    if (!benFormada && !ambDtd) {
        out.benFormada = false;
        return out;
    }
    QString que;
    if (ambDtd) {
        que = QStringLiteral("a document type declaration");
    } else if (esFalta) {
        falta = falta.simplified();
        que = QStringLiteral("a SOAP Fault") + (falta.isEmpty() ? QString() : QStringLiteral(": ") + falta);
    } else if (bodies > 1) {
        que = QString::number(bodies) + QStringLiteral(" SOAP bodies");
    } else if (textAlSobre) {
        que = QStringLiteral("text beside the SOAP body");
    } else if (alSobreFora > 0) {
        que = QStringLiteral("an element beside the SOAP body");
    } else if (!esResposta) {
        que = primer.isEmpty() ? QStringLiteral("no SOAP answer") : QStringLiteral("the answer ") + primer.left(100);
    } else if (fillsBody > 1) {
        que = QString::number(fillsBody) + QStringLiteral(" elements in the SOAP body");
    } else if (textAlBody) {
        que = QStringLiteral("text beside ") + resposta;
    } else if (!ambResultat) {
        que = QStringLiteral("no ") + resultat;
    } else if (resultats > 1) {
        que = QString::number(resultats) + QLatin1Char(' ') + resultat;
    } else if (fillsResposta > 1 || textALaResposta) {
        que = resposta + QStringLiteral(" holds more than its result");
    } else if (ambElements) {
        que = resultat + QStringLiteral(" holds elements");
    } else if (ambAtributs) {
        que = resultat + QStringLiteral(" is written with attributes");
    } else if (ambEntitats) {
        que = resultat + QStringLiteral(" holds an entity that cannot be read");
    }
    if (!que.isEmpty())
        motiu += (motiu.isEmpty() ? QString() : QStringLiteral(", ")) + que;
    if (!motiu.isEmpty()) {
        out.motiu = QStringLiteral("The reply is not a ") + operacio + QStringLiteral(" answer (") + motiu + QLatin1Char(')');
        out.esFalta = esFalta && !ambDtd;
        out.falta = falta;
    }
    else
        out.resultat = std::move(text);
    return out;
}

// Posts an operation's envelope and takes the value only from that operation's own answer
// (llegirResposta): its result's decoded text, or the "Error: " text of the failure.
QString demanarOperacio(const ServeiWebOpcions &servei, const QString &operacio, const QByteArray &sobre, bool *ambResposta,
                        bool *respostaDeLOperacio)
{
    RespostaPeticio r = publicar(urlServeiWeb(servei.servidor), espaiNomsServeiWeb(servei.servidor) + operacio, sobre,
                                 servei.limits);
    LecturaResposta lectura;
    if (r.ambResposta) {
        lectura = llegirResposta(r, operacio, servei.limits);
        if (!lectura.benFormada) {
            r.ambResposta = false;
            r.error = QNetworkReply::ProtocolFailure;
            r.descripcio = QStringLiteral("The reply is not a well-formed XML document");
            r.causa = CausaPeticio::NoXml;
        }
    }
    if (ambResposta)
        *ambResposta = r.ambResposta;
    const bool deLOperacio = r.ambResposta && lectura.motiu.isEmpty();
    if (respostaDeLOperacio)
        *respostaDeLOperacio = deLOperacio;
    if (deLOperacio)
        return std::move(lectura.resultat);
    if (r.ambResposta) {
        r.error = QNetworkReply::ProtocolFailure;
        r.descripcio = lectura.motiu;
        // A fault the service gave the operation is told with its own words; any other reply is
        // told as no answer, what it was instead going to the log.
        r.causa = lectura.esFalta && !lectura.falta.trimmed().isEmpty() ? CausaPeticio::Falta : CausaPeticio::NoResposta;
        r.operacio = operacio;
        r.falta = lectura.falta.simplified();
    }
    // The user reads the failure in her language; the program's own words go to the log.
    if (servei.idioma >= 1 && servei.idioma <= 4)
        qWarning().noquote() << operacio << "failed:" << r.textError();
    return r.textError(servei.idioma);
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

QString cridarServeiWeb(const ServeiWebOpcions &servei, const QString &operacio, const QList<ParametreSoap> &parametres,
                        bool *ambResposta)
{
    return cridarOperacio(servei, operacio, parametres, ambResposta);
}

QString cridarOperacio(const ServeiWebOpcions &servei, const QString &operacio, const QList<ParametreSoap> &parametres,
                       bool *ambResposta, bool *respostaDeLOperacio)
{
    SobreSoap sobre(operacio, espaiNomsServeiWeb(servei.servidor));
    for (const ParametreSoap &p : parametres)
        sobre.parametre(p.first, p.second);
    return demanarOperacio(servei, operacio, sobre.acabar(), ambResposta, respostaDeLOperacio);
}

QString cridarServeiWeb(const ServeiWebOpcions &servei, const QString &operacio, const QByteArray &sobre)
{
    return demanarOperacio(servei, operacio, sobre, nullptr, nullptr);
}

}  // namespace network
