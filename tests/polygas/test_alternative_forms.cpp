// State functions in other variables and the conservative-variable derivatives.
#include <gtest/gtest.h>

#include <cmath>

#include "polygas_fixtures.hpp"

using namespace polygas_test;
namespace th = thermodynamics;
namespace ish = ideal_specific_heat;

namespace {

// The floor of 1e-3 in the denominator keeps values near zero from blowing up the ratio: 2e-4
// against 1e-4 gives 1e-4 / 1e-3 = 0.1, not 0.5. A NaN in either argument gives NaN, and EXPECT_LT
// then fails.
double rel(double a, double b) { return std::fabs(a - b) / std::max({std::fabs(a), std::fabs(b), 1e-3}); }

struct State {
  double T, v;
};
// Reduced temperature and volume, {T, v}, in the units the thermodynamics functions take.
const std::vector<State> states = {{3.5, 1.5}, {2.5, 5.0}, {5.0, 0.7}};

GasSpec model(int type) {
  GasSpec g;
  g.gas_type = type;
  return g;
}

}  // namespace

TEST(AlternativeForms, RecordsAndSoundSpeed) {
  // The functions below take no gas argument and answer for the gas loaded last, so a failed load
  // has to end the test here.
  ASSERT_EQ(load(model(5)), "No errors");
  for (const auto& st : states) {
    const auto r = th::eos__t_v(st.T, st.v);
    const auto x = th::eos_ext__t_v(st.T, st.v);
    // Exact comparison on purpose: the record has to carry the same bits as the single functions,
    // so a rearranged formula in one of them can fail here.
    EXPECT_EQ(x.T, r.T);
    EXPECT_EQ(x.v, r.v);
    EXPECT_EQ(x.e, th::e__t_v(st.T, st.v));
    EXPECT_EQ(x.P, th::p__t_v(st.T, st.v));
    EXPECT_EQ(x.c, th::c__t_v(st.T, st.v));
    const auto d = th::dp__dre_dr__t_v(st.T, st.v);
    EXPECT_EQ(x.dp_dre, d[0]);
    EXPECT_EQ(x.dp_dr, d[1]);
    // c^2 = dP/drho at constant s; the entropy-form derivatives give it independently.
    const double s = th::s__t_v(st.T, st.v);
    // Entry [1] is dP/dv at constant s. With rho = 1/v, drho = -dv / v^2, which gives the factor
    // -v^2 in the next line.
    const double dpdv_s = th::dp__ds_dv(s, st.v, st.T)[1];
    EXPECT_LT(rel(th::c2__t_v(st.T, st.v), -st.v * st.v * dpdv_s), 1e-9);
    EXPECT_LT(rel(th::mu__t_v(st.T, st.v), th::h__t_v(st.T, st.v) - st.T * s), 1e-14);
  }
}

