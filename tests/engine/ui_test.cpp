/*
 * Drives UI widgets through a host that runs frames on demand. A test builds a canvas, queues
 * pointer or key input, steps the host, and then checks which callbacks ran, what state the
 * widgets hold or where their rects ended up. Queued input is handled during a step, so the checks
 * on it follow that step. The colour markup and text change tests need no host. Where a test must
 * know what a frame would draw, a recording render backend stands in for the screen and copies
 * each drawn object's name, rect and text.
 */
#include <gtest/gtest.h>
#include <functional>
#include <utility>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"

using namespace engine;

namespace {
// Samples the flag once per Update, so the vector becomes a frame-by-frame history. Both pointers
// are followed unchecked and must be set before the first step.
struct ClickSeer : Component {
  bool* flag = nullptr;
  std::vector<bool>* seen = nullptr;
  void Update() override { seen->push_back(*flag); }
};

// Returns the object, not its Button, so callers fetch the component to attach callbacks. The rect
// is relative to the parent.
GameObject* MakeButton(GameObject* parent, const char* name, Rect r) {
  auto* b = CreateUIObject(name, parent);
  b->rect->SetRect(r.x, r.y, r.w, r.h);
  b->AddComponent<Image>();
  b->AddComponent<Button>();
  return b;
}
}  // namespace

TEST(UI, RectTransformAnchorsAndPivot) {
  HeadlessHost host;
  auto* canvas = CreateCanvas("Canvas");
  auto* panel = CreateUIObject("Panel", canvas);
  panel->rect->SetRect(100, 200, 400, 300);
  auto* child = CreateUIObject("Child", panel);
  // The insets are left, top, right, bottom: x = 100 + 10, y = 200 + 20, w = 400 - 10 - 30 = 360,
  // h = 300 - 20 - 40 = 240.
  child->rect->Stretch(10, 20, 30, 40);
  Rect r = child->rect->WorldRect();
  EXPECT_FLOAT_EQ(r.x, 110);
  EXPECT_FLOAT_EQ(r.y, 220);
  EXPECT_FLOAT_EQ(r.w, 360);
  EXPECT_FLOAT_EQ(r.h, 240);
  auto* centred = CreateUIObject("C", panel);
  // The centre lands at x = 100 + 200 = 300. Scale 2 grows the width from 50 to 100 about that
  // centre, so the left edge is 300 - 50 = 250, not 275.
  centred->rect->SetCentered(200, 150, 50, 50);
  centred->transform.SetLocalScale({2, 2});
  Rect c = centred->rect->WorldRect();
  EXPECT_FLOAT_EQ(c.x, 250);
  EXPECT_FLOAT_EQ(c.w, 100);
}

TEST(UI, ClickRaisedInFrameNIsSeenByUpdateInFrameNPlusOne) {
  HeadlessHost host;
  auto* canvas = CreateCanvas("Canvas");
  auto* btn = MakeButton(canvas, "Button", {0, 0, 100, 100});
  bool flag = false;
  btn->GetComponent<Button>()->onClick.Add([&] { flag = true; });
  std::vector<bool> seen;
  auto* seer = GameObject::Create("seer")->AddComponent<ClickSeer>();
  seer->flag = &flag;
  seer->seen = &seen;
  host.Step(1);
  ASSERT_TRUE(host.Click("Canvas/Button"));
  host.Step(1);  // frame N: Update runs before the click dispatch
  EXPECT_TRUE(flag);
  host.Step(1);  // frame N+1
  // One sample per step: before the click, in frame N ahead of the dispatch, and in frame N+1, the
  // first Update that can see the flag.
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
}

TEST(UI, TopmostWidgetTakesTheClickAndBlockersSwallowIt) {
  HeadlessHost host;
  auto* canvas = CreateCanvas("Canvas");
  auto* under = MakeButton(canvas, "Under", {0, 0, 200, 200});
  auto* over = MakeButton(canvas, "Over", {50, 50, 100, 100});
  int u = 0, o = 0;
  under->GetComponent<Button>()->onClick.Add([&] { ++u; });
  over->GetComponent<Button>()->onClick.Add([&] { ++o; });
  // Both clicks wait for the same step. Point (100,100) lies in both buttons and goes to Over, the
  // later sibling; (10,10) lies only in Under, as Over starts at 50.
  host.ClickAt({100, 100});
  host.ClickAt({10, 10});
  host.Step(1);
  EXPECT_EQ(o, 1);
  EXPECT_EQ(u, 1);
  // A full-screen image on a higher canvas (a curtain) blocks everything under it.
  auto* top = CreateCanvas("Top", 10);
  auto* curtain = CreateUIObject("Curtain", top);
  curtain->rect->Stretch();
  // Alpha 0 makes the curtain invisible, yet it must still take the click: what blocks is the
  // active Image, not its visibility.
  curtain->AddComponent<Image>()->color = Color(0, 0, 0, 0);
  host.ClickAt({100, 100});
  host.Step(1);
  EXPECT_EQ(o, 1);
  // An inactive curtain blocks nothing, so the same point reaches Over again and its count goes
  // from 1 to 2.
  curtain->SetActive(false);
  host.ClickAt({100, 100});
  host.Step(1);
  EXPECT_EQ(o, 2);
}

