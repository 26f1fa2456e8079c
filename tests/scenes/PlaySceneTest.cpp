// The title and play scenes as built: the title's music, and the main screen's named elements,
// labels and buttons after Game Start.
#include <gtest/gtest.h>

#include "data/Kinds.h"

#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "scenes/IntroManager.h"
#include "engine/Audio.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "online/SignInSupport.h"
#include "platform/BigInteger.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"
#include "mainscreen/UIManager.h"
#include "ui/Widgets.h"

namespace {

class PlaySceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(3);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();
    host.LoadScene(1);
    host.Step();
  }
  int Active() const { return engine::SceneManager::GetActiveScene().buildIndex; }
  void StartGame() {
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
    ASSERT_TRUE(host.StepUntil([&] { return Active() == 2; }, 5));
    host.Step();
    ui = engine::FindObjectOfType<UIManager>(true);
    ASSERT_NE(ui, nullptr);
  }
  bool Shown(const char* path) const {
    engine::GameObject* o = host.Find(path);
    return o && o->activeInHierarchy();
  }
  std::string Toast() const { return GlobalToast::instance->Text_Toast->text(); }

  engine::HeadlessHost host;
  UIManager* ui = nullptr;
};

}  // namespace

TEST_F(PlaySceneTest, TitlePlaysItsMusicOnceAndARestoreReloadDoesNot) {
  engine::AudioSource* bgm = SoundManager::instance->audiosource_Bgm;
  ASSERT_TRUE(bgm->isPlaying());
  EXPECT_EQ(bgm->clip, SoundManager::instance->SoundBgmClips[0]);
  EXPECT_FLOAT_EQ(bgm->pitch, 0.98f);
  bgm->Stop();
  DataManager::NORMAL_STAGE_INDEX = 33;  // as a restore would have rewritten the store
  engine::FindObjectOfType<IntroManager>(true)->IntroDataSet();
  EXPECT_EQ(StageManager::iStageIndex, 33);
  EXPECT_FALSE(bgm->isPlaying());
}

TEST_F(PlaySceneTest, MainScreenHasEveryNamedElementWired) {
  StartGame();
  for (size_t i = 0; i < ui->obj_MenuNotice.size(); ++i) {
    ASSERT_NE(ui->obj_MenuNotice[i], nullptr) << i;
    // The newbie gift waits in the mailbox (its dot and the 우편 button's), and attendance day 1
    // on the pass board (its tab's dot and the 패스 button's).
    bool gift = i == RedDot::kMail || i == RedDot::kPost || i == RedDot::kAttendance || i == RedDot::kPass;
    EXPECT_EQ(ui->obj_MenuNotice[i]->activeSelf(), gift) << "a new player has no other notice " << i;
  }
  EXPECT_NE(ui->obj_MenuBar, nullptr);
  EXPECT_NE(ui->image_UserExp, nullptr);
  EXPECT_NE(ui->text_UserNickName, nullptr);
  EXPECT_NE(ui->text_UserExp, nullptr);
  for (auto* list : {&ui->text_UserLevel, &ui->text_gold, &ui->text_ruby, &ui->text_sapphire,
                     &ui->text_enchantstone, &ui->text_dragoncrystal, &ui->text_mileage, &ui->text_medal})
    EXPECT_FALSE(list->empty());
  ASSERT_NE(ui->obj_DragonAtlarMenuBtnLock, nullptr);
  EXPECT_TRUE(ui->obj_DragonAtlarMenuBtnLock->activeSelf()) << "the nest is not cleared yet";

  // The inventory's enchant-stone counter: hidden until its popup shows it, drawn like the others.
  ASSERT_NE(ui->obj_EnchantStone, nullptr);
  EXPECT_FALSE(ui->obj_EnchantStone->activeInHierarchy());
  CharacterInfo::instance->CurrentEnchantStone(platform::BigInteger(123456));
  for (engine::Text* t : ui->text_enchantstone) EXPECT_EQ(t->text(), "12만 3456");
}

TEST_F(PlaySceneTest, MenuButtonsAnswer) {
  StartGame();
  ASSERT_FALSE(Shown("GameCanvas/ExtraMenu"));
  ASSERT_TRUE(host.Click("GameCanvas/MenuBar/MenuBtn"));
  host.Step();
  ASSERT_TRUE(Shown("GameCanvas/ExtraMenu"));

  struct Case { const char* path; const char* toast; };
  const Case cases[] = {
      {"GameCanvas/ExtraMenu/DragonAltarBtn", UIManager::kDragonAltarLockText},
  };
  for (const Case& c : cases) {
    GlobalToast::instance->ShowToast(std::string());
    ASSERT_TRUE(host.Click(c.path)) << c.path;
    host.Step();
    EXPECT_EQ(Toast(), c.toast) << c.path;
  }
  // Every menu button has exactly one handler besides its click sound once the online screens
  // bound theirs.
  const int own = Widgets::MakeButton(host.Find("GameCanvas"), "Probe", "", {0, 0, 1, 1}, Widgets::ButtonKind::Plain)->onClick.Count();
  for (const char* bar : {"GameCanvas/MenuBar", "GameCanvas/ExtraMenu"}) {
    for (engine::GameObject* child : host.Find(bar)->children()) {
      if (auto* b = child->GetComponent<engine::Button>()) {
        EXPECT_EQ(b->onClick.Count() - own, 1) << bar << "/" << child->name;
      }
    }
  }
  // The mailbox opens over the menu and closes again.
  ASSERT_TRUE(host.Click("GameCanvas/ExtraMenu/PostBtn"));
  host.Step();
  EXPECT_TRUE(Shown("PopupCanvas/PostPopUp"));
  ASSERT_TRUE(host.Click("PopupCanvas/PostPopUp/Panel/Close"));
  host.Step();
  EXPECT_FALSE(Shown("PopupCanvas/PostPopUp"));
  ASSERT_TRUE(host.Click("GameCanvas/MenuBar/MenuBtn"));
  host.Step();
  EXPECT_FALSE(Shown("GameCanvas/ExtraMenu"));

  ASSERT_TRUE(host.Click("GameCanvas/CharacterPanel/TabBtn1"));
  host.Step();
  EXPECT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage1"));
  EXPECT_FALSE(Shown("GameCanvas/CharacterPanel/TabPage0"));

  // The pass screen opens from the menu, which closes, and closes again.
  ASSERT_TRUE(host.Click("GameCanvas/MenuBar/MenuBtn"));
  host.Step();
  ASSERT_TRUE(host.Click("GameCanvas/ExtraMenu/PassBtn"));
  host.Step();
  EXPECT_TRUE(Shown("PopupCanvas/PassScreen"));
  EXPECT_FALSE(Shown("GameCanvas/ExtraMenu"));
  ASSERT_TRUE(host.Click("PopupCanvas/PassScreen/Panel/Close"));
  host.Step();
  EXPECT_FALSE(Shown("PopupCanvas/PassScreen"));
}

TEST_F(PlaySceneTest, BackKeyOpensTheQuitPopupInPlay) {
  StartGame();
  ASSERT_FALSE(Shown("GlobalToast/GameQuitPopUp"));
  host.PressBack();
  host.Step();
  EXPECT_TRUE(Shown("GlobalToast/GameQuitPopUp"));
  host.PressBack();
  host.Step();
  EXPECT_FALSE(Shown("GlobalToast/GameQuitPopUp"));
}
