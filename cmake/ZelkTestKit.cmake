# The test kit's CMake helper (the kit itself is tests/support).
#
#   zelk_plugin_test(name SOURCES ... [PLUGINS Plugin...|ALL] [SYSTEM area...] [ROOM]
#                    [LINK lib...] [ENV VAR=VALUE ...] [SERIAL] [CORE_PORTS] [WAITS] [SUITES]
#                    [NETNS [PAIR]] [INCLUDE ...] [DEFINITIONS ...] [DEPENDS ...] [TIMEOUT s])
#       a zelk_test that links the kit (ZelkTestSupport) and the doors of the
#       PLUGINS, waits for their modules, and tells the program which modules
#       and which areas of the built system/ tree it was declared with (an
#       area given as Area=folder is that folder of the test's own, e.g. a
#       small hand-written core area):
#       zelktest::ProgramFolder assembles a scratch program folder of them
#       (for the host door, zelkhost/InProcessHost.h), and
#       zelktest::TestHost::startTestPlugins loads and starts them in the
#       host's order. CORE_PORTS: the test starts a TCP core driver, which
#       takes the core's fixed ports, so each case runs in a private network
#       namespace of its own; WAITS: its cases mostly wait, SUITES: one test per suite (see zelk_test). NETNS: a zelk_netns_test (run whole in a private network
#       namespace; PAIR with the second one), linking ZelkNetnsSupport.
#       PLUGINS ALL: the test starts the whole program folder through the
#       host's test door (zelktest/started_host.h) on the built system tree,
#       and waits for every plug-in. ROOM: the test reaches its own module's
#       src/. INCLUDE, DEFINITIONS, DEPENDS, TIMEOUT: as zelk_test's.
#
#   zelk_model_checks(SOURCES ... [LINK lib...] [INCLUDE dir...] [ENV VAR=VALUE ...])
#       a module's checks of the shipped system on every model: the sources
#       (in the module's test folder) register them (zelktest/model_checks.h),
#       and the program models_test, made of every module's sources once the
#       whole tree is configured, starts each model once on the built program
#       folder and runs every module's checks of that model on that host. One
#       CTest case per model: "models_test.Models/ShippedModel.EveryModulesChecks/<model>".
#       LINK: the doors (or other libraries) the sources use; INCLUDE:
#       folders of the module's own (relative ones below its source folder),
#       e.g. its test door's include/; ENV: as zelk_test's. The program knows the plug-ins the build declares
#       (ZELK_EXPECTED_PLUGINS, comma-separated). Its sources share unity
#       batches: each keeps its names in a namespace of its own.
#
#   zelk_control_tests(FAMILY family SOURCES ... [LINK lib...] [INCLUDE dir...] [ENV VAR=VALUE ...]
#                      [DEPENDS library...])
#       the tests of a control library, in the one program of its family,
#       controls_<family>_test, made of every library's sources of that family
#       once the whole tree is configured (one CTest test per suite): a program
#       per library would link the test framework and the control framework
#       again for each of a hundred libraries. A control library's tests are
#       declared this way, never as a zelk_test of their own. DEPENDS: the
#       control libraries the sources make through their built modules.

function(zelk_plugin_test name)
  if(NOT ZELK_TESTS)
    return()
  endif()
  cmake_parse_arguments(Z "SERIAL;CORE_PORTS;WAITS;NETNS;PAIR;ROOM;SUITES" "TIMEOUT"
    "SOURCES;PLUGINS;SYSTEM;LINK;ENV;INCLUDE;DEFINITIONS;DEPENDS" ${ARGN})
  set(modules "")
  set(doors "")
  set(options "")
  if(Z_PLUGINS STREQUAL "ALL")
    set(Z_PLUGINS "")
    list(APPEND options ALL_PLUGINS)
    list(APPEND doors ZelkHostTestDoor)
  endif()
  if(Z_ROOM)
    list(APPEND Z_INCLUDE "${CMAKE_CURRENT_SOURCE_DIR}/src")
  endif()
  foreach(kind INCLUDE DEFINITIONS DEPENDS TIMEOUT)
    if(Z_${kind})
      list(APPEND options ${kind} ${Z_${kind}})
    endif()
  endforeach()
  foreach(plugin IN LISTS Z_PLUGINS)
    string(APPEND modules "${plugin}=$<TARGET_FILE:Zelk${plugin}>|")
    list(APPEND doors zelk_door_${plugin})
  endforeach()
  list(JOIN Z_SYSTEM "|" areas)
  set(serial "")
  if(Z_SERIAL)
    set(serial SERIAL)
  endif()
  if(Z_CORE_PORTS)
    list(APPEND serial CORE_PORTS)
  endif()
  if(Z_WAITS)
    list(APPEND serial WAITS)
  endif()
  if(Z_SUITES)
    list(APPEND serial SUITES)
  endif()
  set(env ENV "ZELK_TEST_PLUGINS=${modules}" "ZELK_TEST_SYSTEM=${areas}" ${Z_ENV})
  if(Z_NETNS)
    set(pair "")
    if(Z_PAIR)
      set(pair PAIR)
    endif()
    zelk_netns_test(${name} ${pair} SOURCES ${Z_SOURCES} LINK ZelkTestSupport ZelkNetnsSupport ${doors} ${Z_LINK}
      ${options} ${env})
  else()
    zelk_test(${name} ${serial} SOURCES ${Z_SOURCES} LINK ZelkTestSupport ${doors} ${Z_LINK} ${options} ${env})
  endif()
  foreach(plugin IN LISTS Z_PLUGINS)
    add_dependencies(${name} Zelk${plugin})
  endforeach()
  # The built areas: the hand-written ones and the generated content.
  if(Z_SYSTEM)
    add_dependencies(${name} zelk_system zelk_content)
  endif()
