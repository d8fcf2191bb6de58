# Tests of src/check: pollwick_add_test(tst_<name> [GUI] SOURCES check/tst_<name>.cpp)
