/*
 * Translates the core's property, composition, envelope and fitting requests into calls of
 * libChainPolar and shapes the answers for the core. A fluid has to be selected first: the
 * selection is stored here and handed to the library, and the unit conversion needs its molar
 * mass. Single-state requests run through tmdprop, which maps the specifier, converts the inputs
 * to molar SI, clears the start compositions and calls the library; the all-phases and saturation
 * forms take the same steps with their own procedures. Densities are derived here from the
 * volumes. The fitting routines bypass that path and convert their own arguments. The closing
 * table offers the routines to the core by role.
 */
#include "core/adapters/pcp_saft_ex.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"

namespace pcp_saft_ex {

using adapter_frame::NA;
using adapter_frame::RealView;

namespace {

// libChainPolar's procedures, bound by name (chainpolar/api.def).
constexpr const char* kLibrary = "libChainPolar";
// The included list expands through this macro into one object per procedure. Its get() gives the
// procedure's address, or null when it could not be bound, so a call has to be preceded by a null
// test.
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "chainpolar/api.def"
#undef ENTHALPIX_API

constexpr int kMax = adapter_frame::max_components;
constexpr std::size_t kNameLen = adapter_frame::name_length;
// Room for envelope points. The library gets bare pointers without a length, so this extent and
// kMax have to cover what it writes.
constexpr int kPoints = 5000;
// Two characters for the pair and four for what follows it, so a suffix such as "_all" fills the
// field exactly.
constexpr std::size_t kSpecLen = 6;
constexpr std::string_view kModel = "PCP-SAFT";
// The text that stands for success. Messages are compared with it, so it has to reach the caller
// unaltered when a request succeeds.
constexpr std::string_view kNoErrors = adapter_frame::no_errors;
constexpr std::string_view kFitPrefix = "Error in PCP-SAFT. ";
constexpr std::string_view kBadQ = "Error in PCP-SAFT: q must be 0 (bubble point) or 1 (dew point)";
constexpr std::string_view kNotBinary = "Error in PCP-SAFT: xy_kij needs a mixture of two components";
constexpr std::size_t kMsgLen = 255;

// The selection as the core made it (first fraction with the marker).
struct State {
  // Kept exactly as the caller gave it, because issamefluid compares with it; loops over the
  // arrays take stored_count() instead.
  int ncmp = 0;
  std::array<std::array<char, kNameLen>, kMax> cmp;
  // The first entry may carry a marker of 111 on top of the fraction, so 111.4 stands for 0.4. The
  // library gets it with the marker; composition() takes it off for its own use.
  std::array<double, kMax> cnc{};
  State() {
    for (auto& c : cmp) c.fill(' ');
  }
};
// One selection shared by the routines below. Only pcp_saft_setfluid changes it; conversions and
// compositions read it.
State state;

// Bounds the loops over the stored arrays: a count of -1 gives 0, and one above kMax gives kMax.
int stored_count() { return std::clamp(state.ncmp, 0, kMax); }

// -8888.8 stays as it is through every conversion.
using adapter_frame::scaled;
using adapter_frame::shifted;
constexpr auto inverse = adapter_frame::reciprocal_nonzero;

// Molar mass [kg/mol] of the stored composition and of each component.
double molar_mass(double* Mi = nullptr) {
  // These start values are the answer when the procedure is missing: M stays NA and Mi receives
  // zeros. The library fills per-component arrays of kMax places, and Mi must have as many,
  // whatever the number of components.
  double M = NA, tc = NA, pc = NA, tmin = NA, tmax = NA;
  std::array<double, kMax> mi{}, tci{}, pci{}, tmini{}, tmaxi{};
  if (auto* fn = pcps_fluidinfo.get())
    fn(state.cnc.data(), &M, &tc, &pc, &tmin, &tmax, mi.data(), tci.data(), pci.data(), tmini.data(), tmaxi.data());
  if (Mi != nullptr) std::copy_n(mi.data(), kMax, Mi);
  return M;
}

// The library's envelope export writes arrays of its own extents (the caller's
// views may be smaller): it lands here first. It traces the envelope of the
// current mixture when the stored one is out of date.
struct EnvelopeCopy {
  // The struct is at namespace scope because of its size: with 20 components it would be 210,000
  // doubles, about 1.7 MB, too much for many stacks. Each envelope request overwrites it.
  std::array<double, kPoints> t, p;
  std::array<double, kMax * kPoints> xs, ys;
};
EnvelopeCopy envelope_copy;

// Returns the number of points, 0 when the procedure is missing. pcp_saft_getinfo ignores the
// count and calls this only for the tracing it causes in the library.
int library_envelope() {
  int n = 0;
  auto& [t, p, xs, ys] = envelope_copy;
  if (auto* fn = pcps_phaseenvelope.get()) fn(&n, t.data(), p.data(), xs.data(), ys.data());
  return n;
}

// The library's message field and its text.
struct Msg {
  // Filled with the success text before the call, so a library that leaves the field alone counts
  // as having succeeded. The text is read by length and needs no terminator.
  char field[kMsgLen];
  Msg() { common::fassign(field, kMsgLen, kNoErrors); }
  std::string_view text() const { return common::ftrim(field, kMsgLen); }
  bool ok() const { return text() == kNoErrors; }
};

// ---- input mapping ---------------------------------------------------------

// The library's pair of each core pair (a density goes as its volume).
constexpr std::array<const char*, adapter_frame::pair_count> kLibraryPairs = {
    "TP", "vP", "vP", "Ph", "Ps", "Pq", "Pu", "Tv", "Tv", "Ts", "Tq", "vh", "vs", "vq", "vu", "vh", "vs", "vq", "vu", "hs"};

// The seven state slots in the library's order T, P, v, u, h, s, q.
struct Slots {
  // The order matters beyond the library: callers initialise this by position as {T, P, v, u, h,
  // s, q}, while the core's output set begins with P and has h and s before u. Since the members
  // share one type, a reordering would compile and swap values. A slot left at NA is one that was
  // not given.
  double T = NA, P = NA, v = NA, u = NA, h = NA, s = NA, q = NA;
};

// Characters 1-2 the library pair, 3-6 the core's characters 3-6 (or `suffix`).
struct Spec {
  // Not terminated; the library gets it together with kSpecLen.
  char text[kSpecLen];
};

// Maps the core's specifier: the library specifier and the two inputs placed
// into `io` (the other slots untouched). False with msg set when no row matches.
bool map_inputs(const adapter_frame::InputPair& p, double in1, double in2, Slots& io, Spec& lib, char* msg,
                std::size_t msg_len, const char* suffix = nullptr) {
  // The message quotes the specifier as the core wrote it, which is why the pair carries its text
  // even when it was not recognised.
  if (!p.known()) {
    common::fassign(msg, msg_len, adapter_frame::pair_not_available(kModel, p.field));
    return false;
  }
  // The index selects the row. Rows 1 and 2 both read "vP": one core pair gives a volume, the
  // other a density that place_inputs turns into a volume.
  lib.text[0] = kLibraryPairs[p.index][0];
  lib.text[1] = kLibraryPairs[p.index][1];
  // A suffix must have four characters, as k - 2 runs from 0 to 3: row 0 with "_all" becomes
  // "TP_all". Without a suffix, a specifier of two characters is followed by four blanks, so no
  // stale characters reach the library.
  for (std::size_t k = 2; k < kSpecLen; ++k)
    lib.text[k] = suffix != nullptr ? suffix[k - 2] : (k < p.field.size() ? p.field[k] : ' ');
  // The pointers go in the order P, T, v, h, s, u, q that place_inputs takes, which is not the
  // order of Slots. The last argument is applied to a density so that it lands in the volume slot.
  adapter_frame::place_inputs(p, in1, in2, {&io.P, &io.T, &io.v, &io.h, &io.s, &io.u, &io.q}, inverse);
  return true;
}

// Converts the six values in place with the molar mass of the stored selection, which the library
// is asked for at each call. It must run exactly once, after map_inputs: a second run would
// convert values that are already in molar SI.
void to_library_units(double& T, double& P, double& v, double& u, double& h, double& s) {
  adapter_frame::to_molar_si(T, P, v, u, h, s, molar_mass());
}

// A count of zero or less writes nothing.
void fill(double* a, int n, double value = NA) { std::fill_n(a, std::max(n, 0), value); }

// A refused request: its message, and no composition or ln phi that could pass for values.
void refused_vectors(double* x, double* y, double* lnphi, int lnphi_n) {
  // x and y need kMax places whatever the number of components. Only the length of lnphi varies:
  // kMax for one state, 3 * kMax for the all-phases form.
  fill(x, kMax);
  fill(y, kMax);
  fill(lnphi, lnphi_n);
}

// The library reads a negative first liquid fraction on entry as the start of its
// flash. The arrays handed on here hold the caller's outputs (the core's copies of
// them) or an earlier request's, so every state starts the flash from the library's
// own estimates: an answer never depends on what a caller's output array held (a
// failed request's -8888.8, an uninitialised array).
void own_start(double* x, double* y) {
  std::fill_n(x, kMax, 0.0);
  std::fill_n(y, kMax, 0.0);
}

// The library writes no phase compositions for a pure fluid: they follow from the
// state's quality, as liquidcmp and vaporcmp give them.
void pure_compositions(double q, double* x, double* y) {
  // A mixture keeps the fractions the library wrote. With one component there are no fraction
  // arrays to choose from, hence the null pointers; the flag is true for the liquid and false for
  // the vapour.
  if (stored_count() != 1) return;
  adapter_frame::phase_composition(true, q, 1, nullptr, nullptr, x);
  adapter_frame::phase_composition(false, q, 1, nullptr, nullptr, y);
}

// One state through pcps_tmdprop into the slots and arrays. Refused or Missing
// set msg and call nothing.
struct Secondary {
  // After cv the order is that of the core's D[0] to D[5], and pcp_saft_allprops initialises this
  // by position, so the two have to stay in step.
  double cv = NA, dPdT = NA, dPdv = NA, d2PdT2 = NA, d2Pdv2 = NA, d2PdTdv = NA, dcvdT = NA;
};
// Called says only that the library ran, not that it found a state; the caller still has to look
// at msg. Refused means an unknown pair, Missing an unbound procedure.
enum class Outcome { Called, Refused, Missing };
// The inputs and results share the slots: io enters with the pair's two values and leaves with the
// whole state. The pair is checked before the procedure is looked up, so an unknown specifier is
// reported as such even without the library.
Outcome tmdprop(const adapter_frame::InputPair& pair, int selector, double in1, double in2, Slots& io,
                Secondary& sec, double* x, double* y, double* lnphi, char* msg, std::size_t msg_len, Spec& lib) {
  common::fassign(msg, msg_len, kNoErrors);
  if (!map_inputs(pair, in1, in2, io, lib, msg, msg_len)) return Outcome::Refused;
  auto* fn = pcps_tmdprop.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, pcps_tmdprop.missing_message());
    return Outcome::Missing;
  }
  // The results need no conversion back: the library takes molar SI but answers in degrees
  // Celsius, bar and per-kg values, which pcp_saft_capeopenderiv relies on when it converts them
  // again.
  to_library_units(io.T, io.P, io.v, io.u, io.h, io.s);
  own_start(x, y);
  fn(lib.text, &selector, &io.T, &io.P, &io.v, &io.u, &io.h, &io.s, &io.q, &sec.cv, &sec.dPdT, &sec.dPdv,
     &sec.d2PdT2, &sec.d2Pdv2, &sec.d2PdTdv, &sec.dcvdT, x, y, lnphi, msg, kSpecLen, msg_len);
  // The quality means something only after a success; after a failure x and y stay as the library
  // left them.
  if (adapter_frame::is_no_errors(msg, msg_len)) pure_compositions(io.q, x, y);
  return Outcome::Called;
}

