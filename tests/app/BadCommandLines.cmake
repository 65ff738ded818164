# Bad command lines, run against the real program: each gives its exit code and its one "grumpel:" line on
# stderr, and none runs (or hangs) past it. Exit 2 is a bad option; exit 1 a refusal that depends on the game's
# data (no such asset folder, a locked level).
#   -DGRUMPEL=... -DWORK=...
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/no-resources ${WORK}/read-only)
execute_process(COMMAND mkfifo ${WORK}/fifo.png)
# arguments (joined by ",") | exit code | expected line (regex; "." for a ";", which would split the case)
set(cases
  "--bogus|2|grumpel: The following argument was not expected: --bogus"
  "--log-level,loud|2|grumpel: --log-level: 'loud' is not one of debug, info, error, off"
  "--frames,-3|2|grumpel: --frames: '-3' is not a whole number of frames from 1 to 36288000"
  "--frames,0|2|grumpel: --frames: '0' is not a whole number of frames"
  "--frames,99999999999999999999|2|grumpel: --frames: '99999999999999999999' is not a whole number of frames"
  "--frames,1e3|2|grumpel: --frames: '1e3' is not a whole number of frames"
  "--seconds,abc|2|grumpel: --seconds: 'abc' is not a number of seconds above 0, up to 604800 "
  "--seconds,nan|2|grumpel: --seconds: 'nan' is not a number of seconds"
  "--seconds,inf|2|grumpel: --seconds: 'inf' is not a number of seconds"
  "--seconds,1e300|2|grumpel: --seconds: '1e300' is not a number of seconds"
  "--seconds,0|2|grumpel: --seconds: '0' is not a number of seconds"
  "--seed,-1|2|grumpel: --seed: '-1' is not a whole number from 0 to 18446744073709551615"
  "--seed=|2|grumpel: --seed"
  "--seed,18446744073709551616|2|grumpel: --seed: '18446744073709551616' is not a whole number"
  "--data-dir=|2|grumpel: --data-dir"
  "--data-dir,/dev/null/inside|2|grumpel: --data-dir '/dev/null/inside': cannot write there: Not a directory"
  "--cache-dir,/dev/null/inside|2|grumpel: --cache-dir '/dev/null/inside': cannot write there"
  "--window,99999x10|2|grumpel: --window: '99999x10' is not WIDTHxHEIGHT with sides of 1 to 16384"
  "--msaa,3|2|grumpel: --msaa: '3' is not 0, 2 or 4 samples per pixel"
  "--screenshot,shot.jpg,--frames,2|2|grumpel: --screenshot: 'shot.jpg': screenshots are written as PNG. name the file .png"
  "--autoplay,--levels,2147483647|2|grumpel: --levels 2147483647: level 2147483647 is not part of this game \\(it has levels 1 to 21\\)"
  "--autoplay,--levels,22|2|grumpel: --levels 22: level 22 is not part of this game"
  "--autoplay,--levels,21-24|2|grumpel: --levels 21-24: level 22 is not part of this game"
  "--level,22|2|grumpel: --level 22: level 22 is not part of this game"
  "--unlock-all|2|grumpel: --unlock-all: only means something with --autoplay"
  "--player,human|2|grumpel: --player: only means something with --autoplay or --report-difficulty"
  "--autoplay,--flick-noise,10|2|grumpel: --flick-noise: only means something with --player human"
  "--autoplay,--player,human,--flick-noise,5|2|grumpel: --flick-noise: '5' is not DEG,PCT"
  "--camera-image,${WORK}/fifo.png|2|grumpel: --camera-image: '.*fifo.png' is neither a picture file nor a folder"
  "--assets,${WORK}/no-resources|1|grumpel: asset folder '.*no-resources' holds no 'Resources' folder"
  "--autoplay,--levels,2|1|grumpel: autoplay: level 2 is locked in this progress. --unlock-all plays it anyway")

set(n 0)
foreach(case IN LISTS cases)
  math(EXPR n "${n} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 args)
  list(GET fields 1 code)
  list(GET fields 2 expected)
  string(REPLACE "," ";" args "${args}")
  # Headless unless the case draws; each run gets a data folder of its own. The case's own arguments come
  # last, so that "--seed=" has nothing after it.
  set(before "")
  if(NOT args MATCHES "--screenshot")
    list(APPEND before --headless)
  endif()
  if(NOT args MATCHES "--log-level")
    list(APPEND before --log-level error)
  endif()
  if(NOT args MATCHES "--data-dir")
    list(APPEND before --data-dir ${WORK}/data-${n})
  endif()
  list(PREPEND args ${before})
  execute_process(COMMAND ${GRUMPEL} ${args} TIMEOUT 30
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
  string(REGEX MATCHALL "(^|\n)grumpel: " lines "${err}")
  list(LENGTH lines count)
  if(NOT rc STREQUAL code OR NOT count EQUAL 1 OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "case ${n} '${args}': exit '${rc}' (expected ${code}), stderr:\n${err}")
  endif()
  if(code EQUAL 2 AND (out MATCHES "level=" OR EXISTS ${WORK}/data-${n}/PlayerData.JSON))
    message(FATAL_ERROR "case ${n} '${args}': ran before refusing the option:\n${out}")
  endif()
endforeach()
message(STATUS "${n} bad command lines refused")

execute_process(COMMAND ${GRUMPEL} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--headless" OR NOT out MATCHES "--unlock-all")
  message(FATAL_ERROR "--help: exit ${rc}, '${out}'")
endif()

# A name from outside can neither fill the screen nor split the line: a --data-dir of 100,000 characters with a
# newline in it is refused in one short line.
string(REPEAT "x" 100000 long)
execute_process(COMMAND ${GRUMPEL} --headless --log-level error --data-dir "/dev/null/a\nb${long}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
string(LENGTH "${err}" length)
if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR length GREATER 300
   OR NOT err MATCHES "^grumpel: --data-dir '/dev/null/a\\\\nbx+\\.\\.\\.x+': cannot write there")
  message(FATAL_ERROR "a long --data-dir with a newline: exit ${rc}, ${lines} lines, ${length} characters:\n"
                      "${err}")
endif()