// With the (rho e, rho) forms solved at the state's energy, the derivatives equal their
// (T, v) forms; the second derivatives are differences of the first.
TEST(AlternativeForms, ConservativeVariableDerivatives) {
  for (int type : {1, 2, 5, 3}) {
    ASSERT_EQ(load(model(type)), "No errors");
    for (const auto& st : states) {
      SCOPED_TRACE(::testing::Message() << "model " << type << " T " << st.T << " v " << st.v);
      const double rho = 1.0 / st.v, re = th::e__t_v(st.T, st.v) * rho;
      // Cleared first, so that the check after the two calls does not report an older failure.
      ish::state.errmsg = "No errors";
      const auto a = th::dp__dre_dr(re, rho);
      const auto b = th::dp__dre_dr__t_v(st.T, st.v);
      ASSERT_EQ(ish::state.errmsg, "No errors");
      EXPECT_LT(rel(a[0], b[0]), 1e-8);
      EXPECT_LT(rel(a[1], b[1]), 1e-8);
      // P(rho e, rho) itself differentiated.
      auto P = [&](double E, double Y) { return th::p__e_v(E / Y, 1.0 / Y, st.T); };
      // Steps of the central differences. The energy can be small or negative, so its step has a
      // floor: re = 0.2 gives 1e-6, re = -4 gives 4e-6. The density is positive and needs none. An
      // error in P is divided by 2h, so 1e-13 in a solved P already costs 5e-8 in the slope, half
      // the tolerance.
      const double hE = 1e-6 * std::max(std::fabs(re), 1.0), hY = 1e-6 * rho;
      EXPECT_LT(rel(b[0], (P(re + hE, rho) - P(re - hE, rho)) / (2 * hE)), 1e-7);
      EXPECT_LT(rel(b[1], (P(re, rho + hY) - P(re, rho - hY)) / (2 * hY)), 1e-7);
      const auto H = th::d2p__dre2_dr2__t_v(st.T, st.v);
      // The first index picks the first derivative, the second the variable it is differentiated
      // by; the mixed entries are the same derivative and must agree to the last bit.
      EXPECT_EQ(H.a12, H.a21);
      auto D = [&](double E, double Y) { return th::dp__dre_dr(E, Y, st.T); };
      // Tolerances follow the largest entry, since a relative test of a much smaller one would
      // measure mostly difference noise.
      const double scale = std::max({std::fabs(H.a11), std::fabs(H.a12), std::fabs(H.a22)});
      EXPECT_NEAR(H.a11, (D(re + hE, rho)[0] - D(re - hE, rho)[0]) / (2 * hE), 1e-6 * scale);
      EXPECT_NEAR(H.a12, (D(re, rho + hY)[0] - D(re, rho - hY)[0]) / (2 * hY), 1e-6 * scale);
      EXPECT_NEAR(H.a21, (D(re + hE, rho)[1] - D(re - hE, rho)[1]) / (2 * hE), 1e-6 * scale);
      EXPECT_NEAR(H.a22, (D(re, rho + hY)[1] - D(re, rho - hY)[1]) / (2 * hY), 1e-6 * scale);
      const auto Hs = th::d2p__dre2_dr2(re, rho);
      EXPECT_LT(rel(Hs.a22, H.a22), 1e-7);
      // Derivatives in T and v of the pair.
      const auto G = th::d2p__dre_dr__dt_dv(st.T, st.v);
      const double hT = 1e-6 * st.T, hv = 1e-6 * st.v;
      const auto bTp = th::dp__dre_dr__t_v(st.T + hT, st.v), bTm = th::dp__dre_dr__t_v(st.T - hT, st.v);
      const auto bvp = th::dp__dre_dr__t_v(st.T, st.v + hv), bvm = th::dp__dre_dr__t_v(st.T, st.v - hv);
      // Rows of G are the two pressure derivatives, columns are T and v, so unlike H it has no
      // symmetry to check.
      EXPECT_LT(rel(G.a11, (bTp[0] - bTm[0]) / (2 * hT)), 1e-6);
      EXPECT_LT(rel(G.a21, (bTp[1] - bTm[1]) / (2 * hT)), 1e-6);
      EXPECT_LT(rel(G.a12, (bvp[0] - bvm[0]) / (2 * hv)), 1e-6);
      EXPECT_LT(rel(G.a22, (bvp[1] - bvm[1]) / (2 * hv)), 1e-6);
      // dP/de at constant rho and dP/drho at constant e.
      const auto c = th::dp__de_dr__t_v(st.T, st.v);
      // Holding e instead of rho e changes both derivatives: c[0] = rho b[0] and c[1] = b[1] + e
      // b[0]. At v = 5, rho = 0.2 and c[0] is a fifth of b[0].
      const double e = re / rho, he = 1e-6 * std::max(std::fabs(e), 1.0);
      auto Pe = [&](double ee, double Y) { return th::p__e_v(ee, 1.0 / Y, st.T); };
      EXPECT_LT(rel(c[0], (Pe(e + he, rho) - Pe(e - he, rho)) / (2 * he)), 1e-7);
      EXPECT_LT(rel(c[1], (Pe(e, rho + hY) - Pe(e, rho - hY)) / (2 * hY)), 1e-7);
      EXPECT_LT(rel(th::dp__de_dr(e, rho)[1], c[1]), 1e-8);
    }
  }
}

