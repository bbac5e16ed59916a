// Dispersion: combining rules with the coded temperature-dependent binary
// parameters, the mean segment number and coefficient sets, the perturbation
// integrals I1 and I2, the compressibility term C1 and the mixing sums.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"

namespace eos_base {

using fluid_module::store;

namespace {
// F(x) for the last few x asked for (the flash evaluates several compositions in
// turn), kept between calls and compared bit for bit, so the answer is always the
// one F gives (F depends on x and on constants only). A new x replaces the one
// kept longest.
template <class R, R (*F)(double)>
const R& last_of(double x) {
  // Each instantiation has its own four slots, since the statics belong to the pair of R and F.
  // The returned reference stays good until its slot is reused, which takes at least four further
  // new x.
  constexpr int kKept = 4;
  static std::uint64_t key[kKept];
  static R value[kKept];
  static int kept = 0, last = 0, oldest = 0;
  // Comparing bits rather than values keeps 0.0 and -0.0 apart and lets a NaN match itself, so a
  // hit needs exactly the same input.
  const std::uint64_t k = std::bit_cast<std::uint64_t>(x);
  // The slot used last is tried first, as repeated calls with one x are the common case.
  if (kept > 0 && k == key[last]) return value[last];
  for (int i = 0; i < kept; ++i)
    if (key[i] == k) {
      last = i;
      return value[i];
    }
  // Slots fill in order 0 to 3, then are replaced round robin. With a, b, c, d kept, a fifth x
  // goes to slot 0 and oldest becomes 1. A hit does not move oldest, so age counts from insertion
  // and not from last use.
  if (kept < kKept) {
    last = kept++;
  } else {
    last = oldest;
    oldest = (oldest + 1) % kKept;
  }
  value[last] = F(x);
  key[last] = k;
  return value[last];
}
}  // namespace

// ---------------------------------------------------------------- combining rules
namespace {

// The parameter with its first and second temperature derivatives. Two orders are enough, because
// the correlations below are at most quadratic in T.
struct Kij {
  double k, k1, k2;
};

// The effective binary parameter of a stored value and its temperature derivatives.
Kij coded_kij(double v, double T) {
  // Below 1000 the stored number is the parameter itself and does not vary with T. The larger
  // values tested next are codes that select a correlation. They are whole numbers a double holds
  // exactly, so == is reliable.
  if (v < 1000) return {v, 0, 0};
  // Horner form of a quadratic in T, followed by its two derivatives. At T = 300 the value is
  // (0.00222 - 0.000744) * 300 - 0.533 = -0.0902 and the slope is 0.000732.
  if (v == 1111) return {(0.00222 - 2.48e-06 * T) * T - 0.533, 0.00222 - 4.96e-06 * T, -4.96e-06};
  // A linear correlation, so the second derivative is zero. At T = 300 it gives 0.157269 - 0.1111
  // = 0.046169.
  if (v == 1112) return {0.00052423 * T - 0.1111, 0.00052423, 0};
  if (v == 1113) return {0.00030186 * T - 0.0675, 0.00030186, 0};
  if (v == 1114) return {0.00045279 * T - 0.28, 0.00045279, 0};
  if (v == 1115) return {0.00045715 * T - 0.2166, 0.00045715, 0};
  if (v == 2222) return {(0.00473 - 5.33e-06 * T) * T - 0.947, 0.00473 - 1.066e-05 * T, -1.066e-05};
  // A number of 1000 or more that matches no code comes back unchanged as a constant parameter.
  return {v, 0, 0};
}

// The energy parameter varies as eps_i(T) = epsil (1 + saftpar / T). The next three functions are
// its exact derivatives, so a change to this form must be carried into all of them. T must not be
// zero.
double eps_t0(int i, double T) { return (store.saftpar[i] / T + 1) * store.epsil[i]; }
double eps_t1(int i, double T) { return -store.epsil[i] * store.saftpar[i] / (T * T); }
double eps_t2(int i, double T) { return 2 * store.epsil[i] * store.saftpar[i] / (T * T * T); }
double eps_t3(int i, double T) { return -6 * store.epsil[i] * store.saftpar[i] / (T * T * T * T); }

// r_i = eps_i'/eps_i and its first two temperature derivatives.
struct R {
  double r, r1, r2;
};
// The logarithmic rate r = eps'/eps makes derivatives of sqrt(eps_i eps_j) simple, since the
// root's rate is the mean of the two r. Here r1 = eps''/eps - r^2, and r2 follows by
// differentiating once more. The argument e must be eps_i at this same T and not zero.
R log_rates(int i, double T, double e) {
  const double a = eps_t1(i, T), b = eps_t2(i, T), c = eps_t3(i, T);
  return {a / e, (b - a * a / e) / e, (c - 3 * b * a / e + 2 * a * a * a / (e * e)) / e};
}

}  // namespace

// The n by n tables here are stored by columns, entry (i, j) at i + n * j. With n = 3, pair (1, 2)
// is at 7.
void ps_calc_kij(int n, double T, double* kij) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) kij[i + n * j] = coded_kij(store.k_ij(i, j), T).k;
}
void calc_dkij_dt(int n, double T, double* dkij) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) dkij[i + n * j] = coded_kij(store.k_ij(i, j), T).k1;
}
void calc_d2kij_dt2(int n, double, double* d2kij) {
  // The second derivative is a constant in each correlation of coded_kij, so the temperature
  // argument is ignored and 300.0 is only a placeholder. A correlation of higher order would need
  // the real T here.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) d2kij[i + n * j] = coded_kij(store.k_ij(i, j), 300.0).k2;
}
void calc_d3kij_dt3(int n, double, double* d3kij) {
  // The third derivative of a polynomial of degree two or less is zero. calc_d3sigeps_dt3 relies
  // on this too, by leaving out the k''' term.
  for (int e = 0; e < n * n; ++e) d3kij[e] = 0;
}