// Work arrays of the state requests.
std::array<double, kMax> work_x, work_y, work_lnphi;

}  // namespace

// ---- fluid selection ------------------------------------------------------------

void pcp_saft_ex_sub() {
  // Without the library this does nothing, and there is no message slot to say so.
  if (auto* fn = pcp_saft_sub.get()) fn();
}

void pcp_saft_getversion(int* version) {
  // When the procedure is missing, *version keeps the value the caller put there.
  if (auto* fn = pcps_getversion.get()) fn(version);
}

void pcp_saft_setfluid(const int* ncmp, const char* cmp, const double* cnc, char* msg, std::size_t cmp_len,
                       std::size_t msg_len) {
  // The selection is stored before the library is asked, so getfluid and issamefluid answer with
  // it even when the library is missing or rejects the fluid.
  state.ncmp = *ncmp;
  // Places after the new count keep the names and fractions of an earlier selection, so readers
  // have to stop at stored_count().
  for (int i = 0; i < stored_count(); ++i) {
    // Names lie end to end in fields of cmp_len characters: with fields of 64, the second starts
    // at character 64. The shorter length limits the copy, so neither the source field nor the
    // stored one is overrun.
    common::fassign(state.cmp[i].data(), kNameLen, std::string_view(cmp + i * cmp_len, std::min(cmp_len, kNameLen)));
    state.cnc[i] = cnc[i];
  }
  auto* fn = pcps_setfluid.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, pcps_setfluid.missing_message());
    return;
  }
  // The library gets the caller's own arrays, not the stored copies, and writes its verdict
  // straight into msg.
  fn(ncmp, cmp, cnc, msg, cmp_len, msg_len);
}

