/*
 * Shows a grid with one contest drop-down per category and writes each choice to the competition
 * file as soon as it is made. Every operation opens the database afresh, and omplir rebuilds the
 * whole grid from what is stored, so the table and not the grid holds the truth. m_categories runs
 * parallel to the grid rows and must be refilled together with them. The caller's dialog is
 * reached only through the callbacks in m_dialeg, each tested before use. The window stays open
 * until a button handler sets m_pot, and leaving through BtSortir_Click first decides which
 * contest option the dialog gets.
 */
#include "ranking/ui/concurso.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "ranking/concurs.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace ranking {

namespace st = common::state;

namespace {

// An empty fallback is passed, so the window can be built without handling a missing text here.
QString msg(int codi)
{
    return common::MissatgeOr(codi, QString());
}

// Lets StoreError through: each caller opens the file inside its own try block and decides what a
// failure means there.
store::Database obrirCompeticio()
{
    return store::Database::open(st::NomBaseDades, common::connexioCompeticio());
}

// Gives nullopt when the registry cannot be opened. The callers then go on with an empty list of
// names, so the categories still show but their drop-downs offer nothing.
std::optional<store::Database> obrirGeneralConcurso()
{
    try {
        return store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")), common::connexioPrograma());
    } catch (const store::StoreError &) {
        return std::nullopt;
    }
}

// The grid takes no keys: only the drop-down sets a contest.
class SenseTecles : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Returning true swallows the event before the watched widget sees it. ShortcutOverride is
        // taken too, because Qt sends it ahead of the key press to ask whether the widget wants
        // the key.
        return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride;
    }
};

}  // namespace

