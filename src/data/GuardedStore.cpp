#include "data/GuardedStore.h"

#include <cmath>
#include <random>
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

void AppendGuarded(std::vector<platform::PrefEntry>& entries, std::string_view key, platform::PrefValue value,
                   std::string_view typeWord, std::string_view valueText, int keyIndex) {
  entries.push_back({std::string(key), std::move(value)});
  entries.push_back({GuardedStore::CheckKey(key), GuardedStore::Digest(typeWord, keyIndex, valueText)});
  entries.push_back({GuardedStore::IndexKey(key), static_cast<int32_t>(keyIndex)});
}

void WriteGuarded(std::string_view key, platform::PrefValue value, std::string_view typeWord,
                  std::string_view valueText, int keyIndex) {
  std::vector<platform::PrefEntry> entries;
  entries.reserve(3);
  AppendGuarded(entries, key, std::move(value), typeWord, valueText, keyIndex);
  platform::Prefs().SetBatch(entries);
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

std::string GuardedStore::Digest(std::string_view typeWord, int keyIndex, std::string_view valueText) {
  const auto& s = platform::Settings::Get();
  thread_local std::string text;  // reused: a read checks one digest per value
  text.clear();
  text.append(typeWord).append("_").append(s.privateKey).append("_");
  text.append(s.checkKeys[static_cast<size_t>(keyIndex)]).append("_").append(valueText);
  return platform::Md5Hex(text);
}

bool GuardedStore::CheckHolds(std::string_view key, std::string_view typeWord, std::string_view valueText) {
  auto& prefs = platform::Prefs();
  thread_local std::string name;  // the companions' keys, composed without a new string per read
  name.assign(key).append(kIndexSuffix);
  int i = prefs.GetInt(name, 0);
  // An index edited outside 0..4 never selects a key beyond the five: the check fails.
  if (i < 0 || i >= kCheckKeyCount) return false;
  name.assign(key).append(kCheckSuffix);
  std::string stored = prefs.GetString(name);
  if (stored.empty()) return false;  // missing check entry
  return stored == Digest(typeWord, i, valueText);
}

void GuardedStore::SetInt(std::string_view key, int v) {
  WriteGuarded(key, static_cast<int32_t>(v), kIntWord, ValueText(v), DrawKeyIndex());
}

void GuardedStore::SetFloat(std::string_view key, float v) {
  WriteGuarded(key, v, kFloatWord, ValueText(v), DrawKeyIndex());
}

void GuardedStore::SetString(std::string_view key, std::string_view v) {
  WriteGuarded(key, std::string(v), kStringWord, v, DrawKeyIndex());
}

int GuardedStore::GetInt(std::string_view key, int fallback) {
  int v = platform::Prefs().GetInt(key, 0);
  return CheckHolds(key, kIntWord, ValueText(v)) ? v : fallback;
}

float GuardedStore::GetFloat(std::string_view key, float fallback) {
  float v = platform::Prefs().GetFloat(key, 0.0f);
  return CheckHolds(key, kFloatWord, ValueText(v)) ? v : fallback;
}

std::string GuardedStore::GetString(std::string_view key, std::string_view fallback) {
  std::string v = platform::Prefs().GetString(key);
  if (CheckHolds(key, kStringWord, v)) return v;
  return std::string(fallback);
}

void GuardedStore::Batch::Int(std::string_view key, int v) {
  AppendGuarded(entries_, key, static_cast<int32_t>(v), kIntWord, ValueText(v), DrawKeyIndex());
}

void GuardedStore::Batch::Float(std::string_view key, float v) {
  AppendGuarded(entries_, key, v, kFloatWord, ValueText(v), DrawKeyIndex());
}

void GuardedStore::Batch::Text(std::string_view key, std::string_view v) {
  AppendGuarded(entries_, key, std::string(v), kStringWord, v, DrawKeyIndex());
}

void GuardedStore::Write(const Batch& batch) {
  if (!batch.Entries().empty()) platform::Prefs().SetBatch(batch.Entries());
}

bool GuardedStore::HasKey(std::string_view key) { return platform::Prefs().HasKey(key); }

void GuardedStore::DeleteKey(std::string_view key) {
  platform::Prefs().DeleteKeys({std::string(key), CheckKey(key), IndexKey(key)});
}
