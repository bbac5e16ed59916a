"""The enthalpix Python package over libScriptBind.so (run by ctest with python3).

IF97 values against the release's check values, in the suite's internal units
and in SI; failures raised with the suite's message; the not-available value
never returned as a number.
"""

import math
import os
import shutil
import tempfile
import unittest

from enthalpix import NA, Descriptor, EnthalpixError, ScriptBind

REL = 1e-8  # the releases print nine significant digits


def setUpModule():
    global eh
    eh = ScriptBind()


class ReleaseCheckValues(unittest.TestCase):
    """IAPWS-IF97 (1997): Tables 5, 15, 33, 35, 36 and 42."""

    # T [K], p [MPa], v [m3/kg], h [kJ/kg], u [kJ/kg], s [kJ/(kg K)], cp [kJ/(kg K)], w [m/s]
    PT_POINTS = [
        (300.0, 3.0, 0.100215168e-2, 0.115331273e3, 0.112324818e3, 0.392294792, 0.417301218e1, 0.150773921e4),
        (300.0, 80.0, 0.971180894e-3, 0.184142828e3, 0.106448356e3, 0.368563852, 0.401008987e1, 0.163469054e4),
        (500.0, 3.0, 0.120241800e-2, 0.975542239e3, 0.971934985e3, 0.258041912e1, 0.465580682e1, 0.124071337e4),
        (300.0, 0.0035, 0.394913866e2, 0.254991145e4, 0.241169160e4, 0.852238967e1, 0.191300162e1, 0.427920172e3),
        (700.0, 0.0035, 0.923015898e2, 0.333568375e4, 0.301262819e4, 0.101749996e2, 0.208141274e1, 0.644289068e3),
        (700.0, 30.0, 0.542946619e-2, 0.263149474e4, 0.246861076e4, 0.517540298e1, 0.103505092e2, 0.480386523e3),
        (1500.0, 0.5, 0.138455354e1, 0.521976332e4, 0.452748654e4, 0.965408431e1, 0.261610228e1, 0.917071933e3),
        (1500.0, 8.0, 0.865156616e-1, 0.520609634e4, 0.451397105e4, 0.836546724e1, 0.264453866e1, 0.919708859e3),
        (2000.0, 8.0, 0.115743146, 0.658380291e4, 0.565785774e4, 0.915671044e1, 0.285306750e1, 0.105435806e4),
    ]

    def setUp(self):
        eh.setfluid("IF97", ["water"])

    def check(self, got, want, what):
        self.assertIsNotNone(got, what)
        self.assertLessEqual(abs(got - want), REL * abs(want), "%s: %r != %r" % (what, got, want))

    def test_internal_units(self):
        eh.setunits("EX", "PerMass")
        for t, p, v, h, u, s, cp, w in self.PT_POINTS:
            with self.subTest(T=t, p=p):
                st = eh.allprops("PT", p * 10.0, t - 273.15)
                self.check(st["v"], v, "v")
                self.check(st["h"], h, "h")
                self.check(st["u"], u, "u")
                self.check(st["s"], s, "s")
                self.check(st["cp"], cp, "cp")
                self.check(st["c"], w, "w")

    def test_si_units(self):
        eh.setunits("SI", "PerMass")
        for t, p, v, h, u, s, cp, w in self.PT_POINTS:
            with self.subTest(T=t, p=p):
                self.check(eh.specvolume("PT", p * 1e6, t), v, "v")
                self.check(eh.enthalpy("PT", p * 1e6, t), h * 1e3, "h")
                self.check(eh.intenergy("PT", p * 1e6, t), u * 1e3, "u")
                self.check(eh.entropy("PT", p * 1e6, t), s * 1e3, "s")
                self.check(eh.heatcapp("PT", p * 1e6, t), cp * 1e3, "cp")
                self.check(eh.soundspeed("PT", p * 1e6, t), w, "w")
                self.check(eh.calcprop("h", "PT", p * 1e6, t), h * 1e3, "calcprop h")

    def test_region3_and_saturation(self):
        eh.setunits("SI", "PerMass")
        # Table 33: T = 650 K, rho = 500 kg/m3: p = 0.255837018e2 MPa, h = 0.186343019e4 kJ/kg.
        self.check(eh.pressure("Td", 650.0, 500.0), 0.255837018e2 * 1e6, "p region 3")
        self.check(eh.enthalpy("Td", 650.0, 500.0), 0.186343019e4 * 1e3, "h region 3")
        # Tables 35 and 36.
        for t, ps in ((300.0, 0.353658941e-2), (500.0, 0.263889776e1), (600.0, 0.123443146e2)):
            self.check(eh.pressure("Tq", t, 0.0), ps * 1e6, "ps(%g K)" % t)
        for p, ts in ((0.1, 0.372755919e3), (1.0, 0.453035632e3), (10.0, 0.584149488e3)):
            self.check(eh.temperature("Pq", p * 1e6, 1.0), ts, "Ts(%g MPa)" % p)

    def test_version_records(self):
        self.assertEqual(eh.version("Enthalpix"), (3, 2, 4, 354))
        self.assertEqual(eh.version("IF97"), (2, 1, 1, 15))


