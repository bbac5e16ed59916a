"""ctypes binding of the flat C interface of libScriptBind.so."""

import ctypes
import operator
import os
import sys

#: The suite's not-available value. The package never returns it: see ScriptBind.
NA = -8888.8

_MSG_LEN = 1024          # room for the longest message of a request
_SETFLUID_MSG_LEN = 8192  # setfluid's message names up to 20 missing names of 256 characters
_NAME_LEN = 256          # one component or fluid name
_MAX_NAMES = 1000        # fields of getfluidnames
_NCOMP = 20              # component slots
_ENVELOPE_POINTS = 5000  # capacity of a phase envelope
_NO_ERRORS = b"No errors"
_ENCODING = "latin-1"    # one byte per character, as the fixed-length fields are

_LIBRARY_NAME = "libScriptBind.so"


class EnthalpixError(Exception):
    """A call answered with a message other than "No errors".

    ``message`` is the suite's text (trailing blanks removed), ``function`` the
    flat function that answered it.
    """

    def __init__(self, message, function):
        super().__init__(message)
        self.message = message
        self.function = function


class Descriptor(ctypes.Structure):
    """Array descriptor of ``saturationline``: twelve 8-byte words.

    Element (i, j), counted from 1, lies at base + (i-1)*stride1 + (j-1)*stride2
    bytes. Build one over a ctypes array with :meth:`over`.
    """

    _fields_ = [
        ("base", ctypes.c_int64),
        ("elem_len", ctypes.c_int64),
        ("offset", ctypes.c_int64),
        ("flags", ctypes.c_int64),
        ("rank", ctypes.c_int64),
        ("reserved", ctypes.c_int64),
        ("extent1", ctypes.c_int64),
        ("stride1", ctypes.c_int64),
        ("lbound1", ctypes.c_int64),
        ("extent2", ctypes.c_int64),
        ("stride2", ctypes.c_int64),
        ("lbound2", ctypes.c_int64),
    ]

    @classmethod
    def over(cls, array, extent1, stride1=8, extent2=None, stride2=None):
        """A descriptor of a ctypes array of doubles; strides in bytes.

        One-dimensional without ``extent2``; two-dimensional (component index
        first) with it.
        """
        d = cls()
        d.base = ctypes.addressof(array)
        d.elem_len = 8
        d.offset = 0
        d.flags = 1
        d.rank = 1 if extent2 is None else 2
        d.extent1 = extent1
        d.stride1 = stride1
        d.lbound1 = 1
        if extent2 is not None:
            d.extent2 = extent2
            d.stride2 = stride2 if stride2 is not None else extent1 * stride1
            d.lbound2 = 1
        # Keep the array alive as long as the descriptor is.
        d._array = array
        return d


def find_library():
    """Path of libScriptBind.so to load.

    In order: the variable ENTHALPIX_SCRIPTBIND (a path to the library); the
    build tree of the source tree that holds this package (build/lib); the lib
    folder of the prefix the package is installed in (pip install into the
    prefix of `cmake --install`); else the bare file name, which the system
    loader seeks on its own search path.
    """
    path = os.environ.get("ENTHALPIX_SCRIPTBIND")
    if path:
        return path
    here = os.path.dirname(os.path.abspath(__file__))
    candidates = (os.path.join(here, os.pardir, os.pardir, "build", "lib", _LIBRARY_NAME),
                  os.path.join(sys.prefix, "lib", _LIBRARY_NAME))
    for candidate in candidates:
        if os.path.exists(candidate):
            return os.path.normpath(candidate)
    return _LIBRARY_NAME


class _DlInfo(ctypes.Structure):
    _fields_ = [("dli_fname", ctypes.c_char_p), ("dli_fbase", ctypes.c_void_p),
                ("dli_sname", ctypes.c_char_p), ("dli_saddr", ctypes.c_void_p)]