// Builds the widgets, connects them, brings the contest rows up to date in the file and only then
// fills the grid, since omplir shows what the file holds at that moment.
Concurso::Concurso(DialegConcursos dialeg, QWidget *parent) : QDialog(parent), m_dialeg(std::move(dialeg))
{
    setObjectName(QStringLiteral("Concurso"));
    setModal(true);
    // No close box: Close is the way out.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(msg(92));
    auto *lay = new QVBoxLayout(this);
    SgAuto = new QTableWidget(0, 5, this);
    SgAuto->setObjectName(QStringLiteral("SgAuto"));
    SgAuto->setHorizontalHeaderLabels({msg(93), msg(100), QStringLiteral("Concurs"), QStringLiteral("Opti"), QStringLiteral("Control")});
    // Columns 2 to 4 carry the stored Concurs, Opti and Control values of the row without showing
    // them.
    for (int c = 2; c <= 4; ++c)
        SgAuto->setColumnHidden(c, true);
    SgAuto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgAuto->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgAuto->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SgAuto->verticalHeader()->setVisible(true);
    SgAuto->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    SgAuto->setColumnWidth(1, common::units::twipsToPixels(2500));
    auto *filtre = new SenseTecles(this);
    // The table and its viewport are separate widgets that receive events separately, so the
    // filter goes on both. The drop-downs get their own in omplir.
    SgAuto->installEventFilter(filtre);
    SgAuto->viewport()->installEventFilter(filtre);
    lay->addWidget(SgAuto, 1);
    auto *botons = new QHBoxLayout;
    BtBorrar = new QPushButton(msg(95), this);
    BtBorrar->setObjectName(QStringLiteral("BtBorrar"));
    BtAnular = new QPushButton(msg(71), this);
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    // Created hidden and disabled, though its handler is connected like the others.
    BtAnular->setVisible(false);
    BtAnular->setEnabled(false);
    BtSortir = new QPushButton(msg(94), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    botons->addWidget(BtBorrar);
    botons->addStretch(1);
    botons->addWidget(BtAnular);
    botons->addWidget(BtSortir);
    lay->addLayout(botons);
    connect(BtBorrar, &QPushButton::clicked, this, [this] { BtBorrar_Click(); });
    connect(BtSortir, &QPushButton::clicked, this, [this] { BtSortir_Click(); });
    connect(BtAnular, &QPushButton::clicked, this, [this] { BtAnular_Click(); });
    connect(SgAuto, &QTableWidget::currentCellChanged, this, [this](int fila, int columna) {
        // The row is -1 when the grid loses its current cell, for instance when its rows are
        // removed.
        if (fila < 0)
            return;
        if (columna == 0) {
            // Moving to column 1 raises this signal again, and that second call remembers the
            // name, so this one returns. NoUpdate leaves the selected rows as they are, which
            // keeps a multiple selection for BtBorrar_Click.
            SgAuto->setCurrentCell(fila, 1, QItemSelectionModel::NoUpdate);
            return;
        }
        auto *c = qobject_cast<QComboBox *>(SgAuto->cellWidget(fila, 1));
        // The name on entering the cell is what triarNom later compares with the choice, to tell a
        // real change from picking the same name again.
        m_nomRecordat = c ? c->currentText() : QString();
    });

    // The categories in use get their rows and the names follow the registry's.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        store::Database db = obrirCompeticio();
        QStringList noms;
        if (std::optional<store::Database> general = obrirGeneralConcurso())
            noms = nomsConcursRegistre(*general);
        obrirConcursos(db, noms);
    } catch (const store::StoreError &e) {
        // The wait cursor is lifted while the message is up and set again afterwards, because the
        // restore after omplir expects exactly one override to undo.
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(this, QMessageBox::Critical, msg(236), common::causaError(e));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs after a failure as well, so the grid shows whatever can still be read.
    omplir();
    QApplication::restoreOverrideCursor();
    resize(sizeHint().expandedTo(QSize(common::units::twipsToPixels(6000), common::units::twipsToPixels(4500))));
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    // Centred across, but with a third of the free height above: 720 high with a window of 450
    // leaves 270, so it starts 90 down.
    move(pantalla.x() + (pantalla.width() - width()) / 2, pantalla.y() + (pantalla.height() - height()) / 3);
}

// Rebuilds all rows, their drop-downs and m_categories from the file. A failed read leaves the
// list empty, and the grid then ends with no rows. It replaces the drop-downs, so it must not run
// directly inside a signal from one of them.
void Concurso::omplir()
{
    QVector<FilaConcurs> files;
    try {
        store::Database db = obrirCompeticio();
        files = llegirConcursos(db);
    } catch (const store::StoreError &) {
    }
    QStringList noms;
    if (std::optional<store::Database> general = obrirGeneralConcurso())
        noms = nomsConcursRegistre(*general, true);
    SgAuto->clearContents();
    SgAuto->setRowCount(int(files.size()));
    m_categories.clear();
    for (int i = 0; i < files.size(); ++i) {
        const FilaConcurs &f = files.at(i);
        m_categories << f.categoria;
        auto *cat = new QTableWidgetItem(f.categoria);
        cat->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cat->setBackground(QColor(0xC0, 0xC0, 0xC0));
        cat->setForeground(QColor(0, 0, 255));
        SgAuto->setItem(i, 0, cat);
        auto *nom = new QTableWidgetItem(f.nomConcurs);
        nom->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        SgAuto->setItem(i, 1, nom);
        SgAuto->setItem(i, 2, new QTableWidgetItem(f.concurs.toString()));
        SgAuto->setItem(i, 3, new QTableWidgetItem(f.opti.toString()));
        SgAuto->setItem(i, 4, new QTableWidgetItem(f.control.toString()));
        auto *c = new QComboBox(SgAuto);
        c->setObjectName(QStringLiteral("SdCate%1").arg(i));
        c->addItems(noms);
        // findText gives -1 for a stored name that the registry does not offer, and the drop-down
        // then shows no choice. The item beneath still holds the stored name.
        c->setCurrentIndex(c->findText(f.nomConcurs));
        // The drop-down owns its filter, so both go together when the grid is rebuilt.
        c->installEventFilter(new SenseTecles(c));
        SgAuto->setCellWidget(i, 1, c);
        // activated comes only from the user's choice, so setting the index above writes nothing.
        // The captured row stays valid because each rebuild makes new drop-downs with new row
        // numbers.
        connect(c, &QComboBox::activated, this, [this, i, c] { triarNom(i, c->currentText()); });
    }
}

// Stores the name together with a contest number, then updates the cell text and reports the
// change. The grid and the modification flag are touched only after the write has succeeded.
void Concurso::triarNom(int fila, const QString &nom)
{
    if (fila < 0 || fila >= m_categories.size())
        return;
    const QStringList captions = m_dialeg.captionsConcurs ? m_dialeg.captionsConcurs() : QStringList();
    int numero = 0;
    // Only the first five captions count, and the first match wins. A name equal to the third
    // caption gives 3; a name that matches none, or an empty one, keeps 0.
    for (int k = 0; k < std::min<int>(5, int(captions.size())); ++k)
        if (!nom.isEmpty() && captions.at(k) == nom) {
            numero = k + 1;
            break;
        }
    try {
        store::Database db = obrirCompeticio();
        if (!triarConcurs(db, m_categories.at(fila), nom, numero)) {
            // The category's row went on another computer: nothing written, the grid as it stands.
            common::Dialogs::message(this, QMessageBox::Warning, msg(236), msg(1330));
            // The refill waits for the event loop because this call may come from the activated
            // signal of a drop-down that omplir would replace.
            QTimer::singleShot(0, this, [this] { omplir(); });
            return;
        }
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msg(236), common::causaError(e));
        return;
    }
    if (SgAuto->item(fila, 1))
        SgAuto->item(fila, 1)->setText(nom);
    // Choosing the name the cell already had on entry does not count as a modification.
    if (nom != m_nomRecordat && m_dialeg.setModificacioMultiConcurs)
        m_dialeg.setModificacioMultiConcurs(1);
}

