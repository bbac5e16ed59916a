// The Cubix adapter with libCubix loaded, over the records of the build's fluid folder:
// error texts, the selection and the stored fluid, information keys, the property paths
// with their pair table, units and refusals, compositions, fugacities and the fitting entry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/adapters/cbx_data.hpp"
#include "core/adapters/cubix_ex.hpp"
#include "cubix/entry.hpp"
#include "interface/fields.hpp"

namespace {

using adapter_frame::NA;
using support::trimmed;
using namespace cubix_ex;

constexpr std::size_t kName = 256;

std::string select(const std::vector<std::string>& names, const std::vector<double>& x) {
  std::string f;
  for (const auto& n : names) f += support::field(n, kName);
  const int n = static_cast<int>(names.size());
  char msg[120];
  cubix_setfluid(&n, f.data(), x.data(), msg, kName, sizeof msg);
  return trimmed(msg, sizeof msg);
}
std::string select(const std::string& name) { return select({name}, {1.0}); }

struct Fluid {
  int n = 0;
  std::vector<std::string> names;
  std::vector<double> x;
};
Fluid getfluid(int asked) {
  std::string f(20 * kName, '#');
  std::array<double, 20> x;
  x.fill(-1.0);
  Fluid r;
  r.n = asked;
  cubix_getfluid(&r.n, f.data(), x.data(), kName);
  for (int i = 0; i < std::min(r.n, 20); ++i) {
    r.names.push_back(trimmed(f.data() + i * kName, kName));
    r.x.push_back(x[i]);
  }
  return r;
}

double info(const char* key, std::string* msg) {
  char m[120];
  const double r = cubix_getinfo(key, m, std::strlen(key), sizeof m);
  *msg = trimmed(m, sizeof m);
  return r;
}

struct All {
  double P = 1, T = 2, v = 3, d = 4, h = 5, s = 6, u = 7, q = 8, cv = 9, eta = 10, lambda = 11;
  std::array<double, 20> x{}, y{}, lnphi{};
  double D[6] = {12, 13, 14, 15, 16, 17};
  std::string msg;
};
All allprops(const std::string& spec, double in1, double in2) {
  All a;
  char m[160];
  double extra = 0;
  const adapter_frame::PropOut out{.P = &a.P, .T = &a.T, .v = &a.v, .d = &a.d, .h = &a.h, .s = &a.s, .u = &a.u,
                                   .q = &a.q, .x = a.x.data(), .y = a.y.data(), .lnphi = a.lnphi.data(), .cv = &a.cv,
                                   .D = {&a.D[0], &a.D[1], &a.D[2], &a.D[3], &a.D[4], &a.D[5]}, .eta = &a.eta,
                                   .lambda = &a.lambda, .extra = &extra};
  cubix_allprops(spec.data(), &in1, &in2, nullptr, out, m, spec.size(), sizeof m);
  a.msg = trimmed(m, sizeof m);
  return a;
}

double prop(const std::string& spec, double in1, double in2, const std::string& out, std::string* msg) {
  char m[160];
  const double r = cubix_prop(spec.data(), &in1, &in2, out.data(), m, spec.size(), out.size(), sizeof m);
  *msg = trimmed(m, sizeof m);
  return r;
}

using VectorFn = void (*)(const char*, const double*, const double*, double*, int*, char*, std::size_t, std::size_t);
struct Vec {
  std::array<double, 20> v;
  int n = -1;
  std::string msg;
};
Vec vec(VectorFn fn, const std::string& spec, double in1, double in2) {
  Vec r;
  r.v.fill(123.0);
  char m[160];
  fn(spec.data(), &in1, &in2, r.v.data(), &r.n, m, spec.size(), sizeof m);
  r.msg = trimmed(m, sizeof m);
  return r;
}

// The molar state straight from the library (K, Pa, m3/mol, J/mol).
struct Molar {
  double T = NA, P = NA, v = NA, u = NA, h = NA, s = NA, q = NA, cv = NA, D[6];
  double x[20], y[20], lnphi[20];
  int err = -1;
};
Molar library_tp(double T_K, double P_Pa) {
  Molar m;
  m.T = T_K;
  m.P = P_Pa;
  const int code = 1;
  m.err = 0;
  cx3_tmdprop(&code, &m.T, &m.P, &m.v, &m.u, &m.h, &m.s, &m.q, &m.cv, &m.D[0], &m.D[1], &m.D[2], &m.D[3], &m.D[4],
              &m.D[5], m.x, m.y, m.lnphi, &m.err);
  return m;
}

// The array descriptor of a caller's column-major e0 by e1 array (e1 = 1: one-dimensional).
adapter_frame::RealView array_view(std::vector<double>& a, std::ptrdiff_t e0, std::ptrdiff_t e1) {
  adapter_frame::RealView v;
  v.data = a.data();
  v.extent[0] = e0;
  v.extent[1] = e1;
  v.stride[0] = 1;
  v.stride[1] = e1 > 1 ? e0 : 0;
  return v;
}

class CubixAdapter : public testing::Test {
 protected:
  void SetUp() override {
    setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids", 1);
    // A failed selection forgets the stored one: every test's first selection is set up anew.
    select("no such record");
  }
};

// ---- error texts ------------------------------------------------------------------------

TEST(CubixErrorText, KnownCodesUnknownCodesAndShortFields) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {100, "Sum of mole fractions does not equal 1"},
      {104, "Setfluid: component count, model code or pair temperature not valid"},
      {305, "Critical point and phase envelope not available for this excess Gibbs energy model"},
      {154, "CubicRoots: numerical error: acos(arg); arg > 1 or arg < -1."},
      {445, "Michelsen's Flash calculation: no convergence second order minimizer"},
      {3283, "Function vq: v root not bracketed. Multiple v roots at same q"},
      {3480, "Iso_q line calculation: too slow or no convergence."},
      {5, "Unknown error. Code =   5"},
      {-5, "Unknown error. Code =  -5"},
      {101, "Unknown error. Code = 101"},
      {9999, "Unknown error. Code =9999"},
      {12345, "Unknown error. Code =****"},
      {-999, "Unknown error. Code =-999"},
      {-1000, "Unknown error. Code =****"},
  };
  for (const auto& c : cases) {
    char m[100];
    std::memset(m, '#', sizeof m);
    cubix_errorstring(&c.code, m, sizeof m);
    EXPECT_EQ(trimmed(m, sizeof m), c.text) << c.code;
  }
  const int code = 100;
  char shortfield[10];
  cubix_errorstring(&code, shortfield, sizeof shortfield);
  EXPECT_EQ(std::string(shortfield, sizeof shortfield), "Sum of mol");
}

