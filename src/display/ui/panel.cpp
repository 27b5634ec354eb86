// The public display: building its four layers, the layer shown, the activation that carries out
// the competition window's command word, and closing.
#include "panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "common/paths.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "display/monitor.h"
#include "display/ui/panel_detail.h"
#include "display/ui/reproductor.h"
#include "store/storeerror.h"

namespace display::ui {

namespace st = common::state;
using namespace panel_detail;

namespace {

// Set at the end of the constructor and cleared by QPointer itself when the display is deleted, so
// instance() never returns a dangling pointer. A display that is closed but not yet deleted is
// still returned.
QPointer<Panel> g_panel;

// Builds a named text label owned by its parent. Mouse events pass through it, so they reach the
// window beneath and not the label.
QLabel *etiqueta(QWidget *pare, const char *nom)
{
    auto *l = new QLabel(pare);
    l->setObjectName(QLatin1String(nom));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// A label for pictures: the image is stretched to whatever rectangle the label is given, without
// keeping its proportions. It starts hidden, so an object without a picture leaves no mark on the
// layer.
QLabel *imatge(QWidget *pare, const char *nom)
{
    QLabel *l = etiqueta(pare, nom);
    l->setScaledContents(true);
    l->hide();
    return l;
}

}  // namespace

// The order matters: construir() creates the objects the later steps work on, and g_panel is set
// only once they all exist, so instance() does not hand out a half-built display.
Panel::Panel(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Panel"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    construir();
    dissenyInicial();
    construirLlistats();
    g_panel = this;

    // Load: the category box follows the competition window's, the title, the terminal role.
    if (hooksPanel().categoriesPanel)
        CbCateg->addItems(hooksPanel().categoriesPanel());
    if (CbCateg->count() > 0)
        CbCateg->setCurrentIndex(0);
    TxCompe->setText(st::TitolCompeticio);
    TxCompe->adjustSize();
    TmAuto.setSingleShot(false);
    // Connected only after the box has been filled and its first entry chosen, so that loading the
    // categories does not already run a category change.
    connect(CbCateg, &QComboBox::currentIndexChanged, this, [this] { CbCateg_Click(); });
    configurarSondeig();
}

// Gives the competition window back here as well as in closeEvent, because a display deleted
// without being closed, for instance together with its parent, gets no close event.
Panel::~Panel()
{
    habilitarCompeticio();
    // The layout editor's remembered position is forgotten with the display.
    common::Settings::write(QStringLiteral("Pantalla"), QStringLiteral("PosRestringW"), QString());
    common::Settings::write(QStringLiteral("Pantalla"), QStringLiteral("PosRestringH"), QString());
}

Panel *Panel::instance()
{
    return g_panel.data();
}

// Creates the objects of the score, rankings, countdown and media layers, the hidden category box
// and the timer names. Positions are not set here. Siblings created later are stacked above
// earlier ones, so the order of creation is also the drawing order.
void Panel::construir()
{
    // Each layer is a hidden frame directly on the window, shown by mostrarCapa() and sized by
    // resizeEvent().
    const auto capa = [this](const char *nom) {
        auto *f = new QFrame(this);
        f->setObjectName(QLatin1String(nom));
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        f->hide();
        return f;
    };
    PnLocal = capa("PnLocal");
    FrNotes = capa("FrNotes");
    PnCrono = capa("PnCrono");
    PnVideo = capa("PnVideo");
    // First child of the score layer, so that the background lies under all its other objects.
    ImFons = imatge(PnLocal, "ImFons");

    LbNom = etiqueta(PnLocal, "LbNom");
    LbEquip = etiqueta(PnLocal, "LbEquip");
    ImFlag = imatge(PnLocal, "ImFlag");
    ImApa = imatge(PnLocal, "ImApa");
    ImApa2 = imatge(PnLocal, "ImApa2");
    LbApa = imatge(PnLocal, "LbApa");
    LbApa2 = imatge(PnLocal, "LbApa2");
    LbExe = etiqueta(PnLocal, "LbExe");
    LbD1 = etiqueta(PnLocal, "LbD1");
    LbD2 = etiqueta(PnLocal, "LbD2");
    LbNotaA = etiqueta(PnLocal, "LbNotaA");
    LbEle = etiqueta(PnLocal, "LbEle");
    LbPenal = etiqueta(PnLocal, "LbPenal");
    LbPunts = etiqueta(PnLocal, "LbPunts");
    LbRan = etiqueta(PnLocal, "LbRan");
    LbSalt = etiqueta(PnLocal, "LbSalt");
    // Marks are aligned to the right so that values of different length end at the same edge.
    for (QLabel *l : {LbExe, LbD1, LbD2, LbNotaA, LbEle, LbPenal, LbPunts, LbRan, LbSalt}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->hide();
    }
    ImGo = imatge(PnLocal, "ImGo");
    for (int i = 0; i < 4; ++i) {
        LbTime[i] = etiqueta(PnLocal, "LbTime");
        LbTime[i]->setObjectName(QStringLiteral("LbTime%1").arg(i));
        LbTime[i]->setAlignment(Qt::AlignCenter);
        LbTime[i]->hide();
        LbPredeN[i] = etiqueta(PnLocal, "LbPredeN");
        // The first of these names has no number and the others count from 2: LbPredeN, LbPredeN2,
        // LbPredeN3, LbPredeN4. The clock cells above count from 0 instead.
        LbPredeN[i]->setObjectName(i == 0 ? QStringLiteral("LbPredeN") : QStringLiteral("LbPredeN%1").arg(i + 1));
        LbPredeN[i]->hide();
    }
    for (int i = 0; i < 2; ++i) {
        LbTime2[i] = etiqueta(PnLocal, "LbTime2");
        // Gives LbTime20 and LbTime21, which stay distinct from LbTime2, the name of the third
        // cell of the other clock.
        LbTime2[i]->setObjectName(QStringLiteral("LbTime2%1").arg(i));
        LbTime2[i]->setAlignment(Qt::AlignCenter);
        LbTime2[i]->hide();
    }
    // Cell 1 is the fixed colon of the four-cell clock; the digits go in cells 0, 2 and 3, as the
    // GoExercici step does.
    LbTime[1]->setText(QStringLiteral(":"));
    Linia = new QFrame(PnLocal);
    Linia->setObjectName(QStringLiteral("Linia"));
    Linia->setAutoFillBackground(true);

    TxCompe = etiqueta(FrNotes, "TxCompe");
    LbCate = etiqueta(FrNotes, "LbCate");
    LbSub = etiqueta(FrNotes, "LbSub");
    LbRot = etiqueta(FrNotes, "LbRot");

    for (int i = 0; i < 2; ++i) {
        LbEnt[i] = etiqueta(PnCrono, "LbEnt");
        LbEnt[i]->setObjectName(QStringLiteral("LbEnt%1").arg(i));
        LbEnt[i]->setAlignment(Qt::AlignCenter);
        LbEnt[i]->hide();
    }
    ImCrono = imatge(PnCrono, "ImCrono");
    Line2 = new QFrame(PnCrono);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setAutoFillBackground(true);
    Line2->hide();
    LbPredeC = etiqueta(PnCrono, "LbPredeC");
    LbPredeC->hide();
    ImImatge = imatge(PnVideo, "ImImatge");
    PcImatge = etiqueta(PnVideo, "PcImatge");
    PcImatge->hide();

    // Never shown to the public: the box only holds the list of categories and the current one,
    // and its index change drives CbCateg_Click().
    CbCateg = new QComboBox(this);
    CbCateg->setObjectName(QStringLiteral("CbCateg"));
    CbCateg->hide();
    TmAuto.setObjectName(QStringLiteral("TmAuto"));
    Timer.setObjectName(QStringLiteral("Timer"));
    // Only connected here; nothing in this method starts the timer.
    connect(&Timer, &QTimer::timeout, this, &Panel::ACTUALITZARMATRIU);
}

// ---- Layers -----------------------------------------------------------------------------------

void Panel::mostrarCapa(Capa c)
{
    // Another layer ends the video, and the competition window is given back.
    if (c != Capa::Video)
        aturarVideo();
    // Exactly one layer is visible afterwards, or none when the value is not one of the four
    // tested below, as with the initial Capa::Cap.
    m_capa = c;
    PnLocal->setVisible(c == Capa::Notes);
    FrNotes->setVisible(c == Capa::Llistats);
    PnCrono->setVisible(c == Capa::Crono);
    PnVideo->setVisible(c == Capa::Video);
}

// The layers have no Qt layout, so each is stretched to the window by hand, along with the
// background and media pictures.
void Panel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    for (QWidget *w : {static_cast<QWidget *>(PnLocal), static_cast<QWidget *>(FrNotes),
                       static_cast<QWidget *>(PnCrono), static_cast<QWidget *>(PnVideo)})
        w->setGeometry(rect());
    ImFons->setGeometry(rect());
    ImImatge->setGeometry(rect());
    // The line keeps its start and height and runs to the right edge. With a start of 100 and a
    // window 1920 wide it is 1820 wide; if the window is narrower than the start, qMax keeps it at
    // 1 instead of a negative width.
    if (m_liniaFinsAlFinal)
        Linia->setGeometry(m_liniaInici, Linia->y(), qMax(1, width() - m_liniaInici), Linia->height());
    // A stored score layout made for a larger window shrinks to this one (and grows back).
    if (m_dissenyLlegit && escalaDissenyNotes() != m_escalaNotes) {
        // Reapplied only when the scale really changes, since a resize can come many times in a
        // row. The participant shown is then presented again, because the layout pass alone does
        // not place that content.
        aplicarDissenyNotes();
        if (m_notesMostrades)
            presentacio(*m_notesMostrades);
    }
    if (SgClas)
        mesurarLlistat();
}

// Compares the left edge of the window with that of the primary screen; without a primary screen
// the origin counts as 0.
bool Panel::segonMonitor() const
{
    const QScreen *primaria = QGuiApplication::primaryScreen();
    const int origen = primaria ? primaria->geometry().left() : 0;
    return esSegonMonitor(geometry().left(), origen);
}
// ---- Activation -----------------------------------------------------------------------------

bool Panel::event(QEvent *e)
{
    // Every key belongs to the display (its own posted keys too): no other window's shortcut
    // takes it, whichever window is active when it is delivered.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary key press to this window
        // instead of triggering a shortcut.
        e->accept();
        return true;
    }
    if (e->type() == QEvent::WindowActivate) {
        const bool r = QWidget::event(e);
        // Queued, so that the activation runs after Qt has finished handling the event.
        // Form_Activate() processes events itself and must not do so from inside the delivery of
        // this one. Qt drops the queued call if the display is deleted first.
        QMetaObject::invokeMethod(this, &Panel::Form_Activate, Qt::QueuedConnection);
        return r;
    }
    return QWidget::event(e);
}

