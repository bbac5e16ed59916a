// The library's property requests: every input pair fed back from states of
// pure propane (liquid, vapour, supercritical, two-phase) and of a binary, the
// units of the answers, the phase selectors and the refusal texts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/entries/pcp_saft.hpp"
#include "chainpolar/envelope/phaseenv.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"

namespace {

using fluid_module::store;
namespace fs = std::filesystem;

constexpr double NA = -8888.8;

struct Fluid {
  std::string dir;
  Fluid(const std::vector<std::string>& names, const std::vector<double>& z) {
    char tmpl[] = "/tmp/chainpolar_req_XXXXXX";
    dir = std::string(mkdtemp(tmpl)) + "/";
    ::setenv("ENTHALPIX_DATA", dir.c_str(), 1);
    fs::copy_file(std::string(ENTHALPIX_SOURCE_DIR) + "/data/fluids/BIPs.mix", dir + "BIPs.mix");
    std::string msg;
    pcp_saft::setfluid(static_cast<int>(names.size()), names, z.data(), msg);
    EXPECT_EQ(msg, "No errors");
  }
  ~Fluid() { fs::remove_all(dir); }
};

// A state as the requests return it (degC, bar, per kg) and in molar SI.
struct State {
  double T = NA, P = NA, v = NA, u = NA, h = NA, s = NA, q = NA;
  double cv = NA, D[6] = {NA, NA, NA, NA, NA, NA};
  std::array<double, 20> x{}, y{}, lnphi{};
  std::string msg;
};

double per_kg(const double* c) {
  double m = 0;
  for (int i = 0; i < store.n; ++i) m += c[i] * store.molmas[i];
  return 1000.0 / m;
}

// Runs a request from molar SI inputs (the slots of the pair set from `in`).
State request(const std::string& spec, const State& in, int mode = 0) {
  State r = in;
  pcp_saft::tmdprop(spec, mode, r.T, r.P, r.v, r.u, r.h, r.s, r.q, r.cv, r.D[0], r.D[1], r.D[2], r.D[3], r.D[4],
                    r.D[5], r.x.data(), r.y.data(), r.lnphi.data(), r.msg);
  return r;
}

// The returned state back in molar SI with the overall composition.
State molar(const State& r) {
  State m = r;
  const double f = per_kg(store.z.data());
  m.T = r.T + 273.15;
  m.P = r.P * 1e5;
  m.v = r.v / f;
  m.u = r.u * 1000 / f;
  m.h = r.h * 1000 / f;
  m.s = r.s * 1000 / f;
  return m;
}

// Feeds every pair of the state back: T and P (and q) come back.
void round_trip(const State& st, double tol, const char* label) {
  struct Pair {
    const char* spec;
    double State::*a;
    double State::*b;
  };
  const Pair pairs[] = {
      {"Tv    ", &State::T, &State::v}, {"vP    ", &State::v, &State::P}, {"Ts    ", &State::T, &State::s},
      {"vu    ", &State::v, &State::u}, {"vh    ", &State::v, &State::h}, {"vs    ", &State::v, &State::s},
      {"Pu    ", &State::P, &State::u}, {"Ph    ", &State::P, &State::h}, {"Ps    ", &State::P, &State::s},
      {"hs    ", &State::h, &State::s}, {"Tv_old", &State::T, &State::v}, {"vu_new", &State::v, &State::u},
      {"Ph_new", &State::P, &State::h}, {"Ps_new", &State::P, &State::s}, {"TP_new", &State::T, &State::P},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::string(label) + " " + p.spec);
    State in;
    in.*p.a = st.*p.a;
    in.*p.b = st.*p.b;
    const State back = request(p.spec, in);
    ASSERT_EQ(back.msg, "No errors");
    const State m = molar(back);
    EXPECT_NEAR(m.T, st.T, tol * st.T);
    EXPECT_NEAR(m.P, st.P, tol * st.P);
    // (T, P) of a saturated state does not fix q.
    const bool tp = std::string(p.spec) == "TP_new";
    if (st.q > 0 && st.q < 1 && !tp) {
      EXPECT_NEAR(m.q, st.q, 1e-5);
    }
  }
}

// Feeds every pair in its single-phase form on the root `root` ('L' or 'V'):
// T and P come back. (The cold liquid at 200 K, whose isenthalp leaves the ph
// searches' temperature range short of 1000 bar, the upper end of the (h, s)
// pressure search, comes back too: that search then ends where the isenthalp
// still has a state.)
void round_trip_1ph(const State& st, char root, double tol, const char* label) {
  struct Pair {
    const char* pair;
    double State::*a;
    double State::*b;
  };
  const Pair pairs[] = {
      {"TP", &State::T, &State::P}, {"Tv", &State::T, &State::v}, {"vP", &State::v, &State::P},
      {"Ts", &State::T, &State::s}, {"vu", &State::v, &State::u}, {"vh", &State::v, &State::h},
      {"vs", &State::v, &State::s}, {"Pu", &State::P, &State::u}, {"Ph", &State::P, &State::h},
      {"Ps", &State::P, &State::s}, {"hs", &State::h, &State::s},
  };
  for (const Pair& p : pairs) {
    const std::string spec = std::string(p.pair) + "_" + root + "ph";
    SCOPED_TRACE(std::string(label) + " " + spec);
    State in;
    in.*p.a = st.*p.a;
    in.*p.b = st.*p.b;
    const State back = request(spec, in);
    ASSERT_EQ(back.msg, "No errors");
    const State m = molar(back);
    EXPECT_NEAR(m.T, st.T, tol * st.T);
    EXPECT_NEAR(m.P, st.P, tol * st.P);
    EXPECT_NEAR(m.v, st.v, 10 * tol * st.v);
  }
}

TEST(Requests, PurePropaneRoundTrips) {
  Fluid f({"propane"}, {1.0});
  const double cases[][2] = {{250, 20e5}, {300, 5e5}, {420, 60e5}, {200, 1e5}};
  for (const auto& c : cases) {
    State in;
    in.T = c[0], in.P = c[1];
    const State r = request("TP    ", in);
    ASSERT_EQ(r.msg, "No errors");
    round_trip(molar(r), 1e-7, "TP");
    // Liquid (q = 0 below tc) on the liquid-like root, vapour on the vapour-like one.
    round_trip_1ph(molar(r), r.q == 0 ? 'L' : 'V', 1e-7, "TP");
  }
  // A two-phase state from "Tq".
  State in;
  in.T = 280, in.q = 0.4;
  const State r = request("Tq    ", in);
  ASSERT_EQ(r.msg, "No errors");
  State st = molar(r);
  st.q = r.q;
  round_trip(st, 1e-7, "Tq");
  State pq;
  pq.P = st.P, pq.q = 0.4;
  const State back = request("Pq    ", pq);
  EXPECT_NEAR(back.T + 273.15, 280, 1e-7 * 280);
  // The lever rule: v between the saturated volumes at q.
  State l = request("Tq    ", [] { State s; s.T = 280, s.q = 0; return s; }());
  State v = request("Tq    ", [] { State s; s.T = 280, s.q = 1; return s; }());
  EXPECT_NEAR(r.v, 0.6 * l.v + 0.4 * v.v, 1e-9 * r.v);
}

TEST(Requests, BinaryRoundTrips) {
  Fluid f({"propane", "n-butane"}, {0.5, 0.5});
  for (const auto& c : std::vector<std::array<double, 2>>{{300, 20e5}, {350, 2e5}, {300, 5e5}}) {
    State in;
    in.T = c[0], in.P = c[1];
    const State r = request("TP    ", in);
    ASSERT_EQ(r.msg, "No errors");
    State st = molar(r);
    round_trip(st, 1e-5, "binary");
    if (r.q <= 0 || r.q >= 1) round_trip_1ph(st, r.q <= 0 ? 'L' : 'V', 1e-5, "binary");
    // A two-phase state comes back from its quality along either isobar or isochore.
    if (r.q > 0 && r.q < 1) {
      State pq;
      pq.P = st.P, pq.q = r.q;
      const State bp = request("Pq    ", pq);
      ASSERT_EQ(bp.msg, "No errors");
      EXPECT_NEAR(molar(bp).T, st.T, 1e-5 * st.T);
      EXPECT_NEAR(molar(bp).v, st.v, 1e-4 * st.v);
      State vq;
      vq.v = st.v, vq.q = r.q;
      const State bv = request("vq    ", vq);
      ASSERT_EQ(bv.msg, "No errors");
      EXPECT_NEAR(molar(bv).T, st.T, 1e-5 * st.T);
      EXPECT_NEAR(molar(bv).P, st.P, 1e-5 * st.P);
    }
  }
}

