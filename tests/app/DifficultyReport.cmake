# grumpel --report-difficulty plays every seed of each level as --autoplay would, in worker processes, and its
# table says what those runs did: the same wins and scores as the single autoplays of the same seeds.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/xdg)
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg
                        ${GRUMPEL} --report-difficulty --levels 2-3 --seeds 4 --format csv
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}: ${err}")
endif()
if(NOT err MATCHES "difficulty: 8/8 runs")
  message(FATAL_ERROR "no progress up to the last run on stderr:\n${err}")
endif()
if(NOT out MATCHES "^level,world,runs,win_rate,median_score,median_seconds_to_win,stars_1,stars_2,stars_3,taken_per_run\n")
  message(FATAL_ERROR "no header:\n${out}")
endif()
file(GLOB left ${WORK}/xdg/*)
if(left)
  message(FATAL_ERROR "the report wrote into the player's data folder: ${left}")
endif()

foreach(level 2 3)
  set(wins 0)
  set(scores "")
  foreach(seed 1 2 3 4)
    execute_process(COMMAND ${GRUMPEL} --headless --autoplay --unlock-all --levels ${level} --seed ${seed}
                            --log-level off --data-dir ${WORK}/single-${level}-${seed}
                    OUTPUT_VARIABLE line)
    if(line MATCHES "result=won")
      math(EXPR wins "${wins} + 1")
    endif()
    string(REGEX MATCH "score=([0-9]+)" _ "${line}")
    list(APPEND scores ${CMAKE_MATCH_1})
  endforeach()
  list(SORT scores COMPARE NATURAL)
  list(GET scores 1 a)
  list(GET scores 2 b)
  math(EXPR twice "${a} + ${b}")
  math(EXPR rate "${wins} * 25")
  if(NOT out MATCHES "\n${level},[A-Za-z]+,4,${rate}\\.0,")
    message(FATAL_ERROR "level ${level}: ${wins} of 4 single autoplays won, the report says:\n${out}")
  endif()
  # The median of four scores is half the sum of the middle two.
  if(NOT out MATCHES "\n${level},[A-Za-z]+,4,[0-9.]+,([0-9]+),")
    message(FATAL_ERROR "no median score for level ${level}:\n${out}")
  endif()
  math(EXPR low "${twice} / 2")
  math(EXPR high "(${twice} + 1) / 2")
  if(CMAKE_MATCH_1 LESS low OR CMAKE_MATCH_1 GREATER high)
    message(FATAL_ERROR "level ${level}: the median score of ${scores} is not ${CMAKE_MATCH_1}:\n${out}")
  endif()
endforeach()

# The report for a person's hand: the same table, each run a human autoplay of its seed.
execute_process(COMMAND ${GRUMPEL} --report-difficulty --player human --levels 1 --seeds 3 --format csv
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
execute_process(COMMAND ${GRUMPEL} --headless --autoplay --unlock-all --levels 1 --seed 2 --player human
                        --log-level off --data-dir ${WORK}/human-1-2
                OUTPUT_VARIABLE line)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\n1,Garden,3,[0-9.]+," OR NOT line MATCHES "^level=1 result=won")
  message(FATAL_ERROR "the human report: exit ${rc}:\n${out}\n${err}\nand one human autoplay: ${line}")
endif()
string(REGEX MATCH "throws=([0-9]+)" _ "${line}")
set(throws ${CMAKE_MATCH_1})
string(REGEX MATCH "sim_s=([0-9]+)" _ "${line}")
if(throws GREATER CMAKE_MATCH_1)
  message(FATAL_ERROR "a person throws about once a second, not ${throws} times in ${CMAKE_MATCH_1} s: ${line}")
endif()

# A run that fails stops the report with what went wrong and how to replay it; no table is printed.
file(COPY ${ASSETS}/Resources DESTINATION ${WORK}/broken)
file(READ ${WORK}/broken/Resources/Data/GameData.json design)
string(JSON design SET "${design}" LevelInfos 1 TargetScore 0)
file(WRITE ${WORK}/broken/Resources/Data/GameData.json "${design}")
execute_process(COMMAND ${GRUMPEL} --report-difficulty --levels 1 --seeds 1 --assets ${WORK}/broken
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "grumpel: report: the run of level 1 with seed 1 failed \\(exit code 1: Cannot start: Data/GameData: member 'LevelInfos\\[1\\]\\.TargetScore' must be above 0\\); replay it with: grumpel --headless --autoplay --unlock-all --levels 1 --seed 1\n")
if(NOT rc EQUAL 1 OR NOT err MATCHES "${expected}" OR out MATCHES "level")
  message(FATAL_ERROR "a failing run: exit ${rc}, stdout:\n${out}\nstderr:\n${err}")
endif()