// Fills the energies, the pair diameters and the pair energies at T. The derivative routines below
// take eps and epsij from here, so it has to run first and at the same T.
void calc_sigeps(int n, int icomp, double T, double* eps, double* sig, double* epsij) {
  // For a single component only its own entries are written and the rest of the arrays keep what
  // they held. The mixture derivatives read every eps[i], so they need the full branch below.
  if (n == 1 || icomp >= 1) {
    // icomp counts from 1, so icomp = 2 selects index 1. With n = 1 the index is 0 whatever icomp
    // says.
    const int i = n == 1 ? 0 : icomp - 1;
    eps[i] = eps_t0(i, T);
    sig[i + n * i] = store.sigma[i];
    epsij[i + n * i] = eps[i];
    return;
  }
  for (int i = 0; i < n; ++i) eps[i] = eps_t0(i, T);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // The diagonal takes the pure values directly, so a k_ij stored for a component with itself
      // has no effect here.
      if (i == j) {
        sig[i + n * i] = store.sigma[i];
        epsij[i + n * i] = eps[i];
      } else {
        const double k = coded_kij(store.k_ij(i, j), T).k;
        // Arithmetic mean for the diameter, and geometric mean reduced by (1 - k) for the energy.
        // Diameters 3 and 4 give 3.5; energies 200 and 242 with k = 0.05 give 0.95 * 220 = 209.
        sig[i + n * j] = (store.sigma[i] + store.sigma[j]) * 0.5;
        epsij[i + n * j] = (1 - k) * std::sqrt(eps[i] * eps[j]);
      }
    }
}

// Differentiates (1 - k) S with S = sqrt(eps_i eps_j). Both factors depend on T, because k may
// come from a correlation.
void calc_dsigeps_dt(int n, double T, const double* eps, const double* epsij, double* depsij) {
  if (n == 1) {
    depsij[0] = eps_t1(0, T) * epsij[0] / eps[0];
    return;
  }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int e = i + n * j;
      if (i == j) {
        // On the diagonal epsij equals eps_i, so this reduces to eps_i'.
        depsij[e] = epsij[e] * eps_t1(i, T) / eps[i];
        continue;
      }
      const Kij k = coded_kij(store.k_ij(i, j), T);
      const double S = std::sqrt(eps[i] * eps[j]);
      // The mean of the two logarithmic rates is S'/S, so S * g below is S' and the root need not
      // be differentiated again.
      const double g = 0.5 * (log_rates(i, T, eps[i]).r + log_rates(j, T, eps[j]).r);
      depsij[e] = -k.k1 * S + (1 - k.k) * S * g;
    }
}

void calc_d2sigeps_dt2(int n, double T, const double* eps, const double* epsij, const double* depsij,
                       double* d2epsij) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int e = i + n * j;
      const R ri = log_rates(i, T, eps[i]);
      if (n == 1 || i == j) {
        // From r1 = e''/e - (e'/e)^2 follows e'' = e'^2 / e + e r1. This needs depsij from
        // calc_dsigeps_dt at the same T.
        d2epsij[e] = depsij[e] * depsij[e] / epsij[e] + epsij[e] * ri.r1;
        continue;
      }
      const R rj = log_rates(j, T, eps[j]);
      const Kij k = coded_kij(store.k_ij(i, j), T);
      const double S = std::sqrt(eps[i] * eps[j]);
      const double g = 0.5 * (ri.r + rj.r), g1 = 0.5 * (ri.r1 + rj.r1);
      const double S1 = g * S;
      // Product rule for (1 - k) S: -k'' S - 2 k' S' + (1 - k) S'', where S'' = g' S + S'^2 / S.
      d2epsij[e] = -k.k2 * S - 2 * k.k1 * S1 + (1 - k.k) * (g1 * S + S1 * S1 / S);
    }
}

// Rebuilds everything from eps and the correlations; the lower derivative tables are accepted but
// not read.
void calc_d3sigeps_dt3(int n, double T, const double* eps, const double*, const double*, const double*,
                       double* d3epsij) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const R ri = log_rates(i, T, eps[i]), rj = log_rates(j, T, eps[j]);
      // The diagonal goes through the general formula as well. There S is eps_i and g is its own
      // rate, so with a zero k_ij(i, i) the result is eps_i'''.
      const Kij k = coded_kij(store.k_ij(i, j), T);
      const double S = std::sqrt(eps[i] * eps[j]);
      const double g = 0.5 * (ri.r + rj.r), g1 = 0.5 * (ri.r1 + rj.r1), g2 = 0.5 * (ri.r2 + rj.r2);
      const double S1 = g * S;
      const double S2 = S1 * S1 / S + g1 * S;
      // S'' is (g^2 + g') S; differentiating that gives S'' g + 2 g' S' + g'' S, with S1 / S
      // standing for g.
      const double S3 = S2 * (S1 / S) + 2 * g1 * S1 + g2 * S;
      // Product rule with binomial factors 3 and 3. The term -k''' S is absent because k''' is
      // zero.
      d3epsij[i + n * j] = -3 * k.k2 * S1 - 3 * k.k1 * S2 + (1 - k.k) * S3;
    }
}

