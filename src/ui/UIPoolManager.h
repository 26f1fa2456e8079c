// Short-lived feedback over the battlefield: damage numbers coloured by hit type, plain
// floating texts, hit sparks and the item-get feed. Every kind is a fixed ring of objects built
// in advance; a new entry takes the next object of its ring and restarts it (hide, then show),
// so nothing is allocated while fighting and the oldest entry is reused.
//
// Lifecycle: the first UIPoolManager registers itself as `instance` in Awake and is kept
// across scene loads; a later copy does nothing. Positions are world positions; the screen
// side maps them onto the canvas (see UIPoolScreen.cpp).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "engine/UI.h"
#include "platform/BigInteger.h"

class InventoryManager;

// One floating text.
class UITextPool {
 public:
  engine::GameObject* obj_Pool = nullptr;
  engine::GameObject* obj_DragonAngerImage = nullptr;
  engine::Transform* trs_Pool = nullptr;
  engine::Text* text_Pool = nullptr;
  engine::Text* gColor_Pool = nullptr;  // the same text; its vertical gradient
  engine::Vec2 v2_WorldPos{};           // where it floats, in world units
};

// Keeps a canvas object over a world point while the camera moves.
// It never goes above minCanvasY, so a number over a tall enemy stays off the kill gauge.
class UIWorldAnchor : public engine::Component {
 public:
  engine::Vec2 world{};
  float minCanvasY = -1e9f;
  void Place(engine::Vec2 w);
  void LateUpdate() override;
  static engine::Vec2 ToCanvas(engine::Vec2 w);

 private:
  engine::Vec2 Clamped(engine::Vec2 canvas) const;
};

// One ring of floating texts.
class UITextPoolManager {
 public:
  std::vector<UITextPool> _UITextPool;
  int iPoolIndex = 0;
  // Text sizes: plain texts, and hit types above 0 (critical and stronger) of the typed form.
  int fontSize = 0;        // 0 leaves the entry's size as built
  int strongFontSize = 0;  // 0 = fontSize

  void PoolingText(const std::string& text, engine::Vec2 targetPos, float height);
  void PoolingText(const std::string& text, engine::Vec2 targetPos, float height, engine::Color color);
  void PoolingText(const std::string& text, engine::Vec2 targetPos, float height, int type,
                   engine::Color top, engine::Color bottom);
  void PoolingStop();

 private:
  UITextPool* Take(const std::string& text, engine::Vec2 targetPos, float height);
  void Advance();
};

// One line of the item-get feed.
class UIItemGetObjectPool {
 public:
  static constexpr int kPositions = 6;
  std::array<engine::Vec2, kPositions> v3_ObjectPoolPosition{
      engine::Vec2{0, 0}, {0, 30}, {0, 60}, {0, 90}, {0, 120}, {0, 150}};
  std::array<engine::GameObject*, 4> obj_Item{};  // 0 item, 1 experience, 2 gold, 3 enchant stone
  engine::Tween* tween_alpha = nullptr;
  engine::Image* image_icon = nullptr;
  engine::Text* text_description = nullptr;
  engine::GameObject* obj = nullptr;  // the line itself
};

// The feed: at most six lines, the newest at position 0.
// What the feed shows for an item: the equipment owner's picture and turn (when the play scene
// has one), name and grade colour. The equipment owner installs the look-up
// (growth/InventoryManager.h); without it the line shows no item.
struct ItemFeedLook {
  InventoryManager* owner = nullptr;  // the play scene's, or none
  std::string sprite;
  float rotation = 0;
  std::string name;
  engine::Color color;
};

class UIItemGetObjectPoolManager : public engine::Component {
 public:
  InventoryManager* _InventoryManager = nullptr;
  static inline void (*itemLook)(int type, int index, ItemFeedLook& out) = nullptr;
  std::vector<UIItemGetObjectPool> _ItemGetObjectPool;
  int iObjectLength = 0;
  int iObjectIndex = 0;
  engine::RoutineHandle cou_ObjectPoolScale = 0;

  void Awake() override;
  void OnDisable() override;
  void ItemGetObjectPool(int type, int index, int amount, const platform::BigInteger& exp, const platform::BigInteger& gold,
                         const platform::BigInteger& enchantstone);

 private:
  void ShowIconOnly(UIItemGetObjectPool& line, int icon);
  bool ShowItem(UIItemGetObjectPool& line, int type, int index);
  engine::Routine Cou_ObjectPoolScale();
};

// A feed line: hidden by its fade's end, it returns to position 0.
class UIItemGetLine : public engine::Component {
 public:
  void OnDisable() override;
};

class UIPoolManager : public engine::Component {
 public:
  static inline UIPoolManager* instance = nullptr;

  UIItemGetObjectPoolManager* _UIItemGetPoolManager = nullptr;
  UITextPoolManager* _DamageTextPoolManager = nullptr;
  UITextPoolManager* _UITextPoolManager = nullptr;
  std::vector<engine::GameObject*> obj_NormalHitEffect;
  std::array<engine::Color, 4> color_DamageTopcolor{
      engine::Color{1, 1, 1, 1}, {1, 0, 0, 1}, {1, 0.8235294f, 0, 1}, {1, 1, 0, 1}};
  std::array<engine::Color, 4> color_DamagePoolBottmcolor{
      engine::Color{1, 1, 1, 1}, {1, 0, 0, 1}, {1, 0.8235294f, 0, 1}, {1, 0, 0, 1}};
  int iNormalHitIndex = 0;

  // The two rings the manager owns (the pointers above point here).
  UITextPoolManager damageRing;
  UITextPoolManager textRing;

  void Awake() override;
  void OnDestroy() override;

  void PoolingDamageText(int type, const std::string& text, engine::Vec2 targetPos, float height,
                         bool hiteffect);
  // The same for an amount, written with its units only when the number is shown.
  void PoolingDamageText(int type, const platform::BigInteger& amount, engine::Vec2 targetPos, float height,
                         bool hiteffect);
  void ItemGetObjectPool(int type, int index, int amount, const platform::BigInteger& exp, const platform::BigInteger& gold,
                         const platform::BigInteger& enchantstone);
  void PoolingText(const std::string& text, engine::Vec2 targetPos, float height);
  void PoolingText(const std::string& text, engine::Vec2 targetPos, float height, engine::Color color);
  void UIPoolingText(const std::string& text, engine::Vec2 targetPos, float height);
  void UIPoolingText(const std::string& text, engine::Vec2 targetPos, float height, engine::Color color);
  void EffectPooling(engine::Vec2 targetPos);
  void PoolingStop();
};

// Builds the feedback canvas with its rings (damage texts, plain texts, sparks, feed) and the
// persistent UIPoolManager.
UIPoolManager* BuildUIPoolManager();
