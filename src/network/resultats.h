#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace store {
class Database;
}

namespace network {

// The federation results service: its host, the uploading account and its access token (settings
// of the workstation; the token is sent only to that host, over HTTPS).
struct OpcionsResultats {
    QString servidor;
    QString usuari;
    QString token;
    int tempsMaximMs = 0;
};

// The answer to one upload request: ok with the reply text (empty = accepted), or no answer at all.
struct RespostaResultats {
    bool resposta = false;
    QString text;
    bool acceptada() const { return resposta && text.isEmpty(); }
};

// The request of one batch: a POST without body to https://<host>/api/palmares with the query
// fields user, token and values (percent-encoded).
QUrl urlResultats(const OpcionsResultats &opcions, const QString &values);

// Posts the request and waits for the reply.
RespostaResultats PostResultats(const QUrl &url, int tempsMaximMs = 0);

// The JSON text of one record, members in the service's order; texts are JSON-escaped.
QString registreJson(const QString &inscripcio, const QString &llicencia, const QString &aparell,
                     const QString &ranquin, const QString &ordrePas, const QString &puntuacio);

// A mark as the service takes it: trimmed, without a leading blank and then a leading "0".
QString puntuacioResultats(const QString &nota);

// The outcome of an upload.
struct ResumPujada {
    int participants = 0;   // participants sent
    int registres = 0;      // records sent
    int senseId = 0;        // participants skipped for lack of Free1
    int peticions = 0;      // requests made
    bool error = false;     // the service refused a batch (or gave no answer): the upload stopped
    QString textError;      // its reply text
    bool resum = false;     // a last batch was sent: the summary is shown
};

// Sends every participant with marks that carries Free1, ten participants per request: one record
// per apparatus performed (in the order of passage) and one for the all-around. post makes the
// request (PostResultats in the program; tests hand in their own); progress gets the flood bar's
// percentage.
ResumPujada pujarResultats(store::Database &db, const OpcionsResultats &opcions,
                           const std::function<RespostaResultats(const QUrl &)> &post,
                           const std::function<void(int percent)> &progress = {});

// The summary and error texts of an upload (fixed texts, whatever the language).
QString textResumPujada(const ResumPujada &r);
QString textErrorPujada(const ResumPujada &r);

}  // namespace network
