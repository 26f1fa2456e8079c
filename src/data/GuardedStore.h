// GuardedStore: the tamper-checked layer over the platform preference store.
//
// Each value entry K has two companions written with it in one store transaction:
//   K + "_encryption_check"  MD5 hex of  type word "_" private key "_" check key[i] "_" value text
//   K + "_used_key"          i, the check key index 0..4, drawn anew at every write
// A read takes the entry and both companions in one store read and returns the value only when
// its check still matches; otherwise the fallback.
// Nothing is cached, reported or repaired. Depends on: platform/PrefStore, Format, Text,
// Settings (privateKey, checkKeys).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/PrefStore.h"

class GuardedStore {
 public:
  static void SetInt(std::string_view key, int v);
  static void SetFloat(std::string_view key, float v);
  static void SetString(std::string_view key, std::string_view v);

  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static std::string GetString(std::string_view key, std::string_view fallback = {});

  // Several guarded writes in one store transaction: each key gets the same three entries as
  // its single write, and either every key is stored or none is (the cloud restore).
  class Batch {
   public:
    void Int(std::string_view key, int v);
    void Float(std::string_view key, float v);
    void Text(std::string_view key, std::string_view v);
    size_t Keys() const { return entries_.size() / 3; }
    const std::vector<platform::PrefEntry>& Entries() const { return entries_; }

   private:
    std::vector<platform::PrefEntry> entries_;
  };
  static void Write(const Batch& batch);

  // Whether the value entry exists; the check is not consulted.
  static bool HasKey(std::string_view key);
  // Deletes the value and both companions.
  static void DeleteKey(std::string_view key);

  // The texts that enter the digest.
  static std::string ValueText(int v);
  static std::string ValueText(float v);  // v * 1000 floored, general form ("1500", "1.234568E+07")
  // 32 lowercase hex digits; keyIndex must be 0..4.
  static std::string Digest(std::string_view typeWord, int keyIndex, std::string_view valueText);

  static constexpr const char* kCheckSuffix = "_encryption_check";
  static constexpr const char* kIndexSuffix = "_used_key";
  static std::string CheckKey(std::string_view key) { return std::string(key) + kCheckSuffix; }
  static std::string IndexKey(std::string_view key) { return std::string(key) + kIndexSuffix; }

  static constexpr const char* kIntWord = "int";
  static constexpr const char* kFloatWord = "float";
  static constexpr const char* kStringWord = "string";
  static constexpr int kCheckKeyCount = 5;

 private:
  friend class Batch;
  static int DrawKeyIndex();
};
