#!/usr/bin/env node
// vorplex-import [--check] [-o FILE] [FILE | -]: see filter.mjs.
import { runFilter } from '../filter.mjs';

// The status is set, not exited with, so that standard output is flushed.
process.exitCode = await runFilter('vorplex-import', process.argv.slice(2));
