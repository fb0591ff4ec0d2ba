# Archives of what cmake/install.cmake installs, by CPack: on Linux and other
# Unix systems a .tar.gz of the tree under /usr (`cpack`, or `cpack --preset
# tgz` into build/packages/), on Windows the zip (`cpack --preset windows`).
# The Debian package is built by debhelper from debian/.
set(CPACK_PACKAGE_NAME vorplex)
set(CPACK_PACKAGE_VENDOR "the vorplex developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "render line drawings to SVG and JPG, and such SVG back to drawings")
# The build trees keep debug information; the archives do not.
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

include(CPack)
