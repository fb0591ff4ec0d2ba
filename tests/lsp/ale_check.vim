" Vim with ALE (Debian's vim-ale) and the users' README's recipe for
" vorplex-lsp, word for word: the faulty drawing opened, linted, and its
" location list written to $OUT, a finding a line.
set nocompatible
let &runtimepath = '/usr/share/vim-ale,' . &runtimepath
filetype plugin on
runtime plugin/ale.vim
call ale#linter#Define('vorplex', {
\   'name': 'vorplex-lsp',
\   'lsp': 'stdio',
\   'executable': 'vorplex-lsp',
\   'command': '%e --stdio',
\   'project_root': {buffer -> fnamemodify(bufname(buffer), ':p:h')},
\})
edit faulty.vorplex
set filetype=vorplex
ALELint
" Jobs and their callbacks run while Vim sleeps.
let s:waited = 0
while s:waited < 200 && len(getloclist(0)) < 2
  sleep 50m
  let s:waited += 1
endwhile
call writefile(map(getloclist(0), {_, e -> e.lnum . ':' . e.col . ' ' . e.type . ' ' . e.text}), $OUT)
qall!
