/*
 * Edits a workstation's options on three tabs and stores them in the profile, except the mobile
 * mode, which goes to the competition file. The constructor builds the controls and fills them
 * from the profile or, for tasks 18 to 25, from a preset; showing the dialog then sets the two
 * mobile lists from the shared state. Rule methods keep dependent boxes in step, and most of them
 * also run when code changes a control, so the order in which boxes are filled matters. OK writes
 * the mobile mode first, since a failure there stops everything else.
 */
#include "competition_window/ui/restring.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ui/botons.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/tecles.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "competition_window/hooks.h"
#include "competition_window/profile.h"
#include "competition_window/ui/form2.h"
#include "competition_window/ui/form8.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace competition_window {

namespace st = common::state;
using common::Missatge;

namespace {

QString senseAmpersand(QString t)
{
    // Only the first mark goes; a text without one comes back unchanged.
    const int i = t.indexOf(QLatin1Char('&'));
    if (i >= 0)
        t.remove(i, 1);
    return t;
}

// The keys of the part and apparatus boxes ChGim(0) ... ChGim(13).
const char *const ClausGim[14] = {"Ocultar",       "OcultarEntrena", "OcultarJut",    "OcultarRotacio", "OcultarGrup",
                                  "OcultarPenal",  "OcultarSortir",  "OcultarCorda",  "OcultarAro",     "OcultarPilota",
                                  "OcultarMaces",  "OcultarCinta",   "OcultarMans",   "OcultarAparells"};
// The keys of the judge boxes ChFun(0) ... ChFun(11).
const char *const ClausFun[12] = {"TotJurat", "D1V", "D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6"};

QString clau(const char *k)
{
    return QString::fromLatin1(k);
}

QString zeroU(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A box takes a stored key read as a number; a missing key gives the default.
bool llegirCasella(const QString &key, bool perDefecte)
{
    return profile::present(key) ? profile::valor(key) != 0 : perDefecte;
}

}  // namespace

Restring::Restring(Form2 *form, bool xarxa, QWidget *parent) : QDialog(parent ? parent : form), m_form(form)
{
    setObjectName(QStringLiteral("Restring"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    construir();
    // Opening: the deduction box follows the competition, the mobile mode at opening is kept.
    ChCon->setEnabled(st::OpcioNotaEDeduccio == 0);
    // Kept so that BtSortir_Click() writes to the competition file only when the mode has really
    // changed.
    m_mobilObertura = st::OpcioXarxaMobil;
    TbOpcions->setCurrentIndex(xarxa ? 2 : 0);
    CbRed->addItems({Missatge(1055), Missatge(1056), Missatge(1057)});
    CbValidar->addItems({Missatge(1053), Missatge(1054)});
    // addItems() selects the first entry by itself. Going back to -1 makes a later
    // setCurrentIndex(0) a real change, so that reglaCbRed(0) runs; and as the connection comes
    // after this, clearing the lists triggers no rule.
    CbRed->setCurrentIndex(-1);
    CbValidar->setCurrentIndex(-1);
    connect(CbRed, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            reglaCbRed(i);
    });
    // Has to be last: it sets controls whose rules use the two lists and every box built above.
    LlegirOpcions();
}

void Restring::construir()
{
    const QString titol = m_form ? m_form->findChild<QAction *>(QStringLiteral("MnuOpcionsOcultar"))->text() : Missatge(22);
    setWindowTitle(senseAmpersand(titol));
    auto *lay = new QVBoxLayout(this);
    TbOpcions = new QTabWidget(this);
    TbOpcions->setObjectName(QStringLiteral("TbOpcions"));
    lay->addWidget(TbOpcions, 1);

    auto casella = [this](QWidget *parent, const QString &name, const QString &text) {
        auto *c = new QCheckBox(text, parent);
        c->setObjectName(name);
        return c;
    };

    // General.
    auto *general = new QWidget;
    auto *lg = new QVBoxLayout(general);
    ChCon = casella(general, QStringLiteral("ChCon"), Missatge(864));
    ChRes = casella(general, QStringLiteral("ChRes"), Missatge(860));
    ChSolicitar = casella(general, QStringLiteral("ChSolicitar"), Missatge(933));
    ChPanel = casella(general, QStringLiteral("ChPanel"), Missatge(870));
    ChExtens = casella(general, QStringLiteral("ChExtens"), Missatge(932));
    ChEnviar = casella(general, QStringLiteral("ChEnviar"), QStringLiteral("Habilitar enviar resultats Web"));
    for (QCheckBox *c : {ChCon, ChRes, ChSolicitar, ChPanel, ChExtens, ChEnviar}) {
        c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        lg->addWidget(c);
    }
    ChCon->setChecked(true);
    // Stays hidden unless LlegirOpcions() finds that the federation setting for web results is on.
    ChEnviar->hide();
    // eventFilter() waits for this box to lose the focus.
    ChExtens->installEventFilter(this);
    lg->addStretch();
    TbOpcions->addTab(general, Missatge(73));

    // Rights: the window's parts, the apparatus, the judges.
    auto *permisos = new QWidget;
    auto *lp = new QHBoxLayout(permisos);
    auto titolColumna = [](QWidget *parent, const QString &name, const QString &text) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(name);
        QFont f = l->font();
        f.setBold(true);
        f.setUnderline(true);
        l->setFont(f);
        return l;
    };
    auto *c1 = new QVBoxLayout;
    LbUsers = titolColumna(permisos, QStringLiteral("LbUsers"), Missatge(797));
    c1->addWidget(LbUsers);
    const QString parts[7] = {Missatge(822), Missatge(270), Missatge(194), senseAmpersand(Missatge(195)),
                              senseAmpersand(Missatge(196)), senseAmpersand(Missatge(197)), senseAmpersand(Missatge(198))};
    // Box i is stored under ClausGim[i]: 0 to 6 are the window's parts, 7 to 12 the apparatus, and
    // 13 the box that says some apparatus are left out. The rules below address the boxes by these
    // numbers.
    for (int i = 0; i < 7; ++i) {
        ChGim[i] = casella(permisos, QStringLiteral("ChGim%1").arg(i), parts[i]);
        ChGim[i]->setChecked(true);
        c1->addWidget(ChGim[i]);
    }
    c1->addStretch();
    auto *c2 = new QVBoxLayout;
    LbApa = titolColumna(permisos, QStringLiteral("LbApa"), Missatge(278));
    c2->addWidget(LbApa);
    const int aparells[6] = {701, 834, 835, 698, 699, 700};
    for (int i = 7; i < 13; ++i) {
        ChGim[i] = casella(permisos, QStringLiteral("ChGim%1").arg(i), Missatge(aparells[i - 7]));
        ChGim[i]->setChecked(true);
        c2->addWidget(ChGim[i]);
    }
    ChGim[13] = casella(permisos, QStringLiteral("ChGim13"), Missatge(823));
    QFont italic = ChGim[13]->font();
    italic.setItalic(true);
    ChGim[13]->setFont(italic);
    c2->addWidget(ChGim[13]);
    c2->addStretch();
    auto *c3 = new QVBoxLayout;
    LbFun = titolColumna(permisos, QStringLiteral("LbFun"), Missatge(751));
    c3->addWidget(LbFun);
    // Boxes 0 and 1 are the two panel modes, 2 to 5 the D judges 1 to 4, and 6 to 11 the E judges
    // 1 to 6. ClausFun follows the same order.
    const QString jutges[12] = {Missatge(600), QStringLiteral("D - 1 (") + Missatge(849).mid(1) + QLatin1Char(')'),
                                QStringLiteral("D - 1"), QStringLiteral("D - 2"), QStringLiteral("D - 3"), QStringLiteral("D - 4"),
                                QStringLiteral("E - 1"), QStringLiteral("E - 2"), QStringLiteral("E - 3"), QStringLiteral("E - 4"),
                                QStringLiteral("E - 5"), QStringLiteral("E - 6")};
    for (int i = 0; i < 12; ++i) {
        ChFun[i] = casella(permisos, QStringLiteral("ChFun%1").arg(i), jutges[i]);
        // Box 1 starts unticked because it and box 0 exclude each other.
        ChFun[i]->setChecked(i != 1);
        c3->addWidget(ChFun[i]);
        // The judge boxes' rule runs on the user's click only.
        connect(ChFun[i], &QCheckBox::clicked, this, [this, i] { reglaJurat(i); });
    }
    c3->addStretch();
    lp->addLayout(c1, 1);
    lp->addLayout(c2, 1);
    lp->addLayout(c3, 1);
    TbOpcions->addTab(permisos, Missatge(855));
    // Connected only now, when all the apparatus boxes exist and have their first ticks, because
    // the rule counts all six. Unlike clicked, toggled also fires for changes made by code, so
    // presets and stored values pass through the rule too.
    for (int i = 7; i < 14; ++i)
        connect(ChGim[i], &QCheckBox::toggled, this, [this, i] { reglaAparell(i); });

    // Local network.
    auto *xarxa = new QWidget;
    auto *lx = new QGridLayout(xarxa);
    ChAct = casella(xarxa, QStringLiteral("ChAct"), Missatge(856) + QStringLiteral(": ") + Missatge(790));
    lx->addWidget(ChAct, 0, 0);
    LbEquip = new QLabel(Missatge(481) + QStringLiteral("\t\n (") + Missatge(796) + QLatin1Char(')'), xarxa);
    LbEquip->setObjectName(QStringLiteral("LbEquip"));
    TxEquip = new QComboBox(xarxa);
    TxEquip->setObjectName(QStringLiteral("TxEquip"));
    for (int i = 1; i <= 50; ++i)
        TxEquip->addItem(QString::number(i));
    auto *interval = new QHBoxLayout;
    interval->addWidget(LbEquip);
    interval->addWidget(TxEquip);
    lx->addLayout(interval, 0, 1, Qt::AlignRight);
    const int opcions[3] = {858, 1052, 859};
    for (int i = 0; i < 3; ++i) {
        OpXarxa[i] = new QRadioButton(Missatge(opcions[i]), xarxa);
        OpXarxa[i]->setObjectName(QStringLiteral("OpXarxa%1").arg(i));
    }
    // Ticked before the connections below, so building the dialog does not run reglaOpcio().
    OpXarxa[0]->setChecked(true);
    CbRed = new QComboBox(xarxa);
    CbRed->setObjectName(QStringLiteral("CbRed"));
    CbValidar = new QComboBox(xarxa);
    CbValidar->setObjectName(QStringLiteral("CbValidar"));
    ChPas = casella(xarxa, QStringLiteral("ChPas"), Missatge(359));
    lx->addWidget(OpXarxa[0], 1, 0, 1, 2);
    lx->addWidget(CbRed, 2, 0, 1, 2);
    lx->addWidget(CbValidar, 3, 0, 1, 2);
    lx->addWidget(OpXarxa[1], 4, 0, 1, 2);
    lx->addWidget(OpXarxa[2], 5, 0, 1, 2);
    lx->addWidget(ChPas, 6, 0, 1, 2);
    lx->setRowStretch(7, 1);
    TbOpcions->addTab(xarxa, Missatge(856));
    // The network controls start disabled, matching the unticked ChAct; reglaXarxa() enables them.
    for (QWidget *w : {static_cast<QWidget *>(OpXarxa[0]), static_cast<QWidget *>(OpXarxa[1]),
                       static_cast<QWidget *>(OpXarxa[2]), static_cast<QWidget *>(CbRed), static_cast<QWidget *>(CbValidar),
                       static_cast<QWidget *>(ChPas), static_cast<QWidget *>(LbEquip), static_cast<QWidget *>(TxEquip)})
        w->setEnabled(false);
    connect(ChAct, &QCheckBox::toggled, this, [this](bool on) { reglaXarxa(on); });
    // A change of option toggles two radio buttons, the one left and the one chosen. Only the one
    // being switched on applies its rule.
    for (int i = 0; i < 3; ++i)
        connect(OpXarxa[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                reglaOpcio(i);
        });

    auto *botons = new QHBoxLayout;
    botons->addStretch();
    BtSortir = new QPushButton(Missatge(70), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    BtSortir->setDefault(true);
    BtCancelar = new QPushButton(Missatge(71), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    BtDefecte = new QPushButton(Missatge(404), this);
    BtDefecte->setObjectName(QStringLiteral("BtDefecte"));
    for (QPushButton *b : {BtSortir, BtCancelar, BtDefecte})
        botons->addWidget(b);
    common::ampladaBotons({BtSortir, BtCancelar, BtDefecte});
    lay->addLayout(botons);
    connect(BtSortir, &QPushButton::clicked, this, &Restring::BtSortir_Click);
    connect(BtCancelar, &QPushButton::clicked, this, &Restring::BtCancelar_Click);
    connect(BtDefecte, &QPushButton::clicked, this, &Restring::BtDefecte_Click);
    common::teclesLliuresPestanyes(TbOpcions);
}

// Gives 0 to 2, falling back to 0 when no button is checked. The profile stores this value plus
// one under "Terminal".
int Restring::opcio() const
{
    for (int i = 0; i < 3; ++i)
        if (OpXarxa[i]->isChecked())
            return i;
    return 0;
}

// ---- Rules between controls ---------------------------------------------------------------------

void Restring::reglaXarxa(bool on)
{
    ChAct->setText(Missatge(856) + QStringLiteral(": ") + Missatge(on ? 789 : 790));
    if (!on) {
        // BtDefecte_Click() sets "true1" just while it unticks ChAct, so only the defaults go back
        // to the first option. When the user switches the network off, the chosen option is kept.
        if (m_defecte == QLatin1String("true1"))
            OpXarxa[0]->setChecked(true);
        for (QWidget *w : {static_cast<QWidget *>(OpXarxa[0]), static_cast<QWidget *>(OpXarxa[1]),
                           static_cast<QWidget *>(OpXarxa[2]), static_cast<QWidget *>(TxEquip), static_cast<QWidget *>(LbEquip),
                           static_cast<QWidget *>(ChPas), static_cast<QWidget *>(CbRed), static_cast<QWidget *>(CbValidar)})
            w->setEnabled(false);
        return;
    }
    for (QRadioButton *o : OpXarxa)
        o->setEnabled(true);
    // If the network was off when the stored options were read, turning it on takes the option
    // from the profile: "Terminal" 0 or 1 gives option 0, 2 gives option 1, and anything else
    // above 1 gives option 2.
    if (m_xarxaApagada) {
        const double t = profile::valor(QStringLiteral("Terminal"));
        const int i = t <= 1 ? 0 : t == 2 ? 1 : 2;
        // Mutes reglaOpcio() while the button changes, then calls it once by hand. The rule thus
        // runs exactly once, even when the button was already checked and emits no signal.
        m_regla = true;
        OpXarxa[i]->setChecked(true);
        m_regla = false;
        reglaOpcio(i);
        return;
    }
    // The network was already in use, so only the controls of the current option are enabled
    // again; the boxes keep their ticks.
    TxEquip->setEnabled(true);
    LbEquip->setEnabled(true);
    switch (opcio()) {
    case 0:
        CbRed->setEnabled(true);
        // The validation list applies only to the second entry of CbRed; the other entries fix its
        // value.
        CbValidar->setEnabled(CbRed->currentIndex() == 1);
        break;
    case 2: ChPas->setEnabled(true); break;
    default: break;
    }
}

// Sets the boxes that go with a network option, overwriting the user's ticks. LlegirOpcions()
// therefore selects the option before it reads the stored boxes.
void Restring::reglaOpcio(int i)
{
    if (m_regla)
        return;
    TxEquip->setEnabled(true);
    LbEquip->setEnabled(true);
    switch (i) {
    // The first option shows every part and apparatus and lets marks be modified.
    case 0:
        ChRes->setChecked(false);
        ChPas->setChecked(false);
        ChSolicitar->setChecked(false);
        ChPas->setEnabled(false);
        CbRed->setEnabled(true);
        CbValidar->setEnabled(CbRed->currentIndex() == 1);
        for (int k = 0; k <= 12; ++k)
            ChGim[k]->setChecked(true);
        break;
    // The second option keeps the apparatus and parts 0 and 6, hides parts 1 to 5 and blocks
    // changes to marks.
    case 1:
        ChRes->setChecked(true);
        ChPas->setChecked(false);
        ChPas->setEnabled(false);
        ChSolicitar->setChecked(false);
        CbRed->setEnabled(false);
        CbValidar->setEnabled(false);
        // Ticks go on before others come off; the apparatus rule puts back the last apparatus box
        // if none would be left.
        ChGim[0]->setChecked(true);
        for (int k = 6; k <= 12; ++k)
            ChGim[k]->setChecked(true);
        for (int k = 1; k <= 5; ++k)
            ChGim[k]->setChecked(false);
        break;
    default:
        ChPas->setChecked(true);
        // The third option can be set while the network is off, so this box is enabled only when
        // ChAct is ticked.
        ChPas->setEnabled(ChAct->isChecked());
        ChRes->setChecked(true);
        ChSolicitar->setChecked(true);
        CbRed->setEnabled(false);
        CbValidar->setEnabled(false);
        // Box 6 and the apparatus are not touched here; preset() narrows them down to one
        // apparatus.
        for (int k = 0; k <= 5; ++k)
            ChGim[k]->setChecked(false);
        break;
    }
}

// Entry 0 works without tablets and leaves the judge boxes to the user. The other two fix them
// through CompeticioAmbTablets(), and only entry 1 leaves the validation list open.
void Restring::reglaCbRed(int i)
{
    switch (i) {
    case 0:
        CbValidar->setEnabled(false);
        CbValidar->setCurrentIndex(0);
        if (profile::present(QStringLiteral("TotJurat")))
            ChFun[0]->setChecked(profile::valor(QStringLiteral("TotJurat")) != 0);
        if (profile::present(QStringLiteral("D1V")))
            ChFun[1]->setChecked(profile::valor(QStringLiteral("D1V")) != 0);
        // Unlocks the two mode boxes, which CompeticioAmbTablets() may have disabled.
        ChFun[0]->setEnabled(true);
        ChFun[1]->setEnabled(true);
        if (ChFun[0]->isChecked() || ChFun[1]->isChecked()) {
            EsTotsOD1V();
        } else {
            // The first call restores the stored ticks but only ever disables boxes; the second is
            // needed to enable those within the judge count.
            EsDesglosFuncions();
            EsDesglosFuncionsEnabled();
        }
        break;
    case 1:
        CbValidar->setEnabled(true);
        CbValidar->setCurrentIndex(0);
        CompeticioAmbTablets();
        break;
    default:
        CbValidar->setEnabled(false);
        CbValidar->setCurrentIndex(1);
        CompeticioAmbTablets();
        break;
    }
}

// Runs on clicks only, so the setChecked() calls inside do not bring it back. Unticking both mode
// boxes keeps the ticks on the single judges but lets the user edit them.
void Restring::reglaJurat(int i)
{
    if (i <= 1) {
        if (ChFun[0]->isChecked() || ChFun[1]->isChecked()) {
            // The two modes exclude each other.
            if (ChFun[i]->isChecked())
                ChFun[1 - i]->setChecked(false);
            EsTotsOD1V();
        } else {
            EsDesglosFuncionsEnabled();
        }
        return;
    }
    // A single remaining tick among boxes 2 to 11 is enough; otherwise the box just cleared is
    // ticked again.
    for (int k = 2; k < 12; ++k)
        if (ChFun[k]->isChecked())
            return;
    // At least one judge box stays checked.
    ChFun[i]->setChecked(true);
}

// Keeps box 13 in line with the number of apparatus ticked. All six clear it and five tick it;
// with one to four it stays as it is, so the user may still choose.
void Restring::reglaAparell(int i)
{
    int marcats = 0;
    for (int k = 7; k <= 12; ++k)
        marcats += ChGim[k]->isChecked() ? 1 : 0;
    if (i == 13) {
        // Box 13 makes no sense with all six shown, so ticking it is undone at once.
        if (marcats == 6 && ChGim[13]->isChecked())
            ChGim[13]->setChecked(false);
        return;
    }
    if (marcats == 0) {
        // At least one apparatus stays shown.
        ChGim[i]->setChecked(true);
        return;
    }
    if (marcats == 6)
        ChGim[13]->setChecked(false);
    else if (marcats == 5)
        ChGim[13]->setChecked(true);
}

// Ticks and locks the single judges by the counts found in LlegirOpcions(). With 2 D and 4 E
// judges, boxes 2 and 3 and boxes 6 to 9 are ticked, the remaining ones cleared.
void Restring::EsTotsOD1V()
{
    for (int n = 1; n <= 4; ++n) {
        ChFun[1 + n]->setChecked(n <= m_maxD);
        ChFun[1 + n]->setEnabled(false);
    }
    for (int n = 1; n <= 6; ++n) {
        ChFun[5 + n]->setChecked(n <= m_maxE);
        ChFun[5 + n]->setEnabled(false);
    }
}

// With tablets the panel mode is not the user's choice: box 0 is forced on, box 1 off, and both
// are locked.
void Restring::CompeticioAmbTablets()
{
    ChFun[0]->setEnabled(false);
    ChFun[1]->setEnabled(false);
    ChFun[0]->setChecked(true);
    ChFun[1]->setChecked(false);
    EsTotsOD1V();
}

// Restores each single judge from its key, a missing key counting as ticked. Box 8, for example,
// is E judge 3, since 8 - 5 = 3.
void Restring::EsDesglosFuncions()
{
    for (int k = 2; k < 12; ++k) {
        const int n = k <= 5 ? k - 1 : k - 5;
        const int max = k <= 5 ? m_maxD : m_maxE;
        ChFun[k]->setChecked(llegirCasella(clau(ClausFun[k]), true));
        // A judge beyond the competition's count is cleared and locked, whatever the profile says.
        if (n > max) {
            ChFun[k]->setChecked(false);
            ChFun[k]->setEnabled(false);
        }
    }
}

// Keeps the present ticks of the judges in range and enables them; it reads nothing from the
// profile.
void Restring::EsDesglosFuncionsEnabled()
{
    for (int k = 2; k < 12; ++k) {
        const int n = k <= 5 ? k - 1 : k - 5;
        const int max = k <= 5 ? m_maxD : m_maxE;
        if (n > max) {
            ChFun[k]->setChecked(false);
            ChFun[k]->setEnabled(false);
        } else {
            ChFun[k]->setEnabled(true);
        }
    }
}

// ---- Filling ---------------------------------------------------------------------------------

void Restring::LlegirOpcions()
{
    // The highest number of judges on any apparatus sets the limit: counts of 2, 2 and 4 give 4.
    // Computed first because all the judge rules below read these two values.
    m_maxD = std::max({0, st::NumJutgesDCor, st::NumJutgesDAro, st::NumJutgesDPil, st::NumJutgesDMas, st::NumJutgesDCin,
                       st::NumJutgesDMan});
    m_maxE = std::max({0, st::NumJutgesECor, st::NumJutgesEAro, st::NumJutgesEPil, st::NumJutgesEMas, st::NumJutgesECin,
                       st::NumJutgesEMan});
    if (st::OpcioXarxaMobil != 0) {
        CompeticioAmbTablets();
    } else {
        if (profile::present(QStringLiteral("TotJurat")))
            ChFun[0]->setChecked(profile::valor(QStringLiteral("TotJurat")) != 0);
        if (profile::present(QStringLiteral("D1V")))
            ChFun[1]->setChecked(profile::valor(QStringLiteral("D1V")) != 0);
        if (ChFun[0]->isChecked() || ChFun[1]->isChecked())
            EsTotsOD1V();
        else
            EsDesglosFuncions();
    }
    // A task from the checklist opens with its preset, and the stored general, rights and network
    // options are not read at all.
    if (st::TascaActual >= 18 && st::TascaActual <= 25) {
        preset(st::TascaActual);
        return;
    }
    if (st::FederacioResultatsWeb == -1) {
        ChEnviar->show();
        ChEnviar->setChecked(llegirCasella(QStringLiteral("EnviarResultWeb"), false));
    }
    if (profile::valor(QStringLiteral("Actualitzar")) == 1) {
        ChAct->setChecked(true);
    } else {
        ChAct->setChecked(false);
        // ChAct starts unticked, so setChecked(false) emits nothing and the rule has to be called
        // by hand.
        reglaXarxa(false);
        // Makes reglaXarxa() go to the stored option if the user turns the network on later.
        m_xarxaApagada = true;
    }
    const double terminal = profile::valor(QStringLiteral("Terminal"));
    const int op = terminal <= 1 ? 0 : terminal == 2 ? 1 : 2;
    // May run reglaOpcio(), which resets many boxes; the stored values read from here on have to
    // come after it.
    OpXarxa[op]->setChecked(true);
    if (op == 2)
        ChPas->setChecked(llegirCasella(QStringLiteral("PasarOrdrePas"), false));
    for (int k = 0; k <= 12; ++k)
        ChGim[k]->setChecked(llegirCasella(clau(ClausGim[k]), true));
    // Read after the six apparatus, whose rule may tick or clear this box while they are being
    // set.
    ChGim[13]->setChecked(llegirCasella(QStringLiteral("OcultarAparells"), false));
    const int interval = static_cast<int>(profile::valor(QStringLiteral("ActualitzarIntervar")));
    // An interval of 0 or less shows as 5. The list is not editable and holds 1 to 50, so a number
    // outside it selects nothing new.
    TxEquip->setCurrentText(QString::number(interval <= 0 ? 5 : interval));
    ChCon->setChecked(llegirCasella(QStringLiteral("ConvertDeduccio"), true));
    ChPanel->setChecked(llegirCasella(QStringLiteral("Panel"), false));
    ChExtens->setChecked(llegirCasella(QStringLiteral("Monitor"), false));
    ChRes->setChecked(llegirCasella(QStringLiteral("NoModificarNotes"), false));
    ChSolicitar->setChecked(llegirCasella(QStringLiteral("Solicitar"), false));
}

// Starts from the defaults and turns the network on. Task 18 stops there with the first option, 19
// takes the second, and 20 to 25 take the third with a single apparatus.
void Restring::preset(int tasca)
{
    BtDefecte_Click();
    ChAct->setChecked(true);
    if (tasca == 19) {
        OpXarxa[1]->setChecked(true);
        // setChecked() emits nothing if the button is already on, so the rule is applied here as
        // well. Running it twice gives the same boxes.
        reglaOpcio(1);
    } else if (tasca >= 20) {
        OpXarxa[2]->setChecked(true);
        reglaOpcio(2);
        ChPas->setChecked(true);
        ChRes->setChecked(true);
        // Only "Sortir" and the task's apparatus stay checked.
        const int aparell = 7 + (tasca - 20);
        // Ticked before the others are cleared, so the apparatus rule never counts zero and puts a
        // wrong one back. Task 21 gives 7 + 1 = 8, the key "OcultarAro".
        ChGim[aparell]->setChecked(true);
        for (int k = 0; k <= 12; ++k)
            if (k != 6 && k != aparell)
                ChGim[k]->setChecked(false);
        ChGim[6]->setChecked(true);
        // Set last because the rule moves this box while the other apparatus are being cleared.
        ChGim[13]->setChecked(true);
    }
}

// Turns the competition's mobile mode into the two lists, the reverse of what BtSortir_Click()
// does: 0 is the first entry, 1 and 2 the second with either validation, and 3 the third.
void Restring::activar()
{
    const float m = st::OpcioXarxaMobil;
    const bool control = OpXarxa[0]->isChecked() && ChAct->isChecked();
    if (m == 0) {
        CbRed->setCurrentIndex(0);
        CbValidar->setCurrentIndex(0);
        CbValidar->setEnabled(false);
    } else if (m == 1 || m == 2) {
        CbRed->setCurrentIndex(1);
        // Follows the CbRed change because reglaCbRed() puts this list back to its first entry and
        // enables it. Set earlier, mode 2 would show as mode 1.
        CbValidar->setCurrentIndex(m == 1 ? 0 : 1);
        CbValidar->setEnabled(control);
    } else if (m == 3) {
        CbRed->setCurrentIndex(2);
        CbValidar->setCurrentIndex(1);
        CbValidar->setEnabled(false);
    }
}

void Restring::showEvent(QShowEvent *event)
{
    // Runs at each showing, after the constructor's filling, so the competition's mode replaces
    // the list entry a preset has chosen.
    activar();
    QDialog::showEvent(event);
}

bool Restring::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ChExtens && event->type() == QEvent::FocusOut && ChExtens->isChecked()) {
        // The display editor tab is shown and opened at once (Cancel does not undo it).
        profile::escriure(QStringLiteral("Editor"), QStringLiteral("True"));
        profile::escriure(QStringLiteral("PnClasTab"), QStringLiteral("2"));
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Buttons ---------------------------------------------------------------------------------

void Restring::BtDefecte_Click()
{
    ChCon->setChecked(true);
    for (int k = 0; k <= 12; ++k)
        ChGim[k]->setChecked(true);
    ChGim[13]->setChecked(false);
    // The flag has two stages. "true1" lets reglaXarxa() go back to the first option while ChAct
    // is unticked; "true" then stays, so that OK stores the mobile mode even with the network off.
    m_defecte = QStringLiteral("true1");
    ChAct->setChecked(false);
    m_defecte = QStringLiteral("true");
    for (QCheckBox *c : {ChRes, ChPas, ChSolicitar, ChExtens})
        c->setChecked(false);
    TxEquip->setCurrentText(QStringLiteral("5"));
    ChPanel->setChecked(false);
    // setCurrentIndex(0) emits nothing when the first entry is already selected, so its rule is
    // called directly.
    if (CbRed->currentIndex() == 0)
        reglaCbRed(0);
    else
        CbRed->setCurrentIndex(0);
    // Comes after the CbRed rule, which brings the judge mode back from the profile and would
    // overwrite these defaults.
    ChFun[0]->setChecked(true);
    ChFun[1]->setChecked(false);
    EsTotsOD1V();
}

void Restring::BtCancelar_Click()
{
    reject();
}

void Restring::BtSortir_Click()
{
    // 1. The mobile mode.
    if ((OpXarxa[0]->isChecked() && ChAct->isChecked()) || m_defecte == QLatin1String("true")) {
        // 3 stands for the third entry. The second entry gives 1 or 2 by the validation list:
        // CbRed at 1 with CbValidar at 1 makes 2.
        float mode = 3;
        if (CbRed->currentIndex() == 0)
            mode = 0;
        else if (CbRed->currentIndex() == 1)
            mode = CbValidar->currentIndex() == 1 ? 2 : 1;
        if (mode != m_mobilObertura) {
            try {
                store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
                db.execute(QStringLiteral("update Dades set XarxaMobil = ?"), {static_cast<double>(mode)});
            } catch (const store::StoreError &e) {
                // The competition's mode is what every computer reads: not stored, it is said with
                // its cause and the window stays open with the choices made, nothing else stored.
                common::Dialogs::message(this, QMessageBox::Critical, windowTitle(),
                                         common::Missatge(1114) + QLatin1Char(' ') + common::causaError(e));
                return;
            }
        }
        // Reached only when the file holds the mode, so the shared state never runs ahead of it.
        // The judge step below already uses the new value.
        st::OpcioXarxaMobil = mode;
    }
    // 2. Parts and apparatus.
    for (int k = 0; k < 14; ++k)
        profile::escriure(clau(ClausGim[k]), zeroU(ChGim[k]->isChecked()));
    // 3. Results upload.
    profile::escriure(QStringLiteral("EnviarResultWeb"), zeroU(ChEnviar->isChecked()));
    if (m_form && m_form->botoSWResult())
        m_form->botoSWResult()->setEnabled(ChEnviar->isChecked());
    // 4. Judges.
    for (int k = 0; k < 12; ++k) {
        QString v;
        // In a tablet mode every judge key is stored empty. Without tablets the two mode keys get
        // "1" or "0", and a locked judge box leaves its key empty: with "TotJurat" ticked, D1 to
        // E6 are all blank.
        if (st::OpcioXarxaMobil == 0 && (k <= 1 || ChFun[k]->isEnabled()))
            v = zeroU(ChFun[k]->isChecked());
        profile::escriure(clau(ClausFun[k]), v);
    }
    // 5.
    profile::escriure(QStringLiteral("PasarOrdrePas"), zeroU(ChPas->isChecked()));
    // 6. The list columns follow the apparatus shown.
    if (m_form) {
        Form8 &f8 = m_form->form8();
        // Box 7 + k here and column box 4 + k there are the same apparatus. With box 13 clear, all
        // six columns and the total are shown; with it ticked, only the chosen apparatus, without
        // the total.
        for (int k = 0; k < 6; ++k)
            f8.ChGim[4 + k]->setChecked(ChGim[13]->isChecked() ? ChGim[7 + k]->isChecked() : true);
        f8.ChGim[10]->setChecked(!ChGim[13]->isChecked());
        // Stores the column keys as if OK had been pressed in that dialog.
        f8.BtSortir_Click();
    }
    // 7. Network.
    profile::escriure(QStringLiteral("Actualitzar"), zeroU(ChAct->isChecked()));
    profile::escriure(QStringLiteral("ActualitzarIntervar"), TxEquip->currentText());
    profile::escriure(QStringLiteral("Terminal"), QString::number(opcio() + 1));
    // 8.
    profile::escriure(QStringLiteral("NoModificarNotes"), zeroU(ChRes->isChecked()));
    profile::escriure(QStringLiteral("ConvertDeduccio"), zeroU(ChCon->isChecked()));
    profile::escriure(QStringLiteral("Panel"), zeroU(ChPanel->isChecked()));
    profile::escriure(QStringLiteral("Solicitar"), zeroU(ChSolicitar->isChecked()));
    // 9. An extended desktop newly ticked: the monitor check shows first.
    if (ChExtens->isChecked() && !llegirCasella(QStringLiteral("Monitor"), false) && hooks().mostrarMonitors)
        hooks().mostrarMonitors(this);
    // Written after the check above, which needs the old value to tell whether the box is newly
    // ticked.
    profile::escriure(QStringLiteral("Monitor"), zeroU(ChExtens->isChecked()));
    // 10-11. The exercise in progress over the apparatus now shown; the window re-reads the profile.
    if (hooks().SeguentGimnasta)
        hooks().SeguentGimnasta();
    st::AnarAGimnasta = 1;
    if (m_form) {
        // With no current number the field is emptied instead of showing 0.
        m_form->desk().setNumberText(st::NumActual ? QString::number(st::NumActual) : QString());
        m_form->Tag = PeticioTag::VincOpcions;
    }
    accept();
}

// ---- The window's command ---------------------------------------------------------------------

void Form2::MnuOpcionsOcultar_Click()
{
    // A new dialog for each use, so the options are read afresh; false opens it on the first tab.
    Restring r(this, false);
    r.exec();
}

}  // namespace competition_window