class Errors(unittest.TestCase):
    def setUp(self):
        eh.setfluid("IF97", ["water"])
        eh.setunits("EX", "PerMass")

    def test_failures_raise_the_suites_message(self):
        with self.assertRaises(EnthalpixError) as cm:
            eh.setfluid("NoSuchModel", ["water"])
        self.assertEqual(cm.exception.message, "Error in Enthalpix: invalid model name NoSuchModel")
        self.assertEqual(cm.exception.function, "setfluid")
        with self.assertRaises(EnthalpixError) as cm:
            eh.createobject("if97")
        self.assertEqual(cm.exception.message, "Error in Enthalpix: library if97 not available.")

    def test_bad_states_raise_instead_of_returning_the_not_available_value(self):
        for spec, a, b in (("XY", 1.0, 20.0), ("PT", float("nan"), 20.0), ("PT", 1.0, -100.0),
                           ("PT", -1.0, 300.0), ("PT", 1.0, float("inf"))):
            with self.subTest(spec=spec, a=a, b=b):
                with self.assertRaises(EnthalpixError) as cm:
                    eh.enthalpy(spec, a, b)
                self.assertTrue(cm.exception.message)
                self.assertNotEqual(cm.exception.message, "No errors")
                with self.assertRaises(EnthalpixError):
                    eh.allprops(spec, a, b)

    def test_component_lists_the_package_refuses(self):
        for components, fractions, text in (([], None, "at least one component"),
                                            (["water", "ammonia"], None, "more than one component"),
                                            (["water"], [0.5, 0.5], "one mole fraction per component")):
            with self.subTest(components=components):
                with self.assertRaises(ValueError) as cm:
                    eh.setfluid("IF97", components, fractions)
                self.assertIn(text, str(cm.exception))

    def test_the_longest_message_comes_whole(self):
        # Twenty unknown names of 220 characters: the library names every one.
        names = ["unknown_fluid_%02d_" % i + "x" * 200 for i in range(20)]
        with self.assertRaises(EnthalpixError) as cm:
            eh.setfluid("PCP-SAFT", names, [0.05] * 20)
        self.assertTrue(cm.exception.message.startswith("Component(s), unknown_fluid_00_"))
        self.assertTrue(cm.exception.message.endswith(names[-1] + " not found..."))
        for name in names:
            self.assertIn(name, cm.exception.message)

    def test_names_longer_than_256_characters(self):
        # Refused, not cut to another name (a table path to another path); 256 fit.
        long_path = "/tmp/" + "d" * 300 + "/water_if97.tbl"
        for model, components in (("Tabulon", [long_path]), ("Kova", ["water" + " " * 260 + "x"]),
                                  ("PCP-SAFT", ["methane", "propane" + "x" * 300])):
            with self.subTest(model=model):
                with self.assertRaises(EnthalpixError) as cm:
                    eh.setfluid(model, components, [1.0 / len(components)] * len(components))
                self.assertRegex(cm.exception.message,
                                 r"^Error in Enthalpix: component name [12] is longer than 256 characters$")
                with self.assertRaises(EnthalpixError) as cm2:
                    eh.enthalpy("PT", 1.0, 20.0)
                self.assertEqual(cm2.exception.message, cm.exception.message)
        eh.setfluid("Kova", ["water" + " " * 251])
        eh.setfluid("IF97", ["water"])

    def test_unknown_property_name(self):
        with self.assertRaises(EnthalpixError) as cm:
            eh.calcprop("nosuchproperty", "PT", 1.0, 20.0)
        self.assertTrue(cm.exception.message.startswith("Unknown property specified"))

    def test_phase_envelope_of_a_pure_fluid_model(self):
        with self.assertRaises(EnthalpixError) as cm:
            eh.saturation_line()
        self.assertEqual(cm.exception.message,
                         "Error in Enthalpix: phase envelope method for IF97not available.")


class NotAvailableValues(unittest.TestCase):
    def test_fitting_stubs_say_they_are_not_available(self):
        calls = (("prho_mset", (2.0, 3.5, 250.0, 300.0)),
                 ("prho_mseekt", (2.0, 3.5, 250.0, 2000.0, 0.03, 300.0)),
                 ("prho_msemut", (2.0, 3.5, 250.0, 1.5, 300.0)),
                 ("p_kij", (0.01, 300.0, 0.0)),
                 ("t_kij", (0.01, 1.0, 1.0)))
        for name, args in calls:
            with self.assertRaises(EnthalpixError) as cm:
                getattr(eh, name)(*args)
            self.assertEqual(cm.exception.message,
                             "Error in Enthalpix: %s not available in this build" % name)

    def test_no_number_in_a_result_is_the_not_available_value(self):
        eh.setfluid("IF97", ["water"])
        eh.setunits("EX", "PerMass")
        for spec, a, b in (("PT", 10.0, 250.0), ("Tq", 100.0, 0.5)):
            st = eh.allpropssat(spec, a, b)
            for key, value in st.items():
                values = value if isinstance(value, list) else [value]
                for v in values:
                    self.assertFalse(isinstance(v, float) and v == NA, key)


