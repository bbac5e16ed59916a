/*
 * Answers fluid-property requests by calling REFPROP routines bound by name, converting between
 * the adapter's units and REFPROP's on the way in and out. A request runs through `compute`: the
 * input pair picks a row of `kPairs`, the inputs go into `Slots`, a flash or a one-phase iteration
 * completes them, and a `Result` in internal units comes back for the public functions to copy
 * out. The global `state` holds the fluid of the last successful `refprop_setfluid`, and its
 * composition goes into nearly every routine call, so a fluid must be set before properties are
 * asked for. Failures travel as message text, mostly together with NA values.
 */
#include "core/adapters/refprop_ex.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string_view>

#include "common/data_file.hpp"
#include "common/fortran_io.hpp"
#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"
#include "core/fluiddb/fluiddb.hpp"
#include "core/folders/folders.hpp"

namespace refprop_ex {

using adapter_frame::NA;

State::State() {
  for (auto& c : cmp) c = "xxx";
}
// Shared by every function here without a lock. It has to agree with the fluid loaded inside
// REFPROP, so `refprop_setfluid` changes the components and fractions only after SETUP has
// accepted them.
State state;

namespace {

constexpr int kMax = max_components;
constexpr std::string_view kModel = "RefProp";
// `refprop_prop` recognises a transport failure by the literal text "Error in RefProp: [TRNPRP
// error", so changing this prefix means changing that test too.
constexpr std::string_view kPrefix = "Error in RefProp: ";
constexpr std::size_t kHerr = 256;      // REFPROP's messages as the adapter keeps them
// Serves both as the spacing of the paths in the block given to SETUP and as the string length
// passed with it; the two must stay equal.
constexpr std::size_t kPathLen = 255;   // a component file's path handed to SETUP
constexpr std::size_t kHmxLen = 256;    // the path of the mixing-rule file

// ---- the routines, reached by name -------------------------------------------------

// The REFPROP model's procedures, bound by name (refprop/api.def), and the types
// of those the adapter holds.
constexpr const char* kLibrary = "RefProp";
// The list is expanded with the binding form of the macro, giving one binding object per routine.
// The aliases below take their function types from those objects, so a signature is stated once,
// in the list.
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "refprop/api.def"
#undef ENTHALPIX_API
using SetupFn = decltype(SETUP)::function_type;
using WmolFn = decltype(WMOL)::function_type;
using CritpFn = decltype(CRITP)::function_type;
using LimitsFn = decltype(LIMITS)::function_type;
using FlashFn = decltype(TPFLSH)::function_type;
using FlashKFn = decltype(PQFLSH)::function_type;
using Abfl1Fn = decltype(ABFL1)::function_type;
using ThermFn = decltype(THERM)::function_type;
using TrnprpFn = decltype(TRNPRP)::function_type;
using SurftFn = decltype(SURFT)::function_type;
using FgctyFn = decltype(FGCTY)::function_type;
using SubFn = decltype(refprop_sub)::function_type;
using VersionFn = decltype(rp_getversion)::function_type;
using SecThermFn = decltype(sec_thermoprop)::function_type;
using SecTransFn = decltype(sec_transprop)::function_type;
using AvailableFn = decltype(refprop_available)::function_type;

// Every routine at once: they live in one image, so either all are there or none.
struct Api {
  SetupFn* setup;
  WmolFn* wmol;
  CritpFn* critp;
  LimitsFn* limits;
  FlashFn *tpflsh, *pdflsh, *phflsh, *psflsh, *peflsh, *tdflsh, *dhflsh, *dsflsh, *deflsh, *hsflsh;
  // These take one more integer argument, after the composition, than the routines of the line
  // above, hence the separate type and the separate lookup in `flashk_of`.
  FlashKFn *pqflsh, *thflsh, *tsflsh, *tqflsh, *teflsh;
  Abfl1Fn* abfl1;
  ThermFn* therm;
  TrnprpFn* trnprp;
  SurftFn* surft;
  FgctyFn* fgcty;
  SecThermFn* sec_therm;
  SecTransFn* sec_trans;
  AvailableFn* available;
};

const Api* api() {
  // The initialisers are positional and must follow the member order of `Api`. Many members share
  // one function type, so two swapped flashes would still compile and would call the wrong
  // routine.
  static const Api a = {SETUP.get(),  WMOL.get(),   CRITP.get(),  LIMITS.get(), TPFLSH.get(),
                        PDFLSH.get(), PHFLSH.get(), PSFLSH.get(), PEFLSH.get(), TDFLSH.get(),
                        DHFLSH.get(), DSFLSH.get(), DEFLSH.get(), HSFLSH.get(), PQFLSH.get(),
                        THFLSH.get(), TSFLSH.get(), TQFLSH.get(), TEFLSH.get(), ABFL1.get(),
                        THERM.get(),  TRNPRP.get(), SURFT.get(),  FGCTY.get(),  sec_thermoprop.get(),
                        sec_transprop.get(), refprop_available.get()};
  // Both statics are set on the first call and kept for the life of the process. A single unbound
  // routine makes the answer nullptr, so callers check once and then use any member without
  // testing it.
  static const bool complete =
      SETUP && WMOL && CRITP && LIMITS && TPFLSH && PDFLSH && PHFLSH && PSFLSH && PEFLSH &&
      TDFLSH && DHFLSH && DSFLSH && DEFLSH && HSFLSH && PQFLSH && THFLSH && TSFLSH && TQFLSH &&
      TEFLSH && ABFL1 && THERM && TRNPRP && SURFT && FGCTY && sec_thermoprop && sec_transprop && refprop_available;
  return complete ? &a : nullptr;
}

std::string missing_message() { return common::library_missing_message(kLibrary); }

// Empty when the user's library is bound, else "REFPROP library not available: ...".
std::string unavailable_reason(const Api& a) {
  int ok = 0;
  char reason[kHerr];
  a.available(&ok, reason, sizeof reason);
  return ok != 0 ? std::string() : std::string(common::ftrim(reason, sizeof reason));
}

std::string refprop_text(const char* herr, std::size_t len) {
  return std::string(kPrefix) + std::string(common::ftrim_nul(herr, len));
}

// Result in g/mol, for the composition in `state` at the moment of the call; it must be fetched
// again after a change of fluid.
double molar_mass(const Api& a) { return a.wmol(state.cnc); }

// ---- catalogue and mixture files ----------------------------------------------------

std::string folder() { return std::string(common::rtrim(folders::fluidpath("RefPropCOM"))); }

// A catalogue name: cut three characters after its first ".", or after four characters
// when it has none.
std::string catalogue_name(std::string_view name) {
  // "METHANE.FLD" has its dot at index 7, so 11 characters stay and the name is unchanged. "R1234"
  // has no dot and becomes "R123". The first dot counts: "A.B.FLD" becomes "A.B.F".
  const std::size_t dot = name.find('.');
  const std::size_t keep = dot == std::string_view::npos ? 4 : dot + 4;
  return std::string(common::rtrim(name.substr(0, std::min(keep, name.size()))));
}

// The "*.FLD", "*.MIX" and "*.PPF" files of the fluid folder, in this order, at most 1000.
std::vector<std::string> catalogue() {
  std::vector<std::string> names;
  const std::string dir = folder();
  for (const char* pattern : {"*.FLD", "*.MIX", "*.PPF"}) {
    for (const std::string& f : folders::searchdirectory(dir, pattern)) {
      // The cap also protects `refprop_getcompset`, which writes one entry per name into a
      // caller's block of `catalogue_size` entries.
      if (names.size() == static_cast<std::size_t>(catalogue_size)) return names;
      names.push_back(catalogue_name(f));
    }
  }
  return names;
}

// Filled either by `read_mix` or from the caller's own list, so that `refprop_setfluid` has one
// form to set up from. Only the first `n` entries carry meaning.
struct MixFile {
  int n = 0;
  std::string names[kMax];
  double fractions[kMax] = {};
};

// Reads a mixture file: name, four numbers, the count, the component file names and
// their mole fractions, each read on a line of its own. False when it cannot be
// read, lists no component or more than 20, or names a file outside the folder.
bool read_mix(const std::string& path, MixFile& mix) {
  common::DataFile in(path);
  if (!in.is_open()) return false;
  // The reader pulls lines on demand, and each `begin()` below starts a new record. That is why
  // the four numbers share one `begin()`, while each component name and each fraction has its own.
  common::fio::ListReader r([&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); });
  using common::fio::Got;
  std::string name;
  if (!r.begin() || r.read(name) != Got::Value) return false;
  if (!r.begin()) return false;
  for (int i = 0; i < 4; ++i) {
    double unused = 0.0;
    if (r.read(unused) != Got::Value) return false;
  }
  // The count is checked against `kMax` before the loops use it, because `names` and `fractions`
  // are fixed arrays.
  if (!r.begin() || r.read(mix.n) != Got::Value || mix.n < 1 || mix.n > kMax) return false;
  for (int i = 0; i < mix.n; ++i) {
    // The name is later appended to the folder path, so anything but a plain file name is refused
    // here.
    if (!r.begin() || r.read(mix.names[i]) != Got::Value || !sqlite::is_plain_name(mix.names[i])) return false;
  }
  for (int i = 0; i < mix.n; ++i) {
    if (!r.begin() || r.read(mix.fractions[i]) != Got::Value) return false;
  }
  return true;
}

// ---- property requests ----------------------------------------------------------------

// The results of one all-properties request in internal units; `completed` once the
// pair's routine succeeded and the state was completed.
struct Result {
  // Pressure is in bar, temperature in degrees Celsius, density in kg/m3 and energies are per unit
  // mass. Every number starts as NA, so an early return from `compute` hands back no invented
  // values.
  double P = NA, T = NA, v = NA, d = NA, h = NA, s = NA, u = NA, q = NA, cv = NA;
  double D[6] = {NA, NA, NA, NA, NA, NA};
  double eta = NA, lambda = NA, sigma = NA;
  double quality = NA;  // the routine's own quality, before it is limited to 0..1
  double x[kMax], y[kMax], lnphi[kMax];
  bool completed = false;
  std::string msg{adapter_frame::no_errors};
  Result() {
    std::fill_n(x, kMax, NA);
    std::fill_n(y, kMax, NA);
    std::fill_n(lnphi, kMax, NA);
  }
};

// A state in REFPROP's units with the slots that the routines fill.
struct Slots {
  // Temperature is in K, pressure in kPa, density in mol/L and energies in J/mol. Both the inputs
  // and the routines' outputs live here, which lets the call helpers pass pointers to the same
  // fields whichever pair was given.
  double T = 0, P = 0, D = 0, e = 0, h = 0, s = 0, q = 0, cv = 0, cp = 0, w = 0, Dl = 0, Dv = 0;
  double x[kMax] = {}, y[kMax] = {};
  // Maps REFPROP's letters to fields. Every letter without a case of its own, 'Q' among them,
  // lands on the quality, so a mistyped letter in `kPairs` would not be noticed here.
  double* slot(char c) {
    switch (c) {
      case 'T': return &T;
      case 'P': return &P;
      case 'D': return &D;
      case 'E': return &e;
      case 'H': return &h;
      case 'S': return &s;
      default: return &q;
    }
  }
};

// How a request marked as one phase is solved: by the ordinary flash, by ABFL1 followed by THERM,
// by THERM alone when T and D are already the inputs, or not at all when a quality is an input.
enum class OnePhase { Flash, Abfl1, ThermOnly, Refused };

// One input pair: the spec's letters (internal), REFPROP's letters of in1 and in2,
// the flash routine (its name gives its argument order) and the one-phase road.
struct Pair {
  // Up to two spellings share a row, because a volume and a density input both end up in the
  // density slot.
  const char* spec[2];
  char in1, in2;
  const char* routine;
  OnePhase one_phase;
  const char* code;  // ABFL1's pair; refusal code for Refused
  // Density bounds handed to ABFL1. Rows that do not use ABFL1 leave them at zero.
  double dmin, dmax;
  // When set, `call_abfl1` puts fixed values into the T and D slots before the call.
  bool start;
};

// The letters of `routine` fix the argument order of the flash, and those of `code` the order for
// ABFL1; they can differ. The last row flashes as "HS" but iterates as "SH", so entropy goes first
// there. Each routine name must be known to `flash_of` or `flashk_of`.
constexpr Pair kPairs[] = {
    {{"PT", nullptr}, 'P', 'T', "TP", OnePhase::Flash, "", 0, 0, false},
    {{"Pv", "Pd"}, 'P', 'D', "PD", OnePhase::Abfl1, "PD", 0.0001, 2000, false},
    {{"Ph", nullptr}, 'P', 'H', "PH", OnePhase::Abfl1, "PH", 0.0001, 2000, true},
    {{"Ps", nullptr}, 'P', 'S', "PS", OnePhase::Abfl1, "PS", 0.0001, 2000, true},
    {{"Pq", nullptr}, 'P', 'Q', "PQ", OnePhase::Refused, "Pq", 0, 0, false},
    {{"Pu", nullptr}, 'P', 'E', "PE", OnePhase::Abfl1, "PE", 0.0001, 2000, true},
    {{"Tv", "Td"}, 'T', 'D', "TD", OnePhase::ThermOnly, "", 0, 0, false},
    {{"Th", nullptr}, 'T', 'H', "TH", OnePhase::Abfl1, "TH", 0.0001, 2000, false},
    {{"Ts", nullptr}, 'T', 'S', "TS", OnePhase::Abfl1, "TS", 0.0001, 2000, false},
    {{"Tq", nullptr}, 'T', 'Q', "TQ", OnePhase::Refused, "Tq", 0, 0, false},
    {{"Tu", nullptr}, 'T', 'E', "TE", OnePhase::Abfl1, "TE", 0.0001, 2000, false},
    {{"vh", "dh"}, 'D', 'H', "DH", OnePhase::Abfl1, "DH", 0, 0, false},
    {{"vs", "ds"}, 'D', 'S', "DS", OnePhase::Abfl1, "DS", 0, 0, false},
    {{"vu", "du"}, 'D', 'E', "DE", OnePhase::Abfl1, "DE", 0, 0, false},
    {{"hs", nullptr}, 'H', 'S', "HS", OnePhase::Abfl1, "SH", 0.0001, 1000, true},
};

const Pair* find_pair(std::string_view spec) {
  if (spec.size() < 2) return nullptr;
  // Only the first two characters select the row. A shorter text or an unknown pair gives nullptr,
  // which `compute` turns into a "not available" message.
  const std::string_view two = spec.substr(0, 2);
  for (const Pair& p : kPairs)
    for (const char* s : p.spec)
      if (s != nullptr && two == s) return &p;
  return nullptr;
}

// A nullptr here is no error: `call_flash` reads it as the sign that the routine takes the extra
// integer and asks `flashk_of` instead.
FlashFn* flash_of(const Api& a, std::string_view r) {
  if (r == "TP") return a.tpflsh;
  if (r == "PD") return a.pdflsh;
  if (r == "PH") return a.phflsh;
  if (r == "PS") return a.psflsh;
  if (r == "PE") return a.peflsh;
  if (r == "TD") return a.tdflsh;
  if (r == "DH") return a.dhflsh;
  if (r == "DS") return a.dsflsh;
  if (r == "DE") return a.deflsh;
  if (r == "HS") return a.hsflsh;
  return nullptr;
}

// The result is called without a test, so a new row in `kPairs` whose routine is in neither lookup
// would call through a null pointer.
FlashKFn* flashk_of(const Api& a, std::string_view r) {
  if (r == "TH") return a.thflsh;
  if (r == "TS") return a.tsflsh;
  if (r == "TE") return a.teflsh;
  if (r == "PQ") return a.pqflsh;
  if (r == "TQ") return a.tqflsh;
  return nullptr;
}

// Internal units to REFPROP's for one symbol (M in g/mol).
double to_refprop(char sym, double value, double M) {
  // With M = 18, a temperature of 25 becomes 298.15 K, a pressure of 1 becomes 100 kPa, a volume
  // of 0.001 becomes 1000 / 18 = 55.56 mol/L and an enthalpy of 100 becomes 1800 J/mol. Quality
  // falls to the default and passes unchanged.
  switch (sym) {
    case 'T': return value + 273.15;
    case 'P': return value * 100.0;
    case 'd': return value / M;
    case 'v': return (1.0 / value) / M;
    case 'u':
    case 'h':
    case 's': return value * M;
    default: return value;
  }
}

// The flash of the pair: the two inputs, z, those of T, P, D that are not inputs,
// Dl, Dv, x, y, q (not for a quality pair), those of e, h, s that are not inputs,
// cv, cp, w.
void call_flash(const Api& a, const Pair& p, Slots& w, int* ierr, char* herr) {
  const std::string_view r = p.routine;
  // Every pair must yield exactly twelve outputs, since all are passed on by position. "PH" gives
  // T and D, then Dl, Dv, x, y, then q, then E and S, then cv, cp, w: 2 + 4 + 1 + 2 + 3 = 12. "PQ"
  // has no q but all three of E, H, S: 2 + 4 + 0 + 3 + 3 = 12.
  std::array<double*, 12> o{};
  int i = 0;
  for (char c : {'T', 'P', 'D'})
    if (r.find(c) == std::string_view::npos) o[i++] = w.slot(c);
  o[i++] = &w.Dl;
  o[i++] = &w.Dv;
  o[i++] = w.x;
  o[i++] = w.y;
  if (r.find('Q') == std::string_view::npos) o[i++] = &w.q;
  for (char c : {'E', 'H', 'S'})
    if (r.find(c) == std::string_view::npos) o[i++] = w.slot(c);
  o[i++] = &w.cv;
  o[i++] = &w.cp;
  o[i++] = &w.w;
  double* first = w.slot(r[0]);
  double* second = w.slot(r[1]);
  if (FlashFn* f = flash_of(a, r)) {
    f(first, second, state.cnc, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], ierr,
      herr, kHerr);
  } else {
    // The root flag of THFLSH, TSFLSH, TEFLSH; the molar quality basis of PQFLSH, TQFLSH.
    int k = 1;
    flashk_of(a, r)(first, second, state.cnc, &k, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9],
                    o[10], o[11], ierr, herr, kHerr);
  }
}

