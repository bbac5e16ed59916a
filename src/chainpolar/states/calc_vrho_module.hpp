#pragma once
// Density of the PCP-SAFT fluid at given T and P: the one-pass pressure on the
// packing fraction eta (P, dP/deta, d2P/deta2) and the Newton search on eta.
//
// Units: T [K], P [Pa], v [m3/mol], number density rho [molecules per cubic
// angstrom], rho = eta c with c = 1 / (pi/6 sum x_i m_i d_i^3), v = 6.022045e-7 / rho.
// Root codes: 1 the liquid-like root (search from eta 0.7), 2 the vapour-like
// root (from 1e-5); calc_rho also takes -1: both, and the one of lower
// sum x_i ln phi_i (a tie goes to the vapour-like root).
//
// The prepared temperature terms of a search (DensityTerms) are built once per
// call: the diameter ratios D(n,n) = d_i d_j/(d_i + d_j), the moment factors
// zeta_k/rho (k = 0, 1, 2), c, the temperature-dependent dispersion energies
// eps_i, the dispersion sums m2es3, m2e2s3 and the association prefactors
// pre(i,j,A,B) = kap_hb sigma_ij^3 (exp(eps_hb/T) - 1), packed with extent n
// (i + n (j + n (A + 5 B))). With association, calc_p_eta12 and the term
// evaluations write the store's contact-value, association-strength and
// site-fraction caches in their declared (20, ...) shapes; without it the
// pressure keeps the contact values of the diagonal to itself. Nothing reads the
// caches afterwards.
#include <string>
#include <string_view>

#include "chainpolar/fluid_module.hpp"