class Package(unittest.TestCase):
    def test_fluid_names_of_if97(self):
        self.assertEqual(eh.getfluidnames("long", "IF97"), ["water"])
        self.assertEqual(eh.getfluidnames("c", "IF97"), ["7732-18-5"])

    def test_descriptor_layout(self):
        import ctypes
        self.assertEqual(ctypes.sizeof(Descriptor), 12 * 8)
        a = (ctypes.c_double * 40)()
        d = Descriptor.over(a, 20, 8, 2)
        self.assertEqual((d.elem_len, d.rank, d.extent1, d.stride1, d.extent2, d.stride2),
                         (8, 2, 20, 8, 2, 160))

    def test_two_objects_share_one_state(self):
        other = ScriptBind(eh.path)
        eh.setfluid("IF97", ["water"])
        other.setunits("SI", "PerMass")
        eh.setunits("EX", "PerMass")
        self.assertAlmostEqual(other.temperature("Pq", 1.0, 0.0), 99.6059186, places=6)


    def test_path_is_the_loaded_file_when_found_by_bare_name(self):
        # The loader finds the library on LD_LIBRARY_PATH (a relative folder, too): `path` is
        # still the file's absolute path, so the fluid folder beside its lib/ can be found.
        import subprocess
        import sys
        folder = os.path.dirname(os.path.realpath(eh.path))
        code = ("import os\nfrom enthalpix import ScriptBind, IFC67\n"
                "for obj in (ScriptBind('libScriptBind.so'), IFC67('libScriptBind.so')):\n"
                "    print(os.path.realpath(obj.path) if os.path.isabs(obj.path) else 'relative ' + obj.path)\n")
        for search in (folder, os.path.relpath(folder, os.path.dirname(folder))):
            with self.subTest(LD_LIBRARY_PATH=search):
                env = dict(os.environ, LD_LIBRARY_PATH=search)
                env.pop("ENTHALPIX_SCRIPTBIND", None)
                out = subprocess.run([sys.executable, "-c", code], env=env, cwd=os.path.dirname(folder),
                                     capture_output=True, text=True, check=True).stdout.split("\n")
                want = os.path.join(folder, "libScriptBind.so")
                self.assertEqual(out[:2], [want, want])

class Lines(unittest.TestCase):
    """isoline: the saturation points that fall outside the run range leave their
    places at the end of both lists as None (never a stale number)."""

    def setUp(self):
        eh.setfluid("IF97", ["water"])
        eh.setunits("EX", "PerMass")

    def test_isobar_across_and_beside_saturation(self):
        # 1 bar: Tsat 99.606 degC. Across it: 4 grid points and both saturated states.
        run, calc = eh.isoline("P", 1.0, "T", "h", 50.0, 150.0, 6)
        self.assertEqual(len(run), 6)
        self.assertAlmostEqual(run[2], 99.6059186 - 1e-6, places=5)
        self.assertAlmostEqual(calc[2], 417.436, places=2)   # saturated liquid
        self.assertAlmostEqual(calc[3], 2674.95, places=1)   # saturated vapour
        # Below it: both saturation points found but outside the range.
        run, calc = eh.isoline("P", 1.0, "T", "h", 50.0, 80.0, 6)
        self.assertEqual(run[:4], [50.0, 60.0, 70.0, 80.0])
        self.assertEqual((run[4:], calc[4:]), ([None, None], [None, None]))


class WholeNumberArguments(unittest.TestCase):
    """solve's target and isoline's npnt: an integral float is that count, any other
    value is refused instead of being cut to an int."""

    def setUp(self):
        eh.setfluid("IF97", ["water"])
        eh.setunits("EX", "PerMass")

    def test_integral_floats_and_refusals(self):
        t = eh.solve("h", 400.0, "PT", 2, 1.0, 20.0, 99.0)
        self.assertEqual(eh.solve("h", 400.0, "PT", 2.0, 1.0, 20.0, 99.0), t)
        self.assertEqual(eh.isoline("P", 1.0, "T", "h", 50.0, 80.0, 6.0),
                         eh.isoline("P", 1.0, "T", "h", 50.0, 80.0, 6))
        refused = [
            ("solve target 2.5", lambda: eh.solve("h", 400.0, "PT", 2.5, 1.0, 20.0, 99.0)),
            ("solve target text", lambda: eh.solve("h", 400.0, "PT", "2", 1.0, 20.0, 99.0)),
            ("isoline npnt 6.5", lambda: eh.isoline("P", 1.0, "T", "h", 50.0, 80.0, 6.5)),
            ("isoline npnt nan", lambda: eh.isoline("P", 1.0, "T", "h", 50.0, 80.0, float("nan"))),
        ]
        for label, call in refused:
            with self.subTest(label):
                with self.assertRaises(ValueError):
                    call()


