// Model dispatch: carries one request in internal units to the adapter of the
// selected model and brings the results back, with compositions spread over the
// caller's components.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "common/notavail.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"
#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"
#include "core/interface/units.hpp"

namespace enthalpix_base {

using adapter_frame::AdapterOps;
using adapter_frame::InputPair;
using adapter_frame::NA;
using adapter_frame::PropOut;

Selection selection;

namespace detail {

bool has_adapter(Model m) { return m != Model::None && !adapter_frame::has_trait(m, adapter_frame::trait::no_library); }

const AdapterOps& roles(Model m) {
  static const AdapterOps none{};
  const AdapterOps* a = adapter_frame::adapter_ops(m);
  return a != nullptr ? *a : none;
}

void library_missing(Model m, char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, common::library_missing_message(adapter_frame::library_name(m)));
}

bool selection_usable(char* msg, std::size_t msg_len) {
  if (!selection.refused) return true;
  common::fassign(msg, msg_len, selection.refusal);
  return false;
}

bool request_allowed(std::initializer_list<double> inputs, char* msg, std::size_t msg_len) {
  if (!selection_usable(msg, msg_len)) return false;
  for (double x : inputs) {
    if (!common::is_valid(x)) {
      common::fassign(msg, msg_len, input_not_value);
      return false;
    }
  }
  return true;
}

bool request_allowed(const adapter_frame::InputPair& pair, std::initializer_list<double> inputs, char* msg,
                     std::size_t msg_len) {
  if (!selection_usable(msg, msg_len)) return false;
  if (!pair.well_formed) {
    common::fassign(msg, msg_len, adapter_frame::pair_unknown(pair));
    return false;
  }
  return request_allowed(inputs, msg, msg_len);
}

namespace {

// A range limit is met within the rounding of a conversion: a corner that the
// caller gave in other units is still the corner (8 units in the last place of the
// absolute temperature or of the density).
constexpr double kRangeUlps = 8 * std::numeric_limits<double>::epsilon();
bool below(double x, double limit, double scale) { return x < limit - kRangeUlps * scale; }
bool above(double x, double limit, double scale) { return x > limit + kRangeUlps * scale; }

// The density of a state the model solved for: its last digits are the solver's (some
// 1e-14 of it for Critix's (P, T)), so a state on a limit of the range is met within 1e-12.
bool solved_density_in_range(double d) {
  constexpr double kSolved = 1e-12;
  return !(d < selection.range_dmin * (1.0 - kSolved) || d > selection.range_dmax * (1.0 + kSolved));
}

// A given density: two-phase states of the range reach beyond the densities of its
// states of one phase.
bool input_density_in_range(double d) {
  return !(below(d, selection.range_d2min, d) || above(d, selection.range_d2max, d));
}

// A value of a message in the caller's units of its symbol, with six significant digits.
std::string in_caller_units(double internal, const char* symbol) {
  double conv[2];
  enthalpix_units::getunitconvfact(symbol, conv, 1);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", (internal - conv[1]) / conv[0]);
  return buf;
}

// The caller's unit of a symbol, with a blank before it ("" for a dimensionless one).
std::string caller_unit(const char* symbol) {
  char unit[16];
  char status[80];
  enthalpix_units::getunit(unit, sizeof unit, symbol, status, 1, sizeof status);
  std::string_view u = common::ftrim(unit, sizeof unit);
  // Messages are plain ASCII: the unit texts' degree sign (one Latin-1 byte) is left out.
  if (!u.empty() && static_cast<unsigned char>(u.front()) == 0xB0) u.remove_prefix(1);
  return u.empty() || u == "-" ? std::string() : " " + std::string(u);
}

// "Error in Enthalpix: temperature 2000 C outside the range of Polygas (-210 to 1657.7 C)":
// the value and the model's limits of one quantity (symbol "T" or "d") in the caller's
// units; an open end of the range reads "above ..." or "below ...".
std::string outside_range(std::string_view quantity, const char* symbol, double x, double lo, double hi,
                          std::string_view model) {
  const std::string unit = caller_unit(symbol);
  std::string range;
  double conv[2];
  enthalpix_units::getunitconvfact(symbol, conv, 1);
  // A unit factor below 0 would swap the ends; none of the suite's units has one, but
  // the lower end is the smaller number whatever the factor.
  if (conv[0] < 0.0) std::swap(lo, hi);
  if (std::isfinite(lo) && std::isfinite(hi))
    range = in_caller_units(lo, symbol) + " to " + in_caller_units(hi, symbol);
  else if (std::isfinite(lo))
    range = "above " + in_caller_units(lo, symbol);
  else
    range = "below " + in_caller_units(hi, symbol);
  return "Error in Enthalpix: " + std::string(quantity) + " " + in_caller_units(x, symbol) + unit +
         " outside the range of " + std::string(model) + " (" + range + unit + ")";
}

// The inputs of the last single-property request whose state was found inside the
// model's fixed range (cleared by every selection), compared bit for bit.
struct CheckedState {
  bool valid = false;
  std::string spec;
  std::uint64_t a = 0, b = 0;
  bool same(const InputPair& p, double x, double y) const {
    return valid && std::bit_cast<std::uint64_t>(x) == a && std::bit_cast<std::uint64_t>(y) == b && p.field == spec;
  }
  void keep(const InputPair& p, double x, double y) {
    valid = true;
    spec.assign(p.field);
    a = std::bit_cast<std::uint64_t>(x);
    b = std::bit_cast<std::uint64_t>(y);
  }
};
CheckedState range_checked;

}  // namespace

bool state_in_range(const InputPair& pair, double T, double d, double q, char* msg, std::size_t msg_len) {
  if (roles(selection.alias_model).flags.fixed_range == nullptr) return true;
  const std::string model(adapter_frame::model_name(selection.alias_model));
  const double kelvin = T + 273.15;
  if (below(T, selection.range_tmin, kelvin) || above(T, selection.range_tmax, kelvin)) {
    common::fassign(msg, msg_len,
                    outside_range("temperature", "T", T, selection.range_tmin, selection.range_tmax, model));
    return false;
  }
  // The coexisting phases of the range's temperatures reach beyond its densities
  // (the saturated liquid at 644.6 K holds 431 kg/m3): the density range bounds the
  // single-phase states.
  // Critix answers q = 1 for a state of one phase: a saturated state is one asked
  // for by its quality, or a mixture strictly between the phases.
  const bool by_quality = pair.letters[0] == 'q' || pair.letters[1] == 'q';
  const bool two_phase = by_quality || (q > 0.0 && q < 1.0);
  if (!two_phase && !solved_density_in_range(d)) {
    common::fassign(msg, msg_len, outside_range("density", "d", d, selection.range_dmin, selection.range_dmax, model));
    return false;
  }
  return true;
}

bool inputs_in_range(const InputPair& pair, double in1, double in2, char* msg, std::size_t msg_len) {
  const std::string_view model = adapter_frame::model_name(selection.alias_model);
  for (std::size_t k = 0; k < 2; ++k) {
    const double x = k == 0 ? in1 : in2;
    const char letter = pair.letters[k];
    switch (letter) {
      case 'P':
        // No model computes a given pressure at or below 0; their own answers to it
        // ("No convergence.", a flash's "NaN's calculated", "the model gives no finite
        // value at this state") do not say what was wrong.
        if (!(x > 0.0)) {
          common::fassign(msg, msg_len, "Error in Enthalpix: pressure at or below 0");
          return false;
        }
        break;
      case 'v':
      case 'd':
        if (!(x > 0.0)) {
          common::fassign(msg, msg_len,
                          letter == 'v' ? "Error in Enthalpix: specific volume at or below 0"
                                        : "Error in Enthalpix: density at or below 0");
          return false;
        }
        if (!input_density_in_range(letter == 'd' ? x : 1.0 / x)) {
          common::fassign(msg, msg_len,
                          outside_range("density", "d", letter == 'd' ? x : 1.0 / x, selection.range_d2min,
                                        selection.range_d2max, model));
          return false;
        }
        break;
      case 'T': {
        const double kelvin = x + 273.15;
        if (!(kelvin > 0.0)) {
          common::fassign(msg, msg_len, "Error in Enthalpix: temperature at or below absolute zero");
          return false;
        }
        if (below(x, selection.range_tmin, kelvin) || above(x, selection.range_tmax, kelvin)) {
          common::fassign(msg, msg_len,
                          outside_range("temperature", "T", x, selection.range_tmin, selection.range_tmax, model));
          return false;
        }
        break;
      }
      default: break;
    }
  }
  return true;
}

void set_model_range() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  selection.range_tmin = -inf;
  selection.range_tmax = inf;
  selection.range_dmin = 0.0;
  selection.range_dmax = inf;
  selection.range_d2min = 0.0;
  selection.range_d2max = inf;
  selection.info_tmin = selection.info_tmax = std::numeric_limits<double>::quiet_NaN();
  range_checked = CheckedState{};
  const Model m = selection.alias_model;
  if (const AdapterOps* a = adapter_frame::adapter_ops(m); a != nullptr && a->getinfo != nullptr) {
    char msg[256];
    const double tmin = a->getinfo("T_min", msg, 5, sizeof msg);
    if (adapter_frame::is_no_errors(msg, sizeof msg) && common::is_valid(tmin)) selection.info_tmin = tmin;
    const double tmax = a->getinfo("T_max", msg, 5, sizeof msg);
    if (adapter_frame::is_no_errors(msg, sizeof msg) && common::is_valid(tmax)) selection.info_tmax = tmax;
  }
  const AdapterOps& r = roles(m);
  if (const adapter_frame::ModelRange* range = r.flags.fixed_range) {
    selection.range_tmin = range->tmin;
    selection.range_tmax = range->tmax;
    selection.range_dmin = range->dmin;
    selection.range_dmax = range->dmax;
    selection.range_d2min = range->d2min;
    selection.range_d2max = range->d2max;
    return;
  }
  // The models that evaluate beyond the range they report without an error of
  // their own; the others (IF97, Tabulon, REFPROP, Kova's real fluids, ...) check
  // their inputs themselves, and by limits that need not be those of their
  // information.
  if (r.flags.range_by_info == nullptr || !r.flags.range_by_info()) return;
  if (!std::isnan(selection.info_tmin)) selection.range_tmin = selection.info_tmin;
  if (!std::isnan(selection.info_tmax)) selection.range_tmax = selection.info_tmax;
}

