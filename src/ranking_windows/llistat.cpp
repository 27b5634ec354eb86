#include "ranking_windows/llistat.h"

#include "store/database.h"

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
            endResetModel();
            return;
        }
        m_pagines.setConsulta(d.consulta);
        m_pagines.refresh();
        // The walk reads the deciding columns only, in list order, and stops where the list ends.
        const store::PagedModel::Consulta &c = d.consulta;
        QString sql;
        int iValor = 0, iRang = 1, iQ = 2, iNom = 3;
        if (c.text.isEmpty()) {
            const auto o = [](const QString &e) { return e.isEmpty() ? QStringLiteral("null") : e; };
            sql = QStringLiteral("select %1, %2, %3, %4 from %5").arg(o(d.campDecisiu), o(d.campRang), o(d.campQualificacio), o(d.campNom), c.origen);
            if (!c.condicio.isEmpty())
                sql += QStringLiteral(" where ") + c.condicio;
            if (!c.ordre.isEmpty())
                sql += QStringLiteral(" order by ") + c.ordre;
        } else {
            sql = c.text;
            const int n = m_pagines.columnCount();
            const auto idx = [&](const QString &name) {
                if (name.isEmpty())
                    return -1;
                for (int i = 0; i < n; ++i)
                    if (m_pagines.nomsColumnes().value(i).compare(name, Qt::CaseInsensitive) == 0)
                        return i;
                return -1;
            };
            iValor = idx(d.campDecisiu);
            iRang = idx(d.campRang);
            iQ = idx(d.campQualificacio);
            iNom = idx(d.campNom);
        }
        store::Query q = db->query(sql, c.valors);
        const int limit = d.opcions.limit;
        while (q.next()) {
            FilaRanquing f;
            f.valor = iValor >= 0 ? q.value(iValor) : QVariant();
            f.rang = iRang >= 0 ? q.value(iRang) : QVariant();
            f.qualificacio = iQ >= 0 ? q.value(iQ) : QVariant();
            f.nom = iNom >= 0 ? q.text(iNom) : QString();
            if (valorBuit(f.valor))
                break;
            // Past the limit only the ties of the last listed row can still be listed.
            if (limit >= 0 && m_recorregut.size() >= limit &&
                (limit == 0 || f.valor.toString() != m_recorregut.constLast().valor.toString()))
                break;
            m_recorregut << f;
        }
        m_textos = textosPosicio(m_recorregut, d.opcions);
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
    const store::PagedModel::Consulta &c = m_pagines.consulta();
    if (!c.columnaClau.isEmpty() && c.text.isEmpty() && m_pagines.columnaDe(c.columnaClau) == field) {
        const int r = m_pagines.filaClau(value);
        return r < files() ? r : -1;
    }
    const QString v = value.toString().trimmed();
    bool numeric = false;
    const double nv = v.toDouble(&numeric);
    for (int r = 0; r < files(); ++r) {
        const QVariant c = m_pagines.valor(r, field);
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
