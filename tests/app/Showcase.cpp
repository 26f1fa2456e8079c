// The renderer showcase (see Showcase.h). Built like a game screen: layout in code on the
// 720x1280 canvas, colours from the game's palette.
#include "Showcase.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/SpriteNames.h"

namespace showcase {
namespace {
using namespace engine;

// Panel draws its outline in kEdge, and kInset backs the sunken parts such as gauges, chips and
// input fields. kText2 is the quieter text colour.
const Color kBg = Color::Hex(0x1B1F3B), kPanel = Color::Hex(0x262B4F), kEdge = Color::Hex(0x3A4172),
            kInset = Color::Hex(0x1F2342), kText = Color::Hex(0xF4F4F8), kText2 = Color::Hex(0xA9AED6),
            kAccent = Color::Hex(0x5B6CFF), kGold = Color::Hex(0xFFC93C), kGreen = Color::Hex(0x3CCF7A);
// Indexed by grade 0 to 5. The item list computes the grade as index / 4 with index at most 23, so
// six entries are exactly enough.
const Color kGrades[6] = {Color::Hex(0xB0B4C8), Color::Hex(0x5BD16E), Color::Hex(0x4DA3FF),
                          Color::Hex(0xB36BFF), Color::Hex(0xFF9F43), Color::Hex(0xFF4D6D)};

// Base of the UI helpers below. The rect is in the parent's own space with y growing downwards: on
// the canvas the top bar sits at y 0 and the menu bar at 1180.
GameObject* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
  GameObject* o = CreateUIObject(name, parent);
  o->rect->SetRect(x, y, w, h);
  return o;
}

// An edge of 0 leaves the image's outline settings untouched, which is how the borderless bars and
// fills are made.
Image* Panel(const std::string& name, GameObject* parent, float x, float y, float w, float h, Color c,
             float radius = 16, float edge = 2) {
  auto* img = Box(name, parent, x, y, w, h)->AddComponent<Image>();
  img->color = c;
  img->cornerRadius = radius;
  if (edge > 0) {
    img->outlineColor = kEdge;
    img->outlineWidth = edge;
  }
  return img;
}

Image* Sprite(const std::string& name, GameObject* parent, const std::string& sprite, float x, float y, float w, float h) {
  auto* img = Box(name, parent, x, y, w, h)->AddComponent<Image>();
  img->sprite = sprite;
  img->preserveAspect = true;
  return img;
}

Text* Label(const std::string& name, GameObject* parent, float x, float y, float w, float h, const std::string& s,
            int size = 26, Color c = kText, TextAnchor a = TextAnchor::MiddleCenter, bool bold = false) {
  auto* t = Box(name, parent, x, y, w, h)->AddComponent<Text>();
  t->SetText(s);
  t->fontSize = size;
  t->color = c;
  t->alignment = a;
  t->bold = bold;
  return t;
}

// Starts as a flat rounded panel in colour c. When a sprite is named, the sprite replaces that
// look and c is overridden with white, so c only matters for buttons without a sprite.
Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, float w, float h, const std::string& label,
                   Color c, const std::string& sprite = {}) {
  Image* img = Panel(name, parent, x, y, w, h, c, 14, 0);
  if (!sprite.empty()) {
    img->sprite = sprite;
    img->type = ImageType::Sliced;
    img->color = Color::White();
  }
  auto* b = img->gameObject->AddComponent<Button>();
  // Stretch replaces the rect given to Label, so the text follows the button's size. Buttons 72 or
  // more high get size 28, lower ones 24.
  Label("Label", img->gameObject, 0, 0, w, h, label, h >= 72 ? 28 : 24, kText, TextAnchor::MiddleCenter, true)
      ->gameObject->rect->Stretch();
  return b;
}