// Clears the contest of the selected rows after a question whose default answer is No. Afterwards
// the grid is read again whatever the answer or the result.
void Concurso::BtBorrar_Click()
{
    QList<int> files;
    for (const QModelIndex &i : SgAuto->selectionModel()->selectedRows())
        files << i.row();
    // Without a whole row selected, the current row is taken; with neither, nothing happens.
    if (files.isEmpty() && SgAuto->currentRow() >= 0)
        files << SgAuto->currentRow();
    if (files.isEmpty())
        return;
    std::sort(files.begin(), files.end());
    QString text;
    // A single category is named in the question, while several are only counted.
    if (files.size() == 1)
        text = msg(97) + QLatin1Char(' ') + SgAuto->item(files.first(), 0)->text().toUpper() + common::finalPregunta();
    else
        text = msg(98) + QLatin1Char(' ') + QString::number(files.size()) + QLatin1Char(' ') + msg(99).toLower() + common::finalPregunta();
    if (common::Dialogs::message(this, QMessageBox::Question, msg(96), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes) {
        QStringList categories;
        for (const int f : files)
            categories << m_categories.value(f);
        try {
            store::Database db = obrirCompeticio();
            const QStringList sense = netejarConcursos(db, categories);
            if (!sense.isEmpty())
                common::Dialogs::message(this, QMessageBox::Warning, msg(236), msg(1330));
        } catch (const store::StoreError &e) {
            common::Dialogs::message(this, QMessageBox::Critical, msg(236), common::causaError(e));
        }
    }
    SgAuto->clearSelection();
    // Noted before omplir rebuilds the rows. The new grid may be shorter, so the row is checked
    // again before it becomes current.
    const int actual = SgAuto->currentRow();
    omplir();
    SgAuto->setFocus();
    if (actual >= 0 && actual < SgAuto->rowCount())
        SgAuto->setCurrentCell(actual, 1, QItemSelectionModel::NoUpdate);
}

// Lets tancarConcursos judge the stored contests and passes the result to the dialog as option
// index 0 or 5. When it asks for a decision, Yes keeps the window open for completing the list,
// while No gives the contests up through renunciarConcursos and closes on index 0.
void Concurso::BtSortir_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto seleccionar = [this](int index) {
        if (m_dialeg.seleccionarConcurs)
            m_dialeg.seleccionarConcurs(index);
    };
    // Acts only when the dialog's earlier contest was 6, the case in which leaving with index 0 is
    // itself a change.
    auto desactivarSiPerCategoria = [this] {
        if (m_dialeg.concurVell && m_dialeg.concurVell() == 6 && m_dialeg.desactivarCancelar)
            m_dialeg.desactivarCancelar();
    };
    TancamentConcurs t;
    try {
        store::Database db = obrirCompeticio();
        t = tancarConcursos(db);
        if (t.opcio == TancamentConcurs::Preguntar) {
            // The wait cursor is off while the question is up. The Yes branch returns with it off,
            // and the No branch sets it again so that the restore at the end has its pair.
            QApplication::restoreOverrideCursor();
            const QString text = t.senseConcurs.size() == 1
                                     ? msg(101) + QLatin1Char(' ') + t.senseConcurs.first().toUpper() + QLatin1Char(' ') + msg(102)
                                     : msg(104) + QLatin1Char(' ') + QString::number(t.senseConcurs.size()) + QLatin1Char(' ') + msg(105);
            const QMessageBox::StandardButton r =
                common::Dialogs::message(this, QMessageBox::Warning, msg(103) + QLatin1Char(' ') + msg(92).toLower(), text,
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            if (r == QMessageBox::Yes) {
                // The user completes the list.
                SgAuto->setFocus();
                if (SgAuto->rowCount() > 0)
                    SgAuto->setCurrentCell(std::max(0, SgAuto->currentRow()), 1);
                return;
            }
            QApplication::setOverrideCursor(Qt::WaitCursor);
            renunciarConcursos(db);
            t.opcio = TancamentConcurs::ConcursI;
        }
    } catch (const store::StoreError &) {
        // The table stays as it was; the window closes on contest I.
        t.opcio = TancamentConcurs::ConcursI;
    }
    if (t.opcio == TancamentConcurs::ConcursI) {
        desactivarSiPerCategoria();
        seleccionar(0);
    } else {
        // Here the earlier contest was already 6, so cancelling is disabled only if a name was
        // really modified, which triarNom records as 1.
        if (m_dialeg.concurVell && m_dialeg.concurVell() == 6 && m_dialeg.modificacioMultiConcurs &&
            m_dialeg.modificacioMultiConcurs() == 1 && m_dialeg.desactivarCancelar)
            m_dialeg.desactivarCancelar();
        seleccionar(5);
    }
    QApplication::restoreOverrideCursor();
    // Must be true before the window closes, because reject and closeEvent refuse while it is
    // false.
    m_pot = true;
    accept();
}

// Withdraws the modification mark and closes. Names already chosen stay written, since triarNom
// stores each one at once.
void Concurso::BtAnular_Click()
{
    if (m_dialeg.setModificacioMultiConcurs)
        m_dialeg.setModificacioMultiConcurs(0);
    m_pot = true;
    QDialog::reject();
}

void Concurso::reject()
{
    // Escape does not close the window.
    if (m_pot)
        QDialog::reject();
}

void Concurso::closeEvent(QCloseEvent *event)
{
    // Until a button has set m_pot, a close request from the window system is ignored and the
    // window stays.
    if (m_pot)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// Blocks until the window closes. The callbacks in dialeg are called during that time, so whatever
// they refer to must outlive this call.
void mostrarConcurso(const DialegConcursos &dialeg, QWidget *parent)
{
    Concurso w(dialeg, parent);
    w.exec();
}

}  // namespace ranking
