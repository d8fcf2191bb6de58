pollwick_add_test(tst_platform SOURCES platform/tst_platform.cpp)
# Talks to the Secret Service of the session that scripts/test starts.
pollwick_add_test(tst_secretstore SOURCES platform/tst_secretstore.cpp)
# The same program with a session bus that does not exist: nothing may land in
# clear and the user is told once.
pollwick_add_test(tst_secretstore_nobus SOURCES platform/tst_secretstore.cpp
  ENV "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/pollwick-no-bus;POLLWICK_EXPECT_NO_KEYRING=1")
