"""The Lua filter vorplex.lua in Debian's pandoc, with the filter programs
vorplex-render and vorplex-import on PATH: the example document built, each
picture the bytes `vorplex --nojpg` writes for its block.

    VP_FILTERS=<dir of vorplex-render> VORPLEX=... VP_DOC=doc/examples/drawings.md \\
      python3 -m pytest integrations/pandoc
"""

import os
import re
import subprocess
from pathlib import Path

import pytest

HERE = Path(__file__).resolve().parent
FILTER = HERE / "vorplex.lua"
BLOCK = re.compile(r"^```\{\.vorplex([^}]*)\}\n(.*?)^```$", re.M | re.S)


@pytest.fixture(scope="module")
def env():
    return dict(os.environ, PATH=os.environ["VP_FILTERS"] + os.pathsep + os.environ["PATH"])


def rendered(tmp_path: Path, drawing: str):
    """The SVG vorplex writes for `drawing`, or None where it writes none."""
    work = tmp_path / "native"
    work.mkdir(exist_ok=True)
    (work / "block.vorplex").write_text(drawing)
    run = subprocess.run([os.environ["VORPLEX"], "--nojpg", "--file", "block.vorplex"],
                         cwd=work, capture_output=True)
    return (work / "block.svg").read_bytes() if run.returncode == 0 else None


def pandoc(args, cwd, env, stdin=None):
    run = subprocess.run(["pandoc", "--lua-filter", str(FILTER), *args], cwd=cwd,
                         env=env, input=stdin, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    return run.stdout


def test_the_example_document_in_html(tmp_path, env):
    source = Path(os.environ["VP_DOC"]).read_text()
    blocks = [drawing for _, drawing in BLOCK.findall(source)]
    assert len(blocks) == 3
    shed, square, broken = blocks
    out = tmp_path / "site"
    out.mkdir()
    pandoc([os.environ["VP_DOC"], "-o", str(out / "drawings.html")], tmp_path, env)
    page = (out / "drawings.html").read_bytes()

    inline = (b'<div class="vorplex" role="img" aria-label="Shed &amp; tree">'
              + rendered(tmp_path, shed) + b"</div>")
    assert inline in page
    assert (out / "square.svg").read_bytes() == rendered(tmp_path, square)
    assert re.search(rb'<img src="square.svg" class="vorplex"\s+alt="A red square on a blue ring"', page)
    assert rendered(tmp_path, broken) is None
    # The checker's error, as vorplex-render prints it for the drawing.
    error = re.search(rb'<pre class="vorplex-error" role="alert">vorplex block, line 1 of the drawing: '
                      rb"invalid header `VPFILE VERSION 9`: [^<]*\[header\]</pre>", page)
    assert error and b"Invalid file header!" in error[0], page


CASES = [
    # block attributes, what the HTML holds
    ("", '<div class="vorplex" role="img" aria-label="Top &lt;one&gt;">'),
    ('title="Named"', '<div class="vorplex" role="img" aria-label="Named">'),
    ('title="T" alt="x y"', '<div class="vorplex" role="img" aria-label="x y">'),
    ('file="../up.svg"', "only a plain name ending in .svg"),
    ('file="sub/a.svg"', "only a plain name ending in .svg"),
    ('file=".hidden.svg"', "only a plain name ending in .svg"),
]


def test_attributes_and_names(tmp_path, env):
    drawing = "VPFILE VERSION 2\nVPTXT.Top 'Top <one>'\nVPCIRCLE 5,5,5\n"
    svg = rendered(tmp_path, drawing).decode()
    for attributes, expected in CASES:
        page = pandoc(["-t", "html"], tmp_path, env,
                      f"```{{.vorplex {attributes}}}\n{drawing}```\n")
        assert expected in page, (attributes, page)
        if expected.startswith("<div"):
            assert expected + svg + "</div>" in page, attributes
    assert sorted(p.name for p in tmp_path.iterdir()) == ["native"]


def test_other_formats_get_the_svg_as_a_file(tmp_path, env):
    drawing = "VPFILE VERSION 2\nVPSQUARE 5,5,5\n"
    text = pandoc(["-t", "markdown", "-o", "out.md"], tmp_path, env,
                  f"```{{.vorplex alt=\"A square\"}}\n{drawing}```\n")
    assert text == ""
    written = (tmp_path / "out.md").read_text()
    name = re.search(r"!\[A square\]\((vorplex-[0-9a-f]{12}\.svg)\)", written)
    assert name, written
    assert (tmp_path / name[1]).read_bytes() == rendered(tmp_path, drawing)


def test_a_refused_drawing_names_its_line(tmp_path, env):
    drawing = "VPFILE VERSION 2\n" + "1" * 70000 + "\n"
    page = pandoc(["-t", "html"], tmp_path, env, f"```{{.vorplex}}\n{drawing}```\n")
    assert rendered(tmp_path, drawing) is None
    assert re.search(r'<pre class="vorplex-error" role="alert">vorplex block, line 2 of the drawing: ',
                     page), page
