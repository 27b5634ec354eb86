/*
 * Puts two modal windows over General.mdb: one edits the age rules and runs the control on the
 * gymnasts, the other lists the gymnasts to complete or correct. A rule row is saved when the
 * cursor leaves its row, before the control runs and before the window closes, so the control
 * works from the stored rules. The control can open the second window twice, first for missing
 * data and then for the gymnasts it marked. In both windows lists kept beside the grid share its
 * row index, and m_carregant silences the cell handlers while code fills cells.
 */
#include "registry/ui/cateauto.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/dates.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/editorsoberts.h"
#include "common/ui/tecles.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "registry/edats.h"
#include "registry/ui/form7.h"
#include "registry/ui/textos.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using common::units::twipsToPixels;

namespace {

// Reads the names offered by the category drop-downs. A store error is swallowed and the names
// read so far are returned, so the window still opens with a shorter or empty list.
QStringList categoriesLlistades(store::Database &db)
{
    QStringList c;
    try {
        store::Query q = db.query(
            QStringLiteral("select Categoria from Categoria where Grup=false and Rit=true and Categoria <> ? order by Categoria"),
            {st::TextCap});
        while (q.next())
            c << q.text(0);
    } catch (const store::StoreError &) {
    }
    return c;
}

// A cell edited with a drop-down of the categories.
class DelegatCategoria : public QStyledItemDelegate {
public:
    DelegatCategoria(const QStringList &categories, QObject *parent) : QStyledItemDelegate(parent), m_categories(categories) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *cb = new QComboBox(parent);
        // The empty first entry lets the user remove a category, and it is also the one shown for
        // a text that is not in the list.
        cb->addItem(QString());
        cb->addItems(m_categories);
        return cb;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *cb = static_cast<QComboBox *>(editor);
        // findText gives -1 for a text that is not listed; qMax turns that into 0, the empty
        // entry.
        cb->setCurrentIndex(qMax(0, cb->findText(index.data().toString())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // A changed text raises the grid's cellChanged, and that signal is how both windows learn
        // of an edit.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

private:
    // The names as they were when the delegate was made; a category added later does not appear
    // until the window is opened again.
    QStringList m_categories;
};

// A cell typed against a pattern: the ages of a rule (up to three digits, centred) or a date of
// birth (digits and "/").
class DelegatPatro : public QStyledItemDelegate {
public:
    DelegatPatro(const QString &patro, Qt::Alignment alineacio, QObject *parent)
        : QStyledItemDelegate(parent), m_patro(patro), m_alineacio(alineacio)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(m_patro), e));
        // With no alignment flags the line edit keeps its default alignment, as for the dates of
        // birth.
        if (m_alineacio)
            e->setAlignment(m_alineacio);
        return e;
    }

private:
    QString m_patro;
    Qt::Alignment m_alineacio;
};

// The validator matches the whole text, so an empty cell, "7" and "120" are accepted and a fourth
// digit is refused.
const QString PatroEdat = QStringLiteral("[0-9]{0,3}");
// Limits the characters, not the date: "12/5/2010" and "12052010" both pass, as does an empty
// cell. Whether the text is a real date is decided in celaCanviada.
const QString PatroData = QStringLiteral("([0-9]+/?){0,3}");

// Gives a cell the look of a fixed column. Only the editable flag is cleared, so the cell can
// still be selected and take the cursor.
void estilFila1(QTableWidgetItem *i)
{
    i->setBackground(QColor(192, 192, 192));
    i->setForeground(QColor(0, 0, 255));
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
}

