/*
 * Builds small UI objects for the growth screens: framed rows, centred holders, a self-hiding
 * flash and a badge dot. The flash and the dot start inactive and are shown by activating them.
 * Activating the flash restarts it through OnEnable, and its own Update switches the object off at
 * the end.
 */
#include "growth/GrowthWidgets.h"

#include <algorithm>

#include "engine/Time.h"

using engine::GameObject;
using engine::Rect;

namespace growth {

namespace {

class Flash : public engine::Component {
 public:
  engine::Image* image = nullptr;
  float t = 0;
  static constexpr float kLength = 0.5f;
  void OnEnable() override {
    t = 0;
    Apply();
  }
  void Update() override {
    // Unscaled time keeps the flash at normal speed when the game's time scale changes.
    t += engine::Time::unscaledDeltaTime;
    if (t >= kLength) {
      gameObject->SetActive(false);
      return;
    }
    Apply();
  }
  void Apply() {
    // k runs from 0 to 1. At t = 0.25, k is 0.5, so the scale is 0.9 and the alpha 0.5.
    const float k = std::min(t / kLength, 1.0f);
    gameObject->transform.SetLocalScale({0.6f + 0.6f * k, 0.6f + 0.6f * k});
    // LevelUpEffect sets image after AddComponent returns, so an earlier call finds it null.
    if (image) image->color.a = 1 - k;
  }
};

}  // namespace

GameObject* ListRow(const Layout::ScrollList& list, const std::string& name) {
  GameObject* row = Layout::AddRow(list, name);
  auto* back = row->AddComponent<engine::Image>();
  back->color = Style::kInset;
  back->cornerRadius = Style::kPanelRadius;
  return row;
}

GameObject* Centred(GameObject* parent, const std::string& name, float size) {
  GameObject* o = engine::CreateUIObject(name, parent);
  o->rect->SetAnchorMin({0.5f, 0.5f});
  o->rect->SetAnchorMax({0.5f, 0.5f});
  o->rect->SetPivot({0.5f, 0.5f});
  o->rect->SetSizeDelta({size, size});
  return o;
}

GameObject* LevelUpEffect(GameObject* parent, const std::string& name, float size) {
  GameObject* o = Centred(parent, name, size);
  auto* img = o->AddComponent<engine::Image>();
  img->sprite = "fx_levelup";
  img->raycastTarget = false;
  o->AddComponent<Flash>()->image = img;
  o->SetActive(false);
  return o;
}

GameObject* Dot(GameObject* parent, const std::string& name, float w) {
  constexpr float kDot = 22;
  // Leaves a margin of 2: with w = 100 the dot spans x 76 to 98.
  engine::Image* dot = Widgets::Panel(parent, name, Rect{w - kDot - 2, 2, kDot, kDot}, Style::kRedDot, false);
  dot->sprite = "reddot";
  dot->cornerRadius = kDot / 2;
  dot->raycastTarget = false;
  dot->gameObject->SetActive(false);
  return dot->gameObject;
}

}  // namespace growth
