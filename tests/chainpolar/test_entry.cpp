// The library's entry: banner and version, the fluid set-up (reload rules,
// simplified-variant marker, refusals and failures, the fields it leaves for
// the envelope), the cross-association rules, the fluid information and the
// parameter query. The records come from the build's fluid folder; the pair
// table from a data folder of the test's own, so that it can be removed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/envelope/phaseenv.hpp"
#include "chainpolar/entries/pcp_saft.hpp"
#include "common/textfield.hpp"

namespace {

using fluid_module::store;
namespace fs = std::filesystem;

const std::string kSource = std::string(ENTHALPIX_SOURCE_DIR) + "/data/fluids/";

struct DataDir {
  std::string path;
  std::optional<std::string> saved;  // ENTHALPIX_DATA before
  DataDir() {
    if (const char* v = std::getenv("ENTHALPIX_DATA")) saved = v;
    char tmpl[] = "/tmp/chainpolar_entry_XXXXXX";
    path = mkdtemp(tmpl);
    path += "/";
    ::setenv("ENTHALPIX_DATA", path.c_str(), 1);
    copy("BIPs.mix");
  }
  ~DataDir() {
    fs::remove_all(path);
    if (saved) ::setenv("ENTHALPIX_DATA", saved->c_str(), 1);
    else ::unsetenv("ENTHALPIX_DATA");
  }
  void copy(const std::string& file) const {
    if (!fs::exists(path + file)) fs::copy_file(kSource + file, path + file);
  }
  void remove(const std::string& file) const { fs::remove(path + file); }
  void write(const std::string& file, const std::string& text) const { std::ofstream(path + file) << text; }
};

// The set-up through its C export, names in 256-character fields.
std::string setfluid(const std::vector<std::string>& names, const std::vector<double>& z) {
  std::string fields;
  for (const std::string& n : names) fields += n + std::string(256 - n.size(), ' ');
  char msg[256];
  const int n = static_cast<int>(names.size());
  pcps_setfluid(&n, fields.data(), z.data(), msg, 256, sizeof msg);
  return std::string(common::rtrim(std::string_view(msg, sizeof msg)));
}

// The set-up reads components again only when the names change. Before every
// case a set-up that fails on a name no case uses leaves that name in the store,
// so each case's first set-up reads its components anew instead of keeping what
// an earlier case read or changed.
class ForgetComponents : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { setfluid({"zz-no-component-read"}, {1.0}); }
};
const bool forget_registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetComponents);
  return true;
}();

TEST(Entry, BannerAndVersion) {
  testing::internal::CaptureStdout();
  pcp_saft_sub();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ****** Hello from the PCP-SAFT    ******\n");
  int v[4] = {0, 0, 0, 0};
  pcps_getversion(v);
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[1], 5);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 20);
}

TEST(Entry, MixtureSetUpFillsTheStore) {
  DataDir dir;
  phaseenv::env.hasphaseenv = true;
  ASSERT_EQ(setfluid({"methane", "propane"}, {0.4, 0.6}), "No errors");
  EXPECT_EQ(store.n, 2);
  EXPECT_EQ(store.z[0], 0.4);
  EXPECT_EQ(store.z[1], 0.6);
  EXPECT_FALSE(store.is_simp);
  EXPECT_FALSE(store.is_assoc);
  EXPECT_FALSE(store.is_polar);
  EXPECT_EQ(store.k_ij(0, 1), 0.0);  // not listed in BIPs.mix
  EXPECT_EQ(store.del(0, 0) + store.del(1, 1), 2);
  EXPECT_EQ(store.del(0, 1) + store.del(2, 2), 0);
  // The envelope is traced and kept: the critical point it locates (not the
  // pseudo-critical point, the weighted component critical points, where the trace
  // starts) and its extremes stand in the store for every request alike.
  EXPECT_TRUE(phaseenv::env.hasphaseenv);
  EXPECT_EQ(store.tc, phaseenv::env.tcrtpe);
  EXPECT_EQ(store.pc, phaseenv::env.pcrtpe * 1e5);
  EXPECT_GT(store.tc, 0.4 * store.tci[0] + 0.6 * store.tci[1] + 20);
  EXPECT_GT(store.tci[1], 369.8);  // the model's propane lies above the measured 369.8 K
  EXPECT_GE(store.tcritherm, store.tc);
  EXPECT_GE(store.pcribar, store.pc);
  // Range of a mixture: the largest tmin, the smallest tmax, 1000 Pa.
  EXPECT_EQ(store.tlowest, std::max(store.tmin[0], store.tmin[1]));
  EXPECT_EQ(store.thighest, std::min(store.tmax[0], store.tmax[1]));
  EXPECT_EQ(store.plowest, 1000.0);
}

