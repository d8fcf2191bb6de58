# Shared compile settings: every library, program, test and benchmark links this.
add_library(pollwick_options INTERFACE)
target_compile_options(pollwick_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(pollwick_options INTERFACE
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  POLLWICK_VERSION="${PROJECT_VERSION}"
  POLLWICK_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}")

# pollwick_add_test(<name> [GUI] SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>])
# One QtTest executable per area, run offscreen with a fixed locale.
function(pollwick_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    set(support pollwick_testsupport_gui)
  else()
    set(support pollwick_testsupport_core)
  endif()
  target_link_libraries(${name} PRIVATE pollwick_options ${support} ${T_LIBS})
  target_precompile_headers(${name} REUSE_FROM ${support})
  add_test(NAME ${name} COMMAND ${name})
  # scripts/test builds the tests alone, through pollwick_tests.
  set_property(GLOBAL APPEND PROPERTY POLLWICK_TEST_TARGETS ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false;${T_ENV}"
    TIMEOUT 600)
endfunction()

# A build that catches memory and undefined-behaviour faults as they happen
# (scripts/test builds the whole-run test this way in build-asan/).
option(POLLWICK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(POLLWICK_SANITIZE)
  target_compile_options(pollwick_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(pollwick_options INTERFACE -fsanitize=address,undefined)
endif()
