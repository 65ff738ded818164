include(${CMAKE_CURRENT_LIST_DIR}/WebLibrary.cmake)
grumpel_web_library(spdlog spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL DEPENDS fmt::fmt)
