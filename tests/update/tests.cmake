# Tests of src/update: pollwick_add_test(tst_<name> [GUI] SOURCES update/tst_<name>.cpp)
