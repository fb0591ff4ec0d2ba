// The packed npm package as a user gets it: installed offline into an empty
// folder, imported by its name, its filters run through npx, and every
// output held against the bytes the built programs write.
//
//   NPM=npm VP_NPM_TARBALL=build/web/vorplex-0.1.0.tgz VORPLEX=... VORPLEX_RENDER=... \
//     VORPLEX_IMPORT=... SVG2VORPLEX=... VP_EXAMPLES=examples node --test npm/test/package_test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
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
  ['long-line', 'VPFILE VERSION 2\n' + '1'.repeat(70000) + '\n'],
  ['warnings', 'VPFILE VERSION 2\nVPCIRCLE 330, 240, 30\nVPSQAURE 1,1,1\n0,0,1,1\n0,0,2,2\nVPEXIT\nx\n'],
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
  test('is the playground\'s module, byte for byte', () => {
    // The one the page runs in Chromium (web/test/page_test.mjs).
    const installed = readFileSync(join(project, 'node_modules', 'vorplex', 'vorplex.mjs'));
    assert.ok(installed.equals(readFileSync(join(dirname(tarball), 'vorplex.mjs'))));
  });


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

// The filter runs to hold npx's against: where the input comes from, the
// arguments, and the status, streams and -o file of each filter.
const kFilterRuns = [
  // name, arguments (IN is the input file, OUT the -o file), from standard input
  ['stdin', [], true],
  ['dash', ['-'], true],
  ['file', ['IN'], false],
  ['-o', ['-o', 'OUT', 'IN'], false],
  ['--o=', ['--o=OUT', '-'], true],
  ['--check', ['--check', 'IN'], false],
  ['--check -o', ['--check', '-o', 'OUT'], true],
];

// Runs `command` in `folder` on `bytes` as IN (and standard input): its
// status, its streams and the bytes of the -o file.
function filterRun(command, folder, args, bytes, fromStdin, inName) {
  writeFileSync(join(folder, inName), bytes);
  rmSync(join(folder, 'out.file'), { force: true });
  const argv = args.map((a) => (a === 'IN' ? inName : a.replace('OUT', 'out.file')));
  const r = command(argv, fromStdin ? bytes : Buffer.alloc(0), folder);
  const out = join(folder, 'out.file');
  return { status: r.status, stdout: r.stdout, stderr: text.decode(r.stderr),
    file: existsSync(out) ? readFileSync(out) : null };
}

describe('the filters, against the native ones', () => {
  const native = (program) => (argv, input, cwd) => spawnSync(program, argv, { cwd, input });
  // The link npm made for the bin, which npx runs (npx itself below).
  const packaged = (program) => (argv, input) =>
    spawnSync(join(project, 'node_modules', '.bin', program), argv, { cwd: project, input });
  const filters = {
    'vorplex-render': { native: env('VORPLEX_RENDER'), inputs: () => drawings(), inName: 'in.vorplex' },
    'vorplex-import': {
      native: env('VORPLEX_IMPORT'),
      inputs: () => [
        ['plan.svg', readFileSync(join(examples, 'plan.svg'))],
        ['units', Buffer.from('<svg width="10pt" height="5"><circle r="x"/></svg>')],
        ['truncated', Buffer.from('<svg width="10" height="20"><circle cx="1" cy="2" r="3"/><text')],
        ['empty', Buffer.alloc(0)],
      ],
      inName: 'in.svg',
    },
  };
  for (const [program, filter] of Object.entries(filters)) {
    test(`${program}: the same status, streams and file`, () => {
      for (const [name, bytes] of filter.inputs()) {
        for (const [how, args, fromStdin] of kFilterRuns) {
          const what = `${program} ${name} (${how})`;
          const expected = filterRun(native(filter.native), work, args, bytes, fromStdin, filter.inName);
          const actual = filterRun(packaged(program), project, args, bytes, fromStdin, filter.inName);
          assert.equal(actual.status, expected.status, `${what}: ${actual.stderr}`);
          assert.equal(actual.stderr, expected.stderr, what);
          assert.ok(Buffer.compare(actual.stdout, expected.stdout) === 0, `${what}: standard output`);
          assert.deepEqual(actual.file, expected.file, `${what}: the -o file`);
        }
      }
    });
  }

  test('through npx, the renderer\'s filter writes the bytes vorplex writes', () => {
    for (const [name, bytes] of drawings()) {
      const expected = rendered(name, bytes);
      const r = npx(['vorplex-render'], bytes);
      if (expected.svg) sameBytes(r.stdout, expected.svg, name);
      else assert.equal(r.status, 1, name);
    }
  });

  test('a bad command line ends with status 2 and the usage line', () => {
    const cases = [['--bogus'], ['-o'], ['a.vorplex', 'b.vorplex']];
    for (const args of cases) {
      const r = npx(['vorplex-render', ...args], '');
      assert.equal(r.status, 2, `${args}: ${r.stderr}`);
      assert.match(text.decode(r.stderr), /Usage: vorplex-render \[--check\] \[-o FILE\] \[FILE\]\n$/, String(args));
      assert.equal(spawnSync(env('VORPLEX_RENDER'), args).status, 2, `native ${args}`);
    }
  });
});
