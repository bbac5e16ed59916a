// Single-phase state solvers (see tmdstate_1ph.hpp).
#include "chainpolar/states/tmdstate_1ph.hpp"

#include <algorithm>
#include <cmath>

#include "chainpolar/states/brent_root.hpp"
#include "chainpolar/eos/calc_hsu_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/fluid_module.hpp"

namespace tmdstate_1ph {

namespace {

using fluid_module::store;
using brent_root_module::brent_root_1ph;
using brent_root_module::kH;
using brent_root_module::kP;
using brent_root_module::kS;
using brent_root_module::kT;
using brent_root_module::kU;
using brent_root_module::kV;
using brent_root_module::no_errors;

using Fn = void (*)(double&, double&, double&, double&, double&, double&, std::string&);

// The root at (T, P) and its caloric values. A failed density search keeps its
// message (calc_hsu would report success on the last iterate).
void on_root(int phase, double T, double P, double& v, double& u, double& h, double& s, std::string& msg) {
  std::string vmsg;
  calc_vrho_module::calc_v(T, P, phase, v, vmsg);
  calc_hsu_module::calc_hsu(T, P, v, h, s, u, msg);
  if (!no_errors(vmsg)) msg = vmsg;
}

// One search of slot `varied` on f from a to b matching slot `matched`; the
// record is the caller's saved one. Returns the varied value.
double search(Fn f, double a, double b, double* vars, int* ptr, int varied, int matched, std::string& msg) {
  ptr[0] = varied;
  ptr[1] = matched;
  return brent_root_1ph(f, a, b, vars, ptr, msg);
}

// Search in T (1000 K .. 150 K) with T written back and, on success, the three
// outputs other than T and the two inputs copied from the record.
struct TSearch {
  double vars[6] = {};
  int ptr[2] = {};
};

// Copies the record into the arguments except the inputs `in1`, `in2` and T.
void copy_out(const double* vars, int in1, int in2, double& P, double& v, double& u, double& h, double& s) {
  double* out[6] = {nullptr, &P, &v, &u, &h, &s};
  for (int k = 1; k < 6; ++k)
    if (k != in1 && k != in2) *out[k] = vars[k];
}

// T at given v and caloric slot k on tv_1ph (no retries).
void v_caloric(TSearch& st, int k, double& T, double& P, double& v, double& u, double& h, double& s,
               std::string& msg) {
  const double in[6] = {T, P, v, u, h, s};
  st.vars[kV] = v;
  st.vars[k] = in[k];
  msg = "No errors";
  T = search(tv_1ph, 1000.0, 150.0, st.vars, st.ptr, kT, k, msg);
  if (no_errors(msg)) copy_out(st.vars, kV, k, P, v, u, h, s);
}

// T at given P and caloric slot k on root function f, with up to 5 retries.
void p_caloric(TSearch& st, Fn f, int k, double& T, double& P, double& v, double& u, double& h, double& s,
               std::string& msg) {
  const double in[6] = {T, P, v, u, h, s};
  double lo = 150.0, hi = 1000.0;
  msg = "No errors";
  for (int attempt = 0; attempt <= 5; ++attempt) {
    if (attempt > 0) {
      msg = "No errors";
      lo *= 1.05;
      hi *= 0.95;
    }
    st.vars[kP] = P;
    st.vars[k] = in[k];
    T = search(f, hi, lo, st.vars, st.ptr, kT, k, msg);
    if (no_errors(msg)) break;
  }
  // A state between the fluid's lowest temperature and 150 K lies outside every
  // bracket above: last, the fluid's own range.
  if (!no_errors(msg) && store.tlowest < 150.0 && store.tlowest > 0 && store.tlowest < store.thighest) {
    msg = "No errors";
    st.vars[kP] = P;
    st.vars[k] = in[k];
    T = search(f, std::min(store.thighest, 1000.0), store.tlowest, st.vars, st.ptr, kT, k, msg);
  }
  if (no_errors(msg)) copy_out(st.vars, kP, k, P, v, u, h, s);
}

// The entropy of the ph state at (P, h) on root function f; false when f finds none.
bool s_on_isenthalp(Fn f, double P, double h, double& s) {
  double T = 0, v = 0, u = 0;
  std::string msg;
  s = 0;
  f(T, P, v, u, h, s, msg);
  return no_errors(msg);
}

// Upper pressure end for the (h, s) search when the isenthalp h has no state
// at 1e8 Pa on f (a cold liquid: at fixed h the temperature falls as the
// pressure rises and leaves the temperature range of the ph search): bisection
// in ln P between 1e8 Pa and 1000 Pa for a pressure with a state whose entropy
// lies below s (the entropy falls with pressure along an isenthalp, so the state
// lies between it and 1000 Pa). False when none is found.
bool hs_upper_end(Fn f, double h, double s, double& P_top) {
  double s_lo = 0;
  if (!s_on_isenthalp(f, 1000.0, h, s_lo) || !(s_lo > s)) return false;
  double lo = std::log(1000.0), hi = std::log(1e8);
  for (int k = 0; k < 60 && hi - lo > 1e-12; ++k) {
    const double mid = 0.5 * (lo + hi);
    double sm = 0;
    if (!s_on_isenthalp(f, std::exp(mid), h, sm)) {
      hi = mid;  // beyond the isenthalp's reach
    } else if (sm < s) {
      P_top = std::exp(mid);
      return true;
    } else {
      lo = mid;  // the state lies at a higher pressure
    }
  }
  return false;
}

// P at given h and s on a ph search (f = ph_lph or ph_vph).
void h_s(TSearch& st, Fn f, double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  st.vars[kH] = h;
  st.vars[kS] = s;
  msg = "No errors";
  P = search(f, 1e8, 1000.0, st.vars, st.ptr, kP, kS, msg);
  if (!no_errors(msg)) {
    double s_top = 0, P_top = 0;
    if (!s_on_isenthalp(f, 1e8, h, s_top) && hs_upper_end(f, h, s, P_top)) {
      st.vars[kH] = h;
      st.vars[kS] = s;
      msg = "No errors";
      P = search(f, P_top, 1000.0, st.vars, st.ptr, kP, kS, msg);
    }
  }
  if (no_errors(msg)) {
    T = st.vars[kT];
    v = st.vars[kV];
    u = st.vars[kU];
  }
}

}  // namespace

void tp_lph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  on_root(1, T, P, v, u, h, s, msg);
}

