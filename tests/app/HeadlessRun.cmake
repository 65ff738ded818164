# grumpel --headless --seconds 2 exits 0, starts the game with no ads (nobody could close one) and leaves its
# log in the data folder.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GRUMPEL} --headless --seconds 2 --data-dir ${WORK}/data --cache-dir ${WORK}/cache
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}: ${err}")
endif()
if(NOT EXISTS ${WORK}/data/grumpel.log)
  message(FATAL_ERROR "no log file in ${WORK}/data")
endif()
file(READ ${WORK}/data/grumpel.log log)
foreach(line "GameManager\\.\\.\\." "PlayerScore\\.\\.\\.0" "Advertising is off" "Stopped after 120 frames")
  if(NOT log MATCHES "${line}")
    message(FATAL_ERROR "log lacks '${line}':\n${log}")
  endif()
endforeach()
