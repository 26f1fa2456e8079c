// The title's top three: the stage board's first entries dressed on three hero figures. Board
// "info" comes from other players' clients and is never trusted.
#include <gtest/gtest.h>

#include "battle/CharacterController.h"
#include "engine/Audio.h"
#include "engine/SpriteNames.h"
#include "online/IntroRankManager.h"
#include "online/RankManager.h"
#include "online/TitleFixture.h"
#include "ui/SoundManager.h"

using platform::Json;
using platform::ServiceOp;
using testing_support::TitleTest;
namespace title = testing_support::title;

namespace {

// Builds a board row in the service's typed cells: "S" for text, "N" for numbers. A null info
// leaves the cell out, while any other value is put under "S" as it is.
Json Entry(const std::string& nick, const Json& info) {
  Json e{{"nickname", {{"S", nick}}}, {"rank", {{"N", "1"}}}, {"score", {{"N", "10"}}}};
  if (!info.is_null()) e["info"] = Json{{"S", info}};
  return e;
}

}  // namespace

// Feeds the same title one board after another and reads the parsed indices directly. Every bad
// value must turn into 0, which is a usable index for both weapon and costume.
TEST_F(TitleTest, BoardInfoIsRangeCheckedAndMalformedInfoReadsAsZero) {
  OpenTitle();
  struct Case {
    const char* name;
    Json info;  // the "info" text, or a non-text cell
    int weapon, costume;
  };
  // In the list "t" the second item is the weapon, accepted from 0 to 23, and the third is the
  // costume, from 0 to 7. They are judged separately: [1,24,1] loses its weapon but keeps costume
  // 1. Whole numbers written as text are accepted, fractions are not.
  const Case cases[] = {
      {"numbers", R"({"t":[1,5,3]})", 5, 3},
      {"texts", R"({"t":["1","7","2"]})", 7, 2},
      {"top values", R"({"t":[0,23,7]})", 23, 7},
      {"two items: no costume", R"({"t":[1,9]})", 9, 0},
      {"weapon too high", R"({"t":[1,24,1]})", 0, 1},
      {"negative", R"({"t":[1,-1,-3]})", 0, 0},
      {"costume too high", R"({"t":[1,2,8]})", 2, 0},
      {"huge", R"({"t":[1,99999999999999,1e40]})", 0, 0},
      {"floats", R"({"t":[1,2.5,"x"]})", 0, 0},
      {"not json", "garbage", 0, 0},
      {"t not a list", R"({"t":"1,2,3"})", 0, 0},
      {"list at the top", R"([1,2,3])", 0, 0},
      {"empty", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    online.service->SetBoard(RankManager::sStageRankUUID, Json::array({Entry("a", c.info)}));
    lm->RankDataLoading();
    // The arrays live on between rounds, so these checks also catch a value left over from the
    // case before, such as costume 7 ahead of the two-item list.
    EXPECT_EQ(lm->iTopRankWeaponIndex[0], c.weapon);
    EXPECT_EQ(lm->iTopRankCostumeIndex[0], c.costume);
  }
  // A missing or non-text cell reads as empty.
  Json odd = Entry("b", nullptr);
  odd["info"] = Json{{"N", 5}};
  // Three odd rows at once: a number cell as info, a row that is no object at all, and a row
  // without info.
  online.service->SetBoard(RankManager::sStageRankUUID, Json::array({odd, Json(7), Entry("c", nullptr)}));
  lm->RankDataLoading();
  // The broken middle row keeps its place with an empty name, so "c" stays third and does not move
  // up.
  EXPECT_EQ(lm->sTopRankNickName, (std::array<std::string, 3>{"b", "", "c"}));
  EXPECT_EQ(lm->iTopRankWeaponIndex, (std::array<int, 3>{0, 0, 0}));
}

// Follows the board from the service to the figures: the start state, the dressing after the read,
// then the timed entrances. The order matters, since the figures have to be looked at before the
// read and again before the first 0.5 s is over.
TEST_F(TitleTest, TopThreeFiguresComeInOneAfterAnotherWithPlainNames) {
  online.service->SetBoard(platform::Settings::Get().stageLeaderboardId,
                           Json::array({Entry("<color=red>왕</color>", R"({"t":[1,5,3]})"),
                                        Entry("둘째", R"({"t":[1,30,2]})")}));  // a short board
  ReturningGuest();
  OpenTitle();
  IntroRankManager* rank = lm->_IntroRankManager;
  ASSERT_NE(rank, nullptr);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rank->figures[i].root->localPosition(), IntroRankManager::kStartPos[i]);
    // Scale 0 keeps the figures out of sight at their start positions until their turn.
    EXPECT_EQ(rank->figures[i].root->localScale(), engine::Vec2(0, 0));
  }
  ASSERT_TRUE(host.StepUntil([&] { return Calls(ServiceOp::BoardTop) == 1; }, 4));
  // The entrance delays are counted from the frame of the board read, so this is the zero point
  // for the 1.5 s check below.
  const float setAt = engine::Time::time;
  EXPECT_EQ(Calls(ServiceOp::BoardTop), 1);
  // Looks up the recorded board call to check its arguments: the stage board's id and a limit of
  // three rows.
  EXPECT_EQ(online.service->Calls()[static_cast<size_t>(
                std::find_if(online.service->Calls().begin(), online.service->Calls().end(),
                             [](const auto& c) { return c.op == ServiceOp::BoardTop; }) -
                online.service->Calls().begin())]
                .args,
            platform::Settings::Get().stageLeaderboardId + ", 3");

  // Names as written, never markup; the missing third is empty and undressed.
  EXPECT_EQ(rank->figures[0].name->text(), "<color=red>왕</color>");
  // Names come from other players, so the label must show the tags as letters and not apply them.
  EXPECT_FALSE(rank->figures[0].name->richText);
  EXPECT_EQ(rank->figures[1].name->text(), "둘째");
  EXPECT_EQ(rank->figures[2].name->text(), "");
  EXPECT_EQ(rank->figures[0].look.weapon->sprt_weapon->sprite, engine::sprites::WeaponName(5));
  EXPECT_EQ(rank->figures[0].look.bodySprite->sprite, "hero_3");
  // Each costume has its own body and arm offsets. Costume 3 from the board text has to select
  // entry 3 in both tables as well as the sprite.
  EXPECT_EQ(rank->figures[0].look.body->localPosition(), CharacterController::v3_CostumeBodyPos[3]);
  EXPECT_EQ(rank->figures[0].look.arm->localPosition(), CharacterController::v3_CostumeRightArmPos[3]);
  EXPECT_EQ(rank->figures[1].look.weapon->sprt_weapon->sprite, engine::sprites::WeaponName(0)) << "weapon 30 refused";
  // Only the weapon is refused: the costume 2 in the same text still applies.
  EXPECT_EQ(rank->figures[1].look.bodySprite->sprite, "hero_2");
  EXPECT_EQ(rank->figures[2].look.bodySprite->sprite, "hero_0");

  // The swing sound marks an entrance, so counting it tells how many figures have started to come
  // in.
  const std::string swing = SoundManager::instance->moveSwingClip->name;
  auto swingsSoFar = [&] {
    int n = 0;
    if (auto* null = engine::Audio::Null())
      for (const auto& p : null->played) n += p.clip == swing;
    return n;
  };
  // The audio record may already hold swings, so only those played from here on are counted.
  const int before = swingsSoFar();
  auto swings = [&] { return swingsSoFar() - before; };
  host.StepSeconds(0.4f);
  EXPECT_EQ(rank->figures[0].root->localScale(), engine::Vec2(0, 0)) << "each waits 0.5 s";
  EXPECT_EQ(swings(), 0);
  // 0.6 s after the read the first figure has started and the second, due at 1 s, has not.
  host.StepSeconds(0.2f);
  EXPECT_EQ(swings(), 1);
  EXPECT_GT(rank->figures[0].root->localScale().x, 0);
  EXPECT_EQ(rank->figures[1].root->localScale(), engine::Vec2(0, 0));
  ASSERT_TRUE(host.StepUntil([&] { return swings() == 3; }, 3));
  // Three waits of 0.5 s, one after another, put the third swing at 1.5 s.
  EXPECT_NEAR(engine::Time::time - setAt, 1.5f, 2.0f / 60);
  // One more second lets the last figure finish its move, so all three can be compared with their
  // landing positions.
  host.StepSeconds(1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(rank->figures[i].root->localPosition().x, IntroRankManager::kLandPos[i].x, 0.01f);
    EXPECT_NEAR(rank->figures[i].root->localPosition().y, IntroRankManager::kLandPos[i].y, 0.01f);
  }
}

// The top three are decoration for the sign-in: a failed read gives a toast and a log line, yet
// Game Start must still appear.
TEST_F(TitleTest, FailedBoardReadIsLoggedAndShownButSignInGoesOn) {
  online.service->QueueFailure(ServiceOp::BoardTop, "500", "board down");
  ReturningGuest();
  OpenTitle();
  ASSERT_TRUE(host.StepUntil([&] { return Calls(ServiceOp::BoardTop) == 1; }, 4));
  EXPECT_EQ(Toast(), "board down");
  EXPECT_NE(platform::CapturedLog().find("RankDataLoading Error Message : board down"), std::string::npos);
  EXPECT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 4));
}
