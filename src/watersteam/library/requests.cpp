// Validation of a request: the names of the two given properties, their combination, whether
// their values lie in the library's validity domain, and the list of wanted properties.
//
// The domain is that of IAPWS-IF97: 273.15 K to 1073.15 K from the triple-point pressure to
// 100 MPa, and above 1073.15 K up to 2273.15 K at pressures up to 10 MPa. For a pair without
// both pressure and temperature the range test finds the values the second property takes on
// the edges of this domain at the given first property.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "watersteam/if97_equations.hpp"
#include "watersteam/library/extremum.hpp"
#include "watersteam/library/if97_lib.hpp"
#include "watersteam/library/props.hpp"

namespace if97 {
namespace {

using Finder = State (*)(double, double, double);

bool in_box(double y, double lo, double hi) { return y >= lo && y <= hi; }
bool in_p(double p) { return in_box(p, p_min(), p_max()); }
bool in_t(double T) { return in_box(T, t_min(), t_max()); }
// A bound that the equations give for a state on the edge of the domain is met within a few
// units in the last place: the caller's value of that state may have been through a density
// (1 / (1 / v)) or another unit set and back, and the state is still on the edge.
bool in_bounds(double y, double lo, double hi) {
  constexpr double kUlps = 8 * std::numeric_limits<double>::epsilon();
  return y >= lo - kUlps * std::fabs(lo) && y <= hi + kUlps * std::fabs(hi);
}
// The boxes of v, h, s and u. Their limits are rounded values of the domain's corners, a few
// of them rounded inwards (the lowest volume, of liquid at 100 MPa and 273.15 K, is
// 0.0009566869 m3/kg, below the rounded 0.000957): each box reaches at least the corner state
// that its equation gives, so that no state of the domain is refused by the rounding.
struct Boxes {
  double v_lo, v_hi, h_lo, h_hi, s_lo, s_hi, u_lo, u_hi;
};
const Boxes& boxes() {
  static const Boxes b = [] {
    const double pl = p_min(), ph = p_max(), tl = t_min(), th = t_max();
    return Boxes{std::min(v_min(), v1_pt(ph, tl)), std::max(v_max(), v5_pt(pl, th)),
                 std::min(h_min(), h1_pt(pl, tl)), std::max(h_max(), h5_pt(pl, th)),
                 std::min(s_min(), s1_pt(ph, tl)), std::max(s_max(), s5_pt(pl, th)),
                 std::min(u_min(), u1_pt(ph, tl)), std::max(u_max(), u5_pt(pl, th))};
  }();
  return b;
}
bool in_v(double v) { return in_bounds(v, boxes().v_lo, boxes().v_hi); }
bool in_h(double h) { return in_bounds(h, boxes().h_lo, boxes().h_hi); }
bool in_s(double s) { return in_bounds(s, boxes().s_lo, boxes().s_hi); }
bool in_u(double u) { return in_bounds(u, boxes().u_lo, boxes().u_hi); }
bool in_x(double x) { return in_box(x, 0.0, 1.0); }

bool valid_name(char c) {
  switch (tolowerchar(c)) {
    case 'p': case 't': case 'v': case 'h': case 's': case 'u': case 'x': return true;
    default: return false;
  }
}

// The eighteen accepted pairs, in one order each.
bool valid_pair(char a, char b) {
  static constexpr const char* kPairs[] = {"pt", "pv", "ph", "ps", "pu", "px", "tv", "th", "ts",
                                           "tu", "tx", "vh", "vs", "vu", "vx", "hs", "su", "sx"};
  for (const char* pair : kPairs)
    if ((pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a)) return true;
  return false;
}

// y of a placed state in regions 1, 2, 3 and 5; 0 in any other region.
double value_at(const Props& f, const State& st) {
  switch (st.region) {
    case 1: return f.y1(st.first, st.second);
    case 2: return f.y2(st.first, st.second);
    case 3: return f.y3(st.first, st.second);
    case 5: return f.y5(st.first, st.second);
    default: return 0.0;
  }
}

// Isobar: y between region 1 at 273.15 K and the domain's hot end at p.
// h, s and u rise with temperature along every isobar, and so does v except in cold liquid,
// whose volume falls to a minimum near 4 degrees Celsius (at low pressure): there the lowest
// volume of the isobar is that minimum, not the volume at 273.15 K.
bool inrange_isobar(double p, double y, bool (*in_y)(double), const Props& f) {
  if (!in_p(p) || !in_y(y)) return false;
  double lo = f.y1(p, t_min());
  if (y < lo && f.y1(p, t_min() + 0.01) < lo) {
    double at;
    lo = std::min(lo, golden_min([&](double T) { return f.y1(p, T); }, t_min(), 300.0, at));
  }
  const double hi = p > p_max_r5() ? f.y2(p, t_max_r2()) : f.y5(p, t_max());
  return in_bounds(y, lo, hi);
}

// Isotherm: y between its lowest and its highest value along the isotherm. Mostly these are
// the values at the highest pressure and at the triple-point pressure. Along a liquid isotherm
// below about 600 K, though, the enthalpy rises with pressure: the lowest value is then the
// saturated liquid's or a minimum between the saturation and the highest pressure. Below the
// triple-point temperature the whole isotherm is liquid, and its highest value may lie at high
// pressure or between the ends.
bool inrange_isotherm(double T, double y, double tolerance, bool (*in_y)(double), const Props& f) {
  if (!in_t(T) || !in_y(y)) return false;
  const double p_high = T <= t_max_r2() ? p_max() : p_max_r5();
  double lo = value_at(f, region_pt(p_high, T, tolerance));
  const State low = region_pt(p_min(), T, tolerance);
  double hi = low.region == 4 ? f.y2(p_min(), T) : value_at(f, low);
  if (T <= t_max_r1() && !in_bounds(y, lo, hi)) {
    const double p_liq = std::max(p4_t(T), p_min());
    auto y1 = [&](double p) { return f.y1(p, T); };
    double at;
    lo = std::min({lo, y1(p_liq), golden_min(y1, p_liq, p_high, at)});
    if (low.region == 1)
      hi = std::max({hi, y1(p_high), -golden_min([&](double p) { return -y1(p); }, p_liq, p_high, at)});
  }
  return in_bounds(y, lo, hi);
}

// Finders of the pair (p, y) and (T, y) for the search property y.
enum class SearchBy { h, u, v };
struct Search {
  Props y;
  Finder at_p, at_t;
  SearchBy by;
};
const Search kSearchH{kH, region_ph, region_th, SearchBy::h};
const Search kSearchU{kU, region_pu, region_tu, SearchBy::u};
const Search kSearchV{kV, region_pv, region_tv, SearchBy::v};

// The (p, y) finder of the search property at pressure p. Region 2 from (p, h) takes its
// temperature from the backward equations, some millikelvin off the basic equation: for an
// edge state it is refined on the basic equation, so that a state on the edge is not refused.
State edge_at_p(const Search& srch, double p, double y, double tolerance) {
  State st = srch.at_p(p, y, tolerance);
  if (srch.by == SearchBy::h && st.region == 2)
    for (int k = 0; k < 3; ++k) st.second -= (h2_pt(p, st.second) - y) / cp2_pt(p, st.second);
  return st;
}

// z at the high-pressure edge of the domain for the search value y.
double high_edge(const Search& srch, const Props& z, double y, double tolerance) {
  if (srch.by == SearchBy::h && y <= h1_pt(p_max(), t_min())) {
    double a = p_min(), b = p_max();
    const double p = iter2(h1_pt, t_min(), y, a, b, tolerance);
    return z.y1(p, t_min());
  }
  State st;
  if (y <= srch.y.y2(p_max(), t_max_r2()))
    st = edge_at_p(srch, p_max(), y, tolerance);
  else if (y <= srch.y.y2(p_max_r5(), t_max_r2()))
    st = srch.at_t(t_max_r2(), y, tolerance);
  else if (y <= srch.y.y5(p_max_r5(), t_max()))
    st = edge_at_p(srch, p_max_r5(), y, tolerance);
  else
    st = srch.at_t(t_max(), y, tolerance);
  return value_at(z, st);
}

// z of a state placed on the triple-point isobar; a two-phase state mixes regions 1 and 2.
double low_isobar_value(const Props& z, const State& st) {
  if (st.region == 4) {
    const double T = st.second, x = st.first;
    const double z1 = z.y1(p_min(), T), z2 = z.y2(p_min(), T);
    return z1 + x * (z2 - z1);
  }
  return value_at(z, st);
}

// z at the low-pressure edge of the domain for the search value y.
double low_edge(const Search& srch, const Props& z, double y, double tolerance) {
  if (srch.by != SearchBy::v) return low_isobar_value(z, edge_at_p(srch, p_min(), y, tolerance));
  const double v_corner = v1_pt(p_min(), t_min());
  if (y >= v_corner) {
    const double z_low = low_isobar_value(z, region_pv(p_min(), y, tolerance));
    // The corner's own volume is also that of a wet state at 273.16 K on the triple-point isobar
    // (the liquid's volume falls from 273.15 to 273.16 K), which region_pv finds: the corner
    // state, the liquid at 273.15 K, is the other end of the isochore there.
    return in_bounds(y, v_corner, v_corner) ? std::min(z_low, z.y1(p_min(), t_min())) : z_low;
  }
  const State st = region_tv(t_min(), y, tolerance);
  return z.y1(st.first, st.second);
}

}  // namespace

// ---------------------------------------------------------------- range tests

bool inrange_pt(double p, double T) {
  if (!in_p(p) || !in_t(T)) return false;
  return !(T > t_max_r2() && p > p_max_r5());
}

bool inrange_px(double p, double x) { return in_box(p, p_min(), p4_top()) && in_x(x); }
bool inrange_tx(double T, double x) { return in_box(T, t_min(), t_crit()) && in_x(x); }

// Lowest and highest value that a two-phase mixture property of quality x takes along the
// saturation line, 273.15 K to the critical point. Neither volume nor entropy of a mixture need
// be monotonic there (the saturated liquid's volume has its minimum near 4 degrees Celsius, a
// wet mixture's entropy may fall and rise again): the line is sampled and the smallest and
// largest samples are refined by golden-section search.
struct Span {
  double lo, hi;
};
Span saturation_span(double (*y4)(double, double, double), double x, double tolerance) {
  constexpr int n = 24;
  const double t0 = t_min(), dt = (t_crit() - t_min()) / n;
  auto y = [&](double T) { return y4(x, T, tolerance); };
  int k_lo = 0, k_hi = 0;
  double y_lo = y(t0), y_hi = y_lo;
  for (int k = 1; k <= n; ++k) {
    const double yk = y(t0 + k * dt);
    if (yk < y_lo) y_lo = yk, k_lo = k;
    if (yk > y_hi) y_hi = yk, k_hi = k;
  }
  auto around = [&](int k, double& a, double& b) {
    a = t0 + std::max(k - 1, 0) * dt;
    b = t0 + std::min(k + 1, n) * dt;
  };
  double a, b, at;
  around(k_lo, a, b);
  y_lo = std::min(y_lo, golden_min(y, a, b, at));
  around(k_hi, a, b);
  y_hi = std::max(y_hi, -golden_min([&](double T) { return -y(T); }, a, b, at));
  return {y_lo, y_hi};
}

// z in [lo, hi] up to the accuracy of bounds that searches found. States on the edge of the
// domain belong to it. The edge states of the two-property tests are searched with a tolerance
// 1e-4 times the request's: at the request's own a residual of 1e-8 in the searched property
// can move z by far more where the two are weakly coupled (volume and temperature of cold
// liquid, energy and pressure of a hot dilute gas).
double edge_tolerance(double tolerance) { return tolerance * 1e-4; }

bool in_edges(double z, double lo, double hi, double rel = 1e-6) {
  const double slack = rel * std::max(std::fabs(lo), std::fabs(hi)) + 1e-13;
  return z >= lo - slack && z <= hi + slack;
}

bool inrange_vx(double v, double x, double tolerance) {
  if (!in_v(v) || !in_x(x)) return false;
  const Span sp = saturation_span(v4_xt, x, tolerance);
  return in_edges(v, sp.lo, sp.hi, 1e-9);
}

bool inrange_sx(double s, double x, double tolerance) {
  if (!in_s(s) || !in_x(x)) return false;
  const Span sp = saturation_span(s4_xt, x, tolerance);
  return in_edges(s, sp.lo, sp.hi, 1e-9);
}

bool inrange_pv(double p, double v) { return inrange_isobar(p, v, in_v, kV); }
bool inrange_ph(double p, double h) { return inrange_isobar(p, h, in_h, kH); }
bool inrange_ps(double p, double s) { return inrange_isobar(p, s, in_s, kS); }
bool inrange_pu(double p, double u) { return inrange_isobar(p, u, in_u, kU); }

bool inrange_tv(double T, double v, double tolerance) { return inrange_isotherm(T, v, tolerance, in_v, kV); }
bool inrange_th(double T, double h, double tolerance) { return inrange_isotherm(T, h, tolerance, in_h, kH); }
bool inrange_ts(double T, double s, double tolerance) { return inrange_isotherm(T, s, tolerance, in_s, kS); }
bool inrange_tu(double T, double u, double tolerance) { return inrange_isotherm(T, u, tolerance, in_u, kU); }

bool inrange_su(double s, double u, double tolerance) {
  if (!in_s(s) || !in_u(u)) return false;
  return in_edges(s, high_edge(kSearchU, kS, u, edge_tolerance(tolerance)), low_edge(kSearchU, kS, u, edge_tolerance(tolerance)));
}

bool inrange_hs(double h, double s, double tolerance) {
  if (!in_h(h) || !in_s(s)) return false;
  return in_edges(s, high_edge(kSearchH, kS, h, edge_tolerance(tolerance)), low_edge(kSearchH, kS, h, edge_tolerance(tolerance)));
}

bool inrange_vh(double v, double h, double tolerance) {
  if (!in_v(v) || !in_h(h)) return false;
  return in_edges(v, high_edge(kSearchH, kV, h, edge_tolerance(tolerance)), low_edge(kSearchH, kV, h, edge_tolerance(tolerance)));
}

bool inrange_vu(double v, double u, double tolerance) {
  if (!in_v(v) || !in_u(u)) return false;
  return in_edges(u, low_edge(kSearchV, kU, v, edge_tolerance(tolerance)), high_edge(kSearchV, kU, v, edge_tolerance(tolerance)));
}

bool inrange_vs(double v, double s, double tolerance) {
  if (!in_v(v) || !in_s(s)) return false;
  return in_edges(s, low_edge(kSearchV, kS, v, edge_tolerance(tolerance)), high_edge(kSearchV, kS, v, edge_tolerance(tolerance)));
}

// ---------------------------------------------------------------- checks

std::string checknamesindependents(char name1, char name2) {
  if (!valid_name(name1)) return std::string(1, name1) + " is not a valid independent variable";
  if (!valid_name(name2)) return std::string(1, name2) + " is not a valid independent variable";
  if (!valid_pair(tolowerchar(name1), tolowerchar(name2)))
    return std::string(1, name1) + " and " + std::string(1, name2) +
           " is not a valid combination of independent variables";
  return {};
}

std::string checkvaluesindependents(char name1, double value1, char name2, double value2,
                                    double tolerance) {
  const char a = tolowerchar(name1), b = tolowerchar(name2);
  auto is = [&](char x, char y) { return (a == x && b == y) || (a == y && b == x); };
  auto val = [&](char name) { return a == name ? value1 : value2; };
  bool ok = false;
  if (is('p', 't')) ok = inrange_pt(val('p'), val('t'));
  else if (is('p', 'x')) ok = inrange_px(val('p'), val('x'));
  else if (is('t', 'x')) ok = inrange_tx(val('t'), val('x'));
  else if (is('p', 'v')) ok = inrange_pv(val('p'), val('v'));
  else if (is('p', 'h')) ok = inrange_ph(val('p'), val('h'));
  else if (is('p', 's')) ok = inrange_ps(val('p'), val('s'));
  else if (is('p', 'u')) ok = inrange_pu(val('p'), val('u'));
  else if (is('v', 'x')) ok = inrange_vx(val('v'), val('x'), tolerance);
  else if (is('s', 'x')) ok = inrange_sx(val('s'), val('x'), tolerance);
  else if (is('t', 'v')) ok = inrange_tv(val('t'), val('v'), tolerance);
  else if (is('t', 'h')) ok = inrange_th(val('t'), val('h'), tolerance);
  else if (is('t', 's')) ok = inrange_ts(val('t'), val('s'), tolerance);
  else if (is('t', 'u')) ok = inrange_tu(val('t'), val('u'), tolerance);
  else if (is('s', 'u')) ok = inrange_su(val('s'), val('u'), tolerance);
  else if (is('h', 's')) ok = inrange_hs(val('h'), val('s'), tolerance);
  else if (is('v', 'u')) ok = inrange_vu(val('v'), val('u'), tolerance);
  else if (is('v', 's')) ok = inrange_vs(val('v'), val('s'), tolerance);
  else if (is('v', 'h')) ok = inrange_vh(val('v'), val('h'), tolerance);
  return ok ? std::string{} : std::string("Values of independents are not in range");
}

std::string checkpropertiestocalculate(std::string_view dependents) {
  std::string message;
  for_each_item(dependents, [&](std::string_view item) {
    if (item.size() > 2) {
      message = "dependent is more than two letters long";
      return false;
    }
    if (dependent_code(item) == Dep::invalid) {
      std::string code(2, ' ');
      for (std::size_t k = 0; k < item.size(); ++k) code[k] = tolowerchar(item[k]);
      message = code + " is not a valid dependent variable";
      return false;
    }
    return true;
  });
  return message;
}

std::string checkinput(char name1, double value1, char name2, double value2, double tolerance,
                       std::string_view dependents) {
  std::string message = checknamesindependents(name1, name2);
  if (message.empty()) message = checkvaluesindependents(name1, value1, name2, value2, tolerance);
  if (message.empty()) message = checkpropertiestocalculate(dependents);
  return message;
}

}  // namespace if97
