// Starts vorplex-lsp for the drawings (and SVG files) VS Code opens: the
// findings, hover, completion, colours and quick fixes all come from the
// server; the language, grammar and problem matcher are in package.json.
'use strict';
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const settings = vscode.workspace.getConfiguration('vorplex');
  const command = settings.get('server.path') || 'vorplex-lsp';
  client = new LanguageClient(
    'vorplex',
    'vorplex-lsp',
    { command, args: ['--stdio'] },
    {
      documentSelector: [
        { scheme: 'file', language: 'vorplex' },
        { scheme: 'untitled', language: 'vorplex' },
        { scheme: 'file', pattern: '**/*.svg' },
      ],
      // Sends the `vorplex` settings (vorplex.disable) on start and on
      // each change.
      synchronize: { configurationSection: 'vorplex' },
    },
  );
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