// THERM at the slots' T and D; the quantities that are inputs of the pair keep their values.
void call_therm(const Api& a, std::string_view inputs, Slots& w) {
  // T and D must already be in the slots. A quantity that was an input is computed again by THERM,
  // but that copy goes to `scratch`, so the caller gets back the value given and not one altered
  // by the iteration's tolerance.
  double scratch[5], hjt = 0;
  auto out = [&](char c, int k) { return inputs.find(c) == std::string_view::npos ? w.slot(c) : &scratch[k]; };
  a.therm(&w.T, &w.D, state.cnc, out('P', 0), out('E', 1), out('H', 2), out('S', 3), &w.cv, &w.cp, &w.w, &hjt);
  (void)scratch;
}

void call_abfl1(const Api& a, const Pair& p, Slots& w, int* ierr, char* herr) {
  const std::string_view code = p.code;
  if (p.start) {
    w.T = 1000.0;
    w.D = 1.0;
  }
  double scratch[3];
  // ABFL1 has output arguments for T, P and D even when one of them is an input. Such an output is
  // pointed at a preloaded copy, so the slot keeps the requested value. For "PH", T and D go to
  // their slots and P to `scratch[1]`.
  auto out = [&](char c, int k) {
    if (code.find(c) == std::string_view::npos) return w.slot(c);
    scratch[k] = *w.slot(c);
    return &scratch[k];
  };
  double* T = out('T', 0);
  double* P = out('P', 1);
  double* D = out('D', 2);
  // Taken in the order of `code`, not of the request: for "SH" the entropy comes first although
  // the caller gave enthalpy first. Copies are passed, so the slots cannot be changed through
  // them.
  double first = *w.slot(code[0]), second = *w.slot(code[1]);
  int kph = 2, kguess = 0;
  double dmin = p.dmin, dmax = p.dmax;
  a.abfl1(p.code, &first, &second, state.cnc, &kph, &kguess, &dmin, &dmax, T, P, D, ierr, herr, 2, kHerr);
}

