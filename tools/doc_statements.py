"""The statements of the user guides that name a value, a range, a pair or a message, each
with the call that shows it. tools/doc_examples.py runs them after the code examples.

A row is (file, phrase, check): the phrase must stand in the file (compared with runs of
white space as one blank, so that a statement may wrap), and check(eh) must return without
raising. A check selects its own fluid and units on the one ScriptBind object `eh` it is
given. When a statement is reworded, its row fails until the phrase follows it: a guide's
statement and its check are changed together.
"""
import math
import os
import sys

from enthalpix import EnthalpixError

NA = -8888.8


def table(eh):
    """The shipped water table: in the data folder when ENTHALPIX_DATA names one, else in
    the fluid folder beside the lib/ folder of the loaded library."""
    folder = os.environ.get("ENTHALPIX_DATA") or os.path.join(os.path.dirname(os.path.dirname(eh.path)), "fluids")
    return os.path.join(folder, "water_if97.tbl")


def near(value, expected, rel=1e-3, what=""):
    """value within rel (relative) of expected."""
    assert value is not None, "%s: no value" % what
    assert math.isclose(value, expected, rel_tol=rel, abs_tol=0.0), "%s: %r, expected %r" % (what, value, expected)


def refused(call, *args, message=None, startswith=None):
    """The call raises EnthalpixError; its message is message (or starts with startswith)."""
    try:
        got = call(*args)
    except EnthalpixError as e:
        text = str(e)
        if message is not None:
            assert text == message, "message %r, expected %r" % (text, message)
        if startswith is not None:
            assert text.startswith(startswith), "message %r, expected it to start with %r" % (text, startswith)
        return text
    raise AssertionError("answered %r, expected the message %r" % (got, message or startswith))


def ex(eh, basis="PerMass"):
    eh.setunits("EX", basis)


# ---- Common ground and conventions ------------------------------------------------------


def _if97_single_derivatives(eh):
    ex(eh)
    eh.setfluid("IF97", ["water"])
    for fn, name in ((eh.alpha, "Alpha"), (eh.beta, "Beta"), (eh.zeta, "Zeta"), (eh.gamma, "Gamma"),
                     (eh.ksi, "Ksi"), (eh.psi, "Psi"), (eh.theta, "Theta"), (eh.kappa, "Kappa")):
        refused(fn, "PT", 10.0, 300.0, message="IF97: calculation of %s not available." % name)
    near(eh.fi("PT", 10.0, 300.0), 1.0 / 573.15, 1e-12, "fi")
    assert eh.chi("PT", 10.0, 300.0) < 0.0
    state = eh.allprops("PT", 10.0, 300.0)
    assert state["cp"] is not None and state["c"] is not None
    for key in ("alpha", "beta", "chi", "fi", "ksi", "psi", "zeta", "theta", "kappa", "gamma"):
        assert state[key] is None, key


def _getunit_core_only(eh):
    # The core's C API exports getunit; ScriptBind's flat interface and the Python package do not.
    import ctypes
    assert not hasattr(eh, "getunit"), "the Python package has getunit"
    try:
        getattr(eh._lib, "getunit")
        raise AssertionError("libScriptBind.so exports getunit")
    except AttributeError:
        pass
    core = ctypes.CDLL(os.path.join(os.path.dirname(eh.path), "libEnthalpix.so"))
    assert hasattr(core, "getunit"), "libEnthalpix.so does not export getunit"


_LINE_QUANTITIES = (("P", "pressure"), ("T", "temperature"), ("v", "specvolume"), ("d", "density"),
                    ("h", "enthalpy"), ("s", "entropy"), ("u", "intenergy"), ("q", "vaporqual"))


def _line_or_message(eh, *args):
    try:
        return eh.isoline(*args)
    except EnthalpixError as e:
        return str(e)


def _isoline_properties(eh):
    # Every quantity as the iso property (run T, or P for T) and as the run property (iso P,
    # or T for P): each spelling draws what its symbol draws, line or refusal alike.
    ex(eh)
    eh.setfluid("IF97", ["water"])
    for symbol, long_name in _LINE_QUANTITIES:
        spellings = {symbol.lower(), symbol.upper(), long_name, long_name.upper(), long_name.capitalize()}
        other = "P" if symbol == "T" else "T"
        other_value, lo, hi = (150.0, 1.0, 20.0) if other == "T" else (10.0, 100.0, 300.0)
        ref_iso = _line_or_message(eh, symbol, 10.0 if symbol == "P" else 150.0, other, "h", lo, hi, 6)
        ref_run = _line_or_message(eh, other, other_value, symbol, "h", 0.5, 1.0, 6)
        for spelling in spellings:
            got = _line_or_message(eh, spelling, 10.0 if symbol == "P" else 150.0, other, "h", lo, hi, 6)
            assert got == ref_iso, (spelling, got, ref_iso)
            got = _line_or_message(eh, other, other_value, spelling, "h", 0.5, 1.0, 6)
            assert got == ref_run, (spelling, got, ref_run)
    assert ref_iso is not None
    tail = " unknown (one of P, T, v, d, h, s, u, q or its long name)"
    for iso, run, what in (("PT", "", 'iso property "PT"'), ("", "PT", 'iso property ""'),
                           ("P", "Tq", 'run property "Tq"'), ("Pressure", "Temp", 'run property "Temp"'),
                           ("cp", "T", 'iso property "cp"')):
        refused(eh.isoline, iso, 10.0, run, "h", 100.0, 300.0, 6, message="Error in Enthalpix: " + what + tail)
    refused(eh.isoline, "P", 10.0, "pressure", "h", 100.0, 300.0, 6,
            message='Error in Enthalpix: iso property "P" and run property "pressure" are the same property')


def _molar_quality(eh):
    # methane/ethane/propane 0.7/0.2/0.1 at 20 bar, -60 C: q is the molar split; the
    # phases' molar values combine by q, their specific values by the mass fraction.
    for model, names, fractions, P, T in (("PCP-SAFT", ["methane", "ethane", "propane"], [0.7, 0.2, 0.1], 20.0, -60.0),
                                         ("Cubix", ["methanol/water", "water"], [0.3, 0.7], 1.0, 90.0)):
        ex(eh, "PerMole")
        eh.setfluid(model, names, fractions)
        a, liq, vap = eh.allprops("PT", P, T), eh.allprops("PT_liq", P, T), eh.allprops("PT_vap", P, T)
        q = a["q"]
        assert 0.0 < q < 1.0, model
        near(q * vap["h"] + (1.0 - q) * liq["h"], a["h"], 1e-9, model + " molar h")
        near(q * vap["v"] + (1.0 - q) * liq["v"], a["v"], 1e-9, model + " molar v")
        ex(eh, "PerMass")
        eh.setfluid(model, names, fractions)
        a, liq, vap = eh.allprops("PT", P, T), eh.allprops("PT_liq", P, T), eh.allprops("PT_vap", P, T)
        near(a["q"], q, 1e-12, model + " q on either basis")
        # the mass fraction of vapour, from the phases' volumes: v = w v'' + (1 - w) v'
        w = (a["v"] - liq["v"]) / (vap["v"] - liq["v"])
        near(w * vap["h"] + (1.0 - w) * liq["h"], a["h"], 1e-9, model + " specific h by mass")
        if model == "PCP-SAFT":
            near(q, 0.713, 1e-3, "molar q")
            near(w, 0.59, 1e-2, "mass fraction of vapour")
            lever = q * vap["h"] + (1.0 - q) * liq["h"]
            near(abs(lever / a["h"] - 1.0), 0.12, 0.05, "specific h combined by q")
    # freeCubix answers no single phase of a two-phase (T, P): its q closes the molar balance.
    ex(eh)
    eh.setfluid("freeCubix", ["benzene/toluene", "toluene"], [0.4, 0.6])
    P = 0.5 * (eh.pressure("Tq", 100.0, 0.0) + eh.pressure("Tq", 100.0, 1.0))
    q, x, y = eh.vaporqual("PT", P, 100.0), eh.liquidcmp("PT", P, 100.0), eh.vaporcmp("PT", P, 100.0)
    near(q * y[0] + (1.0 - q) * x[0], 0.4, 1e-9, "freeCubix molar balance")


def _reference_state(eh):
    ex(eh)
    eh.setfluid("IF97", ["water"])
    eh.setrefstate(300.0, 10.0)
    try:
        near(eh.enthalpy("PT", 1.0, 1.0), 11.83, 1e-3, "h at the reference state")
        near(eh.specvolume("PT", 1.0, 1.0), 1.0, 1e-12, "v at the reference state")
    finally:
        ex(eh)
    near(eh.enthalpy("PT", 10.0, 300.0), 3051.70, 1e-5, "h after setunits")
    assert not hasattr(eh, "releaserefstate")


def _polygas_two_phase(eh):
    ex(eh)
    eh.setfluid("Polygas", ["nitrogen"])
    a = eh.allprops("Tq", -180.0, 0.5)
    for key in ("cv", "c", "alpha", "beta", "chi", "fi", "ksi", "psi", "zeta", "gamma"):
        assert a[key] is not None, key
    for key in ("cp", "theta", "kappa", "eta", "lambda"):
        assert a[key] is None, key
    for fn in (eh.viscosity, eh.thermcond):
        refused(fn, "Tq", -180.0, 0.5,
                message="Polygas error: calculation as function of q, while q /= 1, only available for P, T, v or d.")


def _polygas_routes(eh):
    # Every route answers one viscosity and conductivity: the single functions, calcprop,
    # allprops and alltransprops, at one-phase states and at the saturated phases (q 0 and 1)
    ex(eh)
    for gas, states in (("nitrogen", ((1.0, 25.0), (100.0, 25.0), (10.0, -150.0), (1.0, 1000.0))),
                        ("water", ((1.0, 150.0), (10.0, 300.0))),
                        ("carbon dioxide", ((1.0, 25.0), (50.0, 100.0)))):
        eh.setfluid("Polygas", [gas])
        tc = eh.tcrit()
        cases = [("PT", P, T) for P, T in states]
        cases += [("Tq", tc - dt, q) for dt in (5.0, 40.0) for q in (0.0, 1.0)]
        for spec, a, b in cases:
            what = "%s %s %g %g" % (gas, spec, a, b)
            try:
                eh.viscosity(spec, a, b)
            except EnthalpixError as e:
                # outside the transport model: refused alike by every route
                for call in (eh.thermcond, eh.alltransprops):
                    refused(call, spec, a, b, message=str(e))
                for key in ("eta", "lambda"):
                    refused(eh.calcprop, key, spec, a, b, message=str(e))
                    assert eh.allprops(spec, a, b)[key] is None, (what, key)
                continue
            t = eh.alltransprops(spec, a, b)
            s_ = eh.allprops(spec, a, b)
            for key, single in (("eta", eh.viscosity), ("lambda", eh.thermcond)):
                value = single(spec, a, b)
                near(t[key], value, 1e-12, what + " alltransprops " + key)
                near(s_[key], value, 1e-12, what + " allprops " + key)
                near(eh.calcprop(key, spec, a, b), value, 1e-12, what + " calcprop " + key)
            for key in ("deta_dT", "deta_drho", "dlambda_dT", "dlambda_drho"):
                assert t[key] is None, (what, key)
            if spec == "PT":
                near(t["sigma"], eh.surftens(spec, a, b), 1e-12, what + " sigma")


def _polygas_wet_states(eh):
    # A state inside the dome, given by any pair but (T, q) and (P, q), is refused with the
    # two-phase text; the saturated phases are answered
    ex(eh)
    for gas in ("nitrogen", "carbon dioxide", "ammonia"):
        eh.setfluid("Polygas", [gas])
        tc, tmin = eh.tcrit(), eh.tmin()
        for T in (tmin + 0.1 * (tc - tmin), tmin + 0.5 * (tc - tmin), tc - 2.0):
            for q in (0.001, 0.3, 0.7, 0.999):
                w = eh.allprops("Tq", T, q)
                for pair, a, b in (("vh", "v", "h"), ("vs", "v", "s"), ("vu", "v", "u"), ("dh", "d", "h"),
                                   ("ds", "d", "s"), ("du", "d", "u"), ("Ts", "T", "s"), ("Pv", "P", "v"),
                                   ("Pd", "P", "d"), ("Ph", "P", "h"), ("Ps", "P", "s"), ("hs", "h", "s")):
                    text = "Polygas error: calculation as function of %s not available in the two-phase region." \
                        % pair.lower()
                    refused(eh.temperature, pair, w[a], w[b], message=text)
            for q in (0.0, 1.0):
                w = eh.allprops("Tq", T, q)
                for pair, a, b in (("Ts", "T", "s"), ("Pv", "P", "v"), ("Ph", "P", "h")):
                    near(eh.temperature(pair, w[a], w[b]), T, 1e-6, "%s %s saturated %g" % (gas, pair, q))


