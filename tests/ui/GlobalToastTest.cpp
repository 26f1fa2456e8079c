// Overlay service: toast table and replacement, the fade curtain and its touch block, the
// back-key quit popup and the single-instance rule.
#include <gtest/gtest.h>

#include "battle/StageManager.h"
#include "engine/HeadlessHost.h"
#include "engine/UI.h"
#include "platform/Device.h"
#include "ui/GlobalToast.h"
#include "ui/UIPoolManager.h"
#include "ui/Widgets.h"

namespace {

// Builds the toast overlay afresh for each test and watches it through its public objects while
// the headless host moves time on. Toast tests call ShowToast and read the text, visibility and
// opacity; curtain tests call FadeInOut and check clicks, colours and pooled numbers; back-key
// tests press the key and step a frame before looking. Timing checks depend on the order of the
// ShowToast and step calls, as a new toast starts its time again. The challenge flags and the quit
// request are static state outside the fixture, so SetUp does not reset them.
class ToastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gt = BuildGlobalToast();
    ASSERT_EQ(GlobalToast::instance, gt);
  }
  bool Shown() const { return gt->Obj_ShowToast->activeInHierarchy(); }

  engine::HeadlessHost host;
  GlobalToast* gt = nullptr;
};

// Index 6 is left out because its text depends on the running challenge. Indices without a text,
// such as 16, 95, -1 and 100, still show the toast, with an empty string.
TEST_F(ToastTest, TableTextsByIndex) {
  struct Case { int index; const char* text; };
  const Case cases[] = {
      {0, "골드가 부족합니다"}, {1, "루비가 부족합니다"}, {2, "영혼석이 부족합니다"}, {3, "청옥이 부족합니다"},
      {4, "강화석이 부족합니다"}, {5, "최대치입니다"}, {7, "강화 재료가 부족합니다"}, {8, "입장권이 부족합니다"},
      {9, "입장이 불가능합니다"}, {10, "해당 스테이지 클리어 후 가능합니다"}, {11, "마일리지가 부족합니다"},
      {12, "최고 레벨입니다"}, {13, "메달이 부족합니다"}, {14, "오늘은 구매가 불가능합니다"}, {15, "레벨이 부족합니다"},
      {16, ""}, {95, ""}, {-1, ""}, {96, "서버가 불안정합니다"}, {97, "게스트 로그인 실패"}, {98, "구글 로그인 실패"},
      {99, "서버 연결 실패"}, {100, ""}};
  for (const Case& c : cases) {
    gt->ShowToast(c.index);
    EXPECT_EQ(gt->Text_Toast->text(), c.text) << c.index;
    EXPECT_TRUE(Shown()) << c.index;
  }
}

TEST_F(ToastTest, ChallengeToastNamesTheFirstRunningChallenge) {
  gt->ShowToast(6);
  EXPECT_EQ(gt->Text_Toast->text(), "보스전이 진행 중입니다");
  StageManager::bDragonChallengeFlag = true;
  gt->ShowToast(6);
  EXPECT_EQ(gt->Text_Toast->text(), "용의 둥지에서 혈투 중입니다");
  StageManager::bAdventureChallengeFlag = true;  // tested before the nest
  gt->ShowToast(6);
  EXPECT_EQ(gt->Text_Toast->text(), "하루단이 모험 중입니다");
  // The nest's flag is still set here, so this step shows that training is tested before the nest
  // as well.
  StageManager::bTrainingGroundChallengeFlag = true;
  StageManager::bAdventureChallengeFlag = false;
  gt->ShowToast(6);
  EXPECT_EQ(gt->Text_Toast->text(), "하루단이 수련 중입니다");
}

// Counted from the newer toast, the checks fall at 1.0 s (shown) and 2.2 s (gone). The first toast
// is 2.5 s old at the earlier one, so it would have ended had the time not started again.
TEST_F(ToastTest, NewerToastReplacesAndRestartsTiming) {
  gt->ShowToast(0);
  gt->ShowToast(1);  // same frame: only the second is seen
  EXPECT_EQ(gt->Text_Toast->text(), "루비가 부족합니다");
  host.StepSeconds(1.5f);
  ASSERT_TRUE(Shown());
  gt->ShowToast("데이터 저장을 완료하였습니다");
  host.StepSeconds(1.0f);  // past the first toast's end
  EXPECT_TRUE(Shown()) << "the newer toast keeps its full time";
  EXPECT_EQ(gt->Text_Toast->text(), "데이터 저장을 완료하였습니다");
  host.StepSeconds(1.2f);
  EXPECT_FALSE(Shown());
}

TEST_F(ToastTest, ToastArrivingDuringFadeOutShowsAtFullOpacity) {
  gt->ShowToast(0);
  host.StepSeconds(1.85f);  // fading out
  ASSERT_LT(engine::GroupAlpha(gt->Text_Toast->gameObject), 0.9f);
  // Dims the text's own colour too, so the checks below prove that a new toast restores both the
  // colour and the group's opacity.
  gt->Text_Toast->color = engine::Color(1, 1, 1, 0.3f);
  gt->ShowToast(3);
  EXPECT_EQ(gt->Text_Toast->color, engine::Color::White());
  host.StepSeconds(0.3f);
  EXPECT_NEAR(engine::GroupAlpha(gt->Text_Toast->gameObject), 1.0f, 1e-4f);
}

TEST_F(ToastTest, FreeTextIsShownWithoutMarkup) {
  const std::string msg = "<color=red>bad</color> token";
  gt->ShowToast(msg);
  EXPECT_EQ(gt->Text_Toast->text(), msg);
  EXPECT_FALSE(gt->Text_Toast->richText);
  EXPECT_EQ(gt->Text_Toast->PlainText(), msg);
}

