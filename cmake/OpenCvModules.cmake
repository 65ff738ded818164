# OpenCV's modules, found from their own Debian packages (libopencv-<module>-dev, which scripts/install-deps
# installs): those ship each module's headers and library but not OpenCV's CMake config, which only the much
# larger libopencv-dev brings. A module that is not found is searched for again at the next configure, so one
# installed later is picked up without clearing the cache.
#
# grumpel_find_opencv(<prefix> <module>...) sets <prefix>_FOUND, <prefix>_MISSING (what was not found) and
# <prefix>_LIBRARIES (imported targets opencv::<module>, with the headers' folder).
function(grumpel_find_opencv prefix)
  find_path(GRUMPEL_OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
  set(missing)
  set(libraries)
  foreach(module IN LISTS ARGN)
    find_path(GRUMPEL_OPENCV_${module}_HEADER opencv2/${module}.hpp PATH_SUFFIXES opencv4)
    find_library(GRUMPEL_OPENCV_${module}_LIBRARY opencv_${module})
    if(NOT GRUMPEL_OPENCV_INCLUDE_DIR OR NOT GRUMPEL_OPENCV_${module}_HEADER OR NOT GRUMPEL_OPENCV_${module}_LIBRARY)
      list(APPEND missing ${module})
      continue()
    endif()
    if(NOT TARGET opencv::${module})
      add_library(opencv::${module} UNKNOWN IMPORTED GLOBAL)
      set_target_properties(opencv::${module} PROPERTIES
        IMPORTED_LOCATION ${GRUMPEL_OPENCV_${module}_LIBRARY}
        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${GRUMPEL_OPENCV_INCLUDE_DIR}
        INTERFACE_INCLUDE_DIRECTORIES ${GRUMPEL_OPENCV_INCLUDE_DIR})
    endif()
    list(APPEND libraries opencv::${module})
  endforeach()
  if(missing)
    set(${prefix}_FOUND FALSE PARENT_SCOPE)
  else()
    set(${prefix}_FOUND TRUE PARENT_SCOPE)
  endif()
  set(${prefix}_MISSING ${missing} PARENT_SCOPE)
  set(${prefix}_LIBRARIES ${libraries} PARENT_SCOPE)
endfunction()
