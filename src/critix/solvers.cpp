// Root solvers that turn an input pair into the model coordinates (r, theta): the
// Brent root finder and the nested searches built on it (an outer bisection on r,
// inner Brent searches in theta along a line of constant r). Every search is bounded.
#include <cmath>
#include <limits>

#include "common/brent.hpp"
#include "critix/cr_fluid.hpp"
#include "critix/model.hpp"

namespace critix {

using cr_fluid::store;

namespace {

constexpr double kTol = 1e-16;
constexpr double kRLimit = 0.5999999999999999;  // the number just below 0.6
constexpr int kPasses = 60;

bool found(std::int32_t flag) { return flag == 0; }

}  // namespace

void brent(Residual f, const double& target, const double& fixed, const double& tol, const double& a_in,
           const double& b_in, double& x, std::int32_t& flag) {
  auto eval = [&](double t, double& ft) {
    ft = f(target, fixed, t);
    return true;
  };
  common::BrentOptions o;
  o.tol = tol;
  o.copysign_step = true;
  o.first_min = true;
  const common::BrentResult r = common::brent_root(eval, a_in, b_in, o);
  if (r.status == common::BrentStatus::not_bracketed) {
    flag = 1;
    return;
  }
  x = r.x;
  flag = r.status == common::BrentStatus::converged ? 0 : 2;
}

void calc_r_brent_p(const double& P, double& r, std::int32_t& flag) {
  brent(p_p_theta_r, P, -1.0, kTol, 0.0, store.d.rmax, r, flag);
}

void calc_r_brent_rhoe_2ph(const double& rho, const double& u, double& q, double& r) {
  double lo = 1e-16, hi = store.d.rmax;
  r = (hi + 1e-16) / 2;
  for (int pass = 1; pass <= kPasses; ++pass) {
    double rl = 0, rv = 0;
    calc_rho(r, 1.0, rl);
    calc_rho(r, -1.0, rv);
    q = (rv / rho) * (rl - rho) / (rl - rv);
    double rho_m, s_m, u_m, h_m, cv_m, dps;
    calc_var_2ph(r, q, rho_m, s_m, u_m, h_m, cv_m, dps);
    if (u < u_m)
      lo = r;
    else
      hi = r;
    const double r_old = r;
    r = (lo + hi) / 2;
    if (std::fabs(r - r_old) <= kTol) break;
  }
}

namespace {

// The outer bisection shared by the temperature-density and pressure-density
// solvers: `value` is T or P, `extremum` the residual whose zero in theta marks the
// extremum of that quantity along r = const, `inner` the residual of the quantity.
void solve_with_density(Residual extremum, Residual inner, bool fallback_inner, const double& value,
                        const double& rho, double& theta, double& r, std::string& message) {
  theta = 0.0;
  double lo = 0.0, hi = store.d.rmax;
  double theta_m = 0.0;
  double tl = -1.0, th = 1.0;
  r = std::numeric_limits<double>::quiet_NaN();
  for (int pass = 1; pass <= kPasses; ++pass) {
    const double r_new = (lo + hi) / 2;
    if (pass > 1 && std::fabs(r_new - r) <= kTol) break;
    r = r_new;
    tl = -1.0;
    th = 1.0;
    double x = 0;
    std::int32_t flag = 0;
    brent(extremum, 0.0, r, kTol, -1.0, 1.0, x, flag);
    if (flag != 1) theta_m = x;
    theta = 1.0;
    double rho_m = 0;
    calc_rho(r, theta_m, rho_m);
    if (rho > rho_m) {
      tl = theta_m;
    } else if (rho < rho_m) {
      th = theta_m;
    }
    brent(inner, value, r, kTol, tl, th, theta, flag);
    if (flag == 1) {
      if (pass < kPasses) {
        lo = r;
      } else {
        message = not_bracketed;
        break;
      }
    } else if (flag == 2) {
      break;
    } else {
      double rho_r = 0;
      calc_rho(r, theta, rho_r);
      const bool between = (rho_m < rho && rho < rho_r) || (rho_r < rho && rho < rho_m);
      if (between)
        hi = r;
      else
        lo = r;
    }
  }
  // Final refinement on the density at the last r, in the last bracket.
  double x = 0;
  std::int32_t flag = 0;
  brent(rho_rho_r_theta, rho, r, kTol, tl, th, x, flag);
  if (flag == 0) {
    theta = x;
    if (r >= kRLimit) message = not_bracketed;
  } else if (flag == 2) {
    theta = x;
  } else if (fallback_inner) {
    brent(inner, value, r, kTol, tl, th, x, flag);
    if (flag != 1) theta = x;
  }
}

}  // namespace

void calc_theta_r_brent_trho2(const double& T, const double& rho, double& theta, double& r, std::string& message) {
  solve_with_density(t_dt_r_dtheta, t_t_r_theta, true, T, rho, theta, r, message);
}

void calc_theta_r_brent_prho2(const double& P, const double& rho, double& theta, double& r, std::string& message) {
  message = "No errors";
  solve_with_density(p_dp_r_dtheta, p_p_r_theta, false, P, rho, theta, r, message);
}

void calc_theta_r_brent_rhoe(const double& rho, const double& u, double& theta, double& r) {
  theta = 1.0;
  double lo = 1e-16, hi = store.d.rmax;
  double step = (hi - 1e-16) / 2;
  r = step;
  double r_prev = -0.1;
  bool have_side = false;
  double theta_minus = 0, theta_plus = 0;
  for (int count = 1; count < 100 && std::fabs(r - r_prev) > kTol; ++count) {
    double x = 0;
    std::int32_t flag = 0;
    brent(rho_rho_r_theta, rho, r, kTol, -1.0, 1.0, x, flag);
    if (flag != 0) {
      if (flag == 2) theta = x;
      lo = r;
      step = (hi - r) / 2;
      r += step;
      continue;
    }
    theta = x;
    if (!have_side) {
      theta_minus = theta_plus = theta;
      have_side = true;
    }
    const double rm = r - 1e-14, rp = r + 1e-14;
    brent(rho_rho_r_theta, rho, rm, kTol, -1.0, 1.0, x, flag);
    if (flag != 1) theta_minus = x;
    brent(rho_rho_r_theta, rho, rp, kTol, -1.0, 1.0, x, flag);
    if (flag != 1) theta_plus = x;
    double up = 0, um = 0, ur = 0;
    calc_e(rp, theta_plus, up);
    calc_e(rm, theta_minus, um);
    const double slope = (up - um) / 2e-14;
    if (slope < 0) {
      step /= 2;
      r -= step;
    } else {
      r_prev = r;
      if (u > calc_e(r, theta, ur)) {
        lo = r;
        step = (hi - r) / 2;
        r += step;
      } else {
        hi = r;
        step = (r - lo) / 2;
        r -= step;
      }
    }
  }
}

namespace {

// Zero of a derivative residual in theta on [-1, 1] at r; `keep` when not bracketed.
double extremum_theta(Residual f, double r, double keep) {
  double x = 0;
  std::int32_t flag = 0;
  brent(f, 0.0, r, kTol, -1.0, 1.0, x, flag);
  return flag == 1 ? keep : x;
}

}  // namespace

void calc_theta_r_brent_pt2(const double& P, const double& T, double& theta, double& r, std::string& message) {
  theta = 1.0;
  double lo = 1e-16, hi = store.d.rmax;
  double theta_T = 0.0, theta_P = 0.0;
  double T1 = std::numeric_limits<double>::quiet_NaN();
  r = std::numeric_limits<double>::quiet_NaN();
  double t = 0;
  for (int pass = 1; pass <= kPasses; ++pass) {
    const double r_new = (lo + hi) / 2;
    if (pass > 1 && std::fabs(r_new - r) <= kTol) break;
    r = r_new;
    theta_T = extremum_theta(t_dt_r_dtheta, r, theta_T);
    theta_P = extremum_theta(p_dp_r_dtheta, r, theta_P);
    double theta1 = 0, theta2 = 0;
    std::int32_t flag1 = 0, flag2 = 0;
    brent(p_p_r_theta, P, r, kTol, -1.0, theta_P, theta1, flag1);
    if (flag1 != 1) {
      T1 = calc_t(r, theta1, t);
    } else if (pass < kPasses) {
      lo = r;
      continue;
    } else {
      message = not_bracketed;
    }
    brent(p_p_r_theta, P, r, kTol, theta_P, 1.0, theta2, flag2);
    if (flag2 != 1) {
      if (r >= kRLimit) {
        message = not_bracketed;
      } else {
        const double T2 = calc_t(r, theta2, t);
        const bool between = (T1 < T && T < T2) || (T2 < T && T < T1);
        if (between)
          hi = r;
        else
          lo = r;
      }
    } else {
      lo = r;
    }
  }

  // Four roots at the final r. A root that is not found moves r half-way to the
  // upper end and solves the temperature root on the same side again, as long as r
  // still moves; when it no longer does, the state is not found.
  bool failed = false;
  auto temperature_root = [&](bool vapour_side) {
    double x = 0;
    std::int32_t flag = 0;
    for (;;) {
      if (vapour_side)
        brent(t_t_r_theta, T, r, kTol, -1.0, theta_T, x, flag);
      else
        brent(t_t_r_theta, T, r, kTol, theta_T, 1.0, x, flag);
      if (found(flag)) return x;
      const double r_next = (r + hi) / 2;
      if (r_next == r || !std::isfinite(r_next)) {
        failed = true;
        return x;
      }
      r = r_next;
      theta_T = extremum_theta(t_dt_r_dtheta, r, theta_T);
    }
  };
  auto pressure_root = [&](bool vapour_side) {
    double x = 0;
    std::int32_t flag = 0;
    if (vapour_side)
      brent(p_p_r_theta, P, r, kTol, -1.0, theta_P, x, flag);
    else
      brent(p_p_r_theta, P, r, kTol, theta_P, 1.0, x, flag);
    if (found(flag)) return x;
    return temperature_root(vapour_side);
  };
  const double tTv = temperature_root(true);
  const double tPv = failed ? 0.0 : pressure_root(true);
  const double tTl = failed ? 0.0 : temperature_root(false);
  const double tPl = failed ? 0.0 : pressure_root(false);
  if (failed) {
    message = not_bracketed;
    return;
  }
  const double dist[4] = {std::fabs(tTv - tPv), std::fabs(tTv - tPl), std::fabs(tTl - tPv), std::fabs(tTl - tPl)};
  const double mid[4] = {(tTv + tPv) / 2, (tTv + tPl) / 2, (tTl + tPv) / 2, (tTl + tPl) / 2};
  theta = tPl;
  for (int i = 0; i < 4; ++i) {
    bool closest = true;
    for (int j = 0; j < 4; ++j)
      if (j != i && !(dist[i] < dist[j])) closest = false;
    if (closest) {
      theta = mid[i];
      break;
    }
  }
}

}  // namespace critix
