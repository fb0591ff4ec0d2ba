# What a Windows build adds to every target of the project.

# Each executable carries a manifest that makes UTF-8 its code page, so
# main() gets its arguments in UTF-8 and the narrow file calls take UTF-8
# paths, with no change to any program.
enable_language(RC)
add_library(vp_utf8_manifest OBJECT ${CMAKE_CURRENT_LIST_DIR}/utf8.rc)
target_include_directories(vp_utf8_manifest PRIVATE ${CMAKE_CURRENT_LIST_DIR})
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/utf8.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/utf8.manifest)
link_libraries(vp_utf8_manifest)

if(CMAKE_CROSSCOMPILING)
  include(${CMAKE_CURRENT_LIST_DIR}/windows-deps.cmake)
endif()
