// Ideal-gas heat capacity and the caloric properties: identities of the cubic
// (u = h - P v, cv = (du/dT)_v, Maxwell relations) for a pure fluid and a binary.
#include <gtest/gtest.h>

#include <cmath>

#include "cubix/fixture.hpp"

using namespace cubix_test;
namespace ab = cx_ab_module;
namespace cp0 = cx_cp0_module;

namespace {
constexpr double R = 8.314;

struct Props {
  double P, h, s, u, cv, dcv;
  int status;
};

// Pure component 0 at (T, v), in the calling order of the state code.
Props pure(double T, double v) {
  Props r{};
  double a, b;
  ab::calc_ab(0, T, a, b);
  r.P = cx_calc_p::calc_p(T, v, a, b);
  cx_hsu::calc_hsu(T, r.P, v, a, b, r.h, r.s, r.u, r.status);
  r.cv = cx_calc_cv::calc_cv(0, r.P, T, v, b, r.status);
  r.dcv = cx_calc_cv::calc_dcv_dt(0, T, v, b, r.status);
  return r;
}

// The mixture at the store's z and (T, v).
Props mix(double T, double v) {
  Props r{};
  const auto& f = cx.fluid;
  double a, b;
  ab::calc_abmix(f.z, T, a, b);
  r.P = cx_calc_p::calc_p(T, v, a, b);
  cx_hsu::calc_hsumix(f.n, f.z, T, r.P, v, a, b, r.h, r.s, r.u, r.status);
  r.cv = cx_calc_cv::calc_cvmix(T, r.P, v, a, b, r.status);
  r.dcv = cx_calc_cv::calc_dcvmix_dt(T, v, a, b, r.status);
  return r;
}

// (dP/dT)_v and (d2P/dT2)_v of the mixture after mix() at the same state.
double mix_dpdt(double T, double v) {
  double a, b;
  ab::calc_abmix(cx.fluid.z, T, a, b);
  return cx_calc_p::calc_dp_dtmix(a, b, T, v);
}

// Molar volume of the root `phase` at (T, P): of component 0, or of the mixture at z.
double volume(bool mixture, double T, double P, int phase) {
  double a, b, v = 0;
  int err = 0;
  if (mixture)
    ab::calc_abmix(cx.fluid.z, T, a, b);
  else
    ab::calc_ab(0, T, a, b);
  cx_calc_v::calc_v(a, b, T, P, phase, v, err);
  EXPECT_EQ(err, 0);
  return v;
}

template <class F>
void check_identities(F&& props, double T, double P, int phase, const char* what) {
  SCOPED_TRACE(what);
  const double v = volume(&props == &mix, T, P, phase);
  const auto p = props(T, v);
  ASSERT_EQ(p.status, 0);
  EXPECT_NEAR(p.u, p.h - p.P * v, 1e-9 * std::fabs(p.h) + 1e-9);
  const double ht = 1e-3, hv = 1e-6 * v;
  expect_rel(p.cv, (props(T + ht, v).u - props(T - ht, v).u) / (2 * ht), 1e-6, "cv = (du/dT)_v");
  expect_rel(p.dcv, (props(T + ht, v).cv - props(T - ht, v).cv) / (2 * ht), 1e-5, "dcv/dT along the isochore");
  // Maxwell: (ds/dv)_T = (dP/dT)_v; (dcv/dv)_T = T (d2P/dT2)_v.
  const double dpdt = (props(T + ht, v).P - props(T - ht, v).P) / (2 * ht);
  expect_rel((props(T, v + hv).s - props(T, v - hv).s) / (2 * hv), dpdt, 1e-6, "(ds/dv)_T");
  const double d2pdt2 = (props(T + ht, v).P - 2 * p.P + props(T - ht, v).P) / (ht * ht);
  const double dcvdv = (props(T, v + hv).cv - props(T, v - hv).cv) / (2 * hv);
  EXPECT_NEAR(dcvdv, T * d2pdt2, 1e-3 * std::fabs(T * d2pdt2) + 1e-2) << "(dcv/dv)_T";
}

}  // namespace

