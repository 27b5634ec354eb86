#include "registry/llistatmodel.h"

#include <QMetaObject>

#include "registry/registre.h"
#include "store/database.h"

namespace registry {

LlistatModel::LlistatModel(QObject *parent) : QAbstractTableModel(parent) {}

LlistatModel::~LlistatModel() = default;

void LlistatModel::obrir(const QString &path, const QString &connect)
{
    auto db = std::make_unique<store::Database>(store::Database::open(path, connect));
    assegurarIndexos(*db);
    beginResetModel();
    m_db = std::move(db);
    m_total = 0;
    m_claus.clear();
    m_clausLlegides = false;
    m_clausPrimera.clear();
    m_pagines.clear();
    m_filaDeClau.clear();
    m_indexFet = false;
    endResetModel();
}

void LlistatModel::tancar()
{
    beginResetModel();
    m_total = 0;
    m_claus.clear();
    m_clausLlegides = false;
    m_clausPrimera.clear();
    m_pagines.clear();
    m_filaDeClau.clear();
    m_camps.clear();
    m_db.reset();
    endResetModel();
}

void LlistatModel::setDescripcio(const DescripcioLlistat &d, const QString &textCap)
{
    m_descripcio = d;
    m_textCap = textCap;
}

void LlistatModel::buidar()
{
    beginResetModel();
    m_descripcio = DescripcioLlistat();
    m_total = 0;
    m_claus.clear();
    m_clausLlegides = false;
    m_clausPrimera.clear();
    m_pagines.clear();
    m_filaDeClau.clear();
    m_camps.clear();
    endResetModel();
}

void LlistatModel::Refresh()
{
    int total = 0;
    QStringList camps;
    if (m_db && tipusValid(m_descripcio.tipus)) {
        camps = columnesDeLlistat(*m_db, m_descripcio.tipus);
        total = comptarFiles(*m_db, m_descripcio, m_textCap);
    }
    beginResetModel();
    m_total = total;
    m_camps = camps;
    m_claus.clear();
    m_clausLlegides = false;
    m_clausPrimera.clear();
    m_pagines.clear();
    m_filaDeClau.clear();
    m_indexFet = false;
    m_paginesLlegides = 0;
    endResetModel();
}

void LlistatModel::llegirClaus() const
{
    if (m_clausLlegides)
        return;
    m_clausLlegides = true;
    m_claus.clear();
    if (!m_db || !tipusValid(m_descripcio.tipus))
        return;
    const ConsultaSql c = condicioLlistat(m_descripcio, m_textCap);
    try {
        store::Query q = m_db->query(QStringLiteral("select rowid from %1 %2 %3")
                                         .arg(taulaLlistat(m_descripcio.tipus), c.sql, ordreLlistat(m_descripcio)),
                                     c.params);
        m_claus.reserve(m_total);
        while (q.next())
            m_claus.append(q.value(0).toLongLong());
    } catch (...) {
        // Rows that cannot be read show empty cells until the next Refresh.
    }
    m_indexFet = false;
    // The list changed since it was counted (another computer wrote to the file): the view is
    // told of the new number of rows once the current event is over.
    if (m_claus.size() != m_total) {
        auto *self = const_cast<LlistatModel *>(this);
        QMetaObject::invokeMethod(self, [self] {
            if (self->m_clausLlegides && self->m_claus.size() != self->m_total) {
                self->beginResetModel();
                self->m_total = self->m_claus.size();
                self->m_pagines.clear();
                self->m_clausPrimera.clear();
                self->endResetModel();
            }
        }, Qt::QueuedConnection);
    }
}

qint64 LlistatModel::rowid(int row) const
{
    if (row < 0 || row >= m_total)
        return -1;
    if (!m_clausLlegides && row < MidaPagina) {
        llegirPrimeraPagina();
        if (row < m_clausPrimera.size())
            return m_clausPrimera.at(row);
    }
    llegirClaus();
    return row < m_claus.size() ? m_claus.at(row) : -1;
}

int LlistatModel::filaDeRowid(qint64 rowid) const
{
    llegirClaus();
    if (!m_indexFet) {
        m_filaDeClau.clear();
        m_filaDeClau.reserve(m_claus.size());
        for (int i = m_claus.size() - 1; i >= 0; --i)
            m_filaDeClau.insert(m_claus.at(i), i);
        m_indexFet = true;
    }
    return m_filaDeClau.value(rowid, -1);
}

int LlistatModel::indexCamp(const QString &nom) const
{
    for (int i = 0; i < m_camps.size(); ++i)
        if (m_camps.at(i).compare(nom, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void LlistatModel::llegirPrimeraPagina() const
{
    if (m_pagines.contains(0) || !m_db)
        return;
    QVector<QVariantList> files;
    m_clausPrimera.clear();
    const ConsultaSql c = condicioLlistat(m_descripcio, m_textCap);
    const QString columnes = m_camps.isEmpty() ? QStringLiteral("*") : m_camps.join(QLatin1Char(','));
    try {
        store::Query q = m_db->query(QStringLiteral("select rowid,%1 from %2 %3 %4 limit %5")
                                         .arg(columnes, taulaLlistat(m_descripcio.tipus), c.sql,
                                              ordreLlistat(m_descripcio))
                                         .arg(MidaPagina),
                                     c.params);
        const int n = q.columnCount();
        while (q.next()) {
            m_clausPrimera << q.value(0).toLongLong();
            QVariantList fila;
            fila.reserve(n - 1);
            for (int col = 1; col < n; ++col)
                fila << q.value(col);
            files << fila;
        }
    } catch (...) {
        // An unreadable page shows empty cells; the next Refresh reads it again.
    }
    files.resize(qMin(MidaPagina, m_total));
    ++m_paginesLlegides;
    m_pagines.insert(0, files);
}

const QVector<QVariantList> *LlistatModel::pagina(int page) const
{
    auto it = m_pagines.constFind(page);
    if (it != m_pagines.constEnd())
        return &it.value();
    if (!m_db)
        return nullptr;
    if (page == 0 && !m_clausLlegides) {
        llegirPrimeraPagina();
        return &m_pagines.find(0).value();
    }
    llegirClaus();
    const int primer = page * MidaPagina;
    const int darrer = qMin<int>(primer + MidaPagina, m_claus.size());
    if (primer >= darrer)
        return nullptr;
    QStringList marques;
    QVariantList params;
    QHash<qint64, int> posicio;
    for (int i = primer; i < darrer; ++i) {
        marques << QStringLiteral("?");
        params << m_claus.at(i);
        posicio.insert(m_claus.at(i), i - primer);
    }
    QVector<QVariantList> files(darrer - primer);
    const QString columnes = m_camps.isEmpty() ? QStringLiteral("*") : m_camps.join(QLatin1Char(','));
    try {
        store::Query q = m_db->query(QStringLiteral("select rowid,%1 from %2 where rowid in (%3)")
                                         .arg(columnes, taulaLlistat(m_descripcio.tipus), marques.join(QLatin1Char(','))),
                                     params);
        const int n = q.columnCount();
        while (q.next()) {
            const int p = posicio.value(q.value(0).toLongLong(), -1);
            if (p < 0)
                continue;
            QVariantList fila;
            fila.reserve(n - 1);
            for (int c = 1; c < n; ++c)
                fila << q.value(c);
            files[p] = fila;
        }
    } catch (...) {
        // An unreadable page shows empty cells; the next Refresh reads it again.
    }
    ++m_paginesLlegides;
    return &m_pagines.insert(page, files).value();
}

QVariant LlistatModel::valor(int row, int column) const
{
    if (row < 0 || row >= m_total || column < 0 || column >= m_camps.size())
        return QVariant();
    const QVector<QVariantList> *p = pagina(row / MidaPagina);
    if (!p || row % MidaPagina >= p->size())
        return QVariant();
    return p->at(row % MidaPagina).value(column);
}

QVariant LlistatModel::valor(int row, const QString &camp) const
{
    return valor(row, indexCamp(camp));
}

void LlistatModel::rellegirFila(int row)
{
    if (row < 0 || row >= m_total)
        return;
    llegirClaus();
    m_pagines.remove(row / MidaPagina);
    emit dataChanged(index(row, 0), index(row, qMax(0, m_camps.size() - 1)));
}

int LlistatModel::afegirRowid(qint64 rowid)
{
    llegirClaus();
    const int row = m_claus.size();
    beginInsertRows(QModelIndex(), row, row);
    m_claus.append(rowid);
    m_total = m_claus.size();
    m_pagines.remove(row / MidaPagina);
    if (m_indexFet)
        m_filaDeClau.insert(rowid, row);
    endInsertRows();
    return row;
}

void LlistatModel::treureFila(int row)
{
    if (row < 0 || row >= m_total)
        return;
    llegirClaus();
    beginRemoveRows(QModelIndex(), row, row);
    m_claus.removeAt(row);
    m_total = m_claus.size();
    // Every page from the one that held the row on shifts by one.
    const int desDe = row / MidaPagina;
    for (auto it = m_pagines.begin(); it != m_pagines.end();) {
        if (it.key() >= desDe)
            it = m_pagines.erase(it);
        else
            ++it;
    }
    m_indexFet = false;
    endRemoveRows();
}

int LlistatModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_total;
}

int LlistatModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_camps.size();
}

QVariant LlistatModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return valor(index.row(), index.column());
}

QVariant LlistatModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_camps.value(section);
    return QVariant();
}

}  // namespace registry
