// Association: the strengths Delta between site types with their derivatives,
// and the site fractions X with every derivative, solved by damped substitution.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"

namespace eos_base {

using fluid_module::store;

// ---------------------------------------------------------------- association strength
namespace {

constexpr int kS = fluid_module::kMaxSite;

// Exponential factor E = exp(eps/T) - 1 and its first two temperature derivatives.
struct EFactor {
  double e, e1, e2, e3;
};
EFactor e_factor(double eps, double T) {
  const double u = eps / T;
  EFactor f;
  f.e = std::exp(eps * (1 / T)) - 1;
  f.e1 = -(eps / (T * T)) * (f.e + 1);
  f.e2 = -((u + 2) / T) * f.e1;
  f.e3 = ((u + 1) * (2 / T) * f.e1 - (u + 2) * f.e2) / T;
  return f;
}

// Calls f(i, j, a, b, pos, c, E) for every written entry of the chosen branch:
// branch 0 the mixture, 1 one component (n = 1 or icomp), c = kap sigma^3.
template <class F>
void for_sites(int n, int icomp, double T, const double* sig, F&& f) {
  auto pair = [&](int i, int j) {
    const double s = sig[i + n * j];
    const double c = store.kap_hb(i, j) * s * s * s;
    for (int a = 0; a < store.nhb_typ[i]; ++a)
      for (int b = 0; b < store.nhb_typ[j]; ++b) {
        const int pos = i + n * (j + n * (a + kS * b));
        f(i, j, pos, c, e_factor(store.eps_hb(i, j, a, b), T));
      }
  };
  if (n == 1) {
    pair(0, 0);
  } else if (icomp >= 1) {
    pair(icomp - 1, icomp - 1);
  } else {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) pair(i, j);
  }
}

// Element of a contact-value argument for the pair: the scalar under the simplified variant.
int gpos(int n, int i, int j) { return store.is_simp ? 0 : i + n * j; }

void density_member(int n, int icomp, double T, const double* sig, const double* g, double* out) {
  for_sites(n, icomp, T, sig, [&](int i, int j, int pos, double c, const EFactor& e) {
    const int gi = (n == 1) ? 0 : gpos(n, i, j);
    out[pos] = c * g[gi] * e.e;
  });
}

// Composition members: result(i,j,a,b,k...) = c E gx(i,j,k...) over `count` index combinations.
void composition_member(int n, double T, const double* sig, const double* gx, int count, double* out) {
  const int nd = n * n * kS * kS;
  const int np = store.is_simp ? 1 : n * n;
  for_sites(n, 0, T, sig, [&](int i, int j, int pos, double c, const EFactor& e) {
    const double ce = c * e.e;
    const int gi = store.is_simp ? 0 : i + n * j;
    for (int k = 0; k < count; ++k) out[pos + nd * k] = ce * gx[gi + np * k];
  });
}

}  // namespace

void calc_deltaab(int n, int icomp, double T, const double* sig, const double* g, double* delta) {
  density_member(n, icomp, T, sig, g, delta);
}
void calc_ddeltaab_drho(int n, int icomp, double T, const double* sig, const double* g, double* out) {
  density_member(n, icomp, T, sig, g, out);
}
void calc_d2deltaab_drho2(int n, int icomp, double T, const double* sig, const double* g, double* out) {
  density_member(n, icomp, T, sig, g, out);
}
void calc_d3deltaab_drho3(int n, int icomp, double T, const double* sig, const double* g, double* out) {
  density_member(n, icomp, T, sig, g, out);
}
void calc_d4deltaab_drho4(int n, int icomp, double T, const double* sig, const double* g, double* out) {
  density_member(n, icomp, T, sig, g, out);
}

void calc_ddeltaab_dt(int n, double T, const double* sig, const double* g, const double* g_t, double* out) {
  for_sites(n, 0, T, sig, [&](int i, int j, int pos, double c, const EFactor& e) {
    const int p = gpos(n, i, j);
    out[pos] = c * (g_t[p] * e.e + g[p] * e.e1);
  });
}
void calc_d2deltaab_dt2(int n, double T, const double* sig, const double* g, const double* g_t, const double* g_tt,
                        double* out) {
  for_sites(n, 0, T, sig, [&](int i, int j, int pos, double c, const EFactor& e) {
    const int p = gpos(n, i, j);
    out[pos] = c * (g_tt[p] * e.e + 2 * g_t[p] * e.e1 + g[p] * e.e2);
  });
}
void calc_d3deltaab_dt3(int n, double T, const double* sig, const double* g, const double* g_t, const double* g_tt,
                        const double* g_ttt, double* out) {
  for_sites(n, 0, T, sig, [&](int i, int j, int pos, double c, const EFactor& e) {
    const int p = gpos(n, i, j);
    out[pos] = c * (g_ttt[p] * e.e + 3 * g_tt[p] * e.e1 + 3 * g_t[p] * e.e2 + g[p] * e.e3);
  });
}
void calc_d2deltaab_dtdrho(int n, double T, const double* sig, const double* g_r, const double* g_rt, double* out) {
  calc_ddeltaab_dt(n, T, sig, g_r, g_rt, out);
}
void calc_d3deltaab_dtdrhodrho(int n, double T, const double* sig, const double* g_rr, const double* g_rrt,
                               double* out) {
  calc_ddeltaab_dt(n, T, sig, g_rr, g_rrt, out);
}
void calc_d3deltaab_dtdtdrho(int n, double T, const double* sig, const double* g_r, const double* g_rt,
                             const double* g_rtt, double* out) {
  calc_d2deltaab_dt2(n, T, sig, g_r, g_rt, g_rtt, out);
}

