// The Critix adapter's routines against libCritix: version, set-up, information,
// the property set and single outputs, and what reaches the core after a failure.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/adapters/critix_ex.hpp"

namespace {

using adapter_frame::NA;

std::string trimmed(const char* p, std::size_t n) {
  std::string s(p, n);
  const auto e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string setfluid(const char* name) {
  char field[256], msg[80];
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, name, std::strlen(name));
  critix_ex::critix_setfluid(field, msg, sizeof field, sizeof msg);
  return trimmed(msg, sizeof msg);
}

double prop(const char* spec, double in1, double in2, const char* name, std::string* msg = nullptr) {
  char m[120];
  const double r =
      critix_ex::critix_prop(spec, &in1, &in2, name, m, std::strlen(spec), std::strlen(name), sizeof m);
  if (msg) *msg = trimmed(m, sizeof m);
  return r;
}

struct Set {
  double P, T, v, d, h, s, u, q, cv, D[6], eta, lambda;
  std::array<double, 20> x, y, lnphi;
  std::string msg;
};

Set allprops(const char* spec, double in1, double in2) {
  Set r;
  char m[120];
  double extra = 0;
  const adapter_frame::PropOut out{.P = &r.P, .T = &r.T, .v = &r.v, .d = &r.d, .h = &r.h, .s = &r.s, .u = &r.u,
                                   .q = &r.q, .x = r.x.data(), .y = r.y.data(), .lnphi = r.lnphi.data(), .cv = &r.cv,
                                   .D = {&r.D[0], &r.D[1], &r.D[2], &r.D[3], &r.D[4], &r.D[5]}, .eta = &r.eta,
                                   .lambda = &r.lambda, .extra = &extra};
  critix_ex::critix_allprops(spec, &in1, &in2, nullptr, out, m, std::strlen(spec), sizeof m);
  r.msg = trimmed(m, sizeof m);
  return r;
}

double info(const char* key, std::string* msg) {
  char m[80];
  const double r = critix_ex::critix_getinfo(key, m, std::strlen(key), sizeof m);
  *msg = trimmed(m, sizeof m);
  return r;
}

TEST(CritixAdapter, VersionIsTheAdaptersOwn) {
  int v[4] = {-9, -9, -9, -9};
  critix_ex::critix_getversion(v);
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 0);
  EXPECT_EQ(v[3], 0);
}

TEST(CritixAdapter, SetUpAndFluid) {
  EXPECT_EQ(setfluid("water"), "No errors");
  EXPECT_TRUE(critix_ex::critix_issamefluid("water   ", 8));
  int n = 0;
  char names[20 * 16];
  double fr[20];
  critix_ex::critix_getfluid(&n, names, fr, 16);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(std::string(names, 16), "water           ");
  EXPECT_EQ(std::string(names + 16 * 19, 16), "?               ");
  EXPECT_EQ(fr[0], 1.0);
  EXPECT_EQ(fr[19], 0.0);
  // A failed set-up: the library's message; the failed name is kept, the fluid is not.
  EXPECT_EQ(setfluid("steam"), "Critix error: fluid steam not available...");
  critix_ex::critix_getfluid(&n, names, fr, 16);
  EXPECT_EQ(std::string(names, 16), "steam           ");
  std::string msg;
  EXPECT_DOUBLE_EQ(info("T_crit", &msg), 647.067 - 273.15);
}

TEST(CritixAdapter, Information) {
  ASSERT_EQ(setfluid("water"), "No errors");
  std::string msg;
  EXPECT_DOUBLE_EQ(info("M_mol", &msg), 0.018015268);
  EXPECT_EQ(msg, "No errors");
  EXPECT_DOUBLE_EQ(info("T_crit", &msg), 373.917);
  EXPECT_DOUBLE_EQ(info("P_crit   ", &msg), 220.46);
  EXPECT_EQ(info("T_min", &msg), 0.0);
  EXPECT_EQ(info("T_max", &msg), 1000.0);
  EXPECT_EQ(info("Mmol", &msg), 0.0);
  EXPECT_EQ(msg, "Error in Enthalpix: for Critix no info available for Mmol.");
}

