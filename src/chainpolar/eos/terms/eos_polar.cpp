// Polar integrals J2 (pairs) and J3 (triplets) of every interaction type in use,
// and the second- and third-order polar terms A2 and A3, with their derivatives.
#include <array>
#include <cmath>
#include <vector>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"

namespace eos_base {

using fluid_module::store;

// ---------------------------------------------------------------- polar integrals
namespace {

// Coefficient tables of a type (0 dipole-dipole, 1 quadrupole-quadrupole, 2 dipole-quadrupole).
double coef_a(int t, int i, int j, int p) {
  // Any t other than 0 and 1 falls through to the dq table, so the callers keep t within 0 to 2.
  return t == 0 ? store.dd_a(i, j, p) : (t == 1 ? store.qq_a(i, j, p) : store.dq_a(i, j, p));
}
double coef_b(int t, int i, int j, int p) {
  return t == 0 ? store.dd_b(i, j, p) : (t == 1 ? store.qq_b(i, j, p) : store.dq_b(i, j, p));
}
double coef_c(int t, int i, int j, int k, int p) {
  return t == 0 ? store.dd_c(i, j, k, p) : (t == 1 ? store.qq_c(i, j, k, p) : store.dq_c(i, j, k, p));
}

// Polynomial coefficients of one J and their first three temperature derivatives.
struct Coefs {
  // Row k holds the k-th temperature derivative, column p the coefficient of eta^p. The triplet
  // coefficients do not depend on T, so their rows 1 to 3 stay zero and one set of derivative
  // formulas serves both J2 and J3.
  double c[4][5];
};

// What a member returns from the coefficients of one J, eta and its derivatives.
struct State {
  // et, ett and ettt are the first three temperature derivatives of eta. Members that do not
  // differentiate by T leave them at zero.
  double T, eta, et, ett, ettt;
  double ep[5];  // eta^0..eta^4
  // A negative exponent appears when a sum is shifted below its first power. Such terms have been
  // differentiated away, so 0 is returned and eta^-1 is not formed, which keeps eta = 0 usable.
  double pw(int e) const { return e < 0 ? 0.0 : ep[e]; }
};

// Calls f(t, J2 position, coefs) for every pair and f3 for every triplet of the types in use
// that the polar terms read; `count` composition indices are appended by the member. The
// sums over the mixture read the pairs and triplets of nonzero gamma2 and gamma3 alone,
// those of one component (`diagonal`: the integrals without composition derivatives) its
// own pair and triplet as well: a mixture with one dipolar component of 19 had every
// pressure evaluation form 3 n^3 integrals, and the second composition derivatives
// 3 n^5, for one triplet.
template <class F2, class F3>
void for_integrals(int n, double T, const double* eps, F2&& f2, F3&& f3, bool diagonal) {
  // The types s..e are 1-based in the store and 0-based here. The test t >= 0 leaves the loop
  // without a pass when s is 0.
  for (int t = store.s - 1; t <= store.e - 1 && t >= 0; ++t) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        // A skipped position is not written, so the output array keeps whatever it held there.
        // Readers must therefore skip the same zero gammas, or read only diagonal entries that
        // were filled with `diagonal` set.
        if (store.gamma2(t, i, j) == 0 && !(diagonal && i == j)) continue;
        // The energy parameter of an unlike pair is the geometric mean of the two, e.g. 200 and
        // 288 give 240.
        const double eij = std::sqrt(eps[i] * eps[j]);
        Coefs c{};
        for (int p = 0; p < 5; ++p) {
          const double a = coef_a(t, i, j, p), b = coef_b(t, i, j, p);
          // Only the 1/T part depends on temperature, so each further row multiplies by -k/T. With
          // a = 1, b = 2, eij = 200 and T = 400 the coefficient is 2 and its first derivative -2 *
          // 200 / 160000 = -0.0025.
          c.c[0][p] = a + b * eij / T;
          c.c[1][p] = -b * eij / (T * T);
          c.c[2][p] = 2 * b * eij / (T * T * T);
          c.c[3][p] = -6 * b * eij / (T * T * T * T);
        }
        // The type runs fastest, then i, then j. For n = 2, t = 1, i = 1, j = 0 the position is 1
        // + 3 * 1 = 4. The sums for A2 and A3 use the same formula, so the two must change
        // together.
        f2(t + 3 * (i + n * j), c);
      }
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          if (store.gamma3(t, i, j, k) == 0 && !(diagonal && i == j && j == k)) continue;
          // The zero initialisation matters: rows 1 to 3 are read by the temperature members and
          // must be 0 for triplets.
          Coefs c{};
          for (int p = 0; p < 5; ++p) c.c[0][p] = coef_c(t, i, j, k, p);
          f3(t + 3 * (i + n * (j + n * k)), c);
        }
  }
}

