// Text routines. MD5 computed here (its inputs are short store checks, where a library call's
// setup costs more than the hash); RE2 patterns compiled once and kept in a small cache.
#include "platform/Text.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// MD5 (RFC 1321): 64-byte blocks, four rounds of sixteen steps, little-endian words.
constexpr std::array<uint32_t, 64> kMd5Sine{
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr std::array<int, 64> kMd5Shift{7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// One round's sixteen steps; unrolled, each step's shift, constant and word index are fixed
// and the four registers rotate by renaming instead of moves.
template <typename F>
inline void Md5Round(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t (&m)[16], int round,
                     F f) {
#pragma GCC unroll 16
  for (int j = 0; j < 16; ++j) {
    const int i = 16 * round + j;
    static constexpr int kStart[4] = {0, 1, 5, 0}, kStride[4] = {1, 5, 3, 7};
    const uint32_t x = m[(kStart[round] + kStride[round] * j) & 15];
    const uint32_t sum = a + f(b, c, d) + kMd5Sine[i] + x;
    a = d;
    d = c;
    c = b;
    b = b + RotateLeft(sum, kMd5Shift[i]);
  }
}

void Md5Block(std::array<uint32_t, 4>& h, const unsigned char* p) {
  uint32_t m[16];
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(m, p, sizeof m);  // the words are little-endian already
  } else {
    for (int i = 0; i < 16; ++i)
      m[i] = static_cast<uint32_t>(p[4 * i]) | static_cast<uint32_t>(p[4 * i + 1]) << 8 |
             static_cast<uint32_t>(p[4 * i + 2]) << 16 | static_cast<uint32_t>(p[4 * i + 3]) << 24;
  }
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
  Md5Round(a, b, c, d, m, 0, [](uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); });
  Md5Round(a, b, c, d, m, 1, [](uint32_t x, uint32_t y, uint32_t z) { return y ^ (z & (x ^ y)); });
  Md5Round(a, b, c, d, m, 2, [](uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; });
  Md5Round(a, b, c, d, m, 3, [](uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); });
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
}

constexpr std::array<uint32_t, 4> kMd5Start{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// The last n (< 64) bytes, the 0x80 marker, zeros and the bit length of all `total` bytes fill
// one or two last blocks; then the state's words, little-endian, are the digest.
void Md5Finish(std::array<uint32_t, 4>& h, const unsigned char* tail, size_t n, uint64_t total,
               unsigned char (&digest)[16]) {
  unsigned char last[128] = {};
  if (n) std::memcpy(last, tail, n);
  last[n] = 0x80;
  const size_t blocks = n < 56 ? 1 : 2;
  const uint64_t bits = total * 8;
  for (int i = 0; i < 8; ++i) last[blocks * 64 - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
  for (size_t b = 0; b < blocks; ++b) Md5Block(h, last + 64 * b);
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(h[i / 4] >> (8 * (i % 4)));
}

void Md5(std::string_view s, unsigned char (&digest)[16]) {
  std::array<uint32_t, 4> h = kMd5Start;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size();
  for (; n >= 64; n -= 64, p += 64) Md5Block(h, p);
  Md5Finish(h, p, n, s.size(), digest);
}

void HexTo(const unsigned char (&digest)[16], std::string& out) {
  static const char kHex[] = "0123456789abcdef";
  out.resize(32);
  for (int i = 0; i < 16; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 0xF];
  }
}

// Patterns are few and fixed (nickname rules, chat filters); the cap only guards against a
// caller building patterns from data.
constexpr size_t kRegexCacheMax = 64;

// Shared ownership: a caller on another thread keeps its pattern alive across a cache clear.
std::shared_ptr<const RE2> CompiledPattern(const std::string& pattern) {
  static std::mutex mu;
  static std::unordered_map<std::string, std::shared_ptr<const RE2>> cache;
  std::lock_guard<std::mutex> lock(mu);
  auto it = cache.find(pattern);
  if (it != cache.end()) return it->second;
  if (cache.size() >= kRegexCacheMax) cache.clear();
  RE2::Options opt;
  opt.set_log_errors(false);
  auto re = std::make_shared<const RE2>(pattern, opt);
  cache.emplace(pattern, re);
  return re;
}

// Decodes one code point at s[i]; returns its length in bytes, or 0 when the bytes there are
// not valid UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

void Md5HexTo(std::string_view s, std::string& out) {
  unsigned char digest[16];
  Md5(s, digest);
  HexTo(digest, out);
}

Md5Stream::Md5Stream() : state_(kMd5Start) {}

void Md5Stream::Add(std::string_view piece) {
  if (!open_) return;
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  size_t n = piece.size();
  total_ += n;
  if (tailSize_ > 0) {
    const size_t take = std::min(n, sizeof tail_ - tailSize_);
    if (take) std::memcpy(tail_ + tailSize_, p, take);
    tailSize_ += take;
    p += take;
    n -= take;
    if (tailSize_ < sizeof tail_) return;
    Md5Block(state_, tail_);
    tailSize_ = 0;
  }
  for (; n >= 64; n -= 64, p += 64) Md5Block(state_, p);
  if (n) std::memcpy(tail_, p, n);
  tailSize_ = n;
}

std::string Md5Stream::Hex() {
  std::string out;
  if (!open_) return out;
  open_ = false;
  unsigned char digest[16];
  Md5Finish(state_, tail_, tailSize_, total_, digest);
  HexTo(digest, out);
  return out;
}

std::string Md5Hex(std::string_view s) {
  std::string out;
  Md5HexTo(s, out);
  return out;
}

bool RegexFullMatch(std::string_view text, const std::string& pattern) {
  auto re = CompiledPattern(pattern);
  return re->ok() && RE2::FullMatch(re2::StringPiece(text.data(), text.size()), *re);
}

bool RegexPartialMatch(std::string_view text, const std::string& pattern) {
  auto re = CompiledPattern(pattern);
  return re->ok() && RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *re);
}

std::string RegexReplaceAll(std::string_view text, const std::string& pattern, std::string_view rewrite) {
  std::string out(text);
  auto re = CompiledPattern(pattern);
  if (!re->ok()) return out;
  RE2::GlobalReplace(&out, *re, re2::StringPiece(rewrite.data(), rewrite.size()));
  return out;
}

int Utf16Length(std::string_view utf8) {
  int units = 0;
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp;
    size_t n = DecodeUtf8(utf8, i, cp);
    if (n == 0) {
      ++units;  // counted as the U+FFFD it would be shown as
      ++i;
      continue;
    }
    units += cp >= 0x10000 ? 2 : 1;
    i += n;
  }
  return units;
}

std::string SanitizeUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    uint32_t cp;
    size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

// '<' becomes U+FF1C FULLWIDTH LESS-THAN SIGN: it reads the same to a player but can never
// open a tag, and needs no entity decoding in the text renderer.
std::string EscapeMarkup(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '<')
      out += "\xEF\xBC\x9C";
    else
      out += c;
  }
  return out;
}

std::string PercentEncodeExcept(std::string_view s, bool (*keep)(unsigned char)) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size() * 3);
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string PercentEncode(std::string_view s) {
  return PercentEncodeExcept(s, [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
  });
}

}  // namespace platform