def _if97_saturated_sets(eh):
    # IF97's sets: no cv, cp, c inside the dome, no cv at q 0 and 1; allpropssat's ten values
    # all there below the critical pressure, the slopes those of the saturation line itself
    ex(eh)
    eh.setfluid("IF97", ["water"])
    for T in (0.01, 1.0, 50.0, 100.0, 200.0, 300.0, 350.0, 370.0, 373.9):
        for q in (0.0, 0.3, 0.5, 1.0):
            for spec, x in (("Tq", T), ("Pq", eh.pressure("Tq", T, q))):
                a = eh.allprops(spec, x, q)
                assert a["cv"] is None, (spec, T, q)
                if 0.0 < q < 1.0:
                    assert a["cp"] is None and a["c"] is None, (spec, T, q)
                else:
                    assert a["cp"] is not None and a["c"] is not None, (spec, T, q)
    keys = ("d_liq", "d_vap", "h_liq", "h_vap", "T_sat", "dd_liq_dP", "dd_vap_dP", "dh_liq_dP", "dh_vap_dP", "dT_sat_dP")
    for P in (0.00611657, 0.01, 0.1, 1.0, 10.0, 100.0, 165.29, 165.2917, 200.0, 220.0, 220.63):
        for spec, a, b in (("PT", P, 500.0), ("Pq", P, 0.5), ("Pq", P, 0.0), ("Pq", P, 1.0)):
            r = eh.allpropssat(spec, a, b)
            assert all(r[k] is not None for k in keys), (spec, a, b)
            # the slopes against the saturated states 1e-4 P away, on one side at least (IF97's
            # saturated liquid changes equations at 165.29 bar, its line ends at 0.00611657 bar);
            # closer to the critical point than 0.6 bar such differences are no measure
            if P > 220.0:
                continue
            for k, q, key in (("dd_liq_dP", 0.0, "d"), ("dd_vap_dP", 1.0, "d"), ("dh_liq_dP", 0.0, "h"),
                              ("dh_vap_dP", 1.0, "h")):
                y0 = eh.allprops("Pq", P, q)[key]
                ends = [e for e in (-1e-4, 1e-4) if 0.00611657 <= P * (1 + e) < 220.64]
                ys = {e: eh.allprops("Pq", P * (1 + e), q)[key] for e in ends}
                slopes = [(ys[e] - y0) / (P * e) for e in ends]
                if len(ends) == 2:
                    slopes.append((ys[1e-4] - ys[-1e-4]) / (2e-4 * P))
                assert any(math.isclose(r[k], x, rel_tol=1e-3) for x in slopes), \
                    (k, P, r[k], slopes)
    for P in (220.64, 300.0):
        r = eh.allpropssat("PT", P, 500.0)
        assert all(r[k] is None for k in keys), P


def _tabulon_liquid_cv(eh):
    # The largest liquid cv error of the shipped table against IF97: the dense scan's band of
    # the liquid near the top of the range (0.05 K by 0.05 MPa, 600 to 622.95 K, 12 to 20 MPa),
    # where the scan of tests/tabulon/water finds it
    ex(eh)
    eh.setfluid("IF97", ["water"])
    grid, ref = [], []
    for i in range(161):
        P = 120.0 + 0.5 * i
        ts = eh.temperature("Pq", P, 0.0) + 273.15
        for j in range(460):
            T = 600.0 + 0.05 * j
            if T < ts - 0.1:
                grid.append((P, T - 273.15))
                ref.append(eh.heatcapv("PT", P, T - 273.15))
    eh.setfluid("Tabulon", [table(eh)])
    worst = max(abs(eh.heatcapv("PT", P, t) / r - 1.0) for (P, t), r in zip(grid, ref))
    near(100.0 * worst, 0.152, 0.5e-3 / 0.152, "largest liquid cv error, per cent")


def _critix_vu(eh):
    # (v, u) over the range's densities and energies from far below to far above the range's
    # temperatures: every answer lies inside 643-695 K and gives back u; the rest is refused
    ex(eh)
    eh.setfluid("Critix", ["water"])
    answered = refused_ = 0
    for d in (199.775, 200.0, 250.0, 300.0, 322.0, 350.0, 400.0, 420.0, 452.87):
        for k in range(41):
            u = 1600.0 + 27.5 * k
            try:
                T = eh.temperature("vu", 1.0 / d, u)
            except EnthalpixError:
                refused_ += 1
                continue
            answered += 1
            assert 369.85 - 1e-9 <= T <= 421.85 + 1e-9, (d, u, T)
            near(eh.intenergy("vu", 1.0 / d, u), u, 1e-9, "u back at %g kg/m3, %g kJ/kg" % (d, u))
    assert answered > 50 and refused_ > 50, (answered, refused_)


def _tabulon_saturation_set(eh):
    # allpropssat over the table's states (liquid, vapour, two-phase, saturated): inside the
    # saturation range the saturated phases at the state's pressure, slopes within 0.5 % of
    # IF97's; below and above it the table's messages
    ex(eh)
    keys = ("dd_liq_dP", "dd_vap_dP", "dh_liq_dP", "dh_vap_dP", "dT_sat_dP")
    eh.setfluid("IF97", ["water"])
    cases = []
    for P in (1.0142, 1.5, 5.0, 20.0, 60.0, 120.0, 150.0, 165.29):
        ts = eh.temperature("Pq", P, 0.0)
        cases += [("PT", P, max(ts - 40.0, 101.0)), ("PT", P, min(ts + 30.0, 349.0)),
                  ("Pq", P, 0.0), ("Pq", P, 0.5), ("Pq", P, 1.0)]
    ref = [eh.allpropssat(*c) for c in cases]
    eh.setfluid("Tabulon", [table(eh)])
    for c, r in zip(cases, ref):
        got = eh.allpropssat(*c)
        for q, key in ((0.0, "d"), (1.0, "d"), (0.0, "h"), (1.0, "h")):
            name = "%s_%s" % (key, "liq" if q == 0.0 else "vap")
            near(got[name], eh.allprops("Pq", got["P"], q)[key], 1e-9, "%s at %r" % (name, c))
        for k in keys:
            near(got[k], r[k], 5e-3, "%s at %r" % (k, c))
    refused(eh.allpropssat, "PT", 1.0, 200.0,
            message="Tabulon: error saturation data calculation, P out of range, P < Pmin...")
    refused(eh.allpropssat, "PT", 170.0, 300.0, message="Tabulon: input outside the range of the table...")


def _moist_air(eh):
    # Unsaturated and with condensed water, over the range and by each moist-air pair: chi and fi
    # are answered alike by the property set and the single requests, and agree with the model's
    # own derivatives (from differences of its (T, P) states); the other derived quantities are
    # -8888.8 in the property set and refused by name.
    ex(eh)
    names = (("cv", eh.heatcapv), ("cp", eh.heatcapp), ("c", eh.soundspeed), ("alpha", eh.alpha),
             ("beta", eh.beta), ("ksi", eh.ksi), ("psi", eh.psi), ("zeta", eh.zeta), ("theta", eh.theta),
             ("kappa", eh.kappa), ("gamma", eh.gamma))
    worst = {False: 0.0, True: 0.0}
    for w in (0.0, 0.01, 0.05):
        eh.setfluid("Kova", ["moist air"], [w])
        for P in (0.3, 1.0, 10.0):
            for T in (-33.0, 0.0, 30.0, 80.0, 150.0, 326.0):
                a = eh.allprops("PT", P, T)
                for key, _ in names:
                    assert a[key] is None, (w, P, T, key)
                for pair, x, y in (("PT", P, T), ("Ph", P, a["h"]), ("Ps", P, a["s"]), ("Ts", T, a["s"])):
                    b = eh.allprops(pair, x, y)
                    for key, fn in (("chi", eh.chi), ("fi", eh.fi)):
                        near(fn(pair, x, y), b[key], 1e-12, key)
                        near(eh.calcprop(key, pair, x, y), b[key], 1e-12, key)
                    for symbol, fn in names:
                        refusal = "Error in Kova: calculation of %s not available for Moist. Air." % symbol
                        refused(fn, pair, x, y, message=refusal)
                        refused(eh.calcprop, symbol, pair, x, y, message=refusal)
                # The model's own (ds/du)_v and (ds/dv)_u, SI, from its (T, P) states.
                f = lambda dP, dT: eh.allprops("PT", P + dP, T + dT)
                dT, dP = 1e-3, 1e-6 * P
                tp, tm, pp, pm = f(0, dT), f(0, -dT), f(dP, 0), f(-dP, 0)
                d = lambda k, hi, lo, h: (hi[k] - lo[k]) / (2.0 * h)
                sT, uT, vT = d("s", tp, tm, dT), d("u", tp, tm, dT), d("v", tp, tm, dT)
                sP, uP, vP = d("s", pp, pm, dP), d("u", pp, pm, dP), d("v", pp, pm, dP)
                fi = (sT * vP - sP * vT) / (uT * vP - uP * vT)
                chi = -a["v"] ** 2 * (sT * uP - sP * uT) / (vT * uP - vP * uT) * 1000.0
                wet = a["wl"] > 0.0
                worst[wet] = max(worst[wet], abs(fi / a["fi"] - 1.0), abs(chi / a["chi"] - 1.0))
    assert worst[False] < 1e-8 and worst[True] < 5e-4, worst


def _kova_water_densest(eh):
    # The densest water state is 1/vmin = 1010.10 kg/m3, over the liquid range; at 20 C the
    # compressed liquid reaches it at 266.3 bar.
    ex(eh)
    eh.setfluid("Kova", ["water"])
    for T in (0.0, 4.0, 20.0, 50.0, 100.0, 200.0, 300.0, 370.0):
        assert eh.density("Td", T, 1010.09) is not None, T
        refused(eh.density, "Td", T, 1010.11, message="Error in Kova. v < vmin")
    near(eh.density("PT", 266.2, 20.0), 1010.1, 1e-4, "20 C, 266.2 bar")
    assert eh.density("PT", 266.2, 20.0) < 1010.101
    refused(eh.density, "PT", 266.4, 20.0, message="Error in Kova. v < vmin")


def _kova_water_liquid_slopes(eh):
    """Largest |slope / value - 1| of (du/dT)_v against cv and of (dh/dT)_P against cp over water's
    liquid, up to 350 C and from there to 0.997 Tc: temperatures in 40 steps to 0.997 Tc (the last
    0.05 K below it), pressures from twice the saturation pressure to 500 bar above it; the slopes
    by central differences of 0.01 K between liquid states. Above 0.997 Tc they are cv and cp."""
    ex(eh)
    eh.setfluid("Kova", ["water"])
    worst = {(k, hot): 0.0 for k in ("cv", "cp") for hot in (False, True)}
    Ttop = 0.997 * (374.136 + 273.15) - 273.15
    for i in range(1, 41):
        T = Ttop * i / 40.0 - (0.05 if i == 40 else 0.0)
        ps = eh.pressure("Tq", T, 0.0)
        for P in (2.0 * ps + 5.0, ps + 50.0, ps + 200.0, ps + 500.0):
            try:
                a = eh.allprops("PT", P, T)
            except EnthalpixError:
                continue  # denser than vmin
            lo, hi = eh.allprops("Td", T - 0.01, a["d"]), eh.allprops("Td", T + 0.01, a["d"])
            if a["q"] != 0.0 or lo["q"] != 0.0 or hi["q"] != 0.0:
                continue
            dh = (eh.enthalpy("PT", P, T + 0.01) - eh.enthalpy("PT", P, T - 0.01)) / 0.02
            for k, r in (("cv", (hi["u"] - lo["u"]) / 0.02 / a["cv"]), ("cp", dh / a["cp"])):
                worst[k, T > 350.0] = max(worst[k, T > 350.0], abs(r - 1.0))
    for T, P in ((373.0, 250.0), (373.5, 300.0), (372.5, 400.0)):
        a = eh.allprops("PT", P, T)
        dh = (eh.enthalpy("PT", P, T + 0.01) - eh.enthalpy("PT", P, T - 0.01)) / 0.02
        assert abs(dh / a["cp"] - 1.0) < 1e-3, (T, P)
    return worst


