// Property sets at a state point and the single-phase state solvers: the fluid as
// one homogeneous phase (the mixture at z when more than one component is loaded) on
// the cubic's root of lower Gibbs energy at a given (T, P), every pair but TP and Tv
// by a root search between the limits of the fluid's temperature-pressure range.
#include <cmath>

#include "common/brent.hpp"
#include "cubix/cubix_eos.hpp"

using cubix::cx;

namespace cx_tmdstate {

void calc_allprimprops(double T, double P, int phase, double& v, double& h, double& s, double& u, int& status) {
  double a = 0, b = 0;
  cx_ab_module::calc_ab(0, T, a, b);
  status = 0;
  cx_calc_v::calc_v(a, b, T, P, phase, v, status);
  if (status != 0) return;
  cx_hsu::calc_hsu(T, P, v, a, b, h, s, u, status);
}

void calc_allprimpropsmix(double T, double P, const double* x, int phase, double& v, double& h, double& s,
                          double& u, int& status) {
  double a = 0, b = 0;
  cx_ab_module::calc_abmix(x, T, a, b);
  status = 0;
  cx_calc_v::calc_v(a, b, T, P, phase, v, status);
  if (status != 0) return;
  cx_hsu::calc_hsumix(cx.fluid.n, x, T, P, v, a, b, h, s, u, status);
}

void calc_allsecprops(int i, double T, double P, double v, double a, double b, double& cv, double& dpdt,
                      double& dpdv, double& d2pdt2, double& d2pdv2, double& d2pdvdt, double& dcvdt, int& status) {
  dpdt = cx_calc_p::calc_dp_dt(b, v);
  cv = cx_calc_cv::calc_cv(i, P, T, v, b, status);
  dcvdt = cx_calc_cv::calc_dcv_dt(i, T, v, b, status);
  dpdv = cx_calc_p::calc_dp_dv(a, b, T, v);
  d2pdv2 = cx_calc_p::calc_d2p_dv2(a, b, T, v);
  d2pdvdt = cx_calc_p::calc_d2p_dvdt(b, v);
  d2pdt2 = cx_calc_p::calc_d2p_dt2(b, v);
}

void calc_allsecpropsmix(double T, double P, double v, double a, double b, double& cv, double& dpdt, double& dpdv,
                         double& d2pdt2, double& d2pdv2, double& d2pdvdt, double& dcvdt, int& status) {
  dpdt = cx_calc_p::calc_dp_dtmix(a, b, T, v);
  cv = cx_calc_cv::calc_cvmix(T, P, v, a, b, status);
  dcvdt = cx_calc_cv::calc_dcvmix_dt(T, v, a, b, status);
  dpdv = cx_calc_p::calc_dp_dv(a, b, T, v);
  d2pdv2 = cx_calc_p::calc_d2p_dv2(a, b, T, v);
  d2pdvdt = cx_calc_p::calc_d2p_dvdtmix(a, b, T, v);
  d2pdt2 = cx_calc_p::calc_d2p_dt2mix(a, b, T, v);
}

namespace {

// a and b of the fluid at T: component 1 alone, or the mixture at z.
void fluid_ab(double T, double& a, double& b) {
  if (cx.fluid.n > 1)
    cx_ab_module::calc_abmix(cx.fluid.z, T, a, b);
  else
    cx_ab_module::calc_ab(0, T, a, b);
}

void fluid_hsu(double T, double P, double v, double a, double b, double& h, double& s, double& u, int& status) {
  if (cx.fluid.n > 1)
    cx_hsu::calc_hsumix(cx.fluid.n, cx.fluid.z, T, P, v, a, b, h, s, u, status);
  else
    cx_hsu::calc_hsu(T, P, v, a, b, h, s, u, status);
}

// The search over slot `vary` of `rec` for the value at which `inner` writes the
// target held in slot `match`. Returns the status; `root` is the root, 0 after 107
// or an inner failure, the last iterate after 108.
int search(Solver1ph inner, double x1, double x2, double* rec, int vary, int match, double& root,
           bool verify = true) {
  int status = 0;
  auto eval = [&](double x, double& fx) {
    rec[vary] = x;
    fx = cx_delta_1ph(inner, status, rec, match);
    return status == 0;
  };
  double fa = 0, fb = 0;
  root = 0;
  if (!eval(x1, fa)) return status;
  if (fa == 0) {
    root = x1;
    return 0;
  }
  if (!eval(x2, fb)) return status;
  if (fb == 0) {
    root = x2;
    return 0;
  }
  if (common::same_sign(fa, fb)) return 107;
  int err = 0;
  const double r = common::brent(eval, x1, x2, fa, fb, 0.0, err);
  if (status != 0) return status;
  root = r;
  if (err != 0 || !verify) return err;
  // The record then holds the state of the root itself, and a bracket that closed on
  // a jump of the residual (a root of the cubic appearing or vanishing) is no state.
  const double target = rec[match];
  double fr = 0;
  if (!eval(r, fr)) {
    root = 0;
    return status;
  }
  if (!(std::fabs(fr) <= 1e-7 * std::fabs(target) + 1e-6)) return 108;
  return 0;
}

// A search on T over [thighest, tlowest] with the given pair in the record; the
// outputs other than T come from the record on success.
int t_search(Solver1ph inner, int match, double& T, double& P, double& v, double& u, double& h, double& s,
             bool verify = true) {
  const auto& f = cx.fluid;
  double rec[6] = {0, P, v, u, h, s};
  double root = 0;
  const int st = search(inner, f.thighest, f.tlowest, rec, 0, match, root, verify);
  T = root;
  if (st != 0) return st;
  P = rec[1];
  v = rec[2];
  u = rec[3];
  h = rec[4];
  s = rec[5];
  return 0;
}

// The state (T, s) by a search on v between the vapour roots at phighest and plowest.
int ts_search(double& T, double& P, double& v, double& u, double& h, double& s) {
  const auto& f = cx.fluid;
  double vA = 0, vB = 0, s_tmp = 0;
  double a = 0, b = 0;
  int st = 0;
  fluid_ab(T, a, b);
  cx_calc_v::calc_v(a, b, T, f.phighest, 1, vA, st);
  fluid_hsu(T, f.phighest, vA, a, b, h, s_tmp, u, st);
  fluid_ab(T, a, b);
  cx_calc_v::calc_v(a, b, T, f.plowest, 1, vB, st);
  fluid_hsu(T, f.plowest, vB, a, b, h, s_tmp, u, st);
  double rec[6] = {T, 0, 0, 0, 0, s};
  double root = 0;
  st = search(tv_1ph, vA, vB, rec, 2, 5, root);
  v = root;
  if (st != 0) return st;
  P = rec[1];
  u = rec[3];
  h = rec[4];
  return 0;
}

}  // namespace

double cx_delta_1ph(Solver1ph f, int& status, double* rec, int k) {
  const double target = rec[k];
  status = f(rec[0], rec[1], rec[2], rec[3], rec[4], rec[5]);
  const double computed = rec[k];
  rec[k] = target;
  return status == 0 ? target - computed : 0;
}

double cx_brent_root_1ph(Solver1ph f, double x1, double x2, int& status, double* rec, const int* idx) {
  double root = 0;
  status = search(f, x1, x2, rec, idx[0], idx[1], root);
  return root;
}

int tp_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  double a = 0, b = 0, vv = 0;
  int status = 0;
  fluid_ab(T, a, b);
  // Of three roots the one of lower Gibbs energy: the stable single phase (a methanol/
  // water liquid at 10 bar, 50 C came back as its metastable vapour root).
  cx_calc_v::calc_v(a, b, T, P, 2, vv, status);
  if (status != 0) return status;
  v = vv;
  fluid_hsu(T, P, v, a, b, h, s, u, status);
  return status;
}

