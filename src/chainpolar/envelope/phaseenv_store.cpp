// The phase-envelope store and what reads it out: the decoding of a point
// vector, the two low-pressure ends and the extremes, the export as plain arrays
// and the text listing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "chainpolar/fluid_module.hpp"
#include "chainpolar/envelope/phaseenv.hpp"

namespace phaseenv {

Store env;

namespace {

double lnT(int j, int n) { return env.pnt_arr[j - 1][n]; }
double lnP(int j, int n) { return env.pnt_arr[j - 1][n + 1]; }
// Whether stored point j has the form q = 1.
bool dew_form(int j) { return env.vap_idx != 0 && j >= env.vap_idx; }

// The lazy re-trace of the readers: the store holds no envelope of the current set-up.
void trace_if_needed(int& ierr) {
  ierr = 0;
  if (env.hasphaseenv) return;
  const fluid_module::Store& s = fluid_module::store;
  calc_phaseenv(s.n, s.z.data(), ierr);
}

}  // namespace

double smax(double a, double b) {
  if (std::fabs(a) > b) return a > 0 ? b : -b;
  return a;
}

void unwrap(int n, const double* z, double q, const double* pnt, double* K, double& T, double& P, double* x,
            double* y) {
  T = std::exp(pnt[n]);
  P = std::exp(pnt[n + 1]);
  for (int i = 0; i < n; ++i) {
    K[i] = std::exp(pnt[i]);
    x[i] = z[i] / (q * K[i] + 1 - q);
    y[i] = x[i] * K[i];
  }
}

void getminima(double& T1, double& P1, double& T2, double& P2) {
  const int n = fluid_module::store.n;
  if (env.npnt <= 0) {  // no stored point: no ends to read
    T1 = P1 = T2 = P2 = kNa;
    return;
  }
  const int bub = env.vap_idx == 1 ? env.npnt : 1, dew = env.vap_idx == 1 ? 1 : env.npnt;
  T1 = std::exp(lnT(bub, n));
  P1 = std::exp(lnP(bub, n));
  T2 = std::exp(lnT(dew, n));
  P2 = std::exp(lnP(dew, n));
}

void getmaxima(double& tmax, double& p_at_tmax, double& pmax, double& t_at_pmax) {
  tmax = env.tmaxpe;
  p_at_tmax = env.p_tmaxpe;
  pmax = env.pmaxpe;
  t_at_pmax = env.t_pmaxpe;
}

void getphaseenv(int& npoints, double* T, double* P, double* X, double* Y, int max_points, int ldx) {
  const fluid_module::Store& s = fluid_module::store;
  const int n = s.n;
  npoints = 0;
  // A pure fluid has no envelope: a one-component set-up leaves the last mixture's
  // points in the store, and they (or a trace with one component) read with n = 1
  // are no temperatures and pressures at all.
  if (n < 2) return;
  int ierr = 0;
  trace_if_needed(ierr);  // a failed trace leaves what the store holds
  if (env.npnt <= 0) return;
  npoints = std::min(env.npnt, std::max(max_points, 0));
  const int nc = std::min(n, std::max(ldx, 0));
  for (int j = 1; j <= npoints; ++j) {
    T[j - 1] = std::exp(lnT(j, n)) - 273.15;
    P[j - 1] = std::exp(lnP(j, n));
    const bool dew = dew_form(j);
    for (int i = 0; i < nc; ++i) {
      const double K = std::exp(env.pnt_arr[j - 1][i]);
      X[i + static_cast<long>(ldx) * (j - 1)] = dew ? s.z[i] / K : s.z[i];
      Y[i + static_cast<long>(ldx) * (j - 1)] = dew ? s.z[i] : K * s.z[i];
    }
  }
}

namespace {

constexpr const char* kDeg = " \xB0" "C ";

void line(std::ostream& out, const char* label, double v, const char* unit) {
  char buf[128];
  std::snprintf(buf, sizeof buf, " %-30s%12.4f%s\n", label, v, unit);
  out << buf;
}

}  // namespace

void write_phaseenv(std::ostream& out) {
  const fluid_module::Store& s = fluid_module::store;
  const int n = s.n;
  out << "\nPhase Envelope\n" << std::string(50, '-') << "\n\n";
  int ierr = 0;
  trace_if_needed(ierr);
  if (ierr != 0) {
    out << "Error calculating phase envelope...\n";
    return;
  }
  char buf[160];
  std::snprintf(buf, sizeof buf, " Number of Points   : %4d\n\n", env.npnt);
  out << buf;
  double T1 = 0, P1 = 0, T2 = 0, P2 = 0;
  getminima(T1, P1, T2, P2);
  const char* blank = "";
  line(out, "Minimum bubble temperature  : ", T1, " K  ");
  line(out, blank, T1 - 273.15, kDeg);
  line(out, "Minimum bubble pressure     : ", P1, " bar");
  out << '\n';
  line(out, "Minimum dew temperature     : ", T2, " K  ");
  line(out, blank, T2 - 273.15, kDeg);
  line(out, "Minimum dew pressure        : ", P2, " bar");
  out << '\n';
  line(out, "Maximum temperature         : ", env.tmaxpe, " K  ");
  line(out, blank, env.tmaxpe - 273.15, kDeg);
  line(out, "        pressure at max T   : ", env.p_tmaxpe, " bar");
  out << '\n';
  line(out, "Maximum pressure            : ", env.pmaxpe, " bar");
  line(out, "        temperature at max P: ", env.t_pmaxpe, " K  ");
  line(out, blank, env.t_pmaxpe - 273.15, kDeg);
  out << '\n';
  line(out, "Critical temperature  (M)   : ", env.tcrtpe, " K  ");
  line(out, blank, env.tcrtpe - 273.15, kDeg);
  line(out, "Critical pressure           : ", env.pcrtpe, " bar");
  out << '\n';
  line(out, "Critical temperature  (H&K) : ", s.tc, " K  ");
  line(out, blank, s.tc - 273.15, kDeg);
  line(out, "Critical pressure           : ", s.pc * 1e-5, " bar");
  out << '\n';
  out << " K_i [-], T [K], T [" "\xB0" "C], P [bar]  : \n\n";
  std::snprintf(buf, sizeof buf, " vap_idx = %12d\n\n", env.vap_idx);
  out << buf;
  for (int j = 1; j <= env.npnt; ++j) {
    const bool vap = dew_form(j);
    std::snprintf(buf, sizeof buf, "%5d   %s", j, vap ? "vap" : "liq");
    out << buf;
    for (int i = 0; i < n; ++i) {
      const double K = std::exp(env.pnt_arr[j - 1][i]);
      std::snprintf(buf, sizeof buf, "%12.5f", vap ? 1 / K : K);
      out << buf;
    }
    const double T = std::exp(lnT(j, n));
    std::snprintf(buf, sizeof buf, "%12.5f%12.5f%12.5f\n", T, T - 273.15, std::exp(lnP(j, n)));
    out << buf;
  }
  out << "\n\n";
}

}  // namespace phaseenv
