// The loading of the competition window: once per creation, before its first activation. Every
// statement is a guarded step: its error is logged and, for the database engine's errors, the
// user chooses Abort, Retry or Ignore.

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QWidget>

#include "passage_order/renumerar.h"
#include "common/ui/current.h"
#include "common/ui/espera.h"
#include "common/ui/guard.h"
#include "common/ui/dialogs.h"
#include "common/errorlog.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/units.h"
#include "competition_window/datacontrol.h"
#include "competition_window/ui/form2.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/panels.h"
#include "competition_window/profile.h"
#include "store/database.h"

namespace competition_window {

namespace st = common::state;
using common::units::pixelsToTwips;
using common::units::twipsToPixels;

namespace {

// Shared by the direct store opens and the data controls bound to the competition file, so they
// all reach it with the same connect string.
QString connectCompeticio()
{
    return common::connexioCompeticio();
}

// Qt stacks override cursors, so each one set needs exactly one restore. The flag m_on keeps that
// pairing: a second posar() or treure() in a row does nothing, and the destructor restores the
// pointer when the load leaves early.
class Rellotge {
public:
    void posar()
    {
        if (!m_on) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_on = true;
        }
    }
    void treure()
    {
        if (m_on) {
            QApplication::restoreOverrideCursor();
            m_on = false;
        }
    }
    ~Rellotge() { treure(); }

private:
    bool m_on = false;
};

}  // namespace

// Runs one step and turns its outcome into a Resultat. Only a PasAcabat with tancar set gives
// Avortar; a step that ends normally, or one given up without closing, gives Continuar and the
// load goes on.
Form2::Resultat Form2::guardar(const std::function<void()> &statement)
{
    // Each step of the load runs through the windows' guarded-step runner: errors are logged with
    // the bib box's text, database errors are asked about with Abort / Retry / Ignore.
    static const common::PasGuardat pas{QStringLiteral(" Evento : MANTEN_LOAD:"), QStringLiteral("MANTEN_LOAD"), {}, {}};
    // The bib text is taken before the step runs, so a logged error shows the box as it stood at
    // that moment.
    common::MessageBoxGuard guard(pas, m_desk->numberText(), this);
    try {
        guard(statement);
    } catch (const common::PasAcabat &fi) {
        return fi.tancar ? Resultat::Avortar : Resultat::Continuar;
    }
    return Resultat::Continuar;
}

// Fits a desired frame rectangle into the free area, then strips the margins to get the client
// rectangle. With a free area of 900x700 at 0,0, a desired 1000x800 at 0,0 and margins 8,31,8,8,
// the frame becomes 900x700 and the client 884x661 at 8,31. An empty free area means no limit:
// only the margins are removed.
QRect Form2::areaClientDins(const QRect &marcDesitjat, const QRect &lliure, const QMargins &marges)
{
    QRect marc = marcDesitjat;
    if (!lliure.isEmpty()) {
        QSize mida = marc.size().boundedTo(lliure.size());
        // A frame no larger than its own margins would leave no client area, so the whole free
        // area is taken instead.
        if (mida.width() <= marges.left() + marges.right() || mida.height() <= marges.top() + marges.bottom())
            mida = lliure.size();
        marc.setSize(mida);
        // QRect::right() is left + width - 1, hence the + 1: in a free area of 0 to 1919, a frame
        // 1000 wide may start at 920 at most. The size was bounded first, so the upper limit never
        // falls below the lower one, as std::clamp requires.
        marc.moveLeft(std::clamp(marc.left(), lliure.left(), lliure.right() - marc.width() + 1));
        marc.moveTop(std::clamp(marc.top(), lliure.top(), lliure.bottom() - marc.height() + 1));
    }
    return marc.marginsRemoved(marges);
}

// Takes the main window's screen, or the primary one when there is no main window. With no screen
// at all the rectangle is empty, which areaClientDins reads as no limit.
QRect Form2::areaLliure() const
{
    const QScreen *pantalla = m_mainWindow && m_mainWindow->screen() ? m_mainWindow->screen() : QGuiApplication::primaryScreen();
    return pantalla ? pantalla->availableGeometry() : QRect();
}