TEST(CubixCaloric, PureFluidIdentities) {
  load({"n-butane"}, {1.0});
  check_identities(pure, 300, 5e6, 0, "liquid");
  check_identities(pure, 450, 6e6, 0, "dense supercritical");
  check_identities(pure, 350, 1e5, 1, "vapour");
}

TEST(CubixCaloric, BinaryIdentities) {
  load_pair("methanol", "water", 0.4);
  check_identities(mix, 340, 1e6, 0, "liquid");
  check_identities(mix, 520, 2e7, 0, "dense");
  check_identities(mix, 420, 1e5, 1, "vapour");
  load_pair("benzene", "toluene", 0.6);
  check_identities(mix, 600, 8e6, 1, "supercritical");
  // The mixture's (d2P/dT2)_v routine agrees with differences of (dP/dT)_v.
  const double T = 600, v = 4e-4;
  mix(T, v);
  double a, b;
  ab::calc_abmix(cx.fluid.z, T, a, b);
  double a1, b1, a2, b2;
  ab::calc_dabmix_dt(2, cx.fluid.z, T, a1, b1);
  ab::calc_d2abmix_dt2(2, cx.fluid.z, T, a2, b2);
  cx.cx_hsumix[0] = a1;
  cx.cx_hsumix[1] = b1;
  cx.cx_cvmix[0] = a2;
  cx.cx_cvmix[1] = b2;
  cx.cx_cvmix[2] = R * T;
  const double d2 = cx_calc_p::calc_d2p_dt2mix(a, b, T, v);
  auto dpdt = [&](double t) {
    double aa, bb;
    ab::calc_abmix(cx.fluid.z, t, aa, bb);
    ab::calc_dabmix_dt(2, cx.fluid.z, t, cx.cx_hsumix[0], cx.cx_hsumix[1]);
    return cx_calc_p::calc_dp_dtmix(aa, bb, t, v);
  };
  expect_rel(d2, (dpdt(T + 1e-3) - dpdt(T - 1e-3)) / 2e-3, 1e-6, "d2P/dT2 mix");
  (void)mix_dpdt;
}

TEST(CubixCaloric, ReferenceStateAndIdealGasMixtureEntropy) {
  load({"propane"}, {1.0});
  const auto& f = cx.fluid;
  double a, b, v, h, s, u, da;
  int err = 0;
  ab::calc_ab(0, f.t0, a, b);
  cx_calc_v::calc_v(a, b, f.t0, f.p0, 1, v, err);
  ab::calc_da_dt(0, f.t0, da);
  cx_hsu::calc_hsu(f.t0, f.p0, v, a, b, h, s, u, err);
  const double Z = f.p0 * v / (R * f.t0), B = f.p0 * b / (R * f.t0);
  const double L = std::log((Z + 2.414213562373 * B) / (Z - 0.4142135623730001 * B));
  EXPECT_NEAR(h, R * f.t0 * (Z - 1) + (f.t0 * da - a) * L / (2.828427124746 * b), 1e-9);
  EXPECT_NEAR(s, R * std::log(Z - B) + da * L / (2.828427124746 * b), 1e-12);
  // P not positive: 150 and 152, outputs untouched.
  h = s = u = 7;
  cx_hsu::calc_hsu(300, -1, v, a, b, h, s, u, err);
  EXPECT_EQ(err, 150);
  EXPECT_EQ(h, 7);
  load_pair("methanol", "water", 0.3);
  err = 0;
  cx_hsu::calc_hsumix(2, cx.fluid.z, 300, -1, v, a, b, h, s, u, err);
  EXPECT_EQ(err, 152);
  EXPECT_EQ(s, 7);
  // At P -> 0 a binary's entropy is the mole-weighted ideal-gas entropy plus mixing.
  const double T = 450, P = 1.0;
  double am, bm;
  ab::calc_abmix(cx.fluid.z, T, am, bm);
  cx_calc_v::calc_v(am, bm, T, P, 1, v, err);
  cx_hsu::calc_hsumix(2, cx.fluid.z, T, P, v, am, bm, h, s, u, err);
  double s_ideal = 0, h_ideal = 0;
  for (int i = 0; i < 2; ++i) {
    const double zi = cx.fluid.z[i];
    s_ideal += zi * (cp0::calc_icp0_t_dt(i, T) - R * std::log(P / cx.fluid.p0) - R * std::log(zi));
    h_ideal += zi * cp0::calc_icp0_dt(i, T);
  }
  EXPECT_NEAR(s, s_ideal, 1e-4);
  EXPECT_NEAR(h, h_ideal, 1e-2);
}

