// The CAPE-OPEN composition derivatives of a PCP-SAFT mixture in the caller's units:
// on the mole basis they are the molar quantities of the per-kilogram ones, with the
// mixture's and each component's molar mass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "enthalpix/enthalpix.h"
#include "interface/fields.hpp"

namespace {

using support::trimmed;

std::string select(const std::vector<std::string>& names, const std::vector<double>& z) {
  char msg[120];
  const int n = static_cast<int>(names.size());
  std::string fields;
  for (const std::string& s : names) fields += s + std::string(32 - s.size(), ' ');
  setfluid("PCP-SAFT", &n, fields.data(), z.data(), msg, 8, 32, sizeof msg);
  return trimmed(msg, sizeof msg);
}

std::string use(const char* basis, const char* props = "", const char* units = "") {
  char msg[80];
  setunits("SI", basis, props, units, msg, 2, std::strlen(basis), std::strlen(props), std::strlen(units),
           sizeof msg);
  return trimmed(msg, sizeof msg);
}

double molar_mass() {
  char msg[80];
  return mmol(msg, sizeof msg);
}

enthalpix_array view(std::vector<double>& a, long long rows = 0) {
  enthalpix_array r{};
  r.base = reinterpret_cast<long long>(a.data());
  r.elem_len = 8;
  r.flags = 1;
  r.lbound1 = r.lbound2 = 1;
  r.stride1 = 8;
  if (rows == 0) {
    r.rank = 1;
    r.extent1 = static_cast<long long>(a.size());
  } else {
    r.rank = 2;
    r.extent1 = rows;
    r.extent2 = static_cast<long long>(a.size()) / rows;
    r.stride2 = 8 * rows;
  }
  return r;
}

// dV, dH, dS, dG of one state.
std::vector<std::vector<double>> cape(const char* spec, double P, double T, int n, std::string& msg) {
  std::vector<std::vector<double>> a(4, std::vector<double>(2 + 2 * n, 0.0));
  std::vector<double> L(static_cast<std::size_t>(n) * (2 + 2 * n), 0.0);
  const enthalpix_array v[4] = {view(a[0]), view(a[1]), view(a[2]), view(a[3])};
  const enthalpix_array l = view(L, n);
  char m[120];
  capeopenderiv(spec, &P, &T, &v[0], &v[1], &v[2], &v[3], &l, m, std::strlen(spec), sizeof m);
  msg = trimmed(m, sizeof m);
  return a;
}

// Element 2 + k (per kg: the derivative of the specific property with respect to the
// amount of component k for one mole of mixture) is per mole Mp e + M_k x, element
// n + 2 + k (with respect to the mole fraction) Mp e + (M_k - Mp) x, with x the specific
// v, h, s or g of the state, e the per-kilogram element (all SI) and Mp the molar mass
// of the mixture, or of the phase a "_liq" or "_vap" names; elements 1 and 2 are Mp
// times the per-kilogram ones. The first element took M_k x times M (methane/propane at
// 10 bar, 300 K: dV(3) -1.25e-3 m3/mol for the library's molar -1.78e-4), and a phase
// was converted with the mixture's molar mass (the liquid at 30 bar, 0 C: dV(1), dH(1)
// 23 % low).
TEST(PcpSaftCapeOpenUnits, MoleBasisIsThePerKilogramValueInMolarUnits) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids", 1);
  const std::vector<std::string> names = {"methane", "propane"};
  std::vector<double> Mk;
  for (const std::string& c : names) {
    ASSERT_EQ(select({c}, {1.0}), "No errors");
    ASSERT_EQ(use("PerMass"), "No errors");
    Mk.push_back(molar_mass());
  }
  const int n = 2;
  struct Case {
    std::vector<double> z;
    const char* spec;
    double P, T;
  } cases[] = {
      {{0.4, 0.6}, "PT", 10e5, 300.0},
      {{0.4, 0.6}, "PT", 50e5, 250.0},
      {{0.5, 0.5}, "PT_liq", 30e5, 273.15},  // two phases
      {{0.5, 0.5}, "PT_vap", 30e5, 273.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " " + std::to_string(c.P));
    ASSERT_EQ(select(names, c.z), "No errors");
    ASSERT_EQ(use("PerMass"), "No errors");
    std::string msg;
    const auto mass = cape(c.spec, c.P, c.T, n, msg);
    ASSERT_EQ(msg, "No errors");
    char m[120];
    double P = c.P, T = c.T, v, d, h, s, u, q, x[20], y[20], o[15];
    allprops(c.spec, &P, &T, &P, &T, &v, &d, &h, &s, &u, &q, x, y, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6],
             &o[7], &o[8], &o[9], &o[10], &o[11], &o[12], &o[13], &o[14], m, std::strlen(c.spec), sizeof m);
    ASSERT_EQ(trimmed(m, sizeof m), "No errors");
    const std::string spec = c.spec;
    const char which = spec.size() > 3 ? spec[3] : ' ';
    const double* phase = which == 'l' ? x : which == 'v' ? y : c.z.data();
    const double Mp = phase[0] * Mk[0] + phase[1] * Mk[1];
    const double specific[4] = {v, h, s, h - T * s};
    ASSERT_EQ(use("PerMole"), "No errors");
    const auto mole = cape(c.spec, c.P, c.T, n, msg);
    ASSERT_EQ(msg, "No errors");
    for (int a = 0; a < 4; ++a) {
      for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(mole[a][i], Mp * mass[a][i], 1e-9 * std::abs(Mp * mass[a][i])) << "array " << a << " i " << i;
      for (int k = 0; k < n; ++k) {
        const double amount = Mp * mass[a][2 + k] + Mk[k] * specific[a];
        const double fraction = Mp * mass[a][n + 2 + k] + (Mk[k] - Mp) * specific[a];
        EXPECT_NEAR(mole[a][2 + k], amount, 1e-9 * std::abs(amount) + 1e-15) << "array " << a << " k " << k;
        EXPECT_NEAR(mole[a][n + 2 + k], fraction, 1e-9 * std::abs(fraction) + 1e-15) << "array " << a << " k " << k;
      }
    }
  }
  ASSERT_EQ(use("PerMass"), "No errors");
}

