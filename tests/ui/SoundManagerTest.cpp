// Sound cues: pool routing and dropping, the hit rotation, the volume model and encoding.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/HeadlessHost.h"
#include "ui/OptionManager.h"
#include "ui/SoundManager.h"

namespace {

// Builds a fresh SoundManager for each test and reads what was played from the null audio
// backend's list of records. The host is a member, so it exists before SetUp builds the manager.
// Tests either count the records with Played or look at the newest one with Last.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sm = BuildSoundManager();
    // A manager left registered by an earlier test would fail here, since a later copy does not
    // take over the instance.
    ASSERT_EQ(SoundManager::instance, sm);
    null = engine::Audio::Null();
    ASSERT_NE(null, nullptr);
    // Drops whatever building the manager may have played, so counts start at zero.
    null->played.clear();
  }
  size_t Played() const { return null->played.size(); }
  // Needs at least one record: back() on an empty list is undefined.
  const engine::PlayRecord& Last() const { return null->played.back(); }

  engine::HeadlessHost host;
  SoundManager* sm = nullptr;
  engine::NullAudioBackend* null = nullptr;
};

TEST_F(SoundTest, CueWithNoIdleSourceIsDropped) {
  for (size_t i = 0; i < sm->_soundEffect.size(); ++i) sm->SoundSfxPlay(3);
  EXPECT_EQ(Played(), sm->_soundEffect.size());
  EXPECT_EQ(sm->IdleSource(), nullptr);

  // Tries the three ways to ask for a cue: by number, by clip and as a skill. The skill cue is
  // delayed, so two frames are stepped to let it come due before the count is checked.
  sm->SoundSfxPlay(5);
  sm->SoundSfxPlay(sm->Upgrade01);
  sm->SkillSoundSfxPlay(3, 0, 0);
  host.Step(2);
  EXPECT_EQ(Played(), sm->_soundEffect.size()) << "no queue: busy sources drop the cue";

  host.StepSeconds(0.6f);  // the clips (0.5 s) have ended
  sm->SoundSfxPlay(sm->Upgrade01);
  ASSERT_EQ(Played(), sm->_soundEffect.size() + 1);
  EXPECT_EQ(Last().clip, "Upgrade01");
}

TEST_F(SoundTest, FirstIdleSourceIsTaken) {
  sm->SoundSfxPlay(2);
  EXPECT_TRUE(sm->_soundEffect[0]->_audioSource->isPlaying());
  EXPECT_FALSE(sm->_soundEffect[1]->_audioSource->isPlaying());
  sm->SoundSfxPlay(sm->Reward01);
  EXPECT_TRUE(sm->_soundEffect[1]->_audioSource->isPlaying());
  // Sources 0 and 1 are busy, so the search from the front stops at 2.
  EXPECT_EQ(sm->IdleSource(), sm->_soundEffect[2]);
}

TEST_F(SoundTest, SwingAlwaysUsesItsOwnSource) {
  // With every pool source busy, a swing that went through the pool would be dropped; both being
  // recorded shows that cue 0 goes round it.
  for (auto* s : sm->_soundEffect) s->PlaySound(sm->Equip);  // pool busy
  null->played.clear();
  sm->SoundSfxPlay(0);
  sm->SoundSfxPlay(0);  // busy swing source: the one-shot overlaps
  ASSERT_EQ(Played(), 2u);
  EXPECT_EQ(null->played[0].clip, "Swing");
  EXPECT_TRUE(sm->_soundEffect_Swing->_audioSource->isPlaying());
}

TEST_F(SoundTest, HitsRotateOverHitSourcesAtEightTenthsOfBase) {
  ASSERT_EQ(sm->_soundEffect_Hit.size(), 3u);
  sm->SFX_VOLUME(0.3f);
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    // The index is read before the cue, so it names the source about to be used. It moves on after
    // each hit and wraps at 3, which leaves it at 1 after the fourth.
    order.push_back(sm->iHitIndex);
    sm->SoundSfxPlay(1);
    // 0.3 * 0.8 = 0.24.
    EXPECT_NEAR(Last().volume, 0.24f, 1e-6f);
    EXPECT_EQ(Last().clip, "Hit");
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(sm->iHitIndex, 1);
}

TEST_F(SoundTest, MutedSourcePlaysNextCueAtBaseVolume) {
  sm->SFX_VOLUME(0.5f);
  sm->SFX_OFF();
  EXPECT_EQ(sm->_soundEffect[0]->_audioSource->volume, 0.0f);
  // Muting zeroes the live volume but keeps the base in fAwakeVolume, and the next cue takes its
  // volume from that base.
  EXPECT_EQ(sm->_soundEffect[0]->fAwakeVolume, 0.5f);
  sm->SoundSfxPlay(sm->Equip);
  EXPECT_FLOAT_EQ(Last().volume, 0.5f);
}

