#pragma once
// What every flat function shares: text lengths arrive as the address of a 4-byte
// integer (a negative length counts as 0, the empty text), and the outcome of a
// call is read from its message. Kept free of <cmath>, so that the translation
// unit of the flat gamma can include it.
#include <cstddef>
#include <cstring>

namespace scriptbind {

inline constexpr double not_available = -8888.8;

inline std::size_t len(const int* n) { return *n > 0 ? static_cast<std::size_t>(*n) : 0; }

// Writes "No errors" over the whole field.
inline void no_errors(char* errormsg, const int* len_msg) {
  static constexpr char text[] = "No errors";
  const std::size_t n = len(len_msg);
  const std::size_t k = n < sizeof text - 1 ? n : sizeof text - 1;
  if (k > 0) std::memcpy(errormsg, text, k);  // a field of no characters may have no address
  if (n > k) std::memset(errormsg + k, ' ', n - k);
}

// Does a message field of n >= 10 characters read "No errors"? The suite writes its
// messages over the whole field, so "No errors" followed by a blank is that text.
inline bool reads_no_errors(const char* msg, std::size_t n) {
  return std::memcmp(msg, "No errors", 9) == 0 && (n == 9 || msg[9] == ' ');
}

// Runs the core operation call(message, length) on the caller's field when it holds
// at least 10 characters, otherwise on a field of full size whose text is then cut
// to the caller's length. The core reads its own message back within a request
// ("No errors" or not, after the model has answered): a field too short to hold
// "No errors" must not turn a computed state into a refused one.
template <class Call>
void with_message(char* errormsg, const int* len_msg, Call&& call) {
  const std::size_t n = len(len_msg);
  if (n >= 10) {
    call(errormsg, n);
    return;
  }
  char own[256];
  std::memset(own, ' ', sizeof own);
  call(own, sizeof own);
  if (n > 0) std::memcpy(errormsg, own, n);
}

// The result of a value function, whose core operation is call(message, length):
// the core's number when it answered "No errors", otherwise the not-available
// value (the core may leave a number beside a failure, such as 0 when no model is
// selected, or a converted 0 from an unbracketed inverse solution). A caller's
// field too short to hold "No errors" still gets the message cut to its length;
// the outcome is read from a field of full size.
template <class Call>
double value_or_na(char* errormsg, const int* len_msg, Call&& call) {
  const std::size_t n = len(len_msg);
  if (n >= 10) {
    const double r = call(errormsg, n);
    return reads_no_errors(errormsg, n) ? r : not_available;
  }
  // Blank first: a core path that wrote no message reads as a failure, and the
  // caller's field never receives bytes nobody wrote.
  char own[256];
  std::memset(own, ' ', sizeof own);
  const double r = call(own, sizeof own);
  if (n > 0) std::memcpy(errormsg, own, n);
  return reads_no_errors(own, sizeof own) ? r : not_available;
}

}  // namespace scriptbind
