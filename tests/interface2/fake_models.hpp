#pragma once
// Stand-in models for the request-interface tests: an ideal gas with constant
// heat capacities that answers every property and all six pressure derivatives
// analytically, and that reports a two-phase state with two fixed saturated phases
// when asked for a quality between 0 and 1 ("Tq").
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "core/adapters/frame.hpp"
#include "core/interface/state.hpp"

namespace fake {

inline constexpr double R = 287.0;    // J/(kg K)
inline constexpr double cvJ = 718.0;  // J/(kg K)
inline constexpr double cpJ = R + cvJ;
inline constexpr double T0 = 273.15;

inline void put(char* msg, std::size_t n, std::string_view s) {
  for (std::size_t i = 0; i < n; ++i) msg[i] = i < s.size() ? s[i] : ' ';
}

// One state of the stand-in model in internal units.
struct State {
  double P, T, v, d, h, s, u, q, cv;
  double D[6];
};

// Saturated phases of the two-phase stand-in at any temperature.
inline State saturated(double T, double q) {
  State st{};
  const double T_K = T + T0;
  st.T = T;
  st.P = 5.0;
  st.q = q;
  if (q == 0.0) {
    st.v = 0.001, st.s = 1.2, st.u = 500.0, st.cv = 3.9;
    const double D[6] = {1.0e6, -2.0e12, 1.0e3, 3.0e16, -1.0e9, -2.0};
    for (int i = 0; i < 6; ++i) st.D[i] = D[i];
  } else {
    st.v = 0.4, st.s = 6.8, st.u = 2550.0, st.cv = 1.6;
    const double D[6] = {1.4e3, -1.2e6, -2.0, 6.0e6, -3.5e3, 0.01};
    for (int i = 0; i < 6; ++i) st.D[i] = D[i];
  }
  st.d = 1.0 / st.v;
  st.h = st.u + st.P * 100.0 * st.v;
  (void)T_K;
  return st;
}

// The ideal gas at (P bar, T degrees Celsius), or a two-phase state for "Tq".
inline bool state_of(std::string_view spec, double in1, double in2, State& st) {
  const std::string_view pair = spec.substr(0, std::min<std::size_t>(2, spec.size()));
  if (pair == "Tq") {
    if (in2 <= 0.0 || in2 >= 1.0) {
      st = saturated(in1, in2 <= 0.0 ? 0.0 : 1.0);
      return true;
    }
    const State l = saturated(in1, 0.0), g = saturated(in1, 1.0);
    st = l;
    st.q = in2;
    st.v = l.v + in2 * (g.v - l.v);
    st.d = 1.0 / st.v;
    st.s = l.s + in2 * (g.s - l.s);
    st.u = l.u + in2 * (g.u - l.u);
    st.h = l.h + in2 * (g.h - l.h);
    return true;
  }
  double P = 0, T = 0;
  if (pair == "PT") {
    P = in1, T = in2;
  } else if (pair == "Pv" || pair == "Pd") {
    P = in1;
    const double v = pair == "Pv" ? in2 : 1.0 / in2;
    T = P * 1e5 * v / R - T0;
  } else if (pair == "Tv" || pair == "Td") {
    T = in1;
    const double v = pair == "Tv" ? in2 : 1.0 / in2;
    P = R * (T + T0) / v / 1e5;
  } else if (pair == "Ph") {
    P = in1;
    T = in2 * 1000.0 / cpJ - T0;
  } else {
    return false;
  }
  const double T_K = T + T0, P_Pa = P * 1e5;
  if (T_K <= 0 || P_Pa <= 0) return false;
  st.P = P;
  st.T = T;
  st.v = R * T_K / P_Pa;
  st.d = 1.0 / st.v;
  st.h = cpJ * T_K / 1000.0;
  st.u = cvJ * T_K / 1000.0;
  st.s = (cpJ * std::log(T_K / 298.15) - R * std::log(P / 1.0)) / 1000.0;
  st.q = 1.0;
  st.cv = cvJ / 1000.0;
  const double v = st.v;
  st.D[0] = R / v;
  st.D[1] = -R * T_K / (v * v);
  st.D[2] = 0.0;
  st.D[3] = 2.0 * R * T_K / (v * v * v);
  st.D[4] = -R / (v * v);
  st.D[5] = 0.0;
  return true;
}

// When set, the property set answers like a model that delivers the state but
// not its derivatives.
inline bool answer_101 = false;

inline void allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int*,
                     const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  State st{};
  if (!state_of(pair.field, *in1, *in2, st)) {
    put(msg, msg_len, "Error in Fake: calculation of properties as function of " + std::string(pair.two()) +
                          " not available.");
    return;
  }
  *o.P = st.P, *o.T = st.T, *o.v = st.v, *o.d = st.d, *o.h = st.h, *o.s = st.s, *o.u = st.u, *o.q = st.q;
  *o.cv = st.cv;
  for (int i = 0; i < 6; ++i) *o.D[i] = st.D[i];
  *o.eta = 1.8e-5;
  *o.lambda = 0.026;
  o.x[0] = 1.0 - (st.q > 0 ? 1.0 : 0.0);
  o.y[0] = 1.0;
  put(msg, msg_len, answer_101 ? "Error in RefProp: [CFD_PROP Error 101] derivatives missing" : "No errors");
}

