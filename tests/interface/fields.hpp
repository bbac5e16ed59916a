#pragma once
// Fixed-length text fields in the core-interface tests: blank-padded fields as a
// caller passes them, and their text without trailing blanks.
#include <algorithm>
#include <string>
#include <string_view>

namespace support {

// A fixed-length field of n characters, blank-padded.
inline std::string field(std::string_view s, std::size_t n) {
  std::string f(s.substr(0, std::min(s.size(), n)));
  f.resize(n, ' ');
  return f;
}

inline std::string trimmed(const char* p, std::size_t n) {
  std::string s(p, n);
  const auto e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

}  // namespace support