void calc_ddeltaab_dx(int n, double T, const double* sig, const double* g_x, double* out) {
  composition_member(n, T, sig, g_x, n, out);
}
void calc_d2deltaab_drhodx(int n, double T, const double* sig, const double* g_rx, double* out) {
  composition_member(n, T, sig, g_rx, n, out);
}
void calc_d2deltaab_dxdx(int n, double T, const double* sig, const double* g_xx, double* out) {
  composition_member(n, T, sig, g_xx, n * n, out);
}
void calc_d3deltaab_drhodxdx(int n, double T, const double* sig, const double* g_rxx, double* out) {
  composition_member(n, T, sig, g_rxx, n * n, out);
}
void calc_d3deltaab_dxdxdx(int n, double T, const double* sig, const double* g_xxx, double* out) {
  composition_member(n, T, sig, g_xxx, n * n * n, out);
}

void calc_d2deltaab_dtdx(int n, double T, const double* sig, const double* g_x, const double* g_tx, double* out) {
  const int nd = n * n * kS * kS;
  const int np = store.is_simp ? 1 : n * n;
  for_sites(n, 0, T, sig, [&](int i, int j, int pos, double c, const EFactor& e) {
    const int gi = store.is_simp ? 0 : i + n * j;
    for (int k = 0; k < n; ++k) out[pos + nd * k] = c * (g_tx[gi + np * k] * e.e + g_x[gi + np * k] * e.e1);
  });
}

