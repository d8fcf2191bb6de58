# Tests of src/dialogs: pollwick_add_test(tst_<name> [GUI] SOURCES dialogs/tst_<name>.cpp)
pollwick_add_test(tst_proxydialogs GUI SOURCES dialogs/tst_proxydialogs.cpp)
