// Statics back to a new start: every registered variable to its program-start value, the
// visit's ones alone at a title visit, an owner left alone when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/Statics.h"

namespace {

// The start values differ from what zeroing would give (3, "start", mixed flags), so a reset that
// merely cleared the variables would fail.
struct Owner {
  static inline int level = 3;
  static inline std::string name = "start";
  static inline std::array<bool, 3> flags{true, false, true};
  static inline bool fighting = false;
};
// Registered at namespace scope, so this happens before any test can change a value, and below
// Owner, so its members are initialised first. One owner name covers both scopes.
inline const platform::StaticsRegistration kOwnerVisit{"TestOwner", platform::StaticsScope::Visit, Owner::fighting};
inline const platform::StaticsRegistration kOwnerRun{"TestOwner", platform::StaticsScope::Run, Owner::level, Owner::name,
                                                     Owner::flags};

void Dirty() {
  Owner::level = 99;
  Owner::name = "changed";
  Owner::flags = {false, true, false};
  Owner::fighting = true;
}

}  // namespace

TEST(Statics, ResetAllRestoresProgramStartValues) {
  Dirty();
  platform::ResetAllStatics();
  EXPECT_EQ(Owner::level, 3);
  EXPECT_EQ(Owner::name, "start");
  EXPECT_EQ(Owner::flags, (std::array<bool, 3>{true, false, true}));
  EXPECT_FALSE(Owner::fighting);
}

// Leaves level and name changed on purpose; the other tests call Dirty first and do not depend on
// what is left here.
TEST(Statics, TitleVisitClearsOnlyTheVisitsState) {
  Dirty();
  platform::ResetTransientStatics();
  EXPECT_FALSE(Owner::fighting);
  EXPECT_EQ(Owner::level, 99);
  EXPECT_EQ(Owner::name, "changed");
}

TEST(Statics, NamedOwnersAreLeftAlone) {
  Dirty();
  platform::ResetAllStaticsBut({"TestOwner"});
  EXPECT_EQ(Owner::level, 99);
  EXPECT_TRUE(Owner::fighting);
  // The exception lasted for that one call: a plain reset reaches the owner again.
  platform::ResetAllStatics();
  EXPECT_EQ(Owner::level, 3);
  auto owners = platform::StaticsOwners();
  EXPECT_NE(std::find(owners.begin(), owners.end(), "TestOwner"), owners.end());
}