void Panel::deixarPassarEsdeveniments()
{
    if (!m_tancat)
        QCoreApplication::processEvents();
}

Panel::Ocupat::~Ocupat()
{
    // Only the last holder deletes. If miniatura() runs inside an activation the count goes 1, 2,
    // 1, 0, and the deletion is asked for at 0. deleteLater() leaves it to the event loop, so the
    // code still on the stack can return.
    if (--m_panel->m_ocupat == 0 && m_panel->m_esborrarEnAcabar) {
        m_panel->m_esborrarEnAcabar = false;
        m_panel->deleteLater();
    }
}

// Carries out the word in Tag in three stages: reload the layouts and options if due, set up
// polling and paging on a second monitor, then let executarOrdre() turn the word into steps and
// run them in order.
void Panel::Form_Activate()
{
    const Ocupat ocupat(this);
    // Counted on entry: a changed count tells the waiting tab that an activation has begun, not
    // that its steps are done.
    ++m_activacions;
    // Waiting events run before Tag is read, so a word changed by one of them is the one carried
    // out.
    deixarPassarEsdeveniments();
    if (recarregaDisseny(Tag, m_primeraActivacio)) {
        carregarOcults();
        const QString interval = common::Settings::read(QStringLiteral("Pantalla"), QStringLiteral("IntervalAuto"));
        // The setting is in seconds and the three zeros turn it into milliseconds: "15" becomes
        // "15000" and so 15000. An empty setting gives 10 seconds.
        m_intervalPaginacio = interval.isEmpty() ? 10000 : int(common::Settings::leadingNumber(interval + QStringLiteral("000")));
        const QString passar = common::Settings::read(QStringLiteral("Pantalla"), QStringLiteral("SiPassarCate"));
        // On when the setting is empty, a number other than 0, or "True" in any case; "0" turns it
        // off. CentrarElements below is read the same way.
        m_passarCategoria = passar.isEmpty() || common::Settings::leadingNumber(passar) != 0 ||
                            passar.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        const QString centrar = common::Settings::read(QStringLiteral("Pantalla"), QStringLiteral("CentrarElements"));
        m_centrarElements = centrar.isEmpty() || common::Settings::leadingNumber(centrar) != 0 ||
                            centrar.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        const QString rscreen = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
        if (QFileInfo(rscreen).isFile()) {
            try {
                // Opened before the three layout passes. A store error in any of these four calls
                // skips the ones after it, and the activation continues with the values already
                // held.
                m_rscreen = store::Database::open(rscreen, common::connexioPrograma());
                ACTUALITZARLABELS();
                ACYUALITZARLABELSCRONO();
                ACYUALITZARLABELSLLISTATS();
            } catch (const store::StoreError &) {
            }
        }
        if (m_referBanderes || m_primeraActivacio)
            CREARBANDERES();
        m_referBanderes = false;
    }
    m_marcarRegistre = false;
    // Polling and automatic paging are touched only on a second monitor; on a single screen the
    // paging timer and its flags stay as they were.
    if (segonMonitor()) {
        comprovarSondeig();
        if (hooksPanel().botoMedaller)
            m_siMedaller = hooksPanel().botoMedaller();
        if (hooksPanel().botoPaginacio && hooksPanel().botoPaginacio() && iniciaPaginacio(Tag)) {
            m_paginacioDemanada = true;
            // Starting a timer that already runs restarts it, so the page shown gets a full
            // interval after each such activation.
            TmAuto.start(m_intervalPaginacio);
            m_paginacioAutomatica = true;
            regleCategoria();
        } else {
            m_paginacioDemanada = false;
            TmAuto.stop();
            m_paginacioAutomatica = false;
        }
    }
    EstatOrdre estat;
    estat.primeraActivacio = m_primeraActivacio;
    estat.capa = m_capa;
    estat.escriptoriPreparat = hooksPanel().escriptoriPreparat && hooksPanel().escriptoriPreparat();
    const ResultatOrdre r = executarOrdre(Tag, estat);
    // The remaining word and the first-activation flag are stored before any step runs, so an
    // activation that comes in during a step sees the new state. The steps themselves are in a
    // local result it cannot change.
    Tag = r.tag;
    m_primeraActivacio = r.primeraActivacio;
    QPointer<Panel> viu(this);
    for (const Pas &p : r.passos) {
        if (!viu)
            return;
        switch (p.accio) {
        // The key is only queued here; it is handled when events are next processed, which is
        // normally after the remaining steps.
        case Accio::Tecla: postarTecla(p.tecla, p.caracter); break;
        case Accio::MostrarExercici:
            // The layer is tested after the click, since only the ranking layer has a row to move
            // to.
            BtNum_Click();
            if (m_capa == Capa::Llistats)
                ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE();
            break;
        case Accio::PrimerInici: COMENCARCOMPETICIO(); break;
        case Accio::RanquingInicial: ranquingInicial(); break;
        case Accio::RegleCategoria: regleCategoria(); break;
        case Accio::Negre:
            ImGo->clear();
            ImGo->hide();
            amagarRellotges();
            break;
        // Shows the two-cell clock, blank and then 0, and hides the four-cell clock.
        case Accio::Go:
            posarImatge(ImGo, common::Pictures::image(QStringLiteral("Go.jpg")));
            ImGo->show();
            LbTime2[0]->setText(QString());
            LbTime2[1]->setText(QStringLiteral("0"));
            for (QLabel *l : LbTime)
                l->hide();
            for (QLabel *l : LbTime2)
                l->show();
            break;
        case Accio::GoExercici:
            posarImatge(ImGo, common::Pictures::image(QStringLiteral("Go.jpg")));
            ImGo->show();
            for (QLabel *l : LbTime2)
                l->hide();
            // The four cells read 0:00. They are left alone if the stored layout hides this clock;
            // with no stored entry for it they are shown.
            if (!m_disseny.time2 || m_disseny.time2->visible) {
                for (int i : {0, 2, 3})
                    LbTime[i]->setText(QStringLiteral("0"));
                for (QLabel *l : LbTime)
                    l->show();
            }
            break;
        case Accio::Stop:
            posarImatge(ImGo, common::Pictures::image(QStringLiteral("Stop.jpg")));
            ImGo->show();
            amagarRellotges();
            break;
        case Accio::RecursTriat:
            BUSCARRECURS();
            if (viu && hooksPanel().focusCompeticio)
                hooksPanel().focusCompeticio();
            break;
        case Accio::ObrirEditor: obrirEditor(); break;
        // Opens the resources again after obrirEditor() closed them. If the file is missing or
        // does not open, the activation goes on without them.
        case Accio::ReobrirRecursos: {
            const QString rscreen = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
            if (QFileInfo(rscreen).isFile()) {
                try {
                    m_rscreen = store::Database::open(rscreen, common::connexioPrograma());
                } catch (const store::StoreError &) {
                }
            }
            break;
        }
        case Accio::RefrescarVista: TbClas_ButtonClick(); break;
        case Accio::Miniatura: miniatura(); break;
        case Accio::SeguirExercici: seguirExercici(); break;
        case Accio::FocusCompeticio:
            if (hooksPanel().focusCompeticio)
                hooksPanel().focusCompeticio();
            break;
        }
    }
}

