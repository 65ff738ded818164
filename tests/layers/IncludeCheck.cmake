# Fails when a layer includes what it must not know: an engine file anything outside the engine, a game layer
# a layer that cmake/Layers.cmake does not let it use (the loops still open there excepted), game code raw SDL,
# or an engine file a system header outside the engine's OS layer. Run with -DSRC=<the src folder>.
cmake_minimum_required(VERSION 3.25)  # a script run with -P: today's policies
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Layers.cmake)
set(problems "")

function(check_folder folder allowed_regex what)
  file(GLOB_RECURSE files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown ${SRC} ${file})
    set(allowed "${allowed_regex}")
    # A loop still open lets its one file reach the layers named there.
    foreach(loop IN LISTS GRUMPEL_LAYER_LOOPS)
      string(REPLACE ":" ";" parts "${loop}")
      list(GET parts 0 loopFile)
      list(GET parts 1 above)
      if(loopFile STREQUAL shown)
        string(REPLACE "," "|" above "${above}")
        set(allowed "${allowed}|^(${above})/")
      endif()
    endforeach()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "${allowed}")
        list(APPEND problems "${shown} includes \"${header}\" (${what})")
      endif()
    endforeach()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

check_folder(engine "^engine/" "the engine includes only engine/")
foreach(layer IN LISTS GRUMPEL_LAYERS)
  grumpel_layer_closure(${layer} uses)
  list(PREPEND uses engine ${layer})
  list(JOIN uses "|" alternatives)
  list(JOIN uses ", " shownUses)
  check_folder(${layer} "^(${alternatives})/" "${layer}/ may include ${shownUses}")
endforeach()

# The system's raw events and calls stay in the engine and the device layer: game code hears them in the engine's
# own types.
foreach(folder core gameplay ui audio services avatar flow content app)
  file(GLOB_RECURSE files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<SDL")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH shown ${SRC} ${file})
      list(APPEND problems "${shown}: ${line} (game code reads no raw SDL)")
    endforeach()
  endforeach()
endforeach()

# The engine's system calls sit in its OS layer (engine/os), so that a port touches one folder.
file(GLOB_RECURSE files "${SRC}/engine/*.h" "${SRC}/engine/*.cpp")
foreach(file IN LISTS files)
  if(file MATCHES "/engine/os/")
    continue()
  endif()
  file(STRINGS ${file} lines
       REGEX "^[ \t]*#[ \t]*include[ \t]*<(unistd|fcntl|pwd|dlfcn|link|sched|malloc|pthread|poll|dirent|signal|emscripten)[./]|^[ \t]*#[ \t]*include[ \t]*<sys/")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH shown ${SRC} ${file})
    list(APPEND problems "${shown}: ${line} (system calls belong in engine/os)")
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes across layers:\n  ${text}")
endif()
message(STATUS "Layers include only what they may")
