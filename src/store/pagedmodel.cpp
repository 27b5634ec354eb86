/*
 * Serves the rows of one SELECT to Qt views a page at a time. refresh() reads the column names and
 * either the number of rows or the ordered keys; data() then goes through valor() and pagina() to
 * llegirPagina(), which reads by key when the keys are known and by limit and offset otherwise.
 * Pages and keys are mutable because const calls from a view fill them. setDatabase() and
 * setConsulta() come first, then refresh() or llegirInstantania(). Changes to the number of rows
 * happen between Qt's begin and end calls, so that views and m_files agree.
 */
#include "store/pagedmodel.h"
#include "store/nomsesquema.h"

#include <QMetaObject>

#include "store/canvis.h"
#include "store/database.h"

namespace store {

namespace {

// The text form under which keys are hashed and compared. A null key gives the empty text, so it
// shares its entry with an empty one.
QString clauText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Every row left in a query, each a list of its column values.
QVector<QVariantList> llegirFiles(Query &q)
{
    QVector<QVariantList> rows;
    const int n = q.columnCount();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << q.value(c);
        rows << row;
    }
    return rows;
}


}  // namespace

PagedModel::PagedModel(QObject *parent) : QAbstractTableModel(parent) {}

PagedModel::~PagedModel() = default;

// Nothing is read here: rows already held stay until refresh() or llegirInstantania() reads
// through the new connection.
void PagedModel::setDatabase(Database *db)
{
    m_db = db;
}

void PagedModel::setConsulta(const Consulta &consulta)
{
    // The columns of a query given by its parts are known at once, so that a view can set up its
    // columns before the first read.
    const QStringList &noms = consulta.columnes;
    // A query given as text has its columns read later by llegirNoms(), so it causes no reset
    // here. With unchanged columns the old rows also stay on show until the next refresh.
    const bool reset = consulta.text.isEmpty() && noms != m_noms;
    if (reset)
        beginResetModel();
    m_consulta = consulta;
    if (reset) {
        m_noms = noms;
        m_files = 0;
        m_claus.clear();
        m_clausLlegides = false;
        m_filaDeClau.clear();
        m_filaDeEnter.clear();
        m_pagines.clear();
        m_ordreLectura.clear();
        endResetModel();
    }
}

QString PagedModel::select() const
{
    if (!m_consulta.text.isEmpty()) {
        QString t = m_consulta.text.trimmed();
        // The text is later wrapped in parentheses as a subquery or followed by a limit, and a
        // closing semicolon would end the statement too early.
        while (t.endsWith(QLatin1Char(';')))
            t.chop(1);
        return t;
    }
    QString sql = QStringLiteral("select ") + m_consulta.columnes.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                  m_consulta.origen;
    if (!m_consulta.condicio.isEmpty())
        sql += QStringLiteral(" where ") + m_consulta.condicio;
    return sql;
}

QStringList PagedModel::llegirNoms() const
{
    if (m_consulta.text.isEmpty())
        return m_consulta.columnes;
    QStringList noms;
    // The limit of 0 yields the column names without reading rows. The values are still bound,
    // because the wrapped query keeps its placeholders.
    Query q = m_db->query(QStringLiteral("select * from (") + select() + QStringLiteral(") limit 0"), m_consulta.valors);
    for (int i = 0; i < q.columnCount(); ++i)
        noms << q.columnName(i);
    return noms;
}

int PagedModel::columnaDe(const QString &columna) const
{
    for (int i = 0; i < m_noms.size(); ++i)
        if (mateixNom(m_noms.at(i), columna))
            return i;
    return -1;
}

void PagedModel::llegirInstantania()
{
    if (!m_db)
        return;
    // Names and rows are read into locals before the reset begins, so an exception here leaves the
    // model as it was.
    const QStringList noms = llegirNoms();
    Query q = m_db->query(select() + (m_consulta.text.isEmpty() && !m_consulta.ordre.isEmpty()
                                          ? QStringLiteral(" order by ") + m_consulta.ordre
                                          : QString()),
                          m_consulta.valors);
    const QVector<QVariantList> rows = llegirFiles(q);
    beginResetModel();
    m_noms = noms;
    m_claus.clear();
    m_clausLlegides = false;
    m_filaDeClau.clear();
    m_filaDeEnter.clear();
    m_files = int(rows.size());
    m_pagines.clear();
    m_ordreLectura.clear();
    m_paginesLlegides = 0;
    // The whole snapshot is one page that is never dropped.
    m_midaPagina = qMax(1, m_files);
    m_maxPagines = 1;
    m_pagines.insert(0, rows);
    m_ordreLectura.append(0);
    endResetModel();
}

