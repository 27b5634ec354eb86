/*
 * Presents the ranking options in tabs and applies the user's choices to the competition file and
 * to the program-wide state. The constructor builds the controls and Load fills them, after the
 * file's options have been copied into common::state. Handlers then call ControlCanvi, which
 * compares the boxes with that state and with the values remembered at loading, and enables the
 * apply button on a difference. BtAplica_Click plans and stores the changes, and updates state,
 * remembered values and boxes only after success. Category and club wait in pending members until
 * then. Form100 wraps the same widget in a modal dialog limited to one task.
 */
#include "ranking_windows/ui/opcionsclassificacio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "common/paths.h"
#include "common/settings.h"
#include "common/causaerror.h"
#include "common/state.h"
#include "common/ui/tecles.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/situar.h"
#include "common/units.h"
#include "ranking/ui/procediments.h"
#include "ranking_windows/ui/tabaparells.h"
#include "shell/ui/hooks.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace ranking_windows::ui {

namespace st = common::state;

// One shared set of callbacks for the whole program. A callback may be unset, so each use here
// tests it before calling.
HooksOpcions &hooksOpcions()
{
    static HooksOpcions h;
    return h;
}

namespace {

// The fallback is an empty text, on which later calls such as mid(1) still work and give an empty
// text again.
QString msg(int codi)
{
    return common::MissatgeOr(codi, QString());
}

QString senseAmpersand(const QString &t)
{
    QString s = t;
    s.remove(QLatin1Char('&'));
    return s;
}

// A failed open becomes an empty optional, so loading goes on with fewer entries instead of
// stopping. BtAplica_Click opens the file itself because it has to show the cause of the error.
std::optional<store::Database> obrirCompeticio()
{
    try {
        return store::Database::open(st::NomBaseDades, common::connexioCompeticio());
    } catch (const store::StoreError &) {
        return std::nullopt;
    }
}

// Source of the contest names and of the category groups. Without it the contest buttons have no
// text and the category list shows no groups.
std::optional<store::Database> obrirGeneral()
{
    try {
        return store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")), common::connexioPrograma());
    } catch (const store::StoreError &) {
        return std::nullopt;
    }
}

// Both ends are included, and a range with de above fins leaves the list empty. Qt selects the
// first entry added to an empty box, so callers wanting another value call mostrar afterwards.
void omplirNombres(QComboBox *c, int de, int fins)
{
    c->clear();
    for (int i = de; i <= fins; ++i)
        c->addItem(QString::number(i));
}

// Shows the entry with this text; none when the list lacks it.
void mostrar(QComboBox *c, const QString &text)
{
    c->setCurrentIndex(c->findText(text));
}

// A blank box, or one whose text is not a whole number, gives perDefecte.
int nombre(const QComboBox *c, int perDefecte)
{
    bool ok = false;
    const int n = c->currentText().toInt(&ok);
    return ok ? n : perDefecte;
}

QString textMaxim(double v)
{
    return v == double(qRound(v)) ? QString::number(qRound(v)) : QString::number(v);
}

// The flags written to common::state here use -1 for on and 0 for off, so they must be read with
// != 0 and not compared with 1.
constexpr int True = -1;

// The engines of an apply, leaving the program-wide ranking state as a ranking run does.
class Motors : public MotorsAplicacio {
public:
    ranking::ResultatRanquing classificar(store::Database &db, const ranking::Opcions &o) override
    {
        // The base class does the ranking. The current apparatus becomes 7 whatever the outcome,
        // but the changed-results flag is cleared only after success, so a failed run still counts
        // as pending.
        ranking::ResultatRanquing r = MotorsAplicacio::classificar(db, o);
        st::AparellActual = 7;
        if (r.ok)
            st::ResultatsCanviats = 0;
        return r;
    }
};

// The options as this program holds them now (read at the open or since), for the contest shown.
ValorsOpcions valorsDeLEstat(int concurs)
{
    // Leaves the qualification, its quotas and the per-team choice at their defaults, since those
    // are remembered in the window; enVigor adds them.
    ValorsOpcions v;
    v.concurs = concurs;
    v.ranquinCat = st::OpcioRanquinCat != 0;
    v.desempat = st::OpcioDesempat != 0;
    v.notaEDeduccio = st::OpcioNotaEDeduccio != 0;
    v.notaMaximaD = st::OpcioNotaMaximaD;
    v.notaMaximaE = st::OpcioNotaMaximaE;
    v.selNotesIndividual = st::OpcioSelNotesIndividual != 0;
    v.numNotesIndividual = st::OpcioNumNotesIndividual;
    v.selNotesEquips = st::OpcioSelNotesEquips != 0;
    v.numNotesEquips = st::OpcioNumNotesEquips;
    v.numGm = st::OpcioNumGm;
    v.numPar = st::OpcioNumPar;
    v.numNt = st::OpcioNumNt;
    return v;
}

// The marks' and counts' options of v become the program's (the ranking ones go their own way).
void posarNotesALEstat(const ValorsOpcions &n)
{
    // Ranks per category, tie-breaking and qualification are left out on purpose: llegirEnVigor
    // and BtAplica_Click set the ones they are responsible for themselves.
    st::OpcioNotaEDeduccio = n.notaEDeduccio ? True : 0;
    st::OpcioNotaMaximaD = float(n.notaMaximaD);
    st::OpcioNotaMaximaE = float(n.notaMaximaE);
    st::OpcioSelNotesIndividual = n.selNotesIndividual ? True : 0;
    st::OpcioNumNotesIndividual = n.numNotesIndividual;
    st::OpcioSelNotesEquips = n.selNotesEquips ? True : 0;
    st::OpcioNumNotesEquips = n.numNotesEquips;
    st::OpcioNumGm = n.numGm;
    st::OpcioNumPar = n.numPar;
    st::OpcioNumNt = n.numNt;
}

}  // namespace

OpcionsClassificacio::OpcionsClassificacio(Dialeg dialeg, int tasca, QWidget *parent)
    : QWidget(parent), m_dialeg(dialeg), m_tasca(tasca)
{
    setObjectName(dialeg == Dialeg::Principal ? QStringLiteral("Form10") : QStringLiteral("Form100Opcions"));
    // Must be known before Load runs, because Load disables the option tabs according to it.
    // Without the callback the window can be edited.
    m_nomesLectura = hooksOpcions().nomesLectura && hooksOpcions().nomesLectura();
    construir();
    Aparells->setNomesLectura(m_nomesLectura);
    Load();
    // Opens at the size its pages ask for once loaded.
    common::ajustarAbansDeMostrar(this);
}

OpcionsClassificacio::~OpcionsClassificacio() = default;

