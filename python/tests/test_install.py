"""The module installed by pip from the source tree into a fresh virtual
environment, offline, and used from there."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[1]

# Run in the environment, from a folder without the source tree: prints
# where the module came from, and renders and checks.
PROBE = """
import pathlib, sys, vorplex
print(pathlib.Path(vorplex.__file__).parent)
svg = vorplex.render(b"VPFILE VERSION 2\\nVPCIRCLE 5,5,5\\n")
sys.stdout.flush()
sys.stdout.buffer.write(svg)
"""


def test_pip_installs_it_offline_into_a_venv(tmp_path, programs):
    env = tmp_path / "env"
    # The system's site packages give the build Debian's setuptools and
    # wheel (python3-setuptools, python3-wheel): nothing is fetched.
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(env)],
                   check=True)
    # No wheel folder or index of this machine's configuration either, and
    # not the source tree's module.
    offline = {k: v for k, v in os.environ.items()
               if not k.startswith("PIP_") and k != "PYTHONPATH"}
    python = env / "bin" / "python"
    # A copy, so that the build leaves nothing in the source tree.
    source = tmp_path / "source"
    shutil.copytree(SOURCE, source, ignore=shutil.ignore_patterns(
        "tests", "__pycache__", "build", "*.egg-info"))
    install = subprocess.run(
        [python, "-m", "pip", "install", "--no-build-isolation", "--no-index",
         "--no-cache-dir", "--disable-pip-version-check", str(source)],
        capture_output=True, text=True, cwd=tmp_path, env=offline)
    assert install.returncode == 0, install.stdout + install.stderr

    run = subprocess.run([python, "-c", PROBE], capture_output=True,
                         cwd=tmp_path, env=offline)
    assert run.returncode == 0, run.stderr
    where, _, svg = run.stdout.partition(b"\n")
    installed = Path(where.decode())
    assert installed.is_relative_to(env), installed
    assert (installed / "py.typed").exists()
    assert svg == programs.render(b"VPFILE VERSION 2\nVPCIRCLE 5,5,5\n")[2]
