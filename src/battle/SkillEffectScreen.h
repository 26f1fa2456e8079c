// The skill objects of the battle world: one effect per skill, the skill-2 projectile and its
// impact pool, the skill-5 strike pool, the skill-6 clones, the skill-9 marker and storm, the
// skill-10 field with its collider, the hero's and his cloud's trails, the skill-7 scale tween.
// All are made here once, hidden, and reused by activation, so a skill's start creates nothing.
#pragma once

struct BattleWorld;
class SkillManager;

// Pool sizes: the largest count at skill level 50 (8 strikes, 9 clones) plus the spare entry
// that the strike index n needs.
inline constexpr int kSkillImpactPool = 8;
inline constexpr int kSkillStrikePool = 9;
inline constexpr int kSkillClonePool = 9;

// Builds the objects into `w` (clones into w.clones) and hands them to `skills` and the hero.
void BuildSkillEffectScreen(BattleWorld& w, SkillManager* skills);
