include(${CMAKE_CURRENT_LIST_DIR}/WebLibrary.cmake)
grumpel_web_library(nlohmann_json nlohmann_json::nlohmann_json)
