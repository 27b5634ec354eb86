/*
 * Edits which apparatus a category performs: individual ticks on one tab, and on the other the
 * group exercises with an object count and an optional second apparatus. Choosing a category reads
 * its row from the competition file and fills the controls. After that, each click opens the file
 * again and writes its own change at once, so there is no pending state to apply. m_carregat
 * separates the two phases: while it is false, the handlers may update the display but write
 * nothing. Control lists are indexed by k from 0 to 5, which stands for apparatus k + 1.
 */
#include "ranking_windows/ui/tabaparells.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "ranking_windows/aparells.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace ranking_windows::ui {

namespace st = common::state;

namespace {

QString msgTabAparells(int codi)
{
    return common::MissatgeOr(codi, QString());
}

// The apparatus names of the lists, in the order rope ... free hands.
QString nomAparell(int n)
{
    // Apparatus numbers run from 1 to 6; anything outside gives an empty text instead of reaching
    // apparatusName.
    return n >= 1 && n <= 6 ? common::apparatusName(n) : QString();
}

// Opens a new connection for the one operation of the caller. A failed open is turned into
// nullopt, so callers test the result and need no catch for the opening itself.
std::optional<store::Database> obrirCompeticioTabAparells()
{
    try {
        return store::Database::open(st::NomBaseDades, common::connexioCompeticio());
    } catch (const store::StoreError &) {
        return std::nullopt;
    }
}

}  // namespace

TabAparells::TabAparells(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrCon"));
    auto *lay = new QVBoxLayout(this);
    auto *fila = new QHBoxLayout;
    LbApa = new QLabel(this);
    LbApa->setObjectName(QStringLiteral("LbApa"));
    CbCatCon = new QComboBox(this);
    CbCatCon->setObjectName(QStringLiteral("CbCatCon"));
    CbCatCon->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fila->addWidget(LbApa);
    fila->addWidget(CbCatCon, 1);
    lay->addLayout(fila);
    TbApa = new QTabWidget(this);
    TbApa->setObjectName(QStringLiteral("TbApa"));
    lay->addWidget(TbApa, 1);
    auto *ind = new QWidget(TbApa);
    auto *conj = new QWidget(TbApa);
    TbApa->addTab(ind, QString());
    TbApa->addTab(conj, QString());
    auto *gi = new QGridLayout(ind);
    auto *gc = new QGridLayout(conj);
    for (int k = 0; k < 6; ++k) {
        // Pixmaps are numbered from 1, rows from 0. The same scaled picture serves the individual
        // and the group row.
        const QPixmap p = common::apparatusPixmap(k + 1).scaledToHeight(28, Qt::SmoothTransformation);
        auto *chI = new QCheckBox(ind);
        chI->setObjectName(QStringLiteral("ChApaI%1").arg(k));
        auto *imI = new QLabel(ind);
        imI->setPixmap(p);
        gi->addWidget(imI, k, 0);
        gi->addWidget(chI, k, 1);
        // The lists are filled in step with k, so position k in each of them is the same
        // apparatus; the handlers rely on that.
        ChApaI << chI;
        ImApaConI << imI;
        connect(chI, &QCheckBox::clicked, this, [this, k] { ChApaI_Click(k); });

        auto *ch = new QCheckBox(conj);
        ch->setObjectName(QStringLiteral("ChApa%1").arg(k));
        auto *tot = new QComboBox(conj);
        tot->setObjectName(QStringLiteral("CbTot%1").arg(k));
        tot->addItems({QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("5")});
        // The row keeps its place while the count box is hidden.
        QSizePolicy sp = tot->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        tot->setSizePolicy(sp);
        auto *lb = new QLabel(conj);
        lb->setObjectName(QStringLiteral("LbApaCon%1").arg(k));
        // Room for three digits is reserved so that the columns do not shift when the label is
        // cleared or its number changes.
        lb->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100")));
        auto *im = new QLabel(conj);
        im->setPixmap(p);
        auto *lbDes = new QLabel(conj);
        lbDes->setObjectName(QStringLiteral("LbDesApaCon%1").arg(k));
        lbDes->setMinimumWidth(lb->minimumWidth());
        auto *des = new QComboBox(conj);
        des->setObjectName(QStringLiteral("CbDesApa%1").arg(k));
        des->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        gc->addWidget(ch, k, 0);
        gc->addWidget(tot, k, 1);
        gc->addWidget(lb, k, 2);
        gc->addWidget(im, k, 3);
        gc->addWidget(lbDes, k, 4);
        gc->addWidget(des, k, 5);
        ChApa << ch;
        CbTot << tot;
        LbApaCon << lb;
        ImApaCon << im;
        LbDesApaCon << lbDes;
        CbDesApa << des;
        // Only the user's choices run the handlers that write.
        connect(ch, &QCheckBox::clicked, this, [this, k] { ChApa_Click(k); });
        connect(tot, &QComboBox::activated, this, [this, k] { CbTot_Click(k); });
        connect(des, &QComboBox::activated, this, [this, k] { CbDesApa_Click(k); });
    }
    // The empty column and row after the last used ones take the spare space, which keeps the
    // controls packed at the top left.
    gi->setColumnStretch(2, 1);
    gc->setColumnStretch(6, 1);
    gi->setRowStretch(6, 1);
    gc->setRowStretch(6, 1);
    connect(CbCatCon, &QComboBox::activated, this, [this] { CbCatCon_Click(); });
    Strings();
    omplirSegonsAparells();
}