def _kova_water_shift_figures(eh):
    worst = _kova_water_liquid_slopes(eh)
    near(100.0 * worst["cv", False], 1.3, 0.05, "cv against (du/dT)_v to 350 C, %")
    near(100.0 * worst["cp", False], 0.8, 0.07, "cp against (dh/dT)_P to 350 C, %")
    near(100.0 * worst["cv", True], 34.0, 0.05, "cv against (du/dT)_v to 0.997 Tc, %")
    near(100.0 * worst["cp", True], 19.0, 0.05, "cp against (dh/dT)_P to 0.997 Tc, %")


def _kova_water_near_critical(eh):
    # Water near its critical point, liquid and vapour sides, outside the band around 0.997 Tc:
    # every pair finds the (T, P) state; inside the band (v, h) of a liquid may find the other one.
    ex(eh)
    eh.setfluid("Kova", ["water"])
    for T in (364.85, 366.85, 369.35, 373.5, 375.85, 376.85, 386.85):
        for P in (190.0, 205.0, 215.0, 225.0, 250.0, 300.0):
            a = eh.allprops("PT", P, T)
            for pair, k1, k2 in (("Tv", "T", "v"), ("Ts", "T", "s"), ("Pv", "P", "v"), ("vu", "v", "u"), ("vh", "v", "h"),
                                 ("vs", "v", "s"), ("Pu", "P", "u"), ("Ph", "P", "h"), ("Ps", "P", "s"),
                                 ("hs", "h", "s")):
                b = eh.allprops(pair, a[k1], a[k2])
                assert abs(b["T"] - T) < (0.05 if pair == "hs" else 5e-3), (T, P, pair, b["T"])
                assert abs(b["h"] - a["h"]) < 0.03, (T, P, pair, b["h"] - a["h"])
                assert b["q"] == a["q"], (T, P, pair)
    # The band: the coldest and the warmest state, in steps of 0.1 K from 641 to 651 K at 215 to 1000
    # bar, that a pair does not find again.
    eh.setunits("SI", "PerMass")
    missed = []
    for i in range(100):
        T = 641.0 + 0.1 * i
        for P in (215e5, 225e5, 250e5, 300e5, 400e5, 600e5, 1000e5):
            a = eh.allprops("PT", P, T)
            if a["q"] != 0.0 and T < 647.286:
                continue
            for pair, k1, k2 in (("vu", "v", "u"), ("vh", "v", "h"), ("vs", "v", "s"), ("Pu", "P", "u"),
                                 ("Ph", "P", "h"), ("Ps", "P", "s"), ("hs", "h", "s")):
                try:
                    b = eh.allprops(pair, a[k1], a[k2])
                    found = abs(b["T"] - T) < (0.05 if pair == "hs" else 5e-3) and b["q"] == a["q"]
                except EnthalpixError:
                    found = False
                if not found:
                    missed.append(T)
    assert abs(min(missed) - 643.2) < 0.05 and abs(max(missed) - 648.4) < 0.05, (min(missed), max(missed))


def _kova_water_transport_limit(eh):
    # Liquids are refused; on supercritical isotherms over the range the viscosity is answered up to
    # 446.33 kg/m3, smoothly (no step of more than 2 % between densities 0.5 kg/m3 apart), and
    # refused above it; the saturated liquid reaches the limit at 370.38 C.
    ex(eh)
    outside = "Error in Enthalpix: state outside the range of the transport model"
    eh.setfluid("Kova", ["water"])
    for P, T in ((1.0, 20.0), (100.0, 300.0), (300.0, 360.0), (300.0, 373.0)):
        assert eh.density("PT", P, T) > 446.33
        refused(eh.viscosity, "PT", P, T, message=outside)
    for T in (374.5, 380.0, 426.85, 600.0, 799.0):
        prev = None
        for i in range(1, 893):
            d = 0.5 * i
            eta = eh.viscosity("Td", T, d)
            if prev is not None:
                assert eta / prev < 1.02, (T, d)
            prev = eta
        assert d == 446.0
        eh.viscosity("Td", T, 446.3)
        for d in (446.4, 460.0, 484.94, 600.0):
            refused(eh.viscosity, "Td", T, d, message=outside)
            refused(eh.thermcond, "Td", T, d, message=outside)
    refused(eh.viscosity, "Tq", 370.3, 0.0, message=outside)
    eh.viscosity("Tq", 370.5, 0.0)
    for d, ratio in ((384.0, 2.6), (446.3, 5.1)):
        eh.setfluid("Kova", ["water"])
        eta = eh.viscosity("Td", 426.85, d)
        eh.setfluid("IF97", ["water"])
        near(eta / eh.viscosity("Td", 426.85, d), ratio, 0.02, "viscosity against IF97 at %g kg/m3" % d)


def _aerogen(eh):
    ex(eh, "PerMole")
    eh.setunits("SI", "PerMole")
    for name, h in (("H2O", -285817.3), ("H2O(IF)", -285817.3), ("H2O(g)", -241819.9)):
        eh.setfluid("Aerogen", [name], [1.0])
        near(eh.enthalpy("PT", 1e5, 298.15), h, 1e-6, name)
    ex(eh)
    eh.setfluid("Aerogen", ["N2", "O2", "AR", "CO2"], [0.78, 0.21, 0.0093, 0.0007])
    refused(eh.enthalpy, "Th", 50.0, 300.0, message="Error in Aerogen: Th fixes no state of a mixture without water.")
    info = eh.allinfo()
    assert info["Tcrit"] is None and info["Pcrit"] is None
    refused(eh.tcrit, message="Error in Enthalpix: for Aerogen no info available for T_crit.")
    refused(eh.pcrit, message="Error in Enthalpix: for Aerogen no info available for P_crit.")
    assert eh.surftens("PT", 1.0, 50.0) == 0.0
    eh.setfluid("Aerogen", ["N2", "O2", "H2O(IF)"], [0.60, 0.15, 0.25])
    near(eh.surftens("PT", 1.0, 50.0), 0.0159, 3e-3, "surface tension")
    a = eh.allprops("PT", 1.01325, 50.0)
    assert a["q"] == 1.0 and a["y"][:3] == [0.60, 0.15, 0.25] and not any(a["x"])


def _aerogen_wet_cp(eh):
    # cp of N2/O2/H2O(IF) 0.60/0.15/0.25 at 1 bar, 50 C, computed apart from the model: the
    # species' low-range polynomials of Aerogen.Dat, IF97's water (the condensate a liquid at
    # 1 bar, the water left in the gas saturated vapour at its partial pressure), the
    # condensed part by the partial pressure; one R of the mixture between cp and cv.
    import os
    R, T, P, Mw = 8.3143, 323.15, 1.0, 0.018015
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "fluids", "Aerogen.Dat")
    lines = open(source).read().splitlines()
    def species(name):
        i = next(k for k, l in enumerate(lines) if l.split() and l.split()[0] == name)
        block = "".join(l[:75] for l in lines[i + 1:i + 4])
        a = [float(block[15 * k:15 * k + 15]) for k in range(14)]
        return a[7:12], float(lines[i].split()[-1])
    ex(eh)
    eh.setfluid("IF97", ["water"])
    psat = eh.pressure("Tq", 50.0, 1.0)
    cp_liq, cp_vap = eh.heatcapp("PT", P, 50.0), eh.allprops("Tq", 50.0, 1.0)["cp"]
    xg = 0.75 / (1.0 - psat / P)
    f = (0.25 / xg - psat / P) / (0.25 / xg)
    total, M = 0.25 * Mw * 1000.0 * ((1 - f) * cp_vap + f * cp_liq) / R, 0.25 * Mw
    for name, x in (("N2", 0.60), ("O2", 0.15)):
        a, m = species(name)
        total += x * sum(c * T ** k for k, c in enumerate(a))
        M += x * m
    cp = R * total / M / 1000.0
    eh.setfluid("Aerogen", ["N2", "O2", "H2O(IF)"], [0.60, 0.15, 0.25])
    near(eh.heatcapp("PT", P, 50.0), cp, 1e-6, "cp at a fixed amount of condensate")
    near(cp, 1.397, 5e-4, "the stated cp")
    # the equilibrium cp, the slope of the answered h along the isobar
    dT = 0.01
    near((eh.enthalpy("PT", P, 50.0 + dT) - eh.enthalpy("PT", P, 50.0 - dT)) / (2 * dT), 11.2, 5e-3, "equilibrium cp")


def _aerogen_water(eh):
    # Against IF97: cv = cp - R below 800 C, the "H2O" polynomial above it.
    def rel(P, T, key):
        eh.setfluid("IF97", ["water"])
        ref = eh.allprops("PT", P, T)[key]
        eh.setfluid("Aerogen", ["H2O(IF)"], [1.0])
        return eh.allprops("PT", P, T)[key] / ref - 1.0
    ex(eh)
    near(rel(5.0, 200.0, "cv"), 0.055, 0.02, "cv at 5 bar, 200 C")
    near(rel(5.0, 200.0, "c"), -0.026, 0.02, "c at 5 bar, 200 C")
    assert abs(rel(1.0, 700.0, "cp")) < 1e-9 and abs(rel(1.0, 700.0, "v")) < 1e-9
    near(rel(5.0, 2000.0, "cp"), 0.0151, 0.02, "cp at 5 bar, 2000 C")
    near(rel(5.0, 2000.0, "cv"), 0.0181, 0.02, "cv at 5 bar, 2000 C")
    near(rel(5.0, 2000.0, "v"), -0.00114, 0.03, "v at 5 bar, 2000 C")
    eh.setfluid("Aerogen", ["H2O(IF)"], [1.0])
    slope = (eh.enthalpy("PT", 0.5, 1000.01) - eh.enthalpy("PT", 0.5, 999.99)) / 0.02
    near(eh.heatcapp("PT", 0.5, 1000.0) / slope - 1.0, -0.00135, 0.05, "cp against dh/dT")


def _range_messages(eh):
    ex(eh)
    eh.setfluid("Polygas", ["nitrogen"])
    refused(eh.enthalpy, "PT", 1.0, 2000.0,
            message="Error in Enthalpix: temperature 2000 C outside the range of Polygas (-219.723 to 1657.69 C)")
    eh.setfluid("Critix", ["water"])
    refused(eh.enthalpy, "PT", 150.0, 360.0,
            message="Error in Enthalpix: temperature 360 C outside the range of Critix (369.85 to 421.85 C)")
    refused(eh.density, "PT", 150.0, 370.0,
            message="Error in Enthalpix: density 42.2965 kg/m^3 outside the range of Critix (200 to 420 kg/m^3)")
    refused(eh.enthalpy, "Tv", 380.0, 0.01,
            message="Error in Enthalpix: density 100 kg/m^3 outside the range of Critix (199.775 to 452.87 kg/m^3)")


def _messages_table(eh):
    """Each row of "Messages users meet", by a call that meets it."""
    ex(eh)
    eh.setfluid("IF97", ["water"])
    refused(eh.enthalpy, "PT", 2000.0, 300.0, message="Values of independents are not in range")
    refused(eh.enthalpy, "PT", float("nan"), 300.0, message="Error in Enthalpix: an input value is not a finite "
            "number or is the not-available value -8888.8")
    refused(eh.enthalpy, "PT", -8888.8, 300.0, startswith="Error in Enthalpix: an input value is not a finite")
    refused(eh.calcprop, "foo", "PT", 1.0, 20.0, message="Unknown property specified...")
    eh.setfluid("Kova", ["sodium"])
    refused(eh.viscosity, "PT", 1.0, 1000.0, message="Error in Enthalpix: error opening fluid sodium.ext")
    eh.setfluid("Kova", ["water"])
    refused(eh.viscosity, "PT", 1.0, 20.0, message="Error in Enthalpix: state outside the range of the transport model")
    eh.setfluid("Critix", ["water"])
    refused(eh.enthalpy, "PT", 150.0, 360.0,
            message="Error in Enthalpix: temperature 360 C outside the range of Critix (369.85 to 421.85 C)")
    for model in ("Polygas", "Kova", "Critix"):
        refused(eh.setfluid, model, ["water", "water"], [0.5, 0.5],
                message="Error in Enthalpix: %s computes pure fluids only; 2 components were given" % model)
    refused(eh.setfluid, "PCP-SAFT", ["methane", "propane"], [0.5, 0.6],
            message="Error in PCP-SAFT. Sum of mole fractions does not equal 1")
    refused(eh.setunits, "XX", "PerMass", message='Error in Enthalpix: Unit set "XX" unknown')
    eh.setfluid("Polygas", ["nitrogen"])
    refused(eh.enthalpy, "Ph", 1.0, -100.0,
            message="Polygas error: calculation as function of ph not available in the two-phase region.")
    eh.setfluid("Tabulon", [table(eh)])
    refused(eh.enthalpy, "PT", 1.0, 20.0, message="Tabulon: input outside the range of the table...")
    refused(eh.setfluid, "Cubix", ["methanol", "water"], [0.3, 0.7],
            message="Error in Cubix: the fluid methanol has 1 component; 2 names and fractions were given")
    refused(eh.setfluid, "NoSuchModel", ["water"], message="Error in Enthalpix: invalid model name NoSuchModel")
    _models_without_library(eh)


