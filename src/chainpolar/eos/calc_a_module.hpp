#pragma once
// The residual Helmholtz energy a = A_res/(N k T) and the compressibility factor
// Z = P/(rho k T) of the fluid in the PCP-SAFT store, assembled from the
// contribution terms (hard chain, dispersion, association, polar).
//
// Each quantity has three routines: the main routine (n, x, [icomp,] T, rho,
// result); a preparation `_prep` that computes the quantity's building blocks
// with the term procedures in a fixed order (and sets mmean and the dispersion
// coefficient sets in the store); and an assembly `_base` that forms the
// quantity from blocks handed to it (no T; it reads mmean from the store, so the
// caller runs set_mmean for the same composition and icomp first). The main
// routine gives exactly prep followed by base.
//
// Blocks are held in one struct per quantity, members in the order of the
// assembly's inputs, left uninitialised (a preparation writes what its branch
// needs and an assembly reads only that, so no call clears kilobytes it never
// reads); arrays use the extent n of the call (g(i,j) at i + n j,
// X(i,a) at i + n a), polar arrays one value per interaction type (0 dipole-
// dipole, 1 quadrupole-quadrupole, 2 dipole-quadrupole). Density-derivative
// forms: dg rho-scaled (rho dg/drho), dC1 and detaI1, detaI2 derivatives in
// eta, dX, A2_RHO, A3_RHO plain.
//
// icomp: 0 the mixture, k >= 1 component k alone (only Z takes it). n = 1 is
// the pure path (one-fluid hard-sphere form). The site-fraction flag of a
// preparation is 1 when an iteration stopped unconverged (left as passed when
// association is off); the main routines discard it.
//
// Polar term of a type whose A2 is 0 (no component of that type present, or a
// component evaluated alone without that moment): the Pade form A2/(1 - A3/A2)
// is 0/0 there; its limit A2 + A3 (and the same derivative of A2 + A3) is used.
#include <array>
#include <new>
#include <vector>

#include "chainpolar/fluid_module.hpp"

