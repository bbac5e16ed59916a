/*
 * Computes pressure, energy, entropy, cv and their derivatives at (T, v) for a gas model given as
 * a traits type. Each routine fills a local table of q_k and f_k from the traits and sums the
 * terms, adding the gas-constant part and, for the caloric properties, the integrals of
 * ideal_specific_heat. Nothing is kept between calls, but e and s also read the offsets of the gas
 * record, so the record, the heat-capacity state and the model constants must be set first. The
 * macro at the end turns the templates into the named routines of one model.
 */
#pragma once
// The properties of the common Helmholtz form, for a model described by a traits type M:
//   M::K terms; M::rgas(), M::b(); M::q(T, q) fills q_k and its first three T-derivatives,
//   M::f0(v, f) fills f_k (column 0), M::fd(v, f) its first three v-derivatives (1..3).
// f_k itself is only computed where a property needs it (it holds the logarithm of the
// cubic models), so p and its derivatives stay rational.
#include <cmath>

#include "polygas/thermo/gas_models.hpp"
#include "polygas/thermo/gas_properties.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"

namespace polygas_models::common_form {

// Row k is one term; column j is the j-th derivative, in T for q and in v for f. The arrays start
// uninitialised, so a routine may read just the columns it has had filled: after M::fd alone,
// column 0 of f holds nothing usable.
template <class M>
struct Terms {
  double q[M::K][4];
  double f[M::K][4];
};

// Minus the v-derivative of the Helmholtz function. A one-term model with q = 3, f = 1/v, b = 1/3
// and rgas = 8/3 gives at T = v = 1: (8/3)/(2/3) - 3 = 1. v must be larger than b.
template <class M>
inline double p(double T, double v) {
  Terms<M> t;
  M::q(T, t.q);
  M::fd(v, t.f);
  double r = M::rgas() * T / (v - M::b());
  for (int k = 0; k < M::K; ++k) r += t.q[k][0] * t.f[k][1];
  return r;
}

// p and dp/dv from one evaluation of q and f (the volume solver's step).
template <class M>
inline double p_dpdv(double T, double v, double& dpdv) {
  Terms<M> t;
  M::q(T, t.q);
  M::fd(v, t.f);
  const double vb = v - M::b();
  double r = M::rgas() * T / vb;
  dpdv = -M::rgas() * T / (vb * vb);
  for (int k = 0; k < M::K; ++k) {
    r += t.q[k][0] * t.f[k][1];
    dpdv += t.q[k][0] * t.f[k][2];
  }
  return r;
}

// The T-slope takes q' with f', the v-slope q with f''.
template <class M>
inline Vec2 dp(double T, double v) {
  Terms<M> t;
  M::q(T, t.q);
  M::fd(v, t.f);
  const double vb = v - M::b();
  Vec2 r{M::rgas() / vb, -M::rgas() * T / (vb * vb)};
  for (int k = 0; k < M::K; ++k) {
    r[0] += t.q[k][1] * t.f[k][1];
    r[1] += t.q[k][0] * t.f[k][2];
  }
  return r;
}

// The gas-constant term is linear in T, so it adds nothing to the second T-derivative.
template <class M>
inline Mat2 d2p(double T, double v) {
  Terms<M> t;
  M::q(T, t.q);
  M::fd(v, t.f);
  const double vb = v - M::b();
  double ptt = 0.0, ptv = -M::rgas() / (vb * vb), pvv = 2.0 * M::rgas() * T / (vb * vb * vb);
  for (int k = 0; k < M::K; ++k) {
    ptt += t.q[k][2] * t.f[k][1];
    ptv += t.q[k][1] * t.f[k][2];
    pvv += t.q[k][0] * t.f[k][3];
  }
  return {ptt, ptv, ptv, pvv};
}

// e = a + T s, in which the logarithm of v - b cancels; that leaves T q' - q as the weight of each
// f_k.
template <class M>
inline double e(double T, double v) {
  Terms<M> t;
  M::q(T, t.q);
  M::f0(v, t.f);
  double r = gas_properties::gas.e_0 + ideal_specific_heat::phi__t(T);
  for (int k = 0; k < M::K; ++k) r += (T * t.q[k][1] - t.q[k][0]) * t.f[k][0];
  return r;
}

// The T-derivative of T q' - q is T q'', as the two q' cancel. That is why the first entry needs f
// itself and the second needs f', and both fill routines are called.
template <class M>
inline Vec2 de(double T, double v) {
  Terms<M> t;
  M::q(T, t.q);
  M::f0(v, t.f);
  M::fd(v, t.f);
  Vec2 r{ideal_specific_heat::phip__t(T), 0.0};
  double sum = 0.0;
  for (int k = 0; k < M::K; ++k) {
    sum += t.q[k][2] * t.f[k][0];
    r[1] += (T * t.q[k][1] - t.q[k][0]) * t.f[k][1];
  }
  r[0] += T * sum;
  return r;
}

// One more T-derivative turns T q'' into T q''' + q''. The factor T of the mixed term is applied
// once after the loop.
template <class M>
inline Mat2 d2e(double T, double v) {
  Terms<M> t;
  M::q(T, t.q);
  M::f0(v, t.f);
  M::fd(v, t.f);
  double ett = ideal_specific_heat::phipp__t(T), etv = 0.0, evv = 0.0;
  for (int k = 0; k < M::K; ++k) {
    ett += (T * t.q[k][3] + t.q[k][2]) * t.f[k][0];
    etv += t.q[k][2] * t.f[k][1];
    evv += (T * t.q[k][1] - t.q[k][0]) * t.f[k][2];
  }
  etv *= T;
  return {ett, etv, etv, evv};
}

// Minus the T-derivative of the Helmholtz function, so the weights are q'. The logarithm needs v >
// b.
template <class M>
inline double s(double T, double v) {
  Terms<M> t;
  M::q(T, t.q);
  M::f0(v, t.f);
  double r = gas_properties::gas.s_0 + ideal_specific_heat::psi__t(T) + M::rgas() * std::log(v - M::b());
  for (int k = 0; k < M::K; ++k) r += t.q[k][1] * t.f[k][0];
  return r;
}

// The same sum as the first entry of de, but without the v-derivatives of f; a change to one must
// be made in the other.
template <class M>
inline double cv(double T, double v) {
  Terms<M> t;
  M::q(T, t.q);
  M::f0(v, t.f);
  double sum = 0.0;
  for (int k = 0; k < M::K; ++k) sum += t.q[k][2] * t.f[k][0];
  return ideal_specific_heat::phip__t(T) + T * sum;
}

// cv is e_T, so its slopes are the entries e_TT and e_Tv of d2e.
template <class M>
inline Vec2 dcv(double T, double v) {
  const Mat2 m = d2e<M>(T, v);
  return {m.a11, m.a12};
}

}  // namespace polygas_models::common_form

