#include "panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>

#include "common/apparatus.h"
#include "common/paths.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/units.h"
#include "display/dissenycrono.h"
#include "display/monitor.h"
#include "display/recorregut.h"
#include "display/ui/reproductor.h"
#include "display/textos.h"
#include "display/ui/graella.h"
#include "display/ui/tabpanel.h"
#include "ranking/ui/procediments.h"
#include "store/storeerror.h"

namespace display::ui {

namespace st = common::state;

namespace {

QPointer<Panel> g_panel;

int px(int twips)
{
    return common::units::twipsToPixels(twips);
}

QColor color(qint64 v)
{
    return common::units::vbColorToQColor(v);
}

// A value label keeps its right edge whatever its text: the stored Left is that edge.
void ajustarDreta(QLabel *l)
{
    const int dreta = l->property("dreta").toInt();
    l->adjustSize();
    l->move(dreta - l->width(), l->y());
}

QLabel *etiqueta(QWidget *pare, const char *nom)
{
    auto *l = new QLabel(pare);
    l->setObjectName(QLatin1String(nom));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QLabel *imatge(QWidget *pare, const char *nom)
{
    QLabel *l = etiqueta(pare, nom);
    l->setScaledContents(true);
    l->hide();
    return l;
}

void posarImatge(QLabel *l, const QImage &img)
{
    if (!img.isNull())
        l->setPixmap(QPixmap::fromImage(img));
}

// The design layout of the score layer (twips), used until a stored layout replaces it.
Estil estilText(int left, int top, int mida, bool negreta, qint64 cfont)
{
    Estil e;
    e.left = left;
    e.top = top;
    e.tamany = mida;
    e.bold = negreta;
    e.font = QStringLiteral("Arial");
    e.cfont = cfont;
    e.cfons = 0;
    e.visible = true;
    return e;
}

Estil estilImatge(int left, int top, int alt, int ample)
{
    Estil e;
    e.left = left;
    e.top = top;
    e.tamany = alt;
    e.llarg = ample;
    e.llargBuit = false;
    e.visible = true;
    return e;
}

constexpr qint64 Blanc = 0xFFFFFF;
constexpr qint64 Groc = 0x00FFFF;   // stored colour values: red in the low byte

}  // namespace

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
    connect(CbCateg, &QComboBox::currentIndexChanged, this, [this] { CbCateg_Click(); });
    configurarSondeig();
}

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

void Panel::construir()
{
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
        LbPredeN[i]->setObjectName(i == 0 ? QStringLiteral("LbPredeN") : QStringLiteral("LbPredeN%1").arg(i + 1));
        LbPredeN[i]->hide();
    }
    for (int i = 0; i < 2; ++i) {
        LbTime2[i] = etiqueta(PnLocal, "LbTime2");
        LbTime2[i]->setObjectName(QStringLiteral("LbTime2%1").arg(i));
        LbTime2[i]->setAlignment(Qt::AlignCenter);
        LbTime2[i]->hide();
    }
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

    CbCateg = new QComboBox(this);
    CbCateg->setObjectName(QStringLiteral("CbCateg"));
    CbCateg->hide();
    TmAuto.setObjectName(QStringLiteral("TmAuto"));
    Timer.setObjectName(QStringLiteral("Timer"));
    connect(&Timer, &QTimer::timeout, this, &Panel::ACTUALITZARMATRIU);
}

void Panel::dissenyInicial()
{
    // A design for a 16:9 screen of 1280 x 720 pixels (19200 x 10800 twips).
    m_registres.insert(QStringLiteral("Nom"), estilText(600, 900, 40, true, Blanc));
    m_registres.insert(QStringLiteral("NomC"), estilText(600, 900, 40, true, Blanc));
    m_registres.insert(QStringLiteral("Equip"), estilText(600, 2000, 28, false, Groc));
    m_registres.insert(QStringLiteral("EquipC"), estilText(600, 2000, 28, false, Groc));
    m_registres.insert(QStringLiteral("Banderes"), estilImatge(15600, 900, 1800, 2700));
    m_registres.insert(QStringLiteral("BanderesC"), estilImatge(15600, 900, 1800, 2700));
    m_registres.insert(QStringLiteral("Aparell"), estilImatge(900, 4200, 2700, 2700));
    m_registres.insert(QStringLiteral("AparellC"), estilImatge(600, 4200, 1800, 1800));
    const struct {
        QLabel *l;
        const char *clau;
        int dreta, top, mida;
        bool negreta;
        qint64 cfont;
    } valors[] = {
        {LbExe, "NP", 11400, 3600, 32, false, Blanc},   {LbNotaA, "NotaA", 11400, 4600, 32, false, Blanc},
        {LbEle, "Elem", 11400, 5600, 32, false, Blanc}, {LbPenal, "Penal", 11400, 6600, 32, false, Groc},
        {LbD1, "D1", 14400, 3600, 20, false, Groc},     {LbD2, "D2", 14400, 4300, 20, false, Groc},
        {LbSalt, "Nsalt", 14400, 6600, 20, false, Blanc}, {LbRan, "Ranq", 18600, 3600, 36, true, Groc},
        {LbPunts, "NF", 18600, 7000, 80, true, Blanc},
    };
    for (const auto &v : valors) {
        Estil e = estilText(v.dreta, v.top, v.mida, v.negreta, v.cfont);
        aplicarEstilText(v.l, e, false);
        v.l->setProperty("dreta", px(v.dreta));
        m_visibleValor.insert(QLatin1String(v.clau), true);
    }
    m_liniaInici = px(600);
    m_liniaFinsAlFinal = true;
    Linia->setGeometry(m_liniaInici, px(3300), qMax(1, width() - m_liniaInici * 2), 3);
    QPalette lp = Linia->palette();
    lp.setColor(QPalette::Window, Qt::white);
    Linia->setPalette(lp);
    ImGo->setGeometry(px(15600), px(3600), px(1800), px(1800));
    for (int i = 0; i < 4; ++i)
        aplicarEstilText(LbTime[i], estilText(900 + i * 600, 8400, 36, true, Blanc), false);
    for (int i = 0; i < 2; ++i)
        aplicarEstilText(LbTime2[i], estilText(15600 + i * 900, 8400, 48, true, Groc), false);
    aplicarEstilText(TxCompe, estilText(600, 300, 28, true, Blanc));
    aplicarEstilText(LbCate, estilText(600, 1200, 24, true, Groc));
    aplicarEstilText(LbSub, estilText(10800, 1200, 20, false, Blanc));
    aplicarEstilText(LbRot, estilText(10800, 1800, 20, false, Blanc));
    for (int i = 0; i < 2; ++i) {
        aplicarEstilText(LbEnt[i], estilText(6000 + i * 3600, 2400, 200, true, Blanc), false);
        LbEnt[i]->setText(QStringLiteral("0"));
        LbEnt[i]->adjustSize();
    }
    ImCrono->setGeometry(px(900), px(900), px(2700), px(2700));
}

