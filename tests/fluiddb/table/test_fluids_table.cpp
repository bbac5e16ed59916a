// The fluids table of the build's fluid folder against the models' data: every
// record a model's data offer is named in that model's column, and every fluid
// a column offers is selected through the core (by its long name, translated
// through the table) and answers a property request. So a column never names a
// record that is missing and no record is out of reach.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

// The build's fluid folder (the table the core reads) and our data, from which
// the build makes the database records.
const std::filesystem::path fluid_folder = ENTHALPIX_BUILD_DIR "/fluids";
const std::filesystem::path data_folder_src = ENTHALPIX_SOURCE_DIR "/data/fluids";

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// The table's cells: long name, short name, CAS number, then the model columns.
enum Cell { kLong, kShort, kCas, kKova, kCubix, kAerogen, kRefProp, kPolygas, kPcpSaft, kCritix, kCells };
constexpr std::array<std::pair<std::size_t, std::size_t>, kCells> kColumns = {{
    {0, 32}, {32, 32}, {64, 16}, {80, 32}, {112, 32}, {144, 32}, {176, 32}, {208, 32}, {240, 32}, {272, 32},
}};

using Row = std::array<std::string, kCells>;

std::vector<Row> read_table() {
  std::vector<Row> rows;
  std::ifstream in(fluid_folder / "FluidsTable.txt");
  std::string line;
  bool heading = true;
  while (std::getline(in, line)) {
    if (heading) {  // the first non-blank line is the heading
      if (!trimmed(line).empty()) heading = false;
      continue;
    }
    Row r;
    for (int c = 0; c < kCells; ++c) {
      const auto [from, width] = kColumns[c];
      r[c] = from < line.size() ? trimmed(line.substr(from, width)) : std::string();
    }
    rows.push_back(r);
  }
  return rows;
}

const std::vector<Row>& table() {
  static const std::vector<Row> rows = read_table();
  return rows;
}

std::set<std::string> column(Cell c) {
  std::set<std::string> names;
  for (const Row& r : table())
    if (r[c] != "-") names.insert(r[c]);
  return names;
}

// Record names of one kind in our data (file name without extension).
std::set<std::string> records(const std::string& extension) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(data_folder_src))
    if (e.path().extension() == extension) names.insert(e.path().stem().string());
  return names;
}

// Species of the Aerogen data set: a count line, then four lines per species,
// the name first on its first line. "H2O(L)" is left out: it serves the water
// component's functions and, with no density of its own, has no volume.
std::set<std::string> aerogen_species() {
  std::set<std::string> names;
  std::ifstream in(data_folder_src / "Aerogen.Dat");
  int count = 0;
  std::string line;
  in >> count;
  std::getline(in, line);
  for (int i = 0; i < count && std::getline(in, line); ++i) {
    const std::string name = line.substr(0, line.find(' '));
    if (name != "H2O(L)") names.insert(name);
    for (int k = 0; k < 3; ++k) std::getline(in, line);
  }
  return names;
}

std::string listed(const std::set<std::string>& s) {
  std::string r;
  for (const auto& n : s) r += "[" + n + "] ";
  return r;
}

}  // namespace

TEST(FluidsTable, EveryRowHasItsLongNameAndAFilledCellInEveryModelColumn) {
  ASSERT_GE(table().size(), 60u);
  for (const Row& r : table()) {
    EXPECT_FALSE(r[kLong].empty());
    EXPECT_FALSE(r[kShort].empty()) << r[kLong];
    // A blank model cell would offer the fluid under a blank name.
    for (int c = kKova; c < kCells; ++c) EXPECT_FALSE(r[c].empty()) << r[kLong] << " column " << c;
    // RefProp names files of the user's own installation.
    if (r[kRefProp] != "-") {
      EXPECT_TRUE(r[kRefProp].ends_with(".FLD")) << r[kLong];
    }
  }
}

TEST(FluidsTable, EveryRecordOfTheModelsDataIsNamedInItsColumn) {
  struct Case {
    const char* what;
    std::set<std::string> data;
    Cell cell;
  };
  const Case cases[] = {
      {"Cubix and freeCubix (.cbx)", records(".cbx"), kCubix},
      {"Polygas (.pgd)", records(".pgd"), kPolygas},
      {"PCP-SAFT (.saf)", records(".saf"), kPcpSaft},
      {"Critix (.cr)", records(".cr"), kCritix},
      {"Aerogen species", aerogen_species(), kAerogen},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.data.empty()) << c.what;
    const std::set<std::string> named = column(c.cell);
    std::set<std::string> missing, extra;
    for (const auto& n : c.data)
      if (!named.count(n)) missing.insert(n);
    for (const auto& n : named)
      if (!c.data.count(n)) extra.insert(n);
    EXPECT_TRUE(missing.empty()) << c.what << ": data not in the table: " << listed(missing);
    EXPECT_TRUE(extra.empty()) << c.what << ": table names without data: " << listed(extra);
  }
}

