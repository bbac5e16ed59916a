// Validity limits and the two-character lower-case helper.
#include <gtest/gtest.h>

#include <string>

#include "watersteam/if97_equations.hpp"

using namespace if97;

TEST(Limits, FixedPointsOfTheFormulation) {
  // The critical volume to full precision, not a shortened literal.
  EXPECT_EQ(v_crit(), 1.0 / 322.0);
  EXPECT_EQ(v_crit(), 0.003105590062111801);
  EXPECT_EQ(t_crit(), 647.096);
  EXPECT_EQ(p_crit(), 22.064);
  // The lower pressure of region 3 is the saturation pressure at 623.15 K, and the
  // B23 line meets it there.
  EXPECT_NEAR(p_min_r3(), p4_t(t_max_r1()), 5e-8);
  EXPECT_NEAR(pb23_t(t_max_r1()), p_min_r3(), 5e-8);
  // 863.15 K is where the B23 line reaches 100 MPa.
  EXPECT_NEAR(pb23_t(t_max_r3()), p_max(), 0.1);
  // The triple-point pressure is the saturation pressure at the triple point.
  EXPECT_NEAR(p_min(), p4_t(t_trip()), 5e-10);
  EXPECT_LT(t_min(), t_trip());
  EXPECT_LT(t_max_r1(), t_crit());
  EXPECT_LT(t_max_r3(), t_max_r2());
  EXPECT_LT(t_max_r2(), t_max());
  EXPECT_LT(v_min_r3(), v_crit());
  EXPECT_LT(v_crit(), v_max_r3());
  EXPECT_EQ(p_max_r5(), 10.0);
}

TEST(Limits, BoxesEnclose) {
  struct Box { const char* name; double lo, hi, in; };
  for (const Box& b : {Box{"h", h_min(), h_max(), h5_pt(1.0, 2000.0)},
                       Box{"s", s_min(), s_max(), s_crit()},
                       Box{"u", u_min(), u_max(), u1_pt(p_max(), 300)},
                       Box{"v", v_min(), v_max(), v2_pt(p_min(), 1000)}}) {
    EXPECT_LT(b.lo, b.hi) << b.name;
    EXPECT_GE(b.in, b.lo) << b.name;
    EXPECT_LE(b.in, b.hi) << b.name;
  }
}

TEST(Limits, TolowerIf) {
  struct Case { std::string in, field_after, result; };
  for (const Case& c : {Case{"Pt", "pt", "pt"}, Case{"pt", "pt", "pt"}, Case{"P", "p", "p "},
                        Case{"HS  ", "hs  ", "hs"}, Case{"Tq_LIQ", "tq_liq", "tq"}, Case{"", "", "  "},
                        Case{"  ", "  ", "  "}, Case{"9Z", "9z", "9z"}}) {
    std::string field = c.in;
    EXPECT_EQ(tolower_if(field), c.result) << "'" << c.in << "'";
    EXPECT_EQ(field, c.field_after) << "'" << c.in << "'";
  }
  char raw[3] = {'V', 'H', 'X'};
  EXPECT_EQ(tolower_if(raw, 2), "vh");
  EXPECT_EQ(raw[2], 'X');  // nothing beyond the field's length
  EXPECT_EQ(tolower_if(nullptr, 4), "  ");
}
