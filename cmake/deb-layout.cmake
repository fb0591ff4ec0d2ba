# Run by CPack on the staged tree of the .deb, before it is packed, to give
# it Debian's layout:
# - the manual pages gzipped as Debian's policy asks (-9, no name or time
#   stamp, so that the package is the same from build to build);
# - share/doc/<package>/changelog.gz, the Debian form of CHANGELOG.md;
# - share/doc/<package>/copyright, the licence in Debian's machine-readable
#   copyright format;
# - the playground registered with doc-base;
# - zsh's completion in Debian's vendor-completions, which Debian's zsh
#   has in its fpath, unlike /usr/share/zsh/site-functions;
# - the programs without the compiler's .comment and .note sections, which
#   CPack's strip leaves.
file(GLOB _vp_roots LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr")
if(NOT _vp_roots)
  message(FATAL_ERROR "Nothing staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
find_program(_vp_gzip gzip REQUIRED)
find_program(_vp_date date REQUIRED)
set(_vp_source "${CPACK_VP_SOURCE_DIR}")

# CHANGELOG.md's "## <version> (<yyyy-mm-dd>)" headings and their "- "
# items, continued on indented lines, as Debian changelog entries.
function(_vp_debian_changelog out)
  file(STRINGS "${_vp_source}/CHANGELOG.md" lines)
  set(text "")
  set(entry "")
  set(date "")
  macro(_vp_close_entry)
    if(date)
      execute_process(COMMAND "${_vp_date}" -u -R -d "${date} 12:00:00"
                      OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE
                      COMMAND_ERROR_IS_FATAL ANY)
      string(APPEND text "${entry}\n -- ${CPACK_VP_MAINTAINER}  ${stamp}\n\n")
    endif()
  endmacro()
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) \\(([0-9-]+)\\)$")
      _vp_close_entry()
      set(date "${CMAKE_MATCH_2}")
      set(entry "${CPACK_PACKAGE_NAME} (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    elseif(date AND line MATCHES "^- (.*)$")
      string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
    elseif(date AND line MATCHES "^  +(.*)$")
      string(APPEND entry "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  _vp_close_entry()
  if(NOT text MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
    message(FATAL_ERROR "CHANGELOG.md does not begin with ${CPACK_PACKAGE_VERSION}")
  endif()
  string(REGEX REPLACE "\n\n$" "\n" text "${text}")
  file(WRITE "${out}" "${text}")
endfunction()

# LICENSE (the MIT licence under its copyright line) as a DEP-5 file.
function(_vp_debian_copyright out)
  file(READ "${_vp_source}/LICENSE" licence)
  if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "LICENSE has no copyright line")
  endif()
  set(holder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" body)
  string(REPLACE "\n\n" "\n.\n" body "${body}")
  string(REPLACE "\n" "\n " body "${body}")
  file(WRITE "${out}"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vorplex

Files: *
Copyright: ${holder}
License: Expat

License: Expat
 ${body}
")
endfunction()

foreach(usr IN LISTS _vp_roots)
  file(GLOB_RECURSE pages "${usr}/share/man/man1/*.1")
  foreach(page IN LISTS pages)
    execute_process(COMMAND "${_vp_gzip}" -9 -n -f "${page}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()

  set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
  file(REMOVE "${doc}/LICENSE")
  _vp_debian_copyright("${doc}/copyright")
  _vp_debian_changelog("${doc}/changelog")
  execute_process(COMMAND "${_vp_gzip}" -9 -n -f "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)

  # The playground registered with doc-base, which lists HTML documents in
  # desktop help browsers and menus.
  if(EXISTS "${doc}/playground/index.html")
    file(WRITE "${usr}/share/doc-base/${CPACK_PACKAGE_NAME}-playground"
"Document: ${CPACK_PACKAGE_NAME}-playground
Title: vorplex playground
Abstract: A page to type a drawing in and see it drawn, with the checker's
 findings beside it, by the programs' own code in WebAssembly; it makes no
 request and needs no server.
Section: Graphics

Format: HTML
Index: /usr/share/doc/${CPACK_PACKAGE_NAME}/playground/index.html
Files: /usr/share/doc/${CPACK_PACKAGE_NAME}/playground/*
")
  endif()

  if(EXISTS "${usr}/share/zsh/site-functions")
    file(MAKE_DIRECTORY "${usr}/share/zsh/vendor-completions")
    file(GLOB functions "${usr}/share/zsh/site-functions/*")
    foreach(function IN LISTS functions)
      get_filename_component(name "${function}" NAME)
      file(RENAME "${function}" "${usr}/share/zsh/vendor-completions/${name}")
    endforeach()
    file(REMOVE_RECURSE "${usr}/share/zsh/site-functions")
  endif()

  file(GLOB programs "${usr}/bin/*")
  foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_VP_STRIP}" --remove-section=.comment
                            --remove-section=.note "${program}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endforeach()
