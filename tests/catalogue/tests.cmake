# Tests of src/catalogue: pollwick_add_test(tst_<name> [GUI] SOURCES catalogue/tst_<name>.cpp)
pollwick_add_test(tst_enginecatalogue SOURCES catalogue/tst_enginecatalogue.cpp)
