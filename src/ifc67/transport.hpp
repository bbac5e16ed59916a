#pragma once

namespace ifc67 {

// Dynamic viscosity, Pa s, at v (m3/kg) and T (C).
double viscosity(double v, double t);
// Thermal conductivity, W/(m K), at v (m3/kg) and T (C).
double conductivity(double v, double t);

}  // namespace ifc67
