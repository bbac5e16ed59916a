#pragma once
// Fixed-length, blank-padded text fields as callers pass them: a pointer to the
// characters and the field's length. Inside the libraries texts are std::string;
// these helpers convert at the interface only.
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// The field's contents without trailing blanks. A null pointer or a length of 0
// reads as empty.
std::string_view ftrim(const char* p, std::size_t n);

// Same as ftrim, but also stops at the first NUL: for fields that C callers may
// fill with NUL-terminated texts.
std::string_view ftrim_nul(const char* p, std::size_t n);

// Writes s into the field: cut at the field's length, blank-padded after it.
void fassign(char* p, std::size_t n, std::string_view s);

// Fills the field with blanks.
void fblank(char* p, std::size_t n);

// Equality ignoring trailing blanks (case-sensitive / ASCII case-folded).
bool fequal(std::string_view a, std::string_view b);
bool fequal_nocase(std::string_view a, std::string_view b);

std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);

// Strips trailing blanks from a string_view.
std::string_view rtrim(std::string_view s);
// Strips leading and trailing blanks (and tabs).
std::string_view trim(std::string_view s);

// A view of a caller's field, for code that reads and writes it repeatedly.
class FText {
 public:
  FText(char* p, std::size_t n) : p_(p), n_(p ? n : 0) {}
  std::size_t size() const { return n_; }
  char* data() const { return p_; }
  std::string_view raw() const { return {p_, n_}; }
  std::string_view trimmed() const { return ftrim(p_, n_); }
  std::string str() const { return std::string(trimmed()); }
  void assign(std::string_view s) const { fassign(p_, n_, s); }
  void blank() const { fblank(p_, n_); }
  bool operator==(std::string_view s) const { return fequal(trimmed(), s); }
  bool equals_nocase(std::string_view s) const { return fequal_nocase(trimmed(), s); }

 private:
  char* p_;
  std::size_t n_;
};

}  // namespace common