// ---- small behaviours -----------------------------------------------------------------
class Spin : public Component {  // moves clouds, pulses flashes and fades, sweeps cooldowns
 public:
  // Each kind needs its component on the same object, since Update uses it without a null check: a
  // SpriteRenderer for Flash and Fade, an Image for Cooldown, a CanvasGroup for GroupPulse. Drift,
  // Bob and Shake need none.
  enum Kind { Drift, Flash, Fade, Cooldown, GroupPulse, Bob, Shake } kind = Drift;
  // For most kinds phase is an offset in time, but for Bob it is the resting height. For Drift
  // speed is in world units per second.
  float speed = 1, phase = 0;
  void Update() override {
    float t = Time::time * speed + phase;
    switch (kind) {
      case Drift: {
        Vec2 p = transform()->localPosition();
        p.x -= Time::deltaTime * speed;
        // The wrap adds 16 units, from -8 to 8. A cloud is 2.6 wide and the sky reaches 5.95 to
        // each side, so a cloud is past the sky's edge from 7.25 on and the jump is not seen
        // against it.
        if (p.x < -8) p.x += 16;
        transform()->SetLocalPosition(p);
        break;
      }
      // The negative half of the sine is cut to 0, so the sprite flashes for half of each cycle
      // and looks normal for the other half.
      case Flash: gameObject->GetComponent<SpriteRenderer>()->SetFloat("_HitEffectBlend", std::fmax(0.f, std::sin(t * 4))); break;
      case Fade: gameObject->GetComponent<SpriteRenderer>()->SetFloat("_FadeAmount", 0.5f + 0.5f * std::sin(t)); break;
      // The fill falls from 1 to 0 in 1 / speed seconds and then jumps back to full. At speed 0.2
      // one sweep takes 5 seconds.
      case Cooldown: gameObject->GetComponent<Image>()->fillAmount = 1 - std::fmod(t, 1.0f); break;
      // Alpha swings between 0.1 and 1.0, so the group never vanishes completely.
      case GroupPulse: gameObject->GetComponent<CanvasGroup>()->alpha = 0.55f + 0.45f * std::sin(t * 2); break;
      // The height is written as an absolute value around phase, not added to the current one, so
      // the object's starting y is lost after the first update. The swing is 0.08 units each way.
      case Bob: transform()->SetLocalPosition(Vec2(transform()->localPosition().x, phase + 0.08f * std::sin(Time::time * speed * 6))); break;
      case Shake:
        // True only in the frame whose next step reaches a multiple of 4 seconds. With a time of
        // 3.99 and a step of 0.016 the sum is 4.006, the remainder 0.006 is below the step, and
        // the shake starts; one frame later the remainder is 0.022 and it does not. A step of 0
        // never triggers it.
        if (std::fmod(Time::time + Time::deltaTime, 4.0f) < Time::deltaTime && Camera::main) Camera::main->ShakeOnce(1.5f, 8, 0.05f, 0.4f);
        break;
    }
  }
};

// Sits on the main canvas rather than on the popup, so it keeps running whether the popup is open
// or closed. With the popup closed or not yet built the key does nothing here.
class BackCloses : public Component {  // Escape closes the popup
 public:
  void Update() override {
    if (Input::GetBackKeyDown() && State::popup && State::popup->activeSelf()) State::popup->SetActive(false);
  }
};

// ---- world ----------------------------------------------------------------------------
struct WorldRefs {
  // The sprites that change with the map. ApplyMap dereferences all of them unchecked, so
  // BuildWorld must have filled every one first.
  SpriteRenderer *sky, *hills, *cloud[3], *ground[4], *enemy[3], *boss;
};
// Refers to the most recently built world; each BuildWorld overwrites it.
WorldRefs g_world;

// Positions and sizes are in world units, unlike the canvas units of the UI helpers. A higher
// order is drawn further in front: the sky is at -100, the hero at 10 and the hit effect at 21.
SpriteRenderer* WorldSprite(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 pos, Vec2 size, int order) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(pos);
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite = sprite;
  s->size = size;
  s->sortingOrder = order;
  return s;
}

// Swaps sprite names only, so positions, sizes and running effects carry on. It is called once at
// the end of BuildWorld and then by the map dropdown with the chosen option's index.
void ApplyMap(int map) {
  State::map = map;
  auto& w = g_world;
  std::string m = std::to_string(map);
  w.sky->sprite = "sky_" + m;
  w.hills->sprite = "hills_" + m;
  for (auto* c : w.cloud) c->sprite = "cloud_" + m;
  for (auto* g : w.ground) g->sprite = "ground_" + m;
  // Odd maps start one variant later: map 2 shows variants 0, 1 and 2, map 3 shows 1, 2 and 3.
  for (int i = 0; i < 3; ++i) w.enemy[i]->sprite = sprites::EnemyName(map, i + (map % 2));
  w.boss->sprite = sprites::BossName(map);
}

