// The playground page: the editor, the picture, the findings, opening,
// saving, importing and sharing. The WebAssembly module runs in a worker
// (src/worker.js), which the page starts from a blob: the one way a page
// opened from file:// may start one; the worker also draws the picture, on
// the page's canvas handed over to it.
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
import { keepDrawing, keptDrawing } from './keep.js';
import { createPictureView } from './picture-view.js';
import {
  TooLarge, decodeDrawing, decodeImport, encodeDrawing, encodeImport, kMostBytes, megabytes,
} from './share.js';
import { isDark, setUpTheme } from './theme.js';
import { startLive } from './live.js';

/* global VORPLEX_WORKER_SOURCE, VORPLEX_EXAMPLES */
const examples = VORPLEX_EXAMPLES;
const utf8 = new TextEncoder();
const $ = (id) => document.getElementById(id);

// ---- the worker -------------------------------------------------------------

const worker = new Worker(URL.createObjectURL(new Blob([VORPLEX_WORKER_SOURCE], { type: 'text/javascript' })));
let nextId = 1;
const waiting = new Map();
worker.onmessage = (event) => {
  const { id, result, error, painted, paintMs, refused } = event.data;
  if (refused !== undefined) {
    console.error(`The page's worker: ${refused}`);
    return;
  }
  if (painted !== undefined) {
    pictureShown(painted, paintMs);
    return;
  }
  if (error) {
    // Nothing can be drawn: say so where the picture would be.
    $('fatal').hidden = false;
    $('fatal').textContent = `The page cannot draw: ${error}`;
    return;
  }
  waiting.get(id)(result);
  waiting.delete(id);
};
// Resolves to the worker's answer; `sent(id)` learns the request's id.
function ask(kind, bytes, name, sent = () => {}) {
  const id = nextId++;
  sent(id);
  return new Promise((resolve) => {
    waiting.set(id, resolve);
    worker.postMessage({ id, kind, bytes, name });
  });
}

// ---- the picture: a canvas the worker draws on -------------------------------

const offscreen = $('picture').transferControlToOffscreen();
worker.postMessage({ kind: 'canvas', canvas: offscreen }, [offscreen]);
const pictureView = createPictureView($('picture-frame'), $('zoom-level'),
  (view) => worker.postMessage({ kind: 'view', view }));
$('zoom-in').addEventListener('click', () => pictureView.zoomIn());
$('zoom-out').addEventListener('click', () => pictureView.zoomOut());
$('zoom-fit').addEventListener('click', () => pictureView.fit());


// ---- the drawing's bytes ----------------------------------------------------

// A file opened as it is holds bytes that the editor may not show as they
// are (bytes that are not UTF-8): until the first edit, those bytes, not
// the editor's text, are what is rendered, saved and shared.
let fileBytes = null;
let baseName = 'drawing';
// The import the drawing came from: { from, findings }, or null.
let imported = null;

function currentBytes() {
  return fileBytes ?? utf8.encode(view.state.doc.toString());
}

// ---- the editor -------------------------------------------------------------

// The colours are page.css's, light or dark.
const highlight = HighlightStyle.define([
  { tag: tags.keyword, color: 'var(--kw)', fontWeight: '600' },
  { tag: tags.meta, color: 'var(--meta)', fontWeight: '600' },
  { tag: tags.string, color: 'var(--string)' },
  { tag: tags.number, color: 'var(--number)' },
  { tag: tags.operator, color: 'var(--op)' },
  { tag: tags.atom, color: 'var(--meta)' },
  { tag: tags.punctuation, color: 'var(--punct)' },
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
        scheduleKeep();
      }),
    ],
  }),
});

let loading = false;
function loadDrawing(bytes, name, notice = '', from = null) {
  const text = new TextDecoder().decode(bytes);
  const exact = sameBytes(utf8.encode(text), bytes);
  loading = true;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text }, selection: { anchor: 0 } });
  loading = false;
  fileBytes = exact ? null : bytes;
  setName(name);
  showImport(from);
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

// ---- keeping the drawing over a reload -----------------------------------------

// In local storage, a moment after the last edit; and in the link, when
// the page was opened from one, so that reloading the link's page gives
// the drawing as it is now, not as it was shared.
const kKeepPause = 300;
let keepTimer = 0;
let fromLink = false;

