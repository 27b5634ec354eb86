/*
 * Runs the dialog that sets up a draw and hands its result to the organiser window. The controls
 * are read into one options value, a plan is computed from it against the competition database,
 * and the plan's numbers and summary are written back to the controls. Accepting plans once more,
 * computes the draw as a list of steps and replays them through the organiser's own commands.
 * Loading has to come before showing, because the constructor leaves captions and lists empty; the
 * first plan is made just after the window appears. A separate window, owned here while it is
 * needed, supplies an order of groups chosen by hand.
 */
#include "passage_order/ui/form25.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "passage_order/ui/form21.h"
#include "passage_order/ui/form28.h"
#include "common/ui/situar.h"
#include "store/database.h"

namespace st = common::state;

namespace passage_order::ui {

namespace {

QString missatgeForm25(int code)
{
    return common::MissatgeOr(code, QString());
}

}  // namespace

// Returns a reference, so assigning to it replaces the source of randomness for later draws.
// Callers write generadorSorteig()(): the first call fetches the function, the second makes a new
// source.
std::function<FontAleatoria()> &generadorSorteig()
{
    static std::function<FontAleatoria()> g = [] { return fontDelRellotge(); };
    return g;
}

// Without a parent the dialog belongs to the organiser. The organiser is kept by reference in
// m_org, so it must outlive the dialog.
Form25::Form25(Form21 &organitzador, QWidget *parent) : QDialog(parent ? parent : &organitzador), m_org(organitzador)
{
    setObjectName(QStringLiteral("Form25"));
    auto *layout = new QVBoxLayout(this);

    auto *subs = new QGridLayout;
    m_lbClas = new QLabel(this);
    m_label1 = new QLabel(this);
    m_cbSub = new QComboBox(this);
    m_cbSub->setObjectName(QStringLiteral("CbSub"));
    m_label1->setBuddy(m_cbSub);
    subs->addWidget(m_lbClas, 0, 0, 1, 2);
    subs->addWidget(m_label1, 1, 0);
    subs->addWidget(m_cbSub, 1, 1);
    layout->addLayout(subs);

    auto *opcions = new QGroupBox(this);
    m_lbAgrupa = new QLabel(this);
    layout->addWidget(m_lbAgrupa);
    auto *og = new QGridLayout(opcions);
    // Both sets of radio buttons share one parent, where Qt would treat them as a single exclusive
    // set. The two button groups keep the choice of grouping and the choice of order independent.
    auto *grupSorteig = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_opSorteig[i] = new QRadioButton(opcions);
        m_opSorteig[i]->setObjectName(QStringLiteral("OpSorteig%1").arg(i));
        grupSorteig->addButton(m_opSorteig[i], i);
        og->addWidget(m_opSorteig[i], i, 0);
        // The clicked signal fires for the user's clicks and not for setChecked, so code that
        // changes the option must call OpSorteig_Click itself.
        connect(m_opSorteig[i], &QRadioButton::clicked, this, [this, i] { OpSorteig_Click(i); });
    }
    m_grupOrdre = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_opOrdre[i] = new QRadioButton(opcions);
        m_opOrdre[i]->setObjectName(QStringLiteral("OpOrdre%1").arg(i));
        m_grupOrdre->addButton(m_opOrdre[i], i);
        og->addWidget(m_opOrdre[i], i, 1);
    }
    m_btOrdreSele = new QPushButton(opcions);
    m_btOrdreSele->setObjectName(QStringLiteral("BtOrdreSele"));
    og->addWidget(m_btOrdreSele, 3, 1);
    m_chExacte = new QCheckBox(opcions);
    m_chExacte->setObjectName(QStringLiteral("ChExacte"));
    og->addWidget(m_chExacte, 0, 2);
    m_lbTxGrup = new QLabel(opcions);
    m_cbGrup = new QComboBox(opcions);
    m_cbGrup->setObjectName(QStringLiteral("CbGrup"));
    m_lbTxGrup->setBuddy(m_cbGrup);
    og->addWidget(m_lbTxGrup, 1, 2);
    og->addWidget(m_cbGrup, 2, 2, Qt::AlignLeft);
    layout->addWidget(opcions);

    // The summary is display only.
    m_txPanel = new QLabel(this);
    m_txPanel->setObjectName(QStringLiteral("TxPanel"));
    m_txPanel->setWordWrap(true);
    m_txPanel->setFrameShape(QFrame::StyledPanel);
    m_txPanel->setMinimumHeight(m_txPanel->fontMetrics().height() * 3 + 8);
    m_txPanel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_txPanel);

    auto *botons = new QHBoxLayout;
    m_btTest = new QPushButton(this);
    m_btTest->setObjectName(QStringLiteral("BtTest"));
    m_btAcord = new QPushButton(this);
    m_btAcord->setObjectName(QStringLiteral("BtAcord"));
    m_btAnular = new QPushButton(this);
    m_btAnular->setObjectName(QStringLiteral("BtAnular"));
    botons->addWidget(m_btTest);
    botons->addStretch(1);
    botons->addWidget(m_btAcord);
    botons->addWidget(m_btAnular);
    layout->addLayout(botons);

    connect(m_btTest, &QPushButton::clicked, this, [this] { PlanificarSorteig(); });
    connect(m_btAcord, &QPushButton::clicked, this, &Form25::BtAcord_Click);
    connect(m_btAnular, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btOrdreSele, &QPushButton::clicked, this, &Form25::BtOrdreSele_Click);
    connect(m_chExacte, &QCheckBox::clicked, this, &Form25::ChExacte_Click);
    // The summary follows the subdivisions and groups the organiser chooses (the plan itself may
    // set the combos; only the organiser's choice plans again).
    connect(m_cbSub, &QComboBox::activated, this, [this] { PlanificarSorteig(); });
    connect(m_cbGrup, &QComboBox::activated, this, [this] { PlanificarSorteig(); });
}

