// Polar coefficient tables (universal constants of the dipole-dipole term of
// Gross and Vrabec 2006, the quadrupole-quadrupole term of Gross 2005 and the
// dipole-quadrupole term of Vrabec and Gross 2008) and the polar prefactors.
#include "chainpolar/eos/terms/eos_const.hpp"

#include <array>
#include <cmath>

#include "chainpolar/fluid_module.hpp"

namespace eos_const {

using fluid_module::kMaxComp;
using fluid_module::store;

namespace {

// u0, u1, u2 of one coefficient: u0 + u1 f1 + u2 f2.
using Row = std::array<double, 3>;
struct Table {
  Row a[5], b[5], c[5];
};

// The closing zero rows of b and c are still written by fill, so the store holds an explicit 0 for
// those orders.
const Table kDipole = {
    {{0.30435038064, 0.95346405973, -1.16100802773},
     {-0.13585877707, -1.8396383192, 4.5258606732},
     {1.44933285154, 2.0131180118, 0.97512223853},
     {0.35569769252, -7.37249576667, -12.2810377713},
     {-2.06533084541, 8.23741345333, 5.9397574742}},
    {{0.21879385627, -0.58731641193, 3.486957558},
     {-1.18964307357, 1.24891317047, -14.9159739347},
     {1.16268885692, -0.50852797392, 15.37202186},
     {0, 0, 0},
     {0, 0, 0}},
    {{-0.06467735252, -0.95208758351, -0.62609792333},
     {0.19758818347, 2.99242575222, 1.29246858189},
     {-0.80875619458, -2.38026356489, 1.654278309},
     {0.69028490492, -0.27012609786, -3.43967436378},
     {0, 0, 0}}};

const Table kQuadrupole = {
    {{1.237830788, 1.285410878, 1.794295401},
     {2.435503144, -11.46561451, 0.769510293},
     {1.633090469, 22.08689285, 7.264792255},
     {-1.611815241, 7.46913832, 94.48669892},
     {6.977118504, -17.19777208, -77.1484579}},
    {{0.454271755, -0.813734006, 6.868267516},
     {-4.501626435, 10.06402986, -5.173223765},
     {3.585886783, -10.87663092, -17.2402066},
     {0, 0, 0},
     {0, 0, 0}},
    {{-0.500043713, 2.000209381, 3.135827145},
     {6.531869153, -6.78386584, 7.247588801},
     {-16.01477983, 20.38324603, 3.075947834},
     {14.42597018, -10.89598394, 0},
     {0, 0, 0}}};

// Fewer orders are in use here: four rows of a and three each of b and c, with zeros behind them.
const Table kDipoleQuadrupole = {
    {{0.697094963, -0.673459279, 0.67034077},
     {-0.633554144, -1.425899106, -4.338471826},
     {2.945509028, 4.19441392, 7.23416836},
     {-1.467027314, 1.0266216, 0},
     {0, 0, 0}},
    {{-0.484038322, 0.67651011, -1.167560146},
     {1.970405465, -3.013867512, 2.13488432},
     {-2.118572671, 0.46742656, 0},
     {0, 0, 0},
     {0, 0, 0}},
    {{0.795009692, -2.099579397, 0},
     {3.386863396, -5.941376392, 0},
     {0.475106328, -0.178820384, 0},
     {0, 0, 0},
     {0, 0, 0}}};

// u0 + u1 f1 + u2 f2 of effective segment number m; a zero u leaves its term out.
double coefficient(const Row& u, double m) {
  // m = 1 gives f1 = f2 = 0 and leaves u0; m = 2 gives f1 = 0.5 and f2 = 0; in between f2 is
  // negative, as for m = 1.5 with f1 = 1/3 and f2 = -1/9.
  const double f1 = (m - 1) / m, f2 = f1 * (m - 2) / m;
  double v = u[0];
  // Skipping zero entries makes an all-zero row return exactly 0 even at m = 0, where f1 is
  // infinite and 0 * f1 would be NaN.
  if (u[1] != 0) v += u[1] * f1;
  if (u[2] != 0) v += u[2] * f2;
  return v;
}

// Segment numbers above 2 count as 2 in the coefficients, so m = 3.2 enters as 2; setpolarpar
// divides by the uncapped value.
double capped(int i) { return std::min(store.mseg[i], 2.0); }
// The cap comes before the geometric mean: segment numbers 1 and 4 give sqrt(1 * 2) = 1.414, not
// sqrt(1 * 4) = 2. Equal indices skip the root and its rounding.
double pair_m(int i, int j) { return i == j ? capped(i) : std::sqrt(capped(i) * capped(j)); }
// Same rule for three: capped values 1, 2, 2 give cbrt(4) = 1.587.
double triplet_m(int i, int j, int k) {
  return (i == j && j == k) ? capped(i) : std::cbrt(capped(i) * capped(j) * capped(k));
}

using PairRef = double& (fluid_module::Store::*)(int, int, int);
using TripletRef = double& (fluid_module::Store::*)(int, int, int, int);

// Fills the tables of one type for the covered pairs and triplets.
template <class Covered>
void fill(const Table& t, PairRef a, PairRef b, TripletRef c, Covered&& covered) {
  // a, b and c are pointers to store accessors that return references, so assigning through them
  // writes straight into the tables of the chosen type.
  const int n = store.n;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Uncovered entries are skipped, not cleared, and keep what the store held before.
      if (!covered(i) || !covered(j)) continue;
      const double m = pair_m(i, j);
      for (int p = 0; p < 5; ++p) {
        (store.*a)(i, j, p) = coefficient(t.a[p], m);
        (store.*b)(i, j, p) = coefficient(t.b[p], m);
      }
    }
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (!covered(i) || !covered(j) || !covered(k)) continue;
        const double m = triplet_m(i, j, k);
        for (int p = 0; p < 5; ++p) (store.*c)(i, j, k, p) = coefficient(t.c[p], m);
      }
}

}  // namespace

