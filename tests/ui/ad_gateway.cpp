// The rewarded-ad gateway over scripted networks: the five outcomes, the one-ad-one-grant rule,
// stray callbacks, listeners per gateway object, and the buffs bought through it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "battle/BuffManager.h"
#include "data/DataManager.h"
#include "data/GuardedStore.h"
#include "economy/MissionManager.h"
#include "engine/HeadlessHost.h"
#include "platform/PrefStore.h"
#include "platform/ScriptedRewardedAds.h"
#include "platform/Settings.h"
#include "platform/Statics.h"
#include "scenes/IntroManager.h"
#include "ui/GlobalToast.h"

namespace {

struct CountMission : MissionManager {
  int adsWatched = 0;
  void MissionCondtionApply(int type, int index, int val) override {
    if (type == 1 && index == 5) adsWatched += val;
  }
};

class AdGateway : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetAllStaticsBut({});
    ends.clear();
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    auto a = std::make_unique<platform::ScriptedRewardedAds>();
    ads = a.get();
    platform::SetAds(std::move(a));
    host = std::make_unique<engine::HeadlessHost>();
    gt = BuildGlobalToast();
  }
  void TearDown() override {
    host.reset();
    platform::SetAds(nullptr);
  }
  // Raises a request that records its end.
  bool Request(int index = 0) {
    return gt->RewardedAdsRequest(index, [this](bool ok, int i) { ends.push_back({ok, i}); });
  }
  void Frames(int n = 1) { host->Step(n); }

  struct End { bool success; int index; };
  std::unique_ptr<engine::HeadlessHost> host;
  platform::ScriptedRewardedAds* ads = nullptr;
  GlobalToast* gt = nullptr;
  std::vector<End> ends;
};

TEST_F(AdGateway, SetUpMakesAndLoadsThePrimaryAdAndJoinsTheFallback) {
  EXPECT_EQ(ads->CountLog("create harudan-rewarded-local"), 1);
  EXPECT_EQ(ads->CountLog("load harudan-rewarded-local"), 1);
  EXPECT_EQ(ads->CountLog("init harudan-game-local"), 1);
  EXPECT_EQ(ads->listeners.size(), 1u);
  EXPECT_EQ(gt->mySurfacingId, "Rewarded_Android");
}

// The outcomes of one request: which network plays, what it reports, whether the waiter grants.
TEST_F(AdGateway, OutcomesTable) {
  struct Case {
    const char* name;
    bool primaryLoads, fallbackReady;
    platform::ScriptedAdOutcome outcome;
    bool granted;
    const char* shown;  // the log entry of the show, or "" for none
  };
  const Case cases[] = {
      {"primary watched", true, false, platform::ScriptedAdOutcome::Watched, true, "show primary"},
      {"primary closed early", true, false, platform::ScriptedAdOutcome::ClosedEarly, false, "show primary"},
      {"primary failed to show", true, false, platform::ScriptedAdOutcome::FailedToShow, false, "show primary"},
      {"fallback completed", false, true, platform::ScriptedAdOutcome::Watched, true, "show fallback Rewarded_Android"},
      // A skipped or failed fallback show earns nothing (and still ends the wait).
      {"fallback skipped", false, true, platform::ScriptedAdOutcome::ClosedEarly, false, "show fallback Rewarded_Android"},
      {"fallback failed", false, true, platform::ScriptedAdOutcome::FailedToShow, false, "show fallback Rewarded_Android"},
      {"fallback error", false, true, platform::ScriptedAdOutcome::Error, false, "show fallback Rewarded_Android"},
      {"sold out", false, false, platform::ScriptedAdOutcome::Watched, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ads->primaryLoads = c.primaryLoads;
    ads->fallbackReady = c.fallbackReady;
    if (!c.primaryLoads) {  // the set-up's ad was loaded before the switch: make a fresh one fail
      ads->ads.back()->loaded = false;
    }
    ads->outcomes.push_back(c.outcome);
    ASSERT_TRUE(Request(2));
    Frames(3);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].success, c.granted);
    EXPECT_EQ(ends[0].index, 2);
    EXPECT_FALSE(gt->bAdsSuccess);
    EXPECT_FALSE(gt->bAdsFail);
    EXPECT_FALSE(gt->bAdsBusy());
    if (*c.shown) EXPECT_EQ(ads->CountLog(c.shown), 1);
    else EXPECT_EQ(gt->Text_Toast->text(), GlobalToast::kAdsSoldOut);
  }
}

