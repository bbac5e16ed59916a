#include "tabulon/tabulon_props.hpp"

#include "common/notavail.hpp"
#include "tabulon/checkph.hpp"
#include "tabulon/search.hpp"
#include "tabulon/tables.hpp"
#include "tabulon/tplib.hpp"

namespace tabulon_props {

namespace {

const char* const outside = "Tabulon: input outside the range of the table...";

// Values kept between calls.
struct Saved {
  double vals[2] = {0, 0};
  double new_vals[2] = {0, 0};
  double x0[2] = {0, 0};
  tplib::SurfaceProps props;
  double pmu_ve[2] = {0, 0};
  double ptc_ve[2] = {0, 0};
};
Saved saved;
Saved saved_dirty;

void fail(Outputs& o) {
  o.T = o.P = o.v = o.u = o.h = o.s = o.cv = o.cp = o.c = common::NA;
  o.alpha = o.beta = o.chi = o.phi = o.ksi = o.psi = o.zeta = o.gamma = o.eta = o.lambda = o.sigma = common::NA;
}

// The saturation route may only interpolate between records: a value below the
// first record, above the critical value or beyond the last record is refused.
bool saturation_in_range(char c1, double value, std::string& errmsg) {
  const auto& st = checkph::st;
  const int n = st.n();
  if ((c1 != 'p' && c1 != 't') || n < 2) {
    errmsg = outside;
    return false;
  }
  const bool by_t = c1 == 't';
  const int col = by_t ? 24 : 23;
  const double crit = by_t ? tabulon_fluid::st.tcr : tabulon_fluid::st.pcr;
  if (!(value >= st.sat[0][col - 1])) {
    errmsg = by_t ? "Tabulon: error saturation data calculation, T out of range, T < Tmin..."
                  : "Tabulon: error saturation data calculation, P out of range, P < Pmin...";
    return false;
  }
  if (value > crit) {
    errmsg = by_t ? "Tabulon: error saturation data calculation, T > Tcr while saturation conditions requested..."
                  : "Tabulon: error saturation data calculation, P > Pcr while saturation conditions requested...";
    return false;
  }
  if (value > st.sat[n - 1][col - 1]) {
    errmsg = outside;
    return false;
  }
  return true;
}

// Located state -> properties; false (errmsg set) on failure.
bool surface_state(Saved& sv, std::string_view pair, const double* x, int zone, int& iel, std::string& errmsg) {
  const auto& m = ctable::st.msh[zone - 1];
  const auto& p = treegen::st.ptc[zone - 1];
  search::qv2el(pair, x, m, p, iel, sv.x0, errmsg);
  if (errmsg != "No errors") return false;
  tplib::calctmdprops(pair, x, sv.x0, p.cu.data() + static_cast<std::size_t>(iel - 1) * p.ncoef, sv.props, errmsg);
  return errmsg == "No errors";
}

void finish(Saved& sv, int zone, int iel, Outputs& o) {
  const auto& p = treegen::st.ptc[zone - 1];
  const auto& r = sv.props;
  o.T = r.T, o.P = r.P, o.v = r.v, o.u = r.u, o.h = r.h, o.s = r.s, o.c = r.c, o.cv = r.cv, o.cp = r.cp;
  const std::size_t row = static_cast<std::size_t>(iel - 1) * p.ncoef;
  tplib::calctransprops(r.v, r.u, std::span<const double>(p.cmu).subspan(row, p.ncoef),
                        std::span<const double>(p.clam).subspan(row, p.ncoef), o.eta, o.lambda, sv.pmu_ve, sv.ptc_ve);
  o.alpha = r.xd_e[0];
  o.beta = r.xe_d[0];
  o.chi = r.xd_e[1];
  o.phi = r.xe_d[1];
  o.zeta = r.xd_e[2];
  o.ksi = -1 / (r.xd_e[0] / r.xe_d[0] + r.P * r.v * r.v);
  o.psi = -o.ksi * (1 / r.xe_d[0] + r.v);
  o.gamma = -(r.v * r.v * r.v / (2 * r.c * r.c)) * r.d2e_vs[3];
  o.sigma = common::NA;
  if (tabulon_fluid::st.is_twophase[zone - 1]) {
    o.cp = o.kappa = o.theta = common::NA;
  } else {
    o.kappa = (-1 / r.v) / (r.d2e_vs[2] * r.d2e_vs[2] / r.d2e_vs[0] - r.d2e_vs[1]);
    o.theta = -(r.d2e_vs[2] / r.d2e_vs[0]) * o.kappa;
  }
}

void consistent(bool dirty, std::string_view inputspec, const double* xy, int zone, Outputs& o, std::string& errmsg) {
  Saved& sv = dirty ? saved_dirty : saved;
  errmsg = "No errors";
  const char c1 = inputspec.size() > 0 ? inputspec[0] : ' ';
  const char c2 = inputspec.size() > 1 ? inputspec[1] : ' ';
  const std::string_view pair = inputspec.substr(0, std::min<std::size_t>(2, inputspec.size()));
  const double x = xy[0], y = xy[1];
  const bool twophase_zone = tabulon_fluid::st.is_twophase[zone - 1];
  int iel = 0;
  if (!dirty && ((c2 == 'q' && (y == 0.0 || y == 1.0)) || (pair == "pt" && twophase_zone))) {
    // Saturation route. "pt" in a two-phase zone names no saturated side: no answer.
    if (c2 != 'q' || !saturation_in_range(c1, x, errmsg)) {
      if (c2 != 'q') errmsg = outside;
      fail(o);
      return;
    }
    double d[10];
    tplib::calcsatvalues(pair, xy, o.T, o.P, o.v, o.u, o.h, o.s, o.c, o.cv, o.cp, d, o.eta, o.lambda);
    o.alpha = d[0], o.beta = d[1], o.chi = d[2], o.phi = d[3], o.ksi = d[4], o.psi = d[5], o.zeta = d[6];
    o.theta = d[7], o.kappa = d[8], o.gamma = d[9];
    o.sigma = common::NA;
    o.q = y;
    return;
  }
  if (c2 == 'q' || (dirty && pair == "pt" && twophase_zone)) {
    // Quality route: (v, s) from the records, then the two-phase surface.
    double v = 0, s = 0;
    const double q = c2 == 'q' ? y : 1.0;
    if (c1 == 'p') {
      tplib::pq2vs(xy, q, v, s, errmsg);
    } else if (c1 == 't') {
      tplib::tq2vs(xy, q, v, s, errmsg);
    } else {
      errmsg = outside;
    }
    sv.new_vals[0] = v;
    sv.new_vals[1] = s;
    if (errmsg == "No errors" && surface_state(sv, "vs", sv.new_vals, zone, iel, errmsg)) {
      finish(sv, zone, iel, o);
      o.q = q;
      return;
    }
    fail(o);
    return;
  }
  const bool ok = surface_state(sv, pair, xy, zone, iel, errmsg);
  if (iel > 0 && (ok || dirty)) tplib::calcvaporqual(zone, sv.props.T, sv.props.s, o.q);
  if (!ok) {
    fail(o);
    return;
  }
  finish(sv, zone, iel, o);
}

}  // namespace

void Outputs::fill(double x) {
  T = P = v = u = h = s = q = cv = cp = c = alpha = beta = chi = phi = ksi = psi = zeta = theta = kappa = gamma = eta =
      lambda = sigma = x;
}

int zone_of(std::string_view pair, const double* vals) {
  const int nz = ctable::st.nzones;
  if (nz <= 1) return 1;
  const auto& tp = tabulon_fluid::st.is_twophase;
  int k = -1;
  checkph::checkphase(pair, vals, k);
  if (k == 1) return tp[0] ? 1 : 2;
  if (nz == 3) {
    const bool vapour = checkph::is_vaporphase(pair, vals);
    if (tp[0]) return vapour ? 3 : 2;
    return vapour ? 1 : 3;
  }
  return tp[0] ? 2 : 1;
}

void calc_props(std::string_view inputspec, int* /*mask*/, double x, double y, Outputs& o, std::string& errmsg) {
  errmsg = "No errors";
  saved.vals[0] = x;
  saved.vals[1] = y;
  if (ctable::st.nzones < 1) {
    errmsg = "Tabulon: no look-up table loaded...";
    o.fill(common::NA);
    return;
  }
  const std::string_view pair = inputspec.substr(0, std::min<std::size_t>(2, inputspec.size()));
  const int zone = zone_of(pair, saved.vals);
  const std::string& type = tabulon_fluid::st.table_type;
  if (type == "consistent") {
    calc_props_consistent(inputspec, saved.vals, zone, o, errmsg);
  } else if (type == "non-consistent" || type == "non-consistent-shepard") {
    errmsg = "Tabulon: evaluation of \"" + type + "\" tables not available in this build...";
    o.fill(common::NA);
  } else {
    errmsg = " Tabulon: Table type \"" + type + "\" not supported....";
  }
}

void calc_props_consistent(std::string_view inputspec, const double* xy, int zone, Outputs& o, std::string& errmsg) {
  if (zone < 1 || zone > ctable::st.nzones) {
    errmsg = outside;
    fail(o);
    return;
  }
  consistent(false, inputspec, xy, zone, o, errmsg);
}

void calc_props_consistent_dirty(std::string_view inputspec, const double* xy, int zone, Outputs& o,
                                 std::string& errmsg) {
  if (zone < 1 || zone > ctable::st.nzones) {
    errmsg = outside;
    fail(o);
    return;
  }
  consistent(true, inputspec, xy, zone, o, errmsg);
}

}  // namespace tabulon_props
