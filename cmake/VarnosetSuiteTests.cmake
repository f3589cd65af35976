# Run by ctest (through the include file varnoset_discover_suites writes): lists a test program's
# cases and writes one ctest entry per test suite, or per slice of a large suite. Every entry is
# one process: starting a test program (the Qt libraries, the QApplication) costs more CPU than
# most of its cases, so one process per case spent most of the suite's time on starts.
#
# Variables: EXECUTABLE, TARGET (entry names start with it), WORKING_DIR, OUTPUT (the file of
# add_test lines), SLICE (most cases per entry), TIMEOUT_BASE and TIMEOUT_PER_CASE (an entry's
# time-out: the base for its first case and that much more for each further one), ENVIRONMENT
# (what every entry runs with).

execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests WORKING_DIRECTORY "${WORKING_DIR}"
                TIMEOUT 60 OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the tests of ${EXECUTABLE} (${result}):\n${listing}${errors}")
endif()

set(script "")
set(suite "")
set(cases "")

# add_entries(): the entries of the suite read so far, SLICE cases at most in each.
function(add_entries)
  list(LENGTH cases count)
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR slices "(${count} + ${SLICE} - 1) / ${SLICE}")
  math(EXPR last_slice "${slices} - 1")
  foreach(slice RANGE ${last_slice})
    math(EXPR first "${slice} * ${SLICE}")
    list(SUBLIST cases ${first} ${SLICE} slice_cases)
    list(LENGTH slice_cases slice_count)
    if(slices EQUAL 1)
      set(name "${TARGET}:${suite}")
      set(filter "${suite}.*")
    else()
      math(EXPR number "${slice} + 1")
      set(name "${TARGET}:${suite}.${number}")
      list(TRANSFORM slice_cases PREPEND "${suite}.")
      string(JOIN ":" filter ${slice_cases})
    endif()
    math(EXPR timeout "${TIMEOUT_BASE} + ${TIMEOUT_PER_CASE} * (${slice_count} - 1)")
    string(APPEND script "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
           " TIMEOUT ${timeout} COST ${slice_count} SKIP_RETURN_CODE 77"
           " ENVIRONMENT [==[${ENVIRONMENT}]==] LABELS ${TARGET})\n")
  endforeach()
  set(script "${script}" PARENT_SCOPE)
endfunction()

# The comments after parameterised and typed names ("  # GetParam() = ...") may hold any text,
# brackets and semicolons too, which would merge or split CMake list items: they go first.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([^ ]+)")
    set(case "${CMAKE_MATCH_1}")
    # Disabled cases do not run, as in a whole run of the program.
    if(NOT case MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      list(APPEND cases "${case}")
    endif()
  elseif(line MATCHES "^([^ #]+)\\.")
    add_entries()
    set(suite "${CMAKE_MATCH_1}")
    set(cases "")
  endif()
endforeach()
add_entries()
file(WRITE "${OUTPUT}" "${script}")
