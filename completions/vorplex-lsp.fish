# fish completion for vorplex-lsp.
#
# Options take one or two leading hyphens (-stdio and --stdio are the
# same), a flag alone or with "=" and a truth value. The server takes no
# other argument: an editor starts it with --stdio.

function __vorplex_lsp_in_options
    for word in (commandline -opc)[2..]
        if test "$word" = -- -o "$word" = - ; or not string match -q -- '-*' $word
            return 1
        end
    end
    return 0
end

complete -c vorplex-lsp -f
complete -c vorplex-lsp -n __vorplex_lsp_in_options -o h -o help -l help -d 'Print the option summary'
complete -c vorplex-lsp -n __vorplex_lsp_in_options -o stdio -l stdio -d 'Serve over standard input and output'
complete -c vorplex-lsp -n __vorplex_lsp_in_options -o version -l version -d 'Print the version'
