#pragma once
// Entry procedures of libChainPolar: the banner, the version, the fluid set-up
// that fills the PCP-SAFT store (components, pair parameters, composition,
// model flags, association and polar constants, critical point and range),
// the cross-association recomputation and the fluid queries. The C exports at
// the end are what the core's adapter calls by name; texts pass as blank-padded
// fields with their lengths after the other arguments.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/api_list.hpp"

namespace pcp_saft {

inline constexpr std::string_view kBanner = "****** Hello from the PCP-SAFT    ******";
inline constexpr std::string_view kNoErrors = "No errors";
// A component count the store cannot hold; nothing is changed.
inline constexpr std::string_view kBadCount = "Error in PCP-SAFT: the number of components must be 1 to 20";
// A first mole fraction above this carries the simplified-variant marker (+111).
inline constexpr double kSimpMarker = 111.0;
inline constexpr double kSimpThreshold = 100.0;

// Sets up the fluid: reloads the records and pair parameters when the count or
// a name differs from the stored list (or the previous load failed), then takes
// the composition (marker included), finds the critical point and sets the
// range. msg: "No errors", the loader's message (the previous fluid's
// composition and critical data are kept), the critical-point search's failure
// text, or the not-enough-memory text of the composition derivatives.
void setfluid(int ncmp, const std::vector<std::string>& names, const double* fractions, std::string& msg);

// Association set-up of the loaded components: the flag is_assoc (when
// set_flag) and, when some component associates, cross_association and
// three_site_rule.
void association_setup(bool set_flag);
// Cross-pair association volumes (geometric mean scaled by the diameters) and
// energies (mean of the two like-pair energies of the swapped site types) of
// every pair of associating components.
void cross_association();
// Component 1 or 2 with three site types: the energy between its third site
// type and the other's first is the mean of its own (3, 1) and the other's
// (1, 2) energies, in both index orders.
void three_site_rule();
// Polar flags, the term coefficients of the polar components, the prefactors
// and the per-component flags.
void polar_setup();

// The value of one parameter of component 1 by its name (case-sensitive,
// trailing blanks ignored); -8888.8 with a message for any other name.
double fluidparameter(std::string_view name, std::string& msg);

// Molar mass [kg/mol] of composition z (the first fraction may carry the
// simplified-variant marker while that variant is on).
double molar_mass(const double* z);

// True while the records of the stored component list are loaded.
bool loaded();

// A fitting evaluation puts trial parameters into the store: the next set-up loads
// the records again, also for the same component list.
void trial_values_in_store();

// Before a fitting evaluation that changes parameters of the fluid: what was derived
// from the earlier parameters (the stored envelope, its critical point) is not used
// again; an envelope is traced anew from the set-up's pseudo-critical start.
void trial_values_used();

// At the start of a property request: a mixture's envelope traced where a fitting
// trial left none, as the set-up traces it, so that the state solvers name phases
// by the envelope's critical point whichever request comes first after the trial.
void envelope_for_request();

// Composition derivatives of the store's composition at T [K], P [Pa], v
// [m3/mol]: element 2+i (0-based) of dV, dH, dS, dG the partial molar volume
// [m3/mol], enthalpy [J/mol], entropy [J/(mol K)] and Gibbs energy [J/mol] of
// component i at constant T and P, element n+2+i that value less the mixture's
// (z-weighted) one; elements 0 and 1 are not written. block: n rows by 2n+2
// columns, column after column: d ln phi/dT [1/K], d ln phi/dP [1/Pa], d ln
// phi_i/d x_j, n d ln phi_i/d n_j.
void capeopenderiv(double T, double P, double v, double* dV, double* dH, double* dS, double* dG, double* block,
                   std::string& msg);
// Phase compositions of the first two components at T [K], P [Pa] with k_12 =
// kij; a state without split answers "No errors".
void xy_kij(double kij, double P, double T, double* x, double* y, std::string& msg);
// Saturation pressure [Pa] of component 1 at T [K] and its liquid density
// [mol/m3] with trial m, sigma, eps/k (and association energy and volume, or
// the dipole or quadrupole moment).
void prho_mset(double m, double sigma, double eps, double T, double& Psat, double& rho, std::string& msg);
void prho_mseekt(double m, double sigma, double eps, double eps_ab, double kap_ab, double T, double& Psat,
                 double& rho, std::string& msg);
void prho_msemut(double m, double sigma, double eps, double moment, double T, double& Psat, double& rho,
                 std::string& msg);

// Property requests; the specifier as its six characters. Results in degrees
// Celsius, bar and per-kilogram units.
void tmdprop(std::string_view spec, int mode, double& T, double& P, double& v, double& u, double& h, double& s,
             double& q, double& cv, double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv,
             double& dcvdT, double* x, double* y, double* lnphi, std::string& msg);
void tmdprop_allphase(std::string_view spec, int mode, double& T, double& P, double* v, double* u, double* h,
                      double* s, double* q, double* cv, double* dPdT, double* dPdv, double* d2PdT2, double* d2Pdv2,
                      double* d2PdTdv, double* dcvdT, double* x, double* y, double* lnphi, std::string& msg);
void tmdpropsat(std::string_view spec, double& T, double& P, double& v, double& h, double& s, double& u, double& q,
                double* x, double* y, double& v_liq, double& v_vap, double& h_liq, double& h_vap, double& s_liq,
                double& s_vap, double& u_liq, double& u_vap, std::string& msg);
// Bubble (q = 0) or dew (q = 1) pressure [Pa] at T [K], or temperature [K] at
// P [Pa], of the store's composition with k_12 = kij; another q computes nothing.
void p_kij(double kij, double T, double q, double& P, std::string& msg);
void t_kij(double kij, double P, double q, double& T, std::string& msg);

}  // namespace pcp_saft

// The C procedures, from the library's list.
#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "chainpolar/api.def"
#undef ENTHALPIX_API
