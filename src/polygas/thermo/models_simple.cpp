// Ideal gas, ideal gas with a constant compressibility factor, and van der Waals.
#include <cmath>

#include "common/fortran_io.hpp"
#include "polygas/thermo/gas_models.hpp"
#include "polygas/thermo/gas_properties.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"

namespace {

namespace ish = ideal_specific_heat;
using gas_properties::gas;
using polygas_models::Mat2;
using polygas_models::Vec2;

// p = Zr T / v with Zr the gas constant times the compressibility factor.
struct IdealForm {
  // After init_ig or init_izg has set rgas to 1, this is 1 for the ideal gas and z_const for the Z
  // gas.
  double Zr;
  double p(double T, double v) const { return Zr * T / v; }
  double p_dpdv(double T, double v, double& dpdv) const {
    dpdv = -Zr * T / (v * v);
    return Zr * T / v;
  }
  // Pairs hold the T derivative first and the v derivative second; matrices run TT, Tv, vT, vv.
  Vec2 dp(double T, double v) const { return {Zr / v, -Zr * T / (v * v)}; }
  Mat2 d2p(double T, double v) const { return {0.0, -Zr / (v * v), -Zr / (v * v), 2.0 * Zr * T / (v * v * v)}; }
  // With p proportional to T at fixed v, T dp/dT - p is zero, so the energy depends on T alone and
  // its v derivatives are 0.
  double e(double T) const { return ish::phi__t(T) + gas.e_0; }
  Vec2 de(double T) const { return {ish::phip__t(T), 0.0}; }
  Mat2 d2e(double T) const { return {ish::phipp__t(T), 0.0, 0.0, 0.0}; }
  // The volume term integrates ds/dv = dp/dT = Zr / v, so v must be positive.
  double s(double T, double v) const { return ish::psi__t(T) + Zr * std::log(v) + gas.s_0; }
  double cv(double T) const { return ish::phip__t(T); }
  Vec2 dcv(double T) const { return {ish::phipp__t(T), 0.0}; }
};

}  // namespace

// ZR is evaluated again on every call, so a changed state.rgas or z_const takes effect at once.
// The unnamed volume parameters keep the signatures alike, because POLYGAS_SELECT passes T and v
// to every model.
#define POLYGAS_IDEAL_FORM(sfx, ZR)                                                 \
  double p__t_v__##sfx(double T, double v) { return IdealForm{ZR}.p(T, v); }        \
  double p_dpdv__t_v__##sfx(double T, double v, double& dpdv) {                     \
    return IdealForm{ZR}.p_dpdv(T, v, dpdv);                                        \
  }                                                                                 \
  Vec2 dp__dt_dv__##sfx(double T, double v) { return IdealForm{ZR}.dp(T, v); }      \
  Mat2 d2p__dt2_dv2__##sfx(double T, double v) { return IdealForm{ZR}.d2p(T, v); }  \
  double e__t_v__##sfx(double T, double) { return IdealForm{ZR}.e(T); }            \
  Vec2 de__dt_dv__##sfx(double T, double) { return IdealForm{ZR}.de(T); }          \
  Mat2 d2e__dt2_dv2__##sfx(double T, double) { return IdealForm{ZR}.d2e(T); }      \
  double s__t_v__##sfx(double T, double v) { return IdealForm{ZR}.s(T, v); }        \
  double cv__t_v__##sfx(double T, double) { return IdealForm{ZR}.cv(T); }          \
  Vec2 dcv__dt_dv__##sfx(double T, double) { return IdealForm{ZR}.dcv(T); }        \
  double minimum_specific_volume__##sfx() { return 1e-12; }

namespace ideal_gas {

State state;

POLYGAS_IDEAL_FORM(ig, state.rgas)

void init_ig() {
  // Both branches choose v_ref so that the gas constant drops out of the reduced law, which
  // becomes p = T / v. Neither sets p_ref, which must hold its value before c_ref is formed.
  const double R = gas.rgas;
  if (gas.is_vapor) {
    gas.zc = 1.0;
    gas.z_ref = 1.0;
    gas.vc = R * gas.tc / gas.pc;
    gas.v_ref = gas.vc;
    gas.t_ref = gas.tc;
  } else {
    gas.z_ref = 1.0;
    gas.v_ref = R * gas.t_ref / gas.p_ref;
  }
  state.rgas = 1.0;
  gas.c_ref = std::sqrt(gas.p_ref * gas.v_ref);
}

bool read_param_ig(gas_data::DataReader&) { return true; }
void write_param_ig(std::ostream&) {}

}  // namespace ideal_gas

