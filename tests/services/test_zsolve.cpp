// Brent root finder of the inverse solution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "core/services/zsolve.hpp"

using namespace zfunctions;

namespace {

// What the last evaluation saw.
int calls = 0;
std::string seen_spec;
std::size_t seen_spec_len = 0, seen_msg_len = 0;

void note(const char* spec, std::size_t spec_len, std::size_t msg_len) {
  ++calls;
  seen_spec.assign(spec, spec_len);
  seen_spec_len = spec_len;
  seen_msg_len = msg_len;
}

// Property "in1^2 + in2" (unknown first), with "No errors".
double square_plus(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len) {
  note(spec, spec_len, msg_len);
  common::fassign(msg, msg_len, "No errors");
  return *in1 * *in1 + *in2;
}

// Property "exp(in2) - in1" (unknown second).
double exp_minus(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                 std::size_t msg_len) {
  note(spec, spec_len, msg_len);
  common::fassign(msg, msg_len, "No errors");
  return std::exp(*in2) - *in1;
}

// cos(x) - x: a transcendental root near 0.739085133215161.
double cos_minus(const char* spec, const double* in1, const double*, char* msg, std::size_t spec_len,
                 std::size_t msg_len) {
  note(spec, spec_len, msg_len);
  common::fassign(msg, msg_len, "No errors");
  return std::cos(*in1) - *in1;
}

// Fails (model message, value not available) for inputs above 1.5.
double fails_above(const char* spec, const double* in1, const double*, char* msg, std::size_t spec_len,
                   std::size_t msg_len) {
  note(spec, spec_len, msg_len);
  if (*in1 > 1.5) {
    common::fassign(msg, msg_len, "Error in Model: outside the range");
    return common::NA;
  }
  common::fassign(msg, msg_len, "No errors");
  return *in1;
}

// Fails inside (1.2, 1.8), where the root of "x = 1.7" lies.
double fails_between(const char* spec, const double* in1, const double*, char* msg, std::size_t spec_len,
                     std::size_t msg_len) {
  note(spec, spec_len, msg_len);
  if (*in1 > 1.2 && *in1 < 1.8) {
    common::fassign(msg, msg_len, "Error in Model: no value here");
    return 0.0;
  }
  common::fassign(msg, msg_len, "No errors");
  return *in1;
}

// Answers -8888.8 with "No errors" above 1.5.
double na_above(const char* spec, const double* in1, const double*, char* msg, std::size_t spec_len,
                std::size_t msg_len) {
  note(spec, spec_len, msg_len);
  common::fassign(msg, msg_len, "No errors");
  return *in1 > 1.5 ? common::NA : *in1;
}

// A step function: a sign change without a root, so the bracket shrinks to the
// tolerance around the step.
double step(const char* spec, const double* in1, const double*, char* msg, std::size_t spec_len,
            std::size_t msg_len) {
  note(spec, spec_len, msg_len);
  common::fassign(msg, msg_len, "No errors");
  return *in1 < 0.3 ? -1.0 : 1.0;
}

std::string text(const char* m, std::size_t n) { return std::string(common::ftrim(m, n)); }

}  // namespace

