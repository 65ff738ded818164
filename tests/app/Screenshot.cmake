# A windowed run on the offscreen driver writes its last frame as a PNG of the window's size, drawn through
# desktop GL where there is one.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/OffscreenFrame.cmake)
file(REMOVE_RECURSE ${WORK})
set(args --frames 3 --window 90x160 --data-dir ${WORK}/data --cache-dir ${WORK}/cache --log-level info)
expect_offscreen_frame(${WORK}/shot.png 90 160 ${GRUMPEL} ${args} --screenshot ${WORK}/shot.png)
if(OFFSCREEN_SKIPPED)
  return()
endif()
if(OFFSCREEN_LOG MATCHES "Mesa" AND NOT OFFSCREEN_LOG MATCHES "Window 90x160 [(][a-z]+, OpenGL [0-9.]+ [(]Core")
  message(FATAL_ERROR "not drawn through desktop GL:\n${OFFSCREEN_LOG}")
endif()

# A device whose desktop GL stops short of 3.3 (Mesa told so here) gets the phones' OpenGL ES 3.0 instead; a
# context was had just now, so not having one is a fault.
set(OFFSCREEN_MUST_DRAW TRUE)
expect_offscreen_frame(${WORK}/es.png 90 160 MESA_GL_VERSION_OVERRIDE=3.1 ${GRUMPEL} ${args} --screenshot ${WORK}/es.png)
if(OFFSCREEN_LOG MATCHES "Mesa" AND NOT OFFSCREEN_LOG MATCHES "Window 90x160 [(][a-z]+, OpenGL ES 3")
  message(FATAL_ERROR "no fallback to OpenGL ES:\n${OFFSCREEN_LOG}")
endif()

# A screenshot that cannot be written is one line with its reason, and a failed run.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ${GRUMPEL} --frames 3
                        --window 90x160
                        --data-dir ${WORK}/data --cache-dir ${WORK}/cache --log-level error
                        --screenshot ${WORK}/no-such-folder/shot.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
if(rc EQUAL 0 OR NOT lines EQUAL 1
   OR NOT err MATCHES "^grumpel: no screenshot '.*shot.png': cannot create a temporary file .*: No such file")
  message(FATAL_ERROR "an unwritable screenshot: exit ${rc}, not one line:\n${err}")
endif()
