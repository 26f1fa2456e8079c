// Feedback rings: take the next entry, restart it, place it; the item-get feed and its grow-in.
#include "ui/UIPoolManager.h"

#include <algorithm>

#include "data/Utility.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "ui/OptionManager.h"

using engine::Color;
using engine::Vec2;

// ---- UIWorldAnchor ----

Vec2 UIWorldAnchor::ToCanvas(Vec2 w) {
  // Without a main camera the world point itself serves as the canvas point.
  if (engine::Camera::main) return engine::Camera::main->WorldToCanvas(w);
  return w;
}

// Canvas y grows downward, so the larger y is the lower one: with a limit of 374, a point at 300
// is placed at 374 and one at 500 stays.
Vec2 UIWorldAnchor::Clamped(Vec2 c) const { return Vec2(c.x, std::max(c.y, minCanvasY)); }

// Positions the object at once as well as storing the point, so a reused text does not wait at its
// old place for the next LateUpdate.
void UIWorldAnchor::Place(Vec2 w) {
  world = w;
  gameObject->transform.SetLocalPosition(Clamped(ToCanvas(w)));
}

// Starts again from the stored world point, not from the current position, so an earlier clamp
// does not carry over once the camera moves.
void UIWorldAnchor::LateUpdate() { gameObject->transform.SetLocalPosition(Clamped(ToCanvas(world))); }

// ---- UITextPoolManager ----

UITextPool* UITextPoolManager::Take(const std::string& text, Vec2 targetPos, float height) {
  // Hands out the current entry without moving the index. The callers finish its colours first and
  // then call Advance; on null they return without advancing.
  if (_UITextPool.empty()) return nullptr;
  if (iPoolIndex < 0 || iPoolIndex >= static_cast<int>(_UITextPool.size())) iPoolIndex = 0;
  UITextPool& e = _UITextPool[iPoolIndex];
  if (!e.obj_Pool) return nullptr;
  // Hide then show: restarts the rise-and-fade even when the entry is still rising.
  if (e.obj_Pool->activeSelf()) e.obj_Pool->SetActive(false);
  e.obj_Pool->SetActive(true);
  e.v2_WorldPos = targetPos + Vec2(0, height);
  // An anchored entry is projected through the camera and clamped. Without an anchor the world
  // point is written directly as the local position.
  if (auto* a = e.obj_Pool->GetComponent<UIWorldAnchor>()) a->Place(e.v2_WorldPos);
  else if (e.trs_Pool) e.trs_Pool->SetLocalPosition(e.v2_WorldPos);
  if (e.text_Pool) {
    e.text_Pool->SetText(text);
    // Undoes the strong size that a typed hit may have left on this entry the last time round.
    if (fontSize > 0) e.text_Pool->fontSize = fontSize;
  }
  // The pointer leads into the vector, so it holds only until the ring is resized or cleared.
  return &e;
}

void UITextPoolManager::Advance() {
  if (++iPoolIndex >= static_cast<int>(_UITextPool.size())) iPoolIndex = 0;
}

void UITextPoolManager::PoolingText(const std::string& text, Vec2 targetPos, float height) {
  PoolingText(text, targetPos, height, Color::White());
}

void UITextPoolManager::PoolingText(const std::string& text, Vec2 targetPos, float height, Color color) {
  UITextPool* e = Take(text, targetPos, height);
  if (!e) return;
  if (e->text_Pool) {
    if (e->text_Pool->color != color) e->text_Pool->color = color;
    // A typed hit may have used this entry before and left its gradient on, which the plain form
    // has to switch off.
    e->text_Pool->gradient = false;
  }
  Advance();
}

