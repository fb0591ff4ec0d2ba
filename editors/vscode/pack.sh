#!/usr/bin/env bash
# Packs the extension as VS Code installs it: this folder copied into
# <stage>, its npm packages installed exactly as package-lock.json pins
# them (from npm's cache when it has them), the client bundled, and the
# .vsix made by VS Code's own packaging tool.
#   editors/vscode/pack.sh <stage dir> <out.vsix> <LICENSE>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stage=$1 out=$2 license=$3
mkdir -p "$stage"
cp -r "$here/package.json" "$here/package-lock.json" "$here/build.mjs" \
  "$here/.vscodeignore" "$here/README.md" "$here/language-configuration.json" \
  "$here/src" "$here/syntaxes" "$stage/"
cp "$license" "$stage/LICENSE"
cd "$stage"
npm ci --prefer-offline --no-audit --no-fund --loglevel=error
node build.mjs
# The client is in the bundle: no node_modules in the package.
npx --no-install vsce package --no-dependencies --allow-missing-repository \
  --out "$out" >/dev/null
