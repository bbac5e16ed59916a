// The RefProp adapter's own routines over the stand-in library, in a program whose
// fluid folder (build/refprop_adapter/fluids, written by the build) holds the
// stand-in's files: what the flat interface does not reach (the stored fluid, the
// catalogue, the information keys, the single-property rules, the transport
// derivatives, the state from volume and energy, a short fugacity array).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fresh_process.hpp"
#include "core/adapters/refprop_ex.hpp"
#include "refprop/support.hpp"

namespace {

using namespace refprop_ex;
constexpr double NA = -8888.8;

template <class F>
F* fake(const char* name) {
  return rptest::hook<F>(name);
}

struct Loaded {
  Loaded() {
    rptest::use_fake();
    if (dlopen(ENTHALPIX_FAKE_REFPROP, RTLD_NOW | RTLD_LOCAL) == nullptr) ADD_FAILURE() << dlerror();
  }
} loaded;

std::string select(const std::vector<std::string>& names, const std::vector<double>& z) {
  const std::string cmp = rptest::fields(names, 256);
  const int n = static_cast<int>(names.size());
  char msg[256];
  refprop_setfluid(&n, cmp.data(), z.data(), msg, 256, sizeof msg);
  return rptest::trimmed(msg, sizeof msg);
}

double prop(const std::string& out, const std::string& spec, double in1, double in2, std::string& msg) {
  char m[256];
  const double r = refprop_prop(spec.c_str(), &in1, &in2, out.c_str(), m, spec.size(), out.size(), sizeof m);
  msg = rptest::trimmed(m, sizeof m);
  return r;
}

double info(const std::string& key, std::string& msg) {
  char m[256];
  const double r = refprop_getinfo(key.c_str(), m, key.size(), sizeof m);
  msg = rptest::trimmed(m, sizeof m);
  return r;
}

// Before every case a fluid that no case selects, so that each case's selection
// is set up anew instead of answered "Same fluid" because an earlier case made it.
// A new process of a check about the state before any selection needs none.
class ForgetFluid : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    const std::string msg = select({"FAKEB.FLD"}, {1.0});  // "Same fluid" when no case selected since
    if (msg != "No errors" && msg != "Same fluid") ADD_FAILURE() << "the stand-in fluid FAKEB.FLD: " << msg;
  }
};
const bool forget_registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetFluid);
  return true;
}();

struct Fluid {
  int n = 0;
  std::vector<std::string> names;
  std::vector<double> z;
};

Fluid stored(int ask) {
  Fluid f;
  f.n = ask;
  std::string cmp(20 * 256, ' ');
  std::vector<double> z(20, -1.0);
  refprop_getfluid(&f.n, cmp.data(), z.data(), 256);
  for (int i = 0; i < f.n; ++i) {
    f.names.push_back(rptest::trimmed(cmp.data() + i * 256, 256));
    f.z.push_back(z[i]);
  }
  return f;
}

TEST(RefpropAdapter, StoredFluidBeforeAndAfterSetUp) {
  // Before any set-up, in a process that has made none.
  EXPECT_IN_FRESH_PROCESS({
    const Fluid before = stored(0);
    ASSERT_EQ(before.n, 1);
    EXPECT_EQ(before.names[0], "xxx");
    EXPECT_EQ(before.z[0], 1.0);
  });
  ASSERT_EQ(select({"FAKEAB.MIX"}, {1.0}), "No errors");
  Fluid f = stored(0);
  ASSERT_EQ(f.n, 2);
  EXPECT_EQ(f.names, (std::vector<std::string>{"FAKEA.FLD", "FAKEB.FLD"}));
  EXPECT_EQ(f.z, (std::vector<double>{0.25, 0.75}));
  // -1 sets the unchanged fluid up again: the same-fluid test makes that no call.
  const int before = rptest::calls("SETUP");
  f = stored(-1);
  EXPECT_EQ(f.n, 2);
  EXPECT_EQ(rptest::calls("SETUP"), before);
}

TEST(RefpropAdapter, SameFluidTest) {
  ASSERT_EQ(select({"FAKEA.FLD", "FAKEB.FLD"}, {0.4, 0.6}), "No errors");
  struct Case {
    std::vector<std::string> names;
    std::vector<double> z;
    bool same;
  };
  const Case cases[] = {
      {{"FAKEA.FLD", "FAKEB.FLD"}, {0.4, 0.6}, true},
      {{"FAKEA.FLD", "FAKEB.FLD"}, {0.4 + 9e-9, 0.6 - 9e-9}, true},
      {{"FAKEA.FLD", "FAKEB.FLD"}, {0.4 + 1.1e-8, 0.6 - 1.1e-8}, false},
      {{"FAKEB.FLD", "FAKEA.FLD"}, {0.6, 0.4}, false},
      {{"FAKEA.FLD", "FAKEB.FLD", "FAKEA.FLD"}, {0.4, 0.6, 0.0}, false},
      {{"FAKEA.FLD"}, {1.0}, false},
  };
  for (const Case& c : cases) {
    const std::string cmp = rptest::fields(c.names, 256);
    const int n = static_cast<int>(c.names.size());
    EXPECT_EQ(refprop_issamefluid(&n, cmp.data(), c.z.data(), 256), c.same) << c.z[0] << " " << n;
  }
}

