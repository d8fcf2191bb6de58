# Tests of src/core: pollwick_add_test(tst_<name> [GUI] SOURCES core/tst_<name>.cpp)
pollwick_add_test(tst_reportcore SOURCES core/tst_reportcore.cpp)
pollwick_add_test(tst_report GUI SOURCES core/tst_report.cpp)
pollwick_add_test(tst_reportpdf GUI SOURCES core/tst_reportpdf.cpp)
