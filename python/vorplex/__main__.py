"""python3 -m vorplex render|import|check: the module's calls as filters.

    python3 -m vorplex render < plan.vorplex > plan.svg
    python3 -m vorplex render -o plan.svg plan.vorplex
    python3 -m vorplex import picture.svg > picture.vorplex
    python3 -m vorplex check plan.vorplex picture.svg

render and import read a file or standard input ("-" or no name) and write
to -o FILE (replaced only once complete) or standard output. A failure
prints FILE:LINE:COLUMN: error: MESSAGE and ends with status 1, writing
nothing; a bad command line ends with status 2.
"""

import argparse
import os
import sys
import tempfile
from typing import List, Optional

import vorplex


def _read(path: str) -> bytes:
    if path == "-":
        return sys.stdin.buffer.read()
    with open(path, "rb") as f:
        return f.read()


def _write_whole(path: str, data: bytes) -> None:
    """Writes `data` to `path` through a file of its own beside it, renamed
    over it: a reader never sees half of it."""
    directory = os.path.dirname(path) or "."
    fd, temporary = tempfile.mkstemp(prefix=".vorplex-", dir=directory)
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def _error(name: str, finding: vorplex.Finding) -> str:
    return (
        f"{name}:{finding.line}:{finding.column}: error: "
        f"{finding.message} [{finding.rule}]"
    )


def _transform(args: argparse.Namespace) -> int:
    name = "<stdin>" if args.input == "-" else args.input
    try:
        data = _read(args.input)
    except OSError as e:
        print(f"{args.prog}: {e.strerror}: {args.input}", file=sys.stderr)
        return 1
    as_name = "input.svg" if args.command == "import" else "input.vorplex"
    findings = vorplex.check(data, as_name)
    try:
        call = vorplex.render if args.command == "render" else vorplex.import_svg
        output = call(data)
    except vorplex.VorplexError as e:
        # The program's own message, at the line the checker places it.
        where = next((f for f in findings if f.severity == "error"), None)
        line = where.line if where else 0
        column = 1 if line else 0
        print(f"{name}:{line}:{column}: error: {e.message}", file=sys.stderr)
        return 1
    if args.check:
        failures = [f for f in findings if f.severity != "note"]
        for f in failures:
            print(_error(name, f), file=sys.stderr)
        if failures:
            return 1
    if args.output in (None, "-"):
        sys.stdout.buffer.write(output)
        sys.stdout.buffer.flush()
        return 0
    try:
        _write_whole(args.output, output)
    except OSError as e:
        print(f"{args.prog}: {e.strerror}: {args.output}", file=sys.stderr)
        return 1
    return 0


def _check(args: argparse.Namespace) -> int:
    status = 0
    for path in args.files:
        name = "<stdin>" if path == "-" else path
        try:
            data = _read(path)
        except OSError as e:
            print(f"{args.prog}: {e.strerror}: {path}", file=sys.stderr)
            status = 2
            continue
        for f in vorplex.check(data, path):
            print(f.format(name))
            if f.severity != "note" and status == 0:
                status = 1
    return status


def main(argv: Optional[List[str]] = None) -> int:
    parser = argparse.ArgumentParser(
        prog="python3 -m vorplex",
        description="Render, import and check drawings with libvorplex "
        + vorplex.library_version() + ".",
    )
    commands = parser.add_subparsers(dest="command", required=True)
    for command, what in (
        ("render", "a drawing into the SVG `vorplex --nojpg` writes"),
        ("import", "an SVG document into the drawing `svg2vorplex` writes"),
    ):
        sub = commands.add_parser(command, help=what)
        sub.add_argument("input", nargs="?", default="-", metavar="FILE",
                         help="the input; - or none for standard input")
        sub.add_argument("-o", dest="output", metavar="FILE",
                         help="write to FILE; else standard output")
        sub.add_argument("--check", action="store_true",
                         help="fail on the checker's warnings as on errors")
        sub.set_defaults(run=_transform, prog=f"python3 -m vorplex {command}")
    sub = commands.add_parser("check", help="the checker's findings, as vorplex-lint prints them")
    sub.add_argument("files", nargs="+", metavar="FILE")
    sub.set_defaults(run=_check, prog="python3 -m vorplex check")
    args = parser.parse_args(argv)
    return args.run(args)


if __name__ == "__main__":
    sys.exit(main())
