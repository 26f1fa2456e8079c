// The option-slot lists shared by the promotion presets and the dragon altar: an entry i of a
// kind list, a grade list and a lock list; kind and grade 99 together mark a slot opened but
// not yet rolled. Stored as {"t":[...]} texts.
//
// Reading never trusts the store: a text that does not parse counts as empty; a kind and grade
// that disagree (one of them 99) or leave their ranges are put back to 99/99. Both are logged,
// so a damaged slot shows as opened and is rolled by the next reroll instead of indexing past
// the value tables.
#pragma once
#include <string>
#include <vector>

namespace option_slots {

inline constexpr int kUnrolled = 99;
inline constexpr int kGrades = 6;

// The list in `text` sized to `n` entries. An empty text gives `n` entries of `empty_fill`; a
// parsed list shorter than `n` is filled with 0; a longer one is cut to `n`.
std::vector<int> ReadList(const std::string& text, size_t n, int empty_fill, const std::string& what);
std::string WriteList(const std::vector<int>& list);
// Repairs every slot whose kind (0..kinds-1) and grade (0..5) disagree or leave their ranges.
// Returns the number repaired.
int Repair(std::vector<int>& kind, std::vector<int>& grade, int kinds, const std::string& what);
// Locks are 0 or 1.
void RepairLocks(std::vector<int>& lock, const std::string& what);

}  // namespace option_slots
