// The registry browser's keys on the grid and the search box, and dragging rows to the toolbar to
// inscribe them.
#include "registry/ui/form7.h"

#include <QAction>
#include <QDrag>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include "common/state.h"
#include "common/units.h"
#include "common/ui/pictureicons.h"
#include "registry/canvis.h"
#include "registry/ui/form7_detail.h"
#include "registry/ui/graella.h"

namespace registry::ui {

namespace st = common::state;
using namespace form7_detail;
using common::units::twipsToPixels;

namespace {

// A format of the program's own, so the toolbar accepts rows dragged from this grid and ignores
// files or text from elsewhere.
const QString TipusMime = QStringLiteral("application/x-torvel-registre");

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys and mouse of the grid and the search box

bool Form7::teclaGraella(QKeyEvent *ke)
{
    // Returning true swallows the key; false lets the grid handle it.
    const int tipus = st::TipusLlistatGeneral;
    const int key = ke->key();
    // Leaves the grid for the search box instead of the next cell; the box's text is selected so
    // that typing replaces it.
    if (key == Qt::Key_Tab) {
        anarA(qMax(0, filaActual()), 0);
        TxBus->selectAll();
        TxBus->setFocus();
        return true;
    }
    if (esPersonaOClub(tipus)) {
        switch (key) {
        case Qt::Key_Space:
            if (tipus != Clubs && filaActual() >= 0)
                SgLlistat->selectionModel()->select(m_aspecte->index(filaActual(), 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            MnuEditarModificar_Click();
            return true;
        case Qt::Key_Backspace:
            return true;
        case Qt::Key_Delete:
            // Called directly, the handler would bypass the disabled state set by habilitar, hence
            // the test.
            if (MnuEditarEsborrar->isEnabled())
                MnuEditarEsborrar_Click();
            return true;
        case Qt::Key_Insert:
            if (MnuEditarAfegir->isEnabled())
                MnuEditarAfegir_Click();
            return true;
        // Swallows plain printable characters, which would otherwise start Qt's keyboard search: A
        // is stopped, while the arrows, which carry no text, and Ctrl combinations pass.
        default:
            // The list cannot be typed into.
            return !ke->text().isEmpty() && ke->text().at(0).isPrint() && !(ke->modifiers() & Qt::ControlModifier);
        }
    }
    if (esEditatALaGraella(tipus)) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            MnuEditarSelect_Click();
            return true;
        case Qt::Key_Delete:
            if (MnuEditarEsborrar->isEnabled())
                MnuEditarEsborrar_Click();
            return true;
        default:
            return false;
        }
    }
    return false;
}

bool Form7::eventFilter(QObject *watched, QEvent *event)
{
    // The filter can be called while the window is still being built, before both widgets exist.
    if (!SgLlistat || !TxBus)
        return QDialog::eventFilter(watched, event);
    if (watched == SgLlistat && event->type() == QEvent::KeyPress)
        return teclaGraella(static_cast<QKeyEvent *>(event));

    if (watched == TxBus) {
        if (event->type() == QEvent::FocusIn) {
            // Deferred, because the mouse press that gives the focus places the cursor afterwards
            // and would undo a selection made now.
            QTimer::singleShot(0, TxBus, [this] { TxBus->selectAll(); });
        } else if (event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                // The search is run once more before moving to the grid; returning true keeps
                // Enter from reaching the dialog, where it could press the default button.
                TxBus_Change();
                anarA(qMax(0, filaActual()), columnaCerca(st::TipusLlistatGeneral));
                return true;
            }
        }
        return false;
    }

    // Dragging selected gymnasts, judges or coaches to the toolbar inscribes them.
    if (watched == SgLlistat->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Height at which the button went down; -1 means there is no press from which a drag
            // could start.
            m_yPremut = static_cast<QMouseEvent *>(event)->position().toPoint().y();
        } else if (event->type() == QEvent::MouseMove) {
            auto *me = static_cast<QMouseEvent *>(event);
            // Vertical movement alone counts: 75 twips are 5 pixels at 96 dpi, so a press at y 100
            // starts a drag at 95 or 105. The menu action must be enabled, since the drop ends in
            // its command.
            if ((me->buttons() & Qt::LeftButton) && m_yPremut >= 0 && esPersona(st::TipusLlistatGeneral)
                && MnuEinesGim->isEnabled()
                && qAbs(me->position().toPoint().y() - m_yPremut) >= twipsToPixels(75)
                && !filesSeleccionades().isEmpty()) {
                // Cleared before exec, which goes on handling events, so that the same press
                // cannot start a second drag.
                m_yPremut = -1;
                auto *drag = new QDrag(this);
                auto *mime = new QMimeData;
                mime->setData(TipusMime, QByteArray::number(filesSeleccionades().size()));
                drag->setMimeData(mime);
                // The picture of rows being dragged, and another while they are over the toolbar.
                const QPixmap fora = common::pictureIcon(QStringLiteral("drag-rows")).pixmap(twipsToPixels(480));
                m_pictureSobreBarra = common::pictureIcon(QStringLiteral("drag-drop")).pixmap(twipsToPixels(480));
                m_pictureArrossegar = fora;
                // exec returns when the drag is over, and meanwhile the toolbar branch below swaps
                // the picture through m_drag. It is cleared afterwards because Qt deletes the drag
                // object itself.
                m_drag = drag;
                drag->setPixmap(fora);
                drag->exec(Qt::CopyAction);
                m_drag = nullptr;
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_yPremut = -1;
        }
        return false;
    }

    if (watched == TbLlistat) {
        if (event->type() == QEvent::DragEnter) {
            auto *de = static_cast<QDragEnterEvent *>(event);
            if (de->mimeData()->hasFormat(TipusMime)) {
                if (m_drag && !m_pictureSobreBarra.isNull())
                    m_drag->setPixmap(m_pictureSobreBarra);
                de->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::DragLeave) {
            if (m_drag && !m_pictureArrossegar.isNull())
                m_drag->setPixmap(m_pictureArrossegar);
        } else if (event->type() == QEvent::Drop) {
            auto *de = static_cast<QDropEvent *>(event);
            if (de->mimeData()->hasFormat(TipusMime)) {
                de->acceptProposedAction();
                // Run after the drop has been answered, so that the inscription does not open from
                // within this event handler.
                QTimer::singleShot(0, this, [this] { deixarAnarALaBarra(); });
                return true;
            }
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}
}  // namespace registry::ui
