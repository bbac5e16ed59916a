/*
 * Supplies the equation of state in stages that the caller chains together by passing each result
 * on as an argument. Temperature gives the diameters, diameters and density give the moments, and
 * the moments feed the contact values, which enter the association strengths and through them the
 * site fractions. The packing fraction eta, which is the third moment, drives the perturbation
 * integrals, C1 and the polar integrals. The mean segment number is different: set_mmean has no
 * result argument, so its value travels as state between calls. Many derivatives take lower orders
 * as input, so they must be computed in ascending order at one and the same T, rho and
 * composition.
 */
#pragma once
// The contribution terms of the PCP-SAFT equation of state: segment diameters
// and density moments, hard-sphere contact values, dispersion (combining rules,
// coefficient sets, perturbation integrals, compressibility term, mixing sums),
// association (strengths and site fractions) and the polar integrals and terms,
// each with its temperature, density and composition derivatives.
//
// Conventions of every procedure:
// - Scalars in by value, arrays by pointer; results last. Inputs are never
//   changed and only the named entries of a result are written.
// - Arrays are dense, column-major, 0-based, with extent n (the component count
//   of the call) for every component index: g(i,j) at i + n j; X(i,a) at i + n a
//   (a < 5); Delta(i,j,a,b) at i + n (j + n (a + 5 b)); composition-derivative
//   indices follow the base indices. Polar arrays put the type (0 dipole-dipole,
//   1 quadrupole-quadrupole, 2 dipole-quadrupole) first: J2(t,i,j) at t + 3 (i + n j).
// - icomp: 0 (or below) the mixture, k >= 1 component k alone (1-based, as the
//   callers count); n = 1 always the pure component 1.
// - T in K, rho in molecules per cubic angstrom, diameters in angstrom.
// - Temperature derivatives are plain at constant rho and x; composition
//   derivatives take every x_k as independent. The density derivatives of the
//   contact values and polar integrals are rho-scaled (rho^k d^k/drho^k); those
//   of the association strengths, site fractions and polar terms are plain.