// ---------------------------------------------------------------- mean segment number
namespace {
struct AbSets {
  double a[4][7], b[4][7];  // value, first, second, third m-derivative
};
// Each coefficient is c0 + A c1 + C c2 with A = (m - 1) / m and C = A (m - 2) / m. At m = 1 only
// the first row counts; at m = 2, A = 0.5 and C = 0. The mean segment number must not be zero.
AbSets compute_ab_sets(double m) {
  AbSets s{};
  const double u = 1 / m, A = 1 - u, C = A * (A - u);
  for (int i = 0; i < 7; ++i) {
    const double(*c)[7] = nullptr;
    for (int w = 0; w < 2; ++w) {
      c = w == 0 ? store.ap : store.bp;
      double(*o)[7] = w == 0 ? s.a : s.b;
      o[0][i] = c[0][i] + A * c[1][i] + C * c[2][i];
      // With u = 1/m, A' = u^2 and C' = (3 - 4u) u^2. The next two lines differentiate the same
      // pair again, giving factors -2u^3 with (3 - 6u) and 6u^4 with (3 - 8u).
      o[1][i] = (c[1][i] + (3 - 4 * u) * c[2][i]) * u * u;
      o[2][i] = -(c[1][i] + (3 - 6 * u) * c[2][i]) * 2 * u * u * u;
      o[3][i] = (c[1][i] + (3 - 8 * u) * c[2][i]) * 6 * u * u * u * u;
    }
  }
  return s;
}
// The sets of the last m asked for: the routines of one state ask for the same m
// several times.
const AbSets& ab_sets(double m) { return last_of<AbSets, compute_ab_sets>(m); }
}  // namespace

// Sets the mean segment number and the eight coefficient rows derived from it. The integrals read
// those rows and C1 reads mmean, so this must run for the current composition before either is
// evaluated.
void set_mmean(int n, const double* x, int icomp) {
  double m = 0;
  if (n == 1)
    m = store.mseg[0];
  else if (icomp >= 1)
    m = store.mseg[icomp - 1];
  else
    for (int i = 0; i < n; ++i) m += x[i] * store.mseg[i];
  // Stored before the early return below, so mmean is right even when the rows are left alone.
  store.mmean = m;
  // The routines of one state set the same m in turn: the sets are written again
  // only when they are not already those of m (the first value of every row is
  // checked against the one written, so a store cleared or loaded since is
  // written again).
  static std::uint64_t written = ~std::uint64_t{0};
  // Holds the leading value of each row as last written, in the order of rows: a, b, then the pair
  // for each higher derivative.
  static double first[8] = {};
  const std::uint64_t key = std::bit_cast<std::uint64_t>(m);
  double* const rows[8] = {store.apar.data(),    store.bpar.data(),    store.apar_x.data(),   store.bpar_x.data(),
                           store.apar_xx.data(), store.bpar_xx.data(), store.apar_xxx.data(), store.bpar_xxx.data()};
  // Matching m alone is not enough, as the store may have changed in between. The differences of
  // the eight leading values are joined with OR, so one altered bit forces a rewrite. Code that
  // alters a row elsewhere but keeps its first element would go unnoticed, so such code must
  // change that element too.
  if (key == written) {
    std::uint64_t diff = 0;
    for (int r = 0; r < 8; ++r) diff |= std::bit_cast<std::uint64_t>(rows[r][0]) ^ std::bit_cast<std::uint64_t>(first[r]);
    if (diff == 0) return;
  }
  const AbSets& s = ab_sets(m);
  written = key;
  for (int k = 0; k < 4; ++k) {
    first[2 * k] = s.a[k][0];
    first[2 * k + 1] = s.b[k][0];
  }
  // Whole rows: the copies vectorise (element by element, interleaved, they do not).
  auto row = [](const double* from, std::array<double, 7>& to) {
    for (int i = 0; i < 7; ++i) to[i] = from[i];
  };
  row(s.a[0], store.apar);
  row(s.b[0], store.bpar);
  row(s.a[1], store.apar_x);
  row(s.b[1], store.bpar_x);
  row(s.a[2], store.apar_xx);
  row(s.b[2], store.bpar_xx);
  row(s.a[3], store.apar_xxx);
  row(s.b[3], store.bpar_xxx);
}

void calc_abpar(double* ca, double* cb) {
  // Evaluates the same polynomials as order zero of compute_ab_sets, but straight from mmean and
  // without touching the kept sets.
  const double m = store.mmean, A = 1 - 1 / m, C = (1 - 1 / m) * (1 - 2 / m);
  for (int i = 0; i < 7; ++i) {
    ca[i] = store.ap[0][i] + A * store.ap[1][i] + C * store.ap[2][i];
    cb[i] = store.bp[0][i] + A * store.bp[1][i] + C * store.bp[2][i];
  }
}

// The mean segment number is linear in x with slope m_k, so the chain rule gives c'(m) m_k.
// Component k has its seven coefficients at 7 * k onwards.
void calc_dabpar_dx(int n, double* dca, double* dcb) {
  const AbSets& s = ab_sets(store.mmean);
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < 7; ++i) {
      dca[i + 7 * k] = s.a[1][i] * store.mseg[k];
      dcb[i + 7 * k] = s.b[1][i] * store.mseg[k];
    }
}

void calc_d2abpar_dxdx(int n, double* d2ca, double* d2cb) {
  const AbSets& s = ab_sets(store.mmean);
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < 7; ++i) {
        // Since m is linear in x its own second derivative vanishes, and c''(m) m_k m_l is the
        // complete result.
        const double mm = store.mseg[k] * store.mseg[l];
        d2ca[i + 7 * (k + n * l)] = s.a[2][i] * mm;
        d2cb[i + 7 * (k + n * l)] = s.b[2][i] * mm;
      }
}

void calc_d3abpar_dxdxdx(int n, double* d3ca, double* d3cb) {
  const AbSets& s = ab_sets(store.mmean);
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < 7; ++i) {
          // One factor per differentiation, by the same linearity. The coefficient index runs
          // fastest in the output, then j, k and l.
          const double mm = store.mseg[j] * store.mseg[k] * store.mseg[l];
          d3ca[i + 7 * (j + n * (k + n * l))] = s.a[3][i] * mm;
          d3cb[i + 7 * (j + n * (k + n * l))] = s.b[3][i] * mm;
        }
}