endfunction()

function(zelk_model_checks)
  if(NOT ZELK_TESTS)
    return()
  endif()
  cmake_parse_arguments(Z "" "" "SOURCES;LINK;INCLUDE;ENV" ${ARGN})
  if(NOT Z_SOURCES)
    message(FATAL_ERROR "zelk_model_checks: no SOURCES")
  endif()
  foreach(source IN LISTS Z_SOURCES)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(GLOBAL APPEND PROPERTY ZELK_MODEL_CHECK_SOURCES "${path}")
  endforeach()
  foreach(folder IN LISTS Z_INCLUDE)
    get_filename_component(path "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(GLOBAL APPEND PROPERTY ZELK_MODEL_CHECK_INCLUDE "${path}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZELK_MODEL_CHECK_LINK ${Z_LINK})
  set_property(GLOBAL APPEND PROPERTY ZELK_MODEL_CHECK_ENV ${Z_ENV})
endfunction()

# The program of every module's model checks, made once every folder is
# configured. It starts the whole program folder (PLUGINS ALL): it waits for
# every plug-in (the list is complete only now) and, on the TCP models, each
# case starts its core driver in a namespace of its own (CORE_PORTS). A case
# starts its model once and runs every module's checks: up to a minute on
# two busy processors.
function(_zelk_models_test)
  get_property(sources GLOBAL PROPERTY ZELK_MODEL_CHECK_SOURCES)
  if(NOT ZELK_TESTS OR NOT sources OR NOT TARGET ZelkModelChecks)
    return()
  endif()
  get_property(link GLOBAL PROPERTY ZELK_MODEL_CHECK_LINK)
  get_property(env GLOBAL PROPERTY ZELK_MODEL_CHECK_ENV)
  get_property(include GLOBAL PROPERTY ZELK_MODEL_CHECK_INCLUDE)
  if(include)
    list(REMOVE_DUPLICATES include)
    set(include INCLUDE ${include})
  endif()
  get_property(plugins GLOBAL PROPERTY ZELK_PLUGIN_TARGETS)
  get_property(names GLOBAL PROPERTY ZELK_PLUGIN_NAMES)
  list(REMOVE_DUPLICATES link)
  list(JOIN names "," expected)
  zelk_plugin_test(models_test CORE_PORTS PLUGINS ALL TIMEOUT 300
    SOURCES "${PROJECT_SOURCE_DIR}/tests/models/models_test.cpp" ${sources}
    LINK ZelkModelChecks ${link}
    ${include}
    ENV "ZELK_EXPECTED_PLUGINS=${expected}" ${env})
  add_dependencies(models_test ${plugins})
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _zelk_models_test)

function(zelk_control_tests)
  if(NOT ZELK_TESTS)
    return()
  endif()
  cmake_parse_arguments(Z "" "FAMILY" "SOURCES;LINK;INCLUDE;ENV;DEPENDS" ${ARGN})
  if(NOT Z_FAMILY OR NOT Z_SOURCES)
    message(FATAL_ERROR "zelk_control_tests: a FAMILY and its SOURCES")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZELK_CONTROL_TEST_FAMILIES ${Z_FAMILY})
  foreach(source IN LISTS Z_SOURCES)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(GLOBAL APPEND PROPERTY ZELK_CONTROL_TESTS_${Z_FAMILY}_SOURCES "${path}")
  endforeach()
  foreach(folder IN LISTS Z_INCLUDE)
    get_filename_component(path "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(GLOBAL APPEND PROPERTY ZELK_CONTROL_TESTS_${Z_FAMILY}_INCLUDE "${path}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZELK_CONTROL_TESTS_${Z_FAMILY}_LINK ${Z_LINK})
  set_property(GLOBAL APPEND PROPERTY ZELK_CONTROL_TESTS_${Z_FAMILY}_ENV ${Z_ENV})
  set_property(GLOBAL APPEND PROPERTY ZELK_CONTROL_TESTS_${Z_FAMILY}_DEPENDS ${Z_DEPENDS})
endfunction()

# The programs of the control families.
function(_zelk_control_test_programs)
  if(NOT ZELK_TESTS)
    return()
  endif()
  get_property(families GLOBAL PROPERTY ZELK_CONTROL_TEST_FAMILIES)
  if(families)
    list(REMOVE_DUPLICATES families)
  endif()
  foreach(family IN LISTS families)
    get_property(sources GLOBAL PROPERTY ZELK_CONTROL_TESTS_${family}_SOURCES)
    get_property(link GLOBAL PROPERTY ZELK_CONTROL_TESTS_${family}_LINK)
    get_property(include GLOBAL PROPERTY ZELK_CONTROL_TESTS_${family}_INCLUDE)
    get_property(env GLOBAL PROPERTY ZELK_CONTROL_TESTS_${family}_ENV)
    get_property(depends GLOBAL PROPERTY ZELK_CONTROL_TESTS_${family}_DEPENDS)
    list(REMOVE_DUPLICATES sources)
    if(link)
      list(REMOVE_DUPLICATES link)
    endif()
    if(include)
      list(REMOVE_DUPLICATES include)
      set(include INCLUDE ${include})
    endif()
    if(env)
      set(env ENV ${env})
    endif()
    if(depends)
      list(REMOVE_DUPLICATES depends)
      set(depends DEPENDS ${depends})
    endif()
    zelk_test(controls_${family}_test SUITES SOURCES ${sources} LINK ${link} ${include} ${env} ${depends})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _zelk_control_test_programs)
