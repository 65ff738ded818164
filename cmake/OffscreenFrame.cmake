# Fails unless `png` is a PNG picture of `width` x `height`.
function(expect_png png width height)
  # PNG signature, then the IHDR chunk with the width and the height.
  file(READ ${png} head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 32 16 size)
  string(SUBSTRING "${size}" 8 8 hex)
  math(EXPR h "0x${hex}" OUTPUT_FORMAT DECIMAL)
  string(SUBSTRING "${size}" 0 8 hex)
  math(EXPR w "0x${hex}" OUTPUT_FORMAT DECIMAL)
  if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452" OR NOT w EQUAL ${width} OR NOT h EQUAL ${height})
    message(FATAL_ERROR "${png}: not a ${width}x${height} PNG: ${head}")
  endif()
endfunction()

# Runs a program on SDL's offscreen video driver and checks the PNG it wrote, for the ctest scripts of programs
# that draw. Prints "SKIPPED: ..." and sets OFFSCREEN_SKIPPED where no GL context can be made, unless
# OFFSCREEN_MUST_DRAW is set. Leaves the program's log in OFFSCREEN_LOG.
function(expect_offscreen_frame png width height)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  set(OFFSCREEN_LOG "${err}" PARENT_SCOPE)
  if(NOT OFFSCREEN_MUST_DRAW AND rc EQUAL 1 AND err MATCHES "cannot open the game window|no display|OpenGL")
    message("SKIPPED: no GL context here: ${err}")
    set(OFFSCREEN_SKIPPED TRUE PARENT_SCOPE)
    return()
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}: ${err}")
  endif()
  expect_png(${png} ${width} ${height})
endfunction()
