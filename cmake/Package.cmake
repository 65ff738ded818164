# `make package`: a Debian package of what cmake/Install.cmake lays out, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grumpel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Grumpel Mate developers")
set(CPACK_PACKAGE_CONTACT ${GRUMPEL_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GRUMPEL_HOMEPAGE})
# The libraries' packages come from what the program links, as dpkg-shlibdeps reads it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libepoxy opens libGL (a window through GLX) and libEGL (GLES and the offscreen driver) only at run time, so
# dpkg-shlibdeps cannot see them; the cascades Find face reads are data files.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
if(GRUMPEL_FACE_DETECTION)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", opencv-data")
endif()
# A window needs a GL driver, which the program opens at run time; headless runs do without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, fonts-dejavu-core")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game of throwing food at a grumpy cartoon character")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Swipe up from the bottom of the screen to throw food at the Grumpel Mate,"
  "a grumpy cartoon character that walks between its standing spots in a"
  "garden. Every bite it eats scores points and cheers up its mood meter;"
  "every miss makes it angrier. Reach the level's target before the meter"
  "drops into the red.")
include(CPack)
