// State solvers of the PCP-SAFT library on the shipped records: every input
// pair fed back from states of pure propane (compressed liquid, superheated
// vapour, supercritical, two-phase, saturated) and of propane/n-butane, the
// single-phase inversions, the limit and refusal texts, and the spinodal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/eos/calc_hsu_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/envelope/phaseenv.hpp"
#include "chainpolar/states/range_module.hpp"
#include "chainpolar/real_fluids.hpp"
#include "chainpolar/states/spinodal.hpp"
#include "chainpolar/states/tmdstate.hpp"
#include "chainpolar/states/tmdstate_1ph.hpp"

namespace {

using namespace chainpolar_test;
using fluid_module::store;

constexpr double kC = 6.022045e-7;

// Set-up as the library does it: records, critical point, range.
void setup_fluid(Real r) {
  load_real(r);
  std::string msg;
  critical_point_module::critpoint(msg);
  ASSERT_EQ(msg, "No errors");
  range_module::calc_ptrange(msg);
  // A mixture's envelope is traced as the set-up does it (cricondenbar and
  // cricondentherm stay), then tc and pc go back to the pseudo-critical point
  // and the envelope counts as not traced: the first bubble or dew point traces
  // it again.
  phaseenv::env.hasphaseenv = false;
  if (store.n > 1) {
    const double tc = store.tc, pc = store.pc;
    int ierr = 0;
    phaseenv::calc_phaseenv(store.n, store.z.data(), ierr);
    ASSERT_EQ(ierr, 0);
    store.tc = tc;
    store.pc = pc;
    phaseenv::env.hasphaseenv = false;
  }
}

// The saturation pressure at T and the volumes of the saturated liquid and vapour.
void saturated_volumes(double T, double& psat, double& vl, double& vv) {
  std::string msg;
  calc_psat_tsat::calc_psat(T, psat, msg);
  ASSERT_EQ(msg, "No errors");
  calc_vrho_module::calc_v(T, psat, 1, vl, msg);
  calc_vrho_module::calc_v(T, psat, 2, vv, msg);
}

struct State {
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, q = 0;
  std::vector<double> x, y;
};

using Solver = void (*)(double&, double&, double&, double&, double&, double&, double&, double*, double*,
                        std::string&);
using Solver1 = void (*)(double&, double&, double&, double&, double&, double&, std::string&);

enum Slot { T_, P_, V_, U_, H_, S_, Q_ };

double& slot(State& st, int k) {
  double* p[7] = {&st.T, &st.P, &st.v, &st.u, &st.h, &st.s, &st.q};
  return *p[k];
}

State state_tp(double T, double P) {
  State st;
  st.T = T;
  st.P = P;
  st.x.assign(store.n, 0.0);
  st.y.assign(store.n, 0.0);
  std::string msg;
  tmdstate::tp(st.T, st.P, st.v, st.u, st.h, st.s, st.q, st.x.data(), st.y.data(), msg);
  EXPECT_EQ(msg, "No errors");
  return st;
}

State state_tq(double T, double q) {
  State st;
  st.T = T;
  st.q = q;
  st.x.assign(store.n, 0.0);
  st.y.assign(store.n, 0.0);
  std::string msg;
  tmdstate::tq(st.T, st.P, st.v, st.u, st.h, st.s, st.q, st.x.data(), st.y.data(), msg);
  EXPECT_EQ(msg, "No errors");
  return st;
}

struct Pair {
  const char* name;
  Solver f;
  int in1, in2;
};

// Feeds the two inputs of `p` from `ref` and compares T, P, v, u, h, s and q.
void round_trip(const State& ref, const Pair& p, double tol) {
  SCOPED_TRACE(p.name);
  State st;
  for (int k = 0; k < 7; ++k) slot(st, k) = -1;
  slot(st, p.in1) = slot(const_cast<State&>(ref), p.in1);
  slot(st, p.in2) = slot(const_cast<State&>(ref), p.in2);
  st.x.assign(store.n, 0.0);
  st.y.assign(store.n, 0.0);
  std::string msg;
  p.f(st.T, st.P, st.v, st.u, st.h, st.s, st.q, st.x.data(), st.y.data(), msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_NEAR(st.T / ref.T, 1.0, tol);
  EXPECT_NEAR(st.P / ref.P, 1.0, tol);
  EXPECT_NEAR(st.v / ref.v, 1.0, 10 * tol);
  EXPECT_NEAR(st.h, ref.h, 10 * tol * (std::fabs(ref.h) + 1e4));
  EXPECT_NEAR(st.u, ref.u, 10 * tol * (std::fabs(ref.u) + 1e4));
  EXPECT_NEAR(st.s, ref.s, 10 * tol * (std::fabs(ref.s) + 100));
  // Above the critical pressure the searches run on the liquid-like root and
  // report q = 0 whatever the temperature.
  const bool dense = store.n == 1 ? ref.P > store.pc : ref.P > store.pcribar;
  if (!dense) {
    EXPECT_NEAR(st.q, ref.q, std::max(1e-6, 10 * tol));
  }
}

const Pair kPurePairs[] = {
    {"Tv", tmdstate::tv, T_, V_},       {"Tv_old", tmdstate::tv_old, T_, V_}, {"vP", tmdstate::vp, V_, P_},
    {"Ts", tmdstate::ts, T_, S_},       {"vu", tmdstate::vu, V_, U_},         {"vh", tmdstate::vh, V_, H_},
    {"vs", tmdstate::vs, V_, S_},       {"vu_new", tmdstate::vu_new, V_, U_}, {"Pu", tmdstate::pu, P_, U_},
    {"Ph", tmdstate::ph, P_, H_},       {"Ps", tmdstate::ps, P_, S_},         {"hs", tmdstate::hs, H_, S_},
    {"hs_simple", tmdstate::hs_simple, H_, S_},
};

// Two-phase and saturated states add the quality pairs.
const Pair kQualityPairs[] = {
    {"Pq", tmdstate::pq, P_, Q_},
    {"Tq", tmdstate::tq, T_, Q_},
    {"vq", tmdstate::vq, V_, Q_},
};

TEST(StateSolvers, PurePropaneEveryPairComesBack) {
  setup_fluid(Real::Propane);
  struct Case {
    const char* name;
    double T, P, q;  // q < 0: a state at (T, P); else a state at (T, q)
  } cases[] = {
      {"compressed liquid", 300, 20e5, -1},   {"superheated vapour", 300, 5e5, -1},
      {"supercritical", 420, 60e5, -1},       {"dense supercritical", 380, 200e5, -1},
      {"cold liquid", 200, 1e5, -1},          {"hot gas", 700, 1e5, -1},
      {"two-phase", 300, 0, 0.3},             {"two-phase, cold", 230, 0, 0.8},
      {"saturated liquid", 320, 0, 0},        {"saturated vapour", 320, 0, 1},
      // Within a few kelvin of tlowest the isenthalp meets tlowest far below
      // phighest: (h, s) refused these ("Input Ph: h < h(Tmin,P)").
      {"liquid near tlowest", 150, 10e5, -1}, {"liquid near tlowest, 1 bar", 152, 1e5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const State ref = c.q < 0 ? state_tp(c.T, c.P) : state_tq(c.T, c.q);
    for (const Pair& p : kPurePairs) round_trip(ref, p, 1e-7);
    if (c.q < 0) round_trip(ref, {"TP", tmdstate::tp, T_, P_}, 1e-7);
    if (c.q >= 0)
      for (const Pair& p : kQualityPairs) round_trip(ref, p, 1e-7);
  }
}


// Water near thighest (1000 K): a gas's h at thighest falls with P, so its
// isenthalp meets thighest far below phighest and the (h, s) searches met
// isobars with no (P, h) state ("Input Ph: h > h(Tmax,P)", "root not bracketed").
TEST(StateSolvers, HotGasNearTheHighestTemperatureComesBackFromHs) {
  setup_fluid(Real::Water);
  const struct {
    double T, P;
  } cases[] = {{977.569, 612848}, {990, 1e5}, {995, 50e5}, {999, 200e5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.T << " K, " << c.P << " Pa");
    const State ref = state_tp(c.T, c.P);
    round_trip(ref, {"hs", tmdstate::hs, H_, S_}, 1e-7);
    round_trip(ref, {"hs_simple", tmdstate::hs_simple, H_, S_}, 1e-7);
  }
}

// ---------------------------------------------------------------- single phase

struct Pair1 {
  const char* name;
  Solver1 f;
  int in1, in2;
};

// Feeds the two inputs of `p` from `ref` on its root: T, v, h, u, s come back,
// P to p_tol.
void round_trip_1ph(const State& ref, const Pair1& p, double p_tol) {
  SCOPED_TRACE(p.name);
  State st;
  for (int k = 0; k < 6; ++k) slot(st, k) = -1;
  slot(st, p.in1) = slot(const_cast<State&>(ref), p.in1);
  slot(st, p.in2) = slot(const_cast<State&>(ref), p.in2);
  std::string msg;
  p.f(st.T, st.P, st.v, st.u, st.h, st.s, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_NEAR(st.T / ref.T, 1.0, 1e-9);
  EXPECT_NEAR(st.P / ref.P, 1.0, p_tol);
  EXPECT_NEAR(st.v / ref.v, 1.0, 1e-7);
  EXPECT_NEAR(st.h, ref.h, 1e-5);
  EXPECT_NEAR(st.u, ref.u, 1e-5);
  EXPECT_NEAR(st.s, ref.s, 1e-7);
}

TEST(StateSolvers, SinglePhaseInversionsComeBackOnTheirRoot) {
  setup_fluid(Real::Propane);
  const Pair1 common[] = {
      {"vP", tmdstate_1ph::pv_1ph, V_, P_}, {"vu", tmdstate_1ph::vu_1ph, V_, U_},
      {"vh", tmdstate_1ph::vh_1ph, V_, H_}, {"vs", tmdstate_1ph::vs_1ph, V_, S_},
  };
  const Pair1 liquid[] = {
      {"Pu L", tmdstate_1ph::pu_lph, P_, U_}, {"Ph L", tmdstate_1ph::ph_lph, P_, H_},
      {"Ps L", tmdstate_1ph::ps_lph, P_, S_}, {"hs L", tmdstate_1ph::hs_lph, H_, S_},
  };
  const Pair1 vapour[] = {
      {"Pu V", tmdstate_1ph::pu_vph, P_, U_}, {"Ph V", tmdstate_1ph::ph_vph, P_, H_},
      {"Ps V", tmdstate_1ph::ps_vph, P_, S_}, {"hs V", tmdstate_1ph::hs_vph, H_, S_},
      {"Ts", tmdstate_1ph::ts_1ph, T_, S_},
  };
  struct Case {
    const char* name;
    bool liq;
    double T, P;
  } cases[] = {
      {"liquid", true, 300, 20e5},        {"cold liquid", true, 250, 50e5},
      {"vapour", false, 350, 5e5},        {"gas", false, 600, 30e5},
      {"subcooled vapour", false, 280, 8e5},  // below the saturation temperature: metastable root
      {"superheated liquid", true, 300, 8e5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State ref;
    ref.T = c.T;
    ref.P = c.P;
    std::string msg;
    (c.liq ? tmdstate_1ph::tp_lph : tmdstate_1ph::tp_vph)(ref.T, ref.P, ref.v, ref.u, ref.h, ref.s, msg);
    ASSERT_EQ(msg, "No errors");
    std::vector<Pair1> pairs(std::begin(common), std::end(common));
    if (c.liq)
      pairs.insert(pairs.end(), std::begin(liquid), std::end(liquid));
    else
      pairs.insert(pairs.end(), std::begin(vapour), std::end(vapour));
    for (const Pair1& p : pairs) round_trip_1ph(ref, p, 1e-7);
  }
}

// Cold liquid propane: along its isenthalp the temperature falls as the pressure
// rises, below 150 K (the lower end of the ph searches' brackets) short of
// 1000 bar, so the (h, s) search failed at its upper end ("Brent_Root: root not
// bracketed...") up to about 200 K at 1 bar. Between the fluid's lowest
// temperature (147.9 K) and 150 K the ph search itself found nothing. Each
// state comes back on its liquid root, with (P, h) and (P, u) too.
TEST(StateSolvers, ColdLiquidOnItsRoot) {
  setup_fluid(Real::Propane);
  struct Case {
    double T, P;
  } cases[] = {{148.4, 1e5}, {150, 1e5}, {160, 1e5}, {200, 1e5}, {180, 1e7}, {160, 4e7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.T << " K, " << c.P << " Pa");
    State ref;
    ref.T = c.T;
    ref.P = c.P;
    std::string msg;
    tmdstate_1ph::tp_lph(ref.T, ref.P, ref.v, ref.u, ref.h, ref.s, msg);
    ASSERT_EQ(msg, "No errors");
    const Pair1 pairs[] = {
        {"hs L", tmdstate_1ph::hs_lph, H_, S_},
        {"Ph L", tmdstate_1ph::ph_lph, P_, H_},
        {"Pu L", tmdstate_1ph::pu_lph, P_, U_},
    };
    // At 1 bar the liquid's entropy hardly depends on P: P to 1e-6.
    for (const Pair1& p : pairs) round_trip_1ph(ref, p, 1e-6);
  }
}

TEST(StateSolvers, SinglePhaseFailures) {
  setup_fluid(Real::Propane);
  std::string msg;
  // A density search that does not converge keeps its message.
  double T = 300, P = -1e9, v = 0, u = 0, h = 0, s = 0;
  tmdstate_1ph::tp_lph(T, P, v, u, h, s, msg);
  EXPECT_EQ(msg, calc_vrho_module::kNoConvergence);
  // Above 1000 K: not bracketed after the retries, T from the finder, the rest kept.
  double Tr = 1200, Pr = 1e5, vr = 0, ur = 0, hr = 0, sr = 0;
  tmdstate_1ph::tp_vph(Tr, Pr, vr, ur, hr, sr, msg);
  double T2 = -1, P2 = 1e5, v2 = -2, u2 = -3, h2 = hr, s2 = -4;
  tmdstate_1ph::ph_vph(T2, P2, v2, u2, h2, s2, msg);
  EXPECT_EQ(msg, "Brent_Root: root not bracketed...");
  EXPECT_EQ(T2, 0);
  EXPECT_EQ(v2, -2);
  EXPECT_EQ(u2, -3);
  EXPECT_EQ(s2, -4);
  // A retry whose narrowed bracket still holds the state: just above 150 K on the liquid root.
  double T3 = 160, P3 = 1e5, v3 = 0, u3 = 0, h3 = 0, s3 = 0;
  tmdstate_1ph::tp_lph(T3, P3, v3, u3, h3, s3, msg);
  double T4 = -1, P4 = 1e5, v4 = 0, u4 = u3, h4 = 0, s4 = 0;
  tmdstate_1ph::pu_lph(T4, P4, v4, u4, h4, s4, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(T4, 160, 1e-7);
  // (h, s) of a state above 1e8 Pa: the outer search is not bracketed (the
  // isenthalp has a state at 1e8 Pa, whose entropy lies above s).
  double T5 = 300, P5 = 2e8, v5 = 0, u5 = 0, h5 = 0, s5 = 0;
  tmdstate_1ph::tp_lph(T5, P5, v5, u5, h5, s5, msg);
  double T6 = -1, P6 = -1, v6 = 0, u6 = 0;
  tmdstate_1ph::hs_lph(T6, P6, v6, u6, h5, s5, msg);
  EXPECT_EQ(msg, "Brent_Root: root not bracketed...");
  // Supercritical: one root.
  double T7 = 450, P7 = 80e5, vl = 0, vv = 0;
  tmdstate_1ph::tp_lph(T7, P7, vl, u, h, s, msg);
  tmdstate_1ph::tp_vph(T7, P7, vv, u, h, s, msg);
  EXPECT_NEAR(vl / vv, 1.0, 1e-10);
}

// ---------------------------------------------------------------- T and P
TEST(StateSolvers, PureFluidPhaseAtTandP) {
  setup_fluid(Real::Propane);
  double psat = 0;
  std::string msg;
  calc_psat_tsat::calc_psat(300, psat, msg);
  double rho_l = 0, rho_v = 0;
  calc_vrho_module::calc_rho(1, store.z.data(), 300, psat, 1, rho_l);
  calc_vrho_module::calc_rho(1, store.z.data(), 300, psat, 2, rho_v);
  struct Case {
    const char* name;
    double T, P, q, v;
  } cases[] = {
      {"at the saturation pressure: vapour", 300, psat, 1, kC / rho_v},
      {"just above it: liquid", 300, psat * (1 + 1e-9), 0, kC / rho_l},
      {"above tc and pc: vapour", store.tc + 1, 2 * store.pc, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double T = c.T, P = c.P, v[3] = {}, u[3] = {}, h[3] = {}, s[3] = {}, q = -1, x[2] = {7, 7}, y[2] = {7, 7};
    tmdstate::tp_ph(T, P, 3, v, u, h, s, q, x, y, msg);
    EXPECT_EQ(msg, "No errors");
    EXPECT_EQ(q, c.q);
    if (c.v > 0) {
      EXPECT_NEAR(v[0] / c.v, 1.0, 1e-9);
    }
    EXPECT_EQ(v[1], 0);  // one phase: element 0 only
    EXPECT_EQ(x[0], 7);  // compositions not written for a pure fluid
  }
}

// The phase of a pure fluid at (T, P) and at (T, v) is settled from the density
// roots where that is certain, else by the saturation pressure. Either way the
// answer is the one of the comparison with Psat (P > Psat: liquid root; at
// (T, v): compressed liquid below v_l(Psat), vapour above v_v(Psat), two phases
// between), bit for bit, also within 1e-5 of Psat and above 0.95 tc.
TEST(StateSolvers, PureFluidPhaseAsTheSaturationPressureDecidesIt) {
  for (Real r : {Real::Propane, Real::Water, Real::Acetone}) {
    SCOPED_TRACE(real_name(r));
    setup_fluid(r);
    for (double t : {0.0, 0.5, 0.8, 0.94, 0.96, 0.99}) {
      const double T = t == 0 ? store.tlowest + 1 : t * store.tc;
      double psat = 0, vl = 0, vv = 0;
      ASSERT_NO_FATAL_FAILURE(saturated_volumes(T, psat, vl, vv));
      std::string msg;
      for (double f : {1e-3, 0.5, 0.999, 0.99999, 1.00001, 1.001, 2.0, 50.0}) {
        SCOPED_TRACE(testing::Message() << "T " << T << " P/Psat " << f);
        const double P0 = f * psat;
        if (P0 > store.phighest) continue;
        const int root = P0 > psat ? 1 : 2;
        double v_ref = 0;
        calc_vrho_module::calc_v(T, P0, root, v_ref, msg);
        double Tt = T, Pt = P0, v[3] = {}, u[3] = {}, h[3] = {}, s[3] = {}, q = -1, x[1] = {}, y[1] = {};
        tmdstate::tp_ph(Tt, Pt, 0, v, u, h, s, q, x, y, msg);
        ASSERT_EQ(msg, "No errors");
        EXPECT_EQ(q, root == 1 ? 0 : 1);
        EXPECT_EQ(v[0], v_ref);
        // At (T, v) of that root: the side of the saturated volumes decides.
        double Tv = T, Pv = 0, vin = v_ref, uv = 0, hv = 0, sv = 0, qv = -1;
        tmdstate::tv(Tv, Pv, vin, uv, hv, sv, qv, x, y, msg);
        ASSERT_EQ(msg, "No errors");
        if (vl > v_ref) {
          EXPECT_EQ(qv, 0);
        } else if (v_ref > vv) {
          EXPECT_EQ(qv, 1);
        } else {
          EXPECT_EQ(Pv, psat);
          EXPECT_EQ(qv, (v_ref - vl) / (vv - vl));
        }
        if (qv == 0 || qv == 1) {
          double Peos = 0;
          EXPECT_EQ(Pv, calc_p_module::calc_p(T, v_ref, Peos));
        }
      }
    }
  }
}

// At (T, v) a volume between the saturated ones is two phases at Psat, also
// where it is a root at its own pressure on the metastable liquid or vapour
// branch (just past a saturated volume) or on the unstable one: a root there is
// never taken for the state, whichever root the phase test is given.
TEST(StateSolvers, PureFluidVolumeBetweenTheSaturatedOnesIsTwoPhase) {
  for (Real r : {Real::Propane, Real::Water, Real::Acetone}) {
    SCOPED_TRACE(real_name(r));
    setup_fluid(r);
    for (double t : {0.5, 0.8, 0.94}) {
      const double T = t * store.tc;
      double psat = 0, vl = 0, vv = 0;
      ASSERT_NO_FATAL_FAILURE(saturated_volumes(T, psat, vl, vv));
      std::string msg;
      // v = vl (vv/vl)^f: f near 0 metastable liquid, near 1 metastable vapour.
      for (double f : {1e-4, 1e-2, 0.1, 0.5, 0.9, 0.99, 0.9999}) {
        SCOPED_TRACE(testing::Message() << "T " << T << " f " << f);
        double Tv = T, Pv = 0, v = vl * std::pow(vv / vl, f), u = 0, h = 0, s = 0, q = -1, x[1] = {}, y[1] = {};
        tmdstate::tv(Tv, Pv, v, u, h, s, q, x, y, msg);
        ASSERT_EQ(msg, "No errors");
        EXPECT_EQ(Pv, psat);
        EXPECT_EQ(q, (v - vl) / (vv - vl));
      }
    }
  }
}

// (T, P) outside [tlowest, thighest] is refused with the range texts, for a
// pure fluid and a mixture, by both TP solvers, and nothing is written. (Below
// its lowest temperature propane's liquid search ended on a root beyond close
// packing: 735 kg/m3 at 90 K and 1 bar.) The range's ends themselves answer.
TEST(StateSolvers, TemperatureOutsideTheRangeIsRefused) {
  using TpSolver = void(double&, double&, int, double*, double*, double*, double*, double&, double*, double*,
                        std::string&);
  struct Solver {
    const char* name;
    TpSolver* f;
  } solvers[] = {{"TP", tmdstate::tp_ph}, {"TP_new", tmdstate::tp_new}};
  for (Real r : {Real::Propane, Real::Binary}) {
    SCOPED_TRACE(real_name(r));
    setup_fluid(r);
    struct Case {
      double T;
      std::string_view text;
    } cases[] = {
        {90, range_module::kTempLow},
        {store.tlowest - 1e-9, range_module::kTempLow},
        {store.tlowest, "No errors"},
        {store.thighest, "No errors"},
        {store.thighest + 1e-9, range_module::kTempHigh},
        {1500, range_module::kTempHigh},
    };
    for (const Solver& sv : solvers) {
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << sv.name << " T " << c.T);
        double T = c.T, P = 1e5, v[3] = {-1, -1, -1}, u[3] = {}, h[3] = {}, s[3] = {}, q = -7;
        double x[2] = {-3, -3}, y[2] = {-3, -3};
        std::string msg;
        sv.f(T, P, 0, v, u, h, s, q, x, y, msg);
        EXPECT_EQ(msg, c.text);
        if (c.text != "No errors") {
          EXPECT_EQ(v[0], -1);
          EXPECT_EQ(q, -7);
          EXPECT_EQ(x[0], -3);
        } else {
          EXPECT_GT(v[0], 0);
        }
      }
    }
  }
}

TEST(StateSolvers, MixtureAtTandP) {
  setup_fluid(Real::Binary);
  const double z0[2] = {store.z[0], store.z[1]};
  std::string msg;
  // Two phases at 300 K, 5 bar: element 0 is the mole-weighted mean of the phases.
  double T = 300, P = 5e5, v[3], u[3], h[3], s[3], q = 0, x[2] = {}, y[2] = {};
  tmdstate::tp_ph(T, P, 3, v, u, h, s, q, x, y, msg);
  ASSERT_EQ(msg, "No errors");
  ASSERT_GT(q, 0);
  ASSERT_LT(q, 1);
  EXPECT_EQ(store.z[0], z0[0]);
  EXPECT_EQ(store.z[1], z0[1]);
  for (double* e : {v, u, h, s}) EXPECT_NEAR(e[0], (1 - q) * e[2] + q * e[1], 1e-12 * std::fabs(e[0]) + 1e-12);
  double vl = 0, vv = 0, m = 0;
  std::string dm;
  {
    fluid_module::Store saved = store;
    store.z[0] = x[0];
    store.z[1] = x[1];
    calc_vrho_module::calc_v(T, P, 1, vl, dm);
    store.z[0] = y[0];
    store.z[1] = y[1];
    calc_vrho_module::calc_v(T, P, 2, vv, dm);
    store.z[0] = z0[0];
    store.z[1] = z0[1];
  }
  EXPECT_NEAR(v[2] / vl, 1.0, 1e-12);
  EXPECT_NEAR(v[1] / vv, 1.0, 1e-12);
  // Selector 1 and 2: the phase in element 0.
  for (int sel : {1, 2}) {
    double vs[3] = {-1, -1, -1}, us[3], hs[3], ss[3];
    tmdstate::tp_ph(T, P, sel, vs, us, hs, ss, m, x, y, msg);
    EXPECT_NEAR(vs[0], sel == 1 ? v[2] : v[1], 1e-9 * v[1]);
    EXPECT_EQ(vs[1], -1);
  }
  // Stable feeds: the phase and the compositions x = z, y = 0 or x = 0, y = z.
  struct Case {
    const char* name;
    double T, P, q;
  } cases[] = {
      {"above tc, above pc", store.tc + 5, 2 * store.pc, 1},
      {"below tc, above pc", 300, 1.2 * store.pc, 0},
      {"liquid at 30 bar", 300, 30e5, 0},
      {"vapour at 1 bar", 300, 1e5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double Tc = c.T, Pc = c.P, qq = -1, xx[2] = {}, yy[2] = {}, vv1[3], uu[3], hh[3], ss[3];
    tmdstate::tp_ph(Tc, Pc, 0, vv1, uu, hh, ss, qq, xx, yy, msg);
    EXPECT_EQ(msg, "No errors");
    EXPECT_EQ(qq, c.q);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(xx[i], c.q == 0 ? z0[i] : 0.0);
      EXPECT_EQ(yy[i], c.q == 1 ? z0[i] : 0.0);
    }
  }
  // tp_l / tp_v: x = y = z over n entries, nothing beyond.
  double xl[3] = {0, 0, 9}, yl[3] = {0, 0, 9}, vv2 = 0, uu = 0, hh = 0, ss = 0, ql = -1;
  double T2 = 300, P2 = 5e5;
  tmdstate::tp_l(T2, P2, vv2, uu, hh, ss, ql, xl, yl, msg);
  EXPECT_EQ(ql, 0);
  EXPECT_EQ(xl[1], z0[1]);
  EXPECT_EQ(yl[0], z0[0]);
  EXPECT_EQ(xl[2], 9);
  EXPECT_EQ(yl[2], 9);
  tmdstate::tp_v(T2, P2, vv2, uu, hh, ss, ql, xl, yl, msg);
  EXPECT_EQ(ql, 1);
}

// "TP_new" in the root-function form (overall state in element 0).
void tp_new_overall(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x,
                    double* y, std::string& msg) {
  double V[3] = {v}, U[3] = {u}, H[3] = {h}, S[3] = {s};
  tmdstate::tp_new(T, P, 0, V, U, H, S, q, x, y, msg);
  v = V[0];
  u = U[0];
  h = H[0];
  s = S[0];
}

TEST(StateSolvers, MixtureEveryPairComesBack) {
  setup_fluid(Real::Binary);
  const Pair pairs[] = {
      {"Tv", tmdstate::tv, T_, V_},         {"Tv_old", tmdstate::tv_old, T_, V_}, {"vP", tmdstate::vp, V_, P_},
      {"vu", tmdstate::vu, V_, U_},         {"vh", tmdstate::vh, V_, H_},         {"vs", tmdstate::vs, V_, S_},
      {"vu_new", tmdstate::vu_new, V_, U_}, {"Ph_new", tmdstate::ph_new, P_, H_}, {"Ps_new", tmdstate::ps_new, P_, S_},
      {"Pu (pure form)", tmdstate::pu, P_, U_}, {"Ph (pure form)", tmdstate::ph, P_, H_},
      {"Ps (pure form)", tmdstate::ps, P_, S_}, {"TP_new", tp_new_overall, T_, P_},
  };
  struct Case {
    const char* name;
    double T, P, q;  // q < 0: a state at (T, P); else at (T, q)
  } cases[] = {{"liquid", 300, 20e5, -1},     {"vapour", 330, 3e5, -1},      {"two-phase", 300, 5e5, -1},
               {"two-phase, cold", 260, 2e5, -1}, {"bubble point", 300, 0, 0}, {"dew point", 300, 0, 1},
               {"q = 0.4", 300, 0, 0.4},
               // v below 1/rhoc: "vq" bounds T by the volume minimum along the quality line.
               {"q = 0.01", 300, 0, 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const State ref = c.q < 0 ? state_tp(c.T, c.P) : state_tq(c.T, c.q);
    for (const Pair& p : pairs) round_trip(ref, p, 1e-5);
    // "hs" and "vq" bound their searches by saturated states at the lowest
    // pressure: for this mixture the envelope's low-pressure end (about 1400 Pa)
    // lies above the range's 1000 Pa, and they start there. At the dew point
    // the saturated-vapour search for h (pq at q = 1 from pc down) finds the
    // root beyond the dew line's enthalpy maximum (17.7 bar for this 4.2 bar
    // state), and the (h, s) bracket excludes the state; the search over the
    // whole pressure range then finds it.
    round_trip(ref, {"hs", tmdstate::hs, H_, S_}, 1e-5);
    if (c.q == 0.01) {
      EXPECT_LT(ref.v, 1 / store.rhoc);
    }
    if (c.q == 0.4) {
      EXPECT_GE(ref.v, 1 / store.rhoc);  // "vq" bounds T on the stored envelope
    }
    if (c.q >= 0 || (ref.q > 0 && ref.q < 1)) {
      round_trip(ref, {"Pq", tmdstate::pq, P_, Q_}, 1e-5);
      round_trip(ref, {"Tq", tmdstate::tq, T_, Q_}, 1e-5);
      round_trip(ref, {"vq", tmdstate::vq, V_, Q_}, 1e-5);
    }
  }
}

// (v, u) just inside the bubble line: the general flash stopped with its code -3
// (300 K, q = 0.01) or answered a one-phase state on another isotherm with "No
// errors" (q = 0.001 at 260 K and 300 K: 274.5 K and 259.6 K, q = 0; q = 0.01 at
// 330 K). Along the isochore u rises with T, so the state is unique: "vu_new"
// gives it back.
TEST(StateSolvers, GeneralFlashAtVandUJustInsideTheBubbleLine) {
  setup_fluid(Real::Binary);
  for (double T : {260.0, 300.0, 330.0})
    for (double q : {0.001, 0.01, 0.03}) {
      SCOPED_TRACE(testing::Message() << T << " K, q " << q);
      round_trip(state_tq(T, q), {"vu_new", tmdstate::vu_new, V_, U_}, 1e-5);
    }
}

// The envelope search for the saturation temperature of a volume: a volume
// between the stored points' volumes lies between their temperatures; one
// beyond every point's volume ends with "3284" instead of looping.
TEST(StateSolvers, SaturationTemperatureOfAVolumeOnTheEnvelope) {
  setup_fluid(Real::Binary);
  const State dew = state_tq(300, 1);
  double T = 0;
  std::string msg;
  tmdstate::calc_tsat_v(dew.v, T, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_NEAR(T, 300, 1.0);  // linear between neighbouring points
  for (double v : {1e3, 1e-9}) {
    T = -1;
    tmdstate::calc_tsat_v(v, T, msg);
    EXPECT_EQ(msg, "3284");
    EXPECT_EQ(T, -1);
  }
}

TEST(StateSolvers, MixtureAtItsBubbleAndDewPoints) {
  setup_fluid(Real::Binary);
  std::string msg;
  for (double q : {0.0, 1.0}) {
    SCOPED_TRACE(q);
    // pq: the bubble (dew) temperature and the incipient phase; the feed's side is z.
    double T = 0, P = 5e5, v = 0, u = 0, h = 0, s = 0, qq = q, x[2] = {-7, -7}, y[2] = {-7, -7};
    tmdstate::pq(T, P, v, u, h, s, qq, x, y, msg);
    ASSERT_EQ(msg, "No errors");
    double t_ref = 0, inc[2];
    (q == 0 ? phaseenv::calc_bubble_t : phaseenv::calc_dew_t)(P, inc, t_ref, msg);
    EXPECT_EQ(T, t_ref);
    double* incipient = q == 0 ? y : x;
    double* feed_side = q == 0 ? x : y;
    EXPECT_EQ(incipient[0], inc[0]);
    EXPECT_EQ(incipient[1], inc[1]);
    EXPECT_EQ(feed_side[0], store.z[0]);
    EXPECT_EQ(feed_side[1], store.z[1]);
    double vr = 0;
    calc_vrho_module::calc_v(T, P, q == 0 ? 1 : 2, vr, msg);
    EXPECT_EQ(v, vr);
    // tq at that temperature gives the pressure back, and the same phases.
    double P2 = 0, q2 = q, x2[2] = {-7, -7}, y2[2] = {-7, -7};
    tmdstate::tq(T, P2, v, u, h, s, q2, x2, y2, msg);
    ASSERT_EQ(msg, "No errors");
    EXPECT_NEAR(P2 / P, 1.0, 1e-6);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(x2[i], x[i], 1e-6);
      EXPECT_NEAR(y2[i], y[i], 1e-6);
    }
  }
  // Above the critical pressure a quality beyond the extreme of the isobar has no state.
  // (Critical pressure and cricondenbar of this mixture differ by about 0.002 bar: the
  // flash finds no phase split there.)
  double T = 0, P = 0.5 * (store.pc + store.pcribar), v = 0, u = 0, h = 0, s = 0, q = 0.999, x[2], y[2];
  tmdstate::pq(T, P, v, u, h, s, q, x, y, msg);
  EXPECT_EQ(msg, "Michelsen's Flash calculation: no phase split detected...");
}

TEST(StateSolvers, MixtureRoundTripsThroughTheFlash) {
  setup_fluid(Real::Binary);
  const Pair pairs[] = {
      {"TP", tmdstate::tp, T_, P_},
      {"Ts", tmdstate::ts, T_, S_},
      {"Pu", tmdstate::pu_simple, P_, U_},
      {"Ph", tmdstate::ph_simple, P_, H_},
      {"Ps", tmdstate::ps_simple, P_, S_},
      {"hs", tmdstate::hs_simple, H_, S_},
  };
  struct Case {
    const char* name;
    double T, P;
  } cases[] = {{"liquid", 300, 20e5}, {"vapour", 330, 3e5}, {"two-phase", 300, 5e5}, {"two-phase, cold", 260, 2e5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const State ref = state_tp(c.T, c.P);
    for (const Pair& p : pairs) round_trip(ref, p, 1e-5);
  }
}

// Methanol/cyclohexane (k_ij 0.051, as in the envelope tests) at 327.48 K: from
// Wilson's K values both trial phases of the stability test lead back to the
// feed at most pressures between the dew and the bubble line, so the flash finds
// the feed stable there. Every such pressure is two-phase, and (T, q) gives it
// back.
TEST(StateSolvers, MixtureInsideItsEnvelopeSplitsWhereWilsonsStartFindsItStable) {
  load_records({"methanol", "cyclohexane"});
  store.is_simp = false;
  store.z[0] = 0.3;
  store.z[1] = 0.7;
  store.k_ij(0, 1) = store.k_ij(1, 0) = 0.051;
  setup();
  std::string msg;
  critical_point_module::critpoint(msg);
  ASSERT_EQ(msg, "No errors");
  range_module::calc_ptrange(msg);
  phaseenv::env.hasphaseenv = false;
  const double T = 327.48;
  double pb = 0, pd = 0, inc[2];
  phaseenv::calc_bubble_p(T, inc, pb, msg);
  ASSERT_EQ(msg, "No errors");
  phaseenv::calc_dew_p(T, inc, pd, msg);
  ASSERT_EQ(msg, "No errors");
  ASSERT_NEAR(pb, 96634, 0.005 * 96634);
  for (double f : {0.05, 0.25, 0.5, 0.75, 0.95, 0.9999}) {
    const double P = pd + f * (pb - pd);
    SCOPED_TRACE("P " + std::to_string(P));
    const State st = state_tp(T, P);
    ASSERT_GT(st.q, 0);
    ASSERT_LT(st.q, 1);
    const State back = state_tq(T, st.q);
    EXPECT_NEAR(back.P / P, 1.0, 1e-6);
    EXPECT_NEAR(back.x[0], st.x[0], 1e-5);
    EXPECT_NEAR(back.y[0], st.y[0], 1e-5);
  }
  // Beyond the bubble line the feed stays liquid, below the dew line vapour.
  EXPECT_EQ(state_tp(T, 1.01 * pb).q, 0);
  EXPECT_EQ(state_tp(T, 0.99 * pd).q, 1);
  // Below about 320 K the feed splits into two liquids: the second phase is a
  // liquid too, on its root of lower Gibbs energy; on its vapour-like root the
  // state had a gas's volume (13 kg/m3 at 300 K and 1 bar, 5 kg/m3 at 260 K).
  // The split's volume and enthalpy hardly depend on P, as a liquid's do.
  for (double Tl : {260.0, 300.0}) {
    SCOPED_TRACE(Tl);
    const State lo = state_tp(Tl, 1e5), hi = state_tp(Tl, 5e5);
    ASSERT_GT(lo.q, 0);
    ASSERT_LT(lo.q, 1);
    EXPECT_LT(lo.v, 2e-4);  // m3/mol: liquids
    EXPECT_NEAR(lo.v / hi.v, 1.0, 1e-3);
    EXPECT_NEAR(lo.h, hi.h, 1e-3 * std::fabs(hi.h));
  }
}

// ---------------------------------------------------------------- quality, volume, caloric

TEST(StateSolvers, PureQualityAndLimits) {
  setup_fluid(Real::Propane);
  std::string msg;
  // pq at q = 0.5: Tsat and the mean of the saturated phases; x, y as passed.
  double T = 0, P = 10e5, v = 0, u = 0, h = 0, s = 0, q = 0.5, x[1] = {3}, y[1] = {4};
  tmdstate::pq(T, P, v, u, h, s, q, x, y, msg);
  ASSERT_EQ(msg, "No errors");
  double tsat = 0, vl = 0, vv = 0, hl = 0, hv = 0, sl = 0, sv = 0, ul = 0, uv = 0;
  calc_psat_tsat::calc_tsat(P, tsat, msg);
  EXPECT_EQ(T, tsat);
  calc_vrho_module::calc_v(tsat, P, 1, vl, msg);
  calc_vrho_module::calc_v(tsat, P, 2, vv, msg);
  calc_hsu_module::calc_hsu(tsat, P, vl, hl, sl, ul, msg);
  calc_hsu_module::calc_hsu(tsat, P, vv, hv, sv, uv, msg);
  EXPECT_NEAR(v, 0.5 * (vl + vv), 1e-15);
  EXPECT_NEAR(h, 0.5 * (hl + hv), 1e-9);
  EXPECT_NEAR(s, 0.5 * (sl + sv), 1e-12);
  EXPECT_NEAR(u, 0.5 * (ul + uv), 1e-9);
  EXPECT_EQ(x[0], 3);
  EXPECT_EQ(y[0], 4);
  // q outside 0..1: the text, nothing written.
  for (double bad : {1.0000001, -0.1}) {
    for (Solver f : {tmdstate::pq, tmdstate::tq, tmdstate::vq}) {
      double T1 = 300, P1 = 10e5, v1 = 0.001, u1 = -5, h1 = -6, s1 = -7, q1 = bad;
      tmdstate::pq(T1, P1, v1, u1, h1, s1, q1, x, y, msg);
      f(T1, P1, v1, u1, h1, s1, q1, x, y, msg);
      EXPECT_EQ(msg, "q < 0 or q > 1, out of range...");
      EXPECT_EQ(T1, 300);
      EXPECT_EQ(P1, 10e5);
      EXPECT_EQ(v1, 0.001);
      EXPECT_EQ(u1 + h1 + s1, -18);
    }
  }
  // Limit texts of the searching solvers.
  struct Case {
    const char* name;
    Solver f;
    double T, P, v, u, h, s;
    const char* text;
  } cases[] = {
      {"Ts below s(T, Pmax)", tmdstate::ts, 300, 0, 0, 0, 0, -1000, "Input Ts: s < s(T,Pmax)"},
      {"Ts above s(T, Pmin)", tmdstate::ts, 300, 0, 0, 0, 0, 1000, "Input Ts: s > s(T,Pmin)"},
      {"Pu below u(Tmin, P)", tmdstate::pu, 0, 10e5, 0, -1e6, 0, 0, "Input Pu: u < u(Tmin,P)"},
      {"Ph above h(Tmax, P)", tmdstate::ph, 0, 10e5, 0, 0, 1e6, 0, "Input Ph: h > h(Tmax,P)"},
      {"Ps below s(Tmin, P)", tmdstate::ps, 0, 10e5, 0, 0, 0, -1000, "Input Ps: s < s(Tmin,P)"},
      {"vu below u(Pmin, v)", tmdstate::vu, 0, 0, 1e-3, -1e6, 0, 0, "Input vu: u < u(Pmin,v)"},
      {"vh above h(Tmax, v), large v", tmdstate::vh, 0, 0, 10, 0, 1e6, 0, "Input vh: h > h(Tmax,v)"},
      {"vh above h(Pmax, v), small v", tmdstate::vh, 0, 0, 8e-5, 0, 1e6, 0, "Input vh: h > h(Tmax,v)"},
      {"vs above s(Tmax, v)", tmdstate::vs, 0, 0, 1e-3, 0, 0, 1000, "Input vs: s > s(Tmax,v)"},
      {"vq above vmax", tmdstate::vq, 0, 0, 1e6, 0, 0, 0, "Input vq: v > vmax(Pmin,q)"},
      {"vq below vmin", tmdstate::vq, 0, 0, 1e-6, 0, 0, 0, "Input vq: v < vmin(Pmin,q=0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double T1 = c.T, P1 = c.P, v1 = c.v, u1 = c.u, h1 = c.h, s1 = c.s, q1 = 0.5;
    c.f(T1, P1, v1, u1, h1, s1, q1, x, y, msg);
    EXPECT_EQ(msg, c.text);
  }
}

TEST(StateSolvers, VolumeSolversOfAPureFluid) {
  setup_fluid(Real::Propane);
  std::string msg;
  double x[1] = {}, y[1] = {};
  // tv between the saturated volumes: Psat and the lever in v.
  double psat = 0, vl = 0, vv = 0;
  calc_psat_tsat::calc_psat(300, psat, msg);
  calc_vrho_module::calc_v(300, psat, 1, vl, msg);
  calc_vrho_module::calc_v(300, psat, 2, vv, msg);
  double T = 300, P = 0, v = 0.25 * vl + 0.75 * vv, u = 0, h = 0, s = 0, q = 0;
  tmdstate::tv(T, P, v, u, h, s, q, x, y, msg);
  EXPECT_EQ(P, psat);
  EXPECT_NEAR(q, 0.75, 1e-12);
  // Above the dew volume: q = 1 and the equation of state's pressure; at tc: q = 1.
  v = 2 * vv;
  tmdstate::tv(T, P, v, u, h, s, q, x, y, msg);
  EXPECT_EQ(q, 1);
  double peos = 0;
  calc_p_module::calc_p(300, v, peos);
  EXPECT_EQ(P, peos);
  T = store.tc;
  v = 1 / store.rhoc;
  tmdstate::tv(T, P, v, u, h, s, q, x, y, msg);
  EXPECT_EQ(q, 1);
  // tv_1: q = 0, x = y = z.
  x[0] = y[0] = 5;
  tmdstate::tv_1(T, P, v, u, h, s, q, x, y, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(q, 0);
  EXPECT_EQ(x[0], store.z[0]);
  EXPECT_EQ(y[0], store.z[0]);
  // vP of a superheated vapour reports q = 1.
  T = 0;
  P = 5e5;
  v = 0.01;
  tmdstate::vp(T, P, v, u, h, s, q, x, y, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_EQ(q, 1);
  double pback = 0;
  calc_p_module::calc_p(T, v, pback);
  EXPECT_NEAR(pback / P, 1.0, 1e-9);
}

TEST(StateSolvers, ValuesReturnedWithoutASearch) {
  setup_fluid(Real::Propane);
  std::string msg;
  double x[2] = {}, y[2] = {};
  // ph at the saturated-liquid / -vapour enthalpy of its pressure: Tsat and q exactly.
  for (double qs : {0.0, 1.0}) {
    double Ts = 0, P = 8e5, vs = 0, us = 0, hs = 0, ss = 0, q = qs;
    tmdstate::pq(Ts, P, vs, us, hs, ss, q, x, y, msg);
    double T = -1, v = 0, u = 0, h = hs + 0.5e-6, s = 0, qq = -1;
    tmdstate::ph(T, P, v, u, h, s, qq, x, y, msg);
    EXPECT_EQ(msg, "No errors");
    EXPECT_EQ(T, Ts);
    EXPECT_EQ(qq, qs);
    EXPECT_EQ(v, vs);
    EXPECT_EQ(s, ss);
  }
  // pu between the saturated values: the lever rule at Tsat(P).
  double Tb = 0, P = 8e5, vb = 0, ub = 0, hb = 0, sb = 0, q0 = 0, q1 = 1;
  tmdstate::pq(Tb, P, vb, ub, hb, sb, q0, x, y, msg);
  double Td = 0, vd = 0, ud = 0, hd = 0, sd = 0;
  tmdstate::pq(Td, P, vd, ud, hd, sd, q1, x, y, msg);
  double T = 0, v = 0, u = 0.3 * ud + 0.7 * ub, h = 0, s = 0, q = 0;
  tmdstate::pu(T, P, v, u, h, s, q, x, y, msg);
  EXPECT_EQ(T, Tb);
  EXPECT_NEAR(q, 0.3, 1e-12);
  EXPECT_NEAR(h, 0.3 * hd + 0.7 * hb, 1e-9);
  // A mixture: the general flash's pairs keep the given values.
  setup_fluid(Real::Binary);
  const State ref = state_tp(300, 5e5);
  double T2 = 0, P2 = ref.P, v2 = 0, u2 = 0, h2 = ref.h, s2 = 0, q2 = 0;
  tmdstate::ph_new(T2, P2, v2, u2, h2, s2, q2, x, y, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(P2, ref.P);
  EXPECT_EQ(h2, ref.h);
  double T3 = 0, P3 = 0, v3 = ref.v, u3 = ref.u, h3 = 0, s3 = 0, q3 = 0;
  tmdstate::vu_new(T3, P3, v3, u3, h3, s3, q3, x, y, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(v3, ref.v);
  EXPECT_EQ(u3, ref.u);
  // tv of an all-vapour mixture: q = 1 exactly and the equation of state's pressure.
  const State gas = state_tp(330, 3e5);
  double T4 = gas.T, P4 = 0, v4 = gas.v, u4 = 0, h4 = 0, s4 = 0, q4 = 0;
  tmdstate::tv(T4, P4, v4, u4, h4, s4, q4, x, y, msg);
  EXPECT_EQ(q4, 1);
  double peos = 0;
  calc_p_module::calc_p(gas.T, gas.v, peos);
  EXPECT_EQ(P4, peos);
}

// ---------------------------------------------------------------- spinodal

// Packing fraction of the pure fluid at molar volume v and temperature T.
double eta_of(double T, double v) {
  double eta = 0;
  eos_base::calc_eta_rho(1, store.z.data(), 1, T, kC / v, eta);
  return eta;
}

double dp_deta(double T, double v) {
  double P = 0, P1 = 0, P2 = 0, P3 = 0;
  calc_p_module::calc_p_deta(1, 1, T, eta_of(T, v), P, P1, P2, P3);
  return P1 * eta_of(T, v) / store.pc;  // scaled
}

TEST(Spinodal, TmAtTheStabilityLimit) {
  setup_fluid(Real::Propane);
  double x[1] = {}, y[1] = {};
  std::string msg;
  for (double m : {0.0, 1.0}) {
    for (double T0 : {250.0, 300.0, 360.0}) {
      SCOPED_TRACE(T0);
      double T = T0, P = 0, v = 0, u = 0, h = 0, s = 0, mm = m;
      tmdstate::tm(T, P, v, u, h, s, mm, x, y, msg);
      ASSERT_EQ(msg, "No errors");
      EXPECT_LT(std::fabs(dp_deta(T, v)), 1e-8);
      double pv = 0;
      calc_p_module::calc_p(T, v, pv);
      EXPECT_EQ(P, pv);
      double h2 = 0, s2 = 0, u2 = 0;
      calc_hsu_module::calc_hsu(T, P, v, h2, s2, u2, msg);
      EXPECT_EQ(h, h2);
      // The liquid branch lies at the smaller volume and the lower pressure.
      double psat = 0;
      calc_psat_tsat::calc_psat(T, psat, msg);
      EXPECT_TRUE(m == 0 ? P < psat : P > psat);
    }
  }
  // A stretched liquid at low T: negative spinodal pressure, caloric values computed.
  double T = 160, P = 0, v = 0, u = 1, h = 1, s = 1, m = 0;
  tmdstate::tm(T, P, v, u, h, s, m, x, y, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_LT(P, 0);
  EXPECT_NE(h, 1);
  EXPECT_TRUE(std::isfinite(h) && std::isfinite(s) && std::isfinite(u));
  // At tc: v = 1/rhoc without an iteration.
  T = store.tc;
  tmdstate::tm(T, P, v, u, h, s, m, x, y, msg);
  EXPECT_EQ(v, 1 / store.rhoc);
}

TEST(Spinodal, Refusals) {
  setup_fluid(Real::Propane);
  double x[1] = {}, y[1] = {};
  std::string msg;
  struct Case {
    const char* name;
    Solver f;
    double T, P, m;
    const char* text;
  } cases[] = {
      {"Pm m = 0.5", tmdstate::pm, 0, 1e5, 0.5, "Function Pm: metastable state m = 0 (liquid) or m = 1 (vapor)"},
      {"Tm m = 0.5", tmdstate::tm, 300, 0, 0.5, "Function Tm: metastable state m = 0 (liquid) or m = 1 (vapor)"},
      {"Pm m = 2 above pc", tmdstate::pm, 0, 1e9, 2, "Function Pm: metastable state m = 0 (liquid) or m = 1 (vapor)"},
      {"Pm above pc", tmdstate::pm, 0, 1e9, 0, "Function Pm: P > Pcr or P > Pcricondenbar while saturation state requested"},
      {"Tm above tc", tmdstate::tm, 1000, 0, 1, "Function Tm: T > Tcr or T > Tcricondentherm while saturation state requested"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double T = c.T, P = c.P, v = -1, u = -2, h = -3, s = -4, m = c.m;
    c.f(T, P, v, u, h, s, m, x, y, msg);
    EXPECT_EQ(msg, c.text);
    EXPECT_EQ(v + u + h + s, -10);
  }
  setup_fluid(Real::Binary);
  double x2[2], y2[2];
  double T = 300, P = 1e5, v = 0, u = 0, h = 0, s = 0, m = 0;
  tmdstate::pm(T, P, v, u, h, s, m, x2, y2, msg);
  EXPECT_EQ(msg, "Function Pm: multicomponent mixtures not allowed yet....");
  tmdstate::tm(T, P, v, u, h, s, m, x2, y2, msg);
  EXPECT_EQ(msg, "Function Tm: multicomponent mixtures not allowed yet....");
}

TEST(Spinodal, PmFindsTheTemperatureAndPrintsTheSearches) {
  setup_fluid(Real::Propane);
  double x[1] = {}, y[1] = {};
  std::string msg;
  for (double m : {0.0, 1.0}) {
    SCOPED_TRACE(m);
    double T = 0, P = 5e5, v = 0, u = 0, h = 0, s = 0, mm = m;
    testing::internal::CaptureStdout();
    tmdstate::pm(T, P, v, u, h, s, mm, x, y, msg);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(msg, "No errors");
    const char* labels[] = {" Tliq Bisec: ", " Tliq Brent: ", " Tvap Bisec: ", " Tvap Brent: "};
    std::size_t pos = 0;
    for (const char* l : labels) {
      const std::size_t at = out.find(l, pos);
      ASSERT_NE(at, std::string::npos) << l;
      pos = out.find('\n', at);
      ASSERT_NE(pos, std::string::npos);
    }
    EXPECT_EQ(pos + 1, out.size());  // four lines, nothing else
    // The state lies on the spinodal of its branch at P.
    double pl = 0, pv = 0;
    spinodal::calc_pspin(T, pl, pv, msg);
    EXPECT_NEAR((m == 0 ? pl : pv) / P, 1.0, 1e-9);
    EXPECT_LT(std::fabs(dp_deta(T, v)), 1e-8);
    double tsat = 0;
    calc_psat_tsat::calc_tsat(P, tsat, msg);
    // Superheated liquid above Tsat, subcooled vapour below.
    EXPECT_TRUE(m == 0 ? T > tsat : T < tsat);
  }
  // Bisection and Brent agree; a bracket without a sign change is refused.
  int iter = 0;
  double a = 250, b = store.tc;
  const double tb = spinodal::bisec_spin(0, 5e5, a, b, iter, msg);
  EXPECT_EQ(msg, "No errors");
  const double tr = spinodal::brent_spin(0, 5e5, 250, store.tc, iter, msg);
  EXPECT_NEAR(tb, tr, 1e-5);
  EXPECT_LE(b - a, 1e-8 * tb * 1.0001);
  EXPECT_EQ(spinodal::brent_spin(0, 5e5, store.tc - 1, store.tc, iter, msg), 0);
  EXPECT_EQ(msg, "Brent method for spinodal: root not bracketed");
  spinodal::calc_pspin(store.tc + 1, a, b, msg);
  EXPECT_EQ(msg, "T > Tc or T > Tcricondentherm, while saturation state expected...");
}

}  // namespace
