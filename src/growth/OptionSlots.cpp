/*
 * Turns stored texts into int lists of a fixed length and back, and mends bad entries: ReadList
 * comes first, then Repair on a kind and grade list together and RepairLocks on the locks.
 */
#include "growth/OptionSlots.h"

#include <fmt/format.h>

#include "data/Serialization.h"
#include "platform/Log.h"

namespace option_slots {

std::vector<int> ReadList(const std::string& text, size_t n, int empty_fill, const std::string& what) {
  if (text.empty()) return std::vector<int>(n, empty_fill);
  Serialization<int> s;
  if (!Serialization<int>::Parse(text, s)) {
    platform::LogWarn(fmt::format("Stored {} does not parse; read as empty", what));
    return std::vector<int>(n, empty_fill);
  }
  std::vector<int> list = std::move(s.t);
  // Three stored entries read with n = 5 gain two zeros, not empty_fill.
  list.resize(n, 0);
  return list;
}

std::string WriteList(const std::vector<int>& list) { return Serialization<int>(list).ToJson(); }

int Repair(std::vector<int>& kind, std::vector<int>& grade, int kinds, const std::string& what) {
  int repaired = 0;
  // Entries past the shorter list have no partner and are left alone.
  const size_t n = std::min(kind.size(), grade.size());
  for (size_t i = 0; i < n; ++i) {
    const int k = kind[i], g = grade[i];
    const bool unrolled = k == kUnrolled && g == kUnrolled;
    // A pair such as 3/99 fails both tests and becomes 99/99.
    const bool rolled = k >= 0 && k < kinds && g >= 0 && g < kGrades;
    if (unrolled || rolled) continue;
    platform::LogWarn(fmt::format("Stored {} slot {} holds kind {} grade {}; reset to an opened slot", what, i, k, g));
    kind[i] = grade[i] = kUnrolled;
    ++repaired;
  }
  return repaired;
}

void RepairLocks(std::vector<int>& lock, const std::string& what) {
  for (size_t i = 0; i < lock.size(); ++i) {
    if (lock[i] == 0 || lock[i] == 1) continue;
    platform::LogWarn(fmt::format("Stored {} lock {} is {}; read as {}", what, i, lock[i], lock[i] > 0 ? 1 : 0));
    // So 5 becomes 1 and -2 becomes 0.
    lock[i] = lock[i] > 0 ? 1 : 0;
  }
}

}  // namespace option_slots
