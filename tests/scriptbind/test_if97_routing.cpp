// Water and steam through the flat interface: each forwarder reaches the core
// operation of its own name (a function wired to its neighbour's operation would
// show as a value of the wrong property), and the IF97 release check values come
// back in the suite's internal units.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

// allprops outputs after the three inputs, scalars in argument order; x and y apart.
enum Out { P, T, V, D, H, S, U, Q, CV, CP, C, ALPHA, BETA, CHI, FI, KSI, PSI, ZETA, THETA, KAPPA, GAMMA, ETA, LAMBDA, N };

struct State {
  std::array<double, N> out{};
  std::array<double, 20> x{}, y{};
  std::string msg;
};

State all_props(const std::string& spec, double in1, double in2) {
  State st;
  Field msg(80);
  In s(spec);
  auto& o = st.out;
  allprops(s.data(), &in1, &in2, &o[P], &o[T], &o[V], &o[D], &o[H], &o[S], &o[U], &o[Q], st.x.data(), st.y.data(),
           &o[CV], &o[CP], &o[C], &o[ALPHA], &o[BETA], &o[CHI], &o[FI], &o[KSI], &o[PSI], &o[ZETA], &o[THETA],
           &o[KAPPA], &o[GAMMA], &o[ETA], &o[LAMBDA], msg.data(), s.len(), msg.len());
  st.msg = msg.text();
  return st;
}

void expect_same(double got, double want, const std::string& what) {
  if (want == NA) {
    EXPECT_EQ(got, NA) << what;
  } else {
    EXPECT_NEAR(got, want, 1e-11 * std::fabs(want) + 1e-300) << what;
  }
}

class FlatIF97 : public ::testing::Test {
 protected:
  void SetUp() override {
    Field msg(80);
    select_if97(msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", msg);
    ASSERT_EQ(msg.text(), "No errors");
  }
};

}  // namespace

TEST_F(FlatIF97, ReleaseCheckValuesInInternalUnits) {
  // IF97 (1997) Table 5, T = 300 K, p = 3 MPa; Table 15, T = 700 K, p = 30 MPa;
  // Table 42 (1997 edition), T = 1500 K, p = 0.5 MPa. Internal units: bar, deg C.
  struct Case {
    double p_bar, t_c;
    double v, h, u, s, cp, w;
  };
  const Case cases[] = {
      {30.0, 26.85, 0.100215168e-2, 0.115331273e3, 0.112324818e3, 0.392294792, 0.417301218e1, 0.150773921e4},
      {300.0, 426.85, 0.542946619e-2, 0.263149474e4, 0.246861076e4, 0.517540298e1, 0.103505092e2, 0.480386523e3},
      {5.0, 1226.85, 0.138455354e1, 0.521976332e4, 0.452748654e4, 0.965408431e1, 0.261610228e1, 0.917071933e3},
  };
  for (const auto& c : cases) {
    State st = all_props("PT", c.p_bar, c.t_c);
    ASSERT_EQ(st.msg, "No errors") << c.t_c;
    const double tol = 1e-8;
    EXPECT_NEAR(st.out[V], c.v, tol * c.v) << c.t_c;
    EXPECT_NEAR(st.out[H], c.h, tol * c.h) << c.t_c;
    EXPECT_NEAR(st.out[U], c.u, tol * c.u) << c.t_c;
    EXPECT_NEAR(st.out[S], c.s, tol * c.s) << c.t_c;
    EXPECT_NEAR(st.out[CP], c.cp, tol * c.cp) << c.t_c;
    EXPECT_NEAR(st.out[C], c.w, tol * c.w) << c.t_c;
    EXPECT_NEAR(st.out[D], 1.0 / c.v, tol / c.v) << c.t_c;
  }
}

TEST_F(FlatIF97, EverySingleFunctionAnswersItsOwnProperty) {
  struct Single {
    const char* name;
    SingleFn* fn;
    int member;
  };
  const std::vector<Single> singles = {
      {"pressure", pressure, P},   {"temperature", temperature, T}, {"specvolume", specvolume, V},
      {"density", density, D},     {"enthalpy", enthalpy, H},       {"entropy", entropy, S},
      {"intenergy", intenergy, U}, {"vaporqual", vaporqual, Q},     {"heatcapv", heatcapv, CV},
      {"heatcapp", heatcapp, CP},  {"soundspeed", soundspeed, C},   {"alpha", alpha, ALPHA},
      {"beta", beta, BETA},        {"chi", chi, CHI},               {"fi", fi, FI},
      {"ksi", ksi, KSI},           {"psi", psi, PSI},               {"zeta", zeta, ZETA},
      {"theta", theta, THETA},     {"kappa", kappa, KAPPA},         {"gamma", gamma_fn(), GAMMA},
      {"viscosity", viscosity, ETA}, {"thermcond", thermcond, LAMBDA},
  };
  ASSERT_NE(gamma_fn(), nullptr);
  const std::map<std::string, std::string> refused = {
      {"alpha", "Alpha"}, {"beta", "Beta"},   {"ksi", "Ksi"},     {"psi", "Psi"},
      {"zeta", "Zeta"},   {"theta", "Theta"}, {"kappa", "Kappa"}, {"gamma", "Gamma"}};
  struct StateIn {
    const char* spec;
    double in1, in2;
  };
  // Liquid, vapour, supercritical.
  for (const StateIn& si : {StateIn{"PT", 30.0, 26.85}, StateIn{"PT", 10.0, 250.0}, StateIn{"PT", 300.0, 426.85}}) {
    State all = all_props(si.spec, si.in1, si.in2);
    ASSERT_EQ(all.msg, "No errors");
    int answered = 0;
    for (const auto& f : singles) {
      Field msg(80);
      In s(si.spec);
      const std::string what = std::string(f.name) + " at T = " + std::to_string(si.in2);
      double v = f.fn(s.data(), &si.in1, &si.in2, msg.data(), s.len(), msg.len());
      // IF97 has no pressure derivatives: every quantity that needs them is refused by
      // name; chi and fi (from T, P and v alone) are answered.
      if (refused.count(f.name) != 0) {
        EXPECT_EQ(msg.text(), "IF97: calculation of " + refused.at(f.name) + " not available.") << what;
        EXPECT_EQ(v, NA) << what;
        continue;
      }
      ASSERT_EQ(msg.text(), "No errors") << what;
      ++answered;
      if (all.out[f.member] != NA) expect_same(v, all.out[f.member], what);
    }
    EXPECT_EQ(answered, 15);
    // calcprop by symbol and by long name.
    for (const char* name : {"h", "enthalpy"}) {
      Field msg(80);
      In o(name), s(si.spec);
      double h = calcprop(o.data(), s.data(), &si.in1, &si.in2, msg.data(), o.len(), s.len(), msg.len());
      EXPECT_EQ(msg.text(), "No errors") << name;
      expect_same(h, all.out[H], name);
    }
  }
}

