/*
 * Connects the core's fluid selections and property requests to libCubix and turns the library's
 * molar SI answers back into the core's units. A selection reads the fluid's text, fills the
 * set-up arrays and leaves its count, fractions and load flag in one module-wide state, which
 * later requests read; so a fluid has to be set up before states are asked for. Full sets, single
 * outputs, phase compositions, fugacity coefficients and the volume/energy flow request all pass
 * through one evaluation routine, and an empty message in its result means success. The two
 * fitting calls change parameters inside the library and mark the state, which forces the next
 * selection to load again. State, set-up arrays and envelope buffers are plain globals or statics
 * without a lock, so calls must not overlap.
 */
#include "core/adapters/cubix_ex.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/api_list.hpp"
#include "common/fortran_io.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"
#include "core/adapters/cbx_data.hpp"

namespace cubix_ex {

using adapter_frame::NA;

namespace {

// libCubix's procedures, bound by name (cubix/api.def).
constexpr const char* kLibrary = "libCubix";
// The list is expanded once with the binding meaning of the macro, which is undefined again
// afterwards so that the name is free for another meaning. A bound procedure can be absent at run
// time, so the code below tests the pointer from get() before it calls through it.
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "cubix/api.def"
#undef ENTHALPIX_API

constexpr int kMax = adapter_frame::max_components;  // components of the library's arrays
constexpr std::size_t kNameLen = adapter_frame::name_length;
// Names that the buffer for the library's component list can hold; the count the library reports
// is clamped to this before the buffer is read.
constexpr int kCompset = 500;
// Points the envelope buffers hold: one temperature and one pressure per point, but kMax liquid
// and kMax vapour fractions per point.
constexpr int kPoints = 5000;
constexpr std::string_view kModel = "Cubix";

struct Code {
  int code;
  const char* text;
};
// The library's error codes. 104 and 305 are the set-up's refusals of what the
// fluid store cannot hold and of the critical point missing for a model code.
constexpr Code kCodes[] = {
    {100, "Sum of mole fractions does not equal 1"},
    {102, "Calc_Psat: T > Tc and saturation requested"},
    {103, "Calc_Psat: T smaller than Tmin"},
    {104, "Setfluid: component count, model code or pair temperature not valid"},
    {106, "NewtonRoot: no convergence"},
    {107, "Bracket: root not bracketed"},
    {108, "Bracket: no convergence"},
    {109, "LNfi: v smaller than b."},
    {129, "Calc_fimix: v smaller than b."},
    {130, "Calc_fimix: negative argument in logarithm"},
    {132, "LNfi: negative argument in Logarithm"},
    {143, "Calc_Tsat: P > Pc and saturation requested"},
    {144, "Calc_Tsat: P smaller than minimum P"},
    {150, "Calc_hsu: negative P"},
    {151, "Calc_hsu: negative argument in logarithm"},
    {152, "Calc_hsumix: negative P"},
    {153, "Calc_hsumix: negative argument in logarithm"},
    {154, "CubicRoots: numerical error: acos(arg); arg > 1 or arg < -1."},
    {155, "Calc_v: P or T smaller than 0"},
    {157, "Calc_v: phase is not 0 or 1"},
    {164, "zbrak: cannot find interval for roots"},
    {300, "no convergence main iterations calculation critical specific volume"},
    {301, "Brent iteration, calculation T from DET(Q)=0, bracketing error"},
    {302, "Brent iteration, calculation T from DET(Q)=0, no convergence"},
    {303, "Brent iteration, calculation v from Cubic=0, bracketing error"},
    {304, "Brent iteration, calculation v from Cubic=0, no convergence"},
    {305, "Critical point and phase envelope not available for this excess Gibbs energy model"},
    {310, "Critical point calculation, calculation DET(Q), singular matrix"},
    {320, "Critical point calculation, calculation v from Cubic=0, no convergence"},
    {321, "Critical point calculation, calculation T from DET(Q)=0, no convergence"},
    {400, "Bubble pressure calculation: no convergence on internal loop"},
    {401, "Bubble pressure calculation: no convergence on external loop"},
    {402, "Bubble pressure calculation: trivial solution"},
    {410, "Dew pressure calculation: no convergence on internal loop"},
    {411, "Dew pressure calculation: no convergence on external loop"},
    {412, "Dew pressure calculation: trivial solution"},
    {420, "Bubble temperature calculation: no convergence on internal loop"},
    {421, "Bubble temperature calculation: no convergence on external loop"},
    {422, "Bubble temperature calculation: trivial solution"},
    {423, "Bubble temperature calculation: no convergence on initialisation loop"},
    {430, "Dew temperature calculation: no convergence on internal loop"},
    {431, "Dew temperature calculation: no convergence on external loop"},
    {432, "Dew temperature calculation: trivial solution"},
    {433, "Dew temperature calculation: no convergence on initialisation loop"},
    {440, "Flash calculation: diverging Newton method"},
    {441, "Flash calculation: no convergence"},
    {445, "Michelsen's Flash calculation: no convergence second order minimizer"},
    {446, "Michelsen's Flash calculation: no convergence stability analysis"},
    {450, "Phase envelope calculation: too slow or no convergence."},
    {451, "Phase envelope calculation: failure computing first point."},
    {452, "Phase envelope calculation: maximum number of points exceeded."},
    {453, "Phase envelope calculation: critical point cannot be inserted."},
    {455, "Bubble/dew point calc.: enter 'P' for pressure or 'T' for temperature."},
    {456, "Bubble/dew point calc.: enter 'B' for bubble or 'D' for dew point."},
    {457, "Bubble point calculation: input pressure out of range."},
    {458, "Bubble point calculation: input temperature out of range."},
    {459, "Dew point calculation: input pressure out of range."},
    {460, "Dew point calculation: input temperature out of range."},
    {461, "Bubble/dew point calc.: crash safety error..."},
    {462, "Bubble point calc.: input condition is dew point condition."},
    {463, "Dew point calc.: input condition is bubble point condition."},
    {464, "Bubble/dew point calc.: error in polynomial interpolation..."},
    {470, "Bubble/dew point calc.: too slow or no convergence."},
    {471, "Bubble/dew point calc.: gap in calculated saturation line."},
    {3180, "CheckTrange: T > Tmax"},
    {3181, "CheckTrange: T < Tmin"},
    {3185, "CheckPrange: P > Pmax"},
    {3186, "CheckPrange: P < Pmin"},
    {3190, "Function Tv: v > vmax(T,Pmin)"},
    {3191, "Function Tv: v < vmin(T,Pmax)"},
    {3200, "Function Ts: s < smin(T,Pmax)"},
    {3201, "Function Ts: s > smax(T,Pmin)"},
    {3205, "Function vP: v > vmax(P,Tmax)"},
    {3206, "Function vP: v < vmin(P,Tmin)"},
    {3210, "Function vu: v > vmax(Pmin,Tmax)"},
    {3211, "Function vu: v < vmin(Pmax,Tmin)"},
    {3212, "Function vu: u < umin(Tmin,Pmin)"},
    {3213, "Function vu: u > umax(Tmax,v)"},
    {3214, "Function vu: u > umax(Pmax,v)"},
    {3220, "Function vh: v > vmax(Pmin,Tmax)"},
    {3221, "Function vh: v < vmin(Pmax,Tmin)"},
    {3222, "Function vh: h < hmin(Tmin,Pmin)"},
    {3223, "Function vh: h > hmax(Tmax,v)"},
    {3224, "Function vh: h > hmax(Pmax,v)"},
    {3230, "Function vs: v > vmax(Pmin,Tmax)"},
    {3231, "Function vs: v < vmin(Pmax,Tmin)"},
    {3232, "Function vs: s < smin(Tmin,Pmin)"},
    {3233, "Function vs: s > smax(Tmax,v)"},
    {3234, "Function vs: s > smax(Pmax,v)"},
    {3240, "Function Pu: u < umin(Tmin,P)"},
    {3241, "Function Pu: u > umax(Tmax,P)"},
    {3245, "Function Ph: h < hmin(Tmin,P)"},
    {3246, "Function Ph: h > hmax(Tmax,P)"},
    {3250, "Function Ps: s < smin(Tmin,P)"},
    {3251, "Function Ps: s > smax(Tmax,P)"},
    {3260, "Function hs: h > hmax(Tmax,Pmin)"},
    {3261, "Function hs: h < hmin(Tmin,Pmax)"},
    {3262, "Function hs: s > smax(Pmin,h)"},
    {3263, "Function hs: s < smin(Pmax,h)"},
    {3270, "Function Pq: vapor fraction q < 0 or q > 1"},
    {3271, "Function Pq: P > Pcr or P > Pcricondenbar and saturation requested"},
    {3272, "Function Pq: P < Pmin"},
    {3275, "Function Tq: vapor fraction q < 0 or q > 1"},
    {3276, "Function Tq: T > Tcr or T > Tcricondentherm and saturation requested"},
    {3277, "Function Tq: T < Tmin"},
    {3280, "Function vq: vapor fraction q < 0 or q > 1"},
    {3281, "Function vq: v > vmax(Pmin,q)"},
    {3282, "Function vq: v < vmin(Pmin,q=0)"},
    {3283, "Function vq: v root not bracketed. Multiple v roots at same q"},
    {3455, "Liq/vap point calc.: enter 'P' for pressure or 'T' for temperature."},
    {3456, "Liq/vap point calc.: enter 'L' for liquid or 'V' for vapor point."},
    {3457, "Liquid point calculation: input pressure out of range."},
    {3458, "Liquid point calculation: input temperature out of range."},
    {3459, "Vapor point calculation: input pressure out of range."},
    {3460, "Vapor point calculation: input temperature out of range."},
    {3461, "Liq/vap point calc.: crash safety error..."},
    {3470, "Liq/vap point calc.: too slow or no convergence."},
    {3471, "Liq/vap point calc.: gap in calculated saturation line."},
    {3480, "Iso_q line calculation: too slow or no convergence."},
};

// The module state: the selection as the caller made it, and what the last
// successful set-up read from its text (count and fractions of the text).
struct State {
  // Kept exactly as the caller passed it, without limits, so that the next selection can be
  // compared with it; code that indexes arrays clamps it first. The value 1 means the fluid was
  // chosen by name alone, and its fractions then come from the text.
  int ncmp = 1;
  std::array<std::string, kMax> cmp;
  std::array<double, kMax> cnc{};
  // A failed selection puts "undefined" back here, so that repeating the same request tries the
  // load again instead of being answered as the same fluid.
  std::string fluidname = "undefined";
  bool loaded = false;  // the library holds the fluid of fluidname
  // A fitting evaluation put trial parameters into the library's fluid: the next
  // selection sets the fluid up again, also when it names the same record.
  bool trial_values = false;
  int text_count = 1;
  std::array<double, kMax> text_fractions{};
  // Before the first selection the state describes one component with fraction 1, which gives the
  // composition routines a usable feed.
  State() {
    cmp.fill("xxx");
    cnc[0] = 1.0;
  }
};
State state;

// Set-up arrays in the library's layout (16 x 20, 5 x 20 x 20).
std::array<double, 16 * kMax> setup_par;
std::array<double, 5 * kMax * kMax> setup_bin;

// Molar mass of the whole fluid as the library holds it at this moment, in kg/mol. It stays
// -8888.8 when the library has no such procedure, so evaluate checks for the procedure before it
// relies on this value.
double molar_mass() {
  double mw = NA, tc = NA, pc = NA, tmin = NA, tmax = NA;
  if (auto* fn = cx3_fluidinfo.get()) fn(&mw, &tc, &pc, &tmin, &tmax);
  return mw;
}

// Molar mass (kg/mol) of composition c of the fluid's components, from their molar
// masses in the set-up (parameter 7, g/mol); -8888.8 where c is no composition.
double composition_molar_mass(const double* c) {
  if (!state.loaded) return NA;
  const int n = std::clamp(state.text_count, 1, kMax);
  double sum = 0.0, m = 0.0;
  for (int i = 0; i < n; ++i) {
    sum += c[i];
    // Each component has 16 consecutive parameters, so parameter 7 of component i (counted from 0)
    // is at 6 + 16 * i: index 6 for the first component, 22 for the second.
    m += c[i] * setup_par[6 + 16 * i];
  }
  // Dividing by the sum makes fractions that do not add up to 1 usable. Molar masses 18 and 32
  // g/mol at 0.5 and 0.5 give m = 25 and a result of 0.025 kg/mol. A composition filled with
  // -8888.8 has a negative sum and ends in -8888.8.
  return sum > 0.0 ? m / sum / 1000.0 : NA;
}

std::string library_error(int err) { return adapter_frame::library_error(kModel, errortext(err)); }

// ---- requests ------------------------------------------------------------------------------

// The library code and the entry of a specifier (code 0: a pair the library does not take).
struct Request {
  adapter_frame::InputPair pair;
  int code = 0;
};

// Looks the pair up in the frame's table of solver codes and then corrects the code for the
// one-phase and phase suffixes. A result of 0 makes evaluate stop with a message before the
// library is touched.
Request parse(const adapter_frame::InputPair& pair) {
  Request r{pair};
  r.code = r.pair.code(adapter_frame::solver_codes);
  // The single-phase entry takes no quality pair.
  if (r.pair.one_phase && r.pair.in2 == adapter_frame::Quantity::q) r.code = 0;
  // The two phases of PT: -1 the liquid, -2 the vapour.
  if (r.code == 1 && r.pair.phase == 'l') r.code = -1;
  // Only code 1 is split by phase; on other pairs a liquid or vapour suffix changes nothing here.
  // Once the line above has made the code -1, this test can no longer apply.
  if (r.code == 1 && r.pair.phase == 'v') r.code = -2;
  return r;
}

// One state in the library's units, with the library's phase compositions.
struct Eval {
  // Starting at -8888.8 means that a quantity which neither the inputs nor the library sets is
  // reported as not available rather than as a number.
  double T = NA, P = NA, v = NA, u = NA, h = NA, s = NA, q = NA;
  double cv = NA;
  double D[6] = {NA, NA, NA, NA, NA, NA};  // dP/dT, dP/dv, d2P/dT2, d2P/dv2, d2P/dTdv, dcv/dT
  // These arrays have no initialisers, so a plain local Eval holds indeterminate values in them.
  // That is why evaluate fills all three before it does anything that can return.
  double x[kMax], y[kMax], lnphi[kMax];
  std::string msg;  // empty on success
  bool one_phase = false;
};

void fill_na(double* a) { std::fill_n(a, kMax, NA); }

// A failed evaluation: every value -8888.8 and the message.
void fail(Eval& e, std::string msg) {
  // The assignment of a fresh Eval below would clear this flag as well, so it is saved and put
  // back; cubix_allprops reads it after a failure too.
  const bool one_phase = e.one_phase;
  e = Eval{};
  e.one_phase = one_phase;
  e.msg = std::move(msg);
  fill_na(e.x);
  fill_na(e.y);
  fill_na(e.lnphi);
}

// Count and fractions of the stored fluid as the composition routines need them.
int stored_count() {
  // With several names the caller's count holds. A single name may stand for a stored mixture, so
  // the count then comes from its text: one name whose text lists two components gives 2. Without
  // a loaded fluid one component is assumed.
  if (state.ncmp != 1) return std::clamp(state.ncmp, 1, kMax);
  return state.loaded ? std::clamp(state.text_count, 1, kMax) : 1;
}
double stored_fraction(int i) {
  // Must choose its source by the same rule as stored_count, otherwise the count and the fractions
  // would describe different compositions.
  if (state.ncmp == 1 && state.loaded) return state.text_fractions[i];
  return state.cnc[i];
}

using adapter_frame::scaled;

// Evaluates the state of a specifier: inputs to library units, the library's entry,
// results back to internal units. On failure every value is -8888.8 and msg is set.
void evaluate(const adapter_frame::InputPair& pair, double in1, double in2, Eval& e) {
  fill_na(e.x);
  fill_na(e.y);
  fill_na(e.lnphi);
  const Request r = parse(pair);
  const bool one_phase = r.pair.one_phase;
  if (r.code == 0) {
    fail(e, adapter_frame::pair_not_available(kModel, r.pair.field));
    return;
  }
  e.one_phase = one_phase;
  // A density d = 0 gives an infinite volume, which the library refuses by its range tests.
  adapter_frame::place_inputs(r.pair, in1, in2, {&e.P, &e.T, &e.v, &e.h, &e.s, &e.u, &e.q});

  // Only the entry that this request needs is looked up, so a library without the single-phase
  // procedure can still answer the ordinary pairs, and the reverse. The fluid information is
  // needed in both cases, because the unit conversion depends on the molar mass.
  auto* full = one_phase ? nullptr : cx3_tmdprop.get();
  auto* single = one_phase ? cx3_tmdprop_1ph.get() : nullptr;
  if ((one_phase ? single == nullptr : full == nullptr) || cx3_fluidinfo.get() == nullptr) {
    fail(e, common::library_missing_message(kLibrary));
    return;
  }
  // The feed's molar mass converts the inputs, whichever phase is asked for; a phase's own molar
  // mass is not known until the library has returned its composition.
  const double M = molar_mass();
  adapter_frame::to_molar_si(e.T, e.P, e.v, e.u, e.h, e.s, M);

  int err = 0;
  if (one_phase) {
    // Inputs and results share the same variables: the code tells the library which two it may
    // read, and it writes the rest in place. This entry has no arguments for quality, compositions
    // or fugacity coefficients, so the first two are supplied below and lnphi stays -8888.8.
    single(&r.code, &e.T, &e.P, &e.v, &e.u, &e.h, &e.s, &e.cv, &e.D[0], &e.D[1], &e.D[2], &e.D[3], &e.D[4], &e.D[5],
           &err);
    // One homogeneous phase of the feed: both compositions are the feed's.
    std::fill_n(e.x, kMax, 0.0);
    // Components beyond the count keep the zero written above, so the whole array can be copied to
    // the caller.
    const int n = stored_count();
    for (int i = 0; i < n; ++i) e.x[i] = stored_fraction(i);
    std::copy_n(e.x, kMax, e.y);
    // A fixed value for the one-phase entry, not a computed quality.
    e.q = 1.0;
  } else {
    full(&r.code, &e.T, &e.P, &e.v, &e.u, &e.h, &e.s, &e.q, &e.cv, &e.D[0], &e.D[1], &e.D[2], &e.D[3], &e.D[4],
         &e.D[5], e.x, e.y, e.lnphi, &err);
  }
  // Code 28 is accepted like 0 and its values are passed on without a message. The two fitting
  // calls below apply the same rule, so a change here belongs there as well.
  if (err != 0 && err != 28) {
    fail(e, library_error(err));
    return;
  }
  // The phase that PT_liq or PT_vap selects is per kilogram of that phase (with the
  // fluid's molar mass a liquid methanol/water phase came back 11 % too dense).
  double Mphase = M;
  // If the library gives no usable composition for the selected phase, the feed's molar mass stays
  // in force. As an example with 18 and 32 g/mol, a feed of 0.5 and 0.5 has 25 g/mol, but a liquid
  // of 0.8 and 0.2 has 20.8, and the specific values of that liquid must be taken per 20.8 g.
  if (r.code == -1 || r.code == -2) {
    const double m = composition_molar_mass(r.code == -1 ? e.x : e.y);
    if (m != NA) Mphase = m;
  }
  adapter_frame::from_molar_si(e.T, e.P, e.v, e.u, e.h, e.s, e.cv, e.D, Mphase);
}

// A volume that is not available stays not available, and zero is caught before the division;
// 0.001 m3/kg gives 1000 kg/m3.
double density(double v) { return (v == NA || v == 0.0) ? NA : 1.0 / v; }

enum class Which { Liquid, Vapour, LnPhi };

// Common path of the two phase compositions and the fugacity coefficients. The count is written
// before the error test, so that after a failure the caller still knows how many entries were set
// to -8888.8; result needs room for that many values.
void vector_request(Which which, const adapter_frame::InputPair& pair, const double* in1, const double* in2,
                    double* result, int* nc, char* msg, std::size_t msg_len) {
  Eval e;
  evaluate(pair, *in1, *in2, e);
  const int n = stored_count();
  *nc = n;
  if (!e.msg.empty()) {
    common::fassign(msg, msg_len, e.msg);
    std::fill_n(result, n, NA);
    return;
  }
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  if (which == Which::LnPhi) {
    // The single-phase entry computes no fugacity coefficients.
    for (int i = 0; i < n; ++i) result[i] = e.one_phase ? NA : e.lnphi[i];
    return;
  }
  // The feed is passed along with the quality and the library's phase composition, so that the
  // frame's routine has both compositions to answer from.
  double z[kMax];
  for (int i = 0; i < n; ++i) z[i] = stored_fraction(i);
  const bool liquid = which == Which::Liquid;
  adapter_frame::phase_composition(liquid, e.q, n, liquid ? e.x : e.y, z, result);
}

}  // namespace

// ---- error texts -----------------------------------------------------------------------------

std::string errortext(int code) {
  // The first match wins, so a code entered twice would only ever show its first text; the order
  // of the table has no other effect.
  for (const Code& c : kCodes)
    if (c.code == code) return c.text;
  // An unlisted code still gives a text that shows its number. Callers take an empty message for
  // success, so this function must not return an empty string for an error.
  return "Unknown error. Code =" + common::fio::fmt_i(code, 4);
}

void cubix_errorstring(const int* code, char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, errortext(*code));
}