// "Tm" gives the spinodal pressure and volume of each branch; "Pm" at that
// pressure gives the temperature back (and prints its four search lines).
TEST(Requests, SpinodalPairsComeBack) {
  Fluid f({"propane"}, {1.0});
  for (double m : {0.0, 1.0}) {
    SCOPED_TRACE(m);
    State in;
    in.T = 360, in.q = m;
    const State t = request("Tm    ", in);
    ASSERT_EQ(t.msg, "No errors");
    ASSERT_GT(t.P, 0.0);
    State back;
    back.P = t.P * 1e5, back.q = m;
    testing::internal::CaptureStdout();
    const State p = request("Pm    ", back);
    const std::string lines = testing::internal::GetCapturedStdout();
    ASSERT_EQ(p.msg, "No errors");
    EXPECT_NEAR(p.T + 273.15, 360, 1e-7 * 360);
    EXPECT_NEAR(p.v, t.v, 1e-6 * t.v);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4);
  }
  State in;
  in.T = 360, in.q = 0.5;
  EXPECT_EQ(request("Tm    ", in).msg, "Function Tm: metastable state m = 0 (liquid) or m = 1 (vapor)");
  in.P = 10e5;
  EXPECT_EQ(request("Pm    ", in).msg, "Function Pm: metastable state m = 0 (liquid) or m = 1 (vapor)");
}

TEST(Requests, UnitsAndSecondaryValues) {
  Fluid f({"propane"}, {1.0});
  State in;
  in.T = 300, in.P = 20e5;
  const State r = request("TP    ", in, 3);
  ASSERT_EQ(r.msg, "No errors");
  EXPECT_NEAR(r.T, 26.85, 1e-12);
  EXPECT_NEAR(r.P, 20.0, 1e-12);
  EXPECT_GT(1 / r.v, 450.0);  // liquid propane, kg/m3
  EXPECT_LT(1 / r.v, 550.0);
  EXPECT_GT(r.cv, 1.0);  // kJ/(kg K)
  EXPECT_LT(r.cv, 3.0);
  // dP/dv per (m3/kg) against a difference of the pressure in v along T.
  State a, b;
  a.T = b.T = 300;
  a.v = molar(r).v * (1 + 1e-6);
  b.v = molar(r).v * (1 - 1e-6);
  const State ra = request("Tv_Lph", a), rb = request("Tv_Lph", b);
  EXPECT_NEAR(r.D[1], (ra.P - rb.P) * 1e5 / (ra.v - rb.v), 1e-5 * std::fabs(r.D[1]));
  EXPECT_LT(r.lnphi[0], 0.0);
  EXPECT_EQ(r.lnphi[1], 0.0);
}

TEST(Requests, RefusalsAndUnknownPairs) {
  Fluid f({"propane"}, {1.0});
  State in;
  in.T = 300, in.P = 1e5;
  EXPECT_EQ(request("tp    ", in).msg, "PCP-SAFT error: calculation as function of tp     not available.");
  EXPECT_EQ(request("xy_all", in).msg, "PCP-SAFT error: calculation as function of xy_all not available.");
  for (const char* p : {"Pq", "Tq", "vq", "Pm", "Tm"})
    EXPECT_EQ(request(std::string(p) + "_Lph", in).msg,
              std::string("Function '") + p + "' not available for single phase calculations...");
  // T and P come back in degrees Celsius and bar also after a refusal.
  const State r = request("tp    ", in);
  EXPECT_NEAR(r.T, 26.85, 1e-12);
  EXPECT_NEAR(r.P, 1.0, 1e-12);

  std::array<double, 3> v{}, u{}, h{}, s{}, q{}, cv{}, d1{}, d2{}, d3{}, d4{}, d5{}, d6{};
  std::array<double, 20> x{}, y{};
  std::array<double, 60> lnphi{};
  double T = 300, P = 1e5;
  std::string msg;
  pcp_saft::tmdprop_allphase("Pq_Lph", 0, T, P, v.data(), u.data(), h.data(), s.data(), q.data(), cv.data(),
                             d1.data(), d2.data(), d3.data(), d4.data(), d5.data(), d6.data(), x.data(), y.data(),
                             lnphi.data(), msg);
  EXPECT_EQ(msg, "Function \"Pq\" not available for single phase calculations...");
  T = 300, P = 1e5;
  pcp_saft::tmdprop_allphase("Pm_all", 0, T, P, v.data(), u.data(), h.data(), s.data(), q.data(), cv.data(),
                             d1.data(), d2.data(), d3.data(), d4.data(), d5.data(), d6.data(), x.data(), y.data(),
                             lnphi.data(), msg);
  EXPECT_EQ(msg, "PCP-SAFT error: calculation as function of Pm_all not available.");
}

// A state outside the fluid's temperature range is refused whatever pair names
// it, as (T, P) refuses it: benzene's range starts at 224.9 K. A mixture's
// quality and volume solvers and a pure fluid's (P, q) answered such states.
TEST(Requests, StatesBelowTheLowestTemperatureAreRefused) {
  const std::string low = "Temperature less than minimum temperature...";
  {
    Fluid f({"benzene", "cyclohexane"}, {0.5, 0.5});
    ASSERT_NEAR(store.tlowest, 224.9, 1e-9);
    struct Case {
      const char* spec;
      double T, P, v, q;
    } cases[] = {{"TP", 200, 1e5, NA, NA}, {"Tq", 200, NA, NA, 0}, {"Tq", 200, NA, NA, 1},
                 {"Tv", 200, NA, 1e-4, NA}, {"Pq", NA, 11, NA, 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.spec);
      State in;
      in.T = c.T, in.P = c.P, in.v = c.v, in.q = c.q;
      EXPECT_EQ(request(c.spec, in).msg, low);
    }
    // The limit itself is in the range.
    State in;
    in.T = store.tlowest, in.q = 0;
    EXPECT_EQ(request("Tq", in).msg, "No errors");
  }
  Fluid f({"benzene"}, {1.0});
  State in;
  in.P = 11, in.q = 0;  // saturated at about 201 K
  EXPECT_EQ(request("Pq", in).msg, low);
}

// Methane/propane liquids at 150-200 K: towards low pressures their isenthalp
// leaves the range at tlowest, (P, h) has no state there, and the (h, s) search
// from the range's lowest pressure found no bracket ("root not bracketed").
TEST(Requests, ColdMixtureLiquidComesBackFromHs) {
  Fluid f({"methane", "propane"}, {0.5, 0.5});
  for (auto [T, P] : {std::pair{150.0, 50e5}, {170.0, 50e5}, {200.0, 100e5}}) {
    SCOPED_TRACE(testing::Message() << T << " K, " << P << " Pa");
    State in;
    in.T = T, in.P = P;
    const State ref = molar(request("TP    ", in));
    ASSERT_EQ(ref.msg, "No errors");
    ASSERT_EQ(ref.q, 0);
    State hs;
    hs.h = ref.h, hs.s = ref.s;
    const State back = molar(request("hs    ", hs));
    ASSERT_EQ(back.msg, "No errors");
    EXPECT_NEAR(back.T, T, 1e-6 * T);
    EXPECT_NEAR(back.P, P, 1e-5 * P);
  }
}

// Methane/propane at 1 bar: its bubble temperature lies below the range (147.9 K),
// so the (v, P) solver, which brackets two-phase states by the bubble and dew
// points, refused them ("input pressure out of range"); 200 K and 150 K come back,
// also through the other volume pairs.
TEST(Requests, TwoPhaseStateWithoutABubblePointInRangeComesBackFromPv) {
  Fluid f({"methane", "propane"}, {0.5, 0.5});
  for (auto [T, P] : {std::pair{200.0, 1e5}, {150.0, 0.2e5}}) {
    SCOPED_TRACE(testing::Message() << T << " K, " << P << " Pa");
    State in;
    in.T = T, in.P = P;
    const State ref = molar(request("TP    ", in));
    ASSERT_EQ(ref.msg, "No errors");
    ASSERT_GT(ref.q, 0);
    ASSERT_LT(ref.q, 1);
    State pv;
    pv.P = P, pv.v = ref.v;
    const State back = molar(request("vP    ", pv));
    ASSERT_EQ(back.msg, "No errors");
    EXPECT_NEAR(back.T, T, 1e-6 * T);
    EXPECT_NEAR(back.q, ref.q, 1e-6);
    // (v, h), (v, s), (v, u): a mixture's search starts 10 K above tlowest, and the
    // state at 150 K answered "root not bracketed"; it is searched from tlowest then.
    for (auto [spec, m] : {std::pair{"vh    ", &State::h}, {"vs    ", &State::s}, {"vu    ", &State::u}}) {
      SCOPED_TRACE(spec);
      State vx;
      vx.v = ref.v;
      vx.*m = ref.*m;
      const State b = molar(request(spec, vx));
      ASSERT_EQ(b.msg, "No errors");
      EXPECT_NEAR(b.T, T, 1e-6 * T);
      EXPECT_NEAR(b.P, P, 1e-5 * P);
    }
  }
}