// Defined where Form28 is a complete type, which destroying the owned m_form28 requires.
Form25::~Form25() = default;

void Form25::Form_Load()
{
    setWindowTitle(missatgeForm25(351));
    m_btAcord->setText(QStringLiteral("&") + missatgeForm25(273));
    m_btAnular->setText(missatgeForm25(71));
    m_btTest->setText(missatgeForm25(352));
    m_label1->setText(missatgeForm25(356));
    m_lbClas->setText(missatgeForm25(406) + QLatin1Char(' ') + missatgeForm25(311));
    m_lbAgrupa->setText(missatgeForm25(355));
    m_chExacte->setText(missatgeForm25(362));
    m_opOrdre[0]->setText(missatgeForm25(364));
    m_opOrdre[1]->setText(missatgeForm25(365));
    m_opOrdre[2]->setText(missatgeForm25(366));
    m_btOrdreSele->setText(missatgeForm25(367));
    m_opSorteig[0]->setText(missatgeForm25(358));
    // Message codes for the second half of the captions of options 1 to 3; option 2, for example,
    // joins messages 354 and 99.
    const int plurals[3] = {353, 99, 305};
    for (int i = 1; i <= 3; ++i)
        m_opSorteig[i]->setText(missatgeForm25(354).toLower() + QLatin1Char(' ') + missatgeForm25(plurals[i - 1]).toLower());
    m_lbTxGrup->setText(missatgeForm25(363));

    m_opSorteig[0]->setChecked(true);
    OpSorteig_Click(0);

    try {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        const passage_order::AvisosSorteig a = avisosSorteig(db, st::Idioma);
        // Option 0, no grouping, is not touched here, so one choice stays available whatever the
        // database holds.
        for (int i = 1; i <= 3; ++i)
            m_opSorteig[i]->setEnabled(!a.desactivats[i]);
        AvisosSorteig = a.text;
    } catch (const store::StoreError &) {
        // The groupings stay available; the plan reports what it can read.
    }

    m_cbSub->clear();
    m_cbSub->addItem(QStringLiteral("0"));
    // The list goes from 0 straight to 2; if a plan comes back with 1, posarValor adds it.
    for (int n = 2; n <= 20; ++n)
        m_cbSub->addItem(QString::number(n));
    m_cbSub->setCurrentIndex(0);
    m_cbGrup->clear();
    for (int n = 1; n <= 9; ++n)
        m_cbGrup->addItem(QString::number(n));
    m_cbGrup->setCurrentIndex(0);
    adjustSize();
    common::situarFinestra(this);
}

