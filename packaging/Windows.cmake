# What an office installs on each Windows computer: one folder with the programs, the collation extension,
# the libraries and Qt plugins they load, Qt's Russian translations and the Liberation faces (used where
# Arial, "MS Sans Serif" or Times New Roman is missing). CPack makes of it Vedomir-<version>-win64.exe, an
# NSIS installer with the Start-menu entry "Делопроизводство Ворнеталь", and a portable zip of the same
# files (cpack --preset windows). The database folder, c:\Tavrix\base, is the program's and is never
# installed or removed here.
set(generated ${CMAKE_CURRENT_BINARY_DIR})
set(deps ${VEDOMIR_WINDOWS_CACHE})

install(TARGETS vedomir vedomir-base RUNTIME DESTINATION .)
# sqlite3.exe and other SQLite tools read the tables in their index order after ".load vedomir_rukey".
install(TARGETS vedomir_rukey LIBRARY DESTINATION .)

# The icon, drawn once as SVG, rendered in the sizes Windows shows and packed into vedomir.ico, which
# vedomir.exe carries as its resource and the installer and the Start-menu entry show.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(svg ${CMAKE_CURRENT_SOURCE_DIR}/ru.vornetal.vedomir.svg)
set(icon ${generated}/vedomir.ico)
set(pngs)
foreach(size 16 24 32 48 64 256)
  list(APPEND pngs ${generated}/icon-${size}.png)
  add_custom_command(OUTPUT ${generated}/icon-${size}.png
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${generated}/icon-${size}.png ${svg}
    DEPENDS ${svg} VERBATIM)
endforeach()
add_custom_command(OUTPUT ${icon} COMMAND ${ICOTOOL} -c -o ${icon} ${pngs} DEPENDS ${pngs} VERBATIM)
add_custom_target(vedomir_icon DEPENDS ${icon})
file(WRITE ${generated}/vedomir.rc "1 ICON \"${icon}\"\n")
set_source_files_properties(${generated}/vedomir.rc PROPERTIES OBJECT_DEPENDS ${icon})
target_sources(vedomir PRIVATE ${generated}/vedomir.rc)
add_dependencies(vedomir vedomir_icon)
set_target_properties(vedomir PROPERTIES WIN32_EXECUTABLE ON)

# The libraries the programs load: Qt's, SQLite, libpq with OpenSSL, and mingw's C++ runtime.
install(FILES
  ${deps}/qt/bin/Qt6Core.dll ${deps}/qt/bin/Qt6Gui.dll ${deps}/qt/bin/Qt6Widgets.dll ${deps}/qt/bin/Qt6PrintSupport.dll
  ${deps}/sqlite/bin/sqlite3.dll ${deps}/libpq/bin/libpq.dll
  ${deps}/openssl/bin/libcrypto-3-x64.dll ${deps}/openssl/bin/libssl-3-x64.dll
  DESTINATION .)
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "mingw's ${runtime} is not found (${CMAKE_CXX_COMPILER} -print-file-name)")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()
# Qt's plugins: the Windows platform, its native style, the image formats besides the built-in PNG.
install(FILES ${deps}/qt/plugins/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${deps}/qt/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
install(FILES ${deps}/qt/plugins/imageformats/qico.dll ${deps}/qt/plugins/imageformats/qgif.dll DESTINATION imageformats)

# Qt's own dialogs in Russian (Qt looks in translations/ beside the program), and the Liberation faces.
find_file(QTBASE_RU qtbase_ru.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${QTBASE_RU} DESTINATION translations)
set(liberation /usr/share/fonts/truetype/liberation2)
foreach(face Sans Serif)
  foreach(style Regular Bold Italic BoldItalic)
    if(NOT EXISTS ${liberation}/Liberation${face}-${style}.ttf)
      message(FATAL_ERROR "${liberation}/Liberation${face}-${style}.ttf is missing: install fonts-liberation2")
    endif()
    install(FILES ${liberation}/Liberation${face}-${style}.ttf DESTINATION fonts)
  endforeach()
endforeach()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Vedomir)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_VENDOR "Vornetal records office")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "records office program of a district administration")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Vedomir)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Vedomir)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Делопроизводство Ворнеталь")
set(CPACK_NSIS_DISPLAY_NAME "Делопроизводство Ворнеталь")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES vedomir "Делопроизводство Ворнеталь")
set(CPACK_NSIS_MUI_ICON ${icon})
set(CPACK_NSIS_MUI_UNIICON ${icon})
set(CPACK_NSIS_INSTALLED_ICON_NAME vedomir.exe)
# The names above are Cyrillic: a Unicode installer keeps them on every Windows code page.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-XUnicode true")
include(CPack)
