# Saves that fail (a full disk, a read-only one) through the real program: a level whose record was not saved
# is counted nowhere else (not in the running total, not on the board), and the run exits non-zero with a line
# for what it lost. GRUMPEL_FAIL_COMMITS_AFTER=<file>:<n>[:EROFS] fails the commits of that file ("*": every
# file) once n of them have succeeded.
#   -DGRUMPEL=... -DWORK=...
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})

function(play dir failure out_var err_var rc_var)
  if(failure)
    set(ENV{GRUMPEL_FAIL_COMMITS_AFTER} ${failure})
  endif()
  execute_process(COMMAND ${GRUMPEL} --headless --autoplay --levels 1-1 --log-level error --data-dir ${dir}
                          --cache-dir ${WORK}/cache
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  unset(ENV{GRUMPEL_FAIL_COMMITS_AFTER})
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
  set(${rc_var} "${rc}" PARENT_SCOPE)
endfunction()

# The totals a folder holds: the one saved with the progress, the "Score" preference, the board's reports.
function(totals dir progress_var prefs_var board_var)
  file(READ ${dir}/PlayerData.JSON progress)
  string(JSON total ERROR_VARIABLE none GET "${progress}" RunningTotal)
  file(READ ${dir}/prefs.json prefs)
  string(JSON score ERROR_VARIABLE none GET "${prefs}" Score)
  set(board "")
  file(GLOB files ${dir}/leaderboard.db*)
  foreach(f ${files})
    file(STRINGS ${f} keys REGEX "level [0-9]+ total [0-9]+")
    foreach(k ${keys})
      string(REGEX MATCHALL "level [0-9]+ total [0-9]+" found "${k}")
      list(APPEND board ${found})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES board)
  set(${progress_var} "${total}" PARENT_SCOPE)
  set(${prefs_var} "${score}" PARENT_SCOPE)
  set(${board_var} "${board}" PARENT_SCOPE)
endfunction()

# One saved win of level 1; a replay wins it again (the same seed plays the same way) into a disk that fails.
play(${WORK}/saved "" out err rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "level=1 result=won score=([0-9]+) ")
  message(FATAL_ERROR "the first win failed (${rc}):\n${out}${err}")
endif()
set(score ${CMAKE_MATCH_1})
math(EXPR twice "${score} * 2")

# Progress alone fails (the preferences and the board still write, as when a little space is freed later), or
# every file fails as on a read-only disk.
foreach(failure "PlayerData.JSON:0" "*:0:EROFS")
  string(REGEX REPLACE "[^a-zA-Z0-9]" "_" name "${failure}")
  set(dir ${WORK}/${name})
  file(COPY ${WORK}/saved/ DESTINATION ${dir})
  play(${dir} "${failure}" out err rc)
  if(NOT out MATCHES "level=1 result=won score=${score} ")
    message(FATAL_ERROR "${failure}: the replay did not win as the first run did:\n${out}")
  endif()
  if(rc EQUAL 0)
    message(FATAL_ERROR "${failure}: a run that lost its progress exited 0:\n${err}")
  endif()
  string(REGEX MATCHALL "Player data could not be saved at quit" lost "${err}")
  list(LENGTH lost lines)
  if(NOT lines EQUAL 1)
    message(FATAL_ERROR "${failure}: not one line for the lost progress:\n${err}")
  endif()
  totals(${dir} progress prefs board)
  if(NOT progress EQUAL score OR NOT prefs EQUAL score)
    message(FATAL_ERROR "${failure}: the totals count the unsaved replay (progress ${progress}, \"Score\" "
                        "${prefs}, the saved record ${score})")
  endif()
  if(NOT board STREQUAL "level 1 total ${score}")
    message(FATAL_ERROR "${failure}: the board heard of the unsaved replay: ${board}")
  endif()
  # The next start on a sound disk holds the saved state, and the replay counts at last when it is played.
  play(${dir} "" out err rc)
  totals(${dir} progress prefs board)
  if(NOT rc EQUAL 0 OR NOT progress EQUAL twice OR NOT prefs EQUAL twice
     OR NOT "level 1 total ${twice}" IN_LIST board)
    message(FATAL_ERROR "${failure}: a sound replay afterwards: rc ${rc}, progress ${progress}, \"Score\" "
                        "${prefs}, board ${board}\n${err}")
  endif()
endforeach()
