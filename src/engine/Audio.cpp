// Clip registry, sources and the null backend.
#include "engine/Audio.h"

#include <map>

#include "engine/Time.h"

namespace engine {

namespace AudioClips {
static std::map<std::string, std::unique_ptr<AudioClip>>& Table() {
  static std::map<std::string, std::unique_ptr<AudioClip>> t;
  return t;
}
// The table owns clips through unique_ptr, so a returned pointer stays good as the map grows.
// Register changes the length inside the same object, and pointers taken earlier see the new
// value.
const AudioClip* Get(const std::string& name) {
  auto& t = Table();
  auto it = t.find(name);
  if (it != t.end()) return it->second.get();
  auto c = std::make_unique<AudioClip>(AudioClip{name, 0.5f});
  auto* raw = c.get();
  t[name] = std::move(c);
  return raw;
}
void Register(const std::string& name, float length) {
  auto* c = const_cast<AudioClip*>(Get(name));
  c->length = length;
}
}  // namespace AudioClips

int NullAudioBackend::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
  if (played.capacity() < kPlayedKept) played.reserve(kPlayedKept);  // once: no regrowth in play
  // Drops the oldest 2048 records in one go, so the shift of the remainder happens once per 2048
  // plays and not on each one.
  if (played.size() >= kPlayedKept) played.erase(played.begin(), played.begin() + kPlayedKept / 2);
  played.push_back({clip.name, volume, pitch, loop, Time::realtimeSinceStartup});
  ++playedTotal;
  const double now = Time::realtimeSinceStartup;
  // Ended voices linger until 64 are stored; IsPlaying compares the end time itself, so leftovers
  // don't count as sounding. An unstopped loop is kept.
  if (voices_.size() >= 64)
    std::erase_if(voices_, [now](const Voice& x) { return x.stopped || (!x.loop && now >= x.end); });
  // The floor keeps the division below away from zero and negative pitch: a 0.5 s clip lasts 0.25
  // s at pitch 2 and 50 s at pitch 0.
  float p = pitch > 0.01f ? pitch : 0.01f;
  int id = nextVoice_;
  // Wraps to 0 before overflow, as AudioSource reads a negative id as no voice.
  nextVoice_ = nextVoice_ == 0x7fffffff ? 0 : nextVoice_ + 1;
  Voice v{id, now + clip.length / p, loop, false};
  // After a wrap the id may still be listed; overwriting that entry keeps ids unique for
  // FindVoice.
  if (Voice* old = FindVoice(id)) *old = v;
  else voices_.push_back(v);
  return id;
}
NullAudioBackend::Voice* NullAudioBackend::FindVoice(int id) {
  for (Voice& x : voices_)
    if (x.id == id) return &x;
  return nullptr;
}
void NullAudioBackend::Stop(int v) {
  if (Voice* x = FindVoice(v)) x->stopped = true;
}
bool NullAudioBackend::IsPlaying(int v) {
  const Voice* x = FindVoice(v);
  if (!x) return false;
  return !x->stopped && (x->loop || Time::realtimeSinceStartup < x->end);
}
void NullAudioBackend::SetVolume(int, float) {}

namespace Audio {
static std::unique_ptr<AudioBackend>& Slot() {
  static std::unique_ptr<AudioBackend> b = std::make_unique<NullAudioBackend>();
  return b;
}
AudioBackend& Backend() { return *Slot(); }
void SetBackend(std::unique_ptr<AudioBackend> b) { Slot() = b ? std::move(b) : std::make_unique<NullAudioBackend>(); }
NullAudioBackend* Null() { return dynamic_cast<NullAudioBackend*>(Slot().get()); }
}  // namespace Audio

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  voice_ = Audio::Backend().Play(*clip, mute ? 0 : volume, pitch, loop);
}

void AudioSource::Stop() {
  if (voice_ >= 0) Audio::Backend().Stop(voice_);
  voice_ = -1;
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
  if (!c) return;
  // Finished one-shots are forgotten here, which keeps the list from growing with each call.
  std::erase_if(oneShots_, [](int v) { return !Audio::Backend().IsPlaying(v); });
  oneShots_.push_back(Audio::Backend().Play(*c, mute ? 0 : volume * volumeScale, pitch, false));
}

bool AudioSource::isPlaying() const {
  if (voice_ >= 0 && Audio::Backend().IsPlaying(voice_)) return true;
  for (int v : oneShots_)
    if (Audio::Backend().IsPlaying(v)) return true;
  return false;
}

void AudioSource::SetVolume(float v) {
  volume = v;
  // Only the main voice follows the change; one-shots already started keep their volume.
  if (voice_ >= 0) Audio::Backend().SetVolume(voice_, mute ? 0 : v);
}

void AudioSource::OnDisable() {
  Stop();
  for (int v : oneShots_) Audio::Backend().Stop(v);
  oneShots_.clear();
}

}  // namespace engine