// Fills the powers of eta by repeated multiplication, once per member call, so that the loops over
// pairs and triplets only look them up.
State state_of(double T, double eta, double et = 0, double ett = 0, double ettt = 0) {
  State s{T, eta, et, ett, ettt, {}};
  s.ep[0] = 1;
  for (int p = 1; p < 5; ++p) s.ep[p] = s.ep[p - 1] * eta;
  return s;
}

// Member with one value per J read: out(pos) = value(coefs, state).
template <class V>
void scalar_member(int n, const State& st, const double* eps, double* j2, double* j3, V&& value) {
  // The diagonal is included because the pure-component path of the sums reads the entries (ic,
  // ic) and (ic, ic, ic) without testing gamma for zero.
  for_integrals(
      n, st.T, eps, [&](int pos, const Coefs& c) { j2[pos] = value(c, st); },
      [&](int pos, const Coefs& c) { j3[pos] = value(c, st); }, true);
}

// Member with `order` composition indices: out(pos + stride * combo) = value(c, st) * prod X,
// for the pairs and triplets of nonzero gamma (the others are left as they are).
template <class V>
void composition_member(int n, const State& st, const double* eps, const double* X, int order, double* j2,
                        double* j3, V&& value) {
  // There are n^order combinations, so the output needs 3 n^2 * n^order places for J2 and 3 n^3 *
  // n^order for J3.
  int combos = 1;
  for (int o = 0; o < order; ++o) combos *= n;
  // The value v is the same for all combinations, since J depends on composition only through eta
  // here. Each index contributes its factor X[l], the derivative of eta by x_l. No second
  // derivative of eta by composition enters, so the result holds for an eta linear in x.
  auto put = [&](double* out, int pos, int stride, double v) {
    for (int c = 0; c < combos; ++c) {
      double f = v;
      // The combination number is read as digits in base n, the first index being the lowest
      // digit. With n = 3, combination 5 stands for the indices 2 and 1.
      int r = c;
      for (int o = 0; o < order; ++o) {
        f *= X[r % n];
        r /= n;
      }
      out[pos + stride * c] = f;
    }
  };
  for_integrals(
      n, st.T, eps, [&](int pos, const Coefs& c) { put(j2, pos, 3 * n * n, value(c, st)); },
      [&](int pos, const Coefs& c) { put(j3, pos, 3 * n * n * n, value(c, st)); }, false);
}

// sum over p of w(p) D_p^(k) eta^(p - shift)
template <class W>
double psum(const Coefs& c, int k, const State& st, int shift, W&& w) {
  // k picks the temperature derivative of the coefficients, and w holds the factors that
  // differentiating eta^p brings down. A shift equal to the order of differentiation gives the
  // plain derivative by eta; a smaller shift leaves the result multiplied by powers of eta.
  double s = 0;
  for (int p = 0; p < 5; ++p) {
    const double f = w(p);
    // Terms of zero weight are left out, which for lin, quad and cub are just those whose exponent
    // would turn negative at the full shift.
    if (f != 0) s += f * c.c[k][p] * st.pw(p - shift);
  }
  return s;
}
double one(int) { return 1; }
double lin(int p) { return p; }
double quad(int p) { return p * (p - 1.0); }
double cub(int p) { return p * (p - 1.0) * (p - 2.0); }

}  // namespace

void calc_j2j3(int n, double T, double eta, const double* eps, double* j2, double* j3) {
  scalar_member(n, state_of(T, eta), eps, j2, j3, [](const Coefs& c, const State& s) { return psum(c, 0, s, 0, one); });
}

// Total derivative at fixed density: the explicit change of the coefficients plus the change of
// eta with T times dJ/deta.
void calc_dj2j3_dt(int n, double T, double eta, double et, const double* eps, double* j2, double* j3) {
  scalar_member(n, state_of(T, eta, et), eps, j2, j3, [](const Coefs& c, const State& s) {
    return psum(c, 1, s, 0, one) + s.et * psum(c, 0, s, 1, lin);
  });
}

void calc_d2j2j3_dt2(int n, double T, double eta, double et, double ett, const double* eps, double* j2, double* j3) {
  scalar_member(n, state_of(T, eta, et, ett), eps, j2, j3, [](const Coefs& c, const State& s) {
    // Second-order chain rule. The mixed term counts twice because T acts on the coefficients and
    // on eta in either order.
    return psum(c, 2, s, 0, one) + 2 * s.et * psum(c, 1, s, 1, lin) + s.et * s.et * psum(c, 0, s, 2, quad) +
           s.ett * psum(c, 0, s, 1, lin);
  });
}