TEST(Entry, PureSetUpLeavesTheEnvelopeFields) {
  DataDir dir;
  store.tcritherm = store.pcritherm = store.tcribar = store.pcribar = 7;
  ASSERT_EQ(setfluid({"propane"}, {1.0}), "No errors");
  EXPECT_EQ(store.tci[0], store.tc);
  EXPECT_EQ(store.pci[0], store.pc);
  for (double v : {store.tcritherm, store.pcritherm, store.tcribar, store.pcribar}) EXPECT_EQ(v, 7.0);
  EXPECT_EQ(store.plowest, 1.0);
  EXPECT_EQ(store.tlowest, 147.9);
}

// Same names: no record is read again (a parameter changed in the store
// stays), the composition and the critical point are recomputed. Other names:
// the records are read. A failed load keeps the previous composition and
// critical data, and the same names are read again at the next set-up.
TEST(Entry, ReloadRules) {
  DataDir dir;
  dir.copy("BIPs.mix");
  ASSERT_EQ(setfluid({"propane", "n-butane"}, {0.5, 0.5}), "No errors");
  EXPECT_EQ(store.k_ij(0, 1), 0.003);
  const double tc55 = store.tc;
  store.molmas[0] = 99;
  dir.remove("BIPs.mix");

  store.tc = -1;
  ASSERT_EQ(setfluid({"propane", "n-butane"}, {0.5, 0.5}), "No errors");
  EXPECT_EQ(store.tc, tc55);
  ASSERT_EQ(setfluid({"propane", "n-butane"}, {0.2, 0.8}), "No errors");
  EXPECT_EQ(store.z[0], 0.2);
  EXPECT_EQ(store.k_ij(0, 1), 0.003);
  EXPECT_EQ(store.molmas[0], 99.0);
  const double tc28 = store.tc;
  EXPECT_GT(tc28, tc55);

  const std::string missing = setfluid({"propane", "no-such-fluid"}, {0.5, 0.5});
  EXPECT_EQ(missing.rfind("Error opening fluid data file of ", 0), 0u) << missing;
  EXPECT_NE(missing.find("no-such-fluid.saf"), std::string::npos);
  EXPECT_EQ(store.n, 2);
  EXPECT_EQ(store.compfile[1], "no-such-fluid");
  EXPECT_EQ(store.z[0], 0.2);
  EXPECT_EQ(store.z[1], 0.8);
  EXPECT_EQ(store.tc, tc28);
  EXPECT_EQ(store.molmas[0], 44.097);  // component 1 was read before the failure
  store.molmas[0] = 99;
  EXPECT_EQ(setfluid({"propane", "no-such-fluid"}, {0.5, 0.5}), missing);
  EXPECT_EQ(store.molmas[0], 44.097);  // read again

  ASSERT_EQ(setfluid({"propane"}, {1.0}), "No errors");
  EXPECT_EQ(store.z[0], 1.0);
  store.molmas[0] = 99;
  ASSERT_EQ(setfluid({"propane"}, {1.0}), "No errors");
  EXPECT_EQ(store.molmas[0], 99.0);
}

TEST(Entry, FailedPairTableCountsAsNotLoaded) {
  DataDir dir;
  dir.remove("BIPs.mix");
  EXPECT_EQ(setfluid({"propane", "n-butane"}, {0.5, 0.5}), "Error opening mixture parameter file BIPs.mix...");
  dir.copy("BIPs.mix");
  EXPECT_EQ(setfluid({"propane", "n-butane"}, {0.5, 0.5}), "No errors");
  EXPECT_EQ(store.k_ij(1, 0), 0.003);
}

