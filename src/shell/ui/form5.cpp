// The new-competition wizard.
#include "shell/ui/form5.h"
#include "common/ui/tecles.h"
#include "common/ui/textnet.h"
#include "common/ui/situar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ui/dialogs.h"
#include "common/databasefile.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/causaerror.h"
#include "common/state.h"
#include "shell/ui/form15.h"
#include "shell/ui/form20.h"
#include "shell/ui/fitxerobert.h"
#include "shell/ui/hooks.h"
#include "shell/openfile.h"
#include "shell/ui/text.h"

namespace shell {

namespace st = common::state;

namespace {

// Section that llegir() and escriure() work in. The folder noted in DESARCOMPETICIO() goes to
// another section, so it is written there directly.
const QString SeccioPreferenciesForm5 = QStringLiteral("Preferencies");

QString llegir(const QString &key)
{
    return common::Settings::read(SeccioPreferenciesForm5, key);
}

void escriure(const QString &key, const QString &value)
{
    common::Settings::write(SeccioPreferenciesForm5, key, value);
}

// The "1"/"0" form that carregarValors() reads back, where a box is checked when the stored number
// equals 1.
QString casella(const QCheckBox *c)
{
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// A list index from a setting, or the default when the setting is empty or out of the list.
int index(const QString &key, int fallback, int count)
{
    // The setting holds a position in the list, not the number shown there. With the 22 entries of
    // m_cbD, a stored "30" is past the end and gives the fallback, while "21" selects the last
    // entry. Changing what a list holds therefore changes what an old setting selects.
    const QString t = llegir(key);
    if (t.isEmpty())
        return fallback;
    const int i = static_cast<int>(common::Settings::leadingNumber(t));
    return (i >= 0 && i < count) ? i : fallback;
}

// The characters a file name cannot hold (the title is proposed as the file name).
bool caracterProhibit(QChar c)
{
    static const QString Prohibits = QStringLiteral("'\"\\/?:*><|");
    return Prohibits.contains(c);
}

}  // namespace

// Puts the two window openers into the shared hooks. A hook that is already set is left alone, so
// a second call changes nothing.
void installCompetitionWindows()
{
    Hooks &h = hooks();
    if (!h.mostrarNovaCompeticio) {
        h.mostrarNovaCompeticio = [] {
            MDIForm1 *m = MDIForm1::instance();
            // The wizard reads the team defaults as the options dialog shows them; opening that
            // dialog closes the ranking windows and the classification options.
            if (m)
                m->TancarFormularis();
            // The wizard is a child of the main window, which may delete it while exec() is still
            // running. The QPointer then turns null and the delete below does nothing instead of
            // deleting twice.
            QPointer<Form5> w = new Form5(m);
            hooks().form5 = w.data();
            w->exec();
            delete w.data();
        };
    }
    if (!h.mostrarDadesCompeticio) {
        h.mostrarDadesCompeticio = [] {
            // Over the window it is asked from: the competition window (its tasks checklist) stays
            // open, which it would not if the main window became active again.
            QWidget *sobre = QApplication::activeWindow();
            // Guarded by QPointer for the same reason as the wizard: its parent may go while the
            // dialog is open.
            QPointer<Form15> w = new Form15(sobre ? sobre : MDIForm1::instance());
            w->exec();
            delete w.data();
        };
    }
}

// The order counts: the controls must exist before Strings() puts texts on them, and the lists
// must be filled before page 0 is shown. Form20 is made once, as a child, so the copy choices made
// in it last as long as the wizard does.
Form5::Form5(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    crearControls();
    Strings();
    m_form20 = new Form20(this);
    m_form20->hide();

    // The title of the open competition is put aside while the wizard is open.
    m_titolDesat = st::TitolCompeticio;
    // Left empty on purpose: descarregar() takes a title that is still empty as the sign that no
    // new competition has set one, and puts the old title back.
    st::TitolCompeticio.clear();
    st::ModeCopia = 1;
    DireTxRelacio.clear();

    carregarValors();
    mostrarPagina(0);
    connect(m_pagines, &QStackedWidget::currentChanged, this, [this] { posarTeclesBotons(); });

    adjustSize();
    resize(sizeHint());  // its layout's size; the user may resize it
    common::situarFinestra(this);
}

// Covers a wizard deleted without passing through done(). After a normal close the flag in
// descarregar() makes this call do nothing. Form20 still exists here, since child objects are
// deleted after this body has run.
Form5::~Form5()
{
    descarregar();
}

// Builds the pages without texts or list entries, which Strings() and carregarValors() add later.
// The order in which pages are added to m_pagines gives them the numbers 0 to 4 that
// mostrarPagina(), seguent() and anterior() rely on.
void Form5::crearControls()
{
    auto *root = new QHBoxLayout(this);
    // The decorative band down the left side.
    auto *band = new QLabel(this);
    band->setFixedWidth(96);
    band->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d3f73, stop:1 #7aa7d9);"));
    root->addWidget(band);

    auto *main = new QVBoxLayout;
    root->addLayout(main, 1);
    m_lbSig = new QLabel(this);
    QFont f = m_lbSig->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_lbSig->setFont(f);
    main->addWidget(m_lbSig);
    m_pagines = new QStackedWidget(this);
    main->addWidget(m_pagines, 1);

    // Page 0: the competition's name, place and dates.
    {
        auto *page = new QWidget(m_pagines);
        auto *g = new QGridLayout(page);
        m_lbCom = new QLabel(page);
        m_lbLloc = new QLabel(page);
        m_lbDat = new QLabel(page);
        m_txTitol = new QLineEdit(page);
        m_txPave = new QLineEdit(page);
        m_txDate = new QLineEdit(page);
        int row = 0;
        // Label and box take alternate rows: the title uses rows 0 and 1, the place 2 and 3, the
        // date 4 and 5. That leaves row = 6 for the stretch that pushes them to the top.
        for (auto [label, box] : {std::pair{m_lbCom, m_txTitol}, std::pair{m_lbLloc, m_txPave}, std::pair{m_lbDat, m_txDate}}) {
            box->setMaxLength(80);
            // eventFilter() selects the whole text when one of these boxes takes the focus.
            box->installEventFilter(this);
            label->setBuddy(box);
            g->addWidget(label, row++, 0);
            g->addWidget(box, row++, 0);
        }
        g->setRowStretch(row, 1);
        m_pagines->addWidget(page);
    }
    // Page 1: the target file and the competition to copy.
    {
        auto *page = new QWidget(m_pagines);
        auto *g = new QGridLayout(page);
        m_lbUbicacio = new QLabel(page);
        m_txUbicacio = new QLineEdit(page);
        m_btUbicacio = new QPushButton(QStringLiteral("..."), page);
        m_btBorrarU = new QPushButton(QStringLiteral("X"), page);
        m_lbCop = new QLabel(page);
        m_txRelacio = new QLineEdit(page);
        m_btBuscar = new QPushButton(QStringLiteral("..."), page);
        m_btBorrar = new QPushButton(QStringLiteral("X"), page);
        m_btRelacio = new QPushButton(page);
        for (QLineEdit *box : {m_txUbicacio, m_txRelacio}) {
            // Filled only by their buttons.
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
            // Lets eventFilter() see a double click on the target box, which opens the same dialog
            // as its "..." button.
            box->installEventFilter(this);
        }
        for (QPushButton *b : {m_btUbicacio, m_btBorrarU, m_btBuscar, m_btBorrar})
            b->setFixedWidth(32);
        g->addWidget(m_lbUbicacio, 0, 0, 1, 3);
        g->addWidget(m_txUbicacio, 1, 0);
        g->addWidget(m_btUbicacio, 1, 1);
        g->addWidget(m_btBorrarU, 1, 2);
        g->addWidget(m_lbCop, 2, 0, 1, 3);
        g->addWidget(m_txRelacio, 3, 0);
        g->addWidget(m_btBuscar, 3, 1);
        g->addWidget(m_btBorrar, 3, 2);
        g->addWidget(m_btRelacio, 4, 0, 1, 1, Qt::AlignLeft);
        g->setRowStretch(5, 1);
        m_pagines->addWidget(page);
    }
    // Page 2: classification options.
    {
        auto *page = new QWidget(m_pagines);
        auto *g = new QGridLayout(page);
        m_lbGeneral = new QLabel(page);
        m_chCate = new QCheckBox(page);
        m_chDesempat = new QCheckBox(page);
        m_chDeduccio = new QCheckBox(page);
        m_lbIndi = new QLabel(page);
        m_chSelNotesIndividual = new QCheckBox(page);
        m_cbNotesIndividual = new QComboBox(page);
        m_lbD = new QLabel(page);
        m_cbD = new QComboBox(page);
        m_lbE = new QLabel(page);
        m_cbE = new QComboBox(page);
        m_lbA = new QLabel(page);
        m_cbA = new QComboBox(page);
        m_lbA->hide();
        m_cbA->hide();
        m_lbEquip = new QLabel(page);
        m_lbNumEquip = new QLabel(page);
        m_lbNumCon = new QLabel(page);
        m_lbNumNotes = new QLabel(page);
        for (int i = 0; i < 3; ++i)
            m_cbEquip << new QComboBox(page);
        m_chSelNotesEquip = new QCheckBox(page);
        m_cbNotesEquip = new QComboBox(page);
        for (QLabel *l : {m_lbGeneral, m_lbIndi, m_lbEquip}) {
            QFont bf = l->font();
            bf.setBold(true);
            l->setFont(bf);
        }
        int r = 0;
        g->addWidget(m_lbGeneral, r++, 0, 1, 2);
        g->addWidget(m_chCate, r++, 0, 1, 2);
        g->addWidget(m_chDesempat, r++, 0, 1, 2);
        g->addWidget(m_chDeduccio, r++, 0, 1, 2);
        g->addWidget(m_lbIndi, r++, 0, 1, 2);
        g->addWidget(m_chSelNotesIndividual, r, 0);
        g->addWidget(m_cbNotesIndividual, r++, 1);
        g->addWidget(m_lbD, r, 0);
        g->addWidget(m_cbD, r++, 1);
        g->addWidget(m_lbE, r, 0);
        g->addWidget(m_cbE, r++, 1);
        g->addWidget(m_lbA, r, 0);
        g->addWidget(m_cbA, r++, 1);
        g->addWidget(m_lbEquip, r++, 0, 1, 2);
        g->addWidget(m_lbNumEquip, r, 0);
        g->addWidget(m_cbEquip[0], r++, 1);
        g->addWidget(m_lbNumCon, r, 0);
        g->addWidget(m_cbEquip[1], r++, 1);
        g->addWidget(m_lbNumNotes, r, 0);
        g->addWidget(m_cbEquip[2], r++, 1);
        g->addWidget(m_chSelNotesEquip, r, 0);
        g->addWidget(m_cbNotesEquip, r++, 1);
        g->setRowStretch(r, 1);
        m_pagines->addWidget(page);
    }
    // Page 3: the judges panels.
    {
        auto *page = new QWidget(m_pagines);
        auto *g = new QGridLayout(page);
        m_lbExp = new QLabel(page);
        m_cbExp = new QComboBox(page);
        m_lbJut = new QLabel(page);
        m_cbJut = new QComboBox(page);
        g->addWidget(m_lbExp, 0, 0);
        g->addWidget(m_cbExp, 0, 1);
        g->addWidget(m_lbJut, 1, 0);
        g->addWidget(m_cbJut, 1, 1);
        // Two boxes to a row, below the two lists: box 3 goes to row 2 + 3 / 2 = 3, column 1. The
        // last pair ends in row 4, so the stretch is in row 5.
        for (int i = 0; i < 6; ++i) {
            auto *c = new QCheckBox(page);
            c->setObjectName(QStringLiteral("ChTem%1").arg(i));
            m_chTem << c;
            g->addWidget(c, 2 + i / 2, i % 2);
        }
        g->setRowStretch(5, 1);
        m_pagines->addWidget(page);
    }
    // Page 4: what follows the creation.
    {
        auto *page = new QWidget(m_pagines);
        auto *l = new QVBoxLayout(page);
        m_grupFi = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            auto *op = new QRadioButton(page);
            op->setObjectName(QStringLiteral("OpFi%1").arg(i));
            m_opFi << op;
            // The id is what seguent() saves as AltaInici and compares to decide where to go next.
            // With no button checked the group answers -1.
            m_grupFi->addButton(op, i);
            l->addWidget(op);
        }
        l->addStretch();
        m_pagines->addWidget(page);
    }

