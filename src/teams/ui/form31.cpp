#include "teams/ui/form31.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/editorsoberts.h"
#include "common/ui/dialogs.h"
#include "common/ui/current.h"
#include "common/state.h"
#include "common/ui/situar.h"
#include "ranking/ui/procediments.h"

namespace teams {

namespace st = common::state;

namespace {

// A write to the competition that failed.
constexpr int MissatgeNoDesat = 1114;

QString m(int code)
{
    return common::MissatgeOr(code, QString());
}

QString senseAmpersand(QString t)
{
    return t.remove(QLatin1Char('&'));
}

const QChar Accent(0x00B4);

}  // namespace

// The club column: a drop-down of the competition's clubs; choosing one moves on to the value.
class ClubDelegate : public QStyledItemDelegate {
public:
    explicit ClubDelegate(Form31 *f) : QStyledItemDelegate(f), m_f(f) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *c = new QComboBox(parent);
        c->setObjectName(QStringLiteral("SdClub"));
        c->addItems(m_f->m_clubs);
        c->setProperty("columna", int(Form31::ColClub));
        c->installEventFilter(m_f);
        const int row = index.row();
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c, row](int) {
            auto *self = const_cast<ClubDelegate *>(this);
            emit self->commitData(c);
            emit self->closeEditor(c, QAbstractItemDelegate::NoHint);
            QTimer::singleShot(0, m_f, [f = m_f, row] { f->moure(row, Form31::ColValor); });
        });
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *c = static_cast<QComboBox *>(editor);
        c->setCurrentIndex(int(c->findText(index.data().toString())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *c = static_cast<QComboBox *>(editor);
        if (c->currentIndex() >= 0)
            model->setData(index, c->currentText());
    }

private:
    Form31 *m_f;
};

// The value and description columns: plain text boxes whose keys the window judges.
class ValorDelegate : public QStyledItemDelegate {
public:
    ValorDelegate(Form31 *f, int columna) : QStyledItemDelegate(f), m_f(f), m_columna(columna) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setObjectName(m_columna == Form31::ColValor ? QStringLiteral("TxValor") : QStringLiteral("TxDescripcio"));
        e->setProperty("columna", m_columna);
        e->installEventFilter(m_f);
        return e;
    }

private:
    Form31 *m_f;
    int m_columna;
};

Form31::Form31(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form31"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    TbPen = new QToolBar(this);
    TbPen->setObjectName(QStringLiteral("TbPen"));
    BtNova = TbPen->addAction(style()->standardIcon(QStyle::SP_FileIcon), QString(), this, &Form31::novaPenalitzacio);
    BtEsborrar = TbPen->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QString(), this,
                                  &Form31::esborrarPenalitzacio);
    TbPen->addSeparator();
    BtSortir = TbPen->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this, &Form31::sortir);
    layout->addWidget(TbPen);

    SgPen = new QTableWidget(0, 4, this);
    SgPen->setObjectName(QStringLiteral("SgPen"));
    SgPen->setItemDelegateForColumn(ColClub, new ClubDelegate(this));
    SgPen->setItemDelegateForColumn(ColValor, new ValorDelegate(this, ColValor));
    SgPen->setItemDelegateForColumn(ColDescripcio, new ValorDelegate(this, ColDescripcio));
    SgPen->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    SgPen->verticalHeader()->setVisible(false);
    SgPen->horizontalHeader()->setSectionResizeMode(ColNum, QHeaderView::ResizeToContents);
    SgPen->horizontalHeader()->setSectionResizeMode(ColClub, QHeaderView::Interactive);
    SgPen->horizontalHeader()->setSectionResizeMode(ColValor, QHeaderView::ResizeToContents);
    SgPen->horizontalHeader()->setSectionResizeMode(ColDescripcio, QHeaderView::Stretch);
    SgPen->setColumnWidth(ColClub, 200);
    SgPen->installEventFilter(this);
    layout->addWidget(SgPen);
    connect(SgPen, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        if (!m_omplint)
            cellaCanviada(it->row(), it->column());
    });
    connect(SgPen, &QTableWidget::currentCellChanged, this, [this](int row, int column, int oldRow, int) {
        if (m_omplint)
            return;
        if (oldRow >= 0 && oldRow != row)
            filaAbandonada(oldRow);
        // The number is never edited: the cursor goes on to the club.
        if (row >= 0 && column == ColNum)
            QTimer::singleShot(0, this, [this, row] { moure(row, ColClub); });
    });

    Strings();
    resize(680, 360);
    common::situarFinestra(this);

    try {
        m_db.emplace(ranking::obrirFitxerObert());
        m_comptador = comptarPenalitzacions(*m_db);
        m_clubs = clubsPenalitzables(*m_db);
    } catch (const store::StoreError &) {
        m_db.reset();
    }
    omplir();
}

