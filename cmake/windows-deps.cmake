# The libraries of the Windows build, compiled from Debian's source
# packages with the project's own toolchain while the project is configured,
# and installed into one prefix in the build tree. Afterwards find_package()
# sees them there, so EXPAT::EXPAT, PNG::PNG, JPEG::JPEG and GTest::gtest
# resolve exactly as they do against the system's packages on Linux.
#
# The sources are fetched by scripts/windows-leg (scripts/fetch-sources) into
# VP_WIN_DEPS_DIR, one folder per source package: expat, zlib, libpng1.6,
# libjpeg-turbo, nlohmann-json3.
# GoogleTest comes from /usr/src/googletest.

include(${CMAKE_CURRENT_LIST_DIR}/dependencies.cmake)
set(VP_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")

# zlib's own install wants its DLL, whose resource file Debian's sources
# lack; the static library and the two headers are all that is needed.
vp_build_dependency(zlib "${VP_WIN_DEPS_DIR}/zlib" TARGET zlibstatic)
file(MAKE_DIRECTORY "${_vp_prefix}/include" "${_vp_prefix}/lib")
foreach(header "${VP_WIN_DEPS_DIR}/zlib/zlib.h"
               "${CMAKE_BINARY_DIR}/deps/zlib/tree/zconf.h")
  get_filename_component(header_name "${header}" NAME)
  file(COPY_FILE "${header}" "${_vp_prefix}/include/${header_name}"
       ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE "${CMAKE_BINARY_DIR}/deps/zlib/tree/libzlibstatic.a"
     "${_vp_prefix}/lib/libz.a" ONLY_IF_DIFFERENT)

vp_build_dependency(libpng "${VP_WIN_DEPS_DIR}/libpng1.6"
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF)

# Without SIMD: that needs an assembler, and the images here are small.
vp_build_dependency(libjpeg-turbo "${VP_WIN_DEPS_DIR}/libjpeg-turbo"
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF
  -DWITH_SIMD=OFF)

vp_build_dependency(expat "${VP_WIN_DEPS_DIR}/expat/expat"
  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF)

# Header-only; its install puts the headers and its CMake package in the
# prefix.
vp_build_dependency(nlohmann_json "${VP_WIN_DEPS_DIR}/nlohmann-json3"
  -DJSON_BuildTests=OFF -DJSON_Install=ON)

if(VP_BUILD_TESTS)
  vp_build_dependency(googletest "${VP_GTEST_SOURCE_DIR}"
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)
endif()

# Only these, not the cross compiler's own root (which may hold other builds).
set(CMAKE_FIND_ROOT_PATH "${_vp_prefix}")
list(PREPEND CMAKE_PREFIX_PATH "${_vp_prefix}")
