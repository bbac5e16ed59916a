// The model's entry procedures and the core's Aerogen adapter over them.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/adapters/aerogen_ex.hpp"
#include "support.hpp"

using namespace agtest;

namespace {

// Joins the names into blank-padded 8-character fields, the layout the ag_ entries read: {"N2",
// "O2"} gives 16 characters, with "O2" starting at offset 8. A longer name is cut to 8 characters,
// so it can't shift the fields after it.
std::string field8(std::initializer_list<const char*> names) {
  std::string s;
  for (const char* n : names) {
    std::string f(n);
    f.resize(8, ' ');
    s += f;
  }
  return s;
}

// The adapter's set-up with 256-character names.
std::string setfluid(std::initializer_list<const char*> names, std::vector<double> fractions) {
  // The fields lie back to back, so their width must equal the 256 passed as the name length
  // below. With another width, the second name would be read from the wrong offset.
  std::string cmp;
  for (const char* n : names) {
    std::string f(n);
    f.resize(256, ' ');
    cmp += f;
  }
  int n = static_cast<int>(names.size());
  char msg[256];
  aerogen_ex::aerogen_setfluid(&n, cmp.data(), fractions.data(), msg, 256, sizeof msg);
  // Copied into a std::string because msg ends with this function.
  return std::string(common::ftrim(msg, sizeof msg));
}

}  // namespace

TEST(AerogenEntries, SinglePropertyAndCodes) {
  const std::string names = field8({"N2"});
  const double one = 1.0, p = 1.0, t = 25.0;
  const int n = 1;
  int ierr = -1;
  // The trailing 2, 8, 1 are the lengths of "PT", of one name field and of the output name. Change
  // them together with the text: "d2P_dT2" below needs 7. Inputs are in bar and °C.
  EXPECT_DOUBLE_EQ(ag_prop("PT", &p, &t, &n, names.data(), &one, "T", &ierr, 2, 8, 1), 25.0);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(ag_prop("PT", &p, &t, &n, names.data(), &one, "P", &ierr, 2, 8, 1), 1.0);
  // Exactly zero, since an ideal gas has P proportional to T at constant volume.
  EXPECT_EQ(ag_prop("PT", &p, &t, &n, names.data(), &one, "d2P_dT2", &ierr, 2, 8, 7), 0.0);
  EXPECT_EQ(ag_prop("PT", &p, &t, &n, names.data(), &one, "cp", &ierr, 2, 8, 2), NA);
  EXPECT_EQ(ierr, 3);
  // The output name's code 3 replaces the solvers' code.
  EXPECT_EQ(ag_prop("Tq", &t, &one, &n, names.data(), &one, "cp", &ierr, 2, 8, 2), NA);
  EXPECT_EQ(ierr, 3);
  // With a valid output name the code of the unsupported input pair Tq, 2, shows through.
  EXPECT_EQ(ag_prop("Tq", &t, &one, &n, names.data(), &one, "h", &ierr, 2, 8, 1), NA);
  EXPECT_EQ(ierr, 2);
  const std::string bad = field8({"XE"});
  EXPECT_EQ(ag_prop("PT", &p, &t, &n, bad.data(), &one, "T", &ierr, 2, 8, 1), NA);
  EXPECT_EQ(ierr, 1);
  // A pressure or temperature at or below zero is no state.
  const double neg = -1.0, cold = -300.0;
  // Both inputs are judged on the absolute scale: -1 bar here, and below -300 °C, which is -26.85
  // K. 25 °C or a moderate frost is a normal state.
  EXPECT_EQ(ag_prop("PT", &neg, &t, &n, names.data(), &one, "s", &ierr, 2, 8, 1), NA);
  EXPECT_EQ(ierr, 8);
  EXPECT_EQ(ag_prop("PT", &p, &cold, &n, names.data(), &one, "h", &ierr, 2, 8, 1), NA);
  EXPECT_EQ(ierr, 8);
  // More than 20 components.
  std::string many;
  // N2 is a known species, so code 1 can come here from the count of 21 alone.
  std::vector<double> x(21, 1.0 / 21);
  for (int i = 0; i < 21; ++i) many += field8({"N2"});
  const int n21 = 21;
  EXPECT_EQ(ag_prop("PT", &p, &t, &n21, many.data(), x.data(), "h", &ierr, 2, 8, 1), NA);
  EXPECT_EQ(ierr, 1);
}