TEST(Requests, PhasesOfATwoPhaseBinary) {
  Fluid f({"propane", "n-butane"}, {0.5, 0.5});
  std::array<double, 3> v{}, u{}, h{}, s{}, q{}, cv{}, d1{}, d2{}, d3{}, d4{}, d5{}, d6{};
  std::array<double, 20> x{}, y{};
  std::array<double, 60> lnphi{};
  double T = 300, P = 5e5;
  std::string msg;
  pcp_saft::tmdprop_allphase("TP_all", 3, T, P, v.data(), u.data(), h.data(), s.data(), q.data(), cv.data(),
                             d1.data(), d2.data(), d3.data(), d4.data(), d5.data(), d6.data(), x.data(), y.data(),
                             lnphi.data(), msg);
  ASSERT_EQ(msg, "No errors");
  ASSERT_GT(q[0], 0.0);
  ASSERT_LT(q[0], 1.0);
  EXPECT_GT(y[0], x[0]);  // propane is the lighter one
  // Overall volume per kg of feed from the phases per kg of their own.
  const double fz = per_kg(store.z.data()), fx = per_kg(x.data()), fy = per_kg(y.data());
  EXPECT_NEAR(v[0] / fz, q[0] * v[1] / fy + (1 - q[0]) * v[2] / fx, 1e-9 * v[0] / fz);
  EXPECT_EQ(cv[0], NA);
  EXPECT_GT(cv[1], 0.0);
  EXPECT_GT(cv[2], 0.0);
  // Equal fugacities of the two phases.
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(std::log(y[i]) + lnphi[2 + i], std::log(x[i]) + lnphi[4 + i], 1e-6);

  double vs = 0, hs = 0, ss = 0, us = 0, qs = 0, vl = 0, vv = 0, hl = 0, hv = 0, sl = 0, sv = 0, ul = 0, uv = 0;
  T = 300, P = 5e5;
  pcp_saft::tmdpropsat("TP    ", T, P, vs, hs, ss, us, qs, x.data(), y.data(), vl, vv, hl, hv, sl, sv, ul, uv, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_NEAR(vl, v[2], 1e-12 * vl);
  EXPECT_NEAR(vv, v[1], 1e-12 * vv);
  T = 300, P = 50e5;
  pcp_saft::tmdpropsat("TP    ", T, P, vs, hs, ss, us, qs, x.data(), y.data(), vl, vv, hl, hv, sl, sv, ul, uv, msg);
  EXPECT_EQ(vl, NA);
  EXPECT_EQ(uv, NA);
}

// A one-phase state of a mixture at (T, P) with its ln phi, against calc_v and
// ln phi at that root formed outside any request, bit for bit: so also after a
// component or pair parameter is written in place between two requests (as the
// fitting routines do), which the next request must follow.
TEST(Requests, OnePhaseMixtureStateFollowsParametersWrittenInPlace) {
  Fluid f({"methane", "propane"}, {0.5, 0.5});
  struct Case {
    double T, P;
  };
  const Case cases[] = {{300, 10e5}, {223.15, 100e5}, {350, 100e5}};
  struct Change {
    const char* what;
    double* place;
    double by;
  };
  const Change changes[] = {{"none", nullptr, 0},
                            {"sigma", &store.sigma[0], 0.05},
                            {"epsil", &store.epsil[1], 7.0},
                            {"mseg", &store.mseg[1], 0.1},
                            {"k_ij", &store.k_ij(0, 1), 0.03}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    std::array<double, 20> before{};
    for (const Change& ch : changes) {
      SCOPED_TRACE(ch.what);
      const double old = ch.place ? *ch.place : 0;
      if (ch.place) *ch.place = old + ch.by;
      State in;
      in.T = c.T, in.P = c.P;
      const State r = request("TP    ", in, 2);
      ASSERT_EQ(r.msg, "No errors");
      ASSERT_TRUE(r.q == 0 || r.q == 1) << r.q;
      double v = 0;
      std::string msg;
      calc_vrho_module::calc_v(c.T, c.P, r.q == 1 ? 2 : 1, v, msg);
      ASSERT_EQ(msg, "No errors");
      std::array<double, 20> lnphi{};
      calc_lnphi_module::calc_lnphi_tprho(2, store.z.data(), c.T, c.P, 6.022045e-7 / v, lnphi.data());
      EXPECT_EQ(r.v, v * per_kg(store.z.data()));
      EXPECT_EQ(r.lnphi, lnphi);
      if (ch.place) {
        EXPECT_NE(r.lnphi, before);
        *ch.place = old;
      } else {
        before = r.lnphi;
      }
    }
  }
}

TEST(Requests, SetUpTracesTheEnvelopeAndKeepsItsCriticalPoint) {
  Fluid f({"methane", "propane"}, {0.5, 0.5});
  EXPECT_GT(phaseenv::env.npnt, 10);
  EXPECT_TRUE(phaseenv::env.hasphaseenv);
  const double tc = store.tc, pc = store.pc;
  EXPECT_GT(tc, 0.5 * store.tci[0] + 0.5 * store.tci[1] + 20);  // not the pseudo-critical point
  std::vector<double> T(5000), P(5000), X(20 * 5000), Y(20 * 5000);
  int npnt = 0;
  pcps_phaseenvelope(&npnt, T.data(), P.data(), X.data(), Y.data());
  EXPECT_EQ(npnt, phaseenv::env.npnt);
  EXPECT_TRUE(phaseenv::env.hasphaseenv);
  EXPECT_EQ(store.tc, tc);
  EXPECT_EQ(store.pc, pc);
  // The kij entries: a bubble pressure at a trial k_ij; q other than 0 or 1 computes nothing.
  double Pb = 7;
  std::string msg;
  pcp_saft::p_kij(0.0, 200, 0.5, Pb, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(Pb, 7.0);
  pcp_saft::p_kij(0.0, 200, 0.0, Pb, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_GT(Pb, 1e6);
}

TEST(Requests, PureFluidAnswersNoEnvelopeWhateverTheMixtureBeforeLeft) {
  // A mixture's set-up traces its envelope; asking for it answers that trace.
  // Neither may reach the pure fluid selected next.
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "mixture envelope asked for" : "mixture set up only");
    {
      Fluid mix({"methane", "propane"}, {0.5, 0.5});
      if (asked) {
        std::vector<double> T(5000), P(5000), X(20 * 5000), Y(20 * 5000);
        int n = 0;
        pcps_phaseenvelope(&n, T.data(), P.data(), X.data(), Y.data());
        ASSERT_GT(n, 10);
      }
    }
    Fluid pure({"propane"}, {1.0});
    constexpr double kGuard = 7.0;
    std::vector<double> T(5000, kGuard), P(5000, kGuard), X(20 * 5000, kGuard), Y(20 * 5000, kGuard);
    int npnt = 99;
    pcps_phaseenvelope(&npnt, T.data(), P.data(), X.data(), Y.data());
    EXPECT_EQ(npnt, 0);
    for (const auto* a : {&T, &P, &X, &Y})
      EXPECT_EQ(std::count(a->begin(), a->end(), kGuard), static_cast<long>(a->size()));
  }
}

// A quality request that answers "No errors" answers a two-phase state of that
// quality: both phases sum to 1 and their lever gives the feed. Close to the
// critical point of methane to n-butane the flash's q along the isotherm 0.5 K
// below tc drops from 0.31 to a stable liquid within 0.002 bar; the search for
// q = 0.1 closed on that drop and answered the liquid (y = 0) with q = 0.1.
TEST(Requests, QualityStatesNearTheCriticalPointAreTwoPhaseStatesOfThatQuality) {
  Fluid f({"methane", "ethane", "propane", "n-butane"}, {0.4, 0.3, 0.2, 0.1});
  struct Case {
    const char* spec;
    double value;  // T [K] or P [Pa]
    double q;
    bool answers;  // a state is expected (away from the drop)
  };
  const double T = 320.6417244286073;  // 0.5 K below the envelope's tc
  const Case cases[] = {
      {"Tq    ", T, 0.1, false}, {"Tq    ", T, 0.2, false}, {"Tq    ", T, 0.5, true},
      {"Tq    ", T, 0.9, true},  {"Tq    ", 300.0, 0.1, true}, {"Pq    ", 60e5, 0.1, true},
      {"Pq    ", 84.0e5, 0.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " " + std::to_string(c.value) + " q " + std::to_string(c.q));
    State in;
    (c.spec[0] == 'T' ? in.T : in.P) = c.value;
    in.q = c.q;
    const State r = request(c.spec, in);
    if (c.answers) {
      ASSERT_EQ(r.msg, "No errors");
    }
    if (r.msg != "No errors") continue;
    EXPECT_EQ(r.q, c.q);
    double sx = 0, sy = 0;
    for (int i = 0; i < store.n; ++i) {
      sx += r.x[i];
      sy += r.y[i];
      EXPECT_NEAR((1 - c.q) * r.x[i] + c.q * r.y[i], store.z[i], 1e-8) << i;
    }
    EXPECT_NEAR(sx, 1.0, 1e-12);
    EXPECT_NEAR(sy, 1.0, 1e-12);
  }
}

// (T, P) inside the envelope next to the critical point splits. There the
// phases differ little: the stability test took a tangent-plane distance of a
// few 1e-8 for zero (the feed came back liquid below tc above pc, vapour above
// tc), and the substitution stopped on steps below 1e-7 far from the split (q
// 0.016 for 0.366). The answer is the split of equal fugacities (to 1e-9), the
// liquid the denser phase, with a Gibbs energy below the feed's.
TEST(Requests, StatesInsideTheEnvelopeNextToTheCriticalPointSplit) {
  const std::vector<std::string> c4 = {"methane", "ethane", "propane", "n-butane"};
  const std::vector<double> z4 = {0.4, 0.3, 0.2, 0.1};
  const std::vector<std::string> gas = {"nitrogen", "carbon dioxide", "methane", "ethane", "propane"};
  const std::vector<double> zgas = {0.05, 0.1, 0.6, 0.15, 0.1};
  const std::vector<std::string> c3w = {"propane", "methanol", "water"};
  const std::vector<double> z3w = {0.2, 0.4, 0.4};
  struct Case {
    const std::vector<std::string>& names;
    const std::vector<double>& z;
    double T, P, q;  // K, Pa; the converged split's vapour fraction
  };
  const Case cases[] = {
      {c4, z4, 320.6225, 84.714e5, 0.2170172},     // was liquid (0.5 K below tc, above pc)
      {c4, z4, 320.5459, 84.72658e5, 0.2278537},   // was liquid
      {c4, z4, 321.6559, 84.42205e5, 0.7403319},   // was vapour (0.5 K above tc)
      {gas, zgas, 253.5282, 87.17098e5, 0.3662502},  // was a split of q 0.0157
      // 0.05 K inside the bubble line (528.50 K at 161 bar), next to the critical
      // point (529.97 K, 161.83 bar), where the stored points' chord runs outside
      // it and the nearest stored point is a dew point: was liquid.
      {c3w, z3w, 528.55, 161e5, 0.1388830},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[0] + " " + std::to_string(c.T) + " K " + std::to_string(c.P) + " Pa");
    Fluid f(c.names, c.z);
    State in;
    in.T = c.T;
    in.P = c.P;
    const State r = request("TP    ", in);
    ASSERT_EQ(r.msg, "No errors");
    EXPECT_NEAR(r.q, c.q, 1e-5);
    if (!(r.q > 0 && r.q < 1)) continue;
    const int n = store.n;
    std::array<double, 20> lx{}, ly{}, lz{};
    int type = 0, ierr = 0;
    eos_bridge::fugacoeff(1, 0, n, r.x.data(), c.T, c.P / 1e5, lx.data(), nullptr, nullptr, nullptr, type, ierr);
    eos_bridge::fugacoeff(1, 0, n, r.y.data(), c.T, c.P / 1e5, ly.data(), nullptr, nullptr, nullptr, type, ierr);
    eos_bridge::fugacoeff(1, 0, n, c.z.data(), c.T, c.P / 1e5, lz.data(), nullptr, nullptr, nullptr, type, ierr);
    double g = 0;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR((1 - r.q) * r.x[i] + r.q * r.y[i], c.z[i], 1e-10) << i;
      EXPECT_NEAR(std::log(r.x[i]) + lx[i], std::log(r.y[i]) + ly[i], 1e-9) << i;
      g += (1 - r.q) * r.x[i] * (std::log(r.x[i]) + lx[i]) + r.q * r.y[i] * (std::log(r.y[i]) + ly[i]) -
           c.z[i] * (std::log(c.z[i]) + lz[i]);
    }
    EXPECT_LT(g, 0);
    double rx = 0, ry = 0;
    calc_vrho_module::calc_rho(n, r.x.data(), c.T, c.P, -1, rx);
    calc_vrho_module::calc_rho(n, r.y.data(), c.T, c.P, -1, ry);
    EXPECT_GT(rx, ry);
  }
}

