# Packed documents that are broken in type or in meaning stop start-up with exit code 1 and one line naming the
# document, the member and the rule; nothing crashes, hangs or plays on. Each case changes one member of a fresh
# copy of the packed data (string(JSON) paths: "LevelInfos 0 Time"), or writes the whole document.
#   -DGRUMPEL=... -DWORK=... -DASSETS=... -DGROUP=levels|tables
cmake_minimum_required(VERSION 3.25)
# document | JSON path, or "(text)" for the whole document, "(deep)" for one nested a million lists deep |
# new value, or "(remove)" | expected line (regex) [| "autoplay": `--autoplay --levels 1-6` says the same, not
# that the levels are not part of the game]
set(levels_cases
  "GameData|LevelInfos|[]|member 'LevelInfos' must list at least one entry|autoplay"
  "GameData|LevelInfos 0 TargetScore|(remove)|member 'LevelInfos\\[0\\]\\.TargetScore' must be above 0"
  "GameData|LevelInfos 2 TargetScore|0|member 'LevelInfos\\[2\\]\\.TargetScore' must be above 0"
  "GameData|LevelInfos 0 TargetScore|-40|member 'LevelInfos\\[0\\]\\.TargetScore' must be above 0"
  "GameData|LevelInfos 0 TargetScore|\"lots\"|member 'LevelInfos\\[0\\]\\.TargetScore' must be a 64-bit integer, found a string"
  "GameData|LevelInfos 1 Time|0|member 'LevelInfos\\[1\\]\\.Time' must be a finite number above 0"
  "GameData|LevelInfos 1 Time|-100|member 'LevelInfos\\[1\\]\\.Time' must be a finite number above 0"
  "GameData|LevelInfos 1 Time|1e39|member 'LevelInfos\\[1\\]\\.Time' must be a number within the range of float"
  "GameData|LevelInfos 1 Time|1e400|Data/GameData: not readable JSON: .*number overflow"
  "GameData|LevelInfos 3 GMDeductionPerSecond|-1|member 'LevelInfos\\[3\\]\\.GMDeductionPerSecond' must be a finite number, 0 or more"
  "GameData|LevelInfos 1 Key|1|member 'LevelInfos\\[1\\]\\.Key' repeats the key of an earlier entry|autoplay"
  "GameData|LevelInfos 0 Key|0|member 'LevelInfos\\[0\\]\\.Key' must be a level number of 1 or more|autoplay"
  "GameData|LevelInfos 0 Key|-1|member 'LevelInfos\\[0\\]\\.Key' must be a level number of 1 or more|autoplay"
  "GameData|LevelInfos 2 Key|(remove)|member 'LevelInfos\\[2\\]\\.Key' must be a level number of 1 or more|autoplay"
  "GameData|LevelInfos 0 Scene|\"Moon\"|member 'LevelInfos\\[0\\]\\.Scene' names no scene: 'Moon'"
  "GameData|LevelInfos 0 FoodItems|\"Apple,Kale\"|member 'LevelInfos\\[0\\]\\.FoodItems' names no food of 'FoodItems': 'Kale'"
  "GameData|LevelInfos 4 Obstacles|\"Dog,Unicorn\"|member 'LevelInfos\\[4\\]\\.Obstacles' names no animal: 'Unicorn'"
  "GameData|LevelInfos 0 Movements|\"3,9\"|member 'LevelInfos\\[0\\]\\.Movements' needs the steps from spot 4 to spot 9"
  "GameData|LevelInfos 0 Movements|\"3,left\"|member 'LevelInfos\\[0\\]\\.Movements' must be standing spots joined by ','"
  "GameData|LevelInfos 0 AbilityUnlocked|\"Telekinesis~2\"|member 'LevelInfos\\[0\\]\\.AbilityUnlocked' names no ability of 'Abilities': 'Telekinesis'"
  "GameData|LevelInfos 0 AbilityUnlocked|\"StreakMultiplier\"|member 'LevelInfos\\[0\\]\\.AbilityUnlocked' must be \"NA\" or an ability key"
  "GameData|Abilities 5 Key|\"BullsEye\"|member 'Abilities\\[5\\]\\.Key' repeats the key"
  "GameData|FoodItems 1 Key|\"Apple\"|member 'FoodItems\\[1\\]\\.Key' repeats the key"
  "GameData|GrumpelMeterCalculatorRules 0 Key|\"Crimson\"|member 'GrumpelMeterCalculatorRules' must hold the zone \"Red\""
  "GameData|NoOfStars 1 From|70|member 'NoOfStars\\[1\\]\\.From' must follow the band before it without a gap"
  "GameData|NoOfStars 2 To|90|member 'NoOfStars\\[2\\]\\.To' must reach 100"
  "GameData|streak 1 Counter|2|member 'streak\\[1\\]\\.Counter' must be above the step before it"
  "GameData|streak|[{\"Counter\": 3, \"Multiplier\": 1}]|member 'streak' must list at least 3 steps"
  "GameData|LevelInfos 0 CharacterIdleTime|0|member 'LevelInfos\\[0\\]\\.CharacterIdleTime' must be above 0 and at most 60 seconds"
  "GameData|LevelInfos 0 CharacterIdleTime|(remove)|member 'LevelInfos\\[0\\]\\.CharacterIdleTime' must be above 0"
  "GameData|FoodItems 0 Points|0|member 'FoodItems\\[0\\]\\.Points' must be above 0 and at most 1000000: every food scores"
  "GameData|FoodItems 0 Points|(remove)|member 'FoodItems\\[0\\]\\.Points' must be above 0"
  "GameData|LevelInfos 1 TargetScore|9223372036854775807|member 'LevelInfos\\[1\\]\\.TargetScore' cannot be reached in 1000 throws of its foods"
  "GameData|LevelInfos 2 GMDeductionPerSecond|1000|member 'LevelInfos\\[2\\]\\.GMDeductionPerSecond' drains the meter from its start to the red limit in under 5 seconds"
  "GameData|LevelInfos 2 TransitionSpeed|1e30|member 'LevelInfos\\[2\\]\\.TransitionSpeed' must be above 0 and at most 10 seconds"
  "GameData|LevelInfos 0 Movements|\"\"|member 'LevelInfos\\[0\\]\\.Movements' must name at least two standing spots"
  "GameData|LevelInfos 0 Movements|\"4\"|member 'LevelInfos\\[0\\]\\.Movements' must name at least two standing spots"
  "GameData|Abilities 0 Duration|100000|member 'Abilities\\[0\\]\\.Duration' must be 0 \\(no countdown\\) or more seconds, at most 3600")
