// The freeCubix adapter: selection from ".cbx" data sets in the fluid folder,
// information, the error texts, and the property requests with their units.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/adapters/cbx_data.hpp"
#include "core/adapters/freecubix_ex.hpp"
#include "common/textfield.hpp"
#include "core/folders/folders.hpp"
#include "freecubix/fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace freecubix_ex;
constexpr double NA = -8888.8;

std::string num(double x) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", x);
  return b;
}

// The 79-line text of a data set made by the model's test fixture.
std::string cbx_text(const fcx_test::Data& d, int model_code = 4) {
  std::string t = "test data set\n" + std::to_string(model_code) + " " + std::to_string(d.n) + "\n";
  t += "components\n1 2 3 4 5 6 7 8 9 10\n";
  for (int k = 0; k < 16; ++k) {
    for (int i = 0; i < 10; ++i) t += num(d.comp[16 * i + k]) + " ";
    t += "\n";
  }
  t += "pairs\n-----\n";
  for (int p = 0; p < 5; ++p) {
    if (p > 0) t += "\n";
    for (int i = 0; i < 10; ++i) {
      for (int j = 0; j < 10; ++j) t += num(d.pair[p + 5 * (i + 10 * j)]) + " ";
      t += "\n";
    }
  }
  t += "reference\nT P\n" + num(d.tref_c) + " " + num(d.pref_bar) + "\n";
  return t;
}

// Data sets written into the fluid folder under names of this process, removed
// at the end.
class Sets {
 public:
  std::string add(const std::string& stem, const fcx_test::Data& d, int model_code = 4) {
    const std::string name = "zzfcx_" + std::to_string(::getpid()) + "_" + stem;
    const std::string path = folders::fluidpath("freeCubix") + name + ".cbx";
    std::ofstream(path) << cbx_text(d, model_code);
    paths_.push_back(path);
    return name;
  }
  ~Sets() {
    for (const auto& p : paths_) fs::remove(p);
  }

 private:
  std::vector<std::string> paths_;
};

std::string field(const char* p, std::size_t n) { return std::string(common::ftrim(p, n)); }

std::string select(const std::vector<std::string>& names, const std::vector<double>& fractions) {
  std::vector<char> buf(names.size() * name_length, ' ');
  for (std::size_t i = 0; i < names.size(); ++i) names[i].copy(buf.data() + i * name_length, names[i].size());
  char msg[256];
  const int n = static_cast<int>(names.size());
  freecubix_setfluid(&n, buf.data(), fractions.data(), msg, name_length, sizeof msg);
  return field(msg, sizeof msg);
}

struct Props {
  double P, T, v, d, h, s, u, q, x[20], y[20], cv, D[6], eta, lambda;
  std::string msg;
};

Props allprops(const std::string& spec, double in1, double in2) {
  Props p;
  std::fill(std::begin(p.x), std::end(p.x), 7.0);
  std::fill(std::begin(p.y), std::end(p.y), 7.0);
  p.cv = 7.0;
  char msg[256];
  double lnphi[20], extra = 0;
  const adapter_frame::PropOut out{.P = &p.P, .T = &p.T, .v = &p.v, .d = &p.d, .h = &p.h, .s = &p.s, .u = &p.u,
                                   .q = &p.q, .x = p.x, .y = p.y, .lnphi = lnphi, .cv = &p.cv,
                                   .D = {&p.D[0], &p.D[1], &p.D[2], &p.D[3], &p.D[4], &p.D[5]}, .eta = &p.eta,
                                   .lambda = &p.lambda, .extra = &extra};
  freecubix_allprops(spec.data(), &in1, &in2, nullptr, out, msg, spec.size(), sizeof msg);
  p.msg = field(msg, sizeof msg);
  return p;
}

double prop(const std::string& spec, double in1, double in2, const std::string& out, std::string& msg) {
  char m[256];
  const double r = freecubix_prop(spec.data(), &in1, &in2, out.data(), m, spec.size(), out.size(), sizeof m);
  msg = field(m, sizeof m);
  return r;
}

double info(const std::string& key, std::string& msg) {
  char m[256];
  const double r = freecubix_getinfo(key.data(), m, key.size(), sizeof m);
  msg = field(m, sizeof m);
  return r;
}

