#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/fluiddb/cipher.hpp"

namespace {

// Every 7-bit code 1-127 at every position modulo 16, so each code meets each offset.
std::string all_codes_at_all_offsets() {
  std::string s;
  for (int i = 0; i < 127 * 16; ++i) s += static_cast<char>(1 + (i / 16) % 127);
  s += 'x';  // ends non-blank: every character above is enciphered
  return s;
}

TEST(Cipher, RoundTripOfEverySevenBitCodeAtEveryOffset) {
  const std::string text = all_codes_at_all_offsets();
  std::string s = text;
  sqlite::encrypt(s.data(), s.size());
  EXPECT_NE(s, text);
  sqlite::decrypt(s.data(), s.size());
  EXPECT_EQ(s, text);
}

TEST(Cipher, RoundTripOfPrintableTextsShiftedThroughTheKey) {
  std::string printable;
  for (int c = 32; c < 127; ++c) printable += static_cast<char>(c);
  for (std::size_t shift = 0; shift < 16; ++shift) {
    const std::string text = std::string(shift, 'a') + printable;
    std::string s = text;
    sqlite::encrypt(s.data(), s.size());
    sqlite::decrypt(s.data(), s.size());
    EXPECT_EQ(s, text) << "shift " << shift;
  }
}

// Enciphered names and lines may stand in SQL text and be trimmed safely.
TEST(Cipher, EncipheredTextHoldsNoApostropheOrBlank) {
  std::string s = all_codes_at_all_offsets();
  sqlite::encrypt(s.data(), s.size());
  EXPECT_EQ(s.find('\''), std::string::npos);
  EXPECT_EQ(s.find(' '), std::string::npos);
}

TEST(Cipher, TrailingBlanksStayAndInteriorBlanksAreEnciphered) {
  std::string s = "a b   ";
  sqlite::encrypt(s.data(), s.size());
  EXPECT_EQ(s.substr(3), "   ");
  EXPECT_NE(s[1], ' ');
  sqlite::decrypt(s.data(), s.size());
  EXPECT_EQ(s, "a b   ");
}

// The algorithm with a given table: wrap above 127, the two substitute codes,
// and the offset of position p taken from key[p % 16].
TEST(Cipher, FollowsTheTableCharacterByCharacter) {
  std::array<int, 16> k{};
  k[0] = 10;   // 'z' 122 + 10 = 132 -> 5
  k[1] = 0;    // ' ' 32 + 0 = 32 -> blank code
  k[2] = 7;    // ' ' 32 + 7 = 39 -> apostrophe code
  k[3] = 127;  // 'A' 65 + 127 = 192 -> 65
  k[4] = 5;    // '"' 34 + 5 = 39 -> apostrophe code
  std::string s = std::string("z  A\"") + std::string(11, 'q') + "z";  // position 16 uses k[0] again
  const std::string plain = s;
  sqlite::encrypt(s.data(), s.size(), k);
  EXPECT_EQ(static_cast<unsigned char>(s[0]), 5);
  EXPECT_EQ(static_cast<unsigned char>(s[1]), sqlite::blank_code);
  EXPECT_EQ(static_cast<unsigned char>(s[2]), sqlite::apostrophe_code);
  EXPECT_EQ(s[3], 'A');
  EXPECT_EQ(static_cast<unsigned char>(s[4]), sqlite::apostrophe_code);
  EXPECT_EQ(s[5], 'q');  // offset 0
  EXPECT_EQ(static_cast<unsigned char>(s[16]), 5);
  sqlite::decrypt(s.data(), s.size(), k);
  EXPECT_EQ(s, plain);
}

}  // namespace
