// Widgets that restyle only when what they read changed: each change must still show in the
// frame it was made, whichever way it came (the text, the rect, a parent's rect, a page).
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/HeadlessHost.h"
#include "engine/TextMetrics.h"
#include "engine/UI.h"
#include "ui/Widgets.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// Runs one change inside the next frame's Update, before the widgets' LateUpdate.
struct Changer : engine::Component {
  std::function<void()> once;
  void Update() override {
    if (once) std::exchange(once, nullptr)();
  }
};

struct FitFixture {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("Canvas");
  Changer* changer = canvas->AddComponent<Changer>();
  GameObject* holder = Widgets::Node(canvas, "Holder", {0, 0, 220, 56});
  engine::Text* label = nullptr;

  FitFixture() {
    label = Widgets::Label(holder, "Amount", "1", {0, 0, 220, 56}, Style::kFontBody);
    label->gameObject->rect->Stretch();
    Widgets::FitAmount(label);
    host.Step();
  }
  // The size FitText must have chosen for the label as it stands.
  int Expected() const {
    const float width = label->gameObject->rect->Size().x;
    int size = Style::kFontBody;
    while (size > Style::kFontFitMin && engine::TextMetrics::Measure(label->text(), size, label->bold).x > width) --size;
    return size;
  }
  void InFrame(std::function<void()> change) {
    changer->once = std::move(change);
    host.Step();
  }
};

TEST(FitText, ATextChangeIsFittedInItsFrame) {
  FitFixture f;
  EXPECT_EQ(f.label->fontSize, Style::kFontBody);
  const std::string longAmount = "9999경 9999조 9999억 9999만";
  f.InFrame([&] { f.label->SetText(longAmount); });
  EXPECT_LT(f.label->fontSize, Style::kFontBody) << "a long amount shrinks";
  EXPECT_EQ(f.label->fontSize, f.Expected());
  f.InFrame([&] { f.label->SetText("2"); });
  EXPECT_EQ(f.label->fontSize, Style::kFontBody) << "a short one grows back";
  // Written and written back between two fits: the text is as fitted, the size stays right.
  f.InFrame([&] {
    f.label->SetText(longAmount);
    f.label->SetText("2");
  });
  EXPECT_EQ(f.label->fontSize, Style::kFontBody);
}

TEST(FitText, ARectChangeAboveTheLabelIsFittedInItsFrame) {
  FitFixture f;
  f.InFrame([&] { f.label->SetText("9999경 9999조 9999억 9999만"); });
  const int narrow = f.label->fontSize;
  ASSERT_LT(narrow, Style::kFontBody);
  // Only the holder changes: the label's own rect stretches with it.
  f.InFrame([&] { f.holder->rect->SetSizeDelta(Vec2(700, 56)); });
  EXPECT_GT(f.label->fontSize, narrow) << "a wider parent gives the text room";
  EXPECT_EQ(f.label->fontSize, f.Expected());
  f.InFrame([&] { f.holder->rect->SetSizeDelta(Vec2(120, 56)); });
  EXPECT_EQ(f.label->fontSize, f.Expected());
  EXPECT_LE(f.label->fontSize, narrow);
}

TEST(FitText, ASizeSetByHandStaysUntilTheTextOrRectChanges) {
  FitFixture f;
  f.label->fontSize = 13;  // the fit answers changes, it does not police the size
  f.host.Step(3);
  EXPECT_EQ(f.label->fontSize, 13);
  f.InFrame([&] { f.label->SetText("1"); });  // the same text: no change
  EXPECT_EQ(f.label->fontSize, 13);
  f.InFrame([&] { f.label->SetText("12"); });
  EXPECT_EQ(f.label->fontSize, Style::kFontBody);
}

struct TabFixture {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("Canvas");
  Changer* changer = canvas->AddComponent<Changer>();
  GameObject* body = Widgets::Node(canvas, "Body", {0, 0, 600, 800});
  Widgets::TabLook* look = body->AddComponent<Widgets::TabLook>();
  engine::Button* tabs[2] = {};
  GameObject* pages[2] = {};

  TabFixture() {
    for (int i = 0; i < 2; ++i) {
      tabs[i] = Widgets::MakeButton(body, "Tab" + std::to_string(i), "탭", {i * 300.0f, 0, 300, 60},
                                    Widgets::ButtonKind::Small);
      pages[i] = Widgets::Node(body, "Page" + std::to_string(i), {0, 60, 600, 740});
      look->Add(tabs[i], pages[i]);
    }
    pages[1]->SetActive(false);
    host.Step();
  }
  bool Selected(int i) const {
    return tabs[i]->gameObject->GetComponent<engine::Image>()->color == Style::kAccent &&
           Widgets::ButtonLabel(tabs[i])->color == Style::kText;
  }
  void InFrame(std::function<void()> change) {
    changer->once = std::move(change);
    host.Step();
  }
};

TEST(TabLook, FollowsThePagesShownInTheSameFrame) {
  TabFixture t;
  EXPECT_TRUE(t.Selected(0));
  EXPECT_FALSE(t.Selected(1));
  t.InFrame([&] {
    t.pages[0]->SetActive(false);
    t.pages[1]->SetActive(true);
  });
  EXPECT_FALSE(t.Selected(0));
  EXPECT_TRUE(t.Selected(1));
  t.host.Step(2);
  EXPECT_TRUE(t.Selected(1)) << "nothing moved: the look stays";
}

TEST(TabLook, APageMovedToAnotherParentIsStillFollowed) {
  TabFixture t;
  GameObject* elsewhere = Widgets::Node(t.canvas, "Elsewhere", {0, 0, 600, 800});
  t.InFrame([&] { t.pages[1]->SetParent(elsewhere); });
  t.InFrame([&] { t.pages[1]->SetActive(true); });
  EXPECT_TRUE(t.Selected(1)) << "shown under its new parent";
  t.InFrame([&] { t.pages[0]->SetActive(false); });
  EXPECT_FALSE(t.Selected(0));
  // A tab added later is watched from its first frame.
  GameObject* third = Widgets::Node(t.body, "Page2", {0, 60, 600, 740});
  engine::Button* tab = Widgets::MakeButton(t.body, "Tab2", "탭", {0, 0, 100, 60}, Widgets::ButtonKind::Small);
  third->SetActive(false);
  t.look->Add(tab, third);
  t.host.Step();
  t.InFrame([&] { third->SetActive(true); });
  EXPECT_EQ(tab->gameObject->GetComponent<engine::Image>()->color, Style::kAccent);
}

}  // namespace
