"""The extension vorplex.markdown in Python-Markdown and in a real `mkdocs
build`, on the example document: each picture the bytes `vorplex --nojpg`
writes for its block."""

import os
import re
import shutil
import subprocess
from pathlib import Path

import markdown
import pytest

PYTHON_PATH = str(Path(__file__).resolve().parents[1])
BLOCK = re.compile(r"^```\{\.vorplex([^}]*)\}\n(.*?)^```$", re.M | re.S)


@pytest.fixture(scope="module")
def document():
    path = Path(os.environ["VP_DOC"])
    source = path.read_text()
    blocks = [drawing.encode() for _, drawing in BLOCK.findall(source)]
    assert len(blocks) == 3
    return path, source, blocks


def expect_document(page: str, source: str, blocks, programs, svg_file: Path):
    shed, square, broken = (programs.render(b)[2] for b in blocks)
    assert ('<div class="vorplex" role="img" aria-label="Shed &amp; tree">'
            + shed.decode() + "</div>") in page
    assert '<img class="vorplex" src="square.svg" alt="A red square on a blue ring">' in page
    assert svg_file.read_bytes() == square
    assert broken is None
    line = source.split("\n").index("VPFILE VERSION 9") + 1
    assert (f'<pre class="vorplex-error" role="alert">vorplex block, line {line}: '
            "Invalid file header!</pre>") in page


def test_python_markdown_builds_the_example(document, programs, tmp_path):
    _, source, blocks = document
    page = markdown.markdown(source, extensions=["vorplex.markdown"],
                             extension_configs={"vorplex.markdown": {"output_dir": str(tmp_path)}})
    expect_document(page, source, blocks, programs, tmp_path / "square.svg")


def test_mkdocs_builds_the_example(document, programs, tmp_path):
    path, source, blocks = document
    docs = tmp_path / "docs"
    docs.mkdir()
    shutil.copy(path, docs / "index.md")
    site = tmp_path / "site"
    (tmp_path / "mkdocs.yml").write_text(
        "site_name: Drawings\n"
        "markdown_extensions:\n"
        "  - vorplex.markdown:\n"
        f"      output_dir: {site}\n")
    env = dict(os.environ, PYTHONPATH=PYTHON_PATH)
    run = subprocess.run(["mkdocs", "build", "--quiet", "--site-dir", str(site)],
                         cwd=tmp_path, env=env, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    page = (site / "index.html").read_text()
    expect_document(page, source, blocks, programs, site / "square.svg")


CASES = [
    # info string, what the page holds
    ("vorplex", '<div class="vorplex" role="img" aria-label="Top &lt;one&gt;">'),
    ('vorplex title="Named"', '<div class="vorplex" role="img" aria-label="Named">'),
    ("{.vorplex title=T alt='x y'}", '<div class="vorplex" role="img" aria-label="x y">'),
    ('vorplex file="../up.svg"', "only a plain name ending in .svg"),
    ('vorplex file="sub/a.svg"', "only a plain name ending in .svg"),
    ('vorplex file=".hidden.svg"', "only a plain name ending in .svg"),
    ("vorplexx", '<p><code>vorplexx'),
]


def test_fences_attributes_and_names(programs, tmp_path):
    drawing = "VPFILE VERSION 2\nVPTXT.Top 'Top <one>'\nVPCIRCLE 5,5,5\n"
    svg = programs.render(drawing.encode())[2].decode()
    for info, expected in CASES:
        page = markdown.markdown(f"text\n\n```{info}\n{drawing}```\n",
                                 extensions=["vorplex.markdown"],
                                 extension_configs={"vorplex.markdown": {"output_dir": str(tmp_path)}})
        assert expected in page, (info, page)
        if expected.startswith("<div"):
            assert expected + svg + "</div>" in page, info
    assert list(tmp_path.iterdir()) == []


def test_a_drawing_keeps_its_tabs_and_line_ends(programs):
    # Tabs inside a caption are the caption's; CR LF is read as the file has it.
    drawing = b"VPFILE VERSION 2\r\nVPTXT.Top 'a\tb'\r\nVPCIRCLE 5,5,5\r\n"
    page = markdown.markdown("```vorplex\n" + drawing.decode() + "```\n",
                             extensions=["vorplex.markdown"])
    assert programs.render(drawing)[2].decode() in page