    auto *buttons = new QHBoxLayout;
    m_btOpcions = new QPushButton(this);
    m_btAceptar = new QPushButton(this);
    m_btCancelar = new QPushButton(this);
    // Enter in a text box presses this button, so the keyboard alone can move the wizard forward.
    m_btAceptar->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_btOpcions);
    buttons->addWidget(m_btAceptar);
    buttons->addWidget(m_btCancelar);
    main->addLayout(buttons);

    connect(m_btAceptar, &QPushButton::clicked, this, &Form5::seguent);
    connect(m_btOpcions, &QPushButton::clicked, this, &Form5::anterior);
    connect(m_btCancelar, &QPushButton::clicked, this, &Form5::cancelar);
    connect(m_btUbicacio, &QPushButton::clicked, this, &Form5::triarDesti);
    connect(m_btBorrarU, &QPushButton::clicked, this, &Form5::esborrarDesti);
    connect(m_btBuscar, &QPushButton::clicked, this, &Form5::triarOrigen);
    connect(m_btBorrar, &QPushButton::clicked, this, &Form5::esborrarOrigen);
    connect(m_btRelacio, &QPushButton::clicked, this, &Form5::mostrarOpcionsCopia);
    // canviTitol() ends by refreshing the Next button, so the title needs no second connection for
    // that.
    connect(m_txTitol, &QLineEdit::textChanged, this, [this] { canviTitol(); });
    connect(m_txUbicacio, &QLineEdit::textChanged, this, [this] { actualitzarSeguent(); });
    // Choosing and clearing the source both pass through this box, so its text alone decides
    // whether the copy options and the "X" button can be used.
    connect(m_txRelacio, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_btRelacio->setEnabled(!t.isEmpty());
        m_btBorrar->setEnabled(!t.isEmpty());
    });
    connect(m_chSelNotesIndividual, &QCheckBox::toggled, m_cbNotesIndividual, &QWidget::setEnabled);
    connect(m_chSelNotesEquip, &QCheckBox::toggled, m_cbNotesEquip, &QWidget::setEnabled);
    // This list starts at 0, so index 0 is also the value 0: without D judges the E list and the
    // six apparatus boxes are greyed out. They keep their values, which seguent() still saves and
    // opcions() still reads.
    connect(m_cbExp, &QComboBox::currentIndexChanged, this, [this](int i) {
        const bool on = i != 0;
        m_cbJut->setEnabled(on);
        for (QCheckBox *c : m_chTem)
            c->setEnabled(on);
    });
    // The three team lists limit one another. The number i is captured by value, so canviEquip()
    // knows which list was changed.
    for (int i = 0; i < 3; ++i)
        connect(m_cbEquip[i], &QComboBox::currentIndexChanged, this, [this, i] { canviEquip(i); });
}

