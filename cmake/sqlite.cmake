# SQLite's amalgamation from third_party/sqlite/, as its makers ship it, compiled for the fight
# alone: its own flags and none of the project's warnings (it is not our code), no link-time
# optimisation across it, and only what the fight uses.
enable_language(C)
function(skada_add_sqlite_amalgamation target)
  add_library(${target} STATIC "${PROJECT_SOURCE_DIR}/third_party/sqlite/sqlite3.c")
  set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "-w" C_STANDARD 99 INTERPROCEDURAL_OPTIMIZATION OFF)
  target_compile_definitions(${target} PRIVATE
    # The program never loads an extension (and a static link with dlopen draws glibc's warning).
    SQLITE_OMIT_LOAD_EXTENSION
    # One thread opens the fight's file and makes every call on it: no mutexes. Other processes
    # are still kept apart by the file's locks, which this does not touch.
    SQLITE_THREADSAFE=0
    # Double-quoted text is an identifier, never a string; no memory statistics.
    SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0
    # Parts of SQLite the fight never uses.
    SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE SQLITE_OMIT_PROGRESS_CALLBACK SQLITE_OMIT_DECLTYPE
    SQLITE_OMIT_JSON SQLITE_OMIT_AUTHORIZATION SQLITE_OMIT_COMPLETE SQLITE_OMIT_GET_TABLE
    SQLITE_OMIT_TRACE SQLITE_OMIT_UTF16 SQLITE_OMIT_TCL_VARIABLE SQLITE_OMIT_LOCALTIME)
  target_include_directories(${target} SYSTEM PUBLIC "${PROJECT_SOURCE_DIR}/third_party/sqlite")
endfunction()
