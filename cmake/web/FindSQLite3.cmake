include(${CMAKE_CURRENT_LIST_DIR}/WebLibrary.cmake)
grumpel_web_library(SQLite3 SQLite::SQLite3 LIBS sqlite3)
