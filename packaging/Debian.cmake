# The Debian package: the program and the base tool in /usr/bin, the desktop entry with its icon in the
# hicolor sizes, the AppStream metadata and the manual pages (cmake --build --preset dev --target package).
include(GNUInstallDirs)

set(app_id ru.vornetal.vedomir)
set(generated ${CMAKE_CURRENT_BINARY_DIR})

install(TARGETS vedomir vedomir-base RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The SQLite extension with the key collation, so that sqlite3 and other SQLite tools read the tables in
# their index order (.load /usr/lib/<arch>/vedomir/vedomir_rukey).
install(TARGETS vedomir_rukey LIBRARY DESTINATION lib/${CMAKE_LIBRARY_ARCHITECTURE}/vedomir)

install(FILES ${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${app_id}.metainfo.xml ${generated}/${app_id}.metainfo.xml @ONLY)
install(FILES ${generated}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is drawn once, as SVG; the PNG sizes are rendered from it at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
install(FILES ${app_id}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(icons)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${generated}/icons/${size}/${app_id}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_CURRENT_SOURCE_DIR}/${app_id}.svg
    DEPENDS ${app_id}.svg VERBATIM)
  list(APPEND icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the package's changelog, compressed as Debian keeps them (no time stamp inside).
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(page vedomir.1 vedomir-base.1 changelog)
  configure_file(${page} ${generated}/${page} @ONLY)
  add_custom_command(OUTPUT ${generated}/${page}.gz
    COMMAND ${GZIP} -n -9 -f -k ${generated}/${page}
    DEPENDS ${generated}/${page} VERBATIM)
  list(APPEND compressed ${generated}/${page}.gz)
endforeach()
install(FILES ${generated}/vedomir.1.gz ${generated}/vedomir-base.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/vedomir)
install(FILES copyright ${generated}/changelog.gz DESTINATION ${docdir})
add_custom_target(vedomir_package_files ALL DEPENDS ${icons} ${compressed})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vedomir)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Vornetal records office <it@vornetal.ru>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "records office program of a district administration")
set(CPACK_PACKAGE_DESCRIPTION
    "Decree and letters journals, the outgoing register, reference lists, control
dates, and the printed control cards and registers of the Vornetal district
administration's records office. Several copies of the program share one
database folder. The package holds the program and the base tool vedomir-base,
which makes, shows and imports database folders.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs speak Russian only with Qt's translations; the windows and printed forms are laid out
# for the Liberation faces.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
