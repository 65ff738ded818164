include(${CMAKE_CURRENT_LIST_DIR}/WebLibrary.cmake)
grumpel_web_library(SDL2_mixer SDL2_mixer::SDL2_mixer LIBS SDL2_mixer DEPENDS SDL2::SDL2)
