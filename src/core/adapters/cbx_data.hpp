#pragma once
// Module `cbx_data`: the ".cbx" fluid data of the cubic mixture models, read for
// the Cubix and freeCubix adapters (the model libraries read no files).
//
// One 79-line text describes a fluid of 1 to 10 components:
//   line 1 title; line 2 model code and component count (integers); lines 3-4
//   headings; lines 5-20 parameter k = 1..16 of components 1..10 (line 4 + k);
//   lines 21-22 headings; pair groups p = 1..5 at lines 23-32, 34-43, 45-54,
//   56-65, 67-76, line i of a group holding parameter p of the pairs (i, 1..10),
//   each group after a separator line; lines 77-78 headings; line 79 reference
//   temperature (degC) and pressure (bar).
// Values are list-directed (blanks or commas, r*v, "/" ends a line's values).
//
// The text exists as a file "<fluid>.cbx" in the fluid folder and as the fluid
// database record of that name. The file form reads like sequential records
// (a read goes on over following lines, so blank separators can be left out);
// the record form reads every line by itself and needs all 79 lines.
//
// Use from an adapter:
//     cbx_data::Data d;
//     std::string msg = cbx_data::load("Cubix", name, d);   // database, else file
//     if (msg == cbx_data::no_errors) { ... d.param(k, i), d.pair(p, i, j) ... }
// Every reader answers "No errors" with a complete read, or an error text
// "Error in <model>: error opening file|fluid|reading fluid <name>" and leaves
// `d` exactly as it was.
#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace cbx_data {

inline constexpr std::string_view no_errors = "No errors";
inline constexpr int columns = 10;     // components and pair columns of every data line
inline constexpr int parameters = 16;  // component parameter lines
inline constexpr int groups = 5;       // pair parameter groups
inline constexpr int record_lines = 79;
inline constexpr int record_line_length = 255;  // lines as the database reader hands them
inline constexpr int name_length = 255;         // characters of a fluid name that count

// The refusal of a selection with more names than its record has components.
std::string too_many_names(std::string_view model, std::string_view record, int count, int given);

struct Data {
  int model_code = 0;
  int count = 1;
  // Column-major, as the model libraries take them: comp[(k-1) + 16 (i-1)] is
  // parameter k of component i; pairs[(p-1) + 5 ((i-1) + 10 (j-1))] is parameter
  // p of the pair (i, j).
  std::array<double, parameters * columns> comp{};
  std::array<double, groups * columns * columns> pairs{};
  double t_ref = 0.0;  // line 79, degrees Celsius
  double p_ref = 0.0;  // line 79, bar

  // Indices counted from 1, as in the text.
  double& param(int k, int i) { return comp[(k - 1) + parameters * (i - 1)]; }
  double param(int k, int i) const { return comp[(k - 1) + parameters * (i - 1)]; }
  double& pair(int p, int i, int j) { return pairs[(p - 1) + groups * ((i - 1) + columns * (j - 1))]; }
  double pair(int p, int i, int j) const { return pairs[(p - 1) + groups * ((i - 1) + columns * (j - 1))]; }
};

// The layout readers over a line source. True after a complete read whose model
// code is 4, 5 or 6 and whose count is 1 to 10; `d` is then reset and filled.
// False (d unchanged) for a text that does not fit: a non-numeric value, an
// integer written with a decimal point, a line of the record form without all
// its values, a text ending early, a count or code out of range.
using LineSource = std::function<bool(std::string& line)>;
bool read_sequential(const LineSource& next, Data& d);       // file form
bool read_record(std::span<const std::string> lines, Data& d);  // record form (79 lines or more)

// Names built from a fluid name (its first 255 characters, trailing blanks off):
// the file in the fluid folder and the record name, each with ".cbx".
std::string file_name(std::string_view model, std::string_view fluid);
std::string record_name(std::string_view fluid);

// The file form: `path` (its first 255 characters) opened as an existing regular
// file. "Error in <model>: error opening file <path>" when it cannot be.
std::string load_file(std::string_view model, std::string_view path, Data& d);
// The record form through the fluid database reader (record `record` of the
// database in `folder`, else the plain file of that name there). Fewer than 79
// lines, also a record found nowhere or a name that is not a plain file name:
// "Error in <model>: error opening fluid <record>".
std::string load_record(std::string_view model, std::string_view folder, std::string_view record, Data& d);

// The suite's component-data source: the record `fluid`.cbx from the fluid
// folder's database, else its plain file (record form).
std::string load(std::string_view model, std::string_view fluid, Data& d);
// The file form under the names above; a fluid name that is not a plain file
// name gets the "error opening file" text.
std::string load_from_file(std::string_view model, std::string_view fluid, Data& d);

// The arrays in a library's layout of `ncol` (>= 10) components: par 16 x ncol
// and bin 5 x ncol x ncol, column-major, zero beyond the text's ten columns.
void to_columns(const Data& d, int ncol, double* par, double* bin);

}  // namespace cbx_data
