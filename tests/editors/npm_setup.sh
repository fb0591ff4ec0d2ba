#!/usr/bin/env bash
# Installs the grammar test's tokenizer (package-lock.json, exactly) into a
# folder of the build tree: npm ci in a copy of this folder's package files.
#   tests/editors/npm_setup.sh <folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1"
cp "$here/package.json" "$here/package-lock.json" "$1/"
cd "$1"
npm ci --no-audit --no-fund --loglevel=error