// ---------------------------------------------------------------- perturbation integrals
namespace {

// The coefficient set of I1 (w = 0) or I2 (w = 1) and its m-derivatives.
struct Coef {
  const double* c;
  const double* c1;
  const double* c2;
  const double* c3;
};
Coef coef(int w) {
  if (w == 0) return {store.apar.data(), store.apar_x.data(), store.apar_xx.data(), store.apar_xxx.data()};
  return {store.bpar.data(), store.bpar_x.data(), store.bpar_xx.data(), store.bpar_xxx.data()};
}

// eta^p, zero for a negative power.
struct Powers {
  double p[8];
  explicit Powers(double eta) {
    p[0] = 1;
    for (int i = 1; i < 8; ++i) p[i] = p[i - 1] * eta;
  }
  // The zero lets the sums below run from i = 0 without a special case: differentiating eta^0
  // gives a term whose factor i is zero, and the table is never read at a negative index.
  double operator()(int e) const { return e < 0 ? 0.0 : p[e]; }
};

// Sum over i of f(i) c_i eta^(i - shift), falling factorial weights given by f (zero
// below i = shift). The powers are formed as the loop goes (1, then one product per
// step, as Powers forms them) and stay in registers: a table of them written one
// value at a time and read two at a time by the vectorised sum stalls the loads.
template <class F>
double poly(const double* c, double eta, int shift, F&& f) {
  double s = 0, p = 1;
  for (int i = shift; i < 7; ++i) {
    const double w = f(i);
    if (w != 0) s += w * c[i] * p;
    p *= eta;
  }
  return s;
}

template <class F>
void both(F&& f, double& o1, double& o2) {
  o1 = f(coef(0));
  o2 = f(coef(1));
}

}  // namespace

void calc_intgpert(double eta, double& i1, double& i2) {
  both([&](const Coef& c) { return poly(c.c, eta, 0, [](int) { return 1.0; }); }, i1, i2);
}
void calc_dintgpert_deta(double eta, double& i1, double& i2) {
  both([&](const Coef& c) { return poly(c.c, eta, 0, [](int i) { return i + 1.0; }); }, i1, i2);
}
void calc_d2intgpert_deta2(double eta, double& i1, double& i2) {
  // Second derivative of eta * I. The third and fourth orders below continue the same falling
  // factorial, each starting one power later because the lower terms have vanished.
  both([&](const Coef& c) { return poly(c.c, eta, 1, [](int i) { return (i + 1.0) * i; }); }, i1, i2);
}
void calc_d3intgpert_deta3(double eta, double& i1, double& i2) {
  both([&](const Coef& c) { return poly(c.c, eta, 2, [](int i) { return (i + 1.0) * i * (i - 1); }); }, i1, i2);
}
void calc_d4intgpert_deta4(double eta, double& i1, double& i2) {
  both([&](const Coef& c) { return poly(c.c, eta, 3, [](int i) { return (i + 1.0) * i * (i - 1) * (i - 2); }); }, i1,
       i2);
}
void calc_dintgpert_dt(double eta, double et, double& i1, double& i2) {
  both([&](const Coef& c) { return et * poly(c.c, eta, 1, [](int i) { return double(i); }); }, i1, i2);
}
void calc_d2intgpert_dt2(double eta, double et, double ett, double& i1, double& i2) {
  both(
      [&](const Coef& c) {
        // Chain rule of second order: I' eta_TT + I'' eta_T^2, with I' and I'' the plain eta
        // derivatives of I.
        return ett * poly(c.c, eta, 1, [](int i) { return double(i); }) +
               et * et * poly(c.c, eta, 2, [](int i) { return double(i) * (i - 1); });
      },
      i1, i2);
}
void calc_d3intgpert_dt3(double eta, double et, double ett, double ettt, double& i1, double& i2) {
  both(
      [&](const Coef& c) {
        // Third order of the same chain: I' eta_TTT + 3 I'' eta_T eta_TT + I''' eta_T^3.
        return ettt * poly(c.c, eta, 1, [](int i) { return double(i); }) +
               3 * et * ett * poly(c.c, eta, 2, [](int i) { return double(i) * (i - 1); }) +
               et * et * et * poly(c.c, eta, 3, [](int i) { return double(i) * (i - 1) * (i - 2); });
      },
      i1, i2);
}
void calc_d2intgpert_detadt(double eta, double et, double& i1, double& i2) {
  // Temperature derivative of d(eta I)/deta, so the weights are again those with the factor i + 1.
  // The same holds for the two mixed derivatives that follow.
  both([&](const Coef& c) { return et * poly(c.c, eta, 1, [](int i) { return (i + 1.0) * i; }); }, i1, i2);
}
void calc_d3intgpert_detadt2(double eta, double et, double ett, double& i1, double& i2) {
  both(
      [&](const Coef& c) {
        return ett * poly(c.c, eta, 1, [](int i) { return (i + 1.0) * i; }) +
               et * et * poly(c.c, eta, 2, [](int i) { return (i + 1.0) * i * (i - 1); });
      },
      i1, i2);
}
void calc_d3intgpert_deta2dt(double eta, double et, double& i1, double& i2) {
  both([&](const Coef& c) { return et * poly(c.c, eta, 2, [](int i) { return (i + 1.0) * i * (i - 1); }); }, i1, i2);
}

