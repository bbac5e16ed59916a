"""ctypes binding of the IFC-67 water and steam routines of libScriptBind.so."""

import ctypes

from ._scriptbind import NA, find_library, loaded_path

_ENCODING = "latin-1"


class _ErrorBlock(ctypes.Structure):
    """The error-report settings and counter (block pwserr)."""

    _fields_ = [
        ("channel", ctypes.c_int32),
        ("max_print", ctypes.c_int32),
        ("max_errors", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
        ("count", ctypes.c_int32),
    ]


class IFC67:
    """Water and steam by the 1967 IFC formulation, through its property driver.

    Units: bar, degrees Celsius, m3/kg, kJ/kg, kJ/(kg K); viscosity Pa s,
    thermal conductivity kW/(m K). Property names: "P", "T", "V", "H", "S", "X",
    "CP", "DV", "TC". Values out of the formulation's range are reported on
    standard output by the library and counted in :attr:`error_count`.

        from enthalpix import IFC67
        w = IFC67()
        w.properties("pt", 10.0, 200.0, ["H", "S"])   # {"H": ..., "S": ...}
    """

    #: Input pairs and the region finder that takes each.
    FINDERS = {"pt": "pwsrpt", "px": "pwsrpx", "tx": "pwsrtx", "ts": "pwsrts", "tv": "pwsrtv",
               "ph": "pwsrph", "ps": "pwsrps", "sx": "pwsrsx", "pv": "pwsrpv", "pu": "pwsrpu",
               "vh": "pwsrvh", "vs": "pwsrvs", "vu": "pwsrvu", "th": "pwsrth", "tu": "pwsrtu",
               "hs": "pwsrhs", "us": "pwsrus"}

    def __init__(self, library=None):
        path = library if library is not None else find_library()
        self._lib = ctypes.CDLL(path)
        self.path = loaded_path(self._lib, path)
        self._driver = self._lib.pwsftn
        self._driver.restype = None
        self._driver.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double),
                                 ctypes.POINTER(ctypes.c_double), ctypes.c_char_p,
                                 ctypes.POINTER(ctypes.c_double), ctypes.c_size_t]
        self._finders = {pair: ctypes.cast(getattr(self._lib, name), ctypes.c_void_p)
                         for pair, name in self.FINDERS.items()}
        self._errors = _ErrorBlock.in_dll(self._lib, "pwserr")

    def properties(self, pair, x1, x2, names):
        """The named properties of the state given by an input pair (a key of
        FINDERS such as "pt", "ph" or "hs", in either case; the values in the
        order of the pair's letters) and its two values, as a dict keyed by name.

        A property the driver leaves unset (an unknown name, or every name when
        the state lies outside what the pair's finder accepts) is None.
        """
        if isinstance(pair, bytes):
            pair = pair.decode(_ENCODING)
        finder = self._finders.get(pair.lower())
        if finder is None:
            raise ValueError("unknown input pair %r; known: %s" % (pair, ", ".join(sorted(self.FINDERS))))
        if isinstance(names, (str, bytes)):
            names = [names]
        names = list(names)
        if not names:
            return {}
        # Names as text or bytes; the dict keeps the caller's.
        fields = [n if isinstance(n, bytes) else n.encode(_ENCODING) for n in names]
        for name, field in zip(names, fields):
            if not field or len(field) > 4 or any(c in field for c in b",. "):
                raise ValueError("property name %r: one to four characters without ',', '.' or blank" % name)
        text = b",".join(fields) + b"."
        result = (ctypes.c_double * len(names))(*([NA] * len(names)))
        self._driver(finder, ctypes.byref(ctypes.c_double(x1)), ctypes.byref(ctypes.c_double(x2)),
                     text, result, len(text))
        return {name: (None if value == NA else value) for name, value in zip(names, result)}

    @property
    def error_count(self):
        """Number of errors reported so far (the library never resets it)."""
        return self._errors.count

    @error_count.setter
    def error_count(self, value):
        self._errors.count = int(value)
