// RichText's layout of 200 Korean characters with 3 quads and 2 links, against a plain
// TextMetrics measure of the same drawn text in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/TextMetrics.h"
#include "ui/RichText.h"

namespace {

// Counts characters, not bytes: each Hangul syllable takes three bytes in UTF-8 and the space one.
// Korean(10) runs through the seven entries once and then adds the first three again.
std::string Korean(int n) {
  const char* syllables[] = {"하", "루", "단", "키", "우", "기", " "};
  std::string s;
  for (int i = 0; i < n; ++i) s += syllables[i % 7];
  return s;
}

// The runs add up to 60 + 30 + 20 + 30 + 20 + 10 + 30 = 200 characters, tags not counted; an edit
// to one run has to be balanced in another to keep that size.
std::string Marked() {
  std::string s = Korean(60) + "<quad name=icons#gold size=26 width=1/>" + Korean(30) +
                  "<a href=shop>" + Korean(20) + "</a>" + Korean(30) + "<quad name=icons#ruby size=26 width=1/>" +
                  Korean(20) + "<a href=mail>" + Korean(10) + "</a>" + Korean(30) +
                  "<quad name=icons#medal size=50% width=1/>";
  return s;
}

struct Canvas {
  engine::HeadlessHost host;
  RichText* rich = nullptr;
  Canvas() {
    engine::TextMetrics::Init();
    engine::BuildScope scope;
    engine::GameObject* c = engine::CreateCanvas("Bench", 0);
    engine::GameObject* o = engine::CreateUIObject("Rich", c);
    o->rect->SetRect(0, 0, 600, 600);
    rich = o->AddComponent<RichText>();
  }
};

void BM_RichTextLayout(benchmark::State& state) {
  Canvas c;
  const std::string text = Marked();
  for (auto _ : state) {
    // The qualified name calls the base class's SetText directly, not the one RichText resolves to
    // on the next line.
    c.rich->engine::Text::SetText("");  // a changed text each round
    c.rich->SetText(text);
    benchmark::DoNotOptimize(c.rich->Glyphs().glyphs.data());
  }
}

void BM_PlainMeasureOfTheSameText(benchmark::State& state) {
  Canvas c;
  c.rich->SetText(Marked());
  // Taken once before the loop, so the timing covers the measure alone.
  std::string plain = c.rich->PlainText();
  for (auto _ : state) {
    engine::Vec2 size = engine::TextMetrics::Measure(plain, 26, false);
    benchmark::DoNotOptimize(size);
  }
}

}  // namespace

BENCHMARK(BM_RichTextLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMeasureOfTheSameText)->Unit(benchmark::kMicrosecond);
