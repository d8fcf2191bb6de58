pollwick_add_test(tst_settingsdatabase SOURCES settings/tst_settingsdatabase.cpp)
pollwick_add_test(tst_programoptions SOURCES settings/tst_programoptions.cpp)
pollwick_add_test(tst_legacysettings SOURCES settings/tst_legacysettings.cpp)
pollwick_add_test(tst_languages SOURCES settings/tst_languages.cpp)
add_dependencies(tst_languages pollwick_languages)
# A German pack that translates a handful of texts: it does not ship, and the
# language-pack code is tested with it, built into a folder of its own.
set(language_fixtures ${CMAKE_CURRENT_BINARY_DIR}/language-fixtures)
set(german_ts ${CMAKE_CURRENT_SOURCE_DIR}/settings/languages/Plemo_de.ts)
set_source_files_properties(${german_ts} PROPERTIES OUTPUT_LOCATION ${language_fixtures})
qt_add_lrelease(tst_languages TS_FILES ${german_ts} NO_GLOBAL_TARGET)
add_custom_command(
  OUTPUT ${language_fixtures}/german.language
  COMMAND ${CMAKE_COMMAND} -E make_directory ${language_fixtures}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/settings/languages/german.language
          ${language_fixtures}/german.language
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/settings/languages/german.language)
add_custom_target(tst_languages_fixtures DEPENDS ${language_fixtures}/german.language)
add_dependencies(tst_languages tst_languages_fixtures)
target_compile_definitions(tst_languages PRIVATE POLLWICK_LANGUAGE_FIXTURES="${language_fixtures}")
add_dependencies(tst_programoptions pollwick_languages)
pollwick_add_test(tst_utilities SOURCES settings/tst_utilities.cpp)
pollwick_add_test(tst_guiutilities GUI SOURCES settings/tst_guiutilities.cpp)
pollwick_add_test(tst_textfiledecoder SOURCES settings/tst_textfiledecoder.cpp)
pollwick_add_test(tst_csvcell SOURCES settings/tst_csvcell.cpp)
