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
# matches in another letter case). bash and zsh print each candidate
# quoted as the shell would quote it, so that a name holding a line feed
# shows whether it came whole (allowed, and left out of the comparison) or
# in pieces (which fail it); fish leaves such a name out.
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
mkdir dir nl
touch a.vorplex b.svg c.txt dir/x.vorplex dir/y.png
touch $'nl/piece\nof.vorplex' $'nl/piece\nof.svg' nl/whole.vorplex

# command line | the candidates, sorted
cases=(
  'vorplex --f|--file'
  'vorplex -n|-nojpg -nosvg'
  'vorplex --n|--nojpg --nosvg'
  'vorplex --h|--help'
  'vorplex -h|-h -help'
  'vorplex --file |a.vorplex dir nl'
  'vorplex -file |a.vorplex dir nl'
  'vorplex --file=|a.vorplex dir nl'
  'vorplex -file=|a.vorplex dir nl'
  'vorplex --file=dir/|x.vorplex'
  'vorplex --nojpg=|false true'
  'vorplex -verbose=f|false'
  'vorplex -verbose=F|'
  'vorplex --nosvg=tr|true'
  'vorplex --file a.vorplex --v|--verbose'
  'vorplex --file=a.vorplex --n|--nojpg --nosvg'
  'vorplex --nojpg -nosvg=false --v|--verbose'
  'vorplex x --v|'
  'vorplex -- --v|'
  'svg2vorplex --file |b.svg dir nl'
  'svg2vorplex --file=|b.svg dir nl'
  'svg2vorplex --v|--verbose'
  'svg2vorplex --n|'
  'vorplex-lint |a.vorplex b.svg dir nl'
  'vorplex-lint --v|--version'
  'vorplex-lint -h|-h -help'
  'vorplex-lint a.vorplex |a.vorplex b.svg dir nl'
  'vorplex-lint d|dir'
  'vorplex-render --c|--check'
  'vorplex-render --v|--version'
  'vorplex-render |a.vorplex b.svg dir nl'
  'vorplex-render --check |a.vorplex b.svg dir nl'
  'vorplex-import --check --v|--version'
  'vorplex-import |a.vorplex b.svg dir nl'
  'vorplex-import a.svg --c|'
  'vorplex-lsp --s|--stdio'
  'vorplex-lsp --|--help --stdio --version'
  'vorplex-lsp --stdio --v|--version'
  'vorplex-serve -- |a.vorplex dir nl'
  'vorplex-serve --p|--page --poll --port'
  'vorplex-serve --o|--open'
  'vorplex-serve |a.vorplex dir nl'
  'vorplex-serve --port |'
  'vorplex-serve --port 8000 |a.vorplex dir nl'
  'vorplex-serve --page |dir nl'
  'vorplex-serve --open=f|false'
  'vorplex-serve a.vorplex |'
  'vorplex --file nl/|whole.vorplex'
  'vorplex --file=nl/|whole.vorplex'
  'svg2vorplex --file nl/|'
  'vorplex-lint nl/|whole.vorplex'
  'vorplex-lint nl/p|'
  'vorplex-lint --f|--fail-on --format'
  'vorplex-lint --s|--show-source --stdin-name'
  'vorplex-lint --format=|gcc json sarif'
  'vorplex-lint --format |gcc json sarif'
  'vorplex-lint -fail-on=|error warning'
  'vorplex-lint --disable=after|after-exit'
  'vorplex-lint --disable=header,after|after-exit'
  'vorplex-lint --enable ring|ring-not-filled'
  'vorplex-lint --all --show-source |a.vorplex b.svg dir nl'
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
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%q\n" "${COMPREPLY[@]}"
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
# The candidates that fish offers with a description.
fish_described() {
  local command=${1%% *}
  fish --no-config -c 'source $argv[1]; complete -C $argv[2]' \
    "$completions/$command.fish" "$1" | grep $'\t' | tr '\t\n' ': ' || true
}

status=0
for shell in "${shells[@]}"; do
  for case in "${cases[@]}"; do
    line=${case%%|*} expected=${case#*|}
    word=${line##* }
    value=${word#*=}
    value=${value##*/}
    value=${value##*,}
    actual=$("${shell}_candidates" "$line" | grep -vF "\$'\\n'" |
      sed 's/[[:space:]]*$//; s|/$||' |
      sed 's|^-\{1,2\}[a-z-]*=||; s|.*/||; s|.*,||' | grep -v '^$' |
      awk -v p="$value" 'index($0, p) == 1' |
      LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//') || true
    if [ "$actual" != "$expected" ]; then
      echo "FAIL: $shell, \"$line\": got \"$actual\", expected \"$expected\"" >&2
      status=1
    fi
  done
done
# fish shows a candidate's description beside it: an option's belongs to
# the option, never to each file offered as its value.
if [[ " ${shells[*]} " == *" fish "* ]]; then
  for line in 'vorplex --file ' 'vorplex --file=' 'svg2vorplex --file ' 'vorplex-lint '; do
    described=$(fish_described "$line")
    if [ -n "$described" ]; then
      echo "FAIL: fish, \"$line\": files with a description: $described" >&2
      status=1
    fi
  done
  for line in 'vorplex --f' 'svg2vorplex --f'; do
    if [[ $(fish_described "$line") != "--file:"?* ]]; then
      echo "FAIL: fish, \"$line\": --file without its description" >&2
      status=1
    fi
  done
fi
[ $status -eq 0 ] && echo "completions: ${#cases[@]} command lines in ${shells[*]}"
exit $status