// The pressure derivatives of the bridge, converted (M in g/mol).
void convert_derivatives(const double raw[6], double M, double out[6]) {
  // The order is dP_dT, dP_dv, d2P_dT2, d2P_dv2, d2P_dTdv, dCv_dT, and `refprop_prop` relies on
  // it. Specific volume is molar volume divided by M, so each derivative by volume brings one
  // factor M: with M = 18 the fourth entry is multiplied by 324 and by 1000. The heat capacity's
  // entry is divided by M instead, being per mole before.
  out[0] = raw[0] * 1000.0;
  out[1] = raw[1] * M * 1000.0;
  out[2] = raw[2] * 1000.0;
  out[3] = raw[3] * M * M * 1000.0;
  out[4] = raw[4] * M * 1000.0;
  out[5] = raw[5] / M * 1000.0;
}

// Does the work behind all the pair requests, and computes everything whichever property is
// wanted. It solves the state in REFPROP's units, adds transport, derivatives, surface tension and
// fugacity at the resulting T and D, and converts last. `completed` tells whether the state was
// found; `msg` can still carry a transport error when it is true.
Result compute(const adapter_frame::InputPair& pair, double in1, double in2) {
  Result r;
  const Api* a = api();
  if (a == nullptr) {
    r.msg = missing_message();
    return r;
  }
  const std::string_view sp = pair.field;
  const bool one_phase = pair.one_phase;
  const Pair* p = find_pair(sp);
  int ierr = 0;
  char herr[kHerr];
  common::fblank(herr, kHerr);
  Slots w;

  if (p == nullptr) {
    r.msg = adapter_frame::pair_not_available(kModel, sp);
  } else {
    const double M = molar_mass(*a);
    *w.slot(p->in1) = to_refprop(sp[0], in1, M);
    *w.slot(p->in2) = to_refprop(sp[1], in2, M);
    // REFPROP's letters of the two inputs, telling `call_therm` which slots to leave alone.
    const std::string inputs{p->in1, p->in2};
    // Pressure with temperature uses the flash even for a one-phase request, as its row says; the
    // other pairs take the one-phase road then.
    if (!one_phase || p->one_phase == OnePhase::Flash) {
      call_flash(*a, *p, w, &ierr, herr);
    } else if (p->one_phase == OnePhase::Refused) {
      // These codes are set here and not by REFPROP. They only have to be nonzero, so that the
      // completion below is skipped and the text in `herr` becomes the message.
      ierr = p->code[0] == 'P' ? 500 : 501;
      common::fassign(herr, kHerr, std::string(p->code) + " cannot be used for single phase calculations...");
    } else {
      if (p->one_phase == OnePhase::Abfl1) call_abfl1(*a, *p, w, &ierr, herr);
      // For T with D no iteration has run and `ierr` is still 0, so THERM works directly on the
      // inputs. After a failed ABFL1 the density or temperature would be meaningless, hence the
      // test.
      if (ierr == 0) call_therm(*a, inputs, w);
      w.Dl = w.Dv = w.D;  // one phase: its own density stands for the liquid's
    }
  }
  // The one-phase road yields no phase split, so compositions and quality get the fixed value 1,
  // whether or not the state was found.
  if (one_phase) {
    std::fill_n(w.x, kMax, 1.0);
    std::fill_n(w.y, kMax, 1.0);
    w.q = 1.0;
  }
  std::copy_n(w.x, kMax, r.x);
  std::copy_n(w.y, kMax, r.y);
  if (one_phase) r.q = r.quality = 1.0;
  if (p == nullptr) return r;

  // Code -238 is accepted as success. Code -235 gets a text of its own; as `ierr` stays nonzero,
  // the completion is skipped, and the later test on `r.msg` keeps that text from being replaced
  // by REFPROP's.
  if (ierr == -238) {
    ierr = 0;
    r.msg = adapter_frame::no_errors;
  } else if (ierr == -235) {
    r.msg = "Error in RefProp: saturation state routine failed to converge...";
  }
  if (ierr == 0 && r.msg == adapter_frame::no_errors) {
    const double M = molar_mass(*a);
    double eta = 0, lambda = 0, sigma = 0;
    int ierr_t = 0, ierr_b = 0, ierr_s = 0;
    char herr_t[kHerr], herr_b[kHerr], herr_s[kHerr];
    common::fblank(herr_t, kHerr);
    a->trnprp(&w.T, &w.D, state.cnc, &eta, &lambda, &ierr_t, herr_t, kHerr);
    double raw[6], dcvdd = 0;
    a->sec_therm(&w.T, &w.D, state.cnc, &w.cv, &raw[0], &raw[1], &raw[2], &raw[3], &raw[4], &raw[5], &dcvdd,
                 &ierr_b, herr_b, kHerr);
    a->surft(&w.T, &w.Dl, state.cnc, &sigma, &ierr_s, herr_s, kHerr);
    double f[kMax];
    std::fill_n(f, kMax, 0.0);
    a->fgcty(&w.T, &w.D, state.cnc, f);
    // Only the entries of the present components are written; the others stay NA. `f` and `w.P`
    // are both still in REFPROP's units here.
    for (int i = 0; i < state.ncmp; ++i) r.lnphi[i] = std::log(f[i] / w.P);

    // The conversions undo `to_refprop`: 100 kPa becomes 1 and 298.15 K becomes 25. The same
    // factors appear in `refprop_outputunitsconv` and must be changed together.
    r.P = w.P / 100.0;
    r.T = w.T - 273.15;
    r.d = w.D * M;
    r.v = 1.0 / (w.D * M);
    r.u = w.e / M;
    r.h = w.h / M;
    r.s = w.s / M;
    r.cv = w.cv / M;
    convert_derivatives(raw, M, r.D);
    r.eta = eta / 1e6;
    r.lambda = lambda;
    r.sigma = sigma;
    // The raw quality is kept beside the limited one because `composition` tells the single-phase
    // regions by it: -0.2 is reported as `q` = 0, but still marks a state below saturation.
    r.quality = w.q;
    r.q = std::clamp(w.q, 0.0, 1.0);
    r.completed = true;
    // A transport failure does not undo the state: the thermodynamic values stay, `completed` is
    // true and only the message reports it.
    if (ierr_t != 0) r.msg = refprop_text(herr_t, kHerr);
  }
  // Applies when the state was not found and no more specific text has been set.
  if (r.msg == adapter_frame::no_errors && ierr != 0) r.msg = refprop_text(herr, kHerr);
  return r;
}