inline double prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* name,
                   char* msg, std::size_t name_len, std::size_t msg_len) {
  State st{};
  if (!state_of(pair.field, *in1, *in2, st)) {
    put(msg, msg_len, "Error in Fake: calculation of properties as function of " + std::string(pair.two()) +
                          " not available.");
    return common::NA;
  }
  std::string n(name, name_len);
  n.erase(n.find_last_not_of(' ') + 1);
  put(msg, msg_len, "No errors");
  if (n == "P") return st.P;
  if (n == "T") return st.T;
  if (n == "v") return st.v;
  if (n == "d") return st.d;
  if (n == "h") return st.h;
  if (n == "s") return st.s;
  if (n == "u") return st.u;
  if (n == "q") return st.q;
  if (n == "cv") return st.cv;
  if (n == "dP_dT") return st.D[0];
  if (n == "dP_dv") return st.D[1];
  if (n == "d2P_dT2") return st.D[2];
  if (n == "d2P_dv2") return st.D[3];
  if (n == "d2P_dTdv") return st.D[4];
  if (n == "dCv_dT") return st.D[5];
  put(msg, msg_len, "Error in Fake: calculation of " + n + " not available.");
  return common::NA;
}

inline double getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  std::string k(key, key_len);
  k.erase(k.find_last_not_of(' ') + 1);
  put(msg, msg_len, "No errors");
  if (k == "M_mol") return 0.028;
  if (k == "T_crit") return 100.0;
  if (k == "P_crit") return 50.0;
  if (k == "T_min") return -200.0;
  if (k == "T_max") return 1000.0;
  put(msg, msg_len, "Error in Enthalpix: for Fake no info available for " + k + ".");
  return 0.0;
}

inline adapter_frame::AdapterOps ops() {
  adapter_frame::AdapterOps a{};
  a.model = "Fake";
  a.allprops = allprops;
  a.prop = prop;
  a.getinfo = getinfo;
  return a;
}

// Serves the model "Kova" with the stand-in for one test; ncmp components as the
// caller gave them.
class FakeGas : public testing::Test {
 protected:
  void SetUp() override {
    enthalpix_units::units = {};  // the unit set as at load, whatever an earlier case chose
    // The stand-in plays Kova's role flags as well.
    if (const adapter_frame::AdapterOps* real = adapter_frame::adapter_ops(adapter_frame::Model::Kova))
      ops_.flags = real->flags;
    saved_ = adapter_frame::replace_adapter(adapter_frame::Model::Kova, &ops_);
    select(1);
  }
  void TearDown() override {
    adapter_frame::replace_adapter(adapter_frame::Model::Kova, saved_);
    answer_101 = false;
  }
  static void select(int ncmp) {
    auto& s = enthalpix_base::selection;
    s.modelname = s.modelalias = s.sublibrary = "Kova";
    s.name_model = s.alias_model = adapter_frame::Model::Kova;
    s.usr_ncmp = s.ncmps = ncmp;
    for (int i = 0; i < ncmp; ++i) {
      s.usr_cmp[i] = "gas" + std::to_string(i);
      s.usr_cnc[i] = 1.0 / ncmp;
      s.dropped[i] = false;
    }
  }
  adapter_frame::AdapterOps ops_ = ops();
  const adapter_frame::AdapterOps* saved_ = nullptr;
};

}  // namespace fake