// ---------------------------------------------------------------- damped substitution
namespace {

constexpr double kNewWeight = 0.7;
constexpr double kOldWeight = 1 - 0.7;  // 0.30000000000000004 as evaluated
constexpr int kMaxSweeps = 1000;

double tolerance(double rho) { return rho < 0.01 ? 1e-12 : (rho < 0.2 ? 1e-11 : 1e-10); }

// Scratch of the iterations, reused by every call (grown, never shrunk).
std::vector<double> new_values, constant_part, cycle_values;
double* scratch(std::vector<double>& v, std::size_t size) {
  if (v.size() < size) v.resize(size);
  return v.data();
}

// The form of an iteration: the mixture, or component j alone. The components
// with association sites are listed (in order): the sums over the mixture pass
// over the others, which add nothing (a mixture of 19 with three associating
// components swept its sums over all 19 in every iteration).
struct Form {
  int only = -1;  // -1 the mixture, else the one component
  bool sequential = false;
  int count = 0;  // associating components of the mixture
  int sites[fluid_module::kMaxComp];
  explicit Form(int n, int only_ = -1, bool sequential_ = false) : only(only_), sequential(sequential_) {
    for (int k = 0; k < n; ++k)
      if (store.nhb_typ[k] > 0) sites[count++] = k;
  }
};
Form form_of(int n, int icomp) {
  if (n == 1) return Form(n, 0, true);
  if (icomp >= 1) return Form(n, icomp - 1, true);
  return Form(n);
}

int xpos(int n, int i, int a) { return i + n * a; }
int dpos(int n, int i, int k, int a, int b) { return i + n * (k + n * (a + kS * b)); }

// Calls f(i, a, c, pos) for every iterated entry: components of the form, their
// site types, and every combination c of `combos` composition indices.
template <class F>
void for_entries(int n, const Form& form, int combos, F&& f) {
  for (int c = 0; c < combos; ++c)
    for (int q = 0; q < form.count; ++q) {
      const int i = form.sites[q];
      if (form.only >= 0 && i != form.only) continue;
      for (int a = 0; a < store.nhb_typ[i]; ++a) f(i, a, c, xpos(n, i, a) + kS * n * c);
    }
}

// Weighted sum over the partner sites: sum_k w_k sum_b nhb_no(k,b) v(k, b).
template <class V>
double site_sum(int n, const double* x, const Form& form, V&& v) {
  double s = 0;
  if (form.only >= 0) {
    const int k = form.only;
    for (int b = 0; b < store.nhb_typ[k]; ++b) s += store.nhb_no(k, b) * v(k, b);
    return s;
  }
  for (int q = 0; q < form.count; ++q) {
    const int k = form.sites[q];
    const double w = x[k];
    for (int b = 0; b < store.nhb_typ[k]; ++b) s += w * store.nhb_no(k, b) * v(k, b);
  }
  return s;
}

// Damped substitution of Y with start value `start`: every entry of all
// components (and combinations) is started, the entries of the form iterated
// with new values from newval(i, a, c, pos).
//
// True when the values it ends with are far from the solution: the sweeps ran
// out, or the rate of the last two sweeps leaves more than ten times tol to go. In the
// one-component form, where the site types are replaced in turn, two site types
// that bond only to each other (water, the alcohols) make the difference of their
// two fractions a mode that shrinks by a factor of only 1 - 0.7 X per sweep:
// methanol's liquid at 205 K (X 0.004) ended its 1000 sweeps with the two
// fractions 0.3 % on either side of the solution, water's at 259 K stopped on
// changes below tol 30 tol short of it. The callers then solve the equations
// directly; the values of ordinary states (a few sweeps, or a tail within ten
// times tol) stay those of the substitution.
template <class NewVal>
bool damped(int n, const Form& form, int combos, double tol, double start, double* Y, int& flag, NewVal&& newval) {
  for_entries(n, Form(n), combos, [&](int, int, int, int pos) { Y[pos] = start; });
  double* nv = form.sequential ? nullptr : scratch(new_values, static_cast<std::size_t>(kS) * n * combos);
  double err = 1, last = 0;
  int sweeps = 0;
  // Where the values settle to within their last digits while their error measure
  // stays above tol (entries whose last digit is coarser than tol), the rounded
  // update can cycle: the values after a sweep equal, bit for bit, those of a
  // sweep `period` earlier, and from there every sweep repeats the cycle to the
  // last one. Then the sweeps run only until the count left is a whole number of
  // cycles, and the count is set to its end: values, err and last are those the
  // remaining sweeps would end with. The values of the sweeps since the error
  // first stopped falling are kept for the comparison (the last kLag of them).
  constexpr int kLag = 8;
  int stalled_from = -1, period = 0, entries = 0;
  double* ring = nullptr;
  auto same_as = [&](int lag) {
    const double* r = ring + entries * ((sweeps - lag) % kLag);
    int q = 0;
    bool same = true;
    for_entries(n, form, combos, [&](int, int, int, int pos) {
      same = same && std::bit_cast<std::uint64_t>(Y[pos]) == std::bit_cast<std::uint64_t>(r[q]);
      ++q;
    });
    return same;
  };
  while (err > tol && sweeps < kMaxSweeps) {
    last = err;
    err = 0;
    if (form.sequential) {
      for_entries(n, form, combos, [&](int i, int a, int c, int pos) {
        const double v = newval(i, a, c, pos);
        err += std::abs(v - Y[pos]);
        Y[pos] = kNewWeight * v + kOldWeight * Y[pos];
      });
    } else {
      for_entries(n, form, combos, [&](int i, int a, int c, int pos) { nv[pos] = newval(i, a, c, pos); });
      for_entries(n, form, combos, [&](int, int, int, int pos) {
        err += std::abs(nv[pos] - Y[pos]);
        Y[pos] = kNewWeight * nv[pos] + kOldWeight * Y[pos];
      });
    }
    ++sweeps;
    if (!(err > tol) || sweeps >= kMaxSweeps) break;
    if (period == 0 && stalled_from < 0 && err >= last) {
      stalled_from = sweeps;
      for_entries(n, form, combos, [&](int, int, int, int) { ++entries; });
      ring = scratch(cycle_values, static_cast<std::size_t>(entries) * kLag);
    }
    if (period == 0 && stalled_from >= 0) {
      for (int lag = 1; lag <= kLag && sweeps - lag >= stalled_from && period == 0; ++lag)
        if (same_as(lag)) period = lag;
      double* r = ring + entries * (sweeps % kLag);
      int q = 0;
      for_entries(n, form, combos, [&](int, int, int, int pos) { r[q++] = Y[pos]; });
    }
    if (period > 0 && (kMaxSweeps - sweeps) % period == 0) {
      if (period == 1) last = err;
      sweeps = kMaxSweeps;
    }
  }
  // A non-finite error measure is no convergence.
  flag = err <= tol ? 0 : 1;
  if (!std::isfinite(err)) return false;
  if (flag != 0) return true;
  // The change per sweep falls by rate = err / last; what is left to go is
  // about the last damped change times rate / (1 - rate).
  constexpr double kFar = 10;
  if (sweeps < 2) return false;
  const double rate = err / last;
  return rate >= 1 || kNewWeight * err * rate > kFar * tol * (1 - rate);
}

// The iterated entries of a form: component, site type and position in X.
struct Entry {
  int i, a, pos;
};
std::vector<Entry> entries_of(int n, const Form& form) {
  std::vector<Entry> e;
  for_entries(n, form, 1, [&](int i, int a, int, int pos) { e.push_back({i, a, pos}); });
  return e;
}

// Weight of partner site type b of component k in the sums of a form.
double partner_weight(const double* x, const Form& form, int k, int b) {
  return (form.only >= 0 ? 1.0 : x[k]) * store.nhb_no(k, b);
}

// Solves A z = b in place for `rhs` right-hand sides (column c of b at b + m c),
// A (m x m, column-major) by Gaussian elimination with partial pivoting. False
// when a pivot is zero or not a number.
bool dense_solve(int m, std::vector<double>& A, int rhs, double* b) {
  for (int k = 0; k < m; ++k) {
    int p = k;
    for (int r = k + 1; r < m; ++r)
      if (std::abs(A[r + m * k]) > std::abs(A[p + m * k])) p = r;
    const double piv = A[p + m * k];
    if (!(std::abs(piv) > 0) || !std::isfinite(piv)) return false;
    if (p != k) {
      for (int c = 0; c < m; ++c) std::swap(A[k + m * c], A[p + m * c]);
      for (int c = 0; c < rhs; ++c) std::swap(b[k + m * c], b[p + m * c]);
    }
    for (int r = k + 1; r < m; ++r) {
      const double f = A[r + m * k] / piv;
      if (f == 0) continue;
      for (int c = k; c < m; ++c) A[r + m * c] -= f * A[k + m * c];
      for (int c = 0; c < rhs; ++c) b[r + m * c] -= f * b[k + m * c];
    }
  }
  for (int c = 0; c < rhs; ++c)
    for (int k = m - 1; k >= 0; --k) {
      double v = b[k + m * c];
      for (int j = k + 1; j < m; ++j) v -= A[k + m * j] * b[j + m * c];
      b[k + m * c] = v / A[k + m * k];
    }
  return true;
}

// The site fractions solved to rounding by Newton's method on the mass-action
// equations X (1 + rho F) = 1 from the substitution's values (close to them). flag
// 0 when the steps settle.
[[gnu::noinline, gnu::cold]] void newton_sites(int n, const double* x, const Form& form, double rho,
                                               const double* delta, double* X, int& flag) {
  const std::vector<Entry> e = entries_of(n, form);
  const int m = static_cast<int>(e.size());
  std::vector<double> J(static_cast<std::size_t>(m) * m), d(m), F(m), X0(m);
  for (int p = 0; p < m; ++p) X0[p] = X[e[p].pos];
  // A Newton step that fails leaves the substitution's values.
  auto keep = [&]() {
    for (int p = 0; p < m; ++p) X[e[p].pos] = X0[p];
  };
  for (int it = 0; it < 30; ++it) {
    for (int p = 0; p < m; ++p) {
      double f = 0;
      for (int q = 0; q < m; ++q)
        f += partner_weight(x, form, e[q].i, e[q].a) * X[e[q].pos] * delta[dpos(n, e[p].i, e[q].i, e[p].a, e[q].a)];
      F[p] = f;
      d[p] = -(X[e[p].pos] * (1 + rho * f) - 1);
    }
    for (int p = 0; p < m; ++p)
      for (int q = 0; q < m; ++q)
        J[p + m * q] = (p == q ? 1 + rho * F[p] : 0) + X[e[p].pos] * rho * partner_weight(x, form, e[q].i, e[q].a) *
                                                          delta[dpos(n, e[p].i, e[q].i, e[p].a, e[q].a)];
    if (!dense_solve(m, J, 1, d.data())) return keep();
    // Fractions stay in (0, 1]; a step that must be cut that far finds no solution.
    double t = 1;
    for (int k = 0;; ++k) {
      bool inside = true;
      for (int p = 0; p < m; ++p) {
        const double v = X[e[p].pos] + t * d[p];
        if (!(v > 0 && v <= 1)) inside = false;
      }
      if (inside) break;
      if (k == 60) return keep();
      t /= 2;
    }
    double change = 0;
    for (int p = 0; p < m; ++p) {
      X[e[p].pos] += t * d[p];
      change = std::max(change, std::abs(t * d[p]) / X[e[p].pos]);
    }
    if (!std::isfinite(change)) return keep();
    if (t == 1 && change < 1e-12) {
      flag = 0;
      return;
    }
  }
  keep();
}

// The linear equations of a derivative, (1 + rho X^2 Delta W) Y = c0, solved
// directly for every combination; flag 0 when they are solved.
[[gnu::noinline, gnu::cold]] void solve_linear(int n, const double* x, const Form& form, int combos, double rho,
                                               const double* D, const double* X, const double* c0, double* Y,
                                               int& flag) {
  const int nx = kS * n;
  const std::vector<Entry> e = entries_of(n, form);
  const int m = static_cast<int>(e.size());
  std::vector<double> A(static_cast<std::size_t>(m) * m), b(static_cast<std::size_t>(m) * combos);
  for (int p = 0; p < m; ++p) {
    const double xp = X[e[p].pos];
    for (int q = 0; q < m; ++q)
      A[p + m * q] = (p == q ? 1 : 0) + rho * xp * xp * partner_weight(x, form, e[q].i, e[q].a) *
                                            D[dpos(n, e[p].i, e[q].i, e[p].a, e[q].a)];
    for (int c = 0; c < combos; ++c) b[p + m * c] = c0[e[p].pos + nx * c];
  }
  if (!dense_solve(m, A, combos, b.data())) return;
  for (int p = 0; p < m; ++p)
    for (int c = 0; c < combos; ++c) Y[e[p].pos + nx * c] = b[p + m * c];
  flag = 0;
}

// The linear iterations of the derivatives: new = c0(i,a,c) - rho X(i,a)^2 sum Y(k,b,c) Delta(i,k,a,b).
// c0 is computed once per entry by `constant`. Where the substitution is slow
// (see damped) the equations (1 + rho X^2 Delta W) Y = c0 are solved directly.
//
// The sweeps are the whole cost (every combination of a second composition
// derivative, n^2 of them, sweeps its own equations), so what they take from
// the entries and partners is laid out once: per entry p its position, rho X^2
// (as rho X X) and its row of Delta over the partners q, per partner the weight
// (x_k) nhb_no and position. The sums are those of site_sum term by term.
struct LinearLayout {
  static constexpr int kMax = fluid_module::kMaxComp * kS;
  int m = 0;
  int pos[kMax];             // xpos of entry (and partner) p
  int entry_of[kMax];        // entry of an xpos
  double rx[kMax], w[kMax];  // rho X X of entry p; weight of partner q
  std::vector<double> d;     // Delta(p, q) at d[q + m p]
};
LinearLayout layout;

void lay_out(int n, const double* x, const Form& form, double rho, const double* D, const double* X) {
  LinearLayout& L = layout;
  L.m = 0;
  int ent[LinearLayout::kMax][2];
  for_entries(n, form, 1, [&](int i, int a, int, int pos) {
    ent[L.m][0] = i;
    ent[L.m][1] = a;
    L.pos[L.m] = pos;
    L.entry_of[pos] = L.m;
    const double xi = X[pos];
    L.rx[L.m] = rho * xi * xi;
    L.w[L.m] = form.only >= 0 ? static_cast<double>(store.nhb_no(i, a)) : x[i] * store.nhb_no(i, a);
    ++L.m;
  });
  const int m = L.m;
  L.d.resize(static_cast<std::size_t>(m) * m);
  for (int p = 0; p < m; ++p)
    for (int q = 0; q < m; ++q) L.d[q + m * p] = D[dpos(n, ent[p][0], ent[q][0], ent[p][1], ent[q][1])];
}

template <class C0>
void linear(int n, const double* x, const Form& form, int combos, double rho, double tol, const double* D,
            const double* X, double* Y, int& flag, C0&& constant) {
  double* c0 = scratch(constant_part, static_cast<std::size_t>(kS) * n * combos);
  for_entries(n, form, combos, [&](int i, int a, int c, int pos) { c0[pos] = constant(i, a, c); });
  const int nx = kS * n;
  lay_out(n, x, form, rho, D, X);
  const LinearLayout& L = layout;
  const int m = L.m;
  const bool slow = damped(n, form, combos, tol, 0.0, Y, flag, [&](int i, int a, int c, int pos) {
    const int p = L.entry_of[xpos(n, i, a)];
    const double* Yc = Y + nx * c;
    const double* dp = L.d.data() + m * p;
    double s = 0;
    for (int q = 0; q < m; ++q) s += L.w[q] * (Yc[L.pos[q]] * dp[q]);
    return c0[pos] - L.rx[p] * s;
  });
  if (slow) solve_linear(n, x, form, combos, rho, D, X, c0, Y, flag);
}

}  // namespace