// ---- fluid selection ---------------------------------------------------------------------------

void cubix_ex_sub() {
  if (auto* fn = cubix_sub.get()) fn();
}

void cubix_getversion(int* version) {
  // Without the procedure the caller's array is left as it was.
  if (auto* fn = cx3_getversion.get()) fn(version);
}

// Decides whether a selection can skip the load. Only the first name is compared, since the
// further names merely carry fractions, and the fractions must agree exactly: a difference in the
// last digit leads to a new set-up.
bool cubix_issamefluid(const int* n, const char* cmp, const double* cnc, std::size_t cmp_len) {
  if (state.trial_values) return false;
  if (*n != state.ncmp) return false;
  if (!common::fequal(common::ftrim(cmp, std::min(cmp_len, kNameLen)), state.fluidname)) return false;
  const int count = std::clamp(*n, 0, kMax);
  for (int k = 0; k < count; ++k)
    if (cnc[k] != state.cnc[k]) return false;
  return true;
}

void cubix_setfluid(const int* n, const char* cmp, const double* cnc, char* msg, std::size_t cmp_len,
                    std::size_t msg_len) {
  // This has to come before the state is overwritten below, because it compares the request with
  // the previous selection.
  if (cubix_issamefluid(n, cmp, cnc, cmp_len)) {
    common::fassign(msg, msg_len, adapter_frame::same_fluid);
    return;
  }
  const int count = std::clamp(*n, 0, kMax);
  state.trial_values = false;
  state.ncmp = *n;
  state.fluidname = std::string(common::ftrim(cmp, std::min(cmp_len, kNameLen)));
  for (int k = 0; k < count; ++k) {
    state.cmp[k] = std::string(common::ftrim(cmp + k * cmp_len, std::min(cmp_len, kNameLen)));
    state.cnc[k] = cnc[k];
  }
  // From here until the library has accepted the set-up the fluid counts as not loaded. After a
  // failure the composition routines therefore use the caller's values, and composition_molar_mass
  // refuses to read the set-up arrays.
  state.loaded = false;

  // Every failure after this point leaves through here, so that the name is reset each time.
  // Inside this function it hides the fail that works on an Eval.
  auto fail = [&](const std::string& m) {
    state.fluidname = "undefined";
    common::fassign(msg, msg_len, m);
  };
  cbx_data::Data d;
  const std::string read = cbx_data::load(kModel, state.fluidname, d);
  if (read != cbx_data::no_errors) return fail(read);
  // Further names carry the fractions of the record's components: more of them than
  // the record has components are no composition of it (their fractions were dropped).
  if (*n > d.count) return fail(cbx_data::too_many_names("Cubix", state.fluidname, d.count, *n));
  auto* fn = cx3_setfluid.get();
  if (fn == nullptr) return fail(cx3_setfluid.missing_message());

  const int text_count = d.count;
  std::array<double, kMax> text_fractions{};
  // Parameter 2 is a component's mole fraction. The text's own values are saved before the
  // caller's replace them, because a fluid selected by name alone is later answered with these.
  for (int i = 0; i < cbx_data::columns; ++i) text_fractions[i] = d.param(2, i + 1);
  if (*n > 1) {
    // Given two names and fractions 0.3 and 0.7, parameter 2 becomes 0.3 for component 1 and 0.7
    // for component 2. With a single name the text's fractions stay. The replacement must precede
    // to_columns, which copies the record into the set-up arrays.
    for (int k = 0; k < std::min(count, cbx_data::columns); ++k) d.param(2, k + 1) = cnc[k];
  }
  cbx_data::to_columns(d, kMax, setup_par.data(), setup_bin.data());
  // Fractions of components 11 to n fall in columns the text never fills.
  if (*n > 1) {
    for (int k = cbx_data::columns; k < count; ++k) setup_par[1 + 16 * k] = cnc[k];
  }
  int err = 0;
  // The library is given the component count of the text, not the caller's number of names,
  // because one name can select a whole mixture.
  fn(&d.model_code, setup_par.data(), setup_bin.data(), &text_count, &err);
  // Any code other than 0 is a refusal here, including the 28 that state requests accept.
  if (err != 0) return fail(library_error(err));
  // The flag, count and fractions are set together and only after success, so text_count and
  // text_fractions describe the fluid in the library whenever loaded is true.
  state.loaded = true;
  state.text_count = text_count;
  state.text_fractions = text_fractions;
  common::fassign(msg, msg_len, adapter_frame::no_errors);
}