void calc_d3j2j3_dt3(int n, double T, double eta, double et, double ett, double ettt, const double* eps, double* j2,
                     double* j3) {
  scalar_member(n, state_of(T, eta, et, ett, ettt), eps, j2, j3, [](const Coefs& c, const State& s) {
    // Third-order chain rule with the factors 1, 3, 3, 3, 1, 3, 1. For triplets only the last
    // three terms remain, as their coefficients have no temperature derivatives.
    return psum(c, 3, s, 0, one) + 3 * s.et * psum(c, 2, s, 1, lin) +
           3 * (s.et * s.et * psum(c, 1, s, 2, quad) + s.ett * psum(c, 1, s, 1, lin)) +
           s.et * s.et * s.et * psum(c, 0, s, 3, cub) + 3 * s.et * s.ett * psum(c, 0, s, 2, quad) +
           s.ettt * psum(c, 0, s, 1, lin);
  });
}

// The density members return the derivative times the matching power of rho. Since eta is
// proportional to rho, eta * dJ/deta equals rho * dJ/drho, which is why the shift is 0 here. The
// polar terms rely on this scaling and divide the surplus powers of rho out again.
void calc_dj2j3_drho(int n, double T, double eta, const double* eps, double* j2, double* j3) {
  scalar_member(n, state_of(T, eta), eps, j2, j3, [](const Coefs& c, const State& s) { return psum(c, 0, s, 0, lin); });
}
// Returns rho^2 times the second density derivative. For J = eta^3 the weight p (p - 1) gives 6
// eta^3.
void calc_d2j2j3_drho2(int n, double T, double eta, const double* eps, double* j2, double* j3) {
  scalar_member(n, state_of(T, eta), eps, j2, j3, [](const Coefs& c, const State& s) { return psum(c, 0, s, 0, quad); });
}
// Returns rho^3 times the third density derivative, so only the powers 3 and 4 contribute.
void calc_d3j2j3_drho3(int n, double T, double eta, const double* eps, double* j2, double* j3) {
  scalar_member(n, state_of(T, eta), eps, j2, j3, [](const Coefs& c, const State& s) { return psum(c, 0, s, 0, cub); });
}
void calc_d4j2j3_drho4(int n, double T, double eta, const double* eps, double* j2, double* j3) {
  // Four differentiations leave only the eta^4 term, with 4! = 24. The result carries the factor
  // rho^4.
  scalar_member(n, state_of(T, eta), eps, j2, j3,
                [](const Coefs& c, const State& s) { return 24 * c.c[0][4] * s.ep[4]; });
}

// Unlike the density members, this one is a plain derivative: dJ/deta at shift 1, multiplied by
// X[l] for each component l.
void calc_dj2j3_dx(int n, double T, double eta, const double* X, const double* eps, double* j2, double* j3) {
  composition_member(n, state_of(T, eta), eps, X, 1, j2, j3,
                     [](const Coefs& c, const State& s) { return psum(c, 0, s, 1, lin); });
}
void calc_d2j2j3_dxdx(int n, double T, double eta, const double* X, const double* eps, double* j2, double* j3) {
  composition_member(n, state_of(T, eta), eps, X, 2, j2, j3,
                     [](const Coefs& c, const State& s) { return psum(c, 0, s, 2, quad); });
}
void calc_d3j2j3_dxdxdx(int n, double T, double eta, const double* X, const double* eps, double* j2, double* j3) {
  composition_member(n, state_of(T, eta), eps, X, 3, j2, j3, [](const Coefs& c, const State& s) {
    // Third derivative by eta of c3 eta^3 + c4 eta^4, written out because the lower powers vanish.
    return 6 * c.c[0][3] + 24 * c.c[0][4] * s.eta;
  });
}
// Differentiates rho * dJ/drho = sum of p c_p eta^p once more by eta, which gives the weight p^2
// on eta^(p - 1). The result is rho times the mixed derivative, as the density scaling is kept.
void calc_d2j2j3_drhodx(int n, double T, double eta, const double* X, const double* eps, double* j2, double* j3) {
  composition_member(n, state_of(T, eta), eps, X, 1, j2, j3,
                     [](const Coefs& c, const State& s) { return psum(c, 0, s, 1, [](int p) { return double(p) * p; }); });
}
void calc_d3j2j3_drhodxdx(int n, double T, double eta, const double* X, const double* eps, double* j2, double* j3) {
  composition_member(n, state_of(T, eta), eps, X, 2, j2, j3, [](const Coefs& c, const State& s) {
    // The second eta derivative of sum p c_p eta^p brings down p (p - 1) on top of p. For p = 3
    // the weight is 18 on eta^1.
    return psum(c, 0, s, 2, [](int p) { return double(p) * p * (p - 1); });
  });
}

