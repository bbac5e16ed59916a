// Saturation records and the phase check on hand-made outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tabulon/checkph.hpp"
#include "tabulon/fixtures.hpp"

namespace fx = tabulon_fixture;

namespace {

// Installs n records; rec(k) fills record k (1-based).
template <class F>
void records(int n, F rec) {
  auto& c = checkph::st;
  c.c1 = n;
  c.c2 = 0;
  c.nps = 2 * n;
  c.sat.assign(static_cast<std::size_t>(2 * n), checkph::sat_record{});
  for (int k = 1; k <= n; ++k) rec(k, c.sat[k - 1]);
  c.generation += 1;
}

// Liquid and vapour "vs" values (positions 3 and 6 of each half) of one record.
void set_vs(checkph::sat_record& r, double vl, double sl, double vv, double sv) {
  r[2] = vl;
  r[5] = sl;
  r[22 + 2] = vv;
  r[22 + 5] = sv;
}

int phase_of(const char* pair, double x, double y) {
  const double xy[2] = {x, y};
  int phase = 7;
  checkph::checkphase(pair, xy, phase);
  return phase;
}

int full_test(int ipair, double x, double y) {
  std::vector<double> xs, ys;
  checkph::selectsatline(tabulon_pairs::names[ipair - 1], xs, ys);
  int r = 0;
  checkph::pnpoly(x, y, xs.data(), ys.data(), static_cast<int>(xs.size()), r);
  return r;
}

}  // namespace

TEST(PhaseCheck, HandMadeOutlines) {
  // A square: liquid (1, 1), (1, 2); vapour (2, 2), (2, 1).
  records(2, [](int k, checkph::sat_record& r) { set_vs(r, 1.0, k, 2.0, k); });
  struct Case {
    const char* name;
    double x, y;
    int phase;
  };
  const std::vector<Case> square = {
      {"inside", 1.5, 1.5, 1},          {"outside right", 3.0, 1.5, -1}, {"outside above", 1.5, 2.5, -1},
      {"left vertical edge", 1.0, 1.5, -1}, {"right vertical edge", 2.0, 1.5, 1},
      {"bottom horizontal edge", 1.5, 1.0, -1}, {"top horizontal edge", 1.5, 2.0, 1},
      {"not a number", std::nan(""), 1.5, -1},
  };
  for (const Case& c : square) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(phase_of("vs", c.x, c.y), c.phase);
    EXPECT_EQ(full_test(1, c.x, c.y), c.phase);
  }
  // A diamond: a point inside a slanted edge lies on the outline.
  records(2, [](int k, checkph::sat_record& r) {
    if (k == 1) set_vs(r, 1.0, 0.0, 0.0, -1.0);
    if (k == 2) set_vs(r, 0.0, 1.0, -1.0, 0.0);
  });
  EXPECT_EQ(phase_of("vs", 0.5, 0.5), 0);
  EXPECT_EQ(phase_of("vs", 0.1, 0.1), 1);
  EXPECT_EQ(phase_of("vs", 0.9, 0.9), -1);
  // Quality pairs answer from the quality alone.
  const std::vector<std::pair<double, int>> quality = {{0.5, 1}, {0.0, 0}, {1.0, 0}, {1.5, -1}, {-0.2, -1},
                                                       {std::nan(""), -1}};
  for (const auto& [q, ph] : quality) {
    EXPECT_EQ(phase_of("pq", 1e9, q), ph) << q;
    EXPECT_EQ(phase_of("tq", -5, q), ph) << q;
  }
  EXPECT_EQ(phase_of("zz", 0.1, 0.1), -1);
  EXPECT_EQ(phase_of("Vs", 0.1, 0.1), -1);
}