class FreecubixAdapter : public testing::Test {
 protected:
  Sets sets;
  std::string pure, binary;
  void SetUp() override {
    pure = sets.add("benzene", fcx_test::make({{"benzene", 1}}));
    binary = sets.add("bt", fcx_test::make({{"benzene", 0.4}, {"toluene", 0.6}}));
    // No fluid from an earlier case: a selection that fails leaves none, so the
    // next selection reads its data set anew instead of answering "Same fluid".
    select({"zzfcx_none_" + std::to_string(::getpid())}, {1.0});
  }
};

}  // namespace

TEST_F(FreecubixAdapter, SelectionAndSameFluid) {
  EXPECT_EQ(select({pure}, {1.0}), "No errors");
  EXPECT_EQ(select({pure}, {1.0}), "Same fluid");
  EXPECT_EQ(select({binary, "a"}, {0.3, 0.7}), "No errors");
  EXPECT_EQ(select({binary, "other label"}, {0.3, 0.7}), "Same fluid");  // later names are labels
  EXPECT_EQ(select({binary, "a"}, {0.35, 0.65}), "No errors");           // a fraction change reads anew
  // A data set that cannot be opened: the same message again, never "Same fluid".
  const std::string missing = "zzfcx_none_" + std::to_string(::getpid());
  const std::string opening = "Error in freeCubix: error opening fluid " + missing + ".cbx";
  EXPECT_EQ(select({missing}, {1.0}), opening);
  EXPECT_EQ(select({missing}, {1.0}), opening);
  EXPECT_EQ(field(state.fluidname, name_length), "undefined");
  EXPECT_EQ(select({"../x"}, {1.0}), "Error in freeCubix: error opening fluid ../x.cbx");
  // More than 10 components.
  std::vector<std::string> eleven(11, binary);
  EXPECT_EQ(select(eleven, std::vector<double>(11, 1.0 / 11)),
            "Error in freeCubix: too many components (11); at most 10 are allowed");
  // Fractions of the caller that do not sum to 1: the library's code 100.
  EXPECT_EQ(select({binary, "b"}, {0.3, 0.6}), "Error in freeCubix. Sum of mole fractions does not equal 1");
  EXPECT_EQ(field(state.fluidname, name_length), "undefined");
  // A data set of model code 6 (UNIQUAC, which this model does not have) is
  // refused by the library (101).
  const std::string uniquac = sets.add("uniquac", fcx_test::make({{"benzene", 0.4}, {"toluene", 0.6}}), 6);
  EXPECT_EQ(select({uniquac}, {1.0}),
            "Error in freeCubix. Set_fluid: component count, model code or component code not valid");
}

TEST_F(FreecubixAdapter, InformationOfTheFluid) {
  const auto& bz = fcx_test::component("benzene");
  const auto& tl = fcx_test::component("toluene");
  std::string msg;
  // One name: the data set's own composition and reference point.
  ASSERT_EQ(select({binary}, {1.0}), "No errors");
  EXPECT_NEAR(info("T_crit", msg), 0.4 * bz.tc_k + 0.6 * tl.tc_k - 273.15, 1e-9);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(info("M_mol", msg), (0.4 * bz.mw + 0.6 * tl.mw) / 1000, 1e-12);
  // Fractions given: the weighted critical point of the caller's composition.
  ASSERT_EQ(select({binary, "x"}, {0.2, 0.8}), "No errors");
  EXPECT_NEAR(info("T_crit", msg), 0.2 * bz.tc_k + 0.8 * tl.tc_k - 273.15, 1e-9);
  EXPECT_NEAR(info("P_crit", msg), 0.2 * bz.pc_mpa * 10 + 0.8 * tl.pc_mpa * 10, 1e-9);
  EXPECT_NEAR(info("M_mol", msg), (0.2 * bz.mw + 0.8 * tl.mw) / 1000, 1e-12);
  EXPECT_NEAR(info("T_min", msg), 0.45 * tl.tc_k - 273.15, 1e-9);  // the larger of the two
  EXPECT_NEAR(info("T_max", msg), 1000 - 273.15, 1e-9);
  EXPECT_EQ(info("t_crit", msg), 0.0);
  EXPECT_EQ(msg, "Error in Enthalpix: for freeCubix no info available for t_crit.");
  // The stored fluid: one name, "?" for the labels.
  int n = 5;
  char names[20 * name_length];
  double cnc[20] = {};
  freecubix_getfluid(&n, names, cnc, name_length);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(field(names, name_length), binary);
  EXPECT_EQ(field(names + name_length, name_length), "?");
  EXPECT_EQ(cnc[1], 0.8);
  ASSERT_EQ(select({binary}, {1.0}), "No errors");
  n = 5;
  freecubix_getfluid(&n, names, cnc, name_length);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(cnc[0], 1.0);
  int version[4] = {};
  freecubix_getversion(version);
  EXPECT_EQ(version[3], 34);
}

