// The two filters of the package, vorplex-render and vorplex-import: read a
// file or standard input, write the programs' bytes to -o FILE or standard
// output. A failure prints FILE:LINE:COLUMN: error: MESSAGE on standard
// error and ends with status 1; a bad command line ends with status 2.
import { readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { parseArgs } from 'node:util';
import load from './vorplex.mjs';

const kJobs = {
  'vorplex-render': {
    what: 'a drawing into the SVG that `vorplex --nojpg` writes',
    run: (core, bytes) => {
      const r = core.render(bytes);
      return { output: r.svg, diagnostics: r.diagnostics };
    },
  },
  'vorplex-import': {
    what: 'an SVG document into the drawing that `svg2vorplex` writes',
    run: (core, bytes) => {
      const r = core.importSvg(bytes);
      return { output: r.drawing, diagnostics: r.diagnostics };
    },
  },
};

function usage(program) {
  return `Usage: ${program} [--check] [-o FILE] [FILE | -]\n` +
    `Turns ${kJobs[program].what}.\n` +
    '  FILE       the input; - or none for standard input\n' +
    '  -o FILE    write to FILE (replaced only once complete); else standard output\n' +
    '  --check    fail on the checker\'s warnings as on errors\n' +
    '  --version  print the version\n';
}

// Writes `bytes` to `path` in one piece: a file of its own beside it,
// renamed over it, so that a reader never sees half of it.
function writeWhole(path, bytes) {
  const temporary = join(dirname(path), `.${basename(path)}.${process.pid}.tmp`);
  try {
    writeFileSync(temporary, bytes);
    renameSync(temporary, path);
  } catch (e) {
    rmSync(temporary, { force: true });
    throw e;
  }
}

// Runs the filter `program` on `argv`; gives the exit status. Writes only
// through `out` and `err` (streams) and the file that -o names.
export async function runFilter(program, argv, { stdin = 0, out = process.stdout, err = process.stderr } = {}) {
  let args;
  try {
    args = parseArgs({
      args: argv,
      allowPositionals: true,
      options: {
        output: { type: 'string', short: 'o' },
        check: { type: 'boolean' },
        help: { type: 'boolean', short: 'h' },
        version: { type: 'boolean' },
      },
    });
  } catch (e) {
    err.write(`${program}: ${e.message}\n${usage(program)}`);
    return 2;
  }
  const { values, positionals } = args;
  if (values.help) {
    out.write(usage(program));
    return 0;
  }
  if (values.version) {
    const { version } = JSON.parse(readFileSync(new URL('./package.json', import.meta.url)));
    out.write(`${program} ${version}\n`);
    return 0;
  }
  if (positionals.length > 1) {
    err.write(`${program}: one input at most, not ${positionals.length}\n${usage(program)}`);
    return 2;
  }
  const path = positionals[0] ?? '-';
  const name = path === '-' ? '<stdin>' : path;
  let bytes;
  try {
    bytes = readFileSync(path === '-' ? stdin : path);
  } catch (e) {
    err.write(`${program}: ${e.code === 'ENOENT' ? `${path}: no such file` : e.message}\n`);
    return 1;
  }

  const core = await load();
  const { output, diagnostics } = kJobs[program].run(core, bytes);
  // The fatal message where the program writes nothing; with --check, the
  // checker's errors and warnings too.
  const failures = diagnostics.filter((d) =>
    d.rule === 'fatal' || (values.check && d.severity !== 'note'));
  for (const d of failures) {
    const rule = d.rule === 'fatal' ? '' : ` [${d.rule}]`;
    err.write(`${name}:${d.line}:${d.column}: error: ${d.message}${rule}\n`);
  }
  if (output === null || failures.length > 0) return 1;
  if (values.output === undefined || values.output === '-') {
    out.write(output);
    return 0;
  }
  try {
    writeWhole(values.output, output);
  } catch (e) {
    err.write(`${program}: ${e.message}\n`);
    return 1;
  }
  return 0;
}
