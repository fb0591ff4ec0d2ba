// The playground page: the editor, the picture, the findings, opening,
// saving, importing and sharing. The WebAssembly module runs in a worker
// (src/worker.js), which the page starts from a blob: the one way a page
// opened from file:// may start one.
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { lintGutter, lintKeymap, setDiagnostics } from '@codemirror/lint';
import { highlightSelectionMatches, searchKeymap } from '@codemirror/search';
import { EditorSelection, EditorState } from '@codemirror/state';
import {
  EditorView, drawSelection, highlightActiveLine, highlightActiveLineGutter, highlightSpecialChars,
  keymap, lineNumbers,
} from '@codemirror/view';
import { tags } from '@lezer/highlight';
import { drawingLanguage } from './drawing-language.js';
import { decodeDrawing, encodeDrawing } from './share.js';

/* global VORPLEX_WORKER_SOURCE, VORPLEX_EXAMPLES */
const examples = VORPLEX_EXAMPLES;
const utf8 = new TextEncoder();
const $ = (id) => document.getElementById(id);

// ---- the worker -------------------------------------------------------------

const worker = new Worker(URL.createObjectURL(new Blob([VORPLEX_WORKER_SOURCE], { type: 'text/javascript' })));
let nextId = 1;
const waiting = new Map();
worker.onmessage = (event) => {
  const { id, result, error } = event.data;
  if (error) {
    // Nothing can be drawn: say so where the picture would be.
    $('fatal').hidden = false;
    $('fatal').textContent = `The page cannot draw: ${error}`;
    return;
  }
  waiting.get(id)(result);
  waiting.delete(id);
};
function ask(kind, bytes, name) {
  const id = nextId++;
  return new Promise((resolve) => {
    waiting.set(id, resolve);
    worker.postMessage({ id, kind, bytes, name });
  });
}

// ---- the drawing's bytes ----------------------------------------------------

// A file opened as it is holds bytes that the editor may not show as they
// are (bytes that are not UTF-8): until the first edit, those bytes, not
// the editor's text, are what is rendered, saved and shared.
let fileBytes = null;
let baseName = 'drawing';

function currentBytes() {
  return fileBytes ?? utf8.encode(view.state.doc.toString());
}

// ---- the editor -------------------------------------------------------------

const highlight = HighlightStyle.define([
  { tag: tags.keyword, color: '#7a3e9d', fontWeight: '600' },
  { tag: tags.meta, color: '#1f5fbf', fontWeight: '600' },
  { tag: tags.string, color: '#2d7a2d' },
  { tag: tags.number, color: '#a14c00' },
  { tag: tags.operator, color: '#b3261e' },
  { tag: tags.atom, color: '#1f5fbf' },
  { tag: tags.punctuation, color: '#5b6270' },
]);

const view = new EditorView({
  parent: $('editor'),
  state: EditorState.create({
    doc: '',
    extensions: [
      // Only a line feed ends a line, as for the renderer: a carriage
      // return stays in its line, where the reader sees it too.
      EditorState.lineSeparator.of('\n'),
      lineNumbers(), highlightActiveLineGutter(), highlightSpecialChars(), history(), drawSelection(),
      highlightActiveLine(), highlightSelectionMatches(), lintGutter(),
      drawingLanguage, syntaxHighlighting(highlight),
      keymap.of([{ key: 'Mod-s', run: () => (saveDrawing(), true), preventDefault: true },
        ...defaultKeymap, ...historyKeymap, ...searchKeymap, ...lintKeymap]),
      EditorView.contentAttributes.of({ 'aria-label': 'Drawing file' }),
      // A file dropped on the editor is opened (or imported), not pasted in.
      EditorView.domEventHandlers({
        drop(event) {
          const file = event.dataTransfer?.files?.[0];
          if (!file) return false;
          event.preventDefault();
          openFile(file);
          return true;
        },
      }),
      EditorView.updateListener.of((update) => {
        if (!update.docChanged) return;
        if (!loading) {
          fileBytes = null;
          $('notice').textContent = '';
        }
        scheduleRender();
      }),
    ],
  }),
});