TEST(FreecubixAdapterTexts, ErrorTexts) {
  auto& f = freecubix::g.fluid;
  f.tminmix = 85.5;
  f.tmaxmix = 1000;
  f.pmaxmix = 1.2e9;
  f.tcr = 647.1;
  f.pcr = 220.64e5;
  const struct {
    int code;
    std::string text;
  } cases[] = {
      {100, "Sum of mole fractions does not equal 1"},
      {502, "Calc_kij: no interaction parameter between -1.5 and 1; give k_ij in the data set"},
      {159, "Temperature out of range for this fluid, T < Tmin (=   85.50 K)..."},
      {158, "Temperature out of range for this fluid, T > Tmax (= 1000.00 K)..."},
      {161, "Specific volume out of range for this fluid, v < vmin(T,Pmax) (Pmax = ******* bar)..."},
      {162, "Saturation conditions not available for P > Pcrit (= 220.64 bar)..."},
      {163, "Saturation conditions not available for T > Tcrit (= 647.10 K)..."},
      {500, "Unknown error. Code = 500"},
      {28, "Unknown error. Code =  28"},
      {110, "Unknown error. Code = 110"},
      {12345, "Unknown error. Code =****"},
      {400, "Internal server error"},
  };
  for (const auto& c : cases) EXPECT_EQ(freecubix_errortext(c.code), c.text) << c.code;
  char shortmsg[10];
  freecubix_errorstring(107, shortmsg, sizeof shortmsg);
  EXPECT_EQ(std::string(shortmsg, sizeof shortmsg), "Bracket: r");
}

