#pragma once
// Adapter of the models "PCP-SAFT" and "sPCP-SAFT" (the simplified variant,
// selected by the marker +111 on the first mole fraction the core passes):
// carries the core's requests to libChainPolar's entries. The library returns
// degrees Celsius, bar and per-kilogram values itself, so the adapter converts
// only the inputs (to K, Pa and molar SI units with the molar mass of the stored
// composition) and forms densities from the returned specific volumes.
// -8888.8 is never converted.
#include <cstddef>

#include "core/adapters/frame.hpp"

namespace pcp_saft_ex {

void pcp_saft_ex_sub();
void pcp_saft_getversion(int* version);

// Stores the selection (count, 256-character names, fractions with the marker)
// and sets the fluid up in the library; the library's message.
void pcp_saft_setfluid(const int* ncmp, const char* cmp, const double* cnc, char* msg, std::size_t cmp_len,
                       std::size_t msg_len);
void pcp_saft_getfluid(int* ncmp, char* cmp, double* cnc, std::size_t cmp_len);
bool pcp_saft_issamefluid(const int* ncmp, const char* cmp, const double* cnc, std::size_t cmp_len);
// "M_mol" (kg/mol), "T_crit", "T_min", "T_max" (degC), "P_crit" (bar); 0 otherwise.
// A mixture's "T_crit" and "P_crit" are its envelope's critical point (traced first
// when the library holds no envelope for the current set-up).
double pcp_saft_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);
// Molar mass (kg/mol) of the composition z (20 fractions, the first with the variant's
// marker) of the stored components; msg written only when the library is absent.
double pcp_saft_molar_mass_of(const double* z, char* msg, std::size_t msg_len);
double pcp_saft_getparameter(const char* name, char* msg, std::size_t name_len, std::size_t msg_len);
// Internal units to the library's, in place (-8888.8 stays).
void pcp_saft_inputunitsconv(double* T, double* P, double* v, double* u, double* h, double* s);

// The state of an input pair; selector as the library's mode (1 secondary
// values, 2 ln phi, 3 both, 0 neither).
void pcp_saft_allprops(const char* spec, const int* selector, const double* in1, const double* in2,
                       const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);
double pcp_saft_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                     std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);

// Overall (element 1), vapour (2) and liquid (3) values of a state.
void pcp_saft_allpropsallphases(const char* spec, const int* selector, const double* in1, const double* in2,
                                const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);
// The state with its liquid and vapour values (v, d, h, s, u each).
void pcp_saft_allpropssatext(const char* spec, const double* in1, const double* in2, const adapter_frame::PropOut& o,
                             double* liq, double* vap, char* msg, std::size_t spec_len, std::size_t msg_len);

// Liquid and vapour mole fractions (20 values) and ln phi (lnphi_len values, at most 20 copied).
void pcp_saft_liquidcmp(const char* spec, const double* in1, const double* in2, double* x, char* msg,
                        std::size_t spec_len, std::size_t msg_len);
void pcp_saft_vaporcmp(const char* spec, const double* in1, const double* in2, double* y, char* msg,
                       std::size_t spec_len, std::size_t msg_len);
void pcp_saft_fugacoef(const char* spec, const double* in1, const double* in2, double* lnphi, int lnphi_len,
                       char* msg, std::size_t spec_len, std::size_t msg_len);
// The library's envelope (degC, bar), copied within the caller's extents.
void pcp_saft_phaseenvelope(int* npnt, const adapter_frame::RealView& T, const adapter_frame::RealView& P,
                            const adapter_frame::RealView& X, const adapter_frame::RealView& Y);
// Per-kilogram composition derivatives of v, h, s, g and the ln phi block
// (column 2 per bar) of the state of a pair.
void pcp_saft_capeopenderiv(const char* spec, const double* in1, const double* in2, const adapter_frame::RealView& dV,
                            const adapter_frame::RealView& dH, const adapter_frame::RealView& dS,
                            const adapter_frame::RealView& dG, const adapter_frame::RealView& L, char* msg,
                            std::size_t spec_len, std::size_t msg_len);

// The same eight on a pair read by the core.
void pcp_saft_allprops(const adapter_frame::InputPair& pair, const int* selector, const double* in1, const double* in2,
                       const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
double pcp_saft_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                     char* msg, std::size_t outname_len, std::size_t msg_len);
void pcp_saft_allpropsallphases(const adapter_frame::InputPair& pair, const int* selector, const double* in1,
                                const double* in2, const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
void pcp_saft_allpropssatext(const adapter_frame::InputPair& pair, const double* in1, const double* in2,
                             const adapter_frame::PropOut& o, double* liq, double* vap, char* msg,
                             std::size_t msg_len);
void pcp_saft_liquidcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* x,
                        char* msg, std::size_t msg_len);
void pcp_saft_vaporcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* y,
                       char* msg, std::size_t msg_len);
void pcp_saft_fugacoef(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* lnphi,
                       int lnphi_len, char* msg, std::size_t msg_len);
void pcp_saft_capeopenderiv(const adapter_frame::InputPair& pair, const double* in1, const double* in2,
                            const adapter_frame::RealView& dV, const adapter_frame::RealView& dH,
                            const adapter_frame::RealView& dS, const adapter_frame::RealView& dG,
                            const adapter_frame::RealView& L, char* msg, std::size_t msg_len);

// Fitting evaluations in internal units (bar, degC, kg/m3).
void pcp_saft_xy_kij(const double* kij, const double* P, const double* T, double* x, double* y, char* msg,
                     std::size_t msg_len);
void pcp_saft_p_kij(const double* kij, const double* T, const double* q, double* P, char* msg, std::size_t msg_len);
void pcp_saft_t_kij(const double* kij, const double* P, const double* q, double* T, char* msg, std::size_t msg_len);
void pcp_saft_prho_mset(const double* m, const double* sigma, const double* eps, const double* T, double* Psat,
                        double* rho, char* msg, std::size_t msg_len);
void pcp_saft_prho_mseekt(const double* m, const double* sigma, const double* eps, const double* eps_ab,
                          const double* kap_ab, const double* T, double* Psat, double* rho, char* msg,
                          std::size_t msg_len);
void pcp_saft_prho_msemut(const double* m, const double* sigma, const double* eps, const double* moment,
                          const double* T, double* Psat, double* rho, char* msg, std::size_t msg_len);
// Computes nothing: x and y -8888.8, h and s from J/mol to kJ/kg.
void pcp_saft_hsxy_mp(const double* a1, const double* a2, const double* a3, double* h, double* s,
                      const adapter_frame::RealView& x, const adapter_frame::RealView& y, char* msg,
                      std::size_t msg_len);

extern const adapter_frame::AdapterOps ops;

}  // namespace pcp_saft_ex