// ---- Layers -----------------------------------------------------------------------------------

void Panel::mostrarCapa(Capa c)
{
    // Another layer ends the video, and the competition window is given back.
    if (c != Capa::Video)
        aturarVideo();
    m_capa = c;
    PnLocal->setVisible(c == Capa::Notes);
    FrNotes->setVisible(c == Capa::Llistats);
    PnCrono->setVisible(c == Capa::Crono);
    PnVideo->setVisible(c == Capa::Video);
}

void Panel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    for (QWidget *w : {static_cast<QWidget *>(PnLocal), static_cast<QWidget *>(FrNotes),
                       static_cast<QWidget *>(PnCrono), static_cast<QWidget *>(PnVideo)})
        w->setGeometry(rect());
    ImFons->setGeometry(rect());
    ImImatge->setGeometry(rect());
    if (m_liniaFinsAlFinal)
        Linia->setGeometry(m_liniaInici, Linia->y(), qMax(1, width() - m_liniaInici), Linia->height());
    if (SgClas)
        mesurarLlistat();
}

bool Panel::segonMonitor() const
{
    const QScreen *primaria = QGuiApplication::primaryScreen();
    const int origen = primaria ? primaria->geometry().left() : 0;
    return esSegonMonitor(geometry().left(), origen);
}

// ---- Layout ---------------------------------------------------------------------------------

void Panel::aplicarEstilText(QLabel *l, const Estil &e, bool ambVisible)
{
    QFont f(e.font.isEmpty() ? QStringLiteral("Arial") : e.font);
    if (e.tamany > 0)
        f.setPointSize(e.tamany);
    f.setBold(e.bold);
    f.setItalic(e.italic);
    f.setUnderline(e.under);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color(e.cfont));
    p.setColor(QPalette::Window, color(e.cfons));
    l->setPalette(p);
    l->setAutoFillBackground(e.opac);
    l->move(px(e.left), px(e.top));
    l->adjustSize();
    if (ambVisible)
        l->setVisible(e.visible);
}

void Panel::aplicarEstilImatge(QWidget *w, const Estil &e, bool ambVisible)
{
    w->setGeometry(px(e.left), px(e.top), px(e.llarg), px(e.tamany));
    if (ambVisible)
        w->setVisible(e.visible);
}

void Panel::ACTUALITZARLABELS()
{
    if (!m_rscreen.isOpen())
        return;
    try {
        m_disseny = llegirDissenyNotes(m_rscreen);
    } catch (const store::StoreError &) {
        return;
    }
    const DissenyNotes &d = m_disseny;
    for (auto it = d.registres.cbegin(); it != d.registres.cend(); ++it)
        m_registres.insert(it.key(), it.value());
    if (d.linia) {
        const Estil &e = *d.linia;
        m_liniaInici = px(e.left);
        m_liniaFinsAlFinal = e.llargBuit;
        const int fi = e.llargBuit ? PnLocal->width() : px(e.llarg);
        Linia->setGeometry(m_liniaInici, px(e.top), qMax(1, fi - m_liniaInici), 3);
        QPalette lp = Linia->palette();
        lp.setColor(QPalette::Window, color(e.cfont));
        Linia->setPalette(lp);
        Linia->setVisible(e.visible);
        QPalette pp = PnLocal->palette();
        pp.setColor(QPalette::Window, color(e.cfons));
        PnLocal->setPalette(pp);
        PnLocal->setAutoFillBackground(true);
    }
    const QHash<QString, QLabel *> valors = {
        {QStringLiteral("NP"), LbExe},     {QStringLiteral("D1"), LbD1},     {QStringLiteral("D2"), LbD2},
        {QStringLiteral("Penal"), LbPenal}, {QStringLiteral("NotaA"), LbNotaA}, {QStringLiteral("Elem"), LbEle},
        {QStringLiteral("NF"), LbPunts},   {QStringLiteral("Ranq"), LbRan},   {QStringLiteral("Nsalt"), LbSalt},
    };
    for (auto it = d.valors.cbegin(); it != d.valors.cend(); ++it) {
        QLabel *l = valors.value(it.key());
        const bool visible = l->isVisibleTo(PnLocal);
        aplicarEstilText(l, it.value(), false);
        l->setVisible(visible);
        l->setProperty("dreta", px(it.value().left));
        ajustarDreta(l);
        m_visibleValor.insert(it.key(), it.value().visible);
    }
    if (d.time1) {
        ColorTimeGo = d.time1->cfont;
        TimeGoVisible = d.time1->visible;
        for (int i = 0; i < 2; ++i) {
            const bool visible = LbTime2[i]->isVisibleTo(PnLocal);
            aplicarEstilText(LbTime2[i], *d.time1, false);
            LbTime2[i]->setVisible(visible);
        }
        LbTime2[1]->move(LbTime2[0]->x() + LbTime2[1]->width(), LbTime2[1]->y());
        LbTime2[0]->resize(LbTime2[1]->width(), LbTime2[0]->height());
    }
    if (d.time2) {
        TimeExerciciVisible = d.time2->visible;
        for (int i = 0; i < 4; ++i) {
            const bool visible = LbTime[i]->isVisibleTo(PnLocal);
            aplicarEstilText(LbTime[i], *d.time2, false);
            LbTime[i]->setVisible(visible);
        }
        const int w = LbTime[0]->width();
        for (int i = 1; i < 4; ++i)
            LbTime[i]->setGeometry(LbTime[i - 1]->x() + w, LbTime[0]->y(), w, LbTime[0]->height());
    }
    if (d.go)
        aplicarEstilImatge(ImGo, *d.go, false);
    for (const TextLliure &t : d.textos) {
        QLabel *l = LbPredeN[t.index - 1];
        l->setText(t.text);
        aplicarEstilText(l, t.estil);
    }
    if (!d.fons.isEmpty()) {
        const QImage img(d.fons);
        if (!img.isNull()) {
            ImFons->setPixmap(QPixmap::fromImage(img));
            ImFons->lower();
            ImFons->show();
        }
    }
}

