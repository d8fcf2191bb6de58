# Tests of src/views: pollwick_add_test(tst_<name> [GUI] SOURCES views/tst_<name>.cpp)
pollwick_add_test(tst_chartscene GUI SOURCES views/tst_chartscene.cpp)
pollwick_add_test(tst_chartseries GUI SOURCES views/tst_chartseries.cpp)
pollwick_add_test(tst_historywidgets GUI SOURCES views/tst_historywidgets.cpp)
