// IAPWS-IF97 boundary between regions 2 and 3 (B23, Eqs. 5 and 6). With p* = 1 MPa and
// T* = 1 K the reduced and the physical forms coincide.
#include <cmath>

#include "watersteam/if97_equations.hpp"

namespace if97 {

double pib23(double theta) {
  const auto& n = coeffbound23.n;
  return n[0] + n[1] * theta + n[2] * theta * theta;
}

double tetab23(double pi) {
  const auto& n = coeffbound23.n;
  const double arg = (pi - n[4]) / n[2];
  if (!(arg >= 0.0)) return common::NA;  // below the boundary's range: no real value
  return n[3] + std::sqrt(arg);
}

double pb23_t(double T) { return pib23(T); }
double tb23_p(double p) { return tetab23(p); }

}  // namespace if97