// ---- selection ----------------------------------------------------------------------------

TEST_F(CubixAdapter, SelectionAndSameFluidRules) {
  EXPECT_EQ(select("propane"), "No errors");
  EXPECT_EQ(select("propane"), "Same fluid");
  EXPECT_EQ(select({"methanol+water", "methanol"}, {0.4, 0.6}), "No errors");
  // only the first name and the fractions count
  EXPECT_EQ(select({"methanol+water", "something else"}, {0.4, 0.6}), "Same fluid");
  EXPECT_EQ(select({"methanol+water", "methanol"}, {0.5, 0.5}), "No errors");
  EXPECT_EQ(select({"methanol+water", "water"}, {0.4, 0.5}),
            "Error in Cubix. Sum of mole fractions does not equal 1");
  // a failed set-up is tried again, not answered "Same fluid"
  EXPECT_EQ(select({"methanol+water", "water"}, {0.4, 0.5}),
            "Error in Cubix. Sum of mole fractions does not equal 1");
}

TEST_F(CubixAdapter, TextsThatCannotBeReadAreRefusedEveryTime) {
  for (const char* name : {"no such fluid", "../propane", "a/b"}) {
    const std::string want = std::string("Error in Cubix: error opening fluid ") + name + ".cbx";
    EXPECT_EQ(select(name), want);
    EXPECT_EQ(select(name), want);
  }
  const Fluid f = getfluid(0);
  EXPECT_EQ(f.names[0], "undefined");
}

TEST_F(CubixAdapter, StoredFluidAndItsResolution) {
  ASSERT_EQ(select("methanol+water"), "No errors");
  Fluid f = getfluid(0);
  EXPECT_EQ(f.n, 1);
  EXPECT_EQ(f.names, std::vector<std::string>{"methanol+water"});
  EXPECT_EQ(f.x, std::vector<double>{1.0});
  // resolved into the one-component records by their component codes, with the text's fractions
  f = getfluid(-1);
  EXPECT_EQ(f.n, 2);
  EXPECT_EQ(f.names, (std::vector<std::string>{"methanol", "water"}));
  EXPECT_EQ(f.x, (std::vector<double>{0.5, 0.5}));

  ASSERT_EQ(select({"methanol+water", "x"}, {0.4, 0.6}), "No errors");
  f = getfluid(-1);
  EXPECT_EQ(f.n, 2);
  EXPECT_EQ(f.names, (std::vector<std::string>{"methanol", "water"}));
  EXPECT_EQ(f.x, (std::vector<double>{0.4, 0.6}));
  f = getfluid(5);
  EXPECT_EQ(f.names, (std::vector<std::string>{"methanol+water", "?"}));

  // a pure fluid is not resolved
  ASSERT_EQ(select("water"), "No errors");
  f = getfluid(-1);
  EXPECT_EQ(f.n, 1);
  EXPECT_EQ(f.names, std::vector<std::string>{"water"});
}

TEST_F(CubixAdapter, InformationKeys) {
  ASSERT_EQ(select("propane"), "No errors");
  struct Case {
    const char* key;
    double want;
    double tol;
  } cases[] = {
      {"M_mol", 0.044097, 1e-15},
      {"T_crit", 369.8 - 273.15, 1e-6},
      {"P_crit", 42.5, 1e-6},
      {"T_min", 0.45 * 369.8 - 273.15, 1e-9},
      {"T_max", 1000 - 273.15, 1e-9},
  };
  for (const auto& c : cases) {
    std::string msg;
    EXPECT_NEAR(info(c.key, &msg), c.want, c.tol) << c.key;
    EXPECT_EQ(msg, "No errors") << c.key;
  }
  std::string msg;
  EXPECT_EQ(info("t_crit", &msg), 0.0);
  EXPECT_EQ(msg, "Error in Enthalpix: for Cubix no info available for t_crit.");
}

TEST_F(CubixAdapter, VersionAndFluidList) {
  int v[4] = {};
  cubix_getversion(v);
  EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{3, 0, 1, 9}));
  std::string names(500 * kName, ' ');
  int count = 0;
  cubix_getcompset(&count, names.data(), kName);
  EXPECT_EQ(count, 29);
}

// ---- property requests ---------------------------------------------------------------------