class LinePointsAreTheSingleRequests(unittest.TestCase):
    """Each point of an isobar through the two-phase region is what the single
    request of that property gives at its coordinates: the two-phase cv of
    heatcapv (not the model's own cv slot, 0 or the liquid's), and cp, the speed of
    sound and the transport properties, which the models' own property lookup
    does not know."""

    CASES = [
        ("Kova", ["propane"], "cv", "heatcapv"),
        ("Cubix", ["propane"], "cv", "heatcapv"),
        ("PCP-SAFT", ["propane"], "cv", "heatcapv"),
        ("Kova", ["propane"], "cp", "heatcapp"),
        ("Cubix", ["propane"], "c", "soundspeed"),
        ("PCP-SAFT", ["propane"], "eta", "viscosity"),
        ("Kova", ["propane"], "lambda", "thermcond"),
    ]

    def test_isobar_of_propane(self):
        eh.setunits("EX", "PerMass")
        for model, comps, calc, single in self.CASES:
            with self.subTest(model=model, calc=calc):
                eh.setfluid(model, comps)
                # 10 bar: saturation near 27 degC, enthalpies -300 to 600 kJ/kg.
                for run, lo, hi in (("T", -10.0, 60.0), ("h", eh.enthalpy("Pq", 10.0, 0.2),
                                                          eh.enthalpy("Pq", 10.0, 1.0) + 50.0)):
                    runs, calcs = eh.isoline("P", 10.0, run, calc, lo, hi, 9)
                    t_sat = eh.temperature("Pq", 10.0, 0.0)
                    for r, c in zip(runs, calcs):
                        if r is None:
                            continue
                        if run == "T" and abs(r - t_sat) < 1e-5:
                            # the inserted points: the saturated liquid and vapour
                            want = getattr(eh, single)("Pq", 10.0, 0.0 if r < t_sat else 1.0)
                        else:
                            try:
                                want = getattr(eh, single)("P" + run, 10.0, r)
                            except EnthalpixError as e:  # cp of a wet state: not defined there
                                self.assertEqual(e.message, "Error in Enthalpix: %s not defined in the "
                                                 "two-phase region" % single, (run, r))
                                want = None
                        if want is None:
                            self.assertIsNone(c, (run, r))
                            continue
                        self.assertIsNotNone(c, (run, r))
                        self.assertLessEqual(abs(c - want), 1e-12 * abs(want), (run, r, c, want))


class LineSaturationPointsAreTheSaturatedPhases(unittest.TestCase):
    """The points inserted 1e-6 beside the saturation line carry the saturated
    liquid's and vapour's values, also where the model's own saturation tolerance
    is wider than 1e-6 (IF97 isotherms above about 110 bar: 1e-6 bar below the
    saturation pressure is still liquid; Kova's propane: 1e-6 K below its
    saturation temperature is still vapour)."""

    CASES = [
        # model, fluid, iso, iso value, run, run range, saturation pair
        ("IF97", ["water"], "T", 318.3, "P", (80.0, 140.0), "Tq"),
        ("IF97", ["water"], "T", 355.0, "P", (150.0, 200.0), "Tq"),
        ("Kova", ["propane"], "P", 10.0, "T", (-10.0, 60.0), "Pq"),
        ("Kova", ["propane"], "P", 2.118, "T", (-50.0, 0.0), "Pq"),
        ("Kova", ["methane"], "P", 9.1976, "T", (-150.0, -100.0), "Pq"),
    ]

    def test_liquid_and_vapour_points(self):
        eh.setunits("EX", "PerMass")
        for model, comps, iso, value, run, (lo, hi), sat in self.CASES:
            with self.subTest(model=model, iso=iso, value=value):
                eh.setfluid(model, comps)
                x_liq = eh.calcprop(run, sat, value, 0.0)
                x_vap = eh.calcprop(run, sat, value, 1.0)
                d_liq = eh.density(sat, value, 0.0)
                d_vap = eh.density(sat, value, 1.0)
                runs, dens = eh.isoline(iso, value, run, "d", lo, hi, 12)
                # T: the liquid below, the vapour above; P: the other way round.
                sign = -1.0 if run == "T" else 1.0
                i_liq = min(range(12), key=lambda i: abs(runs[i] - (x_liq + sign * 1e-6)))
                i_vap = min(range(12), key=lambda i: abs(runs[i] - (x_vap - sign * 1e-6)))
                self.assertAlmostEqual(runs[i_liq], x_liq + sign * 1e-6, delta=1e-9)
                self.assertAlmostEqual(runs[i_vap], x_vap - sign * 1e-6, delta=1e-9)
                self.assertAlmostEqual(dens[i_liq], d_liq, delta=1e-9 * d_liq)
                self.assertAlmostEqual(dens[i_vap], d_vap, delta=1e-9 * d_vap)


class Information(unittest.TestCase):
    def test_values_a_model_has_not_are_none(self):
        eh.setfluid("Aerogen", ["N2", "O2"], [0.79, 0.21])
        info = eh.allinfo()
        self.assertEqual((info["Tcrit"], info["Pcrit"]), (None, None))
        self.assertAlmostEqual(info["Mmol"], 0.02885064, places=7)