namespace {
// First composition derivative of sum f(i) c_i eta^(i-shift) style sums:
// sum_i w(i) (c'_i m_k eta^i + i c_i eta^(i-1) e_k).
template <class W>
void comp1(int n, double eta, const double* e, double* o1, double* o2, W&& w) {
  // The sums A and B do not depend on the component, so they are formed once and each k costs only
  // two products. The array e holds d(eta)/dx_k.
  const Powers ep(eta);
  for (int v = 0; v < 2; ++v) {
    const Coef c = coef(v);
    double* o = v == 0 ? o1 : o2;
    double A = 0, B = 0;  // sum w c'_i eta^i, sum w i c_i eta^(i-1)
    for (int i = 0; i < 7; ++i) {
      A += w(i) * c.c1[i] * ep(i);
      B += w(i) * i * c.c[i] * ep(i - 1);
    }
    for (int k = 0; k < n; ++k) o[k] = A * store.mseg[k] + B * e[k];
  }
}
template <class W>
void comp2(int n, double eta, const double* e, double* o1, double* o2, W&& w) {
  const Powers ep(eta);
  for (int v = 0; v < 2; ++v) {
    const Coef c = coef(v);
    double* o = v == 0 ? o1 : o2;
    double A = 0, B = 0, C = 0;
    for (int i = 0; i < 7; ++i) {
      // A, B and C collect the terms where none, one or both of the composition derivatives act on
      // eta, the rest acting on the coefficients through m. No second derivative of eta appears,
      // because eta is linear in x at fixed density.
      A += w(i) * c.c2[i] * ep(i);
      B += w(i) * i * c.c1[i] * ep(i - 1);
      C += w(i) * i * (i - 1) * c.c[i] * ep(i - 2);
    }
    for (int l = 0; l < n; ++l)
      for (int k = 0; k < n; ++k) {
        const double mk = store.mseg[k], ml = store.mseg[l];
        o[k + n * l] = A * mk * ml + B * (mk * e[l] + ml * e[k]) + C * e[k] * e[l];
      }
  }
}
}  // namespace

void calc_dintgpert_dx(int n, double eta, const double* e, double* i1, double* i2) {
  comp1(n, eta, e, i1, i2, [](int) { return 1.0; });
}
void calc_d2intgpert_dxdx(int n, double eta, const double* e, double* i1, double* i2) {
  comp2(n, eta, e, i1, i2, [](int) { return 1.0; });
}
void calc_d2intgpert_detadx(int n, double eta, const double* e, double* i1, double* i2) {
  // Weight i + 1 turns the sum into d(eta I)/deta, the quantity calc_dintgpert_deta returns,
  // before the composition derivative is taken.
  comp1(n, eta, e, i1, i2, [](int i) { return i + 1.0; });
}
void calc_d3intgpert_detadxdx(int n, double eta, const double* e, double* i1, double* i2) {
  comp2(n, eta, e, i1, i2, [](int i) { return i + 1.0; });
}

void calc_d3intgpert_dxdxdx(int n, double eta, const double* e, double* i1, double* i2) {
  const Powers ep(eta);
  for (int v = 0; v < 2; ++v) {
    const Coef c = coef(v);
    double* o = v == 0 ? i1 : i2;
    double A = 0, B = 0, C = 0, D = 0;
    for (int i = 0; i < 7; ++i) {
      // Sorted by how many of the three derivatives fall on eta: none in A, one in B, two in C,
      // three in D. Below, B and C are each multiplied by the three ways of choosing which indices
      // those are.
      A += c.c3[i] * ep(i);
      B += i * c.c2[i] * ep(i - 1);
      C += i * (i - 1) * c.c1[i] * ep(i - 2);
      D += i * (i - 1) * (i - 2) * c.c[i] * ep(i - 3);
    }
    for (int l = 0; l < n; ++l)
      for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j) {
          const double mj = store.mseg[j], mk = store.mseg[k], ml = store.mseg[l];
          o[j + n * (k + n * l)] = A * mj * mk * ml + B * (mj * mk * e[l] + mj * e[k] * ml + e[j] * mk * ml) +
                                   C * (mj * e[k] * e[l] + e[j] * mk * e[l] + e[j] * e[k] * ml) +
                                   D * e[j] * e[k] * e[l];
        }
  }
}

void calc_d2intgpert_dtdx(int n, double eta, const double* e, double et, const double* etx, double* i1, double* i2) {
  const Powers ep(eta);
  for (int v = 0; v < 2; ++v) {
    const Coef c = coef(v);
    double* o = v == 0 ? i1 : i2;
    double A = 0, B = 0, C = 0;  // sum i(i-1) c eta^(i-2), sum i c eta^(i-1), sum i c' eta^(i-1)
    for (int i = 1; i < 7; ++i) {
      A += i * (i - 1) * c.c[i] * ep(i - 2);
      B += i * c.c[i] * ep(i - 1);
      C += i * c.c1[i] * ep(i - 1);
    }
    // Differentiates eta_T * sum i c_i eta^(i-1) by x_k: eta in the sum gives A, eta_T itself
    // gives B through etx, and the coefficients give C through m_k.
    for (int k = 0; k < n; ++k) o[k] = A * et * e[k] + B * etx[k] + C * store.mseg[k] * et;
  }
}

