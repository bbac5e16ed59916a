// Residual Helmholtz energy and compressibility factor of the PCP-SAFT fluid:
// preparation of the building blocks from the term procedures and assembly.
#include "chainpolar/eos/calc_a_module.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/eos/terms/eos_base_simp.hpp"
#include "common/jet.hpp"

namespace calc_a_module {

using fluid_module::store;

namespace {

// pi as the dispersion term takes it (eleven decimals).
constexpr double kPi = 3.14159265359;

// Scratch of a preparation (strengths and polar integrals with their derivatives
// of one variable or a pair of variables, slots 0..7), sized for n at the first
// call that needs it and reused: no allocation per call after that.
struct Scratch {
  // The highest slot filled here is 5, by the dZ/dT family and by d2Z/dTdrho; the pure density
  // family stops at 4 and the pure temperature family at 3. A preparation with further derivatives
  // has to stay below this count, since the pointer arrays have just this many entries.
  static constexpr int kSlots = 8;
  std::vector<double> buf;
  double* D[kSlots] = {};
  double* J2[kSlots] = {};
  double* J3[kSlots] = {};
  // Lays the slots out for n and has to run before a preparation touches D, J2 or J3. The pointers
  // are set anew on each call because the slot stride depends on n and because growing the buffer
  // moves it. With n = 2 a slot holds 4 kMaxSite^2 strengths, then 12 values of J2 and 24 of J3. A
  // pointer copied out earlier may be stale after a later call.
  void size(int n) {
    const std::size_t nd = static_cast<std::size_t>(n) * n * fluid_module::kMaxSite * fluid_module::kMaxSite;
    const std::size_t n2 = 3 * static_cast<std::size_t>(n) * n, n3 = n2 * n;
    const std::size_t need = kSlots * (nd + n2 + n3);
    // The buffer grows but does not shrink. Growing zeroes it whole, while a call that already
    // fits leaves the numbers of earlier preparations in place, possibly under another layout. A
    // slot therefore means nothing until the running preparation has filled it.
    if (buf.size() < need) buf.assign(need, 0.0);
    double* p = buf.data();
    for (int k = 0; k < kSlots; ++k) {
      D[k] = p;
      J2[k] = p + nd;
      J3[k] = p + nd + n2;
      p += nd + n2 + n3;
    }
  }
};
// One instance serves the preparations in turn. Its contents matter only inside the preparation
// that fills them: the assemblies read the block structs and the store, so the next preparation
// may overwrite the slots.
Scratch scratch;

// The temperature level of a state: diameters, energies, pair parameters and the
// mixing sums m2es3, m2e2s3 with their temperature derivatives up to the order
// asked for. The a and Z routines of one state ask for the same level in turn, so
// it is kept for the last (n, icomp, T, x) and component parameters, compared bit
// for bit: every value is the one the term procedures give for that input.
// Diameters, energies and pair parameters (and their temperature derivatives) do
// not depend on x: a new composition at the same (n, icomp, T) and parameters
// forms only the mixing sums and moments again (orders up to Kt of the
// temperature part are kept), as a flash asks for many compositions at one T.
struct TLevel {
  static constexpr int kN = fluid_module::kMaxComp;
  // False until the first level_rekey, so the zero defaults of the key cannot be taken for a kept
  // state.
  bool set = false;
  // Raised when the composition alone changes as well. ContactLevel compares it to learn that its
  // values belong to an older level. The first level formed raises it to 1, so the starting value
  // 0 does not belong to a filled level.
  unsigned gen = 0;  // changes with every new key
  // K is the highest order held of the sums that depend on x, Kt that of the diameters and pair
  // energies; -1 means nothing is held. K does not exceed Kt. After a second-order call, a new
  // composition at the same T leaves Kt = 2 and sets K = -1, so only the sums are formed again.
  int n = 0, icomp = 0, K = -1, Kt = -1;
  double T = 0;
  std::array<double, kN> x{}, mseg{}, sigma{}, epsil{}, parat{}, saftpar{};
  // Packed with row length n, while the store keeps its k_ij_ with row length kMaxComp. Both the
  // comparison and the copy have to translate between the two strides.
  std::array<double, kN * kN> kij{};
  // Row o is the o-th temperature derivative and holds computed values up to order Kt; the rows
  // above it are zeroed for the n components when order 0 is formed.
  double d[4][kN];
  double eps[kN];
  Pairs sig, epsij[4];
  // Entry o is the o-th temperature derivative, computed up to order K. Entries above K are left
  // from an earlier key and must not be read.
  double m2es3[4], m2e2s3[4];
  // The sums of the moments zeta_k = rho (pi/6) msum[k] (for one component, mseg_c d_c^k
  // with d^k in msum[k]) and of their first temperature derivatives kPi6 rho msum_t[k],
  // formed term by term as the moment procedures form them.
  double msum[4], msum_t[4];
  // The FixedParameters epoch in which the parameters above were last compared
  // with the store's (or taken from it); 0 never.
  unsigned verified = 0;
};
// A single level is kept, that of the latest state. Two states asked for alternately at different
// T replace each other on each call, while routines that work through one state in turn share it.
TLevel tlevel;

// Number of FixedParameters scopes now open. Above zero, the parameter comparison in level_key may
// be skipped.
int fixed_depth = 0;
// Number of the latest outermost scope. The first scope makes it 1, so a level whose verified is
// still 0 does not match it and is compared once.
unsigned fixed_epoch = 0;

// d^k as the moment procedures form it (1, then k products).
double power(double d, int k) {
  // Starting from 1 makes k = 0 give exactly 1 and k = 1 give d itself. The plain product is kept
  // instead of std::pow because the last bits have to agree with the moment procedures: power(3,
  // 2) is 1 * 3 * 3 = 9.
  double r = 1;
  for (int j = 0; j < k; ++j) r *= d;
  return r;
}

// Equal bit for bit (a few values: compared in place, no library call).
bool same_bits(const double* a, const double* b, int count) {
  // Comparing bit patterns differs from == in two cases: 0.0 and -0.0 count as different, and a
  // NaN equals a NaN with the same bits. Neither can make a kept value differ from a newly
  // computed one; a sign change of zero merely costs a new level.
  for (int i = 0; i < count; ++i)
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
  return true;
}
void put(const double* from, int count, double* to) {
  for (int i = 0; i < count; ++i) to[i] = from[i];
}

// Whether the kept level holds (n, icomp, T) and the store's component parameters
// (same), and also the composition x (same_x). One pass over the key without early
// exits: the key nearly always matches. Within one FixedParameters scope the
// parameters are compared at the level's first use only.
void level_key(const TLevel& t, int n, const double* x, int icomp, double T, bool& same, bool& same_x) {
  // The scalars are tested first, and the return below depends on them: the arrays of the level
  // are only comparable element by element when n agrees, because kij is packed with n.
  same = t.set && t.n == n && t.icomp == icomp && same_bits(&t.T, &T, 1);
  same_x = same;
  if (!same) return;
  std::uint64_t diff = 0, diff_x = 0;
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  // XOR leaves a bit set wherever two patterns differ and OR collects these over the components,
  // so the result is zero exactly when the whole composition agrees.
  for (int i = 0; i < n; ++i) diff_x |= bits(t.x[i]) ^ bits(x[i]);
  // Inside a scope whose epoch the level already carries, the store is taken to be unchanged and
  // diff stays 0. This is why parameters must not be edited while a FixedParameters object lives:
  // the old level would go on matching.
  if (!(fixed_depth > 0 && t.verified == fixed_epoch)) {
    for (int i = 0; i < n; ++i) {
      diff |= bits(t.mseg[i]) ^ bits(store.mseg[i]);
      diff |= bits(t.sigma[i]) ^ bits(store.sigma[i]);
      diff |= bits(t.epsil[i]) ^ bits(store.epsil[i]);
      diff |= bits(t.parat[i]) ^ bits(store.parat[i]);
      diff |= bits(t.saftpar[i]) ^ bits(store.saftpar[i]);
      // Row i starts at n * i in the level and at kMaxComp * i in the store. For n = 2 the pair
      // (1, 0) is element 2 here and element kMaxComp there.
      for (int k = 0; k < n; ++k)
        diff |= bits(t.kij[n * i + k]) ^ bits(store.k_ij_[fluid_module::kMaxComp * i + k]);
    }
  }
  same = diff == 0;
  // A composition match counts only together with a parameter match. temperature_level relies on
  // this: whenever the temperature part is rekeyed, the sums that depend on x are rebuilt too.
  same_x = same && diff_x == 0;
}

// A new key (n, icomp, T) with the store's parameters: the temperature part is formed anew.
void level_rekey(TLevel& t, int n, int icomp, double T) {
  // Stores the key but neither x nor K; temperature_level does that right after, since a failed
  // key match also reports a failed composition match. The parameters are copied by value, so
  // later edits of the store show up as a difference at the next comparison.
  t.set = true;
  t.n = n;
  t.icomp = icomp;
  t.T = T;
  put(store.mseg.data(), n, t.mseg.data());
  put(store.sigma.data(), n, t.sigma.data());
  put(store.epsil.data(), n, t.epsil.data());
  put(store.parat.data(), n, t.parat.data());
  put(store.saftpar.data(), n, t.saftpar.data());
  for (int j = 0; j < n; ++j) put(&store.k_ij_[fluid_module::kMaxComp * j], n, &t.kij[n * j]);
  // Marks the diameters and pair energies as missing. Without it level_order0 would keep those of
  // the former key.
  t.Kt = -1;
}

// Order 0 where missing: diameters, energies and pair parameters (Kt), the mixing
// sums and the sums of the moments (K).
void level_order0(TLevel& t, int n, const double* x, int icomp, double T) {
  using namespace eos_base;
  if (t.Kt < 0) {
    // The rows are cleared first, so a component that calc_d or calc_sigeps does not write in a
    // call for a single component reads as 0 and not as a leftover of the former key.
    for (auto& row : t.d) std::fill(row, row + n, 0.0);
    std::fill(t.eps, t.eps + n, 0.0);
    calc_d(n, icomp, T, t.d[0]);
    calc_sigeps(n, icomp, T, t.eps, t.sig.data(), t.epsij[0].data());
    t.Kt = 0;
  }
  // Runs after the temperature part because the mixing sums take sig and epsij[0] and the moment
  // sums take the diameters. With Kt kept from an earlier call, a new composition enters only this
  // block.
  if (t.K < 0) {
    calc_pertterm(n, x, icomp, T, t.sig.data(), t.epsij[0].data(), t.m2es3[0], t.m2e2s3[0]);
    // Zero-based index of the one component served, or -1 for the mixture. n = 1 wins over icomp,
    // so a pure fluid takes the one-component path even when called with icomp 0.
    const int c = n == 1 ? 0 : (icomp > 0 ? icomp - 1 : -1);
    for (int k = 0; k < 4; ++k) {
      if (c >= 0) {
        // The segment number is left out here and multiplied in by level_zeta, so that the order
        // of the factors, and with it the rounding, matches the moment procedure. A diameter of 3
        // gives 1, 3, 9, 27.
        t.msum[k] = power(t.d[0][c], k);
      } else {
        double s = 0;
        // Here the segment number is part of the sum. With x = {0.5, 0.5}, mseg = {2, 4} and both
        // diameters 3, the k = 2 sum is 0.5 * 2 * 9 + 0.5 * 4 * 9 = 27.
        for (int i = 0; i < n; ++i) s += x[i] * store.mseg[i] * power(t.d[0][i], k);
        t.msum[k] = s;
      }
    }
    t.K = 0;
  }
}

// Orders 1..K where missing (the mixture): the temperature derivatives of the
// diameters and pair energies (Kt), of the mixing sums and, first order, of the
// moment sums (K).
void level_orders(TLevel& t, int n, const double* x, double T, int K) {
  using namespace eos_base;
  const double* sig = t.sig.data();
  double* const e[4] = {t.epsij[0].data(), t.epsij[1].data(), t.epsij[2].data(), t.epsij[3].data()};
  // Each order has two tests, one against Kt and one against K, because the temperature part can
  // be present while the sums of a new composition are not. Calls with K = 0 pass through without
  // work.
  if (K >= 1 && t.Kt < 1) {
    calc_dd_dt(n, T, t.d[0], t.d[1]);
    calc_dsigeps_dt(n, T, t.eps, e[0], e[1]);
    t.Kt = 1;
  }
  if (K >= 1 && t.K < 1) {
    calc_dpertterm_dt(n, x, T, sig, e[0], e[1], t.m2es3[1], t.m2e2s3[1]);
    // The sum with d^0 does not depend on the diameters, so its temperature derivative is zero and
    // the loop starts at 1.
    t.msum_t[0] = 0;
    for (int k = 1; k < 4; ++k) {
      double s = 0;
      // Derivative of d^k by the chain rule, k d^(k-1) d'. With d = 2, d' = 0.1 and k = 3 this is
      // 3 * 4 * 0.1 = 1.2 before the weights. The weight x_i mseg_i is included for n = 1 too,
      // unlike in msum, so level_zeta_t has no separate factor for the segment number.
      for (int i = 0; i < n; ++i) s += k * power(t.d[0][i], k - 1) * x[i] * store.mseg[i] * t.d[1][i];
      t.msum_t[k] = s;
    }
    t.K = 1;
  }
  // The second order reads the first-order diameters and energies, and the third reads both, so
  // the blocks have to stay in ascending order. A call asking for K = 3 on a level that holds
  // order 1 adds just orders 2 and 3.
  if (K >= 2 && t.Kt < 2) {
    calc_d2d_dt2(n, T, t.d[1], t.d[2]);
    calc_d2sigeps_dt2(n, T, t.eps, e[0], e[1], e[2]);
    t.Kt = 2;
  }
  if (K >= 2 && t.K < 2) {
    calc_d2pertterm_dt2(n, x, T, sig, e[0], e[1], e[2], t.m2es3[2], t.m2e2s3[2]);
    t.K = 2;
  }
  if (K >= 3 && t.Kt < 3) {
    calc_d3d_dt3(n, T, t.d[1], t.d[2], t.d[3]);
    calc_d3sigeps_dt3(n, T, t.eps, e[0], e[1], e[2], e[3]);
    t.Kt = 3;
  }
  if (K >= 3 && t.K < 3) {
    calc_d3pertterm_dt3(n, x, T, sig, e[0], e[1], e[2], e[3], t.m2es3[3], t.m2e2s3[3]);
    t.K = 3;
  }
}

// The level of (n, x, icomp, T) with orders 0..K (K > 0 only for the mixture, icomp 0).
const TLevel& temperature_level(int n, const double* x, int icomp, double T, int K) {
  // Compares the key, resets what no longer fits, then fills the missing orders. A request for
  // fewer orders than are held computes nothing and keeps the higher ones for a later call.
  TLevel& t = tlevel;
  bool same, same_x;
  level_key(t, n, x, icomp, T, same, same_x);
  // The parameters kept are the store's from here on (compared equal, or taken below).
  if (fixed_depth > 0) t.verified = fixed_epoch;
  // Must come before the composition step and before any term procedure, since level_order0
  // decides by Kt whether the diameters are to be formed.
  if (!same) level_rekey(t, n, icomp, T);
  if (!same_x) {
    // Done for a new composition as well as for a new key, because the contact values depend on x
    // through the moments. Without the step contact_at would return those of the former mixture at
    // an equal density.
    ++t.gen;
    put(x, n, t.x.data());
    t.K = -1;
  }
  level_order0(t, n, x, icomp, T);
  level_orders(t, n, x, T, K);
  // The reference is to the one kept level, so the next call with another state overwrites what it
  // shows. take_level copies the values out for this reason.
  return t;
}

}  // namespace

// Only the outermost scope opens a new epoch. A first scope gives depth 1 and epoch 1; one nested
// in it gives depth 2 and the same epoch, so the level is not compared again inside it.
FixedParameters::FixedParameters() {
  if (fixed_depth++ == 0) ++fixed_epoch;
}
// The epoch stays as it is. At depth 0 level_key compares the parameters on every call whose n,
// icomp and T match, whatever verified holds.
FixedParameters::~FixedParameters() { --fixed_depth; }

namespace {

// Copies orders 0..K of the level into the caller's places (null: not wanted).
void take_level(int n, const double* x, int icomp, double T, int K, double* const* d, double* eps, double* sig,
                double* const* epsij, double* const* m2es3, double* const* m2e2s3) {
  // Also makes this state the kept level, which level_zeta, level_zeta_t and the contact helpers
  // then read without checking a key. A preparation therefore calls it before any of them, for the
  // same n, x, icomp and T.
  const TLevel& t = temperature_level(n, x, icomp, T, K);
  const int n2 = n * n;
  if (eps) put(t.eps, n, eps);
  if (sig) put(t.sig.data(), n2, sig);
  // The pointer arrays need K + 1 entries where they are given at all; callers with K = 0 pass
  // arrays of one. A null entry skips that order, a null array the whole quantity.
  for (int k = 0; k <= K; ++k) {
    if (d && d[k]) put(t.d[k], n, d[k]);
    if (epsij && epsij[k]) put(t.epsij[k].data(), n2, epsij[k]);
    if (m2es3 && m2es3[k]) *m2es3[k] = t.m2es3[k];
    if (m2e2s3 && m2e2s3[k]) *m2e2s3[k] = t.m2e2s3[k];
  }
}

// zeta_k at rho from the kept level (the level of the last take_level call), bit for
// bit the value of the moment procedure; its first temperature derivative likewise.
double level_zeta(int n, int icomp, double rho, int k) {
  // For a single component x plays no part: the moment is rho (pi/6) mseg_c d_c^k. For the mixture
  // the weights x_i mseg_i are already inside msum.
  const int c = n == 1 ? 0 : (icomp > 0 ? icomp - 1 : -1);
  if (c >= 0) return rho * fluid_module::kPi6 * store.mseg[c] * tlevel.msum[k];
  return rho * fluid_module::kPi6 * tlevel.msum[k];
}
// Valid only after take_level with K of at least 1, since that is what fills msum_t.
double level_zeta_t(double rho, int k) { return fluid_module::kPi6 * rho * tlevel.msum_t[k]; }

// The contact values g_ij and dg_ij/dT of the kept level at one density: every
// routine of a state asks for the same ones, formed from the level's diameters and
// moments, so they are computed once per (level, rho) by the contact procedures.
struct ContactLevel {
  // Together with the density this is the whole key. Diameters and moments need not be compared,
  // because they follow from the level and rho.
  unsigned gen = 0;
  // Kept as a bit pattern so that the match is exact. Neighbouring densities of an iteration count
  // as different.
  std::uint64_t rho = 0;
  // Separate flags, because the routines of one state want different sets: a needs g alone, Z adds
  // the density derivative and da/dT the temperature derivative. Each is formed at its first
  // request.
  bool has_g = false, has_g_t = false, has_g_r = false;
  Pairs g{}, g_t{}, g_r{};
};
ContactLevel contact;

// Returns the kept entry for the current level at rho, with the flags cleared if the state is new.
// The arrays are not cleared, so a value may be read only after its flag has been tested or set.
ContactLevel& contact_at(double rho) {
  ContactLevel& c = contact;
  const std::uint64_t r = std::bit_cast<std::uint64_t>(rho);
  if (c.gen != tlevel.gen || c.rho != r) {
    c.gen = tlevel.gen;
    c.rho = r;
    c.has_g = c.has_g_t = c.has_g_r = false;
  }
  return c;
}

// calc_gij and calc_dgij_dt with the level's d, zeta2, zeta3 (and their T-derivatives) at rho.
void level_gij(int n, int icomp, const double* d, double z2, double z3, double rho, double* g) {
  ContactLevel& c = contact_at(rho);
  if (!c.has_g) {
    // The procedure writes into the kept array and the caller gets a copy. The arguments d, z2 and
    // z3 must be those of the level at rho, because on a repeated call they are not looked at.
    eos_base::calc_gij(n, icomp, d, z2, z3, c.g.data());
    c.has_g = true;
  }
  // One component: calc_gij writes its diagonal value only.
  const int one = n == 1 ? 0 : (icomp > 0 ? icomp - 1 : -1);
  // Only the diagonal element is handed over; the rest of the caller's array stays as it was. With
  // n = 3 and icomp = 2 the component is 1 and its element 1 + 3 * 1 = 4.
  if (one >= 0) g[one + n * one] = c.g[one + n * one];
  else put(c.g.data(), n * n, g);
}
// calc_dgij_drho likewise (for one component, the diagonal value it writes).
void level_dgij_drho(int n, int icomp, const double* d, double z2, double z3, double rho, double* g_r) {
  ContactLevel& c = contact_at(rho);
  if (!c.has_g_r) {
    eos_base::calc_dgij_drho(n, icomp, d, z2, z3, c.g_r.data());
    c.has_g_r = true;
  }
  const int one = n == 1 ? 0 : (icomp > 0 ? icomp - 1 : -1);
  if (one >= 0) g_r[one + n * one] = c.g_r[one + n * one];
  else put(c.g_r.data(), n * n, g_r);
}
void level_dgij_dt(int n, const double* d, const double* dd, double z2, double z3, double z2t, double et, double rho,
                   double* g_t) {
  // There is no one-component branch here: temperature derivatives are formed for icomp 0 only, so
  // the full n by n array is copied, a single value when n = 1.
  ContactLevel& c = contact_at(rho);
  if (!c.has_g_t) {
    eos_base::calc_dgij_dt(n, d, dd, z2, z3, z2t, et, c.g_t.data());
    c.has_g_t = true;
  }
  put(c.g_t.data(), n * n, g_t);
}

// icomp counts from 1, with 0 for the mixture, hence the shift by one. A pure-component call
// inside a mixture can skip the association work although the mixture as a whole has it.
bool assoc_on(int icomp) { return icomp > 0 ? store.is_assoc_cmp[icomp - 1] : store.is_assoc; }
bool polar_on(int icomp) { return icomp > 0 ? store.is_polar_cmp[icomp - 1] : store.is_polar; }

// The Pade polar term of one type and its first derivative in rho or T (a2r, a3r
// the derivatives of A2, A3 in that variable); A2 = 0 takes the limit A2 + A3.
double pade(double a2, double a3) { return a2 == 0 ? a2 + a3 : a2 / (1 - a3 / a2); }
double pade_d(double a2, double a3, double a2r, double a3r) {
  if (a2 == 0) return a2r + a3r;
  // With D = 1 - A3/A2 the term is A2/D, and the line below is (A2' - D' A2/D)/D. For A2 = -2, A3
  // = 1, A2' = -1, A3' = 0.5, q is 2/3 and D' is 0, which gives -2/3. That is half the term's
  // value -4/3, as expected when both parts grow at the same relative rate.
  const double q = 1 / (1 - a3 / a2);
  return q * (a2r - q * (a3 * a2r / a2 - a3r));
}
// First and second density derivatives (f1, f2) of the Pade term; A2 = 0 takes those of A2 + A3.
void pade_rho2(double a2, double a3, double a2r, double a3r, double a2rr, double a3rr, double& f1, double& f2) {
  // The ratio A3/A2 does not exist for A2 = 0, so this case must be taken before q is formed.
  if (a2 == 0) {
    f1 = a2r + a3r;
    f2 = a2rr + a3rr;
    return;
  }
  const double q = 1 / (1 - a3 / a2);
  // This is the first derivative of D = 1 - A3/A2, and w1 below is the second. Both come from
  // differentiating D A2 = A2 - A3 and solving for the newest derivative of D.
  const double w = (a3 * a2r / a2 - a3r) / a2;
  f1 = q * (a2r - w * a2 * q);
  const double w1 = (a3 * a2rr / a2 - a3rr - 2 * a2r * w) / a2;
  // Follows from differentiating f D = A2 twice: f'' = (A2'' - 2 D' f' - D'' f)/D. It uses the f1
  // just formed, so the two outputs cannot be computed in the opposite order.
  f2 = q * (a2rr - 2 * w * f1 - w1 * a2 * q);
}

// Common steps of both preparations: mmean, diameters, moments, contact values,
// C1, combining rules and mixing sums. Returns the diameters in d, the energies in eps
// and, where the association term needs them, the pair sigma in sig.
void prep_common(int n, const double* x, int icomp, double T, double rho, double* d, double* eps, double* sig,
                 double& z0, double& z1, double& z2, double& z3, double* g, double& C1,
                 double& m2es3, double& m2e2s3) {
  using namespace eos_base;
  // The assemblies read store.mmean and not a block, so the mean has to be set for this x and
  // icomp here, and an assembly has to run before another composition is prepared.
  set_mmean(n, x, icomp);
  {
    // The callers read the pair sigma for the association term only, the pair
    // energies not at all: neither is copied where it is not read.
    double* const dd[1] = {d};
    double* const ee[1] = {nullptr};
    double* const m1[1] = {&m2es3};
    double* const m2[1] = {&m2e2s3};
    take_level(n, x, icomp, T, 0, dd, eps, assoc_on(icomp) ? sig : nullptr, ee, m1, m2);
  }
  // With is_simp these moments stay unset; the contact value and the hard-sphere term then need
  // zeta3 alone, and the assemblies do not read the others on that path.
  if (!store.is_simp) {
    z0 = level_zeta(n, icomp, rho, 0);
    z1 = level_zeta(n, icomp, rho, 1);
    z2 = level_zeta(n, icomp, rho, 2);
  }
  // zeta3 is the packing fraction eta. Later steps take it as the argument of C1 and of the
  // dispersion and polar integrals, so it comes before them.
  z3 = level_zeta(n, icomp, rho, 3);
  // The simplified model has one contact value for the whole mixture, kept in element 0. gdiag and
  // the is_simp branches of the assemblies depend on this place.
  if (store.is_simp) eos_base_simp::calc_g_simp(z3, g[0]);
  else level_gij(n, icomp, d, z2, z3, rho, g);
  calc_c1(z3, C1);
}

// The single component of a call: 0 for n = 1, icomp - 1 for icomp > 0, -1 for the mixture.
int single(int n, int icomp) { return n == 1 ? 0 : (icomp > 0 ? icomp - 1 : -1); }

// Index of the contact value that serves component i (the single value with is_simp).
int gdiag(int n, int i) { return store.is_simp ? 0 : i + n * i; }

}  // namespace

// The order 0 terms of the mixture for callers outside the preparations. d, eps, sig and epsij may
// be null where not wanted; the two mixing sums are written in any case. sig and epsij are n by n
// with no padding. The call also makes this state the kept level.
void temperature_terms(int n, const double* x, double T, double* d, double* eps, double* sig, double* epsij,
                       double& m2es3, double& m2e2s3) {
  double* const dd[1] = {d};
  double* const ee[1] = {epsij};
  double* const m1[1] = {&m2es3};
  double* const m2[1] = {&m2e2s3};
  take_level(n, x, 0, T, 0, dd, eps, sig, ee, m1, m2);
}

// ------------------------------------------------------------------ a

void calc_a_prep(int n, const double* x, double T, double rho, ABlocks& b, int& flag) {
  using namespace eos_base;
  double d[fluid_module::kMaxComp], eps[fluid_module::kMaxComp];  // the level's n values are copied in
  Pairs sig;
  prep_common(n, x, 0, T, rho, d, eps, sig.data(), b.zeta0, b.zeta1, b.zeta2, b.zeta3, b.g.data(),
              b.C1, b.m2es3, b.m2e2s3);
  calc_intgpert(b.zeta3, b.I1, b.I2);
  // One size call covers both the association and the polar slots and has to come before the first
  // use of a slot pointer.
  if (store.is_assoc || store.is_polar) scratch.size(n);
  // The site fractions follow from the strengths and the strengths from the contact values, so the
  // order is g, Delta, X. flag is handed through to the site-fraction procedure.
  if (store.is_assoc) {
    calc_deltaab(n, 0, T, sig.data(), b.g.data(), scratch.D[0]);
    calc_xnhb(n, x, 0, rho, scratch.D[0], b.X.data(), flag);
  }
  // The integrals depend on the packing fraction and the energies, the terms A2 and A3 on the
  // integrals. The two slots are scratch; only A2 and A3 go into the blocks.
  if (store.is_polar) {
    calc_j2j3(n, T, b.zeta3, eps, scratch.J2[0], scratch.J3[0]);
    calc_a2a3(n, x, 0, T, rho, scratch.J2[0], scratch.J3[0], b.A2.data(), b.A3.data());
  }
}

// Assembly from finished blocks: nothing is recomputed, but the store's flags, segment numbers and
// mean are read, so they must be those the blocks were prepared with.
void calc_a_base(int n, const double* x, double rho, const ABlocks& b, double& a) {
  const double eta = b.zeta3;
  double a_hs;
  if (store.is_simp || n == 1) {
    eos_base_simp::calc_a_hs_simp(eta, a_hs);
  } else {
    const double z0 = b.zeta0, z1 = b.zeta1, z2 = b.zeta2, u = 1 - eta;
    // Needs 0 < eta < 1 because of the logarithm and the division by eta, and a nonzero zeta0.
    // With equal diameters it falls back to the one-fluid form (4 eta - 3 eta^2)/(1 - eta)^2:
    // moments all 0.5 give (1.5 + 1 + 0)/0.5 = 5, and the short form gives 1.25/0.25 = 5.
    a_hs = (3 * z1 * z2 / u + z2 * z2 * z2 / (eta * u * u) + (z2 * z2 * z2 / (eta * eta) - z0) * std::log(u)) / z0;
  }
  // Collected with a positive sign and subtracted in the final sum. A component of one segment has
  // the factor mseg - 1 = 0 and adds nothing.
  double s_chain = 0;
  if (n == 1) {
    s_chain = (store.mseg[0] - 1) * std::log(b.g[0]);
  } else if (store.is_simp) {
    double w = 0;
    for (int i = 0; i < n; ++i) w += x[i] * (store.mseg[i] - 1);
    s_chain = std::log(b.g[0]) * w;
  } else {
    for (int i = 0; i < n; ++i) s_chain += x[i] * (store.mseg[i] - 1) * std::log(b.g[i + n * i]);
  }
  // First- and second-order perturbation parts. The mean segment number enters the second part
  // only, next to the compressibility factor C1, and both parts are proportional to rho.
  const double a_disp = -kPi * rho * (2 * b.I1 * b.m2es3 + store.mmean * b.C1 * b.I2 * b.m2e2s3);
  double a_assoc = 0;
  if (store.is_assoc)
    for (int i = 0; i < n; ++i) {
      // A site fraction X = 1 means no bonding and contributes ln 1 + 0 = 0. For X = 0.5 the
      // bracket is -0.693 + 0.25 = -0.443, times the number of sites of that type. A component
      // without site types runs no inner loop and adds 0.
      double si = 0;
      for (int s = 0; s < store.nhb_typ[i]; ++s) {
        const double X = b.X[i + n * s];
        si += store.nhb_no(i, s) * (std::log(X) + (1 - X) / 2);
      }
      a_assoc += x[i] * si;
    }
  double a_polar = 0;
  // store.s and store.e are the first and last polar type counted from 1, both included. s = 1, e
  // = 3 runs k = 0, 1, 2, and s = e = 2 runs k = 1 alone.
  if (store.is_polar)
    for (int k = store.s - 1; k < store.e; ++k) a_polar += pade(b.A2[k], b.A3[k]);
  a = store.mmean * a_hs - s_chain + a_disp + a_assoc + a_polar;
}

void calc_a(int n, const double* x, double T, double rho, double& a) {
  ABlocks b;
  // The flag of the site-fraction procedure stays local in this short form. A caller that has to
  // look at it calls the preparation and the assembly itself, as this function does.
  int flag = 0;
  calc_a_prep(n, x, T, rho, b, flag);
  calc_a_base(n, x, rho, b, a);
}

// ------------------------------------------------------------------ Z

void calc_z_prep(int n, const double* x, int icomp, double T, double rho, ZBlocks& b, int& flag) {
  using namespace eos_base;
  double d[fluid_module::kMaxComp], eps[fluid_module::kMaxComp];  // the level's n values are copied in
  Pairs sig;
  prep_common(n, x, icomp, T, rho, d, eps, sig.data(), b.zeta0, b.zeta1, b.zeta2, b.zeta3,
              b.g.data(), b.C1, b.m2es3, b.m2e2s3);
  // dg holds the derivative multiplied by rho, rho dg/drho, on both paths. The chain sum uses it
  // as it is; the association strengths need the division by rho further down.
  if (store.is_simp) eos_base_simp::calc_dg_drho_simp(b.zeta3, b.dg[0]);
  else level_dgij_drho(n, icomp, d, b.zeta2, b.zeta3, rho, b.dg.data());
  // Takes the C1 that prep_common has just stored, so it cannot move ahead of that call.
  calc_dc1_deta(b.zeta3, b.C1, b.dC1);
  calc_intgpert(b.zeta3, b.I1, b.I2);
  calc_dintgpert_deta(b.zeta3, b.detaI1, b.detaI2);
  const bool assoc = assoc_on(icomp), polar = polar_on(icomp);
  if (assoc || polar) scratch.size(n);
  if (assoc) {
    calc_deltaab(n, icomp, T, sig.data(), b.g.data(), scratch.D[0]);
    // The strengths take the plain contact-value derivative dg/drho.
    Pairs gr{};
    // With is_simp only element 0 of dg is set, so the division runs over one value and the rest
    // of gr stays at the zero it was given.
    const int np = store.is_simp ? 1 : n * n;
    for (int e = 0; e < np; ++e) gr[e] = b.dg[e] / rho;
    calc_ddeltaab_drho(n, icomp, T, sig.data(), gr.data(), scratch.D[1]);
    // X is solved first because its density derivative is formed from X, the strength and the
    // strength's derivative. Both calls pass the same flag on.
    calc_xnhb(n, x, icomp, rho, scratch.D[0], b.X.data(), flag);
    calc_dxnhb_drho(n, x, icomp, rho, scratch.D[0], scratch.D[1], b.X.data(), b.dX.data(), flag);
  }
  if (polar) {
    calc_j2j3(n, T, b.zeta3, eps, scratch.J2[0], scratch.J3[0]);
    calc_dj2j3_drho(n, T, b.zeta3, eps, scratch.J2[1], scratch.J3[1]);
    calc_a2a3(n, x, icomp, T, rho, scratch.J2[0], scratch.J3[0], b.A2.data(), b.A3.data());
    calc_da2a3_drho(n, x, icomp, T, rho, scratch.J2[0], scratch.J3[0], scratch.J2[1], scratch.J3[1], b.A2_RHO.data(),
                    b.A3_RHO.data());
  }
}

void calc_z_base(int n, const double* x, int icomp, double rho, const ZBlocks& b, double& Z) {
  const double eta = b.zeta3;
  double z_hs;
  if (store.is_simp || n == 1 || icomp > 0) {
    eos_base_simp::calc_z_hs_simp(eta, z_hs);
  } else {
    const double z0 = b.zeta0, z1 = b.zeta1, z2 = b.zeta2, u = 1 - eta;
    // Hard-sphere part of Z without the ideal 1. With equal diameters and all moments 0.5 it gives
    // 1 + 6 + 5 = 12, and the one-fluid form (4 eta - 2 eta^2)/(1 - eta)^3 gives 1.5/0.125 = 12 as
    // well.
    z_hs = eta / u + 3 * z1 * z2 / (z0 * u * u) + (3 - eta) * z2 * z2 * z2 / (z0 * u * u * u);
  }
  const int one = single(n, icomp);
  double s_chain = 0;
  if (one >= 0) {
    const int gi = gdiag(n, one);
    // The ratio is rho d(ln g)/drho, since dg already carries its factor rho. For a single
    // component the weight is mseg - 1 without a mole fraction.
    s_chain = (store.mseg[one] - 1) * b.dg[gi] / b.g[gi];
  } else if (store.is_simp) {
    double w = 0;
    for (int i = 0; i < n; ++i) w += x[i] * (store.mseg[i] - 1);
    s_chain = b.dg[0] / b.g[0] * w;
  } else {
    for (int i = 0; i < n; ++i) s_chain += x[i] * (store.mseg[i] - 1) * b.dg[i + n * i] / b.g[i + n * i];
  }
  // This is rho times the density derivative of the dispersion part of a. detaI1 and detaI2 are
  // derivatives of eta I1 and eta I2, which absorb the factor rho in front; the last part comes
  // from the dependence of C1 on eta.
  const double z_disp =
      -kPi * rho * (2 * b.m2es3 * b.detaI1 + store.mmean * b.m2e2s3 * (b.C1 * b.detaI2 + b.dC1 * eta * b.I2));
  double z_assoc = 0;
  if (assoc_on(icomp)) {
    // Derivative of ln X + (1 - X)/2 with respect to X, which is 1/X - 1/2, times dX/drho. At X =
    // 0.5 the factor is 1.5. X must not be zero.
    auto site_sum = [&](int i) {
      double si = 0;
      for (int s = 0; s < store.nhb_typ[i]; ++s) {
        const double X = b.X[i + n * s];
        si += store.nhb_no(i, s) * (1 / X - 0.5) * b.dX[i + n * s];
      }
      return si;
    };
    if (one >= 0) {
      z_assoc = rho * site_sum(one);
    } else {
      for (int i = 0; i < n; ++i) z_assoc += x[i] * site_sum(i);
      z_assoc *= rho;
    }
  }
  double z_polar = 0;
  if (polar_on(icomp)) {
    // Sums the plain density derivatives of the polar terms; the factor rho that turns them into a
    // part of Z is applied once after the loop.
    for (int k = store.s - 1; k < store.e; ++k) z_polar += pade_d(b.A2[k], b.A3[k], b.A2_RHO[k], b.A3_RHO[k]);
    z_polar *= rho;
  }
  // Z = 1 + rho da/drho, with the chain part subtracted as in a. Every part already contains its
  // factor rho at this point.
  Z = 1 + store.mmean * z_hs - s_chain + z_disp + z_assoc + z_polar;
}

void calc_z(int n, const double* x, int icomp, double T, double rho, double& Z) {
  ZBlocks b;
  int flag = 0;
  calc_z_prep(n, x, icomp, T, rho, b, flag);
  calc_z_base(n, x, icomp, rho, b, Z);
}

// ------------------------------------------------------------------ dZ/drho

void calc_dz_drho_prep(int n, const double* x, int icomp, double T, double rho, DzDrhoBlocks& b, int& flag) {
  using namespace eos_base;
  double d[fluid_module::kMaxComp], eps[fluid_module::kMaxComp];  // the level's n values are copied in
  Pairs sig;
  prep_common(n, x, icomp, T, rho, d, eps, sig.data(), b.zeta0, b.zeta1, b.zeta2, b.zeta3,
              b.g.data(), b.C1, b.m2es3, b.m2e2s3);
  if (store.is_simp) {
    eos_base_simp::calc_dg_drho_simp(b.zeta3, b.dg[0]);
    eos_base_simp::calc_d2g_drho2_simp(b.zeta3, b.d2g[0]);
  } else {
    level_dgij_drho(n, icomp, d, b.zeta2, b.zeta3, rho, b.dg.data());
    // d2g is scaled by rho^2 as dg is by rho. The blocks stay in this scaled form for the chain
    // bracket, and the strengths get a divided copy.
    calc_d2gij_drho2(n, icomp, d, b.zeta2, b.zeta3, b.d2g.data());
  }
  calc_dc1_deta(b.zeta3, b.C1, b.dC1);
  // Each derivative of C1 is formed from the ones of lower order, so C1, dC1 and d2C1 have to be
  // computed in this sequence.
  calc_d2c1_deta2(b.zeta3, b.C1, b.dC1, b.d2C1);
  // The plain integral I1 is not used in the density derivatives of Z, where it occurs only inside
  // derivatives of eta I1. The procedure returns both integrals, so this one goes to a local.
  double I1;
  calc_intgpert(b.zeta3, I1, b.I2);
  calc_dintgpert_deta(b.zeta3, b.detaI1, b.detaI2);
  calc_d2intgpert_deta2(b.zeta3, b.d2etaI1, b.d2etaI2);
  const bool assoc = assoc_on(icomp), polar = polar_on(icomp);
  if (assoc || polar) scratch.size(n);
  if (assoc) {
    calc_deltaab(n, icomp, T, sig.data(), b.g.data(), scratch.D[0]);
    // The strengths take the plain contact-value derivatives dg/drho and d2g/drho2.
    Pairs gr{}, grr{};
    const int np = store.is_simp ? 1 : n * n;
    for (int e = 0; e < np; ++e) gr[e] = b.dg[e] / rho;
    calc_ddeltaab_drho(n, icomp, T, sig.data(), gr.data(), scratch.D[1]);
    for (int e = 0; e < np; ++e) grr[e] = b.d2g[e] / (rho * rho);
    calc_d2deltaab_drho2(n, icomp, T, sig.data(), grr.data(), scratch.D[2]);
    // Ascending order again: the second derivative of X takes X, its first derivative and the
    // three strengths in slots 0 to 2.
    calc_xnhb(n, x, icomp, rho, scratch.D[0], b.X.data(), flag);
    calc_dxnhb_drho(n, x, icomp, rho, scratch.D[0], scratch.D[1], b.X.data(), b.dX.data(), flag);
    calc_d2xnhb_drho2(n, x, icomp, rho, scratch.D[0], scratch.D[1], scratch.D[2], b.X.data(), b.dX.data(),
                      b.d2X.data(), flag);
  }
  if (polar) {
    calc_j2j3(n, T, b.zeta3, eps, scratch.J2[0], scratch.J3[0]);
    calc_dj2j3_drho(n, T, b.zeta3, eps, scratch.J2[1], scratch.J3[1]);
    calc_d2j2j3_drho2(n, T, b.zeta3, eps, scratch.J2[2], scratch.J3[2]);
    calc_a2a3(n, x, icomp, T, rho, scratch.J2[0], scratch.J3[0], b.A2.data(), b.A3.data());
    calc_da2a3_drho(n, x, icomp, T, rho, scratch.J2[0], scratch.J3[0], scratch.J2[1], scratch.J3[1], b.A2_RHO.data(),
                    b.A3_RHO.data());
    // J2[0] is not passed because it drops out: A2 goes with rho J2, whose second derivative is 2
    // J2' + rho J2''. A3 goes with rho^2 J3 and keeps the term 2 J3, so J3[0] is needed.
    calc_d2a2a3_drho2(n, x, icomp, T, rho, scratch.J3[0], scratch.J2[1], scratch.J3[1], scratch.J2[2], scratch.J3[2],
                      b.A2_RHORHO.data(), b.A3_RHORHO.data());
  }
}

void calc_dz_drho_base(int n, const double* x, int icomp, double rho, const DzDrhoBlocks& b, double& dzdrho) {
  const double eta = b.zeta3;
  double dz_hs;
  if (store.is_simp || n == 1 || icomp > 0) {
    eos_base_simp::calc_dz_hs_deta_simp(eta, dz_hs);
  } else {
    const double z0 = b.zeta0, z1 = b.zeta1, z2 = b.zeta2, u = 1 - eta;
    // Derivative of the hard-sphere part along eta at fixed T and x, where the other moments grow
    // in proportion to eta. Equal diameters with all moments 0.5 give 4 + 36 + 48 = 88, the same
    // as differentiating the one-fluid form.
    dz_hs = 1 / (u * u) + 3 * z1 * z2 * (1 + eta) / (z0 * eta * u * u * u) +
            6 * z2 * z2 * z2 / (z0 * eta * u * u * u * u);
  }
  const int one = single(n, icomp);
  // Derivative with respect to eta of the chain ratio dg/g. The scaled G1 = rho g' and G2 = rho^2
  // g'' allow it without rho itself: G0 = 2, G1 = 1, G2 = 1 and eta = 0.5 give (1 + 1 - 0.5)/1 =
  // 1.5.
  auto bracket = [&](int e) {
    const double G0 = b.g[e], G1 = b.dg[e], G2 = b.d2g[e];
    return (G2 + G1 - G1 * G1 / G0) / (G0 * eta);
  };
  double s_chain = 0;
  if (one >= 0) {
    s_chain = (store.mseg[one] - 1) * bracket(gdiag(n, one));
  } else if (store.is_simp) {
    double w = 0;
    for (int i = 0; i < n; ++i) w += x[i] * (store.mseg[i] - 1);
    s_chain = w * bracket(0);
  } else {
    for (int i = 0; i < n; ++i) s_chain += x[i] * (store.mseg[i] - 1) * bracket(i + n * i);
  }
  const double mm = store.mmean;
  // Product rule in eta for rho times a bracket. rho grows as eta does, so its derivative is
  // rho/eta, which gives the first part; the second part differentiates the bracket itself.
  const double disp =
      -(kPi * rho / eta) * (2 * b.m2es3 * b.detaI1 + mm * b.m2e2s3 * (b.C1 * b.detaI2 + eta * b.dC1 * b.I2)) -
      kPi * rho *
          (2 * b.m2es3 * b.d2etaI1 + mm * b.m2e2s3 * (b.C1 * b.d2etaI2 + 2 * b.dC1 * b.detaI2 + eta * b.d2C1 * b.I2));
  double assoc = 0;
  if (assoc_on(icomp)) {
    auto site_sum = [&](int i) {
      double si = 0;
      for (int s = 0; s < store.nhb_typ[i]; ++s) {
        const int e = i + n * s;
        const double X = b.X[e], dX = b.dX[e];
        // Density derivative of rho (1/X - 1/2) dX/drho, the site term of Z. It is taken with
        // respect to rho directly, so it stays outside the conversion factor of the final sum.
        si += store.nhb_no(i, s) * ((rho * b.d2X[e] + dX) * (1 / X - 0.5) - rho * dX * dX / (X * X));
      }
      return si;
    };
    if (one >= 0) {
      assoc = site_sum(one);
    } else {
      for (int i = 0; i < n; ++i) assoc += x[i] * site_sum(i);
    }
  }
  double polar = 0;
  if (polar_on(icomp))
    for (int k = store.s - 1; k < store.e; ++k) {
      double f1, f2;
      pade_rho2(b.A2[k], b.A3[k], b.A2_RHO[k], b.A3_RHO[k], b.A2_RHORHO[k], b.A3_RHORHO[k], f1, f2);
      // Derivative of rho f1, where f1 is the first density derivative of the Pade term, hence f1
      // + rho f2.
      polar += f1 + rho * f2;
    }
  // The hard-sphere, chain and dispersion parts are derivatives in eta and are converted by
  // d(eta)/d(rho) = eta/rho. Association and polar parts are already derivatives in rho, and
  // converting them too would be wrong.
  dzdrho = (eta / rho) * (mm * dz_hs - s_chain + disp) + assoc + polar;
}

void calc_dz_drho(int n, const double* x, int icomp, double T, double rho, double& dzdrho) {
  DzDrhoBlocks b;
  int flag = 0;
  calc_dz_drho_prep(n, x, icomp, T, rho, b, flag);
  calc_dz_drho_base(n, x, icomp, rho, b, dzdrho);
}

// ------------------------------------------------------------------ da/dT

namespace {

// The first-order temperature level of both T-derivative preparations at rho: the
// level's diameters with their T derivatives, eps and the pair values, the dispersion
// moments and the packing fractions with their T derivatives, into the blocks b.
template <class Blocks>
void first_t_level(int n, const double* x, double T, double rho, Blocks& b, double* d, double* d_T, double* eps,
                   Pairs& sig, Pairs& epsij, Pairs& epsij_T) {
  using namespace eos_base;
  // Sets the mean for the mixture; the temperature-derivative families have no one-component
  // variant through icomp.
  set_mmean(n, x, 0);
  {
    double* const dd[2] = {d, d_T};
    double* const ee[2] = {epsij.data(), epsij_T.data()};
    double* const m1[2] = {&b.m2es3, &b.m2es3_T};
    double* const m2[2] = {&b.m2e2s3, &b.m2e2s3_T};
    take_level(n, x, 0, T, 1, dd, eps, sig.data(), ee, m1, m2);
  }
  // zeta0 gets no temperature derivative because it contains no diameter. The other lower moments
  // and their derivatives are needed only by the full mixture form.
  if (!store.is_simp) {
    b.zeta0 = level_zeta(n, 0, rho, 0);
    b.zeta1 = level_zeta(n, 0, rho, 1);
    b.zeta2 = level_zeta(n, 0, rho, 2);
    b.zeta1_T = level_zeta_t(rho, 1);
    b.zeta2_T = level_zeta_t(rho, 2);
  }
  b.zeta3 = level_zeta(n, 0, rho, 3);
  b.zeta3_T = level_zeta_t(rho, 3);
}

}  // namespace

void calc_da_dt_prep(int n, const double* x, double T, double rho, DaDtBlocks& b, int& flag) {
  using namespace eos_base;
  double d[fluid_module::kMaxComp], d_T[fluid_module::kMaxComp], eps[fluid_module::kMaxComp];  // copied from the level
  Pairs sig, epsij, epsij_T;
  first_t_level(n, x, T, rho, b, d, d_T, eps, sig, epsij, epsij_T);
  if (store.is_simp) {
    eos_base_simp::calc_g_simp(b.zeta3, b.g[0]);
    eos_base_simp::calc_dg_dt_simp(b.zeta3, b.zeta3_T, b.g_T[0]);
  } else {
    level_gij(n, 0, d, b.zeta2, b.zeta3, rho, b.g.data());
    level_dgij_dt(n, d, d_T, b.zeta2, b.zeta3, b.zeta2_T, b.zeta3_T, rho, b.g_T.data());
  }
  double dC1;
  calc_c1(b.zeta3, b.C1);
  calc_dc1_deta(b.zeta3, b.C1, dC1);
  // C1 depends on T only through eta, so its temperature derivative is dC1/deta times deta/dT. The
  // eta-derivative itself is not kept, since this assembly does not read it.
  calc_dc1_dt(b.zeta3_T, dC1, b.C1_T);
  calc_intgpert(b.zeta3, b.I1, b.I2);
  calc_dintgpert_dt(b.zeta3, b.zeta3_T, b.I1_T, b.I2_T);
  if (store.is_assoc || store.is_polar) scratch.size(n);
  if (store.is_assoc) {
    // The strength derivative shares the slot of the density derivative.
    calc_deltaab(n, 0, T, sig.data(), b.g.data(), scratch.D[0]);
    // The strength depends on T directly and through the contact value, so both g and its
    // temperature derivative are passed.
    calc_ddeltaab_dt(n, T, sig.data(), b.g.data(), b.g_T.data(), scratch.D[1]);
    calc_xnhb(n, x, 0, rho, scratch.D[0], b.X.data(), flag);
    calc_dxnhb_dt(n, x, rho, scratch.D[0], scratch.D[1], b.X.data(), b.X_T.data(), flag);
  }
  if (store.is_polar) {
    calc_j2j3(n, T, b.zeta3, eps, scratch.J2[0], scratch.J3[0]);
    calc_dj2j3_dt(n, T, b.zeta3, b.zeta3_T, eps, scratch.J2[1], scratch.J3[1]);
    calc_a2a3(n, x, 0, T, rho, scratch.J2[0], scratch.J3[0], b.A2.data(), b.A3.data());
    calc_da2a3_dt(n, x, T, rho, scratch.J2[0], scratch.J3[0], scratch.J2[1], scratch.J3[1], b.A2_T.data(), b.A3_T.data());
  }
}

void calc_da_dt_base(int n, const double* x, double rho, const DaDtBlocks& b, double& dadt) {
  const double eta = b.zeta3, eta_T = b.zeta3_T;
  double a_hs_T;
  if (store.is_simp || n == 1) {
    eos_base_simp::calc_da_hs_dt_simp(eta, eta_T, a_hs_T);
  } else {
    const double z0 = b.zeta0, z1 = b.zeta1, z2 = b.zeta2, z1t = b.zeta1_T, z2t = b.zeta2_T;
    // Note that u is the reciprocal 1/(1 - eta) in this function, while the assemblies of a, Z and
    // the density derivatives use u for 1 - eta. Terms cannot be copied between them unchanged.
    const double u = 1 / (1 - eta), L = std::log(1 - eta);
    // Temperature derivative of the mixture hard-sphere term at constant zeta0. With equal
    // diameters d = 1, all moments 0.5 and dd/dT = 1, the four parts are 4.5, 10.5, 3 and 0, and
    // their sum 18 over 0.5 gives 36, as the one-fluid form does.
    a_hs_T = (u * (3 * (z1t * z2 + z1 * z2t) + (z0 - z2 * z2 * z2 / (eta * eta)) * eta_T) +
              u * u * (3 * z2 * z2 * z2t / eta + 3 * z1 * z2 * eta_T) +
              u * u * u * (3 * eta - 1) * z2 * z2 * z2 * eta_T / (eta * eta) +
              L * (3 * eta * z2 * z2 * z2t - 2 * z2 * z2 * z2 * eta_T) / (eta * eta * eta)) /
             z0;
  }
  // The chain part carries its minus sign from here on and is therefore added in the final sum,
  // unlike s_chain in the other assemblies.
  double c_T = 0;
  if (n == 1) {
    c_T = -(store.mseg[0] - 1) * b.g_T[0] / b.g[0];
  } else if (store.is_simp) {
    double w = 0;
    for (int i = 0; i < n; ++i) w += x[i] * (store.mseg[i] - 1);
    c_T = -w * b.g_T[0] / b.g[0];
  } else {
    for (int i = 0; i < n; ++i) c_T -= x[i] * (store.mseg[i] - 1) * b.g_T[i + n * i] / b.g[i + n * i];
  }
  // Product rule over the dispersion term, with rho constant. In this function d_T is the
  // dispersion contribution; in the preparation the same name stands for diameter derivatives.
  const double d_T =
      -kPi * rho *
      (2 * (b.m2es3_T * b.I1 + b.m2es3 * b.I1_T) +
       store.mmean * (b.C1_T * b.m2e2s3 * b.I2 + b.C1 * b.m2e2s3_T * b.I2 + b.C1 * b.m2e2s3 * b.I2_T));
  double a_T = 0;
  if (store.is_assoc)
    for (int i = 0; i < n; ++i) {
      double si = 0;
      for (int s = 0; s < store.nhb_typ[i]; ++s) {
        const double X = b.X[i + n * s];
        si += store.nhb_no(i, s) * (1 / X - 0.5) * b.X_T[i + n * s];
      }
      a_T += x[i] * si;
    }
  double p_T = 0;
  if (store.is_polar)
    for (int k = store.s - 1; k < store.e; ++k) p_T += pade_d(b.A2[k], b.A3[k], b.A2_T[k], b.A3_T[k]);
  // A plain sum, because the chain part is already negative. The segment mean does not depend on
  // T, so it stays a factor of the hard-sphere derivative.
  dadt = store.mmean * a_hs_T + c_T + d_T + a_T + p_T;
}

void calc_da_dt(int n, const double* x, double T, double rho, double& dadt) {
  DaDtBlocks b;
  int flag = 0;
  calc_da_dt_prep(n, x, T, rho, b, flag);
  calc_da_dt_base(n, x, rho, b, dadt);
}

void calc_a_da_dt(int n, const double* x, double T, double rho, double& a, double& dadt) {
  DaDtBlocks b;
  int flag = 0;
  // One preparation serves both results. The blocks that a needs are a subset of those for da/dT,
  // so they are copied across and no term procedure is called a second time.
  calc_da_dt_prep(n, x, T, rho, b, flag);
  calc_da_dt_base(n, x, rho, b, dadt);
  ABlocks ab;
  take_shared_blocks(n, b, store.is_simp, store.is_assoc, ab);
  ab.I1 = b.I1;
  ab.I2 = b.I2;
  // Without polar terms the arrays are not filled by the preparation, and calc_a_base does not
  // read them either.
  if (store.is_polar) {
    ab.A2 = b.A2;
    ab.A3 = b.A3;
  }
  calc_a_base(n, x, rho, ab, a);
}

}  // namespace calc_a_module

