// Evaluation of consistent tables against the fixtures' analytic surface, the
// dispatch by zone, and the entry procedures.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "common/textfield.hpp"
#include "tabulon/fixtures.hpp"
#include "tabulon/tabulon.hpp"
#include "tabulon/tabulon_props.hpp"
#include "tabulon/tplib.hpp"

namespace fx = tabulon_fixture;

namespace {

// The pair values of state (v, s) on the fixture surface.
std::array<double, 2> pair_values(int k, double v, double s) {
  const auto st = fx::surface.state(v, s);
  constexpr int props[11][2] = {{3, 4}, {1, 4}, {2, 4}, {6, 4}, {3, 6}, {3, 9}, {1, 3}, {2, 3}, {1, 6}, {1, 9}, {1, 2}};
  return {st[props[k - 1][0] - 1], st[props[k - 1][1] - 1]};
}

tabulon_props::Outputs evaluate(const std::string& spec, double x, double y, std::string& msg) {
  tabulon_props::Outputs o;
  o.fill(-1.0);
  int mask[25] = {};
  tabulon_props::calc_props(spec, mask, x, y, o, msg);
  return o;
}

void load(const fx::Fixture& f, const std::string& name) {
  const std::string file = (fx::scratch() / name).string();
  ASSERT_EQ(fx::write(f, file), 0);
  std::string msg;
  ASSERT_EQ(fx::load(file, msg), 0) << msg;
}

double rel(double a, double b) { return std::abs(a - b) / std::max(std::abs(b), 1e-300); }

}  // namespace

