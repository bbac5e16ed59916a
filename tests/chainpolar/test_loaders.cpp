// Loaders of the component records and of the pair table: the shipped records
// from the built database and as plain files, the record format's edge cases and
// every failure message.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chainpolar/fluid_module.hpp"

namespace {

using fluid_module::store;
namespace fs = std::filesystem;

// Both folders end in a slash because the loaders and the expected messages append the file name
// directly.
const std::string kFluids = std::string(ENTHALPIX_BUILD_DIR) + "/fluids/";
const std::string kSource = std::string(ENTHALPIX_SOURCE_DIR) + "/data/fluids/";

// A folder of its own for one test or case, removed with its contents when the object goes out of
// scope. Its path ends in a slash, as the loaders expect.
struct TempDir {
  std::string path;
  TempDir() {
    // A writable array, because mkdtemp replaces the X characters in place and returns the same
    // buffer.
    char tmpl[] = "/tmp/chainpolar_test_XXXXXX";
    path = mkdtemp(tmpl);
    path += "/";
  }
  ~TempDir() { fs::remove_all(path); }
  // The temporary stream is destroyed at the end of the statement, so the text is flushed and the
  // file closed before a loader opens it. An existing file of that name is replaced.
  void write(const std::string& name, const std::string& text) const { std::ofstream(path + name) << text; }
};

// Published values of the shipped records: Tc, M, omega, m, sigma, eps/k, cp
// a..d (unscaled), association energy and volume, dipole moment.
struct Published {
  const char* name;
  // The critical temperature is checked only through the record's lower temperature limit, which
  // is derived from it. A zero eps_ab marks a component without association, for which no site
  // types may be stored.
  double tc, m_g, omega, m, sigma, eps, a, b, c, d, eps_ab, kap_ab, dipole;
};
// The cp coefficients stand here as the store holds them. The records carry b, c and d multiplied
// by 1e3, 1e6 and 1e9, and the loaders scale them back.
const Published kPublished[] = {
    {"water", 647.3, 18.015, 0.344, 1.0656, 3.0007, 366.51, 32.24, 1.924E-03, 1.055E-05, -3.596E-09, 2500.7, 0.034868, 0},
    {"nitrogen", 126.2, 28.014, 0.039, 1.2053, 3.3130, 90.96, 31.15, -1.357E-02, 2.680E-05, -1.168E-08, 0, 0, 0},
    {"argon", 150.8, 39.948, 0.001, 0.9285, 3.4784, 122.23, 20.8, 0, 0, 0, 0, 0, 0},
    {"carbon dioxide", 304.1, 44.009, 0.239, 2.0729, 2.7852, 169.21, 19.8, 7.344E-02, -5.602E-05, 1.715E-08, 0, 0, 0},
    {"carbon monoxide", 132.9, 28.010, 0.066, 1.3097, 3.2507, 92.15, 30.87, -1.285E-02, 2.789E-05, -1.272E-08, 0, 0, 0},
    {"hydrogen", 33.2, 2.016, -0.218, 1.0000, 2.9860, 19.2775, 27.14, 9.274E-03, -1.381E-05, 7.645E-09, 0, 0, 0},
    {"methane", 190.4, 16.043, 0.011, 1.0000, 3.7039, 150.03, 19.25, 5.213E-02, 1.197E-05, -1.132E-08, 0, 0, 0},
    {"ethane", 305.4, 30.070, 0.099, 1.6069, 3.5206, 191.42, 5.409, 1.781E-01, -6.938E-05, 8.713E-09, 0, 0, 0},
    {"propane", 369.8, 44.097, 0.153, 2.0020, 3.6184, 208.11, -4.224, 3.063E-01, -1.586E-04, 3.215E-08, 0, 0, 0},
    {"n-butane", 425.2, 58.124, 0.199, 2.3316, 3.7086, 222.88, 9.487, 3.313E-01, -1.108E-04, -2.822E-09, 0, 0, 0},
    {"isobutane", 408.2, 58.124, 0.183, 2.2616, 3.7574, 216.53, -1.39, 3.847E-01, -1.846E-04, 2.895E-08, 0, 0, 0},
    {"n-pentane", 469.7, 72.151, 0.251, 2.6896, 3.7729, 231.20, -3.626, 4.873E-01, -2.580E-04, 5.305E-08, 0, 0, 0},
    {"isopentane", 460.4, 72.151, 0.227, 2.5620, 3.8296, 230.75, -9.525, 5.066E-01, -2.729E-04, 5.723E-08, 0, 0, 0},
    {"n-hexane", 507.5, 86.178, 0.299, 3.0576, 3.7983, 236.77, -4.413, 5.820E-01, -3.119E-04, 6.494E-08, 0, 0, 0},
    {"n-heptane", 540.3, 100.205, 0.349, 3.4831, 3.8049, 238.40, -5.146, 6.762E-01, -3.651E-04, 7.658E-08, 0, 0, 0},
    {"n-octane", 568.8, 114.232, 0.398, 3.8176, 3.8373, 242.78, -6.096, 7.712E-01, -4.195E-04, 8.855E-08, 0, 0, 0},
    {"n-decane", 617.7, 142.286, 0.489, 4.6627, 3.8384, 243.87, -7.913, 9.609E-01, -5.288E-04, 1.131E-07, 0, 0, 0},
    {"cyclohexane", 553.5, 84.162, 0.212, 2.5303, 3.8499, 278.11, -54.54, 6.113E-01, -2.523E-04, 1.321E-08, 0, 0, 0},
    {"benzene", 562.2, 78.114, 0.212, 2.4653, 3.6478, 287.35, -33.92, 4.739E-01, -3.017E-04, 7.130E-08, 0, 0, 0},
    {"toluene", 591.8, 92.141, 0.263, 2.8149, 3.7169, 285.69, -24.35, 5.125E-01, -2.765E-04, 4.911E-08, 0, 0, 0},
    {"ethylene", 282.4, 28.054, 0.089, 1.5930, 3.4450, 176.47, 3.806, 1.566E-01, -8.348E-05, 1.755E-08, 0, 0, 0},
    {"propylene", 364.9, 42.081, 0.144, 1.9597, 3.5356, 207.19, 3.71, 2.345E-01, -1.160E-04, 2.205E-08, 0, 0, 0},
    {"methanol", 512.6, 32.042, 0.556, 1.5255, 3.2300, 188.90, 21.15, 7.092E-02, 2.587E-05, -2.852E-08, 2899.5, 0.035176, 0},
    {"ethanol", 513.9, 46.069, 0.644, 2.3827, 3.1771, 198.24, 9.014, 2.141E-01, -8.390E-05, 1.373E-09, 2653.4, 0.032384, 0},
    {"acetone", 508.1, 58.080, 0.304, 2.7448, 3.2742, 232.99, 6.301, 2.606E-01, -1.253E-04, 2.038E-08, 0, 0, 2.88},
    {"sulfur dioxide", 430.8, 64.058, 0.256, 2.8611, 2.6826, 205.35, 23.85, 6.699E-02, -4.961E-05, 1.328E-08, 0, 0, 0},
};

struct Pair {
  const char* a;
  const char* b;
  double kij;
};
const Pair kPairs[] = {
    {"methane", "n-butane", 0.02200},
    {"methane", "n-pentane", 0.02400},
    {"methane", "n-hexane", 0.02100},
    {"methane", "n-heptane", 0.01600},
    {"methane", "n-decane", 0.05600},
    {"methane", "isobutane", 0.02800},
    {"methane", "cyclohexane", 0.04500},
    {"methane", "benzene", 0.03700},
    {"methane", "toluene", 0.05200},
    {"nitrogen", "ethylene", 0.07500},
    {"nitrogen", "n-hexane", 0.11900},
    {"ethylene", "n-heptane", 0.01800},
    {"ethylene", "propylene", -0.00100},
    {"propane", "n-butane", 0.00300},
    {"propylene", "isobutane", -0.00600},
    {"n-pentane", "n-heptane", 0.01100},
    {"carbon dioxide", "methane", 0.06500},
    {"carbon dioxide", "propane", 0.10900},
    {"carbon dioxide", "n-butane", 0.12000},
    {"carbon dioxide", "n-pentane", 0.14300},
    {"carbon dioxide", "n-heptane", 0.12900},
    {"carbon dioxide", "n-decane", 0.12800},
    {"carbon dioxide", "cyclohexane", 0.13000},
    {"methanol", "cyclohexane", 0.05100},
    {"ethanol", "n-butane", 0.02800},
};

// Shared by the tests of this file; a loader call normally overwrites it, so each result is
// checked before the next call.
std::string msg;

// Loads names[i] into component i. The component count is set first, and the outcome stays in msg
// for the caller to check.
void load(const std::vector<std::string>& names) {
  store.n = static_cast<int>(names.size());
  fluid_module::readfluids(names, msg);
}

// Every member that a loader writes for component i, as text, so that two loads compare whole.
std::string snapshot(int i) {
  std::ostringstream s;
  // Seventeen significant digits tell any two different doubles apart, so equal text means equal
  // values.
  s.precision(17);
  s << store.compname[i];
  for (double v : {store.tmin[i], store.tmax[i], store.molmas[i], store.omega[i], store.mseg[i], store.sigma[i],
                   store.epsil[i], store.parat[i], store.saftpar[i], store.cp0_a[i], store.cp0_b[i],
                   store.cp0_c[i], store.cp0_d[i], store.delhf0[i], store.dipole[i], store.quapole[i],
                   store.polariz[i], store.kap_hb(i, i)})
    s << ' ' << v;
  // The site loops stop at the stored number of types, so entries left by an earlier fluid beyond
  // that number do not enter the text. The component index is not printed either, which lets
  // different slots be compared.
  s << ' ' << store.nhb_typ[i];
  for (int k = 0; k < store.nhb_typ[i]; ++k) {
    s << ' ' << store.nhb_no(i, k);
    for (int l = 0; l < store.nhb_typ[i]; ++l) s << ' ' << store.eps_hb(i, i, k, l);
  }
  return s.str();
}

TEST(Records, EveryShippedRecordHoldsThePublishedValues) {
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.name);
    load({p.name});
    ASSERT_EQ(msg, "No errors");
    EXPECT_EQ(store.compname[0], p.name);
    // The lower limit is 0.4 Tc rounded to a tenth of a kelvin: for water 4 * 647.3 = 2589.2,
    // rounded to 2589, gives 258.9.
    EXPECT_NEAR(store.tmin[0], std::round(4 * p.tc) / 10, 1e-9);
    EXPECT_EQ(store.tmax[0], 1000.0);
    EXPECT_EQ(store.molmas[0], p.m_g);
    EXPECT_EQ(store.omega[0], p.omega);
    EXPECT_EQ(store.mseg[0], p.m);
    EXPECT_EQ(store.sigma[0], p.sigma);
    EXPECT_EQ(store.epsil[0], p.eps);
    EXPECT_EQ(store.cp0_a[0], p.a);
    // Scaling by a power of ten may change the last bit, so the tolerance is relative. Where the
    // coefficient is 0, as for argon, it shrinks to 0 and demands an exact zero.
    EXPECT_NEAR(store.cp0_b[0], p.b, 1e-15 * std::abs(p.b));
    EXPECT_NEAR(store.cp0_c[0], p.c, 1e-15 * std::abs(p.c));
    EXPECT_NEAR(store.cp0_d[0], p.d, 1e-15 * std::abs(p.d));
    EXPECT_EQ(store.delhf0[0], 0.0);
    EXPECT_EQ(store.parat[0], 0.12);
    EXPECT_EQ(store.dipole[0], p.dipole);
    if (p.eps_ab != 0) {
      // An associating component has two site types with one site each, and only the unlike types
      // attract: the energy appears at (0, 1) and (1, 0), while (0, 0) stays 0.
      ASSERT_EQ(store.nhb_typ[0], 2);
      EXPECT_EQ(store.nhb_no(0, 0), 1);
      EXPECT_EQ(store.nhb_no(0, 1), 1);
      EXPECT_EQ(store.eps_hb(0, 0, 0, 1), p.eps_ab);
      EXPECT_EQ(store.eps_hb(0, 0, 1, 0), p.eps_ab);
      EXPECT_EQ(store.eps_hb(0, 0, 0, 0), 0.0);
      EXPECT_EQ(store.kap_hb(0, 0), p.kap_ab);
    } else {
      EXPECT_EQ(store.nhb_typ[0], 0);
    }
  }
}

