/*
 * Lets the user tick, club by club, the gymnasts left out of the team, and stores the ticks when
 * another list is chosen or the exit button is pressed. A change in either combo box first runs
 * GravarClub on the list still on show and then BuscarClub for the new one; if storing fails, the
 * boxes move back instead. m_club and m_categoria therefore describe the list shown, not the
 * boxes. m_omplint silences the box signals while code changes the boxes. One database connection
 * serves the window from the constructor until descarregar.
 */
#include "teams/ui/noequip.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ui/botons.h"
#include "common/ui/dialogs.h"
#include "common/ui/current.h"
#include "common/state.h"
#include "common/ui/situar.h"
#include "ranking/ui/procediments.h"
#include "teams/exclusio.h"

namespace teams {

namespace st = common::state;

namespace {

QString missatgeNoEquip(int code)
{
    return common::MissatgeOr(code, QString());
}

// A write to the competition that failed.
constexpr int NoDesatExclusio = 1114;

// Data roles on column 0 of each row: this one holds the key by which GravarClub names the
// gymnast.
constexpr int RolClau = Qt::UserRole + 1;
// The mark as it was read, kept so that GravarClub can hand over the old and the new state of each
// row together.
constexpr int RolCarregada = Qt::UserRole + 2;

}  // namespace

// A StoreError while opening the file or reading the clubs is swallowed: the club box stays empty,
// BuscarClub is not run and the window opens with nothing to tick.
NoEquip::NoEquip(QWidget *parent, Obridor obridor, const QString &categoriaPrincipal, std::function<void()> modificacio)
    : QDialog(parent), m_obridor(obridor), m_categoriaPrincipal(categoriaPrincipal), m_modificacio(std::move(modificacio))
{
    setObjectName(QStringLiteral("NoEquip"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    LbSeleccio = new QLabel(this);
    CbEquip = new QComboBox(this);
    CbEquip->setObjectName(QStringLiteral("CbEquip"));
    LbSeleccio->setBuddy(CbEquip);
    LbCate = new QLabel(this);
    CbCate = new QComboBox(this);
    CbCate->setObjectName(QStringLiteral("CbCate"));
    LbCate->setBuddy(CbCate);
    LbGim = new QLabel(this);
    LsImSeleccio = new QTreeWidget(this);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    LsImSeleccio->setColumnCount(3);
    LsImSeleccio->setHeaderHidden(true);
    LsImSeleccio->setRootIsDecorated(false);
    LsImSeleccio->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    LsImSeleccio->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    LsImSeleccio->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    LsImSeleccio->installEventFilter(this);
    LbGim->setBuddy(LsImSeleccio);
    for (QWidget *w : {static_cast<QWidget *>(LbSeleccio), static_cast<QWidget *>(CbEquip),
                       static_cast<QWidget *>(LbCate), static_cast<QWidget *>(CbCate), static_cast<QWidget *>(LbGim)})
        layout->addWidget(w);
    layout->addWidget(LsImSeleccio, 1);
    auto *botons = new QHBoxLayout;
    BtImSortir = new QPushButton(this);
    BtImSortir->setObjectName(QStringLiteral("BtImSortir"));
    BtSelec = new QPushButton(this);
    BtSelec->setObjectName(QStringLiteral("BtSelec"));
    // Push buttons in a QDialog are auto-default, so Enter in another field could press one;
    // switched off, Enter neither leaves the window nor flips the ticks.
    BtImSortir->setAutoDefault(false);
    BtSelec->setAutoDefault(false);
    botons->addWidget(BtImSortir);
    botons->addStretch();
    botons->addWidget(BtSelec);
    layout->addLayout(botons);

    connect(CbEquip, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_omplint)
            canviClub();
    });
    connect(CbCate, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_omplint)
            canviCategoria();
    });
    connect(BtSelec, &QPushButton::clicked, this, &NoEquip::BtSelec_Click);
    connect(BtImSortir, &QPushButton::clicked, this, &NoEquip::BtImSortir_Click);

    Strings();
    resize(460, 480);
    common::situarFinestra(this);

    try {
        m_db.emplace(ranking::obrirFitxerObert());
        // Adding items to an empty combo box selects the first one and emits currentIndexChanged,
        // which would run canviClub in the middle of the construction.
        m_omplint = true;
        CbEquip->addItems(clubsExclusio(*m_db));
        m_omplint = false;
    } catch (const store::StoreError &) {
        // The throw skipped the reset above; with the flag left up, the boxes would ignore the
        // user's choices.
        m_omplint = false;
    }
    if (CbEquip->count() > 0) {
        m_omplint = true;
        CbEquip->setCurrentIndex(0);
        m_omplint = false;
        // The box signal was held back, so the first list is loaded by a direct call.
        BuscarClub();
    }
}

