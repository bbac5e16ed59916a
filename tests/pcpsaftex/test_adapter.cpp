// The PCP-SAFT adapter over a recording stand-in for libChainPolar: what each
// routine hands the library (specifier, units, composition with the marker),
// and what it makes of the library's answers (densities, compositions, the
// per-kilogram CAPE-OPEN algebra, the fitting conversions and messages).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/entries/pcp_saft.hpp"
#include "common/export.hpp"
#include "common/textfield.hpp"
#include "core/adapters/frame.hpp"
#include "core/adapters/pcp_saft_ex.hpp"

namespace {

// Marks a value as not available. The tests compare it with EXPECT_EQ, so the adapter has to pass
// or write exactly this number; a unit conversion applied to it would show up at once.
constexpr double NA = -8888.8;
constexpr int kMax = 20;

// Message and name fields carry a length rather than a terminating zero, so the caller passes the
// full field size and compares what is left after trimming.
std::string text(const char* p, std::size_t n) { return std::string(common::ftrim(p, n)); }

// What the stand-in received at its last call, and what it answers.
struct Library {
  // Counts the set-up, the three state entries and the CAPE-OPEN derivatives. The fluid
  // information, the parameter query and the fitting entries leave it alone; tests on those look
  // at entry instead.
  int calls = 0;
  int envelopes = 0;  // calls of the envelope export
  // The specifier is kept at its full passed width, blanks included, so that padding can be
  // checked. The set-up entry stores its whole block of names here instead. msg_out is what the
  // next calls will answer, until a test changes it.
  std::string entry, spec, msg_out = "No errors";
  // Starts at a value none of the tests expects, so a routine that never reached a state entry
  // cannot pass a check on the selector.
  int mode = -1;
  // The fitting entries borrow slots they have no other use for: the binary parameter lands in q
  // or h, and the sum of the pure-component parameters in u.
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, q = 0;  // as received
  std::array<double, kMax> z_info{};                        // z handed to the fluid information
  // Answers of the state entries (library units on return: degC, bar, per kg).
  double rT = 25, rP = 1, rv = 0.5, ru = 100, rh = 150, rs = 1.5, rq = -1;
  // The two differ so that swapped phases are noticed: as densities they become 1 / 0.002 = 500
  // for the liquid and 1 / 0.25 = 4 for the vapour.
  double rv_liq = 0.002, rv_vap = 0.25;
  std::array<double, kMax> rx{}, ry{}, rlnphi{};
  // Fluid information: molar masses of the components [kg/mol].
  int n = 2;
  std::array<double, kMax> Mi{};
  double out = 0, out2 = 0;  // answers of the fitting entries (Pa / K, mol/m3)
  std::array<double, 42> capeV{}, capeH{}, capeS{}, capeG{};
  std::array<double, 2 * kMax * kMax + 2 * kMax> block{};
  double cape_T = 0, cape_P = 0, cape_v = 0;
  std::array<double, 2> setfluid_z{};
  int setfluid_n = 0;
  std::size_t setfluid_len = 0;
};
// The exported entries have no context argument, so what they record and answer has to live in one
// global. It survives from test to test, which is why each test begins with reset().
Library lib;

void reset(int n = 2) {
  lib = Library{};
  lib.n = n;
  lib.Mi[0] = 0.044;
  lib.Mi[1] = 0.058;
  for (int i = 0; i < kMax; ++i) {
    lib.rx[i] = 0.1 * (i + 1);
    lib.ry[i] = 0.2 * (i + 1);
    lib.rlnphi[i] = -0.01 * (i + 1);
  }
}

// Each entry that has a message argument answers through this, so a single assignment to
// lib.msg_out makes the following library calls succeed or fail. The numeric answers are written
// in either case, which lets the tests see whether the adapter discards them.
void answer(char* msg, std::size_t msg_len) { common::fassign(msg, msg_len, lib.msg_out); }

}  // namespace

// ---- the stand-in ---------------------------------------------------------------

