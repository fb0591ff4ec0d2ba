// The packed npm package as a user gets it: installed offline into an empty
// folder, imported by its name, its filters run through npx, and every
// output held against the bytes the built programs write.
//
//   NPM=npm VP_NPM_TARBALL=build/web/vorplex-0.1.0.tgz VORPLEX=... \
//     SVG2VORPLEX=... VP_EXAMPLES=examples node --test npm/test/package_test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} must be set (see the head of this file)`);
  return value;
};
const npm = env('NPM');
const tarball = resolve(env('VP_NPM_TARBALL'));
const programs = { vorplex: resolve(env('VORPLEX')), svg2vorplex: resolve(env('SVG2VORPLEX')) };
const examples = resolve(env('VP_EXAMPLES'));
const text = new TextDecoder();

// Small drawings for what the examples do not show: the fatal messages,
// the first version of the format, a caption that is not UTF-8.
const kDrawings = [
  ['empty', ''],
  ['bad-header', 'VPFILE VERSION 3\nVPCIRCLE 1,1,1\n'],
  ['version-1', 'VORPLEX FILE FORMAT V1\n0,0,10,10..1,2,3\n10,10,20,0..1,2,3\n'],
  ['ring', 'VPFILE VERSION 2\nVPFILL ON\n0,0,9,0\n9,0,9,9\n9,9,0,9\n0,9,0,0\nVPEXIT\n'],
  ['caption', Buffer.from('VPFILE VERSION 2\nVPTXT.Top \'a \xff & <b>\'\nVPEXIT\n', 'latin1')],
  ['crlf', 'VPFILE VERSION 2\r\nVPRESDEFINEY 100\r\nVPSQUARE 5,5,10..9,9,9\r\n'],
];

let work;     // the programs' runs
let project;  // the folder the package is installed into
let vorplex;
before(async () => {
  assert.ok(existsSync(tarball), `${tarball} is missing: run make web`);
  work = mkdtempSync(join(tmpdir(), 'vorplex-npm-run-'));
  project = mkdtempSync(join(tmpdir(), 'vorplex-npm-project-'));
  writeFileSync(join(project, 'package.json'), '{"name": "consumer", "private": true}\n');
  const install = spawnSync(npm, ['install', '--offline', '--no-audit', '--no-fund', tarball],
    { cwd: project, encoding: 'utf8' });
  assert.equal(install.status, 0, `npm install: ${install.stderr}`);
  // Resolved by its name, as `import load from 'vorplex'` in the folder would.
  const entry = createRequire(join(project, 'index.js')).resolve('vorplex');
  vorplex = await (await import(pathToFileURL(entry))).default();
});
after(() => {
  rmSync(work, { recursive: true, force: true });
  rmSync(project, { recursive: true, force: true });
});

// The cases: the small drawings above, and the bundled examples.
function drawings() {
  const cases = kDrawings.map(([name, bytes]) => [name, Buffer.from(bytes)]);
  for (const f of readdirSync(examples).filter((f) => f.endsWith('.vorplex')).sort())
    cases.push([f.replace(/\.vorplex$/, ''), readFileSync(join(examples, f))]);
  return cases;
}

// Runs a program in the work folder on `bytes` saved as `input`: its status,
// its fatal message (the time stamp cut off) and the bytes of `output`.
function native(program, input, bytes, output) {
  rmSync(join(work, output), { force: true });
  writeFileSync(join(work, input), bytes);
  const args = program === programs.vorplex ? ['--nojpg', '--file', input] : ['--file', input];
  const r = spawnSync(program, args, { cwd: work });
  const path = join(work, output);
  return {
    status: r.status,
    message: text.decode(r.stderr).replace(/^\d{4}\/\d\d\/\d\d \d\d:\d\d:\d\d /, '').replace(/\n$/, ''),
    output: existsSync(path) ? readFileSync(path) : null,
  };
}

// What vorplex writes for the drawing `bytes`: {svg} or {message}.
function rendered(name, bytes) {
  const r = native(programs.vorplex, `${name}.vorplex`, bytes, `${name}.svg`);
  return r.status === 0 ? { svg: r.output } : { message: r.message };
}

function npx(args, input) {
  return spawnSync(npm, ['exec', '--offline', '--', ...args], { cwd: project, input });
}

function sameBytes(actual, expected, what) {
  assert.ok(actual !== null, `${what}: nothing written`);
  assert.ok(Buffer.compare(Buffer.from(actual), expected) === 0,
    `${what}: ${actual.length} bytes differ from the program's ${expected.length}`);
}

