#include "data/GuardedStore.h"

#include <array>
#include <cmath>
#include <random>
#include <variant>
#include <vector>

#include "platform/Format.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "platform/Text.h"

namespace {

// The key index only has to vary between writes; it draws from its own generator so store
// writes never shift the game's seeded random sequence.
std::mt19937& KeyIndexEngine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

// The digest's input text, composed in a reused buffer.
const std::string& DigestInput(std::string_view typeWord, int keyIndex, std::string_view valueText) {
  const auto& s = platform::Settings::Get();
  thread_local std::string text;
  text.clear();
  text.append(typeWord).append("_").append(s.privateKey).append("_");
  text.append(s.checkKeys[static_cast<size_t>(keyIndex)]).append("_").append(valueText);
  return text;
}

// Values into entries that may already hold one: a text of the same kind keeps its buffer.
void Put(platform::PrefValue& slot, int32_t v) { slot = v; }
void Put(platform::PrefValue& slot, float v) { slot = v; }
void Put(platform::PrefValue& slot, std::string_view v) {
  if (auto* text = std::get_if<std::string>(&slot)) text->assign(v);
  else slot.emplace<std::string>(v);
}
std::string& TextOf(platform::PrefValue& slot) {
  if (!std::holds_alternative<std::string>(slot)) slot.emplace<std::string>();
  return std::get<std::string>(slot);
}

// The value entry and its two companions into e[0..2], keys and texts written into the
// entries' own buffers.
template <typename V>
void FillGuarded(platform::PrefEntry* e, std::string_view key, V value, std::string_view typeWord,
                 std::string_view valueText, int keyIndex) {
  e[0].key.assign(key);
  Put(e[0].value, value);
  e[1].key.assign(key).append(GuardedStore::kCheckSuffix);
  platform::Md5HexTo(DigestInput(typeWord, keyIndex, valueText), TextOf(e[1].value));
  e[2].key.assign(key).append(GuardedStore::kIndexSuffix);
  e[2].value = static_cast<int32_t>(keyIndex);
}

template <typename V>
void AppendGuarded(std::vector<platform::PrefEntry>& entries, std::string_view key, V value,
                   std::string_view typeWord, std::string_view valueText, int keyIndex) {
  entries.resize(entries.size() + 3);
  FillGuarded(entries.data() + entries.size() - 3, key, value, typeWord, valueText, keyIndex);
}

// A single write is made every time a kill pays out, so its three entries are kept and
// refilled rather than built anew (the store below never writes back through this layer).
template <typename V>
void WriteGuarded(std::string_view key, V value, std::string_view typeWord, std::string_view valueText,
                  int keyIndex) {
  thread_local std::vector<platform::PrefEntry> kept(3);
  FillGuarded(kept.data(), key, value, typeWord, valueText, keyIndex);
  platform::Prefs().SetBatch(kept);
}

}  // namespace

int GuardedStore::DrawKeyIndex() {
  std::uniform_real_distribution<float> r(0.0f, 1.0f);
  int i = static_cast<int>(std::floor(r(KeyIndexEngine()) * kCheckKeyCount));
  return i < 0 ? 0 : (i >= kCheckKeyCount ? kCheckKeyCount - 1 : i);
}

std::string GuardedStore::ValueText(int v) { return std::to_string(v); }

std::string GuardedStore::ValueText(float v) {
  float scaled = v * 1000.0f;
  float whole = std::floor(scaled);
  return platform::FormatFloat(whole);
}

