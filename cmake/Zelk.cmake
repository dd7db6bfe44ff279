# Helpers that declare the system's modules in a few lines each.
#
#   zelk_shared_library(Name SOURCES ... [INCLUDE dir...] [LINK lib...])
#       shared library libName.so in out/lib, hidden symbols by default (mark the
#       interface with ZELK_EXPORT from platform/api.h)
#   zelk_plugin(Name [SOURCES ...] [USES Plugin...] [DOOR_USES Plugin...] [LINK lib...])
#       plug-in module ZelkName.so in out/bin_release, from SOURCES (default:
#       every src/*.cpp). Its include/ is the door, the interface target
#       zelk_door_<Name> that other modules link; USES links the doors of the
#       neighbour plug-ins it reaches by name (USES Xml Events), DOOR_USES
#       those its own door's headers include. Every plug-in links the item
#       tree, the host interface and the platform. Its objects are also the
#       target zelk_plugin_<Name>_objects (with src/ on the include path) so
#       its own tests can link them directly, and the static library
#       zelk_code_<Name> (only the door on the include path) for benchmarks
#       and tools that call the service functions its door offers. A name in
#       USES that no plug-in of the tree declares stops the configuration.
#   zelk_door(Name [USES Plugin...])
#       only the door of a plug-in whose library is not in this tree
#   zelk_module_code(target)
#       code that goes into a loadable module: hidden symbols but for the
#       interfaces marked ZELK_EXPORT (the helpers here do it themselves).
#       -fno-gnu-unique is set for the whole tree in the top CMakeLists.txt.
#   zelk_control_library(NAME SOURCES ... [TABLES file...] [EXPORTS symbol...] [INCLUDE ...] [LINK ...])
#       control library NAME.so in out/controls/bin_release, a module linked to
#       the control framework (libZelkControlFramework.so), compiled with hidden
#       symbols and linked with a version script that exports EXPORTS alone
#       (default: CreateControl). TABLES: the library's data files beside it
#       (its gallery cases, its content tables), which the gallery and the
#       completeness check read. Every library is entered in
#       <build>/control_libraries.tsv (name, module, exports, tables), the
#       index the export check, the gallery and the completeness check read.
#   zelk_test(name SOURCES ... [LINK ...] [ENV VAR=VALUE ...] [SERIAL] [CORE_PORTS] [WAITS]
#             [INCLUDE dir...] [DEFINITIONS def...] [DEPENDS target...] [ALL_PLUGINS] [TIMEOUT s])
#       GoogleTest program registered with CTest. INCLUDE: folders of its own
#       (relative ones below the current source folder), e.g. its module's
#       src/ or a fuzzer's folder; DEFINITIONS: switches of its own (never a
#       path: paths go in ENV); DEPENDS: targets built before it runs
#       (plug-ins it loads, programs it starts); ALL_PLUGINS: it starts every
#       plug-in of the program folder, declared before or after it, on the
#       built system tree; TIMEOUT: seconds per case (120). CORE_PORTS: its cases start
#       a TCP core driver on the machine's own network (UDP 50001, the core's
#       fixed ports), so each runs in a private network namespace of its own
#       (scripts/netns; where none can be made, on the machine's network and
#       no two such cases at once). WAITS: its cases mostly wait (real timers,
#       peers, programs started as children) rather than compute: see
#       "Test slots" below. SUITES: one CTest test per test suite
#       (<name>.<suite>, every case of it in one process, instantiations of a
#       parameterised suite with it), for a program whose suites start a model
#       once for their cases (SetUpTestSuite); without it, one per case
#   zelk_netns_test(name SOURCES ... [LINK ...] [ENV ...] [PAIR] [INCLUDE ...] [DEFINITIONS ...]
#                   [DEPENDS ...] [ALL_PLUGINS] [TIMEOUT s])
#       GoogleTest program run whole inside a private network namespace
#       (scripts/netns, PAIR: with the second namespace); skipped where none
#       can be made. Link ZelkNetnsSupport for zelktest/network_namespace.h.
#       It waits on its peers (WAITS).
#   zelk_benchmark(name SOURCES ... [LINK ...] [ENV VAR=VALUE ...] [INCLUDE dir...]
#                  [DEPENDS target...])
#       Google Benchmark program in bench-bin/ (target zelk_benchmarks builds
#       them all), with the fixtures of bench/support; a CTest (label "bench")
#       runs each case once as a smoke test (zelkbench/Smoke.h). DEPENDS: what
#       it starts at run time (plug-in modules, zelk_system, zelk_content).
#   zelk_fuzzer(name SOURCES ... [LINK ...] [INCLUDE dir...] CORPUS dir [SEEDS dir... DEPENDS target...])
#       libFuzzer program in fuzz-bin/, built only when the compiler offers
#       libFuzzer (target zelk_fuzzers builds them all); a CTest (label "fuzz")
#       runs it for 3 seconds ($ZELK_FUZZ_SECONDS) on its seed corpus, keeping
#       what it finds in <name>-scratch/ of the build folder. SEEDS: folders
#       of the build read as seeds beside the corpus (areas of the built
#       configuration tree), made by the DEPENDS targets
#   zelk_add_subdirectories(dir)
#       every folder below dir that has a CMakeLists.txt, in name order
#   zelk_version_block(target)
#       puts the build's version block into the section ".zelk_version" of the
#       program or library (the helpers above do it themselves; every other
#       program and shared library of the tree gets it at the end of configure)

