/*
 * Checks the text helpers: MD5 in one call and in pieces, regular expressions, UTF-16 length,
 * UTF-8 repair, markup escaping and percent encoding. The MD5 tests rest on fixed digests first,
 * then on OpenSSL's digest as an independent reference, and then compare the stream with the
 * one-call hash. The other helpers are checked against literal results, with malformed UTF-8,
 * broken patterns and embedded zero bytes among the inputs.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <thread>

#include "platform/Text.h"

using namespace platform;

TEST(Text, Md5HexKnownDigests) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(Md5Hex("한글"), "52b8c54ab4ea672ee6cdfdfef0a31db4");
  EXPECT_EQ(Md5Hex(std::string("a\0b", 3)), Md5Hex(std::string("a\0b", 3)));
  // The explicit length keeps the zero byte inside the string; a hash that stopped there would see
  // just "a".
  EXPECT_NE(Md5Hex(std::string("a\0b", 3)), Md5Hex("a"));
}

// The library's MD5 as the reference for the hash computed here.
std::string ReferenceMd5Hex(std::string_view s) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(s.data(), s.size(), d, &len, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // Each byte gives two digits, high half first, so MD5's 16 bytes become 32 letters.
  for (unsigned i = 0; i < len; ++i) {
    out += kHex[d[i] >> 4];
    out += kHex[d[i] & 0xF];
  }
  return out;
}

// Every length across the one- and two-block tails (55, 56, 63, 64 ...) and several blocks,
// random bytes (zeros and high bytes included), and the store check's own input shape.
TEST(Text, Md5HexMatchesTheLibraryDigestAtEveryLength) {
  // The fixed seed gives the same bytes on each run, so a failing length can be reproduced.
  std::mt19937 rng(7);
  std::string s;
  // MD5 padding adds at least 9 bytes (one marker, eight of length) to fill 64-byte blocks: 55 + 9
  // = 64 still fits one block, while 56 spills into a second.
  for (size_t n = 0; n <= 300; ++n) {
    for (int round = 0; round < 3; ++round) {
      s.resize(n);
      for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
      ASSERT_EQ(Md5Hex(s), ReferenceMd5Hex(s)) << "length " << n;
    }
  }
  s.assign(100000, 'x');
  EXPECT_EQ(Md5Hex(s), ReferenceMd5Hex(s));
  for (std::string_view v : {"string_H4rud4nPr1v4teKey20c_Qk7Lm2Xa_304360",
                             "int_H4rud4nPr1v4teKey20c_Tm5Ko0Ri_-2147483648",
                             "string_H4rud4nPr1v4teKey20c_Np3Hs8Ve_123456789012345678901234567890123456789"}) {
    EXPECT_EQ(Md5Hex(v), ReferenceMd5Hex(v)) << v;
  }
  // Fed in pieces of random sizes, zero included, the stream gives the same digest.
  for (int round = 0; round < 50; ++round) {
    s.resize(rng() % 700);
    for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
    Md5Stream md;
    for (size_t at = 0; at < s.size();) {
      // Pieces run from 0 to 129 bytes, so one may end inside a block or span a whole one. A zero
      // piece leaves at unchanged and the loop draws again.
      const size_t piece = std::min<size_t>(rng() % 130, s.size() - at);
      md.Add(std::string_view(s).substr(at, piece));
      at += piece;
    }
    ASSERT_EQ(md.Hex(), ReferenceMd5Hex(s)) << "length " << s.size();
  }
  // The buffer starts at 46 letters, so Md5HexTo must shorten it to 32 and not just overwrite the
  // front.
  std::string out = "a reused buffer longer than thirty-two letters";
  Md5HexTo("abc", out);
  EXPECT_EQ(out, "900150983cd24fb0d6963f7d28e17f72");
}

// Pieces hash as their concatenation, however the text is cut (empty pieces included).
TEST(Text, Md5StreamMatchesTheWholeText) {
  std::string whole;
  for (int i = 0; i < 3000; ++i) whole += "줄 " + std::to_string(i * 7919 % 1000) + (i % 3 ? "\n" : " ");
  // 63, 64 and 65 straddle the block size, and single bytes also cut through the three-byte 줄. The
  // last substr is clamped to what remains.
  for (size_t cut : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{4096}, whole.size()}) {
    Md5Stream md;
    md.Add("");
    for (size_t at = 0; at < whole.size(); at += cut) md.Add(std::string_view(whole).substr(at, cut));
    EXPECT_EQ(md.Hex(), Md5Hex(whole)) << "pieces of " << cut;
  }
  Md5Stream none;
  EXPECT_EQ(none.Hex(), Md5Hex(""));
  EXPECT_EQ(none.Hex(), "") << "a finished stream gives no second digest";
}

TEST(Text, Md5HexOnSeveralThreads) {
  // Each thread writes to its own element, and the array outlives the joins, so the strings
  // themselves need no lock.
  std::string results[4];
  std::vector<std::thread> ts;
  for (auto& r : results)
    ts.emplace_back([&r] {
      for (int i = 0; i < 200; ++i) r = Md5Hex("abc");
    });
  for (auto& t : ts) t.join();
  for (const auto& r : results) EXPECT_EQ(r, "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Text, RegexHelpers) {
  // The 2 to 8 counts characters, not bytes: 하 is three bytes yet too short, and 하루단12 is eleven
  // bytes yet fits.
  const std::string nick = "[가-힣a-zA-Z0-9]{2,8}";
  EXPECT_TRUE(RegexFullMatch("하루단12", nick));
  EXPECT_FALSE(RegexFullMatch("하", nick));
  EXPECT_FALSE(RegexFullMatch("하루 단", nick));
  EXPECT_TRUE(RegexPartialMatch("abc\xD8\xA7xyz", "[\\x{0600}-\\x{06FF}]"));  // Arabic letter
  EXPECT_FALSE(RegexPartialMatch("abcxyz", "[\\x{0600}-\\x{06FF}]"));
  EXPECT_EQ(RegexReplaceAll("a1b22c333", "[0-9]+", "#"), "a#b#c#");
  // A broken pattern matches nothing and changes nothing.
  EXPECT_FALSE(RegexFullMatch("(", "("));
  EXPECT_EQ(RegexReplaceAll("keep", "(", "x"), "keep");
}

TEST(Text, Utf16LengthAndSanitize) {
  // Both helpers treat each undecodable byte on its own: it counts as one UTF-16 unit and becomes
  // one U+FFFD. The three bytes ED A0 80 thus give length 3 and three replacements.
  struct Case {
    std::string in;
    int units;
    std::string clean;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"abc", 3, "abc"},
      {"한글", 2, "한글"},
      {"\xF0\x9F\x98\x80", 2, "\xF0\x9F\x98\x80"},  // outside the BMP: a surrogate pair
      {"a\xFF" "b", 3, "a" + fffd + "b"},
      {"\xC0\xAF", 2, fffd + fffd},                 // overlong '/'
      {"\xED\xA0\x80", 3, fffd + fffd + fffd},      // a lone surrogate
      {"\xE2\x82", 2, fffd + fffd},                 // cut short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16Length(c.in), c.units) << c.in;
    EXPECT_EQ(SanitizeUtf8(c.in), c.clean) << c.in;
  }
}

TEST(Text, EscapeMarkupNeverLeavesATagOpener) {
  std::string out = EscapeMarkup("<color=red>hi</color> 1<2");
  EXPECT_EQ(out.find('<'), std::string::npos);
  // Each '<' becomes the full-width U+FF1C and '>' stays. The literals are split because a
  // following c or 2 would be read as part of the hex escape.
  EXPECT_EQ(out, "\xEF\xBC\x9C" "color=red>hi\xEF\xBC\x9C/color> 1\xEF\xBC\x9C" "2");
  EXPECT_EQ(EscapeMarkup("plain 닉네임"), "plain 닉네임");
}

TEST(Text, PercentEncodeKeepsOnlyUnreserved) {
  EXPECT_EQ(PercentEncode("AZaz09-._~"), "AZaz09-._~");
  // Meant for a single component: / ? and & are encoded as well, and a % already in the text
  // becomes %25.
  EXPECT_EQ(PercentEncode("a b&c=d/한?#%+"), "a%20b%26c%3Dd%2F%ED%95%9C%3F%23%25%2B");
  EXPECT_EQ(PercentEncode(std::string("\0", 1)), "%00");
}