// Sets the texts of controls that already exist, so it must run after crearControls(). The texts
// of Previous and Next are missing here because they depend on the page; posarTeclesBotons() sets
// them.
void Form5::Strings()
{
    setWindowTitle(text(1).mid(1));
    m_btCancelar->setText(text(71));
    m_btRelacio->setText(text(22));
    const QString menuDades = text(21);
    // Text 135 is completed with what follows the first blank of text 21, that blank included.
    // Without a blank in text 21 nothing is added.
    const int blank = menuDades.indexOf(QLatin1Char(' '));
    m_lbCom->setText(text(135) + (blank >= 0 ? menuDades.mid(blank) : QString()));
    m_lbLloc->setText(text(137));
    m_lbDat->setText(text(138));
    m_lbUbicacio->setText(text(966));
    m_lbCop->setText(text(149));
    m_lbGeneral->setText(text(73).mid(1));
    m_lbIndi->setText(QStringLiteral("Individual"));
    m_lbEquip->setText(text(353));
    m_chCate->setText(text(69) + QLatin1Char(' ') + text(354) + QLatin1Char(' ') + text(93));
    m_chDesempat->setText(text(1026) + QStringLiteral(" (") + text(1027) + QLatin1Char(')'));
    m_chDeduccio->setText(text(1093));
    m_chSelNotesIndividual->setText(text(1001));
    m_chSelNotesEquip->setText(text(1001));
    m_lbD->setText(text(1091));
    m_lbE->setText(text(1092));
    m_lbA->setText(text(1089));
    m_lbNumEquip->setText(text(81));
    m_lbNumCon->setText(text(82));
    m_lbNumNotes->setText(text(83));
    m_lbNumEquip->setBuddy(m_cbEquip[0]);
    m_lbNumCon->setBuddy(m_cbEquip[1]);
    m_lbNumNotes->setBuddy(m_cbEquip[2]);
    m_lbExp->setText(text(194) + QStringLiteral(" D"));
    m_lbJut->setText(text(194) + QStringLiteral(" E"));
    // Text numbers in box order. The same order rules the settings and the request: box i is
    // stored as APA followed by i + 1 and goes to aparells[i]. Moving an entry here alone would
    // put a label on another apparatus's choice.
    static const int Aparells[6] = {65, 831, 833, 68, 67, 66};
    for (int i = 0; i < 6; ++i)
        m_chTem[i]->setText(text(Aparells[i]));
    m_opFi[0]->setText(text(971) + QLatin1Char(' ') + text(20).mid(1));
    m_opFi[1]->setText(text(971) + QLatin1Char(' ') + text(3).mid(1));
    m_opFi[2]->setText(text(972));
}

