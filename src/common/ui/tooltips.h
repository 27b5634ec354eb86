#pragma once

#include <QString>

// Tooltips never show a caption's mnemonic mark: many tooltips take a menu or button caption from the
// message table ("&New Competition").
namespace common {

// The text without its mnemonic marks: a single "&" goes, "&&" becomes "&".
QString senseMnemonics(const QString &text);

// Installs, once, an application-wide filter that strips the mnemonic marks from every widget's
// tooltip when it is set (so a toolbar button takes its action's caption without the "&").
void installTooltipFilter();

}  // namespace common
