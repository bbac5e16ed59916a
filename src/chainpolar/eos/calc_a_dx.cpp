// Composition derivatives of a and Z beyond the first of a: d2a/dxdx, d3a/dxdxdx,
// d2a/dTdx, dZ/dx, d2Z/dxdx (every x_k independent), the mole-number derivatives
// built on them, the density derivatives of a and dZ/dP.
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/eos/terms/eos_base_simp.hpp"
#include "common/jet.hpp"

namespace calc_a_module {

using fluid_module::store;

// Hands back a string literal, so reporting exhausted memory needs no further allocation and
// cannot throw.
const char* StorageError::what() const noexcept {
  return "Error in PCP-SAFT: not enough memory for the composition derivatives";
}

namespace {

using Jet = common::Jet3;
using std::size_t;

// Enters the dispersion terms of a and Z in the base routines below. Changing the number of digits
// shifts those terms, and with them the agreement between the derivatives of one quantity.
constexpr double kPi = 3.14159265359;
constexpr int kNs = fluid_module::kMaxSite;

// Resizes v to k values; an allocation that fails leaves v empty and throws StorageError.
void fit(Vec& v, size_t k) {
  // An exact size match keeps the old values in place. Callers treat a fitted vector as storage to
  // be overwritten, not as cleared memory.
  if (v.size() == k) return;
  try {
    // Growing a vector in place would hold the old and the new block together while copying values
    // nobody needs. Swapping with an empty vector frees the old block first, so the peak is one
    // block. Shrinking, say from 81 to 16 values, keeps the capacity and allocates nothing.
    if (v.capacity() < k) {
      Vec().swap(v);
    }
    v.resize(k);
  } catch (const std::bad_alloc&) {
    Vec().swap(v);
    throw StorageError();
  }
}

// Work storage of the preparations in this file (strengths, polar integrals and
// their derivatives): one buffer, grown to the largest need met so far and kept.
// It is not cleared: every value read is written first, and the composition
// derivatives of the polar integrals are written only where the mixture's sums
// read them (19 components with one dipolar: some 60 MB of which a few pages are
// touched, where clearing it took a tenth of the selection).
struct Arena {
  std::unique_ptr<double[]> buf;
  size_t size = 0, used = 0;
  // Starts a new preparation: used returns to 0, so pointers handed out by earlier take calls now
  // overlap the coming ones and must no longer be read. The old buffer is released before the new
  // one is requested, and size is 0 during the attempt, so a failed allocation leaves an empty
  // arena that the next call can grow again.
  void reserve(size_t need) {
    if (size < need) {
      buf.reset();
      size = 0;
      try {
        // The missing parentheses matter: new double[need] leaves the values unset, while new
        // double[need]() or make_unique would write zeros through the whole buffer and touch its
        // pages.
        buf.reset(new double[need]);
      } catch (const std::bad_alloc&) {
        throw StorageError();
      }
      size = need;
    }
    used = 0;
  }
  // Bumps the offset without checking it against size. The need passed to reserve therefore has to
  // cover the sum of the take calls that follow, which is why the arena_need functions mirror them
  // term by term.
  double* take(size_t k) {
    double* p = buf.get() + used;
    used += k;
    return p;
  }
};
// One buffer serves the preparations of a, of Z and of the temperature derivative alike. A
// preparation must be done with its pointers before another one starts; results that have to
// outlive it go into the caller's blocks.
Arena arena;

// Returns n to the power k, and 1 for k = 0. The product is formed in size_t because the largest
// request, 3 n^6 doubles for the third derivatives of J3, passes the range of a 32-bit int at n =
// 30 (3 * 729000000 = 2187000000).
size_t pw(int n, int k) {
  size_t r = 1;
  for (int i = 0; i < k; ++i) r *= static_cast<size_t>(n);
  return r;
}

// Partial derivatives of the Pade term P(A2, A3) = A2^2/(A2 - A3) of one type:
// p[0] = P_2, p[1] = P_3, pp[a][b] second, ppp[a][b][c] third (0 = A2, 1 = A3).
// A2 = 0 takes those of the limit A2 + A3.
struct PadeParts {
  double p[2], pp[2][2], ppp[2][2][2];
  PadeParts(double a2, double a3) {
    // For A2 = 0 the quotients below would be 0/0 when A3 vanishes too. The limit A2 + A3 has
    // slope 1 in both arguments and no curvature, so the second and third derivatives are zero.
    if (a2 == 0) {
      p[0] = p[1] = 1;
      for (auto& r : pp) r[0] = r[1] = 0;
      for (auto& q : ppp)
        for (auto& r : q) r[0] = r[1] = 0;
      return;
    }
    const double D = a2 - a3, D2 = D * D, D3 = D2 * D, D4 = D3 * D;
    // P has degree 1 in (A2, A3), which gives a quick check: A2 p[0] + A3 p[1] must return P. With
    // A2 = -2 and A3 = 1, D is -3, p[0] = 8/9 and p[1] = 4/9, so the sum is -16/9 + 4/9 = -4/3,
    // equal to 4/(-3).
    p[0] = a2 * (a2 - 2 * a3) / D2;
    p[1] = a2 * a2 / D2;
    pp[0][0] = 2 * a3 * a3 / D3;
    pp[0][1] = pp[1][0] = -2 * a2 * a3 / D3;
    pp[1][1] = 2 * a2 * a2 / D3;
    const double p222 = -6 * a3 * a3 / D4, p223 = (4 * a2 * a3 + 2 * a3 * a3) / D4,
                 p233 = -(2 * a2 * a2 + 4 * a2 * a3) / D4, p333 = 6 * a2 * a2 / D4;
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 2; ++c) {
          // The order of differentiation does not matter, so the entry depends on how many of the
          // three indices are A3. For example a, b, c = 1, 0, 1 gives m = 2 and takes p233.
          const int m = a + b + c;
          ppp[a][b][c] = m == 0 ? p222 : m == 1 ? p223 : m == 2 ? p233 : p333;
        }
  }
};

// Derivatives of a function of the four moments (gradient, Hessian, third
// derivatives) from its jets along the moment axes, each axis scaled by the size
// of its moment; the mixed ones by polarisation of the directional derivatives.
template <class F>
struct MomentDerivs {
  // Zero initialised because the constructor stops at order K: with K = 1 the mixed entries of H
  // stay 0, and below K = 3 the whole of T3 does.
  double g[4] = {}, H[4][4] = {}, T3[4][4][4] = {};
  MomentDerivs(F f, const double* z, int K) {
    double s[4];
    // A step the size of the moment keeps the jet coefficients of moments of very different
    // magnitude comparable. A zero moment gets step 1, since the results are divided by s below.
    for (int p = 0; p < 4; ++p) s[p] = z[p] != 0 ? std::abs(z[p]) : 1;
    // Repeated indices add up, so along(p, p, -1) runs along 2 s_p and along(p, p, p) along 3 s_p.
    // The polarisation formula for the third derivatives relies on this for its diagonal entries.
    auto along = [&](int a, int b, int c) {  // direction b_a + b_b + b_c (-1: absent)
      double v[4] = {0, 0, 0, 0};
      for (int i : {a, b, c})
        if (i >= 0) v[i] += s[i];
      return f(z, v);
    };
    // One jet along axis p supplies both the gradient entry and the diagonal of H. Dividing by s
    // and s squared undoes the scaling of the direction.
    for (int p = 0; p < 4; ++p) {
      const Jet j = along(p, -1, -1);
      g[p] = j.v[1] / s[p];
      H[p][p] = j.v[2] / (s[p] * s[p]);
    }
    if (K < 2) return;
    for (int p = 0; p < 4; ++p)
      for (int q = p + 1; q < 4; ++q) {
        // The second derivative along s_p + s_q equals H_pp s_p^2 + H_qq s_q^2 + 2 H_pq s_p s_q.
        // Removing the two diagonal parts leaves the mixed entry, so the diagonal loop above has
        // to be finished first.
        const double d2 = along(p, q, -1).v[2];
        H[p][q] = H[q][p] = (d2 - H[p][p] * s[p] * s[p] - H[q][q] * s[q] * s[q]) / (2 * s[p] * s[q]);
      }
    if (K < 3) return;
    auto C = [&](int a, int b, int c) { return along(a, b, c).v[3]; };
    for (int p = 0; p < 4; ++p)
      for (int q = p; q < 4; ++q)
        for (int r = q; r < 4; ++r) {
          // Inclusion and exclusion over the three directions isolates six times the mixed
          // derivative. For p = q = r the cubes along 3s, 2s and s give 27 - 3 * 8 + 3 * 1 = 6, so
          // the same divisor holds for repeated indices.
          const double t = (C(p, q, r) - C(p, q, -1) - C(p, r, -1) - C(q, r, -1) + C(p, -1, -1) + C(q, -1, -1) +
                            C(r, -1, -1)) /
                           (6 * s[p] * s[q] * s[r]);
          // The loops visit p <= q <= r, and the six assignments fill the remaining permutations,
          // so ahs_x may contract T3 over full index ranges.
          T3[p][q][r] = T3[p][r][q] = T3[q][p][r] = T3[q][r][p] = T3[r][p][q] = T3[r][q][p] = t;
        }
  }
};

// Hard-sphere term per segment of the mixture (a) and its compressibility part
// (Z) as functions of the moments, along direction v from z.
Jet ahs_jet(const double* z, const double* v) {
  // Each moment becomes a jet that starts at z with slope v, and the arithmetic below then carries
  // the derivatives along that line. A zero v gives the plain value, which ahs_x uses for h.
  const Jet z0(z[0], v[0]), z1(z[1], v[1]), z2(z[2], v[2]), e(z[3], v[3]);
  const Jet w = 1.0 + (-1.0) * e, u = recip(w), re = recip(e), L = common::log_recip(w);
  const Jet z23 = z2 * z2 * z2;
  // Both z0 and z3 are inverted here, so the expression needs a nonzero density and at least one
  // component present.
  return recip(z0) * (3.0 * (z1 * z2 * u) + z23 * u * u * re + z23 * re * re * L) - L;
}
// The same expression that zhs_x writes out for Zhs, in jet arithmetic, so that zhs_xx can take
// its second derivatives from MomentDerivs. Value and first derivatives of Z come from zhs_x and
// second ones from here, so a change to one has to be made in the other.
Jet zhs_jet(const double* z, const double* v) {
  const Jet z0(z[0], v[0]), z1(z[1], v[1]), z2(z[2], v[2]), e(z[3], v[3]);
  const Jet u = recip(1.0 + (-1.0) * e), r0 = recip(z0);
  return e * u + 3.0 * (z1 * z2 * r0 * u * u) + (3.0 + (-1.0) * e) * (z2 * z2 * z2 * r0 * u * u * u);
}

// The contact value that serves component i: offset of g(i,i) and the stride of
// its derivative indices (the single value and plain vectors with is_simp).
struct GSlot {
  size_t o, s;
};
// Lets the chain loops address g(i,i) and its derivatives without asking for is_simp. With n = 3
// and i = 1 the slot is o = 4, s = 9: g_x for x_k sits at 4 + 9 k and g_xx for (x_k, x_l) at 4 + 9
// (k + 3 l). With is_simp every component maps to element 0 and the stride is 1.
GSlot gslot(int n, int i) {
  if (store.is_simp) return {0, 1};
  return {static_cast<size_t>(i) + static_cast<size_t>(n) * i, static_cast<size_t>(n) * n};
}

// Derivatives of ln G from those of G (one index set k, l, m).
double lnd2(double G, double Gk, double Gl, double Gkl) { return Gkl / G - Gk * Gl / (G * G); }
// Follows from differentiating Gkl/G - Gk Gl/G^2 once more. A function equal to its own
// derivatives is a check: with all arguments 1 the result is 1 - 3 + 2 = 0, as ln of an
// exponential is linear. G must not be zero.
double lnd3(double G, double Gk, double Gl, double Gm, double Gkl, double Gkm, double Glm, double Gklm) {
  return Gklm / G - (Gkl * Gm + Gkm * Gl + Glm * Gk) / (G * G) + 2 * Gk * Gl * Gm / (G * G * G);
}

// One factor of a product with its composition derivatives up to third order.
struct Factor {
  int n;
  double v;
  // First index runs fastest: xx holds (k, l) at k + n l, and xxx holds (k, l, m) at k + n (l + n
  // m). A null xxx stands for a factor whose third derivative is zero.
  const double *x, *xx, *xxx;
  // Derivative in the indices idx[0..cnt-1].
  double d(int cnt, const int* idx) const {
    switch (cnt) {
      case 0: return v;
      case 1: return x[idx[0]];
      case 2: return xx[idx[0] + n * idx[1]];
      // Reached when three indices fall on one factor. The third-order routine passes null for
      // m2e2s3, which is quadratic in x; the second-order routine passes null throughout and asks
      // for at most two indices.
      default: return xxx ? xxx[idx[0] + n * (idx[1] + n * idx[2])] : 0.0;
    }
  }
};
// Derivative of the product F0 F1 F2 in the indices ind[0..cnt-1] (Leibniz rule:
// every assignment of the indices to the factors).
double product_d(const Factor* F, int cnt, const int* ind) {
  // With cnt indices and three factors there are 3^cnt assignments: 3, 9 or 27 terms for first,
  // second and third derivatives.
  int total = 1;
  for (int i = 0; i < cnt; ++i) total *= 3;
  double sum = 0;
  for (int code = 0; code < total; ++code) {
    int idx[3][3], c[3] = {0, 0, 0}, t = code;
    for (int i = 0; i < cnt; ++i) {
      // The base-3 digits of code say which factor each index goes to. With cnt = 2 and code = 5
      // the digits are 2 then 1, so ind[0] goes to F2 and ind[1] to F1, giving F0 * dF1/d(ind[1])
      // * dF2/d(ind[0]).
      const int f = t % 3;
      t /= 3;
      idx[f][c[f]++] = ind[i];
    }
    sum += F[0].d(c[0], idx[0]) * F[1].d(c[1], idx[1]) * F[2].d(c[2], idx[2]);
  }
  return sum;
}

// The mixed derivative in v (T or rho) and x_k of the association sums: the
// sites of component k with (1/X - 1/2) X_v (the derivative of the weight x_k),
// plus the x-weighted x_k-derivative of (1/X - 1/2) X_v over every component.
double assoc_mixed(int n, const double* x, int k, const double* X, const double* Xv, const double* Xx,
                   const double* Xvx) {
  // The factor comes from the site function ln X - X/2, whose derivative in v is (1/X - 1/2) X_v.
  // The loops stop at nhb_typ of the component, so entries for site types it lacks are not read
  // and need not be set.
  double sum = 0;
  for (int s = 0; s < store.nhb_typ[k]; ++s) {
    const int ka = k + n * s;
    sum += store.nhb_no(k, s) * (1 / X[ka] - 0.5) * Xv[ka];
  }
  for (int i = 0; i < n; ++i) {
    double si = 0;
    for (int s = 0; s < store.nhb_typ[i]; ++s) {
      const int ia = i + n * s;
      // X_x and X_vx are laid out as component, site, derivative index with room for kNs sites, so
      // a step in k is n * kNs and not n times the sites in use.
      const size_t ik = ia + static_cast<size_t>(n) * kNs * k;
      // Product rule on (1/X - 1/2) X_v: the first part differentiates X_v, the second
      // differentiates 1/X, which gives -X_x/X^2.
      si += store.nhb_no(i, s) * ((1 / X[ia] - 0.5) * Xvx[ik] - Xv[ia] * Xx[ik] / (X[ia] * X[ia]));
    }
    sum += x[i] * si;
  }
  return sum;
}

// ------------------------------------------------------------------ preparation of a, orders 1..3

// The steps below are those of the composition preparations of a (orders K = 1..3)
// and Z (K = 1, 2), each a term with its composition derivatives to order K, in
// the order the preparations call them.

// mmean, the diameters d and the moments with their composition derivatives
// (zeta0..2 only without is_simp).
template <class B>
void moments_x(int n, const double* x, double T, double rho, double* d, B& b) {
  using namespace eos_base;
  // The base routines later read store.mmean instead of recomputing it, so a base call belongs to
  // the composition of the latest preparation.
  set_mmean(n, x, 0);
  calc_d(n, 0, T, d);
  // With is_simp the contact values and the hard-sphere term depend on zeta3 alone, so the other
  // three moments would not be read.
  if (!store.is_simp) {
    calc_zeta(n, x, 0, rho, d, 0, b.zeta0);
    calc_zeta(n, x, 0, rho, d, 1, b.zeta1);
    calc_zeta(n, x, 0, rho, d, 2, b.zeta2);
    calc_dzeta_dx(n, rho, d, 0, b.zeta0_x.data());
    calc_dzeta_dx(n, rho, d, 1, b.zeta1_x.data());
    calc_dzeta_dx(n, rho, d, 2, b.zeta2_x.data());
  }
  calc_zeta(n, x, 0, rho, d, 3, b.zeta3);
  calc_dzeta_dx(n, rho, d, 3, b.zeta3_x.data());
}

// The contact values g and their composition derivatives g_x, g_xx (K >= 2),
// g_xxx (K >= 3); the single value with is_simp.
template <class B>
void contact_x(int n, const double* d, int K, B& b, double* g_xx, double* g_xxx) {
  namespace es = eos_base_simp;
  const double z3 = b.zeta3;
  const double *z2x = b.zeta2_x.data(), *z3x = b.zeta3_x.data();
  if (store.is_simp) {
    es::calc_g_simp(z3, b.g[0]);
    es::calc_dg_dx_simp(n, z3, z3x, b.g_x.data());
    if (K >= 2) es::calc_d2g_dxdx_simp(n, z3, z3x, g_xx);
    if (K >= 3) es::calc_d3g_dxdxdx_simp(n, z3, z3x, g_xxx);
  } else {
    eos_base::calc_gij(n, 0, d, b.zeta2, z3, b.g.data());
    eos_base::calc_dgij_dx(n, d, b.zeta2, z3, z2x, z3x, b.g_x.data());
    if (K >= 2) eos_base::calc_d2gij_dxdx(n, d, b.zeta2, z3, z2x, z3x, g_xx);
    // Takes g_xx as input, so the second derivatives on the line above have to be filled before
    // the third ones. The is_simp branch builds its third derivative from zeta3 alone and has no
    // such dependence.
    if (K >= 3) eos_base::calc_d3gij_dxdxdx(n, d, b.zeta2, z3, z2x, z3x, g_xx, g_xxx);
  }
}

// The pair parameters (eps, sig, epsij out) and the mixing sums m2es3, m2e2s3 with
// their composition derivatives to order min(K, 2).
template <class B>
void pair_sums_x(int n, const double* x, double T, int K, double* eps, double* sig, double* epsij, B& b,
                 double* m2es3_xx, double* m2e2s3_xx) {
  using namespace eos_base;
  // Comes first because sig and epsij feed the sums below. The caller also hands sig to the
  // association strengths and eps to the polar integrals, so this step must precede those two.
  calc_sigeps(n, 0, T, eps, sig, epsij);
  calc_pertterm(n, x, 0, T, sig, epsij, b.m2es3, b.m2e2s3);
  calc_dpertterm_dx(n, x, T, sig, epsij, b.m2es3_x.data(), b.m2e2s3_x.data());
  // Takes no x: the sums are quadratic in the mole fractions, so their second derivatives do not
  // depend on composition and their third ones vanish. Order K = 3 therefore needs nothing further
  // here.
  if (K >= 2) calc_d2pertterm_dxdx(n, T, sig, epsij, m2es3_xx, m2e2s3_xx);
}

// The perturbation integrals I1, I2 with their composition derivatives to order K.
struct IntegralPlaces {
  // Places beyond the order K in use may be null, since integrals_x passes a pointer on when K
  // reaches its order.
  double *I1, *I1_x, *I1_xx, *I1_xxx, *I2, *I2_x, *I2_xx, *I2_xxx;
};
void integrals_x(int n, double z3, const double* z3x, int K, const IntegralPlaces& o) {
  using namespace eos_base;
  calc_intgpert(z3, *o.I1, *o.I2);
  calc_dintgpert_dx(n, z3, z3x, o.I1_x, o.I2_x);
  if (K >= 2) calc_d2intgpert_dxdx(n, z3, z3x, o.I1_xx, o.I2_xx);
  if (K >= 3) calc_d3intgpert_dxdxdx(n, z3, z3x, o.I1_xxx, o.I2_xxx);
}

// ------------------------------------------------------------------ preparation of a, orders 1..3

// The arena the association and polar steps of a take for order K.
size_t arena_need_ax(int n, int K) {
  // Has to match the take calls of assoc_ax and polar_integrals_x exactly, as take does no
  // checking. For n = 2, K = 3 and a polar mixture without association the three lines give 108 +
  // 144 + 288 = 540 doubles, the sum of the eight polar takes. Change a take and its term here
  // together.
  size_t need = 0;
  if (store.is_assoc) {
    need += 25 * (pw(n, 2) + pw(n, 3));
    if (K >= 2) need += 25 * pw(n, 4);
    if (K >= 3) need += 25 * pw(n, 5);
  }
  if (store.is_polar) {
    need += 3 * (pw(n, 2) + 2 * pw(n, 3) + pw(n, 4));
    if (K >= 2) need += 3 * (pw(n, 4) + pw(n, 5));
    if (K >= 3) need += 3 * (pw(n, 5) + pw(n, 6));
  }
  return need;
}

// C1 with its composition derivatives to order K (dC1 and its mixed derivatives
// are intermediate here).
void c1_ax(int n, int K, DaDxBlocks& b, D2aDxDxBlocks* b2, D3aDxDxDxBlocks* b3) {
  using namespace eos_base;
  const double z3 = b.zeta3;
  const double* z3x = b.zeta3_x.data();
  // These stay on the stack because a itself needs C1 and its composition derivatives; the
  // eta-derivatives serve as steps towards them. c1_zx keeps dC1 in the blocks instead, since Z
  // uses it directly.
  double dC1 = 0, d2C1 = 0, dC1_x[fluid_module::kMaxComp], d2C1_x[fluid_module::kMaxComp];
  double dC1_xx[fluid_module::kMaxComp * fluid_module::kMaxComp];
  calc_c1(z3, b.C1);
  calc_dc1_deta(z3, b.C1, dC1);
  // The calls form a chain in which every step consumes earlier results: dC1, then C1_x, dC1_x and
  // C1_xx, then for third order d2C1_x, dC1_xx and last C1_xxx. Moving one up would feed it values
  // not yet computed.
  if (K >= 3) calc_d2c1_deta2(z3, b.C1, dC1, d2C1);
  calc_dc1_dx(n, z3, z3x, b.C1, dC1, b.C1_x.data());
  if (K >= 2) {
    calc_d2c1_detadx(n, z3, z3x, b.C1, dC1, b.C1_x.data(), dC1_x);
    calc_d2c1_dxdx(n, z3, z3x, b.C1, dC1, b.C1_x.data(), dC1_x, b2->C1_xx.data());
  }
  if (K >= 3) {
    calc_d3c1_deta2dx(n, z3, z3x, b.C1, dC1, d2C1, b.C1_x.data(), dC1_x, d2C1_x);
    calc_d3c1_detadxdx(n, z3, z3x, b.C1, dC1, d2C1, b.C1_x.data(), dC1_x, d2C1_x, dC1_xx);
    calc_d3c1_dxdxdx(n, z3, z3x, b.C1, dC1, b.C1_x.data(), dC1_x, b2->C1_xx.data(), dC1_xx, b3->C1_xxx.data());
  }
}

// Strengths and site fractions with their composition derivatives to order K.
void assoc_ax(int n, const double* x, double T, double rho, int K, const double* sig, DaDxBlocks& b,
              D2aDxDxBlocks* b2, D3aDxDxDxBlocks* b3, int& flag) {
  using namespace eos_base;
  // Taken in one go before the calculations, with null for the orders that K leaves out. The arena
  // is unset memory, so each strength array has to be filled before the site fraction calls read
  // it.
  double* D = arena.take(25 * pw(n, 2));
  double* Dx = arena.take(25 * pw(n, 3));
  double* Dxx = K >= 2 ? arena.take(25 * pw(n, 4)) : nullptr;
  double* Dxxx = K >= 3 ? arena.take(25 * pw(n, 5)) : nullptr;
  calc_deltaab(n, 0, T, sig, b.g.data(), D);
  calc_ddeltaab_dx(n, T, sig, b.g_x.data(), Dx);
  if (K >= 2) calc_d2deltaab_dxdx(n, T, sig, b2->g_xx.data(), Dxx);
  if (K >= 3) calc_d3deltaab_dxdxdx(n, T, sig, b3->g_xxx.data(), Dxxx);
  // The site fractions X come first because each derivative call takes X and the lower derivatives
  // as input. flag is handed through untouched between the calls; the wrappers in this namespace
  // start it at 0.
  calc_xnhb(n, x, 0, rho, D, b.X.data(), flag);
  calc_dxnhb_dx(n, x, rho, D, Dx, b.X.data(), b.X_x.data(), flag);
  if (K >= 2) calc_d2xnhb_dxdx(n, x, rho, D, Dx, Dxx, b.X.data(), b.X_x.data(), b2->X_xx.data(), flag);
  if (K >= 3)
    calc_d3xnhb_dxdxdx(n, x, rho, D, Dx, Dxx, Dxxx, b.X.data(), b.X_x.data(), b2->X_xx.data(), b3->X_xxx.data(),
                       flag);
}

// The polar integrals J2, J3 with their composition derivatives to order K (the
// arena's), and the polar terms formed from them.
struct PolarIntegralsX {
  // The pointers refer to the arena and are good until the next reserve. Orders above K remain
  // null.
  double *J2, *J3, *J2x, *J3x, *J2xx = nullptr, *J3xx = nullptr, *J2xxx = nullptr, *J3xxx = nullptr;
};
PolarIntegralsX polar_integrals_x(int n, double T, int K, double z3, const double* z3x, const double* eps) {
  using namespace eos_base;
  PolarIntegralsX j;
  // Three values lead each index set, one per polar type, the same leading index t that the A2 and
  // A3 blocks use. J2 runs over pairs and J3 over triples, so J3 needs one power of n more at each
  // derivative order.
  j.J2 = arena.take(3 * pw(n, 2));
  j.J3 = arena.take(3 * pw(n, 3));
  j.J2x = arena.take(3 * pw(n, 3));
  j.J3x = arena.take(3 * pw(n, 4));
  if (K >= 2) {
    j.J2xx = arena.take(3 * pw(n, 4));
    j.J3xx = arena.take(3 * pw(n, 5));
  }
  if (K >= 3) {
    j.J2xxx = arena.take(3 * pw(n, 5));
    j.J3xxx = arena.take(3 * pw(n, 6));
  }
  calc_j2j3(n, T, z3, eps, j.J2, j.J3);
  calc_dj2j3_dx(n, T, z3, z3x, eps, j.J2x, j.J3x);
  if (K >= 2) calc_d2j2j3_dxdx(n, T, z3, z3x, eps, j.J2xx, j.J3xx);
  if (K >= 3) calc_d3j2j3_dxdxdx(n, T, z3, z3x, eps, j.J2xxx, j.J3xxx);
  return j;
}

// A2, A3 and their composition derivatives to order K (index 0 A2, 1 A3).
struct PolarTermPlaces {
  // Grouped so that the same routine can write into the blocks of a and of Z, which are different
  // types. Each array holds the A2 place first and the A3 place second; orders above K may be
  // null.
  double *A[2], *A_x[2], *A_xx[2], *A_xxx[2];
};
void polar_terms_x(int n, const double* x, double T, double rho, int K, const PolarIntegralsX& j,
                   const PolarTermPlaces& o) {
  using namespace eos_base;
  calc_a2a3(n, x, 0, T, rho, j.J2, j.J3, o.A[0], o.A[1]);
  calc_da2a3_dx(n, x, T, rho, j.J2, j.J3, j.J2x, j.J3x, o.A_x[0], o.A_x[1]);
  if (K >= 2) calc_d2a2a3_dxdx(n, x, T, rho, j.J2, j.J3, j.J2x, j.J3x, j.J2xx, j.J3xx, o.A_xx[0], o.A_xx[1]);
  // J3 is passed but J2 is not: A2 is a double sum over the mole fractions, so after three
  // differentiations no term keeps J2 itself, while the triple sum of A3 still has one with J3
  // undifferentiated.
  if (K >= 3)
    calc_d3a2a3_dxdxdx(n, x, T, rho, j.J3, j.J2x, j.J3x, j.J2xx, j.J3xx, j.J2xxx, j.J3xxx, o.A_xxx[0], o.A_xxx[1]);
}

// Polar integrals and terms A2, A3 with their composition derivatives to order K.
void polar_ax(int n, const double* x, double T, double rho, int K, const double* eps, DaDxBlocks& b,
              D2aDxDxBlocks* b2, D3aDxDxDxBlocks* b3) {
  const PolarIntegralsX j = polar_integrals_x(n, T, K, b.zeta3, b.zeta3_x.data(), eps);
  // The conditions on K guard the dereference of b2 and b3, which are null for the orders not
  // asked for.
  polar_terms_x(n, x, T, rho, K, j,
                {{b.A2.data(), b.A3.data()},
                 {b.A2_x.data(), b.A3_x.data()},
                 {K >= 2 ? b2->A2_xx.data() : nullptr, K >= 2 ? b2->A3_xx.data() : nullptr},
                 {K >= 3 ? b3->A2_xxx.data() : nullptr, K >= 3 ? b3->A3_xxx.data() : nullptr}});
}

// Fills the blocks for order K in dependency order: moments and diameters, contact values, C1,
// pair sums, perturbation integrals, then association, which needs g and sig, and polar, which
// needs zeta3 and eps. Callers pass the same object as b, b2 and b3, seen at the level of each
// order; b3 may be null for K = 2.
void prep_ax(int n, const double* x, double T, double rho, int K, DaDxBlocks& b, D2aDxDxBlocks* b2,
             D3aDxDxDxBlocks* b3, int& flag) {
  // Reserve precedes the first take and sizes the buffer for both contributions at once, because
  // growing it halfway would drop the association arrays already handed out.
  arena.reserve(arena_need_ax(n, K));
  double d[fluid_module::kMaxComp]{}, eps[fluid_module::kMaxComp]{};
  Pairs sig, epsij;
  moments_x(n, x, T, rho, d, b);
  contact_x(n, d, K, b, K >= 2 ? b2->g_xx.data() : nullptr, K >= 3 ? b3->g_xxx.data() : nullptr);
  c1_ax(n, K, b, b2, b3);
  pair_sums_x(n, x, T, K, eps, sig.data(), epsij.data(), b, K >= 2 ? b2->m2es3_xx.data() : nullptr,
              K >= 2 ? b2->m2e2s3_xx.data() : nullptr);
  integrals_x(n, b.zeta3, b.zeta3_x.data(), K,
              {&b.I1, b.I1_x.data(), K >= 2 ? b2->I1_xx.data() : nullptr, K >= 3 ? b3->I1_xxx.data() : nullptr,
               &b.I2, b.I2_x.data(), K >= 2 ? b2->I2_xx.data() : nullptr, K >= 3 ? b3->I2_xxx.data() : nullptr});
  if (store.is_assoc) assoc_ax(n, x, T, rho, K, sig.data(), b, b2, b3, flag);
  if (store.is_polar) polar_ax(n, x, T, rho, K, eps, b, b2, b3);
}

// Hard-sphere term per segment a_hs and its composition derivatives to order K
// (hx(n), hxx(n,n), hxxx(n,n,n)); the one-fluid form with is_simp or n = 1.
void ahs_x(int n, const DaDxBlocks& b, int K, double& h, double* hx, double* hxx, double* hxxx) {
  namespace es = eos_base_simp;
  const double eta = b.zeta3;
  // A single component needs no moment mixing, so it shares the closed form in eta with is_simp
  // and skips the jets.
  if (store.is_simp || n == 1) {
    es::calc_a_hs_simp(eta, h);
    es::calc_da_hs_dx_simp(n, eta, b.zeta3_x.data(), hx);
    if (K >= 2) es::calc_d2a_hs_dxdx_simp(n, eta, b.zeta3_x.data(), hxx);
    if (K >= 3) es::calc_d3a_hs_dxdxdx_simp(n, eta, b.zeta3_x.data(), hxxx);
    return;
  }
  const double z[4] = {b.zeta0, b.zeta1, b.zeta2, b.zeta3};
  const double* zx[4] = {b.zeta0_x.data(), b.zeta1_x.data(), b.zeta2_x.data(), b.zeta3_x.data()};
  const MomentDerivs<Jet (*)(const double*, const double*)> m(ahs_jet, z, K);
  const double v0[4] = {0, 0, 0, 0};
  h = ahs_jet(z, v0).v[0];
  // Chain rule over the four moments: h_x = sum_p g_p dzeta_p/dx_k.
  for (int k = 0; k < n; ++k) {
    double s = 0;
    for (int p = 0; p < 4; ++p) s += m.g[p] * zx[p][k];
    hx[k] = s;
  }
  // The moments are linear in the independent x_k, so there is no term with second derivatives of
  // the moments and the Hessian contraction is complete. The third order below rests on the same
  // fact.
  if (K >= 2)
    for (int l = 0; l < n; ++l) {
      // Contracting H with the derivatives in x_l once per l leaves a four-term sum for each k, in
      // place of sixteen.
      double Hl[4];
      for (int p = 0; p < 4; ++p) {
        Hl[p] = 0;
        for (int q = 0; q < 4; ++q) Hl[p] += m.H[p][q] * zx[q][l];
      }
      for (int k = 0; k < n; ++k) {
        double s = 0;
        for (int p = 0; p < 4; ++p) s += Hl[p] * zx[p][k];
        hxx[k + n * l] = s;
      }
    }
  if (K >= 3)
    for (int mm = 0; mm < n; ++mm) {
      // T3 is contracted one index at a time, first with x_mm, then x_l, then x_k, so the
      // innermost loop is again four terms.
      double Tm[4][4];
      for (int p = 0; p < 4; ++p)
        for (int q = 0; q < 4; ++q) {
          Tm[p][q] = 0;
          for (int r = 0; r < 4; ++r) Tm[p][q] += m.T3[p][q][r] * zx[r][mm];
        }
      for (int l = 0; l < n; ++l) {
        double Tl[4];
        for (int p = 0; p < 4; ++p) {
          Tl[p] = 0;
          for (int q = 0; q < 4; ++q) Tl[p] += Tm[p][q] * zx[q][l];
        }
        for (int k = 0; k < n; ++k) {
          double s = 0;
          for (int p = 0; p < 4; ++p) s += Tl[p] * zx[p][k];
          hxxx[k + n * (l + n * mm)] = s;
        }
      }
    }
}

}  // namespace

