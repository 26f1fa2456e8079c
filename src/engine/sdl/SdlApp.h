// The desktop host: an SDL2 window held upright like a phone (default 540x960, resizable),
// the renderer and audio backends, input polling into engine::Input, and the frame loop
// (target frame rate and vertical sync from engine::Time, delta capped at maximumDeltaTime).
// A hidden or minimised window keeps running the game but draws nothing.
//
//   engine::sdl::App app;
//   if (!app.Open({}, &error)) { ...no display... }
//   app.Run();          // until the window closes or platform::Device::Quit()
//   app.Close();        // runs onQuit, destroys the scene, closes SDL
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine::sdl {

// The smallest window: half the reference canvas, where the small type is still 11 px high.
inline constexpr int kMinWindowWidth = 360;
inline constexpr int kMinWindowHeight = 640;

struct AppOptions {
  int width = 540;
  int height = 960;
  bool hidden = false;    // tests may keep the window unmapped
  bool audio = true;      // false: the null backend (headless sound)
  std::string title = "하루단 키우기";
};

class App {
 public:
  App() = default;
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the window and backends; false (with a reason) when there is no display.
  bool Open(const AppOptions& opt, std::string* error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // One frame: poll, engine frame with the measured (capped) delta, render, pace.
  void Step();
  // Frame with a given delta and no pacing (tests, screenshots).
  void StepFixed(float dt);
  void Run();

  // Draws the current state and saves it as PNG; false on failure.
  bool SaveScreenshot(const std::string& path);
  // Draws the current state and returns its pixels (RGBA, owned by the caller).
  SDL_Surface* Capture();

  // Window pixels to canvas coordinates through the letterbox, and back.
  Vec2 WindowToCanvas(Vec2 windowPx) const;
  Vec2 CanvasToWindow(Vec2 canvas) const;

  // How the last Step waited for its frame's end: sleeps taken and the time spent waiting
  // without sleeping (at most about kMaxSpinSeconds).
  static constexpr double kMaxSpinSeconds = 0.001;
  struct PaceStats {
    int sleeps = 0;
    double spinSeconds = 0;
  };
  const PaceStats& lastPace() const { return pace_; }

  SDL_Window* window() const { return window_; }
  SdlRenderer* renderer() const { return renderer_.get(); }

  Event<> onQuit;  // runs once when the app closes (window closed or Device::Quit)

 private:
  void Poll();
  void UpdateTextInput();
  void Pace(bool drawn);
  // Window managers may ignore the size hint (or there is none); grow the window back.
  void KeepMinimumSize();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  bool ownsAudio_ = false;
  bool textInputOn_ = false;
  int vsync_ = -1;
  uint64_t lastCounter_ = 0;
  uint64_t frameStart_ = 0;
  bool closed_ = false;
  PaceStats pace_;
};

}  // namespace engine::sdl
