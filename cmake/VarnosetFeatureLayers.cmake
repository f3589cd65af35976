# The features' faces (scripts/check-feature-layers.py with app/features/feature_layers_allowlist.txt):
# a feature reaches another only through its module header, and the features form no loop.
#
# varnoset_check_feature_layers(<checkout>): checked at configure time, where a break fails the
# configure step, and again by every build after a change of a checked file or of the list.
set(_varnoset_layers_script ${CMAKE_CURRENT_LIST_DIR}/../scripts/check-feature-layers.py)
function(varnoset_check_feature_layers root)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_filename_component(script ${_varnoset_layers_script} ABSOLUTE)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} ${root}
                  RESULT_VARIABLE failed ERROR_VARIABLE reasons)
  if(failed)
    message(FATAL_ERROR "The features' faces are broken:\n${reasons}")
  endif()
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS ${root}/app/features/*.h ${root}/app/features/*.cpp
       ${root}/app/shell/*.h ${root}/app/shell/*.cpp ${root}/app/boot/*.h ${root}/app/boot/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/feature_layers.stamp)
  set(allowlist)
  if(EXISTS ${root}/app/features/feature_layers_allowlist.txt)
    set(allowlist ${root}/app/features/feature_layers_allowlist.txt)
  endif()
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${Python3_EXECUTABLE} ${script} ${root}
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${script} ${allowlist} ${checked}
                     COMMENT "Checking the features' faces" VERBATIM)
  add_custom_target(feature_layers ALL DEPENDS ${stamp})
endfunction()
