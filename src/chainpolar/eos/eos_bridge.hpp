#pragma once
// The model bridge: the one road by which the flash and phase-envelope codes reach
// the PCP-SAFT equation of state. They work in K and bar with quantities reduced
// by R = 8.31441: v* = v 1e5 / R [K/bar], h* = h / R [K], s* = s / R.
//
// Phase codes: 1 liquid, -1 vapour, 0 the root of lower Gibbs energy (root codes
// 1, 2, -1 of the density search). Another phase code answers -8888.8.
namespace eos_bridge {

// Read by fugacoeff (phase type negated while set); false from loading on and
// never changed by the library.
extern bool phase_switch;

// ln fugacity coefficients of one phase of composition z (normalised here) at T
// [K] and P [bar]. Request codes: 1 ln phi; 2 with d/dT [1/K] and d/dP [1/bar]; 3
// with the mole-number derivatives (n, n); 6 all; any other code gives ln phi = 0.
// Phase type 2 for phase code 0, else 1, negated while phase_switch is set;
// error code always 0. An unknown phase code or a composition that does not sum
// to a positive number gives ln phi = -8888.8.
void fugacoeff(int icode, int phase, int n, const double* z, double T, double P, double* lnphi, double* dlnphi_dT,
               double* dlnphi_dP, double* dlnphi_dn, int& phase_type, int& ierr);

// Critical temperature [K], critical pressure [bar] and acentric factor of
// component i (1-based) of the store. An index outside 1..20 gives -8888.8.
void fluiddata(int i, double& Tc, double& Pc, double& omega);

// Residual properties of one phase of composition z (not normalised) at T [K] and
// P [bar] (when 0 on entry, replaced by the pressure at the density found): Z =
// P v* / T and aux[2..9] (aux[0], aux[1] are not written):
//   aux[2] h_res/R [K]        aux[3] s_res/R at T, P      aux[4] cp_res/R
//   aux[5] d aux[3]/dP [1/bar] aux[6] d aux[2]/dP [K/bar]  aux[7] (dP/dv*)_T [bar^2/K]
//   aux[8] (dv*/dT)_P [1/bar]  aux[9] aux[7] / T
void auxprop(int n, const double* z, double T, double& P, int phase, double& Z, double* aux);
// The same at the reduced molar volume v* [K/bar] (no root search; Z not returned).
void auxprop_v(int n, const double* z, double T, double& P, double vstar, double* aux);

}  // namespace eos_bridge