// Builds the scene back to front and keeps the map-dependent sprites in g_world. The map 0 names
// given here are starting values that ApplyMap replaces at the end.
void BuildWorld() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->AddComponent<Camera>();
  cam->AddComponent<Spin>()->kind = Spin::Shake;
  GameObject* world = GameObject::Create("World");
  auto& w = g_world;
  w.sky = WorldSprite("Sky", world, "sky_0", {0, 0}, {11.9f, 10.1f}, -100);
  WorldSprite("Mountain", world, "mountain", {3.2f, -0.9f}, {5.4f, 3.6f}, -95);
  WorldSprite("Dragon", world, "dragon", {-3.2f, 2.6f}, {2.6f, 1.8f}, -94)->gameObject->AddComponent<Spin>()->kind = Spin::Bob;
  w.hills = WorldSprite("Hills", world, "hills_0", {0, -1.6f}, {11.9f, 3.7f}, -90);
  for (int i = 0; i < 3; ++i) {
    // The three clouds start at x -5, 0.3 and 5.6, each 0.6 lower than the one before. Their
    // speeds of 0.25, 0.35 and 0.45 differ, so the spacing keeps changing as they drift.
    w.cloud[i] = WorldSprite("Cloud" + std::to_string(i), world, "cloud_0", {-5.f + i * 5.3f, 3.4f - i * 0.6f}, {2.6f, 1.3f}, -85);
    auto* d = w.cloud[i]->gameObject->AddComponent<Spin>();
    d->kind = Spin::Drift;
    d->speed = 0.25f + i * 0.1f;
  }
  // Tiles are 3.02 wide but set 3.0 apart, so neighbours overlap by 0.02 and leave no seam.
  // Together they span -6.01 to 6.01, slightly more than the sky's width.
  for (int i = 0; i < 4; ++i) w.ground[i] = WorldSprite("Ground" + std::to_string(i), world, "ground_0", {-4.5f + i * 3.0f, -4.15f}, {3.02f, 1.72f}, -80);
  SpriteRenderer* hero = WorldSprite("Hero", world, "hero_0", {-2.6f, -2.5f}, {2.2f, 2.2f}, 10);
  auto* bob = hero->gameObject->AddComponent<Spin>();
  bob->kind = Spin::Bob;
  // Must repeat the hero's own y, because Bob sets the height around phase. Left at 0, the hero
  // would jump up to the middle of the world.
  bob->phase = -2.5f;
  hero->gameObject->AddComponent<TrailRenderer>()->color = Color::Hex(0x8FB8FF);
  WorldSprite("Shadow", world, "fx_shadow", {-2.6f, -3.55f}, {1.6f, 0.5f}, 5);
  for (int i = 0; i < 3; ++i) {
    w.enemy[i] = WorldSprite("Enemy" + std::to_string(i), world, "enemy_0_0", {0.2f + i * 1.45f, -2.8f}, {1.5f, 1.5f}, 8);
    w.enemy[i]->flipX = false;
  }
  // The first enemy flashes and the last one dissolves in and out, while the middle one stays
  // plain.
  w.enemy[0]->gameObject->AddComponent<Spin>()->kind = Spin::Flash;
  w.enemy[2]->gameObject->AddComponent<Spin>()->kind = Spin::Fade;
  w.boss = WorldSprite("Boss", world, "boss_0", {4.7f, -2.2f}, {2.6f, 2.6f}, 7);
  WorldSprite("Slash", world, "fx_slash", {-1.0f, -2.3f}, {1.8f, 0.9f}, 20)->gameObject->transform.SetLocalRotation(20);
  WorldSprite("Hit", world, "fx_hit", {0.2f, -2.6f}, {1.0f, 1.0f}, 21);
  auto* ps = GameObject::Create("Sparks", world)->AddComponent<ParticleSystem>();
  ps->gameObject->transform.SetLocalPosition({0.2f, -2.6f});
  ps->color = kGold;
  ps->loop = true;
  ps->playOnEnable = true;
  ps->lifetime = 0.7f;
  // Comes last because it touches every reference in g_world. It also gives the three enemies
  // their own variants, as all were created with the same sprite.
  ApplyMap(0);
}