void pcp_saft_getfluid(int* ncmp, char* cmp, double* cnc, std::size_t cmp_len) {
  *ncmp = state.ncmp;
  // Only the stored components are written; the caller's places after them keep their content.
  for (int i = 0; i < stored_count(); ++i) {
    common::fassign(cmp + i * cmp_len, cmp_len, std::string_view(state.cmp[i].data(), kNameLen));
    cnc[i] = state.cnc[i];
  }
}

// Compares position by position, so the same mixture with its components in another order counts
// as a different fluid. Trailing blanks do not matter, which lets fields of different lengths
// match.
bool pcp_saft_issamefluid(const int* ncmp, const char* cmp, const double* cnc, std::size_t cmp_len) {
  if (*ncmp != state.ncmp) return false;
  for (int i = 0; i < stored_count(); ++i) {
    if (!common::fequal(common::ftrim(cmp + i * cmp_len, std::min(cmp_len, kNameLen)),
                        common::ftrim(state.cmp[i].data(), kNameLen)))
      return false;
    // An exact comparison without tolerance, marker included: 111.4 and 0.4 are different
    // selections.
    if (cnc[i] != state.cnc[i]) return false;
  }
  return true;
}

double pcp_saft_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  auto* fn = pcps_fluidinfo.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, pcps_fluidinfo.missing_message());
    return NA;
  }
  common::fassign(msg, msg_len, kNoErrors);
  const std::string_view k = common::ftrim(key, key_len);
  // A mixture's critical point is the one on its phase envelope: the envelope
  // export makes sure the library holds a traced one (its set-up traces it), so
  // the answer does not depend on which requests came before.
  if (stored_count() >= 2 && (k == "T_crit" || k == "P_crit")) library_envelope();
  // Start values for whatever the library leaves unset. The whole stored fraction array goes in,
  // the first fraction with its marker.
  double M = NA, tc = NA, pc = NA, tmin = NA, tmax = NA;
  std::array<double, kMax> mi{}, tci{}, pci{}, tmini{}, tmaxi{};
  fn(state.cnc.data(), &M, &tc, &pc, &tmin, &tmax, mi.data(), tci.data(), pci.data(), tmini.data(), tmaxi.data());
  // The library's P_crit is scaled by 1e-5 (not divided by 1e5: the last bit can differ).
  switch (const int i = adapter_frame::info_index(k); static_cast<adapter_frame::InfoKey>(i)) {
    case adapter_frame::InfoKey::P_crit: return scaled(pc, 1e-5);
    case adapter_frame::InfoKey::M_mol:
    case adapter_frame::InfoKey::T_crit:
    case adapter_frame::InfoKey::T_min:
    case adapter_frame::InfoKey::T_max: return adapter_frame::info_from_si(i, {M, tc, pc, tmin, tmax});
  }
  // Reached only by a key outside the five cases, as each of them returns. The answer is then 0.0
  // with a message, whereas a missing library gives NA.
  common::fassign(msg, msg_len, adapter_frame::no_info_available(kModel, k));
  return 0.0;
}

// Takes the fractions from z and leaves the stored ones alone. The call carries no names, so z has
// to list the components in the order of the current selection. When the procedure is present msg
// is not written, so the caller has to preset it.
double pcp_saft_molar_mass_of(const double* z, char* msg, std::size_t msg_len) {
  auto* fn = pcps_fluidinfo.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, pcps_fluidinfo.missing_message());
    return NA;
  }
  std::array<double, kMax> mi{}, tci{}, pci{}, tmini{}, tmaxi{};
  double M = NA, Tc = NA, Pc = NA, Tmin = NA, Tmax = NA;
  fn(z, &M, &Tc, &Pc, &Tmin, &Tmax, mi.data(), tci.data(), pci.data(), tmini.data(), tmaxi.data());
  return M;
}