TEST(RefpropAdapter, CatalogueListsFluidThenMixtureThenPseudoMixtureFiles) {
  std::string names(1000 * 256, '#');
  int count = -1;
  refprop_getcompset(&count, names.data(), 256);
  std::vector<std::string> got;
  for (int i = 0; i < count; ++i) got.push_back(rptest::trimmed(names.data() + i * 256, 256));
  ASSERT_EQ(count, 5);
  // The listing order inside each kind is the folder's.
  std::vector<std::string> fld(got.begin(), got.begin() + 3);
  std::sort(fld.begin(), fld.end());
  EXPECT_EQ(fld, (std::vector<std::string>{"FAKEA.FLD", "FAKEA.X.F", "FAKEB.FLD"}));
  EXPECT_EQ(got[3], "FAKEAB.MIX");
  EXPECT_EQ(got[4], "AIR.PPF");
  // Every field after the names is blank.
  EXPECT_EQ(names.find_first_not_of(' ', 5 * 256), std::string::npos);
}

TEST(RefpropAdapter, InformationKeys) {
  ASSERT_EQ(select({"FAKEA.FLD"}, {1.0}), "No errors");
  std::string msg;
  // LIMITS' 14 mol/L times 50 g/mol.
  EXPECT_DOUBLE_EQ(info("rho_max", msg), 700.0);
  EXPECT_EQ(msg, "No errors");
  EXPECT_DOUBLE_EQ(info("P_max", msg), 1000.0);
  EXPECT_EQ(info("Mmol", msg), 0.0);
  EXPECT_EQ(msg, "Error in Enthalpix: for RefProp no info available for Mmol.");
}

TEST(RefpropAdapter, SinglePropertyNames) {
  ASSERT_EQ(select({"FAKEA.FLD"}, {1.0}), "No errors");
  std::string msg;
  EXPECT_NEAR(prop("P ", "Td", 176.85, 100.0, msg), 58.12233, 1e-4);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(prop("p", "Td", 176.85, 100.0, msg), NA);
  EXPECT_EQ(msg, "Error in RefProp: calculation of p as function of Td not available.");
  EXPECT_EQ(prop("lnphi", "Td", 176.85, 100.0, msg), NA);
  EXPECT_EQ(msg, "Error in RefProp: calculation of lnphi as function of Td not available.");
  // "PT_liq" is "PT".
  EXPECT_EQ(prop("v", "PT_liq", 20.0, 176.85, msg), prop("v", "PT", 20.0, 176.85, msg));
  // A transport failure spoils eta, lambda and sigma, not the other properties.
  for (const char* name : {"eta", "lambda", "sigma", "P", "cv", "dP_dv"}) {
    fake<fake_next_answer_t>("fake_next_answer")("TRNPRP", 1, "[TRNPRP error 1] stand-in range", NAN, nullptr,
                                                 nullptr);
    const double v = prop(name, "PT", 20.0, 176.85, msg);
    if (std::string(name) == "eta" || std::string(name) == "lambda" || std::string(name) == "sigma") {
      EXPECT_EQ(v, NA) << name;
      EXPECT_EQ(msg, "Error in RefProp: [TRNPRP error 1] stand-in range") << name;
    } else {
      EXPECT_NE(v, NA) << name;
      EXPECT_EQ(msg, "No errors") << name;
    }
  }
}

TEST(RefpropAdapter, FugacitiesIntoAShortArray) {
  ASSERT_EQ(select({"FAKEA.FLD", "FAKEB.FLD"}, {0.4, 0.6}), "No errors");
  std::vector<double> lnphi(8, 7.0);
  char msg[256];
  const double P = 20.0, T = 176.85;
  refprop_fugacoef("PT", &P, &T, lnphi.data(), 5, msg, 2, sizeof msg);
  EXPECT_EQ(rptest::trimmed(msg, sizeof msg), "No errors");
  EXPECT_NEAR(lnphi[0] - lnphi[1], std::log(0.4 / 0.6), 1e-12);
  for (int i = 5; i < 8; ++i) EXPECT_EQ(lnphi[i], 7.0);
}

struct Transport {
  double eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho;
  std::string msg;
};

Transport transport(double T, double d) {
  Transport t{};
  char msg[256];
  refprop_alltransprops(&T, &d, &t.eta, &t.deta_dT, &t.deta_drho, &t.lambda, &t.dlambda_dT, &t.dlambda_drho, msg,
                        sizeof msg);
  t.msg = rptest::trimmed(msg, sizeof msg);
  return t;
}

