// DataManager: every stored player value as a static property named after its key.
//
//   DataManager::PLAYER_GOLD = "1200";           // writes value, check and key index at once
//   std::string gold = DataManager::PLAYER_GOLD;  // reads through the tamper check
//   int stage = DataManager::NORMAL_STAGE_INDEX.get();
//
// The properties come from data/StoredProperties.def; the same table gives the descriptors in
// DataManager::Properties() for code that walks every key (title loader, cloud save).
// A read that is missing or fails its check gives 0, 0.0 or the empty text. A write does
// nothing else: no cache, no comparison, no event. Depends on: data/GuardedStore.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/GuardedStore.h"
#include "platform/Statics.h"

namespace platform {
class BigInteger;
}

enum class StoredKind : uint8_t { Int, MaskedInt, Float, Text, MaskedText };

// The platform kind of the value entry: masked values are stored as their plain kind.
constexpr bool IsIntKind(StoredKind k) { return k == StoredKind::Int || k == StoredKind::MaskedInt; }
constexpr bool IsTextKind(StoredKind k) { return k == StoredKind::Text || k == StoredKind::MaskedText; }

struct StoredPropertyInfo {
  const char* name;  // the property's name
  const char* key;   // the stored key (differs from the name for five properties)
  StoredKind kind;
};

struct IntProperty {
  const char* key;
  int get() const { return GuardedStore::GetInt(key); }
  void set(int v) const { GuardedStore::SetInt(key, v); }
  operator int() const { return get(); }
  const IntProperty& operator=(int v) const { set(v); return *this; }
  const IntProperty& operator+=(int v) const { set(get() + v); return *this; }
  const IntProperty& operator-=(int v) const { set(get() - v); return *this; }
};

struct FloatProperty {
  const char* key;
  float get() const { return GuardedStore::GetFloat(key); }
  void set(float v) const { GuardedStore::SetFloat(key, v); }
  operator float() const { return get(); }
  const FloatProperty& operator=(float v) const { set(v); return *this; }
};

struct TextProperty {
  const char* key;
  std::string get() const { return GuardedStore::GetString(key); }
  void set(std::string_view v) const { GuardedStore::SetString(key, v); }
  operator std::string() const { return get(); }
  const TextProperty& operator=(std::string_view v) const { set(v); return *this; }
  const TextProperty& operator=(const std::string& v) const { set(v); return *this; }
  const TextProperty& operator=(const char* v) const { set(v); return *this; }
  // An amount's decimal text, composed in a kept buffer (currencies are written at every kill).
  void setAmount(const platform::BigInteger& v) const;
};

template <StoredKind K> struct StoredPropertyType;
template <> struct StoredPropertyType<StoredKind::Int> { using type = IntProperty; };
template <> struct StoredPropertyType<StoredKind::MaskedInt> { using type = IntProperty; };
template <> struct StoredPropertyType<StoredKind::Float> { using type = FloatProperty; };
template <> struct StoredPropertyType<StoredKind::Text> { using type = TextProperty; };
template <> struct StoredPropertyType<StoredKind::MaskedText> { using type = TextProperty; };

class DataManager {
 public:
#define DM_PROPERTY(name, key, kind) \
  static constexpr StoredPropertyType<StoredKind::kind>::type name{key};
#include "data/StoredProperties.def"
#undef DM_PROPERTY

  static constexpr std::array kStoredProperties{
#define DM_PROPERTY(name, key, kind) StoredPropertyInfo{#name, key, StoredKind::kind},
#include "data/StoredProperties.def"
#undef DM_PROPERTY
  };
  static constexpr size_t kStoredPropertyCount = kStoredProperties.size();

  static std::span<const StoredPropertyInfo> Properties() { return kStoredProperties; }
  // By property name or by stored key; nullptr when none.
  static const StoredPropertyInfo* FindByName(std::string_view name);
  static const StoredPropertyInfo* FindByKey(std::string_view key);

  // Reads and writes by descriptor, for code that walks the table. A call of the wrong kind
  // reads 0 / empty and writes nothing.
  static int GetInt(const StoredPropertyInfo& p);
  static float GetFloat(const StoredPropertyInfo& p);
  static std::string GetText(const StoredPropertyInfo& p);
  static void SetInt(const StoredPropertyInfo& p, int v);
  static void SetFloat(const StoredPropertyInfo& p, float v);
  static void SetText(const StoredPropertyInfo& p, std::string_view v);

  // Whether the store holds the entry at all, and whether a held entry fails its check (its
  // reads fall back to 0 or empty): the title loader tells a new player from a damaged save.
  static bool HasKey(const StoredPropertyInfo& p);
  static bool FailsCheck(const StoredPropertyInfo& p);

  // By stored key, for the families whose key is built from an index ("ARTIFACT_LEVEL_07"). The
  // catalogue is the one list of keys: a key outside it is logged, reads 0 / empty and writes
  // nothing (a call of the wrong kind as by descriptor).
  static int GetInt(std::string_view key);
  static float GetFloat(std::string_view key);
  static std::string GetText(std::string_view key);
  static void SetInt(std::string_view key, int v);
  static void SetFloat(std::string_view key, float v);
  static void SetText(std::string_view key, std::string_view v);

  // In memory only: carried between the title scene, the play scene and the cloud save.
  static inline std::string TempPlayerName;
  static inline std::string TempPlayerCode;
  static inline int PLAYER_rank = 0;
  static inline std::string weapon_data;
  static inline std::string ring_data;
  static inline std::string necklase_data;
  static inline int equip_weapon_index = 0;
  static inline int equip_ring_index = 0;
  static inline int equip_necklase_index = 0;
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kDataManagerStatics{
    "DataManager", platform::StaticsScope::Run,
    DataManager::TempPlayerName,
    DataManager::TempPlayerCode,
    DataManager::PLAYER_rank,
    DataManager::weapon_data,
    DataManager::ring_data,
    DataManager::necklase_data,
    DataManager::equip_weapon_index,
    DataManager::equip_ring_index,
    DataManager::equip_necklase_index};