double pcp_saft_getparameter(const char* name, char* msg, std::size_t name_len, std::size_t msg_len) {
  auto* fn = pcps_fluidparameter.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, pcps_fluidparameter.missing_message());
    return NA;
  }
  // The value comes back as the library states it, without a unit conversion, and msg is the
  // library's to fill.
  return fn(name, msg, name_len, msg_len);
}

// Needs a selected fluid, because the per-kg values become molar through its molar mass.
void pcp_saft_inputunitsconv(double* T, double* P, double* v, double* u, double* h, double* s) {
  to_library_units(*T, *P, *v, *u, *h, *s);
}

// ---- property requests -----------------------------------------------------------

void pcp_saft_allprops(const adapter_frame::InputPair& pair, const int* selector, const double* in1, const double* in2,
                       const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  // Binds by position, so the names must follow the member order of PropOut: P comes before T
  // here, unlike in Slots.
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  *eta = NA;
  *lambda = NA;
  // The caller's present values go in, and the pair's two inputs then replace their slots. Nothing
  // is copied back after a refusal, so the scalar outputs keep what they held; the vectors, eta
  // and lambda become NA.
  Slots io{*T, *P, *v, *u, *h, *s, *q};
  Secondary sec{*cv, *D[0], *D[1], *D[2], *D[3], *D[4], *D[5]};
  Spec lib;
  const Outcome r = tmdprop(pair, *selector, *in1, *in2, io, sec, x, y, lnphi, msg, msg_len, lib);
  if (r != Outcome::Called) {
    refused_vectors(x, y, lnphi, kMax);
    // Without the library there is no state at all, so the scalars become NA too.
    if (r == Outcome::Missing)
      for (double* out : {P, T, v, d, h, s, u, q, cv, D[0], D[1], D[2], D[3], D[4], D[5]}) *out = NA;
    return;
  }
  *P = io.P, *T = io.T, *v = io.v, *h = io.h, *s = io.s, *u = io.u, *q = io.q;
  *cv = sec.cv, *D[0] = sec.dPdT, *D[1] = sec.dPdv, *D[2] = sec.d2PdT2, *D[3] = sec.d2Pdv2;
  *D[4] = sec.d2PdTdv, *D[5] = sec.dcvdT;
  *d = adapter_frame::is_no_errors(msg, msg_len) ? inverse(io.v) : NA;
}

double pcp_saft_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                     char* msg, std::size_t outname_len, std::size_t msg_len) {
  const std::string_view name = common::ftrim(outname, outname_len);
  // The length of the name decides how much is asked for: "h" gives selector 0, "cv" or a
  // derivative gives 1.
  const int selector = name.size() < 2 ? 0 : 1;
  // Unlike in pcp_saft_allprops there are no caller outputs to start from, so the slots outside
  // the pair enter as NA. The compositions and ln phi of this call go to the shared work arrays
  // and are not returned.
  Slots io;
  Secondary sec;
  Spec lib;
  if (tmdprop(pair, selector, *in1, *in2, io, sec, work_x.data(), work_y.data(), work_lnphi.data(), msg, msg_len,
              lib) != Outcome::Called)
    return NA;
  // The library's own message stays in msg for the caller.
  if (!adapter_frame::is_no_errors(msg, msg_len)) return NA;
  // The positions are those state_output_index returns: 0 for P, 3 for the density, 8 for cv and 9
  // to 14 for the derivatives. A new output has to be added at the same place in both.
  const double values[] = {io.P,   io.T,     io.v,     inverse(io.v), io.h,       io.s,        io.u,     io.q,
                           sec.cv, sec.dPdT, sec.dPdv, sec.d2PdT2,    sec.d2Pdv2, sec.d2PdTdv, sec.dcvdT};
  if (const int i = adapter_frame::state_output_index(name); i >= 0) return values[i];
  // A wrong output name is noticed only after the state was calculated, so this replaces a success
  // text. The name is quoted with its full field, not the trimmed one.
  common::fassign(msg, msg_len,
                  adapter_frame::output_not_available(kModel, std::string_view(outname, outname_len), pair.field));
  return NA;
}

void pcp_saft_allpropsallphases(const adapter_frame::InputPair& pair, const int* selector, const double* in1,
                                const double* in2, const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  // The library works on three qualities, one beside each phase's v, u, h and s, while the caller
  // has a single q; it gets the first.
  static std::array<double, 3> QQ{};
  common::fassign(msg, msg_len, kNoErrors);
  *eta = NA;
  *lambda = NA;
  Slots io{*T, *P, v[0], u[0], h[0], s[0], QQ[0]};
  Spec lib;
  // "_all" takes the place of the core's characters 3 to 6, so a phase named there does not reach
  // the library.
  if (!map_inputs(pair, *in1, *in2, io, lib, msg, msg_len, "_all")) {
    refused_vectors(x, y, lnphi, 3 * kMax);
    return;
  }
  auto* fn = pcps_tmdprop_allphase.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, pcps_tmdprop_allphase.missing_message());
    refused_vectors(x, y, lnphi, 3 * kMax);
    return;
  }
  // The converted values must be written back before the call, because the library reads its
  // inputs from the first element of the same arrays it fills with the phases' results.
  to_library_units(io.T, io.P, io.v, io.u, io.h, io.s);
  *T = io.T, *P = io.P, v[0] = io.v, u[0] = io.u, h[0] = io.h, s[0] = io.s, QQ[0] = io.q;
  own_start(x, y);
  fn(lib.text, selector, T, P, v, u, h, s, QQ.data(), cv, D[0], D[1], D[2], D[3], D[4], D[5], x, y, lnphi, msg,
     kSpecLen, msg_len);
  *q = QQ[0];
  const bool ok = adapter_frame::is_no_errors(msg, msg_len);
  if (ok) pure_compositions(*q, x, y);
  // One density per phase, from that phase's volume: 0.001 gives 1000. After a failure the three
  // become NA, so a leftover volume cannot yield a plausible density.
  for (int k = 0; k < 3; ++k) d[k] = ok ? inverse(v[k]) : NA;
}