void cubix_getcompset(int* count, char* names, std::size_t names_len) {
  *count = 0;
  // The count is zeroed first, so without the procedure the caller sees an empty list. The name
  // array must be large enough for what the library writes, as no limit is passed on.
  if (auto* fn = cx3_fluidsset.get()) fn(count, names, names_len);
}

void cubix_getfluid(int* n, char* cmp, double* cnc, std::size_t cmp_len) {
  // The count is both input and output: -1 on entry asks for the component names of a mixture, and
  // it has to be read before the line below overwrites it.
  const int asked = *n;
  const int stored = std::clamp(state.ncmp, 1, kMax);
  *n = state.ncmp;
  common::fassign(cmp, cmp_len, state.fluidname);
  for (int k = 1; k < stored; ++k) common::fassign(cmp + k * cmp_len, cmp_len, "?");
  for (int k = 0; k < stored; ++k) cnc[k] = state.cnc[k];
  // Any other request ends with the short answer: the fluid's name, "?" for the further names, and
  // the stored fractions. For -1 the caller's arrays must have room for all components of the
  // text.
  if (asked != -1) return;

  cbx_data::Data mix;
  // If the text cannot be read or has fewer than two components, the short answer already written
  // stands.
  if (cbx_data::load(kModel, state.fluidname, mix) != cbx_data::no_errors || mix.count < 2) return;
  const int c = mix.count;
  // Filled with blanks so that a slot the library leaves alone trims to an empty name and is
  // skipped below.
  std::vector<char> listed(static_cast<std::size_t>(kCompset) * kNameLen, ' ');
  int nlisted = 0;
  cubix_getcompset(&nlisted, listed.data(), kNameLen);
  nlisted = std::clamp(nlisted, 0, kCompset);
  // Component code of each listed one-component text (NaN where none).
  std::vector<double> codes(static_cast<std::size_t>(nlisted), std::nan(""));
  std::vector<std::string> names(static_cast<std::size_t>(nlisted));
  for (int l = 0; l < nlisted; ++l) {
    names[l] = std::string(common::ftrim(listed.data() + l * kNameLen, kNameLen));
    cbx_data::Data one;
    // Only texts with one component can name a component of the mixture. Every listed text is
    // loaded for this, which makes a request with -1 far more costly than the short answer.
    if (!names[l].empty() && cbx_data::load(kModel, names[l], one) == cbx_data::no_errors && one.count == 1)
      codes[l] = one.param(1, 1);
  }
  // Components are numbered from 1 here, as param expects, while the caller's arrays start at 0.
  // Within the stored count a component without a match keeps the name written above: the fluid's
  // name in the first field, "?" in the others.
  for (int i = 1; i <= c; ++i) {
    char* field = cmp + (i - 1) * cmp_len;
    bool matched = false;
    for (int l = 0; l < nlisted && !matched; ++l) {
      // NaN equals nothing, so list entries without a usable code can never match. Where several
      // texts share a code, the first one listed gives the name.
      if (codes[l] == mix.param(1, i)) {
        common::fassign(field, cmp_len, names[l]);
        // With several names the caller's fractions were written above and must not be replaced by
        // those of the text.
        if (state.ncmp == 1) cnc[i - 1] = mix.param(2, i);
        matched = true;
      }
    }
    // Beyond the stored count nothing was written yet: "?" and the text's fraction of a
    // mixture selected by its name, else 0.
    if (!matched && i > stored) {
      common::fassign(field, cmp_len, "?");
      cnc[i - 1] = state.ncmp == 1 ? mix.param(2, i) : 0.0;
    }
  }
  *n = c;
}

