/* Added to the linker's own script for the static executable: one consultation touches only the
   code it runs, and the kernel maps the pages of code around each fault in windows of 64 KiB, so
   what only the fight runs is kept out of those windows.
   - Before the program's code: the code compiled as unlikely to run, the fight's own functions
     (found by the names they are compiled under, which -ffunction-sections gives each) and the
     parts of the C and C++ libraries no consultation runs (the demangler of the terminate
     handler, scanf, wide printf, time zones, long double and 128-bit float parsing, loading
     shared objects, message catalogues, the locks and renames of the fight's files), then a step to the next 64 KiB, so that the code a consultation runs starts at the same place in a
     window however much the fight grows.
   - After all the code and after all the constant data: SQLite's and utf8proc's, whose tables of
     Unicode are large (cmake/keep_apart.cmake gives their object sections of
     their own). */
SECTIONS
{
  .text.cold :
  {
    *(.text.unlikely .text.*_unlikely .text.unlikely.*)
    *(.fight_sqlite.text.unlikely) *(.fight_utf8proc.text.unlikely)
    *(.text.*Fight* .text.*fight* .text.*Sqlite* .text.*sqlite3* .text.*Combatant* .text.*keptCopy*)
    *libstdc++.a:cp-demangle.o(.text .text.*)
    *libc.a:vfscanf-internal.o(.text .text.*) *libc.a:vfwprintf-internal.o(.text .text.*)
    *libc.a:tzfile.o(.text .text.*) *libc.a:tzset.o(.text .text.*)
    *libc.a:strtold_l.o(.text .text.*) *libc.a:strtof128_l.o(.text .text.*)
    *libc.a:dl-open.o(.text .text.*) *libc.a:dl-close.o(.text .text.*)
    *libc.a:dl-deps.o(.text .text.*)
    *libc.a:dcigettext.o(.text .text.*) *libc.a:loadmsgcat.o(.text .text.*)
    *libc.a:flock.o(.text .text.*) *libc.a:renameat2.o(.text .text.*)
    . = ALIGN(0x10000);
  }
}
INSERT BEFORE .text;
SECTIONS
{
  .fight_sqlite.text : { *(.fight_sqlite.text) *(.fight_utf8proc.text) }
}
INSERT AFTER .text;
SECTIONS
{
  .fight_sqlite.rodata : { *(.fight_sqlite.rodata .fight_sqlite.rodata.*) *(.fight_utf8proc.rodata .fight_utf8proc.rodata.*) }
}
INSERT AFTER .gcc_except_table;
