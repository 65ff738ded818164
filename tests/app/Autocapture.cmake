# grumpel --camera-image PHOTO --autocapture takes the three faces as a player would, shares the last panel's
# picture, prints the files and exits 0, on SDL's offscreen video driver (no X server); without any camera it
# exits non-zero with one line.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                        ${GRUMPEL} --window 135x240 --camera-image ${PHOTO} --autocapture --gender female
                        --data-dir ${WORK}/data --cache-dir ${WORK}/cache
                        --log-level error
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 AND err MATCHES "cannot open the game window")
  # No GL at all on this machine: the same run headless.
  message(STATUS "no offscreen window here (${err}); running headless")
  execute_process(COMMAND ${GRUMPEL} --headless --camera-image ${PHOTO} --autocapture --gender female
                          --data-dir ${WORK}/data --cache-dir ${WORK}/cache --log-level error
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}: ${err}")
endif()
set(expected "${WORK}/data/Neutral.png\n${WORK}/data/Open_Mouth.png\n${WORK}/data/Angry.png\n${WORK}/cache/shared img.png\n")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "printed:\n${out}\ninstead of:\n${expected}")
endif()
foreach(file data/Neutral data/Open_Mouth data/Angry "cache/shared img")
  file(READ "${WORK}/${file}.png" head LIMIT 26 HEX)
  # The PNG signature, then IHDR with 8 bits per channel and colour type 6 (RGBA).
  if(NOT head MATCHES "^89504e470d0a1a0a" OR NOT head MATCHES "0806$")
    message(FATAL_ERROR "${file}.png is not an 8-bit RGBA PNG: ${head}")
  endif()
endforeach()

execute_process(COMMAND ${GRUMPEL} --headless --autocapture --data-dir ${WORK}/none --cache-dir ${WORK}/cache
                        --log-level off
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${err}" err)
if(rc EQUAL 0 OR NOT err MATCHES "^grumpel: autocapture: .*no camera" OR err MATCHES "\n" OR out)
  message(FATAL_ERROR "without a camera: exit code ${rc}, printed '${out}', said '${err}'")
endif()
if(EXISTS ${WORK}/none/Neutral.png)
  message(FATAL_ERROR "a failed autocapture wrote a face")
endif()

# From a gallery picture, dragged and pinched: the same three faces; a file that is no picture exits non-zero
# with the message the capture screen shows, and writes nothing.
execute_process(COMMAND ${GRUMPEL} --headless --gallery-image ${PHOTO} --autocapture --drag 30,-20 --zoom-steps -3
                        --data-dir ${WORK}/gallery --cache-dir ${WORK}/gallery-cache --log-level error
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "${WORK}/gallery/Neutral.png\n${WORK}/gallery/Open_Mouth.png\n${WORK}/gallery/Angry.png\n")
string(APPEND expected "${WORK}/gallery-cache/shared img.png\n")
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected OR err)
  message(FATAL_ERROR "from the gallery: exit code ${rc}, printed:\n${out}\nsaid: ${err}")
endif()
file(WRITE ${WORK}/notes.png "not a picture")
execute_process(COMMAND ${GRUMPEL} --headless --gallery-image ${WORK}/notes.png --autocapture
                        --data-dir ${WORK}/bad --cache-dir ${WORK}/cache --log-level off
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${err}" err)
if(rc EQUAL 0 OR out OR NOT err STREQUAL
   "grumpel: autocapture: the gallery picture cannot be used: The file \"notes.png\" is not a picture; pick a PNG, JPEG or WebP file.")
  message(FATAL_ERROR "a bad gallery picture: exit code ${rc}, printed '${out}', said '${err}'")
endif()
if(EXISTS ${WORK}/bad/Neutral.png)
  message(FATAL_ERROR "a bad gallery picture wrote a face")
endif()
