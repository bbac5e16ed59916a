// Tracing the phase envelope: the low-pressure start point of a sweep, the
// Newton corrector with step shortening, the continuation cubics and step
// control, the tracer with its critical-point and extremum detection, the joining
// of two sweeps and the insertion of the critical point among the stored points.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/envelope/phaseenv.hpp"
#include "common/fortran_io.hpp"
#include "common/neville.hpp"

namespace phaseenv {

namespace {

using Vec = std::array<double, kMaxVars>;
using Mat = std::array<double, kMaxVars * kMaxVars>;

constexpr double kWilson = 5.373;

// Point j (1-based) of the store and its tangent.
double* col(int j) { return env.pnt_arr[j - 1]; }
double* tan_col(int j) { return env.dpnt_arr[j - 1]; }
double X(int k, int j) { return env.pnt_arr[j - 1][k]; }

void copy_point(int to, int from) {
  std::copy(col(from), col(from) + kMaxVars, col(to));
  std::copy(tan_col(from), tan_col(from) + kMaxVars, tan_col(to));
}
void swap_points(int a, int b) {
  std::swap_ranges(col(a), col(a) + kMaxVars, col(b));
  std::swap_ranges(tan_col(a), tan_col(a) + kMaxVars, tan_col(b));
}
// Diagnostic listing of the post-processing, written only when the store's
// debug switch is positive. There are no numbered output units here: any
// positive value means standard output. The notes of the joining steps are each
// preceded by an empty line; the joint-point decisions are single lines.
void note(const common::fio::ListWriter& w, bool blank_first = true) {
  if (env.debug <= 0) return;
  if (blank_first) std::fputs("\n", stdout);
  std::fputs(w.str().c_str(), stdout);
  std::fputc('\n', stdout);
}
void note_line(const char* text) { note(common::fio::ListWriter() << text, false); }
void note_gap() { note(common::fio::ListWriter() << "****** Gap between bubble and dew line..."); }
void note_overlap(int vap_idx, int a) {
  note(common::fio::ListWriter() << "****** Remove overlapping part..." << vap_idx << a);
}

// Drops points first..last-1 by moving last..npnt down to start at first.
void drop_points(int first, int last) {
  if (last <= first) return;
  for (int j = last; j <= env.npnt; ++j) copy_point(first + (j - last), j);
  env.npnt -= last - first;
}

// The weighted choice of the specified variable (ln T, ln P weighted 2).
int weighted_argmax(int n, const double* d, int start) {
  int best = start;
  double m = 0;
  for (int i = 0; i < n + 2; ++i) {
    const double w = (i < n ? 1.0 : 2.0) * std::fabs(d[i]);
    if (w > m) {
      m = w;
      best = i;
    }
  }
  return best;
}

double& c(double* a, int k, int j) { return a[(k - 1) + 4 * j]; }  // coefficient k = 1..4 of variable j
double c(const double* a, int k, int j) { return a[(k - 1) + 4 * j]; }

// Solves jac d = fvec and returns sqrt(|fvec|^2 |d|^2), d in fvec's place; the
// factors stay in jac.
double newton_step(int m, double* jac, double* fvec, int* ipiv) {
  double f2 = 0;
  for (int i = 0; i < m; ++i) f2 += fvec[i] * fvec[i];
  lu(m, m, ipiv, jac);
  aback(m, m, ipiv, jac, fvec);
  double d2 = 0;
  for (int i = 0; i < m; ++i) d2 += fvec[i] * fvec[i];
  const double nm = std::sqrt(f2 * d2);
  // A singular matrix or a failed evaluation gives no usable step: it counts as
  // the worst norm so that the sequence is shortened or rejected, never accepted.
  return std::isfinite(nm) ? nm : HUGE_VAL;
}

// The trivial solution of the equilibrium equations: every K within 0.1 % of 1
// and the two phases at one density (both compositions on the same root). Close
// to the critical point of a sweep held at a temperature or pressure the Newton
// corrector can converge there, on the stability limit, instead of onto the
// envelope. An azeotrope also has every K = 1, but its phases differ in density.
constexpr double kTrivialLnK = 1e-3;
constexpr double kTrivialZ = 1e-2;  // relative difference of the compressibility factors

bool trivial_point(int n, const double* z, double q, const double* pnt, int phase_x, int phase_y) {
  for (int i = 0; i < n; ++i)
    if (!(std::fabs(pnt[i]) < kTrivialLnK)) return false;
  Vec K{}, x{}, y{}, aux{};
  double T = 0, P = 0;
  unwrap(n, z, q, pnt, K.data(), T, P, x.data(), y.data());
  double Px = P, Py = P, Zx = 0, Zy = 0;
  eos_bridge::auxprop(n, x.data(), T, Px, phase_x, Zx, aux.data());
  eos_bridge::auxprop(n, y.data(), T, Py, phase_y, Zy, aux.data());
  return std::fabs(Zx - Zy) <= kTrivialZ * std::max(std::fabs(Zx), std::fabs(Zy));
}

// A converged later point whose ln T or ln P lies farther from the last stored
// point than the largest step the step control allows in any variable (dsmax)
// has jumped to another branch of solutions instead of following the envelope.
bool jumped(int n, const double* pnt, double dsmax) {
  const int np = env.npnt;
  if (np < 1) return false;
  return std::fabs(pnt[n] - X(n, np)) > dsmax || std::fabs(pnt[n + 1] - X(n + 1, np)) > dsmax;
}

}  // namespace

// ---------------------------------------------------------------- start point

void idealsolution(int n, const double* z, double q, int ispec, double spec, double* pnt) {
  double tc[fluid_module::kMaxComp], pc[fluid_module::kMaxComp], om[fluid_module::kMaxComp];
  for (int i = 0; i < n; ++i) eos_bridge::fluiddata(i + 1, tc[i], pc[i], om[i]);
  double T = 0, P = 0, K[fluid_module::kMaxComp];
  if (ispec == n) {
    T = spec;
    P = 0;
    double e[fluid_module::kMaxComp];
    for (int i = 0; i < n; ++i) {
      e[i] = std::exp(kWilson * (1 + om[i]) * (1 - tc[i] / T));
      P += z[i] * pc[i] * e[i];
    }
    for (int i = 0; i < n; ++i) K[i] = pc[i] * e[i] / P;
  } else {
    P = spec;
    T = 250;
    double dT = 1e10;
    for (int it = 0; it < 50; ++it) {
      if (std::fabs(dT) <= 0.05) break;
      double s1 = 0, s2 = 0, s3 = 0;
      for (int i = 0; i < n; ++i) {
        K[i] = pc[i] * std::exp(kWilson * (1 + om[i]) * (1 - tc[i] / T)) / P;
        const double dK = K[i] * kWilson * (1 + om[i]) * tc[i] / (T * T);
        const double D = q * K[i] + 1 - q;
        s1 += z[i] / D;
        s2 += z[i] * K[i] / D;
        s3 += z[i] * dK / (D * D);
      }
      const double F = std::log(s2 / s1);
      const double dF = s3 * (q / s1 + (1 - q) / s2);
      dT = smax(-F / dF, 0.2 * T);
      T += dT;
    }
  }
  for (int i = 0; i < n; ++i) pnt[i] = std::log(K[i]);
  pnt[n] = std::log(T);
  pnt[n + 1] = std::log(P);
}

void successsubst(int n, const double* z, double q, int ispec, double* pnt, bool& conv, int& ierr) {
  Vec K{}, x{}, y{}, S{}, lx{}, ly{}, lxT{}, lyT{}, lxP{}, lyP{}, r{}, dr{};
  static Mat dn;  // mole-number derivatives, not requested
  double T = 0, P = 0;
  unwrap(n, z, q, pnt, K.data(), T, P, x.data(), y.data());
  S.fill(1);
  double err = 1;
  const double tol = 1e-9;
  auto converged = [&] {
    if (err > tol) return false;
    for (int i = 0; i < n; ++i)
      if (std::fabs(S[i]) > 1e-6) return false;
    return true;
  };
  int it = 1;
  const int corr = ispec == n + 1 ? n : n + 1;  // the corrected variable
  while (!converged()) {
    int px = 0, py = 0;
    eos_bridge::fugacoeff(2, 1, n, x.data(), T, P, lx.data(), lxT.data(), lxP.data(), dn.data(), px, ierr);
    eos_bridge::fugacoeff(2, -1, n, y.data(), T, P, ly.data(), lyT.data(), lyP.data(), dn.data(), py, ierr);
    double num = 0, den = 0;
    for (int i = 0; i < n; ++i) {
      r[i] = pnt[i] + ly[i] - lx[i];
      const double w = y[i] / (1 - q + q * K[i]);
      dr[i] = ispec == n + 1 ? T * (lyT[i] - lxT[i]) : P * (lyP[i] - lxP[i]);
      num += (y[i] - x[i]) - w * r[i];
      den += w * dr[i];
    }
    const double d = smax(num / den, 0.1);
    err = std::fabs(d);
    pnt[corr] += d;
    for (int i = 0; i < n; ++i) pnt[i] -= r[i] + d * dr[i];
    const Vec kept = q != 0 ? x : y;
    unwrap(n, z, q, pnt, K.data(), T, P, x.data(), y.data());
    const Vec& now = q != 0 ? x : y;
    for (int i = 0; i < n; ++i) S[i] = now[i] - kept[i];
    ++it;
    if (it > 10) break;
  }
  conv = converged();
}

// ---------------------------------------------------------------- corrector

void newton_prepare(int n, const double* z, double q, const double* pnt, int phase_x, int phase_y, int ispec,
                    double* jac, double* fvec, int& phase_out_x, int& phase_out_y, int& ierr) {
  Vec K{}, x{}, y{}, lx{}, ly{}, lxT{}, lyT{}, lxP{}, lyP{}, D{};
  static Mat lxn, lyn;
  double T = 0, P = 0;
  unwrap(n, z, q, pnt, K.data(), T, P, x.data(), y.data());
  ierr = 0;
  eos_bridge::fugacoeff(6, phase_x, n, x.data(), T, P, lx.data(), lxT.data(), lxP.data(), lxn.data(), phase_out_x,
                        ierr);
  if (ierr != 0) return;
  eos_bridge::fugacoeff(6, phase_y, n, y.data(), T, P, ly.data(), lyT.data(), lyP.data(), lyn.data(), phase_out_y,
                        ierr);
  if (ierr != 0) return;
  const int m = n + 2;
  double balance = 0;
  for (int j = 0; j < n; ++j) {
    D[j] = 1 - q + q * K[j];
    balance += y[j] - x[j];
  }
  for (int i = 0; i < n; ++i) {
    fvec[i] = pnt[i] + ly[i] - lx[i];
    for (int j = 0; j < n; ++j) {
      const double g = z[j] * K[j] / (D[j] * D[j]);
      const double dx = -q * g, dy = (1 - q) * g;
      jac[i + m * j] = (i == j ? 1.0 : 0.0) + lyn[i + n * j] * dy - lxn[i + n * j] * dx;
    }
    jac[i + m * n] = T * (lyT[i] - lxT[i]);
    jac[i + m * (n + 1)] = P * (lyP[i] - lxP[i]);
  }
  fvec[n] = balance;
  fvec[n + 1] = 0;
  for (int j = 0; j < n; ++j) jac[n + m * j] = z[j] * K[j] / (D[j] * D[j]);
  jac[n + m * n] = jac[n + m * (n + 1)] = 0;
  for (int j = 0; j < m; ++j) jac[(n + 1) + m * j] = j == ispec ? 1.0 : 0.0;
}

void lu(int lda, int m, int* ipiv, double* a) {
  auto A = [&](int i, int j) -> double& { return a[i + lda * j]; };
  for (int k = 0; k < m; ++k) {
    int p = k;
    double big = std::fabs(A(k, k));
    for (int i = k + 1; i < m; ++i)
      if (std::fabs(A(i, k)) > big) {
        big = std::fabs(A(i, k));
        p = i;
      }
    ipiv[k] = p;
    if (p != k)
      for (int j = 0; j < m; ++j) std::swap(A(k, j), A(p, j));
    A(k, k) = 1 / A(k, k);
    for (int i = k + 1; i < m; ++i) A(i, k) *= A(k, k);
    for (int j = k + 1; j < m; ++j)
      for (int i = k + 1; i < m; ++i) A(i, j) -= A(i, k) * A(k, j);
  }
}

void aback(int lda, int m, const int* ipiv, const double* a, double* b) {
  auto A = [&](int i, int j) { return a[i + lda * j]; };
  for (int k = 0; k < m - 1; ++k) std::swap(b[k], b[ipiv[k]]);
  for (int k = 0; k < m; ++k)
    for (int i = k + 1; i < m; ++i) b[i] -= A(i, k) * b[k];
  for (int k = m - 1; k >= 0; --k) {
    double s = b[k];
    for (int j = k + 1; j < m; ++j) s -= A(k, j) * b[j];
    b[k] = s * A(k, k);
  }
}

void newtonsolver(int n, const double* z, int phase_x, int phase_y, double q, int ispec, bool first, double dsmax,
                  double& ds, const double* intpol_arr, double* pnt, double* dpnt, int& phase_out_x,
                  int& phase_out_y, int& iter, int& ierr) {
  const int m = n + 2;
  Mat jac{};
  Vec f{};
  std::array<int, kMaxVars> ipiv{};
  iter = 0;
  ierr = 0;
  const double smin = 1e-4 * dsmax;
  double pn = 1, nm = 1;
  for (;;) {
    ++iter;
    int berr = 0;
    if (iter <= 15) {
      newton_prepare(n, z, q, pnt, phase_x, phase_y, ispec, jac.data(), f.data(), phase_out_x, phase_out_y, berr);
      if (berr == 0) {
        nm = newton_step(m, jac.data(), f.data(), ipiv.data());
        for (int i = 0; i < m; ++i) pnt[i] -= f[i];
        if (nm <= 1e-12) {
          for (int i = 0; i < m; ++i) dpnt[i] = 0;
          dpnt[n + 1] = 1;
          aback(m, m, ipiv.data(), jac.data(), dpnt);
        }
      }
    }
    bool accepted = false;
    if (first) {
      if (iter > 15 || nm > 10) {
        ierr = kBadStart;
        return;
      }
      accepted = true;
    } else if (berr == 0 && nm < 0.01 && nm < pn &&
               // a later point that converged onto the trivial solution, or
               // that jumped away from the last stored point, is a failed
               // iteration: the step is shortened as for any other
               !(nm <= 1e-12 && (trivial_point(n, z, q, pnt, phase_x, phase_y) || jumped(n, pnt, dsmax)))) {
      accepted = true;
    } else {
      ds *= 0.6;
      if (std::fabs(ds) < smin) {
        ierr = kStepTooSmall;
        return;
      }
      extrapolate(n, env.npnt, ispec, intpol_arr, ds, pnt);
      iter = 0;
      pn = 1;
    }
    if (accepted) {
      pn = nm;
      if (nm <= 1e-12) return;
    }
  }
}

void selectspecvar(int n, const double* dpnt, int& ispec) { ispec = weighted_argmax(n, dpnt, ispec); }

// ---------------------------------------------------------------- step control

void updintpolarr(int n, int ispec, const double* pnt, const double* dpnt, double* a) {
  for (int j = 0; j < n + 2; ++j) {
    c(a, 3, j) = c(a, 1, j);
    c(a, 4, j) = c(a, 2, j);
    c(a, 1, j) = pnt[j];
  }
  if (c(a, 3, n) == 0) {  // no previous point in this sweep: the tangent line
    for (int j = 0; j < n + 2; ++j) c(a, 2, j) = dpnt[j] / std::fabs(dpnt[ispec]);
    return;
  }
  const double s4 = c(a, 4, ispec);
  const double h = c(a, 1, ispec) - c(a, 3, ispec);
  for (int j = 0; j < n + 2; ++j) {
    c(a, 2, j) = dpnt[j] / dpnt[ispec];
    c(a, 4, j) /= s4;
  }
  for (int j = 0; j < n + 2; ++j) {
    const double A = ((c(a, 3, j) - c(a, 1, j)) + h * c(a, 2, j)) / (h * h);
    const double B = (c(a, 4, j) - c(a, 2, j)) / h;
    c(a, 3, j) = 3 * A + B;
    c(a, 4, j) = (B + 2 * A) / h;
  }
}

void calcstepsize(int n, int iter, bool first, const double* pnt, int ispec, double& ds, double& dsmax) {
  double big = 0;
  for (int i = 0; i < n; ++i) big = std::max(big, std::fabs(pnt[i]));
  dsmax = 1 + 0.15 * big;
  if (first) return;
  ds = pnt[ispec] - X(ispec, env.npnt - 1);
  static constexpr double kFactor[] = {2.0, 2.0, 1.5, 1.2, 1.1, 1.0};
  ds *= iter >= 6 ? 0.5 : kFactor[std::max(iter, 0)];
  const bool tp = ispec >= n;
  if (tp) ds *= 2.5;
  ds = smax(ds, dsmax);
  if (tp) ds /= 2.5;
}

void extrapolate(int n, int npnt, int ispec, const double* a, double ds, double* pnt) {
  if (npnt >= env.vap_idx + 4 && npnt >= 4) {
    double xa[4];
    for (int m = 0; m < 4; ++m) xa[m] = X(ispec, npnt - 3 + m);
    // Strictly monotonic: equal neighbouring abscissae would divide by zero.
    const bool up = xa[0] < xa[1] && xa[1] < xa[2] && xa[2] < xa[3];
    const bool down = xa[0] > xa[1] && xa[1] > xa[2] && xa[2] > xa[3];
    if (up || down) {
      const double s = xa[3] + ds;
      for (int j = 0; j < n + 2; ++j) {
        double ya[4], dy = 0;
        for (int m = 0; m < 4; ++m) ya[m] = X(j, npnt - 3 + m);
        polint(xa, ya, 4, s, pnt[j], dy);
      }
      return;
    }
  }
  const bool cubic = weighted_argmax(n, tan_col(npnt), 0) == ispec;
  for (int j = 0; j < n + 2; ++j) {
    pnt[j] = c(a, 1, j) + c(a, 2, j) * ds;
    if (cubic) pnt[j] += (c(a, 3, j) + c(a, 4, j) * ds) * ds * ds;
  }
}

void estimatenext(int n, int npnt, int ispec, bool first, double ds, double* pnt) {
  const double* p1 = col(npnt);
  const double* d1 = tan_col(npnt);
  if (first) {
    for (int j = 0; j < n + 2; ++j) pnt[j] = p1[j] + d1[j] * ds;
    return;
  }
  const double* p0 = col(npnt - 1);
  const double* d0 = tan_col(npnt - 1);
  const double h = p1[ispec] - p0[ispec];
  for (int j = 0; j < n + 2; ++j) {
    const double c2 = d1[j] / d1[ispec], s0 = d0[j] / d0[ispec];
    const double A = ((p0[j] - p1[j]) + h * c2) / (h * h), B = (s0 - c2) / h;
    const double c3 = 3 * A + B, c4 = (B + 2 * A) / h;
    pnt[j] = p1[j] + ds * (c2 + ds * (c3 + ds * c4));
  }
}

void value(int /*n*/, int j, double t, const double* a, double& val, double& dval) {
  val = c(a, 1, j) + t * (c(a, 2, j) + t * (c(a, 3, j) + t * c(a, 4, j)));
  dval = c(a, 2, j) + t * (2 * c(a, 3, j) + 3 * t * c(a, 4, j));
}

void polint(const double* xa, const double* ya, int m, double x, double& y, double& dy) {
  common::neville<kMaxVars, 1>(xa, m, x, 1, [ya](int i, int) { return ya[i]; }, [&](int, double v, double e) {
    y = v;
    dy = e;
  });
}

// ---------------------------------------------------------------- post-processing

void removewrinkles(int n) {
  Store& e = env;
  // Wrinkles: a variable that turns back and then forward again.
  int L = e.vap_idx, V = e.npnt + 1;
  for (int k = 0; k < n + 2 && e.npnt >= 2; ++k) {
    bool rising = true, B = false, A = false;
    for (int j = 2; j <= e.npnt; ++j) {
      if (j == e.vap_idx) continue;
      const double prev = X(k, j - 1), cur = X(k, j);
      if (j == 2 || j == e.vap_idx + 1) {
        rising = !(cur < prev);
        B = A = false;
        continue;
      }
      if (rising) {
        if (cur < prev) B = true;
        A = prev < cur && B;
      } else {
        if (prev < cur) B = true;
        A = cur < prev && B;
      }
      if (A) {
        if (j < e.vap_idx) {
          L = std::min(L, j - 1);
        } else {
          V = std::min(V, j - 1);
          break;
        }
      }
    }
  }
  const int old_npnt = e.npnt;
  int removed = 0;
  if (L < e.vap_idx) {
    note(common::fio::ListWriter() << "****** Remove wrinkle from liquid line..." << L);
    removed = e.vap_idx - L;
    drop_points(L, e.vap_idx);
    e.vap_idx = L;
  }
  if (V <= old_npnt) {
    note(common::fio::ListWriter() << "****** Remove wrinkle from vapour line..." << V);
    e.npnt = V - removed - 1;
  }

}

void removeoverlap(int n, int& ierr) {
  Store& e = env;
  // Overlap or gap on ln P. The reference values need two points of the first
  // sweep; with fewer there is nothing to compare.
  if (e.vap_idx > 2) {
    const int np = n + 1;
    bool F = false, R = false, overlap = false;
    for (int j = 1; j < e.npnt; ++j) {
      const double p = X(np, j), p1 = X(np, j + 1);
      if (p1 < p && R) {
        overlap = true;
        break;
      }
      if (p1 < p) F = true;
      if (p < p1 && F) R = true;
    }
    if (!overlap) {
      note_gap();
      e.gap = true;
      ierr = 0;
    } else {
      const double pA = X(np, e.vap_idx - 1);
      int a = -1;
      if (pA > X(np, e.vap_idx - 2)) {
        for (int j = e.vap_idx; j <= e.npnt; ++j)
          if (X(np, j) >= pA) {
            a = j - 1;
            break;
          }
        if (a < 0) {
          double best = X(np, e.vap_idx);
          for (int j = e.vap_idx + 1; j <= e.npnt; ++j)
            if (X(np, j) > best) {
              best = X(np, j);
              a = j;
            }
        }
      } else {
        int last = -1;
        for (int j = e.vap_idx; j <= e.npnt; ++j)
          if (X(np, j) >= pA) last = j;
        if (last >= 0 && last != e.npnt) {
          a = last + 1;
        } else {
          double best = X(np, e.npnt);
          for (int j = e.npnt - 1; j >= e.vap_idx; --j)
            if (X(np, j) > best) {
              best = X(np, j);
              a = j;
            }
        }
      }
      if (e.vap_idx >= 1 && a > e.vap_idx && a <= e.npnt) {
        note_overlap(e.vap_idx, a);
        drop_points(e.vap_idx, a);
      }
    }
  }
}

void removeoverlap2(int n, int& ierr) {
  Store& e = env;
  const int nv = n + 2;
  const int v = e.vap_idx, m = e.npnt;
  auto between = [](double a, double b, double c) { return (a - b) * (c - b) <= 0; };
  // Point j lies between points a and c in every variable (all) or in some variable.
  auto lies_all = [&](int j, int a, int c) {
    for (int k = 0; k < nv; ++k)
      if (!between(X(k, a), X(k, j), X(k, c))) return false;
    return true;
  };
  auto no_overlap = [&] {
    note_gap();
    ierr = 0;
    e.gap = true;
  };
  if (v < 2 || v + 1 > m) return no_overlap();  // no neighbours on both sides to compare with
  if (lies_all(v, v - 1, v + 1)) {
    note_line("vap_idx between vap_idx-1 and vap_idx+1 --> No overlap!");
    return no_overlap();
  }
  note_line("vap_idx NOT between vap_idx-1 and vap_idx+1 --> further checking...");
  bool overlap = false;
  for (int j = 2; j <= v - 1 && !overlap; ++j)
    for (int k = 0; k < nv && !overlap; ++k) overlap = between(X(k, j - 1), X(k, v), X(k, j));
  if (overlap) {
    note_line("vap_idx between other values then vap_idx-1 and vap_idx+1 --> overlap");
  } else {
    note_line("vap_idx NOT between other values then vap_idx-1 and vap_idx+1 --> further checking...");
    double top = -HUGE_VAL;
    for (int j = 1; j <= v - 1; ++j)
      for (int k = 0; k < nv; ++k) top = std::max(top, X(k, j));
    for (int k = 0; k < nv && !overlap && v >= 3; ++k) overlap = X(k, v) > top && X(k, v - 1) < X(k, v - 2);
    note_line(overlap ? "vap_idx is a max point and vap_idx-2 > vap_idx-1 --> overlap"
                      : "vap_idx is a max point but vap_idx-2 < vap_idx-1 --> NO overlap");
  }
  if (!overlap) return no_overlap();
  for (int w = v; w <= m - 1; ++w)
    if (lies_all(w, v - 1, v + 1)) {
      if (w > v) note_overlap(v, w);
      drop_points(v, w);
      return;
    }
}

void postprocphaseenv(int n, double q, int& ierr) {
  Store& e = env;
  e.gap = false;
  if (q != 1) {
    if (ierr != 0 && ierr != kBadStart) ierr = 0;
    return;
  }
  if (ierr == 0) {  // the dew-end sweep reached the other end: keep it alone
    drop_points(1, e.vap_idx);
    e.vap_idx = 1;
    return;
  }
  if (ierr == kBadStart) return;
  removewrinkles(n);
  if (e.vap_idx > 1)
    for (int i = 0; i <= (e.npnt - e.vap_idx) / 2; ++i) swap_points(e.vap_idx + i, e.npnt - i);

  removeoverlap(n, ierr);
  ierr = 0;
}

// ---------------------------------------------------------------- critical-point insertion

namespace {

// (ln T, ln P) of pe lie on the envelope between stored points a and a + 1:
// within their range widened by that range (at least 0.02) on either side, as a
// bubble or dew point between two stored points (a T or P extremum in the
// segment can put the critical point a little outside).
bool near_segment(int n, int a, double lnT, double lnP) {
  for (int j = n; j <= n + 1; ++j) {
    const double u = X(j, a), v = X(j, a + 1), w = std::max(std::fabs(v - u), 0.02);
    const double p = j == n ? lnT : lnP;
    if (!(p >= std::min(u, v) - w && p <= std::max(u, v) + w)) return false;
  }
  return true;
}

// ln T and ln P where the ln K that changes most between stored points a and
// a + 1 vanishes: the cubic Hermite polynomial in that ln K through the two
// points with the slopes of their tangents (the secant's where a tangent has no
// such entry or its slope differs in sign from the secant's).
void critical_on_segment(int n, int a, double& lnT, double& lnP) {
  int k = 0;
  for (int i = 1; i < n; ++i)
    if (std::fabs(X(i, a + 1) - X(i, a)) > std::fabs(X(k, a + 1) - X(k, a))) k = i;
  const double ua = X(k, a), h = X(k, a + 1) - ua;
  const double* ta = tan_col(a);
  const double* tb = tan_col(a + 1);
  const double t = h != 0 ? -ua / h : 0.5;
  const double h00 = (1 + 2 * t) * (1 - t) * (1 - t), h10 = t * (1 - t) * (1 - t);
  const double h01 = t * t * (3 - 2 * t), h11 = t * t * (t - 1);
  for (int j = n; j <= n + 1; ++j) {
    const double ya = X(j, a), yb = X(j, a + 1), sec = h != 0 ? (yb - ya) / h : 0.0;
    double ma = ta[j] / ta[k], mb = tb[j] / tb[k];
    if (!std::isfinite(ma) || !std::isfinite(mb) || ma * sec < 0 || mb * sec < 0) ma = mb = sec;
    (j == n ? lnT : lnP) = h00 * ya + h10 * h * ma + h01 * yb + h11 * h * mb;
  }
}

}  // namespace

void insertcritpnt(int& ierr) {
  Store& e = env;
  fluid_module::Store& s = fluid_module::store;
  const int n = s.n;
  ierr = 0;
  e.idx_cp = 0;
  if (e.npnt < 2 || e.npnt >= kMaxPoints) {  // no segment, or no room for one more point
    ierr = kNoPlaceForCrit;
    return;
  }
  double lnTc = std::log(s.tc), lnPc = std::log(s.pc / 1e5);
  double maxT = -HUGE_VAL, maxP = -HUGE_VAL;
  for (int j = 1; j <= e.npnt; ++j) {
    maxT = std::max(maxT, X(n, j));
    maxP = std::max(maxP, X(n + 1, j));
  }
  const bool flagT = maxT < lnTc, flagP = maxP < lnPc;
  auto brackets = [&](int k) {
    const double t0 = X(n, k), t1 = X(n, k + 1), p0 = X(n + 1, k), p1 = X(n + 1, k + 1);
    const bool bT = (t0 - lnTc) * (t1 - lnTc) <= 0, bP = (p0 - lnPc) * (p1 - lnPc) <= 0;
    const bool topT = t0 == maxT || t1 == maxT, topP = p0 == maxP || p1 == maxP;
    return (bT && bP) || (bT && flagP && topP) || (bP && flagT && topT) || (flagT && flagP && topT && topP);
  };
  auto insert = [&](int k) {
    for (int j = e.npnt; j >= k + 1; --j) copy_point(j + 1, j);
    ++e.npnt;
    double* p = col(k + 1);
    double* d = tan_col(k + 1);
    for (int i = 0; i < kMaxVars; ++i) p[i] = d[i] = 0;
    p[n] = lnTc;
    p[n + 1] = lnPc;
    if (k < e.vap_idx) ++e.vap_idx;
    e.idx_cp = k + 1;
  };
  // Candidate segments: every ln K changes sign, or the joint of two sweeps over
  // which none does. At most one per segment.
  static std::array<int, kMaxPoints> cand;
  int ncand = 0;
  for (int k = 1; k < e.npnt; ++k) {
    bool all_change = true, none_change = true;
    for (int i = 0; i < n; ++i) {
      const double pr = X(i, k) * X(i, k + 1);
      all_change = all_change && pr <= 0;
      none_change = none_change && pr >= 0;
    }
    if (all_change || (k == e.vap_idx - 1 && none_change)) {
      cand[ncand++] = k;
      if (brackets(k)) return insert(k);
    }
  }
  for (int k = 1; k < e.npnt; ++k)
    if (brackets(k)) return insert(k);
  if (ncand == 0) {
    ierr = kNoPlaceForCrit;
    return;
  }
  int best = cand[0];
  if (ncand > 1) {
    double rmin = HUGE_VAL;
    for (int ci = 0; ci < ncand; ++ci) {
      const int k = cand[ci];
      double r = 0;
      for (int v = n; v <= n + 1; ++v) {
        if (k > 1) r += std::fabs(X(v, k) - X(v, k - 1));
        r += std::fabs(X(v, k) - X(v, k + 1));
      }
      if (r < rmin) {
        rmin = r;
        best = k;
      }
    }
  }
  // A critical point nowhere near the segment of sign changes it goes into was
  // located on a part of the trace that the joining of the sweeps dropped:
  // propane/methanol/water 0.2/0.4/0.4 kept 371 K, 164.6 bar from its stalled
  // bubble-end sweep and put it between dew-end points at 522 and 536 K, where
  // every ln K changes sign. The critical point is then located on that segment
  // (unless the feed's roots there are an azeotrope's, distinct liquid and vapour).
  bool every_sign = true;
  for (int i = 0; i < n; ++i) every_sign = every_sign && X(i, best) * X(i, best + 1) <= 0;
  if (every_sign && !near_segment(n, best, lnTc, lnPc)) {
    double lt = 0, lp = 0;
    critical_on_segment(n, best, lt, lp);
    double Pl = std::exp(lp), Pv = Pl, Zl = 0, Zv = 0;
    std::array<double, kMaxVars> aux{};
    eos_bridge::auxprop(n, s.z.data(), std::exp(lt), Pl, 1, Zl, aux.data());
    eos_bridge::auxprop(n, s.z.data(), std::exp(lt), Pv, -1, Zv, aux.data());
    if (std::isfinite(lt) && std::isfinite(lp) && std::isfinite(Zl) && std::isfinite(Zv) &&
        std::fabs(Zl - Zv) <= 0.3 * std::max(std::fabs(Zl), std::fabs(Zv))) {
      lnTc = lt;
      lnPc = lp;
      e.tcrtpe = s.tc = std::exp(lt);
      e.pcrtpe = std::exp(lp);
      s.pc = e.pcrtpe * 1e5;
    }
  }
  insert(best);
}

// ---------------------------------------------------------------- tracer

namespace {

// Every ln K also changes sign where the sweep passes an azeotrope of the feed:
// there the feed is liquid and vapour at once, on two distinct roots, while at
// the critical point the two roots merge. The point predicted at the sign change
// is taken for the critical point only when the feed's liquid and vapour roots
// there are within 30 % in Z (the prediction lies close to, not exactly at, the
// critical point, where the roots still differ by a few per cent).
constexpr double kCriticalZ = 0.3;

bool azeotrope(int n, const double* pe) {
  const double* z = fluid_module::store.z.data();
  const double T = std::exp(pe[n]);
  double Pl = std::exp(pe[n + 1]), Pv = Pl, Zl = 0, Zv = 0;
  Vec aux{};
  eos_bridge::auxprop(n, z, T, Pl, 1, Zl, aux.data());
  eos_bridge::auxprop(n, z, T, Pv, -1, Zv, aux.data());
  return std::fabs(Zl - Zv) > kCriticalZ * std::max(std::fabs(Zl), std::fabs(Zv));
}

}  // namespace

void resetextrema() {
  Store& e = env;
  const fluid_module::Store& s = fluid_module::store;
  e.pmaxpe = e.p_tmaxpe = s.pc / 1e5;
  e.tmaxpe = e.t_pmaxpe = s.tc;
}

bool cp_and_extrema(int n, int ispec, const double* dpnt, const double* a) {
  Store& e = env;
  fluid_module::Store& s = fluid_module::store;
  const int np = e.npnt;
  const double h = X(ispec, np) - X(ispec, np - 1);
  Vec pe{};
  bool located = false;
  int k = -1;
  double big = 0;
  for (int i = 0; i < n; ++i)
    if (std::fabs(dpnt[i]) > big) {
      big = std::fabs(dpnt[i]);
      k = i;
    }
  if (k >= 0) {  // a tangent with all ln K entries zero has no component to follow
    const double ka = X(k, np), kb = X(k, np - 1);
    if (ka * kb <= 0 && h != 0) {
      double t = ka == kb ? 0 : ka / (ka - kb) * (-h);
      for (int it = 0; it < 6; ++it) {
        double val = 0, dval = 0;
        value(n, k, t, a, val, dval);
        double corr = -val / dval;
        if (!std::isfinite(corr)) break;
        while (std::fabs(corr) >= std::fabs(h)) corr /= 2;
        t += corr;
        if (std::fabs(corr) <= 0.001) break;
      }
      extrapolate(n, np, ispec, a, t, pe.data());
      if (!azeotrope(n, pe.data())) {
        located = true;
        e.tcrtpe = std::exp(pe[n]);
        e.pcrtpe = std::exp(pe[n + 1]);
        s.tc = e.tcrtpe;
        s.pc = e.pcrtpe * 1e5;
      }
    }
  }
  for (int j = n; j <= n + 1; ++j) {
    const double r = tan_col(np - 1)[j] / tan_col(np - 1)[ispec];
    const double c2 = c(a, 2, j), c3 = c(a, 3, j), c4 = c(a, 4, j);
    if (!(r * c2 <= 0)) continue;
    const double u = (c3 / c4) / (-3);
    double ts = u * (1 + std::sqrt((c2 / c3) / u + 1));
    if ((ts + h) * ts > 0) ts = c2 / (3 * c4 * ts);
    // A cubic without a real turning point (c4 = 0, negative discriminant) gives
    // no extremum to record.
    if (!std::isfinite(ts)) continue;
    extrapolate(n, np, ispec, a, ts, pe.data());
    const double Te = std::exp(pe[n]), Pe = std::exp(pe[n + 1]);
    const bool maximum = 3 * c4 * ts + c3 <= 0;
    if (j == n) {
      if (maximum) {
        e.tmaxpe = Te;
        e.p_tmaxpe = Pe;
      } else {
        e.tminpe = Te;
        e.p_tminpe = Pe;
      }
    } else {
      if (maximum) {
        e.pmaxpe = Pe;
        e.t_pmaxpe = Te;
      } else {
        e.pminpe = Pe;
        e.t_pminpe = Te;
      }
    }
  }
  return located;
}

void critpntstrategy(int n, int ispec, const double* a, double& ds, double* pnt) {
  const Store& e = env;
  const fluid_module::Store& s = fluid_module::store;
  const int np = e.npnt;
  if (ispec < n) {
    const double A = X(ispec, np), B = pnt[ispec];
    if (A * B <= 0) {
      const double target = -(A / B) <= 3 ? -A : A / 3;
      ds = target - A;
    } else if (A / B > 3) {
      ds = A / 3 - A;
    } else {
      return;
    }
  } else if (ispec == n) {
    const double T = std::exp(pnt[n]);
    if (!(0.999 < T / s.tc && T / s.tc < 1.001)) return;
    const double T1 = T >= s.tc ? 1.001 * T : 0.999 * T;
    ds = std::log(T1) - X(n, np);
  } else {
    const double P = std::exp(pnt[n + 1]), pc = s.pc / 1e5;
    if (!(0.999 < P / pc && P / pc < 1.001)) return;
    const double P1 = P >= pc ? 1.001 * P : 0.999 * P;
    ds = std::log(P1) - X(n + 1, np);
  }
  extrapolate(n, np, ispec, a, ds, pnt);
}

namespace {

bool has_nan(int n, const double* pnt) {
  for (int i = 0; i < n; ++i)
    if (std::isnan(pnt[i])) return true;
  return false;
}

bool dew_start_agrees(int n, const double* z, const double* pnt) {
  Vec K{}, x{}, y{};
  double T = 0, P = 0;
  unwrap(n, z, 1, pnt, K.data(), T, P, x.data(), y.data());
  return flash_agrees(n, z, T, P, x.data());
}

}  // namespace

namespace {

// One sweep of the trace: from its start point on the low-pressure end of the
// bubble line (sweep 0) or of the dew line (sweep 1), the points of the
// continuation stored until the sweep has gone round or breaks off.
class Sweep {
 public:
  Sweep(int n, const double* z, int sweep, double tmin_max, double tmax_min, Vec& pnt, Vec& dpnt)
      : n_(n), z_(z), sweep_(sweep), tmax_min_(tmax_min), T0_(tmin_max), pnt_(pnt), dpnt_(dpnt) {}