class CritixWater(unittest.TestCase):
    """The near-critical model of water through the package: one state of the model
    (r = 0.02, theta = 0.5 of water.cr), computed independently from the same file."""

    def test_one_state(self):
        eh.setfluid("Critix", ["water"])
        eh.setunits("SI", "PerMass")
        st = eh.allprops("Tv", 655.8988312, 1.0 / 388.3100761)
        for key, want in (("P", 24912118.08), ("h", 2031290.098), ("s", 4313.107927),
                          ("cv", 3734.402248), ("cp", 48446.93813)):
            self.assertLessEqual(abs(st[key] - want), 1e-8 * abs(want), key)
        self.assertIsNone(st["eta"])
        self.assertEqual(tuple(eh.version("Critix")), (-9, -9, -9, -9))
        with self.assertRaises(EnthalpixError) as e:
            eh.pressure("Pd", 2.2e7, 300.0)
        self.assertIn("Critix error: calculation as function of Pd not available.", str(e.exception))


class AerogenMixture(unittest.TestCase):
    """An ideal-gas mixture of the Aerogen model through the package."""

    def test_air_and_its_pairs(self):
        eh.setunits("EX", "PerMass")
        eh.setfluid("Aerogen", ["nitrogen", "oxygen", "argon"], [0.7809, 0.2095, 0.0096])
        st = eh.allprops("PT", 1.0, 26.85)
        self.assertAlmostEqual(st["v"], 8.3143 * 300.0 / (1e5 * eh.mmol()), places=12)
        self.assertAlmostEqual(st["cp"], 1.005, delta=0.005)
        self.assertAlmostEqual(st["eta"], 18.6e-6, delta=0.03 * 18.6e-6)
        self.assertEqual(st["q"], 1.0)
        self.assertEqual(st["y"][:3], [0.7809, 0.2095, 0.0096])
        self.assertAlmostEqual(eh.temperature("hs", st["h"], st["s"]), 26.85, places=6)
        self.assertAlmostEqual(eh.tmin(), -73.15, places=9)
        with self.assertRaises(EnthalpixError) as cm:
            eh.calcprop("h", "Th", 25.0, 300.0)
        self.assertIn("Error in Aerogen: Th fixes no state of a mixture without water.", str(cm.exception))


class KovaSubstances(unittest.TestCase):
    """The model Kova through the package: water, and moist air at w = 0.01."""

    def test_water_enthalpy(self):
        eh.setunits("EX", "PerMass")
        eh.setfluid("Kova", ["water"])
        # IAPWS-95 at 10 bar and 300 degrees Celsius: 3051.63 kJ/kg (the equation's accuracy: 2 kJ/kg).
        self.assertAlmostEqual(eh.enthalpy("PT", 10.0, 300.0), 3051.63, delta=2.0)
        self.assertEqual(tuple(eh.version("Kova")), (3, 0, 1, 20))

    def test_moist_air(self):
        eh.setunits("EX", "PerMass")
        eh.setfluid("Kova", ["moist air"], [0.01])
        st = eh.allprops("PT", 1.01325, 25.0)
        self.assertAlmostEqual(st["v"], (287.0686 + 0.01 * 461.51) * 298.15 / 101325, places=12)
        with self.assertRaises(EnthalpixError) as cm:
            eh.pressure("Tv", 25.0, 0.8)
        self.assertIn("Error in Kova: calculation of properties as function of Tv not available for Moist. Air.",
                      str(cm.exception))


    def test_moist_air_sets_name_wl_and_phi(self):
        # w = 0.03 at 25 degC is fog (saturated air holds about 0.02): wl > 0, phi = 1;
        # w = 0.01 is unsaturated: wl = 0, phi < 1. Both property sets carry them.
        eh.setunits("EX", "PerMass")
        for w in (0.03, 0.01):
            eh.setfluid("Kova", ["moist air"], [w])
            for function in (eh.allprops, eh.allpropssat):
                with self.subTest(w=w, function=function.__name__):
                    st = function("PT", 1.01325, 25.0)
                    self.assertEqual((st["wl"], st["phi"]), (st["eta"], st["lambda"]))
                    if w > 0.02:
                        self.assertAlmostEqual(st["wl"], 0.0099185, delta=1e-6)
                        self.assertEqual(st["phi"], 1.0)
                    else:
                        self.assertEqual(st["wl"], 0.0)
                        self.assertAlmostEqual(st["phi"], 0.5059, delta=1e-4)


    def test_moist_air_as_every_object_sees_the_selection(self):
        # The selection is the library's: an object that did not select moist air names
        # wl and phi too, and one that did stops naming them (IF97's eta is a viscosity)
        # once another object selects another fluid.
        eh.setunits("EX", "PerMass")
        eh.setfluid("Kova", ["moist air"], [0.01])
        other = ScriptBind(eh.path)
        self.assertIn("phi", other.allprops("PT", 1.01325, 25.0))
        other.setfluid("IF97", ["water"])
        st = eh.allprops("PT", 1.0, 25.0)
        self.assertNotIn("wl", st)
        self.assertAlmostEqual(st["eta"], 890e-6, delta=5e-6)