// Flattened: the sweeps are the whole cost, and the site sums called through
// lambdas were left as calls.
[[gnu::flatten]] void calc_xnhb(int n, const double* x, int icomp, double rho, const double* delta, double* X, int& flag) {
  const Form form = form_of(n, icomp);
  const bool slow = damped(n, form, 1, tolerance(rho), 1.0, X, flag, [&](int i, int a, int, int) {
    const double F = site_sum(n, x, form, [&](int k, int b) { return X[xpos(n, k, b)] * delta[dpos(n, i, k, a, b)]; });
    return 1 / (1 + rho * F);
  });
  if (slow) newton_sites(n, x, form, rho, delta, X, flag);
}

// ---------------------------------------------------------------- temperature family
void calc_dxnhb_dt(int n, const double* x, double rho, const double* D, const double* D1, const double* X, double* X1,
                   int& flag) {
  const Form form(n);
  linear(n, x, form, 1, rho, tolerance(rho), D, X, X1, flag, [&](int i, int a, int) {
    const double xi = X[xpos(n, i, a)];
    return -rho * xi * xi * site_sum(n, x, form, [&](int k, int b) { return X[xpos(n, k, b)] * D1[dpos(n, i, k, a, b)]; });
  });
}

void calc_d2xnhb_dt2(int n, const double* x, double rho, const double* D, const double* D1, const double* D2,
                     const double* X, const double* X1, double* X2, int& flag) {
  const Form form(n);
  linear(n, x, form, 1, rho, tolerance(rho), D, X, X2, flag, [&](int i, int a, int) {
    const int p = xpos(n, i, a);
    const double s = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return 2 * X1[q] * D1[d] + X[q] * D2[d];
    });
    return 2 * X1[p] * X1[p] / X[p] - rho * X[p] * X[p] * s;
  });
}

