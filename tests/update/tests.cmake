# Tests of src/update: pollwick_add_test(tst_<name> [GUI] SOURCES update/tst_<name>.cpp)
pollwick_add_test(tst_cookies SOURCES update/tst_cookies.cpp)
# Talks to the fake server on 127.0.0.1.
pollwick_add_test(tst_http SOURCES update/tst_http.cpp)
# The update check against the fake server on 127.0.0.1.
pollwick_add_test(tst_updates SOURCES update/tst_updates.cpp)
# The worker and the check dialog against the fake server on 127.0.0.1.
pollwick_add_test(tst_checkupdates GUI SOURCES update/tst_checkupdates.cpp)
# The news fetch against the fake server on 127.0.0.1.
pollwick_add_test(tst_news SOURCES update/tst_news.cpp)
# The update center against the fake server on 127.0.0.1; starts a signed script.
pollwick_add_test(tst_updatecenter GUI SOURCES update/tst_updatecenter.cpp)
