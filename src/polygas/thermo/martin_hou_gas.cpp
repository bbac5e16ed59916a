// Martin-Hou, with coefficients generalised from the critical data and the normal boiling point.
#include <cmath>

#include "polygas/thermo/common_form.hpp"

namespace martin_hou_gas {

State state;

namespace {

namespace ish = ideal_specific_heat;
using gas_properties::gas;

// Terms n = 2..5 at index n - 2.
struct M {
  static constexpr int K = 4;
  static double rgas() { return state.rgas; }
  static double b() { return state.b; }
  // Row k holds A + B T + C exp(-kk T) and its first three T derivatives. Each derivative
  // multiplies the exponential by -kk, and the linear part is gone from the second on.
  static void q(double T, double (&q)[4][4]) {
    const double kk = state.kk;
    const double x = std::exp(-kk * T);
    for (int k = 0; k < 4; ++k) {
      const double cx = state.cc[k] * x;
      q[k][0] = state.aa[k] + state.bb[k] * T + cx;
      q[k][1] = state.bb[k] - kk * cx;
      q[k][2] = kk * kk * cx;
      q[k][3] = -kk * kk * kk * cx;
    }
  }
  static void f0(double v, double (&f)[4][4]) {
    const double d = v - state.b;
    double dn = d;  // d^(n-1)
    for (int k = 0; k < 4; ++k) {
      const int n = k + 2;
      // The v integral of 1/d^n, which is -1/((n - 1) d^(n-1)). For d = 0.5 both n = 2 and n = 3
      // give -2.
      f[k][0] = -1.0 / ((n - 1) * dn);
      dn *= d;
    }
  }
  // Fills columns 1 to 3 only; column 0, the integral, comes from f0.
  static void fd(double v, double (&f)[4][4]) {
    const double d = v - state.b;
    double dn = d * d;  // d^n
    for (int k = 0; k < 4; ++k) {
      const double n = k + 2;
      f[k][1] = 1.0 / dn;
      f[k][2] = -n / (dn * d);
      f[k][3] = n * (n + 1.0) / (dn * d * d);
      dn *= d;
    }
  }
};

}  // namespace

POLYGAS_COMMON_FORM(mhg, M)

void init_mhg() {
  // Leaves before any coefficient or reference value is changed.
  if (!gas.is_vapor) {
    ish::state.errmsg = gas_properties::not_a_vapor() + "Martin-Hou model is not applicable. " +
                        "In init_MHG, module martin_hou_gas.";
    return;
  }
  const double zc = gas.zc, tc = gas.tc, pc = gas.pc, tb = gas.tb;
  state.beta = (20.533 - 31.883 * zc) * zc;
  // The covolume in units of vc. For zc = 0.27 beta is about 3.22 and b about 0.205.
  const double b = 1.0 - state.beta / (15.0 * zc);
  state.b = b;
  const double tb_r = tb / tc;
  const double m = 9.654921 / tc + 2.505308 - 0.0006492324 * tc;
  const double tp = 0.9869 - 0.6751 * zc;
  const double E0 = 0.004190228549984579;  // exp(-5.475)
  // E0, E1 and Ep are the same exponential at T/tc = 1, m and tp.
  const double E1 = std::exp(-5.475 * m);
  const double Ep = std::exp(-5.475 * tp);
  const double d = 1.0 - b;
  const double z = 1.0 / zc;
  const double w = (9.0 * d - 3.8 * z) * d;
  const double u = z * tp;
  const double D = m - 1.0;
  const double A = tp - 1.0;
  const double Q = z * m * b + w;
  state.aa = {};
  state.bb = {};
  state.cc = {};
  // C2, B2 and A2 must be found in this order. Together they make the n = 2 term equal w at T/tc =
  // 1 and -z m b at T/tc = m, where it cancels b T and the second virial coefficient vanishes.
  const double C2 = ((((1.0 - zc) * u + b) * u + w) * D - A * Q) / ((E0 - Ep) * D - A * (E0 - E1));
  const double B2 = ((E0 - E1) * C2 - Q) / D;
  const double A2 = w - E0 * C2 - B2;
  const double hb = 0.5 - b;
  const double C3 = (d * d * d - hb * hb * hb) * C2 / (hb * hb - d * d);
  const double C5 = -d * d * d * C2 - d * d * C3;
  const double A4 = 12.0 * d * d * d * d - 3.4 * d * d * d * z;
  const double Mm = (0.8 * z - 3.0 * d) * d * d * d * d - E0 * C5;
  const double X = -35.0 - std::pow(tb_r, 6) + 36.0 / tb_r + 42.0 * std::log(tb_r);
  // Brings in the boiling point at one atmosphere, so pc has to be in Pa.
  const double L = std::log(101325.0 / pc);
  const double K = ((((0.315 * X - L) / (0.0838 * X - std::log(tb_r))) * d - z) * d - B2) * d - Mm / (d * d);
  const double A3 = (5.4 * z - 17.0 * d) * d * d - E0 * C3 - K;
  state.aa = {A2, A3, A4, 0.0};
  // The coefficients were derived for T/tc, but q receives T/(zc tc). Since T/tc is zc times that,
  // each B and the exponent kk below take a factor zc, while A and C stay unchanged.
  state.bb = {B2 * zc, K * zc, 0.0, Mm * zc};
  state.cc = {C2, C3, 0.0, C5};
  state.kk = 5.475 * zc;
  state.rgas = 1.0;
  // Replaces vc by the volume that satisfies pc vc = zc R tc; v_ref and c_ref are derived from it
  // and must follow.
  gas.vc = gas.rgas * tc * zc / pc;
  gas.v_ref = gas.vc;
  gas.c_ref = std::sqrt(gas.pc * gas.vc);
}

}  // namespace martin_hou_gas