// A full-screen button under the overlay, counting its clicks.
struct Target {
  int clicks = 0;
  engine::Button* button = nullptr;
  // The click handler captures this, so a Target must not be copied or moved and must live as long
  // as its button can be clicked.
  Target() {
    engine::GameObject* canvas = engine::CreateCanvas("Main", 0);
    button = Widgets::MakeButton(canvas, "Behind", "x", engine::Rect{200, 500, 320, 200}, Widgets::ButtonKind::Primary,
                                 [this] { ++clicks; }, 0);
  }
};

TEST_F(ToastTest, CurtainWithBlockSwallowsClicksUntilItEnds) {
  Target target;
  // A first click proves the button can be reached, so a count that stays at 1 later is the
  // block's doing.
  host.Click(target.button->gameObject);
  host.Step();
  ASSERT_EQ(target.clicks, 1);

  gt->FadeInOut(1);
  EXPECT_TRUE(gt->obj_FadeBlockImage->activeSelf());
  host.Click(target.button->gameObject);
  host.Step();
  EXPECT_EQ(target.clicks, 1) << "the touch block is on top";

  host.StepSeconds(1.0f);  // the curtain has run out and hides its block
  EXPECT_FALSE(gt->obj_FadeBlockImage->activeSelf());
  EXPECT_FALSE(gt->obj_FadeInOut->activeSelf());
  host.Click(target.button->gameObject);
  host.Step();
  EXPECT_EQ(target.clicks, 2);
}

TEST_F(ToastTest, PlainCurtainDoesNotBlock) {
  Target target;
  gt->FadeInOut(0);
  EXPECT_FALSE(gt->obj_FadeBlockImage->activeSelf());
  EXPECT_TRUE(gt->obj_FadeInOut->activeSelf());
  host.Click(target.button->gameObject);
  host.Step();
  EXPECT_EQ(target.clicks, 1);
}

TEST_F(ToastTest, CurtainStartsFromItsCapturedColour) {
  gt->FadeInOut(0);
  host.StepSeconds(0.2f);
  EXPECT_NEAR(engine::GroupAlpha(gt->image_fadeinout[0]->gameObject), 1.0f, 0.05f) << "black at the switch";
  // The restart happens at the dark moment, where alpha is near 1. Falling back to the captured
  // alpha of 0 shows that the curtain starts from the stored colour and not from the current one.
  gt->FadeInOut(0);  // again mid-way: starts over from clear
  EXPECT_NEAR(gt->image_fadeinout[0]->color.a, gt->color_fadeinout[0].a, 1e-6f);
  EXPECT_EQ(gt->color_fadeinout[0].a, 0.0f);
}

// The two texts go to separate rings, each into slot 0. The fade hides the damage ring's entry at
// once, without a step, and leaves the other ring's entry active.
TEST_F(ToastTest, FadeClearsOnlyTheDamageNumbers) {
  UIPoolManager* pm = BuildUIPoolManager();
  pm->PoolingDamageText(1, "123", engine::Vec2(1, 1), 0.7f, false);
  pm->UIPoolingText("merge", engine::Vec2(1, 1), 0.7f, engine::Color::White());
  ASSERT_TRUE(pm->damageRing._UITextPool[0].obj_Pool->activeSelf());
  gt->FadeInOut(0);
  EXPECT_FALSE(pm->damageRing._UITextPool[0].obj_Pool->activeSelf());
  EXPECT_TRUE(pm->textRing._UITextPool[0].obj_Pool->activeSelf());
}

TEST_F(ToastTest, BackKeyTogglesTheQuitPopup) {
  ASSERT_FALSE(gt->obj_GameQuitPopUp->activeSelf());
  host.PressBack();
  host.Step();
  EXPECT_TRUE(gt->obj_GameQuitPopUp->activeSelf());
  // Idle frames after the press show that one press toggles once and is not read again on later
  // frames.
  host.Step(5);
  EXPECT_TRUE(gt->obj_GameQuitPopUp->activeSelf()) << "only the key closes it";
  host.PressBack();
  host.Step();
  EXPECT_FALSE(gt->obj_GameQuitPopUp->activeSelf());
}

TEST_F(ToastTest, QuitPopupConfirmQuits) {
  // The quit request is global to the platform layer, so it is cleared before the test, to start
  // from false, and after it, to keep it from later tests.
  platform::Device::ClearQuit();
  host.PressBack();
  host.Step();
  ASSERT_TRUE(host.Click(gt->obj_GameQuitPopUp->Find("Panel/Body/Confirm")));
  host.Step();
  EXPECT_TRUE(platform::Device::QuitRequested());
  platform::Device::ClearQuit();
}

TEST_F(ToastTest, LaterCopyIsNotRegisteredNorKept) {
  EXPECT_TRUE(gt->gameObject->dontDestroyOnLoad());
  GlobalToast* second = BuildGlobalToast();
  EXPECT_EQ(GlobalToast::instance, gt);
  EXPECT_EQ(second->color_fadeinout.size(), second->image_fadeinout.size()) << "it still captures its colours";
  host.Step();
  int roots = 0;
  // The comparison yields 0 or 1, so this counts the live roots with that name; one already
  // destroyed but still listed is not counted.
  for (auto* r : engine::RootObjects()) roots += r->name == "GlobalToast" && !r->destroyed();
  EXPECT_EQ(roots, 1);
  // The surviving first copy must still work once the second is gone.
  gt->ShowToast(0);
  EXPECT_TRUE(Shown());
}

}  // namespace
