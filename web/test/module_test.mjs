// build/web/vorplex.mjs against the built programs: for a few hundred
// generated drawings and SVG documents, render gives the very bytes that
// `vorplex --nojpg` writes (or its fatal message where it writes none),
// importSvg those of `svg2vorplex`, and check the findings `vorplex-lint`
// prints.
//
//   VORPLEX=... SVG2VORPLEX=... VORPLEX_LINT=... VP_WEB_DIR=build/web \
//     node --test web/test/module_test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { drawing, svg } from './generate.mjs';

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} must name the built program or directory`);
  return resolve(value);
};
const programs = { vorplex: env('VORPLEX'), svg2vorplex: env('SVG2VORPLEX'), lint: env('VORPLEX_LINT') };
const moduleFile = join(env('VP_WEB_DIR'), 'vorplex.mjs');
const kCount = Number(process.env.VP_WEB_CASES ?? 300);
const kSeed = Number(process.env.VP_WEB_SEED ?? 20261217);
const text = new TextDecoder();

let vorplex;
let work;
before(async () => {
  assert.ok(existsSync(moduleFile), `${moduleFile} is missing: run make web`);
  vorplex = await (await import(moduleFile)).default();
  work = mkdtempSync(join(tmpdir(), 'vorplex-web-'));
});
after(() => rmSync(work, { recursive: true, force: true }));

// Runs a program in the work directory on `bytes` saved as `name`; gives its
// status, its streams and the bytes of `output` (null when it wrote none).
function run(program, args, name, bytes, output) {
  rmSync(join(work, output), { force: true });
  writeFileSync(join(work, name), bytes);
  const r = spawnSync(program, args, { cwd: work });
  const path = join(work, output);
  return { status: r.status, stdout: r.stdout, stderr: r.stderr, output: existsSync(path) ? readFileSync(path) : null };
}

// The fatal message of a log line, without its time stamp.
const logMessage = (stderr) => text.decode(stderr).replace(/^\d{4}\/\d\d\/\d\d \d\d:\d\d:\d\d /, '').replace(/\n$/, '');

// What vorplex-lint prints for `name`, one finding a line.
const lintLines = (stdout) => text.decode(stdout).split('\n').filter((l) => l !== '');
const formatted = (name, d) => `${name}:${d.line}:${d.column}: ${d.severity}: ${d.message} [${d.rule}]`;

function sameBytes(actual, expected, what) {
  assert.ok(actual instanceof Uint8Array, `${what}: no output`);
  if (Buffer.compare(Buffer.from(actual), expected) === 0) return;
  const a = Buffer.from(actual);
  let i = 0;
  while (i < a.length && i < expected.length && a[i] === expected[i]) i++;
  assert.fail(`${what}: first difference at byte ${i} of ${a.length}/${expected.length}:\n` +
    `module:  ${JSON.stringify(a.subarray(Math.max(0, i - 40), i + 40).toString('latin1'))}\n` +
    `program: ${JSON.stringify(expected.subarray(Math.max(0, i - 40), i + 40).toString('latin1'))}`);
}

describe('render is vorplex --nojpg', () => {
  test(`${kCount} generated drawings`, () => {
    const outcomes = { svg: 0, fatal: 0 };
    for (let i = 0; i < kCount; i++) {
      const bytes = drawing(kSeed, i);
      const what = `drawing ${i} (seed ${kSeed}): ${JSON.stringify(Buffer.from(bytes.subarray(0, 120)).toString('latin1'))}`;
      const cli = run(programs.vorplex, ['--nojpg', '--file', 'd.vorplex'], 'd.vorplex', bytes, 'd.svg');
      const mine = vorplex.render(bytes);
      // Without the findings: the same picture, only the fatal message.
      const alone = vorplex.render(bytes, { findings: false });
      assert.deepEqual(alone.svg, mine.svg, what);
      assert.deepEqual(alone.diagnostics, mine.diagnostics.filter((d) => d.rule === 'fatal'), what);
      if (cli.status === 0) {
        sameBytes(mine.svg, cli.output, what);
        assert.equal(mine.diagnostics.some((d) => d.rule === 'fatal'), false, what);
        outcomes.svg++;
      } else {
        assert.equal(cli.status, 1, what);
        assert.equal(cli.output, null, what);
        assert.equal(mine.svg, null, what);
        const fatal = mine.diagnostics.filter((d) => d.rule === 'fatal').map((d) => d.message);
        assert.deepEqual(fatal, [logMessage(cli.stderr)], what);
        outcomes.fatal++;
      }
    }
    // Both kinds of outcome were met, or the comparison says little.
    assert.ok(outcomes.svg > kCount / 2 && outcomes.fatal > 3, JSON.stringify(outcomes));
  });

  test('a fatal message stands at the line where the renderer stops', () => {
    const long = 'x'.repeat(70000);
    const cases = [
      { drawing: '', line: 1 },
      { drawing: 'VPFILE VERSION 3\n', line: 1 },
      { drawing: `VPFILE VERSION 2\nVPFILL ON\n\n${long}\nVPEXIT\n`, line: 4 },
      { drawing: `${long}\n`, line: 1 },
      { drawing: `VPFILE VERSION 2\nVPEXIT\n${long}\n`, line: null },  // never read
    ];
    for (const c of cases) {
      const fatal = vorplex.render(c.drawing).diagnostics.filter((d) => d.rule === 'fatal');
      assert.deepEqual(fatal.map((d) => d.line), c.line === null ? [] : [c.line], c.drawing.slice(0, 40));
    }
  });

  test('the counts are those of the document', () => {
    const r = vorplex.render(readFileSync(new URL('../../examples/plan.vorplex', import.meta.url)));
    const doc = text.decode(r.svg);
    const count = (tag) => doc.split('\n').filter((l) => l.startsWith(`<${tag} `)).length;
    assert.deepEqual([r.width, r.height, r.shapes, r.polygons, r.curves],
      [640, 480, count('circle') + count('rect') - 1, count('polygon'), count('path')]);
  });

  test('a string is taken as its UTF-8 bytes', () => {
    const source = "VPFILE VERSION 2\nVPTXT.Top 'Grüße & 図面'\n";
    const cli = run(programs.vorplex, ['--nojpg', '--file', 's.vorplex'], 's.vorplex', Buffer.from(source), 's.svg');
    sameBytes(vorplex.render(source).svg, cli.output, source);
  });
});

// The scene's operations as the document's lines they stand for, with
// the numbers as doubles (the scene's own precision), from the document's
// forms: each kind of element and the order of its attributes.
function sceneLines(scene) {
  const { ops, texts } = scene;
  const colour = (r, g, b) => `rgb(${r},${g},${b})`;
  const lines = [];
  const size = { 1: 2, 2: 5, 3: 7, 4: 7, 5: 11, 6: 9 };
  for (let i = 0; i < ops.length; i += 1 + size[ops[i]]) {
    const n = Array.from(ops.subarray(i + 1, i + 1 + size[ops[i]]));
    switch (ops[i]) {
      case 1: lines.push(`line 0 ${n[0]} ${n[1]} ${n[0]}`); break;
      case 2: lines.push(`text ${n[0]} ${n[1]} ${n[2]} ${JSON.stringify(text.decode(texts.subarray(n[3], n[3] + n[4])))}`); break;
      case 3: lines.push(`circle ${n[0]} ${n[1]} ${n[2]} ${n[6] ? colour(n[3], n[4], n[5]) : 'none'} ${colour(n[3], n[4], n[5])}`); break;
      case 4: lines.push(`rect ${n[0]} ${n[1]} ${n[2]} ${n[2]} ${n[6] ? colour(n[3], n[4], n[5]) : 'none'} ${colour(n[3], n[4], n[5])}`); break;
      case 5: lines.push(`polygon ${n.slice(0, 8).join(' ')} ${colour(n[8], n[9], n[10])}`); break;
      case 6: lines.push(`path ${n.slice(0, 6).join(' ')} ${colour(n[6], n[7], n[8])}`); break;
      default: throw new Error(`no such operation ${ops[i]} at ${i}`);
    }
  }
  return lines;
}

// The same from the document's text: its lines after the background, the
// numbers read as doubles.
function documentLines(svg) {
  const num = (t) => String(Number(t));
  const rgbOf = (t) => (t === 'none' ? 'none' : t.replace(/-?\d+/g, num));
  const unescape = (t) => t.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
  return text.decode(svg).split('\n').slice(2, -2).map((line) => {
    let m;
    if ((m = /^<line x1="0" y1="(-?\d+)" x2="(-?\d+)" y2="(-?\d+)" stroke="black" stroke-width="1"\/>$/.exec(line)))
      return `line 0 ${num(m[1])} ${num(m[2])} ${num(m[3])}`;
    if ((m = /^<text x="(\d+)" y="(-?\d+)" font-size="(-?\d+)" fill="black">(.*)<\/text>$/s.exec(line)))
      return `text ${m[1]} ${num(m[2])} ${num(m[3])} ${JSON.stringify(unescape(m[4]))}`;
    if ((m = /^<circle cx="(-?\d+)" cy="(-?\d+)" r="(-?\d+)" fill="([^"]+)" stroke="([^"]+)" stroke-width="2"\/>$/.exec(line)))
      return `circle ${num(m[1])} ${num(m[2])} ${num(m[3])} ${rgbOf(m[4])} ${rgbOf(m[5])}`;
    if ((m = /^<rect x="(-?\d+)" y="(-?\d+)" width="(-?\d+)" height="(-?\d+)" fill="([^"]+)" stroke="([^"]+)" stroke-width="2"\/>$/.exec(line)))
      return `rect ${num(m[1])} ${num(m[2])} ${num(m[3])} ${num(m[4])} ${rgbOf(m[5])} ${rgbOf(m[6])}`;
    if ((m = /^<polygon points="([^"]+)" fill="([^"]+)" stroke="black" stroke-width="1"\/>$/.exec(line)))
      return `polygon ${m[1].split(/[ ,]/).map(num).join(' ')} ${rgbOf(m[2])}`;
    if ((m = /^<path d="M (-?\d+) (-?\d+) Q (-?\d+) (-?\d+) (-?\d+) (-?\d+)" stroke="([^"]+)" fill="none" stroke-width="2"\/>$/.exec(line)))
      return `path ${m.slice(1, 7).map(num).join(' ')} ${rgbOf(m[7])}`;
    return `unknown: ${line}`;
  });
}

describe('draw is what render writes, as a scene', () => {
  test(`${kCount} generated drawings: the same elements, numbers and order, findings and counts`, () => {
    let drawn = 0;
    for (let i = 0; i < kCount; i++) {
      const bytes = drawing(kSeed, i);
      const what = `drawing ${i} (seed ${kSeed})`;
      const rendered = vorplex.render(bytes);
      const scene = vorplex.draw(bytes);
      assert.deepEqual(scene.diagnostics, rendered.diagnostics, what);
      assert.deepEqual([scene.width, scene.height, scene.shapes, scene.polygons, scene.curves],
        [rendered.width, rendered.height, rendered.shapes, rendered.polygons, rendered.curves], what);
      if (!rendered.svg) {
        assert.equal(scene.scene, null, what);
        continue;
      }
      // Captions are compared where they hold only what XML keeps as it is.
      const keep = (lines) => lines.map((l) => (l.startsWith('text ') && /\\u|\uFFFD/.test(l) ? 'text (repaired)' : l));
      assert.deepEqual(keep(sceneLines(scene.scene)), keep(documentLines(rendered.svg)), what);
      drawn++;
    }
    assert.ok(drawn > kCount / 2, `only ${drawn} drawings drew`);
  });

  test('the wide colours\' hash is seeded from the browser\'s random source', () => {
    const own = globalThis.crypto.getRandomValues;
    let asked = 0;
    globalThis.crypto.getRandomValues = function counted(array) {
      asked++;
      return own.call(globalThis.crypto, array);
    };
    try {
      for (const call of [(d) => vorplex.render(d), (d) => vorplex.draw(d)]) {
        const before = asked;
        call('VPFILE VERSION 2\n1,1,50,50..1000,2,3\n50,50,1,1..-4,0,300\n');
        assert.ok(asked > before, 'no random values were drawn for the seed');
      }
    } finally {
      globalThis.crypto.getRandomValues = own;
    }
  });
});

describe('after a call that runs the module out of memory', () => {
  test('that call and those before the fresh module says so; ready() waits for it, then all is well', async () => {
    // 12 million segments: their scene outgrows the module's 2 GB.
    const segment = Buffer.from('1,1,2,2\n');
    const big = Buffer.alloc(17 + 12e6 * segment.length);
    big.write('VPFILE VERSION 2\n');
    for (let at = 17; at < big.length; at += segment.length) segment.copy(big, at);
    const outOfMemory = [{ line: 0, column: 0, severity: 'error', rule: 'fatal',
      message: 'Out of memory: the system refused to give the run more memory' }];
    const failed = vorplex.draw(big);
    assert.equal(failed.scene, null);
    assert.deepEqual(failed.diagnostics, outOfMemory);
    // The fresh module is still loading: a call now would only fail again.
    const waited = vorplex.ready();
    assert.deepEqual(vorplex.render('VPFILE VERSION 2\n').diagnostics, outOfMemory);
    await waited;
    const small = 'VPFILE VERSION 2\nVPCIRCLE 10,10,5\n';
    const cli = run(programs.vorplex, ['--nojpg', '--file', 'm.vorplex'], 'm.vorplex', Buffer.from(small), 'm.svg');
    const after = vorplex.render(small);
    sameBytes(after.svg, cli.output, 'after the fresh module');
    assert.deepEqual(after.diagnostics, []);
  });
});

describe('importSvg is svg2vorplex', () => {
  test(`${kCount} generated documents, and the renderer's SVG of each drawing`, () => {
    for (let i = 0; i < kCount; i++) {
      const rendered = vorplex.render(drawing(kSeed, i)).svg;
      for (const [kind, bytes] of [['svg', svg(kSeed, i)], ['rendered', rendered]]) {
        if (!bytes) continue;
        const what = `${kind} ${i} (seed ${kSeed}): ${JSON.stringify(Buffer.from(bytes.subarray(0, 160)).toString('latin1'))}`;
        const cli = run(programs.svg2vorplex, ['--file', 'p.svg'], 'p.svg', bytes, 'p.vorplex');
        assert.equal(cli.status, 0, `${what}: ${cli.stderr}`);
        const mine = vorplex.importSvg(bytes);
        sameBytes(mine.drawing, cli.output, what);
      }
    }
  });
});

