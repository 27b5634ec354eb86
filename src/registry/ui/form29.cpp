/*
 * Edits which categories belong to one group, as ticks in a modal list. The constructor opens the
 * database, fills the list and keeps two facts for later: the members as loaded, and whether there
 * were none. Saving hands the loaded and the ticked names together to desarGrup(). Both accept()
 * and reject() end in done(), which undoes a group that was loaded without members, so the save
 * path has to clear m_nou before it closes the dialog.
 */
#include "registry/ui/form29.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "registry/grups.h"
#include "registry/ui/form7.h"
#include "registry/ui/textos.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;

Form29::Form29(const QString &grup, QWidget *parent) : QDialog(parent), m_grup(grup)
{
    setObjectName(QStringLiteral("Form29"));
    setModal(true);
    setWindowTitle(grup.toUpper());
    auto *layout = new QVBoxLayout(this);
    LbSeleccio = new QLabel(msgRegistre(99) + QStringLiteral(" :"), this);
    layout->addWidget(LbSeleccio);
    LsImSeleccio = new QListWidget(this);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    LsImSeleccio->installEventFilter(this);
    layout->addWidget(LsImSeleccio, 1);
    auto *botons = new QHBoxLayout;
    BtImSortir = new QPushButton(msgRegistre(70), this);
    BtImSortir->setObjectName(QStringLiteral("BtImSortir"));
    BtImAnular = new QPushButton(msgRegistre(71), this);
    BtImAnular->setObjectName(QStringLiteral("BtImAnular"));
    botons->addStretch(1);
    botons->addWidget(BtImSortir);
    botons->addWidget(BtImAnular);
    layout->addLayout(botons);
    connect(BtImSortir, &QPushButton::clicked, this, [this] { BtImSortir_Click(); });
    connect(BtImAnular, &QPushButton::clicked, this, [this] { reject(); });
    connect(LsImSeleccio, &QListWidget::itemClicked, this, [](QListWidgetItem *i) {
        i->setCheckState(i->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });

    try {
        m_db = std::make_unique<store::Database>(store::Database::open(
            common::Paths::programFile(QStringLiteral("General.mdb")), QStringLiteral(";pwd=") + st::Contrasenya));
        bool membres = false;
        for (const ElementGrup &e : elementsGrup(*m_db, grup, st::TextCap)) {
            auto *item = new QListWidgetItem(e.categoria, LsImSeleccio);
            // Without ItemIsUserCheckable the view does not toggle the tick itself; the click
            // handler above and Enter in eventFilter() do. With that flag, a click on the tick box
            // would toggle twice and end as it began.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setCheckState(e.membre ? Qt::Checked : Qt::Unchecked);
            membres = membres || e.membre;
            if (e.membre)
                m_carregats << e.categoria;
        }
        // Reached only when the whole list was read. After a StoreError m_nou stays false, so
        // done() does not undo a group whose members are unknown.
        m_nou = !membres;
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
    if (LsImSeleccio->count() > 0)
        LsImSeleccio->setCurrentRow(0);
    resize(sizeHint().width(), qMax(sizeHint().height(), 360));
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    move(pantalla.x() + (pantalla.width() - width()) / 2, pantalla.y() + (pantalla.height() - height()) / 3);
}

// Defined here because the header only declares store::Database, and the unique_ptr needs the
// complete type to delete it.
Form29::~Form29() = default;

void Form29::BtImSortir_Click()
{
    if (!m_db)
        return;
    QStringList membres;
    for (int i = 0; i < LsImSeleccio->count(); ++i)
        if (LsImSeleccio->item(i)->checkState() == Qt::Checked)
            membres << LsImSeleccio->item(i)->text();
    try {
        if (desarGrup(*m_db, m_grup, m_carregats, membres) == DesatGrup::SenseGrup) {
            common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(440), msgRegistre(1330));
            // The store has reported that the group is gone, so done() must not try to undo it
            // when reject() gets there.
            m_nou = false;
            reject();
            return;
        }
    } catch (const store::StoreError &e) {
        // The members stay as they were.
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
        // The dialog stays open with its ticks and m_nou unchanged: the user can press again, or
        // cancel and still have a new group undone.
        return;
    }
    m_nou = false;
    m_desat = true;
    accept();
}

void Form29::done(int r)
{
    // A group made just now and left without confirming is not a group.
    if (m_nou && m_db) {
        try {
            desferGrup(*m_db, m_grup);
        } catch (const store::StoreError &e) {
            // The category stays a group without members: said with the cause.
            common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440),
                                     common::Missatge(1397) + QLatin1Char(' ') + common::causaError(e));
        }
        // Cleared after a failure too: the undo is tried once and the dialog closes either way.
        m_nou = false;
    }
    QDialog::done(r);
}

bool Form29::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LsImSeleccio && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Consumed here, since the dialog would otherwise take Enter for its default button. With
        // no current row the key goes on to the dialog.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && LsImSeleccio->currentItem()) {
            QListWidgetItem *i = LsImSeleccio->currentItem();
            i->setCheckState(i->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void mostrarForm29(Form7 &navegador, const QString &grup)
{
    // Read before the dialog opens, so that the browser can return to this row. The refresh
    // follows a cancel as well, because cancelling may have undone the group.
    const qint64 rowid = navegador.rowidActual();
    Form29 f(grup, &navegador);
    f.exec();
    navegador.refrescarIAnarA(true, rowid);
}

}  // namespace registry::ui