  // The sweep's start point: the bubble end from the ideal solution at the
  // highest component Tmin, the dew end at one hundredth of the first stored
  // pressure (without a stored point of this trace the upper bound).
  void start() {
    if (sweep_ == 0) {
      bubble_start();
    } else {
      const Store& e = env;
      P0_ = e.npnt > 0 ? std::clamp(std::exp(X(n_ + 1, 1)) / 100, 1e-5, 1e-4) : 1e-4;
      dew_start();
    }
  }

  // Points until the sweep is complete (true) or breaks off with ierr.
  bool trace(int& ierr) {
    Store& e = env;
    ip_.fill(0);
    T_start_ = T_last_ = std::exp(pnt_[n_]);
    for (;;) {
      if (restarted(ierr)) ierr = 0;
      if (ierr != 0) break;
      if (complete()) return true;
      int pox = 0, poy = 0;
      newtonsolver(n_, z_, phase_x_, phase_y_, sweep_, ispec_, first_, dsmax_, ds_, ip_.data(), pnt_.data(),
                   dpnt_.data(), pox, poy, iter_, ierr);
      // The dew-end sweep's first point must be the feed's dew point: a start
      // that converged onto another solution (the feed two-phase there, split
      // into other phases) is a failed start.
      if (ierr == 0 && first_ && sweep_ == 1 && !dew_start_agrees(n_, z_, pnt_.data())) ierr = kBadStart;
      if (ierr != 0) continue;
      const double P = store_point();
      phase_x_ *= pox;
      phase_y_ *= poy;
      first_ = false;
      if ((sweep_ == 0 && e.npnt >= kBubbleSweepLimit) || e.npnt >= kMaxPoints)
        ierr = kPointLimit;
      else if (P > 1000)
        ierr = kPressureLimit;
    }
    // A bubble-end sweep that broke off without going round ran from a start
    // above its cricondenbar towards the high pressures: its points lie on the
    // part of the bubble line that the dew-end sweep reaches from the other side,
    // in the opposite order. The dew-end sweep traces the envelope alone.
    if (sweep_ == 0 && !went_round_ && !(T_peak_ > T_first_ + 1)) e.npnt = 0;
    return false;
  }

