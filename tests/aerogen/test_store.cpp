// The species store: the shipped data set as database record and as file, the
// fixed-column rules, the coefficient sets, phases, names and the mixture index.
#include <gtest/gtest.h>

#include <sstream>

#include "aerogen/ag_basefuncs.hpp"
#include "support.hpp"

using namespace agtest;
namespace fd = ag_fluiddata;

namespace {

const double set_n2_1[7] = {2.93969466E+00, 1.42434428E-03, -5.08752779E-07, 8.20122728E-11, -4.84287045E-15,
                            -9.20513434E+02, 5.93968411E+00};
const double set_n2_2[7] = {3.54029948E+00, -1.74587125E-04, -4.25155291E-07, 2.39460907E-09, -1.40271057E-12,
                            -1.04809404E+03, 2.92658698E+00};

const char* const shipped_names[] = {"N2", "O2",  "AR",  "CO2", "H2O", "CO", "H2", "HE",     "CH4",     "C2H6", "C3H8", "NO",
                                     "NO2", "N2O", "SO2", "NH3", "OH",  "H",  "O",  "N", "H2O(L)", "H2O(IF)", "C(S)"};

// The values the data set's README gives for some records.
void expect_shipped_values() {
  ASSERT_EQ(fd::store.ngas, 23);
  int count = 0;
  std::vector<char> names(250 * 256);
  fd::getcompset(&count, names.data(), 256);
  ASSERT_EQ(count, 23);
  for (int i = 0; i < 23; ++i) EXPECT_EQ(common::ftrim(names.data() + i * 256, 256), shipped_names[i]) << i;
  EXPECT_EQ(common::ftrim(names.data() + 23 * 256, 256), "");
  EXPECT_EQ(fd::getidx("H2O"), 5);
  EXPECT_EQ(fd::getidx("H2O(L)"), 21);
  EXPECT_EQ(fd::getidx("H2O(IF)"), 22);
  EXPECT_EQ(fd::getidx("XE"), -8888);
  // N2: every field of the record.
  const int k = fd::getidx("N2") - 1;
  EXPECT_EQ(fd::store.tmin[k], 200.0);
  EXPECT_EQ(fd::store.tmax[k], 6000.0);
  EXPECT_EQ(fd::store.mmol[k], 0.028014);
  EXPECT_EQ(fd::store.sigma[k], 3.621);
  EXPECT_EQ(fd::store.eps[k], 97.53);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(fd::store.coef[k][i], set_n2_1[i]) << i;
    EXPECT_EQ(fd::store.coef[k][7 + i], set_n2_2[i]) << i;
  }
  EXPECT_EQ(std::string(fd::store.namato[4 * k].data(), 2), "N ");
  EXPECT_EQ(fd::store.numato[4 * k], 2);
  // Others: molar masses, limits and Lennard-Jones pairs from the README's table.
  struct Row {
    const char* name;
    double mmol, tmin, tmax, sigma, eps;
  } rows[] = {
      {"HE", 0.00400260, 200, 6000, 2.576, 10.2},  {"SO2", 0.06405800, 200, 6000, 4.112, 335.4},
      {"H2O(L)", 0.01801500, 273.15, 600, 0, 0},   {"H2O(IF)", 0.01801500, 200, 3500, 2.605, 572.4},
      {"C(S)", 0.01201100, 200, 6000, 0, 0},       {"CH4", 0.01604300, 200, 3500, 3.746, 141.4},
  };
  for (const Row& r : rows) {
    const int j = fd::getidx(r.name) - 1;
    ASSERT_GE(j, 0) << r.name;
    EXPECT_EQ(fd::store.mmol[j], r.mmol) << r.name;
    EXPECT_EQ(fd::store.tmin[j], r.tmin) << r.name;
    EXPECT_EQ(fd::store.tmax[j], r.tmax) << r.name;
    EXPECT_EQ(fd::store.sigma[j], r.sigma) << r.name;
    EXPECT_EQ(fd::store.eps[j], r.eps) << r.name;
  }
  // H2O(L): one range, set 1 all zeros.
  const int l = fd::getidx("H2O(L)") - 1;
  EXPECT_EQ(fd::store.coef[l][0], 0.0);
  EXPECT_EQ(fd::store.coef[l][7], 6.38841471E+01);
  EXPECT_EQ(fd::store.coef[l][13], -2.55094225E+02);
}

}  // namespace

TEST(AerogenStore, ShippedDataFromTheDatabase) {
  EXPECT_FALSE(fd::dbread());
  EXPECT_TRUE(fd::iscomp("N2"));  // reads the data set first
  EXPECT_TRUE(fd::dbread());
  expect_shipped_values();
}

