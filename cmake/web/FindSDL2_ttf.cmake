include(${CMAKE_CURRENT_LIST_DIR}/WebLibrary.cmake)
grumpel_web_library(SDL2_ttf SDL2_ttf::SDL2_ttf LIBS SDL2_ttf freetype DEPENDS SDL2::SDL2 ZLIB::ZLIB)
