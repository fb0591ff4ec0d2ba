# fish completion for svg2vorplex.
#
# Options take one or two leading hyphens (-file and --file are the same),
# a text option's value behind "=" or as the next word, and a flag alone or
# with "=" and a truth value (--verbose=false).
# The program stops reading options at the first other word, or after
# "--", and ignores the rest: nothing is offered there.

# Directories, and files ending in one of the given suffixes, that complete
# the current word (behind "-file=" or "--file=" when it has that). A name
# holding a line feed is left out: fish reads candidates one a line.
function __svg2vorplex_files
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

function __svg2vorplex_in_options
    set -l expect_value
    for word in (commandline -opc)[2..]
        if set -q expect_value[1]
            set -e expect_value
            continue
        end
        if test "$word" = -- -o "$word" = - ; or not string match -q -- '-*' $word
            return 1
        end
        string match -qr -- '^--?(file)$' $word; and set expect_value 1
    end
    return 0
end

# "--verbose=t" and the like: the flag with each truth value.
function __svg2vorplex_truth_values
    set -l word (commandline -ct)
    set -l flag (string match -r -- '^--?(?:verbose)=' $word)
    or return
    for value in true false
        echo $flag$value
    end
end

complete -c svg2vorplex -f
complete -c svg2vorplex -n __svg2vorplex_in_options -o h -o help -l help -d 'Print the option summary'
# The value of -file: the files alone, without the option's description
# (registered first, so that the option keeps its own).
complete -c svg2vorplex -n __svg2vorplex_in_options -o file -l file -r -f -a '(__svg2vorplex_files .svg)'
complete -c svg2vorplex -n __svg2vorplex_in_options -o file -l file -d 'Path to the SVG file'
complete -c svg2vorplex -n __svg2vorplex_in_options -o verbose -l verbose -d 'Enable verbose output'
complete -c svg2vorplex -n __svg2vorplex_in_options -a '(__svg2vorplex_truth_values)'