// Creates the controls without texts, which Strings adds later. Several frames are found again
// there by object name through findChild, so a name changed here must be changed there too.
void OpcionsClassificacio::construir()
{
    auto *lay = new QVBoxLayout(this);
    TbOpcions = new QTabWidget(this);
    TbOpcions->setObjectName(QStringLiteral("TbOpcions"));
    lay->addWidget(TbOpcions, 1);

    // Tab 0: the counting options and the qualification.
    auto *general = new QWidget(TbOpcions);
    auto *gl = new QVBoxLayout(general);
    auto *frClas = new QGroupBox(general);
    frClas->setObjectName(QStringLiteral("FrClas"));
    gl->addWidget(frClas);
    auto *fc = new QVBoxLayout(frClas);
    ChCate = new QCheckBox(frClas);
    ChCate->setObjectName(QStringLiteral("ChCate"));
    ChDesempat = new QCheckBox(frClas);
    ChDesempat->setObjectName(QStringLiteral("ChDesempat"));
    ChDeduccio = new QCheckBox(frClas);
    ChDeduccio->setObjectName(QStringLiteral("ChDeduccio"));
    ChQ = new QCheckBox(frClas);
    ChQ->setObjectName(QStringLiteral("ChQ"));
    fc->addWidget(ChCate);
    fc->addWidget(ChDesempat);
    fc->addWidget(ChDeduccio);
    fc->addWidget(ChQ);
    auto *q = new QGridLayout;
    fc->addLayout(q);
    for (int i = 0; i < 8; ++i) {
        auto *l = new QLabel(frClas);
        l->setObjectName(QStringLiteral("LbClas%1").arg(i));
        LbClas << l;
    }
    // This order is shared by quotes, m_tagsQuotes and the settings keys written in
    // BtAplica_Click. Moving one entry alone would store a quota under another's name.
    const char *nomsQuotes[8] = {"CbQInd", "CbQIndMax", "CbQIndRes", "CbQApa", "CbQApaMax", "CbQApaRes", "CbQFed", "CbQCon"};
    for (int i = 0; i < 8; ++i) {
        auto *c = new QComboBox(frClas);
        c->setObjectName(QString::fromLatin1(nomsQuotes[i]));
        // Boxes 0, 3, 6 and 7 offer 1 to 50 and so cannot be zero; the other four offer 0 to 9.
        const bool classificar = i == 0 || i == 3 || i == 6 || i == 7;
        omplirNombres(c, classificar ? 1 : 0, classificar ? 50 : 9);
        quotes << c;
        // Qt emits activated only when the user picks an entry, so filling or setting the box from
        // code does not come through here.
        connect(c, &QComboBox::activated, this, [this] { ControlCanvi(); });
    }
    CbQInd = quotes[0];
    CbQIndMax = quotes[1];
    CbQIndRes = quotes[2];
    CbQApa = quotes[3];
    CbQApaMax = quotes[4];
    CbQApaRes = quotes[5];
    CbQFed = quotes[6];
    CbQCon = quotes[7];
    q->addWidget(LbClas[4], 0, 1);
    q->addWidget(LbClas[5], 0, 2);
    q->addWidget(LbClas[6], 0, 3);
    q->addWidget(LbClas[1], 1, 0);
    q->addWidget(CbQInd, 1, 1);
    q->addWidget(CbQIndMax, 1, 2);
    q->addWidget(CbQIndRes, 1, 3);
    q->addWidget(LbClas[2], 2, 0);
    q->addWidget(CbQApa, 2, 1);
    q->addWidget(CbQApaMax, 2, 2);
    q->addWidget(CbQApaRes, 2, 3);
    q->addWidget(LbClas[3], 3, 0);
    q->addWidget(CbQFed, 3, 1);
    q->addWidget(LbClas[7], 4, 0);
    q->addWidget(CbQCon, 4, 1);
    auto *fed = new QHBoxLayout;
    fed->addWidget(LbClas[0]);
    for (int i = 0; i < 2; ++i) {
        // Both buttons have the same parent, so Qt keeps them mutually exclusive without a button
        // group.
        OpFed[i] = new QRadioButton(frClas);
        OpFed[i]->setObjectName(QStringLiteral("OpFed%1").arg(i));
        fed->addWidget(OpFed[i]);
        connect(OpFed[i], &QRadioButton::clicked, this, [this] { ControlCanvi(); });
    }
    fed->addStretch(1);
    q->addLayout(fed, 5, 0, 1, 4);
    q->setColumnStretch(4, 1);
    gl->addStretch(1);
    for (QCheckBox *c : {ChCate, ChDesempat, ChDeduccio})
        connect(c, &QCheckBox::clicked, this, [this] { ControlCanvi(); });
    // Has its own handler because this box also enables or disables the quotas and their labels.
    connect(ChQ, &QCheckBox::clicked, this, [this] { ChQ_Click(); });
    TbOpcions->addTab(general, QString());

    // Tab 1: the contest.
    auto *concurs = new QWidget(TbOpcions);
    auto *cl = new QVBoxLayout(concurs);
    auto *frConcurs = new QGroupBox(concurs);
    frConcurs->setObjectName(QStringLiteral("FrConcurs"));
    cl->addWidget(frConcurs);
    auto *fcc = new QVBoxLayout(frConcurs);
    // The group gives the six buttons the ids 0 to 5. A contest number is the button index plus
    // one, so contest 1 is button 0.
    m_grupConcurs = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        Concurs[i] = new QRadioButton(frConcurs);
        Concurs[i]->setObjectName(QStringLiteral("Concurs%1").arg(i));
        m_grupConcurs->addButton(Concurs[i], i);
        fcc->addWidget(Concurs[i]);
        connect(Concurs[i], &QRadioButton::clicked, this, [this, i] { Concurs_Click(i); });
    }
    // The fifth contest and the per-category choice are not offered here.
    Concurs[4]->setVisible(false);
    Concurs[5]->setVisible(false);
    BtCate = new QPushButton(frConcurs);
    BtCate->setObjectName(QStringLiteral("BtCate"));
    BtCate->setVisible(false);
    fcc->addWidget(BtCate);
    connect(BtCate, &QPushButton::clicked, this, [this] { BtCate_Click(); });
    cl->addStretch(1);
    TbOpcions->addTab(concurs, QString());

    // Tab 2: individuals.
    auto *indi = new QWidget(TbOpcions);
    auto *il = new QVBoxLayout(indi);
    auto *frIndi = new QGroupBox(indi);
    frIndi->setObjectName(QStringLiteral("FrIndi"));
    il->addWidget(frIndi);
    auto *fi = new QGridLayout(frIndi);
    ChIndi = new QCheckBox(frIndi);
    ChIndi->setObjectName(QStringLiteral("ChIndi"));
    CbIndi = new QComboBox(frIndi);
    CbIndi->setObjectName(QStringLiteral("CbIndi"));
    omplirNombres(CbIndi, 1, 5);
    LbD = new QLabel(frIndi);
    LbD->setObjectName(QStringLiteral("LbD"));
    CbD = new QComboBox(frIndi);
    CbD->setObjectName(QStringLiteral("CbD"));
    LbE = new QLabel(frIndi);
    LbE->setObjectName(QStringLiteral("LbE"));
    CbE = new QComboBox(frIndi);
    CbE->setObjectName(QStringLiteral("CbE"));
    fi->addWidget(ChIndi, 0, 0);
    fi->addWidget(CbIndi, 0, 1);
    fi->addWidget(LbD, 1, 0);
    fi->addWidget(CbD, 1, 1);
    fi->addWidget(LbE, 2, 0);
    fi->addWidget(CbE, 2, 1);
    fi->setColumnStretch(2, 1);
    il->addStretch(1);
    // The count can be edited only while the check box is on; ControlCanvi likewise ignores the
    // count when it is off.
    connect(ChIndi, &QCheckBox::clicked, this, [this] {
        ControlCanvi();
        CbIndi->setEnabled(ChIndi->isChecked());
    });
    for (QComboBox *c : {CbIndi, CbD, CbE})
        connect(c, &QComboBox::activated, this, [this] { ControlCanvi(); });
    TbOpcions->addTab(indi, QString());

    // Tab 3: teams.
    auto *equip = new QWidget(TbOpcions);
    auto *el = new QVBoxLayout(equip);
    auto *frEquip = new QGroupBox(equip);
    frEquip->setObjectName(QStringLiteral("FrNumEquip"));
    el->addWidget(frEquip);
    auto *fe = new QGridLayout(frEquip);
    LbNumEquip = new QLabel(frEquip);
    LbNumCon = new QLabel(frEquip);
    LbNumNotes = new QLabel(frEquip);
    QLabel *etiquetes[3] = {LbNumEquip, LbNumCon, LbNumNotes};
    for (int k = 0; k < 3; ++k) {
        CbEquip[k] = new QComboBox(frEquip);
        CbEquip[k]->setObjectName(QStringLiteral("CbEquip%1").arg(k));
        etiquetes[k]->setWordWrap(true);
        fe->addWidget(etiquetes[k], k, 0);
        fe->addWidget(CbEquip[k], k, 1);
        connect(CbEquip[k], &QComboBox::activated, this, [this, k] { CbEquip_Click(k); });
    }
    // Rows in the order gymnasts per team, competing, marks counted: boxes 0, 1, 2; the labels'
    // access keys go to their boxes.
    for (int k = 0; k < 3; ++k)
        etiquetes[k]->setBuddy(CbEquip[k]);
    LbNumEquip->setObjectName(QStringLiteral("LbNumEquip"));
    LbNumCon->setObjectName(QStringLiteral("LbNumCon"));
    LbNumNotes->setObjectName(QStringLiteral("LbNumNotes"));
    ChSelNotesEquip = new QCheckBox(frEquip);
    ChSelNotesEquip->setObjectName(QStringLiteral("ChSelNotesEquip"));
    CbNotesEquip = new QComboBox(frEquip);
    CbNotesEquip->setObjectName(QStringLiteral("CbNotesEquip"));
    BtExcloure = new QPushButton(frEquip);
    BtExcloure->setObjectName(QStringLiteral("BtExcloure"));
    fe->addWidget(ChSelNotesEquip, 3, 0);
    fe->addWidget(CbNotesEquip, 3, 1);
    fe->addWidget(BtExcloure, 4, 0, 1, 2);
    fe->setColumnStretch(0, 1);
    el->addStretch(1);
    connect(ChSelNotesEquip, &QCheckBox::clicked, this, [this] {
        ControlCanvi();
        CbNotesEquip->setEnabled(ChSelNotesEquip->isChecked());
    });
    connect(CbNotesEquip, &QComboBox::activated, this, [this] { ControlCanvi(); });
    connect(BtExcloure, &QPushButton::clicked, this, [this] { BtExcloure_Click(); });
    TbOpcions->addTab(equip, QString());

    // Tab 4: the apparatus of each category.
    Aparells = new TabAparells(TbOpcions);
    TbOpcions->addTab(Aparells, QString());

    // Tab 5: the selection of the ranking windows (main window only).
    if (m_dialeg == Dialeg::Principal) {
        auto *sel = new QWidget(TbOpcions);
        auto *sl = new QVBoxLayout(sel);
        // Each frame of the tab, one below the other, holds one control.
        const auto dinsMarc = [sel, sl]<typename W>(const char *marc, const char *nom, W *&control) {
            // W is deduced from the member passed in, so one helper makes both the label and the
            // combo boxes. In the task dialog this tab is never built, and code using its controls
            // must first check the dialog kind or the pointer.
            auto *fr = new QGroupBox(sel);
            fr->setObjectName(QLatin1String(marc));
            control = new W(fr);
            control->setObjectName(QLatin1String(nom));
            (new QVBoxLayout(fr))->addWidget(control);
            sl->addWidget(fr);
        };
        dinsMarc("FrNum", "LbGim", LbGim);
        dinsMarc("FrCate", "CbCateg", CbCateg);
        dinsMarc("FrEquip", "CbClub", CbClub);
        sl->addStretch(1);
        connect(CbCateg, &QComboBox::activated, this, [this] { CbCateg_Click(); });
        connect(CbClub, &QComboBox::activated, this, [this] { CbClub_Click(); });
        TbOpcions->addTab(sel, QString());
    }

    auto *botons = new QHBoxLayout;
    botons->addStretch(1);
    BtAcord = new QPushButton(this);
    BtAcord->setObjectName(QStringLiteral("BtAcord"));
    BtAcord->setDefault(true);
    BtCancelar = new QPushButton(this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    BtAplica = new QPushButton(this);
    BtAplica->setObjectName(QStringLiteral("BtAplica"));
    // Stays off until ControlCanvi finds a difference between the boxes and the options in force.
    BtAplica->setEnabled(false);
    botons->addWidget(BtAcord);
    botons->addWidget(BtCancelar);
    botons->addWidget(BtAplica);
    lay->addLayout(botons);
    connect(BtAcord, &QPushButton::clicked, this, [this] { BtAcord_Click(); });
    connect(BtCancelar, &QPushButton::clicked, this, [this] { BtCancelar_Click(); });
    connect(BtAplica, &QPushButton::clicked, this, [this] { BtAplica_Click(); });
}