TEST_F(FlatIF97, SaturationFromBothSides) {
  // IF97 Table 35: ps(300 K) = 0.353658941e-2 MPa; Table 36: Ts(0.1 MPa) = 0.372755919e3 K.
  Field msg(80);
  In tq("Tq"), pq("Pq");
  double t = 26.85, q = 0.0, p = 1.0;
  double ps = pressure(tq.data(), &t, &q, msg.data(), tq.len(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(ps, 0.0353658941, 1e-8 * 0.0353658941);
  double ts = temperature(pq.data(), &p, &q, msg.data(), pq.len(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(ts, 372.755919 - 273.15, 1e-6);
}

TEST_F(FlatIF97, InfoTransportAndSetsReachTheirOperations) {
  Field msg(80);
  double mm = 0, tc = 0, pc = 0, tlo = 0, thi = 0;
  allinfo(&mm, &tc, &pc, &tlo, &thi, msg.data(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  // Single information functions give the same five values.
  EXPECT_EQ(mmol(msg.data(), msg.len()), mm);
  EXPECT_EQ(tcrit(msg.data(), msg.len()), tc);
  EXPECT_EQ(pcrit(msg.data(), msg.len()), pc);
  EXPECT_EQ(tmin(msg.data(), msg.len()), tlo);
  EXPECT_EQ(tmax(msg.data(), msg.len()), thi);
  // IF97 constants: Tc = 647.096 K, pc = 22.064 MPa.
  EXPECT_NEAR(tc, 647.096 - 273.15, 1e-9);
  EXPECT_NEAR(pc, 220.64, 1e-9);

  // Transport set against the single functions.
  In s("PT");
  double p = 10.0, t = 250.0;
  double eta = 0, deta_dt = 0, deta_drho = 0, lam = 0, dlam_dt = 0, dlam_drho = 0, sigma = 0;
  alltransprops(s.data(), &p, &t, &eta, &deta_dt, &deta_drho, &lam, &dlam_dt, &dlam_drho, &sigma, msg.data(),
                s.len(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  expect_same(viscosity(s.data(), &p, &t, msg.data(), s.len(), msg.len()), eta, "viscosity");
  expect_same(thermcond(s.data(), &p, &t, msg.data(), s.len(), msg.len()), lam, "thermcond");
  expect_same(surftens(s.data(), &p, &t, msg.data(), s.len(), msg.len()), sigma, "surftens");
}

TEST_F(FlatIF97, SolveAndIsolineInvertAndTraceTheProperty) {
  Field msg(80);
  In h("enthalpy"), pt("PT");
  double p = 30.0, t = 26.85;
  const double target_h = enthalpy(pt.data(), &p, &t, msg.data(), pt.len(), msg.len());
  ASSERT_EQ(msg.text(), "No errors");
  int target = 2;
  double lo = 1.0, hi = 100.0;
  double t_found = solve(h.data(), &target_h, pt.data(), &target, &p, &lo, &hi, msg.data(), h.len(), pt.len(),
                         msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(t_found, 26.85, 1e-5);

  In iso("P"), run("T"), calc("h");
  int n = 5;
  double run_min = 20.0, run_max = 60.0;
  std::array<double, 6> runs{}, calcs{};
  runs[5] = calcs[5] = -1.0;
  isoline(iso.data(), &p, run.data(), calc.data(), &run_min, &run_max, &n, runs.data(), calcs.data(), msg.data(),
          iso.len(), run.len(), calc.len(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  // The two saturation points of the isobar lie outside the range: the last two
  // entries are left unfilled.
  for (int i = 0; i < n - 2; ++i) {
    EXPECT_GE(runs[i], run_min - 1e-12);
    EXPECT_LE(runs[i], run_max + 1e-12);
    double ti = runs[i];
    expect_same(calcs[i], enthalpy(pt.data(), &p, &ti, msg.data(), pt.len(), msg.len()), "isoline point");
  }
  EXPECT_EQ(runs[5], -1.0);  // nothing past nPnt
  EXPECT_EQ(calcs[5], -1.0);
}
