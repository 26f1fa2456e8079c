// The options screen's actions and the battery saver, headless: the volume rule and the on/off
// buttons as tables, the idle delay, coupons into the reward popup, the account link, logout,
// the support mail link; the saver's opening and closing, its drag and its refresh.
#include <filesystem>
#include <fstream>
#include <memory>

#include "battle/StageManager.h"
#include "growth/inventory_fixture.h"
#include "mainscreen/OptionScreen.h"
#include "online/ChatManager.h"
#include "online/LoginManager.h"
#include "platform/Device.h"
#include "platform/GamesSignIn.h"
#include "platform/ScriptedGameService.h"
#include "platform/Text.h"
#include "support/LayoutAssert.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/OptionManager.h"

using platform::BigInteger;
using platform::ServiceOp;
using platform::ServiceResult;

namespace {

// Counts the saver's chat calls. A leave is counted and then runs the real ChatLeaveTry, so the
// real code's effect on bChatConnected is still under test. A join replaces the base call: it
// counts and sets the flag, so no connection is opened in a headless run.
struct TallyChat : ChatManager {
  int joins = 0, leaves = 0;
  void ChatLeaveTry() override {
    ++leaves;
    ChatManager::ChatLeaveTry();
  }
  void ChatConnectTry() override {
    ++joins;
    bChatConnected = true;
  }
};

// The stage label's owner, without the stage loop.
struct QuietStage : StageManager {
  // Both start-up methods are emptied, so adding the component to the scene runs none of
  // StageManager's own set-up. The saver test needs only the static iStageIndex and the label
  // text_SafeModeCurrentStage.
  void Awake() override {}
  void Start() override {}
};

// Builds a coupon answer: a list under "itemObject" with one entry, whose "item" holds the three
// strings. ids and amounts are comma-separated and paired by position, so "101,102" with "1500,30"
// means 1500 of item 101 and 30 of item 102.
platform::Json CouponBody(const char* name, const char* ids, const char* amounts) {
  return platform::Json{{"itemObject", {{{"item", {{"name", name}, {"itemID", ids}, {"amount", amounts}}}}}}};
}

}  // namespace