TEST(AerogenEntries, AllPropertiesAndNotAvailableValues) {
  // Shared by all calls of the lambda, so a value a call fails to write would still be the
  // previous call's.
  std::array<double, 16> out;
  auto all = [&](const char* spec, double in1, double in2, const std::string& names, const std::vector<double>& x) {
    int ierr = -1;
    const int n = static_cast<int>(x.size());
    double* o = out.data();
    // The outputs are filled in argument order: out[0] is P, out[1] is T, out[2] and out[3] are
    // reciprocals of each other, and out[4] is h. The indices checked below depend on this order.
    ag_allprops(spec, &in1, &in2, &n, names.data(), x.data(), o, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7,
                o + 8, o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, &ierr, 2, 8);
    return ierr;
  };
  EXPECT_EQ(all("PT", 1.0, 25.0, field8({"N2", "XE"}), {0.5, 0.5}), 1);
  for (double v : out) EXPECT_EQ(v, NA);
  EXPECT_EQ(all("PT", 1.0, 26.85, field8({"N2", "O2"}), {0.79, 0.21}), 0);
  EXPECT_DOUBLE_EQ(out[0], 1.0);
  EXPECT_NEAR(out[1], 26.85, 1e-12);
  EXPECT_DOUBLE_EQ(out[3], 1.0 / out[2]);
  EXPECT_EQ(out[10], 0.0);
  for (double v : out) EXPECT_NE(v, NA);
  // Water above IF97's 100 MPa; a condensed species without a density.
  EXPECT_EQ(all("PT", 2000.0, 26.85, field8({"H2O(IF)"}), {1.0}), 8);
  EXPECT_EQ(out[4], NA);
  // Code 8 does not mean that all values are missing, unlike codes 1 and 7 in this test.
  EXPECT_EQ(all("PT", 1.0, 26.85, field8({"N2", "H2O(L)"}), {0.5, 0.5}), 8);
  EXPECT_EQ(out[2], NA);
  EXPECT_EQ(out[3], NA);
  EXPECT_NE(out[4], NA);  // h is still known
  // A failed solution leaves no values.
  EXPECT_EQ(all("Th", 25.0, 100.0, field8({"N2"}), {1.0}), 7);
  for (double v : out) EXPECT_EQ(v, NA);
}

TEST(AerogenEntries, InformationAndSpeciesList) {
  const double set[7] = {3.5, 0, 0, 0, 0, 0, 0};
  TempDir dir;
  // The text starts with the species count, 2, followed by the records. The file is read here,
  // while dir still exists.
  ag_fluiddata::readgasfile(
      dir.write("a.dat", "2\n" + record("A", 200, 6000, 0.028, set, set) + record("B", 300, 5000, 0.032, set, set)));
  // Marks the data set as read; otherwise the first look-up would bring in the shipped one.
  ag_fluiddata::setdbread();
  const std::string names = field8({"A", "B"});
  const double x[2] = {0.5, 0.5};
  const int n = 2;
  int ierr = -1;
  // The mixture's range is the overlap of its species' ranges: the higher lower limit, 300 K or
  // 26.85 °C, and the lower upper limit, 5000 K or 4726.85 °C. Trailing blanks in the property
  // name don't matter, but upper and lower case do.
  EXPECT_NEAR(ag_info(&n, names.data(), x, "T_min", &ierr, 8, 5), 26.85, 1e-12);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(ag_info(&n, names.data(), x, "T_max  ", &ierr, 8, 7), 4726.85, 1e-12);
  EXPECT_NEAR(ag_info(&n, names.data(), x, "M_mol", &ierr, 8, 5), 0.030, 1e-15);
  EXPECT_EQ(ag_info(&n, names.data(), x, "m_mol", &ierr, 8, 5), NA);
  EXPECT_EQ(ierr, 6);
  // Space for 250 names of 20 characters. The '#' fill reveals that the entry blanks even the last
  // field although it lists two species, so a caller must supply the full size, not just count
  // fields.
  std::vector<char> list(250 * 20, '#');
  int count = 0;
  ag_compset(&count, list.data(), 20);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(common::ftrim(list.data() + 20, 20), "B");
  EXPECT_EQ(std::string(list.data() + 249 * 20, 20), std::string(20, ' '));
  int v[4];
  ag_getversion(v);
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 24);
}