void Panel::obrirEditor()
{
    // Closed before the editor is called, so that the display holds no connection to the file
    // while the editor works on it.
    m_rscreen.close();
    if (hooksPanel().obrirEditor)
        hooksPanel().obrirEditor(this);
}

// Opens the resources just for this pass and closes them again, also after an error, because the
// editor is still using the file. Any layer other than the countdown takes the score layout path.
void Panel::aplicarDissenyEditor(Capa capa)
{
    const QString rscreen = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
    if (!QFileInfo(rscreen).isFile())
        return;
    try {
        m_rscreen = store::Database::open(rscreen, common::connexioPrograma());
        if (capa == Capa::Crono) {
            ACYUALITZARLABELSCRONO();
        } else {
            ACTUALITZARLABELS();
            // "(none)" chosen in the editor takes the background picture away.
            if (m_disseny.nomFons == QLatin1String("(none)")) {
                ImFons->clear();
                ImFons->hide();
            }
            // The name, team, flag and apparatus of the participant shown take their rows at once
            // (the group rows for a group).
            if (m_notesMostrades)
                presentacio(*m_notesMostrades);
        }
    } catch (const store::StoreError &) {
    }
    m_rscreen.close();
}
// Turns a command code into a Qt key press and release sent to this window. Characters are tested
// first, so that a character whose number falls in the function key range is not taken for a
// function key.
void Panel::postarTecla(int codi, bool esCaracter)
{
    int key = 0;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text;
    if (esCaracter && codi == vk::CtrlT) {
        key = Qt::Key_T;
        mods = Qt::ControlModifier;
        text = QString(QChar(vk::CtrlT));
    } else if (esCaracter) {
        // For digits and capital letters the Qt key value equals the character code, so the code
        // serves as the key: 'A' is 65, which is Qt::Key_A.
        key = codi == '+' ? Qt::Key_Plus : codi == '-' ? Qt::Key_Minus : codi;
        text = QString(QChar(codi));
    } else if (codi >= vk::F1 && codi <= vk::F12) {
        // Relies on both sets of function keys being consecutive: F5 lies 4 after F1 in each.
        // These keys and the page keys carry no text.
        key = Qt::Key_F1 + (codi - vk::F1);
    } else if (codi == vk::RePag) {
        key = Qt::Key_PageUp;
    } else if (codi == vk::AvPag) {
        key = Qt::Key_PageDown;
    }
    // Qt takes ownership of posted events and deletes them after delivery, so they must be on the
    // heap and not be deleted here. The press is queued before its release, as with a real key.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, mods, text));
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

void Panel::miniatura()
{
    const Ocupat ocupat(this);
    // Pending changes and repaints are handled first, so that the picture taken is up to date. The
    // display is grabbed only when there is a receiver for it.
    deixarPassarEsdeveniments();
    if (hooksPanel().miniatura)
        hooksPanel().miniatura(grab());
}
// ---- Closing ----------------------------------------------------------------------------------

void Panel::closeEvent(QCloseEvent *e)
{
    // Polling stops before the databases are closed, so that no poll finds them closed.
    Timer.stop();
    aturarVideo();
    habilitarCompeticio();
    m_db.close();
    m_rscreen.close();
    QWidget::closeEvent(e);
    m_tancat = true;
    // Qt looks at this attribute after the close event returns. Clearing it while a step is still
    // running keeps the object alive, and the last Ocupat to go deletes it instead; with no step
    // running Qt deletes it as usual.
    if (m_ocupat > 0 && testAttribute(Qt::WA_DeleteOnClose)) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        m_esborrarEnAcabar = true;
    }
}
}  // namespace display::ui