void at_reported_limits(const InputPair& pair, double& in1, double& in2) {
  for (std::size_t k = 0; k < 2; ++k) {
    if (pair.letters[k] != 'T') continue;
    double& T = k == 0 ? in1 : in2;
    const double kelvin = std::fabs(T + 273.15);
    for (double limit : {selection.info_tmin, selection.info_tmax})
      if (!std::isnan(limit) && std::fabs(T - limit) <= kRangeUlps * kelvin) T = limit;
  }
}

void spread(const double* model_values, double* caller_values) {
  int k = 0;
  for (int i = 0; i < selection.usr_ncmp; ++i) {
    if (selection.dropped[i]) {
      caller_values[i] = 0.0;
    } else {
      caller_values[i] = model_values[k++];
    }
  }
}

}  // namespace detail

namespace {

// Private scratch of the all-properties procedures (kept between calls).
struct AllPropsScratch {
  std::array<double, max_components> X{};
  std::array<double, max_components> Y{};
  std::array<double, 3 * max_components> lnphi{};
  std::array<int, adapter_frame::output_mask_size> mask{};
};
AllPropsScratch scratch_all, scratch_su2, scratch_vu, scratch_sat, scratch_phases;

// A Cubix or freeCubix record selected by its name alone is a mixture under one name:
// its phase compositions have the record's components (as liquidcmp and vaporcmp give
// them), not the one name's. 0 for every other selection.
int record_components() {
  return selection.record_ncmp > selection.usr_ncmp ? std::min(selection.record_ncmp, max_components) : 0;
}

// The caller's compositions into the scratch, where the adapter reads and writes them.
void take_compositions(AllPropsScratch& sc, const double* x, const double* y) {
  const int n = std::max(std::clamp(selection.usr_ncmp, 0, max_components), record_components());
  std::copy_n(x, n, sc.X.begin());
  std::copy_n(y, n, sc.Y.begin());
}

// The model's compositions back over the caller's components.
void give_compositions(const AllPropsScratch& sc, double* x, double* y) {
  if (const int n = record_components()) {
    std::copy_n(sc.X.begin(), n, x);
    std::copy_n(sc.Y.begin(), n, y);
    return;
  }
  detail::spread(sc.X.data(), x);
  detail::spread(sc.Y.data(), y);
}

void run_allprops(AllPropsScratch& sc, bool reduced_mask, const InputPair& pair, const double* in1,
                  const double* in2, double* P, double* T, double* v, double* d, double* h, double* s, double* u,
                  double* q, double* x, double* y, double* cv, double* D1, double* D2, double* D3, double* D4,
                  double* D5, double* D6, double* eta, double* lambda, double* extra, char* msg,
                  std::size_t msg_len) {
  if (reduced_mask) {
    // P, T, v, s, u, cv, c, alpha, beta
    sc.mask.fill(0);
    for (int pos : {1, 2, 3, 5, 6, 7, 9, 13, 14}) sc.mask[pos - 1] = 1;
  } else {
    sc.mask.fill(1);
  }
  *extra = NA;
  take_compositions(sc, x, y);

  const Model m = selection.alias_model;
  if (!detail::request_allowed(pair, {*in1, *in2}, msg, msg_len) ||
      !detail::inputs_in_range(pair, *in1, *in2, msg, msg_len)) {
    for (double* o : {P, T, v, d, h, s, u, q, cv, D1, D2, D3, D4, D5, D6, eta, lambda}) *o = NA;
    sc.X.fill(NA);
    sc.Y.fill(NA);
  } else if (!detail::has_adapter(m)) {
    common::fassign(msg, msg_len, detail::model_unknown);
  } else if (const AdapterOps* a = detail::adapter_with(m, &AdapterOps::allprops, msg, msg_len)) {
    PropOut out{P, T, v, d, h, s, u, q, sc.X.data(), sc.Y.data(), sc.lnphi.data(), cv,
                {D1, D2, D3, D4, D5, D6}, eta, lambda, extra};
    double a1 = *in1, a2 = *in2;
    detail::at_reported_limits(pair, a1, a2);
    a->allprops(pair, &a1, &a2, sc.mask.data(), out, msg, msg_len);
    if (adapter_frame::is_no_errors(msg, msg_len) && !detail::state_in_range(pair, *T, *d, *q, msg, msg_len)) {
      for (double* o : {P, T, v, d, h, s, u, q, cv, D1, D2, D3, D4, D5, D6, eta, lambda}) *o = NA;
      sc.X.fill(NA);
      sc.Y.fill(NA);
    }
  }
  give_compositions(sc, x, y);
}


}  // namespace

