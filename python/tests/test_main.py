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


def test_failures_print_where_and_write_nothing(folder):
    cases = [
        (["render", "bad.vorplex"], b"bad.vorplex:1:1: error: Invalid file header!\n"),
        (["render", "-o", "out.svg"], b"<stdin>:1:1: error: File is empty!\n"),
        (["render", "--check", "-o", "out.svg", "warned.vorplex"],
         b"warned.vorplex:2:14: error: "),
        (["render", "missing.vorplex"], b"python3 -m vorplex render: "),
    ]
    for args, start in cases:
        run = module(args, folder)
        assert run.returncode == 1, args
        assert run.stderr.startswith(start), (args, run.stderr)
        assert run.stdout == b"", args
        assert not (folder / "out.svg").exists(), args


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