void fill_na(std::initializer_list<double*> values) {
  for (double* v : values) *v = NA;
}

}  // namespace

// ---- banner, version, set-up ------------------------------------------------------------

void refprop_ex_sub() {
  // Uses its own binding and not `api()`, so it works when some other routine is missing, and does
  // nothing when this one is.
  if (SubFn* fn = refprop_sub.get()) fn();
}

void refprop_getversion(int* version) {
  // Without the routine the caller's value is left as it was.
  if (VersionFn* fn = rp_getversion.get()) fn(version);
}

bool refprop_issamefluid(const int* ncmp, const char* cmp, const double* cnc, std::size_t cmp_len) {
  const int n = *ncmp;
  auto name = [&](int i) { return common::ftrim(cmp + i * cmp_len, cmp_len); };
  // A single name is compared with `fluidname` and not with the stored components, because a
  // mixture file is asked for by one name but stored as several components. Its fraction is not
  // looked at.
  if (n == 1) return name(0) == common::rtrim(state.fluidname);
  if (n != state.ncmp || n < 1 || n > kMax) return false;
  for (int i = 0; i < n; ++i) {
    if (name(i) != common::rtrim(state.cmp[i])) return false;
    // Written as a negated "less than" so that a NaN fraction counts as different. Fractions of
    // 0.5 and 0.500000001 differ by 1e-9 and count as equal.
    if (!(std::fabs(cnc[i] - state.cnc[i]) < 1e-8)) return false;
  }
  return true;
}

