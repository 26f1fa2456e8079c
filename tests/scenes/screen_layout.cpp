// What a player sees, read headless: every landed screen and popup passes the layout check as
// it is reached, the battle notices show for their time in their own lanes, the tab row shows
// which tab is selected, and the 메뉴 button says when its closed menu holds a lit dot.
#include <gtest/gtest.h>

#include "economy/PassSystemManager.h"
#include "online/PostManager.h"

#include <functional>

#include "battle/DungeonManager.h"
#include "battle/StageManager.h"
#include "data/Kinds.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "ui/CommonPopUpManager.h"
#include "mainscreen/UIManager.h"
#include "online/ChatManager.h"
#include "online/SignInSupport.h"
#include "platform/BigInteger.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "support/LayoutAssert.h"
#include "ui/GlobalToast.h"
#include "ui/SceneLoading.h"
#include "ui/Style.h"
#include "ui/UIPoolManager.h"

namespace {

using engine::GameObject;
using engine::Rect;
using platform::BigInteger;

// Drives the real scenes headless from a fixed start: default settings, an empty memory store, a
// set random seed and scripted online services. Tests that need the battle or the main screen call
// ToGame, which passes through the title and signs in there. It also fills stage and ui, which are
// null until then.
class ScreenLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(3);
    // The registry is emptied before registering, so scenes left by an earlier test are not
    // carried into this one.
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();
  }
  int Active() const { return engine::SceneManager::GetActiveScene().buildIndex; }
  void ToTitle() {
    host.LoadScene(1);
    host.Step(30);
  }
  // Returns void because the fatal ASSERT macros can only be used in functions that do.
  void ToGame() {
    ToTitle();
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
    // The click only starts the scene change, so the host is stepped until scene 2 is the active
    // one before its objects are looked up.
    ASSERT_TRUE(host.StepUntil([&] { return Active() == 2; }, 5));
    host.StepSeconds(1);
    stage = engine::FindObjectOfType<StageManager>(true);
    ui = engine::FindObjectOfType<UIManager>(true);
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(ui, nullptr);
  }
  void Click(const char* path) {
    ASSERT_TRUE(host.Click(path)) << path;
    host.StepSeconds(0.3f);  // past the button's scale pop
  }
  // A null object counts as not shown, and so does an active object under a hidden parent.
  bool Shown(const GameObject* o) const { return o && o->activeInHierarchy(); }
  // The object must carry a Text, since the component is used without a null test.
  static Rect Ink(const GameObject* o) { return LayoutCheck::InkRect(*o->GetComponent<engine::Text>()); }

  engine::HeadlessHost host;
  StageManager* stage = nullptr;
  UIManager* ui = nullptr;
};

}  // namespace

TEST_F(ScreenLayout, LogoTitleAndLoadingPassTheLayoutCheck) {
  host.LoadScene(0);
  // The logo moves on to the title by itself, so the check has to fall within its time; the
  // assertion below confirms that it does.
  host.StepSeconds(1.5f);
  ASSERT_EQ(Active(), 0);
  SCOPED_TRACE("logo");
  EXPECT_LAYOUT_OK();

  ToTitle();
  {
    // The braces end this label with its check, so it is not attached to failures further down.
    SCOPED_TRACE("title");
    EXPECT_LAYOUT_OK();
  }
  SceneLoading::instance->LoadingBarActive(true);
  host.Step();
  {
    SCOPED_TRACE("waiting indicator");
    EXPECT_LAYOUT_OK();
  }
  SceneLoading::instance->LoadingBarActive(false);
  ASSERT_TRUE(testing_support::SignInToGameStart(host));
  {
    SCOPED_TRACE("title after sign-in");
    EXPECT_LAYOUT_OK();
  }
  ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
  // Just two frames after the click the scene is still loading, which is the moment when the
  // progress bar can be checked.
  host.Step(2);
  SCOPED_TRACE("scene progress bar");
  EXPECT_LAYOUT_OK();
}

