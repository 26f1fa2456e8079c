#include "scenes/WorldSnapshot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>
#include <variant>

#include "battle/BossController.h"
#include "battle/EnemyController.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/GuardedStore.h"
#include "engine/Engine.h"
#include "platform/PrefStore.h"
#include "platform/Text.h"

namespace Snapshot {
namespace {

// %.9g without a printf per number: to_chars in general format with a precision prints as
// printf does, so the text is the same. Whole numbers below 1e9 (most positions and rects)
// print as their digits there, so they take the integer path.
void AppendF(std::string& out, double v) {
  char buf[40];
  std::to_chars_result r;
  if (v == 0 && std::signbit(v))
    r = {std::copy_n("-0", 2, buf), {}};
  else if (std::fabs(v) < 1e9 && v == std::trunc(v))
    r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(v));
  else
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9);
  out.append(buf, r.ptr);
}

std::string F(double v) {
  std::string s;
  AppendF(s, v);
  return s;
}

// Appends in place: the walk visits every object, so it builds no string of its own per object.
void Object(const engine::GameObject* o, int depth, std::string& out) {
  if (o->destroyed()) return;
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += o->name;
  out += o->activeSelf() ? " on (" : " off (";
  engine::Vec2 p = o->transform.position();
  AppendF(out, p.x);
  out += ',';
  AppendF(out, p.y);
  out += ')';
  if (o->rect) {
    engine::Rect r = o->rect->WorldRect();
    out += " rect ";
    AppendF(out, r.x);
    out += ',';
    AppendF(out, r.y);
    out += ',';
    AppendF(out, r.w);
    out += ',';
    AppendF(out, r.h);
  }
  const engine::Text* text = nullptr;
  const engine::Image* image = nullptr;
  const EnemyController* enemy = nullptr;
  const BossController* boss = nullptr;
  for (auto& c : o->components()) {
    if (c->dead_) continue;
    engine::Component* raw = c.get();
    if (!text) text = engine::ComponentAs<engine::Text>(raw);
    if (!image) image = engine::ComponentAs<engine::Image>(raw);
    if (!enemy) enemy = engine::ComponentAs<EnemyController>(raw);
    if (!boss) boss = engine::ComponentAs<BossController>(raw);
  }
  if (text) {
    out += " text \"";
    out += text->text();
    out += '"';
  }
  if (image) {
    out += " fill ";
    AppendF(out, image->fillAmount);
  }
  if (enemy) {
    out += " enemy hp ";
    out += enemy->biEnemyHP.ToString();
  }
  if (boss) {
    out += " boss hp ";
    out += boss->biBossHP.ToString();
  }
  out += '\n';
  for (const engine::GameObject* c : o->children()) Object(c, depth + 1, out);
}

// A read of another kind answers its fallback, so the fallbacks tell the kinds apart.
std::string Value(platform::PrefStore& prefs, const std::string& k) {
  const char* none = "\x01";
  std::string text = prefs.GetString(k, none);
  if (text != none) return "\"" + text + "\"";
  constexpr int32_t kNoInt = std::numeric_limits<int32_t>::min();
  int32_t i = prefs.GetInt(k, kNoInt);
  if (i != kNoInt) return std::to_string(i);
  return F(prefs.GetFloat(k, std::numeric_limits<float>::quiet_NaN()));
}

}  // namespace

std::string World() {
  std::string out;
  out.reserve(size_t{1} << 20);  // one allocation for a full play scene
  out += "frame " + std::to_string(engine::Time::frameCount) + " time " + F(engine::Time::time) + " unscaled " +
         F(engine::Time::unscaledTime) + " scale " + F(engine::Time::timeScale) + "\n";
  auto scene = engine::SceneManager::GetActiveScene();
  out += "scene " + std::to_string(scene.buildIndex) + " " + scene.name + "\n";
  out += "stage " + std::to_string(StageManager::iStageIndex) + " cleared " +
         std::to_string(StageManager::iStageClearIndex) + " challenge " +
         std::to_string(StageManager::iRunningChallengeKind()) + " timers";
  for (float t : StageManager::fBossClearTimer) out += " " + F(t);
  out += "\n";
  if (const CharacterInfo* p = CharacterInfo::instance)
    out += "player Lv." + std::to_string(p->CurrentLevel()) + " exp " + p->CurrentExp().ToString() + " gold " +
           p->CurrentGold().ToString() + " ruby " + p->CurrentRuby().ToString() + " sapphire " +
           p->CurrentSappahire().ToString() + " stone " + p->CurrentEnchantStone().ToString() + " crystal " +
           p->CurrentDragonCrystal().ToString() + " mileage " + p->CurrentMileage().ToString() + " medal " +
           p->CurrentMedal().ToString() + "\n";
  for (const engine::GameObject* r : engine::RootObjects()) Object(r, 0, out);
  return out;
}

std::string Store() {
  auto& prefs = platform::Prefs();
  std::vector<std::string> keys = prefs.Keys();
  std::set<std::string> checks;
  for (const std::string& k : keys) {
    checks.insert(GuardedStore::CheckKey(k));
    checks.insert(GuardedStore::IndexKey(k));
  }
  std::set<std::string> sorted(keys.begin(), keys.end());
  std::string out;
  for (const std::string& k : sorted) {
    if (checks.count(k)) continue;
    out += k + " = " + Value(prefs, k) + "\n";
  }
  return out;
}

std::string Digest(const std::string& snapshot) { return platform::Md5Hex(snapshot).substr(0, 16); }

}  // namespace Snapshot