// ------------------------------------------------------------------ block storage

void D2aDxDxBlocks::size(int n) {
  // Fits the second-order arrays that this type adds. g_xx has a pair of components and a pair of
  // derivative indices, hence n^4; with is_simp the first n^2 values are used. The polar arrays
  // carry a leading index of length 3, and X_xx keeps room for kNs sites per component.
  fit(g_xx, pw(n, 4));
  for (Vec* v : {&C1_xx, &m2es3_xx, &m2e2s3_xx, &I1_xx, &I2_xx}) fit(*v, pw(n, 2));
  fit(X_xx, kNs * pw(n, 3));
  fit(A2_xx, 3 * pw(n, 2));
  fit(A3_xx, 3 * pw(n, 2));
}

void D3aDxDxDxBlocks::size(int n) {
  // The third-order routine also reads g_xx, C1_xx, X_xx and the other second derivatives, so the
  // lower storage is fitted first.
  D2aDxDxBlocks::size(n);
  fit(g_xxx, pw(n, 5));
  for (Vec* v : {&C1_xxx, &I1_xxx, &I2_xxx}) fit(*v, pw(n, 3));
  fit(X_xxx, kNs * pw(n, 4));
  fit(A2_xxx, 3 * pw(n, 3));
  fit(A3_xxx, 3 * pw(n, 3));
}

