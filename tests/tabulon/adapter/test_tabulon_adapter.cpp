// The core's Tabulon adapter over the Tabulon code: every input pair the core
// takes reaches the table converted to SI and comes back in the core's internal
// units (bar, degrees Celsius, kJ); placeholders, information and messages.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "common/fresh_process.hpp"
#include "core/adapters/tabulon_ex.hpp"
#include "core/interface/base.hpp"
#include "tabulon/tables.hpp"
#include "tabulon/tabulon.hpp"
#include "tabulon/fixtures.hpp"

namespace {

using adapter_frame::NA;
namespace fx = tabulon_fixture;

std::string trimmed(const char* p, std::size_t n) {
  std::string s(p, n);
  const auto e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

// Writes fixture (a) with the given critical temperature and selects it as a
// plain "Tabulon" selection through the adapter.
std::string select_fixture(double tcr = 0.0) {
  fx::Fixture f = fx::consistent();
  if (tcr > 0) f.tcr = tcr;
  const std::string path = (fx::scratch() / "a.tbl").string();
  EXPECT_EQ(fx::write(f, path), 0);
  const std::string sub = pad("Tabulon", 20), names = pad(path, 256);
  const int n = 1;
  const double cnc = 1.0;
  // The library leaves the message as passed when the selection repeats the last.
  std::string msg = pad("No errors", 120);
  tabulon_ex::tabulon_setfluid(sub.data(), &n, names.data(), &cnc, msg.data(), sub.size(), 256, msg.size());
  return trimmed(msg.data(), msg.size());
}

double prop(const std::string& spec, double in1, double in2, const std::string& name, std::string* msg = nullptr) {
  char m[120];
  const double r = tabulon_ex::tabulon_prop(spec.data(), &in1, &in2, name.data(), m, spec.size(), name.size(), sizeof m);
  if (msg) *msg = trimmed(m, sizeof m);
  return r;
}

struct Set {
  double P = NA, T = NA, v = NA, d = NA, h = NA, s = NA, u = NA, q = NA, cv = NA, D[6] = {}, eta = NA,
         lambda = NA, extra = NA;
  std::array<double, 20> x{}, y{}, lnphi{};
  std::string msg;
};

Set allprops(const std::string& spec, double in1, double in2) {
  Set r;
  std::array<int, 25> mask;
  mask.fill(1);
  char m[120];
  const adapter_frame::PropOut out{.P = &r.P, .T = &r.T, .v = &r.v, .d = &r.d, .h = &r.h, .s = &r.s, .u = &r.u,
                                   .q = &r.q, .x = r.x.data(), .y = r.y.data(), .lnphi = r.lnphi.data(), .cv = &r.cv,
                                   .D = {&r.D[0], &r.D[1], &r.D[2], &r.D[3], &r.D[4], &r.D[5]}, .eta = &r.eta,
                                   .lambda = &r.lambda, .extra = &r.extra};
  tabulon_ex::tabulon_allprops(spec.data(), &in1, &in2, mask.data(), out, m, spec.size(), sizeof m);
  r.msg = trimmed(m, sizeof m);
  return r;
}

double info(const std::string& key, std::string* msg) {
  char m[120];
  const double r = tabulon_ex::tabulon_getinfo(key.data(), m, key.size(), sizeof m);
  *msg = trimmed(m, sizeof m);
  return r;
}

// Every case starts with no table definition pending and with a last selection that
// no case makes: the library answers a selection that repeats its last one by doing
// nothing, so a case would otherwise find the definition state an earlier case left
// (a table request then a definition answered nothing when run twice in a row). The
// new process of a check before any table needs no reset.
class TabulonAdapter : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    const std::string sub = "no case selects this", comp(256, ' ');
    const int none = 0;
    const double cnc = 1.0;
    char msg[120];
    std::memset(msg, ' ', sizeof msg);
    tbl_setfluid(sub.data(), &none, comp.data(), &cnc, msg, sub.size(), comp.size(), sizeof msg);
    tabulon_fluid::st.fluid_defined = false;
    tabulon_fluid::st.table_defined = false;
  }
};

