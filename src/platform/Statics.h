// Statics that return to a new start. Each owner registers its static variables once, next to
// their definitions (an inline registration after the class); the registration keeps a copy
// of their values at program start. ResetAll puts every registered variable back to that copy
// (a new player's first start: what the tests begin from); ResetTransient only the ones an
// owner marked as a visit's state (what the title scene clears before each play).
//
//   inline const platform::StaticsRegistration kStageManagerStatics{
//       "StageManager", platform::StaticsScope::Visit, StageManager::bNormalBossChallengeFlag, ...};
//
// Instance pointers (`instance`) are not registered: their objects set and clear them.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {

enum class StaticsScope {
  Run,    // kept for the whole run (loaded from the store, caches): back only on a new start
  Visit,  // a play visit's state: also cleared each time the title scene starts
};

namespace statics_detail {
struct Entry {
  std::string owner;
  StaticsScope scope;
  std::function<void()> restore;
};
std::vector<Entry>& Registry();
}  // namespace statics_detail

class StaticsRegistration {
 public:
  template <class... V>
  StaticsRegistration(const char* owner, StaticsScope scope, V&... vars) {
    auto saved = std::make_shared<std::tuple<V...>>(vars...);
    statics_detail::Registry().push_back(
        {owner, scope, [saved, &vars...] { std::tie(vars...) = *saved; }});
  }
};

// Every registered variable back to its program-start value.
void ResetAllStatics();
// Every registered variable but those of the named owners.
void ResetAllStaticsBut(std::initializer_list<std::string_view> owners);
// Only the variables registered with StaticsScope::Visit.
void ResetTransientStatics();
// The owners registered so far (for diagnostics and tests).
std::vector<std::string> StaticsOwners();

}  // namespace platform
