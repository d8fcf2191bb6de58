# Shared test helpers beyond the basic fixture, added per area:
# target_sources(pollwick_testsupport_core PRIVATE support/<file>.cpp support/<file>.h)
# target_sources(pollwick_testsupport_gui PRIVATE ...) for helpers that need widgets.
target_sources(pollwick_testsupport_core PRIVATE support/SqliteFile.cpp support/SqliteFile.h)
target_sources(pollwick_testsupport_core PRIVATE support/RankDbFixture.cpp support/RankDbFixture.h
  support/ReportCatcher.h)
