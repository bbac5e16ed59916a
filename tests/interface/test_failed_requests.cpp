// What a request answers when the model fails or answers something that is not a
// number: the message and -8888.8, never the values a solver last tried and never
// "No errors" beside infinity. A stand-in adapter plays the model.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/interface/base.hpp"
#include "core/interface/requests.hpp"
#include "core/interface/thermo.hpp"
#include "support.hpp"

namespace {

using adapter_frame::NA;
using support::trimmed;

const double inf = std::numeric_limits<double>::infinity();

// How the stand-in answers: its message and the h it gives.
struct Answer {
  std::string msg;
  double h;
};
Answer answer;

void answering_allprops(const adapter_frame::InputPair&, const double* in1, const double* in2, const int*,
                        const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  // A solver that stopped part-way: the inputs back, a temperature of 0 K, its last h.
  *o.P = *in1;
  *o.T = -273.15;
  *o.v = 0.5;
  *o.d = 2.0;
  *o.h = answer.h;
  *o.s = 1.5;
  *o.u = *o.h - *o.P * 100 * *o.v;
  *o.q = -1.0;
  *o.cv = 2.0;
  (void)in2;
  const std::string a = support::field(answer.msg, msg_len);
  std::copy(a.begin(), a.end(), msg);
}

double answering_getinfo(const char*, char* msg, std::size_t, std::size_t msg_len) {
  const std::string a = support::field(answer.msg, msg_len);
  std::copy(a.begin(), a.end(), msg);
  return answer.h;
}

class FailedRequests : public support::FakeModels {
 protected:
  void SetUp() override {
    for (adapter_frame::AdapterOps& ops : ops_) {
      ops.allprops = answering_allprops;
      ops.getinfo = answering_getinfo;
    }
    support::FakeModels::SetUp();
    const std::string names = support::names({"methane"}, 40);
    std::string msg = support::field("", 80);
    const int n = 1;
    const double one = 1.0;
    enthalpix_base::setfluid("PCP-SAFT", &n, names.data(), &one, msg.data(), 8, 40, msg.size());
    ASSERT_EQ(trimmed(msg.data(), msg.size()), "No errors");
  }
};

TEST_F(FailedRequests, NoNumberStandsBesideAMessageOrInfinity) {
  const char* not_finite = "Error in Enthalpix: the model gave no finite value for these inputs";
  struct Case {
    const char* model_msg;
    double model_h;
    const char* msg;  // the request's answer
  };
  const Case cases[] = {
      {"Brent_Root: root not bracketed...", 63.5, "Brent_Root: root not bracketed..."},
      {"No errors", inf, not_finite},
      {"No errors", std::nan(""), not_finite},
  };
  for (const Case& c : cases) {
    answer = {c.model_msg, c.model_h};
    SCOPED_TRACE(c.msg);
    const double P = 10, T = 25;
    char msg[120];
    double p, t, v, d, h, s, u, q, cv, cp, w, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma, eta, lambda;
    std::array<double, 20> x{}, y{};
    enthalpix_main::allprops("PT", &P, &T, &p, &t, &v, &d, &h, &s, &u, &q, x.data(), y.data(), &cv, &cp, &w, &alpha,
                             &beta, &chi, &fi, &ksi, &psi, &zeta, &theta, &kappa, &gamma, &eta, &lambda, msg, 2,
                             sizeof msg);
    EXPECT_EQ(trimmed(msg, sizeof msg), c.msg);
    for (double o : {p, t, v, d, h, s, u, q, cv, cp, w, alpha, beta, gamma}) EXPECT_EQ(o, NA);
    for (const char* name : {"h", "t", "cv", "dpdt"}) {
      const double r = enthalpix_main::calcprop(name, "PT", &P, &T, msg, std::strlen(name), 2, sizeof msg);
      EXPECT_EQ(r, NA) << name;
      EXPECT_EQ(trimmed(msg, sizeof msg), c.msg) << name;
    }
  }
  // A finite answer stands.
  answer = {"No errors", 63.5};
  char msg[120];
  const double P = 10, T = 25;
  EXPECT_EQ(enthalpix_main::calcprop("h", "PT", &P, &T, msg, 1, 2, sizeof msg), 63.5);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
}

// A model of one substance whose quality is no number, with "No errors".
double nan_quality_prop(const adapter_frame::InputPair&, const double*, const double*, const char* name, char* msg,
                        std::size_t name_len, std::size_t msg_len) {
  const std::string a = support::field("No errors", msg_len);
  std::copy(a.begin(), a.end(), msg);
  return std::string_view(name, name_len) == "q" ? std::nan("") : 1.0;
}

TEST_F(FailedRequests, AQualityThatIsNoNumberTellsNoPhaseComposition) {
  // The core forms the compositions of a model of one substance from its quality, the
  // adapters of mixture models those of a fluid of one component: both the same way.
  ops_[0].prop = nan_quality_prop;
  ops_[0].flags.single_substance = true;
  ops_[0].liquidcmp = ops_[0].vaporcmp = nullptr;
  const double P = 10, T = 25;
  char msg[120];
  double x[20], y[20], kit_x = 7, kit_y = 7;
  std::fill_n(x, 20, 7.0);
  std::fill_n(y, 20, 7.0);
  enthalpix_thermo::ex_liquidcmp("PT", &P, &T, x, msg, 2, sizeof msg);
  enthalpix_thermo::ex_vaporcmp("PT", &P, &T, y, msg, 2, sizeof msg);
  adapter_frame::phase_composition(true, std::nan(""), 1, nullptr, nullptr, &kit_x);
  adapter_frame::phase_composition(false, std::nan(""), 1, nullptr, nullptr, &kit_y);
  EXPECT_EQ(x[0], NA);
  EXPECT_EQ(y[0], NA);
  EXPECT_EQ(kit_x, NA);
  EXPECT_EQ(kit_y, NA);
}

TEST_F(FailedRequests, InformationThatIsNotANumber) {
  answer = {"No errors", inf};
  char msg[120];
  EXPECT_EQ(enthalpix_main::tcrit(msg, sizeof msg), NA);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: the model gave no finite value for these inputs");
}

}  // namespace
