// Sound service of both scenes: one music source and cues on a small pool of effect sources.
//
// Lifecycle: the first SoundManager registers itself as `instance` in Awake and is kept across
// scene loads; a later copy does nothing. A cue takes the first idle pool source; when every
// source is busy the cue is dropped (no queue, no stealing). Cue 0 (swing) has its own source
// and the hit cue rotates over the hit sources at 0.8 x their base volume.
// Volumes are 0..1; the options store 0..10 steps, see OptionManager::fVolumeSet.
#pragma once
#include <vector>

#include "engine/Audio.h"
#include "engine/Object.h"

using AudioClip = engine::AudioClip;

// One effect source and its base volume (what every cue restores before playing).
class SoundEffect : public engine::Component {
 public:
  engine::AudioSource* _audioSource = nullptr;
  float fAwakeVolume = 1;

  void Awake() override;
  void VolumeOn();
  void VolmeSet(float volume);
  void SOUNDPLAY_EFFECT(const AudioClip* clip);
  void SOUNDPLAY_EFFECT(const AudioClip* clip, float volume, float volumemax);
  void SOUNDPLAY_EFFECT(const AudioClip* clip, float time);
  void PlaySound(const AudioClip* clip);
  bool bIdle() const;

 private:
  engine::Routine Cou_DelayPlay(const AudioClip* clip, float time);
};

class SoundManager : public engine::Component {
 public:
  static inline SoundManager* instance = nullptr;

  std::vector<const AudioClip*> SoundEffectsClips;       // 0 swing, 1 hit, 2 reward, ...
  std::vector<const AudioClip*> SkillSoundEffectsClips;  // by skill number 1..10 (0 unused)
  const AudioClip* SkillSoundEffect_02 = nullptr;
  std::vector<const AudioClip*> SoundBgmClips;  // 0 title, 1 stage, 2 dragon king's room, 3 mountain
  const AudioClip* moveSwingClip = nullptr;

  engine::AudioSource* audiosource_Bgm = nullptr;
  std::vector<SoundEffect*> _soundEffect;
  SoundEffect* _soundEffect_Swing = nullptr;
  std::vector<SoundEffect*> _soundEffect_Hit;
  std::vector<const AudioClip*> _Clips_RockImpact;

  const AudioClip* ButtonBase01 = nullptr;
  const AudioClip* ButtonBase02 = nullptr;
  const AudioClip* ButtonBase03 = nullptr;
  const AudioClip* Equip = nullptr;
  const AudioClip* Upgrade01 = nullptr;
  const AudioClip* Upgrade02 = nullptr;
  const AudioClip* Upgrade03 = nullptr;
  const AudioClip* Etc_LevelUp = nullptr;
  const AudioClip* DragonPoint = nullptr;
  const AudioClip* DragonOpen = nullptr;
  const AudioClip* Reward01 = nullptr;
  const AudioClip* SummonSound01 = nullptr;

  int iHitIndex = 0;

  void Awake() override;
  void OnDestroy() override;

  void PlayBgm(int index, float pitch);
  void StopBgm();
  void SoundSfxPlay(int index);
  void SoundHitPlay();
  void SoundSfxPlay(const AudioClip* clip);
  void SkillSoundSfxPlay(int skillindex, int soundindex, float delay);
  void SFX_VOLUME(float val);
  void BGM_VOLUME(float val);
  void SFX_ON();
  void SFX_OFF();
  void BGM_ON();
  void BGM_OFF();
  // Applies the stored option steps (OptionManager::bgm_volume, sfx_volume) to the sources.
  void ApplyStoredVolumes();

  // The first pool source not playing, or nullptr when all are busy.
  SoundEffect* IdleSource() const;
  bool bRegistered() const { return instance == this; }

 private:
  static const AudioClip* ClipAt(const std::vector<const AudioClip*>& list, int index);
};

// Plays one of the three button clicks; bound to buttons in the scene.
class PlaySoundButton : public engine::Component {
 public:
  int soundIndex = 1;
  void PlaySound(int soundIndex);
  void PlaySound() { PlaySound(soundIndex); }
};

namespace view {
// Plays one of the named cues when the sound service is up.
inline void Cue(const AudioClip* SoundManager::*clip) {
  if (SoundManager* s = SoundManager::instance) s->SoundSfxPlay(s->*clip);
}
}  // namespace view

// Builds the persistent sound object: its sources, the named cues and the effect-clip list
// (the clips are synthesised by the audio backend from their names). Returns the manager;
// a copy built while one is registered stays inert.
SoundManager* BuildSoundManager();