 private:
  // Ideal solution at T0 (at 1e-5 bar when its pressure is lower), then
  // successive substitution holding P; a start with NaN ln K is made again 10 K
  // higher, at most ten times.
  void bubble_start() {
    for (;;) {
      idealsolution(n_, z_, 0, n_, T0_, pnt_.data());
      if (std::exp(pnt_[n_ + 1]) < 1e-5) idealsolution(n_, z_, 0, n_ + 1, 1e-5, pnt_.data());
      successsubst(n_, z_, 0, n_ + 1, pnt_.data(), conv_, berr_);
      if (!has_nan(n_, pnt_.data()) || retries_ == 10) return;
      T0_ += 10;
      ++retries_;
    }
  }

  // Ideal solution at the pressure P0, then successive substitution holding it.
  void dew_start() {
    idealsolution(n_, z_, 1, n_ + 1, P0_, pnt_.data());
    successsubst(n_, z_, 1, n_ + 1, pnt_.data(), conv_, berr_);
  }

  // A first point that failed is started again, within ten retries of the sweep.
  // A light component dilute in a heavy one: at the heavy component's low
  // temperature limit the substitution can swing between its step limits and
  // leave a start from which Newton diverges; the bubble end then starts 10 K
  // higher. A failing dew-end start is made from a pressure twice as high (a
  // start a few kelvin warmer). True when started again.
  bool restarted(int ierr) {
    if (!(ierr == kBadStart && first_ && retries_ < 10)) return false;
    ++retries_;
    if (sweep_ == 0) {
      T0_ += 10;
      bubble_start();
    } else {
      P0_ *= 2;
      dew_start();
    }
    T_start_ = T_last_ = std::exp(pnt_[n_]);
    return true;
  }