TEST_F(AdGateway, AClosedPrimaryAdIsReplacedByAFreshLoadedOne) {
  ASSERT_TRUE(Request());
  Frames(3);
  ASSERT_EQ(ads->ads.size(), 2u);
  EXPECT_TRUE(ads->ads[1]->loaded);
  EXPECT_FALSE(ads->ads[1]->shown);
  ASSERT_TRUE(Request());
  Frames(3);
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_TRUE(ends[1].success);
  EXPECT_TRUE(ads->ads[1]->shown);
}

TEST_F(AdGateway, SoldOutEndsTheWaiterWithoutAShow) {
  ads->ads.back()->loaded = false;
  ASSERT_TRUE(Request());
  Frames(1);  // the request step fails at once; the waiter, checked later in the frame, ends
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ads->CountLog("show primary"), 0);
  EXPECT_FALSE(ends[0].success);
}

TEST_F(AdGateway, EmptyIdsGiveTheSoldOutToast) {
  TearDown();
  SetUp();
  platform::Settings::Get().adUnitId.clear();
  platform::Settings::Get().adPlacement.clear();
  host.reset();
  host = std::make_unique<engine::HeadlessHost>();
  ads->fallbackReady = true;
  gt = BuildGlobalToast();
  ASSERT_TRUE(Request());
  Frames(2);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(ends[0].success);
  EXPECT_EQ(gt->Text_Toast->text(), GlobalToast::kAdsSoldOut);
}

TEST_F(AdGateway, OneAdOneGrant) {
  ASSERT_TRUE(Request(0));
  EXPECT_FALSE(Request(1)) << "a second request while one is pending";
  Frames(3);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].index, 0);
  // A result left over from before a request never ends the new waiter.
  gt->bAdsSuccess = true;
  ads->outcomes.push_back(platform::ScriptedAdOutcome::ClosedEarly);
  ASSERT_TRUE(Request(1));
  Frames(3);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_FALSE(ends[1].success);
}

TEST_F(AdGateway, StrayCallbacksChangeNothing) {
  // Nothing shown: a reward, a close, a fallback finish change no flag.
  auto first = ads->ads.back();
  first->callbacks.onUserEarnedReward();
  ads->FireFallbackFinish("Rewarded_Android", platform::AdShowResult::Completed);
  ads->FireFallbackError("boom");
  EXPECT_FALSE(gt->bAdsSuccess);
  EXPECT_FALSE(gt->bAdsFail);
  // A watched ad, then its doubled callbacks after the waiter ended.
  ASSERT_TRUE(Request());
  Frames(3);
  ASSERT_EQ(ends.size(), 1u);
  first->callbacks.onUserEarnedReward();
  first->callbacks.onAdClosed();
  EXPECT_FALSE(gt->bAdsSuccess);
  EXPECT_FALSE(gt->bAdsFail);
  EXPECT_EQ(ads->ads.size(), 2u) << "a discarded ad's close makes no new ad";
  // A fallback finish for another placement during a fallback show.
  ads->ads.back()->loaded = false;
  ads->fallbackReady = true;
  ads->outcomes.push_back(platform::ScriptedAdOutcome::Nothing);
  ASSERT_TRUE(Request());
  Frames(2);
  ads->FireFallbackFinish("other", platform::AdShowResult::Completed);
  Frames(2);
  EXPECT_EQ(ends.size(), 1u);
  ads->FireFallbackFinish("Rewarded_Android", platform::AdShowResult::Completed);
  Frames(2);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_TRUE(ends[1].success);
}

TEST_F(AdGateway, ADiscardedCopyRemovesOnlyItsOwnListener) {
  GlobalToast* second = BuildGlobalToast();  // the title's later copy
  ASSERT_NE(second, gt);
  EXPECT_EQ(ads->listeners.size(), 2u);
  Frames(2);  // the copy is destroyed at the end of the frame
  ASSERT_EQ(ads->listeners.size(), 1u);
  ads->ads.back()->loaded = false;
  ads->ads[0]->loaded = false;
  ads->fallbackReady = true;
  ASSERT_TRUE(Request());
  Frames(3);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].success) << "the kept gateway still hears the fallback";
}

// ---- buffs through the gateway -----------------------------------------------------------------

class BuffTest : public AdGateway {
 protected:
  void SetUp() override {
    AdGateway::SetUp();
    auto* o = engine::GameObject::Create("BuffManager");
    buffs = o->AddComponent<BuffManager>();
    missions = o->AddComponent<CountMission>();
    buffs->_MissionManager = missions;
  }
  BuffManager* buffs = nullptr;
  CountMission* missions = nullptr;
};

