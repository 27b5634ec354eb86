#pragma once

#include <functional>

// Every connection of the process (the program's own, Qt's and the raw ones of the repair) goes
// through SQLite's default file layer. The store puts a layer of its own in front of it that binds
// each rollback journal to the state of its database (common::JournalStamp): a journal names no
// database, and one moved or copied beside another would be played back into it.
namespace store {

// Makes the stamping layer SQLite's default (once; later calls do nothing). The store calls it
// before it opens any connection; true when the layer is in place.
bool installJournalStamp();

// Test hook: told the name of a journal about to be played back, or of a log about to be taken
// in, once the layer has judged it and before the engine's handle on it is opened.
std::function<void(const char *name)> &companionTakeInHook();
// Test hook: told the name of a journal or log the engine deletes, once the layer has looked at
// what lies there and found it one it may delete, before anything at the name is deleted.
std::function<void(const char *name)> &companionDeleteHook();

}  // namespace store