Form31::~Form31()
{
    common::tancarEditorsOberts(this, true);
}

void Form31::Strings()
{
    setWindowTitle(senseAmpersand(m(197)));
    BtNova->setToolTip(m(279) + QLatin1Char(' ') + m(218));
    BtEsborrar->setToolTip(m(95) + QLatin1Char(' ') + m(218));
    BtSortir->setToolTip(m(198));
    SgPen->setHorizontalHeaderLabels({m(233), m(117), senseAmpersand(m(218)), m(307)});
}

void Form31::posarFila(int row, const Penalitzacio &p)
{
    auto *num = new QTableWidgetItem(p.numero);
    num->setFlags(num->flags() & ~Qt::ItemIsEditable);
    num->setForeground(QColor(0, 0, 128));
    num->setBackground(QColor(192, 192, 192));
    auto *club = new QTableWidgetItem(p.club);
    QFont negreta = SgPen->font();
    negreta.setBold(true);
    club->setFont(negreta);
    auto *valor = new QTableWidgetItem(p.valor);
    valor->setFont(negreta);
    valor->setForeground(QColor(128, 0, 0));
    SgPen->setItem(row, ColNum, num);
    SgPen->setItem(row, ColClub, club);
    SgPen->setItem(row, ColValor, valor);
    SgPen->setItem(row, ColDescripcio, new QTableWidgetItem(p.descripcio));
}

void Form31::afegirFilaBuida()
{
    const bool abans = m_omplint;
    m_omplint = true;
    const int row = SgPen->rowCount();
    SgPen->insertRow(row);
    posarFila(row, Penalitzacio());
    m_omplint = abans;
}

void Form31::omplir(int filaActual, int columna)
{
    m_omplint = true;
    m_files.clear();
    if (m_db) {
        try {
            m_files = llegirPenalitzacions(*m_db);
        } catch (const store::StoreError &) {
        }
    }
    SgPen->setRowCount(0);
    SgPen->setRowCount(int(m_files.size()));
    for (int i = 0; i < m_files.size(); ++i)
        posarFila(i, m_files.at(i));
    afegirFilaBuida();
    m_omplint = false;
    moure(qMin(filaActual, SgPen->rowCount() - 1), columna);
}

void Form31::moure(int row, int column)
{
    if (row < 0 || row >= SgPen->rowCount())
        return;
    SgPen->setCurrentCell(row, column);
    SgPen->setFocus();
}

bool Form31::filaNova(int row) const
{
    return row >= m_files.size();
}

void Form31::filaAbandonada(int row)
{
    // A new row without a club is not stored: what was typed into it is dropped.
    if (row < 0 || row >= SgPen->rowCount() || !filaNova(row))
        return;
    if (!SgPen->item(row, ColClub) || SgPen->item(row, ColClub)->text().isEmpty()) {
        m_omplint = true;
        posarFila(row, Penalitzacio());
        m_omplint = false;
    }
}

