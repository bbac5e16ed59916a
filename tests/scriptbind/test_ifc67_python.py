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


if __name__ == "__main__":
    unittest.main()
