/*
 * Holds the registered statics in one list and runs their restore callbacks in registration order,
 * filtered by owner or scope.
 */
#include "platform/Statics.h"

#include <algorithm>

namespace platform {

std::vector<statics_detail::Entry>& statics_detail::Registry() {
  // Built on the first call, so registrations made during static initialization in other source
  // files find it ready.
  static std::vector<Entry> entries;
  return entries;
}

void ResetAllStatics() {
  for (auto& e : statics_detail::Registry()) e.restore();
}

void ResetAllStaticsBut(std::initializer_list<std::string_view> owners) {
  for (auto& e : statics_detail::Registry())
    if (std::find(owners.begin(), owners.end(), e.owner) == owners.end()) e.restore();
}

void ResetTransientStatics() {
  for (auto& e : statics_detail::Registry())
    if (e.scope == StaticsScope::Visit) e.restore();
}

std::vector<std::string> StaticsOwners() {
  std::vector<std::string> out;
  for (auto& e : statics_detail::Registry())
    if (std::find(out.begin(), out.end(), e.owner) == out.end()) out.push_back(e.owner);
  return out;
}

}  // namespace platform
