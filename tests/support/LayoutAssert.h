// Test-side face of the layout check (ui/LayoutCheck.h): one line per screen test.
//   EXPECT_LAYOUT_OK();           every shown canvas
//   EXPECT_LAYOUT_OK(popupRoot);  problems that involve this tree
//   EXPECT_LAYOUT_OK(root, opts); with LayoutCheck::Options
//   EXPECT_CONTRAST_OK();         only the contrast rule (a state walk whose other rules the
//                                 screens' own tests prove)
// The failure message lists every problem with its rule, object path and numbers.
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ui/LayoutCheck.h"

#define EXPECT_LAYOUT_OK(...)                                                  \
  do {                                                                         \
    const auto layout_problems_ = ::LayoutCheck::Check(__VA_ARGS__);           \
    EXPECT_TRUE(layout_problems_.empty()) << ::LayoutCheck::Describe(layout_problems_); \
  } while (0)
#define ASSERT_LAYOUT_OK(...)                                                  \
  do {                                                                         \
    const auto layout_problems_ = ::LayoutCheck::Check(__VA_ARGS__);           \
    ASSERT_TRUE(layout_problems_.empty()) << ::LayoutCheck::Describe(layout_problems_); \
  } while (0)

namespace testing_support {
inline std::vector<::LayoutCheck::Problem> ContrastProblems(const engine::GameObject* root = nullptr) {
  std::vector<::LayoutCheck::Problem> out;
  for (::LayoutCheck::Problem& p : ::LayoutCheck::Check(root))
    if (p.rule == "contrast") out.push_back(std::move(p));
  return out;
}
}  // namespace testing_support
#define EXPECT_CONTRAST_OK(...)                                                           \
  do {                                                                                    \
    const auto contrast_problems_ = ::testing_support::ContrastProblems(__VA_ARGS__);     \
    EXPECT_TRUE(contrast_problems_.empty()) << ::LayoutCheck::Describe(contrast_problems_); \
  } while (0)
