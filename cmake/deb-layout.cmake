# Run by CPack on the staged tree of the .deb, before it is packed: the
# manual pages gzipped as Debian's policy asks (-9, no name or time stamp,
# so that the package is the same from build to build), and the licence
# where Debian looks for it, share/doc/<package>/copyright.
file(GLOB_RECURSE _vp_pages
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man1/*.1")
if(NOT _vp_pages)
  message(FATAL_ERROR "No manual pages staged in "
                      "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
find_program(_vp_gzip gzip REQUIRED)
foreach(page IN LISTS _vp_pages)
  execute_process(COMMAND "${_vp_gzip}" -9 -n -f "${page}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB _vp_doc_dirs LIST_DIRECTORIES true
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/vorplex")
foreach(doc IN LISTS _vp_doc_dirs)
  file(RENAME "${doc}/LICENSE" "${doc}/copyright")
endforeach()
