// Small widgets: timed hide, tween restart, pulse and spin.
#include <gtest/gtest.h>

#include "engine/HeadlessHost.h"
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
  EXPECT_EQ(tt->couTweenTime, 0u);
  host.StepSeconds(1.0f);
  o->SetActive(true);
  host.StepSeconds(0.3f);
  EXPECT_TRUE(o->activeSelf());
}

TEST(TweenReset, ShowingRestartsTheTweensOfOtherObjects) {
  engine::HeadlessHost host;
  GameObject* target = engine::CreateUIObject("Target", engine::CreateCanvas("C"));
  auto* pos = engine::Tween::Add(target, engine::TweenKind::Position, Vec2(0, 0), Vec2(0, 100), 1.0f);
  pos->resetOnEnable = false;
  GameObject* owner = engine::GameObject::Create("Owner");
  auto* tr = owner->AddComponent<TweenReset>();
  tr->ts_pos = pos;
  owner->SetActive(false);
  host.StepSeconds(1.2f);
  ASSERT_EQ(target->transform.localPosition, Vec2(0, 100));
  pos->SetEnabled(false);
  owner->SetActive(true);
  EXPECT_TRUE(pos->enabled());
  EXPECT_EQ(target->transform.localPosition, Vec2(0, 0));
  host.StepSeconds(0.5f);
  EXPECT_GT(target->transform.localPosition.y, 0.0f);
}

TEST(Pingpong, LoopGrowsFourFramesThenShrinksFour) {
  engine::HeadlessHost host;
  GameObject* target = engine::GameObject::Create("Badge");
  GameObject* o = engine::GameObject::Create("Pulse");
  auto* pp = o->AddComponent<Pingpong>();
  pp->PPtype = Pingpong::PPTYPE::LOOP;
  pp->Trs_target = &target->transform;
  pp->_ppSize = 1.5f;
  pp->_ppSpeed = 0.125f;
  std::vector<float> xs;
  for (int i = 0; i < 10; ++i) {
    host.Step();
    xs.push_back(target->transform.localScale.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{1.125f, 1.25f, 1.375f, 1.5f, 1.375f, 1.25f, 1.125f, 1.0f, 1.125f, 1.25f}));
}

TEST(Pingpong, DisableRestoresAPulseButLeavesASpunTargetInPlace) {
  engine::HeadlessHost host;
  GameObject* target = engine::GameObject::Create("Target");
  target->transform.localPosition = Vec2(50, 60);

  GameObject* pulse = engine::GameObject::Create("Pulse");
  auto* loop = pulse->AddComponent<Pingpong>();
  loop->PPtype = Pingpong::PPTYPE::LOOP;
  loop->Trs_target = &target->transform;
  loop->_ppSize = 2;
  loop->_ppSpeed = 0.1f;
  pulse->SetActive(false);
  pulse->SetActive(true);  // records (50, 60)
  host.Step(3);
  target->transform.localPosition = Vec2(1, 1);
  pulse->SetActive(false);
  EXPECT_EQ(target->transform.localPosition, Vec2(50, 60));
  EXPECT_EQ(target->transform.localScale, Vec2(1, 1));

  GameObject* spin = engine::CreateUIObject("Spin", engine::CreateCanvas("C"));
  auto* rot = spin->AddComponent<Pingpong>();
  rot->PPtype = Pingpong::PPTYPE::ROTATION;
  rot->rect_target = spin->rect;
  rot->Trs_target = &target->transform;
  rot->_ppSpeed = 90;
  host.Step(30);
  EXPECT_NEAR(spin->transform.localRotation, -45.0f, 1e-3f);
  spin->SetActive(false);
  EXPECT_EQ(target->transform.localPosition, Vec2(50, 60)) << "a spin never recorded a position";
}

}  // namespace