// Fills the lists and gives the controls their starting values, from the template for the team
// numbers and from the settings for the rest. The individual selection is not remembered: it
// starts unchecked, with "3" in its list.
void Form5::carregarValors()
{
    // The team defaults of the template, as the options dialog shows them.
    m_plantilla = llegirValorsPlantilla(common::Paths::programFile(QStringLiteral("Gim~¬.mdb")), connexioCompeticio());
    m_cbNotesIndividual->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    m_cbNotesIndividual->setCurrentIndex(2);
    m_chSelNotesIndividual->setChecked(false);
    m_cbNotesIndividual->setEnabled(false);

    // The flag stays up over all three fills, because omplir() restores the value it found. With
    // template numbers 6, 5 and 4 the lists run 5 to 10, 4 to 6 and 1 to 5, which keeps the third
    // number no larger than the second, and the second no larger than the first.
    m_omplint = true;
    omplir(m_cbEquip[0], m_plantilla.numPar, 10, m_plantilla.numGm);
    omplir(m_cbEquip[1], m_plantilla.numNt, m_plantilla.numGm, m_plantilla.numPar);
    omplir(m_cbEquip[2], 1, m_plantilla.numPar, m_plantilla.numNt);
    m_omplint = false;
    // The last number offered is one less than four times the third team number: with 4 the list
    // runs from 1 to 15.
    omplir(m_cbNotesEquip, 1, 4 * m_plantilla.numNt - 1, m_plantilla.numNotesEquips);
    m_chSelNotesEquip->setChecked(m_plantilla.selNotesEquips);
    m_cbNotesEquip->setEnabled(m_plantilla.selNotesEquips);

    // The choices remembered from the last new competition.
    m_cbD->addItem(text(8));
    for (int v = 5; v <= 25; ++v) {
        m_cbD->addItem(QString::number(v));
        m_cbE->addItem(QString::number(v));
        m_cbA->addItem(QString::number(v));
    }
    // The D list has an extra first entry before the numbers, hence the different defaults: index
    // 6 here and index 5 in the E list both show 10.
    m_cbD->setCurrentIndex(index(QStringLiteral("VMAXD"), 6, m_cbD->count()));
    m_cbE->setCurrentIndex(index(QStringLiteral("VMAXE"), 5, m_cbE->count()));
    m_cbA->setCurrentIndex(index(QStringLiteral("VMAXA"), 5, m_cbA->count()));
    m_chDeduccio->setChecked(common::Settings::readInt(SeccioPreferenciesForm5, QStringLiteral("DEDUCCIOE")) == 1);
    // With nothing stored this box starts checked. That is why the text is read first, as a plain
    // number could not tell an empty setting from 0.
    const QString cate = llegir(QStringLiteral("CrearCompeCate"));
    m_chCate->setChecked(cate.isEmpty() || common::Settings::leadingNumber(cate) == 1);
    m_chDesempat->setChecked(common::Settings::readInt(SeccioPreferenciesForm5, QStringLiteral("DesferEmpats")) == 1);
    for (int v = 0; v <= 4; ++v)
        m_cbExp->addItem(QString::number(v));
    for (int v = 1; v <= 6; ++v)
        m_cbJut->addItem(QString::number(v));
    // The defaults are positions: index 1 of a list that starts at 0, and index 0 of a list that
    // starts at 1, so both show 1.
    m_cbExp->setCurrentIndex(index(QStringLiteral("JUTD"), 1, m_cbExp->count()));
    m_cbJut->setCurrentIndex(index(QStringLiteral("JUTE"), 0, m_cbJut->count()));
    const bool judges = m_cbExp->currentIndex() != 0;
    m_cbJut->setEnabled(judges);
    for (int i = 0; i < 6; ++i) {
        m_chTem[i]->setChecked(common::Settings::readInt(SeccioPreferenciesForm5, QStringLiteral("APA%1").arg(i + 1)) == 1);
        m_chTem[i]->setEnabled(judges);
    }
    const QString alta = llegir(QStringLiteral("AltaInici"));
    // An empty setting selects the first choice. The second comparison below refuses a number that
    // the cast shortened: 1.5 becomes 1, which differs from 1.5, so no button is checked.
    const int fi = alta.isEmpty() ? 0 : static_cast<int>(common::Settings::leadingNumber(alta));
    if (fi >= 0 && fi <= 2 && (alta.isEmpty() || common::Settings::leadingNumber(alta) == fi))
        m_opFi[fi]->setChecked(true);

    // The boxes start empty and have not yet sent a textChanged, so the two buttons are disabled
    // by hand the first time.
    m_btRelacio->setEnabled(false);
    m_btBorrar->setEnabled(false);
}

