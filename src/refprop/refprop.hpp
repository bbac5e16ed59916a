#pragma once
// The C procedures of the REFPROP model, declared from its list (refprop/api.def):
// the REFPROP routines as the suite calls them, each forwarding to the user's
// library bound at run time (refprop/routines.cpp), and the bridge, the model's own
// routines beside that library (refprop/refprop.cpp): its banner and version, the
// secondary derivatives of the state (pressure derivatives in molar volume, the
// derivatives of cv) from REFPROP's Helmholtz-energy routines, and the viscosity and
// conductivity of the Chung et al. (1988) correlation with their temperature and
// density derivatives, for a pure fluid whose REFPROP transport models are the Chung
// forms ("VS5", "TC5").
//
// REFPROP's units: K, mol/L, kPa, J/mol; z is 20 mole fractions. The routines read
// the fluid REFPROP is set up with. While the library is not available every
// numeric output is -8888.8 and ierr 1 with "REFPROP library not available: ...".
#include "common/api_list.hpp"

#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "refprop/api.def"
#undef ENTHALPIX_API
