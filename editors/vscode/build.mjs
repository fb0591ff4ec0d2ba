// Bundles the extension and vscode-languageclient into dist/extension.js,
// the one script the package carries; `vscode` is VS Code's own.
//   node build.mjs
import { build } from 'esbuild';

await build({
  entryPoints: ['src/extension.js'],
  bundle: true,
  outfile: 'dist/extension.js',
  platform: 'node',
  target: 'node18',
  format: 'cjs',
  external: ['vscode'],
  minify: true,
  legalComments: 'inline',
  logLevel: 'warning',
});
