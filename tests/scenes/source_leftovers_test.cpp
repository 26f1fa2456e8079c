// What the build-up left behind stays gone: comments that put a piece off to later or name a
// file that is not there, and the stand-ins replaced by the real flows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Scans the project's own source text and fails on leftovers in it. The tree is read into memory
// on first use and shared by the tests, which either take each line's comment part or search the
// whole text. The scan covers this test's folder too, so comments written here must pass the same
// checks. The root is found by climbing from this source's path: scenes, tests, then the project
// folder.
const fs::path& Root() {
  static const fs::path root = fs::path(__FILE__).parent_path().parent_path().parent_path();
  return root;
}

struct Source {
  fs::path path;
  std::string text;
};

const std::vector<Source>& Sources() {
  static const std::vector<Source> all = [] {
    std::vector<Source> v;
    for (const char* dir : {"src", "tests", "bench"}) {
      if (!fs::exists(Root() / dir)) continue;
      for (const auto& e : fs::recursive_directory_iterator(Root() / dir)) {
        const std::string ext = e.path().extension().string();
        // Other extensions are not read, so a file of another kind is neither checked nor known as
        // a name.
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".def")) continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        v.push_back({e.path(), ss.str()});
      }
    }
    return v;
  }();
  return all;
}

// The comment part of each line ("//" to the end; block comments are not used here).
std::vector<std::pair<int, std::string>> Comments(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // The first pair of slashes counts even inside a string literal, so text after it is checked
    // as a comment.
    size_t at = line.find("//");
    if (at != std::string::npos && line.find("#include") == std::string::npos) out.emplace_back(n, line.substr(at));
  }
  return out;
}

}  // namespace

// Guards the other tests: with a wrong root the list would be empty and their loops would pass
// without checking anything.
TEST(SourceLeftovers, SourcesAreFound) {
  ASSERT_TRUE(fs::exists(Root() / "src" / "scenes" / "PlayScene.cpp")) << Root();
  EXPECT_GT(Sources().size(), 100u);
}

TEST(SourceLeftovers, CommentsNameOnlyFilesThatExist) {
  std::set<std::string> names;
  std::vector<std::string> paths;
  // Names are gathered in a full pass first, since a comment may name a file that comes later in
  // the list.
  for (const Source& s : Sources()) {
    names.insert(s.path.filename().string());
    paths.push_back(s.path.generic_string());
  }
  const std::regex file(R"(([A-Za-z_][\w/]*\.(?:h|cpp|def))\b)");
  for (const Source& s : Sources())
    for (const auto& [line, comment] : Comments(s.text))
      for (std::sregex_iterator it(comment.begin(), comment.end(), file), end; it != end; ++it) {
        const std::string named = (*it)[1];
        bool found = names.count(fs::path(named).filename().string()) > 0;
        // A bare name may match in any folder, but one with a folder must end a real path at a
        // slash: scenes/PlayScene.cpp fits src/scenes/PlayScene.cpp.
        if (named.find('/') != std::string::npos) {
          found = false;
          for (const std::string& p : paths) found = found || p.ends_with("/" + named);
        }
        EXPECT_TRUE(found) << s.path.lexically_relative(Root()).generic_string() << ":" << line << " names " << named;
      }
}

TEST(SourceLeftovers, NoCommentWaitsForAPieceToLand) {
  // The gap between the words stops at a full stop or semicolon, so both must stand in one clause,
  // and on one line, as comments are matched line by line.
  const std::regex waiting(R"(\b(until|once)\b[^.;]*\blands\b|\buntil\b[^.;]*\b(is in|is built|arrives)\b)",
                           std::regex::icase);
  for (const Source& s : Sources())
    for (const auto& [line, comment] : Comments(s.text))
      EXPECT_FALSE(std::regex_search(comment, waiting))
          << s.path.lexically_relative(Root()).generic_string() << ":" << line << " " << comment;
}

TEST(SourceLeftovers, ReplacedStandInsAreGone) {
  // Each stand-in, and the file that held it.
  const std::pair<const char*, const char*> gone[] = {
      {"CloudNotOffered", "src/"},
      {"iTickCount", "src/battle/"},
      {"DungeonManager::DevelopTaost", "src/battle/"},
      {"void DevelopTaost", "src/battle/"},
      {"ShopManager::cou_WaitReward", "src/economy/"},
      {"engine::Routine cou_WaitReward", "src/economy/"},
  };
  for (const Source& s : Sources()) {
    const std::string rel = s.path.lexically_relative(Root()).generic_string();
    for (const auto& [word, where] : gone) {
      // The folder prefix keeps the list above from matching itself, as this test is outside src.
      if (rel.starts_with(where)) {
        EXPECT_EQ(s.text.find(word), std::string::npos) << rel << " still has " << word;
      }
    }
  }
}
