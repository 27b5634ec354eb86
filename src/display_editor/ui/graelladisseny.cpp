/*
 * Runs an editable layout table whose rows take their meaning from the object name held in one of
 * their own cells. The fills create rows through afegirFila and load them with setValor and
 * setMarcat, then pintar derives the swatches and grey cells from that content, so it has to run
 * after the values are in. User input arrives by two slots: a cursor move asks saltCella where to
 * land and whether to open the colour dialog, and an item change enforces the visibility ticks.
 * The flag m_omplint silences both slots during programmatic writes, and m_movent silences the
 * cursor slot during its own jump. DelegatDisseny supplies the cell editors and corrects what is
 * typed before it reaches the model.
 */
#include "graelladisseny.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "common/units.h"
#include "display_editor/ui/hooks.h"

namespace display_editor::ui {

namespace {

// The grey of the cells a row does not use.
constexpr qint64 NoColor = 15790320;
constexpr int MaxNumero = 32767;

}  // namespace

GraellaDisseny::GraellaDisseny(Graella g, const QVector<Columna> &columnes, QWidget *parent)
    : QTableWidget(parent), m_graella(g), m_columnes(columnes)
{
    setColumnCount(int(columnes.size()));
    QStringList titols;
    for (const Columna &c : columnes)
        titols << c.titol;
    setHorizontalHeaderLabels(titols);
    for (int i = 0; i < columnes.size(); ++i) {
        // A hidden column still holds cell text: the colour values live there and are read back by
        // index, so positions in `columnes` and grid columns must stay the same.
        if (columnes[i].tipus == Columna::Oculta)
            setColumnHidden(i, true);
        else
            setColumnWidth(i, qMax(common::units::twipsToPixels(columnes[i].ampladaTwips),
                                   fontMetrics().horizontalAdvance(columnes[i].titol) + 10));
    }
    verticalHeader()->setDefaultSectionSize(qMax(common::units::twipsToPixels(244), fontMetrics().height() + 4));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new DelegatDisseny(this));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    connect(this, &QTableWidget::currentCellChanged, this, &GraellaDisseny::cellaActualCanviada);
    connect(this, &QTableWidget::itemChanged, this, &GraellaDisseny::elementCanviat);
}

QSize GraellaDisseny::sizeHint() const
{
    int w = verticalHeader()->sizeHint().width() + 2 * frameWidth() + 2;
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c))
            w += columnWidth(c);
    const int h = horizontalHeader()->sizeHint().height() + rowCount() * verticalHeader()->defaultSectionSize() +
                  2 * frameWidth() + 2;
    return {w, h};
}

// The full height is asked for only up to the header plus four rows: a grid of 20 rows may shrink
// to that and scroll, while a grid of 2 rows keeps its own smaller height. The width never goes
// below the visible columns.
QSize GraellaDisseny::minimumSizeHint() const
{
    const QSize s = sizeHint();
    return {s.width(), qMin(s.height(), horizontalHeader()->sizeHint().height() +
                                            4 * verticalHeader()->defaultSectionSize())};
}

void GraellaDisseny::buidar()
{
    setRowCount(0);
}

// Appends a row with an item in every column, which the setters rely on because they do nothing
// where no item exists. Returns the index of the new row for the calls that fill it.
int GraellaDisseny::afegirFila(const QString &capcalera)
{
    m_omplint = true;
    const int r = rowCount();
    insertRow(r);
    setVerticalHeaderItem(r, new QTableWidgetItem(capcalera));
    for (int c = 0; c < m_columnes.size(); ++c) {
        auto *it = new QTableWidgetItem;
        switch (m_columnes[c].tipus) {
        case Columna::Casella:
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
            break;
        case Columna::Mostra: it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable); break;
        // Number cells are centred and then fall through to get the editable flags; tick boxes and
        // swatches stay without them, so a double click opens no editor there.
        case Columna::Numero: it->setTextAlignment(Qt::AlignCenter); [[fallthrough]];
        default: it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable); break;
        }
        setItem(r, c, it);
    }
    m_omplint = false;
    return r;
}

QTableWidgetItem *GraellaDisseny::element(int fila, int columna)
{
    return item(fila, columna);
}

