#pragma once
// Reading a gas's data, one read statement at a time, from either of its two forms:
//   - a text file: a statement that needs more values than its line holds goes on in the
//     next lines;
//   - the lines of a fluid-database record: every statement takes exactly the next line,
//     counted in the caller's line counter.
// Values are list-directed (blanks or commas; what follows a statement's values on its
// line is ignored). The first failure (data ending early, a missing or unreadable value,
// a count out of range) writes "Polygas error: ..." into the library's status text and
// every later read of the same reader does nothing.
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/fortran_io.hpp"

namespace gas_data {

// Largest count of coefficients, intervals or terms that a gas's data may give.
inline constexpr int max_count = 64;

class DataReader {
 public:
  // The file form, from the stream's current line on.
  explicit DataReader(std::istream& in);
  // The record form: lines[iline] (0-based) is the next line; iline counts the lines read.
  DataReader(std::span<const std::string> lines, int& iline);
  DataReader(const DataReader&) = delete;
  DataReader& operator=(const DataReader&) = delete;

  bool ok() const { return !failed_; }

  // A line read and ignored.
  void skip(std::string_view item);
  // The first 32 characters of the next line, blank-padded.
  void text32(std::string& field, std::string_view item);
  // One statement of one value.
  void value(double& v, std::string_view item);
  void value(int& v, std::string_view item);
  void value(bool& v, std::string_view item);
  // One statement of several values.
  void values(std::span<double> v, std::string_view item);
  void values(std::span<int> v, std::string_view item);
  // One statement of one count, which must lie in 0..max_count.
  void count(int& n, std::string_view item);

  // Ends the reading with the given reason ("Polygas error: " is put in front).
  void fail(std::string_view reason);

 private:
  bool statement(std::string_view item);
  template <class T>
  bool take(T& v, std::string_view item);

  std::optional<common::fio::ListReader> reader_;
  std::istream* in_ = nullptr;
  std::span<const std::string> lines_;
  int* iline_ = nullptr;
  int line_no_ = 0;  // number of the line the current statement began on
  bool failed_ = false;
};

}  // namespace gas_data