let loading = false;
function loadDrawing(bytes, name, notice = '') {
  const text = new TextDecoder().decode(bytes);
  const exact = sameBytes(utf8.encode(text), bytes);
  loading = true;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text }, selection: { anchor: 0 } });
  loading = false;
  fileBytes = exact ? null : bytes;
  setName(name);
  $('notice').textContent = notice ||
    (exact ? '' : 'holds bytes that are not UTF-8, shown as \uFFFD: rendered and saved as the file holds them until you edit it');
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

function setName(name) {
  baseName = name.replace(/^.*[\\/]/, '').replace(/\.[^.]*$/, '') || 'drawing';
  $('file-name').textContent = `${baseName}.vorplex`;
}

// ---- rendering as you type ---------------------------------------------------

// One render at a time: edits during a render ask for one more afterwards.
// The short pause lets a burst of keystrokes become one render.
const kPause = 15;
let timer = 0;
let rendering = false;
let again = false;
let version = 0;      // of the editor's text, raised by every edit
let shownVersion = -1; // of the picture on show
let latest = null;    // the last render's result, with its bytes' name
let svgUrl = null;
const renderWaiters = [];

function scheduleRender() {
  version++;
  document.body.dataset.version = String(version);
  clearTimeout(timer);
  timer = setTimeout(startRender, kPause);
}

async function startRender() {
  if (rendering) {
    again = true;
    return;
  }
  rendering = true;
  const asked = version;
  const result = await ask('render', currentBytes());
  rendering = false;
  show(result, asked);
  if (again || asked !== version) {
    again = false;
    startRender();
  } else {
    for (const resolve of renderWaiters.splice(0)) resolve();
  }
}

// Resolves once the picture shows the editor's text as it is now.
function rendered() {
  if (shownVersion === version && !rendering) return Promise.resolve();
  return new Promise((resolve) => renderWaiters.push(resolve));
}

// The browser loads an SVG image on the page's own thread, and a large one
// takes long (a tenth of a second and more for 10^4 elements): after a
// load, the next one waits as long as that one took, so that typing has
// at least half of the time however fast the results come.
let pictureTimer = 0;
let pictureFreeAt = 0;
function showPicture(result, asked) {
  if (svgUrl) URL.revokeObjectURL(svgUrl);
  svgUrl = URL.createObjectURL(new Blob([result.svg], { type: 'image/svg+xml' }));
  const picture = $('picture');
  picture.svgBytes = result.svg;  // what it shows, for a look from outside
  const started = performance.now();
  picture.onload = () => {
    const now = performance.now();
    pictureFreeAt = now + (now - started);
    document.body.dataset.renderedAt = String(now);
    document.body.dataset.rendered = String(asked);
  };
  picture.src = svgUrl;
}

function show(result, asked) {
  document.body.dataset.resultAt = String(performance.now());
  latest = result;
  const fatal = result.diagnostics.find((d) => d.rule === 'fatal');
  $('fatal').hidden = !!result.svg;
  $('fatal').textContent = result.svg ? '' : `The renderer stops: ${fatal ? fatal.message : 'no output'}`;
  clearTimeout(pictureTimer);
  if (result.svg) {
    const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;
    $('stats').textContent = `${result.width} × ${result.height} · ${plural(result.shapes, 'shape', 'shapes')} · ` +
      `${plural(result.polygons, 'polygon', 'polygons')} · ${plural(result.curves, 'curve', 'curves')} · ` +
      `rendered in ${result.milliseconds.toFixed(1)} ms`;
    pictureTimer = setTimeout(() => showPicture(result, asked), Math.max(0, pictureFreeAt - performance.now()));
  } else {
    $('picture').removeAttribute('src');
    $('stats').textContent = 'no picture';
    document.body.dataset.renderedAt = String(performance.now());
    document.body.dataset.rendered = String(asked);
  }
  shownVersion = asked;
  if (asked === version) showFindings(result.diagnostics, result.folded ?? []);
}

// ---- findings ----------------------------------------------------------------

// A finding's place in the editor: its line, and its column counted in
// bytes of UTF-8 (as the checker counts), turned into the editor's offset.
function position(doc, finding) {
  if (finding.line < 1 || doc.lines === 0) return { from: 0, to: 0 };
  const line = doc.line(Math.min(finding.line, doc.lines));
  if (finding.column < 1) return { from: line.from, to: line.to };
  let bytes = 0;
  let offset = 0;
  while (offset < line.text.length && bytes < finding.column - 1) {
    const code = line.text.codePointAt(offset);
    bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    offset += code >= 0x10000 ? 2 : 1;
  }
  const from = line.from + offset;
  return { from, to: from < line.to ? line.to : from };
}