double cubix_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  auto* fn = cx3_fluidinfo.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, cx3_fluidinfo.missing_message());
    return NA;
  }
  // Success is written first and replaced only for an unknown key. That case returns 0, whereas a
  // missing procedure returns -8888.8, so the message is what tells a real value from an unknown
  // key.
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  double mw = NA, tc = NA, pc = NA, tmin = NA, tmax = NA;
  fn(&mw, &tc, &pc, &tmin, &tmax);
  const std::string_view k = common::ftrim(key, key_len);
  // The braces must keep the order that info_index counts in, since the position alone decides
  // which value is returned.
  if (const int i = adapter_frame::info_index(k); i >= 0) return adapter_frame::info_from_si(i, {mw, tc, pc, tmin, tmax});
  common::fassign(msg, msg_len, adapter_frame::no_info_available(kModel, k));
  return 0.0;
}

// ---- property requests ---------------------------------------------------------------------

void cubix_inputunitsconv(double* T, double* P, double* v, double* u, double* h, double* s) {
  adapter_frame::to_molar_si(*T, *P, *v, *u, *h, *s, molar_mass());
}

void cubix_outputunitsconv(double* T, double* P, double* v, double* u, double* h, double* s, double* cv,
                           double* dPdv, double* d2Pdv2, double* d2PdTdv, double* dcvdT) {
  // The caller has no dP/dT or d2P/dT2 to convert, so slots 0 and 2 only hold places. The other
  // four must sit in the order of Eval's D, because the conversion treats each slot by its
  // position.
  double D[6] = {NA, *dPdv, NA, *d2Pdv2, *d2PdTdv, *dcvdT};
  adapter_frame::from_molar_si(*T, *P, *v, *u, *h, *s, *cv, D, molar_mass());
  *dPdv = D[1], *d2Pdv2 = D[3], *d2PdTdv = D[4], *dcvdT = D[5];
}