// Derivatives at (P, v), (s, v) and (s, T) against differences of the matching functions.
TEST(AlternativeForms, DerivativesInOtherVariables) {
  ASSERT_EQ(load(model(5)), "No errors");
  for (const auto& st : states) {
    SCOPED_TRACE(::testing::Message() << "T " << st.T << " v " << st.v);
    const double T = st.T, v = st.v, P = th::p__t_v(T, v), s = th::s__t_v(T, v);
    // Entropy may be zero or negative, so its step is absolute; the others scale with their
    // positive variable.
    const double hP = 1e-6 * P, hv = 1e-6 * v, hs = 1e-6, hT = 1e-6 * T;
    const auto de = th::de__dp_dv(P, v);
    EXPECT_LT(rel(de[0], (th::e__p_v(P + hP, v) - th::e__p_v(P - hP, v)) / (2 * hP)), 1e-6);
    EXPECT_LT(rel(de[1], (th::e__p_v(P, v + hv) - th::e__p_v(P, v - hv)) / (2 * hv)), 1e-6);
    const auto ds = th::ds__dp_dv(P, v);
    EXPECT_LT(rel(ds[0], (th::s__p_v(P + hP, v) - th::s__p_v(P - hP, v)) / (2 * hP)), 1e-6);
    EXPECT_LT(rel(ds[1], (th::s__p_v(P, v + hv) - th::s__p_v(P, v - hv)) / (2 * hv)), 1e-6);
    // This one takes T and v but differentiates T(P, v), so the differences step P and v.
    const auto dt = th::dt__dp_dv__t_v(T, v);
    EXPECT_LT(rel(dt[0], (th::t__p_v(P + hP, v) - th::t__p_v(P - hP, v)) / (2 * hP)), 1e-6);
    EXPECT_LT(rel(dt[1], (th::t__p_v(P, v + hv) - th::t__p_v(P, v - hv)) / (2 * hv)), 1e-6);
    const auto dh = th::dh__dt_dv(T, v);
    EXPECT_LT(rel(dh[0], (th::h__t_v(T + hT, v) - th::h__t_v(T - hT, v)) / (2 * hT)), 1e-7);
    EXPECT_LT(rel(dh[1], (th::h__t_v(T, v + hv) - th::h__t_v(T, v - hv)) / (2 * hv)), 1e-7);
    const auto psv = th::dp__ds_dv(s, v);
    // P(s, v) is composed from a solve for T and the pressure there. The T passed in stays fixed
    // while s and v move, so it serves as the solver's start, not as the state.
    auto p_sv = [&](double ss, double vv) { return th::p__t_v(th::t__s_v(ss, vv, T), vv); };
    EXPECT_LT(rel(psv[0], (p_sv(s + hs, v) - p_sv(s - hs, v)) / (2 * hs)), 1e-6);
    EXPECT_LT(rel(psv[1], (p_sv(s, v + hv) - p_sv(s, v - hv)) / (2 * hv)), 1e-6);
    const auto pst = th::dp__ds_dt(s, T);
    // Likewise v is a start for the volume: s and T already fix the state.
    EXPECT_LT(rel(pst[0], (th::p__s_t(s + hs, T, v) - th::p__s_t(s - hs, T, v)) / (2 * hs)), 1e-6);
    EXPECT_LT(rel(pst[1], (th::p__s_t(s, T + hT, v) - th::p__s_t(s, T - hT, v)) / (2 * hT)), 1e-6);
    const auto vst = th::dv__ds_dt(s, T);
    EXPECT_LT(rel(vst[0], (th::v__s_t(s + hs, T, v) - th::v__s_t(s - hs, T, v)) / (2 * hs)), 1e-6);
    EXPECT_LT(rel(vst[1], (th::v__s_t(s, T + hT, v) - th::v__s_t(s, T - hT, v)) / (2 * hT)), 1e-6);
    // The (P, v) forms of the state functions.
    EXPECT_LT(rel(th::mu__p_v(P, v), th::mu__t_v(T, v)), 1e-9);
    EXPECT_LT(rel(th::c__p_v(P, v), th::c__t_v(T, v)), 1e-9);
    EXPECT_LT(rel(th::g__p_v(P, v), th::g__t_v(T, v)), 1e-8);
    EXPECT_LT(rel(th::p__h_v(th::h__t_v(T, v), v), P), 1e-9);
    EXPECT_LT(rel(th::p__c_v(th::c__t_v(T, v), v, T), P), 1e-8);
    EXPECT_EQ(ish::state.errmsg, "No errors");
  }
}

TEST(AlternativeForms, IdealGasValues) {
  GasSpec g = model(1);
  // Constant heat capacity; it has to match cv in the loop, from which the expected values are
  // built.
  g.heat = {"T", "1", "2.5"};
  ASSERT_EQ(load(g), "No errors");
  for (const auto& st : states) {
    const double T = st.T, v = st.v, cv = 2.5;
    const auto ds = th::ds__dp_dv__t_v(T, v);
    // With P = T / v, s = cv ln P + (cv + 1) ln v plus a constant. At T = 3.5, v = 1.5 this gives
    // ds/dP = 2.5 * 1.5 / 3.5 = 1.071 and ds/dv = 3.5 / 1.5 = 2.333.
    EXPECT_NEAR(ds[0], cv * v / T, 1e-14 * cv * v / T);
    EXPECT_NEAR(ds[1], 1 / v + cv / v, 1e-14 * (1 + cv) / v);
    // Constant heat capacities: c^2 = gamma T (reduced), Gamma = (gamma + 1) / 2.
    const double gamma = (cv + 1) / cv;
    // Here gamma = 3.5 / 2.5 = 1.4, so c^2 = 4.9 at T = 3.5 and Gamma = 1.2 at every state.
    EXPECT_NEAR(th::c2__t_v(T, v), gamma * T, 1e-14 * gamma * T);
    EXPECT_NEAR(th::g__t_v(T, v), (gamma + 1) / 2, 1e-14);
  }
}

TEST(AlternativeForms, FailedInnerSolveLeavesTheRecord) {
  // Type 0 selects no model, which makes the solve for T fail. The setting outlives this test, so
  // a test that runs later must load its own gas.
  th::state.gas_type = 0;
  ish::state.errmsg = "No errors";
  // Nonzero marks, so that an overwritten or zeroed field shows.
  th::eos_record r{1, 2, 3, 4};
  th::eos__e_v(1.0, 1.0, r);
  EXPECT_EQ(ish::state.errmsg, "ERROR: in T__e_v");
  EXPECT_EQ(r.T, 1);
  EXPECT_EQ(r.P, 4);
  // From T and v no solve is needed; without a model the record comes back with zero pressure and
  // energy.
  EXPECT_EQ(th::eos__t_v(2, 3).P, 0.0);
  EXPECT_EQ(th::eos__t_v(2, 3).e, 0.0);
}
