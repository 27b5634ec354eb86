#pragma once

#include <QString>

namespace shell {

// The text of a message in the current language (state Idioma), or in Catalan when the current
// language has none (a first start whose language could not be detected).
QString text(int code);

}  // namespace shell
