# The configuration tree build/out/system/ is built, never committed: one
# folder per area. An area is written by a module of the Python package
# content/ (standard library only) from the tables kept beside the plug-in
# that owns them (plugins/<name>/config), copied from files kept beside that
# plug-in, or copied from the hand-written areas of system/ at the top of the
# tree. Every area is emptied before it is written, so a file that its source
# no longer gives does not survive a rebuild, and a folder of out/system that
# no area claims is removed. Tests read this one tree (target zelk_system;
# ZELK_SYSTEM_DIR). The target zelk_content is every area the package writes.
#
#   zelk_content(AREA area [MODULE module] [PART] [TABLES file...] [ARGS ...]
#                [AFTER program args...] [CHECK check [CHECK_ARGS ...]])
#       Runs `python3 -m content module ARGS... <out>/system/<area>` from the
#       top of the tree (the emptied output folder comes last) whenever one of
#       the TABLES or a module of the package changes. MODULE is a module of
#       content/, by default the area's name in lower case. TABLES, relative
#       to the calling folder, are the tables the module reads: a table of
#       plugins/ or controls/ that the module reads and TABLES lacks fails the
#       build.
#       PART: one more module of an area that another call writes (or, when
#       none does, the area's only one): it runs after the area's own module,
#       on the same folder, and may read what that one wrote; it writes and
#       removes only its own files. Call it in the folder that writes the
#       area or in one configured after it.
#       AFTER: a command run right after the module, from the top of the tree,
#       whose first word is a program of the tree (built first; a change to it
#       writes the area again), such as the painter of the controls library's
#       pictures.
#       CHECK: the consistency check of the area, the module content.test.<check>
#       run as the test "system_check.<area>" (of a PART:
#       "system_check.<area>.<module>") with `<out>/system/<area> CHECK_ARGS...`.
#   zelk_system_files(area FILES file... [CHECK check [CHECK_ARGS ...]])
#       A hand-written area kept beside its plug-in, copied as it stands.
#   zelk_system_malformed(area name...)
#       Files of the area that are broken on purpose (for self tests).
#
# Every area also gets the test "system_xml.<area>": each *.xml and *.xsl file
# must be well-formed, but for the names zelk_system_malformed lists. The
# package's own tests (the lints across areas and the checks' fault cases) are
# in content/test.
#
# Example, in plugins/status/CMakeLists.txt:
#   zelk_content(AREA status TABLES config/status_table.tsv CHECK check_status)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZELK_CONTENT_DIR "${PROJECT_BINARY_DIR}/content")
file(GLOB ZELK_CONTENT_PACKAGE CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*.py")
add_custom_target(zelk_content ALL)

function(_zelk_claim_area area)
  get_property(areas GLOBAL PROPERTY ZELK_SYSTEM_AREAS)
  if(area IN_LIST areas OR IS_DIRECTORY "${PROJECT_SOURCE_DIR}/system/${area}")
    message(FATAL_ERROR "the system area '${area}' has two sources")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZELK_SYSTEM_AREAS "${area}")
endfunction()

# The test "<name>": the check module content.test.<check> on the area's folder.
function(_zelk_system_check name area check)
  if(NOT ZELK_TESTS)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND Python3::Interpreter -B -m content.test.${check} "${ZELK_SYSTEM_DIR}/${area}" ${ARGN}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
endfunction()

function(zelk_system_malformed area)
  set_property(GLOBAL APPEND PROPERTY ZELK_SYSTEM_MALFORMED_${area} ${ARGN})
endfunction()

function(_zelk_area_target target stamp)
  add_custom_target(${target} DEPENDS "${stamp}")
  set_property(GLOBAL APPEND PROPERTY ZELK_SYSTEM_AREA_TARGETS ${target})
endfunction()

# The command that runs one module of the package into the area's folder.
function(_zelk_content_command out module tables)
  set(${out} Python3::Interpreter -B -m content --tables ${tables} -- ${module} ${ARGN} PARENT_SCOPE)
endfunction()

function(zelk_content)
  cmake_parse_arguments(Z "PART" "AREA;MODULE;CHECK" "TABLES;ARGS;CHECK_ARGS;AFTER" ${ARGN})
  if(NOT Z_AREA OR Z_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zelk_content(AREA area [MODULE module] [PART] [TABLES ...] [ARGS ...] [CHECK ...]): "
                        "${ARGN}")
  endif()
  set(area "${Z_AREA}")
  set(module "${Z_MODULE}")
  if(NOT module)
    string(TOLOWER "${area}" module)
  endif()
  if(NOT EXISTS "${PROJECT_SOURCE_DIR}/content/${module}.py")
    message(FATAL_ERROR "zelk_content: no module content/${module}.py for the area '${area}'")
  endif()
  set(tables)
  foreach(table IN LISTS Z_TABLES)
    get_filename_component(table "${table}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND tables "${table}")
  endforeach()
  if(Z_PART)
    get_property(count GLOBAL PROPERTY ZELK_SYSTEM_PARTS_${area})
    if(NOT count)
      set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY ZELK_SYSTEM_PARTS_${area} ${count})
    set_property(GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${count}_MODULE "${module}")
    set_property(GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${count}_ARGS "${Z_ARGS}")
    set_property(GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${count}_TABLES "${tables}")
    set_property(GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${count}_AFTER "${Z_AFTER}")
    # A part is added when the calling folder is configured, so that the
    # area's own module may be declared before or after it there. A deferred
    # call reads its arguments when it runs: the values go in now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _zelk_content_part [[${area}]] ${count})")
    if(Z_CHECK)
      _zelk_system_check(system_check.${area}.${module} ${area} ${Z_CHECK} ${Z_CHECK_ARGS})
    endif()
    return()
  endif()
  _zelk_content_area(${area} ${module} "${tables}" "${Z_AFTER}" ${Z_ARGS})
  if(Z_CHECK)
    _zelk_system_check(system_check.${area} ${area} ${Z_CHECK} ${Z_CHECK_ARGS})
  endif()
