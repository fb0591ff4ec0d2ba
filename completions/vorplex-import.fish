# fish completion for vorplex-import.
#
# Options take one or two leading hyphens (-o and --o are the same), a
# text option's value behind "=" or as the next word, and a flag alone or
# with "=" and a truth value (--check=false).
# Options come first; the first other word, or the word after "--", is the
# input file ("-" for standard input).

# Directories, and files ending in one of the given suffixes, that complete
# the current word (behind "-o=" or "--o=" when it has that). A name
# holding a line feed is left out: fish reads candidates one a line.
function __vorplex_import_files
    set -l word (string replace -r -- '^--?o=' '' (commandline -ct))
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

function __vorplex_import_in_options
    set -l value
    for word in (commandline -opc)[2..]
        if set -q value[1]
            set -e value
            continue
        end
        if test "$word" = -- -o "$word" = - ; or not string match -q -- '-*' $word
            return 1
        end
        string match -qr -- '^--?o$' $word; and set value 1
    end
    return 0
end

complete -c vorplex-import -f -n __vorplex_import_in_options -a '(__vorplex_import_files .vorplex .svg)'
complete -c vorplex-import -n __vorplex_import_in_options -o h -o help -l help -d 'Print the option summary'
complete -c vorplex-import -n __vorplex_import_in_options -o o -l o -r -F -d 'Write the output to FILE (- for standard output)'
complete -c vorplex-import -n __vorplex_import_in_options -o check -l check -d "Fail on the checker's errors and warnings"
complete -c vorplex-import -n __vorplex_import_in_options -o version -l version -d 'Print the version and exit'
