#include "wiring.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QTableView>
#include <QHash>
#include <functional>

#include "competition_window/ui/form2.h"
#include "competition_window/hooks.h"
#include "registry/ui/cateauto.h"
#include "registry/ui/catconju.h"
#include "registry/ui/catesubs.h"
#include "registry/ui/fitxes.h"
#include "registry/ui/form29.h"
#include "registry/ui/catconju.h"
#include "registry/ui/form7.h"
#include "registry/llistatmodel.h"
#include "registry/ui/hooks.h"
#include "registry/ui/territorial.h"
#include "common/hookcheck.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "display/exercici.h"
#include "format_language/canvi.h"
#include "shell/startup.h"
#include "common/paths.h"
#include "display/ui/hooks.h"
#include "display/ui/monitors.h"
#include "display/ui/panel.h"
#include "display/ui/tabpanel.h"
#include "display/ui/panelrecurs.h"
#include "display_editor/ui/hooks.h"
#include "display_editor/ui/restringpanel.h"
#include "store/storeerror.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "participants/dades.h"
#include "scoring/identitat.h"
#include "participants/ui/dades.h"
#include "participants/ui/inscripcio.h"
#include "registry/ui/equipsclub.h"
#include "participants/ui/jutges.h"
#include "participants/ui/llistes.h"
#include "passage_order/ui/automatic.h"
#include "passage_order/ui/form21.h"
#include "passage_order/ui/form25.h"
#include "passage_order/ui/hooks.h"
#include "passage_order/ui/horari.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "printing/ui/form19.h"
#include "printing/ui/printeroutput.h"
#include "format_designer/ui/sessio.h"
#include "queries/ui/consulta.h"
#include "queries/ui/hooks.h"
#include "ranking/ui/concurso.h"
#include "ranking/ui/form9.h"
#include "ranking/ui/verirest.h"
#include "competition_window/ui/panels.h"
#include "network/notesmobil.h"
#include "network/ui/xarxa.h"
#include "ranking_windows/ui/finestraranquing.h"
#include "ranking_windows/ui/finestres.h"
#include "ranking_windows/ui/opcionsclassificacio.h"
#include "competition_window/profile.h"
#include "ranking_windows/ui/tabclassificacio.h"
#include "scoring/ui/estat.h"
#include "scoring/jutges.h"
#include "shell/ui/form23.h"
#include "shell/ui/form5.h"
#include "shell/ui/hooks.h"
#include "shell/ui/idioma.h"
#include "shell/ui/mdiform1.h"
#include "import_export/ui/exportar.h"
#include "import_export/ui/importar.h"
#include "shell/ui/preferencies.h"
#include "teams/ui/form31.h"
#include "teams/ui/noequip.h"

