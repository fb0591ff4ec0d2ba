"""A Python-Markdown extension (and so a MkDocs one): a fenced block of
`vorplex` becomes the picture the renderer draws for it.

    markdown.markdown(text, extensions=["vorplex.markdown"])

    # mkdocs.yml
    markdown_extensions:
      - vorplex.markdown

    ```vorplex alt="A shed"
    VPFILE VERSION 2
    ...
    ```

The info string is `vorplex` or, in Pandoc's form, `{.vorplex ...}`, with
attributes `key="value"`: `alt` (or `title`) names the picture, else its
top caption does; `file="shed.svg"` writes the SVG into the option
`output_dir` (the current folder by default) and puts an <img> in its
place. Inline, the SVG is byte for byte what `vorplex --nojpg` writes, in
<div class="vorplex" role="img" aria-label="...">. A drawing the renderer
refuses becomes <pre class="vorplex-error"> with the Markdown line and the
renderer's message.
"""

import html
import os
import re
import uuid
from typing import Dict, List

from markdown.extensions import Extension
from markdown.preprocessors import Preprocessor

import vorplex

_OPEN = re.compile(
    r"^(?P<fence>`{3,}|~{3,})[ ]*(?P<info>(?:vorplex|\{\s*\.vorplex)(?=[\s}]|$).*?)\r?$")
_ATTRIBUTE = re.compile(r"""([A-Za-z][\w-]*)=(?:"([^"]*)"|'([^']*)'|([^\s}]+))""")
# The names `file=` may give: a plain name in the output folder, never a
# path that climbs out of it or a hidden file.
_FILE_NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.-]*\.svg$")


def block_attributes(info: str) -> Dict[str, str]:
    """`vorplex alt="A shed" file=shed.svg` as {"alt": "A shed", "file": "shed.svg"}."""
    rest = re.sub(r"^(?:vorplex|\{\s*\.vorplex)", "", info.strip())
    return {m[1]: next(v for v in m.groups()[1:] if v is not None)
            for m in _ATTRIBUTE.finditer(rest)}


def top_caption(svg: bytes) -> str:
    """The drawing's top caption as the importer reads it back from the SVG
    (the line `VPTXT.Top '...'` of what it writes), or ''."""
    try:
        drawing = vorplex.import_svg(svg)
    except vorplex.VorplexError:
        return ""
    for line in drawing.decode("utf-8", "replace").split("\n"):
        if line.startswith("VPTXT.Top '"):
            return line[len("VPTXT.Top '"):line.rindex("'")]
    return ""


def _failed(line: int, why: str) -> str:
    return (f'<pre class="vorplex-error" role="alert">vorplex block, line {line}: '
            f"{html.escape(why)}</pre>")


def block_html(drawing: bytes, info: str, first_line: int, output_dir: str) -> str:
    """What the block becomes; `first_line` is the Markdown line of the
    drawing's first line."""
    attributes = block_attributes(info)
    try:
        svg = vorplex.render(drawing)
    except vorplex.VorplexError as e:
        # The checker places the renderer's reason on the drawing's line.
        where = next((f.line for f in vorplex.check(drawing) if f.severity == "error"), 0)
        return _failed(first_line + where - 1 if where else first_line - 1, e.message)
    name = attributes.get("alt", attributes.get("title")) or top_caption(svg)
    file = attributes.get("file")
    if file is not None:
        if not _FILE_NAME.match(file):
            return _failed(first_line - 1, f'file="{file}": only a plain name ending in .svg')
        os.makedirs(output_dir, exist_ok=True)
        with open(os.path.join(output_dir, file), "wb") as out:
            out.write(svg)
        return (f'<img class="vorplex" src="{html.escape(file)}" '
                f'alt="{html.escape(name)}">')
    label = f' aria-label="{html.escape(name)}"' if name else ""
    return f'<div class="vorplex" role="img"{label}>{svg.decode("utf-8")}</div>'


class _Blocks(Preprocessor):
    """Takes each drawing out of the text before anything else reads it (so
    that its bytes and line numbers are the file's), leaving a marker line."""

    def __init__(self, md, rendered: Dict[str, str], output_dir: str):
        super().__init__(md)
        self.rendered = rendered
        self.output_dir = output_dir

    def run(self, lines: List[str]) -> List[str]:
        out: List[str] = []
        i = 0
        while i < len(lines):
            opening = _OPEN.match(lines[i])
            end = None
            if opening:
                fence = opening["fence"]
                end = next((j for j in range(i + 1, len(lines))
                            if lines[j].rstrip("\r").strip() == fence), None)
            if end is None:
                out.append(lines[i])
                i += 1
                continue
            drawing = "".join(line + "\n" for line in lines[i + 1:end])
            marker = f"vorplex-block-{uuid.uuid4().hex}"
            self.rendered[marker] = block_html(
                drawing.encode("utf-8", "surrogateescape"), opening["info"], i + 2,
                self.output_dir)
            out += ["", marker, ""]
            i = end + 1
        return out


class _Placeholders(Preprocessor):
    """Puts each block's HTML where its marker is, once the text has been
    normalised (which would strip the stash's placeholders)."""

    def __init__(self, md, rendered: Dict[str, str]):
        super().__init__(md)
        self.rendered = rendered

    def run(self, lines: List[str]) -> List[str]:
        out = [self.md.htmlStash.store(self.rendered.pop(line))
               if line in self.rendered else line for line in lines]
        return out


class VorplexExtension(Extension):
    def __init__(self, **kwargs):
        self.config = {
            "output_dir": [".", "where file= blocks write their SVG"],
        }
        super().__init__(**kwargs)

    def extendMarkdown(self, md):
        rendered: Dict[str, str] = {}
        # Before normalize_whitespace (30), which expands tabs; the
        # placeholders after it and before html_block (20).
        md.preprocessors.register(
            _Blocks(md, rendered, self.getConfig("output_dir")), "vorplex_blocks", 35)
        md.preprocessors.register(_Placeholders(md, rendered), "vorplex_placeholders", 29)


def makeExtension(**kwargs):  # the name Python-Markdown looks for
    return VorplexExtension(**kwargs)
