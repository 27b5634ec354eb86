/*
 * Edits the teams of one club directly in a grid, writing each change to the database at once.
 * carregar reads the teams into m_equips and rebuilds the rows so that row f is team f and one
 * blank row follows the last. The handlers for renaming, adding, deleting and the default flag
 * rely on that match to find the record, then reload the grid. m_carregant tells cells filled by a
 * reload from cells the user changed. When the club's record id is known, its code is read again
 * before each load.
 */
#include "registry/ui/equipsclub.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/editorsoberts.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "common/units.h"
#include "registry/tecleig.h"
#include "registry/ui/textos.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;

FitxesEquips::FitxesEquips(qint32 codi, const QString &nomClub, QWidget *parent, qint64 rowidClub)
    : QDialog(parent), m_codi(codi), m_rowidClub(rowidClub)
{
    setObjectName(QStringLiteral("FitxesEquips"));
    setModal(true);
    setWindowTitle(nomClub.toUpper());
    auto *layout = new QVBoxLayout(this);
    TbGrup = new QToolBar(this);
    TbGrup->setObjectName(QStringLiteral("TbGrup"));
    layout->addWidget(TbGrup);
    // The null entry is the third button, which is created but hidden. It keeps the numbering: the
    // exit button is TbGrup4 and m_botons[3].
    const char *const icones[] = {"new", "delete", nullptr, "exit"};
    const QString tips[] = {msgRegistre(267) + QLatin1Char(' ') + msgRegistre(117), msgRegistre(95) + QLatin1Char(' ') + msgRegistre(117), QString(),
                            msgRegistre(198)};
    for (int b = 1; b <= 4; ++b) {
        QAction *a = TbGrup->addAction(icones[b - 1] ? common::pictureIcon(QLatin1String(icones[b - 1])) : QIcon(), QString());
        a->setObjectName(QStringLiteral("TbGrup%1").arg(b));
        // The message texts can carry the & that marks an access key; a tooltip would show it as a
        // plain character.
        a->setToolTip(QString(tips[b - 1]).remove(QLatin1Char('&')));
        a->setText(a->toolTip());
        if (b == 3)
            a->setVisible(false);
        m_botons << a;
    }
    connect(m_botons[0], &QAction::triggered, this, [this] { afegir(); });
    connect(m_botons[1], &QAction::triggered, this, [this] { esborrar(); });
    connect(m_botons[3], &QAction::triggered, this, [this] { close(); });

    SgGrup = new QTableWidget(this);
    SgGrup->setObjectName(QStringLiteral("SgGrup"));
    SgGrup->setColumnCount(3);
    SgGrup->setHorizontalHeaderLabels({QStringLiteral("Id"), QString(), msgRegistre(738)});
    SgGrup->setColumnHidden(ColId, true);
    SgGrup->setColumnWidth(ColPrefe, common::units::twipsToPixels(400));
    SgGrup->horizontalHeader()->setStretchLastSection(true);
    SgGrup->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgGrup->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SgGrup->installEventFilter(this);
    layout->addWidget(SgGrup, 1);
    connect(SgGrup, &QTableWidget::cellChanged, this, [this](int f, int c) { celaCanviada(f, c); });
    // A click makes the cell current before this signal comes, and Predefinit works on the current
    // row, so the row need not be passed.
    connect(SgGrup, &QTableWidget::cellClicked, this, [this](int, int c) {
        if (c == ColPrefe)
            Predefinit();
    });

    try {
        m_db = std::make_unique<store::Database>(store::Database::open(
            common::Paths::programFile(QStringLiteral("General.mdb")), QStringLiteral(";pwd=") + st::Contrasenya));
    } catch (const store::StoreError &e) {
        // The window still opens without a database. m_equips then stays empty and the grid has
        // just the blank row, so the handlers that need a team return early.
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
    // Opened by the club's code alone (the inscription): the club is the record holding that code now,
    // and the window follows that record should another computer change its code.
    if (m_db && m_rowidClub < 0) {
        try {
            // If this read throws, m_rowidClub stays negative and the window goes on with the
            // fixed code it was given.
            m_rowidClub = rowidDelClub(*m_db, m_codi);
        } catch (const store::StoreError &) {
        }
    }
    carregar();
    resize(common::units::twipsToPixels(4500), common::units::twipsToPixels(4000));
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    move(pantalla.x() + (pantalla.width() - width()) / 2, pantalla.y() + (pantalla.height() - height()) / 3);
    if (SgGrup->rowCount() > 0)
        SgGrup->setCurrentCell(0, ColPrefe);
}

FitxesEquips::~FitxesEquips()
{
    // The grid is a child widget, deleted by the base class after m_db and m_equips are gone. Open
    // editors are dealt with here, while those members still exist.
    common::tancarEditorsOberts(this, true);
}

QAction *FitxesEquips::boto(int n) const
{
    // n counts from 1, like the TbGrup1 to TbGrup4 object names; a number outside that range gives
    // null.
    return m_botons.value(n - 1);
}

bool FitxesEquips::seguirClub()
{
    // With no database or no known record there is nothing to follow: m_codi stands and the result
    // is true. Code 0 means the club is gone, and m_codi then keeps its last value.
    if (!m_db || m_rowidClub < 0)
        return true;
    const qint32 codi = codiDelClub(*m_db, m_rowidClub);
    if (codi == 0)
        return false;
    m_codi = codi;
    return true;
}

void FitxesEquips::carregar()
{
    // Placing items in the grid raises cellChanged. Without this flag celaCanviada would take the
    // names being loaded for edits and write them back.
    m_carregant = true;
    // Emptied before the read, so a failed read leaves no old teams behind: the grid then shows
    // the blank row alone.
    m_equips.clear();
    if (m_db) {
        try {
            seguirClub();
            m_equips = equipsDeClub(*m_db, m_codi);
        } catch (const store::StoreError &) {
        }
    }
    SgGrup->clearContents();
    // Three teams give four rows: 0 to 2 are the teams and 3 is the blank row, whose index is
    // m_equips.size().
    SgGrup->setRowCount(int(m_equips.size()) + 1);
    for (int f = 0; f <= m_equips.size(); ++f) {
        const bool nova = f == m_equips.size();
        auto *id = new QTableWidgetItem(nova ? QString() : QString::number(m_equips[f].id));
        // The default flag as a tick: only Predefinit changes it.
        auto *prefe = new QTableWidgetItem;
        prefe->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The blank row gets no check state at all, so it shows no box rather than an unticked
        // one.
        if (!nova)
            prefe->setData(Qt::CheckStateRole, m_equips[f].prefe.toLongLong() != 0 ? Qt::Checked : Qt::Unchecked);
        auto *nom = new QTableWidgetItem(nova ? QString() : m_equips[f].nom);
        SgGrup->setItem(f, ColId, id);
        SgGrup->setItem(f, ColPrefe, prefe);
        SgGrup->setItem(f, ColEquip, nom);
    }
    m_carregant = false;
}

void FitxesEquips::celaCanviada(int fila, int columna)
{
    // Edits count in the name column alone; the tick is written by Predefinit.
    if (m_carregant || columna != ColEquip || !m_db)
        return;
    const QString nom = textTeclejat(SgGrup->item(fila, ColEquip)->text());
    try {
        if (fila < m_equips.size()) {
            // A team keeps its name when the new one is empty; one deleted elsewhere is not written.
            const CanviNomEquip c = canviarNomEquip(*m_db, m_equips[fila], nom);
            if (c == CanviNomEquip::Esborrat)
                common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(440), msgRegistre(1330));
            if (c != CanviNomEquip::Fet) {
                // The reload waits for the event loop, because this runs inside the cell's own
                // change signal and carregar deletes the items the grid is still working with. The
                // grid then shows the stored name again.
                QTimer::singleShot(0, this, [this] { carregar(); });
                return;
            }
        } else {
            // A new team goes under the code its club holds when it is written.
            const qint64 id = m_rowidClub >= 0 ? afegirEquipAlClub(*m_db, m_rowidClub, nom) : afegirEquip(*m_db, m_codi, nom);
            if (id == -2) {
                common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(440), msgRegistre(1330));
                QTimer::singleShot(0, this, [this] { carregar(); });
            }
            // Other negative results end here with no message and no reload, so the typed text
            // stays in the blank row.
            if (id < 0)
                return;
        }
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
    // Also reached after a store error, so the grid goes back to what is stored. The row is found
    // again by name because a reload can place the team elsewhere; if two teams share the name,
    // the last one becomes current.
    QTimer::singleShot(0, this, [this, nom] {
        carregar();
        for (int f = 0; f < m_equips.size(); ++f)
            if (m_equips[f].nom == nom)
                SgGrup->setCurrentCell(f, ColEquip);
    });
}

