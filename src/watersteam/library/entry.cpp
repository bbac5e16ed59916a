// The entry of the water and steam library: one request procedure that takes two given
// properties by name and value and a list of wanted properties, the banner and the version.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "common/textfield.hpp"
#include "watersteam/if97_library.hpp"
#include "watersteam/library/if97_lib.hpp"

namespace if97 {
namespace {

// The message occupies at most the first 80 characters of the caller's field.
constexpr std::size_t kMessageLen = 80;

// Decoded codes kept for the evaluation; the adapter's 80-character list holds at most 40.
constexpr std::size_t kMaxCodes = 64;

constexpr std::string_view kNotPlaced = "The state could not be placed in a region of IF97";

void write_message(char* message, std::size_t len, std::string_view text) {
  if (message == nullptr) return;
  common::fassign(message, std::min(len, kMessageLen), text);
}

// "No errors" in its blank-filled field. The callers usually pass a field that already reads
// so (they preset it): it is then left as it is.
constexpr std::array<char, kMessageLen> kNoErrorsField = [] {
  std::array<char, kMessageLen> f{};
  constexpr std::string_view text = "No errors";
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = i < text.size() ? text[i] : ' ';
  return f;
}();

void write_no_errors(char* message, std::size_t len) {
  if (message == nullptr) return;
  const std::size_t n = std::min(len, kMessageLen);
  if (std::memcmp(message, kNoErrorsField.data(), n) != 0) std::memcpy(message, kNoErrorsField.data(), n);
}

char name_of(const char* name, std::size_t len) { return (name != nullptr && len > 0) ? name[0] : ' '; }

}  // namespace

// Nothing in the library calls this form of the unit conversion; it is kept for callers that
// convert their inputs first.
void from_ex_to_if97(char name1, double value1, double& internal1, char name2, double value2,
                     double& internal2) {
  internal1 = to_internal(name1, value1);
  internal2 = to_internal(name2, value2);
}

}  // namespace if97

ENTHALPIX_EXPORT void if97_main(const char* name1, const double* value1, const char* name2,
                                const double* value2, const char* dependents, double* output,
                                char* message, std::size_t name1_len, std::size_t name2_len,
                                std::size_t dependents_len, std::size_t message_len) {
  using namespace if97;
  constexpr double tolerance = 1e-8;
  const char n1 = name_of(name1, name1_len);
  const char n2 = name_of(name2, name2_len);
  const double in1 = to_internal(n1, value1 != nullptr ? *value1 : 0.0);
  const double in2 = to_internal(n2, value2 != nullptr ? *value2 : 0.0);
  const std::string_view list(dependents != nullptr ? dependents : "",
                              dependents != nullptr ? dependents_len : 0);

  // The list is decoded once; the evaluation reuses the codes. Only a list with an invalid item
  // (or more items than `codes` holds) is checked item by item for its message.
  std::array<Dep, kMaxCodes> codes;
  std::size_t count = 0;
  bool long_list = false;  // more items than `codes` holds: evaluated from the text instead
  bool invalid_item = false;
  for_each_item(list, [&](std::string_view item) {
    if (count == codes.size()) {
      long_list = true;
      return false;
    }
    codes[count] = dependent_code(item);
    invalid_item = codes[count++] == Dep::invalid;
    return !invalid_item;
  });

  // The checks of checkinput, in its order.
  std::string text = checknamesindependents(n1, n2);
  if (text.empty()) text = checkvaluesindependents(n1, in1, n2, in2, tolerance);
  if (text.empty() && (invalid_item || long_list)) text = checkpropertiestocalculate(list);
  if (!text.empty()) {
    write_message(message, message_len, text);
    return;
  }
  write_no_errors(message, message_len);
  if (count == 0 || output == nullptr) return;

  State st;
  place_state(n1, in1, n2, in2, tolerance, st);
  // Values inside the ranges that still fit no region of IF97 get the not-available value for
  // every listed property, and a message that says so.
  if (st.region < 1 || st.region > 5) write_message(message, message_len, kNotPlaced);
  if (long_list)
    calculate(st.region, st.first, st.second, tolerance, list, output);
  else
    calculate_codes(st.region, st.first, st.second, tolerance, codes.data(), count, output);
}

ENTHALPIX_EXPORT void if97_sub() {
  std::fputs(" ****** Hello from the IF97        ******\n", stdout);
  std::fflush(stdout);
}

ENTHALPIX_EXPORT void libwatersteam_getversion(int* version) {
  if (version == nullptr) return;
  version[0] = 2;
  version[1] = 1;
  version[2] = 1;
  version[3] = 15;
}

ENTHALPIX_EXPORT void uninit_if97() {}
