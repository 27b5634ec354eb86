/*
 * Replaces one value of a chosen field by another in the records of General.mdb for one list type.
 * The field chosen in CbCamp decides whether the old and new values come from two drop-downs or
 * two text boxes. The button passes that pair to substituir, and the browser is refreshed only
 * when a replacement was made. CbCamp and m_camps share their index, so they must be filled
 * together and in the same order.
 */
#include "registry/ui/catesubs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "registry/ui/form7.h"
#include "registry/ui/preguntes.h"
#include "registry/ui/textos.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;

CateSubs::CateSubs(int tipus, Form7 *navegador, QWidget *parent) : QDialog(parent), m_tipus(tipus), m_navegador(navegador)
{
    setObjectName(QStringLiteral("CateSubs"));
    setModal(true);
    // The title bar has no close button; the window is left by BtSortir or Escape.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint
                   & ~Qt::WindowContextHelpButtonHint);
    static const int paraules[] = {130, 353, 0, 194, 0, 0, 270, 0};
    // The table is indexed by list type: type 1 takes message 353 and type 3 message 194. A type
    // outside 0 to 7 takes 130 without touching the table.
    const QString menu = msgRegistre(415) + QLatin1Char(' ') + msgRegistre(tipus >= 0 && tipus < 8 ? paraules[tipus] : 130);
    setWindowTitle(menu.mid(1));

    auto *layout = new QVBoxLayout(this);
    LbCamp = new QLabel(msgRegistre(540), this);
    CbCamp = new QComboBox(this);
    CbCamp->setObjectName(QStringLiteral("CbCamp"));
    layout->addWidget(LbCamp);
    layout->addWidget(CbCamp);
    auto *g = new QGridLayout;
    Lb1 = new QLabel(this);
    Lb2 = new QLabel(this);
    LbPer = new QLabel(msgRegistre(354), this);
    CbCate1 = new QComboBox(this);
    CbCate1->setObjectName(QStringLiteral("CbCate1"));
    CbCate2 = new QComboBox(this);
    CbCate2->setObjectName(QStringLiteral("CbCate2"));
    TxOriginal = new QLineEdit(this);
    TxOriginal->setObjectName(QStringLiteral("TxOriginal"));
    TxCanvi = new QLineEdit(this);
    TxCanvi->setObjectName(QStringLiteral("TxCanvi"));
    for (QWidget *w : {static_cast<QWidget *>(CbCate1), static_cast<QWidget *>(CbCate2)})
        w->setMinimumWidth(200);
    g->addWidget(Lb1, 0, 0);
    g->addWidget(Lb2, 0, 2);
    g->addWidget(CbCate1, 1, 0);
    // Shares its grid cell with CbCate1, as TxCanvi does with CbCate2 below; CbCamp_Click keeps
    // only one of each pair visible.
    g->addWidget(TxOriginal, 1, 0);
    g->addWidget(LbPer, 1, 1);
    g->addWidget(CbCate2, 1, 2);
    g->addWidget(TxCanvi, 1, 2);
    layout->addLayout(g);
    auto *botons = new QHBoxLayout;
    BtControl = new QPushButton(QStringLiteral("&") + msgRegistre(539), this);
    BtControl->setObjectName(QStringLiteral("BtControl"));
    BtSortir = new QPushButton(msgRegistre(94), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    for (QPushButton *b : {BtControl, BtSortir})
        b->setAutoDefault(false);
    botons->addStretch(1);
    botons->addWidget(BtControl);
    botons->addWidget(BtSortir);
    layout->addLayout(botons);
    for (QLineEdit *e : {TxOriginal, TxCanvi})
        e->installEventFilter(this);
    connect(BtControl, &QPushButton::clicked, this, [this] { BtControl_Click(); });
    connect(BtSortir, &QPushButton::clicked, this, [this] { accept(); });

    // If the file cannot be opened, m_db stays null: the window still appears, but the drop-downs
    // stay empty and BtControl_Click replaces nothing.
    try {
        m_db = std::make_unique<store::Database>(store::Database::open(
            common::Paths::programFile(QStringLiteral("General.mdb")), QStringLiteral(";pwd=") + st::Contrasenya));
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
    m_camps = campsSubstitucio(tipus);
    for (const CampSubstitucio &c : m_camps)
        CbCamp->addItem(textCamp(c, st::Idioma));
    // Connected after the fields are added, so that adding the first one does not fire it.
    connect(CbCamp, &QComboBox::currentIndexChanged, this, [this] { CbCamp_Click(); });
    if (CbCamp->count() > 0) {
        CbCamp->setCurrentIndex(0);
        // Called by hand because the first added field is already current: setting index 0 again
        // changes nothing and gives no signal.
        CbCamp_Click();
    }
    adjustSize();
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    move(pantalla.x() + (pantalla.width() - width()) / 2, pantalla.y() + (pantalla.height() - height()) / 3);
}

CateSubs::~CateSubs() = default;

// Fits the window to the chosen field. The visible pair and the captions are set even without a
// database; only the lists need it.
void CateSubs::CbCamp_Click()
{
    const int i = CbCamp->currentIndex();
    if (i < 0 || i >= m_camps.size())
        return;
    const CampSubstitucio &c = m_camps[i];
    const bool llistes = c.llistes;
    CbCate1->setVisible(llistes);
    CbCate2->setVisible(llistes);
    TxOriginal->setVisible(!llistes);
    TxCanvi->setVisible(!llistes);
    Lb1->setText(CbCamp->currentText() + QLatin1Char(' ') + msgRegistre(541));
    Lb2->setText(CbCamp->currentText());
    if (!llistes || !m_db)
        return;
    CbCate1->clear();
    CbCate2->clear();
    try {
        // The left list holds values found in use and the right one the values permitted. After a
        // store error they keep what was added before it.
        CbCate1->addItems(valorsEnUs(*m_db, m_tipus, c.columna));
        CbCate2->addItems(valorsPermesos(*m_db, m_tipus, c.columna, st::TextCap));
    } catch (const store::StoreError &) {
    }
}

void CateSubs::BtControl_Click()
{
    const int i = CbCamp->currentIndex();
    if (i >= 0 && i < m_camps.size() && m_db) {
        const CampSubstitucio &c = m_camps[i];
        const QString antic = c.llistes ? CbCate1->currentText() : TxOriginal->text();
        const QString nou = c.llistes ? CbCate2->currentText() : TxCanvi->text();
        // Stays false when the store fails, so the browser is not refreshed then.
        bool fet = false;
        try {
            fet = substituir(*m_db, m_tipus, c, antic, nou, st::Idioma, preguntador(this));
        } catch (const store::StoreError &e) {
            common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
        }
        if (fet && m_navegador)
            m_navegador->refrescarIAnarA(true, m_navegador->rowidActual());
    }
    // The focus leaves the replace button whatever the result, so pressing Space again closes the
    // window instead of repeating the replacement.
    BtSortir->setFocus();
}

bool CateSubs::eventFilter(QObject *watched, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(watched);
    // Selecting is put off until the event is over, because the mouse press that gives the focus
    // would otherwise clear the selection. The timer is tied to the box and is dropped if the box
    // is destroyed.
    if (e && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, e, [e] { e->selectAll(); });
    // A typed apostrophe goes in as an acute accent (U+00B4), so "d'or" becomes "d´or". Returning
    // true stops the box from adding the apostrophe as well. Only key presses are changed here,
    // not text pasted from a menu.
    if (e && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QLatin1String("'")) {
        e->insert(QString(QChar(0x00B4)));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void mostrarCateSubs(Form7 &navegador)
{
    // The list type is read from the shared state once, when the window is made, and stays fixed
    // while it is open.
    CateSubs c(st::TipusLlistatGeneral, &navegador, &navegador);
    c.exec();
}

}  // namespace registry::ui
