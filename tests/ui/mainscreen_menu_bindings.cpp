// The main screen's menu buttons: each is bound once, by the owner of what it opens. The main
// screen binds its own entries; mail, ranking and chat are left to the online screens.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "mainscreen/UIManager.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "ui/Widgets.h"

TEST(MainScreenMenu, EachButtonIsBoundOnceByItsOwner) {
  platform::Settings::Reset();
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  engine::HeadlessHost host;
  engine::GameObject* canvas = nullptr;
  {
    engine::BuildScope scope;
    canvas = engine::CreateCanvas("GameCanvas");
    engine::GameObject* popups = engine::CreateCanvas("PopupCanvas", 10);
    BuildMainScreen(canvas, popups, nullptr);
  }
  // What a button carries of its own (its click sound), before any binding.
  const int own = Widgets::MakeButton(canvas, "Probe", "", {0, 0, 10, 10}, Widgets::ButtonKind::Plain)->onClick.Count();
  const std::set<std::string> online = {"PostBtn", "RankBtn", "ChatBtn"};
  int seen = 0;
  for (const char* bar : {"MenuBar", "ExtraMenu"}) {
    engine::GameObject* root = canvas->Find(bar);
    ASSERT_TRUE(root) << bar;
    for (engine::GameObject* child : root->children()) {
      auto* b = child->GetComponent<engine::Button>();
      if (!b) continue;
      ++seen;
      EXPECT_EQ(b->onClick.Count() - own, online.count(child->name) ? 0 : 1) << bar << "/" << child->name;
    }
  }
  EXPECT_EQ(seen, 8 + 10);
}