TEST(Kernels, PublishedCases) {
  // u = v^3 s^3 at v = s = 1.
  double a[16] = {};
  a[15] = 1;
  double u, uv, us, uvv, uss, uvs, uvvv;
  tplib::all_vs(3, a, 1, 1, u, uv, us, uvv, uss, uvs, uvvv);
  EXPECT_EQ(u, 1);
  EXPECT_EQ(uv, 3);
  EXPECT_EQ(us, 3);
  EXPECT_EQ(uvv, 6);
  EXPECT_EQ(uss, 6);
  EXPECT_EQ(uvs, 9);
  EXPECT_EQ(uvvv, 6);
  // a1 = 1 alone: u = 1, derivatives 0, every form; code 0 gives 0.
  for (int code : {1, 2, 3}) {
    double b[16] = {1};
    tplib::all_vs(code, b, 0.7, 1.3, u, uv, us, uvv, uss, uvs, uvvv);
    EXPECT_EQ(u, 1) << code;
    EXPECT_EQ(uv, 0);
    EXPECT_EQ(us, 0);
    EXPECT_EQ(uvv, 0);
    EXPECT_EQ(uss, 0);
    EXPECT_EQ(uvs, 0);
    EXPECT_EQ(uvvv, 0);
  }
  EXPECT_EQ(tplib::u_vs(0, a, 1, 1), 0);
  // Biquadratic: the closed forms against the general one.
  double q[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const double v = 0.3, s = 1.7;
  EXPECT_DOUBLE_EQ(tplib::d2udvds_vs_bq(q, v, s), 5 + 2 * 6 * v + 2 * 8 * s + 4 * 9 * v * s);
  EXPECT_DOUBLE_EQ(tplib::d2udv2_vs_bq(q, s), 2 * (3 + 6 * s + 9 * s * s));
  EXPECT_DOUBLE_EQ(tplib::u_vs_bq(q, v, s), (1 + 2 * v + 3 * v * v) + s * (4 + 5 * v + 6 * v * v) + s * s * (7 + 8 * v + 9 * v * v));
  // The fixture's coefficients reproduce its surface.
  const auto c = fx::surface.coefficients();
  EXPECT_NEAR(tplib::u_vs(3, c.data(), 0.9, 1030), fx::surface.u(0.9, 1030), 1e-9);
  EXPECT_NEAR(tplib::d2udvds_vs(3, c.data(), 0.9, 1030), fx::surface.u_vs(), 1e-9);
}

TEST(ConsistentTable, EveryPairAnswersTheAnalyticSurface) {
  load(fx::consistent(), "eval_a.tbl");
  std::mt19937 g(5);
  std::uniform_real_distribution<double> uv(0.82, 1.18), us(905.0, 1095.0);
  for (int k = 1; k <= 11; ++k) {
    SCOPED_TRACE(tabulon_pairs::names[k - 1]);
    for (int i = 0; i < 25; ++i) {
      const double v = uv(g), s = us(g);
      const auto x = pair_values(k, v, s);
      std::string msg;
      const auto o = evaluate(tabulon_pairs::names[k - 1], x[0], x[1], msg);
      ASSERT_EQ(msg, "No errors");
      const auto& S = fx::surface;
      // The inversions stop at a relative step of 1e-8 (one unknown) or 1e-6
      // (two), the last step not applied: the answers are that close.
      const double tol = k == 1 ? 1e-12 : (k >= 9 ? 1e-5 : 1e-7);
      const double T = S.u_s(v, s), P = -S.u_v(v, s), uvv = S.u_vv(v, s), uss = S.u_ss(v, s), uvs = S.u_vs();
      EXPECT_LT(rel(o.v, v), tol);
      EXPECT_LT(rel(o.s, s), tol);
      EXPECT_LT(rel(o.T, T), tol);
      EXPECT_LT(rel(o.P, P), tol);
      EXPECT_LT(rel(o.u, S.u(v, s)), tol);
      EXPECT_LT(rel(o.h, S.u(v, s) + P * v), tol);
      EXPECT_LT(rel(o.cv, T / uss), tol);
      EXPECT_LT(rel(o.cp, T * uvv / (uvv * uss - uvs * uvs)), tol);
      EXPECT_LT(rel(o.c, v * std::sqrt(uvv)), tol);
      // Definitions of the derived outputs.
      EXPECT_LT(rel(o.beta, -uvs / T), tol);
      EXPECT_LT(rel(o.phi, 1 / T), tol);
      EXPECT_LT(rel(o.kappa, 1 / (v * (uvv - uvs * uvs / uss))), tol);
      EXPECT_LT(rel(o.theta, -(uvs / uss) * o.kappa), tol);
      EXPECT_LT(rel(o.gamma, -(v * v * v / (2 * o.c * o.c)) * (6 * S.C)), tol);
      // cp - cv = T v theta^2 / kappa.
      EXPECT_LT(rel(o.cp - o.cv, o.T * o.v * o.theta * o.theta / o.kappa), 10 * tol);
      EXPECT_EQ(o.q, 0.0);
      EXPECT_EQ(o.sigma, -8888.8);
      EXPECT_LT(rel(o.eta, 1e-5 + 2e-6 * v), tol);
    }
  }
}

TEST(ConsistentTable, HeatCapacityAgainstADifferenceAlongAnIsochore) {
  load(fx::consistent(), "eval_cv.tbl");
  std::string msg;
  const double v = 1.05, s = 1010.0;
  const auto o = evaluate("vs", v, s, msg);
  const double dT = 0.01;
  const auto hi = evaluate("tv", o.T + dT, v, msg);
  const auto lo = evaluate("tv", o.T - dT, v, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_LT(rel((hi.u - lo.u) / (2 * dT), o.cv), 1e-6);
}

TEST(ConsistentTable, NegativeSecondDerivativeAndConvergenceFailure) {
  // u = -v^2 s: u_vv < 0 at a "vs" state.
  double a[16] = {};
  a[2 + 4] = -1;
  auto& h = tabulon_fluid::st;
  h.intpol_method = "bicubic2";
  tplib::SurfaceProps o;
  std::string msg = "No errors";
  double x[2] = {1.0, 2.0}, x0[2] = {1.0, 2.0};
  tplib::calctmdprops("vs", x, x0, a, o, msg);
  EXPECT_EQ(msg, "Tabulon: negative value of d2udv2 in 'vs' calculation...");
  EXPECT_EQ(o.P, 4.0);
  // u = v^3 / 3 gives P = -v^2 < 0: P = 1 has no solution.
  double b[16] = {};
  b[3] = 1.0 / 3;
  double start = 2.0, v = 0;
  const double xp[2] = {1.0, 5.0};
  msg = "No errors";
  tplib::ps2vs(3, b, start, xp, 5.0, v, msg);
  EXPECT_EQ(start, 1.9);
  ASSERT_EQ(msg.rfind("Tabulon: convergence failure in -Ps- calculation, err = ", 0), 0u) << msg;
  EXPECT_EQ(msg.size(), std::strlen("Tabulon: convergence failure in -Ps- calculation, err = ") + 12);
  // Two unknowns: P = 1 and any h on the same surface.
  double st2[2] = {2.0, 3.0};
  double vv = 0, ss = 0;
  msg = "No errors";
  tplib::ph2vs(3, b, st2, xp, 5.0, vv, ss, msg);
  EXPECT_EQ(st2[0], 1.9);
  EXPECT_EQ(st2[1], 0.95 * 3.0);
  EXPECT_EQ(msg.rfind("Tabulon: converg. failure in -Ph- calc., err1 = ", 0), 0u) << msg;
  EXPECT_NE(msg.find(" err2 = "), std::string::npos);
  // A start value that already solves "ps" comes back unchanged.
  const auto c = fx::surface.coefficients();
  double vs0 = 0.95;
  const double xs[2] = {-fx::surface.u_v(0.95, 1000), 1000};
  msg = "No errors";
  tplib::ps2vs(3, c.data(), vs0, xs, 1000, v, msg);
  EXPECT_EQ(v, 0.95);
  EXPECT_EQ(msg, "No errors");
}

TEST(Dispatch, ZonesSaturationAndQualityRoutes) {
  const fx::Fixture f = fx::three_zones();
  load(f, "eval_b.tbl");
  std::string msg;
  struct Z {
    const char* pair;
    double v, s;
    int zone;
  };
  // Zone 1 two-phase, 2 liquid, 3 vapour.
  for (const Z& z : std::vector<Z>{{"vs", 1.0, 1000.0, 1}, {"vs", 1.0, 930.0, 2}, {"vs", 1.0, 1070.0, 3},
                                   {"ps", 0.9, 1000.0, 1}, {"ps", 0.9, 920.0, 2}, {"ps", 0.9, 1080.0, 3}}) {
    const int k = tabulon_pairs::index_of(z.pair, 2);
    const auto x = pair_values(k, z.v, z.s);
    EXPECT_EQ(tabulon_props::zone_of(z.pair, x.data()), z.zone) << z.pair << " " << z.s;
  }
  // Zone 1 not two-phase: vapour to zone 1, liquid to zone 3, two-phase to zone 2.
  tabulon_fluid::st.is_twophase = {false, true, false};
  const double in[2] = {1.0, 1000.0}, liq[2] = {1.0, 930.0}, vap[2] = {1.0, 1070.0};
  EXPECT_EQ(tabulon_props::zone_of("vs", in), 2);
  EXPECT_EQ(tabulon_props::zone_of("vs", liq), 3);
  EXPECT_EQ(tabulon_props::zone_of("vs", vap), 1);
  tabulon_fluid::st.is_twophase = {true, false, false};
  // Two-phase states: cp, kappa, theta not available, the rest from the surface.
  auto o = evaluate("vs", 1.0, 1000.0, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_EQ(o.cp, -8888.8);
  EXPECT_EQ(o.kappa, -8888.8);
  EXPECT_EQ(o.theta, -8888.8);
  EXPECT_LT(rel(o.T, fx::surface.u_s(1.0, 1000.0)), 1e-12);
  EXPECT_LT(rel(o.q, 0.5), 1e-9);  // midway between the band edges 960 and 1040
  // Saturation route at a record's pressure: that record's liquid and vapour values.
  const auto& r = f.sat[3];
  // The records bracket by the vapour pressure and weigh each half by its own
  // column (the fixture's sides differ in P, a real fluid's do not).
  o = evaluate("pq", r[22], 0.0, msg);
  ASSERT_EQ(msg, "No errors");
  {
    const auto& r0 = f.sat[2];
    const double w = (r[22] - r0[0]) / (r[0] - r0[0]);
    EXPECT_DOUBLE_EQ(o.v, r0[2] + (r[2] - r0[2]) * w);
    EXPECT_DOUBLE_EQ(o.s, r0[5] + (r[5] - r0[5]) * w);
    EXPECT_EQ(o.P, r[22]);
  }
  EXPECT_EQ(o.sigma, -8888.8);
  EXPECT_EQ(o.q, 0.0);
  o = evaluate("tq", r[23], 1.0, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_DOUBLE_EQ(o.v, r[24]);
  EXPECT_DOUBLE_EQ(o.P, r[22]);
  // Quality route at 0.5: the lever rule between the record's sides on the surface.
  o = evaluate("tq", r[23], 0.5, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_LT(rel(o.v, 0.5 * (r[2] + r[24])), 1e-12);
  EXPECT_LT(rel(o.s, 0.5 * (r[5] + r[27])), 1e-12);
  EXPECT_LT(rel(o.T, fx::surface.u_s(o.v, o.s)), 1e-9);
  EXPECT_EQ(o.q, 0.5);
  // Out of the records' range: the saturation texts; "pt" in the two-phase zone.
  struct Bad {
    const char* spec;
    double x, y;
    const char* message;
  };
  const auto& last = f.sat.back();
  const std::vector<Bad> bad = {
      {"pq", f.sat[0][22] * 0.5, 0.0, "Tabulon: error saturation data calculation, P out of range, P < Pmin..."},
      {"pq", f.sat[0][22] * 0.5, 0.5, "Tabulon: error saturation data calculation, P out of range, P < Pmin..."},
      {"tq", f.tcr + 1, 1.0, "Tabulon: error saturation data calculation, T > Tcr while saturation conditions requested..."},
      {"pq", 0.5 * (last[22] + f.pcr), 0.0, "Tabulon: input outside the range of the table..."},
      {"vs", 2.0, 1000.0, "Tabulon: input outside the range of the table..."},
  };
  for (const Bad& b : bad) {
    o = evaluate(b.spec, b.x, b.y, msg);
    EXPECT_EQ(msg, b.message) << b.spec << " " << b.x;
    EXPECT_EQ(o.T, -8888.8);
    EXPECT_EQ(o.P, -8888.8);
  }
  const auto pt = pair_values(11, 1.0, 1000.0);
  if (tabulon_props::zone_of("pt", pt.data()) == 1) {
    o = evaluate("pt", pt[0], pt[1], msg);
    EXPECT_EQ(msg, "Tabulon: input outside the range of the table...");
    EXPECT_EQ(o.v, -8888.8);
  }
  tabulon_fluid::st.table_type = "lookup";
  o = evaluate("vs", 1.0, 1000.0, msg);
  EXPECT_EQ(msg, " Tabulon: Table type \"lookup\" not supported....");
  tabulon_fluid::st.table_type = "consistent";
}

// A quality's (v, s) comes from the records, straight between them; next to the
// saturation line it can lie just beyond the two-phase mesh, in the mesh of the
// one-phase zone beside it, which then answers from the same surface.
TEST(Dispatch, QualityStateBesideTheTwoPhaseMesh) {
  const fx::Fixture f = fx::three_zones();
  load(f, "eval_b_beside.tbl");
  // The vapour sides of the records moved into the vapour zone's band (s > 1040).
  auto& c = checkph::st;
  for (int k = 0; k < c.n(); ++k) c.sat[k][22 + 5] = 1041.0;
  c.generation += 1;
  const auto& r = c.sat[3];
  std::string msg;
  for (double q : {0.999, 1.0 - 1e-9}) {
    const auto o = evaluate("tq", r[23], q, msg);
    ASSERT_EQ(msg, "No errors") << q;
    EXPECT_GT(o.s, 1040.0);
    EXPECT_LT(rel(o.T, fx::surface.u_s(o.v, o.s)), 1e-9);
    EXPECT_LT(rel(o.P, -fx::surface.u_v(o.v, o.s)), 1e-9);
    EXPECT_EQ(o.q, q);
  }
  // Well inside the dome the two-phase zone answers as before.
  const auto o = evaluate("tq", r[23], 0.5, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_EQ(o.cp, -8888.8);
}

// In a table of three zones the one-phase zone names the phase: vapour whose
// entropy is below the last record's vapour entropy (a fluid whose vapour
// entropy rises with temperature) is still vapour.
TEST(Dispatch, QualityOfOnePhaseStatesByTheirZone) {
  const fx::Fixture f = fx::three_zones();
  load(f, "eval_b_quality.tbl");
  auto& c = checkph::st;
  c.sat[c.n() - 1][22 + 5] = 1090.0;  // the last record's vapour entropy above the state's
  c.generation += 1;
  std::string msg;
  struct Case {
    double v, s, q;
  };
  for (const Case& k : std::vector<Case>{{1.0, 1070.0, 1.0}, {0.9, 1050.0, 1.0}, {1.0, 930.0, 0.0}, {1.1, 910.0, 0.0}}) {
    const auto o = evaluate("vs", k.v, k.s, msg);
    ASSERT_EQ(msg, "No errors") << k.s;
    EXPECT_EQ(o.q, k.q) << k.s;
  }
  // Zone 1 not two-phase: zone 1 holds the vapour, zone 3 the liquid.
  tabulon_fluid::st.is_twophase = {false, true, false};
  double q = -1;
  tplib::calcvaporqual(1, 400.0, 1000.0, q);
  EXPECT_EQ(q, 1.0);
  tplib::calcvaporqual(3, 400.0, 1095.0, q);
  EXPECT_EQ(q, 0.0);
  tabulon_fluid::st.is_twophase = {true, false, false};
}

// A nodal table of three zones: vapour whose entropy lies below the last
// record's vapour entropy is sent to the liquid zone by the vapour-side test; the
// vapour zone's mesh holds it and its nodes answer.
TEST(Dispatch, NodalTableTakesTheZoneWhoseMeshHoldsTheState) {
  for (const char* type : {"non-consistent-shepard", "non-consistent"}) {
    SCOPED_TRACE(type);
    fx::Fixture f;
    f.table_type = type;
    f.twophase = {true, false, false};
    f.grids = {{0.8, 1.2, 960.0, 1040.0, 9, 5}, {0.8, 1.2, 900.0, 960.0, 9, 4}, {0.8, 1.2, 1040.0, 1100.0, 9, 4}};
    for (int k = 0; k < 9; ++k) {
      const double v = fx::grid_v(f.grids[0], 8 - k);
      f.sat.push_back(fx::sat_record_of(fx::surface.state(v, 960.0), fx::surface.state(v, 1040.0)));
    }
    fx::finish(f);
    load(f, std::string("eval_nodal3_") + type + ".tbl");
    auto& c = checkph::st;
    c.sat[c.n() - 1][22 + 5] = 1090.0;
    c.generation += 1;
    const double vs[2] = {1.0, 1070.0};
    ASSERT_EQ(tabulon_props::zone_of("vs", vs), 2);  // the vapour-side test says liquid
    int mask[25];
    std::fill(std::begin(mask), std::end(mask), 1);
    tabulon_props::Outputs o, o3;
    std::string msg, msg3;
    tabulon_props::calc_props("vs", mask, vs[0], vs[1], o, msg);
    std::fill(std::begin(mask), std::end(mask), 1);
    o3.fill(-1.0);
    if (std::string(type) == "non-consistent")
      tabulon_props::calc_props_non_consist_bicubic("vs", mask, vs, 3, o3, msg3);
    else
      tabulon_props::calc_props_non_consist_shepard("vs", mask, vs, 3, o3, msg3);
    ASSERT_EQ(msg, msg3);
    EXPECT_EQ(o.T, o3.T);
    EXPECT_EQ(o.P, o3.P);
    EXPECT_EQ(o.h, o3.h);
    // The liquid zone's nodes answer another state altogether.
    tabulon_props::Outputs o2;
    std::fill(std::begin(mask), std::end(mask), 1);
    if (std::string(type) == "non-consistent")
      tabulon_props::calc_props_non_consist_bicubic("vs", mask, vs, 2, o2, msg3);
    else
      tabulon_props::calc_props_non_consist_shepard("vs", mask, vs, 2, o2, msg3);
    const double T = fx::surface.u_s(vs[0], vs[1]);
    EXPECT_LT(std::fabs(o.T - T), 0.2 * std::fabs(o2.T - T)) << o.T << " " << o2.T << " " << T;
  }
}

TEST(Entries, PropertyNamesPairsAndSelectionProtocol) {
  const fx::Fixture f = fx::consistent();
  const std::string file = (fx::scratch() / "entries.tbl").string();
  ASSERT_EQ(fx::write(f, file), 0);
  char msg[80];
  auto call = [&](const char* sub, const std::string& name) {
    char comp[256];
    std::memset(comp, ' ', sizeof comp);
    std::memcpy(comp, name.data(), name.size());
    const int n = 1;
    const double conc = 1.0;
    tbl_setfluid(sub, &n, comp, &conc, msg, std::strlen(sub), sizeof comp, sizeof msg);
    return std::string(common::ftrim(msg, sizeof msg));
  };
  EXPECT_EQ(call("Tabulon", file), "No errors");
  common::fassign(msg, sizeof msg, "untouched");
  EXPECT_EQ(call("Tabulon", file), "untouched");  // the same selection changes nothing
  EXPECT_EQ(tabulon_fluid::st.comp[0], "testfluid");
  // A definition after a fluid: generation is not available.
  char m2[80];
  tbl_settable("x.tbl", "consistent", "bicubic2", "mesh", "kdtree", m2, 5, 10, 8, 4, 6, sizeof m2);
  EXPECT_EQ(common::ftrim(m2, sizeof m2), "TableSetup not available in Python and Excel...");
  EXPECT_FALSE(tabulon_fluid::st.fluid_defined);
  EXPECT_FALSE(tabulon_fluid::st.table_defined);
  // "tabulon" in lower case reads no table.
  ctable::st.nzones = 1;
  EXPECT_EQ(call("tabulon", (fx::scratch() / "missing.tbl").string()), "untouched");
  // A missing file through the table entry.
  tbl_usetable("nowhere.tbl", m2, 11, sizeof m2);
  EXPECT_EQ(common::ftrim(m2, sizeof m2), "Tabulon: look-up table file not present: nowhere.tbl");
  tbl_usetable(file.c_str(), m2, file.size(), sizeof m2);
  EXPECT_EQ(common::ftrim(m2, sizeof m2), "No errors");

  auto prop = [&](const char* spec, const char* out, double x, double y, std::string* message = nullptr) {
    double r = 0;
    char m[120];
    tbl_prop(spec, out, &x, &y, &r, m, std::strlen(spec), std::strlen(out), sizeof m);
    if (message) *message = std::string(common::ftrim(m, sizeof m));
    return r;
  };
  const double v = 0.97, s = 1004.0;
  const auto& S = fx::surface;
  const double T = S.u_s(v, s);
  std::string m;
  EXPECT_NEAR(prop("vs", "T", v, s, &m), T, 1e-9 * T);
  EXPECT_EQ(m, "No errors");
  EXPECT_NEAR(prop("vs", "t", v, s), T, 1e-9 * T);
  EXPECT_NEAR(prop("vs", "d", v, s), 1 / v, 1e-9);
  EXPECT_EQ(prop("vs", "Cp", v, s, &m), -8888.8);
  EXPECT_EQ(m, " Tabulon: Output specification \"Cp\" not supported....");
  EXPECT_EQ(prop("vs", "d2pdv2", v, s, &m), -8888.8);
  EXPECT_EQ(m, "No errors");
  const double uvv = S.u_vv(v, s), uss = S.u_ss(v, s), uvs = S.u_vs();
  // (dP/dv)_T and (dP/dT)_v of the surface; the fixture's (dP/dT)_v = -u_vs ... sign of beta.
  const double dpdv_T = -(uvv - uvs * uvs / uss);
  const double dpdt_v = -uvs / uss;
  EXPECT_LT(rel(prop("vs", "dpdv", v, s), dpdv_T), 1e-9);
  EXPECT_LT(rel(prop("vs", "dpdt", v, s), dpdt_v), 1e-9);
  EXPECT_GT(dpdt_v, 0);
  // Outside the table: every derived name is -8888.8.
  for (const char* name : {"dpdt", "dpdv", "d3udv3", "d", "T"}) EXPECT_EQ(prop("vs", name, 5.0, s), -8888.8) << name;

  // All properties: inputs from their own slots; quality pairs refused.
  double Tt = 0, P = 0, vv = 0, u = 0, h = 0, ss = 0, q = 0, cv = 0, dpdt = 0, dpdv = 0, al = 0, be = 0, c2 = 0, d3 = 0,
         eta = 0, lam = 0, extra = 0;
  double xl[20], xv[20], ln[20];
  int mask[25] = {};
  char am[100];
  P = -S.u_v(v, s);
  Tt = T;
  tbl_allprops("pt    ", mask, &Tt, &P, &vv, &u, &h, &ss, &q, &cv, &dpdt, &dpdv, &al, &be, &c2, &d3, xl, xv, ln, &eta,
               &lam, &extra, am, 6, sizeof am);
  EXPECT_EQ(common::ftrim(am, sizeof am), "No errors");
  EXPECT_LT(rel(vv, v), 1e-9);
  EXPECT_LT(rel(ss, s), 1e-9);
  EXPECT_LT(rel(dpdt, dpdt_v), 1e-8);
  EXPECT_EQ(xl[0], -8888.8);
  EXPECT_EQ(extra, -8888.8);
  // A pair the table has no inversion for is refused, every output as passed.
  vv = 123;
  tbl_allprops("vq", mask, &Tt, &P, &vv, &u, &h, &ss, &q, &cv, &dpdt, &dpdv, &al, &be, &c2, &d3, xl, xv, ln, &eta,
               &lam, &extra, am, 2, sizeof am);
  EXPECT_EQ(common::ftrim(am, sizeof am), "Tabulon: xy2all error, input pair = \"vq\" not supported...");
  EXPECT_EQ(vv, 123);
  // A failed evaluation: the derived outputs are -8888.8 too.
  vv = 5.0;
  ss = s;
  tbl_allprops("vs", mask, &Tt, &P, &vv, &u, &h, &ss, &q, &cv, &dpdt, &dpdv, &al, &be, &c2, &d3, xl, xv, ln, &eta,
               &lam, &extra, am, 2, sizeof am);
  EXPECT_EQ(common::ftrim(am, sizeof am), "Tabulon: input outside the range of the table...");
  for (double d : {dpdt, dpdv, c2, d3}) EXPECT_EQ(d, -8888.8);
  // Information.
  double mw, tcr, pcr, tl, th;
  tbl_fluidinfo(&mw, &tcr, &pcr, &tl, &th);
  EXPECT_EQ(tcr, f.tcr);
  int version[4];
  tbl_getversion(version);
  EXPECT_EQ(version[0], 2);
  EXPECT_EQ(version[2], 4);
  EXPECT_EQ(version[3], 10);
  EXPECT_EQ(tabulon::tolower("AbC-9xYZ"), "abc-9xyz" + std::string(24, ' '));
  EXPECT_EQ(tabulon::tolower(std::string(40, 'Q')), std::string(32, 'q'));
}

TEST(Entries, NoTableLoaded) {
  ctable::st = {};
  double r = 0, x = 1, y = 2;
  char m[80];
  tbl_prop("vs", "T", &x, &y, &r, m, 2, 1, sizeof m);
  EXPECT_EQ(r, -8888.8);
  EXPECT_EQ(common::ftrim(m, sizeof m), "Tabulon: no look-up table loaded...");
}
