# The installed suite. The program folder of the build (build/bin) is
# installed whole, as <prefix>/lib/kelvara, so an installed kelvara finds
# its content beside itself exactly as in the build folder; <prefix>/bin
# holds links to the two programs a user starts. The desktop's files go to
# their usual places under <prefix>/share, the autostart entry to the
# system's autostart folder (/etc/xdg/autostart for the prefix /usr, else
# <prefix>/etc/xdg/autostart).
set(KELVARA_INSTALL_FOLDER lib/kelvara)

install(DIRECTORY ${KELVARA_BIN_DIR}/
  DESTINATION ${KELVARA_INSTALL_FOLDER}
  USE_SOURCE_PERMISSIONS
  # klvpack builds the data files; the statistics file is a user's own.
  PATTERN klvpack EXCLUDE
  PATTERN KELVARA.STT EXCLUDE)

# Relative links, so the installed tree can move and be packaged.
set(kelvara_links ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${kelvara_links})
foreach(program kelvara tallyvue)
  file(CREATE_LINK ../${KELVARA_INSTALL_FOLDER}/${program} ${kelvara_links}/${program} SYMBOLIC)
  install(FILES ${kelvara_links}/${program} DESTINATION bin)
endforeach()

install(FILES ${KELVARA_DESKTOP_DIR}/com.veltrix.Kelvara.desktop ${KELVARA_DESKTOP_DIR}/com.veltrix.Tallyvue.desktop
  DESTINATION share/applications)
install(FILES ${KELVARA_DESKTOP_DIR}/com.veltrix.Kelvara.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${KELVARA_DESKTOP_DIR}/icons/ DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/content/icon/kelvara.svg
  DESTINATION share/icons/hicolor/scalable/apps RENAME com.veltrix.Kelvara.svg)

# The autostart folder depends on the prefix the install really uses
# (cmake --install --prefix, or the package's /usr), so it is chosen then;
# file(INSTALL) puts DESTDIR in front by itself.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(kelvara_autostart /etc/xdg/autostart)
  else()
    set(kelvara_autostart \"\${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart\")
  endif()
  file(INSTALL \"${KELVARA_DESKTOP_DIR}/kelvara-autostart.desktop\" DESTINATION \"\${kelvara_autostart}\")
")

# The Debian package: cpack -G DEB (or the package target) in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Veltrix)
set(CPACK_PACKAGE_CONTACT "Kelvara maintainers <kelvara@veltrix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "break reminder with animated stretching exercises")
set(CPACK_PACKAGE_DESCRIPTION "Kelvara sits in the tray, reminds you to take breaks and shows animated \
stretching exercises. Tallyvue, which comes with it, shows and exports the record of your breaks.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kelvara)
# Installed into a staging folder with DESTDIR, so the install code above
# sees the real prefix /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX}/${KELVARA_INSTALL_FOLDER})
# Qt needs a platform plugin to show a window; it is no library dependency.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
