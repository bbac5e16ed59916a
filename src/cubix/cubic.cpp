// Pressure of the Peng-Robinson cubic, its derivatives, and the volume root.
#include <cmath>

#include "cubix/cubix_eos.hpp"

using cubix::cx;
using cubix::R;
using cx_fluid_module::nc;

namespace cx_calc_p {

double calc_p(double T, double v, double a, double b) { return R * T / (v - b) - a / (v * v + 2 * b * v - b * b); }

// The slope in v of calc_p at fixed T; the quadratic D has slope 2(v + b), which gives the factor
// in the attraction term. It needs v > b, as calc_p does, since v = b divides by zero.
double calc_dp_dv(double a, double b, double T, double v) {
  const double D = v * v + 2 * b * v - b * b;
  return -R * T / ((v - b) * (v - b)) + 2 * a * (v + b) / (D * D);
}

double calc_d2p_dv2(double a, double b, double T, double v) {
  const double D = v * v + 2 * b * v - b * b, vb = v - b;
  return 2 * R * T / (vb * vb * vb) - 8 * a * (v + b) * (v + b) / (D * D * D) + 2 * a / (D * D);
}

// Pure component: da/dT from cx_hsu, d2a/dT2 from cx_cv.
double calc_dp_dt(double b, double v) {
  // cx.cx_hsu[0] is read, not computed, so it must already hold the value for this component and
  // this temperature.
  const double D = v * v + 2 * b * v - b * b;
  return R / (v - b) - cx.cx_hsu[0] / D;
}

double calc_d2p_dt2(double b, double v) {
  const double D = v * v + 2 * b * v - b * b;
  // With b constant, RT/(v - b) is linear in T, so the attraction term alone is left.
  return -cx.cx_cv[0] / D;
}

double calc_d2p_dvdt(double b, double v) {
  const double D = v * v + 2 * b * v - b * b;
  return -R / ((v - b) * (v - b)) + 2 * cx.cx_hsu[0] * (v + b) / (D * D);
}

// Mixture: a' and b' from cx_hsumix, a'' and b'' from cx_cvmix; b depends on T.
double calc_dp_dtmix(double a, double b, double T, double v) {
  const double a1 = cx.cx_hsumix[0], b1 = cx.cx_hsumix[1];
  // D1 is dD/dT at fixed v: 2·v·b1 - 2·b·b1 = 2(v - b)·b1.
  const double D = v * v + 2 * b * v - b * b, vb = v - b, D1 = 2 * vb * b1;
  return R / vb + R * T * b1 / (vb * vb) - a1 / D + a * D1 / (D * D);
}

double calc_d2p_dt2mix(double a, double b, double T, double v) {
  const double a1 = cx.cx_hsumix[0], b1 = cx.cx_hsumix[1];
  const double a2 = cx.cx_cvmix[0], b2 = cx.cx_cvmix[1];
  const double rt = R * T;
  const double D = v * v + 2 * b * v - b * b, vb = v - b, D1 = 2 * vb * b1;
  // The factor 2·vb·b2 - 2·b1·b1 is the second T-derivative of D. With b1 = b2 = 0 the expression
  // falls back to the pure-component form -a2/D.
  return 2 * R * b1 / (vb * vb) + rt * b2 / (vb * vb) + 2 * rt * b1 * b1 / (vb * vb * vb) - a2 / D +
         (2 * a1 * D1 + a * (2 * vb * b2 - 2 * b1 * b1)) / (D * D) - 2 * a * D1 * D1 / (D * D * D);
}

double calc_d2p_dvdtmix(double a, double b, double T, double v) {
  const double a1 = cx.cx_hsumix[0], b1 = cx.cx_hsumix[1];
  const double D = v * v + 2 * b * v - b * b, vb = v - b, D1 = 2 * vb * b1;
  return -R / (vb * vb) - 2 * R * T * b1 / (vb * vb * vb) + 2 * a1 * (v + b) / (D * D) + 2 * a * b1 / (D * D) -
         4 * a * (v + b) * D1 / (D * D * D);
}

void calc_dp_dn(const double* x, double am, double bm, double T, double v, double* dpdn) {
  double abar[nc], bbar[nc];
  cx_ab_module::calc_dabmix_dn(x, T, bm, abar, bbar);
  calc_dp_dn_partial(am, bm, T, v, abar, bbar, dpdn);
}

// Derivatives at constant T and total volume for one mole in all: abar enters as the derivative of
// n²a and bbar as that of nb.
void calc_dp_dn_partial(double am, double bm, double T, double v, const double* abar, const double* bbar,
                        double* dpdn) {
  const int n = cx.fluid.n;
  const double D = v * v + 2 * bm * v - bm * bm, vb = v - bm;
  for (int j = 0; j < n; ++j)
    dpdn[j] = R * T / vb + bbar[j] * (R * T / (vb * vb) + 2 * am * vb / (D * D)) - abar[j] / D;
}

}  // namespace cx_calc_p