void D2zDxDxBlocks::size(int n) {
  // Beside each quantity goes its density or eta counterpart: dg, dC1, dX and the _RHO arrays.
  // There is no I1_xx, because Z meets I1 through the derivative of eta I1 alone.
  fit(g_xx, pw(n, 4));
  fit(dg_xx, pw(n, 4));
  for (Vec* v : {&C1_xx, &dC1_xx, &m2es3_xx, &m2e2s3_xx, &I2_xx, &detaI1_xx, &detaI2_xx}) fit(*v, pw(n, 2));
  fit(X_xx, kNs * pw(n, 3));
  fit(dX_xx, kNs * pw(n, 3));
  for (Vec* v : {&A2_xx, &A3_xx, &A2_RHO_xx, &A3_RHO_xx}) fit(*v, 3 * pw(n, 2));
}

// ------------------------------------------------------------------ d2a/dxdx

void calc_d2a_dxdx_prep(int n, const double* x, double T, double rho, D2aDxDxBlocks& b, int& flag) {
  b.size(n);
  // b serves as both the first-order and the second-order blocks; with K = 2 the third-order
  // pointer is not followed.
  prep_ax(n, x, T, rho, 2, b, &b, nullptr, flag);
}

void calc_d2a_dxdx_base(int n, const double* x, double rho, const D2aDxDxBlocks& b, double* out) {
  // An empty mixture returns before anything is written, so out keeps whatever it held.
  if (n < 1) return;
  const double mm = store.mmean;
  double h, hx[fluid_module::kMaxComp], hxx[fluid_module::kMaxComp * fluid_module::kMaxComp];
  ahs_x(n, b, 2, h, hx, hxx, nullptr);
  // Q = C1 I2 m2e2s3 of the second dispersion part.
  const Factor Q[3] = {{n, b.C1, b.C1_x.data(), b.C1_xx.data(), nullptr},
                       {n, b.I2, b.I2_x.data(), b.I2_xx.data(), nullptr},
                       {n, b.m2e2s3, b.m2e2s3_x.data(), b.m2e2s3_xx.data(), nullptr}};
  double Qx[fluid_module::kMaxComp];
  // First derivatives of Q are needed again for each pair, through the weights mk and ml, so they
  // are formed once here.
  for (int k = 0; k < n; ++k) Qx[k] = product_d(Q, 1, &k);
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k) {
      const int kl = k + n * l;
      const double mk = store.mseg[k], ml = store.mseg[l];
      // The mean segment number is sum x_i m_i, so its derivative in x_k is mk and its second
      // derivative is zero. The product mm * h thus gives these three terms, and the dispersion
      // part with mm * Q has the same shape below.
      const double hs = mk * hx[l] + ml * hx[k] + mm * hxx[kl];
      double chain = 0;
      {
        const GSlot sk = gslot(n, k), sl = gslot(n, l);
        // The chain part is sum x_i (m_i - 1) ln g(i,i). These two terms come from differentiating
        // the weight x_i once and ln g once, so component k is taken in x_l and component l in
        // x_k.
        chain = (mk - 1) * b.g_x[sk.o + sk.s * l] / b.g[sk.o] + (ml - 1) * b.g_x[sl.o + sl.s * k] / b.g[sl.o];
        for (int i = 0; i < n; ++i) {
          const GSlot si = gslot(n, i);
          const double G = b.g[si.o];
          chain += x[i] * (store.mseg[i] - 1) *
                   lnd2(G, b.g_x[si.o + si.s * k], b.g_x[si.o + si.s * l], b.g_xx[si.o + si.s * kl]);
        }
      }
      const int ind[2] = {k, l};
      const double Qxx = product_d(Q, 2, ind);
      // The first bracket is the product rule for I1 * m2es3, the second that for mm * Q with Q =
      // C1 I2 m2e2s3.
      const double disp = -2 * kPi * rho *
                              (b.I1_xx[kl] * b.m2es3 + b.I1_x[k] * b.m2es3_x[l] + b.I1_x[l] * b.m2es3_x[k] +
                               b.I1 * b.m2es3_xx[kl]) -
                          kPi * rho * (mk * Qx[l] + ml * Qx[k] + mm * Qxx);
      double assoc = 0;
      if (store.is_assoc) {
        // Derivative of ln X - X/2 with respect to X. The two loops after it handle the weights
        // x_k and x_l; the loop over i carries the second derivative of the site function itself.
        auto f1 = [](double X) { return 1 / X - 0.5; };
        for (int s = 0; s < store.nhb_typ[k]; ++s)
          assoc += store.nhb_no(k, s) * f1(b.X[k + n * s]) * b.X_x[k + n * (s + kNs * l)];
        for (int s = 0; s < store.nhb_typ[l]; ++s)
          assoc += store.nhb_no(l, s) * f1(b.X[l + n * s]) * b.X_x[l + n * (s + kNs * k)];
        for (int i = 0; i < n; ++i) {
          double si = 0;
          for (int s = 0; s < store.nhb_typ[i]; ++s) {
            const int ia = i + n * s;
            const double X = b.X[ia], Xk = b.X_x[ia + n * kNs * k], Xl = b.X_x[ia + n * kNs * l];
            // The step n * kNs * kl treats the pair k + n l as one derivative index. The
            // subtracted product comes from differentiating 1/X.
            si += store.nhb_no(i, s) * (f1(X) * b.X_xx[ia + n * kNs * kl] - Xk * Xl / (X * X));
          }
          assoc += x[i] * si;
        }
      }
      double polar = 0;
      if (store.is_polar)
        for (int t = store.s - 1; t < store.e; ++t) {
          // store.s and store.e are a first and last type counted from 1, inclusive, so s = e = 2
          // visits t = 1 alone. Types outside the range are not read from the A2 and A3 blocks.
          const PadeParts P(b.A2[t], b.A3[t]);
          const double u[2] = {b.A2_x[t + 3 * k], b.A3_x[t + 3 * k]}, v[2] = {b.A2_x[t + 3 * l], b.A3_x[t + 3 * l]};
          // Chain rule for the Pade term P(A2, A3): first derivatives of P times the second
          // derivatives of the terms, plus the curvature of P between the two directions k and l.
          double s = P.p[0] * b.A2_xx[t + 3 * kl] + P.p[1] * b.A3_xx[t + 3 * kl];
          for (int a = 0; a < 2; ++a)
            for (int c = 0; c < 2; ++c) s += P.pp[a][c] * u[a] * v[c];
          polar += s;
        }
      // The chain part enters a with a minus sign. Both (k, l) and (l, k) are computed and stored,
      // so out is the full matrix.
      out[kl] = hs - chain + disp + assoc + polar;
    }
}

