// The two filters of the package, vorplex-render and vorplex-import, as the
// native filters of the same names run: read a file or standard input
// (`-` or none), write the programs' bytes to -o FILE or standard output.
// Where the program would fail, the checker's error for the input goes to
// standard error as vorplex-lint prints it, with status 1; --check prints
// every finding first and fails on an error or a warning; a bad command
// line ends with status 2.
import { readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { parseArgs } from 'node:util';
import load from './vorplex.mjs';

const kJobs = {
  'vorplex-render': {
    what: 'Renders the drawing in FILE (standard input for - or none) to the SVG ' +
      'that vorplex --nojpg writes,\non standard output or into the -o file.',
    run: (core, bytes) => {
      const r = core.render(bytes);
      return { output: r.svg, diagnostics: r.diagnostics };
    },
  },
  'vorplex-import': {
    what: 'Imports the SVG document in FILE (standard input for - or none) as the ' +
      'drawing that svg2vorplex\nwrites, on standard output or into the -o file.',
    run: (core, bytes) => {
      const r = core.importSvg(bytes);
      return { output: r.drawing, diagnostics: r.diagnostics };
    },
  },
};

// How standard input is named in the findings, as compilers name it.
const kStandardInputName = '<stdin>';

const usage = (program) => `Usage: ${program} [--check] [-o FILE] [FILE]\n`;
const formatted = (name, d) => `${name}:${d.line}:${d.column}: ${d.severity}: ${d.message} [${d.rule}]\n`;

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
        o: { type: 'string', short: 'o' },
        check: { type: 'boolean' },
        help: { type: 'boolean', short: 'h' },
        version: { type: 'boolean' },
      },
    });
  } catch (e) {
    err.write(`${e.message}\n${usage(program)}`);
    return 2;
  }
  const { values, positionals } = args;
  if (values.help) {
    out.write(`${usage(program)}${kJobs[program].what}\n` +
      '  --check    fail on the checker\'s errors and warnings\n' +
      '  -o FILE    write the output to FILE (- for standard output)\n' +
      '  --version  print the version and exit\n');
    return 0;
  }
  if (values.version) {
    const { version } = JSON.parse(readFileSync(new URL('./package.json', import.meta.url)));
    out.write(`${program} ${version}\n`);
    return 0;
  }
  if (positionals.length > 1) {
    err.write(usage(program));
    return 2;
  }
  const input = positionals[0] ?? '-';
  const name = input === '-' ? kStandardInputName : input;
  let bytes;
  try {
    bytes = readFileSync(input === '-' ? stdin : input);
  } catch (e) {
    err.write(`${program}: ${e.message}\n`);
    return 1;
  }

  const core = await load();
  const { output, diagnostics } = kJobs[program].run(core, bytes);
  // The program's own fatal message comes first; the checker's follow.
  const fatal = diagnostics.find((d) => d.rule === 'fatal');
  const findings = diagnostics.filter((d) => d.rule !== 'fatal');
  if (values.check) {
    err.write(findings.map((d) => formatted(name, d)).join(''));
    if (findings.some((d) => d.severity !== 'note')) return 1;
  }
  if (output === null) {
    // Where the program fails the checker has its error, in its words.
    const errors = findings.filter((d) => d.severity === 'error');
    err.write(errors.length > 0 ? errors.map((d) => formatted(name, d)).join('')
      : `${name}:${fatal.line}:${fatal.line === 0 ? 0 : 1}: error: ${fatal.message}\n`);
    return 1;
  }
  if (values.o === undefined || values.o === '' || values.o === '-') {
    out.write(output);
    return 0;
  }
  try {
    writeWhole(values.o, output);
  } catch (e) {
    err.write(`${program}: ${e.message}\n`);
    return 1;
  }
  return 0;
}
