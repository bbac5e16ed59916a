// Entry procedures of libChainPolar: banner, version, fluid set-up, cross
// association, fluid information and parameter query.
#include "chainpolar/entries/pcp_saft.hpp"

#include <cmath>
#include <cstdio>
#include <new>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/eos/terms/eos_const.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/envelope/phaseenv.hpp"
#include "chainpolar/states/range_module.hpp"
#include "common/notavail.hpp"
#include "common/textfield.hpp"

namespace pcp_saft {
namespace {

using fluid_module::kMaxComp;
using fluid_module::kNameLength;
using fluid_module::store;

// The records of the stored list were loaded without a failure.
bool records_loaded = false;

// The stored list differs from the requested one: count, or a name compared as
// blank-padded text over the stored 32 characters (a longer name never matches).
bool list_differs(int ncmp, const std::vector<std::string>& names) {
  if (ncmp != store.n) return true;
  for (int i = 0; i < ncmp; ++i)
    if (common::rtrim(names[i]) != common::rtrim(store.compfile[i])) return true;
  return false;
}

void load_components(int ncmp, const std::vector<std::string>& names, std::string& msg) {
  store.n = ncmp;
  for (int i = 0; i < ncmp; ++i) store.compfile[i] = names[i].substr(0, kNameLength);
  fluid_module::readfluids(names, msg);
  if (msg == kNoErrors) fluid_module::readbips(msg);
  if (msg == kNoErrors) {
    association_setup(true);
    polar_setup();
  }
  for (int i = 0; i < kMaxComp; ++i)
    for (int j = 0; j < kMaxComp; ++j) store.del(i, j) = (i == j && i < ncmp) ? 1 : 0;
  records_loaded = msg == kNoErrors;
}

// The set-up's pseudo-critical point of a mixture: where an envelope trace starts.
struct Pseudo {
  double tc = 0, pc = 0;
} pseudo;

// Critical point and, for a mixture, the envelope: traced once and kept, with the
// critical point it locates in tc and pc and its extremes, so that every request
// sees the same critical point whichever request came first (the phase of a dense
// state above the cricondenbar was named from the pseudo-critical point before the
// first bubble-point, envelope or critical-point request and from the envelope's
// after it). msg: the critical-point search's text.
void critical_data(std::string& msg) {
  critical_point_module::critpoint(msg);
  if (store.n < 2) return;
  pseudo = {store.tc, store.pc};
  int ierr = 0;
  phaseenv::calc_phaseenv(store.n, store.z.data(), ierr);
}

}  // namespace

bool loaded() { return records_loaded; }

void trial_values_in_store() { records_loaded = false; }

void trial_values_used() {
  // The stored envelope belongs to the parameters it was traced with: the requests
  // after a trial trace it again with the trial's (a bubble point answered from an
  // envelope traced before the trial differed in its last digits from one traced
  // after it), from the same start as the set-up's trace.
  if (store.n >= 2) {
    store.tc = store.tcritherm = store.tcribar = pseudo.tc;
    store.pc = store.pcritherm = store.pcribar = pseudo.pc;
  }
  phaseenv::env.hasphaseenv = false;
}

void envelope_for_request() {
  if (store.n < 2 || phaseenv::env.hasphaseenv) return;
  int ierr = 0;
  try {
    phaseenv::calc_phaseenv(store.n, store.z.data(), ierr);
  } catch (const std::bad_alloc&) {
    // The request reports the storage failure where it meets it.
  }
}

void cross_association() {
  fluid_module::Store& s = store;
  const int n = s.n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (i == j || s.nhb_typ[i] == 0 || s.nhb_typ[j] == 0) continue;
      const double si = s.sigma[i], sj = s.sigma[j], sm = (si + sj) / 2;
      s.kap_hb(j, i) = std::sqrt(s.kap_hb(i, i) * s.kap_hb(j, j)) * std::pow(si * sj, 1.5) / (sm * sm * sm);
      for (int a = 0; a < s.nhb_typ[j]; ++a)
        for (int b = 0; b < s.nhb_typ[i]; ++b)
          if (a != b) s.eps_hb(j, i, a, b) = (s.eps_hb(j, j, a, b) + s.eps_hb(i, i, b, a)) / 2;
    }
}

void three_site_rule() {
  fluid_module::Store& s = store;
  if (s.nhb_typ[0] == 3)
    s.eps_hb(0, 1, 2, 0) = s.eps_hb(1, 0, 0, 2) = (s.eps_hb(0, 0, 2, 0) + s.eps_hb(1, 1, 0, 1)) / 2;
  if (s.nhb_typ[1] == 3)
    s.eps_hb(1, 0, 2, 0) = s.eps_hb(0, 1, 0, 2) = (s.eps_hb(1, 1, 2, 0) + s.eps_hb(0, 0, 0, 1)) / 2;
}

void association_setup(bool set_flag) {
  bool assoc = false;
  for (int i = 0; i < store.n; ++i) assoc = assoc || store.nhb_typ[i] != 0;
  if (set_flag) store.is_assoc = assoc;
  if (!assoc) return;
  cross_association();
  three_site_rule();
}