namespace {

// The main window's entry points: the windows its commands open and the services run after a file
// is opened.
void connectarFinestraPrincipal()
{
    shell::installOptionWindows();
    shell::installCompetitionWindows();
    shell::installDefaultServices();
    shell::Hooks &h = shell::hooks();
    h.comptarJutges = [] { scoring::ComptarJutges(); };
    // The competition window, registered with the main window while it is open.
    h.mostrarCompeticio = [] {
        competition_window::Form2 *f = competition_window::openForm2(shell::MDIForm1::instance());
        shell::hooks().form2 = f;
    };
    shell::idioma::onCaptionsChanged() = [] {
        if (shell::MDIForm1 *w = shell::MDIForm1::instance())
            w->MDIStrings();
    };
    shell::Preferencies::onCarpetaCompeticio() = [](const QString &carpeta) {
        if (shell::MDIForm1 *w = shell::MDIForm1::instance())
            w->CarpetaCDDesar = carpeta;
    };
}

// The competition window's entry points.
void connectarFinestraCompeticio()
{
    competition_window::installDefaultServices();
    competition_window::Hooks &h = competition_window::hooks();

    // What the competition window reads of, and asks of, the main window.
    h.setRefrescarLlistats = [](int valor) {
        if (shell::MDIForm1 *w = shell::MDIForm1::instance())
            w->RefrescarLlistats = valor;
    };
    h.indexCategoriaPrincipal = [] {
        shell::MDIForm1 *w = shell::MDIForm1::instance();
        return w && w->CbCateg() ? w->CbCateg()->currentIndex() : -1;
    };
    h.captioFitxerPrincipal = [] {
        shell::MDIForm1 *w = shell::MDIForm1::instance();
        return w ? w->captioFitxer() : QString();
    };
    h.captioImprimirPrincipal = [] {
        shell::MDIForm1 *w = shell::MDIForm1::instance();
        return w ? w->captioImprimir() : QString();
    };

    // Team penalties: rewritten without the window when the competition window closes.
    h.GravarPenalEquip = [](int siHiHaCanviPen, int siSHaEsborrat) { teams::GravarPenalEquip(siHiHaCanviPen, siSHaEsborrat); };

    // Sibling programs of the same family do not exist on this platform: the look-up finds none, so
    // their buttons stay disabled.
    h.finestraExisteix = [](const QString &) { return false; };
    h.activarFinestra = [](const QString &) { return false; };
}

// The competition window's commands whose windows live in other folders, by the command's name
// (the menu item's name); a command not listed does nothing.
QHash<QString, std::function<void()>> &ordresCompeticio()
{
    static QHash<QString, std::function<void()>> ordres;
    return ordres;
}

// The participant list of the competition window: its renumbering for the other windows, the list
// columns dialog closed with the window, and which of its commands have a handler (the window
// disables the others).
void connectarLlistaCompeticio()
{
    competition_window::Hooks &h = competition_window::hooks();
    h.Renumerar = [] {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->MnuEditarRenumerar_Click();
    };
    h.tancarForm8 = [] {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->tancarForm8();
    };
    h.ordreDisponible = [](const QString &nom) { return ordresCompeticio().contains(nom); };
    // The tasks checklist and the windows of its tasks that live elsewhere.
    h.omplirTasques = [] {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->omplirTasques();
    };
    h.clickTasques = [] {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->LsTareas_Click();
    };
    ordresCompeticio().insert(QStringLiteral("Tasca2"), [] {
        if (shell::hooks().mostrarDadesCompeticio)
            shell::hooks().mostrarDadesCompeticio();
    });
    // The registry from the tasks checklist: the list is read again after it, so that the people
    // inscribed meanwhile appear.
    ordresCompeticio().insert(QStringLiteral("Tasca6"), [] {
        registry::ui::mostrarForm7(competition_window::Form2::instance());
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->anarAParticipant(f->dorsalActual());
    });
}

// The order-of-passage organiser: opened by the competition window's order-of-passage command, it
// hands the exercise in progress and the subdivisions back to that window when it closes.
void connectarOrdrePas()
{
    passage_order::ui::HooksOrganitzador &h = passage_order::ui::hooks();
    // The command's caption in the competition window is message 0195 in the current language.
    h.captioOrdrePas = [] { return common::Missatge(195); };
    h.SeguentGimnasta = [] {
        if (competition_window::hooks().SeguentGimnasta)
            competition_window::hooks().SeguentGimnasta();
    };
    h.BuscarSubdivisions = [] {
        if (competition_window::hooks().BuscarSubdivisions)
            competition_window::hooks().BuscarSubdivisions();
    };
    h.posarNumActual = [](int num) {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->desk().setNumberText(QString::number(num));
    };
    h.mostrarNumSeleccio = [](int count) {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->mostrarNumSeleccio(count);
    };
    // The organiser's tools: the automatic completion, the draw and the schedule.
    h.AutomaticOriginal = [](passage_order::ui::Form21 &f) { passage_order::ui::AutomaticOriginal(f); };
    h.Sorteig = [](passage_order::ui::Form21 &f) { passage_order::ui::mostrarSorteig(f); };
    h.Horari = [](passage_order::ui::Form21 &f) { passage_order::ui::mostrarHorari(&f); };
    h.exercicisNous = [](store::Database &db, qint64 clau) { network::deureNotesDeLaClau(db, clau); };
    // The wait window shown while the competition window renumbers the order of passage.
    competition_window::hooks().finestraProgres = [](const QString &text) { passage_order::ui::finestraEspera(text); };
    ordresCompeticio().insert(QStringLiteral("MnuFitxerRotacio"),
                              [] { passage_order::ui::mostrarOrganitzador(competition_window::Form2::instance()); });
}

// The participant form: adding and changing participants from the competition window's commands.
void connectarParticipants()
{
    auto obrir = [](bool afegir) {
        competition_window::Form2 *f = competition_window::Form2::instance();
        participants::Participant fila;
        // The current row's participant, by her key, at the bib she holds now (one read).
        const qint64 clau = f && !afegir ? f->clauActual() : 0;
        if (clau != 0) {
            try {
                store::Database db = store::Database::open(common::state::NomBaseDades, common::connexioCompeticio());
                store::Transaction tx(db, false);
                if (const std::optional<qint64> dorsal = scoring::dorsalDeLaClau(db, clau))
                    fila = participants::llegir(db, *dorsal);
                tx.commit();
            } catch (const store::StoreError &e) {
                // Her key an index lost while the file was open: the damaged file is told, never
                // left unsaid nor taken for a participant deleted elsewhere.
                if (e.number() == store::jet::Damaged)
                    common::Dialogs::message(f, QMessageBox::Critical, common::Missatge(410), common::Missatge(1540));
                return;
            }
            if (fila.dorsal == 0) {
                f->avisarFilaActualAbsent(common::Missatge(410));
                return;
            }
        }
        if (!afegir && fila.dorsal == 0)
            return;
        participants::ui::mostrarDades(f, fila);
    };
    ordresCompeticio().insert(QStringLiteral("MnuEditarAfegir"), [obrir] { obrir(true); });
    ordresCompeticio().insert(QStringLiteral("MnuEditarEditar"), [obrir] { obrir(false); });
    participants::ui::HooksDades &h = participants::ui::hooks();
    h.exercicisNous = [](store::Database &db, qint64 clau) { network::deureNotesDeLaClau(db, clau); };
    h.participantDesat = [](qint64 dorsal) {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->anarAParticipant(dorsal);
    };
    h.numeroVisible = [] {
        competition_window::Form2 *f = competition_window::Form2::instance();
        return f && f->numeroVisible();
    };
    h.setNumero = [](const QString &text) {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->desk().setNumberText(text);
    };
    h.participantCollocat = [] {
        competition_window::Form2 *f = competition_window::Form2::instance();
        if (f && !f->franjaNotesVisible())
            f->Tag = competition_window::PeticioTag::BtNum;
    };
    // A category in neither file is defined in the registry's category dialog.
    h.definirCategoria = [](QWidget *parent, const QString &categoria) {
        registry::ui::mostrarCatConjuParticipant(parent, categoria);
    };
}

// The judges panel and the side lists of coaches, groups and withdrawals, opened by the competition
// window's commands; each takes its command's caption as its title.
void connectarJutges()
{
    auto captio = [](const QString &nom) {
        competition_window::Form2 *f = competition_window::Form2::instance();
        QAction *a = f ? f->findChild<QAction *>(nom) : nullptr;
        return a ? a->text() : QString();
    };
    ordresCompeticio().insert(QStringLiteral("MnuFitxerJutges"), [captio] {
        participants::ui::Form14 w(captio(QStringLiteral("MnuFitxerJutges")), competition_window::Form2::instance());
        w.exec();
    });
    ordresCompeticio().insert(QStringLiteral("MnuFitxerEntrena"), [captio] {
        participants::ui::Entrena w(captio(QStringLiteral("MnuFitxerEntrena")), competition_window::Form2::instance());
        w.exec();
    });
    ordresCompeticio().insert(QStringLiteral("MnuFitxerGrups"), [captio] {
        participants::ui::Form12 w(captio(QStringLiteral("MnuFitxerGrups")), competition_window::Form2::instance());
        w.exec();
    });
    ordresCompeticio().insert(QStringLiteral("MnuBlocVisual"), [captio] {
        participants::ui::Baixes w(captio(QStringLiteral("MnuBlocVisual")), competition_window::Form2::instance());
        w.exec();
    });
    participants::ui::hooksJutges().comptarJutges = [] { scoring::ComptarJutges(); };
    participants::ui::hooksLlistes().participantTornat = [](store::Database &db, qint64 clau) {
        network::deureNotesDeLaClau(db, clau);
    };
    participants::ui::hooksLlistes().participantsReinserits = [](qint64 dorsal) {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->anarAParticipant(dorsal);
    };
}

// The team penalty and exclusion windows, opened by the competition window's commands.
void connectarEquips()
{
    ordresCompeticio().insert(QStringLiteral("MnuFitxerPenal"), [] {
        teams::Form31 w(competition_window::Form2::instance());
        w.exec();
    });
    ordresCompeticio().insert(QStringLiteral("MnuEditarNoEquip"), [] {
        shell::MDIForm1 *principal = shell::MDIForm1::instance();
        const QString categoria = principal && principal->CbCateg() ? principal->CbCateg()->currentText() : QString();
        teams::NoEquip w(competition_window::Form2::instance(), teams::NoEquip::Altre, categoria);
        w.exec();
    });
}

// The print dialog: the print commands of the main window and of the competition window.
void connectarImpressio()
{
    // The main window prints the rankings; the competition window its lists (or the rankings for
    // its tasks checklist's task 16).
    shell::hooks().mostrarImpressio = [] {
        printing::ui::mostrarImpressio(shell::MDIForm1::instance(), {.obridor = printing::ui::Obridor::Principal});
    };
    ordresCompeticio().insert(QStringLiteral("MnuFitxerImprimir"), [] {
        QWidget *parent = competition_window::Form2::instance();
        printing::ui::Obertura obertura;
        // The tasks checklist's task 16 prints the rankings.
        obertura.obridor = common::state::TascaActual == 16 ? printing::ui::Obridor::CompeticioTasca16
                                                            : printing::ui::Obridor::Competicio;
        // The participants list prints all rows or the ones selected in the window's grid.
        if (competition_window::Form2 *f = competition_window::Form2::instance()) {
            obertura.filesGraella = f->filesLlista();
            obertura.filesSeleccionades = f->participantsSeleccionats().size();
            obertura.seleccionats = [] {
                competition_window::Form2 *w = competition_window::Form2::instance();
                return w ? w->participantsSeleccionats() : QList<QPair<QString, QString>>{};
            };
        }
        printing::ui::mostrarImpressio(parent ? parent : shell::MDIForm1::instance(), obertura);
    });
}

// The print-format designer: opened by the print dialog's format buttons; its user pictures come
// from the picture chooser.
void connectarDissenyFormats()
{
    printing::ui::hooksFormats().mostrarFormats = [](QWidget *parent, const printing::ui::ObrirFormats &o) {
        format_designer::ui::mostrarFormatLlistat(parent, o);
    };
    // The designer centres items on the default printer's page.
    format_designer::ui::hooks().paginaImpressora = [](bool vertical) {
        const QString printer = printing::ui::impressoraPredeterminada();
        if (printer.isEmpty())
            return QSizeF();
        return printing::ui::PrinterOutput(printer).pageSize(vertical ? printing::Orientation::Portrait
                                                                      : printing::Orientation::Landscape);
    };
    format_designer::ui::hooks().triarImatge =
        [](QWidget *parent, std::function<void(const QString &, const QString &, const QString &)> alAcceptar) {
            shell::Form23 chooser(shell::CallerImatge::FormatPartida,
                                  [alAcceptar](const shell::ImatgeTriada &t) {
                                      // Without a file chosen the item keeps its picture.
                                      if (!t.etiquetes)
                                          return;
                                      if (t.senseImatge)
                                          alAcceptar(QString(), QString(), QString());
                                      else
                                          alAcceptar(t.LbImatge, t.LbImatge1, t.cami);
                                  },
                                  parent);
            chooser.exec();
        };
}

// The general registry: opened modal by the main window's command; the organisation profile and
// the reading of the competition's group apparatus are the shell's.
void connectarRegistre()
{
    // The print dialog over the list the registry window shows, with the keys of its selected rows
    // (the licence and name columns of the person and club lists, the name of the others).
    registry::ui::hooks().mostrarImpressio = [](registry::ui::Form7 &w, const registry::DescripcioLlistat &d) {
        printing::ui::Obertura o;
        o.obridor = printing::ui::Obridor::Registre;
        printing::ui::LlistatRegistre &r = o.registre;
        r.tipus = d.tipus;
        const registry::ConsultaSql q = registry::consultaLlistat(d, common::state::TextCap);
        r.sql = q.sql;
        r.params = q.params;
        r.titol = w.windowTitle();
        r.ordre = w.CbOrdre ? w.CbOrdre->currentText() : QString();
        r.seleccio = w.CbSelec ? w.CbSelec->currentText() : QString();
        // The person and club lists show their count in the window; the others are counted.
        const QString shown = w.LbSelecNum && !w.LbSelecNum->text().isEmpty() && w.LbSelecNum->text() != QLatin1String("0")
                                  ? w.LbSelecNum->text()
                                  : (w.LbOrdreNum ? w.LbOrdreNum->text() : QString());
        r.nombre = (d.tipus == 0 || d.tipus == 1 || d.tipus == 3 || d.tipus == 6) && !shown.isEmpty()
                       ? shown
                       : QString::number(w.DtLlistat().rowCount());
        static const int Claus[8][2] = {{0, 1}, {1, 2}, {1, -1}, {0, 1}, {2, -1}, {1, -1}, {0, 1}, {1, -1}};
        if (d.tipus >= 0 && d.tipus < 8)
            for (const int fila : w.filesSeleccionades())
                r.claus << qMakePair(w.cella(fila, Claus[d.tipus][0]).toString(),
                                     Claus[d.tipus][1] < 0 ? QString() : w.cella(fila, Claus[d.tipus][1]).toString());
        printing::ui::mostrarImpressio(&w, o);
    };
    // The second-level federations the federations window shows, every row or its selected ones
    // (recognised by name), under the registry window's caption.
    registry::ui::hooks().imprimirTerritorial = [](registry::ui::Territorial &t) {
        printing::ui::Obertura o;
        o.obridor = printing::ui::Obridor::Territorial;
        printing::ui::LlistatRegistre &r = o.registre;
        r.tipus = 4;
        r.sql = QStringLiteral("select selec,logo,federacio,abre,ter from Federacio where Ter = ? order by Federacio");
        r.params = {t.sigla()};
        r.titol = t.titolNavegador();
        r.nombre = QString::number(t.files().size());
        for (const QString &nom : t.federacionsSeleccionades())
            r.claus << qMakePair(nom, QString());
        printing::ui::mostrarImpressio(&t, o);
    };
    // The print engine keeps no hidden picture window: nothing to close.
    registry::ui::hooks().tancarImatgesImpressio = [] {};
    shell::hooks().mostrarRegistre = [] { registry::ui::mostrarForm7(shell::MDIForm1::instance()); };
    // The registry's reports read the registry file when they print, so no picture window is loaded
    // ahead of the registry; the registry command's mark is taken back as that load would.
    shell::hooks().carregarImatgesImpressio = [] {
        if (shell::MDIForm1 *w = shell::MDIForm1::instance())
            w->VincDeFormLoad = 0;
    };
    registry::ui::Hooks &h = registry::ui::hooks();
    h.mostrarMeuEquip = [] {
        if (shell::hooks().mostrarMeuEquip)
            shell::hooks().mostrarMeuEquip();
    };
    h.llegirAparellsConjunts = [] {
        if (shell::hooks().llegirAparellsConjunts)
            shell::hooks().llegirAparellsConjunts();
    };
    // Deletions in the lists edited in place, carried through the registry.
    h.esborrarFiles = [](registry::ui::Form7 &f, const QList<qint64> &rowids) { f.esborrarFilesAmbCanvis(rowids); };
    // The apparatus of a category.
    h.mostrarAparells = [](registry::ui::Form7 &f, const QString &categoria) { registry::ui::mostrarCatConju(f, categoria); };
    // The members of a group of categories.
    h.mostrarGrups = [](registry::ui::Form7 &f, const QString &grup) { registry::ui::mostrarForm29(f, grup); };
    // The automatic category control.
    h.mostrarCanviAutomatic = [](registry::ui::Form7 &f) { registry::ui::mostrarCateAuto(f); };
    // The substitution of values.
    h.mostrarSubstitucio = [](registry::ui::Form7 &f) { registry::ui::mostrarCateSubs(f); };
    // The second-level federations of a federation.
    h.mostrarTerritorial = [](registry::ui::Form7 &f, const QString &sigla) { registry::ui::mostrarTerritorial(f, sigla); };
    // The record cards, and the picture chooser for their photos and logos.
    h.mostrarFitxa = [](registry::ui::Form7 &f, int mode) { registry::ui::mostrarFitxa(f, mode); };
    h.triarImatge = [](QWidget *parent, int caller, std::function<void(bool, const QByteArray &)> alAcceptar) {
        shell::Form23 chooser(static_cast<shell::CallerImatge>(caller),
                              [alAcceptar](const shell::ImatgeTriada &t) {
                                  if (t.efecte() == shell::ImatgeTriada::Efecte::Treure)
                                      alAcceptar(true, QByteArray());
                                  else
                                      alAcceptar(false, t.dades);
                              },
                              parent);
        chooser.exec();
    };
}

// The inscription of the registry rows selected in the registry window into a competition file:
// the window gets the selected rows' values, chooses another file through the main window's open
// dialog, and tells the registry which files received exercises (it renumbers them on closing).
void connectarInscripcio()
{
    registry::ui::hooks().mostrarInscripcio = [](registry::ui::Form7 &f) {
        participants::ui::EntradaInscripcio e;
        e.tipus = common::state::TipusLlistatGeneral;
        e.captio = f.MnuEinesGim ? f.MnuEinesGim->text() : QString();
        const bool gimnastes = e.tipus == participants::inscripcio::Gimnastes;
        const bool jutges = e.tipus == participants::inscripcio::Jutges;
        for (const int fila : f.filesSeleccionades()) {
            participants::inscripcio::Persona p;
            p.rowid = f.DtLlistat().rowid(fila);
            p.licencia = f.cella(fila, 0).toLongLong();
            p.nom = f.cella(fila, 1).toString();
            if (gimnastes) {
                p.dataneix = f.cella(fila, 4);
                p.categoria = f.cella(fila, 5).toString();
                p.categoria2 = f.cella(fila, 6).toString();
                p.club = f.cella(fila, 7).toString();
                p.fed = f.cella(fila, 8).toString();
            } else if (jutges) {
                p.federacio = f.cella(fila, 6).toString();
                p.fed = f.cella(fila, 7).toString();
            } else {
                p.club = f.cella(fila, 6).toString();
                p.fed = f.cella(fila, 7).toString();
            }
            e.seleccio << p;
        }
        participants::ui::ServeisInscripcio s;
        s.examinar = [](QWidget *, std::function<void(const QString &, const QString &)> alTriar) {
            if (shell::MDIForm1 *m = shell::MDIForm1::instance())
                m->OBRIRCOMPETICIO(shell::CallerObrir::Inscripcio,
                                   [alTriar](const shell::MDIForm1::FitxerTriat &t) { alTriar(t.path, t.nomMajuscules); });
        };
        s.exercicisCreats = [&f](const QString &fitxer) { f.inscritA(fitxer); };
        s.mostrarEquips = [](QWidget *parent, qint32 codi, const QString &club) {
            registry::ui::FitxesEquips d(codi, club, parent);
            d.exec();
        };
        participants::ui::mostrarInscripcio(&f, e, s);
        // The selection is cleared and the grid goes back to the names.
        const int fila = f.filaActual();
        f.SgLlistat->clearSelection();
        if (fila >= 0)
            f.anarA(fila, 1);
    };
}

// The ranking windows: opened, refreshed and closed by the main window's ranking commands; their
// print button opens the print dialog.
void connectarFinestresRanquing()
{
    ranking_windows::ui::installRankingWindows();
    // The ranking windows are children of the main window, which releases a window's button and
    // menu check when it closes and lends them its print command's caption.
    ranking_windows::ui::Hooks &r = ranking_windows::ui::hooks();
    r.areaPrincipal = []() -> QMdiArea * {
        shell::MDIForm1 *w = shell::MDIForm1::instance();
        return w ? w->mdiArea() : nullptr;
    };
    r.tancada = [](int finestra) {
        if (shell::MDIForm1 *w = shell::MDIForm1::instance())
            w->finestraRanquingTancada(finestra);
    };
    r.captioImprimir = [] {
        shell::MDIForm1 *w = shell::MDIForm1::instance();
        return w ? w->captioImprimir() : QString();
    };
    // The competition window's classification tab turned on: the pressed view of its category.
    competition_window::hooks().classificacionsActivades = [] {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            if (f->tabClassificacio())
                f->tabClassificacio()->CbCateg_Click();
    };
    r.imprimir = [](const ranking_windows::ui::Presets &p) {
        printing::ui::Obertura o;
        o.obridor = printing::ui::Obridor::Ranquing;
        o.presets.kind = p.equips ? 2 : p.aparell > 0 ? 1 : 0;
        o.presets.valor = p.aparell > 0 ? -1 : p.valorMostrat;
        o.presets.ordre = p.ordre - 1;
        o.presets.dif = p.referencia;
        o.presets.aparell = p.aparell > 0 ? p.aparell - 1 : -1;
        printing::ui::mostrarImpressio(shell::MDIForm1::instance(), o);
    };
}

// The competition window's display tab: its boxes' fillers, the monitor check when the tab is
// turned on, and the countdown the display starts and stops on the tab's clock.
void connectarTabPanel()
{
    using competition_window::Form2;
    competition_window::Hooks &h = competition_window::hooks();
    // The display tab of the open competition window.
    auto tab = [] { return Form2::instance() ? display::ui::TabPanel::instance() : nullptr; };
    h.BURCARRECURSPANEL = [tab] {
        if (display::ui::TabPanel *t = tab())
            t->BURCARRECURSPANEL();
    };
    h.BuscarSubdivisions = [tab] {
        if (display::ui::TabPanel *t = tab())
            t->BuscarSubdivisions();
    };
    h.editorActivat = [] { display::ui::mostrarMonitors(Form2::instance()); };
    display::ui::HooksPanel &p = display::ui::hooksPanel();
    p.iniciarCompteEnrere = [tab] {
        if (display::ui::TabPanel *t = tab())
            t->iniciarCompteEnrere();
    };
    p.aturarCompteEnrere = [tab] {
        if (display::ui::TabPanel *t = tab())
            t->aturarCompteEnrere();
    };
    // The display's apparatus views read the tab's start-list switch and boxes.
    p.llistaSortida = [tab] {
        display::ui::TabPanel *t = tab();
        return t && t->modeLlistaInici();
    };
    p.subdivisioLlista = [tab] {
        display::ui::TabPanel *t = tab();
        return t ? t->textSubdivisio() : QString();
    };
    p.rotacioLlista = [tab] {
        display::ui::TabPanel *t = tab();
        return t ? t->textRotacio() : QString();
    };
}

// The public display: sent by the competition window (its display entry and the desk's publishing
// after an accepted exercise), and what the display asks of that window.
void connectarPanel()
{
    using competition_window::Form2;
    competition_window::Hooks &h = competition_window::hooks();
    h.VISUALITZARPANEL = [] {
        Form2 *f = Form2::instance();
        if (!f)
            return;
        display::ui::Enviament e;
        e.monitorExtes = f->Variables.PanelMonitor;
        e.sincronitzarConjunt = f->Variables.RefrescarModePanel;
        if (f->Variables.RefrescarModePanel) {
            f->Variables.RefrescarModePanel = false;
            e.num = f->Variables.DorsalPanel;
        } else {
            e.num = f->NumEnviatPanel;
        }
        e.aparell = f->desk().exerciseApparatus();
        e.finestraCompeticio = f->frameGeometry();
        e.pare = f;
        display::ui::VISUALITZARPANEL(e);
    };
    h.tancarPanel = [] { display::ui::tancarPanel(); };
    h.mostrarMonitors = [](QWidget *pare) { display::ui::mostrarMonitors(pare); };
    h.panelEsLlistatConjunt = [] { return display::ui::panelEsLlistatConjunt(); };
    h.setPanelEsLlistatConjunt = [](bool conjunt) { display::ui::setPanelEsLlistatConjunt(conjunt); };
    h.panelVincOpcions = [] { display::ui::panelVincOpcions(); };
    // The menu item "Marcador Electronic", while the marks strip is shown, sends the desk's bib; the
    // display takes individual or group mode from that participant.
    ordresCompeticio().insert(QStringLiteral("MnuOpcionsMarcador"), [] {
        Form2 *f = Form2::instance();
        if (!f || !f->franjaNotes() || !f->franjaNotes()->isVisible())
            return;
        f->NumEnviatPanel = f->desk().numberText().trimmed().toInt();
        f->Variables.DorsalPanel = f->NumEnviatPanel;
        f->Variables.RefrescarModePanel = true;
        if (competition_window::hooks().VISUALITZARPANEL)
            competition_window::hooks().VISUALITZARPANEL();
    });

    display::ui::HooksPanel &p = display::ui::hooksPanel();
    p.categoriesPanel = [] {
        Form2 *f = Form2::instance();
        return f ? f->categoriesPanel() : QStringList();
    };
    p.seleccionarCategoriaPanel = [](int index) {
        if (Form2 *f = Form2::instance())
            f->seleccionarCategoriaPanel(index);
    };
    p.categoriaExercici = [] {
        Form2 *f = Form2::instance();
        if (!f)
            return QString();
        try {
            store::Database db = store::Database::open(common::state::NomBaseDades, common::connexioCompeticio());
            return display::categoriaExercici(db, f->desk().numberText().trimmed().toInt(),
                                              f->desk().exerciseApparatus());
        } catch (const store::StoreError &) {
            return QString();
        }
    };
    p.escriptoriPreparat = [] { return Form2::escriptoriPreparat(); };
    p.miniatura = [](const QPixmap &pixmap) {
        if (Form2 *f = Form2::instance())
            f->setMiniaturaPanel(pixmap);
    };
    p.focusCompeticio = [] {
        if (Form2 *f = Form2::instance()) {
            f->activateWindow();
            f->desk().focusNumber();
        }
    };
    p.seleccioOferta = [] {
        Form2 *f = Form2::instance();
        return f && f->seleccioOferta();
    };
    p.botoPaginacio = [] {
        Form2 *f = Form2::instance();
        return f && f->botoPanel(16) && f->botoPanel(16)->isChecked();
    };
    p.botoMedaller = [] {
        Form2 *f = Form2::instance();
        return f && f->botoPanel(17) && f->botoPanel(17)->isChecked();
    };
    p.tempsCrono = [] {
        Form2 *f = Form2::instance();
        return f ? f->TempsCrono : 30;
    };
    p.sequenciaNum = [] {
        Form2 *f = Form2::instance();
        return f ? f->SequenciaNum : 0;
    };
    p.habilitarCompeticio = [](bool habilitada) {
        if (Form2 *f = Form2::instance())
            f->setEnabled(habilitada);
    };
    p.pestanyaPanel = [] {
        Form2 *f = Form2::instance();
        return f && !f->pnClasTabText().isEmpty() && f->tabVisible(2);
    };
    connectarTabPanel();
}

// The display layout editor: opened by the display (F12, the word "Opcions"); it reads the display's
// layer and view, leaves the display its command word and has it apply what it saved.
void connectarEditorPantalla()
{
    using competition_window::Form2;
    display::ui::hooksPanel().obrirEditor = [](QWidget *panel) { display_editor::ui::mostrarEditor(panel); };
    display_editor::ui::HooksEditor &e = display_editor::ui::hooksEditor();
    e.capaPanel = [] { return display::ui::panelCapa(); };
    e.posarTag = [](const QString &paraula) { display::ui::panelPosarTag(paraula); };
    e.vistaEquips = [] { return display::ui::panelVistaEquips(); };
    e.aplicarNotes = [] { display::ui::panelAplicarDisseny(display::Capa::Notes); };
    e.aplicarCrono = [] { display::ui::panelAplicarDisseny(display::Capa::Crono); };
    e.miniatura = [] { display::ui::panelMiniatura(); };
    e.focusPanel = [] { display::ui::panelFocus(); };
    e.tempsCrono = [] {
        Form2 *f = Form2::instance();
        return f ? f->TempsCrono : 30;
    };
    e.setTempsCrono = [](int segons) {
        if (Form2 *f = Form2::instance())
            f->TempsCrono = segons;
    };
    e.mostrarMonitors = [](QWidget *pare) { display::ui::mostrarMonitors(pare); };
    e.mostrarRecursos = [](QWidget *pare) { display::ui::mostrarPanelRecurs(pare); };
    // The competition window's resource list follows, while its display tab is on.
    e.refrescarRecursos = [] {
        Form2 *f = Form2::instance();
        QAction *menu = f ? f->findChild<QAction *>(QStringLiteral("MnuOpcionsEditor")) : nullptr;
        if (menu && menu->isEnabled() && competition_window::hooks().BURCARRECURSPANEL)
            competition_window::hooks().BURCARRECURSPANEL();
    };
}

// The results check and the selection by criterion, opened by the competition window's commands.
void connectarVerificacio()
{
    competition_window::hooks().SeleccionarCriteri = [] {
        try {
            ranking::SeleccionarCriteri();
        } catch (const store::StoreError &) {
        }
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->mostrarNumSeleccio(common::state::NumFilesSeleccio);
    };
    ordresCompeticio().insert(QStringLiteral("MnuOpcionsSeleccio"), [] {
        competition_window::Form2 *f = competition_window::Form2::instance();
        QAction *ordre = f ? f->findChild<QAction *>(QStringLiteral("MnuOpcionsSeleccio")) : nullptr;
        ranking::Form9 w(f, ordre ? ordre->text() : QString());
        w.exec();
        if (f)
            f->mostrarNumSeleccio(common::state::NumFilesSeleccio);
    });
    ranking::HooksVerificacio &v = ranking::hooksVerificacio();
    v.gravarPenalitzacions = [] {
        if (competition_window::hooks().GravarPenalEquip)
            competition_window::hooks().GravarPenalEquip(1, 1);
    };
    v.anarADorsal = [](qint64 dorsal, bool desk, int columna) {
        competition_window::Form2 *f = competition_window::Form2::instance();
        if (!f)
            return;
        f->desk().setNumberText(QString::number(dorsal));
        if (desk) {
            // The desk opens the exercise of the line's apparatus, not the first one missing.
            f->variables().ColumnaAparellDemanada = columna;
            return;
        }
        // The list's apparatus column is left in the total panel's Tag for the next activation.
        if (auto *panel = f->findChild<competition_window::PanelEstat *>(QStringLiteral("PnTotal")))
            panel->Tag = QString::number(columna);
        f->anarAParticipant(dorsal);
    };
    v.resultatsCanviats = [] {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->anarAParticipant(f->dorsalActual());
        if (competition_window::hooks().setRefrescarLlistats)
            competition_window::hooks().setRefrescarLlistats(1);
    };
    ordresCompeticio().insert(QStringLiteral("MnuFitxerVeri"), [] {
        competition_window::Form2 *f = competition_window::Form2::instance();
        QAction *ordre = f ? f->findChild<QAction *>(QStringLiteral("MnuFitxerVeri")) : nullptr;
        ranking::VeriRest w(f, ordre ? ordre->text() : QString());
        w.exec();
    });
}

// The classification options: the main window's command opens them modeless; the competition
// window's tasks 3, 4 and 5 open the modal copy, which reads the participant list again after
// applying.
void connectarOpcions()
{
    ranking_windows::ui::HooksOpcions &h = ranking_windows::ui::hooksOpcions();
    // Viewers and apparatus terminals, and a file this computer may not write, only look.
    h.nomesLectura = [] {
        const int terminal = competition_window::profile::terminalXarxa();
        return common::state::NomesLectura || terminal == 2 || terminal == 3;
    };
    // The list is read again and stays on the participant it showed.
    h.refrescarLlistaCompeticio = [] {
        if (competition_window::Form2 *f = competition_window::Form2::instance())
            f->anarAParticipant(f->dorsalActual());
    };
    h.categoriaPrincipal = [] {
        shell::MDIForm1 *m = shell::MDIForm1::instance();
        return m && m->CbCateg() ? m->CbCateg()->currentText() : QString();
    };
    h.excloureEquips = [](QWidget *pare, bool principal, const QString &categoria, std::function<void()> alCanviar) {
        teams::NoEquip w(pare, principal ? teams::NoEquip::Form10 : teams::NoEquip::Form100, categoria,
                         std::move(alCanviar));
        w.exec();
    };
    h.mostrarConcursos = [](const ranking::DialegConcursos &d, QWidget *pare) { ranking::mostrarConcurso(d, pare); };
    h.opcionsAplicades = [](bool principal) {
        if (shell::MDIForm1 *m = shell::MDIForm1::instance()) {
            m->RefrescarLlistats = 1;
            if (principal)
                m->ControlRegistresBtnMnuInsert();
        }
    };
    for (const char *tasca : {"Tasca3", "Tasca4", "Tasca5"})
        ordresCompeticio().insert(QString::fromLatin1(tasca),
                                  [] { ranking_windows::ui::mostrarForm100(competition_window::Form2::instance()); });
}

// A change of language rewrites the stock texts of the print formats of format.mdb. With no
// previous language (a first start), the language the stock formats are in is read from them.
void connectarIdiomaFormats()
{
    shell::idioma::ModificarIdiomaFormatsHook() = [](store::Database &formats, int anterior, int nou) {
        if (anterior < 1 || anterior > 4)
            anterior = shell::detectarIdioma(common::connexioPrograma());
        format_language::modificarIdiomaFormats(formats, {anterior, nou});
    };
}

void connectarExportacio()
{
    // The export window first closes the ranking windows and the classification options.
    shell::hooks().mostrarExportacio = [] {
        shell::MDIForm1 *principal = shell::MDIForm1::instance();
        if (principal)
            principal->TancarFormularis();
        import_export::ui::mostrarExportar(principal);
    };
    // The import of participants from another file, from the competition window. When it has read
    // rows it presses the list order chosen on the window's toolbar (bib, name, team, category),
    // renumbers every participant in that order without asking and refreshes the list.
    ordresCompeticio().insert(QStringLiteral("MnuFitxerImportar"), [] {
        import_export::ui::mostrarImportar(competition_window::Form2::instance(), [](int opcio) {
            competition_window::Form2 *f = competition_window::Form2::instance();
            if (!f)
                return;
            static const int botons[4] = {17, 16, 19, 18};
            if (opcio >= 0 && opcio < 4) {
                if (QAction *b = f->botoManten(botons[opcio])) {
                    b->setChecked(true);
                    f->TbManten_ButtonClick(botons[opcio]);
                }
            }
            f->MnuEditarRenumerar_Click(false);
            f->anarAParticipant(f->dorsalActual());
        });
    });
}

// The query window (main window's query command) and the saved query it makes the open file.
void connectarConsultes()
{
    shell::hooks().mostrarConsulta = [] {
        queries::Consulta finestra(shell::MDIForm1::instance());
        shell::hooks().consulta = &finestra;
        finestra.exec();
    };
    queries::ui::hooks().obrirConsulta = [](const QString &path) {
        if (shell::MDIForm1 *w = shell::MDIForm1::instance())
            w->obrirCami(path, shell::CallerObrir::FitxerRecent);
    };
}

// Network judging: the shared-file refresh, the web service for phones, the network toolbar, the
// results upload and the mirror copy.
void connectarXarxa()
{
    network::ui::instalarHooks(competition_window::hooks());
}

}  // namespace

