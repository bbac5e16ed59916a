// Phase envelope of mixtures on the shipped component records: full traces, the
// store's rules (post-processing, critical-point insertion, step control) on
// hand-made point lists, export and listing, and bubble and dew points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/envelope/phaseenv.hpp"
#include "chainpolar/states/range_module.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using fluid_module::store;
using phaseenv::env;

constexpr double kNa = -8888.8;

// A mixture set up as the library does it: records, composition, k_ij, the
// critical points (pseudo-critical tc, pc) and the range; the envelope store is
// marked as not traced.
void setup_mixture(const std::vector<std::string>& names, const std::vector<double>& z, double kij = 0) {
  load_records(names);
  store.is_simp = false;
  for (int i = 0; i < store.n; ++i) store.z[i] = z[i];
  if (store.n == 2) store.k_ij(0, 1) = store.k_ij(1, 0) = kij;
  setup();
  std::string msg;
  critical_point_module::critpoint(msg);
  ASSERT_EQ(msg, "No errors");
  range_module::calc_ptrange(msg);
  env.hasphaseenv = false;
}

// Equal fugacities and the material balance at stored point j, each phase on
// its root of lower Gibbs energy (the liquid-like root of the liquid, the
// vapour-like root of the vapour, on either side of the critical point).
double residual(int j) {
  const int n = store.n;
  const double* p = env.pnt_arr[j - 1];
  const double q = env.vap_idx != 0 && j >= env.vap_idx ? 1 : 0;
  double K[20], x[20], y[20], lx[20], ly[20], T = 0, P = 0;
  phaseenv::unwrap(n, store.z.data(), q, p, K, T, P, x, y);
  int po = 0, ierr = 0;
  eos_bridge::fugacoeff(1, 0, n, x, T, P, lx, nullptr, nullptr, nullptr, po, ierr);
  eos_bridge::fugacoeff(1, 0, n, y, T, P, ly, nullptr, nullptr, nullptr, po, ierr);
  double r = 0, sx = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    r = std::max(r, std::fabs(p[i] + ly[i] - lx[i]));
    sx += x[i];
    sy += y[i];
  }
  return std::max(r, std::fabs(sy - sx));
}

struct VleCase {
  const char* c1;
  const char* c2;
  double T, x1, P, y1, kij;
};
// The PC-SAFT rows of the VLE checkpoint table (model bubble pressure and vapour
// fraction for these parameter sets and k_ij).
const VleCase kVle[] = {
    {"carbon dioxide", "propane", 294.26, 0.0742, 1369601, 0.3566, 0.109},
    {"carbon dioxide", "propane", 294.26, 0.3048, 2781583, 0.6844, 0.109},
    {"carbon dioxide", "propane", 294.26, 0.5937, 4183345, 0.8136, 0.109},
    {"carbon dioxide", "propane", 294.26, 0.9046, 5433559, 0.9360, 0.109},
    {"methane", "carbon dioxide", 250.00, 0.0201, 2339010, 0.1882, 0.065},
    {"methane", "carbon dioxide", 250.00, 0.1041, 4243281, 0.4868, 0.065},
    {"methane", "carbon dioxide", 250.00, 0.2246, 6386200, 0.5895, 0.065},
    {"methane", "n-butane", 344.26, 0.0573, 2072214, 0.5284, 0.022},
    {"methane", "n-butane", 344.26, 0.1513, 4156420, 0.7062, 0.022},
    {"methane", "n-butane", 344.26, 0.2739, 6904043, 0.7572, 0.022},
    {"methane", "ethane", 230.00, 0.0585, 1167613, 0.3805, 0.000},
    {"methane", "ethane", 230.00, 0.2573, 2773038, 0.7150, 0.000},
    {"methane", "ethane", 230.00, 0.5392, 5095418, 0.8147, 0.000},
    {"methane", "propane", 310.93, 0.0460, 2056087, 0.3097, 0.000},
    {"methane", "propane", 310.93, 0.1235, 3346260, 0.5180, 0.000},
    {"methane", "propane", 310.93, 0.2418, 5322223, 0.6279, 0.000},
    {"nitrogen", "methane", 144.26, 0.0360, 974735, 0.1834, 0.000},
    {"nitrogen", "methane", 144.26, 0.1450, 1515521, 0.4730, 0.000},
    {"nitrogen", "methane", 144.26, 0.3520, 2527983, 0.6845, 0.000},
    {"methane", "benzene", 421.05, 0.0252, 1816842, 0.6498, 0.037},
    {"methanol", "cyclohexane", 327.48, 0.3000, 96634, 0.5958, 0.051},
};


// The bubble pressure and vapour composition of every feed x1 at its
// temperature, on the first request after the set-up. Where a light component
// is dilute in a heavy one (methane in carbon dioxide or benzene) the
// bubble-end sweep reaches its first point only from a start moved up in
// temperature; for the associating pair the dew-end sweep does (its first start
// at the low-pressure end runs off towards the liquid-liquid split).
TEST(BubbleDew, BubblePointsOfTheCheckTable) {
  for (const VleCase& c : kVle) {
    SCOPED_TRACE(std::string(c.c1) + "/" + c.c2 + " x1 = " + std::to_string(c.x1));
    setup_mixture({c.c1, c.c2}, {c.x1, 1 - c.x1}, c.kij);
    double y[20] = {}, P = 0;
    std::string msg;
    phaseenv::calc_bubble_p(c.T, y, P, msg);
    ASSERT_EQ(msg, "No errors");
    EXPECT_NEAR(P / c.P, 1.0, 0.005);
    EXPECT_NEAR(y[0], c.y1, 0.002);
    EXPECT_NEAR(y[0] + y[1], 1.0, 1e-10);
  }
}

// ---------------------------------------------------------------- full traces

struct TraceCase {
  const char* c1;
  const char* c2;
  double kij;
};
const TraceCase kTraces[] = {{"methane", "propane", 0.0}, {"propane", "n-butane", 0.003}};

// The mixture critical point by Newton's method on the criticality conditions,
// from the pseudo-critical start of the set-up; the store's tc, pc and rhoc are
// put back afterwards.
std::pair<double, double> newton_critical_point() {
  const double tc = store.tc, pc = store.pc, rhoc = store.rhoc;
  std::string msg;
  critical_point_module::critmixt_newton(msg);
  EXPECT_EQ(msg, "No errors");
  const std::pair<double, double> cp{store.tc, store.pc};
  store.tc = tc;
  store.pc = pc;
  store.rhoc = rhoc;
  return cp;
}

// Largest |ln K| of stored point j: at least 1e-3 away from the critical point
// on any envelope; the trivial solution (x = y on one root) has all ln K near 0.
double max_abs_lnk(int j) {
  double m = 0;
  for (int i = 0; i < store.n; ++i) m = std::max(m, std::fabs(env.pnt_arr[j - 1][i]));
  return m;
}