namespace cx_calc_v {

// The Newton solver passes Z alone, so A and B come through cx.cx_aabb, which calc_v must fill
// before the search.
void cx_funczz(double Z, double& f, double& df) {
  const double A = cx.cx_aabb[0], B = cx.cx_aabb[1];
  const double c2 = B - 1, c1 = A - 2 * B - 3 * B * B, c0 = B * B * B + B * B - A * B;
  f = ((Z + c2) * Z + c1) * Z + c0;
  df = (3 * Z + 2 * c2) * Z + c1;
}

void calc_v(double a, double b, double T, double P, int phase, double& v, int& err) {
  // On this return v and cx.cx_phase_switch keep their earlier values.
  if (P <= 0 || T <= 0) {
    err = 155;
    return;
  }
  const double A = a * P / ((8.314 * T) * (8.314 * T));
  const double B = b * P / (8.314 * T);
  cx.cx_aabb[0] = A;
  cx.cx_aabb[1] = B;
  const double c2 = B - 1, c1 = A - 2 * B - 3 * B * B, c0 = B * B * B + B * B - A * B;
  const double Qc = (c2 * c2 - 3 * c1) / 9;
  const double Rc = (2 * c2 * c2 * c2 - 9 * c2 * c1 + 27 * c0) / 54;
  const double disc = Rc * Rc - Qc * Qc * Qc;
  double Z = 0;
  // A positive discriminant means one real root, so phase has no say in the choice; the
  // closed-form value z0 is then polished by Newton. s is positive here, so Qc / s is defined.
  if (disc > 0) {
    const double s = std::cbrt(std::fabs(Rc) + std::sqrt(disc));
    const double sg = Rc < 0 ? -1.0 : 1.0;
    const double z0 = -sg * (s + Qc / s) - c2 / 3;
    Z = cubix::cx_newtonroot(cx_funczz, z0, 1e-8, err);
  } else if (phase == 0) {
    // At Z = B the cubic equals -2B² whatever A is (B = 0.1 gives -0.02), so the search starts
    // below the volume roots.
    Z = cubix::cx_newtonroot(cx_funczz, B, 1e-8, err);
  } else if (phase == 1) {
    // At Z = B + 1 the cubic equals A and is rising and convex, so for positive a and b the
    // iterates descend to the largest root.
    Z = cubix::cx_newtonroot(cx_funczz, B + 1, 1e-8, err);
  } else {
    const double z1 = cubix::cx_newtonroot(cx_funczz, B, 1e-8, err);
    const double z2 = cubix::cx_newtonroot(cx_funczz, B + 1, 1e-8, err);
    if (z2 < B) {
      Z = z1;
    } else if (z1 < B) {
      Z = z2;
    } else {
      const double d1 = 2.4142135623731003, d2 = -0.41421356237310003;
      // dg is the difference in reduced Gibbs energy, root z1 minus root z2; the lower one is the
      // stable phase, and a tie takes z2.
      const double dg = z1 - z2 + std::log((z2 - B) / (z1 - B)) +
                        A / (2.8284271247462 * B) *
                            std::log(((z2 + d1 * B) * (z1 + d2 * B)) / ((z2 + d2 * B) * (z1 + d1 * B)));
      Z = dg < 0 ? z1 : z2;
    }
  }
  // A root at or below the co-volume (a negative Newton iterate) is no volume root.
  if (Z <= B && err == 0) err = 106;
  v = Z * 8.314 * T / P;
  // Flags a root that does not look like the requested phase, with 3b as the divide: phase 1 with
  // v = 2.5b sets it, and so does phase 0 with v = 4b. Other phase values clear it.
  cx.cx_phase_switch = (phase == 0 && v > 3 * b) || (phase == 1 && v <= 3 * b);
}

double fz(double Z, double A, double B) {
  return Z * Z * Z + (B - 1) * Z * Z + (A - 2 * B - 3 * B * B) * Z + (B * B * B + B * B - A * B);
}

double dfz(double Z, double A, double B) { return 3 * Z * Z + 2 * (B - 1) * Z + (A - 2 * B - 3 * B * B); }

// A multiplies only the linear term, so it drops out here.
double d2fz(double Z, double B) { return 6 * Z + 2 * (B - 1); }

// Safeguarded Newton on the cubic in Z: the step is halved while it leaves the
// region Z > B; converged when both step and residual are below 3e-8.
void calc_v_nr(double a, double b, double T, double P, int phase, double& v, int& err) {
  err = 0;
  if (P <= 0 || T <= 0) {
    err = 155;
    return;
  }
  const double A = a * P / ((R * T) * (R * T));
  const double B = b * P / (R * T);
  // The 1e-12 keeps the liquid start above B even when B is zero.
  double Z = phase == 0 ? B * 1.0000001 + 1e-12 : std::max(1.0, B + 1);
  bool done = false;
  for (int it = 0; it < 100 && !done; ++it) {
    const double f = fz(Z, A, B), df = dfz(Z, A, B);
    if (df == 0) break;
    double step = f / df;
    double zn = Z - step;
    // With B = 0.1, Z = 0.2 and step 0.3, the trial goes -0.1, 0.05, then 0.125, which is
    // accepted.
    for (int h = 0; h < 60 && zn <= B; ++h) {
      step *= 0.5;
      zn = Z - step;
    }
    Z = zn;
    done = std::fabs(step) < 3e-8 && std::fabs(fz(Z, A, B)) < 3e-8;
  }
  // v is still written from the last iterate, so callers must check err before using it.
  if (!done) err = 106;
  v = Z * R * T / P;
}

}  // namespace cx_calc_v