TEST(PhaseCheck, SlabIndexAnswersAsTheFullTest) {
  // A dome of 300 records with vertices shared between branches and repeated
  // abscissae, tested for every pair at random points, vertices and edge midpoints.
  std::mt19937 g(17);
  std::uniform_real_distribution<double> jitter(-0.02, 0.02);
  const int n = 300;
  records(n, [&](int k, checkph::sat_record& r) {
    const double t = (k - 1.0) / (n - 1.0);
    for (int i = 0; i < 22; ++i) {
      const double base = 1.0 + i + t;
      r[i] = base - 0.5 * std::sqrt(1.0 - t) + (k % 7 == 0 ? 0.0 : jitter(g));
      r[22 + i] = base + 0.5 * std::sqrt(1.0 - t) + (k % 5 == 0 ? 0.0 : jitter(g));
    }
    r[0] = std::round(r[0] * 50) / 50;  // repeated abscissae
  });
  std::uniform_real_distribution<double> u(0.0, 25.0);
  for (int k = 1; k <= 11; ++k) {
    SCOPED_TRACE(tabulon_pairs::names[k - 1]);
    std::vector<double> xs, ys;
    checkph::selectsatline(tabulon_pairs::names[k - 1], xs, ys);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 2000; ++i) pts.emplace_back(u(g), u(g));
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const std::size_t j = (i + 1) % xs.size();
      pts.emplace_back(xs[i], ys[i]);
      pts.emplace_back(0.5 * (xs[i] + xs[j]), 0.5 * (ys[i] + ys[j]));
      pts.emplace_back(xs[i], 0.5 * (ys[i] + ys[j]));
    }
    int inside = 0;
    for (const auto& [x, y] : pts) {
      const int expect = full_test(k, x, y);
      ASSERT_EQ(phase_of(tabulon_pairs::names[k - 1], x, y), expect) << x << " " << y;
      inside += expect == 1;
    }
    EXPECT_GT(inside, 0);
  }
}

TEST(Saturation, VapourSideRules) {
  auto& h = tabulon_fluid::st;
  h.tcr = 600;
  h.pcr = 2e7;
  // Three records rising to the critical point. The vapour enthalpy has its
  // maximum at record 2, as steam's has; s, u and v fall along the vapour line.
  records(3, [](int k, checkph::sat_record& r) {
    const double P[3] = {1e5, 1e6, 2e7}, T[3] = {400, 500, 600};
    const double hl[3] = {0.5e6, 0.9e6, 1.3e6}, hv[3] = {2.70e6, 2.80e6, 2.75e6};
    const double sl[3] = {1500, 2200, 2900};
    r[0] = P[k - 1];
    r[1] = T[k - 1];
    r[4] = hl[k - 1];           // h
    r[5] = sl[k - 1];           // s
    r[6] = hl[k - 1] - 1000;    // u
    r[22] = P[k - 1];
    r[23] = T[k - 1];
    r[22 + 2] = 3.0 - k;        // v
    r[22 + 4] = hv[k - 1];      // h
    r[22 + 5] = 7000 - k;       // s
    r[22 + 6] = hv[k - 1] - 0.2e6;  // u
  });
  const double s_n = 7000 - 3, v_n = 0.0;
  struct Case {
    const char* pair;
    double x, y;
    bool vapour;
  };
  const std::vector<Case> cases = {
      // Pairs without P or T: the last record's vapour value.
      {"vs", 0.1, s_n, true},  {"hs", 1, s_n - 1e-9, false}, {"vh", v_n, 0, true}, {"vu", v_n - 1e-3, 0, false},
      {"pv", 1, v_n, true},    {"tv", 1, v_n - 1, false},
      // P or T with s, h or u: the middle of the liquid and vapour values at that P
      // or T (at or below the first record, the first record's).
      {"ph", 1e5, 2.6e6, true},      // steam below the last record's 2.75e6
      {"ph", 1e5, 1.59e6, false},    {"ph", 1, 1.6e6, true},
      {"ph", 5.5e5, 1.725e6, true},  {"ph", 5.5e5, 1.7249e6, false},  // halfway: 0.7e6 and 2.75e6
      {"pu", 1e6, 1.7495e6, true},   {"pu", 1e6, 1.749e6, false},
      {"ps", 1e6, 4599, true},       {"ps", 1e6, 4598, false},
      {"ts", 450, 4424.25, true},    {"ts", 450, 4424, false},
      // Beyond the last record: its vapour value.
      {"ph", 2.5e7, 2.75e6, true},   {"ph", 2.5e7, 2.7e6, false},
      {"ts", 650, s_n, true},        {"ts", 650, s_n - 0.1, false},
      {"pt", 2e7, 600, true},  {"pt", 2.0000001e7, 600, false}, {"pt", 1, 601, false}, {"pt", 1, 399, false},
      {"pt", 5.5e5, 450, true}, {"pt", 5.6e5, 450, false},  {"zz", 1, 1, false},
  };
  for (const Case& c : cases) {
    const double xy[2] = {c.x, c.y};
    EXPECT_EQ(checkph::is_vaporphase(c.pair, xy), c.vapour) << c.pair << " " << c.x << " " << c.y;
  }
}