// ---- adapter ------------------------------------------------------------------------

TEST(AerogenAdapter, ErrorTexts) {
  using aerogen_ex::aerogen_errorstring;
  EXPECT_EQ(aerogen_errorstring(0, "PT", "h"), "No errors");
  EXPECT_EQ(aerogen_errorstring(1, "PT", "h"), "Error in Aerogen: unknown component(s) in composition.");
  EXPECT_EQ(aerogen_errorstring(2, "Tq_liq", " "),
            "Error in Aerogen: calculation of properties as function of Tq_liq not available.");
  // Code 3 names the output first and then the input pair, while code 2 names the input pair
  // alone.
  EXPECT_EQ(aerogen_errorstring(3, "PT", "cp"), "Error in Aerogen: calculation of cp as function of PT not available.");
  EXPECT_EQ(aerogen_errorstring(4, "Ph", ""), "Error in Aerogen: iterational computation did not converge.");
  EXPECT_EQ(aerogen_errorstring(5, "Ph", ""), "Error in Aerogen: no solution for iterational computation.");
  // The codes the table leaves as a number say what is wrong.
  EXPECT_EQ(aerogen_errorstring(7, "Th", " "), "Error in Aerogen: Th fixes no state of a mixture without water.");
  EXPECT_EQ(aerogen_errorstring(8, "PT", "h"), "Error in Aerogen: the model gives no finite value at this state.");
  EXPECT_EQ(aerogen_errorstring(9, "Ps", "h"),
            "Error in Aerogen: the state's temperature lies outside the range of the species data.");
  EXPECT_EQ(aerogen_errorstring(10, "PT", "h"), "Error in Aerogen, error code  10");
}

TEST(AerogenAdapter, SetUpNamesTheMissingSpecies) {
  EXPECT_EQ(setfluid({"N2", "O2"}, {0.79, 0.21}), "No errors");
  EXPECT_EQ(setfluid({"N2", "XENON"}, {0.79, 0.21}), "Error in Aerogen: component(s) XENON not available.");
  EXPECT_EQ(setfluid({"unobtainium", "phlogiston"}, {0.5, 0.5}),
            "Error in Aerogen: component(s) unobtainium, phlogist not available.");
  // One species is stored with the fraction 1.
  EXPECT_EQ(setfluid({"N2"}, {0.5}), "No errors");
  EXPECT_EQ(aerogen_ex::state.cnc[0], 1.0);
  const double half = 0.5, one = 1.0;
  int n1 = 1;
  // The comparison is with the stored fraction 1, so even the 0.5 given at set-up no longer
  // matches.
  EXPECT_FALSE(aerogen_ex::aerogen_issamefluid(&n1, "N2", &half, 2));
  EXPECT_TRUE(aerogen_ex::aerogen_issamefluid(&n1, "N2", &one, 2));
  // The name is compared over its whole given length, not just up to the first blank.
  EXPECT_FALSE(aerogen_ex::aerogen_issamefluid(&n1, "N2 x", &one, 4));
}

