# Installs the build into a temporary prefix as a packager would, moves the prefix elsewhere (nothing may
# depend on where it was installed or where the sources are), checks what desktops read, and plays a level
# from a folder outside the source tree. Then takes the assets away: one line, exit 1.
# -DBUILD=<build tree> -DID=<application id> -DWORK=<scratch folder>
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/OffscreenFrame.cmake)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/staged
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc}): ${err}")
endif()
file(RENAME ${WORK}/staged ${WORK}/prefix)
set(p ${WORK}/prefix)

foreach(file bin/grumpel share/grumpel/assets/Resources/Data/GameData.json share/applications/${ID}.desktop
             share/metainfo/${ID}.metainfo.xml share/man/man6/grumpel.6.gz share/doc/grumpel/copyright
             share/icons/hicolor/scalable/apps/${ID}.svg)
  if(NOT EXISTS ${p}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(size 16 22 24 32 48 64 128 256 512)
  expect_png(${p}/share/icons/hicolor/${size}x${size}/apps/${ID}.png ${size} ${size})
endforeach()
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${p}/*)
foreach(entry ${entries})
  if(IS_SYMLINK ${entry})
    message(FATAL_ERROR "the prefix links back somewhere: ${entry}")
  endif()
endforeach()

# The desktop's own checkers (desktop-file-utils, appstream).
foreach(check "desktop-file-validate;${p}/share/applications/${ID}.desktop"
              "appstreamcli;validate;--no-net;${p}/share/metainfo/${ID}.metainfo.xml")
  list(GET check 0 tool)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is missing: run scripts/install-deps")
  endif()
  list(POP_FRONT check)
  execute_process(COMMAND ${found_${tool}} ${check} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${tool} refuses it:\n${out}${err}")
  endif()
endforeach()

# The menu entry's command, run from a folder that has nothing to do with the sources.
file(STRINGS ${p}/share/applications/${ID}.desktop exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" program "${exec}")
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${p}/bin/${program} --headless --autoplay --data-dir ${WORK}/data --cache-dir ${WORK}/cache
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "level=1 result=won ")
  message(FATAL_ERROR "the installed game did not play level 1 (exit ${rc}):\n${out}${err}")
endif()
string(FIND "${err}" "assets '${p}/share/grumpel/assets'" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not use its own assets:\n${err}")
endif()

file(RENAME ${p}/share/grumpel/assets ${p}/share/grumpel/elsewhere)
execute_process(COMMAND ${p}/bin/${program} --headless --frames 3 --data-dir ${WORK}/data --cache-dir ${WORK}/cache
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${err}" err)
string(FIND "${err}" "'${p}/share/grumpel/assets'" at)
if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR err MATCHES "\n" OR at EQUAL -1)
  message(FATAL_ERROR "without its assets: exit ${rc}, expected 1 and one line naming where it looked:\n${out}${err}")
endif()
