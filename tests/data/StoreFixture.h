// A fresh in-memory preference store and default settings for each test.
#pragma once
#include <gtest/gtest.h>

#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"

class MemoryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(12345);
    platform::Random::ClearScript();
  }
  platform::PrefStore& store() { return platform::Prefs(); }
};