// Checks the library, the count and the names, expands a mixture file, calls SETUP and records the
// fluid in `state` last. A request for the fluid already set returns before any of this, which
// saves reading the folder and the fluid files again.
void refprop_setfluid(const int* ncmp, const char* cmp, const double* cnc, char* msg, std::size_t cmp_len,
                      std::size_t msg_len) {
  if (refprop_issamefluid(ncmp, cmp, cnc, cmp_len)) {
    common::fassign(msg, msg_len, adapter_frame::same_fluid);
    return;
  }
  // Every exit after the same-fluid test goes through here. On failure `fluidname` is made
  // "undefined", so the next request for a single name does not match the old one and is set up
  // anew.
  auto answer = [&](std::string_view text) {
    if (text != adapter_frame::no_errors) state.fluidname = "undefined";
    common::fassign(msg, msg_len, text);
  };
  const Api* a = api();
  if (a == nullptr) return answer(missing_message());
  if (const std::string why = unavailable_reason(*a); !why.empty()) return answer(std::string(kPrefix) + why);
  const int n = *ncmp;
  if (n < 1 || n > kMax) return answer("Error in RefProp: [SETUP error] the number of components must be 1 to 20");

  // Every requested name must be a file of the catalogue.
  const std::vector<std::string> names = catalogue();
  const std::string dir = folder();
  std::string missing;
  for (int i = 0; i < n; ++i) {
    const std::string_view name = common::ftrim(cmp + i * cmp_len, cmp_len);
    // The comparison is exact, against names already shortened by `catalogue_name`, so case and
    // extension must match the folder's files.
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    // The first name gets a blank and later ones a comma, giving "Component(s) A, B not found...".
    missing += missing.empty() ? " " : ", ";
    missing += name;
  }
  if (!missing.empty()) return answer("Component(s)" + common::printable_name(missing) + " not found...");

  // A mixture file stands for its own components.
  MixFile set;
  const std::string_view first = common::ftrim(cmp, cmp_len);
  // Only the first name is examined. When it is a mixture file, its own count and fractions are
  // used and the caller's fractions are ignored.
  if (first.find(".MIX") != std::string_view::npos) {
    if (!read_mix(dir + std::string(first), set))
      return answer("Error in RefProp: mixture file " + common::printable_name(first) + " cannot be used");
  } else {
    set.n = n;
    for (int i = 0; i < n; ++i) {
      set.names[i] = common::ftrim(cmp + i * cmp_len, cmp_len);
      set.fractions[i] = cnc[i];
    }
  }

  // One blank-filled block of fixed-width paths, as Fortran expects an array of strings: with two
  // components it has 510 characters and the second path starts at offset 255. Folder and name are
  // joined without a separator, so the folder must end with one.
  std::string files(static_cast<std::size_t>(set.n) * kPathLen, ' ');
  for (int i = 0; i < set.n; ++i) common::fassign(files.data() + i * kPathLen, kPathLen, dir + set.names[i]);
  char hmx[kHmxLen];
  common::fassign(hmx, kHmxLen, dir + "HMX.BNC");
  int count = set.n, ierr = 0;
  char herr[kHerr];
  common::fblank(herr, kHerr);
  // The four trailing numbers are the Fortran string lengths, in the order of the text arguments;
  // 3 belongs to "DEF".
  a->setup(&count, files.data(), hmx, "DEF", &ierr, herr, kPathLen, kHmxLen, 3, kHerr);
  // Only positive codes reject the fluid; zero and negative codes go on to be recorded.
  if (ierr >= 1) return answer(refprop_text(herr, kHerr));

  // From here the new fluid is valid for all requests, which read its composition from `state`.
  state.ncmp = set.n;
  for (int i = 0; i < set.n; ++i) {
    state.cmp[i] = set.names[i];
    state.cnc[i] = set.fractions[i];
  }
  // `n` is the caller's count, not the file's. "R410A.MIX" asked for alone is kept under that name
  // even though `ncmp` is larger than 1, and that is what `refprop_issamefluid` compares for a
  // single name.
  state.fluidname = n == 1 ? std::string(first) : "Mixture";
  answer(adapter_frame::no_errors);
}

