/*
 * Covers the JSON helpers, which answer bad input with an empty result, a fallback or a
 * replacement character, and the shared random source. Random keeps its state behind static calls,
 * so a seed or script outlives the test that set it. Each random test therefore seeds first.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Json.h"
#include "platform/Random.h"

using namespace platform;

TEST(Json, ParseErrorsAreReturnedNotThrown) {
  std::string err;
  EXPECT_FALSE(ParseJson("{\"a\":", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(ParseJson(""));
  auto j = ParseJson(R"({"name":"하루","n":5,"b":true,"big":18446744073709551615})");
  ASSERT_TRUE(j);
  EXPECT_EQ(JsonString(*j, "name"), "하루");
  EXPECT_EQ(JsonInt(*j, "n"), 5);
  EXPECT_TRUE(JsonBool(*j, "b"));
  // The stored number is the uint64 maximum; a plain cast would turn it into -1.
  EXPECT_EQ(JsonInt(*j, "big"), INT64_MAX);
  // Missing key or another type: the fallback.
  EXPECT_EQ(JsonString(*j, "n", "fb"), "fb");
  EXPECT_EQ(JsonInt(*j, "name", -1), -1);
  EXPECT_FALSE(JsonBool(*j, "missing"));
  EXPECT_EQ(JsonInt(Json::array({1}), "n", 3), 3);
}

TEST(Json, DumpReplacesInvalidUtf8) {
  Json j = {{"nick", std::string("a\xFFz")}};
  std::string out;
  EXPECT_NO_THROW(out = DumpJson(j));
  // The byte FF cannot occur in UTF-8, so it alone becomes U+FFFD, encoded as EF BF BD.
  EXPECT_EQ(out, "{\"nick\":\"a\xEF\xBF\xBDz\"}");
  EXPECT_EQ(DumpJson(Json{{"k", "한"}}), "{\"k\":\"한\"}");  // compact, UTF-8 kept
}

TEST(Random, SeedGivesTheSameSequence) {
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 50; ++i) v.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::Value());
    return v;
  };
  Random::Seed(1234);
  auto a = draw();
  Random::Seed(1234);
  EXPECT_EQ(draw(), a);
  Random::Seed(1235);
  EXPECT_NE(draw(), a);
}

TEST(Random, RangesKeepTheirBounds) {
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
    float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
  EXPECT_EQ(seen.size(), 5u);  // both ends of the half-open range come out
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A reversed range gives its first argument, just as an empty one does.
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  EXPECT_EQ(Random::Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
}

TEST(Random, ScriptedDrawsComeFirstInOrder) {
  Random::Seed(1);
  Random::ScriptInts({4, 9});
  Random::ScriptFloats({0.25f});
  // Scripted values are returned unclamped: 4 lies outside the range 0 to 1 asked for.
  EXPECT_EQ(Random::Range(0, 2), 4);
  EXPECT_EQ(Random::Range(0, 2), 9);
  EXPECT_LT(Random::Range(0, 2), 2);  // script used up: random again
  EXPECT_EQ(Random::Value(), 0.25f);
  Random::ScriptInts({8});
  // Drops the waiting 8, which would fail the next check.
  Random::ClearScript();
  EXPECT_LT(Random::Range(0, 2), 2);
}
