// The player's save: one SQLite store in the data folder, opened once at program start.
#pragma once
#include <string>
#include <vector>

namespace SaveStore {

// Opens dataDir/save.db and installs it as the game's store. A damaged, empty or unreadable
// file is moved aside (never deleted) and the newest good backup takes its place, or a fresh
// store starts; the store records which keys wrote it and, when the settings' keys differ,
// holds every write in memory (nothing is repaired or saved). Writes wait for the end of the
// frame and go to the file in one transaction. What the player must know waits for the title
// screen (TakePendingNotice). Returns false when the store could not be opened at all (the
// game then runs on a memory store and keeps nothing). A data folder that cannot be written
// (full, or without write access) leaves the save as it is: it is only read, every write of
// the run stays in memory, the title says what failed and where, and Open returns false.
bool Open(const std::string& dataDir);
std::string SavePath(const std::string& dataDir);

// Commits the writes of the frame; a new failure to save is told once in a toast.
void EndOfFrame();

// A message for the title screen's notice popup (settings that were refused, for one).
void AddNotice(const std::string& text);
// The notice once (empty afterwards); paragraphs are separated by a blank line.
std::string TakePendingNotice();

// The fingerprint of the current check keys: a digest that never shows the keys.
std::string KeyFingerprint();
// "save fingerprint" meta name in the store.
inline constexpr const char* kFingerprintMeta = "key_fingerprint";

}  // namespace SaveStore
