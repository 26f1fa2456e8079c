// Small widgets: timed hide, tween restart, pulse and spin, the canvas match and the scale it gives.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/CanvasScaler.h"
#include "engine/HeadlessHost.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "ui/SmallWidgets.h"

namespace {

using engine::GameObject;
using engine::Vec2;

TEST(TweenTime, ShowingAgainRestartsTheFullTime) {
  engine::HeadlessHost host;
  GameObject* o = engine::GameObject::Create("Notice");
  o->AddComponent<TweenTime>()->delayTime = 2.0f;
  host.StepSeconds(1.0f);
  o->SetActive(false);
  o->SetActive(true);  // shown again 1 s before the end
  // At this point 2.5 s have passed since creation but 1.5 s since the second showing. A timer
  // that kept its first start would have hidden the object by now; the next 0.6 s bring the new
  // count to 2.1 s, past the delay of 2.
  host.StepSeconds(1.5f);
  EXPECT_TRUE(o->activeSelf());
  host.StepSeconds(0.6f);
  EXPECT_FALSE(o->activeSelf());
}

TEST(TweenTime, HiddenObjectStopsItsTimer) {
  engine::HeadlessHost host;
  GameObject* o = engine::GameObject::Create("Notice");
  auto* tt = o->AddComponent<TweenTime>();
  tt->delayTime = 0.5f;
  o->SetActive(false);
  // Zero stands for no running timer, so hiding the object must clear the handle at once, without
  // waiting for a frame.
  EXPECT_EQ(tt->couTweenTime, 0u);
  // The hidden time is twice the delay. If it counted, the object would vanish soon after being
  // shown; instead a new 0.5 s starts, and 0.3 s later it is still visible.
  host.StepSeconds(1.0f);
  o->SetActive(true);
  host.StepSeconds(0.3f);
  EXPECT_TRUE(o->activeSelf());
}

TEST(TweenReset, ShowingRestartsTheTweensOfOtherObjects) {
  engine::HeadlessHost host;
  GameObject* target = engine::CreateUIObject("Target", engine::CreateCanvas("C"));
  auto* pos = engine::Tween::Add(target, engine::TweenKind::Position, Vec2(0, 0), Vec2(0, 100), 1.0f);
  // With its own reset on enable off, the tween does not rewind by itself, so the jump back to the
  // start checked below has to come from TweenReset.
  pos->resetOnEnable = false;
  GameObject* owner = engine::GameObject::Create("Owner");
  auto* tr = owner->AddComponent<TweenReset>();
  tr->ts_pos = pos;
  // The owner is hidden while the tween plays out on the other object, so the later
  // SetActive(true) is a real change from hidden to shown.
  owner->SetActive(false);
  host.StepSeconds(1.2f);
  ASSERT_EQ(target->transform.localPosition(), Vec2(0, 100));
  // Disabled as well as finished, so showing the owner must do two things: enable the tween and
  // put the target back at its start. The last check proves that it then runs on.
  pos->SetEnabled(false);
  owner->SetActive(true);
  EXPECT_TRUE(pos->enabled());
  EXPECT_EQ(target->transform.localPosition(), Vec2(0, 0));
  host.StepSeconds(0.5f);
  EXPECT_GT(target->transform.localPosition().y, 0.0f);
}

TEST(Pingpong, LoopGrowsFourFramesThenShrinksFour) {
  engine::HeadlessHost host;
  GameObject* target = engine::GameObject::Create("Badge");
  GameObject* o = engine::GameObject::Create("Pulse");
  auto* pp = o->AddComponent<Pingpong>();
  pp->PPtype = Pingpong::PPTYPE::LOOP;
  pp->Trs_target = &target->transform;
  pp->_ppSize = 1.5f;
  // The speed is a step per frame: from 1 to 1.5 takes 0.5 / 0.125 = 4 frames, and as many back.
  // These values are exact in binary, which lets the list be compared with EXPECT_EQ; a step of
  // 0.1 would gather rounding error.
  pp->_ppSpeed = 0.125f;
  std::vector<float> xs;
  for (int i = 0; i < 10; ++i) {
    host.Step();
    xs.push_back(target->transform.localScale().x);
  }
  EXPECT_EQ(xs, (std::vector<float>{1.125f, 1.25f, 1.375f, 1.5f, 1.375f, 1.25f, 1.125f, 1.0f, 1.125f, 1.25f}));
}

TEST(Pingpong, DisableRestoresAPulseButLeavesASpunTargetInPlace) {
  engine::HeadlessHost host;
  GameObject* target = engine::GameObject::Create("Target");
  target->transform.SetLocalPosition(Vec2(50, 60));

  GameObject* pulse = engine::GameObject::Create("Pulse");
  auto* loop = pulse->AddComponent<Pingpong>();
  loop->PPtype = Pingpong::PPTYPE::LOOP;
  loop->Trs_target = &target->transform;
  loop->_ppSize = 2;
  loop->_ppSpeed = 0.1f;
  // The target was assigned after AddComponent, so the pulse is switched off and on to run its
  // enable step again with the target in place.
  pulse->SetActive(false);
  pulse->SetActive(true);  // records (50, 60)
  host.Step(3);
  // Moved away on purpose: hiding the pulse must bring back the recorded position, not keep the
  // latest one, and also undo the three frames of growth.
  target->transform.SetLocalPosition(Vec2(1, 1));
  pulse->SetActive(false);
  EXPECT_EQ(target->transform.localPosition(), Vec2(50, 60));
  EXPECT_EQ(target->transform.localScale(), Vec2(1, 1));

  GameObject* spin = engine::CreateUIObject("Spin", engine::CreateCanvas("C"));
  auto* rot = spin->AddComponent<Pingpong>();
  rot->PPtype = Pingpong::PPTYPE::ROTATION;
  rot->rect_target = spin->rect;
  // The spin turns rect_target, yet it is given a Trs_target too, so that a mistaken position
  // restore on disable would show up as a move of that object.
  rot->Trs_target = &target->transform;
  rot->_ppSpeed = 90;
  host.Step(30);
  // That is 1.5 degrees a frame for 30 frames, in the negative direction.
  EXPECT_NEAR(spin->transform.localRotation(), -45.0f, 1e-3f);
  spin->SetActive(false);
  EXPECT_EQ(target->transform.localPosition(), Vec2(50, 60)) << "a spin never recorded a position";
}

TEST(CanvasSizeMaker, MatchFollowsTheAspectAndStaysInRange) {
  struct Case { int w, h; float match; };
  // The match is width / height between 0.6 and 1: 1440 / 2000 gives 0.72. Below 0.6 it drops to
  // 0, as 590 / 1000 does, and above 1 it is capped, as 1920 / 1080 is. An empty 0x0 screen gives
  // 0.
  const Case cases[] = {{1080, 1920, 0.0f}, {1440, 2000, 0.72f}, {600, 1000, 0.6f}, {590, 1000, 0.0f},
                        {1080, 2400, 0.0f}, {1920, 1080, 1.0f},  {1000, 1000, 1.0f}, {0, 0, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(CanvasSizeMaker::fMatchFor(c.w, c.h), c.match, 1e-6f) << c.w << "x" << c.h;
}

TEST(CanvasSizeMaker, SetsItsScalerBeforeTheFirstFrameAndTheRendererReadsIt) {
  engine::HeadlessHost host;
  engine::Screen::width = 1440;
  engine::Screen::height = 2000;
  GameObject* canvas = engine::CreateCanvas("C");
  CanvasSizeMaker* maker = CanvasSizeMaker::AddTo(canvas);
  EXPECT_EQ(engine::CanvasScaler::ActiveMatch(), 0.0f);
  host.Step();
  EXPECT_NEAR(maker->_canvasScaler->matchWidthOrHeight, 0.72f, 1e-6f);
  EXPECT_NEAR(engine::CanvasScaler::ActiveMatch(), 0.72f, 1e-6f);
  // The screen size is static and outlives this host, so it is set to 720x1280 for the tests that
  // follow.
  engine::Screen::width = 720;
  engine::Screen::height = 1280;
}

// Where the match alone would scale the canvas past the output, the whole canvas is fitted: the
// menu bar (the canvas's last 100 rows) and both sides stay in every window, and the spare room
// is split evenly into bars.
TEST(CanvasSizeMaker, NoWindowCropsTheMenuBar) {
  struct Case { float w, h; };
  const Case windows[] = {{1080, 1920}, {1440, 2000}, {1080, 2400}, {1920, 1080}, {1000, 800},
                          {600, 1000},  {2560, 1080}, {540, 960},   {450, 1000}};
  for (const Case& c : windows) {
    const float match = CanvasSizeMaker::fMatchFor(static_cast<int>(c.w), static_cast<int>(c.h));
    const engine::CanvasFit f = engine::FitCanvas(c.w, c.h, match);
    const float menuTop = f.oy + (engine::kCanvasHeight - 100) * f.scale, bottom = f.oy + engine::kCanvasHeight * f.scale;
    EXPECT_GE(f.oy, -0.01f) << c.w << "x" << c.h;
    EXPECT_LE(bottom, c.h + 0.01f) << c.w << "x" << c.h;
    EXPECT_LT(menuTop, c.h) << c.w << "x" << c.h;
    EXPECT_GE(f.ox, -0.01f) << c.w << "x" << c.h;
    EXPECT_LE(f.ox + engine::kCanvasWidth * f.scale, c.w + 0.01f) << c.w << "x" << c.h;
    // The smaller ratio wins, so neither side overflows: 1000x800 allows 1.389 by width and 0.625
    // by height, and 0.625 is used.
    EXPECT_NEAR(f.scale, std::min(c.w / engine::kCanvasWidth, c.h / engine::kCanvasHeight), 1e-4f) << c.w << "x" << c.h;
  }
  // 1440x2000 at its match 0.72 asks for more than the height holds: fitted by the height.
  EXPECT_GT(engine::MatchScale(1440, 2000, 0.72f), 2000 / engine::kCanvasHeight);
  const engine::CanvasFit tall = engine::FitCanvas(1440, 2000, 0.72f);
  EXPECT_NEAR(tall.scale, 1.5625f, 1e-5f);
  // The canvas is 720 * 1.5625 = 1125 wide, which leaves 315 of 1440, or 157.5 on each side.
  EXPECT_NEAR(tall.ox, (1440 - 720 * 1.5625f) / 2, 1e-3f);
  // A wide window follows its height (match 1): bars left and right, none above or below.
  const engine::CanvasFit wide = engine::FitCanvas(1920, 1080, CanvasSizeMaker::fMatchFor(1920, 1080));
  EXPECT_NEAR(wide.scale, 1080 / engine::kCanvasHeight, 1e-5f);
  EXPECT_NEAR(wide.oy, 0, 1e-3f);
  EXPECT_GT(wide.ox, 0);
  // A tall phone follows its width (match 0): the width fills, the bars go above and below.
  const engine::CanvasFit phone = engine::FitCanvas(1080, 2400, CanvasSizeMaker::fMatchFor(1080, 2400));
  EXPECT_NEAR(phone.scale, 1.5f, 1e-5f);
  EXPECT_NEAR(phone.ox, 0, 1e-3f);
  // At scale 1.5 the canvas is 1920 high, so 480 of 2400 is spare and half of it lies above.
  EXPECT_NEAR(phone.oy, 240, 1e-3f);
  // Out-of-range matches are kept in 0..1.
  EXPECT_NEAR(engine::MatchScale(1920, 1080, 1.78f), engine::MatchScale(1920, 1080, 1.0f), 1e-6f);
  EXPECT_NEAR(engine::MatchScale(1920, 1080, -3.0f), engine::MatchScale(1920, 1080, 0.0f), 1e-6f);
}

}  // namespace
