#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

#include "network/peticio.h"

namespace network {

// Where the federation's web service for judges' phones answers: its host, reached over HTTPS
// unless the setting names another scheme ("http://host" goes out unencrypted), and the limits of
// each request.
struct ServeiWebOpcions {
    QString servidor;
    LimitsPeticio limits;
};

// The service's endpoint for a host, and its namespace: "http://" + host + "/" whichever scheme
// the endpoint uses.
QString urlServeiWeb(const QString &servidor);
QString espaiNomsServeiWeb(const QString &servidor);

// One parameter of an operation: element name and value.
using ParametreSoap = QPair<QString, QString>;

// One SOAP request to the web service: builds the envelope, posts it and reads values out of the
// reply. Keeps no state between calls.
class XMLRequestVesk {
public:
    // The request envelope of an operation: the operation element in the service namespace with
    // its parameters in order. Values are written as XML text (escaped), so any title or name
    // travels as it is.
    static QString sobre(const QString &operacio, const QString &espaiNoms, const QList<ParametreSoap> &parametres);

    // Posts body to url with the SOAPAction header and returns the values of the reply elements
    // named in criterios (comma-separated), joined with ","; "Error: <number> - <description>"
    // when the service cannot be reached, does not answer within the time limit, sends more than
    // the size cap, the wait is cancelled, or the reply is cut short or not a well-formed XML
    // document. A body that is not well-formed goes out empty. *ambResposta (when given) tells
    // whether a whole, well-formed reply came.
    QString PostWebservice(const QString &criterios, const QString &url, const QString &soapAction, const QString &body,
                           const LimitsPeticio &limits = {}, bool *ambResposta = nullptr);
    // The same with a body already in UTF-8 and known to be well-formed; it is sent as it is.
    QString PostWebservice(const QString &criterios, const QString &url, const QString &soapAction, const QByteArray &body,
                           const LimitsPeticio &limits = {}, bool *ambResposta = nullptr);

    // The text of the first element tag of xml, found without regard to case and returned as
    // received (no trimming, no decoding); "N/A" when the element is missing.
    static QString buscarXML(const QString &tag, const QString &xml);
};

// A request envelope written as UTF-8 bytes while its values are produced: the operation element
// in the service namespace with its parameters in order. A value may be written in pieces, so that
// a long one is held only once, in the envelope itself. Values are escaped; characters XML cannot
// carry (control characters other than TAB, LF and CR) are left out, so the envelope is always
// well-formed.
class SobreSoap {
public:
    SobreSoap(const QString &operacio, const QString &espaiNoms);
    void parametre(const QString &nom, const QString &valor);
    void obrirParametre(const QString &nom);
    void afegir(QStringView text);
    void tancarParametre(const QString &nom);
    // The finished envelope; the writer is left empty.
    QByteArray acabar();

private:
    QString m_operacio;
    QByteArray m_cos;
    QString m_escapat;  // reused for each piece
};

// Calls one operation of the web service and returns the value of its "<operation>Result"
// element (or the transport error text); *ambResposta as PostWebservice gives it.
QString cridarServeiWeb(const ServeiWebOpcions &servei, const QString &operacio, const QList<ParametreSoap> &parametres,
                        bool *ambResposta = nullptr);
// The same with an envelope already written by SobreSoap.
QString cridarServeiWeb(const ServeiWebOpcions &servei, const QString &operacio, const QByteArray &sobre);
// The first form, taking the value only from that operation's own answer: an HTTP success whose SOAP body
// is "<operation>Response" holding "<operation>Result" as an element of text alone. Any other reply
// (a SOAP fault, an error page, another operation's answer, a result written empty, with attributes
// or holding elements) gives "Error: <number> - <what came>" like a transport failure, with
// *ambResposta as above and *respostaDeLOperacio false.
QString cridarOperacio(const ServeiWebOpcions &servei, const QString &operacio, const QList<ParametreSoap> &parametres,
                       bool *ambResposta = nullptr, bool *respostaDeLOperacio = nullptr);

// A reply value that means success for SetCompeticion, SetParticipantes and DeleteCompeticion.
inline bool respostaCorrecta(const QString &valor)
{
    return valor.startsWith(QLatin1Char('0'));
}

}  // namespace network