// Only the first ten characters are read as an ISO date, so a time after the day does no harm:
// "2010-05-12 00:00:00" becomes "12/05/2010". A value that is not such a date is shown as it
// stands, and a null gives an empty text.
QString textData(const QVariant &v)
{
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

// Centres across the screen but leaves one third of the free height above: a window 420 high on a
// screen of 720 starts 100 from the top. Call it after resize, since it uses the window's current
// size.
void centrar(QWidget *w)
{
    const QRect pantalla = w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    w->move(pantalla.x() + (pantalla.width() - w->width()) / 2, pantalla.y() + (pantalla.height() - w->height()) / 3);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CateAuto

CateAuto::CateAuto(Form7 *navegador, QWidget *parent) : QDialog(parent), m_navegador(navegador)
{
    setObjectName(QStringLiteral("CateAuto"));
    setModal(true);
    setWindowTitle(msgRegistre(414).mid(1));
    auto *layout = new QVBoxLayout(this);
    SgAuto = new QTableWidget(this);
    SgAuto->setObjectName(QStringLiteral("SgAuto"));
    SgAuto->setColumnCount(4);
    SgAuto->setHorizontalHeaderLabels({msgRegistre(572) + QStringLiteral(" ..."), msgRegistre(376).toUpper() + QStringLiteral(" ..."),
                                       msgRegistre(377).toUpper() + QStringLiteral(" ..."), msgRegistre(573) + QStringLiteral(" ...")});
    SgAuto->setColumnWidth(ColCategoria1, twipsToPixels(2250));
    SgAuto->setColumnWidth(ColDe, twipsToPixels(750));
    SgAuto->setColumnWidth(ColA, twipsToPixels(750));
    SgAuto->setColumnWidth(ColCategoria2, twipsToPixels(2200));
    SgAuto->horizontalHeader()->setStretchLastSection(true);
    // Whole rows are selected because BtBorrar_Click works on the selected rows.
    SgAuto->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgAuto->setEditTriggers(QAbstractItemView::AllEditTriggers);
    layout->addWidget(SgAuto, 1);

    auto *opcions = new QHBoxLayout;
    OpCate[0] = new QRadioButton(msgRegistre(332) + QLatin1Char(' ') + msgRegistre(115), this);
    OpCate[1] = new QRadioButton(msgRegistre(333) + QLatin1Char(' ') + msgRegistre(115), this);
    // Ticked before the signal is connected; Categ already holds "Categoria" from its initial
    // value, so the two agree.
    OpCate[0]->setChecked(true);
    opcions->addWidget(OpCate[0]);
    opcions->addWidget(OpCate[1]);
    opcions->addStretch(1);
    layout->addLayout(opcions);
    // One connection serves both buttons: they share a parent and exclude each other, so choosing
    // the second unticks the first and arrives here with on false.
    connect(OpCate[0], &QRadioButton::toggled, this, [this](bool on) {
        Categ = on ? QStringLiteral("Categoria") : QStringLiteral("Categoria2");
    });
    auto *botons = new QHBoxLayout;
    BtBorrar = new QPushButton(msgRegistre(95), this);
    BtControl = new QPushButton(QStringLiteral("&") + msgRegistre(103), this);
    BtSortir = new QPushButton(msgRegistre(94), this);
    // Without this, Enter typed in the grid could press one of the buttons of the dialog.
    for (QPushButton *b : {BtBorrar, BtControl, BtSortir})
        b->setAutoDefault(false);
    // Control takes a key that the window's other controls leave free.
    QSet<QChar> preses = common::teclesFinestra(this, {BtControl});
    BtControl->setText(common::ambTeclaLliure(BtControl->text(), preses));
    botons->addWidget(BtBorrar);
    botons->addStretch(1);
    botons->addWidget(BtControl);
    botons->addWidget(BtSortir);
    layout->addLayout(botons);
    connect(BtBorrar, &QPushButton::clicked, this, [this] { BtBorrar_Click(); });
    connect(BtControl, &QPushButton::clicked, this, [this] { BtControl_Click(); });
    connect(BtSortir, &QPushButton::clicked, this, [this] { close(); });

    // If opening fails, m_db stays null and the window shows an empty grid; the other methods test
    // m_db before using it. If only the synchronising fails, the file is already open and the
    // window works with the rules it holds.
    try {
        m_db = std::make_unique<store::Database>(store::Database::open(
            common::Paths::programFile(QStringLiteral("General.mdb")), QStringLiteral(";pwd=") + st::Contrasenya));
        sincronitzarRegles(*m_db, st::TextCap);
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
    SgAuto->setItemDelegateForColumn(ColDe, new DelegatPatro(PatroEdat, Qt::AlignCenter, SgAuto));
    SgAuto->setItemDelegateForColumn(ColA, new DelegatPatro(PatroEdat, Qt::AlignCenter, SgAuto));
    SgAuto->setItemDelegateForColumn(ColCategoria2,
                                     new DelegatCategoria(m_db ? categoriesLlistades(*m_db) : QStringList(), SgAuto));
    // Marks the row as changed by the user. Filling in the "to" age enters this handler again for
    // that column, which only marks the same row once more. Typing 8 as "from" beside an empty
    // "to" gives 8 to 8.
    connect(SgAuto, &QTableWidget::cellChanged, this, [this](int fila, int col) {
        if (m_carregant || fila >= m_brutes.size())
            return;
        m_brutes[fila] = true;
        // The "to" age follows the "from" age while it is empty.
        if (col == ColDe && !SgAuto->item(fila, ColDe)->text().isEmpty() && SgAuto->item(fila, ColA)->text().isEmpty())
            SgAuto->item(fila, ColA)->setText(SgAuto->item(fila, ColDe)->text());
    });
    // Moving between cells of one row saves nothing; changing row saves the one left. When the
    // user chooses to go on completing it, the cursor is sent back. Both moves wait for a zero
    // timer because the grid is still in the middle of changing its current cell here.
    connect(SgAuto, &QTableWidget::currentCellChanged, this, [this](int fila, int col, int anterior, int) {
        if (m_carregant)
            return;
        if (anterior >= 0 && anterior != fila && !desarFila(anterior)) {
            QTimer::singleShot(0, this, [this, anterior] { SgAuto->setCurrentCell(anterior, ColDe); });
            return;
        }
        // The category itself is not edited: the cursor goes to the ages.
        if (col == ColCategoria1)
            QTimer::singleShot(0, this, [this, fila] { SgAuto->setCurrentCell(fila, ColDe); });
    });
    carregar();
    resize(twipsToPixels(6800), twipsToPixels(5500));
    centrar(this);
}

CateAuto::~CateAuto()
{
    // The body of the destructor runs before the members and child widgets are destroyed, so the
    // grid, the lists and the database still exist during this call.
    common::tancarEditorsOberts(this, true);
}

// Rebuilds the grid and its three lists together, so that index f means the same rule in m_regles,
// m_brutes and m_carregades. Edits not yet saved are dropped. The cursor goes to rule anarA, or to
// the first row when none is given.
void CateAuto::carregar(qint64 anarA)
{
    // Must stay set until the cursor is placed: otherwise filling cells would mark rows as
    // changed, and moving the cursor would try to save them.
    m_carregant = true;
    m_regles.clear();
    m_brutes.clear();
    m_carregades.clear();
    SgAuto->setRowCount(0);
    if (m_db) {
        try {
            store::Query q = m_db->query(QStringLiteral(
                "select rowid, Categoria1, de, a, Categoria2 from CategoriaAuto where Rit=true order by Categoria1"));
            while (q.next()) {
                const int f = SgAuto->rowCount();
                SgAuto->insertRow(f);
                auto *c1 = new QTableWidgetItem(q.text(1));
                estilFila1(c1);
                SgAuto->setItem(f, ColCategoria1, c1);
                // The query's columns are one ahead of the grid's because the row id comes first:
                // query column 2 goes to grid column 1. A null age is left blank, so it is not
                // mistaken for 0.
                for (int c : {2, 3}) {
                    auto *i = new QTableWidgetItem(q.value(c).isNull() ? QString() : QString::number(q.value(c).toInt()));
                    i->setTextAlignment(Qt::AlignCenter);
                    SgAuto->setItem(f, c - 1, i);
                }
                SgAuto->setItem(f, ColCategoria2, new QTableWidgetItem(q.text(4)));
                m_regles << q.value(0).toLongLong();
                m_brutes << false;
                // Order: from, to, target. The value of grid column c is therefore at c - 1, and
                // desarFila relies on that.
                m_carregades << QVariantList{q.value(2), q.value(3), q.text(4)};
            }
        } catch (const store::StoreError &) {
        }
    }
    // A rule that is no longer listed gives -1, which qMax below turns into the first row.
    const int fila = anarA >= 0 ? int(m_regles.indexOf(anarA)) : 0;
    if (SgAuto->rowCount() > 0)
        SgAuto->setCurrentCell(qMax(0, fila), ColDe);
    m_carregant = false;
}

// Checks and stores one rule row. False means only that the user chose to go on completing an
// invalid row, and callers must then stay on it. Nothing to save, a refused save and a store error
// all give true, so the cursor can move and the window can close.
bool CateAuto::desarFila(int fila)
{
    // m_netejant keeps a changed row from being written while BtBorrar_Click is cleaning rules and
    // reading the grid again.
    if (fila < 0 || fila >= m_brutes.size() || !m_brutes[fila] || !m_db || m_netejant)
        return true;
    auto text = [this, fila](int c) { return SgAuto->item(fila, c) ? SgAuto->item(fila, c)->text() : QString(); };
    QString de = text(ColDe), a = text(ColA), desti = text(ColCategoria2);
    if (!reglaValida(de, a, desti)) {
        const auto r = common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(574), msgRegistre(580) + common::finalPregunta(),
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (r == QMessageBox::Yes) {
            SgAuto->setFocus();
            return false;
        }
        // Answering No gives up the invalid values: the three fields are emptied here and in the
        // grid, and the save below goes on with them empty.
        de.clear();
        a.clear();
        desti.clear();
        // The handler must not see these cells being emptied, as they are not typed by the user.
        m_carregant = true;
        for (int c : {ColDe, ColA, ColCategoria2})
            SgAuto->item(fila, c)->setText(QString());
        m_carregant = false;
    }
    // Only the fields typed here since the load, on the rule shown.
    const QVariantList ara{de.isEmpty() ? QVariant() : QVariant(de.toInt()), a.isEmpty() ? QVariant() : QVariant(a.toInt()), desti};
    const qint64 id = m_regles[fila];
    try {
        // Receives the rule as stored, in the same order as m_carregades: from, to, target.
        QVariantList desada;
        switch (desarRegla(*m_db, id, m_carregades[fila], ara, &desada)) {
        case DesatRegla::Desada:
        case DesatRegla::SenseCanvis:
            // The row shows the rule as the file now holds it (another computer's fields too).
            m_brutes[fila] = false;
            // The stored values become the base for the next comparison; keeping the old ones
            // would make a later save count these fields as changed again.
            m_carregades[fila] = desada;
            m_carregant = true;
            for (int c : {ColDe, ColA})
                SgAuto->item(fila, c)->setText(desada.at(c - 1).isNull() || desada.at(c - 1).toString().isEmpty()
                                                   ? QString()
                                                   : QString::number(desada.at(c - 1).toInt()));
            SgAuto->item(fila, ColCategoria2)->setText(desada.at(2).toString());
            m_carregant = false;
            break;
        // The rule could not be saved on its record, so after the warning the whole grid is read
        // again instead of mending this row.
        case DesatRegla::SenseRegistre:
            common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(574), msgRegistre(1330));
            mostrarDeNou(id);
            break;
        case DesatRegla::Incompleta:
            common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(574), msgRegistre(1337));
            mostrarDeNou(id);
            break;
        }
    } catch (const store::StoreError &e) {
        // The row keeps its changed mark after a store error, so the next call for it tries the
        // save again.
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
    return true;
}

// The reload is put off because desarFila can be running inside one of the grid's own signals,
// where removing the rows would pull them from under the caller. The marks are cleared at once so
// that the refused row is not saved again in between.
void CateAuto::mostrarDeNou(qint64 anarA)
{
    m_brutes.fill(false);
    QTimer::singleShot(0, this, [this, anarA] { carregar(anarA); });
}

void CateAuto::BtBorrar_Click()
{
    if (!m_db)
        return;
    QList<int> files;
    for (const QModelIndex &i : SgAuto->selectionModel()->selectedRows())
        files << i.row();
    // With no row selected, the row of the cursor is taken.
    if (files.isEmpty() && SgAuto->currentRow() >= 0)
        files << SgAuto->currentRow();
    if (files.isEmpty())
        return;
    // The selection comes in no promised order; sorting makes the last id that of the lowest
    // chosen row, where the cursor is put afterwards.
    std::sort(files.begin(), files.end());
    const QString text = files.size() == 1
                             ? msgRegistre(97) + QLatin1Char(' ') + SgAuto->item(files.first(), ColCategoria1)->text().toUpper() + common::finalPregunta()
                             : msgRegistre(98) + QLatin1Char(' ') + QString::number(files.size()) + QLatin1Char(' ')
                                   + msgRegistre(99).toLower() + common::finalPregunta();
    // No is the default button, so a hasty Enter cleans nothing.
    if (common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(96), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The row ids are taken now because carregar rebuilds m_regles.
    QList<qint64> ids;
    for (int f : files)
        ids << m_regles[f];
    m_netejant = true;
    try {
        if (!netejarRegles(*m_db, ids, st::TextCap))
            common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(96), msgRegistre(1330));
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(96), common::causaError(e));
    }
    // Read again even when the cleaning failed, so the grid shows what the file holds.
    carregar(ids.last());
    m_netejant = false;
}

// Saves the current row, offers to complete missing data, runs the control and then deals with the
// gymnasts it marked. It stops at the start if the user is still completing the current rule.
void CateAuto::BtControl_Click()
{
    if (!m_db || !desarFila(SgAuto->currentRow()))
        return;
    try {
        // Missing data comes first, so that what the user fills in now counts in the control
        // below. Answering No does not cancel: the control runs all the same.
        const int sense = comptarSenseDades(*m_db, Categ);
        if (sense > 0) {
            const QString text = msgRegistre(104) + QLatin1Char(' ') + QString::number(sense) + QLatin1Char(' ') + msgRegistre(575)
                                 + common::finalPregunta();
            if (common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(574), text, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Yes)
                == QMessageBox::Yes) {
                CateControl c(Categ, this);
                c.exec();
            }
        }
        // Ages are controlled against today's date. With nobody marked a summary is enough;
        // otherwise the user is asked whether to see the marked gymnasts.
        const ResultatControl r = controlCategories(*m_db, Categ, QDate::currentDate());
        if (r.marcats == 0) {
            common::Dialogs::message(this, QMessageBox::Information, msgRegistre(574), textResumControl(r, st::Idioma));
        } else if (common::Dialogs::message(this, QMessageBox::Information, msgRegistre(574), textPreguntaMarcats(r, st::Idioma),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
                   == QMessageBox::Yes) {
            // The window finds the marks in the file and removes them as it loads; when the user
            // declines to open it, they are removed in the branch below.
            CateControl c(Categ, this);
            c.exec();
        } else {
            treureMarques(*m_db);
        }
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(574), common::causaError(e));
    }
    // Runs after an error too, since gymnasts may have been changed before it. The pointer becomes
    // null if the browser window is destroyed.
    if (m_navegador)
        m_navegador->refrescarIAnarA(true, m_navegador->rowidActual());
}