TEST_F(SoundTest, SkillCuesWaitAFrameAndNeedAClip) {
  sm->SkillSoundEffectsClips[2] = nullptr;
  // Of the two cues below one plays: the first finds entry 4 empty, while the second gets
  // Skill_02_2 even with entry 2 empty, so its clip does not come from there.
  sm->SkillSoundEffectsClips[4] = nullptr;
  sm->SkillSoundSfxPlay(4, 0, 0);
  sm->SkillSoundSfxPlay(2, 1, 0);
  EXPECT_EQ(Played(), 0u) << "a delayed cue does not start in the calling frame";
  host.Step(2);
  ASSERT_EQ(Played(), 1u);
  EXPECT_EQ(Last().clip, "Skill_02_2");
}

// Skills ask for their cue from their per-frame step with a delay of 0.
class SkillCueCaller : public engine::Component {
 public:
  bool asked = false;
  void Update() override {
    if (asked) return;
    // Set so that later frames ask for nothing, which lets the test tell a repeated cue from a
    // repeated request.
    asked = true;
    SoundManager::instance->SkillSoundSfxPlay(3, 0, 0);
  }
};

TEST_F(SoundTest, SkillCueAskedDuringAFrameStartsOnTheNextFrame) {
  engine::GameObject::Create("Caller")->AddComponent<SkillCueCaller>();
  host.Step();
  EXPECT_EQ(Played(), 0u) << "a cue asked for in this frame's updates waits for the next frame";
  host.Step();
  ASSERT_EQ(Played(), 1u);
  host.Step(3);
  EXPECT_EQ(Played(), 1u);
}

TEST_F(SoundTest, ButtonClicksByIndex) {
  struct Case { int index; const char* clip; };
  const Case cases[] = {{0, nullptr}, {1, "ButtonBase01"}, {2, "ButtonBase02"}, {3, "ButtonBase03"}, {4, nullptr}};
  auto* button = engine::GameObject::Create("Button")->AddComponent<PlaySoundButton>();
  for (const Case& c : cases) {
    // Longer than a 0.5 s clip, so the previous click has ended and silence for 0 or 4 cannot be
    // blamed on a busy source.
    host.StepSeconds(0.6f);
    null->played.clear();
    button->PlaySound(c.index);
    if (!c.clip) {
      EXPECT_EQ(Played(), 0u) << c.index;
    } else {
      ASSERT_EQ(Played(), 1u) << c.index;
      EXPECT_EQ(Last().clip, c.clip);
    }
  }
}

TEST_F(SoundTest, MusicSwitchPlaysTheNewTrackAtItsPitch) {
  sm->PlayBgm(0, 0.98f);
  ASSERT_EQ(Played(), 1u);
  EXPECT_EQ(Last().clip, "BGM_Title");
  EXPECT_FLOAT_EQ(Last().pitch, 0.98f);
  EXPECT_TRUE(Last().loop);
  sm->PlayBgm(0, 0.98f);
  EXPECT_EQ(Played(), 1u) << "the playing track is not restarted";
  sm->PlayBgm(2, 1.1f);
  ASSERT_EQ(Played(), 2u);
  EXPECT_EQ(Last().clip, "BGM_DragonRoom");
  sm->StopBgm();
  EXPECT_FALSE(sm->audiosource_Bgm->isPlaying());
}

TEST_F(SoundTest, StoredVolumeStepsApplyThroughTheEncoding) {
  OptionManager::bgm_volume = 3;
  OptionManager::sfx_volume = 7;
  sm->ApplyStoredVolumes();
  // Stored steps count down from full volume: step 3 plays at 1 - 0.3 = 0.7 and step 7 at 0.3.
  EXPECT_NEAR(sm->audiosource_Bgm->volume, 0.7f, 1e-6f);
  sm->SoundSfxPlay(sm->Equip);
  EXPECT_NEAR(Last().volume, 0.3f, 1e-6f);
}

TEST_F(SoundTest, LaterCopyIsNotRegistered) {
  SoundManager* second = BuildSoundManager();
  EXPECT_NE(second, sm);
  EXPECT_EQ(SoundManager::instance, sm);
  EXPECT_TRUE(sm->gameObject->dontDestroyOnLoad());
  // The second manager is built and returned, but it neither replaces the instance nor is kept
  // across scene loads.
  EXPECT_FALSE(second->gameObject->dontDestroyOnLoad());
}

TEST(OptionVolume, StepsAndSliderValues) {
  struct Case { float slider; int step; float played; };
  // The slider is rounded to the nearest tenth and stored inverted: 0.26 becomes step 7 and plays
  // at 0.3, while 0.04 becomes step 10, which is silence.
  const Case cases[] = {{1.0f, 0, 1.0f}, {0.0f, 10, 0.0f}, {0.26f, 7, 0.3f}, {0.5f, 5, 0.5f}, {0.04f, 10, 0.0f}};
  for (const Case& c : cases) {
    int v = OptionManager::iVolumeGet(c.slider);
    EXPECT_EQ(v, c.step) << c.slider;
    EXPECT_NEAR(OptionManager::fVolumeSet(v), c.played, 1e-6f) << c.slider;
  }
}

}  // namespace