TEST_F(CubixAdapter, PerMassValuesAreTheLibrarysMolarValuesOverM) {
  ASSERT_EQ(select("propane"), "No errors");
  const double M = 0.044097;
  const All a = allprops("PT", 10.0, 60.0);
  ASSERT_EQ(a.msg, "No errors");
  const Molar m = library_tp(333.15, 1e6);
  ASSERT_EQ(m.err, 0);
  EXPECT_DOUBLE_EQ(a.P, 10.0);
  EXPECT_DOUBLE_EQ(a.T, 60.0);
  EXPECT_DOUBLE_EQ(a.v, m.v / M);
  EXPECT_DOUBLE_EQ(a.d, 1.0 / a.v);
  EXPECT_DOUBLE_EQ(a.h, m.h / M / 1000);
  EXPECT_DOUBLE_EQ(a.s, m.s / M / 1000);
  EXPECT_DOUBLE_EQ(a.u, m.u / M / 1000);
  EXPECT_DOUBLE_EQ(a.cv, m.cv / M / 1000);
  EXPECT_DOUBLE_EQ(a.D[0], m.D[0]);  // dP/dT in Pa/K as the library gives it
  EXPECT_DOUBLE_EQ(a.D[1], m.D[1] * M);
  EXPECT_DOUBLE_EQ(a.D[2], m.D[2]);
  EXPECT_DOUBLE_EQ(a.D[3], m.D[3] * M * M);
  EXPECT_DOUBLE_EQ(a.D[4], m.D[4] * M);
  EXPECT_DOUBLE_EQ(a.D[5], m.D[5] / M);
  EXPECT_EQ(a.eta, NA);
  EXPECT_EQ(a.lambda, NA);
  EXPECT_DOUBLE_EQ(a.lnphi[0], m.lnphi[0]);
  // every output name of the single-property request
  struct Out {
    const char* name;
    double want;
  } outs[] = {{"P", a.P},        {"T", a.T},           {"v", a.v},           {"d", a.d},
              {"h", a.h},        {"s", a.s},           {"u", a.u},           {"q", a.q},
              {"cv", a.cv},      {"dP_dT", a.D[0]},    {"dP_dv", a.D[1]},    {"d2P_dT2", a.D[2]},
              {"d2P_dv2", a.D[3]}, {"d2P_dTdv", a.D[4]}, {"dCv_dT", a.D[5]}};
  for (const auto& o : outs) {
    std::string msg;
    EXPECT_DOUBLE_EQ(prop("PT", 10.0, 60.0, o.name, &msg), o.want) << o.name;
    EXPECT_EQ(msg, "No errors") << o.name;
  }
  std::string msg;
  EXPECT_EQ(prop("PT", 10.0, 60.0, "D", &msg), NA);
  EXPECT_EQ(msg, "Error in Cubix: calculation of D as function of PT not available.");
}

// Every input pair from the states of a TP request (one phase, liquid and gas) and of a
// Tq request (two phases): each pair must give back T and P.
TEST_F(CubixAdapter, EveryInputPairComesBackToItsState) {
  // The binary's saturated states are taken where its dew pressure lies inside its range.
  // Cold liquids (20 degC at 50 bar, saturated at 0 degC) lie inside the pure fluids'
  // ranges, far above their lowest temperatures; the binary's range starts at its dew end.
  const struct {
    const char* fluid;
    double t_sat;  // degrees Celsius
    bool cold;
  } fluids[] = {{"propane", 40.0, true}, {"methanol", 40.0, true}, {"methanol+water", 80.0, false}};
  for (const auto& [fluid, t_sat, cold] : fluids) {
    ASSERT_EQ(select(fluid), "No errors");
    struct State {
      const char* what;
      All a;
      bool two_phase;  // on or inside the saturation line
    };
    std::vector<State> states = {
        {"liquid", allprops("PT", 50.0, 60.0), false},
        {"gas", allprops("PT", 2.0, 150.0), false},
        {"supercritical", allprops("PT", 80.0, 400.0), false},
        {"two-phase", allprops("Tq", t_sat, 0.3), true},
        {"saturated liquid", allprops("Tq", t_sat, 0.0), true},
        {"saturated vapour", allprops("Tq", t_sat, 1.0), true},
    };
    if (cold) {  // their h lies below the liquid's h at the lowest temperature on the highest isobar
      states.push_back({"cold liquid", allprops("PT", 50.0, 20.0), false});
      states.push_back({"cold saturated liquid", allprops("Tq", 0.0, 0.0), true});
    }
    for (const auto& st : states) {
      ASSERT_EQ(st.a.msg, "No errors") << fluid << " " << st.what;
      const All& a = st.a;
      const bool two_phase = st.two_phase;
      struct Pair {
        const char* spec;
        double in1, in2;
        bool needs_one_phase;
      } pairs[] = {
          {"PT", a.P, a.T, true},  {"Pv", a.P, a.v, false}, {"Pd", a.P, a.d, false}, {"Ph", a.P, a.h, false},
          {"Ps", a.P, a.s, false}, {"Pu", a.P, a.u, false}, {"Pq", a.P, a.q, false}, {"Tv", a.T, a.v, false},
          {"Td", a.T, a.d, false}, {"Ts", a.T, a.s, false}, {"Tq", a.T, a.q, false}, {"vh", a.v, a.h, false},
          {"vs", a.v, a.s, false}, {"vq", a.v, a.q, false}, {"vu", a.v, a.u, false}, {"dh", a.d, a.h, false},
          {"ds", a.d, a.s, false}, {"dq", a.d, a.q, false}, {"du", a.d, a.u, false}, {"hs", a.h, a.s, false},
      };
      for (const auto& p : pairs) {
        if (p.needs_one_phase && two_phase) continue;
        const bool quality = p.spec[1] == 'q';
        if (quality && !two_phase) continue;  // a quality exists only for saturated states
        const All b = allprops(p.spec, p.in1, p.in2);
        SCOPED_TRACE(std::string(fluid) + " " + st.what + " " + p.spec);
        ASSERT_EQ(b.msg, "No errors");
        EXPECT_NEAR(b.T, a.T, 1e-6 * (a.T + 273.15));
        EXPECT_NEAR(b.P, a.P, 1e-6 * a.P);
        EXPECT_NEAR(b.h, a.h, 1e-6 * (std::fabs(a.h) + 1.0));
        if (two_phase) {
          EXPECT_NEAR(b.q, a.q, 1e-6);
        }
      }
    }
  }
}

// A saturated vapour given by its own h and s is its dew point, on either side of the
// dew line's enthalpy maximum (propane's at -60, -56, -48, -28, -20, -4 and 0 C were
// refused "root not bracketed": the search started on its own bracket's end).
TEST_F(CubixAdapter, SaturatedVapourByEnthalpyAndEntropy) {
  ASSERT_EQ(select("propane"), "No errors");
  for (double t = -60.0; t <= 90.0; t += 2.0) {
    SCOPED_TRACE(t);
    const All sat = allprops("Tq", t, 1.0);
    ASSERT_EQ(sat.msg, "No errors");
    const All b = allprops("hs", sat.h, sat.s);
    ASSERT_EQ(b.msg, "No errors");
    EXPECT_NEAR(b.T, t, 1e-6 * (t + 273.15));
    EXPECT_NEAR(b.P, sat.P, 1e-6 * sat.P);
    EXPECT_NEAR(b.q, 1.0, 1e-6);
  }
}

