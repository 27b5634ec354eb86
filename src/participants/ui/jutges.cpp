/*
 * Lets the user edit the judges of the open competition in a grid and start their draw over the
 * apparatus. An edit follows one path: a key, a drop-down or a typed name becomes a jt call that
 * receives the judge as last loaded, and omplir then rebuilds the grid from the database. The
 * rows, the ids in the name cells and m_jutges are replaced together. Changes that come from an
 * open editor are refilled from a zero timer, once that editor has finished. m_omplint keeps a
 * refill from being taken for typing, and m_canviat tells done whether the judges must be counted
 * again.
 */
#include "participants/ui/jutges.h"

#include "common/ui/editorsoberts.h"
#include "common/ui/situar.h"
#include "participants/ui/llistes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "participants/jutges.h"
#include "participants/llistes.h"
#include "store/storeerror.h"

namespace participants::ui {

namespace st = common::state;
namespace jt = participants::jutges;

namespace {

QString m(int code)
{
    return common::MissatgeOr(code, QString());
}

// Cuts at the first space, so "ab cd" gives "ab"; a text without a space comes back whole, and one
// starting with a space gives an empty string.
QString finsBlanc(const QString &t)
{
    const int i = int(t.indexOf(QLatin1Char(' ')));
    return i < 0 ? t : t.left(i);
}


}  // namespace

// The function-local static is one shared object, created on the first call. It is returned by
// reference, so a hook assigned through it is the one both windows use; comptarJutges may be unset
// and is tested before it is called.
HooksJutges &hooksJutges()
{
    static HooksJutges h;
    return h;
}

// The federation, apparatus and function columns choose from drop-downs; the name column is a
// plain text box. A choice is carried out once the editor has closed.
class JutgesDelegate : public QStyledItemDelegate {
public:
    explicit JutgesDelegate(Form14 *f) : QStyledItemDelegate(f), m_f(f) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int col = index.column();
        if (col == Form14::ColNom) {
            // The object name matters: desarCella finds an open name editor by looking for "TxNom"
            // in the grid's viewport.
            auto *e = new QLineEdit(parent);
            e->setObjectName(QStringLiteral("TxNom"));
            return e;
        }
        // The blank last row has id 0 and no judge to change, so no editor opens there. Its name
        // has to be stored before the other columns can be chosen.
        if (m_f->idFila(index.row()) == 0)
            return nullptr;
        auto *c = new QComboBox(parent);
        if (col == Form14::ColFed) {
            c->setObjectName(QStringLiteral("SdFed"));
            // Entries keep the order of m_federacions because the chosen index is later applied to
            // that same list. Each begins with the abbreviation, which is what a typed key is
            // matched against.
            for (const auto &f : m_f->m_federacions)
                c->addItem(f.second + QStringLiteral(" - ") + f.first);
        } else if (col == Form14::ColAparell) {
            c->setObjectName(QStringLiteral("SdAparell"));
            // Entries are added from 0 to 6, so an entry's index is its apparatus number and
            // reaches triarAparell unchanged.
            for (int a = 0; a <= 6; ++a)
                c->addItem(QStringLiteral("(%1) - ").arg(a) + jt::nomAparell(a, st::Idioma));
        } else {
            c->setObjectName(QStringLiteral("SdTipus"));
            c->addItem(QStringLiteral("(d) - ") + m(977));
            c->addItem(QStringLiteral("(e) - ") + m(979));
        }
        c->setCurrentIndex(-1);
        const int row = index.row();
        // The choice is stored from a zero timer because storing refills the grid, which would
        // replace the cell while its drop-down is still inside its own signal. The lambda keeps
        // row, column and index by value, since the drop-down may be gone by then. m_f is the
        // timer's context, so nothing runs once the form is destroyed, and desat catches a store
        // error before it reaches the event loop.
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c, row, col](int i) {
            auto *self = const_cast<JutgesDelegate *>(this);
            emit self->closeEditor(c, QAbstractItemDelegate::NoHint);
            QTimer::singleShot(0, m_f, [f = m_f, row, col, i] { desat(f, [=] {
                if (col == Form14::ColAparell)
                    f->triarAparell(row, i);
                else if (col == Form14::ColFuncio)
                    f->triarFuncio(row, i == 0 ? QLatin1Char('D') : QLatin1Char('E'));
                else if (i >= 0 && i < f->m_federacions.size() && f->m_db) {
                    // Passes the name as loaded, the abbreviation as the federation and the full
                    // name as the club field. If the judge is still there, the cursor moves on to
                    // the apparatus column.
                    const jt::Jutge j = f->mostrat(row);
                    const store::Escriptura e =
                        jt::desarDades(*f->m_db, j, j.nom, f->m_federacions[i].second, f->m_federacions[i].first);
                    f->m_canviat = true;
                    if (!f->desaparegut(e))
                        f->omplir(j.id, Form14::ColAparell);
                }
            }); });
        });
        Q_UNUSED(option);
        return c;
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Only a typed name is written into its cell. The text of a drop-down entry, such as
        // "abbreviation - full name", must not land there, because the choice is stored by the
        // activated handler and shown by the refill.
        if (index.column() == Form14::ColNom)
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    Form14 *m_f;
};

