// The programs' own code in WebAssembly, as an ES module for the page, its
// worker and node alike: load() resolves to { render, draw, importSvg,
// vocabulary, check, ready }.
// Every call takes bytes (a Uint8Array; a string is encoded as UTF-8 once)
// and gives bytes: nothing is decoded on the way, so a caption's invalid
// UTF-8 reaches the writer's repair as the file holds it.
import createCore from 'vorplex-wasm';

/* global VORPLEX_WASM_BASE64 */
// The module's bytes travel inside this script and are handed over as
// they are: no URL is fetched, not even a data: one, so a page whose
// policy allows no connection at all can load it.
let wasmBytes = null;
function wasmBinary() {
  if (wasmBytes === null) {
    const binary = atob(VORPLEX_WASM_BASE64);
    wasmBytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) wasmBytes[i] = binary.charCodeAt(i);
  }
  return wasmBytes;
}
// locateFile: the module would otherwise work out where its wasm lies from
// a URL that a bundled worker does not have.
const startCore = () => createCore({ wasmBinary: wasmBinary(), locateFile: (name) => name });
const utf8 = new TextEncoder();
const text = new TextDecoder();

function toBytes(input, what) {
  if (input instanceof Uint8Array) return input;
  if (typeof input === 'string') return utf8.encode(input);
  if (input instanceof ArrayBuffer) return new Uint8Array(input);
  if (ArrayBuffer.isView(input))
    return new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
  throw new TypeError(`${what} must be a Uint8Array or a string`);
}

// The findings the module wrote, as vorplex-lint --format=json writes them
// (one object a line): the fatal message and each finding shown go to
// `findings` ({ line, column, endColumn where known, severity, rule,
// message }), each fold to `folded` ({ rule, severity, folded, message }).
function readFindings(bytes) {
  const findings = [];
  const folded = [];
  for (const line of text.decode(bytes).split('\n')) {
    if (line === '') continue;
    const { file, ...finding } = JSON.parse(line);
    (finding.folded === undefined ? findings : folded).push(finding);
  }
  return { findings, folded };
}

// What a call gives when the module itself failed (out of memory is the one
// way): the renderer's and importer's words for it.
const kOutOfMemory = 'Out of memory: the system refused to give the run more memory';

// Loads the module. The calls of the object it gives are synchronous. A call
// that runs the module out of memory gives that fatal message; the module
// is then loaded afresh in the background, and calls made before that is
// done give the same message: ready() resolves once it is there again, so
// that a caller that waits for it never sees a failure that is over.
export default async function load() {
  // expat seeds its hash salt from Web Crypto, which node 18 keeps in a
  // module of its own rather than as a global.
  if (typeof globalThis.crypto?.getRandomValues !== 'function' && typeof process === 'object') {
    const { webcrypto } = await import('node:crypto');
    globalThis.crypto = webcrypto;
  }
  let core = await startCore();
  let coming = null;  // the fresh module after a failure, until it is there
  const failed = () => ({
    output: null,
    findings: [{ line: 0, column: 0, severity: 'error', message: kOutOfMemory, rule: 'fatal' }],
    folded: [],
    numbers: [0, 0, 0, 0, 0, 0],
  });

  // Runs one exported function over `inputs` copied into the module's
  // memory; gives the output bytes (or null), the findings, the folds and
  // the numbers.
  function call(name, inputs, ...flags) {
    if (core === null) return failed();
    const pointers = [];
    try {
      const args = [];
      for (const bytes of inputs) {
        const p = core._vpw_alloc(bytes.length);
        pointers.push(p);
        core.HEAPU8.set(bytes, p);
        args.push(p, bytes.length);
      }
      const result = core['_' + name](...args, ...flags);
      const heap = core.HEAPU8;  // after the call: memory may have grown
      const ok = core._vpw_ok(result) === 1;
      const outAt = core._vpw_output(result);
      const output = ok ? heap.slice(outAt, outAt + core._vpw_output_size(result)) : null;
      const findingsAt = core._vpw_findings(result);
      const { findings, folded } = readFindings(heap.subarray(findingsAt, findingsAt + core._vpw_findings_size(result)));
      const numbers = Array.from(new Float64Array(heap.buffer, core._vpw_numbers(result), 6));
      core._vpw_free(result);
      for (const p of pointers) core._vpw_release(p);
      return { output, findings, folded, numbers };
    } catch (e) {
      // The module aborted (it has no exceptions to recover with).
      core = null;
      coming = startCore().then((fresh) => {
        core = fresh;
        coming = null;
      });
      return failed();
    }
  }

  return {
    // { svg, diagnostics, folded, width, height, shapes, polygons, curves };
    // with { findings: false } the checker does not run, and the
    // diagnostics hold only the renderer's fatal message, if any. The
    // checker's findings are folded as vorplex-lint folds them: of each
    // rule the first five, the rest counted in `folded`.
    render(drawing, { findings = true } = {}) {
      const r = call('vpw_render', [toBytes(drawing, 'drawing')], findings ? 1 : 0);
      const [width, height, shapes, polygons, curves] = r.numbers;
      return { svg: r.output, diagnostics: r.findings, folded: r.folded, width, height, shapes, polygons, curves };
    },
    // { scene, diagnostics, folded, width, height, shapes, polygons, curves }: what
    // render's SVG would show, as drawing operations for a canvas (see
    // scene.js), from the same one reading, with no SVG text made.
    draw(drawing, { findings = true } = {}) {
      const r = call('vpw_draw', [toBytes(drawing, 'drawing')], findings ? 1 : 0);
      const [width, height, shapes, polygons, curves, opsSize] = r.numbers;
      let scene = null;
      if (r.output) {
        const ops = new Float64Array(r.output.buffer, r.output.byteOffset, opsSize / 8);
        scene = { ops, texts: r.output.subarray(opsSize) };
      }
      return { scene, diagnostics: r.findings, folded: r.folded, width, height, shapes, polygons, curves };
    },
    // { drawing, diagnostics, folded }
    importSvg(svg) {
      const r = call('vpw_import', [toBytes(svg, 'svg')]);
      return { drawing: r.output, diagnostics: r.findings, folded: r.folded };
    },
    // { headers, endMarker, keywords, importedElements, rules }: the
    // readers' words, and the checker's rules ({ name, severity, summary }).
    vocabulary() {
      const r = call('vpw_vocabulary', []);
      return JSON.parse(text.decode(r.output));
    },
    // { diagnostics, folded }
    check(bytes, name) {
      const r = call('vpw_check', [toBytes(bytes, 'bytes'), toBytes(String(name ?? ''), 'name')]);
      return { diagnostics: r.findings, folded: r.folded };
    },
    // Resolves once the module can be called: at once, unless a failure's
    // fresh module is still loading.
    ready() {
      return coming ?? Promise.resolve();
    },
  };
}
