# Tests of src/model: pollwick_add_test(tst_<name> [GUI] SOURCES model/tst_<name>.cpp)
