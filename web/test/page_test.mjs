// The playground page in a real browser: Debian's Chromium, headless,
// driven by puppeteer-core, the page opened from file://.
//
//   CHROMIUM=/usr/bin/chromium VORPLEX=... SVG2VORPLEX=... VP_WEB_DIR=build/web \
//     node --test web/test/page_test.mjs
// VP_WEB_SCREENSHOT=path also saves the screenshot taken of the page.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import puppeteer from 'puppeteer-core';

const examples = new URL('../../examples/', import.meta.url);
const planDrawing = readFileSync(new URL('plan.vorplex', examples));
const planSvg = readFileSync(new URL('plan.svg', examples));
const webDir = resolve(process.env.VP_WEB_DIR ?? 'build/web');
const pageUrl = pathToFileURL(join(webDir, 'index.html')).href;
const svg2vorplex = resolve(process.env.SVG2VORPLEX ?? 'build/default/svg2vorplex/svg2vorplex');
const vorplex = resolve(process.env.VORPLEX ?? 'build/default/vorplex/vorplex');
const lint = resolve(process.env.VORPLEX_LINT ?? 'build/default/lint/vorplex-lint');

let browser;
let scratch;
const problems = [];  // requests that left the page, errors, policy breaches

before(async () => {
  assert.ok(existsSync(join(webDir, 'index.html')), `${webDir}/index.html is missing: run make web`);
  scratch = mkdtempSync(join(tmpdir(), 'vorplex-page-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${join(scratch, 'profile')}`];
  // Chromium refuses to run as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args,
    ignoreDefaultArgs: ['--enable-automation'],
  });
});
after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A fresh page on the playground, downloads going to a folder of its own.
async function openPage(url = pageUrl, viewport = { width: 1280, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('request', (r) => {
    if (!/^(file|blob|data):/.test(r.url())) problems.push(`request: ${r.url()}`);
  });
  page.on('pageerror', (e) => problems.push(`error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`console: ${m.text()}`);
  });
  const downloads = mkdtempSync(join(scratch, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(url);
  await rendered(page);
  return { page, downloads };
}

// Waits until the picture shows the editor's text as it is now.
async function rendered(page) {
  await page.waitForFunction(() => {
    const body = document.body.dataset;
    return body.rendered !== undefined && body.rendered === body.version;
  }, { timeout: 20000 });
}

async function editorText(page) {
  return page.evaluate(() => document.body.vorplexEditorText());
}

async function replaceText(page, text) {
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
  await rendered(page);
}

const pictureBytes = async (page) =>
  Buffer.from(await page.evaluate(() => Array.from(document.getElementById('picture').svgBytes)));

async function downloaded(dir, name) {
  const path = join(dir, name);
  for (let i = 0; i < 200 && !existsSync(path); i++) await new Promise((r) => setTimeout(r, 50));
  assert.ok(existsSync(path), `no download ${name} in ${readdirSync(dir)}`);
  return readFileSync(path);
}

describe('the playground page', () => {
  test('typed, the example is drawn as vorplex draws it, and downloads as the same bytes', async () => {
    const { page, downloads } = await openPage();
    await replaceText(page, planDrawing.toString('utf8'));
    assert.equal(await editorText(page), planDrawing.toString('utf8'));
    assert.ok((await pictureBytes(page)).equals(planSvg), 'the SVG on show differs from examples/plan.svg');
    assert.match(await page.$eval('#stats', (e) => e.textContent), /^640 × 480 · 4 shapes · 1 polygon · 4 curves/);
    await page.click('#download-svg');
    assert.ok((await downloaded(downloads, 'plan.svg')).equals(planSvg), 'the downloaded SVG differs');
    await page.click('#save');
    assert.ok((await downloaded(downloads, 'plan.vorplex')).equals(planDrawing));
    // The browser's own rasters: whole images of their kind.
    await page.click('#download-png');
    assert.equal((await downloaded(downloads, 'plan.png')).subarray(1, 4).toString(), 'PNG');
    await page.click('#download-jpg');
    assert.deepEqual([...(await downloaded(downloads, 'plan.jpg')).subarray(0, 3)], [0xff, 0xd8, 0xff]);

    // The screenshot shows a picture, not an empty frame: decoded in the
    // page itself, many pixels are not white and several colours appear.
    const frame = await page.$('#picture');
    const shot = await frame.screenshot({ encoding: 'base64' });
    const seen = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height });
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const { data } = context.getImageData(0, 0, image.width, image.height);
      const colours = new Set();
      let inked = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] < 240 || data[i + 1] < 240 || data[i + 2] < 240) inked++;
        colours.add((data[i] >> 4) * 256 + (data[i + 1] >> 4) * 16 + (data[i + 2] >> 4));
      }
      return { inked: inked / (data.length / 4), colours: colours.size };
    }, shot);
    assert.ok(seen.inked > 0.05 && seen.colours >= 5, `blank picture? ${JSON.stringify(seen)}`);
    if (process.env.VP_WEB_SCREENSHOT) await page.screenshot({ path: process.env.VP_WEB_SCREENSHOT });
    await page.close();
  });

  test('a faulty line gets its finding in the margin beside it, and in the list', async () => {
    const { page } = await openPage();
    await replaceText(page, 'VPFILE VERSION 2\nVPFILL ON\nVPCIRCLE 100,100\nVPSQUARE 10,10,50\n');
    await page.waitForSelector('.cm-lint-marker');
    const [markerTop, lineTop, markers] = await page.evaluate(() => {
      const marker = document.querySelector('.cm-lint-marker');
      const line = [...document.querySelectorAll('.cm-lineNumbers .cm-gutterElement')].find((e) => e.textContent === '3');
      return [marker.getBoundingClientRect().top, line.getBoundingClientRect().top,
        document.querySelectorAll('.cm-lint-marker').length];
    });
    assert.equal(markers, 1);
    assert.ok(Math.abs(markerTop - lineTop) < 3, `marker at ${markerTop}, line 3 at ${lineTop}`);
    const items = await page.$$eval('#findings li', (list) => list.map((e) => e.textContent));
    assert.equal(items.length, 1);
    assert.match(items[0], /^line 3:\d+ warning: .*\[field-count\]$/);
    // The list takes one to the line.
    await page.click('#findings li button');
    assert.equal(await page.$eval('.cm-activeLineGutter', (e) => e.textContent), '3');
    await page.close();
  });

  test('findings are folded as vorplex-lint folds them, and the list and margin filtered by rule', async () => {
    const { page } = await openPage();
    await replaceText(page, `VPFILE VERSION 2\n${'1,2,3\n'.repeat(8)}VPTXT.Top Hi\n`);
    const items = () => page.$$eval('#findings li', (list) => list.map((e) => e.textContent));
    const markers = () => page.$$eval('.cm-lint-marker', (list) => list.length);
    let shown = await items();
    assert.equal(shown.length, 7, shown.join('\n'));
    assert.equal(shown.filter((t) => /\[field-count\]$/.test(t)).length, 5, shown.join('\n'));
    assert.match(shown[5], /^line 10:1 warning: .*\[caption-quotes\]$/);
    assert.equal(shown[6], '\u2026 and 3 more `field-count` findings');
    assert.deepEqual(await page.$$eval('#rule-filter option', (list) => list.map((e) => e.textContent)),
      ['every rule (9)', 'caption-quotes (1)', 'field-count (8)']);
    // Each rule's summary from the checker's table, as vorplex-lint lists it.
    const listed = spawnSync(lint, ['--list-rules'], { encoding: 'utf8' }).stdout;
    const summary = (rule) => listed.split('\n').find((l) => l.startsWith(`${rule}\t`)).split('\t')[2];
    await page.waitForFunction(() => document.querySelector('#rule-filter option[value="field-count"]').title !== '');
    assert.equal(await page.$eval('#rule-filter option[value="field-count"]', (e) => e.title), summary('field-count'));
    assert.equal(await markers(), 6);

    await page.select('#rule-filter', 'caption-quotes');
    shown = await items();
    assert.deepEqual(shown.length, 1, shown.join('\n'));
    assert.match(shown[0], /\[caption-quotes\]$/);
    assert.equal(await markers(), 1);
    // The choice holds while the text changes, and goes once its rule does.
    await page.keyboard.type('1,2\n');
    await rendered(page);
    assert.equal(await page.$eval('#rule-filter', (e) => e.value), 'caption-quotes');
    await replaceText(page, 'VPFILE VERSION 2\n1,2\n');
    assert.equal(await page.$eval('#rule-filter', (e) => e.value), '');
    assert.equal((await items()).length, 1);
    await page.close();
  });

  test('a header the renderer refuses shows its message and no picture; an example brings one back', async () => {
    const { page } = await openPage();
    await replaceText(page, 'VPFILE VERSION 3\n');
    assert.equal(await page.$eval('#fatal', (e) => e.textContent), 'The renderer stops: Invalid file header!');
    assert.equal(await page.$eval('#picture', (e) => e.hasAttribute('src')), false);
    await page.select('#examples', 'plan.vorplex');
    await rendered(page);
    assert.equal(await editorText(page), planDrawing.toString('utf8'));
    assert.ok((await pictureBytes(page)).equals(planSvg));
    assert.equal(await page.$eval('#fatal', (e) => e.hidden), true);
    await page.close();
  });

  test('a dropped SVG is imported as svg2vorplex imports it', async () => {
    const { page, downloads } = await openPage();
    writeFileSync(join(scratch, 'drop.svg'), planSvg);
    const run = spawnSync(svg2vorplex, ['--file', 'drop.svg'], { cwd: scratch });
    assert.equal(run.status, 0, String(run.stderr));
    const imported = readFileSync(join(scratch, 'drop.vorplex'));
    await page.evaluate((bytes) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], 'drop.svg', { type: 'image/svg+xml' }));
      document.querySelector('.cm-content').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, [...planSvg]);
    await page.waitForFunction(() => document.getElementById('file-name').textContent === 'drop.vorplex');
    await rendered(page);
    assert.equal(await editorText(page), imported.toString('utf8'));
    assert.equal(await page.$eval('#import-block', (e) => e.hidden), false);
    await page.click('#save');
    assert.ok((await downloaded(downloads, 'drop.vorplex')).equals(imported));

    // Opened rather than dropped, a document the importer reads in part:
    // its findings are listed with the drawing.
    const faulty = join(scratch, 'faulty.svg');
    writeFileSync(faulty, '<svg xmlns="http://www.w3.org/2000/svg" width="300px" height="200">\n' +
      '<circle cx="50" cy="50" r="20" stroke="rgb(0,0,255)"/>\n<ellipse cx="1" cy="1" rx="2" ry="3"/>\n</svg>\n');
    await (await page.$('#open-file')).uploadFile(faulty);
    await page.waitForFunction(() => document.getElementById('file-name').textContent === 'faulty.vorplex');
    await rendered(page);
    assert.match(await editorText(page), /^VPFILE VERSION 2\n(.*\n)*VPRESDEFINEX 0\n(.*\n)*VPCIRCLE 50,150,20\.\.0,0,255\n/);
    const found = await page.$$eval('#import-findings li', (list) => list.map((e) => e.textContent));
    assert.ok(found.some((f) => /^line 1:\d+ warning: .*\[unit-suffix\]$/.test(f)), found.join('\n'));
    assert.ok(found.some((f) => /^line 3:\d+ warning: .*\[unread-element\]$/.test(f)), found.join('\n'));
    await page.close();
  });

  test('an opened file is rendered and saved as its bytes, not as the editor shows them', async () => {
    const { page, downloads } = await openPage();
    // Line ends of two bytes, and a caption that is not UTF-8.
    const bytes = Buffer.concat([Buffer.from("VPFILE VERSION 2\r\nVPTXT.Top 'caf"), Buffer.from([0xe9, 0xff]),
      Buffer.from("'\r\nVPCIRCLE 100,100,40..0,128,0\r\nVPEXIT\r\n")]);
    writeFileSync(join(scratch, 'latin.vorplex'), bytes);
    const run = spawnSync(vorplex, ['--nojpg', '--file', 'latin.vorplex'], { cwd: scratch });
    assert.equal(run.status, 0, String(run.stderr));
    await (await page.$('#open-file')).uploadFile(join(scratch, 'latin.vorplex'));
    await page.waitForFunction(() => document.getElementById('file-name').textContent === 'latin.vorplex');
    await rendered(page);
    assert.ok((await pictureBytes(page)).equals(readFileSync(join(scratch, 'latin.svg'))));
    assert.match(await page.$eval('#notice', (e) => e.textContent), /not UTF-8/);
    await page.click('#save');
    assert.ok((await downloaded(downloads, 'latin.vorplex')).equals(bytes));
    // Once edited, the editor's text is the drawing.
    await page.click('.cm-content');
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await page.keyboard.type('1,2,3,4');
    await rendered(page);
    assert.equal(await page.$eval('#notice', (e) => e.textContent), '');
    assert.ok((await editorText(page)).endsWith('VPEXIT\r\n1,2,3,4'));
    await page.close();
  });

  test('a share link opens the same drawing', async () => {
    const { page } = await openPage();
    await replaceText(page, "VPFILE VERSION 2\nVPTXT.Top 'Grüße & <links>'\nVPCIRCLE 50,50,20..200,0,0\n");
    const svgBefore = await pictureBytes(page);
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-link').value.includes('#d='));
    const link = await page.$eval('#share-link', (e) => e.value);
    assert.ok(link.startsWith(pageUrl + '#d='), link);
    const { page: second } = await openPage(link);
    assert.equal(await editorText(second), await editorText(page));
    assert.ok((await pictureBytes(second)).equals(svgBefore));
    await page.close();
    await second.close();
  });

  test('at a phone\'s width nothing runs off the side, and the keyboard reaches every control', async () => {
    const { page } = await openPage(pageUrl, { width: 390, height: 844, isMobile: true, hasTouch: true });
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
    await page.setViewport({ width: 1024, height: 768 });
    const reached = new Set();
    for (let i = 0; i < 20; i++) {
      await page.keyboard.press('Tab');
      reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.className));
    }
    for (const id of ['open', 'examples', 'save', 'download-svg', 'download-png', 'download-jpg', 'share'])
      assert.ok(reached.has(id), `Tab never reaches #${id}: ${[...reached]}`);
    assert.ok([...reached].some((c) => c.includes('cm-content')), 'Tab never reaches the editor');
    await page.close();
  });

  test('re-rendering a drawing of 10^4 lines after a keystroke (reported, not a limit)', async (t) => {
    const { page } = await openPage();
    const lines = ['VPFILE VERSION 2', 'VPRESDEFINEX 2000', 'VPRESDEFINEY 2000', 'VPFILL ON'];
    for (let i = 0; lines.length < 10000; i++) {
      const x = (i * 37) % 1900, y = (i * 53) % 1900, c = `..${i % 256},${(i * 7) % 256},${(i * 13) % 256}`;
      lines.push(i % 10 === 0 ? `VPCIRCLE ${x},${y},${5 + (i % 20)}${c}` : `${x},${y},${x + 40},${y + 25}${c}`);
    }
    const file = join(scratch, 'big.vorplex');
    writeFileSync(file, lines.join('\n') + '\n');
    const input = await page.$('#open-file');
    await input.uploadFile(file);
    await page.waitForFunction(() => document.getElementById('file-name').textContent === 'big.vorplex');
    await rendered(page);
    await page.click('.cm-content');
    const samples = [];
    for (let i = 0; i < 5; i++) {
      // A pause as a typist makes one: the page spaces out the loading of
      // large pictures while keystrokes come fast.
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await page.keyboard.press('End');
      await page.evaluate(() => {
        window.keyAt = 0;
        document.addEventListener('keydown', () => { window.keyAt = performance.now(); }, { once: true, capture: true });
      });
      const before = await page.evaluate(() => document.body.dataset.version);
      await page.keyboard.type(String(i));
      await page.waitForFunction((v) => document.body.dataset.version !== v, {}, before);
      await rendered(page);
      samples.push(await page.evaluate(() => [Number(document.body.dataset.resultAt) - window.keyAt,
        Number(document.body.dataset.renderedAt) - window.keyAt]));
    }
    // The SVG's bytes back from the worker, then the picture loaded by the
    // browser from them.
    const median = (k) => samples.map((s) => s[k]).sort((a, b) => a - b)[2].toFixed(0);
    const report = `page, 10^4 lines, median of 5 keystrokes: the new SVG after ${median(0)} ms, ` +
      `the picture loaded after ${median(1)} ms (${samples.map((s) => s[1].toFixed(0)).join(', ')})`;
    t.diagnostic(report);

    // Typing on at 20 keys a second: how long each key waited for the page's
    // thread (the time from the key's event to its handler).
    await page.evaluate(() => {
      window.keyWaits = [];
      document.addEventListener('keydown', (e) => window.keyWaits.push(performance.now() - e.timeStamp), { capture: true });
    });
    await page.keyboard.type('0123456789012345678901234567890123456789', { delay: 50 });
    await rendered(page);
    const waits = (await page.evaluate(() => window.keyWaits)).sort((a, b) => a - b);
    const typing = `typing at 20 keys a second: each key waited ${waits[Math.floor(waits.length / 2)].toFixed(0)} ms ` +
      `(median), ${waits[waits.length - 1].toFixed(0)} ms at most`;
    t.diagnostic(typing);
    await page.close();
  });

  test('no request left the page, and nothing failed in it', () => {
    assert.deepEqual(problems, []);
  });
});