TEST(Records, BothParsersFillTheSameStoreFromDatabaseAndPlainFiles) {
  ::setenv("ENTHALPIX_DATA", kFluids.c_str(), 1);
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.name);
    const std::string record = std::string(p.name) + ".saf";
    // The three routes fill slots 0, 1 and 2: the built database, the plain file reached through
    // readfluidsdb, and the plain file read by readfluidsfile. The first snapshot is the reference
    // for the other two.
    fluid_module::readfluidsdb(kFluids, record, 0, msg);
    ASSERT_EQ(msg, "No errors");
    const std::string from_db = snapshot(0);
    fluid_module::readfluidsdb(kSource, record, 1, msg);  // no database there: the plain file
    ASSERT_EQ(msg, "No errors");
    EXPECT_EQ(snapshot(1), from_db);
    fluid_module::readfluidsfile(kSource + record, 2, msg);
    ASSERT_EQ(msg, "No errors");
    EXPECT_EQ(snapshot(2), from_db);
  }
}

// A record of the fixed layout with the given section lines after line 17.
std::string record(const std::string& name, const std::string& sections, const std::string& molmas = "18.015") {
  return name + "\n\n250.\n600.\n\n" + molmas + "\n0.3\n1.5\n3.0\n200.\n\n30.\n14.7\n-3.2\n1.9\n-1000.\n\n" +
         sections;
}