class OptionsScene : public InventoryScene {
 protected:
  // The scripted services go in before the scene is built, so nothing in the build can meet
  // another service. The reward popup follows, and the option screen comes last because
  // OptionManager needs the finished reward manager.
  void SetUp() override {
    InventoryScene::SetUp();
    NewPlayerStore();
    auto svc = std::make_unique<platform::ScriptedGameService>();
    // The raw pointer is taken before the move. From then on the platform owns the service, and
    // the tests use this pointer to queue answers and count calls. It is good only while this
    // service stays installed; games works the same way.
    service = svc.get();
    platform::SetService(std::move(svc));
    auto gs = std::make_unique<platform::ScriptedGamesSignIn>();
    games = gs.get();
    platform::SetGamesSignIn(std::move(gs));
    urls.clear();
    // The hook records each link instead of opening it and answers true, which the code under test
    // reads as a mail program having answered. It captures this, so it must not outlive the
    // fixture.
    platform::Device::SetOpenURLHook([this](const std::string& u) {
      urls.push_back(u);
      return true;
    });
    Build();
    engine::BuildScope scope;
    popups = engine::CreateCanvas("PopupCanvas", 20);
    popup = engine::GameObject::Create("RewardPopup", popups);
    // Four reward slots with every part the reward code may fill: three holder objects, four
    // images and the amount text. The slots are pushed in order, so the first granted pair is
    // expected in slot 0 and the second in slot 1.
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* o = engine::GameObject::Create("Slot" + std::to_string(i), popup);
      auto* s = o->AddComponent<InventoryItemInfo>();
      auto part = [o](const char* n) { return engine::GameObject::Create(n, o); };
      s->obj_ExpText = part("Exp");
      s->obj_Item = part("Item");
      s->obj_Skill = part("Skill");
      s->image_grade = part("Frame")->AddComponent<engine::Image>();
      s->image_icon = engine::GameObject::Create("Icon", s->obj_Item)->AddComponent<engine::Image>();
      s->image_skill = engine::GameObject::Create("SkillIcon", s->obj_Skill)->AddComponent<engine::Image>();
      s->image_skillbook = engine::GameObject::Create("Book", s->obj_Skill)->AddComponent<engine::Image>();
      s->text_amount = part("Amount")->AddComponent<engine::Text>();
      reward->iteminfo_Reward.push_back(s);
    }
    // Hidden at the start, so a test that later finds the popup active knows that a grant opened
    // it.
    popup->SetActive(false);
    reward->obj_RewarPopUp = popup;
    options = root->AddComponent<OptionManager>();
    // Assigned before the screen is built and before any press, since a coupon's items are paid
    // out through this manager.
    options->_RewardManager = reward;
    BuildOptionScreen(options, nullptr, popups);
  }
  void TearDown() override {
    // Cleared first, because the installed lambda holds a pointer to this fixture, which is about
    // to be destroyed.
    platform::Device::SetOpenURLHook(nullptr);
    InventoryScene::TearDown();
  }
  // Enters the code and presses confirm in one step. The answer must already be queued on the
  // scripted service, since the tests read the result straight after this returns.
  void Coupon(const std::string& code) {
    options->input_coupon->SetText(code, false);
    options->couponConfirmBtn();
  }
  bool Shown(engine::GameObject* o) const { return o && o->activeSelf(); }

  platform::ScriptedGameService* service = nullptr;
  platform::ScriptedGamesSignIn* games = nullptr;
  std::vector<std::string> urls;
  engine::GameObject* popups = nullptr;
  engine::GameObject* popup = nullptr;
  OptionManager* options = nullptr;
};

TEST_F(OptionsScene, SlidersStoreTheStepAndPlayItsVolume) {
  struct Case { int index; float value; int stored; float played; };
  const Case cases[] = {{0, 0.26f, 7, 0.3f}, {0, 1.0f, 0, 1.0f}, {0, 0.0f, 10, 0.0f},
                        {1, 0.26f, 7, 0.3f}, {1, 1.0f, 0, 1.0f}, {1, 0.0f, 10, 0.0f}};
  for (const Case& c : cases) {
    engine::Slider* s = c.index == 0 ? options->slider_Bgm : options->slider_Sfx;
    s->SetValue(c.value);  // the slider's event runs OptionSliderChanged
    // The same number is read from the running static and from the saved property, because the two
    // are separate copies and a change must reach both.
    int stat = c.index == 0 ? OptionManager::bgm_volume : OptionManager::sfx_volume;
    int stored = c.index == 0 ? DataManager::BGM_VOLUME.get() : DataManager::SFX_VOLUME.get();
    EXPECT_EQ(stat, c.stored) << c.index << " " << c.value;
    EXPECT_EQ(stored, c.stored) << c.index << " " << c.value;
    EXPECT_NEAR(OptionManager::fVolumeSet(stat), c.played, 1e-5f);
  }
  // Any other index does nothing.
  options->OptionSliderChanged(2);
  // The 10 was left by the third row, which moved the music slider to 0.0. Index 2 belongs to
  // neither slider, so the step stays as it was.
  EXPECT_EQ(OptionManager::bgm_volume, 10);
}

