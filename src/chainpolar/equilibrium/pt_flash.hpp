#pragma once
// Isothermal two-phase flash of the PCP-SAFT mixture: Wilson start, successive
// substitution with a Rachford-Rice solution per step, tangent-plane stability
// test, acceleration by the dominant eigenvalue and second-order minimisation of
// the Gibbs energy of the split. Everything below the entry routines works in K
// and bar and reaches the equation of state only through the model bridge
// (eos_bridge), except calc_flash_dravek, which calls calc_lnphi itself.
//
// Arrays hold n <= 20 values (the size of the fluid store). Matrices of diacor
// are column-major with leading dimension ndim. Diagnostics switches write
// progress lines to standard output; the library always passes false.
#include <string>
#include <string_view>

namespace pt_flash {

inline constexpr std::string_view kNoErrors = "No errors";
inline constexpr std::string_view kNoConvMinimizer =
    "Michelsen's Flash calculation: no convergence second order minimizer";
inline constexpr std::string_view kNoConvStability = "Michelsen's Flash calculation: no convergence stability analysis";
inline constexpr std::string_view kNoSplit = "Michelsen's Flash calculation: no phase split detected...";
inline constexpr std::string_view kNaN = "Michelsen's Flash calculation: unexpected error, NaN's calculated...";

// Rachford-Rice solution for the ratios K = exp(lnK): q in as start value, out as
// the vapour fraction (0 all liquid, 1 all vapour); x liquid, y vapour.
void solrac(int n, double* x, double* y, const double* z, const double* lnK, double& q);

// One substitution step: Rachford-Rice for lnK_in, then lnK_out = ln phi(x) -
// ln phi(y), dlnK = lnK_out - lnK_in, sumsq = sum z dlnK^2, maxdev = max |dlnK|,
// the tangent-plane distances of x and y against the feed potentials d (components
// with z = 0 left out) and gmix = (1 - q) tpd_x + q tpd_y.
void dirsub(int n, double T, double P, double* x, double* y, const double* z, const double* lnK_in, double* lnK_out,
            double& q, double* dlnK, double& sumsq, double& maxdev, const double* d, double& tpd_x, double& tpd_y,
            double& gmix);

// Trust-region step: mu >= 0 with B + mu I positive definite and |p| near h
// (relative tolerance tol on |p|^2 / h^2), or mu = 0 when the plain step is shorter
// than h. B is not changed; A is work; w1 holds p at return and w2 (B + mu I)^-1 p.
void diacor(int n, int ndim, const double* B, double* A, const double* g, double h, double tol, double& mu, double* p,
            double* w1, double* w2, double& plen);

// Second-order minimisation of the Gibbs energy of the split l + v = z (mole
// numbers of one mole of feed). status 0 converged, 1 not within max_it iterations.
// gfeed is used in the diagnostic line only.
void solmin(int n, int& status, double T, double P, double* l, double* v, const double* z, double gfeed, bool diag,
            double tol0 = 1e-7, int max_it = 2000);

// Tangent-plane stability analysis from the trial phase W (mole numbers, in/out).
// mode 0 reports instability as soon as it shows. status 2 converged (or trivial
// solution), 1 instability found before convergence, 0 no convergence; unstable 1
// when a trial phase with negative distance tm was found.
void hebmin(int n, int mode, int& status, int& unstable, double T, double P, double* W, const double* z,
            const double* d, double& tm, bool diag);

// One substitution step of the stability analysis from ln W.
void stasub(int n, double T, double P, const double* z, const double* lnW, double* W, double* lnW_new, double* dlnW,
            const double* d, double& sumsq, double& maxdev, double& tm);

// The flash procedure behind the drivers below, on a feed z in bar: code 0
// converged, 1 minimiser not converged, 2 stability analysis not converged, 3 no
// split (both trial phases stable); two tells whether a split was taken up.
// general = true is the variant of the general flash's stability test (Wilson
// constant 5.37, no code 2, its own diagnostic widths; lnK_out, when given,
// receives the last ln K).
int flash_run(int mode, int n, double T, double P, const double* z, double* x, double* y, double& q, bool& two,
              bool diag, int& status, bool general, double* lnK_out);

// Flash of the store's feed at T [K] and P [Pa]. A negative x[0] on entry starts
// from the given x and y. msg: "No errors" or one of the texts above.
void calc_pt_flash(double T, double P, double* x, double* y, double& q, std::string& msg);

// The split of the store's feed at T [K] and P [Pa] from the ratios exp(lnK): a
// few substitution steps, then the second-order minimiser to a gradient of 1e-10
// in ln fugacity. True with x, y, q when it ends on two phases whose Gibbs
// energy lies more than kSplitGibbs (RT) below the feed's.
inline constexpr double kSplitGibbs = 1e-11;
bool split_from_lnk(double T, double P, const double* lnK, double* x, double* y, double& q);

// The flash on a given feed in bar with status codes (1 minimiser, 2 stability
// analysis, 3 no split; written only then, and 0 when mode >= 1). mode <= 0
// Wilson start; 1 given x and y; >= 2 as 1, and a first step that already lowers
// the Gibbs energy goes straight to the final solution.
void flmain(int mode, int n, double T, double P, const double* z, double* x, double* y, double& q, int& twophase,
            bool diag, int& status);

// calc_pt_flash without the completion of a single phase; twophase 1 when split.
void calc_flash_michelsen(double T, double P, double* x, double* y, double& q, int& twophase, std::string& msg);

// Plain substitution flash without stability test, start q interpolated between
// the bubble and dew pressures P1 and P2 [Pa]. status 440: q left -10..10; 441: no
// convergence in 100 iterations (not written otherwise).
void calc_flash_dravek(double T, double P, double P1, double P2, double* x, double* y, double& q, int& status);

}  // namespace pt_flash
