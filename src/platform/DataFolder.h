// The data folder as a whole: created private to the player, and checked at start for whether
// the game can write in it at all.
// Every file and folder the game creates from PrepareDataFolder on is the player's alone
// (umask 077: folders 0700, files 0600); the save, the service file and the log of an older
// run are tightened to 0600 as well.
#pragma once
#include <string>

namespace platform {

enum class FolderProblem { kNone, kFull, kNotWritable };

struct DataFolderState {
  FolderProblem problem = FolderProblem::kNone;
  std::string detail;  // the system's reason, for the log
  bool ok() const { return problem == FolderProblem::kNone; }
};

// Creates dir (0700) when missing and makes the process's new files private.
void PrepareDataFolder(const std::string& dir);

// Whether a small file can be created, written, synced and removed in dir. The answer for a
// folder is kept for the rest of the run, so the save and the service see the same one.
DataFolderState ProbeDataFolder(const std::string& dir);

// Tests: the next probes fail as if the system answered errno `err` (0: probe for real).
void SetDataFolderFault(int err);

}  // namespace platform