// ------------------------------------------------------------------ d2Z/drho2, d3Z/drho3

namespace calc_a_module {

namespace {

// Where a density-family preparation of order K (the highest density derivative
// of the contact values, 3 for d2Z/drho2 and 4 for d3Z/drho3) puts its blocks.
// Index k of an array is the k-th derivative; eI1[0], eI2[0] are not used.
struct RhoOut {
  // The pointers lead into the caller's block struct, which has to outlive the preparation. An
  // index beyond the family's order holds null, so each access to index 4 has to be guarded by K
  // >= 4.
  double* zeta[4];
  double* g[5];
  double* C[5];
  double* m2es3;
  double* m2e2s3;
  double* I2;
  double* eI1[5];
  double* eI2[5];
  double* X[5];
  double* A2[5];
  double* A3[5];
};

void prep_rho(int n, const double* x, int icomp, double T, double rho, int K, const RhoOut& o, int& flag) {
  using namespace eos_base;
  double d[fluid_module::kMaxComp], eps[fluid_module::kMaxComp];  // the level's n values are copied in
  Pairs sig, epsij;
  // Set before anything else for the same reason as in the other preparations: the assembly that
  // follows reads the mean from the store.
  set_mmean(n, x, icomp);
  {
    double* const dd[1] = {d};
    double* const ee[1] = {epsij.data()};
    double* const m1[1] = {o.m2es3};
    double* const m2[1] = {o.m2e2s3};
    take_level(n, x, icomp, T, 0, dd, eps, sig.data(), ee, m1, m2);
  }
  if (!store.is_simp)
    for (int k = 0; k < 3; ++k) *o.zeta[k] = level_zeta(n, icomp, rho, k);
  *o.zeta[3] = level_zeta(n, icomp, rho, 3);
  const double eta = *o.zeta[3], z2 = *o.zeta[2];
  if (store.is_simp) {
    eos_base_simp::calc_g_simp(eta, o.g[0][0]);
    eos_base_simp::calc_dg_drho_simp(eta, o.g[1][0]);
    eos_base_simp::calc_d2g_drho2_simp(eta, o.g[2][0]);
    eos_base_simp::calc_d3g_drho3_simp(eta, o.g[3][0]);
    // The fourth order has no place in the blocks of d2Z/drho2, where o.g[4] is null. The same
    // guard returns at each fourth-order step below.
    if (K >= 4) eos_base_simp::calc_d4g_drho4_simp(eta, o.g[4][0]);
  } else {
    level_gij(n, icomp, d, z2, eta, rho, o.g[0]);
    level_dgij_drho(n, icomp, d, z2, eta, rho, o.g[1]);
    calc_d2gij_drho2(n, icomp, d, z2, eta, o.g[2]);
    calc_d3gij_drho3(n, icomp, d, z2, eta, o.g[3]);
    if (K >= 4) calc_d4gij_drho4(n, icomp, d, z2, eta, o.g[4]);
  }
  // Each call reads the orders written just before it through the same pointers, so the chain has
  // to run from order 0 upwards.
  calc_c1(eta, *o.C[0]);
  calc_dc1_deta(eta, *o.C[0], *o.C[1]);
  calc_d2c1_deta2(eta, *o.C[0], *o.C[1], *o.C[2]);
  calc_d3c1_deta3(eta, *o.C[0], *o.C[1], *o.C[2], *o.C[3]);
  if (K >= 4) calc_d4c1_deta4(eta, *o.C[0], *o.C[1], *o.C[2], *o.C[3], *o.C[4]);
  double I1;
  calc_intgpert(eta, I1, *o.I2);
  calc_dintgpert_deta(eta, *o.eI1[1], *o.eI2[1]);
  calc_d2intgpert_deta2(eta, *o.eI1[2], *o.eI2[2]);
  calc_d3intgpert_deta3(eta, *o.eI1[3], *o.eI2[3]);
  if (K >= 4) calc_d4intgpert_deta4(eta, *o.eI1[4], *o.eI2[4]);
  const bool assoc = assoc_on(icomp), polar = polar_on(icomp);
  if (assoc || polar) scratch.size(n);
  if (assoc) {
    using DFn = void (*)(int, int, double, const double*, const double*, double*);
    // Indexed by the derivative order, so the loop below can call dfn[k] directly. Entry 0 is null
    // because the loop starts at 1; the plain strength has another argument list and is formed
    // separately.
    static constexpr DFn dfn[5] = {nullptr, calc_ddeltaab_drho, calc_d2deltaab_drho2, calc_d3deltaab_drho3,
                                   calc_d4deltaab_drho4};
    double** D = scratch.D;
    calc_deltaab(n, icomp, T, sig.data(), o.g[0], D[0]);
    // The strengths take the plain contact-value derivatives d^k g/drho^k.
    const int np = store.is_simp ? 1 : n * n;
    Pairs gk{};
    // Running power rho^k that undoes the scaling of the k-th contact derivative. At rho = 0.01 it
    // takes the values 1e-2, 1e-4, 1e-6. The density must not be zero.
    double rk = 1;
    for (int k = 1; k <= K; ++k) {
      rk *= rho;
      for (int e = 0; e < np; ++e) gk[e] = o.g[k][e] / rk;
      // The array gk is used again for each order: the k-th density derivative of a strength takes
      // the k-th derivative of g and none of the lower ones.
      dfn[k](n, icomp, T, sig.data(), gk.data(), D[k]);
    }
    double* const* X = o.X;
    // The k-th derivative of X takes all lower ones and the strengths up to order k, so these
    // calls follow the loop that fills D and run upwards.
    calc_xnhb(n, x, icomp, rho, D[0], X[0], flag);
    calc_dxnhb_drho(n, x, icomp, rho, D[0], D[1], X[0], X[1], flag);
    calc_d2xnhb_drho2(n, x, icomp, rho, D[0], D[1], D[2], X[0], X[1], X[2], flag);
    calc_d3xnhb_drho3(n, x, icomp, rho, D[0], D[1], D[2], D[3], X[0], X[1], X[2], X[3], flag);
    if (K >= 4) calc_d4xnhb_drho4(n, x, icomp, rho, D[0], D[1], D[2], D[3], D[4], X[0], X[1], X[2], X[3], X[4], flag);
  }
  if (polar) {
    double** J2 = scratch.J2;
    double** J3 = scratch.J3;
    calc_j2j3(n, T, eta, eps, J2[0], J3[0]);
    calc_dj2j3_drho(n, T, eta, eps, J2[1], J3[1]);
    calc_d2j2j3_drho2(n, T, eta, eps, J2[2], J3[2]);
    calc_d3j2j3_drho3(n, T, eta, eps, J2[3], J3[3]);
    if (K >= 4) calc_d4j2j3_drho4(n, T, eta, eps, J2[4], J3[4]);
    calc_a2a3(n, x, icomp, T, rho, J2[0], J3[0], o.A2[0], o.A3[0]);
    calc_da2a3_drho(n, x, icomp, T, rho, J2[0], J3[0], J2[1], J3[1], o.A2[1], o.A3[1]);
    calc_d2a2a3_drho2(n, x, icomp, T, rho, J3[0], J2[1], J3[1], J2[2], J3[2], o.A2[2], o.A3[2]);
    // The inputs move up with the order. A2 goes with rho J2, and its third derivative needs J2''
    // and J2'''; A3 goes with rho^2 J3 and needs J3' to J3'''. The fourth order shifts the window
    // by one more, which is why it starts at J3[2].
    calc_d3a2a3_drho3(n, x, icomp, T, rho, J3[1], J2[2], J3[2], J2[3], J3[3], o.A2[3], o.A3[3]);
    if (K >= 4) calc_d4a2a3_drho4(n, x, icomp, T, rho, J3[2], J2[3], J3[3], J2[4], J3[4], o.A2[4], o.A3[4]);
  }
}

// Density derivatives f[1..K] (K <= 4) of the Pade term of one type from those of
// A2 and A3 (a2[0..K], a3[0..K]); A2 = 0 takes those of A2 + A3.
void pade_rho(const double* a2, const double* a3, int K, double* f) {
  // f[0] is not set in either branch, since the density derivatives of Z do not use the
  // undifferentiated term.
  if (a2[0] == 0) {
    for (int k = 1; k <= K; ++k) f[k] = a2[k] + a3[k];
    return;
  }
  const double A2 = a2[0], A3 = a3[0], q = 1 / (1 - A3 / A2);
  // w, w1, w2 and w3 are the first to fourth derivatives of D = 1 - A3/A2. They come from
  // differentiating D A2 = A2 - A3 repeatedly, and each needs the ones before it.
  const double w = (A3 * a2[1] / A2 - a3[1]) / A2;
  f[1] = q * (a2[1] - w * A2 * q);
  if (K < 2) return;
  const double w1 = (A3 * a2[2] / A2 - a3[2] - 2 * a2[1] * w) / A2;
  f[2] = q * (a2[2] - 2 * w * f[1] - w1 * A2 * q);
  if (K < 3) return;
  const double w2 = (A3 * a2[3] / A2 - a3[3] - 3 * a2[1] * w1 - 3 * a2[2] * w) / A2;
  // Leibniz rule for f D = A2 solved for the third derivative, with the binomial factors 3 and 3;
  // the fourth order has 4, 6, 4. The early returns keep entries of a2, a3 and f above K
  // untouched, as the callers' arrays end there.
  f[3] = q * (a2[3] - 3 * w * f[2] - 3 * w1 * f[1] - w2 * A2 * q);
  if (K < 4) return;
  const double w3 = (A3 * a2[4] / A2 - a3[4] - 4 * a2[1] * w2 - 6 * a2[2] * w1 - 4 * a2[3] * w) / A2;
  f[4] = q * (a2[4] - 4 * w * f[3] - 6 * w1 * f[2] - 4 * w2 * f[1] - w3 * A2 * q);
}

// Chain part of a density-family assembly: bracket(e) of the contact-value element
// e, summed with the weights and paths of the Z chain sum.
template <class F>
double chain_sum(int n, const double* x, int icomp, F bracket) {
  // The bracket is called with an element index, so it has to read its contact values at that
  // index. The single component comes first, as it has no mole fraction, then the common value of
  // is_simp, then the diagonal of the mixture.
  const int one = single(n, icomp);
  if (one >= 0) return (store.mseg[one] - 1) * bracket(gdiag(n, one));
  if (store.is_simp) {
    double w = 0;
    for (int i = 0; i < n; ++i) w += x[i] * (store.mseg[i] - 1);
    return w * bracket(0);
  }
  double s = 0;
  for (int i = 0; i < n; ++i) s += x[i] * (store.mseg[i] - 1) * bracket(i + n * i);
  return s;
}

// Association part of a density-family assembly: site(e) of the site element e,
// weighted by nhb_no, summed over the sites of a component and over the
// components with x_i (or the single component of the call without weight).
template <class F>
double assoc_sum(int n, const double* x, int icomp, F site) {
  // The site term gets the flat index i + n * s, component running fastest. With n = 2, site type
  // 1 of component 0 is element 2.
  auto comp = [&](int i) {
    double si = 0;
    for (int s = 0; s < store.nhb_typ[i]; ++s) si += store.nhb_no(i, s) * site(i + n * s);
    return si;
  };
  const int one = single(n, icomp);
  if (one >= 0) return comp(one);
  double a = 0;
  for (int i = 0; i < n; ++i) a += x[i] * comp(i);
  return a;
}

}  // namespace

void calc_d2z_drho2_prep(int n, const double* x, int icomp, double T, double rho, D2zDrho2Blocks& b, int& flag) {
  // The entries are matched to RhoOut by position, so their order must follow the member order
  // there. The last entry of each array is null because these blocks end at the third derivative.
  const RhoOut o{{&b.zeta0, &b.zeta1, &b.zeta2, &b.zeta3},
                 {b.g.data(), b.dg.data(), b.d2g.data(), b.d3g.data(), nullptr},
                 {&b.C1, &b.dC1, &b.d2C1, &b.d3C1, nullptr},
                 &b.m2es3,
                 &b.m2e2s3,
                 &b.I2,
                 {nullptr, &b.detaI1, &b.d2etaI1, &b.d3etaI1, nullptr},
                 {nullptr, &b.detaI2, &b.d2etaI2, &b.d3etaI2, nullptr},
                 {b.X.data(), b.dX.data(), b.d2X.data(), b.d3X.data(), nullptr},
                 {b.A2.data(), b.A2_RHO.data(), b.A2_RHORHO.data(), b.A2_RHORHORHO.data(), nullptr},
                 {b.A3.data(), b.A3_RHO.data(), b.A3_RHORHO.data(), b.A3_RHORHORHO.data(), nullptr}};
  // Z already contains the first density derivative of a, so its second derivative needs the third
  // derivatives of the terms, hence K = 3.
  prep_rho(n, x, icomp, T, rho, 3, o, flag);
}

void calc_d2z_drho2_base(int n, const double* x, int icomp, double rho, const D2zDrho2Blocks& b, double& d2zdrho2) {
  const double eta = b.zeta3;
  double H2;
  if (store.is_simp || n == 1 || icomp > 0) {
    eos_base_simp::calc_d2z_hs_deta2_simp(eta, H2);
  } else {
    const double z0 = b.zeta0, z1 = b.zeta1, z2 = b.zeta2, u = 1 - eta;
    // With equal diameters and all moments 0.5 this gives 16 + 192 * 3.75 = 736, equal to the
    // second eta-derivative of (4 eta - 2 eta^2)/(1 - eta)^3 at eta = 0.5.
    H2 = 2 / (u * u * u) +
         6 * z2 / (z0 * eta * u * u * u * u) * ((2 + eta) * z1 + (1 + 3 * eta) * z2 * z2 / (eta * u));
  }
  const double chain = chain_sum(n, x, icomp, [&](int e) {
    const double G0 = b.g[e], G1 = b.dg[e], G2 = b.d2g[e], G3 = b.d3g[e];
    // Second eta-derivative of rho d(ln g)/drho, written in the scaled derivatives of g. The
    // division by eta^2 belongs to the scaling: rho^2 is contained in the numerator, and rho/eta
    // is constant at fixed T and x.
    return (2 * G2 + G3 + (G1 / G0) * (2 * G1 * (G1 / G0 - 1) - 3 * G2)) / (G0 * eta * eta);
  });
  const double mm = store.mmean;
  // Second derivative of rho F in eta, which is 2 F' rho/eta + rho F'', where F is the dispersion
  // bracket of Z.
  const double D2 =
      -kPi * rho *
      (2 * b.m2es3 * (2 * b.d2etaI1 / eta + b.d3etaI1) +
       mm * b.m2e2s3 *
           ((2 / eta) * (2 * b.dC1 * b.detaI2 + b.C1 * b.d2etaI2 + eta * b.d2C1 * b.I2) + 3 * b.d2C1 * b.detaI2 +
            3 * b.dC1 * b.d2etaI2 + b.C1 * b.d3etaI2 + eta * b.d3C1 * b.I2));
  double assoc = 0;
  if (assoc_on(icomp))
    assoc = assoc_sum(n, x, icomp, [&](int e) {
      const double X = b.X[e], X1 = b.dX[e], X2 = b.d2X[e], X3 = b.d3X[e];
      // Second density derivative of the site term rho (1/X - 1/2) dX/drho, before the number of
      // sites. The first part carries the new derivatives of X, the second those that come from
      // differentiating 1/X.
      return (2 * X2 + rho * X3) * (1 / X - 0.5) - (X1 / (X * X)) * (3 * rho * X2 + 2 * X1 * (1 - rho * X1 / X));
    });
  double polar = 0;
  if (polar_on(icomp))
    for (int k = store.s - 1; k < store.e; ++k) {
      const double a2[4] = {b.A2[k], b.A2_RHO[k], b.A2_RHORHO[k], b.A2_RHORHORHO[k]};
      const double a3[4] = {b.A3[k], b.A3_RHO[k], b.A3_RHORHO[k], b.A3_RHORHORHO[k]};
      double f[4];
      pade_rho(a2, a3, 3, f);
      // Second derivative of rho f[1], so the lower order has the factor 2.
      polar += 2 * f[2] + rho * f[3];
    }
  const double s = eta / rho;
  // Two derivatives in eta are converted to rho by (eta/rho)^2. The association and polar parts
  // are in rho from the start.
  d2zdrho2 = s * s * (mm * H2 - chain + D2) + assoc + polar;
}

void calc_d2z_drho2(int n, const double* x, int icomp, double T, double rho, double& d2zdrho2) {
  D2zDrho2Blocks b;
  int flag = 0;
  calc_d2z_drho2_prep(n, x, icomp, T, rho, b, flag);
  calc_d2z_drho2_base(n, x, icomp, rho, b, d2zdrho2);
}

void calc_d3z_drho3_prep(int n, const double* x, int icomp, double T, double rho, D3zDrho3Blocks& b, int& flag) {
  // As for d2Z/drho2, but the fourth derivatives have places here; K = 4 below tells prep_rho to
  // fill them.
  const RhoOut o{{&b.zeta0, &b.zeta1, &b.zeta2, &b.zeta3},
                 {b.g.data(), b.dg.data(), b.d2g.data(), b.d3g.data(), b.d4g.data()},
                 {&b.C1, &b.dC1, &b.d2C1, &b.d3C1, &b.d4C1},
                 &b.m2es3,
                 &b.m2e2s3,
                 &b.I2,
                 {nullptr, &b.detaI1, &b.d2etaI1, &b.d3etaI1, &b.d4etaI1},
                 {nullptr, &b.detaI2, &b.d2etaI2, &b.d3etaI2, &b.d4etaI2},
                 {b.X.data(), b.dX.data(), b.d2X.data(), b.d3X.data(), b.d4X.data()},
                 {b.A2.data(), b.A2_RHO.data(), b.A2_RHORHO.data(), b.A2_RHORHORHO.data(), b.A2_RHORHORHORHO.data()},
                 {b.A3.data(), b.A3_RHO.data(), b.A3_RHORHO.data(), b.A3_RHORHORHO.data(), b.A3_RHORHORHORHO.data()}};
  prep_rho(n, x, icomp, T, rho, 4, o, flag);
}

void calc_d3z_drho3_base(int n, const double* x, int icomp, double rho, const D3zDrho3Blocks& b, double& d3zdrho3) {
  const double eta = b.zeta3;
  double H3;
  if (store.is_simp || n == 1 || icomp > 0) {
    eos_base_simp::calc_d3z_hs_deta3_simp(eta, H3);
  } else {
    const double z0 = b.zeta0, z1 = b.zeta1, z2 = b.zeta2, u = 1 - eta;
    // With equal diameters and all moments 0.5 this is 96 * (1 + 4 * (5.25 + 14)) = 96 * 78 =
    // 7488, the third eta-derivative of the one-fluid hard-sphere form at eta = 0.5.
    H3 = 6 / (u * u * u * u) *
         (1 + z2 / (z0 * eta * u) * (3 * z1 * (3 + eta) + 4 * (2 + 3 * eta) * z2 * z2 / (eta * u)));
  }
  const double chain = chain_sum(n, x, icomp, [&](int e) {
    const double G0 = b.g[e], G1 = b.dg[e], G2 = b.d2g[e], G3 = b.d3g[e], G4 = b.d4g[e];
    const double r = G1 * G1 / G0;
    return (3 * G3 + G4 + (6 * r * (2 * G2 + G1 - r) - G1 * (9 * G2 + 4 * G3) - 3 * G2 * G2) / G0) /
           (G0 * eta * eta * eta);
  });
  const double mm = store.mmean;
  // With E = eta I2, the second-order dispersion bracket of Z is the first derivative of C1 E. P2
  // is the third derivative of that product (factors 3, 3) and P3 the fourth (4, 6, 4).
  const double P2 = 3 * b.d2C1 * b.detaI2 + 3 * b.dC1 * b.d2etaI2 + b.C1 * b.d3etaI2 + eta * b.d3C1 * b.I2;
  const double P3 = 4 * b.d3C1 * b.detaI2 + 6 * b.d2C1 * b.d2etaI2 + 4 * b.dC1 * b.d3etaI2 + b.C1 * b.d4etaI2 +
                    eta * b.d4C1 * b.I2;
  // Third derivative of rho F in eta: 3 F'' rho/eta + rho F'''. P2 and P3 supply F'' and F''' of
  // the part with C1.
  const double D3 = -kPi * rho * (2 * b.m2es3 * (3 * b.d3etaI1 / eta + b.d4etaI1) + mm * b.m2e2s3 * (3 * P2 / eta + P3));
  double assoc = 0;
  if (assoc_on(icomp))
    assoc = assoc_sum(n, x, icomp, [&](int e) {
      const double X = b.X[e], X1 = b.dX[e], X2 = b.d2X[e], X3 = b.d3X[e], X4 = b.d4X[e];
      const double X_2 = X * X, X_3 = X_2 * X;
      // The first line holds the part without the factor rho, which comes three times from
      // differentiating it, and the term with the fourth derivative. The second collects what rho
      // times the derivatives of 1/X gives.
      return (3 * X3 + rho * X4) * (1 / X - 0.5) - 9 * X1 * X2 / X_2 + 6 * X1 * X1 * X1 / X_3 +
             rho * (-4 * X1 * X3 / X_2 - 3 * X2 * X2 / X_2 + 12 * X1 * X1 * X2 / X_3 - 6 * X1 * X1 * X1 * X1 / (X_2 * X_2));
    });
  double polar = 0;
  if (polar_on(icomp))
    for (int k = store.s - 1; k < store.e; ++k) {
      const double a2[5] = {b.A2[k], b.A2_RHO[k], b.A2_RHORHO[k], b.A2_RHORHORHO[k], b.A2_RHORHORHORHO[k]};
      const double a3[5] = {b.A3[k], b.A3_RHO[k], b.A3_RHORHO[k], b.A3_RHORHORHO[k], b.A3_RHORHORHORHO[k]};
      double f[5];
      pade_rho(a2, a3, 4, f);
      // Third derivative of rho f[1], with the factor 3 on the lower order.
      polar += 3 * f[3] + rho * f[4];
    }
  const double s = eta / rho;
  d3zdrho3 = s * s * s * (mm * H3 - chain + D3) + assoc + polar;
}

void calc_d3z_drho3(int n, const double* x, int icomp, double T, double rho, double& d3zdrho3) {
  D3zDrho3Blocks b;
  int flag = 0;
  calc_d3z_drho3_prep(n, x, icomp, T, rho, b, flag);
  calc_d3z_drho3_base(n, x, icomp, rho, b, d3zdrho3);
}

}  // namespace calc_a_module