void TabAparells::Strings()
{
    LbApa->setText(msgTabAparells(93) + QStringLiteral(" :"));
    TbApa->setTabText(0, msgTabAparells(113));
    TbApa->setTabText(1, msgTabAparells(981));
    for (int k = 0; k < 6; ++k) {
        ChApaI[k]->setText(nomAparell(k + 1));
        ChApa[k]->setText(nomAparell(k + 1));
    }
}

// Rebuilds each row's list of second apparatus, leaving out the row's own. Position 0 means no
// second one, and later positions skip the gap: for k = 2 (apparatus 3) the entries 1 to 5 are
// apparatus 1, 2, 4, 5 and 6. The stored value is this position, not the apparatus number, so
// changing the order would change the meaning of files already written.
void TabAparells::omplirSegonsAparells()
{
    for (int k = 0; k < 6; ++k) {
        QComboBox *c = CbDesApa[k];
        // Taken before clear(), which resets it to -1. The order is the same after refilling, so
        // the position still names the same apparatus; on the first fill there is none and 0 is
        // chosen.
        const int index = c->currentIndex();
        c->clear();
        c->addItem(msgTabAparells(8));
        for (int b = 1; b <= 6; ++b)
            if (b != k + 1)
                c->addItem(nomAparell(b).toUpper());
        c->setCurrentIndex(index < 0 ? 0 : index);
    }
}

void TabAparells::omplirCategories(const QStringList &categories)
{
    CbCatCon->clear();
    CbCatCon->addItems(categories);
    if (CbCatCon->count() > 0) {
        CbCatCon->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the load has to be called by hand.
        CbCatCon_Click();
    }
}

void TabAparells::CbCatCon_Click()
{
    // Stays false until all rows are filled, so that handlers called from here cannot write
    // half-loaded values back to the file.
    m_carregat = false;
    const QString categoria = CbCatCon->currentText();
    // Keeps its default contents when there is no category or reading fails; the loop below then
    // fills the rows from those.
    FilaAparells f;
    if (!categoria.isEmpty()) {
        if (std::optional<store::Database> db = obrirCompeticioTabAparells()) {
            std::optional<store::Database> general;
            try {
                // The program's own database is optional here: if it does not open, the load goes
                // on with a null pointer in its place.
                general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                common::connexioPrograma());
            } catch (const store::StoreError &) {
            }
            try {
                f = carregarFilaAparells(*db, general ? &*general : nullptr, categoria, !m_nomesLectura);
            } catch (const store::StoreError &) {
            }
        }
    }
    for (int k = 0; k < 6; ++k) {
        ChApaI[k]->setChecked(!f.desI[k].isEmpty());
        const VistaConjunt v = vistaConjunt(f.des[k], f.tot[k]);
        if (v.fet) {
            // findText gives -1 for a count that is not among 10, 8 and 5. The box then shows no
            // choice, and its empty text would be written as a null count.
            CbTot[k]->setCurrentIndex(CbTot[k]->findText(v.objectes));
            CbTot[k]->setVisible(true);
            CbDesApa[k]->setCurrentIndex(v.segon);
            CbDesApa[k]->setEnabled(true);
            LbApaCon[k]->setText(v.objectesAparell);
            LbDesApaCon[k]->setText(v.objectesSegon);
            ChApa[k]->setChecked(true);
        } else {
            // Presets for a row that is not performed: ticking it later starts from 5 objects and
            // no second apparatus.
            CbTot[k]->setCurrentIndex(CbTot[k]->findText(QStringLiteral("5")));
            CbDesApa[k]->setCurrentIndex(0);
            ChApa[k]->setChecked(false);
            // setChecked does not emit clicked, so the handler is called directly to hide the
            // count box and clear the labels. With m_carregat false it does not write.
            ChApa_Click(k);
        }
    }
    m_carregat = true;
}