  // Complete when the sweep has come back below its start temperature after
  // going round (over the critical point, or at least up from its first point),
  // or above the lowest component Tmax. A sweep that only falls from its first
  // point started on its line above the cricondenbar (a gas dissolved in a heavy
  // liquid has no bubble point at the ideal-solution pressure of the start): it
  // goes on.
  bool complete() const {
    return !first_ && (((went_round_ || T_peak_ > T_first_ + 1) && T_last_ < T_start_ - 1) || T_last_ > tmax_min_);
  }

  // Stores the converged point and its tangent, sets the next step and the
  // phases of the next point, and predicts it. Returns the point's P [bar].
  double store_point() {
    Store& e = env;
    ++e.npnt;
    std::copy(pnt_.begin(), pnt_.begin() + n_ + 2, col(e.npnt));
    std::copy(dpnt_.begin(), dpnt_.begin() + n_ + 2, tan_col(e.npnt));
    T_last_ = std::exp(pnt_[n_]);
    if (first_) T_first_ = T_peak_ = T_last_;
    T_peak_ = std::max(T_peak_, T_last_);
    const double P = std::exp(pnt_[n_ + 1]);
    selectspecvar(n_, dpnt_.data(), ispec_);
    calcstepsize(n_, iter_, first_, pnt_.data(), ispec_, ds_, dsmax_);
    updintpolarr(n_, ispec_, pnt_.data(), dpnt_.data(), ip_.data());
    // Past the critical point the feed and the incipient phase exchange roles
    // (on a bubble-end sweep the feed is the vapour of the dew line now): each
    // is evaluated on the other root from here on. Otherwise the feed would be
    // held on its liquid root where a vapour-like root exists as well, and the
    // sweep would break off on the dew line.
    if (!first_ && cp_and_extrema(n_, ispec_, dpnt_.data(), ip_.data())) {
      phase_x_ = -phase_x_;
      phase_y_ = -phase_y_;
      went_round_ = true;
    }
    if (first_ && sweep_ == 1) e.vap_idx = e.npnt;
    extrapolate(n_, e.npnt, ispec_, ip_.data(), ds_, pnt_.data());
    if (!first_) critpntstrategy(n_, ispec_, ip_.data(), ds_, pnt_.data());
    return P;
  }