TEST_F(BuffTest, AWatchedAdStartsTheBuffAndAClosedOneDoesNot) {
  buffs->BuffActiveBtn(1);
  Frames(3);
  EXPECT_EQ(BuffManager::iAdsBuff[1], 1);
  EXPECT_EQ(DataManager::ADS_BUFF_02.get(), 1);
  EXPECT_TRUE(BuffManager::bBuffActive(1));
  EXPECT_EQ(missions->adsWatched, 1);
  ads->outcomes.push_back(platform::ScriptedAdOutcome::ClosedEarly);
  buffs->BuffActiveBtn(0);
  Frames(3);
  EXPECT_EQ(BuffManager::iAdsBuff[0], 0);
  EXPECT_EQ(missions->adsWatched, 2) << "a failed ad still counts";
  buffs->BuffActiveBtn(1);  // already running
  EXPECT_EQ(gt->Text_Toast->text(), BuffManager::kBuffActiveText);
}

TEST_F(BuffTest, TheRewardLandsWhenTheBuffObjectIsGone) {
  buffs->BuffActiveBtn(2);
  engine::Destroy(buffs->gameObject);
  Frames(4);
  EXPECT_EQ(BuffManager::iAdsBuff[2], 1);
  EXPECT_FALSE(gt->bAdsBusy());
}

TEST_F(BuffTest, EndsOnTheFirstFrameAfter1800SecondsOfUnscaledPlay) {
  buffs->BuffActiveBtn(0);
  Frames(3);
  ASSERT_EQ(BuffManager::iAdsBuff[0], 1);
  engine::Time::timeScale = 0.05f;  // slow motion does not stretch a buff
  auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      host->Step(1, 0.25f);
      buffs->BuffUpdate();  // the main screen's tick
    }
  };
  play(4 * 1800 - 1);  // 1799.75 s
  EXPECT_EQ(BuffManager::iAdsBuff[0], 1);
  EXPECT_EQ(buffs->ftempAdsBuffTime[0], 1799.75f);
  play(1);  // 1800.0: not yet past
  EXPECT_EQ(BuffManager::iAdsBuff[0], 1);
  play(1);
  EXPECT_EQ(BuffManager::iAdsBuff[0], 0);
  EXPECT_EQ(DataManager::ADS_BUFF_01.get(), 0);
  EXPECT_EQ(DataManager::ADS_BUFF_TIME_01.get(), 0.0f);
  engine::Time::timeScale = 1;
}

TEST_F(BuffTest, CheckpointsEverySixtySecondsAndResumes) {
  buffs->BuffActiveBtn(0);
  Frames(3);
  for (int i = 0; i < 119 * 10; ++i) {
    host->Step(1, 0.1f);
    buffs->BuffUpdate();
  }
  const float stored = DataManager::ADS_BUFF_TIME_01.get();
  EXPECT_NEAR(stored, 60.1f, 0.2f);
  // The next start resumes from the checkpoint.
  BuffManager::iAdsBuff = {};
  BuffManager::fAdsBuffTime = {};
  IntroManager::AwakeInit_BuffData();
  auto* o = engine::GameObject::Create("Again");
  auto* again = o->AddComponent<BuffManager>();
  again->AwakeInit_BuffData();
  EXPECT_EQ(again->ftempAdsBuffTime[0], stored);
  EXPECT_EQ(BuffManager::iAdsBuff[0], 1);
}

TEST_F(BuffTest, StoredTimesOutsideTheRangeAreHeld) {
  struct Case { float stored, read; };
  const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0}, {-5, 0}, {1e9f, 1800},
                        {std::numeric_limits<float>::infinity(), 1800}, {120, 120}};
  for (const Case& c : cases) {
    GuardedStore::SetFloat("ADS_BUFF_TIME_01", c.stored);
    IntroManager::AwakeInit_BuffData();
    EXPECT_EQ(BuffManager::fAdsBuffTime[0], c.read) << c.stored;
  }
}

TEST_F(BuffTest, NoAdsMakesEveryBuffUnlimited) {
  auto* text = engine::GameObject::Create("Time")->AddComponent<engine::Text>();
  buffs->text_PopUpBuffTime[1] = text;
  buffs->BuffAdsBuySet();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(BuffManager::bBuffActive(i));
  EXPECT_EQ(text->text(), "무제한");
  buffs->BuffActiveBtn(2);
  Frames(2);
  EXPECT_EQ(gt->Text_Toast->text(), BuffManager::kBuffActiveText);
  EXPECT_EQ(ads->CountLog("show primary"), 0);
}

}  // namespace