// ---------------------------------------------------------------- compressibility term C1
namespace {

// The array index is the order of the derivative in eta. g1 and g2 are f1 / eta and f2 / eta; the
// second composition derivatives of C1 are written with them.
struct F12 {
  double f1[5], f2[5], g1[3], g2[3];  // f1, f1', ..., f1''''; g1', g1'' at [1], [2]
};

// The powers of eta, 1 - eta and (1 - eta)(2 - eta) that the functions are formed from.
struct FPowers {
  double e, e2, e3, e4, e5, e6, a, a2, a4, b, b2, b3, b4;
  explicit FPowers(double eta) {
    e = eta, e2 = e * e, e3 = e2 * e, e4 = e3 * e, e5 = e4 * e, e6 = e5 * e;
    a = 1 - e, a2 = a * a, a4 = a2 * a2;
    // b is (1 - eta)(2 - eta). The functions divide by powers of a and b, so eta must stay away
    // from 1 and 2.
    b = a * (2 - e), b2 = b * b, b3 = b2 * b, b4 = b2 * b2;
  }
};

// f1, f2 and their first derivatives (what C1 and dC1/deta need) ...
void compute_f_low(double eta, F12& f) {
  const FPowers p(eta);
  const double e = p.e, e2 = p.e2, e3 = p.e3, e4 = p.e4, a = p.a, a4 = p.a4, b2 = p.b2, b3 = p.b3;
  f.f1[0] = (8 * e - 2 * e2) / a4;
  f.f1[1] = (-4 * e2 + 20 * e + 8) / (a4 * a);
  f.f2[0] = (20 * e - 27 * e2 + 12 * e3 - 2 * e4) / b2;
  f.f2[1] = (2 * e3 + 12 * e2 - 48 * e + 40) / b3;
}

// ... and the higher derivatives with g1', g1'', g2', g2'' (the same expressions,
// formed only where asked for).
void compute_f_high(double eta, F12& f) {
  const FPowers p(eta);
  const double e = p.e, e2 = p.e2, e3 = p.e3, e4 = p.e4, e5 = p.e5, e6 = p.e6;
  const double a = p.a, a2 = p.a2, a4 = p.a4, b = p.b, b2 = p.b2, b3 = p.b3, b4 = p.b4;
  f.f1[2] = (-12 * e2 + 72 * e + 60) / (a4 * a2);
  f.f1[3] = 24 * (-2 * e2 + 14 * e + 18) / (a4 * a2 * a);
  f.f1[4] = 240 * (-e2 + 8 * e + 14) / (a4 * a4);
  f.f2[2] = (-6 * e4 - 48 * e3 + 288 * e2 - 480 * e + 264) / b4;
  f.f2[3] = 24 * (e5 + 10 * e4 - 80 * e3 + 200 * e2 - 220 * e + 92) / (b4 * b);
  f.f2[4] = 120 * (-e6 - 12 * e5 + 120 * e4 - 400 * e3 + 660 * e2 - 552 * e + 188) / (b4 * b2);
  // Derivative of f1 / eta = (8 - 2 eta) / (1 - eta)^4: the numerator -2 (1 - eta) + 4 (8 - 2 eta)
  // is 30 - 6 eta, or 6 (5 - eta).
  f.g1[1] = 6 * (5 - e) / (a4 * a);
  f.g1[2] = 24 * (6 - e) / (a4 * a2);
  f.g2[1] = (2 * e4 - 18 * e3 + 69 * e2 - 113 * e + 66) / b3;
  f.g2[2] = (-4 * e5 + 48 * e4 - 260 * e3 + 664 * e2 - 798 * e + 368) / b4;
}

// The functions at the last eta asked for (C1 and its derivatives of one state ask
// for the same eta in turn), compared bit for bit; the higher orders are formed at
// the first call at that eta that wants them (high).
struct FCache {
  // The flag set is needed because key 0 is also the bit pattern of eta = 0. The mean segment
  // number is no part of the key, as f1 and f2 depend on eta alone and m enters later in dj.
  bool set = false, has_high = false;
  std::uint64_t key = 0;
  F12 f{};
};
FCache fcache;

// Returns a reference to the single kept entry, which a call at another eta overwrites. Callers
// use it at once or copy it.
const F12& f_functions(double eta, bool high = true) {
  FCache& c = fcache;
  const std::uint64_t key = std::bit_cast<std::uint64_t>(eta);
  if (!c.set || key != c.key) {
    compute_f_low(eta, c.f);
    c.set = true;
    c.key = key;
    // The high orders still held belong to the previous eta, so they must be marked stale whenever
    // the low ones are renewed.
    c.has_high = false;
  }
  if (high && !c.has_high) {
    compute_f_high(eta, c.f);
    c.has_high = true;
  }
  return c.f;
}

// D^(j) = m f1^(j) + (1 - m) f2^(j).
double dj(const F12& f, int j) { return store.mmean * f.f1[j] + (1 - store.mmean) * f.f2[j]; }
double delta_j(const F12& f, int j) { return f.f1[j] - f.f2[j]; }

}  // namespace

// C1 = 1 / (1 + D). For m = 2 and eta = 0.5, f1 = 56 and f2 = 4.625 / 0.5625 = 8.222, so D =
// 103.78 and C1 is about 0.00954. At eta = 0, D vanishes and C1 is 1.
void calc_c1(double eta, double& c1) { c1 = 1 / (1 + dj(f_functions(eta, false), 0)); }

void calc_dc1_deta(double eta, double c1, double& out) { out = -c1 * c1 * dj(f_functions(eta, false), 1); }

void calc_d2c1_deta2(double eta, double c1, double c1p, double& out) {
  // D' is expressed through C1' instead of being evaluated again. The c1 and c1p passed in must
  // therefore come from the routines above at the same eta and mean segment number; the higher
  // orders depend on this likewise.
  out = 2 * c1p * c1p / c1 - c1 * c1 * dj(f_functions(eta), 2);
}

void calc_d3c1_deta3(double eta, double c1, double c1p, double c1pp, double& out) {
  // The lower derivatives of D have been eliminated with the earlier results, which leaves D''' as
  // the only new function value.
  out = 6 * (c1p / c1) * (c1pp - c1p * c1p / c1) - c1 * c1 * dj(f_functions(eta), 3);
}

void calc_d4c1_deta4(double eta, double c1, double c1p, double c1pp, double c1ppp, double& out) {
  out = (2 / c1) * (3 * c1pp * c1pp + 12 * c1p * c1p * c1p * c1p / (c1 * c1) - 18 * c1p * c1p * c1pp / c1 +
                    4 * c1p * c1ppp) -
        c1 * c1 * dj(f_functions(eta), 4);
}

