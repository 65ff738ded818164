# Without any display a preview tool stops with one line that names the offscreen driver, which needs none.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        ${TOOL} --frames 1 --out ${WORK}/never.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit code ${rc}, expected 1: ${err}")
endif()
string(STRIP "${out}${err}" text)
if(NOT text MATCHES "SDL_VIDEODRIVER=offscreen" OR text MATCHES "\n")
  message(FATAL_ERROR "expected one line naming SDL_VIDEODRIVER=offscreen, got:\n${text}")
endif()
