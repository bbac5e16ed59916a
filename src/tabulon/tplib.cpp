/*
 * Evaluates an element's polynomial u(v, s) and its derivatives, inverts an input pair to (v, s)
 * on it by Newton iteration, and forms the other properties from the derivatives at that point.
 * calctmdprops runs that whole path: method code of the loaded table, inversion by pair, one
 * evaluation of the derivatives, property formulas. Saturation requests bypass the polynomial and
 * interpolate linearly between two neighbouring saturation records, while transport properties use
 * coefficient rows of their own in (v, u). The fluid data, method word and records are shared
 * state, so a table has to be loaded first. Failures are reported as text in errmsg, which is set
 * here but not cleared.
 */
#include "tabulon/tplib.hpp"

#include <cmath>

#include "common/fortran_io.hpp"
#include "common/notavail.hpp"
#include "tabulon/checkph.hpp"
#include "tabulon/tables.hpp"

namespace tplib {

namespace {

// Falling factorial i (i-1) ... (i-k+1).
constexpr double fall(int i, int k) {
  // The product is empty for k = 0 and gives 1, so plain values need no special case. For i = 3, k
  // = 2 it is 3 * 2 = 6, the factor in (v^3)'' = 6 v.
  double r = 1;
  for (int m = 0; m < k; ++m) r *= (i - m);
  return r;
}

// d^kv/dv^kv d^ks/ds^ks of the N x N form, nested in v inside each power of s,
// then in s.
template <int N>
double deriv(const double* a, double v, double s, int kv, int ks) {
  // Both Horner loops stop at the derivative order because lower powers vanish. For N = 4, kv = 1
  // and a row a0..a3 the inner loop builds (3 a3 v + 2 a2) v + a1.
  double outer = 0.0;
  for (int j = N - 1; j >= ks; --j) {
    double row = 0.0;
    for (int i = N - 1; i >= kv; --i) row = row * v + a[i + N * j] * fall(i, kv);
    outer = outer * s + row * fall(j, ks);
  }
  return outer;
}

}  // namespace

double u_vs_bl(const double* a, double v, double s) { return a[0] + a[1] * v + a[2] * s + a[3] * v * s; }
double dudv_vs_bl(const double* a, double s) { return a[1] + a[3] * s; }
double duds_vs_bl(const double* a, double v) { return a[2] + a[3] * v; }
// The form is linear in v and in s taken singly, so the pure second derivatives are zero and only
// the mixed one, a[3], remains.
double d2udv2_vs_bl() { return 0.0; }
double d2uds2_vs_bl() { return 0.0; }
double d2udvds_vs_bl(const double* a) { return a[3]; }
double d3udv3_vs_bl() { return 0.0; }

double u_vs_bq(const double* a, double v, double s) { return deriv<3>(a, v, s, 0, 0); }
double dudv_vs_bq(const double* a, double v, double s) { return deriv<3>(a, v, s, 1, 0); }
double duds_vs_bq(const double* a, double v, double s) { return deriv<3>(a, v, s, 0, 1); }
// Two v-derivatives leave only the v^2 terms, at 2 + 3 j = 2, 5, 8, each with the factor 2; v
// itself drops out.
double d2udv2_vs_bq(const double* a, double s) { return 2 * (a[2] + a[5] * s + a[8] * s * s); }
double d2uds2_vs_bq(const double* a, double v) { return 2 * (a[6] + a[7] * v + a[8] * v * v); }
// a[4] belongs to v s, a[5] to v^2 s, a[7] to v s^2 and a[8] to v^2 s^2, hence the factors 1, 2, 2
// and 4.
double d2udvds_vs_bq(const double* a, double v, double s) { return a[4] + 2 * a[5] * v + 2 * a[7] * s + 4 * a[8] * v * s; }
double d3udv3_vs_bq() { return 0.0; }

double u_vs_bc(const double* a, double v, double s) { return deriv<4>(a, v, s, 0, 0); }
double dudv_vs_bc(const double* a, double v, double s) { return deriv<4>(a, v, s, 1, 0); }
double duds_vs_bc(const double* a, double v, double s) { return deriv<4>(a, v, s, 0, 1); }
double d2udv2_vs_bc(const double* a, double v, double s) { return deriv<4>(a, v, s, 2, 0); }
double d2uds2_vs_bc(const double* a, double v, double s) { return deriv<4>(a, v, s, 0, 2); }
double d2udvds_vs_bc(const double* a, double v, double s) { return deriv<4>(a, v, s, 1, 1); }
// Only the v^3 terms, at 3 + 4 j, survive three v-derivatives, with the factor 3! = 6.
double d3udv3_vs_bc(const double* a, double s) { return 6 * (a[3] + a[7] * s + a[11] * s * s + a[15] * s * s * s); }
// Despite the name this is the plain power form of the bicubic, with the same coefficient layout;
// calctransprops calls it with x = v and y = u.
double legendre(const double* a, double x, double y) { return u_vs_bc(a, x, y); }
double legendre_pdx(const double* a, double x, double y) { return dudv_vs_bc(a, x, y); }
double legendre_pdy(const double* a, double x, double y) { return duds_vs_bc(a, x, y); }

// Code 0, which method_code returns for an unknown word, ends in the default branch here and in
// the dispatchers below, without a message.
double u_vs(int code, const double* a, double v, double s) {
  switch (code) {
    case 1: return u_vs_bl(a, v, s);
    case 2: return u_vs_bq(a, v, s);
    case 3: return u_vs_bc(a, v, s);
    default: return 0.0;
  }
}
double dudv_vs(int code, const double* a, double v, double s) {
  switch (code) {
    case 1: return dudv_vs_bl(a, s);
    case 2: return dudv_vs_bq(a, v, s);
    case 3: return dudv_vs_bc(a, v, s);
    default: return 0.0;
  }
}
double duds_vs(int code, const double* a, double v, double s) {
  switch (code) {
    case 1: return duds_vs_bl(a, v);
    case 2: return duds_vs_bq(a, v, s);
    case 3: return duds_vs_bc(a, v, s);
    default: return 0.0;
  }
}
double d2udv2_vs(int code, const double* a, double v, double s) {
  switch (code) {
    case 1: return d2udv2_vs_bl();
    case 2: return d2udv2_vs_bq(a, s);
    case 3: return d2udv2_vs_bc(a, v, s);
    default: return 0.0;
  }
}
double d2uds2_vs(int code, const double* a, double v, double s) {
  switch (code) {
    case 1: return d2uds2_vs_bl();
    case 2: return d2uds2_vs_bq(a, v);
    case 3: return d2uds2_vs_bc(a, v, s);
    default: return 0.0;
  }
}
double d2udvds_vs(int code, const double* a, double v, double s) {
  switch (code) {
    case 1: return d2udvds_vs_bl(a);
    case 2: return d2udvds_vs_bq(a, v, s);
    case 3: return d2udvds_vs_bc(a, v, s);
    default: return 0.0;
  }
}
double d3udv3_vs(int code, const double* a, double s) {
  switch (code) {
    case 1: return d3udv3_vs_bl();
    case 2: return d3udv3_vs_bq();
    case 3: return d3udv3_vs_bc(a, s);
    default: return 0.0;
  }
}
void all_vs(int code, const double* a, double v, double s, double& u, double& u_v, double& u_s, double& u_vv,
            double& u_ss, double& u_vsd, double& u_vvv) {
  u = u_vs(code, a, v, s);
  u_v = dudv_vs(code, a, v, s);
  u_s = duds_vs(code, a, v, s);
  u_vv = d2udv2_vs(code, a, v, s);
  u_ss = d2uds2_vs(code, a, v, s);
  u_vsd = d2udvds_vs(code, a, v, s);
  u_vvv = d3udv3_vs(code, a, s);
}

// The match is exact, letter case and trailing blanks included.
int method_code(std::string_view m) {
  if (m == "bilinear") return 1;
  if (m == "biquadratic") return 2;
  if (m == "bicubic2" || m == "bicubic1") return 3;
  return 0;
}

namespace {

// Limit for one attempt. The solvers make up to two, so a failure is reported after 2000 steps.
constexpr int max_steps = 1000;

struct D {
  double u, u_v, u_s, u_vv, u_ss, u_vs, u_vvv;
};
// all_vs takes seven double references in a row, so the compiler cannot catch a swapped pair; the
// order here must follow its parameter list.
inline D at(int code, const double* a, double v, double s) {
  D d;
  all_vs(code, a, v, s, d.u, d.u_v, d.u_s, d.u_vv, d.u_ss, d.u_vs, d.u_vvv);
  return d;
}

// Newton on one unknown z (v when solve_v, else s), the other held at `other`.
// step(d) gives d; the update is z + sign * d.
template <class Step>
void solve1(int code, const double* a, bool solve_v, double& start, double other, double& z_out, double sign,
            const char* tag, std::string& errmsg, Step step) {
  double last_ratio = 0.0;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    // The second attempt starts 5 % lower. start is a reference, so the caller's value keeps the
    // reduction whether or not this attempt converges.
    if (attempt == 2) start = 0.95 * start;
    double z = start;
    z_out = z;
    for (int n = 1; n <= max_steps; ++n) {
      const D d = solve_v ? at(code, a, z, other) : at(code, a, other, z);
      // step receives its arguments in the order v, s whichever of the two is the unknown.
      const double dz = step(d, solve_v ? z : other, solve_v ? other : z);
      // The test comes before the update, so z_out keeps the point where the step was found small,
      // without that last step. A NaN step fails the comparison and the attempt runs to its limit.
      if (std::abs(dz / z) < 1e-8) return;
      z = z + sign * dz;
      z_out = z;
      last_ratio = dz / z;
    }
  }
  // Reached only after both attempts. z_out then holds the last iterate, not a solution, so the
  // caller has to look at errmsg.
  errmsg = std::string("Tabulon: convergence failure in -") + tag + "- calculation, err = " +
           common::fio::fmt_f(last_ratio, 12, 8);
}

// Newton on (v, s); step(d, v, s, dv, ds).
template <class Step>
void solve2(int code, const double* a, double* x0, double& v_out, double& s_out, const char* tag, std::string& errmsg,
            Step step) {
  double r1 = 0.0, r2 = 0.0;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    if (attempt == 2) {
      // Both start values shrink together, again in the caller's array.
      x0[0] = 0.95 * x0[0];
      x0[1] = 0.95 * x0[1];
    }
    double v = x0[0], s = x0[1];
    v_out = v;
    s_out = s;
    for (int n = 1; n <= max_steps; ++n) {
      const D d = at(code, a, v, s);
      double dv = 0, ds = 0;
      step(d, v, s, dv, ds);
      // Both relative steps have to be small at the same point. The limit is 1e-6 here against
      // 1e-8 in solve1.
      if (std::max(std::abs(dv / v), std::abs(ds / s)) < 1e-6) return;
      v += dv;
      s += ds;
      v_out = v;
      s_out = s;
      r1 = dv / v;
      r2 = ds / s;
    }
  }
  errmsg = std::string("Tabulon: converg. failure in -") + tag + "- calc., err1 = " + common::fio::fmt_f(r1, 12, 8) +
           " err2 = " + common::fio::fmt_f(r2, 12, 8);
}

}  // namespace