// The mask is ignored: the library computes all quantities in one call, so nothing would be saved
// by leaving some out.
void cubix_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* /*mask*/,
                    const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  // The names bind to the members of PropOut by position, so a change in that struct's order would
  // silently misdirect the outputs below.
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  Eval e;
  evaluate(pair, *in1, *in2, e);
  common::fassign(msg, msg_len, e.msg.empty() ? std::string_view(adapter_frame::no_errors) : std::string_view(e.msg));
  *P = e.P;
  *T = e.T;
  *v = e.v;
  *d = density(e.v);
  *h = e.h;
  *s = e.s;
  *u = e.u;
  *q = e.q;
  // All kMax entries are copied whatever the fluid's count, so the caller's x and y must have room
  // for that many.
  std::copy_n(e.x, kMax, x);
  std::copy_n(e.y, kMax, y);
  // After a successful one-phase call the caller's lnphi is left untouched; after a failure it is
  // overwritten with -8888.8 like the other outputs.
  if (!e.one_phase || !e.msg.empty()) std::copy_n(e.lnphi, kMax, lnphi);
  *cv = e.cv;
  *D[0] = e.D[0];
  *D[1] = e.D[1];
  *D[2] = e.D[2];
  *D[3] = e.D[3];
  *D[4] = e.D[4];
  *D[5] = e.D[5];
  *eta = NA;
  *lambda = NA;
}

