#pragma once
// The fluids table ("FluidsTable.txt" in the fluid folder): one row per fluid with
// its long name, short name, CAS number and its name in each model family. Read
// once per process; used to translate a selection's component names into the
// model's names and to list the fluids a model offers.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/interface/state.hpp"

namespace enthalpix_base {

// Cells of a row, in file order. Columns: 1-32 long name, 33-64 short name,
// 65-80 CAS number, then 32 characters each for Kova, Cubix/freeCubix, Aerogen,
// RefProp, Polygas, PCP-SAFT/sPCP-SAFT and Critix.
enum Cell : int {
  cell_long, cell_short, cell_cas, cell_kova, cell_cubix, cell_aerogen, cell_refprop, cell_polygas, cell_pcpsaft,
  cell_critix,
};
inline constexpr int ncells = 10;
inline constexpr int max_table_rows = 1000;
inline constexpr std::string_view fluids_table_file = "FluidsTable.txt";

struct FluidsTable {
  // Cells without trailing blanks, and their case-folded copies for look-ups.
  std::array<std::array<std::string, ncells>, max_table_rows> cells;
  std::array<std::array<std::string, ncells>, max_table_rows> lower;
  int nfluids = 0;
  bool fluidstableread = false;  // set by ensure_table (fluidstable.cpp); never cleared
};

extern FluidsTable fluidstable;

// The fluid folder, ending in "/".
std::string fluid_folder();

// The table file's path: the fluid folder followed by "FluidsTable.txt".
std::string fluids_table_path();

// Reads the table from `path` into fluidstable (nfluids and cells; the flag is
// left alone). Returns "No errors" or the error text.
std::string read_fluids_table(const std::string& path);

// The model column of a canonical model name, or -1 when the table has none.
int model_column(Model m);

// The long name of the row that has `name` in any of its cells (case-folded), or an
// empty text when no row has it or the table cannot be read.
std::string long_name_of(std::string_view name);

}  // namespace enthalpix_base
