// The quick-slot bar (y 760-860: six round skill buttons with a radial cooldown and seconds,
// lock and add button, the auto switch at the end) and the buff popup with its three buff icons
// on the battle view. Builders only: QuickSlotSkillManager, SkillManager and BuffManager wire
// the behaviour.
#pragma once

namespace engine {
class GameObject;
}
class QuickSlotSkillManager;
class SkillManager;
class BuffManager;

void BuildQuickSlotBar(engine::GameObject* canvas, QuickSlotSkillManager* slots, SkillManager* skills);
// Equip mode's place of the bar above the skill screen (build it after the skill screen): a
// dark background, which leaves equip mode when tapped, and the node the bar moves under.
void BuildQuickSlotEquipLayer(engine::GameObject* popups, QuickSlotSkillManager* slots);
void BuildBuffPopup(engine::GameObject* canvas, engine::GameObject* popups, BuffManager* buffs);
