/*
 * Reads one ordered query into a paged model, walks its rows to work out a position text for each
 * listed one, and presents the result as a table model. A connection has to be set before the list
 * is run, otherwise the run leaves it empty. Each run rebuilds the position texts and the walked
 * rows inside one model reset. The number of texts is the number of rows shown, and the owner's
 * function supplies the contents of each cell.
 */
#include "ranking_windows/llistat.h"

#include "store/database.h"
#include "store/escripturaexacta.h"

namespace ranking_windows {

Llistat::Llistat(QObject *parent) : QAbstractTableModel(parent)
{
    m_pagines.setMidaPagina(64);
}

void Llistat::setDatabase(store::Database *db)
{
    m_pagines.setDatabase(db);
}

void Llistat::buidar()
{
    beginResetModel();
    m_textos.clear();
    m_recorregut.clear();
    // The connection is noted first and set again after the pages are emptied, so the list can be
    // run again without the owner calling setDatabase.
    store::Database *db = m_pagines.database();
    m_pagines.buidar();
    m_pagines.setDatabase(db);
    endResetModel();
}

void Llistat::executar(const DefinicioLlistat &d)
{
    beginResetModel();
    m_textos.clear();
    m_recorregut.clear();
    try {
        store::Database *db = m_pagines.database();
        if (!db) {
            // An early return must close the reset too, or the attached views would stay waiting
            // for its end.
            endResetModel();
            return;
        }
        // One read of the rows in list order; the position walk then runs over them in memory. The
        // table is read itself unless its indexes were found whole: a gymnast a category index lost
        // would be missing from her category's list, one it led to another row would show that one.
        {
            store::Transaction lectura(*db, false);
            store::PagedModel::Consulta c = d.consulta;
            if (c.text.isEmpty())
                c.origen = store::taulaSencera(*db, c.origen);
            m_pagines.setConsulta(c);
            m_pagines.llegirInstantania();
            lectura.commit();
        }
        // A negative index marks a column that is not to be read, and the walk leaves that field
        // empty.
        const int iValor = m_pagines.columnaDe(d.campDecisiu);
        const int iRang = d.campRang.isEmpty() ? -1 : m_pagines.columnaDe(d.campRang);
        const int iQ = d.campQualificacio.isEmpty() ? -1 : m_pagines.columnaDe(d.campQualificacio);
        const int iNom = d.campNom.isEmpty() ? -1 : m_pagines.columnaDe(d.campNom);
        const int limit = d.opcions.limit;
        const int n = m_pagines.rowCount();
        for (int r = 0; r < n; ++r) {
            FilaRanquing f;
            f.valor = iValor >= 0 ? m_pagines.valor(r, iValor) : QVariant();
            f.rang = iRang >= 0 ? m_pagines.valor(r, iRang) : QVariant();
            f.qualificacio = iQ >= 0 ? m_pagines.valor(r, iQ) : QVariant();
            f.nom = iNom >= 0 ? m_pagines.valor(r, iNom).toString() : QString();
            // The first row without a deciding value ends the walk, so the query has to sort such
            // rows last: a row after it would not be listed.
            if (valorBuit(f.valor))
                break;
            // Past the limit only the ties of the last listed row can still be listed.
            if (limit >= 0 && m_recorregut.size() >= limit &&
                (limit == 0 || f.valor.toString() != m_recorregut.constLast().valor.toString()))
                break;
            // With limit 3 and values 9.5, 9.3, 9.1, 9.1, 8.9 the fourth row ties with the last
            // one kept and is added, and the fifth stops the walk. Values tie as text. A negative
            // limit walks on to the end.
            m_recorregut << f;
        }
        m_textos = textosPosicio(m_recorregut, d.opcions);
        // Cutting the texts to the rows read ensures that a row below files() exists in m_pagines.
        m_textos = m_textos.mid(0, qMin(int(m_textos.size()), m_pagines.rowCount()));
    } catch (...) {
        m_textos.clear();
        m_recorregut.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

int Llistat::filaDe(int field, const QVariant &value) const
{
    const QString v = value.toString().trimmed();
    bool numeric = false;
    const double nv = v.toDouble(&numeric);
    for (int r = 0; r < files(); ++r) {
        const QVariant c = m_pagines.valor(r, field);
        // A numeric value matches by number, so 12 finds "012", and cells that are not numbers are
        // passed over. Other values need the exact text, spaces included.
        if (numeric) {
            bool ok = false;
            const double cv = c.toString().trimmed().toDouble(&ok);
            if (ok && cv == nv)
                return r;
        } else if (c.toString() == value.toString()) {
            return r;
        }
    }
    return -1;
}

void Llistat::setColumnes(int n)
{
    // An unchanged count returns before the reset, which would make the views drop their selection
    // and scroll position.
    if (n == m_columnes)
        return;
    beginResetModel();
    m_columnes = n;
    endResetModel();
}

void Llistat::redibuixar()
{
    if (files() > 0 && m_columnes > 0)
        emit dataChanged(index(0, 0), index(files() - 1, m_columnes - 1));
}

int Llistat::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : files();
}

int Llistat::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnes;
}

QVariant Llistat::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_cela)
        return {};
    return m_cela(index.row(), index.column(), role);
}

}  // namespace ranking_windows
