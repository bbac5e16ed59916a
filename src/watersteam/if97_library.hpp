#pragma once
// C entry points of libWaterSteam, as the core's IF97 adapter and ScriptBind reach them.
// All arguments by address; text lengths follow all other arguments, in the order of the texts.
#include <cstddef>

#include "common/export.hpp"

// A property request. name1/name2 name the two given properties (one character each, either
// case: p bar, t degrees Celsius, v m3/kg, h and u kJ/kg, s kJ/(kg K), x quality);
// dependents lists the wanted codes (p t v h s u x cp cv w ie dv tc st dc) separated by ","
// and ended by "." (the end of the field also ends it); output receives one value per code,
// in list order, and nothing beyond; message receives "No errors" or the reason for refusing
// the request, within the first min(message_len, 80) characters (the rest is left as it was).
// A refused request leaves output untouched. A property that the state does not define is
// -8888.8.
ENTHALPIX_EXPORT void if97_main(const char* name1, const double* value1, const char* name2,
                                const double* value2, const char* dependents, double* output,
                                char* message, std::size_t name1_len, std::size_t name2_len,
                                std::size_t dependents_len, std::size_t message_len);

// Writes the library's banner line to standard output.
ENTHALPIX_EXPORT void if97_sub();

// The library's version record: 2, 1, 1, 15.
ENTHALPIX_EXPORT void libwatersteam_getversion(int* version);

// Release hook: the library holds nothing to release.
ENTHALPIX_EXPORT void uninit_if97();

// Verification printouts on standard output: the library's values at the check points of the
// IAPWS-IF97 verification tables. test_thermical prints all eleven sections in order.
ENTHALPIX_EXPORT void test_thermical();
ENTHALPIX_EXPORT void test_region1();
ENTHALPIX_EXPORT void test_backtph1();
ENTHALPIX_EXPORT void test_backtps1();
ENTHALPIX_EXPORT void test_bound23();
ENTHALPIX_EXPORT void test_region2_and_2s();
ENTHALPIX_EXPORT void test_bound2bc();
ENTHALPIX_EXPORT void test_backtph2();
ENTHALPIX_EXPORT void test_backtps2();
ENTHALPIX_EXPORT void test_region3();
ENTHALPIX_EXPORT void test_region4();
ENTHALPIX_EXPORT void test_region5();

// Check tables of the transport and further properties; test_transport prints all five.
ENTHALPIX_EXPORT void test_transport();
ENTHALPIX_EXPORT void test_dynamic_viscosity();
ENTHALPIX_EXPORT void test_thermal_conductivity();
ENTHALPIX_EXPORT void test_surface_tension();
ENTHALPIX_EXPORT void test_static_dielectric_constant();
ENTHALPIX_EXPORT void test_refractive_index();