// Closing by the button, Escape or the title bar comes through here. Open editors are handled
// before the row is read, and returning without QDialog::done keeps the window open on an
// incomplete rule.
void CateAuto::done(int r)
{
    common::tancarEditorsOberts(this);
    if (!desarFila(SgAuto->currentRow()))
        return;
    QDialog::done(r);
}

// ---------------------------------------------------------------------------------------------
// CateControl

CateControl::CateControl(const QString &categ, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CateControl"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    SgAuto = new QTableWidget(this);
    SgAuto->setObjectName(QStringLiteral("SgAuto"));
    SgAuto->setColumnCount(5);
    SgAuto->setHorizontalHeaderLabels({msgRegistre(143), msgRegistre(117), msgRegistre(332) + QLatin1Char(' ') + msgRegistre(93),
                                       msgRegistre(333) + QLatin1Char(' ') + msgRegistre(93), msgRegistre(234)});
    const int amplades[] = {2000, 1665, 1665, 1665, 1465};
    // Each column at least as wide as its caption in the user's language, in bold as the caption of
    // the column being edited shows.
    QHeaderView *capcalera = SgAuto->horizontalHeader();
    const int marge = 2 * capcalera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, capcalera);
    QFont negreta = capcalera->font();
    negreta.setBold(true);
    const QFontMetrics mesura(negreta);
    for (int c = 0; c < 5; ++c) {
        const int text = mesura.horizontalAdvance(SgAuto->horizontalHeaderItem(c)->text()) + marge;
        SgAuto->setColumnWidth(c, std::max(twipsToPixels(amplades[c]), text));
    }
    SgAuto->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(SgAuto, 1);
    BtSortir = new QPushButton(msgRegistre(94), this);
    auto *botons = new QHBoxLayout;
    botons->addStretch(1);
    botons->addWidget(BtSortir);
    layout->addLayout(botons);
    connect(BtSortir, &QPushButton::clicked, this, [this] { close(); });

    // Only the category column under control is shown; any name other than "Categoria2" counts as
    // the first category.
    const bool segona = categ.compare(QLatin1String("Categoria2"), Qt::CaseInsensitive) == 0;
    SgAuto->setColumnHidden(ColCategoria, segona);
    SgAuto->setColumnHidden(ColCategoria2, !segona);
    m_carregant = true;
    try {
        m_db = std::make_unique<store::Database>(store::Database::open(
            common::Paths::programFile(QStringLiteral("General.mdb")), QStringLiteral(";pwd=") + st::Contrasenya));
        const QStringList cats = categoriesLlistades(*m_db);
        SgAuto->setItemDelegateForColumn(ColCategoria, new DelegatCategoria(cats, SgAuto));
        SgAuto->setItemDelegateForColumn(ColCategoria2, new DelegatCategoria(cats, SgAuto));
        SgAuto->setItemDelegateForColumn(ColDataneix, new DelegatPatro(PatroData, {}, SgAuto));
        // The data decides the mode: a single gymnast whose name starts with "%" makes this a list
        // of corrections. Otherwise it lists incomplete records.
        m_correccio = m_db->scalar(QStringLiteral("select count(*) from Gimnasta where Rit=true and substr(Gimnasta,1,1)='%'"))
                          .toLongLong()
                      > 0;
        QString sql;
        if (m_correccio) {
            // The marked gymnasts, which lose their mark at once.
            QList<qint64> marcats;
            // The ids must be collected before the marks go, because afterwards this query would
            // find nobody.
            store::Query q = m_db->query(QStringLiteral("select rowid from Gimnasta where Rit=true and substr(Gimnasta,1,1)='%' order by rowid"));
            while (q.next())
                marcats << q.value(0).toLongLong();
            treureMarques(*m_db);
            m_files = marcats;
            setWindowTitle(msgRegistre(582));
        } else {
            setWindowTitle(msgRegistre(581));
            const QString c = segona ? QStringLiteral("Categoria2") : QStringLiteral("Categoria");
            // Takes those with a null in the category under control or in the date of birth,
            // sorted by name.
            store::Query q = m_db->query(
                QStringLiteral("select rowid from Gimnasta where (%1 is null or Dataneix is null) and Rit=true order by Gimnasta").arg(c));
            while (q.next())
                m_files << q.value(0).toLongLong();
        }
        // A row of the grid is the gymnast at the same place in m_files: one deleted since the list
        // was read is left out of both.
        const QList<qint64> llegits = std::exchange(m_files, {});
        for (qint64 id : llegits) {
            store::Query q = m_db->query(
                QStringLiteral("select Gimnasta, Club, Categoria, Categoria2, Dataneix from Gimnasta where rowid = ?"), {id});
            if (!q.next())
                continue;
            m_files << id;
            const int f = SgAuto->rowCount();
            SgAuto->insertRow(f);
            m_desats << QStringList();
            for (int c = 0; c < 5; ++c) {
                auto *i = new QTableWidgetItem(c == ColDataneix ? textData(q.value(c)) : q.text(c));
                if (c <= ColClub)
                    estilFila1(i);
                SgAuto->setItem(f, c, i);
                // The text is kept as shown, so a date is held here as dd/MM/yyyy and can be put
                // straight back in the cell after a refused edit.
                m_desats.last() << i->text();
            }
        }
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
    m_carregant = false;
    connect(SgAuto, &QTableWidget::cellChanged, this, [this](int f, int c) { celaCanviada(f, c); });
    connect(SgAuto, &QTableWidget::currentCellChanged, this, [this, segona](int f, int c) {
        // Name and club are fixed, so the cursor passes to the visible category column, once the
        // grid has finished the current move.
        if (f >= 0 && c <= ColClub)
            QTimer::singleShot(0, this, [this, f, segona] { SgAuto->setCurrentCell(f, segona ? ColCategoria2 : ColCategoria); });
    });
    if (SgAuto->rowCount() > 0)
        SgAuto->setCurrentCell(0, segona ? ColCategoria2 : ColCategoria);
    resize(twipsToPixels(9000), twipsToPixels(5000));
    centrar(this);
}

