"""libvorplex through ctypes: the library loaded once, its calls declared.

ctypes lets go of the interpreter's lock for the length of each foreign
call, and the library's calls are reentrant, so threads render at once.
"""

import ctypes
import ctypes.util

# vorplex_status
OK = 0
FAILED = 1
NO_MEMORY = 2
INVALID = 3

SEVERITIES = ("error", "warning", "note")  # by vorplex_severity


class Finding(ctypes.Structure):
    _fields_ = [
        ("line", ctypes.c_ulong),
        ("column", ctypes.c_ulong),
        ("end_column", ctypes.c_ulong),
        ("severity", ctypes.c_int),
        ("rule", ctypes.c_char_p),
        ("message", ctypes.c_char_p),
    ]


class Findings(ctypes.Structure):
    _fields_ = [("count", ctypes.c_size_t), ("items", ctypes.POINTER(Finding))]


def _names():
    """The library's file names to try: its soname, then what the system's
    search finds under the name vorplex."""
    yield "libvorplex.so.0"
    found = ctypes.util.find_library("vorplex")
    if found:
        yield found


def _load():
    reasons = []
    for name in _names():
        try:
            return ctypes.CDLL(name)
        except OSError as e:
            reasons.append(str(e))
    raise ImportError(
        "vorplex: the library libvorplex is not installed: " + "; ".join(reasons)
    )


lib = _load()

_bytes_call = [
    ctypes.c_char_p,
    ctypes.c_size_t,
    ctypes.POINTER(ctypes.c_void_p),
    ctypes.POINTER(ctypes.c_size_t),
]
for _name in ("vorplex_render", "vorplex_import"):
    getattr(lib, _name).argtypes = _bytes_call
    getattr(lib, _name).restype = ctypes.c_int
lib.vorplex_check.argtypes = [
    ctypes.c_char_p,
    ctypes.c_size_t,
    ctypes.c_char_p,
    ctypes.POINTER(ctypes.POINTER(Findings)),
]
lib.vorplex_check.restype = ctypes.c_int
lib.vorplex_version.argtypes = []
lib.vorplex_version.restype = ctypes.c_char_p
lib.vorplex_free.argtypes = [ctypes.c_void_p]
lib.vorplex_free.restype = None
lib.vorplex_free_findings.argtypes = [ctypes.POINTER(Findings)]
lib.vorplex_free_findings.restype = None