// Y is the temperature derivative of X, that is, the mixed derivative of eta by T and x_l. It
// needs a term of its own, which composition_member cannot express, so the member has its own put.
void calc_d2j2j3_dtdx(int n, double T, double eta, double et, const double* X, const double* Y, const double* eps,
                      double* j2, double* j3) {
  const State st = state_of(T, eta, et);
  auto put = [&](double* out, int pos, int stride, const Coefs& c) {
    // a is the total temperature derivative of dJ/deta. The product rule on dJ/deta * X[l] then
    // gives a * X[l] + jeta * Y[l].
    const double a = psum(c, 1, st, 1, lin) + psum(c, 0, st, 2, quad) * st.et;
    const double jeta = psum(c, 0, st, 1, lin);
    for (int l = 0; l < n; ++l) out[pos + stride * l] = a * X[l] + jeta * Y[l];
  };
  for_integrals(
      n, T, eps, [&](int pos, const Coefs& c) { put(j2, pos, 3 * n * n, c); },
      [&](int pos, const Coefs& c) { put(j3, pos, 3 * n * n * n, c); }, false);
}

// Temperature derivative of rho * dJ/drho at fixed rho. The factor rho stays outside, so the
// result is rho times the mixed derivative.
void calc_d2j2j3_dtdrho(int n, double T, double eta, double et, const double* eps, double* j2, double* j3) {
  scalar_member(n, state_of(T, eta, et), eps, j2, j3, [](const Coefs& c, const State& s) {
    return psum(c, 1, s, 0, lin) + s.et * psum(c, 0, s, 1, [](int p) { return double(p) * p; });
  });
}

void calc_d3j2j3_dt2drho(int n, double T, double eta, double et, double ett, const double* eps, double* j2,
                         double* j3) {
  scalar_member(n, state_of(T, eta, et, ett), eps, j2, j3, [](const Coefs& c, const State& s) {
    // The second-order chain rule applied to sum p c_p eta^p instead of J: each eta derivative
    // multiplies the weight p by p, then by p - 1.
    return psum(c, 2, s, 0, lin) + 2 * s.et * psum(c, 1, s, 1, [](int p) { return double(p) * p; }) +
           s.et * s.et * psum(c, 0, s, 2, [](int p) { return double(p) * p * (p - 1); }) +
           s.ett * psum(c, 0, s, 1, [](int p) { return double(p) * p; });
  });
}

void calc_d3j2j3_dtdrho2(int n, double T, double eta, double et, const double* eps, double* j2, double* j3) {
  scalar_member(n, state_of(T, eta, et), eps, j2, j3, [](const Coefs& c, const State& s) {
    // Same pattern on rho^2 times the second density derivative, sum of p (p - 1) c_p eta^p, whose
    // eta derivative brings down one more p.
    return psum(c, 1, s, 0, quad) + s.et * psum(c, 0, s, 1, [](int p) { return p * (p - 1.0) * p; });
  });
}

// ---------------------------------------------------------------- polar terms
namespace {

// kC2 goes with rho / T^2 and kC3 with rho^2 / T^3. The derivative members keep the constants and
// change only the powers of rho and T beside them, with the remaining factors placed in the
// summands.
constexpr double kC2 = -164806748.95831627;
constexpr double kC3 = 3750053166155.6084;

// Range of types in use, 0-based, empty when s > e or s < 1.
int t_first() { return store.s - 1; }
int t_last() { return store.s >= 1 ? store.e - 1 : -1; }

// Clears all three types for each combination, so that a type not in use reads as 0 and callers
// may add up the three values.
void zero(double* A2, double* A3, int count) {
  for (int q = 0; q < 3 * count; ++q) A2[q] = A3[q] = 0;
}

// Sums over the pairs and triplets of the mixture (or the pure component ic) of
// x_i x_j gamma2 q2(pos) and x_i x_j x_k gamma3 q3(pos), type t.
template <class Q2, class Q3>
void sums(int n, const double* x, int ic, int t, double& s2, double& s3, Q2&& q2, Q3&& q3) {
  s2 = s3 = 0;
  // For a pure component the mole fraction counts as 1 and x is not read. This path evaluates q2
  // and q3 even where gamma is 0, so the diagonal integrals must have been filled.
  if (ic >= 0) {
    s2 = store.gamma2(t, ic, ic) * q2(t + 3 * (ic + n * ic));
    s3 = store.gamma3(t, ic, ic, ic) * q3(t + 3 * (ic + n * (ic + n * ic)));
    return;
  }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double g = store.gamma2(t, i, j);
      // The zero test is needed for more than speed: the integrals of such pairs may not have been
      // written. The sum runs over ordered pairs, so an unlike pair counts twice, as (i, j) and
      // (j, i).
      if (g != 0) s2 += x[i] * x[j] * g * q2(t + 3 * (i + n * j));
    }
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double g = store.gamma3(t, i, j, k);
        if (g != 0) s3 += x[i] * x[j] * x[k] * g * q3(t + 3 * (i + n * (j + n * k)));
      }
}

// Turns the 1-based component number into a 0-based index, with -1 for the whole mixture. With n =
// 1 the pure path is taken whatever icomp says.
int effective(int n, int icomp) { return n == 1 ? 0 : (icomp >= 1 ? icomp - 1 : -1); }

