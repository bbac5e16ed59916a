"""Kova's moist air through the Python package: the all-properties request carries the
condensed water wl and the relative humidity phi in its eta and lambda slots, and the
package's allprops gives them under their own keys too (run by ctest with python3)."""

import unittest

from enthalpix import ScriptBind

RA, RW = 287.0686, 461.51  # gas constants of dry air and water vapour, J/(kg K)


class MoistAirKeys(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.eh = ScriptBind()
        cls.eh.setunits("EX", "PerMass")

    def saturation_pressure(self, t):
        self.eh.setfluid("Kova", ["water"])
        return self.eh.pressure("Tq", t, 0.0)

    def test_unsaturated_air(self):
        # 25 C, 1 atm, w = 0.005: no condensed water; phi = pv / ps with the vapour's partial
        # pressure pv = P a / (1 + a), a = w RW / RA.
        ps = self.saturation_pressure(25.0)
        for name in ("moist air", "Moist. Air"):
            self.eh.setfluid("Kova", [name], [0.005])
            st = self.eh.allprops("PT", 1.01325, 25.0)
            a = 0.005 * RW / RA
            self.assertEqual(st["wl"], 0.0)
            self.assertAlmostEqual(st["phi"], 1.01325 * a / (1.0 + a) / ps, places=12)
            self.assertEqual(st["wl"], st["eta"])
            self.assertEqual(st["phi"], st["lambda"])
            # Per kg of dry air: v = (RA + w RW) T / P.
            self.assertAlmostEqual(st["v"], (RA + 0.005 * RW) * 298.15 / 101325.0, places=12)

    def test_saturated_air(self):
        # w = 0.03 lies above saturation at 25 C and 1 atm: phi = 1, wl = w - ws with the
        # saturation humidity ratio ws = (RA / RW) ps / (P - ps).
        ps = self.saturation_pressure(25.0)
        self.eh.setfluid("Kova", ["moist air"], [0.03])
        st = self.eh.allprops("PT", 1.01325, 25.0)
        self.assertEqual(st["phi"], 1.0)
        self.assertAlmostEqual(st["wl"], 0.03 - RA / RW * ps / (1.01325 - ps), places=12)

    def test_other_fluids_have_no_such_keys(self):
        self.eh.setfluid("Kova", ["air"])
        st = self.eh.allprops("PT", 1.01325, 25.0)
        self.assertNotIn("wl", st)
        self.assertNotIn("phi", st)
        self.eh.setfluid("Kova", ["moist air"], [0.005])
        self.eh.setfluid("Kova", ["water"])
        self.assertNotIn("wl", self.eh.allprops("PT", 1.01325, 25.0))

    def test_docstring_says_per_kg_of_dry_air(self):
        doc = ScriptBind.allprops.__doc__
        self.assertIn("per kg of dry air", doc)
        self.assertIn('"wl"', doc)
        self.assertIn('"phi"', doc)


if __name__ == "__main__":
    unittest.main()