// Empty text comes back as an invalid QVariant, the same form a stored null has in Fila; other
// content comes back as a string, even in number columns.
QVariant GraellaDisseny::valor(int fila, int columna) const
{
    const QTableWidgetItem *it = item(fila, columna);
    if (!it)
        return QVariant();
    const QString t = it->text();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

void GraellaDisseny::setValor(int fila, int columna, const QVariant &v)
{
    if (QTableWidgetItem *it = element(fila, columna)) {
        // The earlier state is restored rather than cleared, so a call made inside a longer fill
        // does not switch the slots back on halfway.
        const bool abans = m_omplint;
        m_omplint = true;
        it->setText(v.isValid() && !v.isNull() ? v.toString() : QString());
        m_omplint = abans;
    }
}

bool GraellaDisseny::marcat(int fila, int columna) const
{
    const QTableWidgetItem *it = item(fila, columna);
    return it && it->checkState() == Qt::Checked;
}

// Ticks set here do not reach elementCanviat, so a fill can show initials ticked with flags
// unticked, exactly as stored; the coupling applies to the user's own clicks.
void GraellaDisseny::setMarcat(int fila, int columna, bool m)
{
    if (QTableWidgetItem *it = element(fila, columna)) {
        const bool abans = m_omplint;
        m_omplint = true;
        it->setCheckState(m ? Qt::Checked : Qt::Unchecked);
        m_omplint = abans;
    }
}

QString GraellaDisseny::nomObjecte(int fila) const
{
    return valor(fila, columnes(m_graella).nom).toString();
}

TipusFila GraellaDisseny::tipus(int fila) const
{
    return tipusFila(m_graella, nomObjecte(fila));
}

// Rebuilds every visible background from the row types and the hidden colour cells. Grey wins over
// a swatch, and a swatch without a stored colour falls back to the default brush, which also
// clears a colour painted earlier. Setting a background counts as an item change, hence the
// m_omplint guard.
void GraellaDisseny::pintar()
{
    const bool abans = m_omplint;
    m_omplint = true;
    for (int r = 0; r < rowCount(); ++r) {
        const TipusFila t = tipus(r);
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem *it = item(r, c);
            if (!it || m_columnes[c].tipus == Columna::Oculta)
                continue;
            const Pintura p = pintura(m_graella, t, c);
            if (p.gris) {
                it->setBackground(common::units::vbColorToQColor(NoColor));
            } else if (p.colorDe >= 0) {
                const QVariant v = valor(r, p.colorDe);
                if (v.isValid())
                    it->setBackground(common::units::vbColorToQColor(v.toLongLong()));
                else
                    it->setBackground(QBrush());
            } else {
                it->setBackground(QBrush());
            }
        }
    }
    m_omplint = abans;
}

bool GraellaDisseny::triarColorCella(int fila, int columna)
{
    const Columnes k = columnes(m_graella);
    // Selects the hidden column behind the clicked swatch: Llistat2 uses its font colour whatever
    // the column, the other grids use the background colour for column cb and the font colour for
    // any other.
    const int oculta = m_graella == Graella::Llistat2 ? k.cfont : columna == k.cb ? k.cfons : k.cfont;
    const QVariant actual = valor(fila, oculta);
    const std::optional<QColor> c =
        triarColor()(this, actual.isValid() ? common::units::vbColorToQColor(actual.toLongLong()) : QColor(Qt::white));
    // A cancelled dialog leaves the stored value, the painting and the focus untouched.
    if (!c)
        return false;
    setValor(fila, oculta, common::units::qColorToVbColor(*c));
    pintar();
    emit colorTriat();
    return true;
}

void GraellaDisseny::posarFonsATotes(qint64 color)
{
    const Columnes k = columnes(m_graella);
    // A negative index means this grid has no background colour column, so there is nothing to
    // store.
    if (k.cfons < 0)
        return;
    for (int r = 0; r < rowCount(); ++r)
        if (tipus(r) != TipusFila::Imatge)
            setValor(r, k.cfons, color);
    pintar();
}

// Keys are caught here because QWidget::event handles Tab as a focus change before keyPressEvent
// would see it. m_perTeclat must be set before the base call, since that call moves the cursor and
// the cursor slot reads the flag. In columns that are not watched the flag keeps its last value.
bool GraellaDisseny::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const int c = currentColumn();
        if (columnaVigilada(m_graella, c))
            m_perTeclat = k->key() == Qt::Key_Right || k->key() == Qt::Key_Left || k->key() == Qt::Key_Tab ||
                          k->key() == Qt::Key_Backtab;
        // A font is only picked from the list: no key but the moves reaches the font cell.
        if (c == columnes(m_graella).font && k->key() != Qt::Key_Right && k->key() != Qt::Key_Left &&
            k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab && k->key() != Qt::Key_Up &&
            k->key() != Qt::Key_Down && k->key() != Qt::Key_F2 && k->key() != Qt::Key_Return &&
            k->key() != Qt::Key_Enter && k->key() != Qt::Key_Escape) {
            return true;
        }
    }
    return QTableWidget::event(e);
}

