# Shared precompiled headers: one set for Qt Core users, one for widget users.
set(VARNOSET_PCH_CORE <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash>
    <QtCore/QMap> <QtCore/QTimer> <QtCore/QPointer> <functional> <memory> <optional>
    <string> <vector> <variant> <nlohmann/json.hpp>)
set(VARNOSET_PCH_WIDGETS ${VARNOSET_PCH_CORE} <QtWidgets/QWidget> <QtGui/QPainter>)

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
  if(T_WIDGETS)
    target_precompile_headers(${T_NAME} PRIVATE ${VARNOSET_PCH_WIDGETS} <gtest/gtest.h> ${T_PCH})
  else()
    target_precompile_headers(${T_NAME} PRIVATE ${VARNOSET_PCH_CORE} <gtest/gtest.h> ${T_PCH})
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${T_NAME})
endfunction()