void pcp_saft_allpropssatext(const adapter_frame::InputPair& pair, const double* in1, const double* in2,
                             const adapter_frame::PropOut& o, double* liq, double* vap, char* msg,
                             std::size_t msg_len) {
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  common::fassign(msg, msg_len, kNoErrors);
  Slots io{*T, *P, *v, *u, *h, *s, *q};
  Spec lib;
  if (!map_inputs(pair, *in1, *in2, io, lib, msg, msg_len)) {
    // Only the compositions are marked here; the scalars, liq and vap keep the caller's values.
    fill(x, kMax);
    fill(y, kMax);
    return;
  }
  auto* fn = pcps_tmdpropsat.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, pcps_tmdpropsat.missing_message());
    fill(x, kMax);
    fill(y, kMax);
    return;
  }
  to_library_units(io.T, io.P, io.v, io.u, io.h, io.s);
  *T = io.T, *P = io.P, *v = io.v, *u = io.u, *h = io.h, *s = io.s, *q = io.q;
  own_start(x, y);
  // The order after the volume is h, s, u here, but u, h, s in pcps_tmdprop; the pointers share
  // one type, so a mix-up would compile. liq and vap need five places each. Index 1 is left out of
  // the call because the library gives volumes only, and the densities are filled in below.
  fn(lib.text, T, P, v, h, s, u, q, x, y, &liq[0], &vap[0], &liq[2], &vap[2], &liq[3], &vap[3], &liq[4], &vap[4], msg,
     kSpecLen, msg_len);
  const bool ok = adapter_frame::is_no_errors(msg, msg_len);
  if (ok) pure_compositions(*q, x, y);
  *d = ok ? inverse(*v) : NA;
  liq[1] = ok ? inverse(liq[0]) : NA;
  vap[1] = ok ? inverse(vap[0]) : NA;
}

// ---- compositions, fugacity coefficients, envelope ----------------------------------------

namespace {

enum class Which { Liquid, Vapour };

void composition(Which which, const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* out,
                 char* msg, std::size_t msg_len) {
  Slots io;
  Secondary sec;
  Spec lib;
  // The number of fractions the caller receives; out needs that many places, and at least one.
  const int n = stored_count();
  if (tmdprop(pair, 0, *in1, *in2, io, sec, work_x.data(), work_y.data(), work_lnphi.data(), msg, msg_len, lib) !=
      Outcome::Called) {
    // With no fluid selected n is 0, yet the first place still becomes NA, so the refusal shows in
    // the output as well as in msg.
    fill(out, std::max(n, 1));
    return;
  }
  // The whole fluid's fractions, the first without the simplified variant's marker.
  std::array<double, kMax> z = state.cnc;
  // A plain fraction is at most 1, so a value above 100 can only be a marked one: 111.4 becomes
  // 0.4. The change is made on a copy, because the library still needs the marker in the stored
  // value.
  if (z[0] > 100.0) z[0] -= 111.0;
  const bool liquid = which == Which::Liquid;
  adapter_frame::phase_composition(liquid, io.q, n, liquid ? work_x.data() : work_y.data(), z.data(), out);
}

}  // namespace

void pcp_saft_liquidcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* x,
                        char* msg, std::size_t msg_len) {
  composition(Which::Liquid, pair, in1, in2, x, msg, msg_len);
}

void pcp_saft_vaporcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* y,
                       char* msg, std::size_t msg_len) {
  composition(Which::Vapour, pair, in1, in2, y, msg, msg_len);
}

void pcp_saft_fugacoef(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* lnphi,
                       int lnphi_len, char* msg, std::size_t msg_len) {
  Slots io;
  Secondary sec;
  Spec lib;
  // Limits the copy to what the work array holds: a length of 3 gives the first three
  // coefficients, a negative one gives none.
  const int count = std::clamp(lnphi_len, 0, kMax);
  if (tmdprop(pair, 2, *in1, *in2, io, sec, work_x.data(), work_y.data(), work_lnphi.data(), msg, msg_len, lib) !=
      Outcome::Called) {
    fill(lnphi, count);
    return;
  }
  std::copy_n(work_lnphi.data(), count, lnphi);
}

void pcp_saft_phaseenvelope(int* npnt, const RealView& T, const RealView& P, const RealView& X, const RealView& Y) {
  auto& [t, p, xs, ys] = envelope_copy;
  // With the procedure missing n is 0, so no point of an earlier envelope is handed on.
  // copy_envelope fits the rest to the caller's views, which may be smaller than the copy.
  const int n = library_envelope();
  *npnt = adapter_frame::copy_envelope(n, t.data(), p.data(), xs.data(), ys.data(), kMax, stored_count(), T, P, X, Y);
}

// ---- CAPE-OPEN derivatives ----------------------------------------------------------------

