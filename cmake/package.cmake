# The Debian package of an installed copy: `cpack -G DEB` in the build folder (after the build)
# writes kestrane-camera_VERSION_ARCH.deb. dpkg-shlibdeps finds the libraries the programs
# link; the ones the platform opens on first use (SDL2, FFmpeg, ALSA, libv4l2, fontconfig,
# FreeType, libpng, libmspack) and the fonts it asks fontconfig for are named here, since no
# tool can see them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrane-camera)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Kestrane")
set(CPACK_PACKAGE_CONTACT "Kestrane camera software <camera@kestrane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "camera application of the Skivra-USB 300 web camera")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "lumora shows the camera's live picture, takes snapshots (BMP or JPEG) and
timed series of them, records AVI and MPEG-1 files with sound, plays them
back and sends a recording as video mail. setup installs the camera software
into a machine of the platform it runs on.

Snapshots go into the Pictures folder and recordings into the Videos folder
of the desktop.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries' own folder, for dpkg-shlibdeps to resolve the programs' private libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CMAKE_BINARY_DIR}/platform ${CMAKE_BINARY_DIR}/reelrec ${CMAKE_BINARY_DIR}/grabwin
    ${CMAKE_BINARY_DIR}/audenc ${CMAKE_BINARY_DIR}/fifokit ${CMAKE_BINARY_DIR}/outside/videnc
    ${CMAKE_BINARY_DIR}/outside/plexer)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= 2.26), libavformat59, libavcodec59, libavutil57, libswscale6, libasound2, libv4l-0, libv4lconvert0, libfontconfig1, libfreetype6, libpng16-16, libmspack0, fonts-dejavu-core, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
