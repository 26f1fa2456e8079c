// The recipe table and the synthesiser. Effects are sums of swept tones and filtered noise
// with an attack and an exponential decay; tracks are generated from a key, a tempo and a
// chord progression so every map has its own mood (bright at dawn, minor at night).
#include "engine/AudioRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/Audio.h"

namespace engine::AudioRecipes {
namespace {
constexpr float kTau = 6.2831853f;

ToneLayer T(Wave w, float f0, float f1, float start, float dur, float gain, float attack = 0.004f) {
  ToneLayer l;
  l.wave = w;
  l.f0 = f0;
  l.f1 = f1;
  l.start = start;
  l.dur = dur;
  l.gain = gain;
  l.attack = attack;
  return l;
}
// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880
// Hz.
float Note(float midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

AudioRecipe Fx(std::string name, std::vector<ToneLayer> layers) {
  AudioRecipe r;
  r.name = std::move(name);
  r.layers = std::move(layers);
  float end = 0;
  for (auto& l : r.layers) end = std::max(end, l.start + l.dur);
  // The clip runs to the end of its latest layer plus a 0.02 s tail: ButtonBase01, whose longest
  // layer ends at 0.06 s, gets 0.08 s.
  r.length = end + 0.02f;
  return r;
}

// A rising arpeggio of MIDI notes, each `step` seconds apart.
std::vector<ToneLayer> Arp(std::initializer_list<float> notes, float step, float dur, Wave w, float gain) {
  std::vector<ToneLayer> v;
  float t = 0;
  for (float n : notes) {
    v.push_back(T(w, Note(n), Note(n), t, dur, gain));
    // A sine an octave higher at 30% of the gain brightens the note, and ends sooner than the note
    // itself.
    v.push_back(T(Wave::Sine, Note(n + 12), Note(n + 12), t, dur * 0.8f, gain * 0.3f));
    t += step;
  }
  return v;
}

AudioRecipe Track(std::string name, MusicRecipe m) {
  AudioRecipe r;
  r.name = std::move(name);
  r.music = true;
  r.track = m;
  // Bars have four beats, as RenderTrack assumes too: 8 bars at 100 bpm make 8 * 4 * 60 / 100 =
  // 19.2 s.
  r.length = m.bars * 4 * 60.0f / m.bpm;
  return r;
}

// Layer arguments run wave, start and end frequency, start time, duration, gain and attack. Both
// frequencies must be above zero, because AddLayer sweeps by their ratio.
std::vector<AudioRecipe> Build() {
  using W = Wave;
  std::vector<AudioRecipe> v;
  // Buttons and screens.
  v.push_back(Fx("ButtonBase01", {T(W::Sine, 1250, 820, 0, 0.06f, 0.5f), T(W::Noise, 6000, 3000, 0, 0.015f, 0.12f)}));
  v.push_back(Fx("ButtonBase02", {T(W::Sine, 900, 620, 0, 0.07f, 0.5f), T(W::Triangle, 1800, 1240, 0, 0.04f, 0.15f)}));
  v.push_back(Fx("ButtonBase03", {T(W::Sine, 660, 660, 0, 0.05f, 0.4f), T(W::Sine, 990, 990, 0.05f, 0.07f, 0.4f)}));
  v.push_back(Fx("Popup01", {T(W::Sine, 520, 780, 0, 0.12f, 0.35f, 0.01f)}));
  v.push_back(Fx("Error01", {T(W::Square, 220, 200, 0, 0.09f, 0.18f), T(W::Square, 180, 160, 0.1f, 0.12f, 0.18f)}));
  v.push_back(Fx("Equip", {T(W::Sine, 1500, 1480, 0, 0.25f, 0.35f), T(W::Sine, 2250, 2230, 0.01f, 0.2f, 0.2f), T(W::Noise, 8000, 4000, 0, 0.03f, 0.2f)}));
  v.push_back(Fx("Upgrade01", Arp({72, 76, 79}, 0.07f, 0.14f, W::Triangle, 0.35f)));
  v.push_back(Fx("Upgrade02", Arp({74, 78, 81, 86}, 0.06f, 0.13f, W::Triangle, 0.33f)));
  v.push_back(Fx("Upgrade03", Arp({76, 79, 83, 88}, 0.05f, 0.16f, W::Square, 0.2f)));
  v.push_back(Fx("Reward01", Arp({79, 84, 88, 91, 96}, 0.06f, 0.25f, W::Triangle, 0.3f)));
  v.push_back(Fx("Etc_LevelUp", Arp({67, 72, 76, 79, 84, 88}, 0.08f, 0.35f, W::Square, 0.18f)));
  v.push_back(Fx("SummonSound01", {T(W::Saw, 200, 1600, 0, 0.7f, 0.12f, 0.3f), T(W::Sine, Note(84), Note(84), 0.7f, 0.4f, 0.3f),
                                   T(W::Sine, Note(91), Note(91), 0.78f, 0.4f, 0.25f), T(W::Noise, 2000, 9000, 0, 0.7f, 0.08f, 0.5f)}));
  v.push_back(Fx("DragonPoint", {T(W::Sine, Note(88), Note(88), 0, 0.3f, 0.3f), T(W::Sine, Note(95), Note(95), 0.06f, 0.3f, 0.2f)}));
  v.push_back(Fx("DragonOpen", {T(W::Saw, 70, 55, 0, 0.8f, 0.2f, 0.05f), T(W::Noise, 600, 200, 0, 0.6f, 0.2f, 0.05f),
                                T(W::Sine, Note(76), Note(88), 0.4f, 0.5f, 0.25f)}));
  v.push_back(Fx("Coin01", {T(W::Square, Note(83), Note(83), 0, 0.06f, 0.15f), T(W::Square, Note(88), Note(88), 0.06f, 0.2f, 0.15f)}));
  // Battle.
  v.push_back(Fx("Swing", {T(W::Noise, 1200, 5000, 0, 0.16f, 0.45f, 0.06f), T(W::Sine, 320, 140, 0, 0.12f, 0.15f, 0.03f)}));
  v.push_back(Fx("MoveSwing", {T(W::Noise, 900, 4000, 0, 0.22f, 0.4f, 0.08f)}));
  v.push_back(Fx("Hit", {T(W::Noise, 4000, 600, 0, 0.1f, 0.5f), T(W::Sine, 190, 55, 0, 0.12f, 0.6f)}));
  v.push_back(Fx("Critical", {T(W::Noise, 6000, 900, 0, 0.14f, 0.55f), T(W::Sine, 240, 50, 0, 0.16f, 0.6f), T(W::Square, 1400, 700, 0, 0.05f, 0.12f)}));
  v.push_back(Fx("Boss", {T(W::Saw, 82, 78, 0, 0.9f, 0.22f, 0.08f), T(W::Saw, 123, 116, 0, 0.9f, 0.12f, 0.08f), T(W::Noise, 400, 150, 0, 0.5f, 0.2f, 0.02f)}));
  v.push_back(Fx("Victory", Arp({72, 76, 79, 84}, 0.12f, 0.4f, W::Square, 0.18f)));
  v.push_back(Fx("Defeat", Arp({67, 63, 60, 55}, 0.16f, 0.35f, W::Triangle, 0.3f)));
  v.push_back(Fx("Heal", {T(W::Sine, 600, 1200, 0, 0.4f, 0.3f, 0.1f), T(W::Sine, 900, 1800, 0.05f, 0.35f, 0.15f, 0.1f)}));
  // Higher numbers sound duller and deeper: the noise cutoff starts at 750, 600 and 450 Hz, the
  // tone at 80, 70 and 60 Hz.
  for (int i = 1; i <= 3; ++i)
    v.push_back(Fx("RockImpact0" + std::to_string(i), {T(W::Noise, 900.f - i * 150, 120, 0, 0.3f, 0.6f), T(W::Sine, 90.f - i * 10, 40, 0, 0.25f, 0.6f)}));
  // Skills, one cue each (skill 2 has a second one).
  const float base[10] = {380, 260, 180, 520, 880, 1200, 640, 300, 150, 440};
  for (int s = 1; s <= 10; ++s) {
    // All three layers derive from this one frequency. Skill 1 has 380, so its noise sweeps 1520
    // to 3800 Hz and its sine falls from 190 to 95 Hz.
    float f = base[s - 1];
    char nm[16];
    std::snprintf(nm, sizeof nm, "Skill_%02d", s);
    v.push_back(Fx(nm, {T(W::Noise, f * 4, f * 10, 0, 0.25f, 0.35f, 0.05f), T(s % 2 ? W::Saw : W::Square, f, f * 0.5f, 0, 0.3f, 0.14f),
                        T(W::Sine, f * 0.5f, f * 0.25f, 0.05f, 0.35f, 0.35f)}));
  }
  v.push_back(Fx("Skill_02_2", {T(W::Noise, 3000, 800, 0, 0.35f, 0.4f, 0.02f), T(W::Sine, 140, 45, 0, 0.4f, 0.55f)}));
  // Music: title, one per map from dawn to night, and the two special rooms.
  v.push_back(Track("BGM_Title", {60, false, 92, 8, {0, 4, 5, 3}, 0.3f, 0.3f}));
  v.push_back(Track("BGM_Map_0", {62, false, 104, 8, {0, 3, 4, 0}, 0.4f, 0.5f}));
  v.push_back(Track("BGM_Map_1", {67, false, 112, 8, {0, 5, 3, 4}, 0.6f, 0.6f}));
  v.push_back(Track("BGM_Map_2", {65, false, 100, 8, {0, 3, 5, 4}, 0.5f, 0.5f}));
  v.push_back(Track("BGM_Map_3", {57, true, 96, 8, {0, 5, 2, 6}, 0.45f, 0.55f}));
  v.push_back(Track("BGM_Map_4", {52, true, 88, 8, {0, 3, 5, 4}, 0.3f, 0.45f}));
  v.push_back(Track("BGM_DragonRoom", {50, true, 120, 8, {0, 5, 6, 4}, 0.8f, 0.8f}));
  v.push_back(Track("BGM_Mountain", {55, true, 108, 8, {0, 6, 5, 4}, 0.7f, 0.7f}));
  return v;
}

float Osc(Wave w, float phase, uint32_t& noise) {
  // Phase counts cycles, not radians; only the fraction matters, so it may grow without limit.
  float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(p * kTau);
    case Wave::Square: return p < 0.5f ? 0.7f : -0.7f;
    case Wave::Triangle: return 4 * std::fabs(p - 0.5f) - 1;
    case Wave::Saw: return (2 * p - 1) * 0.8f;
    case Wave::Noise:
      noise = noise * 1664525u + 1013904223u;
      // The upper 24 bits divided by 2^23 give 0 to just under 2, and subtracting 1 centres the
      // noise on zero. The caller holds the state, so equal seeds repeat the same noise.
      return ((noise >> 8) / 8388608.0f) - 1;
  }
  return 0;
}

// Adds to what is already in the buffer, so layers mix by sum and may exceed 1 until Synthesize
// scales them. Samples past the buffer's end are dropped.
void AddLayer(std::vector<float>& out, const ToneLayer& l, int rate, uint32_t seed) {
  int s0 = static_cast<int>(l.start * rate), n = static_cast<int>(l.dur * rate);
  double phase = 0;
  float lp = 0;
  uint32_t noise = seed;
  for (int i = 0; i < n && s0 + i < static_cast<int>(out.size()); ++i) {
    float t = static_cast<float>(i) / rate, u = l.dur > 0 ? t / l.dur : 1;
    // Equal times cover equal musical intervals: a sweep from 200 to 1600 Hz passes about 566 Hz
    // halfway, not 900.
    float f = l.f0 * std::pow(l.f1 / l.f0, u);  // exponential sweep
    if (l.vibrato > 0) f *= std::pow(2.0f, l.vibrato / 12 * std::sin(kTau * 6 * t));
    // Three factors multiply: a linear attack, a decay to about 1% at the end, and a ramp over the
    // last 5% that reaches zero so the layer doesn't stop with a click. A zero attack skips the
    // division.
    float env = (t < l.attack ? t / l.attack : 1) * std::exp(-4.5f * u) * std::min(1.f, (1 - u) * 20);
    float x;
    if (l.wave == Wave::Noise) {  // one-pole low-pass with the swept cutoff
      // Turns the cutoff into a smoothing step between 0 and 1: 6000 Hz at a rate of 48000 gives
      // about 0.54, and a lower cutoff follows the noise more slowly.
      float a = 1 - std::exp(-kTau * f / rate);
      lp += a * (Osc(Wave::Noise, 0, noise) - lp);
      x = lp;
    } else {
      // Phase is summed sample by sample because the frequency moves; computing it as frequency
      // times time would bend the pitch of a sweep.
      phase += f / rate;
      x = Osc(l.wave, static_cast<float>(phase), noise);
    }
    out[s0 + i] += x * env * l.gain;
  }
}

void RenderTrack(std::vector<float>& out, const MusicRecipe& m, int rate) {
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11}, minor[7] = {0, 2, 3, 5, 7, 8, 10};
  const int* sc = m.minor ? minor : major;
  // Degrees past 6 continue in the next octave: degree 10 in major is scale step 3, so 5 + 12 = 17
  // semitones above the root.
  auto degree = [&](int d) { return m.root + sc[((d % 7) + 7) % 7] + 12 * (d / 7); };
  float beat = 60.0f / m.bpm;
  // The bounds are strict: brightness 0.6 still gives a triangle, 0.8 a square.
  Wave lead = m.brightness > 0.6f ? Wave::Square : m.brightness > 0.35f ? Wave::Triangle : Wave::Sine;
  uint32_t seed = 7;
  for (int bar = 0; bar < m.bars; ++bar) {
    // Four chords repeat, so an 8-bar track plays its progression twice.
    int d = m.progression[bar % 4];
    float t0 = bar * 4 * beat;
    // Every second scale degree from d forms a triad, which comes out major or minor according to
    // the scale.
    int chord[3] = {degree(d), degree(d + 2), degree(d + 4)};
    for (int k = 0; k < 3; ++k)  // soft pad
      AddLayer(out, T(Wave::Sine, Note(chord[k]), Note(chord[k]), t0, 4 * beat, 0.05f, 0.3f), rate, seed);
    for (int b = 0; b < 4; ++b)  // bass on each beat
      AddLayer(out, T(Wave::Triangle, Note(chord[0] - 12), Note(chord[0] - 12), t0 + b * beat, beat * 0.9f, 0.22f), rate, seed);
    for (int e = 0; e < 8; ++e) {  // arpeggio in eighths
      // Bar 0 picks chord notes 0, 2, 1, 0, 2, 1, 0, 2, with the last four an octave up; adding
      // the bar number starts each bar on a different note than the one before.
      int n = chord[(e * 2 + bar) % 3] + (e >= 4 ? 12 : 0);
      AddLayer(out, T(lead, Note(n), Note(n), t0 + e * beat / 2, beat * 0.45f, lead == Wave::Square ? 0.05f : 0.1f), rate, seed);
    }
    if (m.drums > 0)
      for (int b = 0; b < 4; ++b) {
        if (b % 2 == 0) AddLayer(out, T(Wave::Sine, 120, 45, t0 + b * beat, 0.15f, 0.35f * m.drums), rate, seed);
        // Falls half a beat after each beat. Advancing the seed gives every hit its own noise; the
        // pitched layers ignore it.
        AddLayer(out, T(Wave::Noise, 9000, 7000, t0 + (b + 0.5f) * beat, 0.04f, 0.12f * m.drums), rate, seed += 17);
      }
  }
}

}  // namespace

