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

void answering_allprops(const char*, const double* in1, const double* in2, const int*, const adapter_frame::PropOut& o,
                        char* msg, std::size_t, std::size_t msg_len) {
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

TEST_F(FailedRequests, InformationThatIsNotANumber) {
  answer = {"No errors", inf};
  char msg[120];
  EXPECT_EQ(enthalpix_main::tcrit(msg, sizeof msg), NA);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: the model gave no finite value for these inputs");
}

}  // namespace
