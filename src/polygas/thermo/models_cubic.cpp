// Clausius II, Redlich-Kwong, Soave-Redlich-Kwong and Peng-Robinson.
#include <cmath>

#include "polygas/thermo/common_form.hpp"

namespace {

namespace ish = ideal_specific_heat;
using gas_properties::gas;

// The attraction denominators of the cubic models and their derivatives in v.
struct Denominator {
  double (*w)(double v, double b);
  double (*dw)(double v, double b);
};
constexpr Denominator rk_denominator{[](double v, double b) { return v * (v + b); },
                                     [](double v, double b) { return 2.0 * v + b; }};
constexpr Denominator pr_denominator{[](double v, double b) { return v * v + 2.0 * b * v - b * b; },
                                     [](double v, double b) { return 2.0 * (v + b); }};

// The model's critical volume (SI): Newton on g(v) = R tc/(v - b) - pc - a1/w(v) = 0 from
// the ideal-gas volume R tc / pc, converged when |g| < tol (Pa). At most 100 evaluations;
// then one more step is taken and the failure text is left in the status text. Terms near
// 1e7 Pa carry a rounding noise above the absolute tolerance, so a search that ends in that
// noise, having met |g| <= 1e-12 pc on the way, takes the best volume it met instead.
bool critical_volume(double a1, double b, Denominator d, double tol, const char* failure, double& v) {
  const double RT = gas.rgas * gas.tc, pc = gas.pc;
  auto g = [&](double x) { return RT / (x - b) - pc - a1 / d.w(x, b); };
  auto dg = [&](double x) {
    const double w = d.w(x, b);
    return -RT / ((x - b) * (x - b)) + a1 * d.dw(x, b) / (w * w);
  };
  v = RT / pc;
  double gv = g(v);
  double best_v = v, best_g = std::fabs(gv);
  int evaluations = 1;
  while (!(std::fabs(gv) < tol)) {
    if (evaluations >= 100) {
      if (best_g <= 1e-12 * pc) {
        v = best_v;
        break;
      }
      v -= gv / dg(v);
      ish::state.errmsg = failure;
      return false;
    }
    v -= gv / dg(v);
    gv = g(v);
    ++evaluations;
    if (std::fabs(gv) < best_g) {
      best_g = std::fabs(gv);
      best_v = v;
    }
  }
  return ish::ok();
}

// Moves the gas record to the model's critical point (vc found, Z = pc vc / (R tc)).
double adopt_critical_volume(double vc) {
  const double Z = gas.pc * vc / (gas.rgas * gas.tc);
  gas.t_ref = Z * gas.tc;
  gas.vc = vc;
  gas.v_ref = vc;
  gas.zc = Z;
  gas.z_ref = Z;
  gas.c_ref = std::sqrt(gas.pc * gas.vc);
  return Z;
}

// Constants of the Soave-form models: a = omega_a (R tc)^2 / pc, b = omega_b R tc / pc,
// fw = m0 + m1 omega + m2 omega^2.
struct SoaveConstants {
  double omega_a, omega_b, m0, m1, m2;
};

// Set-up of Soave-Redlich-Kwong and Peng-Robinson (same state layout): the SI constants, the
// model's critical volume, then the constants reduced by it.
template <class St>
void soave_setup(St& st, SoaveConstants k, Denominator d, double tol, const char* failure) {
  const double R = gas.rgas, tc = gas.tc, pc = gas.pc, w = gas.omega;
  st.rgas = R;
  st.c_a = k.omega_a * (R * tc) * (R * tc) / pc;
  st.fw = k.m0 + k.m1 * w + k.m2 * w * w;
  st.b = k.omega_b * R * tc / pc;
  const double a1 = st.c_a * (1.0 + st.fw * (1.0 - std::sqrt(tc / tc)));
  const double b = st.b;
  double vc = 0.0;
  if (!critical_volume(a1, b, d, tol, failure, vc)) return;
  st.zc = adopt_critical_volume(vc);
  st.rgas = 1.0;
  st.b = b / vc;
  st.c_a = st.c_a / (vc * pc * vc);
}

// q and f of the cubic models.
inline void q_inverse_t(double a, double T, double (&q)[1][4]) {
  q[0][0] = a / T;
  q[0][1] = -a / (T * T);
  q[0][2] = 2.0 * a / (T * T * T);
  q[0][3] = -6.0 * a / (T * T * T * T);
}

inline void q_inverse_sqrt_t(double a, double T, double (&q)[1][4]) {
  const double st = std::sqrt(T);
  q[0][0] = a / st;
  q[0][1] = -a / (2.0 * T * st);
  q[0][2] = 3.0 * a / (4.0 * T * T * st);
  q[0][3] = -15.0 * a / (8.0 * T * T * T * st);
}

// q = c_a g^2, g = 1 + fw (1 - sqrt(zc T)).
inline void q_soave(double c_a, double fw, double zc, double T, double (&q)[1][4]) {
  const double sq = std::sqrt(zc * T);
  const double r = sq / T;  // sqrt(zc / T)
  const double g = 1.0 + fw * (1.0 - sq);
  const double k = zc * fw + g * r;
  q[0][0] = c_a * g * g;
  q[0][1] = -fw * c_a * r * g;
  q[0][2] = (fw * c_a / (2.0 * T)) * k;
  q[0][3] = -(3.0 * c_a * fw / (4.0 * T * T)) * k;
}

// f = ln((v + b)/v)/b and its derivatives (Redlich-Kwong, Soave-Redlich-Kwong).
inline void f0_rk(double b, double v, double (&f)[1][4]) { f[0][0] = std::log((v + b) / v) / b; }
inline void fd_rk(double b, double v, double (&f)[1][4]) {
  const double w = v * (v + b);
  f[0][1] = -1.0 / w;
  f[0][2] = (2.0 * v + b) / (w * w);
  f[0][3] = -2.0 * (3.0 * w + b * b) / (w * w * w);
}

// Peng-Robinson: f = ln((v + (1 + sqrt 2) b)/(v + (1 - sqrt 2) b)) / (2 sqrt(2) b).
inline void f0_pr(double b, double v, double (&f)[1][4]) {
  f[0][0] = std::log((v + 2.414213562373095 * b) / (v + -0.41421356237309515 * b)) / (2.0 * std::sqrt(2.0) * b);
}
inline void fd_pr(double b, double v, double (&f)[1][4]) {
  const double w = v * v + 2.0 * b * v - b * b;
  f[0][1] = -1.0 / w;
  f[0][2] = 2.0 * (v + b) / (w * w);
  f[0][3] = -2.0 * (3.0 * v * v + 6.0 * b * v + 5.0 * b * b) / (w * w * w);
}

}  // namespace