void OpcionsClassificacio::Strings()
{
    // The first character of this message is dropped before it serves as window and frame title.
    const QString caption = msg(25).mid(1);
    setWindowTitle(caption);
    if (auto *fr = findChild<QGroupBox *>(QStringLiteral("FrClas")))
        fr->setTitle(caption);
    BtAcord->setText(msg(70));
    BtCancelar->setText(msg(71));
    BtAplica->setText(msg(72));
    TbOpcions->setTabText(0, msg(73));
    TbOpcions->setTabText(1, m_dialeg == Dialeg::Principal ? QStringLiteral("&") + msg(478) : msg(74));
    TbOpcions->setTabText(2, QStringLiteral("&") + msg(113));
    TbOpcions->setTabText(3, QStringLiteral("&") + msg(117));
    TbOpcions->setTabText(4, (m_dialeg == Dialeg::Principal ? QStringLiteral("&") : QString()) + msg(278));
    if (m_dialeg == Dialeg::Principal) {
        const QString c = msg(69);
        // Puts the access key on the second letter, so "abc" becomes "a&bc".
        TbOpcions->setTabText(5, c.left(1) + QStringLiteral("&") + c.mid(1));
        findChild<QGroupBox *>(QStringLiteral("FrNum"))->setTitle(msg(76));
        findChild<QGroupBox *>(QStringLiteral("FrCate"))->setTitle(msg(77));
        findChild<QGroupBox *>(QStringLiteral("FrEquip"))->setTitle(msg(79));
    }
    ChCate->setText(msg(69) + QLatin1Char(' ') + msg(354) + QLatin1Char(' ') + msg(93) + QLatin1Char('\n') + msg(78));
    ChDesempat->setText(msg(1026) + QStringLiteral(" (") + msg(1027) + QLatin1Char(')'));
    ChDeduccio->setText(msg(1093));
    ChQ->setText(msg(1031));
    LbClas[0]->setText(msg(1030) + QLatin1Char(' ') + msg(354) + QStringLiteral(" :"));
    LbClas[1]->setText(QStringLiteral("CII - ") + msg(113) + QStringLiteral(" :"));
    LbClas[2]->setText(QStringLiteral("CIII - ") + msg(278) + QStringLiteral(" :"));
    LbClas[3]->setText(QStringLiteral("CIV - ") + msg(117) + QStringLiteral(" :"));
    LbClas[4]->setText(msg(1028));
    LbClas[5]->setText(msg(1030));
    LbClas[6]->setText(msg(1029));
    LbClas[7]->setText(msg(981));
    OpFed[0]->setText(msg(117));
    OpFed[1]->setText(msg(268));
    findChild<QGroupBox *>(QStringLiteral("FrConcurs"))->setTitle(msg(74).mid(1));
    BtCate->setText(msg(80));
    findChild<QGroupBox *>(QStringLiteral("FrNumEquip"))->setTitle(senseAmpersand(msg(17)));
    LbNumEquip->setText(msg(81));
    LbNumCon->setText(msg(82));
    LbNumNotes->setText(msg(83));
    BtExcloure->setText(msg(84));
    ChSelNotesEquip->setText(msg(1001));
    ChIndi->setText(msg(1001));
    findChild<QGroupBox *>(QStringLiteral("FrIndi"))->setTitle(msg(659));
    LbD->setText(msg(1091));
    LbE->setText(msg(1092));
    Aparells->Strings();
    common::teclesLliuresPestanyes(TbOpcions);
}

