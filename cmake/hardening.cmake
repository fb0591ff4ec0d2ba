# The hardening that Debian builds its packages with, as dpkg-buildflags
# gives it with every hardening feature on: fortified libc calls, stack
# protector, format-string checks, a read-only
# relocation table bound at start-up (relro, bindnow). Executables are PIE
# by the compiler's default. Only the hardening flags are taken: the
# optimisation and debug levels stay the build type's, and the source path
# mapping is left out. Off for sanitizer builds, which bring their own
# checks, for the WebAssembly build, whose runtime has no stack guard to
# link, and where dpkg-buildflags is missing.
option(VP_HARDENING "Build with the distribution's hardening flags" ON)
find_program(VP_DPKG_BUILDFLAGS dpkg-buildflags)

if(VP_HARDENING AND VP_DPKG_BUILDFLAGS AND NOT WIN32 AND NOT EMSCRIPTEN
   AND NOT CMAKE_CXX_FLAGS MATCHES "sanitize"
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  # _vp_buildflags(<var> <flags kind>): dpkg-buildflags --get <kind>, minus
  # what is not hardening.
  function(_vp_buildflags var kind)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              "${VP_DPKG_BUILDFLAGS}" --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    set(${var} ${flags} PARENT_SCOPE)
  endfunction()
  _vp_buildflags(_vp_cppflags CPPFLAGS)
  _vp_buildflags(_vp_cxxflags CXXFLAGS)
  _vp_buildflags(_vp_ldflags LDFLAGS)
  add_compile_options(${_vp_cppflags} ${_vp_cxxflags})
  add_link_options(${_vp_ldflags})
  message(STATUS "Hardening: ${_vp_cppflags} ${_vp_cxxflags} ${_vp_ldflags}")
endif()
