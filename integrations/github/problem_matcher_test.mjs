// The problem matchers of vorplex-lint.json applied as the Actions runner
// applies them (each output line against each matcher's pattern, the
// matcher's own severity for what it matches) to what vorplex-lint really
// prints, standard error included: every finding gives one annotation of
// its own severity (a note a notice) with its file, line, column, message
// and rule, and no other line gives one. The findings to expect come from
// the checker's own records (the module's check).
//
//   VORPLEX_LINT=... VP_WEB_DIR=build/web node --test integrations/github/problem_matcher_test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

const here = dirname(fileURLToPath(import.meta.url));
const lint = resolve(process.env.VORPLEX_LINT);
const load = (await import(join(resolve(process.env.VP_WEB_DIR), 'vorplex.mjs'))).default;
const vorplex = await load();
const { problemMatcher: matchers } = JSON.parse(readFileSync(join(here, 'vorplex-lint.json'), 'utf8'));
const kSeverity = { error: 'error', warning: 'warning', note: 'notice' };

const kFiles = {
  'shed plan.vorplex': 'VPFILE VERSION 2\nVPTXT.Top \'Garden shed\'\nVPCIRCLE 330, 240, 30\n' +
    '150.5,100,300,100..120,80,40\nVPSQAURE 100,100,50\n100,200,200,300..200,0,0\n' +
    '200,300,300,200..200,0,0\n300,200,100,200..200,0,0\nVPRESDEFINEY 600\nVPEXIT\n',
  'bad.vorplex': 'VPFILE VERSION 7\n',
  'empty.vorplex': '',
  'pic.SVG': '<svg width="10pt" height="10"><line x1="1" y1="2" x2="3" y2="4" stroke="navy"/>\n<text',
};

// What the runner makes of one output line: the first matcher that
// matches, as an annotation, or null.
function annotate(line) {
  for (const m of matchers) {
    const p = m.pattern[0];
    const found = new RegExp(p.regexp).exec(line);
    if (found) {
      return {
        severity: m.severity, file: found[p.file], line: Number(found[p.line]),
        column: Number(found[p.column]), message: found[p.message], code: found[p.code],
      };
    }
  }
  return null;
}

test('each finding vorplex-lint prints is one annotation of its severity', () => {
  const work = mkdtempSync(join(tmpdir(), 'vorplex-matcher-'));
  try {
    for (const [name, content] of Object.entries(kFiles)) writeFileSync(join(work, name), content);
    const names = Object.keys(kFiles);
    const run = spawnSync(lint, names, { cwd: work, encoding: 'utf8' });
    assert.equal(run.status, 1, run.stderr);
    const annotations = (run.stdout + run.stderr).split('\n').map(annotate).filter(Boolean);

    const expected = names.flatMap((name) =>
      vorplex.check(readFileSync(join(work, name)), name).diagnostics.map((d) => ({
        severity: kSeverity[d.severity], file: name, line: d.line, column: d.column,
        message: d.message, code: d.rule,
      })));
    assert.ok(expected.some((a) => a.severity === 'notice'), 'no note among the cases');
    assert.ok(expected.some((a) => a.severity === 'error'), 'no error among the cases');
    assert.deepEqual(annotations, expected);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

test('lines that are no finding give no annotation', () => {
  const cases = [
    'shed.vorplex: 4 warnings, 2 notes',
    'vorplex-lint: cannot read missing.vorplex: No such file or directory',
    'a.vorplex:7: error: no column [x]',
    'a.vorplex:7:3: fatal: not a severity [x]',
    'Usage: vorplex-lint [--version] FILE...',
  ];
  for (const line of cases) assert.equal(annotate(line), null, line);
});
