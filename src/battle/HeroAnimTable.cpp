// The one table of clip lengths and event times of the battle characters.
#include "battle/HeroAnimTable.h"

#include <array>

namespace HeroAnimTable {
namespace {

using engine::AnimEventDef;
using engine::AnimStateDef;
using engine::AnimatorController;

// Speed 1 plays clips at the lengths in this table; AddHeroAnimator sets it as the starting value
// of "attack_speed".
constexpr float kBaseAttackSpeed = 1.0f;

// One row per hero state: name, length (s at speed 1), loop, next state, events.
AnimStateDef State(const char* name, float length, bool loop, const char* next,
                   std::vector<AnimEventDef> events) {
  AnimStateDef d;
  d.name = name;
  d.length = length;
  d.loop = loop;
  d.next = next;
  d.events = std::move(events);
  return d;
}

AnimatorController MakeHero() {
  AnimatorController c;
  c.defaultState = "idle";
  // The attack, skill_01 and skill_04 clips play once and name idle as their next state. The
  // skill_08 clip loops with no next state and no end event, so nothing in this table ends it.
  c.states = {
      State("idle", 1.0f, true, "", {}),
      // The swing sound comes at the wind-up, the hit at the middle of the clip.
      State("attack", 0.6f, false, "idle",
            {{0.12f, "CharacterAttackSwing"}, {0.3f, "CharacterAttackMiddle"}}),
      State("skill_01", 0.8f, false, "idle",
            {{0.1f, "CharacterAttackSkillEffectStart:1"}, {0.7f, "CharacterAttackSkillEnd:1"}}),
      State("skill_04", 0.9f, false, "idle",
            {{0.1f, "CharacterAttackSkillEffectStart:4"}, {0.8f, "CharacterAttackSkillEnd:4"}}),
      State("skill_08", 0.5f, true, "",
            {{0.05f, "CharacterAttackSkillEffectStart:8"}}),
  };
  return c;
}

// Costumes 0..7: heavier outfits swing a little later; lengths stay equal so the attack rate
// is the same for every costume.
std::array<std::map<std::string, AnimStateDef>, kCostumeCount> MakeOverrides() {
  std::array<std::map<std::string, AnimStateDef>, kCostumeCount> all;
  // Indexed by costume, in seconds at speed 1. Each value must lie after the swing sound at 0.12
  // and before the clip's end at 0.6.
  static constexpr float kHitTime[kCostumeCount] = {0.3f, 0.3f, 0.31f, 0.3f, 0.32f, 0.3f, 0.33f, 0.33f};
  for (int i = 0; i < kCostumeCount; ++i) {
    // Only attack gets an override; the other states are absent from the map, which is how
    // FindState knows to use the base row.
    all[i]["attack"] = State("attack", 0.6f, false, "idle",
                             {{0.12f, "CharacterAttackSwing"}, {kHitTime[i], "CharacterAttackMiddle"}});
  }
  return all;
}

AnimatorController MakeCreature() {
  AnimatorController c;
  static constexpr const char* kNames[] = {
      "Idle_01_01", "Idle_01_02", "Idle_01_03", "Idle_02_01", "Idle_02_02", "Idle_02_03",
      "Idle_03_01", "Idle_03_02", "Idle_03_03", "Idle_04_01", "Idle_04_02", "Idle_04_03",
      "Idle_05_01", "Idle_05_02", "Idle_05_03", "Idle_06_01", "Idle_06_02", "Idle_06_03",
      "Idle_07_01", "Idle_07_02", "Idle_07_03", "Idle_07_04", "Idle_100_01"};
  c.defaultState = kNames[0];
  for (const char* n : kNames) c.states.push_back(State(n, 0.8f, true, "", {}));
  return c;
}

AnimatorController MakeDragon() {
  AnimatorController c;
  c.defaultState = "idle";
  c.states = {State("idle", 1.2f, true, "", {}), State("att", 0.7f, false, "idle", {})};
  // The trigger only leads into att; the way back to idle is the next state in att's own row.
  engine::AnimTransition t;
  t.to = "att";
  t.trigger = "att";
  c.transitions.push_back(t);
  return c;
}

// The costume's row wins and the base row is the fallback. For costume 6, attack comes from the
// override with its hit at 0.33, while skill_01 comes from Hero(). A costume outside 0..7 has no
// override map and reads the base rows. Callers must test the result for null.
const AnimStateDef* FindState(const std::string& state, int costume) {
  if (auto* o = CostumeOverride(costume)) {
    auto it = o->find(state);
    if (it != o->end()) return &it->second;
  }
  return Hero().Find(state);
}

}  // namespace

// Built on the first call and kept until the program ends, so animators can hold its address, as
// AddHeroAnimator does.
const AnimatorController& Hero() {
  static const AnimatorController c = MakeHero();
  return c;
}

const std::map<std::string, AnimStateDef>* CostumeOverride(int costume) {
  static const auto all = MakeOverrides();
  if (costume < 0 || costume >= kCostumeCount) return nullptr;
  return &all[costume];
}

float BaseAttackSpeed() { return kBaseAttackSpeed; }

float ClipLength(const std::string& state, int costume) {
  const AnimStateDef* d = FindState(state, costume);
  return d ? d->length : 0.0f;
}

// The name is compared whole, argument included: in skill_04, "CharacterAttackSkillEnd:4" gives
// 0.8 but "CharacterAttackSkillEnd" gives -1. Test for a negative result before using it as a
// time.
float EventTime(const std::string& state, const std::string& name, int costume) {
  const AnimStateDef* d = FindState(state, costume);
  if (!d) return -1;
  for (const auto& e : d->events)
    if (e.name == name) return e.time;
  return -1;
}

const AnimatorController& Creature() {
  static const AnimatorController c = MakeCreature();
  return c;
}

const AnimatorController& Dragon() {
  static const AnimatorController c = MakeDragon();
  return c;
}

const HeroIds& Ids() {
  // The values are matched to the HeroIds fields by position, so both lists must keep the same
  // order.
  static const HeroIds ids{engine::AnimIdOf("idle"),     engine::AnimIdOf("attack"),   engine::AnimIdOf("skill_01"),
                           engine::AnimIdOf("skill_04"), engine::AnimIdOf("skill_08"), engine::AnimIdOf("attack_speed")};
  return ids;
}

// The returned name is a view into the caller's text and is valid only as long as that text.
// "Name:12" builds 1, then 1 * 10 + 2 = 12; "Name:" gives 0, since no digit is read.
std::string_view SplitEvent(std::string_view event, int& arg) {
  arg = -1;
  size_t colon = event.find(':');
  if (colon == std::string_view::npos) return event;
  int v = 0;
  for (size_t i = colon + 1; i < event.size(); ++i) {
    char ch = event[i];
    // A character that is not a digit, a minus sign included, drops the number: "Name:3x" still
    // returns "Name", with arg left at -1.
    if (ch < '0' || ch > '9') return event.substr(0, colon);
    v = v * 10 + (ch - '0');
  }
  arg = v;
  return event.substr(0, colon);
}

}  // namespace HeroAnimTable
