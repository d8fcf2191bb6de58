# Tests of src/app: pollwick_add_test(tst_<name> [GUI] SOURCES app/tst_<name>.cpp)
pollwick_add_test(tst_instancechannel GUI SOURCES app/tst_instancechannel.cpp)
# The program's own application object in place of the test's.
pollwick_add_test(tst_singleapplication GUI SOURCES app/tst_singleapplication.cpp)
pollwick_add_test(tst_singleinstance SOURCES app/tst_singleinstance.cpp)
# It starts the real program, and a first instance that stops in its close.
add_dependencies(tst_singleinstance pollwick pollwick_close_helper)
pollwick_add_test(tst_startup GUI SOURCES app/tst_startup.cpp)
pollwick_add_test(tst_popupmessage GUI SOURCES app/tst_popupmessage.cpp)
pollwick_add_test(tst_mainwindow GUI SOURCES app/tst_mainwindow.cpp)
# It reads the forms to find the pictures they name.
target_compile_definitions(tst_mainwindow PRIVATE POLLWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
pollwick_add_test(tst_proxyquestionbox GUI SOURCES app/tst_proxyquestionbox.cpp)
pollwick_add_test(tst_schedule GUI SOURCES app/tst_schedule.cpp)
pollwick_add_test(tst_dialoglaunchers GUI SOURCES app/tst_dialoglaunchers.cpp)
pollwick_add_test(tst_profiletree GUI SOURCES app/tst_profiletree.cpp)
pollwick_add_test(tst_historyload GUI SOURCES app/tst_historyload.cpp)
# It starts the real program on a generated rank database.
add_dependencies(tst_historyload pollwick)
pollwick_add_test(tst_updatecommands GUI SOURCES app/tst_updatecommands.cpp)
pollwick_add_test(tst_updaterun GUI SOURCES app/tst_updaterun.cpp)
pollwick_add_test(tst_storecrash SOURCES app/tst_storecrash.cpp)
# It kills a helper that saves through the main window.
add_dependencies(tst_storecrash pollwick_store_helper)
pollwick_add_test(tst_updateendtoend GUI SOURCES app/tst_updateendtoend.cpp)
pollwick_add_test(tst_proxyendtoend GUI SOURCES app/tst_proxyendtoend.cpp)
pollwick_add_test(tst_programstart SOURCES app/tst_programstart.cpp)
# It starts the real program with a home of its own.
add_dependencies(tst_programstart pollwick)
pollwick_add_test(tst_profilecommands GUI SOURCES app/tst_profilecommands.cpp)
pollwick_add_test(tst_rankviews GUI SOURCES app/tst_rankviews.cpp)
pollwick_add_test(tst_keywordcommands GUI SOURCES app/tst_keywordcommands.cpp)
pollwick_add_test(tst_groupcommands GUI SOURCES app/tst_groupcommands.cpp)
pollwick_add_test(tst_quickreport GUI SOURCES app/tst_quickreport.cpp)
pollwick_add_test(tst_reportcommands GUI SOURCES app/tst_reportcommands.cpp)
# The version check from the main window against the fake server on 127.0.0.1.
pollwick_add_test(tst_versioncheck GUI SOURCES app/tst_versioncheck.cpp)
pollwick_add_test(tst_importexportcommands GUI SOURCES app/tst_importexportcommands.cpp)
pollwick_add_test(tst_windowsizes GUI SOURCES app/tst_windowsizes.cpp)
