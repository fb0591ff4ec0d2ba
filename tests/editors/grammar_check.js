// The TextMate grammar of editors/vscode, run by vscode-textmate with the
// Oniguruma regular expressions that VS Code uses: at each place of
// expectations.txt the innermost scope is the one listed.
//   node tests/editors/grammar_check.js <source dir>
// Needs vscode-textmate and vscode-oniguruma on NODE_PATH (npm ci in a
// copy of this folder; see tests/CMakeLists.txt).
'use strict';
const fs = require('fs');
const path = require('path');
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const source = process.argv[2];
const grammarPath = path.join(source, 'editors/vscode/syntaxes/vorplex.tmLanguage.json');

async function main() {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer);
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) => scopeName === 'source.vorplex'
      ? textmate.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath)
      : null,
  });
  const grammar = await registry.loadGrammar('source.vorplex');

  // The innermost scope of every byte column, line by line, of one file.
  const scopesOf = new Map();
  function scopes(file) {
    if (scopesOf.has(file)) return scopesOf.get(file);
    const lines = fs.readFileSync(path.join(source, file), 'utf8').split('\n');
    let state = textmate.INITIAL;
    const result = lines.map((text) => {
      const { tokens, ruleStack } = grammar.tokenizeLine(text, state);
      state = ruleStack;
      const columns = [];
      for (const token of tokens) {
        for (let i = token.startIndex; i < token.endIndex; i++) {
          columns[i] = token.scopes[token.scopes.length - 1];
        }
      }
      return columns;
    });
    scopesOf.set(file, result);
    return result;
  }

  const table = fs.readFileSync(path.join(__dirname, 'expectations.txt'), 'utf8')
    .split('\n').filter((line) => line.trim() && !line.startsWith('#'));
  let failures = 0;
  for (const row of table) {
    const [file, line, column, , scope] = row.trim().split(/\s+/);
    const expected = scope === '-' ? 'source.vorplex' : scope;
    const found = (scopes(file)[line - 1] || [])[column - 1];
    if (found !== expected) {
      console.error(`FAIL: ${file}:${line}:${column}: scope "${found}", expected "${expected}"`);
      failures++;
    }
  }
  if (failures) process.exit(1);
  console.log(`textmate: ${table.length} places`);
}

main().catch((error) => { console.error(error); process.exit(1); });
