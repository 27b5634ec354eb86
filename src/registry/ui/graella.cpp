/*
 * Gives the registry grid its look and its editing, in layers over LlistatModel. AspecteLlistat, a
 * proxy model, turns stored values into check boxes, flags, dates and colours and writes changes
 * back field by field; DelegatLlistat draws cell buttons and checks keys in the cell editor;
 * GraellaLlistat, the view, commits or drops an open edit. Typed text goes from the editor through
 * setModelData to setData and on to escriptor or escriure, after which the row is read again.
 * Proxy and delegate hold separate list types, and both must name the list shown, since column
 * behaviour is looked up by it.
 */
#include "registry/ui/graella.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "common/pictures.h"
#include "common/ui/current.h"
#include "registry/llistatmodel.h"
#include "registry/registre.h"
#include "registry/tecleig.h"
#include "registry/ui/columnes.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace {

// Gives the column's behaviour bits, or -1 when it is not shown. As -1 has all bits set, a caller
// must test for a negative value before testing a bit.
int comportamentDe(int tipus, int column)
{
    for (const Columna &c : columnesVisibles(tipus))
        if (c.posicio == column)
            return c.comportament;
    return -1;  // hidden
}

int longitudMaximaDe(int tipus, int column)
{
    for (const Columna &c : columnesVisibles(tipus))
        if (c.posicio == column)
            return c.longitudMaxima;
    return 0;
}