// The folds behind the findings: "… and 3,678 more `path-command`
// findings", as vorplex-lint prints them.
function foldItems(folded) {
  return folded.map((f) => {
    const item = document.createElement('li');
    item.className = 'folded';
    item.append(Object.assign(document.createElement('span'), { textContent: f.message }));
    return item;
  });
}

function findingItems(list, findings, jump, folded = []) {
  list.replaceChildren(...findings.map((f) => {
    const item = document.createElement('li');
    // A finding in the editor's text is a button that goes to its line;
    // one in another file (an imported SVG) is text.
    const button = document.createElement(jump ? 'button' : 'span');
    if (jump) button.type = 'button';
    const where = f.line > 0 ? `line ${f.line}${f.column > 0 ? `:${f.column}` : ''}` : 'file';
    const severity = document.createElement('span');
    severity.className = `severity-${f.severity}`;
    severity.textContent = f.severity;
    const rule = document.createElement('span');
    rule.className = 'rule';
    rule.textContent = f.rule ? ` [${f.rule}]` : '';
    button.append(`${where} `, severity, `: ${f.message}`, rule);
    if (jump) button.addEventListener('click', () => jump(f));
    item.append(button);
    return item;
  }), ...foldItems(folded));
}

// The rule filter: every rule of the findings and folds shown, with its
// count; the choice stays while the drawing changes, as long as the rule
// is found.
let shownFindings = { findings: [], folded: [] };
// Each rule's summary, from the checker's rule table, as the option's tip.
const ruleSummaries = new Map();
ask('vocabulary').then((words) => {
  for (const rule of words.rules ?? []) ruleSummaries.set(rule.name, rule.summary);
  for (const option of $('rule-filter').options) option.title = ruleSummaries.get(option.value) ?? '';
});
function ruleChoices(findings, folded) {
  const counts = new Map();
  for (const f of findings) if (f.rule) counts.set(f.rule, (counts.get(f.rule) ?? 0) + 1);
  for (const f of folded) counts.set(f.rule, (counts.get(f.rule) ?? 0) + f.folded);
  const filter = $('rule-filter');
  const chosen = filter.value;
  const all = [...counts.values()].reduce((a, b) => a + b, 0);
  filter.replaceChildren(new Option(`every rule (${all})`, ''),
    ...[...counts.keys()].sort().map((rule) => Object.assign(new Option(`${rule} (${counts.get(rule)})`, rule),
      { title: ruleSummaries.get(rule) ?? '' })));
  filter.value = counts.has(chosen) ? chosen : '';
  return filter.value;
}

function showFindings(allFindings, allFolded) {
  shownFindings = { findings: allFindings, folded: allFolded };
  const rule = ruleChoices(allFindings, allFolded);
  const findings = rule ? allFindings.filter((f) => f.rule === rule) : allFindings;
  const folded = rule ? allFolded.filter((f) => f.rule === rule) : allFolded;
  const doc = view.state.doc;
  view.dispatch(setDiagnostics(view.state, findings.map((f) => ({
    ...position(doc, f),
    severity: f.severity === 'note' ? 'info' : f.severity,
    message: f.rule ? `${f.message} [${f.rule}]` : f.message,
    source: f.rule,
  }))));
  findingItems($('findings'), findings, (f) => {
    const { from } = position(view.state.doc, f);
    view.dispatch({ selection: EditorSelection.cursor(from), scrollIntoView: true });
    view.focus();
  }, folded);
  if (findings.length === 0) $('findings').replaceChildren(Object.assign(document.createElement('li'), { textContent: 'none' }));
}

// ---- opening, dropping, importing --------------------------------------------

function isSvg(name, bytes) {
  if (/\.svg$/i.test(name)) return true;
  if (/\.vorplex$/i.test(name)) return false;
  const head = new TextDecoder().decode(bytes.subarray(0, 256)).trimStart();
  return head.startsWith('<');
}