TEST(Entry, CountOutsideTheStoreIsRefused) {
  DataDir dir;
  ASSERT_EQ(setfluid({"propane"}, {1.0}), "No errors");
  const double tc = store.tc;
  for (int n : {0, -1, 21}) {
    SCOPED_TRACE(n);
    std::vector<std::string> names(std::max(n, 0), "propane");
    std::string fields;
    for (const std::string& s : names) fields += s + std::string(256 - s.size(), ' ');
    std::vector<double> z(std::max(n, 1), 0.05);
    char msg[80];
    pcps_setfluid(&n, fields.data(), z.data(), msg, 256, sizeof msg);
    EXPECT_EQ(std::string(common::rtrim(std::string_view(msg, sizeof msg))),
              "Error in PCP-SAFT: the number of components must be 1 to 20");
    EXPECT_EQ(store.n, 1);
    EXPECT_EQ(store.z[0], 1.0);
    EXPECT_EQ(store.tc, tc);
  }
}

TEST(Entry, SimplifiedVariantMarker) {
  DataDir dir;
  const std::vector<double> marked = {111.3, 0.7};
  ASSERT_EQ(setfluid({"propane", "n-butane"}, marked), "No errors");
  EXPECT_TRUE(store.is_simp);
  EXPECT_NEAR(store.z[0], 0.3, 1e-13);
  EXPECT_EQ(marked[0], 111.3);  // the caller's array is not changed
  double M = 0, Tc = 0, Pc = 0, Tmin = 0, Tmax = 0, Mi[2], Tci[2], Pci[2], Tmini[2], Tmaxi[2];
  pcps_fluidinfo(marked.data(), &M, &Tc, &Pc, &Tmin, &Tmax, Mi, Tci, Pci, Tmini, Tmaxi);
  EXPECT_NEAR(M, 0.001 * (0.3 * 44.097 + 0.7 * 58.124), 1e-14);
  ASSERT_EQ(setfluid({"propane", "n-butane"}, {0.3, 0.7}), "No errors");
  EXPECT_FALSE(store.is_simp);
  EXPECT_EQ(store.z[0], 0.3);

  // A pure fluid in the simplified variant: fraction 112.
  ASSERT_EQ(setfluid({"propane"}, {112.0}), "No errors");
  EXPECT_TRUE(store.is_simp);
  EXPECT_EQ(store.z[0], 1.0);
  const double z112 = 112.0;
  pcps_fluidinfo(&z112, &M, &Tc, &Pc, &Tmin, &Tmax, Mi, Tci, Pci, Tmini, Tmaxi);
  EXPECT_NEAR(M, 0.044097, 1e-15);
}

TEST(Entry, FluidInfo) {
  DataDir dir;
  const std::vector<double> z = {0.25, 0.75};
  ASSERT_EQ(setfluid({"methane", "n-butane"}, z), "No errors");
  EXPECT_EQ(store.k_ij(0, 1), 0.022);
  double M = 0, Tc = 0, Pc = 0, Tmin = 0, Tmax = 0, Mi[2], Tci[2], Pci[2], Tmini[2], Tmaxi[2];
  pcps_fluidinfo(z.data(), &M, &Tc, &Pc, &Tmin, &Tmax, Mi, Tci, Pci, Tmini, Tmaxi);
  EXPECT_NEAR(M, 0.001 * (0.25 * 16.043 + 0.75 * 58.124), 1e-15);
  EXPECT_EQ(Tc, store.tc);
  EXPECT_EQ(Pc, store.pc);  // Pa
  EXPECT_GT(Pc, 3e6);
  EXPECT_EQ(Tmin, store.tlowest);
  EXPECT_EQ(Tmax, store.thighest);
  EXPECT_DOUBLE_EQ(Mi[0], 0.016043);
  EXPECT_DOUBLE_EQ(Mi[1], 0.058124);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Tci[i], store.tci[i]);
    EXPECT_EQ(Pci[i], store.pci[i]);
    EXPECT_EQ(Tmini[i], store.tmin[i]);
    EXPECT_EQ(Tmaxi[i], store.tmax[i]);
  }
  // The molar mass follows the z passed in, the critical data do not.
  const double other[2] = {1, 0};
  pcps_fluidinfo(other, &M, &Tc, &Pc, &Tmin, &Tmax, Mi, Tci, Pci, Tmini, Tmaxi);
  EXPECT_NEAR(M, 0.016043, 1e-15);
  EXPECT_EQ(Tc, store.tc);
}