def loaded_path(lib, given):
    """The absolute path of the file the loader opened for `lib` (a ctypes.CDLL loaded
    from `given`), so that a library found by its bare name still has a real folder.
    Falls back to `given` made absolute when the loader cannot say."""
    try:
        dladdr = ctypes.CDLL(None).dladdr
        dladdr.argtypes = [ctypes.c_void_p, ctypes.POINTER(_DlInfo)]
        dladdr.restype = ctypes.c_int
        info = _DlInfo()
        if dladdr(ctypes.cast(lib.setfluid if hasattr(lib, "setfluid") else lib.pwsftn, ctypes.c_void_p),
                  ctypes.byref(info)) and info.dli_fname:
            name = os.fsdecode(info.dli_fname)
            if os.sep in name:
                return os.path.abspath(name)
    except (AttributeError, OSError):
        pass
    return os.path.abspath(given) if os.sep in given else given


# The names under which a caller selects Kova's moist air (lower case).
_MOIST_AIR_NAMES = ("moist air", "moist. air")
# Loaded library (its handle) -> whether its selection is Kova's moist air.
_MOIST_AIR_SELECTED = {}


def _text(name):
    """A name as text (bytes decoded as the fields are)."""
    return name.decode(_ENCODING) if isinstance(name, bytes) else str(name)


def _field(text, length=None):
    """A text as a blank-padded fixed-length field (bytes)."""
    if isinstance(text, bytes):
        raw = text
    else:
        raw = str(text).encode(_ENCODING)
    if length is None:
        return raw
    return raw[:length].ljust(length, b" ")


def _whole(value, what):
    """A count or index given as an int or an integral float (2.0), else ValueError."""
    if isinstance(value, float) and value.is_integer():
        return int(value)
    try:
        return operator.index(value)
    except TypeError:
        raise ValueError("%s must be a whole number, not %r" % (what, value)) from None


def _value(x):
    """A result as Python gives it back: None for the not-available value."""
    return None if x == NA else x


# Names of allprops' outputs after the three inputs, in argument order.
_ALLPROPS = ("P", "T", "v", "d", "h", "s", "u", "q", "x", "y", "cv", "cp", "c",
             "alpha", "beta", "chi", "fi", "ksi", "psi", "zeta", "theta", "kappa",
             "gamma", "eta", "lambda")
_SATURATION = ("d_liq", "d_vap", "h_liq", "h_vap", "T_sat", "dd_liq_dP", "dd_vap_dP",
               "dh_liq_dP", "dh_vap_dP", "dT_sat_dP")
_TRANSPORT = ("eta", "deta_dT", "deta_drho", "lambda", "dlambda_dT", "dlambda_drho", "sigma")
_INFO = ("Mmol", "Tcrit", "Pcrit", "Tmin", "Tmax")
_SINGLE = ("pressure", "temperature", "specvolume", "density", "enthalpy", "entropy",
           "intenergy", "vaporqual", "heatcapv", "heatcapp", "soundspeed", "alpha",
           "beta", "chi", "fi", "ksi", "psi", "zeta", "theta", "kappa", "gamma",
           "viscosity", "thermcond", "surftens")
_VALUE_FUNCTIONS = _SINGLE + ("calcprop", "solve", "mmol", "tcrit", "pcrit", "tmin", "tmax")