// P = -u_v, so the residual is F = P + u_v with the slope u_vv in v; Newton subtracts F / F',
// hence the sign -1.
void ps2vs(int code, const double* a, double& v_start, const double* x, double s, double& v, std::string& errmsg) {
  const double P = x[0];
  solve1(code, a, true, v_start, s, v, -1.0, "Ps", errmsg,
         [P](const D& d, double, double) { return (P + d.u_v) / d.u_vv; });
}
// T = u_s. The residual T - u_s has the slope -u_vs in v, which turns the Newton step positive.
void ts2vs(int code, const double* a, double& v_start, const double* x, double s, double& v, std::string& errmsg) {
  const double T = x[0];
  solve1(code, a, true, v_start, s, v, 1.0, "Ts", errmsg,
         [T](const D& d, double, double) { return (T - d.u_s) / d.u_vs; });
}
// h = u - v u_v. Differentiating the residual h - u + v u_v by v cancels the u_v terms and leaves
// v u_vv.
void hs2vs(int code, const double* a, double& v_start, const double* x, double s, double& v, std::string& errmsg) {
  const double h = x[0];
  solve1(code, a, true, v_start, s, v, -1.0, "hs", errmsg,
         [h](const D& d, double vv, double) { return (h - d.u + vv * d.u_v) / (vv * d.u_vv); });
}
// At fixed v the enthalpy of the surface rises with s by u_s - v u_vs, the divisor of this step.
void vh2vs(int code, const double* a, double& s_start, const double* x, double h, double& s, std::string& errmsg) {
  const double v = x[0];
  solve1(code, a, false, s_start, v, s, 1.0, "vh", errmsg,
         [h](const D& d, double vv, double) { return (h - d.u + vv * d.u_v) / (d.u_s - vv * d.u_vs); });
}
void vu2vs(int code, const double* a, double& s_start, const double* x, double u, double& s, std::string& errmsg) {
  const double v = x[0];
  solve1(code, a, false, s_start, v, s, 1.0, "vu", errmsg,
         [u](const D& d, double, double) { return (u - d.u) / d.u_s; });
}
// The same pressure residual as in ps2vs, but s is the unknown, so the slope is u_vs.
void pv2vs(int code, const double* a, double& s_start, const double* x, double v, double& s, std::string& errmsg) {
  const double P = x[0];
  solve1(code, a, false, s_start, v, s, -1.0, "Pv", errmsg,
         [P](const D& d, double, double) { return (P + d.u_v) / d.u_vs; });
}
void tv2vs(int code, const double* a, double& s_start, const double* x, double v, double& s, std::string& errmsg) {
  const double T = x[0];
  solve1(code, a, false, s_start, v, s, 1.0, "Tv", errmsg,
         [T](const D& d, double, double) { return (T - d.u_s) / d.u_ss; });
}