// A per-mole unit asked for on the mass basis ("J/mol" for h, "m^3/mol" for v) gives
// the arrays of those quantities as the mole basis does, the others per kilogram: the
// elements were the per-kilogram ones in the molar unit (dH(3) M e, without M_k h).
TEST(PcpSaftCapeOpenUnits, PerMoleOverridesOnTheMassBasisAsTheMoleBasis) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids", 1);
  ASSERT_EQ(select({"methane", "propane"}, {0.4, 0.6}), "No errors");
  const int n = 2;
  std::string msg;
  ASSERT_EQ(use("PerMole"), "No errors");
  const auto mole = cape("PT", 10e5, 300.0, n, msg);
  ASSERT_EQ(msg, "No errors");
  ASSERT_EQ(use("PerMass"), "No errors");
  const auto mass = cape("PT", 10e5, 300.0, n, msg);
  ASSERT_EQ(msg, "No errors");
  struct Case {
    const char *props, *units;
    bool molar[4];  // dV, dH, dS, dG
  } cases[] = {
      {"h", "J/mol", {false, true, false, true}},
      {"v,s", "m^3/mol,J/mol/K", {true, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    ASSERT_EQ(use("PerMass", c.props, c.units), "No errors");
    const auto over = cape("PT", 10e5, 300.0, n, msg);
    ASSERT_EQ(msg, "No errors");
    for (int a = 0; a < 4; ++a)
      for (int i = 0; i < 2 + 2 * n; ++i) {
        const double expected = c.molar[a] ? mole[a][i] : mass[a][i];
        EXPECT_NEAR(over[a][i], expected, 1e-12 * std::abs(expected)) << "array " << a << " element " << i;
      }
  }
  ASSERT_EQ(use("PerMass"), "No errors");
}

// The two-phase derivatives A (v, q) and B (u) with per-mole units for v and u on the mass
// basis: the v and u elements as the mole basis gives them, the composition elements of q
// as the mass basis. The composition elements of v and u came back as the per-mass form in
// molar units (B(3) 12645 J/mol for 1379).
TEST(PcpSaftCapeOpenUnits, TwoPhaseDerivativesWithPerMoleOverridesOnTheMassBasis) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids", 1);
  ASSERT_EQ(select({"methane", "propane"}, {0.5, 0.5}), "No errors");
  const int n = 2;
  const double P = 30e5, T = 273.15;  // two phases
  using Entry = void(const char*, const double*, const double*, const enthalpix_array*, const enthalpix_array*, char*,
                     size_t, size_t);
  struct Result {
    std::vector<double> A = std::vector<double>(12 + 2), B = std::vector<double>(2 + 2);
    std::string msg;
  };
  auto run = [&](Entry* entry) {
    Result r;
    const enthalpix_array a = view(r.A), b = view(r.B);
    char m[120];
    entry("PT", &P, &T, &a, &b, m, 2, sizeof m);
    r.msg = trimmed(m, sizeof m);
    return r;
  };
  for (Entry* entry : {&mytwophasederiv, &twophasederiv}) {
    ASSERT_EQ(use("PerMole"), "No errors");
    const Result mole = run(entry);
    ASSERT_EQ(mole.msg, "No errors");
    ASSERT_EQ(use("PerMass"), "No errors");
    const Result mass = run(entry);
    ASSERT_EQ(mass.msg, "No errors");
    ASSERT_EQ(use("PerMass", "v,u", "m^3/mol,J/mol"), "No errors");
    const Result over = run(entry);
    ASSERT_EQ(over.msg, "No errors");
    for (int i : {1, 2, 3})  // dv/dP and the composition elements of v
      EXPECT_NEAR(over.A[i], mole.A[i], 1e-9 * std::abs(mole.A[i])) << "A " << i;
    for (int i : {1, 2, 3}) EXPECT_NEAR(over.B[i], mole.B[i], 1e-9 * std::abs(mole.B[i])) << "B " << i;
    for (int k = 0; k < n; ++k) EXPECT_EQ(over.A[12 + k], mass.A[12 + k]) << "q " << k;
  }
  ASSERT_EQ(use("PerMass"), "No errors");
}

}  // namespace
