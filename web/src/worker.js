// The playground's worker: the WebAssembly module runs here, and so does
// the drawing of the picture, on a canvas the page handed over, so that a
// large drawing never holds up typing. Requests are answered in order:
//   { id, kind: 'draw', bytes }    the picture drawn; findings and counts back
//   { id, kind: 'svg', bytes }     the renderer's SVG document
//   { id, kind: 'import' | 'check', bytes, name }
//   { id, kind: 'vocabulary' }    the readers' words and the rules
// and, unanswered, { kind: 'canvas', canvas } and { kind: 'view', view }
// (which part of the drawing the canvas shows, at what scale).
import load from './vorplex.js';
import { drawScene } from './scene.js';

const ready = load();

// A load the page's policy refused in here is told to the page, whose
// console is where one looks (a worker's own is easily missed).
self.addEventListener('securitypolicyviolation', (e) => {
  self.postMessage({ refused: `${e.violatedDirective} refused ${e.blockedURI}` });
});

// The clock's step: browsers coarsen performance.now (Firefox to a whole
// millisecond in a page like this one), and a time shorter than one step
// reads as 0. The smallest change seen in a few ticks is the step.
function clockStep() {
  let step = Infinity;
  for (let i = 0; i < 5; i++) {
    const start = performance.now();
    let now = start;
    while (now === start) now = performance.now();
    step = Math.min(step, now - start);
  }
  return step;
}
const step = clockStep();

let canvas = null;
let context = null;
let view = null;
let shown = null;  // { scene, width, height } of the last drawing, or null
let paintQueued = false;

function paint() {
  paintQueued = false;
  if (!context || !view) return;
  const pixels = (v) => Math.max(1, Math.round(v * view.dpr));
  if (canvas.width !== pixels(view.cssWidth)) canvas.width = pixels(view.cssWidth);
  if (canvas.height !== pixels(view.cssHeight)) canvas.height = pixels(view.cssHeight);
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, canvas.width, canvas.height);
  if (!shown) return;
  const k = view.scale * view.dpr;
  context.setTransform(k, 0, 0, k, view.x * view.dpr, view.y * view.dpr);
  context.save();
  context.beginPath();
  context.rect(0, 0, shown.width, shown.height);
  context.clip();
  drawScene(context, shown.scene, shown.width, shown.height, {
    left: -view.x / view.scale, top: -view.y / view.scale,
    right: (view.cssWidth - view.x) / view.scale, bottom: (view.cssHeight - view.y) / view.scale,
  });
  context.restore();
}

// Views come faster than a large picture is drawn: only the last is.
function queuePaint() {
  if (paintQueued) return;
  paintQueued = true;
  setTimeout(paint, 0);
}

self.onmessage = async (event) => {
  const { id, kind, bytes, name } = event.data;
  if (kind === 'canvas') {
    canvas = event.data.canvas;
    context = canvas.getContext('2d');
    queuePaint();
    return;
  }
  if (kind === 'view') {
    view = event.data.view;
    queuePaint();
    return;
  }
  let vorplex;
  try {
    vorplex = await ready;
    // After a call that ran out of memory: the fresh module, not its failure.
    await vorplex.ready();
  } catch (e) {
    self.postMessage({ id, error: `the WebAssembly module did not load: ${e}` });
    return;
  }
  const started = performance.now();
  let result;
  if (kind === 'draw') {
    const drawn = vorplex.draw(bytes);
    const { scene, ...rest } = drawn;
    result = { ...rest, ok: scene !== null };
    shown = scene ? { scene, width: drawn.width, height: drawn.height } : null;
  } else if (kind === 'svg') {
    result = { svg: vorplex.render(bytes, { findings: false }).svg };
  } else if (kind === 'import') {
    result = vorplex.importSvg(bytes);
  } else if (kind === 'vocabulary') {
    result = vorplex.vocabulary();
  } else {
    result = vorplex.check(bytes, name);
  }
  result.milliseconds = performance.now() - started;
  result.clockStep = step;
  const transfer = [];
  if (result.svg) transfer.push(result.svg.buffer);
  if (result.drawing) transfer.push(result.drawing.buffer);
  self.postMessage({ id, result }, transfer);
  if (kind === 'draw') {
    const paintStarted = performance.now();
    paint();
    self.postMessage({ painted: id, paintMs: performance.now() - paintStarted });
  }
};