void ph2vs(int code, const double* a, double* x0, const double* x, double h, double& v, double& s,
           std::string& errmsg) {
  const double P = x[0];
  solve2(code, a, x0, v, s, "Ph", errmsg, [P, h](const D& d, double vv, double, double& dv, double& ds) {
    const double T = d.u_s;
    const double F1 = P + d.u_v;
    const double F2 = h - (d.u - vv * d.u_v);
    // Jacobian rows in (v, s) are (u_vv, u_vs) for F1 and (v u_vv, v u_vs - T) for F2. The
    // products v u_vv u_vs cancel in the determinant, and u_vv cancels once more from ds.
    const double det = -T * d.u_vv;
    dv = ((T - vv * d.u_vs) * F1 + d.u_vs * F2) / det;
    ds = (F2 - vv * F1) / T;
  });
}
void pu2vs(int code, const double* a, double* x0, const double* x, double u, double& v, double& s,
           std::string& errmsg) {
  const double P = x[0];
  solve2(code, a, x0, v, s, "Pu", errmsg, [P, u](const D& d, double, double, double& dv, double& ds) {
    const double T = d.u_s;
    const double F1 = P + d.u_v;
    const double F2 = u - d.u;
    // The second Jacobian row is (-u_v, -T), the negated slopes of u; dv and ds are Cramer's rule
    // for J d = -F.
    const double det = d.u_v * d.u_vs - T * d.u_vv;
    dv = (T * F1 + d.u_vs * F2) / det;
    ds = (-d.u_v * F1 - d.u_vv * F2) / det;
  });
}
void pt2vs(int code, const double* a, double* x0, const double* x, double t, double& v, double& s,
           std::string& errmsg) {
  const double P = x[0];
  solve2(code, a, x0, v, s, "PT", errmsg, [P, t](const D& d, double, double, double& dv, double& ds) {
    const double F1 = P + d.u_v;
    const double F2 = t - d.u_s;
    // This is the negated Hessian determinant of u, negative at a stable state, where u_vv u_ss
    // exceeds u_vs^2. The step loses its meaning where the determinant reaches zero.
    const double det = d.u_vs * d.u_vs - d.u_vv * d.u_ss;
    dv = (d.u_ss * F1 + d.u_vs * F2) / det;
    ds = -(d.u_vv * F2 + d.u_vs * F1) / det;
  });
}

