# Generated configuration content: an area's generator (plugins/<name>/config)
# writes its description files into the built system tree,
# build/out/system/<area>, whenever a table, the generator or the shared
# description writer changes; stale files of the area are removed by the
# generator. Nothing generated goes into the source tree.
#
#   zelk_content_area(<area> <generator script>)
#       adds the generation to the target zelk_content (part of all); where
#       the build has the shared pipeline (zelk_system_area), the area is
#       handed to it instead, and zelk_content waits for that area
include_guard(GLOBAL)

if(NOT TARGET zelk_content)
  add_custom_target(zelk_content ALL)
endif()

function(zelk_content_area area generator)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(NOT Python3_Interpreter_FOUND)
    message(WARNING "No Python 3: the ${area} descriptions are not generated")
    return()
  endif()
  get_filename_component(config "${generator}" DIRECTORY)
  file(GLOB tables CONFIGURE_DEPENDS "${config}/*")
  set(writer "${PROJECT_SOURCE_DIR}/plugins/treefactory/config/descriptions.py")
  # The tree factory goes into the program folder once the tree carries these.
  set_property(GLOBAL PROPERTY ZELK_TREE_DESCRIPTIONS TRUE)
  set_property(GLOBAL APPEND PROPERTY ZELK_CONTENT_AREAS "${area}")
  if(COMMAND zelk_system_area)
    zelk_system_area(${area} GENERATOR "${generator}" INPUTS ${tables} "${writer}")
    add_dependencies(zelk_content zelk_system_${area})
    return()
  endif()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${area}.content.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${Python3_EXECUTABLE}" "${generator}" "${ZELK_SYSTEM_DIR}/${area}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${tables} "${writer}"
    COMMENT "Generating the ${area} descriptions")
  add_custom_target(zelk_content_${area} DEPENDS "${stamp}")
  add_dependencies(zelk_content zelk_content_${area})
endfunction()