void calc_d2a_dxdx(int n, const double* x, double T, double rho, double* d2adx2) {
  // Static so that the arrays keep their storage between calls; their contents are refilled by the
  // preparation each time. flag stays local here, so a caller that wants it uses the preparation
  // and base routines directly.
  static D2aDxDxBlocks b;
  int flag = 0;
  calc_d2a_dxdx_prep(n, x, T, rho, b, flag);
  calc_d2a_dxdx_base(n, x, rho, b, d2adx2);
}

// ------------------------------------------------------------------ d3a/dxdxdx

void calc_d3a_dxdxdx_prep(int n, const double* x, double T, double rho, D3aDxDxDxBlocks& b, int& flag) {
  b.size(n);
  // One object stands for the blocks of all three orders, which is why a single size call above is
  // enough.
  prep_ax(n, x, T, rho, 3, b, &b, &b, flag);
}

void calc_d3a_dxdxdx_base(int n, const double* x, double rho, const D3aDxDxDxBlocks& b, double* out) {
  if (n < 1) return;
  const double mm = store.mmean;
  const size_t n2 = pw(n, 2);
  double h, hx[fluid_module::kMaxComp], hxx[fluid_module::kMaxComp * fluid_module::kMaxComp];
  // n^3 values are too many for the stack, so these two are kept between calls and refitted when n
  // changes. Their old contents do not matter, as both are filled before use.
  static Vec hxxx, Qxx;
  fit(hxxx, pw(n, 3));
  fit(Qxx, n2);
  ahs_x(n, b, 3, h, hx, hxx, hxxx.data());
  const Factor Q[3] = {{n, b.C1, b.C1_x.data(), b.C1_xx.data(), b.C1_xxx.data()},
                       {n, b.I2, b.I2_x.data(), b.I2_xx.data(), b.I2_xxx.data()},
                       {n, b.m2e2s3, b.m2e2s3_x.data(), b.m2e2s3_xx.data(), nullptr}};
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k) {
      const int ind[2] = {k, l};
      // The second derivatives of Q are read three times per element in disp2, once for each
      // weight mk, ml, mmm, so they are tabulated first.
      Qxx[k + n * l] = product_d(Q, 2, ind);
    }
  // Second and third derivatives of ln g(i,i) (the single value with is_simp).
  auto Lg2 = [&](int i, int k, int l) {
    const GSlot s = gslot(n, i);
    return lnd2(b.g[s.o], b.g_x[s.o + s.s * k], b.g_x[s.o + s.s * l], b.g_xx[s.o + s.s * (k + n * l)]);
  };
  auto Lg3 = [&](int i, int k, int l, int m) {
    const GSlot s = gslot(n, i);
    auto g1 = [&](int a) { return b.g_x[s.o + s.s * a]; };
    auto g2 = [&](int a, int c) { return b.g_xx[s.o + s.s * (a + n * c)]; };
    return lnd3(b.g[s.o], g1(k), g1(l), g1(m), g2(k, l), g2(k, m), g2(l, m),
                b.g_xxx[s.o + s.s * (k + n * (l + static_cast<size_t>(n) * m))]);
  };
  const size_t sX = static_cast<size_t>(n) * kNs;
  // Second derivative of ln X - X/2 at site ia in x_k and x_l. ia is component + n * site, and the
  // derivative indices follow with stride sX.
  auto f2 = [&](int ia, int k, int l) {
    const double X = b.X[ia];
    return (1 / X - 0.5) * b.X_xx[ia + sX * (k + n * l)] - b.X_x[ia + sX * k] * b.X_x[ia + sX * l] / (X * X);
  };
  // Third derivative of the same site function: the middle bracket has the three ways of splitting
  // k, l, m into a pair and a single, and the last term comes from differentiating 1/X twice.
  auto f3 = [&](int ia, int k, int l, int m) {
    const double X = b.X[ia];
    auto x1 = [&](int a) { return b.X_x[ia + sX * a]; };
    auto x2 = [&](int a, int c) { return b.X_xx[ia + sX * (a + n * c)]; };
    return (1 / X - 0.5) * b.X_xxx[ia + sX * (k + n * (l + static_cast<size_t>(n) * m))] -
           (x2(k, l) * x1(m) + x2(k, m) * x1(l) + x2(l, m) * x1(k)) / (X * X) + 2 * x1(k) * x1(l) * x1(m) / (X * X * X);
  };
  for (int m = 0; m < n; ++m)
    for (int l = 0; l < n; ++l)
      for (int k = 0; k < n; ++k) {
        // Formed in size_t, as are the third-order offsets of g_xxx and X_xxx, since the
        // derivative index is multiplied by further strides.
        const size_t klm = k + n * (l + static_cast<size_t>(n) * m);
        const int kl = k + n * l, km = k + n * m, lm = l + n * m;
        const double mk = store.mseg[k], ml = store.mseg[l], mmm = store.mseg[m];
        // With mm linear in x, the third derivative of mm * hxx-type products keeps one weight on
        // each second derivative and mm on the third. The chain, dispersion and association sums
        // repeat this pattern.
        const double hs = mk * hxx[lm] + ml * hxx[km] + mmm * hxx[kl] + mm * hxxx[klm];
        // Lg2(k, l, m) is the derivative of ln g(k,k) in x_l and x_m: the index taken by the
        // weight selects the component, the other two differentiate.
        double chain = (mk - 1) * Lg2(k, l, m) + (ml - 1) * Lg2(l, k, m) + (mmm - 1) * Lg2(m, k, l);
        for (int i = 0; i < n; ++i) chain += x[i] * (store.mseg[i] - 1) * Lg3(i, k, l, m);
        const int ind[3] = {k, l, m};
        const double Qklm = product_d(Q, 3, ind);
        // The full product rule has eight terms. The missing one is I1 times the third derivative
        // of m2es3, which is zero because the sum is quadratic in x.
        const double disp1 =
            -2 * kPi * rho *
            (b.m2es3 * b.I1_xxx[klm] + b.m2es3_x[k] * b.I1_xx[lm] + b.m2es3_x[l] * b.I1_xx[km] +
             b.m2es3_x[m] * b.I1_xx[kl] + b.I1_x[k] * b.m2es3_xx[lm] + b.I1_x[l] * b.m2es3_xx[km] +
             b.I1_x[m] * b.m2es3_xx[kl]);
        const double disp2 = -kPi * rho * (mk * Qxx[lm] + ml * Qxx[km] + mmm * Qxx[kl] + mm * Qklm);
        double assoc = 0;
        if (store.is_assoc) {
          for (int s = 0; s < store.nhb_typ[k]; ++s) assoc += store.nhb_no(k, s) * f2(k + n * s, l, m);
          for (int s = 0; s < store.nhb_typ[l]; ++s) assoc += store.nhb_no(l, s) * f2(l + n * s, k, m);
          for (int s = 0; s < store.nhb_typ[m]; ++s) assoc += store.nhb_no(m, s) * f2(m + n * s, k, l);
          for (int i = 0; i < n; ++i) {
            double si = 0;
            for (int s = 0; s < store.nhb_typ[i]; ++s) si += store.nhb_no(i, s) * f3(i + n * s, k, l, m);
            assoc += x[i] * si;
          }
        }
        double polar = 0;
        if (store.is_polar)
          for (int t = store.s - 1; t < store.e; ++t) {
            const PadeParts P(b.A2[t], b.A3[t]);
            const double* d1[2] = {b.A2_x.data(), b.A3_x.data()};
            const double* d2[2] = {b.A2_xx.data(), b.A3_xx.data()};
            const double* d3[2] = {b.A2_xxx.data(), b.A3_xxx.data()};
            auto v1 = [&](int a, int i) { return d1[a][t + 3 * i]; };
            auto v2 = [&](int a, int i) { return d2[a][t + 3 * i]; };
            double s = P.p[0] * d3[0][t + 3 * klm] + P.p[1] * d3[1][t + 3 * klm];
            // Curvature terms pair one first derivative with one second derivative in the three
            // possible ways. Writing a for the single and c for the pair is enough because pp is
            // symmetric.
            for (int a = 0; a < 2; ++a)
              for (int c = 0; c < 2; ++c)
                s += P.pp[a][c] * (v1(a, k) * v2(c, lm) + v1(a, l) * v2(c, km) + v1(a, m) * v2(c, kl));
            // The third derivatives of the Pade term couple three first derivatives, one for each
            // of k, l and m.
            for (int a = 0; a < 2; ++a)
              for (int c = 0; c < 2; ++c)
                for (int e = 0; e < 2; ++e) s += P.ppp[a][c][e] * v1(a, k) * v1(c, l) * v1(e, m);
            polar += s;
          }
        out[klm] = hs - chain + disp1 + disp2 + assoc + polar;
      }
}

void calc_d3a_dxdxdx(int n, const double* x, double T, double rho, double* d3adx3) {
  static D3aDxDxDxBlocks b;
  int flag = 0;
  calc_d3a_dxdxdx_prep(n, x, T, rho, b, flag);
  calc_d3a_dxdxdx_base(n, x, rho, b, d3adx3);
}

// ------------------------------------------------------------------ d2a/dTdx

