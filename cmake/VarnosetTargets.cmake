# Shared precompiled headers: one set for Qt Core users, one for widget users.
set(VARNOSET_PCH_CORE <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash>
    <QtCore/QMap> <QtCore/QTimer> <QtCore/QPointer> <functional> <memory> <optional>
    <string> <vector> <variant> <nlohmann/json.hpp>)
set(VARNOSET_PCH_WIDGETS ${VARNOSET_PCH_CORE} <QtWidgets/QWidget> <QtGui/QPainter>)

# Test code compiles unoptimised: it is run once per build and its time is all in the code it
# tests, which keeps the build's own level; unoptimised it compiles in half the time. The
# precompiled headers of the tests are made at the same level, as clang requires.
set(VARNOSET_TEST_OPTIMIZE -O0 CACHE STRING "The optimisation flag of the test programs")
function(varnoset_test_code target)
  target_compile_options(${target} PRIVATE ${VARNOSET_TEST_OPTIMIZE})
endfunction()

# varnoset_optimized_sources(file...): files whose loops run the JSON parser over large texts,
# compiled -O2 under the sanitizers, still instrumented. Unoptimised, the parser's layers of
# small functions (each with its own checked stack frame) took about a tenth of the suite on a
# few tests of large texts. The precompiled headers are made unoptimised, so these go without.
function(varnoset_optimized_sources)
  if(VARNOSET_SANITIZE)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O2 SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# Each set is compiled once, by a target of its own, and every target of that kind reuses it:
# one of these headers costs half a minute to precompile, and there are dozens of targets.
# Flags are the same project-wide, so GCC accepts the shared file (-Winvalid-pch says if not).
set(_pch_stub ${CMAKE_BINARY_DIR}/pch_stub.cpp)
file(CONFIGURE OUTPUT ${_pch_stub} CONTENT "// Only here to precompile the shared headers.\n")
function(_varnoset_pch_host name)
  cmake_parse_arguments(H "" "" "LIBS;HEADERS" ${ARGN})
  add_library(${name} STATIC ${_pch_stub})
  target_link_libraries(${name} PRIVATE ${H_LIBS})
  target_precompile_headers(${name} PRIVATE ${H_HEADERS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF POSITION_INDEPENDENT_CODE ON)
endfunction()
_varnoset_pch_host(varnoset_pch_core LIBS Qt6::Core nlohmann_json::nlohmann_json
                   HEADERS ${VARNOSET_PCH_CORE})
_varnoset_pch_host(varnoset_pch_widgets LIBS Qt6::Widgets nlohmann_json::nlohmann_json
                   HEADERS ${VARNOSET_PCH_WIDGETS})
_varnoset_pch_host(varnoset_pch_test_core LIBS Qt6::Core nlohmann_json::nlohmann_json GTest::gtest
                   HEADERS ${VARNOSET_PCH_CORE} <gtest/gtest.h>)
_varnoset_pch_host(varnoset_pch_test_widgets
                   LIBS Qt6::Widgets nlohmann_json::nlohmann_json GTest::gtest
                   HEADERS ${VARNOSET_PCH_WIDGETS} <gtest/gtest.h> <QtTest/QTest>)
# Qt Test's headers without its definitions: one of them names each test's own folder.
target_include_directories(varnoset_pch_test_widgets PRIVATE
                           $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
varnoset_test_code(varnoset_pch_test_core)
varnoset_test_code(varnoset_pch_test_widgets)

# The code the fuzz targets reach is built once, with the coverage libFuzzer steers by
# (-fsanitize=fuzzer-no-link), and the tests link the same objects. It leaves the libraries' own
# code without coverage (fuzz/coverage_ignorelist.txt): two thirds of the edges; the record
# readers' target runs about a third more inputs without them. The compiler cache does not read
# the list, so its hash is in the flags. Clang refuses a precompiled header made without the
# coverage, so these targets share one made with it.
if(VARNOSET_FUZZ_TARGETS)
  set(_coverage_ignores ${PROJECT_SOURCE_DIR}/fuzz/coverage_ignorelist.txt)
  file(MD5 ${_coverage_ignores} _coverage_ignores_hash)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_coverage_ignores})
  varnoset_from_build_folder(_coverage_ignores_path ${_coverage_ignores})
  set(VARNOSET_FUZZ_COVERAGE -fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=${_coverage_ignores_path}
      -DVARNOSET_COVERAGE_IGNORES=${_coverage_ignores_hash})
  _varnoset_pch_host(varnoset_pch_core_fuzzed LIBS Qt6::Core nlohmann_json::nlohmann_json
                     HEADERS ${VARNOSET_PCH_CORE})
  target_compile_options(varnoset_pch_core_fuzzed PRIVATE ${VARNOSET_FUZZ_COVERAGE})