class PolygasGas(unittest.TestCase):
    """A simple-gas model of one pure gas (Peng-Robinson nitrogen) through the package."""

    def test_nitrogen(self):
        eh.setunits("EX", "PerMass")
        eh.setfluid("Polygas", ["nitrogen"])
        st = eh.allprops("PT", 1.0, 26.85)
        # Nearly ideal at 1 bar: P v = R T within 0.1 %.
        self.assertAlmostEqual(st["v"] * 1e5 / (8314.0 / 28.014 * 300.0), 1.0, delta=1e-3)
        self.assertEqual(st["q"], 1.0)
        self.assertAlmostEqual(st["eta"], 17e-6, delta=2e-6)
        self.assertAlmostEqual(eh.temperature("hs", st["h"], st["s"]), 26.85, places=7)
        self.assertAlmostEqual(eh.mmol(), 0.028014, places=12)
        with self.assertRaises(EnthalpixError) as cm:
            eh.calcprop("h", "Tu", 25.0, 300.0)
        self.assertIn("Polygas error: calculation as function of Tu not available.", str(cm.exception))


class CubixRecords(unittest.TestCase):
    """The Peng-Robinson model with the Wong-Sandler mixing rule over its ".cbx" records."""

    def setUp(self):
        eh.setunits("EX", "PerMass")

    def test_boiling_point_and_vapour_pressure(self):
        eh.setfluid("Cubix", ["propane"])
        p = eh.pressure("Tq", 20.0, 0.0)
        self.assertAlmostEqual(eh.temperature("Pq", p, 1.0), 20.0, places=7)
        # the published kappa1 of the record reproduces its own vapour pressure
        self.assertAlmostEqual(eh.psat_k1(0.03136, 20.0), p, delta=1e-6 * p)
        # the liquid and vapour of a pure fluid inside the dome
        self.assertEqual(eh.liquidcmp("Tq", 20.0, 0.5)[0], 1.0)
        self.assertEqual(eh.vaporcmp("Tq", 20.0, 0.0)[0], 0.0)

    def test_envelope_of_a_pure_record_is_empty(self):
        eh.setfluid("Cubix", ["propane"])
        t, p, x, y = eh.saturation_line()
        self.assertEqual((t, p, x, y), ([], [], [], []))

    def test_errors_are_raised(self):
        eh.setfluid("Cubix", ["propane"])
        with self.assertRaises(EnthalpixError) as cm:
            eh.pressure("Tq", 200.0, 0.5)
        self.assertEqual(cm.exception.message, "Error in Cubix. Function Tq: T > Tcr or T > Tcricondentherm and "
                                               "saturation requested")
        with self.assertRaises(EnthalpixError) as cm:
            eh.psat_k1(0.03136, 120.0)
        self.assertEqual(cm.exception.message, "Error in Cubix. Calc_Psat: T > Tc and saturation requested")
        with self.assertRaises(EnthalpixError) as cm:
            eh.enthalpy("Pq_1ph", 10.0, 0.5)
        self.assertIn("calculation of properties as function of Pq_1ph", cm.exception.message)

    def test_binary_record(self):
        eh.setfluid("Cubix", ["methanol/water"])
        self.assertAlmostEqual(eh.mmol(), 0.5 * (32.042 + 18.015) / 1000, places=15)
        self.assertEqual(eh.liquidcmp("PT_1ph", 10.0, 426.85)[:2], [0.5, 0.5])
        with self.assertRaises(EnthalpixError):
            eh.setfluid("Cubix", ["methanol/water", "water"], [0.4, 0.5])


class FreecubixMixture(unittest.TestCase):
    """The cubic mixture model over its ".cbx" records: a bubble point of a
    nearly ideal binary and a refused input pair."""

    def test_bubble_point(self):
        eh.setunits("EX", "PerMass")
        eh.setfluid("freeCubix", ["benzene+toluene", "toluene"], [0.4, 0.6])
        p = eh.pressure("Tq", 100.0, 0.0)
        # Raoult's law with the vapour pressures at 100 degC (benzene 1.80 bar,
        # toluene 0.742 bar) within a few percent.
        self.assertAlmostEqual(p, 0.4 * 1.80 + 0.6 * 0.742, delta=0.05)
        x = eh.liquidcmp("Tq", 100.0, 0.0)
        y = eh.vaporcmp("Tq", 100.0, 0.0)
        self.assertAlmostEqual(x[0], 0.4, places=9)
        self.assertGreater(y[0], 0.55)
        self.assertAlmostEqual(y[0] + y[1], 1.0, delta=1e-5)  # the bubble-point loop's tolerance
        self.assertAlmostEqual(eh.temperature("Pq", p, 0.0), 100.0, delta=1e-5)

    def test_refused_pair_raises(self):
        eh.setfluid("freeCubix", ["benzene"])
        with self.assertRaises(EnthalpixError) as cm:
            eh.enthalpy("PT_liq", 1.0, 20.0)
        self.assertEqual(cm.exception.message,
                         "Error in freeCubix: calculation of properties as function of PT_liq not available.")
        with self.assertRaises(EnthalpixError) as cm:
            eh.enthalpy("PT", 1.0, float("nan"))
        # An input that is no value never reaches the model.
        self.assertEqual(cm.exception.message,
                         "Error in Enthalpix: an input value is not a finite number or is the "
                         "not-available value -8888.8")


