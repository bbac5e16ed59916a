#pragma once
// Golden-section search for the smallest value of a function of one variable on [a, b], for
// the few properties that are not monotonic along a line (enthalpy along a liquid isotherm,
// the volume of cold liquid near its density maximum, a two-phase mixture's entropy along the
// saturation line). The function must have one minimum on the interval (or be monotonic).
namespace if97 {

template <class F>
double golden_min(F&& f, double a, double b, double& at) {
  constexpr double g = 0.6180339887498949;
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = f(c), fd = f(d);
  for (int k = 0; k < 80 && (b - a) > 1e-13 * (b > 0 ? b : -b); ++k) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = f(d);
    }
  }
  at = fc < fd ? c : d;
  return fc < fd ? fc : fd;
}

}  // namespace if97
