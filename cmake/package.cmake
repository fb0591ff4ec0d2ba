# Packages of what cmake/install.cmake installs: on Linux a .deb
# (`cpack --preset deb`), on Windows a zip (`cpack --preset windows`); both
# land in build/packages/.
set(CPACK_PACKAGE_NAME vorplex)
# Who answers for the package: the one place it is set. A packager gives
# their own at configure time: cmake --preset default
#   -DVP_PACKAGE_MAINTAINER="Jane Doe <jane@example.net>"
set(VP_PACKAGE_MAINTAINER "vorplex developers <vorplex@example.org>" CACHE STRING
    "Maintainer of the packages, as \"Name <address>\"")
if(NOT VP_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "VP_PACKAGE_MAINTAINER must read \"Name <address>\", "
                      "not \"${VP_PACKAGE_MAINTAINER}\"")
endif()
set(CPACK_PACKAGE_VENDOR "the vorplex developers")
set(CPACK_PACKAGE_CONTACT "${VP_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "render line drawings to SVG and JPG, and such SVG back to drawings")
# Lines of at most 80 columns, as Debian's control files want them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "vorplex turns a drawing file (.vorplex, a small line-oriented text format"
  "of canvas size, captions, circles, squares and coloured segments) into an"
  "SVG document and, through rsvg-convert or ImageMagick, into a JPG."
  "svg2vorplex turns such an SVG back into a drawing file.")
# The build trees keep debug information; the packages do not.
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  # Depends from the libraries the programs link, through dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The image libraries the renderer opens only when it needs them
  # (vorplex/image_codecs.h) are no NEEDED entry that dpkg-shlibdeps could
  # see: their dependencies come from the shlibs files of the packages that
  # hold them, as dpkg-shlibdeps would have written them.
  if(VP_LOAD_IMAGE_LIBRARIES)
    set(_vp_loaded_depends)
    foreach(soname IN ITEMS ${VP_PNG_SONAME} ${VP_JPEG_SONAME})
      find_library(_vp_lib_${soname} NAMES ${soname} NO_CACHE REQUIRED)
      execute_process(COMMAND dpkg-query -S "${_vp_lib_${soname}}"
                      OUTPUT_VARIABLE owner COMMAND_ERROR_IS_FATAL ANY)
      string(REGEX REPLACE ":.*" "" owner "${owner}")
      execute_process(COMMAND dpkg-query --control-show "${owner}" shlibs
                      OUTPUT_VARIABLE shlibs COMMAND_ERROR_IS_FATAL ANY)
      # libpng16.so.16 is "libpng16 16" in a shlibs file.
      string(REGEX REPLACE "^(.*)\\.so\\.(.*)$" "\\1 \\2" key "${soname}")
      if(NOT shlibs MATCHES "(^|\n)${key} ([^\n]+)")
        message(FATAL_ERROR "${owner} has no shlibs entry for ${soname}")
      endif()
      list(APPEND _vp_loaded_depends "${CMAKE_MATCH_2}")
    endforeach()
    list(JOIN _vp_loaded_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
  endif()
  # A converter makes the JPG; --nojpg needs none.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS librsvg2-bin)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS imagemagick)
  # Debian's layout: gzipped manual pages and changelog, the licence as a
  # machine-readable copyright file, programs without the compiler's notes.
  set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/deb-layout.cmake")
  set(CPACK_VP_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
  set(CPACK_VP_MAINTAINER "${VP_PACKAGE_MAINTAINER}")
  set(CPACK_VP_STRIP "${CMAKE_STRIP}")
endif()

include(CPack)
