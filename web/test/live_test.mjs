// The page as vorplex-serve shows it, in Debian's Chromium driven by
// puppeteer-core: each save of the file on disk (in place, by a rename,
// after a delete) brings the picture vorplex draws of it, byte for byte; a
// drawing the renderer refuses brings its finding. No request leaves the
// server's origin and nothing breaks the page's policy.
//
//   CHROMIUM=/usr/bin/chromium VORPLEX=... VORPLEX_SERVE=... VP_WEB_DIR=build/web \
//     node --test web/test/live_test.mjs
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, renameSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';

const webDir = resolve(process.env.VP_WEB_DIR ?? 'build/web');
const vorplex = resolve(process.env.VORPLEX ?? 'build/default/vorplex/vorplex');
const serve = resolve(process.env.VORPLEX_SERVE ?? 'build/default/serve/vorplex-serve');

let browser;
let server;
let scratch;
let url;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'vorplex-live-'));
  writeFileSync(join(scratch, 'plan.vorplex'), 'VPFILE VERSION 2\n10,20,300,40..255,0,0\n');
  server = spawn(serve, ['--page', webDir, join(scratch, 'plan.vorplex')], { stdio: ['ignore', 'pipe', 'inherit'] });
  url = await new Promise((done, failed) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /at (http:\S+)\n/.exec(out);
      if (m) done(m[1]);
    });
    server.on('exit', (code) => failed(new Error(`vorplex-serve ended: ${code}`)));
  });
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${join(scratch, 'profile')}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true, args,
    ignoreDefaultArgs: ['--enable-automation'],
  });
});
after(async () => {
  await browser?.close();
  server?.kill();
  rmSync(scratch, { recursive: true, force: true });
});

// The SVG vorplex --nojpg writes for `text`.
function rendered(text) {
  const dir = mkdtempSync(join(scratch, 'render-'));
  writeFileSync(join(dir, 'd.vorplex'), text);
  const run = spawnSync(vorplex, ['--file', 'd.vorplex', '--nojpg'], { cwd: dir });
  assert.equal(run.status, 0, run.stderr.toString());
  return readFileSync(join(dir, 'd.svg'));
}

async function pictureIs(page, svg, what) {
  // The page draws on a canvas; the SVG of what it shows is the renderer's
  // document, which the page hands over on request.
  await page.waitForFunction(async (expected) => {
    if (document.body.dataset.rendered !== document.body.dataset.version) return false;
    const bytes = await document.body.vorplexSvg();
    return bytes.length === expected.length && bytes.every((b, i) => b === expected[i]);
  }, { timeout: 20000, polling: 100 }, Array.from(svg)).catch(() => assert.fail(`the picture never became ${what}`));
}

test('each save of the file shows its new picture, and its findings', async () => {
  const page = await browser.newPage();
  const problems = [];
  const origin = new URL(url).origin;
  page.on('request', (r) => {
    if (!r.url().startsWith(origin) && !/^(blob|data):/.test(r.url())) problems.push(`request: ${r.url()}`);
  });
  page.on('pageerror', (e) => problems.push(`error: ${e.message}`));
  // The one failure expected: the drawing asked for while it is deleted
  // (Chromium logs each failed load as a console error).
  let deleted = false;
  page.on('response', (r) => {
    if (r.status() >= 400 && !(deleted && new URL(r.url()).pathname === '/drawing'))
      problems.push(`response: ${r.status()} ${r.url()}`);
  });
  page.on('console', (m) => {
    if ((m.type() === 'error' || m.type() === 'warning') &&
        !(deleted && m.text().startsWith('Failed to load resource: the server responded with a status of 404')))
      problems.push(`console: ${m.text()}`);
  });
  await page.goto(url);
  const file = join(scratch, 'plan.vorplex');
  await pictureIs(page, rendered(readFileSync(file)), 'the first drawing');
  assert.equal(await page.$eval('#file-name', (e) => e.textContent), 'plan.vorplex');

  const inPlace = 'VPFILE VERSION 2\nVPFILL ON\nVPCIRCLE 100,100,50..0,0,255\n';
  writeFileSync(file, inPlace);
  await pictureIs(page, rendered(inPlace), 'the drawing saved in place');

  // As editors save: a new file renamed over the old one.
  const renamed = 'VPFILE VERSION 2\nVPSQUARE 60,80,90..160,110,60\n';
  writeFileSync(join(scratch, '.plan.vorplex.tmp'), renamed);
  renameSync(join(scratch, '.plan.vorplex.tmp'), file);
  await pictureIs(page, rendered(renamed), 'the drawing renamed over the file');

  writeFileSync(file, 'VPFILE VERSION 3\n1,2,3,4\n');
  await page.waitForFunction(() => [...document.querySelectorAll('#findings li')]
    .some((li) => li.textContent.includes('invalid header')), { timeout: 20000 });

  deleted = true;
  unlinkSync(file);
  await page.waitForFunction(() => document.getElementById('notice').textContent.includes('not there'), { timeout: 20000 });
  const back = 'VPFILE VERSION 2\n100,240,260,240..40,160,40\n';
  writeFileSync(file, back);
  await pictureIs(page, rendered(back), 'the drawing created again');
  deleted = false;
  assert.deepEqual(problems, []);
  await page.close();
});
