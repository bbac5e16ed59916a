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
// assembly's inputs; arrays use the extent n of the call (g(i,j) at i + n j,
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

#include "chainpolar/fluid_module.hpp"

namespace calc_a_module {

using Pairs = std::array<double, fluid_module::kMaxComp * fluid_module::kMaxComp>;
using Sites = std::array<double, fluid_module::kMaxComp * fluid_module::kMaxSite>;
using Types = std::array<double, 3>;

// Building blocks of a.
struct ABlocks {
  double zeta0 = 0, zeta1 = 0, zeta2 = 0, zeta3 = 0;
  Pairs g{};
  double C1 = 0, m2es3 = 0, m2e2s3 = 0, I1 = 0, I2 = 0;
  Sites X{};
  Types A2{}, A3{};
};

void calc_a(int n, const double* x, double T, double rho, double& a);
void calc_a_prep(int n, const double* x, double T, double rho, ABlocks& b, int& flag);
void calc_a_base(int n, const double* x, double rho, const ABlocks& b, double& a);

// Building blocks of Z (m2es3, m2e2s3 before the C1 blocks, as the assembly reads them).
struct ZBlocks {
  double zeta0 = 0, zeta1 = 0, zeta2 = 0, zeta3 = 0;
  Pairs g{}, dg{};
  double m2es3 = 0, m2e2s3 = 0, C1 = 0, dC1 = 0, I2 = 0, detaI1 = 0, detaI2 = 0;
  Sites X{}, dX{};
  Types A2{}, A3{}, A2_RHO{}, A3_RHO{};
};

void calc_z(int n, const double* x, int icomp, double T, double rho, double& Z);
void calc_z_prep(int n, const double* x, int icomp, double T, double rho, ZBlocks& b, int& flag);
void calc_z_base(int n, const double* x, int icomp, double rho, const ZBlocks& b, double& Z);

// Building blocks of dZ/drho: those of Z one density order further (d2g rho^2-scaled,
// d2C1 and d2etaI1, d2etaI2 second eta-derivatives, d2X and the polar RHORHO plain);
// the C1 blocks come before m2es3, m2e2s3 here.
struct DzDrhoBlocks {
  double zeta0 = 0, zeta1 = 0, zeta2 = 0, zeta3 = 0;
  Pairs g{}, dg{}, d2g{};
  double C1 = 0, dC1 = 0, d2C1 = 0, m2es3 = 0, m2e2s3 = 0, I2 = 0, detaI1 = 0, detaI2 = 0, d2etaI1 = 0, d2etaI2 = 0;
  Sites X{}, dX{}, d2X{};
  Types A2{}, A3{}, A2_RHO{}, A3_RHO{}, A2_RHORHO{}, A3_RHORHO{};
};

// dZ/drho at constant T and x, cubic angstrom.
void calc_dz_drho(int n, const double* x, int icomp, double T, double rho, double& dzdrho);
void calc_dz_drho_prep(int n, const double* x, int icomp, double T, double rho, DzDrhoBlocks& b, int& flag);
void calc_dz_drho_base(int n, const double* x, int icomp, double rho, const DzDrhoBlocks& b, double& dzdrho);

// Building blocks of d2Z/drho2: those of dZ/drho one density order further (d3g
// rho^3-scaled, d3C1 and d3etaI1, d3etaI2 third eta-derivatives, d3X and the polar
// RHORHORHO plain), in the same order. detaI1 has no part in the result.
struct D2zDrho2Blocks {
  double zeta0 = 0, zeta1 = 0, zeta2 = 0, zeta3 = 0;
  Pairs g{}, dg{}, d2g{}, d3g{};
  double C1 = 0, dC1 = 0, d2C1 = 0, d3C1 = 0, m2es3 = 0, m2e2s3 = 0, I2 = 0, detaI1 = 0, detaI2 = 0, d2etaI1 = 0,
         d2etaI2 = 0, d3etaI1 = 0, d3etaI2 = 0;
  Sites X{}, dX{}, d2X{}, d3X{};
  Types A2{}, A3{}, A2_RHO{}, A3_RHO{}, A2_RHORHO{}, A3_RHORHO{}, A2_RHORHORHO{}, A3_RHORHORHO{};
};

// d2Z/drho2 at constant T and x, angstrom^6 (the plain derivative).
void calc_d2z_drho2(int n, const double* x, int icomp, double T, double rho, double& d2zdrho2);
void calc_d2z_drho2_prep(int n, const double* x, int icomp, double T, double rho, D2zDrho2Blocks& b, int& flag);
void calc_d2z_drho2_base(int n, const double* x, int icomp, double rho, const D2zDrho2Blocks& b, double& d2zdrho2);

// Building blocks of d3Z/drho3: those of d2Z/drho2 one density order further.
// detaI1 and d2etaI1 have no part in the result.
struct D3zDrho3Blocks {
  double zeta0 = 0, zeta1 = 0, zeta2 = 0, zeta3 = 0;
  Pairs g{}, dg{}, d2g{}, d3g{}, d4g{};
  double C1 = 0, dC1 = 0, d2C1 = 0, d3C1 = 0, d4C1 = 0, m2es3 = 0, m2e2s3 = 0, I2 = 0, detaI1 = 0, detaI2 = 0,
         d2etaI1 = 0, d2etaI2 = 0, d3etaI1 = 0, d3etaI2 = 0, d4etaI1 = 0, d4etaI2 = 0;
  Sites X{}, dX{}, d2X{}, d3X{}, d4X{};
  Types A2{}, A3{}, A2_RHO{}, A3_RHO{}, A2_RHORHO{}, A3_RHORHO{}, A2_RHORHORHO{}, A3_RHORHORHO{},
      A2_RHORHORHORHO{}, A3_RHORHORHORHO{};
};

// d3Z/drho3 at constant T and x, angstrom^9 (the plain derivative).
void calc_d3z_drho3(int n, const double* x, int icomp, double T, double rho, double& d3zdrho3);
void calc_d3z_drho3_prep(int n, const double* x, int icomp, double T, double rho, D3zDrho3Blocks& b, int& flag);
void calc_d3z_drho3_base(int n, const double* x, int icomp, double rho, const D3zDrho3Blocks& b, double& d3zdrho3);

// Building blocks of da/dT (plain temperature derivatives at constant rho and x;
// zeta0 does not depend on T).
struct DaDtBlocks {
  double zeta0 = 0, zeta1 = 0, zeta2 = 0, zeta3 = 0, zeta1_T = 0, zeta2_T = 0, zeta3_T = 0;
  Pairs g{}, g_T{};
  double C1 = 0, C1_T = 0, m2es3 = 0, m2e2s3 = 0, m2es3_T = 0, m2e2s3_T = 0, I1 = 0, I2 = 0, I1_T = 0, I2_T = 0;
  Sites X{}, X_T{};
  Types A2{}, A3{}, A2_T{}, A3_T{};
};

// da/dT at constant rho and x, 1/K (the mixture always; n = 1 the pure path). The
// flag of the preparation reports the second site-fraction iteration (that of dX/dT).
void calc_da_dt(int n, const double* x, double T, double rho, double& dadt);
void calc_da_dt_prep(int n, const double* x, double T, double rho, DaDtBlocks& b, int& flag);
void calc_da_dt_base(int n, const double* x, double rho, const DaDtBlocks& b, double& dadt);


// Building blocks of d2a/dT2 (plain temperature derivatives at constant rho and x).
struct D2aDt2Blocks {
  double zeta0 = 0, zeta1 = 0, zeta2 = 0, zeta3 = 0, zeta1_T = 0, zeta2_T = 0, zeta3_T = 0, zeta1_TT = 0,
         zeta2_TT = 0, zeta3_TT = 0;
  Pairs g{}, g_T{}, g_TT{};
  double C1 = 0, C1_T = 0, C1_TT = 0, m2es3 = 0, m2e2s3 = 0, m2es3_T = 0, m2e2s3_T = 0, m2es3_TT = 0,
         m2e2s3_TT = 0, I1 = 0, I2 = 0, I1_T = 0, I2_T = 0, I1_TT = 0, I2_TT = 0;
  Sites X{}, X_T{}, X_TT{};
  Types A2{}, A3{}, A2_T{}, A3_T{}, A2_TT{}, A3_TT{};
};

// d2a/dT2 at constant rho and x, 1/K^2 (the mixture; n = 1 the pure path).
void calc_d2a_dt2(int n, const double* x, double T, double rho, double& d2adt2);
void calc_d2a_dt2_prep(int n, const double* x, double T, double rho, D2aDt2Blocks& b, int& flag);
void calc_d2a_dt2_base(int n, const double* x, double rho, const D2aDt2Blocks& b, double& d2adt2);

// Building blocks of d3a/dT3: those of d2a/dT2 one temperature order further.
struct D3aDt3Blocks {
  double zeta0 = 0, zeta1 = 0, zeta2 = 0, zeta3 = 0, zeta1_T = 0, zeta2_T = 0, zeta3_T = 0, zeta1_TT = 0,
         zeta2_TT = 0, zeta3_TT = 0, zeta1_TTT = 0, zeta2_TTT = 0, zeta3_TTT = 0;
  Pairs g{}, g_T{}, g_TT{}, g_TTT{};
  double C1 = 0, C1_T = 0, C1_TT = 0, C1_TTT = 0, m2es3 = 0, m2e2s3 = 0, m2es3_T = 0, m2e2s3_T = 0, m2es3_TT = 0,
         m2e2s3_TT = 0, m2es3_TTT = 0, m2e2s3_TTT = 0, I1 = 0, I2 = 0, I1_T = 0, I2_T = 0, I1_TT = 0, I2_TT = 0,
         I1_TTT = 0, I2_TTT = 0;
  Sites X{}, X_T{}, X_TT{}, X_TTT{};
  Types A2{}, A3{}, A2_T{}, A3_T{}, A2_TT{}, A3_TT{}, A2_TTT{}, A3_TTT{};
};

// d3a/dT3 at constant rho and x, 1/K^3 (the mixture; n = 1 the pure path).
void calc_d3a_dt3(int n, const double* x, double T, double rho, double& d3adt3);
void calc_d3a_dt3_prep(int n, const double* x, double T, double rho, D3aDt3Blocks& b, int& flag);
void calc_d3a_dt3_base(int n, const double* x, double rho, const D3aDt3Blocks& b, double& d3adt3);

// Building blocks of dZ/dT (plain temperature derivatives at constant rho and x;
// dg and dg_T rho-scaled, dC1 and the integral blocks eta-derivatives with their
// T-derivatives, dX, dX_T and the polar RHO, TRHO plain density derivatives).
struct DzDtBlocks {
  double zeta0 = 0, zeta1 = 0, zeta2 = 0, zeta3 = 0, zeta1_T = 0, zeta2_T = 0, zeta3_T = 0;
  Pairs g{}, g_T{}, dg{}, dg_T{};
  double C1 = 0, dC1 = 0, C1_T = 0, dC1_T = 0, m2es3 = 0, m2e2s3 = 0, m2es3_T = 0, m2e2s3_T = 0, I2 = 0, I2_T = 0,
         detaI1 = 0, detaI2 = 0, detaI1_T = 0, detaI2_T = 0;
  Sites X{}, X_T{}, dX{}, dX_T{};
  Types A2{}, A3{}, A2_T{}, A3_T{}, A2_RHO{}, A3_RHO{}, A2_TRHO{}, A3_TRHO{};
};

// dZ/dT at constant rho and x, 1/K (the mixture; n = 1 the pure path).
void calc_dz_dt(int n, const double* x, double T, double rho, double& dzdt);
void calc_dz_dt_prep(int n, const double* x, double T, double rho, DzDtBlocks& b, int& flag);
void calc_dz_dt_base(int n, const double* x, double rho, const DzDtBlocks& b, double& dzdt);

// Building blocks of d2Z/dT2: those of dZ/dT one temperature order further.
struct D2zDt2Blocks {
  double zeta0 = 0, zeta1 = 0, zeta2 = 0, zeta3 = 0, zeta1_T = 0, zeta2_T = 0, zeta3_T = 0, zeta1_TT = 0,
         zeta2_TT = 0, zeta3_TT = 0;
  Pairs g{}, g_T{}, g_TT{}, dg{}, dg_T{}, dg_TT{};
  double C1 = 0, dC1 = 0, C1_T = 0, C1_TT = 0, dC1_T = 0, dC1_TT = 0, m2es3 = 0, m2e2s3 = 0, m2es3_T = 0,
         m2e2s3_T = 0, m2es3_TT = 0, m2e2s3_TT = 0, I2 = 0, I2_T = 0, I2_TT = 0, detaI1 = 0, detaI2 = 0,
         detaI1_T = 0, detaI2_T = 0, detaI1_TT = 0, detaI2_TT = 0;
  Sites X{}, X_T{}, X_TT{}, dX{}, dX_T{}, dX_TT{};
  Types A2{}, A3{}, A2_T{}, A3_T{}, A2_TT{}, A3_TT{}, A2_RHO{}, A3_RHO{}, A2_TRHO{}, A3_TRHO{}, A2_TTRHO{},
      A3_TTRHO{};
};

// d2Z/dT2 at constant rho and x, 1/K^2 (the mixture; n = 1 the pure path).
void calc_d2z_dt2(int n, const double* x, double T, double rho, double& d2zdt2);
void calc_d2z_dt2_prep(int n, const double* x, double T, double rho, D2zDt2Blocks& b, int& flag);
void calc_d2z_dt2_base(int n, const double* x, double rho, const D2zDt2Blocks& b, double& d2zdt2);

}  // namespace calc_a_module
