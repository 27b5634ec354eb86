/*
 * A modal dialog that sets which of six apparatus a category uses, on one tab for individual and
 * on another for group work, where each apparatus also has an object count and an optional second
 * apparatus. The constructor builds the widgets and, in registry mode, fills them from the
 * category's row in General.mdb. Signals then keep the split labels and the confirm button in step
 * with the ticks, and valors() reads the widgets back into an AparellsCategoria. Confirming writes
 * that to the registry row or creates the category in the open competition, depending on the mode.
 * Callers learn the outcome from desat().
 */
#include "registry/ui/catconju.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "registry/ui/form7.h"
#include "registry/ui/textos.h"
#include "store/database.h"
#include "store/groupapparatus.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;

namespace {

// The apparatus names of the second-apparatus lists.
QString nomAparell(int n)
{
    // A number outside 1 to 6 gives an empty name instead of reaching apparatusName.
    return n >= 1 && n <= 6 ? common::apparatusName(n) : QString();
}

}  // namespace

CatConju::CatConju(Mode mode, const QString &categoria, qint64 rowid, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_categoria(categoria), m_rowid(rowid)
{
    setObjectName(QStringLiteral("CatConju"));
    setModal(true);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint
                   & ~Qt::WindowContextHelpButtonHint);
    // Override cursors are stacked, so this one needs the single restore at the end of the
    // constructor. A StoreError while loading is caught in between, which keeps the pair balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(msgRegistre(115) + QLatin1Char(' ') + categoria.toUpper());

    auto *layout = new QVBoxLayout(this);
    TbOpcions = new QTabWidget(this);
    TbOpcions->setObjectName(QStringLiteral("TbOpcions"));
    layout->addWidget(TbOpcions, 1);
    auto *ind = new QWidget(TbOpcions);
    auto *conj = new QWidget(TbOpcions);
    TbOpcions->addTab(ind, msgRegistre(113));
    TbOpcions->addTab(conj, msgRegistre(981));
    auto *gi = new QGridLayout(ind);
    auto *gc = new QGridLayout(conj);
    for (int i = 0; i < 6; ++i) {
        // The widget lists are indexed from 0, while apparatus are numbered from 1; i and n keep
        // the two apart throughout.
        const int n = i + 1;
        const QPixmap p = common::apparatusPixmap(n).scaledToHeight(32, Qt::SmoothTransformation);
        auto *imI = new QLabel(ind);
        imI->setPixmap(p);
        auto *chI = new QCheckBox(nomAparell(n), ind);
        chI->setObjectName(QStringLiteral("ChApaI%1").arg(i));
        gi->addWidget(chI, i, 0);
        gi->addWidget(imI, i, 1);
        ChApaI << chI;
        ImApaConI << imI;
        // clicked fires for the user's action only, not for setChecked, so the constructor has to
        // call ControlValidar itself after filling the boxes.
        connect(chI, &QCheckBox::clicked, this, [this] { ControlValidar(); });

        auto *ch = new QCheckBox(nomAparell(n), conj);
        ch->setObjectName(QStringLiteral("ChApa%1").arg(i));
        auto *tot = new QComboBox(conj);
        tot->setObjectName(QStringLiteral("CbTot%1").arg(i));
        tot->addItems({QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("5")});
        tot->setCurrentIndex(-1);
        // Hidden while its apparatus is not ticked, it keeps its room: ticking one does not widen
        // the window.
        QSizePolicy sp = tot->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        tot->setSizePolicy(sp);
        auto *lb = new QLabel(conj);
        lb->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("10")) + 8);
        auto *im = new QLabel(conj);
        im->setPixmap(p);
        auto *lbDes = new QLabel(conj);
        lbDes->setMinimumWidth(lb->minimumWidth());
        auto *des = new QComboBox(conj);
        des->setObjectName(QStringLiteral("CbDesApa%1").arg(i));
        des->addItem(st::TextCap.isEmpty() ? msgRegistre(8) : st::TextCap);
        // An apparatus cannot be its own second, so positions shift after the gap: for apparatus 3
        // the entries 1 to 5 are apparatus 1, 2, 4, 5 and 6. A position must therefore be
        // converted with posicioSegonAparell and aparellDePosicio, not used as a number.
        for (int b = 1; b <= 6; ++b)
            if (b != n)
                des->addItem(nomAparell(b).toUpper());
        gc->addWidget(ch, i, 0);
        gc->addWidget(tot, i, 1);
        gc->addWidget(lb, i, 2);
        gc->addWidget(im, i, 3);
        gc->addWidget(lbDes, i, 4);
        gc->addWidget(des, i, 5);
        ChApa << ch;
        CbTot << tot;
        LbApaCon << lb;
        ImApaCon << im;
        LbDesApaCon << lbDes;
        CbDesApa << des;
        connect(ch, &QCheckBox::toggled, this, [this, i] { tickConjunt(i); });
        connect(des, &QComboBox::currentIndexChanged, this, [this, i] { segonTriat(i); });
        connect(tot, &QComboBox::currentIndexChanged, this, [this, i] { objectesTriats(i); });
    }
    BtAcord = new QPushButton(msgRegistre(70), this);
    BtAcord->setObjectName(QStringLiteral("BtAcord"));
    auto *botons = new QHBoxLayout;
    botons->addStretch(1);
    botons->addWidget(BtAcord);
    layout->addLayout(botons);
    connect(BtAcord, &QPushButton::clicked, this, [this] { BtAcord_Click(); });
    // A disabled button takes the mouse presses on it without passing them on: they are watched
    // here.
    BtAcord->installEventFilter(this);

    // The values of the category (registry mode); a new category starts with nothing ticked.
    AparellsCategoria a;
    // If the read fails, the error is shown and the dialog still opens, with the default values.
    if (m_mode == Mode::Registre) {
        try {
            store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                       QStringLiteral(";pwd=") + st::Contrasenya);
            a = llegirAparellsCategoria(db, m_rowid);
            m_carregat = a;
        } catch (const store::StoreError &e) {
            common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
        }
    }
    for (int i = 0; i < 6; ++i) {
        const int n = i + 1;
        // An unticked apparatus is preset to position 2, the count of 5. A stored count other than
        // 10, 8 or 5 is not found and leaves the combo without a selection.
        CbTot[i]->setCurrentIndex(a.conjunt[i] ? CbTot[i]->findText(QString::number(a.objectes[i])) : 2);
        CbDesApa[i]->setCurrentIndex(a.conjunt[i] ? posicioSegonAparell(n, a.segon[i]) : 0);
        // The count and second apparatus are set first, because ticking runs tickConjunt, which
        // computes the labels from them.
        ChApa[i]->setChecked(a.conjunt[i]);
        // Needed for boxes that stay unticked: setChecked emits no toggled signal when nothing
        // changes, and their combo would remain visible.
        tickConjunt(i);
        ChApaI[i]->setChecked(a.individual[i]);
    }
    TbOpcions->setCurrentIndex(0);
    ControlValidar();
    // From here on tickConjunt supplies a default count when a ticked apparatus has none.
    m_carregant = false;
    QApplication::restoreOverrideCursor();
    adjustSize();
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    // Centred across, with a third of the free height above: a 420-pixel window on a 720-pixel
    // screen starts 100 pixels down.
    move(pantalla.x() + (pantalla.width() - width()) / 2, pantalla.y() + (pantalla.height() - height()) / 3);
}

