// Sound service: cue routing over the effect pool, the hit rotation and the volume model.
#include "ui/SoundManager.h"

#include "engine/Scene.h"
#include "engine/Time.h"
#include "ui/OptionManager.h"

// ---- SoundEffect ----

void SoundEffect::Awake() {
  if (!_audioSource) _audioSource = gameObject->GetComponent<engine::AudioSource>();
  // The volume the source was set up with becomes the base that later cues scale or restore.
  if (_audioSource) fAwakeVolume = _audioSource->volume;
}

void SoundEffect::VolumeOn() {
  if (_audioSource) _audioSource->SetVolume(fAwakeVolume);
}

void SoundEffect::VolmeSet(float volume) {
  // The base changes along with the source; otherwise the next cue would put the old volume back.
  fAwakeVolume = volume;
  if (_audioSource) _audioSource->SetVolume(volume);
}

// An effect without a source counts as busy, so the pool search never hands it out.
bool SoundEffect::bIdle() const { return _audioSource && !_audioSource->isPlaying(); }

void SoundEffect::SOUNDPLAY_EFFECT(const AudioClip* clip) {
  if (!clip || !_audioSource) return;
  // A scaled cue may have left the source at another volume, so the base is restored first.
  if (_audioSource->volume != fAwakeVolume) _audioSource->SetVolume(fAwakeVolume);
  PlaySound(clip);
}

void SoundEffect::SOUNDPLAY_EFFECT(const AudioClip* clip, float /*volume*/, float volumemax) {
  if (!clip || !_audioSource) return;
  // Only volumemax scales the base; the middle argument is ignored. A base of 0.5 with 0.8 plays
  // at 0.4, and the base itself stays 0.5.
  float v = fAwakeVolume * volumemax;
  if (_audioSource->volume != v) _audioSource->SetVolume(v);
  PlaySound(clip);
}

// The float of this two-argument overload is a delay in seconds, not a volume.
void SoundEffect::SOUNDPLAY_EFFECT(const AudioClip* clip, float time) {
  if (!clip || !_audioSource) return;
  VolumeOn();
  StartCoroutine(Cou_DelayPlay(clip, time));
}

engine::Routine SoundEffect::Cou_DelayPlay(const AudioClip* clip, float time) {
  VolumeOn();
  // Remembered so the code after the wait can tell whether it resumed within the same frame.
  const int64_t frame = engine::Time::frameCount;
  co_await engine::WaitForSeconds(time);
  // A wait of 0 asked for during a frame's updates would be due later in that same frame;
  // a delayed cue always starts on a later frame.
  if (engine::Time::frameCount == frame) co_await engine::NextFrame{};
  PlaySound(clip);
}

void SoundEffect::PlaySound(const AudioClip* clip) {
  _audioSource->clip = clip;
  _audioSource->PlayOneShot(clip);
}

// ---- SoundManager ----

void SoundManager::Awake() {
  if (instance) return;  // a later copy stays inert
  instance = this;
  engine::DontDestroyOnLoad(gameObject);
}

void SoundManager::OnDestroy() {
  // Only the registered manager clears the pointer, so destroying an inert copy leaves the service
  // reachable.
  if (instance == this) instance = nullptr;
}

const AudioClip* SoundManager::ClipAt(const std::vector<const AudioClip*>& list, int index) {
  // An index outside the list becomes nullptr, which the callers treat as nothing to play.
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[index];
}

SoundEffect* SoundManager::IdleSource() const {
  for (auto* s : _soundEffect)
    if (s && s->bIdle()) return s;
  return nullptr;
}

void SoundManager::PlayBgm(int index, float pitch) {
  if (!audiosource_Bgm) return;
  const AudioClip* clip = ClipAt(SoundBgmClips, index);
  // A new track must be heard at once after a map switch, so a playing source restarts.
  bool changed = audiosource_Bgm->clip != clip;
  audiosource_Bgm->clip = clip;
  audiosource_Bgm->pitch = pitch;
  audiosource_Bgm->loop = true;
  // Asking for the track already playing leaves it running and only updates the pitch. An unknown
  // index gives a null clip: the old track stops and nothing replaces it.
  if (changed && audiosource_Bgm->isPlaying()) audiosource_Bgm->Stop();
  if (!audiosource_Bgm->isPlaying() && clip) audiosource_Bgm->Play();
}

void SoundManager::StopBgm() {
  if (audiosource_Bgm && audiosource_Bgm->isPlaying()) audiosource_Bgm->Stop();
}

