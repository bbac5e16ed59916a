// Text helper of the library's name and code tests.
#include <cctype>

#include "common/textfield.hpp"
#include "watersteam/if97_equations.hpp"

namespace if97 {

// Lowers A to Z in place, up to the trimmed length, and returns the first two characters padded
// with blanks: "V" gives "v ". Null text gives two blanks.
std::string tolower_if(char* text, std::size_t len) {
  const std::size_t used = text ? common::ftrim(text, len).size() : 0;
  for (std::size_t i = 0; i < used; ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
  }
  std::string two(2, ' ');
  for (std::size_t i = 0; i < 2 && i < used; ++i) two[i] = text[i];
  return two;
}

std::string tolower_if(std::string& text) { return tolower_if(text.data(), text.size()); }

}  // namespace if97