def _models_without_library(eh):
    """Sorbixa and NH3-H2O: the selection is refused, and every request after it answers the same."""
    ex(eh)
    for model in ("Sorbixa", "NH3-H2O"):
        refusal = "Error in Enthalpix: library %s not available." % model
        refused(eh.setfluid, model, ["water"], message=refusal)
        refused(eh.enthalpy, "PT", 1.0, 20.0, message=refusal)
        refused(eh.calcprop, "h", "PT", 1.0, 20.0, message=refusal)


def _cubix_hs_and_pressure_limits(eh):
    ex(eh)
    # every saturated and two-phase state of a pure fluid comes back from its h and s
    for fluid in ("propane", "benzene", "ethane", "water"):
        eh.setfluid("Cubix", [fluid])
        info = eh.allinfo()
        for k in range(12):
            T = info["Tmin"] + 1.0 + k * (info["Tcrit"] - info["Tmin"] - 2.0) / 11
            for q in (0.0, 0.5, 1.0):
                a = eh.allprops("Tq", T, q)
                near(eh.temperature("hs", a["h"], a["s"]) + 273.15, T + 273.15, 1e-6,
                     "%s hs at %g C, q %g" % (fluid, T, q))
    for record, second, x1, T, message in (
            ("methanol/water", "water", 0.3, 40.0, "Error in Cubix. Function hs: s > smax(Pmin,h)"),
            ("methanol/water", "water", 0.3, 61.8, "Error in Cubix. Bracket: no convergence"),
            ("benzene/toluene", "toluene", 0.4, 257.0, "Error in Cubix. Bracket: no convergence")):
        eh.setfluid("Cubix", [record, second], [x1, 1.0 - x1])
        a = eh.allprops("Tq", T, 1.0)
        refused(eh.temperature, "hs", a["h"], a["s"], message=message)
    # the upper pressure limit is below 100 bar at exactly the listed fractions
    low = {"acetone/water": ((0.49, 0.87),), "acetone/methanol": ((0.47, 0.72), (0.75, 0.83)),
           "methanol/benzene": ((0.14, 0.22), (0.26, 0.55)), "benzene/ethanol": ((0.45, 0.72), (0.76, 0.84)),
           "ethanol/n-heptane": ((0.06, 0.08), (0.10, 0.23)), "ethanol/water": ((0.52, 0.58),),
           "methanol/water": (), "benzene/toluene": ()}
    for record, ranges in low.items():
        second = record.split("/")[1]
        for k in range(1, 100):
            x1 = k / 100.0
            if record == "ethanol/n-heptane" and k in (52, 55):
                refused(eh.setfluid, "Cubix", [record, second], [x1, 1.0 - x1],
                        message="Error in Cubix. Critical point calculation, calculation T from DET(Q)=0, "
                                "no convergence")
                continue
            eh.setfluid("Cubix", [record, second], [x1, 1.0 - x1])
            h = eh.enthalpy("PT", 1.0, 150.0)
            inside = any(lo - 1e-9 <= x1 <= hi + 1e-9 for lo, hi in ranges)
            if inside:
                refused(eh.density, "Ph", 100.0, h, message="Error in Cubix. CheckPrange: P > Pmax")
            else:
                try:
                    eh.density("Ph", 100.0, h)
                except EnthalpixError as e:
                    assert "P > Pmax" not in str(e), (record, x1, str(e))


def _kova_air_derivatives(eh):
    ex(eh)
    eh.setfluid("Kova", ["air"])
    for P in (0.5, 1.0, 10.0, 100.0):
        for T in (-150.0, -50.0, 25.0, 300.0, 1200.0):
            a = eh.allprops("PT", P, T)
            for key in ("cp", "c", "alpha", "beta", "ksi", "psi", "zeta", "theta", "kappa", "gamma", "q"):
                assert a[key] is None, (P, T, key, a[key])
            for key in ("cv", "chi", "fi"):
                assert a[key] is not None, (P, T, key)
            refused(eh.heatcapp, "PT", P, T, message="Kova: calculation of heatcapp not available.")
            refused(eh.soundspeed, "PT", P, T, message="Kova: calculation of soundspeed not available.")
            refused(eh.alpha, "PT", P, T, message="Kova: calculation of alpha not available.")
            assert eh.vaporqual("PT", P, T) == 1.0, (P, T)


def _tabulon_two_phase_transport(eh):
    ex(eh)
    eh.setfluid("Tabulon", [table(eh)])
    for T in (110.0, 200.0, 300.0, 340.0):
        for q in (0.1, 0.5, 0.9):
            a = eh.allprops("Tq", T, q)
            assert a["eta"] is None and a["lambda"] is None, (T, q)
            refused(eh.viscosity, "Tq", T, q,
                    message="Error in Enthalpix: viscosity not defined in the two-phase region")
            refused(eh.thermcond, "Tq", T, q,
                    message="Error in Enthalpix: thermcond not defined in the two-phase region")


# ---- freeCubix ---------------------------------------------------------------------------


def _freecubix_pairs(eh):
    ex(eh)
    eh.setfluid("freeCubix", ["benzene/toluene", "toluene"], [0.4, 0.6])
    a = eh.allprops("PT", 30.0, 326.85)
    for pair, x, y in (("Pv", a["P"], a["v"]), ("Pd", a["P"], a["d"]), ("Ph", a["P"], a["h"]),
                       ("Ps", a["P"], a["s"]), ("Pu", a["P"], a["u"]), ("Tv", a["T"], a["v"]),
                       ("Td", a["T"], a["d"]), ("Ts", a["T"], a["s"]), ("vh", a["v"], a["h"]),
                       ("vs", a["v"], a["s"]), ("vu", a["v"], a["u"]), ("dh", a["d"], a["h"]),
                       ("ds", a["d"], a["s"]), ("du", a["d"], a["u"]), ("hs", a["h"], a["s"])):
        near(eh.temperature(pair, x, y), 326.85, 1e-8, pair)
    t = eh.allprops("Tq", 106.85, 0.4)
    for pair, x in (("Pq", t["P"]), ("vq", t["v"]), ("dq", t["d"])):
        near(eh.temperature(pair, x, 0.4), 106.85, 1e-8, pair)
    refused(eh.temperature, "vP", a["v"], a["P"],
            message="Error in freeCubix: calculation of properties as function of vP not available.")


def _freecubix_highest_pressure(eh):
    ex(eh)
    eh.setfluid("freeCubix", ["methanol/water"])
    text = refused(eh.pressure, "Tv", 26.85, 1e-6)
    assert text.endswith("(Pmax = 1155.79 bar)..."), text
    a = eh.allprops("PT", 1200.0, 26.85)
    for pair, x in (("Pv", a["v"]), ("Ph", a["h"]), ("Ps", a["s"])):
        refused(eh.temperature, pair, 1200.0, x, message="Error in freeCubix. P greater than Pmax")


def _freecubix_no_envelope(eh):
    ex(eh)
    eh.setfluid("freeCubix", ["benzene/toluene"])
    refused(eh.saturation_line, message="Error in Enthalpix: phase envelope method for freeCubixnot available.")


def _freecubix_limits(eh):
    eh.setunits("SI", "PerMass")
    for record, answered, refused_at in (("methanol/benzene", (500.0, 538.0), (505.0, 520.0, 536.0)),
                                         ("ethanol/n-heptane", (490.0, 527.2), (492.0, 500.0, 526.0))):
        eh.setfluid("freeCubix", [record])
        for P in (1e5, 50e5):
            for T in answered:
                assert eh.density("PT", P, T) is not None, (record, P, T)
            for T in refused_at:
                refused(eh.density, "PT", P, T, message="Error in freeCubix. BubbleP: trivial solution")
    eh.setfluid("freeCubix", ["water"])
    near(eh.enthalpy("Td", 647.2999, 300.0), -379586.99, 1e-7, "water's h below Tc")
    near(eh.enthalpy("Td", 647.3, 300.0), -362146.06, 1e-7, "water's h at Tc")
    near(eh.pressure("Td", 647.3, 300.0), eh.pressure("Td", 647.2999, 300.0), 1e-5, "P across Tc")
    ex(eh)
    eh.setfluid("freeCubix", ["benzene"])
    a = eh.allprops("Tq", 150.0, 1.0)
    refused(eh.temperature, "hs", a["h"], a["s"], message="Error in freeCubix. Bracket: root not bracketed")


def _freecubix_hs_saturated_vapour(eh):
    # benzene/toluene's saturated vapour by (h, s): answered at 150 and 225 degC, refused at
    # every 5 K from 155 to 220 degC.
    ex(eh)
    eh.setfluid("freeCubix", ["benzene/toluene"])
    for T in range(150, 230, 5):
        a = eh.allprops("Tq", float(T), 1.0)
        if 155 <= T <= 220:
            refused(eh.temperature, "hs", a["h"], a["s"], message="Error in freeCubix. Bracket: root not bracketed")
        else:
            near(eh.temperature("hs", a["h"], a["s"]), float(T), 1e-6, "hs at %d degC" % T)


def _pcp_saft_two_liquids(eh):
    # methanol/cyclohexane 0.5/0.5 at 313.15 K splits into two liquids from its bubble
    # pressure up: the bubble point is the single liquid's; q between 0 and 1 is refused.
    eh.setunits("SI", "PerMass")
    try:
        eh.setfluid("PCP-SAFT", ["methanol", "cyclohexane"], [0.5, 0.5])
        P = eh.pressure("Tq", 313.15, 0.0)
        near(P, 54532.76, 1e-6, "bubble pressure")
        refused(eh.pressure, "Tq", 313.15, 0.5, message="For this input of T and q no solution exists...")
        a = eh.allprops("PT", 1.01 * P, 313.15)
        assert 0.0 < a["q"] < 1.0 and a["d"] > 500.0, a["q"]
        for pair, x1, x2 in (("vh", a["v"], a["h"]), ("Tv", 313.15, a["v"]), ("Td", 313.15, a["d"])):
            refused(eh.temperature, pair, x1, x2)
    finally:
        ex(eh)


def _pcp_saft_given_range(eh):
    ex(eh)
    eh.setfluid("sPCP-SAFT", ["ethylene", "methanol", "ethanol"], [1 / 3, 1 / 3, 1 / 3])
    refused(eh.viscosity, "vh", 1e300, -35.89, message="Input vh: v > v(Tmax,Pmin)")
    refused(eh.pressure, "Tv", 20.0, 1e300, message="Input Tv: v > v(Tmax,Pmin)")
    refused(eh.pressure, "Td", 20.0, 1e-300, message="Input Tv: v > v(Tmax,Pmin)")
    refused(eh.pressure, "Tv", 1000.0, 1.0, message="Temperature greater than maximum temperature...")
    assert eh.pressure("Tv", 20.0, 100.0) > 0.0


def _pcpsaft_limits(eh):
    # The single-phase forms keep the record's range (propane 147.9 to 1000 K); a given
    # density at or beyond close packing is refused (nitrogen, 0 C: packing fraction 2.15
    # at 5000 kg/m3, 0.43 at 1000 kg/m3).
    eh.setunits("SI", "PerMole")
    eh.setfluid("PCP-SAFT", ["propane"], [1.0])
    for spec in ("PT", "PT_Lph", "PT_Vph"):
        refused(eh.density, spec, 1e5, 104.0, message="Temperature less than minimum temperature...")
        refused(eh.density, spec, 1e5, 1200.0, message="Temperature greater than maximum temperature...")
    eh.setunits("SI", "PerMass")
    eh.setfluid("PCP-SAFT", ["nitrogen"], [1.0])
    for spec in ("Td", "Td_Lph"):
        refused(eh.pressure, spec, 273.15, 5000.0,
                message="Density at or beyond close packing (packing fraction 0.74)...")
    assert eh.pressure("Td", 273.15, 1000.0) > 1e8