TEST(RefpropAdapter, TransportWithDerivatives) {
  ASSERT_EQ(select({"FAKEA.FLD"}, {1.0}), "No errors");
  // The Chung forms: eta replaced, its derivatives against differences of eta itself.
  const Transport t = transport(176.85, 100.0);
  EXPECT_EQ(t.msg, "No errors");
  EXPECT_NE(t.eta, (10 + 0.02 * 450) * 1e-6);
  const double dT = 0.01, dd = 0.01;
  EXPECT_NEAR(t.deta_dT, (transport(176.85 + dT, 100.0).eta - transport(176.85 - dT, 100.0).eta) / (2 * dT),
              1e-6 * std::fabs(t.deta_dT));
  EXPECT_NEAR(t.deta_drho, (transport(176.85, 100.0 + dd).eta - transport(176.85, 100.0 - dd).eta) / (2 * dd),
              1e-6 * std::fabs(t.deta_drho));
  EXPECT_NEAR(t.dlambda_dT,
              (transport(176.85 + dT, 100.0).lambda - transport(176.85 - dT, 100.0).lambda) / (2 * dT),
              1e-6 * std::fabs(t.dlambda_dT));
  // Other models: REFPROP's values and no derivatives, without an error.
  fake<fake_set_models_t>("fake_set_models")("VS1", "TC1");
  const Transport o = transport(176.85, 100.0);
  EXPECT_EQ(o.msg, "No errors");
  EXPECT_NEAR(o.eta, (10 + 0.02 * 450) * 1e-6, 1e-18);
  EXPECT_NEAR(o.lambda, 0.01 + 5e-5 * 450, 1e-15);
  for (double v : {o.deta_dT, o.deta_drho, o.dlambda_dT, o.dlambda_drho}) EXPECT_EQ(v, NA);
  // A mixture of Chung fluids: no derivatives either.
  fake<fake_set_models_t>("fake_set_models")("VS5", "TC5");
  ASSERT_EQ(select({"FAKEA.FLD", "FAKEB.FLD"}, {0.4, 0.6}), "No errors");
  const Transport m = transport(176.85, 100.0);
  EXPECT_EQ(m.msg, "No errors");
  for (double v : {m.deta_dT, m.deta_drho, m.dlambda_dT, m.dlambda_drho}) EXPECT_EQ(v, NA);
  // REFPROP's own failure is the message.
  fake<fake_next_answer_t>("fake_next_answer")("TRNPRP", 1, "[TRNPRP error 1] stand-in range", NAN, nullptr,
                                               nullptr);
  EXPECT_EQ(transport(176.85, 100.0).msg, "Error in RefProp: [TRNPRP error 1] stand-in range");
}

TEST(RefpropAdapter, StateFromVolumeAndEnergy) {
  ASSERT_EQ(select({"FAKEA.FLD"}, {1.0}), "No errors");
  std::string msg;
  const double v = prop("v", "PT", 20.0, 176.85, msg), u = prop("u", "PT", 20.0, 176.85, msg);
  double P = 0, T = 0, h = 0, s = 0, cv = 0, D[6];
  char m[256];
  std::fill_n(m, sizeof m, ' ');
  refprop_zflow_vu(&P, &T, &v, &h, &s, &u, &cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], m, sizeof m);
  EXPECT_EQ(rptest::trimmed(m, sizeof m), "");  // left as passed
  EXPECT_NEAR(P, 20.0, 1e-8 * 20.0);
  EXPECT_NEAR(T, 176.85, 1e-8 * 450.0);
  EXPECT_NEAR(cv, prop("cv", "PT", 20.0, 176.85, msg), 1e-10);
  EXPECT_NEAR(D[1], prop("dP_dv", "PT", 20.0, 176.85, msg), 1e-8 * std::fabs(D[1]));
  // A failed ABFL1: its message and nothing of a state.
  fake<fake_next_answer_t>("fake_next_answer")("ABFL1", 249, "[ABFL1 error 249] stand-in", NAN, nullptr, nullptr);
  refprop_zflow_vu(&P, &T, &v, &h, &s, &u, &cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], m, sizeof m);
  EXPECT_EQ(rptest::trimmed(m, sizeof m), "Error in RefProp: [ABFL1 error 249] stand-in");
  EXPECT_EQ(P, NA);
  EXPECT_EQ(T, NA);
}

TEST(RefpropAdapter, OutputUnitConversions) {
  ASSERT_EQ(select({"FAKEA.FLD"}, {1.0}), "No errors");
  struct Case {
    const char* sym;
    double in, out;
  };
  const Case cases[] = {
      {"T", 300.0, 26.85},       {"P", 250.0, 2.5},       {"d", 2.0, 100.0},    {"h", 500.0, 10.0},
      {"cp", 100.0, 2.0},        {"eta", 20.0, 2e-5},     {"dP_dT", 2.0, 2000}, {"dP_dv", 2.0, 100000},
      {"d2P_dv2", 1.0, 2.5e6},   {"dCv_dT", 5.0, 100.0},  {"lambda", 0.5, 0.5}, {"x", 3.0, 3.0},
  };
  for (const Case& c : cases) {
    double v = c.in;
    refprop_outputunitsconv(c.sym, &v, std::char_traits<char>::length(c.sym));
    EXPECT_NEAR(v, c.out, 1e-12 * std::fabs(c.out)) << c.sym;
  }
}

}  // namespace
