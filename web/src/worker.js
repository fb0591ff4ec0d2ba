// The playground's worker: the WebAssembly module runs here, so that a
// large drawing never holds up typing. One request at a time, answered in
// order: { id, kind: 'render' | 'import' | 'check' | 'vocabulary', bytes,
// name }.
import load from './vorplex.js';

const ready = load();

self.onmessage = async (event) => {
  const { id, kind, bytes, name } = event.data;
  let vorplex;
  try {
    vorplex = await ready;
  } catch (e) {
    self.postMessage({ id, error: `the WebAssembly module did not load: ${e}` });
    return;
  }
  const started = performance.now();
  let result;
  if (kind === 'render') result = vorplex.render(bytes);
  else if (kind === 'import') result = vorplex.importSvg(bytes);
  else if (kind === 'vocabulary') result = vorplex.vocabulary();
  else result = vorplex.check(bytes, name);
  result.milliseconds = performance.now() - started;
  const transfer = [];
  if (result.svg) transfer.push(result.svg.buffer);
  if (result.drawing) transfer.push(result.drawing.buffer);
  self.postMessage({ id, result }, transfer);
};