namespace calc_a_module {

using Pairs = std::array<double, fluid_module::kMaxComp * fluid_module::kMaxComp>;
using Sites = std::array<double, fluid_module::kMaxComp * fluid_module::kMaxSite>;
using Types = std::array<double, 3>;

// The temperature terms of the mixture (icomp 0) for composition x at T: the
// segment diameters d and energies eps (n values), the pair sigma and eps (extent
// n) and the mixing sums m2es3, m2e2s3, as calc_d, calc_sigeps and calc_pertterm
// give them, taken from the temperature level that the a and Z routines keep
// (so a following a or Z routine at the same x and T finds it formed). sig and
// epsij may be null (not wanted).
void temperature_terms(int n, const double* x, double T, double* d, double* eps, double* sig, double* epsij,
                       double& m2es3, double& m2e2s3);

// Within one state request nothing writes the store's component parameters.
// While a FixedParameters is alive, the temperature level compares them with its
// key at its first use (or forms itself from them) and not again at each later
// use; every new FixedParameters starts that anew.
class FixedParameters {
 public:
  FixedParameters();
  ~FixedParameters();
  FixedParameters(const FixedParameters&) = delete;
  FixedParameters& operator=(const FixedParameters&) = delete;
};

// Building blocks of a.
struct ABlocks {
  double zeta0, zeta1, zeta2, zeta3;
  Pairs g;
  double C1, m2es3, m2e2s3, I1, I2;
  Sites X;
  Types A2, A3;
};

// The blocks of a that another preparation (of Z, da/dT, da/dx) already holds:
// the zetas, the pair correlations, C1, the two mean-segment sums and, for
// associating fluids, the fractions of free sites. I1, I2 and the polar terms
// differ by preparation and stay with the caller.
template <class Blocks>
inline void take_shared_blocks(int n, const Blocks& b, bool simp, bool assoc, ABlocks& ab) {
  ab.zeta0 = b.zeta0;
  ab.zeta1 = b.zeta1;
  ab.zeta2 = b.zeta2;
  ab.zeta3 = b.zeta3;
  const int ng = simp ? 1 : n * n;
  for (int e = 0; e < ng; ++e) ab.g[e] = b.g[e];
  ab.C1 = b.C1;
  ab.m2es3 = b.m2es3;
  ab.m2e2s3 = b.m2e2s3;
  if (assoc)
    for (int e = 0; e < n * fluid_module::kMaxSite; ++e) ab.X[e] = b.X[e];
}

void calc_a(int n, const double* x, double T, double rho, double& a);
void calc_a_prep(int n, const double* x, double T, double rho, ABlocks& b, int& flag);
void calc_a_base(int n, const double* x, double rho, const ABlocks& b, double& a);

// Building blocks of Z (m2es3, m2e2s3 before the C1 blocks, as the assembly reads them).
// I1 is not read by the assembly: it is the value of calc_intgpert beside I2, for a.
struct ZBlocks {
  double zeta0, zeta1, zeta2, zeta3;
  Pairs g, dg;
  double m2es3, m2e2s3, C1, dC1, I2, detaI1, detaI2;
  Sites X, dX;
  Types A2, A3, A2_RHO, A3_RHO;
  double I1;
};

void calc_z(int n, const double* x, int icomp, double T, double rho, double& Z);
void calc_z_prep(int n, const double* x, int icomp, double T, double rho, ZBlocks& b, int& flag);
void calc_z_base(int n, const double* x, int icomp, double rho, const ZBlocks& b, double& Z);

// Building blocks of dZ/drho: those of Z one density order further (d2g rho^2-scaled,
// d2C1 and d2etaI1, d2etaI2 second eta-derivatives, d2X and the polar RHORHO plain);
// the C1 blocks come before m2es3, m2e2s3 here.
struct DzDrhoBlocks {
  double zeta0, zeta1, zeta2, zeta3;
  Pairs g, dg, d2g;
  double C1, dC1, d2C1, m2es3, m2e2s3, I2, detaI1, detaI2, d2etaI1, d2etaI2;
  Sites X, dX, d2X;
  Types A2, A3, A2_RHO, A3_RHO, A2_RHORHO, A3_RHORHO;
};

// dZ/drho at constant T and x, cubic angstrom.
void calc_dz_drho(int n, const double* x, int icomp, double T, double rho, double& dzdrho);
void calc_dz_drho_prep(int n, const double* x, int icomp, double T, double rho, DzDrhoBlocks& b, int& flag);
void calc_dz_drho_base(int n, const double* x, int icomp, double rho, const DzDrhoBlocks& b, double& dzdrho);

// Building blocks of d2Z/drho2: those of dZ/drho one density order further (d3g
// rho^3-scaled, d3C1 and d3etaI1, d3etaI2 third eta-derivatives, d3X and the polar
// RHORHORHO plain), in the same order. detaI1 has no part in the result.
struct D2zDrho2Blocks {
  double zeta0, zeta1, zeta2, zeta3;
  Pairs g, dg, d2g, d3g;
  double C1, dC1, d2C1, d3C1, m2es3, m2e2s3, I2, detaI1, detaI2, d2etaI1,
         d2etaI2, d3etaI1, d3etaI2;
  Sites X, dX, d2X, d3X;
  Types A2, A3, A2_RHO, A3_RHO, A2_RHORHO, A3_RHORHO, A2_RHORHORHO, A3_RHORHORHO;
};

// d2Z/drho2 at constant T and x, angstrom^6 (the plain derivative).
void calc_d2z_drho2(int n, const double* x, int icomp, double T, double rho, double& d2zdrho2);
void calc_d2z_drho2_prep(int n, const double* x, int icomp, double T, double rho, D2zDrho2Blocks& b, int& flag);
void calc_d2z_drho2_base(int n, const double* x, int icomp, double rho, const D2zDrho2Blocks& b, double& d2zdrho2);

// Building blocks of d3Z/drho3: those of d2Z/drho2 one density order further.
// detaI1 and d2etaI1 have no part in the result.
struct D3zDrho3Blocks {
  double zeta0, zeta1, zeta2, zeta3;
  Pairs g, dg, d2g, d3g, d4g;
  double C1, dC1, d2C1, d3C1, d4C1, m2es3, m2e2s3, I2, detaI1, detaI2,
         d2etaI1, d2etaI2, d3etaI1, d3etaI2, d4etaI1, d4etaI2;
  Sites X, dX, d2X, d3X, d4X;
  Types A2, A3, A2_RHO, A3_RHO, A2_RHORHO, A3_RHORHO, A2_RHORHORHO, A3_RHORHORHO,
      A2_RHORHORHORHO, A3_RHORHORHORHO;
};

// d3Z/drho3 at constant T and x, angstrom^9 (the plain derivative).
void calc_d3z_drho3(int n, const double* x, int icomp, double T, double rho, double& d3zdrho3);
void calc_d3z_drho3_prep(int n, const double* x, int icomp, double T, double rho, D3zDrho3Blocks& b, int& flag);
void calc_d3z_drho3_base(int n, const double* x, int icomp, double rho, const D3zDrho3Blocks& b, double& d3zdrho3);

// Building blocks of da/dT (plain temperature derivatives at constant rho and x;
// zeta0 does not depend on T).
struct DaDtBlocks {
  double zeta0, zeta1, zeta2, zeta3, zeta1_T, zeta2_T, zeta3_T;
  Pairs g, g_T;
  double C1, C1_T, m2es3, m2e2s3, m2es3_T, m2e2s3_T, I1, I2, I1_T, I2_T;
  Sites X, X_T;
  Types A2, A3, A2_T, A3_T;
};

// da/dT at constant rho and x, 1/K (the mixture always; n = 1 the pure path). The
// flag of the preparation reports the second site-fraction iteration (that of dX/dT).
void calc_da_dt(int n, const double* x, double T, double rho, double& dadt);
void calc_da_dt_prep(int n, const double* x, double T, double rho, DaDtBlocks& b, int& flag);
void calc_da_dt_base(int n, const double* x, double rho, const DaDtBlocks& b, double& dadt);
// a and da/dT from one preparation: the blocks of a are among those of da/dT (the
// same procedures on the same inputs), so a is the value that calc_a returns.
void calc_a_da_dt(int n, const double* x, double T, double rho, double& a, double& dadt);


// Building blocks of d2a/dT2 (plain temperature derivatives at constant rho and x).
struct D2aDt2Blocks {
  double zeta0, zeta1, zeta2, zeta3, zeta1_T, zeta2_T, zeta3_T, zeta1_TT,
         zeta2_TT, zeta3_TT;
  Pairs g, g_T, g_TT;
  double C1, C1_T, C1_TT, m2es3, m2e2s3, m2es3_T, m2e2s3_T, m2es3_TT,
         m2e2s3_TT, I1, I2, I1_T, I2_T, I1_TT, I2_TT;
  Sites X, X_T, X_TT;
  Types A2, A3, A2_T, A3_T, A2_TT, A3_TT;
};

// d2a/dT2 at constant rho and x, 1/K^2 (the mixture; n = 1 the pure path).
void calc_d2a_dt2(int n, const double* x, double T, double rho, double& d2adt2);
void calc_d2a_dt2_prep(int n, const double* x, double T, double rho, D2aDt2Blocks& b, int& flag);
void calc_d2a_dt2_base(int n, const double* x, double rho, const D2aDt2Blocks& b, double& d2adt2);

// Building blocks of d3a/dT3: those of d2a/dT2 one temperature order further.
struct D3aDt3Blocks {
  double zeta0, zeta1, zeta2, zeta3, zeta1_T, zeta2_T, zeta3_T, zeta1_TT,
         zeta2_TT, zeta3_TT, zeta1_TTT, zeta2_TTT, zeta3_TTT;
  Pairs g, g_T, g_TT, g_TTT;
  double C1, C1_T, C1_TT, C1_TTT, m2es3, m2e2s3, m2es3_T, m2e2s3_T, m2es3_TT,
         m2e2s3_TT, m2es3_TTT, m2e2s3_TTT, I1, I2, I1_T, I2_T, I1_TT, I2_TT,
         I1_TTT, I2_TTT;
  Sites X, X_T, X_TT, X_TTT;
  Types A2, A3, A2_T, A3_T, A2_TT, A3_TT, A2_TTT, A3_TTT;
};

// d3a/dT3 at constant rho and x, 1/K^3 (the mixture; n = 1 the pure path).
void calc_d3a_dt3(int n, const double* x, double T, double rho, double& d3adt3);
void calc_d3a_dt3_prep(int n, const double* x, double T, double rho, D3aDt3Blocks& b, int& flag);
void calc_d3a_dt3_base(int n, const double* x, double rho, const D3aDt3Blocks& b, double& d3adt3);

// Building blocks of dZ/dT (plain temperature derivatives at constant rho and x;
// dg and dg_T rho-scaled, dC1 and the integral blocks eta-derivatives with their
// T-derivatives, dX, dX_T and the polar RHO, TRHO plain density derivatives).
struct DzDtBlocks {
  double zeta0, zeta1, zeta2, zeta3, zeta1_T, zeta2_T, zeta3_T;
  Pairs g, g_T, dg, dg_T;
  double C1, dC1, C1_T, dC1_T, m2es3, m2e2s3, m2es3_T, m2e2s3_T, I2, I2_T,
         detaI1, detaI2, detaI1_T, detaI2_T;
  Sites X, X_T, dX, dX_T;
  Types A2, A3, A2_T, A3_T, A2_RHO, A3_RHO, A2_TRHO, A3_TRHO;
};

// dZ/dT at constant rho and x, 1/K (the mixture; n = 1 the pure path).
void calc_dz_dt(int n, const double* x, double T, double rho, double& dzdt);
void calc_dz_dt_prep(int n, const double* x, double T, double rho, DzDtBlocks& b, int& flag);
void calc_dz_dt_base(int n, const double* x, double rho, const DzDtBlocks& b, double& dzdt);

// Building blocks of d2Z/dT2: those of dZ/dT one temperature order further.
struct D2zDt2Blocks {
  double zeta0, zeta1, zeta2, zeta3, zeta1_T, zeta2_T, zeta3_T, zeta1_TT,
         zeta2_TT, zeta3_TT;
  Pairs g, g_T, g_TT, dg, dg_T, dg_TT;
  double C1, dC1, C1_T, C1_TT, dC1_T, dC1_TT, m2es3, m2e2s3, m2es3_T,
         m2e2s3_T, m2es3_TT, m2e2s3_TT, I2, I2_T, I2_TT, detaI1, detaI2,
         detaI1_T, detaI2_T, detaI1_TT, detaI2_TT;
  Sites X, X_T, X_TT, dX, dX_T, dX_TT;
  Types A2, A3, A2_T, A3_T, A2_TT, A3_TT, A2_RHO, A3_RHO, A2_TRHO, A3_TRHO, A2_TTRHO,
      A3_TTRHO;
};

// d2Z/dT2 at constant rho and x, 1/K^2 (the mixture; n = 1 the pure path).
void calc_d2z_dt2(int n, const double* x, double T, double rho, double& d2zdt2);
void calc_d2z_dt2_prep(int n, const double* x, double T, double rho, D2zDt2Blocks& b, int& flag);
void calc_d2z_dt2_base(int n, const double* x, double rho, const D2zDt2Blocks& b, double& d2zdt2);

// Building blocks of d2Z/dTdrho: those of dZ/drho (icomp 0) with the temperature
// derivative of each beside it.
struct D2zDtDrhoBlocks {
  double zeta0, zeta1, zeta2, zeta3, zeta1_T, zeta2_T, zeta3_T;
  Pairs g, g_T, dg, dg_T, d2g, d2g_T;
  double C1, dC1, C1_T, d2C1, dC1_T, d2C1_T, m2es3, m2e2s3, m2es3_T,
         m2e2s3_T, I2, I2_T, detaI1, detaI2, d2etaI1, d2etaI2, detaI1_T,
         detaI2_T, d2etaI1_T, d2etaI2_T;
  Sites X, X_T, dX, d2X, dX_T, d2X_T;
  Types A2, A3, A2_T, A3_T, A2_RHO, A3_RHO, A2_RHORHO, A3_RHORHO, A2_TRHO, A3_TRHO,
      A2_TRHORHO, A3_TRHORHO;
};

// d2Z/dTdrho, cubic angstrom per kelvin (the mixture; n = 1 the pure path).
void calc_d2z_dtdrho(int n, const double* x, double T, double rho, double& d2zdtdrho);
void calc_d2z_dtdrho_prep(int n, const double* x, double T, double rho, D2zDtDrhoBlocks& b, int& flag);
void calc_d2z_dtdrho_base(int n, const double* x, double rho, const D2zDtDrhoBlocks& b, double& d2zdtdrho);

// Composition-derivative arrays (every x_k independent, k the last index).
using Comps = std::array<double, fluid_module::kMaxComp>;
using PairsX = std::array<double, fluid_module::kMaxComp * fluid_module::kMaxComp * fluid_module::kMaxComp>;
using SitesX = std::array<double, fluid_module::kMaxComp * fluid_module::kMaxSite * fluid_module::kMaxComp>;
using TypesX = std::array<double, 3 * fluid_module::kMaxComp>;

// Building blocks of da/dx: those of a with their first composition derivatives
// (zeta_j_x(k), g_x(i,j,k) or with is_simp g_x(k) of the single value, X_x(i,a,k),
// A2_x(t,k), the total derivatives C1_x, I1_x, I2_x through eta and mmean).
struct DaDxBlocks {
  double zeta0, zeta1, zeta2, zeta3;
  Comps zeta0_x, zeta1_x, zeta2_x, zeta3_x;
  Pairs g;
  PairsX g_x;
  double C1;
  Comps C1_x;
  double m2es3;
  Comps m2es3_x;
  double m2e2s3;
  Comps m2e2s3_x;
  double I1;
  Comps I1_x;
  double I2;
  Comps I2_x;
  Sites X;
  SitesX X_x;
  Types A2, A3;
  TypesX A2_x, A3_x;
};

// da/dx_k at constant T and rho, k = 1..n (dadx of n elements; the mixture, n = 1
// the one-fluid hard-sphere form of the single-component mixture).
void calc_da_dx(int n, const double* x, double T, double rho, double* dadx);
void calc_da_dx_prep(int n, const double* x, double T, double rho, DaDxBlocks& b, int& flag);
void calc_da_dx_base(int n, const double* x, double rho, const DaDxBlocks& b, double* dadx);

// ------------------------------------------------------------------ further composition derivatives
//
// The second- and third-order blocks hold n^4 to 3 n^6 values (the strength and
// polar-integral derivatives of the preparations up to 3 n^6, about 2.3 GB for
// the third derivatives at n = 20). They live on the heap, sized by the n of the
// call and kept for reuse; the main routines keep one set each. A failed
// allocation throws StorageError (nothing is written to the result, the process
// goes on); the library's entries catch it and report its message.

struct StorageError : std::bad_alloc {
  const char* what() const noexcept override;
};

using Vec = std::vector<double>;

// Building blocks of d2a/dxdx: those of da/dx and their second composition
// derivatives, (k,l) the last two indices (g_xx(i,j,k,l); with is_simp an (n,n)
// matrix of the single value), C1_xx, I1_xx, I2_xx total through eta and mmean.
struct D2aDxDxBlocks : DaDxBlocks {
  Vec g_xx, C1_xx, m2es3_xx, m2e2s3_xx, I1_xx, I2_xx, X_xx, A2_xx, A3_xx;
  void size(int n);  // throws StorageError
};

// d2a/dx_k dx_l at constant T and rho, (k,l) at k + n l, every element computed.
void calc_d2a_dxdx(int n, const double* x, double T, double rho, double* d2adx2);
void calc_d2a_dxdx_prep(int n, const double* x, double T, double rho, D2aDxDxBlocks& b, int& flag);
void calc_d2a_dxdx_base(int n, const double* x, double rho, const D2aDxDxBlocks& b, double* d2adx2);

// Building blocks of d3a/dxdxdx: those of d2a/dxdx and their third composition
// derivatives, (k,l,m) the last three indices (I1 itself is not read).
struct D3aDxDxDxBlocks : D2aDxDxBlocks {
  Vec g_xxx, C1_xxx, I1_xxx, I2_xxx, X_xxx, A2_xxx, A3_xxx;
  void size(int n);  // throws StorageError
};

// d3a/dx_k dx_l dx_m at constant T and rho, (k,l,m) at k + n (l + n m).
void calc_d3a_dxdxdx(int n, const double* x, double T, double rho, double* d3adx3);
void calc_d3a_dxdxdx_prep(int n, const double* x, double T, double rho, D3aDxDxDxBlocks& b, int& flag);
void calc_d3a_dxdxdx_base(int n, const double* x, double rho, const D3aDxDxDxBlocks& b, double* d3adx3);

// Building blocks of d2a/dTdx: those of da/dx with their plain temperature
// derivatives (_T) and mixed derivatives (_Tx, d2/dT dx_k at constant rho, k last).
struct D2aDtDxBlocks {
  double zeta0, zeta1, zeta2, zeta3;
  Comps zeta0_x, zeta1_x, zeta2_x, zeta3_x;
  double zeta1_T, zeta2_T, zeta3_T;
  Comps zeta1_Tx, zeta2_Tx, zeta3_Tx;
  Pairs g, g_T;
  PairsX g_x, g_Tx;
  double C1, C1_T;
  Comps C1_x, C1_Tx;
  double m2es3, m2es3_T;
  Comps m2es3_x, m2es3_Tx;
  double m2e2s3, m2e2s3_T;
  Comps m2e2s3_x, m2e2s3_Tx;
  double I1, I1_T;
  Comps I1_x, I1_Tx;
  double I2, I2_T;
  Comps I2_x, I2_Tx;
  Sites X, X_T;
  SitesX X_x, X_Tx;
  Types A2, A3, A2_T, A3_T;
  TypesX A2_x, A3_x, A2_Tx, A3_Tx;
};

// d2a/dT dx_k at constant rho, 1/K, k = 1..n.
void calc_d2a_dtdx(int n, const double* x, double T, double rho, double* d2adtdx);
void calc_d2a_dtdx_prep(int n, const double* x, double T, double rho, D2aDtDxBlocks& b, int& flag);
void calc_d2a_dtdx_base(int n, const double* x, double rho, const D2aDtDxBlocks& b, double* d2adtdx);

// Building blocks of dZ/dx: those of Z with their first composition derivatives
// (dg, dg_x rho-scaled; dC1, dC1_x, detaI1, detaI2 and their _x eta-derivatives;
// dX, dX_x, A2_RHO, A3_RHO and their _x plain density derivatives).
struct DzDxBlocks {
  double zeta0, zeta1, zeta2, zeta3;
  Comps zeta0_x, zeta1_x, zeta2_x, zeta3_x;
  Pairs g;
  PairsX g_x;
  Pairs dg;
  PairsX dg_x;
  double C1, dC1;
  Comps C1_x, dC1_x;
  double m2es3, m2e2s3;
  Comps m2es3_x, m2e2s3_x;
  double I2;
  Comps I2_x;
  double detaI1, detaI2;
  Comps detaI1_x, detaI2_x;
  Sites X, dX;
  SitesX X_x, dX_x;
  Types A2, A3, A2_RHO, A3_RHO;
  TypesX A2_x, A3_x, A2_RHO_x, A3_RHO_x;
};

// dZ/dx_k at constant T and rho, k = 1..n (the mixture; n = 1 the pure path).
void calc_dz_dx(int n, const double* x, double T, double rho, double* dzdx);
void calc_dz_dx_prep(int n, const double* x, double T, double rho, DzDxBlocks& b, int& flag);
void calc_dz_dx_base(int n, const double* x, double rho, const DzDxBlocks& b, double* dzdx);

// Building blocks of d2Z/dxdx: those of dZ/dx and their second composition
// derivatives. Held by name, so the two orders in which the blocks of the mixing
// sums and of the integrals are listed elsewhere cannot be mixed up here.
struct D2zDxDxBlocks : DzDxBlocks {
  Vec g_xx, dg_xx, C1_xx, dC1_xx, m2es3_xx, m2e2s3_xx, I2_xx, detaI1_xx, detaI2_xx, X_xx, dX_xx, A2_xx, A3_xx,
      A2_RHO_xx, A3_RHO_xx;
  void size(int n);  // throws StorageError
};

// d2Z/dx_k dx_l at constant T and rho, (k,l) at k + n l.
void calc_d2z_dxdx(int n, const double* x, double T, double rho, double* d2zdxdx);
void calc_d2z_dxdx_prep(int n, const double* x, double T, double rho, D2zDxDxBlocks& b, int& flag);
void calc_d2z_dxdx_base(int n, const double* x, double rho, const D2zDxDxBlocks& b, double* d2zdxdx);

// Mole-number derivatives on a basis of one mole (n_i = x_i, x taken as passed):
// N da/dn_p, N^2 d2a/dn_p dn_q, N^3 d3a/dn_p dn_q dn_t at constant T and rho.
void calc_da_dn(int n, const double* x, double T, double rho, double* dadn);
void calc_d2a_dndn(int n, const double* x, double T, double rho, double* d2adn2);
void calc_d3a_dndndn(int n, const double* x, double T, double rho, double* d3adn3);

// N dZ/dn_k at constant T, V and the other mole numbers: central difference of
// 1e-6 mol (the density follows the amount); N^2 d2Z/dn_a dn_b at constant T, rho.
void calc_dz_dn(int n, const double* x, double T, double rho, double* dzdn);
void calc_d2z_dndn(int n, const double* x, double T, double rho, double* d2zdndn);

// Density derivatives of a of the mixture from Z - 1 = rho da/drho: da/drho [A^3],
// d2a/drho2 [A^6], d3a/drho3 [A^9], d4a/drho4 [A^12], d2a/drho dx_k = dZ/dx_k / rho.
void calc_da_drho(int n, const double* x, double T, double rho, double& out);
void calc_d2a_drho2(int n, const double* x, double T, double rho, double& out);
void calc_d3a_drho3(int n, const double* x, double T, double rho, double& out);
void calc_d4a_drho4(int n, const double* x, double T, double rho, double& out);
void calc_d2a_drhodx(int n, const double* x, double T, double rho, double* out);

// dZ/dP at constant T and x, 1/Pa, at the vapour root of (T, P) that calc_rho finds.
void calc_dz_dp(int n, const double* x, double T, double P, double& dzdp);

}  // namespace calc_a_module