void Form25::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show activates the dialog. The zero timer puts the work off until the event
    // loop runs again, so warnings and the first plan come after the show event has been handled.
    if (!m_activat) {
        m_activat = true;
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void Form25::Form_Activate()
{
    if (!AvisosSorteig.isEmpty()) {
        // Copied and cleared before the message box opens, so the warnings appear once even though
        // BtOrdreSele_Click calls this method again.
        const QString avisos = AvisosSorteig;
        AvisosSorteig.clear();
        common::Dialogs::message(this, QMessageBox::Warning, missatgeForm25(369), avisos);
    }
    PlanificarSorteig();
}

// Relies on the radio button indexes matching the values of Agrupament.
Agrupament Form25::agrupament() const
{
    for (int i = 1; i <= 3; ++i) {
        if (m_opSorteig[i]->isChecked())
            return Agrupament(i);
    }
    return Agrupament::Cap;
}

// Takes a snapshot of the controls, disabled ones included. No order button checked means the
// predefined order, the state netejarOrdre leaves. The selection of m_form28 is copied whenever
// that window exists, whichever order is checked.
OpcionsSorteig Form25::opcions() const
{
    OpcionsSorteig o;
    o.subdivisions = m_cbSub->currentText().toInt();
    o.agrupament = agrupament();
    if (m_opOrdre[0]->isChecked())
        o.ordre = OrdreGrups::Aleatori;
    else if (m_opOrdre[1]->isChecked())
        o.ordre = OrdreGrups::Ascendent;
    else if (m_opOrdre[2]->isChecked())
        o.ordre = OrdreGrups::Descendent;
    else
        o.ordre = OrdreGrups::Predefinit;
    o.grupsSencers = m_chExacte->isChecked();
    o.grupsPerSubdivisio = m_cbGrup->currentText().toInt();
    if (m_form28)
        o.predefinit = m_form28->seleccio();
    o.idioma = st::Idioma;
    return o;
}

// Selects a number, inserting it in ascending position when missing. With 0, 2, 3... and valor 1,
// the loop passes "0", stops at "2" and inserts at index 1; 12 in a list of 1 to 9 goes at the
// end. Setting the index from code does not emit activated, so this starts no new plan.
void Form25::posarValor(QComboBox *combo, int valor)
{
    const QString text = QString::number(valor);
    int i = combo->findText(text);
    if (i < 0) {
        // A value the list does not offer (one subdivision, more than nine groups) is shown as such.
        int at = 0;
        while (at < combo->count() && combo->itemText(at).toInt() < valor)
            ++at;
        combo->insertItem(at, text);
        i = at;
    }
    combo->setCurrentIndex(i);
}

void Form25::descarregarForm28()
{
    m_form28.reset();
}

void Form25::netejarOrdre()
{
    // An exclusive group refuses to leave all its buttons unchecked, so exclusivity is lifted
    // while they are cleared.
    m_grupOrdre->setExclusive(false);
    for (QRadioButton *b : m_opOrdre)
        b->setChecked(false);
    m_grupOrdre->setExclusive(true);
}

// Computes the plan and shows it. On a database error or a cancelled plan the result has anulat
// set, and callers must check it before using the rest. Each path restores the wait cursor exactly
// once, and before the error message opens.
PlaSorteig Form25::PlanificarSorteig()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PlaSorteig p;
    try {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        p = passage_order::PlanificarSorteig(db, opcions(), generadorSorteig()());
    } catch (const store::StoreError &e) {
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(this, QMessageBox::Critical, missatgeForm25(369),
                                 QString::number(e.number()) + QLatin1Char(' ') + common::causaError(e));
        p.anulat = true;
        return p;
    }
    // A cancelled plan goes back to the first order option and drops the hand-made order; the
    // lists and the summary keep their previous contents.
    if (p.anulat) {
        m_opOrdre[0]->setChecked(true);
        descarregarForm28();
        QApplication::restoreOverrideCursor();
        return p;
    }
    // BtAcord_Click reads the options again after planning, so the numbers written here are the
    // ones the draw receives.
    posarValor(m_cbSub, p.subdivisions);
    if (agrupament() != Agrupament::Cap && m_chExacte->isChecked())
        posarValor(m_cbGrup, p.grupsPerSubdivisio);
    m_txPanel->setText(p.resum);
    QApplication::restoreOverrideCursor();
    return p;
}