// This window's own frame is preferred, then the main window's as an estimate. Zero margins mean
// that neither is visible with a known frame yet.
QMargins Form2::margesConeguts() const
{
    for (const QWidget *w : {static_cast<const QWidget *>(this), static_cast<const QWidget *>(m_mainWindow.data())})
        if (w && w->isVisible() && w->windowHandle() && !w->windowHandle()->frameMargins().isNull())
            return w->windowHandle()->frameMargins();
    return {};
}

// Works out the opening rectangle in twips, from the main window when its state is 0 and otherwise
// from the screen's left and top edges, then converts it to pixels. The desired frame is kept in
// m_marcDesitjat and the flag cleared, so that ajustarAlMarc can repeat the placement with the
// real margins.
void Form2::aplicarGeometriaInicial()
{
    const FinestraPrincipal mw = FinestraPrincipal::de(m_mainWindow);
    QRect g;
    if (mw.windowState == 0)
        g = QRect(mw.left, mw.top, mw.width, mw.height);
    else
        g = QRect(0, 0, mw.screenWidth, mw.height - 120);
    // The window, caption and borders included, opens where the main window stands and wholly on
    // the screen's free area; the user may resize it, and the parts follow (resizeEvent). Its own
    // frame is only known once the window manager has framed it: until then a frame already known
    // stands for it, and the shown window is placed again by its own (ajustarAlMarc).
    m_marcDesitjat = common::units::twipsToPixels(g);
    m_ajustatAlMarc = false;
    const QMargins marges = margesConeguts();
    const QRect client = areaClientDins(m_marcDesitjat, areaLliure(), marges);
    // The minimum is capped at the client size; a fixed 800x560 would force the window beyond a
    // smaller free area when it is resized.
    setMinimumSize(std::min(client.width(), 800), std::min(client.height(), 560));
    resize(client.size());
    move(client.topLeft() - QPoint(marges.left(), marges.top()));  // a window moves by its frame
    // Stored here because Qt holds back the resize event of a hidden window until it is shown,
    // while the layout step of Form_Load needs m_W and m_H straight away.
    const QSize t = midaTwips(client.size());
    m_W = t.width();
    m_H = t.height();
}

