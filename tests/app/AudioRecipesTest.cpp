// Sound recipes without an audio device: the named cues and tracks exist, their lengths reach
// the clip registry, and synthesis gives audible, unclipped samples of that length.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Audio.h"
#include "engine/AudioRecipes.h"

namespace recipes = engine::AudioRecipes;

// Checks the sound recipes in three steps: lookup by name, the lengths RegisterAll puts into the
// clip registry, and the samples Synthesize returns. RegisterAll has to run before the registry is
// asked for a length.
TEST(AudioRecipes, TheGamesCuesAndTracksExist) {
  for (const char* n : {"ButtonBase01", "ButtonBase02", "ButtonBase03", "Equip", "Upgrade01", "Upgrade02", "Upgrade03",
                        "Etc_LevelUp", "DragonPoint", "DragonOpen", "Reward01", "SummonSound01", "Swing", "Hit", "Boss",
                        "Skill_01", "Skill_10", "Skill_02_2", "RockImpact01", "BGM_Title", "BGM_Map_0", "BGM_Map_1",
                        "BGM_Map_2", "BGM_Map_3", "BGM_Map_4"})
    EXPECT_NE(recipes::Find(n), nullptr) << n;
  EXPECT_EQ(recipes::Find("NoSuchClip"), nullptr);
}

TEST(AudioRecipes, RegisteredLengthsMatchTheSynthesis) {
  recipes::RegisterAll();
  const int rate = 8000;
  for (auto& r : recipes::All()) {
    EXPECT_FLOAT_EQ(engine::AudioClips::Get(r.name)->length, r.length) << r.name;
    auto s = recipes::Synthesize(r, rate);
    // A 1.5 s recipe at 8000 samples a second should give 12000, with 2 either way for rounding.
    EXPECT_NEAR(double(s.size()), r.length * rate, 2) << r.name;
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.05f) << r.name << " is silent";
    EXPECT_LE(peak, 1.0f) << r.name << " clips";
    // Tracks must last over 10 s and cues under 2 s, so a wrongly set music flag shows up here.
    if (r.music) EXPECT_GT(r.length, 10.0f) << r.name;
    else EXPECT_LT(r.length, 2.0f) << r.name;
  }
}

TEST(AudioRecipes, UnknownNamesSynthesiseASoftTick) {
  auto s = recipes::Synthesize("NoSuchClip", 8000);
  // At this rate the bounds mean longer than 12.5 ms and shorter than one second.
  EXPECT_GT(s.size(), 100u);
  EXPECT_LT(s.size(), 8000u);
}
