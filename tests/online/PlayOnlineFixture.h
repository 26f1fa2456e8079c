// The play scene's online screens on the scripted service: the ranking, chat and mail managers
// with their screens, a player record, a recording main screen (red dots) and a mail manager
// whose grants are recorded. The player is signed in as a guest named "나".
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CharacterInfo.h"
#include "economy/RewardManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "mainscreen/UIManager.h"
#include "online/APIManager.h"
#include "online/ChatManager.h"
#include "online/OnlineScreens.h"
#include "online/PostManager.h"
#include "online/RankManager.h"
#include "online/SignInSupport.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Statics.h"
#include "scenes/PlayScene.h"
#include "ui/GlobalToast.h"
#include "ui/Style.h"

namespace testing_support {

// The damage the ranking uploads, set by the test.
struct FixedRank : RankManager {
  platform::BigInteger rankDamage{123456789};
  platform::BigInteger normalDamage{4321};
  platform::BigInteger RankDamageNow() override { return rankDamage; }
  platform::BigInteger NormalDamageNow() override { return normalDamage; }
};

// Replaces the chat's damage source with a fixed text. It matches the default of
// FixedRank::normalDamage, but it is a literal here, so changing that field in a test does not
// change what the chat sees.
struct FixedChat : ChatManager {
  std::string NormalDamageNow() override { return "4321"; }
};

// Keeps each grant instead of paying it out. The override does not call the base method, so a test
// checks a mail reward by reading `grants`, in call order, and not by looking at the player's
// currency.
struct RecordingPost : PostManager {
  struct Grant_ {
    std::vector<int> codes;
    std::vector<std::string> amounts;
  };
  std::vector<Grant_> grants;
  void Grant(const std::vector<int>& codes, const std::vector<std::string>& amounts) override {
    grants.push_back({codes, amounts});
  }
};

// A main screen reduced to one red dot. Start and Update are emptied so the base class's own
// start-up and per-frame work does not run; NoticeSet follows index 11 and drops every other
// index.
struct DotUI : UIManager {
  void NoticeSet(int index, bool enable) override {
    if (index == 11) mailDot = enable;
  }
  void Start() override {}
  void Update() override {}
  bool mailDot = false;
};

// SetUp prepares the service, the store and the statics but does not build the scene. A test can
// therefore still script the service's answers before it calls Build, and then advances frames
// with Step. The manager pointers below stay null until Build has run.
class PlayOnlineTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(7);
    platform::ResetAllStatics();
    // The time scale is global to the process, so a value left by an earlier test would change how
    // far each step advances.
    engine::Time::timeScale = 1;
    platform::SetLogCapture(true);
    host = std::make_unique<engine::HeadlessHost>();
    online = InstallScriptedOnline();
    online.service->SetInitialised(true);
    online.service->GuestSignIn();
    online.service->SetNickname("나");
    // The nickname is set on the service and here as well, so the game's local name and the
    // service's name agree.
    DataManager::TempPlayerName = "나";
    online.service->SetServerTime(1'800'000'000);
    online.service->SetChatChannels(platform::Json::array(
        {platform::Json{{"serverAddress", "local"}, {"serverPort", 4000}, {"inDate", "channel-1"}}}));
    APIManager::ServiceSettingsSet();
    // Must follow ResetAllStatics, which would otherwise be free to overwrite the chosen tab.
    RankManager::iRankTabIndex = 1;
  }
  void TearDown() override { host.reset(); }

  // Builds the scene; the ranking's first load runs once the record exists (first frames).
  void Build(bool withRecord = true) {
    {
      engine::BuildScope scope;
      BuildGlobalToast();
      PlaySceneSetup setup;
      if (withRecord) setup.Only<CharacterInfo, RewardManager>();
      else setup.Only<RewardManager>();
      setup.StandIn<RankManager, FixedRank>()
          .StandIn<ChatManager, FixedChat>()
          .StandIn<PostManager, RecordingPost>()
          .StandIn<UIManager, DotUI>();
      setup.battleWorld = false;
      setup.overlays = [&](PlayScene& s) {
        engine::GameObject* main = engine::CreateCanvas("GameCanvas", Style::kOrderMain);
        engine::GameObject* popups = engine::CreateCanvas("PopupCanvas", Style::kOrderPopup);
        OnlineScreens o = BuildOnlineScreens(main, popups, s.get<RankManager>(), s.get<ChatManager>(), s.get<PostManager>());
        notice = o.notice;
      };
      PlayScene scene = BuildPlayScene(setup);
      rank = static_cast<FixedRank*>(scene.get<RankManager>());
      chat = static_cast<FixedChat*>(scene.get<ChatManager>());
      post = static_cast<RecordingPost*>(scene.get<PostManager>());
      ui = static_cast<DotUI*>(scene.get<UIManager>());
    }
  }

  // SetUp signs in without clearing the counts afterwards, so compare with a count taken just
  // before the action under test.
  int Calls(platform::ServiceOp op) const { return online.service->CallCount(op); }
  void Step(int frames = 1) { host->Step(frames, kDt); }
  // Gives an empty text both when no toast was built and when its text is empty.
  std::string Toast() const {
    return GlobalToast::instance && GlobalToast::instance->Text_Toast ? GlobalToast::instance->Text_Toast->text() : "";
  }
  // False for a missing object as well as a hidden one, so a mistyped path looks like a hidden
  // screen.
  bool Shown(const char* path) const {
    engine::GameObject* o = host->Find(path);
    return o && o->activeInHierarchy();
  }

  // Builds one ranking row with typed cells, such as {"rank":{"N":1}}. Rank and score are taken as
  // Json so a test can pass a number, a text or a malformed value. `info` is itself JSON kept as
  // text inside an "S" cell.
  static platform::Json Entry(const std::string& nick, platform::Json rank, platform::Json score,
                              const std::string& info = R"({"t":["5000","3","2"]})") {
    platform::Json e{{"nickname", {{"S", nick}}}, {"rank", {{"N", rank}}}, {"score", {{"N", score}}}};
    e["info"] = platform::Json{{"S", info}};
    return e;
  }

  std::unique_ptr<engine::HeadlessHost> host;
  ScriptedOnline online;
  // Borrowed from the built scene, not owned by the fixture; do not use them after TearDown has
  // reset the host.
  FixedRank* rank = nullptr;
  FixedChat* chat = nullptr;
  RecordingPost* post = nullptr;
  DotUI* ui = nullptr;
  NoticeManager* notice = nullptr;
};

}  // namespace testing_support
