// The title's sign-in flow end to end on the scripted service: the start-up, a first guest,
// the nickname, Game Start and play; returning players, the games sign-in and the dead ends.
#include <gtest/gtest.h>

#include "data/CharacterInfo.h"
#include "scenes/IntroManager.h"
#include "online/APIManager.h"
#include "online/RankManager.h"
#include "online/TitleFixture.h"
#include "platform/Device.h"

using platform::ServiceOp;
using platform::ServiceResult;
using testing_support::TitleTest;
namespace title = testing_support::title;

// Runs a start with no stored sign-in kind. The settings and static names are checked first, then
// the 2 s client wait, and last the buttons, so the early absence checks have to come before the
// StepUntil below.
TEST_F(TitleTest, StartUpSettingsVersionAndSignInButtonsAtTwoSeconds) {
  OpenTitle();
  EXPECT_EQ(lm->text_Version->text(), "Version 1.0.4");
  EXPECT_EQ(engine::Time::targetFrameRate, 60);
  EXPECT_EQ(engine::Time::vSyncCount, 0);
  EXPECT_TRUE(platform::Device::RunInBackground());
  EXPECT_TRUE(platform::Device::ScreenNeverSleeps());
  EXPECT_TRUE(online.games->Active());
  EXPECT_TRUE(online.games->Config().requestIdToken);
  EXPECT_TRUE(online.games->Config().requestServerAuthCode);
  EXPECT_FALSE(online.games->Config().forceRefresh);
  EXPECT_EQ(LoginManager::sBackEndClientAppID, platform::Settings::Get().serviceAppId);
  EXPECT_EQ(RankManager::sStageRankTable, "stageranking");
  EXPECT_EQ(RankManager::sDamageRankColumn, "damage");
  // Set to 0 by hand so that two effects can be told apart: an ordinary frame must leave it alone,
  // while IntroDataSet must bring it to 1.
  RankManager::iRankTabIndex = 0;
  host.Step();  // the title loader has run in the first frame; a visit resets the tab
  EXPECT_EQ(RankManager::iRankTabIndex, 0);
  lm->_IntroManager->IntroDataSet();
  EXPECT_EQ(RankManager::iRankTabIndex, 1);

  EXPECT_FALSE(Shown(title::kLoginGroup));
  EXPECT_EQ(Calls(ServiceOp::ServiceInitialise), 0) << "the client waits 2 s";
  // The wait ends in the first frame that shows the buttons, so the time check that follows
  // measures when they appeared. Two frames of slack at 60 fps accept about 1.97 to 2.03 s.
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
  EXPECT_NEAR(engine::Time::time, 2.0f, 2.0f / 60);
  EXPECT_TRUE(Shown("IntroCanvas/LoginGroup/GoogleLoginBtn"));
  EXPECT_FALSE(Shown("IntroCanvas/LoginGroup/AppleLoginBtn"));
  EXPECT_FALSE(Shown(title::kGameStartBtn));
  EXPECT_FALSE(Shown(title::kUpdatePopup));
  EXPECT_EQ(Calls(ServiceOp::GuestSignIn), 0) << "no sign-in kind stored yet";
  // The secret key is handed to the client but never written to the call log or the debug log.
  EXPECT_EQ(online.service->CallLogText().find(platform::Settings::Get().signatureKey), std::string::npos);
  EXPECT_EQ(platform::CapturedLog().find(platform::Settings::Get().signatureKey), std::string::npos);
}