// Bubble and dew points between the cubic estimate of the cricondenbar or
// cricondentherm and the envelope's maximum were refused as out of range
// (methane..n-butane: P 85.41 against 85.44 bar, T 333.20 against 334.07 K). They
// are answered, and the answer is that point: the other variable asked back
// gives the given one.
TEST(Requests, BubbleAndDewPointsUpToTheEnvelopesMaxima) {
  Fluid f({"methane", "ethane", "propane", "n-butane"}, {0.4, 0.3, 0.2, 0.1});
  struct Case {
    const char* spec;  // "Pq" or "Tq"
    double value;      // Pa or K
    double q;
  };
  const Case cases[] = {{"Pq    ", 85.43e5, 0}, {"Pq    ", 85.44e5, 0}, {"Tq    ", 333.6, 1}, {"Tq    ", 334.07, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + std::to_string(c.value));
    State in;
    const bool by_p = c.spec[0] == 'P';
    (by_p ? in.P : in.T) = c.value;
    in.q = c.q;
    const State r = molar(request(c.spec, in));
    ASSERT_EQ(r.msg, "No errors");
    State back;
    (by_p ? back.T : back.P) = by_p ? r.T : r.P;
    back.q = c.q;
    const State b = molar(request(by_p ? "Tq    " : "Pq    ", back));
    ASSERT_EQ(b.msg, "No errors");
    EXPECT_NEAR(by_p ? b.P : b.T, c.value, 1e-6 * c.value);
  }
}

// Propane/methanol/water 0.2/0.4/0.4: the bubble-end sweep stalls at 359 K and
// its part that located a critical point (371 K, 164.6 bar) is dropped when the
// sweeps are joined; that point went in between dew-end points at 522 and 536 K,
// where every ln K changes sign, and as tc it made every one-phase state above
// 371 K a vapour (q = 1), dense liquids at 200 bar included. The critical point
// is the one of that segment, and those liquids are liquids.
// CO2/n-decane 0.7/0.3 likewise answered tcrit -155.40 C (117.75 K) for a
// critical point between envelope points at 510.8 and 547.7 K.
TEST(Requests, CriticalPointOfAMixtureLiesOnItsEnvelope) {
  const std::vector<std::pair<std::vector<std::string>, std::vector<double>>> mixtures = {
      {{"carbon dioxide", "n-decane"}, {0.7, 0.3}}, {{"propane", "methanol", "water"}, {0.2, 0.4, 0.4}}};
  for (const auto& [names, z] : mixtures) {
    SCOPED_TRACE(names[0]);
    Fluid f(names, z);
    const int cp = phaseenv::env.idx_cp;
    ASSERT_GT(cp, 1);
    const int n = store.n;
    const double t0 = std::exp(phaseenv::env.pnt_arr[cp - 2][n]), t1 = std::exp(phaseenv::env.pnt_arr[cp][n]);
    EXPECT_GT(store.tc, std::min(t0, t1));
    EXPECT_LT(store.tc, std::max(t0, t1));
  }
  Fluid f({"propane", "methanol", "water"}, {0.2, 0.4, 0.4});
  struct Case {
    double T, P, q;  // K, Pa
  };
  const Case cases[] = {{420, 200e5, 0}, {460, 170e5, 0}, {500, 250e5, 0}, {560, 250e5, 1}, {460, 20e5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.T) + " K " + std::to_string(c.P) + " Pa");
    State in;
    in.T = c.T;
    in.P = c.P;
    const State r = request("TP    ", in);
    ASSERT_EQ(r.msg, "No errors");
    EXPECT_EQ(r.q, c.q);
  }
}

