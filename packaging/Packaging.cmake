# Installing Tagwright, and the Debian package that CPack builds from the same rules.
#
# The program finds its chimes at <dir of the executable>/../share/tagwright/sounds, and its
# label stock catalogue in .../stock, so the programs go to bin/ and the data to share/ under
# the prefix, whatever GNUInstallDirs would say.

install(TARGETS tagwright tagwright-cli RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/sounds/start.wav ${PROJECT_SOURCE_DIR}/sounds/end.wav
        DESTINATION share/tagwright/sounds)
install(FILES ${PROJECT_SOURCE_DIR}/resources/stock/catalogue.tsv DESTINATION share/tagwright/stock)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tagwright.desktop DESTINATION share/applications)
if(EXISTS ${PROJECT_SOURCE_DIR}/resources/tagwright.svg)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/tagwright.svg DESTINATION share/icons/hicolor/scalable/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tagwright)
set(CPACK_PACKAGE_VENDOR "Tagwright")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tagwright Developers <dev@tagwright.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "price tickets, shelf labels and barcodes for shops")
set(CPACK_PACKAGE_DESCRIPTION
    "Tagwright writes price tickets and shelf labels on the printer and turns barcode texts\n"
    "into barcodes of 28 symbologies. tagwright-cli encodes barcodes from the command line.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The desktop's own event sounds stand in for a chime whose file is missing; Qt's PostgreSQL
# driver serves an item list on a shop's server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop, fonts-liberation2, fonts-dejavu-core, libqt6sql6-psql")
# Qt's SQLite driver is a plugin, which no library dependency names: the item list needs it.
find_program(DPKG_SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_EXECUTABLE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6core6, libqt6gui6, libqt6widgets6, libqt6svg6, libqt6sql6-sqlite, libcanberra0, libcups2, libpq5, libzint2.11")
endif()
include(CPack)

if(TAGWRIGHT_TESTS)
  add_test(NAME Install.FilesInPlace
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DPREFIX=${CMAKE_BINARY_DIR}/install-test -P ${CMAKE_CURRENT_LIST_DIR}/InstallTest.cmake)
  find_program(DPKG_DEB_EXECUTABLE dpkg-deb)
  if(DPKG_DEB_EXECUTABLE)
    add_test(NAME Install.DebianPackage
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DCPACK=${CMAKE_CPACK_COMMAND}
                     -DOUT=${CMAKE_BINARY_DIR}/deb-test -P ${CMAKE_CURRENT_LIST_DIR}/DebTest.cmake)
  endif()
endif()
