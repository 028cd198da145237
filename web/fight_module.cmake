# The fight's module: the one-hit module's rules, dialogue and listeners with the fight layer, its
# SQLite store and SQLite's amalgamation compiled in (cmake/sqlite.cmake's options and those
# below), the file kept on the module's file system in memory, and utf8proc for the names' keys
# and every character's columns; and the package's fight interface beside skada.mjs.
include(${PROJECT_SOURCE_DIR}/cmake/sqlite.cmake)
skada_add_sqlite_amalgamation(skada_module_sqlite3)
# What the page leaves out beyond the console's options (the whole module is 857 KB of wasm with
# the console's options alone, 752 KB with these): one connection alone on a file in memory needs
# no write-ahead log (the store's switch to it is then a no-op, and the file keeps a rollback
# journal's header, which the console reads and switches again) and no memory-mapped reads; the
# fight's statements use no dates, blob handles, LIKE, OR or BETWEEN optimisations, EXPLAIN,
# foreign keys, automatic indexes, compound selects, upserts, generated columns, CHECK, CAST,
# blob or hex literals, and its files no auto-vacuum. (Triggers, views, VACUUM, ATTACH, ANALYZE
# and REINDEX are in the amalgamation's grammar and cannot be left out of it; ALTER TABLE,
# subqueries and the temporary schema, which the upgrade of an earlier file reads as it renames a
# table, the store uses.)
target_compile_definitions(skada_module_sqlite3 PRIVATE
  SQLITE_OMIT_WAL SQLITE_MAX_MMAP_SIZE=0 SQLITE_OMIT_DATETIME_FUNCS SQLITE_OMIT_INCRBLOB
  SQLITE_OMIT_INTROSPECTION_PRAGMAS SQLITE_OMIT_CASE_SENSITIVE_LIKE_PRAGMA SQLITE_OMIT_COMPILEOPTION_DIAGS
  SQLITE_OMIT_LIKE_OPTIMIZATION SQLITE_OMIT_OR_OPTIMIZATION SQLITE_OMIT_BETWEEN_OPTIMIZATION
  SQLITE_OMIT_EXPLAIN SQLITE_OMIT_FOREIGN_KEY SQLITE_OMIT_AUTOVACUUM SQLITE_OMIT_COMPOUND_SELECT
  SQLITE_OMIT_DESERIALIZE SQLITE_OMIT_GENERATED_COLUMNS SQLITE_OMIT_UPSERT SQLITE_OMIT_AUTOMATIC_INDEX
  SQLITE_OMIT_XFER_OPT SQLITE_OMIT_LOOKASIDE SQLITE_OMIT_CHECK SQLITE_OMIT_QUICKBALANCE SQLITE_OMIT_HEX_INTEGER
  SQLITE_OMIT_BLOB_LITERAL SQLITE_OMIT_TRUNCATE_OPTIMIZATION SQLITE_OMIT_CAST
  SQLITE_OMIT_BTREECOUNT SQLITE_OMIT_AUTORESET)
# Small rather than fast (at the preset's -O3 the module is 1430 KB): a hit's save is a few
# statements.
target_compile_options(skada_module_sqlite3 PRIVATE -Oz)
add_library(skada_module_store STATIC ${PROJECT_SOURCE_DIR}/src/store/sqlite_store.cpp
            ${PROJECT_SOURCE_DIR}/src/store/log_free_header.cpp)
target_link_libraries(skada_module_store PUBLIC skada_fight skada_platform skada_module_sqlite3)
target_compile_options(skada_module_store PRIVATE -fno-exceptions -Oz)

skada_add_module(skada_fight_core skada-fight createSkadaFight ${CMAKE_CURRENT_SOURCE_DIR}/fight_module.cpp)
target_link_libraries(skada_fight_core PRIVATE skada_module_store skada_session)
# SQLite reads and writes the fight's file through the module's file system (in memory); what
# never waits for a roll (SQLite, the store) is left out of Asyncify beside asyncify_plain.json.
set(fight_plain ${CMAKE_CURRENT_BINARY_DIR}/asyncify_plain_with_fight.json)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/asyncify_plain.json plain)
string(REGEX REPLACE "\\][ \t\r\n]*$" "" plain "${plain}")
file(WRITE ${fight_plain} "${plain},\n \"sqlite3*\", \"skada::SqliteFightStore::*\", \"skada::FightNotes::*\", \"skada_fight_open\", \"skada_fight_close\", \"skada_fight_take\",\n \"skada_fight_export\", \"skada_fight_combatants\", \"skada_fight_add\", \"skada_fight_change\", \"skada_fight_remove\",\n \"skada_fight_last_hit\", \"skada_fight_undo\", \"skada_fight_state\", \"skada_fight_known_answers\", \"skada_fight_questions\", \"skada_fight_status\", \"skada_fight_file_refusal\", \"skada::stateView*\", \"skada::stateJson*\"]\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/asyncify_plain.json)
target_link_options(skada_fight_core PRIVATE -sFILESYSTEM=1 -sASYNCIFY_REMOVE=@${fight_plain}
                    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall,stringToUTF8,lengthBytesUTF8)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/package/fight.mjs ${package_dir}/fight.mjs COPYONLY)
