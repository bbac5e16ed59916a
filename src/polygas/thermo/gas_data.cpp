/*
 * Reads gas data one statement at a time and turns the first failure into the library's error
 * text. The public calls go through statement, which positions the list reader on its line, and
 * then through take, which fetches one value and names the item and line on failure. Once failed_
 * is set, statement refuses further work, so callers may issue several reads and test ok() once.
 */
#include "polygas/thermo/gas_data.hpp"

#include "polygas/thermo/ideal_specific_heat.hpp"

namespace gas_data {

using common::fio::Got;

DataReader::DataReader(std::istream& in) : in_(&in) {
  // The line source captures this, so the reader object must stay where it was built. A trailing
  // carriage return is dropped, so files with CR LF line ends read alike.
  reader_.emplace([this](std::string& line) {
    if (!std::getline(*in_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++line_no_;
    return true;
  });
}

DataReader::DataReader(std::span<const std::string> lines, int& iline) : lines_(lines), iline_(&iline) {}

void DataReader::fail(std::string_view reason) {
  if (failed_) return;
  failed_ = true;
  ideal_specific_heat::state.errmsg = "Polygas error: " + std::string(reason);
}

bool DataReader::statement(std::string_view item) {
  if (failed_) return false;
  if (iline_) {
    if (*iline_ < 0 || static_cast<std::size_t>(*iline_) >= lines_.size()) {
      fail("the gas data end before " + std::string(item) + ".");
      return false;
    }
    // A fresh reader on a single line keeps a short statement from running on into the next one.
    // The counter moves before any value is read: with *iline_ = 4, lines[4] is used and both
    // counters become 5, its 1-based number.
    reader_.emplace(std::string_view(lines_[static_cast<std::size_t>(*iline_)]));
    ++*iline_;
    line_no_ = *iline_;
  }
  if (!reader_->begin()) {
    fail("the gas data end before " + std::string(item) + ".");
    return false;
  }
  return true;
}

template <class T>
bool DataReader::take(T& v, std::string_view item) {
  switch (reader_->read(v)) {
    case Got::Value:
      return true;
    case Got::Error:
      fail("invalid value of " + std::string(item) + " in line " + std::to_string(line_no_) + " of the gas data.");
      return false;
    default:
      fail("missing value of " + std::string(item) + " in line " + std::to_string(line_no_) + " of the gas data.");
      return false;
  }
}

void DataReader::skip(std::string_view item) { statement(item); }

void DataReader::text32(std::string& field, std::string_view item) {
  if (!statement(item)) return;
  field = common::fio::field_a(reader_->record(), 1, 32);
}

void DataReader::value(double& v, std::string_view item) {
  if (statement(item)) take(v, item);
}
void DataReader::value(int& v, std::string_view item) {
  if (statement(item)) take(v, item);
}
void DataReader::value(bool& v, std::string_view item) {
  if (statement(item)) take(v, item);
}

// Elements read before a failure stay written.
void DataReader::values(std::span<double> v, std::string_view item) {
  if (!statement(item)) return;
  for (double& x : v)
    if (!take(x, item)) return;
}

void DataReader::values(std::span<int> v, std::string_view item) {
  if (!statement(item)) return;
  for (int& x : v)
    if (!take(x, item)) return;
}

// n is assigned after the range check, so a rejected count such as 65 never reaches the caller's
// variable.
void DataReader::count(int& n, std::string_view item) {
  int k = 0;
  value(k, item);
  if (failed_) return;
  if (k < 0 || k > max_count) {
    fail(std::string(item) + " " + std::to_string(k) + " outside 0 to " + std::to_string(max_count) +
         " in line " + std::to_string(line_no_) + " of the gas data.");
    return;
  }
  n = k;
}

}  // namespace gas_data
