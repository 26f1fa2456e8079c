// The player's save: one SQLite store in the data folder, opened once at program start.
#pragma once
#include <string>

namespace SaveStore {

// Opens dataDir/save.db and installs it as the game's store. A damaged file is moved aside
// (never deleted) and a fresh store used; the message for the player is kept for the title
// screen (PendingNotice). Returns false when the store could not be opened at all (the game
// then runs on a memory store and keeps nothing).
bool Open(const std::string& dataDir);
std::string SavePath(const std::string& dataDir);
// The notice once (empty afterwards).
std::string TakePendingNotice();

}  // namespace SaveStore