TEST_F(CubixAdapter, PhaseSuffixesAndSinglePhaseEntry) {
  ASSERT_EQ(select("propane"), "No errors");
  const All pt = allprops("PT", 10.0, 60.0);
  ASSERT_EQ(pt.msg, "No errors");
  // a one-phase state is the same whatever phase is asked for
  for (const char* spec : {"PT_liq", "PT_vap", "PT_va", "PTxliq"}) {
    const All a = allprops(spec, 10.0, 60.0);
    EXPECT_EQ(a.msg, "No errors") << spec;
    EXPECT_DOUBLE_EQ(a.v, pt.v) << spec;
  }
  // single-phase entry: no quality pairs, x = y = the feed, q = 1
  All one = allprops("PT_1ph", 1.0, 60.0);
  ASSERT_EQ(one.msg, "No errors");
  EXPECT_EQ(one.q, 1.0);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(one.x[i], i == 0 ? 1.0 : 0.0);
    EXPECT_EQ(one.y[i], i == 0 ? 1.0 : 0.0);
    EXPECT_EQ(one.lnphi[i], 0.0);  // left as the caller had it
  }
  const All vu = allprops("vu_1ph", one.v, one.u);
  ASSERT_EQ(vu.msg, "No errors");
  EXPECT_NEAR(vu.T, 60.0, 1e-6);
  EXPECT_NEAR(vu.P, 1.0, 1e-6);
  for (const char* spec : {"Pq_1ph", "Tq_1ph", "vq_1ph", "dq_1ph"}) {
    const All a = allprops(spec, 10.0, 0.5);
    EXPECT_EQ(a.msg, std::string("Error in Cubix: calculation of properties as function of ") + spec +
                         " not available.");
    EXPECT_EQ(a.P, NA);
    EXPECT_EQ(a.T, NA);
    EXPECT_EQ(a.x[0], NA);
  }
}

TEST_F(CubixAdapter, RefusedPairsAndLibraryErrorsLeaveNoValues) {
  ASSERT_EQ(select("propane"), "No errors");
  struct Case {
    const char* spec;
    double in1, in2;
    const char* msg;
  } cases[] = {
      {"pt", 10.0, 60.0, "Error in Cubix: calculation of properties as function of pt not available."},
      {"TP", 60.0, 10.0, "Error in Cubix: calculation of properties as function of TP not available."},
      {"PT", 10.0, -150.0, "Error in Cubix. Calc_Psat: T smaller than Tmin"},
      {"Tq", 10.0, 1.5, "Error in Cubix. Function Tq: vapor fraction q < 0 or q > 1"},
      {"Tq", 200.0, 0.5, "Error in Cubix. Function Tq: T > Tcr or T > Tcricondentherm and saturation requested"},
  };
  for (const auto& c : cases) {
    const All a = allprops(c.spec, c.in1, c.in2);
    EXPECT_EQ(a.msg, c.msg) << c.spec;
    for (double v : {a.P, a.T, a.v, a.d, a.h, a.s, a.u, a.q, a.cv, a.D[0], a.D[1], a.D[2], a.D[3], a.D[4], a.D[5],
                     a.x[0], a.y[0], a.lnphi[0]})
      EXPECT_EQ(v, NA) << c.spec;
    std::string msg;
    EXPECT_EQ(prop(c.spec, c.in1, c.in2, "h", &msg), NA) << c.spec;
    EXPECT_EQ(msg, c.msg) << c.spec;
  }
}

TEST_F(CubixAdapter, DensityInputsAreInvertedAndZflowKeepsItsInputs) {
  ASSERT_EQ(select("water"), "No errors");
  std::string msg;
  const double T = prop("Td", 100.0, 500.0, "T", &msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_NEAR(T, 100.0, 1e-9);
  EXPECT_NEAR(prop("Td", 100.0, 500.0, "v", &msg), 0.002, 1e-15);

  const All a = allprops("PT", 1.0, 200.0);
  ASSERT_EQ(a.msg, "No errors");
  double P = 0, Tz = 0, h = 0, s = 0, cv = 0, D[6];
  const double v = a.v, u = a.u;
  char m[100];
  cubix_zflow_vu(&P, &Tz, &v, &h, &s, &u, &cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], m, sizeof m);
  EXPECT_EQ(trimmed(m, sizeof m), "No errors");
  EXPECT_EQ(v, a.v);
  EXPECT_EQ(u, a.u);
  EXPECT_NEAR(P, 1.0, 1e-8);
  EXPECT_NEAR(Tz, 200.0, 1e-7);
  EXPECT_NEAR(h, a.h, 1e-7);
  EXPECT_NEAR(cv, a.cv, 1e-9);
}

// ---- compositions and fugacities ------------------------------------------------------------

