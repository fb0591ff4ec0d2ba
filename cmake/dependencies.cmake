# Building the libraries that a cross build compiles from Debian's source
# packages, with the project's own toolchain, while the project is
# configured: each is installed into one prefix in the build tree, where
# find_package() then sees it as it sees the system's packages on Linux.
# Used by the Windows build (windows-deps.cmake) and the WebAssembly build
# (web-deps.cmake).
#
# The sources are fetched by scripts/fetch-sources into VP_WIN_DEPS_DIR,
# one folder per source package.

set(_vp_default_deps "$ENV{VP_WIN_DEPS_CACHE}")
if(_vp_default_deps STREQUAL "")
  set(_vp_default_deps "$ENV{HOME}/.cache/vorplex-win-deps")
endif()
set(VP_WIN_DEPS_DIR "${_vp_default_deps}" CACHE PATH
    "Unpacked Debian source packages of the libraries built from source")

set(_vp_prefix "${CMAKE_BINARY_DIR}/deps/prefix")

# vp_build_dependency(<name> <source dir> [TARGET <target>] <cmake options>)
# configures, builds and installs one library into the prefix, once; again
# only when its sources or options change. With TARGET only that target is
# built, and the caller installs it.
function(vp_build_dependency name source)
  cmake_parse_arguments(ARG "" "TARGET" "" ${ARGN})
  set(target install)
  if(ARG_TARGET)
    set(target ${ARG_TARGET})
  endif()
  if(NOT EXISTS "${source}/CMakeLists.txt")
    message(FATAL_ERROR "No sources of ${name} in ${source}: run "
                        "scripts/fetch-sources ${name}, it fetches them.")
  endif()
  set(build "${CMAKE_BINARY_DIR}/deps/${name}")
  set(stamp "${build}/installed.stamp")
  set(recipe "${source};${ARGN}")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" done)
    if(done STREQUAL recipe)
      return()
    endif()
  endif()
  message(STATUS "Building ${name} for ${CMAKE_SYSTEM_NAME} from ${source}")
  file(REMOVE_RECURSE "${build}")
  file(MAKE_DIRECTORY "${build}")
  set(log "${build}/build.log")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${build}/tree" -G Ninja
      "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
      "-DCMAKE_FIND_ROOT_PATH=${_vp_prefix}"
      "-DCMAKE_PREFIX_PATH=${_vp_prefix}"
      "-DCMAKE_INSTALL_PREFIX=${_vp_prefix}"
      -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
      -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
      ${ARG_UNPARSED_ARGUMENTS}
    COMMAND_ECHO NONE OUTPUT_FILE "${log}" ERROR_FILE "${log}"
    RESULT_VARIABLE status)
  if(status EQUAL 0)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" --build "${build}/tree" --target ${target}
        --parallel 2
      OUTPUT_FILE "${log}.build" ERROR_FILE "${log}.build"
      RESULT_VARIABLE status)
    set(log "${log}.build")
  endif()
  if(NOT status EQUAL 0)
    file(READ "${log}" text)
    message(FATAL_ERROR "Building ${name} failed (${log}):\n${text}")
  endif()
  file(WRITE "${stamp}" "${recipe}")
endfunction()