// The order window was built for one grouping, so changing the grouping discards it. Grouped draws
// start with the first order option; without grouping, whole groups and the order choices are
// cleared and disabled. The summary is not planned again here.
void Form25::OpSorteig_Click(int index)
{
    descarregarForm28();
    const bool agrupat = index != 0;
    if (!agrupat)
        m_chExacte->setChecked(false);
    m_chExacte->setEnabled(agrupat);
    for (QRadioButton *b : m_opOrdre)
        b->setEnabled(agrupat);
    m_btOrdreSele->setEnabled(agrupat);
    if (agrupat)
        m_opOrdre[0]->setChecked(true);
    else
        netejarOrdre();
    ChExacte_Click();
}

// Exactly one of the two lists is open to the user: groups per subdivision when groups are kept
// whole, the number of subdivisions otherwise.
void Form25::ChExacte_Click()
{
    const bool sencers = m_chExacte->isChecked();
    m_cbGrup->setEnabled(sencers);
    m_lbTxGrup->setEnabled(sencers);
    m_cbSub->setEnabled(!sencers);
    m_label1->setEnabled(!sencers);
}

// Clearing the order buttons first makes opcions() report the predefined order. An accepted window
// is kept, so pressing the button again reopens the same one.
void Form25::BtOrdreSele_Click()
{
    netejarOrdre();
    if (!m_form28)
        m_form28 = std::make_unique<Form28>(agrupament(), m_btOrdreSele->text(), this);
    // Closed from its frame, the window takes the order chosen with it: the plan then falls back to
    // the random order.
    if (m_form28->exec() != QDialog::Accepted)
        descarregarForm28();
    Form_Activate();
}

// Plans afresh so that the draw matches the controls as they stand. All steps are computed before
// the organiser is cleared, so a database error leaves its grid as it was.
void Form25::BtAcord_Click()
{
    const PlaSorteig p = PlanificarSorteig();
    if (p.anulat)
        return;
    const OpcionsSorteig o = opcions();
    QVector<PasSorteig> passos;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        passos = passage_order::Sorteig(db, o, p, generadorSorteig()());
    } catch (const store::StoreError &e) {
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(this, QMessageBox::Critical, missatgeForm25(369),
                                 QString::number(e.number()) + QLatin1Char(' ') + common::causaError(e));
        return;
    }
    QApplication::restoreOverrideCursor();

    // The organiser is emptied and filled through its own operations, as a user typing bibs would.
    m_org.StFormat_ButtonClick(2);
    // The progress bar stands in for the panel while the grid is filled; both are switched back at
    // the end.
    m_org.Panel3D2()->hide();
    m_org.PnCent()->setValue(0);
    m_org.PnCent()->show();
    int fets = 0;
    // One read transaction over the organiser's connection: the file is locked once for the whole
    // filling, not once per competitor.
    std::unique_ptr<store::Transaction> lectura;
    try {
        lectura = std::make_unique<store::Transaction>(m_org.db(), false);
    } catch (const store::StoreError &) {
        // Filled without it.
    }
    // The steps must run in the order given, because each acts on the state the earlier ones left
    // in the organiser. A header step selects nothing itself: CbSub_Click works on the organiser's
    // current entry.
    for (const PasSorteig &pas : passos) {
        switch (pas.tipus) {
        case PasSorteig::Capcalera:
            m_org.CbSub_Click();
            break;
        case PasSorteig::SenseSubdivisions:
            st::NumSubdivisions = 0;
            break;
        case PasSorteig::Afegir:
            m_org.TxNum()->setText(pas.num);
            m_org.BtNum_ButtonClick(1);
            ++fets;
            // Guards the division by zero; with 40 competitors the third gives 300 / 40 = 7, and
            // qMin holds the bar at 100 if there are more additions than the total.
            if (p.totalGimnastes > 0)
                m_org.PnCent()->setValue(qMin(100, fets * 100 / p.totalGimnastes));
            break;
        }
    }
    if (lectura) {
        try {
            lectura->commit();
        } catch (const store::StoreError &) {
        }
    }
    m_org.TxNum()->clear();
    m_org.model().setFilaActual(0);
    m_org.Panel3D2()->show();
    m_org.PnCent()->hide();

    // Leaves a request for the organiser's next activation, so it is set before accept() closes
    // this window.
    st::AccioOrganitzador = 1;
    descarregarForm28();
    accept();
}

// Blocks until the dialog closes. The result of exec() is not needed, since an accepted draw has
// already been written into the organiser's grid.
void mostrarSorteig(Form21 &organitzador)
{
    Form25 f(organitzador);
    f.Form_Load();
    f.exec();
}

}  // namespace passage_order::ui
