# libFuzzer targets for everything that reads outside input: the save loader, the input-file
# parser, the score parser, the sprite parser, the window settings file and the save-code
# import. Clang only. With them on, ctest replays the
# seed corpus and every kept crash input (fuzz/crashes) as ordinary tests; scripts/fuzz runs
# them for a given time.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TAMSOVAR_FUZZ needs clang (libFuzzer): configure with CMAKE_CXX_COMPILER=clang++")
endif()
# coverage feedback from the code under test
target_compile_options(tamsovar_core PRIVATE -fsanitize=fuzzer-no-link)

set(fuzz_dir ${CMAKE_SOURCE_DIR}/fuzz)
foreach(target save input score sprite window import)
  add_executable(fuzz_${target} ${fuzz_dir}/fuzz_${target}.cpp)
  target_link_libraries(fuzz_${target} PRIVATE tamsovar_core)
  target_compile_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  if(TAMSOVAR_TESTS)
    file(GLOB replay CONFIGURE_DEPENDS ${fuzz_dir}/corpus/${target}/* ${fuzz_dir}/crashes/${target}/*)
    list(FILTER replay EXCLUDE REGEX "/\\.gitkeep$")
    if(replay)
      add_test(NAME fuzz_replay.${target} COMMAND fuzz_${target} ${replay})
    endif()
  endif()
endforeach()