// Serves both the user's click and the load. A user's tick is written in two steps: first "0", the
// position for no second apparatus, then CbDesApa_Click stores the position and count the boxes
// show. Unticking writes an empty text instead.
void TabAparells::ChApa_Click(int k)
{
    const bool fet = ChApa[k]->isChecked();
    if (m_carregat) {
        m_conjuntsCanviats = true;
        if (std::optional<store::Database> db = obrirCompeticioTabAparells()) {
            try {
                ranking_windows::escriureConjunt(*db, CbCatCon->currentText(), k, fet ? QStringLiteral("0") : QString());
            } catch (const store::StoreError &e) {
                // Not stored: said, and the tick shows the file again.
                noDesat(e);
                // The click has already flipped the box, so the earlier state is the opposite of
                // fet. Returning here leaves the row's other controls as they were.
                const QSignalBlocker b(ChApa[k]);
                ChApa[k]->setChecked(!fet);
                return;
            }
        }
    }
    if (fet) {
        CbTot[k]->setVisible(true);
        CbDesApa[k]->setEnabled(true);
        CbDesApa_Click(k);
    } else {
        CbTot[k]->setVisible(false);
        CbDesApa[k]->setEnabled(false);
        LbApaCon[k]->clear();
        LbDesApaCon[k]->clear();
    }
}

void TabAparells::noDesat(const store::StoreError &e)
{
    common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(236), common::Missatge(1114) + QLatin1Char(' ') + common::causaError(e));
}

void TabAparells::CbDesApa_Click(int k)
{
    // Any position above 0 means a second apparatus shares the objects. Both labels are refreshed
    // before the write, which takes its values from the boxes, not from the labels.
    const Repartiment r = repartir(CbTot[k]->currentText(), CbDesApa[k]->currentIndex() > 0);
    LbApaCon[k]->setText(r.aparell);
    LbDesApaCon[k]->setText(r.segon);
    escriureConjunt(k);
}

void TabAparells::CbTot_Click(int k)
{
    const Repartiment r = repartir(CbTot[k]->currentText(), !LbDesApaCon[k]->text().isEmpty());
    LbApaCon[k]->setText(r.aparell);
    escriureConjunt(k);
}

// Stores the second apparatus and object count of row k as the boxes show them. The member hides
// the free function of the same name, hence the qualified call below.
void TabAparells::escriureConjunt(int k)
{
    // Nothing is written during a load or for an unticked row, whose boxes only hold presets.
    if (!m_carregat || !ChApa[k]->isChecked())
        return;
    m_conjuntsCanviats = true;
    bool ok = false;
    const int objectes = CbTot[k]->currentText().toInt(&ok);
    const int index = CbDesApa[k]->currentIndex();
    if (std::optional<store::Database> db = obrirCompeticioTabAparells()) {
        try {
            // A missing selection (-1) is stored as position 0. A count text that is not a number
            // becomes a null of integer type, whereas "8" is stored as 8.
            ranking_windows::escriureConjunt(*db, CbCatCon->currentText(), k, QString::number(index < 0 ? 0 : index),
                                             ok ? QVariant(objectes) : QVariant(QMetaType(QMetaType::Int)));
        } catch (const store::StoreError &e) {
            noDesat(e);
        }
    }
}

void TabAparells::ChApaI_Click(int k)
{
    if (!m_carregat)
        return;
    if (std::optional<store::Database> db = obrirCompeticioTabAparells()) {
        try {
            escriureIndividual(*db, CbCatCon->currentText(), k, ChApaI[k]->isChecked());
        } catch (const store::StoreError &e) {
            noDesat(e);
            const QSignalBlocker b(ChApaI[k]);
            // The box still shows the user's click, so inverting it brings back the state before
            // the click.
            ChApaI[k]->setChecked(!ChApaI[k]->isChecked());
        }
    }
}

// Clears the individual ticks on screen only, leaving the file as it is, and disables both tabs.
// The earlier m_carregat is put back afterwards, so a tab that had not finished loading is not
// taken as loaded.
void TabAparells::buidarSenseGimnastes()
{
    const bool carregat = m_carregat;
    m_carregat = false;
    TbApa->setCurrentIndex(0);
    for (QCheckBox *c : ChApaI)
        c->setChecked(false);
    m_carregat = carregat;
    setAparellsActius(false);
}

void TabAparells::setAparellsActius(bool actius)
{
    TbApa->setEnabled(actius);
}

}  // namespace ranking_windows::ui