// A component with repulsive dispersion has no critical point. A pure fluid is
// not refused for it (the start values stand); a mixture with such a component
// is, with the search's text. Either way the composition and the range are set.
// (The same names are not read again, so the changed parameter stays.)
TEST(Entry, CriticalPointFailureOfAMixtureIsReported) {
  DataDir dir;
  ASSERT_EQ(setfluid({"propane"}, {1.0}), "No errors");
  store.epsil[0] = -100;
  store.tlowest = store.thighest = 0;
  EXPECT_EQ(setfluid({"propane"}, {1.0}), "No errors");
  EXPECT_NEAR(store.tc, 150 + 700 * 0.153, 1e-9);
  EXPECT_EQ(store.tlowest, 147.9);
  ASSERT_EQ(setfluid({"propane", "n-butane"}, {0.5, 0.5}), "No errors");
  store.epsil[1] = -100;
  store.tlowest = store.thighest = 0;
  const std::string msg = setfluid({"propane", "n-butane"}, {0.4, 0.6});
  std::string direct;
  critical_point_module::critpoint(direct);
  EXPECT_NE(msg, "No errors");
  EXPECT_EQ(msg, direct);
  EXPECT_EQ(store.z[0], 0.4);
  EXPECT_EQ(store.tlowest, 170.1);
  EXPECT_EQ(store.thighest, 1000.0);
}

// A record (m 1.5876, sigma 3.7106 A, eps/k 342.08 K) whose critical-point
// iteration from its start values does not converge was refused at selection
// ("Critical point: density iteration 1 not converged..."). It is selected, with
// the critical point of the equation of state: k tc/eps as for eps/k 330 K,
// whose iteration converges. (The parameters go into the loaded propane record;
// a set-up with the same name keeps them and finds the critical point again.)
TEST(Entry, PureFluidWhoseIterationFailsIsSelected) {
  DataDir dir;
  ASSERT_EQ(setfluid({"propane"}, {1.0}), "No errors");
  auto select = [](double eps) {
    store.mseg[0] = 1.5876;
    store.sigma[0] = 3.7106;
    store.epsil[0] = eps;
    store.omega[0] = 0.1;
    return setfluid({"propane"}, {1.0});
  };
  ASSERT_EQ(select(330), "No errors");
  const double ratio = store.tc / 330;
  ASSERT_GT(store.tc, 500);
  EXPECT_EQ(select(342.08), "No errors");
  EXPECT_NEAR(store.tc / 342.08 / ratio, 1.0, 1e-8);
  EXPECT_EQ(store.tci[0], store.tc);
  EXPECT_GT(store.pc, 7e6);
  EXPECT_LT(store.pc, 9e6);
}

struct ParCase {
  const char* name;
  double value;
};