TEST(UI, ReleaseOutsideTheButtonIsNoClick) {
  HeadlessHost host;
  auto* canvas = CreateCanvas("Canvas");
  auto* b = MakeButton(canvas, "B", {0, 0, 100, 100});
  int clicks = 0, downs = 0, ups = 0;
  auto* btn = b->GetComponent<Button>();
  btn->onClick.Add([&] { ++clicks; });
  btn->onDown.Add([&] { ++downs; });
  btn->onUp.Add([&] { ++ups; });
  host.PressAt({50, 50});
  host.Step(1);
  EXPECT_TRUE(btn->pressed);
  // The button that took the press still gets the release, though the pointer is now outside its
  // 100 by 100 rect; only the click is withheld.
  host.ReleaseAt({300, 300});
  host.Step(1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
  btn->interactable = false;
  host.ClickAt({50, 50});
  host.Step(1);
  EXPECT_EQ(clicks, 0);
}

TEST(UI, ScrollViewDragsAndClipsItsContent) {
  HeadlessHost host;
  auto* canvas = CreateCanvas("Canvas");
  auto* view = CreateUIObject("View", canvas);
  view->rect->SetRect(0, 0, 300, 300);
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  auto* content = CreateUIObject("Content", view);
  // Height 0 is a placeholder: the layout group sets it from the rows, 10 * 100 + 9 * 10 = 1090.
  content->rect->SetRect(0, 0, 300, 0);
  auto* layout = content->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 10;
  scroll->content = content;
  int clicked = -1;
  for (int i = 0; i < 10; ++i) {
    auto* row = MakeButton(content, ("Row" + std::to_string(i)).c_str(), {0, 0, 300, 100});
    // The index is captured by value because the callbacks run after the loop has ended; clicked
    // is shared by reference.
    row->GetComponent<Button>()->onClick.Add([&clicked, i] { clicked = i; });
  }
  host.Step(1);
  EXPECT_FLOAT_EQ(content->rect->Size().y, 1090);
  // Row 5 starts at y 550: outside the view, so a click there hits nothing.
  host.ClickAt({150, 560});
  host.Step(1);
  EXPECT_EQ(clicked, -1);
  // Drag up by 400 px: rows move up; the drag is no click.
  host.PressAt({150, 250});
  // Two moves, 250 to 100 and 100 to -150, add up to -400. The second leaves the view, and the
  // drag must go on regardless.
  host.DragTo({150, 100});
  host.DragTo({150, -150});
  host.ReleaseAt({150, -150});
  host.Step(1);
  EXPECT_EQ(clicked, -1);
  EXPECT_FLOAT_EQ(content->transform.localPosition().y, -400);
  host.ClickAt({150, 170});  // row 5 is now at 150..250
  host.Step(1);
  EXPECT_EQ(clicked, 5);
  host.Step(1);
  PointerEvent e;
  e.scroll = -100;
  // Called directly, so the result can be read without a step. The end of travel is view height
  // minus content height, 300 - 1090 = -790, where the normalized position is 0.
  scroll->OnScroll(e);
  EXPECT_FLOAT_EQ(content->transform.localPosition().y, -790);  // clamped to the end
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5);
}