// Second placement, done once per aplicarGeometriaInicial. Each early return before the flag is
// set leaves the work open for a later call, so calling this too soon does no harm.
void Form2::ajustarAlMarc()
{
    if (m_ajustatAlMarc || m_marcDesitjat.isNull() || !isVisible() || !windowHandle() ||
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QMargins marges = windowHandle()->frameMargins();
    if (marges.isNull())
        return;  // not framed yet (or never, without a window manager)
    // Set before the geometry changes, so a call arising from that change returns at once.
    m_ajustatAlMarc = true;
    const QRect client = areaClientDins(m_marcDesitjat, areaLliure(), marges);
    if (client == geometry())
        return;
    // The real frame may leave less room than the estimate. The minimum is lowered first, since Qt
    // would otherwise hold the window at the old minimum size.
    setMinimumSize(minimumSize().boundedTo(client.size()));
    setGeometry(client);
}

// Walks the bibs in order and keeps the last one; its leading number plus one is the next bib, so
// a last bib of 120 gives 121. A table without rows starts at 10.
void Form2::llegirSeguentDorsal()
{
    store::Database db = store::Database::open(st::NomBaseDades, connectCompeticio());
    store::Query q = db.query(QStringLiteral("Select Dorsal from Gim order by dorsal;"));
    bool any = false;
    QVariant last;
    while (q.next()) {
        any = true;
        last = q.value(0);
    }
    if (!any) {
        st::SeguentDorsal = 10;
        return;
    }
    if (last.isNull() || last.toString().trimmed().isEmpty()) {
        // The highest bib is empty: the list is renumbered (with its own question).
        if (hooks().Renumerar)
            hooks().Renumerar();
        return;
    }
    st::SeguentDorsal = static_cast<int>(common::Settings::leadingNumber(last.toString())) + 1;
}

// Reads only the first row of Dades; with no row, every value stays as it was.
void Form2::llegirIdentitat()
{
    store::Database db = store::Database::open(st::NomBaseDades, connectCompeticio());
    store::Recordset rs = db.openRecordset(QStringLiteral("Select * from Dades;"), {}, store::RecordsetType::Snapshot);
    if (rs.eof())
        return;
    // A Null value leaves the value it was to set as it was.
    const QVariant id = rs.value(QStringLiteral("Id_Compe"));
    if (!id.isNull())
        IdCompeticio = id.toString();
    const QVariant mobil = rs.value(QStringLiteral("XarxaMobil"));
    if (!mobil.isNull())
        st::OpcioXarxaMobil = mobil.toFloat();
    // Unlike the two values above, a Null here clears the key, so one held from before does not
    // remain in use.
    const QVariant clau = rs.value(QStringLiteral("Clau"));
    st::ClauWebCompeticio = clau.isNull() ? QString() : clau.toString();
}

// Turns the digits of CodisOrdreGim into an ORDER BY list, the first digit being the main key:
// "31" gives "Categoria,Cognoms asc". The menu ticks, the caption and the list are all brought
// into line with that string.
void Form2::AplicarOrdreLlistat()
{
    // Both tables are indexed by the digit, so their entries must stay paired. Each clause starts
    // with a comma, which is cut once from the joined text.
    static const char *const claus[7] = {"", ",Cognoms asc", ",Dorsal", ",Categoria", ",Club asc", ",Grup", ",Total desc"};
    static const int captions[7] = {0, 562, 1004, 93, 117, 235, 125};
    QString clausula;
    QString caption;
    for (int i = 1; i <= 6; ++i)
        if (MnuOpcionsOrdre[i])
            MnuOpcionsOrdre[i]->setChecked(!st::CodisOrdreGim.isEmpty() && st::CodisOrdreGim.contains(QChar(u'0' + i)));
    if (!st::CodisOrdreGim.isEmpty()) {
        for (const QChar ch : std::as_const(st::CodisOrdreGim)) {
            const int d = ch.digitValue();
            // digitValue() gives -1 for a character that is no digit, so this also keeps the table
            // index in range.
            if (d < 1 || d > 6)
                continue;
            clausula += QString::fromLatin1(claus[d]);
            caption += QLatin1Char('+') + common::MissatgeOr(captions[d], QString());
        }
        clausula = clausula.mid(1);
        caption = common::MissatgeOr(690, QStringLiteral("Ordre del Llistat")) + QStringLiteral(" : ") + caption.mid(1);
    }
    // Tests the clause and not the codes, so a string such as "09", which holds no usable digit,
    // also falls back to surname order and replaces the caption built above.
    if (clausula.isEmpty()) {
        clausula = QStringLiteral("Cognoms asc");
        caption = common::MissatgeOr(1090, QStringLiteral("Ordre sense especificar"));
    }
    st::ClausulaOrdreGim = clausula;
    DtGim->setOrdre(clausula);
    PnOrdre->setText(caption);
    common::CursorEspera espera;
    DtGim->Refresh();
    if (hooks().SeleccionarCriteri)
        hooks().SeleccionarCriteri();
}

// Closing the progress window and clearing the pending flag come after the catch, so both happen
// whether the recalculation succeeds or ends in a StoreError.
void Form2::RecalcularOrdredePas()
{
    if (hooks().finestraProgres)
        hooks().finestraProgres(common::MissatgeOr(811, QString()) + QLatin1Char(' ') + common::MissatgeOr(754, QString()));
    try {
        store::Database db = store::Database::open(st::NomBaseDades, connectCompeticio());
        passage_order::RecalcularOrdredePas(db);
    } catch (const store::StoreError &) {
        // Failures are passed over: the order keeps its gap until the next renumbering.
    }
    if (hooks().finestraProgres)
        hooks().finestraProgres(QString());
    OrdrePasPendent = false;
}

// Places TbGO 200 twips to the right of button 34 and centres it in the 435-twip bar height.
// Without a widget for that button, the bar's preferred width serves as the edge.
void Form2::situarBarres()
{
    TbManten->setGeometry(0, 0, TbManten->sizeHint().width(), twipsToPixels(435));
    // Forces the pending layout, so that the button's geometry read below is current even before
    // the window is shown.
    if (TbManten->layout())
        TbManten->layout()->activate();
    QWidget *b34 = TbManten->widgetForAction(botoManten(34));
    const int right = b34 ? pixelsToTwips(b34->geometry().right() + 1) : pixelsToTwips(TbManten->sizeHint().width());
    TbGO->adjustSize();
    TbGO->move(twipsToPixels(right + 200), (twipsToPixels(435) - TbGO->sizeHint().height()) / 2);
}

// Runs the steps strictly in list order, and several rely on earlier ones: the layout needs the
// size from step 10, and the list order of step 20 needs the data sources of step 14. A step that
// fails without an abort does not stop those after it.
bool Form2::Form_Load()
{
    Rellotge rellotge;
    const QList<std::function<void()>> passos = {
        // 1. Sibling toolbar beside button 34; display list kind.
        [this] {
            situarBarres();
            SequenciaNum = 0;
            ClasConjunts = st::ModeConjunts != 0;
            if (hooks().setPanelEsLlistatConjunt)
                hooks().setPanelEsLlistatConjunt(st::ModeConjunts != 0);
        },
        // 2. Mirror file.
        [this] {
            // Cleared first, so an error in the search leaves the flag false and not at an old
            // value.
            Variables.ExisteixClon = false;
            Variables.ExisteixClon = !fitxerClonExistent(st::NomBaseDades).isEmpty();
        },
        // 3. Sibling programs.
        [this] { buscarGermans(); },
        // 4. Results upload toolbar.
        [this] {
            if (st::FederacioResultatsWeb) {
                TbSWResult->adjustSize();
                const int w = pixelsToTwips(TbSWResult->sizeHint().width());
                // Step 10 sets m_W later than this, so while it is still unset the main window's
                // width stands in.
                const int mainWidth = m_W > 0 ? m_W : FinestraPrincipal::de(m_mainWindow).width;
                TbSWResult->move(twipsToPixels(mainWidth - w - 950), 0);
                m_swResult->setEnabled(profile::present(QStringLiteral("EnviarResultWeb")) &&
                                       profile::valor(QStringLiteral("EnviarResultWeb")) != 0);
                TbSWResult->show();
            } else {
                TbSWResult->hide();
            }
        },
        // 5. Profile defaults.
        [] { profile::escriureValorsPerDefecte(); },
        // 6. Hourglass.
        [&rellotge] { rellotge.posar(); },
        // 7. Tasks checklist.
        [this] {
            if (hooks().omplirTasques)
                hooks().omplirTasques();
            // Tested after the hook has had its chance to fill the list, as an empty list has no
            // row to select.
            if (LsTareas->count() > 0)
                LsTareas->setCurrentRow(0);
        },
        // 8. Category lists of the side panel.
        [this] { BuscarCategories(); },
        // 9. Subdivisions of the display tab.
        [this] {
            if (hooks().BuscarSubdivisions)
                hooks().BuscarSubdivisions();
        },
        // 10. Geometry.
        [this] { aplicarGeometriaInicial(); },
        // 11. Layout for that size.
        [this] {
            const int L = left(SgGim);
            setLeft(PnClas, m_W - 3 * L - 4845 + 180 + 45);
            // The four bottom panels are placed by their own height, so their lower edges line up
            // 840 twips above the window's bottom.
            for (QWidget *p : {static_cast<QWidget *>(PnSelec), static_cast<QWidget *>(PnNumSel),
                               static_cast<QWidget *>(PnOrdre), static_cast<QWidget *>(PnTotal)})
                setTop(p, m_H - height(p) - 840);
            setWidth(PnSelec, m_W - left(PnSelec) - 180);
            // Taking off three times the left offset leaves twice that offset free on the right:
            // with left 120 and m_W 12000 the width is 11640, ending at 11760.
            for (QWidget *w : {static_cast<QWidget *>(PnBotons), static_cast<QWidget *>(PnLocal),
                               static_cast<QWidget *>(FrNotes), static_cast<QWidget *>(PnNavegar),
                               static_cast<QWidget *>(SgGim)})
                setWidth(w, m_W - 3 * left(w));
            for (QWidget *w : {static_cast<QWidget *>(SgRot), static_cast<QWidget *>(PnRot)})
                setWidth(w, m_W - 3 * left(w));
        },
        // 12. Captions.
        [this] { Strings(); },
        // 13. Desk state.
        [this] {
            Variables.ExerciciModificat = 0;
            DescartarValidacio = 0;
            Variables.PassadaAutomatica = 1;
            PrimeraPosicio = 1;
            Variables.PrimeraVegada = 1;
            Variables.DescartarEdicioNum = 0;
            st::AnarAGimnasta = 1;
        },
        // 14. Data sources.
        [this] {
            // Provisional order; step 20 replaces it through AplicarOrdreLlistat.
            DtGim->setOrdre(QStringLiteral("cognoms asc"));
            DtCate->DatabaseName = common::Paths::programFile(QStringLiteral("General.mdb"));
            DtCate->Connect = common::connexioPrograma();
            DtCate->RecordSource = QStringLiteral("select * from categoria where selec=true  and Rit=true  order by categoria;");
            DtCate->Refresh();
        },
        [this] {
            // A step of its own, so an error with the categories does not keep the clubs from
            // loading.
            DtClub->DatabaseName = common::Paths::programFile(QStringLiteral("General.mdb"));
            DtClub->Connect = common::connexioPrograma();
            DtClub->RecordSource = QStringLiteral("select * from club where selec=true and Rit=true order by club;");
            DtClub->Refresh();
        },
        [this] {
            // These controls are only pointed at the file here. DtGim is refreshed in step 20,
            // once its order is known.
            DtGim->DatabaseName = st::NomBaseDades;
            DtGim->Connect = connectCompeticio();
            DtGrup->DatabaseName = st::NomBaseDades;
            DtGrup->Connect = connectCompeticio();
            DtGrup->RecordSource = QStringLiteral("select * from Grups where Grup <>'' or Isnull(Grup)=false order by grup");
            DtNum->DatabaseName = st::NomBaseDades;
            DtNum->Connect = connectCompeticio();
        },
        // 15. Next bib.
        [this] { llegirSeguentDorsal(); },
        // 16. Competition identity.
        [this] { llegirIdentitat(); },
        // 17. Column widths.
        [this] {
            for (int c = 0; c < 13; ++c)
                m_ampladesColumnes[c] = profile::ampladaColumna(c);
            m_ampladesLlegides = true;
            aplicarColumnesVisibles();
        },
        // 18. Alignments.
        [this] {
            DtGim->setAlineacio(1, Qt::AlignRight | Qt::AlignVCenter);
            for (int c = 6; c <= 11; ++c)
                DtGim->setAlineacio(c, Qt::AlignCenter);
            DtGim->setAlineacio(12, Qt::AlignRight | Qt::AlignVCenter);
        },
        // 19. Exercise in progress.
        [] {
            if (hooks().SeguentGimnasta)
                hooks().SeguentGimnasta();
        },
        // 20. List order.
        [this] {
            // Codes without a leading non-zero number are cleared, which makes AplicarOrdreLlistat
            // choose its default order.
            if (!st::CodisOrdreGim.isEmpty() && common::Settings::leadingNumber(st::CodisOrdreGim) != 0) {
                for (const QChar ch : std::as_const(st::CodisOrdreGim)) {
                    const int d = ch.digitValue();
                    // Digits 1 to 6 stand for toolbar buttons 16 to 21, so "31" checks buttons 18
                    // and 16.
                    if (d >= 1 && d <= 6)
                        botoManten(15 + d)->setChecked(true);
                }
            } else {
                st::CodisOrdreGim.clear();
            }
            AplicarOrdreLlistat();
            aplicarAmpladesColumnes();
        },
        // 21. The window's connection to the competition file.
        [this] { BaseDadesCompeticio = store::Database::open(st::NomBaseDades, connectCompeticio()); },
        // 22. Judges per apparatus.
        [] {
            if (hooks().ComptarJutges)
                hooks().ComptarJutges();
        },
        // 23. Default pointer.
        [&rellotge] { rellotge.treure(); },
    };
    for (const auto &pas : passos) {
        if (guardar(pas) == Resultat::Avortar) {
            // The pointer is restored before closing, and m_avortat is set before close(), so
            // whatever close() triggers already sees an aborted load.
            rellotge.treure();
            m_avortat = true;
            close();
            return false;
        }
    }
    // Reached when no step asked to abort; steps whose errors were passed over still count as
    // loaded.
    m_carregat = true;
    return true;
}

}  // namespace competition_window