// Follows a new guest from the first press to scene 2. Each stage depends on the one before: the
// guest press opens the nickname popup, its OK button runs the service calls, and their success
// brings up Game Start after a delay.
TEST_F(TitleTest, FirstGuestCreatesANicknameAndReachesPlay) {
  OpenTitle();
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
  ASSERT_TRUE(host.Click(title::kGuestBtn));
  host.Step();
  ASSERT_TRUE(Shown(title::kNickPopup));
  EXPECT_FALSE(Shown(title::kLoginGroup));
  // 2 is the guest kind, and the games sign-in test expects 1 here. The stored preference is what
  // lets a later title sign in without a press, so it is checked along with the static copy.
  EXPECT_EQ(DataManager::LOGIN_INDEX.get(), 2);
  EXPECT_EQ(LoginManager::iLoginIndex, 2);

  ASSERT_TRUE(host.Click(title::kNickInput));
  host.Step();
  host.Type("하루단");
  host.Step();
  // Drops the calls made by the start and the guest sign-in, so that the list compared below
  // begins with the nickname check.
  online.service->ClearCalls();
  ASSERT_TRUE(host.Click(title::kNickOk));
  host.Step();  // the click dispatches in this frame: check, create, user info, top three, own row
  // Taken after the frame in which the service calls ran. The Game Start delay is measured from
  // this moment, not from the guest press.
  const float readAt = engine::Time::time;
  EXPECT_FALSE(Shown(title::kNickPopup));
  EXPECT_EQ(online.service->Nickname(), "하루단");
  EXPECT_EQ(DataManager::PLAYER_NAME.get(), "하루단");
  EXPECT_EQ(DataManager::TempPlayerName, "하루단");
  EXPECT_EQ(DataManager::PLAYER_CODE.get(), online.service->GuestId());
  // Guards the comparison above, which would also hold if both ids were empty.
  EXPECT_FALSE(DataManager::PLAYER_CODE.get().empty());
  // The whole list is compared, so a missing, repeated or reordered call fails. The duplicate
  // check has to precede the create, and the user info is read only once the name exists.
  const std::vector<ServiceOp> expected{ServiceOp::NicknameDuplicateCheck, ServiceOp::NicknameCreate,
                                        ServiceOp::UserInfo, ServiceOp::BoardTop, ServiceOp::OwnRows};
  std::vector<ServiceOp> seen;
  for (const auto& c : online.service->Calls()) seen.push_back(c.op);
  EXPECT_EQ(seen, expected) << online.service->CallLogText();
  EXPECT_TRUE(GlobalToast::instance->RefreshRunning());

  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 5));
  // The delay counts from the reads, with one and a half frames allowed, about 0.025 s.
  EXPECT_NEAR(engine::Time::time - readAt, LoginManager::kStartGroupDelay, 1.5f / 60);
  EXPECT_FALSE(Shown(title::kLoginGroup));

  ASSERT_TRUE(host.Click(title::kGameStartBtn));
  // Waits for the scene index and for CharacterInfo together, so reaching play means that its
  // objects exist too, not only that the scene number changed.
  ASSERT_TRUE(host.StepUntil([&] { return Active() == 2 && CharacterInfo::instance; }, 5));
  EXPECT_TRUE(GlobalToast::instance->RefreshRunning()) << "the refresh outlives the title";
}

// With a guest already stored, no button is pressed: the sign-in runs when the client is ready,
// and the nickname popup is passed over because the service already holds a name.
TEST_F(TitleTest, ReturningGuestSignsInByItselfAndARowSetsTheRowId) {
  ReturningGuest();
  // Cells carry their type as a key, so the id sits under "S". The row {"inDate":{"S":"row-7"}}
  // must end up as the plain text row-7 in sUserInDate.
  online.service->SetRows("UserData", platform::Json::array({platform::Json{{"inDate", {{"S", "row-7"}}}}}));
  OpenTitle();
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 8));
  EXPECT_FALSE(Shown(title::kLoginGroup));
  EXPECT_FALSE(Shown(title::kNickPopup));
  EXPECT_EQ(RankManager::sUserInDate, "row-7");
  EXPECT_EQ(DataManager::PLAYER_NAME.get(), "기존");
  EXPECT_EQ(Calls(ServiceOp::NicknameCreate), 0);
  // Only the 2 s client wait and the Game Start delay may add up here, since the scripted service
  // answers without a wait of its own.
  EXPECT_NEAR(engine::Time::time, 2.0f + LoginManager::kStartGroupDelay, 2.0f / 60);
}