ENTHALPIX_EXPORT void pcp_saft_sub() { lib.entry = "pcp_saft_sub"; }
ENTHALPIX_EXPORT void pcps_getversion(int* v) {
  v[0] = 2, v[1] = 5, v[2] = 1, v[3] = 20;
}
// names_len is the width of one name, not of the whole block: the names lie side by side without
// terminators, so names_len times n characters are copied, 512 for two names of 256.
ENTHALPIX_EXPORT void pcps_setfluid(const int* n, const char* names, const double* z, char* msg, std::size_t names_len,
                                    std::size_t msg_len) {
  ++lib.calls;
  lib.entry = "pcps_setfluid";
  lib.setfluid_n = *n;
  lib.setfluid_len = names_len;
  lib.spec = std::string(names, names_len * *n);
  // Only two fractions are kept because setfluid_z has two places; the bound protects it if a test
  // selects more components.
  for (int i = 0; i < std::min(*n, 2); ++i) lib.setfluid_z[i] = z[i];
  answer(msg, msg_len);
}
ENTHALPIX_EXPORT void pcps_fluidinfo(const double* z, double* M, double* Tc, double* Pc, double* Tmin, double* Tmax,
                                     double* Mi, double* Tci, double* Pci, double* Tmini, double* Tmaxi) {
  double m = 0;
  for (int i = 0; i < lib.n; ++i) {
    // Recorded as received, before the marker is taken off below, so that a test can see whether
    // the adapter passed it on unchanged.
    lib.z_info[i] = z[i];
    // A first fraction above 100 carries the marker 111 on top of its value: 111.3 counts as 0.3,
    // so with 0.7 of the second component M = 0.3 x 0.044 + 0.7 x 0.058 = 0.0538 kg/mol. The other
    // fractions never carry it.
    m += (i == 0 && z[0] > 100 ? z[0] - 111 : z[i]) * lib.Mi[i];
    Mi[i] = lib.Mi[i];
    Tci[i] = Pci[i] = Tmini[i] = Tmaxi[i] = 0;
  }
  *M = m;
  *Tc = 400.15;
  *Pc = 4.2e6;
  *Tmin = 173.15;
  *Tmax = 773.15;
}
ENTHALPIX_EXPORT double pcps_fluidparameter(const char* name, char* msg, std::size_t name_len, std::size_t msg_len) {
  lib.entry = "pcps_fluidparameter:" + text(name, name_len);
  answer(msg, msg_len);
  return 3.6184;
}
// The state arguments go both ways: the adapter fills the two given by the specifier, and the
// entry overwrites all of them with its answers.
ENTHALPIX_EXPORT void pcps_tmdprop(const char* spec, const int* mode, double* T, double* P, double* v, double* u,
                                   double* h, double* s, double* q, double* cv, double* dPdT, double* dPdv,
                                   double* d2PdT2, double* d2Pdv2, double* d2PdTdv, double* dcvdT, double* x, double* y,
                                   double* lnphi, char* msg, std::size_t spec_len, std::size_t msg_len) {
  ++lib.calls;
  lib.entry = "pcps_tmdprop";
  lib.spec = std::string(spec, spec_len);
  lib.mode = *mode;
  lib.T = *T, lib.P = *P, lib.v = *v, lib.u = *u, lib.h = *h, lib.s = *s, lib.q = *q;
  *T = lib.rT, *P = lib.rP, *v = lib.rv, *u = lib.ru, *h = lib.rh, *s = lib.rs, *q = lib.rq;
  *cv = 2.0, *dPdT = 3.0, *dPdv = 4.0, *d2PdT2 = 5.0, *d2Pdv2 = 6.0, *d2PdTdv = 7.0, *dcvdT = 8.0;
  // Compositions are written for the present components only, ln phi in all 20 places; the test of
  // the copy length relies on the latter.
  for (int i = 0; i < lib.n; ++i) x[i] = lib.rx[i], y[i] = lib.ry[i];
  for (int i = 0; i < kMax; ++i) lnphi[i] = lib.rlnphi[i];
  answer(msg, msg_len);
}
// Place 0 of each property belongs to the overall state, 1 to the vapour and 2 to the liquid.
// Places that are not answered hold the not-available value, so the adapter must not form a
// density from them.
ENTHALPIX_EXPORT void pcps_tmdprop_allphase(const char* spec, const int* mode, double* T, double* P, double* v,
                                            double* u, double* h, double* s, double* q, double* cv, double* dPdT,
                                            double* dPdv, double* d2PdT2, double* d2Pdv2, double* d2PdTdv,
                                            double* dcvdT, double* x, double* y, double* lnphi, char* msg,
                                            std::size_t spec_len, std::size_t msg_len) {
  ++lib.calls;
  lib.entry = "pcps_tmdprop_allphase";
  lib.spec = std::string(spec, spec_len);
  lib.mode = *mode;
  // Taken from place 0 before the loop below wipes the arrays, which are input and output at once.
  lib.T = *T, lib.P = *P, lib.v = v[0], lib.u = u[0], lib.h = h[0], lib.s = s[0], lib.q = q[0];
  // Strictly between 0 and 1: at a quality of exactly 0 or 1, or outside as with the default -1,
  // the separate phase volumes stay not available.
  const bool two = lib.rq > 0 && lib.rq < 1;
  for (int k = 0; k < 3; ++k) {
    v[k] = u[k] = h[k] = s[k] = cv[k] = dPdT[k] = dPdv[k] = d2PdT2[k] = d2Pdv2[k] = d2PdTdv[k] = dcvdT[k] = NA;
    if (k > 0) q[k] = NA;
  }
  *T = lib.rT, *P = lib.rP, v[0] = lib.rv, q[0] = lib.rq;
  if (two) v[1] = lib.rv_vap, v[2] = lib.rv_liq;
  for (int i = 0; i < lib.n; ++i) x[i] = lib.rx[i], y[i] = lib.ry[i];
  // Three phases of 20 places each, so the caller's array needs 60.
  for (int i = 0; i < 3 * kMax; ++i) lnphi[i] = -0.5;
  answer(msg, msg_len);
}
// Here the order is h, s, u, while the state entry above takes u, h, s. The distinct answers 150,
// 1.5 and 100 reveal an adapter that passes them in the wrong order.
ENTHALPIX_EXPORT void pcps_tmdpropsat(const char* spec, double* T, double* P, double* v, double* h, double* s,
                                      double* u, double* q, double* x, double* y, double* v_liq, double* v_vap,
                                      double* h_liq, double* h_vap, double* s_liq, double* s_vap, double* u_liq,
                                      double* u_vap, char* msg, std::size_t spec_len, std::size_t msg_len) {
  ++lib.calls;
  lib.entry = "pcps_tmdpropsat";
  lib.spec = std::string(spec, spec_len);
  lib.T = *T, lib.P = *P, lib.v = *v, lib.u = *u, lib.h = *h, lib.s = *s, lib.q = *q;
  *T = lib.rT, *P = lib.rP, *v = lib.rv, *h = lib.rh, *s = lib.rs, *u = lib.ru, *q = lib.rq;
  *v_liq = lib.rv_liq, *v_vap = lib.rv_vap;
  *h_liq = 10, *h_vap = 20, *s_liq = 0.1, *s_vap = 0.2, *u_liq = 9, *u_vap = 19;
  for (int i = 0; i < lib.n; ++i) x[i] = lib.rx[i], y[i] = lib.ry[i];
  answer(msg, msg_len);
}
// The vectors are 2 n + 2 long. Elements 0 and 1 are not touched, so whatever the adapter put
// there stays, and the block is filled without gaps between its columns of n.
ENTHALPIX_EXPORT void pcps_capeopenderiv(const double* T, const double* P, const double* v, double* dV, double* dH,
                                         double* dS, double* dG, double* block, char* msg, std::size_t msg_len) {
  ++lib.calls;
  lib.entry = "pcps_capeopenderiv";
  lib.cape_T = *T, lib.cape_P = *P, lib.cape_v = *v;
  const int len = 2 * lib.n + 2;
  for (int k = 2; k < len; ++k) dV[k] = lib.capeV[k], dH[k] = lib.capeH[k], dS[k] = lib.capeS[k], dG[k] = lib.capeG[k];
  // Copied in storage order: row i of column c is element i + n c, the layout the adapter has to
  // spread over the caller's own strides.
  for (int k = 0; k < lib.n * len; ++k) block[k] = lib.block[k];
  answer(msg, msg_len);
}
// Answers seven points, more than the caller in the envelope test has room for. The compositions
// lie 20 places apart per point whatever the number of components, and their values encode both
// indices: component 1 at point 3 has X = 0.1 + 3.
ENTHALPIX_EXPORT void pcps_phaseenvelope(int* npnt, double* T, double* P, double* X, double* Y) {
  ++lib.envelopes;
  *npnt = 7;
  for (int k = 0; k < 7; ++k) {
    T[k] = k, P[k] = 10 + k;
    for (int i = 0; i < kMax; ++i) X[i + kMax * k] = 0.1 * i + k, Y[i + kMax * k] = -0.1 * i - k;
  }
}
// No quality is involved here, so q serves to record the binary parameter. Pressure comes before
// temperature in the argument list.
ENTHALPIX_EXPORT void pcps_xy_kij(const double* kij, const double* P, const double* T, double* x, double* y, char* msg,
                                  std::size_t msg_len) {
  lib.entry = "pcps_xy_kij";
  lib.T = *T, lib.P = *P, lib.q = *kij;
  x[0] = 0.3, x[1] = 0.7, y[0] = 0.8, y[1] = 0.2;
  answer(msg, msg_len);
}
ENTHALPIX_EXPORT void pcps_p_kij(const double* kij, const double* T, const double* q, double* P, char* msg,
                                 std::size_t msg_len) {
  lib.entry = "pcps_p_kij";
  // The quality takes its own slot this time, and the binary parameter goes to h.
  lib.T = *T, lib.q = *q, lib.h = *kij;
  *P = lib.out;
  answer(msg, msg_len);
}
ENTHALPIX_EXPORT void pcps_t_kij(const double* kij, const double* P, const double* q, double* T, char* msg,
                                 std::size_t msg_len) {
  lib.entry = "pcps_t_kij";
  lib.P = *P, lib.q = *q, lib.h = *kij;
  *T = lib.out;
  answer(msg, msg_len);
}
ENTHALPIX_EXPORT void pcps_prho_mset(const double* m, const double* sigma, const double* eps, const double* T,
                                     double* Psat, double* rho, char* msg, std::size_t msg_len) {
  lib.entry = "pcps_prho_mset";
  // One sum stands for all the parameters: it is off as soon as one of them is dropped or
  // converted on its way. The two entries below do the same with their longer lists.
  lib.T = *T, lib.u = *m + *sigma + *eps;
  *Psat = lib.out, *rho = lib.out2;
  answer(msg, msg_len);
}
ENTHALPIX_EXPORT void pcps_prho_mseekt(const double* m, const double* sigma, const double* eps, const double* eps_ab,
                                       const double* kap_ab, const double* T, double* Psat, double* rho, char* msg,
                                       std::size_t msg_len) {
  lib.entry = "pcps_prho_mseekt";
  lib.T = *T, lib.u = *m + *sigma + *eps + *eps_ab + *kap_ab;
  *Psat = lib.out, *rho = lib.out2;
  answer(msg, msg_len);
}
ENTHALPIX_EXPORT void pcps_prho_msemut(const double* m, const double* sigma, const double* eps, const double* moment,
                                       const double* T, double* Psat, double* rho, char* msg, std::size_t msg_len) {
  lib.entry = "pcps_prho_msemut";
  lib.T = *T, lib.u = *m + *sigma + *eps + *moment;
  *Psat = lib.out, *rho = lib.out2;
  answer(msg, msg_len);
}

