// Drawings and SVG documents for the playground's tests, made from a seed:
// the same seed always gives the same files. They mix what the programs
// read well with what they pass over, read as 0 or stop at.

// A small, fast generator (mulberry32): reproducible across runs.
export function random(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (lo, hi) => lo + Math.floor(next() * (hi - lo + 1));
  const pick = (items) => items[int(0, items.length - 1)];
  const chance = (p) => next() < p;
  return { next, int, pick, chance };
}

const enc = new TextEncoder();
const concat = (parts) => {
  const bytes = parts.map((p) => (typeof p === 'string' ? enc.encode(p) : p));
  const out = new Uint8Array(bytes.reduce((n, b) => n + b.length, 0));
  let at = 0;
  for (const b of bytes) {
    out.set(b, at);
    at += b.length;
  }
  return out;
};

function number(r) {
  return r.pick([
    () => String(r.int(0, 700)),
    () => String(r.int(-50, 50)),
    () => `+${r.int(0, 99)}`,
    () => `00${r.int(0, 9)}`,
    () => r.pick(['x', '', '1.5', '12px', ' 7', '9223372036854775808', '-9223372036854775809']),
  ])();
}
function color(r) {
  if (r.chance(0.15)) return '';
  if (r.chance(0.1)) return `..${r.int(0, 255)},${r.int(0, 255)}`;
  return `..${r.int(0, 255)},${r.int(0, 255)},${r.chance(0.05) ? 'z' : r.int(0, 255)}`;
}

// Caption text: markup characters, apostrophes, non-ASCII and bytes that
// are not UTF-8, which the writer repairs.
function caption(r) {
  return r.pick([
    () => 'Garden plan',
    () => 'Fish & chips <tonight>',
    () => "It's here",
    () => 'Grüße, 図面 ✓',
    () => new Uint8Array([0x61, 0xff, 0x62, 0xc3, 0x28, 0xed, 0xa0, 0x80, 0xf0, 0x9f, 0x98]),
    () => new Uint8Array([0x01, 0x7f, 0xef, 0xbf, 0xbe, 0x20]),
    () => '',
  ])();
}

function bodyLine(r, state) {
  const c = color(r);
  return r.pick([
    () => `VPRESDEFINEX ${number(r)}`,
    () => `VPRESDEFINEY ${number(r)}`,
    () => `VPMARGIN ${number(r)} ${number(r)}`,
    () => `VPFONTSIZE ${number(r)}`,
    () => `VPCURVE ${number(r)}`,
    () => concat([`VPTXT.${r.pick(['Top', 'Bottom'])} '`, caption(r), r.chance(0.9) ? "'" : '']),
    () => `VPFILL ${r.pick(['ON', 'OFF', 'on', 'maybe', 'ON OFF'])}`,
    () => `VPCIRCLE ${number(r)},${number(r)},${number(r)}${c}`,
    () => `VPSQUARE ${number(r)},${number(r)},${number(r)}${c}`,
    () => `VPCIRCLE${r.pick(['', ' 1,2', ' 1,2,3,4'])}`,
    () => `${number(r)},${number(r)},${number(r)},${number(r)}${c}`,
    () => `${r.int(0, 640)},${r.int(0, 480)},${r.int(0, 640)}`,
    // A ring of four joined segments of one colour: a polygon.
    () => {
      const x = r.int(0, 500), y = r.int(0, 400), s = r.int(5, 100);
      const k = `..${r.int(0, 255)},${r.int(0, 255)},${r.int(0, 255)}`;
      state.rings++;
      return [`${x},${y},${x + s},${y}${k}`, `${x + s},${y},${x + s},${y + s}${k}`,
        `${x + s},${y + s},${x},${y + s}${k}`, `${x},${y + s},${x},${y}${k}`].join('\n');
    },
    () => r.pick(['', '   ', '\t', 'hello world', 'VPEXITNOW', '\u00a0VPFILL ON\u3000']),
  ])();
}

// One drawing's bytes; `index` varies the rarer cases deterministically.
export function drawing(seed, index) {
  const r = random(seed * 7919 + index);
  const state = { rings: 0 };
  const eol = r.chance(0.15) ? '\r\n' : '\n';
  const parts = [];
  const header = r.chance(0.9)
    ? r.pick(['VPFILE VERSION 2', 'VPFILE VERSION 2', 'VORPLEX FILE FORMAT V1'])
    : r.pick(['VPFILE VERSION 3', ' VPFILE VERSION 2', 'vpfile version 2']);
  if (index % 97 === 5) return new Uint8Array(0);  // the empty file
  parts.push(header, eol);
  const lines = r.int(0, 40);
  for (let i = 0; i < lines; i++) parts.push(bodyLine(r, state), eol);
  if (index % 61 === 7) parts.push('x'.repeat(70000), eol);  // over the limit
  if (r.chance(0.5)) parts.push('VPEXIT', r.chance(0.5) ? eol : '');
  if (r.chance(0.2)) parts.push('1,2,3,4..9,9,9', eol);
  return concat(parts);
}

