// vorplex-serve's promise, measured: from a save of the file to the new
// picture in the browser (headless Chromium through puppeteer-core, from
// the playground's packages), and from the save to the server's event.
//   serve_event_after_save     the save to the event on the stream (ms)
//   serve_picture_after_save   the save to the page showing the new
//                              picture (ms; the goal is 100)
// Medians and the largest of `rounds` saves of a small drawing.
//   node bench/serve.mjs <vorplex-serve> <page folder> [rounds]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [serve, pageDir, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg || 20);
const require = createRequire(new URL('../web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const dir = mkdtempSync(join(tmpdir(), 'vorplex-serve-bench-'));
const file = join(dir, 'plan.vorplex');
const drawing = (i) => `VPFILE VERSION 2\nVPFILL ON\nVPCIRCLE ${100 + i},100,50..0,0,255\n10,20,${300 + i},40..255,0,0\n`;
writeFileSync(file, drawing(0));
const server = spawn(serve, ['--page', pageDir, file], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((done) => {
  let out = '';
  server.stdout.on('data', (d) => { out += d; const m = /at (http:\S+)\n/.exec(out); if (m) done(m[1]); });
});

// The event stream, read by hand: the time each event came.
const eventTimes = [];
http.get(`${url}events`, (res) => res.on('data', (d) => {
  for (const _ of String(d).matchAll(/^event: change$/gm)) eventTimes.push(performance.now());
}));

const args = ['--headless', '--disable-gpu', '--no-first-run', `--user-data-dir=${join(dir, 'profile')}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true, args });
const page = await browser.newPage();
await page.goto(url);
const pictureHas = (text) => page.waitForFunction((t) => {
  const b = document.getElementById('picture').svgBytes;
  return b !== undefined && new TextDecoder().decode(b).includes(t);
}, { polling: 'raf', timeout: 10000 }, text);
await pictureHas('cx="100"');

const toEvent = [];
const toPicture = [];
for (let i = 1; i <= rounds; ++i) {
  await new Promise((r) => setTimeout(r, 150));
  const seen = eventTimes.length;
  const t = performance.now();
  writeFileSync(file, drawing(i));
  await pictureHas(`cx="${100 + i}"`);
  toPicture.push(performance.now() - t);
  if (eventTimes.length > seen) toEvent.push(eventTimes[seen] - t);
}
await browser.close();
server.kill();
rmSync(dir, { recursive: true, force: true });
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const say = (name, a) => console.log(`${name.padEnd(28)} ${median(a).toFixed(1)} ms median, ${Math.max(...a).toFixed(1)} ms at most (${a.length} saves)`);
say('serve_event_after_save', toEvent);
say('serve_picture_after_save', toPicture);
process.exit(0);