// The number shown, not its position. An empty list gives 0.
int Form5::valor(const QComboBox *cb)
{
    return cb->currentText().toInt();
}

// Rebuilds a list with the numbers from de to a and shows the one wanted, or the nearest end: 8 in
// a list from 4 to 6 shows 6. When a is below de the list stays empty with nothing selected.
void Form5::omplir(QComboBox *cb, int de, int a, int mostrar)
{
    // Clearing and filling a list send currentIndexChanged, which would bring canviEquip() in with
    // half-filled lists. The earlier value is put back at the end, not plain false, so a caller
    // that raised the flag itself keeps it raised.
    const bool abans = m_omplint;
    m_omplint = true;
    cb->clear();
    for (int v = de; v <= a; ++v)
        cb->addItem(QString::number(v));
    if (cb->count() > 0) {
        // A value outside the list shows the nearest end of it.
        const int shown = qBound(de, mostrar, qMax(de, a));
        cb->setCurrentIndex(cb->findText(QString::number(shown)));
    }
    m_omplint = abans;
}

// Moves the limits of the neighbouring lists after the user changes one of them. Starting from 6,
// 5 and 4, choosing 4 in the middle list makes the first run from 4 to 10 and the third from 1 to
// 4, while both go on showing their number.
void Form5::canviEquip(int i)
{
    if (m_omplint)
        return;
    // All three numbers are read before a list is rebuilt, since the calls below use them both as
    // limits and as the value to show again.
    const int v0 = valor(m_cbEquip[0]);
    const int v1 = valor(m_cbEquip[1]);
    const int v2 = valor(m_cbEquip[2]);
    if (i == 0) {
        omplir(m_cbEquip[1], v2, v0, v1);
    } else if (i == 1) {
        omplir(m_cbEquip[0], v1, 10, v0);
        omplir(m_cbEquip[2], 1, v1, v2);
    } else {
        omplir(m_cbEquip[1], v2, v0, v1);
        const int abans = valor(m_cbNotesEquip);
        const int darrera = 4 * v2 - 1;
        // Starts from the template's number, say 12. If the list shows 12 and the new end is 11,
        // it shows 11. If it shows 8 and the end is 11, below the template's 12, the 8 stays. If
        // it shows 8 and the end is 19, it goes back to 12.
        int nou = m_plantilla.numNotesEquips;
        if (abans >= darrera)
            nou = darrera;
        else if (darrera < m_plantilla.numNotesEquips)
            nou = abans;
        omplir(m_cbNotesEquip, 1, darrera, nou);
    }
}

int Form5::pagina() const
{
    return m_pagines->currentIndex();
}

// Takes a page from 0 to 4, which is also the index into Titols. The page is changed first because
// the two calls at the end ask pagina() which page is shown. Previous is hidden on page 0, where
// there is nothing to go back to.
void Form5::mostrarPagina(int p)
{
    static const int Titols[5] = {21, 965, 25, 969, 970};
    m_pagines->setCurrentIndex(p);
    const QString heading = text(Titols[p]);
    m_lbSig->setText((p == 0 || p == 2) ? heading.mid(1) : heading);
    m_btOpcions->setVisible(p > 0);
    posarTeclesBotons();
    actualitzarSeguent();
}

void Form5::posarTeclesBotons()
{
    // Previous and Next take a key that the page shown leaves free; Finish on the last page has none.
    QSet<QChar> preses = common::teclesFinestra(this, {m_btOpcions, m_btAceptar});
    m_btAceptar->setText(pagina() == 4 ? text(964) : common::ambTeclaLliure(text(526), preses));
    m_btOpcions->setText(common::ambTeclaLliure(text(525), preses));
}

