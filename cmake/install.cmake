# What `cmake --install` (and so `make install` and the packages) puts where.
# On Linux and other Unix systems the usual tree under the prefix: the
# programs (the checker, the filters, the language server and the live
# preview too) in bin/, their manual pages in share/man/man1/, libvorplex in
# lib/ with its header, the users' README
# and examples in share/doc/vorplex/, and what shells, editors and desktops
# read from share/. On Windows the flat layout of the zip: the programs
# side by side, with the VS Code extension, README and LICENSE.
include(GNUInstallDirs)

if(WIN32)
  install(TARGETS vorplex svg2vorplex vorplex-lint vorplex-render
          vorplex-import vorplex-lsp RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  if(VP_VSIX)
    install(FILES ${VP_VSIX} DESTINATION .)
  endif()
else()
  install(TARGETS vorplex svg2vorplex vorplex-lint vorplex-render
          vorplex-import vorplex-lsp vorplex-serve
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/vorplex.1 man/svg2vorplex.1 man/vorplex-lint.1
          man/vorplex-render.1 man/vorplex-import.1 man/vorplex-lsp.1
          man/vorplex-serve.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES man/libvorplex.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
  install(FILES man/vorplex-pandoc.7 man/vorplex-mkdocs.7
          man/vorplex-markdown-it.7 man/vorplex-pre-commit.7
          man/vorplex-github.7 man/vorplex-vim.7
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man7)
  # The users' README (the one in the tree's root is for developers) and
  # the example drawings it talks about.
  install(FILES doc/README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES examples/plan.vorplex examples/house.vorplex
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

  # Shell completions, where each shell looks under the prefix: bash-completion
  # loads completions/<command> on first use, fish vendor_completions.d/
  # <command>.fish; zsh finds _vorplex in site-functions (under /usr/local
  # in its fpath; the .deb moves it to Debian's vendor-completions). One
  # bash file registers every program, so the others' names are links to it.
  set(bash_completions ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES completions/vorplex.bash RENAME vorplex DESTINATION ${bash_completions})
  foreach(command svg2vorplex vorplex-lint vorplex-render vorplex-import
          vorplex-lsp vorplex-serve)
    install(CODE "file(CREATE_LINK vorplex
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${bash_completions}/${command}\" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES
           \"\${CMAKE_INSTALL_PREFIX}/${bash_completions}/${command}\")")
  endforeach()
  foreach(command vorplex svg2vorplex vorplex-lint vorplex-render
          vorplex-import vorplex-lsp vorplex-serve)
    install(FILES completions/${command}.fish
            DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  endforeach()
  install(FILES completions/_vorplex
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)

  # Vim's syntax, filetype detection and compiler plugin, in the tree that Debian's Vim has
  # in its runtimepath for every user (/usr/share/vim/vimfiles).
  install(FILES editors/vim/syntax/vorplex.vim
          DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/syntax)
  install(FILES editors/vim/ftdetect/vorplex.vim
          DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/ftdetect)
  install(FILES editors/vim/compiler/vorplex.vim
          DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/compiler)

  # The VS Code extension, for `code --install-extension`.
  if(VP_VSIX)
    install(FILES ${VP_VSIX} DESTINATION ${CMAKE_INSTALL_DATADIR}/vorplex)
  endif()

  # The file type text/x-vorplex for desktops (the .deb's trigger runs
  # update-mime-database; after `make install`, run it by hand), and the
  # same for file(1), to be named with `file -m`.
  install(FILES mime/vorplex.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES mime/vorplex.magic DESTINATION ${CMAKE_INSTALL_DATADIR}/vorplex)

  # What documents and CI run: the Pandoc filter, named with --lua-filter,
  # and the problem matcher, copied into a repository's workflow.
  install(FILES integrations/pandoc/vorplex.lua
          DESTINATION ${CMAKE_INSTALL_DATADIR}/vorplex/pandoc)
  install(FILES integrations/github/vorplex-lint.json
          DESTINATION ${CMAKE_INSTALL_DATADIR}/vorplex/github)
endif()
