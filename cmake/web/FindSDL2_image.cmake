include(${CMAKE_CURRENT_LIST_DIR}/WebLibrary.cmake)
grumpel_web_library(SDL2_image SDL2_image::SDL2_image LIBS SDL2_image webpdemux webp DEPENDS SDL2::SDL2)
