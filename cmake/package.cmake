# Installing (cmake --install) and the Debian package (cpack in the native build).
# The runtime and the disk install from their own folders; here is what the
# installation adds for a person: one command, its menu entry, icons and metadata.
set(PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGE_STAGE ${CMAKE_BINARY_DIR}/package)
set(T98_DISK_PATH ${CMAKE_INSTALL_PREFIX}/${T98_DISK_DIR})
configure_file(${PACKAGING}/tesmara98-setup.in ${PACKAGE_STAGE}/tesmara98-setup @ONLY)

# Debian keeps documentation compressed, reproducibly (no name or time in the header).
add_custom_command(OUTPUT ${PACKAGE_STAGE}/changelog.gz ${PACKAGE_STAGE}/tesmara98-setup.1.gz
  COMMAND gzip -9n -c ${PACKAGING}/changelog > ${PACKAGE_STAGE}/changelog.gz
  COMMAND gzip -9n -c ${PACKAGING}/tesmara98-setup.1 > ${PACKAGE_STAGE}/tesmara98-setup.1.gz
  DEPENDS ${PACKAGING}/changelog ${PACKAGING}/tesmara98-setup.1
  COMMENT "Compressing the package's changelog and manual page")
add_custom_command(OUTPUT ${PACKAGE_STAGE}/icons/48x48/apps/tesmara98-setup.png
  COMMAND icon_theme $<TARGET_FILE:setup> ${PACKAGE_STAGE}/icons tesmara98-setup
  DEPENDS icon_theme setup
  COMMENT "Taking the menu icons from the installer")
add_custom_target(package_files ALL
  DEPENDS ${PACKAGE_STAGE}/changelog.gz ${PACKAGE_STAGE}/icons/48x48/apps/tesmara98-setup.png)

install(PROGRAMS ${PACKAGE_STAGE}/tesmara98-setup DESTINATION bin)
install(FILES ${PACKAGING}/tesmara98-setup.desktop DESTINATION share/applications)
install(FILES ${PACKAGING}/tesmara98-setup.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${PACKAGE_STAGE}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${PACKAGE_STAGE}/tesmara98-setup.1.gz DESTINATION share/man/man1)
install(FILES ${PACKAGE_STAGE}/changelog.gz ${PACKAGING}/copyright DESTINATION share/doc/${T98_PACKAGE_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${T98_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION 3.10)
set(CPACK_PACKAGE_VENDOR "Vintrel Software")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "installer of Tesmara 98 for the user's own desktop")
set(CPACK_PACKAGE_DESCRIPTION "The setup program of Tesmara 98 with its installation disk and the runtime
it runs on: it installs the product into a prefix of the user's own and shows
the product's program group, file type and icons in the applications menu.")
set(CPACK_PACKAGE_CONTACT "Tesmara 98 maintainers <maintainers@users.noreply.c-seed-408394df.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layer draws its text with these fonts, and hands documents to the desktop through xdg-utils.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, desktop-file-utils, shared-mime-info")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/deb)
include(CPack)