// Each option has two button codes, one storing 0 and one storing 1. The row that stores 1 comes
// first for each option, so the following row has to undo a value known to be set and cannot pass
// on a default of 0.
TEST_F(OptionsScene, EachButtonStoresItsOptionAndShowsItsState) {
  struct Case { int val; int* stat; const IntProperty* key; std::array<engine::GameObject*, 2> pair; int expect; };
  const Case cases[] = {
      {1, &OptionManager::effect_chk, &DataManager::EFFECT_CHK, options->Objs_EffectBtnChk, 1},
      {0, &OptionManager::effect_chk, &DataManager::EFFECT_CHK, options->Objs_EffectBtnChk, 0},
      {3, &OptionManager::damage_chk, &DataManager::DAMAGE_CHK, options->Objs_DamageBtnChk, 1},
      {2, &OptionManager::damage_chk, &DataManager::DAMAGE_CHK, options->Objs_DamageBtnChk, 0},
      {5, &OptionManager::push_chk, &DataManager::PUSH_CHK, options->Objs_PushBtnChk, 1},
      {4, &OptionManager::push_chk, &DataManager::PUSH_CHK, options->Objs_PushBtnChk, 0},
      {10, &OptionManager::shake_chk, &DataManager::SHAKE_CHK, options->Objs_ShakeBtnChk, 1},
      {9, &OptionManager::shake_chk, &DataManager::SHAKE_CHK, options->Objs_ShakeBtnChk, 0},
  };
  for (const Case& c : cases) {
    options->OptionBtnClick(c.val);
    EXPECT_EQ(*c.stat, c.expect) << c.val;
    EXPECT_EQ(c.key->get(), c.expect) << c.val;
    // Exactly one object of the pair is visible: element 0 for a stored 0, element 1 for a stored
    // 1. Checking both catches a button that shows the new state without hiding the old one.
    EXPECT_EQ(c.pair[0]->activeSelf(), c.expect == 0) << c.val;
    EXPECT_EQ(c.pair[1]->activeSelf(), c.expect == 1) << c.val;
  }
  // 7 and 8 go to the cloud save; without one in the scene they do nothing, as do others.
  const std::string before = ToastText();
  options->OptionBtnClick(7);
  options->OptionBtnClick(8);
  EXPECT_EQ(ToastText(), before);
  options->OptionBtnClick(11);
  options->OptionBtnClick(-1);
  // Code 6 is the one that opens the mail link, so an empty list shows that none of the codes
  // pressed here fell through to it.
  EXPECT_TRUE(urls.empty());
}

// The timer is set to 50 before each change, so that the 0 read afterwards proves a restart of the
// idle count. Entry 2 gives a delay of 1800 and turns the automatic mode on.
TEST_F(OptionsScene, IdleDelayOffForFourAndForANegativeIndex) {
  BatterySafeModeManager::fSafeAutoModeTimer = 50;
  options->dropdown_safetime->SetValue(2);
  EXPECT_EQ(OptionManager::safe_time, 2);
  EXPECT_EQ(DataManager::SAFE_TIME.get(), 2);
  EXPECT_TRUE(BatterySafeModeManager::bBatterySafeAutoMode);
  EXPECT_EQ(BatterySafeModeManager::fSafeAutoModeDelayTime, 1800);
  EXPECT_EQ(BatterySafeModeManager::fSafeAutoModeTimer, 0);
  // Covers the dropdown's own off entry, two negative indexes and one past the end. The automatic
  // mode is forced on before each round; otherwise the first round would leave it off and the
  // later ones would prove nothing.
  for (int off : {4, -1, -7, 99}) {
    BatterySafeModeManager::fSafeAutoModeTimer = 50;
    BatterySafeModeManager::bBatterySafeAutoMode = true;
    OptionManager::safe_time = off;
    options->SafeTimeSet();
    EXPECT_FALSE(BatterySafeModeManager::bBatterySafeAutoMode) << off;
    EXPECT_EQ(BatterySafeModeManager::fSafeAutoModeDelayTime, 1800) << off;  // keeps its last value
    EXPECT_EQ(BatterySafeModeManager::fSafeAutoModeTimer, 0) << off;
  }
  // A negative index from an earlier run is shown as entry 4, the off choice, so the dropdown
  // agrees with what SafeTimeSet does for such an index and is not given an entry it lacks.
  OptionManager::safe_time = -3;
  options->AwakeInit_OptionData();
  EXPECT_EQ(options->dropdown_safetime->value, 4);
  EXPECT_EQ(options->Text_Version->text(), "version 1.0.4");
}