void Form31::cellaCanviada(int row, int column)
{
    SiHiHaCanviPen = 1;
    SiSHaEsborrat = 1;
    if (column == ColValor) {
        QTableWidgetItem *it = SgPen->item(row, ColValor);
        const ValorPenalitzacio v = normalitzarPenalitzacio(it->text());
        if (!v.valid)
            common::Dialogs::message(this, QMessageBox::Critical, m(236), m(237));
        m_omplint = true;
        it->setText(v.text);
        m_omplint = false;
    }
    desarFila(row);
}

bool Form31::desarFila(int row)
{
    if (!m_db || row < 0 || row >= SgPen->rowCount())
        return false;
    Penalitzacio p = filaNova(row) ? Penalitzacio() : m_files.at(row);
    auto text = [&](int c) { return SgPen->item(row, c) ? SgPen->item(row, c)->text() : QString(); };
    p.club = text(ColClub);
    p.valor = text(ColValor);
    p.descripcio = text(ColDescripcio);
    bool desada = false;
    bool esborrada = false;
    try {
        // A stored penalty has only the cells changed here written.
        if (filaNova(row)) {
            desada = desarPenalitzacio(*m_db, p, m_comptador);
        } else {
            esborrada = !desarCanvisPenalitzacio(*m_db, m_files.at(row), p);
            desada = !esborrada;
        }
    } catch (const store::StoreError &e) {
        // Said with its cause; a stored penalty shows again what the file keeps, a new one keeps
        // what was typed so that leaving the row tries it again.
        noDesat(e);
        if (!filaNova(row)) {
            m_omplint = true;
            posarFila(row, m_files.at(row));
            m_omplint = false;
        }
        return false;
    }
    if (esborrada) {
        common::Dialogs::message(this, QMessageBox::Warning, m(236), m(1330));
        QTimer::singleShot(0, this, [this] { omplir(0, ColClub); });
        return false;
    }
    if (!desada)
        return false;
    m_omplint = true;
    SgPen->item(row, ColNum)->setText(p.numero);
    m_omplint = false;
    if (filaNova(row)) {
        m_files.append(p);
        afegirFilaBuida();
    } else {
        m_files[row] = p;
    }
    return true;
}

void Form31::noDesat(const store::StoreError &e)
{
    common::Dialogs::message(this, QMessageBox::Critical, m(236), m(MissatgeNoDesat) + QLatin1Char(' ') + common::causaError(e));
}

void Form31::novaPenalitzacio()
{
    const int row = SgPen->currentRow();
    if (row >= 0 && SgPen->item(row, ColClub) && !SgPen->item(row, ColClub)->text().isEmpty()) {
        desarFila(row);
        moure(SgPen->rowCount() - 1, ColClub);
        return;
    }
    moure(row < 0 ? SgPen->rowCount() - 1 : row, ColClub);
}