void UITextPoolManager::PoolingText(const std::string& text, Vec2 targetPos, float height, int type,
                                    Color top, Color bottom) {
  UITextPool* e = Take(text, targetPos, height);
  if (!e) return;
  // Must follow Take, which has just set the plain size. In the damage ring type 0 keeps 30, while
  // types 1 to 3 get 36.
  if (e->text_Pool && type > 0 && strongFontSize > 0) e->text_Pool->fontSize = strongFontSize;
  if (auto* g = e->gColor_Pool) {
    g->gradient = true;
    // In the built rings gColor_Pool and text_Pool are the same text, so a colour set by the plain
    // form would still be on it here.
    if (g->color != Color::White()) g->color = Color::White();
    if (g->gradientTop != top) g->gradientTop = top;
    if (g->gradientBottom != bottom) g->gradientBottom = bottom;
  }
  // Written for the other types too, so an image left on by an earlier type 3 hit is hidden again.
  if (e->obj_DragonAngerImage) e->obj_DragonAngerImage->SetActive(type == 3);
  Advance();
}

// Leaves iPoolIndex where it stands; the next text carries on from there.
void UITextPoolManager::PoolingStop() {
  for (auto& e : _UITextPool)
    if (e.obj_Pool && e.obj_Pool->activeSelf()) e.obj_Pool->SetActive(false);
}

// ---- item-get feed ----

void UIItemGetLine::OnDisable() { gameObject->transform.SetLocalPosition(Vec2(0, 0)); }

// The line count is read once, here. The lines must be in the vector before Awake runs, otherwise
// the count stays 0 and ItemGetObjectPool returns at once.
void UIItemGetObjectPoolManager::Awake() { iObjectLength = static_cast<int>(_ItemGetObjectPool.size()); }

// Forgets the handle, so the next entry does not try to stop a routine from before the feed was
// disabled.
void UIItemGetObjectPoolManager::OnDisable() { cou_ObjectPoolScale = 0; }

void UIItemGetObjectPoolManager::ShowIconOnly(UIItemGetObjectPool& line, int icon) {
  // An icon that is already active means the line last showed the same kind, so the other icons
  // are off and the text is white. Otherwise the text returns to white, because ShowItem may have
  // left a grade colour on it.
  if (line.obj_Item[icon] && !line.obj_Item[icon]->activeSelf()) {
    for (int i = 0; i < 4; ++i)
      if (i != icon && line.obj_Item[i]) line.obj_Item[i]->SetActive(false);
    if (line.text_description) line.text_description->color = Color::White();
  }
  if (line.obj_Item[icon]) line.obj_Item[icon]->SetActive(true);
}

bool UIItemGetObjectPoolManager::ShowItem(UIItemGetObjectPool& line, int type, int index) {
  if (type < 0 || type > 2 || index < 0 || index >= 24) return false;  // no such item: no line
  if (line.obj_Item[0] && !line.obj_Item[0]->activeSelf())
    for (int i = 1; i < 4; ++i)
      if (line.obj_Item[i]) line.obj_Item[i]->SetActive(false);
  if (line.obj_Item[0]) line.obj_Item[0]->SetActive(true);
  if (!itemLook) return false;
  ItemFeedLook look;
  itemLook(type, index, look);
  // The inventory lives in the play scene while this feed outlives it: looked up afresh.
  _InventoryManager = look.owner;
  if (line.image_icon) {
    // Without an owner the icon keeps its previous picture and turn, but the name and colour below
    // are still set.
    if (_InventoryManager) {
      line.image_icon->sprite = look.sprite;
      line.image_icon->gameObject->transform.SetLocalRotation(look.rotation);
    }
    // The icon keeps the line's icon box: at its natural size it covered three lines.
  }
  if (line.text_description) {
    line.text_description->SetText(look.name);
    line.text_description->color = look.color;
  }
  return true;
}

