// Two-phase states: a mixture of quality q of the coexisting phases at one r, the
// saturated liquid (theta = +1) and the saturated vapour (theta = -1); and the check
// of a solved state against the inputs that defined it.
#include <cmath>

#include "critix/model.hpp"

namespace critix {

namespace {

struct Phase {
  double P, dPdrho, dPdT, cv, rho, T, u, h, s, cp;
};

Phase saturated(double theta, double r) {
  Phase f;
  double d2Pdrho2, d2PdT2, d2PdrhodT, dcvdT;
  cr_calc_p(theta, r, f.P, f.dPdrho, f.dPdT, d2Pdrho2, d2PdT2, d2PdrhodT, f.cv, dcvdT, f.rho, f.T, f.u, f.h, f.s,
            f.cp);
  return f;
}

struct Mixture {
  double rho, s, h, u, cv, dPsdT;
};

Mixture mix(double r, double q) {
  const Phase v = saturated(-1.0, r);
  const Phase l = saturated(1.0, r);
  Mixture m;
  m.rho = l.rho / ((l.rho / v.rho - 1.0) * q + 1.0);
  m.s = q * v.s + (1.0 - q) * l.s;
  m.h = q * v.h + (1.0 - q) * l.h;
  m.u = q * v.u + (1.0 - q) * l.u;
  const double vv = 1.0 / v.rho, vl = 1.0 / l.rho;
  m.dPsdT = (v.s - l.s) / (vv - vl);  // Clapeyron
  // Along the saturation line, per unit pressure: the change of each phase's
  // specific volume and internal energy.
  auto dv_dP = [&](const Phase& f) {
    const double dPdv = -f.rho * f.rho * f.dPdrho;
    return (1.0 - f.dPdT / m.dPsdT) / dPdv;
  };
  auto du_dP = [&](const Phase& f) {
    const double dPdv = -f.rho * f.rho * f.dPdrho;
    return (f.T * f.dPdT - f.P) / dPdv + (f.cp + f.P * f.dPdT / dPdv) / m.dPsdT;
  };
  const double dq_dP = -(q * dv_dP(v) + (1.0 - q) * dv_dP(l)) / (vv - vl);
  m.cv = m.dPsdT * (q * du_dP(v) + (1.0 - q) * du_dP(l) + (v.u - l.u) * dq_dP);
  return m;
}

}  // namespace

void calc_gamma_2ph(const double& r, const double& q, double& rho, double& s, double& h, double& u, double& cv) {
  const Mixture m = mix(r, q);
  rho = m.rho;
  s = m.s;
  h = m.h;
  u = m.u;
  cv = m.cv;
}

void calc_var_2ph(const double& r, const double& q, double& rho, double& s, double& u, double& h, double& cv,
                  double& dPsdT) {
  const Mixture m = mix(r, q);
  rho = m.rho;
  s = m.s;
  u = m.u;
  h = m.h;
  cv = m.cv;
  dPsdT = m.dPsdT;
}

void checkresult(std::string_view pair, double x, double y, double P, double rho, double T, double u, double q,
                 std::string& message) {
  const std::string_view p = pair.substr(0, 2);
  double d1 = 0, d2 = 0;
  if (p == "PT") {
    d1 = std::fabs(x - P);
    d2 = std::fabs(y - T);
  } else if (p == "Tv") {
    d1 = std::fabs(x - T);
    d2 = std::fabs(y - 1.0 / rho);
  } else if (p == "Pv") {
    d1 = std::fabs(x - P);
    d2 = std::fabs(y - 1.0 / rho);
  } else if (p == "vu") {
    d1 = std::fabs(x - 1.0 / rho);
    d2 = std::fabs(y - u);
  } else if (p == "Pq") {
    d1 = std::fabs(x - P);
    d2 = std::fabs(y - q);
  } else if (p == "Tq") {
    d1 = std::fabs(x - T);
    d2 = std::fabs(y - q);
  }
  // A deviation that is not a number is no agreement either.
  if (!(d1 <= 0.01) || !(d2 <= 0.01)) message = no_convergence;
}

}  // namespace critix
