# The configuration tree build/out/system/ is built, never committed: one
# folder per area, each either written by a generator kept beside the plug-in
# that reads the area, copied from files kept beside that plug-in, or copied
# from the hand-written areas of system/ at the top of the tree. Every area is
# emptied before it is written, so a file that its source no longer gives does
# not survive a rebuild, and a folder of out/system that no area claims is
# removed. Tests read this one tree (target zelk_system; ZELK_SYSTEM_DIR).
#
#   zelk_system_area(area GENERATOR script [ARGS ...] [INPUTS file...]
#                    [CHECK script [CHECK_ARGS ...]])
#       Runs `python3 script ARGS... <out>/system/<area>` (the emptied output
#       folder comes last) whenever the script or an input changes. Paths are
#       relative to the calling folder. INPUTS are the tables the generator
#       reads (add them to ARGS too when it takes them as arguments).
#   zelk_system_area_part(area GENERATOR script [ARGS ...] [INPUTS file...])
#       One more generator of an area that another generator writes (or, when
#       none does, the area's only one): it runs after the area's own generator,
#       whenever that one runs or the script or an input changes, on the same
#       folder, and may read what that one wrote. It must write and remove only
#       its own files. Call it in the folder that creates the area.
#   zelk_system_files(area FILES file... [CHECK script [CHECK_ARGS ...]])
#       A hand-written area kept beside its plug-in, copied as it stands.
#   zelk_system_check(area script [ARGS ...])
#       The consistency check of an area of system/ (or one more check of any
#       area): the test "system_check.<area>" runs
#       `python3 script <out>/system/<area> ARGS...` after the build.
#
#   zelk_system_malformed(area name...)
#       Files of the area that are broken on purpose (for self tests).
#
# Every area also gets the test "system_xml.<area>": each *.xml and *.xsl file
# must be well-formed, but for the names zelk_system_malformed lists.
#
# Example, in plugins/mixer/CMakeLists.txt:
#   zelk_system_area(mixer GENERATOR config/generate_mixer.py ARGS config/channels.tsv
#                    INPUTS config/channels.tsv CHECK config/check_mixer.py)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZELK_CONTENT_DIR "${PROJECT_BINARY_DIR}/content")

function(_zelk_absolute out)
  set(result)
  foreach(path IN LISTS ARGN)
    get_filename_component(path "${path}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND result "${path}")
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_zelk_claim_area area)
  get_property(areas GLOBAL PROPERTY ZELK_SYSTEM_AREAS)
  if(area IN_LIST areas OR IS_DIRECTORY "${PROJECT_SOURCE_DIR}/system/${area}")
    message(FATAL_ERROR "the system area '${area}' has two sources")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZELK_SYSTEM_AREAS "${area}")
endfunction()

function(zelk_system_check area script)
  if(NOT ZELK_TESTS)
    return()
  endif()
  _zelk_absolute(script "${script}")
  add_test(NAME system_check.${area}
    COMMAND Python3::Interpreter "${script}" "${ZELK_SYSTEM_DIR}/${area}" ${ARGN})
endfunction()

function(zelk_system_malformed area)
  set_property(GLOBAL APPEND PROPERTY ZELK_SYSTEM_MALFORMED_${area} ${ARGN})
endfunction()

function(_zelk_area_target area stamp)
  add_custom_target(zelk_system_${area} DEPENDS "${stamp}")
  set_property(GLOBAL APPEND PROPERTY ZELK_SYSTEM_AREA_TARGETS zelk_system_${area})
endfunction()

function(zelk_system_area area)
  cmake_parse_arguments(Z "" "GENERATOR;CHECK" "ARGS;INPUTS;CHECK_ARGS" ${ARGN})
  _zelk_claim_area(${area})
  _zelk_absolute(generator "${Z_GENERATOR}")
  _zelk_absolute(inputs ${Z_INPUTS})
  set(arguments)
  foreach(argument IN LISTS Z_ARGS)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${argument}")
      set(argument "${CMAKE_CURRENT_SOURCE_DIR}/${argument}")
    endif()
    list(APPEND arguments "${argument}")
  endforeach()
  set(folder "${ZELK_SYSTEM_DIR}/${area}")
  set(stamp "${ZELK_CONTENT_DIR}/${area}.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${folder}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND Python3::Interpreter "${generator}" ${arguments} "${folder}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS "${generator}" ${inputs}
    COMMENT "Generating the system area ${area}"
    VERBATIM)
  _zelk_area_target(${area} "${stamp}")
  if(Z_CHECK)
    zelk_system_check(${area} "${Z_CHECK}" ${Z_CHECK_ARGS})
  endif()