// One record text and whether it is well formed; both parsers have to reach the same verdict.
struct RecordCase {
  const char* label;
  std::string text;
  bool ok;
};

TEST(Records, SectionsAndValuesOfTheFormat) {
  // Keywords match in any case and sections may come in any order, but a keyword must start in the
  // first column and the record must close with eof. An associating section gives the number of
  // types, a site count for each, one energy per unlike pair and the volume: two types need 2 * 1
  // / 2 = 1 energy. The six-type case supplies its 6 * 5 / 2 = 15 energy lines, left blank, so the
  // number of types is what it probes.
  const RecordCase cases[] = {
      {"eof at line 18", record("A", "eof\n"), true},
      {"mixed case keywords", record("A", "Associating\n1\n2\n0.05\n\nDIPOLAR\n1.5\n\nEOF\n"), true},
      {"polarizable before dipolar", record("A", "polarizable\n2.5\n\ndipolar\n1.5\n\neof\n"), true},
      {"two site types", record("A", "associating\n2\n1\n3\n2500.\n0.03\n\nquadrupolar\n4.4\n\neof\n"), true},
      {"comment after value", record("A", "eof\n", "4.5D1 grams per mole"), true},
      {"keyword after a blank", record("A", " dipolar\n1.5\n\neof\n"), false},
      {"unknown keyword", record("A", "ionic\n1\n\neof\n"), false},
      {"record ends before eof", record("A", "dipolar\n1.5\n"), false},
      {"unreadable number", record("A", "eof\n", "18.O15"), false},
      {"site count with a point", record("A", "associating\n1.\n1\n0.05\n\neof\n"), false},
      {"six site types", record("A", "associating\n6\n1\n1\n1\n1\n1\n1\n" + std::string(15, '\n') + "0.1\n\neof\n"),
       false},
      {"value line missing", record("A", "dipolar\n"), false},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.write("A.saf", c.text);
    // The folder holds no database, so readfluidsdb falls back to the plain file with its own
    // parser, and readfluidsfile then reads the same text.
    for (int parser = 0; parser < 2; ++parser) {
      if (parser == 0)
        fluid_module::readfluidsdb(dir.path, "A.saf", 0, msg);
      else
        fluid_module::readfluidsfile(dir.path + "A.saf", 0, msg);
      // The message quotes the bare file name, without the folder, whichever parser fails.
      EXPECT_EQ(msg, c.ok ? "No errors" : "Unexpected data in fluid data file \"A.saf\"...") << parser;
    }
  }
}