namespace clausius_ii_gas {

State state;

namespace {
struct M {
  static constexpr int K = 1;
  static double rgas() { return state.rgas; }
  static double b() { return state.b; }
  static void q(double T, double (&q)[1][4]) { q_inverse_t(state.a, T, q); }
  static void f0(double v, double (&f)[1][4]) { f[0][0] = 1.0 / (v + state.c); }
  static void fd(double v, double (&f)[1][4]) {
    const double u = v + state.c;
    f[0][1] = -1.0 / (u * u);
    f[0][2] = 2.0 / (u * u * u);
    f[0][3] = -6.0 / (u * u * u * u);
  }
};
}  // namespace

POLYGAS_COMMON_FORM(ciig, M)

void init_ciig() {
  if (!gas.is_vapor) {
    ish::state.errmsg = gas_properties::not_a_vapor() + "Clausius-II model is not applicable. " +
                        "In init_CIIG, module clausius_II_gas.";
    return;
  }
  const double R = gas.rgas;
  const double Z = gas.zc;
  const double tc = gas.tc, pc = gas.pc;
  gas.z_ref = Z;
  gas.vc = Z * R * tc / pc;
  gas.v_ref = gas.vc;
  gas.t_ref = Z * tc;
  const double vc = gas.vc;
  state.rgas = 1.0;
  state.a = 0.421875 * R * tc * tc * vc / Z / (pc * Z * tc * vc * vc);
  state.b = 1.0 - 1.0 / (4.0 * Z);
  state.c = 3.0 / (8.0 * Z) - 1.0;
  gas.c_ref = std::sqrt(gas.pc * gas.vc);
}

}  // namespace clausius_ii_gas

