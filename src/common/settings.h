#pragma once

#include <QString>

namespace common {

// The per-user settings store (organisation "Torvel", application "RG"): text values addressed by
// section and key. A key never written reads as the empty text; each reader applies its own
// default. Nothing is ever deleted: a value is cleared by writing "".
class Settings {
public:
    static QString read(const QString &section, const QString &key);
    static void write(const QString &section, const QString &key, const QString &value);
    // The number the stored text begins with (after leading blanks); 0 when empty or not a number.
    static double readNumber(const QString &section, const QString &key);
    static int readInt(const QString &section, const QString &key);
    // The number a text begins with, by the same rule.
    static double leadingNumber(const QString &text);
};

// The connect text (";pwd=" and the password) a password-protected file is opened with.
QString connectText(const QString &password);

}  // namespace common