double cubix_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                  char* msg, std::size_t outname_len, std::size_t msg_len) {
  Eval e;
  // The state is evaluated before the output name is looked at, so if both are bad the message is
  // that of the evaluation.
  evaluate(pair, *in1, *in2, e);
  if (!e.msg.empty()) {
    common::fassign(msg, msg_len, e.msg);
    return NA;
  }
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const std::string_view name = common::ftrim(outname, outname_len);
  // The order is the one state_output_index counts in; an entry added or moved here needs the same
  // change there.
  const double values[] = {e.P,  e.T,    e.v,    density(e.v), e.h,    e.s,    e.u,   e.q,
                           e.cv, e.D[0], e.D[1], e.D[2],       e.D[3], e.D[4], e.D[5]};
  if (const int i = adapter_frame::state_output_index(name); i >= 0) return values[i];
  common::fassign(msg, msg_len,
                  adapter_frame::output_not_available(kModel, std::string_view(outname, outname_len), pair.field));
  return NA;
}

void cubix_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                    const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  cubix_allprops(adapter_frame::parse_pair(spec, spec_len), in1, in2, mask, o, msg, msg_len);
}

double cubix_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                  std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return cubix_prop(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

void cubix_zflow_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* cv,
                    double* dPdT, double* dPdv, double* d2PdT2, double* d2Pdv2, double* d2PdTdv, double* dcvdT,
                    char* msg, std::size_t msg_len) {
  // Parsed once, on the first call, and reused, since the pair of this request never changes. The
  // suffix sends evaluate to the single-phase entry.
  static const adapter_frame::InputPair vu_1ph = adapter_frame::parse_pair("vu_1ph");
  Eval e;
  evaluate(vu_1ph, *v, *u, e);
  common::fassign(msg, msg_len, e.msg.empty() ? std::string_view(adapter_frame::no_errors) : std::string_view(e.msg));
  *P = e.P;
  *T = e.T;
  *h = e.h;
  *s = e.s;
  *cv = e.cv;
  *dPdT = e.D[0];
  *dPdv = e.D[1];
  *d2PdT2 = e.D[2];
  *d2Pdv2 = e.D[3];
  *d2PdTdv = e.D[4];
  *dcvdT = e.D[5];
}

