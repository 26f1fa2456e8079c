// Audio: clips by name, sources with volume, pitch, loop and one-shots, over a backend.
// The null backend (headless, tests) records what played and keeps each voice "playing"
// for its clip length on the unscaled clock.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct AudioClip {
  std::string name;
  float length = 0.5f;  // seconds
};

// Clip registry: the game refers to clips by name; the desktop backend synthesises them
// from the recipe of the same name.
namespace AudioClips {
const AudioClip* Get(const std::string& name);  // registers unknown names with length 0.5 s
void Register(const std::string& name, float length);
}  // namespace AudioClips

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual int Play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;  // voice id
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
};

struct PlayRecord {
  std::string clip;
  float volume;
  float pitch;
  bool loop;
  double at;  // unscaled time
};

class NullAudioBackend : public AudioBackend {
 public:
  int Play(const AudioClip& clip, float volume, float pitch, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) override;
  void SetVolume(int voice, float volume) override;
  // The most recent plays (at most kPlayedKept; older ones drop off, so a long headless run
  // stays in flat memory) and the count of every play.
  static constexpr size_t kPlayedKept = 4096;
  std::vector<PlayRecord> played;
  size_t playedTotal = 0;

 private:
  struct Voice { int id; double end; bool loop; bool stopped; };
  // Live voices only; ended ones are dropped. A flat list, searched by id: a few dozen at
  // most, and a play reuses its storage instead of allocating a node.
  std::vector<Voice> voices_;
  Voice* FindVoice(int id);
  int nextVoice_ = 0;
};

namespace Audio {
AudioBackend& Backend();
void SetBackend(std::unique_ptr<AudioBackend> b);
NullAudioBackend* Null();  // the null backend when it is the active one
}  // namespace Audio

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  void Play();
  void Stop();
  void PlayOneShot(const AudioClip* c, float volumeScale = 1);
  bool isPlaying() const;  // the clip or any one-shot still sounding
  void SetVolume(float v);
  void OnDisable() override;

 private:
  int voice_ = -1;
  std::vector<int> oneShots_;
};

}  // namespace engine
