"""The IFC67 class of the enthalpix package over libScriptBind.so (run by ctest with python3)."""

import io
import os
import unittest

from enthalpix import IFC67


def setUpModule():
    global w
    w = IFC67()


class Properties(unittest.TestCase):
    def test_compressed_liquid_check_values(self):
        r = w.properties("pt", 100.0, 150.0, ["V", "H", "S", "X", "P", "T"])
        self.assertAlmostEqual(r["V"], 0.0010843213, delta=1e-10)
        self.assertAlmostEqual(r["H"], 638.09538, delta=1e-5)
        self.assertAlmostEqual(r["S"], 1.8312113, delta=1e-7)
        self.assertEqual((r["X"], r["P"], r["T"]), (0.0, 100.0, 150.0))

    def test_steam_and_near_critical(self):
        self.assertAlmostEqual(w.properties("PT", 1.0, 200.0, ["H"])["H"], 2875.3573, delta=1e-4)
        r = w.properties("pt", 263.799355, 400.0, ["V", "CP"])
        self.assertAlmostEqual(r["V"], 0.005, delta=1e-10)
        self.assertAlmostEqual(r["CP"], 18.76818789, delta=1e-5)

    def test_saturation_pairs(self):
        rt = w.properties("tx", 100.0, 0.5, ["P", "X", "V", "CP"])
        self.assertAlmostEqual(rt["P"], 1.0132526, delta=1e-7)
        self.assertEqual(rt["X"], 0.5)
        self.assertEqual(rt["CP"], 0.0)
        rp = w.properties("px", rt["P"], 0.5, ["T", "V"])
        self.assertAlmostEqual(rp["T"], 100.0, delta=1e-7)
        self.assertAlmostEqual(rp["V"], rt["V"], delta=1e-9 * rt["V"])

    def test_unset_values_are_none(self):
        # Above the critical temperature (T, x) is rejected: nothing is set.
        self.assertEqual(w.properties("tx", 400.0, 0.5, ["P", "T"]), {"P": None, "T": None})
        self.assertEqual(w.properties("pt", 10.0, 20.0, ["T", "Q"]), {"T": 20.0, "Q": None})

    def test_every_pair_gives_back_its_state(self):
        # Steam at 10 bar and 250 C, given by each pair in turn.
        st = w.properties("pt", 10.0, 250.0, ["P", "T", "V", "H", "S", "X"])
        u = st["H"] - 100.0 * st["P"] * st["V"]
        given = {"pt": (st["P"], st["T"]), "ts": (st["T"], st["S"]), "tv": (st["T"], st["V"]),
                 "ph": (st["P"], st["H"]), "ps": (st["P"], st["S"]), "pv": (st["P"], st["V"]),
                 "pu": (st["P"], u), "vh": (st["V"], st["H"]), "vs": (st["V"], st["S"]),
                 "vu": (st["V"], u), "th": (st["T"], st["H"]), "tu": (st["T"], u),
                 "hs": (st["H"], st["S"]), "us": (u, st["S"])}
        self.assertEqual(set(given) | {"px", "tx", "sx"}, set(IFC67.FINDERS))
        for pair, (a, b) in given.items():
            r = w.properties(pair, a, b, ["P", "T"])
            self.assertAlmostEqual(r["P"], 10.0, delta=1e-5, msg=pair)
            self.assertAlmostEqual(r["T"], 250.0, delta=1e-4, msg=pair)
        sat = w.properties("tx", 150.0, 0.4, ["S"])
        r = w.properties("sx", sat["S"], 0.4, ["T", "X"])
        self.assertAlmostEqual(r["T"], 150.0, delta=1e-4)
        self.assertEqual(r["X"], 0.4)

    def test_bytes_as_text(self):
        # Pair and names may be bytes, as everywhere in the package; keys are the caller's.
        r = w.properties("pt", 10.0, 250.0, ["H", "S"])
        for pair, names in ((b"pt", [b"H", b"S"]), ("pt", [b"H", "S"]), (b"PT", [b"H", b"S"])):
            with self.subTest(pair=pair, names=names):
                got = w.properties(pair, 10.0, 250.0, names)
                self.assertEqual(list(got.values()), [r["H"], r["S"]])
                self.assertEqual(list(got), names)
        self.assertEqual(w.properties("pt", 10.0, 250.0, b"H"), {b"H": r["H"]})
        for bad in [b"", b"PRESS", b"P,T"]:
            with self.assertRaises(ValueError):
                w.properties("pt", 10.0, 20.0, [bad])

    def test_bad_requests(self):
        with self.assertRaises(ValueError):
            w.properties("hx", 10.0, 2000.0, ["T"])
        for bad in ["", "PRESS", "P,T", "P."]:
            with self.assertRaises(ValueError):
                w.properties("pt", 10.0, 20.0, [bad])

    def test_error_count_reads_and_resets(self):
        w.error_count = 0
        import sys
        sys.stdout.flush()
        saved = os.dup(1)
        with open(os.devnull, "w") as null:
            os.dup2(null.fileno(), 1)
            try:
                w.properties("pt", 1200.0, 20.0, ["H"])  # above 1000 bar: one report
            finally:
                os.dup2(saved, 1)
                os.close(saved)
        self.assertEqual(w.error_count, 1)
        w.error_count = 0
        self.assertEqual(w.error_count, 0)


