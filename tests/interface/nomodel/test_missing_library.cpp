// A model whose library is not loaded: every request answers the not-available
// value with the "library ... not available." message, nothing stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>
#include <string>

#include "../fields.hpp"
#include "common/fresh_process.hpp"
#include "enthalpix/enthalpix.h"

namespace {

using support::trimmed;

TEST(MissingModelLibrary, IF97RequestsAnswerNotAvailable) {
  char msg[80];
  std::memset(msg, ' ', sizeof msg);
  const int n = 1;
  const double one = 1.0;
  setfluid("IF97", &n, "water", &one, msg, 4, 5, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Same fluid");  // water needs no set-up

  const double p = 10, t = 100;
  const double h = calcprop("h", "PT", &p, &t, msg, 1, 2, sizeof msg);
  EXPECT_EQ(h, ENTHALPIX_NA);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: library libWaterSteam not available.");

  int version[4] = {0, 0, 0, 0};
  exgetversion("IF97", version, 4);
  EXPECT_EQ(version[0], -9);
  EXPECT_EQ(version[3], -9);

  // Constants of water need no library.
  EXPECT_DOUBLE_EQ(getinfo("M_mol", msg, 5, sizeof msg), 0.018015257);
  releaseobjects();  // no hook is found: nothing happens
}

TEST(MissingModelLibrary, ModelsWithoutAdapterInThisBuild) {
  char msg[80];
  std::memcpy(msg, "No errors", 9);
  std::memset(msg + 9, ' ', sizeof msg - 9);
  const int n = 1;
  const double one = 1.0;
  setfluid("PCP-SAFT", &n, "water", &one, msg, 8, 5, sizeof msg);
  EXPECT_NE(trimmed(msg, sizeof msg), "No errors");
  // Requests after a refused selection answer its refusal; a selection that needs no
  // library (IF97's water needs no set-up) puts them back in force.
  setfluid("IF97", &n, "water", &one, msg, 4, 5, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "Same fluid");
  double k1 = 0.1, T = 25;
  double a = 1, P = 1;

  // A model that does not serve the entry: its message and -8888.8 in every output,
  // never the caller's numbers beside the refusal. The selected fluid's model decides,
  // also after createobject renamed the current model to one that would serve it (the
  // renamed model's library holds no fluid of the caller's).
  struct Refusal {
    const char* renamed;
    const char* msg;
    std::function<std::vector<double>()> call;
  };
  const Refusal refusals[] = {
      {"Cubix", "Error in Enthalpix: Psat_k1 not available for specified model",
       [&] {
         double p = 5;
         psat_k1(&k1, &T, &p, msg, sizeof msg);
         return std::vector<double>{p};
       }},
      {"Cubix", "Error in Enthalpix: xy_A_alfa not available for specified model",
       [&] {
         double xs[2] = {5, 5}, ys[2] = {5, 5};
         xy_a_alfa(&a, &a, &a, &P, &T, xs, ys, msg, sizeof msg);
         return std::vector<double>{xs[0], xs[1], ys[0], ys[1]};
       }},
      {"PCP-SAFT", "Error in Enthalpix: xy_kij not available for specified model",
       [&] {
         double xs[2] = {5, 5}, ys[2] = {5, 5};
         xy_kij(&a, &P, &T, xs, ys, msg, sizeof msg);
         return std::vector<double>{xs[0], xs[1], ys[0], ys[1]};
       }},
      {"PCP-SAFT", "Error in Enthalpix: hsxy_mp not available for specified model",
       [&] {
         double h = 1000, s = 10, xs[20], ys[20];
         std::fill_n(xs, 20, 5.0);
         std::fill_n(ys, 20, 5.0);
         hsxy_mp(&a, &a, &a, &h, &s, xs, ys, msg, sizeof msg);
         std::vector<double> out{h, s};
         out.insert(out.end(), xs, xs + 20);
         out.insert(out.end(), ys, ys + 20);
         return out;
       }},
  };
  for (const Refusal& r : refusals) {
    for (const bool renamed : {false, true}) {
      if (renamed) createobject(r.renamed, msg, std::strlen(r.renamed), sizeof msg);
      const std::vector<double> out = r.call();
      EXPECT_EQ(trimmed(msg, sizeof msg), r.msg) << (renamed ? r.renamed : "");
      for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], ENTHALPIX_NA) << r.msg << ", output " << i;
    }
  }
}

// Before any selection a request answers its message with the not-available value,
// never a number (it answered 0, 273.15 once converted to SI).
TEST(NoSelection, RequestsAnswerTheNotAvailableValue) {
  // In a process that has selected nothing.
  EXPECT_IN_FRESH_PROCESS({
    char msg[80];
    const double p = 1, t = 20;
    for (const char* set : {"EX", "SI"}) {
      setunits(set, "PerMass", "", "", msg, 2, 7, 0, 0, sizeof msg);
      ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
      EXPECT_EQ(temperature("PT", &p, &t, msg, 2, sizeof msg), ENTHALPIX_NA) << set;
      EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: invalid model name") << set;
      EXPECT_EQ(enthalpy("PT", &p, &t, msg, 2, sizeof msg), ENTHALPIX_NA) << set;
      EXPECT_EQ(calcprop("h", "PT", &p, &t, msg, 1, 2, sizeof msg), ENTHALPIX_NA) << set;
      EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: model name unknown") << set;
      EXPECT_EQ(mmol(msg, sizeof msg), ENTHALPIX_NA) << set;
      EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: model name unknown") << set;
    }
  });
}

// Without any selection the phase envelope is a failure, not an untouched "No errors".
TEST(NoSelection, SaturationLineReportsTheMissingModel) {
  // In a process that has selected nothing.
  EXPECT_IN_FRESH_PROCESS({
    char msg[80];
    std::memcpy(msg, "No errors", 9);
    std::memset(msg + 9, ' ', sizeof msg - 9);
    static double T[5000], P[5000], X[20 * 5000], Y[20 * 5000];
    T[0] = P[0] = 1.0;
    auto desc = [](double* a, long long n1, long long n2) {
      enthalpix_array d{};
      d.base = reinterpret_cast<long long>(a);
      d.elem_len = 8;
      d.flags = 1;
      d.rank = n2 > 0 ? 2 : 1;
      d.extent1 = n1;
      d.stride1 = 8;
      d.lbound1 = 1;
      if (n2 > 0) {
        d.extent2 = n2;
        d.stride2 = 8 * n1;
        d.lbound2 = 1;
      }
      return d;
    };
    enthalpix_array t = desc(T, 5000, 0), p = desc(P, 5000, 0), x = desc(X, 20, 5000), y = desc(Y, 20, 5000);
    int npnt = -1;
    saturation_line(&npnt, &t, &p, &x, &y, msg, sizeof msg);
    EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: model name unknown");
    EXPECT_EQ(T[0], 1.0);
    EXPECT_EQ(P[0], 1.0);
  });
}

}  // namespace

namespace {

TEST(MissingModelLibrary, AerogenExistsOnlyInScriptBind) {
  char msg[80];
  std::memset(msg, ' ', sizeof msg);
  const int n = 2;
  const double x[2] = {0.79, 0.21};
  char names[2 * 8];
  std::memcpy(names, "nitrogenoxygen  ", sizeof names);
  setfluid("Aerogen", &n, names, x, msg, 7, 8, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: library Aerogen not available.");
}

}  // namespace