namespace eos_base {

// ---------------------------------------------------------------- diameters, moments
void calc_d(int n, int icomp, double T, double* d);
// Needs the d of calc_d at the same T. In the usual PC-SAFT form d = sigma (1 - 0.12 exp(-3
// eps/T)), the slope is (d - sigma) 3 eps/T^2, so a d from another temperature would silently give
// a wrong slope.
void calc_dd_dt(int n, double T, const double* d, double* dd);
// Takes dd but not d: for the exponential form the second derivative is the first one times (3
// eps/T - 2)/T, so dd must be computed beforehand.
void calc_d2d_dt2(int n, double T, const double* dd, double* d2d);
// Differentiating that product once more brings in both dd and d2d, so the two lower orders have
// to be ready.
void calc_d3d_dt3(int n, double T, const double* dd, const double* d2d, double* d3d);
// Delivers the diameters and three derivatives in one call, so the caller need not chain the four
// separate procedures. All four arrays must have room for n values.
void calc_d_dt123(int n, int unused, double T, double* d, double* dd, double* d2d, double* d3d);
// The result comes first in the name: this gives eta from rho, calc_rho_eta the reverse. Eta is
// pi/6 rho sum(x m d^3); with m = 1, d = 3 and rho = 0.02 it is 0.5236 * 0.02 * 27 = 0.283. No
// diameters are passed in, so those held by the caller play no part.
void calc_eta_rho(int n, const double* x, int icomp, double T, double rho, double& eta);
// Inverse of calc_eta_rho at the same T, x and icomp. Eta is proportional to rho, so a single
// division by the sum over components is enough and no iteration is needed; eta = 0 gives rho = 0.
void calc_rho_eta(int n, const double* x, int icomp, double T, double eta, double& rho);
void calc_zeta(int n, const double* x, int icomp, double rho, const double* d, int k, double& zeta);
// Each d^k contributes k d^(k-1) dd, so the result vanishes for k = 0. Rho is held fixed, hence k
// = 3 yields the eta_t that later procedures expect.
void calc_dzeta_dt(int n, const double* x, double rho, const double* d, const double* dd, int k, double& out);
void calc_d2zeta_dt2(int n, const double* x, double rho, const double* d, const double* dd, const double* d2d, int k,
                     double& out);
// Third order of the chain rule on d^k, which mixes products of dd, d2d and d3d. With k = 3 it
// provides eta_ttt, with k = 2 zeta2_ttt.
void calc_d3zeta_dt3(int n, const double* x, double rho, const double* d, const double* dd, const double* d2d,
                     const double* d3d, int k, double& out);
// No x is passed because the moment is linear in x: entry i is pi/6 rho m_i d_i^k whatever the
// composition. Second composition derivatives are therefore zero, and none is declared.
void calc_dzeta_dx(int n, double rho, const double* d, int k, double* out);
// Temperature slope of the gradient above, again independent of x. Orders k = 2 and k = 3 supply
// the mixed moment derivatives that calc_d2gij_dtdx asks for.
void calc_d2zeta_dxdt(int n, double rho, const double* d, const double* dd, int k, double* out);
// Fills a symmetric n by n array. The contact-value procedures below take d itself and not this
// array.
void calc_dij(int n, const double* d, double* D);
void calc_ddij_dt(int n, const double* d, const double* dd, double* out);
void calc_d2dij_dt2(int n, const double* d, const double* dd, const double* d2d, double* out);
// Unlike the two lower orders, this one also reads the second derivative of the pair quantity, so
// calc_d2dij_dt2 must run first with the same diameters.
void calc_d3dij_dt3(int n, const double* d, const double* dd, const double* d2d, const double* d3d,
                    const double* d2D, double* out);

// ---------------------------------------------------------------- contact values
void calc_gij(int n, int icomp, const double* d, double zeta2, double zeta3, double* g);
// Zeta2 and eta both grow in proportion to rho at fixed T and x, so a change of eta along the
// density moves zeta2 with it. The two moments passed in must belong to the same state, and eta
// must stay below 1, where the contact value diverges.
void calc_dgij_deta(int n, int icomp, const double* d, double zeta2, double zeta3, double* out);
void calc_d2gij_deta2(int n, int icomp, const double* d, double zeta2, double zeta3, double* out);
void calc_d3gij_deta3(int n, int icomp, const double* d, double zeta2, double zeta3, double* out);
void calc_d4gij_deta4(int n, int icomp, const double* d, double zeta2, double zeta3, double* out);
// Carries the factor rho, which is why no rho is asked for. To get the plain derivative, divide by
// rho: a result of 0.6 at rho = 0.02 means a slope of 30.
void calc_dgij_drho(int n, int icomp, const double* d, double zeta2, double zeta3, double* out);
// Scaled by rho^2, so at rho = 0.02 the plain second derivative is the result divided by 0.0004.
// Orders three and four follow with rho^3 and rho^4.
void calc_d2gij_drho2(int n, int icomp, const double* d, double zeta2, double zeta3, double* out);
void calc_d3gij_drho3(int n, int icomp, const double* d, double zeta2, double zeta3, double* out);
void calc_d4gij_drho4(int n, int icomp, const double* d, double zeta2, double zeta3, double* out);
// Temperature acts through the diameters and through both moments, so dd, zeta2_t and eta_t must
// all be taken at constant rho from the same diameters.
void calc_dgij_dt(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                  double eta_t, double* out);
void calc_d2gij_dt2(int n, const double* d, const double* dd, const double* d2d, double zeta2, double zeta3,
                    double zeta2_t, double eta_t, double zeta2_tt, double eta_tt, double* out);
// Also reads g_tt, the result of calc_d2gij_dt2, so that call comes first and with the same
// moments and derivatives.
void calc_d3gij_dt3(int n, const double* d, const double* dd, const double* d2d, const double* d3d, double zeta2,
                    double zeta3, double zeta2_t, double eta_t, double zeta2_tt, double eta_tt, double zeta2_ttt,
                    double eta_ttt, const double* g_tt, double* out);

// The diameters do not depend on composition, so x acts through zeta2 and eta alone; their
// gradients come from calc_dzeta_dx with k = 2 and k = 3. The result has n^3 entries, (i,j,k) at i
// + n (j + n k): for n = 2, entry (1,0,1) sits at 5.
void calc_dgij_dx(int n, const double* d, double zeta2, double zeta3, const double* z2_k, const double* eta_k,
                  double* out);
// The same for the diagonal entries (i, i, k) only, the others left as they are.
void calc_dgii_dx(int n, const double* d, double zeta2, double zeta3, const double* z2_k, const double* eta_k,
                  double* out);
// Since both moments are linear in x, their gradients suffice here and no second derivatives of
// them are passed. The array grows to n^4 entries.
void calc_d2gij_dxdx(int n, const double* d, double zeta2, double zeta3, const double* z2_k, const double* eta_k,
                     double* out);
// Builds on g_xx from calc_d2gij_dxdx, which must be complete. The result has n^5 entries, already
// 243 for three components.
void calc_d3gij_dxdxdx(int n, const double* d, double zeta2, double zeta3, const double* z2_k, const double* eta_k,
                       const double* g_xx, double* out);
// Differentiates in T at constant rho and in x at constant T, so besides the separate derivatives
// it needs the mixed moment derivatives from calc_d2zeta_dxdt for k = 2 and k = 3.
void calc_d2gij_dtdx(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                     double eta_t, const double* z2_k, const double* eta_k, const double* z2_tk,
                     const double* eta_tk, double* out);
void calc_d2gij_drhodx(int n, const double* d, double zeta2, double zeta3, const double* z2_k, const double* eta_k,
                       double* out);
void calc_d3gij_drhodxdx(int n, const double* d, double zeta2, double zeta3, const double* z2_k,
                         const double* eta_k, const double* G, double* out);
void calc_d2gij_dtdeta(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                       double eta_t, double* out);
void calc_d2gij_dtdrho(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                       double eta_t, const double* P, double* out);
void calc_d3gij_dtdeta2(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                        double eta_t, double* out);
void calc_d3gij_dtdrho2(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                        double eta_t, const double* Q, double* out);
void calc_d3gij_dt2deta(int n, const double* d, const double* dd, const double* d2d, double zeta2, double zeta3,
                        double zeta2_t, double eta_t, double zeta2_tt, double eta_tt, double* out);
void calc_d3gij_dt2drho(int n, const double* d, const double* dd, const double* d2d, double zeta2, double zeta3,
                        double zeta2_t, double eta_t, double zeta2_tt, double eta_tt, const double* P,
                        const double* P_t, double* out);

// ---------------------------------------------------------------- combining rules
void ps_calc_kij(int n, double T, double* kij);
// The derivatives of kij take T alone and not the lower orders, so they may be called in any
// sequence.
void calc_dkij_dt(int n, double T, double* dkij);
void calc_d2kij_dt2(int n, double T, double* d2kij);
void calc_d3kij_dt3(int n, double T, double* d3kij);
void calc_sigeps(int n, int icomp, double T, double* eps, double* sig, double* epsij);
// Only epsij receives temperature derivatives; sig has none and is passed on as a constant in T.
// The dispersion sums use epsij, while the polar integrals take eps.
void calc_dsigeps_dt(int n, double T, const double* eps, const double* epsij, double* depsij);
void calc_d2sigeps_dt2(int n, double T, const double* eps, const double* epsij, const double* depsij,
                       double* d2epsij);
// Needs the whole chain of lower orders, so calc_sigeps, calc_dsigeps_dt and calc_d2sigeps_dt2
// have to run first at this T.
void calc_d3sigeps_dt3(int n, double T, const double* eps, const double* epsij, const double* depsij,
                       const double* d2epsij, double* d3epsij);

// ---------------------------------------------------------------- mean segment number
void set_mmean(int n, const double* x, int icomp);
// Has no input argument, so the mean segment number must already be set by set_mmean for the
// current x and icomp; a new composition needs a new call. In PC-SAFT each coefficient is a0 +
// (m-1)/m a1 + (m-1)(m-2)/m^2 a2, which for a mean of 2.6 weights a1 by 0.615 and a2 by 0.142. For
// a mean of 1 just a0 remains.
void calc_abpar(double* ca, double* cb);
// The mean segment number is linear in x, so the gradient is the slope in the mean times the
// segment number of each component. The higher orders multiply in one more segment number for each
// further index.
void calc_dabpar_dx(int n, double* dca, double* dcb);
void calc_d2abpar_dxdx(int n, double* d2ca, double* d2cb);
void calc_d3abpar_dxdxdx(int n, double* d3ca, double* d3cb);

// ---------------------------------------------------------------- perturbation integrals
void calc_intgpert(double eta, double& i1, double& i2);
// Receives eta alone, so the coefficients depend on the mean segment number set earlier. This
// holds for the other procedures of this group as well.
void calc_dintgpert_deta(double eta, double& i1, double& i2);
void calc_d2intgpert_deta2(double eta, double& i1, double& i2);
void calc_d3intgpert_deta3(double eta, double& i1, double& i2);
void calc_d4intgpert_deta4(double eta, double& i1, double& i2);
// The coefficients do not depend on temperature, so the chain rule through eta is all there is,
// and eta_t must be taken at constant rho.
void calc_dintgpert_dt(double eta, double eta_t, double& i1, double& i2);
void calc_d2intgpert_dt2(double eta, double eta_t, double eta_tt, double& i1, double& i2);
void calc_d3intgpert_dt3(double eta, double eta_t, double eta_tt, double eta_ttt, double& i1, double& i2);
// Composition enters twice, through the coefficients by way of the mean segment number and through
// eta. Both parts must describe the same x, so set_mmean has to match the state from which eta and
// its gradient came.
void calc_dintgpert_dx(int n, double eta, const double* e, double* i1, double* i2);
// Eta is linear in x at fixed rho and T, so its gradient is sufficient at this and the next order.
// The mixed products of coefficient slope and eta slope appear once for each ordering of the
// indices, which keeps the result symmetric.
void calc_d2intgpert_dxdx(int n, double eta, const double* e, double* i1, double* i2);
void calc_d3intgpert_dxdxdx(int n, double eta, const double* e, double* i1, double* i2);
void calc_d2intgpert_detadt(double eta, double eta_t, double& i1, double& i2);
void calc_d3intgpert_detadt2(double eta, double eta_t, double eta_tt, double& i1, double& i2);
void calc_d3intgpert_deta2dt(double eta, double eta_t, double& i1, double& i2);
void calc_d2intgpert_detadx(int n, double eta, const double* e, double* i1, double* i2);
// Requires the mixed derivative of eta from calc_d2zeta_dxdt with k = 3, because the eta slope in
// T itself changes with composition.
void calc_d2intgpert_dtdx(int n, double eta, const double* e, double eta_t, const double* eta_tx, double* i1,
                          double* i2);
void calc_d3intgpert_detadxdx(int n, double eta, const double* e, double* i1, double* i2);

// ---------------------------------------------------------------- compressibility term C1
void calc_c1(double eta, double& c1);
// C1 is a reciprocal 1/F, so its slope is -C1^2 F'; c1 must come from calc_c1 at this eta and mean
// segment number. For a mean of 1 and eta = 0.2, F is 1 + 1.52/0.4096 = 4.711 and C1 is 0.212.
void calc_dc1_deta(double eta, double c1, double& out);
// With C1 = 1/F the second derivative is 2 c1p^2/c1 - c1^2 F'', which explains why the first
// derivative is an input. Each higher order likewise reuses those below it.
void calc_d2c1_deta2(double eta, double c1, double c1p, double& out);
void calc_d3c1_deta3(double eta, double c1, double c1p, double c1pp, double& out);
void calc_d4c1_deta4(double eta, double c1, double c1p, double c1pp, double c1ppp, double& out);
// A plain product of eta_t and c1p. Eta is not passed, so c1p has to be the unscaled derivative.
void calc_dc1_dt(double eta_t, double c1p, double& out);
// Evaluates c1pp eta_t^2 + c1p eta_tt. With c1pp = 20, eta_t = -0.0002, c1p = -3 and eta_tt = 1e-6
// this is 8e-7 - 3e-6 = -2.2e-6.
void calc_d2c1_dt2(double eta_t, double eta_tt, double c1p, double c1pp, double& out);
void calc_d3c1_dt3(double eta_t, double eta_tt, double eta_ttt, double c1p, double c1pp, double c1ppp, double& out);
// Equals the second eta derivative times eta_t. It starts from c1 and c1p, whereas
// calc_d3c1_detadt2 and calc_d3c1_deta2dt expect the higher eta derivatives ready-made.
void calc_d2c1_detadt(double eta, double eta_t, double c1, double c1p, double& out);
void calc_d3c1_detadt2(double eta_t, double eta_tt, double c1pp, double c1ppp, double& out);
void calc_d3c1_deta2dt(double eta_t, double c1ppp, double& out);
void calc_dc1_dx(int n, double eta, const double* e, double c1, double c1p, double* out);
void calc_d2c1_detadx(int n, double eta, const double* e, double c1, double c1p, const double* G, double* out);
// The product eta_t c1p is differentiated in x, so two terms arise: eta_t times the mixed
// eta-composition derivative of C1, and c1p times eta_tx. Run calc_d2c1_detadx first.
void calc_d2c1_dtdx(int n, double eta_t, const double* eta_tx, double c1p, const double* Gp, double* out);
void calc_d2c1_dxdx(int n, double eta, const double* e, double c1, double c1p, const double* G, const double* Gp,
                    double* out);
void calc_d3c1_deta2dx(int n, double eta, const double* e, double c1, double c1p, double c1pp, const double* G,
                       const double* Gp, double* out);
void calc_d3c1_detadxdx(int n, double eta, const double* e, double c1, double c1p, double c1pp, const double* G,
                        const double* Gp, const double* Gpp, double* out);
// Last of the composition chain: it reads the first and second orders together with their eta
// derivatives, so all of these must exist at the same state.
void calc_d3c1_dxdxdx(int n, double eta, const double* e, double c1, double c1p, const double* G, const double* Gp,
                      const double* H, const double* Hp, double* out);

// ---------------------------------------------------------------- dispersion mixing sums
void calc_pertterm(int n, const double* x, int icomp, double T, const double* sig, const double* epsij,
                   double& m2es3, double& m2e2s3);
// The sums contain (epsij/T) to the first and second power, so they change with T even when epsij
// does not. With constant epsij and a first sum of 600 at T = 300, o1 is -600/300 = -2.
void calc_dpertterm_dt(int n, const double* x, double T, const double* sig, const double* epsij,
                       const double* depsij, double& o1, double& o2);
void calc_d2pertterm_dt2(int n, const double* x, double T, const double* sig, const double* epsij,
                         const double* depsij, const double* d2epsij, double& o1, double& o2);
void calc_d3pertterm_dt3(int n, const double* x, double T, const double* sig, const double* epsij,
                         const double* depsij, const double* d2epsij, const double* d3epsij, double& o1,
                         double& o2);
void calc_dpertterm_dx(int n, const double* x, double T, const double* sig, const double* epsij, double* o1,
                       double* o2);
// The sums are quadratic in x, so the second derivatives no longer depend on composition and x is
// absent from the arguments. Third derivatives are zero and none is declared.
void calc_d2pertterm_dxdx(int n, double T, const double* sig, const double* epsij, double* o1, double* o2);
void calc_d2pertterm_dtdx(int n, const double* x, double T, const double* sig, const double* epsij,
                          const double* depsij, double* o1, double* o2);

// ---------------------------------------------------------------- association strength
void calc_deltaab(int n, int icomp, double T, const double* sig, const double* g, double* delta);
// The strength is g times a factor that depends on T, so the product rule needs g as well as g_t.
// The result has 25 n^2 entries; for n = 2, entry (1,0,2,1) sits at 1 + 2 (0 + 2 (2 + 5)) = 29.
void calc_ddeltaab_dt(int n, double T, const double* sig, const double* g, const double* g_t, double* out);
void calc_d2deltaab_dt2(int n, double T, const double* sig, const double* g, const double* g_t,
                        const double* g_tt, double* out);
void calc_d3deltaab_dt3(int n, double T, const double* sig, const double* g, const double* g_t,
                        const double* g_tt, const double* g_ttt, double* out);
// Density acts on the strength through the contact value alone, so this is linear in g_r. There is
// no rho argument to remove a scaling, so a plain result requires a plain g_r: divide the result
// of calc_dgij_drho by rho before passing it.
void calc_ddeltaab_drho(int n, int icomp, double T, const double* sig, const double* g_r, double* out);
// The same linear rule with g_rr, which has to be divided by rho^2 beforehand; orders three and
// four need rho^3 and rho^4.
void calc_d2deltaab_drho2(int n, int icomp, double T, const double* sig, const double* g_rr, double* out);
void calc_d3deltaab_drho3(int n, int icomp, double T, const double* sig, const double* g_rrr, double* out);
void calc_d4deltaab_drho4(int n, int icomp, double T, const double* sig, const double* g_rrrr, double* out);
void calc_ddeltaab_dx(int n, double T, const double* sig, const double* g_x, double* out);
void calc_d2deltaab_dxdx(int n, double T, const double* sig, const double* g_xx, double* out);
// Holds 25 n^5 entries, 6075 for three components, so the size of this buffer rises steeply with
// n.
void calc_d3deltaab_dxdxdx(int n, double T, const double* sig, const double* g_xxx, double* out);
void calc_d2deltaab_dtdrho(int n, double T, const double* sig, const double* g_r, const double* g_rt, double* out);
void calc_d3deltaab_dtdrhodrho(int n, double T, const double* sig, const double* g_rr, const double* g_rrt,
                               double* out);
void calc_d3deltaab_dtdtdrho(int n, double T, const double* sig, const double* g_r, const double* g_rt,
                             const double* g_rtt, double* out);
void calc_d2deltaab_drhodx(int n, double T, const double* sig, const double* g_rx, double* out);
void calc_d3deltaab_drhodxdx(int n, double T, const double* sig, const double* g_rxx, double* out);
void calc_d2deltaab_dtdx(int n, double T, const double* sig, const double* g_x, const double* g_tx, double* out);

// ---------------------------------------------------------------- site fractions
void calc_xnhb(int n, const double* x, int icomp, double rho, const double* delta, double* X, int& flag);
// The site fractions solve X = 1/(1 + rho sum(x X Delta)), so their derivatives follow from a
// linear system in the 5 n unknowns. X must be the converged solution for the same rho, x and D,
// since the system is the linearization about that point.
void calc_dxnhb_dt(int n, const double* x, double rho, const double* D, const double* D1, const double* X,
                   double* X1, int& flag);
// Differentiating the balance again leaves the same linear operator and changes just the
// right-hand side, which is made of the lower orders. An error in X1 therefore carries over into
// X2.
void calc_d2xnhb_dt2(int n, const double* x, double rho, const double* D, const double* D1, const double* D2,
                     const double* X, const double* X1, double* X2, int& flag);
void calc_d3xnhb_dt3(int n, const double* x, double rho, const double* D, const double* D1, const double* D2,
                     const double* D3, const double* X, const double* X1, const double* X2, double* X3, int& flag);
// Rho stands explicitly in the balance, so X changes even where D1 is zero. For one pair of unlike
// sites with rho D = 2, X is 0.5; with D = 100 and D1 = 0, X1 (1 + 0.25 * 2) = -0.25 * 0.5 * 100
// gives X1 = -8.33.
void calc_dxnhb_drho(int n, const double* x, int icomp, double rho, const double* D, const double* D1,
                     const double* X, double* X1, int& flag);
void calc_d2xnhb_drho2(int n, const double* x, int icomp, double rho, const double* D, const double* D1,
                       const double* D2, const double* X, const double* X1, double* X2, int& flag);
void calc_d3xnhb_drho3(int n, const double* x, int icomp, double rho, const double* D, const double* D1,
                       const double* D2, const double* D3, const double* X, const double* X1, const double* X2,
                       double* X3, int& flag);
// Completes the density chain: it takes all lower derivatives of both the strength and X, each of
// them plain and for the same icomp.
void calc_d4xnhb_drho4(int n, const double* x, int icomp, double rho, const double* D, const double* D1,
                       const double* D2, const double* D3, const double* D4, const double* X, const double* X1,
                       const double* X2, const double* X3, double* X4, int& flag);
// Composition appears explicitly as a weight in the balance and also inside the strength, so X
// responds to x_l even when D_l is zero.
void calc_dxnhb_dx(int n, const double* x, double rho, const double* D, const double* D_l, const double* X,
                   double* X_l, int& flag);
void calc_d2xnhb_dxdx(int n, const double* x, double rho, const double* D, const double* D_l, const double* D_lm,
                      const double* X, const double* X_l, double* X_lm, int& flag);
// The result has 5 n^4 entries, 405 for three components. Both lower composition orders of X must
// be solved first.
void calc_d3xnhb_dxdxdx(int n, const double* x, double rho, const double* D, const double* D_l, const double* D_lm,
                        const double* D_lmp, const double* X, const double* X_l, const double* X_lm,
                        double* X_lmp, int& flag);
// The right-hand side contains products of the two single derivatives, so X_t and X_r must both be
// solved before this call, the first at constant rho and the second at constant T.
void calc_d2xnhb_drhodt(int n, const double* x, double rho, const double* D, const double* D_t, const double* D_r,
                        const double* D_rt, const double* X, const double* X_t, const double* X_r, double* Y,
                        int& flag);
void calc_d3xnhb_drhodtdt(int n, const double* x, double rho, const double* D, const double* D_t,
                          const double* D_tt, const double* D_r, const double* D_rt, const double* D_rtt,
                          const double* X, const double* X_t, const double* X_tt, const double* X_r,
                          const double* X_rt, double* Y, int& flag);
void calc_d3xnhb_drhodrhodt(int n, const double* x, double rho, const double* D, const double* D_t,
                            const double* D_r, const double* D_rr, const double* D_rt, const double* D_rrt,
                            const double* X, const double* X_t, const double* X_r, const double* X_rr,
                            const double* X_rt, double* Y, int& flag);
void calc_d2xnhb_drhodx(int n, const double* x, double rho, const double* D, const double* D_k, const double* D_r,
                        const double* D_rk, const double* X, const double* X_k, const double* X_r, double* Y,
                        int& flag);
void calc_d3xnhb_drhodxdx(int n, const double* x, double rho, const double* D, const double* D_k,
                          const double* D_kl, const double* D_r, const double* D_rk, const double* D_rkl,
                          const double* X, const double* X_k, const double* X_kl, const double* X_r,
                          const double* X_rk, double* Y, int& flag);
void calc_d2xnhb_dtdx(int n, const double* x, double rho, const double* D, const double* D_k, const double* D_t,
                      const double* D_tk, const double* X, const double* X_k, const double* X_t, double* Y,
                      int& flag);

// ---------------------------------------------------------------- polar integrals
void calc_j2j3(int n, double T, double eta, const double* eps, double* j2, double* j3);
// Temperature enters directly and through eta, so eta_t at constant rho is required; passing zero
// would leave just the direct part.
void calc_dj2j3_dt(int n, double T, double eta, double eta_t, const double* eps, double* j2, double* j3);
void calc_d2j2j3_dt2(int n, double T, double eta, double eta_t, double eta_tt, const double* eps, double* j2,
                     double* j3);
void calc_d3j2j3_dt3(int n, double T, double eta, double eta_t, double eta_tt, double eta_ttt, const double* eps,
                     double* j2, double* j3);
// Rho-scaled, and since eta is proportional to rho this equals eta times the eta derivative, which
// is why no rho is passed.
void calc_dj2j3_drho(int n, double T, double eta, const double* eps, double* j2, double* j3);
// Scaled by rho^2. A term c eta^2 at eta = 0.3 contributes 2 c eta^2 = 0.18 c here, the same as to
// the first scaled order, and nothing to the third.
void calc_d2j2j3_drho2(int n, double T, double eta, const double* eps, double* j2, double* j3);
void calc_d3j2j3_drho3(int n, double T, double eta, const double* eps, double* j2, double* j3);
void calc_d4j2j3_drho4(int n, double T, double eta, const double* eps, double* j2, double* j3);
// Composition reaches this procedure through the gradient of eta, which comes from calc_dzeta_dx
// with k = 3 and stays constant in x.
void calc_dj2j3_dx(int n, double T, double eta, const double* X, const double* eps, double* j2, double* j3);
void calc_d2j2j3_dxdx(int n, double T, double eta, const double* X, const double* eps, double* j2, double* j3);
void calc_d3j2j3_dxdxdx(int n, double T, double eta, const double* X, const double* eps, double* j2, double* j3);
void calc_d2j2j3_dtdrho(int n, double T, double eta, double eta_t, const double* eps, double* j2, double* j3);
void calc_d2j2j3_dtdx(int n, double T, double eta, double eta_t, const double* X, const double* Y,
                      const double* eps, double* j2, double* j3);
void calc_d2j2j3_drhodx(int n, double T, double eta, const double* X, const double* eps, double* j2, double* j3);
void calc_d3j2j3_drhodxdx(int n, double T, double eta, const double* X, const double* eps, double* j2, double* j3);
void calc_d3j2j3_dt2drho(int n, double T, double eta, double eta_t, double eta_tt, const double* eps, double* j2,
                         double* j3);
void calc_d3j2j3_dtdrho2(int n, double T, double eta, double eta_t, const double* eps, double* j2, double* j3);

// ---------------------------------------------------------------- polar terms
void calc_a2a3(int n, const double* x, int icomp, double T, double rho, const double* J2, const double* J3,
               double* A2, double* A3);
// T stands outside the integrals as well as inside them, so the product rule needs the integrals
// themselves and not just their slopes.
void calc_da2a3_dt(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                   const double* J2T, const double* J3T, double* A2, double* A3);
void calc_d2a2a3_dt2(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                     const double* J2T, const double* J3T, const double* J2TT, const double* J3TT, double* A2,
                     double* A3);
void calc_d3a2a3_dt3(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                     const double* J2T, const double* J3T, const double* J2TT, const double* J3TT,
                     const double* J2TTT, const double* J3TTT, double* A2, double* A3);
void calc_da2a3_drho(int n, const double* x, int icomp, double T, double rho, const double* J2, const double* J3,
                     const double* J2r, const double* J3r, double* A2, double* A3);
// J2 is absent because the prefactor of A2 is linear in rho and its second derivative vanishes. J3
// remains, as rho^2 still leaves a constant 2.
void calc_d2a2a3_drho2(int n, const double* x, int icomp, double T, double rho, const double* J3,
                       const double* J2r, const double* J3r, const double* J2rr, const double* J3rr, double* A2,
                       double* A3);
// Both prefactors have now lost one more order, so J3 itself drops out and J3r is the lowest
// derivative needed.
void calc_d3a2a3_drho3(int n, const double* x, int icomp, double T, double rho, const double* J3r,
                       const double* J2rr, const double* J3rr, const double* J2rrr, const double* J3rrr, double* A2,
                       double* A3);
void calc_d4a2a3_drho4(int n, const double* x, int icomp, double T, double rho, const double* J3rr,
                       const double* J2rrr, const double* J3rrr, const double* J2rrrr, const double* J3rrrr,
                       double* A2, double* A3);
void calc_da2a3_dx(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                   const double* J2x, const double* J3x, double* A2, double* A3);
void calc_d2a2a3_dxdx(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                      const double* J2x, const double* J3x, const double* J2xx, const double* J3xx, double* A2,
                      double* A3);
// A2 is quadratic in x outside its integral, so J2 drops out at third order, while the cubic A3
// still needs J3.
void calc_d3a2a3_dxdxdx(int n, const double* x, double T, double rho, const double* J3, const double* J2x,
                        const double* J3x, const double* J2xx, const double* J3xx, const double* J2xxx,
                        const double* J3xxx, double* A2, double* A3);
void calc_d2a2a3_dtdrho(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                        const double* J2T, const double* J3T, const double* J2r, const double* J3r,
                        const double* J2Tr, const double* J3Tr, double* A2, double* A3);
void calc_d2a2a3_dtdx(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                      const double* J2T, const double* J3T, const double* J2x, const double* J3x,
                      const double* J2Tx, const double* J3Tx, double* A2, double* A3);
void calc_d2a2a3_drhodx(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                        const double* J2r, const double* J3r, const double* J2x, const double* J3x,
                        const double* J2rx, const double* J3rx, double* A2, double* A3);
void calc_d3a2a3_drhodxdx(int n, const double* x, double T, double rho, const double* J2, const double* J3,
                          const double* J2r, const double* J3r, const double* J2x, const double* J3x,
                          const double* J2xx, const double* J3xx, const double* J2rx, const double* J3rx,
                          const double* J2rxx, const double* J3rxx, double* A2, double* A3);
// Reuses the second temperature derivatives of A2 and A3, so calc_d2a2a3_dt2 must run first at the
// same state; they account for the explicit powers of rho.
void calc_d3a2a3_dt2drho(int n, const double* x, double T, double rho, const double* J2r, const double* J3r,
                         const double* J2Tr, const double* J3Tr, const double* J2TTr, const double* J3TTr,
                         const double* A2TT, const double* A3TT, double* A2, double* A3);
// J2 and its plain temperature slope are not needed, since the linear rho prefactor of A2 vanishes
// on the second density derivative; J3 and J3T stay because of rho^2.
void calc_d3a2a3_dtdrho2(int n, const double* x, double T, double rho, const double* J3, const double* J3T,
                         const double* J2r, const double* J3r, const double* J2rr, const double* J3rr,
                         const double* J2Tr, const double* J3Tr, const double* J2Trr, const double* J3Trr,
                         double* A2, double* A3);

}  // namespace eos_base
