# The browser build (Emscripten, `make web`): the libraries come from the prefix that scripts/build-web-deps
# fills from Debian's source packages; the program is a page with its assets packed beside it.
set(GRUMPEL_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "The libraries built for the browser by scripts/build-web-deps")
if(NOT EXISTS ${GRUMPEL_WEB_PREFIX}/include)
  message(FATAL_ERROR "No libraries for the browser in ${GRUMPEL_WEB_PREFIX}: run scripts/build-web-deps")
endif()
set(GRUMPEL_WEB_SITE "${PROJECT_SOURCE_DIR}/build-web/site" CACHE PATH "Where the page and its files go")
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/web)
list(APPEND CMAKE_FIND_ROOT_PATH ${GRUMPEL_WEB_PREFIX})
# Tests, benchmarks and tools run on the desktop build; the browser's tests drive this page (tests/web).
set(GRUMPEL_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(GRUMPEL_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(GRUMPEL_FACE_DETECTION OFF CACHE BOOL "" FORCE)
# The document reader reports a broken document by throwing; WebAssembly builds leave exceptions out unless
# asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# What the browser's older C++ library lacks of C++20, under the standard names (cmake/web/include).
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/include)
# Size over speed, also because clang 14's coroutine splitting crashes at -O2 and above on some of the game's
# routines for WebAssembly.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
add_compile_options(-Wno-deprecated-experimental-coroutine)
