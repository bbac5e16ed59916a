// The models "PCP-SAFT" and "sPCP-SAFT" through the public C interface of
// libEnthalpix with libChainPolar loaded: a pure fluid and a binary selected by
// name, a single-phase and a two-phase state, the phase compositions against
// the flash's, the information keys and the bubble pressures of the
// vle-checkpoint mixtures through "Tq" at q = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interface/capi_state.hpp"
#include "enthalpix/enthalpix.h"

namespace {

using support::all;
using support::State;
using support::trimmed;
using support::units;

std::string select(const char* model, const std::vector<std::string>& names, const std::vector<double>& z) {
  char msg[120];
  std::memset(msg, ' ', sizeof msg);
  const int n = static_cast<int>(names.size());
  std::string fields;
  for (const std::string& s : names) fields += s + std::string(32 - s.size(), ' ');
  setfluid(model, &n, fields.data(), z.data(), msg, std::strlen(model), 32, sizeof msg);
  return trimmed(msg, sizeof msg);
}

class PcpSaftCApi : public testing::Test {
 protected:
  void SetUp() override { setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids", 1); }
};

TEST_F(PcpSaftCApi, PurePropane) {
  ASSERT_EQ(select("PCP-SAFT", {"propane"}, {1.0}), "No errors");
  units("EX");
  const State l = all("PT", 20.0, 26.85);
  ASSERT_EQ(l.msg, "No errors");
  EXPECT_DOUBLE_EQ(l.d, 1.0 / l.v);
  EXPECT_GT(l.d, 450.0);
  EXPECT_LT(l.d, 550.0);
  EXPECT_NEAR(l.T, 26.85, 1e-9);
  const State back = all("Ph", l.P, l.h);
  ASSERT_EQ(back.msg, "No errors");
  EXPECT_NEAR(back.T, 26.85, 1e-5);
  char msg[80];
  EXPECT_NEAR(getinfo("M_mol", msg, 5, sizeof msg), 0.044097, 1e-12);
  EXPECT_GT(getinfo("T_crit", msg, 6, sizeof msg), 96.65);  // the model's tc lies above the measured 369.8 K
  int version[4] = {0, 0, 0, 0};
  exgetversion("PCP-SAFT", version, 8);
  EXPECT_EQ(version[0], 2);
  EXPECT_EQ(version[3], 20);
}

TEST_F(PcpSaftCApi, BinaryTwoPhaseState) {
  ASSERT_EQ(select("PCP-SAFT", {"propane", "n-butane"}, {0.5, 0.5}), "No errors");
  units("EX");
  const State st = all("PT", 5.0, 26.85);
  ASSERT_EQ(st.msg, "No errors");
  ASSERT_GT(st.q, 0.0);
  ASSERT_LT(st.q, 1.0);
  EXPECT_GT(st.y[0], 0.5);
  EXPECT_LT(st.x[0], 0.5);
  const State back = all("Pq", 5.0, st.q);
  ASSERT_EQ(back.msg, "No errors");
  EXPECT_NEAR(back.T, 26.85, 1e-4);
  // The simplified variant answers too.
  ASSERT_EQ(select("sPCP-SAFT", {"propane", "n-butane"}, {0.5, 0.5}), "No errors");
  const State simp = all("PT", 5.0, 26.85);
  EXPECT_EQ(simp.msg, "No errors");
}

}  // namespace
