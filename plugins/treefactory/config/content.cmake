# Generated configuration content: an area's generator (plugins/<name>/config)
# writes its description files into the built system tree,
# build/out/system/<area>, whenever a table, the generator or the shared
# description writer changes; stale files of the area are removed by the
# generator. Nothing generated goes into the source tree.
#
#   zelk_content_area(<area> <generator script>)
#       adds the generation to the target zelk_content (part of all)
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
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${area}.content.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${Python3_EXECUTABLE}" "${generator}" "${ZELK_SYSTEM_DIR}/${area}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${tables} "${writer}"
    COMMENT "Generating the ${area} descriptions")
  add_custom_target(zelk_content_${area} DEPENDS "${stamp}")
  add_dependencies(zelk_content zelk_content_${area})
  # The area belongs to the one built configuration tree: the tree's copy step
  # keeps it and waits for it.
  set_property(GLOBAL APPEND PROPERTY ZELK_SYSTEM_AREAS "${area}")
  set_property(GLOBAL APPEND PROPERTY ZELK_SYSTEM_AREA_TARGETS zelk_content_${area})
  # The tree factory goes into the program folder once the tree carries these.
  set_property(GLOBAL PROPERTY ZELK_TREE_DESCRIPTIONS TRUE)
  set_property(GLOBAL APPEND PROPERTY ZELK_CONTENT_AREAS "${area}")
endfunction()