// The title must hold more than blanks on any page; the target file is asked for from page 1 on.
// Page 0 leaves it out because the target is chosen on the next page, and requiring it there would
// stop the wizard at its start.
void Form5::actualitzarSeguent()
{
    const bool titol = !m_txTitol->text().trimmed().isEmpty();
    const bool desti = pagina() == 0 || !m_txUbicacio->text().isEmpty();
    m_btAceptar->setEnabled(titol && desti);
}

void Form5::canviTitol()
{
    // The title becomes the proposed file name: characters a file name cannot hold are dropped.
    const QString t = m_txTitol->text();
    QString net;
    // The cursor moves back one place for each dropped character that stood before it. Pasting
    // "A/B:C" leaves the cursor at 5; two characters go, so "ABC" gets it at 3. Without this,
    // setText() would send it to the end while the user edits in the middle.
    int cursor = m_txTitol->cursorPosition();
    for (int i = 0; i < t.size(); ++i) {
        if (caracterProhibit(t[i])) {
            if (i < m_txTitol->cursorPosition())
                --cursor;
            continue;
        }
        net += t[i];
    }
    if (net != t) {
        // Without the block, setText() would call this method again from inside itself. The
        // blocked signal is also why the Next button is refreshed by a direct call afterwards.
        const QSignalBlocker block(m_txTitol);
        m_txTitol->setText(net);
        m_txTitol->setCursorPosition(qMax(0, cursor));
    }
    actualitzarSeguent();
}

// Handles both Next and Finish. The pages run 0, 1, 2, 3, 4, or 0, 1, 4 for a copy; anterior()
// must follow the same two routes backwards.
void Form5::seguent()
{
    if (!m_btAceptar->isEnabled())
        return;
    switch (pagina()) {
    case 0:
        mostrarPagina(1);
        break;
    case 1:
        // A copy takes its classification and judges from the copied competition.
        if (modeCopia()) {
            mostrarPagina(4);
        } else {
            mostrarPagina(2);
            m_chCate->setFocus();
        }
        break;
    case 2:
        mostrarPagina(3);
        m_cbExp->setFocus();
        break;
    case 3:
        mostrarPagina(4);
        break;
    default: {
        const int fi = m_grupFi->checkedId();
        // With no choice made the stored one is left as it was.
        if (fi >= 0)
            escriure(QStringLiteral("AltaInici"), QString::number(fi));
        escriure(QStringLiteral("JUTD"), QString::number(m_cbExp->currentIndex()));
        escriure(QStringLiteral("JUTE"), QString::number(m_cbJut->currentIndex()));
        for (int i = 0; i < 6; ++i)
            escriure(QStringLiteral("APA%1").arg(i + 1), casella(m_chTem[i]));
        escriure(QStringLiteral("DEDUCCIOE"), casella(m_chDeduccio));
        escriure(QStringLiteral("VMAXD"), QString::number(m_cbD->currentIndex()));
        escriure(QStringLiteral("VMAXE"), QString::number(m_cbE->currentIndex()));
        escriure(QStringLiteral("VMAXA"), QString::number(m_cbA->currentIndex()));
        // The choices above are stored even if the creation then fails. On failure the wizard
        // stays on the last page, so the user can go back, change the target and press Finish
        // again.
        if (!DESARCOMPETICIO())
            return;
        // Where to go next, asked of the main window only once the new file is open.
        if (MDIForm1 *m = MDIForm1::instance()) {
            // The third choice leaves the main window's Tag untouched.
            if (fi == 0)
                m->Tag = QStringLiteral("10");
            else if (fi == 1)
                m->Tag = QStringLiteral("11");
        }
        accept();
        break;
    }
    }
}

// Walks the route of seguent() backwards. From the last page a copy returns straight to page 1,
// because it skipped pages 2 and 3 on the way in.
void Form5::anterior()
{
    switch (pagina()) {
    case 1:
        mostrarPagina(0);
        break;
    case 2:
        mostrarPagina(1);
        m_btUbicacio->setFocus();
        break;
    case 3:
        mostrarPagina(2);
        m_chCate->setFocus();
        break;
    case 4:
        if (modeCopia()) {
            mostrarPagina(1);
            m_btUbicacio->setFocus();
        } else {
            mostrarPagina(3);
            m_cbExp->setFocus();
        }
        break;
    default:
        break;
    }
}

// The title goes back before the dialog closes. The window's own close button does not come
// through here; for that case descarregar() restores the title.
void Form5::cancelar()
{
    st::TitolCompeticio = m_titolDesat;
    reject();
}

// Takes the first that is not empty: the main window's CarpetaCDDesar, the stored Competicio
// folder, the program folder.
QString Form5::carpetaInicial() const
{
    QString carpeta;
    if (const MDIForm1 *m = MDIForm1::instance())
        carpeta = m->CarpetaCDDesar;
    if (carpeta.isEmpty())
        carpeta = llegir(QStringLiteral("Competicio"));
    if (carpeta.isEmpty())
        carpeta = common::Paths::programFolder();
    return carpeta;
}