TEST(CubixCp0, PolynomialAndPlanckEinsteinForms) {
  load({"propane", "water"}, {0.5, 0.5});
  auto& f = cx.fluid;
  // Polynomial with b = c = d = 0.
  f.cp0a[1] = 29.1;
  f.cp0b[1] = f.cp0c[1] = f.cp0d[1] = 0;
  EXPECT_EQ(cp0::calc_cp0(1, 700), 29.1);
  EXPECT_EQ(cp0::calc_dcp0_dt(1, 700), 0.0);
  EXPECT_NEAR(cp0::calc_icp0_dt(1, 700), 29.1 * (700 - 298.15), 1e-9);
  EXPECT_NEAR(cp0::calc_icp0_t_dt(1, 700), 29.1 * std::log(700 / 298.15), 1e-12);
  // Planck-Einstein terms (fluid code 75) with synthetic characteristic temperatures.
  f.fluidcode[1] = 75;
  f.cp0a[1] = 400;
  f.cp0b[1] = 900;
  f.cp0c[1] = 1600;
  f.cp0d[1] = 2500;
  expect_rel(cp0::calc_cp0(1, 1e7), 13 * R, 1e-6, "high-T limit");
  expect_rel(cp0::calc_cp0(1, 2.0), 4 * R, 1e-12, "low-T limit");
  EXPECT_EQ(cp0::calc_cp0(1, 0.5), 4 * R);  // theta/T beyond the exponential's range
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cp0::calc_icp0_dt(i, f.t0), 0.0);
    EXPECT_EQ(cp0::calc_icp0_t_dt(i, f.t0), 0.0);
    for (double T : {250.0, 600.0, 1500.0}) {
      const double h = 1e-3;
      expect_rel(cp0::calc_dcp0_dt(i, T), (cp0::calc_cp0(i, T + h) - cp0::calc_cp0(i, T - h)) / (2 * h), 1e-6,
                 "dcp0/dT");
      expect_rel(cp0::calc_cp0(i, T), (cp0::calc_icp0_dt(i, T + h) - cp0::calc_icp0_dt(i, T - h)) / (2 * h), 1e-8,
                 "d(int cp0)/dT");
      expect_rel(cp0::calc_cp0(i, T) / T,
                 (cp0::calc_icp0_t_dt(i, T + h) - cp0::calc_icp0_t_dt(i, T - h)) / (2 * h), 1e-8,
                 "d(int cp0/T)/dT");
    }
  }
  // Mixture forms follow z; a one-component mixture gives the component.
  EXPECT_DOUBLE_EQ(cp0::calc_cp0mix(500), 0.5 * cp0::calc_cp0(0, 500) + 0.5 * cp0::calc_cp0(1, 500));
  f.z[0] = 1;
  f.z[1] = 0;
  EXPECT_EQ(cp0::calc_icp0mix_t_dt(500), cp0::calc_icp0_t_dt(0, 500));
  EXPECT_EQ(cp0::calc_dcp0mix_dt(500), cp0::calc_dcp0_dt(0, 500));
  EXPECT_EQ(cp0::calc_icp0mix_dt(500), cp0::calc_icp0_dt(0, 500));
}