set(tables_cases
  "TransitionData|(text)|[[[\"NA\"],[\"LEFT\"],[\"LEFT\"]],[[\"RIGHT\"],[\"NA\"],[\"LEFT\"]],[[\"RIGHT\"],[\"RIGHT\"],[\"NA\"]]]|Data/TransitionData: member '\\(root\\)' must hold at least 4 rows"
  "TransitionData|0 1|[\"HOP\"]|Data/TransitionData: member '\\[0\\]\\[1\\]' holds \"HOP\", which is no step"
  "TransitionData|3 5|[]|member 'LevelInfos\\[0\\]\\.Movements' needs the steps from spot 4 to spot 6"
  "TransitionData|2|[]|Data/TransitionData: member '\\[2\\]' must be a list of 7 walks"
  "TransitionData|5 4|[\"LEFT\"]|Data/TransitionData: member '\\[5\\]\\[4\\]' must end on spot 5: it stops 1 side steps and 2 steps back from it"
  "ShopData|ShopItems 0 Cost|-1|Data/ShopData: member 'ShopItems\\[0\\]\\.Cost' must be a finite number, 0 or more"
  "ShopData|ShopItems 3 SubKey|\"Nap\"|Data/ShopData: member 'ShopItems\\[3\\]\\.SubKey' names no ability of 'Abilities': 'Nap'"
  "ShopData|ShopItems|[]|Data/ShopData: member 'ShopItems' must list at least one entry"
  "GameData|(text)|{\"LevelInfos\": {|Data/GameData: not valid JSON at line 1, column [0-9]+"
  "GameData|(fifo)|-|Resources: '.*GameData.json' is not a regular file"
  "TransitionData|(deep)|-|Data/TransitionData: nests lists or objects deeper than 64 levels"
  "GameData|(deep)|-|Data/GameData: nests lists or objects deeper than 64 levels")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets/Resources)
file(GLOB parts RELATIVE ${ASSETS}/Resources ${ASSETS}/Resources/*)
foreach(part ${parts})
  if(NOT part STREQUAL "Data")
    file(CREATE_LINK ${ASSETS}/Resources/${part} ${WORK}/assets/Resources/${part} SYMBOLIC)
  endif()
endforeach()

# Runs the program with the options given and checks the exit code and the line of the current case.
function(check_run options)
  execute_process(COMMAND ${GRUMPEL} ${options} --data-dir ${WORK}/data --assets ${WORK}/assets
                  TIMEOUT 20 RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  set(what "case ${n} (${document} ${path} = ${value}, ${options})")
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${what}: exit '${rc}', not 1:\n${err}")
  endif()
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "${what}: no line like '${expected}':\n${err}")
  endif()
  if(err MATCHES "terminate|what\\(\\)|Aborted|runtime error|Sanitizer")
    message(FATAL_ERROR "${what}: a crash or a sanitizer report:\n${err}")
  endif()
endfunction()

set(n 0)
foreach(case IN LISTS ${GROUP}_cases)
  math(EXPR n "${n} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 document)
  list(GET fields 1 path)
  list(GET fields 2 value)
  list(GET fields 3 expected)
  list(LENGTH fields count)
  set(autoplay OFF)
  if(count GREATER 4)
    set(autoplay ON)
  endif()
  file(REMOVE_RECURSE ${WORK}/assets/Resources/Data ${WORK}/data)
  file(COPY ${ASSETS}/Resources/Data DESTINATION ${WORK}/assets/Resources)
  set(file ${WORK}/assets/Resources/Data/${document}.json)
  if(path STREQUAL "(text)")
    file(WRITE ${file} "${value}")
  elseif(path STREQUAL "(deep)")
    string(REPEAT "[" 1000000 open)
    string(REPEAT "]" 1000000 close)
    file(WRITE ${file} "${open}${close}")
  elseif(path STREQUAL "(fifo)")
    file(REMOVE ${file})
    execute_process(COMMAND mkfifo ${file} RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "case ${n}: cannot make a FIFO")
    endif()
  else()
    file(READ ${file} text)
    string(REPLACE " " ";" keys "${path}")
    if(value STREQUAL "(remove)")
      string(JSON text REMOVE "${text}" ${keys})
    else()
      # Set as a marker, then written as given: CMake's own JSON reader cannot hold 1e400.
      string(JSON text SET "${text}" ${keys} "\"@VALUE@\"")
      string(REPLACE "\"@VALUE@\"" "${value}" text "${text}")
    endif()
    file(WRITE ${file} "${text}")
  endif()
  check_run("--headless;--seconds;5")
  if(autoplay)
    check_run("--headless;--autoplay;--levels;1-6")
  endif()
endforeach()
message(STATUS "${n} broken documents refused")
