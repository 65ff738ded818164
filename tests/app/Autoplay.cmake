# grumpel --headless --autoplay --levels 1-2 plays both levels, prints one line for each, leaves the player's own
# data folder untouched and, without a seed given, replays exactly.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/xdg)
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg XDG_CACHE_HOME=${WORK}/cache
                        ${GRUMPEL} --headless --autoplay --levels 1-2 --log-level error
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}: ${err}")
endif()
set(number "[0-9]+")
foreach(level 1 2)
  set(line "level=${level} result=(won|lost|timeout) score=${number} stars=${number} throws=(${number}) eaten=(${number}) missed=(${number}) frames=${number} sim_s=[0-9.]+ wall_s=[0-9.]+")
  if(NOT out MATCHES "${line}\n")
    message(FATAL_ERROR "no line for level ${level} in:\n${out}")
  endif()
  if(CMAKE_MATCH_2 EQUAL 0 OR CMAKE_MATCH_3 EQUAL 0)
    message(FATAL_ERROR "level ${level} threw nothing or ate nothing:\n${out}")
  endif()
endforeach()
file(GLOB left ${WORK}/xdg/*)
if(left)
  message(FATAL_ERROR "autoplay wrote into the player's data folder: ${left}")
endif()

execute_process(COMMAND ${GRUMPEL} --headless --autoplay --levels 1-2 --log-level error --data-dir ${WORK}/again
                RESULT_VARIABLE rc OUTPUT_VARIABLE again)
string(REGEX REPLACE " wall_s=[0-9.]+" "" first "${out}")
string(REGEX REPLACE " wall_s=[0-9.]+" "" second "${again}")
if(NOT rc EQUAL 0 OR NOT first STREQUAL second)
  message(FATAL_ERROR "a second autoplay played differently:\n${out}\n${again}")
endif()