TEST_F(TabulonAdapter, VersionAndPlaceholders) {
  int v[4] = {0, 0, 0, 0};
  tabulon_ex::tabulon_getversion(v);
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[1], 3);
  EXPECT_EQ(v[2], 4);
  EXPECT_EQ(v[3], 10);

  char t[6][8];
  double r[5];
  int nz = 0;
  tabulon_ex::tabulon_alltableinfo(t[0], t[1], t[2], t[3], t[4], t[5], &r[0], &r[1], &r[2], &r[3], &r[4], &nz, 8, 8,
                                   8, 8, 8, 8);
  for (auto& f : t) EXPECT_EQ(std::string(f, 8), "xxxx    ");
  for (double x : r) EXPECT_EQ(x, NA);
  EXPECT_EQ(nz, -8888);

  char m[100];
  for (const char* k : {"x_min", "x_max", "y_min", "y_max", "mesh_spacing"}) {
    EXPECT_EQ(tabulon_ex::tabulon_gettablevalue(k, m, std::strlen(k), sizeof m), NA) << k;
    EXPECT_EQ(trimmed(m, sizeof m), "No errors");
  }
  EXPECT_EQ(tabulon_ex::tabulon_gettablevalue("nzones", m, 6, sizeof m), -8888.0);
  EXPECT_EQ(tabulon_ex::tabulon_gettablevalue("zones  ", m, 7, sizeof m), 0.0);
  EXPECT_EQ(trimmed(m, sizeof m), "Error in Enthalpix: for Tabulon no table info available for zones.");

  char res[80];
  std::memset(res, '#', sizeof res);
  tabulon_ex::tabulon_gettableproperty(res, "fluid", m, sizeof res, 5, sizeof m);
  EXPECT_EQ(std::string(res, 80), std::string(80, '\0'));
  EXPECT_EQ(trimmed(m, sizeof m), "No errors");
  // An unknown key: the message and a blank result, not what the field held.
  std::memset(res, '#', sizeof res);
  tabulon_ex::tabulon_gettableproperty(res, "colour", m, sizeof res, 6, sizeof m);
  EXPECT_EQ(std::string(res, 80), std::string(80, ' '));
  EXPECT_EQ(trimmed(m, sizeof m), "Error in Enthalpix: for Tabulon no table info available for colour.");
}

TEST_F(TabulonAdapter, InformationWithAndWithoutTable) {
  // No table yet (a process that has loaded none): the header would answer zeros
  // (T_crit -273.15) with "No errors".
  EXPECT_IN_FRESH_PROCESS({
    std::string msg;
    EXPECT_EQ(info("T_crit", &msg), NA);
    EXPECT_EQ(msg, "Tabulon: no look-up table loaded...");
    EXPECT_EQ(info("omega", &msg), 0.0);
    EXPECT_EQ(msg, "Error in Enthalpix: for Tabulon no info available for omega.");
  });

  std::string msg;
  ASSERT_EQ(select_fixture(647.096), "No errors");
  EXPECT_NEAR(info("T_crit", &msg), 373.946, 1e-9);
  EXPECT_EQ(msg, "No errors");
  double mw, tcr, pcr, tlow, thigh;
  tbl_fluidinfo(&mw, &tcr, &pcr, &tlow, &thigh);
  EXPECT_EQ(info("M_mol", &msg), mw);
  EXPECT_NEAR(info("P_crit", &msg), pcr / 1e5, 1e-12 * pcr);
  EXPECT_NEAR(info("T_min", &msg), tlow - 273.15, 1e-9);
  EXPECT_NEAR(info("T_max", &msg), thigh - 273.15, 1e-9);
  EXPECT_EQ(info("T_crit  ", &msg), info("T_crit", &msg));
}

TEST_F(TabulonAdapter, SelectionIsKeptAndPassedOn) {
  ASSERT_EQ(select_fixture(), "No errors");
  const std::string path = (fx::scratch() / "a.tbl").string();
  const std::string names = pad(path, 256);
  const int one = 1;
  const double c1 = 1.0, c2 = 0.5;
  EXPECT_TRUE(tabulon_ex::tabulon_issamefluid(&one, names.data(), &c1, 256));
  EXPECT_FALSE(tabulon_ex::tabulon_issamefluid(&one, names.data(), &c2, 256));
  int n = 0;
  char got[20 * 256];
  double f[20];
  tabulon_ex::tabulon_getfluid(&n, got, f, 256);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(trimmed(got, 256), path);
  EXPECT_EQ(f[0], 1.0);

  // A missing file: the library's message unchanged, the copy replaced anyway.
  const std::string sub = pad("Tabulon", 20), missing = pad("/nonexistent/x.tbl", 256);
  char msg[200];
  std::memset(msg, ' ', sizeof msg);
  tabulon_ex::tabulon_setfluid(sub.data(), &one, missing.data(), &c1, msg, 20, 256, sizeof msg);
  EXPECT_NE(trimmed(msg, sizeof msg), "No errors");
  EXPECT_FALSE(tabulon_ex::tabulon_issamefluid(&one, names.data(), &c1, 256));
}

