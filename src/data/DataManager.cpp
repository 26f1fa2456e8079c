/*
 * Looks up stored values by name or key and passes reads and writes on to GuardedStore once their
 * kind has been checked. A call by key first finds its descriptor in the catalogue, then goes
 * through the overload that takes a descriptor, so both routes obey the same kind rule. The
 * catalogue is a compile-time table, and a hash map over its keys is built at the first lookup.
 * Amounts take a shorter way, from number to text to the property's own key.
 */
#include "data/DataManager.h"

#include <string>
#include <unordered_map>

#include "platform/BigInteger.h"
#include "platform/Log.h"

// The 379 player values and the ledger of granted store purchases.
static_assert(DataManager::kStoredPropertyCount == 380, "the store holds 380 keys");

// A linear scan over all entries, unlike FindByKey, so it suits occasional lookups better than
// frequent ones.
const StoredPropertyInfo* DataManager::FindByName(std::string_view name) {
  for (const auto& p : kStoredProperties)
    if (name == p.name) return &p;
  return nullptr;
}

const StoredPropertyInfo* DataManager::FindByKey(std::string_view key) {
  // Built once; the keys are string literals that live as long as the program.
  static const std::unordered_map<std::string_view, const StoredPropertyInfo*> byKey = [] {
    std::unordered_map<std::string_view, const StoredPropertyInfo*> m;
    // emplace keeps the first entry if two properties share a key.
    for (const auto& p : kStoredProperties) m.emplace(p.key, &p);
    return m;
  }();
  auto it = byKey.find(key);
  return it == byKey.end() ? nullptr : it->second;
}

void TextProperty::setAmount(const platform::BigInteger& v) const {
  // One buffer per thread: its capacity is reused between calls, and two threads cannot overwrite
  // each other's text.
  thread_local std::string text;
  v.ToStringInto(text);
  set(text);
}

namespace {

// Shared gate of the overloads that take a key: an unknown key is logged here and comes back as
// nullptr, which the callers turn into 0, an empty text or no write.
const StoredPropertyInfo* Catalogued(std::string_view key) {
  const StoredPropertyInfo* p = DataManager::FindByKey(key);
  if (!p) platform::LogError("Stored key " + std::string(key) + " is not in the catalogue; not read or written");
  return p;
}

}  // namespace

int DataManager::GetInt(std::string_view key) {
  const StoredPropertyInfo* p = Catalogued(key);
  return p ? GetInt(*p) : 0;
}
float DataManager::GetFloat(std::string_view key) {
  const StoredPropertyInfo* p = Catalogued(key);
  return p ? GetFloat(*p) : 0.0f;
}
std::string DataManager::GetText(std::string_view key) {
  const StoredPropertyInfo* p = Catalogued(key);
  return p ? GetText(*p) : std::string();
}
void DataManager::SetInt(std::string_view key, int v) {
  if (const StoredPropertyInfo* p = Catalogued(key)) SetInt(*p, v);
}
void DataManager::SetFloat(std::string_view key, float v) {
  if (const StoredPropertyInfo* p = Catalogued(key)) SetFloat(*p, v);
}
void DataManager::SetText(std::string_view key, std::string_view v) {
  if (const StoredPropertyInfo* p = Catalogued(key)) SetText(*p, v);
}

int DataManager::GetInt(const StoredPropertyInfo& p) {
  // The kind is checked before the store is touched, so a text entry is never read as a number;
  // the other five accessors do the same for their kinds.
  return IsIntKind(p.kind) ? GuardedStore::GetInt(p.key) : 0;
}

float DataManager::GetFloat(const StoredPropertyInfo& p) {
  return p.kind == StoredKind::Float ? GuardedStore::GetFloat(p.key) : 0.0f;
}

std::string DataManager::GetText(const StoredPropertyInfo& p) {
  return IsTextKind(p.kind) ? GuardedStore::GetString(p.key) : std::string();
}

void DataManager::SetInt(const StoredPropertyInfo& p, int v) {
  if (IsIntKind(p.kind)) GuardedStore::SetInt(p.key, v);
}

void DataManager::SetFloat(const StoredPropertyInfo& p, float v) {
  if (p.kind == StoredKind::Float) GuardedStore::SetFloat(p.key, v);
}

void DataManager::SetText(const StoredPropertyInfo& p, std::string_view v) {
  if (IsTextKind(p.kind)) GuardedStore::SetString(p.key, v);
}

bool DataManager::HasKey(const StoredPropertyInfo& p) { return GuardedStore::HasKey(p.key); }

// A failing check is told by the fallback coming back whatever the fallback is.
bool DataManager::FailsCheck(const StoredPropertyInfo& p) {
  // A missing entry would also read as the fallback, so it is ruled out first and does not count
  // as damaged.
  if (!GuardedStore::HasKey(p.key)) return false;
  // Two different fallbacks tell a real value from a failed read. A sound entry holding -1 reads
  // -1 both times, so the second test is false; a damaged one reads -1 and then 0, and both hold.
  if (IsIntKind(p.kind)) return GuardedStore::GetInt(p.key, -1) == -1 && GuardedStore::GetInt(p.key, 0) == 0;
  if (IsTextKind(p.kind)) return GuardedStore::GetString(p.key, "\x01") == "\x01";
  return GuardedStore::GetFloat(p.key, -1.0f) == -1.0f && GuardedStore::GetFloat(p.key, 0.0f) == 0.0f;
}
