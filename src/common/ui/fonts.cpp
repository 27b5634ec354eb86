#include "common/ui/fonts.h"

#include <QFont>
#include <QStringList>

namespace common {

void installFontSubstitutes()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Metric-compatible faces first; a condensed face before a wide one for the narrow names.
    const struct {
        const char *name;
        QStringList standIns;
    } table[] = {
        {"Arial Narrow", {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")}},
        {"Arial", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"MS Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"Verdana", {QStringLiteral("DejaVu Sans")}},
    };
    for (const auto &row : table)
        QFont::insertSubstitutions(QString::fromLatin1(row.name), row.standIns);
}

}  // namespace common
