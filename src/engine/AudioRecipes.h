// Sound recipes: every clip of the game is synthesised from a short named recipe, so no sound
// files are needed. Plain C++ (no SDL): headless runs register the same clip lengths, and the
// desktop mixer renders the samples from the same table.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One sounding layer of an effect: a tone (or noise) with a pitch sweep and an envelope.
struct ToneLayer {
  Wave wave = Wave::Sine;
  float f0 = 440, f1 = 440;  // start and end frequency (Hz); noise: low-pass cutoff sweep
  float start = 0;           // seconds into the clip
  float dur = 0.1f;          // seconds
  float attack = 0.005f;     // seconds
  float gain = 0.5f;
  float vibrato = 0;         // depth in semitones at 6 Hz
};

// A looping track: chords, bass, arpeggio and light drums in one key.
struct MusicRecipe {
  int root = 57;             // MIDI note of the key (57 = A3)
  bool minor = false;
  float bpm = 100;
  int bars = 8;
  int progression[4] = {0, 5, 3, 4};  // scale degrees (0-based) per bar, repeated
  float brightness = 0.5f;   // 0 soft sine arpeggio .. 1 square
  float drums = 0.5f;
};

struct AudioRecipe {
  std::string name;
  float length = 0.5f;       // seconds (for music: one loop)
  bool music = false;
  std::vector<ToneLayer> layers;
  MusicRecipe track;
};

namespace AudioRecipes {
const std::vector<AudioRecipe>& All();
const AudioRecipe* Find(std::string_view name);
// Registers every recipe's length with engine::AudioClips (headless runs need it too).
void RegisterAll();
// Mono samples in -1..1 at the given rate; an unknown name gives a short soft tick.
std::vector<float> Synthesize(std::string_view name, int sampleRate);
std::vector<float> Synthesize(const AudioRecipe& r, int sampleRate);
}  // namespace AudioRecipes

}  // namespace engine
