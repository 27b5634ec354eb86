/*
 * Runs three modal dialogs: one writes selected registry people into a competition database, one
 * asks for a surname during that write, and one edits the recipe for display names.
 * mostrarInscripcio starts the first, which builds its widgets, loads captions and stored choices,
 * and lists the club's teams when shown. Pressing BtInscriure gathers the options, checks them
 * with ins::refus and passes them to ins::inscriure, whose naming callback may open the surname
 * chooser through triarCognom. General.mdb links the dialogs: the recipe editor writes the tokens
 * there, and the next inscription reads them back.
 */
#include "participants/ui/inscripcio.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/tecles.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "participants/noms.h"
#include "registry/equips.h"
#include "store/database.h"

namespace participants::ui {

namespace st = common::state;
namespace ins = participants::inscripcio;

namespace {

// Settings section shared by llegir and escriure; under another name, choices already stored would
// no longer be found.
const QString Seccio = QStringLiteral("Preferencies");
// Serves as the dividing row between the club and its teams in CbClub, and CbClub_Click recognises
// that row by comparing with this text.
const QString Subratllat = QString(38, QLatin1Char('_'));

QString missatgeInscripcio(int code)
{
    return common::MissatgeOr(code, QString());
}

QString llegir(const QString &clau)
{
    return common::Settings::read(Seccio, clau);
}

void escriure(const QString &clau, const QString &valor)
{
    common::Settings::write(Seccio, clau, valor);
}

// The object name is more than a label: carregar finds Line1, Line2, Line3 and Line5 by name and
// dereferences the result directly, so both places must agree.
QFrame *linia(QWidget *parent, const QString &nom)
{
    auto *l = new QFrame(parent);
    l->setObjectName(nom);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// Turns a failed open into nullopt, so callers can carry on with an empty list. BtInscriure_Click
// opens the same file itself instead, because there the error has to reach the user.
std::optional<store::Database> obrirGeneral()
{
    try {
        return store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")), common::connexioPrograma());
    } catch (const store::StoreError &) {
        return std::nullopt;
    }
}

// Centred across the screen, its top at a third of the height left free.
void col_locar(QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QApplication::primaryScreen();
    if (!s)
        return;
    const QRect a = s->availableGeometry();
    const QSize mida = w->frameGeometry().size();
    // qMax keeps the window's left and top edges on the screen when it is larger than the free
    // area. With 1920x1040 available at 0,0 and a 500x440 frame, x is 1420 / 2 = 710 and y is 600
    // / 3 = 200.
    w->move(a.x() + qMax(0, (a.width() - mida.width()) / 2), a.y() + qMax(0, (a.height() - mida.height()) / 3));
}

}  // namespace

// ---- IncriureGim ---------------------------------------------------------------------------------

IncriureGim::IncriureGim(const EntradaInscripcio &entrada, const ServeisInscripcio &serveis, QWidget *parent)
    : QDialog(parent), m_entrada(entrada), m_serveis(serveis)
{
    setObjectName(QStringLiteral("IncriureGim"));
    setModal(true);
    // CustomizeWindowHint with just the title hint gives a title bar without a close button;
    // BtAnular and Escape end in reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The order matters: carregar sets texts and states on widgets that construir creates.
    construir();
    carregar();
}

IncriureGim::~IncriureGim() = default;

// Odd numbers from 1 to 11 give apparatus actions; even ones and numbers out of range give
// nullptr, so callers must test the result.
QAction *IncriureGim::boto(int n) const
{
    return n >= 1 && n <= 11 ? m_botons[n] : nullptr;
}

// Creates the widgets, their layout and their connections, leaving the captions to carregar.
// Checks set here run no handler, because the connections use clicked, activated and triggered,
// which programmatic changes do not emit.
void IncriureGim::construir()
{
    auto *layout = new QVBoxLayout(this);

    auto *cap = new QGridLayout;
    Label1 = new QLabel(this);
    LbCompe = new QLabel(this);
    LbCompe->setObjectName(QStringLiteral("LbCompe"));
    QFont negreta = LbCompe->font();
    negreta.setBold(true);
    LbCompe->setFont(negreta);
    LbCompe->setWordWrap(true);
    LbPath = new QLabel(this);
    LbPath->setObjectName(QStringLiteral("LbPath"));
    LbPath->setWordWrap(true);
    LbPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cap->addWidget(Label1, 0, 0);
    cap->addWidget(LbCompe, 0, 1);
    cap->addWidget(LbPath, 1, 1);
    cap->setColumnStretch(1, 1);
    layout->addLayout(cap);
    layout->addWidget(linia(this, QStringLiteral("Line1")));

    auto *tipus = new QHBoxLayout;
    // The kind of participant and the category are two separate choices.
    auto *grupTipus = new QButtonGroup(this);
    // Radio buttons under one parent exclude each other by default; without a group of their own,
    // picking a category would uncheck the kind of participant.
    auto *grupCategoria = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        OpCon[i] = new QRadioButton(this);
        grupTipus->addButton(OpCon[i]);
        OpCon[i]->setObjectName(QStringLiteral("OpCon%1").arg(i));
        OpCon[i]->setFont(negreta);
        tipus->addWidget(OpCon[i]);
        connect(OpCon[i], &QRadioButton::clicked, this, [this, i] { OpCon_Click(i); });
    }
    tipus->addStretch();
    layout->addLayout(tipus);
    OpCon[0]->setChecked(true);

