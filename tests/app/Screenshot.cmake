# A windowed run on the offscreen driver writes its last frame as a PNG of the window's size.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen
                        ${GRUMPEL} --frames 3 --window 90x160 --screenshot ${WORK}/shot.png
                        --data-dir ${WORK}/data --cache-dir ${WORK}/cache
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(err MATCHES "cannot open the game window")
  message("SKIPPED: no GL context here: ${err}")
  return()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}: ${err}")
endif()
file(READ ${WORK}/shot.png head LIMIT 24 HEX)
# PNG signature, then the IHDR chunk with width 90 (0x5a) and height 160 (0xa0).
if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000005a000000a0$")
  message(FATAL_ERROR "not a 90x160 PNG: ${head}")
endif()
