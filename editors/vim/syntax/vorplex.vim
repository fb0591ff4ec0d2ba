" Vim syntax file for vorplex drawings (.vorplex).
"
" A drawing is a header line, then one directive, shape or segment per line
" (leading and trailing blanks do not count), up to an optional VPEXIT;
" the lines behind VPEXIT are never read. Every line is highlighted by what
" the renderer makes of it; a line it can only pass over (a keyword with the
" wrong number of fields, a segment without four coordinates, a shape
" without three values) is an error, and so is a value that leaves its
" setting unchanged. Fill, circle and square lines exist in VERSION 2 only:
" in a VERSION 1 file they are segment lines, as a rule malformed ones.

if exists('b:current_syntax')
  finish
endif

let s:v1 = getline(1) =~# '^VORPLEX FILE FORMAT V1\r\=$'

" A piece between commas: anything but a comma, not running into "..".
let s:piece = '\%(\%(\.\.\)\@![^,]\)*'
let s:suffix = '\%(\.\..*\)\='

" Lowest first: a later item that matches from the same place wins.
syntax match vorplexMalformed '^\s*\S.*$'
execute 'syntax match vorplexSegment "^\s*' . s:piece . ',' . s:piece . ','
      \ . s:piece . ',' . s:piece . s:suffix . '$" contains=vorplexNumber,vorplexColour'

" Keywords match as prefixes: what follows directly belongs to the first
" field. A keyword line of any other shape is passed over.
let s:keywords = ['VPRESDEFINEX', 'VPRESDEFINEY', 'VPMARGIN', 'VPFONTSIZE', 'VPCURVE']
if !s:v1
  let s:keywords += ['VPFILL', 'VPCIRCLE', 'VPSQUARE']
endif
execute 'syntax match vorplexMalformed "^\s*\%(' . join(s:keywords, '\|')
      \ . '\).*$"'

" Numeric directives: the keyword field and one value (two for VPMARGIN);
" a value that is no number leaves the setting as it was.
syntax match vorplexDirective '^\s*VP\%(RESDEFINE[XY]\|FONTSIZE\|CURVE\)\S*\s\+\S\+\s*$'
      \ contains=vorplexKeyword,vorplexBadValue,vorplexValue
syntax match vorplexDirective '^\s*VPMARGIN\S*\s\+\S\+\s\+\S\+\s*$'
      \ contains=vorplexKeyword,vorplexBadValue,vorplexValue
syntax match vorplexBadValue '\s\zs\S\+' contained
syntax match vorplexValue '\s\zs[+-]\=\d\+\ze\%(\s\|$\)' contained
syntax match vorplexKeyword '^\s*\zsVP\%(RESDEFINE[XY]\|MARGIN\|FONTSIZE\|CURVE\|FILL\|CIRCLE\|SQUARE\)' contained

" Captions: the text between the first and the last apostrophe.
syntax match vorplexCaptionLine '^\s*VPTXT\.\%(Top\|Bottom\).*$'
      \ contains=vorplexCaptionKeyword,vorplexCaption
syntax match vorplexCaptionKeyword '^\s*\zsVPTXT\.\%(Top\|Bottom\)' contained
syntax match vorplexCaption "'.*'" contained

if !s:v1
  " Fill mode: ON or OFF in any letter case.
  syntax match vorplexFillLine '^\s*VPFILL\S*\s\+\S\+\s*$'
        \ contains=vorplexKeyword,vorplexBadValue,vorplexFillValue
  syntax match vorplexFillValue '\c\s\zs\%(on\|off\)\ze\s*$' contained
  " Circles and squares: the keyword, one blank, x,y and radius or side.
  execute 'syntax match vorplexShape "^\s*VP\%(CIRCLE\|SQUARE\)[^ ]* ' . s:piece
        \ . ',' . s:piece . ',' . s:piece . s:suffix
        \ . '$" contains=vorplexKeyword,vorplexNumber,vorplexColour'
endif

" Numbers: an optional sign and digits, the whole piece between commas (a
" blank makes the piece no number); anything else there counts as 0.
syntax match vorplexNumber '\%(^\s*\|,\)\@<=[+-]\=\d\+\ze\%(,\|\.\.\|\s*$\)' contained
syntax match vorplexNumber '\%(^\s*VP\%(CIRCLE\|SQUARE\)[^ ]* \)\@<=[+-]\=\d\+\ze\%(,\|\.\.\|\s*$\)' contained
" The colour suffix: "..", then R,G,B; without three pieces the colour is
" black. A further ".." ends the colour part.
syntax match vorplexColour '\.\.' contained nextgroup=vorplexColourValues,vorplexBadColour
execute 'syntax match vorplexColourValues "' . s:piece . ',' . s:piece . ',' . s:piece
      \ . '\%(\.\..*\)\=$" contained contains=vorplexColourNumber'
execute 'syntax match vorplexBadColour "\%(' . s:piece . ',' . s:piece . ',' . s:piece
      \ . '\%(\.\.\|$\)\)\@!.*" contained'
syntax match vorplexColourNumber '\%(\.\.\|,\)\@2<=[+-]\=\d\+\ze\%(,\|\.\.\|\s*$\)' contained

" The end marker, and everything behind it, which is not read.
syntax region vorplexIgnored matchgroup=vorplexExit start='^\s*VPEXIT\s*$' end='\%$'

" The header: line 1 exactly, nothing trimmed.
syntax match vorplexBadHeader '\%1l.*'
syntax match vorplexHeader '\%1l\%(VPFILE VERSION 2\|VORPLEX FILE FORMAT V1\)\r\=$'

syntax sync fromstart

highlight default link vorplexHeader PreProc
highlight default link vorplexBadHeader Error
highlight default link vorplexMalformed Error
highlight default link vorplexKeyword Keyword
highlight default link vorplexCaptionKeyword Keyword
highlight default link vorplexCaption String
highlight default link vorplexValue Number
highlight default link vorplexBadValue Error
highlight default link vorplexFillValue Boolean
highlight default link vorplexNumber Number
highlight default link vorplexColour Delimiter
highlight default link vorplexBadColour Error
highlight default link vorplexColourValues Special
highlight default link vorplexColourNumber Special
highlight default link vorplexExit Statement
highlight default link vorplexIgnored Comment

let b:current_syntax = 'vorplex'
