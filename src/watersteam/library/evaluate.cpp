// Evaluation of the wanted properties of a placed state, in the caller's units: pressure in
// bar, temperature in degrees Celsius, surface tension in N/m, everything else as the equations
// give it (m3/kg, kJ/kg, kJ/(kg K), m/s, Pa s, W/(m K), dimensionless). A property that the
// state's region does not define is -8888.8.
#include <cmath>
#include <initializer_list>
#include <limits>

#include "watersteam/if97_equations.hpp"
#include "watersteam/library/if97_lib.hpp"
#include "watersteam/library/transport.hpp"

namespace if97 {
namespace {

constexpr double NA = common::NA;

// Transport properties of region 4 exist only on the saturation lines.
bool saturated_liquid(double x) { return x <= 1e-6; }
bool saturated_vapour(double x) { return x >= 0.999999; }

// At the critical point itself (region 3 at v_crit and 647.096 K, and the saturated phases
// there) the pressure no longer falls with the volume: cp and the conductivity's critical
// enhancement diverge, and their formulas give a huge value of either sign or no number. The
// property is then not available.
double positive_or_na(double y) { return std::isfinite(y) && y > 0.0 ? y : NA; }

}  // namespace

Dep dependent_code(std::string_view item) {
  if (item.empty() || item.size() > 2) return Dep::invalid;
  const char a = tolowerchar(item[0]);
  const char b = item.size() == 2 ? tolowerchar(item[1]) : ' ';
  if (b == ' ') {
    switch (a) {
      case 'p': return Dep::p;
      case 't': return Dep::t;
      case 'v': return Dep::v;
      case 'h': return Dep::h;
      case 's': return Dep::s;
      case 'u': return Dep::u;
      case 'x': return Dep::x;
      case 'w': return Dep::w;
      default: return Dep::invalid;
    }
  }
  switch (a) {
    case 'c': return b == 'p' ? Dep::cp : b == 'v' ? Dep::cv : Dep::invalid;
    case 'i': return b == 'e' ? Dep::ie : Dep::invalid;
    case 'd': return b == 'v' ? Dep::dv : b == 'c' ? Dep::dc : Dep::invalid;
    case 't': return b == 'c' ? Dep::tc : Dep::invalid;
    case 's': return b == 't' ? Dep::st : Dep::invalid;
    default: return Dep::invalid;
  }
}

double pressure(int region, double x1, double x2) {
  switch (region) {
    case 1: case 2: case 5: return x1 * 10.0;
    case 3: return p3_vt(x1, x2) * 10.0;
    case 4: {
      const double ps = p4_t(x2);
      return ps == NA ? NA : ps * 10.0;
    }
    default: return NA;
  }
}

double temperature(int region, double T) {
  return region >= 1 && region <= 5 ? T - 273.15 : NA;
}

double volume(int region, double x1, double x2, double tolerance) {
  switch (region) {
    case 1: return v1_pt(x1, x2);
    case 2: return v2_pt(x1, x2);
    case 3: return x1;
    case 4: return v4_xt(x1, x2, tolerance);
    case 5: return v5_pt(x1, x2);
    default: return NA;
  }
}

double enthalpy(int region, double x1, double x2, double tolerance) {
  switch (region) {
    case 1: return h1_pt(x1, x2);
    case 2: return h2_pt(x1, x2);
    case 3: return h3_vt(x1, x2);
    case 4: return h4_xt(x1, x2, tolerance);
    case 5: return h5_pt(x1, x2);
    default: return NA;
  }
}

double entropy(int region, double x1, double x2, double tolerance) {
  switch (region) {
    case 1: return s1_pt(x1, x2);
    case 2: return s2_pt(x1, x2);
    case 3: return s3_vt(x1, x2);
    case 4: return s4_xt(x1, x2, tolerance);
    case 5: return s5_pt(x1, x2);
    default: return NA;
  }
}

double internalenergy(int region, double x1, double x2, double tolerance) {
  switch (region) {
    case 1: return u1_pt(x1, x2);
    case 2: return u2_pt(x1, x2);
    case 3: return u3_vt(x1, x2);
    case 4: return u4_xt(x1, x2, tolerance);
    case 5: return u5_pt(x1, x2);
    default: return NA;
  }
}

double steamquality(int region, double x) {
  switch (region) {
    case 1: return 0.0;
    case 2: case 5: return 1.0;
    case 4: return x;
    default: return NA;
  }
}

double specheatpress(int region, double x1, double x2, double tolerance) {
  switch (region) {
    case 1: return cp1_pt(x1, x2);
    case 2: return cp2_pt(x1, x2);
    case 3: return positive_or_na(cp3_vt(x1, x2));
    case 4: return x2 > t_max_r1() ? positive_or_na(cp4_xt(x1, x2, tolerance)) : cp4_xt(x1, x2, tolerance);
    case 5: return cp5_pt(x1, x2);
    default: return NA;
  }
}

double specheatvolume(int region, double x1, double x2) {
  switch (region) {
    case 1: return cv1_pt(x1, x2);
    case 2: return cv2_pt(x1, x2);
    case 3: return cv3_vt(x1, x2);
    case 5: return cv5_pt(x1, x2);
    default: return NA;
  }
}

double speedofsound(int region, double x1, double x2, double tolerance) {
  switch (region) {
    case 1: return w1_pt(x1, x2);
    case 2: return w2_pt(x1, x2);
    case 3: return w3_vt(x1, x2);
    case 4: return w4_xt(x1, x2, tolerance);
    case 5: return w5_pt(x1, x2);
    default: return NA;
  }
}

double isentropicexp(int region, double x1, double x2) {
  switch (region) {
    case 1: return k1_pt(x1, x2);
    case 2: return k2_pt(x1, x2);
    case 3: return k3_vt(x1, x2);
    case 5: return k5_pt(x1, x2);
    default: return NA;
  }
}

double dynviscosity(int region, double x1, double x2, double tolerance) {
  switch (region) {
    case 1: return etadv_vt(v1_pt(x1, x2), x2);
    case 2: return etadv_vt(v2_pt(x1, x2), x2);
    case 3: return etadv_vt(x1, x2);
    case 4: {
      if (!saturated_liquid(x1) && !saturated_vapour(x1)) return NA;
      const double v = v4_xt(x1, x2, tolerance);
      return v > 0.0 ? etadv_vt(v, x2) : NA;  // also refuses v = -8888.8
    }
    default: return NA;
  }
}

double thermalconduct(int region, double x1, double x2, double tolerance) {
  switch (region) {
    case 1: return lambdatc_vpt(v1_pt(x1, x2), x1, x2, 1);
    case 2: return lambdatc_vpt(v2_pt(x1, x2), x1, x2, 2);
    case 3: return positive_or_na(lambdatc_vpt(x1, p3_vt(x1, x2), x2, 3));
    case 4: {
      const double x = x1, T = x2;
      if (!saturated_liquid(x) && !saturated_vapour(x)) return NA;
      const double v = v4_xt(x, T, tolerance);
      const double p = p4_t(T);
      if (p == NA || v == NA) return NA;
      const int selector = T <= t_max_r1() ? (saturated_liquid(x) ? 1 : 2) : 3;
      return selector == 3 ? positive_or_na(lambdatc_vpt(v, p, T, selector)) : lambdatc_vpt(v, p, T, selector);
    }
    default: return NA;
  }
}

double surfacetension(int region, double T) { return region == 4 ? sigmast_t(T) * 0.001 : NA; }

double dielectricconst(int region, double x1, double x2) {
  switch (region) {
    case 1: return epsilonsdc_vt(v1_pt(x1, x2), x2);
    case 2: return epsilonsdc_vt(v2_pt(x1, x2), x2);
    case 3: return epsilonsdc_vt(x1, x2);
    default: return NA;
  }
}

double evaluate(Dep code, int region, double x1, double x2, double tolerance) {
  if (region < 1 || region > 5) return NA;
  switch (code) {
    case Dep::p: return pressure(region, x1, x2);
    case Dep::t: return temperature(region, x2);
    case Dep::v: return volume(region, x1, x2, tolerance);
    case Dep::h: return enthalpy(region, x1, x2, tolerance);
    case Dep::s: return entropy(region, x1, x2, tolerance);
    case Dep::u: return internalenergy(region, x1, x2, tolerance);
    case Dep::x: return steamquality(region, x1);
    case Dep::cp: return specheatpress(region, x1, x2, tolerance);
    case Dep::cv: return specheatvolume(region, x1, x2);
    case Dep::w: return speedofsound(region, x1, x2, tolerance);
    case Dep::ie: return isentropicexp(region, x1, x2);
    case Dep::dv: return dynviscosity(region, x1, x2, tolerance);
    case Dep::tc: return thermalconduct(region, x1, x2, tolerance);
    case Dep::st: return surfacetension(region, x2);
    case Dep::dc: return dielectricconst(region, x1, x2);
    case Dep::invalid: break;
  }
  return NA;
}

namespace {

// Does the code need gamma of a region-1 or region-2 state (v itself or through v)?
bool uses_gibbs(Dep code) {
  switch (code) {
    case Dep::v: case Dep::h: case Dep::s: case Dep::u: case Dep::cp: case Dep::cv: case Dep::w:
    case Dep::ie: case Dep::dv: case Dep::tc: case Dep::dc:
      return true;
    default:
      return false;
  }
}

// The code's value from the state's property set: what evaluate() gives, bit for bit.
double from_set(Dep code, int region, double p, double T, const PTProps& set) {
  switch (code) {
    case Dep::v: return set.v;
    case Dep::h: return set.h;
    case Dep::s: return set.s;
    case Dep::u: return set.u;
    case Dep::cp: return set.cp;
    case Dep::cv: return set.cv;
    case Dep::w: return set.w;
    case Dep::ie: return set.k;
    case Dep::dv: return etadv_vt(set.v, T);
    case Dep::tc: return lambdatc_vpt(set.v, p, T, region);
    case Dep::dc: return epsilonsdc_vt(set.v, T);
    default: return NA;
  }
}

}  // namespace

void calculate_codes(int region, double x1, double x2, double tolerance, const Dep* codes,
                     std::size_t count, double* output) {
  // Several properties of a region-1 or region-2 state share one evaluation of each derivative.
  if (region == 1 || region == 2) {
    std::size_t gibbs = 0;
    for (std::size_t k = 0; k < count; ++k) gibbs += uses_gibbs(codes[k]) ? 1 : 0;
    if (gibbs >= 2) {
      const PTProps set = region == 1 ? props1_pt(x1, x2) : props2_pt(x1, x2);
      for (std::size_t k = 0; k < count; ++k)
        output[k] = uses_gibbs(codes[k]) ? from_set(codes[k], region, x1, x2, set)
                                         : evaluate(codes[k], region, x1, x2, tolerance);
      return;
    }
  }
  for (std::size_t k = 0; k < count; ++k) output[k] = evaluate(codes[k], region, x1, x2, tolerance);
}

void calculate(int region, double x1, double x2, double tolerance, std::string_view dependents,
               double* output) {
  std::size_t k = 0;
  for_each_item(dependents, [&](std::string_view item) {
    output[k++] = evaluate(dependent_code(item), region, x1, x2, tolerance);
    return true;
  });
}

namespace {

// A pressure or temperature a few units in the last place from a corner of the
// domain is that corner: the caller gave the corner in other units (1e8 Pa is
// 1000.0000000000001 bar once converted), and the range tests must not refuse it
// for the rounding of the conversions.
double at_corner(double x, std::initializer_list<double> corners) {
  constexpr double kUlps = 8 * std::numeric_limits<double>::epsilon();
  for (double c : corners)
    if (std::fabs(x - c) <= kUlps * c) return c;
  return x;
}

}  // namespace

double to_internal(char name, double value) {
  switch (tolowerchar(name)) {
    case 'p': return at_corner(value * 0.1, {p_min(), p_max_r5(), p_crit(), p_max()});
    case 't': return at_corner(value + 273.15, {t_min(), t_crit(), t_max_r2(), t_max()});
    default: return value;
  }
}

}  // namespace if97
