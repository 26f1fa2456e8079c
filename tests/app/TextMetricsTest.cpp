// Text metrics with the game font and no window: sizes and line breaking.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/TextMetrics.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"

namespace metrics = engine::TextMetrics;

TEST(TextMetrics, MeasuresKoreanAndLatinWithTheFont) {
  if (!metrics::HasFont()) GTEST_SKIP() << "NanumGothic not installed";
  float ko = metrics::Measure("하루단 키우기", 26).x, la = metrics::Measure("Harudan", 26).x;
  EXPECT_GT(ko, 26 * 4);
  EXPECT_LT(ko, 26 * 8);
  EXPECT_GT(la, 26 * 2);
  EXPECT_GE(metrics::Measure("하루단", 26, true).x, metrics::Measure("하루단", 26).x);
  EXPECT_GT(metrics::Measure("가", 40).x, metrics::Measure("가", 20).x);
  EXPECT_GE(metrics::LineHeight(26), 26);
  EXPECT_EQ(metrics::Measure("", 26).x, 0);
}

// Every line fits, breaks fall on spaces unless a word is longer than the line, and the
// lines joined with the dropped break characters give back the text.
TEST(TextMetrics, WrapFitsAndKeepsTheText) {
  struct Case { const char* text; float width; size_t minLines; };
  const Case cases[] = {
      {"용사는 매일 조금씩 강해집니다. Tap the hero to grow stronger every day!", 200, 3},
      {"short", 500, 1},
      {"첫 줄\n둘째 줄\n\n넷째", 500, 4},
      {"가나다라마바사아자차카타파하가나다라마바사", 120, 3},
      {"Supercalifragilisticexpialidocious", 100, 3},
  };
  for (auto& c : cases) {
    auto lines = metrics::Wrap(c.text, 22, false, c.width);
    EXPECT_GE(lines.size(), c.minLines) << c.text;
    std::string plain = c.text;
    size_t pos = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      EXPECT_LE(metrics::Measure(l, 22).x, c.width + 0.5f) << "'" << l << "' in " << c.text;
      // Between lines sits one dropped newline or space, or nothing where a word was cut.
      if (i > 0 && pos < plain.size() && (plain[pos] == '\n' || (plain[pos] == ' ' && plain.compare(pos, l.size(), l) != 0))) ++pos;
      ASSERT_EQ(plain.compare(pos, l.size(), l), 0) << "text lost before '" << l << "' in " << c.text;
      pos += l.size();
    }
    EXPECT_EQ(pos, plain.size()) << c.text;
  }
}

// A font setting naming a file that is not a font (or no file) is logged once and the system
// NanumGothic is used, so the game still shows text.
TEST(TextMetrics, BrokenFontSettingFallsBackWithOneLogLine) {
  if (!metrics::Init()) GTEST_SKIP() << "NanumGothic not installed";
  const std::string system = metrics::FontPath(false);
  const float width = metrics::Measure("하루단", 26).x;
  testutil::TempDir dir;
  const std::string junk = dir.File("junk.ttf");
  {
    std::ofstream f(junk, std::ios::binary);
    f << "this is not a font file, only text with a font's name";
  }
  for (const std::string& bad : {junk, dir.File("missing.ttf")}) {
    platform::Settings::Get().fontPath = bad;
    platform::SetLogCapture(true);
    ASSERT_TRUE(metrics::Init()) << bad;
    metrics::Measure("하루단", 26);
    metrics::Measure("하루단", 40, true);
    const std::string log = platform::CapturedLog();
    platform::SetLogCapture(false);
    EXPECT_EQ(metrics::FontPath(false), system) << bad;
    EXPECT_EQ(metrics::Measure("하루단", 26).x, width) << bad;
    size_t first = log.find(bad);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(bad, first + 1), std::string::npos) << "logged more than once: " << log;
  }
  platform::Settings::Reset();
  metrics::Init();
}
