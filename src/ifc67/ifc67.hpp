#pragma once
// Internals of the IFC-67 water and steam package: the constants every routine
// shares, the error report and the output channels. The exported routines and
// blocks are declared in include/enthalpix/ifc67.h.
#include <cstdint>
#include <string_view>

#include "enthalpix/ifc67.h"

namespace ifc67 {

// Values of pws_lc that the routines read, as constants of the code.
inline constexpr double kPc = 221.2;            // critical pressure, bar
inline constexpr double kVc = 0.00317;          // critical volume, m3/kg
inline constexpr double kTc = 647.3;            // critical temperature, K
inline constexpr double kT0 = 273.15;           // 0 degrees Celsius, K
inline constexpr double kPcVc = 70.1204;        // pc vc, kJ/kg
inline constexpr double kPcVcTc = 0.1083275143; // pc vc / Tc, kJ/(kg K)
inline constexpr double kI1 = 4.260321148;
inline constexpr double kHOffset = 1.041659047737673e-08;
inline constexpr double kSOffset = -1.592682542006834e-06;
inline constexpr double kT350 = 350.0;
inline constexpr double kTcC = 374.15;          // critical temperature, degrees Celsius
inline constexpr double kPs350 = 165.3512406;   // saturation pressure at 350 C, bar
inline constexpr double kPmin = 0.006112444;    // saturation pressure at 0.01 C, bar
inline constexpr double kPmax = 1000.0;
inline constexpr double kV3min = 0.001314782578;
inline constexpr double kV3max = 0.008799105448;
inline constexpr double kTmin = 0.01;
inline constexpr double kT2max = 800.0;
inline constexpr double kT3max = 590.0;
// Boundary line L between sub-regions 2 and 3 (pws_cl).
inline constexpr double kL0 = 15.74373327;
inline constexpr double kL1 = -34.17061978;
inline constexpr double kL2 = 19.31380707;
inline constexpr double k2L2 = 38.62761414;

// Error codes of the report.
inline constexpr int kErrP = 1;
inline constexpr int kErrT = 2;
inline constexpr int kErrPT = 12;
inline constexpr int kErrVT = 42;
inline constexpr int kNonConvP = -1;

// One error report (the steps of pwser).
void report(int code, double x, double y = 0.0);

// One record on a numbered output channel, flushed: channel 6 is standard
// output; every other channel, never opened by the package, is standard error.
void write_record(int channel, std::string_view text);

// The iteration warning on the error channel (not counted).
void warn_iterations(std::string_view routine);

// Saturation pressure at T (bar) and, when slope is given, dps/dT (bar/K); above
// 374.15 C reports error code 2 and gives 0.0 without touching *slope.
double saturation_pressure(double t, double* slope);

// Start temperature of the saturation-temperature iteration at p below 221.2 bar
// (at most 374.15 C).
double saturation_start(double p);

// The saturation-temperature iteration of pws_tp; *corrections receives the
// number of corrections made.
double saturation_temperature(double p, int* corrections);

}  // namespace ifc67