int tv_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  double a = 0, b = 0;
  int status = 0;
  fluid_ab(T, a, b);
  // Never below the range's lowest pressure, so that the caloric routine sees P > 0.
  P = std::max(cx_calc_p::calc_p(T, v, a, b), cx.fluid.plowest);
  fluid_hsu(T, P, v, a, b, h, s, u, status);
  return status;
}

int vp_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  return t_search(tv_1ph, 1, T, P, v, u, h, s);
}
int vu_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  return t_search(tv_1ph, 3, T, P, v, u, h, s);
}
int vh_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  return t_search(tv_1ph, 4, T, P, v, u, h, s);
}
int vs_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  return t_search(tv_1ph, 5, T, P, v, u, h, s);
}
int pu_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  return t_search(tp_1ph, 3, T, P, v, u, h, s);
}
int ph_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  return t_search(tp_1ph, 4, T, P, v, u, h, s);
}
int ps_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  return t_search(tp_1ph, 5, T, P, v, u, h, s);
}

// ph_1ph as the inner evaluation of hs_1ph: its result is checked by the outer search.
static int ph_1ph_inner(double& T, double& P, double& v, double& u, double& h, double& s) {
  return t_search(tp_1ph, 4, T, P, v, u, h, s, false);
}

int ts_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  return ts_search(T, P, v, u, h, s);
}

int hs_1ph(double& T, double& P, double& v, double& u, double& h, double& s) {
  const auto& f = cx.fluid;
  double a = 0, b = 0, sA = 0, hA = 0;
  int st = 0;
  const double th = f.thighest;
  fluid_ab(th, a, b);
  cx_calc_v::calc_v(a, b, th, f.phighest, 1, v, st);
  if (st == 0) fluid_hsu(th, f.phighest, v, a, b, hA, sA, u, st);
  double phi = f.phighest;
  if (st == 0 && s > sA) {
    double t2 = th, p2 = 0, v2 = 0, u2 = 0, h2 = 0, s2 = s;
    const int st2 = ts_search(t2, p2, v2, u2, h2, s2);
    v = v2;
    if (st2 == 0) {
      phi = p2;
      u = u2;
    }
  }
  double rec[6] = {0, 0, 0, 0, h, s};
  double root = 0;
  st = search(ph_1ph_inner, phi, f.plowest, rec, 1, 5, root);
  P = root;
  if (st != 0) return st;
  T = rec[0];
  v = rec[2];
  u = rec[3];
  return 0;
}

}  // namespace cx_tmdstate
