# bash completion for vorplex, svg2vorplex, vorplex-lint, vorplex-render,
# vorplex-import, vorplex-lsp and vorplex-serve.
#
# The programs take options with one or two leading hyphens (-file and
# --file are the same), a text option's value behind "=" or as the next
# word, and a flag alone or with "=" and a truth value (--nojpg=false).
# vorplex and svg2vorplex stop reading options at the first other word or
# after "--" and ignore what follows, so nothing is offered there;
# vorplex-lint takes drawing and SVG files from there on, the filters
# vorplex-render and vorplex-import their one input file, vorplex-serve one
# drawing.

# Every spelling of the two is accepted; these are the ones the manual
# pages and the README write.
_vorplex_truth_values='true false'

# _vorplex_files <glob>: _filedir's directories and files matching the
# glob, less any that does not exist: bash hands candidates over one a
# line, so a name holding a line feed comes back cut in two, and neither
# piece is offered.
_vorplex_files() {
  _filedir "$1"
  local candidate kept=()
  for candidate in "${COMPREPLY[@]}"; do
    [[ -e ${candidate/#\~/$HOME} ]] && kept+=("$candidate")
  done
  COMPREPLY=("${kept[@]}")
}

# _vorplex_complete <file glob> <text options> <flags> [files] [folder
# options] [other text options] [values]
# The text options take a file matching the glob; "files" means the
# program also takes such files as arguments, "file" one of them. Folder
# options take a folder; for the other text options (a port, an address)
# nothing is offered, unless the function named `values` offers something
# for the option it is given (it fills COMPREPLY).
_vorplex_complete() {
  local glob=$1 files=" $2 " flags=" $3 " positional=$4 folders=" $5 " plain=" $6 "
  local values=$7
  local texts=" $2 $5 $6 "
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
      # Many files, or the one file right behind "--".
      if [[ $positional == files ||
            ($positional == file && $word == -- && $i == $((cword - 1))) ]]; then
        _vorplex_files "$glob"
      fi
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
    if [[ $files == *" $name "* ]]; then
      _vorplex_files "$glob"
    elif [[ $folders == *" $name "* ]]; then
      _vorplex_files -d
    elif [[ $plain == *" $name "* ]]; then
      [[ -z $values ]] || "$values" "$name"
    elif [[ $split == true && $flags == *" $name "* ]]; then
      COMPREPLY=($(compgen -W "$_vorplex_truth_values" -- "$cur"))
    fi
    return
  fi

  if [[ $cur == -* ]]; then
    # "-" and "--..." offer the two-hyphen spelling, "-x..." the one-hyphen;
    # -h has no two-hyphen spelling of its own.
    local dashes=--
    [[ $cur == -[!-]* ]] && dashes=-
    local names=($texts $flags help) candidates=()
    [[ $dashes == - ]] && names+=(h)
    for name in "${names[@]}"; do
      candidates+=("$dashes$name")
    done
    COMPREPLY=($(compgen -W "${candidates[*]}" -- "$cur"))
  elif [[ -n $positional ]]; then
    _vorplex_files "$glob"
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
  _vorplex_complete '@(vorplex|svg)' "" "version all show-source list-rules" \
    files "" "format max-findings enable disable fail-on stdin-name" \
    _vorplex_lint_values
}
_vorplex_render() { _vorplex_complete '@(vorplex|svg)' o "check version" files; }
_vorplex_import() { _vorplex_complete '@(vorplex|svg)' o "check version" files; }
_vorplex_lsp() { _vorplex_complete '' "" "stdio version"; }
_vorplex_serve() { _vorplex_complete vorplex "" "open poll" file page "host port"; }

complete -F _vorplex vorplex
complete -F _svg2vorplex svg2vorplex
complete -F _vorplex_lint vorplex-lint
complete -F _vorplex_render vorplex-render
complete -F _vorplex_import vorplex-import
complete -F _vorplex_lsp vorplex-lsp
complete -F _vorplex_serve vorplex-serve
