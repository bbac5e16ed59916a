/*
 * Converts between blank-padded fixed-length character fields and C++ strings. The trimming
 * functions return views into the caller's buffer, which must outlive them; the comparisons trim
 * first, so trailing blanks do not count. Case mapping changes ASCII letters only, whatever the
 * locale.
 */
#include "common/textfield.hpp"

#include <algorithm>
#include <cstring>

namespace common {

std::string_view rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string_view trim(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
  // Stopping at b makes an all-blank text come out empty.
  std::size_t e = s.size();
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

std::string_view ftrim(const char* p, std::size_t n) {
  if (p == nullptr || n == 0) return {};
  return rtrim(std::string_view(p, n));
}

std::string_view ftrim_nul(const char* p, std::size_t n) {
  if (p == nullptr || n == 0) return {};
  // The field ends at the first NUL within n, and blanks before it go too: A, B, blank, NUL, X
  // gives "AB".
  const void* z = std::memchr(p, '\0', n);
  std::size_t len = z ? static_cast<std::size_t>(static_cast<const char*>(z) - p) : n;
  return rtrim(std::string_view(p, len));
}

void fassign(char* p, std::size_t n, std::string_view s) {
  if (p == nullptr || n == 0) return;
  std::size_t k = std::min(n, s.size());
  // memmove because s may be a view into p itself; padding comes after the copy since it may
  // overwrite s. "ABC" with n = 5 copies 3 and pads 2.
  if (k > 0) std::memmove(p, s.data(), k);
  if (k < n) std::memset(p + k, ' ', n - k);
}

void fblank(char* p, std::size_t n) {
  if (p != nullptr && n > 0) std::memset(p, ' ', n);
}

bool fequal(std::string_view a, std::string_view b) { return rtrim(a) == rtrim(b); }

static inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
static inline char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool fequal_nocase(std::string_view a, std::string_view b) {
  a = rtrim(a);
  b = rtrim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string to_lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = lower(c);
  return r;
}

std::string to_upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = upper(c);
  return r;
}

}  // namespace common
