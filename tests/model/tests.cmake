# Tests of src/model: pollwick_add_test(tst_<name> [GUI] SOURCES model/tst_<name>.cpp)
pollwick_add_test(tst_records SOURCES model/tst_records.cpp)
pollwick_add_test(tst_rankdatabase SOURCES model/tst_rankdatabase.cpp)
