# Without any display the windowed game stops with one line that points to --headless.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        ${GRUMPEL} --frames 1 --data-dir ${WORK}/data --cache-dir ${WORK}/cache
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit code ${rc}, expected 1: ${err}")
endif()
string(STRIP "${out}${err}" text)
if(NOT text MATCHES "--headless" OR text MATCHES "\n")
  message(FATAL_ERROR "expected one line suggesting --headless, got:\n${text}")
endif()