void refprop_getfluid(int* ncmp, char* cmp, double* cnc, std::size_t cmp_len) {
  if (*ncmp == -1) {
    // Set the stored fluid up again (a no-op while it is unchanged); the message is not needed.
    const int n = state.ncmp;
    // Names and fractions are passed as copies because `refprop_setfluid` may rewrite `state`
    // while it still reads its arguments.
    std::string names(static_cast<std::size_t>(n) * name_length, ' ');
    for (int i = 0; i < n; ++i) common::fassign(names.data() + i * name_length, name_length, state.cmp[i]);
    double fractions[kMax];
    std::copy_n(state.cnc, kMax, fractions);
    char msg[kHerr];
    refprop_setfluid(&n, names.data(), fractions, msg, name_length, kHerr);
  }
  *ncmp = state.ncmp;
  // The caller's arrays must have room for `state.ncmp` entries; for a mixture file these are its
  // components, not the file name.
  for (int i = 0; i < state.ncmp; ++i) {
    common::fassign(cmp + i * cmp_len, cmp_len, state.cmp[i]);
    cnc[i] = state.cnc[i];
  }
}

void refprop_getcompset(int* count, char* names, std::size_t names_len) {
  // The caller must supply `catalogue_size` entries of `names_len` characters. All are blanked
  // first, so those beyond the count hold no old names.
  common::fblank(names, static_cast<std::size_t>(catalogue_size) * names_len);
  const std::vector<std::string> found = catalogue();
  for (std::size_t i = 0; i < found.size(); ++i) common::fassign(names + i * names_len, names_len, found[i]);
  *count = static_cast<int>(found.size());
}

double refprop_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  const std::string_view k = common::ftrim(key, key_len);
  static constexpr std::string_view keys[] = {"M_mol", "T_crit", "P_crit", "T_min", "T_max", "P_max", "rho_max"};
  // The key is checked before the library, so an unknown key gives its own message and 0.0 even
  // without REFPROP, while a missing library gives NA.
  if (std::find(std::begin(keys), std::end(keys), k) == std::end(keys)) {
    common::fassign(msg, msg_len, adapter_frame::no_info_available(kModel, k));
    return 0.0;
  }
  const Api* a = api();
  if (a == nullptr) {
    common::fassign(msg, msg_len, missing_message());
    return NA;
  }
  if (const std::string why = unavailable_reason(*a); !why.empty()) {
    common::fassign(msg, msg_len, std::string(kPrefix) + why);
    return NA;
  }
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  // From g/mol to kg/mol: 18.015 becomes 0.018015.
  if (k == "M_mol") return molar_mass(*a) * 0.001;
  if (k == "T_crit" || k == "P_crit") {
    double Tc = 0, Pc = 0, Dc = 0;
    int ierr = 0;
    char herr[kHerr];
    common::fblank(herr, kHerr);
    a->critp(state.cnc, &Tc, &Pc, &Dc, &ierr, herr, kHerr);
    if (ierr != 0) common::fassign(msg, msg_len, refprop_text(herr, kHerr));
    return k == "T_crit" ? Tc - 273.15 : Pc / 100.0;
  }
  double Tmin = 0, Tmax = 0, Dmax = 0, Pmax = 0;
  // The limits asked for are those of the equation of state; the last argument is the length of
  // "EOS".
  a->limits("EOS", state.cnc, &Tmin, &Tmax, &Dmax, &Pmax, 3);
  if (k == "T_min") return Tmin - 273.15;
  if (k == "T_max") return Tmax - 273.15;
  if (k == "P_max") return Pmax / 100.0;
  // The one key left is "rho_max"; mol/L times g/mol gives kg/m3.
  return Dmax * molar_mass(*a);
}

std::string refprop_path() { return folder(); }

void refprop_path_debug(char* path, std::size_t path_len) { common::fassign(path, path_len, folder() + "fluids/"); }

// ---- property requests ------------------------------------------------------------------

void refprop_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* /*mask*/,
                      const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  // The names are bound by position, so they must follow the member order of `PropOut`. `extra`
  // receives the surface tension.
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  const Result r = compute(pair, *in1, *in2);
  *P = r.P, *T = r.T, *v = r.v, *d = r.d, *h = r.h, *s = r.s, *u = r.u, *q = r.q, *cv = r.cv;
  *D[0] = r.D[0], *D[1] = r.D[1], *D[2] = r.D[2], *D[3] = r.D[3], *D[4] = r.D[4], *D[5] = r.D[5];
  *eta = r.eta, *lambda = r.lambda, *extra = r.sigma;
  // The composition arrays are filled to `kMax` entries whatever the number of components, so the
  // caller must provide that many. For `lnphi` only the present components are written.
  std::copy_n(r.x, kMax, x);
  std::copy_n(r.y, kMax, y);
  std::copy_n(r.lnphi, std::clamp(state.ncmp, 0, kMax), lnphi);
  common::fassign(msg, msg_len, r.msg);
}

double refprop_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                    char* msg, std::size_t outname_len, std::size_t msg_len) {
  // The whole state is computed even for one property, so a caller that wants several saves time
  // with `refprop_allprops`.
  Result r = compute(pair, *in1, *in2);
  const std::string_view name = common::ftrim(outname, outname_len);
  const bool transport = name == "eta" || name == "lambda" || name == "sigma";
  // An error in viscosity or conductivity should not spoil a request for, say, the enthalpy, so it
  // is dropped unless a transport output was asked for. Surface tension counts as one here.
  if (!transport && r.msg.starts_with("Error in RefProp: [TRNPRP error")) r.msg = adapter_frame::no_errors;
  double value = NA;
  if (r.msg == adapter_frame::no_errors) {
    struct Named {
      std::string_view name;
      double Result::*value;
    };
    static constexpr Named scalars[] = {{"P", &Result::P},     {"T", &Result::T},          {"v", &Result::v},
                                        {"d", &Result::d},     {"h", &Result::h},          {"s", &Result::s},
                                        {"u", &Result::u},     {"q", &Result::q},          {"cv", &Result::cv},
                                        {"eta", &Result::eta}, {"lambda", &Result::lambda}, {"sigma", &Result::sigma}};
    // In the order of `Result::D`, as `convert_derivatives` writes it; the index links the two.
    static constexpr std::string_view derivatives[] = {"dP_dT", "dP_dv", "d2P_dT2", "d2P_dv2", "d2P_dTdv", "dCv_dT"};
    bool found = false;
    for (const Named& n : scalars)
      if (n.name == name) value = r.*n.value, found = true;
    for (int i = 0; i < 6; ++i)
      if (derivatives[i] == name) value = r.D[i], found = true;
    // A name in neither table becomes an error message, and the return below then gives NA.
    if (!found)
      r.msg = adapter_frame::output_not_available(kModel, std::string_view(outname, outname_len), pair.field);
  }
  common::fassign(msg, msg_len, r.msg);
  return r.msg == adapter_frame::no_errors ? value : NA;
}

