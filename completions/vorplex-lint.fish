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