def _pcp_saft_suffixes(eh):
    """PCP-SAFT's suffixes over a grid of propane states (compressed and subcooled liquid, wet,
    superheated and supercritical): "_liq"/"_vap" at a one-phase state answer the state itself and
    at a wet one the saturated phase; "_1ph" answers what "_Vph" answers; every answer of a
    single-phase form is a root with P > 0 and (dP/drho)_T > 0 (here: alpha = (dP/drho)_T > 0)."""
    eh.setunits("SI", "PerMass")
    eh.setfluid("PCP-SAFT", ["propane"], [1.0])
    unstable = "No single-phase state for these inputs: "
    for T in (200.0, 280.0, 340.0, 365.0, 400.0):
        for P in (1e4, 3e5, 2e6, 4e6, 2e7):
            a = eh.allprops("PT", P, T)
            for sfx in ("_liq", "_vap"):
                b = eh.allprops("PT" + sfx, P, T)
                near(b["d"], a["d"], 1e-12, "PT%s at %g Pa, %g K" % (sfx, P, T))
            for pair, x, y in (("PT", P, T), ("Ph", P, a["h"]), ("Ts", T, a["s"]), ("Pd", P, a["d"])):
                got = {}
                for sfx in ("_Lph", "_Vph", "_1ph"):
                    try:
                        r = eh.allprops(pair + sfx, x, y)
                    except EnthalpixError as e:
                        got[sfx] = str(e)
                        continue
                    assert r["P"] > 0.0 and r["alpha"] > 0.0, (pair + sfx, P, T, r["P"], r["alpha"])
                    got[sfx] = r["d"]
                assert got["_1ph"] == got["_Vph"], (pair, P, T, got)
        for q in (0.0, 0.3, 1.0):
            w = eh.allprops("Tq", T, q) if T < 369.0 else None
            if w is None:
                continue
            liq, vap = eh.allprops("Tq_liq", T, q), eh.allprops("Tq_vap", T, q)
            near(liq["d"], eh.density("Tq", T, 0.0), 1e-9, "Tq_liq")
            near(vap["d"], eh.density("Tq", T, 1.0), 1e-9, "Tq_vap")
            for sfx in ("_Lph", "_Vph", "_1ph"):
                try:
                    r = eh.allprops("Ts" + sfx, T, w["s"])
                except EnthalpixError as e:
                    assert str(e).startswith(unstable) or q in (0.0, 1.0), (sfx, T, q, str(e))
                    continue
                assert r["P"] > 0.0 and r["alpha"] > 0.0, ("Ts" + sfx, T, q, r["P"])


def _pcp_saft_two_liquid_refusal(eh):
    eh.setunits("SI", "PerMass")
    eh.setfluid("PCP-SAFT", ["water", "propane"], [0.1, 0.9])
    refused(eh.pressure, "Tq", 300.0, 0.0, message="Bubble point calculation: the feed separates into two liquids "
            "here, and no bubble point of the feed as one liquid was found.")


def _pcp_saft_end_qualities(eh):
    eh.setunits("SI", "PerMass")
    eh.setfluid("PCP-SAFT", ["ethylene", "methanol", "ethanol"], [1 / 3, 1 / 3, 1 / 3])
    dew, bub = eh.pressure("Tq", 298.15, 1.0), eh.pressure("Tq", 298.15, 0.0)
    near(dew, 16386.79, 1e-6, "dew pressure")
    for q, end in ((1 - 1e-12, dew), (1 - 0.9e-9, dew), (1e-12, bub), (0.9e-9, bub)):
        assert eh.pressure("Tq", 298.15, q) == end, q
        assert eh.allprops("Tq", 298.15, q)["q"] == q, q
    assert eh.pressure("Tq", 298.15, 1 - 1e-6) != dew


def _pcp_saft_three_phase(eh):
    eh.setunits("SI", "PerMass")
    eh.setfluid("PCP-SAFT", ["water", "methanol"], [0.5, 0.5])
    refused(eh.pressure, "Tq", 260.0, 0.3, message="For this input of T and q no solution exists: q jumps there "
            "across a three-phase state (a vapour and two liquids)...")
    assert eh.allprops("PT", 1399.0, 260.0)["q"] > 0.48 and eh.allprops("PT", 1400.0, 260.0)["q"] < 0.23


def _negative_fraction(eh):
    ex(eh)
    for model in ("PCP-SAFT", "Cubix", "freeCubix", "Aerogen"):
        names = ["N2", "O2"] if model == "Aerogen" else ["methane", "propane"]
        for bad in (-0.5, float("nan"), float("inf")):
            refused(eh.setfluid, model, names, [1.5, bad] if bad == -0.5 else [0.5, bad],
                    message="Error in Enthalpix: composition value 2 is negative or not a finite number")


def _tabulon_pairs(eh):
    ex(eh)
    eh.setfluid("Tabulon", [table(eh)])
    for pair in ("vq", "dq"):
        refused(eh.pressure, pair, 0.1, 0.5,
                message="Error in Tabulon: calculation of properties as function of %s not available." % pair)
    # the quality pairs answer the property sets as the single functions answer their members
    for pair, x in (("Pq", 10.0), ("Tq", 150.0)):
        for q in (0.0, 0.5, 1.0):
            a = eh.allprops(pair, x, q)
            for key, single in (("T", eh.temperature), ("P", eh.pressure), ("v", eh.specvolume),
                                ("h", eh.enthalpy), ("s", eh.entropy)):
                near(a[key], single(pair, x, q), 1e-12, "%s %s q %g" % (key, pair, q))
    near(eh.temperature("Pq", 10.0, 0.5), 179.88, 1e-4, "Pq")
    near(eh.pressure("Tq", 179.88, 0.5), 10.0, 1e-3, "Tq")
    # the 16 other pairs answer a liquid at the top pressure (200 bar) and a vapour at the bottom (0.5 bar)
    for P, T in ((200.0, 300.0), (0.5, 300.0)):
        a = eh.allprops("PT", P, T)
        v, d, h, s, u = a["v"], a["d"], a["h"], a["s"], a["u"]
        for pair, x, y in (("PT", P, T), ("Pv", P, v), ("Pd", P, d), ("Ph", P, h), ("Ps", P, s), ("Pu", P, u),
                           ("Tv", T, v), ("Td", T, d), ("Ts", T, s), ("vh", v, h), ("vs", v, s), ("vu", v, u),
                           ("dh", d, h), ("ds", d, s), ("du", d, u), ("hs", h, s)):
            assert abs(eh.temperature(pair, x, y) - T) < 0.01, (pair, P, T)


def _freecubix_negative_cv(eh):
    eh.setunits("SI", "PerMass")
    for record, onset in (("methanol/benzene", 650.0), ("benzene/ethanol", 690.0), ("acetone/methanol", 780.0),
                          ("ethanol/water", 920.0)):
        eh.setfluid("freeCubix", [record])
        assert eh.allprops("PT", 800e5, onset - 10.0)["cv"] > 0.0, record
        assert eh.allprops("PT", 800e5, onset)["cv"] < 0.0, record


class _quiet_stdout:
    """Silences the C library's standard output and error (IFC-67 prints every report) within a block."""

    def __enter__(self):
        import ctypes
        self.fflush = ctypes.CDLL(None).fflush
        sys.stdout.flush()
        sys.stderr.flush()
        self.fflush(None)
        self.saved = [os.dup(1), os.dup(2)]
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        os.close(devnull)

    def __exit__(self, *exc):
        self.fflush(None)
        for fd, saved in zip((1, 2), self.saved):
            os.dup2(saved, fd)
            os.close(saved)


def _ifc67_limits(eh):
    """Compressed liquid by (T, h), (T, u), (u, s) and the two-phase (s, x) over a grid of states."""
    from enthalpix import IFC67
    w = IFC67(eh.path)

    def ask(pair, a, b, names):
        w.error_count = 0
        return w.properties(pair, a, b, names), w.error_count

    temps = (1, 5, 10, 20, 40, 60, 80, 100, 120, 150, 200, 250, 280, 300, 310, 320, 330, 340, 350, 360, 370)
    counted = 0
    with _quiet_stdout():
        for P in (10.0, 50.0, 100.0, 200.0, 300.0, 500.0, 1000.0):
            th_limit = {10.0: 150, 50.0: 250, 100.0: 300}.get(P, 310)
            for T in temps:
                st, errors = ask("pt", P, float(T), ["V", "H", "S"])
                assert errors == 0 and st["H"] is not None, (P, T)
                u = st["H"] - 100.0 * P * st["V"]
                cold = T <= 40 or (T <= 60 and P >= 100.0)
                for pair, x1, x2, none in (("th", T, st["H"], T <= th_limit), ("tu", T, u, cold),
                                           ("us", u, st["S"], cold)):
                    got, errors = ask(pair, float(x1), x2, ["P", "T"])
                    where = (pair, P, T, got)
                    if none:
                        assert got["P"] is None and got["T"] is None, where
                        continue
                    assert got["P"] is not None, where
                    if pair == "us":
                        counted += errors > 0
                        if T == 350 and P >= 200.0:
                            assert got["P"] > 1.005 * P, where
                            continue
                        rel = {10.0: 6e-3, 50.0: 3e-4}.get(P, 1e-4) if 60 <= T <= 150 else 1e-4
                        assert abs(got["P"] / P - 1.0) <= rel and abs(got["T"] - T) < 2e-3, where
                    else:
                        assert abs(got["P"] / P - 1.0) <= 1e-4 and abs(got["T"] - T) < 1e-3, where
        st, _ = ask("pt", 200.0, 350.0, ["V", "H", "S"])
        got, _ = ask("us", st["H"] - 2e4 * st["V"], st["S"], ["P", "T"])
        near(got["P"], 216.08, 1e-4, "(u, s) at 200 bar, 350 C")
        near(got["T"], 351.33, 2e-5, "(u, s) at 200 bar, 350 C")
        assert counted > 50, counted
        # (s, x): quality 0 to 1 along the saturation line
        misses = {0.5: 360, 0.9: 20, 0.99: 10, 1.0: 10}
        for q in (0.0, 0.1, 0.5, 0.9, 0.99, 1.0):
            for T in (1, 2, 5, 10, 20, 50, 100, 150, 200, 250, 300, 340, 350, 360, 370):
                st, _ = ask("tx", float(T), q, ["S"])
                got, errors = ask("sx", st["S"], q, ["T"])
                if T <= misses.get(q, 0):
                    assert got["T"] is None, (q, T, got)
                    if q == 0.5:
                        want = {1: 0, 5: 163, 100: 163, 150: 163, 10: 18, 200: 18}.get(T)
                        assert want is None or errors == want, (q, T, errors)
                else:
                    assert got["T"] is not None and abs(got["T"] - T) < 1e-3, (q, T, got)


def _pure_critical_points(eh):
    """Cubix and freeCubix: every pure record's own Tc and Pc; PCP-SAFT: its equation's."""
    ex(eh)
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data", "fluids")
    records = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".cbx") and "+" not in f)
    assert len(records) == 21, records
    for name in records:
        with open(os.path.join(folder, name + ".cbx"), encoding="utf-8") as f:
            lines = f.read().split("\n")
        tc, pc = float(lines[6].split()[0]), float(lines[7].split()[0])
        for model in ("Cubix", "freeCubix"):
            eh.setfluid(model, [name])
            near(eh.tcrit(), tc, 1e-12, model + " " + name + " Tc")
            near(eh.pcrit(), pc, 1e-12, model + " " + name + " Pc")
    eh.setfluid("Cubix", ["propane"])
    near(eh.tcrit(), 96.65, 1e-12, "Cubix propane Tc")
    near(eh.pcrit(), 42.5, 1e-12, "Cubix propane Pc")
    for model in ("PCP-SAFT", "sPCP-SAFT"):
        eh.setfluid(model, ["propane"], [1.0])
        near(eh.tcrit(), 101.99, 1e-5, model + " propane Tc")
        near(eh.pcrit(), 46.08, 1e-4, model + " propane Pc")