endfunction()

# The COMMAND and DEPENDS of an AFTER command (empty without one).
function(_zelk_after_command out depends after)
  set(${out} "" PARENT_SCOPE)
  set(${depends} "" PARENT_SCOPE)
  if(after)
    list(GET after 0 program)
    set(${out} COMMAND ${after} PARENT_SCOPE)
    set(${depends} ${program} PARENT_SCOPE)
  endif()
endfunction()

function(_zelk_content_area area module tables after)
  _zelk_claim_area(${area})
  set(folder "${ZELK_SYSTEM_DIR}/${area}")
  set(stamp "${ZELK_CONTENT_DIR}/${area}.stamp")
  _zelk_content_command(command ${module} "${tables}" ${ARGN} "${folder}")
  _zelk_after_command(after_command after_depends "${after}")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${folder}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${command}
    ${after_command}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${ZELK_CONTENT_PACKAGE} ${tables} ${after_depends}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    COMMENT "Writing the system area ${area}"
    VERBATIM)
  _zelk_area_target(zelk_system_${area} "${stamp}")
  add_dependencies(zelk_content zelk_system_${area})
endfunction()

function(_zelk_content_part area number)
  get_property(module GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${number}_MODULE)
  get_property(arguments GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${number}_ARGS)
  get_property(tables GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${number}_TABLES)
  get_property(after GLOBAL PROPERTY ZELK_SYSTEM_PART_${area}_${number}_AFTER)
  get_property(areas GLOBAL PROPERTY ZELK_SYSTEM_AREAS)
  if(NOT area IN_LIST areas)
    _zelk_content_area(${area} ${module} "${tables}" "${after}" ${arguments})
    return()
  endif()
  set(folder "${ZELK_SYSTEM_DIR}/${area}")
  set(stamp "${ZELK_CONTENT_DIR}/${area}.part${number}.stamp")
  _zelk_content_command(command ${module} "${tables}" ${arguments} "${folder}")
  _zelk_after_command(after_command after_depends "${after}")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${command}
    ${after_command}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS "${ZELK_CONTENT_DIR}/${area}.stamp" ${ZELK_CONTENT_PACKAGE} ${tables} ${after_depends}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    COMMENT "Writing part ${number} of the system area ${area} (content.${module})"
    VERBATIM)
  _zelk_area_target(zelk_system_${area}_part${number} "${stamp}")
  add_dependencies(zelk_system_${area}_part${number} zelk_system_${area})
  add_dependencies(zelk_content zelk_system_${area}_part${number})
endfunction()

function(zelk_system_files area)
  cmake_parse_arguments(Z "" "CHECK" "FILES;CHECK_ARGS" ${ARGN})
  _zelk_claim_area(${area})
  set(files)
  foreach(file IN LISTS Z_FILES)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND files "${file}")
  endforeach()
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
  _zelk_area_target(zelk_system_${area} "${stamp}")
  if(Z_CHECK)
    _zelk_system_check(system_check.${area} ${area} ${Z_CHECK} ${Z_CHECK_ARGS})
  endif()
endfunction()

# Called once every folder is configured: the hand-written areas of system/
# are copied afresh whenever one of their files changes, is added or goes
# away, and folders no area claims are removed whenever the areas change (both
# lists are on the copy's command line, so a build that changes neither does
# nothing); every area gets its well-formedness test.
function(_zelk_system_tree)
  get_property(areas GLOBAL PROPERTY ZELK_SYSTEM_AREAS)
  get_property(targets GLOBAL PROPERTY ZELK_SYSTEM_AREA_TARGETS)
  file(GLOB handwritten LIST_DIRECTORIES true RELATIVE "${PROJECT_SOURCE_DIR}/system" "${PROJECT_SOURCE_DIR}/system/*")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/system" "${PROJECT_SOURCE_DIR}/system/*")
  set(inputs)
  set(copies)
  foreach(file IN LISTS sources)
    list(APPEND inputs "${PROJECT_SOURCE_DIR}/system/${file}")
    list(APPEND copies "${ZELK_SYSTEM_DIR}/${file}")
  endforeach()
  list(JOIN areas "," built)
  list(JOIN sources "," files)
  set(stamp "${ZELK_CONTENT_DIR}/handwritten.stamp")
  add_custom_command(OUTPUT "${stamp}" ${copies}
    COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}/system" "-DDESTINATION=${ZELK_SYSTEM_DIR}"
            "-DBUILT=${built}" "-DFILES=${files}" -P "${PROJECT_SOURCE_DIR}/cmake/copy_system.cmake"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${inputs} "${PROJECT_SOURCE_DIR}/cmake/copy_system.cmake"
    COMMENT "Copying the hand-written areas of the configuration tree"
    VERBATIM)
  add_custom_target(zelk_system ALL DEPENDS "${stamp}")
  if(targets)
    add_dependencies(zelk_system ${targets})
  endif()
  if(NOT ZELK_TESTS)
    return()
  endif()
  foreach(area IN LISTS handwritten areas)
    get_property(malformed GLOBAL PROPERTY ZELK_SYSTEM_MALFORMED_${area})
    _zelk_system_check(system_xml.${area} ${area} check_system_xml ${malformed})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _zelk_system_tree)