// Item 101 pays into gold and 102 into ruby, each with the amount at its own position. Both pairs
// come from a single answer and fill slots 0 and 1 of the same popup.
TEST_F(OptionsScene, ACouponGrantsItsPairsInOrderInOnePopup) {
  options->obj_couponPopUp->SetActive(true);
  service->Queue(ServiceOp::CouponUse, ServiceResult::Ok(CouponBody("coupon", "101,102", "1500,30")));
  Coupon("HARU-1");
  EXPECT_EQ(player->CurrentGold(), BigInteger(1500));
  EXPECT_EQ(player->CurrentRuby(), BigInteger(30));
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_TRUE(reward->iteminfo_Reward[0]->gameObject->activeSelf());
  EXPECT_TRUE(reward->iteminfo_Reward[1]->gameObject->activeSelf());
  EXPECT_EQ(reward->iteminfo_Reward[0]->text_amount->text().empty(), false);
  // Only a coupon that was accepted closes the entry popup, empties the input and brings the
  // prompt back. The next test checks that a refused one leaves the popup open.
  EXPECT_FALSE(options->obj_couponPopUp->activeSelf());
  EXPECT_EQ(options->input_coupon->text, "");
  EXPECT_EQ(options->input_coupon->placeholder->text(), OptionManager::kCouponPrompt);
  EXPECT_LAYOUT_OK();
}

TEST_F(OptionsScene, CouponsThatGrantNothing) {
  options->obj_couponPopUp->SetActive(true);
  // Empty input: no call.
  Coupon("");
  // An empty code is stopped before the service is asked, so it costs no call and needs no queued
  // answer.
  EXPECT_EQ(service->CallCount(ServiceOp::CouponUse), 0);
  // 404: the invalid-coupon toast, the popup stays.
  service->QueueFailure(ServiceOp::CouponUse, std::string("404"), "not found");
  Coupon("NOPE");
  EXPECT_EQ(ToastText(), OptionManager::kInvalidCoupon);
  EXPECT_TRUE(options->obj_couponPopUp->activeSelf());
  // Not a "coupon" item, or missing fields: nothing closes, nothing clears.
  const platform::Json odd[] = {CouponBody("gift", "101", "5"), platform::Json::object(),
                                platform::Json{{"itemObject", platform::Json::array()}},
                                platform::Json{{"itemObject", {{{"item", 5}}}}}};
  // Each answer is a success with an unusable body: a different item name, no "itemObject", an
  // empty list, and an "item" that is a number. The typed text must survive so the player can
  // still see and correct it.
  for (const platform::Json& body : odd) {
    service->Queue(ServiceOp::CouponUse, ServiceResult::Ok(body));
    Coupon("ODD");
    EXPECT_TRUE(options->obj_couponPopUp->activeSelf()) << body.dump();
    EXPECT_EQ(options->input_coupon->text, "ODD");
  }
  // Checked before the mixed coupon, so the 70 gold expected below can come from that coupon
  // alone.
  EXPECT_EQ(player->CurrentGold(), BigInteger(0));
  // Bad pairs grant nothing; the good ones still do.
  service->Queue(ServiceOp::CouponUse, ServiceResult::Ok(CouponBody("coupon", "x1,101,102,9999", "5,70,-3,1")));
  // The four pairs are x1 with 5, 101 with 70, 102 with -3 and 9999 with 1. The first id is not a
  // number and the third amount is negative. Only the second pair pays, giving 70 gold, and the -3
  // must not take ruby away.
  Coupon("MIXED");
  EXPECT_EQ(player->CurrentGold(), BigInteger(70));
  EXPECT_EQ(player->CurrentRuby(), BigInteger(0));
}