TEST_F(FreecubixAdapter, RequestsAndUnits) {
  ASSERT_EQ(select({binary, "b"}, {0.4, 0.6}), "No errors");
  const double M = freecubix::wmol();
  // One phase: 326.85 degC, 30 bar is above the pseudo-critical temperature.
  Props a = allprops("PT", 30, 326.85);
  ASSERT_EQ(a.msg, "No errors");
  freecubix::Sv ref{};
  ref[freecubix::kT] = 600;
  ref[freecubix::kP] = 30e5;
  ASSERT_EQ(freecubix::tp(ref), 0);
  using namespace freecubix;
  EXPECT_NEAR(a.v, ref[kV] / M, 1e-12 * a.v);
  EXPECT_DOUBLE_EQ(a.d, 1 / a.v);
  EXPECT_NEAR(a.h, ref[kH] / (1000 * M), 1e-9 * std::fabs(a.h));
  EXPECT_NEAR(a.s, ref[kS] / (1000 * M), 1e-9 * std::fabs(a.s));
  EXPECT_NEAR(a.cv, ref[kCv] / (1000 * M), 1e-9 * a.cv);
  EXPECT_EQ(a.D[0], ref[kDpdt]);  // Pa/K, unconverted
  EXPECT_NEAR(a.D[1], ref[kDpdv] * M, 1e-9 * std::fabs(a.D[1]));
  EXPECT_NEAR(a.D[3], ref[kD2pdv2] * M * M, 1e-9 * std::fabs(a.D[3]));
  EXPECT_NEAR(a.D[5], ref[kDcvdt] / M, 1e-9 * std::fabs(a.D[5]));
  EXPECT_EQ(a.eta, NA);
  EXPECT_EQ(a.lambda, NA);
  EXPECT_EQ(a.x[0], 0.4);
  EXPECT_EQ(a.x[2], 7.0);  // past the two components: the caller's
  // Every input pair of the adapter back to the same state.
  const struct {
    const char* spec;
    double in1, in2;
  } pairs[] = {{"Pv", a.P, a.v}, {"Pd", a.P, a.d}, {"Ph", a.P, a.h}, {"Ps", a.P, a.s}, {"Pu", a.P, a.u},
               {"Tv", a.T, a.v}, {"Td", a.T, a.d}, {"Ts", a.T, a.s}, {"vh", a.v, a.h}, {"vs", a.v, a.s},
               {"vu", a.v, a.u}, {"dh", a.d, a.h}, {"ds", a.d, a.s}, {"du", a.d, a.u}, {"hs", a.h, a.s}};
  for (const auto& p : pairs) {
    Props b = allprops(p.spec, p.in1, p.in2);
    ASSERT_EQ(b.msg, "No errors") << p.spec;
    EXPECT_NEAR(b.T, 326.85, 1e-6) << p.spec;
    EXPECT_NEAR(b.P, 30, 1e-7) << p.spec;
  }
  // Two-phase: code 28 is success; the quality pairs and the compositions.
  Props t = allprops("Tq", 106.85, 0.4);
  ASSERT_EQ(t.msg, "No errors");
  EXPECT_EQ(t.cv, 0);
  for (const char* spec : {"Pq", "vq", "dq"}) {
    const double in1 = spec[0] == 'P' ? t.P : spec[0] == 'v' ? t.v : t.d;
    Props b = allprops(spec, in1, 0.4);
    ASSERT_EQ(b.msg, "No errors") << spec;
    EXPECT_NEAR(b.T, 106.85, 1e-6) << spec;
  }
  EXPECT_GT(t.y[0], 0.4);
  double liq[20], vap[20];
  int nc = 0;
  char msg[256];
  const double T2 = 106.85, q2 = 0.4;
  freecubix_liquidcmp("Tq", &T2, &q2, liq, &nc, msg, 2, sizeof msg);
  EXPECT_EQ(nc, 2);
  EXPECT_NEAR(liq[0], t.x[0], 1e-12);
  freecubix_vaporcmp("Tq", &T2, &q2, vap, &nc, msg, 2, sizeof msg);
  EXPECT_NEAR(vap[1], t.y[1], 1e-12);
  // Compressed liquid (q < 0 is not reported by this model: q = 0): the liquid is
  // the whole fluid; the vapour composition carries the incipient vapour.
  const double P3 = 30, T3 = 50;
  freecubix_liquidcmp("PT", &P3, &T3, liq, &nc, msg, 2, sizeof msg);
  EXPECT_NEAR(liq[0], 0.4, 1e-12);
  // Specifiers that are not pairs here; output names.
  for (const std::string spec : {"PT_liq", "pt", "PD", "PT_vap"}) {
    Props b = allprops(spec, 1, 100);
    EXPECT_EQ(b.msg, "Error in freeCubix: calculation of properties as function of " + spec + " not available.");
    EXPECT_EQ(b.P, NA);
    EXPECT_EQ(b.cv, 7.0);  // not preset, not written
  }
  std::string m;
  EXPECT_DOUBLE_EQ(prop("PT", 30, 326.85, "d", m), a.d);
  EXPECT_EQ(prop("PT", 30, 326.85, "D", m), NA);
  EXPECT_EQ(m, "Error in freeCubix: calculation of D as function of PT not available.");
  EXPECT_DOUBLE_EQ(prop("PT", 30, 326.85, "dP_dT", m), a.D[0]);
  // "Td" with 500 kg/m3: v = 0.002 m3/kg, 0.002 M m3/mol in the library.
  Props td = allprops("Td", 326.85, 500);
  ASSERT_EQ(td.msg, "No errors");
  EXPECT_DOUBLE_EQ(td.v, 0.002);
  Sv w{};
  w[kT] = 600;
  w[kV] = 0.002 * M;
  ASSERT_TRUE(fcx_test::ok(tv(w)));
  EXPECT_NEAR(td.P, w[kP] / 1e5, 1e-12 * td.P);
  // A library error: its text, and -8888.8 in every output.
  Props bad = allprops("PT", 1, -250);
  EXPECT_EQ(bad.msg.rfind("Error in freeCubix. Temperature out of range for this fluid, T < Tmin (=", 0), 0u)
      << bad.msg;
  for (double o : {bad.P, bad.T, bad.v, bad.d, bad.h, bad.s, bad.u, bad.q, bad.cv, bad.D[0], bad.D[5], bad.x[0]})
    EXPECT_EQ(o, NA);
  EXPECT_EQ(prop("PT", 1, -250, "P", m), NA);
}

