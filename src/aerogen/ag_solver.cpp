#include "aerogen/ag_solver.hpp"

#include <cmath>

#include "aerogen/ag_basefuncs.hpp"
#include "aerogen/ag_mixture.hpp"
#include "common/brent.hpp"
#include "common/notavail.hpp"

namespace ag_solver {

using ag_basefuncs::R;
using common::NA;

namespace {

constexpr double P_LOW = 1.0;                   // Pa
constexpr double P_HIGH = 1e8;                  // Pa
constexpr double T_LOW = 1.0;                   // K
constexpr double P_FACTOR = 41571.5;            // 5000 K x 8.3143 J/(mol K)

// The property functions in the shape brent calls.
double h_fn(double P, double T, const Mixture& m, int&) { return ag_thermodyn::h_pt(P, T, m); }
double s_fn(double P, double T, const Mixture& m, int&) { return ag_thermodyn::s_pt(P, T, m); }
double u_fn(double P, double T, const Mixture& m, int&) { return ag_thermodyn::u_pt(P, T, m); }
double v_fn(double P, double T, const Mixture& m, int&) { return ag_thermodyn::v_pt(P, T, m); }

// The pressure of a mixture without the water component at T and v, and its
// temperature at P and v: the ideal-gas law of the whole mixture, or, with solid or
// liquid species, that of its gases in the volume the condensed species leave them.
// None where they leave none or there is no gas (code 5), or where a condensed species
// has no volume (code 8).
// The molar volume the gases of a mixture with condensed species fill (the
// mixture's molar volume less the condensed species'), or 0 with err set where
// there is none.
double gas_volume(const ag_mixinfo::VolumeLaw& law, double v, int& err) {
  if (!law.ok) {
    err = 8;
    return 0;
  }
  const double vg = v * law.M - law.vc;
  if (!(law.xg > 0) || !(vg > 0)) {
    err = 5;
    return 0;
  }
  return vg;
}

double closed_p(double T, double v, const Mixture& mix, int& err) {
  const ag_mixinfo::VolumeLaw law = ag_mixinfo::volume_law(mix);
  if (!law.condensed) return R * T / (v * law.M);
  const double vg = gas_volume(law, v, err);
  return vg > 0 ? law.xg * R * T / vg : NA;
}

double closed_t(double P, double v, const Mixture& mix, int& err) {
  const ag_mixinfo::VolumeLaw law = ag_mixinfo::volume_law(mix);
  if (!law.condensed) return P * v * law.M / R;
  const double vg = gas_volume(law, v, err);
  return vg > 0 ? P * vg / (law.xg * R) : NA;
}

// The upper end of the pressure bracket of the pairs that give v (or d = 1/v): the
// pressure of that volume at 5000 K, of the gas in the volume the condensed species
// leave it where the mixture has some.
double volume_bracket(char c0, double in1, const Mixture& mix) {
  const ag_mixinfo::VolumeLaw law = ag_mixinfo::volume_law(mix);
  if (law.condensed && law.ok && law.xg > 0) {
    const double vg = (c0 == 'v' ? in1 : 1.0 / in1) * law.M - law.vc;
    if (vg > 0) return law.xg * P_FACTOR / vg;
  }
  return c0 == 'v' ? P_FACTOR / (in1 * law.M) : P_FACTOR * in1 / law.M;
}

// A solution at the pressure bracket's lower end (1 Pa) whose property is the same a
// decade higher fixes no pressure: the property does not depend on it there (the h and
// u of a gas at fixed T where no water condenses; every property of a solid but u),
// and the search took the end for the answer. No solution then (code 5).
double unless_unfixed(double p, Fn f, double fixed, double target, const Mixture& mix, int& err) {
  if (err != 0 || p != P_LOW) return p;
  int inner = 0;
  const double f10 = f(10 * P_LOW, fixed, mix, inner);
  if (inner == 0 && std::fabs(f10 - target) <= TOLERANCE) {
    err = 5;
    return NA;
  }
  return p;
}

}  // namespace

double brent(Fn f, int position, double fixed, double target, double& a_io, double& b_io, double tolerance,
             const Mixture& mix, int& err) {
  // g(x) = f - target. A residual member whose inner solution failed marks the
  // point as outside the states it can complete (`ok` false) and its code is kept.
  // Such a point never becomes a root: a bracket end of that kind is moved towards
  // the other end until it lies among the completed states, and a root is returned
  // only when the evaluations on both sides of it were completed. A value that is
  // not available at a completed point ends the search (code 8).
  int inner_code = 0;
  auto g = [&](double x, double& out, bool& ok) {
    int inner = 0;
    const double v = (position == 1) ? f(x, fixed, mix, inner) : f(fixed, x, mix, inner);
    ok = (inner == 0);
    if (!ok) inner_code = inner;
    if (v == NA || !std::isfinite(v)) {
      if (ok) err = 8;
      return false;
    }
    out = v - target;
    return true;
  };
  auto fail_inner = [&] {
    err = inner_code;
    return NA;
  };
  double a = a_io, b = b_io;
  double fa = 0, fb = 0;
  bool oka = true, okb = true;
  const bool usable_a = g(a, fa, oka);
  if (!usable_a && oka) return NA;
  if (oka && std::fabs(fa) < tolerance) return a;
  const bool usable_b = g(b, fb, okb);
  if (!usable_b && okb) return NA;
  if (okb && std::fabs(fb) < tolerance) return b;
  // Moves `bad` (a point without a completed state) towards the completed point
  // `good` until a completed point of the other sign than fgood lies between: then
  // [bad, good] brackets the root. Geometric steps on a positive interval.
  auto between = [](double x, double y) { return (x > 0 && y > 0) ? std::sqrt(x * y) : 0.5 * (x + y); };
  enum class Repair { Bracketed, Root, Failed, Unusable };
  auto repair = [&](double& bad, double& fbad, double& good, double& fgood, double& root) {
    for (int k = 0; k < MAX_STEPS; ++k) {
      const double mid = between(bad, good);
      double fm = 0;
      bool okm = true;
      const bool usable = g(mid, fm, okm);
      if (!okm) {
        bad = mid;
        continue;
      }
      if (!usable) return Repair::Unusable;
      if (std::fabs(fm) < tolerance) {
        root = mid;
        return Repair::Root;
      }
      if (common::same_sign(fm, fgood)) {
        good = mid;
        fgood = fm;
      } else {
        bad = mid;
        fbad = fm;
        return Repair::Bracketed;
      }
    }
    return Repair::Failed;
  };
  if (!oka || !okb) {
    double root = 0;
    Repair r = Repair::Failed;
    if (oka) {
      r = repair(b, fb, a, fa, root);
    } else if (okb) {
      r = repair(a, fa, b, fb, root);
    } else {
      // Neither end completes: look for a completed point inside, then for the
      // bracket on either side of it.
      double m = 0, fm = 0;
      bool have = false;
      for (int level = 1; level <= 4 && !have; ++level) {
        const int parts = 1 << level;
        for (int j = 1; j < parts && !have; j += 2) {
          const double t = static_cast<double>(j) / parts;
          m = (a > 0 && b > 0) ? a * std::pow(b / a, t) : a + t * (b - a);
          bool okm = true;
          const bool usable = g(m, fm, okm);
          if (okm && !usable) return NA;
          have = okm;
        }
      }
      if (!have) return fail_inner();
      if (std::fabs(fm) < tolerance) return m;
      double good = m, fgood = fm;
      r = repair(a, fa, good, fgood, root);
      if (r == Repair::Bracketed) {
        b = good;
        fb = fgood;
      } else if (r == Repair::Failed) {
        good = m;
        fgood = fm;
        r = repair(b, fb, good, fgood, root);
        if (r == Repair::Bracketed) {
          a = good;
          fa = fgood;
        }
      }
    }
    if (r == Repair::Root) return root;
    if (r == Repair::Unusable) return NA;
    if (r == Repair::Failed) return fail_inner();
    a_io = a;
    b_io = b;
  }
  if (common::same_sign(fa, fb)) {
    err = 5;
    return NA;
  }
  // The iteration: a point whose inner solution failed steers it but carries no root.
  bool last_ok = true;
  auto step = [&](double x, double& fx, bool& failed) {
    const bool usable = g(x, fx, last_ok);
    failed = !last_ok;
    return usable;
  };
  common::BrentOptions o;
  o.tol = tolerance;
  o.max_iter = MAX_STEPS;
  const common::BrentResult r = common::brent_iterate(step, a, b, fa, fb, o);
  a_io = r.a;
  b_io = r.b;
  switch (r.status) {
    case common::BrentStatus::converged:
      return r.x;
    case common::BrentStatus::stopped:
      return last_ok ? NA : fail_inner();
    case common::BrentStatus::no_convergence:
      err = 4;
      return 0.0;
    default:  // the root rests on a failed point
      return fail_inner();
  }
}

double get_p(std::string_view code, double in1, double in2, const Mixture& mix, int& err) {
  const char c0 = code.size() > 0 ? code[0] : ' ';
  const char c1 = code.size() > 1 ? code[1] : ' ';
  if (c0 == 'P') return 1e5 * in1;
  if (c1 == 'P') return 1e5 * in2;
  const std::string_view pair = common::rtrim(code);
  double a = P_LOW, b = P_HIGH;
  if (c0 == 'v' || c0 == 'd') b = volume_bracket(c0, in1, mix);
  const double tol = TOLERANCE;
  auto T_of = [&] { return in1 + 273.15; };
  // The pressure at which f(P, fixed) takes the target. The upper end of the volume
  // pairs is the pressure of the volume at 5000 K, but species data reach 6000 K: where
  // no sign change lies below it and the mixture's range reaches beyond 5000 K, the
  // pressure of the volume at the range's end (and a little more) is searched up to.
  auto solve = [&](Fn f, double fixed, double target) {
    int e = 0;
    double p = brent(f, 1, fixed, target, a, b, tol, mix, e);
    if (e == 5 && (c0 == 'v' || c0 == 'd')) {
      const double hot = ag_mixinfo::tmax(mix) / 5000.0;
      if (hot > 1) {
        e = 0;
        a = P_LOW;
        b = volume_bracket(c0, in1, mix) * hot * 1.001;
        p = brent(f, 1, fixed, target, a, b, tol, mix, e);
      }
    }
    if (e != 0) err = e;
    return unless_unfixed(p, f, fixed, target, mix, err);
  };

  if (pair == "Tv" || pair == "Td") {
    const double T = T_of(), v = (pair == "Tv") ? in2 : 1.0 / in2;
    if (!ag_mixinfo::has_water(mix)) return closed_p(T, v, mix, err);
    return solve(v_fn, T, v);
  }
  if (pair == "Th" || pair == "Tu") {
    if (!ag_mixinfo::has_water(mix)) {
      err = 7;
      return 0.0;
    }
    // Where no water condenses (above its critical temperature, or below the dew
    // pressure) the gas's h and u do not depend on P: (T, h) fixes no pressure there.
    return solve(pair == "Th" ? h_fn : u_fn, T_of(), 1000 * in2);
  }
  if (pair == "Ts") return solve(s_fn, T_of(), 1000 * in2);
  if (pair == "vh") return solve(h_pv, in1, 1000 * in2);
  if (pair == "vs") return solve(v_ps, 1000 * in2, in1);
  if (pair == "vu") {
    if (!ag_mixinfo::has_water(mix)) return solve(u_pv, in1, 1000 * in2);
    double p = brent(u_pv, 1, in1, 1000 * in2, a, b, tol, mix, err);
    // Narrow the bracket from both ends while the solution fails.
    while (err != 0 && b - a > 1e5) {
      a *= 10;
      b *= 0.95;
      err = 0;
      p = brent(u_pv, 1, in1, 1000 * in2, a, b, tol, mix, err);
    }
    return unless_unfixed(p, u_pv, in1, 1000 * in2, mix, err);
  }
  if (pair == "dh") return solve(h_pv, 1.0 / in1, 1000 * in2);
  if (pair == "ds") return solve(v_ps, 1000 * in2, 1.0 / in1);
  if (pair == "du") return solve(u_pv, 1.0 / in1, 1000 * in2);
  if (pair == "hs") return solve(h_ps, 1000 * in2, 1000 * in1);
  if (pair == "su") return solve(u_ps, 1000 * in1, 1000 * in2);
  err = 2;
  return 0.0;
}

double get_t(std::string_view code, double in1, double in2, const Mixture& mix, int& err) {
  const char c0 = code.size() > 0 ? code[0] : ' ';
  const char c1 = code.size() > 1 ? code[1] : ' ';
  if (c0 == 'T') return in1 + 273.15;
  if (c1 == 'T') return in2 + 273.15;
  const std::string_view pair = common::rtrim(code);
  double a = T_LOW, b = ag_mixinfo::tmax(mix);
  const double tol = TOLERANCE;

  if (pair == "Pv" || pair == "Pd") {
    const double P = 1e5 * in1, v = (pair == "Pv") ? in2 : 1.0 / in2;
    if (!ag_mixinfo::has_water(mix)) return closed_t(P, v, mix, err);
    return brent(v_fn, 2, P, v, a, b, tol, mix, err);
  }
  // The temperature at which f(P, T) takes the target. The polynomials extrapolated far
  // below the species data can turn back (graphite's entropy rises again towards 1 K):
  // where the search from 1 K meets no sign change, the data's own range is searched.
  auto at_pressure = [&](Fn f, double P, double target) {
    int e = 0;
    double t = brent(f, 2, P, target, a, b, tol, mix, e);
    if (e == 5) {
      e = 0;
      a = ag_mixinfo::tmin(mix);
      b = ag_mixinfo::tmax(mix);
      t = brent(f, 2, P, target, a, b, tol, mix, e);
    }
    if (e != 0) err = e;
    return t;
  };
  if (pair == "Ph") return at_pressure(h_fn, 1e5 * in1, 1000 * in2);
  if (pair == "Ps") return at_pressure(s_fn, 1e5 * in1, 1000 * in2);
  if (pair == "Pu") return at_pressure(u_fn, 1e5 * in1, 1000 * in2);
  if (pair == "vh") return brent(h_tv, 1, in1, 1000 * in2, a, b, tol, mix, err);
  if (pair == "vs") return brent(s_tv, 1, in1, 1000 * in2, a, b, tol, mix, err);
  if (pair == "vu") return brent(u_tv, 1, in1, 1000 * in2, a, b, tol, mix, err);
  if (pair == "dh") return brent(h_tv, 1, 1.0 / in1, 1000 * in2, a, b, tol, mix, err);
  if (pair == "ds") return brent(s_tv, 1, 1.0 / in1, 1000 * in2, a, b, tol, mix, err);
  if (pair == "du") return brent(u_tv, 1, 1.0 / in1, 1000 * in2, a, b, tol, mix, err);
  if (pair == "hs") return brent(h_ts, 1, 1000 * in2, 1000 * in1, a, b, tol, mix, err);
  if (pair == "su") return brent(u_ts, 1, 1000 * in1, 1000 * in2, a, b, tol, mix, err);
  err = 2;
  return 0.0;
}

// ---- residual members ---------------------------------------------------------

namespace {

double state_t_pv(double P, double v, const Mixture& mix, int& inner) {
  return get_t("Pv", P / 1e5, v, mix, inner);
}
double state_p_tv(double T, double v, const Mixture& mix, int& inner) {
  return get_p("Tv", T - 273.15, v, mix, inner);
}
double state_t_ps(double P, double s, const Mixture& mix, int& inner) {
  return get_t("Ps", P / 1e5, s / 1000, mix, inner);
}
double state_p_ts(double T, double s, const Mixture& mix, int& inner) {
  return get_p("Ts", T - 273.15, s / 1000, mix, inner);
}

}  // namespace

double f_pv(PropFn f, double P, double v, const Mixture& mix, int& inner) {
  const double T = state_t_pv(P, v, mix, inner);
  return f(P, T, mix);
}
double f_tv(PropFn f, double T, double v, const Mixture& mix, int& inner) {
  const double P = state_p_tv(T, v, mix, inner);
  return f(P, T, mix);
}
double f_ps(PropFn f, double P, double s, const Mixture& mix, int& inner) {
  const double T = state_t_ps(P, s, mix, inner);
  return f(P, T, mix);
}
double f_ts(PropFn f, double T, double s, const Mixture& mix, int& inner) {
  const double P = state_p_ts(T, s, mix, inner);
  return f(P, T, mix);
}

double h_pv(double P, double v, const Mixture& m, int& e) { return f_pv(ag_thermodyn::h_pt, P, v, m, e); }
double s_pv(double P, double v, const Mixture& m, int& e) { return f_pv(ag_thermodyn::s_pt, P, v, m, e); }
double u_pv(double P, double v, const Mixture& m, int& e) { return f_pv(ag_thermodyn::u_pt, P, v, m, e); }
double h_tv(double T, double v, const Mixture& m, int& e) { return f_tv(ag_thermodyn::h_pt, T, v, m, e); }
double s_tv(double T, double v, const Mixture& m, int& e) { return f_tv(ag_thermodyn::s_pt, T, v, m, e); }
double u_tv(double T, double v, const Mixture& m, int& e) { return f_tv(ag_thermodyn::u_pt, T, v, m, e); }
double h_ps(double P, double s, const Mixture& m, int& e) { return f_ps(ag_thermodyn::h_pt, P, s, m, e); }
double u_ps(double P, double s, const Mixture& m, int& e) { return f_ps(ag_thermodyn::u_pt, P, s, m, e); }
double v_ps(double P, double s, const Mixture& m, int& e) { return f_ps(ag_thermodyn::v_pt, P, s, m, e); }
double h_ts(double T, double s, const Mixture& m, int& e) { return f_ts(ag_thermodyn::h_pt, T, s, m, e); }
double u_ts(double T, double s, const Mixture& m, int& e) { return f_ts(ag_thermodyn::u_pt, T, s, m, e); }
double v_ts(double T, double s, const Mixture& m, int& e) { return f_ts(ag_thermodyn::v_pt, T, s, m, e); }

double p_tv(double T, double v, const Mixture& mix) { return R * T / (v * ag_mixinfo::mmol(mix)); }
double t_pv(double P, double v, const Mixture& mix) { return P * v * ag_mixinfo::mmol(mix) / R; }

}  // namespace ag_solver