class ScriptBind:
    """The flat interface of one loaded libScriptBind.so.

    Texts are passed as fixed-length fields with their lengths; every message
    other than "No errors" raises :class:`EnthalpixError`; a value that the suite
    marks as not available comes back as None. Results that are sets of values
    come back as dicts keyed by the suite's property symbols.
    """

    def __init__(self, library=None):
        path = library if library is not None else find_library()
        self._lib = ctypes.CDLL(path)
        # The file actually loaded, as an absolute path (also when found by bare name).
        self.path = loaded_path(self._lib, path)
        for name in _VALUE_FUNCTIONS:
            getattr(self._lib, name).restype = ctypes.c_double
        self._msg = ctypes.create_string_buffer(_MSG_LEN)
        self._msg_len = ctypes.c_int(_MSG_LEN)
        self._msg_ref = ctypes.byref(self._msg_len)
        self._layouts = {}
        for name in _SINGLE:
            setattr(self, name, self._single_property(name))

    # Whether the selection is Kova's moist air (its property sets carry wl and phi in
    # the eta and lambda slots). The selection belongs to the loaded library, which every
    # object over it shares, so the flag is kept per library, not per object.
    @property
    def _moist_air(self):
        return _MOIST_AIR_SELECTED.get(self._lib._handle, False)

    @_moist_air.setter
    def _moist_air(self, value):
        _MOIST_AIR_SELECTED[self._lib._handle] = value

    # -- messages ---------------------------------------------------------

    def _check(self, function, msg=None):
        msg = self._msg if msg is None else msg
        if msg[:10] == b"No errors ":
            return
        text = msg.raw.decode(_ENCODING).rstrip(" \x00")
        if text != "No errors":
            raise EnthalpixError(text, function)

    # -- information and selection -----------------------------------------

    def version(self, name="Enthalpix"):
        """Version record (four integers) of the product ("Enthalpix") or, for
        any other name, of the model selected last."""
        ver = (ctypes.c_int * 4)()
        raw = _field(name)
        self._lib.version(raw, ver, self._msg, ctypes.byref(ctypes.c_int(len(raw))), self._msg_ref)
        self._check("version")
        return tuple(ver)

    def createobject(self, model):
        """Checks a canonical model name and makes it the current model name."""
        raw = _field(model)
        self._lib.createobject(raw, self._msg, ctypes.byref(ctypes.c_int(len(raw))), self._msg_ref)
        self._check("createobject")

    def getfluidnames(self, nametype="long", model="all"):
        """Names ("long", "short" or "cas") of the fluids a model offers."""
        count = ctypes.c_int(0)
        size = _NAME_LEN * _MAX_NAMES
        names = ctypes.create_string_buffer(size)
        t, m = _field(nametype), _field(model)
        self._lib.getfluidnames(t, m, ctypes.byref(count), names, self._msg,
                                ctypes.byref(ctypes.c_int(len(t))),
                                ctypes.byref(ctypes.c_int(len(m))),
                                ctypes.byref(ctypes.c_int(size)), self._msg_ref)
        self._check("getfluidnames")
        raw = names.raw
        return [raw[i * _NAME_LEN:(i + 1) * _NAME_LEN].decode(_ENCODING).rstrip(" \x00")
                for i in range(count.value)]

    def setfluid(self, model, components, fractions=None):
        """Selects model and fluid: component names and their mole fractions
        (default: one component, fraction 1). For a look-up table the model
        is "Tabulon" and the one component is the table file's path (text, encoded
        as the file system's names are, or bytes)."""
        if isinstance(components, (str, bytes)):
            components = [components]
        components = list(components)
        if not components:
            raise ValueError("at least one component is needed")
        if fractions is None:
            if len(components) != 1:
                raise ValueError("mole fractions are needed for more than one component")
            fractions = [1.0]
        fractions = [float(f) for f in fractions]
        if len(fractions) != len(components):
            raise ValueError("one mole fraction per component is needed")
        n = len(components)
        # A look-up table is named by its file: a path is bytes in the file system's
        # encoding ("tablé.tbl" is not found under its Latin-1 bytes).
        table = _text(model).strip().lower()
        if table == "tabulon" or table.startswith("tbl_"):
            components = [c if isinstance(c, bytes) else os.fsencode(c) for c in components]
        # Fields as long as the longest name, so that the library sees a name that
        # does not fit its 256 characters and refuses it instead of cutting it.
        width = max([_NAME_LEN] + [len(_field(c)) for c in components])
        cmp = b"".join(_field(c, width) for c in components)
        cnc = (ctypes.c_double * max(n, 1))(*fractions)
        m = _field(model)
        # "No errors" in the message field lets an unchanged selection return at once.
        msg = ctypes.create_string_buffer(_field("No errors", _SETFLUID_MSG_LEN), _SETFLUID_MSG_LEN)
        self._moist_air = False
        self._lib.setfluid(m, ctypes.byref(ctypes.c_int(n)), cmp, cnc, msg,
                           ctypes.byref(ctypes.c_int(len(m))),
                           ctypes.byref(ctypes.c_int(width)),
                           ctypes.byref(ctypes.c_int(_SETFLUID_MSG_LEN)))
        self._check("setfluid", msg)
        # Names are matched without regard to case: the generic name and Kova's own.
        self._moist_air = (_text(model).strip().lower() == "kova" and n == 1 and
                           _text(components[0]).strip().lower() in _MOIST_AIR_NAMES)

    def setunits(self, unitset="SI", basis="PerMass", properties="", units=""):
        """Selects the unit set ("SI", "Anglo-Saxon", "EX"), the basis
        ("PerMass" or "PerMole") and per-symbol overrides: two comma-separated
        lists, the symbols and their unit expressions in the same order, e.g.
        ``setunits("SI", "PerMass", "P,T", "bar,C")``. On the "PerMole" basis the
        molar mass itself reads 1. A refused call leaves the previous set in force."""
        texts = [_field(unitset), _field(basis), _field(properties), _field(units)]
        lengths = [ctypes.byref(ctypes.c_int(len(t))) for t in texts]
        self._lib.setunits(*texts, self._msg, *lengths, self._msg_ref)
        self._check("setunits")

    def setrefstate(self, tref, pref):
        """Sets the reference state (temperature, then pressure, in user units)."""
        self._lib.setrefstate(ctypes.byref(ctypes.c_double(tref)),
                              ctypes.byref(ctypes.c_double(pref)), self._msg, self._msg_ref)
        self._check("setrefstate")

    # -- properties ----------------------------------------------------------

    def _single_property(self, name):
        fn = getattr(self._lib, name)
        msg, msg_ref, check = self._msg, self._msg_ref, self._check
        c_double, c_int, byref = ctypes.c_double, ctypes.c_int, ctypes.byref

        def single(inputspec, input1, input2):
            spec = inputspec.encode(_ENCODING) if isinstance(inputspec, str) else inputspec
            result = fn(spec, byref(c_double(input1)), byref(c_double(input2)), msg,
                        byref(c_int(len(spec))), msg_ref)
            check(name)
            return None if result == NA else result

        single.__name__ = name
        single.__doc__ = ("%s at the state given by the input pair (for example \"PT\") "
                          "and its two values, in user units." % name)
        return single

    def calcprop(self, output, inputspec, input1, input2):
        """The property named by ``output`` (long name or symbol) at the state."""
        o, s = _field(output), _field(inputspec)
        r = self._lib.calcprop(o, s, ctypes.byref(ctypes.c_double(input1)),
                               ctypes.byref(ctypes.c_double(input2)), self._msg,
                               ctypes.byref(ctypes.c_int(len(o))),
                               ctypes.byref(ctypes.c_int(len(s))), self._msg_ref)
        self._check("calcprop")
        return _value(r)

    def _composition(self, function, inputspec, input1, input2):
        out = (ctypes.c_double * _NCOMP)()
        s = _field(inputspec)
        getattr(self._lib, function)(s, ctypes.byref(ctypes.c_double(input1)),
                                     ctypes.byref(ctypes.c_double(input2)), out, self._msg,
                                     ctypes.byref(ctypes.c_int(len(s))), self._msg_ref)
        self._check(function)
        return [_value(v) for v in out]

    def liquidcmp(self, inputspec, input1, input2):
        """Liquid mole fractions (20 slots) at the state."""
        return self._composition("liquidcmp", inputspec, input1, input2)

    def vaporcmp(self, inputspec, input1, input2):
        """Vapour mole fractions (20 slots) at the state."""
        return self._composition("vaporcmp", inputspec, input1, input2)

    def fugacoef(self, inputspec, input1, input2):
        """Natural logarithms of the fugacity coefficients, ln(phi_i), of the
        phase at the state (20 slots; not the coefficients themselves)."""
        return self._composition("fugacoef", inputspec, input1, input2)

    def solve(self, funcspec, funcval, inputspec, target, fixedval, minval, maxval):
        """The value in [minval, maxval] of input number ``target`` (1 or 2) of
        ``inputspec`` at which property ``funcspec`` equals ``funcval``, the other
        input being ``fixedval``. ``target`` is a whole number (2 or 2.0)."""
        f, s = _field(funcspec), _field(inputspec)
        d = ctypes.c_double
        target = _whole(target, "target")
        r = self._lib.solve(f, ctypes.byref(d(funcval)), s, ctypes.byref(ctypes.c_int(target)),
                            ctypes.byref(d(fixedval)), ctypes.byref(d(minval)),
                            ctypes.byref(d(maxval)), self._msg,
                            ctypes.byref(ctypes.c_int(len(f))),
                            ctypes.byref(ctypes.c_int(len(s))), self._msg_ref)
        self._check("solve")
        return _value(r)

    def _info(self, function):
        r = getattr(self._lib, function)(self._msg, self._msg_ref)
        self._check(function)
        return _value(r)

    def mmol(self):
        """Molar mass of the selected fluid."""
        return self._info("mmol")

    def tcrit(self):
        """Critical temperature of the selected fluid."""
        return self._info("tcrit")

    def pcrit(self):
        """Critical pressure of the selected fluid."""
        return self._info("pcrit")

    def tmin(self):
        """Lowest valid temperature of the selected fluid."""
        return self._info("tmin")

    def tmax(self):
        """Highest valid temperature of the selected fluid."""
        return self._info("tmax")

    def allinfo(self):
        """Mmol, Tcrit, Pcrit, Tmin and Tmax in one call (a dict). A value that
        the model does not answer for the selected fluid is None; only when it
        answers none of them is the model's message raised."""
        out = [ctypes.c_double() for _ in _INFO]
        self._lib.allinfo(*[ctypes.byref(v) for v in out], self._msg, self._msg_ref)
        try:
            self._check("allinfo")
        except EnthalpixError:
            # The set fails on its first missing value: ask for each on its own.
            values = {}
            for key, function in zip(_INFO, ("mmol", "tcrit", "pcrit", "tmin", "tmax")):
                try:
                    values[key] = self._info(function)
                except EnthalpixError:
                    values[key] = None
            if all(v is None for v in values.values()):
                raise
            return values
        return {k: _value(v.value) for k, v in zip(_INFO, out)}

    def _property_set(self, function, inputspec, input1, input2, extra):
        # One preallocated block per set: the scalars in argument order, then x and y.
        layout = self._layouts.get(function)
        if layout is None:
            nscalar = len(_ALLPROPS) - 2 + len(extra)
            block = (ctypes.c_double * (nscalar + 2 * _NCOMP))()
            size = ctypes.sizeof(ctypes.c_double)
            refs = [ctypes.byref(block, i * size) for i in range(nscalar)]
            x = ctypes.byref(block, nscalar * size)
            y = ctypes.byref(block, (nscalar + _NCOMP) * size)
            keys = _ALLPROPS[:8] + _ALLPROPS[10:] + tuple(extra)
            layout = (block, tuple(refs[:8] + [x, y] + refs[8:]), keys, nscalar)
            self._layouts[function] = layout
        block, args, keys, nscalar = layout
        # A model that leaves an output alone (a pure fluid's phase compositions)
        # must not hand back, or start from, the previous call's values.
        ctypes.memset(block, 0, ctypes.sizeof(block))
        s = inputspec.encode(_ENCODING) if isinstance(inputspec, str) else inputspec
        getattr(self._lib, function)(s, ctypes.byref(ctypes.c_double(input1)),
                                     ctypes.byref(ctypes.c_double(input2)), *args, self._msg,
                                     ctypes.byref(ctypes.c_int(len(s))), self._msg_ref)
        self._check(function)
        values = [None if v == NA else v for v in block]
        result = dict(zip(keys, values[:nscalar]))
        result["x"] = values[nscalar:nscalar + _NCOMP]
        result["y"] = values[nscalar + _NCOMP:]
        return result

    def allprops(self, inputspec, input1, input2):
        """Every property at the state, as a dict keyed by symbol ("P", "T", "v",
        "d", "h", "s", "u", "q", "x", "y", "cv", "cp", "c", "alpha", ..., "gamma",
        "eta", "lambda"); "x" and "y" are the 20 liquid and vapour mole fractions.

        Moist air (Kova): v, h, s and u are per kg of dry air, and the model carries
        two quantities of its own in the eta and lambda slots: eta holds wl, the
        condensed (liquid) water in kg per kg of dry air, and lambda holds phi, the
        relative humidity (0 to 1); they are no viscosity and conductivity, and no unit set
        converts them. The dict
        then also has the keys "wl" and "phi" with these values."""
        result = self._property_set("allprops", inputspec, input1, input2, ())
        if self._moist_air:
            result["wl"] = result["eta"]
            result["phi"] = result["lambda"]
        return result

    def allpropssat(self, inputspec, input1, input2):
        """allprops plus the saturated liquid and vapour densities and enthalpies,
        the saturation temperature and their pressure derivatives ("d_liq", "d_vap",
        "h_liq", "h_vap", "T_sat", "dd_liq_dP", "dd_vap_dP", "dh_liq_dP",
        "dh_vap_dP", "dT_sat_dP"). Moist air (Kova): eta and lambda hold wl and phi
        as in allprops, and the dict has the keys "wl" and "phi" as well."""
        result = self._property_set("allpropssat", inputspec, input1, input2, _SATURATION)
        if self._moist_air:
            result["wl"] = result["eta"]
            result["phi"] = result["lambda"]
        return result

    def alltransprops(self, inputspec, input1, input2):
        """Viscosity and thermal conductivity with their temperature and density
        derivatives, and surface tension (a dict)."""
        out = [ctypes.c_double() for _ in _TRANSPORT]
        s = _field(inputspec)
        self._lib.alltransprops(s, ctypes.byref(ctypes.c_double(input1)),
                                ctypes.byref(ctypes.c_double(input2)),
                                *[ctypes.byref(v) for v in out], self._msg,
                                ctypes.byref(ctypes.c_int(len(s))), self._msg_ref)
        self._check("alltransprops")
        return {k: _value(v.value) for k, v in zip(_TRANSPORT, out)}

    def zflow_vu(self, v, u):
        """State from specific volume and internal energy: a dict of "P", "T",
        "h", "s", "alpha", "beta", "chi", "fi", "zeta" and "G"."""
        names = ("P", "T", "h", "s", "alpha", "beta", "chi", "fi", "zeta", "G")
        out = {k: ctypes.c_double() for k in names}
        b = ctypes.byref
        self._lib.zflow_vu(b(out["P"]), b(out["T"]), b(ctypes.c_double(v)), b(out["h"]),
                           b(out["s"]), b(ctypes.c_double(u)), b(out["alpha"]), b(out["beta"]),
                           b(out["chi"]), b(out["fi"]), b(out["zeta"]), b(out["G"]),
                           self._msg, self._msg_ref)
        self._check("zflow_vu")
        return {k: _value(c.value) for k, c in out.items()}

    # -- lines ----------------------------------------------------------------

    def saturationline(self, t, p, x, y):
        """The phase envelope into four caller-built :class:`Descriptor` records
        (T and P one-dimensional, X and Y components by points). Returns the
        number of points written."""
        n = ctypes.c_int(0)
        self._lib.saturationline(ctypes.byref(n), ctypes.byref(t), ctypes.byref(p),
                                 ctypes.byref(x), ctypes.byref(y), self._msg, self._msg_ref)
        self._check("saturationline")
        return n.value

    def saturation_line(self):
        """The phase envelope of the selected mixture as plain lists: (T, P, X, Y)
        with one entry per point, the critical point included. X and Y hold 20
        mole fractions per point: X the feed and Y the phase coexisting with it,
        so on the bubble side Y is the incipient vapour and past the critical
        point (the dew side) Y is the incipient liquid (Cubix and PCP-SAFT);
        points that a separate dew pass traced hold the feed in Y and the
        incipient liquid in X (Cubix acetone/water, acetone/methanol)."""
        npt, nc = _ENVELOPE_POINTS, _NCOMP
        t = (ctypes.c_double * npt)()
        p = (ctypes.c_double * npt)()
        x = (ctypes.c_double * (nc * npt))()
        y = (ctypes.c_double * (nc * npt))()
        n = self.saturationline(Descriptor.over(t, npt), Descriptor.over(p, npt),
                                Descriptor.over(x, nc, 8, npt), Descriptor.over(y, nc, 8, npt))
        return ([_value(v) for v in t[:n]], [_value(v) for v in p[:n]],
                [[_value(v) for v in x[i * nc:(i + 1) * nc]] for i in range(n)],
                [[_value(v) for v in y[i * nc:(i + 1) * nc]] for i in range(n)])

    def isoline(self, isospec, isovalue, runspec, calcspec, runmin, runmax, npnt):
        """Property ``calcspec`` along ``isospec`` = ``isovalue`` at values of
        ``runspec`` from ``runmin`` to ``runmax``: (run values, calc values), two
        lists of ``npnt`` entries. Where the line crosses saturation, the
        saturated liquid and vapour points are inserted at their exact run values
        and the equally spaced grid has npnt - nsat points (nsat = 0, 1 or 2 points
        found); a saturation point that lies outside the run range is not inserted
        and its entry at the end of both lists is None. Each point is what the
        single request of ``calcspec`` gives there; a point that fails raises its
        message. ``npnt`` is a whole number (6 or 6.0)."""
        npnt = _whole(npnt, "npnt")
        run = (ctypes.c_double * max(npnt, 1))(*([NA] * max(npnt, 1)))
        calc = (ctypes.c_double * max(npnt, 1))(*([NA] * max(npnt, 1)))
        i, r, c = _field(isospec), _field(runspec), _field(calcspec)
        d, b = ctypes.c_double, ctypes.byref
        self._lib.isoline(i, b(d(isovalue)), r, c, b(d(runmin)), b(d(runmax)),
                          b(ctypes.c_int(npnt)), run, calc, self._msg,
                          b(ctypes.c_int(len(i))), b(ctypes.c_int(len(r))),
                          b(ctypes.c_int(len(c))), self._msg_ref)
        self._check("isoline")
        return ([_value(v) for v in run[:max(npnt, 0)]],
                [_value(v) for v in calc[:max(npnt, 0)]])

    # -- fitting evaluations ----------------------------------------------------

    def psat_k1(self, k1, t):
        """Cubix, freeCubix: vapour pressure (bar) of component 1 at T (degrees
        Celsius) for the trial alpha-function parameter k1 (which stays in force
        until the next setfluid)."""
        psat = ctypes.c_double()
        b, d = ctypes.byref, ctypes.c_double
        self._lib.psat_k1(b(d(k1)), b(d(t)), b(psat), self._msg, self._msg_ref)
        self._check("psat_k1")
        return _value(psat.value)

    def _xy(self, function, *inputs):
        x = (ctypes.c_double * 2)()
        y = (ctypes.c_double * 2)()
        refs = [ctypes.byref(ctypes.c_double(v)) for v in inputs]
        getattr(self._lib, function)(*refs, x, y, self._msg, self._msg_ref)
        self._check(function)
        return [_value(v) for v in x], [_value(v) for v in y]

    def xy_a_alfa(self, a12, a21, alfa, p, t):
        """Cubix, two components: liquid and vapour compositions at P (bar) and
        T (degrees Celsius) for the given excess-Gibbs parameters."""
        return self._xy("xy_a_alfa", a12, a21, alfa, p, t)

    def xy_kij(self, kij, p, t):
        """PCP-SAFT, two components: liquid and vapour compositions at P (bar) and
        T (degrees Celsius) for the binary interaction parameter kij."""
        return self._xy("xy_kij", kij, p, t)

    def _stub(self, function, inputs, nout):
        outs = [ctypes.c_double() for _ in range(nout)]
        refs = [ctypes.byref(ctypes.c_double(v)) for v in inputs]
        getattr(self._lib, function)(*refs, *[ctypes.byref(o) for o in outs], self._msg,
                                     self._msg_ref)
        self._check(function)
        vals = tuple(_value(o.value) for o in outs)
        return vals if nout > 1 else vals[0]

    def prho_mset(self, m, sigma, epsk, t):
        """Not available in this build: raises EnthalpixError."""
        return self._stub("prho_mset", (m, sigma, epsk, t), 2)

    def prho_mseekt(self, m, sigma, epsk, eassoc, vassoc, t):
        """Not available in this build: raises EnthalpixError."""
        return self._stub("prho_mseekt", (m, sigma, epsk, eassoc, vassoc, t), 2)

    def prho_msemut(self, m, sigma, epsk, moment, t):
        """Not available in this build: raises EnthalpixError."""
        return self._stub("prho_msemut", (m, sigma, epsk, moment, t), 2)

    def p_kij(self, kij, t, q):
        """Not available in this build: raises EnthalpixError."""
        return self._stub("p_kij", (kij, t, q), 1)

    def t_kij(self, kij, p, q):
        """Not available in this build: raises EnthalpixError."""
        return self._stub("t_kij", (kij, p, q), 1)