// ------------------------------------------------------------------ d2a/dT2, d3a/dT3

namespace calc_a_module {

namespace {

using Jet = common::Jet3;
using common::log_recip;
// A block and its temperature derivatives of orders 1..K as a jet (higher orders 0).
Jet jet_of(const double* const* p, int K, int e = 0) {
  // Entry v[k] is the plain k-th derivative, without a factorial. Pointers above K are not
  // followed, as they are null in the lower-order structs.
  Jet j(p[0][e]);
  for (int k = 1; k <= K; ++k) j.v[k] = p[k][e];
  return j;
}

// Where a temperature-family preparation of order K (2 or 3) puts its blocks;
// index o of an array is the o-th temperature derivative.
template <class P>
struct TOutT {
  // P is double when a preparation writes through the pointers and const double when an assembly
  // reads, so one layout serves both directions.
  P* zeta0;
  P* zeta[4][4];  // [o][k], k = 1..3 (zeta0 does not depend on T)
  P* g[4];
  P* C1[4];
  P* m2es3[4];
  P* m2e2s3[4];
  P* I1[4];
  P* I2[4];
  P* X[4];
  P* A2[4];
  P* A3[4];
};
using TOut = TOutT<double>;
using TIn = TOutT<const double>;

// The block places of the second- and third-order structs (writable or read-only).
template <class B>
auto t_places2(B& b) {
  using P = std::remove_pointer_t<decltype(&b.zeta0)>;
  // Filled by position, in the member order of TOutT. P is deduced from the address of a member,
  // so a const block struct yields read-only pointers. The third-order places are null because
  // these blocks have no such members.
  return TOutT<P>{&b.zeta0,
                  {{nullptr, &b.zeta1, &b.zeta2, &b.zeta3},
                   {nullptr, &b.zeta1_T, &b.zeta2_T, &b.zeta3_T},
                   {nullptr, &b.zeta1_TT, &b.zeta2_TT, &b.zeta3_TT},
                   {nullptr, nullptr, nullptr, nullptr}},
                  {b.g.data(), b.g_T.data(), b.g_TT.data(), nullptr},
                  {&b.C1, &b.C1_T, &b.C1_TT, nullptr},
                  {&b.m2es3, &b.m2es3_T, &b.m2es3_TT, nullptr},
                  {&b.m2e2s3, &b.m2e2s3_T, &b.m2e2s3_TT, nullptr},
                  {&b.I1, &b.I1_T, &b.I1_TT, nullptr},
                  {&b.I2, &b.I2_T, &b.I2_TT, nullptr},
                  {b.X.data(), b.X_T.data(), b.X_TT.data(), nullptr},
                  {b.A2.data(), b.A2_T.data(), b.A2_TT.data(), nullptr},
                  {b.A3.data(), b.A3_T.data(), b.A3_TT.data(), nullptr}};
}
// Same wiring with the third order present. A change of the member order in TOutT has to be made
// in both functions, since most entries have the same type and a mix-up would still compile.
template <class B>
auto t_places3(B& b) {
  using P = std::remove_pointer_t<decltype(&b.zeta0)>;
  return TOutT<P>{&b.zeta0,
                  {{nullptr, &b.zeta1, &b.zeta2, &b.zeta3},
                   {nullptr, &b.zeta1_T, &b.zeta2_T, &b.zeta3_T},
                   {nullptr, &b.zeta1_TT, &b.zeta2_TT, &b.zeta3_TT},
                   {nullptr, &b.zeta1_TTT, &b.zeta2_TTT, &b.zeta3_TTT}},
                  {b.g.data(), b.g_T.data(), b.g_TT.data(), b.g_TTT.data()},
                  {&b.C1, &b.C1_T, &b.C1_TT, &b.C1_TTT},
                  {&b.m2es3, &b.m2es3_T, &b.m2es3_TT, &b.m2es3_TTT},
                  {&b.m2e2s3, &b.m2e2s3_T, &b.m2e2s3_TT, &b.m2e2s3_TTT},
                  {&b.I1, &b.I1_T, &b.I1_TT, &b.I1_TTT},
                  {&b.I2, &b.I2_T, &b.I2_TT, &b.I2_TTT},
                  {b.X.data(), b.X_T.data(), b.X_TT.data(), b.X_TTT.data()},
                  {b.A2.data(), b.A2_T.data(), b.A2_TT.data(), b.A2_TTT.data()},
                  {b.A3.data(), b.A3_T.data(), b.A3_TT.data(), b.A3_TTT.data()}};
}

void prep_t(int n, const double* x, double T, double rho, int K, const TOut& o, int& flag) {
  using namespace eos_base;
  double d[4][fluid_module::kMaxComp]{}, eps[fluid_module::kMaxComp]{};
  Pairs sig, epsij[4];
  set_mmean(n, x, 0);
  {
    double* const dd[4] = {d[0], d[1], d[2], d[3]};
    double* const ee[4] = {epsij[0].data(), epsij[1].data(), epsij[2].data(), epsij[3].data()};
    take_level(n, x, 0, T, K, dd, eps, sig.data(), ee, o.m2es3, o.m2e2s3);
  }
  // The first derivative comes from the level, the higher ones from the term procedures with the
  // diameter derivatives that take_level has copied into d. The pointer for the third order is
  // null when K is 2.
  auto zetas = [&](int k) {
    *o.zeta[1][k] = level_zeta_t(rho, k);
    calc_d2zeta_dt2(n, x, rho, d[0], d[1], d[2], k, *o.zeta[2][k]);
    if (K >= 3) calc_d3zeta_dt3(n, x, rho, d[0], d[1], d[2], d[3], k, *o.zeta[3][k]);
  };
  if (!store.is_simp) {
    *o.zeta0 = level_zeta(n, 0, rho, 0);
    *o.zeta[0][1] = level_zeta(n, 0, rho, 1);
    *o.zeta[0][2] = level_zeta(n, 0, rho, 2);
    zetas(1);
    zetas(2);
  }
  *o.zeta[0][3] = level_zeta(n, 0, rho, 3);
  zetas(3);
  // ettt is read only for K = 3, because its place is null otherwise; the 0 is then not used by
  // any call.
  const double eta = *o.zeta[0][3], et = *o.zeta[1][3], ett = *o.zeta[2][3], ettt = K >= 3 ? *o.zeta[3][3] : 0;
  if (store.is_simp) {
    eos_base_simp::calc_g_simp(eta, o.g[0][0]);
    eos_base_simp::calc_dg_dt_simp(eta, et, o.g[1][0]);
    eos_base_simp::calc_d2g_dt2_simp(eta, et, ett, o.g[2][0]);
    if (K >= 3) eos_base_simp::calc_d3g_dt3_simp(eta, et, ett, ettt, o.g[3][0]);
  } else {
    const double z2 = *o.zeta[0][2], z2t = *o.zeta[1][2], z2tt = *o.zeta[2][2];
    level_gij(n, 0, d[0], z2, eta, rho, o.g[0]);
    level_dgij_dt(n, d[0], d[1], z2, eta, z2t, et, rho, o.g[1]);
    calc_d2gij_dt2(n, d[0], d[1], d[2], z2, eta, z2t, et, z2tt, ett, o.g[2]);
    if (K >= 3)
      calc_d3gij_dt3(n, d[0], d[1], d[2], d[3], z2, eta, z2t, et, z2tt, ett, *o.zeta[3][2], ettt, o.g[2], o.g[3]);
  }
  // Derivatives of C1 in eta, needed only to form those in T. They stay local because the assembly
  // of a reads just C1 and its temperature derivatives.
  double c1p, c1pp, c1ppp = 0;
  calc_c1(eta, *o.C1[0]);
  calc_dc1_deta(eta, *o.C1[0], c1p);
  calc_d2c1_deta2(eta, *o.C1[0], c1p, c1pp);
  if (K >= 3) calc_d3c1_deta3(eta, *o.C1[0], c1p, c1pp, c1ppp);
  // Chain rule through eta: the first order is C1' eta_T, the second C1'' eta_T^2 + C1' eta_TT.
  // This is why the eta-derivatives up to order K must be complete first.
  calc_dc1_dt(et, c1p, *o.C1[1]);
  calc_d2c1_dt2(et, ett, c1p, c1pp, *o.C1[2]);
  if (K >= 3) calc_d3c1_dt3(et, ett, ettt, c1p, c1pp, c1ppp, *o.C1[3]);
  calc_intgpert(eta, *o.I1[0], *o.I2[0]);
  calc_dintgpert_dt(eta, et, *o.I1[1], *o.I2[1]);
  calc_d2intgpert_dt2(eta, et, ett, *o.I1[2], *o.I2[2]);
  if (K >= 3) calc_d3intgpert_dt3(eta, et, ett, ettt, *o.I1[3], *o.I2[3]);
  if (store.is_assoc || store.is_polar) scratch.size(n);
  if (store.is_assoc) {
    double** D = scratch.D;
    calc_deltaab(n, 0, T, sig.data(), o.g[0], D[0]);
    // A strength derivative of order k takes the contact values of orders 0 to k, since T also
    // acts on the strength directly. In the density family the k-th contact derivative alone is
    // enough.
    calc_ddeltaab_dt(n, T, sig.data(), o.g[0], o.g[1], D[1]);
    calc_d2deltaab_dt2(n, T, sig.data(), o.g[0], o.g[1], o.g[2], D[2]);
    if (K >= 3) calc_d3deltaab_dt3(n, T, sig.data(), o.g[0], o.g[1], o.g[2], o.g[3], D[3]);
    double* const* X = o.X;
    calc_xnhb(n, x, 0, rho, D[0], X[0], flag);
    calc_dxnhb_dt(n, x, rho, D[0], D[1], X[0], X[1], flag);
    calc_d2xnhb_dt2(n, x, rho, D[0], D[1], D[2], X[0], X[1], X[2], flag);
    if (K >= 3) calc_d3xnhb_dt3(n, x, rho, D[0], D[1], D[2], D[3], X[0], X[1], X[2], X[3], flag);
  }
  if (store.is_polar) {
    double** J2 = scratch.J2;
    double** J3 = scratch.J3;
    calc_j2j3(n, T, eta, eps, J2[0], J3[0]);
    calc_dj2j3_dt(n, T, eta, et, eps, J2[1], J3[1]);
    calc_d2j2j3_dt2(n, T, eta, et, ett, eps, J2[2], J3[2]);
    if (K >= 3) calc_d3j2j3_dt3(n, T, eta, et, ett, ettt, eps, J2[3], J3[3]);
    calc_a2a3(n, x, 0, T, rho, J2[0], J3[0], o.A2[0], o.A3[0]);
    calc_da2a3_dt(n, x, T, rho, J2[0], J3[0], J2[1], J3[1], o.A2[1], o.A3[1]);
    calc_d2a2a3_dt2(n, x, T, rho, J2[0], J3[0], J2[1], J3[1], J2[2], J3[2], o.A2[2], o.A3[2]);
    if (K >= 3)
      calc_d3a2a3_dt3(n, x, T, rho, J2[0], J3[0], J2[1], J3[1], J2[2], J3[2], J2[3], J3[3], o.A2[3], o.A3[3]);
  }
}

// The temperature derivatives of orders 1..K of a, as a jet, from the blocks of a
// temperature-family preparation (the one-fluid hard-sphere derivative `hs_simp`
// of order K is handed in, as the simplified routines give it).
Jet a_t_jet(int n, const double* x, double rho, int K, const TIn& o, double hs_simp) {
  // Collects zeta_k and its derivatives from the [order][k] layout. It is not called for k = 0,
  // whose places are null.
  auto zj = [&](int k) {
    Jet j(*o.zeta[0][k]);
    for (int q = 1; q <= K; ++q) j.v[q] = *o.zeta[q][k];
    return j;
  };
  auto sj = [&](const double* const* p) {
    Jet j(*p[0]);
    for (int q = 1; q <= K; ++q) j.v[q] = *p[q];
    return j;
  };
  Jet hs;
  if (store.is_simp || n == 1) {
    // Only the entry of order K is known on this path. The lower orders of the resulting jet
    // therefore lack the hard-sphere part, and callers may read v[K] alone.
    hs.v[K] = hs_simp;
  } else {
    const double z0 = *o.zeta0;
    const Jet z1 = zj(1), z2 = zj(2), e = zj(3);
    const Jet one_m = 1.0 + (-1.0) * e;
    const Jet u = recip(one_m), re = recip(e), L = log_recip(one_m);
    const Jet z23 = z2 * z2 * z2;
    // The mixture expression of calc_a_base written with jets, so the product and chain rules are
    // carried out by the jet arithmetic. zeta0 is a plain number here because it does not vary
    // with T.
    hs = (1 / z0) * (3.0 * (z1 * z2 * u) + z23 * u * u * re + (z23 * re * re + Jet(-z0)) * L);
  }
  Jet chain;
  // Logarithm of the contact value at element e, as a jet. Its derivatives need g to be nonzero.
  auto lng = [&](int e) { return log_recip(jet_of(o.g, K, e)); };
  if (n == 1) {
    chain = (store.mseg[0] - 1) * lng(0);
  } else if (store.is_simp) {
    double w = 0;
    for (int i = 0; i < n; ++i) w += x[i] * (store.mseg[i] - 1);
    chain = w * lng(0);
  } else {
    for (int i = 0; i < n; ++i) chain = chain + (x[i] * (store.mseg[i] - 1)) * lng(i + n * i);
  }
  const Jet disp = (-kPi * rho) * (2.0 * (sj(o.m2es3) * sj(o.I1)) +
                                   store.mmean * (sj(o.C1) * sj(o.I2) * sj(o.m2e2s3)));
  Jet assoc;
  if (store.is_assoc)
    for (int i = 0; i < n; ++i) {
      Jet si;
      for (int s = 0; s < store.nhb_typ[i]; ++s) {
        const Jet X = jet_of(o.X, K, i + n * s);
        // The same bracket as in a, ln X + (1 - X)/2, now differentiated through the jet of X.
        si = si + store.nhb_no(i, s) * (log_recip(X) + 0.5 * (1.0 + (-1.0) * X));
      }
      assoc = assoc + x[i] * si;
    }
  Jet polar;
  if (store.is_polar)
    for (int k = store.s - 1; k < store.e; ++k) {
      // The quotient below, A2^2/(A2 - A3), equals A2/(1 - A3/A2) and needs a single reciprocal.
      // A2 = -2 and A3 = 1 give 4/(-3) = -1.333 in both forms.
      const Jet A2 = jet_of(o.A2, K, k), A3 = jet_of(o.A3, K, k);
      polar = polar + (A2.v[0] == 0 ? A2 + A3 : A2 * A2 * recip(A2 - A3));
    }
  return store.mmean * hs + (-1.0) * chain + disp + assoc + polar;
}

}  // namespace

void calc_d2a_dt2_prep(int n, const double* x, double T, double rho, D2aDt2Blocks& b, int& flag) {
  // The places are built on the spot and passed as a temporary; prep_t writes through them into b
  // during the call.
  prep_t(n, x, T, rho, 2, t_places2(b), flag);
}

void calc_d2a_dt2_base(int n, const double* x, double rho, const D2aDt2Blocks& b, double& d2adt2) {
  const TIn o = t_places2(b);
  double hs = 0;
  if (store.is_simp || n == 1) eos_base_simp::calc_d2a_hs_dt2_simp(b.zeta3, b.zeta3_T, b.zeta3_TT, hs);
  // Reads the order that matches the K handed in, the one entry that is complete on the one-fluid
  // path.
  d2adt2 = a_t_jet(n, x, rho, 2, o, hs).v[2];
}

void calc_d2a_dt2(int n, const double* x, double T, double rho, double& d2adt2) {
  D2aDt2Blocks b;
  int flag = 0;
  calc_d2a_dt2_prep(n, x, T, rho, b, flag);
  calc_d2a_dt2_base(n, x, rho, b, d2adt2);
}

void calc_d3a_dt3_prep(int n, const double* x, double T, double rho, D3aDt3Blocks& b, int& flag) {
  prep_t(n, x, T, rho, 3, t_places3(b), flag);
}

void calc_d3a_dt3_base(int n, const double* x, double rho, const D3aDt3Blocks& b, double& d3adt3) {
  const TIn o = t_places3(b);
  double hs = 0;
  if (store.is_simp || n == 1)
    eos_base_simp::calc_d3a_hs_dt3_simp(b.zeta3, b.zeta3_T, b.zeta3_TT, b.zeta3_TTT, hs);
  // Order 3 for the same reason: hs is the third derivative and sits in v[3].
  d3adt3 = a_t_jet(n, x, rho, 3, o, hs).v[3];
}

void calc_d3a_dt3(int n, const double* x, double T, double rho, double& d3adt3) {
  D3aDt3Blocks b;
  int flag = 0;
  calc_d3a_dt3_prep(n, x, T, rho, b, flag);
  calc_d3a_dt3_base(n, x, rho, b, d3adt3);
}

}  // namespace calc_a_module