// Takes m as given, without the cap that fill applies. type counts from 0 here while s..e count
// from 1; a type other than 0 or 1 selects the dipole-quadrupole table, a kind other than 0 or 1
// the c rows, and order must lie in 0..4.
double polar_coefficient(int type, int kind, int order, double m) {
  const Table& t = type == 0 ? kDipole : type == 1 ? kQuadrupole : kDipoleQuadrupole;
  const Row* rows = kind == 0 ? t.a : kind == 1 ? t.b : t.c;
  return coefficient(rows[order], m);
}

void ddconst() {
  fill(kDipole, &fluid_module::Store::dd_a, &fluid_module::Store::dd_b, &fluid_module::Store::dd_c,
       [](int) { return true; });
}

// A pair or triplet is filled when all its members have a quadrupole moment; for the others
// setpolarpar leaves the quadrupole prefactors at 0.
void qqconst() {
  fill(kQuadrupole, &fluid_module::Store::qq_a, &fluid_module::Store::qq_b, &fluid_module::Store::qq_c,
       [](int i) { return store.quapole[i] != 0; });
}

void dqconst() {
  fill(kDipoleQuadrupole, &fluid_module::Store::dq_a, &fluid_module::Store::dq_b, &fluid_module::Store::dq_c,
       [](int) { return true; });
}

