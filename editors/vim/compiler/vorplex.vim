" Vim compiler file
" Compiler:	vorplex-lint, the checker of vorplex drawings and SVG documents
"
" :compiler vorplex, then :make checks the current file; errors, warnings
" and notes land in the quickfix list as such (:clist, :cnext).

if exists("current_compiler")
  finish
endif
let current_compiler = "vorplex"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

" %:S quotes the name for the shell, blanks and all.
CompilerSet makeprg=vorplex-lint\ %:S
" FILE:LINE:COLUMN: SEVERITY: MESSAGE [RULE]; the summary line per file
" (on standard error, which :make also reads) is left out.
CompilerSet errorformat=%f:%l:%c:\ %trror:\ %m,
                       \%f:%l:%c:\ %tarning:\ %m,
                       \%f:%l:%c:\ %tote:\ %m,
                       \%-G%.%#

let &cpo = s:cpo_save
unlet s:cpo_save
