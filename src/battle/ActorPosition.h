// World position of a battle actor read many times a frame. The hero, the enemies and the boss
// are root objects, whose world position is their local one bit for bit, so reading it needs no
// walk through Transform's cached world values; any other transform is asked as usual.
#pragma once
#include "engine/Object.h"

inline engine::Vec2 ActorPosition(const engine::Transform& t) {
  return t.gameObject && !t.gameObject->parent() ? t.localPosition : t.position();
}
