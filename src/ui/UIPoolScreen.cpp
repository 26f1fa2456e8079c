// The feedback canvas: rings of floating texts, the item-get feed, and the world hit sparks.
#include "engine/Render.h"
#include "engine/Tween.h"
#include "ui/Layout.h"
#include "ui/SmallWidgets.h"
#include "ui/Style.h"
#include "ui/UIPoolManager.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using engine::Tween;
using engine::TweenKind;
using engine::Vec2;

namespace {

// With a rise of 0.8 s, 20 entries carry 25 numbers a second; beyond that the oldest are restarted
// before they have faded.
constexpr int kDamageRing = 20;
constexpr int kTextRing = 10;
constexpr int kSparks = 12;
// Equal to UIItemGetObjectPool::kPositions, so a full feed has a place for each line.
constexpr int kFeedLines = 6;
constexpr float kRiseTime = 0.8f;
constexpr float kRiseHeight = 60;
constexpr float kSparkTime = 0.2f;
constexpr float kFeedShow = 1.5f;
constexpr float kFeedFade = 0.5f;
constexpr float kFloatW = 320, kFloatH = 48;
// The step is 2 more than the line height, which leaves a small gap between stacked lines.
constexpr float kFeedW = Style::kLaneLeftW, kFeedLineH = 28, kFeedStep = 30;
// A floating text's centre never rises above this: at the top of its rise it still clears the
// battle top (stage label, kill gauge, boss timer).
constexpr float kFloatMinY = Style::kBattleY + Style::kBattleTopH + kRiseHeight + kFloatH / 2;

// One floating text: the entry sits over its world point; "Rise" floats up and fades.
UITextPool MakeFloatingText(GameObject* parent, const std::string& name, bool damage) {
  UITextPool e;
  GameObject* o = engine::CreateUIObject(name, parent);
  o->rect->SetCentered(0, 0, kFloatW, kFloatH);
  // The limit is 150 + 140 + 60 + 24 = 374. After rising 60 the centre is at 314 and the upper
  // edge at 290, just where the battle top ends.
  o->AddComponent<UIWorldAnchor>()->minCanvasY = kFloatMinY;
  o->AddComponent<Layout::Floating>();
  o->AddComponent<TweenTime>()->delayTime = kRiseTime;
  // The anchor rewrites the entry's own position in every LateUpdate, so the rise has to move a
  // child; on the entry itself the two would overwrite each other.
  GameObject* rise = Widgets::FillNode(o, "Rise");
  rise->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  Tween* up = Tween::Add(rise, TweenKind::Position, Vec2(0, 0), Vec2(0, -kRiseHeight), kRiseTime);
  up->ease = engine::Ease::EaseOut;
  Tween* fade = Tween::Add(rise, TweenKind::Alpha, Vec2(1, 0), Vec2(0, 0), kRiseTime * 0.5f);
  // Full opacity for the first 0.4 s, then a 0.4 s fade that ends together with the rise.
  fade->delay = kRiseTime * 0.5f;

  engine::Text* t = Widgets::Label(rise, "Text", "", Layout::Area(o),
                                   damage ? Style::kFontDamage : Style::kFontBody, engine::Color::White(),
                                   engine::TextAnchor::MiddleCenter, true);
  t->outlineColor = Style::kTextOutline;
  // Entries of the plain ring keep a null obj_DragonAngerImage, which the typed PoolingText checks
  // for.
  if (damage) {
    const float heart = 32;
    engine::Image* icon = Widgets::Icon(rise, "DragonAnger", "icon_heart",
                                        Layout::Place(Layout::Area(o), heart, heart, 0, 0.5f));
    icon->color = Style::kRuby;
    icon->gameObject->SetActive(false);
    e.obj_DragonAngerImage = icon->gameObject;
  }
  e.obj_Pool = o;
  e.trs_Pool = &o->transform;
  e.text_Pool = t;
  // Both fields name one text, so solid colour and gradient affect each other and each PoolingText
  // form has to reset what the other set.
  e.gColor_Pool = t;
  o->SetActive(false);
  return e;
}

void BuildRing(UITextPoolManager& ring, GameObject* parent, const std::string& name, int size, bool damage) {
  GameObject* group = Widgets::FillNode(parent, name);
  ring._UITextPool.clear();
  ring.fontSize = damage ? Style::kFontDamage : Style::kFontBody;
  // In the plain ring the strong size equals the normal one, so a hit type would not change its
  // size.
  ring.strongFontSize = damage ? Style::kFontDamageStrong : Style::kFontBody;
  for (int i = 0; i < size; ++i)
    ring._UITextPool.push_back(MakeFloatingText(group, name + "_" + std::to_string(i), damage));
}

// The feed sits at the left over the battle view; lines stack upward from its bottom.
UIItemGetObjectPoolManager* BuildFeed(GameObject* canvas) {
  const float bottom = Style::kQuickSlotY - 4, left = Style::kLaneLeftX;
  Rect box = Layout::Place(Layout::Inset(Layout::Band(bottom - kFeedStep, kFeedStep), left, 0), kFeedW, kFeedStep, 0, 0);
  GameObject* feed = Widgets::Node(canvas, "ItemGetFeed", box);
  feed->rect->SetPivot(Vec2(0, 1));  // grows in from its bottom line
  // With the pivot on the bottom edge, the position must name that edge too, hence box.y + box.h.
  // Scaling y from 0 to 1 then opens the feed upward.
  feed->rect->SetAnchoredPosition(Vec2(box.x, box.y + box.h));
  feed->AddComponent<Layout::Floating>();
  auto* mgr = feed->AddComponent<UIItemGetObjectPoolManager>();
  static const char* kIcons[4] = {"item_0_0", "icon_exp", "icon_gold", "icon_enchantstone"};
  for (int i = 0; i < kFeedLines; ++i) {
    UIItemGetObjectPool line;
    // Replaces the default offsets, which are positive and would run downward here. The third
    // line, k = 2, sits at -60.
    for (int k = 0; k < UIItemGetObjectPool::kPositions; ++k)
      line.v3_ObjectPoolPosition[k] = Vec2(0, -kFeedStep * k);  // upward on the y-down canvas
    // All lines are built in the same place; ItemGetObjectPool spreads them out when it shows
    // them.
    Rect lineArea = Layout::Place(Layout::Area(feed), kFeedW, kFeedLineH, 0, 0);
    GameObject* o = Widgets::Node(feed, "Line_" + std::to_string(i), lineArea);
    o->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    o->AddComponent<UIItemGetLine>();
    Tween* fade = Tween::Add(o, TweenKind::Alpha, Vec2(1, 0), Vec2(0, 0), kFeedFade);
    fade->delay = kFeedShow;
    // A line is gone 2 s after it was last restarted: 1.5 s shown and 0.5 s fading. Hiding it
    // triggers UIItemGetLine::OnDisable, which resets its position. The pointer is captured by
    // value because the local variable ends with this loop pass.
    fade->onFinished += [o] { o->SetActive(false); };
    Rect rest = Layout::Area(o);
    Rect iconBox = Layout::CutLeft(rest, kFeedLineH, 6);  // icons are as tall as the line
    // The four icons can share one box because a line shows one at a time. Their order must match
    // the indices that ShowItem and ShowIconOnly use.
    for (int k = 0; k < 4; ++k) {
      engine::Image* icon = Widgets::Icon(o, "Icon_" + std::to_string(k), kIcons[k], iconBox);
      icon->gameObject->SetActive(false);
      line.obj_Item[k] = icon->gameObject;
      // Only the item icon changes its picture, so it is the only one whose image is kept.
      if (k == 0) line.image_icon = icon;
    }
    line.text_description = Widgets::Label(o, "Text", "", rest, Style::kFontSmall,
                                           engine::Color::White(), engine::TextAnchor::MiddleLeft, true);
    line.text_description->outlineColor = Style::kTextOutline;
    line.tween_alpha = fade;
    line.obj = o;
    o->SetActive(false);
    // Stores a copy, so the line's fields have to be filled in before this point.
    mgr->_ItemGetObjectPool.push_back(line);
  }
  return mgr;
}

// Sparks are world objects under their own root, drawn over the fighters.
void BuildSparks(UIPoolManager* pm) {
  // Kept out of the canvas because EffectPooling places sparks by world position.
  // UIPoolManager::Awake keeps this root across scene loads.
  GameObject* root = GameObject::Create("UIPoolSparks");
  for (int i = 0; i < kSparks; ++i) {
    GameObject* s = GameObject::Create("Spark_" + std::to_string(i), root);
    auto* sr = s->AddComponent<engine::SpriteRenderer>();
    sr->sprite = "fx_hit";
    sr->size = Vec2(1, 1);
    sr->sortingOrder = 50;
    Tween::Add(s, TweenKind::Scale, Vec2(0.5f, 0.5f), Vec2(1.2f, 1.2f), kSparkTime);
    // Timed to match the scale tween. EffectPooling reuses a spark only once it is hidden.
    s->AddComponent<TweenTime>()->delayTime = kSparkTime;
    s->SetActive(false);
    pm->obj_NormalHitEffect.push_back(s);
  }
}

}  // namespace

UIPoolManager* BuildUIPoolManager() {
  // Awake reads what is built below: the feed counts its lines and the manager looks for the
  // sparks' root. Run too early, the feed would count 0 lines and show nothing, and the sparks'
  // root would not be kept.
  engine::BuildScope scope;  // wire every field before Awake
  GameObject* canvas = engine::CreateCanvas("UIPoolManager", Style::kOrderFeedback);
  auto* pm = canvas->AddComponent<UIPoolManager>();
  BuildRing(pm->damageRing, canvas, "DamageText", kDamageRing, true);
  BuildRing(pm->textRing, canvas, "UIText", kTextRing, false);
  pm->_DamageTextPoolManager = &pm->damageRing;
  pm->_UITextPoolManager = &pm->textRing;
  pm->_UIItemGetPoolManager = BuildFeed(canvas);
  BuildSparks(pm);
  return pm;
}