// Finds the state from volume and internal energy with ABFL1 directly, without a flash, then takes
// the remaining values from THERM and the bridge at the T and density found. Transport, surface
// tension and fugacity are not computed.
void refprop_zflow_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* cv,
                      double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, char* msg,
                      std::size_t msg_len) {
  const Api* a = api();
  if (a == nullptr) {
    fill_na({P, T, h, s, cv, D1, D2, D3, D4, D5, D6});
    common::fassign(msg, msg_len, missing_message());
    return;
  }
  const double M = molar_mass(*a);
  // Per-mass volume and energy become molar ones: with M = 18, a volume of 0.001 gives 55.56
  // mol/L.
  double D = 1.0 / (*v * M), e = *u * M;
  double t = 0, p = 0, dw = 0;
  int kph = 0, kguess = 0, ierr = 0;
  double dmin = 0, dmax = 0;
  char herr[kHerr];
  common::fblank(herr, kHerr);
  a->abfl1("DE", &D, &e, state.cnc, &kph, &kguess, &dmin, &dmax, &t, &p, &dw, &ierr, herr, 2, kHerr);
  if (ierr != 0) {
    // The state is not known: nothing of it is handed back.
    fill_na({P, T, h, s, cv, D1, D2, D3, D4, D5, D6});
    common::fassign(msg, msg_len, refprop_text(herr, kHerr));
    return;
  }
  double ee = 0, hh = 0, ss = 0, c = 0, cp = 0, w = 0, hjt = 0;
  // Uses `dw`, the density ABFL1 hands back, and computes the pressure again from it, so that all
  // outputs belong to one state.
  a->therm(&t, &dw, state.cnc, &p, &ee, &hh, &ss, &c, &cp, &w, &hjt);
  double raw[6], dcvdd = 0;
  int ierr_b = 0;
  char herr_b[kHerr];
  a->sec_therm(&t, &dw, state.cnc, &c, &raw[0], &raw[1], &raw[2], &raw[3], &raw[4], &raw[5], &dcvdd, &ierr_b,
               herr_b, kHerr);
  double out[6];
  convert_derivatives(raw, M, out);
  *P = p / 100.0;
  *T = t - 273.15;
  *h = hh / M;
  *s = ss / M;
  *cv = c / M;
  *D1 = out[0], *D2 = out[1], *D3 = out[2], *D4 = out[3], *D5 = out[4], *D6 = out[5];
}

void refprop_alltransprops(const double* T, const double* d, double* eta, double* deta_dT, double* deta_drho,
                           double* lambda, double* dlambda_dT, double* dlambda_drho, char* msg, std::size_t msg_len) {
  // The bridge leaves the derivatives unwritten for models it does not know.
  fill_na({deta_dT, deta_drho, dlambda_dT, dlambda_drho});
  const Api* a = api();
  if (a == nullptr) {
    fill_na({eta, lambda});
    common::fassign(msg, msg_len, missing_message());
    return;
  }
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  // Temperature and density fix the state here, so neither a flash nor an iteration is needed.
  double t = *T + 273.15, D = *d / molar_mass(*a);
  int ierr = 0;
  char herr[kHerr];
  common::fblank(herr, kHerr);
  a->trnprp(&t, &D, state.cnc, eta, lambda, &ierr, herr, kHerr);
  // The bridge receives TRNPRP's status on entry, along with the viscosity and conductivity
  // already found. Its own status does not reach the message.
  int ierr_b = ierr;
  char herr_b[kHerr];
  common::fblank(herr_b, kHerr);
  a->sec_trans(&t, &D, eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, &ierr_b, herr_b, kHerr);
  // NA marks a missing value and must not be scaled, or callers could no longer recognise it.
  if (*eta != NA) *eta /= 1e6;
  if (ierr != 0) common::fassign(msg, msg_len, refprop_text(herr, kHerr));
}

namespace {

// The liquid (true) or vapour composition by the routine's quality.
void composition(bool liquid, const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* out,
                 char* msg, std::size_t msg_len) {
  const Result r = compute(pair, *in1, *in2);
  common::fassign(msg, msg_len, r.msg);
  const int n = std::clamp(state.ncmp, 0, kMax);
  // Tests `completed` and not the message: after a mere transport failure the composition is still
  // valid and is returned together with the error text.
  if (!r.completed) {
    std::fill_n(out, n, NA);
    return;
  }
  const double q = r.quality;
  if (std::isnan(q)) {
    // A quality that is no number tells no phase.
    std::fill_n(out, n, NA);
  } else if (n == 1) {
    // For a pure fluid a phase is either there (1) or not (0). Between 0 and 1 both answers are 1;
    // at q = 1.2 the liquid gives 0 and the vapour 1.
    out[0] = liquid ? (q > 1.0 ? 0.0 : 1.0) : (q < 0.0 ? 0.0 : 1.0);
  } else if (q < 0.0) {
    // Below saturation there is only liquid, which then has the overall composition, while the
    // vapour is reported as zeros. Above 1 the roles are exchanged.
    for (int i = 0; i < n; ++i) out[i] = liquid ? state.cnc[i] : 0.0;
  } else if (q > 1.0) {
    for (int i = 0; i < n; ++i) out[i] = liquid ? 0.0 : state.cnc[i];
  } else {
    // In the two-phase range the routine's own liquid or vapour composition applies.
    std::copy_n(liquid ? r.x : r.y, n, out);
  }
}

}  // namespace

