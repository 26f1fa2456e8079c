/*
 * Turns clip names into sound through SDL_mixer. Play gets or builds a 16-bit chunk for the clip
 * and pitch, starts it on a free channel and returns a fresh voice id; Stop, IsPlaying and
 * SetVolume find the channel again by that id. InstallMixerBackend must open the device first,
 * since the backend needs its real rate and channel count. The destructor halts playback before
 * freeing the chunks, then closes the device.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/AudioRecipes.h"
#include "platform/Log.h"

namespace engine::sdl {

MixerAudioBackend::MixerAudioBackend(int rate, int channels) : rate_(rate), channels_(channels) {
  channelVoice_.assign(Mix_AllocateChannels(32), -1);
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [k, s] : chunks_) Mix_FreeChunk(s.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Pitch is quantised to 1/50 steps so a handful of variants covers the game's pitches.
Mix_Chunk* MixerAudioBackend::ChunkFor(const std::string& name, float pitch) {
  // Pitch 1.2 becomes step 60, so ratio 1.2, and 44100 source samples shrink to 36750. The clamp
  // to 5..200 limits playback to a tenth up to four times the original speed.
  int step = std::clamp(static_cast<int>(std::lround(pitch * 50)), 5, 200);
  auto key = std::make_pair(name, step);
  auto it = chunks_.find(key);
  if (it != chunks_.end()) return it->second.chunk;
  auto mit = mono_.find(name);
  if (mit == mono_.end()) mit = mono_.emplace(name, AudioRecipes::Synthesize(name, rate_)).first;
  const std::vector<float>& src = mit->second;
  double ratio = step / 50.0;
  size_t n = static_cast<size_t>(src.size() / ratio);
  Sample s;
  s.pcm.resize(std::max<size_t>(n, 1) * channels_);
  for (size_t i = 0; i < n; ++i) {
    double p = i * ratio;
    size_t a = static_cast<size_t>(p);
    float f = static_cast<float>(p - a);
    float x = src[std::min(a, src.size() - 1)] * (1 - f) + src[std::min(a + 1, src.size() - 1)] * f;
    int16_t v = static_cast<int16_t>(std::clamp(x, -1.f, 1.f) * 30000);
    for (int c = 0; c < channels_; ++c) s.pcm[i * channels_ + c] = v;
  }
  // The chunk points into s.pcm without copying it. Moving the Sample into the map keeps the
  // vector's buffer, so the pointer stays valid, but the pcm must not be resized while the chunk
  // lives.
  s.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s.pcm.data()), static_cast<Uint32>(s.pcm.size() * sizeof(int16_t)));
  return chunks_.emplace(key, std::move(s)).first->second.chunk;
}

int MixerAudioBackend::ChannelOf(int voice) const {
  for (size_t c = 0; c < channelVoice_.size(); ++c)
    if (channelVoice_[c] == voice) return static_cast<int>(c);
  return -1;
}

int MixerAudioBackend::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
  Mix_Chunk* ch = ChunkFor(clip.name, pitch > 0.01f ? pitch : 1);
  if (!ch) return -1;
  int c = Mix_PlayChannel(-1, ch, loop ? -1 : 0);
  if (c < 0) {  // every channel busy: grow the pool once
    channelVoice_.resize(Mix_AllocateChannels(static_cast<int>(channelVoice_.size()) * 2), -1);
    c = Mix_PlayChannel(-1, ch, loop ? -1 : 0);
    if (c < 0) return -1;
  }
  Mix_Volume(c, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
  int id = nextVoice_++;
  // Overwriting the previous id makes a finished voice's handle match nothing, so stopping it late
  // cannot halt the sound that took over its channel.
  channelVoice_[c] = id;
  return id;
}

void MixerAudioBackend::Stop(int voice) {
  int c = ChannelOf(voice);
  if (c >= 0) {
    Mix_HaltChannel(c);
    channelVoice_[c] = -1;
  }
}

bool MixerAudioBackend::IsPlaying(int voice) {
  int c = ChannelOf(voice);
  return c >= 0 && Mix_Playing(c);
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
  int c = ChannelOf(voice);
  if (c >= 0) Mix_Volume(c, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

bool InstallMixerBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    platform::LogWarn(std::string("audio: no audio device, sound is off: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    platform::LogWarn(std::string("audio: no audio device, sound is off: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 44100, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  // The device may open with another rate or channel count than requested; synthesis and
  // interleaving use the values reported here.
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS) {
    platform::LogWarn("audio: the device refused 16-bit samples, sound is off");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  AudioRecipes::RegisterAll();
  Audio::SetBackend(std::make_unique<MixerAudioBackend>(rate, channels));
  return true;
}

}  // namespace engine::sdl