// ------------------------------------------------------------------ dZ/dT, d2Z/dT2, d2Z/dTdrho

namespace calc_a_module {

namespace {

Jet one_minus(const Jet& a) { return 1.0 + (-1.0) * a; }
Jet quot(const Jet& a, const Jet& b) { return a * recip(b); }

// First and second density derivatives of the Pade term of one type, with every
// block a jet in T (A2 .. A3rr: the polar terms and their plain first and second
// density derivatives); A2 = 0 takes those of A2 + A3. f2 is formed only when want2.
void pade_rho_jet(const Jet& A2, const Jet& A3, const Jet& A2r, const Jet& A3r, const Jet& A2rr, const Jet& A3rr,
                  bool want2, Jet& f1, Jet& f2) {
  if (A2.v[0] == 0) {
    f1 = A2r + A3r;
    if (want2) f2 = A2rr + A3rr;
    return;
  }
  // q is the reciprocal of D = 1 - A3/A2 and w its density derivative, as in pade_rho2. Because
  // the inputs are jets, f1 and f2 also carry their temperature derivatives.
  const Jet r = recip(A2), q = recip(one_minus(A3 * r));
  const Jet w = (A3 * A2r * r - A3r) * r;
  f1 = q * (A2r - w * A2 * q);
  // f2 is left untouched here, so callers with want2 false may pass empty jets for the second
  // derivatives and must not read f2.
  if (!want2) return;
  const Jet w1 = (A3 * A2rr * r - A3rr - 2.0 * (A2r * w)) * r;
  f2 = q * (A2rr - 2.0 * (w * f1) - w1 * A2 * q);
}

// Where a temperature-family preparation of Z of order K (1 or 2) puts its
// blocks; index o of an array is the o-th temperature derivative. dg, dC1, eI1,
// eI2 are the rho-scaled and eta-derivative blocks of Z, dX and A2r, A3r the
// plain density derivatives.
template <class P>
struct ZTPlaces {
  P* zeta0;
  // First index the temperature order, second the moment. The entries for moment 0 are null, as it
  // does not vary with T and has its own pointer.
  P* zeta[3][4];
  P* g[3];
  P* dg[3];
  P* C1[3];
  P* dC1[3];
  P* m2es3[3];
  P* m2e2s3[3];
  P* I2[3];
  P* eI1[3];
  P* eI2[3];
  P* X[3];
  P* dX[3];
  P* A2[3];
  P* A3[3];
  P* A2r[3];
  P* A3r[3];
};

template <class B>
auto zt_places1(B& b) {
  using P = std::remove_pointer_t<decltype(&b.zeta0)>;
  // Matched by position to ZTPlaces. The second-order entries are null, so each use of index 2 in
  // the steps below is guarded by K >= 2.
  return ZTPlaces<P>{&b.zeta0,
                     {{nullptr, &b.zeta1, &b.zeta2, &b.zeta3},
                      {nullptr, &b.zeta1_T, &b.zeta2_T, &b.zeta3_T},
                      {nullptr, nullptr, nullptr, nullptr}},
                     {b.g.data(), b.g_T.data(), nullptr},
                     {b.dg.data(), b.dg_T.data(), nullptr},
                     {&b.C1, &b.C1_T, nullptr},
                     {&b.dC1, &b.dC1_T, nullptr},
                     {&b.m2es3, &b.m2es3_T, nullptr},
                     {&b.m2e2s3, &b.m2e2s3_T, nullptr},
                     {&b.I2, &b.I2_T, nullptr},
                     {&b.detaI1, &b.detaI1_T, nullptr},
                     {&b.detaI2, &b.detaI2_T, nullptr},
                     {b.X.data(), b.X_T.data(), nullptr},
                     {b.dX.data(), b.dX_T.data(), nullptr},
                     {b.A2.data(), b.A2_T.data(), nullptr},
                     {b.A3.data(), b.A3_T.data(), nullptr},
                     {b.A2_RHO.data(), b.A2_TRHO.data(), nullptr},
                     {b.A3_RHO.data(), b.A3_TRHO.data(), nullptr}};
}
template <class B>
auto zt_places2(B& b) {
  using P = std::remove_pointer_t<decltype(&b.zeta0)>;
  return ZTPlaces<P>{&b.zeta0,
                     {{nullptr, &b.zeta1, &b.zeta2, &b.zeta3},
                      {nullptr, &b.zeta1_T, &b.zeta2_T, &b.zeta3_T},
                      {nullptr, &b.zeta1_TT, &b.zeta2_TT, &b.zeta3_TT}},
                     {b.g.data(), b.g_T.data(), b.g_TT.data()},
                     {b.dg.data(), b.dg_T.data(), b.dg_TT.data()},
                     {&b.C1, &b.C1_T, &b.C1_TT},
                     {&b.dC1, &b.dC1_T, &b.dC1_TT},
                     {&b.m2es3, &b.m2es3_T, &b.m2es3_TT},
                     {&b.m2e2s3, &b.m2e2s3_T, &b.m2e2s3_TT},
                     {&b.I2, &b.I2_T, &b.I2_TT},
                     {&b.detaI1, &b.detaI1_T, &b.detaI1_TT},
                     {&b.detaI2, &b.detaI2_T, &b.detaI2_TT},
                     {b.X.data(), b.X_T.data(), b.X_TT.data()},
                     {b.dX.data(), b.dX_T.data(), b.dX_TT.data()},
                     {b.A2.data(), b.A2_T.data(), b.A2_TT.data()},
                     {b.A3.data(), b.A3_T.data(), b.A3_TT.data()},
                     {b.A2_RHO.data(), b.A2_TRHO.data(), b.A2_TTRHO.data()},
                     {b.A3_RHO.data(), b.A3_TRHO.data(), b.A3_TTRHO.data()}};
}

// The steps of the Z temperature-family preparation (orders K = 1, 2): each term
// and its density derivative with their temperature derivatives to order K, in
// the order prep_zt calls them. d, eps, sig are the level's.
using ZTOut = ZTPlaces<double>;

// The moments and their temperature derivatives (zeta0..2 only without is_simp).
void zt_moments(int n, const double* x, double rho, int K, double (*d)[fluid_module::kMaxComp], const ZTOut& o) {
  // Writes the derivatives only; zeta_k itself is set by the lines below. For k = 3 it runs on
  // both paths, since eta is needed everywhere.
  auto zetas = [&](int k) {
    *o.zeta[1][k] = level_zeta_t(rho, k);
    if (K >= 2) eos_base::calc_d2zeta_dt2(n, x, rho, d[0], d[1], d[2], k, *o.zeta[2][k]);
  };
  if (!store.is_simp) {
    *o.zeta0 = level_zeta(n, 0, rho, 0);
    *o.zeta[0][1] = level_zeta(n, 0, rho, 1);
    *o.zeta[0][2] = level_zeta(n, 0, rho, 2);
    zetas(1);
    zetas(2);
  }
  *o.zeta[0][3] = level_zeta(n, 0, rho, 3);
  zetas(3);
}

// The contact values g and their rho-scaled density derivatives dg.
void zt_contact(int n, double rho, int K, double (*d)[fluid_module::kMaxComp], const ZTOut& o) {
  using namespace eos_base;
  namespace es = eos_base_simp;
  // Later steps read eta and its derivatives through these places, so zt_moments has to come
  // first. ett is 0 for K = 1, where its place is null, and no first-order call takes it.
  const double eta = *o.zeta[0][3], et = *o.zeta[1][3], ett = K >= 2 ? *o.zeta[2][3] : 0;
  if (store.is_simp) {
    es::calc_g_simp(eta, o.g[0][0]);
    es::calc_dg_dt_simp(eta, et, o.g[1][0]);
    if (K >= 2) es::calc_d2g_dt2_simp(eta, et, ett, o.g[2][0]);
    es::calc_dg_drho_simp(eta, o.dg[0][0]);
    es::calc_d2g_dtdrho_simp(eta, et, o.dg[1][0]);
    if (K >= 2) es::calc_d3g_dt2drho_simp(eta, et, ett, o.dg[2][0]);
    return;
  }
  const double z2 = *o.zeta[0][2], z2t = *o.zeta[1][2], z2tt = K >= 2 ? *o.zeta[2][2] : 0;
  level_gij(n, 0, d[0], z2, eta, rho, o.g[0]);
  level_dgij_dt(n, d[0], d[1], z2, eta, z2t, et, rho, o.g[1]);
  if (K >= 2) calc_d2gij_dt2(n, d[0], d[1], d[2], z2, eta, z2t, et, z2tt, ett, o.g[2]);
  // dg[0] must be written before the mixed derivatives, which take it as an input; the
  // second-order one takes dg[1] as well.
  level_dgij_drho(n, 0, d[0], z2, eta, rho, o.dg[0]);
  calc_d2gij_dtdrho(n, d[0], d[1], z2, eta, z2t, et, o.dg[0], o.dg[1]);
  if (K >= 2) calc_d3gij_dt2drho(n, d[0], d[1], d[2], z2, eta, z2t, et, z2tt, ett, o.dg[0], o.dg[1], o.dg[2]);
}

// C1 and dC1, then I2 and the eta-derivatives of eta I1, eta I2.
void zt_dispersion(int K, const ZTOut& o) {
  using namespace eos_base;
  const double eta = *o.zeta[0][3], et = *o.zeta[1][3], ett = K >= 2 ? *o.zeta[2][3] : 0;
  double c1pp = 0, c1ppp = 0;
  calc_c1(eta, *o.C1[0]);
  calc_dc1_deta(eta, *o.C1[0], *o.dC1[0]);
  // The third eta-derivative of C1 is needed although K stops at 2, because dC1 is itself a
  // derivative and is differentiated twice more in T.
  if (K >= 2) {
    calc_d2c1_deta2(eta, *o.C1[0], *o.dC1[0], c1pp);
    calc_d3c1_deta3(eta, *o.C1[0], *o.dC1[0], c1pp, c1ppp);
  }
  calc_dc1_dt(et, *o.dC1[0], *o.C1[1]);
  if (K >= 2) calc_d2c1_dt2(et, ett, *o.dC1[0], c1pp, *o.C1[2]);
  calc_d2c1_detadt(eta, et, *o.C1[0], *o.dC1[0], *o.dC1[1]);
  if (K >= 2) calc_d3c1_detadt2(et, ett, c1pp, c1ppp, *o.dC1[2]);
  // I1 and its temperature derivatives are returned along with those of I2 but do not enter Z,
  // which contains I1 only through the derivative of eta I1.
  double I1, I1_T, I1_TT;
  calc_intgpert(eta, I1, *o.I2[0]);
  calc_dintgpert_dt(eta, et, I1_T, *o.I2[1]);
  if (K >= 2) calc_d2intgpert_dt2(eta, et, ett, I1_TT, *o.I2[2]);
  calc_dintgpert_deta(eta, *o.eI1[0], *o.eI2[0]);
  calc_d2intgpert_detadt(eta, et, *o.eI1[1], *o.eI2[1]);
  if (K >= 2) calc_d3intgpert_detadt2(eta, et, ett, *o.eI1[2], *o.eI2[2]);
}

// Strengths and site fractions with their density derivatives. Slots: 0 Delta,
// 1 its T-derivative, 2 the second; 3 the plain density derivative, 4 its
// T-derivative, 5 the second.
void zt_assoc(int n, const double* x, double T, double rho, int K, const double* sig, const ZTOut& o, int& flag) {
  using namespace eos_base;
  double** D = scratch.D;
  calc_deltaab(n, 0, T, sig, o.g[0], D[0]);
  calc_ddeltaab_dt(n, T, sig, o.g[0], o.g[1], D[1]);
  if (K >= 2) calc_d2deltaab_dt2(n, T, sig, o.g[0], o.g[1], o.g[2], D[2]);
  const int np = store.is_simp ? 1 : n * n;
  // Plain density derivatives of g and of its temperature derivatives. rho is held constant when
  // differentiating in T, so the same division serves each order q.
  Pairs gr[3];
  for (int q = 0; q <= K; ++q)
    for (int e = 0; e < np; ++e) gr[q][e] = o.dg[q][e] / rho;
  calc_ddeltaab_drho(n, 0, T, sig, gr[0].data(), D[3]);
  calc_d2deltaab_dtdrho(n, T, sig, gr[0].data(), gr[1].data(), D[4]);
  if (K >= 2) calc_d3deltaab_dtdtdrho(n, T, sig, gr[0].data(), gr[1].data(), gr[2].data(), D[5]);
  double* const* X = o.X;
  double* const* dX = o.dX;
  calc_xnhb(n, x, 0, rho, D[0], X[0], flag);
  calc_dxnhb_dt(n, x, rho, D[0], D[1], X[0], X[1], flag);
  if (K >= 2) calc_d2xnhb_dt2(n, x, rho, D[0], D[1], D[2], X[0], X[1], X[2], flag);
  calc_dxnhb_drho(n, x, 0, rho, D[0], D[3], X[0], dX[0], flag);
  // The mixed derivative needs X and both of its first derivatives, and the four strengths in
  // slots 0, 1, 3 and 4. It therefore comes after the calls that write X[1] and dX[0].
  calc_d2xnhb_drhodt(n, x, rho, D[0], D[1], D[3], D[4], X[0], X[1], dX[0], dX[1], flag);
  if (K >= 2)
    calc_d3xnhb_drhodtdt(n, x, rho, D[0], D[1], D[2], D[3], D[4], D[5], X[0], X[1], X[2], dX[0], dX[1], dX[2], flag);
}

// Polar integrals and terms with their density derivatives, slots as zt_assoc's.
void zt_polar(int n, const double* x, double T, double rho, int K, const double* eps, const ZTOut& o) {
  using namespace eos_base;
  const double eta = *o.zeta[0][3], et = *o.zeta[1][3], ett = K >= 2 ? *o.zeta[2][3] : 0;
  double** J2 = scratch.J2;
  double** J3 = scratch.J3;
  calc_j2j3(n, T, eta, eps, J2[0], J3[0]);
  calc_dj2j3_dt(n, T, eta, et, eps, J2[1], J3[1]);
  if (K >= 2) calc_d2j2j3_dt2(n, T, eta, et, ett, eps, J2[2], J3[2]);
  calc_dj2j3_drho(n, T, eta, eps, J2[3], J3[3]);
  calc_d2j2j3_dtdrho(n, T, eta, et, eps, J2[4], J3[4]);
  if (K >= 2) calc_d3j2j3_dt2drho(n, T, eta, et, ett, eps, J2[5], J3[5]);
  calc_a2a3(n, x, 0, T, rho, J2[0], J3[0], o.A2[0], o.A3[0]);
  calc_da2a3_dt(n, x, T, rho, J2[0], J3[0], J2[1], J3[1], o.A2[1], o.A3[1]);
  if (K >= 2) calc_d2a2a3_dt2(n, x, T, rho, J2[0], J3[0], J2[1], J3[1], J2[2], J3[2], o.A2[2], o.A3[2]);
  calc_da2a3_drho(n, x, 0, T, rho, J2[0], J3[0], J2[3], J3[3], o.A2r[0], o.A3r[0]);
  calc_d2a2a3_dtdrho(n, x, T, rho, J2[0], J3[0], J2[1], J3[1], J2[3], J3[3], J2[4], J3[4], o.A2r[1], o.A3r[1]);
  // Takes A2 and A3 of second temperature order as inputs, so the calc_d2a2a3_dt2 call above must
  // have run. The integrals it reads are those in the density slots 3 to 5.
  if (K >= 2)
    calc_d3a2a3_dt2drho(n, x, T, rho, J2[3], J3[3], J2[4], J3[4], J2[5], J3[5], o.A2[2], o.A3[2], o.A2r[2], o.A3r[2]);
}

void prep_zt(int n, const double* x, double T, double rho, int K, const ZTOut& o, int& flag) {
  double d[3][fluid_module::kMaxComp]{}, eps[fluid_module::kMaxComp]{};
  Pairs sig, epsij[3];
  eos_base::set_mmean(n, x, 0);
  {
    double* const dd[3] = {d[0], d[1], d[2]};
    double* const ee[3] = {epsij[0].data(), epsij[1].data(), epsij[2].data()};
    take_level(n, x, 0, T, K, dd, eps, sig.data(), ee, o.m2es3, o.m2e2s3);
  }
  // The order is fixed by the data: the moments first, then the contact values and dispersion
  // terms that read eta, then the strengths that read the contact values.
  zt_moments(n, x, rho, K, d, o);
  zt_contact(n, rho, K, d, o);
  zt_dispersion(K, o);
  if (store.is_assoc || store.is_polar) scratch.size(n);
  if (store.is_assoc) zt_assoc(n, x, T, rho, K, sig.data(), o, flag);
  if (store.is_polar) zt_polar(n, x, T, rho, K, eps, o);
}

// Z as a jet in T (orders 1..K) from the blocks of a Z temperature-family
// preparation; the one-fluid hard-sphere derivative of order K is handed in.
Jet z_t_jet(int n, const double* x, double rho, int K, const ZTPlaces<const double>& o, double hs_simp) {
  auto sj = [&](const double* const* p, int e = 0) {
    Jet j(p[0][e]);
    for (int q = 1; q <= K; ++q) j.v[q] = p[q][e];
    return j;
  };
  auto zj = [&](int k) {
    Jet j(*o.zeta[0][k]);
    for (int q = 1; q <= K; ++q) j.v[q] = *o.zeta[q][k];
    return j;
  };
  const Jet eta = zj(3);
  Jet hs;
  if (store.is_simp || n == 1) {
    // As in the jet of a, only order K is filled on the one-fluid path, so only v[K] of the result
    // is complete there.
    hs.v[K] = hs_simp;
  } else {
    const double z0 = *o.zeta0;
    const Jet z1 = zj(1), z2 = zj(2), u = recip(one_minus(eta));
    // The same three terms as the mixture branch of calc_z_base, with 1/(1 - eta) as the jet u.
    hs = eta * u + (3 / z0) * (z1 * z2 * u * u) + (1 / z0) * ((3.0 + (-1.0) * eta) * z2 * z2 * z2 * u * u * u);
  }
  // rho d(ln g)/drho of element e as a jet in T. The scaled dg can be used directly because rho is
  // constant under the temperature derivative.
  auto ratio = [&](int e) {
    Jet g(o.g[0][e]), h(o.dg[0][e]);
    for (int q = 1; q <= K; ++q) {
      g.v[q] = o.g[q][e];
      h.v[q] = o.dg[q][e];
    }
    return quot(h, g);
  };
  Jet chain;
  if (n == 1) {
    chain = (store.mseg[0] - 1) * ratio(0);
  } else if (store.is_simp) {
    double w = 0;
    for (int i = 0; i < n; ++i) w += x[i] * (store.mseg[i] - 1);
    chain = w * ratio(0);
  } else {
    for (int i = 0; i < n; ++i) chain = chain + (x[i] * (store.mseg[i] - 1)) * ratio(i + n * i);
  }
  // The dispersion part of Z with every T-dependent factor a jet. eta is one of them, since it
  // stands explicitly beside dC1 and changes with the diameters.
  const Jet disp = (-kPi * rho) * (2.0 * (sj(o.m2es3) * sj(o.eI1)) +
                                   store.mmean * (sj(o.m2e2s3) * (sj(o.C1) * sj(o.eI2) + sj(o.dC1) * eta * sj(o.I2))));
  Jet assoc;
  if (store.is_assoc) {
    for (int i = 0; i < n; ++i) {
      Jet si;
      for (int s = 0; s < store.nhb_typ[i]; ++s) {
        const int e = i + n * s;
        si = si + store.nhb_no(i, s) * ((recip(sj(o.X, e)) + Jet(-0.5)) * sj(o.dX, e));
      }
      assoc = assoc + x[i] * si;
    }
    // Applied once after the sum over the components, like the factor rho of the polar part below.
    assoc = rho * assoc;
  }
  Jet polar;
  if (store.is_polar) {
    for (int k = store.s - 1; k < store.e; ++k) {
      Jet f1, f2;
      // Only the first density derivative enters Z, so the second-derivative arguments are empty
      // jets and f2 is not formed.
      pade_rho_jet(sj(o.A2, k), sj(o.A3, k), sj(o.A2r, k), sj(o.A3r, k), Jet(), Jet(), false, f1, f2);
      polar = polar + f1;
    }
    polar = rho * polar;
  }
  // The ideal 1 of Z is left out because it vanishes on differentiation. For this reason too v[0]
  // is not Z itself.
  return store.mmean * hs + (-1.0) * chain + disp + assoc + polar;
}

}  // namespace

void calc_dz_dt_prep(int n, const double* x, double T, double rho, DzDtBlocks& b, int& flag) {
  prep_zt(n, x, T, rho, 1, zt_places1(b), flag);
}

void calc_dz_dt_base(int n, const double* x, double rho, const DzDtBlocks& b, double& dzdt) {
  double hs = 0;
  if (store.is_simp || n == 1) eos_base_simp::calc_dz_hs_dt_simp(b.zeta3, b.zeta3_T, hs);
  // hs is the first temperature derivative, so K = 1 and the result is taken from v[1].
  dzdt = z_t_jet(n, x, rho, 1, zt_places1(b), hs).v[1];
}

void calc_dz_dt(int n, const double* x, double T, double rho, double& dzdt) {
  DzDtBlocks b;
  int flag = 0;
  calc_dz_dt_prep(n, x, T, rho, b, flag);
  calc_dz_dt_base(n, x, rho, b, dzdt);
}

void calc_d2z_dt2_prep(int n, const double* x, double T, double rho, D2zDt2Blocks& b, int& flag) {
  prep_zt(n, x, T, rho, 2, zt_places2(b), flag);
}

void calc_d2z_dt2_base(int n, const double* x, double rho, const D2zDt2Blocks& b, double& d2zdt2) {
  double hs = 0;
  if (store.is_simp || n == 1) eos_base_simp::calc_d2z_hs_dt2_simp(b.zeta3, b.zeta3_T, b.zeta3_TT, hs);
  d2zdt2 = z_t_jet(n, x, rho, 2, zt_places2(b), hs).v[2];
}

void calc_d2z_dt2(int n, const double* x, double T, double rho, double& d2zdt2) {
  D2zDt2Blocks b;
  int flag = 0;
  calc_d2z_dt2_prep(n, x, T, rho, b, flag);
  calc_d2z_dt2_base(n, x, rho, b, d2zdt2);
}

}  // namespace calc_a_module

