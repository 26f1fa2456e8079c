/*
 * Checks that table 0 is named "UserData" and that negative or larger numbers give an empty name.
 */
#include <gtest/gtest.h>

#include "data/SaveDataManager.h"

TEST(SaveDataManager, TableNames) {
  struct Case { int table; const char* name; };
  const Case cases[] = {{0, "UserData"}, {1, ""}, {-1, ""}, {99, ""}};
  for (const auto& c : cases) EXPECT_EQ(SaveDataManager::sDataTableName(c.table), c.name) << c.table;
}