TEST(AerogenStore, ShippedDataAsFile) {
  TempDir dir;
  fd::readgasfile(dir.write("Aerogen.Dat", shipped_text()));
  expect_shipped_values();
}

TEST(AerogenStore, ShippedDataAsUserFileThroughTheReader) {
  // No database in the folder: the reader gives the file's 93 lines.
  TempDir dir;
  dir.write("Aerogen.Dat", shipped_text());
  EXPECT_EQ(fd::readgasdb(dir.folder(), "Aerogen.Dat"), 93);
  expect_shipped_values();
}

TEST(AerogenStore, NothingFoundIsNotSoughtAgain) {
  TempDir dir;
  EXPECT_EQ(fd::readgasdb(dir.folder(), "Aerogen.Dat"), 0);
  fd::readgasfile(dir.folder() + "Aerogen.Dat");
  EXPECT_EQ(fd::store.ngas, 0);
  fd::setdbread();
  EXPECT_FALSE(fd::iscomp("N2"));
  EXPECT_EQ(fd::store.ngas, 0);
}

TEST(AerogenStore, FixedColumnsWithImpliedDecimals) {
  // Fields without a decimal point take the implied decimals; blank fields read 0.
  const std::string text =
      "1 header\n"
      "XX                      N  2                    200000   6000000     2801400\n"
      "      293969466      142434428     -508752779 8.20122728E-11               \n"
      "-9.20513434E+02 5.93968411E+00 3.54029948E+00-1.74587125E-04-4.25155291E-07\n"
      " 2.39460907E-09-1.40271057E-12-1.04809404E+03 2.92658698E+00    362100  9753000\n";
  TempDir dir;
  fd::readgasfile(dir.write("a.dat", text));
  ASSERT_EQ(fd::store.ngas, 1);
  EXPECT_EQ(fd::store.tmin[0], 200.0);
  EXPECT_EQ(fd::store.tmax[0], 6000.0);
  EXPECT_DOUBLE_EQ(fd::store.mmol[0], 0.028014);
  EXPECT_DOUBLE_EQ(fd::store.coef[0][0], 2.93969466);
  EXPECT_DOUBLE_EQ(fd::store.coef[0][1], 1.42434428);
  EXPECT_DOUBLE_EQ(fd::store.coef[0][2], -5.08752779);
  EXPECT_EQ(fd::store.coef[0][4], 0.0);  // blank
  EXPECT_DOUBLE_EQ(fd::store.sigma[0], 3.621);
  EXPECT_DOUBLE_EQ(fd::store.eps[0], 97.53);
}

TEST(AerogenStore, CoefficientSets) {
  const double zero[7] = {};
  TempDir dir;
  // Species A has only set 1 (set 2's a1 = 0), B only set 2.
  const std::string text =
      "2\n" + record("A", 200, 6000, 0.028, set_n2_1, zero) + record("B", 200, 6000, 0.028, zero, set_n2_2);
  fd::readgasfile(dir.write("a.dat", text));
  fd::setdbread();
  ASSERT_EQ(fd::store.ngas, 2);
  Mix m{{"A", 0.5}, {"B", 0.5}};
  m.index();
  double c[7];
  struct Case {
    const char* name;
    double T;
    const double* want;
  } cases[] = {
      {"A", 300, set_n2_1}, {"A", 3000, set_n2_1}, {"B", 300, set_n2_2}, {"B", 3000, set_n2_2},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(fd::getcoef(k.name, k.T, c));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(c[i], k.want[i]) << k.name << " " << k.T;
  }
  // A two-range species: set 2 up to and at 1000 K, set 1 above.
  TempDir dir2;
  fd::readgasfile(dir2.write("b.dat", "1\n" + record("N2", 200, 6000, 0.028014, set_n2_1, set_n2_2)));
  Mix n{{"N2", 1.0}};
  n.index();
  ASSERT_TRUE(fd::getcoef("N2", 1000.0, c));
  EXPECT_EQ(c[0], set_n2_2[0]);
  ASSERT_TRUE(fd::getcoef("N2", 1000.001, c));
  EXPECT_EQ(c[0], set_n2_1[0]);
  EXPECT_FALSE(fd::getcoef("O2", 300, c));  // not in the mixture
}