async function openFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (isSvg(file.name, bytes)) await importSvg(bytes, file.name);
  else {
    $('import-block').hidden = true;
    loadDrawing(bytes, file.name);
  }
}

async function importSvg(bytes, name) {
  const result = await ask('import', bytes);
  $('import-block').hidden = false;
  findingItems($('import-findings'), result.diagnostics.length ? result.diagnostics
    : [{ line: 0, column: 0, severity: 'note', message: 'imported without findings', rule: '' }], null,
  result.folded ?? []);
  if (result.drawing) loadDrawing(result.drawing, name, `imported from ${name.replace(/^.*[\\/]/, '')}`);
}

$('open').addEventListener('click', () => $('open-file').click());
$('open-file').addEventListener('change', async (event) => {
  const [file] = event.target.files;
  if (file) await openFile(file);
  event.target.value = '';
});
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
});
document.addEventListener('drop', async (event) => {
  const file = event.dataTransfer?.files?.[0];
  if (!file || event.defaultPrevented) return;
  event.preventDefault();
  await openFile(file);
});

// ---- saving and downloading --------------------------------------------------

function download(bytes, name, type) {
  const url = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type }));
  const link = Object.assign(document.createElement('a'), { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

function saveDrawing() {
  download(currentBytes(), `${baseName}.vorplex`, 'text/plain');
}
$('save').addEventListener('click', saveDrawing);
$('download-svg').addEventListener('click', async () => {
  await rendered();
  if (latest?.svg) download(latest.svg, `${baseName}.svg`, 'image/svg+xml');
});

// The browser's own raster of the SVG: drawn on white, at the canvas size
// (at most 8192 pixels a side).
async function downloadRaster(type, extension) {
  await rendered();
  if (!latest?.svg) return;
  const url = URL.createObjectURL(new Blob([latest.svg], { type: 'image/svg+xml' }));
  const image = new Image();
  image.src = url;
  await image.decode();
  URL.revokeObjectURL(url);
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.min(8192, latest.width));
  canvas.height = Math.max(1, Math.min(8192, latest.height));
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, type, 0.9));
  download(blob, `${baseName}.${extension}`);
}
$('rule-filter').addEventListener('change', () => showFindings(shownFindings.findings, shownFindings.folded));
$('download-png').addEventListener('click', () => downloadRaster('image/png', 'png'));
$('download-jpg').addEventListener('click', () => downloadRaster('image/jpeg', 'jpg'));

// ---- examples and sharing ----------------------------------------------------

for (const example of examples) $('examples').append(new Option(example.name, example.name));
$('examples').addEventListener('change', (event) => {
  const example = examples.find((e) => e.name === event.target.value);
  if (example) {
    $('import-block').hidden = true;
    loadDrawing(utf8.encode(example.text), example.name);
  }
  event.target.value = '';  // so that the same example can be chosen again
});

const kLongestLink = 2_000_000;
$('share').addEventListener('click', async () => {
  const fragment = `#d=${await encodeDrawing(currentBytes())}&n=${encodeURIComponent(baseName)}`;
  // Chromium takes URLs of up to 2 MB; a longer one would open empty.
  if (fragment.length > kLongestLink) {
    $('notice').textContent = 'too large to share as a link: save the drawing instead';
    return;
  }
  window.history.replaceState(null, '', fragment);
  $('share-block').hidden = false;
  $('share-link').value = location.href;
  $('share-link').select();
  try {
    await navigator.clipboard.writeText(location.href);
  } catch {
    // No clipboard here (file:// pages often have none): the link is shown.
  }
});

async function start() {
  const fragment = new URLSearchParams(location.hash.slice(1));
  if (fragment.has('d')) {
    try {
      const bytes = await decodeDrawing(fragment.get('d'));
      loadDrawing(bytes, fragment.get('n') || 'drawing', 'from the link');
      return;
    } catch {
      $('notice').textContent = 'the link holds no drawing that can be read';
    }
  }
  const first = examples.find((e) => e.name === 'plan.vorplex') ?? examples[0];
  if (first) loadDrawing(utf8.encode(first.text), first.name);
  else scheduleRender();
}
// The editor's text, for a look from outside (the browser test).
document.body.vorplexEditorText = () => view.state.doc.toString();
start();