void FitxesEquips::afegir()
{
    const int nova = int(m_equips.size());
    SgGrup->setFocus();
    SgGrup->setCurrentCell(nova, ColEquip);
    SgGrup->editItem(SgGrup->item(nova, ColEquip));
}

void FitxesEquips::esborrar()
{
    QWidget *focus = QApplication::focusWidget();
    // An open cell editor is a descendant of the grid, so focus inside the grid but not on the
    // grid itself means a name is being typed.
    const bool editant = focus && focus != SgGrup && SgGrup->isAncestorOf(focus);
    SgGrup->setFocus();
    if (editant) {
        // A pending edit is dropped; nothing is deleted.
        const int fila = SgGrup->currentRow();
        carregar();
        SgGrup->setCurrentCell(qMax(0, fila), ColEquip);
        return;
    }
    QList<int> files;
    for (const QModelIndex &i : SgGrup->selectionModel()->selectedRows())
        if (i.row() < m_equips.size())
            files << i.row();
    // With no team among the selected rows, the current row is used instead.
    if (files.isEmpty()) {
        const int f = SgGrup->currentRow();
        if (f < 0 || f >= m_equips.size())
            return;  // the new row: nothing to delete
        files << f;
    }
    // The selection model promises no order; sorting makes the question list the names as the grid
    // shows them.
    std::sort(files.begin(), files.end());
    QStringList noms;
    QList<qint64> ids;
    for (int f : files) {
        noms << m_equips[f].nom;
        // Record ids are collected before the question, so the deletion does not depend on row
        // numbers once the box closes.
        ids << m_equips[f].rowid;
    }
    const auto r = common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(96),
                                            preguntaEsborrarEquips(st::Idioma, noms),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (r != QMessageBox::Yes) {
        SgGrup->clearSelection();
        SgGrup->setCurrentCell(qMax(0, SgGrup->currentRow()), ColEquip);
        return;
    }
    try {
        esborrarEquips(*m_db, ids);
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(96), common::causaError(e));
    }
    carregar();
    // ColId is hidden, so ColId + 1, the default flag, is the first column that can be seen as
    // current.
    SgGrup->setCurrentCell(0, ColId + 1);
}

