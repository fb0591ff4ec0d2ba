# Packages of what cmake/install.cmake installs: on Linux a .deb
# (`cpack --preset deb`), on Windows a zip (`cpack --preset windows`); both
# land in build/packages/.
set(CPACK_PACKAGE_NAME vorplex)
set(CPACK_PACKAGE_VENDOR "the vorplex developers")
set(CPACK_PACKAGE_CONTACT "the vorplex developers")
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
  # A converter makes the JPG; --nojpg needs none.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS librsvg2-bin)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS imagemagick)
  # Debian's layout: gzipped manual pages, the licence as the copyright file.
  set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/deb-layout.cmake")
endif()

include(CPack)
