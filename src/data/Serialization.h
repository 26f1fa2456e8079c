// The two JSON list wrappers every stored list and the cloud save go through:
//   Serialization<T>  {"t":[...]}          one list
//   Msg<T>            {"d":[{"t":[...]}]}   a list of such lists
// T is int or std::string. Texts are compact (no whitespace), ints bare, texts JSON strings.
// Nesting goes by text: a Msg<int> text becomes one element of a list of texts.
// A text that is not of this form reads as an empty record (and Parse reports false): a damaged
// stored list never crashes a loader. Depends on: platform/Json, platform/Log.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Json.h"
#include "platform/Log.h"

namespace wrapper_detail {

template <class T>
bool ReadList(const platform::Json& arr, std::vector<T>& out) {
  if (!arr.is_array()) return false;
  out.clear();
  out.reserve(arr.size());
  for (const auto& e : arr) {
    if constexpr (std::is_same_v<T, int>) {
      if (!e.is_number_integer()) return false;
      int64_t v = e.get<int64_t>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
      out.push_back(static_cast<int>(v));
    } else {
      if (!e.is_string()) return false;
      out.push_back(e.get<std::string>());
    }
  }
  return true;
}

// The one member of a wrapper object, or nullptr when the text has another shape.
inline const platform::Json* Member(const platform::Json& j, const char* name) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

}  // namespace wrapper_detail

template <class T>
struct Serialization {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, std::string>, "int or text lists");
  std::vector<T> t;

  Serialization() = default;
  explicit Serialization(std::vector<T> list) : t(std::move(list)) {}

  std::vector<T>& ToList() { return t; }
  const std::vector<T>& ToList() const { return t; }

  platform::Json ToJsonValue() const { return platform::Json{{"t", t}}; }
  std::string ToJson() const { return platform::DumpJson(ToJsonValue()); }

  static bool FromJsonValue(const platform::Json& j, Serialization& out) {
    const platform::Json* list = wrapper_detail::Member(j, "t");
    return list && wrapper_detail::ReadList(*list, out.t);
  }
  // False (and an empty record) when the text is not a Serialization text.
  static bool Parse(std::string_view text, Serialization& out) {
    out.t.clear();
    if (text.empty()) return true;  // an empty text is an empty record
    auto j = platform::ParseJson(text);
    if (j && FromJsonValue(*j, out)) return true;
    out.t.clear();
    platform::LogWarn("list text is not a {\"t\":[...]} record; read as empty");
    return false;
  }
  static Serialization FromJson(std::string_view text) {
    Serialization s;
    Parse(text, s);
    return s;
  }
};

template <class T>
struct Msg {
  std::vector<Serialization<T>> d;

  Msg() = default;
  explicit Msg(std::vector<Serialization<T>> lists) : d(std::move(lists)) {}

  platform::Json ToJsonValue() const {
    platform::Json arr = platform::Json::array();
    for (const auto& s : d) arr.push_back(s.ToJsonValue());
    return platform::Json{{"d", std::move(arr)}};
  }
  std::string ToJson() const { return platform::DumpJson(ToJsonValue()); }

  static bool FromJsonValue(const platform::Json& j, Msg& out) {
    const platform::Json* lists = wrapper_detail::Member(j, "d");
    if (!lists || !lists->is_array()) return false;
    out.d.clear();
    out.d.reserve(lists->size());
    for (const auto& e : *lists) {
      Serialization<T> s;
      if (!Serialization<T>::FromJsonValue(e, s)) return false;
      out.d.push_back(std::move(s));
    }
    return true;
  }
  // False (and an empty record) when the text is not a Msg text.
  static bool Parse(std::string_view text, Msg& out) {
    out.d.clear();
    if (text.empty()) return true;  // an empty text is an empty record
    auto j = platform::ParseJson(text);
    if (j && FromJsonValue(*j, out)) return true;
    out.d.clear();
    platform::LogWarn("list text is not a {\"d\":[{\"t\":[...]}]} record; read as empty");
    return false;
  }
  static Msg FromJson(std::string_view text) {
    Msg m;
    Parse(text, m);
    return m;
  }
};
