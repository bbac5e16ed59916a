// Derived quantities (cv, cp, c, alpha ... gamma) through the flat interface, against
// what the models' own states say: the two-phase rules of mixtures, whichever way the
// mixture was selected.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

// Every output of allprops in the order of its arguments (x and y apart).
struct AllProps {
  enum { P, T, v, d, h, s, u, q, cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma, eta, lambda, N };
  std::array<double, N> o{};
  std::vector<double> x = std::vector<double>(20), y = std::vector<double>(20);
  double operator[](int i) const { return o[i]; }
};

AllProps all(const std::string& spec, double in1, double in2, Field& msg) {
  AllProps r;
  In s(spec);
  double* o = r.o.data();
  allprops(s.data(), &in1, &in2, o + 0, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, r.x.data(), r.y.data(),
           o + 8, o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16, o + 17, o + 18, o + 19, o + 20,
           o + 21, o + 22, msg.data(), s.len(), msg.len());
  return r;
}

// A two-phase state of a mixture has none of the derived quantities of the pure-fluid
// formulas (which build them from the saturated liquid and vapour at the state's
// temperature, and for a mixture those lie at other pressures). A binary record selected
// by its name alone is as much a mixture as one selected with its components' fractions,
// and a single-quantity request answers as the property set does.
TEST(FlatDerived, TwoPhaseMixtureHasNoPureFluidDerivatives) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    double P, T;  // bar, degC: two phases
  } cases[] = {
      {"Cubix", {"methanol/water"}, {1.0}, 0.138962, 30.999},
      {"Cubix", {"methanol/water", "water"}, {0.5, 0.5}, 0.138962, 30.999},
      {"freeCubix", {"benzene/toluene"}, {1.0}, 0.4495, 73.05},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 8.51029, -80.803},
  };
  const int qi = AllProps::q;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.model) + " " + k.names[0] + " " + std::to_string(k.names.size()));
    Field msg(120);
    select(k.model, k.names, k.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", msg);
    const AllProps a = all("PT", k.P, k.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    ASSERT_GT(a[qi], 0.001);
    ASSERT_LT(a[qi], 0.999);
    for (int i : {AllProps::cp, AllProps::c, AllProps::alpha, AllProps::beta, AllProps::ksi, AllProps::psi,
                  AllProps::zeta, AllProps::theta, AllProps::kappa, AllProps::gamma})
      EXPECT_EQ(a[i], NA) << "allprops output " << i;
    struct Single {
      const char* name;
      SingleFn* fn;
    } singles[] = {{"soundspeed", &soundspeed}, {"alpha", &alpha}, {"beta", &beta}, {"ksi", &ksi},
                   {"psi", &psi},               {"zeta", &zeta},   {"gamma", gamma_fn()}};
    In spec("PT");
    for (const Single& f : singles) {
      ASSERT_NE(f.fn, nullptr) << f.name;
      const double r = f.fn(spec.data(), &k.P, &k.T, msg.data(), spec.len(), msg.len());
      EXPECT_EQ(r, NA) << f.name;
    }
    // cv: the model's own, as in the property set.
    EXPECT_EQ(heatcapv(spec.data(), &k.P, &k.T, msg.data(), spec.len(), msg.len()), a[AllProps::cv]);
    EXPECT_EQ(msg.text(), "No errors");
  }
}

}  // namespace
