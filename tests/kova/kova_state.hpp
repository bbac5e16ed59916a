#pragma once
// The fifteen property slots of the real-fluid entry as one record, for the Kova tests.
#include <cmath>

#include "common/notavail.hpp"
#include "kova/kova.hpp"

namespace kova_test {

struct State {
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, x = 0, cv = 0, lnphi = 0, dPdT = 0, dPdv = 0,
         d2PdT2 = 0, d2Pdv2 = 0, d2PdTdv = 0, dcvdT = 0;
};

inline int propzz(State& st, int pair, int code) {
  int err = -1;
  kova::propzz(st.T, st.P, st.v, st.u, st.h, st.s, st.x, st.cv, st.lnphi, st.dPdT, st.dPdv,
               st.d2PdT2, st.d2Pdv2, st.d2PdTdv, st.dcvdT, pair, code, err);
  return err;
}

// A full state from (T, P) or from (T, x).
inline State at_tp(double T, double P, int code) {
  State st;
  st.T = T;
  st.P = P;
  propzz(st, 1, code);
  return st;
}
inline State at_tx(double T, double x, int code) {
  State st;
  st.T = T;
  st.x = x;
  propzz(st, 12, code);
  return st;
}

// The two given values of a one-phase pair code taken from a known state, everything else 0:
// the request that must find that state again.
inline State given(const State& ref, int pair) {
  State st;
  switch (pair) {
    case 1: st.T = ref.T, st.P = ref.P; break;
    case 2: st.T = ref.T, st.v = ref.v; break;
    case 3: st.T = ref.T, st.s = ref.s; break;
    case 4: st.P = ref.P, st.v = ref.v; break;
    case 5: st.v = ref.v, st.u = ref.u; break;
    case 6: st.v = ref.v, st.h = ref.h; break;
    case 7: st.v = ref.v, st.s = ref.s; break;
    case 8: st.P = ref.P, st.u = ref.u; break;
    case 9: st.P = ref.P, st.h = ref.h; break;
    case 10: st.P = ref.P, st.s = ref.s; break;
    case 13: st.h = ref.h, st.s = ref.s; break;
  }
  return st;
}

inline double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// Every value a successful answer carries is a number.
inline bool all_valid(const State& st) {
  for (double q : {st.T, st.P, st.v, st.u, st.h, st.s, st.x})
    if (!common::is_valid(q)) return false;
  return true;
}

}  // namespace kova_test
