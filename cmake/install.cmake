# What `cmake --install` (and so `make install` and the packages) puts where.
# On Linux and other Unix systems the usual tree under the prefix: the
# programs (and the checker) in bin/, their manual pages in share/man/man1/. On Windows the
# flat layout of the zip: both programs side by side, with README and LICENSE.
include(GNUInstallDirs)

if(WIN32)
  install(TARGETS vorplex svg2vorplex vorplex-lint RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
else()
  install(TARGETS vorplex svg2vorplex vorplex-lint
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/vorplex.1 man/svg2vorplex.1 man/vorplex-lint.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
