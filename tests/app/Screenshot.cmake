# A windowed run on the offscreen driver writes its last frame as a PNG of the window's size.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/OffscreenFrame.cmake)
file(REMOVE_RECURSE ${WORK})
expect_offscreen_frame(${WORK}/shot.png 90 160
  ${GRUMPEL} --frames 3 --window 90x160 --screenshot ${WORK}/shot.png --data-dir ${WORK}/data --cache-dir ${WORK}/cache)
