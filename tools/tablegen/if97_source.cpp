#include "if97_source.hpp"

#include <cmath>

#include "watersteam/if97_equations.hpp"
#include "watersteam/library/transport.hpp"

namespace tablegen {

// The molar mass that the core's IF97 adapter answers (kg/mol).
double If97Source::mw() const { return 0.018015257; }
double If97Source::tcr() const { return if97::t_crit(); }
double If97Source::pcr() const { return if97::p_crit() * 1e6; }
double If97Source::psat(double T) const { return if97::p4_t(T) * 1e6; }

State If97Source::state(Branch b, double P, double T) const {
  const double p = P * 1e-6;  // the equations take MPa and answer kJ
  const bool liq = b == Branch::liquid;
  const if97::PTProps r = liq ? if97::props1_pt(p, T) : if97::props2_pt(p, T);
  State s{};
  s.P = P;
  s.T = T;
  s.v = r.v;
  s.s = r.s * 1e3;
  s.h = r.h * 1e3;
  s.u = r.u * 1e3;
  s.cv = r.cv * 1e3;
  s.cp = r.cp * 1e3;
  s.c = r.w;
  s.eta = if97::etadv_vt(r.v, T);
  s.lambda = if97::lambdatc_vpt(r.v, p, T, liq ? 1 : 2);
  return s;
}

}  // namespace tablegen