    ChPas = new QCheckBox(this);
    ChPas->setObjectName(QStringLiteral("ChPas"));
    ChPas->setChecked(true);
    connect(ChPas, &QCheckBox::clicked, this, [this] { ChPas_Click(); });
    layout->addWidget(ChPas);

    auto *aparells = new QHBoxLayout;
    LbApa = new QLabel(this);
    TbGim = new QToolBar(this);
    TbGim->setObjectName(QStringLiteral("TbGim"));
    for (int n = 1; n <= 11; ++n) {
        // Buttons and separators share one numbering: odd n is apparatus (n + 1) / 2, so 1 is
        // apparatus 1, 7 is 4 and 11 is 6, while even n is a separator with no action.
        if (n % 2 == 0) {
            m_botons[n] = nullptr;
            TbGim->addSeparator();
            continue;
        }
        const int aparell = (n + 1) / 2;
        QAction *a = TbGim->addAction(common::apparatusIcon(aparell), common::apparatusName(aparell));
        a->setObjectName(QStringLiteral("BtApa%1").arg(aparell));
        a->setCheckable(true);
        // triggered answers the user's press and not setChecked, so loading the stored states in
        // carregar does not write them back.
        connect(a, &QAction::triggered, this, [a, aparell](bool premut) {
            escriure(QStringLiteral("APA%1").arg(aparell), premut ? QStringLiteral("1") : QStringLiteral("0"));
            Q_UNUSED(a);
        });
        m_botons[n] = a;
    }
    aparells->addWidget(LbApa);
    aparells->addWidget(TbGim);
    aparells->addStretch();
    layout->addLayout(aparells);

    ChCate = new QCheckBox(this);
    ChCate->setObjectName(QStringLiteral("ChCate"));
    ChCate->setChecked(true);
    connect(ChCate, &QCheckBox::clicked, this, [this] { ChCate_Click(); });
    layout->addWidget(ChCate);
    layout->addWidget(linia(this, QStringLiteral("Line3")));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    layout->addWidget(Label2);
    auto *club = new QHBoxLayout;
    CbClub = new QComboBox(this);
    CbClub->setObjectName(QStringLiteral("CbClub"));
    CbClub->setMinimumContentsLength(24);
    connect(CbClub, &QComboBox::activated, this, [this](int i) { CbClub_Click(i); });
    BtEquip = new QPushButton(this);
    BtEquip->setObjectName(QStringLiteral("BtEquip"));
    connect(BtEquip, &QPushButton::clicked, this, [this] { BtEquip_Click(); });
    club->addWidget(CbClub, 1);
    club->addWidget(BtEquip);
    layout->addLayout(club);
    ChEquip = new QCheckBox(this);
    ChEquip->setObjectName(QStringLiteral("ChEquip"));
    layout->addWidget(ChEquip);
    layout->addWidget(linia(this, QStringLiteral("Line2")));

    for (int i = 0; i < 2; ++i) {
        OpCate[i] = new QRadioButton(this);
        OpCate[i]->setObjectName(QStringLiteral("OpCate%1").arg(i));
        grupCategoria->addButton(OpCate[i]);
        layout->addWidget(OpCate[i]);
    }
    OpCate[0]->setChecked(true);
    auto *cate = new QHBoxLayout;
    LbCat = new QLabel(this);
    CbCate = new QComboBox(this);
    CbCate->setObjectName(QStringLiteral("CbCate"));
    CbCate->setMinimumContentsLength(16);
    cate->addWidget(LbCat);
    cate->addWidget(CbCate, 1);
    layout->addLayout(cate);
    // Stay hidden until OpCon_Click(1) shows them in place of the two category buttons.
    LbCat->hide();
    CbCate->hide();
    layout->addWidget(linia(this, QStringLiteral("Line4")));

    LbContador = new QLabel(this);
    LbContador->setObjectName(QStringLiteral("LbContador"));
    layout->addWidget(LbContador);
    layout->addWidget(linia(this, QStringLiteral("Line5")));

