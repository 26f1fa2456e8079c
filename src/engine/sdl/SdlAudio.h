// SDL2_mixer audio backend: clips synthesised from AudioRecipes on first use, one mixer
// channel per voice, volume per voice, pitch by resampling (cached per clip and pitch step).
#pragma once
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"

namespace engine::sdl {

class MixerAudioBackend : public AudioBackend {
 public:
  MixerAudioBackend(int rate, int channels);
  ~MixerAudioBackend() override;
  int Play(const AudioClip& clip, float volume, float pitch, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) override;
  void SetVolume(int voice, float volume) override;

 private:
  struct Sample {
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const std::string& name, float pitch);
  int ChannelOf(int voice) const;
  int rate_, channels_;
  std::map<std::string, std::vector<float>> mono_;
  std::map<std::pair<std::string, int>, Sample> chunks_;
  std::vector<int> channelVoice_;  // voice id playing on each mixer channel
  int nextVoice_ = 0;
};

// Opens the audio device and installs the mixer backend; false (null backend kept, one log
// line) when no device opens.
bool InstallMixerBackend();

}  // namespace engine::sdl
