# Where an installed copy keeps its files: `lumora` and `setup` in bin/ as the commands a user
# types (links to the programs), the programs, their libraries, the help file and the platform
# in lib/kestrane-camera/, which the programs' run paths ($ORIGIN) point at; the desktop entry,
# the icon at each hicolor size, the AppStream metainfo and the man page in share/.
include(GNUInstallDirs)

set(W32_PRODUCT_DIR ${CMAKE_INSTALL_LIBDIR}/kestrane-camera)
if(CMAKE_INSTALL_LIBDIR MATCHES "/")
  # A multiarch libdir (lib/x86_64-linux-gnu) is for shared libraries others link; these are
  # the product's own.
  set(W32_PRODUCT_DIR lib/kestrane-camera)
endif()
set(W32_DESKTOP_ID com.kestrane.Lumora)

set(W32_INSTALLED_LIBS w32 reelrec audenc plexer videnc fifokit grabwin)
foreach(target IN LISTS W32_INSTALLED_LIBS ITEMS lumora setup w32run)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
endforeach()
# A library that calls only the platform still runs on the C library; the package's checks
# want that said in its dependencies.
if(TARGET grabwin)
  target_link_options(grabwin PRIVATE "LINKER:--no-as-needed")
endif()
install(TARGETS lumora setup w32run RUNTIME DESTINATION ${W32_PRODUCT_DIR})
install(TARGETS ${W32_INSTALLED_LIBS} LIBRARY DESTINATION ${W32_PRODUCT_DIR})
install(FILES ${CMAKE_BINARY_DIR}/lumora/LUMORA.HLP DESTINATION ${W32_PRODUCT_DIR})
foreach(program lumora setup)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ../${W32_PRODUCT_DIR}/${program}
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" SYMBOLIC)")
endforeach()

# The icon theme's pictures, drawn from the program icon's art.
add_executable(lumora_icons ${CMAKE_SOURCE_DIR}/tools/lumora_art/icon_png.cpp
                            ${CMAKE_SOURCE_DIR}/tools/lumora_art/canvas.cpp
                            ${CMAKE_SOURCE_DIR}/tools/lumora_art/toolbar_images.cpp)
pkg_check_modules(W32_LIBPNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(lumora_icons PRIVATE PkgConfig::W32_LIBPNG)
set(W32_ICON_THEME ${CMAKE_BINARY_DIR}/desktop/hicolor)
add_custom_command(OUTPUT ${W32_ICON_THEME}/256x256/apps/lumora.png
                   COMMAND lumora_icons ${W32_ICON_THEME} lumora
                   DEPENDS lumora_icons
                   COMMENT "Drawing lumora's icon for the desktop's icon theme")
# The man pages as the desktop installs them: compressed, reproducibly.
set(W32_MAN_PAGES)
foreach(page lumora setup)
  set(out ${CMAKE_BINARY_DIR}/desktop/${page}.1.gz)
  add_custom_command(OUTPUT ${out}
                     COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/desktop/${page}.1 > ${out}
                     DEPENDS ${CMAKE_SOURCE_DIR}/docs/desktop/${page}.1 VERBATIM)
  list(APPEND W32_MAN_PAGES ${out})
endforeach()
set(W32_CHANGELOG ${CMAKE_BINARY_DIR}/desktop/changelog.gz)
add_custom_command(OUTPUT ${W32_CHANGELOG}
                   COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/desktop/changelog > ${W32_CHANGELOG}
                   DEPENDS ${CMAKE_SOURCE_DIR}/docs/desktop/changelog VERBATIM)
add_custom_target(desktop_files ALL
                  DEPENDS ${W32_ICON_THEME}/256x256/apps/lumora.png ${W32_MAN_PAGES} ${W32_CHANGELOG})

install(DIRECTORY ${W32_ICON_THEME} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/docs/desktop/${W32_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/docs/desktop/${W32_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${W32_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/docs/desktop/copyright ${W32_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrane-camera)
