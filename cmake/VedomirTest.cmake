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
  get_property(defined GLOBAL PROPERTY VEDOMIR_PG_CLUSTER)
  if(NOT defined)
    set_property(GLOBAL PROPERTY VEDOMIR_PG_CLUSTER ${cluster})
    add_test(NAME pg_cluster_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-test-cluster start ${cluster})
    add_test(NAME pg_cluster_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-test-cluster stop ${cluster})
    set_tests_properties(pg_cluster_start PROPERTIES FIXTURES_SETUP pg_cluster TIMEOUT 60)
    set_tests_properties(pg_cluster_stop PROPERTIES FIXTURES_CLEANUP pg_cluster TIMEOUT 60)
  endif()
  set_property(TEST ${name} APPEND PROPERTY
    ENVIRONMENT "VEDOMIR_PG=host=${cluster} port=5432 user=vedomir dbname=postgres")
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED pg_cluster)
endfunction()