NoEquip::~NoEquip() = default;

void NoEquip::Strings()
{
    setWindowTitle(missatgeNoEquip(1038));
    LbSeleccio->setText(missatgeNoEquip(79));
    LbCate->setText(missatgeNoEquip(77));
    LbGim->setText(missatgeNoEquip(106));
    BtImSortir->setText(missatgeNoEquip(70));
    // The selection button is as wide as the longer of its two captions.
    for (bool tots : {true, false}) {
        // The last pass leaves the caption for false; BuscarClub sets the one that fits the list
        // it loads.
        BtSelec->setText(captioSelec(tots));
        common::ampladaBotons({BtSelec});
    }
}

// The caption doubles as the button's state: BtSelec_Click compares against it to decide between
// ticking and clearing, so both must build it here.
QString NoEquip::captioSelec(bool totsMarcats) const
{
    return QLatin1Char('&') + missatgeNoEquip(totsMarcats ? 411 : 406);
}

// Discards the rows on show without storing them, so GravarClub has to run first. If a read fails,
// the list is left empty and no message is shown.
void NoEquip::BuscarClub()
{
    LsImSeleccio->clear();
    m_omplint = true;
    const QString club = CbEquip->currentText();
    // Taken before the box is cleared: the category survives a change of club when the new club
    // has it too. While the box is empty, as on the first load, the main window's category is
    // tried instead.
    const QString mantenir = CbCate->count() > 0 ? CbCate->currentText() : m_categoriaPrincipal;
    CbCate->clear();
    QList<GimnastaExclusio> gimnastes;
    if (m_db) {
        try {
            const QStringList categories = categoriesClub(*m_db, club);
            if (!categories.isEmpty()) {
                CbCate->addItem(QLatin1Char('(') + missatgeNoEquip(600) + QLatin1Char(')'));
                CbCate->addItems(categories);
                // Entry 0 is the "all" text, so with categories A and B a kept "B" is found at 2
                // and selected, while -1 (not found) and 0 both end on "all". The match ignores
                // case.
                const int i = mantenir.isEmpty() ? -1 : CbCate->findText(mantenir, Qt::MatchFixedString);
                CbCate->setCurrentIndex(i > 0 ? i : 0);
            }
            // An empty category asks for the whole club.
            const QString categoria = CbCate->currentIndex() > 0 ? CbCate->currentText() : QString();
            gimnastes = gimnastesClub(*m_db, club, categoria);
        } catch (const store::StoreError &) {
        }
    }
    // An empty list counts as fully ticked and gets that caption.
    bool totsMarcats = true;
    for (const GimnastaExclusio &g : std::as_const(gimnastes)) {
        auto *item = new QTreeWidgetItem(LsImSeleccio, {g.dorsal.toString(), g.cognoms, g.categoria});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, g.noEquip ? Qt::Checked : Qt::Unchecked);
        item->setData(0, RolClau, g.clau);
        item->setData(0, RolCarregada, g.noEquip);
        totsMarcats = totsMarcats && g.noEquip;
    }
    BtSelec->setText(captioSelec(totsMarcats));
    if (LsImSeleccio->topLevelItemCount() > 0)
        LsImSeleccio->setCurrentItem(LsImSeleccio->topLevelItem(0));
    // Recorded for the list just built: once the user moves a box, these two still name the rows
    // that GravarClub stores and tornarAlaLlista returns to.
    m_club = club;
    m_categoria = CbCate->currentIndex() > 0 ? CbCate->currentText() : QString();
    m_omplint = false;
}