void calc_d3xnhb_dt3(int n, const double* x, double rho, const double* D, const double* D1, const double* D2,
                     const double* D3, const double* X, const double* X1, const double* X2, double* X3, int& flag) {
  const Form form(n);
  linear(n, x, form, 1, rho, tolerance(rho) * 1e-3, D, X, X3, flag, [&](int i, int a, int) {
    const int p = xpos(n, i, a);
    const double s = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return 3 * X2[q] * D1[d] + 3 * X1[q] * D2[d] + X[q] * D3[d];
    });
    return 6 * X1[p] * (X[p] * X2[p] - X1[p] * X1[p]) / (X[p] * X[p]) - rho * X[p] * X[p] * s;
  });
}

// ---------------------------------------------------------------- density family
[[gnu::flatten]] void calc_dxnhb_drho(int n, const double* x, int icomp, double rho, const double* D, const double* D1,
                     const double* X, double* X1, int& flag) {
  const Form form = form_of(n, icomp);
  linear(n, x, form, 1, rho, tolerance(rho), D, X, X1, flag, [&](int i, int a, int) {
    const int p = xpos(n, i, a);
    const double F = site_sum(n, x, form, [&](int k, int b) { return X[xpos(n, k, b)] * D[dpos(n, i, k, a, b)]; });
    const double F1 = site_sum(n, x, form, [&](int k, int b) { return X[xpos(n, k, b)] * D1[dpos(n, i, k, a, b)]; });
    return -X[p] * X[p] * (F + rho * F1);
  });
}