TEST(UI, ToggleGroupSliderAndInputField) {
  HeadlessHost host;
  auto* canvas = CreateCanvas("Canvas");
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* ts[2];
  for (int i = 0; i < 2; ++i) {
    auto* o = CreateUIObject("T" + std::to_string(i), canvas);
    o->rect->SetRect(i * 100.f, 0, 100, 100);
    o->AddComponent<Image>();
    ts[i] = o->AddComponent<Toggle>();
    // The link is made by hand in both directions: the toggle knows its group and the group lists
    // its toggles.
    ts[i]->group = group;
    group->toggles.push_back(ts[i]);
  }
  ts[0]->SetIsOn(true);
  // x = 150 falls in the second toggle, which spans 100 to 200. Turning it on must turn the first
  // one off.
  host.ClickAt({150, 50});
  host.Step(1);
  EXPECT_FALSE(ts[0]->isOn);
  EXPECT_TRUE(ts[1]->isOn);

  auto* so = CreateUIObject("S", canvas);
  so->rect->SetRect(0, 200, 200, 40);
  so->AddComponent<Image>();
  auto* slider = so->AddComponent<Slider>();
  slider->minValue = 1;
  slider->maxValue = 11;
  slider->wholeNumbers = true;
  // The click is at 150 / 200 = 0.75 of the width: 1 + 0.75 * 10 = 8.5, which whole numbers round
  // up to 9.
  host.ClickAt({150, 220});
  host.Step(1);
  EXPECT_FLOAT_EQ(slider->value, 9);

  auto* io = CreateUIObject("I", canvas);
  io->rect->SetRect(0, 300, 300, 60);
  io->AddComponent<Image>();
  auto* input = io->AddComponent<InputField>();
  // The limit counts characters, not bytes: three Hangul syllables fit, though each takes three
  // bytes in UTF-8, and the x typed after them is dropped.
  input->characterLimit = 3;
  std::string ended;
  input->onEndEdit.Add([&](const std::string& s) { ended = s; });
  host.ClickAt({10, 310});
  host.Step(1);
  EXPECT_TRUE(input->isFocused);
  host.Type("하루");
  host.Type("단");
  host.Type("x");
  host.Step(1);
  EXPECT_EQ(input->text, "하루단");
  // Both keys are handled in order within one step: backspace removes a whole syllable, then
  // return ends the edit with the shortened text and drops the focus.
  Input::PushKey(kKeyBackspace);
  Input::PushKey(kKeyReturn);
  host.Step(1);
  EXPECT_EQ(ended, "하루");
  EXPECT_FALSE(input->isFocused);
}

TEST(UI, ColorMarkupRunsAndPlainText) {
  // The last tag has no valid colour, so it stays in the text as written and starts no new run.
  auto runs = ParseColorMarkup("a<color=#FF0000>b</color>c<color=#zz>d");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_TRUE(runs[1].hasColor);
  EXPECT_EQ(runs[1].color, Color::Hex(0xFF0000));
  EXPECT_EQ(runs[2].text, "c<color=#zz>d");
  EXPECT_FALSE(runs[2].hasColor);
}

// Widgets that fit a text compare its change count, so the count must move with every real
// change and with no same-text write.
TEST(UI, TextChangeCountMovesOnlyWithTheText) {
  Text t;
  EXPECT_EQ(t.text(), "");
  // Counts are compared with this starting value, so the test doesn't depend on where a new Text
  // begins.
  const uint32_t start = t.textChanges();
  t.SetText("");
  EXPECT_EQ(t.textChanges(), start) << "the same text changes nothing";
  t.SetText("골드 1,000");
  EXPECT_EQ(t.text(), "골드 1,000");
  EXPECT_EQ(t.textChanges(), start + 1);
  t.SetText(std::string("골드 1,000"));
  EXPECT_EQ(t.textChanges(), start + 1);
  t.SetText("골드 1,00");  // a prefix is a change
  // The explicit length is needed, as a plain C string would end at the NUL. The visible text is
  // 12 bytes in UTF-8, and the NUL and the x make 14.
  t.SetText(std::string_view("골드 1,000\0x", 14));  // bytes after a NUL count too
  EXPECT_EQ(t.text().size(), 14u);
  EXPECT_EQ(t.textChanges(), start + 3);
  t.SetText("");
  EXPECT_TRUE(t.text().empty());
  EXPECT_EQ(t.textChanges(), start + 4);
}

TEST(Tween, ScalePopPlaysOnEnableAndResets) {
  HeadlessHost host;
  auto* o = GameObject::Create("o");
  auto* tw = Tween::Add(o, TweenKind::Scale, {1, 1}, {2, 2}, 1.0f);
  host.StepSeconds(0.5f);
  EXPECT_NEAR(o->transform.localScale().x, 1.5f, 0.02f);
  int done = 0;
  tw->onFinished.Add([&] { ++done; });
  // 1.5 s have now passed on a 1 s tween: the scale must stop at the end value, and the callback
  // must run once, not once per later frame.
  host.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(o->transform.localScale().x, 2);
  EXPECT_EQ(done, 1);
  o->SetActive(false);
  o->SetActive(true);
  // Checked without a step: enabling the object must itself put the scale back to the start value.
  EXPECT_FLOAT_EQ(o->transform.localScale().x, 1);
}