void Form31::esborrarPenalitzacio()
{
    SiHiHaCanviPen = 1;
    SiSHaEsborrat = 1;
    st::ResultatsCanviats = 1;
    QList<int> files;
    for (const QModelIndex &i : SgPen->selectionModel()->selectedIndexes())
        if (!files.contains(i.row()))
            files << i.row();
    const int actual = SgPen->currentRow();
    if (actual >= 0 && filaNova(actual) && files.size() <= 1) {
        filaAbandonada(actual);
        return;
    }
    if (files.isEmpty() && actual >= 0)
        files << actual;
    QList<qint64> ids;
    QString club;
    for (int r : std::as_const(files))
        if (!filaNova(r)) {
            ids << m_files.at(r).id;
            club = m_files.at(r).club;
        }
    if (ids.isEmpty() || !m_db)
        return;
    const QString text = ids.size() == 1
        ? m(252) + QLatin1Char(' ') + m(309) + QLatin1Char(' ') + club.toUpper() + common::finalPregunta()
        : m(252) + QLatin1Char(' ') + QString::number(ids.size()) + QLatin1Char(' ') + m(308).toLower() + common::finalPregunta();
    if (common::Dialogs::message(this, QMessageBox::Warning, m(96), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        != QMessageBox::Yes) {
        SgPen->clearSelection();
        moure(qMax(actual, 0), ColClub);
        return;
    }
    try {
        m_comptador = esborrarPenalitzacions(*m_db, ids);
    } catch (const store::StoreError &e) {
        noDesat(e);
    }
    omplir(0, ColClub);
}

void Form31::sortir()
{
    close();
}

void Form31::GravarPenalEquip()
{
    if (!m_db)
        return;
    try {
        if (gravarPenalEquip(*m_db, SiHiHaCanviPen, SiSHaEsborrat))
            st::ResultatsCanviats = 1;
    } catch (const store::StoreError &e) {
        // The members' copies of their club's penalty keep their old values: said with the cause
        // (the team pass takes each club's penalty from its own rows all the same).
        noDesat(e);
    }
}

void Form31::descarregar()
{
    if (m_tancat)
        return;
    m_tancat = true;
    // A value still being typed is taken first.
    SgPen->setCurrentCell(-1, -1);
    GravarPenalEquip();
}

void Form31::closeEvent(QCloseEvent *event)
{
    descarregar();
    QDialog::closeEvent(event);
}

void Form31::done(int r)
{
    common::tancarEditorsOberts(this);
    descarregar();
    QDialog::done(r);
}

bool Form31::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (ctrl && (k->key() == Qt::Key_A || k->key() == Qt::Key_E || k->key() == Qt::Key_S)) {
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (k->key() == Qt::Key_A)
            novaPenalitzacio();
        else if (k->key() == Qt::Key_E)
            esborrarPenalitzacio();
        else
            sortir();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const QVariant columnaEditor = watched->property("columna");
    const int columna = columnaEditor.isValid() ? columnaEditor.toInt() : SgPen->currentColumn();
    auto *edit = qobject_cast<QLineEdit *>(watched);
    const QString text = k->text();
    const QChar ch = text.isEmpty() ? QChar() : text.at(0);
    if (columna == ColClub && watched == SgPen && !text.isEmpty() && ch.isPrint())
        return true;  // the club is only chosen from the drop-down
    if (!edit)
        return QDialog::eventFilter(watched, event);
    const int row = SgPen->currentRow();
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (ch == QLatin1Char('\'')) {
        if (columna == ColDescripcio)
            edit->insert(QString(Accent));
        else
            QApplication::beep();
        return true;
    }
    if (columna == ColValor) {
        bool separador = edit->property("separador").toBool();
        const JudiciTecla j = jutjarTecla(edit->text(), separador, ch, k->key() == Qt::Key_Backspace,
                                          k->key() == Qt::Key_Escape, enter);
        edit->setProperty("separador", separador);
        switch (j.judici) {
        case TeclaPenalitzacio::Seguent:
            moure(row, ColDescripcio);
            return true;
        case TeclaPenalitzacio::Refusada:
            // Keys that type nothing (arrows, Tab, Delete) move or edit as usual.
            if (text.isEmpty() || !ch.isPrint())
                return false;
            QApplication::beep();
            return true;
        case TeclaPenalitzacio::Acceptada:
            if (j.caracter == QLatin1Char('.') && ch == QLatin1Char(',')) {
                edit->insert(QStringLiteral("."));
                return true;
            }
            return false;
        }
    }
    if (columna == ColDescripcio && enter) {
        // The row is stored and the cursor goes back to its first column.
        moure(row, ColNum);
        QTimer::singleShot(0, this, [this, row] { moure(row, ColClub); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool GravarPenalEquip(int siHiHaCanviPen, int siSHaEsborrat)
{
    try {
        store::Database db = ranking::obrirFitxerObert();
        if (gravarPenalEquip(db, siHiHaCanviPen, siSHaEsborrat))
            st::ResultatsCanviats = 1;
        return true;
    } catch (const store::StoreError &) {
        return false;
    }
}

}  // namespace teams