TEST_F(CubixAdapter, PureFluidCompositionsFollowTheQuality) {
  ASSERT_EQ(select("propane"), "No errors");
  struct Case {
    double q;
    double liquid, vapour;
  } cases[] = {{0.0, 1.0, 0.0}, {0.4, 1.0, 1.0}, {1.0, 0.0, 1.0}};
  for (const auto& c : cases) {
    const Vec l = vec(cubix_liquidcmp, "Tq", 20.0, c.q);
    const Vec v = vec(cubix_vaporcmp, "Tq", 20.0, c.q);
    EXPECT_EQ(l.msg, "No errors");
    EXPECT_EQ(l.n, 1);
    EXPECT_EQ(l.v[0], c.liquid) << c.q;
    EXPECT_EQ(v.v[0], c.vapour) << c.q;
    EXPECT_EQ(l.v[1], 123.0);  // nothing beyond nc
  }
  // a gas at low pressure: fugacity coefficient near 1, so ln phi near 0
  const Vec f = vec(cubix_fugacoef, "PT", 0.001, 200.0);
  EXPECT_EQ(f.msg, "No errors");
  EXPECT_NEAR(f.v[0], 0.0, 1e-4);
  EXPECT_LT(f.v[0], 0.0);
  // the single-phase entry computes no fugacity coefficients
  const Vec f1 = vec(cubix_fugacoef, "PT_1ph", 0.001, 200.0);
  EXPECT_EQ(f1.msg, "No errors");
  EXPECT_EQ(f1.v[0], NA);
  const Vec bad = vec(cubix_liquidcmp, "xx", 1.0, 1.0);
  EXPECT_EQ(bad.msg, "Error in Cubix: calculation of properties as function of xx not available.");
  EXPECT_EQ(bad.v[0], NA);
}

TEST_F(CubixAdapter, MixtureSelectedByNameCountsTheTextsComponents) {
  ASSERT_EQ(select("methanol+water"), "No errors");
  const Vec l = vec(cubix_liquidcmp, "PT_1ph", 10.0, 426.85);
  EXPECT_EQ(l.msg, "No errors");
  EXPECT_EQ(l.n, 2);
  EXPECT_EQ(l.v[0], 0.5);  // the record's equimolar feed
  EXPECT_EQ(l.v[1], 0.5);
  EXPECT_EQ(l.v[2], 123.0);
}

// The single-phase entry is one homogeneous phase of the feed on its stable root: at a
// one-phase state it is the state the phase-aware entry finds, compositions the feed's
// (methanol/water 0.3/0.7 at 10 bar, 50 C answered its metastable vapour root, 9.888
// kg/m3 against 810.67, with x = y = [1, 1]).
TEST_F(CubixAdapter, SinglePhaseEntryIsTheFeedOnItsStableRoot) {
  const struct {
    const char* fluid;
    double z1;
    double P, T;  // bar, degrees Celsius
  } cases[] = {
      {"methanol+water", 0.3, 10.0, 50.0},  {"methanol+water", 0.3, 50.0, 60.0}, {"methanol+water", 0.3, 1.0, 150.0},
      {"methanol+water", 0.8, 5.0, 40.0},   {"propane", 1.0, 50.0, 20.0},        {"propane", 1.0, 5.0, 60.0},
      {"propane", 1.0, 100.0, 150.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fluid) + " at " + std::to_string(c.P) + " bar, " + std::to_string(c.T) + " C");
    const std::string chosen = c.z1 < 1.0 ? select({c.fluid, "water"}, {c.z1, 1.0 - c.z1}) : select(c.fluid);
    ASSERT_TRUE(chosen == "No errors" || chosen == "Same fluid") << chosen;
    const All pt = allprops("PT", c.P, c.T);
    const All one = allprops("PT_1ph", c.P, c.T);
    ASSERT_EQ(pt.msg, "No errors");
    ASSERT_EQ(one.msg, "No errors");
    EXPECT_NEAR(one.d, pt.d, 1e-9 * pt.d);
    EXPECT_NEAR(one.h, pt.h, 1e-9 * (std::fabs(pt.h) + 1.0));
    if (c.z1 < 1.0) {  // a pure fluid's compositions follow q, which is 1 on this entry
      const Vec l = vec(cubix_liquidcmp, "PT_1ph", c.P, c.T);
      const Vec v = vec(cubix_vaporcmp, "PT_1ph", c.P, c.T);
      ASSERT_EQ(l.msg, "No errors");
      EXPECT_DOUBLE_EQ(l.v[0], c.z1);
      EXPECT_DOUBLE_EQ(v.v[0], c.z1);
      EXPECT_DOUBLE_EQ(l.v[1], 1.0 - c.z1);
      EXPECT_DOUBLE_EQ(v.v[1], 1.0 - c.z1);
    }
    // the single-phase pairs that search over (T, P) states, and (T, v), come back to the state
    for (const auto& [spec, in1, in2] : {std::tuple{"Ph_1ph", one.P, one.h}, std::tuple{"Ps_1ph", one.P, one.s},
                                         std::tuple{"Pu_1ph", one.P, one.u}, std::tuple{"Tv_1ph", one.T, one.v}}) {
      const All b = allprops(spec, in1, in2);
      ASSERT_EQ(b.msg, "No errors") << spec;
      EXPECT_NEAR(b.T, c.T, 1e-5 * (c.T + 273.15)) << spec;
      EXPECT_NEAR(b.P, c.P, 1e-5 * c.P) << spec;
    }
  }
}

// ---- envelope and fitting ---------------------------------------------------------------------

TEST_F(CubixAdapter, PureFluidHasNoEnvelope) {
  ASSERT_EQ(select("propane"), "No errors");
  std::vector<double> t(10, -1), p(10, -1), x(20 * 10, -1), y(20 * 10, -1);
  int n = -1;
  cubix_phaseenvelope(&n, array_view(t, 10, 1), array_view(p, 10, 1), array_view(x, 20, 10), array_view(y, 20, 10));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(t[0], -1);
}

TEST_F(CubixAdapter, VapourPressureForATrialKappa1) {
  ASSERT_EQ(select("propane"), "No errors");
  std::string msg;
  const double psat = prop("Tq", 20.0, 0.0, "P", &msg);
  ASSERT_EQ(msg, "No errors");
  const double k1 = 0.03136, T = 20.0;
  double p = 0;
  char m[120];
  cubix_psat_k1(&k1, &T, &p, m, sizeof m);
  EXPECT_EQ(trimmed(m, sizeof m), "No errors");
  EXPECT_NEAR(p, psat, 1e-6 * psat);
  const double hot = 120.0;
  cubix_psat_k1(&k1, &hot, &p, m, sizeof m);
  EXPECT_EQ(trimmed(m, sizeof m), "Error in Cubix. Calc_Psat: T > Tc and saturation requested");
  EXPECT_EQ(p, NA);
  const double cold = -150.0;
  cubix_psat_k1(&k1, &cold, &p, m, sizeof m);
  EXPECT_EQ(trimmed(m, sizeof m), "Error in Cubix. Calc_Psat: T smaller than Tmin");
  EXPECT_EQ(p, NA);
}

}  // namespace

