// The playground's figures: build/web/vorplex.mjs's render in node against
// the renderer's own run (`vorplex --nojpg` less a process start, /bin/true,
// measured by turns in this one run), render with the findings against
// without, draw (the page's call on each keystroke), and the page's
// download, gzipped.
//   node bench/web.mjs <web dir> <vorplex> <work dir> <repeat> <lines...>
// The drawings are bench/run's: <work dir>/d<lines>.vorplex.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { gzipSync } from 'node:zlib';

const [webDir, vorplexPath, work, repeatText, ...sizes] = process.argv.slice(2);
const vorplex = resolve(vorplexPath);
const repeat = Number(repeatText);
const load = (await import(resolve(webDir, 'vorplex.mjs'))).default;
const module = await load();
const say = (name, value) => console.log(`${name.padEnd(28)} ${value}`);

// The fastest of `repeat` runs of each, taken by turns.
function fastest(runs) {
  const best = runs.map(() => Infinity);
  for (let i = 0; i < repeat; i++) {
    runs.forEach((run, k) => {
      const start = performance.now();
      run();
      best[k] = Math.min(best[k], performance.now() - start);
    });
  }
  return best;
}

const dir = join(work, 'web');
mkdirSync(dir, { recursive: true });
for (const n of sizes) {
  const drawing = readFileSync(join(work, `d${n}.vorplex`));
  const check = spawnSync(vorplex, ['--nojpg', '--file', join(work, `d${n}.vorplex`)], { cwd: dir });
  if (check.status !== 0) throw new Error(`${vorplex}: ${check.error ?? check.stderr}`);
  const [native, start, inNode, alone, drawn] = fastest([
    () => spawnSync(vorplex, ['--nojpg', '--file', join(work, `d${n}.vorplex`)], { cwd: dir }),
    () => spawnSync('/bin/true'),
    () => module.render(drawing),
    () => module.render(drawing, { findings: false }),
    () => module.draw(drawing),
  ]);
  const own = native - start;
  say(`web_render_ms_${n}`, `${inNode.toFixed(1)} (vorplex --nojpg ${native.toFixed(1)}, less start ${own.toFixed(1)})`);
  say(`web_render_vs_native_${n}`, (inNode / own).toFixed(2));
  say(`web_render_alone_vs_native_${n}`, `${(alone / own).toFixed(2)} (without the checker's findings)`);
  // The checker rides along the renderer's one reading: its findings cost
  // what it does beyond the reading.
  say(`web_findings_cost_${n}`, `${(inNode / alone).toFixed(2)} (render with findings / without)`);
  // What the page runs on each keystroke: the findings and the picture's
  // scene, no SVG text.
  say(`web_draw_ms_${n}`, `${drawn.toFixed(1)} (${(drawn / inNode).toFixed(2)} of render with findings)`);
}

// What a browser downloads for the page: index.html holds all of it.
const page = readFileSync(join(webDir, 'index.html'));
say('web_page_bytes', `${page.length} (gzip -9: ${gzipSync(page, { level: 9 }).length})`);
const all = readdirSync(webDir).map((f) => readFileSync(join(webDir, f)));
say('web_dir_gzip_bytes', all.reduce((n, b) => n + gzipSync(b, { level: 9 }).length, 0));