# Test slots: the test command runs CTest with two slots per processor. A
# test that computes takes two (PROCESSORS 2), so no more of them run than
# there are processors; a test that mostly waits (WAITS, label "waits") takes
# one, so waiting tests fill the time the processors would stand idle.
set(ZELK_TEST_SLOTS_COMPUTE PROCESSORS 2)
set(ZELK_TEST_SLOTS_WAITS PROCESSORS 1 LABELS waits)
# Memory: a test that starts every plug-in (ALL_PLUGINS) holds 1.5 to 1.9 GB
# under the sanitizers (a Ke7k the most), whether it mostly waits or not.
# Each takes four slots of the CTest resource "memory" (half a gigabyte a
# slot). The resource file is written at each configure from the memory the
# machine has free then (seven tenths of it, at least one such test's four
# slots), and every ctest run of the tree reads it, so no more of them run at
# once than fit beside the others.
set(ZELK_TEST_MEMORY_ALL_PLUGINS RESOURCE_GROUPS memory:4)
function(_zelk_write_test_resources file)
  set(slots 4)
  if(EXISTS /proc/meminfo)
    file(STRINGS /proc/meminfo available REGEX "^MemAvailable:")
    string(REGEX MATCH "[0-9]+" kilobytes "${available}")
    if(kilobytes)
      math(EXPR slots "${kilobytes} * 7 / 10 / 524288")
      if(slots LESS 4)
        set(slots 4)
      endif()
    endif()
  endif()
  file(WRITE "${file}"
    "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"memory\": [{\"id\": \"0\", \"slots\": ${slots}}]}]}\n")
endfunction()
set(CTEST_RESOURCE_SPEC_FILE "${PROJECT_BINARY_DIR}/Testing/zelk-resources.json")
_zelk_write_test_resources("${CTEST_RESOURCE_SPEC_FILE}")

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

# The version block: "ZelkVersionBlock" and then name and value pairs, every
# text ended by a NUL byte, in UTF-8. platform/version.h reads it from the file
# without loading it. The source is written at the end of configure, when the
# cache holds the build number and the build texts.
set(ZELK_VERSION_BLOCK_SOURCE "${PROJECT_BINARY_DIR}/generated/zelk_version_block.cpp")

function(zelk_version_block target)
  get_target_property(done ${target} ZELK_VERSION_BLOCK)
  if(NOT done)
    target_sources(${target} PRIVATE "${ZELK_VERSION_BLOCK_SOURCE}")
    set_target_properties(${target} PROPERTIES ZELK_VERSION_BLOCK ON)
  endif()
endfunction()

function(_zelk_c_literal out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\\0\"" PARENT_SCOPE)
endfunction()