TEST(ZSolve, KnownRoots) {
  struct Case {
    const char* what;
    PropertyFunction* f;
    double target, y;
    int order;
    double a, b, root;
  };
  const Case cases[] = {
      {"x^2 + 1 = 3, unknown first", square_plus, 3.0, 1.0, 1, 0.0, 5.0, std::sqrt(2.0)},
      {"bracket given backwards", square_plus, 3.0, 1.0, 1, 5.0, 0.0, std::sqrt(2.0)},
      {"exp(x) - 2 = 1, unknown second", exp_minus, 1.0, 2.0, 2, -3.0, 4.0, std::log(3.0)},
      {"cos(x) - x = 0", cos_minus, 0.0, 0.0, 1, 0.0, 2.0, 0.739085133215161},
      {"large magnitude root", square_plus, 1e10 + 1.0, 1.0, 1, 0.0, 2e5, 1e5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char msg[80];
    calls = 0;
    const double x = zsolve(c.f, c.target, "PT", c.y, c.order, c.a, c.b, msg, sizeof msg);
    EXPECT_NEAR(x, c.root, 6e-14 * std::fabs(c.root) + 1e-12);
    EXPECT_EQ(text(msg, sizeof msg), "No errors");
    EXPECT_LE(calls, 102);
  }
}

// A root at either end is found by the two end evaluations, without iteration.
TEST(ZSolve, EndsThatAreRoots) {
  struct Case {
    double target, a, b, root;
  };
  for (const Case& c : {Case{2.0, 1.0, 3.0, 1.0}, Case{10.0, 0.0, 3.0, 3.0}}) {
    SCOPED_TRACE(c.root);
    char msg[80];
    calls = 0;
    EXPECT_EQ(zsolve(square_plus, c.target, "Ph", 1.0, 1, c.a, c.b, msg, sizeof msg), c.root);
    EXPECT_EQ(calls, 2);
  }
}

TEST(ZSolve, PassesPairAndMessageLengths) {
  char msg[200];
  zsolve(square_plus, 3.0, "PT_liq", 1.0, 1, 0.0, 5.0, msg, sizeof msg);
  EXPECT_EQ(seen_spec, "PT");
  EXPECT_EQ(seen_spec_len, 2u);
  EXPECT_EQ(seen_msg_len, 80u);
  EXPECT_EQ(std::string(switch_state().inputspec, 2), "PT");
}

TEST(ZSolve, ShortMessageFieldIsCut) {
  char buf[12];
  buf[11] = '#';
  zsolve(square_plus, 100.0, "PT", 1.0, 1, 0.0, 3.0, buf, 11);
  EXPECT_EQ(std::string(buf, 11), "Error Entha");
  EXPECT_EQ(buf[11], '#');
}

TEST(ZSolve, IterationLimit) {
  char msg[80];
  // Over [0, 1e300] bisection would need about a thousand halvings: the search
  // ends after 100 iterations with the last estimate.
  calls = 0;
  const double x = zsolve(step, 0.0, "PT", 0.0, 1, 0.0, 1e300, msg, sizeof msg);
  EXPECT_EQ(text(msg, sizeof msg), "Error Enthalpix Brent solver: no convergence...");
  EXPECT_EQ(calls, 102);
  EXPECT_GT(x, 0.3);
  EXPECT_LT(x, 1e300);
}

// Each failure answers 0 with its message, after as many evaluations as the
// failure lets happen. The 100-character field also shows the finder's
// 80-character messages copied out blank-padded.
TEST(ZSolve, FailuresAnswerZeroWithMessage) {
  struct Case {
    const char* what;
    PropertyFunction* f;
    double target, y;
    int order;
    double a, b;
    const char* message;
    int calls;
  };
  const Case cases[] = {
      {"not bracketed", square_plus, 100.0, 1.0, 1, 0.0, 3.0, "Error Enthalpix Brent solver: root not bracketed...",
       2},
      {"invalid order", square_plus, 3.0, 1.0, 3, 0.0, 5.0, "Invalid order for function evaluation in ZFunction_EX",
       0},
      // The upper end fails: no root, the model's message.
      {"upper end fails", fails_above, 1.0, 0.0, 1, 0.0, 2.0, "Error in Model: outside the range", 2},
      // The not-available value with "No errors" is a failure too; the -8888.8
      // would otherwise have bracketed the target.
      {"not available with no errors", na_above, 1.0, 0.0, 1, 0.0, 2.0,
       "Error Enthalpix Brent solver: property not available...", 2},
      // Both ends evaluate, the first interior step fails: no root is reported.
      {"interior step fails", fails_between, 1.7, 0.0, 1, 1.0, 2.0, "Error in Model: no value here", 3},
      // A sign change without a root: the search closes in on the step, where the
      // residual keeps the size of the step, and says so.
      {"step across the value", step, 0.0, 0.0, 1, 0.0, 1.0,
       "Error Enthalpix Brent solver: no root, the property jumps across the value...", 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char msg[100];
    calls = 0;
    EXPECT_EQ(zsolve(c.f, c.target, "PT", c.y, c.order, c.a, c.b, msg, sizeof msg), 0.0);
    EXPECT_EQ(text(msg, sizeof msg), c.message);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(ZSolve, ResidualSwitches) {
  char msg[80];
  int status = -1;
  setzfunction_ex("Ts", 2.0, 10.0, 1);
  EXPECT_DOUBLE_EQ(zfunction_ex(3.0, square_plus, status, msg, sizeof msg), 10.0 - 11.0);
  EXPECT_EQ(status, 0);
  setzfunction_ex("Ts", 2.0, 10.0, 2);
  EXPECT_DOUBLE_EQ(zfunction_ex(3.0, square_plus, status, msg, sizeof msg), 10.0 - 7.0);
  setzfunction_ex("Ts", 2.0, 10.0, 0);
  EXPECT_EQ(zfunction_ex(3.0, square_plus, status, msg, sizeof msg), 0.0);
  EXPECT_EQ(status, 101);
  EXPECT_EQ(text(msg, sizeof msg), "Invalid order for function evaluation in ZFunction_EX");

  auto sub = [](double a, double b) { return a - b; };
  setzfunction_xy(1.0, 5.0, 1);
  EXPECT_EQ(std::string(switch_state().inputspec, 2), "Ts");  // left unchanged
  EXPECT_DOUBLE_EQ(zfunction_xy(4.0, sub, status, msg, sizeof msg), 5.0 - 3.0);
  setzfunction_xy(1.0, 5.0, 2);
  EXPECT_DOUBLE_EQ(zfunction_xy(4.0, sub, status, msg, sizeof msg), 5.0 - (-3.0));
  setzfunction_xy(1.0, 5.0, 7);
  EXPECT_EQ(zfunction_xy(4.0, sub, status, msg, sizeof msg), 0.0);
  EXPECT_EQ(status, 101);
  EXPECT_EQ(text(msg, sizeof msg), "Invalid order for function evaluation in ZFunction_xy");
  auto na = [](double, double) { return common::NA; };
  setzfunction_xy(1.0, 5.0, 1);
  zfunction_xy(4.0, na, status, msg, sizeof msg);
  EXPECT_EQ(status, 102);
}

TEST(ZBracket, StatusAndTolerance) {
  char msg[80];
  int status = -1;
  auto cube = [](double a, double b) { return a * a * a - b; };
  setzfunction_xy(2.0, 0.0, 1);  // x^3 - 2 = 0
  const double loose = zbracket(zfunction_xy, cube, 0.0, 3.0, 1e-3, status, msg, sizeof msg);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(loose, std::cbrt(2.0), 1e-3);
  const double tight = zbracket(zfunction_xy, cube, 0.0, 3.0, 1e-14, status, msg, sizeof msg);
  EXPECT_NEAR(tight, std::cbrt(2.0), 1e-13);

  setzfunction_xy(2.0, 100.0, 1);
  EXPECT_EQ(zbracket(zfunction_xy, cube, 0.0, 3.0, 1e-6, status, msg, sizeof msg), 0.0);
  EXPECT_EQ(status, 107);
  EXPECT_EQ(text(msg, sizeof msg), "Error Enthalpix Brent solver: root not bracketed...");

  setzfunction_ex("PT", 1.0, 3.0, 1);
  const double r = zbracket(zfunction_ex, square_plus, 0.0, 5.0, 1e-12, status, msg, sizeof msg);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(r, std::sqrt(2.0), 1e-12);
}
