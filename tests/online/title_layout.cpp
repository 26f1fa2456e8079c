// The title's screens and popups through the layout check, each as the player sees it.
#include <gtest/gtest.h>

#include "online/RankManager.h"
#include "online/TitleFixture.h"
#include "support/LayoutAssert.h"

using platform::Json;
using testing_support::TitleTest;
namespace title = testing_support::title;

// Walks the title from its bare first seconds to Game Start and checks the layout at each stop,
// with long names where text could overflow. The order follows the sign-in: popups over the
// buttons come first, then the guest's nickname, then the top three.
TEST_F(TitleTest, TitleScreensAndPopupsPassTheLayoutCheck) {
  online.service->SetLatestVersion(9);
  // Eight wide Latin letters and eight Hangul syllables test the width of the rows; the third
  // entry has no info, so a row without it is laid out too.
  online.service->SetBoard(platform::Settings::Get().stageLeaderboardId,
                           Json::array({Json{{"nickname", {{"S", "가나다라마바사아"}}}, {"info", {{"S", R"({"t":[1,23,7]})"}}}},
                                        Json{{"nickname", {{"S", "WWWWWWWW"}}}, {"info", {{"S", R"({"t":[1,2,3]})"}}}},
                                        Json{{"nickname", {{"S", "둘"}}}}}));
  OpenTitle();
  EXPECT_LAYOUT_OK();  // the bare title during the first 2 s
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
  {
    SCOPED_TRACE("update popup over the sign-in buttons");
    ASSERT_TRUE(Shown(title::kUpdatePopup));
    EXPECT_LAYOUT_OK(host.Find(title::kUpdatePopup));
  }
  // Popups are hidden by hand between checks, so the buttons beneath are then checked uncovered.
  lm->obj_UpdatePopUp->SetActive(false);
  {
    SCOPED_TRACE("sign-in buttons");
    EXPECT_LAYOUT_OK();
  }
  lm->obj_ServerCheckPopUp->SetActive(true);
  {
    SCOPED_TRACE("maintenance popup");
    EXPECT_LAYOUT_OK(host.Find(title::kServerCheckPopup));
  }
  lm->obj_ServerCheckPopUp->SetActive(false);

  ASSERT_TRUE(host.Click(title::kGuestBtn));
  host.Step();
  ASSERT_TRUE(Shown(title::kNickPopup));
  lm->InputField_Nick->SetText("가나다라마바사아");
  host.Step();
  {
    SCOPED_TRACE("nickname popup with the longest name");
    EXPECT_LAYOUT_OK(host.Find(title::kNickPopup));
  }
  testing_support::EnterNickname(host, "가나다라마바사");
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 4));
  host.StepSeconds(2);  // the figures have landed
  {
    SCOPED_TRACE("top three and Game Start");
    EXPECT_LAYOUT_OK();
  }
}