void installProgramWiring()
{
    connectarFinestraPrincipal();
    connectarFinestraCompeticio();
    connectarLlistaCompeticio();
    connectarParticipants();
    connectarJutges();
    connectarOrdrePas();
    connectarEquips();
    connectarImpressio();
    connectarDissenyFormats();
    competition_window::hooks().ordre = [](const QString &nom) {
        if (const std::function<void()> ordre = ordresCompeticio().value(nom))
            ordre();
    };
    connectarRegistre();
    connectarInscripcio();
    connectarFinestresRanquing();
    connectarPanel();
    connectarEditorPantalla();
    connectarVerificacio();
    connectarOpcions();
    connectarIdiomaFormats();
    connectarExportacio();
    connectarConsultes();
    connectarXarxa();
}

QStringList entradesBuides()
{
    QStringList buides;
    for (const QString &nom : competition_window::entradesBuides(competition_window::hooks()))
        buides << QStringLiteral("competition_window::hooks().") + nom;
    for (const QString &nom : passage_order::ui::entradesBuides(passage_order::ui::hooks()))
        buides << QStringLiteral("passage_order::ui::hooks().") + nom;
    const shell::Hooks &s = shell::hooks();
    for (const QString &nom : common::entradesBuides({
             TORVEL_HOOK_ENTRY(s, mostrarCompeticio),
             TORVEL_HOOK_ENTRY(s, mostrarRegistre),
             TORVEL_HOOK_ENTRY(s, carregarImatgesImpressio),
             TORVEL_HOOK_ENTRY(s, mostrarNovaCompeticio),
             TORVEL_HOOK_ENTRY(s, mostrarDadesCompeticio),
             TORVEL_HOOK_ENTRY(s, mostrarPreferencies),
             TORVEL_HOOK_ENTRY(s, mostrarImpressio),
             TORVEL_HOOK_ENTRY(s, mostrarExportacio),
             TORVEL_HOOK_ENTRY(s, mostrarConsulta),
             TORVEL_HOOK_ENTRY(s, mostrarMeuEquip),
             TORVEL_HOOK_ENTRY(s, actualitzarVersio),
             TORVEL_HOOK_ENTRY(s, llegirAparellsConjunts),
             TORVEL_HOOK_ENTRY(s, tipusCompeticio),
             TORVEL_HOOK_ENTRY(s, construirSeleccio),
             TORVEL_HOOK_ENTRY(s, comptarJutges),
         }))
        buides << QStringLiteral("shell::hooks().") + nom;
    for (const QString &nom : registry::ui::entradesBuides(registry::ui::hooks()))
        buides << QStringLiteral("registry::ui::hooks().") + nom;
    for (const QString &nom : display::ui::entradesBuides(display::ui::hooksPanel()))
        buides << QStringLiteral("display::ui::hooksPanel().") + nom;
    for (const QString &nom : display_editor::ui::entradesBuides(display_editor::ui::hooksEditor()))
        buides << QStringLiteral("display_editor::ui::hooksEditor().") + nom;
    for (const QString &nom : common::entradesBuides({
             TORVEL_HOOK_ENTRY(participants::ui::hooksLlistes(), participantsReinserits),
             TORVEL_HOOK_ENTRY(participants::ui::hooksLlistes(), participantTornat),
         }))
        buides << QStringLiteral("participants::ui::hooksLlistes().") + nom;
    for (const QString &nom : common::entradesBuides({TORVEL_HOOK_ENTRY(participants::ui::hooks(), exercicisNous)}))
        buides << QStringLiteral("participants::ui::hooks().") + nom;
    const ranking_windows::ui::HooksOpcions &o = ranking_windows::ui::hooksOpcions();
    for (const QString &nom : common::entradesBuides({
             TORVEL_HOOK_ENTRY(o, nomesLectura),
             TORVEL_HOOK_ENTRY(o, refrescarLlistaCompeticio),
             TORVEL_HOOK_ENTRY(o, categoriaPrincipal),
             TORVEL_HOOK_ENTRY(o, excloureEquips),
             TORVEL_HOOK_ENTRY(o, mostrarConcursos),
             TORVEL_HOOK_ENTRY(o, opcionsAplicades),
         }))
        buides << QStringLiteral("ranking_windows::ui::hooksOpcions().") + nom;
    const ranking_windows::ui::Hooks &r = ranking_windows::ui::hooks();
    for (const QString &nom : common::entradesBuides({
             TORVEL_HOOK_ENTRY(r, imprimir),
             TORVEL_HOOK_ENTRY(r, tancada),
             TORVEL_HOOK_ENTRY(r, areaPrincipal),
             TORVEL_HOOK_ENTRY(r, captioImprimir),
         }))
        buides << QStringLiteral("ranking_windows::ui::hooks().") + nom;
    for (const QString &nom : common::entradesBuides({
             TORVEL_HOOK_ENTRY(printing::ui::hooksFormats(), mostrarFormats),
             TORVEL_HOOK_ENTRY(format_designer::ui::hooks(), triarImatge),
             TORVEL_HOOK_ENTRY(format_designer::ui::hooks(), paginaImpressora),
         }))
        buides << QStringLiteral("format designer: ") + nom;
    return buides;
}