// Defines the property routines of a model namespace from its traits type.
#define POLYGAS_COMMON_FORM(sfx, M)                                                              \
  double p__t_v__##sfx(double T, double v) { return polygas_models::common_form::p<M>(T, v); }   \
  double p_dpdv__t_v__##sfx(double T, double v, double& dpdv) {                                  \
    return polygas_models::common_form::p_dpdv<M>(T, v, dpdv);                                   \
  }                                                                                              \
  Vec2 dp__dt_dv__##sfx(double T, double v) { return polygas_models::common_form::dp<M>(T, v); } \
  Mat2 d2p__dt2_dv2__##sfx(double T, double v) { return polygas_models::common_form::d2p<M>(T, v); } \
  double e__t_v__##sfx(double T, double v) { return polygas_models::common_form::e<M>(T, v); }   \
  Vec2 de__dt_dv__##sfx(double T, double v) { return polygas_models::common_form::de<M>(T, v); } \
  Mat2 d2e__dt2_dv2__##sfx(double T, double v) { return polygas_models::common_form::d2e<M>(T, v); } \
  double s__t_v__##sfx(double T, double v) { return polygas_models::common_form::s<M>(T, v); }   \
  double cv__t_v__##sfx(double T, double v) { return polygas_models::common_form::cv<M>(T, v); } \
  Vec2 dcv__dt_dv__##sfx(double T, double v) { return polygas_models::common_form::dcv<M>(T, v); } \
  double minimum_specific_volume__##sfx() { return 1.000000000001 * M::b(); }                    \
  bool read_param_##sfx(gas_data::DataReader&) { return true; }                                 \
  void write_param_##sfx(std::ostream&) {}