CatConju::~CatConju() = default;

void CatConju::tickConjunt(int i)
{
    const bool on = ChApa[i]->isChecked();
    if (on) {
        // Ticked by the user with no count: five objects.
        if (CbTot[i]->currentIndex() < 0 && !m_carregant)
            CbTot[i]->setCurrentIndex(2);
        CbTot[i]->setVisible(true);
        CbDesApa[i]->setEnabled(true);
        // Refills both labels, which unticking had cleared.
        segonTriat(i);
    } else {
        // Only the labels are cleared; the combos keep their choices, so ticking the box again
        // brings them back.
        CbTot[i]->setVisible(false);
        CbDesApa[i]->setEnabled(false);
        LbApaCon[i]->clear();
        LbDesApaCon[i]->clear();
    }
    ControlValidar();
}

void CatConju::segonTriat(int i)
{
    // The combo also signals while the constructor fills it, before the box is ticked; the labels
    // must stay empty then.
    if (!ChApa[i]->isChecked())
        return;
    QString objectes = CbTot[i]->currentText();
    // Position 0 is the entry for no second apparatus. The two texts go to repartirObjectes
    // together, and the labels show what they hold afterwards.
    QString segon = CbDesApa[i]->currentIndex() > 0 ? QStringLiteral("2") : QString();
    store::repartirObjectes(objectes, segon);
    LbApaCon[i]->setText(objectes);
    LbDesApaCon[i]->setText(segon);
}

void CatConju::objectesTriats(int i)
{
    QString objectes = CbTot[i]->currentText();
    // A filled second label is taken as the sign that a second apparatus is chosen, so the new
    // total goes through the same split before the first label is written.
    if (!LbDesApaCon[i]->text().isEmpty()) {
        QString segon = QStringLiteral("2");
        store::repartirObjectes(objectes, segon);
    }
    LbApaCon[i]->setText(ChApa[i]->isChecked() ? objectes : QString());
}

