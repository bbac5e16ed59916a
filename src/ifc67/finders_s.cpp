// States given by entropy: the enthalpy and internal energy at a temperature and
// entropy, the finders for enthalpy or internal energy with entropy, and the
// finder for entropy and quality on the saturation line.
#include <algorithm>
#include <cmath>

#include "common/export.hpp"
#include "ifc67/finders.hpp"

namespace ifc67 {

namespace {

// Enthalpy (or internal energy) at (T, S) in the region that the
// temperature-entropy finder finds.
double at_temperature_entropy(bool energy, double t_in, double s_in, double tol) {
  double a = t_in, b = s_in;
  const int code = pwsrts(&a, &b, &tol);
  const double t = b;
  switch (code) {
    case 1: return energy ? pws_f1(&a, &t) : pws_d1(&a, &t);
    case 2: return energy ? pws_f2(&a, &t) : pws_d2(&a, &t);
    case 3:
    case 4: return energy ? pws_f3(&a, &t) : pws_d3(&a, &t);
    case 5: {
      const double x = a;
      const double ps = pws_pt(&t);
      const double vl = liquid_volume3(t, ps, tol);
      const double vg = vapour_volume3(t, ps, tol);
      const double hl = pws_d3(&vl, &t);
      const double h = hl + x * (pws_d3(&vg, &t) - hl);
      // The internal energy takes the saturation pressure in its p v term.
      return energy ? h - 100.0 * ps * (vl + x * (vg - vl)) : h;
    }
    default: {  // 6
      const double x = a;
      const double ps = pws_pt(&t);
      const double yl = energy ? pws_f1(&ps, &t) : pws_d1(&ps, &t);
      return yl + x * ((energy ? pws_f2(&ps, &t) : pws_d2(&ps, &t)) - yl);
    }
  }
}

}  // namespace

void entropy_start_temperatures(bool energy, double s, double& t1, double& t2) {
  if (energy) {
    if (s <= 3.392247892) {
      t2 = std::min(351.0, 273.16 * std::exp(s / 3.8) - kT0);
    } else if (s <= 3.585) {
      t2 = std::min(375.0, 623.15 * std::exp((s - 3.392) / 4.46) - kT0);
    } else if (s <= 5.091) {
      t2 = kTc * std::exp((s - 3.585) / 5.06) - kT0;
    } else if (s < 6.04) {
      t2 = std::min(kT2max, 863.15 * std::exp((s - 5.091) / 3.65) - kT0);
    } else {
      t2 = kT2max;
    }
    t1 = s < 9.15746 ? kTmin : std::min(kT2max, 273.1 * std::exp((s - 9.15746) / 1.8) - kT0);
    return;
  }
  if (s <= 3.392247892) {
    t2 = std::min(351.0, 273.16 * std::exp(s / 3.8) - kT0);
  } else if (s < 3.585) {
    t2 = std::min(375.0, 623.15 * std::exp((s - 3.392) / 4.46) - kT0);
  } else if (s < 5.091) {
    t2 = std::min(591.0, kTc * std::exp((s - 3.585) / 5.06) - 275.15);
  } else if (s < 6.04) {
    t2 = std::min(kT2max, 863.15 * std::exp((s - 5.091) / 3.65) - kT0);
  } else {
    t2 = kT2max;
  }
  t1 = s <= 9.15746 ? kTmin : std::min(kT2max, 273.1 * std::exp((s - 9.15746) / 1.8) - kT0);
}

namespace {

// The search of the finders for enthalpy or internal energy with entropy. From
// an upper start temperature far enough above the root, the classification
// asks for an entropy that the liquid equations do not reach at that
// temperature, and its extrapolation gives no number; the specified search then
// ends without one. As the property rises with the temperature along an
// isentrope, a bisection between the start temperatures that takes "no number"
// for "too high" finds the root instead.
double entropy_search(pws_function3 f, double s, double y, double t1, double t2, double tol) {
  const double t = i3(f, s, y, t1, t2, tol);
  if (std::isfinite(t)) return t;
  const double res_tol = std::fabs(y * tol);
  double a = t1, b = t2, m = t1;
  for (int k = 0; k < 200; ++k) {
    m = 0.5 * (a + b);
    const double fm = f(&m, &s, &tol) - y;
    if (std::fabs(fm) < res_tol) break;
    if (!std::isfinite(fm) || fm > 0.0) {
      b = m;
    } else {
      a = m;
    }
    if (std::fabs(b - a) <= std::fabs(a) * tol) break;
  }
  return m;
}

// The search's start pair need not enclose the answer: in cold liquid (0.1 bar and
// 1 C by its h and s) it ended on 389 bar, with an enthalpy ten times the given one,
// and nothing was reported. A temperature whose enthalpy (or energy) at the given
// entropy misses the given value by more than the search's tolerance allows is
// reported as not converged (the values still go back, as for every report).
void report_if_missed(pws_function3 f, double t, double s, double y, double tol, int code) {
  double tt = t, ss = s, tl = tol;
  const double miss = std::fabs(f(&tt, &ss, &tl) - y);
  if (!(miss <= 1e-6 * std::fabs(y) + 1e-4)) report(code, y, s);
}

// Classifies the temperature found at the given entropy: the region's first
// variable into the first argument, the temperature into the second.
int classify_ts(double t, double* first, double* s_arg, double tol) {
  double tw = t;
  const int code = pwsrts(&tw, s_arg, &tol);
  *first = tw;
  return code;
}

}  // namespace

}  // namespace ifc67