CateControl::~CateControl()
{
    common::tancarEditorsOberts(this, true);
}

// Stores a cell as soon as it changes; there is no later save. If the write fails or finds no
// record, the cell returns to its text in m_desats, which changes only after a successful write.
void CateControl::celaCanviada(int fila, int columna)
{
    if (m_carregant || !m_db || fila >= m_files.size())
        return;
    const QString text = SgAuto->item(fila, columna)->text();
    // The one field typed, on the gymnast's record (its key is never given again).
    int escrites = -1;
    // What the cell must show once stored: the typed text for a category, the date written in full
    // for a date of birth.
    QString mostrat = text;
    try {
        if (columna == ColCategoria || columna == ColCategoria2) {
            // The column name is one of two fixed words and the value is bound. An empty choice is
            // stored as null, which is what the list of incomplete gymnasts looks for.
            escrites = m_db->execute(QStringLiteral("update Gimnasta set %1 = ? where rowid = ?")
                                         .arg(columna == ColCategoria ? QStringLiteral("Categoria") : QStringLiteral("Categoria2")),
                                     {text.isEmpty() ? QVariant() : QVariant(text), m_files[fila]});
        } else if (columna == ColDataneix) {
            // A date the date boxes read, stored as a day; an empty cell is no date; anything else
            // is refused with a word and the cell shows the stored date again.
            bool llegida = false;
            const QDate d = common::dataTeclejada(text, &llegida);
            if (!llegida) {
                common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(236),
                                         msgRegistre(237) + QStringLiteral(": ") + text.trimmed());
                mostrarCela(fila, columna, m_desats[fila].value(columna));
                return;
            }
            // A text read as 5 March 2010 is shown as 05/03/2010 and stored as 2010-03-05; an
            // empty cell stores a null.
            mostrat = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
            escrites = m_db->execute(QStringLiteral("update Gimnasta set Dataneix = ? where rowid = ?"),
                                     {d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(), m_files[fila]});
        }
        // No row updated means the gymnast's record is no longer there. The initial -1 stands for
        // no write tried, and passes both this test and the one below.
        if (escrites == 0) {
            common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(440), msgRegistre(1330));
            mostrarCela(fila, columna, m_desats[fila].value(columna));
            return;
        }
    } catch (const store::StoreError &e) {
        // Nothing stored: said with its cause, and the cell shows what the file holds.
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
        mostrarCela(fila, columna, m_desats[fila].value(columna));
        return;
    }
    if (escrites > 0) {
        m_desats[fila][columna] = mostrat;
        if (mostrat != text)
            mostrarCela(fila, columna, mostrat);
    }
}

// Puts a text in a cell without storing it: the flag stops celaCanviada from taking it for an
// edit. It ends with the flag down, so it is not meant for use during loading.
void CateControl::mostrarCela(int fila, int columna, const QString &text)
{
    m_carregant = true;
    SgAuto->item(fila, columna)->setText(text);
    m_carregant = false;
}

void mostrarCateAuto(Form7 &navegador)
{
    // The browser is both the parent and the window refreshed after a control; exec returns only
    // when the dialog is closed.
    CateAuto c(&navegador, &navegador);
    c.exec();
}

}  // namespace registry::ui