namespace {

// Finds the two records around the given P or T, interpolates both saturated phases there, and
// mixes them by quality. On each error return v and s stay as the caller left them.
void quality2vs(bool by_t, const double* x, double q, double& v, double& s, std::string& errmsg) {
  const auto& c = checkph::st;
  const int n = c.n();
  const double crit = by_t ? tabulon_fluid::st.tcr : tabulon_fluid::st.pcr;
  // Record positions count from 1. The lookup uses the vapour half of the record, P at 23 and T at
  // 24.
  const int col = by_t ? 24 : 23;
  // A quality outside 0 to 1 is no state: along the tie line it would extrapolate to
  // a (v, s) beyond the saturated phases (q = -0.5 answered a liquid with "No errors").
  if (!(q >= 0.0 && q <= 1.0)) {
    // The negated test also brings a NaN quality here, which q < 0 || q > 1 would let through.
    errmsg = "Tabulon: error saturation data calculation, vapour quality outside 0 to 1...";
    return;
  }
  if (n < 2) {
    errmsg = "Tabulon: input outside the range of the table...";
    return;
  }
  const double value = x[0];
  if (value < c.sat[0][col - 1]) {
    errmsg = by_t ? "Tabulon: error saturation data calculation, T out of range, T < Tmin..."
                  : "Tabulon: error saturation data calculation, P out of range, P < Pmin...";
    return;
  }
  if (value > crit) {
    errmsg = by_t ? "Tabulon: error saturation data calculation, T > Tcr while saturation conditions requested..."
                  : "Tabulon: error saturation data calculation, P > Pcr while saturation conditions requested...";
    return;
  }
  // k is the 1-based number of the upper record of the interval, so it must be at least 2: k = 2
  // reads sat[0] and sat[1].
  const int k = by_t ? checkph::index_tsat(x) : checkph::index_psat(x);
  const auto& r0 = c.sat[k - 2];
  const auto& r1 = c.sat[k - 1];
  // Fraction of the interval: 305 between records at 300 and 310 gives a = 0.5.
  const double a = (value - r0[col - 1]) / (r1[col - 1] - r0[col - 1]);
  auto mix = [&](int pos) { return (1 - a) * r0[pos - 1] + a * r1[pos - 1]; };
  // Each vapour value sits 22 positions after its liquid counterpart: v at 3 and 25, s at 6 and
  // 28.
  const double vl = mix(3), vv = mix(25), sl = mix(6), sv = mix(28);
  // Lever rule: vl = 0.001, vv = 0.201 and q = 0.5 give v = 0.101.
  v = vl + q * (vv - vl);
  s = sl + q * (sv - sl);
}

}  // namespace

