// The damaged-save notice in a window: a popup over the title that stays after the toast
// time and closes with 확인. Screenshot kept as harudan-save-notice.png.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "app/GameWindowFixture.h"
#include "engine/Engine.h"
#include "platform/DataFolder.h"
#include "platform/PrefStore.h"
#include "platform/TempDir.h"
#include "scenes/SaveStore.h"
#include "ui/LayoutCheck.h"

namespace {

class SaveNoticeWindow : public testing_support::GameWindowFixture {};

using Shot = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

size_t BrightPixels(SDL_Surface* s, engine::Vec2 a, engine::Vec2 b) {
  size_t n = 0;
  for (int y = int(a.y); y < int(b.y); ++y)
    for (int x = int(a.x); x < int(b.x); ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      n += (p[0] > 200 && p[1] > 200 && p[2] > 200) ? 1 : 0;
    }
  return n;
}

}  // namespace

TEST_F(SaveNoticeWindow, DamagedSavePopupStaysUntilConfirmed) {
  testutil::TempDir dir;
  const std::string path = SaveStore::SavePath(dir.path());
  { platform::OpenSqlitePrefStore(path)->SetInt("seed", 1); }
  { platform::OpenSqlitePrefStore(path)->SetInt("seed", 2); }  // a good backup
  std::filesystem::resize_file(path, 4096);
  ASSERT_TRUE(SaveStore::Open(dir.path()));

  Open();
  ToTitle();
  ASSERT_FALSE(HasFatalFailure());
  Play(3.0f);  // longer than any toast
  engine::GameObject* popup = engine::FindObject("IntroCanvas/SaveNoticePopUp");
  ASSERT_TRUE(popup && popup->activeInHierarchy());
  engine::GameObject* msg = engine::FindObject("IntroCanvas/SaveNoticePopUp/Panel/Body/Message");
  ASSERT_TRUE(msg);
  EXPECT_NE(msg->GetComponent<engine::Text>()->text().find("백업"), std::string::npos);
  Frames(1);
  engine::Rect r = msg->rect->WorldRect();
  engine::Vec2 a = app_.CanvasToWindow({r.x, r.y}), b = app_.CanvasToWindow({r.x + r.w, r.y + r.h});
  Shot shot(app_.Capture(), &SDL_FreeSurface);
  ASSERT_TRUE(shot);
  EXPECT_EQ(IMG_SavePNG(shot.get(), ScreenshotPath("harudan-save-notice.png").c_str()), 0);
  // Both lines of light glyphs on the dark panel.
  size_t withText = BrightPixels(shot.get(), a, b);
  EXPECT_GT(withText, 400u);

  Click("IntroCanvas/SaveNoticePopUp/Panel/Body/Confirm");
  Frames(2);
  EXPECT_FALSE(popup->activeInHierarchy());
  Shot after(app_.Capture(), &SDL_FreeSurface);
  ASSERT_TRUE(after);
  EXPECT_LT(BrightPixels(after.get(), a, b), withText / 4);
  platform::SetPrefs(platform::MakeMemoryPrefStore());
}

// A folder that takes no writes: the notice names the folder and what failed, and all of its
// ink stays inside the message box above 확인. Screenshot kept as harudan-folder-notice.png.
TEST_F(SaveNoticeWindow, AFolderThatTakesNoWritesIsNamedInsideThePopup) {
  testutil::TempDir dir;
  { platform::OpenSqlitePrefStore(SaveStore::SavePath(dir.path()))->SetInt("seed", 1); }
  platform::SetDataFolderFault(ENOSPC);
  EXPECT_FALSE(SaveStore::Open(dir.path()));
  Open();
  ToTitle();
  ASSERT_FALSE(HasFatalFailure());
  Play(1.0f);
  engine::GameObject* msg = engine::FindObject("IntroCanvas/SaveNoticePopUp/Panel/Body/Message");
  ASSERT_TRUE(msg && msg->activeInHierarchy());
  const engine::Text& text = *msg->GetComponent<engine::Text>();
  EXPECT_NE(text.text().find("디스크 공간이 가득 찼습니다"), std::string::npos) << text.text();
  EXPECT_NE(text.text().find(dir.path()), std::string::npos) << text.text();
  engine::Rect box = msg->rect->WorldRect(), ink = LayoutCheck::InkRect(text);
  EXPECT_GE(ink.x, box.x - 0.5f);
  EXPECT_GE(ink.y, box.y - 0.5f);
  EXPECT_LE(ink.x + ink.w, box.x + box.w + 0.5f);
  EXPECT_LE(ink.y + ink.h, box.y + box.h + 0.5f);
  Frames(1);
  Save("harudan-folder-notice.png");
  platform::SetDataFolderFault(0);
}
