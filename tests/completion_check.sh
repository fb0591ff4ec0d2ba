#!/usr/bin/env bash
# The shell completions of completions/, run by each real shell on sample
# command lines in a directory of known files:
#   bash: bash-completion loaded, then our script; COMP_WORDS, COMP_CWORD,
#         COMP_LINE and COMP_POINT set as readline sets them, the function
#         that `complete -p` names called, COMPREPLY read;
#   zsh:  compinit with completions/ in fpath, the line typed into an
#         interactive zsh on a pseudo-terminal (completion/zsh_candidates.zsh);
#   fish: `complete -C` on the line, after sourcing the command's file.
# Every shell must offer exactly the expected candidates. Paths count by
# their last element (zsh hands the directory over apart), without a
# trailing slash; a comma-separated list by its last element likewise
# (zsh completes that alone); fish's echo of "--file=" in front of a value is taken
# off; and only candidates that begin with the typed word count (fish adds
# matches in another letter case).
#   tests/completion_check.sh <source dir> [bash|zsh|fish]...
set -euo pipefail
source=$(cd "$1" && pwd)
shift
shells=("$@")
[ ${#shells[@]} -gt 0 ] || shells=(bash zsh fish)
completions=$source/completions
here=$(cd "$(dirname "$0")" && pwd)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
mkdir dir
touch a.vorplex b.svg c.txt dir/x.vorplex dir/y.png

# command line | the candidates, sorted
cases=(
  'vorplex --f|--file'
  'vorplex -n|-nojpg -nosvg'
  'vorplex --n|--nojpg --nosvg'
  'vorplex --h|--h --help'
  'vorplex --file |a.vorplex dir'
  'vorplex -file |a.vorplex dir'
  'vorplex --file=|a.vorplex dir'
  'vorplex -file=|a.vorplex dir'
  'vorplex --file=dir/|x.vorplex'
  'vorplex --nojpg=|0 1 F FALSE False T TRUE True f false t true'
  'vorplex -verbose=F|F FALSE False'
  'vorplex --nosvg=tr|true'
  'vorplex --file a.vorplex --v|--verbose'
  'vorplex --file=a.vorplex --n|--nojpg --nosvg'
  'vorplex --nojpg -nosvg=false --v|--verbose'
  'vorplex x --v|'
  'vorplex -- --v|'
  'svg2vorplex --file |b.svg dir'
  'svg2vorplex --file=|b.svg dir'
  'svg2vorplex --v|--verbose'
  'svg2vorplex --n|'
  'vorplex-lint |a.vorplex b.svg dir'
  'vorplex-lint --v|--version'
  'vorplex-lint -h|-h -help'
  'vorplex-lint a.vorplex |a.vorplex b.svg dir'
  'vorplex-lint d|dir'
  'vorplex-lint --f|--fail-on --format'
  'vorplex-lint --s|--show-source --stdin-name'
  'vorplex-lint --format=|gcc json sarif'
  'vorplex-lint --format |gcc json sarif'
  'vorplex-lint -fail-on=|error warning'
  'vorplex-lint --disable=after|after-exit'
  'vorplex-lint --disable=header,after|after-exit'
  'vorplex-lint --enable ring|ring-not-filled'
  'vorplex-lint --all --show-source |a.vorplex b.svg dir'
)

bash_candidates() {
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    line=$2
    # Words as readline cuts them: at blanks, and at "=", which is a word
    # of its own (COMP_WORDBREAKS).
    COMP_WORDS=()
    for w in $line; do
      while [[ $w == *=* ]]; do
        [[ -n ${w%%=*} ]] && COMP_WORDS+=("${w%%=*}")
        COMP_WORDS+=("=")
        w=${w#*=}
      done
      [[ -n $w ]] && COMP_WORDS+=("$w")
    done
    [[ $line == *" " || $line == *= ]] && COMP_WORDS+=("")
    COMP_LINE=$line COMP_POINT=${#line} COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    registration=$(complete -p "${COMP_WORDS[0]}")
    function=$(sed "s/.*-F \([^ ]*\).*/\1/" <<<"$registration")
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"
  ' bash "$completions/vorplex.bash" "$1"
}
zsh_candidates() {
  timeout 30 zsh -f "$here/completion/zsh_candidates.zsh" "$completions" "$tmp/zcompdump" "$1"
}
fish_candidates() {
  local command=${1%% *}
  fish --no-config -c 'source $argv[1]; complete -C $argv[2]' \
    "$completions/$command.fish" "$1" | cut -f1
}

status=0
for shell in "${shells[@]}"; do
  for case in "${cases[@]}"; do
    line=${case%%|*} expected=${case#*|}
    word=${line##* }
    value=${word#*=}
    value=${value##*/}
    value=${value##*,}
    actual=$("${shell}_candidates" "$line" | sed 's/[[:space:]]*$//; s|/$||' |
      sed 's|^-\{1,2\}[a-z-]*=||; s|.*/||; s|.*,||' | grep -v '^$' |
      awk -v p="$value" 'index($0, p) == 1' |
      LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//') || true
    if [ "$actual" != "$expected" ]; then
      echo "FAIL: $shell, \"$line\": got \"$actual\", expected \"$expected\"" >&2
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "completions: ${#cases[@]} command lines in ${shells[*]}"
exit $status
