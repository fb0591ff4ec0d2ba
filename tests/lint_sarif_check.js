// The checker's SARIF log read as a code-scanning service reads it: valid
// JSON whose objects carry every member that SARIF 2.1.0's schema makes
// required, with values of the kinds it allows, and whose results match the
// checker's own gcc lines one for one.
//   node tests/lint_sarif_check.js <vorplex-lint>
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const lint = path.resolve(process.argv[2]);
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorplex-sarif-'));
process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
fs.writeFileSync(path.join(dir, 'roof plan.vorplex'),
  'VPFILE VERSION 2\nVPCIRCLE 330, 240, 30\n' + '1,2,3\n'.repeat(7) + 'VPTXT.Top Gr\xfc\xdfe\n', 'latin1');
fs.writeFileSync(path.join(dir, 'pic.svg'), '<svg>\n<a></b>');
fs.writeFileSync(path.join(dir, 'clean.vorplex'), 'VPFILE VERSION 2\n1,2,3,4\n');

let failures = 0;
const fail = (what) => { console.error(`FAIL: ${what}`); failures++; };
const run = (args) => spawnSync(lint, args, { cwd: dir, encoding: 'utf8' });

// What the schema requires of an object at `where`: each member present,
// each of the type given ('string', 'integer', 'array', 'object').
function need(object, where, members) {
  if (object === null || typeof object !== 'object' || Array.isArray(object)) {
    fail(`${where} is not an object`);
    return false;
  }
  for (const [name, type] of Object.entries(members)) {
    const v = object[name];
    const ok = type === 'integer' ? Number.isInteger(v)
      : type === 'array' ? Array.isArray(v)
        : type === 'object' ? v !== null && typeof v === 'object' && !Array.isArray(v)
          : typeof v === type;
    if (!ok) fail(`${where}.${name}: not a ${type} (${JSON.stringify(v)})`);
  }
  return true;
}
const levels = new Set(['none', 'note', 'warning', 'error']);
// message: text or id, at least one of them.
function needMessage(m, where) {
  if (need(m, where, {}) && typeof m.text !== 'string' && typeof m.id !== 'string')
    fail(`${where}: neither text nor id`);
}

for (const [args, wantStatus] of [
  [['--format=sarif', 'roof plan.vorplex', 'pic.svg', 'clean.vorplex'], 1],
  [['--format=sarif', '--max-findings=2', 'roof plan.vorplex'], 1],
  [['--format=sarif', 'clean.vorplex'], 0],
  [['--format=sarif', 'clean.vorplex', 'gone.vorplex'], 2],
]) {
  const shown = args.join(' ');
  const r = run(args);
  if (r.status !== wantStatus) fail(`${shown}: status ${r.status}, not ${wantStatus}`);
  let log;
  try {
    log = JSON.parse(r.stdout);
  } catch (e) {
    fail(`${shown}: not JSON: ${e.message}\n${r.stdout}`);
    continue;
  }
  // sarifLog: version "2.1.0" and runs.
  need(log, 'log', { version: 'string', runs: 'array' });
  if (log.version !== '2.1.0') fail(`${shown}: version ${log.version}`);
  if (log.runs.length !== 1) fail(`${shown}: ${log.runs.length} runs`);
  const runObject = log.runs[0];
  // run: tool; tool: driver; toolComponent: name.
  need(runObject, 'run', { tool: 'object', results: 'array', invocations: 'array' });
  need(runObject.tool, 'tool', { driver: 'object' });
  const driver = runObject.tool.driver;
  need(driver, 'driver', { name: 'string', rules: 'array' });
  // reportingDescriptor: id.
  driver.rules.forEach((rule, i) => {
    need(rule, `rules[${i}]`, { id: 'string', shortDescription: 'object', fullDescription: 'object' });
    needMessage(rule.shortDescription, `rules[${i}].shortDescription`);
    if (!levels.has(rule.defaultConfiguration?.level)) fail(`rules[${i}]: level`);
  });
  const ids = driver.rules.map((rule) => rule.id);
  // invocation: executionSuccessful; notification: message.
  runObject.invocations.forEach((inv, i) => {
    need(inv, `invocations[${i}]`, { executionSuccessful: 'boolean' });
    if (inv.executionSuccessful !== (wantStatus !== 2)) fail(`${shown}: executionSuccessful`);
    (inv.toolExecutionNotifications || []).forEach((n, k) => {
      needMessage(n.message, `notifications[${k}].message`);
      if (n.associatedRule && ids[n.associatedRule.index] !== n.associatedRule.id)
        fail(`notifications[${k}]: rule index`);
    });
  });
  // result: message; location, physicalLocation, artifactLocation, region.
  const lines = [];
  runObject.results.forEach((res, i) => {
    const where = `${shown}: results[${i}]`;
    need(res, where, { message: 'object', ruleId: 'string', ruleIndex: 'integer', locations: 'array' });
    needMessage(res.message, `${where}.message`);
    if (!levels.has(res.level)) fail(`${where}: level ${res.level}`);
    if (ids[res.ruleIndex] !== res.ruleId) fail(`${where}: ruleIndex ${res.ruleIndex} is not ${res.ruleId}`);
    const loc = res.locations[0]?.physicalLocation;
    need(loc, `${where}.physicalLocation`, { artifactLocation: 'object', region: 'object' });
    need(loc.artifactLocation, `${where}.artifactLocation`, { uri: 'string' });
    need(loc.region, `${where}.region`, { startLine: 'integer', startColumn: 'integer' });
    if (loc.region.startLine < 1 || loc.region.startColumn < 1) fail(`${where}: region`);
    if ('endColumn' in loc.region && !(loc.region.endColumn > loc.region.startColumn))
      fail(`${where}: endColumn`);
    if (/[^A-Za-z0-9\-._~/%]/.test(loc.artifactLocation.uri)) fail(`${where}: uri ${loc.artifactLocation.uri}`);
    lines.push(`${decodeURIComponent(loc.artifactLocation.uri)}:${loc.region.startLine}:` +
      `${loc.region.startColumn}: ${res.level}: ${res.message.text} [${res.ruleId}]`);
  });
  // The same findings as the gcc form shows, given the same fold.
  const gccArgs = args.map((a) => (a === '--format=sarif' ? '--format=gcc' : a));
  if (!gccArgs.some((a) => a.startsWith('--max-findings'))) gccArgs.unshift('--all');
  const gcc = run(gccArgs).stdout.split('\n').filter((l) => /:\d+:\d+: /.test(l));
  if (JSON.stringify(gcc) !== JSON.stringify(lines))
    fail(`${shown}: results differ from the gcc lines:\n${lines.join('\n')}\n--\n${gcc.join('\n')}`);
}
if (failures) process.exit(1);
console.log('the SARIF log holds what the schema requires');