// ------------------------------------------------------------------ d2Z/dTdrho

namespace calc_a_module {

namespace {

// Strengths and site fractions of d2Z/dTdrho. Slots: 0 Delta, 1 its T-derivative,
// 2 and 3 its plain first and second density derivatives, 4 and 5 their
// T-derivatives.
void tdrho_assoc(int n, const double* x, double T, double rho, const double* sig, D2zDtDrhoBlocks& b, int& flag) {
  using namespace eos_base;
  double** D = scratch.D;
  calc_deltaab(n, 0, T, sig, b.g.data(), D[0]);
  calc_ddeltaab_dt(n, T, sig, b.g.data(), b.g_T.data(), D[1]);
  const int np = store.is_simp ? 1 : n * n;
  Pairs gr{}, grr{}, grt{}, grrt{};
  // Removes the density scaling: first derivatives are divided by rho and second ones by rho^2,
  // likewise for their temperature derivatives, because rho does not depend on T.
  for (int e = 0; e < np; ++e) {
    gr[e] = b.dg[e] / rho;
    grt[e] = b.dg_T[e] / rho;
    grr[e] = b.d2g[e] / (rho * rho);
    grrt[e] = b.d2g_T[e] / (rho * rho);
  }
  calc_ddeltaab_drho(n, 0, T, sig, gr.data(), D[2]);
  calc_d2deltaab_drho2(n, 0, T, sig, grr.data(), D[3]);
  calc_d2deltaab_dtdrho(n, T, sig, gr.data(), grt.data(), D[4]);
  calc_d3deltaab_dtdrhodrho(n, T, sig, grr.data(), grrt.data(), D[5]);
  // From here each call builds on the ones above: X, then its two first derivatives, then the pure
  // and the mixed second ones, and last the third, which takes them all.
  calc_xnhb(n, x, 0, rho, D[0], b.X.data(), flag);
  calc_dxnhb_dt(n, x, rho, D[0], D[1], b.X.data(), b.X_T.data(), flag);
  calc_dxnhb_drho(n, x, 0, rho, D[0], D[2], b.X.data(), b.dX.data(), flag);
  calc_d2xnhb_drho2(n, x, 0, rho, D[0], D[2], D[3], b.X.data(), b.dX.data(), b.d2X.data(), flag);
  calc_d2xnhb_drhodt(n, x, rho, D[0], D[1], D[2], D[4], b.X.data(), b.X_T.data(), b.dX.data(), b.dX_T.data(), flag);
  calc_d3xnhb_drhodrhodt(n, x, rho, D[0], D[1], D[2], D[3], D[4], D[5], b.X.data(), b.X_T.data(), b.dX.data(),
                         b.d2X.data(), b.dX_T.data(), b.d2X_T.data(), flag);
}

// Polar integrals and terms of d2Z/dTdrho. Slots: 0 J, 1 its T-derivative, 2 and
// 3 its first and second density derivatives, 4 and 5 their T-derivatives.
void tdrho_polar(int n, const double* x, double T, double rho, const double* eps, D2zDtDrhoBlocks& b) {
  using namespace eos_base;
  const double eta = b.zeta3, et = b.zeta3_T;
  double** J2 = scratch.J2;
  double** J3 = scratch.J3;
  calc_j2j3(n, T, eta, eps, J2[0], J3[0]);
  calc_dj2j3_dt(n, T, eta, et, eps, J2[1], J3[1]);
  calc_dj2j3_drho(n, T, eta, eps, J2[2], J3[2]);
  calc_d2j2j3_drho2(n, T, eta, eps, J2[3], J3[3]);
  calc_d2j2j3_dtdrho(n, T, eta, et, eps, J2[4], J3[4]);
  calc_d3j2j3_dtdrho2(n, T, eta, et, eps, J2[5], J3[5]);
  calc_a2a3(n, x, 0, T, rho, J2[0], J3[0], b.A2.data(), b.A3.data());
  calc_da2a3_dt(n, x, T, rho, J2[0], J3[0], J2[1], J3[1], b.A2_T.data(), b.A3_T.data());
  calc_da2a3_drho(n, x, 0, T, rho, J2[0], J3[0], J2[2], J3[2], b.A2_RHO.data(), b.A3_RHO.data());
  calc_d2a2a3_drho2(n, x, 0, T, rho, J3[0], J2[2], J3[2], J2[3], J3[3], b.A2_RHORHO.data(), b.A3_RHORHO.data());
  calc_d2a2a3_dtdrho(n, x, T, rho, J2[0], J3[0], J2[1], J3[1], J2[2], J3[2], J2[4], J3[4], b.A2_TRHO.data(),
                     b.A3_TRHO.data());
  // J2[0] and J2[1] are missing from the arguments because rho J2 loses its undifferentiated
  // integral after two density derivatives. rho^2 J3 keeps it, so J3[0] and its temperature
  // derivative J3[1] are passed.
  calc_d3a2a3_dtdrho2(n, x, T, rho, J3[0], J3[1], J2[2], J3[2], J2[3], J3[3], J2[4], J3[4], J2[5], J3[5],
                      b.A2_TRHORHO.data(), b.A3_TRHORHO.data());
}

}  // namespace

void calc_d2z_dtdrho_prep(int n, const double* x, double T, double rho, D2zDtDrhoBlocks& b, int& flag) {
  using namespace eos_base;
  double d[fluid_module::kMaxComp], d_T[fluid_module::kMaxComp], eps[fluid_module::kMaxComp];  // copied from the level
  Pairs sig, epsij, epsij_T;
  // Supplies the moments and mixing sums of the blocks and makes this state the kept level, which
  // the contact helpers below rely on.
  first_t_level(n, x, T, rho, b, d, d_T, eps, sig, epsij, epsij_T);
  const double eta = b.zeta3, et = b.zeta3_T;
  if (store.is_simp) {
    eos_base_simp::calc_g_simp(eta, b.g[0]);
    eos_base_simp::calc_dg_dt_simp(eta, et, b.g_T[0]);
    eos_base_simp::calc_dg_drho_simp(eta, b.dg[0]);
    eos_base_simp::calc_d2g_dtdrho_simp(eta, et, b.dg_T[0]);
    eos_base_simp::calc_d2g_drho2_simp(eta, b.d2g[0]);
    eos_base_simp::calc_d3g_dtdrho2_simp(eta, et, b.d2g_T[0]);
  } else {
    level_gij(n, 0, d, b.zeta2, eta, rho, b.g.data());
    level_dgij_dt(n, d, d_T, b.zeta2, eta, b.zeta2_T, et, rho, b.g_T.data());
    level_dgij_drho(n, 0, d, b.zeta2, eta, rho, b.dg.data());
    calc_d2gij_dtdrho(n, d, d_T, b.zeta2, eta, b.zeta2_T, et, b.dg.data(), b.dg_T.data());
    calc_d2gij_drho2(n, 0, d, b.zeta2, eta, b.d2g.data());
    calc_d3gij_dtdrho2(n, d, d_T, b.zeta2, eta, b.zeta2_T, et, b.d2g.data(), b.d2g_T.data());
  }
  // Needed for one purpose: the temperature derivative of d2C1 is d3C1 times eta_T. It does not
  // enter the assembly and is not stored.
  double d3C1;
  calc_c1(eta, b.C1);
  calc_dc1_deta(eta, b.C1, b.dC1);
  calc_dc1_dt(et, b.dC1, b.C1_T);
  calc_d2c1_deta2(eta, b.C1, b.dC1, b.d2C1);
  calc_d3c1_deta3(eta, b.C1, b.dC1, b.d2C1, d3C1);
  calc_d2c1_detadt(eta, et, b.C1, b.dC1, b.dC1_T);
  calc_d3c1_deta2dt(et, d3C1, b.d2C1_T);
  double I1, I1_T;
  calc_intgpert(eta, I1, b.I2);
  calc_dintgpert_dt(eta, et, I1_T, b.I2_T);
  calc_dintgpert_deta(eta, b.detaI1, b.detaI2);
  calc_d2intgpert_deta2(eta, b.d2etaI1, b.d2etaI2);
  calc_d2intgpert_detadt(eta, et, b.detaI1_T, b.detaI2_T);
  calc_d3intgpert_deta2dt(eta, et, b.d2etaI1_T, b.d2etaI2_T);
  if (store.is_assoc || store.is_polar) scratch.size(n);
  if (store.is_assoc) tdrho_assoc(n, x, T, rho, sig.data(), b, flag);
  if (store.is_polar) tdrho_polar(n, x, T, rho, eps, b);
}

void calc_d2z_dtdrho_base(int n, const double* x, double rho, const D2zDtDrhoBlocks& b, double& d2zdtdrho) {
  // dZ/drho of the density-derivative assembly, every block a jet in T (first order).
  auto j = [](double v, double t) { return Jet(v, t); };
  const Jet eta = j(b.zeta3, b.zeta3_T);
  Jet hs;
  if (store.is_simp || n == 1) {
    double h1, h2;
    eos_base_simp::calc_dz_hs_deta_simp(b.zeta3, h1);
    eos_base_simp::calc_d2z_hs_deta2_simp(b.zeta3, h2);
    // The one-fluid term depends on T only through eta, so the temperature derivative of its first
    // eta-derivative is the second eta-derivative times eta_T.
    hs = j(h1, h2 * b.zeta3_T);
  } else {
    const double z0 = b.zeta0;
    const Jet z1 = j(b.zeta1, b.zeta1_T), z2 = j(b.zeta2, b.zeta2_T), u = one_minus(eta);
    const Jet ru = recip(u), re = recip(eta), ru3 = ru * ru * ru;
    // The mixture form of dz_hs in calc_dz_drho_base, with the divisions turned into reciprocal
    // jets. Here u is 1 - eta and ru its reciprocal.
    hs = ru * ru + (3 / z0) * (z1 * z2 * (1.0 + eta) * re * ru3) + (6 / z0) * (z2 * z2 * z2 * re * ru3 * ru);
  }
  auto bracket = [&](int e) {
    const Jet G0 = j(b.g[e], b.g_T[e]), G1 = j(b.dg[e], b.dg_T[e]), G2 = j(b.d2g[e], b.d2g_T[e]);
    // Same bracket as in calc_dz_drho_base. eta is part of the jet product because it changes with
    // T as well as the contact values.
    return (G2 + G1 + (-1.0) * (G1 * G1 * recip(G0))) * recip(G0 * eta);
  };
  const int one = single(n, 0);
  Jet chain;
  if (one >= 0) {
    chain = (store.mseg[one] - 1) * bracket(gdiag(n, one));
  } else if (store.is_simp) {
    double w = 0;
    for (int i = 0; i < n; ++i) w += x[i] * (store.mseg[i] - 1);
    chain = w * bracket(0);
  } else {
    for (int i = 0; i < n; ++i) chain = chain + (x[i] * (store.mseg[i] - 1)) * bracket(i + n * i);
  }
  const double mm = store.mmean;
  const Jet m1 = j(b.m2es3, b.m2es3_T), m2 = j(b.m2e2s3, b.m2e2s3_T), C1 = j(b.C1, b.C1_T), C1p = j(b.dC1, b.dC1_T),
            C1pp = j(b.d2C1, b.d2C1_T), I2 = j(b.I2, b.I2_T), e1 = j(b.detaI1, b.detaI1_T),
            e2 = j(b.detaI2, b.detaI2_T), ee1 = j(b.d2etaI1, b.d2etaI1_T), ee2 = j(b.d2etaI2, b.d2etaI2_T);
  const Jet disp = (-kPi * rho) * (recip(eta) * (2.0 * (m1 * e1) + mm * (m2 * (C1 * e2 + eta * C1p * I2))) +
                                   2.0 * (m1 * ee1) +
                                   mm * (m2 * (C1 * ee2 + 2.0 * (C1p * e2) + eta * C1pp * I2)));
  // Conversion from eta to rho by eta/rho. eta has to stay inside the jet product: its temperature
  // derivative multiplies the whole bracket and would be lost if its value alone were used.
  const Jet hc = (1 / rho) * (eta * (mm * hs + (-1.0) * chain + disp));
  Jet assoc;
  if (store.is_assoc)
    for (int i = 0; i < n; ++i) {
      Jet si;
      for (int s = 0; s < store.nhb_typ[i]; ++s) {
        const int e = i + n * s;
        const Jet X = j(b.X[e], b.X_T[e]), X1 = j(b.dX[e], b.dX_T[e]), X2 = j(b.d2X[e], b.d2X_T[e]);
        const Jet rX = recip(X);
        si = si + store.nhb_no(i, s) * ((rho * X2 + X1) * (rX + Jet(-0.5)) + (-rho) * (X1 * X1 * rX * rX));
      }
      // For a pure fluid the weight is 1 and x is not read, which matches the one-component path
      // of the density assembly.
      assoc = assoc + (n == 1 ? 1.0 : x[i]) * si;
    }
  Jet polar;
  if (store.is_polar)
    for (int k = store.s - 1; k < store.e; ++k) {
      Jet f1, f2;
      pade_rho_jet(j(b.A2[k], b.A2_T[k]), j(b.A3[k], b.A3_T[k]), j(b.A2_RHO[k], b.A2_TRHO[k]),
                   j(b.A3_RHO[k], b.A3_TRHO[k]), j(b.A2_RHORHO[k], b.A2_TRHORHO[k]),
                   j(b.A3_RHORHO[k], b.A3_TRHORHO[k]), true, f1, f2);
      polar = polar + f1 + rho * f2;
    }
  // Order 1 of the jet is the temperature derivative of dZ/drho. All parts hold both entries here,
  // including the one-fluid hard-sphere term.
  d2zdtdrho = (hc + assoc + polar).v[1];
}

void calc_d2z_dtdrho(int n, const double* x, double T, double rho, double& d2zdtdrho) {
  D2zDtDrhoBlocks b;
  int flag = 0;
  calc_d2z_dtdrho_prep(n, x, T, rho, b, flag);
  calc_d2z_dtdrho_base(n, x, rho, b, d2zdtdrho);
}

}  // namespace calc_a_module

