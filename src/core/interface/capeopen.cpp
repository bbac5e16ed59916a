// CAPE-OPEN derivatives and the finite-difference derivatives of two-phase states.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "core/interface/base.hpp"
#include "core/interface/derivative.hpp"
#include "core/interface/request_common.hpp"
#include "core/interface/requests.hpp"
#include "core/interface/units.hpp"

namespace enthalpix_main {

using namespace detail;
using namespace enthalpix_units;

namespace {

using enthalpix_derivative::any_unavailable;
using enthalpix_derivative::finite_or_na;

constexpr std::size_t kMsgLen = private_msg_len;

double prod(double a, double b) { return any_unavailable({a, b}) ? NA : finite_or_na(a * b); }

bool holds(const RealView& a, std::ptrdiff_t n) { return a.data != nullptr && a.extent[0] >= n; }

void refuse(char* msg, std::size_t msg_len, std::string_view what, int n) {
  std::string m = "Error in Enthalpix: ";
  m += what;
  m += " arrays too small for ";
  m += std::to_string(n);
  m += n == 1 ? " component." : " components.";
  common::fassign(msg, msg_len, m);
}

std::array<double, enthalpix_base::max_components> unit_composition(int k) {
  std::array<double, enthalpix_base::max_components> c{};
  c[k] = 1.0;
  return c;
}

}  // namespace

void capeopenderiv(const char* inputspec, const double* input1, const double* input2, const RealView& dV,
                   const RealView& dH, const RealView& dS, const RealView& dG, const RealView& lnphi,
                   char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len) {
  const int n = enthalpix_base::selection.ncmps;
  const std::ptrdiff_t len = 2 + 2 * static_cast<std::ptrdiff_t>(n);
  if (n < 1 || n > enthalpix_base::max_components || !holds(dV, len) || !holds(dH, len) || !holds(dS, len) ||
      !holds(dG, len) || lnphi.data == nullptr || lnphi.extent[0] < n || lnphi.extent[1] < len) {
    refuse(errormsg, errormsg_len, "CAPE-OPEN derivative", n);
    return;
  }

  const adapter_frame::InputPair pair = adapter_frame::parse_pair(inputspec, inputspec_len);
  const Inputs in = to_internal(pair, *input1, *input2);
  FullState st;
  full_state(pair, in, st, errormsg, errormsg_len);
  // The phase a "_liq" or "_vap" names is converted with its own molar mass, as every
  // other route converts it (its values are per kilogram of the phase).
  const char phase = ok(errormsg, errormsg_len) ? phase_suffix(pair) : 0;
  const double* phase_composition = phase == 'l' ? st.x.data() : phase == 'v' ? st.y.data() : nullptr;
  const double v = st.v, h = st.h, s = st.s, cp = st.cp, theta = st.theta, kappa = st.kappa;

  const double T_K = enthalpix_derivative::kelvin(st.T);
  const double one_minus_thetaT = any_unavailable({theta, T_K}) ? NA : 1.0 - theta * T_K;
  dV.at(0) = prod(theta, v);
  dV.at(1) = unavailable(kappa) ? NA : prod(-kappa, v);
  dH.at(0) = cp;
  dH.at(1) = prod(100.0 * v, one_minus_thetaT);
  dS.at(0) = (any_unavailable({cp, T_K}) || T_K == 0.0) ? NA : cp / T_K;
  dS.at(1) = unavailable(theta) ? NA : prod(-100.0 * theta, v);
  dG.at(0) = unavailable(s) ? NA : -s;
  dG.at(1) = prod(100.0, v);

  enthalpix_base::capeopenderiv_ex(inputspec, &in.a, &in.b, dV, dH, dS, dG, lnphi, errormsg, inputspec_len,
                                   errormsg_len);
  // Without the model's part (a model without it, a failed state) the elements beyond 2
  // and the ln phi block are not available: never the caller's own numbers beside the
  // message.
  const bool model_part = ok(errormsg, errormsg_len);
  if (!model_part) {
    for (const RealView* a : {&dV, &dH, &dS, &dG})
      for (std::ptrdiff_t k = 2; k < len; ++k) a->at(k) = NA;
    for (std::ptrdiff_t i = 0; i < n; ++i)
      for (std::ptrdiff_t k = 0; k < len; ++k) lnphi.at(i, k) = NA;
  }

  struct PhasePairs {
    explicit PhasePairs(const double* c) : on(c != nullptr) {
      if (on) units_for_composition(c);
    }
    ~PhasePairs() {
      if (on) units_for_fluid();
    }
    bool on;
  } phase_pairs(phase_composition);
  const double fT = units.convfact[sym_T].factor, fP = units.convfact[sym_P].factor;
  const double fv = units.convfact[sym_v].factor, fh = units.convfact[sym_h].factor,
               fs = units.convfact[sym_s].factor;
  struct Block {
    const RealView* a;
    double f;
    double base;  // v, h, s or g of the state (internal units)
    bool molar;   // its pair brings in the molar mass (the mole basis, or an override such as J/mol)
  };
  const double g = any_unavailable({h, T_K, s}) ? NA : h - T_K * s;
  const Block blocks[4] = {{&dV, fv, v, units.molar[sym_v]},
                           {&dH, fh, h, units.molar[sym_h]},
                           {&dS, fs, s, units.molar[sym_s]},
                           {&dG, fh, g, units.molar[sym_h]}};
  for (const Block& b : blocks) {
    b.a->at(0) = prod(b.a->at(0), fT / b.f);
    b.a->at(1) = prod(b.a->at(1), fP / b.f);
  }
  if (!model_part) return;
  for (std::ptrdiff_t i = 0; i < lnphi.extent[0]; ++i) {
    lnphi.at(i, 0) = prod(lnphi.at(i, 0), fT);
    lnphi.at(i, 1) = prod(lnphi.at(i, 1), fP);
  }

  // Per kilogram, element 2 + k is the change of the specific quantity x with the amount of
  // component k for one mole of mixture, (X_k - x M_k) / M with X_k the partial molar
  // quantity: in a molar unit that is M e + M_k x, that is (e + (M_k / M) x) / factor (the
  // molar factor holds 1 / M); element n + 2 + k likewise with M_k / M - 1. M is the
  // phase's for a phase. Each array by its own unit: a per-mole override on the mass
  // basis ("J/mol" for h) gives its arrays as the mole basis does.
  const bool any_molar = std::any_of(std::begin(blocks), std::end(blocks), [](const Block& b) { return b.molar; });
  double M = NA;
  std::array<double, enthalpix_base::max_components> ratio{};
  if (any_molar) {
    char priv[kMsgLen];
    M = phase_composition ? enthalpix_base::ex_mmol_cnc(phase_composition, priv, kMsgLen)
                          : enthalpix_base::ex_mmol(priv, kMsgLen);
    for (int k = 0; k < n; ++k) {
      const auto unit = unit_composition(k);
      const double Mk = enthalpix_base::ex_mmol_cnc(unit.data(), priv, kMsgLen);
      ratio[k] = (any_unavailable({Mk, M}) || M == 0.0) ? NA : Mk / M;
    }
  }
  for (const Block& b : blocks) {
    if (!b.molar) {
      for (std::ptrdiff_t i = 2; i < b.a->extent[0]; ++i) b.a->at(i) = prod(b.a->at(i), 1.0 / b.f);
      continue;
    }
    for (int k = 0; k < n; ++k) {
      const double rel = unavailable(ratio[k]) ? NA : ratio[k] - 1.0;
      double& first = b.a->at(2 + k);
      double& second = b.a->at(2 + n + k);
      first = any_unavailable({first, ratio[k], b.base}) ? NA : finite_or_na((first + ratio[k] * b.base) / b.f);
      second = any_unavailable({second, rel, b.base}) ? NA : finite_or_na((second + rel * b.base) / b.f);
    }
  }
}

namespace {

struct SatExt {
  double P = NA, T = NA, v = NA, d = NA, h = NA, s = NA, u = NA, q = NA;
  std::array<double, enthalpix_base::max_components> x{}, y{};
  double liq[5] = {NA, NA, NA, NA, NA};
  double vap[5] = {NA, NA, NA, NA, NA};
};

SatExt sat_ext(const char* spec, std::size_t spec_len, double in1, double in2, char* msg, std::size_t msg_len) {
  SatExt st;
  common::fassign(msg, msg_len, no_satext_message);  // what a model without the request leaves
  enthalpix_base::ex_allpropssatext(spec, &in1, &in2, &st.P, &st.T, &st.v, &st.d, &st.h, &st.s, &st.u, &st.q,
                                    st.x.data(), st.y.data(), &st.liq[0], &st.liq[1], &st.liq[2], &st.liq[3],
                                    &st.liq[4], &st.vap[0], &st.vap[1], &st.vap[2], &st.vap[3], &st.vap[4], msg,
                                    spec_len, msg_len);
  return st;
}

// (b - a) / step x factor; not available for a zero step or a missing value.
double diff(double b, double a, double step, double factor) {
  if (any_unavailable({a, b, step}) || step == 0.0) return NA;
  return finite_or_na((b - a) / step * factor);
}

// The composition steps of both finite-difference entries: at most this many
// components keep A(2 + k) clear of A(10) and A(11).
constexpr int kMaxTwoPhaseComponents = 7;

void two_phase_derivatives(bool scaled_reference, double cstep, const char* inputspec, const double* input1,
                           const double* input2, const RealView& A, const RealView& B, char* errormsg,
                           std::size_t inputspec_len, std::size_t errormsg_len) {
  namespace eb = enthalpix_base;
  const int n = eb::selection.ncmps;
  if (n < 1 || n > kMaxTwoPhaseComponents) {
    // A(2 + k) of an eighth component would fall on A(10).
    common::fassign(errormsg, errormsg_len, "Error in Enthalpix: two-phase derivatives take at most 7 components.");
    return;
  }
  if (!holds(A, 12 + n) || !holds(B, 2 + n)) {
    refuse(errormsg, errormsg_len, "two-phase derivative", n);
    return;
  }

  const Inputs in = to_internal(adapter_frame::parse_pair(inputspec, inputspec_len), *input1, *input2);
  const SatExt base = sat_ext(inputspec, inputspec_len, in.a, in.b, errormsg, errormsg_len);
  if (!ok(errormsg, errormsg_len)) {
    // Without the base state no difference means anything, and the later calls
    // would bury the failure under their own "No errors": answer it now, with every
    // element a successful call writes not available.
    for (int i : {0, 1, 9, 10}) A.at(i) = NA;
    B.at(0) = B.at(1) = NA;
    for (int k = 0; k < n; ++k) A.at(2 + k) = B.at(2 + k) = A.at(12 + k) = NA;
    return;
  }

  const std::string_view pair = field(inputspec, inputspec_len).substr(0, 2);
  const bool pt = pair == "PT", ph = pair == "Ph";
  const double dP = unavailable(base.P) ? NA : base.P / 100000.0;
  double dX = 0.0;
  if (pt) dX = unavailable(base.T) ? NA : base.T / 100000.0;
  if (ph) dX = unavailable(base.h) ? NA : base.h / 100000.0;

  const SatExt stepP = sat_ext(inputspec, inputspec_len, unavailable(dP) ? NA : in.a + dP, in.b, errormsg,
                               errormsg_len);
  const SatExt stepX = sat_ext(inputspec, inputspec_len, in.a, unavailable(dX) ? NA : in.b + dX, errormsg,
                               errormsg_len);

  const double fP = units.convfact[sym_P].factor, fv = units.convfact[sym_v].factor,
               fu = units.convfact[sym_u].factor;
  const double fX = ph ? units.convfact[sym_h].factor : units.convfact[sym_T].factor;
  A.at(9) = diff(stepP.q, base.q, dP, fP);
  A.at(10) = diff(stepX.q, base.q, dX, enthalpix_units::conv_of_letter(pair.size() > 1 ? pair[1] : ' ').factor);
  if (pt || ph) {
    A.at(0) = diff(stepX.v, base.v, dX, fX / fv);
    A.at(1) = diff(stepP.v, base.v, dP, fP / fv);
    B.at(0) = diff(stepX.u, base.u, dX, fX / fu);
    B.at(1) = diff(stepP.u, base.u, dP, fP / fu);
  } else {
    // Only "PT" and "Ph" have a second-input step.
    A.at(0) = A.at(1) = B.at(0) = B.at(1) = NA;
  }

  // The caller's selection, put back in force after the composition steps.
  const std::string model = eb::selection.selected_name;
  const int ncmp = eb::selection.usr_ncmp;
  std::string names(static_cast<std::size_t>(ncmp) * eb::component_name_length, ' ');
  std::array<double, eb::max_components> fractions{};
  for (int i = 0; i < ncmp; ++i) {
    const std::string& nm = eb::selection.usr_cmp[i];
    names.replace(static_cast<std::size_t>(i) * eb::component_name_length, std::min(nm.size(), eb::component_name_length),
                  nm.substr(0, eb::component_name_length));
    fractions[i] = eb::selection.usr_cnc[i];
  }
  // The composition elements of v and u take their molar form where the pair of v or u
  // holds the molar mass (the mole basis, or an override such as m^3/mol or J/mol on the
  // mass basis); those of q, a ratio, follow the basis, as does the enthalpy held in a
  // composition step of "Ph".
  const bool mole = per_mole(), molar_v = units.molar[sym_v], molar_u = units.molar[sym_u];

  // The molar mass of the caller's pairs: each composition step's selection makes the
  // pairs follow the stepped fluid, and the selection put back makes them the fluid's,
  // which is not the molar mass a caller gave setunits_mmol.
  const double pairs_mmol = units.mmol;
  const bool pairs_molar = units.mole_units;
  char priv[kMsgLen];
  const double M = scaled_reference ? eb::ex_mmol_cnc(fractions.data(), errormsg, errormsg_len)
                                    : eb::ex_mmol(errormsg, errormsg_len);
  for (int k = 0; k < n; ++k) {
    std::array<double, eb::max_components> pert = fractions;
    pert[k] += cstep;
    common::fassign(errormsg, errormsg_len, "Composition step");  // never "Same fluid"
    eb::setfluid(model.data(), &ncmp, names.data(), pert.data(), errormsg, model.size(), eb::component_name_length,
                 errormsg_len);
    double second = in.b;
    if (scaled_reference && mole && ph) {
      const double M3 = eb::ex_mmol_cnc(pert.data(), errormsg, errormsg_len);
      second = (any_unavailable({base.h, M, M3}) || M3 == 0.0) ? NA : base.h * M / M3;
    }
    const SatExt cs = sat_ext(inputspec, inputspec_len, in.a, second, errormsg, errormsg_len);
    const auto unit = unit_composition(k);
    const double Mk = eb::ex_mmol_cnc(unit.data(), errormsg, errormsg_len);
    const double w = (any_unavailable({M, Mk}) || Mk == 0.0) ? NA : M / (Mk * cstep);
    auto per_step = [&](double changed, double unchanged, double f) {
      if (any_unavailable({changed, unchanged, w})) return NA;
      return finite_or_na((changed / f - unchanged / f) * w);
    };
    double a_v = per_step(cs.v, base.v, fv);
    double b_u = per_step(cs.u, base.u, fu);
    double a_q = per_step(cs.q, base.q, 1.0);
    const double r = (any_unavailable({M, Mk}) || M == 0.0) ? NA : Mk / M;
    if (molar_v) a_v = any_unavailable({a_v, r, base.v}) ? NA : finite_or_na(base.v * r / fv + a_v * r);
    if (molar_u) b_u = any_unavailable({b_u, r, base.u}) ? NA : finite_or_na(base.u * r / fu + b_u * r);
    if (mole) a_q = any_unavailable({a_q, r}) ? NA : a_q * r;
    A.at(2 + k) = a_v;
    B.at(2 + k) = b_u;
    A.at(12 + k) = a_q;
  }

  // Back to the caller's composition; a failure to restore is reported.
  common::fassign(priv, kMsgLen, "Restore");
  eb::setfluid(model.data(), &ncmp, names.data(), fractions.data(), priv, model.size(), eb::component_name_length,
               kMsgLen);
  if (!ok(priv, kMsgLen) && common::ftrim(priv, kMsgLen) != "Same fluid") common::fassign(errormsg, errormsg_len, common::ftrim(priv, kMsgLen));
  if (pairs_molar && units.mmol != pairs_mmol) setunits_phase(&pairs_mmol, priv, kMsgLen);
}

}  // namespace

void mytwophasederiv(const char* inputspec, const double* input1, const double* input2, const RealView& A,
                     const RealView& B, char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len) {
  two_phase_derivatives(false, 1e-7, inputspec, input1, input2, A, B, errormsg, inputspec_len, errormsg_len);
}

void twophasederiv(const char* inputspec, const double* input1, const double* input2, const RealView& A,
                   const RealView& B, char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len) {
  two_phase_derivatives(true, 1e-8, inputspec, input1, input2, A, B, errormsg, inputspec_len, errormsg_len);
}

}  // namespace enthalpix_main
