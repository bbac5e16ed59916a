#include "tabulon/tabulon_props.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "tabulon/checkph.hpp"
#include "tabulon/intlib.hpp"
#include "tabulon/kdtree.hpp"
#include "tabulon/search.hpp"
#include "tabulon/tables.hpp"
#include "tabulon/tabulon.hpp"
#include "tabulon/tplib.hpp"

extern "C" void dgecon_(const char* norm, const int* n, const double* a, const int* lda, const double* anorm,
                        double* rcond, double* work, int* iwork, int* info, std::size_t norm_len);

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
// Whether the current request reads viscosity or conductivity (see calc_props).
bool transport_wanted = true;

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
  // The end records' own P or T, come back through a unit conversion a few
  // roundings away, are the end records still.
  const double first = st.sat[0][col - 1], last = st.sat[n - 1][col - 1];
  const double slack = 8 * std::numeric_limits<double>::epsilon();
  if (std::fabs(value - first) <= slack * std::fabs(first)) return true;
  if (std::fabs(value - last) <= slack * std::fabs(last)) return true;
  if (!(value >= first)) {
    errmsg = by_t ? "Tabulon: error saturation data calculation, T out of range, T < Tmin..."
                  : "Tabulon: error saturation data calculation, P out of range, P < Pmin...";
    return false;
  }
  if (value > crit) {
    errmsg = by_t ? "Tabulon: error saturation data calculation, T > Tcr while saturation conditions requested..."
                  : "Tabulon: error saturation data calculation, P > Pcr while saturation conditions requested...";
    return false;
  }
  if (value > last) {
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
  if (transport_wanted) {
    const std::size_t row = static_cast<std::size_t>(iel - 1) * p.ncoef;
    tplib::calctransprops(r.v, r.u, std::span<const double>(p.cmu).subspan(row, p.ncoef),
                          std::span<const double>(p.clam).subspan(row, p.ncoef), o.eta, o.lambda, sv.pmu_ve,
                          sv.ptc_ve);
  } else {
    o.eta = o.lambda = common::NA;
  }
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
    // In the v-s plane a tie line is curved (v on a log scale) and the mesh's
    // rows are chords of it: just above the table's lowest record the state lies
    // below the lowest row. In the T-s (P-s) plane the rows are straight, so the
    // state is looked for there, by the given T (P) and its entropy.
    if (errmsg == outside && (c1 == 't' || c1 == 'p')) {
      errmsg = "No errors";
      const double xs[2] = {x, s};
      if (surface_state(sv, c1 == 't' ? "ts" : "ps", xs, zone, iel, errmsg)) {
        finish(sv, zone, iel, o);
        o.q = q;
        return;
      }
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


// ---- tables of nodal values ---------------------------------------------------

// Nodal rows (1-based, of the 24 per node) of the fit coordinates of each pair,
// in the order of tabulon_pairs::names.
constexpr int pair_rows[11][2] = {{3, 5}, {1, 5}, {2, 5}, {4, 5}, {3, 4}, {3, 6},
                                  {1, 3}, {2, 3}, {1, 4}, {1, 6}, {1, 2}};

// The output of a mask slot (1..24); null for slots 11, 12 that are never interpolated.
double* slot_output(Outputs& o, int k) {
  switch (k) {
    case 1: return &o.P;
    case 2: return &o.T;
    case 3: return &o.v;
    case 4: return &o.h;
    case 5: return &o.s;
    case 6: return &o.u;
    case 7: return &o.cv;
    case 8: return &o.cp;
    case 9: return &o.c;
    case 10: return &o.q;
    case 13: return &o.alpha;
    case 14: return &o.beta;
    case 15: return &o.chi;
    case 16: return &o.phi;
    case 17: return &o.ksi;
    case 18: return &o.psi;
    case 19: return &o.zeta;
    case 20: return &o.theta;
    case 21: return &o.kappa;
    case 22: return &o.gamma;
    case 23: return &o.eta;
    case 24: return &o.lambda;
    default: return nullptr;
  }
}

// Values kept between calls of one route.
struct NodalSaved {
  char new_pair[2] = {' ', ' '};
  double new_vals[2] = {0, 0};
  double qv_xy[2] = {0, 0};
  std::array<double, 16> xp{}, yp{};
  std::array<double, 256> aa{};
  std::array<int, 16> ipiv{};
  std::array<double, 16> dpowk{};
  std::array<int, 16> nodes{};  // the neighbourhood's node numbers
  std::array<double, 16> dist2{};
};
NodalSaved saved_bicubic;
NodalSaved saved_shepard;

// Steps shared by both routes: quality inversion, nearest node, its mesh
// neighbourhood and the given inputs. False (errmsg set, nothing interpolated)
// when no neighbourhood is found.
bool neighbourhood(NodalSaved& sv, bool check_pair, std::string_view inputspec, int* mask, const double* xy,
                   int zone, Outputs& o, std::string& errmsg) {
  errmsg = "No errors";
  const std::string_view pair = inputspec.substr(0, std::min<std::size_t>(2, inputspec.size()));
  if (pair == "pq" || pair == "tq") {
    double v = 0, s = 0;
    if (pair == "pq")
      tplib::pq2vs(xy, xy[1], v, s, errmsg);
    else
      tplib::tq2vs(xy, xy[1], v, s, errmsg);
    if (errmsg != "No errors") return false;
    o.v = v;
    o.s = s;
    sv.new_pair[0] = 'v';
    sv.new_pair[1] = 's';
    sv.new_vals[0] = v;
    sv.new_vals[1] = s;
  } else {
    sv.new_pair[0] = pair.size() > 0 ? pair[0] : ' ';
    sv.new_pair[1] = pair.size() > 1 ? pair[1] : ' ';
    sv.new_vals[0] = xy[0];
    sv.new_vals[1] = xy[1];
  }
  const std::string_view new_pair(sv.new_pair, 2);
  if (check_pair && tabulon_pairs::index_of(sv.new_pair, 2) == 0) {
    errmsg = " Tabulon: Input specification " + std::string(common::rtrim(pair)) + " not supported....";
    return false;
  }
  const auto& m = ctable::st.msh[zone - 1];
  const auto& p = treegen::st.ptc[zone - 1];
  static std::array<search::kd_result, 16> near16;
  static std::array<search::kd_result, 17> near17;
  double q[2] = {sv.new_vals[0], sv.new_vals[1]};
  const int found = search::qv2nd(16, new_pair, q, p.trees, near16);
  if (found < 1) {
    errmsg = tabulon_pairs::index_of(sv.new_pair, 2) == 0
                 ? " Tabulon: Input specification " + std::string(common::rtrim(pair)) + " not supported...."
                 : std::string("Tabulon: no table node found for the input (search algorithm \"") +
                       search::st.salg + "\")...";
    return false;
  }
  const int n0 = near16[0].index;
  const std::size_t nn = static_cast<std::size_t>(m.nnodes);
  if (p.nodprops.size() < 24 * nn || static_cast<std::size_t>(zone) > tabulon_table::st.itree.size()) {
    errmsg = outside;
    return false;
  }
  const double* r0 = p.nodprops.data() + static_cast<std::size_t>(n0 - 1) * 24;
  sv.qv_xy[0] = (r0[2] - m.bbox[1]) / m.bbox[0];
  sv.qv_xy[1] = (r0[1] - m.bbox[3]) / m.bbox[2];
  int found17 = 0;
  kdtree2_module::kdtree2_n_nearest(tabulon_table::st.itree[zone - 1], sv.qv_xy, 17, near17, &found17);
  if (found17 < 17) {
    errmsg = "Tabulon: too few table nodes for a local fit in the zone...";
    return false;
  }
  for (int j = 0; j < 16; ++j) {
    sv.nodes[j] = near17[j + 1].index;
    sv.dist2[j] = near17[j + 1].dist2;
  }
  // The given inputs, their mask slots cleared.
  struct Given {
    const char* pair;
    int slot1, slot2;
  };
  static const Given given[] = {{"vs", 3, 5}, {"ps", 1, 5}, {"ts", 2, 5}, {"hs", 4, 5}, {"vh", 3, 4},
                                {"vu", 3, 6}, {"pv", 1, 3}, {"tv", 2, 3}, {"ph", 1, 4}, {"pu", 1, 6},
                                {"pt", 1, 2}, {"pq", 1, 10}, {"tq", 2, 10}};
  const std::string lowered = tabulon::tolower(pair);
  for (const Given& g : given) {
    if (lowered.compare(0, 2, g.pair) != 0) continue;
    *slot_output(o, g.slot1) = xy[0];
    *slot_output(o, g.slot2) = xy[1];
    mask[g.slot1 - 1] = 0;
    mask[g.slot2 - 1] = 0;
    break;
  }
  return true;
}

// The nodal values of row k (1-based) at the neighbourhood.
void row_values(const NodalSaved& sv, const treegen::zone_table& p, int k, double* f) {
  for (int j = 0; j < 16; ++j) f[j] = p.nodprops[static_cast<std::size_t>(sv.nodes[j] - 1) * 24 + (k - 1)];
}

}  // namespace

void calc_props_non_consist_bicubic(std::string_view inputspec, int* mask, const double* xy, int zone, Outputs& o,
                                    std::string& errmsg) {
  NodalSaved& sv = saved_bicubic;
  if (!neighbourhood(sv, true, inputspec, mask, xy, zone, o, errmsg)) return;
  const auto& p = treegen::st.ptc[zone - 1];
  const int ipair = tabulon_pairs::index_of(sv.new_pair, 2);
  row_values(sv, p, pair_rows[ipair - 1][0], sv.xp.data());
  row_values(sv, p, pair_rows[ipair - 1][1], sv.yp.data());
  // The fit in raw values is badly conditioned (columns up to X^3 Y^3): X and Y get
  // the nearest neighbour as origin and the neighbourhood's extent as unit, the
  // evaluation point alike, which leaves the interpolating polynomial unchanged.
  auto affine = [](std::array<double, 16>& a, double& x) {
    const double origin = a[0];
    const auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    const double unit = *hi > *lo ? *hi - *lo : 1.0;
    for (double& e : a) e = (e - origin) / unit;
    x = (x - origin) / unit;
  };
  double x = sv.new_vals[0], y = sv.new_vals[1];
  affine(sv.xp, x);
  affine(sv.yp, y);
  // 1-norm of the basis matrix, for the condition estimate after the factorisation.
  double anorm = 0;
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3; ++j) {
      double col = 0;
      for (int k = 0; k < 16; ++k) col += std::fabs(std::pow(sv.xp[k], i) * std::pow(sv.yp[k], j));
      anorm = std::max(anorm, col);
    }
  int info = intlib::bicubic_int_1(16, sv.xp.data(), sv.yp.data(), sv.aa.data(), sv.ipiv.data());
  if (info == 0) {
    // A neighbourhood close to degenerate (nodes near three lines of one
    // coordinate) factorises without a zero pivot yet is singular to working
    // precision: its polynomial answers values off by many orders of magnitude.
    // Such a fit counts as singular, as LAPACK's expert drivers count it.
    double rcond = 0;
    std::array<double, 64> work{};
    std::array<int, 16> iwork{};
    int cinfo = 0;
    const int n = 16;
    dgecon_("1", &n, sv.aa.data(), &n, &anorm, &rcond, work.data(), iwork.data(), &cinfo, 1);
    if (!(rcond >= std::numeric_limits<double>::epsilon())) info = n + 1;
  }
  double f[16];
  for (int k = 1; k <= 24; ++k) {
    double* out = slot_output(o, k);
    if (out == nullptr || !mask[k - 1]) continue;
    if (info != 0) {
      *out = common::NA;
      continue;
    }
    row_values(sv, p, k, f);
    *out = intlib::bicubic_int_2(16, sv.aa.data(), sv.ipiv.data(), x, y, f);
  }
  if (info != 0) errmsg = "Tabulon: singular local fit in the table...";
  o.sigma = common::NA;
}