QDate dataDe(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Text counts as a date by its first 10 characters in ISO form: 2004-03-15 00:00:00 gives 15
    // March 2004, while 15/03/2004 gives an invalid date.
    const QString t = v.toString().trimmed();
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

// The picture of the cell buttons: open.bmp of the program folder, when it exists.
const QPixmap &pictureBoto()
{
    static QPixmap p;
    static bool llegit = false;
    if (!llegit) {
        llegit = true;
        const QImage imatge = common::Pictures::image(QStringLiteral("open.bmp"));
        if (!imatge.isNull())
            p = QPixmap::fromImage(imatge);
    }
    return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// AspecteLlistat

AspecteLlistat::AspecteLlistat(QObject *parent) : QIdentityProxyModel(parent) {}

void AspecteLlistat::setLlistat(LlistatModel *model)
{
    m_llistat = model;
    setSourceModel(model);
}

void AspecteLlistat::setTipus(int tipus)
{
    m_tipus = tipus;
}

void AspecteLlistat::setCaption(int column, const QString &caption)
{
    m_captions.insert(column, caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int AspecteLlistat::comportament(int column) const
{
    return comportamentDe(m_tipus, column);
}

// Accepts a mark as number or text: -1, 1, "true" and " -1 " are marked; null, 0, an empty text
// and words other than true are not.
bool AspecteLlistat::marcat(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("true") || (t.toInt() != 0);
    }
    return v.toLongLong() != 0;
}

QVariant AspecteLlistat::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_llistat)
        return QVariant();
    const int col = index.column();
    const int comp = comportament(col);
    // Display and edit give nothing here, or the stored -1 would appear beside the box.
    if (comp >= 0 && (comp & CasellaMarca)) {
        if (role == Qt::CheckStateRole)
            return marcat(m_llistat->valor(index.row(), col)) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QVariant();
    }
    if (comp >= 0 && (comp & Bandera)) {
        if (role == Qt::DecorationRole && m_banderes) {
            // The flag is looked up by the upper case abbreviation in column 3, whichever column
            // shows it, so the keys of m_banderes must be upper case.
            const QString abre = m_llistat->valor(index.row(), 3).toString().toUpper();
            auto it = m_banderes->constFind(abre);
            if (it != m_banderes->constEnd() && !abre.isEmpty())
                return it.value();
            return QVariant();
        }
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QVariant();
    }
    // Applies to display alone, so the editor receives the stored value; a value that is no date
    // is shown as it stands.
    if (comp >= 0 && (comp & Data) && role == Qt::DisplayRole) {
        const QVariant v = m_llistat->valor(index.row(), col);
        const QDate d = dataDe(v);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v;
    }
    if (role == Qt::TextAlignmentRole) {
        if (comp >= 0 && (comp & Centrat))
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The groups of categories: the mark and the name in bold on yellow.
    if ((role == Qt::BackgroundRole || role == Qt::FontRole) && m_tipus == Categories && col <= 1) {
        if (m_llistat->valor(index.row(), 2).toLongLong() != 0) {
            if (role == Qt::BackgroundRole)
                return QColor(255, 255, 0);
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QVariant v = m_llistat->valor(index.row(), col);
        if (v.typeId() == QMetaType::QByteArray)
            return QVariant();
        return v;
    }
    return QVariant();
}

// Writes one field straight to the database and then reads the row again, after a store error too,
// so the grid shows what is stored. A column without a field name is refused. No row written means
// the record is gone, which is told by registrePerdut rather than as an error.
bool AspecteLlistat::escriure(int row, int column, const QVariant &value)
{
    if (!m_llistat || !m_llistat->obert())
        return false;
    const QString camp = m_llistat->camps().value(column);
    if (camp.isEmpty())
        return false;
    int escrites = 0;
    try {
        escrites = escriureCamp(m_llistat->database(), m_tipus, m_llistat->rowid(row), camp, value);
    } catch (const store::StoreError &e) {
        m_llistat->rellegirFila(row);
        emit errorEscriptura(e.number(), common::causaError(e));
        return false;
    }
    m_llistat->rellegirFila(row);
    if (escrites == 0) {
        emit registrePerdut();
        return false;
    }
    return true;
}

bool AspecteLlistat::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !esEditatALaGraella(m_tipus))
        return false;
    const int col = index.column();
    const int comp = comportament(col);
    if (comp < 0)
        return false;
    if (role == Qt::CheckStateRole && (comp & CasellaMarca)) {
        // A group of categories, or a category without a name, never carries the mark.
        if (m_tipus == Categories
            && (m_llistat->valor(index.row(), 1).toString().isEmpty() || m_llistat->valor(index.row(), 2).toLongLong() == -1))
            return false;
        const bool marcar = value.toInt() == Qt::Checked;
        return escriure(index.row(), col, marcar ? -1 : 0);
    }
    if (role != Qt::EditRole || (comp & (CasellaMarca | Bandera)))
        return false;
    QString text = textTeclejat(value.toString());
    if (m_tipus == Categories && esColumnaNotaD(col))
        text = notaDDespresCanvi(text);
    const QVariant anterior = m_llistat->valor(index.row(), col);
    // An unchanged text is reported as done without a write. A null field reads as an empty text,
    // so leaving an empty cell empty writes nothing.
    if (anterior.toString() == text && !(anterior.isNull() && !text.isEmpty()))
        return true;
    // Clearing a cell stores null, not an empty text.
    const QVariant valor = text.isEmpty() ? QVariant() : QVariant(text);
    // When escriptor is set it takes the place of escriure for typed text, though not for marks;
    // its result is returned once the row has been read again.
    if (escriptor) {
        const bool fet = escriptor(index.row(), m_llistat->camps().value(col), valor);
        m_llistat->rellegirFila(index.row());
        return fet;
    }
    return escriure(index.row(), col, valor);
}

Qt::ItemFlags AspecteLlistat::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!esEditatALaGraella(m_tipus))
        return f;
    const int comp = comportament(index.column());
    if (comp < 0)
        return f;
    // Marks are ticked through CheckStateRole and get no text editor; flags can be neither ticked
    // nor typed.
    if (comp & CasellaMarca)
        return f | Qt::ItemIsUserCheckable;
    if (comp & Bandera)
        return f;
    return f | Qt::ItemIsEditable;
}

QVariant AspecteLlistat::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_captions.value(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return QIdentityProxyModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------------------------------------
// DelegatLlistat

DelegatLlistat::DelegatLlistat(QObject *parent) : QStyledItemDelegate(parent) {}

bool DelegatLlistat::teBoto(const QModelIndex &index) const
{
    if (!m_botons || !index.isValid())
        return false;
    const int comp = comportamentDe(m_tipus, index.column());
    return comp >= 0 && (comp & BotoCella);
}

// Shared by paint and editorEvent, so the area that takes clicks is the one drawn. The button is
// as wide as the cell's height plus 2, but at most half the cell: 100 by 16 pixels gives 18 at the
// right edge, 20 by 16 gives 10.
QRect DelegatLlistat::rectBoto(const QRect &cell)
{
    const int w = qMin(cell.height() + 2, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

QWidget *DelegatLlistat::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *ed = new QLineEdit(parent);
    ed->setFrame(false);
    const int maxim = longitudMaximaDe(m_tipus, index.column());
    // With 0 no limit is set here and QLineEdit's own stays.
    if (maxim > 0)
        ed->setMaxLength(maxim);
    ed->installEventFilter(const_cast<DelegatLlistat *>(this));
    // Kept because eventFilter gets no index and needs the column, and because GraellaLlistat
    // commits or closes this editor.
    m_editor = ed;
    m_columnaEditor = index.column();
    return ed;
}

void DelegatLlistat::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *ed = qobject_cast<QLineEdit *>(editor))
        ed->setText(index.data(Qt::EditRole).toString());
}

