// Iteration routines: roots of property functions passed by the caller, the
// nested volume and temperature search of sub-region 3, and the saturation
// temperature by bracket search.
#include "ifc67/iteration.hpp"

#include <cmath>

#include "common/export.hpp"
#include "ifc67/ifc67.hpp"
#include "ifc67/finders.hpp"
#include "ifc67/subregions.hpp"

namespace ifc67 {

// Finds the pressure, volume or temperature at which a property function takes a given value,
// using the bracket templates. The exported searches differ in which argument is unknown and in
// what they give when the iteration cap is reached. They overwrite the start values through the
// pointers. pws_id nests two searches, so each trial temperature costs a whole volume search.
// ts_of tries Newton steps first and falls back to the bracket search of pws_it for a pressure out
// of range, a step outside 0.01 to 374.15 C or eight steps without convergence.
double ts_of(double p) {
  if (p >= kPmin && p < kPc) {
    const double res_tol = std::fabs(p) * 1.0e-12;
    double t = saturation_start(p);
    for (int k = 0; k < 8; ++k) {
      double slope = 0.0;
      const double r = saturation_pressure(t, &slope) - p;
      if (std::fabs(r) < res_tol) return t;
      t -= r / slope;
      // Written as a negated range test so that a NaN temperature also leaves the loop.
      if (!(t >= kTmin && t <= kTcC)) break;
    }
  }
  return pws_it(&p);
}

double volume3_at(double t, double p, double a, double b, double tol) {
  auto f = [t](double v) {
    // pressure3 takes no arguments, so evaluate3 has to run first for this volume and temperature.
    evaluate3(v, t);
    return pressure3();
  };
  return search_i2(f, p, a, b, tol);
}

}  // namespace ifc67

using namespace ifc67;

ENTHALPIX_EXPORT double pws_i1(pws_function f, const double* x, const double* y, double* a, double* b,
                               const double* tol) {
  const double res_tol = std::fabs(*y * *tol);
  double fa = f(x, a) - *y;
  if (std::fabs(fa) < res_tol) return *a;
  double fb = f(x, b) - *y;
  if (std::fabs(fb) < res_tol) return *b;
  auto g = [&](double z) { return f(x, &z) - *y; };
  double c = *a;
  // Passing false means a residual product of exactly zero is no sign change. The bracket ends are
  // updated in place, so the midpoint below belongs to the narrowed bracket.
  switch (bracket_search(g, *a, *b, fa, fb, res_tol, *tol, false, c)) {
    case SearchEnd::Residual:
      return c;
    case SearchEnd::Width:
      return (*a + *b) / 2.0;
    case SearchEnd::Cap:
      break;
  }
  warn_iterations("PWS_I1");
  return 0.0;
}

ENTHALPIX_EXPORT double pws_i2(pws_function f, const double* x, const double* y, double* a, double* b,
                               const double* tol) {
  // The unknown is the first argument of f here and x the second, the reverse of pws_i1.
  auto g = [&](double z) { return f(&z, x); };
  return search_i2(g, *y, *a, *b, *tol);
}

ENTHALPIX_EXPORT double pws_i3(pws_function3 f, const double* x, const double* y, double* a, double* b,
                               const double* tol) {
  const double res_tol = std::fabs(*y * *tol);
  double fa = f(a, x, tol) - *y;
  if (std::fabs(fa) < res_tol) return *a;
  double fb = f(b, x, tol) - *y;
  if (std::fabs(fb) < res_tol) return *b;
  auto g = [&](double z) { return f(&z, x, tol) - *y; };
  double c = *a;
  const SearchEnd end = bracket_search(g, *a, *b, fa, fb, res_tol, *tol, true, c);
  // At the cap this gives the last regula-falsi point without a warning, where pws_i1 warns and
  // returns 0.0.
  return end == SearchEnd::Width ? (*a + *b) / 2.0 : c;
}

ENTHALPIX_EXPORT void pws_id(pws_function f, const double* y1, pws_function g, const double* y2, double* va,
                             double* vb, double* ta, double* tb, const double* tol) {
  const double outer_tol = std::fabs(*y1 * *tol);
  // The inner search is tighter than the outer one, so that volume errors do not swamp the outer
  // residual: tol 1e-4 gives 1e-5.
  const double tolv = std::pow(*tol, 1.25);
  const double va0 = *va, vb0 = *vb;
  // The volume at temperature t where g = y2, from fresh copies of the start volumes.
  auto volume = [&](double t) {
    double a = va0, b = vb0;
    auto h = [&](double v) { return g(&v, &t); };
    return search_i2(h, *y2, a, b, tolv);
  };
  auto residual = [&](double t, double& v) {
    v = volume(t);
    return f(&v, &t) - *y1;
  };
  double v_a = 0.0, v_b = 0.0;
  double ra = residual(*ta, v_a);
  double rb = residual(*tb, v_b);
  double t_res = *ta, v_res = v_a;
  if (!(std::fabs(ra) < outer_tol)) {
    double a = *ta, b = *tb;
    for (int it = 1;; ++it) {
      if (std::fabs(a) * *tol > std::fabs(a - b)) break;
      // With a = 10, b = 16, ra = 4 and rb = -2 the secant gives c = 14. If rc is negative, m = 12
      // then splits the part from 10 to 14.
      const double c = a - (a - b) * ra / (ra - rb);
      double vc = 0.0;
      const double rc = residual(c, vc);
      t_res = c;
      v_res = vc;
      if (ra * rc < 0.0) {
        const double m = (c + a) / 2.0;
        double vm = 0.0;
        const double rm = residual(m, vm);
        if (ra * rm < 0.0) {
          b = m;
          rb = rm;
        } else {
          a = m;
          ra = rm;
          b = c;
          rb = rc;
        }
      } else {
        const double m = (c + b) / 2.0;
        double vm = 0.0;
        const double rm = residual(m, vm);
        if (rb * rm < 0.0) {
          a = m;
          ra = rm;
        } else {
          a = c;
          ra = rc;
          b = m;
          rb = rm;
        }
      }
      if (it >= kIterationCap) {
        warn_iterations("PWS_ID");
        break;
      }
      // The test uses the residual at c, not at the midpoint, because t_res and v_res hold the
      // pair found at c.
      if (std::fabs(rc) < outer_tol) break;
    }
  }
  *ta = *tb = t_res;
  *va = *vb = v_res;
}

ENTHALPIX_EXPORT double pws_it(const double* p) {
  const double pp = *p;
  if (pp > kPc || pp < kPmin) report(kErrP, pp);
  const double res_tol = std::fabs(pp) * 1.0e-12;
  auto f = [pp](double t) { return saturation_pressure(t, nullptr) - pp; };
  double a = kTmin, b = kTcC;
  double fa = f(a);
  if (std::fabs(fa) < res_tol) return kTmin;
  double fb = f(b);
  if (std::fabs(fb) < res_tol) return kTcC;
  double c = a;
  const SearchEnd end = bracket_search(f, a, b, fa, fb, res_tol, 1.0e-12, true, c);
  return end == SearchEnd::Width ? (a + b) / 2.0 : c;
}
