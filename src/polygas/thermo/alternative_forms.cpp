// State functions in other variables: (e, v), (s, T), (c, v), (h, v), (P, v) and the
// conservative variables rho = 1/v and rho e = e/v; speed of sound, fundamental derivative
// of gas dynamics and Gibbs energy.
#include <cmath>

#include "polygas/thermo/ideal_specific_heat.hpp"
#include "polygas/thermo/thermodynamics.hpp"

namespace thermodynamics {

namespace {

namespace ish = ideal_specific_heat;

}  // namespace

// ------------------------------------------------------------ at (T, v)

eos_record eos__t_v(double T, double v) { return {T, v, e__t_v(T, v), p__t_v(T, v)}; }

// e and P are copied from r, while the sound speed and the two derivatives are evaluated afresh at
// (r.T, r.v), so r.e and r.P must already belong to that point. d[0] is dP/d(rho e) at constant
// rho, d[1] is dP/drho at constant rho e.
eos_ext_record eos_ext__eos(const eos_record& r) {
  const Vec2 d = dp__dre_dr__t_v(r.T, r.v);
  return {r.T, r.v, r.e, r.P, c__t_v(r.T, r.v), d[0], d[1]};
}

eos_ext_record eos_ext__t_v(double T, double v) { return eos_ext__eos(eos__t_v(T, v)); }

// Chain rule from (T, v) to (P, v). At constant v, de/dP = e_T/P_T; at constant P, T moves by
// -P_v/P_T per unit of v, which gives the second term of the second entry. dP/dT must not be zero.
Vec2 de__dp_dv__t_v(double T, double v) {
  const Vec2 dp = dp__dt_dv(T, v);
  const Vec2 de = de__dt_dv(T, v);
  return {de[0] / dp[0], de[1] - de[0] * dp[1] / dp[0]};
}

// The entropy slopes come from T ds = de + P dv: s_T = cv/T and s_v = (P + e_v)/T. They are then
// carried over to (P, v) in the same way as in de__dp_dv__t_v.
Vec2 ds__dp_dv__t_v(double T, double v) {
  const Vec2 dp = dp__dt_dv(T, v);
  const Vec2 de = de__dt_dv(T, v);
  const double sT = cv__t_v(T, v) / T;
  const double sv = (p__t_v(T, v) + de[1]) / T;
  return {sT / dp[0], sv - sT * (dp[1] / dp[0])};
}

Vec2 dt__dp_dv__t_v(double T, double v) {
  const Vec2 dp = dp__dt_dv(T, v);
  return {1.0 / dp[0], -dp[1] / dp[0]};
}

// Differentiates h = e + P v; the bare pressure in the second entry comes from the factor v of
// that product.
Vec2 dh__dt_dv(double T, double v) {
  const Vec2 dp = dp__dt_dv(T, v);
  const Vec2 de = de__dt_dv(T, v);
  return {de[0] + v * dp[0], de[1] + p__t_v(T, v) + v * dp[1]};
}

// c^2 = -v^2 dP/dv at constant s, where the entropy condition turns into the term T P_T^2/cv. For
// an ideal gas with gas constant 1, cv = 2.5 and T = v = 1: P_T = 1, P_v = -1, so c^2 = 0.4 + 1 =
// 1.4.
double c2__t_v(double T, double v) {
  const Vec2 dp = dp__dt_dv(T, v);
  return (T * dp[0] * dp[0] / cv__t_v(T, v) - dp[1]) * v * v;
}

// NaN where c2__t_v is negative, that is where dP/dv exceeds T P_T^2/cv.
double c__t_v(double T, double v) { return std::sqrt(c2__t_v(T, v)); }

// v^3/(2 c^2) times d2P/dv2 at constant s. Along an isentrope T falls by x = T P_T/cv per unit of
// v, and differentiating twice along that path gives the bracket, including the change of cv with
// T. The ideal gas of c2__t_v has x = 0.4, P_vv = 2, P_Tv = -1 and P_TT = 0: the bracket is 2 +
// 1.2 + 0.16 = 3.36, and 3.36/2.8 = 1.2.
double g__t_v(double T, double v) {
  const Vec2 dp = dp__dt_dv(T, v);
  const Mat2 d2 = d2p__dt2_dv2(T, v);
  const double cv = cv__t_v(T, v);
  const double cvT = dcv__dt_dv(T, v)[0];
  const double c2 = c2__t_v(T, v);
  const double x = T * dp[0] / cv;
  return v * v * v / (2.0 * c2) *
         (d2.a22 - 3.0 * x * d2.a12 + x * x * (3.0 * d2.a11 + (dp[0] / T) * (1.0 - T * cvT / cv)));
}

double mu__t_v(double T, double v) { return (e__t_v(T, v) + p__t_v(T, v) * v) - T * s__t_v(T, v); }

// First dP/de at constant rho, then dP/drho at constant e. The second is formed as a v-derivative
// at constant e and divided by drho/dv = -1/v^2.
Vec2 dp__de_dr__t_v(double T, double v) {
  const Vec2 dp = dp__dt_dv(T, v);
  const Vec2 de = de__dt_dv(T, v);
  return {dp[0] / de[0], (dp[1] - dp[0] * de[1] / de[0]) / (-1.0 / (v * v))};
}

// Here the fixed variable is E = e/v, so its slope in v holds e itself and the second entry
// depends on the energy offset. For an ideal gas with cv = 2.5, gas constant 1, T = v = 1 and e =
// 2.5: dP/dE = 0.4, and the second entry is (-1 + 1)/(-1) = 0, because P = 0.4 E.
Vec2 dp__dre_dr__t_v(double T, double v) {
  const Vec2 dp = dp__dt_dv(T, v);
  const Vec2 de = de__dt_dv(T, v);
  const double e = e__t_v(T, v);
  const double w = de[0] / v;
  return {dp[0] / w, (dp[1] - dp[0] * (de[1] / v - e / (v * v)) / w) / (-1.0 / (v * v))};
}

// P as a function of E = rho e and Y = rho: A = dP/dE at constant Y, B = dP/dY at constant E,
// and their derivatives in T and v, by the chain rule through E(T, v) = e/v, Y = 1/v.
namespace {

struct Conservative {
  double w, Ev, Yv;   // E_T = w = e_T/v, E_v, Y_v = -1/v^2
  double A_T, A_v;    // derivatives of A = P_T/w
  double B_T, B_v;    // derivatives of B = (P_v - P_T E_v/w)/Y_v
};

// Gathers what both second-derivative routines below need. A and B are not returned, since those
// routines use just their slopes; dp__dre_dr__t_v gives the values, and the two must keep the same
// definitions of w and E_v.
Conservative conservative(double T, double v) {
  const Vec2 dp = dp__dt_dv(T, v);
  const Vec2 de = de__dt_dv(T, v);
  const Mat2 p2 = d2p__dt2_dv2(T, v);
  const Mat2 e2 = d2e__dt2_dv2(T, v);
  const double e = e__t_v(T, v);
  const double PT = dp[0], Pv = dp[1], PTT = p2.a11, PTv = p2.a12, Pvv = p2.a22;
  const double eT = de[0], ev = de[1], eTT = e2.a11, eTv = e2.a12, evv = e2.a22;
  const double v2 = v * v, v3 = v2 * v;
  Conservative c;
  c.w = eT / v;
  c.Ev = ev / v - e / v2;
  c.Yv = -1.0 / v2;
  const double wT = eTT / v;
  const double wv = eTv / v - eT / v2;
  // Mixed derivatives of E(T, v) are equal, so the T-slope of E_v is the v-slope of E_T.
  const double EvT = wv;
  const double Evv = evv / v - 2.0 * ev / v2 + 2.0 * e / v3;
  const double w2 = c.w * c.w;
  c.A_T = (PTT * c.w - PT * wT) / w2;
  c.A_v = (PTv * c.w - PT * wv) / w2;
  // N = P_v - P_T E_v / w; B = N / Y_v = -v^2 N.
  const double N = Pv - PT * c.Ev / c.w;
  // Quotient rule on P_T E_v/w with all three factors varying; the v-slope follows the same
  // pattern.
  const double N_T = PTv - (PTT * c.Ev / c.w + PT * EvT / c.w - PT * c.Ev * wT / w2);
  const double N_v = Pvv - (PTv * c.Ev / c.w + PT * Evv / c.w - PT * c.Ev * wv / w2);
  c.B_T = -v2 * N_T;
  // Unlike in B_T, the factor -v^2 varies too, which adds -2 v N.
  c.B_v = -2.0 * v * N - v2 * N_v;
  return c;
}

}  // namespace

// Second derivatives in (E, Y): the T- and v-slopes of A and B are combined with the slopes of T
// and v along E and Y. The mixed entry is taken from A alone and used twice, as the matrix is
// symmetric.
Mat2 d2p__dre2_dr2__t_v(double T, double v) {
  const Conservative c = conservative(T, v);
  // T and v as functions of (E, Y): T_E = 1/w, v_E = 0; T_Y = -E_v/(w Y_v), v_Y = 1/Y_v.
  const double T_E = 1.0 / c.w;
  // At constant E, w dT + E_v dv = 0, with dv = dY/Y_v.
  const double T_Y = -c.Ev / (c.w * c.Yv);
  const double v_Y = 1.0 / c.Yv;
  const double pEE = c.A_T * T_E;
  const double pEY = c.A_T * T_Y + c.A_v * v_Y;
  const double pYY = c.B_T * T_Y + c.B_v * v_Y;
  return {pEE, pEY, pEY, pYY};
}

// The slopes of A and B are left in T and v. The matrix is not symmetric in general, so the order
// of the two middle entries matters here.
Mat2 d2p__dre_dr__dt_dv(double T, double v) {
  const Conservative c = conservative(T, v);
  return {c.A_T, c.B_T, c.A_v, c.B_v};
}

// ------------------------------------------------------------ with an inner solve

void eos__e_v(double e, double v, eos_record& out, std::optional<double> t0) {
  const double T = t__e_v(e, v, t0);
  // After a failed solve out keeps what the caller had in it.
  if (!ish::ok()) return;
  out = eos__t_v(T, v);
}

void eos_ext__e_v(double e, double v, eos_ext_record& out, std::optional<double> t0) {
  const double T = t__e_v(e, v, t0);
  if (!ish::ok()) return;
  out = eos_ext__t_v(T, v);
}

double p__e_v(double e, double v, std::optional<double> t0) {
  const double T = t__e_v(e, v, t0);
  // A failed solve gives 0.0, as in the routines below that test ok(), so the value means nothing
  // until the status has been looked at.
  return ish::ok() ? p__t_v(T, v) : 0.0;
}

double p__h_v(double h, double v, std::optional<double> t0) {
  const double T = t__h_v(h, v, t0);
  return ish::ok() ? p__t_v(T, v) : 0.0;
}

double p__c_v(double c, double v, std::optional<double> t0) {
  const double T = t__c_v(c, v, t0);
  return ish::ok() ? p__t_v(T, v) : 0.0;
}

double p__s_t(double s, double T, std::optional<double> v_start) {
  // With s and T given the unknown is v, so the optional start value is a volume and not a
  // temperature.
  const double v = v__s_t(s, T, v_start);
  return ish::ok() ? p__t_v(T, v) : 0.0;
}

double e__p_v(double P, double v, std::optional<double> t0) {
  const double T = t__p_v(P, v, t0);
  return ish::ok() ? e__t_v(T, v) : 0.0;
}

double s__p_v(double P, double v, std::optional<double> t0) {
  const double T = t__p_v(P, v, t0);
  return ish::ok() ? s__t_v(T, v) : 0.0;
}

double mu__p_v(double P, double v, std::optional<double> t0) {
  const double T = t__p_v(P, v, t0);
  return ish::ok() ? mu__t_v(T, v) : 0.0;
}

// These two go on at the last temperature of a failed solve; the status text tells.
double c__p_v(double P, double v, std::optional<double> t0) { return c__t_v(t__p_v(P, v, t0), v); }
double g__p_v(double P, double v, std::optional<double> t0) { return g__t_v(t__p_v(P, v, t0), v); }

Vec2 de__dp_dv(double P, double v, std::optional<double> t0) {
  const double T = t__p_v(P, v, t0);
  return ish::ok() ? de__dp_dv__t_v(T, v) : Vec2{0.0, 0.0};
}

Vec2 ds__dp_dv(double P, double v, std::optional<double> t0) {
  const double T = t__p_v(P, v, t0);
  return ish::ok() ? ds__dp_dv__t_v(T, v) : Vec2{0.0, 0.0};
}

// dP/ds at constant v, then dP/dv at constant s. The entropy slope s_T divides both, so it must
// not be zero.
Vec2 dp__ds_dv(double s, double v, std::optional<double> t0) {
  const double T = t__s_v(s, v, t0);
  if (!ish::ok()) return {0.0, 0.0};
  const Vec2 dp = dp__dt_dv(T, v);
  const Vec2 ds = ds__dt_dv(T, v);
  return {dp[0] / ds[0], dp[1] - dp[0] * ds[1] / ds[0]};
}

// Here s_v is the divisor: v follows s at constant T, and follows T at constant s with slope
// -s_T/s_v. The first entry is therefore dP/ds at constant T and the second dP/dT at constant s.
Vec2 dp__ds_dt(double s, double T, std::optional<double> v_start) {
  const double v = v__s_t(s, T, v_start);
  if (!ish::ok()) return {0.0, 0.0};
  const Vec2 dp = dp__dt_dv(T, v);
  const Vec2 ds = ds__dt_dv(T, v);
  return {dp[1] / ds[1], dp[0] - dp[1] * ds[0] / ds[1]};
}

Vec2 dv__ds_dt(double s, double T, std::optional<double> v_start) {
  const double v = v__s_t(s, T, v_start);
  if (!ish::ok()) return {0.0, 0.0};
  const Vec2 ds = ds__dt_dv(T, v);
  return {1.0 / ds[1], -ds[0] / ds[1]};
}

Vec2 dp__de_dr(double e, double rho, std::optional<double> t0) {
  const double v = 1.0 / rho;
  const double T = t__e_v(e, v, t0);
  return ish::ok() ? dp__de_dr__t_v(T, v) : Vec2{0.0, 0.0};
}

Vec2 dp__dre_dr(double re, double rho, std::optional<double> t0) {
  const double v = 1.0 / rho;
  // The solver wants energy per mass, so re is divided by rho: re = 5 and rho = 2 give e = 2.5 and
  // v = 0.5.
  const double T = t__e_v(re / rho, v, t0);
  return ish::ok() ? dp__dre_dr__t_v(T, v) : Vec2{0.0, 0.0};
}

Mat2 d2p__dre2_dr2(double re, double rho, std::optional<double> t0) {
  const double v = 1.0 / rho;
  const double T = t__e_v(re / rho, v, t0);
  return ish::ok() ? d2p__dre2_dr2__t_v(T, v) : Mat2{};
}

}  // namespace thermodynamics