// Builds the grid first, then opens the database, prepares the apparatus names and the blocked
// marks, and fills last. The order counts: omplir reads the blocked marks, and the itemChanged
// handler is already connected when the first fill runs, so m_omplint has to hold it back. If the
// competition cannot be opened, m_db stays empty and the grid shows just its blank row.
Form14::Form14(const QString &titol, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form14"));
    setModal(true);
    setWindowTitle(QString(titol).remove(QLatin1Char('&')));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    StJutges = new QToolBar(this);
    StJutges->setObjectName(QStringLiteral("StJutges"));
    BtNou = StJutges->addAction(style()->standardIcon(QStyle::SP_FileIcon), QString(), this, &Form14::nouJutge);
    BtEsborrar = StJutges->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QString(), this, &Form14::EditarBorrar);
    StJutges->addSeparator();
    BtOrdenar = StJutges->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QString(), this, &Form14::ordenar);
    StJutges->addSeparator();
    BtSorteig = StJutges->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this, &Form14::sorteig);
    StJutges->addSeparator();
    BtSortir = StJutges->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this, &Form14::sortir);
    layout->addWidget(StJutges);

    SgJut = new QTableWidget(0, 4, this);
    SgJut->setObjectName(QStringLiteral("SgJut"));
    SgJut->setItemDelegate(new JutgesDelegate(this));
    SgJut->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    SgJut->verticalHeader()->setVisible(false);
    SgJut->horizontalHeader()->setSectionResizeMode(ColNom, QHeaderView::Stretch);
    for (int c = ColFed; c <= ColFuncio; ++c)
        SgJut->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
    SgJut->setColumnWidth(ColFed, 110);
    SgJut->setColumnWidth(ColAparell, 150);
    SgJut->setColumnWidth(ColFuncio, 110);
    SgJut->installEventFilter(this);
    layout->addWidget(SgJut);
    // The failed row's id is read now and carried by value into the timer, because the item itself
    // is deleted by the refill. desat has already told the user about the error at that point.
    connect(SgJut, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        // A cell that could not be stored shows the stored value again.
        if (!m_omplint && !desat(this, [this, it] { cellaCanviada(it->row(), it->column()); }))
            QTimer::singleShot(0, this, [this, id = idFila(it->row())] { omplir(id); });
    });
    Strings();
    resize(640, 420);
    common::situarFinestra(this);

    setCursor(Qt::WaitCursor);
    try {
        m_db.emplace(store::Database::open(st::NomBaseDades, common::connexioCompeticio()));
    } catch (const store::StoreError &) {
        m_db.reset();
    }
    if (m_db)
        segur([this] {
            jt::posarNomsAparells(*m_db, st::Idioma);
            jt::calcularBloquejos(*m_db);
        });
    // The registry is needed here only for the federation list and is closed at the end of the
    // block. When it cannot be read, the list stays empty and the federation drop-down has no
    // entries.
    try {
        store::Database general =
            store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")), common::connexioPrograma());
        m_federacions = llistes::federacions(general, st::TextCap);
    } catch (const store::StoreError &) {
    }
    unsetCursor();
    omplir();
}

// The body runs before m_db is destroyed and before the base class deletes the grid, so the
// editors are closed while both still exist.
Form14::~Form14()
{
    common::tancarEditorsOberts(this, true);
}

void Form14::Strings()
{
    BtNou->setToolTip(m(267) + QLatin1Char(' ') + m(144));
    BtEsborrar->setToolTip(m(95) + QLatin1Char(' ') + m(144));
    BtOrdenar->setToolTip(m(274));
    BtSorteig->setToolTip(m(273) + QLatin1Char(' ') + m(194));
    BtSortir->setToolTip(m(198));
    SgJut->setHorizontalHeaderLabels({m(144), m(268), m(278), finsBlanc(m(872))});
}