// C1 depends on temperature only through eta, so this and the following temperature routines are
// plain chain rules over the eta derivatives.
void calc_dc1_dt(double eta_t, double c1p, double& out) { out = c1p * eta_t; }
void calc_d2c1_dt2(double eta_t, double eta_tt, double c1p, double c1pp, double& out) {
  out = c1p * eta_tt + c1pp * eta_t * eta_t;
}
void calc_d3c1_dt3(double eta_t, double eta_tt, double eta_ttt, double c1p, double c1pp, double c1ppp, double& out) {
  out = c1p * eta_ttt + 3 * eta_t * eta_tt * c1pp + eta_t * eta_t * eta_t * c1ppp;
}
void calc_d2c1_detadt(double eta, double eta_t, double c1, double c1p, double& out) {
  double c1pp = 0;
  // Forms C1'' itself, unlike its neighbours, which receive it from the caller.
  calc_d2c1_deta2(eta, c1, c1p, c1pp);
  out = c1pp * eta_t;
}
void calc_d3c1_detadt2(double eta_t, double eta_tt, double c1pp, double c1ppp, double& out) {
  out = c1pp * eta_tt + c1ppp * eta_t * eta_t;
}
void calc_d3c1_deta2dt(double eta_t, double c1ppp, double& out) { out = c1ppp * eta_t; }

void calc_dc1_dx(int n, double eta, const double* e, double c1, double c1p, double* out) {
  // C1 changes with x_k both through eta and through the mean segment number. The second path
  // gives -C1^2 m_k (f1 - f2).
  const double dl = delta_j(f_functions(eta, false), 0);
  for (int k = 0; k < n; ++k) out[k] = c1p * e[k] - c1 * c1 * store.mseg[k] * dl;
}

void calc_d2c1_detadx(int n, double eta, const double* e, double c1, double c1p, const double* G, double* out) {
  // Copied by value, so the numbers stay fixed if the shared entry is overwritten. G is the result
  // of calc_dc1_dx at the same state.
  const F12 f = f_functions(eta);
  const double dl1 = delta_j(f, 1), d2 = dj(f, 2);
  for (int k = 0; k < n; ++k) out[k] = (2 * c1p / c1) * G[k] - c1 * c1 * (store.mseg[k] * dl1 + e[k] * d2);
}

void calc_d2c1_dtdx(int n, double eta_t, const double* eta_tx, double c1p, const double* Gp, double* out) {
  // Gp is the mixed derivative from calc_d2c1_detadx. This is the product rule on C1' eta_T.
  for (int k = 0; k < n; ++k) out[k] = Gp[k] * eta_t + c1p * eta_tx[k];
}

void calc_d2c1_dxdx(int n, double eta, const double* e, double c1, double c1p, const double* G, const double* Gp,
                    double* out) {
  const F12 f = f_functions(eta);
  const double gam1 = f.g1[1] - f.g2[1];
  // G[k] - c1p * e[k] is the part of G that comes from m, equal to -C1^2 m_k eta (g1 - g2). Its
  // relative change with x_l is 2 G_l / C1 + e_l / eta plus the change of g1 - g2, which gives the
  // last term. The division requires eta to be nonzero.
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k)
      out[k + n * l] = Gp[l] * e[k] + (G[k] - c1p * e[k]) * (2 * G[l] / c1 + e[l] / eta) -
                       c1 * c1 * eta * gam1 * store.mseg[k] * e[l];
}

void calc_d3c1_deta2dx(int n, double eta, const double* e, double c1, double c1p, double c1pp, const double* G,
                       const double* Gp, double* out) {
  const F12 f = f_functions(eta);
  const double dl2 = delta_j(f, 2), d3 = dj(f, 3);
  // Composition derivative of the C1'' formula, with D'' replaced through C1''. It needs G and Gp
  // of the same state.
  for (int k = 0; k < n; ++k)
    out[k] = (2 / c1) * (c1pp * G[k] + c1p * (2 * Gp[k] - 3 * c1p * G[k] / c1)) -
             c1 * c1 * (store.mseg[k] * dl2 + e[k] * d3);
}

void calc_d3c1_detadxdx(int n, double eta, const double* e, double c1, double c1p, double c1pp, const double* G,
                        const double* Gp, const double* Gpp, double* out) {
  const F12 f = f_functions(eta);
  const double gam1 = f.g1[1] - f.g2[1], gam2 = f.g1[2] - f.g2[2];
  // The eta derivative of calc_d2c1_dxdx, term by term, with e held fixed. Gpp is the result of
  // calc_d3c1_deta2dx, so the order of calls is G, Gp, Gpp, then this.
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k)
      out[k + n * l] = Gpp[l] * e[k] - c1 * (eta * c1 * gam2 + gam1 * (2 * eta * c1p + c1)) * store.mseg[k] * e[l] +
                       (G[k] - c1p * e[k]) * (2 * (Gp[l] * c1 - c1p * G[l]) / (c1 * c1) - e[l] / (eta * eta)) +
                       (Gp[k] - c1pp * e[k]) * (2 * G[l] / c1 + e[l] / eta);
}

void calc_d3c1_dxdxdx(int n, double eta, const double* e, double c1, double c1p, const double* G, const double* Gp,
                      const double* H, const double* Hp, double* out) {
  const F12 f = f_functions(eta);
  const double gam2 = f.g1[2] - f.g2[2];
  // Differentiates calc_d2c1_dxdx by one more x. H is that routine's result and Hp its eta
  // derivative from calc_d3c1_detadxdx. The g1' - g2' part is recovered from H, which is why only
  // the second derivatives gam2 are needed here.
  for (int q = 0; q < n; ++q)
    for (int p = 0; p < n; ++p)
      for (int r = 0; r < n; ++r) {
        const double v =
            Hp[r + n * q] * e[p] +
            2 * (G[p] - c1p * e[p]) *
                ((H[r + n * q] - 3 * G[r] * G[q] / c1 - (G[q] * e[r] + e[q] * G[r]) / eta) / c1 - e[q] * e[r] / (eta * eta)) +
            (H[r + n * p] - Gp[r] * e[p]) * (2 * G[q] / c1 + e[q] / eta) +
            (2 * G[r] / c1 + e[r] / eta) * (H[q + n * p] - Gp[q] * e[p]) -
            c1 * c1 * eta * gam2 * e[r] * e[q] * store.mseg[p];
        out[r + n * (p + n * q)] = v;
      }
}

