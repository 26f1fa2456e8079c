// In-memory preference store with the file store's semantics, and the process-wide store.
#include "platform/PrefStore.h"

namespace platform {
namespace {

template <typename T>
T Read(const std::map<std::string, PrefValue, std::less<>>& m, std::string_view key, T fallback) {
  auto it = m.find(key);
  if (it == m.end()) return fallback;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return fallback;  // another kind
}

std::unique_ptr<PrefStore>& Installed() {
  static std::unique_ptr<PrefStore> store;
  return store;
}

}  // namespace

int32_t MemoryPrefStore::GetInt(std::string_view key, int32_t fallback) {
  return Read<int32_t>(entries_, key, fallback);
}
float MemoryPrefStore::GetFloat(std::string_view key, float fallback) {
  return Read<float>(entries_, key, fallback);
}
std::string MemoryPrefStore::GetString(std::string_view key, std::string_view fallback) {
  return Read<std::string>(entries_, key, std::string(fallback));
}
bool MemoryPrefStore::HasKey(std::string_view key) { return entries_.find(key) != entries_.end(); }

void MemoryPrefStore::GetMany(std::span<const std::string_view> keys, std::span<PrefSlot> out) {
  for (size_t i = 0; i < keys.size() && i < out.size(); ++i) {
    auto it = entries_.find(keys[i]);
    out[i].found = it != entries_.end();
    if (out[i].found) out[i].value = it->second;  // same kind: the text assigns into its buffer
  }
}

void MemoryPrefStore::SetInt(std::string_view key, int32_t v) { entries_[std::string(key)] = v; }
void MemoryPrefStore::SetFloat(std::string_view key, float v) { entries_[std::string(key)] = v; }
void MemoryPrefStore::SetString(std::string_view key, std::string_view v) {
  entries_[std::string(key)] = std::string(v);
}
void MemoryPrefStore::SetBatch(const std::vector<PrefEntry>& entries) {
  // A guarded write's value, check and key index sort next to one another: each entry first
  // tries the place right after the one before, and searches the map only when that misses.
  auto at = entries_.end();
  for (const auto& e : entries) {
    if (at != entries_.end()) ++at;
    if (at == entries_.end() || at->first != e.key) at = entries_.try_emplace(e.key).first;
    at->second = e.value;
  }
}
void MemoryPrefStore::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}
void MemoryPrefStore::DeleteKeys(const std::vector<std::string>& keys) {
  for (const auto& k : keys) DeleteKey(k);
}
void MemoryPrefStore::DeleteAll() { entries_.clear(); }
std::vector<std::string> MemoryPrefStore::Keys() {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [k, v] : entries_) out.push_back(k);
  return out;
}

std::unique_ptr<PrefStore> MakeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

PrefStore& Prefs() {
  auto& s = Installed();
  if (!s) s = MakeMemoryPrefStore();  // nothing installed: a store that forgets, never a crash
  return *s;
}
void SetPrefs(std::unique_ptr<PrefStore> store) { Installed() = std::move(store); }
bool HasPrefs() { return Installed() != nullptr; }

}  // namespace platform