// ---- UI -------------------------------------------------------------------------------
void BuildTopBar(GameObject* canvas) {
  // The bar's contents are siblings on the canvas, not children of this panel, so their
  // coordinates are canvas coordinates. Moving the bar means moving each of them too.
  Panel("TopBar", canvas, 0, 0, 720, 150, kPanel, 0, 0);
  Panel("LevelBadge", canvas, 16, 16, 96, 56, kAccent, 14, 0);
  Label("Level", canvas, 16, 16, 96, 56, "Lv.12", 26, kText, TextAnchor::MiddleCenter, true);
  Label("Nick", canvas, 124, 16, 200, 56, "하루단", 26, kText, TextAnchor::MiddleLeft, true);
  Panel("ExpBack", canvas, 16, 92, 688, 14, kInset, 7, 0);
  Image* fill = Panel("ExpFill", canvas, 16, 92, 688, 14, kGreen, 7, 0);
  fill->type = ImageType::Filled;
  // A fixed sample value that has to agree with the 67.50% written in the label below.
  fill->fillAmount = 0.675f;
  Label("ExpText", canvas, 16, 106, 688, 36, "67.50%", 22, kText2);
  const char* icons[4] = {"icon_gold", "icon_ruby", "icon_sapphire", "icon_enchantstone"};
  const char* values[4] = {"1.25만", "3,200", "150", "48"};
  for (int i = 0; i < 4; ++i) {
    // Chips are 88 wide at a step of 94, leaving gaps of 6. The fourth runs from 618 to 706 and so
    // stays inside the 720 canvas.
    float x = 336 + i * 94;
    Panel("Chip" + std::to_string(i), canvas, x, 22, 88, 44, kInset, 22, 0);
    Sprite("ChipIcon" + std::to_string(i), canvas, icons[i], x + 2, 24, 40, 40);
    // Only 46 units are left beside the icon, so wrapping is turned off to keep the amount on one
    // line.
    Label("ChipValue" + std::to_string(i), canvas, x + 40, 22, 46, 44, values[i], 18, kText, TextAnchor::MiddleCenter, true)->wrap = false;
  }
}

void BuildBattleOverlay(GameObject* canvas) {
  Panel("StagePill", canvas, 260, 162, 200, 44, Color(0, 0, 0, 0.45f), 22, 0);
  Label("Stage", canvas, 260, 162, 200, 44, "1-15", 26, kText, TextAnchor::MiddleCenter, true);
  Panel("KillBack", canvas, 210, 214, 300, 16, kInset, 8, 0);
  Image* kill = Panel("KillFill", canvas, 210, 214, 300, 16, Color::Hex(0xFF4D6D), 8, 0);
  kill->type = ImageType::Filled;
  kill->fillAmount = 0.4f;
  kill->fillOrigin = 1;  // from the right
  MakeButton("BossChallenge", canvas, 560, 162, 144, 56, "보스 도전", Color::White(), "btn_danger");
  Text* dmg = Label("Damage", canvas, 380, 360, 200, 60, "12.5만", 30, Color::Hex(0xFFC93C), TextAnchor::MiddleCenter, true);
  dmg->outlineColor = Color::Hex(0x14172E);
}

void BuildQuickSlots(GameObject* canvas) {
  Panel("QuickBar", canvas, 0, 760, 720, 100, kInset, 0, 0);
  for (int i = 0; i < 6; ++i) {
    // The sixth slot ends at 520 + 84 = 604, which leaves room for the auto switch starting at
    // 624.
    float x = 20 + i * 100;
    Image* slot = Sprite("Slot" + std::to_string(i), canvas, "btn_round", x, 768, 84, 84);
    slot->gameObject->AddComponent<Button>();
    Sprite("Icon", slot->gameObject, sprites::SkillName(i + 1), 10, 10, 64, 64);
    // Covers exactly the icon's 64 by 64 square, and the radius of 32 rounds it to a circle. It is
    // created after the icon so that it lies over it.
    Image* cd = Panel("Cooldown", slot->gameObject, 10, 10, 64, 64, Color(0, 0, 0, 0.6f), 32, 0);
    cd->type = ImageType::Filled;
    cd->fillMethod = FillMethod::Radial360;
    auto* spin = cd->gameObject->AddComponent<Spin>();
    spin->kind = Spin::Cooldown;
    // Each slot sweeps at its own pace, from 5 seconds in the first to about 2.2 seconds in the
    // last at speed 0.45.
    spin->speed = 0.2f + i * 0.05f;
  }
  // The auto-skill switch: a toggle with a check mark.
  Image* back = Panel("AutoToggle", canvas, 624, 776, 76, 68, kPanel, 14, 2);
  auto* toggle = back->gameObject->AddComponent<Toggle>();
  Image* check = Sprite("Check", back->gameObject, "icon_check", 14, 4, 48, 48);
  Label("AutoLabel", back->gameObject, 0, 44, 76, 24, "AUTO", 18, kText2, TextAnchor::MiddleCenter, true);
  // The check mark is attached before the switch is turned on, so the starting state already has a
  // graphic to show.
  toggle->graphic = check->gameObject;
  toggle->SetIsOn(true, false);
}