    auto *botons = new QHBoxLayout;
    BtInscriure = new QPushButton(this);
    BtInscriure->setObjectName(QStringLiteral("BtInscriure"));
    BtExaminar = new QPushButton(this);
    BtExaminar->setObjectName(QStringLiteral("BtExaminar"));
    BtOpcions = new QPushButton(this);
    BtOpcions->setObjectName(QStringLiteral("BtOpcions"));
    BtAnular = new QPushButton(this);
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    // Push buttons in a dialog are auto-default and take Enter when focused. With that off, Enter
    // on one of these four still goes to BtInscriure, the declared default.
    for (QPushButton *b : {BtInscriure, BtExaminar, BtOpcions, BtAnular}) {
        b->setAutoDefault(false);
        botons->addWidget(b);
    }
    BtInscriure->setDefault(true);
    layout->addLayout(botons);
    connect(BtInscriure, &QPushButton::clicked, this, [this] { BtInscriure_Click(); });
    connect(BtExaminar, &QPushButton::clicked, this, [this] { BtExaminar_Click(); });
    connect(BtOpcions, &QPushButton::clicked, this, [this] { BtOpcions_Click(); });
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the window from the selection, the shared state and the stored settings. The common club
// is worked out before the stored kind of participant is applied, because a selection from several
// clubs disables the group choice.
void IncriureGim::carregar()
{
    m_carregant = true;
    const int tipus = m_entrada.tipus;
    const bool gimnastes = tipus == ins::Gimnastes;
    const QList<ins::Persona> &sel = m_entrada.seleccio;

    // 1-2. The target competition: the open one, unless it is a query file.
    BtInscriure->setEnabled(!sel.isEmpty());
    // Without a usable open competition the path stays empty and BtInscriure is disabled, until
    // BtExaminar_Click supplies another file.
    if (!st::TitolCompeticio.isEmpty() && st::ModeConsulta != 1) {
        LbCompe->setText(st::TitolCompeticio);
        LbPath->setText(st::NomBaseDades);
    } else {
        LbCompe->setText(missatgeInscripcio(547));
        LbPath->clear();
        BtInscriure->setEnabled(false);
    }

    // 3, 5. Captions.
    setWindowTitle(m_entrada.captio.mid(1));
    Label1->setText(missatgeInscripcio(63) + QStringLiteral(" :"));
    // Language 3 puts the qualifier before message 63; the others put it after.
    if (st::Idioma == 3) {
        OpCon[0]->setText(missatgeInscripcio(113) + QLatin1Char(' ') + missatgeInscripcio(63));
        OpCon[1]->setText(missatgeInscripcio(981) + QLatin1Char(' ') + missatgeInscripcio(63));
    } else {
        OpCon[0]->setText(missatgeInscripcio(63) + QLatin1Char(' ') + missatgeInscripcio(113));
        OpCon[1]->setText(missatgeInscripcio(63) + QLatin1Char(' ') + missatgeInscripcio(981));
    }
    ChPas->setText(missatgeInscripcio(754));
    LbApa->setText(missatgeInscripcio(406) + QLatin1Char(' ') + missatgeInscripcio(278) + QLatin1Char(':'));
    ChCate->setText(missatgeInscripcio(278) + QLatin1Char(' ') + missatgeInscripcio(93));
    BtEquip->setText(missatgeInscripcio(353));
    ChEquip->setText(missatgeInscripcio(548));
    OpCate[0]->setText(missatgeInscripcio(549));
    OpCate[1]->setText(missatgeInscripcio(550));
    LbCat->setText(missatgeInscripcio(406) + QLatin1Char(' ') + missatgeInscripcio(93) + QLatin1Char(':'));
    BtInscriure->setText(QStringLiteral("&") + missatgeInscripcio(551));
    BtExaminar->setText(QStringLiteral("&") + missatgeInscripcio(552));
    BtAnular->setText(missatgeInscripcio(71));
    BtOpcions->setText(missatgeInscripcio(22));
    // Browse takes a key that the window's other controls leave free.
    QSet<QChar> preses = common::teclesFinestra(this, {BtExaminar}, true);
    BtExaminar->setText(common::ambTeclaLliure(BtExaminar->text(), preses));
    ChEquip->setVisible(gimnastes);
    findChild<QFrame *>(QStringLiteral("Line2"))->setVisible(gimnastes);

    // 6. Judges and coaches: no team, no apparatus, no kind of participant.
    if (!gimnastes) {
        // The list type is spelled out because the elements are pointers to different widget
        // classes, from which no common type can be deduced.
        for (QWidget *w : std::initializer_list<QWidget *>{Label2, CbClub, BtEquip, LbApa, TbGim, OpCon[0], OpCon[1], ChCate,
                                                             ChPas, OpCate[0], OpCate[1]})
            w->hide();
        for (const char *n : {"Line1", "Line3", "Line5"})
            findChild<QFrame *>(QLatin1String(n))->hide();
    }

    // 7. Gymnasts: the club they share and their first categories.
    if (gimnastes) {
        // "+" is a temporary mark for several clubs. Clubs A, A, B give "A", "A", then "+", and
        // the loop stops there, as further people cannot change the outcome.
        for (const ins::Persona &p : sel) {
            if (EquipComu.isEmpty()) {
                EquipComu = p.club;
            } else if (p.club != EquipComu) {
                EquipComu = QStringLiteral("+");
                break;
            }
        }
        // Lists each category once, in order of first appearance: B, A, B gives B, A. The first
        // one becomes the proposal for a group.
        for (const ins::Persona &p : sel)
            if (CbCate->findText(p.categoria, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                CbCate->addItem(p.categoria);
        if (CbCate->count() > 0)
            CbCate->setCurrentIndex(0);
        QPalette pal = Label2->palette();
        if (EquipComu != QLatin1String("+")) {
            pal.setColor(QPalette::WindowText, Qt::black);
            Label2->setText(missatgeInscripcio(117) + QStringLiteral(": ") + EquipComu);
        } else {
            // The mark is cleared so that the rest of the class sees an empty EquipComu as "no
            // common club". The disabled CbClub is then what tells several clubs apart from none.
            EquipComu.clear();
            pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0));
            Label2->setText(missatgeInscripcio(948));
            CbClub->setEnabled(false);
            BtEquip->setEnabled(false);
            // A group belongs to one club, so it cannot be chosen for a selection that spans
            // several.
            OpCon[1]->setEnabled(false);
        }
        Label2->setPalette(pal);
    }

    // 8. The count of the selection.
    LbContador->setText(missatgeInscripcio(553) + QLatin1Char(' ') + QString::number(sel.size()) + QLatin1Char(' ')
                        + ins::nomTipus(tipus, st::Idioma).toLower() + QLatin1Char('.'));

    if (gimnastes) {
        // 9. The stored kind of participant.
        if (llegir(QStringLiteral("Conjunt")) == QLatin1String("1") && OpCon[1]->isEnabled()) {
            // setChecked emits no clicked signal, so the handler is called by hand to switch the
            // window to its group layout.
            OpCon[1]->setChecked(true);
            OpCon_Click(1);
        }
        // 10. The apparatus buttons.
        for (int a = 1; a <= 6; ++a)
            m_botons[2 * a - 1]->setChecked(llegir(QStringLiteral("APA%1").arg(a)) == QLatin1String("1"));
        // 11-13. Exercises and apparatus by category.
        if (llegir(QStringLiteral("AltaOrdrePas")).isEmpty())
            escriure(QStringLiteral("AltaOrdrePas"), QStringLiteral("True"));
        // Read before the default is written, so on a first run the variable is still empty. Being
        // different from "False", it leaves the box checked, which matches the "True" just stored.
        const QString cateApa = llegir(QStringLiteral("CateApa"));
        if (cateApa.isEmpty())
            escriure(QStringLiteral("CateApa"), QStringLiteral("True"));
        ChCate->setChecked(cateApa != QLatin1String("False"));
        // The apparatus are either taken from the category or picked by hand; the toolbar works
        // just in the second case.
        habilitarAparells(!ChCate->isChecked());
        // Must come after the toolbar has been set from ChCate, because ChPas_Click overrides it.
        // With both settings "False", the toolbar is first enabled and then disabled again here.
        if (llegir(QStringLiteral("AltaOrdrePas")) == QLatin1String("False")) {
            ChPas->setChecked(false);
            ChPas_Click();
        }
    }
    m_carregant = false;
}

// The size is adjusted before placing, as col_locar computes the position from the frame's size.
// The teams are read last, once the window is in place.
void IncriureGim::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    adjustSize();
    col_locar(this);
    activar();
}

// Rebuilds CbClub from scratch: the club in row 0, the dividing row in 1 and the teams from row 2.
// It also runs after the secondary windows close, so a team picked earlier gives way to the
// default one. If the registry cannot be read, the club alone remains.
void IncriureGim::activar()
{
    if (!BtInscriure->isEnabled())
        BtExaminar->setFocus();
    if (EquipComu.isEmpty())
        return;
    CbClub->clear();
    CbClub->addItem(EquipComu);
    CbClub->setCurrentIndex(0);
    std::optional<store::Database> g = obrirGeneral();
    if (!g)
        return;
    try {
        // The lowest rowid wins if several clubs share the name. With no match the result is
        // invalid, and VarCodi keeps its previous value.
        const QVariant codi = g->scalar(QStringLiteral("select licencia from Club where Club = ? order by rowid"), {EquipComu});
        if (!codi.isValid())
            return;
        VarCodi = codi.toInt();
        const QList<registry::Equip> equips = registry::equipsDeClub(*g, VarCodi);
        // Returning before the dividing row is added leaves a club without teams as the single
        // entry.
        if (equips.isEmpty())
            return;
        CbClub->addItem(Subratllat);
        // Row 0, the club itself, is the choice unless a team has a nonzero prefe; among several
        // such teams the last wins. With teams P (0) and Q (1), the rows are club, divider, P, Q,
        // and the index becomes 3.
        int predefinit = 0;
        for (const registry::Equip &e : equips) {
            CbClub->addItem(e.nom);
            if (e.prefe.toInt() != 0)
                predefinit = CbClub->count() - 1;
        }
        CbClub->setCurrentIndex(predefinit);
    } catch (const store::StoreError &) {
    }
}

// Switches between individuals (0) and one group (1). Individuals choose first or second category
// and may be left out of the team; a group takes one category from CbCate. The choice is stored at
// once, even if the window is then cancelled.
void IncriureGim::OpCon_Click(int index)
{
    const bool conjunt = index == 1;
    OpCate[0]->setVisible(!conjunt);
    OpCate[1]->setVisible(!conjunt);
    ChEquip->setEnabled(!conjunt);
    LbCat->setVisible(conjunt);
    CbCate->setVisible(conjunt);
    // False when the selection spans several clubs, so the notice carregar put in Label2 is not
    // overwritten with an empty club name.
    if (!EquipComu.isEmpty() || CbClub->isEnabled())
        Label2->setText(missatgeInscripcio(conjunt ? 980 : 117) + QStringLiteral(": ") + EquipComu);
    BtEquip->setText(conjunt ? QStringLiteral("&") + missatgeInscripcio(981) : missatgeInscripcio(353));
    escriure(QStringLiteral("Conjunt"), conjunt ? QStringLiteral("1") : QStringLiteral("0"));
}

void IncriureGim::habilitarAparells(bool on)
{
    TbGim->setEnabled(on);
}

// Apparatus matter just when exercises are to be created, so unchecking this box disables both
// ways of choosing them. The choice is stored in the text form carregar compares with.
void IncriureGim::ChPas_Click()
{
    if (ChPas->isChecked()) {
        escriure(QStringLiteral("AltaOrdrePas"), QStringLiteral("True"));
        ChCate->setEnabled(true);
        // The toolbar comes back solely for a choice by hand; with ChCate checked it has to stay
        // disabled.
        if (!ChCate->isChecked())
            habilitarAparells(true);
    } else {
        escriure(QStringLiteral("AltaOrdrePas"), QStringLiteral("False"));
        habilitarAparells(false);
        // The box is disabled but keeps its check, so checking ChPas again restores the earlier
        // way of choosing apparatus.
        ChCate->setEnabled(false);
    }
}

void IncriureGim::ChCate_Click()
{
    escriure(QStringLiteral("CateApa"), ChCate->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    habilitarAparells(!ChCate->isChecked());
}

void IncriureGim::CbClub_Click(int index)
{
    // The divider is not a team, so picking it falls back to the club in row 0. Otherwise
    // opcions() would pass the line of underscores on as the club. The text is compared too, so
    // that row 1 counts as the divider by its content and not by position alone.
    if (index == 1 && CbClub->itemText(1) == Subratllat)
        CbClub->setCurrentIndex(0);
}

// Takes a snapshot of the controls for ins::refus, ins::inscriure and ins::resum, so the three
// work from the same values even if a dialog opens in between.
ins::Opcions IncriureGim::opcions() const
{
    ins::Opcions o;
    o.idioma = st::Idioma;
    o.tipus = m_entrada.tipus;
    // The type is tested as well because the radio buttons exist, though hidden, for judges and
    // coaches.
    o.conjunt = o.tipus == ins::Gimnastes && OpCon[1]->isChecked();
    o.ordrePas = ChPas->isChecked();
    o.aparellsCategoria = ChCate->isChecked();
    // Maps the zero-based array to the odd toolbar numbers: a = 0 reads button 1, a = 3 reads 7
    // and a = 5 reads 11. Even positions hold nullptr and must not be reached.
    for (int a = 0; a < 6; ++a)
        o.aparells[a] = m_botons[2 * a + 1]->isChecked();
    o.club = CbClub->currentText();
    // Passes on whether a club could be chosen at all: CbClub is disabled when the selected
    // gymnasts come from different clubs.
    o.clubHabilitat = CbClub->isEnabled();
    o.noEquip = ChEquip->isChecked();
    o.segonaCategoria = OpCate[1]->isChecked();
    o.categoriaConjunt = CbCate->currentText();
    return o;
}

// Checks the options, writes the selection, reports the result and closes. A refusal or a store
// error returns before accept, so the window stays open with its choices intact.
void IncriureGim::BtInscriure_Click()
{
    const ins::Opcions o = opcions();
    // The result serves twice: zero lets the inscription go on, and any other value is both the
    // number of the message shown and the key to the control that gets the focus.
    if (const int codi = ins::refus(o)) {
        common::Dialogs::message(this, QMessageBox::Warning, missatgeInscripcio(codi), missatgeInscripcio(406) + QLatin1Char(' ') + missatgeInscripcio(codi) + QLatin1Char('.'));
        if (codi == 117 || codi == 980)
            CbClub->setFocus();
        else if (codi == 115)
            CbCate->setFocus();
        return;
    }
    // The label is the one place that holds the target path, whether carregar or the Browse
    // callback set it, so its text must remain the bare path.
    const QString path = LbPath->text();
    ins::Resultat r;
    try {
        store::Database competicio = store::Database::open(path, common::connexioCompeticio());
        store::Database general =
            store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")), common::connexioPrograma());
        QStringList recepta;
        // A recipe that cannot be read does not stop the inscription: recepta stays as it is, and
        // naming goes on with that. Other store errors reach the outer catch.
        try {
            recepta = noms::llegirRecepta(general);
        } catch (const store::StoreError &) {
        }
        const int tipus = m_entrada.tipus;
        // Lets the naming code ask the user for a surname without knowing about windows; the
        // chooser opens on top of this one, in the middle of the inscription.
        const noms::Triador triar = [this](bool primer, const QStringList &candidats) {
            return triarCognom(this, primer, candidats);
        };
        // Captures general, recepta and triar by reference, so it must not be kept beyond this
        // block.
        const ins::Nomenador nomenar = [&](const ins::Persona &p) {
            return noms::nomRegistre(general, tipus, p.rowid, p.nom, recepta, triar);
        };
        // The kind of participants is the open file's: a file inscribed into from outside keeps it.
        const bool fitxerObert = QFileInfo(path) == QFileInfo(st::NomBaseDades);
        r = ins::inscriure(competicio, general, m_entrada.seleccio, o, nomenar, st::TipusParticipants);
        // The shared state is updated just when the target is the open competition; for another
        // file, the returned kind describes that file and would misstate the open one.
        if (fitxerObert)
            st::TipusParticipants = r.tipusParticipants;
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, missatgeInscripcio(103), common::causaError(e));
        return;
    }
    // Called after the try block, when both local database objects have gone out of scope. The
    // service is optional, and an empty std::function would throw if called.
    if (r.exercicisCreats && m_serveis.exercicisCreats)
        m_serveis.exercicisCreats(path);
    const ins::Missatge missatge = ins::resum(r, o, st::Idioma);
    common::Dialogs::message(this, QMessageBox::Information, missatge.titol, missatge.text);
    accept();
}

void IncriureGim::BtExaminar_Click()
{
    if (!m_serveis.examinar)
        return;
    // The callback captures this window, so examinar has to use it while the window exists. A
    // chosen file replaces name and path together and enables BtInscriure again if somebody is
    // selected.
    m_serveis.examinar(this, [this](const QString &path, const QString &nom) {
        LbCompe->setText(nom);
        LbPath->setText(path);
        BtInscriure->setEnabled(!m_entrada.seleccio.isEmpty());
    });
    // Runs whether or not a file was chosen, so the focus and the team list are set anew in either
    // case.
    activar();
}

void IncriureGim::BtEquip_Click()
{
    // Row 0 is the common club that activar placed there, and VarCodi is the code it looked up. An
    // empty list means there is no club whose card could be shown.
    if (m_serveis.mostrarEquips && CbClub->count() > 0)
        m_serveis.mostrarEquips(this, VarCodi, CbClub->itemText(0).toUpper());
    // Reads the teams again, since they may have changed while the other window was open.
    activar();
}

void IncriureGim::BtOpcions_Click()
{
    mostrarOpcionsRecepta(this);
    activar();
}

// ---- BuscarCog -----------------------------------------------------------------------------------

BuscarCog::BuscarCog(bool primer, const QStringList &candidats, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BuscarCog"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(missatgeInscripcio(559));
    // Override cursors are kept on a stack, so this call needs its matching restoreOverrideCursor
    // at the end of the constructor; a return in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *layout = new QVBoxLayout(this);
    LbEti = new QLabel(missatgeInscripcio(557) + QLatin1Char(' ') + missatgeInscripcio(primer ? 431 : 432).toLower() + QLatin1Char(' ') + missatgeInscripcio(558), this);
    LbEti->setObjectName(QStringLiteral("LbEti"));
    LbEti->setWordWrap(true);
    LbEti->setMinimumWidth(fontMetrics().horizontalAdvance(QString(48, QLatin1Char('n'))));
    layout->addWidget(LbEti);
    CbBuscar = new QComboBox(this);
    CbBuscar->setObjectName(QStringLiteral("CbBuscar"));
    CbBuscar->addItems(candidats);
    // With no candidates nothing is selected, TextCerca stays empty and triarCognom returns an
    // empty string.
    CbBuscar->setCurrentIndex(candidats.isEmpty() ? -1 : 0);
    layout->addWidget(CbBuscar);
    BtAceptar = new QPushButton(missatgeInscripcio(70), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    BtAceptar->setDefault(true);
    auto *botons = new QHBoxLayout;
    botons->addStretch();
    botons->addWidget(BtAceptar);
    layout->addLayout(botons);
    connect(BtAceptar, &QPushButton::clicked, this, [this] {
        // The text has to be saved before accept, as triarCognom reads it once exec returns.
        TextCerca = CbBuscar->currentText();
        QDialog::accept();
    });
    QApplication::beep();
    QApplication::beep();
    QApplication::restoreOverrideCursor();
}

// Escape and a request to close both go through reject. Leaving it empty keeps the dialog open
// until BtAceptar is pressed.
void BuscarCog::reject()
{
}

void BuscarCog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    col_locar(this);
    // The zero timer puts this off until control returns to the event loop, so the list opens
    // against a window already shown and moved to its place.
    QTimer::singleShot(0, this, [this] {
        CbBuscar->setFocus();
        CbBuscar->showPopup();
    });
}

QString triarCognom(QWidget *parent, bool primer, const QStringList &candidats)
{
    BuscarCog d(primer, candidats, parent);
    d.exec();
    // value(0) gives an empty string for an empty list, where at(0) or [0] would be out of bounds.
    return d.TextCerca.isEmpty() ? candidats.value(0) : d.TextCerca;
}

// ---- InscriureOpcions ----------------------------------------------------------------------------

void mostrarOpcionsRecepta(QWidget *parent)
{
    InscriureOpcions d(parent);
    d.exec();
}

// Sets up a grid with one column and a drop-down list in each row. Choices are stored as they are
// made, so DtAcord merely closes the window and there is nothing to cancel.
InscriureOpcions::InscriureOpcions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InscriureOpcions"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(missatgeInscripcio(559));
    auto *layout = new QVBoxLayout(this);
    SgFormat = new QTableWidget(0, 1, this);
    SgFormat->setObjectName(QStringLiteral("SgFormat"));
    SgFormat->setHorizontalHeaderLabels({missatgeInscripcio(560)});
    SgFormat->horizontalHeader()->setStretchLastSection(true);
    SgFormat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgFormat->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgFormat->setSelectionMode(QAbstractItemView::SingleSelection);
    SgFormat->setMinimumWidth(fontMetrics().horizontalAdvance(QString(44, QLatin1Char('M'))));
    SgFormat->setMinimumHeight(fontMetrics().height() * 14);
    layout->addWidget(SgFormat);
    auto *botons = new QHBoxLayout;
    DtAcord = new QPushButton(missatgeInscripcio(70), this);
    DtAcord->setObjectName(QStringLiteral("DtAcord"));
    BtBorrar = new QPushButton(missatgeInscripcio(95), this);
    BtBorrar->setObjectName(QStringLiteral("BtBorrar"));
    BtNetejar = new QPushButton(missatgeInscripcio(315), this);
    BtNetejar->setObjectName(QStringLiteral("BtNetejar"));
    for (QPushButton *b : {BtBorrar, BtNetejar, DtAcord}) {
        b->setAutoDefault(false);
        botons->addWidget(b);
    }
    // Placed after the first two buttons, the stretch keeps the deleting ones on the left and
    // pushes DtAcord to the right.
    botons->insertStretch(2);
    layout->addLayout(botons);
    connect(DtAcord, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtBorrar, &QPushButton::clicked, this, [this] { BtBorrar_Click(); });
    connect(BtNetejar, &QPushButton::clicked, this, [this] { BtNetejar_Click(); });
    refrescar();
}

