// The stored phase envelope handed out: points in degC and bar with the two
// coexisting compositions, the two low-pressure ends, the extrema, a listing.
#include <cmath>
#include <cstdio>

#include "cubix/cubix_state.hpp"

using cubix::cx;

namespace cx_phaseenv {

namespace {

// Whether point j (0-based) belongs to the dew section: from vap_idx on (1-based).
bool dew_point(const Store& e, int j) { return e.vap_idx > 0 && j + 1 >= e.vap_idx; }

// Row j holds ln K of the n components first, then ln T (K) at index n and ln P (bar) at n + 1.
double lnT(const Store& e, int j, int n) { return e.pnt_arr[j][n]; }
double lnP(const Store& e, int j, int n) { return e.pnt_arr[j][n + 1]; }

}  // namespace

// Fills X and Y column by column, ldx apart, so ldx must be at least the component count and the
// arrays must hold npnt points. With no stored points only npoints is written.
void getphaseenv(int& npoints, double* T, double* P, double* X, double* Y, int ldx) {
  const auto& e = cx.phaseenv;
  const auto& f = cx.fluid;
  const int n = f.n;
  npoints = e.npnt;
  for (int j = 0; j < e.npnt; ++j) {
    T[j] = std::exp(lnT(e, j, n)) - 273.15;
    P[j] = std::exp(lnP(e, j, n));
  }
  for (int j = 0; j < e.npnt; ++j) {
    const bool dew = dew_point(e, j);
    for (int i = 0; i < n; ++i) {
      // K is vapour over liquid. The feed z is the liquid on the bubble section and the vapour on
      // the dew section, so K gives the other phase. With z = 0.4 and K = 2, a bubble point gets Y
      // = 0.8 and a dew point X = 0.2.
      const double k = std::exp(e.pnt_arr[j][i]);
      X[i + j * ldx] = dew ? f.z[i] / k : f.z[i];
      Y[i + j * ldx] = dew ? f.z[i] : f.z[i] * k;
    }
  }
}

// Answers in K and bar, unlike getphaseenv; T1 and P1 are the bubble end, T2 and P2 the dew end.
// The mixture range takes T2 as its lowest temperature.
void getminima(double& T1, double& P1, double& T2, double& P2) {
  const auto& e = cx.phaseenv;
  const int n = cx.fluid.n;
  if (e.npnt <= 0) {  // nothing traced: no end points to read
    T1 = P1 = T2 = P2 = 0;
    return;
  }
  const int first = 0, last = e.npnt - 1;
  // A vap_idx of 1 puts the dew end at the first point; any other value, 0 included, puts the
  // bubble end there.
  const int bub = e.vap_idx == 1 ? last : first, dew = e.vap_idx == 1 ? first : last;
  T1 = std::exp(lnT(e, bub, n));
  P1 = std::exp(lnP(e, bub, n));
  T2 = std::exp(lnT(e, dew, n));
  P2 = std::exp(lnP(e, dew, n));
}

void getmaxima(double& tmax, double& p_at_tmax, double& pmax, double& t_at_pmax) {
  const auto& e = cx.phaseenv;
  tmax = e.tmaxpe;
  p_at_tmax = e.p_tmaxpe;
  pmax = e.pmaxpe;
  t_at_pmax = e.t_pmaxpe;
}

void unwrap(int n, const double* z, double q, const double* X, double* K, double& T, double& P, double* x,
            double* y) {
  T = std::exp(X[n]);
  P = std::exp(X[n + 1]);
  for (int i = 0; i < n; ++i) {
    K[i] = std::exp(X[i]);
    // Solves z = (1 - q) x + q y with y = K x. For z = 0.5, K = 3, q = 0.5 the divisor is 2,
    // giving x = 0.25 and y = 0.75; q = 0 returns x = z.
    x[i] = z[i] / (K[i] * q + 1 - q);
    y[i] = x[i] * K[i];
  }
}

// Limits a to the range -b to b and keeps its sign, for b not negative: a = -5 with b = 2 gives
// -2.
double smax(double a, double b) {
  if (std::fabs(a) <= b) return a;
  return a > 0 ? b : -b;
}

void write_phaseenv(std::ostream& out) {
  const auto& e = cx.phaseenv;
  const auto& f = cx.fluid;
  const int n = f.n;
  char buf[64];
  auto value = [&](const char* label, double v, const char* unit) {
    std::snprintf(buf, sizeof buf, "%12.4f", v);
    out << label << buf << unit << '\n';
  };
  auto temperature = [&](const char* label, double t) {
    value(label, t, " K  ");
    // The literal is split before C because C is a hex digit and would be read as part of the \xB0
    // escape.
    value("                               ", t - 273.15, " \xC2\xB0" "C ");
  };
  out << "\nPhase Envelope\n--------------------------------------------------\n\n";
  std::snprintf(buf, sizeof buf, "%4d", e.npnt);
  out << " Number of Points   : " << buf << "\n\n";
  double t1 = 0, p1 = 0, t2 = 0, p2 = 0;
  if (e.npnt > 0) getminima(t1, p1, t2, p2);
  temperature(" Minimum bubble temperature  : ", t1);
  value(" Minimum bubble pressure     : ", p1, " bar");
  out << '\n';
  temperature(" Minimum dew temperature     : ", t2);
  value(" Minimum dew pressure        : ", p2, " bar");
  out << '\n';
  temperature(" Maximum temperature         : ", e.tmaxpe);
  value("         pressure at max T   : ", e.p_tmaxpe, " bar");
  out << '\n';
  value(" Maximum pressure            : ", e.pmaxpe, " bar");
  temperature("         temperature at max P: ", e.t_pmaxpe);
  out << '\n';
  temperature(" Critical temperature  (M)   : ", e.tcrtpe);
  value(" Critical pressure           : ", e.pcrtpe, " bar");
  out << '\n';
  temperature(" Critical temperature  (H&K) : ", f.tcr);
  // The fluid store keeps pressure in Pa, the envelope store in bar, so only this one is scaled.
  value(" Critical pressure           : ", f.pcr * 1e-5, " bar");
  out << '\n';
  out << "K_i [-], T [K], T [\xC2\xB0" "C], P [bar]  : \n\n";
  std::snprintf(buf, sizeof buf, "%12d", e.vap_idx);
  out << " vap_idx = " << buf << "\n\n";
  for (int j = 0; j < e.npnt; ++j) {
    const bool dew = dew_point(e, j);
    std::snprintf(buf, sizeof buf, "%5d   %-3.3s", j + 1, dew ? "vap" : "liq");
    out << buf;
    for (int i = 0; i < n; ++i) {
      const double k = std::exp(e.pnt_arr[j][i]);
      // Inverting on the dew section lists the incipient phase over the feed in both sections.
      std::snprintf(buf, sizeof buf, "%12.5f", dew ? 1 / k : k);
      out << buf;
    }
    const double t = std::exp(lnT(e, j, n));
    std::snprintf(buf, sizeof buf, "%12.5f%12.5f%12.5f", t, t - 273.15, std::exp(lnP(e, j, n)));
    out << buf << '\n';
  }
  out << "\n\n";
}

}  // namespace cx_phaseenv
