# zsh zsh_candidates.zsh <dir> <dump> <command line>: the candidates that zsh's
# completion system, with the completion functions of <dir> first in fpath,
# offers for the end of the command line, one a line. An interactive zsh
# on a pseudo-terminal gets the line and a Tab; every match that reaches
# compadd is printed as it is added, and the shell exits once completion is
# done. <dump> is compinit's cache of the functions it found, made by
# the first call and read by the next.
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "fpath=($1 \$fpath); PS1=; PS2=; autoload -Uz compinit; compinit -u -d $2"
zpty -w z 'zstyle ":completion:*" list-grouped false; zstyle ":completion:*" insert-tab false'
zpty -w z 'bindkey "^I" complete-word'
# Candidates are caught as completion adds them; the line is never run.
# Calls with -O, -A or -D only filter and add nothing. (The markers are put
# together so that the echo of these lines, which the terminal shows, holds
# none.)
zpty -w z 'compadd() { local a m=1; local -a zcapm; for a; do [[ $a == -[OAD] ]] && m=; done; builtin compadd -A zcapm "$@"; [[ -n $m ]] && print -rl -- "CAN""DIDATE:"${^zcapm}; builtin compadd "$@"; }'
zpty -w z 'comppostfuncs=(zcap_done); zcap_done() { print -r "COMPLETION ""DONE"; exit }; bindkey "^M" undefined; bindkey "^J" undefined'
zpty -w z "$3"$'\t'
local line
local -a found
while zpty -r z line; do
  line=${line//$'\r'/}
  [[ $line == *'COMPLETION DONE'* ]] && break
  [[ $line == *CANDIDATE:* ]] && found+=("${line#*CANDIDATE:}")
done
print -rl -- ${(u)found}