// A member with one value per type: A2(t) = f2 * S2, A3(t) = f3 * S3.
template <class Q2, class Q3>
void type_member(int n, const double* x, int ic, double f2, double f3, double* A2, double* A3, Q2&& q2, Q3&& q3) {
  zero(A2, A3, 1);
  for (int t = t_first(); t <= t_last(); ++t) {
    double s2 = 0, s3 = 0;
    sums(n, x, ic, t, s2, s3, q2, q3);
    A2[t] = f2 * s2;
    A3[t] = f3 * s3;
  }
}

// d^|S| (x_f0 x_f1 [x_f2]) / dx_S for the variables vars (subset by mask), using del.
double pdiff(const int* f, int nf, const double* x, const int* vars, int nv, unsigned used = 0) {
  // No variables are left: the factors not differentiated are multiplied. If none remain, the
  // empty product is 1.
  if (nv == 0) {
    double p = 1;
    for (int q = 0; q < nf; ++q)
      if (!(used & (1u << q))) p *= x[f[q]];
    return p;
  }
  double s = 0;
  for (int q = 0; q < nf; ++q) {
    if (used & (1u << q)) continue;
    if (store.del(f[q], vars[0]) != 0) s += store.del(f[q], vars[0]) * pdiff(f, nf, x, vars + 1, nv - 1, used | (1u << q));
  }
  return s;
}

// A pair or triplet of the sums with its gamma.
struct Weighted {
  // For a pair the third index is a filler 0, which is not read because pdiff gets nf = 2.
  int f[3];
  double g;
};
// Refilled for each type, so the contents belong only to the type being summed. Clearing keeps the
// capacity, which saves allocations in later calls.
std::vector<Weighted> weighted2, weighted3;  // reused by every call

// Composition member of order r (1 to 3): for every combination of composition
// indices v, sum over summands of gamma * sum over subsets S of v of
// P_S * Q_(v \ S), where Q(order, pos, combo index of the remaining variables)
// gives the quantity and its composition derivatives.
template <class Q2, class Q3>
void composition_terms(int n, const double* x, int r, double f2, double f3, double* A2, double* A3, Q2&& q2,
                       Q3&& q3) {
  int combos = 1;
  for (int o = 0; o < r; ++o) combos *= n;
  zero(A2, A3, combos);
  for (int t = t_first(); t <= t_last(); ++t) {
    // The pairs and triplets of nonzero gamma, in the order of the sums.
    weighted2.clear();
    weighted3.clear();
    // Listing the nonzero entries once per type spares the scan over n^2 pairs and n^3 triplets
    // for each of the n^r combinations.
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double g = store.gamma2(t, i, j);
        if (g != 0) weighted2.push_back({{i, j, 0}, g});
      }
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const double g = store.gamma3(t, i, j, k);
          if (g != 0) weighted3.push_back({{i, j, k}, g});
        }
    for (int c = 0; c < combos; ++c) {
      int v[3];
      // Decodes the combination with the first index as the lowest base-n digit, the same layout
      // in which the J composition members store their output.
      for (int o = 0, rr = c; o < r; ++o, rr /= n) v[o] = rr % n;
      // Sum over subsets of the variables given to the x factors; the rest to Q.
      auto term = [&](const int* f, int nf, auto&& q, int pos) {
        double s = 0;
        // Each mask is one term of the Leibniz rule. For r = 2 with variables l and m the four
        // masks give P Q_lm, P_l Q_m, P_m Q_l and P_lm Q.
        for (unsigned mask = 0; mask < (1u << r); ++mask) {
          int to_x[3] = {0, 0, 0}, to_q[3] = {0, 0, 0}, nx = 0, nq = 0;
          for (int o = 0; o < r; ++o) (mask & (1u << o) ? to_x[nx++] : to_q[nq++]) = v[o];
          // More variables than factors differentiate the product to zero. For a pair and r = 3
          // this drops the full mask, so q2 is not asked for order 0 there.
          if (nx > nf) continue;
          const double p = pdiff(f, nf, x, to_x, nx);
          if (p == 0) continue;
          int qc = 0;
          // Rebuilds the combination number of the variables left to Q, going backwards so that
          // the first becomes the lowest digit. For n = 3 and indices 2, 1 this gives 1 * 3 + 2 =
          // 5.
          for (int o = nq - 1; o >= 0; --o) qc = qc * n + to_q[o];
          s += p * q(nq, pos, qc);
        }
        return s;
      };
      double s2 = 0, s3 = 0;
      for (const Weighted& w : weighted2) {
        const int* f = w.f;
        s2 += w.g * term(f, 2, q2, t + 3 * (f[0] + n * f[1]));
      }
      for (const Weighted& w : weighted3) {
        const int* f = w.f;
        s3 += w.g * term(f, 3, q3, t + 3 * (f[0] + n * (f[1] + n * f[2])));
      }
      A2[t + 3 * c] = f2 * s2;
      A3[t + 3 * c] = f3 * s3;
    }
  }
}

