// The logo scene: the company title shows once 1 s has passed, and the title scene is loaded
// at 4.5 s (both on scaled time, so a time scale of 0 holds the logo).
#pragma once
#include <array>

#include "engine/Object.h"

class LogoManager : public engine::Component {
 public:
  std::array<engine::GameObject*, 2> g_ConpanyTitle{};
  float timer = 0;
  int flagStep = 0;  // 0 nothing shown, 1 title shown, 2 loading started

  void Start() override;
  void Update() override;
  void SecondLogo();
};

// Builds the logo screen (background and the two titles) and its LogoManager.
LogoManager* BuildLogoScreen();
