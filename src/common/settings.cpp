/*
 * Settings are stored as text through a short-lived QSettings object per call, all on one
 * organisation and application pair; numeric reads fetch that text first and parse it with
 * markValue().
 */
#include "common/settings.h"

#include "common/marks.h"

#include <QSettings>

namespace common {

namespace {
// The slash makes the section a QSettings group, so reads and writes must both build keys here.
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
    // The same leading-number rule as the numeric reading of a mark.
    return markValue(text);
}

double Settings::readNumber(const QString &section, const QString &key)
{
    return leadingNumber(read(section, key));
}

int Settings::readInt(const QString &section, const QString &key)
{
    // The cast drops the fraction toward zero: 2.9 becomes 2.
    return static_cast<int>(readNumber(section, key));
}

QString connectText(const QString &password)
{
    return QStringLiteral(";pwd=") + password;
}

}  // namespace common
