"""Enthalpix thermophysical properties from Python, over libScriptBind.so.

    from enthalpix import ScriptBind
    eh = ScriptBind()                      # finds libScriptBind.so (see find_library)
    eh.setfluid("IF97", ["water"])
    eh.setunits("SI", "PerMass")
    h = eh.enthalpy("PT", 1.0e5, 300.0)    # J/kg

Every call that the suite answers with a message other than "No errors" raises
EnthalpixError carrying that message. A value that the suite marks as not
available (-8888.8) alongside "No errors" comes back as None, never as a number.

A Tabulon look-up table is selected by its file, the first component of a
"Tabulon" selection; the table answers in the units set like any model:

    eh.setfluid("Tabulon", ["/path/to/water_if97.tbl"])
    eh.enthalpy("PT", 1.0e5, 400.0)

allprops refuses the quality pairs ("Pq", "Tq") for tables; the single-property
functions (enthalpy, entropy, ...) serve them.

IFC67 gives the 1967 IFC water and steam routines of the same library:

    from enthalpix import IFC67
    w = IFC67()
    w.properties("pt", 10.0, 200.0, ["H", "S", "V"])   # bar, C -> dict

The model "RefProp" uses the user's own licensed REFPROP 10 shared library,
which is not part of the suite: set the environment variable ENTHALPIX_REFPROP
to its absolute path (read at each selection until the library is loaded)
and put REFPROP's *.FLD, *.MIX, *.PPF and
HMX.BNC files into the fluid folder ("fluids/" beside the folder of
libScriptBind.so). Fluids are named as in "FluidsTable.txt" or by a mixture
file:

    import os
    os.environ["ENTHALPIX_REFPROP"] = "/opt/refprop/librefprop.so"
    eh.setfluid("RefProp", ["water"])

Without the library, setfluid raises EnthalpixError with "Error in RefProp:
REFPROP library not available: " and the reason.

The model "Cubix" (Peng-Robinson with the Wong-Sandler mixing rule) reads one
".cbx" record per fluid: a pure fluid or a mixture with its composition and
pair parameters. Name it as in "FluidsTable.txt"; further names only carry
mole fractions that replace the record's:

    eh.setunits("EX", "PerMass")           # bar, degrees Celsius, kJ/kg
    eh.setfluid("Cubix", ["propane"])
    p = eh.pressure("Tq", 20.0, 0.0)       # bubble pressure at 20 degC
    p_fit = eh.psat_k1(0.03136, 20.0)      # the same for a trial kappa1
    eh.setfluid("Cubix", ["methanol/water", "water"], [0.3, 0.7])
    x = eh.liquidcmp("PT", 1.0, 90.0)      # liquid mole fractions
    t, p, x, y = eh.saturation_line()      # the phase envelope traced at set-up

The model "freeCubix" (a cubic equation of state for mixtures of at most 10
components) takes the name of a ".cbx" record of the fluid folder as the first
component: alone it brings the record's own composition, with fractions for
further components the caller's composition replaces it:

    eh.setfluid("freeCubix", ["benzene+toluene", "toluene"], [0.4, 0.6])
    p = eh.pressure("Tq", 100.0, 0.0)     # bubble pressure
    x = eh.vaporcmp("Tq", 100.0, 0.0)     # incipient vapour

The suite keeps one process-wide state (model, fluid, units, reference state);
every ScriptBind object over the same library shares it, and calls must not run
concurrently.
"""

from ._scriptbind import (
    NA,
    Descriptor,
    EnthalpixError,
    ScriptBind,
    find_library,
)
from ._ifc67 import IFC67

__all__ = ["NA", "Descriptor", "EnthalpixError", "IFC67", "ScriptBind", "find_library"]