function scheduleKeep() {
  clearTimeout(keepTimer);
  keepTimer = setTimeout(keepNow, kKeepPause);
}

// Another drawing replaces the link's: a reload must not bring the link's
// back over the one kept in storage.
function leaveLink() {
  if (!fromLink) return;
  fromLink = false;
  window.history.replaceState(null, '', location.pathname + location.search);
}

async function keepNow() {
  // What is kept is the text of this moment: keys typed while the link is
  // made are kept by the next turn, not claimed by this one.
  const keptVersion = version;
  const what = { name: baseName, imported };
  const kept = keepDrawing(fileBytes ? { ...what, bytes: fileBytes } : { ...what, text: view.state.doc.toString() });
  if (!kept && !$('notice').textContent) $('notice').textContent = 'too large to keep in this browser: save it before you leave';
  if (fromLink) {
    const fragment = await shareFragment();
    if (fragment.length <= kLongestLink) window.history.replaceState(null, '', fragment);
  }
  document.body.dataset.kept = String(keptVersion);
}

// ---- rendering as you type ---------------------------------------------------

// One render at a time: edits during a render ask for one more afterwards,
// so a burst of keystrokes becomes a few renders without a pause of its
// own; the timer only lets the edits of one task (a paste, an undo) end
// before the drawing's bytes are taken.
const kPause = 0;
let timer = 0;
let rendering = false;
let again = false;
let version = 0;      // of the editor's text, raised by every edit
let shownVersion = -1; // of the findings and counts on show
let latest = null;    // the last render's result
const renderWaiters = [];
const askedVersion = new Map();  // a draw request's id -> the version it drew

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
  const result = await askDraw(asked);
  rendering = false;
  show(result, asked);
  if (again || asked !== version) {
    again = false;
    startRender();
  } else {
    for (const resolve of renderWaiters.splice(0)) resolve();
  }
}

// The picture of the editor's text at `asked`: the worker says when it is
// drawn (pictureShown) after it answers.
function askDraw(asked) {
  return ask('draw', currentBytes(), undefined, (id) => askedVersion.set(id, asked));
}

// Resolves once the findings show the editor's text as it is now.
function rendered() {
  if (shownVersion === version && !rendering) return Promise.resolve();
  return new Promise((resolve) => renderWaiters.push(resolve));
}

// The worker drew the picture of request `id`, in `paintMs`.
function pictureShown(id, paintMs) {
  const asked = askedVersion.get(id);
  askedVersion.delete(id);
  if (asked === undefined) return;
  document.body.dataset.paintMs = String(paintMs);
  document.body.dataset.renderedAt = String(performance.now());
  document.body.dataset.rendered = String(asked);
}

// "in 3.2 ms", or "in under 1 ms" where the browser's clock (coarsened in
// some browsers, Firefox's to a millisecond) cannot tell a shorter time.
function took(result) {
  const step = result.clockStep;
  if (result.milliseconds < step) return `in under ${step >= 1 ? step.toFixed(0) : step.toFixed(1)} ms`;
  return `in ${result.milliseconds.toFixed(step >= 1 ? 0 : 1)} ms`;
}