// Built on the first call and constant afterwards, so pointers from Find hold for the rest of the
// run.
const std::vector<AudioRecipe>& All() {
  static const std::vector<AudioRecipe> all = Build();
  return all;
}

const AudioRecipe* Find(std::string_view name) {
  for (auto& r : All())
    if (r.name == name) return &r;
  return nullptr;
}

void RegisterAll() {
  // Without this a clip keeps the registry's 0.5 s default, and the null backend would end its
  // voices at the wrong time.
  for (auto& r : All()) AudioClips::Register(r.name, r.length);
}

std::vector<float> Synthesize(const AudioRecipe& r, int rate) {
  // At least one sample, all silent, since layers are added onto it.
  std::vector<float> out(static_cast<size_t>(std::max(1.f, r.length * rate)), 0.f);
  if (r.music) {
    RenderTrack(out, r.track, rate);
  } else {
    uint32_t seed = 1;
    // Each layer gets a different seed (102, 203 and so on), so two noise layers don't repeat each
    // other, while a recipe renders the same on each call.
    for (auto& l : r.layers) AddLayer(out, l, rate, seed += 101);
  }
  float peak = 0;
  for (float x : out) peak = std::max(peak, std::fabs(x));
  // Only loud mixes are scaled: a peak of 1.9 halves every sample, keeping the balance of layers,
  // and quieter clips keep their level.
  if (peak > 0.95f)
    for (float& x : out) x *= 0.95f / peak;
  return out;
}

std::vector<float> Synthesize(std::string_view name, int rate) {
  if (auto* r = Find(name)) return Synthesize(*r, rate);
  // The stand-alone tick lasts 0.07 s and is not added to the table.
  AudioRecipe tick = Fx(std::string(name), {T(Wave::Sine, 880, 660, 0, 0.05f, 0.25f)});
  return Synthesize(tick, rate);
}

}  // namespace engine::AudioRecipes