using namespace ifc67;

ENTHALPIX_EXPORT double pws_ht(const double* t, const double* s, const double* tol) {
  return at_temperature_entropy(false, *t, *s, *tol);
}

ENTHALPIX_EXPORT double pws_ut(const double* t, const double* s, const double* tol) {
  return at_temperature_entropy(true, *t, *s, *tol);
}

ENTHALPIX_EXPORT int pwsrhs(double* h_arg, double* s_arg, const double* tol) {
  const double h = *h_arg, s = *s_arg;
  double t1 = 0.0, t2 = 0.0;
  entropy_start_temperatures(false, s, t1, t2);
  const double t = entropy_search(pws_ht, s, h, t1, t2, *tol);
  report_if_missed(pws_ht, t, s, h, *tol, -35);
  return classify_ts(t, h_arg, s_arg, *tol);
}

ENTHALPIX_EXPORT int pwsrus(double* u_arg, double* s_arg, const double* tol) {
  const double u = *u_arg, s = *s_arg;
  if (u < 250.0) {
    static const char* const labels[] = {" U=", " S="};
    const double values[] = {u, s};
    finder_record(" SUB-REGION CANNOT BE CALCULATED IN THIS STATE", labels, values, 2, false);
    return 7;
  }
  double t1 = 0.0, t2 = 0.0;
  entropy_start_temperatures(true, s, t1, t2);
  const double t = entropy_search(pws_ut, s, u, t1, t2, *tol);
  report_if_missed(pws_ut, t, s, u, *tol, -95);
  return classify_ts(t, u_arg, s_arg, *tol);
}

ENTHALPIX_EXPORT int pwsrsx(double* s_arg, double* x_arg, const double* tol_arg) {
  const double s_given = *s_arg, x = *x_arg, tol = *tol_arg;
  const double tol_s = std::max(tol, s_given * tol);
  if (s_given == 4.44286488) {
    static const char* const labels[] = {" POINT IS BELOW CRITICAL POINT  S="};
    finder_record("", labels, &s_given, 1, false);
    return 7;
  }
  // The critical point's entropy, the pivot of the temperature update.
  constexpr double kSc = 4.442864888;
  // A search that has not ended after this many passes, or whose update is no
  // number, is given up: code 7 with both arguments unchanged.
  constexpr int kMaxPasses = 200;
  double t = kTmin;
  double ps = 0.0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    int code;
    double sl, sg;
    if (t > kT350) {
      code = 5;
      const double p = pws_pt(&t);  // reports a temperature above 374.15 C
      if (t <= kTcC) ps = p;
      const double vl = liquid_volume3(t, ps, tol);
      sl = pws_e3(&vl, &t);
      const double vg = vapour_volume3(t, ps, tol);
      sg = pws_e3(&vg, &t);
    } else {
      code = 6;
      const double p1 = std::max(kPmin, pws_pt(&t));
      sl = pws_e1(&p1, &t);
      sg = pws_e2(&p1, &t);
    }
    const double s = sl + x * (sg - sl);
    double tn = kTcC + (t - kTcC) * (s_given - kSc) / (s - kSc);
    if (tn < kTmin) tn = kTmin;
    if (!std::isfinite(tn)) return 7;
    if (std::fabs(tn - t) <= tol * t || std::fabs(s - s_given) <= tol_s) {
      *s_arg = x;
      *x_arg = tn;
      return code;
    }
    if (tn > kTcC) {
      static const char* const labels[] = {" POINT IS NOT IN WET-REGION  S=", " X="};
      const double values[] = {s_given, x};
      finder_record("", labels, values, 2, false);
    }
    t = tn;
  }
  return 7;
}