TEST(AerogenAdapter, Requests) {
  // Sets up three components first, so that a leftover argon fraction of 0.1 would show in y[2]
  // after the two-component set-up.
  ASSERT_EQ(setfluid({"N2", "O2", "AR"}, {0.7, 0.2, 0.1}), "No errors");
  ASSERT_EQ(setfluid({"N2", "O2"}, {0.79, 0.21}), "No errors");
  double P, T, v, d, h, s, u, q = 0, cv, D[6], eta, lambda;
  std::array<double, 20> x, y;
  // The 7.0 fill proves that all 20 entries of x are written, including those beyond the two
  // components.
  x.fill(7.0);
  y.fill(7.0);
  char msg[256];
  const double in1 = 1.0, in2 = 26.85;
  double lnphi[20], extra = 0;
  const adapter_frame::PropOut out{.P = &P, .T = &T, .v = &v, .d = &d, .h = &h, .s = &s, .u = &u, .q = &q,
                                   .x = x.data(), .y = y.data(), .lnphi = lnphi, .cv = &cv,
                                   .D = {D, D + 1, D + 2, D + 3, D + 4, D + 5}, .eta = &eta, .lambda = &lambda,
                                   .extra = &extra};
  aerogen_ex::aerogen_allprops("PT", &in1, &in2, nullptr, out, msg, 2, sizeof msg);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), "No errors");
  // The mixture is reported as all vapour: q is 1, the liquid composition is zero and the vapour
  // has the overall composition.
  EXPECT_EQ(q, 1.0);
  for (double xi : x) EXPECT_EQ(xi, 0.0);
  EXPECT_EQ(y[0], 0.79);
  EXPECT_EQ(y[1], 0.21);
  EXPECT_EQ(y[2], 0.0);  // not the earlier mixture's third fraction
  EXPECT_DOUBLE_EQ(P, 1.0);
  // In kJ/kg, counted from 25 °C, where N2 and O2 have zero enthalpy: 1.85 K times about 1.005
  // kJ/(kg K) gives 1.86.
  EXPECT_NEAR(h, 1.86, 0.05);

  // Single properties: "q" is 1 at a state the model solves, and says so over
  // whatever the message held; at one it cannot solve, the model's message.
  common::fassign(msg, sizeof msg, "untouched");
  EXPECT_EQ(aerogen_ex::aerogen_prop("PT", &in1, &in2, "q", msg, 2, 1, sizeof msg), 1.0);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), "No errors");
  // The input pair is checked even for "q", whose value needs no property calculation.
  EXPECT_EQ(aerogen_ex::aerogen_prop("XY", &in1, &in2, "q", msg, 2, 1, sizeof msg), NA);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), "Error in Aerogen: calculation of properties as function of XY not available.");
  const double too_hot = 1e9;
  EXPECT_EQ(aerogen_ex::aerogen_prop("Ph", &in1, &too_hot, "q", msg, 2, 1, sizeof msg), NA);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), "Error in Aerogen: no solution for iterational computation.");
  EXPECT_EQ(aerogen_ex::aerogen_prop("PT", &in1, &in2, "cp", msg, 2, 2, sizeof msg), NA);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), "Error in Aerogen: calculation of cp as function of PT not available.");
  // The inputs are swapped on purpose of the pair's order: in2 is the temperature 26.85 and in1
  // the enthalpy 1.
  EXPECT_EQ(aerogen_ex::aerogen_prop("Th", &in2, &in1, "h", msg, 2, 1, sizeof msg), NA);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), "Error in Aerogen: Th fixes no state of a mixture without water.");
  EXPECT_NEAR(aerogen_ex::aerogen_prop("PT", &in1, &in2, "eta", msg, 2, 3, sizeof msg), 18.6e-6, 0.6e-6);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), "No errors");

  // Compositions, information.
  aerogen_ex::aerogen_vaporcmp(y.data());
  EXPECT_EQ(y[1], 0.21);
  aerogen_ex::aerogen_liquidcmp(x.data());
  EXPECT_EQ(x[19], 0.0);
  // The mole-fraction average in kg/mol: 0.02213106 + 0.00671958 = 0.02885064.
  EXPECT_NEAR(aerogen_ex::aerogen_getinfo("M_mol", msg, 5, sizeof msg), 0.79 * 0.028014 + 0.21 * 0.031998, 1e-12);
  EXPECT_EQ(aerogen_ex::aerogen_getinfo("Mmol", msg, 4, sizeof msg), NA);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), "Error in Enthalpix: for Aerogen no info available for Mmol.");
  int version[4] = {};
  aerogen_ex::aerogen_getversion(version);
  EXPECT_EQ(version[3], 24);
}