void calc_d2a_dtdx_prep(int n, const double* x, double T, double rho, D2aDtDxBlocks& b, int& flag) {
  using namespace eos_base;
  namespace es = eos_base_simp;
  const bool assoc = store.is_assoc, polar = store.is_polar;
  // Twice the first-order need, since each strength and each polar integral has its temperature
  // derivative beside it. The factors 50 and 6 are 2 * 25 and 2 * 3, matching the four association
  // and eight polar takes below.
  arena.reserve((assoc ? 50 * (pw(n, 2) + pw(n, 3)) : 0) +
                (polar ? 6 * (pw(n, 2) + 2 * pw(n, 3) + pw(n, 4)) : 0));
  double d[fluid_module::kMaxComp]{}, dT[fluid_module::kMaxComp]{}, eps[fluid_module::kMaxComp]{};
  Pairs sig, epsij, epsij_T;
  set_mmean(n, x, 0);
  calc_d(n, 0, T, d);
  calc_dd_dt(n, T, d, dT);
  double* zeta[4] = {&b.zeta0, &b.zeta1, &b.zeta2, &b.zeta3};
  double* zx[4] = {b.zeta0_x.data(), b.zeta1_x.data(), b.zeta2_x.data(), b.zeta3_x.data()};
  // zeta0 contains the diameters to the power zero, so at fixed density it does not change with
  // temperature. It has no T block, and the loops over the temperature derivatives start at j = 1.
  double* zT[4] = {nullptr, &b.zeta1_T, &b.zeta2_T, &b.zeta3_T};
  double* zTx[4] = {nullptr, b.zeta1_Tx.data(), b.zeta2_Tx.data(), b.zeta3_Tx.data()};
  // As in moments_x, the lower moments are skipped with is_simp, here along with their temperature
  // and mixed derivatives.
  if (!store.is_simp) {
    for (int j = 0; j < 3; ++j) calc_zeta(n, x, 0, rho, d, j, *zeta[j]);
    for (int j = 0; j < 3; ++j) calc_dzeta_dx(n, rho, d, j, zx[j]);
    for (int j = 1; j < 3; ++j) calc_dzeta_dt(n, x, rho, d, dT, j, *zT[j]);
    for (int j = 1; j < 3; ++j) calc_d2zeta_dxdt(n, rho, d, dT, j, zTx[j]);
  }
  calc_zeta(n, x, 0, rho, d, 3, b.zeta3);
  calc_dzeta_dx(n, rho, d, 3, zx[3]);
  calc_dzeta_dt(n, x, rho, d, dT, 3, b.zeta3_T);
  calc_d2zeta_dxdt(n, rho, d, dT, 3, zTx[3]);
  const double z3 = b.zeta3, z3T = b.zeta3_T;
  const double *z3x = zx[3], *z3Tx = zTx[3];
  if (store.is_simp) {
    es::calc_g_simp(z3, b.g[0]);
    es::calc_dg_dt_simp(z3, z3T, b.g_T[0]);
    es::calc_dg_dx_simp(n, z3, z3x, b.g_x.data());
    es::calc_d2g_dtdx_simp(n, z3, z3T, z3x, z3Tx, b.g_Tx.data());
  } else {
    calc_gij(n, 0, d, b.zeta2, z3, b.g.data());
    calc_dgij_dt(n, d, dT, b.zeta2, z3, b.zeta2_T, z3T, b.g_T.data());
    calc_dgij_dx(n, d, b.zeta2, z3, zx[2], z3x, b.g_x.data());
    calc_d2gij_dtdx(n, d, dT, b.zeta2, z3, b.zeta2_T, z3T, zx[2], z3x, zTx[2], z3Tx, b.g_Tx.data());
  }
  double dC1 = 0, dC1_x[fluid_module::kMaxComp];
  calc_c1(z3, b.C1);
  calc_dc1_deta(z3, b.C1, dC1);
  // Temperature reaches C1 through eta alone, so its derivative is dC1 times zeta3_T. The mixed
  // derivative below needs in addition how dC1 changes with x_k, which is why dC1_x is computed
  // before it.
  calc_dc1_dt(z3T, dC1, b.C1_T);
  calc_dc1_dx(n, z3, z3x, b.C1, dC1, b.C1_x.data());
  calc_d2c1_detadx(n, z3, z3x, b.C1, dC1, b.C1_x.data(), dC1_x);
  calc_d2c1_dtdx(n, z3T, z3Tx, dC1, dC1_x, b.C1_Tx.data());
  calc_sigeps(n, 0, T, eps, sig.data(), epsij.data());
  // Has to follow calc_sigeps, whose eps and epsij it reads, and to precede the temperature
  // derivatives of the pair sums, which take epsij_T.
  calc_dsigeps_dt(n, T, eps, epsij.data(), epsij_T.data());
  calc_pertterm(n, x, 0, T, sig.data(), epsij.data(), b.m2es3, b.m2e2s3);
  calc_dpertterm_dt(n, x, T, sig.data(), epsij.data(), epsij_T.data(), b.m2es3_T, b.m2e2s3_T);
  calc_dpertterm_dx(n, x, T, sig.data(), epsij.data(), b.m2es3_x.data(), b.m2e2s3_x.data());
  calc_d2pertterm_dtdx(n, x, T, sig.data(), epsij.data(), epsij_T.data(), b.m2es3_Tx.data(), b.m2e2s3_Tx.data());
  calc_intgpert(z3, b.I1, b.I2);
  calc_dintgpert_dt(z3, z3T, b.I1_T, b.I2_T);
  calc_dintgpert_dx(n, z3, z3x, b.I1_x.data(), b.I2_x.data());
  calc_d2intgpert_dtdx(n, z3, z3x, z3T, z3Tx, b.I1_Tx.data(), b.I2_Tx.data());
  if (assoc) {
    double* D = arena.take(25 * pw(n, 2));
    double* DT = arena.take(25 * pw(n, 2));
    double* Dx = arena.take(25 * pw(n, 3));
    double* DTx = arena.take(25 * pw(n, 3));
    calc_deltaab(n, 0, T, sig.data(), b.g.data(), D);
    calc_ddeltaab_dx(n, T, sig.data(), b.g_x.data(), Dx);
    calc_ddeltaab_dt(n, T, sig.data(), b.g.data(), b.g_T.data(), DT);
    calc_d2deltaab_dtdx(n, T, sig.data(), b.g_x.data(), b.g_Tx.data(), DTx);
    calc_xnhb(n, x, 0, rho, D, b.X.data(), flag);
    calc_dxnhb_dx(n, x, rho, D, Dx, b.X.data(), b.X_x.data(), flag);
    calc_dxnhb_dt(n, x, rho, D, DT, b.X.data(), b.X_T.data(), flag);
    // Comes last because it combines X with both of its first derivatives, in x and in T, and all
    // four strength arrays.
    calc_d2xnhb_dtdx(n, x, rho, D, Dx, DT, DTx, b.X.data(), b.X_x.data(), b.X_T.data(), b.X_Tx.data(), flag);
  }
  if (polar) {
    double* J2 = arena.take(3 * pw(n, 2));
    double* J2T = arena.take(3 * pw(n, 2));
    double* J3 = arena.take(3 * pw(n, 3));
    double* J3T = arena.take(3 * pw(n, 3));
    double* J2x = arena.take(3 * pw(n, 3));
    double* J2Tx = arena.take(3 * pw(n, 3));
    double* J3x = arena.take(3 * pw(n, 4));
    double* J3Tx = arena.take(3 * pw(n, 4));
    calc_j2j3(n, T, z3, eps, J2, J3);
    calc_dj2j3_dt(n, T, z3, z3T, eps, J2T, J3T);
    calc_dj2j3_dx(n, T, z3, z3x, eps, J2x, J3x);
    calc_d2j2j3_dtdx(n, T, z3, z3T, z3x, z3Tx, eps, J2Tx, J3Tx);
    calc_a2a3(n, x, 0, T, rho, J2, J3, b.A2.data(), b.A3.data());
    calc_da2a3_dt(n, x, T, rho, J2, J3, J2T, J3T, b.A2_T.data(), b.A3_T.data());
    calc_da2a3_dx(n, x, T, rho, J2, J3, J2x, J3x, b.A2_x.data(), b.A3_x.data());
    calc_d2a2a3_dtdx(n, x, T, rho, J2, J3, J2T, J3T, J2x, J3x, J2Tx, J3Tx, b.A2_Tx.data(), b.A3_Tx.data());
  }
}

void calc_d2a_dtdx_base(int n, const double* x, double rho, const D2aDtDxBlocks& b, double* out) {
  namespace es = eos_base_simp;
  if (n < 1) return;
  const double mm = store.mmean, eta = b.zeta3;
  double hT, hTx[fluid_module::kMaxComp];
  if (store.is_simp || n == 1) {
    es::calc_da_hs_dt_simp(eta, b.zeta3_T, hT);
    es::calc_d2a_hs_dtdx_simp(n, eta, b.zeta3_T, b.zeta3_x.data(), b.zeta3_Tx.data(), hTx);
  } else {
    const double z[4] = {b.zeta0, b.zeta1, b.zeta2, b.zeta3};
    // Zero in the first place stands for the missing temperature derivative of zeta0. The sums
    // over p below start at 1 and so also avoid the null pointer in zTx[0].
    const double zT[4] = {0, b.zeta1_T, b.zeta2_T, b.zeta3_T};
    const double* zx[4] = {b.zeta0_x.data(), b.zeta1_x.data(), b.zeta2_x.data(), b.zeta3_x.data()};
    const double* zTx[4] = {nullptr, b.zeta1_Tx.data(), b.zeta2_Tx.data(), b.zeta3_Tx.data()};
    // Second order is enough: the mixed derivative needs the gradient for zeta_Tx and the Hessian
    // for zeta_T times zeta_x.
    const MomentDerivs<Jet (*)(const double*, const double*)> m(ahs_jet, z, 2);
    hT = 0;
    for (int p = 1; p < 4; ++p) hT += m.g[p] * zT[p];
    for (int k = 0; k < n; ++k) {
      double s = 0;
      for (int p = 1; p < 4; ++p) {
        s += m.g[p] * zTx[p][k];
        // q runs from 0, unlike p, because zeta0 does depend on composition although not on
        // temperature.
        for (int q = 0; q < 4; ++q) s += m.H[p][q] * zT[p] * zx[q][k];
      }
      hTx[k] = s;
    }
  }
  const double Q_T = b.C1_T * b.I2 * b.m2e2s3 + b.C1 * b.I2_T * b.m2e2s3 + b.C1 * b.I2 * b.m2e2s3_T;
  for (int k = 0; k < n; ++k) {
    const double mk = store.mseg[k];
    const double hs = mk * hT + mm * hTx[k];
    const GSlot sk = gslot(n, k);
    // Component k contributes the T-derivative of its own ln g through the weight x_k; the loop
    // adds the mixed derivative g_Tx/G - g_x g_T/G^2 of ln g for each component.
    double chain = (mk - 1) * b.g_T[sk.o] / b.g[sk.o];
    for (int i = 0; i < n; ++i) {
      const GSlot si = gslot(n, i);
      const double G = b.g[si.o];
      chain += x[i] * (store.mseg[i] - 1) * (b.g_Tx[si.o + si.s * k] / G - b.g_x[si.o + si.s * k] * b.g_T[si.o] / (G * G));
    }
    // Nine terms: three with both derivatives on one factor and six with T on one factor and x_k
    // on another.
    const double Q_Tx = b.C1_Tx[k] * b.I2 * b.m2e2s3 + b.C1 * b.I2_Tx[k] * b.m2e2s3 + b.C1 * b.I2 * b.m2e2s3_Tx[k] +
                        b.C1_T * b.I2_x[k] * b.m2e2s3 + b.C1_x[k] * b.I2_T * b.m2e2s3 +
                        b.C1_T * b.I2 * b.m2e2s3_x[k] + b.C1_x[k] * b.I2 * b.m2e2s3_T +
                        b.C1 * b.I2_T * b.m2e2s3_x[k] + b.C1 * b.I2_x[k] * b.m2e2s3_T;
    const double disp = -2 * kPi * rho *
                            (b.I1_Tx[k] * b.m2es3 + b.I1_x[k] * b.m2es3_T + b.I1_T * b.m2es3_x[k] +
                             b.I1 * b.m2es3_Tx[k]) -
                        kPi * rho * (mk * Q_T + mm * Q_Tx);
    // v is the temperature here, so the T-derivatives of X and their composition derivatives go
    // in; calc_dz_dx_base calls the same routine with the density derivatives.
    const double assoc =
        store.is_assoc ? assoc_mixed(n, x, k, b.X.data(), b.X_T.data(), b.X_x.data(), b.X_Tx.data()) : 0;
    double polar = 0;
    if (store.is_polar)
      for (int t = store.s - 1; t < store.e; ++t) {
        const PadeParts P(b.A2[t], b.A3[t]);
        const double dT[2] = {b.A2_T[t], b.A3_T[t]}, dx[2] = {b.A2_x[t + 3 * k], b.A3_x[t + 3 * k]};
        double s = P.p[0] * b.A2_Tx[t + 3 * k] + P.p[1] * b.A3_Tx[t + 3 * k];
        for (int a = 0; a < 2; ++a)
          for (int c = 0; c < 2; ++c) s += P.pp[a][c] * dT[a] * dx[c];
        polar += s;
      }
    out[k] = hs - chain + disp + assoc + polar;
  }
}

void calc_d2a_dtdx(int n, const double* x, double T, double rho, double* d2adtdx) {
  static D2aDtDxBlocks b;
  int flag = 0;
  calc_d2a_dtdx_prep(n, x, T, rho, b, flag);
  calc_d2a_dtdx_base(n, x, rho, b, d2adtdx);
}

// ------------------------------------------------------------------ dZ/dx, d2Z/dxdx

