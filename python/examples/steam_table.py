#!/usr/bin/env python3
"""A short steam table through the Enthalpix Python package and the IF97 model.

Saturated water and steam at a few pressures, then superheated steam along one
isobar, in the suite's engineering unit set (bar, degrees Celsius, m3/kg, kJ/kg,
kJ/(kg K)).
"""

import sys

from enthalpix import EnthalpixError, ScriptBind

SATURATION_PRESSURES = (0.1, 1.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0)  # bar
SUPERHEAT_PRESSURE = 10.0                                                # bar
SUPERHEAT_TEMPERATURES = (200.0, 250.0, 300.0, 350.0, 400.0, 500.0, 600.0)  # deg C


def main():
    eh = ScriptBind()
    eh.setfluid("IF97", ["water"])
    eh.setunits("EX", "PerMass")

    print("Saturated water and steam (IF97)")
    print("%8s %8s %11s %11s %9s %9s %8s %8s" % (
        "P", "T_sat", "v_liq", "v_vap", "h_liq", "h_vap", "s_liq", "s_vap"))
    print("%8s %8s %11s %11s %9s %9s %8s %8s" % (
        "bar", "deg C", "m3/kg", "m3/kg", "kJ/kg", "kJ/kg", "kJ/kgK", "kJ/kgK"))
    for p in SATURATION_PRESSURES:
        liq = eh.allprops("Pq", p, 0.0)
        vap = eh.allprops("Pq", p, 1.0)
        print("%8.2f %8.2f %11.6f %11.5f %9.2f %9.2f %8.4f %8.4f" % (
            p, liq["T"], liq["v"], vap["v"], liq["h"], vap["h"], liq["s"], vap["s"]))

    print()
    print("Superheated steam at %.1f bar (IF97)" % SUPERHEAT_PRESSURE)
    print("%8s %11s %9s %8s %8s %8s" % ("T", "v", "h", "s", "cp", "c"))
    print("%8s %11s %9s %8s %8s %8s" % ("deg C", "m3/kg", "kJ/kg", "kJ/kgK", "kJ/kgK", "m/s"))
    for t in SUPERHEAT_TEMPERATURES:
        st = eh.allprops("PT", SUPERHEAT_PRESSURE, t)
        print("%8.1f %11.6f %9.2f %8.4f %8.4f %8.2f" % (
            t, st["v"], st["h"], st["s"], st["cp"], st["c"]))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except EnthalpixError as e:
        print("Enthalpix: %s (in %s)" % (e.message, e.function), file=sys.stderr)
        sys.exit(1)
