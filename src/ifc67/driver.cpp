// The property driver: a region finder classifies the given pair, then each named
// property is evaluated in the region found.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/export.hpp"
#include "common/fortran_io.hpp"
#include "ifc67/finders.hpp"
#include "ifc67/ifc67.hpp"
#include "ifc67/iteration.hpp"
#include "ifc67/subregions.hpp"
#include "ifc67/transport.hpp"

namespace ifc67 {

namespace {

// Channel of the driver's own diagnostics (never opened by the package).
constexpr int kDiagnostics = 13;

enum class Name { P, T, V, H, S, X, CP, DV, TC, Other };

Name name_of(std::string_view buf) {
  if (buf == "P   ") return Name::P;
  if (buf == "T   ") return Name::T;
  if (buf == "V   ") return Name::V;
  if (buf == "H   ") return Name::H;
  if (buf == "S   ") return Name::S;
  if (buf == "X   ") return Name::X;
  if (buf == "CP  ") return Name::CP;
  if (buf == "DV  ") return Name::DV;
  if (buf == "TC  ") return Name::TC;
  return Name::Other;
}

// The state that the region code and its pair describe.
struct Driven {
  int code;
  double first, t;     // the pair: P or v or x, then T
  double ps, vl, vg;   // two-phase: saturation pressure and, for code 5, the saturated volumes
  double x;            // quality
  double vs;           // volume for the transport properties
  bool vs_known;
};

double mix(double x, double a, double b) { return a + x * (b - a); }

// The error code that names the two given values of a finder's pair (P 1, T 2,
// H 3, V 4, S 5; a quality or an internal energy has no name and prints blank).
int pair_code(pws_finder f) {
  struct Known {
    pws_finder finder;
    int code;
  };
  static const Known known[] = {{pwsrpt, 12}, {pwsrpx, 19}, {pwsrtx, 29}, {pwsrts, 25}, {pwsrtv, 24},
                                {pwsrth, 23}, {pwsrtu, 29}, {pwsrph, 13}, {pwsrps, 15}, {pwsrpv, 14},
                                {pwsrpu, 19}, {pwsrsx, 59}, {pwsrvh, 43}, {pwsrvs, 45}, {pwsrvu, 49},
                                {pwsrhs, 35}, {pwsrus, 95}};
  for (const Known& k : known)
    if (k.finder == f) return k.code;
  return 99;
}

double value_of(Name n, Driven& d, bool& wet) {
  const double t = d.t;
  switch (d.code) {
    case 1:
    case 2: {
      const double p = d.first;
      const bool one = d.code == 1;
      auto eval = [&] { one ? evaluate1(p, t) : evaluate2(p, t); };
      switch (n) {
        case Name::P: return p;
        case Name::T: return t;
        case Name::V: eval(); return one ? volume1() : volume2();
        case Name::H: eval(); return one ? enthalpy1() : enthalpy2();
        case Name::S: eval(); return one ? entropy1() : entropy2();
        case Name::X: return one ? 0.0 : 1.0;
        case Name::CP: eval(); return one ? heat_capacity1() : heat_capacity2();
        case Name::DV:
        case Name::TC:
          if (!d.vs_known) {
            eval();
            d.vs = one ? volume1() : volume2();
            d.vs_known = true;
          }
          return n == Name::DV ? viscosity(d.vs, t) : 0.001 * conductivity(d.vs, t);
        case Name::Other: break;
      }
      break;
    }
    case 3:
    case 4: {
      const double v = d.first;
      switch (n) {
        case Name::P: evaluate3(v, t); return pressure3();
        case Name::T: return t;
        case Name::V: return v;
        case Name::H: evaluate3(v, t); return enthalpy3();
        case Name::S: evaluate3(v, t); return entropy3();
        case Name::X: return d.code == 3 ? 1.0 : 0.0;
        case Name::CP: evaluate3(v, t); return heat_capacity3();
        case Name::DV: return viscosity(v, t);
        case Name::TC: return 0.001 * conductivity(v, t);
        case Name::Other: break;
      }
      break;
    }
    case 5: {
      auto both = [&](double (*f)()) {
        evaluate3(d.vl, t);
        const double a = f();
        evaluate3(d.vg, t);
        return mix(d.x, a, f());
      };
      switch (n) {
        case Name::P: return d.ps;
        case Name::T: return t;
        case Name::V: return mix(d.x, d.vl, d.vg);
        case Name::H: return both(enthalpy3);
        case Name::S: return both(entropy3);
        case Name::X: return d.x;
        case Name::CP:
        case Name::DV:
        case Name::TC: wet = true; return 0.0;
        case Name::Other: break;
      }
      break;
    }
    case 6: {
      const double ps = d.ps;
      auto both = [&](double (*f1)(), double (*f2)()) {
        evaluate1(ps, t);
        const double a = f1();
        evaluate2(ps, t);
        return mix(d.x, a, f2());
      };
      switch (n) {
        case Name::P: return ps;
        case Name::T: return t;
        case Name::V: return both(volume1, volume2);
        case Name::H: return both(enthalpy1, enthalpy2);
        case Name::S: return both(entropy1, entropy2);
        case Name::X: return d.x;
        case Name::CP:
        case Name::DV:
        case Name::TC: wet = true; return 0.0;
        case Name::Other: break;
      }
      break;
    }
  }
  return 0.0;
}

}  // namespace

}  // namespace ifc67