TEST(CritixAdapter, PropertySetAndSingleOutputs) {
  ASSERT_EQ(setfluid("water"), "No errors");
  // r = 0.02, theta = 0.5 of the model: 655.8988312 K, 388.3100761 kg/m3.
  const double T = 655.8988312 - 273.15, v = 1 / 388.3100761;
  const Set st = allprops("Tv", T, v);
  EXPECT_EQ(st.msg, "No errors");
  EXPECT_NEAR(st.P, 249.1211808, 1e-6);
  EXPECT_NEAR(st.h, 2031.290098, 1e-5);
  EXPECT_NEAR(st.s, 4.313107927, 1e-8);
  EXPECT_NEAR(st.u, 1967.134878, 1e-5);
  EXPECT_NEAR(st.cv, 3.734402248, 1e-8);
  EXPECT_DOUBLE_EQ(st.d, 1 / st.v);
  EXPECT_NEAR(st.D[0], 331245.437, 1e-3);  // dP/dT, Pa/K
  EXPECT_NEAR(st.D[1], -388.3100761 * 388.3100761 * 10674.56151, 20.0);  // dP/dv, Pa kg/m3
  EXPECT_EQ(st.q, 1.0);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(st.x[i], NA);
    EXPECT_EQ(st.y[i], NA);
    EXPECT_EQ(st.lnphi[i], NA);
  }
  EXPECT_EQ(st.eta, NA);
  EXPECT_EQ(st.lambda, NA);

  std::string msg;
  EXPECT_DOUBLE_EQ(prop("Tv", T, v, "d", &msg), st.d);
  EXPECT_EQ(msg, "No errors");
  EXPECT_DOUBLE_EQ(prop("Tv", T, v, "dP_dT"), st.D[0]);
  EXPECT_DOUBLE_EQ(prop("Tv", T, v, "dCv_dT"), st.D[5]);
  EXPECT_EQ(prop("Tv", T, v, "eta", &msg), NA);
  EXPECT_EQ(msg, "Error in Critix: calculation of eta as function of Tv not available.");
}

TEST(CritixAdapter, FailuresLeaveNothingBehind) {
  ASSERT_EQ(setfluid("water"), "No errors");
  // A pair the library does not serve, and coexistence above Tc: every output -8888.8.
  for (const char* spec : {"Pd", "Tq"}) {
    SCOPED_TRACE(spec);
    const Set st = allprops(spec, 380.0, 0.5);
    EXPECT_EQ(st.msg, std::string(spec) == "Pd" ? "Critix error: calculation as function of Pd not available."
                                                : "Brent_Root: root not bracketed...");
    for (double o : {st.P, st.T, st.v, st.d, st.h, st.s, st.u, st.q, st.cv, st.D[0], st.D[5], st.eta})
      EXPECT_EQ(o, NA);
    std::string msg;
    EXPECT_EQ(prop(spec, 380.0, 0.5, "T", &msg), NA);
    EXPECT_EQ(msg, st.msg);
  }
}

TEST(CritixAdapter, TheCriticalPointItself) {
  ASSERT_EQ(setfluid("water"), "No errors");
  // The model's own coordinates at r = 0: T, P and density are the critical values;
  // cv diverges and is not available.
  const Set st = allprops("rt", 0.0, 0.3);
  EXPECT_EQ(st.msg, "No errors");
  EXPECT_NEAR(st.T, 373.917, 1e-12);
  EXPECT_NEAR(st.P, 220.46, 1e-12);
  EXPECT_NEAR(st.d, 322.778, 1e-12);
  EXPECT_EQ(st.cv, NA);
  // Outside the model's domain there is no state at all.
  const Set out = allprops("rt", -0.1, 0.3);
  EXPECT_EQ(out.msg, "no convergence...");
  EXPECT_EQ(out.P, NA);
  EXPECT_EQ(out.h, NA);
}

TEST(CritixAdapter, ASecondSetUpReadsTheFileAgain) {
  ASSERT_EQ(setfluid("water"), "No errors");
  const char* data = std::getenv("ENTHALPIX_DATA");
  ASSERT_NE(data, nullptr);
  const std::string saved = data;
  // The same name from another data folder whose water.cr is missing: the set-up fails,
  // so the file is opened anew and not answered from memory.
  setenv("ENTHALPIX_DATA", "/nonexistent-critix-folder", 1);
  EXPECT_EQ(setfluid("water"), "Critix error: fluid water not available...");
  // The data folder of the other cases comes back, and with it the fluid.
  setenv("ENTHALPIX_DATA", saved.c_str(), 1);
  EXPECT_EQ(setfluid("water"), "No errors");
}

}  // namespace