void pq2vs(const double* x, double q, double& v, double& s, std::string& errmsg) { quality2vs(false, x, q, v, s, errmsg); }
void tq2vs(const double* x, double q, double& v, double& s, std::string& errmsg) { quality2vs(true, x, q, v, s, errmsg); }

namespace {

// (v, s) of the state by pair; inversion failures write errmsg.
void invert(std::string_view pair, int code, const double* x, double* x0, const double* a, double& v, double& s,
            std::string& errmsg) {
  // Only the first two characters select the pair. The case numbers below have to match the order
  // in which index_of numbers the pairs; a shorter word gives 0 and takes the default.
  const int ipair = pair.size() >= 2 ? tabulon_pairs::index_of(pair.data(), 2) : 0;
  switch (ipair) {
    case 1: v = x[0]; s = x[1]; break;
    // The given coordinate is copied straight to the output and only the other is solved for.
    // x0[0] is the start value of v, x0[1] that of s.
    case 2: s = x[1]; ps2vs(code, a, x0[0], x, x[1], v, errmsg); break;
    case 3: s = x[1]; ts2vs(code, a, x0[0], x, x[1], v, errmsg); break;
    case 4: s = x[1]; hs2vs(code, a, x0[0], x, x[1], v, errmsg); break;
    case 5: v = x[0]; vh2vs(code, a, x0[1], x, x[1], s, errmsg); break;
    case 6: v = x[0]; vu2vs(code, a, x0[1], x, x[1], s, errmsg); break;
    case 7: v = x[1]; pv2vs(code, a, x0[1], x, x[1], s, errmsg); break;
    case 8: v = x[1]; tv2vs(code, a, x0[1], x, x[1], s, errmsg); break;
    case 9: ph2vs(code, a, x0, x, x[1], v, s, errmsg); break;
    case 10: pu2vs(code, a, x0, x, x[1], v, s, errmsg); break;
    case 11: pt2vs(code, a, x0, x, x[1], v, s, errmsg); break;
    default: v = s = common::NA; errmsg = "Tabulon: input outside the range of the table..."; break;
  }
}

// u_vv is -(dP/dv) at constant s, so a negative value means pressure rising with volume, which no
// stable state shows. The message replaces whatever errmsg held, a convergence failure included.
void negative_uvv(std::string_view pair, std::string& errmsg) {
  errmsg = "Tabulon: negative value of d2udv2 in '" + std::string(pair.substr(0, 2)) + "' calculation...";
  if (kinds::debug) std::printf(" %s\n", errmsg.c_str());
}

}  // namespace

