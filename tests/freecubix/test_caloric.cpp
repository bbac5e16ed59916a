// Calorics, heat capacities and pressure derivatives: every quantity against
// differences of the quantity it derives from, for pure fluids, binaries and a
// component with the oscillator form of the ideal-gas heat capacity.
#include <cmath>
#include <string>

#include "freecubix/fixture.hpp"

using namespace fcx_test;

namespace {

// Everything the model gives at one (T, v), so that the same struct can be read at a centre point
// and at its neighbours and differenced field by field.
struct TV {
  double P, h, s, u, cv, cp, dpdt, dpdv, d2pdt2, d2pdv2, d2pdvdt, dcvdt;
};

// Takes T and v as the independent variables and derives P from them, so that a step in T holds v
// exactly and a step in v holds T. A single component goes through the pure-fluid routines with
// index 0, a mixture through the mixing-rule routines with the feed composition. Both read the
// global fluid, so setup must have run first.
TV at_tv(double T, double v) {
  TV r{};
  double a, b;
  int st = 0;
  const double* z = g.fluid.z.data();
  if (g.fluid.ncomp == 1) {
    // a and b are evaluated afresh at this T; a temperature difference therefore includes their
    // own change with T.
    calc_ab(0, T, a, b);
    r.P = calc_p(T, v, a, b);
    calc_hsu(0, T, r.P, v, a, b, r.h, r.s, r.u, st);
    calc_cfdprops(0, T, r.P, v, a, b, r.cv, r.cp, r.dpdt, r.dpdv, r.d2pdt2, r.d2pdv2, r.d2pdvdt, r.dcvdt, st);
  } else {
    calc_abmix(T, z, a, b);
    r.P = calc_p(T, v, a, b);
    calc_hsumix(T, r.P, v, a, b, z, r.h, r.s, r.u, st);
    calc_cfdpropsmix(T, r.P, v, a, b, z, r.cv, r.cp, r.dpdt, r.dpdv, r.d2pdt2, r.d2pdv2, r.d2pdvdt, r.dcvdt, st);
  }
  EXPECT_EQ(st, 0);
  return r;
}

// Solves the state again at the given pressure, so the volume moves with T. That makes a
// difference of two calls a derivative at constant P, which at_tv cannot give.
double h_at_tp(double T, double P, int root) {
  Sv s{};
  int st = 0;
  if (g.fluid.ncomp == 1)
    calc_allprops(0, T, P, root, s[kV], s[kH], s[kS], s[kU], s[kCv], s[kCp], s[kDpdt], s[kDpdv], s[kD2pdt2],
                  s[kD2pdv2], s[kD2pdvdt], s[kDcvdt], st);
  else
    calc_allpropsmix(T, P, g.fluid.z.data(), root, s[kV], s[kH], s[kS], s[kU], s[kCv], s[kCp], s[kDpdt], s[kDpdv],
                     s[kD2pdt2], s[kD2pdv2], s[kD2pdvdt], s[kDcvdt], st);
  EXPECT_EQ(st, 0);
  return s[kH];
}

// The mixture routine serves one component too, with the feed fraction of 1.
double v_at_tp(double T, double P, int root) {
  double a, b, v = 0;
  int st = 0;
  calc_abmix(T, g.fluid.z.data(), a, b);
  calc_v(a, b, T, P, root, v, st);
  EXPECT_EQ(st, 0);
  return v;
}

// An oscillator-form component (code 75): nitrogen's constants with four
// characteristic temperatures (synthetic values).
Data with_oscillator(Data d, int i) {
  double* c = d.col(i);
  c[0] = 75;
  c[9] = 1000;
  // The factors match the column scaling that make applies to the polynomial coefficients. Set-up
  // removes it again, leaving 1500, 2500 and 3500 K, the values the reference test below uses.
  c[10] = 1500 * 1e3;
  c[11] = 2500 * 1e6;
  c[12] = 3500 * 1e9;
  return d;
}

// T is in K and P in Pa; root is 0 for the liquid volume and 1 for the vapour one.
struct Case {
  std::string name;
  Data data;
  double T, P;
  int root;
};

std::vector<Case> cases() {
  return {
      {"propane liquid", make({{"propane", 1}}), 250, 20e5, 0},
      {"propane vapour", make({{"propane", 1}}), 350, 5e5, 1},
      {"propane supercritical", make({{"propane", 1}}), 500, 80e5, 1},
      {"benzene/toluene liquid", make({{"benzene", 0.4}, {"toluene", 0.6}}), 380, 10e5, 0},
      {"benzene/toluene vapour", make({{"benzene", 0.4}, {"toluene", 0.6}}), 500, 2e5, 1},
      {"benzene/toluene dense fluid", make({{"benzene", 0.4}, {"toluene", 0.6}}), 600, 30e5, 1},
      {"methanol/water liquid", make({{"methanol", 0.3}, {"water", 0.7}}), 330, 5e5, 0},
      {"methanol/water vapour", make({{"methanol", 0.3}, {"water", 0.7}}), 480, 3e5, 1},
      {"oscillator vapour", with_oscillator(make({{"nitrogen", 1}}), 0), 200, 10e5, 1},
      {"oscillator in a binary", with_oscillator(make({{"nitrogen", 0.5}, {"methane", 0.5}}), 0), 250, 20e5, 1},
  };
}

// The tolerance is relative to scale, not to the expected value. A second derivative can be close
// to zero, so it is measured against a natural size such as cv / T.
void near_rel(double got, double want, double scale, double tol, const char* what) {
  EXPECT_NEAR(got, want, tol * std::fabs(scale)) << what;
}

}  // namespace