void calc_d2xnhb_drho2(int n, const double* x, int icomp, double rho, const double* D, const double* D1,
                       const double* D2, const double* X, const double* X1, double* X2, int& flag) {
  const Form form = form_of(n, icomp);
  linear(n, x, form, 1, rho, tolerance(rho), D, X, X2, flag, [&](int i, int a, int) {
    const int p = xpos(n, i, a);
    const double F1 = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return X1[q] * D[d] + X[q] * D1[d];
    });
    const double F2 = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return 2 * X1[q] * D1[d] + X[q] * D2[d];
    });
    return 2 * X1[p] * X1[p] / X[p] - X[p] * X[p] * (2 * F1 + rho * F2);
  });
}

void calc_d3xnhb_drho3(int n, const double* x, int icomp, double rho, const double* D, const double* D1,
                       const double* D2, const double* D3, const double* X, const double* X1, const double* X2,
                       double* X3, int& flag) {
  const Form form = form_of(n, icomp);
  linear(n, x, form, 1, rho, tolerance(rho), D, X, X3, flag, [&](int i, int a, int) {
    const int p = xpos(n, i, a);
    const double F2 = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return X2[q] * D[d] + 2 * X1[q] * D1[d] + X[q] * D2[d];
    });
    const double F3 = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return 3 * X2[q] * D1[d] + 3 * X1[q] * D2[d] + X[q] * D3[d];
    });
    return 6 * X1[p] * (X[p] * X2[p] - X1[p] * X1[p]) / (X[p] * X[p]) - X[p] * X[p] * (3 * F2 + rho * F3);
  });
}

void calc_d4xnhb_drho4(int n, const double* x, int icomp, double rho, const double* D, const double* D1,
                       const double* D2, const double* D3, const double* D4, const double* X, const double* X1,
                       const double* X2, const double* X3, double* X4, int& flag) {
  const Form form = form_of(n, icomp);
  linear(n, x, form, 1, rho, tolerance(rho), D, X, X4, flag, [&](int i, int a, int) {
    const int p = xpos(n, i, a);
    const double F3 = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return X3[q] * D[d] + 3 * X2[q] * D1[d] + 3 * X1[q] * D2[d] + X[q] * D3[d];
    });
    const double F4 = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return 4 * X3[q] * D1[d] + 6 * X2[q] * D2[d] + 4 * X1[q] * D3[d] + X[q] * D4[d];
    });
    const double xi = X[p], x1 = X1[p], x2 = X2[p], x3 = X3[p];
    const double head = (1 / xi) * (6 * x2 * x2 + x1 * (8 * x3 - (1 / xi) * x1 * (36 * x2 - (1 / xi) * 24 * x1 * x1)));
    return head - xi * xi * (4 * F3 + rho * F4);
  });
}

// ---------------------------------------------------------------- composition family
namespace {
// Strides of the composition-derivative arrays.
struct Strides {
  int nx, nd;  // one composition index of X arrays (5 n) and of Delta arrays (25 n^2)
  Strides(int n) : nx(kS * n), nd(kS * kS * n * n) {}
};

// Sum over the site types of component l alone (a direct term from dx_l).
template <class V>
double direct(int l, V&& v) {
  double s = 0;
  for (int b = 0; b < store.nhb_typ[l]; ++b) s += store.nhb_no(l, b) * v(b);
  return s;
}
}  // namespace

void calc_dxnhb_dx(int n, const double* x, double rho, const double* D, const double* D_l, const double* X,
                   double* X_l, int& flag) {
  const Form form(n);
  const Strides st(n);
  linear(n, x, form, n, rho, tolerance(rho), D, X, X_l, flag, [&](int i, int a, int l) {
    const int p = xpos(n, i, a);
    const double Dl = direct(l, [&](int b) { return X[xpos(n, l, b)] * D[dpos(n, i, l, a, b)]; });
    const double S = site_sum(n, x, form, [&](int k, int b) { return X[xpos(n, k, b)] * D_l[dpos(n, i, k, a, b) + st.nd * l]; });
    return -rho * X[p] * X[p] * (Dl + S);
  });
}

