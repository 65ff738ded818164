include(${CMAKE_CURRENT_LIST_DIR}/WebLibrary.cmake)
grumpel_web_library(SDL2 SDL2::SDL2 LIBS SDL2 INCLUDES SDL2)
