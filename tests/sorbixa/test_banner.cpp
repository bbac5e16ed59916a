/*
 * Captures standard output over two calls and expects the same line twice, each with a leading
 * blank and a newline.
 */
#include <gtest/gtest.h>

#include <string>

#include "sorbixa/sorbixa.hpp"

namespace {

TEST(SorbixaBanner, OneLineOfTheFortyCharacterText) {
  const std::string text = "****** Hello from the Sorbixa     ******";
  ASSERT_EQ(text.size(), 40u);
  testing::internal::CaptureStdout();
  sorbixa_sub();
  sorbixa_sub();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " " + text + "\n " + text + "\n");
}

}  // namespace