TEST(AerogenStore, PhasesAndNames) {
  struct Case {
    const char* name;
    char phase;
  } cases[] = {{"C(S)", 'S'}, {"H2O(L)", 'L'}, {"H2O", 'G'}, {"H2O(IF)", 'G'}, {"(S)", 'S'}, {"S)", 'G'}, {"N2", 'G'}};
  for (const Case& c : cases) EXPECT_EQ(fd::getphase(c.name), c.phase) << c.name;
  EXPECT_TRUE(fd::iscomp("H2O"));
  EXPECT_TRUE(fd::iscomp("H2O   "));
  EXPECT_FALSE(fd::iscomp("h2o"));
  EXPECT_FALSE(fd::iscomp("H2O(IF)x"));
  EXPECT_FALSE(fd::iscomp("H2O(IF)  x"));  // more than 8 characters never match
}

TEST(AerogenStore, FileCapacityAndRecordLength) {
  std::ostringstream many;
  many << "260\n";
  for (int i = 0; i < 260; ++i) {
    char name[9];
    std::snprintf(name, sizeof name, "S%d", i);
    many << record(name, 200, 6000, 0.028, set_n2_1, set_n2_2);
  }
  TempDir dir;
  fd::readgasfile(dir.write("many.dat", many.str()));
  EXPECT_EQ(fd::store.ngas, 250);
  EXPECT_EQ(fd::getidx("S249"), 250);
  EXPECT_EQ(fd::getidx("S250"), -8888);

  // Through the reader (record or user file) 9 lines are 2 species; 255 lines at most.
  const std::string two = "2\n" + record("A", 200, 6000, 0.028, set_n2_1, set_n2_2) +
                          record("B", 200, 6000, 0.028, set_n2_1, set_n2_2);
  dir.write("nine.dat", two);
  EXPECT_EQ(fd::readgasdb(dir.folder(), "nine.dat"), 9);
  EXPECT_EQ(fd::store.ngas, 2);
  dir.write("many2.dat", many.str());
  EXPECT_EQ(fd::readgasdb(dir.folder(), "many2.dat"), 255);
  EXPECT_EQ(fd::store.ngas, 63);
}

TEST(AerogenStore, MalformedSpeciesEndTheDataSet) {
  const std::string a = record("A", 200, 6000, 0.028, set_n2_1, set_n2_2);
  std::string bad = record("B", 200, 6000, 0.028, set_n2_1, set_n2_2);
  bad.replace(bad.find("200.000"), 7, "2x0.000");
  const std::string c = record("C", 200, 6000, 0.028, set_n2_1, set_n2_2);
  TempDir dir;
  struct Case {
    std::string text;
    int species;
  } cases[] = {
      {"3\n" + a + bad + c, 1},                        // a field that is not a number
      {"2\n" + a + c.substr(0, c.find('\n') + 1), 1},  // the file ends after a species' first line
      {"x\n" + a, 0},                                  // the header is not an integer
      {"", 0},
  };
  for (const Case& k : cases) {
    fd::readgasfile(dir.write("m.dat", k.text));
    EXPECT_EQ(fd::store.ngas, k.species) << k.text.substr(0, 40);
    dir.write("r.dat", k.text);
    fd::readgasdb(dir.folder(), "r.dat");
    EXPECT_EQ(fd::store.ngas, k.species) << k.text.substr(0, 40);
  }
}

TEST(AerogenStore, MixtureIndexAndWaterSlots) {
  // "H2O" after the first "H2O(L)" is not seen; a later "H2O" before it replaces an earlier one.
  const double w1[7] = {4.0, 0, 0, 0, 0, 0, 0};
  const double w2[7] = {5.0, 0, 0, 0, 0, 0, 0};
  const double w3[7] = {6.0, 0, 0, 0, 0, 0, 0};
  const std::string text = "5\n" + record("H2O", 200, 6000, 0.018, w1, w1) + record("H2O", 200, 6000, 0.018, w2, w2) +
                           record("H2O(L)", 200, 6000, 0.018, w1, w1) + record("H2O", 200, 6000, 0.018, w3, w3) +
                           record("N2", 200, 6000, 0.028, set_n2_1, set_n2_2);
  TempDir dir;
  fd::readgasfile(dir.write("w.dat", text));
  fd::setdbread();
  Mix m{{"N2", 1.0}};
  m.index();
  EXPECT_EQ(fd::getstoredidx("H2O"), 2);
  EXPECT_EQ(fd::getstoredidx("H2O(L)"), 3);
  EXPECT_EQ(fd::getstoredidx("N2"), 5);
  EXPECT_EQ(ag_basefuncs::cp_0("H2O", 300), 5.0);
  // Lookups find only the mixture's components and the water species.
  EXPECT_EQ(fd::getstoredidx("O2"), -8888);
  EXPECT_EQ(fd::getmmol("O2"), NA);
  EXPECT_EQ(fd::getmmol("N2"), 0.028);
}
