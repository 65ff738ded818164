# A windowed autoplay (on SDL's offscreen driver) steps 1/60 s a frame as a headless one does, so it plays level
# 1 exactly as the headless run of the same seed, frame for frame.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GRUMPEL} --headless --autoplay --log-level error --data-dir ${WORK}/headless
                RESULT_VARIABLE rc OUTPUT_VARIABLE headless ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless autoplay: exit code ${rc}: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                        ${GRUMPEL} --autoplay --window 54x96 --log-level error --data-dir ${WORK}/windowed
                RESULT_VARIABLE rc OUTPUT_VARIABLE windowed ERROR_VARIABLE err)
if(err MATCHES "no display|GL context")
  message("SKIPPED: no GL context on the offscreen driver: ${err}")
  return()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windowed autoplay: exit code ${rc}: ${err}")
endif()
string(REGEX REPLACE " wall_s=[0-9.]+" "" headless "${headless}")
string(REGEX REPLACE " wall_s=[0-9.]+" "" windowed "${windowed}")
if(NOT headless MATCHES "level=1 " OR NOT windowed STREQUAL headless)
  message(FATAL_ERROR "the windowed autoplay played differently:\n${windowed}\nheadless:\n${headless}")
endif()