void calc_props_non_consist_shepard(std::string_view inputspec, int* mask, const double* xy, int zone, Outputs& o,
                                    std::string& errmsg) {
  NodalSaved& sv = saved_shepard;
  if (!neighbourhood(sv, false, inputspec, mask, xy, zone, o, errmsg)) return;
  const auto& p = treegen::st.ptc[zone - 1];
  // Weights: distance^-5. Neighbours at the nearest node's very position would
  // weigh infinitely; they alone count then, equally.
  const bool coincident = std::any_of(sv.dist2.begin(), sv.dist2.end(), [](double d) { return d == 0.0; });
  for (int j = 0; j < 16; ++j)
    sv.dpowk[j] = coincident ? (sv.dist2[j] == 0.0 ? 1.0 : 0.0) : std::pow(std::sqrt(sv.dist2[j]), -5.0);
  double f[16];
  for (int k = 1; k <= 24; ++k) {
    double* out = slot_output(o, k);
    if (out == nullptr || !mask[k - 1]) continue;
    row_values(sv, p, k, f);
    *out = intlib::shepard(sv.dpowk, std::span<const double>(f, 16));
  }
  o.sigma = common::NA;
}

namespace {
}  // namespace

void Outputs::fill(double x) {
  T = P = v = u = h = s = q = cv = cp = c = alpha = beta = chi = phi = ksi = psi = zeta = theta = kappa = gamma = eta =
      lambda = sigma = x;
}