void cubix_liquidcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* result,
                     int* nc, char* msg, std::size_t msg_len) {
  vector_request(Which::Liquid, pair, in1, in2, result, nc, msg, msg_len);
}
void cubix_vaporcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* result,
                    int* nc, char* msg, std::size_t msg_len) {
  vector_request(Which::Vapour, pair, in1, in2, result, nc, msg, msg_len);
}
void cubix_fugacoef(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* result,
                    int* nc, char* msg, std::size_t msg_len) {
  vector_request(Which::LnPhi, pair, in1, in2, result, nc, msg, msg_len);
}
void cubix_liquidcmp(const char* spec, const double* in1, const double* in2, double* result, int* nc, char* msg,
                     std::size_t spec_len, std::size_t msg_len) {
  cubix_liquidcmp(adapter_frame::parse_pair(spec, spec_len), in1, in2, result, nc, msg, msg_len);
}
void cubix_vaporcmp(const char* spec, const double* in1, const double* in2, double* result, int* nc, char* msg,
                    std::size_t spec_len, std::size_t msg_len) {
  cubix_vaporcmp(adapter_frame::parse_pair(spec, spec_len), in1, in2, result, nc, msg, msg_len);
}
void cubix_fugacoef(const char* spec, const double* in1, const double* in2, double* result, int* nc, char* msg,
                    std::size_t spec_len, std::size_t msg_len) {
  cubix_fugacoef(adapter_frame::parse_pair(spec, spec_len), in1, in2, result, nc, msg, msg_len);
}