namespace {

// A value entry read with its two companions in one store read, into buffers reused from read
// to read: no key text, digest or slot is allocated anew.
struct GuardedRead {
  std::string checkKey, indexKey, digest;
  std::array<platform::PrefSlot, 3> slots;  // value, check, key index
};

GuardedRead& ReadGuarded(std::string_view key) {
  thread_local GuardedRead r;
  r.checkKey.assign(key).append(GuardedStore::kCheckSuffix);
  r.indexKey.assign(key).append(GuardedStore::kIndexSuffix);
  const std::array<std::string_view, 3> keys{key, r.checkKey, r.indexKey};
  platform::Prefs().GetMany(keys, r.slots);
  return r;
}

// The slot's value when it holds kind T, as the store's typed reads give it.
template <typename T>
const T* SlotValue(const platform::PrefSlot& s) {
  return s.found ? std::get_if<T>(&s.value) : nullptr;
}

bool CheckHolds(GuardedRead& r, std::string_view typeWord, std::string_view valueText) {
  const int32_t* index = SlotValue<int32_t>(r.slots[2]);
  int i = index ? *index : 0;
  // An index edited outside 0..4 never selects a key beyond the five: the check fails.
  if (i < 0 || i >= GuardedStore::kCheckKeyCount) return false;
  const std::string* stored = SlotValue<std::string>(r.slots[1]);
  if (!stored || stored->empty()) return false;  // missing check entry
  platform::Md5HexTo(DigestInput(typeWord, i, valueText), r.digest);
  return *stored == r.digest;
}

}  // namespace

std::string GuardedStore::Digest(std::string_view typeWord, int keyIndex, std::string_view valueText) {
  return platform::Md5Hex(DigestInput(typeWord, keyIndex, valueText));
}

void GuardedStore::SetInt(std::string_view key, int v) {
  WriteGuarded(key, static_cast<int32_t>(v), kIntWord, ValueText(v), DrawKeyIndex());
}

void GuardedStore::SetFloat(std::string_view key, float v) {
  WriteGuarded(key, v, kFloatWord, ValueText(v), DrawKeyIndex());
}

void GuardedStore::SetString(std::string_view key, std::string_view v) {
  WriteGuarded(key, v, kStringWord, v, DrawKeyIndex());
}

int GuardedStore::GetInt(std::string_view key, int fallback) {
  GuardedRead& r = ReadGuarded(key);
  const int32_t* stored = SlotValue<int32_t>(r.slots[0]);
  int v = stored ? *stored : 0;
  return CheckHolds(r, kIntWord, ValueText(v)) ? v : fallback;
}

float GuardedStore::GetFloat(std::string_view key, float fallback) {
  GuardedRead& r = ReadGuarded(key);
  const float* stored = SlotValue<float>(r.slots[0]);
  float v = stored ? *stored : 0.0f;
  return CheckHolds(r, kFloatWord, ValueText(v)) ? v : fallback;
}

std::string GuardedStore::GetString(std::string_view key, std::string_view fallback) {
  GuardedRead& r = ReadGuarded(key);
  const std::string* stored = SlotValue<std::string>(r.slots[0]);
  std::string_view v = stored ? std::string_view(*stored) : std::string_view();
  if (CheckHolds(r, kStringWord, v)) return std::string(v);
  return std::string(fallback);
}

void GuardedStore::Batch::Int(std::string_view key, int v) {
  AppendGuarded(entries_, key, static_cast<int32_t>(v), kIntWord, ValueText(v), DrawKeyIndex());
}

void GuardedStore::Batch::Float(std::string_view key, float v) {
  AppendGuarded(entries_, key, v, kFloatWord, ValueText(v), DrawKeyIndex());
}

void GuardedStore::Batch::Text(std::string_view key, std::string_view v) {
  AppendGuarded(entries_, key, v, kStringWord, v, DrawKeyIndex());
}

void GuardedStore::Write(const Batch& batch) {
  if (!batch.Entries().empty()) platform::Prefs().SetBatch(batch.Entries());
}

bool GuardedStore::HasKey(std::string_view key) { return platform::Prefs().HasKey(key); }

void GuardedStore::DeleteKey(std::string_view key) {
  platform::Prefs().DeleteKeys({std::string(key), CheckKey(key), IndexKey(key)});
}
