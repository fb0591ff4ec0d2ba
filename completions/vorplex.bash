# bash completion for vorplex, svg2vorplex and vorplex-lint.
#
# The programs take options with one or two leading hyphens (-file and
# --file are the same), a text option's value behind "=" or as the next
# word, and a flag alone or with "=" and a truth value (--nojpg=false).
# vorplex and svg2vorplex stop reading options at the first other word or
# after "--" and ignore what follows, so nothing is offered there;
# vorplex-lint takes drawing and SVG files from there on.

_vorplex_truth_values='1 t T TRUE true True 0 f F FALSE false False'

# _vorplex_complete <file glob> <text options> <flags> [files [values]]
# The text options take a file matching the glob, or what the function
# named `values` offers for the option it is given (it fills COMPREPLY);
# "files" means the program also takes such files as arguments.
_vorplex_complete() {
  local glob=$1 texts=" $2 " flags=" $3 " positional=$4 values=$5
  local cur prev words cword split=
  _init_completion -n =: || return
  # -name=value and --name=value: the value is completed. (bash itself
  # cuts the word at "=" and replaces only what follows it.)
  if [[ $cur == -*=* ]]; then
    prev=${cur%%=*}
    cur=${cur#*=}
    split=true
  fi

  # Where the options end: the first word that is not one, or "--".
  local i word name expect_value=
  for ((i = 1; i < cword; i++)); do
    word=${words[i]}
    if [[ -n $expect_value ]]; then
      expect_value=
      continue
    fi
    if [[ $word == -- || $word == - || $word != -* ]]; then
      [[ -n $positional ]] && _filedir "$glob"
      return
    fi
    name=${word#-}
    name=${name#-}
    [[ $name != *=* && $texts == *" $name "* ]] && expect_value=1
  done

  # The value of a text option, behind "=" (split off by _init_completion)
  # or as this word; a flag's truth value behind "=".
  if [[ -n $expect_value || $split == true ]]; then
    name=${prev#-}
    name=${name#-}
    if [[ $texts == *" $name "* && -n $values ]]; then
      "$values" "$name"
    elif [[ $texts == *" $name "* ]]; then
      _filedir "$glob"
    elif [[ $split == true && $flags == *" $name "* ]]; then
      COMPREPLY=($(compgen -W "$_vorplex_truth_values" -- "$cur"))
    fi
    return
  fi

  if [[ $cur == -* ]]; then
    # "-" and "--..." offer the two-hyphen spelling, "-x..." the one-hyphen.
    local dashes=--
    [[ $cur == -[!-]* ]] && dashes=-
    local names=($texts $flags h help) candidates=()
    for name in "${names[@]}"; do
      candidates+=("$dashes$name")
    done
    COMPREPLY=($(compgen -W "${candidates[*]}" -- "$cur"))
  elif [[ -n $positional ]]; then
    _filedir "$glob"
  fi
}

_vorplex() { _vorplex_complete vorplex file "nojpg nosvg verbose"; }
_svg2vorplex() { _vorplex_complete svg file verbose; }
# The values of vorplex-lint's text options. The rule names are the
# checker's own (--list-rules), the last of a comma-separated list
# completed.
_vorplex_lint_values() {
  case $1 in
    format) COMPREPLY=($(compgen -W "gcc json sarif" -- "$cur")) ;;
    fail-on) COMPREPLY=($(compgen -W "error warning" -- "$cur")) ;;
    enable | disable)
      local done=
      [[ $cur == *,* ]] && done=${cur%,*},
      local rules
      rules=$("${words[0]}" --list-rules 2>/dev/null | cut -f1)
      COMPREPLY=($(compgen -P "$done" -W "$rules" -- "${cur##*,}"))
      ;;
  esac
}
_vorplex_lint() {
  _vorplex_complete '@(vorplex|svg)' \
    "format max-findings enable disable fail-on stdin-name" \
    "version all show-source list-rules" files _vorplex_lint_values
}

complete -F _vorplex vorplex
complete -F _svg2vorplex svg2vorplex
complete -F _vorplex_lint vorplex-lint
