# fish completion for vorplex-lint.
#
# Options take one or two leading hyphens (-file and --file are the same),
# a text option's value behind "=" or as the next word, and a flag alone or
# with "=" and a truth value (--verbose=false).
# Options come first; from the first other word, or after "--", every word
# is a drawing or SVG file to check.

# Directories, and files ending in one of the given suffixes, that complete
# the current word (behind "-file=" or "--file=" when it has that). A name
# holding a line feed is left out: fish reads candidates one a line.
function __vorplex_lint_files
    set -l word (string replace -r -- '^--?file=' '' (commandline -ct))
    for path in $word*
        if string match -qr -- '\n' $path
            continue
        else if test -d $path
            echo $path/
        else
            for suffix in $argv
                string match -q -- "*$suffix" $path; and echo $path
            end
        end
    end
end

# The checker's rule names, as it lists them, behind the rules already
# written in a comma-separated list.
function __vorplex_lint_rules
    set -l value (string replace -r -- '^--?[a-z]+=' '' (commandline -ct))
    set -l done (string replace -r -- '[^,]*$' '' $value)
    for rule in (vorplex-lint --list-rules 2>/dev/null | string split -f1 \t)
        echo $done$rule
    end
end

function __vorplex_lint_in_options
    for word in (commandline -opc)[2..]
        if test "$word" = -- -o "$word" = - ; or not string match -q -- '-*' $word
            return 1
        end
    end
    return 0
end

complete -c vorplex-lint -f -a '(__vorplex_lint_files .vorplex .svg)'
complete -c vorplex-lint -n __vorplex_lint_in_options -o h -o help -l help -d 'Print the option summary'
complete -c vorplex-lint -n __vorplex_lint_in_options -o version -l version -d 'Print the version'
complete -c vorplex-lint -n __vorplex_lint_in_options -o list-rules -l list-rules -d 'Print the rules'
complete -c vorplex-lint -n __vorplex_lint_in_options -o all -l all -d 'Show every finding'
complete -c vorplex-lint -n __vorplex_lint_in_options -o show-source -l show-source -d 'Show the source line under each finding'
complete -c vorplex-lint -n __vorplex_lint_in_options -o format -l format -x -a 'gcc json sarif' -d 'How findings are written'
complete -c vorplex-lint -n __vorplex_lint_in_options -o fail-on -l fail-on -x -a 'error warning' -d 'The least severity that fails'
complete -c vorplex-lint -n __vorplex_lint_in_options -o max-findings -l max-findings -x -d 'Findings of a rule shown, 0 for all'
complete -c vorplex-lint -n __vorplex_lint_in_options -o stdin-name -l stdin-name -r -d 'The name of standard input'
complete -c vorplex-lint -n __vorplex_lint_in_options -o enable -l enable -x -a '(__vorplex_lint_rules)' -d 'Check only these rules'
complete -c vorplex-lint -n __vorplex_lint_in_options -o disable -l disable -x -a '(__vorplex_lint_rules)' -d 'Do not check these rules'
