#pragma once
// Helpers of the tests that call the public C interface: a unit set and the
// complete property set of one state, with the message cut to its text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "enthalpix/enthalpix.h"
#include "fields.hpp"

namespace support {

inline void units(const char* set) {
  char msg[80];
  setunits(set, "PerMass", "", "", msg, std::strlen(set), 7, 0, 0, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
}

struct State {
  double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, c, al, be, ch, fi, ks, ps, ze, th, ka, ga, eta, la;
  std::string msg;
};

inline State all(const char* spec, double in1, double in2) {
  State st;
  char msg[120];
  allprops(spec, &in1, &in2, &st.P, &st.T, &st.v, &st.d, &st.h, &st.s, &st.u, &st.q, st.x, st.y, &st.cv, &st.cp,
           &st.c, &st.al, &st.be, &st.ch, &st.fi, &st.ks, &st.ps, &st.ze, &st.th, &st.ka, &st.ga, &st.eta, &st.la, msg,
           std::strlen(spec), sizeof msg);
  st.msg = trimmed(msg, sizeof msg);
  return st;
}

}  // namespace support
