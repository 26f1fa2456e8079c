// A small scene that shows every widget and sprite kind of the desktop renderer: the world
// (sky, hills, ground, clouds, hero, enemies, boss, dragon, mountain, effects, trail, particles,
// hit flash, fade, camera shake) and the UI (panels, filled images in the three directions,
// texts with markup, gradient, outline and wrapping, buttons, toggle, slider, dropdown, input
// field with caret, scroll views, canvas-group alpha, a popup with a sprite gallery).
#pragma once
#include <string>

namespace engine { class GameObject; class Text; }

namespace showcase {

// Builds the showcase into the current scene (usable as a scene builder).
void BuildShowcase();

// What tests and the window read back.
struct State {
  static inline int confirmClicks = 0;
  static inline int map = 0;
  static inline engine::Text* clickLabel = nullptr;
  static inline engine::GameObject* popup = nullptr;
};

// Object paths of a few widgets (from the canvas root).
inline constexpr const char* kCanvas = "ShowcaseCanvas";
inline constexpr const char* kConfirm = "ShowcaseCanvas/Panel/Confirm";
inline constexpr const char* kTitle = "ShowcaseCanvas/Panel/Title";
inline constexpr const char* kSwatchPrefix = "ShowcaseCanvas/Panel/Swatch";  // + grade 0..5

}  // namespace showcase