def _core_alone(eh):
    """Through libEnthalpix alone (a C program linked with the core and the model libraries)."""
    import shutil
    import subprocess
    import tempfile
    lib = os.path.dirname(eh.path)
    include = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "include")
    if not os.path.exists(os.path.join(lib, "libEnthalpix.so")) or shutil.which("cc") is None:
        return  # an install without the core's C API or a compiler: nothing to link against
    code = r"""
#include <stdio.h>
#include <string.h>
#include <enthalpix/enthalpix.h>
int main(void) {
  const char* models[] = {"Aerogen", "freeCubix", "Tabulon", "RefProp", "IFC-67"};
  for (int k = 0; k < 5; ++k) {
    char msg[80], model[16], cmp[16]; double cnc = 1.0; int n = 1;
    memset(model, ' ', 16); memcpy(model, models[k], strlen(models[k]));
    memset(cmp, ' ', 16); memcpy(cmp, "water", 5);
    setfluid(model, &n, cmp, &cnc, msg, 16, 16, sizeof msg);
    printf("%.80s\n", msg);
  }
  return 0;
}
"""
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "core.c"), "w") as f:
            f.write(code)
        libs = ["-lEnthalpix", "-lPortix", "-lWaterSteam", "-lKova", "-lCubix", "-lChainPolar", "-lPolygas",
                "-lCritix", "-lSorbixa"]
        subprocess.run(["cc", "-o", os.path.join(tmp, "core"), os.path.join(tmp, "core.c"), "-I" + include,
                        "-L" + lib, "-Wl,--no-as-needed"] + libs + ["-Wl,--as-needed", "-Wl,-rpath," + lib],
                       check=True)
        out = subprocess.run([os.path.join(tmp, "core")], check=True, capture_output=True, text=True).stdout
    got = [line.rstrip() for line in out.splitlines()]
    assert got == ["Error in Enthalpix: library %s not available." % m for m in ("Aerogen", "freeCubix", "Tabulon",
                                                                                  "RefProp")] + \
        ["Error in Enthalpix: invalid model name IFC-67"], got


def _data_folder_without_database(eh):
    """A data folder named but without the database: no fallback, and the open error on standard output."""
    import subprocess
    import sys
    import tempfile
    code = r"""
import sys
from enthalpix import ScriptBind, EnthalpixError
eh = ScriptBind(sys.argv[1])
eh.setunits("EX", "PerMass")
for model, names, fractions in (("Critix", ["water"], [1.0]), ("PCP-SAFT", ["methane", "propane"], [0.5, 0.5]),
                                ("PCP-SAFT", ["propane"], [1.0]), ("Cubix", ["methanol/water"], [1.0])):
    try:
        eh.setfluid(model, names, fractions)
        print("selected", flush=True)
    except EnthalpixError as e:
        print(e, flush=True)
"""
    package = os.path.dirname(os.path.dirname(os.path.abspath(sys.modules["enthalpix"].__file__)))
    with tempfile.TemporaryDirectory() as tmp:
        for value, want in (
                (os.path.join(tmp, "no such folder"), ["Critix error: fluid water not available...",
                                                        " Database error during open 14",
                                                        "Error opening mixture parameter file BIPs.mix...",
                                                        "selected", "selected"]),
                (tmp, ["Critix error: fluid water not available...", " Database error during open 14",
                       "Error opening mixture parameter file BIPs.mix...", "selected", "selected"]),
                ("", ["selected"] * 4), ("x", ["selected"] * 4)):
            env = dict(os.environ, ENTHALPIX_DATA=value, PYTHONPATH=package)
            out = subprocess.run(["stdbuf", "-o0", sys.executable, "-c", code, eh.path], env=env, check=True,
                                 capture_output=True, text=True).stdout
            got = [" ".join(line.split()) if "Database" in line else line for line in out.splitlines()]
            got = [(" " + line) if line.startswith("Database") else line for line in got]
            assert got == want, (value, got)


def _which_model(eh):
    """The README's table of densities against the references, every cell."""
    ex(eh)
    eh.setfluid("IF97", ["water"])
    liquid, steam = eh.density("PT", 1.0, 25.0), eh.density("PT", 10.0, 300.0)
    near(liquid, 997.05, 1e-5, "IF97 liquid")
    near(steam, 3.8763, 1e-4, "IF97 steam")
    rows = (("Kova", None, ["water"], None, 0.01, 0.01), ("PCP-SAFT", ["carbon dioxide"], ["water"], 1.8, -7.5, -0.52),
            ("sPCP-SAFT", ["carbon dioxide"], ["water"], 1.8, -7.5, -0.52),
            ("Polygas", ["carbon dioxide"], ["water"], -10.8, None, 0.10),
            ("Cubix", ["carbon dioxide"], ["water"], -10.7, -14.9, 0.09),
            ("freeCubix", ["carbon dioxide"], ["water"], -10.7, -14.9, 0.10),
            ("Aerogen", ["CO2"], ["H2O(IF)"], -73.1, 0.00, 0.00))
    for model, co2, water, d_co2, d_liquid, d_steam in rows:
        cells = []
        if co2 is not None:
            eh.setfluid(model, co2, [1.0])
            cells.append(("CO2", eh.density("PT", 100.0, 40.0) / 628.61, d_co2, 0.05))
        eh.setfluid(model, water, [1.0])
        if d_liquid is None:
            refused(eh.density, "PT", 1.0, 25.0, startswith="Error in Enthalpix: temperature 25 C outside the range "
                    "of Polygas (58.436 to")
        else:
            cells.append(("liquid", eh.density("PT", 1.0, 25.0) / liquid, d_liquid, 0.05 if d_liquid else 0.005))
        cells.append(("steam", eh.density("PT", 10.0, 300.0) / steam, d_steam, 0.005))
        for what, ratio, percent, within in cells:
            assert abs(100.0 * (ratio - 1.0) - percent) <= within, (model, what, 100.0 * (ratio - 1.0), percent)
    eh.setfluid("Tabulon", [table(eh)])
    assert abs(eh.density("PT", 10.0, 300.0) / steam - 1.0) < 5e-5


