# The preview draws the play field with every effect on, on the offscreen driver, and writes a PNG.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/OffscreenFrame.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
expect_offscreen_frame(${WORK}/field.png 90 160 ${PREVIEW} --window 90x160 --frames 2
                       --show crowd,alert,freeze,whirl,fire,angry --out ${WORK}/field.png)