// Above the critical temperature (or pressure) a mixture whose critical point
// lies there has no bubble point (or no dew point) at that temperature: the
// search walks on into the other line of the envelope, whose point has the feed
// as the other phase, and answered it with q = 0 (q = 1) and No errors. Such a
// state does not exist; states of the quality asked next to them are answered,
// the feed on its own side (the incipient vapour of a bubble point richer in
// the lightest component, the incipient liquid of a dew point poorer).
TEST(Requests, SaturatedStatesAreOnTheirOwnLine) {
  struct Case {
    std::vector<std::string> names;
    std::vector<double> z;
    const char* spec;
    double value;  // K or Pa
    double q;
    bool exists;
  };
  const std::vector<std::string> c4 = {"methane", "ethane", "propane", "n-butane"};
  const std::vector<double> z4 = {0.4, 0.3, 0.2, 0.1};
  const std::vector<std::string> cd = {"carbon dioxide", "n-decane"};
  const std::vector<double> zcd = {0.7, 0.3};
  const Case cases[] = {
      {c4, z4, "Tq    ", 330, 0, false},     // 9 K above tc: was its dew pressure 79.7 bar
      {c4, z4, "Tq    ", 330, 1, true},
      {c4, z4, "Pq    ", 85.26e5, 1, false},  // above pc: was a bubble temperature, 317.61 K
      {c4, z4, "Pq    ", 85.26e5, 0, true},
      {c4, z4, "Pq    ", 84.0e5, 1, true},
      {c4, z4, "Pq    ", 84.0e5, 0, true},
      {c4, z4, "Tq    ", 300, 0, true},
      {cd, zcd, "Pq    ", 150e5, 1, false},   // above pc
      {cd, zcd, "Pq    ", 150e5, 0, true},
      {cd, zcd, "Tq    ", 540, 0, false},     // above tc
      {cd, zcd, "Tq    ", 540, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[0] + " " + c.spec + std::to_string(c.value) + " q " + std::to_string(c.q));
    Fluid f(c.names, c.z);
    State in;
    const bool by_p = c.spec[0] == 'P';
    (by_p ? in.P : in.T) = c.value;
    in.q = c.q;
    const State r = request(c.spec, in);
    if (!c.exists) {
      EXPECT_EQ(r.msg, by_p ? "For this input of P and q no solution exists..."
                            : "For this input of T and q no solution exists...");
      continue;
    }
    ASSERT_EQ(r.msg, "No errors");
    if (c.q == 0)
      EXPECT_GT(r.y[0], c.z[0]);
    else
      EXPECT_LT(r.x[0], c.z[0]);
  }
}

// A given value that no state of the fluid's range has is refused at once: a
// volume larger than the vapour's at the highest temperature and the lowest
// pressure of the range (1000 Pa for a mixture, 1 Pa for a pure fluid), and a
// given temperature outside the range. sPCP-SAFT ethylene/methanol/ethanol
// (v, h) at 1e300 m3/kg ran the general flash for 2-5 s before it refused, and
// (T, v) at 1e30 m3/kg, 973 K answered a liquid (q = 0) with "No errors".
// Volumes just inside the bound are answered as before.
TEST(Requests, GivenValuesOutsideTheRangeAreRefusedAtOnce) {
  struct Case {
    std::vector<std::string> names;
    bool simplified;
    const char* spec;
    double a, b;      // molar SI; the volume in units of the range's largest where vmax_units
    bool vmax_units;  // a or b (the volume) is a multiple of the largest volume
    const char* msg;  // nullptr: answered
  };
  const std::vector<std::string> mix = {"ethylene", "methanol", "ethanol"};
  const Case cases[] = {
      {mix, true, "vh    ", 1e300, -1000, false, "Input vh: v > v(Tmax,Pmin)"},
      {mix, true, "vs    ", 1e300, 0, false, "Input vs: v > v(Tmax,Pmin)"},
      {mix, true, "vu    ", 1e300, -1000, false, "Input vu: v > v(Tmax,Pmin)"},
      {mix, true, "Tv    ", 973.15, 1e30, false, "Input Tv: v > v(Tmax,Pmin)"},
      {mix, true, "vq    ", 1e300, 0.5, false, "Input vq: v > v(Tmax,Pmin)"},
      {mix, true, "vP    ", 1.001, 1e5, true, "Input vP: v > v(Tmax,Pmin)"},
      {mix, true, "Tv    ", 1e300, 1e-3, false, "Temperature greater than maximum temperature..."},
      {mix, true, "Ts    ", 100, 0, false, "Temperature less than minimum temperature..."},
      {mix, true, "Tv    ", 973.15, 0.999, true, nullptr},
      {mix, false, "vh    ", 1.001, 0, true, "Input vh: v > v(Tmax,Pmin)"},
      {{"propane"}, false, "Tv    ", 300, 1.001, true, "Input Tv: v > v(Tmax,Pmin)"},
      {{"propane"}, false, "Tv    ", 300, 0.999, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
    std::vector<double> z(c.names.size(), 1.0 / c.names.size());
    if (c.simplified) z[0] += 111;
    Fluid f(c.names, z);
    double v_max = 0;
    std::string vmsg;
    calc_vrho_module::calc_v(store.thighest, store.plowest, 2, v_max, vmsg);
    ASSERT_EQ(vmsg, "No errors");
    State in;
    const std::string spec = c.spec;
    const bool v_first = spec[0] == 'v';
    double a = c.a, b = c.b;
    if (c.vmax_units) (v_first ? a : b) *= v_max;
    if (spec[0] == 'T') {
      in.T = a;
      (spec[1] == 'v' ? in.v : in.s) = b;
    } else {
      in.v = a;
      switch (spec[1]) {
        case 'h': in.h = b; break;
        case 's': in.s = b; break;
        case 'u': in.u = b; break;
        case 'q': in.q = b; break;
        case 'P': in.P = b; break;
      }
    }
    const State r = request(spec, in);
    if (c.msg == nullptr) {
      EXPECT_EQ(r.msg, "No errors");
      EXPECT_EQ(r.q, 1);
      continue;
    }
    EXPECT_EQ(r.msg, c.msg);
  }
}

// Methanol/cyclohexane (k_ij 0) splits into two liquids below about 320 K. The
// bubble point of such a feed is that of the feed as one liquid, where a vapour
// first forms from the liquid as fed (metastable against the liquid split just
// above it): an equilibrium of the feed liquid and the incipient vapour. It was
// refused ("Bubble/dew point calc.: too slow or no convergence.", then "For this
// input of T and q no solution exists..."): the feed's flash at the point splits
// it into two liquids, and the incipient vapour's composition is a liquid on its
// root of lower Gibbs energy. 54532.76 Pa is the answer of the earlier release.
TEST(Requests, BubblePointOfALiquidThatSplitsIntoTwoLiquids) {
  struct Case {
    double z1, T, P;  // K; P the bubble pressure [Pa], 0 where not known
  };
  const Case cases[] = {{0.5, 313.15, 54532.76}, {0.5, 300, 0}, {0.3, 305, 0}, {0.4, 310, 0}, {0.6, 319, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.z1) + " at " + std::to_string(c.T) + " K");
    Fluid f({"methanol", "cyclohexane"}, {c.z1, 1 - c.z1});
    const int n = store.n;
    State in;
    in.T = c.T;
    in.q = 0;
    const State r = request("Tq    ", in);
    ASSERT_EQ(r.msg, "No errors");
    const double P = r.P * 1e5;
    if (c.P != 0) {
      EXPECT_NEAR(P, c.P, 0.01);
    }
    // Feed liquid and incipient vapour at equal fugacities.
    double lf[20], lv[20];
    int po = 0, ierr = 0;
    eos_bridge::fugacoeff(1, 1, n, r.x.data(), c.T, r.P, lf, nullptr, nullptr, nullptr, po, ierr);
    eos_bridge::fugacoeff(1, -1, n, r.y.data(), c.T, r.P, lv, nullptr, nullptr, nullptr, po, ierr);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(r.x[i], store.z[i], 1e-12);
      EXPECT_NEAR(std::log(r.x[i]) + lf[i], std::log(r.y[i]) + lv[i], 1e-8);
    }
    // The incipient phase is a vapour, not a second liquid.
    double rho_feed = 0, rho_inc = 0;
    calc_vrho_module::calc_rho(n, r.x.data(), c.T, P, 1, rho_feed);
    calc_vrho_module::calc_rho(n, r.y.data(), c.T, P, 2, rho_inc);
    EXPECT_LT(rho_inc, 0.01 * rho_feed);
    // The pressure given back.
    State back_in;
    back_in.P = P;
    back_in.q = 0;
    const State back = request("Pq    ", back_in);
    ASSERT_EQ(back.msg, "No errors");
    EXPECT_NEAR(back.T + 273.15, c.T, 1e-6);
  }
}

