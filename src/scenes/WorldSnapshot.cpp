#include "scenes/WorldSnapshot.h"

#include <algorithm>
#include <bit>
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

// %.9g of a value that is a float between 1e-4 and 1e9 (positions, rects, fills, timers),
// from the float's exact binary value in integer arithmetic: the nine digits rounded half to
// even as printf rounds, then printf's fixed form without trailing zeros. Writes at p and
// returns the end, or nullptr for any other value. Checked against printf over every float of
// that range.
char* Float9(char* p, double v) {
  const double a = std::fabs(v);
  if (!(a >= 1e-4 && a < 1e9)) return nullptr;  // printf's exponent form, ten digits, or NaN
  const float f = static_cast<float>(v);
  if (static_cast<double>(f) != v) return nullptr;
  const uint32_t bits = std::bit_cast<uint32_t>(f);
  const int shift = 150 - static_cast<int>((bits >> 23) & 0xFF);  // a = m / 2^shift (a normal float)
  if (shift <= 0) return nullptr;                                 // a whole number
  const uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;
  static constexpr uint64_t kPow10[] = {1,          10,          100,          1000,         10000,
                                        100000,     1000000,     10000000,     100000000,    1000000000,
                                        10000000000, 100000000000, 1000000000000};
  // The decimal exponent x of a: 10^x <= a < 10^(x+1).
  int x = 0;
  if (const uint64_t whole = m >> shift; whole > 0) {
    while (x < 8 && whole >= kPow10[x + 1]) ++x;
  } else {
    x = -1;
    while (x > -4 && (m * kPow10[-x]) >> shift == 0) --x;
  }
  // n = a * 10^(8 - x) rounded: nine digits (m < 2^24 times at most 10^12 fits in 64 bits).
  const uint64_t scaled = m * kPow10[8 - x];
  uint64_t n = scaled >> shift;
  const uint64_t rest = scaled - (n << shift), half = uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (n & 1))) ++n;
  if (n == kPow10[9]) {  // rounded up to the next power of ten
    n = kPow10[8];
    ++x;
  }
  if (x > 8) return nullptr;
  char digits[9];
  for (int i = 8; i >= 0; --i, n /= 10) digits[i] = static_cast<char>('0' + n % 10);
  int last = 8;  // the last digit printed: trailing zeros after the point go
  while (last > std::max(x, 0) && digits[last] == '0') --last;
  if (v < 0) *p++ = '-';
  if (x >= 0) {
    p = std::copy_n(digits, x + 1, p);
    if (last > x) {
      *p++ = '.';
      p = std::copy_n(digits + x + 1, last - x, p);
    }
  } else {
    *p++ = '0';
    *p++ = '.';
    p = std::fill_n(p, -x - 1, '0');
    p = std::copy_n(digits, last + 1, p);
  }
  return p;
}

}  // namespace

// %.9g without a printf per number: whole numbers below 1e9 (most positions and rects) print
// as their digits, floats in printf's fixed range through Float9, and anything else through
// to_chars in general format with a precision, which prints as printf does.
void AppendF(std::string& out, double v) {
  char buf[40];
  char* end = nullptr;
  if (v == 0 && std::signbit(v)) {
    end = std::copy_n("-0", 2, buf);
  } else if (std::fabs(v) < 1e9 && v == static_cast<double>(static_cast<int32_t>(v))) {
    end = std::to_chars(buf, buf + sizeof buf, static_cast<int32_t>(v)).ptr;
  } else if (!(end = Float9(buf, v))) {
    end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9).ptr;
  }
  out.append(buf, end);
}

namespace {

std::string F(double v) {
  std::string s;
  AppendF(s, v);
  return s;
}

// Where the world text goes: kept whole, or handed to a digest in pieces as it grows, so a
// digest never holds the whole text.
struct Writer {
  static constexpr size_t kPiece = size_t{1} << 16;
  std::string text;
  platform::Md5Stream* digest = nullptr;
  // Between objects: a digesting walk passes on what it holds once that is a piece.
  void Pass() {
    if (digest && text.size() >= kPiece) {
      digest->Add(text);
      text.clear();
    }
  }
};

// Appends in place: the walk visits every object, so it builds no string of its own per object.
void Object(const engine::GameObject* o, int depth, Writer& w) {
  if (o->destroyed()) return;
  std::string& out = w.text;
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
  w.Pass();
  for (const engine::GameObject* c : o->children()) Object(c, depth + 1, w);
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

void WriteWorld(Writer& w) {
  std::string& out = w.text;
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
  for (const engine::GameObject* r : engine::RootObjects()) Object(r, 0, w);
}

}  // namespace

std::string World() {
  Writer w;
  w.text.reserve(size_t{1} << 20);  // one allocation for a full play scene
  WriteWorld(w);
  return std::move(w.text);
}

std::string WorldDigest() {
  platform::Md5Stream md;
  Writer w;
  w.digest = &md;
  w.text.reserve(2 * Writer::kPiece);  // a piece and the longest object line
  WriteWorld(w);
  md.Add(w.text);
  return md.Hex().substr(0, 16);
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