// ---- the desktop overlay -----------------------------------------------------------------------

#include "support/LayoutAssert.h"
#include "ui/AdOverlay.h"

namespace {

class DesktopAdOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetAllStaticsBut({});
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::SetAds(ui_ads::MakeDesktopRewardedAds());
    host = std::make_unique<engine::HeadlessHost>();
    gt = BuildGlobalToast();
  }
  void TearDown() override {
    host.reset();
    platform::SetAds(nullptr);
  }
  std::unique_ptr<engine::HeadlessHost> host;
  GlobalToast* gt = nullptr;
  std::vector<bool> ends;
};

TEST_F(DesktopAdOverlay, WatchedToTheEndRewardsClosedEarlyDoesNot) {
  ASSERT_TRUE(gt->RewardedAdsRequest(0, [this](bool ok, int) { ends.push_back(ok); }));
  host->Step(2);
  engine::GameObject* overlay = host->Find("AdCanvas/AdOverlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->activeInHierarchy());
  EXPECT_LAYOUT_OK();
  host->StepSeconds(ui_ads::kAdSeconds + 0.2f);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0]);
  EXPECT_FALSE(overlay->activeInHierarchy());
  // A fresh ad; closed early with the button.
  ASSERT_TRUE(gt->RewardedAdsRequest(0, [this](bool ok, int) { ends.push_back(ok); }));
  host->Step(2);
  host->StepSeconds(1);
  ASSERT_TRUE(host->Click("AdCanvas/AdOverlay/Panel/CloseBtn"));
  host->Step(2);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_FALSE(ends[1]);
}

// The back key while the ad shows answers the ad only (closed early: no reward); the quit popup
// beneath neither opens then nor on the frames after; with the ad gone the key works again.
TEST_F(DesktopAdOverlay, BackKeyClosesTheAdAndNotTheQuitPopup) {
  ASSERT_NE(gt->obj_GameQuitPopUp, nullptr);
  ASSERT_TRUE(gt->RewardedAdsRequest(0, [this](bool ok, int) { ends.push_back(ok); }));
  host->Step(2);
  engine::GameObject* overlay = host->Find("AdCanvas/AdOverlay");
  ASSERT_TRUE(overlay && overlay->activeInHierarchy());
  ASSERT_TRUE(gt->bAdOnScreen());
  host->PressBack();
  host->Step();
  EXPECT_FALSE(overlay->activeInHierarchy());
  EXPECT_FALSE(gt->obj_GameQuitPopUp->activeSelf());
  host->Step(3);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(ends[0]);
  EXPECT_FALSE(gt->obj_GameQuitPopUp->activeSelf());
  EXPECT_FALSE(gt->bAdOnScreen());
  host->PressBack();
  host->Step();
  EXPECT_TRUE(gt->obj_GameQuitPopUp->activeSelf());
}

// Whichever of the two reads the key first in a frame, the ad takes it: here the overlay is
// made before the service, so it runs first and closes the ad before the service looks.
TEST_F(DesktopAdOverlay, BackKeyGoesToTheAdWhenTheOverlayRunsFirst) {
  ASSERT_TRUE(gt->RewardedAdsRequest(0, [this](bool ok, int) { ends.push_back(ok); }));
  host->Step(2);
  host->StepSeconds(ui_ads::kAdSeconds + 0.2f);
  ASSERT_EQ(ends.size(), 1u);
  // A second service built after the overlay (the kept overlay now runs before it).
  engine::Destroy(gt->gameObject);
  host->Step();
  GlobalToast* later = BuildGlobalToast();
  host->Step();
  ASSERT_EQ(GlobalToast::instance, later);
  ASSERT_TRUE(later->RewardedAdsRequest(0, [this](bool ok, int) { ends.push_back(ok); }));
  host->Step(2);
  ASSERT_TRUE(later->bAdOnScreen());
  host->PressBack();
  host->Step();
  EXPECT_FALSE(host->Find("AdCanvas/AdOverlay")->activeInHierarchy());
  EXPECT_FALSE(later->obj_GameQuitPopUp->activeSelf());
  host->Step(2);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_FALSE(ends[1]);
}

}  // namespace
