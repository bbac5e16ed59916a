#pragma once
// enthalpix_thermo and enthalpix_transport: one quantity of a state at a time,
// phase compositions and fugacity coefficients, and the transport properties, in
// internal units on an input pair already converted by the caller. Same calling
// convention as base.hpp.
#include <cstddef>

#include "core/adapters/frame.hpp"

namespace enthalpix_thermo {

// Single quantities: calculate() with one property name each.
double ex_pressure(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len);
double ex_temperature(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                      std::size_t msg_len);
double ex_specvolume(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                     std::size_t msg_len);
double ex_density(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                  std::size_t msg_len);
double ex_enthalpy(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len);
double ex_entropy(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                  std::size_t msg_len);
double ex_intenergy(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                    std::size_t msg_len);
double ex_vaporqual(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                    std::size_t msg_len);
double dp_dt(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
             std::size_t msg_len);
double dp_dv(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
             std::size_t msg_len);
double d2p_dt2(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
               std::size_t msg_len);
double d2p_dv2(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
               std::size_t msg_len);
double d2p_dtdv(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len);
double dcv_dt(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len);

// Liquid and vapour mole fractions and ln fugacity coefficients: x, y, lnphi have
// room for 20 values; only the caller's components are written.
void ex_liquidcmp(const char* spec, const double* in1, const double* in2, double* x, char* msg,
                  std::size_t spec_len, std::size_t msg_len);
void ex_vaporcmp(const char* spec, const double* in1, const double* in2, double* y, char* msg, std::size_t spec_len,
                 std::size_t msg_len);
void ex_fugacoef(const char* spec, const double* in1, const double* in2, double* lnphi, char* msg,
                 std::size_t spec_len, std::size_t msg_len);

// The same on a pair read once where the request entered the core.
using adapter_frame::InputPair;
double ex_pressure(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double ex_temperature(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double ex_specvolume(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double ex_density(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double ex_enthalpy(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double ex_entropy(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double ex_intenergy(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double ex_vaporqual(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double dp_dt(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double dp_dv(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double d2p_dt2(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double d2p_dv2(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double d2p_dtdv(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
double dcv_dt(const InputPair& pair, const double* in1, const double* in2, char* msg, std::size_t msg_len);
void ex_liquidcmp(const InputPair& pair, const double* in1, const double* in2, double* x, char* msg,
                  std::size_t msg_len);
void ex_vaporcmp(const InputPair& pair, const double* in1, const double* in2, double* y, char* msg,
                 std::size_t msg_len);
void ex_fugacoef(const InputPair& pair, const double* in1, const double* in2, double* lnphi, char* msg,
                 std::size_t msg_len);

}  // namespace enthalpix_thermo

namespace enthalpix_transport {

// Viscosity (Pa s), thermal conductivity (W/(m K)), surface tension (N/m) and the
// temperature and density derivatives of the first two.
void ex_alltransprops(const char* spec, const double* in1, const double* in2, double* eta, double* deta_dT,
                      double* deta_drho, double* lambda, double* dlambda_dT, double* dlambda_drho, double* sigma,
                      char* msg, std::size_t spec_len, std::size_t msg_len);
// True when the selected model answers viscosity and conductivity itself (IF97, Aerogen,
// Polygas, Tabulon); the others' come from the generic transport model.
bool own_transport();
double ex_viscosity(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                    std::size_t msg_len);
double ex_thermcond(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                    std::size_t msg_len);
double ex_surftens(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len);

}  // namespace enthalpix_transport
