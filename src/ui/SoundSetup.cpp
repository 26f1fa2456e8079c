// The persistent sound object: music source, swing source, hit sources and the cue pool.
// Clips are named cue recipes the audio backend synthesises; headless they only have a length.
#include <cstdio>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "ui/SoundManager.h"

using engine::AudioClips::Get;
using engine::GameObject;

namespace {

// Limits how many pooled cues can sound together: with all eight sources playing, a ninth cue is
// dropped.
constexpr int kPoolSources = 8;
constexpr int kHitSources = 3;
constexpr float kStartVolume = 1.0f;

SoundEffect* MakeSource(GameObject* parent, const std::string& name) {
  GameObject* o = GameObject::Create(name, parent);
  auto* src = o->AddComponent<engine::AudioSource>();
  // Set on the source before the effect wakes, because SoundEffect::Awake copies this volume as
  // its base. The build scope in BuildSoundManager holds Awake back until the wiring is done.
  src->volume = kStartVolume;
  auto* fx = o->AddComponent<SoundEffect>();
  fx->_audioSource = src;
  return fx;
}

// List positions are the numbers callers pass to SoundSfxPlay and PlayBgm, so new clips belong at
// the end; inserting one earlier shifts every cue after it.
void AssignClips(SoundManager* sm) {
  // 0 swing, 1 hit, 2 reward, then the other effect cues by index.
  sm->SoundEffectsClips = {Get("Swing"),   Get("Hit"),     Get("Reward01"), Get("Coin01"),
                           Get("Critical"), Get("Boss"),   Get("Victory"),  Get("Defeat"),
                           Get("Heal"),     Get("Popup01"), Get("Error01")};
  // Eleven slots let skill numbers 1 to 10 index the list directly; slot 0 stays null and plays
  // nothing.
  sm->SkillSoundEffectsClips.assign(11, nullptr);
  for (int s = 1; s <= 10; ++s) {
    char name[16];
    // Two digits with a leading zero: 1 gives "Skill_01" and 10 gives "Skill_10", nine bytes with
    // the terminator, well within the buffer.
    std::snprintf(name, sizeof name, "Skill_%02d", s);
    sm->SkillSoundEffectsClips[s] = Get(name);
  }
  // Kept outside the list because skill 2 already fills its slot; SkillSoundSfxPlay picks it for
  // soundindex 1.
  sm->SkillSoundEffect_02 = Get("Skill_02_2");
  sm->SoundBgmClips = {Get("BGM_Title"), Get("BGM_Map_0"), Get("BGM_DragonRoom"), Get("BGM_Mountain")};
  sm->moveSwingClip = Get("MoveSwing");
  sm->_Clips_RockImpact = {Get("RockImpact01"), Get("RockImpact02"), Get("RockImpact03")};
  sm->ButtonBase01 = Get("ButtonBase01");
  sm->ButtonBase02 = Get("ButtonBase02");
  sm->ButtonBase03 = Get("ButtonBase03");
  sm->Equip = Get("Equip");
  sm->Upgrade01 = Get("Upgrade01");
  sm->Upgrade02 = Get("Upgrade02");
  sm->Upgrade03 = Get("Upgrade03");
  sm->Etc_LevelUp = Get("Etc_LevelUp");
  sm->DragonPoint = Get("DragonPoint");
  sm->DragonOpen = Get("DragonOpen");
  sm->Reward01 = Get("Reward01");
  sm->SummonSound01 = Get("SummonSound01");
}

}  // namespace

SoundManager* BuildSoundManager() {
  engine::BuildScope scope;  // wire every field before Awake
  GameObject* root = GameObject::Create("SoundManager");
  auto* sm = root->AddComponent<SoundManager>();
  // The sources are children of the root, which Awake keeps across scene loads, so they persist
  // together with the manager.
  GameObject* bgm = GameObject::Create("Bgm", root);
  sm->audiosource_Bgm = bgm->AddComponent<engine::AudioSource>();
  sm->audiosource_Bgm->loop = true;
  sm->audiosource_Bgm->volume = kStartVolume;
  sm->_soundEffect_Swing = MakeSource(root, "Swing");
  for (int i = 0; i < kHitSources; ++i) sm->_soundEffect_Hit.push_back(MakeSource(root, "Hit_" + std::to_string(i)));
  for (int i = 0; i < kPoolSources; ++i) sm->_soundEffect.push_back(MakeSource(root, "Sfx_" + std::to_string(i)));
  AssignClips(sm);
  return sm;
}
