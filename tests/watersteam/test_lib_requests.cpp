// The entry if97_main: request checks (messages, their order and texts), names in any case and
// order, the dependents list, the output array and the message field, and the property table
// of every region.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "watersteam/if97_equations.hpp"
#include "watersteam/if97_library.hpp"
#include "watersteam/library/if97_lib.hpp"
#include "watersteam/library/transport.hpp"

namespace {

constexpr double NA = -8888.8;
constexpr double kUnset = 12345.0;

struct Reply {
  std::string message;  // trailing blanks removed
  std::vector<double> out;
};

// One request with an 80-character blank-padded list and message, the way the core calls.
Reply request(std::string n1, double v1, std::string n2, double v2, std::string deps,
              std::size_t n_out = 12) {
  std::string list = deps;
  list.resize(80, ' ');
  std::string msg(80, '#');
  Reply r{"", std::vector<double>(n_out, kUnset)};
  if97_main(n1.data(), &v1, n2.data(), &v2, list.data(), r.out.data(), msg.data(), n1.size(),
            n2.size(), list.size(), msg.size());
  msg.erase(msg.find_last_not_of(' ') + 1);
  r.message = msg;
  return r;
}

TEST(Checks, MessagesInTheirOrder) {
  struct Case { const char* n1; double v1; const char* n2; double v2; const char* deps; const char* msg; };
  const Case cases[] = {
      // Names first (echoed as passed), then the pair, then the values, then the list.
      {"Q", 1, "t", 20, "p.", "Q is not a valid independent variable"},
      {"p", 1, "y", 20, "p.", "y is not a valid independent variable"},
      {"q", 1, "y", 20, "cpx.", "q is not a valid independent variable"},
      {"h", 100, "u", 20, "p.", "h and u is not a valid combination of independent variables"},
      {"H", 100, "X", 0.5, "p.", "H and X is not a valid combination of independent variables"},
      {"u", 100, "x", 0.5, "p.", "u and x is not a valid combination of independent variables"},
      {"P", 1, "p", 2, "p.", "P and p is not a valid combination of independent variables"},
      {"p", 1001, "t", 20, "cpx.", "Values of independents are not in range"},
      {"p", 1, "t", 20, "cpx.", "dependent is more than two letters long"},
      {"p", 1, "t", 20, "cp,xx.", "xx is not a valid dependent variable"},
      {"p", 1, "t", 20, "P,Q.", "q  is not a valid dependent variable"},
      {"p", 1, "t", 20, "cp,,h.", "   is not a valid dependent variable"},
      {",", 1, "t", 20, "p.", ", is not a valid independent variable"},
      {"p", 1, "t", 20, ",p.", "   is not a valid dependent variable"},
      {"p", 1, "t", 20, "p, t.", " t is not a valid dependent variable"},
      {"p", 1, "t", 20, "p,t", "dependent is more than two letters long"},  // no "." in 80 characters
  };
  for (const Case& c : cases) {
    const Reply r = request(c.n1, c.v1, c.n2, c.v2, c.deps);
    EXPECT_EQ(r.message, c.msg) << c.n1 << c.n2 << " " << c.deps;
    // A refused request leaves the output array as the caller set it.
    for (double o : r.out) EXPECT_EQ(o, kUnset);
  }
}

TEST(Checks, AcceptedAndRefusedBoundaryStates) {
  struct Case { const char* n1; double v1; const char* n2; double v2; bool ok; };
  const Case cases[] = {
      {"p", 10, "t", 800, true},          // 1 MPa at 1073.15 K
      {"p", 110, "t", 800.01, false},     // 11 MPa at 1073.16 K
      {"p", 100, "t", 2000, true},        // 10 MPa above 1073.15 K
      {"p", 1000, "t", 0, true},          // 100 MPa at 273.15 K: both limits inclusive
      {"p", 1000.0001, "t", 20, false},
      {"t", -0.01, "p", 1, false},
      {"p", 0.00611657, "t", 20, true},  // the triple-point pressure
      {"p", 0.0061165, "t", 20, false},
      {"p", 220.64, "x", 0.5, true},
      {"p", 220.65, "x", 0.5, false},
      {"t", 0, "x", 0.5, true},           // 273.15 K, below the triple point, passes the check
      {"t", 373.946, "x", 1.0, true},
      {"t", 373.947, "x", 0.5, false},
      {"t", 20, "x", 1.0001, false},
      {"v", 0.0031, "x", 0.5, false},     // below 1/322 m3/kg, even though a wet state
      {"v", 0.1, "x", 0.5, true},
      {"s", 4.0, "x", 0.5, false},        // entropies strictly between 3.47 and 4.63
      {"s", 3.47, "x", 0.3, true},
      {"s", 4.63, "x", 0.6, true},
      {"s", 2.0, "x", 0.5, false},        // s < 4.412: x at most the quality at 273.16 K
      {"s", 2.0, "x", 0.2, true},
      {"s", 8.0, "x", 0.8, false},        // s >= 4.412: x at least the quality at 273.16 K
      {"s", 8.0, "x", 0.9, true},
      {"p", 100, "h", 7375, false},       // above h5 at 10 MPa and 2273.15 K (7374.75)
      {"p", 1, "h", 3000, true},
      {"p", 1, "h", -0.02, false},        // below h1 at 273.15 K
      {"h", 2000, "s", 12.0, false},
      {"h", 2000, "s", 5.0, true},
  };
  for (const Case& c : cases) {
    const Reply r = request(c.n1, c.v1, c.n2, c.v2, "p.");
    EXPECT_EQ(r.message, c.ok ? "No errors" : "Values of independents are not in range")
        << c.n1 << "=" << c.v1 << " " << c.n2 << "=" << c.v2;
  }
}

TEST(Checks, IsobarTakesRegion5BoundUpTo10MPa) {
  // At 10 MPa the upper bound is region 5 at 2273.15 K, just above it region 2 at 1073.15 K.
  const double h5 = if97::h5_pt(10.0, 2273.15), h2 = if97::h2_pt(10.0 + 1e-9, 1073.15);
  EXPECT_EQ(request("p", 100, "h", h5 - 1e-6, "p.").message, "No errors");
  EXPECT_EQ(request("p", 100 + 1e-8, "h", h2 + 1.0, "p.").message,
            "Values of independents are not in range");
  EXPECT_EQ(request("p", 100 + 1e-8, "h", h2 - 1.0, "p.").message, "No errors");
}

TEST(Entry, NamesInAnyCaseAndOrder) {
  const char* deps = "p,t,v,h,s,u,x,cp,cv,w,ie,dv.";
  const Reply ref = request("p", 1, "t", 20, deps);
  ASSERT_EQ(ref.message, "No errors");
  for (auto [n1, v1, n2, v2] : {std::tuple{"P", 1.0, "T", 20.0}, {"T", 20.0, "p", 1.0}, {"t", 20.0, "P", 1.0}}) {
    const Reply r = request(n1, v1, n2, v2, "P,T,V,H,S,U,X,CP,Cv,W,IE,dV.");
    EXPECT_EQ(r.message, "No errors");
    EXPECT_EQ(r.out, ref.out) << n1 << n2;
  }
  // The given pressure and temperature come back in bar and degrees Celsius.
  EXPECT_DOUBLE_EQ(ref.out[0], 1.0);
  EXPECT_DOUBLE_EQ(ref.out[1], 20.0);
}

TEST(Entry, ListWritesOneElementPerCode) {
  Reply r = request("p", 1, "t", 20, ".");
  EXPECT_EQ(r.message, "No errors");
  for (double o : r.out) EXPECT_EQ(o, kUnset);
  r = request("p", 1, "t", 20, "p,.");
  EXPECT_EQ(r.message, "No errors");
  EXPECT_DOUBLE_EQ(r.out[0], 1.0);
  EXPECT_EQ(r.out[1], kUnset);
  // Nothing after the "." is read.
  r = request("p", 1, "t", 20, "t.zzz,q");
  EXPECT_EQ(r.message, "No errors");
  EXPECT_DOUBLE_EQ(r.out[0], 20.0);
  EXPECT_EQ(r.out[1], kUnset);
  // 0 degrees Celsius is 273.15 K, on the lower limit.
  r = request("p", 1, "t", 0, "t,x.");
  EXPECT_EQ(r.message, "No errors");
  EXPECT_EQ(r.out[0], 0.0);
  EXPECT_EQ(r.out[1], 0.0);
}

TEST(Entry, MessageStaysInsideTheCallersField) {
  double p = 1, t = 20, out[2] = {kUnset, kUnset};
  // A short field receives only what fits; the character after it is not touched.
  char small[12];
  std::fill(std::begin(small), std::end(small), '#');
  if97_main("p", &p, "t", &t, "p.", out, small, 1, 1, 2, 10);
  EXPECT_EQ(std::string(small, 12), "No errors ##");
  if97_main("q", &p, "t", &t, "p.", out, small, 1, 1, 2, 10);
  EXPECT_EQ(std::string(small, 12), "q is not a##");
  // A long field: the first 80 characters are written, the rest is left as it was.
  std::string big(100, '#');
  if97_main("p", &p, "t", &t, "p.", out, big.data(), 1, 1, 2, big.size());
  EXPECT_EQ(big.substr(0, 80), "No errors" + std::string(71, ' '));
  EXPECT_EQ(big.substr(80), std::string(20, '#'));
}

TEST(Entry, ListIsReadOnlyWithinItsLength) {
  double p = 1, t = 20;
  double out[3] = {kUnset, kUnset, kUnset};
  char msg[80];
  // The end of the field closes the list: "p,t" of a longer buffer, given as 3 characters.
  const char buffer[] = "p,txx,garbage";
  if97_main("p", &p, "t", &t, buffer, out, msg, 1, 1, 3, sizeof msg);
  EXPECT_EQ(std::string(msg, 9), "No errors");
  EXPECT_DOUBLE_EQ(out[0], 1.0);
  EXPECT_DOUBLE_EQ(out[1], 20.0);
  EXPECT_EQ(out[2], kUnset);
  // An empty field is an empty list.
  out[0] = kUnset;
  if97_main("p", &p, "t", &t, buffer, out, msg, 1, 1, 0, sizeof msg);
  EXPECT_EQ(std::string(msg, 9), "No errors");
  EXPECT_EQ(out[0], kUnset);
}

// The property table of every region, through the entry.
TEST(Evaluation, RegionTable) {
  const char* all = "p,t,v,h,s,u,x,cp,cv,w,ie,dv,tc,st,dc.";
  enum { P, T, V, H, S, U, X, CP, CV, W, IE, DV, TC, ST, DC };
  // Region 1: x = 0, no surface tension.
  Reply r = request("p", 30, "t", 26.85, all, 15);
  ASSERT_EQ(r.message, "No errors");
  EXPECT_NEAR(r.out[V], 0.00100215168, 1e-12);
  EXPECT_NEAR(r.out[H], 115.331273, 1e-6);
  EXPECT_EQ(r.out[X], 0.0);
  EXPECT_EQ(r.out[ST], NA);
  for (int k : {CP, CV, W, IE, DV, TC, DC}) EXPECT_GT(r.out[k], 0.0) << k;
  // Region 2 and region 5: x = 1; region 5 has no transport properties or dielectric constant.
  r = request("p", 0.035, "t", 426.85, all, 15);
  EXPECT_EQ(r.out[X], 1.0);
  EXPECT_NEAR(r.out[V], 92.3015898, 1e-6);
  r = request("p", 5, "t", 1226.85, all, 15);
  EXPECT_EQ(r.out[X], 1.0);
  EXPECT_NEAR(r.out[V], 1.38455354, 1e-8);
  EXPECT_NEAR(r.out[W], 917.071933, 1e-6);
  for (int k : {DV, TC, DC, ST}) EXPECT_EQ(r.out[k], NA) << k;
  for (int k : {CP, CV, IE}) EXPECT_GT(r.out[k], 0.0) << k;
  // Region 3: no quality; pressure from the region-3 equation.
  r = request("t", 376.85, "v", 0.002, all, 15);
  EXPECT_EQ(r.out[X], NA);
  EXPECT_NEAR(r.out[P], 255.837018, 1e-5);
  EXPECT_NEAR(r.out[H], 1863.43019, 1e-5);
  EXPECT_NEAR(r.out[CP], 13.8935717, 1e-6);
  EXPECT_NEAR(r.out[W], 502.005554, 1e-6);
  EXPECT_EQ(r.out[ST], NA);
  // Region 4 at x = 0.5: mixture values and surface tension; nothing that exists only on the
  // saturation lines.
  r = request("t", 100, "x", 0.5, all, 15);
  EXPECT_NEAR(r.out[ST], 0.0589118685877, 1e-12);
  EXPECT_NEAR(r.out[P], 10.0 * if97::p4_t(373.15), 1e-12);
  for (int k : {CP, CV, W, IE, DV, TC, DC}) EXPECT_EQ(r.out[k], NA) << k;
  EXPECT_EQ(r.out[X], 0.5);
}

// A list of several properties of a region-1 or region-2 state is served from one property set;
// every element must be what evaluate() gives for its code alone, in every region.
TEST(Evaluation, ListsEqualSingleEvaluations) {
  using namespace if97;
  const Dep all[] = {Dep::p, Dep::t, Dep::v, Dep::h, Dep::s, Dep::u, Dep::x, Dep::cp,
                     Dep::cv, Dep::w, Dep::ie, Dep::dv, Dep::tc, Dep::st, Dep::dc};
  struct Case { int region; double x1, x2; };
  const Case cases[] = {{1, 3.0, 300.0},  {1, 80.0, 500.0}, {1, 0.0035, 280.0}, {2, 0.0035, 300.0},
                        {2, 30.0, 700.0}, {2, 10.0, 1073.15}, {3, 0.002, 650.0}, {4, 0.5, 400.0},
                        {5, 0.5, 1500.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "region " << c.region << " at " << c.x1 << ", " << c.x2);
    double out[std::size(all)];
    calculate_codes(c.region, c.x1, c.x2, 1e-8, all, std::size(all), out);
    for (std::size_t k = 0; k < std::size(all); ++k) EXPECT_EQ(out[k], evaluate(all[k], c.region, c.x1, c.x2, 1e-8)) << k;
    // Two codes (the smallest list that shares the set) and one code.
    const Dep two[] = {Dep::cv, Dep::tc};
    double out2[2];
    calculate_codes(c.region, c.x1, c.x2, 1e-8, two, 2, out2);
    EXPECT_EQ(out2[0], evaluate(Dep::cv, c.region, c.x1, c.x2, 1e-8));
    EXPECT_EQ(out2[1], evaluate(Dep::tc, c.region, c.x1, c.x2, 1e-8));
  }
}

TEST(Evaluation, SaturationLineTransport) {
  const double T = 600.0;
  const double ps = if97::p4_t(T);
  // Quality 1e-6 counts as saturated liquid, 0.999999 as saturated vapour, 0.9999 as neither.
  Reply r = request("t", T - 273.15, "x", 1e-6, "dv,tc,cp,w.");
  EXPECT_NEAR(r.out[0], if97::etadv_vt(if97::v4_xt(1e-6, T, 1e-8), T), 1e-15);
  EXPECT_NEAR(r.out[1], if97::lambdatc_vpt(if97::v4_xt(1e-6, T, 1e-8), ps, T, 1), 1e-12);
  EXPECT_NEAR(r.out[2], if97::cp1_pt(ps, T), 1e-12);
  r = request("t", T - 273.15, "x", 0.999999, "dv,tc.");
  EXPECT_NEAR(r.out[1], if97::lambdatc_vpt(if97::v4_xt(0.999999, T, 1e-8), ps, T, 2), 1e-12);
  r = request("t", T - 273.15, "x", 0.9999, "dv,tc.");
  EXPECT_EQ(r.out[0], NA);
  EXPECT_EQ(r.out[1], NA);
  // Above 623.15 K the conductivity of a saturated phase comes from region 3.
  const double T3 = 640.0;
  r = request("t", T3 - 273.15, "x", 1.0, "tc.");
  const double v = if97::v4_xt(1.0, T3, 1e-8);
  EXPECT_NEAR(r.out[0], if97::lambdatc_vpt(v, if97::p4_t(T3), T3, 3), 1e-12);
}

// Within a millikelvin of the critical temperature the saturated liquid is the stable root of
// the region-3 equation, not v_crit, where the liquid search ended within its pressure
// tolerance on the unstable branch (cp -7.9e5 kJ/(kg K) and conductivity NaN at 1 mK below).
// At the critical point itself cp and the conductivity diverge: not available.
TEST(Evaluation, NearCriticalSaturatedPhases) {
  const double vc = if97::v_crit();
  for (double dt : {1e-3, 1e-4, 1e-5}) {
    SCOPED_TRACE(dt);
    const double t = 373.946 - dt;
    const Reply liq = request("t", t, "x", 0.0, "v,cp,w,tc.");
    const Reply vap = request("t", t, "x", 1.0, "v,cp,w,tc.");
    ASSERT_EQ(liq.message, "No errors");
    EXPECT_LT(liq.out[0], vc * (1.0 - 1e-3));
    EXPECT_GT(vap.out[0], vc * (1.0 + 1e-3));
    for (const Reply* r : {&liq, &vap}) {
      const double T = t + 273.15, v = r->out[0], dv = 1e-6 * v;
      EXPECT_LT(if97::p3_vt(v + dv, T), if97::p3_vt(v - dv, T));  // a stable state
      for (int k : {1, 2, 3}) {
        EXPECT_TRUE(std::isfinite(r->out[k])) << k;
        EXPECT_GT(r->out[k], 0.0) << k;
      }
    }
  }
  // A (T, d) state between those phases is wet.
  const Reply wet = request("t", 373.945, "v", 1.0 / 322.5, "x.");
  EXPECT_GT(wet.out[0], 0.0);
  EXPECT_LT(wet.out[0], 1.0);
  // The critical point: cp and conductivity not available, the other values given.
  for (const Reply& r : {request("t", 373.946, "x", 0.0, "v,cp,w,tc,dv."), request("p", 220.64, "t", 373.946, "v,cp,w,tc,dv.")}) {
    EXPECT_EQ(r.message, "No errors");
    EXPECT_NEAR(r.out[0], vc, 1e-9);
    EXPECT_EQ(r.out[1], NA);
    EXPECT_GT(r.out[2], 0.0);
    EXPECT_EQ(r.out[3], NA);
    EXPECT_GT(r.out[4], 0.0);
  }
}

TEST(Evaluation, StatesWithoutRegion) {
  for (int region : {0, 6, 7})
    EXPECT_EQ(if97::evaluate(if97::Dep::t, region, 1.0, 300.0, 1e-8), NA);
}

TEST(Evaluation, TriplePointInDegreesCelsius) {
  // 0.01 degrees Celsius is the triple point, the lowest temperature of the two-phase region,
  // although 0.01 + 273.15 rounds to just below 273.16 K.
  const Reply r = request("t", 0.01, "x", 0.0, "p,t,h,s.");
  EXPECT_EQ(r.message, "No errors");
  EXPECT_NEAR(r.out[0], 0.00611657, 1e-8);
  EXPECT_NEAR(r.out[1], 0.01, 1e-12);
  EXPECT_NEAR(r.out[2], if97::h1_pt(if97::p4_t(273.16), 273.16), 1e-9);
  EXPECT_NEAR(r.out[3], 0.0, 1e-6);
}

TEST(Version, RecordAndBanner) {
  int v[4] = {0, 0, 0, 0};
  libwatersteam_getversion(v);
  EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{2, 1, 1, 15}));
  testing::internal::CaptureStdout();
  if97_sub();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ****** Hello from the IF97        ******\n");
}

}  // namespace