function(_zelk_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _zelk_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_zelk_version_block_sweep)
  _zelk_targets_below("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      zelk_version_block(${target})
    endif()
  endforeach()
endfunction()

function(_zelk_write_version_block)
  set(version "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
  set(FileVersion "${version}.${ZELK_BUILD_NUMBER}")
  set(ProductVersion "${version}")
  set(SpecialBuild "${ZELK_SPECIAL_BUILD}")
  set(PrivateBuild "${ZELK_PRIVATE_BUILD}")
  _zelk_c_literal(body "ZelkVersionBlock")
  set(body "\n    ${body}")
  foreach(name IN ITEMS FileVersion ProductVersion SpecialBuild PrivateBuild)
    _zelk_c_literal(key "${name}")
    _zelk_c_literal(value "${${name}}")
    string(APPEND body "\n    ${key} ${value}")
  endforeach()
  file(CONFIGURE OUTPUT "${ZELK_VERSION_BLOCK_SOURCE}" CONTENT
"// Generated by CMake: the version block of this build.
__attribute__((used, section(\".zelk_version\"), aligned(1)))
static const char zelk_version_block[] =${body};
" @ONLY)
  # Targets that other deferred steps add come after this one.
  cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _zelk_version_block_sweep)
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _zelk_write_version_block)

function(zelk_module_code target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

function(_zelk_rpath target relative_to_lib)
  set_target_properties(${target} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/${relative_to_lib}")
  zelk_module_code(${target})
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
  zelk_version_block(${name})
endfunction()

function(zelk_door name)
  cmake_parse_arguments(Z "" "" "USES" ${ARGN})
  add_library(zelk_door_${name} INTERFACE)
  target_include_directories(zelk_door_${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/include")
  target_link_libraries(zelk_door_${name} INTERFACE ZelkHostInterface)
  _zelk_uses(zelk_door_${name} INTERFACE ${Z_USES})
endfunction()

# Links the doors of the named plug-ins; each name is checked once the whole
# tree is configured, so a plug-in may use a neighbour declared after it.
function(_zelk_uses target scope)
  foreach(used IN LISTS ARGN)
    target_link_libraries(${target} ${scope} zelk_door_${used})
    set_property(GLOBAL APPEND PROPERTY ZELK_USED_DOORS "${used}:${target}")
  endforeach()
endfunction()

function(_zelk_check_doors)
  get_property(uses GLOBAL PROPERTY ZELK_USED_DOORS)
  foreach(entry IN LISTS uses)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 used)
    list(GET entry 1 user)
    if(NOT TARGET zelk_door_${used})
      message(FATAL_ERROR "${user} uses the plug-in ${used}, which no folder of the tree declares")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _zelk_check_doors)

function(zelk_plugin name)
  cmake_parse_arguments(Z "" "" "SOURCES;INCLUDE;LINK;USES;DOOR_USES" ${ARGN})
  if(NOT Z_SOURCES)
    file(GLOB Z_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp")
  endif()
  zelk_door(${name} USES ${Z_DOOR_USES})
  # The source that exports the plug-in (ZELK_EXPORT_PLUGIN, GetPlugin) stays
  # an object of its own outside the unity batches: a program linking the
  # static zelk_code_ libraries of several plug-ins takes only the objects it
  # uses, and a batch holding GetPlugin beside used code would bring every
  # plug-in's GetPlugin into it.
  foreach(source IN LISTS Z_SOURCES)
    file(STRINGS "${source}" exports REGEX "^ZELK_EXPORT_PLUGIN\\(")
    if(exports)
      set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  set(objects zelk_plugin_${name}_objects)
  add_library(${objects} OBJECT ${Z_SOURCES})
  target_include_directories(${objects} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/src" ${Z_INCLUDE})
  target_link_libraries(${objects} PUBLIC zelk_door_${name} ZelkItemTree ZelkHostInterface ZelkPlatform ${Z_LINK})
  _zelk_uses(${objects} PUBLIC ${Z_USES})
  zelk_module_code(${objects})
  add_library(zelk_code_${name} STATIC EXCLUDE_FROM_ALL)
  target_link_libraries(zelk_code_${name} PUBLIC zelk_door_${name} PRIVATE ${objects})
  add_library(Zelk${name} MODULE $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(Zelk${name} PRIVATE ${objects})
  _zelk_rpath(Zelk${name} "../lib")
  set_target_properties(Zelk${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${ZELK_PLUGIN_DIR}")
  zelk_version_block(Zelk${name})
  # The system tests run the whole program folder, so they wait for every
  # plug-in, and expect every one of these names to start.
  set_property(GLOBAL APPEND PROPERTY ZELK_PLUGIN_TARGETS Zelk${name})
  set_property(GLOBAL APPEND PROPERTY ZELK_PLUGIN_NAMES ${name})
endfunction()

function(zelk_control_library name)
  cmake_parse_arguments(Z "" "" "SOURCES;TABLES;EXPORTS;INCLUDE;LINK" ${ARGN})
  if(NOT Z_EXPORTS)
    set(Z_EXPORTS CreateControl)
  endif()
  add_library(${name} MODULE ${Z_SOURCES})
  if(Z_INCLUDE)
    target_include_directories(${name} PRIVATE ${Z_INCLUDE})
  endif()
  target_link_libraries(${name} PRIVATE ZelkControlFramework ${Z_LINK})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}.exports")
  list(JOIN Z_EXPORTS "; " exported)
  file(CONFIGURE OUTPUT "${script}" CONTENT "{\n  global: ${exported};\n  local: *;\n};\n")
  target_link_options(${name} PRIVATE "LINKER:--version-script=${script}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${script}")
  _zelk_rpath(${name} "../../lib")
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${ZELK_CONTROL_DIR}")
  zelk_version_block(${name})
  set(tables)
  foreach(table IN LISTS Z_TABLES)
    get_filename_component(table "${table}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND tables "${table}")
  endforeach()
  list(JOIN Z_EXPORTS "," exports)
  list(JOIN tables "," tables)
  set_property(GLOBAL APPEND PROPERTY ZELK_CONTROL_LIBRARIES ${name})
  set_property(GLOBAL APPEND PROPERTY ZELK_CONTROL_LIBRARY_ROWS
    "${name}\t$<TARGET_FILE:${name}>\t${exports}\t${tables}")
endfunction()

# The index of the control libraries (zelk_control_library), written once the
# whole tree is configured.
set(ZELK_CONTROL_LIBRARY_INDEX "${PROJECT_BINARY_DIR}/control_libraries.tsv")
function(_zelk_control_library_index)
  get_property(rows GLOBAL PROPERTY ZELK_CONTROL_LIBRARY_ROWS)
  list(JOIN rows "\n" text)
  file(GENERATE OUTPUT "${ZELK_CONTROL_LIBRARY_INDEX}"
    CONTENT "# library\tmodule\texports\ttables (written by cmake/Zelk.cmake)\n${text}\n")
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _zelk_control_library_index)

# The suites of a test program, read from its sources (TEST, TEST_F, TEST_P,
# TYPED_TEST), each one CTest test running its cases and those of its
# instantiations and types.
function(_zelk_test_suites name timeout properties)
  set(suites "")
  foreach(source IN LISTS ARGN)
    get_filename_component(source "${source}" ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    file(STRINGS "${source}" lines REGEX "^(TYPED_)?TEST(_F|_P)?\\([A-Za-z0-9_]+,")
    # Cases declared otherwise (indented, type-parameterised) would be left out of every suite's filter.
    file(STRINGS "${source}" missed REGEX "^[ \t]+(TYPED_)?TEST(_F|_P)?\\(|TYPED_TEST_P|TYPED_TEST_SUITE_P")
    if(missed)
      message(FATAL_ERROR "${name}: SUITES reads TEST, TEST_F, TEST_P and TYPED_TEST at the start of a line only; ${source} has ${missed}")
    endif()
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^(TYPED_)?TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\3" suite "${line}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  if(NOT suites)
    message(FATAL_ERROR "${name}: SUITES, but no TEST, TEST_F, TEST_P or TYPED_TEST in its sources")
  endif()
  set(cases ${suites})
  list(REMOVE_DUPLICATES suites)
  foreach(suite IN LISTS suites)
    # The time allowed is that of its cases together.
    set(count ${cases})
    list(FILTER count INCLUDE REGEX "^${suite}$")
    list(LENGTH count count)
    math(EXPR allowed "${timeout} * ${count}")
    add_test(NAME ${name}.${suite} COMMAND ${name} "--gtest_filter=${suite}.*:*/${suite}.*:${suite}/*"
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${name}.${suite} PROPERTIES TIMEOUT ${allowed} ${properties})
  endforeach()
endfunction()

function(zelk_test name)
  if(NOT ZELK_TESTS)
    return()
  endif()
  # SERIAL: the program's cases run while no other test runs (they look at
  # the machine's processes, which other tests start).
  _zelk_test_program(${name} "SERIAL;CORE_PORTS;WAITS;SUITES" ${ARGN})
  set(serial ${ZELK_TEST_SLOTS_COMPUTE})
  if(Z_WAITS)
    set(serial ${ZELK_TEST_SLOTS_WAITS})
  endif()
  if(Z_SERIAL)
    list(APPEND serial RUN_SERIAL TRUE)
  endif()
  if(Z_ALL_PLUGINS)
    list(APPEND serial ${ZELK_TEST_MEMORY_ALL_PLUGINS})
  endif()
  if(Z_CORE_PORTS)
    # Each case runs in a private network namespace of its own, where the
    # core's fixed ports are its alone, so such cases run side by side. Where
    # no namespace can be made, they run on the machine's own network, one at
    # a time (the lock file). COST: a run without timings of an earlier one
    # (CI) starts them first.
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
      "${PROJECT_SOURCE_DIR}/scripts/netns" --or-lock "${PROJECT_BINARY_DIR}/zelk_core_ports.lock")
    list(APPEND serial COST 10)
  endif()
  if(Z_SUITES)
    _zelk_test_suites(${name} "${Z_TIMEOUT}" "${serial}" ${Z_SOURCES})
    return()
  endif()
  # NO_PRETTY_VALUES: the cases keep the names their generators give them, with
  # no "# GetParam() = ..." after a space, so CTest reads their costs back and
  # schedules the longest first.
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES TIMEOUT ${Z_TIMEOUT} ${serial})
endfunction()

function(zelk_netns_test name)
  if(NOT ZELK_TESTS)
    return()
  endif()
  _zelk_test_program(${name} "PAIR" ${ARGN})
  set(pair "")
  if(Z_PAIR)
    set(pair "--pair")
  endif()
  add_test(NAME ${name}
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/netns" ${pair} --skip-code 77 "$<TARGET_FILE:${name}>"
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  # The peers in these tests keep real protocol time (keep-alives, discovery
  # periods) and mostly wait for it; the slots keep the computing tests beside
  # them to one per processor, so they are not starved.
  set(memory "")
  if(Z_ALL_PLUGINS)
    set(memory ${ZELK_TEST_MEMORY_ALL_PLUGINS})
  endif()
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${Z_TIMEOUT} ${ZELK_TEST_SLOTS_WAITS} ${memory})
endfunction()

# The program of a test (zelk_test, zelk_netns_test): the options every test
# takes, parsed into the caller's Z_ variables beside the caller's own flags,
# and the program they describe, which reads the one built configuration tree.
# TIMEOUT is 120 seconds unless given.
macro(_zelk_test_program name flags)
  cmake_parse_arguments(Z "${flags};ALL_PLUGINS" "TIMEOUT" "SOURCES;LINK;ENV;INCLUDE;DEFINITIONS;DEPENDS" ${ARGN})
  if(NOT Z_TIMEOUT)
    set(Z_TIMEOUT 120)
  endif()
  add_executable(${name} ${Z_SOURCES})
  _zelk_test_environment(${name} ${Z_ENV})
  _zelk_test_options(${name})
  target_link_libraries(${name} PRIVATE ${Z_LINK} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZELK_TEST_BIN_DIR}")
  _zelk_test_headers(${name})
  add_dependencies(${name} zelk_system)
endmacro()

# INCLUDE and DEPENDS of a test or a benchmark (the caller's Z_ variables).
macro(_zelk_includes_and_depends name)
  if(Z_INCLUDE)
    target_include_directories(${name} PRIVATE ${Z_INCLUDE})
  endif()
  if(Z_DEPENDS)
    add_dependencies(${name} ${Z_DEPENDS})
  endif()
endmacro()

# The options zelk_test and zelk_netns_test share (the caller's Z_ variables).
macro(_zelk_test_options name)
  _zelk_test_optimisation(${name})
  _zelk_includes_and_depends(${name})
  if(Z_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${Z_DEFINITIONS})
  endif()
  if(Z_ALL_PLUGINS)
    add_dependencies(${name} zelk_system zelk_content)
    set_property(GLOBAL APPEND PROPERTY ZELK_ALL_PLUGIN_TESTS ${name})
  endif()
endmacro()

# A test that starts every plug-in waits for all of them: the list is known
# once the whole tree is configured. The ThreadSanitizer tree builds only what
# its programs link, and its run leaves out the cases that start the whole
# program folder (scripts/tsan).
function(_zelk_all_plugin_tests_wait)
  if(ZELK_TSAN)
    return()
  endif()
  get_property(tests GLOBAL PROPERTY ZELK_ALL_PLUGIN_TESTS)
  get_property(plugins GLOBAL PROPERTY ZELK_PLUGIN_TARGETS)
  foreach(test IN LISTS tests)
    add_dependencies(${test} ${plugins})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _zelk_all_plugin_tests_wait)

# Test properties keep only the first entry of a list on their way through
# test discovery, so the environment a test program is declared with travels
# inside the program: a generated source of its own holds it, and the code
# that sets it before any test runs (cmake/test_env.cpp) is compiled once for
# every program. Paths in it are written from the top of the build ("@B@")
# or of the sources ("@S@"), found at run time from where the program lies,
# so the source is the same text in a clone in another folder and the
# compiler cache serves it. It is only three texts: compiled alone, outside
# the unity batches, and without the precompiled test headers, which cost
# more to load than it costs to compile.
function(_zelk_test_environment name)
  if(NOT TARGET zelk_test_environment)
    add_library(zelk_test_environment OBJECT "${PROJECT_SOURCE_DIR}/cmake/test_env.cpp")
    _zelk_test_optimisation(zelk_test_environment)
    target_include_directories(zelk_test_environment PRIVATE "${PROJECT_SOURCE_DIR}/cmake")
  endif()
  set(env "ZELK_OUT_DIR=${ZELK_OUT_DIR}" "ZELK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "ZELK_TEST_CONTROLS_DIR=${ZELK_TEST_CONTROLS_DIR}" ${ARGN})
  list(JOIN env "\\n" env_text)
  # The build's folder first: it may lie in the sources' folder.
  string(REPLACE "${PROJECT_BINARY_DIR}" "@B@" env_text "${env_text}")
  string(REPLACE "${PROJECT_SOURCE_DIR}" "@S@" env_text "${env_text}")
  # Modules named by target are placed at generation time.
  string(REGEX REPLACE "\\$<TARGET_FILE:([^>]+)>" "@B@/$<PATH:RELATIVE_PATH,$<TARGET_FILE:\\1>,${PROJECT_BINARY_DIR}>"
    env_text "${env_text}")
  file(RELATIVE_PATH source_from_build "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cpp")
  file(GENERATE OUTPUT "${source}" CONTENT
"// Generated by CMake: the environment of the test program ${name}, read by
// cmake/test_env.cpp.
namespace zelktest::environment {
extern const char entries[];
extern const char buildFromProgram[];
extern const char sourceFromBuild[];
const char entries[] = \"${env_text}\";
const char buildFromProgram[] = \"$<PATH:RELATIVE_PATH,${PROJECT_BINARY_DIR},$<TARGET_FILE_DIR:${name}>>\";
const char sourceFromBuild[] = \"${source_from_build}\";
}  // namespace zelktest::environment
")
  set_source_files_properties("${source}" PROPERTIES GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON
                              SKIP_PRECOMPILE_HEADERS ON)
  target_sources(${name} PRIVATE "${source}")
  target_link_libraries(${name} PRIVATE zelk_test_environment)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake")
endfunction()

# The fast build optimises the code under test at -Og (the top CMakeLists.txt)
# and compiles the test programs' own sources unoptimised: the model starts
# the tests make run in the plug-ins and libraries, where optimising saves
# four fifths of the time under the sanitizers, while the test sources, heavy
# with the test framework's macros, compile 30 % longer at -Og (twice as
# long at -O1) and run little.
# Their memory accesses are checked by calls into the sanitizer's library
# rather than inline: the same checks, in a tenth less compile time, slower
# only in code that runs little.
function(_zelk_test_optimisation name)
  if(ZELK_FAST_BUILD)
    target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O0>)
    if(ZELK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:--param=asan-instrumentation-with-call-threshold=0>)
    endif()
  endif()
endfunction()

# The fast build's test programs share one precompiled header of the test
# framework and the standard headers every test pulls in (cmake/test_pch.h).
function(_zelk_test_headers name)
  if(NOT ZELK_FAST_BUILD)
    return()
  endif()
  if(NOT TARGET zelk_test_pch)
    # A program, as its users are: the header is compiled with their options.
    add_executable(zelk_test_pch "${PROJECT_SOURCE_DIR}/cmake/test_pch.cpp")
    _zelk_test_optimisation(zelk_test_pch)
    target_link_libraries(zelk_test_pch PRIVATE GTest::gmock GTest::gtest)
    target_precompile_headers(zelk_test_pch PRIVATE "${PROJECT_SOURCE_DIR}/cmake/test_pch.h")
  endif()
  # A program whose libraries define macros of their own (_FILE_OFFSET_BITS,
  # _REENTRANT: the drawing and archive libraries) cannot use it: the compiler
  # says so and compiles its headers itself.
  target_precompile_headers(${name} REUSE_FROM zelk_test_pch)
endfunction()

function(zelk_benchmark name)
  if(NOT ZELK_BENCH)
    return()
  endif()
  cmake_parse_arguments(Z "" "" "SOURCES;LINK;ENV;INCLUDE;DEPENDS" ${ARGN})
  add_executable(${name} ${Z_SOURCES})
  # In the test command's tree a benchmark runs each case once: its own
  # sources are compiled as a test's are.
  _zelk_test_optimisation(${name})
  target_link_libraries(${name} PRIVATE ${Z_LINK} ZelkBenchSupport benchmark::benchmark)
  # DEPENDS: what the benchmark starts at run time (plug-in modules, the system tree).
  _zelk_includes_and_depends(${name})
  # Paths of this build reach the program as a test's do (zelk_test_env.h).
  _zelk_test_environment(${name} ${Z_ENV})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZELK_BENCH_BIN_DIR}")
  if(NOT TARGET zelk_benchmarks)
    add_custom_target(zelk_benchmarks)
  endif()
  add_dependencies(zelk_benchmarks ${name})
  # The smoke test (label "bench"): every case once, in a tree that runs tests
  # (the sanitized tree of the test command). scripts/bench measures for real.
  add_test(NAME bench.${name} COMMAND ${name} --benchmark_min_time=0.000001)
  set_tests_properties(bench.${name} PROPERTIES LABELS bench ENVIRONMENT "ZELK_BENCH_SMOKE=1;ZELK_OUT_DIR=${ZELK_OUT_DIR}"
                       TIMEOUT 300)
endfunction()

function(zelk_fuzzer name)
  if(NOT ZELK_HAVE_LIBFUZZER)
    return()
  endif()
  cmake_parse_arguments(Z "" "CORPUS" "SOURCES;LINK;INCLUDE;SEEDS;DEPENDS" ${ARGN})
  if(NOT Z_CORPUS)
    message(FATAL_ERROR "zelk_fuzzer(${name}): a seed corpus (CORPUS dir) is required")
  endif()
  get_filename_component(corpus "${Z_CORPUS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE ${Z_LINK})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake" ${Z_INCLUDE})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZELK_FUZZ_BIN_DIR}")
  if(NOT TARGET zelk_fuzzers)
    add_custom_target(zelk_fuzzers)
  endif()
  add_dependencies(zelk_fuzzers ${name})
  if(Z_DEPENDS)
    add_dependencies(${name} ${Z_DEPENDS})
  endif()
  list(JOIN Z_SEEDS "|" seeds)
  add_test(NAME fuzz.${name}
    COMMAND ${CMAKE_COMMAND} "-DFUZZER=$<TARGET_FILE:${name}>" "-DCORPUS=${corpus}" "-DSEEDS=${seeds}"
            "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/${name}-scratch"
            -P "${PROJECT_SOURCE_DIR}/cmake/run_fuzzer.cmake")
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endfunction()
