# Tests of src/style: pollwick_add_test(tst_<name> GUI SOURCES style/tst_<name>.cpp)
pollwick_add_test(tst_panelstyle GUI SOURCES style/tst_panelstyle.cpp)
pollwick_add_test(tst_manhattanstyle GUI SOURCES style/tst_manhattanstyle.cpp)
pollwick_add_test(tst_styleprimitives GUI SOURCES style/tst_styleprimitives.cpp)
