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
    // The language a failure is told in (1 Catalan ... 4 Portuguese); 0 tells it in the program's
    // own words, as the log keeps it.
    int idioma = 0;
};

// The service's endpoint for a host, and its namespace: "http://" + host + "/" whichever scheme
// the endpoint uses.
QString urlServeiWeb(const QString &servidor);
QString espaiNomsServeiWeb(const QString &servidor);

// One parameter of an operation: element name and value.
using ParametreSoap = QPair<QString, QString>;

// The request envelope of an operation. Keeps no state between calls.
class XMLRequestVesk {
public:
    // The request envelope of an operation: the operation element in the service namespace with
    // its parameters in order. Values are written as XML text (escaped), so any title or name
    // travels as it is.
    static QString sobre(const QString &operacio, const QString &espaiNoms, const QList<ParametreSoap> &parametres);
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

// Calls one operation of the web service and returns the value of its answer, read by the XML
// rules in one pass: an HTTP success whose SOAP envelope's one body (Envelope/Body in the SOAP
// namespace; a header and comments are not the body) holds "<operation>Response" alone, with a
// "<operation>Result" element alone in it, of text alone and without attributes (names matched
// without regard to case, whatever their prefix); the value is that element's decoded text
// (references resolved, CDATA taken as text, comments left out). Any other reply (a SOAP fault, an
// error page, another operation's answer, two bodies, answers or results, a result holding
// elements, with attributes or with an entity that cannot be read, a document type declaration) gives "Error: <number> - <what came>"
// like a transport failure, as do no answer within the time limit, a reply larger than the size
// cap, a cancelled wait, a reply cut short or one that is not a well-formed XML document. While a
// long reply is read the event loop runs its events now and then, as during the wait.
// What came is told in the language servei.idioma (a fault by the service's own words, any other
// reply as no answer of that operation, with its error status), the program's own words going to
// the log; in those words for idioma 0.
// *ambResposta (when given) tells whether a whole, well-formed reply came; *respostaDeLOperacio
// whether it was the operation's answer.
QString cridarOperacio(const ServeiWebOpcions &servei, const QString &operacio, const QList<ParametreSoap> &parametres,
                       bool *ambResposta = nullptr, bool *respostaDeLOperacio = nullptr);
// The same.
QString cridarServeiWeb(const ServeiWebOpcions &servei, const QString &operacio, const QList<ParametreSoap> &parametres,
                        bool *ambResposta = nullptr);
// The same with an envelope already written by SobreSoap.
QString cridarServeiWeb(const ServeiWebOpcions &servei, const QString &operacio, const QByteArray &sobre);

// A reply value that means success for SetCompeticion, SetParticipantes and DeleteCompeticion.
inline bool respostaCorrecta(const QString &valor)
{
    return valor.startsWith(QLatin1Char('0'));
}

}  // namespace network