  const int n_;
  const double* z_;
  const int sweep_;
  const double tmax_min_;
  double T0_, P0_ = 0;
  int retries_ = 0;
  bool conv_ = false;
  int berr_ = 0;
  Vec& pnt_;
  Vec& dpnt_;
  std::array<double, 4 * kMaxVars> ip_{};
  bool first_ = true, went_round_ = false;
  int phase_x_ = 1, phase_y_ = -1, ispec_ = n_ + 1, iter_ = 0;
  double ds_ = 1, dsmax_ = 2;
  double T_start_ = 0, T_last_ = 0, T_first_ = 0, T_peak_ = 0;
};

// The cricondentherm and cricondenbar of the stored points where they exceed the
// tracer's, into both stores, with the low-temperature ends of the two lines.
void store_extremes(int n) {
  Store& e = env;
  fluid_module::Store& s = fluid_module::store;
  if (e.npnt > 0) {
    int jt = 1, jp = 1;
    for (int j = 2; j <= e.npnt; ++j) {
      if (X(n, j) > X(n, jt)) jt = j;
      if (X(n + 1, j) > X(n + 1, jp)) jp = j;
    }
    if (std::exp(X(n, jt)) > e.tmaxpe) {
      e.tmaxpe = std::exp(X(n, jt));
      e.p_tmaxpe = std::exp(X(n + 1, jt));
    }
    if (std::exp(X(n + 1, jp)) > e.pmaxpe) {
      e.pmaxpe = std::exp(X(n + 1, jp));
      e.t_pmaxpe = std::exp(X(n, jp));
    }
  }
  s.tcritherm = e.tmaxpe;
  s.pcritherm = e.p_tmaxpe * 1e5;
  s.tcribar = e.t_pmaxpe;
  s.pcribar = e.pmaxpe * 1e5;
  if (e.npnt > 0) {
    const int bub = e.vap_idx == 1 ? e.npnt : 1, dew = e.vap_idx == 1 ? 1 : e.npnt;
    e.tminbub = std::exp(X(n, bub));
    e.tmindew = std::exp(X(n, dew));
  }
}

// The extremes of the cubics between stored points lie short of the envelope's
// where the steps are long next to the critical point (the cricondenbar and
// cricondentherm too low, and bubble and dew points between refused as out of
// range). Each is solved on the envelope next to the highest stored point and
// replaces the estimate when it is at least as high as every stored point.
void refine_extremes(int n, const double* z) {
  Store& e = env;
  fluid_module::Store& s = fluid_module::store;
  double top_T = -HUGE_VAL, top_P = -HUGE_VAL;
  for (int j = 1; j <= e.npnt; ++j) {
    top_T = std::max(top_T, X(n, j));
    top_P = std::max(top_P, X(n + 1, j));
  }
  double vmax = 0, smax = 0;
  if (refine_extreme(n, z, n + 1, vmax, smax) && vmax >= top_P) {
    e.pmaxpe = std::exp(vmax);
    e.t_pmaxpe = std::exp(smax);
    s.tcribar = e.t_pmaxpe;
    s.pcribar = e.pmaxpe * 1e5;
  }
  if (refine_extreme(n, z, n, vmax, smax) && vmax >= top_T) {
    e.tmaxpe = std::exp(vmax);
    e.p_tmaxpe = std::exp(smax);
    s.tcritherm = e.tmaxpe;
    s.pcritherm = e.p_tmaxpe * 1e5;
  }
}

}  // namespace

void calc_phaseenv(int n, const double* z, int& ierr) {
  Store& e = env;
  const fluid_module::Store& s = fluid_module::store;
  resetextrema();
  e.hasphaseenv = true;
  e.vap_idx = 0;
  e.npnt = 0;
  e.debug = 0;
  double tmin_max = 0, tmax_min = HUGE_VAL;
  for (int i = 0; i < n; ++i) {
    tmin_max = std::max(tmin_max, s.tmin[i]);
    tmax_min = std::min(tmax_min, s.tmax[i]);
  }
  // The bubble-end sweep, and the dew-end sweep where that one is not complete.
  Vec pnt{}, dpnt{};
  double q = 0;
  ierr = 0;
  bool complete = false;
  e.whole = false;
  for (int sweep = 0; sweep < 2 && !complete; ++sweep) {
    q = sweep;
    ierr = 0;
    Sweep sw(n, z, sweep, tmin_max, tmax_min, pnt, dpnt);
    sw.start();
    complete = sw.trace(ierr);
  }
  postprocphaseenv(n, q, ierr);
  if (ierr != 0) return;
  e.whole = e.npnt > 0;
  store_extremes(n);
  insertcritpnt(ierr);
  if (ierr != 0) return;
  refine_extremes(n, z);
}

}  // namespace phaseenv