void BuildPanel(GameObject* canvas) {
  // Everything below is a child of this panel and uses its local coordinates. The confirm button
  // at (16, 236), for example, lies at (28, 1104) on the canvas.
  GameObject* panel = Panel("Panel", canvas, 12, 868, 696, 304, kPanel)->gameObject;
  Text* title = Label("Title", panel, 16, 8, 300, 48, "하루단 키우기", 32, kText, TextAnchor::MiddleLeft, true);
  title->gradient = true;
  title->gradientTop = Color::Hex(0xFFF2A0);
  title->gradientBottom = Color::Hex(0xFF9F43);
  Text* markup = Label("Markup", panel, 16, 56, 330, 32, "<color=#FFC93C>골드</color> +1,250  <color=#FF4D6D>루비</color> +30", 22, kText,
                       TextAnchor::MiddleLeft);
  // The string carries colour tags, so markup has to be switched on for this label.
  markup->richText = true;
  Label("Wrapped", panel, 16, 90, 330, 84, "용사는 매일 조금씩 강해집니다. Tap the hero to grow stronger every day!", 22, kText2,
        TextAnchor::UpperLeft);
  // Swatches are 48 wide at a step of 56. The last one ends at 344, just short of the right column
  // at 360.
  for (int g = 0; g < 6; ++g) Panel("Swatch" + std::to_string(g), panel, 16 + g * 56, 180, 48, 48, kGrades[g], 10, 0);
  Button* ok = MakeButton("Confirm", panel, 16, 236, 160, 56, "확인", kAccent);
  State::clickLabel = Label("Clicks", panel, 186, 236, 160, 56, "클릭 0", 22, kText2, TextAnchor::MiddleLeft);
  // The handler captures nothing and looks up the count and label in State at the time of the
  // click, so it must tolerate a label that is not set.
  ok->onClick.Add([] {
    ++State::confirmClicks;
    if (State::clickLabel) State::clickLabel->SetText("클릭 " + std::to_string(State::confirmClicks));
  });

  // Right column: slider, vertical gauge, dropdown, input field, list.
  Panel("SliderBack", panel, 360, 20, 240, 20, kInset, 10, 0);
  // Picks up the object Panel has just added, which works only while nothing else is added to the
  // panel in between.
  GameObject* sliderObj = panel->children().back();
  auto* slider = sliderObj->AddComponent<Slider>();
  Image* sfill = Panel("Fill", sliderObj, 0, 0, 240, 20, kAccent, 10, 0);
  slider->fillRect = sfill->gameObject;
  GameObject* handle = CreateUIObject("Handle", sliderObj);
  // Both anchors sit on one point, so the size delta is the handle's actual size: 32 by 32, taller
  // than the 20 high track.
  handle->rect->SetAnchorMin({0.5f, 0.5f});
  handle->rect->SetAnchorMax({0.5f, 0.5f});
  handle->rect->SetSizeDelta({32, 32});
  auto* hi = handle->AddComponent<Image>();
  hi->color = kText;
  hi->cornerRadius = 16;
  slider->handleRect = handle;
  // Set after the fill and handle are attached, so that both exist when the value of 0.6 is
  // applied.
  slider->SetValue(0.6f, false);
  Image* vback = Panel("VGaugeBack", panel, 620, 12, 24, 130, kInset, 8, 0);
  Image* vfill = Panel("VGauge", vback->gameObject, 0, 0, 24, 130, kGold, 8, 0);
  vfill->type = ImageType::Filled;
  vfill->fillMethod = FillMethod::Vertical;
  // The fill image has the full size of its back, and the amount decides how much is drawn: 0.7 of
  // 130 is 91 units.
  vfill->fillAmount = 0.7f;
  Sprite("RadialIcon", panel, "skill_5", 652, 12, 36, 36)->type = ImageType::Filled;
  // Fetches the radial icon created on the line before, which must therefore still be the panel's
  // last child.
  auto* ri = panel->children().back()->GetComponent<Image>();
  ri->fillMethod = FillMethod::Radial360;
  ri->fillAmount = 0.7f;

  Image* dd = Panel("MapDropdown", panel, 360, 52, 240, 44, kInset, 12, 2);
  auto* drop = dd->gameObject->AddComponent<Dropdown>();
  // The position in this list is the map number passed to ApplyMap, so the order matters. A
  // further entry would need sky, hills, cloud, ground, enemy and boss sprites for map 5.
  drop->options = {"새벽 들판", "푸른 언덕", "노을 사막", "보랏빛 숲", "밤의 성"};
  drop->captionText = Label("Caption", dd->gameObject, 12, 0, 216, 44, "", 22, kText, TextAnchor::MiddleLeft);
  drop->onValueChanged.Add([](int v) { ApplyMap(v); });

  Image* field = Panel("NameInput", panel, 360, 104, 240, 48, kInset, 12, 2);
  auto* input = field->gameObject->AddComponent<InputField>();
  input->characterLimit = 8;
  // The typed text and the placeholder below share the same rect, so text replaces the hint in
  // place.
  input->textComponent = Label("Text", field->gameObject, 12, 0, 216, 48, "", 22, kText, TextAnchor::MiddleLeft);
  input->placeholder = Label("Placeholder", field->gameObject, 12, 0, 216, 48, "닉네임 입력", 22, Color::Hex(0x6B7099), TextAnchor::MiddleLeft);

  // A clipped scroll list of item rows.
  Image* view = Panel("ItemList", panel, 360, 160, 324, 132, kInset, 12, 0);
  auto* scroll = view->gameObject->AddComponent<ScrollRect>();
  GameObject* content = CreateUIObject("Content", view->gameObject);
  content->rect->SetRect(0, 0, 324, 600);
  auto* layout = content->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 8;
  // With 6 units of padding on each side, the 324 wide content leaves 312, the width the rows are
  // created with.
  layout->paddingTop = layout->paddingLeft = layout->paddingRight = 6;
  scroll->content = content;
  for (int i = 0; i < 12; ++i) {
    // The kind cycles through three, while the index moves in steps of 5 modulo 24: 0, 5, 10, 15,
    // 20, 1 and so on. Over twelve rows no index repeats and all six grades appear, for example
    // row 8 with index 16 and grade 4.
    int kind = i % 3, index = (i * 5) % 24;
    // Created at (0, 0) because the vertical layout group decides where each row goes.
    GameObject* row = Panel("Row" + std::to_string(i), content, 0, 0, 312, 56, kPanel, 10, 0)->gameObject;
    Sprite("Frame", row, "frame_grade_" + std::to_string(index / 4), 4, 4, 48, 48)->type = ImageType::Sliced;
    Sprite("Icon", row, sprites::ItemName(kind, index), 8, 8, 40, 40);
    // The name shows the index counted from 1 and takes the colour of the same grade that picks
    // the frame.
    Label("Name", row, 60, 0, 150, 56, std::string(kind == 0 ? "무기 " : kind == 1 ? "반지 " : "목걸이 ") + std::to_string(index + 1), 22,
          kGrades[index / 4], TextAnchor::MiddleLeft, true);
    MakeButton("Equip", row, 216, 8, 88, 40, "장착", Color::White(), "btn_confirm");
  }
}