void Form5::triarDesti()
{
    const QString filter = common::filtreFitxers(QStringLiteral("Torvel"), QStringLiteral("*.mdb"));
    // The title is used as a file name here, which is why canviTitol() drops the characters a file
    // name cannot hold. An extension need not be given, as acceptarDesti() adds it.
    const QString proposat = carpetaInicial() + QLatin1Char('/') + m_txTitol->text().trimmed();
    const QString path = common::Dialogs::saveFile(this, text(47), proposat, filter);
    if (path.isEmpty())
        return;
    acceptarDesti(path);
}

// Checks a target and puts it in the box. A refused name gives false and leaves the earlier target
// in place. The extension is completed before the checks, so "Cup" is tested as "Cup.mdb", the
// name that would really be created.
bool Form5::acceptarDesti(const QString &chosen)
{
    QString path = chosen;
    // Every competition file ends in ".mdb" (the program's other files are named from it).
    if (!path.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        path += QStringLiteral(".mdb");
    const QString nom = QFileInfo(path).fileName().toUpper();
    if (esNomReservat(path)) {
        common::Dialogs::message(this, QMessageBox::Critical, text(48), nom + QStringLiteral(" : ") + text(29));
        return false;
    }
    // An existing file is refused outright, whatever was answered in the save dialog: the wizard
    // does not write over a competition.
    if (QFileInfo::exists(path)) {
        common::Dialogs::message(this, QMessageBox::Critical, text(48), text(49) + QLatin1Char(' ') + nom + text(35));
        return false;
    }
    m_txUbicacio->setText(QFileInfo(path).absoluteFilePath());
    // Next must be enabled before it can take the focus. The box sends no textChanged when the
    // same path is chosen again, so the refresh does not rely on that signal.
    actualitzarSeguent();
    m_btAceptar->setFocus();
    return true;
}

// Clearing the box sends textChanged, which disables Next until another target is chosen.
void Form5::esborrarDesti()
{
    m_txUbicacio->clear();
    m_btUbicacio->setFocus();
}

// The choice comes back through the callback, which holds this wizard and so must run while the
// wizard still exists.
void Form5::triarOrigen()
{
    if (MDIForm1 *m = MDIForm1::instance())
        m->OBRIRCOMPETICIO(CallerObrir::AssistentCopia, [this](const MDIForm1::FitxerTriat &f) { setOrigen(f); });
}

// The box shows the name, while the full path is kept in DireTxRelacio, from which the creation
// request takes its source. Form20 is told about the source's qualification here, so its options
// match the file chosen last.
void Form5::setOrigen(const MDIForm1::FitxerTriat &f)
{
    m_txRelacio->setText(f.nomMajuscules);
    DireTxRelacio = f.path;
    m_form20->setOrigen(f.qualificacioDisponible, f.qualificacio);
}

void Form5::esborrarOrigen()
{
    // Name and path must be cleared together. If the path stayed, the box would look empty but the
    // request would still carry the old source.
    m_txRelacio->clear();
    DireTxRelacio.clear();
    m_btBuscar->setFocus();
}

// The choices stay in Form20 after it closes; DESARCOMPETICIO() reads them from there when the
// file is created.
void Form5::mostrarOpcionsCopia()
{
    m_form20->exec();
}

OpcionsNovaCompeticio Form5::opcions() const
{
    OpcionsNovaCompeticio o;
    o.numGm = valor(m_cbEquip[0]);
    o.numPar = valor(m_cbEquip[1]);
    o.numNt = valor(m_cbEquip[2]);
    o.selNotesEquips = m_chSelNotesEquip->isChecked();
    o.numNotesEquips = valor(m_cbNotesEquip);
    o.selNotesIndividual = m_chSelNotesIndividual->isChecked();
    o.numNotesIndividual = valor(m_cbNotesIndividual);
    // The first entry of the D list is a text, not a number, and becomes 0. The others give the
    // number shown, so "10" becomes 10.0.
    o.notaMaximaD = m_cbD->currentIndex() <= 0 ? 0.0f : static_cast<float>(valor(m_cbD));
    o.notaMaximaE = static_cast<float>(valor(m_cbE));
    o.notaEDeduccio = m_chDeduccio->isChecked();
    o.ranquinCat = m_chCate->isChecked();
    o.desempat = m_chDesempat->isChecked();
    // The position serves as the number here because the list starts at 0. The E list starts at 1,
    // so its shown number is read instead: position 0 means 1.
    o.jutgesD = m_cbExp->currentIndex();
    o.jutgesE = valor(m_cbJut);
    for (int i = 0; i < 6; ++i)
        o.aparells[i] = m_chTem[i]->isChecked();
    return o;
}

// Collects the request, creates the file and opens it. False means that no file was made and the
// wizard should stay open; the user has then already been told why, or has chosen not to retry.
bool Form5::DESARCOMPETICIO()
{
    PeticioCreacio p = peticioCreacio();
    // The texts are stored as they show, trimmed.
    common::retallarTextos({m_txTitol, m_txPave, m_txDate});
    p.desti = m_txUbicacio->text();
    p.origen = DireTxRelacio;
    p.titol = m_txTitol->text();
    p.lloc = m_txPave->text();
    p.data = m_txDate->text();
    p.opcions = opcions();
    p.quotes = quotesDesades();
    p.copia = m_form20->opcions();
    // Lets the creation ask the user without knowing this window. An answer other than Yes gives
    // false.
    p.esborrarResultatsFinal = [this] {
        return common::Dialogs::message(this, QMessageBox::Warning, text(96), text(346) + QLatin1Char(' ') + text(347),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    };

    // The next start looks in the new file's folder for what a creation stopped by a crash left.
    common::Settings::write(QStringLiteral("ProvisionalPath"), QStringLiteral("CarpetaCreacio"),
                            QFileInfo(p.desti).absolutePath());
    ResultatCreacio r;
    // Only a locked file with the answer Retry goes round again, as the continue inside the switch
    // belongs to this loop. Success leaves by the break, and the other errors return.
    for (;;) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        r = crearFitxerCompeticio(p);
        // Restored before any message is shown, so the user does not answer a question under the
        // wait cursor. Each retry sets and restores it once more, which keeps the two calls
        // paired.
        QApplication::restoreOverrideCursor();
        if (r.ok())
            break;
        const QString nom = QFileInfo(r.path).fileName().toUpper();
        switch (r.error) {
        case ErrorCreacio::Bloquejat: {
            const QString question = m_txRelacio->text() + QStringLiteral("\t\t\n") + text(840);
            if (common::Dialogs::message(this, QMessageBox::Question, text(50), question,
                                         QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel)
                == QMessageBox::Retry)
                continue;
            return false;
        }
        case ErrorCreacio::NomReservat:
            common::Dialogs::message(this, QMessageBox::Critical, text(48), nom + QStringLiteral(" : ") + text(29));
            return false;
        case ErrorCreacio::DestiExisteix:
            common::Dialogs::message(this, QMessageBox::Critical, text(48), text(49) + QLatin1Char(' ') + nom + text(35));
            return false;
        case ErrorCreacio::DestiBuit:
        case ErrorCreacio::NoTrobat:
            common::Dialogs::message(this, QMessageBox::Critical, text(34), text(41));
            return false;
        case ErrorCreacio::NoTorvel:
            common::Dialogs::message(this, QMessageBox::Critical, text(34), text(42));
            return false;
        case ErrorCreacio::DiariAlie: {
            // Told in the user's language, naming the file to move away (the engine's text goes to
            // the log); one beside the source that cannot be told whose it is may be the source's
            // own, the one undo of a write stopped halfway, and is not called another's.
            qWarning().noquote() << "creation of" << r.path << "failed:" << r.numero << r.descripcio;
            const bool desti = r.fitxerAmbDiariAlie == r.path;
            // The target is tested first, so the question of whose journal it is arises just for a
            // file other than the one being created.
            const int codi = desti ? 1515 : common::journalOfUntoldDatabase(r.diariAlie) ? 1513 : 1516;
            common::Dialogs::message(this, QMessageBox::Critical, text(48),
                                     text(codi).arg(QFileInfo(r.fitxerAmbDiariAlie).fileName().toUpper(),
                                                    QDir::toNativeSeparators(r.diariAlie)));
            return false;
        }
        default:
            // A failure no engine number tells is told in the user's words; its own (English) goes
            // to the log.
            if (!r.numero)
                qWarning().noquote() << "creation of" << r.path << "failed:" << r.descripcio;
            common::Dialogs::message(this, QMessageBox::Critical, text(48),
                                     r.numero ? QString::number(r.numero) + QStringLiteral(": ")
                                                    + common::causaErrorBaseDades(r.numero, r.objecte, r.descripcio, st::Idioma)
                                              : text(1618));
            return false;
        }
    }
    // A copy skips the classification page, so its boxes say nothing about what the user wants and
    // the remembered values stay. For a new competition they are stored once the file has been
    // created.
    if (!r.copia) {
        escriure(QStringLiteral("CrearCompeCate"), casella(m_chCate));
        escriure(QStringLiteral("DesferEmpats"), casella(m_chDesempat));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool oberta = obrirNovaCompeticio(r);
    QApplication::restoreOverrideCursor();
    // A failed opening is reported but still counts as done: the file is already on disk, and
    // pressing Finish again would find its own target existing.
    if (!oberta)
        common::Dialogs::message(this, QMessageBox::Critical, text(34), text(42));
    return true;
}

// Gives back the shared state that the constructor took. It runs once: done() calls it first, and
// the flag stops the destructor from changing ModeCopia or the title again after the program has
// moved on.
void Form5::descarregar()
{
    if (m_descarregat)
        return;
    m_descarregat = true;
    st::ModeCopia = 0;
    if (m_form20)
        m_form20->hide();
    // A title set in the meantime belongs to the new competition and is kept.
    if (st::TitolCompeticio.isEmpty())
        st::TitolCompeticio = m_titolDesat;
}

// Accepting, rejecting and the window's close button all end here, so the shared state is restored
// before exec() returns to its caller.
void Form5::done(int r)
{
    descarregar();
    QDialog::done(r);
}

bool Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_txTitol || watched == m_txPave || watched == m_txDate)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // Selecting waits until the event loop runs again: when a click gives the focus, the mouse
        // press is handled afterwards and would undo a selection made now. With the box as
        // context, the call is dropped if the box is deleted first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_txUbicacio) {
        // Returning true consumes the double click, so the box does not also select a word of the
        // path.
        triarDesti();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace shell