// ------------------------------------------------------------------ da/dx

namespace calc_a_module {

namespace {

// Scratch of the composition-derivative preparations: the strength derivative
// Delta_x (n,n,5,5,n) and the polar integral derivatives J2_x (3,n,n,n) and
// J3_x (3,n,n,n,n), sized for n at first use and reused.
struct XScratch {
  std::vector<double> buf;
  double* delta_x = nullptr;
  double* j2_x = nullptr;
  double* j3_x = nullptr;
  // Sets the three regions one behind the other for this n and has to run before a pointer is
  // used. For n = 2 they hold 8 kMaxSite^2, 24 and 48 values. As in Scratch, growing zeroes the
  // buffer and a call that fits leaves old numbers standing.
  void size(int n) {
    const std::size_t nn = static_cast<std::size_t>(n);
    const std::size_t nd = nn * nn * fluid_module::kMaxSite * fluid_module::kMaxSite * nn;
    const std::size_t n2 = 3 * nn * nn * nn, n3 = n2 * nn;
    if (buf.size() < nd + n2 + n3) buf.assign(nd + n2 + n3, 0.0);
    delta_x = buf.data();
    j2_x = delta_x + nd;
    j3_x = j2_x + n2;
  }
};
XScratch xscratch;

}  // namespace

void calc_da_dx_prep(int n, const double* x, double T, double rho, DaDxBlocks& b, int& flag) {
  using namespace eos_base;
  double d[fluid_module::kMaxComp]{}, eps[fluid_module::kMaxComp]{};
  Pairs sig, epsij;
  // The mean has to be in place before the assembly, where it multiplies the hard-sphere and
  // second dispersion parts.
  set_mmean(n, x, 0);
  // Diameters, energies, pair parameters, mixing sums, moments and contact values
  // from the temperature level (the values of calc_d, calc_sigeps, calc_pertterm,
  // calc_zeta and calc_gij), which the density search and the Gibbs energy of its
  // root at this composition have formed already.
  {
    double* const dd[1] = {d};
    double* const ee[1] = {epsij.data()};
    double* const m1[1] = {&b.m2es3};
    double* const m2[1] = {&b.m2e2s3};
    take_level(n, x, 0, T, 0, dd, eps, sig.data(), ee, m1, m2);
  }
  if (!store.is_simp) {
    b.zeta0 = level_zeta(n, 0, rho, 0);
    b.zeta1 = level_zeta(n, 0, rho, 1);
    b.zeta2 = level_zeta(n, 0, rho, 2);
    // Takes the diameters and not x, since each moment is linear in the mole fractions. zeta0 is
    // included here: unlike in the temperature derivatives, it does change with composition.
    calc_dzeta_dx(n, rho, d, 0, b.zeta0_x.data());
    calc_dzeta_dx(n, rho, d, 1, b.zeta1_x.data());
    calc_dzeta_dx(n, rho, d, 2, b.zeta2_x.data());
  }
  b.zeta3 = level_zeta(n, 0, rho, 3);
  calc_dzeta_dx(n, rho, d, 3, b.zeta3_x.data());
  if (store.is_simp) {
    eos_base_simp::calc_g_simp(b.zeta3, b.g[0]);
    eos_base_simp::calc_dg_dx_simp(n, b.zeta3, b.zeta3_x.data(), b.g_x.data());
  } else {
    level_gij(n, 0, d, b.zeta2, b.zeta3, rho, b.g.data());
    // Without association the assembly reads the diagonal only.
    (store.is_assoc ? calc_dgij_dx : calc_dgii_dx)(n, d, b.zeta2, b.zeta3, b.zeta2_x.data(), b.zeta3_x.data(),
                                                   b.g_x.data());
  }
  double dC1;
  calc_c1(b.zeta3, b.C1);
  calc_dc1_deta(b.zeta3, b.C1, dC1);
  // C1 depends on x through eta and on the segment mean, so its composition derivative needs more
  // than dC1 alone; it also takes C1 and zeta3_x.
  calc_dc1_dx(n, b.zeta3, b.zeta3_x.data(), b.C1, dC1, b.C1_x.data());
  calc_dpertterm_dx(n, x, T, sig.data(), epsij.data(), b.m2es3_x.data(), b.m2e2s3_x.data());
  calc_intgpert(b.zeta3, b.I1, b.I2);
  calc_dintgpert_dx(n, b.zeta3, b.zeta3_x.data(), b.I1_x.data(), b.I2_x.data());
  // Both scratch areas are used: the plain strengths and integrals lie in slot 0 of scratch, their
  // composition derivatives in xscratch.
  if (store.is_assoc || store.is_polar) {
    scratch.size(n);
    xscratch.size(n);
  }
  if (store.is_assoc) {
    calc_deltaab(n, 0, T, sig.data(), b.g.data(), scratch.D[0]);
    calc_ddeltaab_dx(n, T, sig.data(), b.g_x.data(), xscratch.delta_x);
    calc_xnhb(n, x, 0, rho, scratch.D[0], b.X.data(), flag);
    // Needs X at the same strengths, so it follows calc_xnhb. The result is an array over
    // component, site type and the component differentiated for.
    calc_dxnhb_dx(n, x, rho, scratch.D[0], xscratch.delta_x, b.X.data(), b.X_x.data(), flag);
  }
  if (store.is_polar) {
    calc_j2j3(n, T, b.zeta3, eps, scratch.J2[0], scratch.J3[0]);
    calc_dj2j3_dx(n, T, b.zeta3, b.zeta3_x.data(), eps, xscratch.j2_x, xscratch.j3_x);
    calc_a2a3(n, x, 0, T, rho, scratch.J2[0], scratch.J3[0], b.A2.data(), b.A3.data());
    calc_da2a3_dx(n, x, T, rho, scratch.J2[0], scratch.J3[0], xscratch.j2_x, xscratch.j3_x, b.A2_x.data(),
                  b.A3_x.data());
  }
}

void calc_da_dx_base(int n, const double* x, double rho, const DaDxBlocks& b, double* dadx) {
  // With no component nothing is written to dadx, and the logarithm and the store are not touched.
  if (n < 1) return;
  const double eta = b.zeta3, L = std::log(1 - eta), mm = store.mmean;
  double a_hs;
  double a_hs_x[fluid_module::kMaxComp];
  if (store.is_simp || n == 1) {
    eos_base_simp::calc_a_hs_simp(eta, a_hs);
    eos_base_simp::calc_da_hs_dx_simp(n, eta, b.zeta3_x.data(), a_hs_x);
  } else {
    const double z0 = b.zeta0, z1 = b.zeta1, z2 = b.zeta2, u = 1 - eta;
    a_hs = (3 * z1 * z2 / u + z2 * z2 * z2 / (eta * u * u) + (z2 * z2 * z2 / (eta * eta) - z0) * L) / z0;
    for (int k = 0; k < n; ++k) {
      const double z0k = b.zeta0_x[k], z1k = b.zeta1_x[k], z2k = b.zeta2_x[k], z3k = b.zeta3_x[k];
      // Derivative of a quotient by zeta0. The first term comes from zeta0 in the denominator and
      // uses the a_hs computed just above; the bracket holds the derivative of the numerator with
      // all four moments varying.
      a_hs_x[k] = -(z0k / z0) * a_hs +
                  (3 * (z1k * z2 + z1 * z2k) / u + 3 * z1 * z2 * z3k / (u * u) + 3 * z2 * z2 * z2k / (eta * u * u) +
                   z2 * z2 * z2 * z3k * (3 * eta - 1) / (eta * eta * u * u * u) +
                   ((3 * z2 * z2 * z2k * eta - 2 * z2 * z2 * z2 * z3k) / (eta * eta * eta) - z0k) * L +
                   (z0 - z2 * z2 * z2 / (eta * eta)) * z3k / u) /
                      z0;
    }
  }
  // The sum of x_i (mseg_i - 1) is the same for each k, so it is formed once. Without is_simp it
  // stays 0 and is not read.
  double S = 0;
  if (store.is_simp)
    for (int i = 0; i < n; ++i) S += x[i] * (store.mseg[i] - 1);
  // Each x_k is varied on its own at fixed T, rho and other mole fractions; the condition that
  // they sum to one is not applied. Terms weighted by x therefore give two parts: the summand of
  // component k itself, and the change of the blocks under the old weights.
  for (int k = 0; k < n; ++k) {
    const double mk = store.mseg[k];
    double chain;
    if (store.is_simp) {
      chain = (mk - 1) * std::log(b.g[0]) + S * b.g_x[k] / b.g[0];
    } else {
      chain = (mk - 1) * std::log(b.g[k + n * k]);
      // g_x is stored as (i, j, k) with i running fastest, and the diagonal i = j is read. For n =
      // 2 and i = 1 the element is 1 + 2 * 1 = 3 for k = 0 and 1 + 2 * 3 = 7 for k = 1.
      for (int i = 0; i < n; ++i) chain += x[i] * (store.mseg[i] - 1) * b.g_x[i + n * (i + n * k)] / b.g[i + n * i];
    }
    // The mean segment number is the weight of a_hs and its derivative in x_k is mseg_k, which
    // gives the first term.
    const double hc = mk * a_hs + mm * a_hs_x[k] - chain;
    // Product rule over both dispersion parts. The second has four factors that vary with x: the
    // mean, C1, I2 and the mixing sum.
    const double disp =
        -kPi * rho *
        (2 * (b.I1_x[k] * b.m2es3 + b.I1 * b.m2es3_x[k]) +
         (mk * b.C1 * b.I2 + mm * b.C1_x[k] * b.I2 + mm * b.C1 * b.I2_x[k]) * b.m2e2s3 + mm * b.C1 * b.I2 * b.m2e2s3_x[k]);
    double assoc = 0;
    if (store.is_assoc) {
      // The part from the weight x_k itself: the full site bracket of component k. The loop
      // further down adds the response of the site fractions of all components, with the factor
      // 1/X - 1/2 from the derivative of the bracket.
      for (int s = 0; s < store.nhb_typ[k]; ++s) {
        const double X = b.X[k + n * s];
        assoc += store.nhb_no(k, s) * (std::log(X) + (1 - X) / 2);
      }
      const int ns = fluid_module::kMaxSite;
      for (int i = 0; i < n; ++i) {
        // X_x is indexed as component, site type and differentiated component, with the site
        // dimension fixed at kMaxSite whatever number of types a component has.
        double si = 0;
        for (int s = 0; s < store.nhb_typ[i]; ++s)
          si += store.nhb_no(i, s) * (1 / b.X[i + n * s] - 0.5) * b.X_x[i + n * (s + ns * k)];
        assoc += x[i] * si;
      }
    }
    // A2_x and A3_x hold three polar types per component, so type t for component k is element t +
    // 3 k; type 0 of component 1 is element 3.
    double polar = 0;
    if (store.is_polar)
      for (int t = store.s - 1; t < store.e; ++t)
        polar += pade_d(b.A2[t], b.A3[t], b.A2_x[t + 3 * k], b.A3_x[t + 3 * k]);
    dadx[k] = hc + disp + assoc + polar;
  }
}

void calc_da_dx(int n, const double* x, double T, double rho, double* dadx) {
  DaDxBlocks b;
  int flag = 0;
  calc_da_dx_prep(n, x, T, rho, b, flag);
  calc_da_dx_base(n, x, rho, b, dadx);
}

}  // namespace calc_a_module