// Shows one gain per call, the first that is positive in the order experience, gold, item, enchant
// stone. A call with exp 50 and gold 20 shows only the 50, so a caller with several gains needs
// one call for each.
void UIItemGetObjectPoolManager::ItemGetObjectPool(int type, int index, int amount,
                                                   const platform::BigInteger& exp,
                                                   const platform::BigInteger& gold,
                                                   const platform::BigInteger& enchantstone) {
  if (iObjectLength <= 0) return;
  if (iObjectIndex < 0 || iObjectIndex >= iObjectLength) iObjectIndex = 0;
  UIItemGetObjectPool& line = _ItemGetObjectPool[iObjectIndex];
  auto setText = [&](const std::string& t) {
    if (line.text_description) line.text_description->SetText(t);
  };
  if (exp.Sign() > 0) {
    ShowIconOnly(line, 1);
    setText(Utility::GetUnitText(exp));
  } else if (gold.Sign() > 0) {
    ShowIconOnly(line, 2);
    setText(Utility::GetUnitText(gold));
  } else if (amount > 0) {
    // A refused item leaves before the restart and the index step, so the next gain uses this same
    // line.
    if (!ShowItem(line, type, index)) return;
  } else if (enchantstone.Sign() > 0) {
    ShowIconOnly(line, 3);
    setText(Utility::GetUnitText(enchantstone));
  } else {
    return;
  }

  // Restart the new line at the bottom.
  if (line.obj) line.obj->SetActive(false);
  // The fade is rewound while the line is hidden, so it reappears at the start of its fade even if
  // it was reused halfway through.
  if (line.tween_alpha) {
    line.tween_alpha->SetEnabled(true);
    line.tween_alpha->ResetToBeginning();
  }
  if (line.obj) {
    line.obj->SetActive(true);
    line.obj->transform.SetLocalPosition(line.v3_ObjectPoolPosition[0]);
  }
  // Older lines move up one place each.
  int places = std::min(iObjectLength, UIItemGetObjectPool::kPositions);
  for (int k = 1; k < places; ++k) {
    // Walks back from the new line to the one shown k entries ago. The added length is needed
    // because % keeps the sign in C++: with 6 lines and index 2, k = 3 gives -1, which becomes 5.
    int i = ((iObjectIndex - k) % iObjectLength + iObjectLength) % iObjectLength;
    auto& older = _ItemGetObjectPool[i];
    // Hidden lines are passed over; UIItemGetLine has already put them back at position 0.
    if (older.obj && older.obj->activeSelf()) older.obj->transform.SetLocalPosition(older.v3_ObjectPoolPosition[k]);
  }
  if (++iObjectIndex >= iObjectLength) iObjectIndex = 0;

  // Two grow-ins running together would both step the same scale, so the old one is stopped first.
  // On an inactive feed none is started and the handle stays 0.
  if (cou_ObjectPoolScale) StopCoroutine(cou_ObjectPoolScale);
  cou_ObjectPoolScale = isActiveAndEnabled() ? StartCoroutine(Cou_ObjectPoolScale()) : 0;
}

engine::Routine UIItemGetObjectPoolManager::Cou_ObjectPoolScale() {
  engine::Transform* t = &gameObject->transform;
  // Only a fully grown feed starts again from zero height; one interrupted midway grows on from
  // where it was.
  if (t->localScale().y == 1) t->SetLocalScale(Vec2(1, 0));
  while (t->localScale().y < 1) {
    // Towards (1, 1) by at most 0.4 a frame.
    Vec2 d = Vec2(1, 1) - t->localScale();
    float len = d.Length();
    // From height 0 the steps are 0.4, 0.8 and 1. The last step sets exactly (1, 1), which the ==
    // 1 test above relies on for the next entry.
    t->SetLocalScale(len <= 0.4f ? Vec2(1, 1) : t->localScale() + d * (0.4f / len));
    co_await engine::NextFrame{};
  }
  cou_ObjectPoolScale = 0;
}

// ---- UIPoolManager ----

void UIPoolManager::Awake() {
  if (instance) return;  // a later copy stays inert
  instance = this;
  engine::DontDestroyOnLoad(gameObject);
  // The sparks are world objects under their own root; keep that root too.
  for (auto* s : obj_NormalHitEffect) {
    engine::GameObject* root = s;
    while (root && root->parent()) root = root->parent();
    // Sparks usually share a root, so once the first has marked it, the others find it kept and
    // skip it.
    if (root && root != gameObject && !root->dontDestroyOnLoad()) engine::DontDestroyOnLoad(root);
  }
  // Only fills pointers that are still null; rings wired beforehand stay in use.
  if (!_DamageTextPoolManager) _DamageTextPoolManager = &damageRing;
  if (!_UITextPoolManager) _UITextPoolManager = &textRing;
}

