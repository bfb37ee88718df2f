# Cross-builds for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads variant, which std::thread and
# std::mutex need). The Windows libraries (Qt, SQLite, OpenSSL, libpq) come from scripts/build-windows-deps,
# which puts each under its own prefix in ${VEDOMIR_WINDOWS_CACHE} (default /var/cache/vedomir-windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VEDOMIR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VEDOMIR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEDOMIR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VEDOMIR_MINGW_TRIPLE}-windres)

if(NOT VEDOMIR_WINDOWS_CACHE)
  if(DEFINED ENV{VEDOMIR_WINDOWS_CACHE})
    set(VEDOMIR_WINDOWS_CACHE "$ENV{VEDOMIR_WINDOWS_CACHE}")
  else()
    set(VEDOMIR_WINDOWS_CACHE /var/cache/vedomir-windows)
  endif()
endif()
set(VEDOMIR_WINDOWS_CACHE "${VEDOMIR_WINDOWS_CACHE}" CACHE PATH "Where scripts/build-windows-deps put the Windows libraries")
# try_compile projects load this file again: hand them the same cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEDOMIR_WINDOWS_CACHE)

# Libraries, headers and CMake packages come from the Windows prefixes only; programs run here.
set(CMAKE_FIND_ROOT_PATH
  /usr/${VEDOMIR_MINGW_TRIPLE}
  ${VEDOMIR_WINDOWS_CACHE}/qt ${VEDOMIR_WINDOWS_CACHE}/sqlite
  ${VEDOMIR_WINDOWS_CACHE}/openssl ${VEDOMIR_WINDOWS_CACHE}/libpq)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's tools (moc, rcc, uic) are Debian's own, of the same version as the Windows Qt.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# pkg-config finds the Windows .pc files of libpq and OpenSSL, never the machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${VEDOMIR_WINDOWS_CACHE}/libpq/lib/pkgconfig:${VEDOMIR_WINDOWS_CACHE}/openssl/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
