// The markdown-it plugin of the packed package, in markdown-it from npm
// (npm/test/markdown-it/package-lock.json): the example document built,
// each picture the bytes `vorplex --nojpg` writes for its block.
//
//   NPM=npm VP_NPM_TARBALL=build/web/vorplex-0.1.0.tgz VORPLEX=... \
//     VP_DOC=doc/examples/drawings.md node --test npm/test/markdown_it_test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

const here = dirname(fileURLToPath(import.meta.url));
const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} must be set (see the head of this file)`);
  return value;
};
const npm = env('NPM');
const tarball = resolve(env('VP_NPM_TARBALL'));
const vorplexProgram = resolve(env('VORPLEX'));
const documentPath = resolve(env('VP_DOC'));

let project;
let MarkdownIt;
let vorplex;
let vorplexBlocks;
before(async () => {
  project = mkdtempSync(join(tmpdir(), 'vorplex-markdown-it-'));
  for (const f of ['package.json', 'package-lock.json'])
    cpSync(join(here, 'markdown-it', f), join(project, f));
  for (const args of [['ci'], ['install', '--offline', '--no-save', tarball]]) {
    const r = spawnSync(npm, [...args, '--no-audit', '--no-fund', '--loglevel=error'],
      { cwd: project, encoding: 'utf8' });
    assert.equal(r.status, 0, `npm ${args[0]}: ${r.stderr}`);
  }
  const require = createRequire(join(project, 'index.js'));
  const load = async (name) => (await import(pathToFileURL(require.resolve(name)))).default;
  MarkdownIt = await load('markdown-it');
  vorplex = await (await load('vorplex'))();
  vorplexBlocks = await load('vorplex/markdown-it');
});
after(() => rmSync(project, { recursive: true, force: true }));

// The SVG vorplex writes for `drawing`, or null where it writes none.
function rendered(drawing) {
  const work = mkdtempSync(join(tmpdir(), 'vorplex-block-'));
  try {
    writeFileSync(join(work, 'block.vorplex'), drawing);
    const r = spawnSync(vorplexProgram, ['--nojpg', '--file', 'block.vorplex'], { cwd: work });
    return r.status === 0 ? readFileSync(join(work, 'block.svg')) : null;
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

function markdown(written = {}) {
  return new MarkdownIt().use(vorplexBlocks, {
    vorplex,
    writeFile: (name, bytes) => { written[name] = Buffer.from(bytes); },
  });
}

test('the example document: inline, as a file, and an error at its line', () => {
  const source = readFileSync(documentPath, 'utf8');
  const written = {};
  const md = markdown(written);
  const html = md.render(source);
  const blocks = md.parse(source, {}).filter((t) => t.type === 'fence' && t.info.includes('vorplex'));
  assert.equal(blocks.length, 3);
  const [shed, square, broken] = blocks.map((t) => t.content);

  const inline = `<div class="vorplex" role="img" aria-label="Shed &amp; tree">${rendered(shed)}</div>`;
  assert.ok(html.includes(inline), html);
  assert.ok(html.includes('<img class="vorplex" src="square.svg" alt="A red square on a blue ring">'), html);
  assert.deepEqual(Object.keys(written), ['square.svg']);
  assert.ok(written['square.svg'].equals(rendered(square)), 'square.svg');

  assert.equal(rendered(broken), null);
  const line = source.split('\n').indexOf('VPFILE VERSION 9') + 1;
  assert.ok(html.includes(`<pre class="vorplex-error" role="alert">vorplex block, line ${line}: ` +
    'Invalid file header!</pre>'), html);
});

test('fences, attributes and names', () => {
  const drawing = 'VPFILE VERSION 2\nVPTXT.Top \'Top <one>\'\nVPCIRCLE 5,5,5\n';
  const svg = rendered(drawing).toString();
  const cases = [
    // info string, what the block becomes
    ['vorplex', `<div class="vorplex" role="img" aria-label="Top &lt;one&gt;">${svg}</div>\n`],
    ['vorplex title="Named"', `<div class="vorplex" role="img" aria-label="Named">${svg}</div>\n`],
    ['{.vorplex title=T alt=\'x y\'}', `<div class="vorplex" role="img" aria-label="x y">${svg}</div>\n`],
    ['vorplex file=a.svg alt="A"', '<img class="vorplex" src="a.svg" alt="A">\n'],
    ['vorplex file="../up.svg"', 'only a plain name ending in .svg'],
    ['vorplex file="sub/a.svg"', 'only a plain name ending in .svg'],
    ['vorplex file=".hidden.svg"', 'only a plain name ending in .svg'],
    ['vorplex file="a.html"', 'only a plain name ending in .svg'],
    ['vorplexx', '<pre><code class="language-vorplexx">'],
    ['js', '<pre><code class="language-js">'],
  ];
  for (const [info, expected] of cases) {
    const written = {};
    const html = markdown(written).render('```' + info + '\n' + drawing + '```\n');
    assert.ok(html.includes(expected), `${info}: ${html}`);
    if (!expected.startsWith('<img')) assert.deepEqual(written, {}, info);
  }
});

test('a block without a top caption or alt has no name', () => {
  const drawing = 'VPFILE VERSION 2\nVPTXT.Bottom \'low\'\nVPCIRCLE 5,5,5\n';
  const html = markdown().render('```vorplex\n' + drawing + '```\n');
  assert.ok(html.startsWith(`<div class="vorplex" role="img"><svg `), html);
  assert.ok(html.includes(rendered(drawing).toString()), html);
});

test('an empty block gives the renderer\'s message at its first line', () => {
  const html = markdown().render('text\n\n```vorplex\n```\n');
  assert.ok(html.includes('vorplex block, line 4: File is empty!'), html);
});
