// The small marks of the screens, as drawn in the window: red dots clear of the labels they
// sit beside and of the window edge, the experience percentage inside its bar, the skill
// book's count under its picture, the 자동 switch's mark apart from its label, and every
// star a star.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/GameWindowFixture.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "mainscreen/UIManager.h"
#include "support/LayoutAssert.h"
#include "ui/Style.h"

namespace {

using engine::GameObject;
using engine::Rect;

Rect WorldOf(const char* path) {
  GameObject* o = engine::FindObject(path);
  EXPECT_TRUE(o && o->rect) << path;
  return o && o->rect ? o->rect->WorldRect() : Rect{};
}

Rect InkOf(const char* path) {
  GameObject* o = engine::FindObject(path);
  engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
  EXPECT_TRUE(t) << path;
  return t ? LayoutCheck::InkRect(*t) : Rect{};
}

bool Apart(const Rect& a, const Rect& b) {
  Rect both = Rect::Intersect(a, b);
  return both.w <= 0.5f || both.h <= 0.5f;
}

std::string Str(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " + std::to_string(r.h) + ")";
}

void CollectStars(GameObject* o, std::vector<GameObject*>& out) {
  const std::string& n = o->name;
  if (n.size() == 5 && n.rfind("Star", 0) == 0 && std::isdigit(static_cast<unsigned char>(n[4]))) out.push_back(o);
  for (GameObject* c : o->children()) CollectStars(c, out);
}

}  // namespace

class SmallOverlapsWindow : public testing_support::GameWindowFixture {};

TEST_F(SmallOverlapsWindow, DotsPercentBookCountSwitchAndStars) {
  DataManager::ACTIVE_SKILL_AMOUNT = "0,5,5,0,0,0,0,0,0,0,0";
  DataManager::PASSIVE_SKILL_AMOUNT = "0,5,5,0,0,0,0,0,0,0,0";
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  auto* ui = engine::FindObjectOfType<UIManager>(true);
  for (int d = 0; d < RedDot::kCount; ++d) ui->NoticeSet(d, true);
  Frames(3);

  // The 메뉴 dot sits on its button, clear of the window's right edge.
  const Rect menuDot = WorldOf("GameCanvas/MenuBar/MenuBtn/MenuNotice");
  const Rect menuBtn = WorldOf("GameCanvas/MenuBar/MenuBtn");
  EXPECT_TRUE(Visible("GameCanvas/MenuBar/MenuNotice") || Visible("GameCanvas/MenuBar/MenuBtn/MenuNotice"));
  EXPECT_LE(menuDot.x + menuDot.w, menuBtn.x + menuBtn.w + 0.5f) << Str(menuDot) << " in " << Str(menuBtn);
  EXPECT_LE(menuDot.x + menuDot.w, Style::kCanvasW - 4) << "the dot touches the window edge: " << Str(menuDot);
  EXPECT_GE(menuDot.y, menuBtn.y - 0.5f) << Str(menuDot);

  // The experience percentage is no taller than its bar and lies inside it.
  const Rect bar = WorldOf("GameCanvas/TopBar/ExpBar");
  const Rect percent = InkOf("GameCanvas/TopBar/ExpText");
  EXPECT_LE(percent.h, bar.h + 0.5f) << Str(percent) << " in " << Str(bar);
  EXPECT_GE(percent.y, bar.y - 0.5f);
  EXPECT_LE(percent.y + percent.h, bar.y + bar.h + 0.5f);

  // The 자동 switch, on: its mark apart from its label.
  Click("GameCanvas/StageTop/BossAutoBtn");
  Frames(3);
  ASSERT_TRUE(Visible("GameCanvas/StageTop/BossAutoBtn/CheckSlot/Check"));
  const Rect slot = WorldOf("GameCanvas/StageTop/BossAutoBtn/CheckSlot");
  const Rect label = InkOf("GameCanvas/StageTop/BossAutoBtn/Text");
  EXPECT_GE(label.x, slot.x + slot.w + 4) << "label " << Str(label) << " against the mark " << Str(slot);
  EXPECT_LAYOUT_OK(engine::FindObject("GameCanvas/StageTop/BossAutoBtn"));
  Save("harudan-auto-switch.png");

  // The skill screen: each passive's "강화" tag clear of its dot.
  Click("GameCanvas/MenuBar/SkillBtn");
  Frames(3);
  for (int n = 1; n <= 10; ++n) {
    const std::string cell = "PopupCanvas/SkillScreen/PassiveGrid/Passive" + std::to_string(n);
    const Rect tag = InkOf((cell + "/PassiveTag").c_str());
    const Rect dot = WorldOf((cell + "/Notice").c_str());
    EXPECT_TRUE(Apart(tag, dot)) << cell << ": tag " << Str(tag) << ", dot " << Str(dot);
  }
  Save("harudan-skill-dots.png");

  // The detail popup: the book's count bar under the book, the weapon's inside its frame.
  Click("PopupCanvas/SkillScreen/ActiveGrid/Active1");
  Frames(3);
  const char* book = "PopupCanvas/SkillDetailPopUp/Panel/Body/MaterialBand/Materials/Book";
  ASSERT_TRUE(Visible(book));
  const Rect picture = WorldOf(book);
  const Rect count = WorldOf((std::string(book) + "/AmountBar").c_str());
  EXPECT_GE(count.y, picture.y + picture.h - 0.5f) << "count " << Str(count) << " over the book " << Str(picture);
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/SkillDetailPopUp"));
  Save("harudan-skill-book-count.png");

  // Every star of every screen is the star picture (the summon cards' and the level
  // rewards' were gold squares and dots).
  std::vector<GameObject*> stars;
  for (GameObject* root : engine::RootObjects()) CollectStars(root, stars);
  EXPECT_GT(stars.size(), 50u);
  for (GameObject* s : stars) {
    auto* img = s->GetComponent<engine::Image>();
    ASSERT_TRUE(img) << s->Path();
    EXPECT_EQ(img->sprite, "icon_star") << s->Path();
  }
}