void OpcionsClassificacio::Load()
{
    // The order matters: tabs are chosen first, then texts, then contest names, then the option
    // values, and the read-only lock comes last so that nothing enables the pages again.
    TbOpcions->setCurrentIndex(0);
    if (m_dialeg == Dialeg::Tasques) {
        // Only the tabs of the task.
        TbOpcions->setTabVisible(0, false);
        // Task 3 leaves tabs 2 and 3, task 4 leaves tab 4, and task 5 leaves tab 1. Another task
        // number leaves tabs 1 to 4.
        const bool t3 = m_tasca == 3, t4 = m_tasca == 4, t5 = m_tasca == 5;
        TbOpcions->setTabVisible(1, !(t3 || t4));
        TbOpcions->setTabVisible(2, !(t4 || t5));
        TbOpcions->setTabVisible(3, !(t4 || t5));
        TbOpcions->setTabVisible(4, !(t3 || t5));
        // Tab 0 was current and has just been hidden, so the first visible tab takes its place.
        for (int i = 0; i < TbOpcions->count(); ++i)
            if (TbOpcions->isTabVisible(i)) {
                TbOpcions->setCurrentIndex(i);
                break;
            }
    }
    Strings();
    // The contest names of the registry.
    QStringList noms;
    if (std::optional<store::Database> general = obrirGeneral())
        noms = nomsConcursos(*general);
    // value(i) gives an empty text past the end of the list, so a short or unread list is no
    // problem.
    for (int i = 0; i < 5; ++i)
        Concurs[i]->setText(noms.value(i));
    Concurs[5]->setText(msg(80));
    // The maximum marks change only before any result exists.
    if (std::optional<store::Database> db = obrirCompeticio()) {
        if (hiHaTotals(*db)) {
            for (QWidget *w : std::initializer_list<QWidget *>{CbD, CbE, LbD, LbE})
                w->setEnabled(false);
        }
    }
    Aparells->omplirSegonsAparells();
    LoadOpcions();
    Aparells->TbApa->setCurrentIndex(0);
    // A workstation that only looks: every option stays as loaded.
    if (m_nomesLectura) {
        // Only tabs 0 to 4 are locked. The selection tab of the main window remains usable, so
        // category and club can still be chosen.
        for (int i = 0; i <= 4; ++i)
            TbOpcions->widget(i)->setEnabled(false);
    }
}

// Brings the program-wide options up to date with the competition file. When the file cannot be
// opened or read, the state stays exactly as it was.
void OpcionsClassificacio::llegirEnVigor()
{
    std::optional<store::Database> db = obrirCompeticio();
    if (!db)
        return;
    // The values held now go in as the second argument, and they also serve below to notice that
    // ranks per category have just been turned on.
    const ValorsOpcions v = valorsDeLEstat(ConcurVell);
    ValorsOpcions n;
    try {
        n = llegirValorsOpcions(*db, v);
    } catch (const store::StoreError &) {
        return;
    }
    // With ranks per category the selector must stand on a real category.
    if (n.ranquinCat && !v.ranquinCat && st::CategoriaSeleccio == msg(9))
        st::CategoriaSeleccio.clear();
    st::OpcioRanquinCat = n.ranquinCat ? True : 0;
    st::OpcioDesempat = n.desempat ? True : 0;
    posarNotesALEstat(n);
}

// Fills every box from the state and remembers what was shown, so that later comparisons see only
// the user's changes. The file is read first; otherwise options stored by another computer would
// look like changes made here.
void OpcionsClassificacio::LoadOpcions()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // What the boxes show, and what an apply compares the user's choices with: the file's options.
    llegirEnVigor();
    // While this is set, an empty selection is handled quietly by CbCateg_Click and CbClub_Click,
    // without the warning a user's choice would bring up.
    m_carregant = true;
    // -1 means the user has not picked a contest, which is different from a stored contest being
    // marked.
    m_concursTriat = -1;
    // 1 means no pending change to the team exclusions. BtExcloure_Click has it set to 2 when
    // there is one, and unloading sets it to 0.
    ModificacioNoEquip = 1;
    ModificacioMultiConcurs = 0;
    const bool consulta = st::ModeConsulta == 1;
    if (m_dialeg == Dialeg::Principal) {
        TbOpcions->setTabVisible(1, !consulta);
        for (QWidget *w : std::initializer_list<QWidget *>{ChQ, OpFed[0], OpFed[1], ChDeduccio, CbD, LbD, CbE, LbE})
            w->setVisible(!consulta);
        for (QLabel *l : LbClas)
            l->setVisible(!consulta);
        for (QComboBox *c : quotes)
            c->setVisible(!consulta);
    }
    if (m_dialeg == Dialeg::Principal) {
        carregarSeleccio();
    } else {
        QStringList categories;
        if (std::optional<store::Database> db = obrirCompeticio()) {
            try {
                categories = categoriesCompeticio(*db);
            } catch (const store::StoreError &) {
            }
        }
        Aparells->omplirCategories(categories);
    }

    // Team sizes and best marks.
    omplirEquips(st::OpcioNumGm, st::OpcioNumPar, st::OpcioNumNt);
    omplirNotesEquip(st::OpcioNumNt);
    mostrar(CbNotesEquip, QString::number(st::OpcioNumNotesEquips));
    ChSelNotesEquip->setChecked(st::OpcioSelNotesEquips != 0);
    CbNotesEquip->setEnabled(st::OpcioSelNotesEquips != 0);
    // A stored count of 0 is taken as not set: the state itself becomes 3, and the box shows 3 but
    // stays switched off.
    if (st::OpcioNumNotesIndividual != 0) {
        mostrar(CbIndi, QString::number(st::OpcioNumNotesIndividual));
        CbIndi->setEnabled(st::OpcioSelNotesIndividual != 0);
        ChIndi->setChecked(st::OpcioSelNotesIndividual != 0);
    } else {
        st::OpcioNumNotesIndividual = 3;
        mostrar(CbIndi, QStringLiteral("3"));
        CbIndi->setEnabled(false);
        ChIndi->setChecked(false);
    }

    DadesOpcions dades;
    if (std::optional<store::Database> db = obrirCompeticio())
        dades = llegirDadesOpcions(*db);
    // Without a stored contest, ConcurVell keeps its previous value.
    if (dades.concurs)
        ConcurVell = *dades.concurs;
    // Kept separately because ControlCanvi and enVigor measure the check box against the value
    // loaded here, not against the state.
    m_cateCarregat = st::OpcioRanquinCat != 0;
    ChCate->setChecked(m_cateCarregat);
    ChDesempat->setChecked(st::OpcioDesempat != 0);
    ChDeduccio->setChecked(st::OpcioNotaEDeduccio != 0);
    if (!consulta && m_dialeg == Dialeg::Principal) {
        m_qualificacioCanviada = false;
        ChQ->setChecked(st::OpcioQualificacio != 0);
        // The qualification and its quotas are remembered as texts, since that is how ControlCanvi
        // compares them with the boxes.
        m_tagChQ = st::OpcioQualificacio != 0 ? QStringLiteral("1") : QStringLiteral("0");
        m_tagsQuotes = dades.quotes;
        for (int i = 0; i < quotes.size(); ++i)
            mostrar(quotes[i], dades.quotes.value(i));
        // A missing setting counts as per team, the same default enVigor uses for an empty tag.
        const bool perEquip = dades.perEquip.value_or(true);
        OpFed[perEquip ? 0 : 1]->setChecked(true);
        m_tagOpFed = perEquip ? QStringLiteral("1") : QStringLiteral("0");
        const bool q = ChQ->isChecked();
        for (QComboBox *c : quotes)
            c->setEnabled(q);
        for (QLabel *l : LbClas)
            l->setEnabled(q);
        OpFed[0]->setEnabled(q);
        OpFed[1]->setEnabled(q);
    }
    // A stored contest outside 1-4 (and the per-category choice, 6) shows as such or not at all.
    marcarConcurs(ConcurVell >= 1 && ConcurVell <= 6 ? ConcurVell - 1 : -1);

    CbD->clear();
    // Entry 0 stands for no maximum and is stored as 0. The numbers start at entry 1 with 5, so a
    // maximum of 10 is entry 6.
    CbD->addItem(msg(8));
    for (int i = 5; i <= 25; ++i)
        CbD->addItem(QString::number(i));
    const int d = CbD->findText(textMaxim(st::OpcioNotaMaximaD));
    // Requiring d > 0 keeps the entry 0 for a zero maximum and for one that is not in the list.
    CbD->setCurrentIndex(st::OpcioNotaMaximaD != 0 && d > 0 ? d : 0);
    omplirNombres(CbE, 5, 25);
    const int e = CbE->findText(textMaxim(st::OpcioNotaMaximaE));
    // This list has no entry for "none", so a value it lacks shows as the first entry, 5.
    CbE->setCurrentIndex(e >= 0 ? e : 0);
    // The positions are remembered after any fallback. A stored 12.5 for the second box is
    // displayed as 5, yet does not count as a change, and eleccio keeps the 12.5 unless the user
    // moves the box.
    m_refD = CbD->currentIndex();
    m_refE = CbE->currentIndex();

    // The contests per category need categories.
    if (std::optional<store::Database> db = obrirCompeticio()) {
        try {
            BtCate->setEnabled(!categoriesCompeticio(*db).isEmpty());
        } catch (const store::StoreError &) {
            BtCate->setEnabled(false);
        }
    }
    m_carregant = false;
    BtAplica->setEnabled(false);
    ControlCanvi();
    QApplication::restoreOverrideCursor();
}

