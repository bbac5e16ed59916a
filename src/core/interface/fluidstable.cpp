#include "core/interface/fluidstable.hpp"

#include <algorithm>
#include <fstream>

#include "common/data_file.hpp"
#include "common/textfield.hpp"
#include "core/folders/folders.hpp"
#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"

namespace enthalpix_base {

FluidsTable fluidstable;

namespace {

constexpr std::string_view kNotFound = "Error in Enthalpix: file FluidsTable.txt not found or empty";
constexpr std::string_view kInvalidModel = "Error in Enthalpix: invalid model name";

// First column (1-based) and width of each cell.
struct Column {
  std::size_t first;
  std::size_t width;
};
constexpr std::array<Column, ncells> kColumns = {{
    {1, 32}, {33, 32}, {65, 16}, {81, 32}, {113, 32}, {145, 32}, {177, 32}, {209, 32}, {241, 32}, {273, 32},
}};

bool is_blank_line(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool is_dash(const std::string& cell) { return cell == "-"; }

// Reads the table unless it has been read; `always_mark` sets the flag whatever
// the outcome (the name lists), otherwise only a successful reading sets it.
std::string ensure_table(bool always_mark) {
  if (fluidstable.fluidstableread) return std::string(adapter_frame::no_errors);
  std::string msg = read_fluids_table(fluids_table_path());
  if (always_mark || msg == adapter_frame::no_errors) fluidstable.fluidstableread = true;
  return msg;
}

// Row of a name searched column by column, or -1. A "-" cell is a placeholder (no
// such name, or a fluid the model does not offer), never a name: "-" named moist air
// through its CAS cell.
int find_row(std::string_view name) {
  const std::string key = tolower(name);
  if (key == "-") return -1;
  for (int c = 0; c < ncells; ++c)
    for (int r = 0; r < fluidstable.nfluids; ++r)
      if (fluidstable.lower[r][c] == key) return r;
  return -1;
}

// Starts a name list: no fluids, all 1000 fields blank, the table read. False,
// with the reading's message written, when the table cannot be read.
bool start_list(int* nfluids, char* list, std::size_t field_len, char* errormsg, std::size_t errormsg_len) {
  *nfluids = 0;
  common::fblank(list, static_cast<std::size_t>(max_table_rows) * field_len);
  const std::string msg = ensure_table(true);
  common::fassign(errormsg, errormsg_len, msg);
  return msg == adapter_frame::no_errors;
}

// Lists the value_cell of every row that the model column does not mark "-" in
// the fields of list; returns the count.
int list_offered(int column, int value_cell, char* list, std::size_t field_len) {
  int k = 0;
  for (int r = 0; r < fluidstable.nfluids && k < max_table_rows; ++r) {
    if (is_dash(fluidstable.cells[r][column])) continue;
    common::fassign(list + k * field_len, field_len, fluidstable.cells[r][value_cell]);
    ++k;
  }
  return k;
}

}  // namespace

std::string fluid_folder() { return folders::fluidpath("Enthalpix"); }

std::string fluids_table_path() {
  std::string path(common::rtrim(fluid_folder()));
  path += fluids_table_file;
  return path;
}

std::string read_fluids_table(const std::string& path) {
  common::DataFile in(path);
  if (!in.is_open()) return std::string(kNotFound);
  std::string line;
  // The first non-blank line is a comment.
  bool comment = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!is_blank_line(line)) {
      comment = true;
      break;
    }
  }
  if (!comment) return std::string(kNotFound);
  fluidstable.nfluids = 0;
  while (fluidstable.nfluids < max_table_rows && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const int r = fluidstable.nfluids++;
    for (int c = 0; c < ncells; ++c) {
      const Column col = kColumns[c];
      std::string_view cell;
      if (line.size() >= col.first) cell = std::string_view(line).substr(col.first - 1, col.width);
      fluidstable.cells[r][c] = std::string(common::rtrim(cell));
      fluidstable.lower[r][c] = tolower(fluidstable.cells[r][c]);
    }
  }
  return std::string(adapter_frame::no_errors);
}

int model_column(Model m) {
  switch (m) {
#define ENTHALPIX_MODEL(id, name, library, adapter, index, release_hook, fluids_column, traits, offered) \
  case Model::id: return fluids_column;
#include "core/models.def"
#undef ENTHALPIX_MODEL
    case Model::None: break;
  }
  return -1;
}

std::string long_name_of(std::string_view name) {
  if (name.empty() || ensure_table(false) != adapter_frame::no_errors) return {};
  const int row = find_row(name);
  return row < 0 ? std::string() : fluidstable.cells[row][cell_long];
}