// ---- the tests ----------------------------------------------------------------------

namespace {

using namespace pcp_saft_ex;

// Sets up a fluid of n components with fractions z through the adapter.
void select(const std::vector<double>& z) {
  // Names go in fields of 256 characters. Five blanks are replaced by five letters, so the block
  // keeps its length and the second name starts at 256 as the adapter expects. The message is not
  // looked at; the call still counts in lib.calls and overwrites lib.spec, so tests compare
  // against values taken after it.
  const int n = static_cast<int>(z.size());
  std::string names(256 * n, ' ');
  for (int i = 0; i < n; ++i) names.replace(256 * i, 5, i == 0 ? "compA" : "compB");
  char msg[64];
  pcp_saft_setfluid(&n, names.data(), z.data(), msg, 256, sizeof msg);
}

// The compositions have all 20 places even for two components, because a refused pair fills them
// to the end with the not-available value.
struct State {
  double P = 0, T = 0, v = 0, d = 0, h = 0, s = 0, u = 0, q = 0;
  double x[kMax], y[kMax], lnphi[kMax];
  double cv = 0, D[6] = {0, 0, 0, 0, 0, 0}, eta = 0, lambda = 0;
  std::string msg;
};

// Runs one full property call and gathers the outputs. The selector travels on to the library as
// its mode. The specifier's length is passed separately, so trailing blanks in it count as part of
// what the caller wrote.
State allprops(const std::string& spec, double in1, double in2, int selector = 1) {
  State st;
  char msg[128];
  double extra = 0;
  // Every output gets a real address, so the adapter can write each of them, on refusal too. The
  // designated initializers must keep the order in which PropOut declares its members.
  const adapter_frame::PropOut out{.P = &st.P, .T = &st.T, .v = &st.v, .d = &st.d, .h = &st.h, .s = &st.s,
                                   .u = &st.u, .q = &st.q, .x = st.x, .y = st.y, .lnphi = st.lnphi, .cv = &st.cv,
                                   .D = {&st.D[0], &st.D[1], &st.D[2], &st.D[3], &st.D[4], &st.D[5]}, .eta = &st.eta,
                                   .lambda = &st.lambda, .extra = &extra};
  pcp_saft_allprops(spec.data(), &selector, &in1, &in2, out, msg, spec.size(), sizeof msg);
  st.msg = text(msg, sizeof msg);
  return st;
}

enum Slot { sP, sT, sv, sh, ss, su, sq };
// core is the pair as the caller writes it and lib the name the library should get; a and b are
// the slots of the first and second input, in the caller's order even where the library's name
// turns the pair round, as PT to TP. An inv flag marks an input that is a density and has to
// arrive as a volume.
struct Row {
  const char* core;
  const char* lib;
  Slot a, b;
  bool inv_a, inv_b;
};
// Inputs 2 and 4 in internal units, M = 0.5 * 0.044 + 0.5 * 0.058 = 0.051 kg/mol.
const Row kRows[] = {
    {"PT", "TP", sP, sT, false, false}, {"Pv", "vP", sP, sv, false, false}, {"Pd", "vP", sP, sv, false, true},
    {"Ph", "Ph", sP, sh, false, false}, {"Ps", "Ps", sP, ss, false, false}, {"Pu", "Pu", sP, su, false, false},
    {"Tv", "Tv", sT, sv, false, false}, {"Td", "Tv", sT, sv, false, true},  {"Ts", "Ts", sT, ss, false, false},
    {"vh", "vh", sv, sh, false, false}, {"vs", "vs", sv, ss, false, false}, {"vu", "vu", sv, su, false, false},
    {"dh", "vh", sv, sh, true, false},  {"ds", "vs", sv, ss, true, false},  {"du", "vu", sv, su, true, false},
    {"hs", "hs", sh, ss, false, false}, {"Pq", "Pq", sP, sq, false, false}, {"Tq", "Tq", sT, sq, false, false},
    {"vq", "vq", sv, sq, false, false}, {"dq", "vq", sv, sq, true, false},
};

double received(Slot k) {
  switch (k) {
    case sP: return lib.P;
    case sT: return lib.T;
    case sv: return lib.v;
    case sh: return lib.h;
    case ss: return lib.s;
    case su: return lib.u;
    case sq: return lib.q;
  }
  // Not reached for any slot of the enumeration; it gives the function a value on every path.
  return 0;
}

// The library value of internal input x in slot k.
double converted(Slot k, double x, bool inv, double M) {
  // The reciprocal comes first, because the molar mass multiplies a volume and not a density: d =
  // 4 kg/m3 is 0.25 m3/kg, and with M = 0.051 that is 0.01275 m3/mol.
  if (inv) x = 1.0 / x;
  switch (k) {
    case sP: return x * 1e5;
    case sT: return x + 273.15;
    case sv: return x * M;
    // From kJ/kg to J/mol for all three: 4 kJ/kg x 0.051 kg/mol x 1000 = 204 J/mol.
    case sh:
    case ss:
    case su: return x * M * 1000.0;
    case sq: return x;
  }
  return 0;
}

// The inputs 2 and 4 differ, so a pair handed over the wrong way round fails on both slots.
TEST(PcpSaftAdapter, EverySpecifierRowReachesTheLibrary) {
  reset();
  select({0.5, 0.5});
  const double M = 0.051;
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.core);
    const State st = allprops(r.core, 2.0, 4.0);
    ASSERT_EQ(st.msg, "No errors");
    // The library's specifier is always six characters wide here: two for the pair and four for
    // the suffix, blank if there is none.
    EXPECT_EQ(lib.spec, std::string(r.lib) + "    ");
    EXPECT_EQ(lib.mode, 1);
    EXPECT_NEAR(received(r.a), converted(r.a, 2.0, r.inv_a, M), 1e-12 * std::fabs(converted(r.a, 2.0, r.inv_a, M)));
    EXPECT_NEAR(received(r.b), converted(r.b, 4.0, r.inv_b, M), 1e-12 * std::fabs(converted(r.b, 4.0, r.inv_b, M)));
    // The library's answers pass unconverted; d is formed from v.
    EXPECT_EQ(st.T, 25.0);
    EXPECT_EQ(st.P, 1.0);
    EXPECT_EQ(st.v, 0.5);
    EXPECT_EQ(st.d, 2.0);
    EXPECT_EQ(st.h, 150.0);
    EXPECT_EQ(st.cv, 2.0);
    EXPECT_EQ(st.D[5], 8.0);
    EXPECT_EQ(st.eta, NA);
    EXPECT_EQ(st.lambda, NA);
  }
  // The marker reaches the fluid information unchanged.
  select({111.5, 0.5});
  // Any state call will do: the fluid information is where the fractions are recorded.
  allprops("PT", 1.0, 25.0);
  EXPECT_EQ(lib.z_info[0], 111.5);
}

