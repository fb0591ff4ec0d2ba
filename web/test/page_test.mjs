// The playground page in real browsers: Debian's Chromium and Firefox ESR,
// headless, driven by puppeteer-core, the page opened from file://.
//
//   CHROMIUM=/usr/bin/chromium FIREFOX=/usr/bin/firefox-esr VORPLEX=... \
//     SVG2VORPLEX=... VP_WEB_DIR=build/web node --test web/test/page_test.mjs
// VP_WEB_BROWSERS=chromium (or firefox) runs the tests in one of them.
// VP_WEB_SCREENSHOT=path also saves the screenshot taken of the page.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { deflateRawSync } from 'node:zlib';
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

const kinds = (process.env.VP_WEB_BROWSERS ?? 'chromium,firefox').split(',').filter(Boolean);
let browser;
let kind;
let scratch;
let downloadDir;  // Firefox's one folder for downloads, emptied for each page
const problems = [];  // requests that left the page, errors, policy breaches

async function launch(which) {
  kind = which;
  scratch = mkdtempSync(join(tmpdir(), 'vorplex-page-'));
  const profile = join(scratch, 'profile');
  if (which === 'firefox') {
    // Debian's Firefox ESR, driven through WebDriver BiDi: no download of a
    // browser of puppeteer's own. Downloads go to one folder without a
    // question.
    downloadDir = join(scratch, 'downloads');
    mkdirSync(downloadDir);
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: {
        'browser.download.folderList': 2,
        'browser.download.dir': downloadDir,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.download.start_downloads_in_tmp_dir': false,
        'browser.helperApps.neverAsk.saveToDisk': 'image/svg+xml,text/plain,image/png,image/jpeg,application/octet-stream',
        // Light, whatever the machine's own theme is.
        'layout.css.prefers-color-scheme.content-override': 1,
      },
    });
    return;
  }
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium refuses to run as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args,
    ignoreDefaultArgs: ['--enable-automation'],
  });
}

async function shutDown() {
  await browser?.close();
  browser = null;
  rmSync(scratch, { recursive: true, force: true });
}