// Rebuilds the grid from the database, so it shows what is stored and not what was last clicked.
// Rows and m_ids run in parallel, with one blank row more: three tokens give rows 0 to 3, and row
// 3 has no key. If reading fails, the blank row is what remains.
void InscriureOpcions::refrescar()
{
    m_ids.clear();
    QList<noms::Token> tokens;
    if (std::optional<store::Database> g = obrirGeneral()) {
        try {
            tokens = noms::llegirTokens(*g);
        } catch (const store::StoreError &) {
        }
    }
    const QStringList textos = noms::textosTokens(st::Idioma);
    const int actual = SgFormat->currentRow();
    SgFormat->setRowCount(int(tokens.size()) + 1);
    for (int fila = 0; fila <= tokens.size(); ++fila) {
        auto *cb = new QComboBox(SgFormat);
        cb->addItems(textos);
        cb->setFocusPolicy(Qt::StrongFocus);
        if (fila < tokens.size()) {
            m_ids << tokens.at(fila).id;
            const int codi = noms::codiToken(tokens.at(fila).format);
            // Token codes start at 1 and list positions at 0, so code 18 selects entry 17. A code
            // outside 1 to 18 selects nothing, and the stored format is shown as placeholder text
            // so that the row does not look blank.
            cb->setCurrentIndex(codi >= 1 && codi <= 18 ? codi - 1 : -1);
            if (cb->currentIndex() < 0)
                cb->setPlaceholderText(tokens.at(fila).format);
        } else {
            cb->setCurrentIndex(-1);
        }
        // fila is captured by value, which stays right because refrescar creates new lists with
        // new numbers after each change.
        connect(cb, &QComboBox::activated, this, [this, fila](int index) { triarToken(fila, index); });
        SgFormat->setCellWidget(fila, 0, cb);
    }
    // Keeps the earlier row where it still exists. On first use the current row is -1, which
    // becomes 0; an earlier row 3 becomes 2 if three rows remain. The blank row guarantees at
    // least one.
    SgFormat->setCurrentCell(qBound(0, actual, SgFormat->rowCount() - 1), 0);
}

