#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <functional>

namespace network {

// How long a request to a federation service may take and how much it may bring back. Every request
// has a time limit, which also ends a reply that keeps trickling in; a reply larger than the cap is
// a failure rather than a growing buffer.
struct LimitsPeticio {
    static constexpr int TempsMaximMs = 30 * 1000;              // an ordinary request
    static constexpr int TempsMaximExportacioMs = 5 * 60 * 1000;  // the participants export
    static constexpr qint64 MidaMaxima = 50 * 1024 * 1024;

    int tempsMaximMs = TempsMaximMs;  // 0 or less: the ordinary limit
    qint64 midaMaxima = MidaMaxima;
    // Asked several times a second while the request runs; true ends it as cancelled (the wait
    // box's Cancel).
    std::function<bool()> cancellat;
    // Whether the wait lets user input through (only while a modal wait box takes it).
    bool entradaUsuari = false;
};

// What ended a request that brought no answer, told to the user in her language.
enum class CausaPeticio {
    Transport,        // the network layer's failure (its own description is the detail)
    MassaGran,        // a reply larger than the cap (xifra: the cap in MB)
    Temps,            // no whole answer within the time limit (xifra: the limit in seconds)
    Cancellada,       // the wait box's Cancel
    TallCapcaleres,   // the connection ended before the reply's headers did
    TallCos,          // the reply ended before its announced length (rebuts of esperats bytes)
    NoXml,            // the reply is not a well-formed XML document
    NoResposta,       // the reply is not the operation's answer (operacio)
    Falta,            // the service answered the operation with a SOAP fault (operacio, its text)
};

// The outcome of one request.
struct RespostaPeticio {
    bool ambResposta = false;  // a whole reply came back: its status and its complete body (the service's answer)
    int estat = 0;             // the HTTP status
    QByteArray cos;
    int error = 0;             // 0, or the transport error's number
    QString descripcio;        // its description, in the program's own words (for the log)
    // The same failure as the user is told it: what ended it and the values its text names.
    CausaPeticio causa = CausaPeticio::Transport;
    QString xifra;
    qint64 rebuts = 0, esperats = 0;
    QString operacio, falta;

    bool correcta() const { return ambResposta && estat >= 200 && estat < 300 && error == 0; }
    // "Error: <number> - <description>", the text every caller shows for a failed request: the
    // description in the language idioma (1 Catalan ... 4 Portuguese), or descripcio for 0.
    QString textError(int idioma = 0) const;
};

// Posts body and waits for the answer while the event loop runs (the windows repaint and timers
// tick; user input is held back unless limits say otherwise). Ends on the answer, the time limit,
// the size cap or a cancel, whichever comes first.
RespostaPeticio enviarPeticio(const QNetworkRequest &request, const QByteArray &body, const LimitsPeticio &limits);

// Whether a service address goes out unencrypted (an explicit "http://").
bool senseXifrar(const QString &servidor);

}  // namespace network
