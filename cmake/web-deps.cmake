# The WebAssembly build's one library, expat, compiled with Emscripten from
# Debian's source package (scripts/fetch-sources expat) into the prefix in
# the build tree, where find_package(EXPAT) then finds it.
include(${CMAKE_CURRENT_LIST_DIR}/dependencies.cmake)

vp_build_dependency(expat "${VP_WIN_DEPS_DIR}/expat/expat"
  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF)

# Beside Emscripten's own root, which holds its C and C++ libraries.
list(APPEND CMAKE_FIND_ROOT_PATH "${_vp_prefix}")
list(PREPEND CMAKE_PREFIX_PATH "${_vp_prefix}")