// ---- envelope and fitting ------------------------------------------------------------------

void cubix_phaseenvelope(int* npoints, const adapter_frame::RealView& T, const adapter_frame::RealView& P,
                         const adapter_frame::RealView& X, const adapter_frame::RealView& Y) {
  // The library writes arrays of its own extents; the caller's views may be smaller.
  static std::vector<double> t(kPoints), p(kPoints), x(static_cast<std::size_t>(kMax) * kPoints),
      y(static_cast<std::size_t>(kMax) * kPoints);
  // Stays 0 when the library has no envelope procedure, so no points are passed on to the caller's
  // views.
  int n = 0;
  if (auto* fn = cx3_phaseenvelope.get()) fn(&n, t.data(), p.data(), x.data(), y.data());
  // The library writes the fluid's components only; the buffer's further rows still hold
  // an earlier, larger mixture's envelope and are no answer.
  const int components = state.loaded ? std::clamp(state.text_count, 1, kMax) : kMax;
  *npoints = adapter_frame::copy_envelope(n, t.data(), p.data(), x.data(), y.data(), kMax, components, T, P, X, Y);
}

void cubix_psat_k1(const double* kappa1, const double* T, double* psat, char* msg, std::size_t msg_len) {
  auto* fn = cx3_psat_k1.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, cx3_psat_k1.missing_message());
    *psat = NA;
    return;
  }
  // The library works in kelvin and pascal: 25 degrees C goes in as 298.15 K, and a result of
  // 101325 Pa is returned as 1.01325 bar.
  const double tk = *T + 273.15;
  double work = NA;
  int err = 0;
  fn(kappa1, &tk, &work, &err);
  // Set before the error test, so that a failed trial also forces the next selection to load the
  // fluid again.
  state.trial_values = true;  // kappa1 of component 1 is the trial's now
  if (err != 0 && err != 28) {
    common::fassign(msg, msg_len, library_error(err));
    *psat = NA;
    return;
  }
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  *psat = scaled(work, 1e-5);
}

// Computes both phase compositions of a binary for trial interaction parameters. The library
// writes straight into x and y, which need room for two values each and are overwritten with
// -8888.8 after an error.
void cubix_xy_a_alfa(const double* a12, const double* a21, const double* alfa, const double* P, const double* T,
                     double* x, double* y, char* msg, std::size_t msg_len) {
  auto* fn = cx3_xy_a_alfa.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, cx3_xy_a_alfa.missing_message());
    x[0] = x[1] = y[0] = y[1] = NA;
    return;
  }
  // From bar and degrees C to pascal and kelvin: 1.01325 bar becomes 101325 Pa.
  const double pa = *P * 1e5, tk = *T + 273.15;
  int err = 0;
  fn(a12, a21, alfa, &pa, &tk, x, y, &err);
  state.trial_values = true;  // the pair's parameters are the trial's now
  if (err != 0 && err != 28) {
    common::fassign(msg, msg_len, library_error(err));
    x[0] = x[1] = y[0] = y[1] = NA;
    return;
  }
  common::fassign(msg, msg_len, adapter_frame::no_errors);
}

namespace {

// Gives cubix_setfluid the signature that the role table requires; the sublibrary argument has no
// use here and is dropped.
void setfluid_thunk(const char* /*sublibrary*/, const int* n, const char* names, const double* fractions, char* msg,
                    std::size_t /*sublibrary_len*/, std::size_t names_len, std::size_t msg_len) {
  cubix_setfluid(n, names, fractions, msg, names_len, msg_len);
}

}  // namespace

// Designated initialisers must follow the declaration order of AdapterOps. Where a function has
// overloads for a text specifier and for a parsed pair, the type of the member selects the one
// that is stored.
const adapter_frame::AdapterOps ops = {
    .model = "Cubix",
    .banner = cubix_ex_sub,
    .getversion = cubix_getversion,
    .setfluid = setfluid_thunk,
    .getfluid = cubix_getfluid,
    .getinfo = cubix_getinfo,
    .molar_mass_of =
        [](const double* z, char* msg, std::size_t msg_len) {
          // Tested first so that a missing library is reported with its message; in the other
          // cases msg is left as it was.
          if (cx3_fluidinfo.get() == nullptr) {
            common::fassign(msg, msg_len, cx3_fluidinfo.missing_message());
            return NA;
          }
          const double m = composition_molar_mass(z);
          // Without a loaded fluid, or for fractions whose sum is not positive, the molar mass of
          // the library's current fluid is the answer.
          return m != NA ? m : molar_mass();
        },
    .allprops = cubix_allprops,
    .prop = cubix_prop,
    .zflow_vu = cubix_zflow_vu,
    .liquidcmp = cubix_liquidcmp,
    .vaporcmp = cubix_vaporcmp,
    .fugacoef = cubix_fugacoef,
    .phaseenvelope = cubix_phaseenvelope,
    .psat_k1 = cubix_psat_k1,
    .xy_a_alfa = cubix_xy_a_alfa,
    .flags =
        {
            .record_fluid = true,
            .range_by_info = [] { return true; },
            // "PT_liq" and "PT_vap" only; every other pair ignores the suffix.
            .answers_phase = [](std::string_view pair) { return pair == "PT"; },
            .answers_single_phase = true,
        },
};

}  // namespace cubix_ex
