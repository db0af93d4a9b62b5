# tw_add_c_export_library(<name> SOURCES ... EXPORT_MAP <file> BUILDING_MACRO <macro> [LIBS ...])
# A shared library whose only exported symbols are its C functions: hidden
# visibility for everything it compiles, the static libraries it holds kept
# hidden (--exclude-libs), every symbol resolved at link time, and the
# version script naming what leaves it. BUILDING_MACRO is defined while the
# library itself is built, so its header marks the functions for export.
function(tw_add_c_export_library name)
  cmake_parse_arguments(ARG "" "EXPORT_MAP;BUILDING_MACRO" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_compile_definitions(${name} PRIVATE ${ARG_BUILDING_MACRO})
  target_link_libraries(${name} PRIVATE tw_build_flags ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined -Wl,--version-script=${ARG_EXPORT_MAP})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${ARG_EXPORT_MAP})
  tw_use_unity(${name})
endfunction()
