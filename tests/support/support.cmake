# Shared test helpers beyond the basic fixture, added per area:
# target_sources(pollwick_testsupport_core PRIVATE support/<file>.cpp support/<file>.h)
# target_sources(pollwick_testsupport_gui PRIVATE ...) for helpers that need widgets.
target_sources(pollwick_testsupport_core PRIVATE support/SqliteFile.cpp support/SqliteFile.h)
target_sources(pollwick_testsupport_core PRIVATE support/RankDbFixture.cpp support/RankDbFixture.h
  support/ReportCatcher.h support/StoredProxyPasswords.h)

# Rank checks: result-page fixtures, the fake engine server, a real proxy, fake
# checkers and the test sides of the waits, random numbers and time limits.
target_sources(pollwick_testsupport_core PRIVATE
  support/FakeEngineServer.cpp support/FakeEngineServer.h
  support/CheckRun.cpp support/CheckRun.h
  support/FakeChecker.cpp support/FakeChecker.h
  support/Fixtures.cpp support/Fixtures.h
  support/InstalledChecker.h
  support/SimulatedEngines.cpp support/SimulatedEngines.h
  support/TestRandom.h
  support/TestTimeLimits.cpp support/TestTimeLimits.h
  support/TestTimers.cpp support/TestTimers.h
  support/TestWaits.cpp support/TestWaits.h
  support/TinyProxy.cpp support/TinyProxy.h
  support/Watchdog.h)
# Only this file knows where the fixtures are, so the shared precompiled header
# keeps the flags every test compiles with.
set_source_files_properties(support/Fixtures.cpp PROPERTIES
  COMPILE_DEFINITIONS "POLLWICK_CHECK_FIXTURES=\"${CMAKE_CURRENT_SOURCE_DIR}/check/fixtures\""
  SKIP_PRECOMPILE_HEADERS ON)

# Rank databases of a chosen size, for the model tests and the benchmarks.
target_sources(pollwick_testsupport_core PRIVATE support/RankFixtureGenerator.cpp support/RankFixtureGenerator.h)

# Main-window commands: dialogs answered without being shown.
target_sources(pollwick_testsupport_gui PRIVATE support/DialogAnswerer.cpp support/DialogAnswerer.h)

# Rank update runs in the main window: a generated database, fake checkers,
# instant waits and a set clock.
target_sources(pollwick_testsupport_gui PRIVATE support/UpdateRunHarness.cpp support/UpdateRunHarness.h
  support/FakeServiceRun.cpp support/FakeServiceRun.h)

# Saves results into a rank database until it is killed, printing each
# committed save; the crash test kills it at chosen moments.
add_executable(pollwick_store_helper support/store_helper.cpp)
target_link_libraries(pollwick_store_helper PRIVATE pollwick_testsupport_gui)

# Opens a rank database and stops inside the build of its indexes; the
# upgrade test kills it there.
add_executable(pollwick_upgrade_helper support/upgrade_helper.cpp)
target_link_libraries(pollwick_upgrade_helper PRIVATE pollwick_testsupport_core)

# File dialogs answered without being shown.
target_sources(pollwick_testsupport_gui PRIVATE support/OpenFileAnswerer.h support/FolderAnswerer.h)

# Offscreen screens as wide as users' own, for what sizes itself by its screen.
target_sources(pollwick_testsupport_gui PRIVATE support/TestScreens.h)

# Reports: profiles with chosen rank rows, an RFC 4180 reader for the CSV
# files, and a device that refuses writes.
target_sources(pollwick_testsupport_core PRIVATE
  support/CsvReader.cpp support/CsvReader.h
  support/FailingDevice.h
  support/LongTexts.h
  support/ReportFixture.cpp support/ReportFixture.h)

# Style tests: reading the pictures they paint.
target_sources(pollwick_testsupport_core PRIVATE support/PixelProbe.h)

# Chart menus answered without being shown.
target_sources(pollwick_testsupport_gui PRIVATE support/MenuAnswerer.cpp support/MenuAnswerer.h)

# The engine-selection block and the new-profile dialog driven as a user does.
target_sources(pollwick_testsupport_gui PRIVATE support/EngineChoice.cpp support/EngineChoice.h)

# Links the desktop is asked to open, caught instead.
target_sources(pollwick_testsupport_gui PRIVATE support/UrlCatcher.cpp support/UrlCatcher.h)

# Stand-ins for the log and the keyring's probe, for secrets.
target_sources(pollwick_testsupport_core PRIVATE support/SecretServiceProbe.h)
target_sources(pollwick_testsupport_core PRIVATE support/LogCatcher.cpp support/LogCatcher.h)
# Written PDF reports read back with poppler-utils.
target_sources(pollwick_testsupport_core PRIVATE support/PdfFile.cpp support/PdfFile.h)

# The lines a window's rank chart shows.
target_sources(pollwick_testsupport_gui PRIVATE support/ChartLines.cpp support/ChartLines.h)
# Widgets of a dialog's form by object name, and the texts of trees, lists
# and combo boxes.
target_sources(pollwick_testsupport_gui PRIVATE support/FormChild.h support/WidgetTexts.h)

# The throw-away certificate of the fake server's https mode (127.0.0.1 and
# localhost, valid to 2126), made with
#   openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 36500
#     -subj "/CN=127.0.0.1/O=Pollwick tests" -addext "subjectAltName=IP:127.0.0.1,DNS:localhost"
qt_add_resources(pollwick_testsupport_core pollwick_test_tls
  PREFIX /tests/tls BASE support/tls FILES support/tls/server.crt support/tls/server.key)

# The program's first instance with its main window, stopped in its close or
# busy just before it when the test says; the single-instance test starts a
# later program there.
add_executable(pollwick_close_helper support/close_helper.cpp)
target_link_libraries(pollwick_close_helper PRIVATE pollwick_testsupport_gui)
