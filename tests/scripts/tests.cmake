# Tests of scripts/: pollwick_add_test(tst_<name> SOURCES scripts/tst_<name>.cpp)

# Runs the scripts with stand-ins for cmake and the programs, and asks ninja
# (read-only) what the build's targets are made of.
pollwick_add_test(tst_scripts SOURCES scripts/tst_scripts.cpp)
target_compile_definitions(tst_scripts PRIVATE
  POLLWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  POLLWICK_BUILD_DIR="${PROJECT_BINARY_DIR}"
  POLLWICK_MAKE_PROGRAM="${CMAKE_MAKE_PROGRAM}"
  POLLWICK_CTEST="${CMAKE_CTEST_COMMAND}"
  POLLWICK_GENERATOR="${CMAKE_GENERATOR}"
  POLLWICK_COMPARE_BENCHMARK="$<TARGET_FILE:bench_compare_dialogs>")
# One benchmark runs for real against a failing sqlite3 shell.
add_dependencies(tst_scripts bench_compare_dialogs)