TEST(Records, ValuesLandInTheirMembers) {
  TempDir dir;
  // The record below has no dipolar section, so the zero dipole expected later has to come from
  // the loader resetting what an earlier fluid left.
  store.dipole[0] = 9;  // left by an earlier fluid
  store.nhb_typ[0] = 3;
  dir.write("A.saf", record("Alpha", "polarizable\n2.5\n\nassociating\n2\n1\n3\n2500.\n0.03\n\neof\n", "4.5D1 x"));
  for (int parser = 0; parser < 2; ++parser) {
    if (parser == 0)
      fluid_module::readfluidsdb(dir.path, "A.saf", 0, msg);
    else
      fluid_module::readfluidsfile(dir.path + "A.saf", 0, msg);
    ASSERT_EQ(msg, "No errors");
    EXPECT_EQ(store.compname[0], "Alpha");
    // The D exponent is read as a power of ten and the text after the number is ignored: "4.5D1 x"
    // gives 45.
    EXPECT_EQ(store.molmas[0], 45.0);
    // The record's 14.7, -3.2 and 1.9 are scaled by 1e-3, 1e-6 and 1e-9.
    EXPECT_DOUBLE_EQ(store.cp0_b[0], 0.0147);
    EXPECT_DOUBLE_EQ(store.cp0_c[0], -0.0000032);
    EXPECT_DOUBLE_EQ(store.cp0_d[0], 0.0000000019);
    EXPECT_EQ(store.delhf0[0], -1000.0);
    EXPECT_EQ(store.dipole[0], 0.0);
    EXPECT_EQ(store.polariz[0], 2.5);
    EXPECT_EQ(store.nhb_typ[0], 2);
    EXPECT_EQ(store.nhb_no(0, 1), 3);
    // The single energy line serves the unlike pair in both orders; like pairs stay 0.
    EXPECT_EQ(store.eps_hb(0, 0, 1, 0), 2500.0);
    EXPECT_EQ(store.eps_hb(0, 0, 1, 1), 0.0);
    EXPECT_EQ(store.kap_hb(0, 0), 0.03);
    // Spoiled again, so that the second parser has to do its own reset instead of profiting from
    // the first one's.
    store.dipole[0] = 9;
  }
  // One site type: a count, no energy, the volume.
  dir.write("B.saf", record("B", "associating\n1\n2\n0.05\n\neof\n"));
  fluid_module::readfluidsfile(dir.path + "B.saf", 1, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_EQ(store.nhb_typ[1], 1);
  EXPECT_EQ(store.nhb_no(1, 0), 2);
  EXPECT_EQ(store.kap_hb(1, 1), 0.05);
  // The sequential parser takes records without separator lines too.
  dir.write("C.saf", "C\n250.\n600.\n18.\n0.3\n1.5\n3.0\n200.\n30.\n1.\n1.\n1.\n0.\ndipolar\n1.5\neof\n");
  fluid_module::readfluidsfile(dir.path + "C.saf", 2, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(store.dipole[2], 1.5);
}

TEST(Records, LoadingStopsAtTheFirstMissingComponent) {
  // The third name is a valid record, so an unchanged marker shows that loading ended at the
  // second name and did not merely skip it.
  store.mseg[2] = 7.5;  // an earlier fluid's third component
  load({"methane", "no-such-fluid", "ethane"});
  EXPECT_EQ(msg, "Error opening fluid data file of " + kFluids + "no-such-fluid.saf");
  EXPECT_EQ(store.compname[0], "methane");
  EXPECT_EQ(store.mseg[2], 7.5);
}

TEST(Records, NamesThatLeaveTheFluidFolderAreNotOpened) {
  // A parent folder, a subfolder, a backslash and an embedded null character. The first would lead
  // back to an existing record, so only a check of the name itself can refuse it. The explicit
  // length 5 keeps the characters after the null, which a plain literal would lose.
  const std::vector<std::string> bad_names = {"../fluids/methane", "sub/methane", "a\\b", std::string("me\0th", 5)};
  for (const std::string& bad : bad_names) {
    load({bad});
    EXPECT_EQ(msg, "Error opening fluid data file of " + kFluids + bad + ".saf");
  }
  // The path is refused here too, although it resolves to a shipped record.
  fluid_module::readfluidsfile(kSource + "../fluids/methane.saf", 0, msg);
  EXPECT_EQ(msg, "Error opening fluid data file of " + kSource + "../fluids/methane.saf");
  // Called directly, readfluidsdb names only the record in its message, without the folder.
  fluid_module::readfluidsdb(kSource, "missing.saf", 0, msg);
  EXPECT_EQ(msg, "Error opening fluid data file of missing.saf");
}

TEST(Records, LowerCasingKeepsThe32CharacterField) {
  // The result is filled with blanks to 32 characters: three letters and 29 blanks, the two given
  // blanks included.
  EXPECT_EQ(fluid_module::tolower_pcps("EoF  "), "eof" + std::string(29, ' '));
  // Only the ASCII letters change. The umlaut takes two bytes in UTF-8 and passes through as it
  // is, which makes 9 bytes and leaves 23 blanks.
  EXPECT_EQ(fluid_module::tolower_pcps("Water-ÄZ"), std::string("water-Äz") + std::string(32 - 9, ' '));
}

// ------------------------------------------------------------------ BIPs.mix

std::string bip_line(const std::string& a, const std::string& b, const std::string& v) {
  // Builds one fixed-width line: the first name in columns 1 to 32, the second in 33 to 64, the
  // value right-aligned in 65 to 74. The value may have at most 10 characters, or the unsigned
  // padding length would wrap around.
  std::string l = a;
  l.resize(32, ' ');
  l += b;
  l.resize(64, ' ');
  return l + std::string(10 - v.size(), ' ') + v;
}

// Sets only the count and the names, which is what the pair table is matched against; the other
// members keep their earlier values.
void three(std::string a, std::string b, std::string c) {
  store.n = 3;
  store.compname[0] = std::move(a);
  store.compname[1] = std::move(b);
  store.compname[2] = std::move(c);
}

TEST(Bips, PairsMatchInEitherOrderAndUnlistedPairsAreZero) {
  TempDir dir;
  // The pair A/B is listed twice and the first line counts, giving 0.01 and not 0.5. C/A is listed
  // in reverse and still serves A/C.
  dir.write("BIPs.mix", bip_line("A", "B", "0.01") + "\n" + bip_line("C", "A", "-0.02") + "\n" +
                            bip_line("A", "B", "0.5") + "\n" + bip_line("b", "C", "0.3") + "\n");
  ::setenv("ENTHALPIX_DATA", dir.path.c_str(), 1);
  three("A", "B", "C");
  // A leftover value for a pair without a matching line; reading the table has to bring it back to
  // 0.
  store.k_ij(1, 2) = 9;
  fluid_module::readbips(msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(store.k_ij(0, 1), 0.01);
  EXPECT_EQ(store.k_ij(1, 0), 0.01);
  EXPECT_EQ(store.k_ij(0, 2), -0.02);
  EXPECT_EQ(store.k_ij(2, 0), -0.02);
  EXPECT_EQ(store.k_ij(1, 2), 0.0);  // "b" differs in case
  EXPECT_EQ(store.k_ij(2, 2), 0.0);
}

TEST(Bips, ValueFieldsAndTheTablesEnd) {
  // A value without a decimal point has its last five digits taken as decimals: "1111" is 1111 /
  // 100000 = 0.01111, while "1111." is 1111. An exponent or a point overrides this, and a blank
  // field reads as 0.
  struct Case {
    const char* field;
    double value;
  } cases[] = {{"1111.", 1111.0}, {"1111", 0.01111}, {"  -0.0200 ", -0.02}, {"1.5E-2", 0.015}, {"", 0.0}};
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("BIPs.mix", bip_line("A", "B", c.field) + "\n");
    ::setenv("ENTHALPIX_DATA", dir.path.c_str(), 1);
    three("A", "B", "C");
    fluid_module::readbips(msg);
    EXPECT_EQ(msg, "No errors") << c.field;
    EXPECT_DOUBLE_EQ(store.k_ij(0, 1), c.value) << c.field;
  }
  TempDir dir;
  // The blank line ends the table, so the A/C line after it is not used and that pair stays 0.
  dir.write("BIPs.mix", bip_line("A", "B", "0.01") + "\n\n" + bip_line("A", "C", "0.02") + "\n");
  ::setenv("ENTHALPIX_DATA", dir.path.c_str(), 1);
  three("A", "B", "C");
  fluid_module::readbips(msg);
  EXPECT_EQ(store.k_ij(0, 1), 0.01);
  EXPECT_EQ(store.k_ij(0, 2), 0.0);
}

TEST(Bips, FailuresLeaveEveryParameterZero) {
  // Values that are not finite, not a plain decimal number, or, like 1E999, too large for a double
  // are refused.
  for (const char* field : {"NaN", "Inf", "0.0x1", "1E999"}) {
    TempDir dir;
    // The valid A/C line comes before the bad one, so a zero for A/C shows that nothing read
    // before the failure is kept.
    dir.write("BIPs.mix", bip_line("A", "C", "0.02") + "\n" + bip_line("A", "B", field) + "\n");
    ::setenv("ENTHALPIX_DATA", dir.path.c_str(), 1);
    three("A", "B", "C");
    store.k_ij(0, 2) = 5;
    fluid_module::readbips(msg);
    EXPECT_EQ(msg, "Unexpected data in mixture parameter file BIPs.mix...") << field;
    EXPECT_EQ(store.k_ij(0, 2), 0.0) << field;
  }
  TempDir empty;
  ::setenv("ENTHALPIX_DATA", empty.path.c_str(), 1);
  three("A", "B", "C");
  fluid_module::readbips(msg);
  EXPECT_EQ(msg, "Error opening mixture parameter file BIPs.mix...");
  // One component: the table is not read and the message stays.
  store.n = 1;
  store.k_ij(0, 0) = 3;
  // The data folder is still the empty one, so an attempt to open the table would replace this
  // message. The diagonal entry is cleared all the same.
  msg = "No errors";
  fluid_module::readbips(msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(store.k_ij(0, 0), 0.0);
}

TEST(Bips, OfferedReadersFillTheirArraysOnly) {
  TempDir dir;
  // The middle line has its q in column 73, inside the value field, where no number can be read.
  dir.write("BIPs.mix", bip_line("A", "B", "0.01") + "\nxx" + std::string(70, ' ') + "q\n" + bip_line("C", "D", "2.") +
                            "\n");
  std::vector<fluid_module::BipEntry> e;
  // The count of 2 limits the read to the first two lines, so the C/D line is left out. The
  // unreadable line uses up one of the two entries and does not turn the result into an error.
  fluid_module::readbipsfile(dir.path + "BIPs.mix", 2, e, msg);
  EXPECT_EQ(msg, "No errors");
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].name2, "B");
  EXPECT_EQ(e[1].name1, "");  // an unreadable line leaves its entry empty
  // The message names BIPs.mix whatever file was asked for; readbipsdb does the same below.
  fluid_module::readbipsfile(dir.path + "none.mix", 2, e, msg);
  EXPECT_EQ(msg, "Error opening mixture parameter file BIPs.mix...");
  dir.write("T.mix", bip_line(" A", "B", "0.01") + "\n");
  // No count is passed here: the reader sizes the array from the table, and the single entry shows
  // that earlier contents are replaced, not extended.
  fluid_module::readbipsdb(dir.path, "T.mix", e, msg);
  EXPECT_EQ(msg, "No errors");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].name1, " A");  // a leading blank belongs to the name
  fluid_module::readbipsdb(dir.path, "U.mix", e, msg);
  EXPECT_EQ(msg, "Error opening mixture parameter file BIPs.mix...");
}

TEST(Bips, EveryShippedPairMatchesTwoRecords) {
  ::setenv("ENTHALPIX_DATA", kFluids.c_str(), 1);
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(std::string(p.a) + " / " + p.b);
    std::vector<std::string> names = {p.a, p.b};
    const double z[2] = {0.5, 0.5};
    // Loads the records, the pair table and the composition in one call. The table is matched by
    // the names found in the records, and since the listed values are all nonzero, a pair whose
    // spelling differs from its records would read 0 and fail.
    fluid_module::setfluid(2, names, z, msg);
    ASSERT_EQ(msg, "No errors");
    EXPECT_EQ(store.k_ij(0, 1), p.kij);
    EXPECT_EQ(store.k_ij(1, 0), p.kij);
    EXPECT_EQ(store.z[1], 0.5);
  }
}

}  // namespace