function attr(r, name, value) {
  return r.chance(0.1) ? '' : ` ${name}="${value}"`;
}
const svgNumber = (r) => r.pick([String(r.int(0, 640)), String(r.int(-20, 20)), '12.5', '10px', '', '+7']);
const rgb = (r) => r.pick([`rgb(${r.int(0, 255)},${r.int(0, 255)},${r.int(0, 255)})`,
  `rgb(${r.int(0, 255)}, ${r.int(0, 255)}, ${r.int(0, 255)})`, 'none', 'white', '#ff0000', 'RGB(1,2,3)', ' none']);

// One SVG document's bytes: the elements the importer translates and some
// it passes over, nesting, references, and sometimes a fault in the XML.
export function svg(seed, index) {
  const r = random(seed * 104729 + index);
  const w = r.int(1, 800), h = r.int(1, 600);
  const parts = [];
  if (r.chance(0.3)) parts.push(r.pick(['<?xml version="1.0" encoding="UTF-8"?>\n', '<?xml version="1.0"?>\n',
    '<?xml version="1.1"?>\n', '<?xml version="1.0" encoding="ISO-8859-1"?>\n', '\uFEFF']));
  parts.push(`<svg xmlns="http://www.w3.org/2000/svg"${attr(r, 'width', r.chance(0.1) ? '100%' : w)}${attr(r, 'height', h)}>\n`);
  if (r.chance(0.7)) parts.push(`<rect width="${w}" height="${h}" fill="${r.pick(['white', ' white ', 'none'])}"/>\n`);
  const count = r.int(0, 30);
  for (let i = 0; i < count; i++) {
    parts.push(r.pick([
      () => `<rect${attr(r, 'x', svgNumber(r))}${attr(r, 'y', svgNumber(r))}${attr(r, 'width', svgNumber(r))}${attr(r, 'height', svgNumber(r))}${attr(r, 'fill', rgb(r))}${attr(r, 'stroke', rgb(r))} stroke-width="2"/>`,
      () => `<circle${attr(r, 'cx', svgNumber(r))}${attr(r, 'cy', svgNumber(r))}${attr(r, 'r', svgNumber(r))}${attr(r, 'fill', rgb(r))}${attr(r, 'stroke', rgb(r))}/>`,
      () => `<line${attr(r, 'x1', svgNumber(r))}${attr(r, 'y1', svgNumber(r))}${attr(r, 'x2', svgNumber(r))}${attr(r, 'y2', svgNumber(r))}${attr(r, 'stroke', rgb(r))}/>`,
      () => `<path d="${r.pick([`M ${r.int(0, 600)} ${r.int(0, 400)} Q 1 2 ${r.int(0, 600)} ${r.int(0, 400)}`,
        `M 0 0 Q 1 1 10 10 Q 2 2 20 20`, 'M10,20 Q15,25 30,40', `Q 1 1 ${r.int(0, 9)} 4`, 'm 1 2 q 3 4 5 6', ''])}"${attr(r, 'stroke', rgb(r))} fill="none"/>`,
      () => `<polygon points="${r.pick(['10,10 20,10 20,20 10,20', '1,2', '', '5,5 9', `${r.int(0, 99)},${r.int(0, 99)}  ${r.int(0, 99)},${r.int(0, 99)},7`])}"${attr(r, 'fill', rgb(r))}/>`,
      () => `<text x="10" y="${r.int(0, h)}" font-size="16" fill="black">${r.pick(['Title', 'Fish &amp; chips', 'a&#10;b', "It's", ''])}</text>`,
      () => '<text y="5"><tspan>inner</tspan></text>',
      () => '<text y="300"/>',
      () => `<g transform="translate(5,5)"><circle cx="1" cy="2" r="3" stroke="rgb(1,2,3)"/></g>`,
      () => `<svg:circle xmlns:svg="http://www.w3.org/2000/svg" cx="4" cy="4" r="2"/>`,
      () => '<!-- a comment --><![CDATA[ data ]]>',
      () => '<ellipse cx="1" cy="1" rx="2" ry="3"/>',
    ])(), '\n');
  }
  // Faults: the importer stops quietly at the first.
  if (index % 13 === 3) parts.push(r.pick(['<rect width="5" height=7/>', '&nbsp;', '</g>', new Uint8Array([0x3c, 0x74, 0x3e, 0xff, 0x3c, 0x2f, 0x74, 0x3e]),
    '<circle r="1"']));
  if (!(index % 17 === 4)) parts.push('</svg>\n');
  return concat(parts);
}