// Q of a J family: order 0 the base array, order o the composition derivatives.
struct Family {
  // Indexed by derivative order. An order may be null when the caller has no array for it, and
  // then counts as 0.
  const double* a[4];
  int stride;  // 3 n^2 for J2, 3 n^3 for J3
  double operator()(int order, int pos, int combo) const {
    const double* p = a[order];
    // The base array has no combination index, so the stride applies from order 1 on.
    return p ? p[pos + (order ? stride * combo : 0)] : 0.0;
  }
};

}  // namespace

void calc_a2a3(int n, const double* x, int icomp, double T, double rho, const double* J2, const double* J3,
               double* A2, double* A3) {
  type_member(n, x, effective(n, icomp), kC2 * rho / (T * T), kC3 * rho * rho / (T * T * T), A2, A3,
              [&](int p) { return J2[p]; }, [&](int p) { return J3[p]; });
}

// Differentiating J / T^2 gives (J_T - 2 J / T) / T^2, and J / T^3 likewise with 3. The prefactors
// therefore stay those of calc_a2a3.
void calc_da2a3_dt(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                   const double* J2T, const double* J3T, double* A2, double* A3) {
  type_member(n, x, -1, kC2 * rho / (T * T), kC3 * rho * rho / (T * T * T), A2,
              A3, [&](int p) { return J2T[p] - 2 * J2[p] / T; }, [&](int p) { return J3T[p] - 3 * J3[p] / T; });
}

void calc_d2a2a3_dt2(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                     const double* J2T, const double* J3T, const double* J2TT, const double* J3TT, double* A2,
                     double* A3) {
  const double T2 = T * T;
  // The factors are those of the second derivative of J / T^2 (1, -4, 6) and of J / T^3 (1, -6,
  // 12).
  type_member(
      n, x, -1, kC2 * rho / T2, kC3 * rho * rho / (T2 * T), A2, A3,
      [&](int p) { return J2TT[p] - 4 * J2T[p] / T + 6 * J2[p] / T2; },
      [&](int p) { return J3TT[p] - 6 * J3T[p] / T + 12 * J3[p] / T2; });
}

void calc_d3a2a3_dt3(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                     const double* J2T, const double* J3T, const double* J2TT, const double* J3TT,
                     const double* J2TTT, const double* J3TTT, double* A2, double* A3) {
  const double T2 = T * T, T3 = T2 * T;
  // Third derivative of the same quotients. The last factors are -2 * 3 * 4 = -24 and -3 * 4 * 5 =
  // -60.
  type_member(
      n, x, -1, kC2 * rho / T2, kC3 * rho * rho / T3, A2, A3,
      [&](int p) { return J2TTT[p] - 6 * J2TT[p] / T + 18 * J2T[p] / T2 - 24 * J2[p] / T3; },
      [&](int p) { return J3TTT[p] - 9 * J3TT[p] / T + 36 * J3T[p] / T2 - 60 * J3[p] / T3; });
}

// J2r and J3r already carry a factor rho. The derivative of rho J is thus J2 + J2r, and that of
// rho^2 J is rho (2 J3 + J3r), whose rho sits in the prefactor.
void calc_da2a3_drho(int n, const double* x, int icomp, double T, double rho, const double* J2, const double* J3,
                     const double* J2r, const double* J3r, double* A2, double* A3) {
  type_member(n, x, effective(n, icomp), kC2 / (T * T), kC3 * rho / (T * T * T), A2, A3,
              [&](int p) { return J2[p] + J2r[p]; }, [&](int p) { return 2 * J3[p] + J3r[p]; });
}

// J2 itself drops out, as rho J has no second derivative from its rho factor alone. The 1 / rho in
// the A2 prefactor removes the surplus power in the scaled integrals, so rho must not be 0 here.
void calc_d2a2a3_drho2(int n, const double* x, int icomp, double T, double rho, const double* J3, const double* J2r,
                       const double* J3r, const double* J2rr, const double* J3rr, double* A2, double* A3) {
  type_member(n, x, effective(n, icomp), kC2 / (T * T * rho), kC3 / (T * T * T), A2, A3,
              [&](int p) { return 2 * J2r[p] + J2rr[p]; }, [&](int p) { return 2 * J3[p] + 4 * J3r[p] + J3rr[p]; });
}