endif()

# varnoset_fuzzed_code(target...): the targets' own files built with the fuzzers' coverage.
function(varnoset_fuzzed_code)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${VARNOSET_FUZZ_COVERAGE})
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(reused STREQUAL "varnoset_pch_core")
      set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM varnoset_pch_core_fuzzed)
    elseif(reused)
      message(FATAL_ERROR "${target}: fuzzed code takes the core precompiled headers, not ${reused}")
    endif()
  endforeach()
endfunction()

# varnoset_use_pch(target CORE|WIDGETS): the shared precompiled headers of that kind.
function(varnoset_use_pch target kind)
  if(kind STREQUAL "WIDGETS")
    target_precompile_headers(${target} REUSE_FROM varnoset_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM varnoset_pch_core)
  endif()
endfunction()

# varnoset_share_pch(): the shared precompiled headers for every target that has none, of the kind
# it reaches (Qt Widgets, else Qt Core; the tests' sets for test code, the fuzzers' set for fuzzed
# code). Without one, each plugin, tool and single-file library parsed the Qt headers alone. The
# fuzz programs themselves are left as they are (their own -fsanitize=fuzzer). Called once every
# target is added, after varnoset_fuzzed_code.
function(varnoset_share_pch)
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    if(dir MATCHES "^${PROJECT_SOURCE_DIR}/fuzz(/|$)")
      continue()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(own ${target} PRECOMPILE_HEADERS)
      get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
      # Clang refuses a precompiled header made with another default visibility.
      get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
      if(own OR reused OR (visibility AND NOT visibility STREQUAL "default"))
        continue()
      endif()
      get_target_property(options ${target} COMPILE_OPTIONS)
      if(NOT options)
        set(options)
      endif()
      set(test FALSE)
      if(VARNOSET_TEST_OPTIMIZE IN_LIST options)
        set(test TRUE)
      endif()
      set(fuzzed FALSE)
      if("-fsanitize=fuzzer-no-link" IN_LIST options)
        set(fuzzed TRUE)
      endif()
      set(seen)
      _varnoset_reaches_widgets(${target} widgets seen)
      set(seen)
      _varnoset_reaches(${target} "^Qt6?::Core$" core seen)
      set(host)
      if(widgets AND NOT fuzzed)
        set(host varnoset_pch_widgets)
        if(test)
          set(host varnoset_pch_test_widgets)
        endif()
      elseif(core AND NOT (fuzzed AND test))
        set(host varnoset_pch_core)
        if(test)
          set(host varnoset_pch_test_core)
        elseif(fuzzed)
          set(host varnoset_pch_core_fuzzed)
        endif()
      endif()
      if(host)
        target_precompile_headers(${target} REUSE_FROM ${host})
      endif()
    endforeach()
  endwhile()
endfunction()

# varnoset_add_test(NAME name SOURCES ... LIBS ... [PCH headers...] [WIDGETS] [NO_UNITY]): one
# GoogleTest executable, discovered by ctest. PCH adds headers that most of its files parse;
# NO_UNITY compiles its files one by one (for test files that still clash when batched).
function(varnoset_add_test)
  cmake_parse_arguments(T "WIDGETS;NO_UNITY" "NAME" "SOURCES;LIBS;PCH" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_NO_UNITY)
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD OFF)
  endif()
  target_link_libraries(${T_NAME} PRIVATE test_support ${T_LIBS} GTest::gtest GTest::gmock)
  varnoset_test_code(${T_NAME})
  if(T_PCH)
    set(kind CORE)
    if(T_WIDGETS)
      set(kind WIDGETS)
    endif()
    target_precompile_headers(${T_NAME} PRIVATE ${VARNOSET_PCH_${kind}} <gtest/gtest.h> ${T_PCH})
  elseif(T_WIDGETS)
    target_precompile_headers(${T_NAME} REUSE_FROM varnoset_pch_test_widgets)
  else()
    target_precompile_headers(${T_NAME} REUSE_FROM varnoset_pch_test_core)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  varnoset_discover_suites(${T_NAME})
