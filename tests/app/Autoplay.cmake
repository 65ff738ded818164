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
  set(line "level=${level} result=(won|lost|timeout) score=${number} stars=${number} throws=(${number}) eaten=(${number}) missed=(${number}) taken=${number} frames=${number} sim_s=[0-9.]+ wall_s=[0-9.]+")
  if(NOT out MATCHES "${line}\n")
    message(FATAL_ERROR "no line for level ${level} in:\n${out}")
  endif()
  if(CMAKE_MATCH_2 EQUAL 0 OR CMAKE_MATCH_3 EQUAL 0)
    message(FATAL_ERROR "level ${level} threw nothing or ate nothing:\n${out}")
  endif()
endforeach()
if(NOT out MATCHES "level=1 result=won ")
  message(FATAL_ERROR "autoplay did not win level 1 with its default seed:\n${out}")
endif()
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

# The won level's bookkeeping is in the player's data file: best score, stars, the next level, the coins.
file(READ ${WORK}/again/PlayerData.JSON data)
string(REGEX MATCH "level=1 result=won score=(${number}) stars=(${number})" won "${again}")
set(score ${CMAKE_MATCH_1})
set(stars ${CMAKE_MATCH_2})
if(NOT data MATCHES "\"BestScore\":${score},\"LevelID\":1,\"Scores\":${score},\"Stars\":${stars},\"Unlocked\":true")
  message(FATAL_ERROR "level 1's record does not hold the won run (score ${score}, ${stars} stars):\n${data}")
endif()
if(NOT data MATCHES "\"LevelID\":2,\"Scores\":${number},\"Stars\":${number},\"Unlocked\":true")
  message(FATAL_ERROR "level 2 was not unlocked:\n${data}")
endif()
if(NOT data MATCHES "\"Coins\":(${number})" OR CMAKE_MATCH_1 LESS 200)
  message(FATAL_ERROR "no coins were earned:\n${data}")
endif()

# Levels with animals play on (unlocked for the run), and the line counts the food that the animals took.
execute_process(COMMAND ${GRUMPEL} --headless --autoplay --levels 3-6 --unlock-all --log-level error
                        --data-dir ${WORK}/animals
                RESULT_VARIABLE rc OUTPUT_VARIABLE animals)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay of the levels with animals failed (${rc}):\n${animals}")
endif()
set(taken 0)
foreach(level 3 4 5 6)
  if(NOT animals MATCHES "level=${level} result=[a-z]+ score=${number} stars=${number} throws=${number} eaten=${number} missed=${number} taken=(${number}) ")
    message(FATAL_ERROR "no line for level ${level} in:\n${animals}")
  endif()
  math(EXPR taken "${taken} + ${CMAKE_MATCH_1}")
endforeach()
if(taken EQUAL 0)
  message(FATAL_ERROR "the animals took nothing in four levels:\n${animals}")
endif()

# At the default log level the player reads what concerns them, not the game's traces; a bad setting in the
# environment is said once, though two parts of the game read the settings.
execute_process(COMMAND ${CMAKE_COMMAND} -E env "GRUMPEL_ADS_APP_KEY=bad key!"
                        ${GRUMPEL} --headless --autoplay --levels 1-1 --data-dir ${WORK}/quiet
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
string(REGEX MATCHALL "GRUMPEL_ADS_APP_KEY" key "${err}")
list(LENGTH key keyLines)
if(NOT rc EQUAL 0 OR lines GREATER 15 OR NOT keyLines EQUAL 1
   OR err MATCHES "OnCollisionEnter|BackToMouthNaturel|DeActiveStrekMultplier|users  |scalefactor")
  message(FATAL_ERROR "the default log level of an autoplay (exit ${rc}, ${lines} lines):\n${err}")
endif()

# The autoplay's own folder goes however the run is cut short: a reader that leaves at once (SIGPIPE for a
# program that let it kill), SIGTERM and SIGINT as soon as the folder exists.
file(MAKE_DIRECTORY ${WORK}/tmp)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${WORK}/tmp
                        ${GRUMPEL} --headless --autoplay --levels 1-21 --log-level error
                COMMAND ${CMAKE_COMMAND} -E true
                RESULTS_VARIABLE codes)
list(GET codes 0 rc)
file(GLOB left ${WORK}/tmp/*)
if(left OR NOT rc MATCHES "^(0|141)$")
  message(FATAL_ERROR "an autoplay whose reader left: exit '${rc}', left ${left}")
endif()
foreach(signal TERM INT)
  execute_process(COMMAND sh -c "TMPDIR='${WORK}/tmp' '${GRUMPEL}' --headless --autoplay --levels 1-21 \
--log-level error >/dev/null & pid=$!
while kill -0 $pid 2>/dev/null && [ -z \"$(ls '${WORK}/tmp')\" ]; do :; done
kill -${signal} $pid 2>/dev/null; wait $pid"
                  RESULT_VARIABLE rc)
  file(GLOB left ${WORK}/tmp/*)
  if(left OR NOT rc EQUAL 0)
    message(FATAL_ERROR "an autoplay stopped by SIG${signal}: exit '${rc}', left ${left}")
  endif()
endforeach()

# --unlock-all plays on a copy of the folder given: the player's own progress keeps its locks and its records.
execute_process(COMMAND ${GRUMPEL} --headless --frames 2 --log-level error --data-dir ${WORK}/own RESULT_VARIABLE rc)
file(READ ${WORK}/own/PlayerData.JSON before)
file(GLOB listedBefore RELATIVE ${WORK}/own ${WORK}/own/*)
execute_process(COMMAND ${GRUMPEL} --headless --autoplay --unlock-all --levels 10-10 --log-level error
                        --data-dir ${WORK}/own
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${WORK}/own/PlayerData.JSON after)
file(GLOB listedAfter RELATIVE ${WORK}/own ${WORK}/own/*)
list(REMOVE_ITEM listedAfter grumpel.log)
list(REMOVE_ITEM listedBefore grumpel.log)
if(NOT rc EQUAL 0 OR NOT out MATCHES "level=10 " OR NOT after STREQUAL before
   OR NOT listedAfter STREQUAL listedBefore)
  message(FATAL_ERROR "--unlock-all changed the player's folder (exit ${rc}):\n${out}${err}\n${before}\n${after}\n"
                      "${listedBefore} / ${listedAfter}")
endif()
