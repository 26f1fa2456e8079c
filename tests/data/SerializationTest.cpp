/*
 * Checks the JSON form of nested lists: Serialization holds a list under "t", and Msg holds a list
 * of Serialization objects under "d". ToJson writes the compact text, FromJson returns the object
 * read from it, and Parse fills an existing object and reports success. The cases go from exact
 * texts to reading back, then to a whole Msg text carried as one string inside another, and end
 * with malformed input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Serialization.h"

TEST(Serialization, CompactTexts) {
  EXPECT_EQ(Serialization<int>({0, 1, 1, 0}).ToJson(), R"({"t":[0,1,1,0]})");
  EXPECT_EQ(Serialization<int>({-5, 2147483647}).ToJson(), R"({"t":[-5,2147483647]})");
  EXPECT_EQ(Serialization<int>().ToJson(), R"({"t":[]})");
  EXPECT_EQ(Msg<int>().ToJson(), R"({"d":[]})");
  Msg<int> items({Serialization<int>({0, 1, 1, 0}), Serialization<int>({3, 1, 2, 0})});
  EXPECT_EQ(items.ToJson(), R"({"d":[{"t":[0,1,1,0]},{"t":[3,1,2,0]}]})");
  // String elements stay quoted even when they are all digits, so Msg<std::string> and Msg<int>
  // texts are not interchangeable.
  EXPECT_EQ(Msg<std::string>({Serialization<std::string>({"12", "3400"})}).ToJson(), R"({"d":[{"t":["12","3400"]}]})");
  // Quotes and backslashes are escaped, while non-ASCII characters are written as they are.
  EXPECT_EQ(Serialization<std::string>({"", "하루단", "a\"b\\c"}).ToJson(), R"({"t":["","하루단","a\"b\\c"]})");
}

TEST(Serialization, TextsReadBackIntoTheSameLists) {
  Msg<int> m = Msg<int>::FromJson(R"({"d":[{"t":[0,1,1,0]},{"t":[3,1,2,0]}]})");
  ASSERT_EQ(m.d.size(), 2u);
  EXPECT_EQ(m.d[1].ToList(), (std::vector<int>{3, 1, 2, 0}));
  Serialization<std::string> s = Serialization<std::string>::FromJson(R"({"t":["a\"q","닉네임"]})");
  EXPECT_EQ(s.t, (std::vector<std::string>{"a\"q", "닉네임"}));
  // Whitespace from elsewhere is accepted.
  EXPECT_EQ(Serialization<int>::FromJson("{ \"t\" : [ 1 , 2 ] }").t, (std::vector<int>{1, 2}));
}

TEST(Serialization, NestedWrapperTravelsAsAnEscapedText) {
  // inner becomes an ordinary string element of outer, so its quotes gain backslashes in the outer
  // text. Reading takes two steps: parsing outer restores inner exactly, and a second parse of
  // that string gives the numbers.
  std::string inner = Msg<int>({Serialization<int>({0, 1, 1, 0}), Serialization<int>({5, 1, 3, 2})}).ToJson();
  Msg<std::string> outer({Serialization<std::string>({inner, "12", "say \"hi\""}), Serialization<std::string>()});
  std::string text = outer.ToJson();
  EXPECT_EQ(text, R"({"d":[{"t":["{\"d\":[{\"t\":[0,1,1,0]},{\"t\":[5,1,3,2]}]}","12","say \"hi\""]},{"t":[]}]})");

  Msg<std::string> back;
  ASSERT_TRUE(Msg<std::string>::Parse(text, back));
  ASSERT_EQ(back.d.size(), 2u);
  EXPECT_EQ(back.d[0].t[0], inner);
  EXPECT_EQ(back.d[0].t[2], "say \"hi\"");
  Msg<int> items = Msg<int>::FromJson(back.d[0].t[0]);
  ASSERT_EQ(items.d.size(), 2u);
  EXPECT_EQ(items.d[1].t, (std::vector<int>{5, 1, 3, 2}));
}

TEST(Serialization, MalformedTextsReadAsEmptyWithoutThrowing) {
  const char* bad[] = {
      "{", "not json", "[]", R"({"x":[1]})", R"({"t":5})", R"({"t":["1"]})", R"({"t":[1.5]})",
      R"({"t":[99999999999]})", R"({"d":[{"t":[1]},3]})", R"({"d":{"t":[1]}})", "\xff\xfe",
  };
  // Each text is tried as both types. One bad element rejects the whole text: the "d" list ending
  // in 3 yields nothing, although its first element is valid.
  for (const char* text : bad) {
    // Starting with a 7 in the list shows that a failed Parse clears the target and does not leave
    // the old contents behind.
    Serialization<int> s({7});
    EXPECT_FALSE(Serialization<int>::Parse(text, s)) << text;
    EXPECT_TRUE(s.t.empty()) << text;
    Msg<int> m({Serialization<int>({7})});
    EXPECT_FALSE(Msg<int>::Parse(text, m)) << text;
    EXPECT_TRUE(m.d.empty()) << text;
  }
  EXPECT_TRUE(Msg<std::string>::FromJson(R"({"d":[{"t":[1]}]})").d.empty());
  // An empty text is an empty list.
  Serialization<int> e;
  EXPECT_TRUE(Serialization<int>::Parse("", e));
  EXPECT_TRUE(e.t.empty());
}