void allthermophys(const InputPair& pair, const double* in1, const double* in2, double* P, double* T, double* v,
                   double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                   double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta,
                   double* lambda, double* extra, char* msg, std::size_t msg_len) {
  run_allprops(scratch_all, false, pair, in1, in2, P, T, v, d, h, s, u, q, x, y, cv, D1, D2, D3, D4, D5, D6, eta,
               lambda, extra, msg, msg_len);
}

void allthermophys(const char* spec, const double* in1, const double* in2, double* P, double* T, double* v,
                   double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                   double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta,
                   double* lambda, double* extra, char* msg, std::size_t spec_len, std::size_t msg_len) {
  allthermophys(adapter_frame::parse_pair(spec, spec_len), in1, in2, P, T, v, d, h, s, u, q, x, y, cv, D1, D2, D3,
                D4, D5, D6, eta, lambda, extra, msg, msg_len);
}

void allthermophyssu2(const InputPair& pair, const double* in1, const double* in2, double* P, double* T, double* v,
                      double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                      double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta,
                      double* lambda, double* extra, char* msg, std::size_t msg_len) {
  run_allprops(scratch_su2, true, pair, in1, in2, P, T, v, d, h, s, u, q, x, y, cv, D1, D2, D3, D4, D5, D6, eta,
               lambda, extra, msg, msg_len);
}