void DelegatLlistat::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *ed = qobject_cast<QLineEdit *>(editor))
        model->setData(index, ed->text(), Qt::EditRole);
}

void DelegatLlistat::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Compared first, so that the end of an old editor does not forget one opened since.
    if (m_editor == editor) {
        m_editor = nullptr;
        m_columnaEditor = -1;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void DelegatLlistat::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!teBoto(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    const QRect boto = rectBoto(option.rect);
    opt.rect.setRight(boto.left() - 1);
    QStyledItemDelegate::paint(painter, opt, index);
    QStyleOptionButton b;
    b.rect = boto;
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QPixmap &p = pictureBoto();
    if (!p.isNull()) {
        b.icon = QIcon(p);
        b.iconSize = QSize(boto.height() - 4, boto.height() - 4);
    } else {
        b.text = QStringLiteral("…");
    }
    const QWidget *w = option.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &b, painter, w);
}

bool DelegatLlistat::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (teBoto(index) && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                          || event->type() == QEvent::MouseButtonDblClick)) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (rectBoto(option.rect).contains(me->position().toPoint())) {
            // The click counts on release of the left button; press and double click on the button
            // are swallowed too, or the view could open the cell's editor.
            if (event->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
                emit botoPremut(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool DelegatLlistat::eventFilter(QObject *watched, QEvent *event)
{
    auto *ed = qobject_cast<QLineEdit *>(watched);
    if (!ed || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    // The default handling would commit and close the editor; here the key is handed over by
    // signal and the receiver decides.
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        emit enterAlEditor();
        return true;
    }
    if (ke->key() == Qt::Key_Escape || ke->key() == Qt::Key_Backspace)
        return QStyledItemDelegate::eventFilter(watched, event);
    const QString text = ke->text();
    // Single printable characters are checked below; pasted text misses these checks and goes
    // through textTeclejat in setData.
    if (text.size() != 1 || !text.at(0).isPrint())
        return QStyledItemDelegate::eventFilter(watched, event);
    const QChar c = text.at(0);
    if (m_tipus == Categories && esColumnaNotaD(m_columnaEditor)) {
        // What remains once the selected text is replaced: with all of 7.50 selected the key is
        // judged against an empty text.
        const QString efectiu = ed->text().left(ed->text().size() - ed->selectedText().size());
        const QChar acceptat = teclaNotaD(efectiu, c);
        // A null answer rejects the key with a beep. A different character is inserted in place of
        // the typed one, replacing the selection, and the same character is left to the editor.
        if (acceptat.isNull()) {
            QApplication::beep();
            return true;
        }
        if (acceptat != c) {
            ed->insert(QString(acceptat));
            return true;
        }
        return false;
    }
    const QChar teclejat = caracterTeclejat(c);
    if (teclejat != c) {
        ed->insert(QString(teclejat));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// GraellaLlistat

GraellaLlistat::GraellaLlistat(QWidget *parent) : QTableView(parent) {}

void GraellaLlistat::setDelegat(DelegatLlistat *delegat)
{
    m_delegat = delegat;
    setItemDelegate(delegat);
}

bool GraellaLlistat::editant() const
{
    return state() == QAbstractItemView::EditingState && m_delegat && m_delegat->editorObert();
}

void GraellaLlistat::cancel_larEdicio()
{
    if (!m_delegat)
        return;
    // Closes without commitData, so the typed text is dropped and the model is not written.
    if (QWidget *ed = m_delegat->editorObert())
        closeEditor(ed, QAbstractItemDelegate::RevertModelCache);
}

void GraellaLlistat::desarEdicio()
{
    if (!m_delegat)
        return;
    if (QWidget *ed = m_delegat->editorObert()) {
        // Committing must come first, since closing does not save the text; NoHint keeps a
        // neighbouring cell from opening for editing.
        commitData(ed);
        closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
}

}  // namespace registry::ui
