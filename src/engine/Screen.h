// The output the game is drawn into, in pixels (the window, or the reference canvas headless).
#pragma once

namespace engine {

struct Screen {
  static inline int width = 720;
  static inline int height = 1280;
};

}  // namespace engine