// Loads one title for each published version, and one more for a failed read. Reaching the sign-in
// buttons in every round shows that neither the popup nor a bad answer holds up the start.
TEST_F(TitleTest, UpdatePopupOnlyForANewerPublishedVersionAndSignInGoesOn) {
  struct Case {
    platform::Json version;
    bool popup;
  };
  // The version may come as text or as a number: "5" and 5 both count as newer. "4" and "3" do
  // not, and text that is no number or a null is treated as nothing newer.
  const Case cases[] = {{"5", true}, {5, true}, {"4", false}, {"3", false}, {"abc", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version.dump());
    engine::HeadlessHost h;  // a fresh title each time
    // Replaces the fixture's service as well, so the answer set below goes to the service that
    // this round's title talks to.
    online = testing_support::InstallScriptedOnline();
    // An empty store means no sign-in kind is remembered. The title therefore stops at the
    // buttons, which is the state this loop waits for.
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    // A static is not tied to one host and would carry its value from one round into the next.
    LoginManager::m_bStartFlag = false;
    // Stick gives the same answer to every call of this operation, while a queued answer is used
    // up by one call.
    online.service->Stick(ServiceOp::LatestVersion, ServiceResult::Ok(platform::Json{{"version", c.version}}));
    h.LoadScene(1);
    // The buttons mark the end of the start, so a popup that is absent on the next line is really
    // withheld and not merely late.
    ASSERT_TRUE(h.StepUntil([&] { return testing_support::Shown(h, title::kLoginGroup); }, 5));
    EXPECT_EQ(testing_support::Shown(h, title::kUpdatePopup), c.popup);
  }
  // A failed read is ignored.
  engine::HeadlessHost h;
  online = testing_support::InstallScriptedOnline();
  online.service->QueueFailure(ServiceOp::LatestVersion, "500", "down");
  h.LoadScene(1);
  ASSERT_TRUE(h.StepUntil([&] { return testing_support::Shown(h, title::kLoginGroup); }, 5));
  EXPECT_FALSE(testing_support::Shown(h, title::kUpdatePopup));
}

// Presses the same button twice, with the device first accepting the link and then refusing it.
// Only the refusal may show a toast.
TEST_F(TitleTest, UpdateButtonOpensTheStoreLinkOrSaysItCannot) {
  // One above the client's own number is the smallest version that counts as newer, and it is what
  // makes the popup appear.
  online.service->SetLatestVersion(APIManager::BackEndUpdateVersion + 1);
  std::vector<std::string> opened;
  bool accept = true;
  // The hook reads accept by reference, so changing the variable later changes the device's answer
  // without installing a new hook.
  platform::Device::SetOpenURLHook([&](const std::string& url) {
    opened.push_back(url);
    return accept;
  });
  OpenTitle();
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kUpdatePopup); }, 5));
  // Clears what the start may have shown, so that the toast check after the press speaks only of
  // that press.
  ClearToast();
  ASSERT_TRUE(host.Click(title::kUpdateBtn));
  host.Step();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "market://details?id=com.vemra.pelinora");
  EXPECT_FALSE(ToastShown());
  accept = false;
  // This click also shows that the popup is still open after the store link was accepted.
  ASSERT_TRUE(host.Click(title::kUpdateBtn));
  host.Step();
  EXPECT_TRUE(ToastShown());
  EXPECT_EQ(Toast(), "스토어 페이지를 열 수 없습니다");
  // The hook refers to local variables of this test, so it has to be removed before they go out of
  // scope.
  platform::Device::SetOpenURLHook(nullptr);
}

