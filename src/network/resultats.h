#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "network/peticio.h"

namespace store {
class Database;
}

namespace network {

// The federation results service: its host, the uploading account and its access token (settings
// of the workstation; the token is sent only to that host, and only over HTTPS).
struct OpcionsResultats {
    QString servidor;
    QString usuari;
    QString token;
    LimitsPeticio limits;
};

// The answer to one upload request: the HTTP status and the reply text, or no answer at all (text
// then tells why). Only a 2xx status with an empty text means the batch was accepted.
struct RespostaResultats {
    bool resposta = false;
    QString text;
    int estat = 200;
    bool acceptada() const { return resposta && estat >= 200 && estat < 300 && text.isEmpty(); }
};

// The request of one batch: a POST without body to https://<host>/api/palmares with the query
// fields user, token and values (percent-encoded). Whatever scheme the host setting names, the URL
// is HTTPS.
QUrl urlResultats(const OpcionsResultats &opcions, const QString &values);

// Posts the request and waits for the reply. A refused batch's text carries the HTTP status when
// it is not 2xx ("HTTP 500 ..."), and the transport error when nothing came back (told in the
// language idioma, 1 Catalan ... 4 Portuguese; 0: in the program's own words, as the log keeps it).
RespostaResultats PostResultats(const QUrl &url, const LimitsPeticio &limits = {}, int idioma = 0);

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
    bool senseXifrar = false;  // the host setting asks for plain HTTP: nothing was sent (the token never goes in clear)
    bool resum = false;     // a last batch was sent: the summary is shown
};

// Sends every participant with marks that carries Free1, ten participants per request: one record
// per apparatus performed (in the order of passage) and one for the all-around. A host setting
// that begins with "http://" sends nothing (senseXifrar). post makes the
// request (PostResultats in the program; tests hand in their own); progress gets the flood bar's
// percentage.
ResumPujada pujarResultats(store::Database &db, const OpcionsResultats &opcions,
                           const std::function<RespostaResultats(const QUrl &)> &post,
                           const std::function<void(int percent)> &progress = {});

// The summary of an upload (fixed texts, whatever the language), and its failure told in the
// language idioma, the reply text after it.
QString textResumPujada(const ResumPujada &r);
QString textErrorPujada(const ResumPujada &r, int idioma);

}  // namespace network