TEST(FreecubixCaloric, DerivativesAgainstDifferences) {
  for (auto& c : cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(setup(c.data), 0);
    const double T = c.T, v = v_at_tp(T, c.P, c.root);
    const TV m = at_tv(T, v);
    EXPECT_NEAR(m.P, c.P, 1e-6 * c.P);
    EXPECT_DOUBLE_EQ(m.u, m.h - m.P * v);
    // The volume step is relative because liquid and vapour volumes differ by orders of magnitude;
    // the temperature step is a fixed 1e-3 K.
    const double ht = 1e-3, hv = 1e-5 * v;
    const TV tp_ = at_tv(T + ht, v), tm = at_tv(T - ht, v), vp = at_tv(T, v + hv), vm = at_tv(T, v - hv);
    near_rel(m.cv, (tp_.u - tm.u) / (2 * ht), m.cv, 1e-6, "cv = (du/dT)_v");
    near_rel(m.dcvdt, (tp_.cv - tm.cv) / (2 * ht), m.cv / T, 1e-5, "dcv/dT");
    near_rel(m.dpdt, (tp_.P - tm.P) / (2 * ht), m.dpdt, 1e-7, "dP/dT");
    near_rel(m.d2pdt2, (tp_.dpdt - tm.dpdt) / (2 * ht), m.dpdt / T, 1e-5, "d2P/dT2");
    near_rel(m.dpdv, (vp.P - vm.P) / (2 * hv), m.dpdv, 1e-6, "dP/dv");
    near_rel(m.d2pdv2, (vp.dpdv - vm.dpdv) / (2 * hv), m.d2pdv2, 1e-5, "d2P/dv2");
    near_rel(m.d2pdvdt, (tp_.dpdv - tm.dpdv) / (2 * ht), m.dpdv / T, 1e-5, "d2P/dvdT");
    // This ties the entropy to the equation of state alone, since the ideal-gas heat capacity has
    // no part in a change at constant T.
    near_rel((vp.s - vm.s) / (2 * hv), m.dpdt, m.dpdt, 1e-6, "Maxwell (ds/dv)_T = (dP/dT)_v");
    const double cp = (h_at_tp(T + ht, c.P, c.root) - h_at_tp(T - ht, c.P, c.root)) / (2 * ht);
    near_rel(m.cp, cp, m.cp, 1e-6, "cp = (dh/dT)_P");
    near_rel((tp_.s - tm.s) / (2 * ht), m.cv / T, m.cv / T, 1e-6, "(ds/dT)_v = cv/T");
  }
}