// Starts from an empty model and fills it in one of three ways: a count alone when keys are read
// on demand, the full list of keys, or a count when there is no key column. No page is read here;
// the first cell asked for does that.
void PagedModel::refresh()
{
    beginResetModel();
    m_pagines.clear();
    m_ordreLectura.clear();
    m_paginesLlegides = 0;
    m_claus.clear();
    m_clausLlegides = false;
    m_filaDeClau.clear();
    m_filaDeEnter.clear();
    m_files = 0;
    try {
        if (m_db && (!m_consulta.columnes.isEmpty() || !m_consulta.text.isEmpty())) {
            m_noms = llegirNoms();
            if (ambClau() && m_consulta.clausALaDemanda) {
                m_clausLlegides = false;
                m_files = m_db->scalar(QStringLiteral("select count(*) from (") + select() + QLatin1Char(')'),
                                       m_consulta.valors)
                              .toInt();
            } else if (ambClau()) {
                // The keys use the same condition and order as the rows, so a key's position in
                // m_claus is its row in the model.
                QString sql = QStringLiteral("select ") + m_consulta.columnaClau + QStringLiteral(" from ") +
                              m_consulta.origen;
                if (!m_consulta.condicio.isEmpty())
                    sql += QStringLiteral(" where ") + m_consulta.condicio;
                if (!m_consulta.ordre.isEmpty())
                    sql += QStringLiteral(" order by ") + m_consulta.ordre;
                Query q = m_db->query(sql, m_consulta.valors);
                while (q.next()) {
                    const QVariant k = q.value(0);
                    // Indexed before it is appended, while the size of m_claus still equals the
                    // row the key is about to take.
                    indexarClau(k, int(m_claus.size()));
                    m_claus.append(k);
                }
                m_files = int(m_claus.size());
                m_clausLlegides = true;
            } else {
                m_files = m_db->scalar(QStringLiteral("select count(*) from (") + select() + QLatin1Char(')'),
                                       m_consulta.valors)
                              .toInt();
            }
        }
    } catch (...) {
        // Keys may have been partly read when the error came, so they are dropped and the model is
        // left with no rows. The reset has to be closed before the exception goes on, or the views
        // would wait for an end that does not come.
        m_claus.clear();
        m_clausLlegides = false;
        m_filaDeClau.clear();
        m_filaDeEnter.clear();
        // The names of a text query come from the database and are dropped with the failed read;
        // those of a query in parts are known without it.
        if (!m_consulta.text.isEmpty())
            m_noms.clear();
        m_files = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

// The query and the column names stay, so views keep their columns while the rows go. Another
// setDatabase() is needed before refresh() can read rows again.
void PagedModel::buidar()
{
    beginResetModel();
    m_db = nullptr;
    m_pagines.clear();
    m_ordreLectura.clear();
    m_claus.clear();
    m_clausLlegides = false;
    m_filaDeClau.clear();
    m_filaDeEnter.clear();
    m_files = 0;
    endResetModel();
}

// Whole-number keys and other keys go to separate maps, which filaClau() searches in turn. If a
// key comes twice, the later row replaces the earlier one.
void PagedModel::indexarClau(const QVariant &key, int row) const
{
    if (esEnter(key))
        m_filaDeEnter.insert(key.toLongLong(), row);
    else
        m_filaDeClau.insert(clauText(key), row);
}

// Fills the ordered keys once per refresh. It can be called from inside a view's request for a
// cell, so it leaves m_files alone and puts off any change in the number of rows.
void PagedModel::llegirClaus() const
{
    if (m_clausLlegides || !ambClau() || !m_db)
        return;
    // Set before the query runs, so a failed read is not repeated for each cell a view asks for;
    // refresh() clears it again.
    m_clausLlegides = true;
    m_claus.clear();
    m_filaDeClau.clear();
    m_filaDeEnter.clear();
    QString sql = QStringLiteral("select ") + m_consulta.columnaClau + QStringLiteral(" from ") + m_consulta.origen;
    if (!m_consulta.condicio.isEmpty())
        sql += QStringLiteral(" where ") + m_consulta.condicio;
    if (!m_consulta.ordre.isEmpty())
        sql += QStringLiteral(" order by ") + m_consulta.ordre;
    try {
        Query q = m_db->query(sql, m_consulta.valors);
        m_claus.reserve(m_files);
        while (q.next()) {
            const QVariant k = q.value(0);
            indexarClau(k, int(m_claus.size()));
            m_claus.append(k);
        }
    } catch (...) {
        // Rows whose keys cannot be read show empty cells until the next refresh.
    }
    // The list changed since it was counted (another computer wrote to the file): the views learn
    // the new number of rows once the current event is over.
    if (m_claus.size() != m_files) {
        auto *self = const_cast<PagedModel *>(this);
        // A reset during a view's own call into the model would invalidate the indexes it is
        // using, hence the queued call. With the model as its context object, Qt drops the call if
        // the model is destroyed first.
        QMetaObject::invokeMethod(self, [self] {
            // A refresh may have run while the call was waiting; the new state is then either
            // consistent already or has no keys to count.
            if (!self->m_clausLlegides || self->m_claus.size() == self->m_files)
                return;
            self->beginResetModel();
            self->m_files = int(self->m_claus.size());
            self->m_pagines.clear();
            self->m_ordreLectura.clear();
            self->endResetModel();
        }, Qt::QueuedConnection);
    }
}

void PagedModel::rellegirFila(int row)
{
    if (row < 0 || row >= m_files)
        return;
    const int page = row / m_midaPagina;
    // The whole page goes, since a page is the smallest unit read. m_pagines and m_ordreLectura
    // must list the same pages, so an entry leaves both together.
    m_pagines.remove(page);
    m_ordreLectura.removeAll(page);
    emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
}

void PagedModel::rellegirFiles()
{
    m_pagines.clear();
    m_ordreLectura.clear();
    if (m_files > 0)
        emit dataChanged(index(0, 0), index(m_files - 1, qMax(0, columnCount() - 1)));
}

int PagedModel::afegirClau(const QVariant &key)
{
    if (!ambClau())
        return -1;
    // The existing keys must be in place first, because the new one is appended after them and its
    // row number is taken from the count.
    llegirClaus();
    const int row = m_files;
    beginInsertRows(QModelIndex(), row, row);
    m_claus.append(key);
    indexarClau(key, row);
    m_files = row + 1;
    // The last page may be cached short. With 300 rows and pages of 128, page 2 holds 44 rows; the
    // new row 300 also belongs to page 2, which must be read again to include it.
    const int page = row / m_midaPagina;
    m_pagines.remove(page);
    m_ordreLectura.removeAll(page);
    endInsertRows();
    return row;
}

QVector<QVariantList> PagedModel::llegirPagina(int page) const
{
    QVector<QVariantList> rows;
    // With 300 rows and pages of 128, page 2 starts at 256 and ends at min(300, 384) = 300, so 44
    // rows are read.
    const int first = page * m_midaPagina;
    const int last = qMin(m_files, first + m_midaPagina);
    if (!m_db || first >= last)
        return rows;
    // Keys read on demand: the first page is read on its own; a later one needs the keys.
    if (ambClau() && !m_clausLlegides && page > 0)
        llegirClaus();
    if (ambClau() && m_clausLlegides) {
        // The page's keys, read in one statement and put back in list order. The keys already say
        // which rows the list holds, so the condition is not applied again: a row written since the
        // keys were read (or added with afegirClau) still shows, as it is now, until the next refresh.
        // Keys read after the count may be fewer (rows deleted elsewhere in between): the rows past
        // them show empty cells until the next refresh.
        const int ultima = qMin(last, int(m_claus.size()));
        if (first >= ultima)
            return rows;
        QString in;
        QVariantList values;
        for (int r = first; r < ultima; ++r) {
            in += in.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
            values << m_claus.at(r);
        }
        const QString sql = QStringLiteral("select ") + m_consulta.columnes.join(QStringLiteral(", ")) +
                            QStringLiteral(" from ") + m_consulta.origen + QStringLiteral(" where ") +
                            m_consulta.columnaClau + QStringLiteral(" in (") + in + QLatin1Char(')');
        // The key must be among the selected columns, since each row read is matched to its place
        // through it.
        const int keyColumn = columnaDe(m_consulta.columnaClau);
        QHash<QString, QVariantList> byKey;
        Query q = m_db->query(sql, values);
        for (const QVariantList &row : llegirFiles(q))
            byKey.insert(clauText(row.value(keyColumn)), row);
        rows.reserve(ultima - first);
        // An "in" list sets no order on the result, so the order comes from m_claus. A key whose
        // row is gone gives an empty list, which keeps the later rows in their places and shows as
        // empty cells.
        for (int r = first; r < ultima; ++r)
            rows << byKey.value(clauText(m_claus.at(r)));
        return rows;
    }
    // Reached without a key column, or for the first page while the keys are still unread. A text
    // query carries its own order, so ordre is not added to it.
    QString sql = select();
    if (!m_consulta.ordre.isEmpty() && m_consulta.text.isEmpty())
        sql += QStringLiteral(" order by ") + m_consulta.ordre;
    sql += QStringLiteral(" limit ? offset ?");
    QVariantList values = m_consulta.valors;
    // Bound after the condition's values, in the order in which the two marks stand in the
    // statement: the number of rows, then the first row.
    values << (last - first) << first;
    Query q = m_db->query(sql, values);
    return llegirFiles(q);
}

// Returns the cached page or reads it. The pointer leads into m_pagines, so it must be used before
// another page is inserted or removed.
const QVector<QVariantList> *PagedModel::pagina(int page) const
{
    auto it = m_pagines.constFind(page);
    if (it != m_pagines.constEnd())
        return &it.value();
    QVector<QVariantList> rows;
    try {
        rows = llegirPagina(page);
    } catch (...) {
        // A page that cannot be read shows empty cells; the next refresh tries again.
        return nullptr;
    }
    ++m_paginesLlegides;
    // Room is made by the order of reading, not of use: a page looked at often still goes when it
    // is the oldest. This comes after the read, so a failed read costs no cached page.
    if (m_ordreLectura.size() >= m_maxPagines)
        m_pagines.remove(m_ordreLectura.takeFirst());
    m_ordreLectura.append(page);
    return &m_pagines.insert(page, rows).value();
}

QVariant PagedModel::valor(int row, int column) const
{
    if (row < 0 || row >= m_files || column < 0 || column >= m_noms.size())
        return {};
    // With pages of 128, row 300 is entry 300 % 128 = 44 of page 300 / 128 = 2.
    const QVector<QVariantList> *p = pagina(row / m_midaPagina);
    if (!p)
        return {};
    const int i = row % m_midaPagina;
    // A page can be shorter than the count promised, and a row whose key was not found has no
    // columns; both give an invalid value instead of an access out of range.
    return i < p->size() ? p->at(i).value(column) : QVariant();
}

QVariant PagedModel::valor(int row, const QString &columna) const
{
    // An unknown name becomes column -1, which the range check turns into an invalid value.
    return valor(row, columnaDe(columna));
}

QVariant PagedModel::clau(int row) const
{
    // A row shown keeps the key it was read with: the first page, read before the keys, may show
    // a row that another computer deleted before the keys were read (which then lack it, and
    // every later key sits a row earlier).
    const int columnaClau = columnaDe(m_consulta.columnaClau);
    if (columnaClau >= 0 && row >= 0 && row < m_files) {
        // Looks only at what is cached: asking for a key does not cause a page to be read.
        const auto it = m_pagines.constFind(row / m_midaPagina);
        const int i = row % m_midaPagina;
        if (it != m_pagines.constEnd() && i < it->size()) {
            const QVariant k = it->at(i).value(columnaClau);
            if (k.isValid() && !k.isNull())
                return k;
        }
    }
    llegirClaus();
    return row >= 0 && row < m_claus.size() ? m_claus.at(row) : QVariant();
}

int PagedModel::filaClau(const QVariant &key) const
{
    llegirClaus();
    bool ok = false;
    // A key given as text is tried as a number first: "12" finds the integer key 12, and only if
    // there is none the text key "12". "A7" does not convert and goes straight to the text keys.
    const qint64 n = esEnter(key) ? key.toLongLong() : key.toString().toLongLong(&ok);
    if (esEnter(key) || ok) {
        const auto it = m_filaDeEnter.constFind(n);
        if (it != m_filaDeEnter.constEnd())
            return it.value();
    }
    return m_filaDeClau.value(clauText(key), -1);
}

void PagedModel::setCapcalera(int column, const QString &text)
{
    m_capcaleres.insert(column, text);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void PagedModel::setAlineacio(int column, Qt::Alignment alignment)
{
    // No signal is sent, so a view already on screen shows the new alignment only when it next
    // paints the cells.
    m_alineacions.insert(column, alignment);
}

int PagedModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so Qt expects 0 under a valid parent; columnCount() follows the
    // same rule.
    return parent.isValid() ? 0 : m_files;
}

int PagedModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_noms.size());
}

QVariant PagedModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QVariant v = valor(index.row(), index.column());
        // The format function also receives the invalid value of a cell that could not be read, so
        // it has to cope with one.
        if (m_format)
            return m_format(index.column(), v);
        return v.isNull() ? QString() : v.toString();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alineacio(index.column()));
    return m_rols ? m_rols(index.row(), index.column(), role) : QVariant();
}

QVariant PagedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_capcaleres.value(section, m_noms.value(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace store
