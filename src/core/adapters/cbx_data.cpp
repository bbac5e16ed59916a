/*
 * Reads the ".cbx" text of a cubic mixture fluid into a Data object, from a plain file or from a
 * database record. Both routes build names from the fluid name, obtain lines, and hand them to the
 * layout reader for their form. The readers fill a local Data and copy it out only after the whole
 * text has been read and its code and count accepted, which is why a failure leaves the caller's
 * object unchanged. The load functions turn a false result into an error text.
 */
#include "core/adapters/cbx_data.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/data_file.hpp"
#include "common/fortran_io.hpp"
#include "common/textfield.hpp"
#include "core/fluiddb/fluiddb.hpp"
#include "core/folders/folders.hpp"

namespace cbx_data {

namespace {

using common::fio::Got;
using common::fio::ListReader;

// A value or a null value ("," "," or after "/") is a successful read; a missing
// or malformed value is not.
template <class T>
bool take(ListReader& r, T& v) {
  const Got g = r.read(v);
  return g == Got::Value || g == Got::Null;
}

// Reads ten values of one text line into places stride apart, because a line runs across
// components while storage is column-major. For parameter 3 it fills comp[2], comp[18] and so on
// to comp[146]; pair lines step by 50.
bool take_line(ListReader& r, double* first, int stride) {
  for (int c = 0; c < columns; ++c) {
    if (!take(r, first[c * stride])) return false;
  }
  return true;
}

// Also protects users of param and pair, who may loop up to count: more than ten would index
// outside the arrays.
bool plausible(const Data& d) { return d.model_code >= 4 && d.model_code <= 6 && d.count >= 1 && d.count <= columns; }

std::string error_text(std::string_view model, std::string_view what, std::string_view name) {
  std::string m = "Error in ";
  m += model;
  m += ": error ";
  m += what;
  m += ' ';
  m += common::rtrim(name);
  return m;
}

// Cuts to 255 characters first and trims second, so blanks left at the end by the cut go too.
std::string_view fluid_part(std::string_view fluid) {
  return common::rtrim(fluid.substr(0, std::min<std::size_t>(fluid.size(), name_length)));
}

// Texts of 256 characters, as the names are held.
std::string cut256(std::string s) {
  if (s.size() > 256) s.resize(256);
  return s;
}

std::string fluid_folder(std::string_view model) { return std::string(common::rtrim(folders::fluidpath(model))); }

}  // namespace

// Each begin() moves to a new line, so a heading is passed over by a begin() with no read after
// it.
bool read_sequential(const LineSource& next, Data& out) {
  Data d;
  ListReader r(next);
  // title; model code and count; two headings
  if (!r.begin() || !r.begin()) return false;
  if (!take(r, d.model_code) || !take(r, d.count)) return false;
  if (!r.begin() || !r.begin()) return false;
  for (int k = 1; k <= parameters; ++k) {
    if (!r.begin() || !take_line(r, &d.param(k, 1), parameters)) return false;
  }
  if (!r.begin() || !r.begin()) return false;
  for (int p = 1; p <= groups; ++p) {
    for (int i = 1; i <= columns; ++i) {
      // Nothing skips the separator between groups: a begin() that lands on a blank separator lets
      // the read go on into the data line below, so the text works with or without it.
      if (!r.begin() || !take_line(r, &d.pair(p, i, 1), groups * columns)) return false;
    }
  }
  if (!r.begin() || !r.begin()) return false;
  if (!r.begin() || !take(r, d.t_ref) || !take(r, d.p_ref)) return false;
  if (!plausible(d)) return false;
  out = d;
  return true;
}

// Each line gets its own reader, so a short line fails instead of borrowing values from the next
// one.
bool read_record(std::span<const std::string> lines, Data& out) {
  if (lines.size() < static_cast<std::size_t>(record_lines)) return false;
  Data d;
  // n counts from 1 as in the layout. The reader only views the string, so lines must outlive it.
  auto line = [&](int n) { return ListReader(std::string_view(lines[n - 1])); };
  {
    ListReader r = line(2);
    if (!r.begin() || !take(r, d.model_code) || !take(r, d.count)) return false;
  }
  for (int k = 1; k <= parameters; ++k) {
    ListReader r = line(4 + k);
    if (!r.begin() || !take_line(r, &d.param(k, 1), parameters)) return false;
  }
  for (int p = 1; p <= groups; ++p) {
    const int first = 23 + 11 * (p - 1);
    for (int i = 1; i <= columns; ++i) {
      ListReader r = line(first + i - 1);
      if (!r.begin() || !take_line(r, &d.pair(p, i, 1), groups * columns)) return false;
    }
  }
  {
    ListReader r = line(record_lines);
    if (!r.begin() || !take(r, d.t_ref) || !take(r, d.p_ref)) return false;
  }
  if (!plausible(d)) return false;
  out = d;
  return true;
}

// ncol must be at least 10, or the loops write outside par and bin.
void to_columns(const Data& d, int ncol, double* par, double* bin) {
  const auto n = static_cast<std::size_t>(ncol);
  std::fill(par, par + parameters * n, 0.0);
  std::fill(bin, bin + groups * n * n, 0.0);
  for (int i = 1; i <= columns; ++i) {
    for (int k = 1; k <= parameters; ++k) par[(k - 1) + parameters * (i - 1)] = d.param(k, i);
    for (int j = 1; j <= columns; ++j) {
      // The pair stride follows ncol, not the ten columns of Data. With ncol 20, p = 1 of pair (2,
      // 3) goes to bin[205], while Data holds it at pairs[105].
      for (int p = 1; p <= groups; ++p) bin[(p - 1) + groups * ((i - 1) + n * (j - 1))] = d.pair(p, i, j);
    }
  }
}

std::string file_name(std::string_view model, std::string_view fluid) {
  // Folder and name are joined without a separator, so the folder text has to end with one.
  return cut256(fluid_folder(model) + std::string(fluid_part(fluid)) + ".cbx");
}

std::string record_name(std::string_view fluid) { return cut256(std::string(fluid_part(fluid)) + ".cbx"); }

std::string load_file(std::string_view model, std::string_view path, Data& d) {
  // Only the opening uses the shortened path; error texts quote the path as given.
  const std::string opened(common::rtrim(path.substr(0, std::min<std::size_t>(path.size(), name_length))));
  common::DataFile in(opened);
  if (!in.is_open()) return error_text(model, "opening file", path);
  // Dropping a final carriage return makes files with Windows line ends read like the others. The
  // lambda refers to in, so it must not outlive this function.
  const LineSource next = [&in](std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  if (!read_sequential(next, d)) return error_text(model, "reading fluid", path);
  return std::string(no_errors);
}

std::string load_record(std::string_view model, std::string_view folder, std::string_view record, Data& d) {
  // The record's lines as the database reader gives them: 255 fields of 255 characters.
  std::string buffer(static_cast<std::size_t>(record_line_length) * record_line_length, ' ');
  const int found = sqlite::getfluid(common::rtrim(folder), common::rtrim(record),
                                     sqlite::TextArray(buffer.data(), record_line_length, record_line_length));
  // found is the number of lines delivered, so a missing record and one that is too short get the
  // same text.
  if (found < record_lines) return error_text(model, "opening fluid", record);
  std::vector<std::string> lines;
  lines.reserve(record_lines);
  for (int n = 0; n < record_lines; ++n) {
    // Line n starts at n * 255, so the third begins at offset 510. Just the 79 lines of the layout
    // are copied, out of room for 255.
    lines.emplace_back(common::rtrim(std::string_view(buffer).substr(static_cast<std::size_t>(n) * record_line_length,
                                                                     record_line_length)));
  }
  if (!read_record(lines, d)) return error_text(model, "reading fluid", record);
  return std::string(no_errors);
}

std::string load(std::string_view model, std::string_view fluid, Data& d) {
  return load_record(model, fluid_folder(model), record_name(fluid), d);
}

std::string load_from_file(std::string_view model, std::string_view fluid, Data& d) {
  const std::string path = file_name(model, fluid);
  // The test looks at the fluid name alone, since the full path contains the folder. It comes
  // before any attempt to open the file.
  if (!sqlite::is_plain_name(fluid_part(fluid))) return error_text(model, "opening file", path);
  return load_file(model, path, d);
}

// With count 1 and given 3 the text ends "has 1 component; 3 names and fractions were given".
std::string too_many_names(std::string_view model, std::string_view record, int count, int given) {
  return "Error in " + std::string(model) + ": the fluid " + std::string(record) + " has " + std::to_string(count) +
         (count == 1 ? " component; " : " components; ") + std::to_string(given) + " names and fractions were given";
}

}  // namespace cbx_data
