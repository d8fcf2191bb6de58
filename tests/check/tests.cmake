# Tests of src/check: pollwick_add_test(tst_<name> [GUI] SOURCES check/tst_<name>.cpp)

# QRegExp (Core5Compat) is the oracle the ported patterns are compared with.
pollwick_add_test(tst_resultpatterns SOURCES check/tst_resultpatterns.cpp LIBS Qt6::Core5Compat)
pollwick_add_test(tst_parser SOURCES check/tst_parser.cpp)
# Starts tinyproxy (tinyproxy-bin) on 127.0.0.1.
pollwick_add_test(tst_checkharness SOURCES check/tst_checkharness.cpp)
pollwick_add_test(tst_keywordcheckservice SOURCES check/tst_keywordcheckservice.cpp)
# Starts tinyproxy (tinyproxy-bin) on 127.0.0.1.
pollwick_add_test(tst_proxyselection SOURCES check/tst_proxyselection.cpp)
# QTextCodec writes a page in a legacy code page.
pollwick_add_test(tst_keywordservice SOURCES check/tst_keywordservice.cpp LIBS Qt6::Core5Compat)
# Starts tinyproxy (tinyproxy-bin) on 127.0.0.1; encodes pages in legacy
# charsets (Core5Compat).
pollwick_add_test(tst_checkerframe SOURCES check/tst_checkerframe.cpp LIBS Qt6::Core5Compat)
pollwick_add_test(tst_enginecheckers SOURCES check/tst_enginecheckers.cpp)
# A whole run under faults; starts tinyproxy (tinyproxy-bin) on 127.0.0.1.
# scripts/test also runs it built with the address and undefined-behaviour
# sanitizers.
pollwick_add_test(tst_checkrun SOURCES check/tst_checkrun.cpp)
