/*
 * Runs the check of the order of passage while the window is being built and shows its three
 * result lists. The constructor makes the widgets and then calls Form_Load, which keeps the result
 * in m_resultat and copies it into the lists. The caller can therefore ask teProblemes straight
 * after construction, without showing the window. A store error is reported at once and remembered
 * in m_fallat.
 */
#include "passage_order/ui/form6.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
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

QString missatgeForm6(int code)
{
    return common::MissatgeOr(code, QString());
}

}  // namespace

Form6::Form6(const QString &captioOrganitzador, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        m_list[i] = new QListWidget(this);
        m_list[i]->setObjectName(QStringLiteral("List%1").arg(i + 1));
        layout->addWidget(m_list[i], 1);
    }
    // The doubles repaired are listed in dark red and cannot be selected.
    QPalette p = m_list[2]->palette();
    p.setColor(QPalette::Text, QColor(192, 0, 0));
    m_list[2]->setPalette(p);
    m_list[2]->setSelectionMode(QAbstractItemView::NoSelection);
    // Both are watched because focus events reach the list itself while mouse events reach its
    // viewport.
    m_list[2]->installEventFilter(this);
    m_list[2]->viewport()->installEventFilter(this);

    m_btSortir = new QPushButton(this);
    m_btSortir->setObjectName(QStringLiteral("BtSortir"));
    m_btSortir->setDefault(true);
    auto *botons = new QHBoxLayout;
    botons->addStretch(1);
    botons->addWidget(m_btSortir);
    layout->addLayout(botons);
    connect(m_btSortir, &QPushButton::clicked, this, &QDialog::accept);

    resize(common::units::twipsToPixels(QSize(9600, 6000)));
    // Comes last because loading writes into the lists and the button made above.
    Form_Load(captioOrganitzador);
}

void Form6::Form_Load(const QString &captioOrganitzador)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    common::situarFinestra(this);
    setWindowTitle(missatgeForm6(103) + QLatin1Char(' ') + captioOrganitzador);
    m_btSortir->setText(missatgeForm6(94));
    try {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        m_resultat = ControlOrdrePas(db, st::Idioma);
    } catch (const store::StoreError &e) {
        m_fallat = true;
        // The wait cursor is lifted before the message so that it does not stay over the box; this
        // early return needs its own restore, as the override cursors are stacked.
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(this, QMessageBox::Critical, windowTitle(),
                                 QString::number(e.number()) + QLatin1Char(' ') + common::causaError(e));
        return;
    }
    m_list[0]->addItems(m_resultat.llista1);
    m_list[1]->addItems(m_resultat.llista2);
    m_list[2]->addItems(m_resultat.llista3);
    // NoUpdate makes the first row current for the keyboard without selecting it.
    for (QListWidget *l : {m_list[2], m_list[1], m_list[0]}) {
        if (l->count() > 0)
            l->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    if (m_resultat.esborrats)
        st::AccioOrganitzador = 2;
    QApplication::restoreOverrideCursor();
}

// A failed check counts as no problem: its lists were never filled, and the error has already been
// shown.
bool Form6::teProblemes() const
{
    return !m_fallat && m_resultat.teProblemes(st::Idioma);
}

bool Form6::eventFilter(QObject *watched, QEvent *event)
{
    // The list of doubles passes the focus and the clicks on to the first list.
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_list[2]->clearSelection();
        m_list[0]->setFocus();
        // Mouse presses stop here so the list never acts on them; the focus event goes on, letting
        // the list finish its own handling.
        return event->type() != QEvent::FocusIn;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

}  // namespace passage_order::ui
