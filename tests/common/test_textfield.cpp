/*
 * Checks text fields of fixed length padded with blanks, and the not-available number: text is
 * written cut or padded, read back without its trailing blanks and compared with the padding
 * ignored.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/notavail.hpp"
#include "common/textfield.hpp"

using namespace common;

TEST(TextField, AssignCutsAndPads) {
  struct Case { std::size_t len; std::string in; std::string out; };
  const Case cases[] = {
      {5, "ab", "ab   "}, {5, "abcdefg", "abcde"}, {3, "", "   "}, {4, "abcd", "abcd"}, {0, "xyz", ""},
  };
  for (const auto& c : cases) {
    // The '#' fill exposes any position left unwritten: "ab" in a field of 5 must end in three
    // blanks, not in '#'.
    std::string field(c.len, '#');
    fassign(field.data(), field.size(), c.in);
    EXPECT_EQ(field, c.out) << "len " << c.len << " in '" << c.in << "'";
  }
}

TEST(TextField, TrimAndCompare) {
  EXPECT_EQ(ftrim("IF97   ", 7), "IF97");
  EXPECT_EQ(ftrim(" a b  ", 6), " a b");
  EXPECT_EQ(ftrim(nullptr, 5), "");
  // Length 6 counts the NUL and the two blanks behind it; the text must end at the NUL.
  EXPECT_EQ(ftrim_nul("abc\0  ", 6), "abc");
  EXPECT_TRUE(fequal("Water  ", "Water"));
  EXPECT_FALSE(fequal("Water", "water"));
  EXPECT_TRUE(fequal_nocase("Water  ", "wATER"));
  EXPECT_FALSE(fequal_nocase("Water", "Wate"));
  char buf[8];
  FText f(buf, sizeof buf);
  f.assign("PT");
  EXPECT_TRUE(f == "PT");
  EXPECT_TRUE(f.equals_nocase("pt"));
  EXPECT_EQ(f.raw(), std::string_view("PT      ", 8));
}

TEST(NotAvailable, ValueAndChecks) {
  EXPECT_EQ(NA, -8888.8);
  EXPECT_TRUE(is_na(-8888.8));
  EXPECT_FALSE(is_valid(NA));
  EXPECT_FALSE(is_valid(std::nan("")));
  EXPECT_TRUE(is_valid(0.0));
}