namespace {

// A three-component record methanol, water, ethanol (0.2, 0.3, 0.5) written as a plain
// file into the build's fluid folder (the database reader falls back to it), from the
// pure records' columns and the methanol+water pair.
class ThreeComponents : public CubixAdapter {
 protected:
  void SetUp() override {
    CubixAdapter::SetUp();
    name_ = "zz-three-" + std::to_string(getpid());
    path_ = std::string(ENTHALPIX_BUILD_DIR) + "/fluids/" + name_ + ".cbx";
    cbx_data::Data pure[3], pair;
    const char* names[3] = {"methanol", "water", "ethanol"};
    for (int c = 0; c < 3; ++c) ASSERT_EQ(cbx_data::load("Cubix", names[c], pure[c]), "No errors") << names[c];
    ASSERT_EQ(cbx_data::load("Cubix", "methanol+water", pair), "No errors");
    const double x[3] = {0.2, 0.3, 0.5};
    std::ofstream out(path_);
    out.precision(17);
    out << "three components\n4 3\nheading\nheading\n";
    for (int k = 1; k <= 16; ++k) {
      for (int c = 0; c < 3; ++c) out << (k == 2 ? x[c] : pure[c].param(k, 1)) << ' ';
      out << "7*0\n";
    }
    out << "pairs\npairs\n";
    for (int p = 1; p <= 5; ++p) {
      if (p > 1) out << '\n';
      for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= 10; ++j) {
          double v = 0;
          if (i <= 3 && j <= 3 && i != j) {
            // methanol+water as published; the ethanol pairs ideal (a = 0) at the same T, P, k
            const bool mw = i <= 2 && j <= 2;
            v = (p == 1 && !mw) ? 0.0 : pair.pair(p, mw ? i : 1, mw ? j : 2);
          }
          out << v << ' ';
        }
        out << '\n';
      }
    }
    out << "reference\nT P\n25 1\n";
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::string name_, path_;
};

TEST_F(ThreeComponents, ComponentCountAndFractionsComeFromTheRecord) {
  ASSERT_EQ(select(name_), "No errors");
  // selected by its name alone: one stored name, the record's three components
  const Vec l = vec(cubix_liquidcmp, "PT_1ph", 10.0, 400.0);
  EXPECT_EQ(l.msg, "No errors");
  EXPECT_EQ(l.n, 3);
  Fluid f = getfluid(0);
  EXPECT_EQ(f.n, 1);
  f = getfluid(-1);
  EXPECT_EQ(f.n, 3);
  EXPECT_EQ(f.names, (std::vector<std::string>{"methanol", "water", "ethanol"}));
  EXPECT_EQ(f.x, (std::vector<double>{0.2, 0.3, 0.5}));
  std::string msg;
  EXPECT_NEAR(info("M_mol", &msg), (0.2 * 32.042 + 0.3 * 18.015 + 0.5 * 46.069) / 1000, 1e-15);

  // three names: their fractions replace the record's
  ASSERT_EQ(select({name_, "a", "b"}, {0.5, 0.3, 0.2}), "No errors");
  EXPECT_NEAR(info("M_mol", &msg), (0.5 * 32.042 + 0.3 * 18.015 + 0.2 * 46.069) / 1000, 1e-15);
  f = getfluid(-1);
  EXPECT_EQ(f.x, (std::vector<double>{0.5, 0.3, 0.2}));
  EXPECT_EQ(vec(cubix_vaporcmp, "PT_1ph", 10.0, 400.0).n, 3);
  EXPECT_EQ(select({name_, "a", "b"}, {0.5, 0.3, 0.1}), "Error in Cubix. Sum of mole fractions does not equal 1");
}

// The envelope of a binary after the three-component record's: the caller's rows of
// components 3 to 20 are not written. The adapter's own buffer still held the earlier
// envelope's third component there and handed it on (ethanol's fractions with the
// methanol/water envelope).
TEST_F(ThreeComponents, EnvelopeWritesTheFluidsComponentsOnly) {
  constexpr std::ptrdiff_t cap = 5000;
  auto envelope = [](int ncomp, int& n) {
    std::vector<double> t(cap, -7), p(cap, -7), x(20 * cap, -7), y(20 * cap, -7);
    n = 0;
    cubix_phaseenvelope(&n, array_view(t, cap, 1), array_view(p, cap, 1), array_view(x, 20, cap),
                        array_view(y, 20, cap));
    int beyond = 0;
    double sum_x = 0, sum_y = 0;
    for (int j = 0; j < n; ++j) {
      for (int i = ncomp; i < 20; ++i) beyond += (x[i + 20 * j] != -7) + (y[i + 20 * j] != -7);
      double sx = 0, sy = 0;
      for (int i = 0; i < ncomp; ++i) {
        sx += x[i + 20 * j];
        sy += y[i + 20 * j];
      }
      sum_x = std::max(sum_x, std::fabs(sx - 1));
      sum_y = std::max(sum_y, std::fabs(sy - 1));
    }
    EXPECT_LT(sum_x, 1e-9) << ncomp;
    EXPECT_LT(sum_y, 1e-9) << ncomp;
    return beyond;
  };
  int n = 0;
  ASSERT_EQ(select(name_), "No errors");
  EXPECT_EQ(envelope(3, n), 0);
  EXPECT_GT(n, 50);
  for (const char* binary : {"methanol+water", "benzene+toluene"}) {
    ASSERT_EQ(select(binary), "No errors");
    EXPECT_EQ(envelope(2, n), 0) << binary;
    EXPECT_GT(n, 50) << binary;
  }
}

}  // namespace