// True also covers having nothing to store: no connection, no list loaded yet (m_club still null)
// or no rows. Callers read false as "keep this list on show".
bool NoEquip::GravarClub()
{
    if (!m_db || m_club.isNull() || LsImSeleccio->topLevelItemCount() == 0)
        return true;
    QList<MarcaExclusio> marques;
    for (int i = 0; i < LsImSeleccio->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LsImSeleccio->topLevelItem(i);
        // Each row is handed over, changed or not, with its state as read and its state now.
        marques << MarcaExclusio{item->data(0, RolClau).toLongLong(), item->data(0, RolCarregada).toBool(),
                                 item->checkState(0) == Qt::Checked};
    }
    ResultatExclusions r;
    try {
        r = gravarExclusions(*m_db, marques);
    } catch (const store::StoreError &e) {
        // Nothing was stored: said with its cause, and the ticks stay on show to be stored again.
        common::Dialogs::message(this, QMessageBox::Critical, windowTitle(),
                                 missatgeNoEquip(NoDesatExclusio) + QLatin1Char(' ') + common::causaError(e));
        return false;
    }
    if (r.canviat)
        senyalarCanvi();
    // A tick changed for a gymnast deleted or withdrawn elsewhere since the list was read.
    if (r.desaparegudes > 0)
        common::Dialogs::message(this, QMessageBox::Warning, windowTitle(), missatgeNoEquip(1310));
    // Vanished gymnasts do not count as a failure: the caller goes on to replace the list or close
    // the window.
    return true;
}

// The list on show stays (with its ticks) when they could not be stored: the club or category
// chosen goes back to the one shown.
void NoEquip::tornarAlaLlista()
{
    // Without the flag, moving a box back would fire its change handler, which would try to store
    // again and repeat the error message.
    m_omplint = true;
    const int club = CbEquip->findText(m_club, Qt::MatchFixedString);
    if (club >= 0)
        CbEquip->setCurrentIndex(club);
    const int cate = m_categoria.isEmpty() ? 0 : CbCate->findText(m_categoria, Qt::MatchFixedString);
    if (cate >= 0)
        CbCate->setCurrentIndex(cate);
    m_omplint = false;
}

// Form10 gets only the callback, Altre only ResultatsCanviats, and Form100 both; an empty callback
// is skipped.
void NoEquip::senyalarCanvi()
{
    if (m_obridor != Form10)
        st::ResultatsCanviats = 1;
    if (m_obridor != Altre && m_modificacio)
        m_modificacio();
}

// The box already shows the new club here, but m_club and the rows are still the old ones, so
// GravarClub stores the ticks being left.
void NoEquip::canviClub()
{
    if (!GravarClub()) {
        tornarAlaLlista();
        return;
    }
    BuscarClub();
    LsImSeleccio->setFocus();
}

// BuscarClub reads the newly chosen category from the box before refilling it, so the choice
// survives the rebuild.
void NoEquip::canviCategoria()
{
    if (!GravarClub()) {
        tornarAlaLlista();
        return;
    }
    BuscarClub();
    LsImSeleccio->setFocus();
}

// With the "all ticked" caption on show the click clears every row; otherwise it ticks every row.
// Ticking single rows by hand does not change the caption. Nothing reaches the file until
// GravarClub runs.
void NoEquip::BtSelec_Click()
{
    const bool marcar = BtSelec->text() != captioSelec(true);
    BtSelec->setText(captioSelec(marcar));
    for (int i = 0; i < LsImSeleccio->topLevelItemCount(); ++i)
        LsImSeleccio->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
    if (LsImSeleccio->topLevelItemCount() > 0)
        LsImSeleccio->setCurrentItem(LsImSeleccio->topLevelItem(0));
}

// A failed store leaves the window open with the ticks as they are.
void NoEquip::BtImSortir_Click()
{
    if (!GravarClub())
        return;
    close();
}

void NoEquip::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    LsImSeleccio->setFocus();
}

// Closing reaches this twice, since QDialog::closeEvent rejects a visible dialog and so calls
// done; m_tancat lets only the first call through.
void NoEquip::descarregar()
{
    if (m_tancat)
        return;
    m_tancat = true;
    if (m_db) {
        try {
            netejarExclosos(*m_db);
        } catch (const store::StoreError &e) {
            // The excluded gymnasts keep their team columns until the next team pass: said.
            common::Dialogs::message(this, QMessageBox::Warning, windowTitle(),
                                     missatgeNoEquip(NoDesatExclusio) + QLatin1Char(' ') + common::causaError(e));
        }
        // Released whether or not the clean-up worked; from here on GravarClub has nothing to
        // write to.
        m_db.reset();
    }
}

void NoEquip::closeEvent(QCloseEvent *event)
{
    descarregar();
    QDialog::closeEvent(event);
}

void NoEquip::done(int r)
{
    descarregar();
    QDialog::done(r);
}

bool NoEquip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LsImSeleccio && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Enter moves on to the next widget; returning true keeps the key from the tree and the
        // dialog.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace teams