// The id travels in the user data of the name cell. A row without that item, including row -1 when
// there is no current cell, gives 0, the same value as the blank last row, so callers test for 0
// alone.
qint64 Form14::idFila(int row) const
{
    const QTableWidgetItem *it = SgJut->item(row, ColNom);
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

// Looks the judge up by id in m_jutges instead of reading the cells, so the result holds the
// stored name even while the cell already shows a newly typed one. It is a copy and stays valid
// after omplir replaces the list.
jt::Jutge Form14::mostrat(int row) const
{
    const qint64 id = idFila(row);
    for (const jt::Jutge &j : m_jutges)
        if (id != 0 && j.id == id)
            return j;
    return {};
}

// Reacts to SenseRegistre alone. It then refills the grid itself and leaves the cursor on the
// blank row, so a caller that gets true must not refill again.
bool Form14::desaparegut(store::Escriptura e)
{
    if (e != store::Escriptura::SenseRegistre)
        return false;
    avisar(m(1336), QMessageBox::Warning);
    omplir(0, ColNom);
    return true;
}

// Rebuilds the rows from the database and puts the cursor on the judge idActual. With 3 judges
// there are 4 rows: 0 to 2 hold judges, and row 3 is blank with id 0. The cursor starts out meant
// for row 3 and stays there when idActual is 0 or no longer present. A failed read gives an empty
// list, hence only the blank row.
void Form14::omplir(qint64 idActual, int columna)
{
    m_omplint = true;
    SgJut->clearContents();
    QList<jt::Jutge> jutges;
    if (m_db)
        segur([&] { jutges = jt::llegir(*m_db); });
    m_jutges = jutges;
    SgJut->setRowCount(int(jutges.size()) + 1);
    QFont negreta = SgJut->font();
    negreta.setBold(true);
    int actual = int(jutges.size());
    for (int r = 0; r <= jutges.size(); ++r) {
        const jt::Jutge j = r < jutges.size() ? jutges[r] : jt::Jutge();
        if (j.id != 0 && j.id == idActual)
            actual = r;
        auto *nom = new QTableWidgetItem(j.nom);
        nom->setData(Qt::UserRole, j.id);
        auto *fed = new QTableWidgetItem(j.fed);
        auto *aparell = new QTableWidgetItem(j.aparell);
        aparell->setFont(negreta);
        auto *funcio = new QTableWidgetItem(j.numJut);
        funcio->setFont(negreta);
        // The first character of the code picks the colour; an empty code gives a null QChar,
        // which matches no case and leaves the default background.
        const QChar l = j.numJut.isEmpty() ? QChar() : j.numJut.at(0);
        if (l == QLatin1Char('D'))
            funcio->setBackground(QColor(192, 192, 255));
        else if (l == QLatin1Char('A'))
            funcio->setBackground(QColor(255, 224, 192));
        else if (l == QLatin1Char('E'))
            funcio->setBackground(QColor(192, 255, 192));
        // Black is set explicitly because the pale backgrounds are fixed colours, while the
        // default text colour depends on the desktop palette.
        for (QTableWidgetItem *it : {nom, fed, aparell, funcio}) {
            it->setForeground(Qt::black);
            if (j.bloquejat)
                it->setToolTip(m(285));
        }
        SgJut->setItem(r, ColNom, nom);
        SgJut->setItem(r, ColFed, fed);
        SgJut->setItem(r, ColAparell, aparell);
        SgJut->setItem(r, ColFuncio, funcio);
    }
    SgJut->setCurrentCell(actual, columna);
    // Leaves a current cell but no selection, so a later delete falls back to the cursor's row
    // until the user selects others.
    SgJut->clearSelection();
    m_omplint = false;
}

// The icon comes as an int and is cast back to QMessageBox::Icon, so the header's default of 3
// means Critical.
void Form14::avisar(const QString &text, int icona)
{
    common::Dialogs::message(this, QMessageBox::Icon(icona), m(281), text);
}

// Code 0 means there is nothing to report, and the text is then ignored.
void Form14::resposta(int codi, const QString &text)
{
    if (codi != 0)
        avisar(text, QMessageBox::Critical);
}

// Stores what was typed in a name cell: a leading number is looked up in the registry, other text
// is taken as the name itself. Runs under desat from the itemChanged handler, so a store error in
// a write leaves this method at once, before m_canviat is set. Refills are queued because the
// editor is still committing its text.
void Form14::cellaCanviada(int row, int column)
{
    if (column != ColNom || !m_db)
        return;
    const jt::Jutge abans = mostrat(row);
    const qint64 id = abans.id;
    const QString text = llistes::textTeclejat(SgJut->item(row, ColNom)->text());
    // Only the digits at the start count: "123 abc" gives 123 and "007" gives 7. A text without
    // leading digits, a plain 0, or a number too large for 64 bits gives 0 and is handled as a
    // name.
    const QRegularExpressionMatch num = QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(text);
    const qint64 codi = num.hasMatch() ? num.captured(1).toLongLong() : 0;
    if (codi != 0) {
        // A registry code: the rhythmic judge of the registry.
        QList<QVariantList> r;
        try {
            store::Database general =
                store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")), common::connexioPrograma());
            r = general.rows(QStringLiteral("select Jutges, fed, Federacio from Jutges where licencia = ? and Rit = ?"), {codi, true});
        } catch (const store::StoreError &) {
        }
        if (r.isEmpty()) {
            common::Dialogs::message(this, QMessageBox::Warning, m(281), m(292));
            return;
        }
        const QString fed = r.first().value(1).toString();
        // When the registry has no federation for the judge, the club already stored is kept, and
        // the save below keeps the stored federation too, so a lookup does not erase them.
        const QString club = fed.isEmpty() ? abans.club : r.first().value(2).toString();
        const QString nom = r.first().value(0).toString();
        if (id) {
            const store::Escriptura e = jt::desarDades(*m_db, abans, nom, fed.isEmpty() ? abans.fed : fed, club);
            m_canviat = true;
            QTimer::singleShot(0, this, [this, id, e] {
                if (!desaparegut(e))
                    omplir(id, ColAparell);
            });
            return;
        }
        // On the blank row the code adds a judge instead of changing one. The returned id lets the
        // refill find the new row, and the cursor skips to the apparatus column because the
        // registry has supplied name and federation.
        const qint64 nou = jt::afegir(*m_db, nom, fed, club);
        m_canviat = true;
        QTimer::singleShot(0, this, [this, nou] { omplir(nou, ColAparell); });
        return;
    }
    if (text.isEmpty()) {
        // A judge always has a name.
        QTimer::singleShot(0, this, [this, id] { omplir(id, ColNom); });
        return;
    }
    // A typed name changes only the name; federation and club are passed back as loaded. The
    // cursor goes to the federation column next, since a name alone does not fill it.
    if (id) {
        const store::Escriptura e = jt::desarDades(*m_db, abans, text, abans.fed, abans.club);
        m_canviat = true;
        QTimer::singleShot(0, this, [this, id, e] {
            if (!desaparegut(e))
                omplir(id, ColFed);
        });
        return;
    }
    const qint64 nou = jt::afegir(*m_db, text, QString(), QString());
    m_canviat = true;
    QTimer::singleShot(0, this, [this, nou] { omplir(nou, ColFed); });
}

// Common path of the apparatus and function changes: it takes a copy of the judge shown, runs
// canvi under desat, refills, then reports. It does nothing without a database or on the blank
// row, so the callbacks may use *m_db directly. The refill comes before the message, so the grid
// behind the dialog already shows the stored state.
void Form14::canviarJutge(int row, int columna, const std::function<jt::Resposta(const jt::Jutge &mostrat)> &canvi)
{
    const jt::Jutge j = mostrat(row);
    if (!m_db || j.id == 0)
        return;
    jt::Resposta r;
    desat(this, [&] { r = canvi(j); });
    m_canviat = true;
    omplir(j.id, columna);
    resposta(r.codi, r.text);
}

// Takes 0 to 6 from the keys or the drop-down, and -1 from Delete or Backspace.
void Form14::triarAparell(int row, int aparell)
{
    canviarJutge(row, ColAparell, [&](const jt::Jutge &j) { return jt::triarAparell(*m_db, j, aparell, st::Idioma); });
}

void Form14::triarFuncio(int row, QChar lletra)
{
    canviarJutge(row, ColFuncio, [&](const jt::Jutge &j) { return jt::triarFuncio(*m_db, j, lletra, st::Idioma); });
}

void Form14::esborrarCodi(int row)
{
    canviarJutge(row, ColFuncio, [&](const jt::Jutge &j) { return jt::esborrarCodi(*m_db, j, st::Idioma); });
}

// Sees the keys of the grid before the grid does. Returning true consumes a key, which also stops
// the AnyKeyPressed trigger from opening an editor with it; false lets the grid handle it.
bool Form14::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SgJut && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const int row = SgJut->currentRow();
        const int col = SgJut->currentColumn();
        if (k->modifiers() & Qt::ControlModifier) {
            switch (k->key()) {
            case Qt::Key_A: nouJutge(); return true;
            case Qt::Key_E: EditarBorrar(); return true;
            case Qt::Key_O: ordenar(); return true;
            case Qt::Key_S: sortir(); return true;
            default: break;
            }
        }
        const bool esborra = k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace;
        // Digits act at once, without opening the list: key 4 gives 4 - 0 = 4 and calls
        // triarAparell with 4. Only Left and Right reach the grid from this column; other keys are
        // consumed.
        if (col == ColAparell) {
            if (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_6)
                triarAparell(row, k->key() - Qt::Key_0);
            else if (esborra)
                triarAparell(row, -1);
            else if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)
                return false;
            return true;
        }
        // Upper-casing lets d and D do the same. This is the last column, so only Left is passed
        // on for moving out of it.
        if (col == ColFuncio) {
            const QString t = k->text().toUpper();
            if (t == QLatin1String("D") || t == QLatin1String("E"))
                triarFuncio(row, t.at(0));
            else if (esborra)
                esborrarCodi(row);
            else if (k->key() == Qt::Key_Left)
                return false;
            return true;
        }
        if (col == ColFed) {
            // Clears the federation but keeps name and club. e starts as SenseCanvis so that a
            // failed write, which leaves it untouched, is not mistaken for a judge that has
            // disappeared.
            if (esborra && m_db && idFila(row)) {
                const jt::Jutge j = mostrat(row);
                store::Escriptura e = store::Escriptura::SenseCanvis;
                desat(this, [&] { e = jt::desarDades(*m_db, j, j.nom, QString(), j.club); });
                m_canviat = true;
                if (!desaparegut(e))
                    omplir(j.id, ColFed);
                return true;
            }
            if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
                // Chosen from the drop-down only: the key opens it.
                obrirDesplegableAmbTecla(SgJut, k);
                return true;
            }
        }
        if (col == ColNom && esborra)
            return true;  // only the toolbar deletes
    }
    return QDialog::eventFilter(watched, event);
}

