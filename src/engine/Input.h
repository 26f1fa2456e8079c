// Input model: the primary pointer (mouse or touch) in canvas coordinates, the back key
// (Escape / Android back) and typed text. Backends (SDL, HeadlessHost) queue events; the
// runtime dispatches them in frame phase 5.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

constexpr int kKeyBackspace = 8;
constexpr int kKeyReturn = 13;
constexpr int kKeyLeft = 1001;
constexpr int kKeyRight = 1002;

struct InputEvent {
  enum Kind { Down, Up, Move, Wheel, Back, Text, Key } kind = Down;
  Vec2 pos{};
  float scroll = 0;
  std::string text;
  int key = 0;
};

struct Input {
  // State readable by game code during a frame.
  static inline Vec2 pointerPosition{};
  static inline bool pointerHeld = false;
  static inline bool pointerDownThisFrame = false;
  static inline bool pointerUpThisFrame = false;
  static inline bool backKeyDown = false;  // Escape pressed this frame
  static inline int touchCount = 0;
  static inline bool multiTouchEnabled = true;

  static bool GetMouseButtonDown(int = 0) { return pointerDownThisFrame; }
  static bool GetMouseButton(int = 0) { return pointerHeld; }
  static bool GetMouseButtonUp(int = 0) { return pointerUpThisFrame; }
  static bool GetBackKeyDown() { return backKeyDown; }
  // The key was answered (an ad on top took it): later readers this frame do not see it.
  static void ConsumeBackKey() { backKeyDown = false; }

  // Queueing (backends).
  static void Push(InputEvent::Kind k, Vec2 p = {}, float scroll = 0, std::string text = {}, int key = 0) {
    InputEvent e;
    e.kind = k;
    e.pos = p;
    e.scroll = scroll;
    e.text = std::move(text);
    e.key = key;
    queue.push_back(std::move(e));
  }
  static void PushDown(Vec2 p) { Push(InputEvent::Down, p); }
  static void PushUp(Vec2 p) { Push(InputEvent::Up, p); }
  static void PushMove(Vec2 p) { Push(InputEvent::Move, p); }
  static void PushWheel(Vec2 p, float steps) { Push(InputEvent::Wheel, p, steps); }
  static void PushBack() { Push(InputEvent::Back); }
  static void PushText(std::string utf8) { Push(InputEvent::Text, {}, 0, std::move(utf8)); }
  static void PushKey(int key) { Push(InputEvent::Key, {}, 0, {}, key); }

  static inline std::vector<InputEvent> queue;
  static void Reset() {
    queue.clear();
    pointerHeld = pointerDownThisFrame = pointerUpThisFrame = backKeyDown = false;
    touchCount = 0;
  }
};

}  // namespace engine