// ---------------------------------------------------------------- mixing sums
void calc_pertterm(int n, const double* x, int icomp, double T, const double* sig, const double* epsij,
                   double& m2es3, double& m2e2s3) {
  // A single component needs no mole fraction: the sum reduces to m^2 sigma^3 eps / T. With m = 2,
  // sigma = 3 and eps / T = 0.5 the results are 54 and 27.
  if (n == 1 || icomp >= 1) {
    const int i = n == 1 ? 0 : icomp - 1;
    const double s = sig[i + n * i], m = store.mseg[i];
    m2es3 = s * s * s * epsij[i + n * i] * m * m / T;
    m2e2s3 = epsij[i + n * i] * m2es3 / T;
    return;
  }
  double a = 0, b = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double s = sig[i + n * j];
      // Runs over all ordered pairs, so each unlike pair counts twice, as the double sum requires.
      const double t = x[i] * store.mseg[i] * x[j] * store.mseg[j] * s * s * s;
      const double q = epsij[i + n * j] / T;
      a += t * q;
      b += t * q * q;
    }
  m2es3 = a;
  m2e2s3 = b;
}

namespace {
// q = eps/T and its first three temperature derivatives for one pair.
struct Q {
  double q, q1, q2, q3;
};
// Uses q T = eps: differentiating gives q' T + q = eps', then q'' T + 2 q' = eps'' and q''' T + 3
// q'' = eps'''. Each order is solved from the one before, so the sequence matters.
Q q_of(double T, double e, double e1, double e2, double e3) {
  Q q;
  q.q = e / T;
  q.q1 = (e1 - q.q) / T;
  q.q2 = (e2 - 2 * q.q1) / T;
  q.q3 = (e3 - 3 * q.q2) / T;
  return q;
}
// The factor of a pair that does not depend on temperature, which lets the temperature routines
// differentiate only q and q^2.
double t_of(int n, const double* x, const double* sig, int i, int j) {
  const double s = sig[i + n * j];
  return x[i] * store.mseg[i] * x[j] * store.mseg[j] * s * s * s;
}
}  // namespace

void calc_dpertterm_dt(int n, const double* x, double T, const double* sig, const double* epsij,
                       const double* depsij, double& o1, double& o2) {
  double a = 0, b = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int e = i + n * j;
      // The zeros stand for derivatives not supplied, so q2 and q3 have no meaning here; only q
      // and q1 are read.
      const Q q = q_of(T, epsij[e], depsij[e], 0, 0);
      const double t = t_of(n, x, sig, i, j);
      a += t * q.q1;
      b += t * 2 * q.q * q.q1;
    }
  o1 = a;
  o2 = b;
}

void calc_d2pertterm_dt2(int n, const double* x, double T, const double* sig, const double* epsij,
                         const double* depsij, const double* d2epsij, double& o1, double& o2) {
  double a = 0, b = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int e = i + n * j;
      const Q q = q_of(T, epsij[e], depsij[e], d2epsij[e], 0);
      const double t = t_of(n, x, sig, i, j);
      a += t * q.q2;
      // Second derivative of q^2, 2 (q'^2 + q q''). The next routine uses the third, 2 (3 q' q'' +
      // q q''').
      b += t * 2 * (q.q1 * q.q1 + q.q * q.q2);
    }
  o1 = a;
  o2 = b;
}

void calc_d3pertterm_dt3(int n, const double* x, double T, const double* sig, const double* epsij,
                         const double* depsij, const double* d2epsij, const double* d3epsij, double& o1,
                         double& o2) {
  double a = 0, b = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int e = i + n * j;
      const Q q = q_of(T, epsij[e], depsij[e], d2epsij[e], d3epsij[e]);
      const double t = t_of(n, x, sig, i, j);
      a += t * q.q3;
      b += t * 2 * (3 * q.q1 * q.q2 + q.q * q.q3);
    }
  o1 = a;
  o2 = b;
}

void calc_dpertterm_dx(int n, const double* x, double T, const double* sig, const double* epsij, double* o1,
                       double* o2) {
  for (int k = 0; k < n; ++k) o1[k] = o2[k] = 0;
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      const double s = sig[k + n * j];
      // The factor 2 joins the terms (k, j) and (j, k) of the double sum, which is right because
      // the sig and epsij tables are symmetric. The outputs accumulate over j, hence the clearing
      // first.
      const double w = 2 * store.mseg[k] * x[j] * store.mseg[j] * s * s * s;
      const double q = epsij[k + n * j] / T;
      o1[k] += w * q;
      o2[k] += w * q * q;
    }
}

// The sums are quadratic in x, so the second derivative no longer contains the composition and x
// is not an argument.
void calc_d2pertterm_dxdx(int n, double T, const double* sig, const double* epsij, double* o1, double* o2) {
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k) {
      const int e = k + n * l;
      const double s = sig[e], q = epsij[e] / T;
      o1[e] = 2 * store.mseg[k] * store.mseg[l] * s * s * s * q;
      o2[e] = o1[e] * q;
    }
}

void calc_d2pertterm_dtdx(int n, const double* x, double T, const double* sig, const double* epsij,
                          const double* depsij, double* o1, double* o2) {
  for (int k = 0; k < n; ++k) o1[k] = o2[k] = 0;
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      const int e = k + n * j;
      const double s = sig[e];
      const double w = 2 * store.mseg[k] * x[j] * store.mseg[j] * s * s * s;
      // Same weights as calc_dpertterm_dx, with q and q^2 replaced by their temperature
      // derivatives.
      const Q q = q_of(T, epsij[e], depsij[e], 0, 0);
      o1[k] += w * q.q1;
      o2[k] += w * 2 * q.q * q.q1;
    }
}

}  // namespace eos_base
