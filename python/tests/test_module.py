"""render, import_svg and check against the programs' bytes and lines."""

import random
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import pytest

import vorplex

# What the examples do not show: the fatal messages, the first version of
# the format, a caption that is not UTF-8, CR LF line ends.
DRAWINGS = {
    "empty": b"",
    "bad-header": b"VPFILE VERSION 3\nVPCIRCLE 1,1,1\n",
    "version-1": b"VORPLEX FILE FORMAT V1\n0,0,10,10..1,2,3\n10,10,20,0..1,2,3\n",
    "ring": b"VPFILE VERSION 2\nVPFILL ON\n0,0,9,0\n9,0,9,9\n9,9,0,9\n0,9,0,0\nVPEXIT\n",
    "caption": b"VPFILE VERSION 2\nVPTXT.Top 'a \xff & <b>'\nVPEXIT\n",
    "crlf": b"VPFILE VERSION 2\r\nVPRESDEFINEY 100\r\nVPSQUARE 5,5,10..9,9,9\r\n",
    "long-line": b"VPFILE VERSION 2\n" + b"1" * 70000 + b"\n",
    "warnings": b"VPFILE VERSION 2\nVPCIRCLE 330, 240, 30\nVPSQAURE 1,1,1\n",
}
SVGS = {
    "truncated": b'<svg width="10" height="20"><circle cx="1" cy="2" r="3"/><text',
    "units": b'<svg width="10pt" height="20"><line x1="1" y1="2" x2="3" y2="4" stroke="navy"/></svg>',
    "not-xml": b"\x00\x01",
}


def drawing_cases(examples: Path):
    cases = dict(DRAWINGS)
    for path in sorted(examples.glob("*.vorplex")):
        cases[path.name] = path.read_bytes()
    return cases


@pytest.fixture(scope="module")
def drawings(examples):
    return drawing_cases(examples)


def test_render_gives_the_programs_bytes_or_its_message(programs, drawings):
    for name, data in drawings.items():
        status, message, svg = programs.render(data)
        if status == 0:
            assert vorplex.render(data) == svg, name
        else:
            with pytest.raises(vorplex.VorplexError) as raised:
                vorplex.render(data)
            assert raised.value.message == message, name
            assert str(raised.value) == message, name


def test_import_svg_gives_the_programs_bytes(programs, drawings):
    cases = dict(SVGS)
    for name, data in drawings.items():
        status, _, svg = programs.render(data)
        if status == 0:
            cases[name + ".svg"] = svg
    for name, data in cases.items():
        status, message, drawing = programs.import_svg(data)
        assert status == 0, f"{name}: {message}"
        assert vorplex.import_svg(data) == drawing, name


def test_check_gives_the_checkers_findings(programs, drawings):
    cases = [(name + ".vorplex", data) for name, data in drawings.items()]
    cases += [(name + ".svg", data) for name, data in SVGS.items()]
    cases.append(("upper.SVG", SVGS["units"]))  # the name's case does not count
    for name, data in cases:
        _, lines = programs.lint(data, name)
        assert [f.format(name) for f in vorplex.check(data, name)] == lines, name


def test_check_reads_a_drawing_without_a_name():
    data = DRAWINGS["warnings"]
    assert vorplex.check(data) == vorplex.check(data, "x.vorplex")
    assert vorplex.check(data) != vorplex.check(data, "x.svg")


def test_findings_carry_their_fields():
    first = vorplex.check(b"VPFILE VERSION 2\nVPCIRCLE 330, 240,30\n")[0]
    # ` 240`, the y of the circle, from byte 14 of line 2 to past its 0.
    assert (first.line, first.column, first.severity, first.rule) == (
        2, 14, "warning", "read-as-zero")
    # One past the 0, or 0 where the checker does not tell the end.
    assert first.end_column in (0, 18)
    assert first.message.startswith("` 240`")


def test_every_kind_of_input_is_read_as_its_bytes():
    data = DRAWINGS["ring"]
    expected = vorplex.render(data)
    for given in (data, bytearray(data), memoryview(data), data.decode()):
        assert vorplex.render(given) == expected, type(given).__name__
    for wrong in (None, 7, [1, 2]):
        with pytest.raises(TypeError):
            vorplex.render(wrong)


def random_drawing(rng: random.Random) -> bytes:
    """A drawing of every kind of line, rings among the segments."""
    lines = ["VPFILE VERSION 2", f"VPRESDEFINEY {rng.randint(50, 900)}",
             f"VPTXT.Top 'case {rng.random()}'",
             f"VPFILL {rng.choice(['ON', 'OFF'])}"]
    for _ in range(rng.randint(1, 60)):
        kind = rng.random()
        rgb = f"{rng.randint(0, 3)},{rng.randint(0, 3)},{rng.randint(0, 255)}"
        x, y, s = rng.randint(0, 600), rng.randint(0, 600), rng.randint(1, 90)
        if kind < 0.1:
            lines.append(f"VPCIRCLE {x},{y},{s}..{rgb}")
        elif kind < 0.2:
            lines.append(f"VPSQUARE {x},{y},{s}..{rgb}")
        elif kind < 0.3:
            corners = [(x, y), (x + s, y), (x + s, y + s), (x, y + s)]
            for a, b in zip(corners, corners[1:] + corners[:1]):
                lines.append(f"{a[0]},{a[1]},{b[0]},{b[1]}..{rgb}")
        else:
            lines.append(f"{x},{y},{rng.randint(0, 600)},{rng.randint(0, 600)}..{rgb}")
    return ("\n".join(lines) + "\nVPEXIT\n").encode()


def test_threads_render_at_once_and_each_gets_its_own_bytes(programs):
    rng = random.Random(20261217)
    cases = [random_drawing(rng) for _ in range(64)]
    expected = [programs.render(data)[2] for data in cases]
    assert all(svg is not None for svg in expected)

    def work(i):
        data = cases[i % len(cases)]
        svg = vorplex.render(data)
        back = vorplex.import_svg(svg)
        return i, svg, back, vorplex.check(data)

    with ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(work, range(8 * len(cases))))
    for i, svg, back, findings in results:
        k = i % len(cases)
        assert svg == expected[k], f"drawing {k} on run {i}"
        assert back == vorplex.import_svg(expected[k]), f"drawing {k} on run {i}"
        assert findings == vorplex.check(cases[k]), f"drawing {k} on run {i}"


def test_library_version_is_the_modules():
    assert vorplex.library_version() == vorplex.__version__