// Each round fails the client's initialisation once and expects the start to end there: a toast, a
// log line, no version read and no sign-in buttons.
TEST_F(TitleTest, ServiceStartFailures) {
  struct Case {
    // An empty optional stands for a call that brought back no status at all, which differs from
    // any status text.
    std::optional<std::string> status;
    std::string message;
    bool versionRead;  // the start went on to step 2 and found the client initialised
    std::string toast;
    bool maintenance;
  };
  // 503 and 408 share the "unstable" toast, and the other rows get the connection failure toast.
  // Only the 401 whose message names maintenance also opens the server check popup.
  const Case cases[] = {
      {"503", "unavailable", false, "서버가 불안정합니다", false},
      {"408", "timeout", false, "서버가 불안정합니다", false},
      {"401", "bad serverStatus: maintenance", false, "서버 연결 실패", true},
      {std::nullopt, "no network", false, "서버 연결 실패", false},
      {"404", "not here", false, "서버 연결 실패", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    engine::HeadlessHost h;
    online = testing_support::InstallScriptedOnline();
    online.service->QueueFailure(ServiceOp::ServiceInitialise, c.status, c.message);
    h.LoadScene(1);
    // Runs just past the 2 s client wait, so the failure has been answered by then. A fixed time
    // is used because no button appears that could end a StepUntil.
    h.StepSeconds(2.2f);
    EXPECT_EQ(online.service->CallCount(ServiceOp::LatestVersion) > 0, c.versionRead);
    EXPECT_EQ(GlobalToast::instance->Text_Toast->text(), c.toast);
    EXPECT_EQ(testing_support::Shown(h, title::kServerCheckPopup), c.maintenance);
    EXPECT_FALSE(testing_support::Shown(h, title::kLoginGroup)) << "the title stays without sign-in buttons";
    // Every case has its own message, so a line left in the log by an earlier round cannot satisfy
    // this check.
    EXPECT_NE(platform::CapturedLog().find("BackEndLogin Error Message : " + c.message), std::string::npos);
  }
}

// Presses guest three times: a refused id, a gateway error, then success. After each failure the
// buttons must be back, or the next Click would have nothing to press.
TEST_F(TitleTest, GuestSignInFailureShowsTheButtonsAgainAndForgetsABadGuest) {
  OpenTitle();
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
  online.service->QueueFailure(ServiceOp::GuestSignIn, "401", "bad customId");
  ASSERT_TRUE(host.Click(title::kGuestBtn));
  host.Step();
  // The 401 for a bad customId means the stored guest is of no use, so it is forgotten and the
  // next press can start with a new one.
  EXPECT_EQ(Calls(ServiceOp::GuestForget), 1);
  EXPECT_EQ(Toast(), "다시 시도해 주시기 바랍니다");
  EXPECT_TRUE(Shown(title::kLoginGroup));
  EXPECT_NE(platform::CapturedLog().find("guestLogin Error Message : bad customId"), std::string::npos);

  online.service->QueueFailure(ServiceOp::GuestSignIn, "502", "gateway");
  ASSERT_TRUE(host.Click(title::kGuestBtn));
  host.Step();
  EXPECT_EQ(Toast(), "서버가 불안정합니다");
  EXPECT_TRUE(Shown(title::kLoginGroup));
  // Still one call in total: the 502 says nothing about the guest id, so the stored guest is kept.
  EXPECT_EQ(Calls(ServiceOp::GuestForget), 1);

  // The next press works.
  ASSERT_TRUE(host.Click(title::kGuestBtn));
  host.Step();
  EXPECT_TRUE(Shown(title::kNickPopup));
}

// A failed user-info or own-row read restores nothing and shows no Game Start; the sign-in
// buttons come back so that the player is not stuck.
TEST_F(TitleTest, FailedUserInfoOrOwnRowReadLeavesNoDeadEnd) {
  // op picks which of the two reads gets the prepared answer. The other calls of the sign-in are
  // served as usual, so each case isolates one failing step.
  struct Case {
    const char* name;
    ServiceOp op;
    ServiceResult answer;
    std::string toast;
  };
  // An Ok answer with the wrong shape must fail just like an error status. The toast differs by
  // cause: the shared text for a 500, the service's own message for a 404, and a text naming the
  // reading method for malformed data.
  const Case cases[] = {
      {"user info 500", ServiceOp::UserInfo, ServiceResult::Fail("500", "x"), "서버가 불안정합니다"},
      {"user info malformed", ServiceOp::UserInfo, ServiceResult::Ok(platform::Json{{"row", 3}}),
       "GetUserInfo: the user info answer is malformed"},
      {"user info nickname not text", ServiceOp::UserInfo,
       ServiceResult::Ok(platform::Json{{"row", {{"nickname", 12}}}}), "GetUserInfo: the user info answer is malformed"},
      {"own row 404", ServiceOp::OwnRows, ServiceResult::Fail("404", "no such table"), "no such table"},
      {"own rows missing", ServiceOp::OwnRows, ServiceResult::Ok(platform::Json::object()),
       "GetUserData: the answer holds no rows"},
      {"own row without inDate", ServiceOp::OwnRows,
       ServiceResult::Ok(platform::Json{{"rows", platform::Json::array({platform::Json{{"inDate", 5}}})}}),
       "GetUserData: the row has no inDate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::HeadlessHost h;
    online = testing_support::InstallScriptedOnline();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    // The guest and nickname are made directly on the service, so the title finds a complete
    // player and goes straight to the two reads without the nickname popup.
    online.service->GuestSignIn();
    online.service->SetNickname("기존");
    DataManager::LOGIN_INDEX = 2;  // signed in by itself: the buttons were never shown
    // Queued and not stuck: the first sign-in uses the answer up, so the guest press at the end of
    // the round meets a working service.
    online.service->Queue(c.op, c.answer);
    h.LoadScene(1);
    // Waits one second longer than a successful start would need, so a missing Game Start button
    // means it was held back and not that the check came too early.
    h.StepSeconds(2.0f + LoginManager::kStartGroupDelay + 1);
    EXPECT_FALSE(testing_support::Shown(h, title::kGameStartBtn));
    EXPECT_TRUE(testing_support::Shown(h, title::kLoginGroup));
    EXPECT_EQ(GlobalToast::instance->Text_Toast->text(), c.toast);
    // Pressing guest again gets through.
    ASSERT_TRUE(h.Click(title::kGuestBtn));
    EXPECT_TRUE(h.StepUntil([&] { return testing_support::Shown(h, title::kGameStartBtn); }, 4));
  }
}

TEST_F(TitleTest, GamesSignInStartsOnceWhilePressedTwice) {
  OpenTitle();
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
  // Keeps the platform's answer pending, which opens the gap between press and answer that this
  // test needs.
  online.games->Hold(true);
  ASSERT_TRUE(host.Click(title::kGoogleBtn));
  host.Step();
  EXPECT_FALSE(Shown(title::kLoginGroup));
  // Called directly because the button group is hidden by now and can no longer be clicked.
  lm->googleLogin();  // a second press before the platform answers
  host.Step(5);
  // Five frames on there is still a single request, and the service has not been asked, since it
  // needs the platform's answer first.
  EXPECT_EQ(online.games->AuthenticateCalls(), 1);
  EXPECT_EQ(Calls(ServiceOp::FederatedSignIn), 0);
  online.games->Hold(false);
  host.Step(2);
  EXPECT_EQ(Calls(ServiceOp::FederatedSignIn), 1);
  // The flag is down again once the answer is handled, so a later press can start a new sign-in.
  EXPECT_FALSE(lm->bGoogleLoginFlag);
  EXPECT_TRUE(Shown(title::kNickPopup));
  EXPECT_EQ(DataManager::LOGIN_INDEX.get(), 1);
  testing_support::EnterNickname(host, "구글용사");
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 4));
  EXPECT_EQ(DataManager::PLAYER_CODE.get(), "scripted-player") << "the games user's name";
}

