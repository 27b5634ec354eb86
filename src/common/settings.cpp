#include "common/settings.h"

#include <QSettings>

namespace common {

namespace {
QString fullKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}
}  // namespace

QString Settings::read(const QString &section, const QString &key)
{
    QSettings s(QStringLiteral("Torvel"), QStringLiteral("RG"));
    return s.value(fullKey(section, key)).toString();
}

void Settings::write(const QString &section, const QString &key, const QString &value)
{
    QSettings s(QStringLiteral("Torvel"), QStringLiteral("RG"));
    s.setValue(fullKey(section, key), value);
}

double Settings::leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    QString num;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        num += t.at(i++);
    bool digits = false;
    while (i < t.size() && t.at(i).isDigit()) {
        num += t.at(i++);
        digits = true;
    }
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        num += t.at(i++);
        while (i < t.size() && t.at(i).isDigit()) {
            num += t.at(i++);
            digits = true;
        }
    }
    return digits ? num.toDouble() : 0.0;
}

double Settings::readNumber(const QString &section, const QString &key)
{
    return leadingNumber(read(section, key));
}

int Settings::readInt(const QString &section, const QString &key)
{
    return static_cast<int>(readNumber(section, key));
}

}  // namespace common