void ex_to_libname(const int* n, const char* innames, char* outnames, char* errormsg, std::size_t innames_len,
                   std::size_t outnames_len, std::size_t errormsg_len) {
  common::fassign(errormsg, errormsg_len, adapter_frame::no_errors);
  const int count = std::clamp(*n, 0, max_components);
  auto in_name = [&](int i) { return common::ftrim(innames + i * innames_len, innames_len); };
  auto out_field = [&](int i) { return outnames + i * outnames_len; };

  // A table file is named as the caller names it; a model of one fixed substance
  // reads no names.
  if (adapter_frame::has_trait(selection.name_model, adapter_frame::trait::serves_tables)) {
    for (int i = 0; i < count; ++i) common::fassign(out_field(i), outnames_len, in_name(i));
    return;
  }
  if (adapter_frame::has_trait(selection.name_model, adapter_frame::trait::fixed_substance)) return;

  std::string msg = ensure_table(false);
  if (msg != adapter_frame::no_errors) {
    common::fassign(errormsg, errormsg_len, msg);
    return;
  }

  const Model m = adapter_frame::model_from_name(selection.modelname);
  const int column = model_column(m);
  // A record's first name names the record; the others are labels.
  const int translated = detail::roles(m).flags.record_fluid ? std::min(count, 1) : count;
  std::string missing;
  for (int i = 0; i < count; ++i) {
    const std::string_view name = in_name(i);
    if (i >= translated) {
      common::fassign(out_field(i), outnames_len, name);
      continue;
    }
    // A blank name names no fluid (it would match the first blank cell of any row).
    const int row = name.empty() ? -1 : find_row(name);
    if (row < 0 || (column >= 0 && is_dash(fluidstable.cells[row][column]))) {
      missing += ", ";
      missing += name.empty() ? std::string("(blank name)") : common::printable_name(name);
      continue;
    }
    common::fassign(out_field(i), outnames_len, column >= 0 ? std::string_view(fluidstable.cells[row][column]) : name);
  }
  if (!missing.empty()) common::fassign(errormsg, errormsg_len, "Component(s)" + missing + " not found...");
}

void getfluidnames(const char* nametype, const char* modelname, int* nfluids, char* fluidnames, char* errormsg,
                   std::size_t nametype_len, std::size_t modelname_len, std::size_t fluidnames_len,
                   std::size_t errormsg_len) {
  if (!start_list(nfluids, fluidnames, fluidnames_len, errormsg, errormsg_len)) return;

  const std::string type = tolower(common::ftrim(nametype, nametype_len));
  int name_cell;
  if (type == "long" || type == "l") name_cell = cell_long;
  else if (type == "short" || type == "s") name_cell = cell_short;
  else if (type == "cas" || type == "c") name_cell = cell_cas;
  else {
    common::fassign(errormsg, errormsg_len,
                    "Error in Enthalpix: type of name ('long', 'short', 'CAS') not recognized...");
    return;
  }

  const std::string model = tolower(common::ftrim(modelname, modelname_len));
  const Model m = detail::normalised_model(model);
  // A model that offers one fixed fluid lists that one.
  if (const adapter_frame::OfferedFluid* f = adapter_frame::model_identities[static_cast<int>(m)].offered) {
    const std::string_view names[] = {f->long_name, f->short_name, f->cas};  // by cell_long, _short, _cas
    common::fassign(fluidnames, fluidnames_len, names[name_cell]);
    *nfluids = 1;
    return;
  }
  int column;
  if (model.empty() || model == "all") column = cell_long;
  else column = model_column(m);
  if (column < 0) {
    common::fassign(errormsg, errormsg_len, kInvalidModel);
    return;
  }
  *nfluids = list_offered(column, name_cell, fluidnames, fluidnames_len);
}

void getcompset(const char* modelname, int* nfluids, char* names, char* errormsg, std::size_t modelname_len,
                std::size_t names_len, std::size_t errormsg_len) {
  if (!start_list(nfluids, names, names_len, errormsg, errormsg_len)) return;

  const Model m = detail::normalised_model(common::ftrim(modelname, modelname_len));
  if (adapter_frame::has_trait(m, adapter_frame::trait::fixed_substance)) {
    const adapter_frame::ModelIdentity& id = adapter_frame::model_identities[static_cast<int>(m)];
    common::fassign(errormsg, errormsg_len,
                    "Warning: for " + std::string(id.name) + " only component " + std::string(id.offered->short_name) +
                        " available; no need to specify...");
    return;
  }
  if (adapter_frame::has_trait(m, adapter_frame::trait::serves_tables)) {
    common::fassign(errormsg, errormsg_len, "Warning: ...");
    return;
  }
  const int column = model_column(m);
  if (column < 0) {
    common::fassign(errormsg, errormsg_len, kInvalidModel);
    return;
  }
  *nfluids = list_offered(column, column, names, names_len);
}

void readfluidstable(char* errormsg, std::size_t errormsg_len) {
  common::fassign(errormsg, errormsg_len, read_fluids_table(fluids_table_path()));
}

}  // namespace enthalpix_base
