#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

#include "printing/motor.h"

namespace printing {

// One record of a report: its columns by lower-case name.
using Registre = QHash<QString, QVariant>;

// What a report builder adds to the common builder steps.
struct Constructor {
    // The records, in order (SQL over the data file with bound values; column names only from
    // fixed lists).
    QString sql;
    QVariantList params;
    // A value for a code of the builder's own ("$..."); return false to fall back to the
    // record's column.
    std::function<bool(const QString &code, const Registre &record, QString *value)> valor;
    // Six-character values beginning with "0" lose that "0" (marks such as 09.500).
    bool retallarZero = false;
    // The records carry a federation (Fed) for the "$Flags" code.
    bool banderes = false;
    // The builder is a ranking builder: a page break first when a page was begun in this job.
    bool ranquing = false;
};

// The common builder steps: read the records and the format's settings row, measure the row,
// begin the first page with its frame, then draw every record's body elements row by row,
// applying the page-break rule. Returns the number of records drawn (0: nothing printed).
int construir(Motor &motor, const Constructor &c);

// The team penalties list (IMPRIMIRCOMPEPENAL), in the order of the competition-lists order box:
// by penalty code on its first entry, by team on any other.
int IMPRIMIRCOMPEPENAL(Motor &motor);

// The value a body text prints, after the trimming of six-character values that begin with "0".
QString retallarZero(const QString &value);

}  // namespace printing
