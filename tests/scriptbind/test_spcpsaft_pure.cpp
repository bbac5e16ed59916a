// The simplified PCP-SAFT variant differs from the full model only in how it averages over
// the components: for one component the two are the same equation, so every answer must
// agree to rounding. A whole-model anchor for the variant, over associating and plain fluids,
// liquid, vapour, saturation and an isochoric request.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

namespace {

struct Answer {
  std::string msg;
  std::vector<double> values;
};

Answer ask(const std::string& model, const std::string& fluid, const std::string& spec, double a, double b) {
  sbtest::Field msg(256);
  sbtest::use_units("SI", msg);
  sbtest::select(model, {fluid}, {1.0}, msg);
  Answer r{msg.text(), {}};
  if (r.msg != "No errors") return r;
  for (const char* name : {"p", "t", "v", "h", "s", "u", "cv", "cp", "c", "q"}) {
    r.values.push_back(sbtest::prop(name, spec, a, b, msg));
    // cp has no value in two phases, and says so.
    const bool two_phase_cp = std::string(name) == "cp" &&
                              msg.text() == "Error in Enthalpix: heatcapp not defined in the two-phase region";
    if (msg.text() != "No errors" && !two_phase_cp) r.msg = std::string(name) + ": " + msg.text();
  }
  return r;
}

}  // namespace

TEST(SimplifiedPcpSaft, OneComponentIsTheFullModel) {
  struct State {
    const char* spec;
    double a, b;
  };
  const State states[] = {{"PT", 1e5, 300.0}, {"PT", 2e6, 300.0}, {"Tq", 300.0, 0.3}, {"Td", 350.0, 10.0}};
  for (const char* fluid : {"propane", "water", "methanol"}) {
    for (const State& st : states) {
      const Answer full = ask("PCP-SAFT", fluid, st.spec, st.a, st.b);
      const Answer simp = ask("sPCP-SAFT", fluid, st.spec, st.a, st.b);
      SCOPED_TRACE(std::string(fluid) + " " + st.spec);
      ASSERT_EQ(full.msg, "No errors");
      ASSERT_EQ(simp.msg, "No errors");
      for (std::size_t i = 0; i < full.values.size(); ++i)
        EXPECT_NEAR(simp.values[i], full.values[i], 1e-14 * std::abs(full.values[i]) + 1e-300) << "value " << i;
    }
  }
}