void CatConju::ControlValidar()
{
    // The same test guards BtAcord_Click, so button and save agree on what is complete.
    BtAcord->setEnabled(valors().complet());
}

AparellsCategoria CatConju::valors() const
{
    AparellsCategoria a;
    for (int i = 0; i < ChApa.size(); ++i) {
        a.individual[i] = ChApaI[i]->isChecked();
        a.conjunt[i] = ChApa[i]->isChecked();
        // Second apparatus and count are read only for ticked apparatus; leftovers in the disabled
        // or hidden combos are ignored. A combo without a selection reads as 0 objects.
        if (a.conjunt[i]) {
            a.segon[i] = aparellDePosicio(i + 1, CbDesApa[i]->currentIndex());
            a.objectes[i] = CbTot[i]->currentIndex() >= 0 ? CbTot[i]->currentText().toInt() : 0;
        }
    }
    return a;
}

void CatConju::BtAcord_Click()
{
    const AparellsCategoria a = valors();
    if (!a.complet())
        return;
    try {
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                        QStringLiteral(";pwd=") + st::Contrasenya);
        if (m_mode == Mode::Registre) {
            // m_carregat, the values read on opening, goes along with the new ones. When the row
            // no longer exists, the dialog closes through reject() without setting m_desat, so the
            // browser is not refreshed.
            if (desarAparellsCategoria(general, m_rowid, m_carregat, a) == store::Escriptura::SenseRegistre) {
                common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(440), msgRegistre(1330));
                reject();
                return;
            }
        } else {
            // Participant mode needs both files: the category is created in the competition, with
            // General.mdb passed alongside.
            store::Database comp = store::Database::open(st::NomBaseDades, QStringLiteral(";pwd=") + st::ContrasenyaCompeticio);
            crearCategoriaParticipant(comp, general, m_categoria, a);
        }
    } catch (const store::StoreError &e) {
        // The dialog stays open with its choices, so the user can confirm again.
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
        return;
    }
    m_desat = true;
    accept();
}

// Explains why the confirm button is disabled. If the tab in view already has a tick, it switches
// to the other tab first, so the page still to be filled is showing behind the message; with no
// tick in view it stays put.
void CatConju::premutSenseValidar()
{
    bool conjunt = false;
    bool individual = false;
    for (int i = 0; i < 6; ++i) {
        conjunt = conjunt || ChApa[i]->isChecked();
        individual = individual || ChApaI[i]->isChecked();
    }
    if (TbOpcions->currentIndex() == 1 && conjunt)
        TbOpcions->setCurrentIndex(0);
    else if (TbOpcions->currentIndex() == 0 && individual)
        TbOpcions->setCurrentIndex(1);
    common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(86) + QLatin1Char(' ') + msgRegistre(93), msgRegistre(985));
}

void CatConju::mousePressEvent(QMouseEvent *event)
{
    // The button is a direct child of the dialog, so its geometry and the event position share the
    // same coordinates.
    const QRect r = BtAcord->geometry().adjusted(0, 0, 1, 1);
    if (!BtAcord->isEnabled() && r.contains(event->position().toPoint())) {
        premutSenseValidar();
        return;
    }
    QDialog::mousePressEvent(event);
}

bool CatConju::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == BtAcord && event->type() == QEvent::MouseButtonPress && !BtAcord->isEnabled()) {
        premutSenseValidar();
        // Returning true ends the event here, so the same press cannot reach mousePressEvent and
        // show the message twice.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CatConju::keyPressEvent(QKeyEvent *event)
{
    // No cancel: the window is closed by its confirm button only.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void mostrarCatConju(Form7 &navegador, const QString &categoria)
{
    qint64 rowid = navegador.rowidActual();
    // The browser's current row may be another category; its row id is then looked up by name
    // among the rows with Rit set.
    if (navegador.cella(navegador.filaActual(), 1).toString() != categoria) {
        try {
            store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                       QStringLiteral(";pwd=") + st::Contrasenya);
            rowid = db.scalar(QStringLiteral("select rowid from Categoria where Categoria = ? and Rit=true"), {categoria})
                        .toLongLong();
        } catch (const store::StoreError &) {
            // Without a row id there is nothing to edit, so the dialog is not opened.
            return;
        }
    }
    CatConju c(CatConju::Mode::Registre, categoria, rowid, &navegador);
    c.exec();
    // The list is reloaded, and the row sought again, only after a save.
    if (c.desat())
        navegador.refrescarIAnarA(true, rowid);
}

bool mostrarCatConjuParticipant(QWidget *parent, const QString &categoria)
{
    // Participant mode neither loads nor saves by row id, so -1 merely fills the argument.
    CatConju c(CatConju::Mode::Participant, categoria, -1, parent);
    c.exec();
    return c.desat();
}

}  // namespace registry::ui