def _cubix_user_record(eh):
    """A plain ".cbx" file and its fluids-table row in a fluid folder: Cubix and freeCubix read it, freeCubix
    reports its last line as the critical point; without the row the name is not found."""
    import shutil
    import subprocess
    import tempfile
    code = r"""
import sys
from enthalpix import ScriptBind, EnthalpixError
eh = ScriptBind(sys.argv[1])
eh.setunits("EX", "PerMass")
for model in ("Cubix", "freeCubix"):
    try:
        eh.setfluid(model, ["my propane"])
        print(model, round(eh.tcrit(), 6), round(eh.pcrit(), 6))
    except EnthalpixError as e:
        print(model, e)
"""
    package = os.path.dirname(os.path.dirname(os.path.abspath(sys.modules["enthalpix"].__file__)))
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data", "fluids", "propane.cbx")
    fluids = os.path.join(os.path.dirname(os.path.dirname(eh.path)), "fluids")
    with tempfile.TemporaryDirectory() as tmp:
        os.mkdir(os.path.join(tmp, "lib"))
        shutil.copy(eh.path, os.path.join(tmp, "lib"))
        shutil.copytree(fluids, os.path.join(tmp, "fluids"))
        with open(source, encoding="utf-8") as f:
            lines = f.read().split("\n")
        lines[78] = "90 40"  # line 79: what freeCubix reports as the critical point
        with open(os.path.join(tmp, "fluids", "mypropane.cbx"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        env = dict(os.environ, ENTHALPIX_DATA="", PYTHONPATH=package)
        env.pop("ENTHALPIX_SCRIPTBIND", None)
        run = [sys.executable, "-c", code, os.path.join(tmp, "lib", os.path.basename(eh.path))]
        out = subprocess.run(run, env=env, check=True, capture_output=True, text=True).stdout.splitlines()
        assert out == ["%s Component(s), my propane not found..." % m for m in ("Cubix", "freeCubix")], out
        with open(os.path.join(tmp, "fluids", "FluidsTable.txt"), "a", encoding="utf-8") as f:
            f.write("%-32s%-32s%-16s%-32s%-32s%-32s%-32s%-32s%-32s%-32s\n"
                    % ("my propane", "C3H8", "", "-", "mypropane", "-", "-", "-", "-", "-"))
        out = subprocess.run(run, env=env, check=True, capture_output=True, text=True).stdout.splitlines()
        assert out == ["Cubix 96.65 42.5", "freeCubix 90.0 40.0"], out
    # fractions given at the selection: freeCubix forms the means of the components' Tc and Pc
    ex(eh)
    eh.setfluid("freeCubix", ["benzene/toluene", "toluene"], [0.4, 0.6])
    near(eh.tcrit(), 0.4 * 289.05 + 0.6 * 318.65, 1e-12, "freeCubix Tc of 0.4/0.6")
    near(eh.pcrit(), 0.4 * 48.9 + 0.6 * 41.0, 1e-12, "freeCubix Pc of 0.4/0.6")


def _retrograde_dew_points(eh):
    """Over a grid between the critical point and the cricondentherm / cricondenbar: which crossing answers."""
    ex(eh)

    def vapour(P, T):
        return eh.vaporqual("PT", P, T) == 1.0

    for model, names, fractions, dT in (("Cubix", ["methanol/water"], [1.0], 0.01),
                                        ("PCP-SAFT", ["methane", "propane"], [0.5, 0.5], 0.05),
                                        ("PCP-SAFT", ["methane", "propane"], [0.9, 0.1], 0.05),
                                        ("sPCP-SAFT", ["methane", "propane"], [0.9, 0.1], 0.05)):
        eh.setfluid(model, names, fractions)
        t, p, _, _ = eh.saturation_line()
        tc, pc, tct, pcb = eh.tcrit(), eh.pcrit(), max(t), max(p)
        where = (model, fractions)
        for k in range(1, 10):
            T = tc + (tct - tc) * k / 10.0
            P = eh.pressure("Tq", T, 1.0)
            assert vapour(0.999 * P, T) and not vapour(1.001 * P, T), (where, T, P)
        bubble_side = t[p.index(pcb)] < tc
        for k in range(1, 10):
            P = pc + (pcb - pc) * k / 10.0
            if bubble_side:
                refused(eh.temperature, "Pq", P, 1.0, message="For this input of P and q no solution exists...")
                T = eh.temperature("Pq", P, 0.0)
                assert eh.vaporqual("PT", P, T - dT) == 0.0 and 0.0 < eh.vaporqual("PT", P, T + dT) < 1.0, (where, P)
            else:
                T = eh.temperature("Pq", P, 1.0)
                assert vapour(P, T + dT) and not vapour(P, T - dT), (where, P, T)
        assert bubble_side == (model == "PCP-SAFT" and fractions[0] == 0.5), where
    eh.setfluid("PCP-SAFT", ["methane", "propane"], [0.5, 0.5])
    near(eh.pressure("Tq", 52.0, 1.0), 49.71, 1e-4, "PCP-SAFT dew pressure at 52 C")
    near(eh.temperature("Pq", 86.0, 0.0), 22.61, 2e-4, "PCP-SAFT bubble temperature at 86 bar")
    near(eh.tcrit(), 47.43, 1e-4, "Tc")
    near(eh.pcrit(), 85.10, 1e-4, "Pc")
    t, p, _, _ = eh.saturation_line()
    near(max(p), 87.90, 1e-4, "cricondenbar")
    near(t[p.index(max(p))], 35.64, 1e-4, "at")
    eh.setfluid("Cubix", ["methanol/water"])
    near(eh.temperature("Pq", 139.2, 1.0), 293.88, 1e-5, "Cubix dew temperature at 139.2 bar")
    near(eh.pressure("Tq", 293.6, 1.0), 137.99, 1e-4, "Cubix dew pressure at 293.6 C")


def _if97_region5_edition(eh):
    """Region 5 is the 1997 equation: the build meets the 1997 check value, and the residual part of the 2007
    revision differs from it in h by at most 0.26 kJ/kg over the region (100 bar, 2000 C)."""
    ex(eh)
    eh.setfluid("IF97", ["water"])
    h = eh.enthalpy("PT", 5.0, 1226.85)
    near(h, 5219.76332, 2e-9, "h at 0.5 MPa, 1500 K (1997 check value)")
    assert abs(h - 5219.76855) > 4e-3, h  # the 2007 revision's check value
    # residual gamma_r = sum n pi^I tau^J (pi = p/1 MPa, tau = 1000 K/T); h - h_ideal = R T tau dgamma_r/dtau
    r1997 = ((1, 0, -0.12563183589592e-3), (1, 1, 0.21774678714571e-2), (1, 3, -0.45942820899910e-2),
             (2, 9, -0.39724828359569e-5), (3, 3, 0.12919228289784e-6))
    r2007 = ((1, 1, 0.15736404855259e-2), (1, 2, 0.90153761673944e-3), (1, 3, -0.50270077677648e-2),
             (2, 3, 0.22440037409485e-5), (2, 9, -0.41163275453471e-5), (3, 7, 0.37919454822955e-7))

    def dh(p_mpa, t_k):
        tau = 1000.0 / t_k
        g = [sum(n * j * p_mpa ** i * tau ** (j - 1) for i, j, n in table) for table in (r1997, r2007)]
        return 0.461526 * 1000.0 * (g[0] - g[1])

    near(dh(0.5, 1500.0), 5219.76332 - 5219.76855, 2e-3, "difference at the check point")
    largest = max((abs(dh(p / 10.0, 1073.15 + 10.0 * k)), p, k) for p in range(1, 101) for k in range(121))
    near(largest[0], 0.26, 5e-3, "largest difference")
    assert largest[1:] == (100, 120), largest


# ---- Routes: one answer per property ---------------------------------------------------------

_SINGLES = ("heatcapv", "heatcapp", "soundspeed", "alpha", "beta", "chi", "fi", "ksi", "psi", "zeta", "theta",
            "kappa", "gamma", "viscosity", "thermcond", "surftens")
_SYMBOLS = ("cv", "cp", "c", "alpha", "beta", "chi", "fi", "ksi", "psi", "zeta", "theta", "kappa", "gamma", "eta",
            "lambda", "sigma")


def _route_fluids(eh):
    """(model, components, fractions, states) over every model: liquid, vapour, two-phase and saturated
    states (EX units)."""
    return (
        ("IF97", ["water"], [1.0], (("PT", 10.0, 50.0), ("PT", 1.0, 200.0), ("Tq", 100.0, 0.5), ("Tq", 100.0, 0.0))),
        ("Kova", ["propane"], [1.0], (("PT", 50.0, 20.0), ("PT", 5.0, 50.0), ("Tq", 20.0, 0.3), ("Tq", 20.0, 1.0))),
        ("Kova", ["air"], [1.0], (("PT", 1.0, 25.0),)),
        ("Kova", ["moist air"], [0.01], (("PT", 1.0, 30.0),)),
        ("Polygas", ["carbon dioxide"], [1.0], (("PT", 100.0, 10.0), ("Tq", 0.0, 0.4), ("PT", 20.0, 60.0))),
        ("Critix", ["water"], [1.0], (("PT", 260.0, 385.0), ("Tq", 372.0, 0.4))),
        ("Cubix", ["propane"], [1.0], (("PT", 10.0, 20.0), ("Tq", 20.0, 0.3))),
        ("Cubix", ["benzene+toluene", "toluene"], [0.4, 0.6], (("PT", 10.0, 60.0), ("Tq", 110.0, 0.4))),
        ("freeCubix", ["benzene+toluene", "toluene"], [0.4, 0.6], (("PT", 10.0, 60.0), ("Tq", 110.0, 0.4))),
        ("PCP-SAFT", ["propane"], [1.0], (("PT", 20.0, 20.0), ("Tq", 0.0, 0.5))),
        ("PCP-SAFT", ["methane", "propane"], [0.5, 0.5], (("PT", 30.0, -20.0), ("PT", 1.0, 50.0))),
        ("sPCP-SAFT", ["propane"], [1.0], (("PT", 1.0, 50.0), ("Tq", 0.0, 0.5))),
        ("Aerogen", ["nitrogen", "oxygen", "argon", "water"], [0.75, 0.2, 0.01, 0.04], (("PT", 2.0, 60.0),)),
        ("Tabulon", [table(eh)], [1.0], (("PT", 100.0, 150.0), ("Tq", 200.0, 0.4))),
    )


def _answer(call, *args):
    """("value", v) or ("message", text)."""
    try:
        return ("value", call(*args))
    except EnthalpixError as e:
        return ("message", str(e))


def _no_value_without_a_message(eh):
    ex(eh)
    for model, names, fractions, states in _route_fluids(eh):
        eh.setfluid(model, names, fractions)
        for spec, a, b in states:
            for name, symbol in zip(_SINGLES, _SYMBOLS):
                what = "%s %s %s %s %s" % (model, names[0], spec, a, b)
                single = _answer(getattr(eh, name), spec, a, b)
                assert single != ("value", None), "%s: %s -8888.8 with No errors" % (what, name)
                # calcprop evaluates the property set: where that refuses the state, its refusal.
                set_refusal = _answer(eh.allprops, spec, a, b)
                for out in (name, symbol):
                    via = _answer(eh.calcprop, out, spec, a, b)
                    assert via in (single, set_refusal) and via[0] == "message" or via == single, \
                        "%s: calcprop(%r) %r, %s() %r" % (what, out, via, name, single)
                    assert via != ("value", None), "%s: calcprop(%r) -8888.8 with No errors" % (what, out)


def _generic_transport(eh):
    ex(eh)
    for model, names, fractions, states in _route_fluids(eh):
        if model not in ("Kova", "Cubix", "freeCubix", "PCP-SAFT", "sPCP-SAFT", "Critix") or names[0] == "moist air":
            continue
        eh.setfluid(model, names, fractions)
        spec, a, b = states[0]  # a one-phase state
        state = eh.allprops(spec, a, b)
        sat = eh.allpropssat(spec, a, b)
        trans = eh.alltransprops(spec, a, b)
        for fn, long_name, symbol in ((eh.viscosity, "viscosity", "eta"), (eh.thermcond, "thermcond", "lambda")):
            value = fn(spec, a, b)
            assert value is not None and value > 0.0, (model, long_name)
            assert state[symbol] is None and sat[symbol] is None, (model, symbol)
            assert trans[symbol] == value, (model, symbol, trans[symbol], value)
            assert eh.calcprop(long_name, spec, a, b) == value and eh.calcprop(symbol, spec, a, b) == value


def _two_phase_messages(eh):
    ex(eh)
    text = "Error in Enthalpix: %s not defined in the two-phase region"
    cases = (
        # model, names, fractions, state, the quantities without a value there
        ("IF97", ["water"], [1.0], ("Tq", 100.0, 0.5), ("heatcapv", "heatcapp", "soundspeed", "viscosity", "thermcond")),
        ("Kova", ["propane"], [1.0], ("Tq", 20.0, 0.3), ("heatcapp", "theta", "kappa")),
        ("Cubix", ["propane"], [1.0], ("Tq", 20.0, 0.3), ("heatcapp", "theta", "kappa")),
        ("PCP-SAFT", ["propane"], [1.0], ("Tq", 0.0, 0.5), ("heatcapp", "theta", "kappa")),
        ("Critix", ["water"], [1.0], ("Tq", 372.0, 0.4), ("heatcapp", "theta", "kappa")),
        ("Polygas", ["carbon dioxide"], [1.0], ("Tq", 0.0, 0.4), ("heatcapp", "theta", "kappa")),
        ("PCP-SAFT", ["methane", "propane"], [0.5, 0.5], ("PT", 30.0, -20.0),
         ("heatcapv", "heatcapp", "soundspeed", "alpha", "beta", "ksi", "psi", "zeta", "theta", "kappa", "gamma")),
        ("Cubix", ["benzene+toluene", "toluene"], [0.4, 0.6], ("Tq", 110.0, 0.4),
         ("heatcapv", "heatcapp", "soundspeed", "alpha", "beta", "ksi", "psi", "zeta", "theta", "kappa", "gamma")),
    )
    for model, names, fractions, (spec, a, b), missing in cases:
        eh.setfluid(model, names, fractions)
        state = eh.allprops(spec, a, b)
        for name, symbol in zip(_SINGLES, _SYMBOLS):
            if name not in missing:
                continue
            refused(getattr(eh, name), spec, a, b, message=text % name)
            refused(eh.calcprop, symbol, spec, a, b, message=text % name)
            assert state[symbol] is None, (model, symbol)


def _if97_surface_tension(eh):
    ex(eh)
    eh.setfluid("IF97", ["water"])
    near(eh.surftens("Tq", 100.0, 0.5), 0.0589, 1e-3, "sigma at 100 C")
    near(eh.surftens("Tq", 100.0, 0.0), 0.0589, 1e-3, "sigma of the saturated liquid")
    for spec, a, b in (("PT", 10.0, 50.0), ("PT", 1.0, 200.0), ("PT", 1.0, 99.0), ("PT", 300.0, 500.0)):
        refused(eh.surftens, spec, a, b, message="Error in Enthalpix: surftens not defined outside the two-phase region")
        refused(eh.calcprop, "sigma", spec, a, b,
                message="Error in Enthalpix: surftens not defined outside the two-phase region")
        assert eh.alltransprops(spec, a, b)["sigma"] is None


def _tabulon_surface_tension(eh):
    ex(eh)
    eh.setfluid("Tabulon", [table(eh)])
    for spec, a, b in (("PT", 100.0, 150.0), ("PT", 5.0, 300.0), ("Tq", 200.0, 0.4)):
        refused(eh.surftens, spec, a, b, message="Tabulon: calculation of surftens not available.")
        if spec != "Tq":  # calcprop's property set refuses the quality pairs
            refused(eh.calcprop, "surftens", spec, a, b, message="Tabulon: calculation of surftens not available.")


def _freecubix_two_phase_saturation(eh):
    ex(eh)
    eh.setfluid("freeCubix", ["benzene+toluene", "toluene"], [0.4, 0.6])
    for spec, a, b in (("Tq", 110.0, 0.4), ("Tq", 100.0, 0.2), ("Tq", 120.0, 0.8)):
        state = eh.allprops(spec, a, b)
        sat = eh.allpropssat(spec, a, b)
        assert 0.0 < sat["q"] < 1.0 and sat["T"] == state["T"] and sat["P"] == state["P"], (spec, a, b)
        for key in ("d_liq", "d_vap", "h_liq", "h_vap", "T_sat", "dd_liq_dP", "dd_vap_dP", "dh_liq_dP", "dh_vap_dP",
                    "dT_sat_dP"):
            assert sat[key] is None, (spec, a, b, key)


def _fitting_stubs(eh):
    for name, args in (("p_kij", (0.01, 300.0, 0.0)), ("t_kij", (0.01, 1.0, 1.0)),
                       ("prho_mset", (2.0, 3.5, 250.0, 300.0)), ("prho_mseekt", (2.0, 3.5, 250.0, 2000.0, 0.03, 300.0)),
                       ("prho_msemut", (2.0, 3.5, 250.0, 1.5, 300.0))):
        for model, names, fractions in (("PCP-SAFT", ["methane", "propane"], [0.5, 0.5]), ("IF97", ["water"], [1.0])):
            eh.setfluid(model, names, fractions)
            refused(getattr(eh, name), *args, message="Error in Enthalpix: %s not available in this build" % name)


STATEMENTS = [
    ("docs/models.md", "in a two-phase state the property sets hold -8888.8 for viscosity and conductivity and the single "
     "requests answer \"Error in Enthalpix: viscosity not defined in the two-phase region\"", _tabulon_two_phase_transport),
    ("docs/models.md", "**Ideal-gas air** has no pressure derivatives: its property sets hold -8888.8 for cp, c, alpha, "
     "beta, ksi, psi, zeta, theta, kappa and gamma (cv, chi and fi are given) and for q, at every state",
     _kova_air_derivatives),
    ("docs/models.md", "The limit is below 100 bar at these x1 (in steps of 0.01; the binary records with the caller's "
     "fractions)", _cubix_hs_and_pressure_limits),
    ("docs/models.md", "single requests for alpha, beta, zeta, gamma, ksi, psi, theta and kappa answer "
     "\"IF97: calculation of Alpha not available.\"", _if97_single_derivatives),
    ("docs/models.md", "q is the molar vapour fraction", _molar_quality),
    ("docs/models.md", "(`getunit` is in the core's C API only: ScriptBind and the Python package have none)",
     _getunit_core_only),
    ("docs/models.md", "each spelling drawing the same line. Any other text is refused with a message that names it "
     "and -8888.8 in every entry (`Error in Enthalpix: run property \"Tq\" unknown (one of P, T, v, d, h, s, u, q or "
     "its long name)`; the same property twice: `Error in Enthalpix: iso property \"P\" and run property "
     "\"pressure\" are the same property`)", _isoline_properties),
    ("docs/models.md", "cv, c and the derivatives from the saturated phases as for every pure fluid", _polygas_two_phase),
    ("docs/models.md", "so of the derived quantities it has only chi and fi, which need T, P and v alone (per kg of "
     "dry air; they agree with the model's own (ds/d rho)_u and (ds/du)_rho to 1e-8 without condensed water, 5e-4 "
     "with it), answered by every route at every state. cv, cp, c, alpha, beta, ksi, psi, zeta, theta, kappa and "
     "gamma are -8888.8 in the property sets at every state, and a single request for one of them (by its function "
     "or by `calcprop`) is refused at every state (\"Error in Kova: calculation of alpha not available for Moist. "
     "Air.\")", _moist_air),
    ("docs/models.md", "water a specific volume of at least 0.00099 m3/kg (1010.10 kg/m3: a liquid denser than that "
     "answers \"Error in Kova. v < vmin\", at 20 °C above 266.3 bar)", _kova_water_densest),
    ("docs/models.md", "Water denser than 446.33 kg/m3 is outside the generic model at every temperature",
     _kova_water_transport_limit),
    ("docs/models.md", "every liquid (the saturated one up to 370.38 °C, the compressed ones at every pressure)",
     _kova_water_transport_limit),
    ("docs/models.md", "and 5.1 times at 700 K just below 446.33 kg/m3", _kova_water_transport_limit),
    ("docs/models.md", "water's cv and cp differ from the slopes of the answered u and h by up to 1.3 % and 0.8 % up to "
     "350 °C, and by up to 34 % and 19 % from there to 0.997 Tc", _kova_water_shift_figures),
    ("docs/models.md", "from 2 K below to 3 K above 0.997 Tc (643.2 to 648.4 K, at 215 to 1000 bar) may answer the "
     "state on the other side of the step or \"No convergence.\"; outside that band every pair finds the (T, P) "
     "state", _kova_water_near_critical),
    ("docs/models.md", "a state that \"vu\" solves outside the range is refused as from every other pair", _critix_vu),
    ("docs/tabulon.md", "| cv | 0.152 % (0.16 %) |", _tabulon_liquid_cv),
    ("docs/models.md", "in a two-phase state -8888.8 for cv, cp, c, viscosity and conductivity too (IF97 defines cv, cp "
     "and c in its one-phase regions only), and no cv at a state given by its quality 0 or 1", _if97_saturated_sets),
    ("docs/models.md", "IF97, which has no pressure derivatives, takes the density and enthalpy slopes as differences "
     "along its saturation line", _if97_saturated_sets),
    ("docs/models.md", "`viscosity`, `thermcond`, `calcprop`, `allprops` and `alltransprops` answer the same viscosity "
     "and conductivity", _polygas_routes),
    ("docs/models.md", "Any other pair whose state lies inside the two-phase region answers \"Polygas error: calculation "
     "as function of <pair> not available in the two-phase region.\"", _polygas_wet_states),
    ("docs/models.md", "a mixture without water refuses them (\"Error in Aerogen: Th fixes no state of a mixture "
     "without water.\")", _aerogen),
    ("docs/models.md", "0.0 for dry air, 0.0159 N/m for N2/O2/H2O(IF) 0.60/0.15/0.25 at 50 °C", _aerogen),
    ("docs/models.md", "cv +5.5 %, c -2.6 %", _aerogen_water),
    ("docs/models.md", "at 1 bar, 50 °C the equilibrium cp of a wet mixture is about 11.2 kJ/(kg K) where the "
     "answered cp is 1.397", _aerogen_wet_cp),
    ("docs/models.md", "temperature 2000 C outside the range of Polygas (-219.723 to 1657.69 C)", _range_messages),
    ("docs/models.md", "a given density is held to the wider 199.775-452.87 kg/m3", _range_messages),
    ("docs/models.md", "## Messages users meet", _messages_table),
    ("README.md", "`setfluid` refuses them with \"Error in Enthalpix: library Sorbixa not available.\" (or NH3-H2O), "
     "and every request after it answers that text and -8888.8", _models_without_library),
    ("docs/models.md", "`setrefstate(300, 10)` (EX: 300 °C, 10 bar) makes h read 11.83 there", _reference_state),
    ("docs/models.md", "Pv, Pu, Ph, Ps, vu, vh, vs, hs, and each pair of v with d in its place (Pd, Td, dq, du, dh, "
     "ds); \"vP\" is no pair text", _freecubix_pairs),
    ("docs/models.md", "(methanol/water 1156 bar, named in the refusal of a smaller volume: \"(Pmax = 1155.79 bar)\"). "
     "(T, P) tests the temperature range alone and answers above that pressure too (methanol/water at 1200 bar, "
     "26.85 °C); every other pair refuses such a state (\"Error in freeCubix. P greater than Pmax\" for Pv, Ph, Ps)",
     _freecubix_highest_pressure),
    ("docs/models.md", "\"Error in Enthalpix: phase envelope method for freeCubixnot available.\"",
     _freecubix_no_envelope),
    ("docs/models.md", "(e.g. methanol+benzene from about 504 K to 537 K, ethanol+n-heptane from about 491 K to 527 K)",
     _freecubix_limits),
    ("docs/models.md", "(\"Bracket: root not bracketed\"; benzene at 150 degC)", _freecubix_limits),
    ("docs/models.md", "benzene/toluene's saturated vapour is refused with the same text from about 155 to 220 degC "
     "(answered at 150 and 225 degC)", _freecubix_hs_saturated_vapour),
    ("docs/models.md", "(water at 300 kg/m3: h -379.59 kJ/kg at 647.2999 K, -362.15 at 647.3 K;", _freecubix_limits),
    ("docs/models.md", "18 of the 20: \"vq\" and \"dq\" are refused (\"Error in Tabulon: calculation of properties "
     "as function of vq not available.\")", _tabulon_pairs),
    ("docs/models.md", "`allprops` and `allpropssat` answer \"Pq\" and \"Tq\" as the single-property functions do",
     _tabulon_pairs),
    ("docs/models.md", "`allpropssat` gives the saturation values at the state's pressure inside the table's "
     "saturation range (shipped table: 1.0142 to 165.29 bar)", _tabulon_saturation_set),
    ("README.md", "every pair but \"vq\" and \"dq\", interpolated", _tabulon_pairs),
    ("docs/models.md", "cv < 0 (at 800 bar: methanol+benzene from about 650 K, benzene+ethanol from about 690 K, "
     "acetone+methanol from about 780 K, ethanol+water from about 920 K)", _freecubix_negative_cv),
    ("docs/models.md", "also in the single-phase forms (\"_Lph\"/\"_Vph\") and where a pair solves for T",
     _pcpsaft_limits),
    ("docs/models.md", "A given density at or beyond close packing (packing fraction 0.74) is refused (\"Density at "
     "or beyond close packing (packing fraction 0.74)...\")", _pcpsaft_limits),
    ("docs/models.md", "(methanol/cyclohexane 0.5/0.5 at 313.15 K: 54532.76 Pa)", _pcp_saft_two_liquids),
    ("docs/models.md", "by (v, h), (v, s), (v, u), (T, v) and (T, d), whose general flash finds no liquid-liquid split",
     _pcp_saft_two_liquids),
    ("docs/models.md", "fluid): \"Input vh: v > v(Tmax,Pmin)\"", _pcp_saft_given_range),
    ("docs/models.md", "(T, h) answers nothing at or below 150 °C at 10 bar, 250 °C at 50 bar, 300 °C at 100 bar and "
     "310 °C from 200 bar up; (T, u) and (u, s) answer nothing at or below 40 °C (60 °C from 100 bar up)", _ifc67_limits),
    ("docs/models.md", "quality 0.5 from 1 to 360 °C (it answers at 370 °C), quality 0.9 from 1 to 20 °C, quality "
     "0.99 and 1 from 1 to 10 °C", _ifc67_limits),
    ("docs/models.md", "Cubix and freeCubix report the Tc and Pc of the fluid's record (propane 96.65 °C, 42.5 bar); "
     "PCP-SAFT and sPCP-SAFT the critical point of their equation", _pure_critical_points),
    ("README.md", "IFC-67 is no core model, so the core answers \"Error in Enthalpix: invalid model name IFC-67\"",
     _core_alone),
    ("README.md", "Any other value is the data folder as it stands, whether or not it exists, with no fallback",
     _data_folder_without_database),
    ("README.md", "prints \" Database error during open 14\" on standard output, once per process",
     _data_folder_without_database),
    ("README.md", "| Cubix, freeCubix | -10.7 % | -14.9 % | +0.09 %, +0.10 % |", _which_model),
    ("README.md", "| Aerogen | -73.1 % (an ideal gas) | 0.00 % (\"H2O(IF)\" is IF97) | 0.00 % |", _which_model),
    ("README.md", "freeCubix reports that last line as the fluid's critical point (`tcrit`, `pcrit`)", _cubix_user_record),
    ("README.md", "a plain \"<name>.cbx\" file in the fluid folder is read where the database holds no record of that "
     "name (the fluids-table row is still needed for its name)", _cubix_user_record),
    ("docs/models.md", "(T, q = 1) between the critical temperature and the cricondentherm gives the lower dew pressure",
     _retrograde_dew_points),
    ("docs/models.md", "(P, q = 1) between the critical pressure and the cricondenbar, where both crossings are dew "
     "points, gives the warmer dew temperature", _retrograde_dew_points),
    ("docs/models.md", "the two differ in h by up to 0.26 kJ/kg, at 100 bar and 2000 °C", _if97_region5_edition),
    ("docs/models.md", "every pair: the coexisting phase of a two-phase state (with \"Tq\", \"Pq\" also at q = 0 or "
     "1); at a one-phase state the state itself", _pcp_saft_suffixes),
    ("docs/models.md", "\"_1ph\" is the same as \"_Vph\" (a subcooled liquid by \"PT_1ph\" can answer the metastable "
     "vapour root); a root with P <= 0 or (dP/drho)_T <= 0 is refused (\"No single-phase state for these inputs: "
     "...\")", _pcp_saft_suffixes),
    ("docs/models.md", "the refusal says so: \"Bubble point calculation: the feed separates into two liquids here, "
     "and no bubble point of the feed as one liquid was found.\"", _pcp_saft_two_liquid_refusal),
    ("docs/models.md", "A mixture's (T, q) or (P, q) with q within 1e-9 of 0 or 1 is the bubble or dew point with q "
     "as given", _pcp_saft_end_qualities),
    ("docs/models.md", "(\"For this input of T and q no solution exists: q jumps there across a three-phase state "
     "(a vapour and two liquids)...\")", _pcp_saft_three_phase),
    ("docs/models.md", "a negative or not finite fraction is refused before that, as in every model but IF97: "
     "\"Error in Enthalpix: composition value 2 is negative or not a finite number\"", _negative_fraction),
    ("README.md", "Numeric results that cannot be computed are -8888.8, with a message text that says why",
     _no_value_without_a_message),
    ("README.md", "and `alltransprops`; the property sets `allprops` and `allpropssat` hold -8888.8 in their places",
     _generic_transport),
    ("docs/models.md", "-8888.8 with \"Error in Enthalpix: heatcapp not defined in the two-phase region\"",
     _two_phase_messages),
    ("docs/models.md", "a single request, and `calcprop` by the long name or the symbol, answers every quantity as "
     "the single function does", _no_value_without_a_message),
    ("docs/models.md", "and in a two-phase state -8888.8 for cv, cp, c, viscosity and conductivity too",
     _two_phase_messages),
    ("docs/models.md", "\"Error in Enthalpix: surftens not defined outside the two-phase region\"",
     _if97_surface_tension),
    ("docs/models.md", "a table holds no surface tension (\"Tabulon: calculation of surftens not available.\")",
     _tabulon_surface_tension),
    ("docs/models.md", "and -8888.8 for all ten where the model answers no single phase at (P, T) (freeCubix)",
     _freecubix_two_phase_saturation),
    ("docs/models.md", "\"Error in Enthalpix: p_kij not available in this build\" (its own name in place of p_kij)",
     _fitting_stubs),
]


def run(eh, root):
    """Checks every row; returns a list of (file, phrase, error text) of the rows that fail."""
    import os
    import re
    import traceback

    texts = {}
    failures = []
    for path, phrase, check in STATEMENTS:
        if path not in texts:
            with open(os.path.join(root, path), encoding="utf-8") as f:
                texts[path] = re.sub(r"\s+", " ", f.read())
        if re.sub(r"\s+", " ", phrase) not in texts[path]:
            failures.append((path, phrase, "the phrase no longer stands in the file"))
            continue
        try:
            check(eh)
        except Exception:  # every failing statement is reported, not just the first
            failures.append((path, phrase, traceback.format_exc(limit=3)))
    return failures
