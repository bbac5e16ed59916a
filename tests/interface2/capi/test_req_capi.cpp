// The public C interface of the request entries, through libEnthalpix and
// libWaterSteam as a caller loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "enthalpix/enthalpix.h"

namespace {

// A blank-padded text buffer in the form the C interface takes: no terminating NUL, the length
// passed separately as 80. An all-blank buffer trims to an empty string, because npos + 1 wraps to
// 0 and the erase starts at the first character.
struct Msg {
  char text[80];
  Msg() { std::memset(text, ' ', sizeof text); }
  std::string str() const {
    std::string s(text, sizeof text);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

class CApi : public testing::Test {
 protected:
  // The string lengths follow all other arguments, in the order of the strings, with the message
  // buffer's last. The expected "Same fluid" means IF97 water has to be in force already, even
  // before the first case runs.
  void SetUp() override {
    Msg m;
    const int one = 1;
    const double x = 1.0;
    setfluid("IF97", &one, "water", &x, m.text, 4, 5, 80);
    ASSERT_EQ(m.str(), "Same fluid");
    // With SI per mass in force, the cases below pass Pa and K and read J/kg.
    setunits("SI", "PerMass", "", "", m.text, 2, 7, 0, 0, 80);
    ASSERT_EQ(m.str(), "No errors");
  }
};

// Describes caller-owned doubles without copying them, so the storage must outlive the descriptor
// and must not be reallocated. The stride counts bytes: 8 is a contiguous run of doubles.
enthalpix_array desc(double* base, long long n, long long stride = 8) {
  enthalpix_array a{};
  a.base = reinterpret_cast<long long>(base);
  a.elem_len = 8;
  a.flags = 1;
  a.rank = 1;
  a.extent1 = n;
  a.stride1 = stride;
  a.lbound1 = 1;
  return a;
}

// Column-major layout: the first index runs fastest, so 20 x 5000 puts 160 bytes between
// neighbouring columns.
enthalpix_array desc2(double* base, long long n1, long long n2) {
  enthalpix_array a = desc(base, n1);
  a.rank = 2;
  a.extent2 = n2;
  a.stride2 = 8 * n1;
  a.lbound2 = 1;
  return a;
}

// IAPWS-IF97 (1997) Table 5: 300 K, 3 MPa.
TEST_F(CApi, RequestsInSIUnits) {
  Msg m;
  const double P = 3e6, T = 300.0;
  EXPECT_NEAR(calcprop("cp", "PT", &P, &T, m.text, 2, 2, 80), 0.417301218e4, 1e-5);
  EXPECT_EQ(m.str(), "No errors");
  EXPECT_NEAR(soundspeed("PT", &P, &T, m.text, 2, 80), 0.150773921e4, 1e-5);
  EXPECT_NEAR(enthalpy("PT", &P, &T, m.text, 2, 80), 0.115331273e6, 1e-3);
  EXPECT_EQ(enthalpix_gamma("PT", &P, &T, m.text, 2, 80), ENTHALPIX_NA);
  EXPECT_EQ(theta("PT", &P, &T, m.text, 2, 80), ENTHALPIX_NA);
  EXPECT_EQ(m.str(), "IF97: calculation of Theta not available.");

  // The enthalpy just checked at 3 MPa and 300 K goes back in as the goal. Target 2 selects the
  // second input of "PT", so P stays fixed and T is sought between 280 and 400 K.
  const double h = 0.115331273e6;
  const int target = 2;
  const double lo = 280.0, hi = 400.0;
  const double Ts = solve("enthalpy", &h, "PT", &target, &P, &lo, &hi, m.text, 8, 2, 80);
  EXPECT_EQ(m.str(), "No errors");
  EXPECT_NEAR(Ts, 300.0, 1e-6);

  double info[5];
  allinfo(&info[0], &info[1], &info[2], &info[3], &info[4], m.text, 80);
  EXPECT_NEAR(info[1], 647.096, 1e-9);
  EXPECT_NEAR(info[2], 22.064e6, 1e-6);

  int v[4];
  ex_getversion("Enthalpix", v, 9);
  // Folds the four parts into one number to compare them at once; 3, 2, 4 and 354, for instance,
  // give 3024354.
  EXPECT_EQ(v[0] * 1000000 + v[1] * 10000 + v[2] * 1000 + v[3], 3020000 + 4000 + 354);
}

TEST_F(CApi, SaturationSetAndIsoline) {
  Msg m;
  const double P = 1e6, T = 373.15;
  double s[28 + 10];
  double x[20], y[20];
  allpropssat("PT", &P, &T, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], x, y, &s[8], &s[9], &s[10],
              &s[11], &s[12], &s[13], &s[14], &s[15], &s[16], &s[17], &s[18], &s[19], &s[20], &s[21], &s[22], &s[23],
              &s[24], &s[25], &s[26], &s[27], &s[28], &s[29], &s[30], &s[31], &s[32], m.text, 2, 80);
  ASSERT_EQ(m.str(), "No errors");
  EXPECT_NEAR(s[27], 0.453035632e3, 1e-5);  // T_sat, IF97 Table 36

  std::vector<double> run(12), calc(12);
  const int n = 12;
  const double iso = 1e6, lo = 373.15, hi = 573.15;
  isoline("P", &iso, "T", "h", &lo, &hi, &n, run.data(), calc.data(), m.text, 1, 1, 1, 80);
  EXPECT_EQ(m.str(), "No errors");
  // Strictly rising temperatures also rule out a repeated point where the isobar crosses
  // saturation. The point at index 4 is expected 1e-6 K below the saturation temperature.
  for (int i = 0; i + 1 < n; ++i) EXPECT_LT(run[i], run[i + 1]) << i;
  EXPECT_NEAR(run[4], 0.453035632e3 - 1e-6, 1e-5);
}

TEST_F(CApi, ArrayViewsAreCheckedBeforeUse) {
  Msg m;
  std::vector<double> T(5000, 1.0), P(5000, 1.0), X(20 * 5000, 1.0), Y(20 * 5000, 1.0);
  enthalpix_array t = desc(T.data(), 5000), p = desc(P.data(), 5000), xx = desc2(X.data(), 20, 5000),
                  yy = desc2(Y.data(), 20, 5000);
  int npnt = -1;
  // Four well-formed descriptors pass the check, so the refusal comes from the model and shows
  // that the request got that far.
  saturation_line(&npnt, &t, &p, &xx, &yy, m.text, 80);
  EXPECT_EQ(m.str(), "Error in Enthalpix: phase envelope method for IF97not available.");
  EXPECT_EQ(P[0], 1.0);  // nothing written, nothing converted
  EXPECT_EQ(T[4999], 1.0);

  enthalpix_array bad = t;
  bad.elem_len = 4;
  saturation_line(&npnt, &bad, &p, &xx, &yy, m.text, 80);
  EXPECT_EQ(m.str(), "Error in Enthalpix: invalid array descriptor.");
  saturation_line(&npnt, &t, &p, &t, &yy, m.text, 80);  // X given as rank 1
  EXPECT_EQ(m.str(), "Error in Enthalpix: invalid array descriptor.");

  // Both descriptors are valid in form here; it is their extents, 13 and 2, that are refused. The
  // fill value 5.0 would reveal a write to B.
  std::vector<double> A(13, 5.0), B(2, 5.0);
  enthalpix_array a = desc(A.data(), 13), b = desc(B.data(), 2);
  const double in1 = 1e6, in2 = 400.0;
  mytwophasederiv("PT", &in1, &in2, &a, &b, m.text, 2, 80);
  EXPECT_EQ(m.str(), "Error in Enthalpix: two-phase derivative arrays too small for 1 component.");
  for (double v : B) EXPECT_EQ(v, 5.0);
}

// A descriptor refused before any request leaves nothing of what the caller's
// outputs held before: the envelope's count is 0 and every value is -8888.8.
TEST_F(CApi, RefusedDescriptorsLeaveNoStaleOutputs) {
  std::vector<double> T(10), P(10), X(20 * 10), Y(20 * 10);
  const enthalpix_array t = desc(T.data(), 10), p = desc(P.data(), 10), xx = desc2(X.data(), 20, 10),
                        yy = desc2(Y.data(), 20, 10), y1 = desc(Y.data(), 20);
  enthalpix_array short_elem = t, no_base = t, odd_stride = t;
  short_elem.elem_len = 4;
  no_base.base = 0;
  // 12 bytes is no whole number of 8-byte doubles.
  odd_stride.stride1 = 12;
  struct Case {
    const char* what;
    enthalpix_array a;
  };
  const Case cases[] = {{"element length 4", short_elem}, {"no base address", no_base},
                        {"stride of 12 bytes", odd_stride}, {"rank 2 where rank 1 is needed", xx}};
  for (const Case& c : cases) {
    Msg m;
    // A nonzero start value makes a count left untouched distinguishable from one reset to 0.
    int npnt = 4711;
    saturation_line(&npnt, &c.a, &p, &xx, &yy, m.text, 80);
    EXPECT_EQ(m.str(), "Error in Enthalpix: invalid array descriptor.") << c.what;
    EXPECT_EQ(npnt, 0) << c.what;

    double out[18];
    std::fill(std::begin(out), std::end(out), 7.0);
    const double in1 = 1e6, in2 = 400.0;
    // Y gets a valid rank 1 descriptor, so the refusal can be due to X alone. The 18 scalars lie
    // on both sides of the two arrays, eight before and ten after, and each must be overwritten.
    allpropssatext("PT", &in1, &in2, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6], &out[7], &c.a,
                   &y1, &out[8], &out[9], &out[10], &out[11], &out[12], &out[13], &out[14], &out[15], &out[16],
                   &out[17], m.text, 2, 80);
    EXPECT_EQ(m.str(), "Error in Enthalpix: invalid array descriptor.") << c.what;
    for (int i = 0; i < 18; ++i) EXPECT_EQ(out[i], ENTHALPIX_NA) << c.what << ", output " << i;
  }
}

TEST_F(CApi, ReferenceState) {
  Msg m;
  const double Tref = 400.0, Pref = 1e6;
  setrefstate(&Tref, &Pref, m.text, 80);
  ASSERT_EQ(m.str(), "No errors");
  EXPECT_EQ(isrefstateset(), 1);
  const double one = 1.0;
  // With a reference state set, inputs and results are ratios to it: P = 1 and T = 1 stand for 1e6
  // Pa and 400 K, where the density is its own reference and reads 1.
  EXPECT_NEAR(density("PT", &one, &one, m.text, 2, 80), 1.0, 1e-12);
  // The reference state outlives the call that set it and SetUp does not clear it, so it has to be
  // released before another case passes plain Pa and K.
  releaserefstate();
  EXPECT_EQ(isrefstateset(), 0);
}

}  // namespace
