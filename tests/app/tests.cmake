# Tests of src/app: pollwick_add_test(tst_<name> [GUI] SOURCES app/tst_<name>.cpp)
