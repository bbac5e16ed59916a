#!/usr/bin/env python3
"""The shipped water look-up table beside IF97, through the Enthalpix package.

Saturated water and steam at a few pressures ("Pq" through the single-property
functions: a table's allprops refuses quality pairs), then single-phase states
given by pressure and temperature; each value from the table
(water_if97.tbl in the data folder, model "Tabulon") beside IF97's and their
difference, in the suite's engineering unit set (bar, degrees Celsius, m3/kg,
kJ/kg).
"""

import os
import sys

from enthalpix import EnthalpixError, ScriptBind

SATURATION_PRESSURES = (1.5, 5.0, 10.0, 20.0, 50.0, 100.0, 150.0)  # bar
SINGLE_PHASE = (  # bar, deg C
    (100.0, 150.0), (100.0, 250.0), (190.0, 340.0),  # compressed water
    (1.0, 150.0), (10.0, 250.0), (50.0, 300.0), (100.0, 340.0),  # superheated steam
)


def table_path(eh):
    """The shipped table: in the data folder when ENTHALPIX_DATA names one, else in
    the fluid folder beside the lib/ folder of the loaded library."""
    folder = os.environ.get("ENTHALPIX_DATA") or os.path.join(os.path.dirname(os.path.dirname(eh.path)), "fluids")
    return os.path.join(folder, "water_if97.tbl")


def saturated(eh):
    rows = []
    for p in SATURATION_PRESSURES:
        rows.append((eh.temperature("Pq", p, 0.0), eh.specvolume("Pq", p, 0.0), eh.specvolume("Pq", p, 1.0),
                     eh.enthalpy("Pq", p, 0.0), eh.enthalpy("Pq", p, 1.0)))
    return rows


def single_phase(eh):
    return [(eh.specvolume("PT", p, t), eh.enthalpy("PT", p, t), eh.entropy("PT", p, t), eh.heatcapp("PT", p, t))
            for p, t in SINGLE_PHASE]


def main():
    eh = ScriptBind()
    eh.setunits("EX", "PerMass")
    eh.setfluid("IF97", ["water"])
    ref_sat, ref_one = saturated(eh), single_phase(eh)
    eh.setfluid("Tabulon", [table_path(eh)])
    tbl_sat, tbl_one = saturated(eh), single_phase(eh)

    print("Water look-up table (Tabulon, %s) beside IF97" % os.path.basename(table_path(eh)))
    print()
    print("Saturated water and steam: table value, then table minus IF97")
    print("%7s %8s %9s %11s %9s %10s %8s %8s %8s %8s" % (
        "P", "T_sat", "dT", "v_liq", "dv/v", "v_vap", "dv/v", "h_liq", "h_vap", "dh"))
    print("%7s %8s %9s %11s %9s %10s %8s %8s %8s %8s" % (
        "bar", "deg C", "K", "m3/kg", "", "m3/kg", "", "kJ/kg", "kJ/kg", "kJ/kg"))
    for p, t, r in zip(SATURATION_PRESSURES, tbl_sat, ref_sat):
        dh = max(abs(t[3] - r[3]), abs(t[4] - r[4]))
        print("%7.1f %8.3f %9.1e %11.7f %9.1e %10.6f %8.1e %8.2f %8.2f %8.1e" % (
            p, t[0], t[0] - r[0], t[1], t[1] / r[1] - 1, t[2], t[2] / r[2] - 1, t[3], t[4], dh))
    print()
    print("Single-phase states at (P, T): table value, then table minus IF97")
    print("%7s %7s %11s %9s %10s %9s %8s %9s %8s %9s" % (
        "P", "T", "v", "dv/v", "h", "dh", "s", "ds", "cp", "dcp/cp"))
    print("%7s %7s %11s %9s %10s %9s %8s %9s %8s %9s" % (
        "bar", "deg C", "m3/kg", "", "kJ/kg", "kJ/kg", "kJ/kgK", "kJ/kgK", "kJ/kgK", ""))
    for (p, tc), t, r in zip(SINGLE_PHASE, tbl_one, ref_one):
        print("%7.1f %7.1f %11.7f %9.1e %10.3f %9.1e %8.4f %9.1e %8.4f %9.1e" % (
            p, tc, t[0], t[0] / r[0] - 1, t[1], t[1] - r[1], t[2], t[2] - r[2], t[3], t[3] / r[3] - 1))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except EnthalpixError as e:
        print("Enthalpix: %s (in %s)" % (e.message, e.function), file=sys.stderr)
        sys.exit(1)