class RefpropWithoutTheLibrary(unittest.TestCase):
    """The model "RefProp" needs the user's own REFPROP library; without it the
    selection raises the reason and no request gives a number."""

    def tearDown(self):
        os.environ.pop("ENTHALPIX_REFPROP", None)

    def test_selection_raises_the_reason(self):
        prefix = "Error in RefProp: REFPROP library not available: "
        for setting, reason in ((None, "the setting ENTHALPIX_REFPROP is not set"),
                                ("librefprop.so",
                                 "the setting ENTHALPIX_REFPROP is not an absolute path: librefprop.so"),
                                ("/nonexistent/librefprop.so", "no file /nonexistent/librefprop.so")):
            with self.subTest(setting=setting):
                if setting is None:
                    os.environ.pop("ENTHALPIX_REFPROP", None)
                else:
                    os.environ["ENTHALPIX_REFPROP"] = setting
                with self.assertRaises(EnthalpixError) as cm:
                    eh.setfluid("RefProp", ["water"])
                self.assertEqual(cm.exception.message, prefix + reason)
                self.assertEqual(cm.exception.function, "setfluid")
                with self.assertRaises(EnthalpixError):
                    eh.enthalpy("PT", 1.0, 20.0)


if __name__ == "__main__":
    unittest.main()



class TabulonTable(unittest.TestCase):
    """A synthetic Tabulon table (written at build time, see tests/tabulon)
    selected by its path, in two unit sets."""

    FIXTURE = os.path.join(os.environ.get("ENTHALPIX_DATA", ""), os.pardir, "tests", "tabulon")

    @staticmethod
    def exact(v, s):
        # The fixture's internal energy u(v, s) and its P = -u_v, T = u_s (SI).
        P0, T0, s0, A, B, C, D, E = 1.0e5, 300.0, 1000.0, 1.0e5, 0.5, 1.0e4, 1.0e-4, -100.0
        dv, ds = v - 1, s - s0
        u = -P0 * v + T0 * s + A * dv * dv + B * ds * ds + C * dv ** 3 + D * ds ** 3 + E * dv * ds
        P = P0 - 2 * A * dv - 3 * C * dv * dv - E * ds
        T = T0 + 2 * B * ds + 3 * D * ds * ds + E * dv
        return P, T, u + P * v

    def test_units_and_pairs(self):
        P, T, h = self.exact(1.03, 1012.0)
        eh.setfluid("Tabulon", [os.path.join(self.FIXTURE, "fixture_a.tbl")])
        eh.setunits("SI", "PerMass")
        self.assertAlmostEqual(eh.enthalpy("PT", P, T) / h, 1.0, delta=1e-6)
        st = eh.allprops("vs", 1.03, 1012.0)
        self.assertAlmostEqual(st["P"] / P, 1.0, delta=1e-9)
        self.assertAlmostEqual(st["T"], T, delta=1e-6)
        eh.setunits("EX", "PerMass")
        self.assertAlmostEqual(eh.temperature("Ph", P * 1e-5, h * 1e-3), T - 273.15, delta=1e-5)

    def test_quality_pairs_through_single_properties(self):
        # Record 5 of fixture (b): vapour side (v, s) = (1, 1040); q = 0.5 lies at
        # (1, 1000) on the two-phase surface.
        P, T, h = self.exact(1.0, 1040.0)
        eh.setfluid("Tabulon", [os.path.join(self.FIXTURE, "fixture_b.tbl")])
        eh.setunits("SI", "PerMass")
        self.assertAlmostEqual(eh.enthalpy("Tq", T, 1.0) / h, 1.0, delta=1e-6)
        self.assertAlmostEqual(eh.enthalpy("Pq", P, 0.5) / self.exact(1.0, 1000.0)[2], 1.0, delta=1e-6)
        self.assertAlmostEqual(eh.vaporqual("Pq", P, 0.5), 0.5, delta=1e-12)
        # the property set of a quality pair: the single properties' values
        self.assertEqual(eh.allprops("Pq", P, 0.5)["h"], eh.enthalpy("Pq", P, 0.5))

    def test_table_under_a_path_that_is_not_ascii(self):
        # A path is passed in the file system's encoding: as text and as bytes.
        P, T, h = self.exact(1.03, 1012.0)
        with tempfile.TemporaryDirectory() as tmp:
            for folder in ("tabl\u00e9", "\u8868"):
                os.mkdir(os.path.join(tmp, folder))
                path = os.path.join(tmp, folder, "fixture_a.tbl")
                shutil.copy(os.path.join(self.FIXTURE, "fixture_a.tbl"), path)
                for name in (path, os.fsencode(path)):
                    with self.subTest(name=name):
                        eh.setfluid("Tabulon", [name])
                        eh.setunits("SI", "PerMass")
                        self.assertAlmostEqual(eh.enthalpy("PT", P, T) / h, 1.0, delta=1e-6)

    def test_missing_table(self):
        path = os.path.join(self.FIXTURE, "no_such_table.tbl")
        with self.assertRaises(EnthalpixError) as cm:
            eh.setfluid("Tabulon", [path])
        self.assertIn("Tabulon: look-up table file not present: ", str(cm.exception))