// What the guide says of methanol/cyclohexane 0.5/0.5 at 313.15 K, where the
// feed splits into two liquids from its bubble pressure up: (T, P) answers the
// split (two liquids), (P, h) and (P, s) give it back; the pairs on the volume,
// whose general flash knows no liquid-liquid split, refuse it; (T, q) of
// a quality between 0 and 1 has no vapour-liquid split of that fraction there.
TEST(Requests, TwoLiquidRegionAnswersAndRefusals) {
  Fluid f({"methanol", "cyclohexane"}, {0.5, 0.5});
  const int n = store.n;
  constexpr double T = 313.15;
  State in;
  in.T = T;
  in.q = 0.5;
  EXPECT_EQ(request("Tq    ", in).msg, "For this input of T and q no solution exists...");
  in.P = 1.01 * 54532.76;
  const State tp = request("TP    ", in);
  ASSERT_EQ(tp.msg, "No errors");
  ASSERT_GT(tp.q, 0);
  ASSERT_LT(tp.q, 1);
  double rho_x = 0, rho_y = 0;
  calc_vrho_module::calc_rho(n, tp.x.data(), T, in.P, -1, rho_x);
  calc_vrho_module::calc_rho(n, tp.y.data(), T, in.P, -1, rho_y);
  EXPECT_GT(rho_x, 1e-3);  // both liquids (a vapour here: about 1e-5 per cubic angstrom)
  EXPECT_GT(rho_y, 1e-3);
  const State st = molar(tp);
  struct Pair {
    const char* spec;
    double State::*a;
    double State::*b;
    bool answered;
  };
  const Pair pairs[] = {
      {"Ph    ", &State::P, &State::h, true},  {"Ps    ", &State::P, &State::s, true},
      {"vh    ", &State::v, &State::h, false}, {"vs    ", &State::v, &State::s, false},
      {"vu    ", &State::v, &State::u, false}, {"Tv    ", &State::T, &State::v, false},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.spec);
    State pin;
    pin.*p.a = st.*p.a;
    pin.*p.b = st.*p.b;
    const State back = request(p.spec, pin);
    if (!p.answered) {
      EXPECT_NE(back.msg, "No errors");
      continue;
    }
    ASSERT_EQ(back.msg, "No errors");
    EXPECT_NEAR(back.T + 273.15, T, 1e-6 * T);
    EXPECT_NEAR(back.q, tp.q, 1e-5);
  }
}

// Bubble and dew points next to the critical point, where the stored points'
// interpolation runs through the critical point (every ln K zero): Newton ended
// a few 1e-4 from the trivial solution (methane/propane 0.5/0.5 0.2 K below tc:
// the incipient vapour's ln(y/z) of methane 1e-4 against 6.7e-3 on either side,
// P 85.3094 bar for 85.3141) or not at all (its dew points between 84.59 and
// 84.76 bar, just below pc: "too slow or no convergence"). Along the bubble line
// towards the critical point ln(y/z) falls smoothly, and the dew points are
// answered with equal fugacities.
TEST(Requests, BubbleAndDewPointsNextToTheCriticalPointFollowTheirLine) {
  Fluid f({"methane", "propane"}, {0.5, 0.5});
  const double tc = store.tc, pc = store.pc;
  double last = 1;
  for (const double dT : {-1.0, -0.5, -0.3, -0.2, -0.1, -0.05, -0.02}) {
    SCOPED_TRACE("Tq q = 0 at tc " + std::to_string(dT));
    State in;
    in.T = tc + dT;
    in.q = 0;
    const State r = request("Tq    ", in);
    ASSERT_EQ(r.msg, "No errors");
    const double lnk = std::log(r.y[0] / 0.5);
    EXPECT_GT(lnk, 1e-3);
    EXPECT_LT(lnk, last);
    last = lnk;
  }
  // 0.999: the continuation's corrector also ended next to the trivial solution
  // (x of methane 0.50007) at about the dew point's T until the ln K were checked.
  for (const double f : {0.9935, 0.996, 0.998, 0.999}) {
    SCOPED_TRACE("Pq q = 1 at pc x " + std::to_string(f));
    State in;
    in.P = f * pc;
    in.q = 1;
    const State r = request("Pq    ", in);
    ASSERT_EQ(r.msg, "No errors");
    const double T = r.T + 273.15;
    EXPECT_GT(T, tc);
    EXPECT_LT(r.x[0], 0.5 - 1e-3);
    std::array<double, 20> lx{}, lz{};
    const double z[2] = {0.5, 0.5};
    int type = 0, ierr = 0;
    eos_bridge::fugacoeff(1, 0, 2, r.x.data(), T, in.P / 1e5, lx.data(), nullptr, nullptr, nullptr, type, ierr);
    eos_bridge::fugacoeff(1, 0, 2, z, T, in.P / 1e5, lz.data(), nullptr, nullptr, nullptr, type, ierr);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(std::log(r.x[i]) + lx[i], std::log(z[i]) + lz[i], 1e-8) << i;
  }
}

// Between pc and the cricondenbar of a mixture whose critical point lies on the
// far side of it, the isobar enters the envelope at the bubble line's rise and
// leaves it at its fall: the (P, q) solver seeks the largest q between the two
// and the state between the rise and that. Two faults refused the states: the
// bubble point at the rise came back as the fall's (its pair of stored points
// spans the cricondenbar and Newton left it), so the two ends met; and the search
// for the largest q took the first estimate a stable feed's flash leaves (0.45
// beyond the fall, against the split's 0.15) and ended in the one-phase region.
TEST(Requests, QualityStatesBetweenPcAndTheCricondenbar) {
  Fluid f({"methane", "ethane", "propane", "n-butane"}, {0.4, 0.3, 0.2, 0.1});
  const double P = 85.0142e5;  // pc 84.59 bar, cricondenbar 85.44 bar
  ASSERT_GT(P, store.pc);
  ASSERT_LT(P, store.pcribar);
  State in;
  in.P = P;
  in.q = 0;
  const State bubble = request("Pq    ", in);
  ASSERT_EQ(bubble.msg, "No errors");
  EXPECT_LT(bubble.T + 273.15, store.tcribar);  // the rise
  for (const double q : {0.05, 0.1, 0.15}) {
    SCOPED_TRACE(q);
    in.q = q;
    const State r = request("Pq    ", in);
    ASSERT_EQ(r.msg, "No errors");
    EXPECT_EQ(r.q, q);
    EXPECT_GT(r.T, bubble.T);
    for (int i = 0; i < store.n; ++i) EXPECT_NEAR((1 - q) * r.x[i] + q * r.y[i], store.z[i], 1e-8) << i;
  }
  in.q = 0.2;  // beyond the largest q of the isobar
  EXPECT_EQ(request("Pq    ", in).msg, "For this input of P and q no solution exists...");
}

// Methane/propane 0.5/0.5 has its critical point beyond its cricondenbar: above
// pc it has no dew point, and the "dew point" the (v, P) and (h, s) solvers took
// at such a pressure was the bubble line's other passage. A liquid beyond it
// (below tc, above pc: q = 0 by (T, P)) came back with q = 1 from (v, P) and
// (h, s), its values right. Every pair names it as (T, P) does.
TEST(Requests, LiquidAbovePcIsALiquidByEveryPair) {
  Fluid f({"methane", "propane"}, {0.5, 0.5});
  struct Case {
    double T, P;  // K, Pa
  };
  const Case cases[] = {{318.5789, 86.805e5}, {320.0789, 85.5285e5}, {320.4789, 86.805e5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.T) + " K " + std::to_string(c.P) + " Pa");
    ASSERT_LT(c.T, store.tc);
    ASSERT_GT(c.P, store.pc);
    State in;
    in.T = c.T;
    in.P = c.P;
    const State r = request("TP    ", in);
    ASSERT_EQ(r.msg, "No errors");
    ASSERT_EQ(r.q, 0);
    const State m = molar(r);
    for (const char* spec : {"vP    ", "hs    ", "Ph    ", "Tv    "}) {
      SCOPED_TRACE(spec);
      State back;
      const std::string sp = spec;
      if (sp[0] == 'v') back.v = m.v, back.P = m.P;
      if (sp[0] == 'h') back.h = m.h, back.s = m.s;
      if (sp[0] == 'P') back.P = m.P, back.h = m.h;
      if (sp[0] == 'T') back.T = m.T, back.v = m.v;
      const State b = molar(request(spec, back));
      ASSERT_EQ(b.msg, "No errors");
      EXPECT_NEAR(b.T, c.T, 1e-6 * c.T);
      EXPECT_NEAR(b.P, c.P, 1e-6 * c.P);
      EXPECT_EQ(b.q, 0);
    }
  }
}

// Methane/propane 0.5/0.5 at 320.6789 K, 0.1 K above its stored tc (the
// envelope's bubble line reaches 320.7 K): the (T, q) solver's search for the
// smallest q of the isotherm ended with a last trial just beyond the split next
// to the bubble end, and that trial's "no phase split detected" refused the
// states of the isotherm. A state of the isotherm asked back by its q comes back.
TEST(Requests, QualityStateWhoseSmallestQLiesAtTheBubbleEnd) {
  Fluid f({"methane", "propane"}, {0.5, 0.5});
  State in;
  in.T = 320.6789;
  in.P = 82.5498e5;
  const State r = request("TP    ", in);
  ASSERT_EQ(r.msg, "No errors");
  ASSERT_GT(r.q, 0.5);
  ASSERT_LT(r.q, 0.6);
  State back;
  back.T = in.T;
  back.q = r.q;
  const State b = molar(request("Tq    ", back));
  ASSERT_EQ(b.msg, "No errors");
  EXPECT_NEAR(b.P, in.P, 1e-5 * in.P);
  EXPECT_NEAR(b.q, r.q, 1e-9);
}

