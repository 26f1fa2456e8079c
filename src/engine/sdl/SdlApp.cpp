/*
 * Hosts the engine in an SDL window. Open creates the window and renderer and connects the render,
 * poll and audio hooks; Run then repeats Step until a quit is requested, and Close disconnects and
 * destroys it all. Each Step measures the elapsed time, runs one engine frame and waits in Pace
 * for the rest of its time slot. Poll, called back through the frame's poll hook, turns SDL events
 * into engine input, with pointer positions converted from window to canvas coordinates.
 */
#include "engine/sdl/SdlApp.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Audio.h"
#include "engine/Frame.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/sdl/SdlAudio.h"
#include "platform/Device.h"
#include "platform/Log.h"

namespace engine::sdl {

App::~App() { Close(); }

bool App::Open(const AppOptions& opt, std::string* error) {
  auto fail = [&](const std::string& what) {
    // The message is read before the subsystems are shut down, since later SDL calls may replace
    // it.
    if (error) *error = what + ": " + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  };
  // Hints go in before the video subsystem and the window exist, because SDL may read them only at
  // creation. The last one lets the click that focuses the window also count as a press.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no display (SDL video)");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (opt.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width, opt.height, flags);
  if (!window_) return fail("cannot open a window");
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    // With window_ back at null, a later Close returns at once after this failure.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return fail("cannot create a renderer");
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer_, &info);
  platform::LogInfo(std::string("window: renderer ") + (info.name ? info.name : "?"));
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
  Render::SetBackend(renderer_.get());
  // The hook holds this App's address, so Close has to remove it before the App goes away.
  Frame::SetPollHook([this] { Poll(); });
  if (opt.audio) ownsAudio_ = InstallMixerBackend();
  // SDL2 may switch text input on by itself at video start; turning it off makes the real state
  // match textInputOn_.
  SDL_StopTextInput();
  textInputOn_ = false;
  lastCounter_ = SDL_GetPerformanceCounter();
  closed_ = false;
  return true;
}

void App::Close() {
  if (!window_ || closed_) return;
  // Set before onQuit runs, so a handler that calls Close again returns at once.
  closed_ = true;
  onQuit.Invoke();
  Frame::ResetAll();  // the scene's objects get OnDisable / OnDestroy while backends live
  Frame::SetPollHook(nullptr);
  // The engine lets go of the backend before the renderer is destroyed, and our renderer goes
  // before the SDL renderer it draws with, which in turn goes before its window.
  Render::SetBackend(nullptr);
  if (ownsAudio_) Audio::SetBackend(nullptr);  // back to the null backend; closes the mixer
  ownsAudio_ = false;
  renderer_.reset();
  SDL_DestroyRenderer(sdlRenderer_);
  SDL_DestroyWindow(window_);
  sdlRenderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Mouse positions come in window units, while the letterbox is in output pixels. With a 720-wide
// window and a 1440-wide output, x = 100 becomes 200 before the letterbox is undone. The lower
// bound of 1 avoids a division by zero.
Vec2 App::WindowToCanvas(Vec2 p) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Letterbox& v = renderer_->view();
  Vec2 out{p.x * v.outW / std::max(ww, 1), p.y * v.outH / std::max(wh, 1)};  // high-DPI outputs
  return renderer_->OutputToCanvas(out);
}

// The way back: with scale 2, offset 40 and an output twice as wide as the window, canvas x = 100
// gives output 240 and window 120.
Vec2 App::CanvasToWindow(Vec2 c) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Letterbox& v = renderer_->view();
  Vec2 out{v.ox + c.x * v.scale, v.oy + c.y * v.scale};
  return {out.x * ww / std::max(v.outW, 1), out.y * wh / std::max(v.outH, 1)};
}

// Phase (1) of the frame: SDL events into the engine's input queue.
void App::KeepMinimumSize() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // SDL_SetWindowSize raises another size event that leads back here through Poll; this return
  // ends the round once both sides are large enough.
  if (w >= kMinWindowWidth && h >= kMinWindowHeight) return;
  SDL_SetWindowSize(window_, std::max(w, kMinWindowWidth), std::max(h, kMinWindowHeight));
}

void App::Poll() {
  // Runs before the events are read, so a focus change made since the last poll already decides
  // whether typing arrives as text.
  UpdateTextInput();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // This only requests the quit; the current frame still finishes and Run stops before the
      // next one.
      case SDL_QUIT: platform::Device::Quit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) platform::Device::Quit();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          KeepMinimumSize();
          // Updated at once, so pointer events later in the same batch are converted with the new
          // view.
          renderer_->UpdateView();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          SDL_CaptureMouse(SDL_TRUE);  // a drag that leaves the window still ends with a release
          Input::PushDown(WindowToCanvas({float(e.button.x), float(e.button.y)}));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          SDL_CaptureMouse(SDL_FALSE);
          Input::PushUp(WindowToCanvas({float(e.button.x), float(e.button.y)}));
        }
        break;
      case SDL_MOUSEMOTION: Input::PushMove(WindowToCanvas({float(e.motion.x), float(e.motion.y)})); break;
      case SDL_MOUSEWHEEL: {
        float steps = e.wheel.preciseY;
        // Undoes the system's reversed scrolling, so the sign means the same on every setup.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        // A purely sideways scroll has zero vertical steps and is dropped.
        if (steps != 0) Input::PushWheel(WindowToCanvas({float(e.wheel.mouseX), float(e.wheel.mouseY)}), steps);
        break;
      }
      case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE:
          case SDLK_AC_BACK:
            // Holding the key gives a single back event, whereas backspace below is meant to
            // repeat.
            if (!e.key.repeat) Input::PushBack();
            break;
          case SDLK_BACKSPACE: Input::PushKey(kKeyBackspace); break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER: Input::PushKey(kKeyReturn); break;
          case SDLK_LEFT: Input::PushKey(kKeyLeft); break;
          case SDLK_RIGHT: Input::PushKey(kKeyRight); break;
          default: break;
        }
        break;
      case SDL_TEXTINPUT:
        // Committed text replaces the composition, so the preview is removed.
        renderer_->imeComposition.clear();
        Input::PushText(e.text.text);
        break;
      case SDL_TEXTEDITING: renderer_->imeComposition = e.edit.text; break;
      default: break;
    }
  }
}

