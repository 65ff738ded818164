include(${CMAKE_CURRENT_LIST_DIR}/WebLibrary.cmake)
grumpel_web_library(fmt fmt::fmt DEFINES FMT_HEADER_ONLY)
