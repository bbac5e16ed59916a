// The Wong-Sandler/NRTL binary records of the cubic model against the data folder's VLE
// check table, through the flat interface as a user selects them: model "Cubix", the
// record "<comp1>+<comp2>" with the count "2" and the liquid's mole fractions, SI units,
// the bubble point as the (T, q = 0) state. The table's bubble pressures and y1 were
// computed with k12 rounded to four decimals and numerical fugacity derivatives, while
// the library derives k12 itself; the two agree to 4e-5 in pressure and 5e-5 in y1, so
// the comparison allows 1e-4 in each (a wrong k12, kappa or mixing rule moves them by
// 1e-3 and more).
#include <gtest/gtest.h>

#include <string>

#include "cubix/vle_points.hpp"
#include "scriptbind/flat.hpp"
#include "scriptbind/property_set.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

TEST(CubixCheckValues, BubblePointsOfTheBinaryRecords) {
  Field msg(120);
  for (const auto& pt : cubix_test::kVlePoints) {
    const std::string record = std::string(pt.comp1) + "+" + std::string(pt.comp2);
    SCOPED_TRACE(record + " T " + std::to_string(pt.t_k) + " x1 " + std::to_string(pt.x1));
    select("Cubix", {record, "2"}, {pt.x1, 1.0 - pt.x1}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("SI", msg);
    const AllProps st = all("Tq", pt.t_k, 0.0, msg);
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(st[AllProps::T], pt.t_k, 1e-9 * pt.t_k);
    EXPECT_NEAR(st[AllProps::P], pt.p_model_pa, 1e-4 * pt.p_model_pa);
    EXPECT_NEAR(st.x[0], pt.x1, 1e-12);
    EXPECT_NEAR(st.y[0], pt.y1_model, 1e-4);
  }
}

}  // namespace
