#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "network/soap.h"
#include "network/textbuffer.h"
#include "scoring/jutges.h"
#include "scoring/rutesmobils.h"

namespace store {
class Database;
}

namespace network {

// What the participant records sent to the web service carry besides the file's rows.
struct OpcionsExportacio {
    QString idCompeticio;            // Dades.Id_Compe: the competition's identity on the service
    scoring::RecompteJutges jutges;  // D and E judges counted per apparatus
    QString nomsAparells[7];         // index 1-6: apparatus names in the language in use
    QString textSubdivisio;          // "Subdivisió" in the language in use
};

// Appends the records of one exercise (one per judge function: D1..Dn, E1..Em, P) to the buffer.
// Each record is twelve TAB-separated fields ended by "|"; TAB, CR, LF and "|" are removed from
// every text field, and "," and "&" from the name and the club too.
void CARREGARDADESAPERSERVICEWEB(cStringBuilder &buffer, const OpcionsExportacio &opcions, int dorsal,
                                 const QString &nom, int aparell, int ordrePas, const QString &categoria,
                                 const QString &club, int subdivisio);

// Whether the exercise (bib, apparatus) is a repeat on that apparatus: the bib has more than one
// exercise on it and the first in the order of passage is another one (only the first is sent).
bool ComprovarSiHiHaAparellDoblat(store::Database &db, int dorsal, int aparell, int ordrePas);

// The subdivisions holding exercises still to judge (Control 0), in order, read from Rot itself
// unless its indexes were found whole: one a subdivision index lost would not be offered for the
// phones. Throws StoreError.
QList<int> subdivisionsPerJutjar(store::Database &db);

// Fills the buffer (emptied first, keeping its reserve) with the records of every exercise still
// to judge, of the whole competition (subdivisio 0) or of one subdivision, in the order of
// passage; progress gets the percentage of rows read. Returns the number of rows selected.
int construirParticipants(store::Database &db, const OpcionsExportacio &opcions, int subdivisio,
                          cStringBuilder &buffer, const std::function<void(int percent)> &progress = {});

// The SetParticipantes request of the same records, built once: the records are written straight
// into the request body, so that the list is held once in memory however long it is.
struct PeticioParticipants {
    QByteArray cos;          // the request body (UTF-8)
    int files = 0;           // rows selected
    bool cancellat = false;  // the progress function stopped the building: nothing is to be sent
    QVector<scoring::ExerciciExportat> exercicis;  // the exercises sent, as their rows were read
};
// progress gets the rows read of the rows selected; when it answers false the building stops.
PeticioParticipants construirPeticioParticipants(store::Database &db, const OpcionsExportacio &opcions, int subdivisio,
                                                 const ServeiWebOpcions &servei,
                                                 const std::function<bool(int fetes, int total)> &progres = {});

// The five operations of the service; each returns the reply value (or the transport error).
// *ambResposta (when given) tells whether a whole, well-formed reply came: a GetNotas without one
// may have lost marks the service counts as delivered. GetNotas takes its value only from a
// GetNotas answer (cridarOperacio); *respostaDeNotes tells whether one came, and any other reply
// is an "Error: " text, for it too may stand where marks the service counts as delivered were.
QString SetCompeticion(const ServeiWebOpcions &servei, const QString &idCompeticio, const QString &titol,
                       const QString &clau);
QString SetParticipantes(const ServeiWebOpcions &servei, const QString &idCompeticio, const QString &participants);
QString SetParticipantes(const ServeiWebOpcions &servei, const PeticioParticipants &peticio);
QString GetNotas(const ServeiWebOpcions &servei, const QString &idCompeticio, bool incloureEnviades,
                 bool *ambResposta = nullptr, bool *respostaDeNotes = nullptr);
QString KillSession(const ServeiWebOpcions &servei, const QString &idCompeticio, int aparell, const QString &funcio,
                    bool *ambResposta = nullptr);
QString DeleteCompeticion(const ServeiWebOpcions &servei, const QString &idCompeticio, const QString &clau);

}  // namespace network