describe('the page speaks the readers\' words', () => {
  test('the highlighter\'s headers and keywords are the reader\'s', async () => {
    const words = vorplex.vocabulary();
    const language = await import('../src/drawing-language.js');
    assert.deepEqual(language.kHeaders, words.headers);
    assert.equal(language.kEndMarker, words.endMarker);
    assert.deepEqual(language.kKeywords, words.keywords);
  });
});

describe('check is vorplex-lint', () => {
  test('generated drawings and documents', () => {
    let findings = 0;
    for (let i = 0; i < kCount; i += 3) {
      for (const [name, bytes] of [['c.vorplex', drawing(kSeed, i)], ['c.svg', svg(kSeed, i)]]) {
        const what = `${name} ${i} (seed ${kSeed})`;
        const cli = run(programs.lint, [name], name, bytes, name);
        const checked = vorplex.check(bytes, name);
        const mine = checked.diagnostics;
        // The same findings, folded the same way.
        assert.deepEqual([...mine.map((d) => formatted(name, d)), ...checked.folded.map((f) => `${name}: ${f.message}`)],
          lintLines(cli.stdout), what);
        // render and importSvg carry the same findings, behind any fatal one.
        const carried = name.endsWith('.svg') ? vorplex.importSvg(bytes) : vorplex.render(bytes);
        assert.deepEqual(carried.diagnostics.filter((d) => d.rule !== 'fatal'), mine, what);
        assert.deepEqual(carried.folded, checked.folded, what);
        findings += mine.length;
      }
    }
    assert.ok(findings > 0, 'the checker found nothing in any generated file');
  });
});
