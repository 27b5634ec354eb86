// The competition window's network work: the shared-file refresh and the apparatus terminal's
// follow step, the phones' marks, the network toolbar, the results upload and the mirror copy.

#include "network/ui/xarxa.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QSysInfo>
#include <QTimer>
#include <QUuid>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "common/apparatus.h"
#include "common/errorlog.h"
#include "common/marks.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/espera.h"
#include "competition_window/hooks.h"
#include "competition_window/profile.h"
#include "competition_window/desk.h"
#include "competition_window/timercontrol.h"
#include "competition_window/ui/procediments.h"
#include "scoring/variablesform2.h"
#include "network/clon.h"
#include "network/notesmobil.h"
#include "network/operacions.h"
#include "network/refresc.h"
#include "network/usuaris.h"
#include "scoring/rutesmobils.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/storeerror.h"

namespace network::ui {

using competition_window::FinestraXarxa;
namespace st = common::state;
namespace profile = competition_window::profile;

namespace {

// The network state of the open competition window (a new window starts afresh).
struct EstatXarxa {
    QPointer<QMainWindow> form;
    EstatRefresc refresc;
    // The services (canonical addresses) a pass of which could not store the phones' marks: the next
    // pass of that service asks it for every mark again.
    QSet<QString> notesPendents;
    // No pass of this window has stored every mark yet: the first asks for every mark, since a
    // program stopped while a poll's reply was on its way never stored the marks the service
    // counted as sent to it.
    bool primeraPassada = true;
    // The notes of single polls in flight an earlier program left in the file, each with the time
    // this window first found it on this computer's monotonic clock.
    QHash<QString, qint64> passosEnCursVistos;
    // This window's own note in flight in the file, once made.
    QString notaEnCurs;
    // The times (on this computer's monotonic clock) this window turned a note of another process
    // into a fetch owed without a roster to tell that process gone: one more fetch is owed once a
    // request's time limit has passed since, for a request that process may still have had out.
    // Each with the services those notes polled (canonical; empty: whichever is polled).
    QVector<std::pair<qint64, QStringList>> passosVencutsSenseRoster;
    // The service this window's note in flight names.
    QString serveiEnCurs;
    // The window has said that the file at the roster's name cannot be used.
    bool rosterDit = false;
    // The addresses of doubts its passes cannot end, as the window last said them.
    QString dubtesAltresDits;
    // The phones' routes in doubt, each doubt (by its route and its own mark) with the time this
    // window first found it on this computer's monotonic clock.
    QHash<QString, std::pair<scoring::DubteRuta, qint64>> rutesEnDubteVistes;
    // A read or a note of this pass of the phones' poll found the file damaged.
    bool danyPassada = false;
    // The phones' poll has told the damaged file (once: the passes and ticks that follow find it
    // again until the file reads soundly).
    bool danyDit = false;
};

EstatXarxa &estat(FinestraXarxa &f)
{
    static EstatXarxa e;
    if (e.form != f.finestra()) {
        e.form = f.finestra();
        e.refresc = EstatRefresc();
        e.notesPendents.clear();
        e.primeraPassada = true;
        e.passosEnCursVistos.clear();
        e.notaEnCurs.clear();
        e.passosVencutsSenseRoster.clear();
        e.serveiEnCurs.clear();
        e.rosterDit = false;
        e.dubtesAltresDits.clear();
        e.rutesEnDubteVistes.clear();
        e.danyPassada = false;
        e.danyDit = false;
    }
    return e;
}

// Inside a handler of the phones' poll: a failure that is the damaged file is noted for the pass,
// which tells it once; any other leaves the pass as its handler says.
void notarDany(FinestraXarxa &f)
{
    try {
        throw;
    } catch (const store::StoreError &err) {
        if (err.number() == store::jet::Damaged)
            estat(f).danyPassada = true;
    } catch (...) {
    }
}

EstatRefresc &refresc(FinestraXarxa &f)
{
    return estat(f).refresc;
}

QString msg(int code)
{
    return common::Missatge(code);
}

store::Database &baseDades(FinestraXarxa &f)
{
    if (!f.baseDadesCompeticio().isOpen())
        f.baseDadesCompeticio() = store::Database::open(st::NomBaseDades);
    return f.baseDadesCompeticio();
}

QMessageBox::StandardButton pregunta(FinestraXarxa &f, QMessageBox::Icon icona, const QString &titol, const QString &text,
                                     QMessageBox::StandardButtons botons, QMessageBox::StandardButton perDefecte)
{
    return common::Dialogs::message(f.finestra(), icona, titol, text, botons, perDefecte);
}

void avis(FinestraXarxa &f, QMessageBox::Icon icona, const QString &titol, const QString &text)
{
    common::Dialogs::message(f.finestra(), icona, titol, text, QMessageBox::Ok, QMessageBox::Ok);
}

using common::CursorEspera;

void pressionar(FinestraXarxa &f, const char *key, bool on)
{
    if (QAction *a = f.botoXarxa(QString::fromLatin1(key)))
        a->setChecked(on);
}

bool premut(FinestraXarxa &f, const char *key)
{
    QAction *a = f.botoXarxa(QString::fromLatin1(key));
    return a && a->isChecked();
}

void habilitarWeb(FinestraXarxa &f, bool on)
{
    for (const char *k : {"Exp", "Imp", "Kil", "Des"})
        if (QAction *a = f.botoXarxa(QString::fromLatin1(k)))
            a->setEnabled(on);
}

void deixarAnarPanel(FinestraXarxa &f)
{
    for (const char *k : {"Exp", "Key", "Des"})
        pressionar(f, k, false);
    amagarPanelPas(f);
}

QString captioBoto(FinestraXarxa &f, const char *key)
{
    QAction *a = f.botoXarxa(QString::fromLatin1(key));
    return a ? a->text().trimmed() : QString();
}

// Loads an exercise on the strip and accepts it there without the confirmation question.
void acceptarAqui(FinestraXarxa &f, qint64 dorsal, int aparell, bool totals)
{
    // A mark being typed on the strip is read first; one the box refuses keeps the desk where it
    // is, and no other exercise is accepted in its place.
    if (!f.desk().validarCaixaEnCurs())
        return;
    // The desk numbers no exercise beyond its own bibs: no other one is loaded for it.
    if (dorsal != int(dorsal))
        return;
    f.desk().setNumberText(QString::number(dorsal));
    f.variables().ColumnaAparellDemanada = aparell + 5;
    f.desk().BtNum_Click();
    if (totals) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        f.desk().recalcularTotals();
    }
    f.variables().ForcarAcceptacio = true;
    if (f.variables().EstatPas == 1)
        f.variables().EstatPas = 25;
    f.desk().AcceptarExercici();
    f.variables().ForcarAcceptacio = false;
}

void modeVisor(FinestraXarxa &f)
{
    profile::escriure(QStringLiteral("Actualitzar"), QStringLiteral("1"));
    f.variables().TipusTerminal = 2;
    f.tmMobil().setInterval(0);
    f.timer3().setInterval(profile::intervalXarxaMs());
    f.TimerRefresh();
    CREARMATRIUACTUALITZAR(f);
    f.setBotoXarxa(QStringLiteral("PC"), true, 1, QStringLiteral(" : On"));
    f.mostrarBotoXarxa(QStringLiteral("Op"), false);
    f.mostrarBotoXarxa(QStringLiteral("Us"), false);
}

void modeTerminal(FinestraXarxa &f)
{
    profile::escriure(QStringLiteral("Actualitzar"), QStringLiteral("1"));
    f.variables().TipusTerminal = 3;
    f.timer3().setInterval(0);
    f.comptadorMatriu() = 0;
    refresc(f).PassadesSenseTrobar = 0;
    f.buidarGdRed();
    const int interval = profile::intervalXarxaMs();
    if (st::OpcioXarxaMobil == 0) {
        f.tmMobil().setInterval(0);
        if (f.variables().ModeJurat != 0) {
            f.tmFun().setInterval(interval);
            f.tmFun().setEnabled(true);
            f.tmFunActiu() = true;
        }
    } else {
        f.tmMobil().setInterval(interval);
    }
    f.setBotoXarxa(QStringLiteral("PC"), true, 1, QStringLiteral(" : On"));
    f.mostrarBotoXarxa(QStringLiteral("Op"), false);
    f.mostrarBotoXarxa(QStringLiteral("Us"), false);
}

void clicPC(FinestraXarxa &f)
{
    const float mobil = st::OpcioXarxaMobil;
    const int mode = f.variables().TipusTerminal;
    const QString terminal = profile::llegir(QStringLiteral("Terminal"));
    const bool ara = premut(f, "PC");
    if (mobil != 3 && (mode == 0 || mode == 1)) {
        if (ara) {
            const auto b = pregunta(f, QMessageBox::Information, QStringLiteral("Control"),
                                    msg(791) + QStringLiteral("\t\n\n") + msg(792), QMessageBox::Ok | QMessageBox::Cancel,
                                    QMessageBox::Cancel);
            if (b != QMessageBox::Ok) {
                f.setBotoXarxa(QStringLiteral("PC"), false, 6, QStringLiteral(" : Off"));
                f.aplicarDesplegablesLlista();
                return;
            }
            f.setBotoXarxa(QStringLiteral("PC"), true, 1, QStringLiteral(" : On"));
            if (terminal == QLatin1String("2")) {
                modeVisor(f);
                return;
            }
            if (terminal == QLatin1String("3")) {
                modeTerminal(f);
                return;
            }
            profile::escriure(QStringLiteral("Actualitzar"), QStringLiteral("1"));
            f.EditarOcultar();
            profile::escriure(QStringLiteral("Terminal"), QStringLiteral("1"));
            f.variables().TipusTerminal = 1;
            f.timer3().setInterval(profile::intervalXarxaMs());
            f.TimerRefresh();
            CREARMATRIUACTUALITZAR(f);
            if (f.variables().RegistreVisible)
                f.desk().ActualitzarRegistreNotes();
            f.desk().focusNumber();
        } else {
            desactivarPC(f);
        }
        f.aplicarDesplegablesLlista();
        return;
    }
    if (mobil == 3 && (mode == 0 || mode == 1))
        avis(f, QMessageBox::Information, msg(856).mid(1),
             msg(1057) + QStringLiteral("\t\n") + captioBoto(f, "PC") + QStringLiteral("\t\n") + captioBoto(f, "Op"));
    if (!ara) {
        pressionar(f, "PC", true);
        return;
    }
    if (terminal == QLatin1String("2"))
        modeVisor(f);
    else if (terminal == QLatin1String("3"))
        modeTerminal(f);
    else
        pressionar(f, "PC", false);
}

void clicSW(FinestraXarxa &f)
{
    const bool ara = premut(f, "SW");
    if (ara && !st::ClauWebCompeticio.isEmpty()) {
        if (f.variables().TipusTerminal != 0 || st::OpcioXarxaMobil == 3) {
            f.setBotoXarxa(QStringLiteral("SW"), true, 3, QStringLiteral(" : On"));
            OBRIRBBDDSERVIDORWEB(f);
            if (f.serveiWebFallit()) {
                deixarAnarPanel(f);
                habilitarWeb(f, false);
                f.tmMobil().setInterval(0);
                f.setBotoXarxa(QStringLiteral("SW"), false, 2, QStringLiteral(" : Off"));
                if (!premut(f, "PC"))
                    f.EditarMostrar();
            } else {
                profile::escriure(QStringLiteral("Actualitzar"), QStringLiteral("1"));
                if (!premut(f, "PC"))
                    f.EditarOcultar();
                profile::escriure(QStringLiteral("Terminal"), QStringLiteral("1"));
                f.variables().TipusTerminal = 1;
                habilitarWeb(f, true);
                f.tmMobil().setInterval(profile::intervalXarxaMs());
                f.tmMobil().setEnabled(true);
            }
            f.serveiWebFallit() = false;
        } else {
            avis(f, QMessageBox::Information, msg(908),
                 msg(1083) + QLatin1Char(' ') + msg(908) + QStringLiteral(" - ") + msg(1063));
            pressionar(f, "SW", false);
        }
        return;
    }
    f.tmMobil().setInterval(0);
    f.setBotoXarxa(QStringLiteral("SW"), false, 2, QStringLiteral(" : Off"));
    deixarAnarPanel(f);
    habilitarWeb(f, false);
    if (st::ClauWebCompeticio.isEmpty()) {
        pressionar(f, "SW", false);
        avis(f, QMessageBox::Information, QStringLiteral("Password"), msg(1067));
        pressionar(f, "Key", true);
        obrirPanelPas(f, QStringLiteral("Key"));
    } else if (!premut(f, "PC")) {
        f.EditarMostrar();
    }
}

// The phones' polling goes on after a request or a question of its own, while the window is the
// active one: another window activated meanwhile stopped it, and the window's next activation
// starts it again.
void reprendreMobil(FinestraXarxa &f)
{
    if (f.finestra()->isActiveWindow())
        f.tmMobil().setEnabled(true);
}

void clicImp(FinestraXarxa &f)
{
    f.tmMobil().setEnabled(false);
    const auto b = pregunta(f, QMessageBox::Warning, captioBoto(f, "Imp"), msg(1068).toUpper(),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (b == QMessageBox::Yes)
        IMPORTARNOTESSERVICEWEB(f, true);
    pressionar(f, "Imp", false);
    reprendreMobil(f);
}

void clicKil(FinestraXarxa &f)
{
    f.tmMobil().setEnabled(false);
    const auto b = pregunta(f, QMessageBox::Warning, captioBoto(f, "Kil"),
                            msg(1081) + QLatin1Char(' ') + st::TitolCompeticio.toUpper() + QLatin1Char(' ') + msg(1082),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (b != QMessageBox::Yes) {
        reprendreMobil(f);
        pressionar(f, "Kil", false);
        return;
    }
    QString resposta;
    {
        CursorEspera espera;
        const PeticioEnCurs peticio;
        resposta = DeleteCompeticion(serveiWeb(), f.idCompeticio(), st::ClauWebCompeticio);
    }
    if (!respostaCorrecta(resposta)) {
        avis(f, QMessageBox::Information, msg(1065),
             msg(1085) + QStringLiteral(".\t\n\n") + msg(1061).toUpper());
        f.serveiWebFallit() = false;
        reprendreMobil(f);
    } else {
        // The competition leaves the phones' network in the file first, where every computer reads
        // it. A file that refuses it is said with its cause, and the window stays in the mode the
        // file holds (deleting once more when the file can be written ends it).
        QString modeNoEscrit;
        try {
            baseDades(f).execute(QStringLiteral("Update Dades set XarxaMobil = 0;"));
        } catch (const store::StoreError &err) {
            modeNoEscrit = common::causaError(err);
        }
        if (!modeNoEscrit.isEmpty()) {
            avis(f, QMessageBox::Warning, msg(1065),
                 msg(1084) + QStringLiteral(".\n\n") + msg(1114) + QLatin1Char(' ') + modeNoEscrit);
        } else {
            if (st::OpcioXarxaMobil == 3) {
                profile::escriure(QStringLiteral("Actualitzar"), QStringLiteral("0"));
                f.EditarMostrar();
                f.variables().TipusTerminal = 0;
                f.timer3().setInterval(0);
            }
            deixarAnarPanel(f);
            st::OpcioXarxaMobil = 0;
        }
        // The marks this service gave and the list it was given went with it (it may number its
        // marks afresh); other services' stay. A file that cannot forget them is said, with why.
        // (A failure that is not the file's is told in the user's words; its own, English, goes to
        // the error log.)
        QString noOblidades, detall;
        try {
            scoring::oblidarRutesMobils(baseDades(f), f.idCompeticio(), urlServeiWeb(serveiWeb().servidor));
        } catch (const common::NumberedError &err) {
            noOblidades = QString::number(err.number()) + QStringLiteral(" - ") + common::causaError(err);
        } catch (const std::exception &err) {
            noOblidades = msg(1618);
            detall = QString::fromLocal8Bit(err.what());
        }
        if (!noOblidades.isEmpty()) {
            const QString text = msg(1392) + QStringLiteral("\n\n") + noOblidades;
            common::ErrorLog::write(QString(), QStringLiteral(" Evento : DeleteCompeticion"), 1392,
                                    detall.isEmpty() ? text : msg(1392) + QStringLiteral("\n\n") + detall);
            avis(f, QMessageBox::Warning, msg(1065), text);
        }
        if (!modeNoEscrit.isEmpty()) {
            reprendreMobil(f);
        } else {
            // The file-sharing layout again (the web buttons hidden); the phone polling stays stopped.
            f.ConfigurarXarxa();
            f.tmMobil().setInterval(0);
            avis(f, QMessageBox::Information, msg(1065), msg(1084) + QLatin1Char('.'));
        }
    }
    pressionar(f, "Kil", false);
}

}  // namespace

ServeiWebOpcions serveiWeb()
{
    ServeiWebOpcions o;
    o.servidor = common::Settings::read(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"));
    o.idioma = st::Idioma;
    return o;
}

OpcionsResultats serveiResultats()
{
    OpcionsResultats o;
    o.servidor = common::Settings::read(QStringLiteral("ServeiWeb"), QStringLiteral("ServidorResultats"));
    o.usuari = common::Settings::read(QStringLiteral("ServeiWeb"), QStringLiteral("UsuariResultats"));
    o.token = common::Settings::read(QStringLiteral("ServeiWeb"), QStringLiteral("TokenResultats"));
    return o;
}

scoring::RecompteJutges jutgesComptats()
{
    scoring::RecompteJutges j;
    j.comptats = st::JutgesComptats == 1;
    const int d[7] = {0, st::NumJutgesDCor, st::NumJutgesDAro, st::NumJutgesDPil, st::NumJutgesDMas, st::NumJutgesDCin, st::NumJutgesDMan};
    const int e[7] = {0, st::NumJutgesECor, st::NumJutgesEAro, st::NumJutgesEPil, st::NumJutgesEMas, st::NumJutgesECin, st::NumJutgesEMan};
    for (int a = 1; a <= 6; ++a) {
        j.d[a] = d[a];
        j.e[a] = e[a];
    }
    return j;
}

void CREARMATRIUACTUALITZAR(FinestraXarxa &f)
{
    if (st::SeguentTrobat != 1 || st::JutgesComptats != 1)
        return;
    EstatRefresc &e = refresc(f);
    try {
        network::CREARMATRIUACTUALITZAR(baseDades(f), st::NomBaseDades, f.gdRed(), e, &f.acceptatsVistos());
    } catch (...) {
        buidarCua(f.gdRed());
    }
    f.comptadorMatriu() = e.PassadesSenseTrobar;
}

void desactivarPC(FinestraXarxa &f)
{
    const auto b = pregunta(f, QMessageBox::Warning, QStringLiteral("Control"), msg(934),
                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (b != QMessageBox::Ok) {
        f.setBotoXarxa(QStringLiteral("PC"), true, 1, QStringLiteral(" : On"));
        return;
    }
    f.tmMobil().setEnabled(false);
    profile::escriure(QStringLiteral("Actualitzar"), QStringLiteral("0"));
    f.EditarMostrar();
    f.variables().TipusTerminal = 0;
    f.timer3().setInterval(0);
    f.setBotoXarxa(QStringLiteral("PC"), false, 6, QStringLiteral(" : Off"));
    deixarAnarPanel(f);
    habilitarWeb(f, false);
    f.tmMobil().setInterval(0);
    f.setBotoXarxa(QStringLiteral("SW"), false, 2, QStringLiteral(" : Off"));
}

void ACTUALITZARMATRIU(FinestraXarxa &f)
{
    EstatRefresc &e = refresc(f);
    const QString path = st::NomBaseDades;
    if (!calPassada(path, e))
        return;
    if (!f.finestra()->isActiveWindow())
        return;
    if (f.llistaAmbSeleccio()) {
        const auto b = pregunta(f, QMessageBox::Question, QStringLiteral("Control"),
                                msg(793) + QStringLiteral("\t\n\n") + msg(794) + QStringLiteral(". ") + msg(411) +
                                    QStringLiteral("\t\n") + msg(795) + QStringLiteral(". ") + msg(790) +
                                    QLatin1Char(' ') + msg(481),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (b == QMessageBox::Yes) {
            f.treureSeleccioLlista();
        } else if (b == QMessageBox::No) {
            pressionar(f, "PC", false);
            desactivarPC(f);
        }
        return;
    }
    if (f.filesLlista() == 0 || f.llistaAmbDadesPendents())
        return;
    if (st::SeguentTrobat != 1 || st::JutgesComptats != 1) {
        f.desarIRefrescarLlista();
        return;
    }
    if (f.desk().notesCanviades())
        return;
    try {
        store::Database &db = baseDades(f);
        const QString T = tempsModificacio(path);
        // A queued exercise accepted elsewhere first; then an accepted one whose result another
        // computer replaced, which is followed the same way (so the queue running empty does not
        // end the passes).
        std::optional<QPair<int, int>> trobat = primerAcceptat(db, f.gdRed());
        if (!trobat)
            trobat = primerReemplacat(db, f.acceptatsVistos());
        if (trobat) {
            acceptarAqui(f, trobat->first, trobat->second, false);
            // Seen, even when the desk could not take it (it is not looked for again).
            f.acceptatsVistos().insert(*trobat, db.scalar(QStringLiteral("Select TOTAL from Rot where Num = ? and Aparell = ?;"),
                                                        {trobat->first, trobat->second})
                                                  .toString());
            treureDeCua(f.gdRed(), *trobat);
            if (f.gdRed().isEmpty())
                buidarCua(f.gdRed());
        }
        assentar(e, trobat.has_value(), T, tempsModificacio(path));
        f.comptadorMatriu() = e.PassadesSenseTrobar;
    } catch (...) {
    }
}

namespace {

int s_peticions = 0;

// Whether w is in the window finestra or in a window opened from it (at any depth).
bool dinsDeFinestra(const QWidget *w, const QWidget *finestra)
{
    for (const QWidget *f = w->window(); f; f = f->parentWidget() ? f->parentWidget()->window() : nullptr)
        if (f == finestra)
            return true;
    return false;
}

// While a request waits no window of the program closes: neither its title bar nor the program
// takes it away from under the request (the user input that could ask for it waits too). A close
// is refused, so the window stays as it is and runs its own closing steps when it is closed
// afterwards. A box shown meanwhile (the active modal window, with the windows it opens) closes
// as usual, and so do tooltips and popups.
class TancamentsRefusats : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        QWidget *w = nullptr;
        if (watched->isWidgetType()) {
            w = static_cast<QWidget *>(watched);
        } else if (watched->isWindowType()) {
            // The title bar's close comes to the window of the window system first.
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->windowHandle() == watched)
                    w = t;
        }
        if (!w || !w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            return false;
        if (QWidget *capsa = QApplication::activeModalWidget(); capsa && dinsDeFinestra(w, capsa)) {
            FinestraXarxa *f = competition_window::finestraXarxa();
            if (!f || !f->finestra() || !dinsDeFinestra(f->finestra(), capsa))
                return false;
        }
        event->ignore();
        return true;
    }
};

std::unique_ptr<TancamentsRefusats> s_tancaments;

}  // namespace

PeticioEnCurs::PeticioEnCurs()
{
    if (s_peticions++ == 0 && qApp) {
        s_tancaments = std::make_unique<TancamentsRefusats>();
        qApp->installEventFilter(s_tancaments.get());
    }
}

PeticioEnCurs::~PeticioEnCurs()
{
    if (--s_peticions == 0)
        s_tancaments.reset();
}

bool PeticioEnCurs::activa()
{
    return s_peticions > 0;
}

void OBRIRBBDDSERVIDORWEB(FinestraXarxa &f)
{
    f.serveiWebFallit() = false;
    // The window came back to the front while a request of its own waits: that one goes on.
    if (PeticioEnCurs::activa())
        return;
    QString resposta;
    // The window shows itself and the wait, whose Cancel ends a registration the service does not
    // answer.
    esperarServei(f, msg(1121), [&](const LimitsPeticio &limits) {
        CursorEspera espera;
        ServeiWebOpcions servei = serveiWeb();
        servei.limits = limits;
        resposta = SetCompeticion(servei, f.idCompeticio(), st::TitolCompeticio, st::ClauWebCompeticio);
    });
    if (respostaCorrecta(resposta))
        return;
    avis(f, QMessageBox::Critical, msg(1065),
         msg(1060) + QStringLiteral(" :") + resposta + QStringLiteral("\t\n\n") + msg(1061).toUpper());
    f.serveiWebFallit() = true;
}

std::function<void(PasNotes)> &pasNotesHook()
{
    static std::function<void(PasNotes)> h;
    return h;
}

std::function<qint64()> &rellotgeRutesHook()
{
    static std::function<qint64()> h;
    return h;
}

std::function<qint64()> &rellotgeMobilHook()
{
    static std::function<qint64()> h;
    return h;
}

std::function<qint64()> &rellotgeLotsHook()
{
    static std::function<qint64()> h;
    return h;
}

namespace {
qint64 rellotgeMobil();
}

namespace {

// A doubt as a window's watch names it: its route and its own mark.
QString clauDubte(const scoring::DubteRuta &d)
{
    return QString::number(d.ruta) + QLatin1Char('\n') + d.marca;
}

// The service address a pass polls, as a doubt notes the export's.
QString serveiDeNotes(const ServeiWebOpcions &servei)
{
    return urlServeiWeb(servei.servidor);
}

}  // namespace

void vigilarRutesEnDubte(FinestraXarxa &f)
{
    EstatXarxa &e = estat(f);
    try {
        const qint64 ara = rellotgeMobil();
        QHash<QString, std::pair<scoring::DubteRuta, qint64>> vistes;
        for (const scoring::DubteRuta &d : scoring::rutesMobilsEnDubte(baseDades(f), f.idCompeticio(), serveiDeNotes(serveiWeb()))) {
            const QString clau = clauDubte(d);
            vistes.insert(clau, {d, e.rutesEnDubteVistes.value(clau, {d, ara}).second});
        }
        e.rutesEnDubteVistes = vistes;
        // Doubts noted for a service this window does not poll: its passes cannot end them, and the
        // marks under their bibs are written nowhere until the list is exported here; said once.
        const QString servei = serveiDeNotes(serveiWeb());
        const QString altres = scoring::serveisDeDubtesAltres(baseDades(f), f.idCompeticio(), servei).join(QStringLiteral(", "));
        if (altres != e.dubtesAltresDits) {
            e.dubtesAltresDits = altres;
            if (!altres.isEmpty()) {
                const QString text = msg(1394).arg(altres, servei);
                common::ErrorLog::write(QString(), QStringLiteral(" Evento : IMPORTARNOTESSERVICEWEB"), 1394, text);
                avisXarxa(f, text);
            }
        }
    } catch (...) {
        notarDany(f);
        // Unread now: the watches go on as they were, and a route first seen later is watched from then.
    }
}

namespace {

// This computer as the roster of connected computers names it.
struct OrdinadorAlRoster {
    QString nom;
    QString login;
};

OrdinadorAlRoster aquestOrdinador()
{
    QString login = qEnvironmentVariable("USER");
    if (login.isEmpty())
        login = qEnvironmentVariable("LOGNAME");
    if (login.isEmpty())
        login = QDir::home().dirName();
    return {QSysInfo::machineHostName(), login};
}

// This process as it notes itself in the roster and in its notes in flight: made once per process.
const QString &aquestProces()
{
    static const QString proces = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return proces;
}

// This computer's clock, as the roster of connected computers reads it.
QDateTime rellotgeParet()
{
    return rellotgeRutesHook() ? QDateTime::fromMSecsSinceEpoch(rellotgeRutesHook()(), Qt::UTC) : QDateTime::currentDateTimeUtc();
}

void passarPas(PasNotes pas)
{
    if (pasNotesHook())
        pasNotesHook()(pas);
}

// Notes a failed pass of the service (canonical) in the competition file at once, so that every
// computer polling that service, and this one after a restart or a kill, asks it for every mark
// next; and in the window's own memory, which stands for the file that cannot take it now.
void anotarFallida(FinestraXarxa &f, EstatXarxa &e, const QString &servei)
{
    e.notesPendents.insert(servei);
    try {
        anotarPasFallit(baseDades(f), f.idCompeticio(), servei);
    } catch (...) {
        notarDany(f);
    }
    passarPas(PasNotes::FallidaAnotada);
}

// A pass of the service stored every mark it asked for: the window's memory of that service's
// failed pass ends, and the notice of a failure goes.
void passadaSencera(FinestraXarxa &f, EstatXarxa &e, const QString &servei)
{
    e.primeraPassada = false;
    const bool avis = !e.notesPendents.isEmpty();
    e.notesPendents.remove(servei);
    if (avis)
        treureAvisXarxa(f);
}

qint64 rellotgeMobil()
{
    if (rellotgeMobilHook())
        return rellotgeMobilHook()();
    static QElapsedTimer rellotge;
    if (!rellotge.isValid())
        rellotge.start();
    return rellotge.elapsed();
}

// The doubts this window has watched for DubteRutesMs on its own monotonic clock.
QVector<scoring::DubteRuta> dubtesVistosProu(const EstatXarxa &e)
{
    const qint64 ara = rellotgeMobil();
    QVector<scoring::DubteRuta> out;
    for (auto it = e.rutesEnDubteVistes.cbegin(); it != e.rutesEnDubteVistes.cend(); ++it)
        if (ara >= it->second && ara - it->second >= scoring::DubteRutesMs)
            out << it->first;
    return out;
}

// How long a live poll can go without its computer being seen in the roster: the time limit of its
// request and three of this computer's intervals.
qint64 esperaPassosMorts()
{
    return LimitsPeticio::TempsMaximMs + 3 * qint64(profile::intervalXarxaMs());
}

// A window polling the file stands in it with a note in flight from before its first request until
// it closes, naming its process; a window killed, or whose computer went off, at any moment leaves
// its note. Every computer polling the file turns a note whose process the roster of connected
// computers has not seen for longer than any live poll waits (esperaPassosMorts) into a fetch of
// every mark owed, which this pass then makes: a note belongs to its process, so another process
// of this computer's name and login (a second window, a computer imaged alike) is judged as
// another computer is, by its own roster time, never by the row its computer name shares. The
// roster's times are its own, never one computer's clock against another's; a roster that cannot
// be read, or does not show this process yet, tells nothing. A note of this process that is not
// this window's is an earlier window's, gone without taking it back: this window's first pass, which
// asks for every mark, covers it and takes it away; later, it is a dead poll's at once. A note an
// earlier program left without its process is judged as that program did, by its computer's row,
// except that one of this computer's name and login, which this window's own notes keep fresh, is
// an earlier start's (taken away by the first pass) or, found later, a dead poll's once this
// computer has found it there that long on its own clock; and so is a note of a single poll an
// earlier program left without its computer.
void vencerPassosMorts(FinestraXarxa &f, EstatXarxa &e)
{
    try {
        store::Database &db = baseDades(f);
        const QVector<PasEnCurs> enCurs = passosEnCurs(db, f.idCompeticio());
        const qint64 ara = rellotgeMobil();
        const qint64 espera = esperaPassosMorts();
        const OrdinadorAlRoster jo = aquestOrdinador();
        QHash<QString, qint64> vistos;
        QStringList morts, anteriors;
        std::optional<QVector<UsuariConnectat>> roster;
        std::optional<QSet<QString>> processos;
        // A note this window has found in the file for longer than any live poll waits.
        const auto vistProu = [&](const QString &nota) {
            const qint64 vist = e.passosEnCursVistos.value(nota, ara);
            vistos.insert(nota, vist);
            return ara - vist >= espera;
        };
        // Without a roster this window can trust (none yet, a file at its name the program did not
        // make, one of another shape, one that cannot be read now), a note is judged as a note
        // without its process is: by how long this window has found it there on its own clock.
        bool senseRoster = false;
        const auto perElRellotge = [&](const QString &nota) {
            if (vistProu(nota)) {
                morts << nota;
                senseRoster = true;
            }
        };
        for (const PasEnCurs &p : enCurs) {
            if (p.nota == e.notaEnCurs)
                continue;
            if (!p.proces.isEmpty()) {
                if (p.proces == aquestProces()) {
                    (e.primeraPassada ? anteriors : morts) << p.nota;
                    continue;
                }
                if (!processos)
                    processos = processosConnectats(st::NomBaseDades, int(espera / 1000), rellotgeParet());
                if (!processos->contains(aquestProces()))
                    perElRellotge(p.nota);
                else if (!processos->contains(p.proces))
                    morts << p.nota;
                continue;
            }
            const bool aquest = p.ordinador == jo.nom && p.login == jo.login;
            if (aquest && e.primeraPassada) {
                anteriors << p.nota;
                continue;
            }
            if (p.ordinador.isEmpty() || aquest) {
                if (vistProu(p.nota))
                    morts << p.nota;
                continue;
            }
            if (!roster)
                roster = llegirUsuaris(st::NomBaseDades, int(espera / 1000), nullptr, rellotgeParet());
            const auto es = [](const UsuariConnectat &u, const QString &nom, const QString &login) {
                return u.connectat && u.ordinador == nom && u.login == login;
            };
            const bool llegible = std::any_of(roster->begin(), roster->end(), [&](const UsuariConnectat &u) { return es(u, jo.nom, jo.login); });
            if (!llegible)
                perElRellotge(p.nota);
            else if (std::none_of(roster->begin(), roster->end(), [&](const UsuariConnectat &u) { return es(u, p.ordinador, p.login); }))
                morts << p.nota;
        }
        e.passosEnCursVistos = vistos;
        for (const QString &nota : std::as_const(anteriors))
            treurePasEnCurs(db, nota);
        if (!morts.isEmpty()) {
            const QStringList serveis = vencerPassosEnCurs(db, f.idCompeticio(), morts);
            if (!serveis.isEmpty() && senseRoster)
                e.passosVencutsSenseRoster.append({ara, serveis});
        }
        // A note taken without the roster may have been a live process's, whose request was still
        // out: once that request's time limit has passed, every mark is owed once more, so that a
        // mark the service counted as sent to it after this window's fetch is asked for again.
        while (!e.passosVencutsSenseRoster.isEmpty() && ara - e.passosVencutsSenseRoster.first().first >= LimitsPeticio::TempsMaximMs) {
            for (const QString &servei : std::as_const(e.passosVencutsSenseRoster.first().second))
                anotarPasFallit(db, f.idCompeticio(), servei);
            e.passosVencutsSenseRoster.removeFirst();
        }
    } catch (...) {
        notarDany(f);
        // Read or noted later: the notes stay in the file.
    }
}

// A file at the roster's name that this program cannot use (not made by it, or its tables of
// another shape) is left as it is and said once on the network panel: the computers connected
// cannot be shown, and dead polls are found by this window's own clock.
void dirRoster(FinestraXarxa &f, EstatXarxa &e)
{
    const EstatRoster r = estatRoster(st::NomBaseDades);
    if (r != EstatRoster::Alie && r != EstatRoster::Forma) {
        e.rosterDit = false;
        return;
    }
    if (e.rosterDit)
        return;
    e.rosterDit = true;
    const QString text = textRosterInservible(st::NomBaseDades);
    common::ErrorLog::write(QString(), QStringLiteral(" Evento : IMPORTARNOTESSERVICEWEB"), 1393, text);
    avisXarxa(f, text);
}

// This window's note in flight, naming the service (canonical) it polls, made before its first
// request and again when it is found gone (one short write), and made to name the service again
// when the window polls another (one short write); taken back when the window closes. A file that
// cannot take it now tries again at the next pass.
void anotarEnCurs(FinestraXarxa &f, EstatXarxa &e, const QString &servei)
{
    try {
        store::Database &db = baseDades(f);
        if (pasEnCursAnotat(db, e.notaEnCurs)) {
            if (e.serveiEnCurs != servei) {
                canviarServeiEnCurs(db, e.notaEnCurs, servei);
                e.serveiEnCurs = servei;
            }
        } else {
            const OrdinadorAlRoster jo = aquestOrdinador();
            e.notaEnCurs = anotarPasEnCurs(db, f.idCompeticio(), jo.nom, jo.login, aquestProces(), servei);
            e.serveiEnCurs = servei;
            if (QMainWindow *finestra = f.finestra())
                QObject::connect(finestra, &QObject::destroyed, [cami = st::NomBaseDades, nota = e.notaEnCurs] {
                    try {
                        store::Database db = store::Database::open(cami);
                        treurePasEnCurs(db, nota);
                    } catch (...) {
                        // Left in the file: the computers polling it turn it into a fetch owed.
                    }
                });
        }
    } catch (...) {
        notarDany(f);
        return;
    }
    passarPas(PasNotes::EnCursAnotat);
}

// A phone's mark as the network panel names it: its bib as the phone showed it, the apparatus and
// the function or box.
QString nomNota(qint64 dorsal, int aparell, const QString &funcio)
{
    QString nom = QString::number(dorsal) + QLatin1Char(' ') + common::apparatusName(aparell, st::Idioma);
    if (!funcio.isEmpty())
        nom += QLatin1Char(' ') + funcio;
    return nom;
}

// A phone's mark named with the value it came with (its first 20 characters).
QString nomNotaAmbValor(const NotaMobil &nota)
{
    return nomNota(nota.dorsal, nota.aparell, nota.funcio) + QStringLiteral(" (") +
           (nota.valor.size() > 20 ? nota.valor.left(20) + QStringLiteral("...") : nota.valor) + QLatin1Char(')');
}

// Names of marks for a notice: each once, the first twenty, and how many more; ends the sentence.
QString llistaNoms(QStringList noms)
{
    constexpr qsizetype Maxim = 20;
    noms.removeDuplicates();
    const qsizetype mes = noms.size() - Maxim;
    if (mes <= 0)
        return noms.join(QStringLiteral(", ")) + QLatin1Char('.');
    noms.resize(Maxim);
    return noms.join(QStringLiteral(", ")) + QLatin1Char(' ') + msg(1216).arg(mes);
}

}  // namespace

void IMPORTARNOTESSERVICEWEB(FinestraXarxa &f, bool incloureEnviades)
{
    f.tmMobil().setEnabled(false);
    // The service sends a mark once unless asked for all of them: after a pass that could not store
    // its marks, or did not get the service's whole answer (a reply slower than the limit, reset or
    // cut short may carry marks the service now counts as sent), or got a reply that is no GetNotas
    // answer (an error page, a SOAP fault, another operation's answer), the next one asks for every
    // mark of the open exercises again. So does a pass whose marks text breaks off at a record that
    // cannot be read. Such a pass on any computer polling the file, or on this one before a restart,
    // is noted in the file; this window's own failures are also kept in its memory.
    EstatXarxa &e = estat(f);
    e.danyPassada = false;
    // Besides the window's note in flight (below), the pass only reads the file before its request
    // goes out: a poll that brings nothing writes nothing, so the computers following the file see
    // no change. An answer with marks is noted in
    // the file at once, before the first mark is stored, and settled once they all are: a kill (or
    // a computer switched off) while they are being stored leaves the fetch of every mark owed to
    // the next pass of any computer on the file. The window stands in the file with a note in flight
    // from before its first request until it closes (one short write, again only if another
    // computer took it away): a kill at any moment of a poll leaves the note, which the computers
    // still polling the file turn into a fetch of every mark owed once the roster has not seen this
    // computer for longer than any live pass waits (within about a minute at the usual interval of
    // 5 s); a poll that brings nothing writes nothing. The first pass of every window opened on the
    // file asks for every mark too. A file that cannot be
    // read or noted now (busy, read-only) leaves it to this window's memory.
    vencerPassosMorts(f, e);
    dirRoster(f, e);
    vigilarRutesEnDubte(f);
    // The service this pass polls: only a doubt of an export it took, or a debt of a pass of it
    // (or of whichever service), can end with it.
    const ServeiWebOpcions servei = serveiWeb();
    const QString canonic = scoring::serveiCanonic(serveiDeNotes(servei));
    PassosAnotats alFitxer;
    try {
        alFitxer = llegirPassosAnotats(baseDades(f), f.idCompeticio(), canonic);
    } catch (...) {
        notarDany(f);
        // Unread now, the debt stays in the file for a later pass.
    }
    // A route in doubt after a re-export that this window has watched for the whole time the
    // phones may take to fetch the new list: a mark given under the earlier list may still be on
    // the service, or counted as sent to a pass of another computer that failed, or come late with
    // any poll. This pass, asked after that time, asks for every mark, and taken whole it has
    // noted them all: the doubt ends then, never by a clock alone.
    const QVector<scoring::DubteRuta> dubtesVistos = dubtesVistosProu(e);
    const bool pendents = e.notesPendents.contains(canonic) || e.primeraPassada || alFitxer.pendents || !dubtesVistos.isEmpty();
    const bool totes = incloureEnviades || pendents;
    // That fetch of every mark is this program's own doing, not the user's: it leaves the boxes the
    // scorer changed at the desk as they are, and says so.
    const bool represa = !incloureEnviades && pendents;
    // The count this pass settles: the one it read owed when it asked for every mark; the one its
    // note reached once an answer with marks has come (0: nothing to settle); and the count of
    // whichever service's debt it read owed.
    qint64 aSaldar = totes && alFitxer.propis ? alFitxer.fallits : 0;
    const qint64 aSaldarQualsevol = totes ? alFitxer.qualsevol : 0;
    // Every mark asked for is stored: the pass settles its count, unless a pass was noted since,
    // here or on another computer, which stays owed. Nothing owed, nothing is written.
    const auto saldar = [&f, &aSaldar, aSaldarQualsevol, &dubtesVistos, &servei, &canonic] {
        passarPas(PasNotes::NotesDesades);
        if (!dubtesVistos.isEmpty()) {
            try {
                scoring::acabarDubtesRutesMobils(baseDades(f), f.idCompeticio(), serveiDeNotes(servei), dubtesVistos);
            } catch (...) {
                notarDany(f);
                // Still in doubt: a later pass asks for every mark again and ends it.
            }
        }
        if (aSaldar <= 0 && aSaldarQualsevol <= 0)
            return;
        try {
            saldarPassosFallits(baseDades(f), f.idCompeticio(), canonic, aSaldar, aSaldarQualsevol);
        } catch (...) {
            notarDany(f);
            // Still owed: the next pass asks for every mark again.
        }
    };
    bool ambResposta = false, respostaDeNotes = false;
    QString text;
    {
        const PeticioEnCurs peticio;
        anotarEnCurs(f, e, canonic);
        text = GetNotas(servei, f.idCompeticio(), totes, &ambResposta, &respostaDeNotes);
    }
    if (!respostaDeNotes) {
        anotarFallida(f, e, canonic);
        avisXarxa(f, msg(ambResposta ? 1135 : 1125) + QStringLiteral("\n") + text);
    } else if (text.trimmed().isEmpty()) {
        // Every mark asked for came, and there was none left to store.
        saldar();
        passadaSencera(f, e, canonic);
    }
    // A text of marks, or one the reading tells cut short (a record without its "|").
    if (respostaDeNotes && !text.trimmed().isEmpty()) {
        CursorEspera espera;
        // Noted before the first mark is stored. A pass of another computer noted since this one
        // read the file is not settled with it: this pass's note is then left owed.
        try {
            aSaldar = anotarPasAmbNotes(baseDades(f), f.idCompeticio(), canonic, alFitxer.fallits);
        } catch (...) {
            notarDany(f);
            // Not noted (the file is busy or read-only): the marks' own writes will most likely fail
            // too, and a failed pass is noted or kept in this window's memory.
            aSaldar = 0;
        }
        passarPas(PasNotes::RespostaRebuda);
        OpcionsImportacio o;
        o.jutges = jutgesComptats();
        o.convertDeduccio = f.variables().ConvertDeduccio;
        o.notaEDeduccio = st::OpcioNotaEDeduccio != 0;
        o.notaMaximaE = st::OpcioNotaMaximaE;
        o.xarxaMobil = st::OpcioXarxaMobil;
        o.idCompeticio = f.idCompeticio();
        o.servei = serveiDeNotes(servei);
        EntornImportacio entorn;
        // The marks of 100 or more, said once for the pass, naming them.
        entorn.notesMassaGrans = [&f](const QVector<NotaMobil> &notes) {
            QStringList noms;
            for (const NotaMobil &nota : notes)
                noms << nomNota(nota.dorsal, nota.aparell, nota.funcio);
            avis(f, QMessageBox::Critical, common::comprovarNotaTitle(st::Idioma),
                 common::comprovarNotaMessage(st::Idioma) + QStringLiteral("\n\n") + msg(1215) + QLatin1Char(' ') + llistaNoms(noms));
        };
        entorn.acceptar = [&f](qint64 dorsal, int aparell) { acceptarAqui(f, dorsal, aparell, true); };
        entorn.processarEvents = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
        entorn.abansDEscriure = [](qint64, int) { passarPas(PasNotes::EscrivintNota); };
        entorn.rellotge = rellotgeLotsHook();
        // The marks stored by a scorer on any computer are in the file; the ones still pending on
        // this desk's strip are asked of the desk.
        o.conservarCorreccions = represa;
        QStringList corregides;
        if (represa) {
            entorn.corregidaAlTaulell = [&f](qint64 dorsal, int aparell, const QString &columna) {
                // The desk holds no exercise of a bib beyond its own numbers.
                return dorsal == int(dorsal) && f.desk().columnesCorregides(int(dorsal), aparell).contains(columna);
            };
            entorn.correccioConservada = [&corregides](qint64 dorsal, int aparell, const QString &columna) {
                corregides << nomNota(dorsal, aparell, columna);
            };
        }
        // A mark whose gymnast is gone (or cannot be told) is named once, and on every import the
        // user asks for.
        QStringList perdudes;
        entorn.notaPerduda = [&perdudes, incloureEnviades](const NotaMobil &nota, bool jaDita) {
            if (!jaDita || incloureEnviades)
                perdudes << nomNota(nota.dorsal, nota.aparell, nota.funcio);
        };
        // A mark that came while its bib was in doubt is named with its value, so the scorer can
        // type it where it belongs: once, and on every import the user asks for.
        QStringList enDubte;
        entorn.notaEnDubte = [&enDubte, incloureEnviades](const NotaMobil &nota, bool jaDita) {
            if (!jaDita || incloureEnviades)
                enDubte << nomNotaAmbValor(nota);
        };
        // A value the mark reader refuses is named as a mark of 100 or more is: once, and on every
        // import the user asks for.
        QStringList refusades;
        entorn.valorRefusat = [&refusades, incloureEnviades](const NotaMobil &nota, bool jaPresa) {
            if (!jaPresa || incloureEnviades)
                refusades << nomNotaAmbValor(nota);
        };
        // A mark whose gymnast has no exercise on its apparatus yet is named each time it comes.
        QStringList senseExercici;
        entorn.senseExercici = [&senseExercici](const NotaMobil &nota) {
            senseExercici << nomNota(nota.dorsal, nota.aparell, nota.funcio);
        };
        int numero = 0;
        QString descripcio;
        // The records are read once, up to the first that cannot be read; the ones after it are lost
        // to this pass.
        const LecturaNotes lectura = llegirNotes(text, entorn.processarEvents);
        QVector<ResultatNota> resultats;
        try {
            resultats = network::IMPORTARNOTESSERVICEWEB(baseDades(f), lectura, o, entorn);
        } catch (const common::NumberedError &err) {
            numero = err.number();
            descripcio = common::causaError(err);
        } catch (const std::exception &err) {
            numero = -1;
            descripcio = QString::fromLocal8Bit(err.what());
        }
        // The pass's notices, shown together.
        QStringList avisos;
        if (numero == store::jet::Damaged) {
            // Said below with the pass's notices.
            e.danyPassada = true;
            e.danyDit = true;
        }
        if (numero != 0) {
            anotarFallida(f, e, canonic);
            common::ErrorLog::write(QString(), QStringLiteral(" Evento : IMPORTARNOTESSERVICEWEB"), numero, descripcio);
            // A damaged file is told in the user's words, which lead to the repair; the log keeps
            // the engine's.
            // A failure that is not the file's (no number) is told in the user's words alone.
            avisos << msg(1110) + QStringLiteral("\n")
                          + (numero < 0 ? msg(1618)
                                        : QString::number(numero) + QStringLiteral(" - ") + (numero == store::jet::Damaged ? msg(1591) : descripcio));
        } else if (!lectura.completa) {
            // Broken off before its last record: the marks after it count as sent all the same, so
            // the pass failed; the ones before it stay stored.
            anotarFallida(f, e, canonic);
            QString trencat = lectura.trencat.trimmed().replace(QLatin1Char('\t'), QLatin1Char(' '));
            if (trencat.size() > 200)
                trencat = trencat.left(200) + QStringLiteral("...");
            avisos << msg(1135) + QStringLiteral("\n") + trencat;
        } else {
            saldar();
            passadaSencera(f, e, canonic);
        }
        if (numero == 0 && lectura.completa && !corregides.isEmpty())
            avisos << msg(1117) + QLatin1Char(' ') + llistaNoms(corregides);
        if (!perdudes.isEmpty())
            avisos << msg(1210) + QLatin1Char(' ') + llistaNoms(perdudes);
        if (!enDubte.isEmpty()) {
            const QString text = msg(1391) + QLatin1Char(' ') + llistaNoms(enDubte);
            avisos << text;
            common::ErrorLog::write(QString(), QStringLiteral(" Evento : IMPORTARNOTESSERVICEWEB"), 1391, text);
        }
        if (!senseExercici.isEmpty())
            avisos << msg(1351) + QLatin1Char(' ') + llistaNoms(senseExercici);
        if (!refusades.isEmpty()) {
            const QString text = msg(1350) + QLatin1Char(' ') + llistaNoms(refusades);
            avisos << text;
            common::ErrorLog::write(QString(), QStringLiteral(" Evento : IMPORTARNOTESSERVICEWEB"), 1350, text);
        }
        // A flood of records for an exercise, beyond what its judges ever send.
        QStringList sobreres;
        QSet<qint64> vistes;
        for (qsizetype i = 0; i < resultats.size(); ++i) {
            const NotaMobil &nota = lectura.notes.at(i);
            if (resultats.at(i) == ResultatNota::Sobrera && !vistes.contains((qint64(nota.dorsal) << 32) ^ quint32(nota.aparell))) {
                vistes.insert((qint64(nota.dorsal) << 32) ^ quint32(nota.aparell));
                sobreres << nomNota(nota.dorsal, nota.aparell, QString());
            }
        }
        if (!sobreres.isEmpty())
            avisos << msg(1217).arg(RegistresPerExercici) + QLatin1Char(' ') + llistaNoms(sobreres);
        if (!avisos.isEmpty())
            avisXarxa(f, avisos.join(QLatin1Char('\n')));
    }
    // A damaged file the pass found in its own reads and notes (nothing it could not write was
    // written) is told once, in the user's words, which lead to the repair; the polling goes on.
    if (!e.danyPassada) {
        e.danyDit = false;
    } else if (!e.danyDit) {
        e.danyDit = true;
        avis(f, QMessageBox::Warning, msg(1065), msg(1591));
    }
    reprendreMobil(f);
}

bool prendreNotesAbansDExportar(FinestraXarxa &f)
{
    if (f.variables().TipusTerminal == 3)
        return true;
    try {
        if (!scoring::rutesMobilsEnVigor(baseDades(f), f.idCompeticio()))
            return true;
    } catch (...) {
        // Routes the file cannot read cannot be noted either: the export's own note says so.
        return true;
    }
    IMPORTARNOTESSERVICEWEB(f, false);
    // What the service the list goes to owes (a debt of another is asked of that one when it is
    // polled again).
    const QString canonic = scoring::serveiCanonic(serveiDeNotes(serveiWeb()));
    if (estat(f).notesPendents.contains(canonic))
        return false;
    try {
        return !llegirPassosAnotats(baseDades(f), f.idCompeticio(), canonic).pendents;
    } catch (...) {
        return false;
    }
}

void TmMobil_Timer(FinestraXarxa &f)
{
    // A mark being typed is neither stored half typed nor interrupted: the tick after the scorer
    // leaves the box does the work.
    if (f.desk().caixaEnCurs())
        return;
    if (f.variables().TipusTerminal != 3) {
        IMPORTARNOTESSERVICEWEB(f, false);
        return;
    }
    try {
        f.desk().escriureNotes();
        const int dorsal = f.desk().numberText().toInt();
        const int aparell = f.desk().exerciseApparatus();
        store::Database &db = baseDades(f);
        int control = 0;
        bool validat = false;
        {
            // The judges' validation is read and cleared as one write, on the strip's exercise:
            // under a bib given to another participant since the strip loaded it, it is not hers.
            store::Transaction tx(db);
            if (!f.desk().dorsalDeLaTira(dorsal))
                return;
            const QList<QVariantList> fila =
                db.rows(QStringLiteral("Select Veri, Control from Rot where Num = ? and Aparell = ?;"), {dorsal, aparell});
            if (fila.isEmpty()) {
                // An exercise the order's index no longer finds while the table holds it is the
                // damaged file, not an exercise gone.
                store::confirmarSenseFiles(db, QStringLiteral("Rot"), QStringLiteral("Num = ? and Aparell = ?"), {dorsal, aparell});
                return;
            }
            control = fila.first().value(1).toInt();
            validat = fila.first().value(0).toInt() != 0;
            if (validat)
                db.execute(QStringLiteral("Update Rot set Veri = 0 where Num = ? and Aparell = ?;"), {dorsal, aparell});
            tx.commit();
        }
        estat(f).danyDit = false;
        if (validat) {
            f.desk().PasarGimnastaOrdrePas();
            f.desk().focusPrimeraD();
            return;
        }
        if (!f.desk().notesCanviades())
            return;
        if (st::OpcioXarxaMobil >= 2) {
            if (control == 0) {
                f.desk().recalcularTotals();
                return;
            }
            f.setPeticio(competition_window::PeticioTag::Usuaris);
            mostrarCompteEnrere(f);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            f.setPeticio(competition_window::PeticioTag::Cap);
            f.variables().ExerciciModificat = 1;
            f.desk().AcceptarExercici();
        } else if (control == 0) {
            // The judge at the apparatus validates: the total box waits for it.
            f.desk().recalcularTotals();
            f.desk().focusTotalInici();
        }
    } catch (const store::StoreError &err) {
        // Nothing was written (each write is whole or not at all), and the next tick tries again.
        // A damaged file (an index that lost her key or her exercise since the file was opened) is
        // told in the user's words, which lead to the repair: once, not on every tick.
        if (err.number() == store::jet::Damaged && !estat(f).danyDit) {
            estat(f).danyDit = true;
            avis(f, QMessageBox::Warning, msg(849).mid(1), msg(1591));
        }
    } catch (...) {
    }
}

void TmFun_Timer(FinestraXarxa &f)
{
    if (st::SeguentTrobat != 1 || f.variables().TipusTerminal != 3 || st::JutgesComptats != 1)
        return;
    f.tmFun().setEnabled(false);
    try {
        const int dorsal = f.desk().numberText().toInt();
        const int aparell = f.desk().exerciseApparatus();
        const QVariant control = baseDades(f).scalar(
            QStringLiteral("Select Control from Rot where Num = ? and Aparell = ?;"), {dorsal, aparell});
        if (f.variables().ModeJurat == 2) {
            // The exercise was accepted on another computer: this terminal follows it.
            if (control.toInt() == 1 && aparell >= 1 && aparell <= 6) {
                f.desk().escriureNotes();
                // The strip reads the row again, with the marks and total given elsewhere.
                f.desk().setNumberText(QString::number(dorsal));
                f.variables().ColumnaAparellDemanada = aparell + 5;
                f.desk().BtNum_Click();
                store::Database &db = baseDades(f);
                const QString nota = db.scalar(QStringLiteral("Select TOTAL from Rot where Num = ? and Aparell = ?;"),
                                               {dorsal, aparell})
                                         .toString();
                const QString llista = db.scalar(QStringLiteral("Select [") + common::apparatusColumn(aparell) +
                                                     QStringLiteral("] from gim where Dorsal = ?;"),
                                                 {dorsal})
                                           .toString();
                if (!llista.isEmpty() && llista == nota) {
                    // Already followed.
                } else if (!llista.isEmpty()) {
                    f.desk().ActualitzarNotaLlistat();
                    f.desk().TbAparells_ButtonClick(aparell + 1);
                } else {
                    f.desk().ActualitzarNotaLlistat();
                    f.variables().EstatPas = 1;
                    f.desk().PasarGimnastaOrdrePas();
                    f.desk().CONTROLROTACIO();
                }
            }
        } else if (f.variables().ModeJurat == 1) {
            f.desk().escriureNotes();
            if (control.toInt() == 0)
                f.desk().recalcularTotals();
        }
    } catch (...) {
    }
    f.tmFun().setEnabled(true);
}

void TbXarxa_ButtonClick(FinestraXarxa &f, const QString &key)
{
    QApplication::restoreOverrideCursor();
    if (key == QLatin1String("PC")) {
        clicPC(f);
    } else if (key == QLatin1String("SW")) {
        clicSW(f);
    } else if (key == QLatin1String("Op")) {
        f.mostrarOpcionsXarxa();
    } else if (key == QLatin1String("Us")) {
        anotarAquestOrdinador();
        f.setPeticio(competition_window::PeticioTag::Usuaris);
        mostrarUsuaris(f);
    } else if (key == QLatin1String("Key") || key == QLatin1String("Exp") || key == QLatin1String("Des")) {
        if (premut(f, key.toLatin1().constData()))
            obrirPanelPas(f, key);
        else
            amagarPanelPas(f);
    } else if (key == QLatin1String("Imp")) {
        clicImp(f);
    } else if (key == QLatin1String("Kil")) {
        clicKil(f);
    }
}

void TbSWResult_ButtonClick(FinestraXarxa &f)
{
    const QString caption = f.textPnSelec();
    ResumPujada r;
    {
        CursorEspera espera;
        const PeticioEnCurs peticio;
        if (competition_window::hooks().CalcularClassificacioIndividual)
            competition_window::hooks().CalcularClassificacioIndividual();
        try {
            const OpcionsResultats o = serveiResultats();
            r = pujarResultats(
                baseDades(f), o, [&o](const QUrl &url) { return PostResultats(url, o.limits, st::Idioma); },
                [&f](int percent) { f.setProgresPnSelec(percent, true); });
        } catch (const store::StoreError &err) {
            // A competition that cannot be read stops the upload: said with its cause.
            r = ResumPujada();
            r.error = true;
            r.textError = QString::number(err.number()) + QStringLiteral(" - ") + common::causaError(err);
        } catch (const std::exception &err) {
            // Told in the user's words; the failure's own (English) goes to the log.
            qWarning().noquote() << "results upload stopped:" << err.what();
            r = ResumPujada();
            r.error = true;
            r.textError = msg(1618);
        }
        f.setProgresPnSelec(0, false);
        f.setTextPnSelec(caption);
    }
    if (r.senseXifrar)
        avis(f, QMessageBox::Warning, QStringLiteral("Torvel RG"), msg(1109));
    else if (r.error)
        avis(f, QMessageBox::NoIcon, QStringLiteral("Torvel RG"), textErrorPujada(r, st::Idioma));
    else if (r.resum)
        avis(f, QMessageBox::NoIcon, QStringLiteral("Torvel RG"), textResumPujada(r));
}

void ENVIARDADESCOMPETICIOCLONADA(FinestraXarxa &f, int dorsal, int aparell)
{
    const QString clon = competition_window::fitxerClonExistent(st::NomBaseDades);
    if (clon.isEmpty())
        return;
    // A failing copy never stops the acceptance: nothing is shown or logged.
    try {
        network::ENVIARDADESCOMPETICIOCLONADA(baseDades(f), clon, dorsal, aparell, NomsClon::perIdioma(st::Idioma));
    } catch (...) {
    }
}

QString textRosterInservible(const QString &competicio)
{
    return common::Missatge(1393).arg(QDir::toNativeSeparators(fitxerUsuaris(competicio)));
}

namespace {
bool s_rosterReiniciat = false;
}

bool rosterReiniciat(bool oblidar)
{
    const bool r = s_rosterReiniciat;
    if (oblidar)
        s_rosterReiniciat = false;
    return r;
}

void anotarAquestOrdinador()
{
    if (st::NomBaseDades.isEmpty())
        return;
    const OrdinadorAlRoster jo = aquestOrdinador();
    // The roster moves its time on by the time this process's monotonic clock saw pass; this
    // computer's clock only starts a roster afresh.
    RellotgesPresencia rellotges;
    rellotges.paret = rellotgeParet();
    rellotges.monotonic = rellotgeMobil();
    rellotges.proces = aquestProces();
    if (anotarPresencia(st::NomBaseDades, jo.nom, jo.login, rellotges))
        s_rosterReiniciat = true;
}

void instalarHooks(competition_window::Hooks &h)
{
    // A tick while a request waits does nothing: the timers go on after it.
    h.Timer3_Timer = [] {
        if (PeticioEnCurs::activa())
            return;
        if (FinestraXarxa *f = competition_window::finestraXarxa()) {
            anotarAquestOrdinador();
            f->timer3().setEnabled(false);
            ACTUALITZARMATRIU(*f);
            f->timer3().setEnabled(true);
        }
    };
    h.TmMobil_Timer = [] {
        if (PeticioEnCurs::activa())
            return;
        anotarAquestOrdinador();
        if (FinestraXarxa *f = competition_window::finestraXarxa())
            TmMobil_Timer(*f);
    };
    h.TmFun_Timer = [] {
        if (PeticioEnCurs::activa())
            return;
        anotarAquestOrdinador();
        if (FinestraXarxa *f = competition_window::finestraXarxa())
            TmFun_Timer(*f);
    };
    h.CREARMATRIUACTUALITZAR = [] {
        anotarAquestOrdinador();
        if (FinestraXarxa *f = competition_window::finestraXarxa())
            CREARMATRIUACTUALITZAR(*f);
    };
    // The activation goes on, so the window shows itself whole; the registration follows at once,
    // with its wait on the window. A failed one leaves the web server off, as the activation would.
    h.OBRIRBBDDSERVIDORWEB = [] {
        FinestraXarxa *f = competition_window::finestraXarxa();
        if (!f)
            return;
        f->serveiWebFallit() = false;
        QTimer::singleShot(0, f->finestra(), [finestra = QPointer<QMainWindow>(f->finestra())] {
            FinestraXarxa *f = competition_window::finestraXarxa();
            if (!f || f->finestra() != finestra)
                return;
            OBRIRBBDDSERVIDORWEB(*f);
            if (!f->serveiWebFallit())
                return;
            f->setBotoXarxa(QStringLiteral("SW"), false, 2, QStringLiteral(" : Off"));
            f->tmMobil().setInterval(0);
            habilitarWeb(*f, false);
            f->serveiWebFallit() = false;
        });
    };
    h.TbXarxa_ButtonClick = [](const QString &key) {
        if (FinestraXarxa *f = competition_window::finestraXarxa())
            TbXarxa_ButtonClick(*f, key);
    };
    h.TbSWResult_ButtonClick = [] {
        if (FinestraXarxa *f = competition_window::finestraXarxa())
            TbSWResult_ButtonClick(*f);
    };
    h.ENVIARDADESCOMPETICIOCLONADA = [](int dorsal, int aparell) {
        if (FinestraXarxa *f = competition_window::finestraXarxa())
            ENVIARDADESCOMPETICIOCLONADA(*f, dorsal, aparell);
    };
}

}  // namespace network::ui