// Close to a mixture's critical point a bubble or dew point asked by pressure
// may converge on the point of the other side of the envelope at the same
// pressure: its phases are the same two with their roles exchanged. Such an
// answer is no answer: the incipient vapour of a bubble point is richer in the
// most volatile component than the feed, the incipient liquid of a dew point
// poorer. Before, each of these answered the other side with No errors.
TEST(Requests, BubbleAndDewPointsNearTheCriticalPointKeepToTheirSide) {
  struct Case {
    std::vector<std::string> names;
    std::vector<double> z;
    int light;    // the most volatile component
    double P;     // Pa
    double q;     // 0 bubble, 1 dew
    double T;     // the answer [K], 0 where a refusal is as good
  };
  const std::vector<std::string> gas = {"nitrogen", "methane",  "ethane",   "propane",
                                        "n-butane", "n-pentane", "n-hexane", "carbon dioxide"};
  const std::vector<double> zgas = {0.02, 0.6, 0.12, 0.08, 0.06, 0.05, 0.04, 0.03};
  const Case cases[] = {
      {gas, zgas, 0, 143.64883405331864e5, 1, 317.3428},  // was its bubble point, 301.74 K
      {gas, zgas, 0, 143.7222116290312e5, 1, 316.9695},
      {gas, zgas, 0, 144.0157219318815e5, 0, 303.8510},   // was its dew point, 315.24 K
      {gas, zgas, 0, 142.0e5, 1, 323.2864},               // away from it: unchanged
      {gas, zgas, 0, 142.0e5, 0, 295.7500},
      {{"nitrogen", "methane", "ethane"}, {0.2, 0.5, 0.3}, 0, 83.40012682235928e5, 1, 0},  // was 229.64 K
      {{"carbon dioxide", "methanol", "propane"}, {0.5, 0.2, 0.3}, 0, 124.85193942091388e5, 0, 0},  // was 406.76 K
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[1] + " " + std::to_string(c.P) + " q " + std::to_string(c.q));
    Fluid f(c.names, c.z);
    State in;
    in.P = c.P;
    in.q = c.q;
    const State r = request("Pq    ", in);
    if (c.T > 0) {
      ASSERT_EQ(r.msg, "No errors");
      EXPECT_NEAR(r.T + 273.15, c.T, 1e-3);
    }
    if (r.msg != "No errors") continue;
    const int k = c.light;
    if (c.q == 0)
      EXPECT_GT(r.y[k], c.z[k]);
    else
      EXPECT_LT(r.x[k], c.z[k]);
  }
}

// A nearly pure binary (1e-8 n-butane in propane) has an envelope about 1e-6 K
// wide in which the flash finds no split, so h, s and v jump there from the
// liquid's to the vapour's. The searches of (P, h), (P, s) and (T, s) closed in
// on that jump and answered the temperature of one side with v, s (or h) and q
// of the last point evaluated, on the other side: pure propane's saturated
// liquid (243.841 K) came back with the vapour's volume and entropy and q = 1.
// Every answer is the state at its own T and P. (Inputs inside the envelope were
// refused while the flash found no split there; the split inside a loop that
// narrow is now found, and they are answered as two-phase states.)
TEST(Requests, SearchesAcrossAJumpAnswerTheStateAtTheirRoot) {
  Fluid f({"propane", "n-butane"}, {1 - 1e-8, 1e-8});
  const double P = 172624.28446402535, T = 243.841;  // pure propane's vapour pressure at T
  struct Case {
    const char* spec;
    double P, T, h, s;  // the given pair's slots (molar SI)
    bool answers;
  } cases[] = {
      {"Ph    ", P, NA, -22227.35618770221, NA, true},   // pure propane's saturated liquid
      {"Ps    ", P, NA, NA, -93.80271697051548, true},
      {"Ts    ", NA, T, NA, -93.80271697051548, true},
      {"Ph    ", P, NA, -13082.79474746352, NA, true},  // its q = 0.5
      {"Ps    ", P, NA, NA, -56.30056827427832, true},
      {"Ts    ", NA, T, NA, -56.30056827427832, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " h " + std::to_string(c.h) + " s " + std::to_string(c.s));
    State in;
    in.P = c.P;
    in.T = c.T;
    in.h = c.h;
    in.s = c.s;
    const State r = request(c.spec, in);
    if (c.answers) {
      EXPECT_EQ(r.msg, "No errors");
    }
    if (r.msg != "No errors") continue;
    const State m = molar(r);
    State at;
    at.T = m.T;
    at.P = m.P;
    const State own = request("TP    ", at);
    ASSERT_EQ(own.msg, "No errors");
    EXPECT_NEAR(r.q, own.q, 1e-6);
    EXPECT_NEAR(r.v, own.v, 1e-6 * own.v);
    EXPECT_NEAR(r.h, own.h, 1e-6 * std::fabs(own.h));
    EXPECT_NEAR(r.s, own.s, 1e-6 * std::fabs(own.s));
  }
}

// A feed the flash finds stable within 1e-4 K below the dew temperature is taken
// as the vapour. The envelope of a nearly pure binary is narrower than that
// margin, so its compressed liquid just above the bubble pressure lay inside it
// and came back as the vapour (v 0.0112 for 7.81e-5 m3/mol). Such a state is the
// liquid; states below the dew pressure stay the vapour.
TEST(Requests, NearlyPureLiquidJustAboveItsBubblePressureIsLiquid) {
  Fluid f({"propane", "n-butane"}, {1 - 1e-8, 1e-8});
  const double T = 243.841, psat = 172624.28446402535;  // pure propane's vapour pressure at T
  struct Case {
    double factor;  // of psat
    double q;
  } cases[] = {{1 + 1e-7, 0}, {1 + 1e-6, 0}, {1 + 1e-5, 0}, {1 - 1e-6, 1}, {1 - 1e-5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    State in;
    in.T = T;
    in.P = c.factor * psat;
    const State r = request("TP    ", in);
    ASSERT_EQ(r.msg, "No errors");
    EXPECT_EQ(r.q, c.q);
    const double v = molar(r).v;  // m3/mol
    if (c.q == 0)
      EXPECT_NEAR(v, 7.8113e-5, 1e-8);
    else
      EXPECT_NEAR(v, 0.011191, 1e-5);
  }
}

}  // namespace

// A single-phase form answers a liquid or a vapour root, one of positive pressure
// on which the pressure rises with the density; where its search reaches no such
// root it refuses. Propane (T, s) at 200 K with the entropy of a wet state (q
// 0.51) answered -700687 Pa, a root inside the unstable loop, in all three forms.
// Scanned over wet states (where the unstable roots lie) from 200 K to 360 K and
// their one-phase neighbours, every pair of every form: each answer is such a
// root or refused with the text.
TEST(Requests, SinglePhaseFormsAnswerOnlyStableRoots) {
  Fluid f({"propane"}, {1.0});
  const std::string refused =
      "No single-phase state for these inputs: the root reached has P <= 0 or (dP/drho)_T <= 0 (no liquid or "
      "vapour root)...";
  // The reproducer: the wet state's entropy at 200 K.
  {
    State in;
    in.T = 200, in.q = 0.51;
    const State wet = molar(request("Tq    ", in));
    ASSERT_EQ(wet.msg, "No errors");
    for (const char* spec : {"Ts_Vph", "Ts_Lph", "Ts_1ph"}) {
      SCOPED_TRACE(spec);
      State ts;
      ts.T = 200, ts.s = wet.s;
      EXPECT_EQ(request(spec, ts).msg, refused);
    }
  }
  struct Pair {
    const char* pair;
    double State::*a;
    double State::*b;
  };
  const Pair pairs[] = {
      {"Tv", &State::T, &State::v}, {"vP", &State::v, &State::P}, {"Ts", &State::T, &State::s},
      {"vu", &State::v, &State::u}, {"vh", &State::v, &State::h}, {"vs", &State::v, &State::s},
      {"Pu", &State::P, &State::u}, {"Ph", &State::P, &State::h}, {"Ps", &State::P, &State::s},
  };
  int answered = 0, refusals = 0;
  for (double T : {200.0, 250.0, 300.0, 340.0, 360.0}) {
    for (double q : {0.0, 0.05, 0.3, 0.51, 0.8, 0.97, 1.0}) {
      State in;
      in.T = T, in.q = q;
      const State st = molar(request("Tq    ", in));
      ASSERT_EQ(st.msg, "No errors");
      for (const Pair& p : pairs) {
        for (const char* form : {"_Lph", "_Vph", "_1ph"}) {
          const std::string spec = std::string(p.pair) + form;
          SCOPED_TRACE(testing::Message() << spec << " at " << T << " K, q " << q);
          State one;
          one.*p.a = st.*p.a;
          one.*p.b = st.*p.b;
          const State r = request(spec, one);
          if (r.msg == refused) {
            ++refusals;
            continue;
          }
          if (r.msg != "No errors") continue;  // refused for a reason of its own
          ++answered;
          const State m = molar(r);
          double dPdrho = 0;
          calc_p_module::calc_dp_drho(store.n, store.z.data(), m.T, 6.022045e-7 / m.v, dPdrho);
          EXPECT_GT(m.P, 0);
          EXPECT_GT(dPdrho, 0);
        }
      }
    }
  }
  EXPECT_GT(answered, 0);
  EXPECT_GT(refusals, 0);
}

