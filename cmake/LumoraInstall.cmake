# Installation (cmake --install, DESTDIR) and the Debian package (cpack -G DEB):
# the programs, the desktop entry, the icon in the hicolor theme, the MIME
# type of project files, the AppStream metainfo and the licence.
include(GNUInstallDirs)

install(TARGETS lumora-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/data/gradients/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/gradients
        FILES_MATCHING PATTERN "*.ggr")

if(TARGET lumora)
  install(TARGETS lumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  set(data ${CMAKE_CURRENT_SOURCE_DIR}/data)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/data)
  configure_file(${data}/lumora.desktop.in ${out}/${LUMORA_APP_ID}.desktop @ONLY)
  configure_file(${data}/lumora-mime.xml.in ${out}/${LUMORA_APP_ID}.xml @ONLY)
  configure_file(${data}/lumora.metainfo.xml.in ${out}/${LUMORA_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${out}/${LUMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${out}/${LUMORA_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES ${out}/${LUMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The icon files are drawn by the application's own icon code.
  add_executable(lumora-icons src/icons/main.cpp)
  target_link_libraries(lumora-icons PRIVATE lumora_app)
  set(icons ${CMAKE_CURRENT_BINARY_DIR}/icons)
  add_custom_command(OUTPUT ${icons}/hicolor/scalable/apps/${LUMORA_APP_ID}.svg
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:lumora-icons> ${icons} ${LUMORA_APP_ID}
    DEPENDS lumora-icons
    COMMENT "Drawing the application icon")
  add_custom_target(lumora-icon-files ALL DEPENDS ${icons}/hicolor/scalable/apps/${LUMORA_APP_ID}.svg)
  install(DIRECTORY ${icons}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# Debian package: lumora_<version>_<arch>.deb with the files above; the
# library dependencies come from dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VENDOR "Lumora")
set(CPACK_PACKAGE_CONTACT "Lumora developers <dev@lumora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop tool for making gradient images")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Lumora builds colour gradients from colour points in four shapes (top to"
  "bottom, left to right, along a drawn line, radial out to an ellipse), shows"
  "them on a zoomable canvas and saves them as PNG, JPEG or BMP images, each"
  "with a project file from which the gradient can be edited again. The"
  "interface is in Japanese and English."
  ""
  "The package also holds lumora-render, which renders a project file to an"
  "image without a display.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${LUMORA_HOME_PAGE_URL})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Japanese interface needs a font with Japanese glyphs, and Qt's own
# texts (dialog buttons) in Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n")

# The licence in Debian's machine-readable form, made from LICENSE: its
# copyright line, and its permission text as that of the Expat licence
# (Debian's name for MIT's), blank lines written as " .".
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license}")
set(LUMORA_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright[^\n]*\n\n" "" license "${license}")
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " LUMORA_LICENSE_TEXT " ${license}")
configure_file(data/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/data/copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora)

include(CPack)
