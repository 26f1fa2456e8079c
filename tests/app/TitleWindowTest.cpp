// The title's sign-in screens in a window: the sign-in buttons, the nickname popup with Korean
// typed through SDL's text input, the update popup, the top three, and a click-through from a
// first guest to play. Screenshots land in $HARUDAN_SCREENSHOT_DIR when set.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "online/APIManager.h"
#include "online/LoginManager.h"
#include "online/RankManager.h"
#include "support/LayoutAssert.h"

namespace {

using testing_support::ActiveScene;
namespace title = testing_support::title;

// Drives the title screens as a player would and checks them two ways: through the widgets' state
// and through the pixels of a captured frame. One test signs in as a first guest, types a nickname
// and follows it into the play scene. The other starts from a guest who already has a name, with a
// newer version and a three-row board set on the service before the window opens. Both play time
// forward until a widget shows instead of expecting it at once. PixelsOver reads the drawn frame,
// and Entry builds the board rows.
class TitleWindow : public testing_support::GameWindowFixture {
 protected:
  size_t PixelsOver(engine::GameObject* o, int minChannel) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(app_.Capture(), &SDL_FreeSurface);
    if (!shot) return 0;
    engine::Rect r = o->rect->WorldRect();
    engine::Vec2 a = app_.CanvasToWindow({r.x, r.y}), b = app_.CanvasToWindow({r.x + r.w, r.y + r.h});
    size_t n = 0;
    for (int y = int(a.y); y < int(b.y) && y < shot->h; ++y)
      for (int x = int(a.x); x < int(b.x) && x < shot->w; ++x) {
        // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel. The
        // fourth byte is left out of the test.
        auto* p = static_cast<Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        n += (p[0] > minChannel && p[1] > minChannel && p[2] > minChannel) ? 1 : 0;
      }
    return n;
  }
};

// Values are wrapped by type, "S" for text and "N" for numbers, which are themselves written as
// strings. The info value is JSON kept as text inside the row.
platform::Json Entry(const std::string& nick, const std::string& info) {
  return platform::Json{{"nickname", {{"S", nick}}}, {"rank", {{"N", "1"}}}, {"score", {{"N", "99"}}},
                        {"info", {{"S", info}}}};
}

}  // namespace

TEST_F(TitleWindow, SignInButtonsNicknamePopupAndClickThroughToPlay) {
  Open();
  ToTitle();
  // A fatal assertion inside a helper only leaves that helper, so the test has to stop itself
  // here.
  ASSERT_FALSE(HasFatalFailure());
  // Waits up to 40 x 0.1 = 4 s of play and stops early once the group shows; the assertion below
  // reports a timeout.
  for (int i = 0; i < 40 && !Visible(title::kLoginGroup); ++i) Play(0.1f);
  ASSERT_TRUE(Visible(title::kLoginGroup));
  Frames(2);
  Save("harudan-title-signin.png");
  EXPECT_CONTRAST_OK();
  EXPECT_GT(PixelsOver(engine::FindObject(title::kGuestBtn), 200), 100u) << "the button's label is drawn";

  Click(title::kGuestBtn);
  ASSERT_TRUE(Visible(title::kNickPopup));
  Frames(2);
  {
    SCOPED_TRACE("nickname popup, empty");
    EXPECT_CONTRAST_OK();
  }
  Click(title::kNickInput);
  // Typed in two parts to show that the second is appended and does not replace the first.
  TypeText("하루");
  TypeText("단");
  Frames(2);
  auto* input = engine::FindObject(title::kNickInput)->GetComponent<engine::InputField>();
  EXPECT_EQ(input->text, "하루단");
  Save("harudan-title-nickname.png");
  {
    SCOPED_TRACE("nickname popup, typed");
    EXPECT_CONTRAST_OK();
  }
  EXPECT_GT(PixelsOver(input->textComponent->gameObject, 200), 40u) << "the typed Korean is drawn";

  Click(title::kNickOk);
  EXPECT_FALSE(Visible(title::kNickPopup));
  for (int i = 0; i < 40 && !Visible(title::kGameStartBtn); ++i) Play(0.1f);
  ASSERT_TRUE(Visible(title::kGameStartBtn));
  Frames(2);
  {
    SCOPED_TRACE("game start");
    EXPECT_CONTRAST_OK();
  }
  Click(title::kGameStartBtn);
  for (int i = 0; i < 100 && ActiveScene() != 2; ++i) Play(0.1f);
  ASSERT_EQ(ActiveScene(), 2);
  Play(1);
  ASSERT_TRUE(CharacterInfo::instance);
  // The typed name has to survive the popup, the start button and the scene change.
  EXPECT_EQ(DataManager::PLAYER_NAME.get(), "하루단");
}

TEST_F(TitleWindow, UpdatePopupAndTopThree) {
  // One above the build's own number, which makes this build count as outdated.
  online_.service->SetLatestVersion(APIManager::BackEndUpdateVersion + 1);
  online_.service->GuestSignIn();
  online_.service->SetNickname("나");
  DataManager::LOGIN_INDEX = 2;
  // The third row is deliberately awkward: markup in the name and a string where the other rows
  // have a number.
  online_.service->SetBoard(platform::Settings::Get().stageLeaderboardId,
                            platform::Json::array({Entry("일등용사", R"({"t":[1,23,7]})"),
                                                   Entry("이등", R"({"t":[1,12,3]})"),
                                                   Entry("<b>삼등</b>", R"({"t":[1,"bad",99]})")}));
  Open();
  ToTitle();
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 40 && !Visible(title::kUpdatePopup); ++i) Play(0.1f);
  ASSERT_TRUE(Visible(title::kUpdatePopup));
  Frames(2);
  Save("harudan-title-update.png");
  {
    SCOPED_TRACE("update popup");
    EXPECT_CONTRAST_OK();
  }
  Click("IntroPopupCanvas/UpdatePopUp/Panel/Close");
  EXPECT_FALSE(Visible(title::kUpdatePopup));

  Play(3);  // the figures land
  Frames(2);
  Save("harudan-title-top3.png");
  {
    SCOPED_TRACE("top three");
    EXPECT_CONTRAST_OK();
  }
  // The name must reach the label with its tags intact as plain characters.
  EXPECT_EQ(engine::FindObject("IntroCanvas/RankName_2")->GetComponent<engine::Text>()->text(), "<b>삼등</b>");
  EXPECT_TRUE(Visible(title::kGameStartBtn));
}