void pcp_saft_capeopenderiv(const adapter_frame::InputPair& pair, const double* in1, const double* in2,
                            const RealView& dV, const RealView& dH, const RealView& dS, const RealView& dG,
                            const RealView& L, char* msg, std::size_t msg_len) {
  // Holds n rows by 2n + 2 columns for the largest n. Two components use 2 * 6 = 12 of the places.
  static std::array<double, 2 * kMax * kMax + 2 * kMax> block;
  Slots io;
  Secondary sec;
  Spec lib;
  // The derivatives need the solved state first: its T, P, v, h and s are inputs of the second
  // library call. If either call cannot be made, or this one fails, the views stay as they were.
  if (tmdprop(pair, 0, *in1, *in2, io, sec, work_x.data(), work_y.data(), work_lnphi.data(), msg, msg_len, lib) !=
      Outcome::Called)
    return;
  if (!adapter_frame::is_no_errors(msg, msg_len)) return;
  auto* fn = pcps_capeopenderiv.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, pcps_capeopenderiv.missing_message());
    return;
  }
  std::array<double, kMax> Mi{};
  const double M = molar_mass(Mi.data());
  // The state came back in the core's units and the derivative procedure takes molar SI. 25
  // degrees become 298.15 K, 1 bar becomes 1e5 Pa, and with M = 0.044 kg/mol an enthalpy of 10
  // kJ/kg becomes 440 J/mol.
  const double T = io.T + 273.15, P = io.P * 1e5, v = io.v * M;
  const double h = io.h * M * 1000.0, s = io.s * M * 1000.0;

  const int n = stored_count();
  // Each of the four arrays has two leading entries, then two blocks of n. For two components that
  // makes 6: entries 2 and 3 are the first block, 4 and 5 the second.
  const int len = 2 * n + 2;
  std::array<double, 2 * kMax + 2> V{}, H{}, S{}, G{};
  const RealView* views[4] = {&dV, &dH, &dS, &dG};
  double* arrays[4] = {V.data(), H.data(), S.data(), G.data()};
  // The caller's values are handed in as far as the view reaches; places beyond it stay zero. The
  // library thus writes to full-length arrays even when a view is short.
  for (int a = 0; a < 4; ++a)
    for (int k = 0; k < std::min<std::ptrdiff_t>(len, views[a]->extent[0]); ++k) arrays[a][k] = views[a]->at(k);
  fn(&T, &P, &v, V.data(), H.data(), S.data(), G.data(), block.data(), msg, msg_len);

  // The whole view is cleared first, so cells outside n rows and 2n + 2 columns read 0 instead of
  // old content.
  for (std::ptrdiff_t c = 0; c < L.extent[1]; ++c)
    for (std::ptrdiff_t i = 0; i < L.extent[0]; ++i) L.at(i, c) = 0.0;
  // The block is stored column by column with n rows, not kMax: for n = 2, row 1 of column 3 is
  // element 3 * 2 + 1 = 7.
  for (int c = 0; c < std::min<std::ptrdiff_t>(len, L.extent[1]); ++c)
    for (int i = 0; i < std::min<std::ptrdiff_t>(n, L.extent[0]); ++i) L.at(i, c) = block[c * n + i];
  // Column 1 changes from per Pa to per bar. A view with a single column has none to scale.
  if (L.extent[1] > 1)
    for (std::ptrdiff_t i = 0; i < L.extent[0]; ++i) L.at(i, 1) *= 1e5;

  // Molar mass of the phase the specifier names.
  double Mp = M;
  const char phase = pair.phase;
  // The per-kg results refer to the phase asked for, so its own composition gives the molar mass;
  // without a named phase that of the whole fluid stays. Fractions 0.4 and 0.6 with 0.028 and
  // 0.044 kg/mol give 0.0112 + 0.0264 = 0.0376. The work arrays still hold the state solved above.
  if (const double* c = phase == 'v' ? work_y.data() : phase == 'l' ? work_x.data() : nullptr) {
    Mp = 0;
    for (int i = 0; i < n; ++i) Mp += c[i] * Mi[i];
  }
  // Molar and in J, with T in K, like the h and s it is made from.
  const double g = h - T * s;
  const double molar[4] = {v, h, s, g};
  // The volume keeps its unit, while the energies and the entropy go from J to kJ.
  const double per_kj[4] = {1.0, 1000.0, 1000.0, 1000.0};
  for (int a = 0; a < 4; ++a) {
    double* X = arrays[a];
    // Turns molar derivatives into per-kg ones, allowing for the change of the phase's mass with
    // its composition. With Mp = 0.0376, Mi = 0.044 and a molar enthalpy of 4000, a first-block
    // entry of 5000 gives (5000 - 4680.85) / 0.0376 / 1000 = 8.49. In the second block f is
    // 0.1702, and an entry of 1000 gives (1000 - 680.85) / 0.0376 / 1000, again 8.49.
    for (int i = 0; i < n; ++i) {
      const double f = Mi[i] / Mp - 1.0;
      X[2 + i] = (X[2 + i] - (molar[a] / Mp) * Mi[i]) / Mp / per_kj[a];
      X[n + 2 + i] = (X[n + 2 + i] - molar[a] * f) / Mp / per_kj[a];
    }
    // Starts at 2: the two leading entries were not converted and are not returned.
    for (int k = 2; k < std::min<std::ptrdiff_t>(len, views[a]->extent[0]); ++k) views[a]->at(k) = X[k];
  }
}

// ---- the routines on a specifier text --------------------------------------------------------

void pcp_saft_allprops(const char* spec, const int* selector, const double* in1, const double* in2,
                       const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  // The forms on a text parse it and go on with the pair form. An unreadable specifier is not
  // reported here: it travels as a pair that is not known, and map_inputs writes the message.
  pcp_saft_allprops(adapter_frame::parse_pair(spec, spec_len), selector, in1, in2, o, msg, msg_len);
}