TEST(PcpSaftAdapter, SpecifierSuffixAndUnits) {
  reset();
  select({0.5, 0.5});
  struct Case {
    const char* core;
    const char* lib;
  };
  // The suffix is cut or padded to four characters, so _liquid arrives as _liq and a lone
  // underscore keeps three blanks. It is passed on without being checked against a list, and the
  // pair in front of it is still translated.
  const Case cases[] = {{"PT", "TP    "},      {"PT_liq", "TP_liq"}, {"PT_liquid", "TP_liq"},
                        {"PT_Lph", "TP_Lph"},  {"PT_new", "TP_new"}, {"Pd_vap", "vP_vap"},
                        {"Tv_old", "Tv_old"},  {"Ph_", "Ph_   "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.core);
    allprops(c.core, 1.0, 25.0);
    EXPECT_EQ(lib.spec, c.lib);
  }
  allprops("PT", 1.0, 25.0);
  EXPECT_EQ(lib.P, 1e5);
  EXPECT_EQ(lib.T, 298.15);
  allprops("Pd_vap", 2.0, 40.0);
  // The density is turned into a molar volume also when a suffix follows: 0.051 / 40 = 0.001275
  // m3/mol.
  EXPECT_NEAR(lib.v, 0.051 / 40.0, 1e-16);
}

TEST(PcpSaftAdapter, RefusedPairsCallNothing) {
  reset();
  select({0.5, 0.5});
  // Letter case and order both matter: TP is refused although it is the library's own name for PT.
  // A single letter and blanks are refused too, without reading past the specifier's end being any
  // part of the answer.
  for (const std::string spec : {"pT", "Px", "TP", "pt", "Pm", "Tm", "P", "  "}) {
    SCOPED_TRACE(spec);
    const int before = lib.calls;
    const State st = allprops(spec, 1.0, 25.0);
    // The refusal comes before the library is called, so the count must not move.
    EXPECT_EQ(lib.calls, before);
    EXPECT_EQ(st.msg, "Error in PCP-SAFT: calculation of properties as function of " + spec + " not available.");
    EXPECT_EQ(st.x[0], NA);
    // The last place, not just those of the two selected components.
    EXPECT_EQ(st.y[19], NA);
    EXPECT_EQ(st.lnphi[0], NA);
    EXPECT_EQ(st.eta, NA);
  }
  // The specifier as passed, trailing blanks included.
  const State st = allprops("Px    ", 1.0, 25.0);
  EXPECT_EQ(st.msg, "Error in PCP-SAFT: calculation of properties as function of Px     not available.");
}

TEST(PcpSaftAdapter, LibraryFailureKeepsItsTextAndNoDensity) {
  reset();
  select({0.5, 0.5});
  lib.msg_out = "Temperature less than minimum temperature...";
  const State st = allprops("PT", 1.0, 25.0);
  EXPECT_EQ(st.msg, "Temperature less than minimum temperature...");
  EXPECT_EQ(st.d, NA);
  lib.msg_out = "No errors";
  lib.rv = NA;
  // Now the message is good but the volume is not available; its reciprocal would be a small
  // negative density that looks like a number.
  EXPECT_EQ(allprops("PT", 1.0, 25.0).d, NA);
  // -8888.8 inputs are not converted.
  allprops("Pd", NA, NA);
  // Neither the factor 1e5 on the pressure nor the reciprocal and molar mass on the density may be
  // applied to the not-available value.
  EXPECT_EQ(lib.P, NA);
  EXPECT_EQ(lib.v, NA);
}

