include(${CMAKE_CURRENT_LIST_DIR}/WebLibrary.cmake)
grumpel_web_library(Bullet grumpel_web_bullet LIBS BulletDynamics BulletCollision LinearMath)
set(BULLET_INCLUDE_DIRS ${GRUMPEL_WEB_PREFIX}/include/bullet)
set(BULLET_LIBRARIES grumpel_web_bullet)