// Goes through three failures in the order of the flow: the platform refuses, the service client
// is not ready, and the service rejects the sign-in. Each must bring the buttons back, because the
// next part presses them again.
TEST_F(TitleTest, GamesSignInRefusedOrUninitialisedLetsThePlayerRetry) {
  OpenTitle();
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
  online.games->SetNextAnswer(false);
  ASSERT_TRUE(host.Click(title::kGoogleBtn));
  host.Step(3);
  EXPECT_EQ(Toast(), "구글 로그인 실패");
  EXPECT_TRUE(Shown(title::kLoginGroup));
  EXPECT_FALSE(lm->bGoogleLoginFlag);

  online.games->SetNextAnswer(true);
  // The platform now says yes, so the failure can only come from the service client. It is
  // switched off after the start, which had to succeed for the buttons to show.
  online.service->SetInitialised(false);
  ASSERT_TRUE(host.Click(title::kGoogleBtn));
  host.Step(3);
  EXPECT_EQ(Toast(), "서버 연결 실패");
  EXPECT_TRUE(Shown(title::kLoginGroup));
  // Covers both failures so far: neither may reach the service.
  EXPECT_EQ(Calls(ServiceOp::FederatedSignIn), 0);

  // A federated failure: the message, then the rule's own toast; buttons back, flag cleared.
  online.service->SetInitialised(true);
  online.service->QueueFailure(ServiceOp::FederatedSignIn, "403", "blocked user");
  ASSERT_TRUE(host.Click(title::kGoogleBtn));
  host.Step(3);
  // A 403 for a blocked user opens its own popup.
  EXPECT_TRUE(GlobalToast::instance->obj_BlockUserPopUp->activeSelf());
  EXPECT_TRUE(Shown(title::kLoginGroup));
  EXPECT_FALSE(lm->bGoogleLoginFlag);
  EXPECT_NE(platform::CapturedLog().find("cou_GoogleLogin Error Message : blocked user"), std::string::npos);
}

