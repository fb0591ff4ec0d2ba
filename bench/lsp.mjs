// vorplex-lsp on a long drawing, as an editor drives it: the figures are
// printed as bench/run prints its own, each against an anchor measured on
// the same machine in the same run.
//   lsp_open_vs_lint_<n>       didOpen to its findings / vorplex-lint on
//                              the file (the check itself)
//   lsp_change_vs_lint_<n>     one keystroke (an incremental change) to
//                              the findings of that version / vorplex-lint
//   lsp_reply_in_check_<n>     a completion asked for right behind a
//                              change, while that change is checked / the
//                              same reply on a two-line drawing (ms)
//   lsp_burst_checks_<n>       checks published for a burst of 50 changes
//                              sent as fast as they are typed (ideal: 1)
// Times are the fastest of `repeat` runs.
//   node bench/lsp.mjs <vorplex-lsp> <vorplex-lint> <drawing> [repeat]
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';

const [server, lint, drawingPath, repeatArg] = process.argv.slice(2);
const repeat = Number(repeatArg || 3);
const text = readFileSync(drawingPath, 'latin1');  // bytes as they are
const lines = (text.match(/\n/g) || []).length;

function frame(message) {
  const body = Buffer.from(JSON.stringify(message), 'utf8');
  return Buffer.concat([Buffer.from(`Content-Length: ${body.length}\r\n\r\n`), body]);
}

class Client {
  constructor() {
    this.child = spawn(server, ['--stdio'], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.pending = Buffer.alloc(0);
    this.listeners = [];
    this.published = [];
    this.child.stdout.on('data', (d) => {
      this.pending = Buffer.concat([this.pending, d]);
      for (;;) {
        const end = this.pending.indexOf('\r\n\r\n');
        if (end < 0) return;
        const length = Number(/Content-Length: (\d+)/.exec(this.pending.subarray(0, end).toString())[1]);
        if (this.pending.length < end + 4 + length) return;
        const json = JSON.parse(this.pending.subarray(end + 4, end + 4 + length).toString());
        this.pending = this.pending.subarray(end + 4 + length);
        if (json.method === 'textDocument/publishDiagnostics') this.published.push(json.params.version);
        this.listeners = this.listeners.filter((l) => !l(json));
      }
    });
  }
  send(...messages) { this.child.stdin.write(Buffer.concat(messages.map(frame))); }
  when(test) { return new Promise((resolve) => this.listeners.push((j) => (test(j) ? (resolve(j), true) : false))); }
  findings(version) { return this.when((j) => j.method === 'textDocument/publishDiagnostics' && j.params.version === version); }
  reply(id) { return this.when((j) => j.id === id && !j.method); }
  async close() {
    this.send({ jsonrpc: '2.0', id: 99999, method: 'shutdown' }, { jsonrpc: '2.0', method: 'exit' });
    await new Promise((resolve) => this.child.on('exit', resolve));
  }
}

const uri = 'file:///bench/d.vorplex';
const open = (body) => ({ jsonrpc: '2.0', method: 'textDocument/didOpen', params: { textDocument: { uri, languageId: 'vorplex', version: 1, text: body } } });
const change = (version, line) => ({
  jsonrpc: '2.0', method: 'textDocument/didChange',
  params: { textDocument: { uri, version }, contentChanges: [{ range: { start: { line, character: 0 }, end: { line, character: 0 } }, text: '1' }] },
});
const completion = (id, line) => ({ jsonrpc: '2.0', id, method: 'textDocument/completion', params: { textDocument: { uri }, position: { line, character: 0 } } });

async function session(body) {
  const c = new Client();
  c.send({ jsonrpc: '2.0', id: 1, method: 'initialize', params: { capabilities: {} } });
  await c.reply(1);
  let t = performance.now();
  c.send(open(body));
  await c.findings(1);
  const openTime = performance.now() - t;
  const middle = Math.floor(body.split('\n').length / 2);
  t = performance.now();
  c.send(change(2, middle));
  await c.findings(2);
  const changeTime = performance.now() - t;
  t = performance.now();
  c.send(change(3, middle), completion(7, middle));
  await c.reply(7);
  const replyTime = performance.now() - t;
  await c.findings(3);
  const before = c.published.length;
  const burst = [];
  for (let v = 4; v < 54; ++v) burst.push(change(v, middle));
  // As typed: 50 keystrokes 20 ms apart.
  for (const m of burst) { c.send(m); await new Promise((r) => setTimeout(r, 20)); }
  await c.findings(53);
  const checks = c.published.length - before;
  await c.close();
  return { openTime, changeTime, replyTime, checks };
}

function lintTime() {
  const t = performance.now();
  spawnSync(lint, [drawingPath], { stdio: 'ignore' });
  return performance.now() - t;
}

const best = { openTime: Infinity, changeTime: Infinity, replyTime: Infinity, checks: Infinity, lint: Infinity, small: Infinity };
for (let i = 0; i < repeat; ++i) {
  const big = await session(text);
  best.lint = Math.min(best.lint, lintTime());
  const small = await session('VPFILE VERSION 2\n1,2,3,4\n');
  for (const k of ['openTime', 'changeTime', 'replyTime', 'checks']) best[k] = Math.min(best[k], big[k]);
  best.small = Math.min(best.small, small.replyTime);
}
const say = (name, value) => console.log(`${name.padEnd(28)} ${value}`);
const ms = (t) => `${t.toFixed(1)} ms`;
say(`lsp_open_vs_lint_${lines}`, `${(best.openTime / best.lint).toFixed(2)} (${ms(best.openTime)}, ${ms(best.lint)}) ${basename(drawingPath)}`);
say(`lsp_change_vs_lint_${lines}`, `${(best.changeTime / best.lint).toFixed(2)} (${ms(best.changeTime)}, ${ms(best.lint)})`);
say(`lsp_reply_in_check_${lines}`, `${ms(best.replyTime)} (two-line drawing: ${ms(best.small)})`);
say(`lsp_burst_checks_${lines}`, `${best.checks} for 50 changes`);