void BuildMenuBar(GameObject* canvas) {
  Panel("MenuBar", canvas, 0, 1180, 720, 100, kPanel, 0, 0);
  const char* labels[8] = {"캐릭터", "스킬", "장비", "소환", "상점", "던전", "퀘스트", "더보기"};
  for (int i = 0; i < 8; ++i) {
    // Eight boxes of 90 fill the 720 width without gaps, so neighbouring hit areas touch.
    GameObject* b = Box("Menu" + std::to_string(i), canvas, i * 90.f, 1180, 90, 100);
    auto* img = b->AddComponent<Image>();
    img->color = Color(1, 1, 1, 0);  // invisible hit area
    auto* btn = b->AddComponent<Button>();
    Sprite("Icon", b, "menu_" + std::to_string(i), 21, 8, 48, 48);
    Label("Label", b, 0, 60, 90, 32, labels[i], 20, kText2);
    if (i == 2 || i == 6) Sprite("RedDot", b, "reddot", 62, 4, 22, 22);
    // The menu bar is built before the popup, so the handler reads State::popup when clicked
    // instead of capturing a pointer that does not exist yet.
    if (i == 7) btn->onClick.Add([] { if (State::popup) State::popup->SetActive(true); });
  }
}

// A popup over a dimmed backdrop with a gallery of every catalogue sprite.
void BuildPopup() {
  // A canvas of its own with order 10 puts the popup above the main canvas at 0. Opening and
  // closing switches this whole canvas, so the backdrop, box and toast go together.
  GameObject* canvas = CreateCanvas("ShowcasePopup", 10);
  State::popup = canvas;
  auto* dim = canvas->AddComponent<Image>();
  dim->color = Color(0, 0, 0, 0.6f);
  canvas->AddComponent<CanvasGroup>();
  GameObject* box = Panel("Box", canvas, 24, 40, 672, 1200, kPanel, 20, 3)->gameObject;
  Label("Title", box, 0, 12, 672, 56, "스프라이트 도감", 32, kText, TextAnchor::MiddleCenter, true);
  Button* close = MakeButton("Close", box, 604, 12, 56, 56, "", Color::White(), "btn_close");
  // MakeButton makes every sprite button sliced; the close icon is a plain picture and is set back
  // to simple.
  close->gameObject->GetComponent<Image>()->type = ImageType::Simple;
  close->onClick.Add([] { State::popup->SetActive(false); });
  Image* view = Panel("Gallery", box, 16, 80, 640, 1100, kInset, 12, 0);
  auto* scroll = view->gameObject->AddComponent<ScrollRect>();
  GameObject* content = CreateUIObject("Content", view->gameObject);
  content->rect->SetRect(0, 0, 640, 1100);
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->cellSize = {96, 96};
  grid->cellSpacing = {8, 8};
  grid->paddingLeft = grid->paddingTop = 8;
  // Six cells of 96 with five gaps of 8 and the left padding take 624 of the 640 units.
  grid->constraintCount = 6;
  scroll->content = content;
  for (auto& name : sprites::AllNames()) {
    GameObject* cell = CreateUIObject(name, content);
    auto* img = cell->AddComponent<Image>();
    img->sprite = name;
    img->preserveAspect = true;
    int w, h, b;
    sprites::Lookup(name, w, h, b);
    // A sprite with a border is drawn sliced and fills the whole cell, so its aspect ratio is no
    // longer kept. The others are shown whole in their own proportions.
    if (b > 0) img->type = ImageType::Sliced, img->preserveAspect = false;
  }
  Image* toast = Panel("Toast", canvas, 160, 1120, 400, 64, Color(0, 0, 0, 0.75f), 32, 0);
  // GroupPulse changes the alpha of this group, so the band and its text fade together.
  toast->gameObject->AddComponent<CanvasGroup>();
  toast->gameObject->AddComponent<Spin>()->kind = Spin::GroupPulse;
  Label("Text", toast->gameObject, 0, 0, 400, 64, "Esc 또는 X 로 닫기", 22, kText);
  // Hidden only once everything is built, so the popup starts closed until the last menu entry
  // opens it.
  canvas->SetActive(false);
}

}  // namespace

// Resets the counters first, since State is static and would keep values from an earlier build.
// The world comes before the UI because the map dropdown acts on g_world. BackCloses is put on the
// main canvas, which stays active while the popup is hidden.
void BuildShowcase() {
  State::confirmClicks = 0;
  State::map = 0;
  BuildWorld();
  GameObject* canvas = CreateCanvas(kCanvas, 0);
  canvas->AddComponent<BackCloses>();
  BuildTopBar(canvas);
  BuildBattleOverlay(canvas);
  BuildQuickSlots(canvas);
  BuildPanel(canvas);
  BuildMenuBar(canvas);
  BuildPopup();
}

}  // namespace showcase