endfunction()

# The parts of an area are added when the folder that calls them is done, so
# that the area's own generator may be declared before or after them.
function(zelk_system_area_part area)
  cmake_parse_arguments(Z "" "GENERATOR" "ARGS;INPUTS" ${ARGN})
  _zelk_absolute(generator "${Z_GENERATOR}")
  _zelk_absolute(inputs ${Z_INPUTS})
  set(arguments)
  foreach(argument IN LISTS Z_ARGS)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${argument}")
      set(argument "${CMAKE_CURRENT_SOURCE_DIR}/${argument}")
    endif()
    list(APPEND arguments "${argument}")
  endforeach()
  get_property(count GLOBAL PROPERTY ZELK_SYSTEM_PARTS_${area})
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY ZELK_SYSTEM_PARTS_${area} ${count})
  set_property(GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${count}_GENERATOR "${generator}")
  set_property(GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${count}_ARGS "${arguments}")
  set_property(GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${count}_INPUTS "${inputs}")
  # A deferred call reads its arguments when it runs: the values go in now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _zelk_system_area_part [[${area}]] ${count})")
endfunction()

function(_zelk_system_area_part area number)
  get_property(generator GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${number}_GENERATOR)
  get_property(arguments GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${number}_ARGS)
  get_property(inputs GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${number}_INPUTS)
  get_property(areas GLOBAL PROPERTY ZELK_SYSTEM_AREAS)
  if(NOT area IN_LIST areas)
    zelk_system_area(${area} GENERATOR "${generator}" ARGS ${arguments} INPUTS ${inputs})
    return()
  endif()
  set(folder "${ZELK_SYSTEM_DIR}/${area}")
  set(stamp "${ZELK_CONTENT_DIR}/${area}.part${number}.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND Python3::Interpreter "${generator}" ${arguments} "${folder}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS "${ZELK_CONTENT_DIR}/${area}.stamp" "${generator}" ${inputs}
    COMMENT "Generating part ${number} of the system area ${area}"
    VERBATIM)
  add_custom_target(zelk_system_${area}_part${number} DEPENDS "${stamp}")
  add_dependencies(zelk_system_${area}_part${number} zelk_system_${area})
  set_property(GLOBAL APPEND PROPERTY ZELK_SYSTEM_AREA_TARGETS zelk_system_${area}_part${number})
endfunction()

function(zelk_system_files area)
  cmake_parse_arguments(Z "" "CHECK" "FILES;CHECK_ARGS" ${ARGN})
  _zelk_claim_area(${area})
  _zelk_absolute(files ${Z_FILES})
  set(folder "${ZELK_SYSTEM_DIR}/${area}")
  set(stamp "${ZELK_CONTENT_DIR}/${area}.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${folder}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${CMAKE_COMMAND} -E copy ${files} "${folder}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${files}
    COMMENT "Copying the system area ${area}"
    VERBATIM)
  _zelk_area_target(${area} "${stamp}")
  if(Z_CHECK)
    zelk_system_check(${area} "${Z_CHECK}" ${Z_CHECK_ARGS})
  endif()
endfunction()

# Called once every folder is configured: the hand-written areas of system/
# are copied afresh on every build, folders no area claims are removed, and
# every area gets its well-formedness test.
function(_zelk_system_tree)
  get_property(areas GLOBAL PROPERTY ZELK_SYSTEM_AREAS)
  get_property(targets GLOBAL PROPERTY ZELK_SYSTEM_AREA_TARGETS)
  file(GLOB handwritten LIST_DIRECTORIES true RELATIVE "${PROJECT_SOURCE_DIR}/system" "${PROJECT_SOURCE_DIR}/system/*")
  list(JOIN areas "," built)
  add_custom_target(zelk_system ALL
    COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}/system" "-DDESTINATION=${ZELK_SYSTEM_DIR}"
            "-DBUILT=${built}" -P "${PROJECT_SOURCE_DIR}/cmake/copy_system.cmake"
    COMMENT "Copying the hand-written areas of the configuration tree")
  if(targets)
    add_dependencies(zelk_system ${targets})
  endif()
  if(NOT ZELK_TESTS)
    return()
  endif()
  foreach(area IN LISTS handwritten areas)
    get_property(malformed GLOBAL PROPERTY ZELK_SYSTEM_MALFORMED_${area})
    add_test(NAME system_xml.${area}
      COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/cmake/check_system_xml.py" "${ZELK_SYSTEM_DIR}/${area}"
              ${malformed})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _zelk_system_tree)
