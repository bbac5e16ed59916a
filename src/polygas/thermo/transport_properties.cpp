/*
 * Computes the viscosity and thermal conductivity of one gas from two model numbers held in a
 * process-wide state. The state is filled in two stages: the reader stores the model numbers and
 * their parameters, then init_transport_properties copies the gas record, derives the correlation
 * constants and writes reference values back to the gas record. transport_coefficients has to come
 * after both, since it scales its reduced inputs with the copied references and divides by the
 * stored ones. Viscosity is found first because two conductivity models build on it. A model pair
 * that the initialisation refuses is reported through errmsg of ideal_specific_heat, not by a
 * return value.
 */
#include "polygas/thermo/transport_properties.hpp"

#include <cmath>

#include "common/chung.hpp"
#include "common/fortran_io.hpp"
#include "polygas/thermo/gas_properties.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"
#include "polygas/thermo/thermodynamics.hpp"

namespace transport_properties {

State state;

namespace {

namespace ish = ideal_specific_heat;
using gas_properties::gas;

// Chung's formulas give poise and cal/(cm s K).
constexpr double pa_s_per_poise = 0.1;
// 4.184 J per cal times 100 cm per m.
constexpr double w_per_m_k_per_cal_per_cm_s_k = 418.4;

struct Chung {
  double Vc;     // cm3/mol
  double Tstar;  // 1.2593 T / tc
  double y;      // rho Vc / 6
  double eta0;   // dilute-gas viscosity, poise
};

// Needs non-zero tc, vc and v. fc is prepared by init_transport_properties for viscosity models 2
// and 3, so eta0 has a meaning under those two.
Chung chung(double T, double v) {
  const State& s = state;
  Chung c{};
  // vc is in m3/kg and m_mole in g/mol: 0.002 m3/kg at 44 g/mol gives 1000 * 0.002 * 44 = 88
  // cm3/mol.
  c.Vc = 1000.0 * s.vc * s.m_mole;
  c.Tstar = 1.2593 * T / s.tc;
  // Molar mass cancels in rho Vc, so the specific volumes serve directly; at v = vc, y is 1/6.
  c.y = s.vc / (6.0 * v);
  c.eta0 = 4.0785e-5 * s.fc * std::sqrt(s.m_mole * T) / (std::pow(c.Vc, 2.0 / 3.0) * chung_omega(T));
  return c;
}

// Grows without bound as y nears 1, that is as v falls to vc / 6. At the critical volume, y = 1/6
// gives about 1.58.
double g1_of(double y) { return (1.0 - 0.5 * y) / ((1.0 - y) * (1.0 - y) * (1.0 - y)); }

// 1 - exp(-x). In a very dilute gas x is small and the difference keeps few digits (some
// four at x = 1e-12); below x = 1e-6 it is taken from expm1 instead.
double one_minus_exp(double x) { return std::fabs(x) < 1e-6 ? -std::expm1(-x) : 1.0 - std::exp(-x); }

// Dense-fluid correction of the viscosity, Pa s.
double dense_viscosity(const Chung& c) {
  const auto& E = state.aa;
  const double y = c.y;
  // As y goes to 0, G1 goes to 1 and the first term to E[0] * E[3], so numerator and denominator
  // agree and G2 goes to 1. The viscosity then returns to eta0. y must not be exactly 0, because
  // the first term divides by it.
  const double G1 = g1_of(y);
  const double G2 = (E[0] * one_minus_exp(E[3] * y) / y + (E[1] * std::exp(E[4] * y) + E[2]) * G1) /
                    (E[0] * E[3] + E[1] + E[2]);
  const double eta_k = c.eta0 * (1.0 / G2 + E[5] * y);
  // The y * y factor makes this part vanish in a dilute gas and take over as the density rises.
  const double eta_p = 3.6344e-5 * std::sqrt(state.m_mole * state.tc) * E[6] * y * y * G2 *
                       std::exp(E[7] + E[8] / c.Tstar + E[9] / (c.Tstar * c.Tstar)) / std::pow(c.Vc, 2.0 / 3.0);
  return pa_s_per_poise * (eta_k + eta_p);
}

// Chung's Psi, the polyatomic correction of the conductivity.
double psi_of(double T) {
  // With cv / R = 1.5, as in a monatomic gas, alpha is 0 and Psi is exactly 1.
  const double alpha = ish::cv_oo__tdim(T) / state.rgas - 1.5;
  const double Z = 2.0 + 10.5 * (T / state.tc) * (T / state.tc);
  const double beta = state.beta;
  return 1.0 + alpha * (0.215 + 0.28288 * alpha - 1.061 * beta + 0.26665 * Z) /
                   (0.6366 + beta * Z + 1.061 * alpha * beta);
}

// Dense-fluid conductivity, W/(m K); eta0 (poise) enters only with the dense-gas viscosity model.
double dense_conductivity(double T, const Chung& c, double eta0) {
  const auto& B = state.bb;
  const double y = c.y;
  const double G1 = g1_of(y);
  const double H2 = (B[0] * one_minus_exp(B[3] * y) / y + (B[1] * std::exp(B[4] * y) + B[2]) * G1) /
                    (B[0] * B[3] + B[1] + B[2]);
  const double M = state.m_mole;
  // The first term carries the dense-fluid part and fades with y * y. The second goes to 7.452 *
  // eta0 * Psi / M as H2 goes to 1, which is the dilute-gas formula; an eta0 of 0 drops it whole.
  const double bracket = 3.039e-4 * std::sqrt(state.tc / M) * B[6] * y * y * H2 * std::sqrt(T / state.tc) /
                             std::pow(c.Vc, 2.0 / 3.0) +
                         eta0 * psi_of(T) * 7.452 / M * (1.0 / H2 + B[5] * y);
  return w_per_m_k_per_cal_per_cm_s_k * bracket;
}

// c is dereferenced for models 2 and 3 alone, and needs_chung is true for both. Model 0, the state
// before any data is read, gives 0.
double viscosity(double T, const Chung* c) {
  switch (state.viscosity_model) {
    case 1: return state.mu_const;
    case 2: return pa_s_per_poise * c->eta0;
    case 3: return dense_viscosity(*c);
    case 4: return corresp_state_viscosity(T);
    case 5: return sutherland_law_viscosity(T);
    case 6: return linear_viscosity(T);
    default: return 0.0;
  }
}

// Keeps chung from running for models that need no critical data; with a gas that is not a vapor,
// tc is 0 and its divisions would fail.
bool needs_chung() {
  return state.viscosity_model == 2 || state.viscosity_model == 3 || state.thermal_cond_model == 2 ||
         state.thermal_cond_model == 3;
}

}  // namespace

// Collision integral as a function of the scaled temperature Ts; at T = tc, Ts is 1.2593 and the
// result about 1.42.
double chung_omega(double T) {
  const double Ts = 1.2593 * T / state.tc;
  return 1.16145 * std::pow(Ts, -0.14874) + 0.52487 * std::exp(-0.7732 * Ts) + 2.16178 * std::exp(-2.43787 * Ts) -
         6.435e-4 * std::pow(Ts, 0.14874) * std::sin(18.0323 * std::pow(Ts, -0.7683) - 7.27371);
}

// eta0 does not depend on volume; vc is passed merely to give y a finite value.
double diluite_gas_viscosity(double T) { return pa_s_per_poise * chung(T, state.vc).eta0; }

// Uses the aa coefficients, which init_transport_properties prepares for viscosity model 3.
double dense_gas_viscosity(double T, double v) { return dense_viscosity(chung(T, v)); }

// pc is in Pa and is turned into atmospheres for the correlation.
double corresp_state_viscosity(double T) {
  return 3.4e-7 * std::sqrt(state.m_mole) * std::pow(state.pc / 101325.0, 2.0 / 3.0) / std::pow(state.tc, 1.0 / 6.0) *
         std::pow(T / state.tc, 0.94);
}

// Returns mu_ref_s at T = t_ref_s, where both ratios become 1.
double sutherland_law_viscosity(double T) {
  return state.mu_ref_s * std::pow(T / state.t_ref_s, 1.5) * (state.t_ref_s + state.tchar_s) / (T + state.tchar_s);
}

double linear_viscosity(double T) { return state.mu_ref_l * T / state.t_ref_l; }

// Takes eta0 whatever the viscosity model, whereas model 2 in transport_coefficients_dim takes the
// chosen model's value.
double diluite_gas_thermal_cond(double T) {
  const Chung c = chung(T, state.vc);
  return w_per_m_k_per_cal_per_cm_s_k * 7.452 * c.eta0 * psi_of(T) / state.m_mole;
}

double dense_gas_thermal_cond(double T, double v) {
  const Chung c = chung(T, v);
  return dense_conductivity(T, c, state.viscosity_model == 3 ? c.eta0 : 0.0);
}

void transport_coefficients_dim(double T, double v, double& mu, double& kk) {
  Chung c{};
  if (needs_chung()) c = chung(T, v);
  // Must precede the switch: conductivity models 2 and 4 read mu.
  mu = viscosity(T, &c);
  switch (state.thermal_cond_model) {
    case 1:
      kk = state.kk_const;
      break;
    case 2:
      // The viscosity model's value in poise (eta0 with the dilute-gas model).
      kk = w_per_m_k_per_cal_per_cm_s_k * 7.452 * (mu / pa_s_per_poise) * psi_of(T) / state.m_mole;
      break;
    case 3:
      kk = dense_conductivity(T, c, state.viscosity_model == 3 ? c.eta0 : 0.0);
      break;
    case 4: {
      // cp__t_v takes reduced arguments, and its result is scaled by rgas. Solving Pr = mu cp / k
      // for k, mu = 2e-5, cp = 1000 and pr = 0.8 give 0.025 W/(m K).
      const double cp = thermodynamics::cp__t_v(T / state.t_ref, v / state.v_ref) * state.rgas;
      kk = mu * cp / state.pr;
      break;
    }
    default:
      kk = 0.0;
      break;
  }
}

void transport_coefficients(double t, double v, double& eta, double& lambda) {
  double mu = 0.0, kk = 0.0;
  transport_coefficients_dim(t * state.t_ref, v * state.v_ref, mu, kk);
  eta = mu / gas.mu_ref;
  lambda = kk / gas.kk_ref;
}

bool read_param_transport_properties(gas_data::DataReader& r) {
  State& s = state;
  int vm = 0;
  r.value(vm, "the viscosity model");
  // Tested before the range, so that a failed read is not reported as model 0 out of range.
  if (!r.ok()) return false;
  if (vm < 1 || vm > 6) {
    r.fail("viscosity model " + std::to_string(vm) + " outside 1 to 6 in the gas data.");
    return false;
  }
  s.viscosity_model = vm;
  if (vm == 1) {
    r.value(s.mu_const, "the constant viscosity");
  } else if (vm == 5) {
    double p[3] = {0.0, 0.0, 0.0};
    r.values(p, "the Sutherland law parameters");
    s.mu_ref_s = p[0];
    s.t_ref_s = p[1];
    s.tchar_s = p[2];
  } else if (vm == 6) {
    double p[2] = {0.0, 0.0};
    r.values(p, "the linear viscosity parameters");
    s.mu_ref_l = p[0];
    s.t_ref_l = p[1];
  }
  int km = 0;
  r.value(km, "the thermal conductivity model");
  if (!r.ok()) return false;
  if (km < 1 || km > 4) {
    r.fail("thermal conductivity model " + std::to_string(km) + " outside 1 to 4 in the gas data.");
    return false;
  }
  s.thermal_cond_model = km;
  if (km == 1) r.value(s.kk_const, "the constant thermal conductivity");
  if (km == 4) r.value(s.pr, "the Prandtl number");
  return r.ok();
}

bool read_param_transport_propertiesdb(std::span<const std::string> lines, int& iline) {
  gas_data::DataReader r(lines, iline);
  return read_param_transport_properties(r);
}

// Writes in the order, and under the same conditions, in which read_param_transport_properties
// reads; change the two together.
void write_param_transport_propert(std::ostream& out) {
  using common::fio::ListWriter;
  const State& s = state;
  out << (ListWriter() << s.viscosity_model).str() << "\n";
  if (s.viscosity_model == 1) out << (ListWriter() << s.mu_const).str() << "\n";
  if (s.viscosity_model == 5) out << (ListWriter() << s.mu_ref_s << s.t_ref_s << s.tchar_s).str() << "\n";
  if (s.viscosity_model == 6) out << (ListWriter() << s.mu_ref_l << s.t_ref_l).str() << "\n";
  out << (ListWriter() << s.thermal_cond_model).str() << "\n";
  if (s.thermal_cond_model == 1) out << (ListWriter() << s.kk_const).str() << "\n";
  if (s.thermal_cond_model == 4) out << (ListWriter() << s.pr).str() << "\n";
}

void init_transport_properties() {
  State& s = state;
  const int vm = s.viscosity_model;
  const int km = s.thermal_cond_model;
  // The rule runs one way: a Chung viscosity demands the matching conductivity, but conductivity 2
  // or 3 may go with another viscosity, such as 5 with 3. Both refusals return before anything is
  // copied, so the state and the gas record stay as they were.
  if ((vm == 3 && km != 3) || (vm == 2 && km != 2)) {
    ish::state.errmsg = "Viscosity and thermal conductivity model do not match.  In init_trasport_properties. STOP";
    return;
  }
  if ((vm == 2 || vm == 3) && !gas.is_vapor) {
    ish::state.errmsg = gas_properties::not_a_vapor() +
                        (vm == 3 ? "Dense gas viscosity model is not applicable. "
                                 : "Diluite gas viscosity model is not applicable. ") +
                        "In init_transport_properties.";
    return;
  }
  s.m_mole = gas.m_mole;
  s.rgas = gas.rgas;
  s.t_ref = gas.t_ref;
  s.p_ref = gas.p_ref;
  s.v_ref = gas.v_ref;
  s.z_ref = gas.z_ref;
  if (gas.is_vapor) {
    s.tc = gas.tc;
    s.pc = gas.pc;
    s.vc = gas.vc;
    s.zc = gas.zc;
    s.omega = gas.omega;
    s.mur = gas.mur;
    s.kh = gas.kh;
  } else {
    // No critical data: nothing of an earlier gas may stand in for them (the models
    // that need them then give no number).
    s.tc = s.pc = s.vc = s.zc = s.omega = s.mur = s.kh = 0.0;
  }
  const double mur4 = s.mur * s.mur * s.mur * s.mur;
  // Each Chung coefficient is linear in omega, mur4 and kh; with all three at 0 it is just c[0].
  auto coefficient = [&](const double (&c)[4]) { return c[0] + c[1] * s.omega + c[2] * mur4 + c[3] * s.kh; };
  // For omega = 0.225 with mur and kh at 0, fc is 1 - 0.06201 = 0.938.
  if (vm == 2 || vm == 3) s.fc = 1.0 - 0.2756 * s.omega + 0.059035 * mur4 + s.kh;
  if (vm == 3)
    for (int i = 0; i < 10; ++i) s.aa[i] = coefficient(common::chung_a[i]);
  if (km == 2 || km == 3) s.beta = 0.7862 - 0.7109 * s.omega + 1.3168 * s.omega * s.omega;
  if (km == 3)
    for (int i = 0; i < 7; ++i) s.bb[i] = coefficient(common::chung_b[i]);
  double mu = 0.0, kk = 0.0;
  // The calls read the copies and constants set above, so they must stay last. A vapor takes its
  // critical point as reference, another gas t_ref and v_ref.
  if (gas.is_vapor)
    transport_coefficients_dim(s.tc, s.vc, mu, kk);
  else
    transport_coefficients_dim(s.t_ref, s.v_ref, mu, kk);
  gas.mu_ref = mu;
  gas.kk_ref = kk;
}

}  // namespace transport_properties