void InscriureOpcions::triarToken(int fila, int index)
{
    // Turns the list position into the token's code, which starts at 1; an empty text means there
    // is no such token, and nothing is stored.
    const QString text = noms::textToken(index + 1, st::Idioma);
    if (text.isEmpty())
        return;
    if (std::optional<store::Database> g = obrirGeneral()) {
        try {
            // Key 0 stands for the blank last row, which has no stored token yet; other rows pass
            // the key of the token being replaced.
            noms::desarToken(*g, fila < m_ids.size() ? m_ids.at(fila) : 0, text);
        } catch (const store::StoreError &e) {
            common::Dialogs::message(this, QMessageBox::Critical, missatgeInscripcio(103), common::causaError(e));
        }
    }
    // Also runs after an error, so a list whose choice was not stored goes back to the stored
    // value.
    refrescar();
    SgFormat->setCurrentCell(qMin(fila, SgFormat->rowCount() - 1), 0);
}

void InscriureOpcions::BtBorrar_Click()
{
    const int fila = SgFormat->currentRow();
    // Covers both the absence of a current row (-1) and the blank last row, which has no entry in
    // m_ids.
    if (fila < 0 || fila >= m_ids.size())
        return;
    if (std::optional<store::Database> g = obrirGeneral()) {
        try {
            noms::esborrarToken(*g, m_ids.at(fila));
        } catch (const store::StoreError &e) {
            common::Dialogs::message(this, QMessageBox::Critical, missatgeInscripcio(103), common::causaError(e));
        }
    }
    refrescar();
}

void InscriureOpcions::BtNetejar_Click()
{
    const QString text = missatgeInscripcio(252) + QLatin1Char(' ') + missatgeInscripcio(505).toLower() + QLatin1Char(' ') + missatgeInscripcio(560) + QStringLiteral(" ?");
    // Clearing removes the whole recipe, so No is the default answer and anything but Yes leaves
    // it untouched.
    if (common::Dialogs::message(this, QMessageBox::Question, missatgeInscripcio(96), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes) {
        SgFormat->setFocus();
        return;
    }
    if (std::optional<store::Database> g = obrirGeneral()) {
        try {
            noms::esborrarRecepta(*g);
        } catch (const store::StoreError &e) {
            common::Dialogs::message(this, QMessageBox::Critical, missatgeInscripcio(103), common::causaError(e));
        }
    }
    refrescar();
}

// The window lives on the stack and exec blocks until it closes, so the callbacks in serveis are
// used before this function returns.
void mostrarInscripcio(QWidget *parent, const EntradaInscripcio &entrada, const ServeisInscripcio &serveis)
{
    IncriureGim w(entrada, serveis, parent);
    w.exec();
}

}  // namespace participants::ui