namespace {

// The arena the association and polar steps of Z take for order K (ng contact
// values: the single value with is_simp).
size_t arena_need_zx(int n, int K, size_t ng) {
  // Matches the takes of assoc_zx and polar_zx. The ng terms cover the copies of dg, dg_x and
  // dg_xx divided by rho. For n = 2, K = 2, ng = 4 and association alone that is 600 + 12 + 800 +
  // 16 = 1428 doubles.
  size_t need = 0;
  if (store.is_assoc) {
    need += 50 * (pw(n, 2) + pw(n, 3)) + ng * (1 + n);
    if (K >= 2) need += 50 * pw(n, 4) + ng * pw(n, 2);
  }
  if (store.is_polar) {
    need += 6 * (pw(n, 2) + 2 * pw(n, 3) + pw(n, 4));
    if (K >= 2) need += 6 * (pw(n, 4) + pw(n, 5));
  }
  return need;
}

// The rho-scaled density derivatives of the contact values, dg, with their
// composition derivatives to order K (after contact_x, which gives g_x).
void contact_rho_x(int n, const double* d, int K, DzDxBlocks& b, D2zDxDxBlocks* b2) {
  namespace es = eos_base_simp;
  // The stored values are rho times the density derivative, the form in which Z takes them: its
  // chain part then needs no extra factor rho. assoc_zx divides the factor out again for the
  // strengths.
  const double z3 = b.zeta3;
  const double *z2x = b.zeta2_x.data(), *z3x = b.zeta3_x.data();
  if (store.is_simp) {
    es::calc_dg_drho_simp(z3, b.dg[0]);
    es::calc_d2g_drhodx_simp(n, z3, z3x, b.dg_x.data());
    if (K >= 2) es::calc_d3g_drhodxdx_simp(n, z3, z3x, b2->dg_xx.data());
  } else {
    eos_base::calc_dgij_drho(n, 0, d, b.zeta2, z3, b.dg.data());
    eos_base::calc_d2gij_drhodx(n, d, b.zeta2, z3, z2x, z3x, b.dg_x.data());
    if (K >= 2) eos_base::calc_d3gij_drhodxdx(n, d, b.zeta2, z3, z2x, z3x, b.dg_x.data(), b2->dg_xx.data());
  }
}

// C1 and its eta-derivative dC1 with their composition derivatives to order K.
void c1_zx(int n, int K, DzDxBlocks& b, D2zDxDxBlocks* b2) {
  using namespace eos_base;
  const double z3 = b.zeta3;
  const double* z3x = b.zeta3_x.data();
  calc_c1(z3, b.C1);
  calc_dc1_deta(z3, b.C1, b.dC1);
  calc_dc1_dx(n, z3, z3x, b.C1, b.dC1, b.C1_x.data());
  calc_d2c1_detadx(n, z3, z3x, b.C1, b.dC1, b.C1_x.data(), b.dC1_x.data());
  if (K >= 2) {
    // The second eta-derivative of C1 and its composition derivative are steps towards dC1_xx and
    // are not kept.
    double d2C1 = 0, d2C1_x[fluid_module::kMaxComp];
    calc_d2c1_dxdx(n, z3, z3x, b.C1, b.dC1, b.C1_x.data(), b.dC1_x.data(), b2->C1_xx.data());
    calc_d2c1_deta2(z3, b.C1, b.dC1, d2C1);
    calc_d3c1_deta2dx(n, z3, z3x, b.C1, b.dC1, d2C1, b.C1_x.data(), b.dC1_x.data(), d2C1_x);
    calc_d3c1_detadxdx(n, z3, z3x, b.C1, b.dC1, d2C1, b.C1_x.data(), b.dC1_x.data(), d2C1_x, b2->dC1_xx.data());
  }
}

// I2 and the eta-derivatives of eta I1, eta I2 with their composition derivatives
// to order K (I1 itself is not a block of Z).
void integrals_zx(int n, int K, DzDxBlocks& b, D2zDxDxBlocks* b2) {
  using namespace eos_base;
  const double z3 = b.zeta3;
  const double* z3x = b.zeta3_x.data();
  // I1 and its derivatives come along because integrals_x computes both integrals together. They
  // are dropped on return, so they live on the stack and not in the blocks.
  double I1 = 0, I1_x[fluid_module::kMaxComp], I1_xx[fluid_module::kMaxComp * fluid_module::kMaxComp];
  integrals_x(n, z3, z3x, K,
              {&I1, I1_x, I1_xx, nullptr, &b.I2, b.I2_x.data(), K >= 2 ? b2->I2_xx.data() : nullptr, nullptr});
  // Derivatives of eta I1 and eta I2, not of the bare integrals. The density derivative of rho I1
  // leads to this combination, since eta is proportional to rho.
  calc_dintgpert_deta(z3, b.detaI1, b.detaI2);
  calc_d2intgpert_detadx(n, z3, z3x, b.detaI1_x.data(), b.detaI2_x.data());
  if (K >= 2) calc_d3intgpert_detadxdx(n, z3, z3x, b2->detaI1_xx.data(), b2->detaI2_xx.data());
}

// Strengths and site fractions with their density derivatives and the composition
// derivatives of both to order K.
void assoc_zx(int n, const double* x, double T, double rho, int K, size_t ng, const double* sig, DzDxBlocks& b,
              D2zDxDxBlocks* b2, int& flag) {
  using namespace eos_base;
  double* D = arena.take(25 * pw(n, 2));
  double* dD = arena.take(25 * pw(n, 2));
  double* Dx = arena.take(25 * pw(n, 3));
  double* dDx = arena.take(25 * pw(n, 3));
  double* Dxx = K >= 2 ? arena.take(25 * pw(n, 4)) : nullptr;
  double* dDxx = K >= 2 ? arena.take(25 * pw(n, 4)) : nullptr;
  // The strengths take the plain density derivatives of the contact values.
  auto plain = [&](const double* src, size_t cnt) {
    // Takes its copy from the arena, which arena_need_zx counts through ng. rho must not be zero.
    double* p = arena.take(cnt);
    for (size_t e = 0; e < cnt; ++e) p[e] = src[e] / rho;
    return p;
  };
  calc_deltaab(n, 0, T, sig, b.g.data(), D);
  // dD is the strength's plain density derivative, so the X derivatives computed from it are plain
  // as well. That is why the association part of Z is multiplied by rho later while the chain part
  // is not.
  calc_ddeltaab_drho(n, 0, T, sig, plain(b.dg.data(), ng), dD);
  calc_ddeltaab_dx(n, T, sig, b.g_x.data(), Dx);
  if (K >= 2) calc_d2deltaab_dxdx(n, T, sig, b2->g_xx.data(), Dxx);
  calc_d2deltaab_drhodx(n, T, sig, plain(b.dg_x.data(), ng * n), dDx);
  if (K >= 2) calc_d3deltaab_drhodxdx(n, T, sig, plain(b2->dg_xx.data(), ng * pw(n, 2)), dDxx);
  calc_xnhb(n, x, 0, rho, D, b.X.data(), flag);
  calc_dxnhb_drho(n, x, 0, rho, D, dD, b.X.data(), b.dX.data(), flag);
  calc_dxnhb_dx(n, x, rho, D, Dx, b.X.data(), b.X_x.data(), flag);
  if (K >= 2) calc_d2xnhb_dxdx(n, x, rho, D, Dx, Dxx, b.X.data(), b.X_x.data(), b2->X_xx.data(), flag);
  // Needs X, X_x and dX together, so it follows all three; the third-order call below further
  // takes X_xx and dX_x.
  calc_d2xnhb_drhodx(n, x, rho, D, Dx, dD, dDx, b.X.data(), b.X_x.data(), b.dX.data(), b.dX_x.data(), flag);
  if (K >= 2)
    calc_d3xnhb_drhodxdx(n, x, rho, D, Dx, Dxx, dD, dDx, dDxx, b.X.data(), b.X_x.data(), b2->X_xx.data(),
                         b.dX.data(), b.dX_x.data(), b2->dX_xx.data(), flag);
}

// Polar integrals and terms with their composition derivatives to order K (as
// for a), then their density derivatives with the composition derivatives of
// those.
void polar_zx(int n, const double* x, double T, double rho, int K, const double* eps, DzDxBlocks& b,
              D2zDxDxBlocks* b2) {
  using namespace eos_base;
  const double z3 = b.zeta3;
  const double* z3x = b.zeta3_x.data();
  const PolarIntegralsX j = polar_integrals_x(n, T, K, z3, z3x, eps);
  // The density derivatives mirror the layout of the integrals themselves, which is why the polar
  // need of Z has the factor 6 where that of a has 3.
  double* dJ2 = arena.take(3 * pw(n, 2));
  double* dJ3 = arena.take(3 * pw(n, 3));
  double* dJ2x = arena.take(3 * pw(n, 3));
  double* dJ3x = arena.take(3 * pw(n, 4));
  double* dJ2xx = K >= 2 ? arena.take(3 * pw(n, 4)) : nullptr;
  double* dJ3xx = K >= 2 ? arena.take(3 * pw(n, 5)) : nullptr;
  calc_dj2j3_drho(n, T, z3, eps, dJ2, dJ3);
  calc_d2j2j3_drhodx(n, T, z3, z3x, eps, dJ2x, dJ3x);
  if (K >= 2) calc_d3j2j3_drhodxdx(n, T, z3, z3x, eps, dJ2xx, dJ3xx);
  polar_terms_x(n, x, T, rho, K, j,
                {{b.A2.data(), b.A3.data()},
                 {b.A2_x.data(), b.A3_x.data()},
                 {K >= 2 ? b2->A2_xx.data() : nullptr, K >= 2 ? b2->A3_xx.data() : nullptr},
                 {nullptr, nullptr}});
  // Mixed derivatives come after the plain terms and read both sets of integrals. Their results go
  // to the _RHO blocks, which PolarW and calc_dz_dx_base combine into the density derivative of
  // the Pade term.
  calc_da2a3_drho(n, x, 0, T, rho, j.J2, j.J3, dJ2, dJ3, b.A2_RHO.data(), b.A3_RHO.data());
  calc_d2a2a3_drhodx(n, x, T, rho, j.J2, j.J3, dJ2, dJ3, j.J2x, j.J3x, dJ2x, dJ3x, b.A2_RHO_x.data(),
                     b.A3_RHO_x.data());
  if (K >= 2)
    calc_d3a2a3_drhodxdx(n, x, T, rho, j.J2, j.J3, dJ2, dJ3, j.J2x, j.J3x, j.J2xx, j.J3xx, dJ2x, dJ3x, dJ2xx, dJ3xx,
                         b2->A2_RHO_xx.data(), b2->A3_RHO_xx.data());
}

// Preparation of the Z composition derivatives of order K (1 or 2): the steps of
// the a preparation with the density derivative of each term beside it.
void prep_zx(int n, const double* x, double T, double rho, int K, DzDxBlocks& b, D2zDxDxBlocks* b2, int& flag) {
  const size_t ng = store.is_simp ? 1 : pw(n, 2);  // contact values (the single value with is_simp)
  arena.reserve(arena_need_zx(n, K, ng));
  double d[fluid_module::kMaxComp]{}, eps[fluid_module::kMaxComp]{};
  Pairs sig, epsij;
  moments_x(n, x, T, rho, d, b);
  contact_x(n, d, K, b, K >= 2 ? b2->g_xx.data() : nullptr, nullptr);
  // Must run before assoc_zx, which reads dg and its composition derivatives.
  contact_rho_x(n, d, K, b, b2);
  c1_zx(n, K, b, b2);
  pair_sums_x(n, x, T, K, eps, sig.data(), epsij.data(), b, K >= 2 ? b2->m2es3_xx.data() : nullptr,
              K >= 2 ? b2->m2e2s3_xx.data() : nullptr);
  integrals_zx(n, K, b, b2);
  if (store.is_assoc) assoc_zx(n, x, T, rho, K, ng, sig.data(), b, b2, flag);
  if (store.is_polar) polar_zx(n, x, T, rho, K, eps, b, b2);
}

// Hard-sphere part of Z per segment and its first composition derivatives.
void zhs_x(int n, const DzDxBlocks& b, double& Zhs, double* Zx) {
  namespace es = eos_base_simp;
  const double eta = b.zeta3;
  // Same split as in ahs_x and zhs_xx: the closed form in eta covers one component and is_simp.
  // The three have to agree on the condition, as zeta0..2 are not set with is_simp.
  if (store.is_simp || n == 1) {
    es::calc_z_hs_simp(eta, Zhs);
    es::calc_dz_hs_dx_simp(n, eta, b.zeta3_x.data(), Zx);
    return;
  }
  const double z0 = b.zeta0, z1 = b.zeta1, z2 = b.zeta2, w = 1 - eta;
  Zhs = eta / w + 3 * z1 * z2 / (z0 * w * w) + (3 - eta) * z2 * z2 * z2 / (z0 * w * w * w);
  for (int k = 0; k < n; ++k) {
    const double z0k = b.zeta0_x[k], z1k = b.zeta1_x[k], z2k = b.zeta2_x[k], z3k = b.zeta3_x[k];
    // Term by term derivative of the line for Zhs, with z0k..z3k the derivatives of the moments.
    // The first term shows the pattern: eta/(1 - eta) differentiates to z3k/w^2.
    Zx[k] = z3k / (w * w) + 3 * (z1k * z2 + z1 * z2k) / (z0 * w * w) +
            3 * z1 * z2 * (2 * z0 * z3k - w * z0k) / (z0 * z0 * w * w * w) +
            z2 * z2 * ((9 - 3 * eta) * z2k - z2 * z3k) / (z0 * w * w * w) +
            (3 - eta) * z2 * z2 * z2 * (3 * z0 * z3k - w * z0k) / (z0 * z0 * w * w * w * w);
  }
}

// The polar term of Z per density, W = d/drho of the Pade term, as a function of
// v = (A2, A3, A2_RHO, A3_RHO): value, gradient and Hessian. A2 = 0 takes the
// limit W = A2_RHO + A3_RHO.
struct PolarW {
  double W, g[4], H[4][4];
  explicit PolarW(const double* v) {
    for (auto& r : H)
      for (double& e : r) e = 0;
    const double A2 = v[0], A3 = v[1], P2 = v[2], P3 = v[3];
    // Leaves before the division. The limit is linear in the two density derivatives, so the
    // gradient is (0, 0, 1, 1) and the Hessian keeps the zeros set above.
    if (A2 == 0) {
      W = P2 + P3;
      g[0] = g[1] = 0;
      g[2] = g[3] = 1;
      return;
    }
    // W = N / D^2 with N = A2^2 P2 - 2 A2 A3 P2 + A2^2 P3, D = A2 - A3.
    const double N = A2 * A2 * P2 - 2 * A2 * A3 * P2 + A2 * A2 * P3, D = A2 - A3;
    const double Ng[4] = {2 * A2 * P2 - 2 * A3 * P2 + 2 * A2 * P3, -2 * A2 * P2, A2 * A2 - 2 * A2 * A3, A2 * A2};
    // The two density derivatives enter N linearly, so the lower right quarter is zero.
    double NH[4][4] = {{2 * P2 + 2 * P3, -2 * P2, 2 * A2 - 2 * A3, 2 * A2},
                       {-2 * P2, 0, -2 * A2, 0},
                       {2 * A2 - 2 * A3, -2 * A2, 0, 0},
                       {2 * A2, 0, 0, 0}};
    // f = 1/D^2 depends on A2 and A3 alone, with opposite signs, so the last two gradient entries
    // are zero and fH is needed as a 2 by 2 block.
    const double f = 1 / (D * D), D3 = D * D * D, D4 = D3 * D;
    const double fg[4] = {-2 / D3, 2 / D3, 0, 0};
    const double fH[2][2] = {{6 / D4, -6 / D4}, {-6 / D4, 6 / D4}};
    // Example: A2 = -2, A3 = 1, A2_RHO = -2, A3_RHO = 2 give D = -3 and N = -8 - 8 + 8 = -8, so W
    // = -8/9. PadeParts agrees: 8/9 * (-2) + 4/9 * 2 = -8/9.
    W = N * f;
    for (int a = 0; a < 4; ++a) g[a] = Ng[a] * f + N * fg[a];
    for (int a = 0; a < 4; ++a)
      for (int c = 0; c < 4; ++c)
        H[a][c] = NH[a][c] * f + Ng[a] * fg[c] + Ng[c] * fg[a] + (a < 2 && c < 2 ? N * fH[a][c] : 0);
  }
};

}  // namespace

