/*
 * Fills two side-by-side lists and moves group names between them, so that the right-hand one ends
 * up holding the order to use. The constructor loads the left list from the competition database;
 * the buttons and double clicks then all go through moure, with source and target swapped. The
 * lists are the only record of the choice: seleccio reads the right one, and the exit button
 * counts what remains in the left one before it accepts.
 */
#include "passage_order/ui/form28.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "common/ui/situar.h"
#include "store/database.h"

namespace st = common::state;

namespace passage_order::ui {

namespace {

QString missatgeForm28(int code)
{
    return common::MissatgeOr(code, QString());
}

}  // namespace

// The database is opened just to fill the left list and is not kept, so groups added afterwards do
// not show up in a window already made.
Form28::Form28(Agrupament agrupament, const QString &titol, QWidget *parent)
    : QDialog(parent), m_agrupament(agrupament)
{
    setObjectName(QStringLiteral("Form28"));
    // A caption would show the "&" of a shortcut literally, so it is taken out.
    setWindowTitle(QString(titol).remove(QLatin1Char('&')));
    auto *grid = new QGridLayout(this);
    m_lbLlistat = new QLabel(this);
    m_lbSeleccio = new QLabel(this);
    m_llistat = new QListWidget(this);
    m_llistat->setObjectName(QStringLiteral("LsImLlistat"));
    m_seleccio = new QListWidget(this);
    m_seleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    // The buddies make the "&" in the label texts below work: Alt and the marked letter put the
    // focus in the matching list.
    m_lbLlistat->setBuddy(m_llistat);
    m_lbSeleccio->setBuddy(m_seleccio);
    for (QListWidget *l : {m_llistat, m_seleccio}) {
        // In this mode a click toggles one row and leaves the others alone, so several groups can
        // go in one move.
        l->setSelectionMode(QAbstractItemView::MultiSelection);
        l->installEventFilter(this);
    }
    m_btDeLlistat = new QPushButton(QStringLiteral(">>"), this);
    m_btDeLlistat->setObjectName(QStringLiteral("BtDeLlistat"));
    m_btDeSeleccio = new QPushButton(QStringLiteral("<<"), this);
    m_btDeSeleccio->setObjectName(QStringLiteral("BtDeSeleccio"));
    m_btSortir = new QPushButton(missatgeForm28(70), this);
    m_btSortir->setObjectName(QStringLiteral("BtImSortir"));
    auto *botons = new QVBoxLayout;
    botons->addStretch(1);
    botons->addWidget(m_btDeLlistat);
    botons->addWidget(m_btDeSeleccio);
    botons->addStretch(1);
    grid->addWidget(m_lbLlistat, 0, 0);
    grid->addWidget(m_lbSeleccio, 0, 2);
    grid->addWidget(m_llistat, 1, 0);
    grid->addLayout(botons, 1, 1);
    grid->addWidget(m_seleccio, 1, 2);
    grid->addWidget(m_btSortir, 2, 2, Qt::AlignRight);
    connect(m_btDeLlistat, &QPushButton::clicked, this, &Form28::BtDeLlistat_Click);
    connect(m_btDeSeleccio, &QPushButton::clicked, this, &Form28::BtDeSeleccio_Click);
    connect(m_btSortir, &QPushButton::clicked, this, &Form28::BtImSortir_Click);
    // The clicks of a double click may leave the row unselected; moure selects the current row
    // itself, so it moves all the same.
    connect(m_llistat, &QListWidget::itemDoubleClicked, this, [this] { BtDeLlistat_Click(); });
    connect(m_seleccio, &QListWidget::itemDoubleClicked, this, [this] { BtDeSeleccio_Click(); });

    // The labels follow the grouping: the list of groups, categories or teams, and those selected.
    int plural = 353, article = 383, adjectiu = 385;
    if (agrupament == Agrupament::Grup) {
        plural = 305;
        article = 376;
    } else if (agrupament == Agrupament::Categoria) {
        plural = 99;
        article = 376;
        adjectiu = 386;
    }
    m_lbLlistat->setText(QStringLiteral("&") + missatgeForm28(384) + QLatin1Char(' ') + missatgeForm28(article) + QLatin1Char(' ') + missatgeForm28(plural).toLower());
    m_lbSeleccio->setText(missatgeForm28(plural) + QStringLiteral(" &") + missatgeForm28(adjectiu));

    // If this fails the left list stays empty, and BtImSortir_Click then accepts without asking.
    try {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        m_llistat->addItems(valorsAgrupament(db, agrupament));
    } catch (const store::StoreError &) {
        // An unreadable file lists nothing to choose from.
    }
    resize(common::units::twipsToPixels(QSize(6600, 4800)));
    common::situarFinestra(this);
}

QStringList Form28::seleccio() const
{
    QStringList out;
    for (int i = 0; i < m_seleccio->count(); ++i)
        out << m_seleccio->item(i)->text();
    return out;
}

// Appends the selected rows of one list to the end of the other in list order, not click order.
// From A, B, C, D with D and then B clicked, the target receives B, D; to get D first, the two
// must be moved separately.
void Form28::moure(QListWidget *de, QListWidget *a)
{
    // The current row goes along even when it is not selected, so a move works with no explicit
    // selection.
    if (QListWidgetItem *actual = de->currentItem(); actual && !actual->isSelected())
        actual->setSelected(true);
    for (int i = 0; i < de->count(); ++i) {
        if (de->item(i)->isSelected())
            a->addItem(de->item(i)->text());
    }
    // Removal runs from the end because each takeItem shifts the later rows up: taking row 1 first
    // would turn row 3 into row 2. takeItem also hands the item over, hence the delete.
    for (int i = de->count() - 1; i >= 0; --i) {
        if (de->item(i)->isSelected())
            delete de->takeItem(i);
    }
    de->setFocus();
}

void Form28::BtDeLlistat_Click()
{
    moure(m_llistat, m_seleccio);
}

void Form28::BtDeSeleccio_Click()
{
    moure(m_seleccio, m_llistat);
}

// With groups still on the left it asks first, since those will be left out; an empty left list
// accepts at once.
void Form28::BtImSortir_Click()
{
    const int n = m_llistat->count();
    if (n == 0) {
        accept();
        return;
    }
    int singular = 117, plural = 353, art1 = 387, artN = 388;
    // Groups change only the nouns and keep texts 387 and 388; categories replace all four codes.
    if (m_agrupament == Agrupament::Grup) {
        singular = 235;
        plural = 305;
    } else if (m_agrupament == Agrupament::Categoria) {
        singular = 93;
        plural = 99;
        art1 = 391;
        artN = 392;
    }
    QString nom = missatgeForm28(n == 1 ? singular : plural).toLower();
    // Language 3 closes the noun with a bare full stop; the others add a further text chosen by
    // the same singular or plural test.
    if (st::Idioma == 3)
        nom += QLatin1Char('.');
    else
        nom += QStringLiteral(". ") + missatgeForm28(n == 1 ? art1 : artN);
    const QString text = missatgeForm28(389) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ') + nom + QLatin1Char(' ') + missatgeForm28(390);
    // Yes keeps the window open and returns to the left list; another answer accepts with the
    // groups left over.
    if (common::Dialogs::message(this, QMessageBox::Question, missatgeForm28(369), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
        == QMessageBox::Yes) {
        m_llistat->setFocus();
        return;
    }
    accept();
}

bool Form28::eventFilter(QObject *watched, QEvent *event)
{
    // Enter toggles the selection of the current item.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        auto *l = qobject_cast<QListWidget *>(watched);
        if (l && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (QListWidgetItem *item = l->currentItem())
                item->setSelected(!item->isSelected());
            // Enter is consumed even with no current item; otherwise it would go on to the dialog,
            // where it can press a button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace passage_order::ui
