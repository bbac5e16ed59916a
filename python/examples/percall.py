#!/usr/bin/env python3
"""Per-call time of water and steam properties from Python through the package.

Prints the median over several repeats of the time of one call, for the same
three requests as the C benchmark (bench/bench_scriptbind.cpp).
"""

import statistics
import timeit

from enthalpix import ScriptBind


def main():
    eh = ScriptBind()
    eh.setfluid("IF97", ["water"])
    eh.setunits("EX", "PerMass")
    cases = [
        ("enthalpy PT", lambda: eh.enthalpy("PT", 10.0, 300.0)),
        ("temperature Ph", lambda: eh.temperature("Ph", 10.0, 3000.0)),
        ("allprops PT", lambda: eh.allprops("PT", 10.0, 300.0)),
    ]
    for name, fn in cases:
        number = 20000 if name != "allprops PT" else 5000
        times = timeit.repeat(fn, number=number, repeat=7)
        per_call = statistics.median(times) / number
        print("%-16s %8.2f us per call" % (name, per_call * 1e6))


if __name__ == "__main__":
    main()