void polar_setup() {
  fluid_module::Store& s = store;
  const int n = s.n;
  s.is_quapole = s.is_dipole = false;
  for (int i = 0; i < n; ++i) {
    s.is_quapole = s.is_quapole || s.quapole[i] != 0;
    s.is_dipole = s.is_dipole || s.dipole[i] != 0;
  }
  s.is_quadip = s.is_quapole && s.is_dipole;
  s.is_polar = s.is_quapole || s.is_dipole;
  if (s.is_quapole) eos_const::qqconst();
  if (s.is_dipole) eos_const::ddconst();
  if (s.is_quadip) eos_const::dqconst();
  eos_const::setpolarpar();
  for (int i = 0; i < n; ++i) {
    s.is_assoc_cmp[i] = s.nhb_typ[i] != 0;
    s.is_polar_cmp[i] = s.dipole[i] + s.quapole[i] != 0;
  }
}

void setfluid(int ncmp, const std::vector<std::string>& names, const double* fractions, std::string& msg) {
  msg = kNoErrors;
  if (ncmp < 1 || ncmp > kMaxComp || static_cast<int>(names.size()) < ncmp) {
    msg = kBadCount;
    return;
  }
  if (!records_loaded || list_differs(ncmp, names)) load_components(ncmp, names, msg);
  if (msg != kNoErrors) return;

  for (int i = 0; i < ncmp; ++i) store.z[i] = fractions[i];
  store.is_simp = store.z[0] > kSimpThreshold;
  if (store.is_simp) store.z[0] -= kSimpMarker;

  std::string crit_msg;
  try {
    critical_data(crit_msg);
  } catch (const std::bad_alloc&) {
    crit_msg = calc_a_module::StorageError().what();
  }
  range_module::calc_ptrange(msg);
  // A pure fluid is never refused for its critical point (the search restarts
  // by bracketing before it gives up); a mixture whose component has none is.
  if (crit_msg != kNoErrors && ncmp >= 2) msg = crit_msg;
}

double fluidparameter(std::string_view name, std::string& msg) {
  msg = kNoErrors;
  const std::string_view key = common::rtrim(name);
  const fluid_module::Store& s = store;
  if (key == "omega") return s.omega[0];
  if (key == "mseg") return s.mseg[0];
  if (key == "sigma") return s.sigma[0];
  if (key == "epsil") return s.epsil[0];
  if (key == "dipole") return s.dipole[0];
  if (key == "quapole") return s.quapole[0];
  if (key == "polariz") return s.polariz[0];
  msg = "PCP-SAFT parameter " + std::string(key) + " not available...";
  return common::NA;
}

double molar_mass(const double* z) {
  double m = 0;
  for (int i = 0; i < store.n; ++i) {
    const double zi = (i == 0 && store.is_simp) ? z[0] - kSimpMarker : z[i];
    m += zi * store.molmas[i];
  }
  return 0.001 * m;
}

}  // namespace pcp_saft

using fluid_module::store;

ENTHALPIX_EXPORT void pcp_saft_sub() {
  std::fputs(" ", stdout);
  std::fwrite(pcp_saft::kBanner.data(), 1, pcp_saft::kBanner.size(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

ENTHALPIX_EXPORT void pcps_getversion(int* version) {
  version[0] = 2;
  version[1] = 5;
  version[2] = 1;
  version[3] = 20;
}

ENTHALPIX_EXPORT void pcps_setfluid(const int* ncmp, const char* names, const double* fractions, char* msg,
                                    std::size_t names_len, std::size_t msg_len) {
  std::string text;
  const int n = *ncmp;
  std::vector<std::string> list;
  if (n >= 1 && n <= fluid_module::kMaxComp) {
    list.reserve(n);
    for (int i = 0; i < n; ++i) list.emplace_back(common::ftrim_nul(names + i * names_len, names_len));
  }
  pcp_saft::setfluid(n, list, fractions, text);
  common::fassign(msg, msg_len, text);
}

ENTHALPIX_EXPORT void setassocpar() { pcp_saft::association_setup(false); }

ENTHALPIX_EXPORT void pcps_fluidinfo(const double* z, double* M, double* Tc, double* Pc, double* Tmin, double* Tmax,
                                     double* Mi, double* Tci, double* Pci, double* Tmini, double* Tmaxi) {
  *M = pcp_saft::molar_mass(z);
  *Tc = store.tc;
  *Pc = store.pc;
  *Tmin = store.tlowest;
  *Tmax = store.thighest;
  for (int i = 0; i < store.n; ++i) {
    Mi[i] = 0.001 * store.molmas[i];
    Tci[i] = store.tci[i];
    Pci[i] = store.pci[i];
    Tmini[i] = store.tmin[i];
    Tmaxi[i] = store.tmax[i];
  }
}

ENTHALPIX_EXPORT double pcps_fluidparameter(const char* parname, char* msg, std::size_t parname_len,
                                            std::size_t msg_len) {
  std::string text;
  const double v = pcp_saft::fluidparameter(common::ftrim_nul(parname, parname_len), text);
  common::fassign(msg, msg_len, text);
  return v;
}

ENTHALPIX_EXPORT void uninit_pcp_saft() {}