class PcpSaftModel(unittest.TestCase):
    """PCP-SAFT over the shipped component records: a pure fluid and
    equimolar methane/propane (k_ij 0), for both model names."""

    def setUp(self):
        eh.setunits("EX", "PerMass")
        eh.setfluid("PCP-SAFT", ["methane", "propane"], [0.5, 0.5])

    def test_two_phase_state_and_its_phases(self):
        st = eh.allprops("PT", 30.0, 0.0)
        self.assertGreater(st["q"], 0.0)
        self.assertLess(st["q"], 1.0)
        x = eh.liquidcmp("PT", 30.0, 0.0)
        y = eh.vaporcmp("PT", 30.0, 0.0)
        # The flash behind each call converges to its tolerance from where the last one ended.
        for i in range(2):
            self.assertAlmostEqual(x[i], st["x"][i], delta=1e-8)
            self.assertAlmostEqual(y[i], st["y"][i], delta=1e-8)
        self.assertGreater(y[0], 0.5)
        self.assertLess(x[0], 0.5)
        # The flash that xy_kij runs with the same k_ij finds the same phases.
        fx, fy = eh.xy_kij(0.0, 30.0, 0.0)
        for i in range(2):
            self.assertAlmostEqual(fx[i], x[i], delta=1e-8)
            self.assertAlmostEqual(fy[i], y[i], delta=1e-8)
        # Equal fugacities: ln(x phi) of the liquid = ln(y phi) of the vapour.
        lx = eh.fugacoef("PT_liq", 30.0, 0.0)
        ly = eh.fugacoef("PT_vap", 30.0, 0.0)
        for i in range(2):
            self.assertAlmostEqual(math.log(x[i]) + lx[i], math.log(y[i]) + ly[i], delta=1e-7)
        # The quality brings the temperature back.
        self.assertAlmostEqual(eh.calcprop("Temperature", "Pq", 30.0, st["q"]), 0.0, delta=1e-4)
        self.assertAlmostEqual(eh.calcprop("h", "PT", 30.0, 0.0), st["h"], delta=1e-9 * abs(st["h"]))

    def test_single_phase_state(self):
        st = eh.allprops("PT", 100.0, 100.0)  # above the cricondentherm
        self.assertEqual(st["x"][:2], [0.0, 0.0])
        self.assertEqual(st["y"][:2], [0.5, 0.5])
        self.assertAlmostEqual(st["d"] * st["v"], 1.0, delta=1e-12)
        self.assertAlmostEqual(eh.calcprop("T", "Ph", 100.0, st["h"]), 100.0, delta=1e-5)
        with self.assertRaises(EnthalpixError):
            eh.allprops("Th", 100.0, 100.0)

    def test_saturation_line_holds_the_critical_point(self):
        t, p, x, y = eh.saturation_line()
        self.assertGreater(len(t), 20)
        critical = [k for k in range(len(t)) if x[k][:2] == [0.5, 0.5] and y[k][:2] == [0.5, 0.5]]
        self.assertEqual(len(critical), 1)
        k = critical[0]
        info = eh.allinfo()
        self.assertAlmostEqual(t[k], info["Tcrit"], delta=1e-9)
        self.assertAlmostEqual(p[k], info["Pcrit"], delta=1e-9 * info["Pcrit"])
        self.assertTrue(min(t[k - 1], t[k + 1]) <= t[k] <= max(t[k - 1], t[k + 1]))
        for k in range(len(t)):
            self.assertTrue(x[k][:2] == [0.5, 0.5] or y[k][:2] == [0.5, 0.5], k)

    def test_pure_fluid_under_both_names(self):
        for model in ("PCP-SAFT", "sPCP-SAFT"):
            eh.setfluid(model, ["propane"])
            st = eh.allprops("PT", 20.0, 26.85)
            self.assertGreater(st["d"], 450.0, model)
            self.assertLess(st["d"], 550.0, model)
            self.assertEqual(eh.liquidcmp("PT", 20.0, 26.85)[0], 1.0)
            self.assertEqual(eh.vaporcmp("PT", 20.0, 26.85)[0], 0.0)
            self.assertAlmostEqual(eh.calcprop("T", "Ph", 20.0, st["h"]), 26.85, delta=1e-5)


class PropertySetsStartEmpty(unittest.TestCase):
    """A property set hands back only what the call computed: a pure fluid's set
    in the dome, which has no phase compositions of its own, carries none of the
    call before it (which would also seed the flash that follows)."""

    def test_pure_fluid_in_the_dome_after_a_wet_state_of_another_model(self):
        eh.setunits("EX", "PerMass")
        for model in ("PCP-SAFT", "sPCP-SAFT"):
            # The set after a one-phase state of the same fluid ...
            eh.setfluid(model, ["propane"])
            eh.allprops("PT", 1.0, 50.0)
            clean = eh.allprops("Tq", 0.0, 0.5)
            self.assertAlmostEqual(clean["q"], 0.5, delta=1e-9, msg=model)
            # ... and after a wet water state, whose phase fractions are 0.7 and 0.3.
            eh.setfluid("IF97", ["water"])
            wet = eh.allprops("Tq", 100.0, 0.3)
            self.assertEqual((wet["x"][0], wet["y"][0]), (0.7, 0.3))
            eh.setfluid(model, ["propane"])
            st = eh.allprops("Tq", 0.0, 0.5)
            self.assertEqual(st, clean, model)
            self.assertNotEqual((st["x"][0], st["y"][0]), (0.7, 0.3), model)
