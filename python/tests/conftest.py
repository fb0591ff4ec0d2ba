"""What the tests hold the module against: the built programs, run in a
scratch folder, and the bundled examples.

    VORPLEX=... SVG2VORPLEX=... VORPLEX_LINT=... VP_EXAMPLES=examples \\
      LD_LIBRARY_PATH=build/default/libvorplex python3 -m pytest python/tests
"""

import os
import re
import subprocess
from pathlib import Path

import pytest


def _program(name):
    value = os.environ.get(name)
    if not value:
        pytest.exit(f"{name} must name the built program (see conftest.py)", 2)
    return str(Path(value).resolve())


class Programs:
    """Runs vorplex, svg2vorplex and vorplex-lint on bytes saved as a file."""

    def __init__(self, work: Path):
        self.work = work
        self.vorplex = _program("VORPLEX")
        self.svg2vorplex = _program("SVG2VORPLEX")
        self.lint_program = _program("VORPLEX_LINT")

    def _run(self, args, name, data, output):
        (self.work / name).write_bytes(data)
        out = self.work / output
        if out.exists():
            out.unlink()
        run = subprocess.run(args, cwd=self.work, capture_output=True)
        message = re.sub(rb"^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d ", b"", run.stderr)
        return run.returncode, message.rstrip(b"\n").decode(), (
            out.read_bytes() if out.exists() else None)

    def render(self, data: bytes, base="case"):
        """(status, fatal message, SVG bytes or None) of `vorplex --nojpg`."""
        return self._run([self.vorplex, "--nojpg", "--file", f"{base}.vorplex"],
                         f"{base}.vorplex", data, f"{base}.svg")

    def import_svg(self, data: bytes, base="case-in"):
        """(status, fatal message, drawing bytes or None) of `svg2vorplex`."""
        return self._run([self.svg2vorplex, "--file", f"{base}.svg"],
                         f"{base}.svg", data, f"{base}.vorplex")

    def lint(self, data: bytes, name: str):
        """(status, the finding lines) of `vorplex-lint` on `data` as `name`."""
        (self.work / name).write_bytes(data)
        run = subprocess.run([self.lint_program, name], cwd=self.work, capture_output=True)
        return run.returncode, run.stdout.decode("utf-8", "replace").splitlines()


@pytest.fixture(scope="session")
def programs(tmp_path_factory):
    return Programs(tmp_path_factory.mktemp("programs"))


@pytest.fixture(scope="session")
def examples():
    value = os.environ.get("VP_EXAMPLES")
    if not value:
        pytest.exit("VP_EXAMPLES must name the examples folder", 2)
    return Path(value)
