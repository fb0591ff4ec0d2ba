# fish completion for vorplex-serve.
#
# Options take one or two leading hyphens (-port and --port are the same),
# a text option's value behind "=" or as the next word, and a flag alone or
# with "=" and a truth value (--open=false). Options come first; the first
# other word is the drawing to show.

# Directories, and drawings, that complete the current word.
function __vorplex_serve_files
    for path in (commandline -ct)*
        if test -d $path
            echo $path/
        else
            string match -q -- '*.vorplex' $path; and echo $path
        end
    end
end

# Directories that complete the current word, behind "--page=" when it has
# that.
function __vorplex_serve_folders
    set -l word (commandline -ct)
    set -l prefix (string match -r -- '^--?page=' $word)
    for path in (string replace -r -- '^--?page=' '' $word)*
        test -d $path; and echo $prefix$path/
    end
end

function __vorplex_serve_in_options
    set -l expect_value
    for word in (commandline -opc)[2..]
        if set -q expect_value[1]
            set -e expect_value
            continue
        end
        if test "$word" = -- -o "$word" = - ; or not string match -q -- '-*' $word
            return 1
        end
        string match -qr -- '^--?(port|host|page)$' $word; and set expect_value 1
    end
    return 0
end

# The drawing: once, where the options end.
function __vorplex_serve_wants_file
    set -l words (commandline -opc)[2..]
    set -l expect_value
    for word in $words
        if set -q expect_value[1]
            set -e expect_value
            continue
        end
        if test "$word" = --
            return 0
        end
        if test "$word" = - ; or not string match -q -- '-*' $word
            return 1
        end
        string match -qr -- '^--?(port|host|page)$' $word; and set expect_value 1
    end
    not set -q expect_value[1]
end

function __vorplex_serve_truth_values
    set -l word (commandline -ct)
    set -l flag (string match -r -- '^--?(?:open|poll)=' $word)
    or return
    for value in true false
        echo $flag$value
    end
end

complete -c vorplex-serve -f
complete -c vorplex-serve -n __vorplex_serve_wants_file -a '(__vorplex_serve_files)'
complete -c vorplex-serve -n __vorplex_serve_in_options -o h -o help -l help -d 'Print the option summary'
complete -c vorplex-serve -n __vorplex_serve_in_options -o port -l port -x -d 'The port to listen on (0: a free one)'
complete -c vorplex-serve -n __vorplex_serve_in_options -o host -l host -x -d 'The address to listen on'
complete -c vorplex-serve -n __vorplex_serve_in_options -o page -l page -x -a '(__fish_complete_directories)' -d 'The folder of the playground page'
complete -c vorplex-serve -n __vorplex_serve_in_options -o open -l open -d 'Open the page in the browser'
complete -c vorplex-serve -n __vorplex_serve_in_options -o poll -l poll -d 'Look at the file every 50 ms'
complete -c vorplex-serve -n __vorplex_serve_in_options -a '(__vorplex_serve_truth_values)'