// The scaled integrals carry rho^2 and rho^3, so the A2 prefactor divides by rho^2 and the A3
// prefactor by rho.
void calc_d3a2a3_drho3(int n, const double* x, int icomp, double T, double rho, const double* J3r,
                       const double* J2rr, const double* J3rr, const double* J2rrr, const double* J3rrr, double* A2,
                       double* A3) {
  type_member(n, x, effective(n, icomp), kC2 / (T * T * rho * rho), kC3 / (T * T * T * rho), A2, A3,
              [&](int p) { return 3 * J2rr[p] + J2rrr[p]; },
              [&](int p) { return 6 * J3r[p] + 6 * J3rr[p] + J3rrr[p]; });
}

// Check with J = rho^4: rho J = rho^5 has the fourth derivative 120 rho, and the summand gives 4 *
// 24 + 24 = 120 times rho^4 / rho^3. For A3, 12 * 12 + 8 * 24 + 24 = 360 matches the fourth
// derivative of rho^6.
void calc_d4a2a3_drho4(int n, const double* x, int icomp, double T, double rho, const double* J3rr,
                       const double* J2rrr, const double* J3rrr, const double* J2rrrr, const double* J3rrrr,
                       double* A2, double* A3) {
  type_member(n, x, effective(n, icomp), kC2 / (T * T * rho * rho * rho), kC3 / (T * T * T * rho * rho), A2, A3,
              [&](int p) { return 4 * J2rrr[p] + J2rrrr[p]; },
              [&](int p) { return 12 * J3rr[p] + 8 * J3rrr[p] + J3rrrr[p]; });
}

void calc_d2a2a3_dtdrho(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                        const double* J2T, const double* J3T, const double* J2r, const double* J3r,
                        const double* J2Tr, const double* J3Tr, double* A2, double* A3) {
  // The temperature rule J_T - 2 J / T (3 for A3) is applied to the combinations of
  // calc_da2a3_drho. J2Tr and J3Tr carry the same factor rho as J2r and J3r.
  type_member(
      n, x, -1, kC2 / (T * T), kC3 * rho / (T * T * T), A2, A3,
      [&](int p) { return (J2T[p] + J2Tr[p]) - 2 * (J2[p] + J2r[p]) / T; },
      [&](int p) { return (2 * J3T[p] + J3Tr[p]) - 3 * (2 * J3[p] + J3r[p]) / T; });
}

void calc_d3a2a3_dtdrho2(int n, const double* x, double T, double rho, const double* J3, const double* J3T,
                         const double* J2r, const double* J3r, const double* J2rr, const double* J3rr,
                         const double* J2Tr, const double* J3Tr, const double* J2Trr, const double* J3Trr,
                         double* A2, double* A3) {
  // The same temperature rule on the combinations of calc_d2a2a3_drho2, with the prefactors of
  // that member.
  type_member(
      n, x, -1, kC2 / (T * T * rho), kC3 / (T * T * T), A2, A3,
      [&](int p) { return (2 * J2Tr[p] + J2Trr[p]) - 2 * (2 * J2r[p] + J2rr[p]) / T; },
      [&](int p) { return (2 * J3T[p] + 4 * J3Tr[p] + J3Trr[p]) - 3 * (2 * J3[p] + 4 * J3r[p] + J3rr[p]) / T; });
}

// A2TT and A3TT must be the second temperature derivatives for the same mixture, T and rho. They
// supply the part that comes from differentiating the explicit rho and rho^2, so only the part
// from the density dependence of J is summed here.
void calc_d3a2a3_dt2drho(int n, const double* x, double T, double rho, const double* J2r, const double* J3r,
                         const double* J2Tr, const double* J3Tr, const double* J2TTr, const double* J3TTr,
                         const double* A2TT, const double* A3TT, double* A2, double* A3) {
  // The sums go to local arrays because type_member clears and overwrites its outputs, while the
  // final values also need A2TT and A3TT.
  std::array<double, 3> s2{}, s3{};
  type_member(
      n, x, -1, kC2 / (T * T), kC3 * rho / (T * T * T), s2.data(), s3.data(),
      [&](int p) { return J2TTr[p] - (4 * J2Tr[p] - 6 * J2r[p] / T) / T; },
      [&](int p) { return J3TTr[p] - 6 * (J3Tr[p] - 2 * J3r[p] / T) / T; });
  for (int t = 0; t < 3; ++t) {
    // A2 is proportional to rho at fixed J and A3 to rho^2, which gives the factors 1 / rho and 2
    // / rho.
    A2[t] = A2TT[t] / rho + s2[t];
    A3[t] = 2 * A3TT[t] / rho + s3[t];
  }
}

// The mole fractions are treated as independent variables at fixed T and rho; no term enforces
// that they add up to 1.
void calc_da2a3_dx(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                   const double* J2x, const double* J3x, double* A2, double* A3) {
  composition_terms(n, x, 1, kC2 * rho / (T * T), kC3 * rho * rho / (T * T * T), A2, A3,
                    Family{{J2, J2x, nullptr, nullptr}, 3 * n * n}, Family{{J3, J3x, nullptr, nullptr}, 3 * n * n * n});
}