TEST(Entry, FluidParameterByName) {
  DataDir dir;
  ASSERT_EQ(setfluid({"acetone"}, {1.0}), "No errors");
  EXPECT_TRUE(store.is_dipole);
  EXPECT_TRUE(store.is_polar_cmp[0]);
  const ParCase cases[] = {{"omega", 0.304},  {"mseg", 2.7448},       {"sigma", 3.2742},   {"sigma      ", 3.2742},
                           {"epsil", 232.99}, {"dipole", 2.88},        {"quapole", 0.0},    {"polariz", store.polariz[0]},
                           {"Sigma", -8888.8}, {"omega2", -8888.8}, {" omega", -8888.8}, {"", -8888.8}};
  for (const ParCase& c : cases) {
    SCOPED_TRACE(c.name);
    char msg[64];
    const double v = pcps_fluidparameter(c.name, msg, std::string_view(c.name).size(), sizeof msg);
    EXPECT_EQ(v, c.value);
    const std::string text(common::rtrim(std::string_view(msg, sizeof msg)));
    if (c.value == -8888.8)
      EXPECT_EQ(text, "PCP-SAFT parameter " + std::string(common::rtrim(c.name)) + " not available...");
    else
      EXPECT_EQ(text, "No errors");
  }
}

// Cross association of a three-site component and a two-site one, in either
// order: the mean rule for every cross pair of site types, and the fixed
// energy between the third site type of one and the first of the other.
TEST(Entry, CrossAssociationRules) {
  for (int three : {0, 1}) {
    SCOPED_TRACE(three);
    fluid_module::Store& s = store;
    s.n = 2;
    const int two = 1 - three;
    s.sigma[three] = 3.2;
    s.sigma[two] = 3.0;
    s.nhb_typ[three] = 3;
    s.nhb_typ[two] = 2;
    s.kap_hb(three, three) = 0.04;
    s.kap_hb(two, two) = 0.03;
    for (int a = 0; a < 5; ++a)
      for (int b = 0; b < 5; ++b) {
        s.eps_hb(three, three, a, b) = a == b ? 0 : 1000 + 100 * a + 10 * b;
        s.eps_hb(two, two, a, b) = a == b ? 0 : 2000 + 100 * a + 10 * b;
        s.eps_hb(three, two, a, b) = s.eps_hb(two, three, a, b) = -1;
      }
    s.is_assoc = false;
    setassocpar();
    EXPECT_FALSE(s.is_assoc);  // only the set-up writes the flag
    const double kap = std::sqrt(0.04 * 0.03) * std::pow(3.2 * 3.0, 1.5) / std::pow(3.1, 3);
    EXPECT_NEAR(s.kap_hb(0, 1), kap, 1e-15);
    EXPECT_NEAR(s.kap_hb(1, 0), kap, 1e-15);
    // Mean rule (j, i, a, b) from (j, j, a, b) and (i, i, b, a), a != b; a = b untouched.
    EXPECT_EQ(s.eps_hb(two, three, 0, 1), (2010.0 + 1100.0) / 2);
    EXPECT_EQ(s.eps_hb(three, two, 1, 0), (1100.0 + 2010.0) / 2);
    EXPECT_EQ(s.eps_hb(three, two, 2, 1), (1210.0 + 2120.0) / 2);
    EXPECT_EQ(s.eps_hb(three, two, 0, 0), -1.0);
    // The fixed rule: third site type of the three-site component with the
    // first of the other, both orders.
    const double fixed = (1000.0 + 100 * 2 + 10 * 0 + 2000.0 + 100 * 0 + 10 * 1) / 2;
    EXPECT_EQ(s.eps_hb(three, two, 2, 0), fixed);
    EXPECT_EQ(s.eps_hb(two, three, 0, 2), fixed);
    pcp_saft::association_setup(true);
    EXPECT_TRUE(s.is_assoc);
  }
}

TEST(Entry, AssociatingSetUpFromRecords) {
  DataDir dir;
  ASSERT_EQ(setfluid({"water", "methanol"}, {0.5, 0.5}), "No errors");
  EXPECT_TRUE(store.is_assoc);
  EXPECT_TRUE(store.is_assoc_cmp[0]);
  EXPECT_TRUE(store.is_assoc_cmp[1]);
  EXPECT_EQ(store.eps_hb(0, 1, 0, 1), (2500.7 + 2899.5) / 2);
  EXPECT_NEAR(store.kap_hb(0, 1),
              std::sqrt(0.034868 * 0.035176) * std::pow(3.0007 * 3.2300, 1.5) / std::pow((3.0007 + 3.2300) / 2, 3),
              1e-15);
}

}  // namespace