void Form14::nouJutge()
{
    SgJut->setFocus();
    SgJut->setCurrentCell(SgJut->rowCount() - 1, ColNom);
}

// Deletes the judges of the selected rows, or the cursor's row when no selected row holds a judge,
// after a question that defaults to No. One judge is named in the question; several are given as a
// count.
void Form14::EditarBorrar()
{
    SgJut->setFocus();
    if (!m_db)
        return;
    QList<int> files;
    // The selection lists cells, so a row with four selected cells would come up four times
    // without the contains test. The blank row is left out by its id 0.
    for (const QModelIndex &i : SgJut->selectionModel()->selectedIndexes())
        if (!files.contains(i.row()) && idFila(i.row()) != 0)
            files << i.row();
    if (files.isEmpty()) {
        if (idFila(SgJut->currentRow()) == 0) {
            SgJut->setCurrentCell(SgJut->currentRow(), ColNom);
            return;
        }
        files << SgJut->currentRow();
    }
    const QString text = files.size() == 1
        ? m(252) + QLatin1Char(' ') + m(282) + QLatin1Char(' ') + SgJut->item(files.first(), ColNom)->text().toUpper() + common::finalPregunta()
        : m(252) + QLatin1Char(' ') + QString::number(files.size()) + QLatin1Char(' ') + m(283).toLower() + common::finalPregunta();
    if (common::Dialogs::message(this, QMessageBox::Warning, m(96), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes) {
        SgJut->clearSelection();
        SgJut->setCurrentCell(SgJut->currentRow(), ColNom);
        return;
    }
    // Row numbers are turned into loaded judges before the deletion, because the refill afterwards
    // gives the rows new meanings.
    QList<jt::Jutge> mostrats;
    for (int r : files)
        mostrats << mostrat(r);
    jt::ResultatEsborrar r;
    desat(this, [&] { r = jt::esborrar(*m_db, mostrats); });
    m_canviat = true;
    // At most one message is shown, with a refusal first, then blocked judges, then missing ones.
    if (r.refusat)
        common::Dialogs::message(this, QMessageBox::Critical, m(281), m(285));
    else if (r.bloquejats)
        common::Dialogs::message(this, QMessageBox::Critical, m(96), m(284));
    else if (r.desapareguts)
        avisar(m(1336), QMessageBox::Warning);
    omplir(0, ColNom);
}

// Commits before closing: commitData puts the text in the cell, which fires itemChanged and so
// runs cellaCanviada within this call. Only the refill is still pending when it returns true.
bool Form14::desarCella()
{
    bool desat = false;
    const QList<QLineEdit *> editors = SgJut->viewport()->findChildren<QLineEdit *>(QStringLiteral("TxNom"), Qt::FindDirectChildrenOnly);
    for (QLineEdit *e : editors) {
        // A closed editor is hidden at once but deleted later, so a hidden one has already been
        // handled and must not be committed twice.
        if (!e->isVisible())
            continue;
        emit SgJut->itemDelegate()->commitData(e);
        emit SgJut->itemDelegate()->closeEditor(e, QAbstractItemDelegate::NoHint);
        desat = true;
    }
    return desat;
}

void Form14::ordenar()
{
    // A name still being typed is stored first; the list is read again after the refill that its
    // storing asks for.
    if (desarCella()) {
        // Zero timers run in the order they were started, so this refill follows the one queued by
        // cellaCanviada. The id is read inside the lambda because a new judge's row has its id
        // only after that first refill.
        QTimer::singleShot(0, this, [this] { omplir(idFila(SgJut->currentRow()), ColNom); });
        return;
    }
    // Nothing is sorted here; the rows take the order in which jt::llegir returns them.
    omplir(idFila(SgJut->currentRow()), ColNom);
}

void Form14::sorteig()
{
    if (!m_db)
        return;
    // The draw dialog borrows this form's open database by reference and ends before this method
    // does. It has the judges counted itself, so m_canviat is left alone here.
    Form24 w(*m_db, this);
    w.exec();
    if (w.sortejat())
        omplir(0, ColNom);
}

void Form14::sortir()
{
    accept();
}

// Every way of closing through accept or reject ends here, and m_tancat makes the closing work run
// once. The next column is taken modulo 4, so from column 3 the cursor goes to 0 and the cell
// always changes. That move has to precede the m_canviat test, because a name committed by it sets
// the flag.
void Form14::done(int r)
{
    common::tancarEditorsOberts(this);
    if (!m_tancat) {
        m_tancat = true;
        st::AnarAGimnasta = 1;
        // Moving the cursor commits an edit in progress.
        if (SgJut->currentRow() >= 0)
            SgJut->setCurrentCell(SgJut->currentRow(), (SgJut->currentColumn() + 1) % 4);
        if (m_canviat && hooksJutges().comptarJutges)
            hooksJutges().comptarJutges();
    }
    QDialog::done(r);
}

// ---- Form24 -----------------------------------------------------------------------------------

Form24::Form24(store::Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("Form24"));
    setModal(true);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowTitle(m(293));
    auto *layout = new QVBoxLayout(this);
    auto *graella = new QGridLayout;
    const jt::Figures f = jt::llegirFigures(db);
    // A count of zero is shown with the st::TextCap text instead of the digit 0.
    auto figura = [](int n) { return n == 0 ? st::TextCap : QString::number(n); };
    QString jutgesses = m(283);
    // The first letter can be changed only if there is one; m may return an empty text.
    if (!jutgesses.isEmpty())
        jutgesses[0] = jutgesses[0].toUpper();
    // Apparatus run from 1 to 6, so m_expertes leaves slot 0 unused while the labels are stored
    // from 0. In the two-column layout, apparatus 4 goes to row (4 - 1) / 2 = 1 and column (4 - 1)
    // % 2 = 1.
    for (int a = 1; a <= 6; ++a) {
        m_expertes[a] = f.expertes[a];
        auto *caixa = new QGroupBox(jt::nomAparell(a, st::Idioma), this);
        caixa->setObjectName(QStringLiteral("LbApa%1").arg(a - 1));
        auto *fl = new QGridLayout(caixa);
        fl->addWidget(new QLabel(m(297) + QStringLiteral(" :"), caixa), 0, 0);
        fl->addWidget(new QLabel(jutgesses + QStringLiteral(" :"), caixa), 1, 0);
        LbFigura[a - 1][0] = new QLabel(figura(f.expertes[a]), caixa);
        LbFigura[a - 1][1] = new QLabel(figura(f.jutges[a]), caixa);
        fl->addWidget(LbFigura[a - 1][0], 0, 1);
        fl->addWidget(LbFigura[a - 1][1], 1, 1);
        graella->addWidget(caixa, (a - 1) / 2, (a - 1) % 2);
    }
    layout->addLayout(graella);
    LbTotal = new QLabel(m(125) + QLatin1Char(' ') + m(283) + QStringLiteral(" : ") + QString::number(f.total) + QString(18, QLatin1Char(' '))
                             + m(125) + QLatin1Char(' ') + m(298) + QStringLiteral(" : ") + QString::number(f.designades),
                         this);
    LbTotal->setObjectName(QStringLiteral("LbTotal"));
    layout->addWidget(LbTotal);
    ChExe = new QCheckBox(m(294), this);
    ChCtc = new QCheckBox(m(295), this);
    ChTotes = new QCheckBox(m(296), this);
    ChExe->setObjectName(QStringLiteral("ChExe"));
    ChCtc->setObjectName(QStringLiteral("ChCtc"));
    ChTotes->setObjectName(QStringLiteral("ChTotes"));
    for (QCheckBox *c : {ChExe, ChCtc, ChTotes})
        layout->addWidget(c);
    auto *botons = new QHBoxLayout;
    botons->addStretch();
    BtSorteig = new QPushButton(QStringLiteral("&") + m(273), this);
    BtSortir = new QPushButton(m(71), this);
    BtSorteig->setObjectName(QStringLiteral("BtSorteig"));
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    botons->addWidget(BtSorteig);
    botons->addWidget(BtSortir);
    layout->addLayout(botons);
    // Uses clicked, not toggled, because setChecked in code does not emit clicked. The two
    // handlers can therefore untick a box without setting each other off.
    connect(ChCtc, &QCheckBox::clicked, this, &Form24::ChCtc_Click);
    connect(ChExe, &QCheckBox::clicked, this, &Form24::ChExe_Click);
    connect(BtSorteig, &QPushButton::clicked, this, &Form24::BtSorteig_Click);
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    common::situarFinestra(this);
}