void calc_d2a2a3_dxdx(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                      const double* J2x, const double* J3x, const double* J2xx, const double* J3xx, double* A2,
                      double* A3) {
  // J2x and J2xx must come from the composition members with the same n, since composition_terms
  // computes their strides and combination numbers from it.
  composition_terms(n, x, 2, kC2 * rho / (T * T), kC3 * rho * rho / (T * T * T), A2, A3,
                    Family{{J2, J2x, J2xx, nullptr}, 3 * n * n}, Family{{J3, J3x, J3xx, nullptr}, 3 * n * n * n});
}

void calc_d3a2a3_dxdxdx(int n, const double* x, double T, double rho, const double* J3, const double* J2x,
                        const double* J3x, const double* J2xx, const double* J3xx, const double* J2xxx,
                        const double* J3xxx, double* A2, double* A3) {
  // The first J2 slot is null because it is not read: a pair can absorb at most two of the three
  // variables, so at least one is left for J2. A triplet can absorb all three, so J3 is needed.
  composition_terms(n, x, 3, kC2 * rho / (T * T), kC3 * rho * rho / (T * T * T), A2, A3,
                    Family{{nullptr, J2x, J2xx, J2xxx}, 3 * n * n}, Family{{J3, J3x, J3xx, J3xxx}, 3 * n * n * n});
}

void calc_d2a2a3_dtdx(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                      const double* J2T, const double* J3T, const double* J2x, const double* J3x,
                      const double* J2Tx, const double* J3Tx, double* A2, double* A3) {
  // Q = J_T - 2 J / T (A2), J_T - 3 J / T (A3), with its composition derivative.
  const int s2 = 3 * n * n, s3 = 3 * n * n * n;
  // With one composition variable, order is 0 or 1, so two cases suffice. T is held fixed, and
  // both cases keep the same 2 / T.
  auto q2 = [&](int order, int pos, int c) {
    return order == 0 ? J2T[pos] - 2 * J2[pos] / T : J2Tx[pos + s2 * c] - 2 * J2x[pos + s2 * c] / T;
  };
  auto q3 = [&](int order, int pos, int c) {
    return order == 0 ? J3T[pos] - 3 * J3[pos] / T : J3Tx[pos + s3 * c] - 3 * J3x[pos + s3 * c] / T;
  };
  composition_terms(n, x, 1, kC2 * rho / (T * T), kC3 * rho * rho / (T * T * T), A2, A3, q2, q3);
}

void calc_d2a2a3_drhodx(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                        const double* J2r, const double* J3r, const double* J2x, const double* J3x,
                        const double* J2rx, const double* J3rx, double* A2, double* A3) {
  const int s2 = 3 * n * n, s3 = 3 * n * n * n;
  // The combination J2 + J2r of calc_da2a3_drho with its composition derivative. J2rx carries the
  // factor rho just as J2r does, so the two parts add without further scaling.
  auto q2 = [&](int order, int pos, int c) {
    return order == 0 ? J2[pos] + J2r[pos] : J2x[pos + s2 * c] + J2rx[pos + s2 * c];
  };
  auto q3 = [&](int order, int pos, int c) {
    return order == 0 ? 2 * J3[pos] + J3r[pos] : 2 * J3x[pos + s3 * c] + J3rx[pos + s3 * c];
  };
  composition_terms(n, x, 1, kC2 / (T * T), kC3 * rho / (T * T * T), A2, A3, q2, q3);
}

void calc_d3a2a3_drhodxdx(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                          const double* J2r, const double* J3r, const double* J2x, const double* J3x,
                          const double* J2xx, const double* J3xx, const double* J2rx, const double* J3rx,
                          const double* J2rxx, const double* J3rxx, double* A2, double* A3) {
  const int s2 = 3 * n * n, s3 = 3 * n * n * n;
  auto q2 = [&](int order, int pos, int c) {
    // Orders 1 and 2 share the stride, because c already numbers the n or n^2 combinations of that
    // order.
    if (order == 0) return J2[pos] + J2r[pos];
    if (order == 1) return J2x[pos + s2 * c] + J2rx[pos + s2 * c];
    return J2xx[pos + s2 * c] + J2rxx[pos + s2 * c];
  };
  auto q3 = [&](int order, int pos, int c) {
    if (order == 0) return 2 * J3[pos] + J3r[pos];
    if (order == 1) return 2 * J3x[pos + s3 * c] + J3rx[pos + s3 * c];
    return 2 * J3xx[pos + s3 * c] + J3rxx[pos + s3 * c];
  };
  // The prefactors are those of the first density derivative; the two composition variables are
  // shared out between the mole fractions and the integrals by composition_terms.
  composition_terms(n, x, 2, kC2 / (T * T), kC3 * rho / (T * T * T), A2, A3, q2, q3);
}

}  // namespace eos_base