// Keyboard text (and the input method) only while an input field has the focus.
void App::UpdateTextInput() {
  // A field that has the focus but is disabled or hidden does not keep the keyboard.
  bool want = InputField::focused != nullptr && InputField::focused->isActiveAndEnabled();
  if (want && !textInputOn_) {
    SDL_StartTextInput();
    // Tells the input method where the field is, so its candidate list can appear beside it.
    if (auto* rt = InputField::focused->gameObject->rect) {
      Rect r = rt->WorldRect();
      Vec2 a = CanvasToWindow({r.x, r.y}), b = CanvasToWindow({r.x + r.w, r.y + r.h});
      SDL_Rect ir{int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y)};
      SDL_SetTextInputRect(&ir);
    }
  } else if (!want && textInputOn_) {
    SDL_StopTextInput();
    renderer_->imeComposition.clear();
  }
  textInputOn_ = want;
}

void App::Step() {
  // Any positive count means plain vertical sync; 2 is treated like 1.
  int wantVsync = Time::vSyncCount > 0 ? 1 : 0;
  if (wantVsync != vsync_) {
    SDL_RenderSetVSync(sdlRenderer_, wantVsync);
    vsync_ = wantVsync;
  }
  const bool sleepAllowed = !platform::Device::ScreenNeverSleeps();
  // Compared with SDL's own state, so the calls are made only when the setting differs.
  if (sleepAllowed != (SDL_IsScreenSaverEnabled() == SDL_TRUE)) {
    if (sleepAllowed) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
  }
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  // Pace measures this frame from the same instant, so work done in the frame counts towards its
  // time slot.
  frameStart_ = now;
  // Hidden or minimised, the play goes on (as on the phone in the background) but nothing is
  // drawn, so nothing is presented either.
  bool shown = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
  renderer_->SetFramesOn(shown);
  // After a stall the play advances by at most maximumDeltaTime: with a limit of 0.1, a 2 second
  // pause counts as 0.1.
  Frame::Run(static_cast<float>(std::min(dt, double(Time::maximumDeltaTime))));
  Pace(shown);
}

void App::StepFixed(float dt) {
  Frame::Run(dt);
  // Restarts the clock, so a following Step does not count the time spent in fixed steps.
  lastCounter_ = SDL_GetPerformanceCounter();
}

// To the target frame rate (non-positive means 60): vertical sync waits in the present of a
// drawn frame; otherwise sleep to within a millisecond of the frame's end, then wait out the
// rest without sleeping (a sleep may overshoot by about that much). An undrawn frame needs no
// such precision and only sleeps.
void App::Pace(bool drawn) {
  pace_ = {};
  // Vertical sync delays only a presented frame, so an undrawn one must still sleep below or the
  // loop would run flat out.
  if (vsync_ == 1 && drawn) return;
  int fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
  const double freq = double(SDL_GetPerformanceFrequency());
  const double target = 1.0 / fps;
  auto elapsed = [&] { return double(SDL_GetPerformanceCounter() - frameStart_) / freq; };
  const double margin = drawn ? 0.001 : 0.0;
  // At 60 frames per second the slot is 16.7 ms; with 5 ms used, a drawn frame sleeps about 10.7
  // ms and spins for the last one. A late frame gets a negative value and no sleep.
  double left = target - elapsed() - margin;
  if (left > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(left));
    ++pace_.sleeps;
  }
  if (!drawn) return;
  // The spin is limited from its own start by kMaxSpinSeconds, whatever the target still asks for.
  const double spinFrom = elapsed();
  double now = spinFrom;
  while (now < target && now - spinFrom < kMaxSpinSeconds) now = elapsed();
  pace_.spinSeconds = now - spinFrom;
}

void App::Run() {
  // Time between Open and Run is left out of the first frame.
  lastCounter_ = SDL_GetPerformanceCounter();
  while (window_ && !platform::Device::QuitRequested()) Step();
}

// Draws one extra frame outside the loop, hence the explicit layout pass. The caller frees the
// returned surface; without a renderer the result is nullptr.
SDL_Surface* App::Capture() {
  if (!renderer_) return nullptr;
  ApplyLayouts();
  renderer_->Draw();
  // Read before presenting, because the back buffer's content is undefined afterwards.
  SDL_Surface* s = renderer_->ReadPixels();
  SDL_RenderPresent(sdlRenderer_);
  return s;
}

bool App::SaveScreenshot(const std::string& path) {
  SDL_Surface* s = Capture();
  if (!s) {
    platform::LogError(std::string("screenshot: cannot read the frame: ") + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) platform::LogError(std::string("screenshot: cannot write PNG: ") + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine::sdl
