#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "store/pagedmodel.h"

namespace competition_window {

// A data control of the window: a database file, its connect text (";pwd=" + password) and a
// record source (a SELECT text of the program's own, never built from typed values). Refresh()
// reads the rows once (a snapshot of the program's paged model); the rows are offered as a read-only
// table model for the drop-down lists. The file is opened for the read and closed after it.
class DataControl : public store::PagedModel {
    Q_OBJECT
public:
    explicit DataControl(QObject *parent = nullptr);

    QString DatabaseName;
    QString Connect;
    QString RecordSource;

    // Reads the record source again. Throws store::StoreError when the file or the text fails;
    // the rows read before are then kept.
    void Refresh();
    bool refreshed() const { return m_refreshed; }

    QStringList fieldNames() const { return nomsColumnes(); }
    QVariant value(int row, const QString &field) const { return valor(row, field); }
    // Header captions of the drop-down columns (Strings).
    void setCaption(int column, const QString &caption) { setCapcalera(column, caption); }

private:
    bool m_refreshed = false;
};

}  // namespace competition_window