void SoundManager::SoundSfxPlay(int index) {
  // Cues 0 and 1 are handled before the pool search, so swings and hits still sound when every
  // pool source is busy.
  if (index == 0) {
    if (_soundEffect_Swing) _soundEffect_Swing->SOUNDPLAY_EFFECT(ClipAt(SoundEffectsClips, 0));
    return;
  }
  if (index == 1) {
    SoundHitPlay();
    return;
  }
  const AudioClip* clip = ClipAt(SoundEffectsClips, index);
  if (!clip) return;
  if (auto* s = IdleSource()) s->SOUNDPLAY_EFFECT(clip);
}

void SoundManager::SoundHitPlay() {
  if (_soundEffect_Hit.empty()) return;
  // The index is a public field and the list can change size, so it is brought back into range
  // before use.
  if (iHitIndex < 0 || iHitIndex >= static_cast<int>(_soundEffect_Hit.size())) iHitIndex = 0;
  if (auto* s = _soundEffect_Hit[iHitIndex]) s->SOUNDPLAY_EFFECT(ClipAt(SoundEffectsClips, 1), 1.0f, 0.8f);
  // Moves on even when the slot is null. With three sources the order is 0, 1, 2, 0, so a new hit
  // can overlap the tails of the two before it.
  if (++iHitIndex >= static_cast<int>(_soundEffect_Hit.size())) iHitIndex = 0;
}

void SoundManager::SoundSfxPlay(const AudioClip* clip) {
  if (!clip) return;
  if (auto* s = IdleSource()) s->SOUNDPLAY_EFFECT(clip);
}

void SoundManager::SkillSoundSfxPlay(int skillindex, int soundindex, float delay) {
  // Skill 2 is the only one with a second sound; for other skills soundindex has no effect, so (3,
  // 1) plays the clip at slot 3.
  const AudioClip* clip = (skillindex == 2 && soundindex == 1) ? SkillSoundEffect_02
                                                                : ClipAt(SkillSoundEffectsClips, skillindex);
  if (!clip) return;
  // Picks the delayed overload even for a delay of 0, so a skill cue starts on a later frame at
  // the earliest.
  if (auto* s = IdleSource()) s->SOUNDPLAY_EFFECT(clip, delay);
}

void SoundManager::SFX_VOLUME(float val) {
  // Pool, swing and hit sources are held separately, so a volume change has to visit all three
  // groups.
  for (auto* s : _soundEffect)
    if (s) s->VolmeSet(val);
  if (_soundEffect_Swing) _soundEffect_Swing->VolmeSet(val);
  for (auto* s : _soundEffect_Hit)
    if (s) s->VolmeSet(val);
}

void SoundManager::BGM_VOLUME(float val) {
  if (audiosource_Bgm) audiosource_Bgm->SetVolume(val);
}

// Returns each source to its own base volume, which SFX_OFF leaves untouched.
void SoundManager::SFX_ON() {
  for (auto* s : _soundEffect)
    if (s) s->VolumeOn();
  if (_soundEffect_Swing) _soundEffect_Swing->VolumeOn();
  for (auto* s : _soundEffect_Hit)
    if (s) s->VolumeOn();
}

void SoundManager::SFX_OFF() {
  auto mute = [](SoundEffect* s) {
    // Silences the source directly instead of through VolmeSet, which would overwrite the base
    // volume with 0.
    if (s && s->_audioSource) s->_audioSource->SetVolume(0);
  };
  for (auto* s : _soundEffect) mute(s);
  mute(_soundEffect_Swing);
  for (auto* s : _soundEffect_Hit) mute(s);
}

void SoundManager::BGM_ON() { BGM_VOLUME(1); }
void SoundManager::BGM_OFF() { BGM_VOLUME(0); }

void SoundManager::ApplyStoredVolumes() {
  // The options hold steps, so each is converted to a 0..1 volume before it reaches the sources.
  BGM_VOLUME(OptionManager::fVolumeSet(OptionManager::bgm_volume));
  SFX_VOLUME(OptionManager::fVolumeSet(OptionManager::sfx_volume));
}

// ---- PlaySoundButton ----

void PlaySoundButton::PlaySound(int index) {
  auto* sm = SoundManager::instance;
  // Without a registered manager a button click is simply silent.
  if (!sm) return;
  switch (index) {
    case 1: sm->SoundSfxPlay(sm->ButtonBase01); break;
    case 2: sm->SoundSfxPlay(sm->ButtonBase02); break;
    case 3: sm->SoundSfxPlay(sm->ButtonBase03); break;
    default: break;
  }
}
