#include "data/DataManager.h"

static_assert(DataManager::kStoredPropertyCount == 379, "the store holds 379 keys");

const StoredPropertyInfo* DataManager::FindByName(std::string_view name) {
  for (const auto& p : kStoredProperties)
    if (name == p.name) return &p;
  return nullptr;
}

const StoredPropertyInfo* DataManager::FindByKey(std::string_view key) {
  for (const auto& p : kStoredProperties)
    if (key == p.key) return &p;
  return nullptr;
}

int DataManager::GetInt(const StoredPropertyInfo& p) {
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
  if (!GuardedStore::HasKey(p.key)) return false;
  if (IsIntKind(p.kind)) return GuardedStore::GetInt(p.key, -1) == -1 && GuardedStore::GetInt(p.key, 0) == 0;
  if (IsTextKind(p.kind)) return GuardedStore::GetString(p.key, "\x01") == "\x01";
  return GuardedStore::GetFloat(p.key, -1.0f) == -1.0f && GuardedStore::GetFloat(p.key, 0.0f) == 0.0f;
}
