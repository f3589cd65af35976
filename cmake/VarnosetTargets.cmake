# Shared precompiled headers: one set for Qt Core users, one for widget users.
set(VARNOSET_PCH_CORE <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash>
    <QtCore/QMap> <QtCore/QTimer> <QtCore/QPointer> <functional> <memory> <optional>
    <string> <vector> <variant> <nlohmann/json.hpp>)
set(VARNOSET_PCH_WIDGETS ${VARNOSET_PCH_CORE} <QtWidgets/QWidget> <QtGui/QPainter>)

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
if(NOT VARNOSET_FUZZ)
  _varnoset_pch_host(varnoset_pch_core LIBS Qt6::Core nlohmann_json::nlohmann_json
                     HEADERS ${VARNOSET_PCH_CORE})
  _varnoset_pch_host(varnoset_pch_widgets LIBS Qt6::Widgets nlohmann_json::nlohmann_json
                     HEADERS ${VARNOSET_PCH_WIDGETS})
  _varnoset_pch_host(varnoset_pch_test_core LIBS Qt6::Core nlohmann_json::nlohmann_json GTest::gtest
                     HEADERS ${VARNOSET_PCH_CORE} <gtest/gtest.h>)
  _varnoset_pch_host(varnoset_pch_test_widgets
                     LIBS Qt6::Widgets nlohmann_json::nlohmann_json GTest::gtest
                     HEADERS ${VARNOSET_PCH_WIDGETS} <gtest/gtest.h>)
endif()

# varnoset_use_pch(target CORE|WIDGETS): the shared precompiled headers of that kind.
function(varnoset_use_pch target kind)
  if(VARNOSET_FUZZ)
    target_precompile_headers(${target} PRIVATE ${VARNOSET_PCH_${kind}})
  elseif(kind STREQUAL "WIDGETS")
    target_precompile_headers(${target} REUSE_FROM varnoset_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM varnoset_pch_core)
  endif()
endfunction()

# The state, core and feature test programs, by folder: the ones a sanitizer build runs. There
# `cmake --build --target sanitized_tests` builds only them, and ctest finds only theirs.
if(NOT VARNOSET_FUZZ)
  add_custom_target(sanitized_tests)
endif()
set(_sanitized_test_dirs "^tests/(toolkit/state|app/core|app/features)(/|$)")

# varnoset_add_test(NAME name SOURCES ... LIBS ... [PCH headers...] [WIDGETS] [NO_UNITY]): one
# GoogleTest executable, discovered by ctest. PCH adds headers that most of its files parse;
# NO_UNITY compiles its files one by one (for test files that still clash when batched).
function(varnoset_add_test)
  cmake_parse_arguments(T "WIDGETS;NO_UNITY" "NAME" "SOURCES;LIBS;PCH" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "${_sanitized_test_dirs}")
    add_dependencies(sanitized_tests ${T_NAME})
  elseif(VARNOSET_SANITIZE)
    set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  if(T_NO_UNITY)
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD OFF)
  endif()
  target_link_libraries(${T_NAME} PRIVATE test_support ${T_LIBS} GTest::gtest GTest::gmock)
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
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${T_NAME})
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
