# The sample draws its scene on the offscreen driver and writes a PNG of the window's size.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen
                        ${SAMPLE} --window 108x192 --frames 2 --out ${WORK}/sample.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 1 AND err MATCHES "no display|OpenGL")
  message("SKIPPED: no GL context here: ${err}")
  return()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}: ${err}")
endif()
file(READ ${WORK}/sample.png head LIMIT 24 HEX)
if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000006c000000c0$")
  message(FATAL_ERROR "not a 108x192 PNG: ${head}")
endif()