TEST_F(FreecubixAdapter, VapourBranchAndFitting) {
  ASSERT_EQ(select({pure}, {1.0}), "No errors");
  const double M = freecubix::wmol();
  Props g = allprops("PT", 1, 200);
  ASSERT_EQ(g.msg, "No errors");
  double P, T, h, s, cv, D[6];
  const double v = g.v, u = g.u;
  char msg[256];
  freecubix_zflow_vu(&P, &T, &v, &h, &s, &u, &cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], msg, sizeof msg);
  EXPECT_EQ(field(msg, sizeof msg), "No errors");
  EXPECT_NEAR(T, 200, 1e-6);
  EXPECT_NEAR(P, 1, 1e-8);
  EXPECT_NEAR(h, g.h, 1e-8 * std::fabs(g.h));
  EXPECT_NEAR(D[1], g.D[1], 1e-6 * std::fabs(g.D[1]));
  EXPECT_EQ(v, g.v);
  // u beyond the vapour branch: the bracket's text and -8888.8.
  const double hot = 1e6;
  freecubix_zflow_vu(&P, &T, &v, &h, &s, &hot, &cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], msg, sizeof msg);
  EXPECT_EQ(field(msg, sizeof msg), "Error in freeCubix. Bracket: root not bracketed");
  EXPECT_EQ(P, NA);
  EXPECT_EQ(cv, NA);
  (void)M;
  const double nan = std::nan("");
  freecubix_zflow_vu(&P, &T, &nan, &h, &s, &u, &cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], msg, sizeof msg);
  EXPECT_EQ(field(msg, sizeof msg), "Error in freeCubix. Input value is not a number");
  EXPECT_EQ(T, NA);
  // Vapour pressure with a trial kappa1, in bar at degC.
  const double k1 = fcx_test::component("benzene").kappa1, Tc = 100;
  double psat = 0;
  freecubix_psat_k1(&k1, &Tc, &psat, msg, sizeof msg);
  EXPECT_EQ(field(msg, sizeof msg), "No errors");
  double pa = 0;
  int st = 0;
  freecubix::calc_psat2(k1, 373.15, pa, st);
  EXPECT_DOUBLE_EQ(psat, pa / 1e5);
  EXPECT_NEAR(psat, 1.8, 0.1);  // benzene boils at 80 degC
  const double above = 400;
  freecubix_psat_k1(&k1, &above, &psat, msg, sizeof msg);
  EXPECT_EQ(field(msg, sizeof msg), "Error in freeCubix. Calc_Psat: T > Tc and saturation requested");
  EXPECT_EQ(psat, NA);
  // One component: 1 or 0 by q.
  double r[20];
  int nc = 0;
  const double Tq = 100, q0 = 0, q1 = 1, qh = 0.5;
  freecubix_liquidcmp("Tq", &Tq, &qh, r, &nc, msg, 2, sizeof msg);
  EXPECT_EQ(nc, 1);
  EXPECT_EQ(r[0], 1);
  freecubix_liquidcmp("Tq", &Tq, &q1, r, &nc, msg, 2, sizeof msg);
  EXPECT_EQ(r[0], 0);
  freecubix_vaporcmp("Tq", &Tq, &q0, r, &nc, msg, 2, sizeof msg);
  EXPECT_EQ(r[0], 0);
  freecubix_vaporcmp("Tq", &Tq, &qh, r, &nc, msg, 2, sizeof msg);
  EXPECT_EQ(r[0], 1);
}

// Inputs that are not numbers never come back as a state.
TEST_F(FreecubixAdapter, NotANumberInputs) {
  ASSERT_EQ(select({binary, "b"}, {0.4, 0.6}), "No errors");
  const double nan = std::nan("");
  for (const char* spec : {"PT", "Tv", "Ts", "Pv", "vu", "vh", "vs", "Pu", "Ph", "Ps", "Pq", "Tq", "hs", "vq"}) {
    for (int which = 0; which < 2; ++which) {
      Props b = allprops(spec, which == 0 ? nan : 10, which == 1 ? nan : 100);
      EXPECT_EQ(b.msg, "Error in freeCubix. Input value is not a number") << spec << which;
      EXPECT_EQ(b.T, NA);
    }
  }
}