function show(result, asked) {
  document.body.dataset.resultAt = String(performance.now());
  latest = result;
  const fatal = result.diagnostics.find((d) => d.rule === 'fatal');
  // Where the renderer stops, its message stands in the picture's place.
  $('fatal').hidden = result.ok;
  $('fatal').textContent = result.ok ? '' : `The renderer stops: ${fatal ? fatal.message : 'no output'}`;
  if (result.ok) {
    const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;
    $('stats').textContent = `${result.width} × ${result.height} · ${plural(result.shapes, 'shape', 'shapes')} · ` +
      `${plural(result.polygons, 'polygon', 'polygons')} · ${plural(result.curves, 'curve', 'curves')} · ` +
      `rendered ${took(result)}`;
    pictureView.setDrawing(result.width, result.height);
  } else {
    $('stats').textContent = 'no picture';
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

// The program's fatal message and the checker's finding on the same line
// say one thing twice ("Invalid file header!", and the header rule's
// account of it): the list keeps the checker's, which says why, and the
// fatal message stands where the picture would be.
function withoutEchoedFatal(findings) {
  return findings.filter((f) => f.rule !== 'fatal' ||
    !findings.some((g) => g !== f && g.severity === 'error' && g.line === f.line));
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
    const row = document.createElement(jump ? 'button' : 'span');
    row.className = 'finding';
    if (jump) row.type = 'button';
    const where = f.line > 0 ? `line ${f.line}${f.column > 0 ? `:${f.column}` : ''}` : 'file';
    const severity = document.createElement('span');
    severity.className = `severity-${f.severity}`;
    severity.textContent = f.severity;
    const rule = document.createElement('span');
    rule.className = 'rule';
    rule.textContent = f.rule ? ` [${f.rule}]` : '';
    row.append(`${where} `, severity, `: ${f.message}`, rule);
    if (jump) row.addEventListener('click', () => jump(f));
    item.append(row);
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
  const unechoed = withoutEchoedFatal(allFindings);
  const rule = ruleChoices(unechoed, allFolded);
  const findings = rule ? unechoed.filter((f) => f.rule === rule) : unechoed;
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

// The import's findings under the drawing's, or none when the drawing
// came from no import.
function showImport(from) {
  imported = from;
  $('import-block').hidden = !from;
  if (!from) return;
  const findings = withoutEchoedFatal(from.findings);
  findingItems($('import-findings'), findings.length ? findings
    : [{ line: 0, column: 0, severity: 'note', message: 'imported without findings', rule: '' }], null,
  from.folded ?? []);
}

// ---- a notice that stays until it is dismissed ------------------------------

function alertUser(text) {
  $('alert-text').textContent = text;
  $('alert').hidden = false;
}
$('alert-dismiss').addEventListener('click', () => {
  $('alert').hidden = true;
  $('alert-text').textContent = '';
});

// ---- opening, dropping, importing --------------------------------------------

function isSvg(name, bytes) {
  if (/\.svg$/i.test(name)) return true;
  if (/\.vorplex$/i.test(name)) return false;
  const head = new TextDecoder().decode(bytes.subarray(0, 256)).trimStart();
  return head.startsWith('<');
}

async function openFile(file) {
  // Its size is known before a byte is read: one too large is not.
  if (file.size > kMostBytes) {
    alertUser(`${file.name} holds ${megabytes(file.size)}: more than the page opens (${megabytes(kMostBytes)})`);
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  leaveLink();
  if (isSvg(file.name, bytes)) await importSvg(bytes, file.name);
  else loadDrawing(bytes, file.name);
}

async function importSvg(bytes, name) {
  const result = await ask('import', bytes);
  const from = { from: name.replace(/^.*[\\/]/, ''), findings: result.diagnostics, folded: result.folded ?? [] };
  if (!result.drawing) {
    showImport(from);
    return;
  }
  if (result.drawing.length > kMostBytes) {
    alertUser(`the import of ${from.from} holds ${megabytes(result.drawing.length)}: more than the page opens (${megabytes(kMostBytes)})`);
    return;
  }
  loadDrawing(result.drawing, name, `imported from ${from.from}`, from);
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

// ---- saving, downloading and copying ------------------------------------------

function download(bytes, name, type) {
  const url = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type }));
  const link = Object.assign(document.createElement('a'), { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

// The renderer's SVG document of the drawing as it is now, made when it is
// asked for (the picture on show is drawn without it); null where the
// renderer stops.
let svgMade = null;  // { version, svg }
async function currentSvg() {
  await rendered();
  if (!latest?.ok) return null;
  if (svgMade?.version !== version) {
    const at = version;
    const { svg } = await ask('svg', currentBytes());
    svgMade = { version: at, svg };
  }
  return svgMade.svg;
}

function saveDrawing() {
  download(currentBytes(), `${baseName}.vorplex`, 'text/plain');
}
$('save').addEventListener('click', saveDrawing);
$('download-svg').addEventListener('click', async () => {
  const svg = await currentSvg();
  if (svg) download(svg, `${baseName}.svg`, 'image/svg+xml');
});

// The clipboard, where the page may write to it; else the text is shown
// selected, for the user to copy.
async function copyText(text, what) {
  try {
    await navigator.clipboard.writeText(text);
    $('copied').textContent = `${what} copied`;
  } catch {
    $('share-block').hidden = false;
    $('share-link').value = text;
    $('share-link').select();
    $('copied').textContent = `${what} is in the field under the findings: the browser lets the page not copy it`;
  }
}

$('copy-svg').addEventListener('click', async () => {
  const svg = await currentSvg();
  if (svg) await copyText(new TextDecoder().decode(svg), 'the SVG');
});

// A Markdown block of the drawing: a fenced block the length of the
// longest run of backticks in it and one more, so nothing inside ends it.
function markdownBlock(text) {
  const longest = Math.max(2, ...(text.match(/`+/g) ?? []).map((run) => run.length));
  const fence = '`'.repeat(longest + 1);
  return `${fence}vorplex\n${text}${text.endsWith('\n') ? '' : '\n'}${fence}\n`;
}
$('copy-markdown').addEventListener('click', () =>
  copyText(markdownBlock(new TextDecoder().decode(currentBytes())), 'the Markdown block'));

// The browser's own raster of the SVG: drawn on white, at the canvas size
// (at most 8192 pixels a side).
async function downloadRaster(type, extension) {
  const svg = await currentSvg();
  if (!svg) return;
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
  const image = new Image();
  image.src = url;
  await image.decode();
  URL.revokeObjectURL(url);
  const raster = document.createElement('canvas');
  raster.width = Math.max(1, Math.min(8192, latest.width));
  raster.height = Math.max(1, Math.min(8192, latest.height));
  const context = raster.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, raster.width, raster.height);
  context.drawImage(image, 0, 0, raster.width, raster.height);
  const blob = await new Promise((resolve) => raster.toBlob(resolve, type, 0.9));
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
    leaveLink();
    loadDrawing(utf8.encode(example.text), example.name);
  }
  event.target.value = '';  // so that the same example can be chosen again
});

// The link's fragment: the drawing, its name, and the import's findings.
async function shareFragment() {
  let fragment = `#d=${await encodeDrawing(currentBytes())}&n=${encodeURIComponent(baseName)}`;
  if (imported) fragment += `&i=${await encodeImport(imported)}`;
  return fragment;
}

const kLongestLink = 2_000_000;
$('share').addEventListener('click', async () => {
  const fragment = await shareFragment();
  // Chromium takes URLs of up to 2 MB; a longer one would open empty.
  if (fragment.length > kLongestLink) {
    $('notice').textContent = 'too large to share as a link: save the drawing instead';
    return;
  }
  window.history.replaceState(null, '', fragment);
  fromLink = true;
  $('share-block').hidden = false;
  $('share-link').value = location.href;
  $('share-link').select();
  try {
    await navigator.clipboard.writeText(location.href);
  } catch {
    // No clipboard here (file:// pages often have none): the link is shown.
  }
});

// What the page opens with: the link's drawing, else the one kept from the
// last visit, else the bundled example.
async function openLink(fragment) {
  try {
    const bytes = await decodeDrawing(fragment.get('d'));
    const from = fragment.has('i') ? await decodeImport(fragment.get('i')) : null;
    fromLink = true;
    loadDrawing(bytes, fragment.get('n') || 'drawing', 'from the link', from);
    return true;
  } catch (e) {
    if (e instanceof TooLarge) alertUser(`the link holds ${e.message}: more than the page opens (${megabytes(kMostBytes)})`);
    else alertUser('the link holds no drawing that can be read');
    return false;
  }
}

async function start() {
  setUpTheme($('theme'));
  const notice = (text) => { $('notice').textContent = text; };
  if (await startLive({ load: (bytes, name) => loadDrawing(bytes, name, 'live'), notice })) return;
  const fragment = new URLSearchParams(location.hash.slice(1));
  if (fragment.has('d') && await openLink(fragment)) return;
  const kept = keptDrawing();
  if (kept) {
    loadDrawing(kept.bytes, kept.name, '', kept.imported);
    return;
  }
  const first = examples.find((e) => e.name === 'plan.vorplex') ?? examples[0];
  if (first) loadDrawing(utf8.encode(first.text), first.name);
  else scheduleRender();
}
// For a look from outside (the browser test): the editor's text, the SVG
// the downloads give, and what the picture shows.
document.body.vorplexEditorText = () => view.state.doc.toString();
document.body.vorplexSvg = async () => Array.from((await currentSvg()) ?? []);
document.body.vorplexView = () => ({ ...pictureView.state(), dark: isDark() });
start();