namespace calc_vrho_module {

inline constexpr std::string_view kNoConvergence = "No convergence calculating density from T and P";
inline constexpr std::string_view kUnknownPhase = "Error in PCP-SAFT: unknown phase code";
inline constexpr std::string_view kClosePacking = "No density root below close packing (packing fraction 0.74)...";
// A given density at or beyond that bound.
inline constexpr std::string_view kBeyondClosePacking = "Density at or beyond close packing (packing fraction 0.74)...";
// A root beyond close packing is not a state of the fluid; the liquid search
// that ends there runs again from kDenseRetry.
inline constexpr double kClosePackingEta = 0.74;
inline constexpr double kDenseRetry = 0.5;

struct DensityTerms {
  double D[fluid_module::kMaxComp * fluid_module::kMaxComp];
  double zeta0r = 0, zeta1r = 0, zeta2r = 0, c = 0;
  double eps[fluid_module::kMaxComp];
  double m2es3 = 0, m2e2s3 = 0;
  double pre[fluid_module::kMaxComp * fluid_module::kMaxComp * fluid_module::kMaxSite * fluid_module::kMaxSite];
};

// set_mmean(n, x, 0) and the prepared terms at T (D and the moment factors only
// without the simplified variant, pre only with association).
void prepare_terms(int n, const double* x, double T, DensityTerms& t);

// P [Pa], dP/deta and d2P/deta2 at (T, eta) from the prepared terms; the store's
// mmean and dispersion sets must be those of x.
void calc_p_eta12(int n, const double* x, double T, double eta, const double* D, double zeta0r, double zeta1r,
                  double zeta2r, double c, const double* eps, double m2es3, double m2e2s3, const double* pre,
                  double& P, double& dP, double& d2P);

// ---- the separate term evaluations of calc_p_eta12 (primes: d/deta)
// Contact values g, g', g'', g''' into the store caches gij .. gij_etaetaeta
// (20,20): the (1,1) element only for the simplified variant or n = 1; else the
// diagonal, or every pair with association.
void calc_gij_eta123(int n, const double* D, double zeta2, double eta, double* g, double* g1, double* g2, double* g3);
// Mixture contact values of every pair (extent n) with their scaled density
// derivatives rho^k d^k g/drho^k = eta^k g^(k); n = 1 the pure closed form.
void calc_gij_rho123(int n, const double* D, double zeta2, double eta, double* g, double* g1, double* g2, double* g3);
// The same for the diagonal entries only.
void calc_gii_rho123(int n, const double* D, double zeta2, double eta, double* g, double* g1, double* g2, double* g3);
// The single contact value of the simplified variant and eta g', eta^2 g'', eta^3 g'''.
void calc_g_rho123_simp(double eta, double& g, double& g1, double& g2, double& g3);
// C1 and C1', C1'', C1''' with mmean.
void calc_c_eta123(double eta, double& c1, double& c1p, double& c1pp, double& c1ppp);
// I2 and the first three eta-derivatives of eta I1 and eta I2 with apar, bpar.
void calc_intgpert_eta123(double eta, double& i2, double& ei1p, double& ei2p, double& ei1pp, double& ei2pp,
                          double& ei1ppp, double& ei2ppp);
// Association part of Z and its two eta-derivatives from the contact-value caches
// g .. g''' (20,20); fills the strength and site-fraction caches.
void calc_z_ass_eta12(int n, const double* x, double rho, double c, const double* pre, const double* g,
                      const double* g1, const double* g2, const double* g3, double& z, double& z1, double& z2);
// Polar part of Z and its two eta-derivatives.
void calc_z_pol_eta12(int n, const double* x, double T, double rho, double eta, const double* eps, double& z,
                      double& z1, double& z2);

// Newton search on eta from the start value in eta (left as the last iterate).
// msg: "No errors" or kNoConvergence after 101 pressure evaluations.
void densiter(int n, const double* x, double T, double P, const double* D, double zeta0r, double zeta1r,
              double zeta2r, double c, const double* eps, double m2es3, double m2e2s3, const double* pre,
              double& eta, std::string& msg);

// A liquid-start search that ends on a gas-like root (packing fraction below
// kGasLikeEta) although the fluid has a denser, mechanically stable root below close
// packing answers that root: at low temperatures the pressure flattens near close
// packing and the first Newton step from the liquid start leaves the dense side.
// dense_root looks for it by Newton steps from kDenseRetry that keep to the dense
// side (above `floor`, on rising pressure), on the prepared terms t of composition x
// at T (the store's mean segment number and dispersion sets those of x); false
// when none is reached.
inline constexpr double kGasLikeEta = 0.1;
bool dense_root(int n, const double* x, double T, double P, const DensityTerms& t, double floor, double& eta);

// Molar volume of root `phase` (1 or 2) of the store's composition. Another code:
// v = -8888.8 and kUnknownPhase. A root beyond close packing is never taken: the
// search runs again from kDenseRetry, and without a root below close packing
// msg is kClosePacking (v from the first search). The liquid root is the dense
// root where a gas-like one was reached first (dense_root).
void calc_v(double T, double P, int phase, double& v, std::string& msg);

// Number density of root `phase` (1, 2 or -1: both searches, then the root of
// lower sum x_i ln phi_i, a tie going to the vapour-like root) of composition x.
// Reports nothing; another code gives rho = -8888.8. Searches as calc_v's (a
// root below close packing where one is reached).
void calc_rho(int n, const double* x, double T, double P, int phase, double& rho);
// What calc_rho(-1) formed at the root it answers with while choosing it: a (the
// value of calc_a) where it compared two roots, and with it da/dx_k (k < n, the
// values of calc_da_dx) where the fractions do not sum to 1. For the caller's ln
// phi at that root (nothing is kept beyond the call).
struct RootParts {
  bool has_a = false, has_ak = false;
  double a = 0;
  double ak[fluid_module::kMaxComp];
};
void calc_rho(int n, const double* x, double T, double P, int phase, double& rho, RootParts& parts);

// Both searches of calc_rho(-1) for `count` compositions x[0..count) (1 to 3) at
// (T, P), made side by side ahead of their calc_rho calls, which then take how
// they ended from here (n, x, T and P bit for bit); true also where all of them
// were made before and are kept; false, with nothing made, where they cannot be
// made so (prefetch_possible). What is made holds only while no store parameter
// is written: the caller drops it (forget_prefetched_searches) when done with the
// compositions.
bool prefetch_searches(int n, int count, const double* const* x, double T, double P);
// Whether the searches of n components of the store's fluid can be made side by
// side here: a mixture without association, polar terms or the simplified
// variant, on a processor with AVX.
bool prefetch_possible(int n);
void forget_prefetched_searches();

// The searches of one state request at (T, P). While a FeedSearches is alive, the
// first calc_rho(-1) of the store's composition keeps how both of its searches
// ended (packing fraction, message, c of the terms), and calc_v takes the search
// of its phase from there when n, the store's z (bit for bit), T and P are those
// of the kept searches: calc_v's search is the same search from the same start on
// the same terms. It holds only while no store parameter is written, so it lives
// for one request; forget_feed_searches drops what is kept (before anything that
// may write the store).
class FeedSearches {
 public:
  FeedSearches();
  ~FeedSearches();
  FeedSearches(const FeedSearches&) = delete;
  FeedSearches& operator=(const FeedSearches&) = delete;
};
void forget_feed_searches();
// True while a FeedSearches is alive (nothing need be kept otherwise).
bool feed_searches_open();
// ln phi of the kept searches' composition at (T, P) and density rho: kept once
// (the first call for that composition, T and P after the searches were kept),
// and given back for the same n, x, T, P and rho bit for bit (true; else false
// and lnphi untouched).
void keep_feed_lnphi(int n, const double* x, double T, double P, double rho, const double* lnphi);
bool feed_lnphi(int n, const double* x, double T, double P, double rho, double* lnphi);

}  // namespace calc_vrho_module
