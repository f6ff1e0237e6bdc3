# Writes the header that names the build in the lab's summaries: the source's commit (with
# "-dirty" when the tree had changes), the compiler and the build type. Rewritten only when
# the text changes, so an unchanged build compiles nothing again.
execute_process(COMMAND git -C "${SRC}" describe --always --dirty --abbrev=12
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown commit")
endif()
set(text "#pragma once\n#define TAMSOVAR_BUILD_ID \"${commit}, ${CXX}, ${TYPE}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
