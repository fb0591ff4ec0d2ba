" Drawing files: by their extension, or by the header line in files whose
" type nothing else recognised.
autocmd BufRead,BufNewFile *.vorplex setfiletype vorplex
autocmd BufRead * if did_filetype() == 0 && getline(1) =~# '^\%(VPFILE VERSION 2\|VORPLEX FILE FORMAT V1\)\r\=$' | setfiletype vorplex | endif