// One state of fixture (a), in the core's internal units.
struct State {
  double P, T, v, d, h, s, u;
};
State state_at(double v, double s) {
  const auto& S = fx::surface;
  const double P = -S.u_v(v, s), T = S.u_s(v, s), u = S.u(v, s);
  return {P / 1e5, T - 273.15, v, 1 / v, (u + P * v) / 1e3, s / 1e3, u / 1e3};
}

TEST_F(TabulonAdapter, EveryPairRoundTripsInInternalUnits) {
  ASSERT_EQ(select_fixture(), "No errors");
  const State st = state_at(1.03, 1012.0);
  auto value = [&](char c) {
    switch (c) {
      case 'P': case 'p': return st.P;
      case 'T': case 't': return st.T;
      case 'v': return st.v;
      case 'd': return st.d;
      case 'h': return st.h;
      case 's': return st.s;
      default: return st.u;
    }
  };
  for (const char* pair : {"vs", "ds", "Ps", "ps", "Ts", "ts", "hs", "vh", "dh", "vu", "du", "Pv", "pv", "Pd", "pd",
                           "Tv", "tv", "Td", "td", "Ph", "ph", "Pu", "pu", "PT", "Pt", "pT", "pt"}) {
    const double a = value(pair[0]), b = value(pair[1]);
    std::string msg;
    EXPECT_NEAR(prop(pair, a, b, "P", &msg), st.P, 1e-6 * st.P) << pair;
    EXPECT_EQ(msg, "No errors") << pair;
    EXPECT_NEAR(prop(pair, a, b, "T", &msg), st.T, 1e-5) << pair;
    EXPECT_NEAR(prop(pair, a, b, "v", &msg), st.v, 1e-6 * st.v) << pair;
    EXPECT_NEAR(prop(pair, a, b, "h", &msg), st.h, 1e-6 * std::fabs(st.h)) << pair;
    EXPECT_NEAR(prop(pair, a, b, "s", &msg), st.s, 1e-6 * st.s) << pair;
    const Set r = allprops(pair, a, b);
    EXPECT_EQ(r.msg, "No errors") << pair;
    EXPECT_NEAR(r.P, st.P, 1e-6 * st.P) << pair;
    EXPECT_NEAR(r.T, st.T, 1e-5) << pair;
    EXPECT_NEAR(r.v, st.v, 1e-6 * st.v) << pair;
    EXPECT_NEAR(r.d, st.d, 1e-6 * st.d) << pair;
    EXPECT_NEAR(r.h, st.h, 1e-6 * std::fabs(st.h)) << pair;
    EXPECT_NEAR(r.s, st.s, 1e-6 * st.s) << pair;
    EXPECT_NEAR(r.u, st.u, 1e-6 * std::fabs(st.u)) << pair;
  }
}