endfunction()

# varnoset_discover_suites(target): ctest entries for the program's tests, listed when ctest runs
# and the program is newer than the list (cmake/VarnosetSuiteTests.cmake): one entry, one process,
# per test suite or slice of VARNOSET_TEST_SLICE cases.
set(VARNOSET_TEST_SLICE 16 CACHE STRING "Most test cases one ctest entry runs")
set(_varnoset_suite_script ${CMAKE_CURRENT_LIST_DIR}/VarnosetSuiteTests.cmake)
# What every entry runs with. Under the sanitizers: leaks count, and the suppressions name only
# what is left at exit (scripts/lsan-suppressions.txt); the first undefined behaviour stops the
# program with its stack.
set(VARNOSET_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
if(VARNOSET_SANITIZE)
  list(APPEND VARNOSET_TEST_ENVIRONMENT
       ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1
       LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan-suppressions.txt
       UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
endif()
function(varnoset_discover_suites target)
  # The time-out of one entry, then a little more per further case.
  if(VARNOSET_SANITIZE)
    set(base 240)
    set(per_case 20)
  else()
    set(base 120)
    set(per_case 10)
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  set(program $<TARGET_FILE:${target}>)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(NOT EXISTS [==[${program}]==])
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
  return()
endif()
if(NOT EXISTS [==[${list_file}]==] OR [==[${program}]==] IS_NEWER_THAN [==[${list_file}]==]
   OR [==[${include_file}]==] IS_NEWER_THAN [==[${list_file}]==])
  execute_process(COMMAND [==[${CMAKE_COMMAND}]==] [==[-DEXECUTABLE=${program}]==]
      -DTARGET=${target} [==[-DWORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}]==]
      [==[-DOUTPUT=${list_file}]==] -DSLICE=${VARNOSET_TEST_SLICE} -DTIMEOUT_BASE=${base}
      -DTIMEOUT_PER_CASE=${per_case} [==[-DENVIRONMENT=${VARNOSET_TEST_ENVIRONMENT}]==] -P [==[${_varnoset_suite_script}]==] RESULT_VARIABLE result
      OUTPUT_VARIABLE why ERROR_VARIABLE why)
  if(NOT result EQUAL 0)
    # A failing entry that shows why the program could not list its tests.
    file(WRITE [==[${list_file}.error]==] \"\${why}\")
    add_test([==[${target}_NOT_LISTED]==] [==[${CMAKE_COMMAND}]==] -E cat [==[${list_file}.error]==])
    set_tests_properties([==[${target}_NOT_LISTED]==] PROPERTIES WILL_FAIL ON)
    return()
  endif()
endif()
include([==[${list_file}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# varnoset_folder_tests(NAME name LIBS ... [WIDGETS]): the folder's *_test.cpp files (and its
# helper headers) as one test program.
function(varnoset_folder_tests)
  cmake_parse_arguments(F "WIDGETS" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(widgets)
  if(F_WIDGETS)
    set(widgets WIDGETS)
  endif()
  varnoset_add_test(NAME ${F_NAME} SOURCES ${sources} LIBS ${F_LIBS} ${widgets})
endfunction()

# varnoset_trim_automoc(): AUTOMOC off for every target below the top folder whose sources (and
# the headers beside them) declare no Q_OBJECT, Q_GADGET or Q_NAMESPACE. Such a target's moc step
# finds nothing, yet it waits for every library the target links to be built, holding back the
# target's own compiles, and then an empty file is compiled against the precompiled headers.
# Most targets are such (the test programs, most libraries). Called once everything is added.
function(varnoset_trim_automoc)
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(automoc ${target} AUTOMOC)
      if(type STREQUAL "INTERFACE_LIBRARY" OR NOT automoc)
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      set(files)
      foreach(source IN LISTS sources)
        if(source MATCHES "\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
        list(APPEND files ${path})
        if(path MATCHES "\\.(cpp|cc|cxx)$")
          cmake_path(REMOVE_EXTENSION path LAST_ONLY OUTPUT_VARIABLE stem)
          foreach(suffix .h .hpp _p.h)
            if(EXISTS ${stem}${suffix})
              list(APPEND files ${stem}${suffix})
            endif()
          endforeach()
        endif()
      endforeach()
      list(REMOVE_DUPLICATES files)
      set(needs_moc FALSE)
      foreach(file IN LISTS files)
        if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
          file(STRINGS ${file} hits REGEX "Q_(OBJECT|GADGET|NAMESPACE)|#include.*(\\.moc|moc_)" LIMIT_COUNT 1)
          if(hits)
            set(needs_moc TRUE)
            break()
          endif()
        endif()
      endforeach()
      if(NOT needs_moc)
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
      endif()
    endforeach()
  endwhile()
endfunction()

# varnoset_batch_sources(): each target's sources compiled in batches of its
# UNITY_BUILD_BATCH_SIZE, as CMake's unity build does, through batch files that include them by
# paths relative to the batch file. CMake's own batches (before 4.0) name each source by its
# absolute path, so a checkout in another folder missed the compiler cache on every batch. The
# sources CMake leaves out of batches stay out (their own flags, SKIP_UNITY_BUILD_INCLUSION,
# generated ones). Called once every target is added.
function(varnoset_batch_sources)
  set(dirs ${PROJECT_SOURCE_DIR})
  set(batched_targets)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(unity ${target} UNITY_BUILD)
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      set(batchable)
      set(alone)
      foreach(source IN LISTS sources)
        if(source MATCHES "\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
        if(NOT path MATCHES "\\.(cpp|cc|cxx)$")
          continue()
        endif()
        set(own_flags FALSE)
        foreach(property SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED COMPILE_DEFINITIONS
                         COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
          get_source_file_property(value ${path} TARGET_DIRECTORY ${target} ${property})
          if(value)
            set(own_flags TRUE)
            break()
          endif()
        endforeach()
        if(unity AND NOT own_flags)
          list(APPEND batchable ${path})
        else()
          list(APPEND alone ${path})
        endif()
      endforeach()
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
      set_property(DIRECTORY ${dir} APPEND PROPERTY _VARNOSET_ALONE ${alone})
      list(LENGTH batchable count)
      if(count GREATER 1)
        list(APPEND batched_targets ${target})
        set(_batch_sources_${target} ${batchable})
      endif()
    endforeach()
  endwhile()

  foreach(target IN LISTS batched_targets)
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_property(alone DIRECTORY ${source_dir} PROPERTY _VARNOSET_ALONE)
    get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
    set(batch_dir ${binary_dir}/${target}_batches)
    set(index 0)
    set(filled 0)
    set(content "")
    set(batches)
    set(remaining ${_batch_sources_${target}})
    # The target's moc output is compiled in its last batch, with the headers that batch has
    # parsed already, instead of as a file of its own that parsed them all again.
    set(mocs)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc AND NOT CMAKE_CONFIGURATION_TYPES)
      get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
      if(NOT autogen_dir)
        set(autogen_dir ${binary_dir}/${target}_autogen)
      endif()
      set(mocs ${autogen_dir}/mocs_compilation.cpp)
    endif()
    while(remaining)
      list(POP_FRONT remaining path)
      if(path IN_LIST alone)
        # The file stops being compiled on its own in this folder (HEADER_FILE_ONLY).
        message(FATAL_ERROR "${path} is batched in ${target} and compiled alone in another target of its folder")
      endif()
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${batch_dir} OUTPUT_VARIABLE relative)
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR filled "${filled} + 1")
      if(mocs AND NOT remaining)
        cmake_path(RELATIVE_PATH mocs BASE_DIRECTORY ${batch_dir} OUTPUT_VARIABLE relative)
        string(APPEND content "#include \"${relative}\"\n")
      endif()
      if((size GREATER 0 AND filled EQUAL size) OR NOT remaining)
        set(batch ${batch_dir}/batch_${index}.cxx)
        file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
        list(APPEND batches ${batch})
        math(EXPR index "${index} + 1")
        set(filled 0)
        set(content "")
      endif()
    endwhile()
    set_source_files_properties(${_batch_sources_${target}} ${mocs} TARGET_DIRECTORY ${target}
                                PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batches})
  endforeach()
endfunction()
