// Popups that answer: shown, each is drawn above its siblings by the frame's end, in the
// order they were shown, and showing their parent skips none of its children.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "ui/AnswerPopup.h"
#include "ui/Widgets.h"

namespace {

using engine::GameObject;

std::string Order(const GameObject* parent) {
  std::string s;
  for (const GameObject* c : parent->children()) s += c->name;
  return s;
}

struct Canvas {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("Popups", 20);
  GameObject* Popup(const std::string& name, bool answers) {
    GameObject* o = Widgets::FillNode(canvas, name);
    if (answers) Widgets::RaiseWhenShown(o);
    o->SetActive(false);
    return o;
  }
};

TEST(RaiseOnShow, AShownAnswerIsDrawnOverWhatWasBuiltAfterIt) {
  Canvas c;
  GameObject* reward = c.Popup("R", true);
  GameObject* stage = c.Popup("S", false);
  reward->SetActive(true);
  stage->SetActive(true);  // the next stage's popup, opened in the same step
  c.host.Step(1);
  EXPECT_EQ(Order(c.canvas), "SR");
  // Shown again later, it comes back to the top.
  reward->SetActive(false);
  GameObject* other = c.Popup("O", false);
  other->SetActive(true);
  reward->SetActive(true);
  c.host.Step(1);
  EXPECT_EQ(Order(c.canvas), "SOR");
}

TEST(RaiseOnShow, AnswersShownInOneFrameKeepTheirShowOrder) {
  Canvas c;
  GameObject* a = c.Popup("A", true);
  GameObject* b = c.Popup("B", true);
  c.Popup("C", false)->SetActive(true);
  b->SetActive(true);
  a->SetActive(true);
  c.host.Step(1);
  EXPECT_EQ(Order(c.canvas), "CBA");
}

TEST(RaiseOnShow, ShowingTheParentEnablesEveryChild) {
  Canvas c;
  c.Popup("A", false)->SetActive(true);
  c.Popup("B", true)->SetActive(true);
  c.Popup("C", false)->SetActive(true);
  c.Popup("D", true)->SetActive(true);
  c.host.Step(1);
  c.canvas->SetActive(false);
  c.canvas->SetActive(true);  // every child's enable runs inside the parent's walk
  for (const GameObject* ch : c.canvas->children()) EXPECT_TRUE(ch->activeInHierarchy()) << ch->name;
  c.host.Step(1);
  EXPECT_EQ(Order(c.canvas), "ACBD");
}

TEST(RaiseOnShow, AnAnswerHiddenBeforeTheFrameEndsStaysWhereItIs) {
  Canvas c;
  GameObject* a = c.Popup("A", true);
  c.Popup("B", false)->SetActive(true);
  a->SetActive(true);
  a->SetActive(false);
  c.host.Step(1);
  EXPECT_EQ(Order(c.canvas), "AB");
}

}  // namespace
