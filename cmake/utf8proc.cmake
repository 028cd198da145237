# utf8proc from third_party/utf8proc/, as its makers ship it: Unicode's own data for how wide a
# character stands on a terminal (console/columns.cpp), and the normal form and case folding of a
# combatant's name (fight/). Every build compiles this copy, the static, Windows and WebAssembly
# ones alike, with its own flags and none of the project's warnings: it is not our code.
enable_language(C)
add_library(skada_utf8proc STATIC "${PROJECT_SOURCE_DIR}/third_party/utf8proc/utf8proc.c")
set_target_properties(skada_utf8proc PROPERTIES COMPILE_OPTIONS "-w" C_STANDARD 99 INTERPROCEDURAL_OPTIMIZATION OFF)
# Linked into our own executables, never exported from a shared library.
target_compile_definitions(skada_utf8proc PUBLIC UTF8PROC_STATIC)
target_include_directories(skada_utf8proc SYSTEM PUBLIC "${PROJECT_SOURCE_DIR}/third_party/utf8proc")
