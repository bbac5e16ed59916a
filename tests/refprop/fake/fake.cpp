// A stand-in for a user's REFPROP library: two analytic components, FAKEA and
// FAKEB, in REFPROP's units (K, kPa, mol/L, J/mol, g/mol), under the exported
// names and forms the binding uses. Every state is one phase: flashes and ABFL1
// solve for (T, D) by Newton's method and report q = 2, Dl = Dv = D, x = y = z.
// TQFLSH and PQFLSH answer the state on the critical isochore.
//
//   alpha_r = -ln(1 - delta/3) - 9/8 delta tau^1.5  (critical point at tau = delta = 1)
//   alpha_0 of component i = ln(D/Dc_i) + 3 ln(Tc_i/T) + 2 ln(1 - exp(-theta_i/T)),
//   of a mixture sum z_i (alpha_0i + ln z_i); Tred = sum z Tc, 1/Dred = sum z/Dc.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "common/export.hpp"

namespace {

using Len = std::int64_t;
// Flash fills and take_next copies this many entries of x and y, so a caller's composition buffers
// must hold at least 20 doubles even for a pure fluid.
constexpr int ncmax = 20;
// In J/(mol K). With D in mol/L the product D R T comes out in J/L, which is kPa, so eval needs no
// pressure conversion.
constexpr double R = 8.314462618;

// Tc and theta are in K, Dc in mol/L, M in g/mol. omega and dipole enter no equation here; INFO
// only reports them.
struct Component {
  const char* file;
  double Tc, Dc, M, omega, dipole, theta;
};
// SETUP compares these names with the last part of a path, case included, and also requires the
// file to exist on disk.
constexpr Component known[] = {
    {"FAKEA.FLD", 400.0, 5.0, 50.0, 0.2, 1.0, 800.0},
    {"FAKEB.FLD", 300.0, 8.0, 30.0, 0.1, 0.0, 600.0},
};

// A scripted answer waiting for one routine. Values left at their defaults keep what the routine
// computed, except ierr and herr, which replace its own even when zero and empty.
struct Next {
  int ierr = 0;
  std::string herr;
  double q = NAN;
  bool xy = false;
  std::array<double, ncmax> x{}, y{};
};

// The inputs of a routine's latest call, stored before anything is solved, so failed and scripted
// calls leave a record too.
struct Last {
  double a = 0, b = 0;
  int k = -1;
  std::string text;
};

// The one state shared by all exported routines of the loaded library, with no locking. SETUP sets
// nc and comp; the three maps are keyed by the routine name without its dll suffix.
struct State {
  int nc = 0;
  std::array<Component, ncmax> comp{};
  std::string eta_model = "VS5", tcx_model = "TC5";
  std::map<std::string, int> calls;
  std::map<std::string, Next> next;
  std::map<std::string, Last> last;
} st;

void count(const char* routine) { ++st.calls[routine]; }

// Writes a Fortran-style field: blank-padded, cut to len and without a closing NUL. "NUL" in a
// field of 5 becomes "NUL" and two blanks.
void put(char* field, Len len, std::string_view s) {
  for (Len i = 0; i < len; ++i) field[i] = i < static_cast<Len>(s.size()) ? s[i] : ' ';
}

// Reads such a field back. The cut at the first NUL comes before the blank trimming, so blanks in
// front of the NUL go as well.
std::string text(const char* field, Len len) {
  std::string s(field, static_cast<std::size_t>(len));
  auto nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Applies a pending answer of `routine`: true when there was one.
bool take_next(const char* routine, int* ierr, char* herr, Len herr_len, double* q, double* x, double* y) {
  // Callers invoke this after clearing ierr and herr, and mostly after writing their results,
  // since it overwrites them. Erasing the entry is what makes an answer serve a single call.
  auto it = st.next.find(routine);
  if (it == st.next.end()) return false;
  *ierr = it->second.ierr;
  put(herr, herr_len, it->second.herr);
  // q is null for routines that have no quality output, and a scripted q is then dropped.
  if (q != nullptr && !std::isnan(it->second.q)) *q = it->second.q;
  if (it->second.xy) {
    if (x != nullptr) std::memcpy(x, it->second.x.data(), sizeof(double) * ncmax);
    if (y != nullptr) std::memcpy(y, it->second.y.data(), sizeof(double) * ncmax);
  }
  st.next.erase(it);
  return true;
}

// At least 1, so that the loops over components visit the first slot even before a SETUP has
// succeeded.
int ncomp() { return st.nc > 0 ? st.nc : 1; }

struct Reducing {
  double Tred, Dred, M;
};
// Linear mixing, with z taken as summing to 1 and not normalised. For z = {0.25, 0.75} of FAKEA
// and FAKEB: Tred = 100 + 225 = 325 K, 1/Dred = 0.05 + 0.09375, so Dred is about 6.96 mol/L, and M
// = 12.5 + 22.5 = 35 g/mol.
Reducing reducing(const double* z) {
  double T = 0, invD = 0, M = 0;
  for (int i = 0; i < ncomp(); ++i) {
    T += z[i] * st.comp[i].Tc;
    invD += z[i] / st.comp[i].Dc;
    M += z[i] * st.comp[i].M;
  }
  return {T, 1.0 / invD, M};
}

// tau^i delta^j d^(i+j) alpha_r / dtau^i ddelta^j.
double phir(int i, int j, double tau, double delta) {
  // Factors that tau^i d^i/dtau^i brings out of tau^1.5: 1, 1.5, 1.5 * 0.5 = 0.75 and 0.75 * -0.5
  // = -0.375.
  static constexpr double ftau[4] = {1.0, 1.5, 0.75, -0.375};
  double v = 0;
  // This term is linear in delta, so its value and its first delta derivative times delta are
  // equal, and higher delta orders vanish.
  if (j <= 1 && i <= 3) v += -9.0 / 8.0 * delta * std::pow(tau, 1.5) * ftau[i];
  // The logarithm does not depend on tau, so it adds only to i = 0. It needs delta < 3, where 1 -
  // b is still positive; solve keeps to that range.
  if (i == 0) {
    const double b = delta / 3.0;
    if (j == 0)
      v += -std::log(1.0 - b);
    else {
      // The j-th term is (j-1)! (b/(1-b))^j. At tau = delta = 1 the ratio is 0.5, so phir(0,1) =
      // 0.5 - 1.125 = -0.625 and Z = 0.375.
      double fact = 1;
      for (int k = 2; k < j; ++k) fact *= k;
      v += fact * std::pow(b / (1.0 - b), j);
    }
  }
  return v;
}

// tau^i delta^j d^(i+j) alpha_0 / dtau^i ddelta^j at T, D; ln(delta) only for i = j = 0.
double phi0(int i, int j, double T, double D, const double* z) {
  // alpha_0 is a sum of a function of T and a function of D, so mixed derivatives are zero.
  if (i > 0 && j > 0) return 0.0;
  if (j > 0) {
    // delta^j times the j-th derivative of ln(delta). It is the same for each component, so z
    // drops out once the fractions sum to 1.
    static constexpr double c[4] = {0, 1.0, -1.0, 2.0};
    return j <= 3 ? c[j] : 0.0;
  }
  double v = 0;
  for (int k = 0; k < ncomp(); ++k) {
    // Skips absent components: ln(0) is minus infinity, and multiplying it by a zero fraction
    // would turn the sum into NaN.
    if (z[k] <= 0) continue;
    const Component& c = st.comp[k];
    const double u = c.theta / T;
    // expm1 keeps the digits of exp(u) - 1 when theta/T is small; a plain subtraction would lose
    // them.
    const double em1 = std::expm1(u), eu = em1 + 1.0;
    double term = 0;
    // u is proportional to tau, so the tau derivatives can be taken in u. Orders 1 to 3 of 3
    // ln(tau) give the constants 3, -3 and 6; the rest comes from the theta term.
    switch (i) {
      case 0:
        term = std::log(D / c.Dc) + 3.0 * std::log(c.Tc / T) + 2.0 * std::log(-std::expm1(-u)) + std::log(z[k]);
        break;
      case 1: term = 3.0 + u * 2.0 / em1; break;
      case 2: term = -3.0 - u * u * 2.0 * eu / (em1 * em1); break;
      case 3: term = 6.0 + u * u * u * 2.0 * eu * (eu + 1.0) / (em1 * em1 * em1); break;
      default: term = 0;
    }
    v += z[k] * term;
  }
  return v;
}

// P in kPa, molar energies in J/mol, entropy and heat capacities in J/(mol K), w in m/s. ar and
// ard are kept for the fugacity in FGCTY.
struct Props {
  double T, D, P, e, h, s, cv, cp, w, Z, hjt, A, G, kappa, beta, dPdD, d2PdD2, dPdT, dDdT, dDdP, d2PdT2, d2PdTD;
  double M, ar, ard;
};

// Evaluates a single phase at the given T and D, without any test for two phases or for the range
// of T and D. D must be below 3 Dred for the logarithm in phir.
Props eval(double T, double D, const double* z) {
  const Reducing r = reducing(z);
  const double tau = r.Tred / T, delta = D / r.Dred;
  Props p{};
  p.T = T;
  p.D = D;
  p.M = r.M;
  const double a0 = phi0(0, 0, T, D, z), a0t = phi0(1, 0, T, D, z), a0tt = phi0(2, 0, T, D, z);
  const double ar = phir(0, 0, tau, delta), ard = phir(0, 1, tau, delta), ardd = phir(0, 2, tau, delta);
  const double ard3 = phir(0, 3, tau, delta), art = phir(1, 0, tau, delta), artt = phir(2, 0, tau, delta);
  const double ardt = phir(1, 1, tau, delta), ardtt = phir(2, 1, tau, delta), arddt = phir(1, 2, tau, delta);
  p.ar = ar;
  p.ard = ard;
  p.P = D * R * T * (1 + ard);
  p.Z = 1 + ard;
  p.e = R * T * (a0t + art);
  p.h = R * T * (1 + a0t + art + ard);
  p.s = R * (a0t + art - a0 - ar);
  p.cv = -R * (a0tt + artt);
  p.A = R * T * (a0 + ar);
  p.G = p.A + p.P / D;
  // Analytically zero at the critical point, where ard = -0.625 and ardd = 0.25 give 1 - 1.25 +
  // 0.25. The quantities below that divide by it, such as cp and kappa, diverge there.
  p.dPdD = R * T * (1 + 2 * ard + ardd);
  p.dPdT = D * R * (1 + ard - ardt);
  p.d2PdD2 = R * T / D * (2 * ard + 4 * ardd + ard3);
  p.d2PdT2 = D * R / T * ardtt;
  p.d2PdTD = R * (1 + 2 * ard + ardd - 2 * ardt - arddt);
  p.cp = p.cv + T * p.dPdT * p.dPdT / (D * D * p.dPdD);
  // J/mol divided by g/mol is J/g; the factor 1000 makes it J/kg, that is m2/s2, so the root is in
  // m/s.
  p.w = std::sqrt(1000.0 * p.cp / p.cv * p.dPdD / r.M);
  p.dDdT = -p.dPdT / p.dPdD;
  p.dDdP = 1.0 / p.dPdD;
  p.kappa = 1.0 / (D * p.dPdD);
  p.beta = p.dPdT / (D * p.dPdD);
  p.hjt = (T * p.dPdT / (D * D * p.dPdD) - 1.0 / D) / p.cp;
  return p;
}

// NaN for another letter never meets the convergence test in solve, so an unknown property code
// ends as a failed solution.
double value(char c, const Props& p) {
  switch (c) {
    case 'T': return p.T;
    case 'P': return p.P;
    case 'D': return p.D;
    case 'H': return p.h;
    case 'S': return p.s;
    case 'E': return p.e;
    default: return NAN;
  }
}

// Solves for (T, D) so that the two named properties take a and b; T or D given
// directly is kept. Newton's method in (ln T, ln D) with a difference Jacobian.
bool solve(char ca, char cb, double a, double b, const double* z, double& T, double& D) {
  const Reducing r = reducing(z);
  // Brings T to the first place or D to the second, so that only ca need be tested for T and only
  // cb for D. ('D','H') becomes ('H','D'), with a and b exchanged along with the letters.
  if (ca == 'D' || cb == 'T') {
    std::swap(ca, cb);
    std::swap(a, b);
  }
  const bool fixT = ca == 'T', fixD = cb == 'D';
  // A start on the supercritical, gas-like side. If solve returns false, T and D still hold these
  // starting or given values, not a solution.
  T = fixT ? a : 1.3 * r.Tred;
  D = fixD ? b : 0.3 * r.Dred;
  // The negated comparisons also reject NaN. A density of 3 Dred or more lies at or beyond the
  // pole of the logarithm.
  if (!(T > 0) || !(D > 0) || D >= 3 * r.Dred) return false;
  if (fixT && fixD) return true;
  const double Rs = R * r.Tred;
  // Makes residuals of pressure, entropy and energy dimensionless and of similar size, so that one
  // tolerance serves every pair. Pressure is compared by its logarithm, and 1e-300 stands in where
  // it is not positive.
  auto scale = [&](char c, double v) {
    if (c == 'P') return std::log(v > 0 ? v : 1e-300);
    if (c == 'S') return v / R;
    return v / Rs;
  };
  auto resid = [&](double lt, double ld, double out[2]) {
    const Props p = eval(std::exp(lt), std::exp(ld), z);
    out[0] = scale(ca, value(ca, p)) - scale(ca, a);
    out[1] = scale(cb, value(cb, p)) - scale(cb, b);
    // Replaces the enormous logarithmic residual of a non-positive pressure by a moderate one when
    // P is the first property.
    if (ca == 'P' && p.P <= 0) out[0] = -1;
  };
  double lt = std::log(T), ld = std::log(D);
  // Stays short of the pole at 3 Dred, so that the density clamp below and the small difference
  // step both remain in the valid range.
  const double ldmax = std::log(2.95 * r.Dred);
  for (int it = 0; it < 200; ++it) {
    double f[2];
    resid(lt, ld, f);
    if (std::fabs(f[0]) + std::fabs(f[1]) < 1e-13) {
      T = std::exp(lt);
      D = std::exp(ld);
      return true;
    }
    const double h = 1e-7;
    double ft[2], fd[2];
    resid(lt + h, ld, ft);
    resid(lt, ld + h, fd);
    // Rows are the two properties, columns ln T and ln D. Each column costs one more evaluation of
    // eval.
    double J[2][2] = {{(ft[0] - f[0]) / h, (fd[0] - f[0]) / h}, {(ft[1] - f[1]) / h, (fd[1] - f[1]) / h}};
    double dt = 0, dd = 0;
    // With T or D fixed only the other logarithm moves, by a one-dimensional Newton step on the
    // remaining property; otherwise the 2 by 2 system is solved by Cramer's rule.
    if (fixT) {
      dd = -f[1] / J[1][1];
    } else if (fixD) {
      dt = -f[0] / J[0][0];
    } else {
      const double det = J[0][0] * J[1][1] - J[0][1] * J[1][0];
      if (det == 0 || !std::isfinite(det)) return false;
      dt = -(f[0] * J[1][1] - f[1] * J[0][1]) / det;
      dd = -(J[0][0] * f[1] - J[1][0] * f[0]) / det;
    }
    const double big = std::max(std::fabs(dt), std::fabs(dd));
    if (!std::isfinite(big)) return false;
    // Limits a step to a factor of about 1.35 in T or D and scales both parts alike to keep the
    // direction. A step of (0.6, -0.15) becomes (0.3, -0.075).
    if (big > 0.3) {
      dt *= 0.3 / big;
      dd *= 0.3 / big;
    }
    lt += dt;
    ld = std::min(ld + dd, ldmax);
  }
  return false;
}

// Only sets the code and message; the caller decides whether to return or to go on filling its
// outputs.
void fail(int* ierr, char* herr, Len herr_len, int code, std::string_view why) {
  *ierr = code;
  put(herr, herr_len, why);
}

// One flash of the pair (a letter each; 'Q' a quality on the critical isochore):
// twelve outputs in the documented order.
void flash(const char* routine, char ca, char cb, double* a, double* b, double* z, int* k,
           std::array<double*, 12> o, int* ierr, char* herr, Len herr_len) {
  count(routine);
  // -1 marks a routine without a flag argument. The flag is recorded but has no influence on the
  // solution.
  st.last[routine] = {*a, *b, k != nullptr ? *k : -1, {}};
  *ierr = 0;
  put(herr, herr_len, "");
  const bool quality = cb == 'Q';
  double T = 0, D = 0;
  bool ok;
  if (quality) {
    const double Dred = reducing(z).Dred;
    // The given quality *b is recorded but not used here: the state comes from T or P at D = Dred.
    ok = solve(ca, 'D', *a, Dred, z, T, D);
  } else {
    ok = solve(ca, cb, *a, *b, z, T, D);
  }
  // After a failure the remaining outputs are still filled, from the reducing point, except that
  // the missing ones of T, P and D are set to 0. Dl and Dv then hold Dred.
  if (!ok) {
    fail(ierr, herr, herr_len, 248, std::string("[") + routine + " error 248] iteration did not converge");
    const Reducing r = reducing(z);
    T = r.Tred;
    D = r.Dred;
  }
  const Props p = eval(T, D, z);
  const std::string pair{ca, cb};
  int i = 0;
  // Properties given as inputs are left out, so later outputs move up. TPFLSH yields D, Dl, Dv, x,
  // y, q, e, h, s, cv, cp, w; PHFLSH starts with T and D and omits h, again twelve.
  for (char c : {'T', 'P', 'D'})
    if (pair.find(c) == std::string::npos) *o[i++] = ok ? value(c, p) : 0.0;
  *o[i++] = D;
  *o[i++] = D;
  double* x = o[i++];
  double* y = o[i++];
  // Fills all 20 entries and zeroes those beyond the fluid's components, so nothing from an
  // earlier call remains.
  for (int n = 0; n < ncmax; ++n) x[n] = y[n] = n < ncomp() ? z[n] : 0.0;
  double* q = nullptr;
  if (!quality) {
    q = o[i++];
    *q = 2.0;
  }
  for (char c : {'E', 'H', 'S'})
    if (pair.find(c) == std::string::npos) *o[i++] = value(c, p);
  *o[i++] = p.cv;
  *o[i++] = p.cp;
  *o[i++] = p.w;
  // Runs last, so a scripted code also replaces the 248 of a failed solution, while the outputs
  // not scripted keep their values.
  take_next(routine, ierr, herr, herr_len, q, x, y);
}

}  // namespace

// #name becomes the key for counts, records and scripted answers, so TPFLSH is exported as
// TPFLSHdll but looked up as "TPFLSH". The null pointer makes flash record -1 as the flag.
#define FLASH(name, ca, cb)                                                                                   \
  ENTHALPIX_EXPORT void name##dll(double* a, double* b, double* z, double* o1, double* o2, double* o3,       \
                                  double* o4, double* o5, double* o6, double* o7, double* o8, double* o9,    \
                                  double* o10, double* o11, double* o12, int* ierr, char* herr, Len len) {   \
    flash(#name, ca, cb, a, b, z, nullptr, {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12}, ierr, herr, \
          len);                                                                                               \
  }