TEST(PcpSaftAdapter, SingleProperty) {
  reset();
  select({0.5, 0.5});
  struct Case {
    const char* out;
    double value;
    int selector;
  };
  // The last column is the mode the library should see: 0 for the plain state properties, 1 once a
  // derivative or cv is asked for. Trailing blanks in a property name are ignored, as the final
  // row shows.
  const Case cases[] = {{"P", 1.0, 0},   {"T", 25.0, 0},    {"v", 0.5, 0},       {"d", 2.0, 0},
                        {"h", 150, 0},   {"s", 1.5, 0},     {"u", 100, 0},       {"q", -1, 0},
                        {"cv", 2.0, 1},  {"dP_dT", 3.0, 1}, {"dP_dv", 4.0, 1},   {"d2P_dT2", 5.0, 1},
                        {"d2P_dv2", 6, 1}, {"d2P_dTdv", 7, 1}, {"dCv_dT", 8.0, 1}, {"h   ", 150, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    char msg[128];
    const double in1 = 1, in2 = 25;
    const double v = pcp_saft_prop("PT", &in1, &in2, c.out, msg, 2, std::string_view(c.out).size(), sizeof msg);
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(lib.mode, c.selector);
    EXPECT_EQ(text(msg, sizeof msg), "No errors");
  }
  char msg[128];
  const double in1 = 1, in2 = 25;
  // Property names depend on letter case: d is the density, D is refused with a message naming
  // both the property and the pair.
  EXPECT_EQ(pcp_saft_prop("PT", &in1, &in2, "D", msg, 2, 1, sizeof msg), NA);
  EXPECT_EQ(text(msg, sizeof msg), "Error in PCP-SAFT: calculation of D as function of PT not available.");
  lib.msg_out = "Pressure less than minimum pressure...";
  EXPECT_EQ(pcp_saft_prop("PT", &in1, &in2, "h", msg, 2, 1, sizeof msg), NA);
  EXPECT_EQ(text(msg, sizeof msg), "Pressure less than minimum pressure...");
  EXPECT_EQ(pcp_saft_prop("xT", &in1, &in2, "h", msg, 2, 1, sizeof msg), NA);
  EXPECT_EQ(text(msg, sizeof msg), "Error in PCP-SAFT: calculation of properties as function of xT not available.");
}

TEST(PcpSaftAdapter, SelectionAndInformation) {
  reset();
  const int n = 2;
  std::string names(512, ' ');
  names.replace(0, 7, "propane");
  names.replace(256, 8, "n-butane");
  const double z[2] = {111.3, 0.7};
  char msg[64];
  lib.msg_out = "Error opening fluid data file of propane";
  pcp_saft_setfluid(&n, names.data(), z, msg, 256, sizeof msg);
  EXPECT_EQ(text(msg, sizeof msg), "Error opening fluid data file of propane");
  EXPECT_EQ(lib.setfluid_n, 2);
  EXPECT_EQ(lib.setfluid_len, 256u);
  EXPECT_EQ(lib.setfluid_z[0], 111.3);  // the marker is the library's to read
  EXPECT_EQ(lib.spec, names);
  // After a failed set-up the requested names are held.
  int m = 0;
  // Read back in fields of 40 characters though the names were given in 256: the adapter has to
  // step by the caller's width.
  char back[2 * 40];
  double zb[2] = {0, 0};
  pcp_saft_getfluid(&m, back, zb, 40);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(text(back, 40), "propane");
  EXPECT_EQ(text(back + 40, 40), "n-butane");
  EXPECT_EQ(zb[0], 111.3);
  EXPECT_TRUE(pcp_saft_issamefluid(&n, names.data(), z, 256));
  // The same composition without the marker counts as another fluid, since the marker belongs to
  // the selection.
  const double z2[2] = {0.3, 0.7};
  EXPECT_FALSE(pcp_saft_issamefluid(&n, names.data(), z2, 256));

  lib.msg_out = "No errors";
  struct Case {
    const char* key;
    double value;
    const char* msg;
  };
  // The library's kelvin and pascal come back as degrees Celsius and bar: 400.15 - 273.15 = 127,
  // 4.2e6 / 1e5 = 42, 173.15 - 273.15 = -100. An unknown key gives 0, not the not-available value,
  // and its own message.
  const Case cases[] = {{"M_mol", 0.3 * 0.044 + 0.7 * 0.058, "No errors"},
                        {"T_crit", 127.0, "No errors"},
                        {"P_crit", 42.0, "No errors"},
                        {"T_min", -100.0, "No errors"},
                        {"T_max", 500.0, "No errors"},
                        {"Tcrit", 0.0, "Error in Enthalpix: for PCP-SAFT no info available for Tcrit."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    char m2[128];
    EXPECT_NEAR(pcp_saft_getinfo(c.key, m2, std::string_view(c.key).size(), sizeof m2), c.value, 1e-12);
    EXPECT_EQ(text(m2, sizeof m2), c.msg);
  }
  char m3[64];
  EXPECT_EQ(pcp_saft_getparameter("sigma", m3, 5, sizeof m3), 3.6184);
  EXPECT_EQ(lib.entry, "pcps_fluidparameter:sigma");
  int version[4] = {0, 0, 0, 0};
  pcp_saft_getversion(version);
  EXPECT_EQ(version[3], 20);
  pcp_saft_ex_sub();
  EXPECT_EQ(lib.entry, "pcp_saft_sub");
}

// A mixture's critical temperature and pressure are read after the library
// has been asked for its envelope (which it traces when out of date); a pure
// fluid's, and the other keys, are read at once.
TEST(PcpSaftAdapter, MixtureCriticalPointAfterTheEnvelope) {
  struct Case {
    std::vector<double> z;
    const char* key;
    int envelopes;
  };
  // Only the two critical keys of the two-component fluid ask for the envelope, once each; a count
  // above 1 would mean it was requested again within one query.
  const Case cases[] = {{{0.5, 0.5}, "T_crit", 1}, {{0.5, 0.5}, "P_crit", 1}, {{0.5, 0.5}, "M_mol", 0},
                        {{0.5, 0.5}, "T_min", 0},  {{1.0}, "T_crit", 0},       {{1.0}, "P_crit", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " n = " + std::to_string(c.z.size()));
    // Sets the envelope count back to 0 as well, so each case is counted on its own.
    reset(static_cast<int>(c.z.size()));
    select(c.z);
    char msg[64];
    pcp_saft_getinfo(c.key, msg, std::string_view(c.key).size(), sizeof msg);
    EXPECT_EQ(lib.envelopes, c.envelopes);
    EXPECT_EQ(text(msg, sizeof msg), "No errors");
  }
  reset();
  select({0.5, 0.5});
  char msg[64];
  EXPECT_EQ(pcp_saft_getinfo("T_crit", msg, 6, sizeof msg), 127.0);
  EXPECT_EQ(pcp_saft_getinfo("P_crit", msg, 6, sizeof msg), 42.0);
}

TEST(PcpSaftAdapter, ConversionOnItsOwn) {
  reset();
  select({0.5, 0.5});
  // The routine converts in place, and the six values are independent: s is not available and has
  // to stay so while its neighbours change. With M = 0.051, h = 2 kJ/kg becomes 102 J/mol.
  double T = 25, P = 2, v = 0.1, u = 1, h = 2, s = NA;
  pcp_saft_inputunitsconv(&T, &P, &v, &u, &h, &s);
  EXPECT_EQ(T, 298.15);
  EXPECT_EQ(P, 2e5);
  EXPECT_NEAR(v, 0.0051, 1e-17);
  EXPECT_NEAR(u, 51.0, 1e-12);
  EXPECT_NEAR(h, 102.0, 1e-12);
  EXPECT_EQ(s, NA);
}

// The composition table: n = 1 tells whether the phase is present; n > 1 takes
// z (marker removed), 0 or the library's phases by the returned quality.
TEST(PcpSaftAdapter, PhaseCompositions) {
  struct Case {
    std::vector<double> z;
    double q;
    std::vector<double> x, y;
  };
  const Case cases[] = {
      {{1.0}, 0.0, {1.0}, {0.0}},
      {{1.0}, 1.0, {0.0}, {1.0}},
      {{1.0}, 0.5, {1.0}, {1.0}},
      {{1.0}, -1.0, {1.0}, {0.0}},
      {{112.0}, 2.0, {0.0}, {1.0}},
      {{0.4, 0.6}, -1.0, {0.4, 0.6}, {0.0, 0.0}},
      {{111.3, 0.7}, 2.0, {0.0, 0.0}, {0.3, 0.7}},
      {{0.4, 0.6}, 0.0, {0.1, 0.2}, {0.2, 0.4}},
      {{0.4, 0.6}, 1.0, {0.1, 0.2}, {0.2, 0.4}},
      {{0.4, 0.6}, 0.5, {0.1, 0.2}, {0.2, 0.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z[0] << " q=" << c.q);
    reset(static_cast<int>(c.z.size()));
    select(c.z);
    // Has to come after reset(), which restores the default quality of -1.
    lib.rq = c.q;
    double x[kMax], y[kMax];
    // 99 is no possible fraction, so it shows whether the place after the last component was left
    // alone.
    std::fill_n(x, kMax, 99.0);
    std::fill_n(y, kMax, 99.0);
    char msg[64];
    const double in1 = 1, in2 = 25;
    pcp_saft_liquidcmp("PT", &in1, &in2, x, msg, 2, sizeof msg);
    EXPECT_EQ(lib.mode, 0);
    pcp_saft_vaporcmp("PT", &in1, &in2, y, msg, 2, sizeof msg);
    for (std::size_t i = 0; i < c.z.size(); ++i) {
      EXPECT_NEAR(x[i], c.x[i], 1e-14);
      EXPECT_NEAR(y[i], c.y[i], 1e-14);
    }
    EXPECT_EQ(x[c.z.size()], 99.0);  // nothing beyond n
  }
  // A quality that is not a number tells no composition.
  reset();
  select({0.4, 0.6});
  // Comparisons with NaN are all false, so a choice by ranges alone would fall through to
  // whichever branch comes last.
  lib.rq = std::nan("");
  double x[2] = {99, 99};
  char msg[64];
  const double in1 = 1, in2 = 25;
  pcp_saft_liquidcmp("PT", &in1, &in2, x, msg, 2, sizeof msg);
  EXPECT_EQ(x[0], NA);
  EXPECT_EQ(x[1], NA);
  // A refused pair: not-available values.
  pcp_saft_vaporcmp("Px", &in1, &in2, x, msg, 2, sizeof msg);
  EXPECT_EQ(x[0], NA);
  EXPECT_EQ(x[1], NA);
}

TEST(PcpSaftAdapter, FugacityCoefficientsCopyLength) {
  reset();
  select({0.4, 0.6});
  char msg[64];
  const double in1 = 1, in2 = 25;
  // One length below and one above the 20 places the library fills: with 3 the adapter must stop
  // at the caller's end, with 30 it must stop at 20 and leave the other ten at 99.
  for (int len : {3, 30}) {
    std::vector<double> lnphi(len, 99.0);
    pcp_saft_fugacoef("PT_vap", &in1, &in2, lnphi.data(), len, msg, 6, sizeof msg);
    EXPECT_EQ(lib.mode, 2);
    EXPECT_EQ(lib.spec, "TP_vap");
    const int copied = std::min(len, 20);
    for (int i = 0; i < len; ++i) EXPECT_EQ(lnphi[i], i < copied ? -0.01 * (i + 1) : 99.0) << i;
  }
}

TEST(PcpSaftAdapter, AllPhases) {
  reset();
  select({0.4, 0.6});
  struct Out {
    double P = 0, T = 0, v[3], d[3], h[3], s[3], u[3], q = 0, x[kMax], y[kMax], lnphi[3 * kMax];
    double cv[3], D[6][3], eta = 0, lambda = 0;
    std::string msg;
  };
  auto run = [](const std::string& spec, double in1, double in2) {
    Out o;
    char msg[128];
    // An arbitrary selector apart from the 0, 1 and 2 expected elsewhere.
    const int selector = 3;
    double extra = 0;
    const adapter_frame::PropOut out{.P = &o.P, .T = &o.T, .v = o.v, .d = o.d, .h = o.h, .s = o.s, .u = o.u,
                                     .q = &o.q, .x = o.x, .y = o.y, .lnphi = o.lnphi, .cv = o.cv,
                                     .D = {o.D[0], o.D[1], o.D[2], o.D[3], o.D[4], o.D[5]}, .eta = &o.eta,
                                     .lambda = &o.lambda, .extra = &extra};
    pcp_saft_allpropsallphases(spec.data(), &selector, &in1, &in2, out, msg, spec.size(), sizeof msg);
    o.msg = text(msg, sizeof msg);
    return o;
  };
  lib.rq = -1;
  Out o = run("PT_liq", 1, 25);
  // The caller's suffix is dropped and replaced, since this routine asks for all phases whatever
  // phase was named.
  EXPECT_EQ(lib.spec, "TP_all");
  EXPECT_EQ(lib.entry, "pcps_tmdprop_allphase");
  EXPECT_EQ(lib.P, 1e5);
  EXPECT_EQ(lib.T, 298.15);
  EXPECT_EQ(o.d[0], 2.0);
  EXPECT_EQ(o.v[1], NA);
  // At a quality of -1 the phase volumes are not available, and so must be the densities formed
  // from them.
  EXPECT_EQ(o.d[1], NA);
  EXPECT_EQ(o.d[2], NA);
  EXPECT_EQ(o.eta, NA);
  lib.rq = 0.4;
  o = run("Pq", 2, 0.5);
  EXPECT_EQ(lib.spec, "Pq_all");
  EXPECT_EQ(lib.q, 0.5);
  // The quality given was 0.5 and the library answered 0.4; the answer wins, also for a property
  // that was an input.
  EXPECT_EQ(o.q, 0.4);
  EXPECT_EQ(o.d[1], 4.0);
  EXPECT_EQ(o.d[2], 500.0);
  o = run("Pd", 2, 10);
  // M = 0.4 x 0.044 + 0.6 x 0.058 = 0.0524 kg/mol, so 10 kg/m3 is 0.00524 m3/mol.
  EXPECT_NEAR(lib.v, 0.0524 / 10, 1e-16);
  o = run("qP", 2, 10);
  EXPECT_EQ(o.msg, "Error in PCP-SAFT: calculation of properties as function of qP not available.");
  EXPECT_EQ(o.lnphi[59], NA);
}

TEST(PcpSaftAdapter, SaturationSet) {
  reset();
  select({0.4, 0.6});
  struct Out {
    double P = 0, T = 0, v = 0, d = 0, h = 0, s = 0, u = 0, q = 0, x[kMax], y[kMax], liq[5], vap[5];
    std::string msg;
  };
  auto run = [](const std::string& spec, double in1, double in2) {
    Out o;
    char msg[128];
    double lnphi[kMax], cv = 0, D[6] = {}, eta = 0, lambda = 0, extra = 0;
    const adapter_frame::PropOut out{.P = &o.P, .T = &o.T, .v = &o.v, .d = &o.d, .h = &o.h, .s = &o.s, .u = &o.u,
                                     .q = &o.q, .x = o.x, .y = o.y, .lnphi = lnphi, .cv = &cv,
                                     .D = {&D[0], &D[1], &D[2], &D[3], &D[4], &D[5]}, .eta = &eta,
                                     .lambda = &lambda, .extra = &extra};
    pcp_saft_allpropssatext(spec.data(), &in1, &in2, out, o.liq, o.vap, msg, spec.size(), sizeof msg);
    o.msg = text(msg, sizeof msg);
    return o;
  };
  Out o = run("PT_liq", 1, 25);
  EXPECT_EQ(lib.spec, "TP_liq");
  EXPECT_EQ(lib.entry, "pcps_tmdpropsat");
  // Place 0 of each phase's set is the volume and place 1 the density formed from it, followed by
  // h, s and u.
  EXPECT_DOUBLE_EQ(o.liq[1] * o.liq[0], 1.0);
  EXPECT_DOUBLE_EQ(o.vap[1] * o.vap[0], 1.0);
  EXPECT_EQ(o.d, 2.0);
  EXPECT_EQ(o.liq[2], 10.0);  // h_liq
  EXPECT_EQ(o.vap[3], 0.2);   // s_vap
  EXPECT_EQ(o.vap[4], 19.0);  // u_vap
  o = run("Ph", 3, 200);
  EXPECT_NEAR(lib.h, 200 * 0.0524 * 1000, 1e-9);
  EXPECT_EQ(lib.u, 0.0);  // the other slots start as the caller's
  // Checks the order h, s, u on the way out, where this library entry differs from the others.
  EXPECT_EQ(o.h, 150.0);
  EXPECT_EQ(o.s, 1.5);
  EXPECT_EQ(o.u, 100.0);
}

// CAPE-OPEN: the library's molar terms to per-kilogram ones.
TEST(PcpSaftAdapter, CapeOpenPerKilogram) {
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    reset(n);
    select(n == 1 ? std::vector<double>{1.0} : std::vector<double>{0.25, 0.75});
    // State returned at 26.85 degC (300 K), 2 bar, per kg; molar h = 1000, s = 2.
    const double M = n == 1 ? 0.044 : 0.25 * 0.044 + 0.75 * 0.058;
    lib.rT = 26.85;
    lib.rP = 2.0;
    // The answers are built backwards from round molar values, v = 0.01 m3/mol, h = 1000 J/mol and
    // s = 2 J/(mol K), so that the adapter's return to the molar basis has to find these again.
    lib.rv = 0.01 / M;
    lib.rh = 1000.0 / M / 1000.0;
    lib.rs = 2.0 / M / 1000.0;
    lib.ru = 0;
    const int len = 2 * n + 2;
    for (int k = 2; k < len; ++k) {
      lib.capeV[k] = 1e-4 * k;
      lib.capeH[k] = 100.0 * k;
      lib.capeS[k] = 0.5 * k;
      lib.capeG[k] = 50.0 * k;
    }
    for (int k = 0; k < n * len; ++k) lib.block[k] = k + 1;
    std::vector<double> dV(len, 7.0), dH(len, 7.0), dS(len, 7.0), dG(len, 7.0);
    // The first two elements of dV, and those of the other vectors, are not the routine's to
    // write; the checks below expect them unchanged.
    dV[0] = 1.5, dV[1] = 2.5;
    const int rows = 3, cols = 8;
    // Larger than the block of n rows and 2 n + 2 columns, and filled with 99: the adapter has to
    // set the surplus rows and columns to zero.
    std::vector<double> L(rows * cols, 99.0);
    auto view = [](std::vector<double>& a) {
      adapter_frame::RealView r;
      r.data = a.data();
      r.extent[0] = static_cast<std::ptrdiff_t>(a.size());
      return r;
    };
    adapter_frame::RealView Lv;
    Lv.data = L.data();
    Lv.extent[0] = rows;
    Lv.extent[1] = cols;
    Lv.stride[0] = 1;
    // Neighbouring columns lie 3 places apart, the caller's row count, while the library's block
    // steps by n; a straight copy would misplace the elements from the second column on.
    Lv.stride[1] = rows;
    char msg[64];
    const double in1 = 2, in2 = 26.85;
    pcp_saft_capeopenderiv("PT", &in1, &in2, view(dV), view(dH), view(dS), view(dG), Lv, msg, 2, sizeof msg);
    EXPECT_EQ(text(msg, sizeof msg), "No errors");
    EXPECT_EQ(lib.mode, 0);
    EXPECT_NEAR(lib.cape_T, 300.0, 1e-12);
    EXPECT_NEAR(lib.cape_P, 2e5, 1e-9);
    EXPECT_NEAR(lib.cape_v, 0.01, 1e-15);
    EXPECT_EQ(dV[0], 1.5);
    EXPECT_EQ(dV[1], 2.5);
    EXPECT_EQ(dG[0], 7.0);
    const double Mi[2] = {0.044, 0.058};
    // G = 1000 - 300 x 2 = 400 J/mol. It is not among the state's answers, so the adapter has to
    // form it from h, T and s.
    const double v = 0.01, h = 1000, s = 2, G = 400;  // G = h - T s with T = 300 K
    for (int i = 0; i < n; ++i) {
      // The vectors hold two groups of n, starting at 2 and at n + 2. The first is corrected by
      // the molar value times Mi / M, the second by the molar value times Mi / M - 1, both because
      // M itself changes with the amounts. For n = 2 and component 0 the factor is 0.044 / 0.0545
      // - 1 = -0.193.
      const double f = Mi[i] / M - 1;
      EXPECT_NEAR(dV[2 + i], (lib.capeV[2 + i] - v / M * Mi[i]) / M, 1e-12);
      EXPECT_NEAR(dH[2 + i], (lib.capeH[2 + i] - h / M * Mi[i]) / M / 1000, 1e-9);
      EXPECT_NEAR(dS[2 + i], (lib.capeS[2 + i] - s / M * Mi[i]) / M / 1000, 1e-12);
      EXPECT_NEAR(dG[2 + i], (lib.capeG[2 + i] - G / M * Mi[i]) / M / 1000, 1e-9);
      EXPECT_NEAR(dV[n + 2 + i], (lib.capeV[n + 2 + i] - v * f) / M, 1e-12);
      EXPECT_NEAR(dG[n + 2 + i], (lib.capeG[n + 2 + i] - G * f) / M / 1000, 1e-9);
    }
    if (n == 1) {
      // f = 0: element 4 is the library's value over M; element 3 less the molar value.
      EXPECT_NEAR(dG[3], lib.capeG[3] / M / 1000, 1e-9);
      EXPECT_NEAR(dG[2], (lib.capeG[2] - G) / M / 1000, 1e-9);
    }
    for (int c = 0; c < cols; ++c)
      for (int i = 0; i < rows; ++i) {
        const double expect = (i < n && c < len) ? (c == 1 ? 1e5 : 1.0) * (c * n + i + 1) : 0.0;
        EXPECT_EQ(L[i + rows * c], expect) << i << "," << c;
      }
  }
  // The phase of the specifier chooses the molar mass of the per-kg basis.
  reset(2);
  select({0.25, 0.75});
  lib.rT = 26.85, lib.rP = 2.0, lib.rv = 0.2, lib.rh = 10, lib.rs = 0.05;
  lib.ry[0] = 0.9, lib.ry[1] = 0.1;
  lib.capeV[2] = 1e-3;
  std::vector<double> a(6, 0.0), b(6, 0.0), c(6, 0.0), d(6, 0.0), L(24, 0.0);
  auto view = [](std::vector<double>& x, std::ptrdiff_t rows, std::ptrdiff_t cols) {
    adapter_frame::RealView r;
    r.data = x.data();
    r.extent[0] = rows;
    r.extent[1] = cols;
    r.stride[1] = rows;
    return r;
  };
  char msg[64];
  const double in1 = 2, in2 = 26.85;
  pcp_saft_capeopenderiv("PT_vap", &in1, &in2, view(a, 6, 1), view(b, 6, 1), view(c, 6, 1), view(d, 6, 1),
                         view(L, 4, 6), msg, 6, sizeof msg);
  // Two molar masses take part: the whole mixture's, 0.0545, turns the returned volume back to
  // molar, 0.2 x 0.0545 = 0.0109 m3/mol, and the vapour's, 0.0454 from the answered fractions 0.9
  // and 0.1, is the basis of the result.
  const double M = 0.0545, Mp = 0.9 * 0.044 + 0.1 * 0.058, v = 0.2 * M;
  EXPECT_NEAR(a[2], (1e-3 - v / Mp * 0.044) / Mp, 1e-13);
  // A failed state writes no array.
  lib.msg_out = "Temperature less than minimum temperature...";
  a.assign(6, 5.0);
  pcp_saft_capeopenderiv("PT", &in1, &in2, view(a, 6, 1), view(b, 6, 1), view(c, 6, 1), view(d, 6, 1), view(L, 4, 6),
                         msg, 2, sizeof msg);
  EXPECT_EQ(text(msg, sizeof msg), "Temperature less than minimum temperature...");
  EXPECT_EQ(a[3], 5.0);
  // The last library call was the state itself: after its failure the derivatives are not
  // requested.
  EXPECT_EQ(lib.entry, "pcps_tmdprop");
}

TEST(PcpSaftAdapter, PhaseEnvelopeWithinTheCallersExtents) {
  reset(2);
  select({0.4, 0.6});
  // Room for 5 of the library's 7 points and for 2 of its 20 places per point.
  std::vector<double> T(5, 0), P(5, 0), X(2 * 5, 0), Y(2 * 5, 0);
  adapter_frame::RealView t, p, x, y;
  t.data = T.data(), t.extent[0] = 5;
  p.data = P.data(), p.extent[0] = 5;
  for (auto* v : {&x, &y}) v->extent[0] = 2, v->extent[1] = 5, v->stride[1] = 2;
  x.data = X.data();
  y.data = Y.data();
  int npnt = 0;
  pcp_saft_phaseenvelope(&npnt, t, p, x, y);
  // The count is cut to the caller's room, so it can be used directly as a loop bound.
  EXPECT_EQ(npnt, 5);
  EXPECT_EQ(T[4], 4.0);
  EXPECT_EQ(P[4], 14.0);
  // Element 7 here is element 1 + 20 x 3 = 61 in the library's array, so both strides have to be
  // right.
  EXPECT_NEAR(X[1 + 2 * 3], 0.1 + 3, 1e-15);
  EXPECT_NEAR(Y[1 + 2 * 3], -0.1 - 3, 1e-15);
}

TEST(PcpSaftAdapter, FittingConversionsAndMessages) {
  reset(2);
  select({0.5, 0.5});
  char msg[128];
  // xy_kij: 1 bar and 25 degC reach the library as 1e5 Pa and 298.15 K.
  const double kij = 0.01, P = 1, T = 25;
  double x[2], y[2];
  pcp_saft_xy_kij(&kij, &P, &T, x, y, msg, sizeof msg);
  EXPECT_EQ(lib.P, 1e5);
  EXPECT_EQ(lib.T, 298.15);
  EXPECT_EQ(lib.q, 0.01);
  EXPECT_EQ(x[1], 0.7);
  EXPECT_EQ(text(msg, sizeof msg), "No errors");

  struct Case {
    const char* what;
    double q, lib_out;
    double expect;
  };
  double out = 0;
  const double q0 = 0, q1 = 1;
  lib.out = 250000;
  pcp_saft_p_kij(&kij, &T, &q0, &out, msg, sizeof msg);
  // Pascal to bar on the way out, 250000 / 1e5, while the temperature went in as kelvin.
  EXPECT_EQ(out, 2.5);
  EXPECT_EQ(lib.T, 298.15);
  lib.out = 300;
  pcp_saft_t_kij(&kij, &P, &q1, &out, msg, sizeof msg);
  EXPECT_NEAR(out, 26.85, 1e-12);
  EXPECT_EQ(lib.P, 1e5);
  EXPECT_EQ(lib.q, 1.0);
  lib.msg_out = "Bubble/dew point unknown error. Code = 999";
  pcp_saft_p_kij(&kij, &T, &q0, &out, msg, sizeof msg);
  // A library failure gets the prefix with a full stop; the adapter's own refusal below has a
  // colon.
  EXPECT_EQ(text(msg, sizeof msg), "Error in PCP-SAFT. Bubble/dew point unknown error. Code = 999");
  lib.msg_out = "No errors";
  // q other than 0 or 1: not-available and our text, the library not asked.
  for (double q : {0.5, -1.0, 2.0}) {
    // The fitting entries do not count in lib.calls, so an entry name that stays empty is the sign
    // that none was reached.
    lib.entry.clear();
    out = 3;
    pcp_saft_p_kij(&kij, &T, &q, &out, msg, sizeof msg);
    EXPECT_EQ(out, NA);
    EXPECT_EQ(text(msg, sizeof msg), "Error in PCP-SAFT: q must be 0 (bubble point) or 1 (dew point)");
    pcp_saft_t_kij(&kij, &P, &q, &out, msg, sizeof msg);
    EXPECT_EQ(out, NA);
    EXPECT_EQ(lib.entry, "");
  }
  // Saturation fits: Pa -> bar, mol/m3 x M -> kg/m3 (M = 0.051 kg/mol).
  lib.out = 250000;
  // In mol/m3; times 0.051 kg/mol it makes 51 kg/m3.
  lib.out2 = 1000;
  double Psat = 0, rho = 0;
  const double m = 2, sig = 3.6, eps = 208, eab = 2500, kab = 0.03, mu = 1.5;
  pcp_saft_prho_mset(&m, &sig, &eps, &T, &Psat, &rho, msg, sizeof msg);
  EXPECT_EQ(Psat, 2.5);
  EXPECT_NEAR(rho, 51.0, 1e-12);
  EXPECT_EQ(lib.T, 298.15);
  pcp_saft_prho_mseekt(&m, &sig, &eps, &eab, &kab, &T, &Psat, &rho, msg, sizeof msg);
  EXPECT_EQ(lib.entry, "pcps_prho_mseekt");
  EXPECT_NEAR(lib.u, 2 + 3.6 + 208 + 2500 + 0.03, 1e-12);
  pcp_saft_prho_msemut(&m, &sig, &eps, &mu, &T, &Psat, &rho, msg, sizeof msg);
  EXPECT_EQ(lib.entry, "pcps_prho_msemut");
  // A failure: the prefix, the not-available values stay so.
  lib.msg_out = "Temperature greater than critical temperature...";
  // Dividing by 1e5 or multiplying by M would turn these into ordinary-looking numbers, so the
  // not-available value has to be recognised before the conversion.
  lib.out = NA;
  lib.out2 = NA;
  pcp_saft_prho_mset(&m, &sig, &eps, &T, &Psat, &rho, msg, sizeof msg);
  EXPECT_EQ(text(msg, sizeof msg), "Error in PCP-SAFT. Temperature greater than critical temperature...");
  EXPECT_EQ(Psat, NA);
  EXPECT_EQ(rho, NA);
}

TEST(PcpSaftAdapter, HsxyComputesNothing) {
  reset(2);
  select({0.5, 0.5});
  std::vector<double> x(20, 1.0), y(20, 1.0);
  adapter_frame::RealView xv, yv;
  xv.data = x.data(), xv.extent[0] = 20;
  yv.data = y.data(), yv.extent[0] = 20;
  // h and s go in per mole and come back per kilogram in the same variables: 5100 / (0.051 x 1000)
  // = 100 and 51 / 51 = 1.
  double h = 5100, s = 51, a = 0;
  char msg[64];
  pcp_saft_hsxy_mp(&a, &a, &a, &h, &s, xv, yv, msg, sizeof msg);
  EXPECT_EQ(text(msg, sizeof msg), "No errors");
  EXPECT_NEAR(h, 100.0, 1e-12);
  EXPECT_NEAR(s, 1.0, 1e-14);
  // All 20 places are overwritten though only two components are selected.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(x[i], NA);
    EXPECT_EQ(y[i], NA);
  }
}

TEST(PcpSaftAdapter, RegisteredForBothModelNames) {
  using adapter_frame::Model;
  // Compares addresses: both model names have to lead to the one table of this adapter, not to two
  // tables with equal contents.
  EXPECT_EQ(adapter_frame::adapter_ops(Model::PCP_SAFT), &pcp_saft_ex::ops);
  EXPECT_EQ(adapter_frame::adapter_ops(Model::sPCP_SAFT), &pcp_saft_ex::ops);
}

}  // namespace