// Fills the club and category lists and places them on the selection in force. A read error leaves
// just the first entries, which stand for all clubs and all categories.
void OpcionsClassificacio::carregarSeleccio()
{
    std::optional<store::Database> db = obrirCompeticio();
    CbClub->clear();
    CbClub->addItem(msg(10));
    if (db) {
        try {
            CbClub->addItems(clubsCompeticio(*db));
        } catch (const store::StoreError &) {
        }
    }
    int club = CbClub->findText(st::ClubSeleccio, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A club kept from another competition may not exist in this one; the state then goes back to
    // all clubs, so that box and state agree.
    if (club < 0) {
        club = 0;
        st::ClubSeleccio = msg(10);
    }
    CbClub->setCurrentIndex(club);

    CbCateg->clear();
    CbCateg->addItem(msg(9));
    QStringList categories;
    if (db) {
        try {
            categories = categoriesCompeticio(*db);
        } catch (const store::StoreError &) {
        }
    }
    // The list order is all categories, then the groups, then the single categories of the
    // competition.
    if (std::optional<store::Database> general = obrirGeneral())
        CbCateg->addItems(grupsAmbCategories(*general, categories));
    CbCateg->addItems(categories);
    int cat = CbCateg->findText(st::CategoriaSeleccio, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (cat < 0) {
        cat = 0;
        st::CategoriaSeleccio = msg(9);
    }
    CbCateg->setCurrentIndex(cat);
    // The pending choice starts equal to the one in force, so ControlCanvi sees no difference
    // until the user picks something.
    m_categoriaPendent = st::CategoriaSeleccio;
    m_clubPendent = st::ClubSeleccio;
    Aparells->setAparellsActius(true);
    Aparells->omplirCategories(categories);
    // Setting the index from code does not emit activated, so the handler is called directly to
    // build the filter, count the gymnasts and fill LbGim.
    CbCateg_Click();
}

// Turns the pending category and club into a filter and counts the gymnasts it finds. Nothing
// reaches the program-wide selection here; that happens in BtAplica_Click.
void OpcionsClassificacio::construirFiltre()
{
    // An empty text and the entry for all categories mean the same: no restriction. Clubs follow
    // the same rule.
    const bool totesCat = m_categoriaPendent.isEmpty() || m_categoriaPendent == msg(9);
    const bool totsClubs = m_clubPendent.isEmpty() || m_clubPendent == msg(10);
    const QString categoria = totesCat ? QString() : m_categoriaPendent;
    // A category name may be that of a group, so its members are looked up and passed along with
    // it.
    const QStringList membres = categoria.isEmpty() ? QStringList() : ranking::membresGrupCategories(categoria);
    m_filtrePendent = filtrePendent(categoria, membres, totsClubs ? QString() : m_clubPendent);
    // Stays 0 when the file cannot be opened or counted, so callers treat an error like a
    // selection without gymnasts.
    m_comptePendent = 0;
    if (std::optional<store::Database> db = obrirCompeticio()) {
        try {
            m_comptePendent = comptarSeleccio(*db, m_filtrePendent);
        } catch (const store::StoreError &) {
        }
    }
}

// A chosen club decides the wording first, and its text also names the category even when that is
// the entry for all; a category alone comes next, and the general text last.
void OpcionsClassificacio::avisSenseGimnastes()
{
    const bool club = !(m_clubPendent.isEmpty() || m_clubPendent == msg(10));
    const bool categoria = !(m_categoriaPendent.isEmpty() || m_categoriaPendent == msg(9));
    QString text;
    if (club)
        text = msg(89) + QLatin1Char(' ') + m_clubPendent + QLatin1Char(' ') + msg(90) + QLatin1Char(' ') + m_categoriaPendent;
    else if (categoria)
        text = msg(88) + QLatin1Char(' ') + m_categoriaPendent;
    else
        text = msg(87);
    common::Dialogs::message(this, QMessageBox::Warning, msg(86) + QLatin1Char(' ') + windowTitle(), text);
}

// Accepts the chosen category if it has gymnasts. Otherwise it locks the selectors while loading,
// or warns the user and goes back to the category in force.
void OpcionsClassificacio::CbCateg_Click()
{
    if (!CbCateg)
        return;
    m_categoriaPendent = CbCateg->currentText();
    ControlCanvi();
    construirFiltre();
    if (m_comptePendent != 0) {
        CbCateg->setEnabled(true);
        CbClub->setEnabled(true);
        Aparells->CbCatCon->setEnabled(true);
        Aparells->setAparellsActius(true);
        LbGim->setText(msg(91) + QString::number(m_comptePendent));
    } else if (m_carregant) {
        // At loading, no gymnasts means there is nothing to choose, so the selectors are disabled
        // and the row count becomes 0.
        LbGim->setText(msg(91) + QStringLiteral("0"));
        CbCateg->setCurrentIndex(0);
        m_categoriaPendent = st::CategoriaSeleccio;
        st::NumFilesRanquing = 0;
        CbCateg->setEnabled(false);
        CbClub->setEnabled(false);
        Aparells->CbCatCon->setEnabled(false);
        Aparells->buidarSenseGimnastes();
    } else {
        avisSenseGimnastes();
        // Remembered so that the check below can tell whether the box really moved to another
        // entry.
        const QString buscat = m_categoriaPendent;
        // If the rejected category is the one in force, going back to it would fail again, so the
        // selection falls back to all categories with the base filter.
        if (m_categoriaPendent == st::CategoriaSeleccio) {
            st::CategoriaSeleccio = msg(9);
            st::FiltreSeleccio = common::FiltreSeleccio::base();
        }
        m_categoriaPendent = st::CategoriaSeleccio;
        const int i = CbCateg->findText(m_categoriaPendent, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        CbCateg->setCurrentIndex(i < 0 ? 0 : i);
        // One more pass over the entry put back; a competition without gymnasts stops there.
        if (m_recursio == 0 && CbCateg->currentText() != buscat) {
            // The second pass is needed because the pending filter and count still describe the
            // rejected category. The counter prevents a third one.
            ++m_recursio;
            CbCateg_Click();
            --m_recursio;
        }
        CbCateg->setEnabled(true);
        CbClub->setEnabled(true);
        Aparells->CbCatCon->setEnabled(true);
    }
    ControlCanvi();
}

// Same idea as CbCateg_Click, but a rejected club is replaced by the one in force and the filter
// rebuilt here, without a second pass.
void OpcionsClassificacio::CbClub_Click()
{
    if (!CbClub)
        return;
    m_clubPendent = CbClub->currentText();
    ControlCanvi();
    construirFiltre();
    if (m_comptePendent != 0) {
        CbClub->setEnabled(true);
        LbGim->setText(msg(91) + QString::number(m_comptePendent));
        return;
    }
    if (m_carregant)
        return;
    avisSenseGimnastes();
    const int i = CbClub->findText(st::ClubSeleccio, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    CbClub->setCurrentIndex(i < 0 ? 0 : i);
    m_clubPendent = CbClub->currentText();
    // Without this, an apply would store the filter and count of the rejected club.
    construirFiltre();
    LbGim->setText(msg(91) + QString::number(m_comptePendent));
    CbClub->setEnabled(true);
    ControlCanvi();
}

// Keeps the three sizes nested: marks counted, at most competing, at most gymnasts, at most 10.
// With 6, 5 and 4 the boxes offer 5 to 10, 4 to 6 and 1 to 5.
void OpcionsClassificacio::omplirEquips(int gm, int par, int nt)
{
    // While set, CbEquip_Click returns at once, so refilling one box cannot start refilling the
    // others.
    m_guardEquips = true;
    omplirNombres(CbEquip[0], par, 10);
    mostrar(CbEquip[0], QString::number(gm));
    omplirNombres(CbEquip[1], nt, gm);
    mostrar(CbEquip[1], QString::number(par));
    omplirNombres(CbEquip[2], 1, par);
    mostrar(CbEquip[2], QString::number(nt));
    m_guardEquips = false;
}

void OpcionsClassificacio::omplirNotesEquip(int nt)
{
    // The upper limit depends on the marks counted per team: 4 of them give 1 to 15, and 1 gives 1
    // to 3.
    omplirNombres(CbNotesEquip, 1, nt * 4 - 1);
}

// Adjusts the ranges of the other boxes after a change in box k, so that a combination outside the
// nested sizes cannot be picked.
void OpcionsClassificacio::CbEquip_Click(int k)
{
    if (m_guardEquips)
        return;
    ControlCanvi();
    // A blank box counts with the option in force.
    const int gm = nombre(CbEquip[0], st::OpcioNumGm);
    const int par = nombre(CbEquip[1], st::OpcioNumPar);
    const int nt = nombre(CbEquip[2], st::OpcioNumNt);
    // Each box's list follows the others' values; every box keeps the value it shows.
    auto refer = [](QComboBox *c, int de, int fins) {
        const QString text = c->currentText();
        // Refilling loses the selection, so the text is saved first and shown again. If the new
        // range lacks it, the box is left blank.
        omplirNombres(c, de, fins);
        mostrar(c, text);
    };
    m_guardEquips = true;
    if (k == 0) {
        // More gymnasts widen the choice of those competing: with 4 marks counted, going from 6 to
        // 7 changes the range from 4-6 to 4-7.
        refer(CbEquip[1], nt, gm);
    } else if (k == 1) {
        // Those competing are the lower limit of box 0 and the upper limit of box 2, so both lists
        // are rebuilt.
        refer(CbEquip[0], par, 10);
        refer(CbEquip[2], 1, par);
    } else if (k == 2) {
        refer(CbEquip[1], nt, gm);
        const int anterior = nombre(CbNotesEquip, 0);
        omplirNotesEquip(nt);
        // The list starts at 1, so the number of entries is also its highest value. Going down to
        // 3 marks leaves 11 entries: an earlier 14 becomes 11. A smaller number is kept if the
        // option in force exceeds 11; otherwise the option in force is shown.
        const int entrades = CbNotesEquip->count();
        if (anterior >= entrades)
            CbNotesEquip->setCurrentIndex(entrades - 1);
        else if (entrades < st::OpcioNumNotesEquips)
            mostrar(CbNotesEquip, QString::number(anterior));
        else
            mostrar(CbNotesEquip, QString::number(st::OpcioNumNotesEquips));
    }
    m_guardEquips = false;
    ControlCanvi();
}

// Marks one contest, or none for an index outside 0 to 5, without counting it as the user's
// choice.
void OpcionsClassificacio::marcarConcurs(int index)
{
    // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
    // while all of them are switched off.
    m_grupConcurs->setExclusive(false);
    for (QRadioButton *b : Concurs)
        b->setChecked(false);
    m_grupConcurs->setExclusive(true);
    if (index >= 0 && index < 6)
        Concurs[index]->setChecked(true);
    m_concursMarcat = index;
}

void OpcionsClassificacio::Concurs_Click(int k)
{
    // Leaving the per-category choice needs a confirmation, with No as default. By then the click
    // has already moved the mark, so a refusal has to put button 5 back.
    if (m_concursMarcat == 5 && k != 5) {
        const QMessageBox::StandardButton r = common::Dialogs::message(
            this, QMessageBox::Warning, msg(239), msg(798) + QStringLiteral("\t\n\n") + msg(799),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (r != QMessageBox::Yes) {
            marcarConcurs(5);
            return;
        }
    }
    m_concursMarcat = k;
    // Only this member tells ControlCanvi and eleccio that the user chose a contest;
    // m_concursMarcat just follows the button shown.
    m_concursTriat = k;
    ControlCanvi();
}

// Lets the per-category dialog choose a contest as if it had been clicked. setChecked does not
// emit clicked, so the handler is called directly; an index outside 0 to 5 is ignored.
void OpcionsClassificacio::seleccionarConcurs(int index)
{
    if (index < 0 || index > 5)
        return;
    Concurs[index]->setChecked(true);
    Concurs_Click(index);
}

// Applies the same enabling rule as LoadOpcions, so the quotas can be edited only while the
// qualification is on.
void OpcionsClassificacio::ChQ_Click()
{
    const bool q = ChQ->isChecked();
    for (QComboBox *c : quotes)
        c->setEnabled(q);
    for (QLabel *l : LbClas)
        l->setEnabled(q);
    OpFed[0]->setEnabled(q);
    OpFed[1]->setEnabled(q);
    ControlCanvi();
}

void OpcionsClassificacio::BtExcloure_Click()
{
    const QString categoria = hooksOpcions().categoriaPrincipal ? hooksOpcions().categoriaPrincipal() : QString();
    // The last argument is called to report changed exclusions. The value 2 it sets makes
    // ControlCanvi enable the apply button even if no box has changed.
    if (hooksOpcions().excloureEquips)
        hooksOpcions().excloureEquips(this, m_dialeg == Dialeg::Principal, categoria, [this] { ModificacioNoEquip = 2; });
    ControlCanvi();
}

void OpcionsClassificacio::BtCate_Click()
{
    // The dialog gets callbacks instead of the window itself. They capture this, so they must not
    // be called after the window is gone.
    ranking::DialegConcursos d;
    d.captionsConcurs = [this] {
        QStringList c;
        for (int i = 0; i < 5; ++i)
            c << Concurs[i]->text();
        return c;
    };
    d.concurVell = [this] { return ConcurVell; };
    d.modificacioMultiConcurs = [this] { return ModificacioMultiConcurs; };
    d.setModificacioMultiConcurs = [this](int v) { ModificacioMultiConcurs = v; };
    // A disabled cancel button has a second meaning: descarregar reads it as a change that must be
    // applied when the window closes.
    d.desactivarCancelar = [this] { BtCancelar->setEnabled(false); };
    d.seleccionarConcurs = [this](int index) { seleccionarConcurs(index); };
    if (hooksOpcions().mostrarConcursos)
        hooksOpcions().mostrarConcursos(d, this);
    ControlCanvi();
}

// Decides whether anything differs from the options in force and sets the apply button
// accordingly. It stores nothing except the qualification result that eleccio uses.
void OpcionsClassificacio::ControlCanvi()
{
    // The apply button is among the last controls built, so a call before it exists has nothing to
    // update.
    if (!BtAplica)
        return;
    const bool principal = m_dialeg == Dialeg::Principal;
    auto mostraGlobal = [](const QComboBox *c, int global) {
        // A box left blank because its value is outside the list is not taken as a choice of the
        // user.
        return c->currentText().isEmpty() || c->currentText() == QString::number(global);
    };
    // No contest picked, or the stored one picked again, counts as unchanged: button 2 equals
    // contest 3. The counts of best marks matter only while their check box is on.
    bool igual = (m_concursTriat < 0 || m_concursTriat + 1 == ConcurVell) && mostraGlobal(CbEquip[0], st::OpcioNumGm) &&
                 mostraGlobal(CbEquip[2], st::OpcioNumNt) && mostraGlobal(CbEquip[1], st::OpcioNumPar) &&
                 ModificacioNoEquip != 2 && ModificacioMultiConcurs != 1 &&
                 (CbNotesEquip->currentText() == QString::number(st::OpcioNumNotesEquips) || !ChSelNotesEquip->isChecked()) &&
                 (CbIndi->currentText() == QString::number(st::OpcioNumNotesIndividual) || !ChIndi->isChecked()) &&
                 ChSelNotesEquip->isChecked() == (st::OpcioSelNotesEquips != 0) &&
                 ChIndi->isChecked() == (st::OpcioSelNotesIndividual != 0) &&
                 (CbD->currentIndex() == m_refD || CbD->currentIndex() == -1) &&
                 (CbE->currentIndex() == m_refE || CbE->currentIndex() == -1);
    bool qualificacio = false;
    if (principal) {
        if (st::ModeConsulta != 1) {
            qualificacio = ChQ->isChecked() != (m_tagChQ == QLatin1String("1"));
            for (int i = 0; i < quotes.size(); ++i)
                qualificacio = qualificacio || quotes[i]->currentText() != m_tagsQuotes.value(i);
            // An empty tag means the per-team setting was never loaded, so there is nothing to
            // compare with.
            if (!m_tagOpFed.isEmpty())
                qualificacio = qualificacio || m_tagOpFed != (OpFed[0]->isChecked() ? QLatin1String("1") : QLatin1String("0"));
        }
        // Category and club are compared through their pending values, which are already corrected
        // when a choice without gymnasts was rejected.
        igual = igual && (m_categoriaPendent == st::CategoriaSeleccio || CbCateg->currentText().isEmpty()) &&
                (m_clubPendent == st::ClubSeleccio || CbClub->currentText().isEmpty()) &&
                ChCate->isChecked() == m_cateCarregat && ChDesempat->isChecked() == (st::OpcioDesempat != 0) &&
                !qualificacio && ChDeduccio->isChecked() == (st::OpcioNotaEDeduccio != 0);
    }
    BtAplica->setEnabled(!igual);
    m_qualificacioCanviada = qualificacio;
}

// Describes the options before an apply: the shared state, completed with the qualification values
// remembered at loading.
ValorsOpcions OpcionsClassificacio::enVigor() const
{
    ValorsOpcions v = valorsDeLEstat(ConcurVell);
    if (m_dialeg == Dialeg::Principal)
        v.ranquinCat = m_cateCarregat;
    v.qualificacio = m_dialeg == Dialeg::Principal ? m_tagChQ == QLatin1String("1") : st::OpcioQualificacio != 0;
    v.quotes = m_tagsQuotes;
    // Anything but "0" counts as per team, including the empty tag of a dialog that does not load
    // it.
    v.perEquip = m_tagOpFed != QLatin1String("0");
    return v;
}

Eleccio OpcionsClassificacio::eleccio() const
{
    Eleccio e;
    // Starting from the options in force means that whatever this dialog does not offer keeps its
    // value.
    e.valors = enVigor();
    ValorsOpcions &t = e.valors;
    e.concursTriat = m_concursTriat >= 0;
    if (e.concursTriat)
        t.concurs = m_concursTriat + 1;
    if (m_dialeg == Dialeg::Principal) {
        t.ranquinCat = ChCate->isChecked();
        t.desempat = ChDesempat->isChecked();
        t.notaEDeduccio = ChDeduccio->isChecked();
        t.qualificacio = ChQ->isChecked();
        t.quotes.clear();
        for (QComboBox *c : quotes)
            t.quotes << c->currentText();
        t.perEquip = OpFed[0]->isChecked();
        // Computed by ControlCanvi, which must therefore run before this method, as it does in
        // BtAplica_Click.
        e.qualificacioCanviada = m_qualificacioCanviada;
    }
    // The maximum counts as chosen only when the entry differs from the one shown at loading, so a
    // value displayed through a fallback is not stored by accident.
    e.maximaDTriada = CbD->currentIndex() != m_refD && CbD->currentIndex() != -1;
    if (e.maximaDTriada)
        t.notaMaximaD = CbD->currentIndex() == 0 ? 0 : CbD->currentText().toDouble();
    e.maximaETriada = CbE->currentIndex() != m_refE && CbE->currentIndex() != -1;
    if (e.maximaETriada)
        t.notaMaximaE = CbE->currentText().toDouble();
    t.selNotesIndividual = ChIndi->isChecked();
    t.numNotesIndividual = nombre(CbIndi, st::OpcioNumNotesIndividual);
    t.selNotesEquips = ChSelNotesEquip->isChecked();
    t.numNotesEquips = nombre(CbNotesEquip, st::OpcioNumNotesEquips);
    // Records which boxes were blank, because nombre fills in the option in force below and the
    // difference would be lost.
    for (int k = 0; k < 3; ++k)
        e.equipsMostrats[k] = !CbEquip[k]->currentText().isEmpty();
    t.numGm = nombre(CbEquip[0], st::OpcioNumGm);
    t.numPar = nombre(CbEquip[1], st::OpcioNumPar);
    t.numNt = nombre(CbEquip[2], st::OpcioNumNt);
    return e;
}

// Stores the pending changes and returns true, also when the plan is empty. On failure it returns
// false before touching the state, so the user can try again.
bool OpcionsClassificacio::BtAplica_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes back the mark left by the per-category dialog, so closing the window does not apply a
    // second time.
    BtCancelar->setEnabled(true);
    // Refreshes m_qualificacioCanviada, which eleccio reads a few lines below.
    ControlCanvi();
    const bool principal = m_dialeg == Dialeg::Principal;
    const ValorsOpcions abans = enVigor();
    const PlaAplicacio pla = planificarAplicacio(abans, eleccio(), m_dialeg, st::ModeConsulta == 1);
    ResultatAplicacio r;
    // An empty plan does not open the competition file at all; the pending selection is still
    // taken over further down.
    if (!pla.res()) {
        try {
            // Opened directly and not through obrirCompeticio, so that the exception arrives here
            // and its cause can be shown.
            store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
            Motors motors;
            r = aplicarOpcions(db, pla, abans, motors);
        } catch (const store::StoreError &e) {
            r.ok = false;
            r.error = common::causaError(e);
        }
    }
    if (!r.ok) {
        // Nothing was stored: the options stay pending.
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(this, QMessageBox::Critical, msg(236),
                                 r.numeroError ? common::causaErrorBaseDades(r.numeroError, r.objecteError, r.error, st::Idioma)
                                               : r.error);
        return false;
    }
    // What the file holds now: the options applied here and those another computer changed meanwhile.
    const ValorsOpcions &n = pla.res() ? pla.resultat : r.enVigor;
    posarNotesALEstat(n);
    // The applied entries become the new reference for detecting changes; a box without an entry
    // keeps the old one.
    m_refD = CbD->currentIndex() >= 0 ? CbD->currentIndex() : m_refD;
    m_refE = CbE->currentIndex() >= 0 ? CbE->currentIndex() : m_refE;
    // One warning for each mark refused during the apply, which has nevertheless succeeded.
    for (int i = 0; i < r.marquesRefusades; ++i) {
        QApplication::beep();
        QApplication::beep();
        common::Dialogs::message(this, QMessageBox::Critical, common::comprovarNotaTitle(), common::comprovarNotaMessage());
    }
    if (principal) {
        st::OpcioRanquinCat = n.ranquinCat ? True : 0;
        st::OpcioDesempat = n.desempat ? True : 0;
        // Qualification in force here follows the box (a new competition's copy holds it off).
        st::OpcioQualificacio = pla.resultat.qualificacio ? True : 0;
        // The remembered quotas and the saved preferences change only when the plan stores them,
        // so they stay equal to what was last applied.
        if (pla.desarQuotes) {
            m_tagChQ = ChQ->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            m_tagsQuotes.clear();
            static const char *const claus[8] = {"CbQInd", "CbQIndMax", "CbQIndRes", "CbQApa", "CbQApaMax", "CbQApaRes", "CbQFed", "CbQCon"};
            for (int i = 0; i < quotes.size(); ++i) {
                m_tagsQuotes << quotes[i]->currentText();
                common::Settings::write(QStringLiteral("Preferencies"), QString::fromLatin1(claus[i]), quotes[i]->currentText());
            }
            m_tagOpFed = OpFed[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("OpFed"), m_tagOpFed);
        }
        m_cateCarregat = n.ranquinCat;
        // The pending category, club, filter and count become the program's selection together,
        // since the count and filter belong to exactly that pair.
        st::NumFilesRanquing = m_comptePendent;
        st::CategoriaSeleccio = m_categoriaPendent;
        st::ClubSeleccio = m_clubPendent;
        st::FiltreSeleccio = m_filtrePendent;
    }
    // The contest the user picked comes first. Without one, the file's contest is taken over, but
    // only if something was actually stored. mostrarEnVigor needs this value set beforehand.
    if (m_concursTriat >= 0)
        ConcurVell = m_concursTriat + 1;
    else if (!pla.res())
        ConcurVell = n.concurs;
    // The boxes show the options in force.
    if (!pla.res())
        mostrarEnVigor(n);
    ModificacioMultiConcurs = 0;
    ModificacioNoEquip = 1;
    m_qualificacioCanviada = false;
    // Called after state and boxes are updated, so the callback finds the new options in place.
    if (hooksOpcions().opcionsAplicades)
        hooksOpcions().opcionsAplicades(principal);
    if (!principal && hooksOpcions().refrescarLlistaCompeticio)
        hooksOpcions().refrescarLlistaCompeticio();
    BtAplica->setEnabled(false);
    QApplication::restoreOverrideCursor();
    return true;
}

// Shows the options after an apply and renews the remembered values, so that none of them looks
// like a pending change. ConcurVell must already be up to date, as the marked contest comes from
// it.
void OpcionsClassificacio::mostrarEnVigor(const ValorsOpcions &n)
{
    // The previous value is restored at the end, so a call made during loading does not end the
    // loading state early.
    const bool carregant = m_carregant;
    m_carregant = true;
    omplirEquips(n.numGm, n.numPar, n.numNt);
    omplirNotesEquip(n.numNt);
    mostrar(CbNotesEquip, QString::number(n.numNotesEquips));
    ChSelNotesEquip->setChecked(n.selNotesEquips);
    CbNotesEquip->setEnabled(n.selNotesEquips);
    mostrar(CbIndi, QString::number(n.numNotesIndividual));
    ChIndi->setChecked(n.selNotesIndividual);
    CbIndi->setEnabled(n.selNotesIndividual);
    const int d = CbD->findText(textMaxim(n.notaMaximaD));
    CbD->setCurrentIndex(n.notaMaximaD != 0 && d > 0 ? d : 0);
    const int e = CbE->findText(textMaxim(n.notaMaximaE));
    // Unlike LoadOpcions, a maximum missing from the list leaves the box where it is.
    if (e >= 0)
        CbE->setCurrentIndex(e);
    m_refD = CbD->currentIndex();
    m_refE = CbE->currentIndex();
    marcarConcurs(ConcurVell >= 1 && ConcurVell <= 6 ? ConcurVell - 1 : -1);
    // The choice has been applied, so nothing is picked any more.
    m_concursTriat = -1;
    if (m_dialeg == Dialeg::Principal) {
        ChCate->setChecked(n.ranquinCat);
        ChDesempat->setChecked(n.desempat);
        ChDeduccio->setChecked(n.notaEDeduccio);
        if (st::ModeConsulta != 1) {
            m_tagsQuotes = n.quotes;
            for (int i = 0; i < quotes.size(); ++i)
                mostrar(quotes[i], n.quotes.value(i));
            OpFed[n.perEquip ? 0 : 1]->setChecked(true);
            m_tagOpFed = n.perEquip ? QStringLiteral("1") : QStringLiteral("0");
        }
    }
    m_carregant = carregant;
}

void OpcionsClassificacio::BtAcord_Click()
{
    // Applies only when there is something pending. If that fails, the window stays open with the
    // choices still in it.
    if (BtAplica->isEnabled() && !BtAplica_Click())
        return;
    emit tancar();
}

void OpcionsClassificacio::BtCancelar_Click()
{
    emit tancar();
}

// The work done on closing: a forced apply, the refresh of the apparatus sets and the saving of
// the window position.
void OpcionsClassificacio::descarregar()
{
    // Closing can arrive more than once, for example through both closeEvent and reject of
    // Form100, and must act only the first time.
    if (m_descarregat)
        return;
    m_descarregat = true;
    // The cancel button is disabled only by the per-category dialog, and in that case the changes
    // are applied even if the user just closes the window. The result is not checked, so a failure
    // does not keep the window open.
    if (!BtCancelar->isEnabled())
        BtAplica_Click();
    // An error during this refresh is swallowed so that the window can still close.
    if (Aparells->conjuntsCanviats() && shell::hooks().llegirAparellsConjunts) {
        try {
            shell::hooks().llegirAparellsConjunts();
        } catch (const std::exception &) {
        }
    }
    if (m_dialeg == Dialeg::Principal) {
        // The position saved is that of the surrounding frame when there is one, because the
        // widget's own position is relative to it.
        QWidget *marc = parentWidget() ? parentWidget() : this;
        common::Settings::write(QStringLiteral("ClasCompe"), QStringLiteral("OpcionsTop"),
                                QString::number(common::units::pixelsToTwips(marc->y())));
        common::Settings::write(QStringLiteral("ClasCompe"), QStringLiteral("OpcionsLeft"),
                                QString::number(common::units::pixelsToTwips(marc->x())));
    }
    ModificacioNoEquip = 0;
}

void OpcionsClassificacio::closeEvent(QCloseEvent *event)
{
    descarregar();
    event->accept();
}

Form100::Form100(int tasca, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form100"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_opcions = new OpcionsClassificacio(Dialeg::Tasques, tasca, this);
    lay->addWidget(m_opcions);
    // The title is already set, because the constructor of the options widget has run Strings.
    setWindowTitle(m_opcions->windowTitle());
    connect(m_opcions, &OpcionsClassificacio::tancar, this, [this] { close(); });
    adjustSize();
    // Centred, its top at a third of the free height.
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    // On an area of 1280 by 720, a dialog of 600 by 420 goes to x = 340 and y = 100.
    move(pantalla.x() + (pantalla.width() - width()) / 2, pantalla.y() + (pantalla.height() - height()) / 3);
}

void Form100::closeEvent(QCloseEvent *event)
{
    // Closing the inner widget runs its descarregar. QDialog::closeEvent rejects a visible dialog,
    // so reject closes it a second time, which m_descarregat turns into nothing.
    m_opcions->close();
    QDialog::closeEvent(event);
}

void Form100::reject()
{
    // Escape and the close box unload as the cancel button does.
    m_opcions->close();
    QDialog::reject();
}

void mostrarForm100(QWidget *parent)
{
    // The task is read when the dialog is built, so it must be set before this call. exec returns
    // once the dialog has closed.
    Form100 w(st::TascaActual, parent);
    w.exec();
}

}  // namespace ranking_windows::ui
