#include "polygas/polygas.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <span>

#include "common/brent.hpp"
#include "common/data_file.hpp"
#include "common/notavail.hpp"
#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"
#include "polygas/thermo/gas_properties.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"
#include "polygas/thermo/thermodynamics.hpp"
#include "polygas/thermo/transport_properties.hpp"

namespace polygas {

State state;

namespace {

namespace ish = ideal_specific_heat;
namespace td = thermodynamics;
using common::NA;
using gas_properties::gas;
using polygas_models::Vec2;

constexpr std::string_view kNoErrors = "No errors";
// The start of the inner solves' failure texts (thermo/inverse.cpp).
constexpr std::string_view kInnerSolveFailure = "ERROR: in ";
constexpr int kRecordLines = 255;
constexpr std::size_t kLineLength = 255;
constexpr std::size_t kPathLength = 256;
// Relative distance from a saturated volume within which a state is that saturated phase.
constexpr double kSaturatedVolumeTolerance = 1e-9;
// Distance from quality 0 or 1 within which a state is that saturated phase.
constexpr double kQualityTolerance = 1e-9;
// A solved (h, s) state must give back the entropy to this (relative, reduced units).
constexpr double kEntropyTolerance = 1e-7;
// A temperature within this (relative) of an end of the gas's range is at that end.
constexpr double kRangeEndTolerance = 1e-12;

// ---- the core's services, by name -------------------------------------------------
// libEnthalpix's procedures this library calls back, bound by name (core/callbacks.def).
namespace core_callbacks {
constexpr const char* kLibrary = "libEnthalpix";
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "core/callbacks.def"
#undef ENTHALPIX_API
}  // namespace core_callbacks

// The fluid folder without trailing blanks ("/opt/Enthalpix/fluids/" without the core).
std::string fluid_folder() {
  auto* f = core_callbacks::fluidpath.get();
  if (f == nullptr) return "/opt/Enthalpix/fluids/";
  char buf[kPathLength];
  constexpr std::string_view name = "Polygas";
  f(buf, sizeof buf, name.data(), name.size());
  return std::string(common::ftrim(buf, sizeof buf));
}

// A gas name that stays a plain file name inside the fluid folder.
bool plain_name(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

void iostat_failure(int status) { ish::state.errmsg = " IOSTAT returned " + std::to_string(status); }

// The record's lines (none when the database and the folder have nothing of that name).
std::vector<std::string> record_lines(std::string_view folder, std::string_view filename) {
  std::vector<std::string> lines;
  auto* f = core_callbacks::fluiddb_getfluid.get();
  if (f == nullptr) return lines;
  static std::vector<char> buffer(kRecordLines * kLineLength);
  const int cap = kRecordLines;
  int got = f(folder.data(), filename.data(), buffer.data(), &cap, folder.size(), filename.size(), kLineLength);
  got = std::clamp(got, 0, kRecordLines);
  lines.reserve(got);
  for (int l = 0; l < got; ++l)
    lines.emplace_back(common::ftrim(buffer.data() + l * kLineLength, kLineLength));
  return lines;
}

void read_lines(const std::vector<std::string>& lines) {
  int iline = 0;
  gas_data::DataReader r(lines, iline);
  if (td::read_param_thermodynamics(r)) transport_properties::read_param_transport_properties(r);
}

// ---- pairs and outputs --------------------------------------------------------------

// The first eight characters of a field, lowered and blank-padded, as one integer.
std::uint64_t folded_key(const char* p, std::size_t n) {
  char b[8];
  for (std::size_t i = 0; i < 8; ++i) {
    const char c = (i < n) ? p[i] : ' ';
    b[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  std::uint64_t k = 0;
  std::memcpy(&k, b, 8);
  return k;
}

enum Pair { TV, TD, PT, PV, PD, PH, PS, PQ, TS, TQ, VH, VS, VU, DH, DS, DU, HS, pair_count };
constexpr const char* pair_names[pair_count] = {"tv", "td", "pt", "pv", "pd", "ph", "ps", "pq", "ts",
                                                "tq", "vh", "vs", "vu", "dh", "ds", "du", "hs"};
enum Output { oT, oV, oD, oP, oH, oS, oU, oCV, oDPDT, oDPDV, oD2PDT2, oD2PDV2, oD2PDTDV, oDCVDT, oETA, oLAMBDA, output_count };
constexpr const char* output_names[output_count] = {"t",       "v",       "d",        "p",      "h",   "s",
                                                    "u",       "cv",      "dp_dt",    "dp_dv",  "d2p_dt2",
                                                    "d2p_dv2", "d2p_dtdv", "dcv_dt",  "eta",    "lambda"};

template <std::size_t N>
int find_key(std::uint64_t k, const char* const (&names)[N]) {
  static const std::array<std::uint64_t, N> keys = [&] {
    std::array<std::uint64_t, N> a{};
    for (std::size_t i = 0; i < N; ++i) a[i] = folded_key(names[i], std::strlen(names[i]));
    return a;
  }();
  for (std::size_t i = 0; i < N; ++i)
    if (k == keys[i]) return static_cast<int>(i);
  return -1;
}

int find_pair(std::uint64_t k) { return find_key(k, pair_names); }
int find_output(std::uint64_t k) { return find_key(k, output_names); }

// ---- state solution -----------------------------------------------------------------

bool usable_state(double t, double v) { return std::isfinite(t) && std::isfinite(v) && t > 0.0 && v > 0.0; }

// The solvers stop at an absolute residual of 1e-9 in reduced units, which leaves some
// 1e-8 of a low pressure; one more Newton step from their answer squares that error.
// Below some 1e-5 of the reference pressure one step is not enough (at 1e-7 it leaves
// 3e-5 of the volume): the steps go on while the residual they start from exceeds 1e-7
// of the pressure (one step then leaves some 1e-14).
// Below 1e-9 of the reference pressure the solvers' answer can lie at several times the
// pressure wanted, on the dilute part of the isotherm where a Newton step only doubles
// the volume: there the volume is scaled as the gas law scales it.
double polish_v_pt(double p, double t, double v) {
  if (!ish::ok() || !usable_state(t, v)) return v;
  for (int it = 0; it < 8; ++it) {
    double dpdv = 0.0;
    const double pv = td::p_dpdv__t_v(t, v, dpdv);
    const double r = pv - p;
    const double w = (p > 0.0 && pv > 2.0 * p) ? v * (pv / p) : v - r / dpdv;
    if (!(std::isfinite(w) && w > 0.0)) return v;
    v = w;
    if (!(std::fabs(r) > 1e-7 * std::fabs(p))) break;
  }
  return v;
}

// One Newton step in t on f(t) = target at fixed v (f' > 0 near the root).
template <class F, class D>
double polish_t(double t, double target, F&& f, D&& dfdt) {
  if (!ish::ok() || !std::isfinite(t) || t <= 0.0) return t;
  const double u = t - (f(t) - target) / dfdt(t);
  return (std::isfinite(u) && u > 0.0) ? u : t;
}

template <class Y>
double root_between(double a, double ya, double b, double yb, Y&& y);

// The root of f(v) = 0 on an interval of an isotherm where f is monotonic, searched from
// a towards larger volumes (up) or towards the smallest one (down) until f changes sign.
// NaN without one.
template <class F>
double volume_root(F&& f, double a, bool up) {
  const double fa = f(a);
  double b = a, fb = fa;
  for (int it = 0; it < 200 && std::isfinite(fb) && (fb > 0.0) == (fa > 0.0); ++it) {
    b = up ? 2.0 * b : td::state.vmin + 0.5 * (b - td::state.vmin);
    fb = f(b);
  }
  if (!(std::isfinite(fa) && std::isfinite(fb)) || (fb > 0.0) == (fa > 0.0)) return NAN;
  const double r = root_between(a, fa, b, fb, f);
  return std::isfinite(r) && r > 0.0 ? r : NAN;
}

// The root of p(v) = p at the temperature t on an interval of the isotherm where the
// pressure falls with the volume, searched from a (see volume_root). NaN without one.
double v_bracketed(double p, double t, double a, bool up) {
  const double r = volume_root([&](double x) { return td::p__t_v(t, x) - p; }, a, up);
  return std::isfinite(r) ? polish_v_pt(p, t, r) : NAN;
}

// Newton's answer v for the volume at (p, t) where it failed or is not on the wanted side
// of the model's critical volume (near the critical point the isotherm's tangent is
// shallow, and the first step goes far beyond the root): the root searched from a
// towards larger volumes (up) or smaller ones. Without one, Newton's answer and failure.
double v_checked(double p, double t, double v, bool wanted_side, double a, bool up) {
  if (ish::ok() && usable_state(t, v) && wanted_side && td::dp__dt_dv(t, v)[1] < 0.0) return v;
  const std::string newton = ish::state.errmsg;
  ish::state.errmsg = std::string(kNoErrors);
  const double r = v_bracketed(p, t, a, up);
  if (std::isfinite(r)) return r;
  ish::state.errmsg = newton != kNoErrors ? newton : std::string("ERROR: in v__P_T");
  return v;
}

// The volume at (p, t) on the stable branch: below the model's critical temperature the
// Newton iteration starts from the saturated liquid (p above the vapour pressure) or
// the saturated vapour, so a liquid state is not answered with the vapour-like root;
// the liquid's branch lies below the model's critical volume, the vapour's above it
// (where p falls with v from vl down and from vg up).
double v_at_pt(double p, double t) {
  if (gas.is_vapor && gas.zc * t < 1.0) {
    double ps = 0.0, vg = 0.0, vl = 0.0;
    // The saturation curve's lowest temperature met within rounding (the range's end
    // converted between units) is its first point: below it the curve answers nothing,
    // and the branch would not be known.
    const double t_low = td::state.tts.empty() ? 0.0 : td::state.tts.back();
    td::saturation__t(t < t_low && t >= t_low * (1.0 - kRangeEndTolerance) ? t_low : t, ps, vg, vl);
    if (ish::ok() && ps > 0.0 && vl > 0.0 && vg > vl) {
      const bool liquid = p > ps;
      const double v = polish_v_pt(p, t, td::v__p_t(p, t, liquid ? vl : vg));
      return v_checked(p, t, v, liquid ? v < td::state.vcs : v > td::state.vcs, liquid ? vl : vg, !liquid);
    }
    ish::state.errmsg = std::string(kNoErrors);
  }
  // Above the critical temperature p falls with v along the whole isotherm.
  const double v = polish_v_pt(p, t, td::v__p_t(p, t));
  const double v_ideal = t / p;
  return v_checked(p, t, v, true, v_ideal, td::p__t_v(t, v_ideal) > p);
}

// The gas's temperature range in reduced units: 0 and infinity at an end without a limit.
void reduced_range(double& lo, double& hi);

// The next iterate of a search in ln T kept inside [lo, hi]: the Newton step's when it
// stays inside, else the middle in ln T of the bounds (or a step of e^2 from the last
// point towards the open side).
double bounded_step(double T, double next, double lo, double hi) {
  if (next > lo && next < hi) return next;
  if (lo > 0.0 && std::isfinite(hi)) return std::sqrt(lo * hi);
  return lo > 0.0 ? T * std::exp(2.0) : T * std::exp(-2.0);
}

// Temperature on the isobar p where the enthalpy (with_h) or the entropy equals target:
// Newton in ln T (both grow with T along an isobar: dh = cp dT, ds = cp dT / T), the
// volume from the pressure at each step. Starts from the reference temperature. The steps
// stay within the gas's range (beyond it the heat-capacity fit can turn over and Newton
// run away) and within the temperatures seen with f below and above the target.
bool isobar_solve(double p, double target, bool with_h, double& T, double& v) {
  double lo = 0.0, hi = INFINITY;
  reduced_range(lo, hi);
  T = std::clamp(1.0 / gas.z_ref, lo, hi);
  v = 0.0;
  for (int it = 0; it < 100; ++it) {
    v = v_at_pt(p, T);
    if (!ish::ok() || !usable_state(T, v)) return false;
    const double f = (with_h ? td::h__t_v(T, v) : td::s__t_v(T, v)) - target;
    const double slope = td::cp__t_v(T, v) * (with_h ? T : 1.0);  // d f / d ln T
    if (!(std::isfinite(f) && std::isfinite(slope) && slope > 0.0)) return false;
    (f < 0.0 ? lo : hi) = T;
    const double step = std::clamp(f / slope, -2.0, 2.0);
    if (std::fabs(step) < 1e-13) return true;
    T = bounded_step(T, T * std::exp(-step), lo, hi);
    if (std::isfinite(hi) && hi - lo <= 1e-15 * hi) return false;
  }
  return false;
}

bool saturated_at_p(double p, double& t, double& vg, double& vl);

// The enthalpy on the isentrope s at the pressure p where that isentrope crosses the
// saturation dome (p below the model's critical pressure, s between the saturated
// phases' entropies): the lever rule between the saturated phases. False otherwise; the
// status is left as it was.
bool isentrope_in_dome(double p, double s, double& h, double& v) {
  double t = 0.0, vg = 0.0, vl = 0.0;
  bool ok = gas.is_vapor && p < td::state.pcs && saturated_at_p(p, t, vg, vl) && vg > vl;
  if (ok) {
    const double sl = td::s__t_v(t, vl), sg = td::s__t_v(t, vg);
    const double q = (s - sl) / (sg - sl);
    ok = q >= 0.0 && q <= 1.0;
    h = td::h__t_v(t, vl) + q * (td::h__t_v(t, vg) - td::h__t_v(t, vl));
    v = vl + q * (vg - vl);
  }
  ish::state.errmsg = std::string(kNoErrors);
  return ok && std::isfinite(h) && v > 0.0;
}

// True when the entropy s lies above that of the isobar p at the top of the gas's range.
bool above_range(double p, double s) {
  double lo = 0.0, hi = INFINITY;
  reduced_range(lo, hi);
  if (!std::isfinite(hi)) return false;
  const double v = v_at_pt(p, hi);
  const bool above = ish::ok() && usable_state(hi, v) && td::s__t_v(hi, v) < s;
  ish::state.errmsg = std::string(kNoErrors);
  return above;
}

// The state of the pair (h, s): along the isentrope h grows with the pressure (dh = v dp),
// so Newton in ln p on h, each pressure solved for its temperature by isobar_solve,
// finds it. The start pressure is that of the ideal-gas-like state of the same h and s.
// Where the isentrope crosses the saturation dome its h is the lever rule's; where it
// cannot be followed at all (below the lowest temperature of the gas) the state lies at
// a higher pressure. The pressures seen with h below and above the target bound the
// steps: a step leaving them, or from a pressure without a one-phase state, halves the
// interval in ln p instead.
bool hs_solve(double h, double s, double& T, double& v) {
  double p = 1.0;
  {
    const double t_id = td::t__h_v(h, 1e6);
    if (ish::ok() && t_id > 0.0) {
      const double v_id = td::v__s_t(s, t_id);
      const double p_id = ish::ok() ? td::p__t_v(t_id, v_id) : 0.0;
      if (std::isfinite(p_id) && p_id > 0.0) p = p_id;
    }
    ish::state.errmsg = std::string(kNoErrors);
  }
  constexpr double kHighest = 1e4;  // reduced pressure: the search's upper bound
  double lo = 0.0, hi = INFINITY;   // pressures with h below and above the target
  for (int it = 0; it < 200; ++it) {
    double f = NAN, vp = NAN;
    const bool one_phase = isobar_solve(p, s, false, T, v);
    if (one_phase) {
      f = td::h__t_v(T, v) - h;
      vp = v * p;
    } else {
      ish::state.errmsg = std::string(kNoErrors);
      double hm = 0.0, vm = 0.0;
      if (isentrope_in_dome(p, s, hm, vm)) {
        f = hm - h;
        vp = vm * p;
      }
    }
    if (!std::isfinite(f)) {
      // Beyond the gas's reach: above its range when the isobar's entropy at the top of
      // the range is still below s (the isentrope's temperature grows with p), else
      // below it or beyond the saturation curve's end.
      (above_range(p, s) ? hi : lo) = p;
    } else if (f < 0.0) {
      lo = p;
    } else {
      hi = p;
    }
    // The isotherm search's own tolerance leaves some noise in f: a one-phase point
    // within a bracket closed to rounding is the state.
    if (one_phase && std::isfinite(hi) && lo > 0.0 && hi - lo <= 1e-14 * hi) return true;
    double next = NAN;
    if (std::isfinite(f) && vp > 0.0) {
      const double step = std::clamp(f / vp, -2.0, 2.0);
      if (one_phase && (std::fabs(step) < 1e-13 || std::fabs(f) <= 1e-14 * (1.0 + std::fabs(h)))) return true;
      next = p * std::exp(-step);
    }
    if (!(next > lo && next < hi)) next = std::isfinite(hi) ? (lo > 0.0 ? std::sqrt(lo * hi) : hi * std::exp(-2.0)) : p * std::exp(2.0);
    if (next > kHighest || (std::isfinite(hi) && lo > 0.0 && hi - lo <= 1e-15 * hi)) return false;
    p = next;
  }
  return false;
}

// ---- saturated phases ---------------------------------------------------------------

double gibbs(double t, double v) { return td::e__t_v(t, v) - t * td::s__t_v(t, v) + td::p__t_v(t, v) * v; }

// A refined pair of phases stays on its sides of the model's critical volume.
bool sides_kept(double vg, double vl) {
  return std::isfinite(vg) && std::isfinite(vl) && vl > td::state.vmin && vl <= td::state.vcs &&
         td::state.vcs <= vg;
}

// The saturation solvers stop at a residual of 1e-6 (at the pressure 1e-5), which leaves
// the phase volumes of two solves at nearly the same temperature, or of the solves at a
// temperature and at its pressure, some 1e-5 apart: a state at one solve's saturated
// volume then lies inside the other's two-phase region. Newton steps on the same
// equations (equal pressures and Gibbs energies) take the residuals down to rounding; a
// step that does not lower them is not taken.
void refine_saturation_t(double t, double& vg, double& vl) {
  auto residual = [t](double g, double l, double& F1, double& F2) {
    F1 = gibbs(t, g) - gibbs(t, l);
    F2 = td::p__t_v(t, g) - td::p__t_v(t, l);
    return std::max(std::fabs(F1), std::fabs(F2));
  };
  double F1 = 0.0, F2 = 0.0;
  double r = residual(vg, vl, F1, F2);
  for (int it = 0; it < 4 && r > 0.0; ++it) {
    const double gg = td::dmu__dt_dv(t, vg)[1], gl = td::dmu__dt_dv(t, vl)[1];
    const double pg = td::dp__dt_dv(t, vg)[1], pl = td::dp__dt_dv(t, vl)[1];
    const double det = gl * pg - gg * pl;
    const double wg = vg + (F1 * pl - gl * F2) / det;
    const double wl = vl + (pg * F1 - gg * F2) / det;
    if (!sides_kept(wg, wl)) return;
    double G1 = 0.0, G2 = 0.0;
    const double rw = residual(wg, wl, G1, G2);
    if (!(rw < r)) return;
    vg = wg;
    vl = wl;
    r = rw;
    F1 = G1;
    F2 = G2;
  }
}

// The same at a given pressure: the temperature and both volumes, from both phases at the
// pressure p and equal Gibbs energies. At most `steps` steps; returns the largest
// residual left (the pressures' relative to p).
double refine_saturation_p(double p, double& t, double& vg, double& vl, int steps) {
  double F[3] = {};
  auto residual = [p](double T, double g, double l, double (&R)[3]) {
    R[0] = td::p__t_v(T, g) - p;
    R[1] = td::p__t_v(T, l) - p;
    R[2] = gibbs(T, g) - gibbs(T, l);
    const double r = std::max({std::fabs(R[0]) / p, std::fabs(R[1]) / p, std::fabs(R[2])});
    return std::isfinite(r) ? r : std::numeric_limits<double>::infinity();
  };
  double r = residual(t, vg, vl, F);
  for (int it = 0; it < steps && r > 0.0; ++it) {
    const Vec2 pg = td::dp__dt_dv(t, vg), pl = td::dp__dt_dv(t, vl);
    const Vec2 mg = td::dmu__dt_dv(t, vg), ml = td::dmu__dt_dv(t, vl);
    // Each volume step follows from its pressure equation; the Gibbs equation gives dt.
    const double ag = mg[1] / pg[1], al = ml[1] / pl[1];
    const double dt = -(F[2] - ag * F[0] + al * F[1]) / ((mg[0] - ag * pg[0]) - (ml[0] - al * pl[0]));
    const double wt = t + dt;
    const double wg = vg - (F[0] + pg[0] * dt) / pg[1];
    const double wl = vl - (F[1] + pl[0] * dt) / pl[1];
    if (!std::isfinite(wt) || wt <= 0.0 || !sides_kept(wg, wl)) break;
    double G[3] = {};
    const double rw = residual(wt, wg, wl, G);
    if (!(rw < r)) break;
    t = wt;
    vg = wg;
    vl = wl;
    r = rw;
    std::copy(std::begin(G), std::end(G), std::begin(F));
  }
  return r;
}

// The saturated phases at t: pressure and both volumes; false with the text in the status.
bool saturated_at_t(double t, double& P, double& vg, double& vl) {
  // The table's lowest temperature met within rounding (the range's end given in K or
  // converted between units comes out a unit in the last place below it) is its first point.
  if (!td::state.tts.empty()) {
    const double t_low = td::state.tts.back();
    if (t < t_low && t >= t_low * (1.0 - kRangeEndTolerance)) t = t_low;
  }
  td::saturation__t(t, P, vg, vl);
  if (!ish::ok()) return false;
  refine_saturation_t(t, vg, vl);
  P = td::p__t_v(t, vg);
  return true;
}

// The temperature of the tabulated saturation curve at p (inside its range), interpolated
// with ln p linear in 1/t between the neighbouring points.
double tabulated_saturation_temperature(double p) {
  const std::vector<double>& pp = td::state.pps;
  const std::vector<double>& tt = td::state.tts;
  std::size_t i = 0;
  while (i + 2 < pp.size() && pp[i + 1] > p) ++i;
  const double w = (std::log(p) - std::log(pp[i])) / (std::log(pp[i + 1]) - std::log(pp[i]));
  return 1.0 / (1.0 / tt[i] + w * (1.0 / tt[i + 1] - 1.0 / tt[i]));
}

// The saturated phases at p: temperature and both volumes; false with the text in the status.
bool saturated_at_p(double p, double& t, double& vg, double& vl) {
  static const std::string not_converged = "Newton method failed to converge in subroutine saturation_P.";
  td::saturation__p(p, t, vg, vl);
  if (ish::ok()) {
    refine_saturation_p(p, t, vg, vl, 4);
    return true;
  }
  const std::string failure = ish::state.errmsg;
  double T = NAN;
  if (failure == not_converged) {
    // At low pressures the solver's iteration in the two volumes at fixed pressure can
    // circle the solution without meeting its test. From the saturated phases at the
    // tabulated curve's temperature of p, Newton's method in (t, vg, vl) finds the state.
    T = tabulated_saturation_temperature(p);
  } else if (failure.rfind("Pressure out of range", 0) == 0 && !td::state.tts.empty() &&
             p < *std::min_element(td::state.pps.begin(), td::state.pps.end())) {
    // The table's lowest pressure is that of its first point solved to a residual of
    // 1e-6; the refined curve's pressure at the lowest temperature lies a little below
    // it. A pressure between the two is on the curve, at the lowest temperature.
    ish::state.errmsg = std::string(kNoErrors);
    double P = 0.0, g = 0.0, l = 0.0;
    const double t_low = td::state.tts.back();
    if (saturated_at_t(t_low, P, g, l) && p >= P * (1.0 - kRangeEndTolerance)) T = t_low;
  }
  ish::state.errmsg = std::string(kNoErrors);
  double P = 0.0, g = 0.0, l = 0.0;
  if (std::isfinite(T) && saturated_at_t(T, P, g, l) && refine_saturation_p(p, T, g, l, 30) < 1e-9) {
    t = T;
    vg = g;
    vl = l;
    return true;
  }
  ish::state.errmsg = failure;
  return false;
}

// True when (t, v) lies between the saturated liquid and vapour volumes at t, below the
// model's critical temperature. A volume within 1e-9 of a saturated one (the rounding of
// a unit conversion) is that saturated phase, not a two-phase state. The status is left
// as it was.
bool inside_saturation_dome(double t, double v) {
  if (!gas.is_vapor || gas.zc * t >= 1.0) return false;
  double ps = 0.0, vg = 0.0, vl = 0.0;
  const bool inside = saturated_at_t(t, ps, vg, vl) && ps > 0.0 && vl > 0.0 && vg > vl &&
                      v > vl * (1.0 + kSaturatedVolumeTolerance) && v < vg * (1.0 - kSaturatedVolumeTolerance);
  ish::state.errmsg = std::string(kNoErrors);
  return inside;
}

// The lowest temperature of the gas's saturation curve (the tables are built when
// missing), below which the model has no liquid and the solvers' roots are not states of
// the gas; 0 for a gas without a saturation curve. The status is left as it was.
double lowest_saturation_temperature() {
  if (!gas.is_vapor) return 0.0;
  if (td::state.tts.empty()) td::init_saturation_curves();
  // The tabulated temperatures fall from the critical one to the lowest.
  const double t = (ish::ok() && !td::state.tts.empty()) ? td::state.tts.back() : 0.0;
  ish::state.errmsg = std::string(kNoErrors);
  return t;
}

// ---- the gas's temperature range ----------------------------------------------------

// Every gas's ideal-gas heat capacity holds at least the 3/2 R of its translation. Where
// the record's heat-capacity fit gives less, the fit no longer describes the gas (a
// polynomial far beyond the temperatures it was made for: nitrogen's falls below 3/2 R
// near 1930 K and turns negative near 2300 K), and no state there is one of the gas.
bool heat_capacity_fit_holds(double T) {
  const double c = ish::cv_oo__tdim(T);
  return std::isfinite(c) && c >= 1.5 * gas.rgas;
}

// The temperature range of the loaded gas in K (NaN at an end without a limit): the
// interval around the reference temperature where the heat-capacity fit holds, and not
// below the lowest temperature of the saturation curve (the model knows no solid).
struct Range {
  bool known = false;
  double tmin = NAN, tmax = NAN;
};
Range range;

// The last temperature where the fit holds when it holds at a and not at b (bisection in
// ln T); the end returned holds.
double fit_edge(double a, double b) {
  for (int it = 0; it < 200 && std::fabs(b - a) > 1e-13 * a; ++it) {
    const double m = std::sqrt(a * b);
    (heat_capacity_fit_holds(m) ? a : b) = m;
  }
  return a;
}

// From the start t0 (where the fit holds) in steps of 1 % towards `end`: the edge of the
// fit, or NaN when it holds all the way.
double fit_limit(double t0, double end) {
  const double f = end > t0 ? 1.01 : 1.0 / 1.01;
  for (double a = t0; end > t0 ? a < end : a > end;) {
    const double b = end > t0 ? std::min(a * f, end) : std::max(a * f, end);
    if (!heat_capacity_fit_holds(b)) return fit_edge(a, b);
    a = b;
  }
  return NAN;
}

const Range& gas_range() {
  if (range.known) return range;
  range = Range{};
  range.known = true;
  const double t_sat = lowest_saturation_temperature() * gas.t_ref;
  const double t0 = gas.is_vapor ? gas.tc : gas.t_ref;
  if (!(t0 > 0.0) || !heat_capacity_fit_holds(t0)) return range;
  constexpr double kHighest = 1e6, kLowest = 1e-3;  // K: the search's bounds
  range.tmax = fit_limit(t0, kHighest);
  const double below = fit_limit(t0, t_sat > 0.0 && t_sat < t0 ? t_sat : kLowest);
  range.tmin = std::isnan(below) && t_sat > 0.0 ? t_sat : below;
  return range;
}

// True when the reduced temperature t lies outside the gas's range. A temperature
// within 1e-12 of an end is at that end (an end met through a unit conversion or a
// solver's last digits).
bool outside_gas_range(double t) {
  const Range& r = gas_range();
  const double T = t * gas.t_ref;
  // an end without a limit (NaN) bounds nothing
  return T < r.tmin * (1.0 - kRangeEndTolerance) || T > r.tmax * (1.0 + kRangeEndTolerance);
}

// True when the reduced temperature t lies below the gas's saturation curve, where the
// model knows no liquid (within the same tolerance).
bool below_saturation_curve(double t) { return t < lowest_saturation_temperature() * (1.0 - kRangeEndTolerance); }

void reduced_range(double& lo, double& hi) {
  const Range& r = gas_range();
  lo = std::isnan(r.tmin) ? 0.0 : r.tmin / gas.t_ref;
  hi = std::isnan(r.tmax) ? INFINITY : r.tmax / gas.t_ref;
}

// A saturated state at t: f = h - t s - g_sat(t) and the quality q = (s - s')/(s'' - s')
// of (h, s) there, with the phase volumes.
struct SatPoint {
  double t = 0.0, f = 0.0, q = 0.0, vg = 0.0, vl = 0.0;
};

SatPoint sat_point(double t, double vg, double vl, double h, double s) {
  const double sl = td::s__t_v(t, vl), sg = td::s__t_v(t, vg);
  return {t, h - t * s - gibbs(t, vl), (s - sl) / (sg - sl), vg, vl};
}

// The root of y(t) between a and b, y(a) and y(b) not of one sign (the suite's Brent
// search); NaN when y cannot be evaluated or the search does not end.
template <class Y>
double root_between(double a, double ya, double b, double yb, Y&& y) {
  int err = 0;
  bool evaluated = true;
  const double t = common::brent(
      [&](double x, double& fx) {
        fx = y(x);
        evaluated = std::isfinite(fx);
        return evaluated;
      },
      a, b, ya, yb, 0.0, err);
  return evaluated && err == 0 ? t : NAN;
}

// The temperature at a fixed volume where f(t) equals target, within the gas's range:
// there f grows with t (p, u, h and s all do at fixed volume: dp/dt and cv are positive),
// so a change of sign between the range's ends brackets the one root. NaN without one.
template <class F>
double t_at_v_in_range(F&& f, double target) {
  double lo = 0.0, hi = INFINITY;
  reduced_range(lo, hi);
  if (!(lo > 0.0)) lo = 1e-3 / gas.t_ref;        // K: the search's bounds where the
  if (!std::isfinite(hi)) hi = 1e6 / gas.t_ref;  // range has no end
  const double flo = f(lo) - target, fhi = f(hi) - target;
  // A state at an end of the range (its residual there no more than rounding).
  const double at_end = 1e-12 * (std::fabs(target) + 1.0);
  if (std::fabs(flo) <= at_end) return lo;
  if (std::fabs(fhi) <= at_end) return hi;
  if (!(std::isfinite(flo) && std::isfinite(fhi)) || (flo > 0.0) == (fhi > 0.0)) return NAN;
  return root_between(lo, flo, hi, fhi, [&](double t) { return f(t) - target; });
}

// After Newton's method in t at a fixed volume: an answer that failed, or that lies
// outside the gas's range (beyond it the heat-capacity fit can turn over, and h, u or s
// reach the given value a second time), is searched again within the range. Without a
// root there, t and the status stay Newton's.
template <class F>
void keep_t_in_range(double& t, F&& f, double target) {
  if (ish::ok() && usable_state(t, 1.0) && !outside_gas_range(t) && !below_saturation_curve(t)) return;
  const std::string newton = ish::state.errmsg;
  ish::state.errmsg = std::string(kNoErrors);
  const double r = t_at_v_in_range(f, target);
  if (std::isfinite(r)) {
    t = r;
  } else {
    ish::state.errmsg = newton;
  }
}

bool quality_in_range(double q) { return q >= -kQualityTolerance && q <= 1.0 + kQualityTolerance; }

// The saturated phases' values at the points of the tabulated curve, for the tests of
// (h, s), (p, h) and (p, s) against the saturation dome: built once from the tables of
// the loaded gas (unsolved points hold NaN), with the bounds of h and s over the dome.
struct DomeTable {
  std::size_t n = 0;
  double t_first = 0.0, t_last = 0.0;  // the tables it was built from
  std::vector<double> gl, sl, sg;
  double h_min = 0.0, h_max = 0.0, s_min = 0.0, s_max = 0.0;
};
DomeTable dome;

const DomeTable* dome_table() {
  if (!gas.is_vapor || lowest_saturation_temperature() <= 0.0) return nullptr;
  const std::vector<double>& tt = td::state.tts;
  if (dome.n == tt.size() && dome.t_first == tt.front() && dome.t_last == tt.back()) return &dome;
  const std::size_t n = tt.size();
  dome.gl.assign(n, NAN);
  dome.sl.assign(n, NAN);
  dome.sg.assign(n, NAN);
  double h_lo = INFINITY, h_hi = -INFINITY, s_lo = INFINITY, s_hi = -INFINITY;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = tt[i], vg = td::state.vvgs[i], vl = td::state.vvls[i];
    if (!(td::state.pps[i] > 0.0 && td::state.pps[i] < 1e300)) continue;
    dome.gl[i] = gibbs(t, vl);
    dome.sl[i] = td::s__t_v(t, vl);
    dome.sg[i] = td::s__t_v(t, vg);
    h_lo = std::min(h_lo, td::h__t_v(t, vl));
    h_hi = std::max(h_hi, td::h__t_v(t, vg));
    s_lo = std::min(s_lo, dome.sl[i]);
    s_hi = std::max(s_hi, dome.sg[i]);
  }
  // The extremes between the points (the vapour's enthalpy peaks between them) lie
  // within a margin of the tabulated ones.
  const double mh = 0.05 * (h_hi - h_lo), ms = 0.05 * (s_hi - s_lo);
  dome.h_min = h_lo - mh;
  dome.h_max = h_hi + mh;
  dome.s_min = s_lo - ms;
  dome.s_max = s_hi + ms;
  dome.n = n;
  dome.t_first = tt.front();
  dome.t_last = tt.back();
  return &dome;
}

bool outside_dome_bounds(const DomeTable& d, double x, bool with_h) {
  return with_h ? !(x >= d.h_min && x <= d.h_max) : !(x >= d.s_min && x <= d.s_max);
}

// (h, s) on or inside the gas's saturation dome. On the lever rule at a saturation
// temperature t every quality has h - t s equal to the saturated phases' Gibbs energy,
// so such a state lies where f(t) = h - t s - g_sat(t) vanishes with q in [0, 1]; where
// q stays in [0, 1], f falls with t (f' = -q (s'' - s') - v' dp/dt), so a change of sign
// there brackets the one root. The tabulated curve gives the intervals, each cut where q
// passes 0 or 1; the refined saturation gives the values. True with t, the quality and
// the saturated volumes when (h, s) is such a state. The status is left as it was.
bool hs_saturation(double h, double s, SatPoint& found) {
  const DomeTable* d = dome_table();
  if (d == nullptr || outside_dome_bounds(*d, h, true) || outside_dome_bounds(*d, s, false)) {
    ish::state.errmsg = std::string(kNoErrors);
    return false;
  }
  const std::vector<double>& tt = td::state.tts;
  bool ok = false;
  auto refined = [&](double t) {
    double P = 0.0, g = 0.0, l = 0.0;
    if (!saturated_at_t(t, P, g, l) || !(g > l)) return SatPoint{t, NAN, NAN, 0.0, 0.0};
    return sat_point(t, g, l, h, s);
  };
  auto tabulated = [&](std::size_t i) {
    return SatPoint{tt[i], h - tt[i] * s - d->gl[i], (s - d->sl[i]) / (d->sg[i] - d->sl[i]), 0.0, 0.0};
  };
  SatPoint B = tabulated(1);
  for (std::size_t i = 1; i + 1 < tt.size() && !ok; ++i) {
    const SatPoint A = B;
    B = tabulated(i + 1);
    auto crosses = [](double a, double b, double x) { return (a - x) * (b - x) <= 0.0; };
    if (!(crosses(A.f, B.f, 0.0) || crosses(A.q, B.q, 0.0) || crosses(A.q, B.q, 1.0))) continue;
    // A candidate interval: its ends again from the refined saturation, cut where q
    // passes 0 or 1.
    SatPoint pts[4] = {refined(A.t), refined(B.t)};
    int n = 2;
    for (double edge : {0.0, 1.0}) {
      if (!(std::isfinite(pts[0].q) && std::isfinite(pts[1].q)) || !crosses(pts[0].q, pts[1].q, edge)) continue;
      const double te = root_between(pts[0].t, pts[0].q - edge, pts[1].t, pts[1].q - edge,
                                     [&](double t) { return refined(t).q - edge; });
      if (std::isfinite(te)) pts[n++] = refined(te);
    }
    for (int k = 1; k < n; ++k)  // by falling t
      for (int m = k; m > 0 && pts[m].t > pts[m - 1].t; --m) std::swap(pts[m], pts[m - 1]);
    // A state at a cut lies on the saturated liquid or vapour line; f there is zero to
    // its rounding when (h, s) is that saturated phase.
    for (int k = 0; k < n && !ok; ++k) {
      const SatPoint& c = pts[k];
      const double scale = std::fabs(h) + std::fabs(c.t * s) + 1.0;
      if (std::isfinite(c.q) && quality_in_range(c.q) && std::fabs(c.f) <= 1e-10 * scale) {
        found = c;
        ok = true;
      }
    }
    for (int k = 0; k + 1 < n && !ok; ++k) {
      const SatPoint& a = pts[k];
      const SatPoint& b = pts[k + 1];
      if (!quality_in_range(a.q) || !quality_in_range(b.q) || !crosses(a.f, b.f, 0.0)) continue;
      const SatPoint r = refined(root_between(a.t, a.f, b.t, b.f, [&](double t) { return refined(t).f; }));
      if (std::isfinite(r.q) && quality_in_range(r.q)) {
        found = r;
        ok = true;
      }
    }
  }
  ish::state.errmsg = std::string(kNoErrors);
  return ok;
}

// (p, h) or (p, s) on or inside the saturation dome: the saturated phases at p and the
// quality of x (h or s) between them. True when that quality lies in [0, 1]. The status is
// left as it was.
bool px_saturation(double p, double x, bool with_h, SatPoint& found) {
  const DomeTable* d = dome_table();
  if (d == nullptr || outside_dome_bounds(*d, x, with_h) || !(p < td::state.pcs)) {
    ish::state.errmsg = std::string(kNoErrors);
    return false;
  }
  double t = 0.0, vg = 0.0, vl = 0.0;
  bool ok = saturated_at_p(p, t, vg, vl) && vg > vl;
  if (ok) {
    const double xl = with_h ? td::h__t_v(t, vl) : td::s__t_v(t, vl);
    const double xg = with_h ? td::h__t_v(t, vg) : td::s__t_v(t, vg);
    found = {t, 0.0, (x - xl) / (xg - xl), vg, vl};
    ok = std::isfinite(found.q) && quality_in_range(found.q);
  }
  ish::state.errmsg = std::string(kNoErrors);
  return ok;
}

// A state given on or inside the saturation dome: a two-phase state is refused (false,
// with the text in the status), a saturated phase is that phase.
bool saturated_or_refused(const SatPoint& sp, const char* pair, double& t, double& v) {
  if (sp.q > kQualityTolerance && sp.q < 1.0 - kQualityTolerance) {
    ish::state.errmsg =
        std::string("Polygas error: calculation as function of ") + pair + " not available in the two-phase region.";
    return false;
  }
  t = sp.t;
  v = sp.q < 0.5 ? sp.vl : sp.vg;
  return true;
}

void fail_solution(const char* where) {
  if (ish::ok()) ish::state.errmsg = std::string("Polygas error: no solution found for the state (") + where + ").";
}

// True when a letter's value is acceptable: T, P, v, d positive and finite, a quality
// in [0, 1], an energy or entropy finite.
bool input_in_range(char letter, double x) {
  switch (letter) {
    case 't':
    case 'p':
    case 'v':
    case 'd': return std::isfinite(x) && x > 0.0;
    case 'q': return x >= 0.0 && x <= 1.0;
    default: return std::isfinite(x);
  }
}

// ---- the state of a pair ---------------------------------------------------------------
// Each solve below sets (t, v) in reduced units, or leaves the library's status not "No
// errors"; compute_state then checks that the result is a state of the gas.

// P with v or d: the temperature of the isochore at P.
void solve_p_volume(int pair, double in1, double in2, double& t, double& v) {
  const double p = in1 / gas.p_ref;
  v = (pair == PV) ? in2 / gas.v_ref : 1.0 / in2 / gas.v_ref;
  t = td::t__p_v(p, v);
  t = polish_t(t, p, [&](double x) { return td::p__t_v(x, v); }, [&](double x) { return td::dp__dt_dv(x, v)[0]; });
  keep_t_in_range(t, [&](double x) { return td::p__t_v(x, v); }, p);
}

// P with h or s; false (refused, text in the status) for a state inside the dome.
bool solve_p_caloric(int pair, double in1, double in2, double& t, double& v) {
  const double pv_ref = gas.p_ref * gas.v_ref;
  const double p = in1 / gas.p_ref;
  const bool with_h = pair == PH;
  const double x = with_h ? in2 / pv_ref : in2 / gas.rgas;
  // Along an isobar below the critical pressure h and s jump at the saturation
  // temperature: a value between the saturated phases' has no one-phase root (the
  // solvers would run off to where the model's heat capacity fails), so the
  // saturated phases at p settle it first.
  SatPoint sp;
  if (px_saturation(p, x, with_h, sp)) return saturated_or_refused(sp, pair_names[pair], t, v);
  double T0 = 0.0, v0 = 0.0;
  // A start on the isobar keeps the two-variable Newton on the wanted branch.
  if (isobar_solve(p, x, with_h, T0, v0)) {
    v = with_h ? td::v__h_p(x, p, T0, v0) : td::v__s_p(x, p, T0, v0);
  } else {
    ish::state.errmsg = std::string(kNoErrors);
    v = with_h ? td::v__h_p(x, p) : td::v__s_p(x, p);
  }
  if (ish::ok()) t = td::t__p_v(p, v, T0 > 0.0 ? std::optional<double>(T0) : std::nullopt);
  t = polish_t(t, p, [&](double x) { return td::p__t_v(x, v); }, [&](double x) { return td::dp__dt_dv(x, v)[0]; });
  return true;
}

// T with s: the volume of the isotherm.
void solve_t_s(double in1, double in2, double& t, double& v) {
  t = in1 / gas.t_ref;
  const double x = in2 / gas.rgas;
  v = td::v__s_t(x, t);
  if (!ish::ok() || !usable_state(t, v)) {
    // Newton's method from the ideal-gas volume can fail for a liquid's small volume;
    // along the isotherm s grows with v ((ds/dv)_t = (dp/dt)_v > 0), so the root is
    // searched from that volume (at least twice the smallest one) in the direction of
    // the entropy.
    const std::string newton = ish::state.errmsg;
    ish::state.errmsg = std::string(kNoErrors);
    auto f = [&](double y) { return td::s__t_v(t, y) - x; };
    const double a = std::max(std::exp(x - gas.s_0 - ish::psi__t(t)), 2.0 * td::state.vmin);
    const double r = std::isfinite(a) ? volume_root(f, a, f(a) < 0.0) : NAN;
    if (std::isfinite(r)) {
      v = r;
    } else {
      ish::state.errmsg = newton;
    }
  }
  if (ish::ok() && usable_state(t, v)) {
    // ds/dv at constant t is (dp/dt)_v.
    const double w = v - (td::s__t_v(t, v) - x) / td::dp__dt_dv(t, v)[0];
    if (std::isfinite(w) && w > 0.0) v = w;
  }
}

// P or T with q: the saturated phases, the volume by the lever rule; psat the
// saturation pressure (reduced).
void solve_quality(int pair, double in1, double in2, double& t, double& v, double& psat) {
  double p = 0.0, vg = 0.0, vl = 0.0;
  bool found = false;
  if (pair == PQ) {
    p = in1 / gas.p_ref;
    found = saturated_at_p(p, t, vg, vl);
  } else {
    t = in1 / gas.t_ref;
    found = saturated_at_t(t, p, vg, vl);
  }
  if (found) v = vl + in2 * (vg - vl);
  psat = p;
}

// v or d with h, s or u: the temperature of the isochore with that value.
void solve_volume_caloric(int pair, double in1, double in2, double& t, double& v) {
  const double pv_ref = gas.p_ref * gas.v_ref;
  const bool by_volume = pair == VH || pair == VS || pair == VU;
  v = by_volume ? in1 / gas.v_ref : 1.0 / in1 / gas.v_ref;
  switch (pair) {
    case VH:
    case DH:
      t = td::t__h_v(in2 / pv_ref, v);
      t = polish_t(t, in2 / pv_ref, [&](double x) { return td::h__t_v(x, v); },
                   [&](double x) { return td::de__dt_dv(x, v)[0] + v * td::dp__dt_dv(x, v)[0]; });
      keep_t_in_range(t, [&](double x) { return td::h__t_v(x, v); }, in2 / pv_ref);
      break;
    case VS:
    case DS:
      t = td::t__s_v(in2 / gas.rgas, v);
      t = polish_t(t, in2 / gas.rgas, [&](double x) { return td::s__t_v(x, v); },
                   [&](double x) { return td::cv__t_v(x, v) / x; });
      keep_t_in_range(t, [&](double x) { return td::s__t_v(x, v); }, in2 / gas.rgas);
      break;
    default:  // VU, DU
      t = td::t__e_v(in2 / pv_ref, v);
      t = polish_t(t, in2 / pv_ref, [&](double x) { return td::e__t_v(x, v); },
                   [&](double x) { return td::de__dt_dv(x, v)[0]; });
      keep_t_in_range(t, [&](double x) { return td::e__t_v(x, v); }, in2 / pv_ref);
      break;
  }
}

// h with s; false (refused, text in the status) for a state inside the dome or a root
// that is not the state asked for.
bool solve_hs(double in1, double in2, double& t, double& v) {
  const double pv_ref = gas.p_ref * gas.v_ref;
  const double h = in1 / pv_ref;
  const double s = in2 / gas.rgas;
  // The solver may reach a state of the equation of state far from the gas's
  // saturation dome for the (h, s) of a state on or inside it: those are settled first.
  SatPoint sp;
  if (hs_saturation(h, s, sp)) return saturated_or_refused(sp, pair_names[HS], t, v);
  double T0 = 0.0, v0 = 0.0;
  if (hs_solve(h, s, T0, v0)) {
    v = td::v__h_s(h, s, T0, v0);
    if (ish::ok()) t = td::t__h_v(h, v, T0);
    t = polish_t(t, h, [&](double x) { return td::h__t_v(x, v); },
                 [&](double x) { return td::de__dt_dv(x, v)[0] + v * td::dp__dt_dv(x, v)[0]; });
  } else {
    ish::state.errmsg = std::string(kNoErrors);
    v = td::v__h_s(h, s);
    if (ish::ok()) t = td::t__h_v(h, v);
  }
  // The temperature comes from h alone at the solved volume. Where the heat-capacity
  // fit fails (far beyond the gas's range) the two-variable Newton can settle on a
  // root there, and h at that volume then gives another temperature whose entropy is
  // not the given one: such a state is not the one asked for.
  if (ish::ok() && usable_state(t, v) && !(std::fabs(td::s__t_v(t, v) - s) <= kEntropyTolerance * (1.0 + std::fabs(s)))) {
    fail_solution(pair_names[HS]);
    return false;
  }
  return true;
}

// Solves the pair; false (text in the status) when it was refused on the way.
bool solve_pair(int pair, double in1, double in2, double& t, double& v, double& psat) {
  switch (pair) {
    case TV:
      t = in1 / gas.t_ref;
      v = in2 / gas.v_ref;
      return true;
    case TD:
      t = in1 / gas.t_ref;
      v = 1.0 / in2 / gas.v_ref;
      return true;
    case PT:
      t = in2 / gas.t_ref;
      v = v_at_pt(in1 / gas.p_ref, t);
      return true;
    case PV:
    case PD: solve_p_volume(pair, in1, in2, t, v); return true;
    case PH:
    case PS: return solve_p_caloric(pair, in1, in2, t, v);
    case PQ:
    case TQ: solve_quality(pair, in1, in2, t, v, psat); return true;
    case TS: solve_t_s(in1, in2, t, v); return true;
    case VH:
    case DH:
    case VS:
    case DS:
    case VU:
    case DU: solve_volume_caloric(pair, in1, in2, t, v); return true;
    case HS: return solve_hs(in1, in2, t, v);
    default: return false;
  }
}

// Whether the given values of a pair that the solvers answer with a one-phase root name a
// state strictly inside the saturation dome (a two-phase mixture): (P, v) and (T, s) by the
// saturated phases at the given P or T, the volume pairs along their isochore, whose mixture
// h, s and u rise with T from the lowest saturation temperature to where the isochore leaves
// the dome. Asked where no one-phase root was found, to say why. The status is left as it was.
bool names_two_phase_state(int pair, double in1, double in2) {
  struct KeepStatus {
    std::string saved = ish::state.errmsg;
    ~KeepStatus() { ish::state.errmsg = saved; }
  } keep;
  auto inside = [](double q) { return q > kQualityTolerance && q < 1.0 - kQualityTolerance; };
  bool wet = false;
  const double pv_ref = gas.p_ref * gas.v_ref;
  ish::state.errmsg = std::string(kNoErrors);
  const double t_low = lowest_saturation_temperature();
  if (!gas.is_vapor || !(t_low > 0.0) || td::state.tts.empty()) return false;
  switch (pair) {
    case PV:
    case PD: {
      const double p = in1 / gas.p_ref;
      const double v = pair == PV ? in2 / gas.v_ref : 1.0 / in2 / gas.v_ref;
      double t = 0.0, vg = 0.0, vl = 0.0;
      if (p < td::state.pcs && saturated_at_p(p, t, vg, vl) && vg > vl) wet = inside((v - vl) / (vg - vl));
      break;
    }
    case TS: {
      const double t = in1 / gas.t_ref, x = in2 / gas.rgas;
      double P = 0.0, vg = 0.0, vl = 0.0;
      if (gas.zc * t < 1.0 && saturated_at_t(t, P, vg, vl) && vg > vl) {
        const double sl = td::s__t_v(t, vl), sg = td::s__t_v(t, vg);
        wet = inside((x - sl) / (sg - sl));
      }
      break;
    }
    case VH:
    case VS:
    case VU:
    case DH:
    case DS:
    case DU: {
      const bool by_volume = pair == VH || pair == VS || pair == VU;
      const double v = by_volume ? in1 / gas.v_ref : 1.0 / in1 / gas.v_ref;
      const bool h = pair == VH || pair == DH, e = pair == VU || pair == DU;
      const double target = (h || e) ? in2 / pv_ref : in2 / gas.rgas;
      auto y = [&](double t, double w) {
        return h ? td::h__t_v(t, w) : e ? td::e__t_v(t, w) : td::s__t_v(t, w);
      };
      // The mixture's quality and value on the isochore at a saturation temperature.
      struct Mix {
        bool ok;
        double q, y;
      };
      auto mix = [&](double t) {
        double P = 0.0, vg = 0.0, vl = 0.0;
        if (!saturated_at_t(t, P, vg, vl) || !(vg > vl)) return Mix{false, NAN, NAN};
        const double q = (v - vl) / (vg - vl), yl = y(t, vl);
        return Mix{true, q, yl + q * (y(t, vg) - yl)};
      };
      const Mix lo = mix(t_low);
      if (!lo.ok || !inside(lo.q)) break;
      // Where the isochore leaves the dome: up the tabulated curve (its temperatures fall
      // from the critical one) to the last point with v between the phases' volumes, then
      // the quality's crossing of 1 (above the critical volume) or 0 (below it) towards the
      // next point.
      const std::vector<double>& tt = td::state.tts;
      std::size_t k = tt.size() - 1;
      while (k > 0 && td::state.vvls[k - 1] < v && v < td::state.vvgs[k - 1]) --k;
      Mix hi = mix(tt[k]);
      if (!hi.ok) break;
      if (k > 0) {
        const Mix out = mix(tt[k - 1]);
        if (out.ok && inside(hi.q) && !inside(out.q)) {
          const double edge = out.q >= 1.0 ? 1.0 : 0.0;
          const double t_exit =
              root_between(tt[k], hi.q - edge, tt[k - 1], out.q - edge, [&](double t) { return mix(t).q - edge; });
          const Mix at_exit = std::isfinite(t_exit) ? mix(t_exit) : Mix{false, NAN, NAN};
          if (at_exit.ok) hi = at_exit;
        }
      }
      const double tol = 1e-9 * (std::fabs(target) + 1.0);
      wet = target > lo.y + tol && target < hi.y - tol;
      break;
    }
    default: break;
  }
  return wet;
}

// Whether a solved one-phase state is a state of the gas; false with the text in the status.
bool one_phase_state_of_the_gas(int pair, double t, double v) {
  const char* name = pair_names[pair];
  // The pairs other than (P, T) solve the equation of state alone, and Newton's method
  // takes whatever root it reaches. A root under tension is no state of the gas; a
  // solution between the saturated volumes at its temperature is not one either (the
  // equilibrium there is a two-phase mixture), so both are refused rather than answered.
  if (pair != PT && !(td::p__t_v(t, v) > 0.0)) {
    fail_solution(name);
    return false;
  }
  if (pair != PT && inside_saturation_dome(t, v)) {
    ish::state.errmsg = std::string("Polygas error: calculation as function of ") + name +
                        " not available in the two-phase region.";
    return false;
  }
  // Nor is a mechanically unstable root (the pressure rising with the volume), or a
  // temperature that a solver reached below the lowest of the gas's saturation curve,
  // where the model knows no liquid and no two-phase region to refuse, or outside the
  // gas's range (a given temperature is the caller's to check against the range the
  // information reports).
  const bool t_given = pair == TV || pair == TD || pair == TS || pair == PT;
  if (!(td::dp__dt_dv(t, v)[1] < 0.0) ||
      (!t_given && (below_saturation_curve(t) || outside_gas_range(t)))) {
    fail_solution(name);
    return false;
  }
  // A heat capacity at or below zero is no state of any gas (the fit beyond its range).
  if (!(td::cv__t_v(t, v) > 0.0)) {
    ish::state.errmsg = "Polygas error: state outside the range of the gas data (cv not positive).";
    return false;
  }
  return true;
}

bool compute_state_as_solved(int pair, double in1, double in2, double& t, double& v, double& psat);

// The state of a pair given by its number; false with the text in the library's status.
// psat: the saturation pressure (reduced) of a state given by a quality pair, else 0. A
// state without a one-phase solution whose values lie inside the saturation dome is refused
// as a two-phase state, the reason the pair has none.
bool compute_state(int pair, double in1, double in2, double& t, double& v, double& psat) {
  if (compute_state_as_solved(pair, in1, in2, t, v, psat)) return true;
  static const std::string no_solution = "Polygas error: no solution found for the state (";
  if (ish::state.errmsg.rfind(no_solution, 0) == 0 && names_two_phase_state(pair, in1, in2))
    ish::state.errmsg = std::string("Polygas error: calculation as function of ") + pair_names[pair] +
                        " not available in the two-phase region.";
  return false;
}

// The state as the pair's solver finds it.
bool compute_state_as_solved(int pair, double in1, double in2, double& t, double& v, double& psat) {
  psat = 0.0;
  const char* name = pair_names[pair];
  if (!input_in_range(name[0], in1) || !input_in_range(name[1], in2)) {
    ish::state.errmsg = "Polygas error: input out of range.";
    return false;
  }
  if (!solve_pair(pair, in1, in2, t, v, psat)) return false;
  if (!ish::ok()) {
    // An inner solve that found no root ("ERROR: in v__s_P", ...) is a state without a
    // solution, told in the pair's own words like every other.
    if (ish::state.errmsg.rfind(kInnerSolveFailure, 0) == 0) {
      ish::state.errmsg = std::string(kNoErrors);
      fail_solution(name);
    }
    return false;
  }
  if (!usable_state(t, v)) {
    fail_solution(name);
    return false;
  }
  if (pair == PQ || pair == TQ) return true;
  return one_phase_state_of_the_gas(pair, t, v);
}

double output_value(int out, double t, double v, double psat) {
  const gas_properties::Gas& g = gas;
  switch (out) {
    case oT: return t * g.t_ref;
    case oV: return v * g.v_ref;
    case oD: return 1.0 / (v * g.v_ref);
    // A two-phase state is at its saturation pressure (the model's pressure at the
    // mixture's volume is not a pressure of the mixture).
    case oP: return (psat > 0.0 ? psat : td::p__t_v(t, v)) * g.p_ref;
    case oH: return td::h__t_v(t, v) * g.p_ref * g.v_ref;
    case oS: return td::s__t_v(t, v) * g.rgas;
    case oU: return td::e__t_v(t, v) * g.p_ref * g.v_ref;
    case oCV: return td::cv__t_v(t, v) * g.rgas;
    case oDPDT: return td::dp__dt_dv(t, v)[0] * g.p_ref / g.t_ref;
    case oDPDV: return td::dp__dt_dv(t, v)[1] * g.p_ref / g.v_ref;
    case oD2PDT2: return td::d2p__dt2_dv2(t, v).a11 * g.p_ref / (g.t_ref * g.t_ref);
    case oD2PDV2: return td::d2p__dt2_dv2(t, v).a22 * g.p_ref / (g.v_ref * g.v_ref);
    case oD2PDTDV: return td::d2p__dt2_dv2(t, v).a12 * g.p_ref / (g.t_ref * g.v_ref);
    case oDCVDT: return td::dcv__dt_dv(t, v)[0] * g.rgas / g.t_ref;
    case oETA:
    case oLAMBDA: {
      double mu = 0.0, kk = 0.0;
      transport_properties::transport_coefficients_dim(t * g.t_ref, v * g.v_ref, mu, kk);
      return out == oETA ? mu : kk;
    }
    default: return NA;
  }
}

// Loads the gas when it is not the one loaded; false with the text in the status.
bool ensure_gas(std::string_view fluid) {
  if (!state.pg_fluid.empty() && fluid == state.pg_fluid) return true;
  state.pg_fluid.clear();
  state.pg_inputspec = -1;
  dome = DomeTable{};
  range = Range{};
  read_init_fluiddata(fluid);
  if (!ish::ok()) return false;
  state.pg_fluid = std::string(fluid);
  return true;
}

}  // namespace

std::string tolower_pg(std::string_view text) {
  std::string out(8, ' ');
  for (std::size_t i = 0; i < 8 && i < text.size(); ++i) {
    const char c = text[i];
    out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

void read_init_fluiddatadb(std::string_view folder, std::string_view filename) {
  const std::vector<std::string> lines = record_lines(folder, filename);
  if (lines.empty()) {
    ish::state.errmsg = " Error in Polygas: error opening fluid " + std::string(filename);
    return;
  }
  read_lines(lines);
}

void read_init_fluiddatafile(const std::string& path) {
  errno = 0;
  common::DataFile in(path);
  if (!in.is_open()) {
    iostat_failure(errno != 0 ? errno : 2);
    return;
  }
  gas_data::DataReader r(in);
  if (td::read_param_thermodynamics(r)) transport_properties::read_param_transport_properties(r);
}

void read_init_fluiddata(std::string_view fluid) {
  const std::string_view name = common::rtrim(fluid);
  if (!plain_name(name)) {
    iostat_failure(ENOENT);
    return;
  }
  const std::string filename = std::string(name) + ".pgd";
  const std::string folder = fluid_folder();
  const std::vector<std::string> lines = record_lines(folder, filename);
  if (!lines.empty())
    read_lines(lines);
  else
    read_init_fluiddatafile(folder + filename);
  if (!ish::ok()) return;
  td::init_thermodynamics();
  if (!ish::ok()) return;
  transport_properties::init_transport_properties();
}

bool get_tv(std::string_view inputspec, double in1, double in2, double& t, double& v) {
  const int pair = find_pair(folded_key(inputspec.data(), inputspec.size()));
  if (pair < 0) {
    ish::state.errmsg = "Polygas error: calculation as function of " + std::string(inputspec) + " not available.";
    return false;
  }
  double psat = 0.0;
  return compute_state(pair, in1, in2, t, v, psat);
}

std::vector<std::string> fluid_names() {
  std::vector<std::string> raw;
  const std::string folder = fluid_folder();
  if (auto* f = core_callbacks::fluiddb_getfluidnames.get()) {
    static std::vector<char> names(max_fluids * kPathLength);
    const int cap = max_fluids;
    constexpr std::string_view library = "Polygas";
    const int n = std::clamp(
        f(folder.data(), library.data(), names.data(), &cap, folder.size(), library.size(), kPathLength), 0,
        max_fluids);
    for (int i = 0; i < n; ++i) raw.emplace_back(common::ftrim_nul(names.data() + i * kPathLength, kPathLength));
  }
  const std::size_t from_database = raw.size();
  if (auto* f = core_callbacks::searchdirectory.get()) {
    static std::vector<char> files(max_fluids * kPathLength);
    constexpr std::string_view pattern = "*.pgd";
    f(folder.data(), pattern.data(), files.data(), folder.size(), pattern.size(), kPathLength);
    for (int i = 0; i < max_fluids; ++i) {
      const std::string_view file = common::ftrim_nul(files.data() + i * kPathLength, kPathLength);
      if (!file.empty()) raw.emplace_back(file);
    }
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < raw.size() && out.size() < static_cast<std::size_t>(max_fluids); ++i) {
    const std::size_t dot = raw[i].find('.');
    std::string name = dot == std::string::npos ? std::string() : raw[i].substr(0, dot);
    // A gas file that the database also holds is listed once.
    if (i >= from_database && !name.empty() &&
        std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(from_database, out.size())),
                  name) != out.begin() + static_cast<std::ptrdiff_t>(std::min(from_database, out.size())))
      continue;
    out.push_back(std::move(name));
  }
  return out;
}

}  // namespace polygas

using polygas::state;
namespace ish = ideal_specific_heat;

ENTHALPIX_EXPORT void polygas_sub() { std::fputs(" ****** Hello from the Polygas     ******\n", stdout); }

ENTHALPIX_EXPORT void libpolygas_getversion(int* version) {
  version[0] = 1;
  version[1] = 0;
  version[2] = 1;
  version[3] = 14;
}

ENTHALPIX_EXPORT double polygas_prop(const char* fluid, const char* inputspec, const double* in1, const double* in2,
                                     const char* outspec, char* errmsg, std::size_t fluid_len,
                                     std::size_t inputspec_len, std::size_t outspec_len, std::size_t errmsg_len) {
  using namespace polygas;
  ish::state.errmsg = "No errors";
  auto fail = [&](std::string_view text) {
    common::fassign(errmsg, errmsg_len, text);
    return common::NA;
  };
  if (!ensure_gas(common::ftrim(fluid, fluid_len))) return fail(ish::state.errmsg);
  const int out = find_output(folded_key(outspec, outspec_len));
  // Quality restriction: at a quality other than 1 only t, p, v and d.
  if (inputspec_len >= 2 && (inputspec[1] == 'q' || inputspec[1] == 'Q') && std::fabs(*in2 - 1.0) > 1e-6 &&
      !(out == oT || out == oP || out == oV || out == oD))
    return fail("Polygas error: calculation as function of q, while q /= 1, only available for P, T, v or d.");
  const int pair = find_pair(folded_key(inputspec, inputspec_len));
  if (pair < 0) {
    state.pg_inputspec = -1;
    return fail("Polygas error: calculation as function of " + std::string(inputspec, inputspec_len) +
                " not available.");
  }
  if (pair != state.pg_inputspec || *in1 != state.pg_input1 || *in2 != state.pg_input2) {
    state.pg_inputspec = -1;
    double t = 0.0, v = 0.0, psat = 0.0;
    if (!compute_state(pair, *in1, *in2, t, v, psat)) return fail(ish::state.errmsg);
    state.psat = psat;
    state.t = t;
    state.v = v;
    state.pg_inputspec = pair;
    state.pg_input1 = *in1;
    state.pg_input2 = *in2;
  }
  if (out < 0)
    return fail("Polygas error: calculation of " + std::string(outspec, outspec_len) + " not available.");
  const double r = output_value(out, state.t, state.v, state.psat);
  // The transport correlations give what they give far from their range (the dense-gas
  // viscosity turns negative at liquid densities): no positive value, no answer. The
  // dense-gas viscosity and conductivity are one method, of one density function (the
  // conductivity, which does not use the viscosity's value, grows to three times liquid
  // water's where the viscosity has turned negative): where either gives no positive
  // value, neither is answered.
  if (out == oETA || out == oLAMBDA) {
    const bool dense_pair =
        transport_properties::state.viscosity_model == 3 && transport_properties::state.thermal_cond_model == 3;
    auto covered = [&](int o) {
      const double x = o == out ? r : output_value(o, state.t, state.v, state.psat);
      return x > 0.0 && std::isfinite(x);
    };
    if (!covered(out) || (dense_pair && !covered(out == oETA ? oLAMBDA : oETA)))
      return fail("Polygas error: state outside the range of the transport model.");
  }
  if (!std::isfinite(r)) return fail("Polygas error: " + std::string(output_names[out]) + " cannot be computed at this state.");
  common::fassign(errmsg, errmsg_len, "No errors");
  return r;
}

ENTHALPIX_EXPORT double polygas_info(const char* fluid, const char* name, char* errmsg, std::size_t fluid_len,
                                     std::size_t name_len, std::size_t errmsg_len) {
  using namespace polygas;
  common::fassign(errmsg, errmsg_len, "No errors");
  ish::state.errmsg = "No errors";
  if (!ensure_gas(common::ftrim(fluid, fluid_len))) {
    common::fassign(errmsg, errmsg_len, ish::state.errmsg);
    return common::NA;
  }
  const std::string key = tolower_pg(std::string_view(name, name_len));
  if (key == "m_mol   ") return gas_properties::gas.m_mole / 1000.0;
  if (key == "t_crit  ") return gas_properties::gas.tc;
  if (key == "p_crit  ") return gas_properties::gas.pc;
  // The temperature range (K); an end without a limit has no information.
  if (key == "t_min   " || key == "t_max   ") {
    const Range& r = gas_range();
    const double t = key == "t_min   " ? r.tmin : r.tmax;
    if (!std::isnan(t)) return t;
  }
  common::fassign(errmsg, errmsg_len,
                  "Polygas error: no info available for " + common::printable_name(common::ftrim(name, name_len)) +
                      ".");
  return common::NA;
}

ENTHALPIX_EXPORT void polygas_fluids(int* count, char* names, std::size_t names_len) {
  const std::vector<std::string> list = polygas::fluid_names();
  for (int i = 0; i < polygas::max_fluids; ++i)
    common::fassign(names + i * names_len, names_len,
                    i < static_cast<int>(list.size()) ? std::string_view(list[i]) : std::string_view());
  *count = static_cast<int>(list.size());
}

ENTHALPIX_EXPORT void uninit_polygas() {}