void calc_d2xnhb_dxdx(int n, const double* x, double rho, const double* D, const double* D_l, const double* D_lm,
                      const double* X, const double* X_l, double* X_lm, int& flag) {
  const Form form(n);
  const Strides st(n);
  linear(n, x, form, n * n, rho, tolerance(rho), D, X, X_lm, flag, [&](int i, int a, int c) {
    const int l = c % n, m = c / n;
    const int p = xpos(n, i, a);
    // D_l;m: the direct term of l differentiated by x_m.
    auto dir = [&](int u, int v) {
      return direct(u, [&](int b) {
        const int q = xpos(n, u, b), d = dpos(n, i, u, a, b);
        return X_l[q + st.nx * v] * D[d] + X[q] * D_l[d + st.nd * v];
      });
    };
    const double S = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return X_l[q + st.nx * l] * D_l[d + st.nd * m] + X_l[q + st.nx * m] * D_l[d + st.nd * l] +
             X[q] * D_lm[d + st.nd * c];
    });
    return 2 * X_l[p + st.nx * l] * X_l[p + st.nx * m] / X[p] - rho * X[p] * X[p] * (dir(l, m) + dir(m, l) + S);
  });
}

void calc_d3xnhb_dxdxdx(int n, const double* x, double rho, const double* D, const double* D_l, const double* D_lm,
                        const double* D_lmp, const double* X, const double* X_l, const double* X_lm,
                        double* X_lmp, int& flag) {
  const Form form(n);
  const Strides st(n);
  linear(n, x, form, n * n * n, rho, tolerance(rho), D, X, X_lmp, flag, [&](int i, int a, int c) {
    const int l = c % n, m = (c / n) % n, pp = c / (n * n);
    const int p = xpos(n, i, a);
    auto xl = [&](int q, int u) { return X_l[q + st.nx * u]; };
    auto xlm = [&](int q, int u, int v) { return X_lm[q + st.nx * (u + n * v)]; };
    auto dl = [&](int d, int u) { return D_l[d + st.nd * u]; };
    auto dlm = [&](int d, int u, int v) { return D_lm[d + st.nd * (u + n * v)]; };
    // D_u;vw: the direct term of u differentiated by x_v and x_w.
    auto dir = [&](int u, int v, int w) {
      return direct(u, [&](int b) {
        const int q = xpos(n, u, b), d = dpos(n, i, u, a, b);
        return xlm(q, v, w) * D[d] + xl(q, v) * dl(d, w) + xl(q, w) * dl(d, v) + X[q] * dlm(d, v, w);
      });
    };
    const double S = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return xlm(q, l, m) * dl(d, pp) + xlm(q, l, pp) * dl(d, m) + xlm(q, m, pp) * dl(d, l) + xl(q, l) * dlm(d, m, pp) +
             xl(q, m) * dlm(d, l, pp) + xl(q, pp) * dlm(d, l, m) + X[q] * D_lmp[d + st.nd * c];
    });
    const double Xp = X[p];
    const double head = (xlm(p, l, m) * xl(p, pp) + xlm(p, l, pp) * xl(p, m) + xlm(p, m, pp) * xl(p, l) -
                         3 * xl(p, l) * xl(p, m) * xl(p, pp) / Xp) *
                        2 / Xp;
    return head - rho * Xp * Xp * (dir(l, m, pp) + dir(m, l, pp) + dir(pp, l, m) + S);
  });
}

// ---------------------------------------------------------------- mixed derivatives
void calc_d2xnhb_drhodt(int n, const double* x, double rho, const double* D, const double* D_t, const double* D_r,
                        const double* D_rt, const double* X, const double* X_t, const double* X_r, double* Y,
                        int& flag) {
  const Form form(n);
  linear(n, x, form, 1, rho, tolerance(rho), D, X, Y, flag, [&](int i, int a, int) {
    const int p = xpos(n, i, a);
    const double s = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return X_t[q] * D[d] + X[q] * D_t[d] + rho * (X_t[q] * D_r[d] + X[q] * D_rt[d] + X_r[q] * D_t[d]);
    });
    return 2 * X_t[p] * X_r[p] / X[p] - X[p] * X[p] * s;
  });
}

void calc_d3xnhb_drhodtdt(int n, const double* x, double rho, const double* D, const double* D_t, const double* D_tt,
                          const double* D_r, const double* D_rt, const double* D_rtt, const double* X,
                          const double* X_t, const double* X_tt, const double* X_r, const double* X_rt, double* Y,
                          int& flag) {
  const Form form(n);
  linear(n, x, form, 1, rho, tolerance(rho), D, X, Y, flag, [&](int i, int a, int) {
    const int p = xpos(n, i, a);
    const double s = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return X[q] * D_tt[d] + 2 * X_t[q] * D_t[d] + X_tt[q] * D[d] +
             rho * (2 * X_t[q] * D_rt[d] + 2 * X_rt[q] * D_t[d] + X[q] * D_rtt[d] + X_r[q] * D_tt[d] + X_tt[q] * D_r[d]);
    });
    const double Xp = X[p];
    return (4 * Xp * X_t[p] * X_rt[p] + 2 * X_r[p] * (Xp * X_tt[p] - 3 * X_t[p] * X_t[p])) / (Xp * Xp) - Xp * Xp * s;
  });
}