void calc_dz_dx_prep(int n, const double* x, double T, double rho, DzDxBlocks& b, int& flag) {
  // Order 1 follows no second-order pointer, so null is allowed for b2.
  prep_zx(n, x, T, rho, 1, b, nullptr, flag);
}

void calc_dz_dx_base(int n, const double* x, double rho, const DzDxBlocks& b, double* dzdx) {
  if (n < 1) return;
  const double mm = store.mmean, eta = b.zeta3;
  double Zhs, Zx[fluid_module::kMaxComp];
  zhs_x(n, b, Zhs, Zx);
  // B is the eta-derivative of eta C1 I2, the product rule applied to C1 and eta I2. Multiplied by
  // m2e2s3 and mm it gives the second dispersion part of Z.
  const double B = b.C1 * b.detaI2 + b.dC1 * eta * b.I2;
  for (int k = 0; k < n; ++k) {
    const double mk = store.mseg[k];
    const GSlot sk = gslot(n, k);
    // dg already includes rho, so dg/g is rho times the density derivative of ln g and fits Z
    // without a further factor.
    double chain = (mk - 1) * b.dg[sk.o] / b.g[sk.o];
    for (int i = 0; i < n; ++i) {
      const GSlot si = gslot(n, i);
      const double G = b.g[si.o];
      chain += x[i] * (store.mseg[i] - 1) / G * (b.dg_x[si.o + si.s * k] - b.g_x[si.o + si.s * k] * b.dg[si.o] / G);
    }
    const double hc = mk * Zhs + mm * Zx[k] - chain;
    // Differentiates 2 m2es3 detaI1 + mm B m2e2s3. eta itself varies with composition, which adds
    // the zeta3_x term inside the derivative of dC1 eta I2.
    const double disp =
        -kPi * rho *
        (2 * b.m2es3 * b.detaI1_x[k] + 2 * b.detaI1 * b.m2es3_x[k] + mk * B * b.m2e2s3 +
         mm * b.m2e2s3 *
             (b.C1_x[k] * b.detaI2 + b.C1 * b.detaI2_x[k] + b.dC1_x[k] * eta * b.I2 +
              b.dC1 * (b.zeta3_x[k] * b.I2 + eta * b.I2_x[k])) +
         mm * B * b.m2e2s3_x[k]);
    // dX is the plain density derivative, so the factor rho that turns a density derivative of a
    // into a part of Z is applied here.
    const double assoc =
        store.is_assoc ? rho * assoc_mixed(n, x, k, b.X.data(), b.dX.data(), b.X_x.data(), b.dX_x.data()) : 0;
    double polar = 0;
    if (store.is_polar) {
      for (int t = store.s - 1; t < store.e; ++t) {
        const double A2 = b.A2[t], A3 = b.A3[t], P2 = b.A2_RHO[t], P3 = b.A3_RHO[t];
        const double A2k = b.A2_x[t + 3 * k], A3k = b.A3_x[t + 3 * k];
        const double P2k = b.A2_RHO_x[t + 3 * k], P3k = b.A3_RHO_x[t + 3 * k];
        // The ratio form below divides by A2. In the limit the Pade term is A2 + A3, whose mixed
        // derivative is the sum of the two.
        if (A2 == 0) {
          polar += P2k + P3k;
          continue;
        }
        // Writes the Pade term as A2 u with r = A3/A2 and u = 1/(1 - r); q is the density
        // derivative of r and W that of the whole term. With A2 = -2, A3 = 1, P2 = -2, P3 = 2: r =
        // -0.5, u = 2/3, q = -0.5 and W = -8/9, the value PolarW gives.
        const double r = A3 / A2, u = 1 / (1 - r);
        const double q = (P3 * A2 - A3 * P2) / (A2 * A2);
        const double W = u * (P2 + u * A2 * q);
        const double rk = (A3k - r * A2k) / A2;
        const double qk = (P3k * A2 + P3 * A2k - A3k * P2 - A3 * P2k) / (A2 * A2) - 2 * q * A2k / A2;
        // Derivative of W in x_k. Since u changes by u^2 rk, its two appearances in W combine to 2
        // W rk less the P2 rk term.
        polar += u * (P2k + 2 * W * rk + u * (A2k * q + A2 * qk - P2 * rk));
      }
      // Applied once after the loop: the sum so far is a derivative in density, and Z takes rho
      // times it.
      polar *= rho;
    }
    dzdx[k] = hc + disp + assoc + polar;
  }
}

void calc_dz_dx(int n, const double* x, double T, double rho, double* dzdx) {
  static DzDxBlocks b;
  int flag = 0;
  calc_dz_dx_prep(n, x, T, rho, b, flag);
  calc_dz_dx_base(n, x, rho, b, dzdx);
}

void calc_d2z_dxdx_prep(int n, const double* x, double T, double rho, D2zDxDxBlocks& b, int& flag) {
  b.size(n);
  prep_zx(n, x, T, rho, 2, b, &b, flag);
}

namespace {

// Second composition derivatives of the hard-sphere part of Z per segment.
void zhs_xx(int n, const D2zDxDxBlocks& b, double* Zxx) {
  namespace es = eos_base_simp;
  if (store.is_simp || n == 1) {
    es::calc_d2z_hs_dxdx_simp(n, b.zeta3, b.zeta3_x.data(), Zxx);
    return;
  }
  const double z[4] = {b.zeta0, b.zeta1, b.zeta2, b.zeta3};
  const double* zx[4] = {b.zeta0_x.data(), b.zeta1_x.data(), b.zeta2_x.data(), b.zeta3_x.data()};
  // Order 2 suffices, and H alone is read. As the moments are linear in x, no gradient term is
  // needed.
  const MomentDerivs<Jet (*)(const double*, const double*)> m(zhs_jet, z, 2);
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k) {
      double s = 0;
      for (int p = 0; p < 4; ++p)
        for (int q = 0; q < 4; ++q) s += m.H[p][q] * zx[p][k] * zx[q][l];
      Zxx[k + n * l] = s;
    }
}

// The chain ratio Q = dg(i,i)/g(i,i) of component i and its composition
// derivatives in x_k, x_l.
void chain_ratio_x(int n, const D2zDxDxBlocks& b, int i, int k, int l, double& Q, double& Qk, double& Ql,
                   double& Qkl) {
  const GSlot s = gslot(n, i);
  const double G = b.g[s.o], dG = b.dg[s.o];
  const double Gk = b.g_x[s.o + s.s * k], Gl = b.g_x[s.o + s.s * l], Gkl = b.g_xx[s.o + s.s * (k + n * l)];
  const double dGk = b.dg_x[s.o + s.s * k], dGl = b.dg_x[s.o + s.s * l], dGkl = b.dg_xx[s.o + s.s * (k + n * l)];
  // The derivatives follow from differentiating Q G = dG and solving for the new one each time.
  // Qkl therefore uses Qk and Ql, which must be set before it.
  Q = dG / G;
  Qk = (dGk - Q * Gk) / G;
  Ql = (dGl - Q * Gl) / G;
  Qkl = (dGkl - Qk * Gl - Ql * Gk - Q * Gkl) / G;
}

// The chain part of d2Z/dx_k dx_l.
double chain_zxx(int n, const double* x, const D2zDxDxBlocks& b, int k, int l) {
  // The outputs are reused from call to call. For component k the derivative in x_l is wanted, for
  // component l the one in x_k, and the loop takes the second derivative of each ratio; the
  // remaining outputs are overwritten.
  double Q, Qk, Ql, Qkl, chain = 0;
  chain_ratio_x(n, b, k, k, l, Q, Qk, Ql, Qkl);
  chain += (store.mseg[k] - 1) * Ql;
  chain_ratio_x(n, b, l, k, l, Q, Qk, Ql, Qkl);
  chain += (store.mseg[l] - 1) * Qk;
  for (int i = 0; i < n; ++i) {
    chain_ratio_x(n, b, i, k, l, Q, Qk, Ql, Qkl);
    chain += x[i] * (store.mseg[i] - 1) * Qkl;
  }
  return chain;
}

// The association part of d2Z/dx_k dx_l.
double assoc_zxx(int n, const double* x, double rho, const D2zDxDxBlocks& b, int k, int l) {
  const size_t sX = static_cast<size_t>(n) * kNs;
  const int kl = k + n * l;
  // Composition derivative of (1/X - 1/2) dX at site ia, the part that goes with the weights x_k
  // and x_l.
  auto F1 = [&](int ia, int a) {
    const double X = b.X[ia];
    return (1 / X - 0.5) * b.dX_x[ia + sX * a] - b.X_x[ia + sX * a] * b.dX[ia] / (X * X);
  };
  double assoc = 0;
  for (int s = 0; s < store.nhb_typ[k]; ++s) assoc += store.nhb_no(k, s) * F1(k + n * s, l);
  for (int s = 0; s < store.nhb_typ[l]; ++s) assoc += store.nhb_no(l, s) * F1(l + n * s, k);
  for (int i = 0; i < n; ++i) {
    double si = 0;
    for (int s = 0; s < store.nhb_typ[i]; ++s) {
      const int ia = i + n * s;
      const double X = b.X[ia], dX = b.dX[ia];
      const double Xk = b.X_x[ia + sX * k], Xl = b.X_x[ia + sX * l], Xkl = b.X_xx[ia + sX * kl];
      const double dXk = b.dX_x[ia + sX * k], dXl = b.dX_x[ia + sX * l], dXkl = b.dX_xx[ia + sX * kl];
      // The second derivative of (1/X - 1/2) dX: three products pair a first or second derivative
      // of X with dX or its derivative, and the last term comes from differentiating 1/X twice.
      si += store.nhb_no(i, s) * ((1 / X - 0.5) * dXkl - (Xk * dXl + Xl * dXk + Xkl * dX) / (X * X) +
                                  2 * Xk * Xl * dX / (X * X * X));
    }
    assoc += x[i] * si;
  }
  assoc *= rho;
  return assoc;
}

// The polar part of d2Z/dx_k dx_l.
double polar_zxx(int n, double rho, const D2zDxDxBlocks& b, int k, int l) {
  const int kl = k + n * l;
  double polar = 0;
  for (int t = store.s - 1; t < store.e; ++t) {
    // The order A2, A3, A2_RHO, A3_RHO is fixed by PolarW, and vk, vl and vkl must keep it for the
    // contractions with g and H.
    const double v[4] = {b.A2[t], b.A3[t], b.A2_RHO[t], b.A3_RHO[t]};
    const PolarW W(v);
    const double vk[4] = {b.A2_x[t + 3 * k], b.A3_x[t + 3 * k], b.A2_RHO_x[t + 3 * k], b.A3_RHO_x[t + 3 * k]};
    const double vl[4] = {b.A2_x[t + 3 * l], b.A3_x[t + 3 * l], b.A2_RHO_x[t + 3 * l], b.A3_RHO_x[t + 3 * l]};
    const double vkl[4] = {b.A2_xx[t + 3 * kl], b.A3_xx[t + 3 * kl], b.A2_RHO_xx[t + 3 * kl], b.A3_RHO_xx[t + 3 * kl]};
    double s = 0;
    for (int a = 0; a < 4; ++a) {
      s += W.g[a] * vkl[a];
      for (int c = 0; c < 4; ++c) s += W.H[a][c] * vk[a] * vl[c];
    }
    polar += s;
  }
  polar *= rho;
  return polar;
}

}  // namespace

void calc_d2z_dxdx_base(int n, const double* x, double rho, const D2zDxDxBlocks& b, double* out) {
  if (n < 1) return;
  const double mm = store.mmean, eta = b.zeta3;
  double Zhs, Zx[fluid_module::kMaxComp], Zxx[fluid_module::kMaxComp * fluid_module::kMaxComp];
  zhs_x(n, b, Zhs, Zx);
  zhs_xx(n, b, Zxx);
  // Dispersion: P = m2e2s3 B with B = C1 detaI2 + dC1 eta I2, and their first derivatives.
  const double B = b.C1 * b.detaI2 + b.dC1 * eta * b.I2;
  double Bx[fluid_module::kMaxComp], Px[fluid_module::kMaxComp];
  for (int k = 0; k < n; ++k) {
    // Kept as arrays because each pair (k, l) reads the entries of both indices, in Bkl through
    // Pkl and through the weights mk and ml.
    Bx[k] = b.C1_x[k] * b.detaI2 + b.C1 * b.detaI2_x[k] + b.dC1_x[k] * eta * b.I2 +
            b.dC1 * (b.zeta3_x[k] * b.I2 + eta * b.I2_x[k]);
    Px[k] = b.m2e2s3_x[k] * B + b.m2e2s3 * Bx[k];
  }
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k) {
      const int kl = k + n * l;
      const double mk = store.mseg[k], ml = store.mseg[l];
      const double hc = mk * Zx[l] + ml * Zx[k] + mm * Zxx[kl] - chain_zxx(n, x, b, k, l);
      // eta is linear in x, so there is no term with a second derivative of zeta3. Its first
      // derivatives appear wherever eta multiplies dC1 and I2.
      const double Bkl = b.C1_xx[kl] * b.detaI2 + b.C1_x[k] * b.detaI2_x[l] + b.C1_x[l] * b.detaI2_x[k] +
                         b.C1 * b.detaI2_xx[kl] + b.dC1_xx[kl] * eta * b.I2 +
                         b.dC1_x[k] * (b.zeta3_x[l] * b.I2 + eta * b.I2_x[l]) +
                         b.dC1_x[l] * (b.zeta3_x[k] * b.I2 + eta * b.I2_x[k]) +
                         b.dC1 * (b.zeta3_x[k] * b.I2_x[l] + b.zeta3_x[l] * b.I2_x[k] + eta * b.I2_xx[kl]);
      // P leaves out the mean segment number, which is brought in below as mk Px[l] + ml Px[k] +
      // mm Pkl.
      const double Pkl = b.m2e2s3_xx[kl] * B + b.m2e2s3_x[k] * Bx[l] + b.m2e2s3_x[l] * Bx[k] + b.m2e2s3 * Bkl;
      const double disp = -kPi * rho *
                          (2 * (b.m2es3_xx[kl] * b.detaI1 + b.m2es3_x[k] * b.detaI1_x[l] +
                                b.m2es3_x[l] * b.detaI1_x[k] + b.m2es3 * b.detaI1_xx[kl]) +
                           mk * Px[l] + ml * Px[k] + mm * Pkl);
      const double assoc = store.is_assoc ? assoc_zxx(n, x, rho, b, k, l) : 0;
      const double polar = store.is_polar ? polar_zxx(n, rho, b, k, l) : 0;
      out[kl] = hc + disp + assoc + polar;
    }
}

