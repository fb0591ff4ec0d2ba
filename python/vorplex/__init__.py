"""Line drawings to SVG and back, with the programs' own code (libvorplex).

    >>> import vorplex
    >>> svg = vorplex.render(b"VPFILE VERSION 2\\nVPCIRCLE 50,50,20\\n")
    >>> drawing = vorplex.import_svg(svg)
    >>> [f.rule for f in vorplex.check(b"VPFILE VERSION 2\\nVPCIRCLE 1, 2,3\\n")]
    ['read-as-zero']

render() gives the bytes `vorplex --nojpg` writes, import_svg() those
`svg2vorplex` writes, check() the findings `vorplex-lint` prints. Every call
takes bytes (a str is taken as its UTF-8 bytes), touches no file and may run
on several threads at once.
"""

import ctypes
from dataclasses import dataclass
from typing import List, Optional, Union

from vorplex import _library
from vorplex._library import lib

__all__ = [
    "Finding",
    "VorplexError",
    "check",
    "import_svg",
    "library_version",
    "render",
]
__version__ = "0.1.0"

Input = Union[bytes, bytearray, memoryview, str]


class VorplexError(Exception):
    """The program's fatal message: where `vorplex` or `svg2vorplex` would
    stop with status 1, such as "Invalid file header!"."""

    def __init__(self, message: str) -> None:
        super().__init__(message)
        self.message = message


@dataclass(frozen=True)
class Finding:
    """One finding of the checker, as `vorplex-lint` prints it."""

    line: int  # from 1; 0 for the whole file
    column: int  # in bytes, from 1; 0 for the whole line
    end_column: int  # one past the culprit's last byte; 0 unknown
    severity: str  # "error", "warning" or "note"
    rule: str  # the rule's stable name, "read-as-zero"
    message: str  # one line, no line end

    def format(self, name: str) -> str:
        """The line vorplex-lint prints for this finding in the file `name`."""
        return (
            f"{name}:{self.line}:{self.column}: {self.severity}: "
            f"{self.message} [{self.rule}]"
        )


def _bytes(data: Input, what: str) -> bytes:
    if isinstance(data, str):
        return data.encode("utf-8", "surrogateescape")
    if isinstance(data, bytes):
        return data
    if isinstance(data, (bytearray, memoryview)):
        return bytes(data)
    raise TypeError(f"{what} must be bytes or str, not {type(data).__name__}")


def _raise_for(status: int, out: ctypes.c_void_p, size: ctypes.c_size_t) -> None:
    if status == _library.FAILED:
        message = ctypes.string_at(out.value, size.value)
        lib.vorplex_free(out)
        raise VorplexError(message.decode("utf-8", "replace"))
    if status == _library.NO_MEMORY:
        raise MemoryError("libvorplex ran out of memory")
    raise RuntimeError(f"libvorplex: unexpected status {status}")


def _transform(call, data: Input, what: str) -> bytes:
    source = _bytes(data, what)
    out = ctypes.c_void_p()
    size = ctypes.c_size_t()
    status = call(source, len(source), ctypes.byref(out), ctypes.byref(size))
    if status != _library.OK:
        _raise_for(status, out, size)
    try:
        return ctypes.string_at(out.value, size.value)
    finally:
        lib.vorplex_free(out)


def render(drawing: Input) -> bytes:
    """The SVG document `vorplex --nojpg` writes for `drawing`, the bytes of
    a drawing file. Raises VorplexError with the renderer's fatal message
    ("File is empty!", "Invalid file header!") where it writes none."""
    return _transform(lib.vorplex_render, drawing, "drawing")


def import_svg(svg: Input) -> bytes:
    """The drawing file `svg2vorplex` writes for the SVG document `svg`.
    Raises VorplexError with the importer's fatal message."""
    return _transform(lib.vorplex_import, svg, "svg")


def check(data: Input, name: Optional[str] = None) -> List[Finding]:
    """The checker's findings for `data` read as the file `name`, in file
    order: a name ending in ".svg" (any letter case) reads an SVG document,
    any other, or none, a drawing. No file is opened."""
    source = _bytes(data, "data")
    encoded = None if name is None else name.encode("utf-8", "surrogateescape")
    out = ctypes.POINTER(_library.Findings)()
    status = lib.vorplex_check(source, len(source), encoded, ctypes.byref(out))
    if status == _library.NO_MEMORY:
        raise MemoryError("libvorplex ran out of memory")
    if status != _library.OK:
        raise RuntimeError(f"libvorplex: unexpected status {status}")
    try:
        found = out.contents
        return [
            Finding(
                line=f.line,
                column=f.column,
                end_column=f.end_column,
                severity=_library.SEVERITIES[f.severity],
                rule=f.rule.decode("utf-8", "replace"),
                message=f.message.decode("utf-8", "replace"),
            )
            for f in found.items[: found.count]
        ]
    finally:
        lib.vorplex_free_findings(out)


def library_version() -> str:
    """The version of the libvorplex this module runs on, "0.1.0"."""
    return lib.vorplex_version().decode("ascii")
