#pragma once
// The fluid database's character cipher, shared by the reader in libEnthalpix and
// by the database builder. Fluid names and data lines are stored enciphered; an
// enciphered text holds no apostrophe and no blank, so it keeps its length when
// trailing blanks are removed.
//
// The 16 offsets and the two codes come from the build setting
// ENTHALPIX_FLUIDDB_CIPHER (offsets, then the codes for the apostrophe and the
// blank), which the build passes to the reader and the builder alike.
#include <array>
#include <cstddef>

#ifndef ENTHALPIX_FLUIDDB_CIPHER
#error "ENTHALPIX_FLUIDDB_CIPHER is not defined: compile with the fluid database cipher setting"
#endif

namespace sqlite {

namespace cipher_detail {
inline constexpr int setting[] = {ENTHALPIX_FLUIDDB_CIPHER};
static_assert(sizeof(setting) / sizeof(setting[0]) == 18,
              "the cipher setting holds 16 offsets and two codes");
constexpr std::array<int, 16> offsets() {
  std::array<int, 16> k{};
  for (std::size_t i = 0; i < 16; ++i) k[i] = setting[i];
  return k;
}
}  // namespace cipher_detail

// The cipher's table: the offset of position p is key[p % 16].
inline constexpr std::array<int, 16> key = cipher_detail::offsets();
// The codes above 127 that stand for an enciphered apostrophe and blank.
inline constexpr int apostrophe_code = cipher_detail::setting[16];
inline constexpr int blank_code = cipher_detail::setting[17];

static_assert([] {
  for (int k : key)
    if (k < 0 || k > 127) return false;
  return true;
}(), "cipher offsets must lie between 0 and 127");
static_assert(apostrophe_code > 127 && apostrophe_code < 256 && blank_code > 127 && blank_code < 256 &&
                  apostrophe_code != blank_code,
              "the cipher's two codes must be distinct and between 128 and 255");

// Length of the text up to and including its last non-blank character.
inline std::size_t cipher_extent(const char* p, std::size_t n) {
  while (n > 0 && p[n - 1] == ' ') --n;
  return n;
}

// Enciphers the field p[0..n) in place, from its first character to its last
// non-blank one; trailing blanks stay. Exact inverse of decrypt for 7-bit codes 1-127.
inline void encrypt(char* p, std::size_t n, const std::array<int, 16>& k = key) {
  const std::size_t m = cipher_extent(p, n);
  for (std::size_t i = 0; i < m; ++i) {
    int v = static_cast<unsigned char>(p[i]) + k[i % 16];
    if (v > 127) v -= 127;
    if (v == '\'')
      v = apostrophe_code;
    else if (v == ' ')
      v = blank_code;
    p[i] = static_cast<char>(static_cast<unsigned char>(v));
  }
}

// Deciphers the field p[0..n) in place, from its first character to its last non-blank one.
inline void decrypt(char* p, std::size_t n, const std::array<int, 16>& k = key) {
  const std::size_t m = cipher_extent(p, n);
  for (std::size_t i = 0; i < m; ++i) {
    int c = static_cast<unsigned char>(p[i]);
    if (c == apostrophe_code)
      c = '\'';
    else if (c == blank_code)
      c = ' ';
    int v = c - k[i % 16];
    if (v < 1) v += 127;
    p[i] = static_cast<char>(static_cast<unsigned char>(v));
  }
}

}  // namespace sqlite