void calc_d2z_dxdx(int n, const double* x, double T, double rho, double* d2zdxdx) {
  static D2zDxDxBlocks b;
  int flag = 0;
  calc_d2z_dxdx_prep(n, x, T, rho, b, flag);
  calc_d2z_dxdx_base(n, x, rho, b, d2zdxdx);
}

// ------------------------------------------------------------------ mole-number derivatives

namespace {

double del(int p, int r) { return static_cast<double>(store.del(p, r)); }

// P(p,r) = del(p,r) - x_r.
double proj(const double* x, int p, int r) { return del(p, r) - x[r]; }

}  // namespace

void calc_da_dn(int n, const double* x, double T, double rho, double* dadn) {
  if (n < 1) return;
  DaDxBlocks b;
  int flag = 0;
  double ar[fluid_module::kMaxComp];
  calc_da_dx_prep(n, x, T, rho, b, flag);
  calc_da_dx_base(n, x, rho, b, ar);
  // Chain rule for x_r = n_r/N at N = 1, where dx_r/dn_p = del(p,r) - x_r, with rho held fixed.
  // For x = (0.25, 0.75) and ar = (1, 2) the result is (-0.75, 0.25), whose x-weighted sum is
  // zero, as it must be for a function of composition alone.
  for (int p = 0; p < n; ++p) {
    dadn[p] = 0;
    for (int r = 0; r < n; ++r) dadn[p] += proj(x, p, r) * ar[r];
  }
}

namespace {

// S(p,q) = sum_rs P(p,r) P(q,s) a_rs, all (p,q).
void project2(int n, const double* x, const double* ars, double* S) {
  // Splitting the double sum into two contractions costs about 2 n^3 products where the direct
  // form takes n^4. ars and S have to be different arrays, since S is written while the results of
  // the first step are still in use.
  double Pa[fluid_module::kMaxComp * fluid_module::kMaxComp];  // (sum_s P(q,s) a_rs) at r + n q
  for (int q = 0; q < n; ++q)
    for (int r = 0; r < n; ++r) {
      double s = 0;
      for (int u = 0; u < n; ++u) s += proj(x, q, u) * ars[r + n * u];
      Pa[r + n * q] = s;
    }
  for (int q = 0; q < n; ++q)
    for (int p = 0; p < n; ++p) {
      double s = 0;
      for (int r = 0; r < n; ++r) s += proj(x, p, r) * Pa[r + n * q];
      S[p + n * q] = s;
    }
}

// First and second composition derivatives for the mole-number routines.
void first_second(int n, const double* x, double T, double rho, double* ar, double* ars) {
  DaDxBlocks b;
  int flag = 0;
  calc_da_dx_prep(n, x, T, rho, b, flag);
  calc_da_dx_base(n, x, rho, b, ar);
  // Prepares its own blocks and goes through the arena again. By then ar is already copied out, so
  // nothing from the first preparation is needed.
  calc_d2a_dxdx(n, x, T, rho, ars);
}

}  // namespace

void calc_d2a_dndn(int n, const double* x, double T, double rho, double* d2adn2) {
  if (n < 1) return;
  double ar[fluid_module::kMaxComp], ars[fluid_module::kMaxComp * fluid_module::kMaxComp];
  double S[fluid_module::kMaxComp * fluid_module::kMaxComp];
  first_second(n, x, T, rho, ar, ars);
  project2(n, x, ars, S);
  for (int q = 0; q < n; ++q)
    for (int p = 0; p < n; ++p) {
      // The second derivative of x_r in the mole numbers is -(del(p,r) + del(q,r) - 2 x_r) at N =
      // 1, which equals minus the sum of the two projections. It multiplies the first derivatives
      // ar.
      double s = S[p + n * q];
      for (int r = 0; r < n; ++r) s -= (proj(x, p, r) + proj(x, q, r)) * ar[r];
      d2adn2[p + n * q] = s;
    }
}

void calc_d3a_dndndn(int n, const double* x, double T, double rho, double* d3adn3) {
  if (n < 1) return;
  double ar[fluid_module::kMaxComp], ars[fluid_module::kMaxComp * fluid_module::kMaxComp];
  double S[fluid_module::kMaxComp * fluid_module::kMaxComp];
  first_second(n, x, T, rho, ar, ars);
  project2(n, x, ars, S);
  static D3aDxDxDxBlocks b;
  int flag = 0;
  calc_d3a_dxdxdx_prep(n, x, T, rho, b, flag);
  const size_t n3 = pw(n, 3);
  static Vec arsu, t1, t2;
  // Three arrays of n^3 values, kept between calls. Each is filled completely before the next
  // contraction reads it.
  for (Vec* v : {&arsu, &t1, &t2}) fit(*v, n3);
  calc_d3a_dxdxdx_base(n, x, rho, b, arsu.data());
  // Contract one index at a time: t1(r,s,t) = sum_u P(t,u) a_rsu, t2(r,q,t) = sum_s P(q,s) t1(r,s,t).
  for (int t = 0; t < n; ++t)
    for (int s = 0; s < n; ++s)
      for (int r = 0; r < n; ++r) {
        double v = 0;
        // Contracting one index at a time takes three passes of n^4 products, where the direct
        // triple sum for every (p, q, t) would take n^6.
        for (int u = 0; u < n; ++u) v += proj(x, t, u) * arsu[r + n * (s + static_cast<size_t>(n) * u)];
        t1[r + n * (s + static_cast<size_t>(n) * t)] = v;
      }
  for (int t = 0; t < n; ++t)
    for (int q = 0; q < n; ++q)
      for (int r = 0; r < n; ++r) {
        double v = 0;
        for (int s = 0; s < n; ++s) v += proj(x, q, s) * t1[r + n * (s + static_cast<size_t>(n) * t)];
        t2[r + n * (q + static_cast<size_t>(n) * t)] = v;
      }
  for (int t = 0; t < n; ++t)
    for (int q = 0; q < n; ++q)
      for (int p = 0; p < n; ++p) {
        double v = 0;
        for (int r = 0; r < n; ++r) v += proj(x, p, r) * t2[r + n * (q + static_cast<size_t>(n) * t)];
        // Each second derivative of a mole fraction contributes two projections, and the three
        // pairings of p, q, t with it meet every S twice, hence the factor 2. S is symmetric, so
        // the order of its indices is free.
        v -= 2 * (S[p + n * q] + S[p + n * t] + S[q + n * t]);
        // Third derivative of x_r = n_r/N at N = 1: twice the three del terms less 6 x_r.
        for (int r = 0; r < n; ++r) v += 2 * (del(p, r) + del(q, r) + del(t, r) - 3 * x[r]) * ar[r];
        d3adn3[p + n * (q + static_cast<size_t>(n) * t)] = v;
      }
}

void calc_dz_dn(int n, const double* x, double T, double rho, double* dzdn) {
  if (n < 1) return;
  // Central difference in the amount of component k, starting from one mole in total. The density
  // is scaled with the total amount, which corresponds to fixed volume, whereas calc_d2z_dndn
  // holds rho, so the two describe different derivatives.
  const double rm = 0.999999 * rho, rp = 1.000001 * rho;
  double xm[fluid_module::kMaxComp], xp[fluid_module::kMaxComp];
  ZBlocks b;
  for (int k = 0; k < n; ++k) {
    for (int i = 0; i < n; ++i) {
      // Dividing by the new total makes the fractions add up to 1 again. With x = (0.5, 0.5) and k
      // = 0, xm is about (0.4999995, 0.5000005).
      xm[i] = (x[i] - 1e-6 * del(i, k)) / 0.999999;
      xp[i] = (x[i] + 1e-6 * del(i, k)) / 1.000001;
    }
    int flag = 0;
    double zm, zp;
    calc_z_prep(n, xm, 0, T, rm, b, flag);
    calc_z_base(n, xm, 0, rm, b, zm);
    calc_z_prep(n, xp, 0, T, rp, b, flag);
    calc_z_base(n, xp, 0, rp, b, zp);
    // The two states are 2e-6 moles apart, so the difference is divided by that amount and not by
    // a change in mole fraction.
    dzdn[k] = (zp - zm) / 2e-6;
  }
}

void calc_d2z_dndn(int n, const double* x, double T, double rho, double* d2zdndn) {
  if (n < 1) return;
  double zr[fluid_module::kMaxComp];
  // Runs before the second-order preparation so that zr is complete when the arena is taken over.
  calc_dz_dx(n, x, T, rho, zr);
  static D2zDxDxBlocks b;
  int flag = 0;
  double zrs[fluid_module::kMaxComp * fluid_module::kMaxComp], S[fluid_module::kMaxComp * fluid_module::kMaxComp];
  calc_d2z_dxdx_prep(n, x, T, rho, b, flag);
  calc_d2z_dxdx_base(n, x, rho, b, zrs);
  project2(n, x, zrs, S);
  for (int q = 0; q < n; ++q)
    for (int p = 0; p < n; ++p) {
      double s = S[p + n * q];
      // Same projection rule as in calc_d2a_dndn, with Z in place of a and rho held fixed.
      for (int r = 0; r < n; ++r) s -= (proj(x, p, r) + proj(x, q, r)) * zr[r];
      d2zdndn[p + n * q] = s;
    }
}

// ------------------------------------------------------------------ density derivatives of a

void calc_da_drho(int n, const double* x, double T, double rho, double& out) {
  double Z;
  calc_z(n, x, 0, T, rho, Z);
  // Inverts Z = 1 + rho da/drho. rho must be nonzero here and in the higher derivatives below,
  // which solve the same relation after differentiating it.
  out = (Z - 1) / rho;
}

void calc_d2a_drho2(int n, const double* x, double T, double rho, double& out) {
  double Z, Z1;
  calc_z(n, x, 0, T, rho, Z);
  calc_dz_drho(n, x, 0, T, rho, Z1);
  // Differentiating gives Z1 = a1 + rho a2, solved for a2. For a = rho^2 at rho = 2: Z = 9, Z1 =
  // 8, a1 = 4 and a2 = (8 - 4)/2 = 2.
  out = (Z1 - (Z - 1) / rho) / rho;
}

void calc_d3a_drho3(int n, const double* x, double T, double rho, double& out) {
  double Z, Z1, Z2;
  calc_z(n, x, 0, T, rho, Z);
  calc_dz_drho(n, x, 0, T, rho, Z1);
  calc_d2z_drho2(n, x, 0, T, rho, Z2);
  // From Z2 = 2 a2 + rho a3 with a2 written out in Z and Z1. For a = rho^2 at rho = 2 the bracket
  // is 4 - 8 + 4 = 0, as the third derivative should be.
  out = (Z2 - 2 * Z1 / rho + 2 * (Z - 1) / (rho * rho)) / rho;
}

void calc_d4a_drho4(int n, const double* x, double T, double rho, double& out) {
  double Z, Z1, Z2, Z3;
  calc_z(n, x, 0, T, rho, Z);
  calc_dz_drho(n, x, 0, T, rho, Z1);
  calc_d2z_drho2(n, x, 0, T, rho, Z2);
  calc_d3z_drho3(n, x, 0, T, rho, Z3);
  // From Z3 = 3 a3 + rho a4. The coefficients 3, 6, 6 arise from substituting the lower
  // derivatives; the same example gives 0 - 6 + 12 - 6 = 0.
  out = (Z3 - 3 * Z2 / rho + 6 * Z1 / (rho * rho) - 6 * (Z - 1) / (rho * rho * rho)) / rho;
}

void calc_d2a_drhodx(int n, const double* x, double T, double rho, double* out) {
  double dzdx[fluid_module::kMaxComp];
  calc_dz_dx(n, x, T, rho, dzdx);
  // The constant 1 in Z drops out when differentiating in x_k, so a single division by rho is
  // left.
  for (int k = 0; k < n; ++k) out[k] = dzdx[k] / rho;
}

// ------------------------------------------------------------------ dZ/dP

void calc_dz_dp(int n, const double* x, double T, double P, double& dzdp) {
  double rho = 0;
  // The derivative is wanted at given pressure, while the routines here work in density, so rho
  // for this T, P and composition is found first.
  calc_vrho_module::calc_rho(n, x, T, P, 2, rho);
  DzDrhoBlocks b;
  int flag = 0;
  double dzdrho, dpdrho;
  calc_dz_drho_prep(n, x, 0, T, rho, b, flag);
  calc_dz_drho_base(n, x, 0, rho, b, dzdrho);
  calc_p_module::calc_dp_drho(n, x, T, rho, dpdrho);
  // At fixed T and composition Z depends on P through rho, so the two density derivatives are
  // divided. The quotient grows without bound where dP/drho approaches zero.
  dzdp = dzdrho / dpdrho;
}

}  // namespace calc_a_module
