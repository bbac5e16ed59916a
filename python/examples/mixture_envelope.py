#!/usr/bin/env python3
"""Bubble and dew points and the phase envelope of a mixture (Cubix).

Selects the methanol/water record of the Cubix model (Peng-Robinson/Stryjek-Vera
with Wong-Sandler mixing over NRTL) with 30 mol% methanol, prints its bubble and
dew temperatures with the composition of the first bubble or drop at a few
pressures, then the traced phase envelope as a table, in the suite's engineering
unit set (bar, degrees Celsius).
"""

import sys

from enthalpix import EnthalpixError, ScriptBind

FEED = (0.3, 0.7)                                          # methanol, water
PRESSURES = (0.2, 0.5, 1.01325, 2.0, 5.0, 10.0, 20.0, 50.0)  # bar
ENVELOPE_ROWS = 24                                          # points printed


def main():
    eh = ScriptBind()
    eh.setfluid("Cubix", ["methanol/water", "water"], list(FEED))
    eh.setunits("EX", "PerMass")

    print("Methanol/water, %.2f/%.2f mol/mol (Cubix): bubble and dew points" % FEED)
    print("%8s %9s %9s %9s %9s" % ("P", "T_bubble", "y_MeOH", "T_dew", "x_MeOH"))
    print("%8s %9s %9s %9s %9s" % ("bar", "deg C", "vapour", "deg C", "liquid"))
    for p in PRESSURES:
        bubble = eh.allprops("Pq", p, 0.0)
        dew = eh.allprops("Pq", p, 1.0)
        print("%8.3f %9.2f %9.4f %9.2f %9.4f" % (
            p, bubble["T"], bubble["y"][0], dew["T"], dew["x"][0]))

    t, p, x, y = eh.saturation_line()
    tc, pc = eh.tcrit(), eh.pcrit()
    print()
    print("Phase envelope (%d points traced; every %d-th shown)" % (
        len(t), max(1, len(t) // ENVELOPE_ROWS)))
    print("  the coexisting phase is the first bubble on the bubble side and the first")
    print("  drop on the dew side; the critical point is at %.2f deg C, %.2f bar" % (tc, pc))
    print("%9s %9s %11s" % ("T", "P", "MeOH in"))
    print("%9s %9s %11s" % ("deg C", "bar", "coexisting"))
    step = max(1, len(t) // ENVELOPE_ROWS)
    rows = list(range(0, len(t), step))
    if rows[-1] != len(t) - 1:
        rows.append(len(t) - 1)
    for i in rows:
        # Of the two compositions of a point, one is the feed; show the other.
        other = y[i][0] if abs(y[i][0] - FEED[0]) >= abs(x[i][0] - FEED[0]) else x[i][0]
        print("%9.2f %9.3f %11.4f" % (t[i], p[i], other))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except EnthalpixError as e:
        print("Enthalpix: %s (in %s)" % (e.message, e.function), file=sys.stderr)
        sys.exit(1)
