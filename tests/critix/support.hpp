#pragma once
// Shared helpers of the Critix tests: loading a parameter file and calling the entry
// with blank-padded fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "critix/cr_fluid.hpp"
#include "critix/critix_library.hpp"
#include "critix/model.hpp"

namespace crtest {

inline std::string trimmed(const char* p, std::size_t n) {
  std::string s(p, n);
  const auto e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

inline std::string data_file(const char* name) { return std::string(ENTHALPIX_SOURCE_DIR) + "/data/fluids/" + name; }

// Loads water.cr of the source tree straight into the store (no data-folder look-up).
inline void load_water() {
  cr_fluid::Parameters p;
  ASSERT_TRUE(cr_fluid::read_parameter_file(data_file("water.cr"), p));
  cr_fluid::store.p = p;
  cr_fluid::store.d = cr_fluid::derive(p);
  double rmax = 0;
  critix::calc_rmax(rmax, 1e-16);
  cr_fluid::store.d.rmax = rmax;
}

inline std::string setfluid(const std::string& name) {
  char msg[80];
  std::string field = name;
  field.resize(256, ' ');
  cr_setfluid(field.data(), msg, field.size(), sizeof msg);
  return trimmed(msg, sizeof msg);
}

// One state of the entry, internal units.
struct State {
  double T, P, v, u, h, s, q, cv, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdvdT, dcvdT;
  std::string msg;
};

inline State tmdprop(const std::string& pair, double x, double y) {
  State st{};
  const double preset = -1234.5;
  double* outs[] = {&st.T, &st.P, &st.v, &st.u, &st.h, &st.s, &st.q, &st.cv, &st.dPdT, &st.dPdv, &st.d2PdT2,
                    &st.d2Pdv2, &st.d2PdvdT, &st.dcvdT};
  for (double* o : outs) *o = preset;
  char msg[80];
  cr_tmdprop(pair.data(), &x, &y, &st.T, &st.P, &st.v, &st.u, &st.h, &st.s, &st.q, &st.cv, &st.dPdT, &st.dPdv,
             &st.d2PdT2, &st.d2Pdv2, &st.d2PdvdT, &st.dcvdT, msg, pair.size(), sizeof msg);
  st.msg = trimmed(msg, sizeof msg);
  return st;
}

// Relative closeness with a floor for values near zero.
inline bool close(double a, double b, double rel, double abs_floor = 0.0) {
  return std::fabs(a - b) <= rel * std::fabs(b) + abs_floor;
}

}  // namespace crtest