namespace {
// Whether zone z's mesh holds the state given by the pair.
bool mesh_holds(std::string_view pair, const double* vals, int z) {
  if (z < 1 || z > ctable::st.nzones) return false;
  int iel = 0;
  double x0[2] = {0, 0};
  std::string msg = "No errors";
  search::qv2el(pair, vals, ctable::st.msh[z - 1], treegen::st.ptc[z - 1], iel, x0, msg);
  return iel > 0;
}

// True unless the answer's volume lies beyond the saturated volumes at its
// temperature by more than the table's own error (a thousandth); also true where
// the records give no saturated volumes to compare with.
bool dome_holds(const Outputs& o) {
  std::string m = "No errors";
  const double vl = checkph::satdata("t", "v", "L", o.T, m);
  const double vv = checkph::satdata("t", "v", "V", o.T, m);
  if (m != "No errors") return true;
  return o.v >= vl * (1 - 1e-3) && o.v <= vv * (1 + 1e-3);
}

}  // namespace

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

void calc_props(std::string_view inputspec, int* mask, double x, double y, Outputs& o, std::string& errmsg,
                bool transport) {
  errmsg = "No errors";
  transport_wanted = transport;
  struct Reset {
    ~Reset() { transport_wanted = true; }
  } reset;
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
    // A state that the two-phase zone answers by a pair of its own (not "pq",
    // "tq") must come back as a two-phase state: its volume between the saturated
    // volumes at its temperature. A liquid a little above its saturation pressure
    // lies, in the T-s and h-s planes, within the outline's straight sides between
    // two records, and the two-phase surface then answers it with a volume below
    // the saturated liquid's, a state that is neither. Such an answer counts as not
    // found there, so that the one-phase zones are asked (or the state is refused).
    const bool own_pair = pair != "pq" && pair != "tq";
    const auto in_zone = [&](int z) {
      const double q_before = o.q;
      calc_props_consistent(inputspec, saved.vals, z, o, errmsg);
      if (errmsg == "No errors" && own_pair && tabulon_fluid::st.is_twophase[z - 1] && !dome_holds(o)) {
        errmsg = outside;
        fail(o);
        o.q = q_before;
      }
    };
    in_zone(zone);
    // The zone comes from the saturation records: the outline is straight between
    // records in P, h, s, u, v and T, and a pair without P or T takes the vapour side
    // from the last record alone. The meshes are straight between the same records
    // in log P and log v, and their vapour line need not be monotonic. So a state
    // next to the saturation line, or vapour of a fluid whose vapour entropy rises
    // with temperature, can be sent to a zone whose mesh does not hold it. The
    // zones' meshes share their borders and do not overlap, so the other zones are
    // then asked in turn; a zone that holds the state gives the table's answer.
    // States answered by the first zone are not touched.
    // A quality's (v, s) comes from the records straight between them in v, the
    // meshes in log v: next to the saturation line it can lie in a one-phase zone.
    if (errmsg == outside && ctable::st.nzones > 1 &&
        (tabulon_pairs::index_of(pair.data(), pair.size()) > 0 || pair == "pq" || pair == "tq")) {
      for (int z = 1; z <= ctable::st.nzones && errmsg == outside; ++z)
        if (z != zone) in_zone(z);
    }
  } else if (type == "non-consistent" || type == "non-consistent-shepard") {
    // The nodal routes take any zone's nodes around the state, held by its mesh
    // or not. For a pair without P or T the vapour side comes from the last
    // record alone, which sends vapour of a fluid whose vapour entropy rises with
    // temperature to the liquid zone: there the state's nodes are another phase's.
    // When the chosen zone's mesh does not hold such a state and another zone's
    // does, that zone answers.
    int z = zone;
    const int ip = tabulon_pairs::index_of(pair.data(), pair.size());
    if (ctable::st.nzones > 1 && (ip == 1 || ip == 4 || ip == 5 || ip == 6) && !mesh_holds(pair, saved.vals, zone)) {
      for (int k = 1; k <= ctable::st.nzones; ++k)
        if (k != zone && mesh_holds(pair, saved.vals, k)) {
          z = k;
          break;
        }
    }
    if (type == "non-consistent")
      calc_props_non_consist_bicubic(inputspec, mask, saved.vals, z, o, errmsg);
    else
      calc_props_non_consist_shepard(inputspec, mask, saved.vals, z, o, errmsg);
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
