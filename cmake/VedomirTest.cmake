# The Windows build's tests run under wine, in a prefix the first test makes and the last one removes
# (scripts/wine-test), with the DLLs of the Windows dependencies found through the environment file below.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(VEDOMIR_WINE_ENV ${PROJECT_BINARY_DIR}/wine-test.env)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-test run ${VEDOMIR_WINE_ENV})
  add_test(NAME wine_prefix_make COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-test make ${VEDOMIR_WINE_ENV})
  add_test(NAME wine_prefix_remove COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-test remove ${VEDOMIR_WINE_ENV})
  set_tests_properties(wine_prefix_make PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 120)
  set_tests_properties(wine_prefix_remove PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 60)
endif()

# A test of the Windows build runs in the wine prefix: it waits for the fixture that makes it.
function(vedomir_test_needs_wine name)
  if(VEDOMIR_WINE_ENV)
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
  endif()
endfunction()

# A Qt Test program of the Windows build: its log comes to CTest through the emulator (scripts/wine-test).
# It draws with Qt's windows platform on the run's X server: under the offscreen one a Windows Qt finds no
# fonts of the system.
function(vedomir_qtest_under_wine name)
  if(VEDOMIR_WINE_ENV)
    vedomir_test_needs_wine(${name})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "VEDOMIR_QTEST_LOG=1;QT_QPA_PLATFORM=windows")
  endif()
endfunction()

# Writes the wine environment file, once the libraries' places are known (call after every find_package).
function(vedomir_write_wine_env)
  if(NOT VEDOMIR_WINE_ENV)
    return()
  endif()
  set(folders "")
  foreach(target Qt6::Core SQLite::SQLite3 PkgConfig::LIBPQ)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(found "")
    foreach(property IMPORTED_IMPLIB_RELEASE IMPORTED_IMPLIB IMPORTED_LOCATION INTERFACE_LINK_LIBRARIES)
      get_target_property(paths ${target} ${property})
      foreach(path IN LISTS paths)
        if(NOT found AND IS_ABSOLUTE "${path}" AND EXISTS "${path}")
          set(found ${path})
        endif()
      endforeach()
    endforeach()
    if(found)
      # An import library lies in lib/, its DLL in bin/ beside it; the DLLs it loads in turn (OpenSSL's for
      # libpq) are built into the same cache, each in a folder of its own.
      get_filename_component(lib ${found} DIRECTORY)
      get_filename_component(prefix ${lib} DIRECTORY)
      get_filename_component(cache ${prefix} DIRECTORY)
      file(GLOB siblings LIST_DIRECTORIES true ${cache}/*/bin)
      list(APPEND folders ${prefix}/bin ${siblings})
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(runtime ${runtime} DIRECTORY)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                  OUTPUT_VARIABLE pthread OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(pthread ${pthread} DIRECTORY)
  list(APPEND folders ${runtime} ${pthread})
  list(REMOVE_DUPLICATES folders)
  list(JOIN folders ":" folders)
  file(WRITE ${VEDOMIR_WINE_ENV}
    "WINEPREFIX=${PROJECT_BINARY_DIR}/wine-prefix\n"
    "WINE_DLL_FOLDERS=${folders}\n"
    "WINE_QT_PLUGINS=${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}\n")
endfunction()

# vedomir_add_test(NAME sources... LIBS libs... [TIMEOUT seconds])
# One Qt Test program registered with CTest, run headless.
function(vedomir_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_STATE_HOME=${PROJECT_BINARY_DIR}/test-state;VEDOMIR_TESTDATA=${PROJECT_SOURCE_DIR}/tests/data;ASAN_OPTIONS=detect_leaks=0")
  vedomir_qtest_under_wine(${name})
endfunction()

# vedomir_add_pg_test(NAME sources... LIBS libs... [TIMEOUT seconds])
# A test that needs a database server: it runs while the throw-away PostgreSQL cluster of the build is up
# (started before the first such test, stopped and removed after the last one, also when tests fail) and
# finds it through VEDOMIR_PG, a libpq connection string. The cluster's folder is short (socket paths
# are limited to about 100 bytes) and outside the build folder, which the unprivileged server user may
# not be able to enter.
function(vedomir_add_pg_test name)
  vedomir_add_test(${name} ${ARGN})
  string(MD5 hash "${PROJECT_BINARY_DIR}")
  string(SUBSTRING "${hash}" 0 12 hash)
  set(cluster /tmp/vedomir-pg-${hash})
  set(VEDOMIR_PG_CLUSTER_DIR ${cluster} PARENT_SCOPE)
  if(VEDOMIR_WINE_ENV)
    # A Windows program reaches the server over TCP on 127.0.0.1, at a port of this build folder's own.
    string(SUBSTRING "${hash}" 0 3 port)
    math(EXPR port "20000 + 0x${port}")
    set(VEDOMIR_PG_SERVER "host=127.0.0.1 port=${port} user=vedomir dbname=postgres")
    set(listen --tcp ${port})
  else()
    set(VEDOMIR_PG_SERVER "host=${cluster} port=5432 user=vedomir dbname=postgres")
    set(listen "")
  endif()
  get_property(defined GLOBAL PROPERTY VEDOMIR_PG_CLUSTER)
  if(NOT defined)
    set_property(GLOBAL PROPERTY VEDOMIR_PG_CLUSTER ${cluster})
    add_test(NAME pg_cluster_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-test-cluster start ${cluster} ${listen})
    add_test(NAME pg_cluster_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-test-cluster stop ${cluster})
    set_tests_properties(pg_cluster_start PROPERTIES FIXTURES_SETUP pg_cluster TIMEOUT 60)
    set_tests_properties(pg_cluster_stop PROPERTIES FIXTURES_CLEANUP pg_cluster TIMEOUT 60)
  endif()
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "VEDOMIR_PG=${VEDOMIR_PG_SERVER}")
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED pg_cluster)
endfunction()