void calc_d3xnhb_drhodrhodt(int n, const double* x, double rho, const double* D, const double* D_t,
                            const double* D_r, const double* D_rr, const double* D_rt, const double* D_rrt,
                            const double* X, const double* X_t, const double* X_r, const double* X_rr,
                            const double* X_rt, double* Y, int& flag) {
  const Form form(n);
  linear(n, x, form, 1, rho, tolerance(rho), D, X, Y, flag, [&](int i, int a, int) {
    const int p = xpos(n, i, a);
    const double s = site_sum(n, x, form, [&](int k, int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return 2 * (X[q] * D_rt[d] + X_t[q] * D_r[d] + X_r[q] * D_t[d] + X_rt[q] * D[d]) +
             rho * (2 * X_r[q] * D_rt[d] + 2 * X_rt[q] * D_r[d] + X[q] * D_rrt[d] + X_t[q] * D_rr[d] + X_rr[q] * D_t[d]);
    });
    const double Xp = X[p];
    return (4 * Xp * X_r[p] * X_rt[p] + 2 * X_t[p] * (Xp * X_rr[p] - 3 * X_r[p] * X_r[p])) / (Xp * Xp) - Xp * Xp * s;
  });
}

void calc_d2xnhb_drhodx(int n, const double* x, double rho, const double* D, const double* D_k, const double* D_r,
                        const double* D_rk, const double* X, const double* X_k, const double* X_r, double* Y,
                        int& flag) {
  const Form form(n);
  const Strides st(n);
  const double rinv = 1 / rho;
  linear(n, x, form, n, rho, tolerance(rho), D, X, Y, flag, [&](int i, int a, int k) {
    const int p = xpos(n, i, a);
    const double s = site_sum(n, x, form, [&](int j, int b) {
      const int q = xpos(n, j, b), d = dpos(n, i, j, a, b);
      return X_k[q + st.nx * k] * D_r[d] + X_r[q] * D_k[d + st.nd * k] + X[q] * D_rk[d + st.nd * k];
    });
    const double dk = direct(k, [&](int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return X[q] * D_r[d] + X_r[q] * D[d];
    });
    return (2 * X_r[p] / X[p] + rinv) * X_k[p + st.nx * k] - rho * X[p] * X[p] * (s + dk);
  });
}

void calc_d2xnhb_dtdx(int n, const double* x, double rho, const double* D, const double* D_k, const double* D_t,
                      const double* D_tk, const double* X, const double* X_k, const double* X_t, double* Y,
                      int& flag) {
  const Form form(n);
  const Strides st(n);
  linear(n, x, form, n, rho, tolerance(rho), D, X, Y, flag, [&](int i, int a, int k) {
    const int p = xpos(n, i, a);
    const double s = site_sum(n, x, form, [&](int j, int b) {
      const int q = xpos(n, j, b), d = dpos(n, i, j, a, b);
      return X_k[q + st.nx * k] * D_t[d] + X_t[q] * D_k[d + st.nd * k] + X[q] * D_tk[d + st.nd * k];
    });
    const double dk = direct(k, [&](int b) {
      const int q = xpos(n, k, b), d = dpos(n, i, k, a, b);
      return X[q] * D_t[d] + X_t[q] * D[d];
    });
    return 2 * X_t[p] * X_k[p + st.nx * k] / X[p] - rho * X[p] * X[p] * (s + dk);
  });
}

void calc_d3xnhb_drhodxdx(int n, const double* x, double rho, const double* D, const double* D_k,
                          const double* D_kl, const double* D_r, const double* D_rk, const double* D_rkl,
                          const double* X, const double* X_k, const double* X_kl, const double* X_r,
                          const double* X_rk, double* Y, int& flag) {
  const Form form(n);
  const Strides st(n);
  const double rinv = 1 / rho;
  linear(n, x, form, n * n, rho, tolerance(rho), D, X, Y, flag, [&](int i, int a, int c) {
    const int k = c % n, l = c / n;
    const int p = xpos(n, i, a);
    auto xk = [&](int q, int u) { return X_k[q + st.nx * u]; };
    auto xrk = [&](int q, int u) { return X_rk[q + st.nx * u]; };
    auto dk = [&](int d, int u) { return D_k[d + st.nd * u]; };
    auto drk = [&](int d, int u) { return D_rk[d + st.nd * u]; };
    const double s = site_sum(n, x, form, [&](int j, int b) {
      const int q = xpos(n, j, b), d = dpos(n, i, j, a, b);
      return X_kl[q + st.nx * c] * D_r[d] + xrk(q, k) * dk(d, l) + xk(q, k) * drk(d, l) + xrk(q, l) * dk(d, k) +
             xk(q, l) * drk(d, k) + X_r[q] * D_kl[d + st.nd * c] + X[q] * D_rkl[d + st.nd * c];
    });
    auto dir = [&](int u, int v) {  // sum over the sites of u: X_v D_r + X_rv D + X_r D_v + X D_rv
      return direct(u, [&](int b) {
        const int q = xpos(n, u, b), d = dpos(n, i, u, a, b);
        return xk(q, v) * D_r[d] + xrk(q, v) * D[d] + X_r[q] * dk(d, v) + X[q] * drk(d, v);
      });
    };
    const double Xp = X[p];
    const double xkp = xk(p, k), xlp = xk(p, l), xklp = X_kl[p + st.nx * c];
    const double head = (2 / Xp) * (xrk(p, l) * xkp + xrk(p, k) * xlp + X_r[p] * xklp - 3 * X_r[p] * xkp * xlp / Xp) +
                        (xklp - 2 * xkp * xlp / Xp) * rinv;
    return head - rho * Xp * Xp * (s + dir(k, l) + dir(l, k));
  });
}

}  // namespace eos_base