double pcp_saft_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                     std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return pcp_saft_prop(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

void pcp_saft_allpropsallphases(const char* spec, const int* selector, const double* in1, const double* in2,
                                const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  pcp_saft_allpropsallphases(adapter_frame::parse_pair(spec, spec_len), selector, in1, in2, o, msg, msg_len);
}

void pcp_saft_allpropssatext(const char* spec, const double* in1, const double* in2, const adapter_frame::PropOut& o,
                             double* liq, double* vap, char* msg, std::size_t spec_len, std::size_t msg_len) {
  pcp_saft_allpropssatext(adapter_frame::parse_pair(spec, spec_len), in1, in2, o, liq, vap, msg, msg_len);
}

void pcp_saft_liquidcmp(const char* spec, const double* in1, const double* in2, double* x, char* msg,
                        std::size_t spec_len, std::size_t msg_len) {
  pcp_saft_liquidcmp(adapter_frame::parse_pair(spec, spec_len), in1, in2, x, msg, msg_len);
}

void pcp_saft_vaporcmp(const char* spec, const double* in1, const double* in2, double* y, char* msg,
                       std::size_t spec_len, std::size_t msg_len) {
  pcp_saft_vaporcmp(adapter_frame::parse_pair(spec, spec_len), in1, in2, y, msg, msg_len);
}

void pcp_saft_fugacoef(const char* spec, const double* in1, const double* in2, double* lnphi, int lnphi_len,
                       char* msg, std::size_t spec_len, std::size_t msg_len) {
  pcp_saft_fugacoef(adapter_frame::parse_pair(spec, spec_len), in1, in2, lnphi, lnphi_len, msg, msg_len);
}

void pcp_saft_capeopenderiv(const char* spec, const double* in1, const double* in2, const RealView& dV,
                            const RealView& dH, const RealView& dS, const RealView& dG, const RealView& L, char* msg,
                            std::size_t spec_len, std::size_t msg_len) {
  pcp_saft_capeopenderiv(adapter_frame::parse_pair(spec, spec_len), in1, in2, dV, dH, dS, dG, L, msg, msg_len);
}

// ---- fitting --------------------------------------------------------------------------------

namespace {

// The library's message with the fitting prefix when it reports a failure.
void fitting_message(const Msg& m, char* msg, std::size_t msg_len) {
  // The success text goes out without the prefix, since callers recognise success by that exact
  // text.
  if (m.ok())
    common::fassign(msg, msg_len, kNoErrors);
  else
    common::fassign(msg, msg_len, std::string(kFitPrefix) + std::string(m.text()));
}

template <class F>
bool missing(const common::Proc<F>& proc, char* msg, std::size_t msg_len) {
  // True means msg has been written and the caller has only to mark its outputs and return. With
  // the procedure present msg is left alone.
  if (proc.get() != nullptr) return false;
  common::fassign(msg, msg_len, proc.missing_message());
  return true;
}

}  // namespace

void pcp_saft_xy_kij(const double* kij, const double* P, const double* T, double* x, double* y, char* msg,
                     std::size_t msg_len) {
  if (missing(pcps_xy_kij, msg, msg_len)) {
    x[0] = x[1] = y[0] = y[1] = NA;
    return;
  }
  // The trial value is that of the pair (1, 2) of a binary. Another fluid has no
  // such pair: a pure fluid's second place holds what an earlier selection left,
  // and the phases of three or more components have more fractions than the
  // caller's two places hold.
  if (stored_count() != 2) {
    x[0] = x[1] = y[0] = y[1] = NA;
    common::fassign(msg, msg_len, kNotBinary);
    return;
  }
  // From bar and degrees Celsius to Pa and K: 2 bar and 25 degrees become 200000 and 298.15. The
  // fractions need no conversion and are written straight into the caller's two places.
  const double pa = scaled(*P, 1e5), tk = shifted(*T, 273.15);
  Msg m;
  pcps_xy_kij.get()(kij, &pa, &tk, x, y, m.field, kMsgLen);
  fitting_message(m, msg, msg_len);
}

namespace {

// Serves both the pressure and the temperature search, whose procedures share one signature. The
// given value arrives already in SI; the result is scaled first and shifted second on its way
// back.
void kij_point(decltype(pcps_p_kij)& proc, const double* kij, double in, const double* q, double* out,
               double back_scale, double back_shift, char* msg, std::size_t msg_len) {
  // An exact test: 0.5 is refused, and so is a NaN, which differs from both. It comes before the
  // library check, so a wrong q is reported even without the library.
  if (*q != 0.0 && *q != 1.0) {
    *out = NA;
    common::fassign(msg, msg_len, kBadQ);
    return;
  }
  if (missing(proc, msg, msg_len)) {
    *out = NA;
    return;
  }
  // If the library sets nothing, NA passes through scaling and shifting unchanged: the caller sees
  // -8888.8, not -9161.95.
  double result = NA;
  Msg m;
  proc.get()(kij, &in, q, &result, m.field, kMsgLen);
  *out = shifted(scaled(result, back_scale), back_shift);
  fitting_message(m, msg, msg_len);
}

// Takes Pa to bar and mol/m3 to kg/m3: with 0.044 kg/mol, 10000 becomes 440. The molar mass is
// that of the selected fluid, so the substance being fitted has to be selected beforehand.
void saturated(double Psat_pa, double rho_mol, double* Psat, double* rho, const Msg& m, char* msg,
               std::size_t msg_len) {
  *Psat = scaled(Psat_pa, 1e-5);
  *rho = scaled(rho_mol, molar_mass());
  fitting_message(m, msg, msg_len);
}

}  // namespace

void pcp_saft_p_kij(const double* kij, const double* T, const double* q, double* P, char* msg, std::size_t msg_len) {
  // 101325 Pa come back as 1.01325 bar; a pressure needs no shift.
  kij_point(pcps_p_kij, kij, shifted(*T, 273.15), q, P, 1e-5, 0.0, msg, msg_len);
}

void pcp_saft_t_kij(const double* kij, const double* P, const double* q, double* T, char* msg, std::size_t msg_len) {
  // The factor 1.0 leaves only the shift: 350 K come back as 76.85 degrees.
  kij_point(pcps_t_kij, kij, scaled(*P, 1e5), q, T, 1.0, -273.15, msg, msg_len);
}

// The trial parameters go to the library as they are and are not stored here; only the temperature
// is converted. The two parameter sets below follow the same steps and end in saturated() as well.
void pcp_saft_prho_mset(const double* m, const double* sigma, const double* eps, const double* T, double* Psat,
                        double* rho, char* msg, std::size_t msg_len) {
  if (missing(pcps_prho_mset, msg, msg_len)) {
    *Psat = *rho = NA;
    return;
  }
  const double tk = shifted(*T, 273.15);
  double p = NA, r = NA;
  Msg mm;
  pcps_prho_mset.get()(m, sigma, eps, &tk, &p, &r, mm.field, kMsgLen);
  saturated(p, r, Psat, rho, mm, msg, msg_len);
}

void pcp_saft_prho_mseekt(const double* m, const double* sigma, const double* eps, const double* eps_ab,
                          const double* kap_ab, const double* T, double* Psat, double* rho, char* msg,
                          std::size_t msg_len) {
  if (missing(pcps_prho_mseekt, msg, msg_len)) {
    *Psat = *rho = NA;
    return;
  }
  const double tk = shifted(*T, 273.15);
  double p = NA, r = NA;
  Msg mm;
  pcps_prho_mseekt.get()(m, sigma, eps, eps_ab, kap_ab, &tk, &p, &r, mm.field, kMsgLen);
  saturated(p, r, Psat, rho, mm, msg, msg_len);
}

void pcp_saft_prho_msemut(const double* m, const double* sigma, const double* eps, const double* moment,
                          const double* T, double* Psat, double* rho, char* msg, std::size_t msg_len) {
  if (missing(pcps_prho_msemut, msg, msg_len)) {
    *Psat = *rho = NA;
    return;
  }
  const double tk = shifted(*T, 273.15);
  double p = NA, r = NA;
  Msg mm;
  pcps_prho_msemut.get()(m, sigma, eps, moment, &tk, &p, &r, mm.field, kMsgLen);
  saturated(p, r, Psat, rho, mm, msg, msg_len);
}

void pcp_saft_hsxy_mp(const double* /*a1*/, const double* /*a2*/, const double* /*a3*/, double* h, double* s,
                      const RealView& x, const RealView& y, char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, kNoErrors);
  for (std::ptrdiff_t i = 0; i < x.extent[0]; ++i) x.at(i) = NA;
  for (std::ptrdiff_t i = 0; i < y.extent[0]; ++i) y.at(i) = NA;
  if (missing(pcps_fluidinfo, msg, msg_len)) {
    *h = *s = NA;
    return;
  }
  // M is in kg/mol, so the factor takes J/mol to kJ/kg: with M = 0.044, 440 becomes 10.
  const double M = molar_mass();
  *h = scaled(*h, 1.0 / (1000.0 * M));
  *s = scaled(*s, 1.0 / (1000.0 * M));
}

