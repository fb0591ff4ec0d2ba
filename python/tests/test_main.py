"""python3 -m vorplex render|import|check, run as a user runs it."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

from test_module import DRAWINGS

PYTHON_PATH = str(Path(__file__).resolve().parents[1])


def module(args, cwd, stdin=b""):
    env = dict(os.environ, PYTHONPATH=PYTHON_PATH)
    return subprocess.run([sys.executable, "-m", "vorplex", *args], cwd=cwd,
                          input=stdin, capture_output=True, env=env)


@pytest.fixture
def folder(tmp_path):
    (tmp_path / "in.vorplex").write_bytes(DRAWINGS["ring"])
    (tmp_path / "bad.vorplex").write_bytes(DRAWINGS["bad-header"])
    (tmp_path / "warned.vorplex").write_bytes(DRAWINGS["warnings"])
    return tmp_path


def test_render_writes_the_programs_bytes_each_way(programs, folder):
    _, _, svg = programs.render(DRAWINGS["ring"])
    ways = [
        (["render"], DRAWINGS["ring"], None),
        (["render", "-"], DRAWINGS["ring"], None),
        (["render", "in.vorplex"], b"", None),
        (["render", "-o", "out.svg", "in.vorplex"], b"", "out.svg"),
        (["render", "-o", "out.svg"], DRAWINGS["ring"], "out.svg"),
    ]
    for args, stdin, output in ways:
        run = module(args, folder, stdin)
        assert run.returncode == 0, (args, run.stderr)
        written = (folder / output).read_bytes() if output else run.stdout
        assert written == svg, args
        if output:
            (folder / output).unlink()


def test_import_writes_the_programs_bytes(programs, folder):
    _, _, svg = programs.render(DRAWINGS["ring"])
    _, _, drawing = programs.import_svg(svg)
    run = module(["import"], folder, svg)
    assert run.returncode == 0, run.stderr
    assert run.stdout == drawing


def native_filter(command, args, cwd, stdin):
    program = os.environ["VORPLEX_RENDER" if command == "render" else "VORPLEX_IMPORT"]
    return subprocess.run([program, *args], cwd=cwd, input=stdin, capture_output=True)


FILTER_CASES = [
    # subcommand, arguments, standard input
    ("render", ["bad.vorplex"], b""),
    ("render", ["-o", "out.svg"], b""),
    ("render", ["-"], DRAWINGS["long-line"]),
    ("render", ["--check", "-o", "out.svg", "warned.vorplex"], b""),
    ("render", ["--check", "in.vorplex"], b""),
    ("render", ["--check"], DRAWINGS["version-1"]),
    ("import", [], b'<svg width="10pt" height="5"><circle r="x"/></svg>'),
    ("import", ["--check"], b'<svg width="10pt" height="5"><circle r="x"/></svg>'),
    ("import", [], b"<svg><text"),
]


def test_render_and_import_run_as_the_native_filters(folder):
    for command, args, stdin in FILTER_CASES:
        expected = native_filter(command, args, folder, stdin)
        written = (folder / "out.svg").read_bytes() if (folder / "out.svg").exists() else None
        (folder / "out.svg").unlink(missing_ok=True)
        run = module([command, *args], folder, stdin)
        what = (command, args)
        assert run.returncode == expected.returncode, (what, run.stderr)
        assert run.stderr == expected.stderr, what
        assert run.stdout == expected.stdout, what
        mine = (folder / "out.svg").read_bytes() if (folder / "out.svg").exists() else None
        (folder / "out.svg").unlink(missing_ok=True)
        assert mine == written, what


def test_check_prints_what_vorplex_lint_prints(programs, folder):
    for name in ("in.vorplex", "warned.vorplex", "bad.vorplex"):
        data = (folder / name).read_bytes()
        status, lines = programs.lint(data, name)
        run = module(["check", name], folder)
        assert run.returncode == status, name
        assert run.stdout.decode().splitlines() == lines, name


def test_a_bad_command_line_ends_with_status_2(folder):
    for args in ([], ["paint"], ["render", "--bogus"], ["render", "a", "b"],
                 ["check"]):
        run = module(args, folder)
        assert run.returncode == 2, (args, run.stderr)
        assert b"usage:" in run.stderr, args


def test_without_the_library_the_import_says_so(tmp_path):
    env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
    env["PYTHONPATH"] = PYTHON_PATH
    probe = subprocess.run(
        [sys.executable, "-c", "import ctypes.util; print(ctypes.util.find_library('vorplex'))"],
        capture_output=True, text=True, env=env)
    if probe.stdout.strip() != "None":
        pytest.skip("the system has a libvorplex of its own")
    run = subprocess.run([sys.executable, "-c", "import vorplex"], cwd=tmp_path,
                         capture_output=True, text=True, env=env)
    assert run.returncode == 1
    assert "ImportError: vorplex: the library libvorplex is not installed: libvorplex.so.0" in run.stderr
