// Clip data of the battle characters: the hero's state machine (idle, attack and the three
// swing-skill clips) with its event times, one override set per costume, and the idle clips
// of enemies and bosses. Every clip length and event time lives in HeroAnimTable.cpp only.
//
// Event names carry their argument after a colon ("CharacterAttackSkillEnd:4"); the hero's
// animation receiver splits them.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/Animator.h"

namespace HeroAnimTable {

constexpr int kCostumeCount = 8;

// The hero's controller; "attack_speed" is its base attack clip speed.
const engine::AnimatorController& Hero();
// Overrides of costume 0..7 (clip lengths and event times per costume); nullptr outside.
const std::map<std::string, engine::AnimStateDef>* CostumeOverride(int costume);
// Base value of the hero's "attack_speed" parameter.
float BaseAttackSpeed();
// Length of a hero state at speed 1, with the costume's override; 0 for an unknown state.
float ClipLength(const std::string& state, int costume = 0);
// Time of the first event `name` inside `state`, or -1.
float EventTime(const std::string& state, const std::string& name, int costume = 0);

// Enemies and bosses: every idle clip they play by name ("Idle_01_01" .. "Idle_07_04",
// "Idle_100_01"), all looping.
const engine::AnimatorController& Creature();
// The dragon of the nest: "idle" and "att" (trigger "att").
const engine::AnimatorController& Dragon();

// Splits "Name:3" into "Name" and 3 (no colon: the whole name and -1).
std::string_view SplitEvent(std::string_view event, int& arg);

// The interned names the hero's controller plays and tests every frame.
struct HeroIds {
  engine::AnimId idle, attack, skill_01, skill_04, skill_08, attack_speed;
};
const HeroIds& Ids();

}  // namespace HeroAnimTable
