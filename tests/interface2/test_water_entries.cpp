// Reference state, inverse solution, isolines and the two-phase and CAPE-OPEN
// derivative entries, with IF97 water.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/fresh_process.hpp"
#include "common/notavail.hpp"
#include "core/interface/isoline.hpp"
#include "core/interface/refstate.hpp"
#include "core/interface/requests.hpp"
#include "core/interface/solver.hpp"
#include "core/interface/units.hpp"
#include "water_support.hpp"

namespace {

using common::NA;
using water::calc;
using water::Msg;
using water::units;
namespace em = enthalpix_main;
namespace er = enthalpix_refstate;

using RefState = water::Water;

// In a process that has set no reference state.
TEST(RefStateBefore, NothingSetYet) {
  EXPECT_IN_FRESH_PROCESS({
    double t, p, v;
    Msg m;
    er::getrefstate(&t, &p, &v, m.text, 80);
    EXPECT_EQ(t, NA);
    EXPECT_EQ(p, NA);
    EXPECT_EQ(v, NA);
    EXPECT_EQ(m.str(), "Enthalpix warning: reference state not set.");
    EXPECT_EQ(er::isrefstateset(), 0);
    EXPECT_EQ(er::dimnondimconvfact("P", 1), 1.0);
  });
}

// "PT" at the non-dimensional (1, 1) is the reference state itself.
TEST_F(RefState, ReferenceStateIsOneInEveryScaledQuantity) {
  ASSERT_EQ(units("SI"), "No errors");
  const double Tref = 400.0, Pref = 1e6;  // K, Pa: compressed liquid
  Msg m;
  er::setrefstate(&Tref, &Pref, m.text, 80);
  ASSERT_EQ(m.str(), "No errors");
  EXPECT_EQ(er::isrefstateset(), 1);
  for (const char* name : {"v", "d", "T", "P"}) EXPECT_NEAR(calc(name, "PT", 1.0, 1.0).value, 1.0, 1e-12) << name;

  const double v_ref = calc("v", "PT", 1.0, 1.0).value * er::dimnondimconvfact("v", 1);
  ASSERT_EQ(units("SI"), "No errors");  // plain SI again (the status stays)
  const double v_si = calc("v", "PT", Pref, Tref).value;
  const double h_si = calc("h", "PT", Pref, Tref).value;
  EXPECT_NEAR(v_ref, v_si, 1e-15);
  // Scales: the viscosity's density derivative by its symbol or its short name, P t / d.
  EXPECT_NEAR(er::dimnondimconvfact("d", 1), 1.0 / v_si, 1e-9);
  EXPECT_NEAR(er::dimnondimconvfact("h", 1), Pref * v_si, 1e-9);
  const double t = std::pow(v_si, 1.0 / 3.0) / std::sqrt(Pref * v_si);
  EXPECT_NEAR(er::dimnondimconvfact("deta_dD", 7) / (Pref * t * v_si), 1.0, 1e-9);
  EXPECT_NEAR(er::dimnondimconvfact("deta_drho", 9) / (Pref * t * v_si), 1.0, 1e-9);

  // Re-applied in the units of the call: enthalpy comes back as h_SI / (P v).
  Msg u;
  er::updaterefstate(u.text, 80);
  ASSERT_EQ(u.str(), "No errors");
  EXPECT_NEAR(calc("h", "PT", 1.0, 1.0).value, h_si / (Pref * v_si), 1e-9);
  // A temperature of 0 is 0 K: the offset is not scaled.
  EXPECT_NEAR(calc("T", "PT", 1.0, 1.0).value * Tref, Tref, 1e-9);
}

// The scale dimnondimconvfact answers for a property symbol is the one its conversion
// factor carries: SI factor x scale = the factor in force. The density derivatives
// answered the density scale and sigma the entropy scale (its first letter), sigma and
// Mmol being SI.
TEST_F(RefState, ScaleOfEverySymbolIsTheOneItsFactorCarries) {
  ASSERT_EQ(units("SI"), "No errors");
  std::array<double, enthalpix_units::nsymbols> si{};
  for (int j = 0; j < enthalpix_units::nsymbols; ++j) si[j] = enthalpix_units::units.convfact[j].factor;
  const double Tref = 450.0, Pref = 5e5;
  Msg m;
  er::setrefstate(&Tref, &Pref, m.text, 80);
  ASSERT_EQ(m.str(), "No errors");
  for (int j = 0; j < enthalpix_units::nsymbols; ++j) {
    const std::string_view sym = enthalpix_units::symbolset[j];
    const double scale = er::dimnondimconvfact(sym.data(), sym.size());
    EXPECT_NEAR(si[j] * scale, enthalpix_units::units.convfact[j].factor,
                1e-12 * std::abs(enthalpix_units::units.convfact[j].factor))
        << sym;
  }
  EXPECT_EQ(er::dimnondimconvfact("sigma", 5), 1.0);
  EXPECT_EQ(er::dimnondimconvfact("Mmol", 4), 1.0);
  EXPECT_EQ(er::dimnondimconvfact("dlambda_dD", 10), er::dimnondimconvfact("dlambda_drho", 12));
  ASSERT_EQ(units("SI"), "No errors");
}

// Under a reference state the scaled quantities are non-dimensional and getunit says so
// ("-"); sigma and Mmol keep their SI units. It named the SI units of the set in force
// (Pa for a pressure given as P / P_ref). A unit set selected afterwards names its units.
TEST_F(RefState, UnitTextsOfNonDimensionalQuantities) {
  ASSERT_EQ(units("SI"), "No errors");
  const double Tref = 450.0, Pref = 5e5;
  Msg m;
  er::setrefstate(&Tref, &Pref, m.text, 80);
  ASSERT_EQ(m.str(), "No errors");
  auto text = [](const char* symbol) {
    char result[16], msg[80];
    enthalpix_units::getunit(result, sizeof result, symbol, msg, std::strlen(symbol), sizeof msg);
    const std::string r(result, sizeof result);
    return r.substr(0, r.find_last_not_of(' ') + 1);
  };
  for (const char* symbol : {"P", "T", "h", "cp", "kappa", "eta", "dlambda_drho"}) EXPECT_EQ(text(symbol), "-") << symbol;
  EXPECT_EQ(text("sigma"), "N/m");
  EXPECT_EQ(text("Mmol"), "kg/mol");
  ASSERT_EQ(units("SI"), "No errors");
  EXPECT_EQ(text("h"), "J/kg");
  EXPECT_EQ(text("P"), "Pa");
}

TEST_F(RefState, RoundTripThroughNonDimensionalUnits) {
  ASSERT_EQ(units("SI"), "No errors");
  const double Tref = 500.0, Pref = 2e5;  // superheated steam
  Msg m;
  er::setrefstate(&Tref, &Pref, m.text, 80);
  ASSERT_EQ(m.str(), "No errors");
  // A state in non-dimensional units, its enthalpy, and back to the temperature.
  const double P = 1.5, T = 1.2;
  const double h = calc("h", "PT", P, T).value;
  EXPECT_NEAR(calc("T", "Ph", P, h).value, T, 5e-5);  // backward equations of the "Ph" entry
  EXPECT_NEAR(calc("P", "Ph", P, h).value, P, 1e-12);
  // The same reference given with its volume gives the same scales.
  double t0, p0, v0;
  er::getrefstate(&t0, &p0, &v0, m.text, 80);
  EXPECT_EQ(m.str(), "No errors");
  EXPECT_EQ(t0, Tref);
  EXPECT_EQ(p0, Pref);
  ASSERT_EQ(units("SI"), "No errors");
  er::setrefstate_nondim(&Tref, &Pref, &v0, m.text, 80);
  EXPECT_NEAR(calc("h", "PT", P, T).value, h, 1e-9);
  // Released: status off, the scaled pairs stay until the next unit-set selection.
  er::releaserefstate();
  EXPECT_EQ(er::isrefstateset(), 0);
  EXPECT_NEAR(calc("h", "PT", P, T).value, h, 1e-9);
  EXPECT_EQ(er::dimnondimconvfact("h", 1), 1.0);
  ASSERT_EQ(units("SI"), "No errors");
  EXPECT_GT(calc("h", "PT", P * Pref, T * Tref).value, 1e6);
}

// The stored reference is in the caller's units of the call, volume included, so that
// re-applying it with updaterefstate_nondim in those units (as the caller is to do) gives
// the same scales. The volume was kept in m3/kg: in Anglo-Saxon units the reference state
// then came back with v = 16.02 and h 16 times too large, per mole with v = 1/M.
TEST_F(RefState, StoredReferenceIsInTheCallersUnits) {
  struct Case {
    const char *set, *basis;
    double T, P;  // 400 K, 10 bar in these units
  } cases[] = {
      {"SI", "PerMass", 400.0, 1e6},
      {"EX", "PerMass", 126.85, 10.0},
      {"Anglo-Saxon", "PerMass", 260.33, 145.0377377},
      {"SI", "PerMole", 400.0, 1e6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + c.basis);
    ASSERT_EQ(units(c.set, c.basis), "No errors");
    const double v = calc("v", "PT", c.P, c.T).value;
    Msg m;
    er::setrefstate(&c.T, &c.P, m.text, 80);
    ASSERT_EQ(m.str(), "No errors");
    const double h = calc("h", "PT", 1.0, 1.0).value;
    double t0, p0, v0;
    er::getrefstate(&t0, &p0, &v0, m.text, 80);
    EXPECT_EQ(t0, c.T);
    EXPECT_EQ(p0, c.P);
    EXPECT_NEAR(v0, v, 1e-12 * v);
    ASSERT_EQ(units(c.set, c.basis), "No errors");
    er::updaterefstate_nondim(m.text, 80);
    ASSERT_EQ(m.str(), "No errors");
    EXPECT_NEAR(calc("v", "PT", 1.0, 1.0).value, 1.0, 1e-12);
    EXPECT_NEAR(calc("h", "PT", 1.0, 1.0).value, h, 1e-9 * std::abs(h));
    ASSERT_EQ(units(c.set, c.basis), "No errors");
    er::updaterefstate(m.text, 80);
    ASSERT_EQ(m.str(), "No errors");
    er::getrefstate(&t0, &p0, &v0, m.text, 80);
    EXPECT_NEAR(v0, v, 1e-12 * v);
  }
  ASSERT_EQ(units("SI"), "No errors");
}

// A reference given with its volume must have a positive pressure and absolute
// temperature, as the volume must be positive: P = 0 and T = 0 K were taken, and
// every request after them failed.
TEST_F(RefState, GivenVolumeWithPressureOrTemperatureAtOrBelowZero) {
  ASSERT_EQ(units("SI"), "No errors");
  struct Ref {
    double T, P, v;
  };
  const double nan = std::nan("");
  for (const Ref r : {Ref{300.0, 0.0, 0.001}, Ref{300.0, -1e5, 0.001}, Ref{0.0, 1e5, 0.001}, Ref{-5.0, 1e5, 0.001},
                      Ref{300.0, 1e5, 0.0}, Ref{nan, 1e5, 0.001}}) {
    Msg m;
    er::setrefstate_nondim(&r.T, &r.P, &r.v, m.text, 80);
    EXPECT_EQ(m.str(), "Error in Enthalpix: reference temperature, pressure or volume not usable.")
        << r.T << " " << r.P << " " << r.v;
    EXPECT_EQ(er::isrefstateset(), 0);
    EXPECT_NEAR(calc("h", "PT", 1e5, 300.0).value, 112.6e3, 0.5e3) << r.T << " " << r.P;  // still J/kg
  }
}

// A phase-suffixed request on the mass basis leaves the scaled pairs in force.
TEST_F(RefState, PhaseSuffixKeepsTheScales) {
  ASSERT_EQ(units("SI"), "No errors");
  const double Tref = 300.0, Pref = 1e5;
  Msg m;
  er::setrefstate(&Tref, &Pref, m.text, 80);
  const double one = 1.0;
  EXPECT_NEAR(em::specvolume("PT_liq", &one, &one, m.text, 6, 80), 1.0, 1e-12);
  EXPECT_NEAR(calc("v", "PT", 1.0, 1.0).value, 1.0, 1e-12);
}

TEST_F(RefState, FailedEvaluationLeavesNoReferenceState) {
  const double Tref = 20.0, Pref = -5.0;
  Msg m;
  er::setrefstate(&Tref, &Pref, m.text, 80);
  EXPECT_NE(m.str(), "No errors");
  EXPECT_EQ(er::isrefstateset(), 0);
  EXPECT_NEAR(calc("v", "PT", 1.0, 20.0).value, 0.0010018, 1e-6);  // pairs untouched
}

// ---- inverse solution -----------------------------------------------------------------

double solve(const std::string& func, double value, const std::string& spec, int target, double fixed, double lo,
             double hi, std::string* msg = nullptr) {
  Msg m;
  const double r = em::solve(func.data(), &value, spec.data(), &target, &fixed, &lo, &hi, m.text, func.size(),
                             spec.size(), 80);
  if (msg) *msg = m.str();
  return r;
}

using Inverse = water::Water;

TEST_F(Inverse, TemperatureAtPressureAndEnthalpyMatchesThePhEntry) {
  for (bool si : {false, true}) {
    ASSERT_EQ(units(si ? "SI" : "EX"), "No errors");
    struct Case {
      double P, h;  // internal units
    } cases[] = {{30.0, 500.0}, {50.0, 3500.0}, {800.0, 1500.0}};
    for (const Case& c : cases) {
      const double P = si ? c.P * 1e5 : c.P, h = si ? c.h * 1e3 : c.h;
      const double lo = si ? 280.0 : 6.85, hi = si ? 1000.0 : 726.85;
      std::string msg;
      const double T = solve("Enthalpy", h, "PT", 2, P, lo, hi, &msg);
      EXPECT_EQ(msg, "No errors");
      // The root reproduces the enthalpy; the "Ph" entry's backward equations agree
      // within the release's permitted inconsistency (25 mK in region 1).
      EXPECT_NEAR(calc("h", "PT", P, T).value, h, 1e-10 * h) << c.P << " " << c.h;
      EXPECT_NEAR(T, calc("T", "Ph", P, h).value, 0.025) << c.P << " " << c.h;
    }
  }
  ASSERT_EQ(units("EX"), "No errors");
  // Names in any case, the short symbol, and a suffix that never reaches the model.
  const double a = solve("ENTHALPY", 500.0, "PT", 2, 30.0, 10.0, 300.0);
  EXPECT_DOUBLE_EQ(solve("h", 500.0, "PT_liq", 2, 30.0, 10.0, 300.0), a);
  // Target 1: the pressure at which the density at 20 degrees Celsius is 1000 kg/m3.
  std::string msg;
  const double P = solve("d", 1000.0, "PT", 1, 20.0, 1.0, 500.0, &msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(calc("d", "PT", P, 20.0).value, 1000.0, 1e-8);
}

TEST_F(Inverse, Refusals) {
  std::string msg;
  EXPECT_EQ(solve("entalpy", 500.0, "PT", 2, 30.0, 10.0, 300.0, &msg), NA);
  EXPECT_EQ(msg, "Error in Enthalpix: unknown property for the inverse solution: entalpy");
  EXPECT_EQ(solve("h", 500.0, "PT", 3, 30.0, 10.0, 300.0, &msg), NA);
  EXPECT_EQ(msg, "Invalid order for function evaluation in ZFunction_EX");
  EXPECT_EQ(solve("h", 500.0, "P", 0, 30.0, 10.0, 300.0, &msg), NA);  // short pair, target 0
  // No sign change in the bracket: no root, not 0 converted.
  ASSERT_EQ(units("SI"), "No errors");
  EXPECT_EQ(solve("h", 500e3, "PT", 2, 3e6, 400.0, 500.0, &msg), NA);
  EXPECT_EQ(msg, "Error Enthalpix Brent solver: root not bracketed...");
}

// Across the saturation temperature (or pressure) the density, the enthalpy and the
// quality at (P, T) jump: a value between the two sides changes the residual's sign
// without a root, and the search must say so rather than answer the saturation point.
TEST_F(Inverse, PropertyThatJumpsAcrossTheValueHasNoRoot) {
  const double Ts = calc("T", "Pq", 10.0, 0.0).value;  // 179.9 degC
  const double h_mid = 0.5 * (calc("h", "Pq", 10.0, 0.0).value + calc("h", "Pq", 10.0, 1.0).value);
  struct Case {
    const char* what;
    const char* func;
    double value;
    int target;
    double fixed, lo, hi;
  };
  const Case cases[] = {
      {"density between liquid and vapour, T sought", "d", 500.0, 2, 10.0, 100.0, 300.0},
      {"enthalpy of the wet state, T sought", "h", h_mid, 2, 10.0, 100.0, 300.0},
      {"quality 0.5 at (P, T)", "q", 0.5, 2, 10.0, 100.0, 300.0},
      {"density between liquid and vapour, P sought", "density", 500.0, 1, 150.0, 1.0, 20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string msg;
    EXPECT_EQ(solve(c.func, c.value, "PT", c.target, c.fixed, c.lo, c.hi, &msg), NA);
    EXPECT_EQ(msg, "Error Enthalpix Brent solver: no root, the property jumps across the value...");
  }
  // The same bracket holds a liquid root of 900 kg/m3 (the jump itself does not
  // change the sign there): found as before.
  std::string msg;
  const double T = solve("d", 900.0, "PT", 2, 10.0, 100.0, 300.0, &msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_LT(T, Ts);
  EXPECT_NEAR(calc("d", "PT", 10.0, T).value, 900.0, 1e-9);
}

// ---- isolines ---------------------------------------------------------------------------

struct Line {
  std::vector<double> run, calc;
  std::string msg;
};
Line isoline(const std::string& iso, double value, const std::string& run, const std::string& calc_, double lo,
             double hi, int n) {
  Line l{std::vector<double>(n, 7.0), std::vector<double>(n, 7.0), ""};
  Msg m;
  em::isoline(iso.data(), &value, run.data(), calc_.data(), &lo, &hi, &n, l.run.data(), l.calc.data(), m.text,
              iso.size(), run.size(), calc_.size(), 80);
  l.msg = m.str();
  return l;
}

using Isolines = water::Water;

TEST_F(Isolines, IsobarThroughTheTwoPhaseRegion) {
  const double Ts = calc("T", "Pq", 10.0, 0.0).value;
  for (bool descending : {false, true}) {
    const Line l = descending ? isoline("P", 10.0, "T", "h", 300.0, 100.0, 12)
                              : isoline("P", 10.0, "T", "h", 100.0, 300.0, 12);
    EXPECT_EQ(l.msg, "No errors");
    // Ten grid points with the saturated liquid and vapour between their neighbours.
    std::vector<double> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(descending ? 300.0 - i * 200.0 / 9 : 100.0 + i * 200.0 / 9);
    const int at = descending ? 6 : 4;  // 188.9 / 166.7 enclose 179.9
    expected.insert(expected.begin() + at, descending ? Ts + 1e-6 : Ts - 1e-6);
    expected.insert(expected.begin() + at + 1, descending ? Ts - 1e-6 : Ts + 1e-6);
    ASSERT_EQ(l.run.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(l.run[i], expected[i], 1e-9) << i;
    // The inserted liquid point is the saturated liquid (as run values ascend),
    // the vapour point the saturated vapour.
    const double hl = calc("h", "Pq", 10.0, 0.0).value, hv = calc("h", "Pq", 10.0, 1.0).value;
    EXPECT_NEAR(l.calc[at], descending ? hv : hl, 1e-3);
    EXPECT_NEAR(l.calc[at + 1], descending ? hl : hv, 1e-3);
    EXPECT_DOUBLE_EQ(l.calc[0], calc("h", "PT", 10.0, expected[0]).value);
  }
}

TEST_F(Isolines, IsothermRunInPressure) {
  const double Ps = calc("P", "Tq", 150.0, 0.0).value;
  const Line l = isoline("T", 150.0, "P", "d", 1.0, 20.0, 12);
  EXPECT_EQ(l.msg, "No errors");
  int found = 0;
  for (std::size_t i = 0; i + 1 < l.run.size(); ++i)
    if (std::fabs(l.run[i] - (Ps - 1e-6)) < 1e-9) {
      EXPECT_NEAR(l.run[i + 1], Ps + 1e-6, 1e-9);  // liquid above the saturation pressure
      EXPECT_LT(l.calc[i], 10.0);
      EXPECT_GT(l.calc[i + 1], 900.0);
      ++found;
    }
  EXPECT_EQ(found, 1);
}

TEST_F(Isolines, SupercriticalAndOutOfRangeAndTooShort) {
  const Line super = isoline("P", 300.0, "T", "h", 100.0, 500.0, 5);
  EXPECT_EQ(super.msg, "No errors");
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(super.run[i], 100.0 + i * 100.0, 1e-12);

  // The saturation points lie below the run range: their places stay unfilled.
  const Line out = isoline("P", 10.0, "T", "h", 200.0, 300.0, 6);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out.run[i], 200.0 + i * 100.0 / 3, 1e-9);
  for (int i = 4; i < 6; ++i) {
    EXPECT_EQ(out.run[i], NA);
    EXPECT_EQ(out.calc[i], NA);
  }

  const Line shortline = isoline("P", 10.0, "T", "h", 100.0, 300.0, 3);
  EXPECT_EQ(shortline.msg, "Error in Enthalpix: too few isoline points for the saturation points.");
  for (double x : shortline.run) EXPECT_EQ(x, NA);

  const Line none = isoline("P", 10.0, "T", "h", 100.0, 300.0, 0);
  EXPECT_TRUE(none.run.empty());
}

// A line that starts or ends at the saturation value itself: the inserted points
// lie beside it on their own sides (the liquid below the saturation temperature,
// above the saturation pressure), never before the grid point they follow, and
// one that falls outside the run range is left out.
TEST_F(Isolines, LineFromOrToTheSaturationValueStaysInOrder) {
  const double Ts = calc("T", "Pq", 10.0, 0.0).value, Ps = calc("P", "Tq", 150.0, 0.0).value;
  struct Case {
    const char* iso;
    double value;
    const char* run;
    double lo, hi, sat;
    int inserted;  // saturation points within the range
  };
  const Case cases[] = {
      {"P", 10.0, "T", Ts, 300.0, Ts, 1},  {"P", 10.0, "T", 100.0, Ts, Ts, 1},
      {"P", 10.0, "T", 300.0, Ts, Ts, 1},  {"P", 10.0, "T", Ts, 100.0, Ts, 1},
      {"T", 150.0, "P", Ps, 20.0, Ps, 1},  {"T", 150.0, "P", 1.0, Ps, Ps, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.iso) + " run " + c.run + " " + std::to_string(c.lo) + " .. " + std::to_string(c.hi));
    const Line l = isoline(c.iso, c.value, c.run, "d", c.lo, c.hi, 8);
    EXPECT_EQ(l.msg, "No errors");
    const int filled = 8 - 2 + c.inserted;
    for (int i = filled; i < 8; ++i) EXPECT_EQ(l.run[i], NA) << i;
    const double sign = c.hi > c.lo ? 1.0 : -1.0;
    for (int i = 0; i + 1 < filled; ++i) EXPECT_GE(sign * (l.run[i + 1] - l.run[i]), 0.0) << i;
    for (int i = 0; i < filled; ++i) {
      EXPECT_GE(l.run[i], std::min(c.lo, c.hi)) << i;
      EXPECT_LE(l.run[i], std::max(c.lo, c.hi)) << i;
      if (l.run[i] == c.sat || std::fabs(l.run[i] - c.sat) > 2e-6) continue;
      // The liquid side: below T_sat on an isobar, above P_sat on an isotherm.
      const bool liquid = (std::string(c.run) == "T") == (l.run[i] < c.sat);
      if (liquid)
        EXPECT_GT(l.calc[i], 800.0) << i;
      else
        EXPECT_LT(l.calc[i], 10.0) << i;
    }
  }
}

// A point outside the model's range answers its message and -8888.8; the line then
// says so (the first failure), and the points that were computed keep their values.
TEST_F(Isolines, FailedPointIsReportedNotHiddenBehindTheLastMessage) {
  struct Case {
    const char* what;
    const char* iso;
    double value;
    const char* run;
    const char* calc;
    double lo, hi;
    int failed;  // the index of the point outside the range
  };
  const Case cases[] = {
      {"isobar from an enthalpy below the range", "P", 10.0, "h", "T", -244.5, 3784.3, 0},
      {"isotherm from an entropy below the range", "T", 180.0, "s", "P", -5.0, 7.9, 0},
      {"isobar up to an enthalpy above the range (last point)", "P", 10.0, "h", "T", 3784.3, -244.5, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Line l = isoline(c.iso, c.value, c.run, c.calc, c.lo, c.hi, 12);
    EXPECT_EQ(l.msg, "Values of independents are not in range");
    EXPECT_EQ(l.calc[c.failed], NA);
    const int good = c.failed == 0 ? 1 : 0;
    const std::string pair = std::string(c.iso) + c.run;
    EXPECT_DOUBLE_EQ(l.calc[good], calc(c.calc, pair, c.value, l.run[good]).value);
  }
}

TEST(IsolineText, IsSubstring) {
  EXPECT_EQ(enthalpix_isoline::is_substring("   ", "anything", 3, 8), 1);
  EXPECT_EQ(enthalpix_isoline::is_substring("PT", "    ", 2, 4), 0);
  EXPECT_EQ(enthalpix_isoline::is_substring("of PT not", "as function of PT not available", 9, 31), 1);
}

// ---- two-phase and CAPE-OPEN derivative entries ------------------------------------------

adapter_frame::RealView view(std::vector<double>& v, std::ptrdiff_t rows = 0) {
  if (rows == 0) return {v.data(), {static_cast<std::ptrdiff_t>(v.size()), 1}, {1, 0}};
  return {v.data(), {rows, static_cast<std::ptrdiff_t>(v.size()) / rows}, {1, rows}};
}

using DerivativeEntries = water::Water;

TEST_F(DerivativeEntries, CapeOpenForAModelWithoutCompositionDerivatives) {
  const double P = 30.0, T = 26.85;
  std::vector<double> dV(4, 5.0), dH(4, 5.0), dS(4, 5.0), dG(4, 5.0), L(4, 5.0);
  Msg m;
  em::capeopenderiv("PT", &P, &T, view(dV), view(dH), view(dS), view(dG), view(L, 1), m.text, 2, 80);
  EXPECT_EQ(m.str(), "Error in Enthalpix: CapeOpenDeriv_EX not available for IF97 ...");
  EXPECT_NEAR(dH[0], calc("cp", "PT", P, T).value, 1e-12);
  EXPECT_NEAR(dG[0], -calc("s", "PT", P, T).value, 1e-12);
  EXPECT_NEAR(dG[1], 100.0 * calc("v", "PT", P, T).value, 1e-15);
  EXPECT_EQ(dV[0], NA);  // needs the expansion coefficient, which IF97 does not give
  EXPECT_EQ(dS[1], NA);
  // No model part: not available, never the caller's numbers beside the message.
  for (int i = 2; i < 4; ++i) EXPECT_EQ(dH[i], NA) << i;
  for (double x : L) EXPECT_EQ(x, NA);
}

TEST_F(DerivativeEntries, ArraysTooSmallAreRefused) {
  const double P = 30.0, T = 26.85;
  std::vector<double> small(3, 5.0), ok(4, 5.0), L(4, 5.0);
  Msg m;
  em::capeopenderiv("PT", &P, &T, view(small), view(ok), view(ok), view(ok), view(L, 1), m.text, 2, 80);
  EXPECT_EQ(m.str(), "Error in Enthalpix: CAPE-OPEN derivative arrays too small for 1 component.");
  for (double x : small) EXPECT_EQ(x, 5.0);
  std::vector<double> A(12, 5.0), B(3, 5.0);
  em::mytwophasederiv("PT", &P, &T, view(A), view(B), m.text, 2, 80);
  EXPECT_EQ(m.str(), "Error in Enthalpix: two-phase derivative arrays too small for 1 component.");
  for (double x : A) EXPECT_EQ(x, 5.0);
}

TEST_F(DerivativeEntries, TooManyComponentsWouldOverlapAndAreRefused) {
  enthalpix_base::selection.ncmps = 8;
  const double P = 30.0, T = 26.85;
  std::vector<double> A(40, 5.0), B(40, 5.0);
  Msg m;
  em::twophasederiv("PT", &P, &T, view(A), view(B), m.text, 2, 80);
  EXPECT_EQ(m.str(),
            "Error in Enthalpix: two-phase derivatives take at most 7 components.");
  for (double x : A) EXPECT_EQ(x, 5.0);
}

// IF97 has no request for a state with its coexisting phases: the entries built on
// it say so, whatever message the caller passed in, and give no numbers (not the
// caller's own converted, not differences of values that were never computed).
TEST_F(DerivativeEntries, NoSaturatedPhaseSetIsAFailureNotSuccess) {
  ASSERT_EQ(units("SI"), "No errors");
  const std::string failure = "Error in Enthalpix: AllPropsSatExt method not available for this library...";
  const double P = 1e6, T = 400.0;
  std::vector<double> x(20, 0.5), y(20, 0.5);
  double st[8], ph[10];
  for (double& v : st) v = 1.0;
  for (double& v : ph) v = 1.0;
  Msg m;
  std::memcpy(m.text, "No errors", 9);
  em::allpropssatext("PT", &P, &T, &st[0], &st[1], &st[2], &st[3], &st[4], &st[5], &st[6], &st[7], view(x), view(y),
                     &ph[0], &ph[1], &ph[2], &ph[3], &ph[4], &ph[5], &ph[6], &ph[7], &ph[8], &ph[9], m.text, 2, 80);
  EXPECT_EQ(m.str(), failure);
  for (double v : st) EXPECT_EQ(v, NA);
  for (double v : ph) EXPECT_EQ(v, NA);

  for (auto entry : {&em::mytwophasederiv, &em::twophasederiv}) {
    std::vector<double> A(13, 5.0), B(3, 5.0);
    Msg d;
    std::memcpy(d.text, "No errors", 9);
    entry("PT", &P, &T, view(A), view(B), d.text, 2, 80);
    EXPECT_EQ(d.str(), failure);
    // Written by a successful call: A(1), A(2), A(3), A(10), A(11), A(13), B(1) to B(3).
    for (int i : {0, 1, 2, 9, 10, 12}) EXPECT_EQ(A[i], NA) << i;
    for (int i : {3, 4, 5, 6, 7, 8, 11}) EXPECT_EQ(A[i], 5.0) << i;
    for (double v : B) EXPECT_EQ(v, NA);
  }
}

TEST_F(DerivativeEntries, SelectionIsTheCallersAgainAfterTheSteps) {
  const double P = 30.0, T = 26.85;
  std::vector<double> A(13, 5.0), B(3, 5.0);
  Msg m;
  em::mytwophasederiv("Tq", &P, &T, view(A), view(B), m.text, 2, 80);
  EXPECT_EQ(enthalpix_base::selection.modelname, "IF97");
  EXPECT_EQ(enthalpix_base::selection.usr_cnc[0], 1.0);
  // No second-input step for a pair other than "PT" and "Ph".
  EXPECT_EQ(A[0], NA);
  EXPECT_EQ(A[10], NA);
  EXPECT_EQ(B[0], NA);
}

}  // namespace