// A failed inversion does not end the routine: the outputs are still computed, from the v and s it
// left, so errmsg decides whether they count.
void calctmdprops(std::string_view pair, const double* x, double* x0, const double* a, SurfaceProps& o,
                  std::string& errmsg) {
  const int code = method_code(tabulon_fluid::st.intpol_method);
  double v = 0, s = 0;
  invert(pair, code, x, x0, a, v, s, errmsg);
  const D d = at(code, a, v, s);
  o.v = v;
  o.s = s;
  // From du = T ds - P dv: T is the slope in s, P the negated slope in v.
  o.T = d.u_s;
  o.P = -d.u_v;
  o.u = d.u;
  o.h = d.u + o.P * v;
  o.cv = o.T / d.u_ss;
  // At constant P, dv/ds = -u_vs / u_vv, so dT/ds becomes u_ss - u_vs^2 / u_vv; cp is T over that.
  o.cp = o.T / (d.u_ss - d.u_vs * d.u_vs / d.u_vv);
  // c^2 = -v^2 (dP/dv) at constant s = v^2 u_vv. The absolute value keeps the root real for a
  // negative u_vv, which is reported at the end.
  o.c = v * std::sqrt(std::abs(d.u_vv));
  // Derivatives at constant u, where ds = P dv / T. The first two, of P and s, are taken by
  // density 1/v and carry the factor -v^2; the third, of T, is taken by v.
  o.xd_e[0] = v * v * (d.u_vv + o.P * d.u_vs / o.T);
  o.xd_e[1] = -o.P * v * v / o.T;
  o.xd_e[2] = d.u_vs + o.P * d.u_ss / o.T;
  // Derivatives of P, s and T by u at constant v, where ds = du / T.
  o.xe_d[0] = -d.u_vs / o.T;
  o.xe_d[1] = 1 / o.T;
  o.xe_d[2] = d.u_ss / o.T;
  o.d2e_vs[0] = d.u_ss;
  o.d2e_vs[1] = d.u_vv;
  o.d2e_vs[2] = d.u_vs;
  o.d2e_vs[3] = d.u_vvv;
  if (d.u_vv < 0) negative_uvv(pair, errmsg);
}

void calctmdprops_new(std::string_view pair, const double* x, double* x0, const double* a, double& T, double& P,
                      double& v, double& u, double& h, double& s, double& cv, double& cp, double& c, double& u_vv,
                      double& u_ss, double& u_vsd, double& u_vvv, std::string& errmsg) {
  SurfaceProps o;
  calctmdprops(pair, x, x0, a, o, errmsg);
  T = o.T, P = o.P, v = o.v, u = o.u, h = o.h, s = o.s, cv = o.cv, cp = o.cp, c = o.c;
  // d2e_vs stores u_ss ahead of u_vv, so the first two indices are crossed here.
  u_vv = o.d2e_vs[1], u_ss = o.d2e_vs[0], u_vsd = o.d2e_vs[2], u_vvv = o.d2e_vs[3];
}

