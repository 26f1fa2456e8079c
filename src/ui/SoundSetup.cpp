// The persistent sound object: music source, swing source, hit sources and the cue pool.
// Clips are named cue recipes the audio backend synthesises; headless they only have a length.
#include "engine/Audio.h"
#include "engine/Scene.h"
#include "ui/SoundManager.h"

using engine::AudioClips::Get;
using engine::GameObject;

namespace {

constexpr int kPoolSources = 8;
constexpr int kHitSources = 3;
constexpr float kStartVolume = 1.0f;

SoundEffect* MakeSource(GameObject* parent, const std::string& name) {
  GameObject* o = GameObject::Create(name, parent);
  auto* src = o->AddComponent<engine::AudioSource>();
  src->volume = kStartVolume;
  auto* fx = o->AddComponent<SoundEffect>();
  fx->_audioSource = src;
  return fx;
}

void AssignClips(SoundManager* sm) {
  // 0 swing, 1 hit, 2 reward, then the other effect cues by index.
  sm->SoundEffectsClips = {Get("sfx_swing"), Get("sfx_hit"),  Get("sfx_reward"), Get("sfx_coin"),
                           Get("sfx_drop"),  Get("sfx_boss"), Get("sfx_clear"),  Get("sfx_fail")};
  sm->SkillSoundEffectsClips.assign(11, nullptr);
  for (int s = 1; s <= 10; ++s) sm->SkillSoundEffectsClips[s] = Get("skill_" + std::to_string(s));
  sm->SkillSoundEffect_02 = Get("skill_2_b");
  sm->SoundBgmClips = {Get("bgm_title"), Get("bgm_stage"), Get("bgm_dragonkingsroom"), Get("bgm_mountain")};
  sm->moveSwingClip = Get("sfx_move_swing");
  sm->_Clips_RockImpact = {Get("sfx_rock_0"), Get("sfx_rock_1"), Get("sfx_rock_2")};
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
