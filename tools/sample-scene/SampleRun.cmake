# The sample draws its scene on the offscreen driver and writes a PNG of the window's size.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/OffscreenFrame.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
expect_offscreen_frame(${WORK}/sample.png 108 192 ${SAMPLE} --window 108x192 --frames 2 --out ${WORK}/sample.png)