void calcsatvalues(std::string_view pair, const double* x, double& T, double& P, double& v, double& u, double& h,
                   double& s, double& c, double& cv, double& cp, double* d, double& eta, double& lambda) {
  // An unsuitable pair, a quality other than exactly 0 or 1, or fewer than two records returns
  // without a message and with no output written, so the caller must preset the outputs.
  if (pair.size() < 2 || pair[1] != 'q' || (pair[0] != 'p' && pair[0] != 't')) return;
  const double q = x[1];
  if (q != 0.0 && q != 1.0) return;
  const auto& st = checkph::st;
  if (st.n() < 2) return;
  // Offset of the phase within a record of two blocks of 22 values; vapour v, for example, is at
  // index 22 + 3 - 1 = 24.
  const int half = q == 0.0 ? 0 : 22;
  const bool by_t = pair[0] == 't';
  const int k = by_t ? checkph::index_tsat(x) : checkph::index_psat(x);
  const auto& r0 = st.sat[k - 2];
  const auto& r1 = st.sat[k - 1];
  // The interval is measured in the chosen phase's own P or T column: 22 + 2 = 24 for vapour by T.
  const int key = half + (by_t ? 2 : 1);
  const double f = (x[0] - r0[key - 1]) / (r1[key - 1] - r0[key - 1]);
  auto y = [&](int pos) { return r0[half + pos - 1] + (r1[half + pos - 1] - r0[half + pos - 1]) * f; };
  if (by_t) {
    // The given value is returned unchanged, free of interpolation rounding; only its partner is
    // interpolated.
    T = x[0];
    P = y(1);
  } else {
    P = x[0];
    T = y(2);
  }
  v = y(3);
  h = y(5);
  s = y(6);
  u = y(7);
  cv = y(8);
  cp = y(9);
  c = y(10);
  // Positions 11 to 20 of the block; d must have room for ten values.
  for (int i = 0; i < 10; ++i) d[i] = y(11 + i);
  eta = y(21);
  lambda = y(22);
}

void calcvaporqual(int zone, double t, double s, double& q) {
  const auto& f = tabulon_fluid::st;
  if (zone >= 1 && zone <= 3 && f.is_twophase[zone - 1]) {
    double sl, sv;
    checkph::calc_ssat_t(t, sl, sv);
    // Lever rule on entropy: sl = 1, sv = 5, s = 2 gives 0.25. The result is not clamped, so s
    // beyond the saturated phases gives a value outside 0 to 1.
    q = (s - sl) / (sv - sl);
    return;
  }
  const int n = checkph::st.n();
  if (t >= f.tcr) {
    q = 1;
  } else if (ctable::st.nzones == 3 && zone >= 1 && zone <= 3) {
    // A table of three zones holds the liquid and the vapour in zones of their
    // own, so the zone names the phase. The last record's vapour entropy is no
    // bound where the vapour entropy rises with temperature: n-octane vapour below
    // it came back with quality 0.
    q = zone == (f.is_twophase[0] ? 3 : 1) ? 1 : 0;
  } else if (n >= 1 && s > checkph::st.sat[n - 1][27]) {
    // Without three zones the phase is judged by entropy against the last record's saturated
    // vapour. Testing n >= 1 first keeps an empty record list from being indexed.
    q = 1;
  } else {
    q = 0;
  }
}

// The two rows are handled independently, so one short row leaves the other property intact. Each
// derivative pair holds the slope by v at constant u, then by u at constant v.
void calctransprops(double v, double u, std::span<const double> cmu, std::span<const double> clam, double& eta,
                    double& lambda, double* d_eta, double* d_lambda) {
  if (cmu.size() >= 16) {
    eta = legendre(cmu.data(), v, u);
    d_eta[0] = legendre_pdx(cmu.data(), v, u);
    d_eta[1] = legendre_pdy(cmu.data(), v, u);
  } else {
    eta = d_eta[0] = d_eta[1] = common::NA;
  }
  if (clam.size() >= 16) {
    lambda = legendre(clam.data(), v, u);
    d_lambda[0] = legendre_pdx(clam.data(), v, u);
    d_lambda[1] = legendre_pdy(clam.data(), v, u);
  } else {
    lambda = d_lambda[0] = d_lambda[1] = common::NA;
  }
}

}  // namespace tplib
