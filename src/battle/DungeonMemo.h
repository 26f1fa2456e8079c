// The memo lists of the dungeons' stage formulas: one rule for all of them. A request for
// index n grows the list from its last value (or the seed) up to n and returns entry n; the
// list only grows and its values never change. Indexes are bounded first: below 0 reads as 0,
// above the cap as the cap (logged once per list), so no list grows past what play can reach.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/BigInteger.h"
#include "platform/Log.h"

namespace dungeon_memo {

inline int BoundIndex(int index, int cap, const char* list) {
  if (index >= 0 && index <= cap) return index;
  static std::string lastWarned;
  if (lastWarned != list) {
    lastWarned = list;
    platform::LogWarn(std::string("Dungeon formula ") + list + ": index " + std::to_string(index) +
                      " outside 0.." + std::to_string(cap) + ", bounded");
  }
  return index < 0 ? 0 : cap;
}

// step(v, i) turns the value of index i - 1 into that of index i.
template <class Step>
const platform::BigInteger& Grow(std::vector<platform::BigInteger>& list, platform::BigInteger& v, long seed, int n,
                                 Step step) {
  if (static_cast<int>(list.size()) < n + 1) {
    if (list.empty()) v = seed;
    else v = list.back();
    // Room to double: requests one index further each (a sum over the levels) must not move
    // the whole list every time.
    if (list.capacity() < static_cast<size_t>(n) + 1) list.reserve(std::max(static_cast<size_t>(n) + 1, 2 * list.capacity()));
    for (int i = static_cast<int>(list.size()); i <= n; ++i) {
      if (i > 0) step(v, i);
      list.push_back(v);
    }
  }
  return list[static_cast<size_t>(n)];
}

}  // namespace dungeon_memo