void FitxesEquips::Predefinit()
{
    const int f = SgGrup->currentRow();
    if (f < 0 || f >= m_equips.size() || !m_db)
        return;  // a row without a team: nothing
    // A copy, not a reference: the question below runs an event loop, in which a delayed reload
    // can replace m_equips.
    const Equip e = m_equips[f];
    try {
        bool escrit = true;
        if (predefinitDemanaPregunta(e.prefe)) {
            const auto r = common::Dialogs::message(this, QMessageBox::Question, QStringLiteral("Control"), msgRegistre(947),
                                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
            // Both answers write: OK calls ferPredefinit and any other answer calls
            // treurePredefinit. When no question is needed, the flag is cleared directly.
            escrit = r == QMessageBox::Ok ? ferPredefinit(*m_db, e.rowid) : treurePredefinit(*m_db, e.rowid);
        } else {
            escrit = treurePredefinit(*m_db, e.rowid);
        }
        if (!escrit)
            common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(440), msgRegistre(1330));
    } catch (const store::StoreError &err) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(err));
    }
    // Reloaded after success and failure alike, so the ticks show what the database holds.
    carregar();
    SgGrup->setCurrentCell(f, ColPrefe);
}

bool FitxesEquips::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the grid itself, so Space and Delete pressed in an open cell editor still
    // edit the text. Returning true keeps the grid from also handling the key.
    if (watched == SgGrup && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Space && SgGrup->currentColumn() == ColPrefe) {
            Predefinit();
            return true;
        }
        if (ke->key() == Qt::Key_Delete) {
            esborrar();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace registry::ui