// Steers the cursor after each move, staying in the row it reached. A previous column of -1 means
// there was no current cell before, so the first cell to become current triggers no jump and no
// dialog. The flag returned by saltCella is kept for the next move, and the dialog runs before the
// cursor is moved on.
void GraellaDisseny::cellaActualCanviada(int fila, int columna, int, int columnaAnterior)
{
    if (m_movent || m_omplint || fila < 0 || columna < 0 || columnaAnterior < 0)
        return;
    const Salt s = saltCella(m_graella, tipus(fila), columnaAnterior, columna, m_perTeclat);
    m_perTeclat = s.perTeclat;
    if (s.obrirColor)
        triarColorCella(fila, s.columnaColor);
    if (s.columna != columna) {
        // setCurrentCell emits currentCellChanged again; without this flag the slot would treat
        // its own correction as a user move.
        m_movent = true;
        setCurrentCell(fila, s.columna);
        m_movent = false;
    }
}

// Reacts to the visibility column alone. Unticking a forced row puts the tick straight back, and
// setMarcat keeps that correction from calling this slot again. Unticking the initials leaves the
// flags row as it is.
void GraellaDisseny::elementCanviat(QTableWidgetItem *it)
{
    if (m_omplint || !it)
        return;
    const Columnes k = columnes(m_graella);
    const int r = it->row();
    if (it->column() != k.v)
        return;
    if (visibilitatForcada(m_graella, nomObjecte(r)) && it->checkState() != Qt::Checked) {
        setMarcat(r, k.v, true);
        return;
    }
    // Ticking the initials ticks the flags below them.
    if (m_graella == Graella::Llistat2 && tipus(r) == TipusFila::Fed && it->checkState() == Qt::Checked &&
        r + 1 < rowCount())
        setMarcat(r + 1, k.v, true);
}

// ---- Cell editors ---------------------------------------------------------------------------------

DelegatDisseny::DelegatDisseny(GraellaDisseny *graella) : QStyledItemDelegate(graella), m_graella(graella) {}

// Returning null means no editor opens, so hidden, tick and swatch columns cannot be typed into
// whatever their item flags say.
QWidget *DelegatDisseny::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const Columna::Tipus t = m_graella->definicio().value(index.column()).tipus;
    if (t == Columna::Font) {
        auto *cb = new QComboBox(parent);
        cb->addItems(m_graella->fonts());
        return cb;
    }
    if (t != Columna::Numero)
        return nullptr;
    auto *e = new QLineEdit(parent);
    // Five digits are enough for 32767 and keep the largest entry, 99999, within int, so the toInt
    // in setModelData cannot overflow.
    e->setMaxLength(5);
    // A pasted text too: digits 0 to 9 only.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setAlignment(Qt::AlignCenter);
    e->installEventFilter(const_cast<DelegatDisseny *>(this));
    return e;
}

void DelegatDisseny::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString t = index.data().toString();
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        // A stored font missing from the list is added on top, so opening and closing the editor
        // keeps it. An empty cell normally ends at index -1, which undoes the combo's automatic
        // choice of its first entry and makes setModelData write nothing.
        if (!t.isEmpty() && cb->findText(t) < 0)
            cb->insertItem(0, t);
        cb->setCurrentIndex(cb->findText(t));
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        e->setText(t);
        e->selectAll();
    }
}

// Corrects the typed text on its way to the cell: 40000 becomes 32767, and an empty text in
// columns 0 to 2 of the Llistat grid becomes 0. Elsewhere an empty text stays empty, and valor
// then reports it as invalid.
void DelegatDisseny::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        if (cb->currentIndex() >= 0)
            model->setData(index, cb->currentText());
        return;
    }
    auto *e = qobject_cast<QLineEdit *>(editor);
    if (!e)
        return;
    QString t = e->text();
    // Numbers fit the stored 16-bit values.
    if (!t.isEmpty() && t.toInt() > MaxNumero)
        t = QString::number(MaxNumero);
    // An emptied position or size of the ranking objects stores 0.
    if (t.isEmpty() && m_graella->graella() == Graella::Llistat && index.column() <= 2)
        t = QStringLiteral("0");
    model->setData(index, t);
}

// Rejects printable non-digits, space included, with a beep. Backspace, Enter, Tab and the paste
// shortcut carry no printable text, so they go on to the base filter, which commits or closes the
// editor on the keys meant for that.
bool DelegatDisseny::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(o)) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        // Only the digits 0 to 9: a digit of another script is no number to the file.
        if (!t.isEmpty() && t.at(0).isPrint() && (t.at(0) < QLatin1Char('0') || t.at(0) > QLatin1Char('9'))) {
            QApplication::beep();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

}  // namespace display_editor::ui
