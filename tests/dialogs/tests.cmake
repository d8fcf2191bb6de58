# Tests of src/dialogs: pollwick_add_test(tst_<name> [GUI] SOURCES dialogs/tst_<name>.cpp)
pollwick_add_test(tst_proxydialogs GUI SOURCES dialogs/tst_proxydialogs.cpp)
pollwick_add_test(tst_engineselector GUI SOURCES dialogs/tst_engineselector.cpp)
pollwick_add_test(tst_metakeywords GUI SOURCES dialogs/tst_metakeywords.cpp)