TEST(PhaseEnvelope, FullTracesOfEquimolarBinaries) {
  for (const TraceCase& c : kTraces) {
    SCOPED_TRACE(std::string(c.c1) + "/" + c.c2);
    setup_mixture({c.c1, c.c2}, {0.5, 0.5}, c.kij);
    const double pseudo_tc = store.tc;
    const auto [tc_newton, pc_newton] = newton_critical_point();
    int ierr = -1;
    phaseenv::calc_phaseenv(store.n, store.z.data(), ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_GT(env.npnt, 20);
    EXPECT_TRUE(env.hasphaseenv);
    // One sweep from the bubble end past the critical point down the dew line
    // (the phases change roots there, so the sweep does not break off).
    EXPECT_EQ(env.vap_idx, 0);
    const int n = store.n, cp = env.idx_cp;
    // Every traced point is an equilibrium point, none the trivial solution.
    for (int j = 1; j <= env.npnt; ++j)
      if (j != cp) {
        EXPECT_LT(residual(j), 1e-8) << "point " << j;
        EXPECT_GT(max_abs_lnk(j), 1e-3) << "point " << j;
      }
    // The critical point located while tracing (interpolated between two traced
    // points) is the one of the criticality conditions.
    EXPECT_NEAR(store.tc / tc_newton, 1.0, 5e-4);
    EXPECT_NEAR(store.pc / pc_newton, 1.0, 3e-3);
    // The critical point located while tracing, inserted between its neighbours.
    ASSERT_GT(cp, 1);
    ASSERT_LT(cp, env.npnt);
    const double* p = env.pnt_arr[cp - 1];
    for (int i = 0; i < n; ++i) EXPECT_EQ(p[i], 0.0);
    EXPECT_NE(store.tc, pseudo_tc);
    EXPECT_EQ(store.tc, env.tcrtpe);
    EXPECT_NEAR(store.pc, env.pcrtpe * 1e5, 1e-6);
    EXPECT_NEAR(std::exp(p[n]), store.tc, 1e-9);
    EXPECT_NEAR(std::exp(p[n + 1]), store.pc / 1e5, 1e-9);
    for (int i = 0; i < n; ++i) EXPECT_LE(env.pnt_arr[cp - 2][i] * env.pnt_arr[cp][i], 0.0);
    // Between its neighbours in temperature or in pressure (the cricondenbar
    // or the cricondentherm may lie between them as well, so not in both).
    int between = 0;
    for (int k = n; k <= n + 1; ++k) {
      const double a = env.pnt_arr[cp - 2][k], b = env.pnt_arr[cp][k];
      between += p[k] >= std::min(a, b) && p[k] <= std::max(a, b);
    }
    EXPECT_GE(between, 1);
    // Extremes: no stored point beyond the cricondentherm or the cricondenbar,
    // and one pressure maximum along the joined list.
    int turns = 0;  // counted without the inserted point
    for (int j = 1; j <= env.npnt; ++j) {
      EXPECT_LE(std::exp(env.pnt_arr[j - 1][n]), env.tmaxpe + 1e-9);
      EXPECT_LE(std::exp(env.pnt_arr[j - 1][n + 1]), env.pmaxpe + 1e-9);
      if (j > 1 && j < env.npnt && j != cp) {
        const int jp = j - 1 == cp ? j - 2 : j - 1, jn = j + 1 == cp ? j + 2 : j + 1;
        if (jp < 1 || jn > env.npnt) continue;
        const double a = env.pnt_arr[jp - 1][n + 1], b = env.pnt_arr[j - 1][n + 1], d = env.pnt_arr[jn - 1][n + 1];
        turns += (b > a) && (b > d);
      }
    }
    EXPECT_EQ(turns, 1);
    EXPECT_GT(env.tmaxpe, store.tc);
    EXPECT_GT(env.pmaxpe, store.pc / 1e5);
    EXPECT_EQ(store.tcritherm, env.tmaxpe);
    EXPECT_EQ(store.pcritherm, env.p_tmaxpe * 1e5);
    EXPECT_EQ(store.tcribar, env.t_pmaxpe);
    EXPECT_EQ(store.pcribar, env.pmaxpe * 1e5);
    // The low-pressure ends.
    const int bub = env.vap_idx == 1 ? env.npnt : 1, dew = env.vap_idx == 1 ? 1 : env.npnt;
    EXPECT_EQ(env.tminbub, std::exp(env.pnt_arr[bub - 1][n]));
    EXPECT_EQ(env.tmindew, std::exp(env.pnt_arr[dew - 1][n]));
    double T1 = 0, P1 = 0, T2 = 0, P2 = 0;
    phaseenv::getminima(T1, P1, T2, P2);
    EXPECT_EQ(T1, env.tminbub);
    EXPECT_EQ(T2, env.tmindew);
    // The export: X = z on points of the bubble-end form, Y = z on the others.
    static double T[phaseenv::kMaxPoints], P[phaseenv::kMaxPoints], X[20 * phaseenv::kMaxPoints],
        Y[20 * phaseenv::kMaxPoints];
    int np = 0;
    phaseenv::getphaseenv(np, T, P, X, Y, phaseenv::kMaxPoints, 20);
    ASSERT_EQ(np, env.npnt);
    for (int j = 0; j < np; ++j) {
      const bool dew_form = env.vap_idx != 0 && j + 1 >= env.vap_idx;
      for (int i = 0; i < n; ++i) EXPECT_EQ(dew_form ? Y[i + 20 * j] : X[i + 20 * j], store.z[i]);
      EXPECT_NEAR(T[j] + 273.15, std::exp(env.pnt_arr[j][n]), 1e-9);
      EXPECT_NEAR(P[j], std::exp(env.pnt_arr[j][n + 1]), 1e-12 * P[j]);
    }
  }
}

// The cricondenbar and the cricondentherm are the envelope's maxima of P and T.
// The cubics between stored points put them short of it where the steps are long
// next to the critical point (methane..n-butane: P 0.035 % low, T 0.9 K low; the
// eight-component gas: P 0.09 % low), and bubble and dew points between were
// refused as out of range.
TEST(PhaseEnvelope, CricondenbarAndCricondenthermAreTheEnvelopesMaxima) {
  struct Case {
    std::vector<std::string> names;
    std::vector<double> z;
  };
  const Case cases[] = {
      {{"methane", "ethane", "propane", "n-butane"}, {0.4, 0.3, 0.2, 0.1}},
      {{"nitrogen", "methane", "ethane", "propane", "n-butane", "n-pentane", "n-hexane", "carbon dioxide"},
       {0.02, 0.6, 0.12, 0.08, 0.06, 0.05, 0.04, 0.03}},
      {{"nitrogen", "methane", "ethane"}, {0.2, 0.5, 0.3}},
      {{"methane", "propane"}, {0.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[1] + " " + std::to_string(c.names.size()));
    setup_mixture(c.names, c.z);
    const int n = store.n;
    int ierr = -1;
    phaseenv::calc_phaseenv(n, store.z.data(), ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<double> comp(n);
    std::string msg;
    // The bubble pressure near the cricondenbar (on the bubble side here) and the
    // dew temperature near the cricondentherm.
    auto bubble_p = [&](double T) {
      double P = kNa;
      phaseenv::calc_bubdew(n, store.z.data(), "T", "B", T, comp.data(), P, msg);
      EXPECT_EQ(msg, "No errors") << T;
      return P;
    };
    auto dew_t = [&](double P) {
      double T = kNa;
      phaseenv::calc_bubdew(n, store.z.data(), "P", "D", P, comp.data(), T, msg);
      EXPECT_EQ(msg, "No errors") << P;
      return T;
    };
    ASSERT_LT(env.t_pmaxpe, store.tc);
    EXPECT_NEAR(bubble_p(env.t_pmaxpe), env.pmaxpe, 1e-8 * env.pmaxpe);
    for (const double dT : {-0.3, -0.03, 0.03, 0.3}) EXPECT_LT(bubble_p(env.t_pmaxpe + dT), env.pmaxpe) << dT;
    EXPECT_NEAR(dew_t(env.p_tmaxpe), env.tmaxpe, 1e-8 * env.tmaxpe);
    for (const double f : {0.99, 0.999, 1.001, 1.01}) EXPECT_LT(dew_t(f * env.p_tmaxpe), env.tmaxpe) << f;
    EXPECT_EQ(store.pcribar, env.pmaxpe * 1e5);
    EXPECT_EQ(store.tcribar, env.t_pmaxpe);
    EXPECT_EQ(store.tcritherm, env.tmaxpe);
    EXPECT_EQ(store.pcritherm, env.p_tmaxpe * 1e5);
  }
}

// A gas dissolved in a heavy liquid: at the heavy component's lowest temperature
// there is no bubble point at the ideal-solution pressure, and the bubble-end
// sweep starts on its line above the cricondenbar, from where it runs down in
// temperature. That is no sign that it came round: it goes on (to the pressure
// limit), and the dew-end sweep traces the envelope. Before, the first such step
// counted as a complete trace of one or two points.
TEST(PhaseEnvelope, SweepStartedAboveItsCricondenbarIsNoCompleteTrace) {
  struct Case {
    const char* c1;
    const char* c2;
    double z1, kij;  // k_ij as the shipped table gives them
  };
  const Case cases[] = {
      {"methane", "n-decane", 0.5, 0.056},
      {"methane", "n-decane", 0.8, 0.056},
      {"nitrogen", "n-hexane", 0.5, 0.119},
      {"hydrogen", "n-octane", 0.5, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.c1) + "/" + c.c2 + " " + std::to_string(c.z1));
    setup_mixture({c.c1, c.c2}, {c.z1, 1 - c.z1}, c.kij);
    int ierr = -1;
    phaseenv::calc_phaseenv(store.n, store.z.data(), ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_GT(env.npnt, 20);
    const int n = store.n, cp = env.idx_cp;
    ASSERT_GT(cp, 1);
    for (int j = 1; j <= env.npnt; ++j) {
      if (j == cp) continue;
      EXPECT_LT(residual(j), 1e-8) << "point " << j;
    }
    // From the low-pressure end of the dew line over the critical point.
    double T1 = 0, P1 = 0, T2 = 0, P2 = 0;
    phaseenv::getminima(T1, P1, T2, P2);
    EXPECT_LT(P2, 1e-3);
    EXPECT_GT(env.pmaxpe, store.pc / 1e5);
    // The dew-end sweep alone, in one order from the dew end to the bubble end
    // (the bubble-end sweep's points, run the other way, are not joined to it).
    EXPECT_EQ(env.vap_idx, 1);
    // A dew point halfway up the dew line and a bubble point halfway down the
    // bubble line come back from the stored list.
    for (const auto& [kind, end] : {std::pair{"D", 1}, std::pair{"B", env.npnt}}) {
      const int mid = (cp + end) / 2;
      const double Tm = std::exp(env.pnt_arr[mid - 1][n]), Pm = std::exp(env.pnt_arr[mid - 1][n + 1]);
      double comp[20], result = 0;
      std::string msg;
      phaseenv::calc_bubdew(n, store.z.data(), "T", kind, Tm, comp, result, msg);
      EXPECT_EQ(msg, "No errors") << kind;
      EXPECT_NEAR(result, Pm, 1e-6 * Pm) << kind;
    }
  }
}

// A mixture close to a pure fluid: its envelope is narrow, and near the critical
// point every K is close to 1, where a sweep held at a pressure can converge
// onto the trivial solution. Every stored point is an equilibrium point off it,
// and the critical point is the one of the criticality conditions.
TEST(PhaseEnvelope, NearlyPureMixtureStoresNoTrivialPoint) {
  setup_mixture({"propane", "n-butane"}, {0.999, 0.001}, 0.003);
  const auto [tc_newton, pc_newton] = newton_critical_point();
  int ierr = -1;
  phaseenv::calc_phaseenv(store.n, store.z.data(), ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_GT(env.npnt, 20);
  // The corrector accepts |f| |d| <= 1e-12; near the critical point of such a
  // mixture that leaves residuals of up to ~1e-6 (a small step with a small
  // residual), far below what would move a point off the envelope.
  for (int j = 1; j <= env.npnt; ++j)
    if (j != env.idx_cp) {
      EXPECT_LT(residual(j), 1e-5) << "point " << j;
      EXPECT_GT(max_abs_lnk(j), 1e-3) << "point " << j;
    }
  EXPECT_NEAR(store.tc / tc_newton, 1.0, 5e-4);
  EXPECT_NEAR(store.pc / pc_newton, 1.0, 3e-3);
}

// Ethanol/water close to its azeotropic composition: the envelope is narrow and
// a sweep passes the azeotrope (near 450 K), where every ln K changes sign while
// the feed is liquid and vapour at once, on two distinct roots. That sign change
// is no critical point: neither the store's critical point nor the inserted
// point is put there (the critical region of this feed lies near 539 K).
TEST(PhaseEnvelope, AzeotropeIsNoCriticalPoint) {
  setup_mixture({"ethanol", "water"}, {0.9, 0.1});
  int ierr = -1;
  phaseenv::calc_phaseenv(store.n, store.z.data(), ierr);
  ASSERT_EQ(ierr, 0);
  const int n = store.n, cp = env.idx_cp;
  int crossings = 0;  // sign changes of every ln K below 480 K
  for (int j = 1; j < env.npnt; ++j) {
    if (j == cp || j + 1 == cp) continue;
    const double* a = env.pnt_arr[j - 1];
    const double* b = env.pnt_arr[j];
    crossings += a[0] * b[0] < 0 && a[1] * b[1] < 0 && std::exp(a[n]) < 480;
  }
  EXPECT_GE(crossings, 1);
  EXPECT_GT(store.tc, 530.0);
  ASSERT_GT(cp, 1);
  ASSERT_LT(cp, env.npnt);
  EXPECT_GT(std::exp(env.pnt_arr[cp - 2][n]), 530.0);
  EXPECT_GT(std::exp(env.pnt_arr[cp][n]), 530.0);
}

// A nearly pure fluid: bubble and dew lines both lie on the saturation curve.
TEST(PhaseEnvelope, PureFluidLimitIsTheSaturationCurve) {
  setup_mixture({"propane"}, {1.0});
  const double tc_propane = store.tc;
  setup_mixture({"propane", "n-butane"}, {1 - 1e-6, 1e-6}, 0.003);
  int ierr = -1;
  phaseenv::calc_phaseenv(store.n, store.z.data(), ierr);
  ASSERT_EQ(ierr, 0);
  const int n = store.n;
  // Points of both lines within the range of the saturation solver; no point
  // is the trivial solution (every K = 1, the two phases on one root).
  std::vector<std::pair<double, double>> stored;  // T [K], P [Pa]
  for (int j = 1; j <= env.npnt; ++j) {
    const double* p = env.pnt_arr[j - 1];
    const double T = std::exp(p[n]);
    if (j != env.idx_cp) {
      EXPECT_GT(max_abs_lnk(j), 1e-3) << j;
    }
    if (T > 150 && T < 0.95 * tc_propane) stored.emplace_back(T, std::exp(p[n + 1]) * 1e5);
  }
  // Bubble and dew points through the solvers started from the store.
  std::vector<std::array<double, 3>> solved;  // T, Pbubble, Pdew
  for (double T = 160; T <= 340; T += 20) {
    if (T < env.tminbub) continue;
    double y[20], x[20], Pb = 0, Pd = 0;
    std::string msg;
    phaseenv::calc_bubble_p(T, y, Pb, msg);
    EXPECT_EQ(msg, "No errors");
    phaseenv::calc_dew_p(T, x, Pd, msg);
    EXPECT_EQ(msg, "No errors");
    solved.push_back({T, Pb, Pd});
  }
  ASSERT_GE(stored.size(), 10u);
  ASSERT_GE(solved.size(), 8u);
  setup_mixture({"propane"}, {1.0});
  for (const auto& [T, P] : stored) {
    double Ps = 0;
    std::string msg;
    calc_psat_tsat::calc_psat(T, Ps, msg);
    ASSERT_EQ(msg, "No errors") << T;
    EXPECT_NEAR(P / Ps, 1.0, 1e-4) << T;
  }
  for (const auto& [T, Pb, Pd] : solved) {
    double Ps = 0;
    std::string msg;
    calc_psat_tsat::calc_psat(T, Ps, msg);
    EXPECT_NEAR(Pb / Ps, 1.0, 1e-4) << T;
    EXPECT_NEAR(Pd / Ps, 1.0, 1e-4) << T;
  }
}

// After a set-up the store holds the pseudo-critical point and no envelope; the
// first bubble-point request traces and leaves the envelope's critical point.
TEST(PhaseEnvelope, LazyRetraceAfterSetUp) {
  setup_mixture({"methane", "propane"}, {0.5, 0.5});
  const double pseudo_tc = store.tc;
  EXPECT_FALSE(env.hasphaseenv);
  double y[20], P = 0;
  std::string msg;
  phaseenv::calc_bubble_p(250, y, P, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_TRUE(env.hasphaseenv);
  EXPECT_NE(store.tc, pseudo_tc);
  EXPECT_EQ(store.tc, env.tcrtpe);
  const int npnt = env.npnt;
  // No second trace: the store is used as it is.
  env.pnt_arr[0][0] += 0;
  env.npnt = npnt;
  store.tc = 123.0;
  phaseenv::calc_bubble_p(250, y, P, msg);
  EXPECT_EQ(store.tc, 123.0);
  // getphaseenv traces as well when the flag is cleared.
  setup_mixture({"methane", "propane"}, {0.5, 0.5});
  static double T[phaseenv::kMaxPoints], Pp[phaseenv::kMaxPoints], X[20 * phaseenv::kMaxPoints],
      Y[20 * phaseenv::kMaxPoints];
  int np = 0;
  phaseenv::getphaseenv(np, T, Pp, X, Y, phaseenv::kMaxPoints, 20);
  EXPECT_TRUE(env.hasphaseenv);
  EXPECT_EQ(np, npnt);
  EXPECT_EQ(store.tc, env.tcrtpe);
}

// ---------------------------------------------------------------- bubble and dew points

class Traced : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_mixture({"methane", "propane"}, {0.5, 0.5});
    int ierr = 0;
    phaseenv::calc_phaseenv(store.n, store.z.data(), ierr);
    ASSERT_EQ(ierr, 0);
  }
};

// Bubble and dew temperatures invert bubble and dew pressures, on both sides of
// the critical point, and each answer is an equilibrium point.
TEST_F(Traced, TemperatureAndPressureSolversInvertEachOther) {
  const int n = store.n;
  for (double T : {160.0, 200.0, 250.0, 300.0}) {  // below the cricondenbar's temperature
    SCOPED_TRACE(T);
    double y[20], x[20], Pb = 0, Pd = 0, Tb = 0, Td = 0, y2[20], x2[20];
    std::string msg;
    phaseenv::calc_bubble_p(T, y, Pb, msg);
    ASSERT_EQ(msg, "No errors");
    phaseenv::calc_dew_p(T, x, Pd, msg);
    ASSERT_EQ(msg, "No errors");
    EXPECT_LT(Pd, Pb);
    phaseenv::calc_bubble_t(Pb, y2, Tb, msg);
    ASSERT_EQ(msg, "No errors");
    phaseenv::calc_dew_t(Pd, x2, Td, msg);
    ASSERT_EQ(msg, "No errors");
    EXPECT_NEAR(Tb, T, 1e-6);
    EXPECT_NEAR(Td, T, 1e-6);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(y2[i], y[i], 1e-6);
      EXPECT_NEAR(x2[i], x[i], 1e-6);
    }
    // Equal fugacities of feed (liquid) and incipient vapour at the bubble point.
    double lz[20], ly[20];
    int po = 0, ierr = 0;
    eos_bridge::fugacoeff(1, 1, n, store.z.data(), T, Pb / 1e5, lz, nullptr, nullptr, nullptr, po, ierr);
    eos_bridge::fugacoeff(1, -1, n, y, T, Pb / 1e5, ly, nullptr, nullptr, nullptr, po, ierr);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(std::log(y[i] / store.z[i]) + ly[i] - lz[i], 0, 1e-9);
  }
  // Between the critical temperature and the cricondentherm both requests land
  // on the dew side: two dew pressures, the bubble request's one the higher.
  const double T = 0.5 * (store.tc + env.tmaxpe);
  double y[20], x[20], Pb = 0, Pd = 0;
  std::string msg;
  phaseenv::calc_bubble_p(T, y, Pb, msg);
  EXPECT_EQ(msg, "No errors");
  phaseenv::calc_dew_p(T, x, Pd, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_GT(Pb, 0);
  EXPECT_GT(Pd, 0);
}

TEST_F(Traced, ErrorsLeaveTheResultUnsetAndTheCompositionAtTheFeed) {
  const double tb = env.tminbub, td = env.tmindew;
  double pb = 0, pd = 0, t1 = 0, t2 = 0;
  phaseenv::getminima(t1, pb, t2, pd);
  struct Case {
    const char* given;
    const char* kind;
    double value;
    const char* msg;
  } cases[] = {
      {"t", "B", 250, "Bubble/dew point calc.: enter 'P' for pressure or 'T' for temperature."},
      {"T", "b", 250, "Bubble/dew point calc.: enter 'B' for bubble or 'D' for dew point."},
      {"X", "X", 250, "Bubble/dew point calc.: enter 'P' for pressure or 'T' for temperature."},
      {"", "B", 250, "Bubble/dew point calc.: enter 'P' for pressure or 'T' for temperature."},
      {"P", "B", 0.9 * pb, "Bubble point calculation: input pressure out of range."},
      {"P", "B", env.pmaxpe * 1.01, "Bubble point calculation: input pressure out of range."},
      {"T", "B", tb - 1, "Bubble point calculation: input temperature out of range."},
      {"T", "B", env.tmaxpe + 1, "Bubble point calculation: input temperature out of range."},
      {"P", "D", 0.9 * pd, "Dew point calculation: input pressure out of range."},
      {"P", "D", env.pmaxpe * 1.01, "Dew point calculation: input pressure out of range."},
      {"T", "D", td - 1, "Dew point calculation: input temperature out of range."},
      {"T", "D", env.tmaxpe + 1, "Dew point calculation: input temperature out of range."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.given) + " " + c.kind + " " + std::to_string(c.value));
    double comp[20] = {9, 9}, result = 0;
    std::string msg;
    phaseenv::calc_bubdew(store.n, store.z.data(), c.given, c.kind, c.value, comp, result, msg);
    EXPECT_EQ(msg, c.msg);
    EXPECT_EQ(result, kNa);
    EXPECT_EQ(comp[0], store.z[0]);
    EXPECT_EQ(comp[1], store.z[1]);
  }
  // The wrappers give the not-available value itself, in Pa and K alike.
  double y[20], v = 0;
  std::string msg;
  phaseenv::calc_bubble_p(tb - 1, y, v, msg);
  EXPECT_EQ(v, kNa);
  phaseenv::calc_dew_p(td - 1, y, v, msg);
  EXPECT_EQ(v, kNa);
  phaseenv::calc_bubble_t(0.9 * pb * 1e5, y, v, msg);
  EXPECT_EQ(v, kNa);
  phaseenv::calc_dew_t(0.9 * pd * 1e5, y, v, msg);
  EXPECT_EQ(v, kNa);
}

TEST_F(Traced, CriticalPointIsAnsweredFromTheStore) {
  for (const char* kind : {"B", "D"}) {
    double comp[20] = {}, result = 0;
    std::string msg = "untouched";
    phaseenv::calc_bubdew(store.n, store.z.data(), "T", kind, store.tc + 5e-7, comp, result, msg);
    EXPECT_EQ(result, store.pc * 1e-5);
    EXPECT_EQ(msg, "untouched");
    EXPECT_EQ(comp[0], store.z[0]);
    phaseenv::calc_bubdew(store.n, store.z.data(), "P", kind, store.pc * 1e-5, comp, result, msg);
    EXPECT_EQ(result, store.tc);
  }
}

// A list without a start window for the value, or no list at all (a trace that
// stored nothing), does not refuse a point that exists: it is solved from
// Wilson's start, the same point the whole list gives. Without a list, a point
// that does not exist is refused as a failed envelope.
TEST_F(Traced, ShortOrEmptyListsAreSolvedWithoutThem) {
  const double T = 0.5 * (env.tminbub + std::exp(env.pnt_arr[1][2]));
  double ref[20] = {}, ref_P = 0;
  std::string msg;
  phaseenv::calc_bubdew(store.n, store.z.data(), "T", "B", T, ref, ref_P, msg);
  ASSERT_EQ(msg, "No errors");
  for (int npnt : {3, 0}) {  // points but no window of four; none
    SCOPED_TRACE(npnt);
    env.npnt = npnt;
    double comp[20] = {}, result = 0;
    phaseenv::calc_bubdew(store.n, store.z.data(), "T", "B", T, comp, result, msg);
    EXPECT_EQ(msg, "No errors");
    EXPECT_NEAR(result / ref_P, 1.0, 1e-9);
    EXPECT_NEAR(comp[0], ref[0], 1e-9);
  }
  double comp[20] = {}, result = 0;
  phaseenv::calc_bubdew(store.n, store.z.data(), "T", "D", env.tmaxpe + 50, comp, result, msg);
  EXPECT_EQ(msg, "Error calculating phase envelope...");
  EXPECT_EQ(result, kNa);
  EXPECT_EQ(comp[0], store.z[0]);
}

// ---------------------------------------------------------------- store-only rules

// A hand-made list of points: n components, every variable of point j set by f(k, j).
template <class F>
void fill(int n, int npnt, int vap_idx, F f) {
  store.n = n;
  env.npnt = npnt;
  env.vap_idx = vap_idx;
  for (int j = 1; j <= npnt; ++j)
    for (int k = 0; k < phaseenv::kMaxVars; ++k) {
      env.pnt_arr[j - 1][k] = k < n + 2 ? f(k, j) : 0;
      env.dpnt_arr[j - 1][k] = k < n + 2 ? 1000 + j : 0;
    }
}

TEST(PostProcessing, CompleteSweepsAndTheStartFailure) {
  // A first sweep that reached the other end is left alone; codes other than
  // 451 are cleared.
  for (int code : {0, 450, 452, 472, 451}) {
    fill(1, 30, 0, [](int, int j) { return double(j); });
    int ierr = code;
    phaseenv::postprocphaseenv(1, 0, ierr);
    EXPECT_EQ(ierr, code == 451 ? 451 : 0);
    EXPECT_EQ(env.npnt, 30);
    EXPECT_EQ(env.vap_idx, 0);
  }
  // The dew-end sweep reached the bubble end: only it is kept.
  fill(1, 80, 31, [](int, int j) { return double(j); });
  int ierr = 0;
  phaseenv::postprocphaseenv(1, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(env.npnt, 50);
  EXPECT_EQ(env.vap_idx, 1);
  EXPECT_EQ(env.pnt_arr[0][0], 31);
  EXPECT_EQ(env.dpnt_arr[0][0], 1031);
  EXPECT_EQ(env.pnt_arr[49][2], 80);
  // A dew-end sweep that failed on its first point passes 451 on, list untouched.
  fill(1, 80, 31, [](int, int j) { return double(j); });
  ierr = 451;
  phaseenv::postprocphaseenv(1, 1, ierr);
  EXPECT_EQ(ierr, 451);
  EXPECT_EQ(env.npnt, 80);
  EXPECT_EQ(env.vap_idx, 31);
}

TEST(PostProcessing, WrinklesAreCutOnBothLines) {
  // Variable 0 turns back at 11 and forward at 12 (first sweep); variable 1 at
  // 69 and 70 (second sweep); ln P rises along both sweeps.
  fill(1, 90, 40, [](int k, int j) {
    if (k == 0 && j == 11) return 9.5;
    if (k == 1 && j == 69) return 67.5;
    return double(j);
  });
  int ierr = 450;
  phaseenv::postprocphaseenv(1, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(env.vap_idx, 11);
  EXPECT_EQ(env.npnt, 39);
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(env.pnt_arr[j - 1][2], j);
  // The second sweep, old points 40..68, reversed behind the first.
  for (int j = 11; j <= 39; ++j) {
    EXPECT_EQ(env.pnt_arr[j - 1][2], 68 - (j - 11)) << j;
    EXPECT_EQ(env.dpnt_arr[j - 1][2], 1068 - (j - 11)) << j;
  }
  // One pressure maximum: the sweeps leave a gap, nothing is removed.
  EXPECT_TRUE(env.gap);
}

TEST(PostProcessing, NoWrinkleWhereAVariableOnlyRisesOrTurnsOnce) {
  struct Case {
    const char* what;
    double (*f)(int j);
  } cases[] = {
      {"rises", [](int j) { return double(j); }},
      {"rises then level", [](int j) { return j < 10 ? double(j) : 10.0; }},
      {"rises then falls", [](int j) { return j < 10 ? double(j) : 20.0 - j; }},
  };
  for (const Case& c : cases) {
    fill(1, 19, 0, [](int, int j) { return double(j); });
    // Two sweeps of ten points, the first with the shape under test in ln K.
    fill(1, 20, 11, [&](int k, int j) { return k == 0 && j < 11 ? c.f(j) : double(j); });
    int ierr = 450;
    phaseenv::postprocphaseenv(1, 1, ierr);
    EXPECT_EQ(env.vap_idx, 11) << c.what;
    EXPECT_EQ(env.npnt, 20) << c.what;
  }
}

TEST(PostProcessing, OverlappingSweepsAreJoined) {
  // Both sweeps passed the pressure maximum: ln P of the first rises to 8 and
  // falls to 7; the second, traced from the other end, rises to 9 and falls to
  // 7.8. Joined (the second reversed) the profile has two maxima; the second
  // sweep's points down to the last one at or above the first sweep's end (7)
  // are dropped.
  const double p1[] = {1, 2, 3, 4, 5, 6, 7, 8, 7.5, 7};
  const double p2[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 8.6, 8.2, 7.8};
  fill(1, 22, 11, [&](int k, int j) {
    if (k == 2) return j <= 10 ? p1[j - 1] : p2[j - 11];
    return double(j);
  });
  int ierr = 450;
  phaseenv::postprocphaseenv(1, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(env.gap);
  EXPECT_EQ(env.vap_idx, 11);
  EXPECT_EQ(env.npnt, 16);
  for (int j = 11; j <= 16; ++j) EXPECT_EQ(env.pnt_arr[j - 1][2], 17 - j) << j;
  EXPECT_EQ(env.pnt_arr[9][2], 7);
}

TEST(PostProcessing, MergeWithoutAFirstSweepSkipsTheOverlapStep) {
  for (int vap : {1, 2}) {
    fill(1, 12, vap, [](int, int j) { return double(j % 5); });
    int ierr = 450;
    phaseenv::postprocphaseenv(1, 1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_LE(env.npnt, 12);
    EXPECT_FALSE(env.gap);
  }
}

// The joining steps' diagnostic listing: written to standard output only while
// the store's debug switch is positive; the results do not depend on it.
TEST(PostProcessing, DiagnosticListingOnlyWithTheDebugSwitch) {
  const double p1[] = {1, 2, 3, 4, 5, 6, 7, 8, 7.5, 7};
  const double p2[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 8.6, 8.2, 7.8};
  const double pj[] = {1, 2, 3, 4, 2.5, 3.5, 4.5, 6};
  struct Case {
    const char* what;
    std::function<void(int&)> run;
    int ierr;
    std::string listing;
  } cases[] = {
      {"wrinkles on both lines, then a gap",
       [](int& ierr) {
         fill(1, 90, 40, [](int k, int j) {
           if (k == 0 && j == 11) return 9.5;
           if (k == 1 && j == 69) return 67.5;
           return double(j);
         });
         phaseenv::postprocphaseenv(1, 1, ierr);
       },
       450,
       "\n ****** Remove wrinkle from liquid line...          11\n"
       "\n ****** Remove wrinkle from vapour line...          69\n"
       "\n ****** Gap between bubble and dew line...\n"},
      {"overlapping sweeps",
       [&](int& ierr) {
         fill(1, 22, 11, [&](int k, int j) { return k == 2 ? (j <= 10 ? p1[j - 1] : p2[j - 11]) : double(j); });
         phaseenv::postprocphaseenv(1, 1, ierr);
       },
       450, "\n ****** Remove overlapping part...          11          17\n"},
      {"complete first sweep", [](int& ierr) {
         fill(1, 30, 0, [](int, int j) { return double(j); });
         phaseenv::postprocphaseenv(1, 0, ierr);
       },
       0, ""},
      {"joint point between its neighbours",
       [](int& ierr) {
         fill(1, 8, 5, [](int, int j) { return double(j); });
         phaseenv::removeoverlap2(1, ierr);
       },
       450,
       " vap_idx between vap_idx-1 and vap_idx+1 --> No overlap!\n"
       "\n ****** Gap between bubble and dew line...\n"},
      {"joint point inside the first sweep",
       [&](int& ierr) {
         fill(1, 8, 5, [&](int k, int j) { return k == 2 ? pj[j - 1] : double(j); });
         phaseenv::removeoverlap2(1, ierr);
       },
       450,
       " vap_idx NOT between vap_idx-1 and vap_idx+1 --> further checking...\n"
       " vap_idx between other values then vap_idx-1 and vap_idx+1 --> overlap\n"
       "\n ****** Remove overlapping part...           5           6\n"},
      {"joint point above the first sweep",
       [](int& ierr) {
         // ln P of the first sweep falls at its end; the joint point exceeds every value before it.
         const double p[] = {1, 2, 3, 2.8, 9, 3.5, 2};
         fill(1, 7, 5, [&](int k, int j) { return k == 2 ? p[j - 1] : 0.5 * j; });
         phaseenv::removeoverlap2(1, ierr);
       },
       450,
       " vap_idx NOT between vap_idx-1 and vap_idx+1 --> further checking...\n"
       " vap_idx NOT between other values then vap_idx-1 and vap_idx+1 --> further checking...\n"
       " vap_idx is a max point and vap_idx-2 > vap_idx-1 --> overlap\n"
       "\n ****** Remove overlapping part...           5           6\n"},
      {"joint point below the first sweep's top",
       [](int& ierr) {
         const double p[] = {1, 2, 3, 4, 0.5, 3.5, 2};
         fill(1, 7, 5, [&](int k, int j) { return k == 2 ? p[j - 1] : 0.5 * j; });
         phaseenv::removeoverlap2(1, ierr);
       },
       450,
       " vap_idx NOT between vap_idx-1 and vap_idx+1 --> further checking...\n"
       " vap_idx NOT between other values then vap_idx-1 and vap_idx+1 --> further checking...\n"
       " vap_idx is a max point but vap_idx-2 < vap_idx-1 --> NO overlap\n"
       "\n ****** Gap between bubble and dew line...\n"},
  };
  for (const Case& c : cases) {
    int npnt[2], vap[2];
    for (int debug : {1, 0}) {
      env.debug = debug;
      env.gap = false;
      int ierr = c.ierr;
      testing::internal::CaptureStdout();
      c.run(ierr);
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(out, debug ? c.listing : "") << c.what << ", debug " << debug;
      npnt[debug] = env.npnt;
      vap[debug] = env.vap_idx;
    }
    EXPECT_EQ(npnt[0], npnt[1]) << c.what;
    EXPECT_EQ(vap[0], vap[1]) << c.what;
  }
  env.debug = 0;
}

struct InsertCase {
  const char* what;
  int vap_idx;
  std::vector<std::array<double, 4>> pts;  // ln K_1, ln K_2, T [K], P [bar]
  double tc, pc;                           // K, bar
  int ierr, idx_cp, vap_after;
  // The critical point lies nowhere near the segment of sign changes it goes
  // into: it is located on that segment instead (the feed, methane/propane, has
  // one root there, no azeotrope).
  bool located = false;
};

TEST(CriticalPointInsertion, Placements) {
  // The feed whose roots tell a critical point from an azeotrope.
  setup_mixture({"methane", "propane"}, {0.5, 0.5});
  const InsertCase cases[] = {
      {"single sweep through the critical point", 0,
       {{{0.5, -0.5, 300, 50}}, {{0.3, -0.3, 310, 60}}, {{0.1, -0.1, 320, 70}}, {{-0.1, 0.1, 322, 72}},
        {{-0.3, 0.3, 325, 71}}},
       321, 71, 0, 4, 0},
      {"above the highest pressure, at the pressure maximum", 0,
       {{{0.5, -0.5, 300, 50}}, {{0.4, -0.4, 310, 60}}, {{0.3, -0.3, 320, 70}}, {{0.2, -0.2, 330, 65}}},
       315, 80, 0, 3, 0},
      {"the joint of two sweeps", 4,
       {{{0.5, -0.5, 300, 50}}, {{0.3, -0.3, 310, 60}}, {{0.2, -0.2, 315, 65}}, {{0.2, -0.2, 325, 70}},
        {{0.4, -0.4, 330, 60}}},
       320, 68, 0, 4, 5},
      {"more than three candidates: the smoothest", 0,
       {{{0.1, -0.1, 300, 50}}, {{-0.1, 0.1, 310, 60}}, {{0.1, -0.1, 320, 70}}, {{-0.1, 0.1, 321, 71}},
        {{0.1, -0.1, 322, 72}}, {{-0.1, 0.1, 340, 90}}},
       200, 10, 0, 5, 0, true},
      {"candidate at the first point", 0,
       {{{0.1, -0.1, 300, 50}}, {{-0.1, 0.1, 300.5, 50.5}}, {{0.2, -0.1, 320, 70}}, {{0.3, -0.1, 340, 90}}},
       200, 10, 0, 2, 0, true},
      {"next to its segment: kept", 0,
       {{{0.1, -0.1, 300, 50}}, {{-0.1, 0.1, 310, 60}}, {{0.1, -0.1, 320, 70}}, {{-0.1, 0.1, 321, 71}},
        {{0.1, -0.1, 322, 72}}, {{-0.1, 0.1, 340, 90}}},
       318, 73, 0, 5, 0},
      {"no sign change and no bracket", 0, {{{0.5, -0.5, 300, 50}}, {{0.4, -0.4, 310, 60}}}, 200, 10, 453, 0, 0},
      {"one point", 0, {{{0.5, -0.5, 300, 50}}}, 305, 55, 453, 0, 0},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int np = static_cast<int>(c.pts.size());
    fill(2, np, c.vap_idx, [&](int k, int j) {
      const auto& p = c.pts[j - 1];
      return k < 2 ? p[k] : std::log(p[k]);
    });
    store.tc = c.tc;
    store.pc = c.pc * 1e5;
    int ierr = -1;
    phaseenv::insertcritpnt(ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(env.idx_cp, c.idx_cp);
    EXPECT_EQ(env.vap_idx, c.vap_after);
    EXPECT_EQ(env.npnt, np + (c.ierr == 0 ? 1 : 0));
    if (c.ierr != 0) continue;
    const int k = c.idx_cp;
    const double* p = env.pnt_arr[k - 1];
    EXPECT_EQ(p[0], 0.0);
    EXPECT_EQ(p[1], 0.0);
    if (c.located) {
      // Where ln K_1 (both change alike here) vanishes between the neighbours:
      // halfway, with the tangents' equal slopes.
      const auto& a = c.pts[k - 2];
      const auto& b = c.pts[k - 1];
      EXPECT_NEAR(p[2], 0.5 * (std::log(a[2]) + std::log(b[2])), 1e-12);
      EXPECT_NEAR(p[3], 0.5 * (std::log(a[3]) + std::log(b[3])), 1e-12);
      EXPECT_EQ(store.tc, std::exp(p[2]));
      EXPECT_NEAR(store.pc, std::exp(p[3]) * 1e5, 1e-9 * store.pc);
      EXPECT_EQ(env.tcrtpe, store.tc);
    } else {
      EXPECT_NEAR(p[2], std::log(c.tc), 1e-15);
      EXPECT_NEAR(p[3], std::log(c.pc), 1e-15);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(env.dpnt_arr[k - 1][i], 0.0);
    // The points behind it moved up by one, with their tangents.
    EXPECT_EQ(env.pnt_arr[k][0], c.pts[k - 1][0]);
    EXPECT_EQ(env.dpnt_arr[k][0], 1000 + k);
    EXPECT_EQ(env.pnt_arr[k - 2][0], c.pts[k - 2][0]);
  }
}

TEST(CriticalPointInsertion, FullStoreIsLeftAlone) {
  fill(1, phaseenv::kMaxPoints, 0, [](int k, int j) { return k == 0 ? (j < 2500 ? 1.0 : -1.0) : std::log(j); });
  store.tc = 2500;
  store.pc = 2500e5;
  int ierr = 0;
  phaseenv::insertcritpnt(ierr);
  EXPECT_EQ(ierr, 453);
  EXPECT_EQ(env.npnt, phaseenv::kMaxPoints);
  EXPECT_EQ(env.idx_cp, 0);
  EXPECT_EQ(env.pnt_arr[2499][0], -1.0);
  EXPECT_EQ(env.pnt_arr[phaseenv::kMaxPoints - 1][1], std::log(phaseenv::kMaxPoints));
}

// ---------------------------------------------------------------- step control and corrector helpers

TEST(StepControl, StepFromNewtonIterations) {
  store.n = 2;
  fill(2, 2, 0, [](int, int) { return 0.0; });
  double pnt[4] = {2.0, -1.0, 0.1, 0.1};  // last stored point; the previous one at 0
  std::copy(pnt, pnt + 4, env.pnt_arr[1]);
  const double dsmax_expected = 1 + 0.15 * 2.0;
  const double factor[] = {2.0, 1.5, 1.2, 1.1, 1.0, 0.5, 0.5};
  for (int ispec : {0, 2}) {
    for (int iter = 1; iter <= 7; ++iter) {
      double ds = 0, dsmax = 0;
      phaseenv::calcstepsize(2, iter, false, pnt, ispec, ds, dsmax);
      EXPECT_DOUBLE_EQ(dsmax, dsmax_expected);
      const double last = pnt[ispec];
      double want = last * factor[iter - 1];
      if (ispec == 0) want = phaseenv::smax(want, dsmax_expected);
      EXPECT_NEAR(ds, want, 1e-15) << ispec << " " << iter;
    }
  }
  // Long steps: a ln K step up to dsmax, a ln T step up to dsmax / 2.5.
  double big[4] = {2.0, -1.0, 1.0, 1.0};
  std::copy(big, big + 4, env.pnt_arr[1]);
  double ds = 0, dsmax = 0;
  phaseenv::calcstepsize(2, 1, false, big, 2, ds, dsmax);
  EXPECT_DOUBLE_EQ(ds, dsmax_expected / 2.5);
  phaseenv::calcstepsize(2, 1, false, big, 0, ds, dsmax);
  EXPECT_DOUBLE_EQ(ds, dsmax_expected);
  // The first point of a sweep keeps the step it was given.
  ds = 0.7;
  phaseenv::calcstepsize(2, 1, true, big, 0, ds, dsmax);
  EXPECT_EQ(ds, 0.7);
  EXPECT_DOUBLE_EQ(dsmax, dsmax_expected);
}

TEST(StepControl, SpecifiedVariableAndLimits) {
  struct Case {
    std::array<double, 4> d;
    int before, after;
  } cases[] = {
      {{1.0, 0.2, 0.6, 0.1}, 3, 2},   // 0.6 on ln T weighs 1.2 and beats 1 on ln K
      {{0.0, 0.0, 0.0, 0.0}, 3, 3},   // nothing qualifies
      {{-0.5, 0.5, 0.25, 0.0}, 3, 0},  // first of equal weights
      {{0.1, -1.5, 0.5, -0.9}, 0, 3},
  };
  for (const Case& c : cases) {
    int ispec = c.before;
    phaseenv::selectspecvar(2, c.d.data(), ispec);
    EXPECT_EQ(ispec, c.after);
  }
  EXPECT_EQ(phaseenv::smax(-3, 2), -2);
  EXPECT_EQ(phaseenv::smax(3, 2), 2);
  EXPECT_EQ(phaseenv::smax(1.5, 2), 1.5);
  EXPECT_EQ(phaseenv::smax(-2, 2), -2);
}

TEST(StepControl, CubicsAndPrediction) {
  // First point of a sweep: the tangent line, the specified variable moves by
  // the step in the direction of its tangent entry.
  fill(2, 1, 0, [](int k, int) { return 0.1 * (k + 1); });
  const double d1[4] = {0.3, -0.2, 0.1, -0.5};
  std::copy(d1, d1 + 4, env.dpnt_arr[0]);
  std::array<double, 16> a{};
  phaseenv::updintpolarr(2, 3, env.pnt_arr[0], d1, a.data());
  double pred[4];
  phaseenv::extrapolate(2, 1, 3, a.data(), 1.0, pred);
  EXPECT_NEAR(pred[3], 0.4 - 1.0, 1e-15);
  EXPECT_NEAR(pred[0], 0.1 + 0.3 / 0.5, 1e-15);
  // Second point: the cubic of each variable takes value and slope of both points.
  const double p2[4] = {0.05, 0.3, 0.35, 0.2};
  const double d2[4] = {0.1, 0.4, -0.3, -1.0};
  fill(2, 2, 0, [&](int k, int j) { return j == 1 ? 0.1 * (k + 1) : p2[k]; });
  std::copy(d1, d1 + 4, env.dpnt_arr[0]);
  std::copy(d2, d2 + 4, env.dpnt_arr[1]);
  phaseenv::updintpolarr(2, 3, p2, d2, a.data());
  const double h = p2[3] - 0.4;
  for (int j = 0; j < 4; ++j) {
    double v = 0, dv = 0;
    phaseenv::value(2, j, 0, a.data(), v, dv);
    EXPECT_NEAR(v, p2[j], 1e-14);
    EXPECT_NEAR(dv, d2[j] / d2[3], 1e-14);
    phaseenv::value(2, j, -h, a.data(), v, dv);
    EXPECT_NEAR(v, 0.1 * (j + 1), 1e-14);
    EXPECT_NEAR(dv, d1[j] / std::fabs(d1[3]) / (d1[3] / std::fabs(d1[3])), 1e-14);
  }
  // Four stored points monotonic in the specified variable: the cubic through them.
  fill(1, 4, 0, [](int k, int j) { return k == 1 ? 0.1 * j : std::pow(0.1 * j, 3) - 2 * (0.1 * j) + k; });
  double p[3];
  phaseenv::extrapolate(1, 4, 1, a.data(), 0.05, p);
  EXPECT_NEAR(p[1], 0.45, 1e-14);
  EXPECT_NEAR(p[0], std::pow(0.45, 3) - 0.9, 1e-13);
  EXPECT_NEAR(p[2], std::pow(0.45, 3) - 0.9 + 2, 1e-13);
}

// The critical point and the extremes between the last two stored points, from
// hand-made cubics (one component; variables ln K, ln T, ln P; ln T specified):
// ln K = 0.1 + 0.5 t + 0.5 t^2 changes sign at t = -0.5 + sqrt(0.05) (the linear
// start -1/3 is off it, so the Newton refinement shows), ln T = ln 400 + t, ln P =
// ln 40 - 0.2 t - t^2 + 0.5 t^3 has its maximum at t = (1 - sqrt(1.3)) / 1.5.
TEST(TracerSteps, CriticalPointAndExtremaBetweenTwoPoints) {
  const double lnT = std::log(400.0), lnP = std::log(40.0), h = 0.4;
  std::array<double, 12> a{};  // c1..c4 of ln K, ln T, ln P
  a = {0.1, 0.5, 0.5, 0.0, lnT, 1.0, 0.0, 0.0, lnP, -0.2, -1.0, 0.5};
  auto p = [&](int j, double t) { return a[4 * j] + t * (a[4 * j + 1] + t * (a[4 * j + 2] + t * a[4 * j + 3])); };
  fill(1, 2, 0, [&](int k, int j) { return p(k, j == 2 ? 0.0 : -h); });
  const double d_prev[3] = {0.5, 1.0, 0.6}, d_new[3] = {0.5, 1.0, -0.2};  // ln P rose, now falls
  std::copy(d_prev, d_prev + 3, env.dpnt_arr[0]);
  std::copy(d_new, d_new + 3, env.dpnt_arr[1]);
  store.tc = 400;
  store.pc = 40e5;
  env.tminpe = env.pminpe = -1;
  phaseenv::resetextrema();
  EXPECT_EQ(env.tmaxpe, 400.0);
  EXPECT_EQ(env.t_pmaxpe, 400.0);
  EXPECT_EQ(env.pmaxpe, 40.0);
  EXPECT_EQ(env.p_tmaxpe, 40.0);
  phaseenv::cp_and_extrema(1, 1, d_new, a.data());
  const double tcp = -0.5 + std::sqrt(0.05), tpm = (1 - std::sqrt(1.3)) / 1.5;
  EXPECT_NEAR(env.tcrtpe, std::exp(p(1, tcp)), 1e-6 * env.tcrtpe);
  EXPECT_NEAR(env.pcrtpe, std::exp(p(2, tcp)), 1e-6 * env.pcrtpe);
  EXPECT_EQ(store.tc, env.tcrtpe);
  EXPECT_EQ(store.pc, env.pcrtpe * 1e5);
  EXPECT_NEAR(env.pmaxpe, std::exp(p(2, tpm)), 1e-12 * env.pmaxpe);
  EXPECT_NEAR(env.t_pmaxpe, std::exp(p(1, tpm)), 1e-12 * env.t_pmaxpe);
  EXPECT_GT(env.pmaxpe, std::exp(lnP));
  // ln T rises throughout: the cricondentherm stays where it was; no minimum.
  EXPECT_EQ(env.tmaxpe, 400.0);
  EXPECT_EQ(env.tminpe, -1.0);
  EXPECT_EQ(env.pminpe, -1.0);
  // Without a sign change of ln K the critical point is left alone.
  a[0] = 0.3;
  fill(1, 2, 0, [&](int k, int j) { return p(k, j == 2 ? 0.0 : -h); });
  env.tcrtpe = 1;
  phaseenv::cp_and_extrema(1, 1, d_new, a.data());
  EXPECT_EQ(env.tcrtpe, 1.0);
}

// The prediction near the critical point, one component, last point (ln K, T, P)
// = (0.3, 399 K, 39 bar), tc = 400 K, pc = 40 bar; each variable's cubic is the
// line through the last value with slope 1, so the prediction is value + ds.
TEST(TracerSteps, PredictionMovedAwayFromTheCriticalPoint) {
  const double last[3] = {0.3, std::log(399.0), std::log(39.0)};
  struct Case {
    int ispec;
    double predicted;  // of the specified variable (ln K, or T [K] / P [bar])
    double target;     // of the specified variable after the move; NaN: no move
  } cases[] = {
      {0, -0.2, -0.3},     // crosses zero by at least a third of 0.3: the mirror value
      {0, -0.05, 0.1},     // crosses by less: a third on the near side
      {0, 0.05, 0.1},      // would shrink by more than a factor 3: a third
      {0, 0.2, NAN},       // no move
      {1, 400.2, 1.001 * 400.2},
      {1, 399.9, 0.999 * 399.9},
      {1, 400.5, NAN},     // 0.125 % above tc
      {2, 40.01, 1.001 * 40.01},
      {2, 39.97, 0.999 * 39.97},
      {2, 39.9, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ispec) + " " + std::to_string(c.predicted));
    fill(1, 1, 0, [&](int k, int) { return last[k]; });
    store.tc = 400;
    store.pc = 40e5;
    std::array<double, 12> a{};
    for (int j = 0; j < 3; ++j) {
      a[4 * j] = last[j];
      a[4 * j + 1] = 1;
    }
    double pnt[3] = {last[0], last[1], last[2]};
    pnt[c.ispec] = c.ispec == 0 ? c.predicted : std::log(c.predicted);
    double ds = 0.123;
    phaseenv::critpntstrategy(1, c.ispec, a.data(), ds, pnt);
    if (std::isnan(c.target)) {
      EXPECT_EQ(ds, 0.123);
      EXPECT_EQ(pnt[c.ispec], c.ispec == 0 ? c.predicted : std::log(c.predicted));
      continue;
    }
    const double want = c.ispec == 0 ? c.target : std::log(c.target);
    EXPECT_NEAR(ds, want - last[c.ispec], 1e-14);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(pnt[j], last[j] + ds, 1e-14);
  }
}

TEST(Numerics, NevilleLuAndMessages) {
  const double xa[4] = {0.1, 0.5, 0.9, 1.4};
  double ya[4];
  for (int i = 0; i < 4; ++i) ya[i] = xa[i] * xa[i] * xa[i] - 2 * xa[i] + 1;
  for (double x : {0.0, 0.37, 0.5, 1.2, 2.0}) {
    double y = 0, dy = 0;
    phaseenv::polint(xa, ya, 4, x, y, dy);
    EXPECT_NEAR(y, x * x * x - 2 * x + 1, 1e-13) << x;
  }
  // Column-major 3 x 3 with a zero first pivot: rows are exchanged.
  double a[9] = {0, 2, 1, 1, 1, 3, 2, -1, 1};
  const double sol[3] = {1, -2, 0.5};
  double b[3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) b[i] += a[i + 3 * j] * sol[j];
  int ipiv[3];
  phaseenv::lu(3, 3, ipiv, a);
  EXPECT_EQ(ipiv[0], 1);
  phaseenv::aback(3, 3, ipiv, a, b);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], sol[i], 1e-14);

  const std::pair<int, const char*> texts[] = {
      {0, "No errors"},
      {457, "Bubble point calculation: input pressure out of range."},
      {461, "Bubble/dew point calc.: crash safety error..."},
      {462, "Bubble point calc.: input condition is dew point condition."},
      {463, "Dew point calc.: input condition is bubble point condition."},
      {470, "Bubble/dew point calc.: too slow or no convergence."},
      {471, "Bubble/dew point calc.: gap in calculated saturation line."},
      {472, "Phase envelop calc.: max. pressure exceeded...."},
      {465, "Bubble/dew point unknown error. Code = 465"},
      {7, "Bubble/dew point unknown error. Code =   7"},
      {-12, "Bubble/dew point unknown error. Code = -12"},
      {12345, "Bubble/dew point unknown error. Code =****"},
  };
  for (const auto& [code, text] : texts) {
    std::string msg;
    phaseenv::errorstring(code, msg);
    EXPECT_EQ(msg, text);
  }
}

// Start windows: points 1..5 lie on a cubic in ln T except the one at the far end
// from the bracketing pair, so only the window the rules choose reproduces it.
TEST(StartWindow, ShiftsAtTheEndsAndRefusesEqualAbscissae) {
  auto cubic = [](double s) { return 0.2 * s * s * s - s + 3; };
  struct Case {
    int idx, off;  // bracketing pair, point off the cubic
  } cases[] = {{1, 5}, {4, 1}, {2, 5}, {3, 1}};
  for (const Case& c : cases) {
    fill(1, 5, 0, [&](int k, int j) {
      const double s = 0.1 * j;
      return k == 1 ? s : cubic(s) + (j == c.off ? 0.5 : 0.0) + k;
    });
    double pnt[3] = {};
    int ierr = -1;
    const double s = 0.1 * c.idx + 0.05;
    phaseenv::estimatepoint(1, c.idx, 1, std::exp(s), pnt, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(pnt[1], s, 1e-14);
    EXPECT_NEAR(pnt[0], cubic(s), 1e-12) << c.idx;
  }
  // Equal neighbouring abscissae: no window can be used.
  fill(1, 4, 0, [](int k, int j) { return k == 1 ? (j == 3 ? 0.2 : 0.1 * j) : 1.0; });
  double pnt[3] = {7, 7, 7};
  int ierr = 0;
  phaseenv::estimatepoint(1, 1, 1, std::exp(0.15), pnt, ierr);
  EXPECT_EQ(ierr, 464);
  EXPECT_EQ(pnt[0], 7);
  // A window across the joint of two sweeps is put into the form of idx.
  fill(1, 6, 4, [](int k, int j) { return k == 1 ? 0.1 * j : (j < 4 ? 1.0 : -1.0); });
  phaseenv::estimatepoint(1, 2, 1, std::exp(0.25), pnt, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(pnt[0], 1.0, 1e-14);
}

// ---------------------------------------------------------------- export and listing

TEST(Export, FormsUnitsAndExtents) {
  // Five points in the bubble-end form, then the dew-end form from point 5.
  fill(2, 7, 5, [](int k, int j) { return k == 0 ? 0.1 * j : (k == 1 ? -0.2 : (k == 2 ? std::log(300.0) : std::log(10.0 * j))); });
  store.z[0] = 0.3;
  store.z[1] = 0.7;
  env.hasphaseenv = true;
  double T[8], P[8], X[3 * 8], Y[3 * 8];
  std::fill(std::begin(X), std::end(X), -1.0);
  std::fill(std::begin(Y), std::end(Y), -1.0);
  int np = 0;
  phaseenv::getphaseenv(np, T, P, X, Y, 8, 3);
  ASSERT_EQ(np, 7);
  for (int j = 0; j < 7; ++j) {
    EXPECT_NEAR(T[j], 26.85, 1e-12);
    EXPECT_NEAR(P[j], 10.0 * (j + 1), 1e-12);
    const double K[2] = {std::exp(0.1 * (j + 1)), std::exp(-0.2)};
    for (int i = 0; i < 2; ++i) {
      const double z = store.z[i];
      if (j + 1 < 5) {
        EXPECT_EQ(X[i + 3 * j], z);
        EXPECT_NEAR(Y[i + 3 * j], K[i] * z, 1e-15);
      } else {
        EXPECT_NEAR(X[i + 3 * j], z / K[i], 1e-15);
        EXPECT_EQ(Y[i + 3 * j], z);
      }
    }
    EXPECT_EQ(X[2 + 3 * j], -1.0);  // beyond n components: the caller's values
  }
  // Arrays smaller than the list: only their extents are written.
  double t2[3] = {}, p2[3] = {}, x2[3] = {}, y2[3] = {};
  double guard[4] = {5, 5, 5, 5};
  phaseenv::getphaseenv(np, t2, p2, x2, y2, 3, 1);
  EXPECT_EQ(np, 3);
  EXPECT_EQ(x2[2], store.z[0]);
  EXPECT_EQ(guard[0], 5);
  // Nothing stored: nothing written.
  env.npnt = 0;
  T[0] = 42;
  phaseenv::getphaseenv(np, T, P, X, Y, 8, 3);
  EXPECT_EQ(np, 0);
  EXPECT_EQ(T[0], 42);
}

TEST(Export, Listing) {
  setup_mixture({"methane", "propane", "n-butane"}, {0.4, 0.3, 0.3});
  std::ostringstream out;
  phaseenv::write_phaseenv(out);
  ASSERT_TRUE(env.hasphaseenv);
  std::istringstream in(out.str());
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), 40u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Phase Envelope");
  EXPECT_EQ(lines[2], std::string(50, '-'));
  char buf[64];
  std::snprintf(buf, sizeof buf, " Number of Points   : %4d", env.npnt);
  EXPECT_EQ(lines[4], buf);
  EXPECT_EQ(lines[6].substr(0, 31), " Minimum bubble temperature  : ");
  EXPECT_EQ(lines[6].size(), 1u + 30 + 12 + 4);
  EXPECT_EQ(lines[7].substr(0, 31), std::string(31, ' '));
  EXPECT_EQ(lines[7].substr(43), " \xB0" "C ");
  EXPECT_EQ(lines[8].substr(43), " bar");
  EXPECT_NE(out.str().find(" Critical temperature  (H&K) : "), std::string::npos);
  EXPECT_NE(out.str().find(" K_i [-], T [K], T [\xB0" "C], P [bar]  : "), std::string::npos);
  // One line per point: index, phase label and six values for three components.
  int points = 0;
  for (const std::string& l : lines) {
    if (l.size() != 5 + 3 + 3 + 6 * 12) continue;
    if (l.substr(8, 3) != "liq" && l.substr(8, 3) != "vap") continue;
    ++points;
    EXPECT_EQ(std::stoi(l.substr(0, 5)), points);
  }
  EXPECT_EQ(points, env.npnt);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- single-point solvers

// A point of given vapour fraction from the ideal-solution start agrees with the
// bubble and dew points started from the envelope; the substitution solvers
// bring a displaced point back to them.
TEST_F(Traced, PointOfGivenVapourFractionAndSubstitution) {
  const int n = store.n;
  const double* z = store.z.data();
  double yb[20], Pb = 0, xd[20], Td = 0;
  std::string msg;
  phaseenv::calc_bubble_p(250, yb, Pb, msg);
  ASSERT_EQ(msg, "No errors");
  phaseenv::calc_dew_t(5e5, xd, Td, msg);
  ASSERT_EQ(msg, "No errors");
  double x[20], y[20], result = 0;
  int ierr = -1;
  phaseenv::calc_prop_q(n, z, "T", 0, 250, result, x, y, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(result / Pb, 1, 1e-8);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(x[i], z[i], 1e-14);
    EXPECT_NEAR(y[i], yb[i], 1e-6);  // the substitution stops at changes below 1e-6
  }
  phaseenv::calc_prop_q(n, z, "P", 1, 5e5, result, x, y, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(result, Td, 1e-6);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], xd[i], 1e-6);
  // Half vaporised at 250 K: between the dew and the bubble pressure, on the
  // material balance.
  double xq[20], yq[20], Pq = 0, Pd = 0, xdp[20];
  phaseenv::calc_dew_p(250, xdp, Pd, msg);
  phaseenv::calc_prop_q(n, z, "T", 0.5, 250, Pq, xq, yq, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(Pq, Pd);
  EXPECT_LT(Pq, Pb);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(0.5 * xq[i] + 0.5 * yq[i], z[i], 1e-12);
  // Refused input: nothing computed.
  phaseenv::calc_prop_q(n, z, "t", 0, 250, result, x, y, ierr);
  EXPECT_EQ(ierr, 455);
  EXPECT_EQ(result, kNa);
  EXPECT_EQ(x[0], z[0]);

  // Substitution from 3 K off the bubble (dew) temperature at 5 bar.
  double Tb = 0, yb5[20];
  phaseenv::calc_bubble_t(5e5, yb5, Tb, msg);
  ASSERT_EQ(msg, "No errors");
  double pnt[4] = {std::log(yb5[0] / z[0]), std::log(yb5[1] / z[1]), std::log(Tb + 3), std::log(5.0)};
  phaseenv::succsubsbubpoint(n, z, 0, pnt, ierr);
  EXPECT_NEAR(std::exp(pnt[2]), Tb, 1e-3);
  EXPECT_EQ(pnt[3], std::log(5.0));
  double pd[4] = {std::log(z[0] / xd[0]), std::log(z[1] / xd[1]), std::log(Td - 3), std::log(5.0)};
  phaseenv::succsubsdewpoint(n, z, 1, pd, ierr);
  EXPECT_NEAR(std::exp(pd[2]), Td, 1e-3);
}

TEST(StepControl, PredictionFromTheLastTwoPoints) {
  const double p1[4] = {0.5, -0.4, 5.5, 1.0}, p2[4] = {0.45, -0.35, 5.55, 1.2};
  const double d1[4] = {-0.2, 0.3, 0.4, 1.0}, d2[4] = {-0.5, 0.6, 0.5, 2.0};
  fill(2, 2, 0, [&](int k, int j) { return j == 1 ? p1[k] : p2[k]; });
  std::copy(d1, d1 + 4, env.dpnt_arr[0]);
  std::copy(d2, d2 + 4, env.dpnt_arr[1]);
  double pnt[4];
  phaseenv::estimatenext(2, 2, 3, true, 0.1, pnt);
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(pnt[j], p2[j] + 0.1 * d2[j], 1e-15);
  // The Hermite cubic passes through the previous point and matches the
  // continuation cubic of the tracer.
  phaseenv::estimatenext(2, 2, 3, false, -0.2, pnt);
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(pnt[j], p1[j], 1e-14);
  std::array<double, 16> a{};
  phaseenv::updintpolarr(2, 3, p1, d1, a.data());
  phaseenv::updintpolarr(2, 3, p2, d2, a.data());
  phaseenv::estimatenext(2, 2, 3, false, 0.07, pnt);
  for (int j = 0; j < 4; ++j) {
    double v = 0, dv = 0;
    phaseenv::value(2, j, 0.07, a.data(), v, dv);
    EXPECT_NEAR(pnt[j], v, 1e-14);
  }
}

TEST(PostProcessing, OverlapFromTheJointPoint) {
  // No overlap: the joint point lies between its neighbours in every variable.
  fill(1, 8, 5, [](int, int j) { return double(j); });
  int ierr = 450;
  phaseenv::removeoverlap2(1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(env.gap);
  EXPECT_EQ(env.npnt, 8);
  // The joint point (5) falls inside the first sweep (between 2 and 3 in ln P):
  // the second sweep's points up to the first one between points 4 and 6 are dropped.
  const double p[] = {1, 2, 3, 4, 2.5, 3.5, 4.5, 6};
  fill(1, 8, 5, [&](int k, int j) { return k == 2 ? p[j - 1] : double(j); });
  env.gap = false;
  ierr = 450;
  phaseenv::removeoverlap2(1, ierr);
  EXPECT_EQ(ierr, 450);
  EXPECT_FALSE(env.gap);
  EXPECT_EQ(env.npnt, 7);
  EXPECT_EQ(env.pnt_arr[4][2], 3.5);
  // The merge's own overlap step clears the code only in the gap case.
  fill(1, 8, 5, [](int, int j) { return double(j); });
  ierr = 450;
  phaseenv::removeoverlap(1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(env.gap);
}

}  // namespace