// A fresh page on the playground, downloads going to a folder of its own
// (in Firefox, the one folder, emptied).
async function openPage(url = pageUrl, viewport = { width: 1280, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('request', (r) => {
    if (!/^(file|blob|data):/.test(r.url())) problems.push(`${kind} request: ${r.url()}`);
  });
  page.on('pageerror', (e) => problems.push(`${kind} error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`${kind} console: ${m.text()}`);
  });
  // A breach of the page's policy, wherever the browser reports it.
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (e) =>
      console.error(`policy: ${e.violatedDirective} refused ${e.blockedURI}`));
  });
  let downloads = downloadDir;
  if (kind === 'firefox') {
    for (const f of readdirSync(downloadDir)) rmSync(join(downloadDir, f), { force: true });
  } else {
    downloads = mkdtempSync(join(scratch, 'downloads-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  }
  await page.goto(url);
  await rendered(page);
  return { page, downloads };
}

// A page on a system that prefers `scheme` ('light' or 'dark'): Chromium
// emulates it for the page; Firefox takes it as a preference, so it gets a
// browser of its own.
async function pageInScheme(scheme) {
  if (kind !== 'firefox') {
    const { page } = await openPage();
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    return { page, done: () => closePage(page) };
  }
  const mainBrowser = browser;
  browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: mkdtempSync(join(scratch, `profile-${scheme}-`)),
    extraPrefsFirefox: { 'layout.css.prefers-color-scheme.content-override': scheme === 'dark' ? 0 : 1 },
  });
  const { page } = await openPage();
  const own = browser;
  browser = mainBrowser;
  return { page, done: () => own.close() };
}

// Closes a page, and forgets the drawing it kept, so that the next page
// opens with the example again.
async function closePage(page) {
  await page.evaluate(() => localStorage.clear());
  await page.close();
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

// The SVG that the page's downloads and copies give for the drawing now.
const pictureBytes = async (page) => Buffer.from(await page.evaluate(() => document.body.vorplexSvg()));

async function downloaded(dir, name) {
  const path = join(dir, name);
  // Firefox writes a download under another name first, then renames it.
  const done = () => existsSync(path) && !readdirSync(dir).some((f) => f.endsWith('.part'));
  for (let i = 0; i < 200 && !done(); i++) await new Promise((r) => setTimeout(r, 50));
  assert.ok(existsSync(path), `no download ${name} in ${readdirSync(dir)}`);
  return readFileSync(path);
}

// How much of an element's screenshot is inked (not near white), how many
// colours it shows and a sum of its pixels, decoded in the page itself.
async function inkOf(page, selector) {
  const shot = await (await page.$(selector)).screenshot({ encoding: 'base64' });
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height });
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    const colours = new Set();
    let inked = 0;
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] < 240 || data[i + 1] < 240 || data[i + 2] < 240) inked++;
      colours.add((data[i] >> 4) * 256 + (data[i + 1] >> 4) * 16 + (data[i + 2] >> 4));
      sum = (sum * 31 + data[i] + data[i + 1] * 7 + data[i + 2] * 13) % 1000000007;
    }
    return { inked: inked / (data.length / 4), colours: colours.size, sum };
  }, shot);
}

// The clipboard as the page fills it: what it handed over, in order.
async function watchClipboard(page) {
  await page.evaluate(() => {
    window.copiedTexts = [];
    navigator.clipboard.writeText = async (text) => { window.copiedTexts.push(text); };
  });
}

const faultySvg = '<svg xmlns="http://www.w3.org/2000/svg" width="300px" height="200">\n' +
  '<circle cx="50" cy="50" r="20" stroke="rgb(0,0,255)"/>\n<ellipse cx="1" cy="1" rx="2" ry="3"/>\n</svg>\n';

// Opens faultySvg through the file input, and waits for its drawing.
async function importFaulty(page) {
  const faulty = join(scratch, 'faulty.svg');
  writeFileSync(faulty, faultySvg);
  await (await page.$('#open-file')).uploadFile(faulty);
  await page.waitForFunction(() => document.getElementById('file-name').textContent === 'faulty.vorplex');
  await rendered(page);
}

const listed = (page, list) => page.$$eval(`${list} li`, (items) => items.map((e) => e.textContent));

// A link of `bytes` of line ends, compressed as the page compresses.
const linkOf = (bytes) => `${pageUrl}#d=${deflateRawSync(Buffer.alloc(bytes, 10), { level: 9 }).toString('base64url')}`;

// A drawing of `count` lines: circles and segments of many colours over a
// canvas of 2000 × 2000.
function bigDrawing(count) {
  const lines = ['VPFILE VERSION 2', 'VPRESDEFINEX 2000', 'VPRESDEFINEY 2000', 'VPFILL ON'];
  for (let i = 0; lines.length < count; i++) {
    const x = (i * 37) % 1900, y = (i * 53) % 1900, c = `..${i % 256},${(i * 7) % 256},${(i * 13) % 256}`;
    lines.push(i % 10 === 0 ? `VPCIRCLE ${x},${y},${5 + (i % 20)}${c}` : `${x},${y},${x + 40},${y + 25}${c}`);
  }
  return lines.join('\n') + '\n';
}

for (const which of kinds) describe(`the playground page in ${which}`, () => {
  before(async () => {
    assert.ok(existsSync(join(webDir, 'index.html')), `${webDir}/index.html is missing: run make web`);
    await launch(which);
  });
  after(shutDown);

  test('typed, the example is drawn as vorplex draws it, and downloads as the same bytes', async () => {
    const { page, downloads } = await openPage();
    await replaceText(page, planDrawing.toString('utf8'));
    assert.equal(await editorText(page), planDrawing.toString('utf8'));
    assert.ok((await pictureBytes(page)).equals(planSvg), 'the SVG of the page differs from examples/plan.svg');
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

    // The screenshot shows a picture, not an empty frame: many pixels are
    // not white and several colours appear.
    const seen = await inkOf(page, '#picture');
    assert.ok(seen.inked > 0.05 && seen.colours >= 5, `blank picture? ${JSON.stringify(seen)}`);
    if (process.env.VP_WEB_SCREENSHOT) await page.screenshot({ path: `${process.env.VP_WEB_SCREENSHOT.replace(/\.png$/, '')}-${kind}.png` });
    await closePage(page);
  });

  test('the time a render took is one the clock can tell', async () => {
    const { page } = await openPage();
    for (const text of ['VPFILE VERSION 2\nVPCIRCLE 10,10,5\n', planDrawing.toString('utf8')]) {
      await replaceText(page, text);
      const stats = await page.$eval('#stats', (e) => e.textContent);
      // "in 0 ms" or "in 0.0 ms" is what a coarse clock says of a short time.
      assert.match(stats, /rendered in (under \d+(\.\d)? ms|\d+(\.\d)? ms)$/, stats);
      assert.doesNotMatch(stats, /rendered in 0(\.0)? ms/, stats);
    }
    await closePage(page);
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
    const items = await listed(page, '#findings');
    assert.equal(items.length, 1);
    assert.match(items[0], /^line 3:\d+ warning: .*\[field-count\]$/);
    // The list takes one to the line.
    await page.click('#findings li button');
    assert.equal(await page.$eval('.cm-activeLineGutter', (e) => e.textContent), '3');
    await closePage(page);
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
    await closePage(page);
  });

  test('where the renderer stops, one finding says why and its message stands in the picture\'s place', async () => {
    const { page } = await openPage();
    const cases = [
      { text: 'VPFILE VERSION 3\n', fatal: /^Invalid file header!$/, rule: 'header' },
      { text: `VPFILE VERSION 2\n${'x'.repeat(70000)}\n`, fatal: /^Error reading file: /, rule: 'line-length' },
    ];
    for (const c of cases) {
      await page.evaluate((text) => {
        const data = new DataTransfer();
        data.items.add(new File([text], 'stops.vorplex'));
        document.querySelector('.cm-content').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
      }, c.text);
      await page.waitForFunction(() => !document.getElementById('fatal').hidden);
      await rendered(page);
      const message = await page.$eval('#fatal', (e) => e.textContent);
      assert.match(message.replace(/^The renderer stops: /, ''), c.fatal, message);
      const items = await listed(page, '#findings');
      assert.equal(items.length, 1, items.join('\n'));
      assert.match(items[0], new RegExp(`error: .*\\[${c.rule}\\]$`));
      // The message covers the picture's frame inside its border, and no
      // image is there to show as broken.
      const [frame, shown] = await page.evaluate(() => [document.getElementById('picture-frame'),
        document.getElementById('fatal')].map((e) => e.getBoundingClientRect()).map((r) => [r.left, r.top, r.width, r.height]));
      assert.deepEqual(shown.map(Math.round), [frame[0] + 1, frame[1] + 1, frame[2] - 2, frame[3] - 2].map(Math.round));
      assert.equal(await page.$('#picture-frame img'), null);
    }
    await page.select('#examples', 'plan.vorplex');
    await rendered(page);
    assert.equal(await editorText(page), planDrawing.toString('utf8'));
    assert.ok((await pictureBytes(page)).equals(planSvg));
    assert.equal(await page.$eval('#fatal', (e) => e.hidden), true);
    await closePage(page);
  });

  test('a dropped SVG is imported as svg2vorplex imports it; its findings are laid out as the drawing\'s', async () => {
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
    await importFaulty(page);
    assert.match(await editorText(page), /^VPFILE VERSION 2\n(.*\n)*VPRESDEFINEX 0\n(.*\n)*VPCIRCLE 50,150,20\.\.0,0,255\n/);
    const found = await listed(page, '#import-findings');
    assert.ok(found.some((f) => /^line 1:\d+ warning: .*\[unit-suffix\]$/.test(f)), found.join('\n'));
    assert.ok(found.some((f) => /^line 3:\d+ warning: .*\[unread-element\]$/.test(f)), found.join('\n'));
    // Each finding of either list is one row: its place, severity, message
    // and rule run on in one line of text, as in the drawing's list.
    const rows = await page.evaluate(() => [...document.querySelectorAll('#findings .finding, #import-findings .finding')].map((row) => {
      const range = document.createRange();
      range.selectNodeContents(row.firstChild);
      const severity = row.querySelector('[class^="severity-"]');
      return { list: row.closest('ul').id, text: row.textContent, where: range.getBoundingClientRect().top,
        severity: severity.getBoundingClientRect().top, display: getComputedStyle(severity).display };
    }));
    assert.ok(rows.some((r) => r.list === 'import-findings'), JSON.stringify(rows));
    for (const r of rows) {
      assert.equal(r.display, 'inline', r.text);
      assert.ok(Math.abs(r.where - r.severity) < 2, `${r.list}: "${r.text}" splits into lines`);
    }
    await closePage(page);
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
    await closePage(page);
  });

  test('a share link opens the same drawing with its import\'s findings', async () => {
    const { page } = await openPage();
    await importFaulty(page);
    await page.click('.cm-content');
    await page.keyboard.type("VPTXT.Top 'Grüße & <links>'\n");
    await rendered(page);
    const svgBefore = await pictureBytes(page);
    const findingsBefore = await listed(page, '#import-findings');
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-link').value.includes('#d='));
    const link = await page.$eval('#share-link', (e) => e.value);
    assert.ok(link.startsWith(pageUrl + '#d='), link);
    const { page: second } = await openPage(link);
    assert.equal(await editorText(second), await editorText(page));
    assert.ok((await pictureBytes(second)).equals(svgBefore));
    assert.equal(await second.$eval('#import-block', (e) => e.hidden), false);
    assert.deepEqual(await listed(second, '#import-findings'), findingsBefore);
    await page.close();
    await closePage(second);
  });

  test('the drawing survives a reload: kept in the browser, and in the link it came from', async () => {
    const { page } = await openPage();
    const kept = 'VPFILE VERSION 2\nVPCIRCLE 50,50,20..0,0,200\n';
    await replaceText(page, kept);
    await page.waitForFunction(() => document.body.dataset.kept === document.body.dataset.version);
    await page.reload();
    await rendered(page);
    assert.equal(await editorText(page), kept);

    // Opened from a link and edited: reloading that page gives the edit.
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-link').value.includes('#d='));
    const { page: linked } = await openPage(await page.$eval('#share-link', (e) => e.value));
    await linked.click('.cm-content');
    await linked.keyboard.down('Control');
    await linked.keyboard.press('End');
    await linked.keyboard.up('Control');
    await linked.keyboard.type('VPSQUARE 5,5,10\n');
    await rendered(linked);
    await linked.waitForFunction(() => document.body.dataset.kept === document.body.dataset.version);
    await linked.evaluate(() => localStorage.clear());  // only the link can bring it back now
    await linked.reload();
    await rendered(linked);
    assert.equal(await editorText(linked), `${kept}VPSQUARE 5,5,10\n`);
    // Another drawing chosen: the link gives way, and a reload brings that one.
    await linked.select('#examples', 'plan.vorplex');
    await rendered(linked);
    await linked.waitForFunction(() => document.body.dataset.kept === document.body.dataset.version);
    assert.equal(await linked.evaluate(() => location.hash), '');
    await linked.reload();
    await rendered(linked);
    assert.equal(await editorText(linked), planDrawing.toString('utf8'));
    await page.close();
    await closePage(linked);
  });

  test('a link or a file that holds more than the page opens is refused with a notice that stays', async () => {
    // 128 MB of line ends in 0.1 MB of link, and links that are no drawing.
    const cases = [
      { url: linkOf(128 * 1024 * 1024), says: /^the link holds 128 MB: more than the page opens \(32 MB\)$/ },
      { url: `${pageUrl}#d=not*base64`, says: /^the link holds no drawing that can be read$/ },
      { url: `${pageUrl}#d=${Buffer.from('no deflate here').toString('base64url')}`, says: /^the link holds no drawing that can be read$/ },
    ];
    for (const c of cases) {
      const { page } = await openPage(c.url);
      assert.match(await page.$eval('#alert-text', (e) => e.textContent), c.says);
      // The page goes on: the example is there, and a new one loads; the
      // notice stays until it is dismissed.
      assert.equal(await editorText(page), planDrawing.toString('utf8'));
      await replaceText(page, 'VPFILE VERSION 2\nVPCIRCLE 5,5,5\n');
      await page.select('#examples', 'plan.vorplex');
      await rendered(page);
      assert.equal(await page.$eval('#alert', (e) => e.hidden), false);
      await page.click('#alert-dismiss');
      assert.equal(await page.$eval('#alert', (e) => e.hidden), true);
      await closePage(page);
    }
    const { page } = await openPage();
    const large = join(scratch, 'large.vorplex');
    writeFileSync(large, Buffer.alloc(33 * 1024 * 1024, 10));
    await (await page.$('#open-file')).uploadFile(large);
    await page.waitForFunction(() => !document.getElementById('alert').hidden);
    assert.equal(await page.$eval('#alert-text', (e) => e.textContent),
      'large.vorplex holds 33 MB: more than the page opens (32 MB)');
    assert.equal(await editorText(page), planDrawing.toString('utf8'));
    rmSync(large);
    await closePage(page);
  });

  test('the picture zooms with the wheel and the keys, moves, and fits again', async () => {
    const { page } = await openPage();
    const state = () => page.evaluate(() => document.body.vorplexView());
    const fitted = await state();
    assert.equal(fitted.fitted, true);
    const before = await inkOf(page, '#picture');
    await page.focus('#picture-frame');
    await page.keyboard.press('+');
    let now = await state();
    assert.ok(Math.abs(now.scale / fitted.scale - 1.25) < 1e-9, JSON.stringify(now));
    await page.keyboard.press('ArrowLeft');
    assert.equal((await state()).x, now.x + 40);
    // The wheel zooms out about the pointer: the point under it stays.
    const box = await (await page.$('#picture-frame')).boundingBox();
    await page.mouse.move(box.x + box.width / 3, box.y + box.height / 3);
    now = await state();
    await page.mouse.wheel({ deltaY: 100 });
    await page.waitForFunction((s) => document.body.vorplexView().scale < s, {}, now.scale);
    const wheeled = await state();
    const px = box.width / 3 - 1, py = box.height / 3 - 1;  // inside the frame's border
    assert.ok(Math.abs((px - now.x) / now.scale - (px - wheeled.x) / wheeled.scale) < 1.5, JSON.stringify([now, wheeled]));
    assert.ok(Math.abs((py - now.y) / now.scale - (py - wheeled.y) / wheeled.scale) < 1.5, JSON.stringify([now, wheeled]));
    for (let i = 0; i < 4; i++) await page.keyboard.press('+');
    await new Promise((r) => setTimeout(r, 300));
    const zoomed = await inkOf(page, '#picture');
    assert.notEqual(zoomed.sum, before.sum, 'the picture did not change with the zoom');
    await page.keyboard.press('0');
    assert.deepEqual(await state(), fitted);
    await page.click('#zoom-in');
    assert.ok((await state()).scale > fitted.scale);
    await page.click('#zoom-fit');
    assert.deepEqual(await state(), fitted);
    await closePage(page);
  });

  test('the page is dark where the system is, and the theme button sets it either way', async () => {
    const backgrounds = {};
    for (const scheme of ['light', 'dark']) {
      const { page, done } = await pageInScheme(scheme);
      const dark = () => page.evaluate(() => document.body.vorplexView().dark);
      assert.equal(await dark(), scheme === 'dark', scheme);
      backgrounds[scheme] = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      // system -> light -> dark -> system; the choice outlives a reload.
      for (const theme of ['light', 'dark', 'system']) {
        await page.click('#theme');
        assert.equal(await page.$eval('#theme', (e) => e.textContent), `Theme: ${theme}`);
        assert.equal(await dark(), theme === 'system' ? scheme === 'dark' : theme === 'dark', `${scheme}, ${theme}`);
        if (theme !== 'dark') continue;
        await page.reload();
        await rendered(page);
        assert.equal(await page.$eval('#theme', (e) => e.textContent), 'Theme: dark', `${scheme}: not kept`);
        assert.equal(await dark(), true, `${scheme}: not kept`);
      }
      // The picture stays as the SVG has it: white behind the drawing.
      assert.ok((await pictureBytes(page)).equals(planSvg));
      await done();
    }
    assert.notEqual(backgrounds.dark, backgrounds.light);
  });

  test('the copy buttons give the renderer\'s SVG and a Markdown block of the drawing', async () => {
    const { page } = await openPage();
    await watchClipboard(page);
    const copied = async (n) => {
      await page.waitForFunction((k) => window.copiedTexts.length === k, {}, n);
      return page.evaluate(() => window.copiedTexts.at(-1));
    };
    await page.click('#copy-svg');
    assert.equal(await copied(1), planSvg.toString('utf8'));
    await page.click('#copy-markdown');
    assert.equal(await copied(2), `\`\`\`vorplex\n${planDrawing.toString('utf8')}\`\`\`\n`);
    // A drawing with a fence of its own inside gets a longer one.
    const fenced = "VPFILE VERSION 2\nVPTXT.Top '```'\nVPCIRCLE 5,5,5";
    await replaceText(page, fenced);
    await page.click('#copy-markdown');
    assert.equal(await copied(3), `\`\`\`\`vorplex\n${fenced}\n\`\`\`\`\n`);
    assert.match(await page.$eval('#copied', (e) => e.textContent), /copied/);
    await closePage(page);
  });

  test('at a phone\'s width nothing runs off the side, and the keyboard reaches every control', async () => {
    const { page } = await openPage(pageUrl, { width: 390, height: 844, isMobile: true, hasTouch: true });
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
    await page.setViewport({ width: 1024, height: 768 });
    const reached = new Set();
    for (let i = 0; i < 30; i++) {
      await page.keyboard.press('Tab');
      reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.className));
    }
    for (const id of ['open', 'examples', 'save', 'download-svg', 'download-png', 'download-jpg', 'share',
      'copy-svg', 'copy-markdown', 'theme', 'zoom-in', 'zoom-out', 'zoom-fit', 'picture-frame'])
      assert.ok(reached.has(id), `Tab never reaches #${id}: ${[...reached]}`);
    assert.ok([...reached].some((c) => c.includes('cm-content')), 'Tab never reaches the editor');
    await closePage(page);
  });

  for (const lines of [10000, 100000]) {
    test(`re-drawing a drawing of ${lines} lines after a keystroke (reported, not a limit)`, async (t) => {
      const { page } = await openPage();
      const file = join(scratch, `big${lines}.vorplex`);
      writeFileSync(file, bigDrawing(lines));
      await (await page.$('#open-file')).uploadFile(file);
      await page.waitForFunction((n) => document.getElementById('file-name').textContent === n, {}, `big${lines}.vorplex`);
      await rendered(page);
      // To the last line, far below the editor's view: typed onto its colour.
      await page.focus('.cm-content');
      await page.keyboard.down('Control');
      await page.keyboard.press('End');
      await page.keyboard.up('Control');
      await page.keyboard.press('ArrowUp');
      const samples = [];
      for (let i = 0; i < 5; i++) {
        await new Promise((resolve) => setTimeout(resolve, 300));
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
          Number(document.body.dataset.renderedAt) - window.keyAt, Number(document.body.dataset.paintMs)]));
      }
      // The findings and counts back from the worker, then the picture
      // drawn by it on the canvas.
      const median = (k) => samples.map((s) => s[k]).sort((a, b) => a - b)[2].toFixed(0);
      t.diagnostic(`${kind}, ${lines} lines, median of 5 keystrokes: the findings after ${median(0)} ms, ` +
        `the picture on screen after ${median(1)} ms (${samples.map((s) => s[1].toFixed(0)).join(', ')}), ` +
        `of which the worker drew it in ${median(2)} ms`);

      // Typing on at 20 keys a second: how long each key waited for the
      // page's thread (the time from the key's event to its handler).
      await page.evaluate(() => {
        window.keyWaits = [];
        document.addEventListener('keydown', (e) => window.keyWaits.push(performance.now() - e.timeStamp), { capture: true });
      });
      await page.keyboard.type('0123456789012345678901234567890123456789', { delay: 50 });
      await rendered(page);
      const waits = (await page.evaluate(() => window.keyWaits)).sort((a, b) => a - b);
      t.diagnostic(`${kind}, ${lines} lines, typing at 20 keys a second: each key waited ` +
        `${waits[Math.floor(waits.length / 2)].toFixed(0)} ms (median), ${waits[waits.length - 1].toFixed(0)} ms at most`);
      await closePage(page);
    });
  }

  test('no request left the page, and nothing failed in it', () => {
    assert.deepEqual(problems.filter((p) => p.startsWith(`${kind} `)), []);
  });
});
