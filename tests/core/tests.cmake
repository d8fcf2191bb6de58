# Tests of src/core: pollwick_add_test(tst_<name> [GUI] SOURCES core/tst_<name>.cpp)
