// The packed VS Code extension as VS Code reads it: the .vsix unpacked
// (unzip), its manifest and package.json checked against each other and
// the source folder, every file package.json names inside the package,
// and the client bundle complete: it needs nothing but node's own modules
// and VS Code's `vscode`.
//   node tests/editors/vsix_check.mjs <vorplex.vsix> <source dir> <version>
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { builtinModules } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [vsix, source, version] = process.argv.slice(2);
const dir = mkdtempSync(join(tmpdir(), 'vsix-'));
try {
  execFileSync('unzip', ['-q', vsix, '-d', dir]);
  const files = execFileSync('unzip', ['-Z1', vsix]).toString().trim().split('\n').sort();
  assert.deepEqual(files, [
    '[Content_Types].xml',
    'extension.vsixmanifest',
    'extension/LICENSE.txt',
    'extension/dist/extension.js',
    'extension/language-configuration.json',
    'extension/package.json',
    'extension/readme.md',
    'extension/syntaxes/vorplex.tmLanguage.json',
  ]);

  // package.json as in the tree, at the project's version.
  const pkg = JSON.parse(readFileSync(join(dir, 'extension/package.json'), 'utf8'));
  assert.deepEqual(pkg, JSON.parse(readFileSync(join(source, 'editors/vscode/package.json'), 'utf8')));
  assert.equal(pkg.version, version);
  assert.equal(readFileSync(join(dir, 'extension/LICENSE.txt'), 'utf8'), readFileSync(join(source, 'LICENSE'), 'utf8'));
  assert.equal(readFileSync(join(dir, 'extension/syntaxes/vorplex.tmLanguage.json'), 'utf8'),
    readFileSync(join(source, 'editors/vscode/syntaxes/vorplex.tmLanguage.json'), 'utf8'));

  // The manifest names the same extension and the files that are there.
  const manifest = readFileSync(join(dir, 'extension.vsixmanifest'), 'utf8');
  const identity = /<Identity [^>]*Id="([^"]*)" Version="([^"]*)" Publisher="([^"]*)"/.exec(manifest);
  assert.ok(identity, manifest);
  assert.deepEqual(identity.slice(1), [pkg.name, pkg.version, pkg.publisher]);
  assert.match(manifest, new RegExp(`Id="Microsoft.VisualStudio.Code.Engine" Value="\\${pkg.engines.vscode}"`));
  for (const [, path] of manifest.matchAll(/<Asset [^>]*Path="([^"]*)"/g))
    assert.ok(existsSync(join(dir, path)), `the manifest's asset ${path}`);
  const types = readFileSync(join(dir, '[Content_Types].xml'), 'utf8');
  for (const ext of ['json', 'js', 'md', 'txt', 'vsixmanifest'])
    assert.match(types, new RegExp(`Extension="\\.${ext}"`), `[Content_Types].xml: .${ext}`);

  // What package.json points at is in the package.
  const inPackage = (p) => existsSync(join(dir, 'extension', p));
  assert.ok(inPackage(pkg.main), pkg.main);
  for (const l of pkg.contributes.languages) assert.ok(inPackage(l.configuration), l.configuration);
  for (const g of pkg.contributes.grammars) assert.ok(inPackage(g.path), g.path);
  assert.deepEqual(pkg.contributes.languages.map((l) => l.id), ['vorplex']);
  assert.ok(pkg.activationEvents.includes('onLanguage:vorplex'));
  assert.deepEqual(pkg.contributes.problemMatchers.map((m) => m.name), ['vorplex-lint']);

  // The bundle: node's modules and `vscode`, nothing left to install.
  const bundle = join(dir, 'extension', pkg.main);
  const wanted = new Set([...readFileSync(bundle, 'utf8').matchAll(/require\("([^"]+)"\)/g)].map((m) => m[1]));
  for (const name of wanted)
    assert.ok(name === 'vscode' || builtinModules.includes(name.replace(/^node:/, '')), `the bundle requires ${name}`);
  console.log('ok: the .vsix, its manifest and its bundle');
} finally {
  rmSync(dir, { recursive: true, force: true });
}