namespace {

// Bubble points of the binary records against the model values of published
// VLE check points (bubble pressure and vapour composition at T and x1, computed with the
// same records' parameters). They need the library's mixture bubble point; until it has
// one the library answers 305 and the case is skipped.
TEST_F(CubixAdapter, BubblePointsOfTheBinaryRecords) {
  struct Point {
    const char* record;
    double T_K, x1, P_model_Pa, y1_model;
  } points[] = {
      {"methanol+water", 339.29, 0.9000, 105439, 0.9597},
      {"methanol+water", 346.31, 0.5000, 104686, 0.7890},
      {"methanol+water", 354.63, 0.2000, 102977, 0.5893},
      {"methanol+water", 365.54, 0.0500, 102409, 0.2828},
      {"methanol+water", 403.15, 0.1960, 487035, 0.5273},
      {"methanol+water", 403.15, 0.4920, 650254, 0.7348},
      {"methanol+water", 403.15, 0.7930, 781344, 0.8887},
      {"ethanol+water", 351.27, 0.8950, 101419, 0.8979},
      {"ethanol+water", 353.05, 0.4925, 101754, 0.6463},
      {"ethanol+water", 356.66, 0.1863, 103873, 0.5326},
      {"ethanol+water", 369.25, 0.0150, 102277, 0.1490},
      {"acetone+water", 347.95, 0.0500, 115042, 0.6782},
      {"acetone+water", 336.74, 0.2000, 104524, 0.7904},
      {"acetone+water", 333.10, 0.5000, 98864, 0.8236},
      {"acetone+water", 329.83, 0.9000, 101672, 0.9370},
      {"acetone+water", 423.15, 0.5780, 1194619, 0.6790},
      {"acetone+water", 423.15, 0.8180, 1223472, 0.8089},
      {"acetone+methanol", 328.15, 0.0920, 80790, 0.1888},
      {"acetone+methanol", 328.15, 0.4010, 96271, 0.5002},
      {"acetone+methanol", 328.15, 0.7560, 101267, 0.7567},
      {"acetone+methanol", 328.15, 0.9540, 99492, 0.9454},
      {"acetone+methanol", 423.15, 0.1760, 1497837, 0.1916},
      {"acetone+methanol", 423.15, 0.5810, 1446527, 0.5177},
      {"methanol+benzene", 318.15, 0.0514, 42496, 0.3415},
      {"methanol+benzene", 318.15, 0.2250, 57079, 0.5522},
      {"methanol+benzene", 318.15, 0.4721, 61041, 0.6147},
      {"methanol+benzene", 318.15, 0.8680, 58984, 0.7147},
      {"ethanol+n-heptane", 313.15, 0.1451, 23526, 0.5241},
      {"ethanol+n-heptane", 313.15, 0.3327, 26057, 0.5974},
      {"ethanol+n-heptane", 313.15, 0.7262, 26673, 0.6217},
      {"ethanol+n-heptane", 313.15, 0.9615, 22854, 0.7636},
      {"benzene+ethanol", 329.45, 0.1000, 52091, 0.2970},
      {"benzene+ethanol", 324.75, 0.4000, 51984, 0.5304},
      {"benzene+ethanol", 324.45, 0.7000, 51540, 0.6014},
      {"benzene+ethanol", 325.95, 0.9000, 49709, 0.7298},
      {"benzene+toluene", 379.37, 0.1000, 100101, 0.1990},
      {"benzene+toluene", 365.40, 0.5000, 99279, 0.7050},
      {"benzene+toluene", 355.34, 0.9000, 99340, 0.9579},
  };
  for (const auto& pt : points) {
    SCOPED_TRACE(std::string(pt.record) + " T " + std::to_string(pt.T_K) + " x1 " + std::to_string(pt.x1));
    ASSERT_EQ(select({pt.record, "2"}, {pt.x1, 1.0 - pt.x1}), "No errors");
    const All a = allprops("Tq", pt.T_K - 273.15, 0.0);
    EXPECT_EQ(a.msg, "No errors");
    if (a.msg != "No errors") continue;
    EXPECT_NEAR(a.P * 1e5, pt.P_model_Pa, 5e-4 * pt.P_model_Pa);
    const Vec y = vec(cubix_vaporcmp, "Tq", pt.T_K - 273.15, 0.0);
    ASSERT_EQ(y.msg, "No errors");
    EXPECT_NEAR(y.v[0], pt.y1_model, 0.002);
  }
}

}  // namespace

namespace {

// The pair-parameter fit at a one-phase state: no failure, both phases the overall
// composition.
TEST_F(CubixAdapter, PairFitAtAOnePhaseStateGivesTheOverallComposition) {
  ASSERT_EQ(select({"methanol+water", "water"}, {0.3, 0.7}), "No errors");
  const double a12 = -189.047, a21 = 792.804, alfa = 0.2999, P = 10.0, T = 426.85;
  double x[2] = {-1, -1}, y[2] = {-1, -1};
  char m[120];
  cubix_xy_a_alfa(&a12, &a21, &alfa, &P, &T, x, y, m, sizeof m);
  const std::string msg = trimmed(m, sizeof m);
  ASSERT_EQ(msg, "No errors");
  EXPECT_DOUBLE_EQ(x[0], 0.3);
  EXPECT_DOUBLE_EQ(x[1], 0.7);
  EXPECT_DOUBLE_EQ(y[0], 0.3);
  EXPECT_DOUBLE_EQ(y[1], 0.7);
}

}  // namespace

