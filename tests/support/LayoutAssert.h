// Test-side face of the layout check (ui/LayoutCheck.h): one line per screen test.
//   EXPECT_LAYOUT_OK();           every shown canvas
//   EXPECT_LAYOUT_OK(popupRoot);  problems that involve this tree
//   EXPECT_LAYOUT_OK(root, opts); with LayoutCheck::Options
// The failure message lists every problem with its rule, object path and numbers.
#pragma once
#include <gtest/gtest.h>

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
