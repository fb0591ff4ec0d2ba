"""python3 -m vorplex render|import|check: the module's calls as filters.

    python3 -m vorplex render < plan.vorplex > plan.svg
    python3 -m vorplex render -o plan.svg plan.vorplex
    python3 -m vorplex import picture.svg > picture.vorplex
    python3 -m vorplex check plan.vorplex picture.svg

render and import read a file or standard input ("-" or no name) and write
to -o FILE (replaced only once complete) or standard output, as the filters
vorplex-render and vorplex-import do: where the program would fail, the
checker's error (FILE:LINE:COLUMN: error: MESSAGE [RULE]) and status 1,
nothing written; --check prints every finding first and fails on an error
or a warning. A bad command line ends with status 2.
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


def _transform(args: argparse.Namespace) -> int:
    """As the filters vorplex-render and vorplex-import run: the checker's
    error where the program would fail, every finding first with --check."""
    name = "<stdin>" if args.input == "-" else args.input
    try:
        data = _read(args.input)
    except OSError as e:
        print(f"{args.prog}: {e.strerror}: {args.input}", file=sys.stderr)
        return 1
    findings = vorplex.check(data, "input.svg" if args.command == "import" else None)
    if args.check:
        for f in findings:
            print(f.format(name), file=sys.stderr)
        if any(f.severity != "note" for f in findings):
            return 1
    try:
        call = vorplex.render if args.command == "render" else vorplex.import_svg
        output = call(data)
    except vorplex.VorplexError as e:
        # Where the program fails the checker has its error, in its words.
        errors = [f.format(name) for f in findings if f.severity == "error"]
        print("\n".join(errors) or f"{name}:0:0: error: {e.message}", file=sys.stderr)
        return 1
    if args.output in (None, "", "-"):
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
