// The title scene on scripted stand-ins: a fresh store, the scripted service and games sign-in.
#pragma once
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "online/LoginManager.h"
#include "online/SignInSupport.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"

namespace testing_support {

// A test sets up the store and the service first, then calls OpenTitle, because the title acts on
// what it finds there. SetUp may be called again inside a test to start over with a new store and
// service; the host is a member and carries on.
class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(11);
    platform::SetLogCapture(true);
    // Cleared first so that scenes registered by an earlier test do not remain beside the new
    // ones.
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    online = InstallScriptedOnline();
  }
  void TearDown() override { platform::SetLogCapture(false); }

  void OpenTitle() {
    host.LoadScene(1);
    host.Step();
    lm = LoginManager::instance;
    // A failed ASSERT leaves just this helper, so the calling test carries on with `lm` null.
    ASSERT_NE(lm, nullptr);
  }
  // A guest account that already has its nickname; the title signs it in by itself.
  void ReturningGuest(const std::string& nick = "기존") {
    online.service->GuestSignIn();
    online.service->SetNickname(nick);
    // Drops the calls made while preparing the account, so later counts start with the title's
    // own.
    online.service->ClearCalls();
    DataManager::LOGIN_INDEX = 2;
  }
  bool Shown(const char* path) const { return testing_support::Shown(host, path); }
  std::string Toast() const { return GlobalToast::instance->Text_Toast->text(); }
  bool ToastShown() const { return GlobalToast::instance->Obj_ShowToast->activeSelf(); }
  void ClearToast() {
    // Hides the toast and plants a marker text, so a later toast is noticed even if it repeats the
    // previous message.
    GlobalToast::instance->Obj_ShowToast->SetActive(false);
    GlobalToast::instance->Text_Toast->SetText("<none>");
  }
  int Calls(platform::ServiceOp op) const { return online.service->CallCount(op); }
  int Active() const { return engine::SceneManager::GetActiveScene().buildIndex; }

  engine::HeadlessHost host;
  ScriptedOnline online;
  LoginManager* lm = nullptr;
};

}  // namespace testing_support
