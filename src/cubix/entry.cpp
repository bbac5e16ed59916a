// The entry procedures of libCubix: the only procedures the core's adapter calls.
// Each is a thin dispatcher to the set-up, the state solvers and the property sets.
#include "cubix/entry.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"
#include "cubix/cubix_state.hpp"

using cubix::cx;

namespace cubix_entry {

std::string mixture_folder;

namespace {

// libEnthalpix's procedures this library calls back, bound by name (core/callbacks.def).
namespace core_callbacks {
constexpr const char* kLibrary = "libEnthalpix";
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "core/callbacks.def"
#undef ENTHALPIX_API
}  // namespace core_callbacks

// The data folder is taken into a field wider than a path can usefully be, so that a
// long folder is never cut (a cut path could name another folder).
constexpr std::size_t kFolderField = 4096;
constexpr int kListSize = 500;

// The given members of each pair code of the state entry, as slots of
// (T, P, v, u, h, s, q); code 14 evaluates at the T, P and v passed in.
struct Given {
  int a, b;
};
Given given_of(int code) {
  switch (code) {
    case 2: return {0, 2};
    case 3: return {0, 5};
    case 4: return {2, 1};
    case 5: return {2, 3};
    case 6: return {2, 4};
    case 7: return {2, 5};
    case 8: return {1, 3};
    case 9: return {1, 4};
    case 10: return {1, 5};
    case 11: return {1, 6};
    case 12: return {0, 6};
    case 13: return {4, 5};
    case 15: return {2, 6};
    default: return {0, 1};
  }
}

// Runs the solver of a pair code of the state entry; `ran` is false for a code that
// selects none.
int run_solver(int code, double* r, bool& ran) {
  ran = true;
  using namespace cx_tmdstate;
  switch (code) {
    case 2: return tv(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 3: return ts(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 4: return vp(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 5: return vu(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 6: return vh(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 7: return vs(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 8: return pu(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 9: return ph(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 10: return ps(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 13: return hs(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 11: return pq(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 12: return tq(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    case 15: return vq(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    default: break;
  }
  if (code < 0 || code == 1) {
    const int request = code == -2 ? 2 : code == -1 ? 1 : 0;
    return tp_ph(r[0], r[1], request, r[2], r[3], r[4], r[5], r[6]);
  }
  ran = false;  // 0, 14 and codes above 15
  return 0;
}

int run_solver_1ph(int code, double* r, bool& ran) {
  using namespace cx_tmdstate;
  static constexpr Solver1ph kSolvers[] = {nullptr, tp_1ph, tv_1ph, ts_1ph, vp_1ph, vu_1ph, vh_1ph, vs_1ph,
                                           pu_1ph,  ph_1ph, ps_1ph, nullptr, nullptr, hs_1ph};
  ran = code >= 1 && code <= 13 && kSolvers[code] != nullptr;
  if (!ran) return 0;
  return kSolvers[code](r[0], r[1], r[2], r[3], r[4], r[5]);
}

// The secondary properties of the fluid at (T, P, v) as one homogeneous phase.
void secondary(double T, double P, double v, double* out, int& err) {
  double a = 0, b = 0;
  if (cx.fluid.n == 1) {
    cx_ab_module::calc_ab(0, T, a, b);
    cx_tmdstate::calc_allsecprops(0, T, P, v, a, b, out[0], out[1], out[2], out[3], out[4], out[5], out[6], err);
  } else {
    cx_ab_module::calc_abmix(cx.fluid.z, T, a, b);
    cx_tmdstate::calc_allsecpropsmix(T, P, v, a, b, out[0], out[1], out[2], out[3], out[4], out[5], out[6], err);
  }
}

}  // namespace

int fluidsset(FluidSource source, char* names, std::size_t names_len) {
  std::string folder;
  if (auto* fn = core_callbacks::modulepath.get()) {
    std::string field(kFolderField, ' ');
    static constexpr char kName[] = "Cubix";
    fn(field.data(), field.size(), kName, sizeof kName - 1);
    folder = std::string(common::ftrim(field.data(), field.size()));
  }
  mixture_folder = folder;
  int count = 0;
  if (source == FluidSource::Folder) {
    auto* fn = core_callbacks::searchdirectory.get();
    if (fn == nullptr) return 0;
    static constexpr char kPattern[] = "*.cbx";
    fn(folder.data(), kPattern, names, folder.size(), sizeof kPattern - 1, names_len);
    for (int k = 0; k < kListSize; ++k)
      if (!common::ftrim(names + k * names_len, names_len).empty()) ++count;
  } else {
    auto* fn = core_callbacks::fluiddb_getfluidnames.get();
    if (fn == nullptr) return 0;
    static constexpr char kLibrary[] = "Cubix";
    const int capacity = kListSize;
    count = fn(folder.data(), kLibrary, names, &capacity, folder.size(), sizeof kLibrary - 1, names_len);
    if (count < 0) count = 0;
    if (count > kListSize) count = kListSize;
  }
  // A name keeps what stands before its first '.'; a name without one is blanked.
  for (int k = 0; k < count; ++k) {
    char* field = names + k * names_len;
    const void* dot = std::memchr(field, '.', names_len);
    const std::size_t keep = dot == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(dot) - field);
    std::memset(field + keep, ' ', names_len - keep);
  }
  return count;
}

}  // namespace cubix_entry

using cubix_entry::FluidSource;

ENTHALPIX_EXPORT void cubix_sub() {
  std::fputs(" ****** Hello from the Cubix       ******\n", stdout);
  std::fflush(stdout);
}

ENTHALPIX_EXPORT void cx3_getversion(int* version) {
  version[0] = 3;
  version[1] = 0;
  version[2] = 1;
  version[3] = 9;
}

ENTHALPIX_EXPORT void cx3_setfluid(const int* modelcode, const double* par, const double* bin, const int* n,
                                   int* err) {
  cx_setup::cx_setfluid(*modelcode, par, bin, *n, *err);
}

ENTHALPIX_EXPORT void cx3_fluidinfo(double* mw, double* tcr, double* pcr, double* tlowest, double* thighest) {
  const auto& f = cx.fluid;
  double m = 0;
  for (int i = 0; i < f.n; ++i) m += f.z[i] * f.mw[i];
  *mw = 0.001 * m;
  *tcr = f.tcr;
  *pcr = f.pcr;
  *tlowest = f.tlowest;
  *thighest = f.thighest;
}

ENTHALPIX_EXPORT void cx3_fluidsset(int* count, char* names, std::size_t names_len) {
  *count = cubix_entry::fluidsset(CUBIX_FLUID_SOURCE_DATABASE ? FluidSource::Database : FluidSource::Folder,
                                  names, names_len);
}

ENTHALPIX_EXPORT void cx3_tmdprop(const int* code, double* T, double* P, double* v, double* u, double* h,
                                  double* s, double* q, double* cv, double* dpdt, double* dpdv, double* d2pdt2,
                                  double* d2pdv2, double* d2pdvdt, double* dcvdt, double* x, double* y,
                                  double* lnphi, int* err) {
  auto& f = cx.fluid;
  auto& comp = cx.cx_compositions;
  for (int i = 0; i < cx_fluid_module::nc; ++i) comp.x[i] = comp.y[i] = f.z[i];
  double r[7] = {*T, *P, *v, *u, *h, *s, *q};
  const auto g = cubix_entry::given_of(*code);
  const bool evaluates = *code != 0 && *code <= 15 && !(*code == 14 && *err != 0);
  if (evaluates && (!std::isfinite(r[g.a]) || !std::isfinite(r[g.b]) ||
                    (*code == 14 && !std::isfinite(r[2])))) {
    *err = 155;  // no solver and no property set runs on a value that is no number
    return;
  }
  bool ran = false;
  const int st = cubix_entry::run_solver(*code, r, ran);
  *T = r[0];
  *P = r[1];
  *v = r[2];
  *u = r[3];
  *h = r[4];
  *s = r[5];
  *q = r[6];
  if (ran) *err = st;
  if (*err != 0) return;
  // A one-phase mixture state has the feed as both phase compositions. The searches of
  // the other pairs leave the compositions of the last two-phase state they tried on
  // the way (benzene/toluene vapour at 587 K, 1 bar by (v, h) answered y 0.77 for a
  // feed of 0.5, and another value with the components in the other order); the
  // saturated states of the quality pairs keep their incipient phase. (T, P) itself
  // (codes 1, -1, -2) leaves the feed there for a one-phase state: nothing to do.
  if (*code > 1 && f.n > 1 && (*q <= 0 || *q >= 1) && *code != 11 && *code != 12 && *code != 15)
    for (int i = 0; i < cx_fluid_module::nc; ++i) comp.x[i] = comp.y[i] = f.z[i];
  // A coexisting phase that code -1 or -2 returned is evaluated at its own composition:
  // its volume belongs to that composition, and at the overall one the cubic gives the
  // phase neither its heat capacity nor its pressure derivatives nor its fugacities (a
  // liquid of methanol/water got a negative cv).
  const double* phase = nullptr;
  if (f.n > 1 && *q > 0 && *q < 1) phase = *code == -1 ? comp.x : *code == -2 ? comp.y : nullptr;
  double feed[cx_fluid_module::nc];
  if (phase != nullptr) {
    for (int i = 0; i < f.n; ++i) {
      feed[i] = f.z[i];
      f.z[i] = phase[i];
    }
    // The mixture's heat capacity reads da/dT and db/dT of the last enthalpy evaluation.
    cx_ab_module::calc_dabmix_dt(f.n, f.z, *T, cx.cx_hsumix[0], cx.cx_hsumix[1]);
  }
  double out[7] = {};
  int e = 0;
  cubix_entry::secondary(*T, *P, *v, out, e);
  if (f.n == 1) {
    double a = 0, b = 0;
    cx_ab_module::calc_ab(0, *T, a, b);
    if (e == 0) cx_fugacity::calc_lnfi_ptv(a, b, *P, *T, *v, lnphi[0], e);
  } else {
    double a = 0, b = 0;
    cx_ab_module::calc_abmix(f.z, *T, a, b);
    if (e == 0) cx_fugacity::calc_lnfimix_ptv(f.z, a, b, *T, *P, *v, lnphi, e);
  }
  if (phase != nullptr)
    for (int i = 0; i < f.n; ++i) f.z[i] = feed[i];
  *cv = out[0];
  *dpdt = out[1];
  *dpdv = out[2];
  *d2pdt2 = out[3];
  *d2pdv2 = out[4];
  *d2pdvdt = out[5];
  *dcvdt = out[6];
  *err = e;
  for (int i = 0; i < f.n; ++i) {
    x[i] = comp.x[i];
    y[i] = comp.y[i];
  }
}

ENTHALPIX_EXPORT void cx3_tmdprop_1ph(const int* code, double* T, double* P, double* v, double* u, double* h,
                                      double* s, double* cv, double* dpdt, double* dpdv, double* d2pdt2,
                                      double* d2pdv2, double* d2pdvdt, double* dcvdt, int* err) {
  double r[6] = {*T, *P, *v, *u, *h, *s};
  const bool known = *code >= 1 && *code <= 13 && *code != 11 && *code != 12;
  if (known) {
    const auto g = cubix_entry::given_of(*code);
    if (!std::isfinite(r[g.a]) || !std::isfinite(r[g.b])) {
      *err = 155;
      return;
    }
  }
  bool ran = false;
  const int st = cubix_entry::run_solver_1ph(*code, r, ran);
  *T = r[0];
  *P = r[1];
  *v = r[2];
  *u = r[3];
  *h = r[4];
  *s = r[5];
  if (ran) *err = st;
  if (*err != 0) return;
  double out[7] = {};
  int e = 0;
  cubix_entry::secondary(*T, *P, *v, out, e);
  *cv = out[0];
  *dpdt = out[1];
  *dpdv = out[2];
  *d2pdt2 = out[3];
  *d2pdv2 = out[4];
  *d2pdvdt = out[5];
  *dcvdt = out[6];
  *err = e;
}

ENTHALPIX_EXPORT void cx3_phaseenvelope(int* npoints, double* T, double* P, double* x, double* y) {
  cx_phaseenv::getphaseenv(*npoints, T, P, x, y, cx_fluid_module::nc);
}

ENTHALPIX_EXPORT void cx3_psat_k1(const double* kappa1, const double* T, double* psat, int* err) {
  auto& f = cx.fluid;
  f.k1[0] = *kappa1;
  // Below its lowest temperature a component of a mixture has no saturation bracket
  // either (its lower end is the vapour pressure at that temperature): the search
  // answered the middle of the bracket, methanol of methanol/water at 173 K
  // 1.28 bar, as a vapour pressure. It is refused as for a pure fluid.
  if (f.n > 1 && *T < f.tmin[0] && !(*T > f.tc[0])) {
    *err = 103;
    return;
  }
  cx_saturation::calc_psat(0, *T, *psat, *err);
  // A vapour pressure is where the liquid and the vapour root have equal fugacity.
  // Where the search finds no sign change it answers the middle of its bracket,
  // which near the critical point (a narrow bracket) is one; elsewhere it is none
  // (kappa1 3 at methanol's lowest temperature, whose vapour pressure lies below the
  // bracket's 1e-7 pc: 1.44 bar, ln phi of the roots 17.7 apart) and is refused.
  if (*err == 0 && *T < f.tc[0]) {
    double vl = 0, vv = 0;
    int el = 0, ev = 0;
    const double ll = cx_fugacity::calc_lnfi(0, *psat, *T, 0, vl, el);
    const double lv = cx_fugacity::calc_lnfi(0, *psat, *T, 1, vv, ev);
    // Well below the critical pressure the two phases are two roots (a search whose
    // liquid root was not found ends where the roots seem to merge).
    if (el == 0 && ev == 0 && (!(std::fabs(ll - lv) <= 1e-4) || (vl == vv && *psat < 0.5 * f.pc[0]))) *err = 107;
  }
}

ENTHALPIX_EXPORT void uninit_cubix() {}

ENTHALPIX_EXPORT void cx3_xy_a_alfa(const double* a12, const double* a21, const double* alfa, const double* P,
                                    const double* T, double* x, double* y, int* err) {
  auto& f = cx.fluid;
  // The fit is defined for a binary of the NRTL form only.
  if (f.n != 2 || f.modelcode != 4) {
    *err = cubix::kBadSetup;
    return;
  }
  *err = 0;
  f.tau[0][1] = *a12 / (1.98721 * f.tbin[0][1]);
  f.tau[1][0] = *a21 / (1.98721 * f.tbin[1][0]);
  f.alfa[0][1] = f.alfa[1][0] = *alfa;
  int e = 0;
  cx_calc_kij::calc_kij(e);
  if (e != 0) {  // no flash with interaction parameters that were not found
    *err = e;
    return;
  }
  for (int i = 0; i < 2; ++i) x[i] = y[i] = f.z[i];
  double beta = 0;
  cx_pt_flash::calc_pt_flash(*T, *P, x, y, beta, e);
  // The flash's stability test starts from Wilson's K values, which for a strongly
  // non-ideal pair can lead back to the feed inside the envelope (ethanol/n-heptane
  // 0.5/0.5 at 313.15 K and 0.235 bar: one phase, the (T, P) state two): such a feed
  // gets the split the (T, P) state finds, else it stays one phase (x = y = z).
  if (e == 447) cx_tmdstate::split_of_stable_feed(*T, *P, x, y, beta);
  // Near an azeotrope (acetone/methanol 0.5/0.5 at 377 K) the flash can name the
  // phases the other way round; they are named as the (T, P) state names them.
  if ((e == 0 || e == 447) && beta > 0 && beta < 1) cx_tmdstate::name_split_phases(*T, *P, x, y, beta);
  *err = e == 447 ? 0 : e;
}
