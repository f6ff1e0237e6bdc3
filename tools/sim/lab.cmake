# The balance lab: tamsovar_sim plays whole careers over the game's core (tools/sim).
file(GLOB lab_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sim/lab_*.cpp)
add_library(tamsovar_lab STATIC ${lab_sources})
target_include_directories(tamsovar_lab PUBLIC ${CMAKE_SOURCE_DIR}/tools/sim)
target_link_libraries(tamsovar_lab PUBLIC tamsovar_core)
# The build's name for the summaries, looked up on every build.
set(lab_build_type ${CMAKE_BUILD_TYPE})
if(TAMSOVAR_PROFILE STREQUAL "use")
  string(APPEND lab_build_type " guided by a profile")
elseif(TAMSOVAR_PROFILE STREQUAL "generate")
  string(APPEND lab_build_type " counting a profile")
endif()
add_custom_target(tamsovar_build_id
                  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DOUT=${CMAKE_BINARY_DIR}/lab_build_id.h
                          "-DCXX=${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}" "-DTYPE=${lab_build_type}"
                          -P ${CMAKE_SOURCE_DIR}/tools/sim/build_id.cmake
                  BYPRODUCTS ${CMAKE_BINARY_DIR}/lab_build_id.h VERBATIM)
add_executable(tamsovar_sim ${CMAKE_SOURCE_DIR}/tools/sim/sim_main.cpp)
add_dependencies(tamsovar_sim tamsovar_build_id)
target_include_directories(tamsovar_sim PRIVATE ${CMAKE_BINARY_DIR})
target_link_libraries(tamsovar_sim PRIVATE tamsovar_lab)
if(TAMSOVAR_TESTS)
  target_link_libraries(tamsovar_tests PRIVATE tamsovar_lab)
  target_compile_definitions(tamsovar_tests PRIVATE TAMSOVAR_SIM="$<TARGET_FILE:tamsovar_sim>")
  add_dependencies(tamsovar_tests tamsovar_sim)
  # A study's shards on a local Dask cluster of two workers against the threads (Debian's
  # python3-distributed, for Debian's own python3).
  add_test(NAME lab.dask_study_equals_threads
           COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/lab/dask_study_test.py $<TARGET_FILE:tamsovar_sim>)
  set_tests_properties(lab.dask_study_equals_threads PROPERTIES TIMEOUT 300)
endif()