namespace {

// A binary record with one fraction exactly 0 is the other component alone: its
// critical point, and the phase and state that (T, P) answers on both sides of the
// vapour pressure, are those of the pure record.
TEST_F(CubixAdapter, ABinaryRecordWithAZeroFractionIsThePureFluid) {
  struct Case {
    const char* record;
    double x1;
    const char* pure;
  } cases[] = {
      {"ethanol+water", 1.0, "ethanol"},  {"ethanol+water", 0.0, "water"},
      {"acetone+water", 1.0, "acetone"},  {"acetone+water", 0.0, "water"},
      {"methanol+water", 0.0, "water"},   {"benzene+toluene", 0.0, "toluene"},
      // Ends whose envelope the clean-up cut to a few points (the K of the component
      // alone read as wrinkles), so that the range's dew point was refused.
      {"benzene+toluene", 1.0, "benzene"}, {"methanol+water", 1.0, "methanol"},
      {"benzene+toluene", 1 - 1e-15, "benzene"}, {"benzene+toluene", 1e-15, "toluene"},
      {"methanol+water", 1e-15, "water"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " x1 " + std::to_string(c.x1) + " " + std::to_string(1 - c.x1));
    std::string msg;
    ASSERT_EQ(select(c.pure), "No errors");
    const double tc = info("T_crit", &msg), pc = info("P_crit", &msg);
    const double t = 0.6 * (tc + 273.15) - 273.15;
    const double psat = prop("Tq", t, 0.0, "P", &msg);
    ASSERT_EQ(msg, "No errors");
    const All liquid = allprops("PT", 2 * psat, t), vapour = allprops("PT", 0.5 * psat, t);
    ASSERT_EQ(liquid.msg, "No errors");
    ASSERT_EQ(vapour.msg, "No errors");

    ASSERT_EQ(select({c.record, "2"}, {c.x1, 1.0 - c.x1}), "No errors");
    EXPECT_NEAR(info("T_crit", &msg), tc, 1e-4);
    EXPECT_NEAR(info("P_crit", &msg), pc, 1e-5 * pc);
    for (const All* pure : {&liquid, &vapour}) {
      const All mix = allprops("PT", pure->P, pure->T);
      ASSERT_EQ(mix.msg, "No errors");
      EXPECT_EQ(mix.q, pure->q) << pure->P;
      EXPECT_NEAR(mix.v, pure->v, 1e-7 * pure->v) << pure->P;
      EXPECT_NEAR(mix.cv, pure->cv, 1e-6 * pure->cv) << pure->P;
    }
    EXPECT_NEAR(prop("Tq", t, 0.0, "P", &msg), psat, 1e-6 * psat);
    EXPECT_EQ(msg, "No errors");
  }
}

// A binary record with a trace of one component: its stored envelope rises in T and P
// up to the critical point and falls after it. The tracer used to store the trivial
// solution it could land on past its last point near the critical point (methanol with
// 1e-12 water: a point at 462 K, 79.2 bar between 510 K, 77.8 bar and the critical
// point at 512.6 K, 80.9 bar), which the copy-out handed on with "No errors".
TEST_F(CubixAdapter, ATraceFeedsEnvelopeRunsOverItsCriticalPointOnly) {
  const struct {
    const char* record;
    double x1;
  } cases[] = {{"methanol+water", 1 - 1e-12}, {"methanol+water", 1 - 1e-13}, {"acetone+methanol", 1e-10}};
  constexpr std::ptrdiff_t cap = 5000;
  std::vector<double> t(cap), p(cap), x(20 * cap), y(20 * cap);
  for (const auto& c : cases) {
    char label[64];
    std::snprintf(label, sizeof label, "%s x1 %.17g", c.record, c.x1);
    SCOPED_TRACE(label);
    ASSERT_EQ(select({c.record, "2"}, {c.x1, 1.0 - c.x1}), "No errors");
    int n = 0;
    cubix_phaseenvelope(&n, array_view(t, cap, 1), array_view(p, cap, 1), array_view(x, 20, cap),
                        array_view(y, 20, cap));
    ASSERT_GT(n, 100);
    const int top = static_cast<int>(std::max_element(p.begin(), p.begin() + n) - p.begin());
    std::string msg;
    EXPECT_NEAR(t[top], info("T_crit", &msg), 1e-6);
    for (int j = 1; j < n; ++j) {
      const double s = j <= top ? 1 : -1;  // rising up to the critical point, falling after
      EXPECT_GT(s * (t[j] - t[j - 1]), 0) << "point " << j << ": " << t[j] << ", " << p[j];
      EXPECT_GT(s * (p[j] - p[j - 1]), 0) << "point " << j << ": " << t[j] << ", " << p[j];
    }
  }
}

}  // namespace

namespace {

// A feed the flash finds stable within 1e-4 K below its dew temperature is the
// vapour; a nearly pure record's envelope is narrower than that margin, so its
// compressed liquid just above the bubble pressure came back as the vapour. Both
// sides of the pure fluid's vapour pressure answer as the pure fluid does (the
// mixture's bubble and dew pressures lie within 1e-8 of it).
TEST_F(CubixAdapter, NearlyPureRecordJustAboveItsBubblePressureIsLiquid) {
  std::string msg;
  ASSERT_EQ(select("benzene"), "No errors");
  const double t = 64.17;  // degC
  const double psat = prop("Tq", t, 0.0, "P", &msg);
  ASSERT_EQ(msg, "No errors");
  ASSERT_EQ(select({"benzene+toluene", "toluene"}, {1 - 1e-8, 1e-8}), "No errors");
  struct Case {
    double factor;  // of psat
    double q;
  } cases[] = {{1 + 1e-7, 0}, {1 + 1e-6, 0}, {1 + 1e-5, 0}, {1 - 1e-6, 1}, {1 - 1e-5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    ASSERT_EQ(select("benzene"), "No errors");
    const All pure = allprops("PT", c.factor * psat, t);
    ASSERT_EQ(select({"benzene+toluene", "toluene"}, {1 - 1e-8, 1e-8}), "No errors");
    const All mix = allprops("PT", c.factor * psat, t);
    ASSERT_EQ(mix.msg, "No errors");
    EXPECT_EQ(pure.q, c.q);
    EXPECT_EQ(mix.q, c.q);
    EXPECT_NEAR(mix.v, pure.v, 1e-6 * pure.v);
  }
}

}  // namespace