TEST_F(TitleTest, AnAnswerAfterTheTitleIsGoneIsDropped) {
  OpenTitle();
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
  online.games->Hold(true);
  ASSERT_TRUE(host.Click(title::kGoogleBtn));
  host.Step();
  // Leaves the title while the platform's answer is still held. The step after it lets the scene
  // change take effect before the answer is released.
  engine::SceneManager::LoadScene(2);
  host.Step();
  online.games->Hold(false);
  host.Step(3);
  // The late answer belongs to a title that no longer exists. Acting on it would sign in from a
  // scene the player has left.
  EXPECT_EQ(Calls(ServiceOp::FederatedSignIn), 0);
}

TEST_F(TitleTest, ReenteringTheTitleKeepsTheFirstGroupAndOneRefresh) {
  ReturningGuest();
  OpenTitle();
  // Lists the living root objects with the kept group's name. Destroyed ones are skipped, so a
  // surplus copy that has already been removed does not count.
  auto kept = [] {
    std::vector<engine::GameObject*> out;
    for (auto* r : engine::RootObjects())
      if (!r->destroyed() && r->name == "IntroDontDestroy") out.push_back(r);
    return out;
  };
  ASSERT_EQ(kept().size(), 1u);
  engine::GameObject* first = kept()[0];
  EXPECT_TRUE(first->dontDestroyOnLoad());
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 8));
  ASSERT_TRUE(host.Click(title::kGameStartBtn));
  ASSERT_TRUE(host.StepUntil([&] { return Active() == 2; }, 5));
  ASSERT_EQ(kept().size(), 1u);

  engine::SceneManager::LoadScene(1);
  // Gives the second title time to bring its own copy of the group and to get rid of it.
  host.Step(2);
  ASSERT_EQ(kept().size(), 1u);
  // Compares the object itself, since a count of one would also hold if the new copy had replaced
  // the old one.
  EXPECT_EQ(kept()[0], first);
  online.service->ClearCalls();
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 8)) << "signs in again by itself";
  EXPECT_EQ(Calls(ServiceOp::GuestSignIn), 1);
  // Two sign-ins, one refresh routine: one try when the period is up.
  online.service->ClearCalls();
  // With 2 s frames, half the period in steps plus five covers the period and about 10 s more:
  // 14405 steps make 28810 s for a period of 28800 s. Two routines would each try once, giving two
  // calls.
  host.Step(static_cast<int>(GlobalToast::kRefreshPeriod / 2) + 5, 2.0f);
  EXPECT_EQ(Calls(ServiceOp::TokenRefresh), 1);
}

// Reads the shader value at chosen times. It stays at 0 until 2 s, then falls from 1 during a
// sweep, and rests at 1 between sweeps.
TEST_F(TitleTest, TitleShineSweepsAfterTwoSecondsAndRestsTwoSecondsBetweenSweeps) {
  OpenTitle();
  EXPECT_NE(lm->_IntroManager, nullptr);
  engine::Image* img = lm->image_TitleImage;
  host.StepSeconds(1.9f);
  EXPECT_EQ(img->GetFloat("_ShineLocation"), 0.0f) << "not before 2 s";
  host.StepSeconds(0.2f + 0.5f);
  const float s = img->GetFloat("_ShineLocation");
  // 1.9 + 0.2 + 0.5 s puts the clock at 2.6 s, so the sweep has run for 0.6 s: 1 - 1.15 * 0.6 is
  // 0.31.
  EXPECT_NEAR(s, 1 - LoginManager::kShineSpeed * 0.6f, 0.05f);
  // One sweep takes 1 / 1.15 s; then it rests at 1 for 2 s and one frame.
  ASSERT_TRUE(host.StepUntil([&] { return img->GetFloat("_ShineLocation") > s + 0.2f; }, 2));
  const float restAt = engine::Time::time;
  // One sweep lasts about 0.87 s, so the rest begins near 2.87 s.
  EXPECT_NEAR(restAt, 2 + 1 / LoginManager::kShineSpeed, 3.0f / 60);
  host.StepSeconds(1.9f);
  EXPECT_EQ(img->GetFloat("_ShineLocation"), 1.0f);
  // 2.2 s after the rest began the next sweep must be under way, so the value has left 1.
  host.StepSeconds(0.3f);
  EXPECT_LT(img->GetFloat("_ShineLocation"), 1.0f);
}
