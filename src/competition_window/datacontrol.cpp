/*
 * Loads a data control's rows through a connection that lives only for one Refresh() call, then
 * leaves the model without a database.
 */
#include "competition_window/datacontrol.h"

#include "store/database.h"

namespace competition_window {

DataControl::DataControl(QObject *parent) : store::PagedModel(parent) {}

void DataControl::Refresh()
{
    store::Database db = store::Database::open(DatabaseName, Connect);
    Consulta c;
    c.text = RecordSource;
    store::Database *abans = database();
    const Consulta consultaAbans = consulta();
    setDatabase(&db);
    setConsulta(c);
    try {
        llegirInstantania();
    } catch (...) {
        setDatabase(abans);
        setConsulta(consultaAbans);
        throw;
    }
    // db dies at return, so the model must not keep its address.
    setDatabase(nullptr);
    m_refreshed = true;
}

}  // namespace competition_window
