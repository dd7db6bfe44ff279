# Helpers that declare the system's modules in a few lines each.
#
#   zelk_shared_library(Name SOURCES ... [INCLUDE dir...] [LINK lib...])
#       shared library libName.so in out/lib, hidden symbols by default (mark the
#       interface with ZELK_EXPORT from platform/api.h)
#   zelk_plugin(Name SOURCES ... [INCLUDE ...] [LINK ...])
#       plug-in module ZelkName.so in out/bin_release; its objects are also the
#       target zelk_plugin_<Name>_objects so its test can link them directly
#   zelk_control(Name SOURCES ... [INCLUDE ...] [LINK ...])
#       control module ZelkNameControl.so in out/controls/bin_release
#   zelk_test(name SOURCES ... [LINK ...] [ENV VAR=VALUE ...])
#       GoogleTest program registered with CTest
#   zelk_netns_test(name SOURCES ... [LINK ...] [ENV ...] [PAIR])
#       GoogleTest program run whole inside a private network namespace
#       (scripts/netns, PAIR: with the second namespace); skipped where none
#       can be made. Link ZelkNetnsSupport for zelktest/network_namespace.h.
#   zelk_benchmark(name SOURCES ... [LINK ...])
#       Google Benchmark program in bench-bin/
#   zelk_add_subdirectories(dir)
#       every folder below dir that has a CMakeLists.txt, in name order

function(zelk_add_subdirectories dir)
  if(NOT IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

function(_zelk_rpath target relative_to_lib)
  set_target_properties(${target} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/${relative_to_lib}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

function(_zelk_module_parts target)
  cmake_parse_arguments(Z "" "" "INCLUDE;LINK" ${ARGN})
  if(Z_INCLUDE)
    target_include_directories(${target} PUBLIC ${Z_INCLUDE})
  elseif(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/include")
    target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include")
  endif()
  if(Z_LINK)
    target_link_libraries(${target} PUBLIC ${Z_LINK})
  endif()
endfunction()

function(zelk_shared_library name)
  cmake_parse_arguments(Z "" "" "SOURCES;INCLUDE;LINK" ${ARGN})
  add_library(${name} SHARED ${Z_SOURCES})
  _zelk_module_parts(${name} INCLUDE ${Z_INCLUDE} LINK ${Z_LINK})
  _zelk_rpath(${name} ".")
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${ZELK_LIB_DIR}")
endfunction()

function(zelk_plugin name)
  cmake_parse_arguments(Z "" "" "SOURCES;INCLUDE;LINK" ${ARGN})
  set(objects zelk_plugin_${name}_objects)
  add_library(${objects} OBJECT ${Z_SOURCES})
  _zelk_module_parts(${objects} INCLUDE ${Z_INCLUDE} LINK ${Z_LINK})
  set_target_properties(${objects} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  add_library(Zelk${name} MODULE $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(Zelk${name} PRIVATE ${objects})
  target_compile_options(${objects} PRIVATE -fno-gnu-unique)
  _zelk_rpath(Zelk${name} "../lib")
  set_target_properties(Zelk${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${ZELK_PLUGIN_DIR}")
  # The system tests run the whole program folder, so they wait for every plug-in.
  set_property(GLOBAL APPEND PROPERTY ZELK_PLUGIN_TARGETS Zelk${name})
endfunction()

function(zelk_control name)
  cmake_parse_arguments(Z "" "" "SOURCES;INCLUDE;LINK" ${ARGN})
  set(objects zelk_control_${name}_objects)
  add_library(${objects} OBJECT ${Z_SOURCES})
  _zelk_module_parts(${objects} INCLUDE ${Z_INCLUDE} LINK ${Z_LINK})
  set_target_properties(${objects} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${objects} PRIVATE -fno-gnu-unique)
  add_library(Zelk${name}Control MODULE $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(Zelk${name}Control PRIVATE ${objects})
  _zelk_rpath(Zelk${name}Control "../../lib")
  set_target_properties(Zelk${name}Control PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${ZELK_CONTROL_DIR}")
endfunction()

function(zelk_test name)
  if(NOT ZELK_TESTS)
    return()
  endif()
  cmake_parse_arguments(Z "" "" "SOURCES;LINK;ENV" ${ARGN})
  add_executable(${name} ${Z_SOURCES} "${PROJECT_SOURCE_DIR}/cmake/test_env.cpp")
  target_link_libraries(${name} PRIVATE ${Z_LINK} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZELK_TEST_BIN_DIR}")
  # Test properties keep only the first entry of a list on their way through
  # test discovery, so the environment travels inside the program instead.
  set(env "ZELK_OUT_DIR=${ZELK_OUT_DIR}" "ZELK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${Z_ENV})
  list(JOIN env "\\n" env_text)
  target_compile_definitions(${name} PRIVATE "ZELK_TEST_ENVIRONMENT=\"${env_text}\"")
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES TIMEOUT 120)
endfunction()

function(zelk_netns_test name)
  if(NOT ZELK_TESTS)
    return()
  endif()
  cmake_parse_arguments(Z "PAIR" "" "SOURCES;LINK;ENV" ${ARGN})
  add_executable(${name} ${Z_SOURCES} "${PROJECT_SOURCE_DIR}/cmake/test_env.cpp")
  target_link_libraries(${name} PRIVATE ${Z_LINK} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZELK_TEST_BIN_DIR}")
  set(env "ZELK_OUT_DIR=${ZELK_OUT_DIR}" "ZELK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${Z_ENV})
  list(JOIN env "\\n" env_text)
  target_compile_definitions(${name} PRIVATE "ZELK_TEST_ENVIRONMENT=\"${env_text}\"")
  set(pair "")
  if(Z_PAIR)
    set(pair "--pair")
  endif()
  add_test(NAME ${name}
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/netns" ${pair} --skip-code 77 "$<TARGET_FILE:${name}>"
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endfunction()

function(zelk_benchmark name)
  if(NOT ZELK_BENCH)
    return()
  endif()
  cmake_parse_arguments(Z "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE ${Z_LINK} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZELK_BENCH_BIN_DIR}")
endfunction()
