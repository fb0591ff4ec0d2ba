// Bundles the playground with esbuild, offline, from the packages that
// `npm ci` installed:
//   vorplex.mjs  the WebAssembly module's API, an ES module for node and pages
//   index.html   the whole page in one file: its script (with the worker and
//                the wasm inside), its styles and the examples
//
//   node build.mjs --core vorplex_wasm.mjs --examples ../examples --out dir
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = dirname(fileURLToPath(import.meta.url));
const { values: args } = parseArgs({
  options: { core: { type: 'string' }, examples: { type: 'string' }, out: { type: 'string' } },
});
for (const name of ['core', 'examples', 'out'])
  if (!args[name]) throw new Error(`build.mjs: --${name} is required`);
const out = resolve(args.out);
mkdirSync(out, { recursive: true });

// The Emscripten output is imported by this name; its wasm beside it goes
// into the bundles as base64, handed to the module as bytes (vorplex.js).
const coreAlias = { 'vorplex-wasm': resolve(args.core) };
const wasmBase64 = readFileSync(resolve(args.core).replace(/\.mjs$/, '.wasm')).toString('base64');
const common = {
  bundle: true,
  write: false,
  minify: true,
  legalComments: 'none',
  target: ['es2020'],
  alias: coreAlias,
  external: ['node:crypto'],  // imported only under node
  define: { VORPLEX_WASM_BASE64: JSON.stringify(wasmBase64) },
  logLevel: 'warning',
  absWorkingDir: here,
};

async function bundle(options) {
  const result = await build({ ...common, ...options });
  return result.outputFiles[0].text;
}

// The module, for node and for pages that load it themselves.
const moduleText = await bundle({ entryPoints: ['src/vorplex.js'], format: 'esm', platform: 'neutral' });
writeFileSync(join(out, 'vorplex.mjs'), moduleText);

// The worker runs the module; the page starts it from a blob, the one way
// a page opened from file:// may start a worker.
const workerText = await bundle({
  entryPoints: ['src/worker.js'],
  format: 'iife',
  platform: 'browser',
  // The module's own location: of no use, as the wasm is inside it.
  define: { ...common.define, 'import.meta.url': 'undefined' },
});
const examples = readdirSync(args.examples)
  .filter((f) => f.endsWith('.vorplex'))
  .sort()
  .map((f) => ({ name: f, text: readFileSync(join(args.examples, f), 'utf8') }));
const appText = await bundle({
  entryPoints: ['src/app.js'],
  format: 'iife',
  platform: 'browser',
  define: {
    ...common.define,
    VORPLEX_WORKER_SOURCE: JSON.stringify(workerText),
    VORPLEX_EXAMPLES: JSON.stringify(examples),
  },
});
const css = readFileSync(join(here, 'src/page.css'), 'utf8');
const script = inlineSafe(appText);
const sha = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// Nothing leaves the page: no fetch, no frame, no form, no outside image.
const policy = [
  "default-src 'none'",
  `script-src ${sha(script)} 'wasm-unsafe-eval'`,
  "worker-src blob:",
  // The editor adds style elements of its own; what a style could load
  // (images, fonts) is still refused by the other directives.
  "style-src 'unsafe-inline'",
  // The picture is a blob; the editor's margin marks are data: images.
  "img-src blob: data:",
  "connect-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
const html = readFileSync(join(here, 'src/index.html'), 'utf8')
  .replace('%POLICY%', () => policy)
  .replace('%STYLE%', () => css)
  .replace('%SCRIPT%', () => script);
writeFileSync(join(out, 'index.html'), html);

// A script inside the page must not hold "</script" or "<!--", which would
// end it or change how it is parsed; they could only come inside strings,
// where the escaped forms mean the same.
function inlineSafe(js) {
  return js.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
}