namespace redlich_kwong_gas {

State state;

namespace {
struct M {
  static constexpr int K = 1;
  static double rgas() { return state.rgas; }
  static double b() { return state.b; }
  static void q(double T, double (&q)[1][4]) { q_inverse_sqrt_t(state.a, T, q); }
  static void f0(double v, double (&f)[1][4]) { f0_rk(state.b, v, f); }
  static void fd(double v, double (&f)[1][4]) { fd_rk(state.b, v, f); }
};
}  // namespace

POLYGAS_COMMON_FORM(rkg, M)

void init_rkg() {
  if (!gas.is_vapor) {
    ish::state.errmsg = gas_properties::not_a_vapor() + "Redlich-Kwong model is not applicable. " +
                        "In init_RKG, module redlich_kwong_gas.";
    return;
  }
  const double R = gas.rgas, tc = gas.tc, pc = gas.pc;
  state.rgas = R;
  state.a = 0.4274802335403413 * R * R * std::pow(tc, 2.5) / pc;
  state.b = 0.08664034996495773 * R * tc / pc;
  const double a1 = state.a / std::sqrt(tc);
  const double b = state.b;
  double vc = 0.0;
  if (!critical_volume(a1, b, rk_denominator, 1e-10, " ERROR:  v__P_T__RKG. STOP", vc)) return;
  adopt_critical_volume(vc);
  state.rgas = 1.0;
  state.b = b / vc;
  state.a = state.a / (vc * pc * vc * std::sqrt(gas.t_ref));
}

}  // namespace redlich_kwong_gas

namespace soave_redlich_kwong_gas {

State state;

namespace {
struct M {
  static constexpr int K = 1;
  static double rgas() { return state.rgas; }
  static double b() { return state.b; }
  static void q(double T, double (&q)[1][4]) { q_soave(state.c_a, state.fw, state.zc, T, q); }
  static void f0(double v, double (&f)[1][4]) { f0_rk(state.b, v, f); }
  static void fd(double v, double (&f)[1][4]) { fd_rk(state.b, v, f); }
};
}  // namespace

POLYGAS_COMMON_FORM(srkg, M)

void init_srkg() {
  if (!gas.is_vapor) {
    ish::state.errmsg = gas_properties::not_a_vapor() + "Soave-Redlich-Kwong model is not applicable. " +
                        "In init_SRKG, module soave_redlich_kwong_gas.";
    return;
  }
  soave_setup(state, {0.4274802335403413, 0.08664034996495773, 0.48, 1.574, -0.176}, rk_denominator, 1e-14,
              " ERROR:  v__P_T__SRKG. STOP");
}

}  // namespace soave_redlich_kwong_gas

namespace peng_robinson_gas {

State state;

namespace {
struct M {
  static constexpr int K = 1;
  static double rgas() { return state.rgas; }
  static double b() { return state.b; }
  static void q(double T, double (&q)[1][4]) { q_soave(state.c_a, state.fw, state.zc, T, q); }
  static void f0(double v, double (&f)[1][4]) { f0_pr(state.b, v, f); }
  static void fd(double v, double (&f)[1][4]) { fd_pr(state.b, v, f); }
};
}  // namespace

POLYGAS_COMMON_FORM(prg, M)

void init_prg() {
  if (!gas.is_vapor) {
    ish::state.errmsg = gas_properties::not_a_vapor() + "Peng-Robinson model is not applicable. " +
                        "In init_PRG, module peng_robinson_gas.";
    return;
  }
  soave_setup(state, {0.45724, 0.0778, 0.37464, 1.54226, -0.26992}, pr_denominator, 1e-10,
              " ERROR:  v__P_T__PRG. STOP");
}

}  // namespace peng_robinson_gas
