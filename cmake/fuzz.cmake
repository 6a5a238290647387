# The fuzz targets of tests/fuzz: each NAME_fuzz.cpp defines
# LLVMFuzzerTestOneInput over the project's own code. With FYLO_FUZZ (a clang
# build) each becomes a libFuzzer program; in every build with tests each is
# also linked with replay_main.cpp and run by ctest over its seeds
# (tests/fuzz/corpus/NAME) and every input that once failed
# (tests/fuzz/regressions/NAME), under the sanitizers of that build.
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(src ${fuzz_sources})
  get_filename_component(name ${src} NAME_WE)
  if(FYLO_FUZZ)
    set(target ${name})
    add_executable(${target} ${src})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  elseif(FYLO_TESTS)
    set(target ${name}_replay)
    add_executable(${target} ${src} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    add_test(NAME fuzz.${name}
             COMMAND ${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name}
                     ${CMAKE_SOURCE_DIR}/tests/fuzz/regressions/${name})
  else()
    continue()
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE fylo_app)
endforeach()
