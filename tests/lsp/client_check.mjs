// A scripted client for vorplex-lsp: protocol messages in, and what comes
// back checked, byte for byte where the bytes are the contract (framing,
// error responses). Everything on standard output must be whole messages.
//   node tests/lsp/client_check.mjs <vorplex-lsp>
import { spawn } from 'node:child_process';
import assert from 'node:assert/strict';

const server = process.argv[2];
const version = process.argv[3];

function frame(body) {
  const bytes = Buffer.from(typeof body === 'string' ? body : JSON.stringify(body));
  return Buffer.concat([Buffer.from(`Content-Length: ${bytes.length}\r\n\r\n`), bytes]);
}

// One run of the server: write, wait for messages, end.
class Run {
  constructor() {
    this.child = spawn(server, ['--stdio'], { stdio: ['pipe', 'pipe', 'pipe'] });
    this.raw = Buffer.alloc(0);  // all of standard output
    this.pending = Buffer.alloc(0);
    this.messages = [];  // each as {raw, json}
    this.waiters = [];
    this.stderr = '';
    this.child.stdout.on('data', (d) => this.take(d));
    this.child.stderr.on('data', (d) => { this.stderr += d; });
    this.exited = new Promise((resolve) => this.child.on('exit', (code) => resolve(code)));
  }
  take(data) {
    this.raw = Buffer.concat([this.raw, data]);
    this.pending = Buffer.concat([this.pending, data]);
    for (;;) {
      const end = this.pending.indexOf('\r\n\r\n');
      if (end < 0) break;
      const header = this.pending.subarray(0, end).toString();
      const m = /^Content-Length: (\d+)$/.exec(header);
      assert.ok(m, `not a header block: ${JSON.stringify(header)}`);
      const length = Number(m[1]);
      if (this.pending.length < end + 4 + length) break;
      const raw = this.pending.subarray(0, end + 4 + length);
      const json = JSON.parse(this.pending.subarray(end + 4, end + 4 + length).toString());
      this.pending = this.pending.subarray(end + 4 + length);
      this.messages.push({ raw: raw.toString(), json });
    }
    this.waiters = this.waiters.filter((w) => !w());
  }
  send(...messages) {
    this.child.stdin.write(Buffer.concat(messages.map((m) => (Buffer.isBuffer(m) ? m : frame(m)))));
  }
  // The first message from `from` on that `test` accepts.
  waitFor(test, what, from = 0) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${what}; got:\n${this.messages.slice(from).map((m) => m.raw).join('\n')}\n${this.stderr}`)), 10000);
      const check = () => {
        const found = this.messages.slice(from).find((m) => test(m.json));
        if (!found) return false;
        clearTimeout(timer);
        resolve(found);
        return true;
      };
      if (!check()) this.waiters.push(check);
    });
  }
  reply(id) {
    return this.waitFor((j) => j.id === id && !('method' in j), `reply ${id}`);
  }
  diagnostics(version, from = 0) {
    return this.waitFor((j) => j.method === 'textDocument/publishDiagnostics' && j.params.version === version,
      `diagnostics of version ${version}`, from);
  }
}

const uri = 'file:///work/plan.vorplex';
const initialize = (id, encodings) => ({
  jsonrpc: '2.0', id, method: 'initialize',
  params: { processId: null, rootUri: null, capabilities: { general: { positionEncodings: encodings } } },
});
const open = (text) => ({
  jsonrpc: '2.0', method: 'textDocument/didOpen',
  params: { textDocument: { uri, languageId: 'vorplex', version: 1, text } },
});

const checks = [];
function check(name, body) { checks.push({ name, body }); }

check('the initialize reply, byte for byte', async () => {
  const run = new Run();
  run.send(initialize(1, ['utf-8', 'utf-16']));
  const r = await run.reply(1);
  const body = '{"id":1,"jsonrpc":"2.0","result":{"capabilities":{"codeActionProvider":{"codeActionKinds":["quickfix"]},'
    + '"colorProvider":true,"completionProvider":{"triggerCharacters":[" "]},"hoverProvider":true,'
    + '"positionEncoding":"utf-8","textDocumentSync":{"change":2,"openClose":true,"save":false}},'
    + `"serverInfo":{"name":"vorplex-lsp","version":"${version}"}}}`;
  assert.equal(r.raw, `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`);
  run.send({ jsonrpc: '2.0', id: 2, method: 'shutdown' }, { jsonrpc: '2.0', method: 'exit' });
  assert.equal(await run.exited, 0);
});

check('malformed and unknown messages get errors and the server goes on', async () => {
  const run = new Run();
  run.send(
    { jsonrpc: '2.0', id: 1, method: 'textDocument/hover', params: {} },  // before initialize
    initialize(2, []),
    Buffer.from('Content-Length: many\r\n\r\n'),
    Buffer.from('Content-Length: 5\r\n\r\n{"a":'),
    frame('[]'),
    { jsonrpc: '2.0', id: 3, method: 'vorplex/nothing' },
    { jsonrpc: '2.0', method: 'vorplex/nothing' },  // an unknown notification: no reply
    { jsonrpc: '2.0', id: 4, method: 'shutdown' },
  );
  await run.reply(4);
  const errors = run.messages.map((m) => m.raw).filter((raw) => raw.includes('"error"'));
  const bodies = [
    '{"error":{"code":-32002,"message":"the server is not initialized"},"id":1,"jsonrpc":"2.0"}',
    '{"error":{"code":-32700,"message":"unreadable message header: Content-Length is no length"},"id":null,"jsonrpc":"2.0"}',
    '{"error":{"code":-32700,"message":"the message is no JSON"},"id":null,"jsonrpc":"2.0"}',
    '{"error":{"code":-32600,"message":"not a JSON-RPC 2.0 message"},"id":null,"jsonrpc":"2.0"}',
    '{"error":{"code":-32601,"message":"no method vorplex/nothing"},"id":3,"jsonrpc":"2.0"}',
  ];
  assert.deepEqual(errors, bodies.map((b) => `Content-Length: ${Buffer.byteLength(b)}\r\n\r\n${b}`));
  run.send({ jsonrpc: '2.0', method: 'exit' });
  assert.equal(await run.exited, 0);
});

check('findings on open, in UTF-16 units by default', async () => {
  const run = new Run();
  // "é" (one UTF-16 unit, two bytes) in a caption before the faulty line.
  run.send(initialize(1, []), open('VPFILE VERSION 2\nVPTXT.Top \'\u00e9\'\n\u00e9,20px,30,40\n'));
  const d = (await run.diagnostics(1)).json.params.diagnostics;
  assert.deepEqual(d.map((x) => [x.code, x.range.start, x.range.end]), [
    ['read-as-zero', { line: 2, character: 0 }, { line: 2, character: 1 }],
    ['read-as-zero', { line: 2, character: 2 }, { line: 2, character: 6 }],
  ]);
  run.child.stdin.end();  // gone without exit
  assert.equal(await run.exited, 1);
});

check('a burst of changes is checked once, at its last version', async () => {
  const run = new Run();
  run.send(initialize(1, []), open('VPFILE VERSION 2\n'));
  await run.diagnostics(1);
  const from = run.messages.length;
  const changes = [];
  for (let v = 2; v <= 21; ++v) {
    changes.push({
      jsonrpc: '2.0', method: 'textDocument/didChange',
      params: {
        textDocument: { uri, version: v },
        contentChanges: [{ range: { start: { line: v - 1, character: 0 }, end: { line: v - 1, character: 0 } }, text: 'x,1,2,3\n' }],
      },
    });
  }
  run.send(...changes);
  const last = (await run.diagnostics(21, from)).json.params;
  const zeros = last.diagnostics.filter((x) => x.code === 'read-as-zero');
  assert.deepEqual(zeros.map((x) => x.range.start.line), Array.from({ length: 20 }, (_, i) => i + 1));
  const published = run.messages.slice(from).filter((m) => m.json.method === 'textDocument/publishDiagnostics');
  assert.ok(published.length < 20, `${published.length} checks for one burst`);
  run.send({ jsonrpc: '2.0', id: 9, method: 'shutdown' }, { jsonrpc: '2.0', method: 'exit' });
  assert.equal(await run.exited, 0);
});

check('hover, completion, colours and a quick fix', async () => {
  const run = new Run();
  run.send(initialize(1, ['utf-32']), open('VPFILE VERSION 2\nVPCIRCLE 1,2,3..0,255,0\nVPSQAURE 1,2,3\n'));
  const doc = { uri };
  run.send(
    { jsonrpc: '2.0', id: 2, method: 'textDocument/hover', params: { textDocument: doc, position: { line: 1, character: 2 } } },
    { jsonrpc: '2.0', id: 3, method: 'textDocument/completion', params: { textDocument: doc, position: { line: 3, character: 0 } } },
    { jsonrpc: '2.0', id: 4, method: 'textDocument/documentColor', params: { textDocument: doc } },
    {
      jsonrpc: '2.0', id: 5, method: 'textDocument/codeAction',
      params: { textDocument: doc, range: { start: { line: 2, character: 0 }, end: { line: 2, character: 0 } }, context: { diagnostics: [] } },
    },
  );
  const hover = (await run.reply(2)).json.result;
  assert.match(hover.contents.value, /^\*\*Circle\*\*: centre \(1, 478\), radius 3, rgb\(0,255,0\), outline only/);
  const labels = (await run.reply(3)).json.result.map((i) => i.label);
  assert.ok(labels.includes('VPCIRCLE') && labels.includes('VPEXIT'), labels.join(' '));
  const colors = (await run.reply(4)).json.result;
  assert.deepEqual(colors, [{ color: { alpha: 1, blue: 0, green: 1, red: 0 }, range: { start: { line: 1, character: 16 }, end: { line: 1, character: 23 } } }]);
  const actions = (await run.reply(5)).json.result;
  assert.deepEqual(actions.map((a) => [a.title, a.edit.changes[uri][0].newText]), [['Change to `VPSQUARE`', 'VPSQUARE']]);
  run.send({ jsonrpc: '2.0', id: 9, method: 'shutdown' }, { jsonrpc: '2.0', method: 'exit' });
  assert.equal(await run.exited, 0);
  // Nothing on standard output but whole messages.
  const whole = run.messages.map((m) => m.raw).join('');
  assert.equal(run.raw.toString(), whole);
  assert.equal(run.stderr, '');
});

let failed = 0;
for (const { name, body } of checks) {
  try {
    await body();
    console.log(`ok: ${name}`);
  } catch (e) {
    failed += 1;
    console.log(`FAIL: ${name}\n${e.stack || e}`);
  }
}
process.exit(failed ? 1 : 0);