void refprop_liquidcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* x,
                       char* msg, std::size_t msg_len) {
  composition(true, pair, in1, in2, x, msg, msg_len);
}

void refprop_vaporcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* y,
                      char* msg, std::size_t msg_len) {
  composition(false, pair, in1, in2, y, msg, msg_len);
}

void refprop_fugacoef(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* lnphi,
                      int n, char* msg, std::size_t msg_len) {
  const Result r = compute(pair, *in1, *in2);
  common::fassign(msg, msg_len, r.msg);
  // `n` is the caller's array size and may exceed the number of components; the entries beyond
  // them are NA.
  std::copy_n(r.lnphi, std::clamp(n, 0, kMax), lnphi);
}

// This and the following overloads take the pair as text, parse it on each call and pass it on to
// the `InputPair` versions above.
void refprop_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  refprop_allprops(adapter_frame::parse_pair(spec, spec_len), in1, in2, mask, o, msg, msg_len);
}

double refprop_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                    std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return refprop_prop(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

void refprop_liquidcmp(const char* spec, const double* in1, const double* in2, double* x, char* msg,
                       std::size_t spec_len, std::size_t msg_len) {
  refprop_liquidcmp(adapter_frame::parse_pair(spec, spec_len), in1, in2, x, msg, msg_len);
}

void refprop_vaporcmp(const char* spec, const double* in1, const double* in2, double* y, char* msg,
                      std::size_t spec_len, std::size_t msg_len) {
  refprop_vaporcmp(adapter_frame::parse_pair(spec, spec_len), in1, in2, y, msg, msg_len);
}

void refprop_fugacoef(const char* spec, const double* in1, const double* in2, double* lnphi, int n, char* msg,
                      std::size_t spec_len, std::size_t msg_len) {
  refprop_fugacoef(adapter_frame::parse_pair(spec, spec_len), in1, in2, lnphi, n, msg, msg_len);
}

// ---- unit conversions -----------------------------------------------------------------------

void refprop_inputunitsconv(const char* sym1, double* val1, const char* sym2, double* val2, std::size_t sym1_len,
                            std::size_t sym2_len) {
  const Api* a = api();
  if (a == nullptr) return;
  const double M = molar_mass(*a);
  auto conv = [&](const char* sym, std::size_t len, double* value) {
    const std::string_view s = common::ftrim(sym, len);
    // A volume is left unchanged, although `to_refprop` could turn it into a density: the caller's
    // symbol would then no longer describe the value. Longer symbols are left alone too.
    if (s.size() == 1 && s != "v") *value = to_refprop(s[0], *value, M);
  };
  conv(sym1, sym1_len, val1);
  conv(sym2, sym2_len, val2);
}

// The reverse of the input conversion, by name: 300 K becomes 26.85. Symbols without a branch,
// such as "v" or "lambda", and calls without the library leave the value as it is.
void refprop_outputunitsconv(const char* sym, double* value, std::size_t sym_len) {
  const Api* a = api();
  if (a == nullptr) return;
  const std::string_view s = common::ftrim(sym, sym_len);
  const double M = molar_mass(*a);
  if (s == "T") *value -= 273.15;
  else if (s == "P") *value /= 100.0;
  else if (s == "d") *value *= M;
  else if (s == "u" || s == "h" || s == "s" || s == "cv" || s == "cp") *value /= M;
  else if (s == "eta") *value /= 1e6;
  else if (s == "dP_dT" || s == "d2P_dT2") *value *= 1000.0;
  else if (s == "dP_dv" || s == "d2P_dTdv") *value *= M * 1000.0;
  else if (s == "d2P_dv2") *value *= M * M * 1000.0;
  else if (s == "dCv_dT") *value = *value / M * 1000.0;
}

void refprop_alloutputunitsconv(double* P, double* T, double* d, double* h, double* s, double* u, double* cv,
                                double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta) {
  // D1 to D6 are tied to their names here, in the same order as `convert_derivatives` uses.
  const std::pair<const char*, double*> all[] = {{"P", P},         {"T", T},        {"d", d},        {"h", h},
                                                 {"s", s},         {"u", u},        {"cv", cv},      {"dP_dT", D1},
                                                 {"dP_dv", D2},    {"d2P_dT2", D3}, {"d2P_dv2", D4}, {"d2P_dTdv", D5},
                                                 {"dCv_dT", D6},   {"eta", eta}};
  for (const auto& [name, value] : all) refprop_outputunitsconv(name, value, std::char_traits<char>::length(name));
}

// ---- the role table ---------------------------------------------------------------------------

namespace {

// The thunks fit the functions above to the table's signatures; the unnamed arguments are not
// used.
void setfluid_thunk(const char*, const int* n, const char* names, const double* fractions, char* msg, std::size_t,
                    std::size_t names_len, std::size_t msg_len) {
  refprop_setfluid(n, names, fractions, msg, names_len, msg_len);
}

void liquidcmp_thunk(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* values, int*,
                     char* msg, std::size_t msg_len) {
  refprop_liquidcmp(pair, in1, in2, values, msg, msg_len);
}

void vaporcmp_thunk(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* values, int*,
                    char* msg, std::size_t msg_len) {
  refprop_vaporcmp(pair, in1, in2, values, msg, msg_len);
}

void fugacoef_thunk(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* values, int*,
                    char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  // Passes `kMax`, so `values` must have room for that many entries, not just one per component.
  refprop_fugacoef(pair, in1, in2, values, kMax, msg, msg_len);
}

}  // namespace

// The table through which the adapter is reached. `refprop_allprops` and `refprop_prop` are
// overloaded, and the type of each field selects the version, so a changed signature shows up here
// as a compile error.
const adapter_frame::AdapterOps ops = {
    .model = "RefProp",
    .banner = refprop_ex_sub,
    .getversion = refprop_getversion,
    .setfluid = setfluid_thunk,
    .getfluid = refprop_getfluid,
    .getinfo = refprop_getinfo,
    .allprops = refprop_allprops,
    .prop = refprop_prop,
    .zflow_vu = refprop_zflow_vu,
    .liquidcmp = liquidcmp_thunk,
    .vaporcmp = vaporcmp_thunk,
    .fugacoef = fugacoef_thunk,
    .alltransprops = refprop_alltransprops,
    .flags =
        {
            .transport = adapter_frame::Transport::OwnUnlessMissing,
            .answers_single_phase = true,
        },
};

}  // namespace refprop_ex