// Records whose temperatures do not rise: the first bracketing interval in record
// order answers, as for any table (a bisection would pick the later one).
TEST(Saturation, RecordsOutOfOrderTakeTheFirstBracketingInterval) {
  auto& h = tabulon_fluid::st;
  h.tcr = 600;
  h.pcr = 2e7;
  records(4, [](int k, checkph::sat_record& r) {
    const double P[4] = {1e5, 1e6, 5e6, 1.5e7}, T[4] = {400, 500, 450, 580};
    r[0] = r[22] = P[k - 1];
    r[1] = r[23] = T[k - 1];
  });
  std::string msg = "No errors";
  EXPECT_DOUBLE_EQ(checkph::sat_p(460, msg), 6.4e5);
  EXPECT_DOUBLE_EQ(checkph::sat_p(540, msg), 5e6 + (90.0 / 130.0) * 1e7);
  EXPECT_EQ(msg, "No errors");
}

TEST(Saturation, IntervalsInterpolationAndSaturatedData) {
  auto& h = tabulon_fluid::st;
  h.tcr = 600;
  h.pcr = 2e7;
  records(4, [](int k, checkph::sat_record& r) {
    const double P[4] = {1e5, 1e6, 5e6, 1.5e7}, T[4] = {400, 450, 520, 580};
    r[0] = r[22] = P[k - 1];
    r[1] = r[23] = T[k - 1];
    r[5] = 1000.0 * k;
    r[27] = 6000.0 - 100 * k;
    r[2] = 0.001 * k;
  });
  struct Idx {
    double p;
    int k;
  };
  for (const Idx& c : std::vector<Idx>{{1e5, 2}, {5e4, 2}, {1e6, 2}, {1.1e6, 3}, {5e6, 3}, {1.5e7, 4}, {3e7, 4}}) {
    const double x[2] = {c.p, 0};
    EXPECT_EQ(checkph::index_psat(x), c.k) << c.p;
  }
  for (const Idx& c : std::vector<Idx>{{400, 2}, {450, 2}, {451, 3}, {580, 4}, {700, 4}}) {
    const double x[2] = {c.p, 0};
    EXPECT_EQ(checkph::index_tsat(x), c.k) << c.p;
  }
  double sl, sv;
  checkph::calc_ssat_t(520, sl, sv);
  EXPECT_EQ(sl, 3000);
  EXPECT_EQ(sv, 5700);
  checkph::calc_ssat_t(485, sl, sv);
  EXPECT_DOUBLE_EQ(sl, 2500);
  std::string msg = "No errors";
  EXPECT_EQ(checkph::sat_p(450, msg), 1e6);
  EXPECT_EQ(checkph::sat_p(580, msg), 0.0);  // at the last record, below tcr
  EXPECT_EQ(checkph::sat_p(600, msg), 2e7);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(checkph::sat_p(399, msg), -8888.8);
  EXPECT_EQ(msg, "Tabulon: error Psat calculation, T out of range, T < Tmin...");
  EXPECT_EQ(checkph::sat_t(2.1e7, msg), -8888.8);
  EXPECT_EQ(msg, "Tabulon: error Tsat calculation, P > Pcr while saturation conditions are requested...");
  msg = "No errors";
  EXPECT_EQ(checkph::sat_t(1e6, msg), 450);
  // Between records: linear in the bracketing interval, first, middle and last.
  EXPECT_EQ(checkph::sat_p(400, msg), 1e5);
  EXPECT_EQ(checkph::sat_p(485, msg), 3e6);
  EXPECT_EQ(checkph::sat_p(550, msg), 1e7);
  EXPECT_EQ(checkph::sat_t(3e6, msg), 485);
  EXPECT_EQ(msg, "No errors");
  // satdata: critical tolerance, messages.
  struct Sat {
    const char *in, *out, *state;
    double value;
    double result;
    const char* message;
  };
  const std::vector<Sat> cases = {
      {"p", "t", "L", 1.00005 * 2e7, 600, nullptr},
      {"p", "t", "L", 1.0002 * 2e7, -8888.8,
       "Tabulon: error saturation data calculation, P > Pcr while saturation conditions requested..."},
      {"t", "p", "V", 600.03, 2e7, nullptr},
      {"p", "v", "L", 3e6, 0.0025, nullptr},
      {"p", "t", "l", 3e6, -8888.8, "Tabulon: error saturation data calculation, sat state \"l\" not supported..."},
      {"x ", "t", "L", 3e6, -8888.8, "Tabulon: error saturation data calculation, input spec \"x\" not supported..."},
      {"p", "p", "L", 3e6, -8888.8, "Tabulon: error saturation data calculation, output spec \"p\" not supported..."},
      {"t", "s", "L", 390, -8888.8, "Tabulon: error saturation data calculation, T out of range, T < Tmin..."},
      {"p", "t", "V", 1.7e7, -8888.8, "Error Tabulon: index saturation point not found..."},
  };
  for (const Sat& c : cases) {
    SCOPED_TRACE(std::string(c.in) + c.out + c.state + " " + std::to_string(c.value));
    msg = "No errors";
    const double r = checkph::satdata(c.in, c.out, c.state, c.value, msg);
    EXPECT_NEAR(r, c.result, 1e-12 * std::abs(c.result));
    EXPECT_EQ(msg, c.message ? c.message : "No errors");
  }
}

