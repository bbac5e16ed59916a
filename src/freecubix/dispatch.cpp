// The state entry: a two-property state code selects a state solver; the
// phase compositions the solver leaves are handed back, also after a failure.
#include <algorithm>
#include <cmath>
#include <utility>

#include "freecubix/exports.hpp"
#include "freecubix/freecubix.hpp"

namespace freecubix {

// This table and inputs_of must agree case for case, since freecubixprops tests the slots
// inputs_of names before it runs the solver chosen here. The null result is what that entry turns
// into status 500.
Solver solver_of(int code) {
  switch (code) {
    case 1: return tp;
    case 2: return tv;
    case 3: return ts;
    case 4: return vp;
    case 5: return vu;
    case 6: return vh;
    case 7: return vs;
    case 8: return pu;
    case 9: return ph;
    case 10: return ps;
    case 11: return pvfrac;
    case 12: return tvfrac;
    case 13: return hs;
    case 15: return vvfrac;
    default: return nullptr;  // 14 and anything outside 1..15
  }
}

// The default answers {kV, kQ} for every code without a case, so call this only once solver_of has
// returned a solver.
std::pair<int, int> inputs_of(int code) {
  switch (code) {
    case 1: return {kT, kP};
    case 2: return {kT, kV};
    case 3: return {kT, kS};
    case 4: return {kV, kP};
    case 5: return {kV, kU};
    case 6: return {kV, kH};
    case 7: return {kV, kS};
    case 8: return {kP, kU};
    case 9: return {kP, kH};
    case 10: return {kP, kS};
    case 11: return {kP, kQ};
    case 12: return {kT, kQ};
    case 13: return {kH, kS};
    default: return {kV, kQ};  // 15
  }
}

}  // namespace freecubix

ENTHALPIX_EXPORT void freecubixprops(const int* code, double* T, double* P, double* v, double* u, double* h,
                                     double* s, double* q, double* cv, double* cp, double* dpdt, double* dpdv,
                                     double* d2pdt2, double* d2pdv2, double* d2pdvdt, double* dcvdt, double* x,
                                     double* y, int* err) {
  using namespace freecubix;
  // The order has to match enum Slot, because the solvers address the values by slot number: q
  // stands at index 6, which is kQ.
  double* slots[15] = {T, P, v, u, h, s, q, cv, cp, dpdt, dpdv, d2pdt2, d2pdv2, d2pdvdt, dcvdt};
  if (const Solver solver = solver_of(*code)) {
    Sv st;
    // All 15 values go in, not just the two inputs, so a solver can find a caller's start value in
    // the other slots and no element of st is left uninitialised.
    for (int k = 0; k < 15; ++k) st[k] = *slots[k];
    const auto [in1, in2] = inputs_of(*code);
    // A NaN compares false with every bound, so the range checks would let it
    // through and a search would answer with one of its ends.
    *err = std::isfinite(st[in1]) && std::isfinite(st[in2]) ? solver(st) : kNotANumber;
    // The copy back also runs after a failure, so the caller's arguments then hold whatever the
    // solver left. With kNotANumber no solver ran and they come back unchanged.
    for (int k = 0; k < 15; ++k) *slots[k] = st[k];
  } else {
    *err = 500;
  }
  // Only the first ncomp entries of x and y are written. With status 500 they are those of an
  // earlier call.
  const int n = g.fluid.ncomp;
  std::copy(g.compositions.x.begin(), g.compositions.x.begin() + n, x);
  std::copy(g.compositions.y.begin(), g.compositions.y.begin() + n, y);
}

ENTHALPIX_EXPORT void fcx_vu_zflow(double* T, double* P, const double* v, const double* u, double* h, double* s,
                                   double* q, double* cv, double* dpdt, double* dpdv, double* d2pdt2, double* d2pdv2,
                                   double* d2pdvdt, double* dcvdt, int* err) {
  using namespace freecubix;
  // The state starts from zeros, so the incoming T is not used as a start value.
  Sv st{};
  st[kV] = *v;
  st[kU] = *u;
  *err = std::isfinite(*v) && std::isfinite(*u) ? vu_vap(st) : kNotANumber;
  *T = st[kT];
  // Any nonzero status ends here with T alone written; for a v or u that is not finite, that T is
  // 0.
  if (*err != 0) return;
  *P = st[kP];
  *h = st[kH];
  *s = st[kS];
  *q = st[kQ];
  *cv = st[kCv];
  *dpdt = st[kDpdt];
  *dpdv = st[kDpdv];
  *d2pdt2 = st[kD2pdt2];
  *d2pdv2 = st[kD2pdv2];
  *d2pdvdt = st[kD2pdvdt];
  *dcvdt = st[kDcvdt];
}