// Every ".cbx" record of the fluid folder sets up; a pure record's critical
// temperature is its own; component codes are real ones; the vapour pressure at
// the lowest temperature is the equal-fugacity root.
TEST(FreecubixRecords, EveryRecordSetsUp) {
  int n = 0;
  std::vector<char> names(500 * name_length);
  freecubix_getcompset(&n, names.data(), name_length);
  ASSERT_GE(n, 29);
  int pure = 0;
  for (int k = 0; k < n; ++k) {
    const std::string name = field(names.data() + k * name_length, name_length);
    SCOPED_TRACE(name);
    ASSERT_EQ(select({name}, {1.0}), "No errors");
    const auto& f = freecubix::g.fluid;
    for (int i = 0; i < f.ncomp; ++i) EXPECT_NE(f.fluidcode[i], 75);
    if (f.ncomp != 1) continue;
    ++pure;
    std::string msg;
    EXPECT_NEAR(info("T_crit", msg), f.tc[0] - 273.15, 1e-9);
    double psat = 0, vl = 0, vv = 0;
    int st = 0;
    freecubix::calc_psat(0, f.tminmix, psat, st);
    ASSERT_EQ(st, 0);
    const double ll = freecubix::lnfi(0, psat, f.tminmix, 0, vl, st);
    const double lv = freecubix::lnfi(0, psat, f.tminmix, 1, vv, st);
    EXPECT_NEAR(ll, lv, 1e-6);
    EXPECT_LT(vl, vv);
  }
  EXPECT_EQ(pure, 21);
}

// A fluid selected by a mixture record's name alone reports its components,
// on request, under the names of the pure records that carry their codes.
TEST(FreecubixRecords, ComponentsOfAMixtureRecord) {
  ASSERT_EQ(select({"methanol+water"}, {1.0}), "No errors");
  int n = -1;
  char names[20 * name_length];
  double cnc[20] = {};
  freecubix_getfluid(&n, names, cnc, name_length);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(field(names, name_length), "methanol");
  EXPECT_EQ(field(names + name_length, name_length), "water");
  EXPECT_EQ(cnc[0] + cnc[1], 1.0);
  const double first = cnc[0];
  // Without -1 nothing is read.
  n = 5;
  freecubix_getfluid(&n, names, cnc, name_length);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(field(names, name_length), "methanol+water");
  EXPECT_EQ(cnc[0], 1.0);
  // Its compositions: two components, the record's own fractions for the whole
  // fluid (a subcooled liquid is all liquid).
  double r[20];
  int nc = 0;
  char msg[256];
  const double P = 5, T = 30;
  freecubix_liquidcmp("PT", &P, &T, r, &nc, msg, 2, sizeof msg);
  EXPECT_EQ(field(msg, sizeof msg), "No errors");
  EXPECT_EQ(nc, 2);
  EXPECT_NEAR(r[0], first, 1e-12);
}

namespace {

// A user's record of the shipped pure records' rows at the given fractions,
// NRTL with a_ij = 0, alpha 0.3, the given k_ij, and the fractions' means of
// the critical temperatures and pressures as its reference point.
fcx_test::Data user_record(const std::vector<std::pair<std::string, double>>& comps, double kij) {
  fcx_test::Data d;
  for (const auto& [name, frac] : comps) {
    cbx_data::Data r;
    EXPECT_EQ(cbx_data::load("freeCubix", name, r), "No errors") << name;
    for (int k = 1; k <= 16; ++k) d.col(d.n)[k - 1] = r.param(k, 1);
    d.col(d.n)[1] = frac;
    d.tref_c += frac * r.param(3, 1);
    d.pref_bar += frac * r.param(4, 1);
    ++d.n;
  }
  for (int i = 0; i < d.n; ++i)
    for (int j = 0; j < d.n; ++j) {
      if (i == j) continue;
      double* p = d.pcol(i, j);
      p[0] = 0;
      p[1] = kij;
      p[2] = 0.3;
      p[3] = 300;
      p[4] = 1;
    }
  return d;
}

// ln of the fugacity of every component of phase c on root `root` at (T, P) in K, Pa.
std::vector<double> lnf(const double* c, double T, double P, int root) {
  double phi[10];
  int st = 0;
  freecubix::calc_fimix(c, P, T, root, phi, st);
  EXPECT_EQ(st, 0);
  std::vector<double> r;
  for (int i = 0; i < freecubix::g.fluid.ncomp; ++i) r.push_back(std::log(c[i] * P * phi[i]));
  return r;
}

}  // namespace