void UIPoolManager::OnDestroy() {
  // A later copy being destroyed must not clear the registered manager.
  if (instance == this) instance = nullptr;
}

void UIPoolManager::PoolingDamageText(int type, const std::string& text, Vec2 targetPos, float height,
                                      bool hiteffect) {
  // The range check on type guards the four-entry colour tables. Number and spark are decided
  // separately, so a hit with its number hidden can still spark.
  if (OptionManager::damage_chk == 0 && type >= 0 && type < 4 && _DamageTextPoolManager)
    _DamageTextPoolManager->PoolingText(text, targetPos, height, type, color_DamageTopcolor[type],
                                        color_DamagePoolBottmcolor[type]);
  if (OptionManager::effect_chk == 0 && hiteffect) EffectPooling(targetPos);
}

void UIPoolManager::PoolingDamageText(int type, const platform::BigInteger& amount, Vec2 targetPos, float height,
                                      bool hiteffect) {
  // Most hits of a long idle land with the numbers hidden (the battery saver hides them).
  if (OptionManager::damage_chk == 0 && type >= 0 && type < 4 && _DamageTextPoolManager)
    _DamageTextPoolManager->PoolingText(Utility::GetUnitText(amount), targetPos, height, type,
                                        color_DamageTopcolor[type], color_DamagePoolBottmcolor[type]);
  if (OptionManager::effect_chk == 0 && hiteffect) EffectPooling(targetPos);
}

void UIPoolManager::ItemGetObjectPool(int type, int index, int amount, const platform::BigInteger& exp,
                                      const platform::BigInteger& gold,
                                      const platform::BigInteger& enchantstone) {
  if (_UIItemGetPoolManager) _UIItemGetPoolManager->ItemGetObjectPool(type, index, amount, exp, gold, enchantstone);
}

void UIPoolManager::PoolingText(const std::string& text, Vec2 targetPos, float height) {
  // Shares the damage ring, so these texts and the damage numbers push each other out.
  // UIPoolingText uses the separate text ring.
  if (_DamageTextPoolManager) _DamageTextPoolManager->PoolingText(text, targetPos, height);
}

void UIPoolManager::PoolingText(const std::string& text, Vec2 targetPos, float height, Color color) {
  if (_DamageTextPoolManager) _DamageTextPoolManager->PoolingText(text, targetPos, height, color);
}

void UIPoolManager::UIPoolingText(const std::string& text, Vec2 targetPos, float height) {
  if (_UITextPoolManager) _UITextPoolManager->PoolingText(text, targetPos, height);
}

void UIPoolManager::UIPoolingText(const std::string& text, Vec2 targetPos, float height, Color color) {
  if (_UITextPoolManager) _UITextPoolManager->PoolingText(text, targetPos, height, color);
}

// Does not look at effect_chk itself; PoolingDamageText tests it before calling.
void UIPoolManager::EffectPooling(Vec2 targetPos) {
  if (obj_NormalHitEffect.empty()) return;
  if (iNormalHitIndex < 0 || iNormalHitIndex >= static_cast<int>(obj_NormalHitEffect.size())) iNormalHitIndex = 0;
  auto* spark = obj_NormalHitEffect[iNormalHitIndex];
  if (spark && !spark->activeSelf()) {  // a spark still shown is left alone
    spark->transform.SetPosition(targetPos);
    spark->SetActive(true);
  }
  // Moves on even when the spark was busy, so the next hit tries another one. While all are
  // showing, hits add no spark.
  if (++iNormalHitIndex >= static_cast<int>(obj_NormalHitEffect.size())) iNormalHitIndex = 0;
}

// Clears the damage ring only; plain UI texts, the feed and sparks run on.
void UIPoolManager::PoolingStop() {
  if (_DamageTextPoolManager) _DamageTextPoolManager->PoolingStop();
}