void Panel::carregarOcults()
{
    for (int a = 1; a <= 6; ++a) {
        const QString v = common::Settings::read(QStringLiteral("LlistatCompe"), common::apparatusHideKey(a));
        m_ocults[a] = !v.isEmpty() && common::Settings::leadingNumber(v) == 0;
    }
}

// ---- Activation -----------------------------------------------------------------------------

bool Panel::event(QEvent *e)
{
    // Every key belongs to the display (its own posted keys too): no other window's shortcut
    // takes it, whichever window is active when it is delivered.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::WindowActivate) {
        const bool r = QWidget::event(e);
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
    if (--m_panel->m_ocupat == 0 && m_panel->m_esborrarEnAcabar) {
        m_panel->m_esborrarEnAcabar = false;
        m_panel->deleteLater();
    }
}

void Panel::Form_Activate()
{
    const Ocupat ocupat(this);
    ++m_activacions;
    deixarPassarEsdeveniments();
    if (recarregaDisseny(Tag, m_primeraActivacio)) {
        carregarOcults();
        const QString interval = common::Settings::read(QStringLiteral("Pantalla"), QStringLiteral("IntervalAuto"));
        m_intervalPaginacio = interval.isEmpty() ? 10000 : int(common::Settings::leadingNumber(interval + QStringLiteral("000")));
        const QString passar = common::Settings::read(QStringLiteral("Pantalla"), QStringLiteral("SiPassarCate"));
        m_passarCategoria = passar.isEmpty() || common::Settings::leadingNumber(passar) != 0 ||
                            passar.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        const QString centrar = common::Settings::read(QStringLiteral("Pantalla"), QStringLiteral("CentrarElements"));
        m_centrarElements = centrar.isEmpty() || common::Settings::leadingNumber(centrar) != 0 ||
                            centrar.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        const QString rscreen = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
        if (QFileInfo(rscreen).isFile()) {
            try {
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
    if (segonMonitor()) {
        comprovarSondeig();
        if (hooksPanel().botoMedaller)
            m_siMedaller = hooksPanel().botoMedaller();
        if (hooksPanel().botoPaginacio && hooksPanel().botoPaginacio() && iniciaPaginacio(Tag)) {
            m_paginacioDemanada = true;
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
    Tag = r.tag;
    m_primeraActivacio = r.primeraActivacio;
    QPointer<Panel> viu(this);
    for (const Pas &p : r.passos) {
        if (!viu)
            return;
        switch (p.accio) {
        case Accio::Tecla: postarTecla(p.tecla, p.caracter); break;
        case Accio::MostrarExercici:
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
    m_rscreen.close();
    if (hooksPanel().obrirEditor)
        hooksPanel().obrirEditor(this);
}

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

void Panel::amagarRellotges()
{
    for (QLabel *l : LbTime)
        l->hide();
    for (QLabel *l : LbTime2)
        l->hide();
}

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
        key = codi == '+' ? Qt::Key_Plus : codi == '-' ? Qt::Key_Minus : codi;
        text = QString(QChar(codi));
    } else if (codi >= vk::F1 && codi <= vk::F12) {
        key = Qt::Key_F1 + (codi - vk::F1);
    } else if (codi == vk::RePag) {
        key = Qt::Key_PageUp;
    } else if (codi == vk::AvPag) {
        key = Qt::Key_PageDown;
    }
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, mods, text));
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

void Panel::miniatura()
{
    const Ocupat ocupat(this);
    deixarPassarEsdeveniments();
    if (hooksPanel().miniatura)
        hooksPanel().miniatura(grab());
}

// ---- Keys -----------------------------------------------------------------------------------

void Panel::keyPressEvent(QKeyEvent *e)
{
    if (m_videoEnCurs) {
        teclaReproductor(e, false);
        return;
    }
    m_teclaPremuda = e->key();
    const auto fi = qScopeGuard([this] { m_teclaPremuda = 0; });
    const int codi = codiTecla(e->key(), e->modifiers() & Qt::KeypadModifier);
    if (codi == vk::F11) {
        OcultarNotes();
        mostrarCapa(Capa::Video);
        return;
    }
    if (codi == vk::Control)
        m_paginacioDemanada = true;
    if (codi == vk::Alt) {
        m_siMedaller = !m_siMedaller;
        CbCateg_Click();
    }
    int c = 0;
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        c = e->key() - Qt::Key_A + 1;
    else if (!e->text().isEmpty() && e->text().at(0).unicode() < 256)
        c = e->text().at(0).unicode();
    if (c != 0)
        caracter(c, false);
}

void Panel::keyReleaseEvent(QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return;
    if (m_videoEnCurs && m_teclaVideo != 0 && e->key() == m_teclaVideo) {
        // The key that started the video is let go: the video goes on.
        m_teclaVideo = 0;
        return;
    }
    if (m_videoEnCurs) {
        // Letting go of a modifier does not stop the video.
        if (e->key() != Qt::Key_Shift && e->key() != Qt::Key_Control && e->key() != Qt::Key_Alt &&
            e->key() != Qt::Key_Meta)
            teclaReproductor(e, true);
        return;
    }
    int k = codiTecla(e->key(), e->modifiers() & Qt::KeypadModifier);
    if (segonMonitor())
        k = filtreSegonMonitor(k, Tag);
    if (k != vk::Esc) {
        m_escPremut = false;
        ImImatge->hide();
    }
    if (m_terminalPanel == 3)
        k = filtreTerminal(k, hooksPanel().seleccioOferta && hooksPanel().seleccioOferta(), m_ocults);
    switch (teclaAlliberada(k)) {
    case TeclaAlliberada::Esc:
        if (m_escPremut) {
            close();
            return;
        }
        m_escPremut = true;
        break;
    case TeclaAlliberada::Notes:
        mostrarCapa(Capa::Notes);
        TmAuto.stop();
        m_paginacioAutomatica = false;
        break;
    case TeclaAlliberada::Ranquing: capaRanquing(k - 113); break;
    case TeclaAlliberada::Ajuda: mostrarAjuda(); return;
    case TeclaAlliberada::Editor: obrirEditor(); break;
    case TeclaAlliberada::Cap: break;
    }
    if (k == vk::Control)
        m_paginacioDemanada = false;
    if (k != 0)
        caracter(k, true);
}

void Panel::caracter(int c, bool alliberada)
{
    if (c != vk::CtrlT && LbEnt[1]->isHidden() && hooksPanel().aturarCompteEnrere)
        hooksPanel().aturarCompteEnrere();
    m_marcarRegistre = false;
    m_modeCerca = 1;
    const AccioCaracter a = accioCaracter(c, m_capa, CbCateg->currentIndex() <= 0);
    switch (a.accio) {
    case Caracter::Crono: compteEnrere(); break;
    case Caracter::Digit:
        // Only a typed character goes into the number box; a released key's code does not.
        if (alliberada)
            break;
        if (c == vk::Retroces)
            TxNum.chop(1);
        else if (TxNum.size() < 4)
            TxNum += QChar(c);
        break;
    case Caracter::Mostrar:
        if (!TxNum.isEmpty())
            BtNum_Click();
        break;
    case Caracter::Seguent:
    case Caracter::Anterior:
        m_sentitPas = a.accio == Caracter::Seguent ? 3 : 2;
        PasarGimnastaOrdrePas();
        break;
    case Caracter::SeguentAparell:
        if (!m_files.isEmpty()) {
            m_fila = (m_fila + 1) % m_files.size();
            st::OrdrePasActual = m_files[m_fila].ordrepas;
            m_modeCerca = 2;
            m_fila = mirarAcces(m_files, m_fila, m_modeCerca, m_ocults);
            m_modeCerca = 1;
            ACTUALITZARNOTES();
        }
        break;
    case Caracter::CommutarCategoria:
        m_mostrarCategoria = !m_mostrarCategoria;
        if (m_mostrarCategoria)
            regleCategoria();
        else
            LbCate->clear();
        break;
    case Caracter::PrimeraCategoria:
        if (CbCateg->currentIndex() == 0) {
            CbCateg_Click();
            LbCate->clear();
        } else if (CbCateg->currentIndex() == 1 || CbCateg->count() < 2) {
            CbCateg_Click();
        } else {
            seleccionarCategoria(1);
        }
        break;
    case Caracter::UltimaCategoria:
        if (CbCateg->currentIndex() == 0) {
            CbCateg_Click();
            LbCate->clear();
        } else if (CbCateg->currentIndex() == CbCateg->count() - 1) {
            CbCateg_Click();
        } else {
            seleccionarCategoria(CbCateg->count() - 1);
        }
        break;
    case Caracter::Recurs:
        TeclaRecurs = a.lletra;
        BUSCARRECURS();
        break;
    case Caracter::CommutarConjunts:
        EsLlistatConjuntPanel = !EsLlistatConjuntPanel;
        ACTUALITZARLLISTATSCOMPETICIONS();
        PANELMEDALLER();
        break;
    case Caracter::PaginaAnterior: paginaAnterior(); break;
    case Caracter::PaginaSeguent: paginaSeguent(); break;
    case Caracter::Consumit: break;
    }
}

void Panel::capaRanquing(int vista)
{
    if (m_capa != Capa::Llistats)
        mostrarCapa(Capa::Llistats);
    OcultarNotes();
    LbEnt[0]->hide();
    LbEnt[1]->hide();
    for (QLabel *l : {TxCompe, LbCate, LbSub, LbRot})
        l->show();
    SgClas->show();
    if (m_paginacioDemanada) {
        TmAuto.start(m_intervalPaginacio);
        m_paginacioAutomatica = true;
        regleCategoria();
    } else {
        TmAuto.stop();
        m_paginacioAutomatica = false;
    }
    m_vista = vista;
    TbClas_ButtonClick();
}

void Panel::compteEnrere()
{
    if (m_capa != Capa::Crono)
        mostrarCapa(Capa::Crono);
    OcultarNotes();
    ImCrono->clear();
    int aparell = 0;
    if (algunOcult(m_ocults)) {
        for (int a = 1; a <= 6; ++a)
            if (!m_ocults[a])
                aparell = a;
    } else if (m_vista >= 3 && m_vista <= 8) {
        aparell = m_vista - 2;
    }
    if (aparell) {
        posarImatge(ImCrono, common::Pictures::apparatus(aparell));
        ImCrono->show();
    } else {
        ImCrono->hide();
    }
    TmAuto.stop();
    m_paginacioAutomatica = false;
    const int temps = hooksPanel().tempsCrono ? hooksPanel().tempsCrono() : 30;
    for (QLabel *l : LbEnt) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color(ColorCrono));
        l->setPalette(p);
    }
    const DigitsCrono d = digitsCrono(QString::number(temps));
    if (!d.unDigit) {
        LbEnt[0]->setText(d.primer);
        LbEnt[1]->setText(d.segon);
        LbEnt[1]->move(LbEnt[0]->x() + LbEnt[0]->width(), LbEnt[1]->y());
        LbEnt[0]->show();
    } else {
        LbEnt[1]->move(LbEnt[0]->x() + LbEnt[0]->width() / 2, LbEnt[1]->y());
        LbEnt[0]->clear();
        LbEnt[0]->hide();
        LbEnt[1]->setText(d.segon);
    }
    LbEnt[1]->show();
    if (hooksPanel().iniciarCompteEnrere)
        hooksPanel().iniciarCompteEnrere();
    setFocus();
}

// ---- The clocks the competition window runs --------------------------------------------------

namespace {

void posarText(QLabel *l, const QString &text)
{
    if (l->text() != text)
        l->setText(text);
}

void posarColor(QLabel *l, qint64 c)
{
    QPalette p = l->palette();
    if (p.color(QPalette::WindowText) != color(c)) {
        p.setColor(QPalette::WindowText, color(c));
        l->setPalette(p);
    }
}

}  // namespace

bool Panel::notesSenseNota() const
{
    return !PnLocal->isHidden() && LbPunts->isHidden();
}

bool Panel::llistatsVisibles() const
{
    return !FrNotes->isHidden();
}

int Panel::aparellMostrat() const
{
    return m_fila >= 0 && m_fila < m_files.size() ? m_files[m_fila].aparell : 0;
}

QString Panel::captioNom() const
{
    return LbNom->text();
}

bool Panel::rellotgeGoVisible() const
{
    return !LbTime2[0]->isHidden();
}

bool Panel::rellotgeExerciciVisible() const
{
    return !LbTime[3]->isHidden();
}

void Panel::dibuixarGo(const CaraGo &c, qint64 colorBase)
{
    if (c.posarDesenes)
        posarText(LbTime2[0], c.desenes);
    posarText(LbTime2[1], c.unitats);
    recolorarGo(colorBanda(c.banda, colorBase));
}

void Panel::recolorarGo(qint64 c)
{
    for (QLabel *l : LbTime2)
        posarColor(l, c);
}

void Panel::dibuixarExercici(const CaraExercici &c)
{
    posarText(LbTime[0], c.minuts);
    posarText(LbTime[2], c.desenes);
    posarText(LbTime[3], c.unitats);
    // Ten minutes and more show all their digits.
    LbTime[0]->adjustSize();
    LbTime[0]->resize(qMax(LbTime[0]->width(), LbTime[2]->width()), LbTime[0]->height());
}

void Panel::dibuixarCompte(const CaraCrono &c, qint64 colorBase)
{
    if (!c.unDigit) {
        LbEnt[0]->setText(c.primer);
        const int dreta = LbEnt[0]->x() + LbEnt[0]->width();
        if (LbEnt[1]->x() != dreta)
            LbEnt[1]->move(dreta, LbEnt[1]->y());
        LbEnt[1]->setText(c.segon);
        LbEnt[0]->show();
    } else {
        // The single digit stands centred on the pair.
        const int centre = LbEnt[0]->x() + LbEnt[0]->width() / 2;
        if (LbEnt[1]->x() != centre)
            LbEnt[1]->move(centre, LbEnt[1]->y());
        LbEnt[0]->clear();
        LbEnt[0]->hide();
        LbEnt[1]->setText(c.segon);
    }
    const qint64 c2 = colorBanda(c.banda, colorBase);
    for (QLabel *l : LbEnt)
        posarColor(l, c2);
}

void Panel::reiniciarGoStop()
{
    ImGo->hide();
    amagarRellotges();
}

void Panel::triarCategoria(int index)
{
    if (index >= 0 && index < CbCateg->count())
        CbCateg->setCurrentIndex(index);
}

void Panel::aturarPaginacio()
{
    TmAuto.stop();
    m_paginacioAutomatica = false;
}

void Panel::ACYUALITZARLABELSCRONO()
{
    if (!m_rscreen.isOpen())
        return;
    DissenyCrono d;
    try {
        d = llegirDissenyCrono(m_rscreen);
    } catch (const store::StoreError &) {
        return;
    }
    if (d.aparell) {
        aplicarEstilImatge(ImCrono, *d.aparell, true);
    }
    if (d.linia) {
        const Estil &e = *d.linia;
        const int fi = e.llargBuit ? PnLocal->width() : px(e.llarg);
        Line2->setGeometry(px(e.left), px(e.top), qMax(1, fi - px(e.left)), 3);
        QPalette lp = Line2->palette();
        lp.setColor(QPalette::Window, color(e.cfont));
        Line2->setPalette(lp);
        QPalette pp = PnCrono->palette();
        pp.setColor(QPalette::Window, color(e.cfons));
        PnCrono->setPalette(pp);
        PnCrono->setAutoFillBackground(true);
        Line2->setVisible(e.visible);
    }
    if (d.digits) {
        const Estil &e = *d.digits;
        ColorCrono = e.cfont;
        for (QLabel *l : LbEnt) {
            const bool visible = !l->isHidden();
            aplicarEstilText(l, e, false);
            l->setVisible(visible);
        }
        LbEnt[1]->move(LbEnt[0]->x() + LbEnt[0]->width(), LbEnt[0]->y());
    }
    if (d.teText) {
        if (d.textNul) {
            LbPredeC->hide();
        } else {
            LbPredeC->setText(d.text);
            aplicarEstilText(LbPredeC, d.estilText);
        }
    }
}

// ---- Categories -----------------------------------------------------------------------------

void Panel::regleCategoria()
{
    if (m_mostrarCategoria) {
        LbCate->setText(rotulCategoria(CbCateg->currentText(), st::Idioma));
        LbCate->adjustSize();
    }
}

void Panel::seleccionarCategoria(int index)
{
    CbCateg->setCurrentIndex(index);
    regleCategoria();
}

void Panel::ranquingInicial()
{
    const int index = CbCateg->count() >= 2 ? 1 : 0;
    if (hooksPanel().seleccionarCategoriaPanel)
        hooksPanel().seleccionarCategoriaPanel(index);
    if (CbCateg->count() > index)
        CbCateg->setCurrentIndex(index);
}

void Panel::seguirExercici()
{
    const QString categoria = hooksPanel().categoriaExercici ? hooksPanel().categoriaExercici() : QString();
    if (CbCateg->currentIndex() <= 0 || categoria == CbCateg->currentText()) {
        ACTUALITZARLLISTATSCOMPETICIONS();
        return;
    }
    if (!membresGrup(CbCateg->currentText()).isEmpty() &&
        ranking::ComprovarGrupCategoria(CbCateg->currentText(), categoria)) {
        ACTUALITZARLLISTATSCOMPETICIONS();
        return;
    }
    const int idx = CbCateg->findText(categoria, Qt::MatchFixedString);
    if (idx >= 0)
        seleccionarCategoria(idx);
}

void Panel::TrobarCategoriaGimnasta()
{
    if (!st::OpcioRanquinCat) {
        LbCate->clear();
        return;
    }
    QString categoria;
    if (m_terminalPanel == 3 && hooksPanel().categoriaExercici)
        categoria = hooksPanel().categoriaExercici();
    else if (m_fila >= 0 && m_fila < m_files.size())
        categoria = m_files[m_fila].categoria;
    if (st::EsGrupCategories && CbCateg->currentIndex() > 0 &&
        ranking::ComprovarGrupCategoria(CbCateg->currentText(), categoria))
        return;
    const int idx = CbCateg->findText(categoria, Qt::MatchFixedString);
    if (idx >= 0)
        seleccionarCategoria(idx);
}

// ---- The exercise -----------------------------------------------------------------------------

store::Database *Panel::db()
{
    if (!m_db.isOpen()) {
        try {
            m_db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        } catch (const store::StoreError &) {
            return nullptr;
        }
    }
    return &m_db;
}

void Panel::COMENCARCOMPETICIO()
{
    ImImatge->setGeometry(rect());
    db();
    if (TxNum.isEmpty() && st::NumActual != 0)
        TxNum = QString::number(st::NumActual);
    BtNum_Click();
    if (TabPanel *t = TabPanel::instance())
        t->posarActiuSiBuit(LbNom->text());
    setFocus();
}

void Panel::BtNum_Click()
{
    if (TxNum.isEmpty()) {
        setFocus();
        return;
    }
    const int dorsal = dorsalDeText(TxNum);
    store::Database *d = db();
    if (dorsal == 0 || !d)
        return;
    QVector<FilaRot> files;
    try {
        files = llegirFilesDorsal(*d, dorsal);
    } catch (const store::StoreError &) {
        return;
    }
    if (files.isEmpty())
        return;
    st::NumActual = files[0].num;
    const bool perOrdre = BtNumTag.isEmpty() && !(m_aparellPendent >= 6 && m_aparellPendent <= 11);
    Triatge t;
    t.aparellDemanat = BtNumTag;
    t.aparellPendent = m_aparellPendent;
    t.ordrePasDemanat = TxNumTag;
    t.modeCerca = m_modeCerca;
    t.ocults = m_ocults;
    const int fila = triarFila(files, t);
    BtNumTag = t.aparellDemanat;
    TxNumTag = t.ordrePasDemanat;
    m_modeCerca = t.modeCerca;
    m_files = files;
    m_fila = fila;
    if (perOrdre)
        st::OrdrePasActual = files[fila].ordrepas;
    m_aparellPendent = 0;
    const FilaRot &f = m_files[m_fila];
    LbNom->setText(QString::number(f.num) + QStringLiteral("  ") + f.nom);
    LbNom->adjustSize();
    NumPanel = f.num;
    NomPanel = f.nom;
    ClubPanel = f.club;
    ACTUALITZARNOTES();
    CONTROLROTACIO();
    TrobarCategoriaGimnasta();
    if (segonMonitor() && m_capa == Capa::Notes) {
        miniatura();
        if (hooksPanel().focusCompeticio)
            hooksPanel().focusCompeticio();
    } else {
        setFocus();
    }
}

void Panel::OcultarNotes()
{
    for (QLabel *l : {LbExe, LbD1, LbD2, LbPenal, LbNotaA, LbEle, LbPunts, LbRan, LbSalt})
        l->hide();
}

void Panel::posarValor(QLabel *l, const Valor &v, bool flag)
{
    if (!v.mostrat) {
        l->hide();
        l->clear();
        return;
    }
    l->setVisible(flag);
    l->setText(v.text);
    ajustarDreta(l);
}

void Panel::ACTUALITZARNOTES()
{
    const Ocupat ocupat(this);
    deixarPassarEsdeveniments();
    if (m_fila < 0 || m_fila >= m_files.size())
        return;
    const int sequencia = hooksPanel().sequenciaNum ? hooksPanel().sequenciaNum() : 0;
    if (sequencia != 0 && dorsalDeText(TxNum) != sequencia) {
        ImGo->hide();
        amagarRellotges();
    }
    store::Database *d = db();
    if (!d)
        return;
    DadesNotes n;
    try {
        n = omplirNotes(*d, m_files[m_fila]);
    } catch (const store::StoreError &) {
        return;
    }
    if (ImFlag->isVisibleTo(PnLocal)) {
        const QImage bandera = n.bandera.isEmpty() ? QImage() : QImage(n.bandera);
        if (bandera.isNull())
            ImFlag->clear();
        else
            ImFlag->setPixmap(QPixmap::fromImage(bandera));
    }
    LbEquip->setText(n.equip);
    LbEquip->adjustSize();
    const auto flag = [this](const char *clau) { return m_visibleValor.value(QLatin1String(clau), true); };
    posarValor(LbPunts, n.punts, flag("NF"));
    if (n.puntuat) {
        ImGo->hide();
        amagarRellotges();
    }
    posarValor(LbExe, n.dificultat, flag("NP"));
    posarValor(LbD1, n.d1, flag("D1"));
    posarValor(LbD2, n.d2, flag("D2"));
    posarValor(LbNotaA, n.artistic, flag("NotaA"));
    posarValor(LbEle, n.execucio, flag("Elem"));
    posarValor(LbPenal, n.penal, flag("Penal"));
    posarValor(LbSalt, n.temps, flag("Nsalt"));
    presentacio(n);
    m_notesMostrades = n;
    posarValor(LbRan, n.rang, flag("Ranq"));
    st::ObjectesConjunt = n.objectesConjunt;
    st::SegonAparellConjunt = n.segonAparellConjunt;
}

void Panel::presentacio(const DadesNotes &d)
{
    for (QLabel *l : {ImApa, ImApa2, LbApa, LbApa2})
        l->hide();
    const Presentacio &p = d.presentacio;
    const QString sufix = p.conjunt ? QStringLiteral("C") : QString();
    aplicarEstilText(LbNom, m_registres.value(QStringLiteral("Nom") + sufix));
    aplicarEstilText(LbEquip, m_registres.value(QStringLiteral("Equip") + sufix));
    aplicarEstilImatge(ImFlag, m_registres.value(QStringLiteral("Banderes") + sufix), true);
    if (!p.conjunt) {
        aplicarEstilImatge(ImApa, m_registres.value(QStringLiteral("Aparell")), false);
        posarImatge(ImApa, common::Pictures::apparatus(p.aparell));
        ImApa->show();
        return;
    }
    const Estil e = m_registres.value(QStringLiteral("AparellC"));
    const int w = px(e.llarg), h = px(e.tamany), l = px(e.left), t = px(e.top);
    LbApa->setGeometry(l, t, w, h);
    ImApa->setGeometry(l + w, t, w, h);
    if (!p.compte.isEmpty())
        posarImatge(LbApa, common::Pictures::icon(p.compte));
    posarImatge(ImApa, common::Pictures::apparatus(p.aparell));
    LbApa->show();
    ImApa->show();
    if (p.aparell2 != 0) {
        LbApa2->setGeometry(l + 2 * w, t, w, h);
        ImApa2->setGeometry(l + 3 * w, t, w, h);
        posarImatge(LbApa2, common::Pictures::icon(p.compte2));
        posarImatge(ImApa2, common::Pictures::apparatus(p.aparell2));
        LbApa2->show();
        ImApa2->show();
    }
}

void Panel::PasarGimnastaOrdrePas()
{
    store::Database *d = db();
    if (d) {
        const int actual = m_fila >= 0 && m_fila < m_files.size() ? m_files[m_fila].ordrepas : 0;
        try {
            if (const auto p = pasOrdre(*d, actual, m_sentitPas == 3, m_ocults)) {
                TxNumTag.clear();
                TxNum = QString::number(p->num);
                TxNumTag = QString::number(p->ordrepas);
                m_modeCerca = 1;
                BtNum_Click();
            }
        } catch (const store::StoreError &) {
        }
    }
    setFocus();
}

void Panel::CONTROLROTACIO()
{
    store::Database *d = db();
    if (!d || m_fila < 0 || m_fila >= m_files.size())
        return;
    const FilaRot &f = m_files[m_fila];
    bool queden = true;
    try {
        queden = quedenExercicis(*d, f.subdivisio);
    } catch (const store::StoreError &) {
        return;
    }
    const Rotuls r = rotulsRotacio(f.subdivisio, f.rotacio, queden, st::Idioma);
    if (r.canviaSub) {
        LbSub->setText(r.sub);
        LbSub->adjustSize();
    }
    if (r.canviaRot) {
        LbRot->setText(r.rot);
        LbRot->adjustSize();
    }
}

void Panel::closeEvent(QCloseEvent *e)
{
    Timer.stop();
    aturarVideo();
    habilitarCompeticio();
    m_db.close();
    m_rscreen.close();
    QWidget::closeEvent(e);
    m_tancat = true;
    if (m_ocupat > 0 && testAttribute(Qt::WA_DeleteOnClose)) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        m_esborrarEnAcabar = true;
    }
}

// ---- The competition window's side ------------------------------------------------------------

void VISUALITZARPANEL(const Enviament &e)
{
    Panel *p = Panel::instance();
    if (e.sincronitzarConjunt && !p && (!e.monitorExtes || e.num != 0))
        p = new Panel;
    if (e.sincronitzarConjunt && p) {
        // The rankings follow the participant sent: individuals or groups.
        try {
            store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
            p->EsLlistatConjuntPanel =
                db.scalar(QStringLiteral("Select Conjunt from gim where Dorsal = ?"), {e.num}).toInt() != 0;
        } catch (const store::StoreError &) {
        }
    }
    if (e.monitorExtes) {
        if (p && p->isVisible()) {
            if (e.num == 0)
                return;
            p->TxNum = QString::number(e.num);
            p->BtNumTag = e.aparell ? QString::number(e.aparell) : QString();
            p->raise();
            p->activateWindow();
            if (QApplication::activeWindow() == p)
                QMetaObject::invokeMethod(p, &Panel::Form_Activate, Qt::QueuedConnection);
            return;
        }
        if (!p)
            p = new Panel;
        if (e.num != 0) {
            p->TxNum = QString::number(e.num);
            p->BtNumTag = e.aparell ? QString::number(e.aparell) : QString();
        } else {
            p->Tag.clear();
        }
        QList<QRect> rects;
        const QList<QScreen *> pantalles = QGuiApplication::screens();
        for (QScreen *s : pantalles)
            rects << s->geometry();
        const int primaria = int(pantalles.indexOf(QGuiApplication::primaryScreen()));
        const int i = pantallaSegona(rects, primaria, e.finestraCompeticio);
        QScreen *s = i >= 0 ? pantalles[i] : QGuiApplication::primaryScreen();
        p->setGeometry(s->geometry());
        p->show();
        if (p->windowHandle())
            p->windowHandle()->setScreen(s);
        p->setGeometry(s->geometry());
        p->raise();
        p->activateWindow();
        return;
    }
    // A single screen: the display covers the primary screen, modal, until two Esc close it.
    if (!p)
        p = new Panel;
    p->TxNum = QString::number(e.num);
    p->BtNumTag = e.aparell ? QString::number(e.aparell) : QString();
    QScreen *s = QGuiApplication::primaryScreen();
    p->setWindowModality(Qt::ApplicationModal);
    p->setGeometry(s ? s->geometry() : QRect(0, 0, 1280, 720));
    QPointer<Panel> viu(p);
    QEventLoop bucle;
    QObject::connect(p, &QObject::destroyed, &bucle, &QEventLoop::quit);
    p->show();
    p->raise();
    p->activateWindow();
    if (viu)
        bucle.exec();
}

void tancarPanel()
{
    if (Panel *p = Panel::instance())
        p->close();
}

bool panelEsLlistatConjunt()
{
    Panel *p = Panel::instance();
    return p && p->EsLlistatConjuntPanel;
}

void setPanelEsLlistatConjunt(bool conjunt)
{
    if (Panel *p = Panel::instance())
        p->EsLlistatConjuntPanel = conjunt;
}

bool mostrarRecursPanel(QChar tecla)
{
    Panel *p = Panel::instance();
    if (!p)
        return false;
    p->TeclaRecurs = tecla.toUpper();
    p->BUSCARRECURS();
    return true;
}

Capa panelCapa()
{
    Panel *p = Panel::instance();
    return p ? p->capa() : Capa::Notes;
}

void panelPosarTag(const QString &paraula)
{
    if (Panel *p = Panel::instance())
        p->Tag = paraula;
}

bool panelVistaEquips()
{
    Panel *p = Panel::instance();
    return p && p->vistaRanquing() == 2;
}

void panelAplicarDisseny(Capa capa)
{
    if (Panel *p = Panel::instance())
        p->aplicarDissenyEditor(capa);
}

void panelMiniatura()
{
    QPointer<Panel> p = Panel::instance();
    if (!p)
        return;
    QCoreApplication::processEvents();
    if (p && hooksPanel().miniatura)
        hooksPanel().miniatura(p->grab());
}

void panelFocus()
{
    if (Panel *p = Panel::instance()) {
        p->raise();
        p->activateWindow();
        if (QApplication::activeWindow() == p)
            QMetaObject::invokeMethod(p, &Panel::Form_Activate, Qt::QueuedConnection);
    }
}

void panelVincOpcions()
{
    if (Panel *p = Panel::instance()) {
        p->Tag = QStringLiteral("VincOpcions");
        p->raise();
        p->activateWindow();
        if (QApplication::activeWindow() == p)
            QMetaObject::invokeMethod(p, &Panel::Form_Activate, Qt::QueuedConnection);
    }
}

}  // namespace display::ui