// A natural gas above the pseudo-critical temperature (the fractions' mean of
// the critical temperatures, -62 degC) still splits below its dew line, which
// reaches about -20 degC: the split is the answer, never the feed as one vapour.
// Every answer of a grid over the region is checked: a split is one (equal
// fugacities, the feed's balance, a Gibbs energy below the feed's as one phase),
// and the states the report named (q of a Peng-Robinson model with the same
// constants beside them) are splits of about that vapour fraction.
TEST_F(FreecubixAdapter, NaturalGasSplitsAboveThePseudoCriticalTemperature) {
  const std::vector<std::pair<std::string, double>> feed = {
      {"methane", 0.85}, {"ethane", 0.08}, {"propane", 0.04}, {"n-butane", 0.02}, {"nitrogen", 0.01}};
  const std::string gas = sets.add("natural_gas", user_record(feed, 0.01));
  ASSERT_EQ(select({gas}, {1.0}), "No errors");
  const auto& f = freecubix::g.fluid;
  ASSERT_NEAR(f.tcr - 273.15, -62.32, 1e-9);
  auto check_split = [&](double P, double T, const Props& a) {
    SCOPED_TRACE(testing::Message() << P << " bar, " << T << " degC, q " << a.q);
    const double Tk = T + 273.15, Pa = P * 1e5;
    const auto fl = lnf(a.x, Tk, Pa, 0), fv = lnf(a.y, Tk, Pa, 1), fz = lnf(f.z.data(), Tk, Pa, 1);
    double g_split = 0, g_feed = 0, dist = 0;
    for (int i = 0; i < f.ncomp; ++i) {
      EXPECT_NEAR(fl[i], fv[i], 1e-6) << i;
      EXPECT_NEAR((1 - a.q) * a.x[i] + a.q * a.y[i], f.z[i], 1e-9) << i;
      g_split += (1 - a.q) * a.x[i] * fl[i] + a.q * a.y[i] * fv[i];
      g_feed += f.z[i] * fz[i];
      dist += std::fabs(a.x[i] - a.y[i]);
    }
    EXPECT_LT(g_split, g_feed);
    EXPECT_GT(dist, 0.05);
  };
  const struct {
    double P, T, q_pr;
  } reported[] = {{40, -40, 0.91}, {30, -60, 0.86}, {40, -20, 0.98}, {20, -60, 0.90}};
  for (const auto& c : reported) {
    const Props a = allprops("PT", c.P, c.T);
    ASSERT_EQ(a.msg, "No errors");
    EXPECT_GT(a.q, 0);
    EXPECT_LT(a.q, 1);
    EXPECT_NEAR(a.q, c.q_pr, 0.08);
    check_split(c.P, c.T, a);
  }
  // 50 bar, -20 degC lies on this model's dew line (a Peng-Robinson model with
  // the same constants: q 0.97): a vapour fraction within a few thousandths of 1.
  const Props edge = allprops("PT", 50, -20);
  ASSERT_EQ(edge.msg, "No errors");
  EXPECT_GT(edge.q, 0.995);
  int splits = 0;
  for (double P = 20; P <= 60; P += 10)
    for (double T = -60; T <= 10; T += 5) {
      const Props a = allprops("PT", P, T);
      ASSERT_EQ(a.msg, "No errors") << P << " bar, " << T << " degC";
      if (a.q > 0 && a.q < 1) {
        check_split(P, T, a);
        ++splits;
      }
    }
  EXPECT_GE(splits, 30);
  // The volume of a split at (T, P) gives the same state back by (T, v).
  const Props a = allprops("PT", 30, -40);
  const Props b = allprops("Tv", -40, a.v);
  ASSERT_EQ(b.msg, "No errors");
  EXPECT_NEAR(b.P, 30, 1e-5);
  EXPECT_NEAR(b.q, a.q, 1e-6);
}
