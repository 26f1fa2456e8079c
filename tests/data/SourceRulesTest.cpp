// Rules read from the game's own sources: a float power is the nearest float (Utility::Powf),
// never the C library's, and stored values are reached by key only through DataManager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders of the game itself; the engine and the platform below it are not the game.
const char* const kGameFolders[] = {"data", "ui", "battle", "growth", "economy", "online", "mainscreen", "scenes", "app", "tools"};

struct Source {
  std::string path;  // relative to src/
  std::string code;  // comments and literals blanked, line breaks kept
};

// Blanks comments, string and character literals (raw strings included) so that only code is
// searched; line breaks stay where they were.
std::string CodeOnly(const std::string& s) {
  std::string out = s;
  size_t i = 0;
  auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < out.size(); ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  while (i < s.size()) {
    if (s.compare(i, 2, "//") == 0) {
      size_t e = s.find('\n', i);
      if (e == std::string::npos) e = s.size();
      blank(i, e);
      i = e;
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t e = s.find("*/", i + 2);
      e = e == std::string::npos ? s.size() : e + 2;
      blank(i, e);
      i = e;
    } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1])))) {
      size_t open = s.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      size_t e = s.find(close, open);
      e = e == std::string::npos ? s.size() : e + close.size();
      blank(i, e);
      i = e;
    } else if (s[i] == '"' || (s[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
      const char q = s[i];
      size_t e = i + 1;
      while (e < s.size() && s[e] != q && s[e] != '\n') e += s[e] == '\\' ? 2 : 1;
      blank(i, e + 1);
      i = e + 1;
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<Source> GameSources() {
  std::vector<Source> out;
  const fs::path src = fs::path(HARUDAN_SOURCE_DIR) / "src";
  for (const char* folder : kGameFolders) {
    if (!fs::exists(src / folder)) continue;
    for (const auto& e : fs::recursive_directory_iterator(src / folder)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".def")) continue;
      std::ifstream f(e.path());
      std::stringstream ss;
      ss << f.rdbuf();
      out.push_back({fs::relative(e.path(), src).generic_string(), CodeOnly(ss.str())});
    }
  }
  return out;
}

int LineOf(const std::string& s, size_t pos) {
  return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text inside the parentheses that open at `open`.
std::string Arguments(const std::string& s, size_t open) {
  int depth = 0;
  for (size_t k = open; k < s.size(); ++k) {
    if (s[k] == '(') ++depth;
    if (s[k] == ')' && --depth == 0) return s.substr(open + 1, k - open - 1);
  }
  return s.substr(open + 1);
}

// Whether an argument list shows a double: a cast or declaration naming double, or a floating
// literal without the f suffix (1.0, 2e3).
bool ShowsDouble(const std::string& args) {
  if (args.find("double") != std::string::npos) return true;
  for (size_t k = 0; k < args.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(args[k])) || (k > 0 && (IdentChar(args[k - 1]) || args[k - 1] == '.'))) continue;
    size_t e = k;
    bool floating = false;
    while (e < args.size() && (IdentChar(args[e]) || args[e] == '.' || args[e] == '\'' ||
                               ((args[e] == '+' || args[e] == '-') && (args[e - 1] == 'e' || args[e - 1] == 'E')))) {
      if (args[e] == '.' || args[e] == 'e' || args[e] == 'E') floating = true;
      ++e;
    }
    const std::string lit = args.substr(k, e - k);
    const bool hex = lit.size() > 1 && (lit[1] == 'x' || lit[1] == 'X');
    if (floating && !hex && lit.back() != 'f' && lit.back() != 'F') return true;
    k = e;
  }
  return false;
}

// Every call of the C library's power in the game's code that works in float: powf (and
// std::powf), or pow / std::pow whose arguments show no double.
std::vector<std::string> FloatPowerCalls(const std::vector<Source>& sources) {
  std::vector<std::string> found;
  for (const Source& f : sources) {
    const std::string& s = f.code;
    for (size_t k = 0; k < s.size(); ++k) {
      if (!IdentChar(s[k]) || (k > 0 && IdentChar(s[k - 1]))) continue;
      size_t e = k;
      while (e < s.size() && IdentChar(s[e])) ++e;
      const std::string name = s.substr(k, e - k);
      const size_t start = k;
      k = e - 1;
      if (name != "pow" && name != "powf") continue;
      size_t open = e;
      while (open < s.size() && std::isspace(static_cast<unsigned char>(s[open]))) ++open;
      if (open >= s.size() || s[open] != '(') continue;
      // A member called pow is somebody else's.
      size_t before = start;
      while (before > 0 && std::isspace(static_cast<unsigned char>(s[before - 1]))) --before;
      if (before > 0 && (s[before - 1] == '.' || (before > 1 && s[before - 1] == '>' && s[before - 2] == '-'))) continue;
      if (name == "pow" && ShowsDouble(Arguments(s, open))) continue;
      found.push_back(f.path + ":" + std::to_string(LineOf(s, start)) + " " + name + "(" + Arguments(s, open) + ")");
    }
  }
  return found;
}

TEST(SourceRules, TheRuleSeesFloatPowersAndLetsDoublePowersBe) {
  struct Case {
    const char* code;
    bool flagged;
  };
  const Case cases[] = {
      {"float p = powf(x, 2.5f);", true},
      {"float p = std::powf(x, 2.5f);", true},
      {"float p = std::pow(static_cast<float>(n), 1.38f);", true},
      {"int r = F0Int(std::pow(base, e)) + 10;", true},
      {"float q = ::pow (a, b);", true},
      {"double x = std::pow(390.0 * (i + 1.0), static_cast<double>(2.58f));", false},
      {"double y = std::pow(static_cast<double>(x), static_cast<double>(y));", false},
      {"double z = std::pow(v, 2e3);", false},
      {"float w = Utility::Powf(x, 2.5f);", false},
      {"auto t = pow10(3); b.pow(2); p->pow(3);", false},
      {"// powf(x, y) in a comment\nconst char* s = \"powf(1, 2)\";", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatPowerCalls({{"case.cpp", CodeOnly(c.code)}}).size(), c.flagged ? 1u : 0u) << c.code;
}

TEST(SourceRules, FloatPowersInTheGameAreTheNearestFloat) {
  const std::vector<Source> sources = GameSources();
  ASSERT_GT(sources.size(), 100u) << "the sources were not found";
  std::string all;
  for (const std::string& call : FloatPowerCalls(sources)) all += "\n  " + call;
  EXPECT_TRUE(all.empty()) << "use Utility::Powf for a float power:" << all;
}

// Outside the data layer a stored value is read and written through DataManager's catalogue, so
// the catalogue stays the one list of keys. The save's opening samples whatever entries the
// file holds to tell which check keys wrote it, and may read below the catalogue.
TEST(SourceRules, StoredValuesAreReachedThroughTheCatalogue) {
  std::string all;
  for (const Source& f : GameSources()) {
    if (f.path.rfind("data/", 0) == 0) continue;
    for (const char* call : {"GuardedStore::Set", "GuardedStore::Get"}) {
      if (f.path == "scenes/SaveStore.cpp" && std::string(call) == "GuardedStore::Get") continue;
      for (size_t p = f.code.find(call); p != std::string::npos; p = f.code.find(call, p + 1))
        all += "\n  " + f.path + ":" + std::to_string(LineOf(f.code, p)) + " " + call;
    }
  }
  EXPECT_TRUE(all.empty()) << "reach stored values through DataManager:" << all;
}

}  // namespace