TEST_F(TabulonAdapter, OutputUnitsByName) {
  ASSERT_EQ(select_fixture(), "No errors");
  const State st = state_at(1.0, 1000.0);
  const auto& S = fx::surface;
  const double T = S.u_s(1.0, 1000.0), uvv = S.u_vv(1.0, 1000.0), uss = S.u_ss(1.0, 1000.0), uvs = S.u_vs();
  const double cv = T / uss, cp = T * uvv / (uvv * uss - uvs * uvs);
  std::string msg;
  EXPECT_NEAR(prop("vs", st.v, st.s, "cv", &msg), cv / 1e3, 1e-6 * cv / 1e3);
  EXPECT_NEAR(prop("vs", st.v, st.s, "cp", &msg), cp / 1e3, 1e-6 * cp / 1e3);
  EXPECT_NEAR(prop("vs", st.v, st.s, "u", &msg), st.u, 1e-9 * std::fabs(st.u));
  // kappa per bar; eta and c as the library gives them.
  const double kappa_si = prop("vs", st.v, st.s, "kappa", &msg);
  double kappa_lib = 0, eta_lib = 0, c_lib = 0;
  const double x = st.v, y = st.s * 1e3;
  char m[100];
  tbl_prop("vs", "kappa", &x, &y, &kappa_lib, m, 2, 5, sizeof m);
  tbl_prop("vs", "eta", &x, &y, &eta_lib, m, 2, 3, sizeof m);
  tbl_prop("vs", "c", &x, &y, &c_lib, m, 2, 1, sizeof m);
  EXPECT_NEAR(kappa_si, kappa_lib * 1e5, 1e-12 * std::fabs(kappa_lib * 1e5));
  EXPECT_EQ(prop("vs", st.v, st.s, "eta", &msg), eta_lib);
  EXPECT_EQ(prop("vs", st.v, st.s, "c", &msg), c_lib);
  // An unconverted name keeps its exact spelling rule: "p" is not "P".
  EXPECT_NEAR(prop("vs", st.v, st.s, "p", &msg), st.P * 1e5, 1e-6 * st.P * 1e5);
}

TEST_F(TabulonAdapter, RefusalsAndFailures) {
  ASSERT_EQ(select_fixture(), "No errors");
  std::string msg;
  // The two pairs outside the table ("vq", "dq": a table inverts only P or T with a
  // quality): the adapter's message naming the specifier as passed.
  for (const char* spec : {"vq", "dq", "vq_liq", "dq_vap"}) {
    EXPECT_EQ(prop(spec, 1.0, 0.5, "P", &msg), NA) << spec;
    EXPECT_EQ(msg, std::string("Error in Tabulon: calculation of properties as function of ") + spec +
                       " not available.");
  }
  Set r = allprops("vq", 1.0, 0.5);
  EXPECT_EQ(r.msg, "Error in Tabulon: calculation of properties as function of vq not available.");
  r = allprops("dq", 1.0, 0.5);
  EXPECT_EQ(r.msg, "Error in Tabulon: calculation of properties as function of dq not available.");
  // "Tq" and "Pq" answer the set as the single requests answer its members (the set
  // refused them, naming the library's pair).
  for (const char* spec : {"Tq", "Pq"}) {
    const double x = spec[0] == 'T' ? 20.0 : 2.0;
    for (double q : {0.0, 0.5, 1.0}) {
      SCOPED_TRACE(std::string(spec) + " q " + std::to_string(q));
      r = allprops(spec, x, q);
      std::string m1;
      const double T1 = prop(spec, x, q, "T", &m1), v1 = prop(spec, x, q, "v", &msg);
      EXPECT_EQ(r.msg, m1);
      EXPECT_EQ(r.T, T1);
      EXPECT_EQ(r.v, v1);
      EXPECT_EQ(r.h, prop(spec, x, q, "h", &msg));
    }
  }
  // A state outside the table: -8888.8 is never converted, d follows v.
  r = allprops("vs", 5.0, 5.0);
  EXPECT_NE(r.msg, "No errors");
  EXPECT_EQ(r.T, NA);
  EXPECT_EQ(r.v, NA);
  EXPECT_EQ(r.d, NA);
  EXPECT_EQ(r.h, NA);
  EXPECT_EQ(prop("vs", 5.0, 5.0, "T", &msg), NA);
  EXPECT_NE(msg, "No errors");
}

TEST_F(TabulonAdapter, TableRequestThenTableDefinitionThroughTheCore) {
  // "tbl_IF97" hands the fluid to the library; a table definition after a fluid
  // asks for table generation, which this build does not have.
  const std::string model = "tbl_IF97", names = pad("water", 256);
  const int n = 1;
  const double cnc = 1.0;
  char msg[120];
  std::memset(msg, ' ', sizeof msg);
  enthalpix_base::setfluid(model.data(), &n, names.data(), &cnc, msg, model.size(), 256, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  std::memset(msg, ' ', sizeof msg);
  enthalpix_base::settable("water.tbl", "consistent", "bicubic2", "mesh", "kdtree", msg, 9, 10, 8, 4, 6, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "TableSetup not available in Python and Excel...");
}

}  // namespace