// Each state a player reaches on the main screen, checked as shown (popups against what they
// cover). The toast case fails with a translucent pill: "성장" and "유물" showed through it.
TEST_F(ScreenLayout, MainScreenItsMenusAndPopupsPassTheLayoutCheck) {
  ToGame();
  struct Case {
    const char* name;
    // The cases share one running scene, so hide has to undo what show did, or the leftovers would
    // be checked together with the next case.
    std::function<void()> show, hide;
  };
  GlobalToast* overlay = GlobalToast::instance;
  const Case cases[] = {
      {"main screen", [] {}, [] {}},
      {"artifact tab", [&] { Click("GameCanvas/CharacterPanel/TabBtn1"); },
       [&] { Click("GameCanvas/CharacterPanel/TabBtn0"); }},
      {"promotion column tab", [&] { Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn2"); },
       [&] { Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn0"); }},
      {"extra menu with every dot lit",
       [&] {
         // The dots are lit before the menu opens, so they are in place when it is laid out. The
         // same button closes the menu again in hide.
         for (int d = 0; d < RedDot::kCount; ++d) ui->NoticeSet(d, true);
         Click("GameCanvas/MenuBar/MenuBtn");
       },
       [&] {
         Click("GameCanvas/MenuBar/MenuBtn");
         for (int d = 0; d < RedDot::kCount; ++d) ui->NoticeSet(d, false);
       }},
      {"stage popup", [&] { Click("GameCanvas/StageTop/StageLabel"); },
       [&] { stage->obj_StagePopUp->SetActive(false); }},
      {"confirmation popup with its ruby price",
       [&] {
         CommonPopUpManager::instance->PopUpActive(CommonPopUpManager::POPUP_TYPE::UPGRADE_STAT_INIT);
         host.Step();
       },
       [&] { CommonPopUpManager::instance->PopUpDisable(); }},
      {"toast over the character tabs",
       [&] {
         overlay->ShowToast(std::string(UIManager::kDevelopText));
         // Half a second in, the toast is checked while it stands over the tabs. Its hide only
         // lets three seconds pass, so the toast has to leave on its own.
         host.StepSeconds(0.5f);
       },
       [&] { host.StepSeconds(3); }},
      {"quit popup",
       [&] {
         // Back works as a toggle here: the first press opens the quit popup and the second, in
         // hide, closes it.
         host.PressBack();
         host.Step();
       },
       [&] {
         host.PressBack();
         host.Step();
       }},
      {"blocked-account popup", [&] { overlay->obj_BlockUserPopUp->SetActive(true); },
       [&] { overlay->obj_BlockUserPopUp->SetActive(false); }},
      {"enchant-stone counter", [&] { ui->obj_EnchantStone->SetActive(true); },
       [&] { ui->obj_EnchantStone->SetActive(false); }},
      {"large amounts on every chip",
       [&] {
         CharacterInfo* info = CharacterInfo::instance;
         // Eighteen digits go into all four currencies at once. This case stands last because its
         // hide leaves the amounts in place.
         BigInteger big = BigInteger::Parse("987654321987654321");
         info->CurrentGold(big);
         info->CurrentRuby(big);
         info->CurrentSappahire(big);
         info->CurrentEnchantStone(big);
       },
       [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    host.Step();
    // A failed check does not end the loop, so hide still runs and the later cases are still
    // tried.
    EXPECT_LAYOUT_OK();
    c.hide();
  }
}

TEST_F(ScreenLayout, StagePopupKeepsItsSlotsAndMoveButtonInsideAndIconsOffTheGradeWords) {
  ToGame();
  // The cleared stage is set well past the target before the popup opens, so stage 22 is within
  // reach of the move buttons.
  StageManager::iStageClearIndex = 40;
  Click("GameCanvas/StageTop/StageLabel");
  ASSERT_TRUE(Shown(stage->obj_StagePopUp));
  // The popup starts at stage 1, so the three clicks lead through 11 and 21 to 22. The layout is
  // checked after each, as the stage and its items change.
  for (const char* step : {"Plus10", "Plus10", "Plus"}) {
    Click((std::string("PopupCanvas/StagePopUp/Panel/Body/") + step).c_str());
    EXPECT_LAYOUT_OK(stage->obj_StagePopUp);
  }
  EXPECT_EQ(stage->text_StagePopUpStage->text(), "22");
  // The grade word must be there at all, or an icon kept clear of it would prove nothing.
  EXPECT_EQ(stage->_StageGetItemInfo[3].text_grade->text().empty(), false);
}

TEST_F(ScreenLayout, MidFightTheBattleViewPassesTheLayoutCheck) {
  ToGame();
  // Eight looks 2.5 seconds apart cover 20 seconds of fighting, so the view is checked at
  // different moments of it.
  for (int i = 0; i < 8; ++i) {
    host.StepSeconds(2.5f);
    SCOPED_TRACE(i);
    EXPECT_LAYOUT_OK();
  }
}

// The notices used to stay on screen for good, all three in one rectangle ("STAGELCLEAR").
TEST_F(ScreenLayout, NoticesShowForTheirTimeInTheirOwnLanes) {
  ToGame();
  GameObject* notices[3] = {stage->obj_ClearNotice, stage->obj_LevelUpNotice, stage->obj_PromotionNotice};
  stage->ClearNotice();
  stage->LevelUpNotice();
  stage->PromotionSuccessNotice();
  host.Step();
  for (GameObject* n : notices) ASSERT_TRUE(Shown(n)) << n->name;
  EXPECT_LAYOUT_OK();
  // Every part of every notice, pairwise apart.
  std::vector<Rect> parts;
  for (GameObject* n : notices) {
    // The notice is itself a text. Texts are measured by their ink, so empty room around the
    // letters does not count, while images count with their whole rectangle; empty child texts are
    // left out.
    parts.push_back(Ink(n));
    for (GameObject* c : n->children())
      if (c->GetComponent<engine::Text>() && !c->GetComponent<engine::Text>()->text().empty()) parts.push_back(Ink(c));
      else if (c->GetComponent<engine::Image>()) parts.push_back(c->rect->WorldRect());
  }
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) {
      Rect both = Rect::Intersect(parts[i], parts[j]);
      // An overlap needs both a width and a height. Parts that only touch, such as one ending at x
      // 100 and the next starting there, give a width of 0 and pass.
      EXPECT_TRUE(both.w <= 0 || both.h <= 0) << "parts " << i << " and " << j << " overlap";
    }
  for (GameObject* n : notices) {
    // World y grows downwards, so the top edge is held below the strip at the top of the battle
    // view and the bottom edge above the view's end.
    EXPECT_GE(n->rect->WorldRect().y, Style::kBattleY + Style::kBattleTopH) << n->name << " under the battle top";
    EXPECT_LE(n->rect->WorldRect().y + n->rect->WorldRect().h, Style::kBattleY + Style::kBattleH) << n->name;
  }

  // At 1.6 seconds the clear and level-up notices must be gone and the promotion still up; one
  // second later, at 2.6, it must be gone as well.
  host.StepSeconds(1.6f);
  EXPECT_FALSE(Shown(stage->obj_ClearNotice));
  EXPECT_FALSE(Shown(stage->obj_LevelUpNotice));
  EXPECT_TRUE(Shown(stage->obj_PromotionNotice)) << "the promotion is read longer";
  host.StepSeconds(1.0f);
  EXPECT_FALSE(Shown(stage->obj_PromotionNotice));

  // Shown again before its end, a notice stays its full time from the second showing.
  stage->ClearNotice();
  // The second showing comes 1.0 second after the first. At 2.0 seconds the first would have run
  // out, but the second is only 1.0 old, so the notice is still up; at 2.6 the second is 1.6 old
  // and it is gone.
  host.StepSeconds(1.0f);
  stage->ClearNotice();
  host.StepSeconds(1.0f);
  EXPECT_TRUE(Shown(stage->obj_ClearNotice));
  host.StepSeconds(0.6f);
  EXPECT_FALSE(Shown(stage->obj_ClearNotice));
}

// Each overlay of the battle view keeps to its lane: the notices with every part, the mission
// banner, the gain feed at every line position, both notice banners, the mini-chat line and
// the kill gauge never overlap another, all shown at once.
TEST_F(ScreenLayout, TheBattleViewsOverlaysEachKeepTheirOwnLane) {
  ToGame();
  stage->ClearNotice();
  stage->LevelUpNotice();
  stage->PromotionSuccessNotice();
  auto* dungeon = engine::FindObjectOfType<DungeonManager>(true);
  auto* chat = engine::FindObjectOfType<ChatManager>(true);
  auto* pool = engine::FindObjectOfType<UIPoolManager>(true);
  ASSERT_TRUE(dungeon && chat && pool && pool->_UIItemGetPoolManager);
  ASSERT_EQ(dungeon->obj_ObjPool.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // The banners are switched on and filled by hand, so both stand at once without waiting for
    // the events that would show them.
    dungeon->obj_ObjPool[i]->SetActive(true);
    dungeon->text_ObjPool[i]->SetText("[모험] 검은숲 10 오픈");
  }
  chat->text_miniChat->SetText("아주 긴 채팅 한 줄이 미니 채팅 칸을 넘어서도 칸 안에 머뭅니다");
  host.Step();

  struct Part {
    std::string lane;
    Rect rect;
  };
  std::vector<Part> parts;
  // Each overlay added here must be visible, so one that failed to appear cannot pass as one that
  // overlaps nothing.
  auto add = [&](const std::string& lane, const GameObject* o) {
    ASSERT_TRUE(Shown(o)) << lane;
    parts.push_back({lane, o->rect->WorldRect()});
  };
  for (GameObject* n : {stage->obj_ClearNotice, stage->obj_LevelUpNotice, stage->obj_PromotionNotice}) {
    add(n->name, n);
    for (GameObject* c : n->children())
      if (Shown(c)) parts.push_back({n->name, c->rect->WorldRect()});
  }
  add("MissionBanner", engine::FindObject("HudCanvas/MissionBanner"));
  for (size_t i = 0; i < 2; ++i) add("NoticeBanner" + std::to_string(i), dungeon->obj_ObjPool[i]);
  // The line's parent is measured, not the text, so the whole mini-chat box has to stay clear of
  // the others.
  add("MiniChat", chat->text_miniChat->gameObject->parent());
  add("KillGauge", engine::FindObject("GameCanvas/StageTop/StageGauge"));
  // Every place a feed line takes as lines stack.
  for (const auto& line : pool->_UIItemGetPoolManager->_ItemGetObjectPool) {
    Rect r = line.obj->rect->WorldRect();
    const engine::Vec2 at = line.obj->rect->anchoredPosition();
    // Each place is worked out by shifting the line's present rectangle by the difference in
    // anchored position. A line at world y 300 with anchored y 20 would stand at 330 for a place
    // at 50.
    for (engine::Vec2 p : line.v3_ObjectPoolPosition) parts.push_back({"Feed", {r.x + p.x - at.x, r.y + p.y - at.y, r.w, r.h}});
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const Rect& r = parts[i].rect;
    // Half a unit of slack, here and in the overlap test, keeps float rounding from failing edges
    // that meet.
    EXPECT_GE(r.y, Style::kBattleY - 0.5f) << parts[i].lane;
    EXPECT_LE(r.y + r.h, Style::kBattleY + Style::kBattleH + 0.5f) << parts[i].lane << " stays in the battle view";
    for (size_t j = i + 1; j < parts.size(); ++j) {
      // Parts of one lane may overlap each other: a notice encloses its own children, and the
      // feed's places belong to the same feed.
      if (parts[i].lane == parts[j].lane) continue;
      Rect both = Rect::Intersect(parts[i].rect, parts[j].rect);
      EXPECT_TRUE(both.w <= 0.5f || both.h <= 0.5f) << parts[i].lane << " and " << parts[j].lane << " overlap at ("
                                                     << both.x << ", " << both.y << ", " << both.w << " x " << both.h << ")";
    }
  }
  EXPECT_LAYOUT_OK();
}

TEST_F(ScreenLayout, TheTabWhosePageIsShownLooksSelected) {
  ToGame();
  // Returns the button's colour together with its label's, so one comparison fails if either is
  // wrong.
  auto look = [&](const char* path) {
    GameObject* b = host.Find(path);
    return std::make_pair(b->GetComponent<engine::Image>()->color, b->Find("Text")->GetComponent<engine::Text>()->color);
  };
  const auto selected = std::make_pair(Style::kAccent, Style::kText);
  const auto other = std::make_pair(Style::kInset, Style::kTextSecondary);
  EXPECT_EQ(look("GameCanvas/CharacterPanel/TabBtn0"), selected);
  EXPECT_EQ(look("GameCanvas/CharacterPanel/TabBtn1"), other);
  EXPECT_EQ(look("GameCanvas/CharacterPanel/TabPage0/LeftBtn0"), selected);
  Click("GameCanvas/CharacterPanel/TabBtn1");
  EXPECT_EQ(look("GameCanvas/CharacterPanel/TabBtn0"), other);
  EXPECT_EQ(look("GameCanvas/CharacterPanel/TabBtn1"), selected);
  // The first tab has to be open again before the next click, because LeftBtn2 sits on its page.
  Click("GameCanvas/CharacterPanel/TabBtn0");
  Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn2");
  EXPECT_EQ(look("GameCanvas/CharacterPanel/TabPage0/LeftBtn0"), other);
  EXPECT_EQ(look("GameCanvas/CharacterPanel/TabPage0/LeftBtn2"), selected);
}

// Mail and pass dots sit inside the closed extra menu; the 메뉴 button's own dot tells of them.
TEST_F(ScreenLayout, MenuButtonDotIsLitWhileADotInsideTheClosedMenuIs) {
  ToGame();
  GameObject* dot = host.Find("GameCanvas/MenuBar/MenuBtn/MenuNotice");
  ASSERT_NE(dot, nullptr);
  // A new player's newbie gift lights the mail dot; once claimed the menu starts dark.
  auto* post = engine::FindObjectOfType<PostManager>(true);
  ASSERT_NE(post, nullptr);
  post->PostReceive(PostManager::kNewbieSlot, "", {}, {});
  // Attendance day 1 waits on the pass board too: its free side claimed, the rest waits for an ad.
  auto* passes = engine::FindObjectOfType<PassSystemManager>(true);
  ASSERT_NE(passes, nullptr);
  passes->AttendanceReward(0, 0);
  host.Step();
  // Both claims above are needed for this dark start: a dot still lit inside the menu would keep
  // the menu's dot on through the whole loop.
  EXPECT_FALSE(Shown(dot));
  // The dots are lit one at a time and put out again, so each kind has to light the menu's dot by
  // itself and none can hide behind another.
  for (int inside : {RedDot::kMail, RedDot::kAttendance, RedDot::kLevelPass, RedDot::kCollection, RedDot::kCostumeGet, RedDot::kLevelReward}) {
    ui->NoticeSet(inside, true);
    host.Step();
    EXPECT_TRUE(Shown(dot)) << inside;
    ui->NoticeSet(inside, false);
    host.Step();
    EXPECT_FALSE(Shown(dot)) << inside;
  }
  ui->NoticeSet(RedDot::kDailyQuest, true);  // on the quest button, outside the menu
  host.Step();
  EXPECT_FALSE(Shown(dot));
}
