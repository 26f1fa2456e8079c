// Text routines. MD5 through OpenSSL EVP with the digest fetched once and one context per
// thread; RE2 patterns compiled once and kept in a small cache.
#include "platform/Text.h"

#include <openssl/evp.h>
#include <re2/re2.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

const EVP_MD* Md5Digest() {
  static const EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return md;
}

struct CtxDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

void HexTo(const unsigned char* digest, unsigned len, std::string& out) {
  static const char kHex[] = "0123456789abcdef";
  out.resize(len * 2);
  for (unsigned i = 0; i < len; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 0xF];
  }
}

EVP_MD_CTX* ThreadCtx() {
  thread_local std::unique_ptr<EVP_MD_CTX, CtxDeleter> ctx(EVP_MD_CTX_new());
  return ctx.get();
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
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_MD_CTX* ctx = ThreadCtx();
  const EVP_MD* md = Md5Digest();
  out.clear();
  if (!ctx || !md || !EVP_DigestInit_ex2(ctx, md, nullptr) ||
      !EVP_DigestUpdate(ctx, s.data(), s.size()) || !EVP_DigestFinal_ex(ctx, digest, &len))
    return;
  HexTo(digest, len, out);
}

Md5Stream::Md5Stream() : ctx_(EVP_MD_CTX_new()) {
  const EVP_MD* md = Md5Digest();
  ok_ = ctx_ && md && EVP_DigestInit_ex2(static_cast<EVP_MD_CTX*>(ctx_), md, nullptr);
}

Md5Stream::~Md5Stream() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void Md5Stream::Add(std::string_view piece) {
  if (ok_ && !piece.empty()) ok_ = EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), piece.data(), piece.size());
}

std::string Md5Stream::Hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  std::string out;
  if (!ok_ || !EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), digest, &len)) return out;
  ok_ = false;
  HexTo(digest, len, out);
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