// The packing fraction at a given volume falls as the temperature rises (the
// segment diameter shrinks). A pair that solves for T tested it at the range's
// lowest temperature and refused nitrogen's (P, d) of a state that (T, d) answers
// at 1000 K, packing 0.56. A density beyond close packing at every temperature of
// the range stays refused.
TEST(Requests, ClosePackingIsTestedAtTheStateFound) {
  Fluid f({"nitrogen"}, {1.0});
  const std::string beyond = "Density at or beyond close packing (packing fraction 0.74)...";
  const double d = 53995.56;  // mol/m3
  State td;
  td.T = 1000, td.v = 1 / d;
  const State at = molar(request("Tv    ", td));
  ASSERT_EQ(at.msg, "No errors");
  EXPECT_NEAR(at.P, 1.00906e10, 1e-5 * 1.00906e10);
  struct Case {
    const char* spec;
    double P, v;
    const char* msg;  // nullptr: answered at 1000 K
  } cases[] = {
      {"vP    ", 1.00906e10, 1 / d, nullptr},
      {"vP_1ph", 1.00906e10, 1 / d, nullptr},
      {"vP    ", 1.00906e10, 0.5 / d, beyond.c_str()},
      {"vP_1ph", 1.00906e10, 0.5 / d, beyond.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spec << " " << c.v);
    State in;
    in.P = c.P, in.v = c.v;
    const State r = request(c.spec, in);
    if (c.msg != nullptr) {
      EXPECT_EQ(r.msg, c.msg);
      continue;
    }
    ASSERT_EQ(r.msg, "No errors");
    EXPECT_NEAR(molar(r).T, 1000.0, 0.01);
  }
}

// A mixture's vapour fraction within 1e-9 of 0 or 1 is answered at that end.
// Ethylene/methanol/ethanol at 298.15 K: q = 1 - 1e-12 was refused "Brent_Root:
// no convergence..." while q = 1 answers 16386.79 Pa, and q = 1e-12 searched for
// hundreds of milliseconds. Both pairs, both ends; q just outside the band still
// comes from the search, and a q within it keeps its value.
TEST(Requests, QualitiesNextToTheEndsAreTheEndStates) {
  Fluid f({"ethylene", "methanol", "ethanol"}, {1.0 / 3, 1.0 / 3, 1.0 / 3});
  auto at = [](const char* spec, double fixed, double q) {
    State in;
    (spec[0] == 'T' ? in.T : in.P) = fixed;
    in.q = q;
    return request(spec, in);
  };
  const State bub = at("Tq    ", 298.15, 0), dew = at("Tq    ", 298.15, 1);
  ASSERT_EQ(bub.msg, "No errors");
  ASSERT_EQ(dew.msg, "No errors");
  EXPECT_NEAR(dew.P * 1e5, 16386.79, 0.01);
  struct Case {
    const char* spec;
    double q;
    const State* end;  // nullptr: from the search, between the ends
  } cases[] = {
      {"Tq    ", 1 - 1e-12, &dew}, {"Tq    ", 1 - 1e-10, &dew}, {"Tq    ", 1e-12, &bub}, {"Tq    ", 1e-10, &bub},
      {"Pq    ", 1 - 1e-12, &dew}, {"Pq    ", 1e-12, &bub},     {"Tq    ", 1 - 1e-6, nullptr},
      {"Tq    ", 1e-6, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spec << " q " << c.q);
    const bool given_t = c.spec[0] == 'T';
    const State r = given_t ? at(c.spec, 298.15, c.q) : at(c.spec, (c.end ? c.end->P : dew.P) * 1e5, c.q);
    ASSERT_EQ(r.msg, "No errors");
    EXPECT_EQ(r.q, c.q);
    if (c.end != nullptr) {
      EXPECT_NEAR(r.T, c.end->T, 1e-9);
      EXPECT_NEAR(r.P, c.end->P, 1e-9 * c.end->P);
      EXPECT_NEAR(r.v, c.end->v, 1e-9 * c.end->v);
      EXPECT_NEAR(r.h, c.end->h, 1e-9 * std::fabs(c.end->h));
      // The feed is the phase of the end, the other its incipient phase.
      for (int i = 0; i < 3; ++i) EXPECT_NEAR((c.end == &dew ? r.y : r.x)[i], store.z[i], 1e-12);
    } else {
      EXPECT_GT(r.P, dew.P);
      EXPECT_LT(r.P, bub.P);
    }
  }
}

// Water with a hydrocarbon separates into two liquids; the bubble point there is
// that of the feed as one liquid, which the solve does not reach for these feeds
// (a tenth of water dissolved in liquid propane). Such refusals said "too slow
// or no convergence" or "error in polynomial interpolation"; they say now that
// the feed separates into two liquids. Over water/propane and water/n-hexane at
// several feeds and temperatures, (T, q = 0) and (P, q = 0) are answered or
// refused with that text or a range text (a bubble point below the range's
// lowest temperature among them), never with the solver's.
TEST(Requests, BubblePointsOfFeedsThatSeparateIntoTwoLiquidsSayWhy) {
  const std::string two = "Bubble point calculation: the feed separates into two liquids here, and no bubble point "
                          "of the feed as one liquid was found.";
  {
    Fluid f({"water", "propane"}, {0.1, 0.9});
    State in;
    in.T = 300, in.q = 0;
    EXPECT_EQ(request("Tq    ", in).msg, two);
  }
  int said = 0;
  for (const char* hc : {"propane", "n-hexane"}) {
    for (double zw : {0.1, 0.5, 0.9}) {
      Fluid f({"water", hc}, {zw, 1 - zw});
      for (double T : {300.0, 340.0, 400.0}) {
        SCOPED_TRACE(testing::Message() << hc << " " << zw << " at " << T << " K");
        State in;
        in.T = T, in.q = 0;
        const std::string msg = request("Tq    ", in).msg;
        said += msg == two;
        EXPECT_TRUE(msg == "No errors" || msg == two ||
                    msg == "Bubble point calculation: input temperature out of range.")
            << msg;
      }
      for (double P : {1e4, 1e5, 1e6}) {
        SCOPED_TRACE(testing::Message() << hc << " " << zw << " at " << P << " Pa");
        State in;
        in.P = P, in.q = 0;
        const std::string msg = request("Pq    ", in).msg;
        said += msg == two;
        EXPECT_TRUE(msg == "No errors" || msg == two || msg == "Bubble point calculation: input pressure out of range." ||
                    msg == "Temperature less than minimum temperature...")
            << msg;
      }
    }
  }
  EXPECT_GT(said, 0);
}

// Water/methanol 0.5/0.5 splits at 260 K into a vapour and a liquid of 0.81 water
// up to 1399 Pa (q 0.48) and into the same vapour and a liquid of 0.60 water from
// 1400 Pa (q 0.23): the model has a second liquid and a three-phase line between.
// (T, q) with a q between was refused "Brent_Root: no convergence..."; it says
// now that q jumps across a three-phase state. Over 259-264 K and q 0.2-0.5
// every state is answered with its q or refused with that text.
TEST(Requests, QualityAcrossAThreePhaseLineSaysSo) {
  Fluid f({"water", "methanol"}, {0.5, 0.5});
  const std::string three = "For this input of T and q no solution exists: q jumps there across a three-phase "
                            "state (a vapour and two liquids)...";
  {
    State in;
    in.T = 260, in.q = 0.3;
    EXPECT_EQ(request("Tq    ", in).msg, three);
  }
  int refusals = 0;
  for (double T : {259.0, 260.0, 262.0, 264.0}) {
    for (double q : {0.2, 0.3, 0.35, 0.4, 0.5}) {
      SCOPED_TRACE(testing::Message() << T << " K, q " << q);
      State in;
      in.T = T, in.q = q;
      const State r = request("Tq    ", in);
      if (r.msg == three) {
        ++refusals;
        continue;
      }
      ASSERT_EQ(r.msg, "No errors");
      // The answer is a split of that q at (T, P).
      double x[20] = {}, y[20] = {}, qf = 0;
      std::string fmsg;
      pt_flash::calc_pt_flash(T, r.P * 1e5, x, y, qf, fmsg);
      EXPECT_NEAR(qf, q, 1e-6);
    }
  }
  EXPECT_GT(refusals, 0);
}
