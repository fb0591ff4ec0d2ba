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