namespace ideal_z_gas {

State state;

POLYGAS_IDEAL_FORM(izg, state.z_const * state.rgas)

void init_izg() {
  const double R = gas.rgas;
  // z_const must be read before this runs, since every scale below depends on it.
  const double Z = state.z_const;
  if (gas.is_vapor) {
    gas.zc = Z;
    gas.z_ref = Z;
    gas.vc = Z * R * gas.tc / gas.pc;
    gas.v_ref = gas.vc;
    // Scaling by Z puts the critical temperature at 1 / Z in reduced units: with Z = 0.25 it is 4,
    // and p = Z T / v gives 1 at v = 1.
    gas.t_ref = Z * gas.tc;
  } else {
    gas.z_ref = Z;
    // v_ref needs the unscaled t_ref, so it must be computed before the next line overwrites
    // t_ref. For the same reason each run has to start from an unscaled t_ref.
    gas.v_ref = Z * R * gas.t_ref / gas.p_ref;
    gas.t_ref = Z * gas.t_ref;
  }
  state.rgas = 1.0;
  gas.c_ref = std::sqrt(gas.p_ref * gas.v_ref);
}

bool read_param_izg(gas_data::DataReader& r) {
  r.value(state.z_const, "the compressibility factor z_const");
  return r.ok();
}

bool read_param_izg_db(std::span<const std::string> lines, int& k) {
  gas_data::DataReader r(lines, k);
  return read_param_izg(r);
}

void write_param_izg(std::ostream& out) {
  out << (common::fio::ListWriter() << "Compressibility of ideal Z gas: " << state.z_const).str() << "\n";
}

}  // namespace ideal_z_gas

#undef POLYGAS_IDEAL_FORM

namespace van_der_waals_gas {

State state;

// Valid only for v > b. At the reduced critical point T = 8/3, v = 1 this gives (8/3) / (2/3) - 3
// = 1.
double p__t_v__vdwg(double T, double v) { return state.rgas * T / (v - state.b) - state.a / (v * v); }

double p_dpdv__t_v__vdwg(double T, double v, double& dpdv) {
  dpdv = dp__dt_dv__vdwg(T, v)[1];
  return p__t_v__vdwg(T, v);
}

Vec2 dp__dt_dv__vdwg(double T, double v) {
  const double vb = v - state.b;
  // At T = 8/3, v = 1 the two terms of dp/dv are 6 and -6, so the slope vanishes there as the
  // critical point requires.
  return {state.rgas / vb, 2.0 * state.a / (v * v * v) - state.rgas * T / (vb * vb)};
}

Mat2 d2p__dt2_dv2__vdwg(double T, double v) {
  const double vb = v - state.b;
  const double ptv = -state.rgas / (vb * vb);
  return {0.0, ptv, ptv, 2.0 * state.rgas * T / (vb * vb * vb) - 6.0 * state.a / (v * v * v * v)};
}

// The term -a / v follows from de/dv = T dp/dT - p = a / v^2.
double e__t_v__vdwg(double T, double v) { return gas.e_0 + ish::phi__t(T) - state.a / v; }

Vec2 de__dt_dv__vdwg(double T, double v) { return {ish::phip__t(T), state.a / (v * v)}; }

Mat2 d2e__dt2_dv2__vdwg(double T, double v) { return {ish::phipp__t(T), 0.0, 0.0, -2.0 * state.a / (v * v * v)}; }

double s__t_v__vdwg(double T, double v) {
  return gas.s_0 + ish::psi__t(T) + state.rgas * std::log(v - state.b);
}

// The pressure is linear in T, so cv has no volume dependence and equals the ideal part.
double cv__t_v__vdwg(double T, double) { return ish::phip__t(T); }

Vec2 dcv__dt_dv__vdwg(double T, double) { return {ish::phipp__t(T), 0.0}; }

// The tiny margin above b keeps v - b positive, so the divisions and the logarithm of v - b stay
// finite.
double minimum_specific_volume__vdwg() { return 1.000000000001 * state.b; }

void init_vdwg() {
  // The scales below need tc and pc. Without them the function leaves a message and returns before
  // changing gas or state.
  if (!gas.is_vapor) {
    ish::state.errmsg = gas_properties::not_a_vapor() + "van der Waals model is not applicable. " +
                        "In init_vdWG, module van_der_waals_gas.";
    return;
  }
  const double R = gas.rgas;
  gas.zc = 0.375;
  gas.z_ref = 0.375;
  gas.vc = 0.375 * R * gas.tc / gas.pc;
  gas.v_ref = gas.vc;
  gas.t_ref = 0.375 * gas.tc;
  state.rgas = 1.0;
  // With t_ref = 0.375 tc and v_ref = vc, these constants put the critical point at T = 8/3, v =
  // 1, p = 1. They belong to that scaling and cannot be changed separately from it.
  state.a = 3.0;
  state.b = 1.0 / 3.0;
  gas.c_ref = std::sqrt(gas.pc * gas.vc);
}

bool read_param_vdwg(gas_data::DataReader&) { return true; }
void write_param_vdwg(std::ostream&) {}

}  // namespace van_der_waals_gas