// At the reference temperature the ideal-gas parts vanish for both forms of cp0.
TEST(FreecubixCaloric, IdealGasReference) {
  ASSERT_EQ(setup(with_oscillator(make({{"nitrogen", 0.5}, {"methane", 0.5}}), 0)), 0);
  for (int i : {0, 1}) {
    // Starting from 1 shows that the zeros are written by the call.
    double h = 1, s = 1;
    ideal_hs(i, 298.15, h, s);
    EXPECT_EQ(h, 0) << i;
    EXPECT_EQ(s, 0) << i;
  }
  // The oscillator form: cp0 = R (4 + sum g E(theta/T)), and h_ig its integral.
  const double T = 420, th[4] = {1000, 1500, 2500, 3500}, gk[4] = {3, 2, 1, 3};
  // c is in units of R. For theta = 1000 K at 420 K, al is 2.381 and E about 0.636, so with weight
  // 3 the first term adds about 1.91.
  double c = 4;
  for (int k = 0; k < 4; ++k) {
    const double al = th[k] / T;
    c += gk[k] * al * al * std::exp(al) / std::pow(std::exp(al) - 1, 2);
  }
  EXPECT_NEAR(cp0(0, T), R * c, 1e-12 * R * c);
  double h1, s1, h2, s2;
  ideal_hs(0, T + 0.01, h1, s1);
  ideal_hs(0, T - 0.01, h2, s2);
  EXPECT_NEAR((h1 - h2) / 0.02, cp0(0, T), 1e-6 * c);
  EXPECT_NEAR((s1 - s2) / 0.02, cp0(0, T) / T, 1e-6 * c / T);
  EXPECT_NEAR((cp0(0, T + 0.01) - cp0(0, T - 0.01)) / 0.02, dcp0_dt(0, T), 1e-7 * c);
  // The polynomial form of methane.
  const auto& m = component("methane");
  EXPECT_NEAR(cp0(1, T), m.cp_a + m.cp_b * T + m.cp_c * T * T + m.cp_d * T * T * T, 1e-12);
}

// A binary at P -> 0 is the ideal mixture of its components: s = sum z_i s_i -
// R sum z_i ln z_i, h = sum z_i h_i.
TEST(FreecubixCaloric, IdealMixingAtLowPressure) {
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  const double T = 450, P = 1;
  double a, b, v, h, s, u, hm = 0, sm = 0;
  int st = 0;
  calc_abmix(T, g.fluid.z.data(), a, b);
  calc_v(a, b, T, P, 1, v, st);
  calc_hsumix(T, P, v, a, b, g.fluid.z.data(), h, s, u, st);
  ASSERT_EQ(st, 0);
  for (int i = 0; i < 2; ++i) {
    double ai, bi, vi, hi, si, ui;
    calc_ab(i, T, ai, bi);
    calc_v(ai, bi, T, P, 1, vi, st);
    calc_hsu(i, T, P, vi, ai, bi, hi, si, ui, st);
    ASSERT_EQ(st, 0);
    hm += g.fluid.z[i] * hi;
    // Each pure entropy is taken at the full pressure P, so the mixing term must be added: for 0.4
    // and 0.6 it totals about 0.673 R.
    sm += g.fluid.z[i] * (si - R * std::log(g.fluid.z[i]));
  }
  EXPECT_NEAR(h, hm, 1e-3);
  EXPECT_NEAR(s, sm, 1e-6);
}

TEST(FreecubixCaloric, ZeroPressureCodes) {
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  // The 7s are markers: still there after both calls, they show that a refused pressure leaves the
  // outputs untouched.
  double h = 7, s = 7, u = 7;
  int st = 0;
  calc_hsu(0, 400, 0, 0.03, 2, 1e-4, h, s, u, st);
  EXPECT_EQ(st, 150);
  st = 0;
  calc_hsumix(400, 0, 0.03, 2, 1e-4, g.fluid.z.data(), h, s, u, st);
  EXPECT_EQ(st, 152);
  EXPECT_EQ(h, 7);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(u, 7);
  // cp = cv where dP/dT = 0
  EXPECT_EQ(calc_cp(300, 50, 0, -1e9), 50);
}