TEST(Saturation, FewRecordsReadNothingOutside) {
  records(1, [](int, checkph::sat_record& r) {
    r[5] = 1;
    r[27] = 2;
  });
  const double x[2] = {5.0, 0};
  EXPECT_EQ(checkph::index_psat(x), 0);
  EXPECT_EQ(checkph::index_tsat(x), 0);
  double sl, sv;
  checkph::calc_ssat_t(5.0, sl, sv);
  EXPECT_EQ(sl, 1);
  EXPECT_EQ(sv, 2);
  records(0, [](int, checkph::sat_record&) {});
  checkph::calc_ssat_t(5.0, sl, sv);
  EXPECT_EQ(sl, -8888.8);
  EXPECT_EQ(phase_of("vs", 1, 1), -1);
  EXPECT_FALSE(checkph::is_vaporphase("vs", x));
  std::string msg;
  EXPECT_EQ(checkph::idxsatpoint("t", 1.0, msg), 0);
  EXPECT_EQ(msg, "Error Tabulon: index saturation point not found...");
}

TEST(Saturation, FixtureOutlineMeetsTheTwoPhaseMesh) {
  const fx::Fixture f = fx::three_zones();
  const std::string file = (fx::scratch() / "dome.tbl").string();
  ASSERT_EQ(fx::write(f, file), 0);
  std::string msg;
  ASSERT_EQ(fx::load(file, msg), 0) << msg;
  // Inside the two-phase band, in every plane but "pt".
  for (int k = 1; k <= 10; ++k) {
    const auto st = fx::surface.state(1.01, 1001.0);
    constexpr int props[10][2] = {{3, 4}, {1, 4}, {2, 4}, {6, 4}, {3, 6}, {3, 9}, {1, 3}, {2, 3}, {1, 6}, {1, 9}};
    const double x = st[props[k - 1][0] - 1], y = st[props[k - 1][1] - 1];
    EXPECT_EQ(phase_of(tabulon_pairs::names[k - 1], x, y), full_test(k, x, y));
  }
  EXPECT_EQ(phase_of("vs", 1.01, 1001.0), 1);
  EXPECT_EQ(phase_of("vs", 1.01, 930.0), -1);
  const double vap[2] = {1.01, 1070.0};
  EXPECT_TRUE(checkph::is_vaporphase("vs", vap));
}