void allthermophyssu2(const char* spec, const double* in1, const double* in2, double* P, double* T, double* v,
                      double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                      double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta,
                      double* lambda, double* extra, char* msg, std::size_t spec_len, std::size_t msg_len) {
  allthermophyssu2(adapter_frame::parse_pair(spec, spec_len), in1, in2, P, T, v, d, h, s, u, q, x, y, cv, D1, D2,
                   D3, D4, D5, D6, eta, lambda, extra, msg, msg_len);
}

double calculate(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                 std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return calculate(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

double calculate(const InputPair& pair, const double* in1, const double* in2, const char* outname, char* msg,
                 std::size_t outname_len, std::size_t msg_len) {
  const Model m = selection.alias_model;
  if (!detail::request_allowed(pair, {*in1, *in2}, msg, msg_len) ||
      !detail::inputs_in_range(pair, *in1, *in2, msg, msg_len))
    return NA;
  if (!detail::has_adapter(m)) {
    common::fassign(msg, msg_len, "Error in Enthalpix: invalid model name");
    return 0.0;
  }
  const AdapterOps* a = detail::adapter_with(m, &AdapterOps::prop, msg, msg_len);
  if (a == nullptr) return NA;
  double a1 = *in1, a2 = *in2;
  detail::at_reported_limits(pair, a1, a2);
  in1 = &a1;
  in2 = &a2;
  if (a->flags.fixed_range != nullptr && !detail::range_checked.same(pair, *in1, *in2)) {
    // The state itself must lie in the model's range, whatever is asked of it. The
    // derivative requests ask several quantities of one state: it is checked once.
    const double T = a->prop(pair, in1, in2, "T", msg, 1, msg_len);
    if (!adapter_frame::is_no_errors(msg, msg_len)) return NA;
    const double d = a->prop(pair, in1, in2, "d", msg, 1, msg_len);
    if (!adapter_frame::is_no_errors(msg, msg_len)) return NA;
    const double q = a->prop(pair, in1, in2, "q", msg, 1, msg_len);
    if (!adapter_frame::is_no_errors(msg, msg_len)) return NA;
    if (!detail::state_in_range(pair, T, d, q, msg, msg_len)) return NA;
    detail::range_checked.keep(pair, *in1, *in2);
  }
  return a->prop(pair, in1, in2, outname, msg, outname_len, msg_len);
}

void zflow_tmd_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* cv,
                  double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, char* msg,
                  std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const Model m = selection.alias_model;
  static const InputPair vu = adapter_frame::parse_pair("vu");
  if (!detail::request_allowed({*v, *u}, msg, msg_len) || !detail::inputs_in_range(vu, *v, *u, msg, msg_len)) {
    for (double* o : {P, T, h, s, cv, D1, D2, D3, D4, D5, D6}) *o = NA;
    return;
  }
  if (const AdapterOps& a = detail::roles(m); a.zflow_vu != nullptr) {
    a.zflow_vu(P, T, v, h, s, u, cv, D1, D2, D3, D4, D5, D6, msg, msg_len);
    return;
  }
  // Every other model: the all-properties request of the pair "vu".
  static std::array<double, max_components> x{}, y{};
  double vv = NA, dd = NA, uu = NA, qq = NA, eta = NA, lambda = NA, extra = NA;
  run_allprops(scratch_vu, false, vu, v, u, P, T, &vv, &dd, h, s, &uu, &qq, x.data(), y.data(), cv, D1, D2, D3,
               D4, D5, D6, &eta, &lambda, &extra, msg, msg_len);
}

void ex_allpropssatext(const char* spec, const double* in1, const double* in2, double* P, double* T, double* v,
                       double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* v_liq,
                       double* d_liq, double* h_liq, double* s_liq, double* u_liq, double* v_vap, double* d_vap,
                       double* h_vap, double* s_vap, double* u_vap, char* msg, std::size_t spec_len,
                       std::size_t msg_len) {
  AllPropsScratch& sc = scratch_sat;
  const Model m = selection.alias_model;
  const InputPair pair = adapter_frame::parse_pair(spec, spec_len);
  if (!detail::request_allowed(pair, {*in1, *in2}, msg, msg_len)) {
    for (double* o : {P, T, v, d, h, s, u, q, v_liq, d_liq, h_liq, s_liq, u_liq, v_vap, d_vap, h_vap, s_vap, u_vap})
      *o = NA;
    return;
  }
  if (const AdapterOps* a = &detail::roles(m); a->allpropssatext != nullptr) {
    take_compositions(sc, x, y);
    double liq[5] = {*v_liq, *d_liq, *h_liq, *s_liq, *u_liq};
    double vap[5] = {*v_vap, *d_vap, *h_vap, *s_vap, *u_vap};
    double cv = NA, eta = NA, lambda = NA, extra = NA, D[6];
    std::fill_n(D, 6, NA);
    PropOut out{P, T, v, d, h, s, u, q, sc.X.data(), sc.Y.data(), sc.lnphi.data(), &cv,
                {&D[0], &D[1], &D[2], &D[3], &D[4], &D[5]}, &eta, &lambda, &extra};
    a->allpropssatext(pair, in1, in2, out, liq, vap, msg, msg_len);
    *v_liq = liq[0], *d_liq = liq[1], *h_liq = liq[2], *s_liq = liq[3], *u_liq = liq[4];
    *v_vap = vap[0], *d_vap = vap[1], *h_vap = vap[2], *s_vap = vap[3], *u_vap = vap[4];
    give_compositions(sc, x, y);
  } else if (m == Model::None) {
    common::fassign(msg, msg_len, detail::model_unknown);
  }
  // The other models have no saturation set: the message stays as passed.
}

void ex_allpropsallphases(const char* spec, const double* in1, const double* in2, double* P, double* T, double* v,
                          double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                          double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta,
                          double* lambda, char* msg, std::size_t spec_len, std::size_t msg_len) {
  // A request that computes nothing answers its message and -8888.8 everywhere: the
  // caller's own numbers (or its message buffer's "No errors") never pass for a state.
  auto refused = [&] {
    for (double* o : {P, T, q, eta, lambda}) *o = NA;
    for (double* a : {v, d, h, s, u, cv, D1, D2, D3, D4, D5, D6}) std::fill_n(a, 3, NA);
    // The caller's components only, as a computed state writes them.
    const int n = std::max(std::clamp(selection.usr_ncmp, 0, max_components), record_components());
    std::fill_n(x, n, NA);
    std::fill_n(y, n, NA);
  };
  AllPropsScratch& sc = scratch_phases;
  const Model m = selection.alias_model;
  const InputPair pair = adapter_frame::parse_pair(spec, spec_len);
  if (!detail::request_allowed(pair, {*in1, *in2}, msg, msg_len)) {
    refused();
    return;
  }
  const AdapterOps* a = &detail::roles(m);
  if (a->allpropsallphases == nullptr) {
    common::fassign(msg, msg_len,
                    m == Model::None ? detail::model_unknown
                                     : "Error in Enthalpix: AllPropsAllPhases method not available for this library...");
    refused();
    return;
  }
  take_compositions(sc, x, y);
  double extra = NA;
  const int selector = 3;
  PropOut out{P, T, v, d, h, s, u, q, sc.X.data(), sc.Y.data(), sc.lnphi.data(), cv,
              {D1, D2, D3, D4, D5, D6}, eta, lambda, &extra};
  a->allpropsallphases(pair, &selector, in1, in2, out, msg, msg_len);
  give_compositions(sc, x, y);
  if (!adapter_frame::is_no_errors(msg, msg_len)) refused();
}

void alltransprops_ex(const double* T, const double* d, double* eta, double* deta_dT, double* deta_drho,
                      double* lambda, double* dlambda_dT, double* dlambda_drho, char* msg, std::size_t msg_len) {
  const Model m = selection.alias_model;
  if (!detail::request_allowed({*T, *d}, msg, msg_len)) return;
  if (const AdapterOps* a = &detail::roles(m); a->alltransprops != nullptr) {
    a->alltransprops(T, d, eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, msg, msg_len);
  } else if (m == Model::None) {
    common::fassign(msg, msg_len, detail::model_unknown);
  } else {
    common::fassign(msg, msg_len, "Error in Enthalpix: AllTransProps method not available for this library...");
  }
}

void capeopenderiv_ex(const char* spec, const double* in1, const double* in2, const adapter_frame::RealView& dV,
                      const adapter_frame::RealView& dH, const adapter_frame::RealView& dS,
                      const adapter_frame::RealView& dG, const adapter_frame::RealView& L, char* msg,
                      std::size_t spec_len, std::size_t msg_len) {
  const Model m = selection.alias_model;
  if (!detail::selection_usable(msg, msg_len)) return;
  if (const AdapterOps* a = &detail::roles(m); a->capeopenderiv != nullptr) {
    const InputPair pair = adapter_frame::parse_pair(spec, spec_len);
    if (!detail::request_allowed(pair, {*in1, *in2}, msg, msg_len)) return;
    a->capeopenderiv(pair, in1, in2, dV, dH, dS, dG, L, msg, msg_len);
    return;
  }
  std::string t = "Error in Enthalpix: CapeOpenDeriv_EX not available for ";
  t += selection.modelname;
  t += " ...";
  common::fassign(msg, msg_len, t);
}

}  // namespace enthalpix_base