void tp_vph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  on_root(2, T, P, v, u, h, s, msg);
}

void tv_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  calc_p_module::calc_p(T, v, P);
  calc_hsu_module::calc_hsu(T, P, v, h, s, u, msg);
}

void pv_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  st.vars[kP] = P;
  st.vars[kV] = v;
  msg = "No errors";
  T = search(tv_1ph, 1000.0, 150.0, st.vars, st.ptr, kT, kP, msg);
  if (no_errors(msg)) copy_out(st.vars, kP, kV, P, v, u, h, s);
}

void vu_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  v_caloric(st, kU, T, P, v, u, h, s, msg);
}

void vh_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  v_caloric(st, kH, T, P, v, u, h, s, msg);
}

void vs_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  v_caloric(st, kS, T, P, v, u, h, s, msg);
}

void ts_1ph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  double va = 0, vb = 0, sa = 0, sb = 0;
  on_root(2, T, 1e8, va, u, h, sa, msg);
  if (!no_errors(msg)) return;
  on_root(2, T, 1000.0, vb, u, h, sb, msg);
  if (!no_errors(msg)) return;
  st.vars[kT] = T;
  st.vars[kS] = s;
  v = search(tv_1ph, va, vb, st.vars, st.ptr, kV, kS, msg);
  if (no_errors(msg)) copy_out(st.vars, kV, kS, P, v, u, h, s);
}

void pu_lph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  p_caloric(st, tp_lph, kU, T, P, v, u, h, s, msg);
}

void pu_vph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  p_caloric(st, tp_vph, kU, T, P, v, u, h, s, msg);
}

void ph_lph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  p_caloric(st, tp_lph, kH, T, P, v, u, h, s, msg);
}

void ph_vph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  p_caloric(st, tp_vph, kH, T, P, v, u, h, s, msg);
}

void ps_lph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  p_caloric(st, tp_lph, kS, T, P, v, u, h, s, msg);
}

void ps_vph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  p_caloric(st, tp_vph, kS, T, P, v, u, h, s, msg);
}

void hs_lph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  h_s(st, ph_lph, T, P, v, u, h, s, msg);
}

void hs_vph(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
  static TSearch st;
  h_s(st, ph_vph, T, P, v, u, h, s, msg);
}

}  // namespace tmdstate_1ph
