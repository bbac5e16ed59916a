#!/usr/bin/env python3
"""Per-call time of property requests from Python through the package.

Prints the median over several repeats of the CPU time of one call (the process
time, so that other work on a shared machine counts less): the three water
and steam requests of the C benchmark (bench/bench_scriptbind.cpp), then one
representative request per model, `enthalpy` at "PT" in the EX unit set at the
states of bench/bench_scriptbind_models.cpp (alternating between two
temperatures, as there). Run with ENTHALPIX_DATA naming the build's fluid folder
(build/fluids), which holds the shipped water table.
"""

import itertools
import os
import statistics
import sys
import time
import timeit

from enthalpix import IFC67, EnthalpixError, ScriptBind

# model, components, fractions, P (bar), the two temperatures (deg C)
MODELS = [
    ("IF97", ["water"], None, 10.0, (300.0, 310.0)),
    ("Kova", ["water"], None, 10.0, (300.0, 310.0)),
    ("Polygas", ["nitrogen"], None, 10.0, (25.0, 35.0)),
    ("Critix", ["water"], None, 250.0, (385.0, 390.0)),
    ("Aerogen", ["N2", "O2", "AR", "CO2", "CO", "H2"], [0.70, 0.05, 0.01, 0.12, 0.08, 0.04],
     1.0, (500.0, 510.0)),
    ("Cubix", ["methanol/water", "water"], [0.3, 0.7], 10.0, (426.85, 436.85)),
    ("freeCubix", ["benzene+toluene", "toluene"], [0.4, 0.6], 30.0, (326.85, 336.85)),
    ("PCP-SAFT", ["propane"], None, 20.0, (26.85, 36.85)),
    ("sPCP-SAFT", ["propane", "n-butane"], [0.5, 0.5], 20.0, (26.85, 36.85)),
    ("Tabulon", ["water_if97.tbl"], None, 10.0, (300.0, 310.0)),
]


def median_us(fn, number):
    times = timeit.repeat(fn, number=number, repeat=7, timer=time.process_time)
    return statistics.median(times) / number * 1e6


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
        print("%-16s %8.2f us per call" % (name, median_us(fn, number)))

    print()
    print("enthalpy at PT, EX units, one state per model:")
    fluids = os.environ.get("ENTHALPIX_DATA", "")
    for model, components, fractions, p, temps in MODELS:
        if model == "Tabulon":
            components = [os.path.join(fluids, components[0])]
        try:
            eh.setfluid(model, components, fractions)
            eh.setunits("EX", "PerMass")
            for t in temps:
                eh.enthalpy("PT", p, t)
        except EnthalpixError as e:
            print("%-10s %s" % (model, e.message))
            continue
        ts = itertools.cycle(temps)
        fn = lambda: eh.enthalpy("PT", p, next(ts))  # noqa: E731
        print("%-10s %8.2f us per call" % (model, median_us(fn, 2000)))

    w = IFC67()
    ts = itertools.cycle((300.0, 310.0))
    fn = lambda: w.properties("pt", 10.0, next(ts), "H")  # noqa: E731
    print("%-10s %8.2f us per call (its property driver)" % ("IFC-67", median_us(fn, 2000)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
