// The package's TypeScript types as a TypeScript user meets them: the
// tarball installed beside the compiler (npm/test/types/package-lock.json),
// a program that uses every call compiles under --strict, and programs that
// misuse them do not, so the types are really read (not `any`).
//
//   NPM=npm VP_NPM_TARBALL=build/web/vorplex-0.1.0.tgz node --test npm/test/types_test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

const here = dirname(fileURLToPath(import.meta.url));
const npm = process.env.NPM;
const tarball = resolve(process.env.VP_NPM_TARBALL);

let project;
before(() => {
  project = mkdtempSync(join(tmpdir(), 'vorplex-types-'));
  for (const f of ['package.json', 'package-lock.json'])
    cpSync(join(here, 'types', f), join(project, f));
  for (const args of [['ci'], ['install', '--offline', '--no-save', tarball]]) {
    const r = spawnSync(npm, [...args, '--no-audit', '--no-fund', '--loglevel=error'],
      { cwd: project, encoding: 'utf8' });
    assert.equal(r.status, 0, `npm ${args[0]}: ${r.stderr}`);
  }
  writeFileSync(join(project, 'tsconfig.json'), JSON.stringify({
    compilerOptions: {
      strict: true, noEmit: true, module: 'nodenext', moduleResolution: 'nodenext',
      target: 'es2022', lib: ['es2022'], types: [],
    },
  }));
});
after(() => rmSync(project, { recursive: true, force: true }));

// Compiles `source` as the folder's only program: status and messages.
function compile(source) {
  writeFileSync(join(project, 'program.mts'), source);
  const r = spawnSync(process.execPath, [join(project, 'node_modules/typescript/bin/tsc'), '-p', '.'],
    { cwd: project, encoding: 'utf8' });
  return { status: r.status, output: r.stdout + r.stderr };
}

test('a program that uses every call compiles', () => {
  const r = compile(`
    import load, { type Diagnostic, type Vorplex } from 'vorplex';
    import vorplexBlocks, { blockAttributes } from 'vorplex/markdown-it';
    const vorplex: Vorplex = await load();
    const rendered = vorplex.render('VPFILE VERSION 2\\n', { findings: false });
    const svg: Uint8Array | null = rendered.svg;
    const counts: number = rendered.width + rendered.height + rendered.shapes + rendered.polygons + rendered.curves;
    const drawing: Uint8Array | null = vorplex.importSvg(new Uint8Array(0)).drawing;
    const found: Diagnostic[] = vorplex.check('x', 'plan.vorplex').diagnostics;
    const severities: ('error' | 'warning' | 'note')[] = found.map((d) => d.severity);
    const where: number[] = found.map((d) => d.line + d.column);
    const rules: string[] = found.map((d) => d.rule + d.message);
    const file: string | undefined = blockAttributes('vorplex file=a.svg').file;
    const plugin: (md: any, options: { vorplex: Vorplex }) => void = vorplexBlocks;
    export const used = [svg, counts, drawing, severities, where, rules, file, plugin];
  `);
  assert.equal(r.status, 0, r.output);
});

test('programs that misuse the calls do not compile', () => {
  const cases = [
    ['a number as the drawing', 'vorplex.render(42);'],
    ['an unknown option', 'vorplex.render("x", { findings: 1 });'],
    ['the SVG taken as never null', 'const s: Uint8Array = vorplex.render("x").svg;'],
    ['a severity that does not exist', 'const d = vorplex.check("x").diagnostics[0]; if (d.severity === "fatal") {}'],
    ['a call that does not exist', 'vorplex.renderSvg("x");'],
    ['the plugin without the module', 'vorplexBlocks({}, {});'],
  ];
  for (const [what, line] of cases) {
    const r = compile(`
      import load from 'vorplex';
      import vorplexBlocks from 'vorplex/markdown-it';
      const vorplex = await load();
      ${line}
      export const used = [vorplex, vorplexBlocks];
    `);
    assert.notEqual(r.status, 0, `${what}: compiled`);
    // The error is the misuse's own, on its line of the program.
    assert.match(r.output, /program\.mts\(5,\d+\): error TS\d+/, `${what}: ${r.output}`);
  }
});