using namespace ifc67;

ENTHALPIX_EXPORT void pwsftn(pws_finder finder, const double* x1, const double* x2, const char* names,
                             double* result, std::size_t names_len) {
  Driven d{};
  d.first = *x1;
  d.t = *x2;
  // A value that is no number lies outside every range; the range tests of the
  // finders and equations let NaN through (the (h, s) finder answered a state at
  // the triple point for h = NaN). Reported and counted like any value out of
  // range; no result is written.
  if (!std::isfinite(d.first) || !std::isfinite(d.t)) {
    report(pair_code(finder), d.first, d.t);
    return;
  }
  const double tol = 1.0e-8;
  d.code = finder(&d.first, &d.t, &tol);
  if (d.code < 1 || d.code > 6) {
    common::fio::ListWriter w;
    w << "*** PWSFTN-ERROR: illegal region calculated: " << "IREG = " << d.code << " ***";
    write_record(kDiagnostics, w.str());
    return;
  }
  if (d.code == 5 || d.code == 6) {
    const double t = d.t;
    if (t > kTcC) {
      report(kErrT, t);
      d.ps = 0.0;
    } else {
      d.ps = saturation_pressure(t, nullptr);
    }
    d.x = d.first;
    // The pressure-temperature finder leaves the pressure in the pair of a state
    // on the saturation line: that is no quality. The state is the saturated
    // liquid when the pressure is at least the saturation pressure, else the
    // saturated vapour.
    if (finder == &pwsrpt) d.x = d.first >= d.ps ? 0.0 : 1.0;
    if (d.code == 6) {
      if (d.x <= 1.0e-6) {
        d.code = 1;
        d.first = d.ps;
      } else if (d.x >= 0.999999) {
        d.code = 2;
        d.first = d.ps;
      }
    } else {
      d.vg = stable_vapour_volume3(volume3_at(t, d.ps, std::max(0.08611 - 0.000222 * t, 0.00317), kV3max, 1.0e-8),
                                   t, d.ps, 1.0e-8);
      d.vl = volume3_at(t, d.ps, std::min(6.0e-5 * t - 0.01899, 0.00317), 0.00174, 1.0e-8);
      if (d.x <= 1.0e-6) {
        d.code = 4;
        d.first = d.vl;
      } else if (d.x >= 0.999999) {
        d.code = 3;
        d.first = d.vg;
      }
    }
  }

  bool wet = false;
  std::size_t i = 0;
  for (std::size_t k = 0;; ++k) {
    char buf[4] = {' ', ' ', ' ', ' '};
    int n = 0;
    while (n < 4 && i < names_len && names[i] != '.' && names[i] != ',' && names[i] != ' ') buf[n++] = names[i++];
    const std::string_view name(buf, 4);
    const Name which = name_of(name);
    if (which == Name::Other) {
      common::fio::ListWriter w;
      w << "*** PWSFTN-ERROR: illegal dependend property: " << name << " ***";
      write_record(kDiagnostics, w.str());
    } else {
      result[k] = value_of(which, d, wet);
    }
    if (i < names_len && names[i] == ',') {
      ++i;
    } else {
      break;
    }
  }
  if (wet) {
    common::fio::ListWriter w;
    w << "*** PWSFTN-ERROR: CP, DV, TC cannot be calculated " << "in wet region ***";
    write_record(kDiagnostics, w.str());
  }
}
