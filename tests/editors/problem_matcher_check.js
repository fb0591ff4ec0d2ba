// The problem matcher of editors/vscode/package.json, its pattern applied as
// VS Code applies it (a JavaScript regular expression on each output line):
// each sample message of vorplex-lint gives the listed file, line, column,
// severity, message and rule, and other output gives nothing.
//   node tests/editors/problem_matcher_check.js <source dir>
'use strict';
const fs = require('fs');
const path = require('path');

const manifest = JSON.parse(fs.readFileSync(
  path.join(process.argv[2], 'editors/vscode/package.json'), 'utf8'));
const matcher = manifest.contributes.problemMatchers.find((m) => m.name === 'vorplex-lint');
const pattern = matcher.pattern;
const regexp = new RegExp(pattern.regexp);

// output line, then [file, line, column, severity, message, rule] or null
const cases = [
  ['plan.vorplex:3:1: error: VPCURVE takes one value [field-count]',
    ['plan.vorplex', '3', '1', 'error', 'VPCURVE takes one value', 'field-count']],
  ['dir/a b.vorplex:12:40: warning: colour needs three values [colour]',
    ['dir/a b.vorplex', '12', '40', 'warning', 'colour needs three values', 'colour']],
  ['/abs/pic.svg:1:1: note: [brackets] in the text [svg-text]',
    ['/abs/pic.svg', '1', '1', 'note', '[brackets] in the text', 'svg-text']],
  ['C:\\drawings\\x.vorplex:2:5: error: no header [header]',
    ['C:\\drawings\\x.vorplex', '2', '5', 'error', 'no header', 'header']],
  ['a.vorplex:7:3: warning: no rule given', ['a.vorplex', '7', '3', 'warning', 'no rule given', undefined]],
  ['a.vorplex:7:3: fatal: not a severity [x]', null],
  ['a.vorplex:7: error: no column [x]', null],
  ['Usage: vorplex-lint [options] FILE...', null],
  // The fold line and the source line with its caret: no problem each.
  ['plan.svg: \u2026 and 3,678 more `path-command` findings', null],
  ['VPCIRCLE 330, 240, 30', null],
  ['             ^~~~', null],
  ['a.vorplex:2:1: warning: x [y]', ['a.vorplex', '2', '1', 'warning', 'x', 'y']],
];

// With the checker at hand (the second argument), its own output in the
// brief form with source lines: each finding line is a problem with its
// fields, every other line none.
if (process.argv[3]) {
  const { spawnSync } = require('child_process');
  const os = require('os');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorplex-matcher-'));
  const file = path.join(dir, 'roof.vorplex');
  fs.writeFileSync(file, 'VPFILE VERSION 2\nVPCIRCLE 330, 240, 30\n' + '1,2,3\n'.repeat(8));
  const run = spawnSync(path.resolve(process.argv[3]), ['--show-source', '--max-findings=2', file],
    { encoding: 'utf8' });
  fs.rmSync(dir, { recursive: true, force: true });
  const lines = run.stdout.split('\n').filter((l) => l !== '');
  const finding = /^(.*):(\d+):(\d+): (warning): (.*) \[(read-as-zero|field-count)\]$/;
  if (lines.length !== 2 * 3 + 2 * 3 + 1) {
    console.error(`FAIL: the checker printed ${lines.length} lines:\n${run.stdout}`);
    process.exit(1);
  }
  for (const line of lines) {
    const m = finding.exec(line);
    cases.push([line, m ? m.slice(1, 7) : null]);
  }
}

let failures = 0;
for (const [line, expected] of cases) {
  const m = regexp.exec(line);
  const found = m && ['file', 'line', 'column', 'severity', 'message', 'code'].map((k) => m[pattern[k]]);
  if (JSON.stringify(found) !== JSON.stringify(expected)) {
    console.error(`FAIL: ${JSON.stringify(line)}: got ${JSON.stringify(found)}, expected ${JSON.stringify(expected)}`);
    failures++;
  }
}
if (failures) process.exit(1);
console.log(`problem matcher: ${cases.length} lines`);