// The same for routines that take an int flag between z and the outputs.
#define FLASHK(name, ca, cb)                                                                                    \
  ENTHALPIX_EXPORT void name##dll(double* a, double* b, double* z, int* k, double* o1, double* o2, double* o3, \
                                  double* o4, double* o5, double* o6, double* o7, double* o8, double* o9,      \
                                  double* o10, double* o11, double* o12, int* ierr, char* herr, Len len) {     \
    flash(#name, ca, cb, a, b, z, k, {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12}, ierr, herr, len);   \
  }
// The letters must follow the order of the arguments a and b, because flash pairs them by
// position.
FLASH(TPFLSH, 'T', 'P')
FLASH(PDFLSH, 'P', 'D')
FLASH(PHFLSH, 'P', 'H')
FLASH(PSFLSH, 'P', 'S')
FLASH(PEFLSH, 'P', 'E')
FLASH(TDFLSH, 'T', 'D')
FLASH(DHFLSH, 'D', 'H')
FLASH(DSFLSH, 'D', 'S')
FLASH(DEFLSH, 'D', 'E')
FLASH(HSFLSH, 'H', 'S')
FLASHK(THFLSH, 'T', 'H')
FLASHK(TSFLSH, 'T', 'S')
FLASHK(TEFLSH, 'T', 'E')
FLASHK(PQFLSH, 'P', 'Q')
FLASHK(TQFLSH, 'T', 'Q')

ENTHALPIX_EXPORT void SETUPdll(int* nc, char* hfld, char* hhmx, char* href, int* ierr, char* herr, Len fld_len,
                               Len hmx_len, Len ref_len, Len herr_len) {
  count("SETUP");
  (void)href;
  (void)ref_len;
  const std::string files = text(hfld, fld_len);
  st.last["SETUP"] = {0, 0, *nc, files};
  *ierr = 0;
  put(herr, herr_len, "");
  // A scripted positive code returns before any path is looked at, so the components of the
  // previous SETUP stay in force.
  if (take_next("SETUP", ierr, herr, herr_len, nullptr, nullptr, nullptr) && *ierr > 0) return;
  std::array<Component, ncmax> comp{};
  std::size_t from = 0;
  for (int i = 0; i < *nc; ++i) {
    // Paths are separated by '|'. When fewer than *nc are given, from stays at the end, the next
    // path is empty and the call ends with error 101.
    std::size_t to = files.find('|', from);
    const std::string path = files.substr(from, to == std::string::npos ? std::string::npos : to - from);
    from = to == std::string::npos ? files.size() : to + 1;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string base = path.substr(path.rfind('/') + 1);
    struct stat sb{};
    bool found = false;
    for (const Component& c : known)
      if (base == c.file && stat(path.c_str(), &sb) == 0) {
        comp[i] = c;
        found = true;
      }
    if (!found) return fail(ierr, herr, herr_len, 101, "[SETUP error 101] error in opening file " + path);
  }
  struct stat sb{};
  // The mixture file is required only for two or more components, and only its existence is
  // checked.
  if (*nc > 1 && stat(text(hhmx, hmx_len).c_str(), &sb) != 0)
    return fail(ierr, herr, herr_len, 102, "[SETUP error 102] error in opening mixture file");
  // Components are collected in a local array and stored here together, so a failing SETUP does
  // not leave a half-changed fluid.
  if (*ierr == 0) {
    st.nc = *nc;
    st.comp = comp;
  }
}

ENTHALPIX_EXPORT void WMOLdll(double* z, double* wmm) {
  count("WMOL");
  *wmm = reducing(z).M;
}

ENTHALPIX_EXPORT void CRITPdll(double* z, double* Tc, double* Pc, double* Dc, int* ierr, char* herr, Len len) {
  count("CRITP");
  // The model's critical point is the reducing point, also for a mixture, and Z there is 3/8.
  // FAKEA gives 0.375 * 5 * R * 400, about 6236 kPa.
  const Reducing r = reducing(z);
  *Tc = r.Tred;
  *Dc = r.Dred;
  *Pc = 3.0 / 8.0 * r.Dred * R * r.Tred;
  *ierr = 0;
  put(herr, len, "");
}

ENTHALPIX_EXPORT void LIMITSdll(char*, double*, double* Tmin, double* Tmax, double* Dmax, double* Pmax, Len) {
  // Fixed for any fluid. Dmax = 14 mol/L is below FAKEA's pole at 3 * 5 = 15 mol/L.
  count("LIMITS");
  *Tmin = 200.0;
  *Tmax = 1000.0;
  *Dmax = 14.0;
  *Pmax = 1e5;
}

ENTHALPIX_EXPORT void ABFL1dll(char* ab, double* a, double* b, double* z, int* kph, int*, double*, double*,
                               double* T, double* P, double* D, int* ierr, char* herr, Len ab_len, Len herr_len) {
  count("ABFL1");
  std::string code = text(ab, ab_len);
  st.last["ABFL1"] = {*a, *b, *kph, code};
  *ierr = 0;
  put(herr, herr_len, "");
  double t = 0, d = 0;
  // A code that is not exactly two letters after trimming fails with 249 without reaching solve.
  // Either order of the letters works, as solve exchanges them. On failure T, P and D are not
  // written.
  bool ok = code.size() == 2;
  if (ok) {
    ok = solve(code[0], code[1], *a, *b, z, t, d);
  }
  if (!ok) {
    fail(ierr, herr, herr_len, 249, "[ABFL1 error 249] iteration did not converge");
  } else {
    *T = t;
    *D = d;
    *P = eval(t, d, z).P;
  }
  take_next("ABFL1", ierr, herr, herr_len, nullptr, nullptr, nullptr);
}

ENTHALPIX_EXPORT void THERMdll(double* T, double* D, double* z, double* P, double* e, double* h, double* s,
                               double* Cv, double* Cp, double* w, double* hjt) {
  count("THERM");
  // There is no ierr argument, so a scripted answer for this routine would never be taken.
  const Props p = eval(*T, *D, z);
  *P = p.P;
  *e = p.e;
  *h = p.h;
  *s = p.s;
  *Cv = p.cv;
  *Cp = p.cp;
  *w = p.w;
  *hjt = p.hjt;
}

ENTHALPIX_EXPORT void THERM2dll(double* T, double* D, double* z, double* P, double* e, double* h, double* s,
                                double* Cv, double* Cp, double* w, double* Z, double* hjt, double* A, double* G,
                                double* xkappa, double* beta, double* dPdD, double* d2PdD2, double* dPdT,
                                double* dDdT, double* dDdP, double* d2PdT2, double* d2PdTD, double* spare3,
                                double* spare4) {
  count("THERM2");
  const Props p = eval(*T, *D, z);
  *P = p.P;
  *e = p.e;
  *h = p.h;
  *s = p.s;
  *Cv = p.cv;
  *Cp = p.cp;
  *w = p.w;
  *Z = p.Z;
  *hjt = p.hjt;
  *A = p.A;
  *G = p.G;
  *xkappa = p.kappa;
  *beta = p.beta;
  *dPdD = p.dPdD;
  *d2PdD2 = p.d2PdD2;
  *dPdT = p.dPdT;
  *dDdT = p.dDdT;
  *dDdP = p.dDdP;
  *d2PdT2 = p.d2PdT2;
  *d2PdTD = p.d2PdTD;
  *spare3 = *spare4 = 0.0;
}

ENTHALPIX_EXPORT void TRNPRPdll(double* T, double* D, double* z, double* eta, double* tcx, int* ierr, char* herr,
                                Len len) {
  count("TRNPRP");
  (void)z;
  // D is recorded but does not affect the results, which are linear in T: 300 K gives eta = 16 and
  // tcx = 0.025.
  st.last["TRNPRP"] = {*T, *D, -1, {}};
  *eta = 10.0 + 0.02 * *T;
  *tcx = 0.01 + 5e-5 * *T;
  *ierr = 0;
  put(herr, len, "");
  take_next("TRNPRP", ierr, herr, len, nullptr, nullptr, nullptr);
}

ENTHALPIX_EXPORT void SURFTdll(double* T, double* Dl, double* z, double* sigma, int* ierr, char* herr, Len len) {
  count("SURFT");
  st.last["SURFT"] = {*T, *Dl, -1, {}};
  // Zero at and above Tred, which also keeps pow from a negative base, where it would give NaN.
  // FAKEA at 200 K has t = 0.5 and sigma of about 0.025.
  const double t = 1.0 - *T / reducing(z).Tred;
  *sigma = t > 0 ? 0.06 * std::pow(t, 1.25) : 0.0;
  *ierr = 0;
  put(herr, len, "");
  take_next("SURFT", ierr, herr, len, nullptr, nullptr, nullptr);
}

ENTHALPIX_EXPORT void FGCTYdll(double* T, double* D, double* z, double* f) {
  count("FGCTY");
  const Props p = eval(*T, *D, z);
  // ln(phi) = alpha_r + (Z - 1) - ln Z, one coefficient shared by the whole mixture. It needs Z >
  // 0. Only the first ncomp() entries of f are written.
  const double lnphi = p.ar + p.ard - std::log(p.Z);
  for (int i = 0; i < ncomp(); ++i) f[i] = z[i] * p.P * std::exp(lnphi);
}

ENTHALPIX_EXPORT void PHI0dll(int* itau, int* idel, double* T, double* D, double* z, double* phi) {
  // Takes T and D themselves, whereas PHIK and PHIX take the reduced tau and delta.
  count("PHI0");
  *phi = phi0(*itau, *idel, *T, *D, z);
}

ENTHALPIX_EXPORT void PHIKdll(int* icomp, int* itau, int* idel, double* tau, double* delta, double* phi) {
  // In reduced variables the residual part is the same for each component and mixture, so icomp
  // has no effect.
  count("PHIK");
  (void)icomp;
  *phi = phir(*itau, *idel, *tau, *delta);
}

ENTHALPIX_EXPORT void PHIXdll(int* itau, int* idel, double* tau, double* delta, double* z, double* phi) {
  count("PHIX");
  (void)z;
  *phi = phir(*itau, *idel, *tau, *delta);
}

ENTHALPIX_EXPORT void REDXdll(double* z, double* Tred, double* Dred) {
  count("REDX");
  const Reducing r = reducing(z);
  *Tred = r.Tred;
  *Dred = r.Dred;
}

ENTHALPIX_EXPORT void RMIX2dll(double* z, double* Rout) {
  count("RMIX2");
  (void)z;
  *Rout = R;
}

ENTHALPIX_EXPORT void INFOdll(int* icomp, double* M, double* Ttrp, double* Tnbp, double* Tc, double* Pc, double* Dc,
                              double* Zc, double* omega, double* dipole, double* Rout) {
  count("INFO");
  // icomp counts from 1; a number outside 1 to 20 selects the first component.
  const Component& c = st.comp[*icomp >= 1 && *icomp <= ncmax ? *icomp - 1 : 0];
  *M = c.M;
  *Ttrp = 0.5 * c.Tc;
  *Tnbp = 0.75 * c.Tc;
  *Tc = c.Tc;
  *Pc = 3.0 / 8.0 * c.Dc * R * c.Tc;
  *Dc = c.Dc;
  *Zc = 3.0 / 8.0;
  *omega = c.omega;
  *dipole = c.dipole;
  *Rout = R;
}

ENTHALPIX_EXPORT void GETMODdll(int* icomp, char* htype, char* hcode, char* hcite, Len type_len, Len code_len,
                                Len cite_len) {
  count("GETMOD");
  (void)icomp;
  const std::string type = text(htype, type_len);
  // The component number is ignored, and any type other than ETA or TCX is answered with "NUL".
  put(hcode, code_len, type == "ETA" ? st.eta_model : type == "TCX" ? st.tcx_model : "NUL");
  put(hcite, cite_len, "test stand-in");
}

// Test hooks.
ENTHALPIX_EXPORT void fake_next_answer(const char* routine, int ierr, const char* herr, double q, const double* x,
                                       const double* y) {
  Next n;
  n.ierr = ierr;
  n.herr = herr != nullptr ? herr : "";
  n.q = q;
  // The compositions are copied only when both are given, 20 entries each, so the caller's arrays
  // may go away afterwards.
  if (x != nullptr && y != nullptr) {
    n.xy = true;
    std::memcpy(n.x.data(), x, sizeof(double) * ncmax);
    std::memcpy(n.y.data(), y, sizeof(double) * ncmax);
  }
  // A second answer for the same routine replaces one still waiting; they do not queue.
  st.next[routine] = n;
}

ENTHALPIX_EXPORT void fake_set_models(const char* eta, const char* tcx) {
  st.eta_model = eta;
  st.tcx_model = tcx;
}

ENTHALPIX_EXPORT int fake_calls(const char* routine) {
  auto it = st.calls.find(routine);
  return it == st.calls.end() ? 0 : it->second;
}

ENTHALPIX_EXPORT void fake_reset() {
  // The components from SETUP and the codes from fake_set_models survive a reset.
  st.calls.clear();
  st.next.clear();
  st.last.clear();
}

ENTHALPIX_EXPORT void fake_last_inputs(const char* routine, double* a, double* b, int* k) {
  // A routine not yet called gets a default entry here: inputs 0 and flag -1.
  const Last& l = st.last[routine];
  *a = l.a;
  *b = l.b;
  *k = l.k;
}

// The pointer belongs to the stored record, so copy the text before the routine is called again or
// fake_reset runs.
ENTHALPIX_EXPORT const char* fake_last_text(const char* routine) { return st.last[routine].text.c_str(); }
