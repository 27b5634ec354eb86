// Opening competition and query files from the main window: the open dialog, the checks, the
// repair of a damaged file and the loading of the chosen file.
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "common/causaerror.h"
#include "common/databasefile.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/espera.h"
#include "common/state.h"
#include "shell/ui/avisos.h"
#include "shell/ui/fitxerobert.h"
#include "shell/ui/hooks.h"
#include "shell/ui/mdiform1.h"

#include "common/ui/desamentfallit.h"
#include "shell/ui/treball.h"
#include "shell/repair.h"
#include "store/database.h"
#include "store/clauparticipants.h"
#include "store/textosnets.h"
#include "store/upgrade.h"
#include "shell/ui/text.h"

namespace shell {

namespace st = common::state;

namespace {

void runFiles(const std::function<void()> &service)
{
    if (!service)
        return;
    try {
        service();
    } catch (const std::exception &) {
    }
}

// What stopped a repair, in the user's language when the engine's number of it is known (the
// engine's text goes to the log); else the repair's own text, which names the table or column.
QString causaReparacio(const ResultatReparacio &r)
{
    if (r.codiError || r.refusError) {
        qWarning().noquote() << "repair stopped:" << r.error;
        QString t = r.codiError ? text(r.codiError) : QString();
        for (const QString &a : r.argumentsError)
            t = t.arg(a);
        try {
            if (r.refusError)
                std::rethrow_exception(r.refusError);
        } catch (const store::VersioPosterior &e) {
            return textVersioPosterior(e.path(), e.versio(), e.versioPrograma(), e.columnes());
        } catch (const std::exception &e) {
            t += QLatin1Char('\n') + store::causaRefus(e, st::Idioma);
        }
        return t;
    }
    if (!r.numeroError)
        return r.error;
    qWarning().noquote() << "repair stopped:" << r.numeroError << r.error;
    return common::causaErrorBaseDades(r.numeroError, r.objecteError, r.error, st::Idioma);
}

bool databaseError(int n)
{
    return n >= 2420 && n <= 3623;
}

// Errors of a file that another computer holds or that may not be opened here: a repair (which
// renames the file) must never be tried on them.
bool accessError(int n)
{
    return n == store::jet::Locked || n == store::jet::CouldNotUpdateLocked || n == store::jet::CannotOpen
           || n == store::jet::ReadOnly;
}

// The repaired file at path is a query file (read once, after the repair made it whole).
bool esFitxerConsulta(const QString &path)
{
    try {
        store::Database db = store::Database::openReadOnly(path);
        return store::esConsulta(db);
    } catch (const store::StoreError &) {
        return false;
    }
}

// A file at the journal's name of the file at path that the engine did not write (alie), which
// keeps it from being opened: in the user's language. One that cannot be told whose it is may be
// the file's own, the one undo of a write stopped halfway, and is not called another's.
QString textDiariAlie(const QString &path, const QString &alie)
{
    return text(common::journalOfUntoldDatabase(alie) ? 1513 : 1512)
        .arg(QFileInfo(path).fileName().toUpper(), QDir::toNativeSeparators(alie));
}

// The file at the journal's or log's name of the file at path that keeps it from being read, for
// an open stopped by e: one the open's own look refuses, or one that look let through and the
// store's file layer refused as the engine was about to play it back or take it in (the error
// names it). "" when e is about neither.
QString companionRefusat(const QString &path, const store::StoreError &e)
{
    if (e.number() != store::jet::CannotOpen)
        return {};
    if (const QString alie = store::diariAlie(path); !alie.isEmpty())
        return alie;
    if (e.objecte().isEmpty())
        return {};
    const QString nom = QFileInfo(e.objecte()).absoluteFilePath();
    for (const QString &c : common::databaseCompanions(path))
        if (QFileInfo(c).absoluteFilePath() == nom)
            return e.objecte();
    return {};
}

}  // namespace

MDIForm1::ResultatObrir MDIForm1::OBRIRCOMPETICIO(CallerObrir caller,
                                                  const std::function<void(const FitxerTriat &)> &chosen)
{
    int title = 53;
    if (caller == CallerObrir::AssistentCopia)
        title = 51;
    else if (caller == CallerObrir::Inscripcio)
        title = 52;
    const QString filter = common::filtreFitxers(QStringLiteral("Torvel"), QStringLiteral("*.mdb"));
    const QString path = common::Dialogs::openFile(this, text(title), CarpetaCDDesar, filter);
    if (!path.isEmpty())
        CarpetaCDDesar = QFileInfo(path).absolutePath();
    return obrirCami(path, caller, chosen);
}

MDIForm1::ResultatObrir MDIForm1::obrirCami(const QString &chosenPath, CallerObrir caller,
                                            const std::function<void(const FitxerTriat &)> &chosen)
{
    const QString title = text(50);
    const QString path = chosenPath.isEmpty() ? QString() : QFileInfo(chosenPath).absoluteFilePath();
    // 1. The program's own databases are never opened as a competition.
    if (!path.isEmpty() && esNomReservat(path)) {
        missatgeError(title, QFileInfo(path).fileName().toUpper() + QStringLiteral(" : ") + text(29));
        return ResultatObrir::Res;
    }
    // 2. The open file chosen again by the open command.
    if (caller == CallerObrir::OrdreObrir && path == st::NomBaseDades)
        return ResultatObrir::Res;
    // 3. Cancelled.
    if (path.isEmpty()) {
        if (st::NomBaseDades.isEmpty())
            missatgeError(title, text(62).toUpper());
        return ResultatObrir::Res;
    }
    // 4. No such file.
    if (!QFileInfo(path).isFile()) {
        missatgeError(title, text(61).toUpper());
        return ResultatObrir::Res;
    }
    // 5. The file's Dades row, with the repair offered for a damaged file.
    bool notFound = false;
    const std::optional<DadesFitxer> d = llegirAmbErrors(path, caller, &notFound);
    if (!d)
        return ResultatObrir::Res;
    // 6. Kind of file.
    if (const int refused = codiModelRebutjat(d->model, caller)) {
        missatgeError(title, text(58).toUpper() + QLatin1Char(' ') + text(refused).toUpper() + QLatin1Char('.'));
        return ResultatObrir::Res;
    }
    // 6b. A file of a newer version of the program is never written: it is not taken at all.
    if (d->posterior()) {
        missatgeError(title, textVersioPosterior(path, d->versio, d->versioPrograma, d->columnesDesconegudes));
        return ResultatObrir::Res;
    }
    FitxerTriat f;
    f.path = path;
    f.nomMajuscules = QFileInfo(path).fileName().toUpper();
    f.qualificacioDisponible = d->qualificacioDisponible;
    f.qualificacio = d->qualificacioDisponible && d->qualificacio;
    f.esFitxerObert = path == st::NomBaseDades;
    // 7. The wizard only takes the file.
    if (caller == CallerObrir::AssistentCopia) {
        if (chosen)
            chosen(f);
        return ResultatObrir::Triat;
    }
    // 8. The inscription window takes the file and may make it the open file.
    if (caller == CallerObrir::Inscripcio) {
        if (chosen)
            chosen(f);
        if (f.esFitxerObert)
            return ResultatObrir::Triat;
        const auto answer = common::Dialogs::message(this, QMessageBox::Question, text(60), text(59),
                                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return ResultatObrir::Triat;
    }
    if (!carregarFitxer(*d))
        return ResultatObrir::Res;
    return ResultatObrir::Obert;
}

MDIForm1::ResultatObrir MDIForm1::obrirFitxerRecent(int k)
{
    if (k < 0 || k >= m_recents.count())
        return ResultatObrir::Res;
    const QString path = m_recents.path(k);
    if (path == st::NomBaseDades)
        return ResultatObrir::Res;
    // The same checks as the open command; a file that is gone leaves the list.
    if (esNomReservat(path)) {
        missatgeError(text(50), QFileInfo(path).fileName().toUpper() + QStringLiteral(" : ") + text(29));
        return ResultatObrir::Res;
    }
    bool notFound = !QFileInfo(path).isFile();
    std::optional<DadesFitxer> d;
    if (notFound)
        missatgeNoTrobat(path);
    else
        d = llegirAmbErrors(path, CallerObrir::FitxerRecent, &notFound);
    if (notFound) {
        m_recents.update([&](RecentFiles &r) { r.remove(r.indexOf(path)); });
        actualitzarMenuRecents();
        return ResultatObrir::Res;
    }
    if (!d)
        return ResultatObrir::Res;
    if (const int refused = codiModelRebutjat(d->model, CallerObrir::FitxerRecent)) {
        missatgeError(text(50), text(58).toUpper() + QLatin1Char(' ') + text(refused).toUpper() + QLatin1Char('.'));
        return ResultatObrir::Res;
    }
    if (d->posterior()) {
        missatgeError(text(50), textVersioPosterior(path, d->versio, d->versioPrograma, d->columnesDesconegudes));
        return ResultatObrir::Res;
    }
    if (!carregarFitxer(*d))
        return ResultatObrir::Res;
    return ResultatObrir::Obert;
}

void MDIForm1::avisarRecuperacio(const RecuperacioReparacio &r)
{
    if (r.avisar())
        common::Dialogs::message(this, QMessageBox::Warning, QStringLiteral("Control Competición"), textRecuperacioReparacio(r),
                                 QMessageBox::Ok, QMessageBox::Ok);
}

void MDIForm1::missatgeNoTrobat(const QString &path)
{
    missatgeError(text(46), text(44) + QStringLiteral("\n\n") + text(31) + QLatin1Char(' ') + path.toUpper() + text(45));
}

std::optional<DadesFitxer> MDIForm1::llegirAmbErrors(const QString &path, CallerObrir caller, bool *noTrobat)
{
    const QString title = text(50);
    // A repair of this file that a stopped run left under way is finished first (or what it left
    // is told).
    avisarRecuperacio(recuperarReparacio(path));
    for (;;) {
        // What the program itself found wrong with the file, in the user's language ("" when the
        // engine found it).
        QString danyPropi;
        try {
            try {
                // The whole check of a large file takes a moment.
                const common::CursorEspera espera;
                // Dades reading another table's tree of one row wider than it, while its own is
                // under that table's row, is a file the engine's check finds nothing wrong with:
                // the repair gives Dades its tree back (asked before the open writes anything).
                if (dadesMesAmplaQueLaTaula(path) && dadesEnUnAltreArbre(path))
                    throw store::jetError(store::jet::Damaged, path);
                return llegirDades(path);
            } catch (const store::FitxerInstallacioDanyat &e) {
                // The template every file is checked against is damaged in the install: the file
                // is not to blame, and no repair of it would help.
                missatgeError(title, textFitxerInstallacioDanyat(e, path, true));
                return std::nullopt;
            } catch (const store::FitxerDanyat &e) {
                // No repair gives a file its version, its missing columns or its one row back; but
                // a Dades that reads another tree than its own, while its own one row is under
                // another table's schema row, gets it back from the repair: the file is offered one.
                if (e.causa() != store::FitxerDanyat::Causa::Files || e.taula() != QLatin1String("Dades") || !dadesEnUnAltreArbre(path)) {
                    missatgeError(title, textFitxerDanyat(e));
                    return std::nullopt;
                }
                danyPropi = textFitxerDanyat(e);
                throw store::errorTextUsuari(store::jet::Damaged, danyPropi);
            }
        } catch (const store::StoreError &e) {
            const int n = e.number();
            if (n == store::jet::FileNotFound || n == store::jet::InvalidPath) {
                if (caller == CallerObrir::FitxerRecent) {
                    *noTrobat = true;
                    missatgeNoTrobat(path);
                } else {
                    missatgeError(title, text(61).toUpper());
                }
                return std::nullopt;
            }
            // A file at the competition's journal name that the open would remove is told in the
            // user's language (the engine's text goes to the log); a journal that cannot be told
            // whose it is may be the competition's own, the one undo of a write stopped halfway,
            // and is not called another's.
            if (n == store::jet::CannotOpen) {
                if (const QString alie = companionRefusat(path, e); !alie.isEmpty()) {
                    qWarning().noquote() << "open of" << path << "failed:" << n << e.description();
                    missatgeError(title, textDiariAlie(path, alie));
                    return std::nullopt;
                }
            }
            // Not a file of this program: a database of another engine, a file of another kind,
            // or one without the Dades row. One whose Dades lost its schema row while its pages
            // still hold rows is offered the repair.
            const bool senseDades = n == store::jet::MissingTable && dadesPerRefer(path);
            if ((n == store::jet::MissingTable && !senseDades) || n == store::jet::MissingItem || n == store::jet::NoCurrentRecord
                || !reparable(path)) {
                missatgeError(title, text(42).toUpper());
                return std::nullopt;
            }
            if (accessError(n) || !databaseError(n)) {
                missatgeError(title, QString::number(n) + QStringLiteral(": ") + common::causaError(e));
                return std::nullopt;
            }
            // The engine's own text is English whatever the user's language, and names nothing the
            // user can act on: it goes to the log, and the question is asked in the user's language
            // alone (after what the program found wrong, when it found it).
            qWarning().noquote() << "open of" << path << "failed:" << n << e.description();
            // A query file is asked about as the query it is (read as the repair reads it: one whose
            // kind cannot be read is asked about as a competition).
            const QString pregunta = text(esConsultaDanyada(path) ? 1519 : 1094);
            const QString question = danyPropi.isEmpty() ? pregunta : danyPropi + QStringLiteral("\t\n") + pregunta;
            const auto answer = common::Dialogs::message(this, QMessageBox::Critical, QStringLiteral("Control Competición"),
                                                         question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
            if (answer != QMessageBox::Ok)
                return std::nullopt;
            // The repair of a large file runs for seconds: the user sees it working.
            const ResultatReparacio preparada = [&] {
                Treball treball(this, text(1386).arg(path));
                return prepararReparacio(path, connexioCompeticio(), [&](const char *) { treball.pas(); });
            }();
            // Repaired or replaced elsewhere since it was read: it is read again as it is now.
            if (preparada.sa) {
                common::Dialogs::message(this, QMessageBox::Information, QStringLiteral("Control Competición"),
                                         text(1299).arg(path), QMessageBox::Ok, QMessageBox::Ok);
                continue;
            }
            // A template the repair reads found damaged in the install: told as the open tells its
            // own, the file not blamed.
            if (!preparada.ok && !preparada.installacioDanyada.isEmpty()) {
                missatgeError(title, textFitxerInstallacioDanyat(store::FitxerInstallacioDanyat(preparada.installacioDanyada, QString()),
                                                                 path, true));
                return std::nullopt;
            }
            // A file put at its journal's name while the question was up keeps it from being
            // held: told as the open tells it (the engine's text goes to the log).
            if (!preparada.ok && !preparada.diariAlie.isEmpty()) {
                qWarning().noquote() << "repair of" << path << "failed:" << preparada.error;
                missatgeError(title, textDiariAlie(path, preparada.diariAlie));
                return std::nullopt;
            }
            if (!preparada.ok) {
                // A repaired copy that could not be written beside the file is told by its cause; a
                // file no longer at the name (taken away while the question was up) as such. (Any
                // other failure is told by its cause in the user's language, or, when the engine gave
                // it no number, by the repair's own text: it names the table or column that stopped
                // it.)
                const QString carpeta = QFileInfo(path).absolutePath();
                const QString why = preparada.errorCopia
                                        ? text(1399).arg(carpeta, common::textFallidaEscriptura(
                                                                      common::writeFailureIn(carpeta, preparada.errorCopia)))
                                        : !QFileInfo(path).isFile() ? text(61)
                                                                    : causaReparacio(preparada);
                missatgeError(QStringLiteral("Control Competición"),
                              preparada.enUs ? text(1286).arg(path) : text(44) + QStringLiteral("\n\n") + why);
                return std::nullopt;
            }
            // What the copy could not recover is told before it replaces anything.
            if (!preparada.ambPerdues().isEmpty()) {
                const auto take = common::Dialogs::message(this, QMessageBox::Warning, QStringLiteral("Control Competición"),
                                                           textPerduesReparacio(preparada, preparada.copiaSeguretat),
                                                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
                if (take != QMessageBox::Ok) {
                    const QString conservada = descartarReparacio(preparada);
                    if (!conservada.isEmpty())
                        common::Dialogs::message(this, QMessageBox::Information, QStringLiteral("Control Competición"),
                                                 text(1297).arg(conservada), QMessageBox::Ok, QMessageBox::Ok);
                    return std::nullopt;
                }
            }
            const ResultatReparacio r = [&] {
                Treball treball(this, text(1386).arg(path));
                return completarReparacio(path, preparada, [&](const char *) { treball.pas(); });
            }();
            if (!r.ok) {
                QString why = text(44) + QStringLiteral("\n\n") + causaReparacio(r);
                const QString carpeta = QFileInfo(path).absolutePath();
                const common::ReplaceFailure causa =
                    r.errorCopiaSeguretat ? common::writeFailureIn(carpeta, r.errorCopiaSeguretat) : common::ReplaceFailure::None;
                if (r.discPle || causa == common::ReplaceFailure::DiskFull)
                    why = text(44) + QStringLiteral("\n\n") + text(1388).arg(carpeta);
                else if (causa != common::ReplaceFailure::None)
                    why = text(44) + QStringLiteral("\n\n") + text(1398).arg(carpeta, common::textFallidaEscriptura(causa));
                else if (r.errorSubstitucio)
                    why = text(44) + QStringLiteral("\n\n")
                          + text(1481).arg(path, common::textFallidaEscriptura(common::writeFailureIn(carpeta, r.errorSubstitucio)));
                if (r.canviat) {
                    why = text(1287).arg(path);
                    if (!r.copiaSeguretat.isEmpty())
                        why += QStringLiteral("\n\n") + text(1283).arg(r.copiaSeguretat);
                }
                if (!r.copiaConservada.isEmpty())
                    why += QStringLiteral("\n\n") + text(1297).arg(r.copiaConservada);
                missatgeError(QStringLiteral("Control Competición"), why);
                return std::nullopt;
            }
            // A query file is not a competition: what was repaired is told as what it is.
            common::Dialogs::message(this, QMessageBox::Information, QStringLiteral("Control Competición"),
                                     text(esFitxerConsulta(path) ? 1510 : 1280).arg(path, r.copiaSeguretat), QMessageBox::Ok,
                                     QMessageBox::Ok);
            // The repaired file is read again from the start.
        } catch (const std::exception &) {
            missatgeError(title, text(42).toUpper());
            return std::nullopt;
        }
    }
}

namespace {

// What an open that failed bringing the file to this version did to it: a file of an earlier
// version was left as it was (the ladder is one transaction); one of this version is brought to its
// form in steps each written on its own, so the steps before the failure stay written.
QString textFallidaObertura(const DadesFitxer &d, int numero, const QString &descripcio)
{
    if (d.versio < d.versioPrograma)
        return textActualitzacioFallida(d.path, numero, descripcio);
    return text(1494).arg(QFileInfo(d.path).fileName().toUpper()) + QStringLiteral("\n\n")
           + (numero ? QString::number(numero) + QStringLiteral(": ") : QString()) + descripcio;
}

}  // namespace

bool MDIForm1::actualitzarFitxer(const DadesFitxer &d, store::Database *db, bool comprovat, bool llarg)
{
    try {
        // The participants' keys are checked at every open; what had to be mended is told. The
        // engine's whole check of the file was made as it was read (llegirDades). A pass that
        // writes for a while (a version brought up to date, stored texts cleaned) is shown working.
        store::InformeClaus claus;
        QVector<store::IndexUnicRefusat> refusats;
        {
            const common::CursorEspera espera;
            std::optional<Treball> treball;
            if (llarg)
                treball.emplace(this, text(1387).arg(d.path));
            // On the connection the file was checked on (comprovat); a file put at the name since
            // is checked whole here.
            std::optional<store::Database> propia;
            if (!db) {
                propia.emplace(store::Database::open(d.path, connexioCompeticio()));
                db = &*propia;
                comprovat = false;
            }
            if (d.consulta)
                store::ActualitzarVersioConsulta(*db, comprovat);
            else
                store::ActualitzarVersioCompeticio(*db, st::IdentificadorInstallacio, &claus, comprovat, &refusats);
        }
        if (claus.danyat())
            common::Dialogs::message(this, QMessageBox::Warning, text(50), text(1290).arg(claus.clausNoves), QMessageBox::Ok);
        // A unique index of the program's that rows sharing its values keep out: until they differ
        // a value written twice is not refused, so the user is told which, at every open.
        if (!refusats.isEmpty())
            common::Dialogs::message(this, QMessageBox::Warning, text(50), textIndexosRefusats(refusats), QMessageBox::Ok);
        return true;
    } catch (const store::VersioPosterior &e) {
        missatgeError(text(50), textVersioPosterior(d.path, e.versio(), e.versioPrograma(), e.columnes()));
    } catch (const store::FitxerDanyat &e) {
        missatgeError(text(50), textFitxerDanyat(e));
    } catch (const store::StoreError &e) {
        // A file put at the name since it was read (while a question was up) that the check finds
        // damaged, or beside which a file at its journal's name now lies, is told in the user's
        // language, before anything was written (the engine's text goes to the log).
        if (e.number() == store::jet::Damaged || e.number() == store::jet::CannotOpen) {
            const QString alie = companionRefusat(d.path, e);
            if (e.number() == store::jet::Damaged || !alie.isEmpty()) {
                qWarning().noquote() << "open of" << d.path << "failed:" << e.number() << e.description();
                missatgeError(text(50), alie.isEmpty() ? text(1520).arg(QFileInfo(d.path).fileName().toUpper()) : textDiariAlie(d.path, alie));
                return false;
            }
        }
        // A disk that takes no more is told as the program tells it, naming the folder whose disk
        // it is (the engine's text says neither). The engine writes where a link at the name
        // leads: that folder is the one named. A file of an earlier version was left as it was
        // (the ladder is one transaction); one of this version is brought to its form in steps
        // each written on its own, an earlier one perhaps already: it was left whole, and opens
        // once there is room.
        const QString real = QFileInfo(d.path).canonicalFilePath();
        const QString carpeta = QFileInfo(real.isEmpty() ? d.path : real).absolutePath();
        const bool escriptura = e.number() == store::jet::DiskFull || e.number() == store::jet::DiskError;
        if (escriptura && store::writeFailureOf(e, carpeta) == common::ReplaceFailure::DiskFull) {
            if (d.versio >= d.versioPrograma)
                missatgeError(text(50), text(1461).arg(QFileInfo(d.path).fileName().toUpper(), carpeta));
            else
                missatgeError(text(50), textActualitzacioFallida(d.path, 0, text(1434).arg(carpeta)));
        } else
            missatgeError(text(50), textFallidaObertura(d, e.number(), common::causaError(e)));
    } catch (const std::exception &e) {
        // Not the file's (no number tells it): told in the user's words, its own (English) to the log.
        qWarning().noquote() << "open of" << d.path << "failed:" << e.what();
        missatgeError(text(50), textFallidaObertura(d, 0, text(1618)));
    }
    return false;
}

bool MDIForm1::carregarFitxer(const DadesFitxer &d)
{
    // A file this computer may not write (read-only, or locked by another program) opens for
    // viewing and printing only; it is said once, here.
    bool nomesLectura = false;
    bool llarg = false;
    // A file put beside it at its journal's name since it was read (while a question was up) would
    // be taken by the engine, at the connection's next read, for a journal to play back and be
    // removed: the file is not opened while it is there, and the user is told which to move away.
    if (const QString alie = store::diariAlie(d.path); !alie.isEmpty()) {
        qWarning().noquote() << "open of" << d.path << "refused: beside it lies" << alie;
        missatgeError(text(50), textDiariAlie(d.path, alie));
        return false;
    }
    // The connection the file was read and checked on serves the whole open while the file at the
    // name is still the one it checked (another put there meanwhile is checked again by the
    // upgrade, on a connection of its own).
    store::Database *db = d.connexio && d.connexio->fitxerAlNom() ? d.connexio.get() : nullptr;
    const bool comprovat = db != nullptr;
    std::optional<store::Database> propia;
    try {
        if (!db) {
            propia.emplace(store::Database::open(d.path, connexioCompeticio()));
            db = &*propia;
        }
        nomesLectura = !db->escripturaPermesa();
        llarg = !nomesLectura && (d.versio < d.versioPrograma || (!d.consulta && store::textosPerNetejar(*db)));
    } catch (const std::exception &) {
    }
    // The file is brought up to this version first; when that fails it is not opened (left whole:
    // as it was, or with the steps written before the failure). A read-only file of this version
    // has nothing to bring up.
    if (!(nomesLectura && d.versio >= d.versioPrograma) && !actualitzarFitxer(d, db, comprovat, llarg))
        return false;
    if (nomesLectura) {
        common::Dialogs::message(this, QMessageBox::Warning, text(50), text(1096), QMessageBox::Ok);
        // Keys it cannot mend are said too: it is only for viewing.
        if (!d.consulta) {
            bool sanes = true;
            QVector<store::IndexUnicRefusat> refusats;
            try {
                // Looked at only: nothing is written.
                std::optional<store::Database> lectura;
                if (!db)
                    lectura.emplace(store::Database::openReadOnly(d.path));
                sanes = store::garantirClausParticipants(db ? *db : *lectura, nullptr, false);
                refusats = store::indexosUnicsRefusats(db ? *db : *lectura, false);
            } catch (const std::exception &) {
                // Unread, they are not told: the file's reads fail with their own word.
            }
            if (!sanes)
                common::Dialogs::message(this, QMessageBox::Warning, text(50), text(1292), QMessageBox::Ok);
            if (!refusats.isEmpty())
                common::Dialogs::message(this, QMessageBox::Warning, text(50), textIndexosRefusats(refusats), QMessageBox::Ok);
        }
    }
    // Every check has passed: from here on the chosen file is the open file.
    aplicarDades(d);
    st::NomesLectura = nomesLectura;
    if (!d.consulta)
        runFiles(hooks().comptarJutges);
    runFiles(hooks().llegirAparellsConjunts);
    runFiles(hooks().tipusCompeticio);
    ActualitzarRecents();
    RefrescarLlistats = 1;
    ControlRegistresBtnMnuInsert();
    RankingWindows &rw = rankingWindows();
    const int modificacio = rw.modificacioNoEquip();
    if (modificacio == 1 || modificacio == 2)
        rw.loadOpcions();
    if (!d.consulta && !nomesLectura)
        TraduirGrupsCompeticio();
    activateWindow();
    return true;
}

}  // namespace shell