// ---- the role table --------------------------------------------------------------------------

namespace {

void setfluid_thunk(const char* /*sublibrary*/, const int* n, const char* names, const double* fractions, char* msg,
                    std::size_t /*sublibrary_len*/, std::size_t names_len, std::size_t msg_len) {
  // The sublibrary name has no counterpart in this model and is dropped; the remaining arguments
  // change places to suit the routine.
  pcp_saft_setfluid(n, names, fractions, msg, names_len, msg_len);
}

void allprops_thunk(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* /*mask*/,
                    const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  // The full set is asked for whatever the mask says. The routine takes the selector by address,
  // hence the variable.
  const int selector = 1;
  pcp_saft_allprops(pair, &selector, in1, in2, o, msg, msg_len);
}

void liquidcmp_thunk(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* values,
                     int* /*n*/, char* msg, std::size_t msg_len) {
  // The count is not written here or in the two routines below, so its slot keeps the caller's
  // value.
  pcp_saft_liquidcmp(pair, in1, in2, values, msg, msg_len);
}
void vaporcmp_thunk(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* values,
                    int* /*n*/, char* msg, std::size_t msg_len) {
  pcp_saft_vaporcmp(pair, in1, in2, values, msg, msg_len);
}
void fugacoef_thunk(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* values,
                    int* /*n*/, char* msg, std::size_t msg_len) {
  // Passes the full length, so values needs kMax places whatever the number of components.
  pcp_saft_fugacoef(pair, in1, in2, values, kMax, msg, msg_len);
}

}  // namespace

// Several routines exist in a text form and a pair form under one name; the type of the table's
// member picks the form. The initialisers have to stay in the order in which AdapterOps declares
// its members.
const adapter_frame::AdapterOps ops = {
    .model = "PCP-SAFT",
    .banner = pcp_saft_ex_sub,
    .getversion = pcp_saft_getversion,
    .setfluid = setfluid_thunk,
    .getfluid = pcp_saft_getfluid,
    .getinfo = pcp_saft_getinfo,
    .molar_mass_of = pcp_saft_molar_mass_of,
    .allprops = allprops_thunk,
    .prop = pcp_saft_prop,
    .liquidcmp = liquidcmp_thunk,
    .vaporcmp = vaporcmp_thunk,
    .fugacoef = fugacoef_thunk,
    .phaseenvelope = pcp_saft_phaseenvelope,
    .xy_kij = pcp_saft_xy_kij,
    .hsxy_mp = pcp_saft_hsxy_mp,
    .allpropssatext = pcp_saft_allpropssatext,
    .allpropsallphases = pcp_saft_allpropsallphases,
    .capeopenderiv = pcp_saft_capeopenderiv,
    .flags =
        {
            .fractions_sum_to_one = true,
            .caller_composition = true,
            // The library answers the named phase for every pair.
            .answers_phase = [](std::string_view) { return true; },
            .answers_single_phase = true,
        },
};

}  // namespace pcp_saft_ex
