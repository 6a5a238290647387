# The layer check run on a small tree that breaks the layers three times:
# it names those three includes and no other, and fails.
# Run as  cmake -DFYLO_SOURCE=<source folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DFYLO_TREE=${FYLO_SOURCE}/tests/layers/tree -P ${FYLO_SOURCE}/cmake/check_layers.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(expected
  "src/storage/records.cpp includes console/messages.h, of the layer console_ui, which is not below storage"
  "src/storage/records.cpp includes editor/layout.h, of the layer editor, which is not below storage"
  "tests/storage/records_test.cpp includes scenarios/scenario.h, of the layer app, which is not below storage")
string(REGEX MATCHALL "(src|tests)/[^\n]* includes [^\n]*" found "${out}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the layers:\n${out}")
endif()
if(NOT found STREQUAL expected)
  list(JOIN expected "\n" expected_text)
  list(JOIN found "\n" found_text)
  message(FATAL_ERROR "the check named\n${found_text}\ninstead of\n${expected_text}")
endif()