// Needs dipole, quapole, sigma, mseg and the polar flags in the store. The prefactors are cleared
// first, so a pair without the needed moments ends at 0 and nothing from an earlier fluid remains.
void setpolarpar() {
  const int n = store.n;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int t = 0; t < 3; ++t) {
        store.gamma2(t, j, k) = 0;
        for (int i = 0; i < n; ++i) store.gamma3(t, i, j, k) = 0;
      }
  // Placed after the clearing so that a nonpolar fluid gets zero prefactors; s and e keep their
  // former values in that case.
  if (!store.is_polar) return;
  // Tested first: a fluid with is_dipole set as well would otherwise stop at type 1 and lose types
  // 2 and 3.
  if (store.is_quadip) {
    store.s = 1;
    store.e = 3;
  } else if (store.is_dipole) {
    store.s = store.e = 1;
  } else {
    store.s = store.e = 2;
  }
  // Uses the full segment numbers, which must not be zero.
  std::array<double, kMaxComp> minv{};
  std::array<double, kMaxComp * kMaxComp> sij{};
  for (int i = 0; i < n; ++i) minv[i] = 1 / store.mseg[i];
  // Arithmetic mean of the segment diameters: 3 and 5 give 4.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) sij[i + kMaxComp * j] = (store.sigma[i] + store.sigma[j]) / 2;
  auto s = [&](int i, int j) { return sij[i + kMaxComp * j]; };
  auto p = [](double v, int k) {
    double r = 1;
    for (int q = 0; q < k; ++q) r *= v;
    return r;
  };
  const auto& mu = store.dipole;
  const auto& Q = store.quapole;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Symmetric in i and j. With both moments 1, both segment numbers 2 and a mean diameter of 2
      // it is 0.25 / 8 = 0.03125.
      if (store.is_dipole && mu[i] != 0 && mu[j] != 0)
        store.gamma2(0, i, j) = mu[i] * mu[i] * mu[j] * mu[j] * minv[i] * minv[j] / p(s(i, j), 3);
      if (store.is_quapole && Q[i] != 0 && Q[j] != 0)
        store.gamma2(1, i, j) = 0.5625 * Q[i] * Q[i] * Q[j] * Q[j] * minv[i] * minv[j] / p(s(i, j), 7);
      // Not symmetric: i supplies the dipole and j the quadrupole. If component 0 has just a
      // dipole and component 1 just a quadrupole, (0, 1) is filled and (1, 0) stays 0, so the
      // transpose must not be used in its place.
      if (store.is_quadip && mu[i] != 0 && Q[j] != 0)
        store.gamma2(2, i, j) = 2.25 * mu[i] * mu[i] * Q[j] * Q[j] * minv[i] * minv[j] / p(s(i, j), 5);
    }
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        // Carries its minus sign in the prefactor, and the three pair diameters enter once each.
        if (store.is_dipole && mu[i] != 0 && mu[j] != 0 && mu[k] != 0)
          store.gamma3(0, i, j, k) = -(4.0 / 3.0) * mu[i] * mu[i] * mu[j] * mu[j] * mu[k] * mu[k] * minv[i] * minv[j] *
                                     minv[k] / (s(i, j) * s(i, k) * s(j, k));
        // Positive, unlike the dipole triplet, with each pair diameter cubed.
        if (store.is_quapole && Q[i] != 0 && Q[j] != 0 && Q[k] != 0)
          store.gamma3(1, i, j, k) = 0.5625 * Q[i] * Q[i] * Q[j] * Q[j] * Q[k] * Q[k] * minv[i] * minv[j] * minv[k] /
                                     (p(s(i, j), 3) * p(s(i, k), 3) * p(s(j, k), 3));
        if (store.is_quadip && mu[i] != 0 && Q[j] != 0 && (mu[k] != 0 || Q[k] != 0)) {
          const double si = store.sigma[i], sj = store.sigma[j], sk = store.sigma[k];
          store.gamma3(2, i, j, k) = (si * mu[i] * mu[i] * minv[i]) *
                                     ((sj * mu[j] * mu[j] + 1.193735 * Q[j] * Q[j] / sj) * minv[j]) *
                                     (Q[k] * Q[k] / (sk * store.mseg[k])) /
                                     (p(s(i, j), 2) * p(s(i, k), 2) * p(s(j, k), 2));
        }
      }
}

}  // namespace eos_const