namespace {

// A state each fluid of a model answers, from the fluid's own range where the
// model gives one (internal units: bar, degrees Celsius).
struct Probe {
  const char* spec;
  double in1, in2;
};

Probe gas_state(Field& msg) {
  // Low pressure, a temperature well inside the fluid's range: gas or
  // supercritical for every fluid of the table.
  const double t_min = tmin(msg.data(), msg.len());
  const double t_max = tmax(msg.data(), msg.len());
  return {"PT", 0.01, t_min + 0.6 * (t_max - t_min)};
}

Probe above_critical(Field& msg) {
  // Half again the critical temperature (in kelvin), low pressure: a gas.
  const double tc = tcrit(msg.data(), msg.len());
  return {"PT", 0.1, 1.5 * (tc + 273.15) - 273.15};
}

struct ModelColumn {
  const char* model;
  Cell cell;
  std::function<Probe(const Row&, Field&)> probe;
};

const std::vector<ModelColumn>& model_columns() {
  static const std::vector<ModelColumn> m = {
      {"Kova", kKova, [](const Row& r, Field& msg) -> Probe {
         if (r[kKova] == "Moist. Air") return {"PT", 1.0, 25.0};
         return gas_state(msg);
       }},
      {"Cubix", kCubix, [](const Row&, Field& msg) { return gas_state(msg); }},
      {"freeCubix", kCubix, [](const Row&, Field& msg) { return gas_state(msg); }},
      // Inside every species' range, the liquid water's (up to 600 K) included.
      {"Aerogen", kAerogen, [](const Row&, Field&) { return Probe{"PT", 1.0, 200.0}; }},
      // Polygas gives no temperature range.
      {"Polygas", kPolygas, [](const Row&, Field& msg) { return above_critical(msg); }},
      {"PCP-SAFT", kPcpSaft, [](const Row&, Field& msg) { return gas_state(msg); }},
      {"sPCP-SAFT", kPcpSaft, [](const Row&, Field& msg) { return gas_state(msg); }},
      {"Critix", kCritix, [](const Row&, Field& msg) -> Probe {
         // The scaled equation holds near the critical point only (643 to 695 K,
         // 200 to 420 kg/m3): 2 K above it at 300 kg/m3.
         const double tc = tcrit(msg.data(), msg.len());
         return {"Tv", tc + 2.0, 1.0 / 300.0};
       }},
  };
  return m;
}

}  // namespace

TEST(FluidsTable, EveryOfferedFluidIsSelectedThroughTheCoreAndAnswers) {
  int selected = 0;
  Field units_msg(80);
  use_units("EX", units_msg);  // bar, degrees Celsius
  ASSERT_EQ(units_msg.text(), "No errors");
  for (const ModelColumn& m : model_columns()) {
    for (const Row& r : table()) {
      if (r[m.cell] == "-") continue;
      const std::string what = std::string(m.model) + " / " + r[kLong] + " (" + r[m.cell] + ")";
      Field msg(256);
      select(m.model, {r[kLong]}, {1.0}, msg);
      EXPECT_EQ(msg.text(), "No errors") << what;
      if (msg.text() != "No errors") continue;
      const Probe p = m.probe(r, msg);
      EXPECT_EQ(msg.text(), "No errors") << what << " (range)";
      const double h = prop("h", p.spec, p.in1, p.in2, msg);
      EXPECT_EQ(msg.text(), "No errors") << what << " at " << p.spec << " " << p.in1 << ", " << p.in2;
      EXPECT_NE(h, NA) << what;
      ++selected;
    }
  }
  EXPECT_GE(selected, 100);
}

TEST(FluidsTable, AFluidAColumnDoesNotOfferIsRefusedByName) {
  // Argon has no Cubix record ("-"): the selection names it as not found.
  Field msg(256);
  select("Cubix", {"argon"}, {1.0}, msg);
  EXPECT_EQ(msg.text(), "Component(s), argon not found...");
}