bool Form24::algunSenseExpert() const
{
    for (int a = 1; a <= 6; ++a)
        if (m_expertes[a] == 0)
            return true;
    return false;
}

// ChCtc may stay ticked without ChExe only if each of the six apparatus has at least one in
// m_expertes. Otherwise the tick is explained and taken back.
void Form24::ChCtc_Click()
{
    if (ChCtc->isChecked() && !ChExe->isChecked() && algunSenseExpert()) {
        common::Dialogs::message(this, QMessageBox::Critical, m(300), m(299));
        ChCtc->setChecked(false);
    }
}

// Keeps the same rule from the other side: unticking ChExe can break it, and ChCtc is then
// unticked without a message.
void Form24::ChExe_Click()
{
    if (!ChExe->isChecked() && ChCtc->isChecked() && algunSenseExpert())
        ChCtc->setChecked(false);
}

void Form24::BtSorteig_Click()
{
    jt::OpcionsSorteig o;
    o.expertes1 = ChExe->isChecked();
    o.expertes2 = ChCtc->isChecked();
    o.totes = ChTotes->isChecked();
    o.idioma = st::Idioma;
    o.aleatori = hooksJutges().aleatori;
    setCursor(Qt::WaitCursor);
    jt::ResultatSorteig r;
    try {
        r = jt::sortejar(m_db, o);
    } catch (const store::StoreError &e) {
        // Puts the store error into the result, so its cause is the text shown by the common
        // failure branch below.
        r.codi = -1;
        r.text = common::causaError(e);
    }
    unsetCursor();
    // A draw that was not done leaves the dialog open, with the options as they were and the focus
    // on the exit button.
    if (!r.fet()) {
        common::Dialogs::message(this, QMessageBox::Critical, m(300), r.text);
        BtSortir->setFocus();
        return;
    }
    // Set before accept, because Form14::sorteig reads it after exec returns to decide whether to
    // refill.
    m_sortejat = true;
    if (hooksJutges().comptarJutges)
        hooksJutges().comptarJutges();
    accept();
}

}  // namespace participants::ui