describe('the module, imported by its name', () => {
  test('render gives the SVG vorplex writes, or its fatal message', () => {
    for (const [name, bytes] of drawings()) {
      const expected = rendered(name, bytes);
      const r = vorplex.render(bytes);
      if (expected.svg) {
        sameBytes(r.svg, expected.svg, name);
        assert.ok(!r.diagnostics.some((d) => d.rule === 'fatal'), name);
      } else {
        assert.equal(r.svg, null, name);
        assert.equal(r.diagnostics[0].rule, 'fatal', name);
        assert.equal(r.diagnostics[0].message, expected.message, name);
      }
    }
  });

  test('importSvg gives the drawing svg2vorplex writes', () => {
    const svgs = drawings().map(([name, bytes]) => [name, rendered(name, bytes).svg])
      .filter(([, svg]) => svg);
    svgs.push(['truncated', Buffer.from('<svg width="10" height="20"><circle cx="1" cy="2" r="3"/><text')]);
    for (const [name, svg] of svgs) {
      const expected = native(programs.svg2vorplex, `${name}-in.svg`, svg, `${name}-in.vorplex`);
      assert.equal(expected.status, 0, `${name}: ${expected.message}`);
      sameBytes(vorplex.importSvg(svg).drawing, expected.output, name);
    }
  });

  test('check chooses the reader by the name', () => {
    const svg = '<svg width="10pt" height="10"/>';
    const cases = [
      ['x.svg', 'unit-suffix'], ['X.SVG', 'unit-suffix'], ['x.vorplex', 'header'],
    ];
    for (const [name, rule] of cases) {
      const rules = vorplex.check(svg, name).diagnostics.map((d) => d.rule);
      assert.ok(rules.includes(rule), `${name}: ${rules}`);
    }
  });
});

describe('the filters, through npx', () => {
  test('vorplex-render from standard input, a file and to -o', () => {
    for (const [name, bytes] of drawings()) {
      const expected = rendered(name, bytes);
      writeFileSync(join(project, 'in.vorplex'), bytes);
      rmSync(join(project, 'out.svg'), { force: true });
      const runs = [
        ['stdin', npx(['vorplex-render'], bytes), null],
        ['dash', npx(['vorplex-render', '-'], bytes), null],
        ['file', npx(['vorplex-render', 'in.vorplex']), null],
        ['-o', npx(['vorplex-render', '-o', 'out.svg', 'in.vorplex']), 'out.svg'],
      ];
      for (const [how, r, file] of runs) {
        const what = `${name} (${how}): ${r.stderr}`;
        if (expected.svg) {
          assert.equal(r.status, 0, what);
          sameBytes(file ? readFileSync(join(project, file)) : r.stdout, expected.svg, what);
        } else {
          const source = how === 'stdin' || how === 'dash' ? '<stdin>' : 'in.vorplex';
          assert.equal(r.status, 1, what);
          assert.equal(r.stdout.length, 0, what);
          assert.match(text.decode(r.stderr), new RegExp(`^${source}:\\d+:\\d+: error: `), what);
          assert.ok(text.decode(r.stderr).includes(expected.message), what);
          if (file) assert.ok(!existsSync(join(project, file)), `${what}: wrote ${file}`);
        }
      }
    }
  });

  test('vorplex-import gives the drawing svg2vorplex writes', () => {
    const svg = readFileSync(join(examples, 'plan.svg'));
    const expected = native(programs.svg2vorplex, 'plan-in.svg', svg, 'plan-in.vorplex');
    const r = npx(['vorplex-import'], svg);
    assert.equal(r.status, 0, text.decode(r.stderr));
    sameBytes(r.stdout, expected.output, 'plan.svg');
  });

  test('--check fails on a warning, the plain run does not', () => {
    // The radius " 30" reads as 0: a warning, and still a picture.
    const drawing = 'VPFILE VERSION 2\nVPCIRCLE 30,40, 30\n';
    const plain = npx(['vorplex-render'], drawing);
    assert.equal(plain.status, 0, text.decode(plain.stderr));
    sameBytes(plain.stdout, rendered('warned', drawing).svg, 'plain');
    const checked = npx(['vorplex-render', '--check'], drawing);
    assert.equal(checked.status, 1);
    assert.equal(checked.stdout.length, 0);
    assert.match(text.decode(checked.stderr), /^<stdin>:2:\d+: error: .* \[read-as-zero\]\n$/);
  });

  test('a bad command line ends with status 2', () => {
    const cases = [['--bogus'], ['-o'], ['a.vorplex', 'b.vorplex']];
    for (const args of cases) {
      const r = npx(['vorplex-render', ...args], '');
      assert.equal(r.status, 2, `${args}: ${r.stderr}`);
      assert.match(text.decode(r.stderr), /Usage: vorplex-render/, String(args));
    }
  });
});