def _rounds_to(got, printed, units=0.5):
    """got lies within `units` of the last digit of the printed decimal text (0.5: it
    rounds to it)."""
    mantissa = printed.lstrip("-").split("e")[0]
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    return abs(got - float(printed)) <= units * 10.0 ** -decimals + 1e-12 * abs(float(printed))


class ReferenceTables(unittest.TestCase):
    """The formulation's reference values, asked for through the property driver the way a
    user asks: each printed number must come back to its printed digits. The internal
    energy, which the driver does not name, is H - 100 P V (bar, m3/kg, kJ/kg)."""

    def check(self, r, name, printed, where, units=0.5):
        self.assertTrue(_rounds_to(r, printed, units), "%s %s: %r is not %s to %s of its last digit"
                        % (where, name, r, printed, units))

    def test_subregions_1_and_2_from_pressure_and_temperature(self):
        # P bar, T C, v, h, s, u, cp as printed; X 0 for the liquid, 1 for the steam. The
        # values are printed to within one unit of their last digit: the equations, also
        # evaluated in 40 digits, give 3.1212682455 for the 3.1212683 at 500 bar, 300 C
        # and 3.6558709984 for the 3.655870999 at 1000 bar, 800 C.
        rows = [("1", "20", "0.0010016801", "83.953557", "0.29627752", "83.853389", "4.1818484", 0.0),
                ("100", "150", "0.0010843213", "638.09538", "1.8312113", "627.25217", "4.2807598", 0.0),
                ("500", "300", "0.0012874352", "1323.6862", "3.1212683", "1259.3144", "4.7732049", 0.0),
                ("1000", "349", "0.0013124232", "1546.1350", "3.3850774", "1414.8927", "4.4649617", 0.0),
                ("1", "200", "2.172328254", "2875.3573", "7.834945623", "2658.124474", "1.978952289", 1.0),
                ("100", "400", "0.02640815959", "3099.925973", "6.218180019", "2835.844377", "3.085572949", 1.0),
                ("1000", "800", "0.004341059549", "3714.263478", "6.039661373", "3280.157523", "3.655870999", 1.0),
                ("0.006112444", "0.01", "206.1628754", "2501.569631", "9.157460783", "2375.553728", "1.85423381",
                 1.0)]
        for p, t, v, h, s, u, cp, x in rows:
            where = "%s bar, %s C" % (p, t)
            r = w.properties("pt", float(p), float(t), ["V", "H", "S", "CP", "X"])
            self.assertEqual(r["X"], x, where)
            for name in ("V", "H", "S", "CP"):
                self.check(r[name], name, {"V": v, "H": h, "S": s, "CP": cp}[name], where, 1.0)
            self.check(r["H"] - 100.0 * float(p) * r["V"], "U", u, where, 1.0)

    def test_subregion_3_from_temperature_and_volume(self):
        # The rows of the sub-region 3 table whose states the (T, v) finder places in
        # sub-region 3. The others are values of the equation outside the states it
        # serves: at 350 C the finder classifies by sub-regions 1 and 2, and 500 C with
        # 0.006 m3/kg lies below the boundary line L (549 bar there), in sub-region 2.
        rows = [("360", "0.0018", "207.2119186", "1734.319336", "3.86791493", "1697.021191", "10.29811249"),
                ("400", "0.005", "263.799355", "2481.462701", "4.984848185", "2349.563023", "18.76818789")]
        for t, v, p, h, s, u, cp in rows:
            where = "%s C, %s m3/kg" % (t, v)
            r = w.properties("tv", float(t), float(v), ["P", "H", "S", "CP"])
            for name in ("P", "H", "S", "CP"):
                self.check(r[name], name, {"P": p, "H": h, "S": s, "CP": cp}[name], where)
            self.check(r["H"] - 100.0 * r["P"] * float(v), "U", u, where)

    def test_saturation_line(self):
        # ps(T) and Ts(P) as the formulation's saturation line prints them, from
        # either phase boundary.
        for x in (0.0, 1.0):
            for t, ps in (("0.01", "0.006112444"), ("100", "1.0132526"), ("350", "165.3512406"),
                          ("374.15", "221.2")):
                self.check(w.properties("tx", float(t), x, ["P"])["P"], "P", ps, "%s C, x %s" % (t, x))
            for p, ts in (("1.01325", "99.99993"), ("200", "365.70165"), ("221.0", "374.07437")):
                self.check(w.properties("px", float(p), x, ["T"])["T"], "T", ts, "%s bar, x %s" % (p, x))

    def test_transport_examples(self):
        # The viscosity and conductivity examples of the formulation's transport routines,
        # through the driver's DV (Pa s) and TC (kW/(m K)), to the digits they are given with.
        for t, v, dv, dv_digit, tc in ((20.0, 0.0010018, 1.0e-3, 1e-4, None), (100.0, 1.673, 1.2e-5, 1e-6, 0.025),
                                       (100.0, 0.0010435, None, None, 0.682)):
            r = w.properties("tv", t, v, ["DV", "TC"])
            if dv is not None:
                self.assertAlmostEqual(r["DV"], dv, delta=0.5 * dv_digit, msg="DV at %s C, %s m3/kg" % (t, v))
            if tc is not None:
                self.assertAlmostEqual(1000.0 * r["TC"], tc, delta=0.001, msg="TC at %s C, %s m3/kg" % (t, v))


if __name__ == "__main__":
    unittest.main()