TEST_F(OptionsScene, LinkingAGuestToTheGamesSignIn) {
  engine::GameObject* linkBtn = options->obj_GoogleLogin;
  // Already linked: nothing.
  LoginManager::iLoginIndex = 1;
  options->FederationConnectBtn();
  // With login index 1 the press returns before the sign-in is asked at all, so a linked account
  // cannot be linked a second time.
  EXPECT_EQ(games->AuthenticateCalls(), 0);
  // A refused sign-in: toast 98.
  LoginManager::iLoginIndex = 2;
  // The scripted answer has to be set before the press, and it arrives only when Poll runs.
  // Without the Poll the toast would not be there to read.
  games->SetNextAnswer(false);
  options->FederationConnectBtn();
  platform::GamesSignInService().Poll();
  EXPECT_EQ(ToastText(), "구글 로그인 실패");
  // A refused sign-in ends the flow: the service is not asked whether an account exists, and the
  // guest keeps login index 2.
  EXPECT_EQ(service->CallCount(ServiceOp::AccountExists), 0);
  // No account yet ("204"): the guest becomes a games-sign-in account.
  games->SetAuthenticated(true);
  // The answers are queued in the order the flow uses them: first the lookup, whose "204" means
  // that no account was found, then the link. The sign-in is already authenticated, so this press
  // runs to its end without a Poll.
  service->Queue(ServiceOp::AccountExists, ServiceResult::Ok(platform::Json::object(), "204"));
  service->Queue(ServiceOp::AccountLinkFederated, ServiceResult::Ok());
  options->FederationConnectBtn();
  // The running index and the saved one both change from guest to linked. If only the first did,
  // the next start would load the player as a guest again.
  EXPECT_EQ(LoginManager::iLoginIndex, 1);
  EXPECT_EQ(DataManager::LOGIN_INDEX.get(), 1);
  EXPECT_EQ(options->text_FederationPopUpState->text(), OptionManager::kLinked);
  EXPECT_FALSE(linkBtn->activeSelf());
}

