#pragma once

#include <QString>
#include <stdexcept>

namespace common {

// The texts in the language the window side is using are in common/ui/current.h.
// Every text the program shows comes from the message table: codes 0001-1093 in four languages
// (1 Catalan, 2 Spanish, 3 English, 4 Portuguese), compiled into the program.

// A request for a code or language that does not exist.
class MissingText : public std::runtime_error {
public:
    MissingText(int code, int language);
    int code() const { return m_code; }
    int language() const { return m_language; }

private:
    int m_code;
    int m_language;
};

// The text of a code in a given language. Throws MissingText.
QString Missatge(int code, int language);
// The text, or fallback when the request fails (for captions that keep their design text).
QString MissatgeOr(int code, int language, const QString &fallback);
// The text, or "" when the request fails.
QString MissatgeOBuit(int code, int language);
// The end of a question composed of messages and a name or a count: " ?." in Catalan, as the
// program has always written it there, and "?" against the last word in the other languages.
QString finalPregunta(int language);
// Number of codes in the table.
int messageCount();

}  // namespace common
