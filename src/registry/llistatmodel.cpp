/*
 * Turns a list description into the paged query behind the grid, over a connection the model owns.
 * The usual order is obrir, setDescripcio, Refresh; tancar drops the pages and then the
 * connection.
 */
#include "registry/llistatmodel.h"

#include "registry/registre.h"
#include "store/database.h"

namespace registry {

LlistatModel::LlistatModel(QObject *parent) : store::PagedModel(parent) {}

LlistatModel::~LlistatModel()
{
    // Members are destroyed before the base class, so the pages are emptied while m_db still
    // exists.
    store::PagedModel::buidar();
}

void LlistatModel::obrir(const QString &path, const QString &connect)
{
    // The new file is opened and indexed first: if opening throws, the old connection and list
    // remain in place.
    auto db = std::make_unique<store::Database>(store::Database::open(path, connect));
    assegurarIndexos(*db);
    store::PagedModel::buidar();
    m_db = std::move(db);
    setDatabase(m_db.get());
}

void LlistatModel::tancar()
{
    store::PagedModel::buidar();
    m_camps.clear();
    m_db.reset();
}

void LlistatModel::setDescripcio(const DescripcioLlistat &d, const QString &textCap)
{
    m_descripcio = d;
    m_textCap = textCap;
}

void LlistatModel::buidarLlista()
{
    m_descripcio = DescripcioLlistat();
    m_camps.clear();
    setConsulta(Consulta());
    store::PagedModel::refresh();
}

void LlistatModel::Refresh()
{
    // This also resets the description, so a later Refresh needs setDescripcio again.
    if (!m_db || !tipusValid(m_descripcio.tipus)) {
        buidarLlista();
        return;
    }
    m_camps = columnesDeLlistat(*m_db, m_descripcio.tipus);
    Consulta c;
    c.columnes = m_camps;
    c.columnes << QStringLiteral("rowid");
    c.origen = taulaLlistat(m_descripcio.tipus);
    const ConsultaSql condicio = condicioLlistat(m_descripcio, m_textCap);
    // The query takes bare clauses, so the keyword is cut off: "where Rit=true" becomes
    // "Rit=true".
    c.condicio = condicio.sql.mid(QStringLiteral("where ").size());
    c.valors = condicio.params;
    c.ordre = ordreLlistat(m_descripcio).mid(QStringLiteral("order by ").size());
    c.columnaClau = QStringLiteral("rowid");
    c.clausALaDemanda = true;
    setConsulta(c);
    store::PagedModel::refresh();
}

qint64 LlistatModel::rowid(int row) const
{
    const QVariant k = clau(row);
    return k.isValid() && !k.isNull() ? k.toLongLong() : -1;
}

int LlistatModel::filaDeRowid(qint64 rowid) const
{
    return filaClau(rowid);
}

}  // namespace registry