namespace {
// What a screen would draw: every UI object in drawing order with its rect and text.
struct SeenUI {
  std::string name;
  Rect rect;
  std::string text;
};
// Rebuilds the list on each rendered frame, so it describes only the latest one. Objects without a
// Text get an empty string.
struct RecordingBackend : RenderBackend {
  std::vector<SeenUI> drawn;
  void RenderFrame() override {
    drawn.clear();
    std::vector<GameObject*> order;
    CollectUIDrawOrder(order);
    for (auto* o : order) {
      auto* t = o->GetComponent<Text>();
      drawn.push_back({o->name, o->rect->WorldRect(), t ? t->text() : std::string()});
    }
  }
  // Null means that no object of this name was drawn in the last frame. The pointer goes stale at
  // the next RenderFrame, which clears the vector.
  const SeenUI* Get(const std::string& name) const {
    for (auto& d : drawn)
      if (d.name == name) return &d;
    return nullptr;
  }
};
}  // namespace

// Rects and layouts are kept between frames; a change made in a frame still shows in it.
TEST(UI, ChangedRectTextAndShownChildReachTheScreenInTheSameFrame) {
  HeadlessHost host;
  RecordingBackend screen;
  Render::SetBackend(&screen);
  auto* canvas = CreateCanvas("Canvas");
  auto* list = CreateUIObject("List", canvas);
  list->rect->SetRect(100, 50, 300, 0);
  auto* layout = list->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 10;
  GameObject* rows[3];
  const char* names[3] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    rows[i] = CreateUIObject(names[i], list);
    rows[i]->rect->SetRect(0, 0, 0, 40);
  }
  auto* label = rows[0]->AddComponent<Text>();
  label->SetText("one");
  rows[1]->SetActive(false);
  host.Step(3);  // settled: nothing changes from here on
  // Baselines from a settled scene; comparing against them shows whether later frames reuse the
  // kept results.
  const uint64_t applies = layout->applies(), rects = RectRecomputations();
  host.Step(3);
  EXPECT_EQ(layout->applies(), applies) << "a frame with no change places nothing";
  EXPECT_EQ(RectRecomputations(), rects) << "and computes no rect";
  ASSERT_NE(screen.Get("C"), nullptr);
  EXPECT_EQ(screen.Get("B"), nullptr);
  // The hidden row takes neither height nor spacing: C starts at 50 + 40 + 10 = 100, and the list
  // is 40 + 10 + 40 = 90 high.
  EXPECT_FLOAT_EQ(screen.Get("C")->rect.y, 100);  // A 40, spacing 10
  EXPECT_FLOAT_EQ(screen.Get("List")->rect.h, 90);

  struct Changer : Component {
    std::function<void()> once;
    void Update() override {
      // The member is emptied before the call, so the change runs in one Update only.
      if (once) std::exchange(once, nullptr)();
    }
  };
  auto* changer = canvas->AddComponent<Changer>();
  host.Step();
  // The change is made inside Update, so layout and drawing later in that same frame must pick it
  // up.
  changer->once = [&] {
    rows[0]->rect->SetSizeDelta(Vec2(rows[0]->rect->sizeDelta().x, 60));  // a changed rect moves the rows under it
    label->SetText("two");
    rows[1]->SetActive(true);
  };
  host.Step();
  EXPECT_GT(layout->applies(), applies);
  ASSERT_NE(screen.Get("B"), nullptr) << "the shown row is drawn";
  EXPECT_EQ(screen.Get("A")->text, "two");
  EXPECT_FLOAT_EQ(screen.Get("A")->rect.h, 60);
  EXPECT_FLOAT_EQ(screen.Get("B")->rect.y, 50 + 60 + 10);
  EXPECT_FLOAT_EQ(screen.Get("C")->rect.y, 50 + 60 + 10 + 40 + 10);
  EXPECT_FLOAT_EQ(screen.Get("List")->rect.h, 60 + 10 + 40 + 10 + 40);
  // Moving the parent moves every kept child rect with it.
  list->rect->SetAnchoredPosition({200, 50});
  host.Step();
  // C itself was not touched; its x follows the list from 100 to 200, and its width of 300 still
  // comes from the layout.
  EXPECT_FLOAT_EQ(screen.Get("C")->rect.x, 200);
  EXPECT_FLOAT_EQ(screen.Get("C")->rect.w, 300);
  // The backend is a local variable, so the renderer must let go of it before it goes out of
  // scope.
  Render::SetBackend(nullptr);
}