TEST_F(OptionsScene, AnExistingAccountTakesEffectAfterTheTitle) {
  LoginManager::iLoginIndex = 2;
  DataManager::LOGIN_INDEX = 2;
  games->SetAuthenticated(true);
  // The code "200" says the account already exists. The guest is then not linked to it; the flow
  // signs in and asks the player through the popup first.
  service->Queue(ServiceOp::AccountExists, ServiceResult::Ok(platform::Json::object(), "200"));
  service->Queue(ServiceOp::FederatedSignIn, ServiceResult::Ok());
  options->FederationConnectBtn();
  EXPECT_TRUE(options->obj_alreadySignUpPopUp->activeSelf());
  EXPECT_EQ(LoginManager::iLoginIndex, 2);  // the guest's save is not yet the account's
  engine::SceneManager::Register(1, "Intro", [] { engine::GameObject::Create("IntroRoot"); });
  options->AlreadySignUpConfirmBtn();
  // The choice is saved at once, while the change of scene is checked after two frames. The title
  // then starts from the saved index.
  EXPECT_EQ(DataManager::LOGIN_INDEX.get(), 1);
  Step(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(OptionsScene, LogoutEmptiesTheStoreButNotTheService) {
  // Index 0 is neither a guest nor a linked account, so the press opens neither popup. This also
  // shows that both popups start closed, which the guest check below relies on.
  LoginManager::iLoginIndex = 0;
  options->LogOutBtn();
  EXPECT_FALSE(options->obj_GuestLogOutPopUp->activeSelf());
  EXPECT_FALSE(options->obj_GoogleLogOutPopUp->activeSelf());
  LoginManager::iLoginIndex = 2;
  options->LogOutBtn();
  EXPECT_TRUE(options->obj_GuestLogOutPopUp->activeSelf());
  // Stored so that there is something to lose: the key's absence afterwards proves that the local
  // store was emptied.
  DataManager::PLAYER_GOLD = "55";
  // The quit request is global state. Clearing it here makes the later check speak for this press,
  // and clearing it at the end keeps it from reaching other tests.
  platform::Device::ClearQuit();
  options->GuestLogOutBtn();
  EXPECT_FALSE(platform::Prefs().HasKey("PLAYER_GOLD"));
  EXPECT_TRUE(platform::Device::QuitRequested());
  // Both counts are zero, as their sum is. Logging out wipes the device's copy and quits, but
  // neither signs out of the service nor makes it forget the guest.
  EXPECT_EQ(service->CallCount(ServiceOp::SignOut) + service->CallCount(ServiceOp::GuestForget), 0);
  platform::Device::ClearQuit();
}

TEST_F(OptionsScene, TheMailLinkIsEncoded) {
  // The nickname mixes Korean letters with an ampersand. Left as it is, the ampersand would end
  // the body field of the link and cut the message short.
  DataManager::TempPlayerName = "하루&단";
  DataManager::TempPlayerCode = "C0DE";
  options->OptionBtnClick(6);
  ASSERT_EQ(urls.size(), 1u);
  const std::string body = "\n\nnick : 하루&단, userCode : C0DE,  ver : 1.0.4 " + platform::Device::DeviceModel() + "\n\n";
  EXPECT_EQ(urls[0], "mailto:support@harudan.local?subject=" +
                         platform::PercentEncode("I have a question for 「하루단 키우기」") + "&body=" +
                         platform::PercentEncode(body));
  EXPECT_EQ(urls[0].find('&', urls[0].find("&body=") + 1), std::string::npos);  // the nickname's '&' is encoded
  // The press says what it did and names the address, also when no mail program answers.
  EXPECT_EQ(ToastText(), "메일 앱에서 문의 메일을 엽니다: support@harudan.local");
  // The replacement hook refuses and records nothing, so urls keeps its single entry and urls[0]
  // below is still the link from the first press.
  platform::Device::SetOpenURLHook([](const std::string&) { return false; });
  options->OptionBtnClick(6);
  EXPECT_EQ(ToastText(), "메일 앱을 열 수 없습니다. 문의: support@harudan.local");
  // Searching backwards from position 0 succeeds only if the link begins with this text. The bytes
  // are written out because the comparison above uses PercentEncode on both sides and would miss a
  // fault inside it: a space is %20, a newline %0A, the ampersand %26.
  EXPECT_EQ(urls[0].rfind("mailto:support@harudan.local?subject=I%20have%20a%20question%20for%20"
                          "%E3%80%8C%ED%95%98%EB%A3%A8%EB%8B%A8%20%ED%82%A4%EC%9A%B0%EA%B8%B0%E3%80%8D"
                          "&body=%0A%0Anick%20%3A%20%ED%95%98%EB%A3%A8%26%EB%8B%A8%2C%20userCode%20%3A%20C0DE",
                          0),
            0u);
}

TEST_F(OptionsScene, NicknameMirrorsAreShownPlain) {
  DataManager::TempPlayerName = "<color=red>x</color>";
  options->obj_couponPopUp->parent();
  options->OnShow();
  // The name is chosen by the player, so markup in it must appear as typed characters. With rich
  // text on, the label would show a red x and hide the tags.
  EXPECT_FALSE(options->Text_NickName->richText);
  EXPECT_EQ(options->Text_NickName->text(), "<color=red>x</color>");
  EXPECT_EQ(options->text_FederationPopUpState->text(), OptionManager::kNotLinked);
}

// ---- Battery saver

class SaverScene : public OptionsScene {
 protected:
  // Builds on the options scene, because opening the saver changes the option statics. The stage
  // and chat managers are set by hand so the saver works with the two test doubles.
  void SetUp() override {
    OptionsScene::SetUp();
    engine::BuildScope scope;
    stage = root->AddComponent<QuietStage>();
    chat = root->AddComponent<TallyChat>();
    saver = BuildBatterySaverScreen(nullptr, stage, popups);
    saver->_StageManager = stage;
    saver->_ChatManager = chat;
  }
  // A drag from the handle's rest place by dy canvas pixels (down is positive): the first move
  // where it was pressed, then four steps.
  void Drag(float dy, bool end = true) {
    // The drag starts from the middle of the handle's present place on the canvas, so the saver
    // must be open and laid out before this is called.
    engine::Rect r = saver->rect_SafeOffDragIcon->WorldRect();
    engine::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
    for (int i = 0; i <= 4; ++i) saver->OnDragStep({p.x, p.y + dy * static_cast<float>(i) / 4});
    // With end false the handle stays held, so a test can read how far it was allowed to travel
    // before the release moves it back.
    if (end) saver->OnDragEnd();
  }
  StageManager* stage = nullptr;
  TallyChat* chat = nullptr;
  BatterySafeModeManager* saver = nullptr;
};

TEST_F(SaverScene, OpeningThenClosingChangesNothingKept) {
  // The three switches are set to 0, 1, 0 so that closing has to bring back remembered values.
  // Putting all of them to one fixed value would fail at least one check below.
  OptionManager::bgm_volume = 3;
  OptionManager::sfx_volume = 6;
  OptionManager::effect_chk = 0;
  OptionManager::damage_chk = 1;
  OptionManager::shake_chk = 0;
  StageManager::iStageIndex = 41;
  // Compares the names of the stored keys, not their values: a session in the saver must neither
  // add nor remove a key.
  auto before = platform::Prefs().Keys();
  saver->gameObject->SetActive(true);
  EXPECT_TRUE(BatterySafeModeManager::bBatterySafeMode);
  // The switches hold 0 or 1, so a sum of 3 means the open saver has set each of them to 1,
  // whatever it was before.
  EXPECT_EQ(OptionManager::effect_chk + OptionManager::damage_chk + OptionManager::shake_chk, 3);
  // The index counts from zero and the label from one, so index 41 reads as stage 42.
  EXPECT_EQ(stage->text_SafeModeCurrentStage->text(), "STAGE 42");
  EXPECT_LAYOUT_OK();
  saver->gameObject->SetActive(false);
  EXPECT_FALSE(BatterySafeModeManager::bBatterySafeMode);
  EXPECT_EQ(OptionManager::effect_chk, 0);
  EXPECT_EQ(OptionManager::damage_chk, 1);
  EXPECT_EQ(OptionManager::shake_chk, 0);
  EXPECT_EQ(OptionManager::bgm_volume, 3);
  EXPECT_EQ(OptionManager::sfx_volume, 6);
  EXPECT_EQ(platform::Prefs().Keys(), before);
  // The fade with the touch block plays.
  EXPECT_TRUE(toast->obj_FadeInOut && toast->obj_FadeInOut->activeSelf());
}

TEST_F(SaverScene, DragsToTheBottomClose) {
  struct Case { float dy; bool closes; };
  // Between 150 and 186 pixels lies the travel needed to release. The upward drag of -120 tests
  // the upper stop, and 400 goes well past the bottom to test the lower one.
  const Case cases[] = {{40, false}, {-120, false}, {186, true}, {400, true}, {150, false}};
  for (const Case& c : cases) {
    saver->gameObject->SetActive(true);
    engine::Vec2 rest = saver->rect_SafeOffDragIcon->anchoredPosition();
    Drag(c.dy, false);
    // Height shrinks as the handle goes down, from -rest.y at rest to kReleaseHeight at the
    // bottom. A pull of 400 therefore stops at the release height, and one of -120 does not leave
    // the rest place.
    EXPECT_GE(BatterySafeModeManager::Height(saver->rect_SafeOffDragIcon), BatterySafeModeManager::kReleaseHeight) << c.dy;
    EXPECT_LE(BatterySafeModeManager::Height(saver->rect_SafeOffDragIcon), -rest.y) << c.dy;  // never above rest
    saver->OnDragEnd();
    EXPECT_EQ(saver->gameObject->activeSelf(), !c.closes) << c.dy;
    EXPECT_EQ(saver->rect_SafeOffDragIcon->anchoredPosition().y, rest.y) << c.dy;  // springs back
    // Drags that fell short leave the saver open. Closing it here lets every row begin with a
    // fresh opening.
    saver->gameObject->SetActive(false);
  }
}

TEST_F(SaverScene, ChatRejoinsOnlyWhenItWasConnected) {
  chat->bChatConnected = false;
  saver->gameObject->SetActive(true);
  saver->gameObject->SetActive(false);
  // Neither count can be negative, so a sum of zero means no join and no leave took place.
  EXPECT_EQ(chat->joins + chat->leaves, 0);
  EXPECT_FALSE(chat->bChatConnected);
  chat->bChatConnected = true;
  saver->gameObject->SetActive(true);
  EXPECT_EQ(chat->leaves, 1);
  // The leave has already cleared the flag by now, so the saver must have kept its own note of the
  // connection. Reading the flag at closing time would find false and the single join below would
  // not happen.
  EXPECT_FALSE(chat->bChatConnected);
  saver->gameObject->SetActive(false);
  EXPECT_EQ(chat->joins, 1);
}

TEST_F(SaverScene, RefreshEveryFiveRealSecondsAndNotWhenFull) {
  const std::string sys = ::testing::TempDir() + "/saver_sys";
  // A small copy of the Linux power supply folder under a temporary root, so the battery reading
  // comes from files the test can rewrite.
  std::filesystem::create_directories(sys + "/class/power_supply/BAT0");
  auto write = [&](const char* capacity, const char* status) {
    std::ofstream(sys + "/class/power_supply/BAT0/capacity") << capacity << "\n";
    std::ofstream(sys + "/class/power_supply/BAT0/status") << status << "\n";
  };
  platform::Device::SetSysRoot(sys);
  platform::Device::SetNow(platform::DateTime{2026, 12, 27, 7, 5, 0});
  write("37", "Discharging");
  saver->gameObject->SetActive(true);
  // Shown from the first frame, then refreshed every 5 s of real time.
  EXPECT_EQ(saver->text_SaveCrrentTime->text(), "07 : 05");
  EXPECT_FLOAT_EQ(saver->image_SaveBattery->fillAmount, 0.37f);
  EXPECT_EQ(saver->text_SaveBattery->text(), "37%");
  platform::Device::SetNow(platform::DateTime{2026, 12, 27, 7, 6, 0});
  // Stops game time. The refresh below must still come, which shows that the five seconds are
  // counted in real time.
  engine::Time::timeScale = 0;
  // Five seconds are about 300 frames. After 299 the old time still stands, and two more carry the
  // count past the mark.
  Step(299);
  EXPECT_EQ(saver->text_SaveCrrentTime->text(), "07 : 05");
  Step(2);
  EXPECT_EQ(saver->text_SaveCrrentTime->text(), "07 : 06");
  write("80", "Charging");
  saver->BatterySavingUISet();
  // While charging, the bar is drawn full although the text gives the true 80%.
  EXPECT_FLOAT_EQ(saver->image_SaveBattery->fillAmount, 1);
  EXPECT_EQ(saver->text_SaveBattery->text(), "80%");
  write("100", "Full");
  saver->BatterySavingUISet();
  // A status of "Full" leaves the last text standing, so 80% stays instead of 100%. An unreadable
  // capacity does the same in the next check.
  EXPECT_EQ(saver->text_SaveBattery->text(), "80%");
  write("bad", "Discharging");
  saver->BatterySavingUISet();
  EXPECT_EQ(saver->text_SaveBattery->text(), "80%");
  // The time scale, the system root and the clock are global, so they are put back for the tests
  // that follow.
  engine::Time::timeScale = 1;
  platform::Device::SetSysRoot("");
  platform::Device::UseRealClock();
}
