// Every test starts from a new start's statics, so a test executable gives the same results
// run as one process as one test per process.
#include <gtest/gtest.h>

#include "platform/Statics.h"

namespace {

class FreshStatics : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { platform::ResetAllStatics(); }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
  return true;
}();

}  // namespace
