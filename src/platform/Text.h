// Text routines: MD5, regular expressions (RE2, UTF-8), UTF-16 length, markup escaping.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// 32 lowercase hexadecimal digits of the MD5 of the bytes of s.
std::string Md5Hex(std::string_view s);
// The same digits into out (its buffer reused).
void Md5HexTo(std::string_view s, std::string& out);
// MD5 of pieces fed in turn: the same digits as Md5Hex of their concatenation, without
// holding it whole.
class Md5Stream {
 public:
  Md5Stream();
  Md5Stream(const Md5Stream&) = delete;
  Md5Stream& operator=(const Md5Stream&) = delete;
  void Add(std::string_view piece);
  // The 32 digits of everything added. Ends the stream: a second call gives the empty text.
  std::string Hex();

 private:
  std::array<uint32_t, 4> state_;
  unsigned char tail_[64];  // bytes short of a whole block
  size_t tailSize_ = 0;
  uint64_t total_ = 0;
  bool open_ = true;
};

// Full match / partial match with an RE2 pattern (compiled once per pattern text and cached).
bool RegexFullMatch(std::string_view text, const std::string& pattern);
bool RegexPartialMatch(std::string_view text, const std::string& pattern);
std::string RegexReplaceAll(std::string_view text, const std::string& pattern, std::string_view rewrite);

// Length in UTF-16 code units (how the game counts characters of nicknames and chat).
int Utf16Length(std::string_view utf8);
// Replaces invalid UTF-8 sequences with U+FFFD.
std::string SanitizeUtf8(std::string_view s);
// Makes a text safe to show with markup on: '<' becomes a look-alike that never opens a tag.
std::string EscapeMarkup(std::string_view s);
// Percent-encodes for a URL component.
std::string PercentEncode(std::string_view s);
// Percent-encodes every byte for which keep(byte) is false.
std::string PercentEncodeExcept(std::string_view s, bool (*keep)(unsigned char));

}  // namespace platform
