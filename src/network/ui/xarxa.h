#pragma once

#include <QString>
#include <functional>

#include "network/resultats.h"
#include "network/soap.h"
#include "scoring/jutges.h"
#include "scoring/rutesmobils.h"

namespace competition_window {
struct Hooks;
class FinestraXarxa;
}

namespace network::ui {

// The workstation's settings for the federation's services (section "ServeiWeb"): the host of the
// web service for phones ("Servidor"), and the results service's host, account and access token
// ("ServidorResultats", "UsuariResultats", "TokenResultats"). The token is never logged. Each
// request has the ordinary time limit and size cap.
ServeiWebOpcions serveiWeb();
OpcionsResultats serveiResultats();

// The judges counted per apparatus, as the program-wide state holds them.
scoring::RecompteJutges jutgesComptats();

// Fills the competition window's network entries: the three timers, the queue of the shared-file
// refresh, the registration with the web service, the network toolbar, the results upload and the
// mirror copy.
void instalarHooks(competition_window::Hooks &h);

// The procedures behind those entries (the competition window passed explicitly).
void CREARMATRIUACTUALITZAR(competition_window::FinestraXarxa &f);
void ACTUALITZARMATRIU(competition_window::FinestraXarxa &f);
void OBRIRBBDDSERVIDORWEB(competition_window::FinestraXarxa &f);
void IMPORTARNOTESSERVICEWEB(competition_window::FinestraXarxa &f, bool incloureEnviades);
// The steps of a pass over the phones' marks that tests stop at: the failed pass is noted in the
// competition file (a fetch of every mark is owed); the service's answer with marks has come and is
// noted in the file, nothing of it stored yet; a mark's write transaction is open, the marks before
// it stored; the pass has stored every mark it asked for, and what it owes is not settled yet; the
// window is noted in flight in the file, its request about to go out.
enum class PasNotes {
    FallidaAnotada,
    RespostaRebuda,
    EscrivintNota,
    NotesDesades,
    EnCursAnotat,
};
std::function<void(PasNotes pas)> &pasNotesHook();
// The monotonic clock, in milliseconds, by which a window tells how long it has found an earlier
// program's note of a poll in flight in the file, and by which this computer moves its time on in
// the roster of connected computers (tests may replace it).
std::function<qint64()> &rellotgeMobilHook();
// The monotonic clock, in milliseconds, that times a pass's batches of marks, each written in one
// transaction (empty: the steady clock; tests stop it, so that a batch ends only by its count).
std::function<qint64()> &rellotgeLotsHook();
// This computer's clock, in milliseconds since the epoch (UTC), which the roster of connected
// computers takes only as the first time of a roster started afresh (tests may replace it).
std::function<qint64()> &rellotgeRutesHook();
// Starts this window's own watch (on the monotonic clock) of each doubt of the phones' routes it
// has not seen yet (a doubt by its route and its own mark, never by the route's Id alone), among
// those its service address can end: at each poll and at its own re-export's confirmation. Once a
// doubt has been watched for DubteRutesMs, the window's next pass asks for every mark, and the
// doubt ends when that pass, polling the address the export was confirmed by, is taken whole
// (scoring::acabarDubtesRutesMobils).
void vigilarRutesEnDubte(competition_window::FinestraXarxa &f);
// Before a list goes to the phones again: a pass takes the marks owed under the list they hold, by
// its routes, when the competition has any that the file can read (a poller only). False when marks stay owed (the pass
// failed, or the file owes a fetch of every mark): the new list must not be sent then.
bool prendreNotesAbansDExportar(competition_window::FinestraXarxa &f);
void TmMobil_Timer(competition_window::FinestraXarxa &f);
void TmFun_Timer(competition_window::FinestraXarxa &f);
void TbXarxa_ButtonClick(competition_window::FinestraXarxa &f, const QString &key);
void TbSWResult_ButtonClick(competition_window::FinestraXarxa &f);
void ENVIARDADESCOMPETICIOCLONADA(competition_window::FinestraXarxa &f, int dorsal, int aparell);
// The switch-off of the file sharing ("PC" released, with its confirmation).
void desactivarPC(competition_window::FinestraXarxa &f);

// The network panel SpPas: opens the page of a pressed toolbar button ("Key", "Exp", "Des"),
// releasing the other two; hides it.
void obrirPanelPas(competition_window::FinestraXarxa &f, const QString &key);
void amagarPanelPas(competition_window::FinestraXarxa &f);
// A notice of the network work (marks that could not be stored) on the network panel: shown on
// every page, and on a page of its own when the panel is closed; treureAvisXarxa takes it away.
void avisXarxa(competition_window::FinestraXarxa &f, const QString &text);
void treureAvisXarxa(competition_window::FinestraXarxa &f);

// While an object lives a request to a federation service is waiting: the ticks of the competition
// window's three network timers do nothing meanwhile (each could start another request or raise a
// box under the wait), and they go on afterwards; no window of the program closes meanwhile (a
// close is refused; a box shown meanwhile closes as usual).
class PeticioEnCurs {
public:
    PeticioEnCurs();
    ~PeticioEnCurs();
    PeticioEnCurs(const PeticioEnCurs &) = delete;
    PeticioEnCurs &operator=(const PeticioEnCurs &) = delete;
    static bool activa();
};

// Runs feina while the network panel shows text with a Cancel button (on the open page, or on a
// page of its own while the panel is closed); feina gets the limits its requests wait under, which
// the Cancel (a click or Escape) ends. Meanwhile the timers wait (PeticioEnCurs) and go on
// afterwards, however the wait ended; nothing else of the program takes input, runs a shortcut or
// closes a window; a box shown meanwhile takes its own input.
void esperarServei(competition_window::FinestraXarxa &f, const QString &text,
                   const std::function<void(const LimitsPeticio &limits)> &feina);

// The countdown to the next gymnast on an apparatus terminal (modal; closes by itself after the
// phone-polling interval, or on Enter, Escape or its button).
void mostrarCompteEnrere(competition_window::FinestraXarxa &f);

// Notes this computer in the roster of the open competition file (at every network tick).
void anotarAquestOrdinador();
// Whether a roster that could not be read was rewritten since the connected-users window last
// said so (oblidar: it has been said now).
bool rosterReiniciat(bool oblidar);
// What the window says of a file at the roster's name it cannot use (someone else's, or of another
// shape): left as it is, no computer shown connected, dead polls found by this computer's clock.
QString textRosterInservible(const QString &competicio);

// The connected-users window (modal).
void mostrarUsuaris(competition_window::FinestraXarxa &f);

}  // namespace network::ui
